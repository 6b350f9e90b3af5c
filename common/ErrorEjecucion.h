#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Error numbers raised by the program itself. Engine failures carry the numbers the
// clerks know from the old data components, so a support call can quote them.
namespace NumErr {
constexpr long LlamadaInvalida = 5;      // invalid argument or call
constexpr long TipoIncompatible = 13;    // value of the wrong kind (e.g. text where a number goes)
constexpr long ArchivoNoEncontrado = 53; // a file that must exist is missing
constexpr long RutaNoEncontrada = 76;    // a folder that must exist is missing
constexpr long SinRegistroActual = 3021; // a cursor read or change with no current row
constexpr long ProveedorNoDisponible = 3706;
constexpr long FalloConexion = -2147467259;
constexpr long FalloSentencia = -2147217900;
} // namespace NumErr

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
