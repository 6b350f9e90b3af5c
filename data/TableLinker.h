#pragma once

#include <QString>

// Links a table of one desktop database file into another under a link name. The link is
// recorded in the target file and every later connection to it can query the link name;
// no row is copied. Raises ErrorEjecucion when either side is not a desktop database or the
// source table does not exist.
class TableLinker {
public:
    void Vincular(const QString& origenCnn, const QString& destinoCnn, const QString& tablaOrigen,
                  const QString& nombreVinculo, bool reemplazar = true);
    void Cerrar() {}
};
