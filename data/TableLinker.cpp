/*
 * Records a link to a table of one desktop database file under a name in another desktop database.
 * Both connection strings must parse as Motor::Escritorio, and the source table's stored name is
 * found without regard to case. The link is written as a row (name, absolute file path, table) in
 * the destination's kTablaVinculos table. That write runs in one transaction on the destination.
 * It is rolled back when an identical link already exists or when any step raises, and committed
 * after AvisarCambioVinculos.
 */
#include "data/TableLinker.h"

#include "common/ErrorEjecucion.h"
#include "data/Conexiones.h"
#include "data/Motores.h"

#include <QFileInfo>

namespace {

const QString kOrigen = QStringLiteral("DataServices - TableLinker");

// Parses the string and refuses any engine but the desktop one; the descriptor is returned so the
// caller can use its file.
DescriptorConexion Escritorio(const QString& cadena) {
    const DescriptorConexion d = AnalizarCadenaConexion(cadena);
    if (d.motor != Motor::Escritorio)
        throw ErrorEjecucion(
            NumErr::LlamadaInvalida,
            QStringLiteral("Solo se pueden vincular tablas entre bases de datos de escritorio; "
                           "'%1' no lo es.")
                .arg(DescribirConexion(cadena)),
            kOrigen);
    return d;
}

} // namespace

void TableLinker::Vincular(const QString& origenCnn, const QString& destinoCnn, const QString& tablaOrigen,
                           const QString& nombreVinculo, bool reemplazar) {
    const DescriptorConexion origen = Escritorio(origenCnn);
    // Only the engine check is needed here; the destination's descriptor is not used.
    Escritorio(destinoCnn);
    const QString nombre = nombreVinculo.trimmed();
    if (nombre.isEmpty() || tablaOrigen.trimmed().isEmpty())
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("Falta la tabla o el nombre del vínculo."), kOrigen);

    QString archivo;
    QString tabla;
    {
        ConexionBD fuente(origenCnn, QStringLiteral("TableLinker"));
        const TablaDatos t = fuente.Consultar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                                                             "('table', 'view') AND name = ? COLLATE NOCASE"),
                                              QStringLiteral("TableLinker"), {tablaOrigen.trimmed()}, false);
        if (t.NumFilas() == 0)
            throw ErrorEjecucion(NumErr::FalloSentencia,
                                 QStringLiteral("No existe la tabla '%1' en la base de datos '%2'.")
                                     .arg(tablaOrigen.trimmed(), origen.archivo),
                                 kOrigen);
        // Keeps the table name as stored rather than as the caller typed it. The file is resolved
        // without regard to case and made absolute, so an unchanged link compares equal below.
        tabla = t.Valor(0, 0).toString();
        archivo = QFileInfo(ResolverRutaSinMayusculas(origen.archivo)).absoluteFilePath();
    }

    ConexionBD destino(destinoCnn, QStringLiteral("TableLinker"));
    // main.sqlite_master covers only the destination's own tables. A real table or view with the
    // link's name is refused before anything is written.
    const TablaDatos propia = destino.Consultar(
        QStringLiteral("SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                       "COLLATE NOCASE"),
        QStringLiteral("TableLinker"), {nombre}, false);
    if (propia.NumFilas() > 0)
        throw ErrorEjecucion(
            NumErr::FalloSentencia,
            QStringLiteral("Ya existe una tabla '%1' en la base de datos destino.").arg(nombre), kOrigen);

    destino.Comenzar(QStringLiteral("TableLinker"));
    try {
        // The link table is created on first use inside the transaction, so a rollback undoes its
        // creation as well.
        destino.Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (NOMBRE TEXT NOT NULL PRIMARY KEY "
                                        "COLLATE NOCASE, ARCHIVO TEXT NOT NULL, TABLA TEXT NOT NULL)")
                             .arg(QLatin1String(kTablaVinculos)),
                         QStringLiteral("TableLinker"), {}, false);
        const TablaDatos existe =
            destino.Consultar(QStringLiteral("SELECT ARCHIVO, TABLA FROM %1 WHERE NOMBRE = ?")
                                  .arg(QLatin1String(kTablaVinculos)),
                              QStringLiteral("TableLinker"), {nombre}, false);
        if (existe.NumFilas() > 0) {
            // The windows link the same tables before every load: an unchanged link costs nothing.
            if (existe.Valor(0, 0).toString() == archivo && existe.Valor(0, 1).toString() == tabla) {
                // The link already points to the same file and table, so rolling back leaves the
                // destination as it was.
                destino.Deshacer(QStringLiteral("TableLinker"));
                return;
            }
            if (!reemplazar)
                throw ErrorEjecucion(NumErr::FalloSentencia,
                                     QStringLiteral("El vínculo '%1' ya existe.").arg(nombre), kOrigen);
        }
        // Deleting before inserting replaces a link that points elsewhere; when there is no old
        // link, the delete affects no row.
        destino.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE NOMBRE = ?").arg(QLatin1String(kTablaVinculos)),
                         QStringLiteral("TableLinker"), {nombre}, false);
        destino.Ejecutar(QStringLiteral("INSERT INTO %1 (NOMBRE, ARCHIVO, TABLA) VALUES (?, ?, ?)")
                             .arg(QLatin1String(kTablaVinculos)),
                         QStringLiteral("TableLinker"), {nombre, archivo, tabla}, false);
        AvisarCambioVinculos(destino, QStringLiteral("TableLinker"));
        destino.Confirmar(QStringLiteral("TableLinker"));
    } catch (...) {
        // A failed rollback is swallowed, so the exception that is rethrown is the one that caused
        // the failure.
        try {
            destino.Deshacer(QStringLiteral("TableLinker"));
        } catch (...) {
        }
        throw;
    }
}
