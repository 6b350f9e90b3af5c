/*
 * Computes the working date before touching the database, so a month with no valid date raises
 * without opening a connection. Then, on one cursor inside one transaction, it reads the month's
 * CIERRES row, updates or inserts it, rewrites PAR_FEC, adds the audit line on reopening and
 * commits. Only after the commit and the cursor's close does the configuration get the new date.
 */
#include "closing/ServicioCierre.h"

#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Reloj.h"
#include "config/ClsIni.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/Transaccion.h"

namespace Cierre {

QDate FechaTrabajo(Operacion operacion, int mes, int ano) {
    QDate fecha;
    if (operacion == Operacion::Cerrar) {
        // Worked cases: closing 12/2024 gives 30/01/2025; closing 1/2024 gives 28/02/2024, since
        // February has no day 30; reopening 2/2024 gives 28/02/2024. A month outside 1..12 yields
        // an invalid QDate, and closing December of 9999 reaches year 10000; both raise below.
        if (mes == 12)
            fecha = QDate(ano + 1, 1, 30);
        else if (mes == 1)
            fecha = QDate(ano, 2, 28);
        else
            fecha = QDate(ano, mes + 1, 30);
    } else {
        fecha = mes == 2 ? QDate(ano, 2, 28) : QDate(ano, mes, 30);
    }
    // The working date is stored as a four-digit year.
    if (!fecha.isValid() || fecha.year() < 1 || fecha.year() > 9999)
        throw ErrorEjecucion(
            NumErr::TipoIncompatible,
            QStringLiteral("Tipos no coinciden: no hay fecha de trabajo para el mes %1 del año %2")
                .arg(mes)
                .arg(ano),
            QStringLiteral("ForCie"));
    return fecha;
}

Servicio::Servicio(ClsIni& ini, const SqlBuilder& sql, const Reloj& reloj)
    : m_ini(ini), m_sql(sql), m_reloj(reloj) {}

QDate Servicio::Cerrar(int mes, int ano) {
    return Aplicar(Operacion::Cerrar, mes, ano, {});
}

QDate Servicio::Reabrir(int mes, int ano, const QString& usuario) {
    return Aplicar(Operacion::Reabrir, mes, ano, usuario);
}

QDate Servicio::Aplicar(Operacion operacion, int mes, int ano, const QString& usuario) {
    const QDate fecha = FechaTrabajo(operacion, mes, ano);
    const QString& simbolo = m_ini.IniSimboloDec();
    // The same condition selects the row and limits its update, so both address one month and
    // year.
    const QString condicion = QStringLiteral("CIE_MES=") + FormatoSql(mes, QStringLiteral("I"), simbolo) +
                              QStringLiteral(" AND CIE_ANO=") + FormatoSql(ano, QStringLiteral("I"), simbolo);
    const int activo = operacion == Operacion::Cerrar ? -1 : 0;

    RecordCursor cursor;
    cursor.AbrirConexion(m_ini.IniCnnLiquida(), QStringLiteral("Cierres"));
    // The row is looked for inside the transaction, so that two clerks closing the same month
    // still leave one row.
    TransaccionDatos transaccion(cursor);
    cursor.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("*"), QStringLiteral("CIERRES"), condicion), {},
                         BloqueoCursor::Lectura, QStringLiteral("Cierres"));
    // The count is taken and the query closed before any statement runs on the same cursor.
    const bool existe = cursor.NumRegistros() > 0;
    cursor.CerrarConsulta();
    if (existe) {
        cursor.Ejecutar(m_sql.ArmarUpdate(
            QStringLiteral("CIERRES"),
            CamposSql(simbolo).Valor(QStringLiteral("CIE_ACT"), activo, QStringLiteral("I")), condicion));
    } else {
        cursor.Ejecutar(m_sql.ArmarInsert(
            QStringLiteral("CIERRES"), CamposSql(simbolo)
                                           .Valor(QStringLiteral("CIE_MES"), mes, QStringLiteral("I"))
                                           .Valor(QStringLiteral("CIE_ANO"), ano, QStringLiteral("I"))
                                           .Valor(QStringLiteral("CIE_PER"), 0, QStringLiteral("I"))
                                           .Valor(QStringLiteral("CIE_ACT"), activo, QStringLiteral("I"))));
    }
    cursor.Ejecutar(
        m_sql.ArmarUpdate(QStringLiteral("PARAMETROS"),
                          CamposSql(simbolo).Valor(QStringLiteral("PAR_FEC"), fecha, QStringLiteral("F"))));
    // Only reopening is logged; the year is zero-padded, so 987 prints as 0987.
    if (operacion == Operacion::Reabrir)
        cursor.Ejecutar(SentenciaRegistroLog(m_ini, m_sql, usuario, m_reloj.Ahora(),
                                             QStringLiteral("Reabre periodo: ") + m_sql.NombreMes(mes) +
                                                 QLatin1Char('/') +
                                                 QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0'))));
    transaccion.Confirmar();
    cursor.Cerrar();
    // Set only after Confirmar, so a raise anywhere above leaves IniFecha as it was.
    m_ini.SetIniFecha(fecha);
    return fecha;
}

} // namespace Cierre
