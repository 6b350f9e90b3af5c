#pragma once

#include "ui/Ventana.h"

class ModCon;

// The about window: title, version, company and legal notice; Aceptar (Enter or Esc) closes
// it, "&Información..." starts the system-information tool when the registry names one.
class ForAce : public Ventana {
public:
    explicit ForAce(ModCon& con);

    Forma& Shape3;
    Imagen& imgLogo;
    Etiqueta& lblTitle;
    Etiqueta& lblVersion;
    Marco& Picture1;
    Etiqueta& LabCia;
    Etiqueta& LabComp;
    Forma& Line1;
    Forma& Line2;
    Boton& cmdOK;
    Boton& cmdSysInfo;

private:
    void Cerrar();
    void InformacionSistema();

    ModCon& m_con;
};
