#pragma once

#include "common/Moneda.h"
#include "common/TablaDatos.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClsIni;
class RecordCursor;
class SqlBuilder;

// The settlement's work below its window: the driver's trip list (TMPVIA) and concept lines
// (DETLIQUIDA rows of month and year -1) while a settlement is prepared, and the stored
// settlements (LIQUIDA, VIAJES, DETLIQUIDA rows of the month). Every operation takes typed
// inputs, shows nothing and raises ErrorEjecucion when a statement fails, with the same
// captions in the error's source as the window always showed; what it writes together it
// writes in one transaction, so a failure leaves the stored rows as they were. The host is
// read through the configuration's connections; the own database is IniCnnLiquida.
namespace Liquidacion {

struct Periodo {
    int mes = 0; // 1..12
    int ano = 0;
};

// A row of the driver's trip list. Host values are kept as the host gives them (a date may be
// a date or an ISO text); cumplido is null when the manifest has no fulfilment date.
struct ViajeTrabajo {
    QVariant conductor;
    QVariant manifiesto;
    QVariant cia;
    QVariant vehiculo;
    QVariant fecha;
    QVariant cumplido;
    QVariant origen;
    QVariant destino;
    QString nombreOrigen;
    QString nombreDestino;
    Moneda pago;
    Moneda anticipo;
};

// A manifest added by hand to the trip list.
struct ViajeManual {
    QString conductor;
    QString manifiesto; // digits, as typed
    QString cia;
    QString vehiculo;
    Moneda pago;
    Moneda anticipo;
};

// A concept line of the settlement in preparation.
struct LineaConcepto {
    QVariant concepto;
    Moneda valor;
};

// What is stored of a settlement besides its trips and concept lines (a LIQUIDA row).
struct DatosLiquidacion {
    QString conductor;
    Periodo periodo;
    QDate fecha; // the working date
    QString vehiculo;
    QString observaciones;
    QString usuario;
    Moneda salario;
    Moneda otrosDevengados;
    Moneda totViajes;
    Moneda auxilio;
    Moneda seguridad;
    Moneda totAnticipos;
    Moneda telefono;
    Moneda otrosDeducidos;
    Moneda saldoCaja;
};

// The working rows a save stores: the trip list and the concept lines.
struct TrabajoLiquidacion {
    std::vector<ViajeTrabajo> viajes;
    std::vector<LineaConcepto> conceptos;
};

// A manifest of the trip list already stored in another settlement.
struct ViajeLiquidado {
    QString cia;
    long numero = 0;
    QString conductor;
    int mes = 0;
    int ano = 0;
};

struct TotalesViajes {
    Moneda pago;
    Moneda anticipos;
    long cantidad = 0;
};

struct TotalesConceptos {
    Moneda deducidos;
    Moneda devengados;
};

struct Conductor {
    QString identificacion;
    QString nombre;
};

struct Vehiculo {
    QString placa;
    QString conductor;
};

class Servicio {
public:
    // The configuration and the statement builder must outlive the service.
    Servicio(ClsIni& ini, const SqlBuilder& sql);
    ~Servicio();
    Servicio(const Servicio&) = delete;
    Servicio& operator=(const Servicio&) = delete;

    // ---- Driver and vehicle (host) --------------------------------------------------------
    // By identification or code; none when the host has no such party.
    std::optional<Conductor> BuscarConductor(const QString& identificacion);
    // The driver's first vehicle; none when he has none.
    std::optional<QString> PrimerVehiculo(const QString& conductor);
    std::optional<Vehiculo> BuscarVehiculo(const QString& placa);
    // The drivers of the host for the search list: NIT_NIT and DSNIT ("name id").
    OrigenDatos ListaConductores();

    // ---- Trip list ------------------------------------------------------------------------
    // Builds the driver's trip list of the month from the host manifests, each priced with
    // TARIFAS and named with the host localities. The driver's earlier rows are deleted first;
    // the new ones are written in one transaction, so a failure leaves none of them. alAvanzar,
    // when given, is called now and then while a long month is read and written.
    void CargarViajes(const QString& conductor, const Periodo& periodo,
                      const std::function<void()>& alAvanzar = {});
    // False, writing nothing, when the manifest (number, company as typed) is in the list
    // already. The trip is dated with the working date and has no localities.
    bool AgregarViaje(const ViajeManual& viaje, const QDate& fecha);
    // The company as typed: "1" does not match a stored "01".
    void QuitarViaje(const QString& conductor, const QString& manifiesto, const QString& cia);
    // The trip grid (manifest, company, vehicle, dates, localities, amounts and the net) and
    // the routes summary (localities and the number of trips), in their grids' order.
    OrigenDatos ListaViajes(const QString& conductor);
    OrigenDatos ResumenRutas(const QString& conductor);
    TotalesViajes SumarViajes(const QString& conductor);
    // The driver's trip list and the whole concept working set.
    void BorrarTemporales(const QString& conductor);

    // ---- Concept lines --------------------------------------------------------------------
    // One line per concept: a second amount replaces the first, and the line keeps its driver.
    void FijarConcepto(const QString& conductor, const QString& concepto, const Moneda& valor);
    void QuitarConcepto(const QString& concepto);
    OrigenDatos ListaConceptos();
    TotalesConceptos SumarConceptos();
    // The concepts catalog for the concept list: CON_COD and DSCON ("description code").
    OrigenDatos CatalogoConceptos();

    // ---- Stored settlements ---------------------------------------------------------------
    // LIQ_SAN of the driver's settlement of the month before; 0 when there is none.
    Moneda SaldoAnterior(const QString& conductor, const Periodo& periodo, int subperiodo = 0);
    // The stored settlement of the month (of the subperiod too, when not 0): its amounts,
    // plate and remarks; none when there is none.
    std::optional<DatosLiquidacion> Consultar(const QString& conductor, const Periodo& periodo,
                                              int subperiodo = 0);
    // Manifests of the driver's trip list stored in another settlement (another driver's, or
    // his own of another month), by company, number, year, month and driver.
    std::vector<ViajeLiquidado> ViajesYaLiquidados(const QString& conductor, const Periodo& periodo);
    // The working rows as a save stores them.
    TrabajoLiquidacion LeerTrabajo(const QString& conductor);
    // Writes the settlement of datos.periodo with the trips and lines given, in one
    // transaction; with reemplazar, the stored one of that month is deleted first. Nothing
    // stays of a save that fails.
    void Guardar(const DatosLiquidacion& datos, const TrabajoLiquidacion& trabajo, bool reemplazar);
    // Deletes the stored settlement of the month (its three kinds of rows) in one transaction.
    void Eliminar(const QString& conductor, const Periodo& periodo);
    // Rebuilds the driver's trip list from his stored trips of the month, with vehicle,
    // fulfilment and localities read again from the host (a manifest the host no longer has
    // keeps "0" codes and empty names). All the trips or none.
    void CopiarViajesGuardados(const QString& conductor, const Periodo& periodo);
    // The stored concept lines of the month become the concept working set.
    void CopiarConceptosGuardados(const QString& conductor, const Periodo& periodo);

private:
    RecordCursor& Cursor();
    // The host's first vehicle whose column (columna4 on host version 4, columna3 on version 3)
    // equals valor; none when there is none.
    std::optional<Vehiculo> LeerVehiculo(const QString& columna4, const QString& columna3,
                                         const QString& valor, const QString& titulo);
    // The three kinds of stored rows of the month, inside the caller's transaction.
    void BorrarGuardada(const QString& conductor, const Periodo& periodo);
    // Runs the inserts of trip rows (built by the one routine that pairs a trip's columns and
    // values).
    void InsertarViajes(const std::vector<QString>& sentencias, const std::function<void()>& alAvanzar);
    QString Texto(const QVariant& valor) const;
    OrigenDatos Lista(const QString& sql, const QString& conexion, const QString& titulo);

    ClsIni& m_ini;
    const SqlBuilder& m_sql;
    std::unique_ptr<RecordCursor> m_cursor;
};

} // namespace Liquidacion
