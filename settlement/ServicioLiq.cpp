/*
 * Data access behind the settlement window. Each driver's working trip list lives in TMPVIA. The
 * working concept lines are DETLIQUIDA rows with month and year -1. A stored settlement is one
 * LIQUIDA row plus its VIAJES and DETLIQUIDA rows under the real month and year. CargarViajes
 * fills the trip list from the host's manifests, with the version 3 or 4 schema chosen by
 * EsVersion4. Guardar turns the working rows into a stored settlement, and CopiarViajesGuardados
 * and CopiarConceptosGuardados turn a stored one back into working rows. Writes and transactions
 * share one lazily opened cursor on the settlement connection; most reads use cursors of their
 * own, while SaldoAnterior, Consultar and FijarConcepto read through the shared one. Every value
 * enters SQL as a literal built by FormatoSql or Literal.
 */
#include "settlement/ServicioLiq.h"

#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/ListBinder.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/Transaccion.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>

namespace Liquidacion {

namespace {

const QString kT = QStringLiteral("T");
const QString kI = QStringLiteral("I");
const QString kN = QStringLiteral("N");
const QString kF = QStringLiteral("F");

// Rows written by each INSERT of a list of rows.
constexpr std::size_t FilasPorSentencia = 100;
// A long load reports its progress this often (ms).
constexpr qint64 IntervaloAvance = 40;

// Marks the working concept lines; FijarConcepto and CopiarConceptosGuardados write -1 into both
// columns. It carries no driver, so every statement built only on it reaches the working lines of
// all drivers; only LeerTrabajo adds DET_CDT.
const QString CondicionTrabajo = QStringLiteral("DET_MES=-1 AND DET_ANO=-1");
const QString JoinConceptos =
    QStringLiteral("DETLIQUIDA INNER JOIN CONCEPTOS ON DETLIQUIDA.DET_CON=CONCEPTOS.CON_COD");
// The columns of the trip grid, in its order. STOT is computed per row as payment minus advance,
// so a payment of 500000 with an advance of 200000 shows 300000.
const QString ColumnasViajes =
    QStringLiteral("TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,TMP_NCO,TMP_DES,"
                   "TMP_NCD,TMP_ANT,TMP_VAL,TMP_VAL-TMP_ANT AS STOT");

// A stored amount or a sum; an empty column, or a sum over no rows, counts as 0.
Moneda Importe(const QVariant& v) {
    // An invalid or null value, or an empty string, counts as 0. Anything else goes through
    // AMoneda, which raises on values it cannot read.
    if (!v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()))
        return Moneda();
    return AMoneda(v);
}

// An amount stored beyond what a desktop file keeps exactly (it holds amounts as doubles: 15
// significant digits) would lose its last decimals, so it is refused on both engines alike.
QString Literal(const Moneda& importe) {
    // Refused once the absolute value of Diezmilesimas() reaches 10^15: 999999999999999 passes,
    // 1000000000000000 or -1000000000000000 raises ErrorEjecucion before any statement is built.
    constexpr std::int64_t exacto = 1'000'000'000'000'000;
    if (importe.Diezmilesimas() >= exacto || importe.Diezmilesimas() <= -exacto)
        throw ErrorEjecucion(
            NumErr::Desbordamiento,
            QStringLiteral("Desbordamiento: el importe %1 es demasiado grande para guardarlo")
                .arg(importe.ATexto()),
            QStringLiteral("Liquidación"));
    return FormatoSql(QVariant::fromValue(importe), kN);
}

// 'YYYY-MM-DD' of a real day: what the desktop host gives for a date.
bool EsTextoFechaIso(const QVariant& valor) {
    // Only strings qualify here; QDate and QDateTime values are left to ComoFechaHora in EsFecha.
    if (valor.metaType().id() != QMetaType::QString) return false;
    const QString t = valor.toString();
    // The text must be ten characters with dashes at positions 4 and 7 and digits everywhere else.
    // QDate must also accept it, so a day 30 of month 02 fails even though its shape is right.
    if (t.size() != 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-')) return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!t[i].isDigit()) return false;
    return QDate(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt()).isValid();
}

bool EsFecha(const QVariant& valor) {
    // An invalid or null value is never a date; ComoFechaHora decides for everything that is not
    // ISO text.
    if (!valor.isValid() || valor.isNull()) return false;
    return EsTextoFechaIso(valor) || ComoFechaHora(valor).has_value();
}

// An ISO date literal of a date the host gave (a date or an ISO text); any other value as
// FormatoSql renders it under "F". The plain ISO text, the usual case, is its own literal.
QString LiteralFecha(const QVariant& valor) {
    if (EsTextoFechaIso(valor)) return QLatin1Char('\'') + valor.toString() + QLatin1Char('\'');
    const std::optional<QDateTime> fecha =
        valor.isValid() && !valor.isNull() ? ComoFechaHora(valor) : std::optional<QDateTime>();
    // A value at midnight is written as a bare date and any other time as a date-time. Values that
    // are neither ISO text nor convertible, null included, fall through to FormatoSql under "F".
    if (fecha) return fecha->time() == QTime(0, 0) ? FormatoSql(fecha->date(), kF) : FormatoSql(*fecha, kF);
    return FormatoSql(valor, kF);
}

// The one place where a trip list row becomes its columns and values.
CamposSql CamposViaje(const ViajeTrabajo& v) {
    // TMP_FEC always goes through LiteralFecha. TMP_CUM becomes Null whenever the completion value
    // is not a date, as with a manual trip that never set it. Both amounts go through Literal, so
    // a row with an oversized amount raises before it joins a statement.
    CamposSql c;
    c.Valor(QStringLiteral("TMP_CON"), v.conductor, kT)
        .Valor(QStringLiteral("TMP_PLA"), v.manifiesto, kI)
        .Valor(QStringLiteral("TMP_CIA"), v.cia, kT)
        .Valor(QStringLiteral("TMP_VEH"), v.vehiculo, kT)
        .Expresion(QStringLiteral("TMP_FEC"), LiteralFecha(v.fecha))
        .Expresion(QStringLiteral("TMP_CUM"),
                   EsFecha(v.cumplido) ? LiteralFecha(v.cumplido) : QStringLiteral("Null"))
        .Valor(QStringLiteral("TMP_ORI"), v.origen, kT)
        .Valor(QStringLiteral("TMP_DES"), v.destino, kT)
        .Valor(QStringLiteral("TMP_NCO"), v.nombreOrigen, kT)
        .Valor(QStringLiteral("TMP_NCD"), v.nombreDestino, kT)
        .Expresion(QStringLiteral("TMP_VAL"), Literal(v.pago))
        .Expresion(QStringLiteral("TMP_ANT"), Literal(v.anticipo));
    return c;
}

// The inserts of a list of trip rows, FilasPorSentencia rows each, built as the rows come so
// that a long month is held only as its statements.
class InsercionViajes {
public:
    // A group opens with the first row and closes at FilasPorSentencia rows. For example, 250 rows
    // give statements of 100, 100 and 50 rows.
    void Agregar(const ViajeTrabajo& v) {
        if (!m_grupo) m_grupo.emplace(QStringLiteral("TMPVIA"));
        m_grupo->Agregar(CamposViaje(v));
        if (m_grupo->NumFilas() >= int(FilasPorSentencia)) Cerrar();
    }
    // Closes any open group first, so the last partial group is included. A second call adds
    // nothing, and a row added afterwards starts a new group.
    const std::vector<QString>& Sentencias() {
        Cerrar();
        return m_sentencias;
    }

private:
    void Cerrar() {
        if (m_grupo) m_sentencias.push_back(m_grupo->Sentencia());
        m_grupo.reset();
    }

    std::optional<FilasSql> m_grupo;
    std::vector<QString> m_sentencias;
};

// Calls alAvanzar at most every IntervaloAvance.
class Avance {
public:
    // Holds the callback by reference, so the caller's function must outlive the Avance; both uses
    // keep it within one call. The clock starts here, so calls in the first 40 ms do nothing, and
    // an empty function is never called.
    explicit Avance(const std::function<void()>& alAvanzar) : m_alAvanzar(alAvanzar) { m_reloj.start(); }
    void operator()() {
        if (!m_alAvanzar || m_reloj.elapsed() < IntervaloAvance) return;
        m_alAvanzar();
        m_reloj.restart();
    }

private:
    const std::function<void()>& m_alAvanzar;
    QElapsedTimer m_reloj;
};

} // namespace

// Keeps references to the configuration and the statement builder; both must outlive the service.
Servicio::Servicio(ClsIni& ini, const SqlBuilder& sql) : m_ini(ini), m_sql(sql) {}

Servicio::~Servicio() = default;

// Created and given the settlement connection on first use. Later calls return the same cursor,
// which the writes, the transactions and the reads of SaldoAnterior, Consultar and FijarConcepto
// share.
RecordCursor& Servicio::Cursor() {
    if (!m_cursor) {
        m_cursor = std::make_unique<RecordCursor>();
        m_cursor->SetConexion(m_ini.IniCnnLiquida());
    }
    return *m_cursor;
}

QString Servicio::Texto(const QVariant& valor) const {
    // A text literal rendered with the configured decimal symbol; the driver, company and codes in
    // conditions go through it.
    return FormatoSql(valor, kT, m_ini.IniSimboloDec());
}

OrigenDatos Servicio::Lista(const QString& sql, const QString& conexion, const QString& titulo) {
    // Opens list 0 of a fresh binder and returns that list's source for a grid or combo.
    ListBinder listas;
    listas.AbrirLista(sql, 0, conexion, titulo);
    return listas.OrigenLista(0);
}

// ---------------------------------------------------------------------------------------------
// Driver and vehicle.

std::optional<Conductor> Servicio::BuscarConductor(const QString& identificacion) {
    // The identification is matched against both the tax id and the code columns. Version 4
    // aliases its columns to the version 3 names, so one reading serves both schemas. When several
    // rows match, the first is taken.
    const QString id = Texto(identificacion);
    const QString sql =
        m_ini.EsVersion4()
            ? m_sql.ArmarSelect(
                  QStringLiteral("RazonSocial AS NIT_NOM,IdTercero AS NIT_NIT,Codigo AS NIT_COD"),
                  QStringLiteral("Terceros"),
                  QStringLiteral("IdTercero=") + id + QStringLiteral(" OR Codigo=") + id)
            : m_sql.ArmarSelect(QStringLiteral("NIT_NOM,NIT_NIT,NIT_COD"), QStringLiteral("NIT"),
                                QStringLiteral("NIT_NIT=") + id + QStringLiteral(" OR NIT_COD=") + id);
    RecordCursor cursor;
    cursor.AbrirConsulta(sql, m_ini.SysCnxPar(), BloqueoCursor::Lectura, QStringLiteral("conductor"));
    if (cursor.NumRegistros() < 1) return std::nullopt;
    cursor.Mover(Movimiento::Primero);
    return Conductor{ATexto(cursor.Campo(QStringLiteral("NIT_NIT"))),
                     ATexto(cursor.Campo(QStringLiteral("NIT_NOM")))};
}

// The first vehicle whose driver column equals the driver, or nothing when none does.
std::optional<QString> Servicio::PrimerVehiculo(const QString& conductor) {
    const auto v = LeerVehiculo(QStringLiteral("IdConductor"), QStringLiteral("VEH_CON"), conductor,
                                QStringLiteral("Primer Vehículo"));
    if (!v) return std::nullopt;
    return v->placa;
}

std::optional<Vehiculo> Servicio::BuscarVehiculo(const QString& placa) {
    return LeerVehiculo(QStringLiteral("IdVehiculo"), QStringLiteral("VEH_PLA"), placa,
                        QStringLiteral("Busca Vehículo"));
}

// columna4 is used against the version 4 table and columna3 against the version 3 table. Both
// queries alias their columns to VEH_PLA and VEH_CON.
std::optional<Vehiculo> Servicio::LeerVehiculo(const QString& columna4, const QString& columna3,
                                               const QString& valor, const QString& titulo) {
    const QString literal = Texto(valor);
    const QString sql =
        m_ini.EsVersion4()
            ? m_sql.ArmarSelect(QStringLiteral("IdVehiculo AS VEH_PLA,IdConductor AS VEH_CON"),
                                QStringLiteral("Vehiculos"), columna4 + QLatin1Char('=') + literal)
            : m_sql.ArmarSelect(QStringLiteral("VEH_PLA,VEH_CON"), QStringLiteral("VEHICULOS"),
                                columna3 + QLatin1Char('=') + literal);
    RecordCursor cursor;
    cursor.AbrirConsulta(sql, m_ini.SysCnxPar(), BloqueoCursor::Lectura, titulo);
    if (cursor.NumRegistros() < 1) return std::nullopt;
    cursor.Mover(Movimiento::Primero);
    return Vehiculo{ATexto(cursor.Campo(QStringLiteral("VEH_PLA"))),
                    ATexto(cursor.Campo(QStringLiteral("VEH_CON")))};
}

OrigenDatos Servicio::ListaConductores() {
    // Only parties flagged as drivers (a nonzero flag), ordered by name, each shown as name, a
    // blank and id.
    const QString sql =
        m_ini.EsVersion4()
            ? m_sql.ArmarSelect(QStringLiteral("IdTercero AS NIT_NIT,RazonSocial + ' '+ IdTercero AS DSNIT"),
                                QStringLiteral("Terceros"), QStringLiteral("EsConductor<>0"),
                                QStringLiteral("RazonSocial"))
            : m_sql.ArmarSelect(QStringLiteral("NIT_NIT,NIT_NOM + ' '+ NIT_NIT AS DSNIT"),
                                QStringLiteral("NIT"), QStringLiteral("NIT_CDT<>0"),
                                QStringLiteral("NIT_NOM"));
    return Lista(sql, m_ini.SysCnxPar(), QStringLiteral("Buscar conductor"));
}

// ---------------------------------------------------------------------------------------------
// Trip list.

// The manifests are read and priced first, then written in one transaction: a load is whole or
// leaves nothing, and the host and rate reads never wait on the own writes. Rates and locality
// names are looked up once per distinct code, with the same statements and finds a lookup per
// manifest would run, so every row is the same.
void Servicio::CargarViajes(const QString& conductor, const Periodo& periodo,
                            const std::function<void()>& alAvanzar) {
    // Links the host's localities table into the settlement database; the version 3 locality read
    // below goes through that link.
    m_ini.LinkTablaExt(m_ini.SysCnxPar(), m_ini.IniCnnLiquida(), QStringLiteral("CIUDADES"),
                       QStringLiteral("LKCIU"));
    // The driver's old list is deleted first, outside the later transaction. A load that fails
    // after this point leaves the driver with an empty list, not the previous one.
    Cursor().Ejecutar(
        m_sql.ArmarDelete(QStringLiteral("TMPVIA"), QStringLiteral("TMP_CON=") + Texto(conductor)));

    const bool version4 = m_ini.EsVersion4();
    // Version 4 skips annulled manifests. Version 3 requires DOC_DEV=0 on the LEFT JOIN, which
    // also drops manifests that have no INFDOC row, since their DOC_DEV is null. Both order by
    // company, then manifest.
    const QString sql =
        version4 ? m_sql.ArmarSelect(
                       QStringLiteral("M.IdConductor AS PLA_CON,M.Manifiesto AS PLA_NUM,M.IdCia AS "
                                      "PLA_CIA,M.IdVehiculo AS PLA_VEH,M.Fecha AS PLA_FEC,M.FechaCump "
                                      "AS DOC_FCU,M.IdOrigen AS PLA_ORI,M.IdDestino AS PLA_DES"),
                       QStringLiteral("Trn_TraManifiesto AS M"),
                       QStringLiteral("MONTH(M.Fecha)=") + QString::number(periodo.mes) +
                           QStringLiteral(" AND YEAR(M.Fecha)=") + QString::number(periodo.ano) +
                           QStringLiteral(" AND M.IdConductor=") + Texto(conductor) +
                           QStringLiteral(" AND M.Anulado=0"),
                       QStringLiteral("M.IdCia,M.Manifiesto"))
                 : m_sql.ArmarSelect(
                       QStringLiteral("PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,DOC_FCU,PLA_ORI,PLA_DES"),
                       QStringLiteral("PLATRANS LEFT JOIN INFDOC ON PLATRANS.PLA_TIP=INFDOC.DOC_TIP") +
                           QStringLiteral(" AND PLATRANS.PLA_NUM=INFDOC.DOC_NUM") +
                           QStringLiteral(" AND PLATRANS.PLA_CIA=INFDOC.DOC_CIA"),
                       QStringLiteral("DOC_DEV=0 AND PLA_CON=") + Texto(conductor) +
                           QStringLiteral(" AND MONTH(PLA_FEC)=") + FormatoSql(periodo.mes, kI) +
                           QStringLiteral(" AND YEAR(PLA_FEC)=") + FormatoSql(periodo.ano, kI),
                       QStringLiteral("PLA_CIA,PLA_NUM"));
    RecordCursor manifiestos;
    // The manifests come from the movement database of the period's year.
    manifiestos.AbrirConsulta(sql, m_ini.SysCnxString(QStringLiteral("MOV"), periodo.ano),
                              BloqueoCursor::Lectura, QStringLiteral("Relación de viajes"));
    // An empty month is a loaded, empty trip list.
    if (manifiestos.NumRegistros() < 1) return;

    RecordCursor localidades;
    if (version4) {
        // Version 4 reads the localities from the host's parameter connection; version 3 reads
        // them through the link, ordered by code.
        localidades.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("IdLocal AS CIU_COD,Localidad AS CIU_DES"),
                                                    QStringLiteral("Localidades")),
                                  m_ini.SysCnxPar());
    } else {
        const QString tabla =
            m_ini.SQLdbOwner(m_ini.SysNomDb(QStringLiteral("PAR")), QStringLiteral("CIUDADES"),
                             m_ini.IniMotor(), QStringLiteral("LKCIU"));
        localidades.AbrirConsulta(
            m_sql.ArmarSelect(QStringLiteral("CIU_COD,CIU_DES"), tabla, QString(), QStringLiteral("CIU_COD")),
            m_ini.IniCnnLiquida());
    }

    struct Tarifa {
        Moneda pago;
        Moneda anticipo;
    };
    RecordCursor tarifas;
    // Each distinct origin and destination pair runs its rate query once. A pair with no rate is
    // cached with zero amounts, so every manifest on that route is priced at 0.
    QHash<QString, Tarifa> porRuta;  // by the statement's condition
    QHash<QString, QString> nombres; // by the find's criterion
    // Each code is searched once. A code not found is cached as an empty name and not searched
    // again.
    const auto nombre = [&](const QString& literal) {
        const QString criterio = QStringLiteral("CIU_COD=") + literal;
        const auto it = nombres.constFind(criterio);
        if (it != nombres.constEnd()) return *it;
        // The find starts from the first locality on every lookup, so an earlier find's position
        // does not hide a code.
        localidades.Mover(Movimiento::Primero);
        localidades.Buscar(criterio);
        const QString n =
            localidades.Encontrado() ? ATexto(localidades.Campo(QStringLiteral("CIU_DES"))) : QString();
        nombres.insert(criterio, n);
        return n;
    };

    Avance avanzar(alAvanzar);
    InsercionViajes insercion;
    for (manifiestos.Mover(Movimiento::Primero); !manifiestos.FinDatos();
         manifiestos.Mover(Movimiento::Siguiente)) {
        // Progress is reported per manifest, but at most every IntervaloAvance.
        avanzar();
        ViajeTrabajo v;
        v.origen = manifiestos.Campo(QStringLiteral("PLA_ORI"));
        v.destino = manifiestos.Campo(QStringLiteral("PLA_DES"));
        const QString ori = Texto(v.origen);
        const QString des = Texto(v.destino);
        // The rate condition is built from the Texto literals of both codes and also serves as the
        // cache key, so equal codes always share one entry.
        const QString ruta = QStringLiteral("TAR_ORI=") + ori + QStringLiteral(" AND TAR_DES=") + des;
        auto tarifa = porRuta.constFind(ruta);
        if (tarifa == porRuta.constEnd()) {
            Tarifa t;
            tarifas.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("TAR_ORI,TAR_DES,TAR_ANT,TAR_VAL"),
                                                    QStringLiteral("TARIFAS"), ruta),
                                  m_ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Tarifas"));
            if (tarifas.NumRegistros() > 0) {
                tarifas.Mover(Movimiento::Primero);
                t.pago = AMoneda(tarifas.Campo(QStringLiteral("TAR_VAL")));
                t.anticipo = AMoneda(tarifas.Campo(QStringLiteral("TAR_ANT")));
            }
            tarifas.CerrarConsulta();
            // porRuta.insert returns the new entry, so tarifa always points at a rate from here
            // on.
            tarifa = porRuta.insert(ruta, t);
        }
        v.conductor = manifiestos.Campo(QStringLiteral("PLA_CON"));
        v.manifiesto = manifiestos.Campo(QStringLiteral("PLA_NUM"));
        v.cia = manifiestos.Campo(QStringLiteral("PLA_CIA"));
        v.vehiculo = manifiestos.Campo(QStringLiteral("PLA_VEH"));
        v.fecha = manifiestos.Campo(QStringLiteral("PLA_FEC"), false);
        v.cumplido = manifiestos.Campo(QStringLiteral("DOC_FCU"), false);
        v.nombreOrigen = nombre(ori);
        v.nombreDestino = nombre(des);
        v.pago = tarifa->pago;
        v.anticipo = tarifa->anticipo;
        insercion.Agregar(v);
    }
    // All reading cursors are closed before the transaction opens, so no read runs inside it.
    tarifas.Cerrar();
    localidades.Cerrar();
    manifiestos.Cerrar();

    // Only the inserts run inside the transaction, and Confirmar is reached only when every
    // statement ran.
    TransaccionDatos transaccion(Cursor());
    InsertarViajes(insercion.Sentencias(), alAvanzar);
    transaccion.Confirmar();
}

// Rows go in by groups, one statement each: "VALUES (a),(b),(c)".
void Servicio::InsertarViajes(const std::vector<QString>& sentencias,
                              const std::function<void()>& alAvanzar) {
    Avance avanzar(alAvanzar);
    for (const QString& sentencia : sentencias) {
        avanzar();
        Cursor().Ejecutar(sentencia);
    }
}

bool Servicio::AgregarViaje(const ViajeManual& viaje, const QDate& fecha) {
    // A manual trip is a duplicate when the driver already has a row with this manifest and
    // company.
    const QString condicion = QStringLiteral("TMP_PLA=") + FormatoSql(viaje.manifiesto, kI) +
                              QStringLiteral(" AND TMP_CIA=") + Texto(viaje.cia) +
                              QStringLiteral(" AND TMP_CON=") + Texto(viaje.conductor);
    if (m_sql.ExisteRegistro(m_ini.IniCnnLiquida(), QStringLiteral("TMPVIA"), condicion, QString(), false,
                             QStringLiteral("*")))
        return false;
    ViajeTrabajo v;
    v.conductor = viaje.conductor;
    v.manifiesto = viaje.manifiesto;
    v.cia = viaje.cia;
    v.vehiculo = viaje.vehiculo;
    // Origin and destination are left empty, their names read NO ESTABLECIDO, and the date is the
    // one the caller gives. The completion value stays unset, so it is written as Null.
    v.fecha = fecha;
    v.origen = QString();
    v.destino = QString();
    v.nombreOrigen = v.nombreDestino = QStringLiteral("NO ESTABLECIDO");
    v.pago = viaje.pago;
    v.anticipo = viaje.anticipo;
    InsercionViajes insercion;
    insercion.Agregar(v);
    // One row makes one statement, run without a transaction or progress callback.
    InsertarViajes(insercion.Sentencias(), {});
    return true;
}

void Servicio::QuitarViaje(const QString& conductor, const QString& manifiesto, const QString& cia) {
    Cursor().Ejecutar(
        m_sql.ArmarDelete(QStringLiteral("TMPVIA"), QStringLiteral("TMP_PLA=") + FormatoSql(manifiesto, kI) +
                                                        QStringLiteral(" AND TMP_CIA=") + Texto(cia) +
                                                        QStringLiteral(" AND TMP_CON=") + Texto(conductor)));
}

OrigenDatos Servicio::ListaViajes(const QString& conductor) {
    // Read from the working table of the driver, in the grid's column order, ordered by company
    // and then manifest.
    return Lista(m_sql.ArmarSelect(ColumnasViajes, QStringLiteral("TMPVIA"),
                                   QStringLiteral("TMP_CON=") + Texto(conductor),
                                   QStringLiteral("TMP_CIA,TMP_PLA")),
                 m_ini.IniCnnLiquida(), QStringLiteral("Abriendo Tabla Detalles"));
}

OrigenDatos Servicio::ResumenRutas(const QString& conductor) {
    // Groups by both codes and both names, counting trips per route; a code with two spellings of
    // its name counts as two routes.
    return Lista(m_sql.ArmarSelect(QStringLiteral("TMP_ORI,TMP_NCO,TMP_DES,TMP_NCD,COUNT(TMP_PLA) AS CTOTAL"),
                                   QStringLiteral("TMPVIA"), QStringLiteral("TMP_CON=") + Texto(conductor),
                                   QString(), QStringLiteral("TMP_ORI,TMP_NCO,TMP_DES,TMP_NCD")),
                 m_ini.IniCnnLiquida(), QStringLiteral("Abriendo Tabla Detalles"));
}

TotalesViajes Servicio::SumarViajes(const QString& conductor) {
    RecordCursor cursor;
    cursor.AbrirConsulta(
        m_sql.ArmarSelect(
            QStringLiteral("SUM(TMP_ANT) AS STOTANT,SUM(TMP_VAL) AS STOTVAL,COUNT(TMP_PLA) AS SCAN"),
            QStringLiteral("TMPVIA"), QStringLiteral("TMP_CON=") + Texto(conductor)),
        m_ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Calc. Total Viajes"));
    TotalesViajes t;
    // Sums over no rows are null, and Importe turns them into 0; a null count becomes 0 as well.
    if (cursor.NumRegistros() > 0) {
        cursor.Mover(Movimiento::Primero);
        t.anticipos = Importe(cursor.Campo(QStringLiteral("STOTANT"), false));
        t.pago = Importe(cursor.Campo(QStringLiteral("STOTVAL"), false));
        const QVariant n = cursor.Campo(QStringLiteral("SCAN"), false);
        t.cantidad = n.isNull() ? 0 : AEntero(n);
    }
    return t;
}

void Servicio::BorrarTemporales(const QString& conductor) {
    // The trip rows are the driver's only. The concept lines go by CondicionTrabajo alone, so
    // every driver's working lines are deleted.
    Cursor().Ejecutar(
        m_sql.ArmarDelete(QStringLiteral("TMPVIA"), QStringLiteral("TMP_CON=") + Texto(conductor)));
    Cursor().Ejecutar(m_sql.ArmarDelete(QStringLiteral("DETLIQUIDA"), CondicionTrabajo));
}

// ---------------------------------------------------------------------------------------------
// Concept lines.

void Servicio::FijarConcepto(const QString& conductor, const QString& concepto, const Moneda& valor) {
    // The condition has no driver: an existing working line of this concept is updated whatever
    // its DET_CDT, and a new one is inserted only when no working line has the concept.
    const QString condicion = CondicionTrabajo + QStringLiteral(" AND DET_CON=") + Texto(concepto);
    RecordCursor& cursor = Cursor();
    cursor.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("*"), QStringLiteral("DETLIQUIDA"), condicion));
    // The shared cursor is closed again before the insert or update runs on it.
    const bool nueva = cursor.NumRegistros() == 0;
    cursor.CerrarConsulta();
    CamposSql campos;
    if (nueva) {
        // A new line gets month and year -1, which marks it as working, and sub-period 0.
        campos.Expresion(QStringLiteral("DET_MES"), QStringLiteral("-1"))
            .Expresion(QStringLiteral("DET_ANO"), QStringLiteral("-1"))
            .Expresion(QStringLiteral("DET_PER"), QStringLiteral("0"))
            .Valor(QStringLiteral("DET_CDT"), conductor, kT)
            .Valor(QStringLiteral("DET_CON"), concepto, kT)
            .Expresion(QStringLiteral("DET_VAL"), Literal(valor));
        cursor.Ejecutar(m_sql.ArmarInsert(QStringLiteral("DETLIQUIDA"), campos));
    } else {
        campos.Expresion(QStringLiteral("DET_VAL"), Literal(valor));
        cursor.Ejecutar(m_sql.ArmarUpdate(QStringLiteral("DETLIQUIDA"), campos, condicion));
    }
}

void Servicio::QuitarConcepto(const QString& concepto) {
    // Deletes the concept's working lines of every driver.
    Cursor().Ejecutar(m_sql.ArmarDelete(
        QStringLiteral("DETLIQUIDA"), CondicionTrabajo + QStringLiteral(" AND DET_CON=") + Texto(concepto)));
}

OrigenDatos Servicio::ListaConceptos() {
    return Lista(m_sql.ArmarSelect(QStringLiteral("DET_CON,CON_DES,CON_TIP,DET_VAL"), JoinConceptos,
                                   CondicionTrabajo, QStringLiteral("DET_CON")),
                 m_ini.IniCnnLiquida(), QStringLiteral("Abriendo Tabla Detalles conceptos"));
}

TotalesConceptos Servicio::SumarConceptos() {
    TotalesConceptos t;
    RecordCursor cursor;
    // The type arrives already quoted and goes into the condition unchanged. A type with no lines
    // sums to 0.
    const auto suma = [&](const QString& tipo) {
        cursor.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("SUM(DET_VAL) AS STOTDED"), JoinConceptos,
                                               CondicionTrabajo + QStringLiteral(" AND CON_TIP=") + tipo),
                             m_ini.IniCnnLiquida(), BloqueoCursor::Lectura,
                             QStringLiteral("Calc. Total Viajes"));
        Moneda total;
        if (cursor.NumRegistros() > 0) {
            cursor.Mover(Movimiento::Primero);
            total = Importe(cursor.Campo(QStringLiteral("STOTDED"), false));
        }
        cursor.CerrarConsulta();
        return total;
    };
    t.deducidos = suma(QStringLiteral("'DED'"));
    t.devengados = suma(QStringLiteral("'DEV'"));
    return t;
}

OrigenDatos Servicio::CatalogoConceptos() {
    // Each concept is shown as description, a blank and code, ordered by type and then
    // description.
    return Lista(m_sql.ArmarSelect(QStringLiteral("CON_COD,CON_DES + ' ' + CON_COD AS DSCON"),
                                   QStringLiteral("CONCEPTOS"), QString(), QStringLiteral("CON_TIP,CON_DES")),
                 m_ini.IniCnnLiquida(), QStringLiteral("Abriendo Tabla de conceptos"));
}

// ---------------------------------------------------------------------------------------------
// Stored settlements.

namespace {

// A sub-period of 0 leaves LIQ_PER out, so any sub-period matches. The driver is rendered directly
// under "T" rather than through Texto.
QString CondicionLiquida(const Periodo& p, int subperiodo, const QString& conductor) {
    QString condicion = QStringLiteral("LIQ_MES=") + FormatoSql(p.mes, kI) + QStringLiteral(" AND LIQ_ANO=") +
                        FormatoSql(p.ano, kI);
    if (subperiodo != 0) condicion += QStringLiteral(" AND LIQ_PER=") + FormatoSql(subperiodo, kI);
    return condicion + QStringLiteral(" AND LIQ_CON=") + FormatoSql(conductor, kT);
}

} // namespace

Moneda Servicio::SaldoAnterior(const QString& conductor, const Periodo& periodo, int subperiodo) {
    // The month before January is December of the year before: {1, y} becomes {12, y - 1}, and {5,
    // y} becomes {4, y}.
    const Periodo anterior =
        periodo.mes == 1 ? Periodo{12, periodo.ano - 1} : Periodo{periodo.mes - 1, periodo.ano};
    RecordCursor& cursor = Cursor();
    cursor.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("LIQ_SAN"), QStringLiteral("LIQUIDA"),
                                           CondicionLiquida(anterior, subperiodo, conductor)),
                         QString(), BloqueoCursor::Lectura, QStringLiteral("Saldo Anterior"));
    Moneda saldo;
    // No settlement stored for the previous month gives a balance of 0.
    if (cursor.NumRegistros() > 0) {
        cursor.Mover(Movimiento::Primero);
        saldo = Importe(cursor.Campo(QStringLiteral("LIQ_SAN"), false));
    }
    cursor.Cerrar();
    return saldo;
}

std::optional<DatosLiquidacion> Servicio::Consultar(const QString& conductor, const Periodo& periodo,
                                                    int subperiodo) {
    RecordCursor& cursor = Cursor();
    cursor.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("*"), QStringLiteral("LIQUIDA"),
                                           CondicionLiquida(periodo, subperiodo, conductor)),
                         QString(), BloqueoCursor::Lectura, QStringLiteral("Consulta Liquida"));
    // No stored row gives nothing, after closing the shared cursor.
    if (cursor.NumRegistros() < 1) {
        cursor.Cerrar();
        return std::nullopt;
    }
    cursor.Mover(Movimiento::Primero);
    DatosLiquidacion d;
    d.conductor = conductor;
    d.periodo = periodo;
    d.vehiculo = ATexto(cursor.Campo(QStringLiteral("LIQ_PLA")));
    d.salario = Importe(cursor.Campo(QStringLiteral("LIQ_BAS"), false));
    d.totViajes = Importe(cursor.Campo(QStringLiteral("LIQ_TOT"), false));
    d.auxilio = Importe(cursor.Campo(QStringLiteral("LIQ_AUX"), false));
    d.seguridad = Importe(cursor.Campo(QStringLiteral("LIQ_SEG"), false));
    d.totAnticipos = Importe(cursor.Campo(QStringLiteral("LIQ_ANT"), false));
    d.telefono = Importe(cursor.Campo(QStringLiteral("LIQ_TEL"), false));
    d.otrosDeducidos = Importe(cursor.Campo(QStringLiteral("LIQ_OTR"), false));
    d.otrosDevengados = Importe(cursor.Campo(QStringLiteral("LIQ_ODV"), false));
    d.saldoCaja = Importe(cursor.Campo(QStringLiteral("LIQ_SAL"), false));
    d.observaciones = ATexto(cursor.Campo(QStringLiteral("LIQ_OBS")));
    d.usuario = ATexto(cursor.Campo(QStringLiteral("LIQ_USU")));
    const QVariant fecha = cursor.Campo(QStringLiteral("LIQ_FEC"), false);
    // The date is taken only when LIQ_FEC holds one; otherwise d.fecha keeps its default.
    if (EsFecha(fecha)) d.fecha = AFecha(fecha);
    cursor.Cerrar();
    return d;
}

std::vector<ViajeLiquidado> Servicio::ViajesYaLiquidados(const QString& conductor, const Periodo& periodo) {
    const QString cdt = Texto(conductor);
    // The settlement being replaced (the driver's own of this month) is no other settlement.
    const QString sql = m_sql.ArmarSelect(
        QStringLiteral("VIA_CIA,VIA_NUM,VIA_CON,VIA_MES,VIA_ANO"),
        QStringLiteral(
            "TMPVIA INNER JOIN VIAJES ON TMPVIA.TMP_CIA=VIAJES.VIA_CIA AND TMPVIA.TMP_PLA=VIAJES.VIA_NUM"),
        QStringLiteral("TMP_CON=") + cdt + QStringLiteral(" AND NOT (VIA_CON=") + cdt +
            QStringLiteral(" AND VIA_MES=") + FormatoSql(periodo.mes, kI) + QStringLiteral(" AND VIA_ANO=") +
            FormatoSql(periodo.ano, kI) + QLatin1Char(')'),
        QStringLiteral("VIA_CIA,VIA_NUM,VIA_ANO,VIA_MES,VIA_CON"));
    RecordCursor cursor;
    cursor.AbrirConsulta(sql, m_ini.IniCnnLiquida(), BloqueoCursor::Lectura,
                         QStringLiteral("Viajes liquidados"));
    std::vector<ViajeLiquidado> viajes;
    for (cursor.Mover(Movimiento::Primero); !cursor.FinDatos(); cursor.Mover(Movimiento::Siguiente))
        viajes.push_back({ATexto(cursor.Campo(QStringLiteral("VIA_CIA"))).trimmed(),
                          AEntero(cursor.Campo(QStringLiteral("VIA_NUM"))),
                          ATexto(cursor.Campo(QStringLiteral("VIA_CON"))).trimmed(),
                          int(AEntero(cursor.Campo(QStringLiteral("VIA_MES")))),
                          int(AEntero(cursor.Campo(QStringLiteral("VIA_ANO"))))});
    cursor.Cerrar();
    return viajes;
}

TrabajoLiquidacion Servicio::LeerTrabajo(const QString& conductor) {
    TrabajoLiquidacion t;
    RecordCursor viajes;
    viajes.AbrirConsulta(m_sql.ArmarSelect(ColumnasViajes, QStringLiteral("TMPVIA"),
                                           QStringLiteral("TMP_CON=") + Texto(conductor),
                                           QStringLiteral("TMP_CIA,TMP_PLA")),
                         m_ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Viajes"));
    // Working trips in grid order; the driver is set from the argument, not read from the row.
    for (viajes.Mover(Movimiento::Primero); !viajes.FinDatos(); viajes.Mover(Movimiento::Siguiente)) {
        ViajeTrabajo v;
        v.conductor = conductor;
        v.manifiesto = viajes.Campo(QStringLiteral("TMP_PLA"));
        v.cia = viajes.Campo(QStringLiteral("TMP_CIA"));
        v.vehiculo = viajes.Campo(QStringLiteral("TMP_VEH"));
        v.fecha = viajes.Campo(QStringLiteral("TMP_FEC"));
        v.cumplido = viajes.Campo(QStringLiteral("TMP_CUM"), false);
        v.origen = viajes.Campo(QStringLiteral("TMP_ORI"));
        v.destino = viajes.Campo(QStringLiteral("TMP_DES"));
        v.nombreOrigen = ATexto(viajes.Campo(QStringLiteral("TMP_NCO")));
        v.nombreDestino = ATexto(viajes.Campo(QStringLiteral("TMP_NCD")));
        v.pago = Importe(viajes.Campo(QStringLiteral("TMP_VAL"), false));
        v.anticipo = Importe(viajes.Campo(QStringLiteral("TMP_ANT"), false));
        t.viajes.push_back(std::move(v));
    }
    viajes.Cerrar();

    RecordCursor conceptos;
    // Unlike the other working-line statements, this read keeps only the driver's own lines.
    conceptos.AbrirConsulta(
        m_sql.ArmarSelect(QStringLiteral("DET_CON,CON_DES,CON_TIP,DET_VAL"), JoinConceptos,
                          CondicionTrabajo + QStringLiteral(" AND DET_CDT=") + Texto(conductor),
                          QStringLiteral("DET_CON")),
        m_ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Conceptos"));
    for (conceptos.Mover(Movimiento::Primero); !conceptos.FinDatos(); conceptos.Mover(Movimiento::Siguiente))
        t.conceptos.push_back({conceptos.Campo(QStringLiteral("DET_CON")),
                               Importe(conceptos.Campo(QStringLiteral("DET_VAL"), false))});
    conceptos.Cerrar();
    return t;
}

namespace {

// The columns every stored row of a settlement starts with.
CamposSql CamposPeriodo(const QString& prefijo, const QString& columnaConductor, const Periodo& p,
                        const QString& conductor) {
    // Every stored row gets the month, the year, the driver and sub-period 0.
    CamposSql c;
    c.Valor(prefijo + QStringLiteral("_MES"), p.mes, kI)
        .Expresion(prefijo + QStringLiteral("_PER"), QStringLiteral("0"))
        .Valor(prefijo + QStringLiteral("_ANO"), p.ano, kI)
        .Valor(columnaConductor, conductor, kT);
    return c;
}

} // namespace

// Everything runs in one transaction on the shared cursor. With reemplazar, the driver's stored
// settlement of that month is deleted first, all its sub-periods included. Then the LIQUIDA row,
// the trips and the concept lines are inserted in that order.
void Servicio::Guardar(const DatosLiquidacion& d, const TrabajoLiquidacion& trabajo, bool reemplazar) {
    RecordCursor& cursor = Cursor();
    cursor.AbrirConexion(m_ini.IniCnnLiquida());
    TransaccionDatos transaccion(cursor);
    if (reemplazar) BorrarGuardada(d.conductor, d.periodo);

    CamposSql liquida =
        CamposPeriodo(QStringLiteral("LIQ"), QStringLiteral("LIQ_CON"), d.periodo, d.conductor);
    liquida.Valor(QStringLiteral("LIQ_FEC"), d.fecha, kF)
        .Valor(QStringLiteral("LIQ_PLA"), d.vehiculo, kT)
        .Expresion(QStringLiteral("LIQ_BAS"), Literal(d.salario))
        .Expresion(QStringLiteral("LIQ_ODV"), Literal(d.otrosDevengados))
        .Expresion(QStringLiteral("LIQ_TOT"), Literal(d.totViajes))
        .Expresion(QStringLiteral("LIQ_AUX"), Literal(d.auxilio))
        .Expresion(QStringLiteral("LIQ_SEG"), Literal(d.seguridad))
        .Expresion(QStringLiteral("LIQ_ANT"), Literal(d.totAnticipos))
        .Expresion(QStringLiteral("LIQ_TEL"), Literal(d.telefono))
        .Expresion(QStringLiteral("LIQ_OTR"), Literal(d.otrosDeducidos))
        .Expresion(QStringLiteral("LIQ_SAL"), Literal(d.saldoCaja))
        // What is carried to the next month is a debt only.
        .Expresion(QStringLiteral("LIQ_SAN"),
                   d.saldoCaja < Moneda() ? Literal(d.saldoCaja) : QStringLiteral("0"))
        .Valor(QStringLiteral("LIQ_OBS"), d.observaciones, kT)
        .Valor(QStringLiteral("LIQ_USU"), d.usuario, kT);
    cursor.Ejecutar(m_sql.ArmarInsert(QStringLiteral("LIQUIDA"), liquida));

    // The trip type stored with each trip depends on the schema version.
    const QString tipoViaje = m_ini.EsVersion4() ? QStringLiteral("'MUC'") : QStringLiteral("'PLT'");
    std::optional<FilasSql> filas;
    // Rows are grouped into one INSERT per FilasPorSentencia rows. The group takes its table from
    // its first row, so terminar must run before rows of another table arrive; otherwise concept
    // lines would land in a VIAJES statement.
    const auto agregar = [&](const QString& tabla, const CamposSql& fila) {
        if (!filas) filas.emplace(tabla);
        filas->Agregar(fila);
        if (filas->NumFilas() < int(FilasPorSentencia)) return;
        cursor.Ejecutar(filas->Sentencia());
        filas.reset();
    };
    const auto terminar = [&] {
        if (filas) cursor.Ejecutar(filas->Sentencia());
        filas.reset();
    };
    for (const ViajeTrabajo& v : trabajo.viajes) {
        CamposSql c = CamposPeriodo(QStringLiteral("VIA"), QStringLiteral("VIA_CON"), d.periodo, d.conductor);
        c.Valor(QStringLiteral("VIA_NUM"), v.manifiesto, kI)
            .Valor(QStringLiteral("VIA_CIA"), v.cia, kT)
            .Expresion(QStringLiteral("VIA_FEC"), LiteralFecha(v.fecha))
            .Expresion(QStringLiteral("VIA_ANT"), Literal(v.anticipo))
            .Expresion(QStringLiteral("VIA_VAL"), Literal(v.pago))
            .Expresion(QStringLiteral("VIA_TIP"), tipoViaje);
        agregar(QStringLiteral("VIAJES"), c);
    }
    // Writes the last partial group of trips before the concept lines start.
    terminar();
    for (const LineaConcepto& l : trabajo.conceptos) {
        CamposSql c = CamposPeriodo(QStringLiteral("DET"), QStringLiteral("DET_CDT"), d.periodo, d.conductor);
        c.Valor(QStringLiteral("DET_CON"), l.concepto, kT)
            .Expresion(QStringLiteral("DET_VAL"), Literal(l.valor));
        agregar(QStringLiteral("DETLIQUIDA"), c);
    }
    terminar();
    // Reached only when every insert ran.
    transaccion.Confirmar();
}

void Servicio::Eliminar(const QString& conductor, const Periodo& periodo) {
    RecordCursor& cursor = Cursor();
    cursor.AbrirConexion(m_ini.IniCnnLiquida());
    // The three deletes are confirmed together.
    TransaccionDatos transaccion(cursor);
    BorrarGuardada(conductor, periodo);
    transaccion.Confirmar();
}

void Servicio::BorrarGuardada(const QString& conductor, const Periodo& periodo) {
    const QString m = FormatoSql(periodo.mes, kI);
    const QString y = FormatoSql(periodo.ano, kI);
    const QString c = Texto(conductor);
    // Deletes by month, year and driver in LIQUIDA, DETLIQUIDA and VIAJES, whatever their
    // sub-period. Working lines have month and year -1 and so are never matched.
    const QString borrados[][2] = {
        {QStringLiteral("LIQUIDA"), QStringLiteral("LIQ_MES=") + m + QStringLiteral(" AND LIQ_ANO=") + y +
                                        QStringLiteral(" AND LIQ_CON=") + c},
        {QStringLiteral("DETLIQUIDA"), QStringLiteral("DET_MES=") + m + QStringLiteral(" AND DET_ANO=") + y +
                                           QStringLiteral(" AND DET_CDT=") + c},
        {QStringLiteral("VIAJES"), QStringLiteral("VIA_MES=") + m + QStringLiteral(" AND VIA_ANO=") + y +
                                       QStringLiteral(" AND VIA_CON=") + c},
    };
    for (const auto& b : borrados)
        Cursor().Ejecutar(m_sql.ArmarDelete(b[0], b[1]));
}

void Servicio::CopiarViajesGuardados(const QString& conductor, const Periodo& periodo) {
    const QString cdt = Texto(conductor);
    // Selects the driver's stored trips of the month.
    const QString condicion = QStringLiteral("VIA_CON=") + cdt + QStringLiteral(" AND VIA_MES=") +
                              FormatoSql(periodo.mes, kI) + QStringLiteral(" AND VIA_ANO=") +
                              FormatoSql(periodo.ano, kI);

    if (!m_ini.EsVersion4()) {
        // Version 3: the host's manifests, documents and localities are linked into the own
        // database, and one statement copies every stored trip with what the host still has.
        const QString mov = m_ini.SysCnxString(QStringLiteral("MOV"), periodo.ano);
        // Links the host's manifests and documents of that year, and its localities, into the
        // settlement database, so the single INSERT ... SELECT below can join them.
        m_ini.LinkTablaExt(mov, m_ini.IniCnnLiquida(), QStringLiteral("PLATRANS"), QStringLiteral("LKPLA"));
        m_ini.LinkTablaExt(mov, m_ini.IniCnnLiquida(), QStringLiteral("INFDOC"), QStringLiteral("LKDOC"));
        m_ini.LinkTablaExt(m_ini.SysCnxPar(), m_ini.IniCnnLiquida(), QStringLiteral("CIUDADES"),
                           QStringLiteral("LKCIU"));
        const QString pl = m_ini.SQLdbOwner(m_ini.SysNomDb(QStringLiteral("MOV")), QStringLiteral("PLATRANS"),
                                            m_ini.SysMotor(), QStringLiteral("LKPLA"));
        const QString dc = m_ini.SQLdbOwner(m_ini.SysNomDb(QStringLiteral("MOV")), QStringLiteral("INFDOC"),
                                            m_ini.SysMotor(), QStringLiteral("LKDOC"));
        const QString ci = m_ini.SQLdbOwner(m_ini.SysNomDb(QStringLiteral("PAR")), QStringLiteral("CIUDADES"),
                                            m_ini.SysMotor(), QStringLiteral("LKCIU"));
        // Every join is a LEFT JOIN, so a stored trip whose manifest, document or localities are
        // gone is still copied, with nulls in those columns.
        const QString origen =
            QStringLiteral("((( VIAJES LEFT JOIN ") + pl + QStringLiteral(" ON VIAJES.VIA_NUM=") + pl +
            QStringLiteral(".PLA_NUM") + QStringLiteral(" AND VIAJES.VIA_CIA=") + pl +
            QStringLiteral(".PLA_CIA") + QStringLiteral(" ) LEFT JOIN ") + dc + QStringLiteral(" ON ") + pl +
            QStringLiteral(".PLA_NUM=") + dc + QStringLiteral(".DOC_NUM") + QStringLiteral(" AND ") + pl +
            QStringLiteral(".PLA_CIA=") + dc + QStringLiteral(".DOC_CIA") + QStringLiteral(" AND ") + pl +
            QStringLiteral(".PLA_TIP=") + dc + QStringLiteral(".DOC_TIP") + QStringLiteral(" ) LEFT JOIN ") +
            ci + QStringLiteral(" AS O ON ") + pl + QStringLiteral(".PLA_ORI=O.CIU_COD") +
            QStringLiteral(" ) LEFT JOIN ") + ci + QStringLiteral(" AS D ON ") + pl +
            QStringLiteral(".PLA_DES=D.CIU_COD");
        CamposSql columnas;
        columnas.Expresion(QStringLiteral("TMP_CON"), QStringLiteral("VIA_CON"))
            .Expresion(QStringLiteral("TMP_PLA"), QStringLiteral("VIA_NUM"))
            .Expresion(QStringLiteral("TMP_CIA"), QStringLiteral("VIA_CIA"))
            .Expresion(QStringLiteral("TMP_VEH"), QStringLiteral("PLA_VEH"))
            .Expresion(QStringLiteral("TMP_FEC"), QStringLiteral("VIA_FEC"))
            .Expresion(QStringLiteral("TMP_CUM"), QStringLiteral("DOC_FCU"))
            .Expresion(QStringLiteral("TMP_ORI"), QStringLiteral("PLA_ORI"))
            .Expresion(QStringLiteral("TMP_DES"), QStringLiteral("PLA_DES"))
            .Expresion(QStringLiteral("TMP_NCO"), QStringLiteral("O.CIU_DES"))
            .Expresion(QStringLiteral("TMP_NCD"), QStringLiteral("D.CIU_DES"))
            .Expresion(QStringLiteral("TMP_ANT"), QStringLiteral("VIA_ANT"))
            .Expresion(QStringLiteral("TMP_VAL"), QStringLiteral("VIA_VAL"));
        // One statement copies every trip, without a transaction; version 3 ends here.
        Cursor().Ejecutar(m_sql.ArmarInsertSelect(QStringLiteral("TMPVIA"), columnas, origen, condicion));
        return;
    }

    // Version 4: trip by trip, each completed from its manifest on the host server.
    RecordCursor guardados;
    guardados.AbrirConsulta(m_sql.ArmarSelect(QStringLiteral("*"), QStringLiteral("VIAJES"), condicion),
                            m_ini.IniCnnLiquida());
    // One host cursor is reused for every trip, with its query reopened each time.
    RecordCursor host;
    host.SetConexion(m_ini.SysCnxPar());
    InsercionViajes insercion;
    for (guardados.Mover(Movimiento::Primero); !guardados.FinDatos();
         guardados.Mover(Movimiento::Siguiente)) {
        ViajeTrabajo v;
        const long numero = AEntero(guardados.Campo(QStringLiteral("VIA_NUM")));
        const QString cia = ATexto(guardados.Campo(QStringLiteral("VIA_CIA")));
        v.conductor = conductor;
        v.manifiesto = qlonglong(numero);
        v.cia = cia;
        // These values remain when the host has no matching row. The names stay unset in that
        // case.
        v.vehiculo = v.origen = v.destino = QStringLiteral("0");
        // INNER JOINs: a manifest whose origin or destination locality is missing returns no row,
        // so that trip keeps the defaults.
        host.AbrirConsulta(m_sql.ArmarSelect(
            QStringLiteral("M.Fecha,M.IdOrigen,O.Localidad AS Origen,M.IdDestino,D.Localidad AS "
                           "Destino,M.IdVehiculo,FechaCump"),
            QStringLiteral("Trn_TraManifiesto AS M INNER JOIN Localidades AS O ON M.IdOrigen=O.IdLocal "
                           "INNER JOIN Localidades AS D ON M.IdDestino=D.IdLocal"),
            QStringLiteral("M.Manifiesto=") + QString::number(numero) + QStringLiteral(" AND M.IdCia=") +
                Texto(cia)));
        if (host.NumRegistros() > 0) {
            host.Mover(Movimiento::Primero);
            v.vehiculo = ATexto(host.Campo(QStringLiteral("IdVehiculo")));
            v.origen = ATexto(host.Campo(QStringLiteral("IdOrigen")));
            v.destino = ATexto(host.Campo(QStringLiteral("IdDestino")));
            v.nombreOrigen = ATexto(host.Campo(QStringLiteral("Origen")));
            v.nombreDestino = ATexto(host.Campo(QStringLiteral("Destino")));
            // The completion date arrives as text. CamposViaje writes it only when EsFecha accepts
            // it, and as Null otherwise.
            v.cumplido = ATexto(host.Campo(QStringLiteral("FechaCump")));
        }
        host.CerrarConsulta();
        // Date and amounts always come from the stored trip, never from the host.
        v.fecha = guardados.Campo(QStringLiteral("VIA_FEC"));
        v.pago = Importe(guardados.Campo(QStringLiteral("VIA_VAL"), false));
        v.anticipo = Importe(guardados.Campo(QStringLiteral("VIA_ANT"), false));
        insercion.Agregar(v);
    }
    host.Cerrar();
    guardados.Cerrar();
    // No stored trips means no statements and no transaction.
    if (insercion.Sentencias().empty()) return;
    TransaccionDatos transaccion(Cursor());
    InsertarViajes(insercion.Sentencias(), {});
    transaccion.Confirmar();
}

void Servicio::CopiarConceptosGuardados(const QString& conductor, const Periodo& periodo) {
    CamposSql columnas;
    // Copies the driver's stored lines of the month into working lines with month and year -1 and
    // sub-period 0. Lines of every sub-period are copied, and running it twice doubles the working
    // lines.
    columnas.Expresion(QStringLiteral("DET_MES"), QStringLiteral("-1"))
        .Expresion(QStringLiteral("DET_PER"), QStringLiteral("0"))
        .Expresion(QStringLiteral("DET_ANO"), QStringLiteral("-1"))
        .Expresion(QStringLiteral("DET_CDT"), QStringLiteral("DET_CDT"))
        .Expresion(QStringLiteral("DET_CON"), QStringLiteral("DET_CON"))
        .Expresion(QStringLiteral("DET_VAL"), QStringLiteral("DET_VAL"));
    Cursor().Ejecutar(m_sql.ArmarInsertSelect(
        QStringLiteral("DETLIQUIDA"), columnas, QStringLiteral("DETLIQUIDA"),
        QStringLiteral("DET_CDT=") + Texto(conductor) + QStringLiteral(" AND DET_MES=") +
            FormatoSql(periodo.mes, kI) + QStringLiteral(" AND DET_ANO=") + FormatoSql(periodo.ano, kI)));
}

} // namespace Liquidacion
