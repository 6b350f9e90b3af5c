#pragma once

// Helpers shared by the sources of the settlement window; not part of its interface.

#include <QString>

namespace liq_internos {

// Grid column widths are given in twips of the classic layout. Twelve to a pixel rather than
// the screen's fifteen: the program's fonts run wider than the ones those widths were made for.
constexpr int PixelesDeTwips(int twips) {
    return (twips + 6) / 12;
}

// The number at the start of a text, as the classic Val reads it: blanks anywhere are skipped,
// then an optional sign, digits and a decimal point; reading stops at anything else (0 when
// nothing is a number). Never fails.
double Val(const QString& texto);

// A number as a 16-bit integer, rounded half to even; raises ErrorEjecucion (6) out of range.
int EnteroCorto(double valor);

} // namespace liq_internos
