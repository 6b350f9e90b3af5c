#pragma once

#include "common/Moneda.h"

#include <QLocale>
#include <QString>

class Boton;
class Ventana;

// Small helpers shared by the start-up windows.

// Gives the controls of the window their tab order in the order they were created.
void NumerarTabulacion(Ventana& ventana);

// The two buttons of a dialog in a row under its controls, at its right: aceptar first, then
// cancelar, which Esc presses.
void BotonesAlPie(Ventana& ventana, Boton& aceptar, const QString& textoAceptar, Boton& cancelar,
                  const QString& textoCancelar);

// A number as the user types it: the locale's decimal separator, no grouping, no exponent
// (1500000, 8,5). A single (a float's value) keeps seven significant digits, so 0.1 reads 0.1.
QString NumeroEnTexto(const Moneda& valor, const QLocale& locale);
QString NumeroEnTexto(float valor, const QLocale& locale);
// The same with the configured decimal symbol, so that LeerImporte reads the figure back.
QString NumeroEnTexto(const Moneda& valor, const QString& simboloDecimal);
QString NumeroEnTexto(float valor, const QString& simboloDecimal);
