/*
 * Builds SQL statement text by joining pieces. CamposSql keeps its column list and value list as
 * two joined texts and records where each entry starts; Columnas and Valores feed an INSERT
 * directly, and Asignaciones re-slices them into "col=val" pairs for an UPDATE. FilasSql gathers
 * rows into one multi-row INSERT and checks each row's column text against the first row's. The
 * CamposSql overloads of SqlBuilder check for an empty column set and pass the joined texts on to
 * the text-based builders. The other members are text and path helpers; ExisteRuta and
 * ValidarLista show a message only when a message service is set.
 */
#include "data/SqlBuilder.h"

#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Mensajes.h"
#include "data/Conexiones.h"
#include "data/Motores.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Whitespace alone counts as blank, so an optional part made only of spaces is left out, as an
// empty one is.
bool EnBlanco(const QString& texto) {
    return texto.trimmed().isEmpty();
}

} // namespace

// Room for a row of the program's widest tables, so that a long list of rows does not grow
// each text several times.
CamposSql::CamposSql(const QString& simboloDecimal) : m_simboloDecimal(simboloDecimal) {
    m_columnas.reserve(160);
    m_valores.reserve(240);
}

// The value is formatted before anything is appended, so a formatting error leaves the column and
// value lists unchanged and still in step.
CamposSql& CamposSql::Valor(const QString& columna, const QVariant& valor, const QString& tipo) {
    return Expresion(columna, FormatoSql(valor, tipo, m_simboloDecimal));
}

CamposSql& CamposSql::Expresion(const QString& columna, const QString& expresion) {
    // The comma goes in before the start offsets are recorded, so each start points just past its
    // separator: after "A" then "BC", m_columnas is "A,BC" and the column starts are 0 and 2.
    if (!m_inicios.isEmpty()) {
        m_columnas += QLatin1Char(',');
        m_valores += QLatin1Char(',');
    }
    m_inicios.append({m_columnas.size(), m_valores.size()});
    m_columnas += columna;
    m_valores += expresion;
    return *this;
}

QString CamposSql::Asignaciones() const {
    QString texto;
    // Each entry ends one character before the next entry's start, which skips the comma, or at
    // the end of the text for the last entry. Because slicing uses the recorded offsets rather
    // than splitting on commas, a value such as 'a,b' stays whole. Example: columns "A,BC" (starts
    // 0, 2) and values "1,'x'" (starts 0, 2) give "A=1,BC='x'".
    for (qsizetype i = 0; i < m_inicios.size(); ++i) {
        const bool ultima = i + 1 == m_inicios.size();
        const qsizetype finColumna = ultima ? m_columnas.size() : m_inicios[i + 1].first - 1;
        const qsizetype finValor = ultima ? m_valores.size() : m_inicios[i + 1].second - 1;
        if (i > 0) texto += QLatin1Char(',');
        texto += QStringView(m_columnas).mid(m_inicios[i].first, finColumna - m_inicios[i].first);
        texto += QLatin1Char('=');
        texto += QStringView(m_valores).mid(m_inicios[i].second, finValor - m_inicios[i].second);
    }
    return texto;
}

QString SqlBuilder::ArmarInsert(const QString& tabla, const CamposSql& fila) const {
    // A single row goes through the multi-row path, so it gets the same checks for no columns.
    return ArmarInsert(tabla, std::vector<CamposSql>{fila});
}

QString SqlBuilder::ArmarInsert(const QString& tabla, const std::vector<CamposSql>& filas) const {
    // An empty vector adds no row, so Sentencia raises.
    FilasSql insercion(tabla);
    for (const CamposSql& f : filas)
        insercion.Agregar(f);
    return insercion.Sentencia();
}

namespace {

ErrorEjecucion InsercionInvalida(const QString& porque, const QString& tabla) {
    return ErrorEjecucion(NumErr::LlamadaInvalida, porque + QStringLiteral(" (") + tabla + QLatin1Char(')'),
                          QStringLiteral("SqlBuilder"));
}

} // namespace

void FilasSql::Agregar(const CamposSql& fila) {
    if (fila.Vacia()) throw InsercionInvalida(QStringLiteral("Inserción sin columnas"), m_tabla);
    // The first row fixes the column text and opens the statement. Later rows must match that text
    // exactly, so "A,B" and "B,A", or a change of letter case, count as different columns.
    if (m_filas == 0) {
        m_columnas = fila.Columnas();
        m_valores = QStringLiteral("INSERT INTO ") + m_tabla + QStringLiteral(" (") + m_columnas +
                    QStringLiteral(") VALUES (");
    } else {
        if (fila.Columnas() != m_columnas)
            throw InsercionInvalida(QStringLiteral("Filas con columnas distintas"), m_tabla);
        // Closes the previous row and opens the next one, giving "(1,2),(3,4)".
        m_valores += QStringLiteral("),(");
    }
    m_valores += fila.Valores();
    ++m_filas;
}

QString FilasSql::Sentencia() const {
    if (m_filas == 0) throw InsercionInvalida(QStringLiteral("Inserción sin columnas"), m_tabla);
    // The closing parenthesis is added only to the returned text, so m_valores stays open and more
    // rows can still be added after Sentencia.
    return m_valores + QLatin1Char(')');
}

QString SqlBuilder::ArmarInsertSelect(const QString& tabla, const CamposSql& columnas, const QString& origen,
                                      const QString& condicion) const {
    if (columnas.Vacia())
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("Inserción sin columnas (") + tabla + QLatin1Char(')'),
                             QStringLiteral("SqlBuilder"));
    // The CamposSql values are expressions over the rows of origen and become the select list. The
    // SELECT text passed as origen makes ArmarInsert append it in place of a VALUES clause, and
    // the empty valores is never used.
    return ArmarInsert(tabla, columnas.Columnas(), QString(),
                       ArmarSelect(columnas.Valores(), origen, condicion));
}

QString SqlBuilder::ArmarUpdate(const QString& tabla, const CamposSql& campos,
                                const QString& condicion) const {
    if (campos.Vacia())
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("Modificación sin columnas (") + tabla + QLatin1Char(')'),
                             QStringLiteral("SqlBuilder"));
    return ArmarUpdate(tabla, campos.Asignaciones(), condicion);
}

QString SqlBuilder::ArmarSelect(const QString& campos, const QString& tabla, const QString& condicion,
                                const QString& orden, const QString& grupo) const {
    // Blank campos selects "*". Clauses follow SQL order: ArmarSelect("", "T", "X=1", "N", "")
    // gives "SELECT * FROM T WHERE X=1 ORDER BY N".
    QString sql = QStringLiteral("SELECT ") + (EnBlanco(campos) ? QStringLiteral("*") : campos) +
                  QStringLiteral(" FROM ") + tabla;
    if (!EnBlanco(condicion)) sql += QStringLiteral(" WHERE ") + condicion;
    if (!EnBlanco(grupo)) sql += QStringLiteral(" GROUP BY ") + grupo;
    if (!EnBlanco(orden)) sql += QStringLiteral(" ORDER BY ") + orden;
    return sql;
}

QString SqlBuilder::ArmarInsert(const QString& tabla, const QString& columnas, const QString& valores,
                                const QString& origen) const {
    QString sql = QStringLiteral("INSERT INTO ") + tabla;
    if (!EnBlanco(columnas)) sql += QStringLiteral(" (") + columnas + QLatin1Char(')');
    // A blank origen, or the word VALUES in any case and with any surrounding spaces, selects the
    // VALUES form. Any other origen is appended trimmed as the source of the rows, and valores is
    // ignored.
    if (EnBlanco(origen) || origen.trimmed().compare(QLatin1String("VALUES"), Qt::CaseInsensitive) == 0)
        return sql + QStringLiteral(" VALUES (") + valores + QLatin1Char(')');
    return sql + QLatin1Char(' ') + origen.trimmed();
}

QString SqlBuilder::ArmarUpdate(const QString& tabla, const QString& asignaciones,
                                const QString& condicion) const {
    QString sql = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones;
    // A blank condition adds no WHERE, so the UPDATE touches every row.
    if (!EnBlanco(condicion)) sql += QStringLiteral(" WHERE ") + condicion;
    return sql;
}

QString SqlBuilder::ArmarDelete(const QString& tabla, const QString& condicion) const {
    QString sql = QStringLiteral("DELETE FROM ") + tabla;
    // As in ArmarUpdate, a blank condition deletes every row of the table.
    if (!EnBlanco(condicion)) sql += QStringLiteral(" WHERE ") + condicion;
    return sql;
}

QString SqlBuilder::NombreMes(int mes) const {
    static const char* const nombres[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                          "Mayo",       "Junio",   "Julio",     "Agosto",
                                          "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // A month outside 1..12 returns empty text instead of indexing outside the 12 names.
    if (mes < 1 || mes > 12) return {};
    return QString::fromLatin1(nombres[mes - 1]);
}

QString SqlBuilder::RellenarIzquierda(const QString& texto, int ancho, QChar relleno) const {
    // Pads but never cuts: "7" with width 3 gives "007", while text longer than ancho comes back
    // whole.
    return texto.rightJustified(ancho, relleno);
}

QString SqlBuilder::Recortar(const QString& texto, int n) const {
    // Zero or a negative n gives empty text; an n beyond the length gives the whole text.
    return n <= 0 ? QString() : texto.left(n);
}

double SqlBuilder::Redondear(double x) const {
    // std::round sends halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(x);
}

QString SqlBuilder::BarraFinal(const QString& dir) const {
    QString d = dir;
    // Backslashes are converted before the ending is checked, so "C:\dir\" becomes "C:/dir/" and
    // gets no second slash.
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder stays empty: a lone "/" would point at the root.
    if (d.isEmpty() || d.endsWith(QLatin1Char('/'))) return d;
    return d + QLatin1Char('/');
}

bool SqlBuilder::ExisteRuta(const QString& ruta, const QString& mensaje, bool esDirectorio,
                            bool mostrar) const {
    if (!EnBlanco(ruta)) {
        // A blank path skips the check and counts as missing. A folder requires isDir, so a file
        // at that path does not count; for files, exists() is also true for a folder.
        const QFileInfo info(ResolverRutaSinMayusculas(ruta.trimmed()));
        if (esDirectorio ? info.isDir() : info.exists()) return true;
    }
    // The message needs both mostrar and a message service; the result is false either way.
    if (mostrar && m_mensajes) {
        const QString texto =
            EnBlanco(mensaje) ? QStringLiteral("La ruta '%1' no existe!").arg(ruta) : mensaje;
        m_mensajes->Mostrar(texto, Msg::Exclamacion, QStringLiteral("Liquidación de Rodavia"));
    }
    return false;
}

bool SqlBuilder::ExisteRegistro(const QString& conexion, const QString& tabla, const QString& condicion,
                                const QString& extra, bool usarExtra, const QString& campos) const {
    QString filtro = condicion.trimmed();
    // extra is joined with AND only when usarExtra is set and extra is not blank; when the
    // condition is blank, extra alone becomes the filter.
    if (usarExtra && !EnBlanco(extra))
        filtro = filtro.isEmpty() ? extra.trimmed() : filtro + QStringLiteral(" AND ") + extra.trimmed();
    // The check runs on a connection opened just for this call, and any returned row counts as
    // found.
    ConexionBD cnn(conexion, QStringLiteral("ExisteRegistro"));
    return cnn.Consultar(ArmarSelect(campos, tabla, filtro), QStringLiteral("ExisteRegistro"), {}, true, 1)
               .NumFilas() > 0;
}

bool SqlBuilder::ValidarLista(int indice, const QString& campo, bool mostrar) const {
    // Any index of 0 or more counts as chosen; every negative index fails.
    if (indice >= 0) return true;
    if (mostrar && m_mensajes)
        m_mensajes->Mostrar(QStringLiteral("Debe seleccionar un valor para el campo %1.").arg(campo),
                            Msg::Exclamacion, QStringLiteral("Valor Incorrecto"));
    return false;
}

void SqlBuilder::SepararRuta(const QString& ruta) {
    QString r = ruta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Splits at the last slash after conversion, and the folder keeps its final slash:
    // "C:\a\b.txt" gives "C:/a/" and "b.txt". With no slash, barra is -1, so the folder is empty
    // and the whole text is the file name.
    const qsizetype barra = r.lastIndexOf(QLatin1Char('/'));
    m_directorio = barra < 0 ? QString() : r.left(barra + 1);
    m_archivo = r.mid(barra + 1);
}
