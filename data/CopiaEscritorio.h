#pragma once

#include <QString>
#include <memory>

// Whole-file work on desktop database files (SQLite), for backups and restores. Every routine
// goes through SQLite itself, so a copy is a consistent picture of the database even while
// another connection, of this program or another, is writing to it.

// Writes a copy of the database at origen into the new file destino (VACUUM INTO): the copy
// holds every committed row and nothing of a transaction still open elsewhere. Waits a while
// for a writer that is committing. Raises ErrorEjecucion (NumErr::ArchivoNoEncontrado when
// origen does not exist, NumErr::FalloSentencia when it is not a database or cannot be read,
// or destino cannot be written).
void CopiarBaseEscritorio(const QString& origen, const QString& destino);

// Empty when the file is a sound SQLite database (PRAGMA integrity_check says "ok"); otherwise
// what is wrong with it, in Spanish, for a message. Never raises.
QString ProblemaIntegridad(const QString& ruta);

// An exclusive lock on a database file: while it lives no other connection reads or writes the
// file, and a transaction that another process left half written has been rolled back. Built
// before a file is replaced, so that no one is in the middle of writing to it.
class BloqueoExclusivo {
public:
    // Raises ErrorEjecucion (NumErr::FalloConexion) when the file cannot be opened or locked
    // within a few seconds (another program is using it).
    explicit BloqueoExclusivo(const QString& ruta);
    // Releases the lock; never raises.
    ~BloqueoExclusivo();
    BloqueoExclusivo(const BloqueoExclusivo&) = delete;
    BloqueoExclusivo& operator=(const BloqueoExclusivo&) = delete;

private:
    struct Estado;
    std::unique_ptr<Estado> d;
};
