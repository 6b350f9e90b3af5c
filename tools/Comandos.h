#pragma once

#include <QString>
#include <QStringList>

// The commands of the set-up and support tool. Returns the exit status: 0 success, 1 failure
// (a Spanish message on standard error), 2 bad usage (a short Spanish usage text).
int EjecutarAdmin(const QStringList& argumentos);

// A connection string fit to be shown: the value after "pwd=" or "Database Password=" (any
// case, up to the next ";" or the end) is replaced by "****" when it is not empty.
QString OcultarClaves(const QString& cadena);
