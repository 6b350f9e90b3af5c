// The support tool, run as the real binary on real databases.
#include "common/Valores.h"
#include "common/clsEnc40.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/TextCipher.h"
#include "soporte/SoportePg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// Outcome of one run of the tool. codigo stays -1 when the process failed to start, did not
// finish, or did not exit normally.
struct Corrida {
    int codigo = -1;
    QString salida;
    QString error;
};

// entrada: what the tool reads from its standard input.
Corrida Admin(const QStringList& argumentos, const QByteArray& entrada = {}) {
    QProcess p;
    // LIQ_BIN names the folder of the built binaries, so the test runs the real executable.
    p.setProgram(QStringLiteral(LIQ_BIN "/liquidacion-admin"));
    p.setArguments(argumentos);
    p.start();
    if (!p.waitForStarted()) return {};
    // The input is written and the channel closed before waiting. A tool that reads standard input
    // to its end then sees end-of-file instead of blocking.
    p.write(entrada);
    p.closeWriteChannel();
    // -1 waits with no time limit.
    if (!p.waitForFinished(-1)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// "Nombre=valor" lines of configuracion, in their order.
QVector<QPair<QString, QString>> Lineas(const QString& salida) {
    // Each line is split at its first '=', so a value that itself holds '=' stays whole;
    // "IniCnnLiquida=Provider=x;uid=y" gives the name "IniCnnLiquida". A line with no '=' gives
    // indexOf -1, and then both the name and the value are the whole line.
    QVector<QPair<QString, QString>> lineas;
    for (const auto& l : salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto igual = l.indexOf(QLatin1Char('='));
        lineas.push_back({l.left(igual), l.mid(igual + 1)});
    }
    return lineas;
}

// A repeated name keeps its last value, and the order is lost; the order check uses Lineas
// instead.
QMap<QString, QString> Valores(const QString& salida) {
    QMap<QString, QString> mapa;
    for (const auto& [nombre, valor] : Lineas(salida))
        mapa.insert(nombre, valor);
    return mapa;
}

// The query must name its count column N, and only the first row is read.
long Contar(const QString& cnn, const QString& sql) {
    RecordCursor c;
    c.AbrirConsulta(sql, cnn);
    c.Mover(Movimiento::Primero);
    const long n = AEntero(c.Campo(QStringLiteral("N")));
    c.Cerrar();
    return n;
}

// The version 3 text cipher's form of a text, as these tests write passwords into SYSINI.INI.
QString Cifrado3(const QString& texto) {
    TextCipher c;
    c.Cifrar(texto);
    return c.Resultado();
}

// libsodium returns 0 only when the password matches the stored string. The hash is passed as
// Latin-1 bytes, and the password as UTF-8 with its byte length.
bool HashVerifica(const QString& hash, const QString& clave) {
    const QByteArray h = hash.toLatin1();
    const QByteArray c = clave.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), c.constData(),
                                    static_cast<unsigned long long>(c.size())) == 0;
}

// A random suffix below 100000000 keeps repeated or parallel runs from sharing a server database.
QString NombreAleatorio(const QString& prefijo) {
    return prefijo + QString::number(QRandomGenerator::global()->bounded(100000000));
}

// The tables crear-base must create. ComprobarBaseCreada proves each one exists by counting its
// rows.
const QStringList TablasPropias = {
    QStringLiteral("PARAMETROS"), QStringLiteral("USUARIOS"), QStringLiteral("CONCEPTOS"),
    QStringLiteral("TARIFAS"),    QStringLiteral("CIERRES"),  QStringLiteral("LOG"),
    QStringLiteral("LIQUIDA"),    QStringLiteral("VIAJES"),   QStringLiteral("DETLIQUIDA"),
    QStringLiteral("TMPVIA"),     QStringLiteral("TMPDED"),
};

// Every table is there, and the only user is the one asked for, with a verifiable hash.
void ComprobarBaseCreada(const QString& cnn, const QString& id, const QString& clave) {
    // A count on each table must not throw, and the table's name goes into the failure message.
    for (const auto& tabla : TablasPropias)
        EXPECT_NO_THROW(Contar(cnn, QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabla))
            << tabla.toStdString();
    RecordCursor c;
    c.AbrirConsulta(QStringLiteral("SELECT USU_ID,USU_NOM,USU_PWD FROM USUARIOS"), cnn);
    // ASSERT_EQ returns from this helper only. The calling test goes on after a failure here.
    ASSERT_EQ(c.NumRegistros(), 1);
    c.Mover(Movimiento::Primero);
    EXPECT_EQ(ATexto(c.Campo(QStringLiteral("USU_ID"))), id);
    // The tool stores the user id as the user's name as well.
    EXPECT_EQ(ATexto(c.Campo(QStringLiteral("USU_NOM"))), id);
    const QString hash = ATexto(c.Campo(QStringLiteral("USU_PWD")));
    // The password may not appear in clear. It must be an argon2id string that accepts the right
    // password and rejects one with an extra character.
    EXPECT_FALSE(hash.contains(clave));
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(HashVerifica(hash, clave));
    EXPECT_FALSE(HashVerifica(hash, clave + QLatin1Char('x')));
    c.Cerrar();
}

// The exact names, in the exact order, of the lines that configuracion prints.
const QStringList OrdenConfiguracion = {
    "IniOk",         "IniExiste",      "IniDirApp",    "IniMotor",    "IniProveedor",  "IniServidor",
    "IniDbName",     "IniSource",      "IniUserId",    "IniPassWord", "IniPwdDbase",   "IniSeguridad",
    "IniCnnLiquida", "IniDirReportes", "IniSalMinimo", "IniSeguro",   "IniPorcentaje", "IniFecha",
    "IniSimboloDec", "IniFmtFecha",    "IniFmtCorto",  "IniFmtMedio", "IniMaskFec",    "SysVersion",
    "SysDirVarsen",  "SysMotor",       "SysProveedor", "SysServer",   "SysUID",        "SysPassword",
    "SysOwner",      "SysDirDatos",    "SysPwdDbase",  "SysDatAno",   "SysNomDb(ACC)", "SysNomDb(PAR)",
    "SysNomDb(MOV)", "SysNomDb(SAL)",  "SysCnxAcc",    "SysCnxPar",   "SysCnxSal",     "ParEmpresa",
    "ParNitEmpresa",
};

} // namespace

TEST(Admin, UsoIncorrectoDaCodigoDosYElModoDeUso) {
    // The cases are no arguments, an unknown command, crear-base without --clave or with a user or
    // password the tool refuses, cifrar with no text or two texts, configuracion without --dir,
    // and demo with host 5, host 4 without a server, or a server without --host.
    const QVector<QStringList> casos = {
        {},
        {QStringLiteral("borrar-todo")},
        {QStringLiteral("crear-base"), QStringLiteral("--dir"), QStringLiteral("/tmp"),
         QStringLiteral("--usuario"), QStringLiteral("jefe")},
        {QStringLiteral("crear-base"), QStringLiteral("--dir"), QStringLiteral("/tmp"),
         QStringLiteral("--usuario"), QStringLiteral("jefe"), QStringLiteral("--clave"),
         QStringLiteral("nueveCars")},
        {QStringLiteral("crear-base"), QStringLiteral("--dir"), QStringLiteral("/tmp"),
         QStringLiteral("--usuario"), QStringLiteral("usuario12"), QStringLiteral("--clave"),
         QStringLiteral("x")},
        {QStringLiteral("cifrar")},
        {QStringLiteral("cifrar"), QStringLiteral("uno"), QStringLiteral("dos")},
        {QStringLiteral("configuracion")},
        {QStringLiteral("configuracion"), QStringLiteral("--carpeta"), QStringLiteral("/tmp")},
        {QStringLiteral("demo"), QStringLiteral("--dir"), QStringLiteral("/tmp/x"), QStringLiteral("--host"),
         QStringLiteral("5")},
        {QStringLiteral("demo"), QStringLiteral("--dir"), QStringLiteral("/tmp/x"), QStringLiteral("--host"),
         QStringLiteral("4")},
        {QStringLiteral("demo"), QStringLiteral("--dir"), QStringLiteral("/tmp/x"),
         QStringLiteral("--servidor"), QStringLiteral("h,1")},
    };
    for (const auto& args : casos) {
        const Corrida r = Admin(args);
        // Every case must exit with code 2 and print the usage text on standard error.
        EXPECT_EQ(r.codigo, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String("Uso: liquidacion-admin")))
            << args.join(' ').toStdString();
    }
}

TEST(Admin, CrearBaseEnEscritorioYNoTocaUnaExistente) {
    QTemporaryDir tmp;
    // A minimal desktop-engine SYSINI.INI that names the database file.
    EscribirArchivo(tmp.filePath(QStringLiteral("SYSINI.INI")),
                    QStringLiteral("[DATASOURCE]=MSJET\n[DB]=Nomina.MDB\n"));
    const QString args[] = {QStringLiteral("crear-base"), QStringLiteral("--dir"), tmp.path(),
                            QStringLiteral("--usuario"),  QStringLiteral("jefe"),  QStringLiteral("--clave"),
                            QStringLiteral("Pá$o'1")};
    const Corrida r = Admin(QStringList(std::begin(args), std::end(args)));
    ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
    // The password must not be echoed on standard output.
    EXPECT_FALSE(r.salida.contains(QStringLiteral("Pá$o'1")));
    // The test expects the file under this name, with a lower-case extension, not the .MDB written
    // in SYSINI.INI.
    const QString archivo = tmp.filePath(QStringLiteral("Nomina.mdb"));
    ASSERT_TRUE(QFileInfo::exists(archivo));
    ComprobarBaseCreada(CadenaEscritorio(archivo), QStringLiteral("jefe"), QStringLiteral("Pá$o'1"));

    // A second run refuses and leaves the first user alone.
    QStringList otra(std::begin(args), std::end(args));
    // Index 4 is the value of --usuario, so the second run asks for user "otro".
    otra[4] = QStringLiteral("otro");
    const Corrida r2 = Admin(otra);
    // The second run must exit with code 1 and name the existing file. The check that follows
    // shows that "jefe" is still the only user, with the same password.
    EXPECT_EQ(r2.codigo, 1);
    EXPECT_TRUE(
        r2.error.contains(QStringLiteral("La base de datos '%1' ya existe; no se modifica.").arg(archivo)))
        << r2.error.toStdString();
    ComprobarBaseCreada(CadenaEscritorio(archivo), QStringLiteral("jefe"), QStringLiteral("Pá$o'1"));
}

TEST(Admin, CrearBaseSinSysIniFalla) {
    QTemporaryDir tmp;
    // Without SYSINI.INI the tool must exit with code 1, mention the file, and leave the folder
    // empty.
    const Corrida r =
        Admin({QStringLiteral("crear-base"), QStringLiteral("--dir"), tmp.path(), QStringLiteral("--usuario"),
               QStringLiteral("jefe"), QStringLiteral("--clave"), QStringLiteral("abc")});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.error.contains(QLatin1String("SYSINI.INI")));
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

TEST(Admin, CrearBaseEnPostgreSql) {
    REQUIERE_POSTGRES();
    const ServidorPrueba srv = ServidorPrueba::Leer();
    const QString base = NombreAleatorio(QStringLiteral("t_admin_"));
    QTemporaryDir tmp;
    // The server password is stored in SYSINI.INI in its version 3 cipher form, the same way the
    // tool reads it.
    EscribirArchivo(tmp.filePath(QStringLiteral("SYSINI.INI")),
                    QStringLiteral("[DATASOURCE]=SQLSVR\n[SERVER]=%1\n[DB]=%2\n[UID]=%3\n[PWD]=%4\n")
                        .arg(srv.servidor, base, srv.usuario, Cifrado3(srv.clave)));
    const QStringList args = {
        QStringLiteral("crear-base"), QStringLiteral("--dir"), tmp.path(),
        QStringLiteral("--usuario"),  QStringLiteral("jefe"),  QStringLiteral("--clave"),
        QStringLiteral("s3creto")};
    const Corrida r = Admin(args);
    const QString cnn = srv.Cadena(base);
    ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
    ComprobarBaseCreada(cnn, QStringLiteral("jefe"), QStringLiteral("s3creto"));
    // Running crear-base again on the same server database is refused with exit code 1.
    const Corrida r2 = Admin(args);
    EXPECT_EQ(r2.codigo, 1);
    EXPECT_TRUE(
        r2.error.contains(QStringLiteral("La base de datos '%1' ya existe; no se modifica.").arg(base)));
    // The server password must not appear in clear in any output of either run.
    EXPECT_FALSE((r.salida + r.error + r2.error).contains(srv.clave));
    EliminarBaseDatos(cnn);
}

TEST(Admin, CifrarDaLaFormaQueElDescifradorDevuelve) {
    struct Caso {
        QString texto;
        bool version4;
        bool porEntrada = false; // "-" and the text on standard input
    };
    // The version 4 cipher works on single-byte codes: accented vowels are out of its reach.
    const Caso casos[] = {
        {QStringLiteral("secreto"), false},
        {QStringLiteral("Clave Ñandú 9"), false},
        {QStringLiteral("a;b=c'd"), false},
        {QStringLiteral("secreto"), true},
        {QStringLiteral("Clave Ñandu 9"), true},
        {QStringLiteral("a;b=c'd"), true},
        {QStringLiteral("Clave Ñandú 9"), false, true},
        {QStringLiteral("a;b=c'd"), true, true},
    };
    for (const auto& c : casos) {
        QStringList args = {QStringLiteral("cifrar"), c.porEntrada ? QStringLiteral("-") : c.texto};
        // --version4 goes before the text or the "-".
        if (c.version4) args.insert(1, QStringLiteral("--version4"));
        const Corrida r =
            Admin(args, c.porEntrada ? (c.texto + QStringLiteral("\r\n")).toUtf8() : QByteArray());
        ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
        ASSERT_TRUE(r.salida.endsWith(QLatin1Char('\n')));
        // The output is the cipher form followed by one newline, which is dropped here.
        const QString forma = r.salida.chopped(1);
        EXPECT_NE(forma, c.texto);
        if (c.version4) {
            // The version 4 form is one character longer than the text; for example, "secreto" (7
            // characters) gives 8.
            EXPECT_EQ(forma.size(), c.texto.size() + 1);
            clsEnc40 descifrador;
            descifrador.Decrytar(forma);
            EXPECT_EQ(descifrador.EnyNuevaCadena(), c.texto);
        } else {
            TextCipher descifrador;
            descifrador.Descifrar(forma);
            EXPECT_EQ(descifrador.Resultado(), c.texto);
        }
    }
}

TEST(Admin, ConfiguracionNoMuestraClavesYRespetaElOrden) {
    QTemporaryDir tmp;
    const QString claveSrv = QStringLiteral("ClaveSrv1");
    const QString claveJet = QStringLiteral("ClaveJet2");
    EscribirArchivo(tmp.filePath(QStringLiteral("SYSINI.INI")),
                    QStringLiteral("[DATASOURCE]=SQLSVR\n[SERVER]=127.0.0.1,1\n[DB]=nada\n[UID]=alguien\n"
                                   "[PWD]=%1\n[JETPWD]=%2\n")
                        .arg(Cifrado3(claveSrv), Cifrado3(claveJet)));
    const Corrida r = Admin({QStringLiteral("configuracion"), QStringLiteral("--dir"), tmp.path()});
    EXPECT_EQ(r.codigo, 1);
    QStringList nombres;
    for (const auto& [nombre, valor] : Lineas(r.salida))
        nombres.push_back(nombre);
    EXPECT_EQ(nombres, OrdenConfiguracion);
    const auto v = Valores(r.salida);
    EXPECT_EQ(v.value("IniOk"), "False");
    EXPECT_EQ(v.value("IniMotor"), "SQLSVR");
    // Both stored passwords are shown only as "****", including inside the connection string.
    EXPECT_EQ(v.value("IniPassWord"), "****");
    EXPECT_EQ(v.value("IniPwdDbase"), "****");
    EXPECT_TRUE(v.value("IniCnnLiquida").endsWith(QLatin1String(";uid=alguien;pwd=****")))
        << r.salida.toStdString();
    const QString todo = r.salida + r.error;
    // Neither the clear passwords nor their cipher forms may appear anywhere in the output.
    for (const auto& secreto : {claveSrv, claveJet, Cifrado3(claveSrv), Cifrado3(claveJet)})
        EXPECT_FALSE(todo.contains(secreto)) << secreto.toStdString();
}

TEST(Admin, DemoVersion3SeCargaYTraeLoQueLasVentanasNecesitan) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    const Corrida r = Admin({QStringLiteral("demo"), QStringLiteral("--dir"), dir});
    ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
    // The demo prints the user and an eight-character letters-and-digits password, which are read
    // back to check the stored hash.
    const auto usuario = QRegularExpression(QStringLiteral("Usuario: (\\S+)")).match(r.salida).captured(1);
    const auto clave =
        QRegularExpression(QStringLiteral("Clave: ([A-Za-z0-9]{8})\\n")).match(r.salida).captured(1);
    ASSERT_FALSE(clave.isEmpty()) << r.salida.toStdString();
    // SYSINI.INI holds the database password: the owner alone reads it.
    const auto permisos = QFile::permissions(dir + QStringLiteral("/SYSINI.INI"));
    // SYSINI.INI may be read only by its owner: no read or write access for group or others.
    EXPECT_TRUE(permisos & QFileDevice::ReadOwner);
    EXPECT_FALSE(permisos & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                             QFileDevice::WriteOther));

    const Corrida c = Admin({QStringLiteral("configuracion"), QStringLiteral("--dir"), dir});
    ASSERT_EQ(c.codigo, 0) << c.salida.toStdString() << c.error.toStdString();
    const auto v = Valores(c.salida);
    EXPECT_EQ(v.value("IniOk"), "True");
    // A version 3 demo must report SysVersion 1 and SysDatAno True, with a company name and tax id
    // filled in.
    EXPECT_EQ(v.value("SysVersion"), "1");
    EXPECT_EQ(v.value("SysDatAno"), "True");
    EXPECT_FALSE(v.value("ParEmpresa").isEmpty());
    EXPECT_FALSE(v.value("ParNitEmpresa").isEmpty());

    const QString propia = CadenaEscritorio(QDir(dir).filePath(QStringLiteral("DBLIQ.mdb")));
    {
        RecordCursor u;
        u.AbrirConsulta(QStringLiteral("SELECT USU_ID,USU_PWD FROM USUARIOS"), propia);
        ASSERT_EQ(u.NumRegistros(), 1);
        u.Mover(Movimiento::Primero);
        EXPECT_EQ(ATexto(u.Campo(QStringLiteral("USU_ID"))), usuario);
        EXPECT_TRUE(HashVerifica(ATexto(u.Campo(QStringLiteral("USU_PWD"))), clave));
    }
    // The demo needs at least three concepts of type DEV and three of type DED.
    EXPECT_GE(Contar(propia, QStringLiteral("SELECT COUNT(*) AS N FROM CONCEPTOS WHERE CON_TIP='DEV'")), 3);
    EXPECT_GE(Contar(propia, QStringLiteral("SELECT COUNT(*) AS N FROM CONCEPTOS WHERE CON_TIP='DED'")), 3);

    // The working month's movements, in the file of its year.
    const QDate fecha = QDate::fromString(v.value("IniFecha"), Qt::ISODate);
    // The movement file is SysDirDatos plus SysNomDb(MOV) plus the last two digits of the year
    // plus ".mdb". For example, an IniFecha of 2014-03-31 gives "14".
    const QString mov = CadenaEscritorio(v.value("SysDirDatos") + v.value("SysNomDb(MOV)") +
                                         QString::number(fecha.year()).right(2) + QStringLiteral(".mdb"));
    // The working month's bounds, both inclusive, as ISO dates. For example, 2014-03-31 gives
    // 2014-03-01 to 2014-03-31.
    const QString delMes =
        QStringLiteral(" PLA_FEC>='%1' AND PLA_FEC<='%2'")
            .arg(QDate(fecha.year(), fecha.month(), 1).toString(Qt::ISODate),
                 QDate(fecha.year(), fecha.month(), fecha.daysInMonth()).toString(Qt::ISODate));
    // The left join keeps manifests with no INFDOC row. Their DOC_NUM is null, which is how the
    // second count below finds them.
    const QString unido =
        QStringLiteral(" FROM PLATRANS LEFT JOIN INFDOC ON PLATRANS.PLA_TIP=INFDOC.DOC_TIP AND "
                       "PLATRANS.PLA_NUM=INFDOC.DOC_NUM AND PLATRANS.PLA_CIA=INFDOC.DOC_CIA WHERE");
    // At least 30 different drivers in the month.
    EXPECT_GE(Contar(mov, QStringLiteral("SELECT COUNT(DISTINCT PLA_CON) AS N FROM PLATRANS WHERE") + delMes),
              30);
    // The month must hold each kind of manifest: returned (DOC_DEV not 0), without a document, and
    // not returned with no fulfilment date.
    EXPECT_GT(Contar(mov, QStringLiteral("SELECT COUNT(*) AS N") + unido + delMes +
                              QStringLiteral(" AND DOC_DEV<>0")),
              0);
    EXPECT_GT(Contar(mov, QStringLiteral("SELECT COUNT(*) AS N") + unido + delMes +
                              QStringLiteral(" AND DOC_NUM IS NULL")),
              0);
    EXPECT_GT(Contar(mov, QStringLiteral("SELECT COUNT(*) AS N") + unido + delMes +
                              QStringLiteral(" AND DOC_DEV=0 AND DOC_FCU IS NULL")),
              0);
    // The manifests must span more than one company.
    EXPECT_GT(Contar(mov, QStringLiteral("SELECT COUNT(DISTINCT PLA_CIA) AS N FROM PLATRANS")), 1);

    // Some routes of the month have a rate and some have none.
    QSet<QString> tarifas;
    {
        RecordCursor t;
        t.AbrirConsulta(QStringLiteral("SELECT TAR_ORI,TAR_DES FROM TARIFAS"), propia);
        // Each rate is keyed as "origin>destination", the same form built below for each manifest.
        for (t.Mover(Movimiento::Primero); !t.FinDatos(); t.Mover(Movimiento::Siguiente))
            tarifas.insert(ATexto(t.Campo(QStringLiteral("TAR_ORI"))) + QLatin1Char('>') +
                           ATexto(t.Campo(QStringLiteral("TAR_DES"))));
    }
    int conTarifa = 0;
    int sinTarifa = 0;
    RecordCursor p;
    p.AbrirConsulta(QStringLiteral("SELECT PLA_ORI,PLA_DES FROM PLATRANS WHERE") + delMes, mov);
    // The conditional yields one of the two counters as an lvalue, and ++ adds one to that
    // counter.
    for (p.Mover(Movimiento::Primero); !p.FinDatos(); p.Mover(Movimiento::Siguiente))
        (tarifas.contains(ATexto(p.Campo(QStringLiteral("PLA_ORI"))) + QLatin1Char('>') +
                          ATexto(p.Campo(QStringLiteral("PLA_DES"))))
             ? conTarifa
             : sinTarifa)++;
    EXPECT_GT(sinTarifa, 0);
    // More than four times as many manifests with a rate as without one. For example, 5 without a
    // rate needs at least 21 with one.
    EXPECT_GT(conTarifa, 4 * sinTarifa);

    // The folder is not empty any more: a second demo refuses it.
    const Corrida otra = Admin({QStringLiteral("demo"), QStringLiteral("--dir"), dir});
    EXPECT_EQ(otra.codigo, 1);
    EXPECT_TRUE(otra.error.contains(QStringLiteral("no está vacía"))) << otra.error.toStdString();
}

TEST(Admin, DemoVersion4EnPostgreSql) {
    REQUIERE_POSTGRES();
    const ServidorPrueba srv = ServidorPrueba::Leer();
    const QString base = NombreAleatorio(QStringLiteral("t_demo_liq_"));
    const QString baseHost = NombreAleatorio(QStringLiteral("t_demo_host_"));
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo4"));
    const Corrida r =
        Admin({QStringLiteral("demo"), QStringLiteral("--dir"), dir, QStringLiteral("--host"),
               QStringLiteral("4"), QStringLiteral("--servidor"), srv.servidor,
               QStringLiteral("--usuario-servidor"), srv.usuario, QStringLiteral("--clave-servidor"),
               srv.clave, QStringLiteral("--base"), base, QStringLiteral("--base-host"), baseHost});
    const QString cnnPropia = srv.Cadena(base);
    const QString cnnHost = srv.Cadena(baseHost);
    // The destructor drops both server databases even when an ASSERT returns early. Errors are
    // ignored, for example when the tool never created one.
    struct Limpiar {
        QStringList cadenas;
        ~Limpiar() {
            for (const auto& c : cadenas)
                try {
                    EliminarBaseDatos(c);
                } catch (...) {
                }
        }
    } limpiar{{cnnPropia, cnnHost}};
    ASSERT_EQ(r.codigo, 0) << r.error.toStdString();

    const Corrida c = Admin({QStringLiteral("configuracion"), QStringLiteral("--dir"), dir});
    ASSERT_EQ(c.codigo, 0) << c.salida.toStdString() << c.error.toStdString();
    const auto v = Valores(c.salida);
    // A version 4 demo reports SysVersion 2, and its movements name is the host database.
    EXPECT_EQ(v.value("SysVersion"), "2");
    EXPECT_EQ(v.value("SysNomDb(MOV)"), baseHost);
    EXPECT_FALSE(v.value("ParEmpresa").isEmpty());
    EXPECT_FALSE((r.salida + c.salida + c.error).contains(srv.clave));

    // The own database must hold exactly one parameters row, with PAR_VER 4.
    EXPECT_EQ(Contar(cnnPropia, QStringLiteral("SELECT COUNT(*) AS N FROM PARAMETROS WHERE PAR_VER=4")), 1);
    const QDate fecha = QDate::fromString(v.value("IniFecha"), Qt::ISODate);
    const QString delMes =
        QStringLiteral(" WHERE Fecha>='%1' AND Fecha<='%2'")
            .arg(QDate(fecha.year(), fecha.month(), 1).toString(Qt::ISODate),
                 QDate(fecha.year(), fecha.month(), fecha.daysInMonth()).toString(Qt::ISODate));
    const QString tabla = QStringLiteral(" FROM Trn_TraManifiesto");
    // The same month checks as in version 3, on the host's manifest table: at least 30 drivers,
    // some annulled manifests, and some that are neither annulled nor fulfilled.
    EXPECT_GE(Contar(cnnHost, QStringLiteral("SELECT COUNT(DISTINCT IdConductor) AS N") + tabla + delMes),
              30);
    EXPECT_GT(Contar(cnnHost, QStringLiteral("SELECT COUNT(*) AS N") + tabla + delMes +
                                  QStringLiteral(" AND Anulado<>0")),
              0);
    EXPECT_GT(Contar(cnnHost, QStringLiteral("SELECT COUNT(*) AS N") + tabla + delMes +
                                  QStringLiteral(" AND Anulado=0 AND FechaCump IS NULL")),
              0);
    // At least 30 third parties flagged as drivers.
    EXPECT_GE(Contar(cnnHost, QStringLiteral("SELECT COUNT(*) AS N FROM Terceros WHERE EsConductor<>0")), 30);
}

namespace {

// The report of a demonstration folder straight to a PDF, read back as text.
TEST(Admin, InformeEnPdfDeUnaDemostracion) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    // The report runs on a freshly created version 3 demo folder.
    ASSERT_EQ(Admin({QStringLiteral("demo"), QStringLiteral("--dir"), dir}).codigo, 0);
    const QString pdf = tmp.filePath(QStringLiteral("conceptos.pdf"));
    const QString csv = tmp.filePath(QStringLiteral("conceptos.csv"));
    const Corrida r =
        Admin({QStringLiteral("informe"), QStringLiteral("--dir"), dir, QStringLiteral("--plantilla"),
               QStringLiteral("crcon.rpt"), QStringLiteral("--pdf"), pdf, QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.codigo, 0) << r.error.toStdString();
    // The tool must report a single page for the concepts catalogue and write a non-empty CSV.
    EXPECT_TRUE(r.salida.contains(QStringLiteral("Informe crcon.rpt: 1 página(s)")))
        << r.salida.toStdString();
    QProcess texto;
    // pdftotext must be installed; the test waits up to 30 seconds for it.
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    // simplified() collapses line breaks and runs of spaces, so the title matches whatever the PDF
    // layout is.
    const QString leido = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
    EXPECT_TRUE(leido.contains(QString::fromUtf8("CATÁLOGO DE CONCEPTOS"))) << leido.toStdString();
    EXPECT_TRUE(QFileInfo(csv).size() > 0);

    // A formula that is not a chain of comparisons is refused and nothing is written.
    const QString otro = tmp.filePath(QStringLiteral("otro.pdf"));
    // The selection formula has an OR added after a comparison. The tool must refuse it with code
    // 1 and write no PDF.
    const Corrida mala =
        Admin({QStringLiteral("informe"), QStringLiteral("--dir"), dir, QStringLiteral("--plantilla"),
               QStringLiteral("CrRes.Rpt"), QStringLiteral("--formula"),
               QStringLiteral("{LIQUIDA.LIQ_CON}='' OR 1=1"), QStringLiteral("--pdf"), otro});
    EXPECT_EQ(mala.codigo, 1);
    EXPECT_TRUE(mala.error.contains(QString::fromUtf8("Fórmula de selección inválida")))
        << mala.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(otro));

    // No settlement yet: the summary says so instead of an empty page.
    const Corrida vacia =
        Admin({QStringLiteral("informe"), QStringLiteral("--dir"), dir, QStringLiteral("--plantilla"),
               QStringLiteral("CrRes.Rpt"), QStringLiteral("--pdf"), otro});
    EXPECT_EQ(vacia.codigo, 1);
    EXPECT_TRUE(vacia.error.contains(QString::fromUtf8("No hay información para el informe")))
        << vacia.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(otro));
}

} // namespace
