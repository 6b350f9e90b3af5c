#pragma once

#include <QString>

// Returns the path with every component matched without regard to case when the exact path
// does not exist (files may come from a case-insensitive file system); the path unchanged
// when nothing matches.
QString ResolverRutaSinMayusculas(const QString& ruta);
