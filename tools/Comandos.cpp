/*
 * Implements the command-line support tool. EjecutarAdmin hands the arguments to Despachar, which
 * picks a command by the first word. Each command parses the rest with Analizar and, when it needs
 * the installed program's settings, loads them through ClsIni from the given folder. Command-line
 * mistakes are thrown as ErrorUso, which EjecutarAdmin turns into a message, the usage text and
 * exit status 2. Runtime errors reported by Intentar print their number and description and give
 * status 1. Commands write results with EscribirSalida and problems with EscribirError, and return
 * 0 or 1 themselves.
 */
#include "tools/Comandos.h"

#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "common/Reloj.h"
#include "common/Rutas.h"
#include "common/clsEnc40.h"
#include "config/ClsIni.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/TextCipher.h"
#include "reports/ReportPrinter.h"
#include "tools/BasePropia.h"
#include "tools/Consola.h"
#include "tools/Demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <charconv>
#include <optional>

namespace {

// Shown by the help commands and after every command-line mistake. The options listed for each
// command should stay in step with what that command passes to Analizar.
const QString Uso = QStringLiteral(
    "Uso: liquidacion-admin COMANDO [opciones]\n"
    "  crear-base --dir CARPETA --usuario ID --clave CLAVE [--proveedor PostgreSQL]\n"
    "      Crea la base de datos propia que indica CARPETA/SYSINI.INI, con todas sus tablas y un\n"
    "      usuario (identificación y clave de 1 a 8 caracteres), e instala las plantillas de\n"
    "      informes que falten (CrLis/, CrSql/).\n"
    "  cifrar [--version4] TEXTO|-\n"
    "      Muestra TEXTO cifrado para [PWD]/[JETPWD] de SYSINI.INI y APPINI de la versión 3;\n"
    "      con --version4, para PWD/PWDDB de APPINI de la versión 4.\n"
    "      Con -, TEXTO es la primera línea de la entrada estándar.\n"
    "  configuracion --dir CARPETA\n"
    "      Carga la configuración del programa instalado en CARPETA y muestra sus valores.\n"
    "  demo --dir CARPETA [--host 3|4] [--servidor HOST,PUERTO --usuario-servidor USUARIO\n"
    "       --clave-servidor CLAVE] [--base NOMBRE] [--base-host NOMBRE]\n"
    "      Crea una demostración completa en CARPETA (nueva o vacía). La versión 4 del sistema\n"
    "      anfitrión necesita un servidor PostgreSQL; --clave-servidor - la lee de la entrada\n"
    "      estándar.\n"
    "  informe --dir CARPETA --plantilla NOMBRE --pdf ARCHIVO [--formula F] [--anio AAAA]\n"
    "          [--codigo LETRAS] [--csv ARCHIVO]\n"
    "      Imprime una plantilla de informe del programa instalado en CARPETA en un archivo PDF\n"
    "      (y sus filas en CSV), restringida por la fórmula de selección.");

// A mistake in the command line: exit status 2 and the usage text.
struct ErrorUso {
    QString mensaje;
};

// The parsed command line: valued options by name, flags present, and the remaining positional
// words in their order.
struct Argumentos {
    QMap<QString, QString> opciones;
    QSet<QString> banderas;
    QStringList posicionales;

    bool Tiene(const QString& opcion) const { return opciones.contains(opcion); }
    // A missing option yields an empty string here. Callers check Tiene first wherever absence
    // must differ from an empty value.
    QString Valor(const QString& opcion) const { return opciones.value(opcion); }
    QString Requerida(const QString& opcion) const {
        if (!Tiene(opcion)) throw ErrorUso{QStringLiteral("falta la opción %1.").arg(opcion)};
        return Valor(opcion);
    }
};

// Only arguments starting with two dashes are options; a lone '-' stays positional, which lets
// cifrar read from standard input. A valued option takes the text after its first '=' or else the
// next argument, so --dir=x and --dir x give the same. After a bare -- every argument is
// positional. A repeated valued option, a flag written with '=', an unknown name, or more than
// maxPosicionales positionals throws ErrorUso. A repeated flag is just kept once.
Argumentos Analizar(const QStringList& args, const QStringList& conValor, const QStringList& banderas = {},
                    int maxPosicionales = 0) {
    Argumentos r;
    bool soloPosicionales = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (soloPosicionales || !a.startsWith(QLatin1String("--"))) {
            r.posicionales.push_back(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            soloPosicionales = true;
            continue;
        }
        QString nombre = a;
        std::optional<QString> valor;
        // Only the first '=' splits the argument, so the value itself may contain '='.
        if (const auto igual = a.indexOf(QLatin1Char('=')); igual > 0) {
            nombre = a.left(igual);
            valor = a.mid(igual + 1);
        }
        if (conValor.contains(nombre)) {
            if (!valor) {
                // A valued option in last place has no following argument to take as its value.
                if (i + 1 >= args.size())
                    throw ErrorUso{QStringLiteral("la opción %1 necesita un valor.").arg(nombre)};
                valor = args[++i];
            }
            if (r.opciones.contains(nombre))
                throw ErrorUso{QStringLiteral("la opción %1 está repetida.").arg(nombre)};
            r.opciones.insert(nombre, *valor);
        } else if (banderas.contains(nombre) && !valor) {
            r.banderas.insert(nombre);
        } else {
            throw ErrorUso{QStringLiteral("opción desconocida: %1.").arg(a)};
        }
    }
    if (r.posicionales.size() > maxPosicionales)
        throw ErrorUso{QStringLiteral("argumento de más: %1.").arg(r.posicionales.value(maxPosicionales))};
    return r;
}

// A secret given as "-" is the first line of standard input, so that it need not appear in the
// list of processes.
QString Secreto(const QString& valor) {
    if (valor != QLatin1String("-")) return valor;
    QTextStream entrada(stdin);
    const QString linea = entrada.readLine();
    // At end of input readLine gives a null string, which is told apart from an empty line; an
    // empty line comes back as an empty secret.
    if (linea.isNull()) throw ErrorUso{QStringLiteral("no se pudo leer la clave de la entrada estándar.")};
    return linea;
}

QString CarpetaAbsoluta(const QString& dir) {
    if (dir.trimmed().isEmpty()) throw ErrorUso{QStringLiteral("la carpeta no puede estar vacía.")};
    // A relative folder resolves against the current directory, and cleanPath removes . and ..
    // parts and doubled separators.
    return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

QString Booleano(bool v) {
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// The shortest text that reads back as the same single ("4", "8.5").
QString Sencillo(float v) {
    char texto[64];
    // to_chars with no precision gives the shortest text that reads back as the same float, so
    // 8.5f prints 8.5 rather than a long expansion.
    const auto r = std::to_chars(texto, texto + sizeof texto, v);
    return QString::fromLatin1(texto, r.ptr - texto);
}

QString Clave(const QString& v) {
    // A set password always shows as ****, so no secret is printed, while an empty one shows as
    // nothing and can still be recognised as unset.
    return v.isEmpty() ? QString() : QStringLiteral("****");
}

QString Fecha(const QDate& v) {
    // An invalid date prints as an empty value rather than as an error.
    return v.isValid() ? v.toString(Qt::ISODate) : QString();
}

// ---------------------------------------------------------------------------------------

// The report templates of both host versions, from the tool's own folder into the program's;
// a template already there is left as it is, since it may have been adapted.
void InstalarPlantillas(const QString& dir) {
    // Templates come from the CrLis and CrSql folders beside the tool's executable; a missing
    // source folder is skipped. A failed copy is reported and the loop goes on, so one bad file
    // does not stop the others.
    const QString propia = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    for (const QString& carpeta : {QStringLiteral("CrLis"), QStringLiteral("CrSql")}) {
        const QDir origen(ResolverRutaSinMayusculas(propia + carpeta));
        if (!origen.exists()) continue;
        const QString destino = dir + QLatin1Char('/') + carpeta;
        QDir().mkpath(destino);
        for (const auto& info : origen.entryInfoList(QDir::Files)) {
            const QString hacia = destino + QLatin1Char('/') + info.fileName();
            if (QFileInfo::exists(ResolverRutaSinMayusculas(hacia))) continue;
            if (!QFile::copy(info.absoluteFilePath(), hacia))
                EscribirError(QStringLiteral("No se pudo copiar la plantilla '%1'.").arg(info.fileName()));
        }
    }
}

// Validates everything before touching the disk. The user id is trimmed, but the password keeps
// its spaces, and each must have 1 to 8 characters by QString length. A missing SYSINI.INI, an
// unreadable configuration, an unusable provider or an existing database each end with status 1.
// Option mistakes end with status 2.
int CrearBase(const QStringList& args) {
    const Argumentos a = Analizar(args, {QStringLiteral("--dir"), QStringLiteral("--usuario"),
                                         QStringLiteral("--clave"), QStringLiteral("--proveedor")});
    const QString dir = CarpetaAbsoluta(a.Requerida(QStringLiteral("--dir")));
    const QString id = a.Requerida(QStringLiteral("--usuario")).trimmed();
    const QString clave = a.Requerida(QStringLiteral("--clave"));
    if (id.isEmpty() || id.size() > 8)
        throw ErrorUso{QStringLiteral("la identificación del usuario debe tener de 1 a 8 caracteres.")};
    if (clave.isEmpty() || clave.size() > 8)
        throw ErrorUso{QStringLiteral("la clave debe tener de 1 a 8 caracteres.")};

    if (!QFileInfo(ResolverRutaSinMayusculas(dir + QStringLiteral("/SYSINI.INI"))).isFile()) {
        EscribirError(
            QStringLiteral("Falta el archivo de configuración inicial SYSINI.INI en '%1'.").arg(dir));
        return 1;
    }

    // The connection string is the one the program itself builds from SYSINI.INI. The load
    // stops at the parameters table, which does not exist yet: its complaints are kept and
    // shown only if the start-up file itself could not be read.
    MensajesConsola mensajes(true);
    ClsErr err(&mensajes);
    SqlBuilder sql(&mensajes);
    RelojSistema reloj;
    ClsIni ini(dir, err, sql, mensajes, reloj);
    ini.Iniciar();
    // An empty connection string means the start-up file could not be used; only then are the held
    // messages flushed with Volcar.
    if (ini.IniCnnLiquida().isEmpty()) {
        mensajes.Volcar();
        EscribirError(QStringLiteral("No se pudo leer la configuración inicial de '%1'.").arg(dir));
        return 1;
    }

    if (ini.IniMotor().trimmed().toUpper() == QLatin1String("SQLSVR")) {
        // The server's provider: the command line's, else the one SYSINI.INI names, else
        // PostgreSQL (the only server the program can create a database on).
        QString proveedor = QStringLiteral("PostgreSQL");
        if (a.Tiene(QStringLiteral("--proveedor")))
            proveedor = a.Valor(QStringLiteral("--proveedor")).trimmed();
        else if (ini.IniProveedor().contains(QLatin1String("postgres"), Qt::CaseInsensitive))
            proveedor = ini.IniProveedor();
        // A provider given on the command line is checked as well, so --proveedor with another
        // engine stops here with status 1, not with a usage error.
        if (!proveedor.contains(QLatin1String("postgres"), Qt::CaseInsensitive)) {
            EscribirError(
                QStringLiteral("El proveedor '%1' no está disponible; las bases en servidor se crean "
                               "en PostgreSQL (--proveedor PostgreSQL).")
                    .arg(proveedor));
            return 1;
        }
        // Set back on ini before GetCnnString, so the connection string is built for the chosen
        // provider.
        ini.SetIniProveedor(proveedor);
    } else if (a.Tiene(QStringLiteral("--proveedor"))) {
        throw ErrorUso{
            QStringLiteral("--proveedor solo se usa con una base en servidor ([DATASOURCE]=SQLSVR).")};
    }
    const QString cnn = ini.GetCnnString();
    const QString nombre = ini.IniSource();

    // An existing database is refused before CrearBasePropia runs, so its tables and rows are
    // never changed.
    if (ExisteBaseDatos(cnn)) {
        EscribirError(QStringLiteral("La base de datos '%1' ya existe; no se modifica.").arg(nombre));
        return 1;
    }
    // The user's name is filled with the id. The INSERT runs inside CrearBasePropia's transaction,
    // so if it fails the new database is removed again.
    CrearBasePropia(cnn,
                    [&](RecordCursor& cursor) { cursor.Ejecutar(SentenciaUsuario(sql, id, id, clave)); });
    EscribirSalida(QStringLiteral("Base de datos '%1' creada con el usuario '%2'.").arg(nombre, id));
    // Templates are installed only once the database exists, and copy problems do not change the
    // exit status.
    InstalarPlantillas(dir);
    return 0;
}

// Takes exactly one positional text, or '-' to read it from standard input. --version4 selects
// clsEnc40; otherwise TextCipher is used. An empty text, given or read, is a usage error, and an
// empty cipher result ends with status 1.
int Cifrar(const QStringList& args) {
    const Argumentos a = Analizar(args, {}, {QStringLiteral("--version4")}, 1);
    if (a.posicionales.isEmpty() || a.posicionales.front().isEmpty())
        throw ErrorUso{QStringLiteral("falta el texto que se va a cifrar.")};
    const QString texto = Secreto(a.posicionales.front());
    if (texto.isEmpty()) throw ErrorUso{QStringLiteral("falta el texto que se va a cifrar.")};
    QString resultado;
    if (a.banderas.contains(QStringLiteral("--version4"))) {
        MensajesConsola mensajes;
        clsEnc40 cifrador(&mensajes);
        cifrador.Encrytar(texto);
        resultado = cifrador.EnyNuevaCadena();
    } else {
        TextCipher cifrador;
        cifrador.Cifrar(texto);
        resultado = cifrador.Resultado();
    }
    if (resultado.isEmpty()) {
        EscribirError(QStringLiteral("No se pudo cifrar el texto."));
        return 1;
    }
    EscribirSalida(resultado);
    return 0;
}

// Prints every value even when the load failed, so partial settings can be inspected, and only
// then returns 1. The parameter values behind ParEmpresa and ParNitEmpresa are fetched only when
// IniOk.
int Configuracion(const QStringList& args) {
    const Argumentos a = Analizar(args, {QStringLiteral("--dir")});
    const QString dir = CarpetaAbsoluta(a.Requerida(QStringLiteral("--dir")));

    MensajesConsola mensajes;
    ClsErr err(&mensajes);
    SqlBuilder sql(&mensajes);
    RelojSistema reloj;
    ClsIni ini(dir, err, sql, mensajes, reloj);
    ini.Iniciar();
    if (ini.IniOk()) ini.GetParVarsen();

    // Passwords go through Clave and connection strings through OcultarClaves, so no stored secret
    // reaches the output.
    const QVector<QPair<QString, QString>> valores = {
        {QStringLiteral("IniOk"), Booleano(ini.IniOk())},
        {QStringLiteral("IniExiste"), Booleano(ini.IniExiste())},
        {QStringLiteral("IniDirApp"), ini.IniDirApp()},
        {QStringLiteral("IniMotor"), ini.IniMotor()},
        {QStringLiteral("IniProveedor"), ini.IniProveedor()},
        {QStringLiteral("IniServidor"), ini.IniServidor()},
        {QStringLiteral("IniDbName"), ini.IniDbName()},
        {QStringLiteral("IniSource"), ini.IniSource()},
        {QStringLiteral("IniUserId"), ini.IniUserId()},
        {QStringLiteral("IniPassWord"), Clave(ini.IniPassWord())},
        {QStringLiteral("IniPwdDbase"), Clave(ini.IniPwdDbase())},
        {QStringLiteral("IniSeguridad"), ini.IniSeguridad()},
        {QStringLiteral("IniCnnLiquida"), OcultarClaves(ini.IniCnnLiquida())},
        {QStringLiteral("IniDirReportes"), ini.IniDirReportes()},
        {QStringLiteral("IniSalMinimo"), ini.IniSalMinimo().ATexto()},
        {QStringLiteral("IniSeguro"), Sencillo(ini.IniSeguro())},
        {QStringLiteral("IniPorcentaje"), Sencillo(ini.IniPorcentaje())},
        {QStringLiteral("IniFecha"), Fecha(ini.IniFecha())},
        {QStringLiteral("IniSimboloDec"), ini.IniSimboloDec()},
        {QStringLiteral("IniFmtFecha"), ini.IniFmtFecha()},
        {QStringLiteral("IniFmtCorto"), ini.IniFmtCorto()},
        {QStringLiteral("IniFmtMedio"), ini.IniFmtMedio()},
        {QStringLiteral("IniMaskFec"), ini.IniMaskFec()},
        {QStringLiteral("SysVersion"), QString::number(ini.SysVersion())},
        {QStringLiteral("SysDirVarsen"), ini.SysDirVarsen()},
        {QStringLiteral("SysMotor"), ini.SysMotor()},
        {QStringLiteral("SysProveedor"), ini.SysProveedor()},
        {QStringLiteral("SysServer"), ini.SysServer()},
        {QStringLiteral("SysUID"), ini.SysUID()},
        {QStringLiteral("SysPassword"), Clave(ini.SysPassword())},
        {QStringLiteral("SysOwner"), ini.SysOwner()},
        {QStringLiteral("SysDirDatos"), ini.SysDirDatos()},
        {QStringLiteral("SysPwdDbase"), Clave(ini.SysPwdDbase())},
        {QStringLiteral("SysDatAno"), Booleano(ini.SysDatAno())},
        {QStringLiteral("SysNomDb(ACC)"), ini.SysNomDb(QStringLiteral("ACC"))},
        {QStringLiteral("SysNomDb(PAR)"), ini.SysNomDb(QStringLiteral("PAR"))},
        {QStringLiteral("SysNomDb(MOV)"), ini.SysNomDb(QStringLiteral("MOV"))},
        {QStringLiteral("SysNomDb(SAL)"), ini.SysNomDb(QStringLiteral("SAL"))},
        {QStringLiteral("SysCnxAcc"), OcultarClaves(ini.SysCnxAcc())},
        {QStringLiteral("SysCnxPar"), OcultarClaves(ini.SysCnxPar())},
        {QStringLiteral("SysCnxSal"), OcultarClaves(ini.SysCnxSal())},
        {QStringLiteral("ParEmpresa"), ini.ParEmpresa()},
        {QStringLiteral("ParNitEmpresa"), ini.ParNitEmpresa()},
    };
    for (const auto& [nombre, valor] : valores)
        EscribirSalida(nombre + QLatin1Char('=') + valor);

    if (!ini.IniOk()) {
        EscribirError(QStringLiteral("No se pudo cargar la configuración de '%1'.").arg(dir));
        return 1;
    }
    return 0;
}

// The code string of each template the program prints (the letters of its tables).
QString CodigoDePlantilla(const QString& plantilla) {
    // The name matches ignoring case and surrounding spaces, so crcon.rpt finds "O". An unknown
    // template gives an empty code, which Informe turns into a request for --codigo.
    static const QVector<QPair<const char*, const char*>> codigos = {
        {"CrCon.Rpt", "O"},        {"CrTar.Rpt", "PPOPP"}, {"CrPag.Rpt", "PPPPMPMOOO"},
        {"CrRel.rpt", "PPPPMPMO"}, {"CrRec.rpt", "POO"},   {"CrRes.Rpt", "PO"}};
    for (const auto& [nombre, codigo] : codigos)
        if (plantilla.trimmed().compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
            return QLatin1String(codigo);
    return {};
}

// The code is --codigo in upper case, or else the one found for the template name. The year
// defaults to that of IniFecha, or 0 when that date is invalid; --anio overrides it and must lie
// between 1000 and 9999. The configuration must load fully before anything is printed.
int Informe(const QStringList& args) {
    const Argumentos a =
        Analizar(args, {QStringLiteral("--dir"), QStringLiteral("--plantilla"), QStringLiteral("--formula"),
                        QStringLiteral("--anio"), QStringLiteral("--pdf"), QStringLiteral("--codigo"),
                        QStringLiteral("--csv")});
    const QString dir = CarpetaAbsoluta(a.Requerida(QStringLiteral("--dir")));
    const QString plantilla = a.Requerida(QStringLiteral("--plantilla")).trimmed();
    const QString pdf = a.Requerida(QStringLiteral("--pdf"));
    if (pdf.trimmed().isEmpty()) throw ErrorUso{QStringLiteral("el archivo PDF no puede estar vacío.")};
    QString codigo = a.Tiene(QStringLiteral("--codigo"))
                         ? a.Valor(QStringLiteral("--codigo")).trimmed().toUpper()
                         : CodigoDePlantilla(plantilla);
    if (codigo.isEmpty())
        throw ErrorUso{
            QStringLiteral("la plantilla %1 no es del programa: indique --codigo.").arg(plantilla)};

    MensajesConsola mensajes;
    ClsErr err(&mensajes);
    SqlBuilder sql(&mensajes);
    RelojSistema reloj;
    ClsIni ini(dir, err, sql, mensajes, reloj);
    ini.Iniciar();
    if (!ini.IniOk()) {
        EscribirError(QStringLiteral("No se pudo cargar la configuración de '%1'.").arg(dir));
        return 1;
    }
    ini.GetParVarsen();
    int ano = ini.IniFecha().isValid() ? ini.IniFecha().year() : 0;
    if (a.Tiene(QStringLiteral("--anio"))) {
        bool ok = false;
        ano = a.Valor(QStringLiteral("--anio")).trimmed().toInt(&ok);
        if (!ok || ano < 1000 || ano > 9999)
            throw ErrorUso{QStringLiteral("--anio debe ser un año de 4 cifras.")};
    }
    ReportPrinter informe;
    // Only codes containing M receive the year; every other code gets 0.
    PrepararInforme(informe, ini, codigo, codigo.contains(u'M') ? ano : 0,
                    QStringLiteral("Liquidación de Conductores"));
    informe.FijarArchivoPdf(pdf);
    // Without --formula the selection formula is an empty string. A report with no data ends with
    // status 1 before any CSV is written.
    if (informe.Imprimir(ini.IniDirReportes(), plantilla, a.Valor(QStringLiteral("--formula"))) ==
        ResultadoInforme::SinDatos) {
        EscribirError(QStringLiteral("No hay información para el informe con las condiciones dadas."));
        return 1;
    }
    if (a.Tiene(QStringLiteral("--csv"))) {
        // CSV is asked for only after printing. A template without CSV columns makes the command
        // return 1 even though printing has already run.
        if (!informe.Documento()->TieneCsv()) {
            EscribirError(QStringLiteral("La plantilla %1 no define columnas CSV.").arg(plantilla));
            return 1;
        }
        informe.Documento()->EscribirCsv(a.Valor(QStringLiteral("--csv")));
    }
    EscribirSalida(QStringLiteral("Informe %1: %2 página(s) en '%3'.")
                       .arg(plantilla)
                       .arg(informe.Documento()->NumPaginas())
                       .arg(pdf));
    return 0;
}

// --host defaults to 3 and must be exactly 3 or 4. With host 3 any server option is a usage error.
// With host 4 the server, its user and its password are required, and the password may come from
// standard input. The optional --base-host and --base names are validated and stored in lower
// case.
int CrearDemostracion(const QStringList& args) {
    const Argumentos a =
        Analizar(args, {QStringLiteral("--dir"), QStringLiteral("--host"), QStringLiteral("--servidor"),
                        QStringLiteral("--usuario-servidor"), QStringLiteral("--clave-servidor"),
                        QStringLiteral("--base-host"), QStringLiteral("--base")});
    OpcionesDemo o;
    o.dir = CarpetaAbsoluta(a.Requerida(QStringLiteral("--dir")));
    const QString host =
        a.Tiene(QStringLiteral("--host")) ? a.Valor(QStringLiteral("--host")) : QStringLiteral("3");
    if (host != QLatin1String("3") && host != QLatin1String("4"))
        throw ErrorUso{QStringLiteral("--host debe ser 3 o 4.")};
    o.versionHost = host.toInt();

    const QStringList deServidor = {QStringLiteral("--servidor"), QStringLiteral("--usuario-servidor"),
                                    QStringLiteral("--clave-servidor"), QStringLiteral("--base-host"),
                                    QStringLiteral("--base")};
    if (o.versionHost == 3) {
        for (const auto& opcion : deServidor)
            if (a.Tiene(opcion)) throw ErrorUso{QStringLiteral("%1 solo se usa con --host 4.").arg(opcion)};
    } else {
        o.servidor = a.Requerida(QStringLiteral("--servidor")).trimmed();
        o.usuarioServidor = a.Requerida(QStringLiteral("--usuario-servidor")).trimmed();
        o.claveServidor = Secreto(a.Requerida(QStringLiteral("--clave-servidor")));
        if (o.servidor.isEmpty() || o.usuarioServidor.isEmpty())
            throw ErrorUso{QStringLiteral("el servidor y su usuario no pueden estar vacíos.")};
        // A name starts with a letter or '_' and has at most 63 characters of letters, digits and
        // '_': base_1 passes, 1base and mi-base fail.
        static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
        for (const auto& [opcion, destino] : {std::pair{QStringLiteral("--base-host"), &o.baseHost},
                                              std::pair{QStringLiteral("--base"), &o.base}}) {
            if (!a.Tiene(opcion)) continue;
            if (!nombreValido.match(a.Valor(opcion)).hasMatch())
                throw ErrorUso{QStringLiteral("%1: el nombre solo admite letras, cifras y '_'.").arg(opcion)};
            *destino = a.Valor(opcion).toLower();
        }
    }
    CrearDemo(o);
    return 0;
}

} // namespace

// Replaces the value after each pwd= or database password= (any case, spaces allowed before '=')
// with ****, up to the next ';'. The key and the rest of the string are kept. 'Uid=a;Pwd=xyz;Db=b'
// becomes 'Uid=a;Pwd=****;Db=b', and an empty value stays empty.
QString OcultarClaves(const QString& cadena) {
    static const QRegularExpression patron(QStringLiteral("(pwd\\s*=|database\\s+password\\s*=)([^;]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString resultado;
    qsizetype desde = 0;
    auto coincidencias = patron.globalMatch(cadena);
    while (coincidencias.hasNext()) {
        const auto m = coincidencias.next();
        resultado += cadena.mid(desde, m.capturedStart(2) - desde);
        if (m.capturedLength(2) > 0) resultado += QStringLiteral("****");
        desde = m.capturedEnd(2);
    }
    return resultado + cadena.mid(desde);
}

namespace {

// No arguments give an empty command, which is a usage error like an unknown word. Help accepts
// four spellings and returns 0.
int Despachar(const QString& comando, const QStringList& resto) {
    if (comando == QLatin1String("crear-base")) return CrearBase(resto);
    if (comando == QLatin1String("cifrar")) return Cifrar(resto);
    if (comando == QLatin1String("configuracion")) return Configuracion(resto);
    if (comando == QLatin1String("demo")) return CrearDemostracion(resto);
    if (comando == QLatin1String("informe")) return Informe(resto);
    if (comando == QLatin1String("ayuda") || comando == QLatin1String("--ayuda") ||
        comando == QLatin1String("-h") || comando == QLatin1String("--help")) {
        EscribirSalida(Uso);
        return 0;
    }
    throw ErrorUso{comando.isEmpty() ? QStringLiteral("falta el comando.")
                                     : QStringLiteral("comando desconocido: %1.").arg(comando)};
}

} // namespace

// codigo holds the command's own result when Intentar reports no error. ErrorUso and Terminacion
// are handled by the catch clauses around Intentar: a usage mistake prints its message and the
// usage text and gives 2, and Terminacion gives 1 with no message.
int EjecutarAdmin(const QStringList& argumentos) {
    int codigo = 1;
    try {
        const auto error = Intentar([&] { codigo = Despachar(argumentos.value(0), argumentos.mid(1)); });
        if (!error) return codigo;
        EscribirError(QStringLiteral("Error %1: %2").arg(error->Numero()).arg(error->Descripcion()));
        return 1;
    } catch (const ErrorUso& e) {
        EscribirError(QStringLiteral("Error: ") + e.mensaje);
        EscribirError(Uso);
        return 2;
    } catch (const Terminacion&) {
        return 1;
    }
}
