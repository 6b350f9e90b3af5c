#pragma once

#include "ui/Ventana.h"

class ModCon;

// The parameters window: edits the one PARAMETROS row (host version and directory, minimum
// wage, insurance and allowance percentages, working date). Start-up mode (the Tag of LbDir
// greater than 0, set by Main): Aceptar stores the row, sets Continuar and closes; Cancelar
// ends the program. Menu mode (Tag "0"): Aceptar stores and stays open; Cancelar closes.
class ForPmt : public Ventana {
public:
    explicit ForPmt(ModCon& con);

    Etiqueta& Label1;
    Lista& Combo1;
    Etiqueta& LbDir;
    CajaTexto& TxtDir;
    Etiqueta& Label2;
    CajaMascara& MeSml;
    Etiqueta& Label3;
    CajaMascara& MeSeg;
    Etiqueta& Label4;
    CajaMascara& MeFec;
    Etiqueta& Label5;
    CajaMascara& MePor;
    Boton& Command1;
    Boton& Command2;

    // The start-up mode, in which Aceptar hands over to the start-up and Cancelar ends the
    // program; kept in LbDir's tag ("1"; "0" when opened from the menu), where the mode has
    // always been handed to the window.
    bool ModoInicio() const;
    void SetModoInicio(bool inicio);

private:
    void Activar();
    void Aceptar();
    void Cancelar();

    ModCon& m_con;
};
