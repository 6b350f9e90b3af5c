/*
 * Registers a factory for each of five windows on the application, and every factory builds its
 * window on the same ModCon.
 */
#include "app/Ventanas.h"

#include "app/ForAce.h"
#include "app/ForIni.h"
#include "app/ForMain.h"
#include "app/ForPmt.h"
#include "app/ForPwd.h"
#include "app/ModCon.h"
#include "ui/Aplicacion.h"

namespace {
template <class T> void Registrar(Aplicacion& app, ModCon& con) {
    // The context is captured by reference, so it must outlive every later build.
    app.RegistrarVentana<T>([&con] { return std::make_unique<T>(con); });
}
} // namespace

void RegistrarVentanas(Aplicacion& app, ModCon& con) {
    Registrar<ForPmt>(app, con);
    Registrar<ForPwd>(app, con);
    Registrar<ForMain>(app, con);
    Registrar<ForIni>(app, con);
    Registrar<ForAce>(app, con);
}
