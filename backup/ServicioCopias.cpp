/*
 * Builds and restores ".arj" backups, which are ZIP files holding a JSON manifest followed by
 * databases with plain ".mdb" names. ComprimirArchivos takes a consistent copy of each database,
 * hashes it, writes the archive under a temporary name, reads it back through Leer, and only then
 * renames it into place. ExtraerArchivos also calls Leer, which extracts every entry into a
 * temporary file and checks it against the manifest. It then checks each database's integrity,
 * archives and locks the databases about to be replaced, and renames the new files in, rolling
 * back if a rename fails. Temporary files carry the process id, so LimpiarRestos can remove those
 * left by dead processes.
 */
#include "backup/ServicioCopias.h"

#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/Errores.h"
#include "common/Reloj.h"
#include "data/CopiaEscritorio.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace Copias {

namespace {

// The source given with every error this service throws.
const QString kOrigen = QStringLiteral("Copias de Seguridad");
// No database of a payroll comes near this; an entry that claims more is not ours.
constexpr qint64 kTamanoMaximo = qint64(8) * 1024 * 1024 * 1024;
// The manifest is held in memory while it is read, so it has a limit of its own of 1 MiB.
constexpr qint64 kTamanoManifiesto = 1024 * 1024;
// Files are copied and read in blocks of 256 KiB.
constexpr qint64 kBloque = 256 * 1024;

[[noreturn]] void Fallar(long numero, const QString& descripcion) {
    throw ErrorEjecucion(numero, descripcion, kOrigen);
}

[[noreturn]] void Danado(const QString& archivo, const QString& motivo) {
    // Only the archive's file name goes into the message, not its folder.
    Fallar(NumErr::FormatoArchivo,
           QStringLiteral("La copia '%1' no es válida: %2").arg(QFileInfo(archivo).fileName(), motivo));
}

// A database's name as an archive may hold it: a plain file name ending in ".mdb", with no
// folder, drive, link or anything that could lead outside the program's folder.
bool NombrePermitido(const QString& nombre) {
    // The first character must be a letter, digit or underscore, so names starting with a dot or a
    // dash are refused. Slashes, backslashes and colons are not in the allowed set. For example,
    // "Nomina (2).mdb" passes, while ".x.mdb" and "a/b.mdb" fail.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ .()-]{0,120}\\.mdb$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Dots are allowed one at a time, so ".." is refused separately.
    return valido.match(nombre).hasMatch() && !nombre.contains(QLatin1String(".."));
}

bool EsBaseDeDatos(const QString& ruta) {
    return QFileInfo(ruta).fileName().endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

// The file of that name in the folder, found without regard to case; the name as given when
// there is none.
QString EnCarpeta(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    // With an existing "NOMINA.MDB", the name "nomina.mdb" resolves to that file, so a restore
    // replaces it instead of adding a second file beside it.
    const QStringList todos = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : todos)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return dir.filePath(nombre);
}

// Frees a libarchive writer on any exit from its scope, including a thrown error.
struct ArchivoLib {
    archive* a;
    explicit ArchivoLib(archive* a) : a(a) {}
    ~ArchivoLib() {
        if (a) archive_write_free(a);
    }
};
// Frees a libarchive reader on any exit from its scope, including a thrown error.
struct LecturaLib {
    archive* a;
    explicit LecturaLib(archive* a) : a(a) {}
    ~LecturaLib() {
        if (a) archive_read_free(a);
    }
};

QString MensajeLib(archive* a) {
    const char* texto = archive_error_string(a);
    return texto ? QString::fromLocal8Bit(texto) : QStringLiteral("error desconocido");
}

// Temporary files the service made; removed unless kept.
class Temporales {
public:
    ~Temporales() {
        // Every path still held is removed. This covers temporary files left by an error as well
        // as reserves that are no longer needed.
        for (const QString& r : std::as_const(m_rutas))
            QFile::remove(r);
    }
    QString Nuevo(const QString& carpeta, const QString& base) {
        // The name is hidden and carries the base, the process id and a counter, for example
        // ".copia-4321-0.tmp". LimpiarRestos relies on exactly this layout.
        const QString ruta = QDir(carpeta).filePath(QStringLiteral(".%1-%2-%3.tmp")
                                                        .arg(base)
                                                        .arg(QCoreApplication::applicationPid())
                                                        .arg(m_rutas.size()));
        // Any file already under that name is removed before the path is handed out.
        QFile::remove(ruta);
        m_rutas << ruta;
        return ruta;
    }
    // A released path is no longer removed by the destructor. It is released once it has been
    // renamed into place.
    void Soltar(const QString& ruta) { m_rutas.removeAll(ruta); }

private:
    QStringList m_rutas;
};

// What a backup or restore killed half way left in a folder: its temporary files
// (".restaurar-<pid>-<n>.tmp" and kin) and folder (".antes-<pid>"), once their process is gone.
void LimpiarRestos(const QString& carpeta) {
    // Matches each temporary base this service uses, plus the ".antes-<pid>" folder. The first or
    // second group holds the owning process id.
    static const QRegularExpression resto(
        QStringLiteral("^\\.(?:restaurar|anterior|copia|arj)-(\\d+)-\\d+\\.tmp$|^\\.antes-(\\d+)$"));
    const QDir dir(carpeta);
    const QFileInfoList entradas =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entradas) {
        const QRegularExpressionMatch m = resto.match(info.fileName());
        if (!m.hasMatch()) continue;
        const QString pid = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        // Leftovers of this process, or of any process that still has a /proc entry, are kept.
        // Only those of finished processes are removed.
        if (pid.toLongLong() == QCoreApplication::applicationPid() ||
            QFileInfo::exists(QStringLiteral("/proc/") + pid))
            continue;
        if (info.isDir())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

void SincronizarCarpeta(const QString& carpeta) {
    QFile dir(carpeta);
    if (dir.open(QIODevice::ReadOnly)) {
        ::fsync(dir.handle());
        dir.close();
    }
}

// Replaces destino by origen in one step: a reader sees either the old file or the new one.
void Renombrar(const QString& origen, const QString& destino) {
    // std::rename replaces an existing destination in one step, which needs both paths on the same
    // file system.
    if (std::rename(QFile::encodeName(origen).constData(), QFile::encodeName(destino).constData()) != 0)
        Fallar(NumErr::AccesoArchivo,
               QStringLiteral("No se pudo reemplazar '%1': %2")
                   .arg(QFileInfo(destino).fileName(), QString::fromLocal8Bit(std::strerror(errno))));
}

void SincronizarArchivo(const QString& ruta) {
    QFile f(ruta);
    if (f.open(QIODevice::ReadWrite)) {
        ::fsync(f.handle());
        f.close();
    }
}

} // namespace

Servicio::Servicio(const Reloj& reloj, QString dirApp) : m_reloj(reloj), m_dirApp(std::move(dirApp)) {
    // A trailing slash lets later code join file names directly onto the folder.
    if (!m_dirApp.isEmpty() && !m_dirApp.endsWith(QLatin1Char('/'))) m_dirApp += QLatin1Char('/');
}

void Servicio::Avanzar(Etapa etapa, qint64 hecho, qint64 total) const {
    // Without a callback set, progress is dropped.
    if (m_avance) m_avance(etapa, hecho, total);
}

QStringList Servicio::ArchivosDe(const QString& patron) const {
    QString ruta = patron.trimmed();
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(ruta);
    const QString nombre = info.fileName();
    QStringList archivos;
    // A name with * or ? is a pattern for its folder. Anything else must be one existing file.
    if (nombre.contains(QLatin1Char('*')) || nombre.contains(QLatin1Char('?'))) {
        QDir dir(info.path());
        dir.setNameFilters({nombre});
        dir.setFilter(QDir::Files | QDir::Hidden);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        // Name filters of QDir already ignore case.
        for (const QString& n : dir.entryList())
            if (EsBaseDeDatos(n) && !n.startsWith(QLatin1Char('.'))) archivos << dir.filePath(n);
        // An empty match is an error rather than an empty archive.
        if (archivos.isEmpty())
            Fallar(NumErr::ArchivoNoEncontrado,
                   QStringLiteral("No hay bases de datos que copiar en '%1'").arg(ruta));
        return archivos;
    }
    if (!info.isFile())
        Fallar(NumErr::ArchivoNoEncontrado, QStringLiteral("No se encuentra el archivo '%1'").arg(ruta));
    // Only databases can be restored later, so only databases are copied.
    if (!EsBaseDeDatos(nombre) || !NombrePermitido(nombre))
        Fallar(
            NumErr::LlamadaInvalida,
            QStringLiteral("Sólo se copian bases de datos (*.mdb) con un nombre sencillo: '%1'").arg(nombre));
    return {info.absoluteFilePath()};
}

QVector<ArchivoCopiado> Servicio::ComprimirArchivos(const QString& archivos, const QString& directorio,
                                                    const QString& archivo) {
    const QStringList origenes = ArchivosDe(archivos);
    QSet<QString> nombres;
    for (const QString& o : origenes) {
        const QString n = QFileInfo(o).fileName();
        // Every matched file must also have a name that Leer will accept, so no archive is made
        // that could not be restored later.
        if (!NombrePermitido(n))
            Fallar(
                NumErr::LlamadaInvalida,
                QStringLiteral("Sólo se copian bases de datos (*.mdb) con un nombre sencillo: '%1'").arg(n));
        nombres.insert(n.toLower());
    }
    QString carpeta = directorio;
    carpeta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder means the current one.
    if (carpeta.isEmpty()) carpeta = QStringLiteral(".");
    if (!QFileInfo(carpeta).isDir())
        Fallar(NumErr::RutaNoEncontrada, QStringLiteral("No se encuentra la carpeta '%1'").arg(directorio));
    const QString destino = QDir(carpeta).filePath(archivo);
    // Leftovers of dead processes are removed before new temporary files are made.
    LimpiarRestos(carpeta);

    Temporales temporales;
    // 1. A consistent copy of each database, next to the archive.
    QVector<ArchivoCopiado> copiados;
    QStringList copias;
    for (int i = 0; i < origenes.size(); ++i) {
        // Progress for this stage counts files: 2 of 5 means two copies are done.
        Avanzar(Etapa::Copiando, i, origenes.size());
        const QString copia = temporales.Nuevo(carpeta, QStringLiteral("copia"));
        // The copy, not the live file, is what gets hashed and packed, so size and hash match the
        // bytes in the archive.
        CopiarBaseEscritorio(origenes[i], copia);
        QFile f(copia);
        if (!f.open(QIODevice::ReadOnly))
            Fallar(NumErr::AccesoArchivo,
                   QStringLiteral("No se pudo leer la copia de '%1'").arg(origenes[i]));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&f);
        copiados.push_back({QFileInfo(origenes[i]).fileName(), f.size(), hash.result().toHex()});
        copias << copia;
    }

    // 2. The manifest, first in the archive, then the databases.
    QJsonArray lista;
    for (const ArchivoCopiado& c : std::as_const(copiados))
        lista.append(QJsonObject{{QStringLiteral("nombre"), c.nombre},
                                 {QStringLiteral("tamano"), c.tamano},
                                 {QStringLiteral("sha256"), QString::fromLatin1(c.sha256)}});
    // The manifest records the program, its version, the time of the copy, and each database's
    // name, size and SHA-256.
    const QByteArray manifiesto =
        QJsonDocument(
            QJsonObject{
                {QStringLiteral("programa"), Version::Titulo},
                {QStringLiteral("version"),
                 QStringLiteral("%1.%2.%3").arg(Version::Mayor).arg(Version::Menor).arg(Version::Revision)},
                {QStringLiteral("fecha"), m_reloj.Ahora().toString(Qt::ISODate)},
                {QStringLiteral("archivos"), lista}})
            .toJson();

    // The archive is written under a temporary name in the destination folder, so the final rename
    // stays on one file system.
    const QString temporal = temporales.Nuevo(carpeta, QStringLiteral("arj"));
    {
        ArchivoLib zip(archive_write_new());
        archive* a = zip.a;
        if (archive_write_set_format_zip(a) != ARCHIVE_OK ||
            archive_write_open_filename(a, QFile::encodeName(temporal).constData()) != ARCHIVE_OK)
            Fallar(NumErr::AccesoArchivo,
                   QStringLiteral("No se pudo crear la copia '%1': %2").arg(destino, MensajeLib(a)));
        // Every entry gets the same modification time, the time of the copy.
        const qint64 fecha = m_reloj.Ahora().toSecsSinceEpoch();
        const auto escribirEntrada = [&](const QString& nombre, qint64 tamano,
                                         const std::function<void()>& datos) {
            std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entrada(archive_entry_new(),
                                                                                  archive_entry_free);
            archive_entry_set_pathname_utf8(entrada.get(), nombre.toUtf8().constData());
            archive_entry_set_filetype(entrada.get(), AE_IFREG);
            archive_entry_set_perm(entrada.get(), 0644);
            // The size is declared in the header before the data, so the declared size and the
            // bytes written must agree.
            archive_entry_set_size(entrada.get(), tamano);
            archive_entry_set_mtime(entrada.get(), fecha, 0);
            if (archive_write_header(a, entrada.get()) != ARCHIVE_OK)
                Fallar(NumErr::AccesoArchivo,
                       QStringLiteral("No se pudo escribir la copia '%1': %2").arg(destino, MensajeLib(a)));
            datos();
        };
        const auto escribir = [&](const char* datos, qint64 n) {
            // A short write counts as a failure, just like an error result.
            if (archive_write_data(a, datos, size_t(n)) != n)
                Fallar(NumErr::AccesoArchivo,
                       QStringLiteral("No se pudo escribir la copia '%1': %2").arg(destino, MensajeLib(a)));
        };
        // The manifest is written first, ahead of the databases, as step 2 states.
        escribirEntrada(kManifiesto, manifiesto.size(),
                        [&] { escribir(manifiesto.constData(), manifiesto.size()); });
        qint64 total = 0, hecho = 0;
        for (const ArchivoCopiado& c : std::as_const(copiados))
            total += c.tamano;
        for (int i = 0; i < copiados.size(); ++i) {
            escribirEntrada(copiados[i].nombre, copiados[i].tamano, [&] {
                QFile f(copias[i]);
                if (!f.open(QIODevice::ReadOnly))
                    Fallar(NumErr::AccesoArchivo,
                           QStringLiteral("No se pudo leer la copia de '%1'").arg(copiados[i].nombre));
                QByteArray bloque;
                while (!(bloque = f.read(kBloque)).isEmpty()) {
                    escribir(bloque.constData(), bloque.size());
                    hecho += bloque.size();
                    // Progress for this stage counts bytes across all databases.
                    Avanzar(Etapa::Guardando, hecho, total);
                }
            });
        }
        if (archive_write_close(a) != ARCHIVE_OK)
            Fallar(NumErr::AccesoArchivo,
                   QStringLiteral("No se pudo terminar la copia '%1': %2").arg(destino, MensajeLib(a)));
    }
    // 3. The archive takes its name only once it is whole and checked.
    Leer(temporal, {});
    SincronizarArchivo(temporal);
    Renombrar(temporal, destino);
    // Released only after the rename, since the path no longer exists. A failure before this point
    // leaves the temporary file for Temporales to remove.
    temporales.Soltar(temporal);
    SincronizarCarpeta(carpeta);
    return copiados;
}

QVector<ArchivoCopiado> Servicio::Leer(const QString& rutaArchivo,
                                       const std::function<QString(const QString&)>& destino) {
    if (!QFileInfo(rutaArchivo).isFile())
        Fallar(NumErr::ArchivoNoEncontrado, QStringLiteral("No se encuentra la copia '%1'").arg(rutaArchivo));
    // A ZIP that fails to open is reported as not being a backup.
    LecturaLib lectura(archive_read_new());
    archive* a = lectura.a;
    // Only ZIP: no other format, no filters, so nothing else is ever taken for a backup.
    archive_read_support_format_zip(a);
    // The library's own words are English: the clerk reads ours.
    if (archive_read_open_filename(a, QFile::encodeName(rutaArchivo).constData(), 64 * 1024) != ARCHIVE_OK)
        Danado(rutaArchivo, QStringLiteral("no es un archivo de copia de seguridad"));

    QByteArray manifiesto;
    bool hayManifiesto = false;
    QVector<ArchivoCopiado> leidos;
    QSet<QString> vistos;
    // The free space is measured once, on the program folder's file system, and is compared with
    // the running total of extracted bytes.
    const qint64 libre = QStorageInfo(m_dirApp.isEmpty() ? QStringLiteral(".") : m_dirApp).bytesAvailable();
    qint64 acumulado = 0;
    archive_entry* entrada = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a, &entrada);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK) Danado(rutaArchivo, QStringLiteral("está dañada o incompleta"));
        const char* crudo = archive_entry_pathname_utf8(entrada);
        if (!crudo) crudo = archive_entry_pathname(entrada);
        const QString nombre = crudo ? QString::fromUtf8(crudo) : QString();
        // Directories, devices and links are refused outright, so nothing is created outside a
        // plain file.
        if (archive_entry_filetype(entrada) != AE_IFREG || archive_entry_hardlink(entrada) ||
            archive_entry_symlink(entrada))
            Danado(rutaArchivo,
                   QStringLiteral("contiene una entrada que no es un archivo ('%1')").arg(nombre));
        const bool esManifiesto = nombre == kManifiesto;
        // Only the manifest may carry a name that fails NombrePermitido.
        if (!esManifiesto && !NombrePermitido(nombre))
            Danado(rutaArchivo, QStringLiteral("contiene una entrada no permitida ('%1')").arg(nombre));
        // Names are compared in lower case, so "A.mdb" and "a.mdb" count as the same entry.
        if (vistos.contains(nombre.toLower()))
            Danado(rutaArchivo, QStringLiteral("repite la entrada '%1'").arg(nombre));
        vistos.insert(nombre.toLower());
        const qint64 limite = esManifiesto ? kTamanoManifiesto : kTamanoMaximo;
        // A size declared in the header is checked first. Sizes are checked again while reading,
        // for entries that declare none or declare less than they hold.
        if (archive_entry_size_is_set(entrada) && archive_entry_size(entrada) > limite)
            Danado(rutaArchivo, QStringLiteral("la entrada '%1' es demasiado grande").arg(nombre));

        QFile salida;
        // Without a destination callback, entries are only hashed, so the check writes nothing.
        if (!esManifiesto && destino) {
            salida.setFileName(destino(nombre));
            if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
                Fallar(NumErr::AccesoArchivo,
                       QStringLiteral("No se pudo escribir en la carpeta del programa: %1")
                           .arg(salida.errorString()));
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 tamano = 0;
        QByteArray bloque(kBloque, Qt::Uninitialized);
        for (;;) {
            const la_ssize_t n = archive_read_data(a, bloque.data(), size_t(bloque.size()));
            if (n < 0) Danado(rutaArchivo, QStringLiteral("está dañada o incompleta"));
            if (n == 0) break;
            tamano += n;
            acumulado += n;
            if (tamano > limite)
                Danado(rutaArchivo, QStringLiteral("la entrada '%1' es demasiado grande").arg(nombre));
            // The space check applies only when files are being written. A free space below zero
            // is treated as unknown.
            if (destino && libre >= 0 && acumulado > libre)
                Fallar(NumErr::AccesoArchivo,
                       QStringLiteral("No hay espacio suficiente en el disco para restaurar."));
            if (esManifiesto) {
                manifiesto.append(bloque.constData(), n);
            } else {
                hash.addData(QByteArrayView(bloque.constData(), n));
                if (salida.isOpen() && salida.write(bloque.constData(), n) != n)
                    Fallar(NumErr::AccesoArchivo,
                           QStringLiteral("No se pudo escribir en la carpeta del programa: %1")
                               .arg(salida.errorString()));
            }
            // The total is unknown while reading, so -1 is passed.
            Avanzar(Etapa::Verificando, acumulado, -1);
        }
        if (esManifiesto) {
            hayManifiesto = true;
        } else {
            if (salida.isOpen()) {
                salida.flush();
                ::fsync(salida.handle());
                salida.close();
            }
            leidos.push_back({nombre, tamano, hash.result().toHex()});
        }
    }

    if (!hayManifiesto) Danado(rutaArchivo, QStringLiteral("no tiene el manifiesto de la copia"));
    QJsonParseError errorJson{};
    const QJsonDocument doc = QJsonDocument::fromJson(manifiesto, &errorJson);
    if (errorJson.error != QJsonParseError::NoError || !doc.isObject())
        Danado(rutaArchivo, QStringLiteral("el manifiesto está dañado"));
    const QJsonArray lista = doc.object().value(QStringLiteral("archivos")).toArray();
    // The count must match exactly, so an archive holding only its manifest is refused, as is a
    // manifest that lists more or fewer files than the archive holds.
    if (lista.size() != leidos.size() || leidos.isEmpty())
        Danado(rutaArchivo, QStringLiteral("el manifiesto no corresponde a las bases de datos de la copia"));
    for (const ArchivoCopiado& l : std::as_const(leidos)) {
        bool hallado = false;
        for (const QJsonValue& v : lista) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("nombre")).toString() != l.nombre) continue;
            hallado = true;
            // A missing size reads as -1 and never matches, and the hash must match as lower-case
            // hexadecimal, as written.
            if (qint64(o.value(QStringLiteral("tamano")).toDouble(-1)) != l.tamano ||
                o.value(QStringLiteral("sha256")).toString().toLatin1() != l.sha256)
                Danado(rutaArchivo, QStringLiteral("la base de datos '%1' no coincide con el manifiesto "
                                                   "(tamaño o suma de verificación)")
                                        .arg(l.nombre));
        }
        // A database the manifest does not name is refused as well, so every entry is accounted
        // for both ways.
        if (!hallado)
            Danado(rutaArchivo,
                   QStringLiteral("el manifiesto no nombra la base de datos '%1'").arg(l.nombre));
    }
    return leidos;
}

QVector<ArchivoCopiado> Servicio::Verificar(const QString& rutaArchivo) {
    // Reads and checks the whole archive without writing any file.
    return Leer(rutaArchivo, {});
}

Restauracion Servicio::ExtraerArchivos(const QString& rutaArchivo) {
    // An empty program folder means the current one.
    const QString carpeta = m_dirApp.isEmpty() ? QStringLiteral("./") : m_dirApp;
    LimpiarRestos(carpeta);
    Temporales temporales;
    QMap<QString, QString> extraidos; // name in the archive -> temporary file
    // 1. The whole archive is read and checked, each database into a temporary file of the
    // program's folder (the same file system, so the final rename is atomic).
    const QVector<ArchivoCopiado> bases = Leer(rutaArchivo, [&](const QString& nombre) {
        // Each temporary path is handed out by Temporales, so an error anywhere in the restore
        // removes every extracted file.
        const QString t = temporales.Nuevo(carpeta, QStringLiteral("restaurar"));
        extraidos.insert(nombre, t);
        return t;
    });
    // 2. Each must be a sound database.
    for (const ArchivoCopiado& b : bases) {
        // A non-empty text from ProblemaIntegridad describes the fault and stops the restore
        // before any database is touched.
        const QString problema = ProblemaIntegridad(extraidos.value(b.nombre));
        if (!problema.isEmpty())
            Danado(rutaArchivo, QStringLiteral("la base de datos '%1' %2").arg(b.nombre, problema));
    }

    // 3. The files about to be replaced are kept in an archive of their own first.
    Restauracion resultado;
    QStringList destinos, existentes;
    for (const ArchivoCopiado& b : bases) {
        const QString destino = EnCarpeta(carpeta, b.nombre);
        destinos << destino;
        if (QFileInfo(destino).isFile()) existentes << destino;
    }
    // Exclusive locks: no one is writing to the old files, nor starts to, until they are gone.
    std::vector<std::unique_ptr<BloqueoExclusivo>> bloqueos;
    if (!existentes.isEmpty()) {
        const QString backup = carpeta + QStringLiteral("Backup");
        if (!QDir().mkpath(backup))
            Fallar(NumErr::RutaNoEncontrada, QStringLiteral("No se pudo crear la carpeta '%1'").arg(backup));
        QString nombre = QStringLiteral("AntesDeRestaurar-%1.arj")
                             .arg(m_reloj.Ahora().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        // If the timestamped name already exists, a counter is added, "-2" first, then "-3", and
        // so on.
        for (int n = 2; QFileInfo::exists(QDir(backup).filePath(nombre)); ++n)
            nombre = QStringLiteral("AntesDeRestaurar-%1-%2.arj")
                         .arg(m_reloj.Ahora().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                         .arg(n);
        // A consistent copy of each old database, taken through SQLite into a folder of its
        // own, becomes the archive.
        const QString grupo = carpeta + QStringLiteral(".antes-%1").arg(QCoreApplication::applicationPid());
        // Anything left under this process's group folder is cleared first. Limpiar removes the
        // folder whether the block ends normally or by an error.
        QDir(grupo).removeRecursively();
        if (!QDir().mkpath(grupo))
            Fallar(NumErr::AccesoArchivo,
                   QStringLiteral("No se pudo preparar la copia de las bases actuales."));
        struct Limpiar {
            QString g;
            ~Limpiar() { QDir(g).removeRecursively(); }
        } limpiar{grupo};
        for (const QString& e : std::as_const(existentes))
            CopiarBaseEscritorio(e, QDir(grupo).filePath(QFileInfo(e).fileName()));
        // The old databases are packed with the same routine, so the saved copy can itself be
        // restored later.
        ComprimirArchivos(QDir(grupo).filePath(QStringLiteral("*.mdb")), backup, nombre);
        resultado.copiaAnterior = QDir(backup).filePath(nombre);
        // The locks are taken only after the old databases have been archived, and they are held
        // until the swap is done.
        for (const QString& e : std::as_const(existentes))
            bloqueos.push_back(std::make_unique<BloqueoExclusivo>(e));
    }

    // 4. The swap. Each old file keeps a second name until every new file is in place, so a
    // failure half way puts the old ones back.
    QStringList reservas;
    for (const QString& d : std::as_const(destinos)) {
        QString reserva;
        if (QFileInfo(d).isFile()) {
            reserva = temporales.Nuevo(carpeta, QStringLiteral("anterior"));
            // A hard link keeps the old file reachable under the reserve name after the rename
            // replaces the destination name. A reserve left in Temporales is removed at the end,
            // so it holds no extra data once the swap is done.
            if (::link(QFile::encodeName(d).constData(), QFile::encodeName(reserva).constData()) != 0)
                Fallar(
                    NumErr::AccesoArchivo,
                    QStringLiteral("No se pudo preparar el reemplazo de '%1'").arg(QFileInfo(d).fileName()));
        }
        reservas << reserva;
    }
    int hechos = 0;
    try {
        for (int i = 0; i < bases.size(); ++i) {
            Avanzar(Etapa::Reemplazando, i, bases.size());
            const QString temporal = extraidos.value(bases[i].nombre);
            // Files are swapped in manifest order. Only the first hechos destinations hold new
            // files if a rename fails.
            Renombrar(temporal, destinos[i]);
            temporales.Soltar(temporal);
            ++hechos;
        }
        Avanzar(Etapa::Reemplazando, bases.size(), bases.size());
    } catch (...) {
        for (int i = 0; i < hechos; ++i) {
            if (!reservas[i].isEmpty()) {
                // The reserve takes the destination name back. A file that did not exist before
                // the restore is removed instead.
                std::rename(QFile::encodeName(reservas[i]).constData(),
                            QFile::encodeName(destinos[i]).constData());
                temporales.Soltar(reservas[i]);
            } else {
                QFile::remove(destinos[i]);
            }
        }
        throw;
    }
    SincronizarCarpeta(carpeta);
    // Releasing the locks frees the new files for use.
    bloqueos.clear();
    for (const QString& d : std::as_const(destinos))
        resultado.restauradas << QFileInfo(d).fileName();
    return resultado;
}

} // namespace Copias
