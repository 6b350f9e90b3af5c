#pragma once

#include "common/Errores.h"

#include <QByteArray>
#include <QString>
#include <exception>

// The one run-time error of the program: a number, a description for the clerk (Spanish)
// and the module or component that raised it. Every failed open or statement of the data
// layer raises it; handlers (see Manejadores.h) turn it into the error dialog.
class ErrorEjecucion : public std::exception {
public:
    ErrorEjecucion(long numero, QString descripcion, QString origen);

    long Numero() const noexcept { return m_numero; }
    const QString& Descripcion() const noexcept { return m_descripcion; }
    const QString& Origen() const noexcept { return m_origen; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    long m_numero;
    QString m_descripcion;
    QString m_origen;
    QByteArray m_what;
};

// Raised by TerminarAplicacion: unwinds everything up to the top of the event loop,
// which ends the run. No handler other than that top may catch it.
class Terminacion {};
