#include "app/ForIni.h"

#include "app/ModCon.h"
#include "common/Manejadores.h"
#include "ui/Aplicacion.h"

namespace {
constexpr int Ancho = 480;
constexpr int Alto = 300;
constexpr int Margen = 8;
constexpr int AnchoMarco = Ancho - 2 * Margen;
constexpr int Interior = AnchoMarco - 2 * Margen;

void Texto(Etiqueta& etiqueta, Marco& marco, int left, int top, int ancho, int alto, Alineacion alineacion) {
    etiqueta.SetContenedor(&marco);
    etiqueta.SetFondoTransparente(true);
    etiqueta.SetAlignment(alineacion);
    etiqueta.Mover(left, top, ancho, alto);
}
} // namespace

ForIni::ForIni(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForIni")), Frame1(Agregar<Marco>(QStringLiteral("Frame1"))),
      Shape1(Agregar<Forma>(QStringLiteral("Shape1"))), ImgSys(Agregar<Imagen>(QStringLiteral("ImgSys"))),
      lblProductName(Agregar<Etiqueta>(QStringLiteral("lblProductName"))),
      lblVersion(Agregar<Etiqueta>(QStringLiteral("lblVersion"))),
      lbldes(Agregar<Etiqueta>(QStringLiteral("lbldes"))),
      labCia(Agregar<Etiqueta>(QStringLiteral("labCia"))),
      imgLogo(Agregar<Imagen>(QStringLiteral("imgLogo"))),
      lblCopyright(Agregar<Etiqueta>(QStringLiteral("lblCopyright"))),
      lblCompany(Agregar<Etiqueta>(QStringLiteral("lblCompany"))),
      lblPlatform(Agregar<Etiqueta>(QStringLiteral("lblPlatform"))), m_con(con) {
    SetBorderStyle(Borde::FijoDialogo);
    SetControlBox(false);
    // A panel without a caption bar: no caption, no control box.
    SetCaption(QString());
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(PosicionInicial::CentroPantalla);
    SetKeyPreview(true);
    SetTamano(Ancho, Alto);

    Frame1.Mover(Margen, Margen - 2, AnchoMarco, Alto - 2 * Margen + 2);

    Shape1.SetContenedor(&Frame1);
    Shape1.SetColorFondo(Rgb(0, 0, 0));
    Shape1.Mover(Margen, 16, Interior, 72);
    ImgSys.SetContenedor(&Frame1);
    ImgSys.SetPicture(Imagenes::Banner);
    ImgSys.SetStretch(true);
    ImgSys.Mover(Margen, 20, Interior, 64);

    Texto(lblProductName, Frame1, Margen, 98, Interior, 32, Alineacion::Centro);
    lblProductName.SetLetra(Fuente{QStringLiteral("Arial"), 18, true});
    lblProductName.SetColorTexto(Rgb(128, 0, 0));
    Texto(lblVersion, Frame1, Interior - 200, 134, 208, 16, Alineacion::Derecha);
    Texto(lbldes, Frame1, Margen, 156, Interior, 30, Alineacion::Centro);
    Texto(labCia, Frame1, Margen, 190, Interior, 16, Alineacion::Centro);
    labCia.SetLetra(Fuente{QStringLiteral("Tahoma"), 8.25, true});

    imgLogo.SetContenedor(&Frame1);
    imgLogo.SetPicture(Imagenes::Logo);
    imgLogo.Mover(Margen + 4, 216, 48, 48);
    Texto(lblCopyright, Frame1, 68, 222, 240, 16, Alineacion::Izquierda);
    Texto(lblCompany, Frame1, 68, 242, 240, 16, Alineacion::Izquierda);
    Texto(lblPlatform, Frame1, Interior - 128, 242, 136, 16, Alineacion::Derecha);
    lblPlatform.SetCaption(QStringLiteral("Windows 9x"));

    Load = [this] {
        lblVersion.SetCaption(Version::Texto());
        lblProductName.SetCaption(Version::Titulo);
        lblCompany.SetCaption(Version::Compania);
        lbldes.SetCaption(Version::Comentarios);
        labCia.SetCaption(m_con.ObjetosCreados() ? m_con.Ini().ParEmpresa().trimmed() : QString());
        lblCopyright.SetCaption(Version::Copyright);
    };
    Activate = [this] { SetMousePointer(Puntero::Reloj); };
    Deactivate = [this] { SetMousePointer(Puntero::Normal); };
    Unload = [this](bool&) { SetMousePointer(Puntero::Normal); };
    Frame1.Click = [this] { Cerrar(); };
    KeyDown = [this](int& codigo, int) {
        codigo = 0;
        Cerrar();
    };
}

void ForIni::Cerrar() {
    if (m_con.ObjetosCreados())
        SoloReportar(m_con.Err(), [this] { Descargar(); });
    else
        Descargar();
}
