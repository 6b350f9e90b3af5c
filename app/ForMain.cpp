/*
 * The main window. The constructor builds the menus in its initialiser list, styles the three
 * labels and enables each entry only when the application knows the window behind it. Every menu
 * action goes through Comando, which runs its steps under a Pasos handler with the hourglass
 * showing. Load runs Cargar, which unloads the splash, fills the labels and the background and
 * centres them. Resize recentres the labels, Esc and Salir ask before unloading and ending the
 * program, and QueryUnload refuses the close box.
 */
#include "app/ForMain.h"

#include "app/ForAce.h"
#include "app/ForIni.h"
#include "app/ForPmt.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "common/Rutas.h"
#include "ui/Aplicacion.h"
#include "ui/Formato.h"
#include "ui/Teclas.h"

#include <QFileInfo>

namespace {
// The separator goes in first, so the new item starts a new group in padre's menu.
Menu& TrasSeparador(Menu& padre, const QString& nombre, const QString& caption, const QString& atajo = {}) {
    padre.Separador();
    return padre.Agregar(nombre, caption, atajo);
}

// The style shared by the three centred lines. AutoSize lets Centrar work from each label's own
// width.
void Rotulo(Etiqueta& etiqueta, const Fuente& fuente, Color color) {
    etiqueta.SetLetra(fuente);
    etiqueta.SetColorTexto(color);
    etiqueta.SetFondoTransparente(true);
    etiqueta.SetAlignment(Alineacion::Centro);
    etiqueta.SetAutoSize(true);
}
} // namespace

// Members are initialised in declaration order. Each parent menu (MnuArchivo, MnuProcesos,
// MnuInformes) must therefore stay declared before its items, and the order of the Agregar calls
// is the order shown in the bar and in the menus.
ForMain::ForMain(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForMain")),
      labTitulo(Agregar<Etiqueta>(QStringLiteral("labTitulo"))),
      LabCia(Agregar<Etiqueta>(QStringLiteral("LabCia"))),
      LabFec(Agregar<Etiqueta>(QStringLiteral("LabFec"))),
      MnuArchivo(BarraMenu().Agregar(QStringLiteral("MnuArchivo"), QStringLiteral("&Archivo"))),
      MnuParametros(MnuArchivo.Agregar(QStringLiteral("MnuParametros"), QStringLiteral("&Parámetros"))),
      MnuConceptos(MnuArchivo.Agregar(QStringLiteral("MnuConceptos"), QStringLiteral("&Conceptos"))),
      MnuTarifas(MnuArchivo.Agregar(QStringLiteral("MnuTarifas"), QStringLiteral("&Tarifas"))),
      MnuUsuarios(MnuArchivo.Agregar(QStringLiteral("MnuUsuarios"), QStringLiteral("Usuarios"))),
      MnuImpresora(
          TrasSeparador(MnuArchivo, QStringLiteral("MnuImpresora"), QStringLiteral("&Configurar Impresora"))),
      MnuCopias(MnuArchivo.Agregar(QStringLiteral("MnuCopias"), QStringLiteral("Copias de &Seguridad"))),
      MnuSalir(TrasSeparador(MnuArchivo, QStringLiteral("MnuSalir"), QStringLiteral("&Salir"),
                             QStringLiteral("F3"))),
      MnuProcesos(BarraMenu().Agregar(QStringLiteral("MnuProcesos"), QStringLiteral("&Procesos"))),
      MnuLiquidacion(MnuProcesos.Agregar(QStringLiteral("MnuLiquidacion"),
                                         QStringLiteral("&Liquidación de Rodavia"),
                                         QStringLiteral("Ctrl+L"))),
      MnuCierre(MnuProcesos.Agregar(QStringLiteral("MnuCierre"), QStringLiteral("&Cierre / Reapertura"),
                                    QStringLiteral("Ctrl+C"))),
      MnuInformes(BarraMenu().Agregar(QStringLiteral("MnuInformes"), QStringLiteral("&Informes"))),
      MnuViajes(MnuInformes.Agregar(QStringLiteral("MnuViajes"), QStringLiteral("Relación de &Viajes"))),
      MnuPagos(MnuInformes.Agregar(QStringLiteral("MnuPagos"), QStringLiteral("Relación de &Pagos"))),
      MnuOtros(MnuInformes.Agregar(QStringLiteral("MnuOtros"), QStringLiteral("&Otros Recibos"))),
      MnuResumen(MnuInformes.Agregar(QStringLiteral("MnuResumen"), QStringLiteral("Resumen"))),
      MnuAcerca(BarraMenu().Agregar(QStringLiteral("MnuAcerca"), QStringLiteral("&Acerca de ..."))),
      m_con(con) {
    SetBorderStyle(Borde::FijoSimple);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(PosicionInicial::CentroPropietario);
    SetBackColor(Rgb(0, 128, 128));
    SetKeyPreview(true);

    // Row 3 of the layout is the one that stretches, which keeps the three label rows at the top.
    Rotulo(labTitulo, Fuente{QStringLiteral("Tahoma"), 21.75, false}, Rgb(128, 128, 0));
    Rotulo(LabCia, Fuente{QStringLiteral("Tahoma"), 12, true}, Rgb(0, 128, 0));
    Rotulo(LabFec, Fuente{QStringLiteral("Arial"), 9.75, true}, Rgb(192, 192, 192));
    // The three lines centred near the top, over the picture that fills the window.
    Disponer({
                 {labTitulo, En(0, 0).Alinear(Ajuste::Centro)},
                 {LabCia, En(1, 0).Alinear(Ajuste::Centro)},
                 {LabFec, En(2, 0).Alinear(Ajuste::Centro)},
             })
        .EstirarFila(3);
    SetTamanoLetras(106, 30);

    // The windows of these entries are not part of the program yet.
    for (Menu* item : {&MnuViajes, &MnuPagos, &MnuOtros, &MnuResumen})
        item->SetEnabled(false);
    // The settlement window lives in a library above this one: it is opened by its name.
    MnuLiquidacion.SetEnabled(App().TieneVentana(QStringLiteral("ForLiq")));
    MnuCierre.SetEnabled(App().TieneVentana(QStringLiteral("ForCie")));
    // The catalogs too.
    const auto abrir = [this](Menu& item, const QString& ventana) {
        // The window name is captured by value in the click handler. The parameter is a reference
        // to a temporary that ends with the call to abrir, while the handler lives on.
        item.SetEnabled(App().TieneVentana(ventana));
        item.Click = [this, ventana] {
            Comando([this, ventana](Pasos::Paso paso) {
                paso([this, ventana] {
                    if (Ventana* v = App().FormularioPorNombre(ventana)) v->Show(false);
                });
            });
        };
    };
    abrir(MnuConceptos, QStringLiteral("ForCon"));
    abrir(MnuTarifas, QStringLiteral("ForTar"));
    abrir(MnuUsuarios, QStringLiteral("ForUsu"));
    MnuCopias.SetEnabled(App().TieneVentana(QStringLiteral("ForBak")));

    MnuParametros.Click = [this] {
        // Parámetros is always enabled; it opens this program's own ForPmt window rather than
        // looking one up by name.
        Comando([this](Pasos::Paso paso) { paso([this] { App().Formulario<ForPmt>().Show(false); }); });
    };
    MnuLiquidacion.Click = [this] {
        Comando([this](Pasos::Paso paso) {
            paso([this] {
                if (Ventana* liquidacion = App().FormularioPorNombre(QStringLiteral("ForLiq")))
                    liquidacion->Show(false);
            });
        });
    };
    MnuCierre.Click = [this] {
        Comando([this](Pasos::Paso paso) {
            paso([this] {
                if (Ventana* cierre = App().FormularioPorNombre(QStringLiteral("ForCie")))
                    cierre->Show(false);
            });
        });
    };
    // Backups copy desktop database files; with the own database on a server there is nothing
    // for the window to copy, and the item does nothing.
    MnuCopias.Click = [this] {
        Comando([this](Pasos::Paso paso) {
            paso([this] {
                // The engine name is trimmed and upper-cased before the comparison, so " msjet "
                // also counts as the desktop engine.
                if (m_con.Ini().IniMotor().trimmed().toUpper() != QLatin1String("MSJET")) return;
                if (Ventana* copias = App().FormularioPorNombre(QStringLiteral("ForBak")))
                    copias->Show(false);
            });
        });
    };
    MnuImpresora.Click = [this] {
        Comando([this](Pasos::Paso paso) {
            paso([this] { App().Dialogos_().ConfigurarImpresora(QStringLiteral("Configurar Impresora")); });
        });
    };
    MnuSalir.Click = [this] { Salir(); };
    MnuAcerca.Click = [this] { AcercaDe(); };

    Load = [this] { Cargar(); };
    Resize = [this] { Centrar(); };
    KeyDown = [this](int& codigo, int) {
        // F3 reaches Salir through the menu shortcut, so only Esc is handled here.
        if (codigo != Tecla::Esc) return;
        codigo = 0;
        Salir();
    };
    // Only the close box (or the system menu) is refused; a shutdown gets through.
    QueryUnload = [](bool& cancelar, MotivoCierre motivo) {
        if (motivo == MotivoCierre::CuadroCierre) cancelar = true;
    };
}

void ForMain::Cargar() {
    // Pasos gets the error handler and a call that restores the normal pointer, and AlSalir
    // registers TerminarAplicacion with it.
    Pasos pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
    pasos.AlSalir([this] { m_con.TerminarAplicacion(); });
    pasos.Ejecutar([this](Pasos::Paso paso) {
        paso([this] {
            // SiExiste gives the splash only if it is loaded, so closing it never creates one.
            if (ForIni* splash = App().SiExiste<ForIni>()) splash->Descargar();
        });
        paso([this] { SetCaption(Version::Titulo + QStringLiteral(" - Menu Principal ")); });
        paso([this] { labTitulo.SetCaption(Version::Titulo); });
        paso([this] { LabCia.SetCaption(m_con.Ini().ParEmpresa().trimmed()); });
        paso([this] {
            // The working date from the settings, in the long date format of the application's
            // locale.
            LabFec.SetCaption(Formatear(m_con.Ini().IniFecha(), QStringLiteral("Long Date"), App().Locale()));
        });
        paso([this] {
            // The file name is appended directly, so IniDirApp must end with a separator. When the
            // file is absent, the window gets no picture.
            const QString ruta = ResolverRutaSinMayusculas(m_con.Ini().IniDirApp().trimmed() +
                                                           QStringLiteral("Conductor.jpg"));
            if (QFileInfo(ruta).isFile()) SetPicture(ruta);
        });
        // Centring comes after the captions are set, because AutoSize changes each label's width
        // with its text.
        paso([this] { Centrar(); });
        paso([this] { SetMousePointer(Puntero::Normal); });
    });
}

void ForMain::Centrar() {
    // x = window width / 2 − label width / 2: a 600-wide window and a 200-wide label give 200.
    // Top, width and height are kept as they are.
    for (Etiqueta* etiqueta : {&LabCia, &labTitulo, &LabFec})
        etiqueta->Mover(Width() / 2 - etiqueta->Width() / 2, etiqueta->Top(), etiqueta->Width(),
                        etiqueta->Height());
}

void ForMain::Comando(const std::function<void(Pasos::Paso)>& cuerpo) {
    // The hourglass is set before the steps and reset after them. The callback given to Pasos also
    // resets it.
    SetMousePointer(Puntero::Reloj);
    Pasos pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
    pasos.Ejecutar(cuerpo);
    SetMousePointer(Puntero::Normal);
}

void ForMain::Salir() {
    Comando([this](Pasos::Paso paso) {
        // respuesta starts as RespNo, so if showing the question fails, the answer counts as no
        // and nothing is unloaded.
        int respuesta = Msg::RespNo;
        paso([&] {
            respuesta =
                App().Mensajes().Mostrar(QStringLiteral("En realidad desea salir del sistema ahora ? "),
                                         Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2, Version::Producto);
        });
        if (respuesta != Msg::RespSi) return;
        // The window is unloaded before the application is ended.
        paso([this] { Descargar(); });
        m_con.TerminarAplicacion();
    });
}

void ForMain::AcercaDe() {
    // A failure to show the about window is reported as an opening failure.
    if (const auto error = Intentar([this] { App().Formulario<ForAce>().Show(true); }))
        ReportarError(m_con.Err(), CajaError::FalloApertura, *error);
}
