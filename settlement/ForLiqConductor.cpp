// The driver and the vehicle of the settlement, taken from the host system's parties and
// vehicles; the driver search list (F2).
#include "settlement/ForLiq.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/Valores.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

using namespace liq_internos;

// Each piece runs as a step of the handler; a flag set at the end of a step shows that it
// finished, and the later steps are skipped when it did not. The result is true only when every
// step completed and the driver exists.
bool ForLiq::BuscarConductor(const QString& identificacion, bool cargarVehiculo) {
    bool encontrado = false;
    Pasos pasos = Manejador();
    const bool completo = pasos.Ejecutar([&](Pasos::Paso paso) {
        std::optional<Liquidacion::Conductor> conductor;
        bool buscado = false;
        paso([&] {
            conductor = Servicio().BuscarConductor(identificacion);
            buscado = true;
        });
        if (!buscado) return;
        paso([&] {
            if (conductor) return;
            App().Mensajes().Mostrar(QStringLiteral("Cédula del conductor No existe!"), Msg::Exclamacion,
                                     QStringLiteral("Identificación Desconocida"));
        });
        if (!conductor) return;
        paso([&] {
            encontrado = true;
            // A code typed by the user gives way to the identification.
            TxtCdt.SetText(conductor->identificacion);
            // The box is locked, so a vehicle lookup can no longer replace the driver.
            TxtCdt.SetLocked(true);
            LabCon.SetCaption(conductor->nombre);
        });
        // A driver without a vehicle keeps the plate that was there.
        if (cargarVehiculo)
            paso([&] {
                // The plate is looked up with the identification just written, not with the text
                // that was typed.
                if (const auto placa = Servicio().PrimerVehiculo(TxtCdt.Text())) TxtVeh.SetText(*placa);
            });
    });
    return completo && encontrado;
}

// Same step pattern as the driver lookup; the result is true only when all steps completed and the
// plate exists.
bool ForLiq::BuscarVehiculo(const QString& placa, bool llenarConductor) {
    bool encontrado = false;
    Pasos pasos = Manejador();
    const bool completo = pasos.Ejecutar([&](Pasos::Paso paso) {
        std::optional<Liquidacion::Vehiculo> vehiculo;
        bool buscado = false;
        paso([&] {
            vehiculo = Servicio().BuscarVehiculo(placa);
            buscado = true;
        });
        if (!buscado) return;
        paso([&] {
            if (vehiculo) return;
            App().Mensajes().Mostrar(QStringLiteral("La placa del vehículo no existe !"), Msg::Exclamacion,
                                     QStringLiteral("Vehículos"));
        });
        if (!vehiculo) return;
        paso([&] {
            TxtVeh.SetText(vehiculo->placa);
            encontrado = true;
            // Only an empty, free driver box takes the vehicle's driver; his name is not looked up.
            if (llenarConductor && !TxtCdt.Locked() && TxtCdt.Text().isEmpty())
                TxtCdt.SetText(vehiculo->conductor);
        });
    });
    return completo && encontrado;
}

// Toggles the search panel. Closing it clears the choice; opening it reloads the driver list each
// time.
void ForLiq::MostrarBusqueda() {
    SoloReportar(m_con.Err(), [this] {
        if (FmeBus.Visible()) {
            DcBus.SetBoundText(QString());
            FmeBus.SetVisible(false);
            return;
        }
        DcBus.SetRowSource(Servicio().ListaConductores());
        FmeBus.SetVisible(true);
        DcBus.SetFocus();
    });
}

void ForLiq::ConectarConductor() {
    TxtCdt.KeyDown = [this](int& codigo, int) {
        if (codigo == Tecla::F(2) && !Ocupada()) MostrarBusqueda();
    };
    TxtCdt.KeyPress = [this](int& tecla) {
        // The filter uses the "$#" mask and also lets "-" through.
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("$#"), QStringLiteral("-"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        // Enter with text goes through the search button, so it runs the same checks and focus
        // handling.
        if (!TxtCdt.Text().isEmpty()) CmdExp.DispararClick();
    };
    CmdExp.Click = [this] {
        if (Ocupada()) return;
        Pasos pasos = Manejador();
        pasos.Ejecutar([this](Pasos::Paso paso) {
            bool seguir = false;
            paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
            if (!seguir) return;
            paso([&] { seguir = BuscarConductor(TxtCdt.Text(), true); });
            // This step runs even when the lookup failed; then seguir is false and the focus goes
            // back to the driver.
            paso([&] { Enfocar(seguir ? static_cast<Control&>(CboMes) : static_cast<Control&>(TxtCdt)); });
        });
    };
    TxtVeh.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("$#"), QStringLiteral("-"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (TxtVeh.Text().isEmpty() || Ocupada()) return;
        // The vehicle lookup may fill an empty, unlocked driver box; the focus moves to the month
        // only on success.
        if (BuscarVehiculo(TxtVeh.Text(), true))
            Reportando(m_con.Err(), CajaError::Reintentar, [this] { Enfocar(CboMes); });
    };

    // The search list only copies the identification; the lookup waits for Enter or the button.
    const auto copiar = [this] {
        SoloReportar(m_con.Err(), [this] {
            if (!DcBus.BoundText().isEmpty()) TxtCdt.SetText(DcBus.BoundText());
        });
    };
    // Closes the panel if it is open, then sends the focus back to the driver box.
    const auto cerrar = [this] {
        if (FmeBus.Visible()) MostrarBusqueda();
        Reportando(m_con.Err(), CajaError::Reintentar, [this] { Enfocar(TxtCdt); });
    };
    DcBus.Click = copiar;
    DcBus.DblClick = cerrar;
    // Enter copies the choice and closes the panel; Esc closes it without copying.
    DcBus.KeyDown = [copiar, cerrar](int& codigo, int) {
        if (codigo == Tecla::Enter) {
            copiar();
            cerrar();
        } else if (codigo == Tecla::Esc) {
            cerrar();
        }
    };
    FmeBus.DblClick = cerrar;
}
