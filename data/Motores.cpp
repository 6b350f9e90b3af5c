/*
 * Turns a connection string into a descriptor for one of the two engines, and creates, checks or
 * drops the database it names. Pares splits the string into upper-case keys. Primero picks the
 * first of several synonym keys that is present. AnalizarCadenaConexion then chooses the engine
 * from the provider and fills in the file, or the server, port, database and login. The server
 * routines connect to the "postgres" maintenance database with the same credentials, because the
 * target database may not exist yet.
 */
#include "data/Motores.h"

#include "common/ErrorEjecucion.h"
#include "data/Conexiones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>

namespace {

const QString kOrigen = QStringLiteral("DataServices");

// "key=value;..." with keys in upper case; a value may be quoted with " or ' (then it may hold ';').
QMap<QString, QString> Pares(const QString& cadena) {
    QMap<QString, QString> pares;
    qsizetype i = 0;
    const qsizetype n = cadena.size();
    // Each pass reads one "key=value" piece and leaves i just past its ';', or at n when it was
    // the last piece.
    while (i < n) {
        const qsizetype igual = cadena.indexOf(QLatin1Char('='), i);
        const qsizetype puntoComa = cadena.indexOf(QLatin1Char(';'), i);
        // A ';' before the next '=' means the piece has no value. For example, in "x;A=1" the "x"
        // is skipped and A gets "1".
        if (igual < 0 || (puntoComa >= 0 && puntoComa < igual)) {
            // A piece without '=' carries nothing.
            if (puntoComa < 0) break;
            i = puntoComa + 1;
            continue;
        }
        const QString clave = cadena.mid(i, igual - i).trimmed().toUpper();
        qsizetype j = igual + 1;
        while (j < n && cadena[j].isSpace())
            ++j;
        QString valor;
        // In a quoted value the ';' is literal. For example, Data Source="C:\a;b.db" gives DATA
        // SOURCE = C:\a;b.db.
        if (j < n && (cadena[j] == QLatin1Char('"') || cadena[j] == QLatin1Char('\''))) {
            const QChar comilla = cadena[j];
            ++j;
            while (j < n) {
                if (cadena[j] == comilla) {
                    // A doubled quote stands for one quote character, so 'O''Brien' reads as
                    // O'Brien.
                    if (j + 1 < n && cadena[j + 1] == comilla) {
                        valor += comilla;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                valor += cadena[j++];
            }
            // Any text between the closing quote and the next ';' is dropped.
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), j);
            i = fin < 0 ? n : fin + 1;
        } else {
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), j);
            valor = cadena.mid(j, (fin < 0 ? n : fin) - j).trimmed();
            i = fin < 0 ? n : fin + 1;
        }
        // A repeated key keeps its last value, because QMap::insert replaces the earlier one.
        if (!clave.isEmpty()) pares.insert(clave, valor);
    }
    return pares;
}

// Keys are tried in the order given and the first one present wins. A key that is present with an
// empty value still stops the search and returns empty.
QString Primero(const QMap<QString, QString>& pares, std::initializer_list<const char*> claves) {
    for (const char* clave : claves) {
        const auto it = pares.constFind(QString::fromLatin1(clave));
        if (it != pares.constEnd()) return it.value();
    }
    return {};
}

// These server providers are recognised only to report them as not yet available, instead of as
// unknown.
bool EsProveedorTSql(const QString& proveedor) {
    const QString p = proveedor.trimmed().toUpper();
    return p.startsWith(QLatin1String("SQLOLEDB")) || p.startsWith(QLatin1String("SQLNCLI")) ||
           p.startsWith(QLatin1String("MSOLEDBSQL"));
}

// A database name goes into DDL as a quoted identifier, so any name is safe there.
QString IdentificadorPg(const QString& nombre) {
    QString t = nombre;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Only the database name changes, so host, port and credentials stay those of the string.
DescriptorConexion Mantenimiento(DescriptorConexion d) {
    d.baseDatos = QStringLiteral("postgres");
    return d;
}

bool ExisteBasePg(ConexionBD& mant, const QString& nombre) {
    const TablaDatos t =
        mant.Consultar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {}, {nombre}, false);
    return t.NumFilas() > 0;
}

} // namespace

// The engines are tested in order, desktop first, by substrings of the lower-cased provider. Any
// other provider ends in an exception.
DescriptorConexion AnalizarCadenaConexion(const QString& cadena) {
    const QMap<QString, QString> pares = Pares(cadena);
    DescriptorConexion d;
    d.proveedor = Primero(pares, {"PROVIDER"});
    const QString proveedor = d.proveedor.trimmed().toLower();

    if (proveedor.contains(QLatin1String("jet")) || proveedor.contains(QLatin1String("ace"))) {
        d.motor = Motor::Escritorio;
        d.archivo = Primero(pares, {"DATA SOURCE", "DBQ"});
        // "Jet OLEDB:Database Password" is accepted and ignored: the desktop files are SQLite
        // databases, which have no password of their own.
        if (d.archivo.trimmed().isEmpty())
            throw ErrorEjecucion(
                NumErr::FalloConexion,
                QStringLiteral("La cadena de conexión no indica el archivo de la base de datos."), kOrigen);
        return d;
    }

    if (proveedor.contains(QLatin1String("postgres")) || proveedor.contains(QLatin1String("pgsql"))) {
        d.motor = Motor::PostgreSql;
        const QString integrada = Primero(pares, {"INTEGRATED SECURITY"}).trimmed().toUpper();
        const QString confiable = Primero(pares, {"TRUSTED_CONNECTION"}).trimmed().toUpper();
        d.integrada = integrada == QLatin1String("SSPI") || integrada == QLatin1String("TRUE") ||
                      integrada == QLatin1String("YES") || confiable == QLatin1String("YES") ||
                      confiable == QLatin1String("TRUE");
        QString servidor = Primero(pares, {"SERVER", "DATA SOURCE", "HOST"}).trimmed();
        const QString puerto = Primero(pares, {"PORT"}).trimmed();
        // A PORT that is not a number gives 0, which means the engine's default.
        if (!puerto.isEmpty()) d.puerto = puerto.toInt();
        // "host,port" (the server's own form) or "host:port".
        qsizetype sep = servidor.lastIndexOf(QLatin1Char(','));
        if (sep < 0 && servidor.count(QLatin1Char(':')) == 1) sep = servidor.indexOf(QLatin1Char(':'));
        if (sep >= 0) {
            bool ok = false;
            const int p = servidor.mid(sep + 1).trimmed().toInt(&ok);
            if (ok) d.puerto = p;
            servidor = servidor.left(sep).trimmed();
        }
        const QString local = servidor.toLower();
        if (local.isEmpty() || local == QLatin1String("(local)") || local == QLatin1String(".")) {
            // With the operating-system account the local socket is the way in (peer login);
            // otherwise this machine over TCP.
            servidor = d.integrada ? QString() : QStringLiteral("localhost");
        }
        d.servidor = servidor;
        d.baseDatos = Primero(pares, {"DATABASE", "INITIAL CATALOG"}).trimmed();
        // With integrated security no user or password is read, even if the string has them.
        if (!d.integrada) {
            d.usuario = Primero(pares, {"UID", "USER ID", "USER"}).trimmed();
            d.clave = Primero(pares, {"PWD", "PASSWORD"});
        }
        if (d.baseDatos.isEmpty())
            throw ErrorEjecucion(
                NumErr::FalloConexion,
                QStringLiteral("La cadena de conexión no indica la base de datos del servidor."), kOrigen);
        return d;
    }

    // The three failures are told apart only for their messages: a server provider not yet
    // supported, no provider at all, or an unknown one.
    if (EsProveedorTSql(d.proveedor))
        throw ErrorEjecucion(
            NumErr::ProveedorNoDisponible,
            QStringLiteral("El proveedor de datos '%1' (servidor SQL) aún no está disponible en esta versión "
                           "del programa.")
                .arg(d.proveedor.trimmed()),
            kOrigen);
    if (d.proveedor.trimmed().isEmpty())
        throw ErrorEjecucion(NumErr::ProveedorNoDisponible,
                             QStringLiteral("La cadena de conexión no indica el proveedor de datos."),
                             kOrigen);
    throw ErrorEjecucion(
        NumErr::ProveedorNoDisponible,
        QStringLiteral("No se reconoce el proveedor de datos '%1'.").arg(d.proveedor.trimmed()), kOrigen);
}

Motor MotorDe(const QString& cadena) {
    return AnalizarCadenaConexion(cadena).motor;
}

// Reads only the raw pairs and never the provider, so it works on strings that
// AnalizarCadenaConexion would reject. For example, "Server=h;Database=b" gives "h/b",
// "Database=b" alone gives "(local)/b", and "DBQ=f.db" gives "f.db".
QString DescribirConexion(const QString& cadena) {
    const QMap<QString, QString> pares = Pares(cadena);
    const QString base = Primero(pares, {"DATABASE", "INITIAL CATALOG"}).trimmed();
    const QString origen = Primero(pares, {"SERVER", "DATA SOURCE", "HOST", "DBQ"}).trimmed();
    if (base.isEmpty()) return origen;
    return (origen.isEmpty() ? QStringLiteral("(local)") : origen) + QLatin1Char('/') + base;
}

bool ExisteBaseDatos(const QString& cadena) {
    const DescriptorConexion d = AnalizarCadenaConexion(cadena);
    // The desktop file is looked up with case-insensitive path matching, and only a regular file
    // counts.
    if (d.motor == Motor::Escritorio) return QFileInfo(ResolverRutaSinMayusculas(d.archivo)).isFile();
    ConexionBD mant(Mantenimiento(d), cadena, {});
    return ExisteBasePg(mant, d.baseDatos);
}

// A desktop database refuses an existing path and needs an existing parent folder before the empty
// file is created. A server database refuses a name that is already there.
void CrearBaseDatos(const QString& cadena) {
    const DescriptorConexion d = AnalizarCadenaConexion(cadena);
    if (d.motor == Motor::Escritorio) {
        const QString ruta = ResolverRutaSinMayusculas(d.archivo);
        if (QFileInfo::exists(ruta))
            throw ErrorEjecucion(NumErr::FalloSentencia,
                                 QStringLiteral("La base de datos '%1' ya existe.").arg(d.archivo), kOrigen);
        if (!QFileInfo(QFileInfo(ruta).absolutePath()).isDir())
            throw ErrorEjecucion(
                NumErr::RutaNoEncontrada,
                QStringLiteral("No existe la carpeta de la base de datos '%1'.").arg(d.archivo), kOrigen);
        ConexionBD::CrearArchivo(ruta);
        return;
    }
    ConexionBD mant(Mantenimiento(d), cadena, {});
    if (ExisteBasePg(mant, d.baseDatos))
        throw ErrorEjecucion(
            NumErr::FalloSentencia,
            QStringLiteral("La base de datos '%1' ya existe en el servidor.").arg(d.baseDatos), kOrigen);
    // The name goes in as a quoted identifier. Creating from template0 lets UTF8 be chosen
    // whatever encoding template1 has.
    mant.Ejecutar(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                      .arg(IdentificadorPg(d.baseDatos)),
                  {}, {}, false);
}

void EliminarBaseDatos(const QString& cadena) {
    const DescriptorConexion d = AnalizarCadenaConexion(cadena);
    // A missing file is not an error. The SQLite "-journal" file beside it is removed too, and a
    // failure there is ignored.
    if (d.motor == Motor::Escritorio) {
        const QString ruta = ResolverRutaSinMayusculas(d.archivo);
        if (!QFileInfo::exists(ruta)) return;
        if (!QFile::remove(ruta))
            throw ErrorEjecucion(NumErr::FalloSentencia,
                                 QStringLiteral("No se pudo eliminar la base de datos '%1'.").arg(d.archivo),
                                 kOrigen);
        QFile::remove(ruta + QStringLiteral("-journal"));
        return;
    }
    ConexionBD mant(Mantenimiento(d), cadena, {});
    const QString nombre = IdentificadorPg(d.baseDatos);
    try {
        // Connections left open elsewhere would otherwise keep the database alive.
        mant.Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre), {}, {}, false);
    } catch (const ErrorEjecucion&) {
        mant.Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nombre), {}, {}, false);
    }
}
