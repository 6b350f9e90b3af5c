#include "app/ForAce.h"

#include "app/ForIni.h"
#include "app/ModCon.h"
#include "app/Registro.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "ui/Aplicacion.h"

#include <QFileInfo>

namespace {
constexpr int Ancho = 420;
constexpr int Alto = 200;
constexpr int Margen = 8;
constexpr int AnchoBoton = 96, AltoBoton = 25;
constexpr int Banda = 64;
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
    SetTamano(Ancho, Alto);

    Shape3.SetColorFondo(Rgb(0, 0, 0));
    Shape3.Mover(0, 0, Ancho, Banda);
    imgLogo.SetPicture(Imagenes::Banner);
    imgLogo.SetStretch(true);
    imgLogo.Mover(0, 0, Ancho, Banda);

    lblTitle.SetLetra(Fuente{QStringLiteral("Tahoma"), 12, false});
    lblTitle.SetColorTexto(Rgb(255, 255, 255));
    lblTitle.SetFondoTransparente(true);
    lblTitle.Mover(Margen + 8, 10, 260, 22);
    lblVersion.SetAlignment(Alineacion::Derecha);
    lblVersion.SetColorTexto(Rgb(192, 192, 192));
    lblVersion.SetFondoTransparente(true);
    lblVersion.Mover(Margen + 8, 34, 160, 16);

    Picture1.Mover(Margen + 8, Banda + 12, Ancho - 2 * (Margen + 8), 44);
    Picture1.SetColorFondo(Rgb(255, 255, 255));
    LabCia.SetContenedor(&Picture1);
    LabCia.SetLetra(Fuente{QStringLiteral("Tahoma"), 9, true});
    LabCia.SetColorTexto(AzulOscuro);
    LabCia.SetFondoTransparente(true);
    LabCia.SetAlignment(Alineacion::Centro);
    LabCia.Mover(Margen, 14, Picture1.Width() - 2 * Margen, 18);

    LabComp.SetLetra(Fuente{QStringLiteral("Tahoma"), 8.25, false, false, true});
    LabComp.SetColorTexto(AzulOscuro);
    LabComp.SetFondoTransparente(true);
    LabComp.Mover(Margen + 8, Banda + 66, Ancho - 2 * (Margen + 8), 16);

    // The etched rule above the buttons.
    Line1.SetColorFondo(Rgb(128, 128, 128));
    Line1.Mover(Margen, Alto - Margen - AltoBoton - 14, Ancho - 2 * Margen, 1);
    Line2.SetColorFondo(Rgb(255, 255, 255));
    Line2.Mover(Margen, Alto - Margen - AltoBoton - 13, Ancho - 2 * Margen, 1);

    cmdOK.SetCaption(QStringLiteral("Aceptar"));
    cmdOK.SetDefault(true);
    cmdOK.SetCancel(true);
    cmdOK.Mover(Ancho - Margen - AnchoBoton, Alto - Margen - AltoBoton, AnchoBoton, AltoBoton);
    cmdSysInfo.SetCaption(QStringLiteral("&Información..."));
    cmdSysInfo.Mover(Ancho - 2 * (Margen + AnchoBoton), Alto - Margen - AltoBoton, AnchoBoton, AltoBoton);
    cmdOK.SetTabIndex(0);
    cmdSysInfo.SetTabIndex(1);

    Load = [this] {
        SetCaption(QStringLiteral("Acerca de ") + Version::Titulo);
        lblVersion.SetCaption(Version::Texto());
        lblTitle.SetCaption(Version::Titulo);
        LabCia.SetCaption(m_con.ObjetosCreados() ? m_con.Ini().ParEmpresa().trimmed() : QString());
        LabComp.SetCaption(Version::Copyright);
    };
    cmdOK.Click = [this] { Cerrar(); };
    cmdSysInfo.Click = [this] { InformacionSistema(); };
}

void ForAce::Cerrar() {
    if (const auto error = Intentar([this] { Descargar(); }))
        ReportarError(m_con.Err(), CajaError::FalloCierre, *error);
}

void ForAce::InformacionSistema() {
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
            if (QFileInfo(programa).isFile()) {
                Registro::EjecutarPrograma(programa);
                iniciado = true;
            }
        }
    });
    if (iniciado) return;
    App().Mensajes().Mostrar(QStringLiteral("System Information Is Unavailable At This Time"), Msg::Aceptar,
                             Version::Titulo);
}
