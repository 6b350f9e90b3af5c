/*
 * The splash panel shown at start-up. The constructor styles its controls and lays them out inside
 * Frame1, Load fills the texts from Version and the settings, and the activation handlers switch
 * the mouse pointer. A click on the frame or any key calls Cerrar, which unloads the panel under
 * the error handler only once ModCon has created its objects.
 */
#include "app/ForIni.h"

#include "app/ModCon.h"
#include "common/Manejadores.h"
#include "ui/Aplicacion.h"

namespace {
// Each text label of the panel is made transparent over the banner and aligned as given.
void Texto(Etiqueta& etiqueta, Alineacion alineacion) {
    etiqueta.SetFondoTransparente(true);
    etiqueta.SetAlignment(alineacion);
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
    // With KeyPreview on, the window's KeyDown sees keys first, so a key closes the panel
    // whichever control has the focus.
    SetKeyPreview(true);

    Shape1.SetColorFondo(Rgb(0, 0, 0));
    ImgSys.SetPicture(Imagenes::Banner);
    ImgSys.SetStretch(true);
    Texto(lblProductName, Alineacion::Centro);
    lblProductName.SetLetra(Fuente{QStringLiteral("Arial"), 18, true});
    lblProductName.SetColorTexto(Rgb(128, 0, 0));
    Texto(lblVersion, Alineacion::Derecha);
    Texto(lbldes, Alineacion::Centro);
    Texto(labCia, Alineacion::Centro);
    labCia.SetLetra(Fuente{QStringLiteral("Tahoma"), 8.25, true});
    imgLogo.SetPicture(Imagenes::Logo);
    Texto(lblCopyright, Alineacion::Izquierda);
    Texto(lblCompany, Alineacion::Izquierda);
    Texto(lblPlatform, Alineacion::Derecha);
    // This caption is fixed here; Load does not change it.
    lblPlatform.SetCaption(QStringLiteral("Windows 9x"));

    // One frame: the banner, the product, its version and description, the company, and the
    // logo beside the copyright lines.
    Disponer({{Frame1, En(0, 0)}});
    const Celda banda = En(0, 0).Abarca(1, 3).Alto(4.5);
    Disponer(Frame1,
             {
                 {Shape1, banda},
                 {ImgSys, banda},
                 {lblProductName, En(1, 0).Abarca(1, 3)},
                 {lblVersion, En(2, 0).Abarca(1, 3)},
                 {lbldes, En(3, 0).Abarca(1, 3).Alto(2)},
                 {labCia, En(4, 0).Abarca(1, 3)},
                 {imgLogo, En(5, 0).Abarca(2, 1)},
                 {lblCopyright, En(5, 1)},
                 {lblCompany, En(6, 1)},
                 {lblPlatform, En(6, 2)},
             })
        .EstirarColumna(1);
    SetTamanoLetras(80, 0);

    Load = [this] {
        lblVersion.SetCaption(Version::Texto());
        lblProductName.SetCaption(Version::Titulo);
        lblCompany.SetCaption(Version::Compania);
        lbldes.SetCaption(Version::Comentarios);
        labCia.SetCaption(m_con.ObjetosCreados() ? m_con.Ini().ParEmpresa().trimmed() : QString());
        lblCopyright.SetCaption(Version::Copyright);
    };
    // The hourglass is set on activation and reset on deactivation and unload, so the pointer is
    // not left as a clock after the panel goes away.
    Activate = [this] { SetMousePointer(Puntero::Reloj); };
    Deactivate = [this] { SetMousePointer(Puntero::Normal); };
    Unload = [this](bool&) { SetMousePointer(Puntero::Normal); };
    Frame1.Click = [this] { Cerrar(); };
    KeyDown = [this](int& codigo, int) {
        // The key code is cleared so that nothing else handles the key that closed the panel.
        codigo = 0;
        Cerrar();
    };
}

void ForIni::Cerrar() {
    // The error handler from m_con.Err() is used only once ModCon reports its objects created.
    // Before that, Descargar is called directly, with no reporting wrapper.
    if (m_con.ObjetosCreados())
        SoloReportar(m_con.Err(), [this] { Descargar(); });
    else
        Descargar();
}
