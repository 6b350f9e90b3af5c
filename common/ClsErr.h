#pragma once

#include "common/ErrorEjecucion.h"

#include <QString>
#include <optional>

class ServicioMensajes;

// The error reporter: composes the standard error text from the current run-time error,
// shows it with the buttons the caller chose and turns the answer into an instruction:
// 0 try again, 1 skip, -1 give up.
class ClsErr {
public:
    explicit ClsErr(ServicioMensajes* mensajes = nullptr);

    void SetMensajes(ServicioMensajes* mensajes) { m_mensajes = mensajes; }
    // The service that shows its boxes (and the other error boxes, see Manejadores.h).
    ServicioMensajes* Mensajes() const { return m_mensajes; }

    // The current run-time error, read by ValidarErr; handlers set it when they catch one.
    void FijarError(const ErrorEjecucion& error) { m_actual = error; }
    const std::optional<ErrorEjecucion>& ErrorActual() const { return m_actual; }

    // routine: empty keeps the stored one; buttons -1 keeps the current style.
    void ValidarErr(long numero, const QString& rutina = {}, int botones = -1);
    // Sets the current error and reports it.
    void ValidarErr(const ErrorEjecucion& error, const QString& rutina = {}, int botones = -1);
    void LimpiarErrores();

    int ShowMensaje() const { return m_showMensaje; }
    void SetShowMensaje(int v) { m_showMensaje = v; }
    int NumBotones() const { return m_numBotones; }
    void SetNumBotones(int v) { m_numBotones = v; }
    const QString& NombreFuncion() const { return m_nombreFuncion; }
    void SetNombreFuncion(const QString& v) { m_nombreFuncion = v; }
    const QString& StrMensajeErr() const { return m_strMensajeErr; }
    long NumeroErr() const { return m_numeroErr; }
    int RespuestaErr() const { return m_respuestaErr; }

private:
    ServicioMensajes* m_mensajes;
    std::optional<ErrorEjecucion> m_actual;
    int m_showMensaje = 1;
    int m_numBotones = 21;
    QString m_nombreFuncion;
    QString m_strMensajeErr;
    long m_numeroErr = 0;
    int m_respuestaErr = -1;
};
