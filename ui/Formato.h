#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

// Number and date display with the classic format strings, in the given locale (decimal and
// group separators, month and day names; short month names without their trailing point).
//
// Named formats (case-insensitive): "General Number", "Currency", "Fixed", "Standard",
// "Percent", "General Date", "Long Date", "Medium Date", "Short Date", "Long Time",
// "Medium Time", "Short Time".
// Number patterns: up to three sections "positive;negative;zero" made of "0" (digit), "#"
// (digit when needed), "." (decimal point), "," between digit placeholders (grouping), "%"
// (times 100), and literals ("quoted", \x, or any other character) before and after the digits.
// Rounding is half away from zero on the decimal value. A negative value without its own
// section gets a leading "-" (none when it rounds to zero).
// Date patterns: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an hour or
// before seconds), yy yyyy, h hh, n nn, s ss, AM/PM am/pm A/P; anything else is a literal.
//
// Values: null gives ""; numbers (Moneda included, true/false as -1/0) and dates (QDate,
// QDateTime, QTime) are formatted; a text that is an ISO date ('YYYY-MM-DD[ HH:MM[:SS]]') or,
// under a non-empty format, a number written with a point ("1500.5") is converted first; any
// other text is returned as it is. An empty format gives the general form (numbers without
// grouping, with the locale's decimal point; dates in the short date form). A number under a
// date format counts as a day serial (day 0 = 30 December 1899); a date under a number format
// gives its general form. Never raises.
QString Formatear(const QVariant& valor, const QString& formato, const QLocale& locale);

// A text typed by a person, read as the locale reads it: a number (as a Moneda, by EsNumerico
// and TextoAMoneda), an ISO date, or a date of three numbers separated by "-", "/" or "."
// (year first when it has four digits, else in the locale's day/month order, the other order
// when that one gives no date). An invalid QVariant when it is neither.
QVariant ValorDeTexto(const QString& texto, const QLocale& locale);
