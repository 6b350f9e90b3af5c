// The program's start-up through real widgets: a person types into the login window, answers
// its message box and reaches the main window, whose F3 ends the run.
#include "app/ForPwd.h"
#include "app/ModCon.h"
#include "app/Ventanas.h"
#include "common/Reloj.h"
#include "qt/FrenteQt.h"
#include "soporte/ProgramaPrueba.h"
#include "tests/qt/Ayudas.h"
#include "ui/Aplicacion.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The start-up's program folder (SYSINI.INI, its own database with a parameters row and one
// user, a version 3 host), run by the Qt front end.
struct Programa {
    PruebaPrograma::CarpetaPrograma carpeta{PruebaPrograma::DatosArranque()};
    FrenteQt frente;
    RelojFijo reloj{QDateTime(QDate(2014, 3, 15), QTime(9, 30))};
    Aplicacion app{frente, frente, frente, QLocale(QLocale::Spanish, QLocale::Colombia)};
    ModCon con{app, reloj, carpeta.Dir()};

    Programa() {
        frente.SetAplicacion(&app);
        app.SetCarpeta(carpeta.Dir());
        RegistrarVentanas(app, con);
    }
    ~Programa() {
        if (frente.Terminado()) ReanudarBucles();
    }
};

} // namespace

TEST(ProgramaQt, UnaPersonaEntraConSuClaveYSaleConF3) {
    Programa p;
    Contestador contestador;
    contestador.Responder(QStringLiteral("Aceptar")); // the wrong password
    contestador.Responder(QStringLiteral("Sí"));      // "En realidad desea salir ...?"

    // The login window is modal: the person acts from inside its event loop.
    bool escribio = false;
    QTimer::singleShot(0, [&] {
        auto* id = ControlQt<QLineEdit>(QStringLiteral("ForPwd"), QStringLiteral("TxtId"));
        auto* cla = ControlQt<QLineEdit>(QStringLiteral("ForPwd"), QStringLiteral("TxtCla"));
        ASSERT_TRUE(id && cla);
        ASSERT_TRUE(QTest::qWaitFor([&] { return id->hasFocus(); }));
        ForPwd* pwd = p.app.SiExiste<ForPwd>();
        ASSERT_TRUE(pwd);

        // What the person types is what the window holds; the box keeps to its 8 characters.
        QTest::keyClicks(id, QStringLiteral("ADMIN"));
        EXPECT_EQ(pwd->TxtId.Text(), QStringLiteral("ADMIN"));
        QTest::keyClick(id, Qt::Key_Return); // Enter moves on to the password
        EXPECT_EQ(pwd->ActiveControl(), &pwd->TxtCla);
        EXPECT_TRUE(cla->hasFocus());
        QTest::keyClicks(cla, QStringLiteral("clave1-demasiado"));
        EXPECT_EQ(pwd->TxtCla.Text(), QStringLiteral("clave1-d"));
        EXPECT_EQ(cla->echoMode(), QLineEdit::Password);

        // A wrong password: the message box is answered and the focus stays in the password.
        QTest::keyClick(cla, Qt::Key_Return);
        EXPECT_EQ(pwd->Fallos(), 1);
        EXPECT_EQ(pwd->ActiveControl(), &pwd->TxtCla);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cla->hasFocus(); }));
        // The full box takes no more; a selection made with the keyboard is replaced.
        QTest::keyClicks(cla, QStringLiteral("x"));
        EXPECT_EQ(pwd->TxtCla.Text(), QStringLiteral("clave1-d"));
        QTest::keyClick(cla, Qt::Key_Home, Qt::ShiftModifier);
        EXPECT_EQ(pwd->TxtCla.SelStart(), 0);
        EXPECT_EQ(pwd->TxtCla.SelLength(), 8);
        QTest::keyClicks(cla, QStringLiteral("Clave1"));
        EXPECT_EQ(pwd->TxtCla.Text(), QStringLiteral("Clave1"));
        escribio = true;
        QTest::keyClick(cla, Qt::Key_Return);
    });
    ASSERT_TRUE(p.frente.Despachar([&] { p.con.Main(); }));
    ASSERT_TRUE(escribio);

    ASSERT_GE(contestador.cajas.size(), 1);
    EXPECT_EQ(contestador.cajas[0].texto, QStringLiteral("La contraseña es incorrecta!"));
    EXPECT_EQ(contestador.cajas[0].titulo, QStringLiteral("Solicitud de contraseña"));
    EXPECT_EQ(p.con.UsuarioActual, QStringLiteral("ADMIN"));

    // The main window, with its menus, in front.
    auto* principal = qobject_cast<QMainWindow*>(VentanaQt(QStringLiteral("ForMain")));
    ASSERT_TRUE(principal);
    EXPECT_EQ(principal->windowTitle(), QStringLiteral("Liquidación de Rodavia - Menu Principal "));
    EXPECT_EQ(VentanaQt(QStringLiteral("ForPwd")), nullptr);
    QStringList menus;
    for (QAction* a : principal->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&Archivo"), QStringLiteral("&Procesos"),
                                  QStringLiteral("&Informes"), QStringLiteral("&Acerca de ...")}));

    // F3 asks once whether to leave; Sí ends the run.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
    QWidget* foco = QApplication::focusWidget();
    EXPECT_EQ(foco->window(), principal);
    QTest::keyClick(foco, Qt::Key_F3);
    ASSERT_EQ(contestador.cajas.size(), 2);
    EXPECT_EQ(contestador.cajas[1].texto, QStringLiteral("En realidad desea salir del sistema ahora ? "));
    EXPECT_EQ(contestador.cajas[1].porDefecto, QStringLiteral("No"));
    EXPECT_TRUE(p.frente.Terminado());
    EXPECT_EQ(VentanaQt(QStringLiteral("ForMain")), nullptr);
}
