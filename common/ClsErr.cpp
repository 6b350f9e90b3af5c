/*
 * Builds the error text from the current ErrorEjecucion and the stored routine, and stores the
 * number and the text. Only when ShowMensaje is 1 does it show a box and map the answer: Retry or
 * Yes to 0, Omitir to 1, and anything else, including having no message service, to -1.
 */
#include "common/ClsErr.h"

#include "common/Mensajes.h"

ClsErr::ClsErr(ServicioMensajes* mensajes) : m_mensajes(mensajes) {}

void ClsErr::ValidarErr(long numero, const QString& rutina, int botones) {
    // A routine of blanks does replace the stored one; it is then not cited.
    if (!rutina.isEmpty()) m_nombreFuncion = rutina;
    if (botones != -1) m_numBotones = botones;

    const QString descripcion = m_actual ? m_actual->Descripcion() : QString();
    const QString origen = m_actual ? m_actual->Origen() : QString();
    QString texto = QStringLiteral("Se ha producido un error!\r\n") + descripcion +
                    QStringLiteral("\r\nOrigen (Programa,Módulo o Control) : ") + origen;
    if (!m_nombreFuncion.trimmed().isEmpty()) texto += QStringLiteral(" Sub/Function: ") + m_nombreFuncion;

    // NumeroErr comes from the current error (0 without one), while the box title quotes the
    // numero argument, so the two can differ.
    m_numeroErr = m_actual ? m_actual->Numero() : 0;
    m_strMensajeErr = texto;
    // With ShowMensaje other than 1, RespuestaErr keeps its previous answer.
    if (m_showMensaje != 1) return;

    // Without a message service nobody can answer: the caller gives up.
    const int respuesta =
        m_mensajes
            ? m_mensajes->Mostrar(texto, m_numBotones, QStringLiteral("Error No. ") + QString::number(numero))
            : Msg::RespCancelar;
    switch (respuesta) {
    case Msg::RespReintentar:
    case Msg::RespSi:
        m_respuestaErr = 0;
        break;
    case Msg::RespOmitir:
        m_respuestaErr = 1;
        break;
    default:
        m_respuestaErr = -1;
        break;
    }
}

void ClsErr::ValidarErr(const ErrorEjecucion& error, const QString& rutina, int botones) {
    FijarError(error);
    ValidarErr(error.Numero(), rutina, botones);
}

// Leaves StrMensajeErr, NumeroErr and ShowMensaje as they were.
void ClsErr::LimpiarErrores() {
    m_actual.reset();
    m_numBotones = 21;
    m_nombreFuncion.clear();
    m_respuestaErr = -1;
}
