#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

// Renders one value as an SQL literal by a one-letter type (trimmed, any case):
//   "N" decimal number: the number with a point; a text is read as a person types it with that
//       decimal symbol (NormalizarNumero, Valores.h: "1.234,56" under "," is 1234.56); a value
//       that is not a number so raises ErrorEjecucion (NumErr::TipoIncompatible), so nothing
//       but a number reaches the statement and no magnitude changes silently.
//   "I" integer: the value's text unchanged; a non-numeric value (Null or empty included) raises.
//   "F" date: a QDate as 'YYYY-MM-DD', a QDateTime as 'YYYY-MM-DD HH:MM:SS' (date only at
//       midnight); a text as it stands, untrimmed; Null as ''.
//   other: text, trimmed, in apostrophes; Null as ''.
// Apostrophes inside "F" and text literals are doubled. Numbers never depend on the locale:
// integers plain, doubles in their shortest exact form (1500.5, never an exponent), Moneda by
// Moneda::ATexto, true/false as -1/0. A plain number is an optional sign and digits with at
// most one point, blanks around allowed (they stay under "I", harmless in a statement); NaN, infinities,
// dates and other kinds under "N" or "I" raise as well.
QString FormatoSql(const QVariant& valor, const QString& tipo,
                   const QString& simboloDecimal = QStringLiteral(","));

// "0" for a blank text or one that is not numeric by EsNumerico on that locale (Valores.h);
// otherwise the text itself, untrimmed. Never fails.
QString NumeroOCero(const QString& texto, const QLocale& locale = QLocale());
// The same for a text typed with the configured decimal symbol (NormalizarNumero, Valores.h).
QString NumeroOCero(const QString& texto, const QString& simboloDecimal);
