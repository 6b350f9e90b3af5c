// The program's start-up through real widgets: a person types into the login window, answers
// its message box and reaches the main window, whose F3 ends the run.
#include "app/ForPwd.h"
#include "app/ModCon.h"
#include "app/Ventanas.h"
#include "common/FormatoSql.h"
#include "common/Reloj.h"
#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "qt/FrenteQt.h"
#include "tests/qt/Ayudas.h"
#include "ui/Aplicacion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

void Ejecutar(const QString& cnn, const QStringList& sentencias) {
    RecordCursor cursor;
    cursor.AbrirConexion(cnn);
    for (const QString& s : sentencias)
        cursor.Ejecutar(s);
    cursor.Cerrar();
}

// The stored form of a password, with the cheapest limits so the tests stay quick.
QString Hash(const QString& clave) {
    if (sodium_init() < 0) throw std::runtime_error("sodium");
    const QByteArray bytes = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("hash");
    return QString::fromLatin1(hash);
}

// A program folder (SYSINI.INI, its own database with a parameters row and one user) beside a
// version 3 host (DBINI.MDB with APPINI, the company's LICENCIA row), run by the Qt front end.
struct Programa {
    QTemporaryDir tmp;
    QString prog = tmp.path() + QStringLiteral("/prog/");
    QString host = tmp.path() + QStringLiteral("/host/");

    FrenteQt frente;
    RelojFijo reloj{QDateTime(QDate(2014, 3, 15), QTime(9, 30))};
    Aplicacion app{frente, frente, frente, QLocale(QLocale::Spanish, QLocale::Colombia)};
    ModCon con{app, reloj, prog};

    Programa() {
        QDir().mkpath(prog);
        QDir().mkpath(host + QStringLiteral("DATOS"));
        frente.SetAplicacion(&app);
        app.SetCarpeta(prog);
        RegistrarVentanas(app, con);
        QFile ini(prog + QStringLiteral("SYSINI.INI"));
        if (ini.open(QIODevice::WriteOnly)) ini.write("[DATASOURCE]=MSJET\r\n");
        ini.close();

        const QString cnn = Escritorio(prog + QStringLiteral("DBLIQ.mdb"));
        CrearBaseDatos(cnn);
        {
            RecordCursor cursor;
            cursor.AbrirConexion(cnn);
            CrearTablasLiquidacion(cursor);
            cursor.Cerrar();
        }
        Ejecutar(cnn,
                 {QStringLiteral(
                      "INSERT INTO USUARIOS (USU_ID,USU_NOM,USU_PWD) VALUES ('ADMIN','Administrador',") +
                      FormatoSql(Hash(QStringLiteral("Clave1")), QStringLiteral("T")) + QStringLiteral(")"),
                  QStringLiteral(
                      "INSERT INTO PARAMETROS (PAR_DIR,PAR_SML,PAR_SEG,PAR_FEC,PAR_POR,PAR_SIM,PAR_VER) "
                      "VALUES (%1,1500000,4,'2014-03-31',10,',',3)")
                      .arg(FormatoSql(host, QStringLiteral("T")))});

        const QString dbini = Escritorio(host + QStringLiteral("DBINI.MDB"));
        CrearBaseDatos(dbini);
        Ejecutar(dbini,
                 {QStringLiteral(
                      "CREATE TABLE APPINI (INI_ID INTEGER, INI_NOM VARCHAR(50), INI_DES VARCHAR(255))"),
                  QStringLiteral("INSERT INTO APPINI VALUES (1,'MOTOR','MSJET')"),
                  QStringLiteral("INSERT INTO APPINI VALUES (2,'DATOS','APP\\DATOS')"),
                  QStringLiteral("INSERT INTO APPINI VALUES (3,'ACC','ACCESO')"),
                  QStringLiteral("INSERT INTO APPINI VALUES (4,'PAR','PARAMET')"),
                  QStringLiteral("INSERT INTO APPINI VALUES (5,'MOV','MOVIM')")});
        const QString acceso = Escritorio(host + QStringLiteral("DATOS/ACCESO.mdb"));
        CrearBaseDatos(acceso);
        Ejecutar(acceso,
                 {QStringLiteral("CREATE TABLE LICENCIA (LIC_NIT VARCHAR(20), LIC_NOM VARCHAR(80))"),
                  QStringLiteral("INSERT INTO LICENCIA VALUES ('900123456-1','Transportes del Sur S.A.')")});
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
