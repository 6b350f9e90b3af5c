// The run's context and the start-up windows, driven through the neutral window layer with a
// scripted front end, on a real program folder: SYSINI.INI, the own SQLite database with every
// table and one user, and a version 3 host folder (DBINI.MDB, the company's LICENCIA row).
#include "app/ForAce.h"
#include "app/ForMain.h"
#include "app/ForPmt.h"
#include "app/ForPwd.h"
#include "app/ModCon.h"
#include "app/Registro.h"
#include "app/Ventanas.h"
#include "common/ErrorEjecucion.h"
#include "common/Valores.h"
#include "soporte/ProgramaPrueba.h"
#include "soporte/Soporte.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// A front end without a screen: a modal window runs the script given for its name, which acts
// on the window as a person would and must close it (or end the program).
class FrentePrueba : public PruebaPrograma::FrenteMudo {
public:
    std::map<QString, std::function<void(Ventana&)>> guiones;
    QStringList mostradas;

    // Records every window's name before the modal check, so `mostradas` also lists windows shown
    // without a modal wait. It then returns at once for those windows, since nothing is waiting on
    // them.
    void Mostrar(Ventana& v, bool modal) override {
        mostradas << v.Nombre();
        if (!modal) return;
        const auto guion = guiones.find(v.Nombre());
        // `ASSERT_NE` only returns from this void method. A modal window that has no script fails
        // the test, and it is left as it was rather than closed.
        ASSERT_NE(guion, guiones.end()) << "sin guion para " << v.Nombre().toStdString();
        guion->second(v);
        // A modal window returns only once closed: a script that leaves it open is a failure,
        // and closing it keeps the start-up from waiting for ever.
        if (v.Visible()) {
            ADD_FAILURE() << "el guion dejó abierta " << v.Nombre().toStdString();
            // Unloads the window the script left open, so that the caller of `Mostrar` can go on
            // after the failure is recorded.
            v.Descargar();
        }
    }
};

// The printer set-up is accepted, and its title kept.
class DialogosPrueba : public PruebaPrograma::DialogosMudos {
public:
    // Answering true stands for an accepted set-up. The title is kept so a test can check which
    // caption the menu passed, as `MenusDisponiblesYAcercaDe` does with "Configurar Impresora".
    bool ConfigurarImpresora(const QString& titulo) override {
        impresora << titulo;
        return true;
    }
    QStringList impresora;
};

using PruebaPrograma::Leer;

// Types through the window's own key handling rather than through `SetText`. Key filters and Enter
// handlers therefore act as they would for a person.
void Escribir(Ventana& v, CajaTexto& caja, const QString& texto) {
    caja.SetFocus();
    // Clearing first means a later login attempt replaces the earlier text instead of adding to
    // it.
    caja.SetText(QString());
    for (const QChar c : texto)
        v.Teclear(&caja, c.unicode());
}

// The start-up's program folder, whose company name has blanks around it; with or without the
// parameters row.
PruebaPrograma::Datos DatosPrograma(bool conParametros) {
    // `parametros` set to false leaves the folder without a PARAMETROS row. The start-up then
    // opens ForPmt before the login, as `SinParametrosPideLosParametros...` shows.
    PruebaPrograma::Datos d = PruebaPrograma::DatosArranque();
    d.parametros = conParametros;
    // The surrounding blanks let the tests check that ForMain shows the company name trimmed.
    d.empresa = QStringLiteral("  Transportes del Sur S.A.  ");
    return d;
}

// Members are built in declaration order, and that order matters. `carpeta` comes first, so the
// folder exists before `prog`, `host` and `cnn` read its paths. The message, front-end and dialog
// doubles come before `app`, which holds references to them. `app` comes before `con`, which is
// built on it.
struct Programa {
    PruebaPrograma::CarpetaPrograma carpeta;
    QString prog = carpeta.Dir();
    QString host = carpeta.DirHost();
    QString cnn = carpeta.CnnPropia();

    MensajesDePrueba mensajes;
    FrentePrueba frente;
    DialogosPrueba dialogos;
    // 15 March 2014 is the working date that replaces an invalid parameter date in the start-up
    // test.
    RelojFijo reloj{QDateTime(QDate(2014, 3, 15), QTime(9, 30))};
    // The Colombian Spanish locale makes the comma the decimal symbol, so a point typed in an
    // amount field becomes a comma.
    Aplicacion app{frente, mensajes, dialogos, QLocale(QLocale::Spanish, QLocale::Colombia)};
    ModCon con{app, reloj, prog};

    explicit Programa(bool conParametros = true) : carpeta(DatosPrograma(conParametros)) {
        // The folder must be set and the windows registered before `Main` or `Formulario` can
        // create ForPmt, ForPwd, ForMain or ForAce.
        app.SetCarpeta(prog);
        RegistrarVentanas(app, con);
    }

    // The login script: each attempt types an identifier and a password and presses Aceptar.
    void Login(const QVector<QPair<QString, QString>>& intentos) {
        // The lambda captures the attempts by value, so they outlive this call. All attempts run
        // within the one modal showing of ForPwd. The case lists therefore end either with the
        // right password or with the third wrong one.
        frente.guiones[QStringLiteral("ForPwd")] = [intentos](Ventana& v) {
            auto& pwd = static_cast<ForPwd&>(v);
            for (const auto& [id, clave] : intentos) {
                Escribir(v, pwd.TxtId, id);
                Escribir(v, pwd.TxtCla, clave);
                pwd.Command1.Pulsar();
            }
        };
    }

    // Lists the titles of all message boxes in the order they were shown, so one comparison checks
    // both which boxes appeared and their sequence.
    QStringList Titulos() const {
        QStringList t;
        for (const auto& c : mensajes.cajas)
            t << c.titulo;
        return t;
    }
};

// ---------------------------------------------------------------------------------------------

TEST(Contexto, LosObjetosCompartidosSoloExistenEntreLaCreacionYElFin) {
    // Checks that the error handler, the settings object and the SQL object can be used only after
    // `CrearObjetos` and before the program ends.
    Programa p;
    // Gives true only when the call throws `ErrorEjecucion` with `ObjetoNoEstablecido`. A call
    // that does not throw, or throws another number, gives false. Other exception types propagate
    // and fail the test.
    const auto esNoEstablecido = [](const std::function<void()>& uso) {
        try {
            uso();
        } catch (const ErrorEjecucion& e) {
            return e.Numero() == NumErr::ObjetoNoEstablecido;
        }
        return false;
    };
    const std::function<void()> usos[] = {[&] { p.con.Err(); }, [&] { p.con.Ini(); }, [&] { p.con.Sql(); }};
    EXPECT_FALSE(p.con.ObjetosCreados());
    for (const auto& uso : usos)
        EXPECT_TRUE(esNoEstablecido(uso));

    p.con.CrearObjetos();
    EXPECT_TRUE(p.con.ObjetosCreados());
    for (const auto& uso : usos)
        EXPECT_NO_THROW(uso());

    // `TerminarAplicacion` ends by throwing `Terminacion`. The checks that follow show the shared
    // objects were already released by then.
    EXPECT_THROW(p.con.TerminarAplicacion(), Terminacion);
    EXPECT_FALSE(p.con.ObjetosCreados());
    for (const auto& uso : usos)
        EXPECT_TRUE(esNoEstablecido(uso));
}

TEST(Contexto, DescargarInformaUnFalloUnaVezYVuelveADescargar) {
    struct Caso {
        int fallos;
        bool descargada;
    };
    // With one failure, the failure is reported and the second attempt unloads the window. With
    // two, only the first failure produces a box and the window stays visible, so the second
    // attempt fails without another message.
    for (const Caso c : {Caso{1, true}, Caso{2, false}}) {
        Programa p;
        p.con.CrearObjetos();
        ForAce& ace = p.app.Formulario<ForAce>();
        ace.Show(false);
        int pendientes = c.fallos;
        // The post-decrement makes the handler throw exactly `c.fallos` times. For example,
        // `pendientes` 1 throws on the first call and passes on the second.
        ace.Unload = [&](bool&) {
            if (pendientes-- > 0)
                throw ErrorEjecucion(NumErr::FalloSentencia, QStringLiteral("No se pudo"),
                                     QStringLiteral("ForAce"));
        };
        // Queues Aceptar as the answer to the critical Aceptar/Cancelar box that the failed unload
        // raises.
        p.mensajes.Responder(Msg::RespAceptar);
        p.con.Descargar(ace);
        ASSERT_EQ(p.mensajes.cajas.size(), 1) << c.fallos;
        EXPECT_EQ(p.mensajes.cajas[0].estilo, Msg::Critico + Msg::AceptarCancelar);
        EXPECT_TRUE(
            p.mensajes.cajas[0].texto.startsWith(QStringLiteral("Se ha producido un error!\r\nNo se pudo")));
        EXPECT_EQ(ace.Visible(), !c.descargada) << c.fallos;
    }
}

TEST(FiltrarTecla, CadaClaseDejaPasarSoloLoSuyo) {
    struct Caso {
        int tecla;
        const char* clase;
        const char* extra;
        const char* simbolo;
        int esperado;
    };
    const int ene = 241, ENE = 209;
    // `FiltrarTeclaClase` returns the key to accept, possibly replaced, or 0 to swallow it. In the
    // " ## " case, blanks around the class are ignored. With the symbol ".," only its first
    // character, '.', is used.
    const std::vector<Caso> casos = {
        // Control keys pass every class.
        {8, "##", "", ",", 8},
        {9, "$$", "", ",", 9},
        {13, "0123", "", ",", 13},
        {27, "**", "", ",", 27},
        // Amounts: digits; point and comma become the decimal symbol's first character.
        {'7', "##", "", ",", '7'},
        {'.', "##", "", ",", ','},
        {',', "##", "", ".", '.'},
        {'.', " ## ", "", ".,", '.'},
        {'-', "##", "", ",", 0},
        {' ', "##", "", ",", 0},
        {'a', "##", "", ",", 0},
        // Letters, and letters with digits; no case folding, no ñ.
        {'a', "$$", "", ",", 'a'},
        {'Z', "$$", "", ",", 'Z'},
        {'5', "$$", "", ",", 0},
        {ene, "$$", "", ",", 0},
        {'5', "$#", "", ",", '5'},
        {'q', "$#", "", ",", 'q'},
        {'-', "$#", "", ",", 0},
        // Codes: the hyphen as an extra; ñ and the blank stay out.
        {'-', "$#", "-", ",", '-'},
        {ene, "$#", "-", ",", 0},
        {' ', "$#", "-", ",", 0},
        // The concept name's extras: the blank inside them admits the space bar.
        {' ', "$#", "-./&Ññ ", ",", ' '},
        {ENE, "$#", "-./&Ññ ", ",", ENE},
        {'&', "$#", "-./&Ññ ", ",", '&'},
        {'*', "$#", "-./&Ññ ", ",", 0},
        // Free text, a blank class counting as such: all but | ' $ & #.
        {'\'', "**", "", ",", 0},
        {'|', "", "", ",", 0},
        {'$', "  ", "", ",", 0},
        {'&', "**", "", ",", 0},
        {'#', "**", "", ",", 0},
        {ene, "", "", ",", ene},
        {'!', "**", "", ",", '!'},
        // A literal class: its own characters, exact case.
        {'3', "0123456789", "", ",", '3'},
        {'x', "0123456789", "", ",", 0},
        {'a', "ABC", "", ",", 0},
        {'B', "ABC", "", ",", 'B'},
        // An extra of blanks only gives nothing back.
        {' ', "##", "   ", ",", 0},
    };
    // Each failure names the key, class and extra, so a broken row can be found in the table.
    for (const auto& c : casos)
        EXPECT_EQ(FiltrarTeclaClase(c.tecla, QString::fromUtf8(c.clase), QString::fromUtf8(c.extra),
                                    QString::fromUtf8(c.simbolo)),
                  c.esperado)
            << "tecla " << c.tecla << " clase '" << c.clase << "' extra '" << c.extra << "'";
}

TEST(FiltrarTecla, UsaElSimboloConfiguradoYSinElReportaYTragaLaTecla) {
    Programa p;
    p.con.CrearObjetos();
    // Sets a point as the decimal symbol, so the amount class turns a typed comma into a point.
    p.con.Ini().SetIniSimboloDec(QStringLiteral("."));
    EXPECT_EQ(p.con.FiltrarTecla(',', QStringLiteral("##")), '.');
    EXPECT_TRUE(p.mensajes.cajas.isEmpty());

    // With no decimal symbol configured, the key is swallowed and a single error box is shown
    // instead of an exception.
    p.con.Ini().SetIniSimboloDec(QString());
    EXPECT_EQ(p.con.FiltrarTecla('.', QStringLiteral("##")), 0);
    ASSERT_EQ(p.mensajes.cajas.size(), 1);
    EXPECT_EQ(p.mensajes.cajas[0].estilo, 17);
    EXPECT_TRUE(p.mensajes.cajas[0].titulo.startsWith(QStringLiteral("Error No. ")));
    EXPECT_EQ(p.con.Err().NumBotones(), 21) << "the report-only handler clears the error state";
}

// ---------------------------------------------------------------------------------------------

class VentanaCampos : public Ventana {
public:
    // A window with two text boxes, so a test can see whether `ValidarCampo` moves the focus to
    // the checked control or leaves it on the other one.
    explicit VentanaCampos(Aplicacion& app)
        : Ventana(app, QStringLiteral("VentanaCampos")),
          TxtOtro(Agregar<CajaTexto>(QStringLiteral("TxtOtro"))),
          TxtCampo(Agregar<CajaTexto>(QStringLiteral("TxtCampo"))) {
        TxtCampo.SetTabIndex(1);
    }
    CajaTexto& TxtOtro;
    CajaTexto& TxtCampo;
};

// Checks each rule's refusal text and title, and where each refusal leaves the focus. A blank or
// all-blank value is refused before any rule is applied, as the "   " case under ">0" shows. An
// empty rule, or "LL", accepts any non-blank text. "1.500.000,50" passes ">0", so grouping points
// and the decimal comma of the locale are understood. " >=0 " and " 0 " show that blanks around
// the rule and the value are ignored. "f" and "F" select the same date check.
TEST(ValidarCampo, MensajesYFocoSegunLaRegla) {
    const QString salto = QStringLiteral("\r\nTeclee el valor correctamente e intente de nuevo!");
    const QString blanco =
        QStringLiteral("El campo o variable: SALARIO MÍNIMO LEGAL No puede estar en blanco o vacío!");
    const QString numerico =
        QStringLiteral("El valor del campo o variable: SALARIO MÍNIMO LEGAL debe ser de tipo NUMERICO!");
    struct Caso {
        QString valor;
        QString regla;
        QString texto; // empty: accepted
        QString titulo;
    };
    const QString invalido = QStringLiteral("Valor Inválido");
    const std::vector<Caso> casos = {
        {QStringLiteral("   "), QStringLiteral(">0"), blanco, QStringLiteral("Valor Inválido o Nulo")},
        {QString(), QString(), blanco, QStringLiteral("Valor Inválido o Nulo")},
        {QStringLiteral("x"), QString(), {}, {}},
        {QStringLiteral("x"), QStringLiteral("LL"), {}, {}},
        {QStringLiteral("abc"), QStringLiteral(">0"), numerico, invalido},
        {QStringLiteral("abc"), QStringLiteral("n"), numerico, invalido},
        {QStringLiteral("0"), QStringLiteral(">0"),
         QStringLiteral(
             "El campo o variable: SALARIO MÍNIMO LEGAL debe contener un valor Numérico MAYOR QUE CERO!"),
         invalido},
        {QStringLiteral("0,00001"), QStringLiteral(">0"),
         QStringLiteral(
             "El campo o variable: SALARIO MÍNIMO LEGAL debe contener un valor Numérico MAYOR QUE CERO!"),
         invalido},
        {QStringLiteral("1.500.000,50"), QStringLiteral(">0"), {}, {}},
        {QStringLiteral("-1"), QStringLiteral(" >=0 "),
         QStringLiteral("El campo o variable: SALARIO MÍNIMO LEGAL debe contener un valor Numérico MAYOR o "
                        "IGUAL a CERO!"),
         invalido},
        {QStringLiteral("0"), QStringLiteral(">=0"), {}, {}},
        {QStringLiteral(" 0 "), QStringLiteral("<>0"),
         QStringLiteral(
             "El campo o variable: SALARIO MÍNIMO LEGAL debe contener un valor Numérico DIFERENTE DE CERO!"),
         invalido},
        {QStringLiteral("31-02-2014"), QStringLiteral("f"),
         QStringLiteral("El valor del campo o variable: SALARIO MÍNIMO LEGAL debe ser de tipo FECHA!"),
         invalido},
        {QStringLiteral("28-02-2014"), QStringLiteral("F"), {}, {}},
    };

    Programa p;
    p.con.CrearObjetos();
    p.app.RegistrarVentana<VentanaCampos>([&p] { return std::make_unique<VentanaCampos>(p.app); });
    auto& v = p.app.Formulario<VentanaCampos>();
    v.Show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toStdString() + " / " + c.regla.toStdString());
        p.mensajes.cajas.clear();
        // Moving the focus away before each call lets the test see whether a refusal sends it to
        // `TxtCampo`.
        v.TxtOtro.SetFocus();
        const bool ok =
            p.con.ValidarCampo(c.valor, c.regla, QStringLiteral("Salario Mínimo Legal"), &v.TxtCampo);
        // A call is accepted exactly when the case expects no message.
        EXPECT_EQ(ok, c.texto.isEmpty());
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(p.mensajes.cajas.isEmpty());
            EXPECT_EQ(v.ActiveControl(), &v.TxtOtro);
            continue;
        }
        ASSERT_EQ(p.mensajes.cajas.size(), 1);
        // Every refusal text ends with the same retry sentence. The field name appears in upper
        // case.
        EXPECT_EQ(p.mensajes.cajas[0].texto, c.texto + salto);
        EXPECT_EQ(p.mensajes.cajas[0].estilo, Msg::Exclamacion + Msg::Aceptar);
        EXPECT_EQ(p.mensajes.cajas[0].titulo, c.titulo);
        EXPECT_EQ(v.ActiveControl(), &v.TxtCampo);
    }

    // A refused value in a disabled control: the message, and the focus stays.
    p.mensajes.cajas.clear();
    v.TxtOtro.SetFocus();
    // A disabled control cannot take the focus. The refusal is still reported, but the focus stays
    // where it was.
    v.TxtCampo.SetEnabled(false);
    EXPECT_FALSE(p.con.ValidarCampo(QString(), QString(), QStringLiteral("Código"), &v.TxtCampo));
    EXPECT_EQ(p.mensajes.cajas.size(), 1);
    EXPECT_EQ(v.ActiveControl(), &v.TxtOtro);
}

// ---------------------------------------------------------------------------------------------

TEST(Arranque, SinParametrosPideLosParametrosLosGuardaYSigueConElIngreso) {
    // Starts with no PARAMETROS row, so the run goes ForPmt, then the login, then the main window.
    Programa p(false);
    QString tag;
    p.frente.guiones[QStringLiteral("ForPmt")] = [&](Ventana& v) {
        auto& pmt = static_cast<ForPmt&>(v);
        // Tag "1" marks the start-up mode of ForPmt. Opened from the menu, the tag is "0".
        tag = pmt.LbDir.Tag();
        EXPECT_EQ(pmt.Combo1.ListIndex(), 0);
        EXPECT_EQ(pmt.ActiveControl(), &pmt.Combo1);
        // Enter walks the fields; a point typed in an amount becomes the decimal comma.
        v.Teclear(&pmt.Combo1, Tecla::Enter);
        EXPECT_EQ(pmt.ActiveControl(), &pmt.TxtDir);
        Escribir(v, pmt.TxtDir, p.host.chopped(1));
        v.Teclear(&pmt.TxtDir, Tecla::Enter);
        EXPECT_EQ(pmt.ActiveControl(), &pmt.MeSml);
        // The point becomes the decimal comma and the 'x' is swallowed by the amount filter,
        // leaving "1500000,5".
        for (const QChar c : QStringLiteral("1500000.5x"))
            v.Teclear(&pmt.MeSml, c.unicode());
        EXPECT_EQ(pmt.MeSml.Text(), QStringLiteral("1500000,5"));
        pmt.MeSeg.SetText(QString());
        pmt.MeFec.SetText(QStringLiteral("31-02-2014"));
        pmt.Command1.Pulsar();
    };
    // Logs in with a lower-case identifier. `UsuarioActual` ends up "ADMIN", so the identifier is
    // stored in upper case.
    p.Login({{QStringLiteral("admin"), QStringLiteral("Clave1")}});

    // `Main` runs the whole start-up: the parameters window, a reload of the settings, the login
    // and the main window.
    p.con.Main();

    EXPECT_EQ(tag, QStringLiteral("1"));
    EXPECT_EQ(p.frente.mostradas, (QStringList{"ForPmt", "ForPwd", "ForMain"}));
    EXPECT_TRUE(p.mensajes.cajas.isEmpty()) << p.mensajes.cajas.value(0).texto.toStdString();
    // The row is stored, the directory with its final separator, the invalid date replaced by
    // the working date and the blank percentage by zero.
    const QString sql = QStringLiteral("SELECT * FROM PARAMETROS");
    EXPECT_EQ(ATexto(Leer(p.cnn, sql, QStringLiteral("PAR_DIR"))), p.host);
    // The amount is stored in ten-thousandths: 1500000.5 × 10000 = 15000005000.
    EXPECT_EQ(AMoneda(Leer(p.cnn, sql, QStringLiteral("PAR_SML"))), Moneda::DesdeDiezmilesimas(15000005000));
    EXPECT_EQ(ADouble(Leer(p.cnn, sql, QStringLiteral("PAR_SEG"))), 0.0);
    EXPECT_EQ(AFecha(Leer(p.cnn, sql, QStringLiteral("PAR_FEC"))), QDate(2014, 3, 15));
    EXPECT_EQ(AEntero(Leer(p.cnn, sql, QStringLiteral("PAR_VER"))), 3);
    // The second load read it.
    EXPECT_TRUE(p.con.Ini().IniOk());
    EXPECT_EQ(p.con.Ini().IniFecha(), QDate(2014, 3, 15));
    EXPECT_EQ(p.con.UsuarioActual, QStringLiteral("ADMIN"));
    auto* main = p.app.SiExiste<ForMain>();
    ASSERT_NE(main, nullptr);
    // The company name from the folder data appears without its surrounding blanks.
    EXPECT_EQ(main->LabCia.Caption(), QStringLiteral("Transportes del Sur S.A."));
    EXPECT_EQ(main->Caption(), QStringLiteral("Liquidación de Rodavia - Menu Principal "));
}

TEST(Arranque, CancelarLosParametrosTerminaElPrograma) {
    Programa p(false);
    p.frente.guiones[QStringLiteral("ForPmt")] = [](Ventana& v) {
        // Esc on whatever control has the focus cancels the parameters window at start-up.
        v.PulsarTecla(v.ActiveControl(), Tecla::Esc, 0, Tecla::Esc);
    };
    // Cancelling ends the program before the login. The shared objects are released, and no
    // PARAMETROS row is written, so the read gives a null `QVariant`.
    EXPECT_THROW(p.con.Main(), Terminacion);
    EXPECT_EQ(p.frente.mostradas, QStringList{"ForPmt"});
    EXPECT_FALSE(p.con.ObjetosCreados());
    EXPECT_EQ(Leer(p.cnn, QStringLiteral("SELECT * FROM PARAMETROS"), QStringLiteral("PAR_DIR")), QVariant());
}

// The identifier is matched regardless of case, but the password is not. An unknown identifier
// gets its own box and does not count toward the three attempts. The third wrong password ends the
// program. In "desconocido no cuenta", two wrong passwords and one unknown identifier still let
// the fourth attempt log in.
TEST(Ingreso, ClaveIdentificadorYTresIntentos) {
    const QString desconocido = QStringLiteral("Identificación desconocida");
    const QString incorrecta = QStringLiteral("Solicitud de contraseña");
    struct Caso {
        const char* nombre;
        QVector<QPair<QString, QString>> intentos;
        QStringList titulos;
        bool termina;
    };
    const std::vector<Caso> casos = {
        {"clave correcta", {{"ADMIN", "Clave1"}}, {}, false},
        {"identificador en otra caja", {{"admin", "Clave1"}}, {}, false},
        {"clave en otra caja", {{"ADMIN", "clave1"}, {"ADMIN", "Clave1"}}, {incorrecta}, false},
        {"desconocido no cuenta",
         {{"ADMIN", "x"}, {"NADIE", "x"}, {"ADMIN", "y"}, {"ADMIN", "Clave1"}},
         {incorrecta, desconocido, incorrecta},
         false},
        {"tres claves malas",
         {{"ADMIN", "a"}, {"ADMIN", "b"}, {"ADMIN", "c"}},
         {incorrecta, incorrecta, incorrecta},
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Programa p;
        p.Login(c.intentos);
        if (c.termina) {
            EXPECT_THROW(p.con.Main(), Terminacion);
            // After three wrong passwords the application is marked as ended. ForMain is never
            // shown and no user is set.
            EXPECT_TRUE(p.app.Terminada());
            EXPECT_FALSE(p.frente.mostradas.contains(QStringLiteral("ForMain")));
            EXPECT_TRUE(p.con.UsuarioActual.isEmpty());
        } else {
            p.con.Main();
            EXPECT_EQ(p.con.UsuarioActual, QStringLiteral("ADMIN"));
            EXPECT_TRUE(p.con.Continuar);
            EXPECT_NE(p.app.SiExiste<ForMain>(), nullptr);
        }
        EXPECT_EQ(p.Titulos(), c.titulos);
        // The box text and style depend only on its title: a critical box for a wrong password and
        // an exclamation box for an unknown identifier.
        for (const auto& caja : p.mensajes.cajas) {
            if (caja.titulo == incorrecta) {
                EXPECT_EQ(caja.texto, QStringLiteral("La contraseña es incorrecta!"));
                EXPECT_EQ(caja.estilo, Msg::Critico);
            } else {
                EXPECT_EQ(caja.texto, QStringLiteral("La Identificación del usuarios es incorrecta!"));
                EXPECT_EQ(caja.estilo, Msg::Exclamacion);
            }
        }
    }
}

TEST(Ingreso, CamposVaciosYCancelar) {
    Programa p;
    p.frente.guiones[QStringLiteral("ForPwd")] = [&](Ventana& v) {
        auto& pwd = static_cast<ForPwd&>(v);
        // Enter in an empty identifier stays; Aceptar with it empty is refused by name.
        v.Teclear(&pwd.TxtId, Tecla::Enter);
        EXPECT_EQ(pwd.ActiveControl(), &pwd.TxtId);
        Escribir(v, pwd.TxtId, QStringLiteral("ADMIN"));
        v.Teclear(&pwd.TxtId, Tecla::Enter);
        EXPECT_EQ(pwd.ActiveControl(), &pwd.TxtCla);
        // Aceptar with an empty password shows the CONTRASEÑA blank-field message and keeps the
        // focus on the password box.
        pwd.Command1.Pulsar();
        ASSERT_EQ(p.mensajes.cajas.size(), 1);
        EXPECT_TRUE(
            p.mensajes.cajas[0].texto.startsWith(QStringLiteral("El campo o variable: CONTRASEÑA No puede")));
        EXPECT_EQ(pwd.ActiveControl(), &pwd.TxtCla);
        // Command2 cancels the login. `Main` then ends the program with `Terminacion`, `Continuar`
        // stays false and ForMain never opens.
        pwd.Command2.Pulsar();
    };
    EXPECT_THROW(p.con.Main(), Terminacion);
    EXPECT_FALSE(p.frente.mostradas.contains(QStringLiteral("ForMain")));
    EXPECT_FALSE(p.con.Continuar);
}

// ---------------------------------------------------------------------------------------------

TEST(VentanaPrincipal, SalirPreguntaYSoloSiTermina) {
    Programa p;
    // `MainSinLogin` opens the main window for the given user without the parameters and login
    // windows.
    p.con.MainSinLogin(QStringLiteral("ADMIN"));
    auto* main = p.app.SiExiste<ForMain>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->Visible());

    // The close box is refused.
    EXPECT_FALSE(main->PedirCierre(MotivoCierre::CuadroCierre));
    EXPECT_TRUE(main->Visible());

    // Esc asks; No leaves everything as it was.
    p.mensajes.Responder(Msg::RespNo);
    // Esc raises the exit question. Answered No, the window stays open, the program goes on and
    // the pointer is back to normal.
    main->PulsarTecla(nullptr, Tecla::Esc, 0, Tecla::Esc);
    ASSERT_EQ(p.mensajes.cajas.size(), 1);
    EXPECT_EQ(p.mensajes.cajas[0].texto, QStringLiteral("En realidad desea salir del sistema ahora ? "));
    EXPECT_EQ(p.mensajes.cajas[0].estilo, Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2);
    EXPECT_EQ(p.mensajes.cajas[0].titulo, QStringLiteral("Varsen Rodavia"));
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(p.app.Terminada());
    EXPECT_EQ(main->MousePointer(), Puntero::Normal);

    // F3 and Yes end the program.
    p.mensajes.Responder(Msg::RespSi);
    // F3 raises the same question. Answered Yes, it throws `Terminacion`, marks the application
    // ended and releases the shared objects, for two boxes in all.
    EXPECT_THROW(main->PulsarTecla(nullptr, Tecla::F(3), 0, 0), Terminacion);
    EXPECT_EQ(p.mensajes.cajas.size(), 2);
    EXPECT_TRUE(p.app.Terminada());
    EXPECT_FALSE(p.con.ObjetosCreados());
}

TEST(VentanaPrincipal, MenusDisponiblesYAcercaDe) {
    Programa p;
    p.con.MainSinLogin(QStringLiteral("ADMIN"));
    auto& main = *p.app.SiExiste<ForMain>();

    // The printer menu item passes "Configurar Impresora" as the dialog's title.
    main.ElegirMenu(main.MnuImpresora);
    EXPECT_EQ(p.dialogos.impresora, QStringList{"Configurar Impresora"});

    // The parameters from the menu: menu mode, Aceptar stores and keeps the window open.
    main.ElegirMenu(main.MnuParametros);
    auto* pmt = p.app.SiExiste<ForPmt>();
    ASSERT_NE(pmt, nullptr);
    // Tag "0" marks the menu mode. Here the window opens with the stored amount of 1500000.
    EXPECT_EQ(pmt->LbDir.Tag(), QStringLiteral("0"));
    EXPECT_EQ(pmt->MeSml.Text(), QStringLiteral("1500000"));
    // After choosing list item 1 and pressing Aceptar, the stored PAR_VER is 4 while the loaded
    // settings still report version 2. The window stays open with the focus on `TxtDir`.
    pmt->Combo1.SetListIndex(1);
    pmt->Command1.Pulsar();
    EXPECT_TRUE(pmt->Visible());
    EXPECT_EQ(pmt->ActiveControl(), &pmt->TxtDir);
    EXPECT_EQ(p.con.Ini().SysVersion(), 2);
    EXPECT_EQ(AEntero(Leer(p.cnn, QStringLiteral("SELECT * FROM PARAMETROS"), QStringLiteral("PAR_VER"))), 4);
    // Command2 closes the menu-opened window without ending the program, unlike a cancel at
    // start-up.
    pmt->Command2.Pulsar();
    EXPECT_EQ(p.app.SiExiste<ForPmt>(), nullptr);
    EXPECT_FALSE(p.app.Terminada());

    // About: Información finds no registry here; Esc closes the window.
    p.frente.guiones[QStringLiteral("ForAce")] = [&](Ventana& v) {
        EXPECT_EQ(v.Caption(), QStringLiteral("Acerca de Liquidación de Rodavia"));
        EXPECT_EQ(v.BuscarControl(QStringLiteral("lblVersion"))->ValorPrincipal(),
                  QStringLiteral("Versión 1.0.1"));
        static_cast<Boton*>(v.BuscarControl(QStringLiteral("cmdSysInfo")))->Pulsar();
        v.PulsarTecla(v.ActiveControl(), Tecla::Esc, 0, Tecla::Esc);
    };
    p.mensajes.cajas.clear();
    main.ElegirMenu(main.MnuAcerca);
    ASSERT_EQ(p.mensajes.cajas.size(), 1);
    EXPECT_EQ(p.mensajes.cajas[0].texto, QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(p.mensajes.cajas[0].estilo, Msg::Aceptar);
    // Once closed, ForAce is no longer among the application's windows.
    EXPECT_EQ(p.app.BuscarVentana(QStringLiteral("ForAce")), nullptr);

    // These three menu items are disabled in the main window.
    for (Menu* item : {&main.MnuConceptos, &main.MnuLiquidacion, &main.MnuResumen})
        EXPECT_FALSE(item->Enabled());
}

TEST(RegistroSistema, TextoDeUnValor) {
    // A text value ends at its first NUL, so the 16 bytes give "C:\\MSINFO" and the trailing bytes
    // are dropped.
    EXPECT_EQ(Registro::TextoValor(QByteArray("C:\\MSINFO\0basura", 16), Registro::TipoTexto),
              QStringLiteral("C:\\MSINFO"));
    // A double-word value is written from its last byte to its first, each byte in hex without a
    // leading zero, after "&h". So AB, 00, 00, 01 give "AB" "0" "0" "1", that is "&hAB001".
    EXPECT_EQ(Registro::TextoValor(QByteArray("\x01\x00\x00\xAB", 4), Registro::TipoDoble),
              QStringLiteral("&hAB001"));
    QString valor = QStringLiteral("x");
    // When the value cannot be read, `LeerValor` returns false and empties the output string,
    // which starts as "x" to show the clearing.
    EXPECT_FALSE(Registro::LeerValor(Registro::Raiz::MaquinaLocal,
                                     QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                     QStringLiteral("PATH"), valor));
    EXPECT_TRUE(valor.isEmpty());
}

} // namespace
