#include "app/ModCon.h"
#include "common/Reloj.h"
#include "qt/FrenteQt.h"
#include "qt/VistaPreviaQt.h"
#include "ui/Aplicacion.h"
#include "ventanas/Ventanas.h"

#include <QApplication>
#include <QLocale>

// The program: its folder is the executable's, where SYSINI.INI and its pictures are. It reads
// no arguments (only the executable's name reaches Qt) and no environment of its own.
int main(int, char** argv) {
    int argcQt = 1;
    char* argvQt[] = {argv[0], nullptr};
    QApplication qapp(argcQt, argvQt);

    FrenteQt frente;
    frente.SetTituloPrograma(Version::Titulo);
    RelojSistema reloj;
    // Spanish month and day names and the Colombian number form, whatever the machine says.
    Aplicacion app(frente, frente, frente, QLocale(QLocale::Spanish, QLocale::Colombia));
    frente.SetAplicacion(&app);
    const QString carpeta = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    app.SetCarpeta(carpeta);
    ModCon con(app, reloj, carpeta);
    VistaPreviaQt vistaPrevia([] { return QApplication::activeWindow(); });
    con.Informes = &vistaPrevia;
    RegistrarTodasLasVentanas(app, con);

    frente.Despachar([&con] { con.Main(); });
    int estado = 0;
    if (!frente.Terminado()) estado = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The run ends through TerminarAplicacion; anything else is a failure.
    return frente.Terminado() ? 0 : (estado != 0 ? estado : 1);
}
