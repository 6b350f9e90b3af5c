// The Qt front end on a window of its own: a person's keys, clicks and focus reach the neutral
// window and nothing else; message boxes; errors and the end of the run at the top of the loop.
#include "common/ErrorEjecucion.h"
#include "qt/FrenteQt.h"
#include "qt/TeclasQt.h"
#include "tests/qt/Ayudas.h"
#include "ui/Aplicacion.h"
#include "ui/Controles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A neutral window with one control of each kind the tests drive; its handlers only count calls or
// log close reasons, so each test reads these fields to see which events reached the neutral side.
class VentanaPrueba : public Ventana {
public:
    explicit VentanaPrueba(Aplicacion& app)
        : Ventana(app, QStringLiteral("VentanaPrueba")), TxtA(Agregar<CajaTexto>(QStringLiteral("TxtA"))),
          TxtB(Agregar<CajaTexto>(QStringLiteral("TxtB"))), CmdFin(Agregar<Boton>(QStringLiteral("CmdFin"))),
          DgDatos(Agregar<Grilla>(QStringLiteral("DgDatos"))),
          MeVal(Agregar<CajaMascara>(QStringLiteral("MeVal"))), OptA(Agregar<Opcion>(QStringLiteral("OptA"))),
          OptB(Agregar<Opcion>(QStringLiteral("OptB"))), CboMes(Agregar<Lista>(QStringLiteral("CboMes"))),
          CheA(Agregar<Casilla>(QStringLiteral("CheA"))) {
        SetCaption(QStringLiteral("Prueba"));
        // Sizes and positions are given to the neutral window, not to Qt; the Qt widgets are found
        // later through the names passed to Agregar.
        SetTamano(320, 270);
        TxtA.Mover(10, 10, 150, 21);
        TxtB.Mover(10, 40, 150, 21);
        CmdFin.Mover(200, 10, 100, 25);
        CmdFin.SetCaption(QStringLiteral("&Fin"));
        DgDatos.Mover(10, 80, 300, 140);
        MeVal.Mover(170, 40, 120, 21);
        // The masked-box test expects 1500,5 to read 1.500,50 under this format and the Colombian
        // locale while the box lacks focus.
        MeVal.SetFormat(QStringLiteral("#,##0.00"));
        OptA.Mover(10, 235, 80, 21);
        OptA.SetCaption(QStringLiteral("Uno"));
        OptB.Mover(90, 235, 80, 21);
        OptB.SetCaption(QStringLiteral("Dos"));
        CboMes.Mover(180, 235, 120, 21);
        for (const char* mes : {"enero", "febrero", "marzo"})
            CboMes.AddItem(QString::fromLatin1(mes));
        // The list only counts Click, so the list test can check that one Down key sent to the Qt
        // widget raised exactly one neutral Click.
        CboMes.Click = [this] { ++clicsMes; };
        CheA.Mover(180, 10, 20, 21);
        CheA.SetCaption(QStringLiteral("Marca"));
        CheA.Click = [this] { ++clicsCasilla; };
        // The box's own filter: "x" never gets in, "a" becomes "A".
        TxtA.KeyPress = [](int& k) {
            // k is taken by reference: setting it to 0 drops the key and any other value replaces
            // it, so typing xaxbx leaves Ab.
            if (k == 'x')
                k = 0;
            else if (k == 'a')
                k = 'A';
        };
        TxtB.GotFocus = [this] { ++focosB; };
        // accionFin lets a test hook extra work into the click, such as throwing an error or
        // ending the run, without a new window class.
        CmdFin.Click = [this] {
            ++clicsFin;
            if (accionFin) accionFin();
        };
        Activate = [this] { ++activaciones; };
        Deactivate = [this] { ++desactivaciones; };
        // Each close request is logged with its reason before the answer is given, so a refused
        // close still shows up in motivos.
        QueryUnload = [this](bool& cancelar, MotivoCierre motivo) {
            motivos << motivo;
            cancelar = rehusarCierre;
        };
    }

    CajaTexto& TxtA;
    CajaTexto& TxtB;
    Boton& CmdFin;
    Grilla& DgDatos;
    CajaMascara& MeVal;
    Opcion& OptA;
    Opcion& OptB;
    Lista& CboMes;
    Casilla& CheA;
    int clicsCasilla = 0;
    int focosB = 0;
    int clicsMes = 0;
    int activaciones = 0;
    int desactivaciones = 0;
    int clicsFin = 0;
    bool rehusarCierre = false;
    QVector<MotivoCierre> motivos;
    std::function<void()> accionFin;
};

// A second neutral window, centred on the screen, used to take the activation away from
// VentanaPrueba.
class VentanaDos : public Ventana {
public:
    explicit VentanaDos(Aplicacion& app)
        : Ventana(app, QStringLiteral("VentanaDos")), TxtC(Agregar<CajaTexto>(QStringLiteral("TxtC"))) {
        SetTamano(200, 60);
        TxtC.Mover(10, 10, 150, 21);
        SetStartUpPosition(PosicionInicial::CentroPantalla);
    }
    CajaTexto& TxtC;
};

// One front end and application per test, in the Colombian Spanish locale; both window classes are
// registered so Formulario can create them on demand.
struct Entorno {
    FrenteQt frente;
    Aplicacion app{frente, frente, frente, QLocale(QLocale::Spanish, QLocale::Colombia)};

    Entorno() {
        frente.SetAplicacion(&app);
        app.RegistrarVentana<VentanaPrueba>([this] { return std::make_unique<VentanaPrueba>(app); });
        app.RegistrarVentana<VentanaDos>([this] { return std::make_unique<VentanaDos>(app); });
    }
    // Once a test has ended the run, the thread's loops stay told to quit; restarting them here
    // lets the next test in the process run its own loops.
    ~Entorno() {
        if (frente.Terminado()) ReanudarBucles();
    }

    VentanaPrueba& Abrir() {
        VentanaPrueba* v = nullptr;
        // Despachar runs the lambda on the neutral side and returns true while the run goes on; v
        // is filled inside the lambda and read after it returns.
        EXPECT_TRUE(frente.Despachar([&] {
            v = &app.Formulario<VentanaPrueba>();
            v->Show(false);
        }));
        // A person's click lands in a window that is already in front.
        EXPECT_TRUE(QTest::qWaitForWindowActive(VentanaQt(QStringLiteral("VentanaPrueba"))));
        return *v;
    }
};

} // namespace

// Each case pairs a Qt key event with the classic key code, shift state and character
// TraducirTecla must give; for example, Ctrl+L expects code 76 with shift 2 and no character, and
// the keypad 5 expects code 101 with character 5.
TEST(TeclasQt, UnaTeclaDeQtEnTerminosClasicos) {
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        QString texto;
        int codigo, shift, caracter;
    };
    const std::vector<Caso> casos = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 65, 0, 'a'},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 65, 1, 'A'},
        {Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), 101, 0, '5'},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 13, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, QString(), 13, 0, 13},
        {Qt::Key_Escape, Qt::NoModifier, QString(), 27, 0, 27},
        {Qt::Key_Backtab, Qt::ShiftModifier, QString(), 9, 1, 9},
        {Qt::Key_F3, Qt::NoModifier, QString(), 114, 0, 0},
        {Qt::Key_L, Qt::ControlModifier, QStringLiteral("\x0c"), 76, 2, 0},
        {Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"), 46, 0, 0},
        {Qt::Key_Period, Qt::NoModifier, QStringLiteral("."), 190, 0, '.'},
        {Qt::Key_Ntilde, Qt::NoModifier, QStringLiteral("ñ"), 209, 0, 0xF1},
    };
    // The Qt key is streamed into each failure message so a failing case can be told apart from
    // the others.
    for (const Caso& c : casos) {
        const QKeyEvent e(QEvent::KeyPress, c.tecla, c.mod, c.texto);
        const TeclaClasica t = TraducirTecla(e);
        EXPECT_EQ(t.codigo, c.codigo) << c.tecla;
        EXPECT_EQ(t.shift, c.shift) << c.tecla;
        EXPECT_EQ(t.caracter, c.caracter) << c.tecla;
    }
}

TEST(FrenteQt, LasTeclasDeUnaPersonaPasanPorLaVentanaNeutral) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    auto* a = ControlQt<QLineEdit>(QStringLiteral("VentanaPrueba"), QStringLiteral("TxtA"));
    auto* b = ControlQt<QLineEdit>(QStringLiteral("VentanaPrueba"), QStringLiteral("TxtB"));
    ASSERT_TRUE(a && b);
    // The focus may arrive after the window turns active, so the test polls for it instead of
    // checking once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->hasFocus(); }));
    EXPECT_EQ(v.ActiveControl(), &v.TxtA);

    // The box's KeyPress decides: a swallowed key never shows, a replaced one shows changed.
    QTest::keyClicks(a, QStringLiteral("xaxbx"));
    // Both the neutral text and the Qt widget's text are checked, since the two sides hold their
    // own strings.
    EXPECT_EQ(v.TxtA.Text(), QStringLiteral("Ab"));
    EXPECT_EQ(a->text(), QStringLiteral("Ab"));

    // Caret keys are the widget's own; the box learns where the caret went.
    QTest::keyClick(a, Qt::Key_Home);
    QTest::keyClicks(a, QStringLiteral("c"));
    EXPECT_EQ(v.TxtA.Text(), QStringLiteral("cAb"));
    // Home put the caret at 0 and typing c moved it to 1, which the neutral box must report as
    // SelStart.
    EXPECT_EQ(v.TxtA.SelStart(), 1);
    QTest::keyClick(a, Qt::Key_End);
    QTest::keyClick(a, Qt::Key_Backspace);
    EXPECT_EQ(v.TxtA.Text(), QStringLiteral("cA"));
    EXPECT_EQ(a->text(), QStringLiteral("cA"));

    // Tab moves the neutral focus and types nothing; Qt's focus follows.
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(v.ActiveControl(), &v.TxtB);
    EXPECT_TRUE(b->hasFocus());
    // focosB counts GotFocus on TxtB; Tab raises it to 1, and the SetFocus from code below brings
    // it to 2.
    EXPECT_EQ(v.focosB, 1);
    EXPECT_EQ(a->text(), QStringLiteral("cA"));

    // A click into a box gives it the focus; code moving the focus moves Qt's too.
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(v.ActiveControl(), &v.TxtA);
    EXPECT_TRUE(a->hasFocus());
    // Code that moves the focus runs through Despachar, as every neutral-side call in these tests
    // does, and Qt's focus is checked after it returns.
    ASSERT_TRUE(e.frente.Despachar([&] { v.TxtB.SetFocus(); }));
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(v.focosB, 2);

    // Text set by code shows, with its selection.
    ASSERT_TRUE(e.frente.Despachar([&] {
        v.TxtB.SetText(QStringLiteral("hola"));
        v.TxtB.SetSelStart(0);
        v.TxtB.SetSelLength(4);
    }));
    EXPECT_EQ(b->text(), QStringLiteral("hola"));
    EXPECT_EQ(b->selectedText(), QStringLiteral("hola"));
    // With all four letters selected, typing z replaces them, leaving only z.
    QTest::keyClicks(b, QStringLiteral("z"));
    EXPECT_EQ(v.TxtB.Text(), QStringLiteral("z"));
}

TEST(FrenteQt, LaCajaConMascaraMuestraSuFormatoMientrasNoTieneElFoco) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    auto* me = ControlQt<QLineEdit>(QStringLiteral("VentanaPrueba"), QStringLiteral("MeVal"));
    ASSERT_TRUE(me);
    ASSERT_TRUE(e.frente.Despachar([&] { v.MeVal.SetText(QStringLiteral("1500,5")); }));
    // Unfocused, the box shows 1500,5 formatted as 1.500,50; focused, it shows the raw text for
    // editing; and after Tab the edited 1500,57 is formatted again.
    EXPECT_EQ(me->text(), QStringLiteral("1.500,50"));
    QTest::mouseClick(me, Qt::LeftButton);
    EXPECT_EQ(v.ActiveControl(), &v.MeVal);
    EXPECT_EQ(me->text(), QStringLiteral("1500,5"));
    QTest::keyClick(me, Qt::Key_End);
    QTest::keyClicks(me, QStringLiteral("7"));
    EXPECT_EQ(v.MeVal.Text(), QStringLiteral("1500,57"));
    QTest::keyClick(me, Qt::Key_Tab);
    EXPECT_NE(v.ActiveControl(), &v.MeVal);
    EXPECT_EQ(me->text(), QStringLiteral("1.500,57"));
}

TEST(FrenteQt, OpcionesYListasLasDecideLaVentanaNeutral) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    auto* a = ControlQt<QRadioButton>(QStringLiteral("VentanaPrueba"), QStringLiteral("OptA"));
    auto* b = ControlQt<QRadioButton>(QStringLiteral("VentanaPrueba"), QStringLiteral("OptB"));
    auto* cbo = ControlQt<QComboBox>(QStringLiteral("VentanaPrueba"), QStringLiteral("CboMes"));
    ASSERT_TRUE(a && b && cbo);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(v.OptA.Value());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(v.OptB.Value());
    EXPECT_FALSE(v.OptA.Value());
    // Qt's radio state must follow the neutral choice: choosing B clears A on both sides.
    EXPECT_FALSE(a->isChecked());
    // A second click leaves the option chosen, as the neutral window says.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->isChecked());

    EXPECT_EQ(cbo->count(), 3);
    // The list starts with no item chosen, index -1; with focus on it, Down must pick index 0 and
    // raise one Click.
    EXPECT_EQ(cbo->currentIndex(), -1);
    ASSERT_TRUE(e.frente.Despachar([&] { v.CboMes.SetFocus(); }));
    QTest::keyClick(cbo, Qt::Key_Down);
    EXPECT_EQ(v.CboMes.ListIndex(), 0);
    EXPECT_EQ(v.clicsMes, 1);
    // Setting index 2 from code must show marzo, the third item.
    ASSERT_TRUE(e.frente.Despachar([&] { v.CboMes.SetListIndex(2); }));
    EXPECT_EQ(cbo->currentText(), QStringLiteral("marzo"));
}

TEST(FrenteQt, LaCasillaLaDecideLaVentanaNeutral) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    auto* che = ControlQt<QCheckBox>(QStringLiteral("VentanaPrueba"), QStringLiteral("CheA"));
    ASSERT_TRUE(che);
    EXPECT_EQ(che->text(), QStringLiteral("Marca"));
    QTest::mouseClick(che, Qt::LeftButton);
    EXPECT_TRUE(v.CheA.Value());
    QTest::mouseClick(che, Qt::LeftButton);
    EXPECT_FALSE(v.CheA.Value());
    // Two clicks turn the box on, then off, and each one raises the neutral Click.
    EXPECT_EQ(v.clicsCasilla, 2);
    ASSERT_TRUE(e.frente.Despachar([&] { v.CheA.SetValue(true); }));
    EXPECT_TRUE(che->isChecked());
}

TEST(FrenteQt, ClicYCuadroDeCierreVanALaVentanaNeutral) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    QWidget* w = VentanaQt(QStringLiteral("VentanaPrueba"));
    auto* fin = ControlQt<QPushButton>(QStringLiteral("VentanaPrueba"), QStringLiteral("CmdFin"));
    ASSERT_TRUE(w && fin);
    EXPECT_EQ(fin->text(), QStringLiteral("&Fin"));

    QTest::mouseClick(fin, Qt::LeftButton);
    EXPECT_EQ(v.clicsFin, 1);
    EXPECT_EQ(v.ActiveControl(), &v.CmdFin);

    // The close box asks the window, which may refuse.
    v.rehusarCierre = true;
    // close() sends Qt's close event, which must reach QueryUnload with reason CuadroCierre; with
    // rehusarCierre true the close is cancelled, so the widget stays visible and the application
    // still holds the window.
    w->close();
    ASSERT_EQ(v.motivos.size(), 1);
    EXPECT_EQ(v.motivos[0], MotivoCierre::CuadroCierre);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(e.app.SiExiste<VentanaPrueba>(), &v);

    v.rehusarCierre = false;
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Once allowed, the close hides the widget and the application drops the window, so SiExiste
    // gives null.
    EXPECT_EQ(e.app.SiExiste<VentanaPrueba>(), nullptr);
}

TEST(FrenteQt, LaGrillaMuestraSusFilasYSigueLaFilaActual) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    auto* tabla = ControlQt<QTableView>(QStringLiteral("VentanaPrueba"), QStringLiteral("DgDatos"));
    ASSERT_TRUE(tabla);
    int cambiosDeFila = 0;
    ASSERT_TRUE(e.frente.Despachar([&] {
        v.DgDatos.RowColChange = [&] { ++cambiosDeFila; };
        // Three rows by three columns; the column captions, visibility, format and width are
        // changed and then applied with ColumnasCambiadas, all inside one Despachar.
        v.DgDatos.SetDataSource(std::make_shared<TablaDatos>(
            QStringList{QStringLiteral("VIA_PLA"), QStringLiteral("VIA_ID"), QStringLiteral("VIA_VAL")},
            QVector<QVector<QVariant>>{{QStringLiteral("1001"), 7, 1500.5},
                                       {QStringLiteral("1002"), 8, 250000.0},
                                       {QStringLiteral("1003"), 9, -3.0}}));
        v.DgDatos.Columna(0).caption = QStringLiteral("Manifiesto");
        v.DgDatos.Columna(1).visible = false;
        v.DgDatos.Columna(2).caption = QStringLiteral("Valor");
        v.DgDatos.Columna(2).formato = QStringLiteral("#,##0.00");
        v.DgDatos.Columna(2).ancho = 120;
        v.DgDatos.ColumnasCambiadas();
    }));
    QAbstractItemModel* m = tabla->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Manifiesto"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    EXPECT_TRUE(tabla->isColumnHidden(1));
    EXPECT_EQ(tabla->columnWidth(2), 120);
    // The model must give the same text as the grid's Texto for row 1, column 2, and align the
    // numeric column right and the text column left.
    EXPECT_EQ(m->index(1, 2).data().toString(), v.DgDatos.Texto(1, 2));
    EXPECT_TRUE(m->index(1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(m->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    // Right after loading, the first row is the current one.
    EXPECT_EQ(tabla->currentIndex().row(), 0);

    // A click on a row makes it the grid's row; code moving the row moves the selection.
    const int antes = cambiosDeFila;
    // The click goes to the viewport, at the centre of row 2's first cell, because a table view
    // takes its mouse events on its viewport.
    QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(m->index(2, 0)).center());
    EXPECT_EQ(v.DgDatos.Row(), 2);
    // One click must raise RowColChange exactly once.
    EXPECT_EQ(cambiosDeFila, antes + 1);
    ASSERT_TRUE(e.frente.Despachar([&] { v.DgDatos.SetRow(1); }));
    EXPECT_EQ(tabla->currentIndex().row(), 1);
    EXPECT_TRUE(tabla->selectionModel()->isRowSelected(1));
}

TEST(FrenteQt, UnaPersonaCambiaDeVentanaYUnaCajaNoLaDesactiva) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    // Opening and activating the first window counts one activation.
    EXPECT_EQ(v.activaciones, 1);
    VentanaDos* dos = nullptr;
    ASSERT_TRUE(e.frente.Despachar([&] {
        dos = &e.app.Formulario<VentanaDos>();
        dos->Show(false);
    }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(VentanaQt(QStringLiteral("VentanaDos"))));
    EXPECT_EQ(e.app.Activa(), dos);
    // Showing the second window takes the activation, and the first is deactivated once.
    EXPECT_EQ(v.desactivaciones, 1);

    // The window system brings the first window back, as a person's click on it does.
    QWidget* primera = VentanaQt(QStringLiteral("VentanaPrueba"));
    primera->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(primera));
    EXPECT_EQ(e.app.Activa(), &v);
    EXPECT_EQ(v.activaciones, 2);

    // Its message box takes the keyboard for a while without deactivating it.
    Contestador contestador;
    contestador.Responder(QStringLiteral("Aceptar"));
    ASSERT_TRUE(e.frente.Despachar([&] {
        e.app.Mensajes().Mostrar(QStringLiteral("Hola"), Msg::Informacion, QStringLiteral("Aviso"));
    }));
    ASSERT_EQ(contestador.cajas.size(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(primera));
    EXPECT_EQ(e.app.Activa(), &v);
    // The counters stay at 2 and 1: a modal box over the window does not change the neutral active
    // window.
    EXPECT_EQ(v.activaciones, 2);
    EXPECT_EQ(v.desactivaciones, 1);
}

// Each case gives a neutral style (buttons plus icon, optionally a default button), the reply the
// Contestador sends, what the box must show, and what Mostrar must return.
TEST(FrenteQt, LasCajasDeMensajeTienenLosBotonesYRespuestasClasicos) {
    struct Caso {
        int estilo;
        QString respuesta;
        QStringList botones;
        QString porDefecto;
        QMessageBox::Icon icono;
        int esperado;
    };
    // Sí is kept in one variable because several cases use it both as the reply and in the button
    // lists.
    const QString si = QStringLiteral("Sí");
    // Esc must give Cancelar where the box has it, otherwise the only button (Aceptar) or No in a
    // Sí/No box; Enter picks the default button, such as Omitir with Boton3 or No with Boton2.
    const std::vector<Caso> casos = {
        {Msg::Aceptar + Msg::Informacion,
         QStringLiteral("Aceptar"),
         {QStringLiteral("Aceptar")},
         QStringLiteral("Aceptar"),
         QMessageBox::Information,
         Msg::RespAceptar},
        {Msg::Aceptar + Msg::Critico,
         QStringLiteral("Esc"),
         {QStringLiteral("Aceptar")},
         QStringLiteral("Aceptar"),
         QMessageBox::Critical,
         Msg::RespAceptar},
        {Msg::AceptarCancelar + Msg::Exclamacion,
         QStringLiteral("Esc"),
         {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")},
         QStringLiteral("Aceptar"),
         QMessageBox::Warning,
         Msg::RespCancelar},
        {Msg::AnularReintentarOmitir + Msg::Critico + Msg::Boton3,
         QStringLiteral("Enter"),
         {QStringLiteral("Anular"), QStringLiteral("Reintentar"), QStringLiteral("Omitir")},
         QStringLiteral("Omitir"),
         QMessageBox::Critical,
         Msg::RespOmitir},
        {Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2,
         si,
         {si, QStringLiteral("No"), QStringLiteral("Cancelar")},
         QStringLiteral("No"),
         QMessageBox::Question,
         Msg::RespSi},
        {Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2,
         QStringLiteral("Enter"),
         {si, QStringLiteral("No"), QStringLiteral("Cancelar")},
         QStringLiteral("No"),
         QMessageBox::Question,
         Msg::RespNo},
        {Msg::SiNoCancelar + Msg::Pregunta,
         QStringLiteral("Esc"),
         {si, QStringLiteral("No"), QStringLiteral("Cancelar")},
         si,
         QMessageBox::Question,
         Msg::RespCancelar},
        {Msg::SiNo + Msg::Pregunta + Msg::Boton2,
         QStringLiteral("Esc"),
         {si, QStringLiteral("No")},
         QStringLiteral("No"),
         QMessageBox::Question,
         Msg::RespNo},
        {Msg::ReintentarCancelar + Msg::Critico,
         QStringLiteral("Reintentar"),
         {QStringLiteral("Reintentar"), QStringLiteral("Cancelar")},
         QStringLiteral("Reintentar"),
         QMessageBox::Critical,
         Msg::RespReintentar},
    };
    // One environment serves every case, and Mostrar is called straight on the front end rather
    // than through Despachar.
    Entorno e;
    for (const Caso& c : casos) {
        // A fresh Contestador per case, so cajas holds only that case's box and its timer stops at
        // the end of the iteration.
        Contestador contestador;
        contestador.Responder(c.respuesta);
        const int r = e.frente.Mostrar(QStringLiteral("¿Seguro?"), c.estilo, QStringLiteral("Título"));
        EXPECT_EQ(r, c.esperado) << c.estilo << " " << c.respuesta.toStdString();
        ASSERT_EQ(contestador.cajas.size(), 1);
        const CajaVista& caja = contestador.cajas[0];
        EXPECT_EQ(caja.texto, QStringLiteral("¿Seguro?"));
        EXPECT_EQ(caja.titulo, QStringLiteral("Título"));
        EXPECT_EQ(caja.botones, c.botones) << c.estilo;
        EXPECT_EQ(caja.porDefecto, c.porDefecto) << c.estilo;
        EXPECT_EQ(caja.icono, c.icono) << c.estilo;
    }
}

TEST(FrenteQt, UnErrorQueEscapaSeMuestraYLaEjecucionSigue) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    Contestador contestador;
    contestador.Responder(QStringLiteral("Aceptar"));
    // The click handler throws a run-time error numbered 380 from inside the neutral click.
    v.accionFin = [] {
        throw ErrorEjecucion(380, QStringLiteral("Valor de propiedad no válido"), QStringLiteral("Prueba"));
    };
    // From a real click: the exception stops at the top of the loop, not in Qt.
    auto* fin = ControlQt<QPushButton>(QStringLiteral("VentanaPrueba"), QStringLiteral("CmdFin"));
    ASSERT_TRUE(fin);
    QTest::mouseClick(fin, Qt::LeftButton);
    // The error must appear as a critical box titled with its number, without ending the run; a
    // second click with no handler still counts, so the window keeps working.
    ASSERT_EQ(contestador.cajas.size(), 1);
    EXPECT_EQ(contestador.cajas[0].titulo, QStringLiteral("Error No. 380"));
    EXPECT_EQ(contestador.cajas[0].texto, QStringLiteral("Valor de propiedad no válido"));
    EXPECT_EQ(contestador.cajas[0].icono, QMessageBox::Critical);
    EXPECT_FALSE(e.frente.Terminado());
    EXPECT_TRUE(fin->isVisible());
    v.accionFin = nullptr;
    QTest::mouseClick(fin, Qt::LeftButton);
    EXPECT_EQ(v.clicsFin, 2);
}

// The window's pointer and the screen pointer both ask for the hourglass, but Qt must hold only
// one override: it stays while either still asks for it and goes only when both are back to
// normal.
TEST(FrenteQt, ElRelojDeArenaEsUnaSolaSustitucionDelPuntero) {
    Entorno e;
    VentanaPrueba& v = e.Abrir();
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(e.frente.Despachar([&] { v.SetMousePointer(Puntero::Reloj); }));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ASSERT_TRUE(e.frente.Despachar([&] { e.app.SetPunteroPantalla(Puntero::Reloj); }));
    ASSERT_TRUE(e.frente.Despachar([&] { v.SetMousePointer(Puntero::Normal); }));
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(e.frente.Despachar([&] { e.app.SetPunteroPantalla(Puntero::Normal); }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The click is queued on a zero-delay timer because Show(true) blocks inside Despachar; the timer
// fires in that modal loop and clicks Fin, whose handler calls Terminar.
TEST(FrenteQt, ElFinDeLaEjecucionSaleDeTodosLosBucles) {
    Entorno e;
    bool volvio = false;
    QTimer::singleShot(0, [] {
        auto* fin = ControlQt<QPushButton>(QStringLiteral("VentanaPrueba"), QStringLiteral("CmdFin"));
        ASSERT_TRUE(fin);
        QTest::mouseClick(fin, Qt::LeftButton);
    });
    const bool sigue = e.frente.Despachar([&] {
        VentanaPrueba& v = e.app.Formulario<VentanaPrueba>();
        v.accionFin = [&] { e.app.Terminar(); };
        v.Show(true);
        volvio = true;
    });
    // Terminar must leave every loop: Despachar returns false, the line after Show(true) never
    // runs, and the Qt window is gone.
    EXPECT_FALSE(sigue);
    EXPECT_FALSE(volvio);
    EXPECT_TRUE(e.frente.Terminado());
    EXPECT_EQ(VentanaQt(QStringLiteral("VentanaPrueba")), nullptr);
    // Nothing is dispatched any more.
    bool corrio = false;
    // After the end, Despachar must refuse new work and must not run it.
    EXPECT_FALSE(e.frente.Despachar([&] { corrio = true; }));
    EXPECT_FALSE(corrio);
}

// A classic filter alternates descriptions and patterns, separated by |; the Qt form keeps a
// description that already has brackets, adds the patterns in brackets with ; turned into spaces
// when it has none, and joins the entries with ;;.
TEST(FrenteQt, FiltroDeArchivosEnFormaQt) {
    EXPECT_EQ(FrenteQt::FiltroQt(QStringLiteral("Copias (*.arj)|*.arj")), QStringLiteral("Copias (*.arj)"));
    EXPECT_EQ(FrenteQt::FiltroQt(QStringLiteral("Copias|*.arj;*.zip|Todos (*.*)|*.*")),
              QStringLiteral("Copias (*.arj *.zip);;Todos (*.*)"));
}
