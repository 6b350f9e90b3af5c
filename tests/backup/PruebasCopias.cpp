// Backups and restores of the desktop databases without a window, on real SQLite files in a
// temporary program folder: what a backup holds, what a restore puts back, what it refuses
// (and that a refusal changes nothing on disk), a copy taken while another process writes, and
// a restore killed half way.
#include "backup/ServicioCopias.h"
#include "common/ErrorEjecucion.h"
#include "common/Errores.h"
#include "common/Reloj.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "soporte/Soporte.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString Cadena(const QString& ruta) {
    return CadenaEscritorio(ruta);
}

void Ejecutar(const QString& ruta, const QStringList& sentencias) {
    RecordCursor c;
    c.AbrirConexion(Cadena(ruta));
    for (const QString& s : sentencias)
        c.Ejecutar(s);
    c.Cerrar();
}

// Every table of the database with its rows, as text, table by table.
QMap<QString, QStringList> Contenido(const QString& ruta) {
    QMap<QString, QStringList> tablas;
    RecordCursor c;
    c.AbrirConsulta(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                    Cadena(ruta));
    QStringList nombres;
    for (; !c.FinDatos(); c.Mover(Movimiento::Siguiente))
        nombres << c.Campo(QStringLiteral("name")).toString();
    for (const QString& t : nombres) {
        c.AbrirConsulta(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t), Cadena(ruta));
        const OrigenDatos datos = c.OrigenDatosConsulta();
        QStringList filas;
        for (int f = 0; f < datos->NumFilas(); ++f) {
            QStringList columnas;
            for (int k = 0; k < datos->NumColumnas(); ++k)
                columnas << datos->Valor(f, k).toString();
            filas << columnas.join(QLatin1Char('|'));
        }
        tablas.insert(t, filas);
    }
    c.Cerrar();
    return tablas;
}

// Every file under the folder with its SHA-256: what "nothing changed on disk" compares.
QMap<QString, QByteArray> Disco(const QString& carpeta) {
    QMap<QString, QByteArray> archivos;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        QByteArray suma = "carpeta";
        if (QFileInfo(ruta).isFile() && f.open(QIODevice::ReadOnly)) {
            QCryptographicHash h(QCryptographicHash::Sha256);
            h.addData(&f);
            suma = h.result().toHex();
        }
        archivos.insert(QDir(carpeta).relativeFilePath(ruta), suma);
    }
    return archivos;
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Entrada {
    QString nombre;
    QByteArray datos;
    int tipo = AE_IFREG;
    bool enManifiesto = true;
    // What the manifest describes, when not the data itself (a tampered archive).
    QByteArray declarado = {};
};

// A ZIP file written as a foreign tool (or a tampered backup) might write it, with a manifest
// of the entries marked for it unless sinManifiesto.
void EscribirZip(const QString& ruta, const QVector<Entrada>& entradas, bool conManifiesto = true) {
    QJsonArray lista;
    for (const Entrada& e : entradas)
        if (e.enManifiesto)
            lista.append(QJsonObject{
                {QStringLiteral("nombre"), e.nombre},
                {QStringLiteral("tamano"), qint64((e.declarado.isEmpty() ? e.datos : e.declarado).size())},
                {QStringLiteral("sha256"),
                 QString::fromLatin1(QCryptographicHash::hash(e.declarado.isEmpty() ? e.datos : e.declarado,
                                                              QCryptographicHash::Sha256)
                                         .toHex())}});
    QVector<Entrada> todas = entradas;
    if (conManifiesto)
        todas.prepend({Copias::kManifiesto,
                       QJsonDocument(QJsonObject{{QStringLiteral("archivos"), lista}}).toJson(), AE_IFREG});
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(ruta).constData()), ARCHIVE_OK);
    for (const Entrada& e : todas) {
        archive_entry* en = archive_entry_new();
        archive_entry_set_pathname(en, e.nombre.toUtf8().constData());
        archive_entry_set_filetype(en, e.tipo);
        archive_entry_set_perm(en, 0644);
        if (e.tipo == AE_IFLNK) {
            archive_entry_set_symlink(en, e.datos.constData());
            archive_entry_set_size(en, 0);
        } else {
            archive_entry_set_size(en, e.datos.size());
        }
        archive_write_header(a, en);
        if (e.tipo == AE_IFREG) archive_write_data(a, e.datos.constData(), size_t(e.datos.size()));
        archive_entry_free(en);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// A program folder with two databases: the own one and a host file.
struct Carpeta {
    QTemporaryDir tmp;
    RelojFijo reloj{QDateTime(QDate(2014, 3, 5), QTime(10, 30, 0))};
    QString dir = tmp.path() + QStringLiteral("/");
    QString propia = dir + QStringLiteral("DBLIQ.mdb");
    QString host = dir + QStringLiteral("Host.MDB");
    Copias::Servicio servicio{reloj, dir};

    Carpeta() {
        CrearBaseDatos(Cadena(propia));
        CrearBaseDatos(Cadena(host));
        Ejecutar(propia,
                 {QStringLiteral(
                      "CREATE TABLE LIQUIDA (LIQ_ID INTEGER PRIMARY KEY, LIQ_NIT TEXT, LIQ_VAL NUMERIC)"),
                  QStringLiteral("CREATE TABLE LOG (LOG_USU TEXT, LOG_OBS TEXT)"),
                  QStringLiteral("INSERT INTO LIQUIDA VALUES (1, '79000111', 1250000.5)"),
                  QStringLiteral("INSERT INTO LIQUIDA VALUES (2, 'Peña', 980000)"),
                  QStringLiteral("INSERT INTO LOG VALUES ('ADMIN', 'Guarda')")});
        Ejecutar(host, {QStringLiteral("CREATE TABLE TERCEROS (NIT TEXT, NOMBRE TEXT)"),
                        QStringLiteral("INSERT INTO TERCEROS VALUES ('79000111', 'Juan Pérez')")});
        QDir().mkpath(dir + QStringLiteral("Backup"));
    }
    QString Copia(const QString& nombre = QStringLiteral("Bk050314.arj")) const {
        return dir + QStringLiteral("Backup/") + nombre;
    }
};

// ArchivosDe expands a pattern or a single path into the database files it names, refusing a named
// file that is not a database and a path that does not exist.
TEST(Copias, ArchivosDeLaCarpetaSinDistinguirMayusculas) {
    Carpeta c;
    // A text file in the same folder must not match the *.MDB pattern below.
    EscribirArchivo(c.dir + QStringLiteral("notas.txt"), QStringLiteral("x"));
    // The pattern's extension is upper case, yet both DBLIQ.mdb and Host.MDB match, and they come
    // back in this order.
    const QStringList todos = c.servicio.ArchivosDe(c.dir + QStringLiteral("*.MDB"));
    ASSERT_EQ(todos.size(), 2);
    EXPECT_EQ(QFileInfo(todos[0]).fileName(), QStringLiteral("DBLIQ.mdb"));
    EXPECT_EQ(QFileInfo(todos[1]).fileName(), QStringLiteral("Host.MDB"));
    // A plain path with no wildcard gives back just that file.
    EXPECT_EQ(c.servicio.ArchivosDe(c.host), QStringList{c.host});
    // Naming a non-database file directly is refused with LlamadaInvalida, while a missing file
    // gives ArchivoNoEncontrado.
    try {
        c.servicio.ArchivosDe(c.dir + QStringLiteral("notas.txt"));
        FAIL() << "un archivo que no es una base de datos no se copia";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Numero(), NumErr::LlamadaInvalida);
    }
    try {
        c.servicio.ArchivosDe(c.dir + QStringLiteral("NoExiste.mdb"));
        FAIL();
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Numero(), NumErr::ArchivoNoEncontrado);
    }
}

// One full round: backup, changes, restore of both databases, then a restore of the archive
// holding what that restore replaced.
TEST(Copias, LaCopiaEsUnZipConManifiestoYSeRestauraTablaPorTabla) {
    Carpeta c;
    // Snapshots taken before the backup, which the restore must give back table by table.
    const auto propiaAntes = Contenido(c.propia);
    const auto hostAntes = Contenido(c.host);
    // The lower-case pattern picks up both databases; the destination ends with a slash here and
    // has none in the other tests, so both forms are accepted.
    const auto copiados = c.servicio.ComprimirArchivos(
        c.dir + QStringLiteral("*.mdb"), c.dir + QStringLiteral("Backup/"), QStringLiteral("Bk050314.arj"));
    ASSERT_EQ(copiados.size(), 2);
    // Verificar on the finished archive reports the same two databases.
    EXPECT_EQ(c.servicio.Verificar(c.Copia()).size(), 2);
    // A standard ZIP: the manifest comes first.
    EXPECT_TRUE(Leer(c.Copia()).startsWith("PK\x03\x04"));

    // Changes made after the backup that the restore must undo: a deleted row, a new log line and
    // a whole table dropped from the host file.
    Ejecutar(c.propia, {QStringLiteral("DELETE FROM LIQUIDA WHERE LIQ_ID = 1"),
                        QStringLiteral("INSERT INTO LOG VALUES ('ADMIN', 'Borra')")});
    Ejecutar(c.host, {QStringLiteral("DROP TABLE TERCEROS")});
    const auto propiaDespues = Contenido(c.propia);
    // A connection the program keeps open across the restore sees the restored file.
    RecordCursor abierto;
    abierto.AbrirConexion(Cadena(c.propia));
    abierto.AbrirConsulta(QStringLiteral("SELECT COUNT(*) AS N FROM LIQUIDA"));
    // After the delete, the connection that stays open sees one row in LIQUIDA.
    EXPECT_EQ(abierto.Campo(QStringLiteral("N")).toInt(), 1);

    // ExtraerArchivos returns the databases it put back, by file name, and the path of an archive
    // with the files they replaced.
    const Copias::Restauracion r = c.servicio.ExtraerArchivos(c.Copia());
    EXPECT_EQ(r.restauradas, (QStringList{QStringLiteral("DBLIQ.mdb"), QStringLiteral("Host.MDB")}));
    EXPECT_EQ(Contenido(c.propia), propiaAntes);
    EXPECT_EQ(Contenido(c.host), hostAntes);
    abierto.AbrirConsulta(QStringLiteral("SELECT COUNT(*) AS N FROM LIQUIDA"));
    // The same connection, never reopened, now sees both rows and can still write.
    EXPECT_EQ(abierto.Campo(QStringLiteral("N")).toInt(), 2);
    abierto.Ejecutar(QStringLiteral("INSERT INTO LOG VALUES ('ADMIN', 'Tras restaurar')"));
    abierto.Cerrar();
    // The restored LOG holds its original line plus the one just written through the kept
    // connection, two in all.
    EXPECT_EQ(Contenido(c.propia).value(QStringLiteral("LOG")).size(), 2);

    // The replaced files went to an archive of their own, which restores them in turn.
    EXPECT_EQ(r.copiaAnterior, c.Copia(QStringLiteral("AntesDeRestaurar-20140305-103000.arj")));
    // Restoring the archive of replaced files brings back the state left by the edits above.
    ASSERT_TRUE(QFileInfo::exists(r.copiaAnterior));
    c.servicio.ExtraerArchivos(r.copiaAnterior);
    EXPECT_EQ(Contenido(c.propia), propiaDespues);
    // No temporary file is left behind.
    for (const QString& n : QDir(c.dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(n.startsWith(QLatin1Char('.'))) << n.toStdString();
}

// A backup that fails part way must not touch an archive already at the destination path.
TEST(Copias, ReemplazarUnaCopiaExistenteSoloCuandoLaNuevaEstaEntera) {
    Carpeta c;
    // An archive already at the default path, with known text as its contents.
    EscribirArchivo(c.Copia(), QStringLiteral("copia vieja"));
    // A failing copy (a file that is not a database) leaves the old archive as it was.
    EscribirArchivo(c.dir + QStringLiteral("Roto.mdb"), QStringLiteral("no soy una base de datos"));
    // The *.mdb pattern now also matches Roto.mdb, which is not a database, so the backup throws.
    EXPECT_THROW(c.servicio.ComprimirArchivos(c.dir + QStringLiteral("*.mdb"),
                                              c.dir + QStringLiteral("Backup"),
                                              QStringLiteral("Bk050314.arj")),
                 ErrorEjecucion);
    // The old archive's bytes are unchanged after the failed backup.
    EXPECT_EQ(Leer(c.Copia()), QByteArray("copia vieja"));
    // With the broken file gone, the same call replaces the old archive with a whole one.
    QFile::remove(c.dir + QStringLiteral("Roto.mdb"));
    c.servicio.ComprimirArchivos(c.dir + QStringLiteral("*.mdb"), c.dir + QStringLiteral("Backup"),
                                 QStringLiteral("Bk050314.arj"));
    EXPECT_EQ(c.servicio.Verificar(c.Copia()).size(), 2);
}

// Archives a restore must refuse; each leaves every file of the folder exactly as it was.
TEST(Copias, UnaCopiaInvalidaNoCambiaNadaEnElDisco) {
    // A sound archive of the own database alone, cut in half by the truncated-zip case.
    Carpeta base;
    base.servicio.ComprimirArchivos(base.propia, base.dir + QStringLiteral("Backup"),
                                    QStringLiteral("buena.arj"));
    // A separate database with 400 rows of 60 characters, about 24 000 bytes and so more than one
    // 4096-byte page, read back as raw bytes for the forged archives.
    const QByteArray bd = [&] {
        QTemporaryDir t;
        const QString r = t.path() + QStringLiteral("/x.mdb");
        CrearBaseDatos(Cadena(r));
        Ejecutar(r, {QStringLiteral("CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT)")});
        QStringList filas;
        for (int i = 0; i < 400; ++i)
            filas << QStringLiteral("INSERT INTO T VALUES (%1, '%2')")
                         .arg(i)
                         .arg(QString(60, QLatin1Char('x')));
        Ejecutar(r, filas);
        return Leer(r);
    }();
    // A copy of those bytes that the loop below damages, leaving the original sound.
    QByteArray danada = bd;
    // Page 2 holds the table's b-tree: the file still opens, its integrity check fails.
    for (int i = 4096 + 8; i < 4096 + 200; ++i)
        danada[i] = char(0x55);

    // Each case has a name for the trace, a function that writes the bad archive at the given
    // path, and the error number expected.
    struct Caso {
        const char* nombre;
        std::function<void(const QString& ruta)> escribir;
        long numero;
    };
    // Cases run in order, and every case expects FormatoArchivo except the missing archive, which
    // expects ArchivoNoEncontrado.
    const QVector<Caso> casos = {
        {"inexistente", [](const QString&) {}, NumErr::ArchivoNoEncontrado},
        {"no es un zip", [](const QString& r) { EscribirArchivo(r, QStringLiteral("ARJ\x1a basura")); },
         NumErr::FormatoArchivo},
        {"zip truncado",
         [&](const QString& r) {
             // The first half of a sound archive's bytes, so the file starts like a ZIP but ends
             // early.
             const QByteArray buena = Leer(base.Copia(QStringLiteral("buena.arj")));
             QFile f(r);
             f.open(QIODevice::WriteOnly);
             f.write(buena.left(buena.size() / 2));
         },
         NumErr::FormatoArchivo},
        {"sube de carpeta",
         [&](const QString& r) {
             // Entry names that climb out of the folder, name an absolute path or point into a
             // subfolder are each refused even though their data is a sound database.
             EscribirZip(r, {{QStringLiteral("../x.mdb"), bd}});
         },
         NumErr::FormatoArchivo},
        {"ruta absoluta",
         [&](const QString& r) {
             EscribirZip(r, {{QStringLiteral("/tmp/x.mdb"), bd}});
         },
         NumErr::FormatoArchivo},
        {"subcarpeta",
         [&](const QString& r) {
             EscribirZip(r, {{QStringLiteral("Backup/x.mdb"), bd}});
         },
         NumErr::FormatoArchivo},
        {"no es .mdb",
         [&](const QString& r) {
             // Sound database bytes under a name whose extension is not .mdb.
             EscribirZip(r, {{QStringLiteral("SYSINI.INI"), bd}});
         },
         NumErr::FormatoArchivo},
        {"enlace",
         [&](const QString& r) {
             // A link entry under a database's name; its target is only text in the archive.
             EscribirZip(r, {{QStringLiteral("DBLIQ.mdb"), "/etc/passwd", AE_IFLNK}});
         },
         NumErr::FormatoArchivo},
        {"sin manifiesto",
         [&](const QString& r) {
             // A sound database with the manifest left out.
             EscribirZip(r, {{QStringLiteral("DBLIQ.mdb"), bd}}, false);
         },
         NumErr::FormatoArchivo},
        {"fuera del manifiesto",
         [&](const QString& r) {
             // The second entry is written into the archive but left out of the manifest.
             EscribirZip(
                 r, {{QStringLiteral("DBLIQ.mdb"), bd}, {QStringLiteral("Otra.mdb"), bd, AE_IFREG, false}});
         },
         NumErr::FormatoArchivo},
        {"suma distinta",
         [&](const QString& r) {
             // The manifest was written for the sound file; the archive holds the damaged one.
             EscribirZip(r, {{QStringLiteral("DBLIQ.mdb"), danada, AE_IFREG, true, bd}});
         },
         NumErr::FormatoArchivo},
        {"no es una base de datos",
         [&](const QString& r) {
             // 8192 bytes of one repeated letter, which do not form an SQLite file.
             EscribirZip(r, {{QStringLiteral("DBLIQ.mdb"), QByteArray(8192, 'z')}});
         },
         NumErr::FormatoArchivo},
        {"falla la verificación de integridad",
         [&](const QString& r) {
             // Here the manifest describes the damaged bytes themselves, so only the database's
             // integrity check can refuse it.
             EscribirZip(r, {{QStringLiteral("DBLIQ.mdb"), danada}});
         },
         NumErr::FormatoArchivo},
        {"una buena y una dañada",
         [&](const QString& r) {
             // One sound database and one damaged one: the sound one must not be restored on its
             // own either.
             EscribirZip(r, {{QStringLiteral("DBLIQ.mdb"), bd}, {QStringLiteral("Host.MDB"), danada}});
         },
         NumErr::FormatoArchivo},
    };
    // Each case gets a fresh program folder, so what one case leaves cannot affect the next.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Carpeta c;
        // The bad archive sits in a subfolder of the temporary folder, so the snapshot below also
        // covers the archive and anything written beside it.
        const QString ruta = c.tmp.path() + QStringLiteral("/fuera/mala.arj");
        QDir().mkpath(QFileInfo(ruta).path());
        caso.escribir(ruta);
        // The snapshot is taken after the archive is written, so only what the restore does can
        // make it differ.
        const auto antes = Disco(c.tmp.path());
        try {
            c.servicio.ExtraerArchivos(ruta);
            ADD_FAILURE() << "se restauró una copia inválida";
        } catch (const ErrorEjecucion& e) {
            // Both the error number and a non-empty description are checked for every case.
            EXPECT_EQ(e.Numero(), caso.numero) << e.Descripcion().toStdString();
            EXPECT_FALSE(e.Descripcion().isEmpty());
        }
        EXPECT_EQ(Disco(c.tmp.path()), antes);
        // No x.mdb may appear in the temporary folder or beside the archive, which is where the
        // climbing name would land.
        EXPECT_FALSE(QFileInfo::exists(c.tmp.path() + QStringLiteral("/x.mdb")));
        EXPECT_FALSE(QFileInfo::exists(c.tmp.path() + QStringLiteral("/fuera/x.mdb")));
    }
}

// Another process holds an open write transaction while the copy is taken: the copy holds the
// state before it, whole, and restores to a sound database.
TEST(Copias, CopiaMientrasOtroProcesoEscribe) {
    // The copy is taken while a second process holds uncommitted changes; the restore must give
    // back the committed state.
    Carpeta c;
    QProcess sqlite;
    sqlite.setProcessChannelMode(QProcess::MergedChannels);
    // The sqlite3 program in batch mode on the own database; the test is skipped when it cannot be
    // started.
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), c.propia});
    if (!sqlite.waitForStarted()) GTEST_SKIP() << "sin el programa sqlite3";
    // BEGIN IMMEDIATE takes the write lock and the changes stay uncommitted while the copy is
    // made; the last SELECT prints a marker once every statement before it has run.
    sqlite.write("BEGIN IMMEDIATE;\n"
                 "INSERT INTO LIQUIDA VALUES (3, 'nuevo', 1);\n"
                 "DELETE FROM LIQUIDA WHERE LIQ_ID = 1;\n"
                 "UPDATE LOG SET LOG_OBS = 'a medias';\n"
                 "SELECT 'listo';\n");
    QByteArray salida;
    // Output is gathered until the marker shows up, or until 10 seconds pass with no output.
    while (!salida.contains("listo") && sqlite.waitForReadyRead(10000))
        salida += sqlite.readAll();
    ASSERT_TRUE(salida.contains("listo")) << salida.constData();
    // Read from another connection while the transaction is open, so this is the last committed
    // state.
    const auto antes = Contenido(c.propia);
    c.servicio.ComprimirArchivos(c.propia, c.dir + QStringLiteral("Backup"), QStringLiteral("Bk050314.arj"));
    // The commit happens only after the copy is finished.
    sqlite.write("COMMIT;\n.quit\n");
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    const auto despues = Contenido(c.propia);
    // The committed changes are now visible, so the restore below has something to undo.
    ASSERT_NE(despues, antes);

    c.servicio.ExtraerArchivos(c.Copia());
    // The archive taken during the transaction restores the state from before it.
    EXPECT_EQ(Contenido(c.propia), antes);
}

// The child of the kill test: restores the archive named in LIQ_RESTAURAR in the folder of
// LIQ_CARPETA and kills itself at the progress call number LIQ_MATAR_EN.
TEST(Copias, HijoQueSeMataAlRestaurar) {
    // Without LIQ_MATAR_EN this test is skipped, so in a normal run it does nothing.
    if (qEnvironmentVariableIsEmpty("LIQ_MATAR_EN")) GTEST_SKIP() << "sólo como proceso hijo";
    RelojFijo reloj{QDateTime(QDate(2014, 3, 6), QTime(9, 0))};
    Copias::Servicio servicio(reloj, qEnvironmentVariable("LIQ_CARPETA"));
    const int matarEn = qEnvironmentVariableIntValue("LIQ_MATAR_EN");
    int llamada = 0;
    // The callback counts progress calls and, at call number matarEn, sends SIGKILL to its own
    // process; that signal cannot be caught, so no cleanup code runs.
    servicio.SetAvance([&](Copias::Etapa, qint64, qint64) {
        if (++llamada == matarEn) ::kill(::getpid(), SIGKILL);
    });
    // If matarEn is beyond the last progress call, the restore simply completes.
    servicio.ExtraerArchivos(qEnvironmentVariable("LIQ_RESTAURAR"));
}

TEST(Copias, RestauracionMatadaDejaCadaBaseViejaONuevaEntera) {
    // How many progress calls a whole restore makes, to spread the kills over all of it.
    int llamadas = 0;
    {
        // A whole restore in a folder that is then discarded, used only to count its progress
        // calls.
        Carpeta c;
        c.servicio.ComprimirArchivos(c.dir + QStringLiteral("*.mdb"), c.dir + QStringLiteral("Backup"),
                                     QStringLiteral("Bk050314.arj"));
        c.servicio.SetAvance([&](Copias::Etapa, qint64, qint64) { ++llamadas; });
        c.servicio.ExtraerArchivos(c.Copia());
    }
    // More than three calls, so the kills land at several different points of the restore.
    ASSERT_GT(llamadas, 3);
    // One child process for each progress call, from the first to the last, with a fresh folder
    // each time.
    for (int matarEn = 1; matarEn <= llamadas; ++matarEn) {
        SCOPED_TRACE(matarEn);
        Carpeta c;
        // Old state: what the folder holds before the restore; the archive gets new rows, captured
        // below as the new state.
        const auto viejaPropia = Contenido(c.propia);
        const auto viejoHost = Contenido(c.host);
        // The archive holds other rows than the folder.
        Ejecutar(c.propia, {QStringLiteral("INSERT INTO LIQUIDA VALUES (9, 'copia', 5)")});
        Ejecutar(c.host, {QStringLiteral("INSERT INTO TERCEROS VALUES ('9', 'copia')")});
        c.servicio.ComprimirArchivos(c.dir + QStringLiteral("*.mdb"), c.dir + QStringLiteral("Backup"),
                                     QStringLiteral("Bk050314.arj"));
        // Taken right after the backup, so these snapshots equal what the archive holds.
        const auto nuevaPropia = Contenido(c.propia);
        const auto nuevoHost = Contenido(c.host);
        // The added rows are removed again, returning the folder to the old state, which is
        // checked for the own database.
        Ejecutar(c.propia, {QStringLiteral("DELETE FROM LIQUIDA WHERE LIQ_ID = 9")});
        Ejecutar(c.host, {QStringLiteral("DELETE FROM TERCEROS WHERE NIT = '9'")});
        ASSERT_EQ(Contenido(c.propia), viejaPropia);

        QProcess hijo;
        // The child inherits the system environment plus the three variables its test reads.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LIQ_MATAR_EN"), QString::number(matarEn));
        env.insert(QStringLiteral("LIQ_CARPETA"), c.dir);
        env.insert(QStringLiteral("LIQ_RESTAURAR"), c.Copia());
        hijo.setProcessEnvironment(env);
        // Runs this same test program, filtered so that only the child test runs.
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=Copias.HijoQueSeMataAlRestaurar")});
        ASSERT_TRUE(hijo.waitForFinished(60000));
        // CrashExit shows the child died from the signal rather than finishing the restore.
        EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit);

        for (const QString& ruta : {c.propia, c.host}) {
            const QString problema = [&] {
                RecordCursor cur;
                cur.AbrirConsulta(QStringLiteral("PRAGMA integrity_check"), Cadena(ruta));
                return cur.Campo(QStringLiteral("integrity_check")).toString();
            }();
            EXPECT_EQ(problema, QStringLiteral("ok")) << ruta.toStdString();
        }
        const auto propia = Contenido(c.propia);
        const auto host = Contenido(c.host);
        // Each database is checked on its own: after a kill, one may already be new while the
        // other is still old.
        EXPECT_TRUE(propia == viejaPropia || propia == nuevaPropia);
        EXPECT_TRUE(host == viejoHost || host == nuevoHost);
        // And a restore run again afterwards finishes the job and clears what the dead one left.
        c.servicio.ExtraerArchivos(c.Copia());
        // The restore run afterwards must reach the new state for both databases.
        EXPECT_EQ(Contenido(c.propia), nuevaPropia);
        EXPECT_EQ(Contenido(c.host), nuevoHost);
        // No dot-named file may be left in the folder after that restore.
        for (const QString& n : QDir(c.dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_FALSE(n.startsWith(QLatin1Char('.'))) << n.toStdString();
    }
}

} // namespace
