#pragma once

// The case-insensitive path lookup lives in common/ now; every engine routine uses it.
#include "common/Rutas.h"

#include <QString>

// The engines behind a connection string.
//   desktop ("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>...") -> an SQLite 3 file;
//   server with a PostgreSQL provider ("Provider=PostgreSQL;server=...;database=...;uid=...;pwd=...",
//   or "Integrated Security=SSPI;Initial Catalog=...;Data Source=<server>") -> PostgreSQL.
// A server is "(local)" (this machine), "host", "host,port" or "host:port".
enum class Motor { Escritorio, PostgreSql };

struct DescriptorConexion {
    Motor motor = Motor::Escritorio;
    QString proveedor;
    QString archivo;   // desktop engine: path of the database file, as written
    QString servidor;  // server engine: host name
    int puerto = 0;    // 0: the engine's default
    QString baseDatos; // server engine: database name
    QString usuario;
    QString clave;
    bool integrada = false; // the operating-system account instead of a login
};

// Parses a connection string. Raises ErrorEjecucion (NumErr::ProveedorNoDisponible) for a
// provider the program cannot reach, with a Spanish description.
DescriptorConexion AnalizarCadenaConexion(const QString& cadena);
// The engine of a connection string; raises as AnalizarCadenaConexion.
Motor MotorDe(const QString& cadena);

// Describes a connection string for messages: the file or server/database, never a password.
QString DescribirConexion(const QString& cadena);

// True when the database exists (the file, or the database on its server).
bool ExisteBaseDatos(const QString& cadena);
// Creates an empty database: the file, or the database on the server (connecting to the
// server's maintenance database with the same credentials). Raises when it exists already
// or cannot be created.
void CrearBaseDatos(const QString& cadena);
// Drops a server database or deletes a database file; for tests and tools only.
void EliminarBaseDatos(const QString& cadena);
