#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <deque>

// What a message box showed.
struct CajaVista {
    QString titulo;
    QString texto;
    QStringList botones; // in the order they stand
    QString porDefecto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
};

// Answers the message boxes that the code under test opens (they block in their own event
// loop): each one in turn gets the next answer, a button's caption, or "Esc" or "Enter" for
// that key; what each box showed is kept. A box beyond the answers given is kept and closed
// without an answer.
class Contestador {
public:
    Contestador();
    void Responder(const QString& respuesta) { m_respuestas.push_back(respuesta); }
    QVector<CajaVista> cajas;

private:
    void Revisar();
    QTimer m_timer;
    std::deque<QString> m_respuestas;
    QPointer<QMessageBox> m_ultima;
};

// The visible top-level window with that object name (the neutral window's name); null when
// there is none.
QWidget* VentanaQt(const QString& nombre);
// Its child widget named after a control ("TxtId"); null when there is none.
template <class T> T* ControlQt(const QString& ventana, const QString& control) {
    QWidget* w = VentanaQt(ventana);
    return w ? w->findChild<T*>(control) : nullptr;
}

// After the run ended the thread's event loops stay told to quit; a new run in the same
// process needs them to start again.
void ReanudarBucles();
