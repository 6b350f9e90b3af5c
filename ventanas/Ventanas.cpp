/*
 * Gives the application a builder for each window of the program: first those registered by
 * RegistrarVentanas, then six windows the main menu opens by name, each built on the shared
 * ModCon.
 */
#include "ventanas/Ventanas.h"

#include "app/ModCon.h"
#include "app/Ventanas.h"
#include "backup/ForBak.h"
#include "catalogs/ForCon.h"
#include "catalogs/ForTar.h"
#include "catalogs/ForUsu.h"
#include "closing/ForCie.h"
#include "settlement/ForLiq.h"
#include "ui/Aplicacion.h"

void RegistrarTodasLasVentanas(Aplicacion& app, ModCon& con) {
    RegistrarVentanas(app, con);
    // Each builder captures con by reference and returns a new window at every call, so con must
    // outlive every later build.
    app.RegistrarVentana<ForLiq>(QStringLiteral("ForLiq"), [&con] { return std::make_unique<ForLiq>(con); });
    app.RegistrarVentana<ForCie>(QStringLiteral("ForCie"), [&con] { return std::make_unique<ForCie>(con); });
    app.RegistrarVentana<ForCon>(QStringLiteral("ForCon"), [&con] { return std::make_unique<ForCon>(con); });
    app.RegistrarVentana<ForTar>(QStringLiteral("ForTar"), [&con] { return std::make_unique<ForTar>(con); });
    app.RegistrarVentana<ForUsu>(QStringLiteral("ForUsu"), [&con] { return std::make_unique<ForUsu>(con); });
    app.RegistrarVentana<ForBak>(QStringLiteral("ForBak"), [&con] { return std::make_unique<ForBak>(con); });
}
