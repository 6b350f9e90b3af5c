#include <QApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler anterior = nullptr;

// The offscreen platform says it cannot raise a window each time one is shown; that is noise.
void Mensajes(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.startsWith(QLatin1String("This plugin does not support"))) return;
    if (anterior) anterior(tipo, contexto, texto);
}

} // namespace

// The front end's tests need real widgets: a QApplication (run them with
// QT_QPA_PLATFORM=offscreen when there is no screen).
int main(int argc, char** argv) {
    anterior = qInstallMessageHandler(Mensajes);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
