/*
 * Watches on a 5 ms timer for a modal message box opened by the code under test. It records what
 * the box shows and answers it with the next queued reply, either a key press or a click on a
 * button. It also finds visible top-level windows by name and restarts event loops that were told
 * to quit. The timer keeps firing inside the box's own event loop, so the answer arrives while the
 * call that opened the box is still blocked.
 */
#include "tests/qt/Ayudas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

Contestador::Contestador() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Revisar(); });
    m_timer.start();
}

void Contestador::Revisar() {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // m_ultima holds the box already handled, so a box still on screen after its answer is not
    // recorded or answered twice; being a QPointer, it turns null once that box is deleted.
    if (!caja || caja == m_ultima || !caja->isVisible()) return;
    m_ultima = caja;
    CajaVista vista;
    vista.titulo = caja->windowTitle();
    vista.texto = caja->text();
    vista.icono = caja->icon();
    if (auto* fila = caja->findChild<QDialogButtonBox*>()) {
        QList<QAbstractButton*> botones = fila->buttons();
        // Left to right, as a person reads them.
        std::sort(botones.begin(), botones.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        for (QAbstractButton* b : botones)
            vista.botones << b->text();
    }
    if (caja->defaultButton()) vista.porDefecto = caja->defaultButton()->text();
    cajas << vista;

    // A box nobody expected is closed unanswered, so the test sees it instead of waiting.
    if (m_respuestas.empty()) {
        caja->done(0);
        return;
    }
    const QString respuesta = m_respuestas.front();
    m_respuestas.pop_front();
    if (respuesta == QLatin1String("Esc") || respuesta == QLatin1String("Enter")) {
        QTest::keyClick(caja, respuesta == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
        return;
    }
    for (QAbstractButton* b : caja->buttons())
        if (b->text() == respuesta) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "la caja no tiene el botón " << respuesta.toStdString();
    caja->done(0);
}

QWidget* VentanaQt(const QString& nombre) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nombre && w->isVisible()) return w;
    return nullptr;
}

void ReanudarBucles() {
    // The zero-delay exit fires only once exec has started, so exec resets the loop state and
    // returns right away.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
