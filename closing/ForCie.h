#pragma once

#include "ui/Ventana.h"

#include <array>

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

private:
    void Activar();
    void Aceptar();
    void Salir();
    // Shows the new working date in the main window's date label, centred as the main window
    // keeps it.
    void MostrarFechaPrincipal();

    ModCon& m_con;
};
