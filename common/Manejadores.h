#pragma once

#include <QString>
#include <functional>

class ClsErr;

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
// Terminacion and other exceptions pass through untouched.
class Pasos {
public:
    using Paso = const std::function<void(const std::function<void()>&)>&;

    explicit Pasos(ClsErr& err, std::function<void()> restaurarPuntero = {});
    // Hook run when the user gives up (after LimpiarErrores), e.g. to end the program.
    void AlSalir(std::function<void()> alSalir) { m_alSalir = std::move(alSalir); }
    // False when the procedure was left through the error dialog.
    bool Ejecutar(const std::function<void(Paso)>& procedimiento);

private:
    ClsErr& m_err;
    std::function<void()> m_restaurarPuntero;
    std::function<void()> m_alSalir;
};

// The report-only handler: runs the block; on ErrorEjecucion shows the dialog with OK and
// Cancel (style 17) citing the routine, clears the error and returns False.
bool SoloReportar(ClsErr& err, const std::function<void()>& bloque, const QString& rutina = {});
