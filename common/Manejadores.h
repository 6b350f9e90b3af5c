#pragma once

#include "common/ErrorEjecucion.h"

#include <QString>
#include <functional>
#include <optional>

class ClsErr;

// The program's error boxes. Each keeps its own words, icon and title, since clerks (and the
// scenarios) know them; the routines below are the only place that builds them.
enum class CajaError {
    // The retrying handler: ClsErr's text ("Se ha producido un error!" ...) with its current
    // style, Retry and Cancel unless a caller changed it; title "Error No. " + number.
    Reintentar,
    // The report-only handler: ClsErr's text with OK and Cancel (style 17), citing the routine.
    SoloAviso,
    // A shared routine that reports its own failure: "Ocurrió un error en la función " +
    // routine + " : " CR LF + description; critical icon, OK; "Error No. " + number.
    FalloFuncion,
    // The start-up giving up: "Ocurrió un Error :" + description; critical, OK; "Error No. ".
    FalloArranque,
    // The version 4 cipher: "Error en función " + routine + ": " + description; critical;
    // title "Error No." + number (no blank).
    FalloCifrado,
    // A window that could not close: "Ocurrió un error : " CR LF + description; critical;
    // title "Error No " + number (no point).
    FalloCierre,
    // A window that could not open: "Error No. " + number + " " + description; critical;
    // title "Error".
    FalloApertura,
    // A step of the settlement's lists: "Error : " + description; critical; "Error No. ".
    FalloDetalle,
};

// Runs the block and gives back the error it raised, if any: an ErrorEjecucion as it is, any
// other std::exception (a failed allocation, a bad index) as NumErr::Interno with the
// description "Error interno del programa: " + what() and source "Liquidacion". Terminacion
// and exceptions of other kinds pass through untouched.
std::optional<ErrorEjecucion> Intentar(const std::function<void()>& bloque);

// Shows the error in the box chosen and gives the caller's instruction: 0 run the failed
// statement again, 1 go on with the next, -1 give up. Only the two boxes of ClsErr can answer
// anything but -1 (Reintentar with its current style: Retry 0, Ignore 1); they also leave the
// error as ClsErr's current one, and SoloAviso clears it again (LimpiarErrores). routine names
// the routine for SoloAviso, FalloFuncion and FalloCifrado. Without a message service nothing
// is shown and the answer is -1.
int ReportarError(ClsErr& err, CajaError caja, const ErrorEjecucion& error, const QString& rutina = {});

// Runs the block; a failure is reported in the box chosen. When the answer says so the block
// runs again (Retry) or is left as done (Ignore); giving up after a ClsErr box clears the
// error (LimpiarErrores). False when the block failed and the user gave up (or the box offers
// no choice); true when it ran to its end or was skipped.
bool Reportando(ClsErr& err, CajaError caja, const std::function<void()>& bloque, const QString& rutina = {});

// The retrying handler as a step runner. A procedure runs each of its statements as a step;
// when a step fails, the runner restores the pointer (when given), reports it in the
// Reintentar box (ClsErr's current style) and then runs the step again (answer 0), goes on
// with the next step (1), or leaves the procedure (anything else: after LimpiarErrores and
// the alSalir hook, the remaining steps are not run).
//
//   Pasos pasos(err, [&] { Puntero(normal); });
//   bool ok = pasos.Ejecutar([&](Pasos::Paso paso) {
//       paso([&] { cursor.AbrirConsulta(sql); });
//       paso([&] { ... });
//   });
//
// What a step raises is taken as Intentar takes it. Code between the steps is not guarded:
// what may fail goes in a step. Runners may be nested: leaving an inner procedure leaves only
// that one.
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

// The report-only handler: Reportando with the SoloAviso box (OK and Cancel, citing the
// routine). True when the block ran without error.
bool SoloReportar(ClsErr& err, const std::function<void()>& bloque, const QString& rutina = {});
