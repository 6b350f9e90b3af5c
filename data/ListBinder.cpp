/*
 * Keeps the rows of numbered queries in memory, one table per slot, for data combos and grids.
 * AbrirLista reads the rows through a connection of its own, and the other methods only look up or
 * drop slots.
 */
#include "data/ListBinder.h"

#include "common/ErrorEjecucion.h"
#include "data/Conexiones.h"

void ListBinder::AbrirLista(const QString& sql, int n, const QString& conexion, const QString& titulo) {
    if (conexion.trimmed().isEmpty())
        throw ErrorEjecucion(NumErr::FalloConexion, QStringLiteral("No se indicó la cadena de conexión."),
                             OrigenError(titulo));
    // The rows are kept; the connection is not needed once they are read.
    ConexionBD cnn(conexion, titulo);
    // Opening a slot that is already open replaces its table, because QMap::insert overwrites the
    // key. A grid that still holds the old shared table keeps its rows.
    m_listas.insert(n, std::make_shared<const TablaDatos>(cnn.Consultar(sql, titulo)));
}

bool ListBinder::ListaAbierta(int n) const {
    return m_listas.contains(n);
}

OrigenDatos ListBinder::OrigenLista(int n) const {
    return m_listas.value(n);
}

void ListBinder::CerrarLista(int n) {
    m_listas.remove(n);
}

void ListBinder::CerrarListas() {
    m_listas.clear();
}
