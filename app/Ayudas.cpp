#include "app/Ayudas.h"

#include "app/ModCon.h"
#include "common/Manejadores.h"
#include "ui/Ventana.h"

bool Protegido(ModCon& con, const std::function<void()>& cuerpo) {
    return Reportando(con.Err(), CajaError::Reintentar, cuerpo);
}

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

void BotonesAlPie(Boton& aceptar, const QString& textoAceptar, Boton& cancelar, const QString& textoCancelar,
                  int anchoVentana, int y) {
    constexpr int Margen = 8, Ancho = 80, Alto = 25;
    aceptar.SetCaption(textoAceptar);
    aceptar.Mover(anchoVentana - 2 * (Margen + Ancho), y, Ancho, Alto);
    cancelar.SetCaption(textoCancelar);
    cancelar.SetCancel(true);
    cancelar.Mover(anchoVentana - Margen - Ancho, y, Ancho, Alto);
}
