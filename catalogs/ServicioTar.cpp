/*
 * Serves the rate window from three cursors: m_ciudades holds the host's city list on the
 * parameters connection, opened by AbrirCiudades and released by CerrarCiudades; m_lista holds the
 * rates the grid shows, opened by AbrirLista and read by Buscar and Actual; and Guardar and
 * Eliminar each open a cursor of their own for one transaction on the own database. A route is
 * keyed by its origin and destination codes through CondicionRuta. Eliminar stamps its audit line
 * with the injected clock.
 */
#include "catalogs/ServicioTar.h"

#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Reloj.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/SqlBuilder.h"
#include "data/Transaccion.h"

namespace Catalogos {

namespace {

const QString kT = QStringLiteral("T");
// The tag used for the two amount columns, as kT is for text.
const QString kN = QStringLiteral("N");
// The width of the name columns.
constexpr int LargoNombre = 50;

QString Texto(const QString& valor) {
    return FormatoSql(valor, kT);
}

} // namespace

ServicioTar::ServicioTar(ClsIni& ini, const SqlBuilder& sql, const Reloj& reloj)
    : m_ini(ini), m_sql(sql), m_reloj(reloj) {}

void ServicioTar::AbrirCiudades() {
    m_ciudades.SetConexion(m_ini.SysCnxPar());
    if (m_ini.EsVersion4()) {
        // Version 4 names its columns differently; the aliases give both branches the same CIU_COD
        // and CIU_DES, so consumers of Ciudades need not know the version.
        m_ciudades.AbrirLista(m_sql.ArmarSelect(QStringLiteral("IdLocal AS CIU_COD,Localidad AS CIU_DES"),
                                                QStringLiteral("Localidades"), QStringLiteral("Inactivo=0"),
                                                QStringLiteral("Localidad")));
    } else {
        m_ciudades.AbrirLista(m_sql.ArmarSelect(QStringLiteral("CIU_COD,CIU_DES"), QStringLiteral("CIUDADES"),
                                                QString(), QStringLiteral("CIU_DES")));
        m_ini.LinkTablaExt(m_ini.SysCnxPar(), m_ini.IniCnnLiquida(), QStringLiteral("CIUDADES"),
                           QStringLiteral("LKCIU"));
    }
}

OrigenDatos ServicioTar::Ciudades() const {
    return m_ciudades.OrigenLista(0);
}

void ServicioTar::CerrarCiudades() {
    // The list is closed before the connection it runs on.
    m_ciudades.CerrarLista();
    m_ciudades.Cerrar();
}

void ServicioTar::AbrirLista(const QString& origen) {
    // The name columns are aliased CORI and CDES, the names Actual reads them back by. A blank
    // origin gives no condition, so every rate is listed.
    m_lista.AbrirConsulta(
        m_sql.ArmarSelect(QStringLiteral("TAR_ORI,TAR_NCO AS CORI,TAR_DES,TAR_NCD AS CDES,TAR_VAL,TAR_ANT"),
                          QStringLiteral("TARIFAS"),
                          origen.trimmed().isEmpty() ? QString() : QStringLiteral("TAR_ORI=") + Texto(origen),
                          QStringLiteral("TAR_ORI,TAR_DES")),
        m_ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Tarifas"));
}

bool ServicioTar::Buscar(const QString& destino) {
    // Matches on destination alone, which picks out one route only when the list was opened for a
    // single origin.
    m_lista.Buscar(QStringLiteral("TAR_DES=") + Texto(destino));
    return m_lista.Encontrado();
}

Tarifa ServicioTar::Actual() const {
    const auto monto = [this](const char* columna) {
        const QVariant v = m_lista.Campo(QString::fromLatin1(columna), false);
        // A null amount gives a default Moneda, the value Guardar compares amounts against.
        return v.isNull() ? Moneda() : AMoneda(v);
    };
    return {ATexto(m_lista.Campo(QStringLiteral("TAR_ORI"))).trimmed(),
            ATexto(m_lista.Campo(QStringLiteral("TAR_DES"))).trimmed(),
            monto("TAR_VAL"),
            monto("TAR_ANT"),
            ATexto(m_lista.Campo(QStringLiteral("CORI"))),
            ATexto(m_lista.Campo(QStringLiteral("CDES")))};
}

QString ServicioTar::CondicionRuta(const QString& origen, const QString& destino) const {
    return QStringLiteral("TAR_ORI=") + Texto(origen) + QStringLiteral(" AND TAR_DES=") + Texto(destino);
}

ServicioTar::Resultado ServicioTar::Guardar(const Tarifa& t) {
    const auto rechazar = [](const QString& motivo) {
        throw ErrorEjecucion(NumErr::LlamadaInvalida, motivo, QStringLiteral("ForTar"));
    };
    if (t.origen.trimmed().isEmpty() || t.destino.trimmed().isEmpty())
        rechazar(QStringLiteral("Una tarifa necesita ciudad de origen y de destino."));
    // Written as a negation, so a pay equal to zero is refused along with anything below it; an
    // advance of zero passes the next check.
    if (!(t.valor > Moneda())) rechazar(QStringLiteral("La tarifa de una ruta debe ser mayor que cero."));
    if (t.anticipo < Moneda()) rechazar(QStringLiteral("El anticipo de una ruta no puede ser negativo."));
    const QString& simbolo = m_ini.IniSimboloDec();
    const QString condicion = CondicionRuta(t.origen, t.destino);
    RecordCursor cursor;
    cursor.AbrirConexion(m_ini.IniCnnLiquida(), QStringLiteral("Tarifas"));
    TransaccionDatos transaccion(cursor);
    // The existence check runs on the transaction's own cursor, so the choice between update and
    // insert is made inside the transaction.
    cursor.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("TAR_ORI"), QStringLiteral("TARIFAS"), condicion),
                         {}, BloqueoCursor::Lectura, QStringLiteral("Tarifas"));
    const bool existe = cursor.NumRegistros() > 0;
    cursor.CerrarConsulta();
    CamposSql valores(simbolo);
    // The update leaves TAR_ORI and TAR_DES alone: the key columns are written only when the row
    // is inserted.
    valores.Valor(QStringLiteral("TAR_VAL"), QVariant::fromValue(t.valor), kN)
        .Valor(QStringLiteral("TAR_ANT"), QVariant::fromValue(t.anticipo), kN)
        .Valor(QStringLiteral("TAR_NCO"), m_sql.Recortar(t.nombreOrigen.trimmed(), LargoNombre), kT)
        .Valor(QStringLiteral("TAR_NCD"), m_sql.Recortar(t.nombreDestino.trimmed(), LargoNombre), kT);
    if (existe) {
        cursor.Ejecutar(m_sql.ArmarUpdate(QStringLiteral("TARIFAS"), valores, condicion));
    } else {
        CamposSql fila(simbolo);
        fila.Valor(QStringLiteral("TAR_ORI"), t.origen.trimmed(), kT)
            .Valor(QStringLiteral("TAR_DES"), t.destino.trimmed(), kT)
            .Valor(QStringLiteral("TAR_VAL"), QVariant::fromValue(t.valor), kN)
            .Valor(QStringLiteral("TAR_ANT"), QVariant::fromValue(t.anticipo), kN)
            .Valor(QStringLiteral("TAR_NCO"), m_sql.Recortar(t.nombreOrigen.trimmed(), LargoNombre), kT)
            .Valor(QStringLiteral("TAR_NCD"), m_sql.Recortar(t.nombreDestino.trimmed(), LargoNombre), kT);
        cursor.Ejecutar(m_sql.ArmarInsert(QStringLiteral("TARIFAS"), fila));
    }
    transaccion.Confirmar();
    cursor.Cerrar();
    return existe ? Resultado::Actualizada : Resultado::Creada;
}

bool ServicioTar::Eliminar(const Tarifa& ruta, const QString& usuario) {
    RecordCursor cursor;
    cursor.AbrirConexion(m_ini.IniCnnLiquida(), QStringLiteral("Tarifas"));
    TransaccionDatos transaccion(cursor);
    cursor.Ejecutar(m_sql.ArmarDelete(QStringLiteral("TARIFAS"), CondicionRuta(ruta.origen, ruta.destino)));
    // No row deleted means no such route; returning here writes no audit line and skips Confirmar.
    if (cursor.RegistrosAfectados() == 0) return false;
    // With names "Lima" and "Cusco" the audit text is "ELIMINA RUTA:Lima-Cusco".
    cursor.Ejecutar(SentenciaRegistroLog(m_ini, m_sql, usuario, m_reloj.Ahora(),
                                         QStringLiteral("ELIMINA RUTA:") + ruta.nombreOrigen.trimmed() +
                                             QLatin1Char('-') + ruta.nombreDestino.trimmed()));
    transaccion.Confirmar();
    cursor.Cerrar();
    return true;
}

} // namespace Catalogos
