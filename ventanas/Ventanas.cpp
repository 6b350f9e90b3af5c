#include "ventanas/Ventanas.h"

#include "app/ModCon.h"
#include "app/Ventanas.h"
#include "settlement/ForLiq.h"
#include "ui/Aplicacion.h"

void RegistrarTodasLasVentanas(Aplicacion& app, ModCon& con) {
    RegistrarVentanas(app, con);
    app.RegistrarVentana<ForLiq>(QStringLiteral("ForLiq"), [&con] { return std::make_unique<ForLiq>(con); });
}
