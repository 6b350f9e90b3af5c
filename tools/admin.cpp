// The set-up and support tool: creates the own database, enciphers passwords for the
// configuration files, shows the loaded configuration and builds a demonstration.
#include "tools/Comandos.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    // Reports need fonts, hence a GUI application; it draws off screen, so no display is needed.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::strcmp(argv[1], "informe") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return EjecutarAdmin(QCoreApplication::arguments().mid(1));
}
