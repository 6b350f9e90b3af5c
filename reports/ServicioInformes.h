#pragma once

#include <QLocale>
#include <QString>

class ClsIni;
class SqlBuilder;

// Rebuilds TMPDED, the per-driver texts of the payment slip: for each driver with concept
// lines stored for that month and year (and period, when not 0; and driver, when not blank),
// his deduction lines and his earning lines each as one text, "DESCRIPCIÓN 1.234,00" in the
// order of the concept codes, separated by " , ", cut at 240 characters. Amounts in the
// "Standard" format of the locale. The table is emptied and refilled in one transaction, so a
// failure leaves it as it was. Raises ErrorEjecucion.
void ConceptosDeducidos(ClsIni& ini, SqlBuilder& sql, const QLocale& locale, int mes, int ano, int periodo,
                        const QString& conductor);
