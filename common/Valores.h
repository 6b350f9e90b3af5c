#pragma once

#include "common/Moneda.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// Conversions of the values that come out of a cursor (or a control) into the types the
// business code works with. A conversion that cannot be made raises ErrorEjecucion
// (NumErr::TipoIncompatible) with a Spanish description.

// Null gives an empty text; numbers come out with a point and no grouping; dates as ISO.
QString ATexto(const QVariant& v);
// Integers, whole doubles and numeric texts. Null or empty text raises.
long AEntero(const QVariant& v);
double ADouble(const QVariant& v);
// Numbers, Moneda, and decimal texts with a point. Null or empty text raises.
Moneda AMoneda(const QVariant& v);
// QDate, QDateTime, and ISO texts 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM[:SS]'.
QDate AFecha(const QVariant& v);
QDateTime AFechaHora(const QVariant& v);

// The platform's numeric-text test: optional blanks around, an optional sign, digits with at
// most one decimal separator (the locale's or a point) and the locale's grouping.
bool EsNumerico(const QString& texto, const QLocale& locale = QLocale());
