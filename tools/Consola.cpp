/*
 * Writes UTF-8 lines to standard output and standard error, and answers message boxes without
 * asking anyone. Mostrar turns Windows line ends into plain ones and puts the title before the
 * text. It then either writes the box at once or keeps it for Volcar.
 */
#include "tools/Consola.h"

#include <cstdio>

void EscribirSalida(const QString& linea) {
    const QByteArray bytes = (linea + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushing after each line keeps the two streams in order when both go to one terminal.
    std::fflush(stdout);
}

void EscribirError(const QString& linea) {
    const QByteArray bytes = (linea + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

int MensajesConsola::Mostrar(const QString& texto, int estilo, const QString& titulo) {
    QString caja = texto;
    caja.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    caja = titulo.isEmpty() ? caja : titulo + QStringLiteral(": ") + caja;
    if (m_guardar)
        m_guardadas.push_back(caja);
    else
        EscribirError(caja);
    // Styles not listed here answer RespAceptar.
    switch (Msg::Botones(estilo)) {
    case Msg::AnularReintentarOmitir:
        return Msg::RespAnular;
    case Msg::SiNoCancelar:
    case Msg::SiNo:
        return Msg::RespSi;
    case Msg::ReintentarCancelar:
        return Msg::RespReintentar;
    default:
        return Msg::RespAceptar;
    }
}

void MensajesConsola::Volcar() {
    for (const auto& caja : m_guardadas)
        EscribirError(caja);
    m_guardadas.clear();
}
