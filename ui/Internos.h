#pragma once

// Helpers shared by the sources of ui/; not part of its public interface.

#include "ui/Aplicacion.h"
#include "ui/Control.h"

#include <QString>
#include <utility>

namespace ui_internos {

// Origin of an error raised by a control: "ForPwd.TxtId".
QString Origen(const Control& c);
// ErrorEjecucion 5, "Llamada a procedimiento o argumento no válidos".
[[noreturn]] void LlamadaInvalida(const QString& origen);
// ErrorEjecucion 380, "Valor de propiedad no válido".
[[noreturn]] void ValorNoValido(const QString& origen);
// ErrorEjecucion 9, "Subíndice fuera del intervalo".
[[noreturn]] void FueraDeIntervalo(const QString& origen);

// Script property names are compared without regard to case.
inline bool Es(const QString& nombre, const char* propiedad) {
    return nombre.compare(QLatin1String(propiedad), Qt::CaseInsensitive) == 0;
}

// Events are dispatched only while the run goes on.
inline bool Despachable(const Ventana& v) {
    return !v.App().Terminada();
}

// Fires an event that code or a person caused (Change, Click after setting a value...). The
// handler is copied first: it may rewire the event while it runs.
template <class F, class... A> void Disparar(const Ventana& v, const F& evento, A&&... args) {
    if (!evento || !Despachable(v)) return;
    F copia = evento;
    copia(std::forward<A>(args)...);
}

} // namespace ui_internos
