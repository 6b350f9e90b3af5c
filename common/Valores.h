#pragma once

#include "common/Moneda.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

// Conversions of the values that come out of a cursor (or a control) into the types the
// business code works with. A conversion that cannot be made raises ErrorEjecucion
// (NumErr::TipoIncompatible, origin "Valores") with a Spanish description that names the value.
// Texts are read in the form the databases give them (a point, no grouping); texts typed by
// the user in the locale's form go through EsNumerico and TextoAMoneda.

// Null gives an empty text; numbers come out with a point and no grouping (doubles in their
// shortest exact form, Moneda by Moneda::ATexto, true/false as -1/0); a date as 'YYYY-MM-DD',
// a date and time as 'YYYY-MM-DD HH:MM:SS' (the date alone at midnight); anything else as Qt
// turns it into text. Never raises.
QString ATexto(const QVariant& v);
// Integers, doubles, Moneda, true/false (-1/0) and numeric texts; a fraction is rounded to the
// nearest integer, a half to the even one. Null, an empty text or a value beyond the range raises.
long AEntero(const QVariant& v);
// Numbers, Moneda, true/false and numeric texts (exponent allowed). Null or empty text raises.
double ADouble(const QVariant& v);
// Numbers, Moneda, and decimal texts with a point read exactly (the text form in which the
// server gives NUMERIC columns); doubles are rounded as Moneda::DesdeDouble. Null or empty
// text raises.
Moneda AMoneda(const QVariant& v);
// QDate, QDateTime, and ISO texts 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM[:SS[.fff]]' ("T" also
// accepted between date and time). Null, an empty text or an impossible date raises.
QDate AFecha(const QVariant& v);
// As AFecha; a date alone gives its midnight.
QDateTime AFechaHora(const QVariant& v);

// The same conversions for code that only needs to know whether a value converts: empty
// exactly where the ones above raise.
std::optional<long> ComoEntero(const QVariant& v);
std::optional<double> ComoDouble(const QVariant& v);
std::optional<Moneda> ComoMoneda(const QVariant& v);
std::optional<QDate> ComoFecha(const QVariant& v);
std::optional<QDateTime> ComoFechaHora(const QVariant& v);

// The classic Trim: removes blanks (spaces) at both ends and nothing else, so a stored
// cipher text that begins or ends with a non-breaking space or a tab keeps it.
QString QuitarBlancos(const QString& texto);

// True for a number value: integers, floating point and Moneda (not texts, not booleans).
bool EsValorNumerico(const QVariant& v);

// The platform's numeric-text test on the user's locale: optional blanks around, an optional
// sign, digits with at most one decimal separator (the locale's, or a point) and the locale's
// group separator between digits of the integer part. Blank, "12a", "1e5" are not numeric.
bool EsNumerico(const QString& texto, const QLocale& locale = QLocale());
// The amount that a text passing EsNumerico on that locale stands for (group separators
// dropped, more than four decimals rounded half away from zero); empty when it is not numeric.
std::optional<Moneda> TextoAMoneda(const QString& texto, const QLocale& locale = QLocale());

// The one reading of a number a person types (amounts, percentages, rates), whatever the
// display locale: the configured decimal symbol (its first character once trimmed; "," when
// blank) is the decimal mark, and the other of "." and "," is taken only as digit grouping in
// its valid places (one to three digits, then groups of exactly three, in the integer part).
// Spaces around and one leading sign are allowed. So with ",", "1.234,56" is 1234.56 and
// "1234.5" is refused; with ".", "1,234.56" is 1234.56 and "9,25" is refused. Anything else
// (letters, a misplaced separator, a second mark) is not a number: never a changed magnitude.
// NormalizarNumero gives the text as "[-]digits[.digits]"; LeerImporte the amount it stands
// for (more than four decimals rounded half away from zero), empty also beyond an amount's range.
std::optional<QString> NormalizarNumero(const QString& texto, const QString& simboloDecimal);
std::optional<Moneda> LeerImporte(const QString& texto, const QString& simboloDecimal);

// The largest amount a person may type in any box (99.999.999.999,99): far above any pay,
// and low enough that sums of many of them stay exact in every engine.
inline constexpr Moneda ImporteMaximo = Moneda::DesdeDiezmilesimas(999'999'999'999'900);
// True when the amount's magnitude is above ImporteMaximo.
bool ExcedeImporteMaximo(const Moneda& importe);
