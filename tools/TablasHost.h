#pragma once

#include <QStringList>

// Table definitions of the host system's databases, as far as the program reads them, for
// building demonstration and test hosts. Names unquoted (the server folds them to lower case,
// and the program matches columns without regard to case). DBINI.MDB and the version 3 files
// are desktop files, whose texts compare without regard to case as the host's own did.
namespace TablasHost {

// DBINI.MDB, table APPINI: version 3 (INI_ID, INI_NOM, INI_DES) or version 4 (IdCampo,
// Nombre, Valor).
QStringList Appini(int versionHost);

// Version 3, one desktop file each.
QStringList Empresa3();     // LICENCIA
QStringList Maestros3();    // NIT, VEHICULOS, CIUDADES
QStringList Movimientos3(); // PLATRANS, INFDOC

// Version 4, one server database: Terceros, Vehiculos, Localidades, Trn_TraManifiesto,
// adm_Registro.
QStringList Version4();

} // namespace TablasHost
