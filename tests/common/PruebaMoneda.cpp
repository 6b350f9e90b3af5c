/*
 * Checks the fixed-point money type, which holds an amount as a 64-bit count of ten-thousandths.
 * The tests cover reading text and doubles into it, printing it back, carrying it in a QVariant,
 * and refusing sums, differences and negations that do not fit. Each table case parses the text,
 * then compares the stored count and the printed form. Cases with no expected count must be
 * refused, and the loop skips them after the presence check.
 */
#include "common/ErrorEjecucion.h"
#include "common/Moneda.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

TEST(Moneda, DesdeTextoYATexto) {
    // An empty diezmilesimas means the text must be refused. vuelta is the canonical text, which
    // drops trailing zeros, a plus sign and leading zeros.
    struct Caso {
        QString texto;
        std::optional<std::int64_t> diezmilesimas;
        QString vuelta;
    };
    // Digits past the fourth round half away from zero: 0.00005 gives 1, -0.00005 gives -1 and
    // 2.34565 gives 23457, while 0.00004999 gives 0. Exponents apply before rounding, so 2.5e-4 is
    // 0.00025 and gives 3. The largest accepted text is the int64 maximum divided by 10000, and
    // one ten-thousandth more is refused.
    const std::vector<Caso> casos = {
        {"1500.5", 15005000, "1500.5"},
        {"-1500.50", -15005000, "-1500.5"},
        {"+12", 120000, "12"},
        {"0.1234", 1234, "0.1234"},
        {"0.0001", 1, "0.0001"},
        {".5", 5000, "0.5"},
        {"5.", 50000, "5"},
        {"007.10", 71000, "7.1"},
        {" 3 ", 30000, "3"},
        {"0.00005", 1, "0.0001"},
        {"0.00004999", 0, "0"},
        {"-0.00005", -1, "-0.0001"},
        {"2.34565", 23457, "2.3457"},
        {"-2.34565", -23457, "-2.3457"},
        {"9.99995", 100000, "10"},
        {"1.5e-05", 0, "0"},
        {"1.5E3", 15000000, "1500"},
        {"2.5e-4", 3, "0.0003"},
        {"-0", 0, "0"},
        {"922337203685477.5807", std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
        {"922337203685477.5808", std::nullopt, ""},
        {"1e30", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"-", std::nullopt, ""},
        {".", std::nullopt, ""},
        {"1,5", std::nullopt, ""},
        {"1.500.5", std::nullopt, ""},
        {"12a", std::nullopt, ""},
        {"1e", std::nullopt, ""},
        {"- 5", std::nullopt, ""},
        {"$5", std::nullopt, ""},
    };
    for (const auto& c : casos) {
        const auto m = Moneda::DesdeTexto(c.texto);
        // ASSERT stops the test at the first presence mismatch, so the expected count is
        // dereferenced below only when it exists.
        ASSERT_EQ(m.has_value(), c.diezmilesimas.has_value()) << c.texto.toStdString();
        if (!m) continue;
        EXPECT_EQ(m->Diezmilesimas(), *c.diezmilesimas) << c.texto.toStdString();
        EXPECT_EQ(m->ATexto(), c.vuelta) << c.texto.toStdString();
    }
    // The int64 minimum has no positive counterpart, yet it still prints. Its magnitude is one
    // beyond the largest text accepted above.
    EXPECT_EQ(Moneda::DesdeDiezmilesimas(std::numeric_limits<std::int64_t>::min()).ATexto(),
              QStringLiteral("-922337203685477.5808"));
}

TEST(Moneda, DesdeDouble) {
    struct Caso {
        double valor;
        std::int64_t diezmilesimas;
    };
    // The expectations are the decimal as written, rounded to four places half away from zero:
    // 1.00005 gives 10001, -1.00005 gives -10001, and 0.1 + 0.2 gives 3000.
    const std::vector<Caso> casos = {
        {1500.5, 15005000}, {-1500.5, -15005000}, {0.1, 1000},    {1.00005, 10001},
        {-1.00005, -10001}, {0.1 + 0.2, 3000},    {2.675, 26750}, {123456789.1234, 1234567891234},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Moneda::DesdeDouble(c.valor).Diezmilesimas(), c.diezmilesimas) << c.valor;
    // NaN throws, and so does 1e300, which is far beyond int64 once scaled by 10000; neither
    // produces a count.
    EXPECT_THROW(Moneda::DesdeDouble(std::numeric_limits<double>::quiet_NaN()), ErrorEjecucion);
    EXPECT_THROW(Moneda::DesdeDouble(1e300), ErrorEjecucion);
}

TEST(Moneda, ViajaEnUnQVariant) {
    const QVariant v = QVariant::fromValue(Moneda::DesdeDiezmilesimas(12345));
    EXPECT_EQ(v.metaType(), QMetaType::fromType<Moneda>());
    EXPECT_EQ(v.value<Moneda>(), Moneda::DesdeDiezmilesimas(12345));
    // Both the lookup by name and the equality of two variants need the type to be known to the
    // meta-type system.
    EXPECT_TRUE(QMetaType::fromName("Moneda").isValid());
    EXPECT_EQ(v, QVariant::fromValue(Moneda::DesdeDiezmilesimas(12345)));
}

// Two boxes of 900000000000000 once wrapped the 64-bit sum into a small positive amount.
TEST(Moneda, SumasYRestasQueNoCabenFallan) {
    // 900000000000000 units are 9e18 ten-thousandths. Doubled, that is 1.8e19, past the int64
    // maximum of about 9.22e18, and the same holds for the negative side.
    const Moneda grande = Moneda::DesdeEntero(900'000'000'000'000);
    // Returns true only when the operation throws with the overflow number. Finishing normally
    // gives false, and other exceptions propagate.
    const auto desborda = [](auto&& operacion) {
        try {
            operacion();
        } catch (const ErrorEjecucion& e) {
            return e.Numero() == NumErr::Desbordamiento;
        }
        return false;
    };
    EXPECT_TRUE(desborda([&] { (void)(grande + grande); }));
    EXPECT_TRUE(desborda([&] { (void)(-grande - grande); }));
    EXPECT_TRUE(desborda([&] {
        Moneda m = grande;
        m += grande;
    }));
    EXPECT_TRUE(desborda([&] {
        Moneda m = -grande;
        m -= grande;
    }));
    EXPECT_TRUE(
        desborda([] { (void)(-Moneda::DesdeDiezmilesimas(std::numeric_limits<std::int64_t>::min())); }));
    EXPECT_EQ((grande - grande), Moneda());
    // grande plus its negation is zero, so adding one unit gives 10000 ten-thousandths with no
    // overflow on the way.
    EXPECT_EQ((grande + -grande + Moneda::DesdeEntero(1)).Diezmilesimas(), 10000);
}
