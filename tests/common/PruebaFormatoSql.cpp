/*
 * Checks FormatoSql, which turns a value and a type letter into SQL literal text, and also checks
 * NumeroOCero. Any case FormatoSql cannot render must throw an ErrorEjecucion of kind
 * TipoIncompatible with a description. Numbers always come out with '.' as the decimal point,
 * whatever symbol is passed; text is quoted with inner single quotes doubled; dates use ISO form.
 * Output must not change with the default locale.
 */
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Moneda.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// Stands for "must throw". No real output can equal it, because numbers carry no '<' and text
// output is always quoted.
const QString kFalla = QStringLiteral("<falla>");

// Lets one table mix good and failing cases, and checks the kind of each failure.
QString Formatear(const QVariant& valor, const QString& tipo, const QString& simbolo) {
    try {
        return FormatoSql(valor, tipo, simbolo);
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Numero(), NumErr::TipoIncompatible);
        EXPECT_FALSE(e.Descripcion().isEmpty());
        return kFalla;
    }
}

} // namespace

TEST(FormatoSql, Tabla) {
    struct Caso {
        QVariant valor;
        QString tipo;
        QString simbolo;
        QString esperado;
    };
    const QVariant nulo;
    const QVariant enteroNulo(QMetaType::fromType<int>());
    // For "N", money, double, int, bool (true gives -1) and text are accepted. Text uses the
    // trimmed symbol as its decimal mark; the other of '.' and ',' is allowed only as a thousands
    // separator in groups of three, so "1.500,5" passes and "1.50,5" fails. Surrounding spaces are
    // allowed, but a newline or any other extra character fails. "I" refuses decimals and nulls.
    // The type letter ignores case and spaces, and both "S" and "" format as text.
    const std::vector<Caso> casos = {
        {QVariant::fromValue(Moneda::DesdeDiezmilesimas(15005000)), "N", ",", "1500.5"},
        {QVariant::fromValue(Moneda::DesdeDiezmilesimas(15005000)), "N", ".", "1500.5"},
        {QVariant::fromValue(Moneda::DesdeDiezmilesimas(-30000)), "N", ",", "-3"},
        {1500.5, "N", ",", "1500.5"},
        {0.1, "n", ",", "0.1"},
        {1e20, "N", ",", "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "N", ",", kFalla},
        {std::numeric_limits<double>::infinity(), "N", ",", kFalla},
        {42, "N", ",", "42"},
        {true, "N", ",", "-1"},
        {"1500,5", "N", ",", "1500.5"},
        {"1500,5", "N", " , ", "1500.5"},
        {"1500.5", "N", ",", kFalla},
        {"1500.5", "N", ".", "1500.5"},
        {"1,234.56", "N", ".", "1234.56"},
        {"1500,5", "N", ".", kFalla},
        {"1,2,3", "n", ",", kFalla},
        {"1.500,5", "N", ",", "1500.5"},
        {"1.50,5", "N", ",", kFalla},
        {" 12 ", "N", ",", "12"},
        {"-0,25", "N", ",", "-0.25"},
        {"12a", "N", ",", kFalla},
        {"12\n", "N", ",", kFalla},
        {"1; DROP TABLE LIQUIDA", "N", ",", kFalla},
        {"", "N", ",", kFalla},
        {nulo, "N", ",", kFalla},
        {QDate(2014, 3, 1), "N", ",", kFalla},
        {7, " i ", ",", "7"},
        {2014, "I", ",", "2014"},
        {qlonglong(-5), "I", ",", "-5"},
        {"3", "I", ",", "3"},
        {"3,5", "I", ",", kFalla},
        {"", "I", ",", kFalla},
        {nulo, "I", ",", kFalla},
        {enteroNulo, "I", ",", kFalla},
        {"0 OR 1=1", "I", ",", kFalla},
        {"  ABC  ", "T", ",", "'ABC'"},
        {"  ABC  ", "F", ",", "'  ABC  '"},
        {"O'Brien", "T", ",", "'O''Brien'"},
        {QString::fromUtf16(u"CALI\0 VALLE", 11), "T", ",", "'CALI VALLE'"},
        {QString::fromUtf16(u"CALI\0'", 6), "F", ",", "'CALI'''"},
        {"x' OR '1'='1", "F", ",", "'x'' OR ''1''=''1'"},
        {"x", "S", ",", "'x'"},
        {"x", "", ",", "'x'"},
        {"\tx ", "T", ",", "'\tx'"},
        {nulo, "T", ",", "''"},
        {nulo, "F", ",", "''"},
        {QDate(2014, 3, 9), "F", ",", "'2014-03-09'"},
        {QDate(2014, 3, 9), "f", ",", "'2014-03-09'"},
        {QDateTime(QDate(2014, 3, 9), QTime(17, 5, 3)), "F", ",", "'2014-03-09 17:05:03'"},
        {QDateTime(QDate(2014, 3, 9), QTime(0, 0)), "F", ",", "'2014-03-09'"},
        {QDate(2014, 3, 9), "T", ",", "'2014-03-09'"},
        {2.5, "T", ",", "'2.5'"},
        {QVariant::fromValue(Moneda::DesdeEntero(7)), "T", ",", "'7'"},
    };
    // In the text cases, "T" trims spaces but not a tab, while "F" keeps the text as given. Both
    // drop NUL characters and double single quotes, and a null gives ''. A date-time at midnight
    // prints as the date only.
    for (const auto& c : casos)
        EXPECT_EQ(Formatear(c.valor, c.tipo, c.simbolo), c.esperado)
            << "valor " << c.valor.toString().toStdString() << " tipo '" << c.tipo.toStdString() << "'";
}

TEST(FormatoSql, NoDependeDelLocale) {
    // The old default is restored at the end; EXPECT failures do not abort the test, so the
    // restore still runs.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QStringLiteral("es_CO")));
    EXPECT_EQ(FormatoSql(1234567.25, QStringLiteral("N")), QStringLiteral("1234567.25"));
    EXPECT_EQ(FormatoSql(QDate(2014, 12, 31), QStringLiteral("F")), QStringLiteral("'2014-12-31'"));
    QLocale::setDefault(anterior);
}

// NumeroOCero returns the text unchanged, spaces included, when the locale reads it as a number,
// and "0" otherwise; "1.500,25" passes in es_CO and "1,500.25" passes in en_US.
TEST(NumeroOCero, Tabla) {
    struct Caso {
        QString texto;
        QString locale;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"", "es_CO", "0"},
        {"   ", "es_CO", "0"},
        {"12a", "es_CO", "0"},
        {" 12 ", "es_CO", " 12 "},
        {"1.500,25", "es_CO", "1.500,25"},
        {"1,5,5", "es_CO", "0"},
        {"1,500.25", "en_US", "1,500.25"},
        {"-7", "en_US", "-7"},
        {"abc", "en_US", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroOCero(c.texto, QLocale(c.locale)), c.esperado) << c.texto.toStdString();
}
