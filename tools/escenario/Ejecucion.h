#pragma once

#include "tools/escenario/Guion.h"

#include <QLocale>
#include <QString>

// Runs one scenario against the real windows: a fresh Aplicacion, ModCon and clock, with a
// front end that has no widgets and a message service and dialogs answered by the script.
// dirApp is the program's directory. localeMaquina is the locale a run starts with (the
// machine's) until a "locale" line changes it.
//
// Returns 0 when every line held and 1 at the first line that did not; the failure has then
// been printed on standard error as "FILE:LINE: esperado <...>, encontrado <...>".
int CorrerEscenario(const Guion& guion, const QString& dirApp, const QLocale& localeMaquina);
