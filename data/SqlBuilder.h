#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <vector>

class ServicioMensajes;

// The columns of an INSERT or UPDATE, each written beside its value, so that the column list
// and the value list cannot drift apart. Values go through FormatoSql with the decimal symbol
// given here; Expresion takes a literal or expression as it stands (Null, a column of the
// SELECT of an INSERT ... SELECT).
class CamposSql {
public:
    explicit CamposSql(const QString& simboloDecimal = QStringLiteral(","));

    // Raises as FormatoSql does.
    CamposSql& Valor(const QString& columna, const QVariant& valor, const QString& tipo);
    CamposSql& Expresion(const QString& columna, const QString& expresion);

    bool Vacia() const { return m_inicios.isEmpty(); }
    // "A,B,C"; the values, or the expressions, in the same order; "A=1,B='x'".
    const QString& Columnas() const { return m_columnas; }
    const QString& Valores() const { return m_valores; }
    QString Asignaciones() const;

private:
    QString m_simboloDecimal;
    // Both lists are kept joined, as the statements take them: a long list of rows then costs
    // one text per row and list.
    QString m_columnas;
    QString m_valores;
    // Where each column and its value begin in them.
    QVarLengthArray<QPair<qsizetype, qsizetype>, 20> m_inicios;
};

// The rows of one multi-row INSERT ... VALUES, added one at a time so that a long list of rows
// is never held as separate pieces. Every row must have the first row's columns.
class FilasSql {
public:
    explicit FilasSql(const QString& tabla) : m_tabla(tabla) {}
    // Raises ErrorEjecucion (NumErr::LlamadaInvalida) for a row without columns or with other
    // columns than the first.
    void Agregar(const CamposSql& fila);
    int NumFilas() const { return m_filas; }
    // INSERT INTO tabla (columns) VALUES (row),(row)...; raises as Agregar when there is no row.
    QString Sentencia() const;

private:
    QString m_tabla;
    QString m_columnas;
    QString m_valores;
    int m_filas = 0;
};

// Builds statements from pieces, in the program's one dialect (strings joined with "+",
// MONTH()/YEAR(), parenthesised join chains); the data layer translates them for the engine
// of the connection they run on. Also the small text and file utilities every window uses.
class SqlBuilder {
public:
    // The message service shows the messages of ExisteRuta and ValidarLista; may be null.
    explicit SqlBuilder(ServicioMensajes* mensajes = nullptr) : m_mensajes(mensajes) {}
    void SetMensajes(ServicioMensajes* mensajes) { m_mensajes = mensajes; }

    // Empty parts are left out.
    QString ArmarSelect(const QString& campos, const QString& tabla, const QString& condicion = {},
                        const QString& orden = {}, const QString& grupo = {}) const;
    // origen "VALUES": INSERT ... VALUES (valores); otherwise origen is a SELECT whose rows go in.
    QString ArmarInsert(const QString& tabla, const QString& columnas, const QString& valores,
                        const QString& origen = QStringLiteral("VALUES")) const;
    // INSERT ... VALUES of one row, or of several rows with the same columns in one statement.
    // Raises ErrorEjecucion (NumErr::LlamadaInvalida) for no row, no column, or rows whose
    // columns differ.
    QString ArmarInsert(const QString& tabla, const CamposSql& fila) const;
    QString ArmarInsert(const QString& tabla, const std::vector<CamposSql>& filas) const;
    // INSERT ... SELECT: each column is filled by its expression from the rows of origen (the
    // FROM part with its joins) that meet the condition.
    QString ArmarInsertSelect(const QString& tabla, const CamposSql& columnas, const QString& origen,
                              const QString& condicion = {}) const;
    // No condition: every row.
    QString ArmarUpdate(const QString& tabla, const CamposSql& campos, const QString& condicion = {}) const;
    QString ArmarUpdate(const QString& tabla, const QString& asignaciones,
                        const QString& condicion = {}) const;
    QString ArmarDelete(const QString& tabla, const QString& condicion = {}) const;

    void FijarMotor(const QString& motor) { m_motor = motor.trimmed().toUpper(); }
    const QString& Motor() const { return m_motor; }

    // "Enero" .. "Diciembre"; empty outside 1..12.
    QString NombreMes(int mes) const;
    QString RellenarIzquierda(const QString& texto, int ancho, QChar relleno = QLatin1Char('0')) const;
    // The first n characters.
    QString Recortar(const QString& texto, int n) const;
    // Whole units, half away from zero.
    double Redondear(double x) const;
    // The folder with a final separator ("/"); "\" separators are accepted and turned into "/".
    QString BarraFinal(const QString& dir) const;

    // True when the file or folder exists (found without regard to case); otherwise, when
    // mostrar, shows the message (or a standard one naming the path) and returns False.
    bool ExisteRuta(const QString& ruta, const QString& mensaje, bool esDirectorio, bool mostrar) const;
    // True when SELECT campos FROM tabla WHERE condicion [AND extra] finds a row.
    // Raises ErrorEjecucion when the query fails.
    bool ExisteRegistro(const QString& conexion, const QString& tabla, const QString& condicion,
                        const QString& extra = {}, bool usarExtra = false,
                        const QString& campos = QStringLiteral("*")) const;
    // True when an entry is chosen (indice >= 0); otherwise shows that the field must be chosen.
    bool ValidarLista(int indice, const QString& campo, bool mostrar = true) const;

    void SepararRuta(const QString& ruta);
    const QString& DirectorioRuta() const { return m_directorio; }
    const QString& ArchivoRuta() const { return m_archivo; }

private:
    ServicioMensajes* m_mensajes = nullptr;
    QString m_motor = QStringLiteral("MSJET");
    QString m_directorio;
    QString m_archivo;
};
