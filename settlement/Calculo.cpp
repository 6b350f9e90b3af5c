#include "settlement/Calculo.h"

#include "common/ErrorEjecucion.h"

#include <cmath>

namespace Liquidacion {

Moneda DobleAMoneda(double valor) {
    const double escalado = valor * 10000.0;
    // 2^63 is the first value out of range; every double below it in magnitude fits.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9223372036854775808.0)
        throw ErrorEjecucion(NumErr::Desbordamiento, QStringLiteral("Desbordamiento"),
                             QStringLiteral("Liquidacion"));
    const double piso = std::floor(escalado);
    const double resto = escalado - piso; // exact: both are doubles of the same magnitude
    double entero = piso;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(piso, 2.0) != 0.0)) entero = piso + 1.0;
    return Moneda::DesdeDiezmilesimas(static_cast<std::int64_t>(entero));
}

Moneda Auxilio(Moneda totViajes, Moneda salario, float porcentaje) {
    const double diferencia = (totViajes - salario).ADouble();
    const Moneda x = DobleAMoneda(diferencia * static_cast<double>(porcentaje) / 100.0);
    return x < Moneda() ? Moneda() : x;
}

Resultado Calcular(const Entrada& e) {
    Resultado r;
    r.auxilio = Auxilio(e.totViajes, e.salario, e.porcentaje);
    r.subTotal = e.salario + r.auxilio;
    r.otrosConceptos = e.totViajes - r.subTotal + e.otrosDevengados;
    if (r.otrosConceptos < Moneda()) r.otrosConceptos = Moneda();
    r.totDeducido = e.seguridad + e.totAnticipos + e.telefono + e.otrosDeducidos;
    // Without trip pay the cash balance rests on the base salary.
    r.saldoCaja = e.totViajes > Moneda() ? e.saldoAnterior + e.totViajes + e.otrosDevengados - r.totDeducido
                                         : e.saldoAnterior + e.salario + e.otrosDevengados - r.totDeducido;
    r.totDevengado = e.totViajes + e.otrosDevengados;
    r.saldoPagar = e.saldoAnterior + r.subTotal - r.totDeducido;
    return r;
}

} // namespace Liquidacion
