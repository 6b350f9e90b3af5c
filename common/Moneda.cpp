#include "common/Moneda.h"

#include "common/ErrorEjecucion.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kMaximo = std::numeric_limits<std::int64_t>::max();

bool EsDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Registers the type once so that QVariant, queued signals and QMetaType lookups by name
// all know it before the first amount is wrapped.
const int kRegistro = qRegisterMetaType<Moneda>("Moneda");

} // namespace

Moneda Moneda::DesdeDouble(double valor) {
    if (!std::isfinite(valor) || std::fabs(valor) >= double(kMaximo) / 10000.0)
        throw ErrorEjecucion(NumErr::TipoIncompatible,
                             QStringLiteral("Tipos no coinciden: el valor %1 no cabe en un importe")
                                 .arg(QString::number(valor, 'g', 17)),
                             QStringLiteral("Moneda"));
    // Going through the shortest decimal text rounds the number the user sees (1.00005 goes to
    // 1.0001), not its binary neighbour just below the half.
    const auto m = DesdeTexto(QString::number(valor, 'f', QLocale::FloatingPointShortest));
    if (!m)
        throw ErrorEjecucion(NumErr::TipoIncompatible,
                             QStringLiteral("Tipos no coinciden: el valor %1 no cabe en un importe")
                                 .arg(QString::number(valor, 'g', 17)),
                             QStringLiteral("Moneda"));
    return *m;
}

void Moneda::Desbordamiento() {
    throw ErrorEjecucion(NumErr::Desbordamiento,
                         QStringLiteral("Desbordamiento: el importe no cabe en el rango de los importes"),
                         QStringLiteral("Moneda"));
}

std::optional<Moneda> Moneda::DesdeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    // The significant digits, without leading zeros, and how many of them stand before the point.
    QString digitos;
    qsizetype antesDelPunto = 0;
    bool hayDigitos = false;
    bool punto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (EsDigito(c)) {
            hayDigitos = true;
            if (digitos.isEmpty() && c == QLatin1Char('0')) {
                if (punto) --antesDelPunto;
                continue;
            }
            digitos += c;
            if (!punto) ++antesDelPunto;
        } else if (c == QLatin1Char('.') && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (!hayDigitos) return std::nullopt;
    // An exponent, as floating columns may come back from the server ("1.5e-05").
    long long exponente = 0;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegativo = false;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
            expNegativo = t[i] == QLatin1Char('-');
            ++i;
        }
        if (i >= t.size()) return std::nullopt;
        for (; i < t.size() && EsDigito(t[i]); ++i)
            if (exponente < 100000) exponente = exponente * 10 + (t[i].unicode() - '0');
        if (expNegativo) exponente = -exponente;
    }
    if (i != t.size()) return std::nullopt;
    if (digitos.isEmpty()) return Moneda();

    // Ten-thousandths: the digits up to the fourth place after the point, then the next digit rounds.
    const long long cifras = antesDelPunto + exponente + 4;
    if (cifras > 19) return std::nullopt;
    std::int64_t valor = 0;
    for (long long k = 0; k < cifras; ++k) {
        const int d = k < digitos.size() ? digitos[k].unicode() - '0' : 0;
        if (valor > (kMaximo - d) / 10) return std::nullopt;
        valor = valor * 10 + d;
    }
    const int siguiente = cifras >= 0 && cifras < digitos.size() ? digitos[cifras].unicode() - '0' : 0;
    if (siguiente >= 5) {
        if (valor == kMaximo) return std::nullopt;
        ++valor;
    }
    return DesdeDiezmilesimas(negativo ? -valor : valor);
}

QString Moneda::ATexto() const {
    const bool negativo = m_d < 0;
    const std::uint64_t magnitud = negativo ? std::uint64_t(0) - std::uint64_t(m_d) : std::uint64_t(m_d);
    QString texto = QString::number(magnitud / 10000);
    const auto fraccion = unsigned(magnitud % 10000);
    if (fraccion != 0) {
        QString decimales = QStringLiteral("%1").arg(fraccion, 4, 10, QLatin1Char('0'));
        while (decimales.endsWith(QLatin1Char('0')))
            decimales.chop(1);
        texto += QLatin1Char('.') + decimales;
    }
    return negativo ? QLatin1Char('-') + texto : texto;
}
