// The configuration load and the host connections, on real files: a program folder with
// SYSINI.INI and its own database, a host folder with DBINI.MDB, and for the host's version 4
// databases on the test PostgreSQL server.
#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Reloj.h"
#include "common/clsEnc40.h"
#include "config/ClsIni.h"
#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/TextCipher.h"
#include "soporte/Soporte.h"
#include "soporte/SoportePg.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Every warning box must carry this title.
const QString Titulo = QStringLiteral("Liquidación de Rodavia");

// Stored form used for the SYSINI keys and the version 3 APPINI passwords.
QString Cifrado(const QString& plano) {
    TextCipher cifra;
    cifra.Cifrar(plano);
    return cifra.Resultado();
}

// Stored form made by the other cipher, used for the version 4 APPINI password.
QString Cifrado40(const QString& plano) {
    clsEnc40 cifra;
    cifra.Encrytar(plano);
    return cifra.EnyNuevaCadena();
}

// Quotes a value for SQL by doubling each inner apostrophe, so a'b becomes 'a''b'.
QString Literal(QString texto) {
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Creates the database if it is absent, then runs the statements in order on one connection and
// closes it.
void EjecutarEn(const QString& cadena, const QStringList& sentencias) {
    if (!ExisteBaseDatos(cadena)) CrearBaseDatos(cadena);
    RecordCursor cursor;
    cursor.AbrirConexion(cadena);
    for (const QString& s : sentencias)
        cursor.Ejecutar(s);
    cursor.Cerrar();
}

using Filas = QVector<QPair<QString, QString>>;

// A program folder and a host folder, the run's shared objects and a fixed clock.
struct Entorno {
    // Declared first because members initialize in declaration order, so prog and host can use its
    // path. The folder and everything under it are removed together with the object.
    QTemporaryDir tmp;
    QString prog = tmp.path() + QStringLiteral("/prog/");
    QString host = tmp.path() + QStringLiteral("/host/");
    // Records every box shown. err and sql are built with its address, so it must be declared
    // before them.
    MensajesDePrueba mensajes;
    ClsErr err{&mensajes};
    SqlBuilder sql{&mensajes};
    // A fixed clock makes the default working date predictable.
    RelojFijo reloj{QDateTime(QDate(2014, 3, 15), QTime(9, 30))};

    Entorno() {
        QDir().mkpath(prog);
        QDir().mkpath(host + QStringLiteral("DATOS"));
    }
    // Replaces {PROG} and {HOST} with the two folders, each of which ends in a slash.
    QString Sustituir(QString texto) const {
        return texto.replace(QStringLiteral("{PROG}"), prog).replace(QStringLiteral("{HOST}"), host);
    }
    QString Datos() const { return host + QStringLiteral("DATOS/"); }

    void SysIni(const QString& texto, const QString& nombre = QStringLiteral("SYSINI.INI")) {
        EscribirArchivo(prog + nombre, Sustituir(texto));
    }
    // The own database with every table; fila: the VALUES of the one PARAMETROS row ({HOST} is
    // the host folder), empty for none.
    void Parametros(const QString& cadena, const QString& fila) {
        if (!ExisteBaseDatos(cadena)) CrearBaseDatos(cadena);
        RecordCursor cursor;
        cursor.AbrirConexion(cadena);
        // Every table is created even when fila is empty, so an empty PARAMETROS table is a
        // different case from a missing database.
        CrearTablasLiquidacion(cursor);
        if (!fila.isEmpty())
            cursor.Ejecutar(
                QStringLiteral("INSERT INTO PARAMETROS (PAR_DIR,PAR_SML,PAR_SEG,PAR_FEC,PAR_POR,PAR_SIM,"
                               "PAR_VER) VALUES (%1)")
                    .arg(Sustituir(fila)));
        cursor.Cerrar();
    }
    void BasePropia(const QString& fila, const QString& archivo = QStringLiteral("DBLIQ.mdb")) {
        Parametros(CadenaEscritorio(prog + archivo), fila);
    }
    // Version 4 uses different column names. Rows get ids 1, 2 and so on in the given order, and
    // the tests rely on a later row with the same key winning.
    void AppIni(int version, const Filas& filas, const QString& archivo = QStringLiteral("DBINI.MDB")) {
        const bool v4 = version >= 4;
        QStringList sentencias{
            v4 ? QStringLiteral(
                     "CREATE TABLE APPINI (IdCampo INTEGER, Nombre VARCHAR(50), Valor VARCHAR(255))")
               : QStringLiteral(
                     "CREATE TABLE APPINI (INI_ID INTEGER, INI_NOM VARCHAR(50), INI_DES VARCHAR(255))")};
        int id = 0;
        for (const auto& [clave, valor] : filas)
            sentencias << QStringLiteral("INSERT INTO APPINI (%1) VALUES (%2,%3,%4)")
                              .arg(v4 ? QStringLiteral("IdCampo,Nombre,Valor")
                                      : QStringLiteral("INI_ID,INI_NOM,INI_DES"))
                              .arg(++id)
                              .arg(Literal(clave), Literal(Sustituir(valor)));
        EjecutarEn(CadenaEscritorio(host + archivo), sentencias);
    }
    // Builds an unloaded object over the program folder and the shared objects. Cargar also runs
    // Iniciar.
    std::unique_ptr<ClsIni> Nuevo() { return std::make_unique<ClsIni>(prog, err, sql, mensajes, reloj); }
    std::unique_ptr<ClsIni> Cargar() {
        auto ini = Nuevo();
        ini->Iniciar();
        return ini;
    }
};

// Column order as in Parametros: host folder, 1500000.5 as the minimum wage, 4.5, the working
// date, 10, dot as the decimal symbol, and version 3.
const QString FilaV3 = QStringLiteral("'{HOST}',1500000.5,4.5,'2014-03-31',10,'.',3");
const Filas AppIniV3 = {{"PROVEEDOR", "Microsoft.Jet.OLEDB.4.0"},
                        {"MOTOR", "MSJET"},
                        {"DATOS", "APP\\DATOS"},
                        {"ACC", "ACCESO"},
                        {"PAR", "PARAMET"},
                        {"MOV", "MOVIM"},
                        {"SAL", "SALDOS"}};
// Appends extra after base, so the extra rows come later and override the base rows.
Filas Mas(Filas base, const Filas& extra) {
    base += extra;
    return base;
}

// An expected message box: a warning with its exact text and the program's title; the
// report-only error dialog with the error's number and a part of its text; or a box that
// contains a text.
struct Caja {
    // Aviso checks style 48, the exact text and the title. ErrorDialogo checks style 17, the Error
    // No. title and a part of the text. Contiene checks only a part of the text.
    enum Tipo { Aviso, ErrorDialogo, Contiene } tipo;
    QString texto;
    long numero = 0;
};

void CompararCajas(const Entorno& e, const QVector<Caja>& esperadas) {
    // ASSERT stops on a count mismatch, so the index below stays in range.
    ASSERT_EQ(e.mensajes.cajas.size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i) {
        const auto& real = e.mensajes.cajas[i];
        const auto& esp = esperadas[i];
        SCOPED_TRACE(real.texto.toStdString());
        switch (esp.tipo) {
        case Caja::Aviso:
            // Expected warning texts may carry {PROG} or {HOST}.
            EXPECT_EQ(real.texto, e.Sustituir(esp.texto));
            EXPECT_EQ(real.estilo, 48);
            EXPECT_EQ(real.titulo, Titulo);
            break;
        case Caja::ErrorDialogo:
            EXPECT_EQ(real.estilo, 17);
            EXPECT_EQ(real.titulo, QStringLiteral("Error No. %1").arg(esp.numero));
            EXPECT_TRUE(real.texto.startsWith(QStringLiteral("Se ha producido un error!\r\n")));
            EXPECT_TRUE(real.texto.contains(esp.texto));
            break;
        case Caja::Contiene:
            EXPECT_TRUE(real.texto.contains(esp.texto));
            break;
        }
    }
}

struct CasoCarga {
    const char* nombre;
    // The defaults give a loadable version 3 setup, and each case overrides only what it tests. An
    // empty basePropia or dbIni leaves that file out.
    std::optional<QString> sysIni; // none: no SYSINI.INI
    QString parametros = FilaV3;
    Filas appIni = AppIniV3;
    int versionAppIni = 3;
    bool ok = true;
    bool existe = true;
    QVector<Caja> cajas = {};
    std::function<void(ClsIni&, const Entorno&)> verificar = {};
    QString nombreSysIni = QStringLiteral("SYSINI.INI");
    QString basePropia = QStringLiteral("DBLIQ.mdb"); // empty: none
    QString dbIni = QStringLiteral("DBINI.MDB");      // empty: none
};

// The default day-month-year formats.
void VerificarDma(const ClsIni& ini) {
    EXPECT_EQ(ini.IniFmtCorto(), "dd-mm-yyyy");
    EXPECT_EQ(ini.IniFmtMedio(), "dd/mmm/yyyy");
    EXPECT_EQ(ini.IniMaskFec(), "##-##-####");
}

} // namespace

// A path without a trailing slash gets one, and the host folder starts equal to the program
// folder. Nothing counts as loaded or existing before Iniciar.
TEST(ClsIni, ElConstructorFijaLosDirectoriosYNadaCargado) {
    Entorno e;
    auto sinBarra = std::make_unique<ClsIni>(e.tmp.path(), e.err, e.sql, e.mensajes, e.reloj);
    EXPECT_EQ(sinBarra->IniDirApp(), e.tmp.path() + "/");
    EXPECT_EQ(sinBarra->SysDirVarsen(), e.tmp.path() + "/");
    EXPECT_FALSE(sinBarra->IniOk());
    EXPECT_FALSE(sinBarra->IniExiste());
    EXPECT_EQ(e.Nuevo()->IniDirApp(), e.prog);
}

TEST(ClsIni, CargaDeLaConfiguracion) {
    // The expected connection string for the program's own database, with {PROG} substituted per
    // case.
    const QString cnnJet = QStringLiteral(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={PROG}DBLIQ.mdb;Persist Security Info=False;Jet "
        "OLEDB:Database Password=");
    const std::vector<CasoCarga> casos = {
        {.nombre = "sin SYSINI.INI",
         .sysIni = std::nullopt,
         .ok = false,
         .existe = false,
         .cajas = {{Caja::Aviso, "Falta el Archivo de configuración inicial!"}}},
        {.nombre = "solo [DATASOURCE]=MSJET, en un sysini.ini en minúsculas",
         .sysIni = "[DATASOURCE]=MSJET\r\n",
         .appIni =
             Mas(AppIniV3, {{"SERVIDOR", "srv"}, {"AUTHENTIC", "Win"}, {"DECIMAL", "."}, {"OWNER", "dbo"}}),
         .verificar =
             [&](ClsIni& ini, const Entorno& e) {
                 // Only DATASOURCE is given, so the database name and the user fall back to DBLIQ
                 // and Admin. The file named sysini.ini is found despite its case.
                 EXPECT_EQ(ini.IniMotor(), "MSJET");
                 EXPECT_EQ(ini.IniProveedor(), "Microsoft.Jet.OLEDB.4.0");
                 EXPECT_EQ(ini.IniDbName(), "DBLIQ");
                 EXPECT_EQ(ini.IniSource(), e.prog + "DBLIQ.mdb");
                 EXPECT_EQ(ini.IniDirReportes(), e.prog + "CrLis/");
                 EXPECT_EQ(ini.IniCnnLiquida(), e.Sustituir(cnnJet));
                 EXPECT_EQ(ini.IniUserId(), "Admin");
                 // 1500000.5 from PARAMETROS is 15000005000 ten-thousandths.
                 EXPECT_EQ(ini.IniSalMinimo(), Moneda::DesdeDiezmilesimas(15000005000));
                 EXPECT_FLOAT_EQ(ini.IniSeguro(), 4.5f);
                 EXPECT_FLOAT_EQ(ini.IniPorcentaje(), 10.0f);
                 EXPECT_EQ(ini.IniFecha(), QDate(2014, 3, 31));
                 EXPECT_EQ(ini.IniSimboloDec(), ".");
                 // PAR_VER 3 reads as version 1.
                 EXPECT_EQ(ini.SysVersion(), 1);
                 EXPECT_FALSE(ini.EsVersion4());
                 EXPECT_EQ(ini.SysDirVarsen(), e.host);
                 EXPECT_EQ(ini.SysDirDatos(), e.Datos());
                 EXPECT_EQ(ini.SysMotor(), "MSJET");
                 EXPECT_EQ(e.sql.Motor(), "MSJET");
                 EXPECT_FALSE(ini.SysDatAno());
                 EXPECT_EQ(ini.SysNomDb("ACC"), "ACCESO");
                 EXPECT_EQ(ini.SysNomDb("PAR"), "PARAMET");
                 EXPECT_EQ(ini.SysNomDb("MOV"), "MOVIM");
                 EXPECT_EQ(ini.SysNomDb("SAL"), "SALDOS");
                 VerificarDma(ini);
                 // AUTHENTIC decides the mode of every server connection, the host's too.
                 EXPECT_EQ(ini.IniSeguridad(), "Win");
                 // Switching the host engine after loading makes the connection take the server
                 // form, using integrated security from AUTHENTIC. The year is dropped because
                 // DISDATOS is absent.
                 ini.SetSysMotor("SQLSVR");
                 EXPECT_EQ(
                     ini.SysCnxString("MOV", 2014),
                     "Provider=Microsoft.Jet.OLEDB.4.0;Integrated Security=SSPI;Initial Catalog=MOVIM;Data "
                     "Source=srv");
             },
         .nombreSysIni = "sysini.ini"},
        {.nombre = "[DB]=Nomina.MDB y las claves cifradas de SYSINI y APPINI",
         .sysIni = "[DB]=Nomina.MDB  \r\n[UID]=juan\r\n[PWD]=" + Cifrado("x1") +
                   "\r\n[JETPWD]=" + Cifrado("jet") + "\r\n",
         .appIni = Mas(AppIniV3, {{"PWD", Cifrado("clave")}, {"PWDDB", Cifrado("llave")}, {"UID", "usu"}}),
         .verificar =
             [](ClsIni& ini, const Entorno& e) {
                 // The blanks after Nomina.MDB are cut, and the file is looked up as Nomina.mdb.
                 // The SYSINI PWD and JETPWD values come back decrypted.
                 EXPECT_EQ(ini.IniDbName(), "Nomina");
                 EXPECT_EQ(ini.IniSource(), e.prog + "Nomina.mdb");
                 EXPECT_EQ(ini.IniUserId(), "juan");
                 EXPECT_EQ(ini.IniPassWord(), "x1");
                 EXPECT_EQ(ini.IniPwdDbase(), "jet");
                 EXPECT_TRUE(ini.IniCnnLiquida().endsWith("Nomina.mdb;Persist Security Info=False;Jet "
                                                          "OLEDB:Database Password=jet"));
                 // The APPINI UID, PWD and PWDDB values feed the host side, and PWDDB becomes the
                 // password of the host's desktop files.
                 EXPECT_EQ(ini.SysUID(), "usu");
                 EXPECT_EQ(ini.SysPassword(), "clave");
                 EXPECT_EQ(ini.SysPwdDbase(), "llave");
                 EXPECT_EQ(ini.SysCnxPar(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + e.Datos() +
                                                "PARAMET.mdb;Persist Security Info=False;Jet OLEDB:Database "
                                                "Password=llave");
             },
         .basePropia = "Nomina.mdb"},
        {.nombre =
             "prefijo en minúsculas y línea sangrada se ignoran; la última línea gana; [PROVIDER]= solo "
             "cuenta en el servidor",
         .sysIni = "[datasource]=SQLSVR\r\n "
                   "[DATASOURCE]=SQLSVR\r\n[DB]=OTRA\r\n[DB]=DBLIQ\r\n[PROVIDER]=PostgreSQL\r\n",
         .verificar =
             [](ClsIni& ini, const Entorno&) {
                 // The lowercase key is ignored and the DATASOURCE line starting with a blank is
                 // skipped, so the engine stays on the desktop and PROVIDER has no effect. Of the
                 // two DB lines, the last one is used.
                 EXPECT_EQ(ini.IniMotor(), "MSJET");
                 EXPECT_EQ(ini.IniProveedor(), "Microsoft.Jet.OLEDB.4.0");
                 EXPECT_EQ(ini.IniDbName(), "DBLIQ");
             }},
        {.nombre = "[DATASOURCE]=sql: servidor, proveedor SQLOLEDB y CrSql",
         .sysIni = "[DATASOURCE]=sql\r\n[SERVER]=\r\n",
         .ok = false,
         .existe = false,
         .cajas = {{Caja::ErrorDialogo, "SQLOLEDB", 3706}},
         .verificar =
             [](ClsIni& ini, const Entorno& e) {
                 // sql is read as SQLSVR, an empty SERVER becomes (local), and the source is a
                 // database name, not a path. Loading then fails with report-only error 3706
                 // naming the provider, and nothing counts as existing.
                 EXPECT_EQ(ini.IniMotor(), "SQLSVR");
                 EXPECT_EQ(ini.IniProveedor(), "SQLOLEDB");
                 EXPECT_EQ(ini.IniServidor(), "(local)");
                 EXPECT_EQ(ini.IniUserId(), "Admin");
                 EXPECT_EQ(ini.IniSource(), "DBLIQ");
                 EXPECT_EQ(ini.IniDirReportes(), e.prog + "CrSql/");
                 EXPECT_EQ(ini.IniCnnLiquida(),
                           "Provider=SQLOLEDB;server=(local);database=DBLIQ;uid=Admin;pwd=");
             }},
        {.nombre = "[UID]= vacío da sa; el blanco tras = se conserva; modo WIN",
         .sysIni =
             "[DATASOURCE]= SQLSVR\r\n[SERVER]= 127.0.0.1,1  \r\n[UID]=\r\n[SECURITY]= win\r\n[DB]=LIQ\r\n",
         .ok = false,
         .existe = false,
         .cajas = {{Caja::ErrorDialogo, "SQLOLEDB", 3706}},
         .verificar =
             [](ClsIni& ini, const Entorno&) {
                 // An empty UID gives sa. The SERVER value keeps its leading blank but loses its
                 // trailing ones. win is upper-cased and selects integrated security.
                 EXPECT_EQ(ini.IniUserId(), "sa");
                 EXPECT_EQ(ini.IniServidor(), " 127.0.0.1,1");
                 EXPECT_EQ(ini.IniSeguridad(), "WIN");
                 EXPECT_EQ(ini.IniCnnLiquida(), "Provider=SQLOLEDB;Integrated Security=SSPI;Initial "
                                                "Catalog=LIQ;Data Source= 127.0.0.1,1");
             }},
        {.nombre = "DISDATOS Si no parte por año; FMTFEC amd; app\\ en minúsculas; dbini.mdb",
         .sysIni = "[DATASOURCE]=MSJET\r\n",
         .appIni = Mas(AppIniV3, {{"DISDATOS", "Si"}, {"FMTFEC", "amd"}, {"DATADIR", "app\\datos"}}),
         .verificar =
             [](ClsIni& ini, const Entorno& e) {
                 EXPECT_FALSE(ini.SysDatAno());
                 EXPECT_EQ(ini.IniFmtFecha(), "amd");
                 EXPECT_EQ(ini.IniFmtCorto(), "yyyy-mm-dd");
                 EXPECT_EQ(ini.IniFmtMedio(), "yyyy/mmm/dd");
                 EXPECT_EQ(ini.IniMaskFec(), "####-##-##");
                 EXPECT_EQ(ini.SysDirDatos(), e.host + "datos/");
             },
         .dbIni = "dbini.mdb"},
        {.nombre = "DISDATOS SI parte por año; FMTFEC XYZ vuelve a DMA; la fila posterior gana",
         .sysIni = "[DATASOURCE]=MSJET\r\n",
         .appIni = Mas(AppIniV3, {{"DISDATOS", "SI"},
                                  {"FMTFEC", "MDA"},
                                  {"DATEFORMAT", "XYZ"},
                                  {"MOV", "OTRO"},
                                  {"MOV", "MOVIM2"}}),
         .verificar =
             [](ClsIni& ini, const Entorno&) {
                 // SI turns year splitting on. MDA is overridden by the later DATEFORMAT row XYZ,
                 // which falls back to day-month-year. Of the two MOV rows, the later one wins.
                 EXPECT_TRUE(ini.SysDatAno());
                 VerificarDma(ini);
                 EXPECT_EQ(ini.SysNomDb("MOV"), "MOVIM2");
             }},
        {.nombre = "PAR_VER 4 con base propia de escritorio: formatos distintos",
         .sysIni = "[DATASOURCE]=MSJET\r\n",
         .parametros = "'{HOST}',1500000,4,'2014-03-31',10,',',4",
         .appIni = {{"PROVEEDOR", "PostgreSQL"}, {"DATABASE", "HOSTDB"}, {"ACC", "OTRA"}, {"DISDATOS", "SI"}},
         .versionAppIni = 4,
         .ok = false,
         .cajas = {{Caja::Aviso,
                    "La base de datos '{PROG}DBLIQ.mdb' debe ser del mismo formato que la aplicación !"}},
         .verificar =
             [](ClsIni& ini, const Entorno&) {
                 // PAR_VER 4 reads as version 2 with the server engine. DISDATOS is ignored, every
                 // kind names the DATABASE value, and the ACC row goes unused. The desktop own
                 // database then mismatches, so loading fails while the files still count as
                 // existing.
                 EXPECT_EQ(ini.SysVersion(), 2);
                 EXPECT_TRUE(ini.EsVersion4());
                 EXPECT_EQ(ini.SysMotor(), "SQLSVR");
                 EXPECT_FALSE(ini.SysDatAno());
                 for (const char* tipo : {"ACC", "PAR", "MOV", "SAL"})
                     EXPECT_EQ(ini.SysNomDb(tipo), "HOSTDB") << tipo;
             }},
        {.nombre = "MOTOR sql en la versión 3 es SQLSVR: formatos distintos",
         .sysIni = "[DATASOURCE]=MSJET\r\n",
         .appIni = Mas(AppIniV3, {{"ENGINE", " sql "}}),
         .ok = false,
         .cajas = {{Caja::Aviso,
                    "La base de datos '{PROG}DBLIQ.mdb' debe ser del mismo formato que la aplicación !"}},
         .verificar = [](ClsIni& ini, const Entorno&) { EXPECT_EQ(ini.SysMotor(), "SQLSVR"); }},
        {.nombre = "PARAMETROS vacía", .sysIni = "", .parametros = "", .ok = false, .existe = false},
        {.nombre = "sin base propia: se informa por qué",
         .sysIni = "",
         .ok = false,
         .existe = false,
         .cajas = {{Caja::ErrorDialogo, "DBLIQ.mdb", 53}},
         .basePropia = ""},
        {.nombre = "directorio del anfitrión inexistente",
         .sysIni = "",
         .parametros = "'{HOST}falta',1500000,4,'2014-03-31',10,',',3",
         .ok = false,
         .cajas = {{Caja::Contiene, "No se puede iniciar la aplicación"}},
         .verificar = [](ClsIni& ini,
                         const Entorno& e) { EXPECT_EQ(ini.SysDirVarsen(), e.host + "falta/"); }},
        {.nombre = "APPINI vacía", .sysIni = "", .appIni = {}, .ok = false},
        {.nombre = "sin DBINI.MDB: se informa por qué",
         .sysIni = "",
         .ok = false,
         .cajas = {{Caja::ErrorDialogo, "DBINI.MDB", 53}},
         .dbIni = ""},
        {.nombre = "PAR_VER vacío",
         .sysIni = "",
         .parametros = "'{HOST}',1500000,4,'2014-03-31',10,',',NULL",
         .ok = false,
         .existe = false,
         .cajas = {{Caja::ErrorDialogo, "", 13}}},
    };

    // Each case gets a fresh pair of folders and a fresh message log. Files are written before
    // loading, in the order SYSINI, own database, DBINI. A case without expected boxes checks that
    // none appeared. A missing file expects error 53 naming it, a NULL PAR_VER expects error 13,
    // and an empty APPINI or PARAMETROS fails with no box.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Entorno e;
        if (caso.sysIni) e.SysIni(*caso.sysIni, caso.nombreSysIni);
        if (!caso.basePropia.isEmpty()) e.BasePropia(caso.parametros, caso.basePropia);
        if (!caso.dbIni.isEmpty()) e.AppIni(caso.versionAppIni, caso.appIni, caso.dbIni);
        auto ini = e.Cargar();
        EXPECT_EQ(ini->IniOk(), caso.ok);
        EXPECT_EQ(ini->IniExiste(), caso.existe);
        CompararCajas(e, caso.cajas);
        // The report-only dialog leaves the reporter clean for the next handler.
        EXPECT_EQ(e.err.NumBotones(), 21);
        // The checks on loaded values run after the box checks, for failed loads too.
        if (caso.verificar) caso.verificar(*ini, e);
    }
}

// No DBINI exists and PARAMETROS has no row, yet the defaults still hold: the clock's day, a comma
// as the decimal symbol, and a zero minimum wage.
TEST(ClsIni, LaFechaDeTrabajoPorDefectoEsLaDelReloj) {
    Entorno e;
    e.SysIni("");
    e.BasePropia("");
    auto ini = e.Cargar();
    EXPECT_EQ(ini->IniFecha(), QDate(2014, 3, 15));
    EXPECT_EQ(ini->IniSimboloDec(), ",");
    EXPECT_EQ(ini->IniSalMinimo(), Moneda());
}

namespace {

// A version 3 host loaded from desktop files, with year-split movements.
struct AnfitrionV3 : Entorno {
    std::unique_ptr<ClsIni> ini;
    // Year splitting is on and the Jet password is jet. The extra rows come after the base rows
    // and so override them.
    explicit AnfitrionV3(const Filas& extra = {}) {
        SysIni("[DATASOURCE]=MSJET\r\n");
        BasePropia(FilaV3);
        AppIni(3, Mas(AppIniV3, Mas({{"DISDATOS", "SI"},
                                     {"PWDDB", Cifrado("jet")},
                                     {"PWD", Cifrado("clave")},
                                     {"UID", "usu"},
                                     {"SERVIDOR", "srv"},
                                     {"OWNER", "dbo"}},
                                    extra)));
        ini = Cargar();
        // Records a failure but keeps going, so the test still reports its own checks.
        if (!ini->IniOk()) ADD_FAILURE() << "la configuración de prueba no cargó";
    }
};

} // namespace

TEST(ClsIni, NombresYConexionesDelAnfitrion) {
    AnfitrionV3 a;
    ClsIni& ini = *a.ini;
    const QString d = a.Datos();
    const QString jet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
    struct Caso {
        const char* motor;
        bool datAno;
        std::function<QString(ClsIni&)> calcular;
        QString esperado;
    };
    // With splitting on, MOV for a year gets the year's last two digits, so 2014 gives MOVIM14. A
    // year of -1 or 0 adds no digits, PAR never splits, and the kind is trimmed and matched in any
    // case. A server engine gives a catalog name, or an .mdf path when a file is asked for. An
    // unknown engine gives the bare name and empty connections. SQLdbOwner gives
    // database.owner.table on the server; on the desktop it gives the link name, or the table when
    // the link is NONE.
    const std::vector<Caso> casos = {
        {"MSJET", true, [](ClsIni& i) { return i.GetPathDatabase("MOV", 2014, false); }, d + "MOVIM14.mdb"},
        {"MSJET", true, [](ClsIni& i) { return i.GetPathDatabase(" mov ", -1, true); }, d + "MOVIM.mdb"},
        {"MSJET", false, [](ClsIni& i) { return i.GetPathDatabase("MOV", 2014, false); }, d + "MOVIM.mdb"},
        {"SQLSVR", true, [](ClsIni& i) { return i.GetPathDatabase("MOV", 2014, false); }, "MOVIM14"},
        {"SQLSVR", true, [](ClsIni& i) { return i.GetPathDatabase("MOV", 2014, true); }, d + "MOVIM14.mdf"},
        {"XYZ", false, [](ClsIni& i) { return i.GetPathDatabase("PAR", -1, true); }, "PARAMET"},
        {"MSJET", true, [](ClsIni& i) { return i.SysCnxString("MOV", 2014); },
         jet + d + "MOVIM14.mdb;Persist Security Info=False;Jet OLEDB:Database Password=jet"},
        {"MSJET", true, [](ClsIni& i) { return i.SysCnxPar(); },
         jet + d + "PARAMET.mdb;Persist Security Info=False;Jet OLEDB:Database Password=jet"},
        {"MSJET", true,
         [](ClsIni& i) {
             i.SetSysPwdDbase("  ");
             return i.SysCnxAcc();
         },
         jet + d + "ACCESO.mdb;Persist Security Info=False;Jet OLEDB:Database Password="},
        {" sqlsvr ", false, [](ClsIni& i) { return i.SysCnxString("MOV", 2014); },
         "Provider=Microsoft.Jet.OLEDB.4.0;server=srv;database=MOVIM;uid=usu;pwd=clave"},
        {"XYZ", false, [](ClsIni& i) { return i.SysCnxSal(); }, ""},
        {"MSJET", true, [](ClsIni& i) { return i.SysNomDb("acc "); }, "ACCESO"},
        {"MSJET", true, [](ClsIni& i) { return i.SysNomDb("CON"); }, ""},
        {"MSJET", true, [](ClsIni& i) { return i.DataBaseNombre("MOV", 2014); }, "MOVIM14"},
        {"MSJET", true, [](ClsIni& i) { return i.DataBaseNombre("MOV", 0); }, "MOVIM"},
        {"MSJET", true, [](ClsIni& i) { return i.DataBaseNombre("TMP", 2014); }, ""},
        {"MSJET", true, [](ClsIni& i) { return i.DataBaseNombre("PAR", 2014); }, "PARAMET"},
        {"MSJET", false, [](ClsIni& i) { return i.DataBaseNombre("MOV", 2014); }, "MOVIM"},
        {"MSJET", true, [](ClsIni& i) { return i.SQLdbOwner("HOST", "CIUDADES", "SQLSVR", "LKCIU"); },
         "HOST.dbo.CIUDADES"},
        {"MSJET", true, [](ClsIni& i) { return i.SQLdbOwner("HOST", "CIUDADES", "MSJET", " NONE "); },
         "CIUDADES"},
        {"MSJET", true, [](ClsIni& i) { return i.SQLdbOwner("HOST", "PLATRANS", "MSJET", "LKPLA"); },
         "LKPLA"},
        {"MSJET", true, [](ClsIni& i) { return i.SQLdbOwner("HOST", "CIUDADES", "XYZ", "LKCIU"); },
         "CIUDADES"},
    };
    for (size_t n = 0; n < casos.size(); ++n) {
        const auto& caso = casos[n];
        SCOPED_TRACE(n);
        // Engine, splitting and Jet password are set again for each case, since the object is
        // shared and one case blanks the password.
        ini.SetSysMotor(caso.motor);
        ini.SetSysDatAno(caso.datAno);
        ini.SetSysPwdDbase("jet");
        EXPECT_EQ(caso.calcular(ini), caso.esperado);
    }
    // None of these lookups shows a box.
    EXPECT_TRUE(a.mensajes.cajas.isEmpty());

    // The last path and the last table name stay readable.
    ini.SetSysMotor("MSJET");
    ini.SetSysDatAno(true);
    // GetPathDatabase and SysCnxPar both leave their path readable afterwards, and SQLdbOwner
    // leaves its link name.
    ini.GetPathDatabase("MOV", 2013, false);
    EXPECT_EQ(ini.SysRutaDBase(), d + "MOVIM13.mdb");
    ini.SysCnxPar();
    EXPECT_EQ(ini.SysRutaDBase(), d + "PARAMET.mdb");
    ini.SQLdbOwner("HOST", "INFDOC", "MSJET", "LKDOC");
    EXPECT_EQ(ini.NomTablaLink(), "LKDOC");
}

TEST(ClsIni, ValidaBaseDatosBuscaElArchivoDelAno) {
    AnfitrionV3 a;
    // A lowercase name with an uppercase extension, so the lookup must ignore case.
    EscribirArchivo(a.Datos() + "movim14.MDB", "x");
    const QString cuerpo = QStringLiteral(
        "La base de datos MOV del año 2015 No existe!\r\nLa base de datos No existe o no está en directorio "
        "especificado!\r\nPuede que no se haya iniciado el año que está consultando.");
    struct Caso {
        const char* motor;
        bool datAno;
        int ano;
        QString titulo;
        bool mostrar;
        bool existe;
        QString mensaje; // empty: no box
    };
    // A non-empty title is trimmed and placed on its own line above the body. mostrar false hides
    // the box without changing the result. On the server without splitting the check passes, while
    // with splitting the year's database is missing.
    const std::vector<Caso> casos = {
        {"MSJET", true, 2014, "", true, true, ""},
        {"MSJET", true, 2015, "", true, false, cuerpo},
        {"MSJET", true, 2015, "  Liquidación  ", true, false, "Liquidación\r\n" + cuerpo},
        {"MSJET", true, 2015, "", false, false, ""},
        {"SQLSVR", false, 2015, "", true, true, ""},
        {"SQLSVR", true, 2015, "", true, false, cuerpo},
    };
    for (size_t n = 0; n < casos.size(); ++n) {
        const auto& caso = casos[n];
        SCOPED_TRACE(n);
        a.mensajes.cajas.clear();
        a.ini->SetSysMotor(caso.motor);
        a.ini->SetSysDatAno(caso.datAno);
        EXPECT_EQ(a.ini->ValidaBaseDatos("MOV", caso.ano, caso.titulo, caso.mostrar), caso.existe);
        if (caso.mensaje.isEmpty()) {
            EXPECT_TRUE(a.mensajes.cajas.isEmpty());
        } else {
            ASSERT_EQ(a.mensajes.cajas.size(), 1);
            EXPECT_EQ(a.mensajes.cajas[0].texto, caso.mensaje);
            EXPECT_EQ(a.mensajes.cajas[0].estilo, 48);
            EXPECT_EQ(a.mensajes.cajas[0].titulo, "Archivo Inválido");
        }
    }
}

TEST(ClsIni, LinkTablaExtVinculaLaTablaDelAnfitrion) {
    AnfitrionV3 a;
    ClsIni& ini = *a.ini;
    const QString cnnPar = ini.SysCnxPar();
    // The host table is created in the PARAMET desktop file, opened with the Jet password jet.
    EjecutarEn(cnnPar, {"CREATE TABLE CIUDADES (CIU_COD VARCHAR(10), CIU_DES VARCHAR(60))",
                        "INSERT INTO CIUDADES (CIU_COD,CIU_DES) VALUES ('001','BOGOTA')"});
    const auto leer = [&](const QString& tabla, const QString& codigo) {
        RecordCursor cursor;
        cursor.AbrirConsulta("SELECT CIU_DES FROM " + tabla + " WHERE CIU_COD='" + codigo + "'",
                             ini.IniCnnLiquida());
        const QString valor = cursor.NumRegistros() > 0 ? cursor.Campo("CIU_DES").toString() : QString();
        cursor.Cerrar();
        return valor;
    };

    // The link is made in the own database and read back through its connection.
    ini.LinkTablaExt(cnnPar, ini.IniCnnLiquida(), "CIUDADES", "LKCIU");
    EXPECT_TRUE(a.mensajes.cajas.isEmpty());
    EXPECT_EQ(leer("LKCIU", "001"), "BOGOTA");
    // A link, not a copy: rows the host adds later are seen.
    EjecutarEn(cnnPar, {"INSERT INTO CIUDADES (CIU_COD,CIU_DES) VALUES ('002','CALI')"});
    EXPECT_EQ(leer("LKCIU", "002"), "CALI");

    ini.LinkTablaExt(cnnPar, ini.IniCnnLiquida(), "NOEXISTE", "LKNO");
    ASSERT_EQ(a.mensajes.cajas.size(), 1);
    EXPECT_EQ(a.mensajes.cajas[0].estilo, 17);
    // A missing table gives one report-only box naming the routine, and the reporter's function
    // name is cleared afterwards.
    EXPECT_TRUE(a.mensajes.cajas[0].texto.endsWith(" Sub/Function: Link table"));
    EXPECT_EQ(a.err.NombreFuncion(), "");

    // With a server on either side nothing is linked.
    a.mensajes.cajas.clear();
    // A server engine on either side skips the link with no box, so reading either link name then
    // fails.
    ini.SetSysMotor("SQLSVR");
    ini.LinkTablaExt(cnnPar, ini.IniCnnLiquida(), "CIUDADES", "LKDOS");
    ini.SetSysMotor("MSJET");
    ini.SetIniMotor("SQLSVR");
    ini.LinkTablaExt(cnnPar, ini.IniCnnLiquida(), "CIUDADES", "LKTRES");
    EXPECT_TRUE(a.mensajes.cajas.isEmpty());
    EXPECT_THROW(leer("LKDOS", "001"), ErrorEjecucion);
    EXPECT_THROW(leer("LKTRES", "001"), ErrorEjecucion);
}

TEST(ClsIni, GetParVarsenLeeLaLicenciaDeLaVersion3) {
    AnfitrionV3 a;
    ClsIni& ini = *a.ini;
    const QString cnnAcc = ini.SysCnxAcc();

    // No ACC database: reported, and the company stays empty.
    ini.SetParEmpresa("VIEJA");
    // With no ACC database the read fails with a box, and the company name is still cleared.
    ini.GetParVarsen();
    ASSERT_EQ(a.mensajes.cajas.size(), 1);
    EXPECT_EQ(a.mensajes.cajas[0].estilo, 17);
    EXPECT_EQ(ini.ParEmpresa(), "");

    a.mensajes.cajas.clear();
    EjecutarEn(cnnAcc, {"CREATE TABLE LICENCIA (LIC_NIT VARCHAR(20), LIC_NOM VARCHAR(60))"});
    ini.SetParEmpresa("VIEJA");
    ini.GetParVarsen();
    // An empty LICENCIA table clears both the name and the NIT.
    EXPECT_EQ(ini.ParEmpresa(), "");
    EXPECT_EQ(ini.ParNitEmpresa(), "");

    EjecutarEn(cnnAcc,
               {"INSERT INTO LICENCIA (LIC_NIT,LIC_NOM) VALUES ('900123456-7','TRANSPORTES ANDINOS S.A.')"});
    // One row sets both the NIT and the name.
    ini.GetParVarsen();
    EXPECT_EQ(ini.ParNitEmpresa(), "900123456-7");
    EXPECT_EQ(ini.ParEmpresa(), "TRANSPORTES ANDINOS S.A.");
    EXPECT_TRUE(a.mensajes.cajas.isEmpty());
}

TEST(ClsIniVersion4, CargaDesdeElServidorYLeeLaEmpresa) {
    REQUIERE_POSTGRES();
    const ServidorPrueba srv = ServidorPrueba::Leer();
    BasePgTemporal propia;
    BasePgTemporal anfitrion;
    Entorno e;
    // PAR_VER 4 takes the version 4 path, so the host database on the server provides every kind.
    e.Parametros(propia.Cadena(), "'{HOST}',1500000,4,'2014-03-31',10,',',4");
    EjecutarEn(anfitrion.Cadena(),
               {"CREATE TABLE adm_Registro (NitEmpresa VARCHAR(20), RazonSocial VARCHAR(60))"});
    e.AppIni(4, {{"PROVEEDOR", "PostgreSQL"},
                 {"SERVIDOR", srv.servidor},
                 {"UID", srv.usuario},
                 {"PWD", Cifrado40(srv.clave)},
                 {"DATABASE", anfitrion.Nombre()},
                 {"OWNER", "public"},
                 {"DISDATOS", "SI"}});
    e.SysIni("[PROVIDER]=PostgreSQL\r\n[DATASOURCE]=SQLSVR\r\n[SERVER]=" + srv.servidor + "\r\n[DB]=" +
             propia.Nombre() + "\r\n[UID]=" + srv.usuario + "\r\n[PWD]=" + Cifrado(srv.clave) + "\r\n");

    auto ini = e.Cargar();
    ASSERT_TRUE(ini->IniOk());
    EXPECT_TRUE(e.mensajes.cajas.isEmpty());
    // Version 2 with the PostgreSQL provider uses the server reports folder.
    EXPECT_EQ(ini->SysVersion(), 2);
    EXPECT_EQ(ini->IniProveedor(), "PostgreSQL");
    EXPECT_EQ(ini->IniDirReportes(), e.prog + "CrSql/");
    // Compared without printing: the strings carry the server's password.
    EXPECT_TRUE(ini->IniCnnLiquida() == srv.Cadena(propia.Nombre()));
    EXPECT_EQ(e.sql.Motor(), "SQLSVR");
    // DISDATOS SI is ignored in version 4.
    EXPECT_FALSE(ini->SysDatAno());
    // All four kinds share the host database's connection.
    for (const char* tipo : {"ACC", "PAR", "MOV", "SAL"})
        EXPECT_TRUE(ini->SysCnxString(tipo, 2014) == srv.Cadena(anfitrion.Nombre())) << tipo;
    EXPECT_TRUE(ini->ValidaBaseDatos("MOV", 2014, "", true));
    // With owner public from APPINI, the name is database.public.table.
    EXPECT_EQ(ini->SQLdbOwner(anfitrion.Nombre(), "Localidades", "SQLSVR", "LKCIU"),
              anfitrion.Nombre() + ".public.Localidades");

    // A host without a company row leaves the identity empty.
    ini->GetParVarsen();
    EXPECT_EQ(ini->ParEmpresa(), "");
    EXPECT_EQ(ini->ParNitEmpresa(), "");

    EjecutarEn(anfitrion.Cadena(),
               {"INSERT INTO adm_Registro (NitEmpresa,RazonSocial) VALUES ('800111222-3','CARGA DEL SUR')"});
    // In version 4 the company is read from adm_Registro, not from LICENCIA.
    ini->GetParVarsen();
    EXPECT_EQ(ini->ParNitEmpresa(), "800111222-3");
    EXPECT_EQ(ini->ParEmpresa(), "CARGA DEL SUR");
    EXPECT_TRUE(e.mensajes.cajas.isEmpty());
}

// APPINI values lose their blanks only: a version 4 cipher text may begin or end with a
// non-breaking space, which a wider trim would cut off.
TEST(ClsIni, LosValoresDeAppIniSoloPierdenLosBlancos) {
    Entorno e;
    e.SysIni(QStringLiteral("[DATASOURCE]=MSJET\r\n"));
    e.BasePropia(FilaV3);
    e.AppIni(3, Mas(AppIniV3, {{"OWNER", QStringLiteral("  dbo\u00a0\t  ")}}));
    auto ini = e.Cargar();
    ASSERT_TRUE(ini->IniOk());
    // Only plain spaces are trimmed: the outer spaces go, while the no-break space and the tab
    // stay.
    EXPECT_EQ(ini->SysOwner(), QStringLiteral("dbo\u00a0\t"));
}
