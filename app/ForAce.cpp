/*
 * Builds the about window. The constructor styles each control, lays them out in a grid with the
 * two buttons in a footer, and leaves the texts to Load, which takes them from Version and the
 * settings. Cerrar unloads the window and reports a failure as a closing error. InformacionSistema
 * looks in two registry places for the system-information tool and shows a message when it can
 * start neither.
 */
#include "app/ForAce.h"

#include "app/ForIni.h"
#include "app/ModCon.h"
#include "app/Registro.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "ui/Aplicacion.h"

#include <QFileInfo>

namespace {
const Color AzulOscuro = Rgb(0, 0, 128);
} // namespace

ForAce::ForAce(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForAce")), Shape3(Agregar<Forma>(QStringLiteral("Shape3"))),
      imgLogo(Agregar<Imagen>(QStringLiteral("imgLogo"))),
      lblTitle(Agregar<Etiqueta>(QStringLiteral("lblTitle"))),
      lblVersion(Agregar<Etiqueta>(QStringLiteral("lblVersion"))),
      Picture1(Agregar<Marco>(QStringLiteral("Picture1"))),
      LabCia(Agregar<Etiqueta>(QStringLiteral("LabCia"))),
      LabComp(Agregar<Etiqueta>(QStringLiteral("LabComp"))), Line1(Agregar<Forma>(QStringLiteral("Line1"))),
      Line2(Agregar<Forma>(QStringLiteral("Line2"))), cmdOK(Agregar<Boton>(QStringLiteral("cmdOK"))),
      cmdSysInfo(Agregar<Boton>(QStringLiteral("cmdSysInfo"))), m_con(con) {
    SetBorderStyle(Borde::FijoSimple);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(PosicionInicial::CentroPropietario);
    SetBackColor(Rgb(192, 192, 192));

    Shape3.SetColorFondo(Rgb(0, 0, 0));
    imgLogo.SetPicture(Imagenes::Banner);
    imgLogo.SetStretch(true);
    lblTitle.SetLetra(Fuente{QStringLiteral("Tahoma"), 12, false});
    lblTitle.SetColorTexto(Rgb(255, 255, 255));
    lblTitle.SetFondoTransparente(true);
    lblVersion.SetAlignment(Alineacion::Derecha);
    lblVersion.SetColorTexto(Rgb(192, 192, 192));
    lblVersion.SetFondoTransparente(true);

    Picture1.SetColorFondo(Rgb(255, 255, 255));
    LabCia.SetLetra(Fuente{QStringLiteral("Tahoma"), 9, true});
    LabCia.SetColorTexto(AzulOscuro);
    LabCia.SetFondoTransparente(true);
    LabCia.SetAlignment(Alineacion::Centro);
    LabComp.SetLetra(Fuente{QStringLiteral("Tahoma"), 8.25, false, false, true});
    LabComp.SetColorTexto(AzulOscuro);
    LabComp.SetFondoTransparente(true);
    // The etched rule above the buttons.
    Line1.SetColorFondo(Rgb(128, 128, 128));
    Line2.SetColorFondo(Rgb(255, 255, 255));

    cmdOK.SetCaption(QStringLiteral("Aceptar"));
    // Default and Cancel are both set on cmdOK, so Enter and Esc both close the window.
    cmdOK.SetDefault(true);
    cmdOK.SetCancel(true);
    cmdSysInfo.SetCaption(QStringLiteral("&Información..."));
    // The tab order puts Aceptar before Información, although the footer shows Información first.
    cmdOK.SetTabIndex(0);
    cmdSysInfo.SetTabIndex(1);

    // The banner with the title and version over it, the company in a white panel, the
    // copyright, the rule and the buttons.
    const Celda banda = En(0, 0).Abarca(2, 1).Alto(4.5);
    // Shape3 and imgLogo take the same cell banda. The title and version labels are placed in rows
    // 0 and 1 inside that band.
    Disponer({
                 {Shape3, banda},
                 {imgLogo, banda},
                 {lblTitle, En(0, 0).Alinear(Ajuste::Izquierda)},
                 {lblVersion, En(1, 0).Alinear(Ajuste::Izquierda).Arriba()},
                 {Picture1, En(2, 0)},
                 {LabComp, En(3, 0)},
                 {Line1, En(4, 0).Alto(0.05)},
                 {Line2, En(5, 0).Alto(0.05)},
             })
        .Pie({&cmdSysInfo, &cmdOK});
    // LabCia is laid out inside Picture1 rather than in the window, centred in its only cell.
    Disponer(Picture1, {{LabCia, En(0, 0).Alinear(Ajuste::Centro)}});
    SetTamanoLetras(70, 0);

    // The texts are filled each time the window loads, not in the constructor.
    Load = [this] {
        SetCaption(QStringLiteral("Acerca de ") + Version::Titulo);
        lblVersion.SetCaption(Version::Texto());
        lblTitle.SetCaption(Version::Titulo);
        // Until ModCon reports its objects created, the settings are not read and the company line
        // stays empty.
        LabCia.SetCaption(m_con.ObjetosCreados() ? m_con.Ini().ParEmpresa().trimmed() : QString());
        LabComp.SetCaption(Version::Copyright);
    };
    cmdOK.Click = [this] { Cerrar(); };
    cmdSysInfo.Click = [this] { InformacionSistema(); };
}

void ForAce::Cerrar() {
    // Intentar returns the error of a failed Descargar, if there is one, and that error is shown
    // as a closing failure.
    if (const auto error = Intentar([this] { Descargar(); }))
        ReportarError(m_con.Err(), CajaError::FalloCierre, *error);
}

void ForAce::InformacionSistema() {
    // Two keys are tried in turn. The first is "…\MSINFO", whose PATH value names the program
    // itself. The second is "… Location", whose MSINFO value names a folder that should hold
    // MSINFO32.EXE.
    const QString raizClave = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools");
    bool iniciado = false;
    // Any failure ends in the same answer as a machine without the tool.
    Intentar([&] {
        QString ruta;
        if (Registro::LeerValor(Registro::Raiz::MaquinaLocal, raizClave + QStringLiteral("\\MSINFO"),
                                QStringLiteral("PATH"), ruta)) {
            Registro::EjecutarPrograma(ruta);
            iniciado = true;
            return;
        }
        if (Registro::LeerValor(Registro::Raiz::MaquinaLocal, raizClave + QStringLiteral(" Location"),
                                QStringLiteral("MSINFO"), ruta)) {
            const QString programa = ruta + QStringLiteral("\\MSINFO32.EXE");
            // The file is checked before starting it, because the folder named by the registry may
            // not contain the program.
            if (QFileInfo(programa).isFile()) {
                Registro::EjecutarPrograma(programa);
                iniciado = true;
            }
        }
    });
    // iniciado is set only after EjecutarPrograma returns. If the launch fails, iniciado stays
    // false and the message appears.
    if (iniciado) return;
    App().Mensajes().Mostrar(QStringLiteral("System Information Is Unavailable At This Time"), Msg::Aceptar,
                             Version::Titulo);
}
