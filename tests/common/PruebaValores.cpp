/*
 * Checks the conversions from QVariant to text, integer, double, money, date and date-time. The
 * tests cover which inputs each conversion accepts, how it rounds, and that a refusal throws the
 * incompatible-type error with the origin and the refused text. The locale-aware and symbol-driven
 * readers of typed amounts return an empty optional instead of throwing. The non-throwing Como
 * variants are checked to agree exactly with the throwing ones.
 */
#include "common/ErrorEjecucion.h"
#include "common/Valores.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Runs f and returns the error it throws. If nothing is thrown, it records a failure and returns a
// placeholder error so the caller can still read a number from it.
template <typename F> ErrorEjecucion Falla(F&& f) {
    try {
        f();
    } catch (const ErrorEjecucion& e) {
        return e;
    }
    ADD_FAILURE() << "no falló";
    return ErrorEjecucion(0, {}, {});
}

} // namespace

TEST(Valores, ATexto) {
    struct Caso {
        QVariant valor;
        QString esperado;
    };
    // Null and typed-null values both print empty, and true prints -1. Doubles print without an
    // exponent. A date-time at midnight prints as a bare date, while any other time adds hh:mm:ss.
    const std::vector<Caso> casos = {
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<QString>()), ""},
        {"abc ", "abc "},
        {42, "42"},
        {qulonglong(18446744073709551615ULL), "18446744073709551615"},
        {-1500.5, "-1500.5"},
        {1e-7, "0.0000001"},
        {true, "-1"},
        {QVariant::fromValue(Moneda::DesdeDiezmilesimas(5)), "0.0005"},
        {QDate(2014, 3, 9), "2014-03-09"},
        {QDateTime(QDate(2014, 3, 9), QTime(8, 0, 1)), "2014-03-09 08:00:01"},
        {QDateTime(QDate(2014, 3, 9), QTime(0, 0)), "2014-03-09"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ATexto(c.valor), c.esperado) << c.esperado.toStdString();
}

TEST(Valores, Numeros) {
    EXPECT_EQ(AEntero(7), 7);
    EXPECT_EQ(AEntero(qlonglong(5000000000)), 5000000000L);
    EXPECT_EQ(AEntero(" 12 "), 12);
    // Text and doubles round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, and money of
    // -3.5 gives -4.
    EXPECT_EQ(AEntero("2.5"), 2);
    EXPECT_EQ(AEntero("3.5"), 4);
    EXPECT_EQ(AEntero(-2.5), -2);
    EXPECT_EQ(AEntero(3.0), 3);
    EXPECT_EQ(AEntero(QVariant::fromValue(Moneda::DesdeDiezmilesimas(-35000))), -4);
    // true converts to -1, matching its text form above.
    EXPECT_EQ(AEntero(true), -1);
    EXPECT_DOUBLE_EQ(ADouble("1500.25"), 1500.25);
    EXPECT_DOUBLE_EQ(ADouble("1.5e-05"), 1.5e-05);
    EXPECT_DOUBLE_EQ(ADouble(QVariant::fromValue(Moneda::DesdeDiezmilesimas(15))), 0.0015);
    EXPECT_DOUBLE_EQ(ADouble(9), 9.0);

    // NUMERIC columns come back from the server as text: read exactly, not through a double.
    EXPECT_EQ(AMoneda("1234567890123.4567").Diezmilesimas(), 12345678901234567LL);
    EXPECT_EQ(AMoneda("0.1").Diezmilesimas(), 1000);
    // A double goes through four-place rounding, so 0.1 + 0.2 gives exactly 3000 ten-thousandths.
    EXPECT_EQ(AMoneda(0.1 + 0.2).Diezmilesimas(), 3000);
    EXPECT_EQ(AMoneda(-15).Diezmilesimas(), -150000);
    EXPECT_EQ(AMoneda(QVariant::fromValue(Moneda::DesdeEntero(3))), Moneda::DesdeEntero(3));

    // Null, a typed-null double, empty text, trailing letters, a comma decimal and a date are
    // refused by all three numeric conversions, each with the same error number.
    const QVariant malos[] = {QVariant(),       QVariant(QMetaType::fromType<double>()), "", "12a", "1,5",
                              QDate(2014, 1, 1)};
    for (const auto& v : malos) {
        EXPECT_EQ(Falla([&] { AEntero(v); }).Numero(), NumErr::TipoIncompatible) << ATexto(v).toStdString();
        EXPECT_EQ(Falla([&] { ADouble(v); }).Numero(), NumErr::TipoIncompatible) << ATexto(v).toStdString();
        EXPECT_EQ(Falla([&] { AMoneda(v); }).Numero(), NumErr::TipoIncompatible) << ATexto(v).toStdString();
    }
    // The text nan and an infinite double both throw instead of yielding a number.
    EXPECT_THROW(ADouble("nan"), ErrorEjecucion);
    EXPECT_THROW(AEntero(std::numeric_limits<double>::infinity()), ErrorEjecucion);
    // The error gives Valores as its origin and quotes the refused text.
    const auto e = Falla([] { AMoneda("12a"); });
    EXPECT_EQ(e.Origen(), QStringLiteral("Valores"));
    EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("'12a'")));
}

TEST(Valores, Fechas) {
    EXPECT_EQ(AFecha(QDate(2014, 3, 9)), QDate(2014, 3, 9));
    // A date-time is truncated to its day, even late in the evening.
    EXPECT_EQ(AFecha(QDateTime(QDate(2014, 3, 9), QTime(23, 59))), QDate(2014, 3, 9));
    EXPECT_EQ(AFecha("2014-03-09"), QDate(2014, 3, 9));
    EXPECT_EQ(AFecha("2014-03-09 17:05:00"), QDate(2014, 3, 9));
    EXPECT_EQ(AFechaHora("2014-03-09 17:05"), QDateTime(QDate(2014, 3, 9), QTime(17, 5)));
    // A T separator and milliseconds are accepted, and a date alone becomes midnight.
    EXPECT_EQ(AFechaHora("2014-03-09T17:05:03.250"), QDateTime(QDate(2014, 3, 9), QTime(17, 5, 3, 250)));
    EXPECT_EQ(AFechaHora(QDate(2014, 3, 9)), QDateTime(QDate(2014, 3, 9), QTime(0, 0)));
    // Refused by both date readers: null, empty text, a day its month lacks, a day-first slashed
    // order, hour 25 and a plain integer.
    for (const QVariant& v : {QVariant(), QVariant(""), QVariant("2014-02-30"), QVariant("09/03/2014"),
                              QVariant("2014-03-09 25:00"), QVariant(5)}) {
        EXPECT_THROW(AFecha(v), ErrorEjecucion) << ATexto(v).toStdString();
        EXPECT_THROW(AFechaHora(v), ErrorEjecucion) << ATexto(v).toStdString();
    }
}

TEST(Valores, EsNumericoYTextoAMoneda) {
    struct Caso {
        QString texto;
        std::optional<std::int64_t> diezmilesimas; // empty: not numeric
    };
    // In es_CO the dot only groups digits and the comma is the decimal mark. So 1.500 is fifteen
    // hundred and 1.234.567,25 gives 12345672500, and a leading or trailing comma is allowed. A
    // second comma, a dot after the comma, an exponent, an inner blank and a lone sign are
    // refused.
    const std::vector<Caso> esCo = {
        {"12", 120000},
        {" 12 ", 120000},
        {"-12,5", -125000},
        {"+3", 30000},
        {"1.500", 15000000},
        {"1.234.567,25", 12345672500},
        {"12,", 120000},
        {",5", 5000},
        {"12.", 120000},
        {"1.500,25", 15002500},
        {"", {}},
        {"   ", {}},
        {"12a", {}},
        {"1,5,5", {}},
        {"1,5.000", {}},
        {"-", {}},
        {",", {}},
        {"1e5", {}},
        {"- 5", {}},
        {"1 500", {}},
    };
    // In en_US the roles swap and the comma groups digits. So 1, and ,5 are refused as broken
    // grouping instead of being read as decimals, while a trailing dot is accepted.
    const std::vector<Caso> enUs = {
        {"12", 120000},  {"1,500.25", 15002500},
        {"-0.5", -5000}, {"1,234,567", 12345670000},
        {"12.", 120000}, {"1.5,5", {}},
        {"1.2.3", {}},   {"12a", {}},
        {"", {}},        {"1,", {}},
        {",5", {}},      {"$12", {}},
    };
    for (const auto& [nombre, casos] :
         {std::pair{QStringLiteral("es_CO"), esCo}, std::pair{QStringLiteral("en_US"), enUs}}) {
        const QLocale locale(nombre);
        for (const auto& c : casos) {
            // EsNumerico must agree with whether TextoAMoneda yields a value for the same text and
            // locale.
            EXPECT_EQ(EsNumerico(c.texto, locale), c.diezmilesimas.has_value())
                << nombre.toStdString() << " '" << c.texto.toStdString() << "'";
            const auto m = TextoAMoneda(c.texto, locale);
            EXPECT_EQ(m ? std::optional(m->Diezmilesimas()) : std::nullopt, c.diezmilesimas)
                << nombre.toStdString() << " '" << c.texto.toStdString() << "'";
        }
    }
}

TEST(Valores, ComoDiceSinExcepcionLoQueLaConversionHaria) {
    const QVariant valores[] = {QVariant(),
                                "",
                                "12a",
                                "1,5",
                                " 12 ",
                                "2.5",
                                "1500.25",
                                -2.5,
                                true,
                                QDate(2014, 3, 9),
                                "2014-03-09 17:05",
                                "2014-02-30",
                                5,
                                QVariant::fromValue(Moneda::DesdeDiezmilesimas(-35000))};
    for (const QVariant& v : valores) {
        const std::string caso = ATexto(v).toStdString();
        // If the throwing conversion succeeds, the Como form must return the same value wrapped.
        // If it throws, EXPECT_EQ is abandoned partway through, and the Como form must return
        // empty instead.
        const auto igual = [&](const auto& como, const auto& a) {
            bool falla = false;
            try {
                EXPECT_EQ(como(v), std::optional(a(v))) << caso;
            } catch (const ErrorEjecucion&) {
                falla = true;
            }
            if (falla) {
                EXPECT_FALSE(como(v).has_value()) << caso;
            }
        };
        igual(ComoEntero, AEntero);
        igual(ComoDouble, ADouble);
        igual(ComoMoneda, AMoneda);
        igual(ComoFecha, AFecha);
        igual(ComoFechaHora, AFechaHora);
    }
    // Rounding matches AEntero, so 3.5 gives 4.
    EXPECT_EQ(ComoEntero("3.5"), 4L);
    EXPECT_EQ(ComoFecha("2014-03-09"), QDate(2014, 3, 9));
    EXPECT_FALSE(ComoMoneda("12a").has_value());
}

// One reading for every number a person types: the configured symbol is the decimal mark
// whatever the display locale says, the other of "." and "," only valid grouping.
TEST(Valores, LeerImporteConElSimboloConfigurado) {
    struct Caso {
        const char* texto;
        const char* simbolo;
        std::optional<std::int64_t> diezmilesimas; // empty: refused
    };
    // With comma as the symbol, a dot is valid only as a thousands separator: 1.234 is 1234, but
    // 1.23,4 and 1234.567 have groups that are not three digits and are refused. 1,2,3 is refused
    // for having two decimal marks. With dot as the symbol the same texts swap outcomes.
    const std::vector<Caso> casos = {
        {"1234,56", ",", 12345600},
        {"1.234,56", ",", 12345600},
        {"1,234.56", ",", std::nullopt},
        {"1234.5", ",", std::nullopt},
        {"9,25", ",", 92500},
        {"2500,5", ",", 25005000},
        {"1000.5", ",", std::nullopt},
        {"1.234.567,8", ",", 12345678000},
        {"1.23,4", ",", std::nullopt},
        {"1234.567", ",", std::nullopt},
        {"1.234", ",", 12340000},
        {"1234,56", ".", std::nullopt},
        {"1.234,56", ".", std::nullopt},
        {"1,234.56", ".", 12345600},
        {"1234.5", ".", 12345000},
        {"9,25", ".", std::nullopt},
        {"2500,5", ".", std::nullopt},
        {"1000.5", ".", 10005000},
        {" 12 ", ".", 120000},
        {"-0,25", ",", -2500},
        {",5", ",", 5000},
        {"7,", ",", 70000},
        {"", ",", std::nullopt},
        {",", ",", std::nullopt},
        {"12a", ",", std::nullopt},
        {"1e5", ".", std::nullopt},
        {"1,2,3", ",", std::nullopt},
        {"99.999.999.999,99", ",", 999'999'999'999'900},
        {"100000000000000", ",", 1'000'000'000'000'000'000},
        {"1000000000000000", ",", std::nullopt},
        {"9,25", " , ", 92500},
        {"9,25", "", 92500},
    };
    // 100000000000000 scales to 1e18 ten-thousandths and fits, while one more digit gives 1e19,
    // beyond int64, and is refused. The symbol is trimmed, and an empty symbol acts as a comma.
    for (const auto& c : casos) {
        const auto m = LeerImporte(QString::fromUtf8(c.texto), QString::fromUtf8(c.simbolo));
        // ASSERT stops the test on a presence mismatch, so the expected count is read only when it
        // exists.
        ASSERT_EQ(m.has_value(), c.diezmilesimas.has_value()) << c.texto << " con " << c.simbolo;
        if (m) {
            EXPECT_EQ(m->Diezmilesimas(), *c.diezmilesimas) << c.texto << " con " << c.simbolo;
        }
    }
    // The maximum is checked by magnitude. 99999999999.99 is allowed, one ten-thousandth more
    // exceeds it, and -100000000000 exceeds it on the negative side.
    EXPECT_FALSE(ExcedeImporteMaximo(*LeerImporte(QStringLiteral("99.999.999.999,99"), QStringLiteral(","))));
    EXPECT_TRUE(
        ExcedeImporteMaximo(*LeerImporte(QStringLiteral("99.999.999.999,9901"), QStringLiteral(","))));
    EXPECT_TRUE(ExcedeImporteMaximo(*LeerImporte(QStringLiteral("-100000000000"), QStringLiteral("."))));
}
