// The set-up and support tool: creates the own database, enciphers passwords for the
// configuration files, shows the loaded configuration and builds a demonstration.
#include "tools/Comandos.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return EjecutarAdmin(QCoreApplication::arguments().mid(1));
}
