#pragma once

#include "common/TablaDatos.h"

#include <QMap>
#include <QString>

// Numbered queries whose rows feed data combos and grids. Raises ErrorEjecucion on failure.
class ListBinder {
public:
    void AbrirLista(const QString& sql, int n, const QString& conexion, const QString& titulo = {});
    bool ListaAbierta(int n) const;
    // Null when slot n is not open.
    OrigenDatos OrigenLista(int n) const;
    void CerrarLista(int n);
    void CerrarListas();

private:
    QMap<int, OrigenDatos> m_listas;
};
