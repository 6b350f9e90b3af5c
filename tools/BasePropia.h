#pragma once

#include <QString>
#include <functional>

class RecordCursor;
class SqlBuilder;

// The program's own database, as the support tool creates it.

// The INSERT of one USUARIOS row with the hash of clave.
QString SentenciaUsuario(const SqlBuilder& sql, const QString& id, const QString& nombre,
                         const QString& clave);

// Creates the database that cnn names with every table of the program, then runs llenar on a
// cursor whose connection is open and inside a transaction, and commits. Raises
// ErrorEjecucion when the database already exists (nothing is touched then) or any step
// fails; in the latter case the new database is removed again.
void CrearBasePropia(const QString& cnn, const std::function<void(RecordCursor&)>& llenar);
