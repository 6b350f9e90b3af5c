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
