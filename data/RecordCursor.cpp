/*
 * A record cursor over query results held in memory. AbrirConsulta reads every row into a shared
 * TablaDatos, the Mover methods move an index over it, and edits gather in a column-to-value map
 * until Guardar writes them with a generated INSERT or UPDATE and rebuilds the table. All state
 * lives in Estado, reached through d. It holds the cursor's own connection, used by Ejecutar and
 * Transaccion, and the last query's connection, which is reused when the connection strings are
 * equal. It also holds the numbered list tables. Buscar parses a simple "column op literal"
 * criterion and scans the rows in memory, and Cerrar clears everything.
 */
#include "data/RecordCursor.h"

#include "common/ErrorEjecucion.h"
#include "common/Valores.h"
#include "data/Conexiones.h"
#include "data/Dialecto.h"

#include <QDate>
#include <QDateTime>
#include <QMap>

namespace {

// An invalid QVariant and a null one both count as null.
bool EsNulo(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// A column name as it goes into a generated statement.
QString NombreColumna(const QString& nombre) {
    // Only a name made of letters, digits and '_' that does not start with a digit goes in bare.
    // For example, "Fecha Alta" becomes "\"Fecha Alta\"", and an empty name becomes "\"\"".
    bool simple = !nombre.isEmpty() && (nombre[0].isLetter() || nombre[0] == QLatin1Char('_'));
    for (QChar c : nombre)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) simple = false;
    if (simple) return nombre;
    QString t = nombre;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

bool EsPalabra(const Token& t, const char* palabra) {
    return t.tipo == TipoToken::Identificador &&
           t.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

// The table of "SELECT ... FROM <table> [WHERE/ORDER BY/GROUP BY ...]"; empty for anything else.
QString TablaUnica(const QString& sql) {
    // Spaces and comments are dropped first. Only a FROM at parenthesis depth 0 counts, so a
    // subquery in the select list is stepped over. For example, "SELECT a FROM dbo.T WHERE x=1"
    // gives "dbo.T".
    QVector<Token> tokens;
    for (const Token& t : TokenizarSql(sql))
        if (t.tipo != TipoToken::Espacio && t.tipo != TipoToken::Comentario) tokens.push_back(t);
    if (tokens.isEmpty() || !EsPalabra(tokens.front(), "SELECT")) return {};
    int nivel = 0;
    qsizetype desde = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.tipo == TipoToken::AbreParentesis)
            ++nivel;
        else if (t.tipo == TipoToken::CierraParentesis)
            --nivel;
        else if (nivel == 0 && EsPalabra(t, "FROM")) {
            desde = i + 1;
            break;
        }
    }
    // A statement without FROM, or one that ends right after it, has no table.
    if (desde < 0 || desde >= tokens.size()) return {};
    auto esNombre = [](const Token& t) {
        return t.tipo == TipoToken::Identificador || t.tipo == TipoToken::NombreCitado ||
               t.tipo == TipoToken::NombreCorchete;
    };
    qsizetype i = desde;
    if (!esNombre(tokens[i])) return {};
    QString tabla = tokens[i++].texto;
    while (i + 1 < tokens.size() && tokens[i].tipo == TipoToken::Operador &&
           tokens[i].texto == QLatin1String(".") && esNombre(tokens[i + 1])) {
        tabla += QLatin1Char('.') + tokens[i + 1].texto;
        i += 2;
    }
    // Only WHERE, ORDER, GROUP, HAVING or ';' may follow the name. An alias, a comma or a JOIN
    // gives an empty result, so such queries cannot be edited.
    if (i < tokens.size()) {
        const Token& t = tokens[i];
        const bool sigue = EsPalabra(t, "WHERE") || EsPalabra(t, "ORDER") || EsPalabra(t, "GROUP") ||
                           EsPalabra(t, "HAVING") ||
                           (t.tipo == TipoToken::Operador && t.texto == QLatin1String(";"));
        if (!sigue) return {};
    }
    return tabla;
}

// "COLUMN op literal", as the windows write it with FormatoSql.
struct Criterio {
    QString columna;
    QString op;
    // Chooses how Coincide compares: against texto, against numero, or as a null test.
    enum { Texto, Numero, Nulo } clase = Texto;
    QString texto;
    double numero = 0;
};

// Accepts only a single comparison. For example, "T.IMPORTE >= -5" gives column IMPORTE, op ">="
// and number -5, and "NOMBRE = 'O''Hara'" gives the text O'Hara. An AND, a function call or any
// trailing token returns false.
bool LeerCriterio(const QString& criterio, Criterio& c) {
    QVector<Token> tokens;
    for (const Token& t : TokenizarSql(criterio))
        if (t.tipo != TipoToken::Espacio && t.tipo != TipoToken::Comentario) tokens.push_back(t);
    qsizetype i = 0;
    auto esNombre = [](const Token& t) {
        return t.tipo == TipoToken::Identificador || t.tipo == TipoToken::NombreCitado ||
               t.tipo == TipoToken::NombreCorchete;
    };
    if (i >= tokens.size() || !esNombre(tokens[i])) return false;
    c.columna = tokens[i++].texto;
    // A qualified name is matched by its column part.
    while (i + 1 < tokens.size() && tokens[i].texto == QLatin1String(".") && esNombre(tokens[i + 1])) {
        c.columna = tokens[i + 1].texto;
        i += 2;
    }
    // A quoted or bracketed name loses only its outer delimiters.
    if (c.columna.size() > 1 &&
        (c.columna.startsWith(QLatin1Char('"')) || c.columna.startsWith(QLatin1Char('['))))
        c.columna = c.columna.mid(1, c.columna.size() - 2);
    if (i >= tokens.size() || tokens[i].tipo != TipoToken::Operador) return false;
    static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                    QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="),
                                    QStringLiteral("!=")};
    c.op = tokens[i++].texto;
    if (!ops.contains(c.op)) return false;
    // "!=" is stored as "<>", so Cumple and Coincide see only one spelling of inequality.
    if (c.op == QLatin1String("!=")) c.op = QStringLiteral("<>");
    bool negativo = false;
    if (i < tokens.size() && tokens[i].tipo == TipoToken::Operador &&
        (tokens[i].texto == QLatin1String("-") || tokens[i].texto == QLatin1String("+"))) {
        negativo = tokens[i].texto == QLatin1String("-");
        ++i;
    }
    // Exactly one token must be left for the literal.
    if (i != tokens.size() - 1) return false;
    const Token& v = tokens[i];
    // A sign is allowed only before a number. "-'a'" and "-NULL" are rejected.
    if (v.tipo == TipoToken::Cadena && !negativo) {
        c.clase = Criterio::Texto;
        c.texto = v.texto.mid(1, v.texto.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        return true;
    }
    if (v.tipo == TipoToken::Numero) {
        bool ok = false;
        c.numero = v.texto.toDouble(&ok);
        if (negativo) c.numero = -c.numero;
        c.clase = Criterio::Numero;
        return ok;
    }
    if (EsPalabra(v, "NULL") && !negativo) {
        c.clase = Criterio::Nulo;
        return true;
    }
    return false;
}

// Booleans count as numbers (-1/0) when a criterion compares them.
bool EsNumeroQt(const QVariant& v) {
    return EsValorNumerico(v) || v.metaType().id() == QMetaType::Bool;
}

// Any operator not listed falls through to ">=". LeerCriterio lets only the six forms reach here.
bool Cumple(int comparacion, const QString& op) {
    if (op == QLatin1String("=")) return comparacion == 0;
    if (op == QLatin1String("<>")) return comparacion != 0;
    if (op == QLatin1String("<")) return comparacion < 0;
    if (op == QLatin1String(">")) return comparacion > 0;
    if (op == QLatin1String("<=")) return comparacion <= 0;
    return comparacion >= 0;
}

int CompararNumeros(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// With a NULL literal, "=" matches null values and every other operator matches non-null ones. A
// null value never matches a number or text criterion.
bool Coincide(const QVariant& valor, const Criterio& c) {
    if (c.clase == Criterio::Nulo) return c.op == QLatin1String("=") ? EsNulo(valor) : !EsNulo(valor);
    if (EsNulo(valor)) return false;
    bool ok = false;
    if (c.clase == Criterio::Numero) {
        // A text value is trimmed and parsed. A value that cannot be parsed fails the criterion
        // instead of raising. For example, " 12 " against "> 10" matches.
        const double n = EsNumeroQt(valor) ? valor.toDouble() : valor.toString().trimmed().toDouble(&ok);
        if (!EsNumeroQt(valor) && !ok) return false;
        return Cumple(CompararNumeros(n, c.numero), c.op);
    }
    // A text literal: numbers compare as numbers, dates as their ISO text, texts ignoring case.
    if (EsNumeroQt(valor)) {
        const double lit = c.texto.trimmed().toDouble(&ok);
        if (ok) return Cumple(CompararNumeros(valor.toDouble(), lit), c.op);
        return Cumple(valor.toString().compare(c.texto, Qt::CaseInsensitive), c.op);
    }
    QString texto;
    if (valor.metaType().id() == QMetaType::QDate) {
        texto = valor.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    } else if (valor.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = valor.toDateTime();
        // A timestamp at midnight compared with a literal of ten characters or fewer uses only its
        // date, so it equals a date-only literal.
        texto = (c.texto.size() <= 10 && dt.time() == QTime(0, 0))
                    ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                    : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else {
        texto = valor.toString();
    }
    // Text comparisons are lexical, so "<" and ">" on texts follow character order, not numeric
    // order.
    return Cumple(texto.compare(c.texto, Qt::CaseInsensitive), c.op);
}

} // namespace

struct RecordCursor::Estado {
    std::shared_ptr<ConexionBD> cnn; // the cursor's own: AbrirConexion, Ejecutar, Transaccion
    QString tituloCnn;
    std::shared_ptr<ConexionBD> cnnConsulta; // the last query's; kept for the next one
    bool abierta = false;
    // Shared, so a grid given this table through OrigenDatosConsulta keeps its rows after Guardar
    // or CerrarConsulta replace it.
    std::shared_ptr<const TablaDatos> tabla;
    // Runs from -1 (before the first row) to NumFilas (past the last). Either end makes FinDatos
    // true.
    int fila = 0;
    QString titulo;

    bool editable = false;
    // The table that Guardar writes to, as TablaUnica found it in the SQL.
    QString tablaEdicion;
    // The primary key columns. It is empty when the table has none or the query lacks any of them,
    // and then Guardar matches the whole original row.
    QStringList clave;
    // True after Agregar: Campo then shows null for fields not set, and Guardar inserts.
    bool agregando = false;
    // Pending values by column index. They are dropped by a move, a successful Buscar or Agregar,
    // and written by Guardar.
    QMap<int, QVariant> cambios;

    QMap<int, OrigenDatos> listas;

    // Reuse needs exact string equality. A new connection is not stored here; each caller decides
    // whether to keep it.
    std::shared_ptr<ConexionBD> ConexionPara(const QString& cadena, const QString& titulo) const {
        if (cnn && cnn->Cadena() == cadena) return cnn;
        if (cnnConsulta && cnnConsulta->Cadena() == cadena) return cnnConsulta;
        return std::make_shared<ConexionBD>(cadena, titulo);
    }
    const QString& TituloEjecucion() const { return tituloCnn.isEmpty() ? titulo : tituloCnn; }
};

// The cursor's m_conexion comes first. Without it the cursor's own connection's string is used,
// and with neither the result is empty.
QString RecordCursor::CadenaPorDefecto() const {
    if (!m_conexion.trimmed().isEmpty()) return m_conexion;
    return d->cnn ? d->cnn->Cadena() : QString();
}

RecordCursor::RecordCursor() : d(std::make_unique<Estado>()) {}

RecordCursor::~RecordCursor() {
    // A destructor must not throw, so any failure while closing is swallowed.
    try {
        Cerrar();
    } catch (...) {
    }
}

namespace {

void RequerirCadena(const QString& cadena, const QString& titulo) {
    if (cadena.trimmed().isEmpty())
        throw ErrorEjecucion(NumErr::FalloConexion, QStringLiteral("No se indicó la cadena de conexión."),
                             OrigenError(titulo));
}

} // namespace

void RecordCursor::AbrirConsulta(const QString& sql, const QString& conexion, BloqueoCursor bloqueo,
                                 const QString& titulo) {
    // The previous query is closed first, and the new state is set only at the end. Any failure
    // below leaves the cursor closed, although cnnConsulta already points to the new connection.
    CerrarConsulta();
    const QString cadena = conexion.trimmed().isEmpty() ? CadenaPorDefecto() : conexion;
    RequerirCadena(cadena, titulo);
    // With the same string as the cursor's own connection, the query shares it, so edits and
    // Ejecutar run inside one transaction.
    std::shared_ptr<ConexionBD> cnn = d->ConexionPara(cadena, titulo);
    d->cnnConsulta = cnn;
    auto tabla = std::make_shared<const TablaDatos>(cnn->Consultar(sql, titulo));
    QString tablaEdicion;
    QStringList clave;
    if (bloqueo == BloqueoCursor::Edicion) {
        tablaEdicion = TablaUnica(sql);
        if (tablaEdicion.isEmpty())
            throw ErrorEjecucion(
                NumErr::LlamadaInvalida,
                QStringLiteral("Solo se pueden modificar las filas de una consulta sobre una "
                               "sola tabla."),
                OrigenError(titulo));
        // The key identifies the row to update only when the query brings all of it.
        clave = cnn->ClavePrimaria(tablaEdicion);
        // One missing key column clears the whole key, so Guardar falls back to matching the full
        // row.
        for (const QString& k : std::as_const(clave))
            if (tabla->IndiceColumna(k) < 0) clave.clear();
    }
    d->tabla = std::move(tabla);
    d->abierta = true;
    d->fila = 0;
    d->titulo = titulo;
    d->editable = bloqueo == BloqueoCursor::Edicion;
    d->tablaEdicion = tablaEdicion;
    d->clave = clave;
    m_encontrado = false;
    m_guardados = 0;
}

bool RecordCursor::Abierta() const {
    return d->abierta;
}

void RecordCursor::ExigirConsulta(bool paraEditar) const {
    if (!d->abierta)
        throw ErrorEjecucion(NumErr::ConsultaCerrada, QStringLiteral("La consulta no está abierta."),
                             OrigenError(d->titulo));
    if (paraEditar && !d->editable)
        throw ErrorEjecucion(NumErr::SoloLectura, QStringLiteral("La consulta es de solo lectura."),
                             OrigenError(d->titulo));
}

int RecordCursor::ColumnaExigida(const QString& nombre) const {
    const int columna = d->tabla->IndiceColumna(nombre);
    if (columna < 0)
        throw ErrorEjecucion(NumErr::ColumnaInexistente,
                             QStringLiteral("No se encuentra la columna '%1' en la consulta.").arg(nombre),
                             OrigenError(d->titulo));
    return columna;
}

// A closed cursor reports 0 instead of raising.
long RecordCursor::NumRegistros() const {
    return d->abierta ? d->tabla->NumFilas() : 0;
}

// Moves clamp instead of raising. For example, with 3 rows and fila 2, Siguiente gives 3 (end of
// data) and stays there. Anterior from 0 gives -1. Ultimo or Primero on an empty result gives 0,
// which is also end of data.
void RecordCursor::Mover(Movimiento movimiento) {
    ExigirConsulta(false);
    const int n = d->tabla->NumFilas();
    switch (movimiento) {
    case Movimiento::Primero:
        d->fila = 0;
        break;
    case Movimiento::Anterior:
        d->fila = std::max(-1, d->fila - 1);
        break;
    case Movimiento::Siguiente:
        d->fila = std::min(n, d->fila + 1);
        break;
    case Movimiento::Ultimo:
        d->fila = n > 0 ? n - 1 : 0;
        break;
    }
    // Changes not saved with Guardar are dropped on a move.
    d->agregando = false;
    d->cambios.clear();
}

bool RecordCursor::FinDatos() const {
    return !d->abierta || d->fila < 0 || d->fila >= d->tabla->NumFilas();
}

// A pending change wins over the row. A new row shows null for fields not set. Only a read of the
// stored row needs a current record.
QVariant RecordCursor::Campo(const QString& nombre, bool nuloComoVacio) const {
    ExigirConsulta(false);
    const int columna = ColumnaExigida(nombre);
    QVariant valor;
    if (d->cambios.contains(columna)) {
        valor = d->cambios.value(columna);
    } else if (d->agregando) {
        valor = QVariant();
    } else {
        if (FinDatos())
            throw ErrorEjecucion(NumErr::SinRegistroActual, QStringLiteral("No hay registro actual."),
                                 OrigenError(d->titulo));
        valor = d->tabla->Valor(d->fila, columna);
    }
    // The null is returned as an empty string, so callers can use it as text.
    if (nuloComoVacio && EsNulo(valor)) return QString(QLatin1String(""));
    return valor;
}

void RecordCursor::Agregar() {
    ExigirConsulta(true);
    // Pending changes are dropped, and fila stays where it was until Guardar moves to the new row.
    d->agregando = true;
    d->cambios.clear();
}

void RecordCursor::FijarCampo(const QString& nombre, const QVariant& valor) {
    ExigirConsulta(true);
    const int columna = ColumnaExigida(nombre);
    if (!d->agregando && FinDatos())
        throw ErrorEjecucion(NumErr::SinRegistroActual, QStringLiteral("No hay registro actual."),
                             OrigenError(d->titulo));
    d->cambios.insert(columna, valor);
}

// m_guardados is reset first, so a call that does nothing or fails reports 0 rows written.
void RecordCursor::Guardar() {
    ExigirConsulta(true);
    m_guardados = 0;
    // Nothing pending and no new row means there is no statement to run.
    if (!d->agregando && d->cambios.isEmpty()) return;
    if (!d->agregando && FinDatos())
        throw ErrorEjecucion(NumErr::SinRegistroActual, QStringLiteral("No hay registro actual."),
                             OrigenError(d->titulo));

    // Writes go through the connection the query was read on. A transaction begun on the cursor
    // covers them only when that is the same object, as with equal strings or when Comenzar
    // adopted it.
    ConexionBD& cnn = *d->cnnConsulta;
    const Motor motor = cnn.MotorBD();
    const TablaDatos& tabla = *d->tabla;
    QStringList columnas;
    QVariantList valores;
    // QMap iterates by ascending column index, so columnas and valores stay in step.
    for (auto it = d->cambios.cbegin(); it != d->cambios.cend(); ++it) {
        columnas.push_back(NombreColumna(tabla.Columnas().at(it.key())));
        valores.push_back(ValorParaEnlazar(it.value(), motor));
    }

    long escritos = 0;
    QVector<QVector<QVariant>> filas;
    // The shared table is const, so every row is copied into a new one, with room for an appended
    // row.
    filas.reserve(tabla.NumFilas() + 1);
    for (int i = 0; i < tabla.NumFilas(); ++i)
        filas.push_back(tabla.Fila(i));
    int filaNueva = d->fila;

    if (d->agregando) {
        QString sql;
        if (columnas.isEmpty()) {
            // A new row with no fields set still inserts, taking every column's default.
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->tablaEdicion);
        } else {
            QStringList marcas;
            for (qsizetype i = 0; i < columnas.size(); ++i)
                marcas.push_back(QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(d->tablaEdicion, columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
        }
        escritos = cnn.Ejecutar(sql, d->titulo, valores);
        // The in-memory row holds only the values set. Database defaults and generated keys stay
        // null there until the query is read again.
        QVector<QVariant> fila(tabla.NumColumnas());
        for (auto it = d->cambios.cbegin(); it != d->cambios.cend(); ++it)
            fila[it.key()] = it.value();
        filas.push_back(std::move(fila));
        filaNueva = int(filas.size()) - 1;
    } else {
        QStringList asignaciones;
        for (const QString& c : std::as_const(columnas))
            asignaciones.push_back(c + QStringLiteral("=?"));
        QStringList condiciones;
        QVariantList parametros = valores;
        const QVector<QVariant>& original = tabla.Fila(d->fila);
        QString sql;
        // The WHERE uses the key values as they were read, so a change to a key column still finds
        // its row.
        if (!d->clave.isEmpty()) {
            for (const QString& k : std::as_const(d->clave)) {
                condiciones.push_back(NombreColumna(k) + QStringLiteral("=?"));
                parametros.push_back(ValorParaEnlazar(original.at(tabla.IndiceColumna(k)), motor));
            }
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(d->tablaEdicion, asignaciones.join(QLatin1Char(',')),
                           condiciones.join(QStringLiteral(" AND ")));
        } else {
            // No key: the row is the first one equal to the row as it was read, nulls included.
            const QString igual = motor == Motor::PostgreSql ? QStringLiteral(" IS NOT DISTINCT FROM ?")
                                                             : QStringLiteral(" IS ?");
            // IS in SQLite and IS NOT DISTINCT FROM in PostgreSQL treat two nulls as equal. The
            // rowid or ctid subquery with LIMIT 1 updates just one row when several are identical.
            for (int i = 0; i < tabla.NumColumnas(); ++i) {
                condiciones.push_back(NombreColumna(tabla.Columnas().at(i)) + igual);
                parametros.push_back(ValorParaEnlazar(original.at(i), motor));
            }
            const QString idFila =
                motor == Motor::PostgreSql ? QStringLiteral("ctid") : QStringLiteral("rowid");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = (SELECT %3 FROM %1 WHERE %4 LIMIT 1)")
                      .arg(d->tablaEdicion, asignaciones.join(QLatin1Char(',')), idFila,
                           condiciones.join(QStringLiteral(" AND ")));
        }
        escritos = cnn.Ejecutar(sql, d->titulo, parametros);
        // With no row updated, the exception leaves the in-memory table and the pending changes
        // untouched, so the caller can retry or move away.
        if (escritos == 0)
            throw ErrorEjecucion(
                NumErr::FalloSentencia,
                QStringLiteral("No se encontró la fila que se iba a modificar; pudo cambiarla "
                               "otro usuario."),
                OrigenError(d->titulo));
        QVector<QVariant>& fila = filas[d->fila];
        for (auto it = d->cambios.cbegin(); it != d->cambios.cend(); ++it)
            fila[it.key()] = it.value();
    }
    // A new table: a grid already holding the old rows keeps them.
    d->tabla = std::make_shared<const TablaDatos>(tabla.Columnas(), std::move(filas));
    d->fila = filaNueva;
    d->agregando = false;
    d->cambios.clear();
    m_guardados = escritos;
}

// The search always starts at the first row, not the current one. With no match, fila and the
// pending changes stay as they were. A bad criterion or column raises before m_encontrado is
// reset.
void RecordCursor::Buscar(const QString& criterio) {
    ExigirConsulta(false);
    Criterio c;
    if (!LeerCriterio(criterio, c))
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("El criterio de búsqueda '%1' no es válido.").arg(criterio),
                             OrigenError(d->titulo));
    const int columna = ColumnaExigida(c.columna);
    m_encontrado = false;
    for (int i = 0; i < d->tabla->NumFilas(); ++i) {
        if (Coincide(d->tabla->Valor(i, columna), c)) {
            d->fila = i;
            d->agregando = false;
            d->cambios.clear();
            m_encontrado = true;
            return;
        }
    }
}

// Positions are counted from 1, and off the rows the result is 0.
long RecordCursor::Posicion() const {
    return FinDatos() ? 0 : d->fila + 1;
}

OrigenDatos RecordCursor::OrigenDatosConsulta() const {
    return d->abierta ? d->tabla : nullptr;
}

// Lists use the default connection string, and opening slot n again replaces it. CerrarConsulta
// leaves lists open; only CerrarLista and Cerrar drop them.
void RecordCursor::AbrirLista(const QString& sql, int n) {
    const QString cadena = CadenaPorDefecto();
    RequerirCadena(cadena, {});
    std::shared_ptr<ConexionBD> cnn = d->ConexionPara(cadena, {});
    d->listas.insert(n, std::make_shared<const TablaDatos>(cnn->Consultar(sql, {})));
}

OrigenDatos RecordCursor::OrigenLista(int n) const {
    return d->listas.value(n);
}

void RecordCursor::CerrarLista(int n) {
    // -1 closes every slot.
    if (n == -1)
        d->listas.clear();
    else
        d->listas.remove(n);
}

void RecordCursor::AbrirConexion(const QString& cadena, const QString& titulo) {
    RequerirCadena(cadena, titulo);
    // The same string only updates the title. Switching to another connection is refused while the
    // current one has a transaction open, so that transaction is not lost.
    if (d->cnn && d->cnn->Cadena() == cadena) {
        d->tituloCnn = titulo;
        return;
    }
    if (d->cnn && d->cnn->EnTransaccion())
        throw ErrorEjecucion(NumErr::FalloSentencia,
                             QStringLiteral("La conexión actual tiene una transacción abierta."),
                             OrigenError(titulo));
    d->cnn = d->ConexionPara(cadena, titulo);
    d->tituloCnn = titulo;
}

void RecordCursor::Ejecutar(const QString& sentencia) {
    // Reset first, so a failed statement reports 0 rows affected.
    m_afectados = 0;
    std::shared_ptr<ConexionBD> cnn = d->cnn;
    // The cursor's own connection comes first, then the open query's. Only without either is one
    // opened from m_conexion, and it is then kept as the cursor's own.
    if (!cnn && d->abierta) cnn = d->cnnConsulta;
    if (!cnn) {
        RequerirCadena(m_conexion, d->titulo);
        cnn = d->cnn = d->ConexionPara(m_conexion, d->titulo);
    }
    m_afectados = cnn->Ejecutar(sentencia, d->TituloEjecucion());
}

void RecordCursor::Transaccion(AccionTransaccion accion) {
    const QString& titulo = d->TituloEjecucion();
    switch (accion) {
    case AccionTransaccion::Comenzar:
        // The transaction stays with the connection it began on: the open query's when there
        // is no connection of the cursor's own.
        if (!d->cnn && d->abierta) d->cnn = d->cnnConsulta;
        if (!d->cnn) {
            RequerirCadena(m_conexion, titulo);
            d->cnn = d->ConexionPara(m_conexion, titulo);
        }
        d->cnn->Comenzar(titulo);
        break;
    case AccionTransaccion::Confirmar:
        // Committing needs an open transaction, while Deshacer without a connection is simply
        // ignored.
        if (!d->cnn || !d->cnn->EnTransaccion())
            throw ErrorEjecucion(NumErr::FalloSentencia, QStringLiteral("No hay una transacción abierta."),
                                 OrigenError(titulo));
        d->cnn->Confirmar(titulo);
        break;
    case AccionTransaccion::Deshacer:
        if (d->cnn) d->cnn->Deshacer(titulo);
        break;
    }
}

bool RecordCursor::EnTransaccion() const {
    return d->cnn && d->cnn->EnTransaccion();
}

// Not const, because without any connection it opens one from m_conexion and keeps it as the
// cursor's own.
Motor RecordCursor::MotorConexion() {
    if (d->cnn) return d->cnn->MotorBD();
    if (d->abierta) return d->cnnConsulta->MotorBD();
    RequerirCadena(m_conexion, d->titulo);
    d->cnn = d->ConexionPara(m_conexion, d->titulo);
    return d->cnn->MotorBD();
}

// Connections and list slots are kept, so Ejecutar, transactions and lists go on after the query
// is closed.
void RecordCursor::CerrarConsulta() {
    d->abierta = false;
    d->tabla.reset();
    d->fila = 0;
    d->editable = false;
    d->tablaEdicion.clear();
    d->clave.clear();
    d->agregando = false;
    d->cambios.clear();
}

void RecordCursor::Cerrar() {
    CerrarConsulta();
    d->listas.clear();
    // The connection is taken out before Deshacer, so the cursor is already cleared if Deshacer
    // raises.
    std::shared_ptr<ConexionBD> cnn = std::move(d->cnn);
    d->cnnConsulta.reset();
    d->tituloCnn.clear();
    d->titulo.clear();
    m_guardados = 0;
    m_encontrado = false;
    m_afectados = 0;
    // Nothing is committed implicitly.
    if (cnn) cnn->Deshacer({});
}
