// The stored settlement: "&Guardar" writes the prepared one (LIQUIDA, VIAJES and DETLIQUIDA rows
// of the month) in one transaction, "&Ver" brings a stored one back into the working rows with
// its trips completed from the host, "&Eliminar" deletes one.
#include "settlement/ForLiq.h"

#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"

#include <QStringList>

using namespace liq_internos;

namespace {

// Manifests named one by one in the double-payment question; the rest are counted.
constexpr int MaxViajesNombrados = 10;

// Line separator used in the message texts.
const QString CrLf = QStringLiteral("\r\n");

// Confirmations: Yes, No and Cancel with the second button as default.
constexpr int EstiloPregunta = Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2;
// Used for the double-payment question and the delete confirmation.
constexpr int EstiloAdvertencia = Msg::SiNoCancelar + Msg::Exclamacion + Msg::Boton2;

} // namespace

void ForLiq::ConectarGuardar() {
    CmdGua.Click = [this] {
        if (!Ocupada()) Guardar();
    };
    CmdVer.Click = [this] {
        if (!Ocupada()) Ver();
    };
    CmdDel.Click = [this] {
        if (!Ocupada()) Eliminar();
    };
}

// Returns true when a stored settlement exists for the driver and period. With cargar it also
// fills the figures and boxes from it; with avisar a missing one is announced. Guardar checks
// quietly, Eliminar checks with the notice, and Ver loads with the notice.
bool ForLiq::ConsultarLiquidacion(const Liquidacion::Periodo& periodo, const QString& conductor, bool cargar,
                                  bool avisar) {
    bool existe = false;
    Pasos pasos = Manejador();
    pasos.Ejecutar([&](Pasos::Paso paso) {
        // The totals are cleared before the lookup, so this happens even when nothing is found.
        if (cargar) paso([this] { LimpiarTotales(); });
        std::optional<Liquidacion::DatosLiquidacion> guardada;
        bool consultada = false;
        paso([&] {
            guardada = Servicio().Consultar(conductor, periodo);
            consultada = true;
        });
        if (!consultada) return;
        paso([&] {
            if (guardada || !avisar) return;
            App().Mensajes().Mostrar(QStringLiteral("No existe la liquidación del conductor: ") + conductor +
                                         QStringLiteral(" en el mes:") + m_con.Sql().NombreMes(periodo.mes) +
                                         QLatin1Char('/') + QString::number(periodo.ano),
                                     Msg::Exclamacion, QStringLiteral("No hay Liquidaciones"));
        });
        if (!guardada) return;
        // Set before the loading step, so the result says the settlement exists even if loading it
        // then fails.
        existe = true;
        if (!cargar) return;
        // The stored amounts and the balance carried in, read as "&Relación" reads it, so that
        // saving the viewed settlement again stores the same figures; the allowance and
        // balances are computed again from them.
        paso([&] {
            const Liquidacion::DatosLiquidacion& g = *guardada;
            mCifras.saldoAnterior = Servicio().SaldoAnterior(conductor, periodo);
            TxtVeh.SetText(g.vehiculo);
            mCifras.salario = g.salario;
            mCifras.totViajes = g.totViajes;
            mCifras.seguridad = g.seguridad;
            mCifras.totAnticipos = g.totAnticipos;
            mCifras.telefono = g.telefono;
            mCifras.otrosDeducidos = g.otrosDeducidos;
            mCifras.otrosDevengados = g.otrosDevengados;
            TxtObs.SetText(g.observaciones);
            MostrarImporte(MeBas, mCifras.salario);
            MostrarImporte(MeSeg, mCifras.seguridad);
            MostrarImporte(MeTel, mCifras.telefono);
            LabAux.SetCaption(Figura(g.auxilio));
            LabOde.SetCaption(Figura(mCifras.otrosDeducidos));
            LabTot.SetCaption(Figura(mCifras.totViajes));
            LabAnt.SetCaption(Figura(mCifras.totAnticipos));
            LabOdv.SetCaption(Figura(mCifras.otrosDevengados));
            LabNet.SetCaption(Figura(mCifras.totViajes - mCifras.totAnticipos));
            // This recomputes from the loaded amounts and replaces the allowance caption set just
            // above with the computed one.
            CalcularLiquidacion();
        });
    });
    return existe;
}

// Returns true without asking when no trip of the month is in another settlement. Otherwise it
// names up to ten: for 13 trips, ten lines and "... y 3 más". Only Yes returns true; No and Cancel
// return false.
bool ForLiq::ConfirmarViajesLiquidados(const QString& conductor) {
    const std::vector<Liquidacion::ViajeLiquidado> viajes =
        Servicio().ViajesYaLiquidados(conductor, mPeriodo);
    if (viajes.empty()) return true;
    QStringList lineas;
    for (std::size_t i = 0; i < viajes.size() && i < MaxViajesNombrados; ++i) {
        const Liquidacion::ViajeLiquidado& v = viajes[i];
        lineas << QStringLiteral("Manifiesto ") + v.cia + QLatin1Char('-') + QString::number(v.numero) +
                      QStringLiteral(": conductor ") + v.conductor + QStringLiteral(", ") +
                      m_con.Sql().NombreMes(v.mes) + QLatin1Char('/') + QString::number(v.ano);
    }
    if (viajes.size() > MaxViajesNombrados)
        lineas << QStringLiteral("... y %1 más").arg(viajes.size() - MaxViajesNombrados);
    const QString texto = QStringLiteral("Los siguientes manifiestos ya están en otra liquidación:") + CrLf +
                          lineas.join(CrLf) + CrLf + QStringLiteral("¿ Desea guardar de todas formas ?");
    return App().Mensajes().Mostrar(texto, EstiloAdvertencia, QStringLiteral("Viajes ya liquidados")) ==
           Msg::RespSi;
}

// The allowance and the cash balance come from the last computation, so CalcularLiquidacion must
// have run on the current figures; Guardar recomputes just before it writes.
Liquidacion::DatosLiquidacion ForLiq::DatosActuales(const QString& conductor) const {
    Liquidacion::DatosLiquidacion d;
    d.conductor = conductor;
    d.periodo = mPeriodo;
    d.fecha = m_con.Ini().IniFecha();
    d.vehiculo = TxtVeh.Text();
    d.observaciones = TxtObs.Text();
    d.usuario = m_con.UsuarioActual;
    d.salario = mCifras.salario;
    d.otrosDevengados = mCifras.otrosDevengados;
    d.totViajes = mCifras.totViajes;
    d.auxilio = mFiguras.auxilio;
    d.seguridad = mCifras.seguridad;
    d.totAnticipos = mCifras.totAnticipos;
    d.telefono = mCifras.telefono;
    d.otrosDeducidos = mCifras.otrosDeducidos;
    d.saldoCaja = mFiguras.saldoCaja;
    return d;
}

void ForLiq::VolverAlConductor() {
    // A failure to move the focus here is swallowed, so it cannot end the caller.
    Intentar([this] { Enfocar(TxtCdt); });
}

void ForLiq::Guardar() {
    // Once the writing has begun, leaving through the error dialog ends as a failed statement
    // does: the transaction is rolled back and the focus goes to the driver.
    bool escribiendo = false;
    Pasos pasos = Manejador();
    // The exit handler sends the focus back to the driver only if the command is left while the
    // write step is running.
    pasos.AlSalir([&] {
        if (escribiendo) VolverAlConductor();
    });
    pasos.Ejecutar([&](Pasos::Paso paso) {
        const SqlBuilder& sql = m_con.Sql();
        ServicioMensajes& mensajes = App().Mensajes();
        bool seguir = false;

        // The checks.
        paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
        if (!seguir) return;
        paso([&] {
            // The vehicle is not loaded here, so the plate in the box is the one that gets
            // checked.
            seguir = BuscarConductor(TxtCdt.Text(), false);
            if (!seguir) Enfocar(TxtCdt);
        });
        if (!seguir) return;
        paso([&] { seguir = m_con.ValidarCampo(TxtVeh.Text(), QString(), TxtVeh.ToolTip(), &TxtVeh); });
        if (!seguir) return;
        paso([&] {
            // The driver box is not filled from the vehicle during the save.
            seguir = BuscarVehiculo(TxtVeh.Text(), false);
            if (!seguir) Enfocar(TxtVeh);
        });
        if (!seguir) return;
        paso([&] {
            // The month and year are checked only when one of them is still 0.
            if (mPeriodo.mes != 0 && mPeriodo.ano != 0) return;
            seguir = ValidarMesAno(true);
            if (!seguir) Enfocar(CboMes);
        });
        if (!seguir) return;
        paso([&] {
            // The trip list must have been loaded with "&Relación" before anything is stored.
            seguir = RelacionCargada();
            if (seguir) return;
            mensajes.Mostrar(
                QStringLiteral("primero Haga clic en Relación para cargar los viajes del conductor ") +
                    TxtCdt.Text(),
                Msg::Exclamacion, QStringLiteral("Relación de Viajes incorrecta"));
            if (CmdRel.Enabled()) Enfocar(CmdRel);
        });
        if (!seguir) return;

        const QString c = TxtCdt.Text();
        const Liquidacion::Periodo periodo = mPeriodo;
        // The figures stored are those of the working rows and boxes as they are now.
        paso([this] { Reloj(true); });
        // Trip sums first, then concept sums; each call recomputes the settlement, so the figures
        // saved match the boxes.
        paso([&] { CalcularTotales(c, false); });
        paso([&] { CalcularTotales(c, true); });
        paso([&] {
            // Salary plus allowance must be above zero: with a salary of 0 and an allowance of 0
            // the save stops at the salary box.
            seguir = mCifras.salario + mFiguras.auxilio > Moneda();
            if (seguir) return;
            mensajes.Mostrar(QStringLiteral("El Sub-total Devengado debe ser mayor que cero"),
                             Msg::Exclamacion, QStringLiteral("Valor Incorrecto"));
            Reloj(false);
            Enfocar(MeBas);
        });
        if (!seguir) return;
        paso([&] {
            seguir = m_con.VerificaPeriodo(periodo.mes, periodo.ano, 0, true);
            if (!seguir) Reloj(false);
        });
        if (!seguir) return;
        // A manifest is paid once: one stored in another settlement is named first.
        paso([&] {
            seguir = ConfirmarViajesLiquidados(c);
            if (seguir) return;
            Reloj(false);
            Enfocar(TxtCdt);
        });
        if (!seguir) return;

        bool modificar = false;
        QString titulo;
        QString pregunta;
        paso([&] {
            // A quiet lookup chooses between modifying and creating, and that choice is passed to
            // the write.
            modificar = ConsultarLiquidacion(periodo, c, false, false);
            if (modificar) {
                pregunta = QStringLiteral("La liquidación del conductor para el período: ") +
                           sql.NombreMes(periodo.mes) + QLatin1Char('/') + QString::number(periodo.ano) +
                           QStringLiteral(" ya existe!") + CrLf + QStringLiteral(" ¿ Desea modificarla ?");
                titulo = QStringLiteral("Modifica Liquidación");
            } else {
                pregunta = QStringLiteral(" Confirma:  ¿ Crear la liquidación del conductor ") + c +
                           QLatin1Char('-') + LabCon.Caption() + QStringLiteral(" ?");
                titulo = QStringLiteral("Crea Liquidación");
            }
        });
        paso([&] {
            // Only Yes goes on; No or Cancel turns the clock off and goes back to the driver.
            seguir = mensajes.Mostrar(pregunta, EstiloPregunta, titulo) == Msg::RespSi;
            if (seguir) return;
            Reloj(false);
            Enfocar(TxtCdt);
        });
        if (!seguir) return;

        // The working rows, read before the transaction begins.
        std::optional<Liquidacion::TrabajoLiquidacion> trabajo;
        paso([&] { trabajo = Servicio().LeerTrabajo(c); });
        // If reading the working rows did not finish, nothing is written.
        if (!trabajo) return;

        // The writing, in one transaction. It is one step: a statement cannot be tried again
        // alone once the server has aborted its transaction, so "Retry" writes it all again
        // from the start. Whatever ends the step before the commit rolls back before anything
        // is asked.
        bool guardada = false;
        // The flag covers only the write step, so the exit handler acts only there.
        escribiendo = true;
        paso([&] {
            // Cleared at the start of each attempt, so a retry that fails again still counts as
            // not saved.
            guardada = false;
            Servicio().Guardar(DatosActuales(c), *trabajo, modificar);
            guardada = true;
        });
        escribiendo = false;
        if (!guardada) {
            // Rolled back already; the working rows and figures stay for another try.
            VolverAlConductor();
            Reloj(false);
            return;
        }

        // Done: logged, the window back to "no trip list" with the same driver, the print offered.
        paso([&] {
            m_con.CrearRegistroLog(titulo + QStringLiteral(" Período:") + sql.NombreMes(periodo.mes) +
                                   QLatin1Char('/') + QString::number(periodo.ano));
        });
        // After the save the window is cleared while keeping the driver. The working rows are then
        // deleted, and the trip list and concepts are shown again.
        paso([this] { LimpiarPantalla(false); });
        paso([&] { BorrarTemporales(c); });
        paso([&] { MostrarViajes(c); });
        paso([this] { CargarConceptos(); });
        paso([this] { Enfocar(TxtCdt); });
        paso([&] {
            // Printing runs only on Yes and only when the print button is enabled.
            if (mensajes.Mostrar(QStringLiteral("¿Imprimir Liquidación ?"), EstiloPregunta,
                                 QStringLiteral("Imprimir")) == Msg::RespSi &&
                CmdImp.Enabled())
                Imprimir(); // the button's work; the focus stays on the driver
        });
        paso([this] { Reloj(false); });
    });
}

// Loads a stored settlement into the working rows: the driver and period are checked, the stored
// figures are loaded, the working rows are deleted, and the stored trips and concepts are copied
// in.
void ForLiq::Ver() {
    Pasos pasos = Manejador();
    pasos.Ejecutar([&](Pasos::Paso paso) {
        bool seguir = false;
        paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
        if (!seguir) return;
        paso([&] {
            seguir = ValidarMesAno(false);
            if (!seguir) Enfocar(CboMes);
        });
        if (!seguir) return;
        paso([this] { Reloj(true); });
        const QString c = TxtCdt.Text();
        paso([&] {
            seguir = ConsultarLiquidacion(mPeriodo, c, true, true);
            if (seguir) return;
            Enfocar(TxtCdt);
            Reloj(false);
        });
        if (!seguir) return;
        // The working rows are replaced without asking.
        paso([&] { BorrarTemporales(c); });
        // The copy asks on its own: giving up on it leaves the rest of the command to run.
        bool copiada = false;
        // The copy has its own handler, so giving up on it ends only this step. The steps that
        // depend on the copy are skipped, but the final focus and clock step still runs.
        paso([&] {
            Pasos copia = Manejador();
            copia.Ejecutar([&](Pasos::Paso pasoCopia) {
                pasoCopia([&] {
                    Servicio().CopiarViajesGuardados(c, mPeriodo);
                    copiada = true;
                });
            });
        });
        // Only after the copy are the driver and period locked and the list marked as loaded; that
        // state lets a later save pass the "&Relación" check.
        if (copiada) {
            paso([this] {
                TxtCdt.SetLocked(true);
                MarcarRelacion(true);
                BloquearPeriodo(true);
            });
            paso([&] { MostrarViajes(c); });
            // The sums are read again from the copied rows, trips first and then the concepts
            // copied just after.
            paso([&] { CalcularTotales(c, false); });
            paso([&] {
                Servicio().CopiarConceptosGuardados(c, mPeriodo);
                CargarConceptos();
            });
            paso([&] { CalcularTotales(c, true); });
            paso([this] { SSTab1.SetTab(1); });
        }
        paso([this] {
            Enfocar(MeBas);
            Reloj(false);
        });
    });
}

// Deletes a stored settlement after a period check, an existence check with a notice, and a
// confirmation. The delete runs as one step inside one transaction.
void ForLiq::Eliminar() {
    bool borrando = false;
    Pasos pasos = Manejador();
    pasos.AlSalir([&] {
        if (borrando) VolverAlConductor();
    });
    pasos.Ejecutar([&](Pasos::Paso paso) {
        const SqlBuilder& sql = m_con.Sql();
        bool seguir = false;
        paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
        if (!seguir) return;
        paso([&] {
            seguir = ValidarMesAno(false);
            if (!seguir) Enfocar(CboMes);
        });
        if (!seguir) return;
        paso([this] { Reloj(true); });
        const QString c = TxtCdt.Text();
        const Liquidacion::Periodo periodo = mPeriodo;
        const int m = periodo.mes;
        const int y = periodo.ano;
        paso([&] {
            // The period is checked before the stored settlement is looked up.
            seguir = m_con.VerificaPeriodo(m, y, 0, true);
            if (!seguir) Reloj(false);
        });
        if (!seguir) return;
        paso([&] {
            // The lookup announces a missing settlement and loads nothing.
            seguir = ConsultarLiquidacion(periodo, c, false, true);
            if (seguir) return;
            Reloj(false);
            Enfocar(TxtCdt);
        });
        if (!seguir) return;
        paso([&] {
            seguir = App().Mensajes().Mostrar(QStringLiteral("Se borrará la liquidación del conductor: ") +
                                                  c + QLatin1Char('-') + LabCon.Caption() + CrLf +
                                                  QStringLiteral(" Mes: ") + sql.NombreMes(m) +
                                                  QLatin1Char('/') + QString::number(y) +
                                                  QStringLiteral(" ¿ Está completamente seguro ?"),
                                              EstiloAdvertencia, QStringLiteral("Eliminar")) == Msg::RespSi;
            if (seguir) return;
            Enfocar(TxtCdt);
            Reloj(false);
        });
        if (!seguir) return;

        // One transaction; as in the save, whatever ends it before the commit rolls it back.
        bool borrada = false;
        // As in the save, the flag covers only the delete step, so the exit handler acts only
        // there.
        borrando = true;
        paso([&] {
            // Cleared at the start of each attempt, so a failed retry leaves it false.
            borrada = false;
            Servicio().Eliminar(c, periodo);
            borrada = true;
        });
        borrando = false;
        if (!borrada) {
            Reloj(false);
            VolverAlConductor();
            return;
        }
        paso([&] {
            m_con.CrearRegistroLog(QStringLiteral("Elimina liquidación ") + sql.NombreMes(m) +
                                   QLatin1Char('/') + QString::number(y) + QStringLiteral(" conductor ") + c);
        });
        // After the delete the window is cleared while keeping the driver, the working rows are
        // removed, and the lists are shown again.
        paso([this] { LimpiarPantalla(false); });
        paso([&] { BorrarTemporales(c); });
        paso([&] { MostrarViajes(c); });
        paso([this] { CargarConceptos(); });
        paso([this] {
            Enfocar(TxtCdt);
            Reloj(false);
        });
    });
}
