#pragma once

#include "ui/Ventana.h"

class ModCon;

// The splash panel: product banner, title, version and company. The hourglass shows while it
// is active; a click on the panel or any key closes it, and the main window closes it when it
// loads.
class ForIni : public Ventana {
public:
    explicit ForIni(ModCon& con);

    Marco& Frame1;
    Forma& Shape1;
    Imagen& ImgSys;
    Etiqueta& lblProductName;
    Etiqueta& lblVersion;
    Etiqueta& lbldes;
    Etiqueta& labCia;
    Imagen& imgLogo;
    Etiqueta& lblCopyright;
    Etiqueta& lblCompany;
    Etiqueta& lblPlatform;

private:
    void Cerrar();

    ModCon& m_con;
};

// The pictures of the splash and about windows, found in the program's folder.
namespace Imagenes {
inline const QString Banner = QStringLiteral("banner.png");
inline const QString Logo = QStringLiteral("logo.png");
} // namespace Imagenes
