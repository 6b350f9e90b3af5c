/*
 * Reads numbers out of text the way the classic Val does, and narrows a double to a 16-bit
 * integer, raising ErrorEjecucion outside that range.
 */
#include "settlement/Internos.h"

#include "common/ErrorEjecucion.h"
#include "data/RecordCursor.h"

#include <cmath>

namespace liq_internos {

// Traced: " 1 2.5x" skips both blanks, keeps "12.5" and stops at 'x', giving 12.5. "-3-4" stops at
// the second sign, giving -3. "abc" keeps nothing, giving 0.
double Val(const QString& texto) {
    QString numero;
    bool punto = false;
    for (const QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            continue;
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && numero.isEmpty()) {
            numero += c;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            numero += c;
        } else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            numero += c;
        } else {
            break;
        }
    }
    bool ok = false;
    // A kept text that does not convert, such as a lone sign, also gives 0.
    const double valor = numero.toDouble(&ok);
    return ok ? valor : 0.0;
}

int EnteroCorto(double valor) {
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. NaN, infinity and anything
    // past -32768..32767 raise the error.
    const double redondeado = std::nearbyint(valor); // the default rounding: halves to even
    if (!std::isfinite(redondeado) || redondeado < -32768.0 || redondeado > 32767.0)
        throw ErrorEjecucion(NumErr::Desbordamiento, QStringLiteral("Desbordamiento"),
                             QStringLiteral("ForLiq"));
    return static_cast<int>(redondeado);
}

} // namespace liq_internos
