#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// An amount of money: signed fixed point with four decimal places, held in 64 bits.
// QVariant::fromValue(Moneda) carries it; Valores.h and FormatoSql read it back from a QVariant.
class Moneda {
public:
    constexpr Moneda() = default;
    static constexpr Moneda DesdeDiezmilesimas(std::int64_t d) {
        Moneda m;
        m.m_d = d;
        return m;
    }
    static constexpr Moneda DesdeEntero(std::int64_t unidades) {
        return DesdeDiezmilesimas(unidades * 10000);
    }
    // Rounded to the nearest ten-thousandth, half away from zero, as the number's shortest
    // decimal text reads (1.00005 gives 1.0001). Raises ErrorEjecucion (NumErr::TipoIncompatible)
    // for NaN, infinities and values beyond the range of an amount.
    static Moneda DesdeDouble(double valor);
    // Exact decimal text with a point ("-1500.5", "12", "0.1234", ".5"), blanks around and an
    // exponent ("1.5e-05") allowed; more than four decimals are rounded half away from zero.
    // Empty on anything else (grouping, a comma, letters, out of range).
    static std::optional<Moneda> DesdeTexto(const QString& texto);

    constexpr std::int64_t Diezmilesimas() const { return m_d; }
    double ADouble() const { return double(m_d) / 10000.0; }
    // Shortest exact text with a point and no grouping: "1500.5", "-3", "0.0001".
    QString ATexto() const;

    // Sums and differences are checked: an amount that would not fit raises ErrorEjecucion
    // (NumErr::Desbordamiento) instead of wrapping around.
    constexpr Moneda operator+(Moneda o) const {
        std::int64_t r = 0;
        if (__builtin_add_overflow(m_d, o.m_d, &r)) Desbordamiento();
        return DesdeDiezmilesimas(r);
    }
    constexpr Moneda operator-(Moneda o) const {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(m_d, o.m_d, &r)) Desbordamiento();
        return DesdeDiezmilesimas(r);
    }
    constexpr Moneda operator-() const { return Moneda() - *this; }
    Moneda& operator+=(Moneda o) { return *this = *this + o; }
    Moneda& operator-=(Moneda o) { return *this = *this - o; }
    constexpr auto operator<=>(const Moneda&) const = default;

private:
    [[noreturn]] static void Desbordamiento();
    std::int64_t m_d = 0;
};

Q_DECLARE_METATYPE(Moneda)
