#pragma once

#include <QString>

struct OpcionesDemo {
    QString dir;
    int versionHost = 3; // 3: desktop files; 4: one database on a PostgreSQL server
    // Version 4 only: the server ("host,port"), its login, and the database names (empty: made
    // from the folder's name).
    QString servidor;
    QString usuarioServidor;
    QString claveServidor;
    QString baseHost;
    QString base;
};

// Creates a complete demonstration from nothing: the program folder (SYSINI.INI and the own
// database with its parameters row, one user, the concepts and the route rates) and the host
// system's folder "host" with DBINI.MDB and the host's data (desktop files for version 3,
// a server database for version 4). The report templates of the engine (CrLis/ or CrSql/) and
// Conductor.jpg are copied from the tool's own folder when it has them. The user and his
// generated password are printed on standard output.
//
// Refuses (ErrorEjecucion, nothing touched) a folder that exists and is not empty, and a
// database that already exists. Any later failure removes what was created and raises
// ErrorEjecucion.
void CrearDemo(const OpcionesDemo& opciones);

// A database name made from a folder name: lower case, letters, digits and "_".
QString NombreBaseDesdeCarpeta(const QString& carpeta);
