/*
 * Reads and writes the concepts table through two paths: a long-lived list cursor that the window
 * opens with AbrirLista and positions with Buscar, read by Actual, and short-lived cursors that
 * Guardar and Eliminar each open for one transaction. The usage, description and existence checks
 * run inside those transactions before anything is written, and a rejected case returns before
 * Confirmar. Codes are normalized by CodigoConcepto and types by TipoGuardado before they reach
 * SQL.
 */
#include "catalogs/ServicioCon.h"

#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/SqlBuilder.h"
#include "data/Transaccion.h"

namespace Catalogos {

namespace {

// The format tag passed to FormatoSql and CamposSql for every text column of this file.
const QString kT = QStringLiteral("T");

QString Texto(const QString& valor) {
    return FormatoSql(valor, kT);
}

QString CondicionCodigo(const QString& codigo) {
    return QStringLiteral("CON_COD=") + Texto(codigo);
}

QString TipoGuardado(const QString& tipo) {
    // Trims, upper-cases and keeps the first three characters, so " dev " becomes "DEV"; only an
    // empty result falls back to "DED".
    const QString t = tipo.trimmed().toUpper().left(3);
    return t.isEmpty() ? QStringLiteral("DED") : t;
}

} // namespace

QString CodigoConcepto(const QString& texto, const QLocale& locale) {
    // A non-numeric code is returned exactly as given, untrimmed; a numeric one is trimmed and
    // padded: "7" gives "007", "12" gives "012", and "1234" stays as it is.
    if (!EsNumerico(texto, locale)) return texto;
    const QString codigo = texto.trimmed();
    return codigo.size() >= 3 ? codigo : QString(3 - codigo.size(), QLatin1Char('0')) + codigo;
}

ServicioCon::ServicioCon(ClsIni& ini, const SqlBuilder& sql) : m_ini(ini), m_sql(sql) {}

void ServicioCon::AbrirLista() {
    m_lista.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("CON_COD,CON_DES,CON_TIP"),
                                            QStringLiteral("CONCEPTOS"), QString(),
                                            QStringLiteral("CON_DES")),
                          m_ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Conceptos"));
}

bool ServicioCon::Buscar(const QString& codigo) {
    m_lista.Buscar(CondicionCodigo(codigo));
    return m_lista.Encontrado();
}

Concepto ServicioCon::Actual() const {
    return {ATexto(m_lista.Campo(QStringLiteral("CON_COD"))),
            ATexto(m_lista.Campo(QStringLiteral("CON_DES"))),
            ATexto(m_lista.Campo(QStringLiteral("CON_TIP"))).trimmed()};
}

bool ServicioCon::EnUso(const QString& codigo) const {
    return m_sql.ExisteRegistro(m_ini.IniCnnLiquida(), QStringLiteral("DETLIQUIDA"),
                                QStringLiteral("DET_CON=") + Texto(codigo));
}

bool ServicioCon::DescripcionRepetida(const QString& descripcion, const QString& codigo,
                                      bool existente) const {
    // When existente is true the concept's own row is excluded, so saving a concept with its
    // unchanged description is not a clash; for a new code every row counts. The description is
    // upper-cased here as Guardar stores it.
    return m_sql.ExisteRegistro(m_ini.IniCnnLiquida(), QStringLiteral("CONCEPTOS"),
                                QStringLiteral("CON_DES=") + Texto(descripcion.toUpper()),
                                existente ? QStringLiteral("CON_COD<>") + Texto(codigo) : QString(),
                                existente);
}

bool ServicioCon::ExisteCodigo(RecordCursor& cursor, const QString& codigo) const {
    cursor.AbrirConsulta(
        m_sql.ArmarSelect(QStringLiteral("CON_COD"), QStringLiteral("CONCEPTOS"), CondicionCodigo(codigo)),
        {}, BloqueoCursor::Lectura, QStringLiteral("Conceptos"));
    // The query is read only for its row count and closed at once, leaving the cursor free for the
    // statements of the same transaction.
    const bool existe = cursor.NumRegistros() > 0;
    cursor.CerrarConsulta();
    return existe;
}

ServicioCon::Resultado ServicioCon::Guardar(const Concepto& concepto) {
    const QString codigo = concepto.codigo.trimmed();
    // A blank code or description is refused before any connection or transaction is opened.
    if (codigo.isEmpty() || concepto.descripcion.trimmed().isEmpty())
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("Un concepto necesita código y descripción."),
                             QStringLiteral("ForCon"));
    const QString descripcion = concepto.descripcion.toUpper();
    RecordCursor cursor;
    cursor.AbrirConexion(m_ini.IniCnnLiquida(), QStringLiteral("Conceptos"));
    TransaccionDatos transaccion(cursor);
    const bool existe = ExisteCodigo(cursor, codigo);
    // Returning here skips Confirmar, so nothing of this transaction is confirmed.
    if (DescripcionRepetida(descripcion, codigo, existe)) return Resultado::DescripcionRepetida;
    if (!existe) {
        cursor.Ejecutar(
            m_sql.ArmarInsert(QStringLiteral("CONCEPTOS"),
                              CamposSql(m_ini.IniSimboloDec())
                                  .Valor(QStringLiteral("CON_COD"), codigo, kT)
                                  .Valor(QStringLiteral("CON_DES"), descripcion, kT)
                                  .Valor(QStringLiteral("CON_TIP"), TipoGuardado(concepto.tipo), kT)));
    } else {
        CamposSql campos(m_ini.IniSimboloDec());
        campos.Valor(QStringLiteral("CON_DES"), descripcion, kT);
        // The lines that use the concept were settled with its type.
        if (!EnUso(codigo)) campos.Valor(QStringLiteral("CON_TIP"), TipoGuardado(concepto.tipo), kT);
        cursor.Ejecutar(m_sql.ArmarUpdate(QStringLiteral("CONCEPTOS"), campos, CondicionCodigo(codigo)));
    }
    transaccion.Confirmar();
    cursor.Cerrar();
    return existe ? Resultado::Actualizado : Resultado::Creado;
}

bool ServicioCon::Eliminar(const QString& codigo) {
    RecordCursor cursor;
    cursor.AbrirConexion(m_ini.IniCnnLiquida(), QStringLiteral("Conceptos"));
    TransaccionDatos transaccion(cursor);
    // The usage check runs after the transaction opens; a used concept returns before the delete
    // and before Confirmar.
    if (EnUso(codigo)) return false;
    cursor.Ejecutar(m_sql.ArmarDelete(QStringLiteral("CONCEPTOS"), CondicionCodigo(codigo)));
    transaccion.Confirmar();
    cursor.Cerrar();
    return true;
}

} // namespace Catalogos
