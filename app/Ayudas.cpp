/*
 * Helpers shared by the windows: one numbers the tab order, one puts two buttons in a footer, and
 * the NumeroEnTexto overloads turn a number into plain text with a point. That text then goes to
 * ConSeparador or ConSimbolo, which swaps the point for the locale's separator or for the
 * configured symbol.
 */
#include "app/Ayudas.h"

#include "ui/Ventana.h"

void NumerarTabulacion(Ventana& ventana) {
    // Tab indexes start at 0 and follow the order in which Controles() returns the controls.
    int i = 0;
    for (const auto& control : ventana.Controles())
        control->SetTabIndex(i++);
}

namespace {
QString ConSeparador(QString texto, const QLocale& locale) {
    texto.replace(QLatin1Char('.'), locale.decimalPoint());
    return texto;
}
// The point of a number's plain text becomes the configured symbol, with which it is read back.
QString ConSimbolo(QString texto, const QString& simboloDecimal) {
    const QString s = simboloDecimal.trimmed();
    // A blank symbol falls back to a comma. A longer one keeps only its first character after
    // trimming, so " ,; " gives ','.
    texto.replace(QLatin1Char('.'), s.isEmpty() ? QStringLiteral(",") : s.left(1));
    return texto;
}
} // namespace

QString NumeroEnTexto(const Moneda& valor, const QLocale& locale) {
    return ConSeparador(valor.ATexto(), locale);
}

QString NumeroEnTexto(const Moneda& valor, const QString& simboloDecimal) {
    return ConSimbolo(valor.ATexto(), simboloDecimal);
}

QString NumeroEnTexto(float valor, const QString& simboloDecimal) {
    QString texto = QString::number(double(valor), 'g', 7);
    // When 'g' falls back to exponent form, the text is redone with 'f' and no decimals: 1.5e7
    // becomes "15000000".
    if (texto.contains(QLatin1Char('e'))) texto = QString::number(double(valor), 'f', 0);
    return ConSimbolo(texto, simboloDecimal);
}

QString NumeroEnTexto(float valor, const QLocale& locale) {
    QString texto = QString::number(double(valor), 'g', 7);
    if (texto.contains(QLatin1Char('e'))) texto = QString::number(double(valor), 'f', 0);
    return ConSeparador(texto, locale);
}

void BotonesAlPie(Ventana& ventana, Boton& aceptar, const QString& textoAceptar, Boton& cancelar,
                  const QString& textoCancelar) {
    aceptar.SetCaption(textoAceptar);
    cancelar.SetCaption(textoCancelar);
    cancelar.SetCancel(true);
    ventana.Disponer({}).Pie({&aceptar, &cancelar});
}
