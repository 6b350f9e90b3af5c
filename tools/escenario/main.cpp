// liquidacion-escenario [--dir DIR] FILE...
//
// Runs scenario files against the program's real windows without a screen: each FILE in a
// fresh run, with DIR (default: the folder of the first FILE) as the program's directory and
// as the working directory, so relative paths in a script name files of the program's folder.
// Exit 0 when every line held, 1 at the first line that did not, 2 for a malformed script or
// a wrong command line.
#include "tools/escenario/Ejecucion.h"
#include "tools/escenario/Guion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

namespace {

void Error(const QString& texto) {
    std::fputs((texto + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

int Uso() {
    Error(QStringLiteral("uso: liquidacion-escenario [--dir CARPETA] ARCHIVO..."));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Reports need fonts, hence a GUI application; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    const QLocale localeMaquina;

    QString dir;
    QStringList archivos;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir")) {
            if (++i >= args.size()) return Uso();
            dir = args[i];
        } else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            Uso();
            return 0;
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return Uso();
        } else {
            archivos << args[i];
        }
    }
    if (archivos.isEmpty()) return Uso();
    if (dir.isEmpty()) dir = QFileInfo(archivos.first()).absolutePath();
    dir = QDir(dir).absolutePath();
    if (!QFileInfo(dir).isDir()) {
        Error(QStringLiteral("no existe la carpeta del programa '%1'").arg(dir));
        return 2;
    }

    // Every script is read before any runs, so a malformed one stops the lot at once.
    QVector<Guion> guiones;
    for (const QString& archivo : archivos) {
        try {
            guiones.push_back(LeerGuion(QFileInfo(archivo).absoluteFilePath(), archivo));
        } catch (const ErrorGuion& e) {
            Error(e.linea > 0 ? QStringLiteral("%1:%2: %3").arg(archivo).arg(e.linea).arg(e.motivo)
                              : QStringLiteral("%1: %2").arg(archivo, e.motivo));
            return 2;
        }
    }

    QDir::setCurrent(dir);
    for (const Guion& guion : guiones)
        if (const int r = CorrerEscenario(guion, dir, localeMaquina); r != 0) return r;
    return 0;
}
