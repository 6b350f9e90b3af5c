/*
 * Checks two conversions. Formatear turns a value into text using a format string and a locale.
 * ValorDeTexto reads typed text back into an amount, a date or an empty QVariant. Each test walks
 * a table of cases. SCOPED_TRACE labels every check with its locale, value and format, so one
 * failing row is easy to find and does not hide the others.
 */
#include "AyudaUi.h"

#include "common/Moneda.h"
#include "ui/Formato.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Builds an amount the way the program holds money. The result of DesdeTexto is dereferenced
// directly, so each literal passed here must parse as an amount.
QVariant Importe(const char* texto) {
    return QVariant::fromValue(*Moneda::DesdeTexto(QString::fromLatin1(texto)));
}

// Shared date and date-time for the date rows. 17:05:09 is past noon, which lets the AM/PM formats
// show 05 PM while hh:nn:ss keeps 17.
const QDate kFecha(2014, 3, 12);
const QDateTime kTarde(kFecha, QTime(17, 5, 9));

} // namespace

// In these rows rounding goes half away from zero: 2.675 with 0.00 gives 2,68, 0.125 gives 0,13,
// and -1234.5 with #,##0 gives -1.235. A tiny negative such as -0.001 prints 0,00 with no sign. A
// third section after ';' is used for zero ("Cero"). true prints as -1, a plain number with a date
// format is read as a date (41710 gives 12/03/2014), and an empty QVariant gives an empty text.
TEST(Formatear, NumerosYFechasPorLocale) {
    struct Caso {
        const char* locale;
        QVariant valor;
        const char* formato;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        // Numbers.
        {"es_CO", Importe("1234567.5"), "Standard", "1.234.567,50"},
        {"en_US", Importe("1234567.5"), "Standard", "1,234,567.50"},
        {"es_CO", -1234.5, "#,##0.00;(#,##0.00)", "(1.234,50)"},
        {"en_US", -1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {"es_CO", 0, "#,##0.00;(#,##0.00)", "0,00"},
        {"es_CO", 0, "0.00;(0.00);\"Cero\"", "Cero"},
        {"es_CO", 1234.5, "#,##0", "1.235"},
        {"es_CO", -1234.5, "#,##0", "-1.235"},
        {"es_CO", 2.675, "0.00", "2,68"},
        {"es_CO", 0.125, "0.00", "0,13"},
        {"es_CO", -0.001, "0.00", "0,00"},
        {"es_CO", 999.995, "#,##0.00", "1.000,00"},
        {"es_CO", Importe("1234.5"), "Fixed", "1234,50"},
        {"en_US", 0.5, "Percent", "50.00%"},
        {"es_CO", 1234.5, "General Number", "1234,5"},
        {"es_CO", 1500, "", "1500"},
        {"es_CO", 1500.25, "", "1500,25"},
        {"es_CO", qlonglong(7), "$#,##0", "$7"},
        {"es_CO", true, "0", "-1"},
        // Texts: dates and point numbers from the databases are converted; the rest stays.
        {"es_CO", QStringLiteral("1500.5"), "Standard", "1.500,50"},
        {"es_CO", QStringLiteral("001"), "", "001"},
        {"es_CO", QStringLiteral("abc"), "Standard", "abc"},
        {"es_CO", QStringLiteral("2014-03-12"), "dd/mmm/yyyy", "12/mar/2014"},
        {"es_CO", QStringLiteral("2014-03-12 17:05:09"), "dd-mm-yyyy hh:mm", "12-03-2014 17:05"},
        {"es_CO", QVariant(), "Standard", ""},
        // Dates.
        {"es_CO", kFecha, "dd/mmm/yyyy", "12/mar/2014"},
        {"en_US", kFecha, "dd/mmm/yyyy", "12/Mar/2014"},
        {"es_CO", QDate(2014, 9, 5), "mmm/dd/yyyy", "sept/05/2014"},
        {"es_CO", kFecha, "yyyy/mmm/dd", "2014/mar/12"},
        {"es_CO", kFecha, "dd-mm-yyyy", "12-03-2014"},
        {"es_CO", kFecha, "yyyy-mm-dd", "2014-03-12"},
        {"es_CO", kFecha, "ddmmyy", "120314"},
        {"es_CO", kFecha, "Short Date", "12/03/2014"},
        {"en_US", kFecha, "Short Date", "3/12/2014"},
        {"es_CO", kFecha, "Long Date", "miércoles, 12 de marzo de 2014"},
        {"en_US", kFecha, "Long Date", "Wednesday, March 12, 2014"},
        {"es_CO", kFecha, "Medium Date", "12-mar-14"},
        {"es_CO", kFecha, "", "12/03/2014"},
        {"es_CO", kTarde, "hh:mm AM/PM", "05:05 PM"},
        {"es_CO", QDateTime(kFecha, QTime(0, 30)), "hh:mm AM/PM", "12:30 AM"},
        {"es_CO", kTarde, "hh:nn:ss", "17:05:09"},
        {"en_US", kTarde, "dddd, d mmm yyyy hh:mm AM/PM", "Wednesday, 12 Mar 2014 05:05 PM"},
        {"es_CO", kTarde, "dd/mm/yyyy", "12/03/2014"},
        {"es_CO", 41710, "dd/mm/yyyy", "12/03/2014"},
        {"es_CO", kFecha, "Standard", "12/03/2014"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.valor.toString().toStdString() + " " + c.formato);
        EXPECT_EQ(Formatear(c.valor, QString::fromUtf8(c.formato), QLocale(QString::fromLatin1(c.locale))),
                  c.esperado);
    }
}

// Typed text is read with the locale's separators. In en_US, 25/12/2014 cannot be month first, so
// it is taken day first. An impossible date such as 31-02-2014, letters, or blanks all give an
// empty QVariant, not an error.
TEST(Formatear, ValorDeTextoTecleado) {
    struct Caso {
        const char* locale;
        const char* texto;
        QVariant esperado;
    };
    const std::vector<Caso> casos = {
        {"es_CO", "1.234,5", Importe("1234.5")},
        {"en_US", "1,234.5", Importe("1234.5")},
        {"es_CO", "-12", Importe("-12")},
        {"es_CO", "12-03-2014", QDate(2014, 3, 12)},
        {"es_CO", "12/03/14", QDate(2014, 3, 12)},
        {"en_US", "03/12/2014", QDate(2014, 3, 12)},
        {"en_US", "25/12/2014", QDate(2014, 12, 25)}, // not a month first: the other order
        {"es_CO", "2014-03-12", QDate(2014, 3, 12)},
        {"es_CO", "31-02-2014", QVariant()},
        {"es_CO", "abc", QVariant()},
        {"es_CO", "  ", QVariant()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.texto);
        EXPECT_EQ(ValorDeTexto(QString::fromLatin1(c.texto), QLocale(QString::fromLatin1(c.locale))),
                  c.esperado);
    }
}
