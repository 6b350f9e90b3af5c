/*
 * Supplies the CREATE TABLE and CREATE INDEX texts for the host's databases, one QStringList per
 * database or file, for a caller to run in order to build a host of the matching version. Version
 * 3 spreads its tables over three sets (LICENCIA, the masters and the movements), with prefixed
 * column names and NOCASE text columns. Version 4 puts all its tables in one set, with descriptive
 * column names and no collation. Each CREATE INDEX comes after the table it indexes, so a list has
 * to be run in the order given.
 */
#include "tools/TablasHost.h"

namespace TablasHost {

// Any version other than 4 gets the version 3 layout. The table is named APPINI in both; only the
// column names differ.
QStringList Appini(int versionHost) {
    // Only the exact value 4 selects the IdCampo/Nombre/Valor columns; 5 or 0 fall through to
    // INI_ID/INI_NOM/INI_DES.
    if (versionHost == 4)
        return {QStringLiteral(
            "CREATE TABLE APPINI (IdCampo INTEGER NOT NULL PRIMARY KEY, Nombre VARCHAR(30) COLLATE NOCASE, "
            "Valor VARCHAR(255) COLLATE NOCASE)")};
    return {QStringLiteral(
        "CREATE TABLE APPINI (INI_ID INTEGER NOT NULL PRIMARY KEY, INI_NOM VARCHAR(30) COLLATE NOCASE, "
        "INI_DES VARCHAR(255) COLLATE NOCASE)")};
}

QStringList Empresa3() {
    return {QStringLiteral(
        "CREATE TABLE LICENCIA (LIC_NIT VARCHAR(15) COLLATE NOCASE, LIC_NOM VARCHAR(60) COLLATE NOCASE)")};
}

// NIT_CDT defaults to 0 when an insert leaves it out. The three tables share no foreign keys, so
// rows can be loaded in any order.
QStringList Maestros3() {
    return {
        QStringLiteral("CREATE TABLE NIT (NIT_NIT VARCHAR(11) COLLATE NOCASE NOT NULL PRIMARY KEY, NIT_NOM "
                       "VARCHAR(60) COLLATE NOCASE, "
                       "NIT_COD VARCHAR(10) COLLATE NOCASE, NIT_CDT SMALLINT NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE VEHICULOS (VEH_PLA VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                       "VEH_CON VARCHAR(11) COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE CIUDADES (CIU_COD VARCHAR(8) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                       "CIU_DES VARCHAR(50) COLLATE NOCASE)"),
    };
}

// PLATRANS and INFDOC both key on type, number and company, so one number may repeat across types
// or companies. The PLATRANS_CON index is listed after its table so that table exists when the
// index is created.
QStringList Movimientos3() {
    return {
        QStringLiteral("CREATE TABLE PLATRANS (PLA_CON VARCHAR(11) COLLATE NOCASE, PLA_NUM INTEGER NOT NULL, "
                       "PLA_CIA VARCHAR(2) COLLATE NOCASE NOT NULL, PLA_VEH VARCHAR(10) COLLATE NOCASE, "
                       "PLA_FEC DATE, PLA_ORI VARCHAR(8) COLLATE NOCASE, "
                       "PLA_DES VARCHAR(8) COLLATE NOCASE, PLA_TIP VARCHAR(3) COLLATE NOCASE NOT NULL, "
                       "PRIMARY KEY (PLA_TIP, PLA_NUM, PLA_CIA))"),
        QStringLiteral("CREATE INDEX PLATRANS_CON ON PLATRANS (PLA_CON, PLA_FEC)"),
        QStringLiteral(
            "CREATE TABLE INFDOC (DOC_TIP VARCHAR(3) COLLATE NOCASE NOT NULL, DOC_NUM INTEGER NOT NULL, "
            "DOC_CIA VARCHAR(2) COLLATE NOCASE NOT NULL, DOC_FCU DATE, DOC_DEV SMALLINT NOT NULL DEFAULT 0, "
            "PRIMARY KEY (DOC_TIP, DOC_NUM, DOC_CIA))"),
    };
}

// Manifests here key on company and number only, with no type column, and the index on driver and
// date follows its table in the list.
QStringList Version4() {
    return {
        QStringLiteral(
            "CREATE TABLE Terceros (IdTercero VARCHAR(16) NOT NULL PRIMARY KEY, RazonSocial VARCHAR(100), "
            "Codigo VARCHAR(10), EsConductor SMALLINT NOT NULL DEFAULT 0)"),
        QStringLiteral(
            "CREATE TABLE Vehiculos (IdVehiculo VARCHAR(10) NOT NULL PRIMARY KEY, IdConductor VARCHAR(16))"),
        QStringLiteral(
            "CREATE TABLE Localidades (IdLocal VARCHAR(8) NOT NULL PRIMARY KEY, Localidad VARCHAR(50), "
            "Inactivo SMALLINT NOT NULL DEFAULT 0)"),
        QStringLiteral(
            "CREATE TABLE Trn_TraManifiesto (IdConductor VARCHAR(16), Manifiesto INTEGER NOT NULL, "
            "IdCia VARCHAR(2) NOT NULL, IdVehiculo VARCHAR(10), Fecha DATE, FechaCump DATE, "
            "IdOrigen VARCHAR(8), IdDestino VARCHAR(8), Anulado SMALLINT NOT NULL DEFAULT 0, "
            "PRIMARY KEY (IdCia, Manifiesto))"),
        QStringLiteral("CREATE INDEX Trn_TraManifiesto_Conductor ON Trn_TraManifiesto (IdConductor, Fecha)"),
        QStringLiteral("CREATE TABLE adm_Registro (NitEmpresa VARCHAR(16), RazonSocial VARCHAR(100))"),
    };
}

} // namespace TablasHost
