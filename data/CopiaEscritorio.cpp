/*
 * Copies, checks and locks SQLite files through short-lived connections of their own, each opened
 * by URI in read-only or read-write mode with a busy timeout, apart from the connections the rest
 * of the program holds. CopiarBaseEscritorio and ProblemaIntegridad open a connection, run one
 * statement and close it within an inner block, so the connection has left Qt's registry before
 * any error is raised or text returned. BloqueoExclusivo keeps its connection in its state object
 * for its whole life and holds an open exclusive transaction on it, which its destructor rolls
 * back.
 */
#include "data/CopiaEscritorio.h"

#include "common/ErrorEjecucion.h"
#include "common/Errores.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

// Milliseconds SQLite keeps retrying a locked file before a statement fails as busy; 5000 is five
// seconds.
constexpr int kEsperaMs = 5000;
const QString kOrigen = QStringLiteral("Copias de Seguridad");

// The engine's own message when it gave one, else the driver's, with runs of blanks and line
// breaks collapsed to single spaces so it fits inside a one-line message.
QString Motivo(const QSqlError& error) {
    QString texto = error.databaseText().trimmed();
    if (texto.isEmpty()) texto = error.driverText().trimmed();
    return texto.simplified();
}

// One connection of its own to a file, named after its owner's address, and removed from Qt's
// registry when it goes.
class ConexionPropia {
public:
    // The owner's address in hex keeps the registry name apart from other live connections,
    // provided each owner is a distinct object that outlives the connection. QSQLITE_OPEN_URI
    // makes SQLite honour the ?mode= part of the file URI; a failed open leaves the reason in
    // m_error and Abierta() false.
    ConexionPropia(const void* duenio, const QString& ruta, const char* modo)
        : m_nombre(QStringLiteral("liq_copia_%1").arg(quintptr(duenio), 0, 16)) {
        m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
        m_bd.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?mode=") + QLatin1String(modo));
        m_bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaMs));
        if (!m_bd.open()) m_error = Motivo(m_bd.lastError());
    }
    ~ConexionPropia() {
        if (m_bd.isOpen()) m_bd.close();
        // Drops this handle before removing the name, so no QSqlDatabase still refers to the
        // connection when Qt's registry forgets it.
        m_bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    ConexionPropia(const ConexionPropia&) = delete;
    ConexionPropia& operator=(const ConexionPropia&) = delete;

    bool Abierta() const { return m_bd.isOpen(); }
    const QString& Error() const { return m_error; }
    QSqlDatabase& Bd() { return m_bd; }

private:
    QString m_nombre;
    QSqlDatabase m_bd;
    QString m_error;
};

} // namespace

void CopiarBaseEscritorio(const QString& origen, const QString& destino) {
    if (!QFileInfo(origen).isFile())
        throw ErrorEjecucion(NumErr::ArchivoNoEncontrado,
                             QStringLiteral("No se encuentra la base de datos '%1'").arg(origen), kOrigen);
    QString error;
    {
        // Read-only, so the source is never written; the address of the local error string names
        // the connection.
        ConexionPropia cnn(&error, origen, "ro");
        if (!cnn.Abierta()) {
            error = cnn.Error();
        } else {
            QSqlQuery q(cnn.Bd());
            // The destination is bound, not written into the statement.
            if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
                error = Motivo(q.lastError());
            else {
                q.addBindValue(QFileInfo(destino).absoluteFilePath());
                if (!q.exec()) error = Motivo(q.lastError());
            }
            q.finish();
        }
    }
    // Both the query and the connection are gone by now, having lived only in the block above.
    if (!error.isEmpty())
        throw ErrorEjecucion(NumErr::FalloSentencia,
                             QStringLiteral("No se pudo copiar la base de datos '%1': %2")
                                 .arg(QFileInfo(origen).fileName(), error),
                             kOrigen);
}

QString ProblemaIntegridad(const QString& ruta) {
    QString problema;
    {
        ConexionPropia cnn(&problema, ruta, "ro");
        if (!cnn.Abierta()) return QStringLiteral("no se puede abrir: ") + cnn.Error();
        QSqlQuery q(cnn.Bd());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
            problema = Motivo(q.lastError());
        } else {
            QStringList lineas;
            while (q.next())
                lineas << q.value(0).toString();
            // A sound file answers with exactly one row, "ok"; otherwise at most the first three
            // lines are kept, so five reported problems give the first three joined by "; ".
            if (lineas != QStringList{QStringLiteral("ok")})
                problema = lineas.isEmpty() ? QStringLiteral("la verificación no respondió")
                                            : lineas.mid(0, 3).join(QStringLiteral("; "));
        }
        q.finish();
    }
    if (problema.isEmpty()) return {};
    return QStringLiteral("no es una base de datos íntegra (%1)").arg(problema);
}

struct BloqueoExclusivo::Estado {
    // Its own address names the connection; rw because BEGIN EXCLUSIVE must take the write lock.
    explicit Estado(const QString& ruta) : cnn(this, ruta, "rw") {}
    ConexionPropia cnn;
};

BloqueoExclusivo::BloqueoExclusivo(const QString& ruta) : d(std::make_unique<Estado>(ruta)) {
    QString error = d->cnn.Error();
    if (error.isEmpty()) {
        QSqlQuery q(d->cnn.Bd());
        // Reading a page also rolls back a journal that a dead writer left behind.
        if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE")) ||
            !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            error = Motivo(q.lastError());
        q.finish();
    }
    if (!error.isEmpty()) {
        // The constructor raises, so the destructor will not run; dropping the state here closes
        // the connection, which ends any transaction it had begun, before the error leaves.
        d.reset();
        throw ErrorEjecucion(NumErr::FalloConexion,
                             QStringLiteral("La base de datos '%1' está en uso por otro programa: %2")
                                 .arg(QFileInfo(ruta).fileName(), error),
                             kOrigen);
    }
}

BloqueoExclusivo::~BloqueoExclusivo() {
    if (!d) return;
    QSqlQuery q(d->cnn.Bd());
    // Nothing was written under the lock, so rolling back only ends the exclusive transaction; the
    // result is ignored so the destructor never raises, and the connection closes when d goes.
    q.exec(QStringLiteral("ROLLBACK"));
    q.finish();
}
