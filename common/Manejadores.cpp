#include "common/Manejadores.h"

#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"

#include <exception>
#include <optional>

namespace {

// Thrown by a step when the user gives up; carries its runner so that nested runners only
// catch their own. It is not a std::exception, so no step's handler takes it for an error.
struct AbandonarProcedimiento {
    const void* corredor;
};

ErrorEjecucion ErrorInterno(const std::exception& e) {
    return ErrorEjecucion(NumErrInterno,
                          QStringLiteral("Error interno del programa: ") + QString::fromLocal8Bit(e.what()),
                          QStringLiteral("Liquidacion"));
}

// Runs the block; returns the error it raised, if any. Everything else passes through.
std::optional<ErrorEjecucion> Intentar(const std::function<void()>& bloque) {
    try {
        bloque();
        return std::nullopt;
    } catch (const ErrorEjecucion& e) {
        return e;
    } catch (const std::exception& e) {
        return ErrorInterno(e);
    }
}

} // namespace

Pasos::Pasos(ClsErr& err, std::function<void()> restaurarPuntero)
    : m_err(err), m_restaurarPuntero(std::move(restaurarPuntero)) {}

bool Pasos::Ejecutar(const std::function<void(Paso)>& procedimiento) {
    const std::function<void(const std::function<void()>&)> paso =
        [this](const std::function<void()>& sentencia) {
            for (;;) {
                const auto error = Intentar(sentencia);
                if (!error) return;
                if (m_restaurarPuntero) m_restaurarPuntero();
                m_err.ValidarErr(*error);
                switch (m_err.RespuestaErr()) {
                case 0:
                    continue;
                case 1:
                    return;
                default:
                    m_err.LimpiarErrores();
                    throw AbandonarProcedimiento{this};
                }
            }
        };
    try {
        procedimiento(paso);
        return true;
    } catch (const AbandonarProcedimiento& a) {
        if (a.corredor != this) throw;
        if (m_alSalir) m_alSalir();
        return false;
    }
}

bool SoloReportar(ClsErr& err, const std::function<void()>& bloque, const QString& rutina) {
    const auto error = Intentar(bloque);
    if (!error) return true;
    err.ValidarErr(*error, rutina, 17);
    err.LimpiarErrores();
    return false;
}
