#pragma once

#include <QString>
#include <functional>

class ClsErr;

// The number under which an unexpected std::exception is reported ("Internal error").
constexpr long NumErrInterno = 51;

// The retrying handler as a step runner. A procedure runs each of its statements as a step;
// when a step raises ErrorEjecucion, the runner restores the pointer (when given), asks
// ClsErr with its current style (Retry/Cancel by default) and then runs the step again
// (answer 0), goes on with the next step (1), or leaves the procedure (anything else: after
// LimpiarErrores and the alSalir hook, the remaining steps are not run).
//
//   Pasos pasos(ObjErr, [&] { Puntero(normal); });
//   bool ok = pasos.Ejecutar([&](Pasos::Paso paso) {
//       paso([&] { cursor.AbrirConsulta(sql); });
//       paso([&] { ... });
//   });
//
// A std::exception other than ErrorEjecucion (a failed allocation, a bad index) is reported
// the same way, as error NumErrInterno with the description "Error interno del programa: "
// and its what(), and source "Liquidacion". Terminacion and exceptions of other kinds pass
// through untouched. Code between the steps is not guarded: what may fail goes in a step.
// Runners may be nested: leaving an inner procedure leaves only that one.
class Pasos {
public:
    using Paso = const std::function<void(const std::function<void()>&)>&;

    explicit Pasos(ClsErr& err, std::function<void()> restaurarPuntero = {});
    // Hook run when the user gives up (after LimpiarErrores), e.g. to end the program.
    void AlSalir(std::function<void()> alSalir) { m_alSalir = std::move(alSalir); }
    // False when the procedure was left through the error dialog; true when it ran to its
    // end (skipped steps included).
    bool Ejecutar(const std::function<void(Paso)>& procedimiento);

private:
    ClsErr& m_err;
    std::function<void()> m_restaurarPuntero;
    std::function<void()> m_alSalir;
};

// The report-only handler: runs the block; on ErrorEjecucion (or a std::exception, reported
// as Pasos does) shows the dialog with OK and Cancel (style 17) citing the routine, clears
// the error and returns False. True when the block ran without error.
bool SoloReportar(ClsErr& err, const std::function<void()>& bloque, const QString& rutina = {});
