#pragma once

#include "common/Moneda.h"

// The figures of a driver's settlement, computed from the trip list, the concept lines and the
// three editable amounts. Pure: no window and no database, so every rule can be checked alone.
namespace Liquidacion {

// What the figures are computed from. Symbols as the settlement's payroll sheet names them.
struct Entrada {
    Moneda totViajes;       // T: pay of every trip of the list
    Moneda totAnticipos;    // A: advances of every trip of the list
    Moneda salario;         // B: base salary
    Moneda seguridad;       // S: social-security deduction
    Moneda telefono;        // F: phone advance
    Moneda otrosDevengados; // V: earning concept lines ("DEV")
    Moneda otrosDeducidos;  // D: deduction concept lines ("DED")
    Moneda saldoAnterior;   // P: balance carried from the previous month (never positive)
    float porcentaje = 0;   // p: travel-allowance percentage, a single as the parameters keep it
};

struct Resultado {
    Moneda auxilio;        // X = (T - B) x p / 100, not below 0
    Moneda otrosConceptos; // O = T - (B + X) + V, not below 0
    Moneda totDeducido;    // E = S + A + F + D
    Moneda saldoCaja;      // R = P + T + V - E, or P + B + V - E without trip pay
    Moneda subTotal;       // B + X ("Sub - Total (Bas+Aux)", "Sub-Total Devengado")
    Moneda totDevengado;   // T + V ("TOTAL DEVENGADO")
    Moneda saldoPagar;     // P + B + X - E ("Saldo a Pagar")
};

// The travel allowance: (T - B) x p / 100 computed in double precision (the single p widened
// as it is, so 8.3 counts as 8.30000019...), then taken to the nearest ten-thousandth with
// halves to the even one; 0 when negative. Raises ErrorEjecucion (overflow, 6) beyond the
// range of an amount.
Moneda Auxilio(Moneda totViajes, Moneda salario, float porcentaje);

// A double taken as an amount: the value times 10,000 rounded to the nearest integer, a half
// to the even one, as a currency conversion does. Raises ErrorEjecucion (overflow, 6) for NaN,
// infinities and values beyond the range of an amount.
Moneda DobleAMoneda(double valor);

// Every figure, in the order the payroll sheet derives them. Raises only as Auxilio does.
Resultado Calcular(const Entrada& e);

} // namespace Liquidacion
