#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class Reloj;

// Backups of the desktop database files (the ".mdb" files of the program's folder) and their
// restore, below their window. An archive keeps the ".arj" name the clerks know but is a
// standard ZIP file holding the databases and a manifest ("manifiesto.json": program, version,
// date, and each file's name, size and SHA-256). Everything raises ErrorEjecucion with a
// Spanish description and shows nothing.
namespace Copias {

// The manifest's name inside an archive.
inline const QString kManifiesto = QStringLiteral("manifiesto.json");

struct ArchivoCopiado {
    QString nombre;
    qint64 tamano = 0;
    QByteArray sha256; // hexadecimal, lower case
};

// Where a long operation is, for a progress indication: what it does now, and how far it is
// (hecho of total, in bytes or files).
enum class Etapa { Copiando, Verificando, Guardando, Reemplazando };
using Avance = std::function<void(Etapa etapa, qint64 hecho, qint64 total)>;

struct Restauracion {
    QStringList restauradas; // the database files put back, as named in the folder
    QString copiaAnterior;   // the archive that keeps the files replaced ("" when none was)
};

class Servicio {
public:
    // dirApp: the program's folder (the databases' folder). The clock dates the manifests and
    // the archive of the replaced files; it must outlive the service.
    Servicio(const Reloj& reloj, QString dirApp);

    // Avance is called now and then during the long operations; it may be left empty.
    void SetAvance(Avance avance) { m_avance = std::move(avance); }

    // The database files that a pattern names: a path with "*" or "?" in its name (the
    // program folder's "*.mdb") gives every matching file of its folder, without regard to case,
    // sorted; any other path, that file. Raises NumErr::ArchivoNoEncontrado when nothing
    // matches and NumErr::LlamadaInvalida for a file that is not a ".mdb" database.
    QStringList ArchivosDe(const QString& patron) const;

    // Writes the archive directorio + archivo with a consistent copy of each database of
    // archivos (ArchivosDe), taken through SQLite, and the manifest. The archive is written
    // under a temporary name and takes its name only when whole, so a failure leaves an
    // archive that was there untouched. Returns the files packed.
    QVector<ArchivoCopiado> ComprimirArchivos(const QString& archivos, const QString& directorio,
                                              const QString& archivo);

    // Checks the whole archive (entries, names, sizes, checksums against the manifest) and
    // returns its databases, without touching the program's folder beyond temporary files
    // that it removes again. Raises NumErr::ArchivoNoEncontrado for a missing archive and
    // NumErr::FormatoArchivo for a damaged or foreign one.
    QVector<ArchivoCopiado> Verificar(const QString& rutaArchivo);

    // Restores the archive's databases into the program's folder: checks the archive,
    // extracts each database to a temporary file that must pass SQLite's integrity check,
    // keeps the files to be replaced in Backup/AntesDeRestaurar-<yyyyMMdd-HHmmss>.arj, then
    // swaps each file by an atomic rename while it holds an exclusive lock on the old one.
    // Any failure leaves every database as it was. Connections of this program notice the
    // new files at their next statement (ConexionBD).
    Restauracion ExtraerArchivos(const QString& rutaArchivo);

private:
    void Avanzar(Etapa etapa, qint64 hecho, qint64 total) const;
    // Reads the archive; with destinos, writes each database to the path given for its name.
    QVector<ArchivoCopiado> Leer(const QString& rutaArchivo,
                                 const std::function<QString(const QString&)>& destino);

    const Reloj& m_reloj;
    QString m_dirApp;
    Avance m_avance;
};

} // namespace Copias
