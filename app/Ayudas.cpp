#include "app/Ayudas.h"

#include "ui/Ventana.h"

void NumerarTabulacion(Ventana& ventana) {
    int i = 0;
    for (const auto& control : ventana.Controles())
        control->SetTabIndex(i++);
}

namespace {
QString ConSeparador(QString texto, const QLocale& locale) {
    texto.replace(QLatin1Char('.'), locale.decimalPoint());
    return texto;
}
} // namespace

QString NumeroEnTexto(const Moneda& valor, const QLocale& locale) {
    return ConSeparador(valor.ATexto(), locale);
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
