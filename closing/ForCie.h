#pragma once

#include "ui/Ventana.h"

#include <QDate>
#include <array>

class ModCon;

// The period closing window: closes a month of settlements (CIERRES row with CIE_ACT -1) or
// reopens it (CIE_ACT 0), and moves the working date (PAR_FEC, IniFecha and the main window's
// date label) to the date that follows from the operation. A reopening leaves an audit line.
// Once an operation is done, Aceptar stays disabled until the window is opened again.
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

    // The working date that closing (cerrar) or reopening the month mes (1..12) of the year
    // ano moves to: closing December, 30 January of the next year; closing January, 28
    // February; closing another month, day 30 of the next one; reopening February, 28
    // February; reopening another month, its day 30. Raises ErrorEjecucion (13, type
    // mismatch) when the date falls outside the years 1 to 9999.
    static QDate FechaTrabajo(bool cerrar, int mes, int ano);

private:
    void Activar();
    void Aceptar();
    void Salir();
    // Shows the new working date in the main window's date label, centred as the main window
    // keeps it.
    void MostrarFechaPrincipal();

    ModCon& m_con;
};
