/*
 * Drives window, keyboard and focus handling through the test windows ForA and ForB. Each handler
 * and the test front end append a line to e.registro, and the tests compare that list exactly.
 * Keyboard tests send one key through PulsarTecla or Teclear, then check the events, the text of
 * TxtA and which control ends with the focus. Focus tests pin down the order LostFocus then
 * GotFocus, with the state already switched. Window tests follow Load, Activate, Deactivate,
 * QueryUnload and Unload across Show, Hide, modal display, Descargar, Recoger and Terminar.
 */
#include "AyudaUi.h"

#include "common/ErrorEjecucion.h"
#include "ui/Teclas.h"

#include <gtest/gtest.h>

namespace {

// A shown ForA with the focus on TxtA and an empty record.
ForA& Mostrada(Entorno& e) {
    // The test windows must be registered before Formulario can build ForA. Show then loads, shows
    // and activates it, and gives TxtA the focus.
    RegistrarVentanas(e);
    ForA& v = e.app.Formulario<ForA>();
    v.Show();
    // Clearing the record here leaves each test with only the events its own steps cause.
    e.registro.clear();
    return v;
}

} // namespace

// Each case starts from a fresh environment and window, runs its preparation, focuses the named
// control, then presses one key. codigo is what KeyDown reports and tecla the character KeyPress
// reports; for A with a lower-case a these are 65 and 97. Menu shortcuts and the Enter and Esc
// buttons consume the key before the box sees it. A hidden default button or no default lets Enter
// reach the box, yet no text is inserted. Tab moves the focus with no KeyPress.
TEST(Teclas, OrdenDeLasTeclas) {
    struct Caso {
        const char* nombre;
        std::function<void(ForA&)> preparar;
        const char* control;
        int codigo, shift, tecla;
        QStringList eventos;
        QString textoA;
        const char* foco;
    };
    // Several cases only need KeyPreview on, so the window sees KeyDown and KeyPress before the
    // focused control.
    const auto preview = [](ForA& v) { v.SetKeyPreview(true); };
    const int a = 'a', A = 'A';
    const std::vector<Caso> casos = {
        {"un atajo elige su menú y nada más",
         preview,
         "TxtA",
         Tecla::F(3),
         0,
         0,
         {"MnuSalir.Click"},
         "",
         "TxtA"},
        {"Enter pulsa el botón por defecto",
         preview,
         "TxtA",
         Tecla::Enter,
         0,
         13,
         {"CmdAceptar.Click"},
         "",
         "TxtA"},
        {"Enter en otro botón pulsa ese botón",
         nullptr,
         "CmdOtro",
         Tecla::Enter,
         0,
         13,
         {"CmdOtro.KeyDown(13)", "CmdOtro.KeyPress(13)", "CmdOtro.Click"},
         "",
         "CmdOtro"},
        {"Esc pulsa el botón de cancelar",
         nullptr,
         "TxtA",
         Tecla::Esc,
         0,
         27,
         {"CmdCancelar.Click"},
         "",
         "TxtA"},
        {"sin botón por defecto Enter llega a la caja y no se inserta",
         [](ForA& v) { v.CmdAceptar->SetDefault(false); },
         "TxtA",
         Tecla::Enter,
         0,
         13,
         {"TxtA.KeyDown(13)", "TxtA.KeyPress(13)"},
         "",
         "TxtA"},
        {"un botón por defecto oculto no se pulsa",
         [](ForA& v) { v.CmdAceptar->SetVisible(false); },
         "TxtA",
         Tecla::Enter,
         0,
         13,
         {"TxtA.KeyDown(13)", "TxtA.KeyPress(13)"},
         "",
         "TxtA"},
        {"con KeyPreview la ventana ve la tecla antes",
         preview,
         "TxtA",
         A,
         0,
         a,
         {"ForA.KeyDown(65)", "TxtA.KeyDown(65)", "ForA.KeyPress(97)", "TxtA.KeyPress(97)", "TxtA.Change"},
         "a",
         "TxtA"},
        {"KeyDown de la ventana en 0 detiene la tecla",
         [](ForA& v) {
             v.SetKeyPreview(true);
             v.KeyDown = [&v](int& k, int) {
                 v.registro << QStringLiteral("ForA.KeyDown(%1)").arg(k);
                 // Zeroing k in the window's KeyDown stops the key entirely: TxtA gets neither
                 // KeyDown nor KeyPress, and its text stays empty.
                 k = 0;
             };
         },
         "TxtA",
         A,
         0,
         a,
         {"ForA.KeyDown(65)"},
         "",
         "TxtA"},
        {"KeyPress de la ventana en 0 se traga el carácter",
         [](ForA& v) {
             v.SetKeyPreview(true);
             // Zeroing the character in the window's KeyPress lets KeyDown reach TxtA but swallows
             // its KeyPress and the insertion, so no Change fires.
             v.KeyPress = [](int& k) { k = 0; };
         },
         "TxtA",
         A,
         0,
         a,
         {"ForA.KeyDown(65)", "TxtA.KeyDown(65)"},
         "",
         "TxtA"},
        {"KeyPress del control cambia el carácter",
         [](ForA& v) { v.TxtA->KeyPress = [](int& k) { k = 'b'; }; },
         "TxtA",
         A,
         0,
         a,
         {"TxtA.KeyDown(65)", "TxtA.Change"},
         "b",
         "TxtA"},
        {"Tab pasa al siguiente sin KeyPress",
         nullptr,
         "TxtA",
         Tecla::Tab,
         0,
         9,
         {"TxtA.KeyDown(9)", "TxtA.LostFocus", "TxtB.GotFocus"},
         "",
         "TxtB"},
        {"Shift+Tab desde el primero da la vuelta",
         nullptr,
         "TxtA",
         Tecla::Tab,
         Tecla::MascaraShift,
         9,
         {"TxtA.KeyDown(9)", "TxtA.LostFocus", "CmdOtro.GotFocus"},
         "",
         "CmdOtro"},
        {"Tab salta los deshabilitados y los que no tienen TabStop",
         [](ForA& v) {
             v.TxtB->SetEnabled(false);
             v.CmdAceptar->SetTabStop(false);
         },
         "TxtA",
         Tecla::Tab,
         0,
         9,
         {"TxtA.KeyDown(9)", "TxtA.LostFocus", "CmdCancelar.GotFocus"},
         "",
         "CmdCancelar"},
        {"Espacio en un botón lo pulsa",
         nullptr,
         "CmdOtro",
         Tecla::Espacio,
         0,
         ' ',
         {"CmdOtro.KeyDown(32)", "CmdOtro.KeyPress(32)", "CmdOtro.Click"},
         "",
         "CmdOtro"},
        {"una caja deshabilitada no recibe nada",
         [](ForA& v) { v.TxtA->SetEnabled(false); },
         "TxtA",
         A,
         0,
         a,
         {},
         "",
         "TxtB"},
        {"sin control la tecla es de la ventana",
         nullptr,
         "",
         A,
         0,
         a,
         {"ForA.KeyDown(65)", "ForA.KeyPress(97)"},
         "",
         "TxtA"},
        {"un atajo de un menú deshabilitado no hace nada",
         [](ForA& v) { v.BarraMenu().Items()[0]->SetEnabled(false); },
         "TxtA",
         Tecla::F(3),
         0,
         0,
         {"TxtA.KeyDown(114)"},
         "",
         "TxtA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Entorno e;
        ForA& v = Mostrada(e);
        if (c.preparar) c.preparar(v);
        // An empty name sends the key with a null control; the case "sin control" uses this to
        // show the window getting KeyDown and KeyPress itself. A non-empty name that is not found
        // fails the case at once.
        Control* control = *c.control ? v.BuscarControl(QString::fromLatin1(c.control)) : nullptr;
        ASSERT_TRUE(control || !*c.control);
        // Disabling TxtA in its preparation has already moved the focus to TxtB, so a control that
        // cannot take the focus is not focused here.
        if (control && control->PuedeRecibirFoco()) control->SetFocus();
        // Cleared again so the focus events caused by the setup do not count against the case.
        e.registro.clear();
        v.PulsarTecla(control, c.codigo, c.shift, c.tecla);
        EXPECT_EQ(e.registro, c.eventos);
        EXPECT_EQ(v.TxtA->Text(), c.textoA);
        ASSERT_NE(v.ActiveControl(), nullptr);
        EXPECT_EQ(v.ActiveControl()->Nombre(), QString::fromLatin1(c.foco));
    }
}

// Teclear takes only the character and derives the KeyDown code from it. Letters report their
// upper-case code ('a' gives KeyDown 65, then KeyPress 97), and digits and space report their own
// code. Backspace reaches KeyPress but causes no Change on the empty box. '-' and 0xF1 get no
// KeyDown at all, only KeyPress and Change.
TEST(Teclas, TeclearDeriveElCodigoDeKeyDown) {
    struct Caso {
        int tecla;
        QStringList eventos;
    };
    const std::vector<Caso> casos = {
        {'a', {"TxtA.KeyDown(65)", "TxtA.KeyPress(97)", "TxtA.Change"}},
        {'Z', {"TxtA.KeyDown(90)", "TxtA.KeyPress(90)", "TxtA.Change"}},
        {'7', {"TxtA.KeyDown(55)", "TxtA.KeyPress(55)", "TxtA.Change"}},
        {' ', {"TxtA.KeyDown(32)", "TxtA.KeyPress(32)", "TxtA.Change"}},
        {Tecla::Backspace, {"TxtA.KeyDown(8)", "TxtA.KeyPress(8)"}},
        {'-', {"TxtA.KeyPress(45)", "TxtA.Change"}},
        {0xF1, {"TxtA.KeyPress(241)", "TxtA.Change"}}, // ñ
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecla);
        Entorno e;
        ForA& v = Mostrada(e);
        v.Teclear(v.TxtA, c.tecla);
        EXPECT_EQ(e.registro, c.eventos);
    }
}

// When LostFocus of the old control runs, ActiveControl already names the new one, so such a
// handler never sees itself as active.
TEST(Foco, PerderYRecibirEnOrdenConElEstadoYaCambiado) {
    Entorno e;
    ForA& v = Mostrada(e);
    QString activoEnLostFocus;
    v.TxtA->LostFocus = [&] {
        activoEnLostFocus = v.ActiveControl()->Nombre();
        e.registro << QStringLiteral("TxtA.LostFocus");
    };
    v.TxtB->SetFocus();
    EXPECT_EQ(e.registro, QStringList({"TxtA.LostFocus", "TxtB.GotFocus"}));
    EXPECT_EQ(activoEnLostFocus, QStringLiteral("TxtB"));
    EXPECT_TRUE(v.TxtB->TieneFoco());
}

// A LostFocus that moves the focus back abandons the pending move. CmdOtro gets no GotFocus, TxtA
// gets it again, and the button's Click still runs afterwards.
TEST(Foco, UnLostFocusQueDevuelveElFocoAnulaElGotFocus) {
    Entorno e;
    ForA& v = Mostrada(e);
    v.TxtA->LostFocus = [&] {
        e.registro << QStringLiteral("TxtA.LostFocus");
        v.TxtA->SetFocus(); // validation refused the value
    };
    v.CmdOtro->Pulsar();
    EXPECT_EQ(e.registro, QStringList({"TxtA.LostFocus", "TxtA.GotFocus", "CmdOtro.Click"}));
    EXPECT_TRUE(v.TxtA->TieneFoco());
}

// An error raised in GotFocus propagates out of SetFocus, but the focus has already moved. The
// next SetFocus therefore starts with TxtB.LostFocus; TxtB.GotFocus never reached the record
// because it threw first.
TEST(Foco, UnErrorEnGotFocusSaleYElFocoQuedaHecho) {
    Entorno e;
    ForA& v = Mostrada(e);
    v.TxtB->GotFocus = [] {
        throw ErrorEjecucion(13, QStringLiteral("Tipos no coinciden"), QStringLiteral("ForA"));
    };
    EXPECT_THROW(v.TxtB->SetFocus(), ErrorEjecucion);
    EXPECT_TRUE(v.TxtB->TieneFoco());
    v.TxtA->SetFocus();
    EXPECT_EQ(e.registro, QStringList({"TxtA.LostFocus", "TxtB.LostFocus", "TxtA.GotFocus"}));
}

// Each case leaves the target unable to take the focus in a different way. SetFocus must raise
// ErrorEjecucion number 5, no TxtB.GotFocus may be recorded, and ADD_FAILURE catches a call that
// returns normally.
TEST(Foco, SetFocusRehusadoConError5) {
    struct Caso {
        const char* nombre;
        std::function<Control&(ForA&)> preparar;
    };
    const std::vector<Caso> casos = {
        {"deshabilitado",
         [](ForA& v) -> Control& {
             v.TxtB->SetEnabled(false);
             return *v.TxtB;
         }},
        {"oculto",
         [](ForA& v) -> Control& {
             v.TxtB->SetVisible(false);
             return *v.TxtB;
         }},
        {"una etiqueta", [](ForA& v) -> Control& { return v.Agregar<Etiqueta>(QStringLiteral("LabX")); }},
        {"dentro de un marco deshabilitado",
         [](ForA& v) -> Control& {
             auto& marco = v.Agregar<Marco>(QStringLiteral("FmeX"));
             // The control itself stays enabled, so the refusal here comes only from its disabled
             // container.
             v.TxtB->SetContenedor(&marco);
             marco.SetEnabled(false);
             return *v.TxtB;
         }},
        {"ventana oculta",
         [](ForA& v) -> Control& {
             v.Hide();
             return *v.TxtB;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Entorno e;
        ForA& v = Mostrada(e);
        Control& control = c.preparar(v);
        e.registro.clear();
        try {
            control.SetFocus();
            ADD_FAILURE() << "SetFocus no falló";
        } catch (const ErrorEjecucion& err) {
            EXPECT_EQ(err.Numero(), 5);
        }
        EXPECT_FALSE(e.registro.contains(QStringLiteral("TxtB.GotFocus")));
    }
}

// Disabling the focused control passes the focus on in tab order, and the disabled control records
// no LostFocus.
TEST(Foco, DeshabilitarElControlConFocoLoPasaAlSiguiente) {
    Entorno e;
    ForA& v = Mostrada(e);
    v.TxtA->SetEnabled(false);
    EXPECT_EQ(e.registro, QStringList({"TxtB.GotFocus"})); // a disabled control fires nothing
    EXPECT_TRUE(v.TxtB->TieneFoco());
}

// Showing a second window deactivates the first just before activating the new one. When an
// Activate handler sets the focus itself, the window's first control receives no GotFocus of its
// own.
TEST(Ventanas, MostrarActivarYDesactivarEntreDosVentanas) {
    Entorno e;
    RegistrarVentanas(e);
    e.app.Formulario<ForA>().Show();
    EXPECT_EQ(e.registro, QStringList({"Creada ForA", "ForA.Load", "Mostrar ForA", "Traer ForA",
                                       "ForA.Activate", "TxtA.GotFocus"}));
    e.registro.clear();

    ForB& b = e.app.Formulario<ForB>();
    b.Activate = [&] {
        e.registro << QStringLiteral("ForB.Activate");
        b.TxtB->SetFocus(); // the first control gets no GotFocus then
    };
    b.Show();
    EXPECT_EQ(e.registro, QStringList({"Creada ForB", "ForB.Load", "Mostrar ForB", "Traer ForB",
                                       "ForA.Deactivate", "ForB.Activate", "TxtB.GotFocus"}));
    EXPECT_EQ(e.app.Activa(), &b);
    e.registro.clear();

    ForA& a = *e.app.SiExiste<ForA>();
    e.app.ActivarVentana(&a);
    // Activating the window that is already active records nothing, so the list holds a single
    // activation.
    e.app.ActivarVentana(&a); // already active: nothing
    EXPECT_EQ(e.registro, QStringList({"Traer ForA", "ForB.Deactivate", "ForA.Activate"}));
    e.registro.clear();

    b.Hide();
    // ForB is not the active window at this point, so hiding it causes no Deactivate or Activate.
    EXPECT_EQ(e.registro, QStringList({"Ocultar ForB"}));
    // Hiding the last visible window deactivates it and leaves Activa null, because no window is
    // left to take over.
    a.Hide(); // the last visible window: nothing left to activate
    EXPECT_EQ(e.registro, QStringList({"Ocultar ForB", "Ocultar ForA", "ForA.Deactivate"}));
    EXPECT_EQ(e.app.Activa(), nullptr);
}

// A modal Show hands control to the front end's alMostrarModal and returns only after that call
// ends. ForB is already loaded and activated before the front end runs. The handler unloads ForB,
// so QueryUnload(1) and Unload happen inside, and ForA is brought back and reactivated before Show
// returns.
TEST(Ventanas, ModalVuelveTrasDescargarseYReactivaLaAnterior) {
    Entorno e;
    RegistrarVentanas(e);
    e.app.Formulario<ForA>().Show();
    e.frente.alMostrarModal = [&](Ventana& v) {
        e.registro << QStringLiteral("-- dentro del modal");
        v.Descargar();
    };
    e.registro.clear();
    e.app.Formulario<ForB>().Show(true);
    e.registro << QStringLiteral("-- Show volvió");
    EXPECT_EQ(e.registro,
              QStringList({"Creada ForB", "ForB.Load", "Traer ForB", "ForA.Deactivate", "ForB.Activate",
                           "TxtA.GotFocus", "MostrarModal ForB", "-- dentro del modal", "ForB.QueryUnload(1)",
                           "ForB.Unload", "Ocultar ForB", "Traer ForA", "ForA.Activate", "-- Show volvió"}));
    EXPECT_EQ(e.app.SiExiste<ForB>(), nullptr);
}

// Terminar inside the modal loop is caught there, yet Show(true) still raises Terminacion
// afterwards. Code placed after a modal Show therefore does not run once the program has
// terminated.
TEST(Ventanas, ModalRaiseTerminacionSiElProgramaTermino) {
    Entorno e;
    RegistrarVentanas(e);
    // The top of the modal loop catches the end and returns, as a front end does.
    e.frente.alMostrarModal = [&](Ventana&) {
        try {
            e.app.Terminar();
        } catch (const Terminacion&) {
        }
    };
    EXPECT_THROW(e.app.Formulario<ForA>().Show(true), Terminacion);
}

// Descargar removes the window from the application at once but keeps the object alive, so the
// handler can still use TxtA. Only Recoger destroys it. The next Formulario builds a new instance,
// counted by construidas, with empty controls.
TEST(Ventanas, DescargarLiberaLaInstanciaEnRecoger) {
    Entorno e;
    RegistrarVentanas(e);
    ForA& a = e.app.Formulario<ForA>();
    a.Show();
    const int antes = VentanaPrueba::construidas;
    // A handler may unload its own window and keep using it: the instance lives until Recoger.
    a.CmdOtro->Click = [&] {
        a.Descargar();
        a.TxtA->SetText(QStringLiteral("sigue vivo"));
    };
    a.CmdOtro->Pulsar();
    EXPECT_EQ(e.app.SiExiste<ForA>(), nullptr);
    EXPECT_FALSE(e.registro.contains(QStringLiteral("Destruida ForA")));
    e.app.Recoger();
    EXPECT_EQ(e.registro.last(), QStringLiteral("Destruida ForA"));
    e.registro.clear();
    ForA& nueva = e.app.Formulario<ForA>();
    EXPECT_EQ(VentanaPrueba::construidas, antes + 1);
    EXPECT_EQ(nueva.TxtA->Text(), QString());
    EXPECT_EQ(e.registro, QStringList({"Creada ForA", "ForA.Load"}));
}

// With negarCierre, QueryUnload refuses the close. PedirCierre reports false and records
// QueryUnload(0), while Descargar records QueryUnload(1). In both cases the window stays loaded
// and visible. An Unload handler that sets cancelar refuses the close just as well.
TEST(Ventanas, QueryUnloadYUnloadPuedenCancelar) {
    Entorno e;
    RegistrarVentanas(e);
    ForA& a = e.app.Formulario<ForA>();
    a.Show();
    a.negarCierre = true;
    e.registro.clear();
    EXPECT_FALSE(a.PedirCierre());
    a.Descargar();
    EXPECT_EQ(e.registro, QStringList({"ForA.QueryUnload(0)", "ForA.QueryUnload(1)"}));
    EXPECT_EQ(e.app.SiExiste<ForA>(), &a);
    EXPECT_TRUE(a.Visible());

    a.negarCierre = false;
    a.Unload = [](bool& cancelar) { cancelar = true; };
    EXPECT_FALSE(a.PedirCierre());
    EXPECT_TRUE(a.Visible());
}

// Terminar destroys every window without QueryUnload or Unload, marks the application terminated,
// empties its window list and raises Terminacion. From then on no event reaches a handler and
// Formulario throws instead of building.
TEST(Ventanas, TerminarDescartaSinCerrarYLanzaTerminacion) {
    Entorno e;
    RegistrarVentanas(e);
    ForA& a = e.app.Formulario<ForA>();
    a.Show();
    e.app.Formulario<ForB>().Show();
    e.registro.clear();
    a.CmdOtro->Click = [&] { e.app.Terminar(); };
    EXPECT_THROW(a.CmdOtro->DispararClick(), Terminacion);
    EXPECT_EQ(e.registro, QStringList({"Destruida ForA", "Destruida ForB"}));
    EXPECT_TRUE(e.app.Terminada());
    EXPECT_EQ(e.app.Activa(), nullptr);
    EXPECT_TRUE(e.app.Ventanas().empty());
    // No event is dispatched any more, and no window is built.
    e.registro.clear();
    a.TxtA->SetText(QStringLiteral("x"));
    a.PulsarTecla(a.TxtA, 'A', 0, 'a');
    EXPECT_TRUE(e.registro.isEmpty());
    EXPECT_THROW(e.app.Formulario<ForA>(), Terminacion);
    e.app.Recoger();
}

// The clock pointer lasts only while a visible window asks for it. Hiding that window restores the
// normal pointer before its Deactivate event.
TEST(Ventanas, PunteroDeRelojMientrasUnaVentanaVisibleLoPide) {
    Entorno e;
    ForA& a = Mostrada(e);
    a.SetMousePointer(Puntero::Reloj);
    EXPECT_EQ(e.app.PunteroActual(), Puntero::Reloj);
    a.Hide();
    EXPECT_EQ(e.app.PunteroActual(), Puntero::Normal);
    EXPECT_EQ(e.registro, QStringList({"Puntero 1", "Ocultar ForA", "Puntero 0", "ForA.Deactivate"}));
}

// BuscarMenu follows captions from the bar down, with the ampersand written as in the caption; an
// unknown caption gives null. ElegirMenu under a disabled top menu does nothing, so only the
// second choice records a Click.
TEST(Ventanas, MenusPorCaptionYElegirRespetaLosDeshabilitados) {
    Entorno e;
    ForA& a = Mostrada(e);
    Menu* salir = a.BuscarMenu({QStringLiteral("Archivo"), QStringLiteral("&Salir")});
    ASSERT_NE(salir, nullptr);
    EXPECT_EQ(salir->Nombre(), QStringLiteral("MnuSalir"));
    EXPECT_EQ(a.BuscarMenu({QStringLiteral("Archivo"), QStringLiteral("Nada")}), nullptr);
    a.BarraMenu().Items()[0]->SetEnabled(false);
    a.ElegirMenu(*salir);
    a.BarraMenu().Items()[0]->SetEnabled(true);
    a.ElegirMenu(*salir);
    EXPECT_EQ(e.registro, QStringList({"MnuSalir.Click"}));
}

// Indexed controls are found as NAME(index) in any letter case. The bare name of an indexed
// control finds nothing.
TEST(Ventanas, BuscarControlPorNombreEIndice) {
    Entorno e;
    ForA& a = Mostrada(e);
    Boton& segundo = a.AgregarIndice<Boton>(QStringLiteral("CMDREG"), 2);
    EXPECT_EQ(a.BuscarControl(QStringLiteral("CMDREG(2)")), &segundo);
    EXPECT_EQ(a.BuscarControl(QStringLiteral("cmdreg(2)")), &segundo);
    EXPECT_EQ(a.BuscarControl(QStringLiteral("CMDREG")), nullptr);
    EXPECT_EQ(a.BuscarControl(QStringLiteral("TxtB")), a.TxtB);
    EXPECT_EQ(segundo.NombreCompleto(), QStringLiteral("CMDREG(2)"));
}
