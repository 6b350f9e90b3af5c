/*
 * Opens database connections through Qt's SQL registry: SQLite files for the desktop engine and
 * PostgreSQL databases for the server. Each ConexionBD registers under a name derived from its own
 * address. Every statement passes through Correr, which can translate the SQL and binds parameters
 * by position. A desktop connection records the file's device and inode and reopens when the file
 * at its path is replaced. It also exposes linked tables from other files as temporary views over
 * read-only attachments, rebuilding them whenever the file's user_version counter moves. While a
 * transaction is open, it neither reopens nor rebuilds.
 */
#include "data/Conexiones.h"

#include "common/ErrorEjecucion.h"
#include "common/Moneda.h"
#include "data/Dialecto.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <limits>

#include <sys/stat.h>

namespace {

// Waiting longer helps no one: the program has one thread, so a lock held by another of its own
// connections is never released while this one waits.
constexpr int kEsperaBloqueoMs = 5000;

// The engine's own words, on one line, without the excerpt of the statement the server may add.
QString MensajeMotor(const QSqlError& error) {
    // The database text wins over the driver text. For "ERROR:  relation "x" does not exist\nLINE
    // 1: ...", the excerpt from "\nLINE " is cut, whitespace is collapsed and the "ERROR:" prefix
    // is dropped, which leaves "relation "x" does not exist".
    QString texto = error.databaseText().trimmed();
    if (texto.isEmpty()) texto = error.driverText().trimmed();
    const qsizetype linea = texto.indexOf(QLatin1String("\nLINE "));
    if (linea >= 0) texto.truncate(linea);
    texto = texto.simplified();
    if (texto.startsWith(QLatin1String("ERROR:"))) texto = texto.mid(6).trimmed();
    return texto;
}

// A file URI for SQLite opened with QSQLITE_OPEN_URI. Full encoding keeps a path containing "?" or
// "#" from being read as part of the query; modo is appended as "rw" or "ro".
QString UriArchivo(const QString& ruta, const char* modo) {
    return QUrl::fromLocalFile(ruta).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=") +
           QLatin1String(modo);
}

// SQL identifier quoting with inner quotes doubled, so a"b becomes "a""b".
QString NombreCitado(const QString& nombre) {
    QString t = nombre;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Integers of any width come back as int when they fit, so callers mostly see one type. A value
// outside int's range keeps its 64-bit type.
QVariant NormalizarLeido(const QVariant& v, Motor motor) {
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return int(n);
        return v;
    }
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toInt();
    case QMetaType::QDateTime:
        if (motor == Motor::PostgreSql) {
            // A timestamp without zone is a wall-clock value: keep its fields as they are stored,
            // whatever zone the driver attached to them.
            const QDateTime dt = v.toDateTime();
            return QDateTime(dt.date(), dt.time());
        }
        return v;
    default:
        return v;
    }
}

// A name in Qt's registry of connections: the address of its owner, which no other living
// owner shares.
QString NombreRegistro(const void* duenio) {
    // The address is written in hex, such as liq_datos_55d0c3a8.
    return QStringLiteral("liq_datos_%1").arg(quintptr(duenio), 0, 16);
}

} // namespace

// Device plus inode tells a replaced file from the original even when the path is unchanged. A
// failed stat gives the default-constructed identity.
IdentidadArchivo IdentidadDe(const QString& ruta) {
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0) return {};
    return {static_cast<unsigned long long>(datos.st_dev), static_cast<unsigned long long>(datos.st_ino)};
}

// Surrounding blanks are trimmed, so "  Nómina " gives "DataServices - Nómina" and an empty title
// gives "DataServices".
QString OrigenError(const QString& titulo) {
    const QString t = titulo.trimmed();
    return t.isEmpty() ? QStringLiteral("DataServices") : QStringLiteral("DataServices - ") + t;
}

// Raises main.user_version by one. Every connection on this file, including this one (whose
// m_versionVinculos is not updated here), sees a different value at its next statement and
// rebuilds its links.
void AvisarCambioVinculos(ConexionBD& cnn, const QString& titulo) {
    const TablaDatos t = cnn.Consultar(QStringLiteral("PRAGMA main.user_version"), titulo, {}, false);
    const int version = t.NumFilas() > 0 ? t.Valor(0, 0).toInt() : 0;
    cnn.Ejecutar(QStringLiteral("PRAGMA main.user_version = %1").arg(version + 1), titulo, {}, false);
}

// An invalid or null value becomes an empty QVariant, so it is bound as NULL.
QVariant ValorParaEnlazar(const QVariant& valor, Motor motor) {
    if (!valor.isValid() || valor.isNull()) return {};
    if (valor.metaType() == QMetaType::fromType<Moneda>()) {
        const Moneda m = valor.value<Moneda>();
        if (motor == Motor::Escritorio) return m.ADouble();
        // Exact decimal text: the server stores it without a rounding of its own.
        const qint64 d = m.Diezmilesimas();
        // Negating d+1 and then adding 1 avoids overflow for the most negative qint64. For
        // example, d = -12345 gives abs 12345 and the text "-1.2345".
        const quint64 abs = d < 0 ? quint64(-(d + 1)) + 1 : quint64(d);
        return QStringLiteral("%1%2.%3")
            .arg(d < 0 ? QStringLiteral("-") : QString())
            .arg(abs / 10000)
            .arg(abs % 10000, 4, 10, QLatin1Char('0'));
    }
    switch (valor.metaType().id()) {
    case QMetaType::Bool:
        // True is stored as -1 and false as 0.
        return valor.toBool() ? -1 : 0;
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // On the desktop engine a midnight value is written as a bare "yyyy-MM-dd" date.
        if (motor == Motor::Escritorio && dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // The server gets 15 significant digits as text; the desktop engine gets the double
        // itself.
        if (motor == Motor::PostgreSql) return QString::number(valor.toDouble(), 'g', 15);
        return valor.toDouble();
    default:
        return valor;
    }
}

// m_cadena is kept so that error messages can describe the connection.
ConexionBD::ConexionBD(const QString& cadena, const QString& titulo) : m_cadena(cadena) {
    Abrir(AnalizarCadenaConexion(cadena), titulo);
}

ConexionBD::ConexionBD(const DescriptorConexion& descriptor, const QString& cadena, const QString& titulo)
    : m_cadena(cadena) {
    Abrir(descriptor, titulo);
}

ConexionBD::~ConexionBD() {
    Liberar();
}

// Does nothing once the name is cleared, so the destructor and a failed Abrir can both call it.
// The prepared query and the QSqlDatabase handle are dropped before removeDatabase, because Qt
// keeps a registered connection alive while handles to it exist. An open transaction is rolled
// back.
void ConexionBD::Liberar() noexcept {
    if (m_nombre.isEmpty()) return;
    m_consultaVersion = QSqlQuery();
    m_versionPreparada = false;
    if (m_bd.isOpen()) {
        if (m_transaccion) m_bd.rollback();
        m_bd.close();
    }
    m_bd = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nombre);
    m_nombre.clear();
    m_transaccion = false;
}

// Any failure after registration releases the registry entry and rethrows, so a failed open leaves
// nothing registered.
void ConexionBD::Abrir(const DescriptorConexion& d, const QString& titulo) {
    m_motor = d.motor;
    m_descriptor = d;
    const QString origen = OrigenError(titulo);
    const QString descripcion = DescribirConexion(m_cadena);
    QString ruta;
    if (d.motor == Motor::Escritorio) {
        // Checked before Qt sees the name: opening must never create a missing file.
        ruta = ResolverRutaSinMayusculas(d.archivo);
        if (!QFileInfo(ruta).isFile())
            throw ErrorEjecucion(NumErr::ArchivoNoEncontrado,
                                 QStringLiteral("No se encuentra la base de datos '%1'").arg(d.archivo),
                                 origen);
        // The absolute path is kept so that RevisarArchivo compares the same file later.
        ruta = QFileInfo(ruta).absoluteFilePath();
        m_ruta = ruta;
        // Taken before the open, so that a file replaced meanwhile is noticed at the next use.
        m_identidad = IdentidadDe(ruta);
    }

    // Unique among live connections. A reopen in RevisarArchivo reuses it only after Liberar has
    // removed it.
    m_nombre = NombreRegistro(this);
    try {
        if (d.motor == Motor::Escritorio) {
            m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
            if (!m_bd.isValid())
                throw ErrorEjecucion(
                    NumErr::FalloConexion,
                    QStringLiteral("No está instalado el controlador de bases de datos SQLite."), origen);
            // mode=rw: the file must exist; the URI form also lets links be attached read-only.
            m_bd.setDatabaseName(UriArchivo(ruta, "rw"));
            m_bd.setConnectOptions(
                QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaBloqueoMs));
        } else {
            m_bd = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nombre);
            if (!m_bd.isValid())
                throw ErrorEjecucion(
                    NumErr::FalloConexion,
                    QStringLiteral("No está instalado el controlador de bases de datos PostgreSQL."), origen);
            // An empty server or a port of 0 leaves the driver's default. An integrated connection
            // sets no user or password.
            if (!d.servidor.isEmpty()) m_bd.setHostName(d.servidor);
            if (d.puerto > 0) m_bd.setPort(d.puerto);
            m_bd.setDatabaseName(d.baseDatos);
            if (!d.integrada) {
                m_bd.setUserName(d.usuario);
                m_bd.setPassword(d.clave);
            }
            // Connecting gives up after 15 seconds; amounts read as NUMERIC keep their digits.
            m_bd.setConnectOptions(QStringLiteral("connect_timeout=15"));
            // NUMERIC comes back as exact text, so amounts never pass through a double.
            m_bd.setNumericalPrecisionPolicy(QSql::HighPrecision);
        }
        if (!m_bd.open())
            throw ErrorEjecucion(NumErr::FalloConexion,
                                 QStringLiteral("No se pudo abrir la base de datos '%1': %2")
                                     .arg(descripcion, MensajeMotor(m_bd.lastError())),
                                 origen);
        if (d.motor == Motor::Escritorio) {
            PrepararVinculos(titulo);
        } else {
            QSqlQuery q(m_bd);
            // Notices ("... does not exist, skipping") would otherwise go to the terminal.
            if (!q.exec(QStringLiteral("SET client_encoding TO 'UTF8'")) ||
                !q.exec(QStringLiteral("SET client_min_messages TO warning")) ||
                !q.exec(QStringLiteral("SET lock_timeout TO %1").arg(kEsperaBloqueoMs)))
                throw ErrorEjecucion(NumErr::FalloConexion,
                                     QStringLiteral("No se pudo preparar la conexión con '%1': %2")
                                         .arg(descripcion, MensajeMotor(q.lastError())),
                                     origen);
        }
    } catch (...) {
        Liberar();
        throw;
    }
}

int ConexionBD::VersionVinculos() {
    // Asked before every statement: prepared once.
    if (!m_versionPreparada) {
        m_consultaVersion = QSqlQuery(m_bd);
        m_consultaVersion.setForwardOnly(true);
        if (!m_consultaVersion.prepare(QStringLiteral("PRAGMA main.user_version"))) return -1;
        m_versionPreparada = true;
    }
    if (!m_consultaVersion.exec() || !m_consultaVersion.next()) return -1;
    const int version = m_consultaVersion.value(0).toInt();
    m_consultaVersion.finish();
    return version;
}

// The links table is looked up case-insensitively; without it the connection has no links. Each
// row's source file is attached once, read-only, and each link becomes a temporary view named
// after NOMBRE. A missing file, a failed attach or a failed view leaves that link out without an
// error, and a failed read of the rows leaves all links out.
void ConexionBD::PrepararVinculos(const QString& titulo) {
    // Read before the links, so that a change made meanwhile is noticed at the next statement.
    m_versionVinculos = VersionVinculos();
    QSqlQuery q(m_bd);
    q.setForwardOnly(true);
    // Reading the catalogue also proves that the file is an SQLite database.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '%1' "
                               "COLLATE NOCASE")
                    .arg(QLatin1String(kTablaVinculos))) ||
        !q.next())
        throw ErrorEjecucion(NumErr::FalloConexion,
                             QStringLiteral("El archivo '%1' no es una base de datos válida: %2")
                                 .arg(DescribirConexion(m_cadena), MensajeMotor(q.lastError())),
                             OrigenError(titulo));
    // The count is read before finish, which discards the result.
    const bool hayVinculos = q.value(0).toInt() > 0;
    q.finish();
    if (!hayVinculos) return;

    struct Vinculo {
        QString nombre, archivo, tabla;
    };
    QVector<Vinculo> vinculos;
    if (!q.exec(QStringLiteral("SELECT NOMBRE, ARCHIVO, TABLA FROM %1 ORDER BY NOMBRE")
                    .arg(QLatin1String(kTablaVinculos))))
        return;
    while (q.next())
        vinculos.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    q.finish();

    // One attachment per distinct file: SQLite allows only a few.
    QMap<QString, QString> aliasDe;
    for (const Vinculo& v : vinculos) {
        const QString ruta = ResolverRutaSinMayusculas(v.archivo);
        if (!QFileInfo(ruta).isFile()) continue; // a missing source leaves the link out
        const QString clave = QFileInfo(ruta).absoluteFilePath();
        QString alias = aliasDe.value(clave);
        if (alias.isEmpty()) {
            // The alias number follows the attachments already held. For example, two links to
            // file A and one to file B give vinculo_1 for A, vinculo_2 for B, and three views.
            alias = QStringLiteral("vinculo_%1").arg(m_alias.size() + 1);
            QSqlQuery a(m_bd);
            a.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias));
            a.addBindValue(UriArchivo(clave, "ro"));
            if (!a.exec()) continue;
            m_alias.push_back(alias);
            aliasDe.insert(clave, alias);
        }
        QSqlQuery vista(m_bd);
        if (vista.exec(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2.%3")
                           .arg(NombreCitado(v.nombre), alias, NombreCitado(v.tabla))))
            m_vistas.push_back(v.nombre);
    }
}

// Failures are ignored, since a view or an attachment may already be gone. Views are dropped
// before detaching because they read from the attached databases. The lists are cleared so the
// rebuild numbers aliases from 1.
void ConexionBD::RefrescarVinculos(const QString& titulo) {
    QSqlQuery q(m_bd);
    for (const QString& vista : std::as_const(m_vistas))
        q.exec(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(NombreCitado(vista)));
    for (const QString& alias : std::as_const(m_alias))
        q.exec(QStringLiteral("DETACH DATABASE %1").arg(alias));
    q.finish();
    m_vistas.clear();
    m_alias.clear();
    PrepararVinculos(titulo);
}

// Skipped inside a transaction, since reopening would lose it. When the file was replaced or
// removed, the connection is reopened from the stored descriptor; a missing file then raises
// ArchivoNoEncontrado from Abrir.
void ConexionBD::RevisarArchivo(const QString& titulo) {
    if (m_motor != Motor::Escritorio || m_transaccion) return;
    if (IdentidadDe(m_ruta) == m_identidad) return;
    Liberar();
    Abrir(m_descriptor, titulo);
}

// Outside a transaction, a moved link counter first rebuilds the links. Without parameters the
// text runs directly; otherwise it is prepared and each value is bound in order to the next
// positional placeholder.
bool ConexionBD::Correr(QSqlQuery& q, const QString& sql, const QString& titulo,
                        const QVariantList& parametros, bool traducir) {
    if (m_motor == Motor::Escritorio && !m_transaccion && VersionVinculos() != m_versionVinculos)
        RefrescarVinculos(titulo);
    const QString texto = traducir ? TraducirSql(sql, m_motor) : sql;
    if (parametros.isEmpty()) return q.exec(texto);
    if (!q.prepare(texto)) return false;
    for (const QVariant& p : parametros)
        q.addBindValue(p);
    return q.exec();
}

// Checks the file before running. A negative count, meaning the driver cannot tell, is returned as
// 0.
long ConexionBD::Ejecutar(const QString& sql, const QString& titulo, const QVariantList& parametros,
                          bool traducir) {
    RevisarArchivo(titulo);
    QSqlQuery q(m_bd);
    if (!Correr(q, sql, titulo, parametros, traducir))
        throw ErrorEjecucion(
            NumErr::FalloSentencia,
            QStringLiteral("Error al ejecutar la sentencia: %1").arg(MensajeMotor(q.lastError())),
            OrigenError(titulo));
    const long afectados = q.numRowsAffected();
    q.finish();
    return afectados < 0 ? 0 : afectados;
}

// A negative maxFilas reads every row, and maxFilas 1 stops after the first. NULL cells stay
// invalid QVariants. The column names come from the record even when no row is returned.
TablaDatos ConexionBD::Consultar(const QString& sql, const QString& titulo, const QVariantList& parametros,
                                 bool traducir, int maxFilas) {
    RevisarArchivo(titulo);
    QSqlQuery q(m_bd);
    q.setForwardOnly(true);
    // The precision policy is set on each query, so NUMERIC columns arrive as exact text.
    if (m_motor == Motor::PostgreSql) q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!Correr(q, sql, titulo, parametros, traducir))
        throw ErrorEjecucion(NumErr::FalloSentencia,
                             QStringLiteral("Error en la consulta: %1").arg(MensajeMotor(q.lastError())),
                             OrigenError(titulo));
    const QSqlRecord registro = q.record();
    QStringList columnas;
    const int n = registro.count();
    columnas.reserve(n);
    for (int i = 0; i < n; ++i)
        columnas.push_back(registro.fieldName(i));
    QVector<QVector<QVariant>> filas;
    while ((maxFilas < 0 || filas.size() < maxFilas) && q.next()) {
        QVector<QVariant> fila(n);
        for (int i = 0; i < n; ++i)
            if (!q.isNull(i)) fila[i] = NormalizarLeido(q.value(i), m_motor);
        filas.push_back(std::move(fila));
    }
    // A statement left pending would keep a read lock on a desktop file.
    q.finish();
    return TablaDatos(std::move(columnas), std::move(filas));
}

// No nesting. The file and links are checked before the transaction starts, because neither is
// checked while it is open.
void ConexionBD::Comenzar(const QString& titulo) {
    if (m_transaccion)
        throw ErrorEjecucion(NumErr::FalloSentencia,
                             QStringLiteral("Ya hay una transacción abierta en esta conexión."),
                             OrigenError(titulo));
    RevisarArchivo(titulo);
    if (m_motor == Motor::Escritorio && VersionVinculos() != m_versionVinculos) RefrescarVinculos(titulo);
    if (!m_bd.transaction())
        throw ErrorEjecucion(
            NumErr::FalloSentencia,
            QStringLiteral("No se pudo iniciar la transacción: %1").arg(MensajeMotor(m_bd.lastError())),
            OrigenError(titulo));
    m_transaccion = true;
}

void ConexionBD::Confirmar(const QString& titulo) {
    if (!m_transaccion)
        throw ErrorEjecucion(NumErr::FalloSentencia, QStringLiteral("No hay una transacción abierta."),
                             OrigenError(titulo));
    // On failure the transaction stays open for the caller to roll back.
    if (!m_bd.commit())
        throw ErrorEjecucion(
            NumErr::FalloSentencia,
            QStringLiteral("No se pudo confirmar la transacción: %1").arg(MensajeMotor(m_bd.lastError())),
            OrigenError(titulo));
    m_transaccion = false;
}

// Does nothing without a transaction. The flag is cleared before the rollback, so a failed
// rollback still leaves the connection outside a transaction.
void ConexionBD::Deshacer(const QString& titulo) {
    if (!m_transaccion) return;
    m_transaccion = false;
    if (!m_bd.rollback())
        throw ErrorEjecucion(
            NumErr::FalloSentencia,
            QStringLiteral("No se pudo deshacer la transacción: %1").arg(MensajeMotor(m_bd.lastError())),
            OrigenError(titulo));
}

QStringList ConexionBD::ClavePrimaria(const QString& tabla) {
    const QString sql =
        m_motor == Motor::Escritorio
            ? QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk")
            : QStringLiteral(
                  "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                  "AND a.attnum = ANY(i.indkey) WHERE i.indisprimary AND i.indrelid = to_regclass(?) "
                  "ORDER BY array_position(i.indkey::int2[], a.attnum)");
    // The catalogue wants the bare name; the server's look-up reads a quoted one itself.
    QString nombre = tabla;
    // "[Empleados]" becomes Empleados on both engines. A double-quoted name is unquoted only on
    // the desktop engine, because to_regclass parses the quotes itself.
    const bool citado = nombre.size() > 1 && nombre.startsWith(QLatin1Char('"'));
    if (nombre.size() > 1 &&
        (nombre.startsWith(QLatin1Char('[')) || (citado && m_motor == Motor::Escritorio)))
        nombre = nombre.mid(1, nombre.size() - 2);
    // No title and no translation: the statement is already written for the engine.
    const TablaDatos t = Consultar(sql, {}, {nombre}, false);
    QStringList clave;
    for (int i = 0; i < t.NumFilas(); ++i)
        clave.push_back(t.Valor(i, 0).toString());
    return clave;
}

// The plain path, not the URI, lets SQLite create the file. The inner scope destroys the
// QSqlDatabase handle before removeDatabase, and the error is raised only after the registry entry
// is gone.
void ConexionBD::CrearArchivo(const QString& ruta) {
    QString error;
    // A local's address: no connection alive while this runs has it.
    const QString nombre = NombreRegistro(&error);
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        bd.setDatabaseName(ruta);
        if (!bd.open()) {
            error = MensajeMotor(bd.lastError());
        } else {
            QSqlQuery q(bd);
            // Writes the file's header, so that it is a database and not an empty file.
            if (!q.exec(QStringLiteral("CREATE TABLE liq_nueva (x INTEGER)")) ||
                !q.exec(QStringLiteral("DROP TABLE liq_nueva")))
                error = MensajeMotor(q.lastError());
            q.finish();
        }
        bd.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    if (!error.isEmpty())
        throw ErrorEjecucion(NumErr::FalloConexion,
                             QStringLiteral("No se pudo crear la base de datos '%1': %2").arg(ruta, error),
                             OrigenError({}));
}
