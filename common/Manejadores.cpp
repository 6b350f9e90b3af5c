/*
 * Turns whatever a block raises into an ErrorEjecucion value and routes it to an error box.
 * Intentar is the single catch point. ReportarError hands the error to ClsErr for the Reintentar
 * and SoloAviso boxes, and builds every other box's text, style and title through CajaPropia
 * before showing it on the message service. Reportando and the step lambda in Pasos::Ejecutar loop
 * on Intentar and act on the answer: 0 runs the block again, 1 moves on, and anything else gives
 * up. Pasos leaves a whole procedure by throwing AbandonarProcedimiento tagged with its own
 * address, so that only the Ejecutar that threw it handles it.
 */
#include "common/Manejadores.h"

#include "common/ClsErr.h"
#include "common/Mensajes.h"

#include <exception>

namespace {

// Thrown by a step when the user gives up; carries its runner so that nested runners only
// catch their own. It is not a std::exception, so no step's handler takes it for an error.
struct AbandonarProcedimiento {
    // Address of the Pasos whose step threw; Ejecutar compares it with this to tell its own exit
    // from an outer runner's.
    const void* corredor;
};

// CR LF, placed between the heading and the description in the FalloFuncion and FalloCierre texts.
const QString SaltoLinea = QStringLiteral("\r\n");

// The boxes that ClsErr does not compose: text, style and title.
struct Caja {
    QString texto;
    int estilo;
    QString titulo;
};

// Only ReportarError's default branch calls this, so Reintentar and SoloAviso never arrive here.
// For example, FalloApertura with number 7 gives the text "Error No. 7 " + description under the
// title "Error".
Caja CajaPropia(CajaError caja, const ErrorEjecucion& e, const QString& rutina) {
    const QString numero = QString::number(e.Numero());
    const QString& descripcion = e.Descripcion();
    switch (caja) {
    case CajaError::FalloFuncion:
        return {QStringLiteral("Ocurrió un error en la función ") + rutina + QStringLiteral(" : ") +
                    SaltoLinea + descripcion,
                Msg::Critico + Msg::Aceptar, QStringLiteral("Error No. ") + numero};
    case CajaError::FalloArranque:
        return {QStringLiteral("Ocurrió un Error :") + descripcion, Msg::Critico + Msg::Aceptar,
                QStringLiteral("Error No. ") + numero};
    case CajaError::FalloCifrado:
        return {QStringLiteral("Error en función ") + rutina + QStringLiteral(": ") + descripcion,
                Msg::Critico, QStringLiteral("Error No.") + numero};
    case CajaError::FalloCierre:
        return {QStringLiteral("Ocurrió un error : ") + SaltoLinea + descripcion, Msg::Critico,
                QStringLiteral("Error No ") + numero};
    case CajaError::FalloApertura:
        return {QStringLiteral("Error No. ") + numero + QLatin1Char(' ') + descripcion, Msg::Critico,
                QStringLiteral("Error")};
    case CajaError::FalloDetalle:
    // FalloDetalle and any value not listed share this box.
    default:
        return {QStringLiteral("Error : ") + descripcion, Msg::Critico,
                QStringLiteral("Error No. ") + numero};
    }
}

} // namespace

// ErrorEjecucion is caught first so it comes back unchanged. Anything not derived from
// std::exception, AbandonarProcedimiento included, propagates to the caller.
std::optional<ErrorEjecucion> Intentar(const std::function<void()>& bloque) {
    try {
        bloque();
        return std::nullopt;
    } catch (const ErrorEjecucion& e) {
        return e;
    } catch (const std::exception& e) {
        // what() is decoded with the local 8-bit encoding.
        return ErrorEjecucion(NumErr::Interno,
                              QStringLiteral("Error interno del programa: ") +
                                  QString::fromLocal8Bit(e.what()),
                              QStringLiteral("Liquidacion"));
    }
}

// Only the Reintentar branch returns an answer taken from ClsErr (RespuestaErr, after ValidarErr).
// SoloAviso shows the error and clears it, and always answers -1. The own boxes also always answer
// -1, and are shown only when err.Mensajes() is non-null.
int ReportarError(ClsErr& err, CajaError caja, const ErrorEjecucion& error, const QString& rutina) {
    switch (caja) {
    case CajaError::Reintentar:
        err.ValidarErr(error);
        return err.RespuestaErr();
    case CajaError::SoloAviso:
        err.ValidarErr(error, rutina, Msg::Critico + Msg::AceptarCancelar);
        err.LimpiarErrores();
        return -1;
    default:
        if (ServicioMensajes* mensajes = err.Mensajes()) {
            const Caja c = CajaPropia(caja, error, rutina);
            mensajes->Mostrar(c.texto, c.estilo, c.titulo);
        }
        return -1;
    }
}

// An answer of 0 re-runs the block with no limit on attempts, for as long as the user keeps
// retrying.
bool Reportando(ClsErr& err, CajaError caja, const std::function<void()>& bloque, const QString& rutina) {
    for (;;) {
        const auto error = Intentar(bloque);
        if (!error) return true;
        switch (ReportarError(err, caja, *error, rutina)) {
        case 0:
            continue;
        case 1:
            return true;
        default:
            // Only Reintentar needs clearing here, since SoloAviso already cleared the error
            // inside ReportarError.
            if (caja == CajaError::Reintentar) err.LimpiarErrores();
            return false;
        }
    }
}

Pasos::Pasos(ClsErr& err, std::function<void()> restaurarPuntero)
    : m_err(err), m_restaurarPuntero(std::move(restaurarPuntero)) {}

bool Pasos::Ejecutar(const std::function<void(Paso)>& procedimiento) {
    const std::function<void(const std::function<void()>&)> paso =
        [this](const std::function<void()>& sentencia) {
            for (;;) {
                const auto error = Intentar(sentencia);
                if (!error) return;
                // The pointer is restored before the box appears, so the user answers with the
                // normal pointer.
                if (m_restaurarPuntero) m_restaurarPuntero();
                switch (ReportarError(m_err, CajaError::Reintentar, *error)) {
                case 0:
                    continue;
                case 1:
                    return;
                default:
                    m_err.LimpiarErrores();
                    // Unwinds through the rest of the procedure's body, which skips every
                    // remaining step, up to the catch in this same Ejecutar.
                    throw AbandonarProcedimiento{this};
                }
            }
        };
    try {
        procedimiento(paso);
        return true;
    } catch (const AbandonarProcedimiento& a) {
        // A step of an outer runner, called inside this procedure, threw; rethrowing lets that
        // runner's Ejecutar end its own procedure.
        if (a.corredor != this) throw;
        if (m_alSalir) m_alSalir();
        return false;
    }
}

// SoloAviso always answers -1, so this is true only when the block succeeds on its single run.
bool SoloReportar(ClsErr& err, const std::function<void()>& bloque, const QString& rutina) {
    return Reportando(err, CajaError::SoloAviso, bloque, rutina);
}
