#pragma once

#include "common/Manejadores.h"
#include "ui/Ventana.h"

#include <array>
#include <optional>
#include <utility>

class ModCon;

// The period closing window: asks which month to close or reopen, has Cierre::Servicio do it
// and shows the new working date in the main window's date label. Once an operation is done,
// Aceptar stays disabled until the window is opened again.
class ForCie : public Ventana {
public:
    explicit ForCie(ModCon& con);

    Etiqueta& LbMes;
    Lista& CboMes;
    Etiqueta& LbAno;
    CajaTexto& TxtAno;
    Marco& FmeOpc;
    // The option array OptCie: (0) "Cerrar", (1) "Reabrir".
    std::array<Opcion*, 2> OptCie;
    Boton& CmdAce;
    Boton& CmdSal;

    // True once the window has set itself up (its tag "F"); later activations keep what the
    // user chose.
    bool Preparada() const;

private:
    void Activar();
    void Aceptar();
    // The month (1..12) and year chosen; none, after telling the user and moving the focus to
    // the field to correct, when the month is missing or the year is not of four digits.
    std::optional<std::pair<int, int>> PeriodoElegido(Pasos::Paso paso);
    // Asks whether to close (or reopen) the chosen month; True only for Yes.
    bool Confirmado(Pasos::Paso paso, bool cerrar);
    void Salir();
    // Shows the new working date in the main window's date label, centred as the main window
    // keeps it.
    void MostrarFechaPrincipal();

    ModCon& m_con;
};
