#pragma once

#include "common/Mensajes.h"

#include <QString>
#include <QStringList>

// Standard output and standard error of the support tool, in UTF-8.
void EscribirSalida(const QString& linea);
void EscribirError(const QString& linea);

// Message boxes of a run without windows: each box's title and text go to standard error and
// the first button is the answer. With guardar, the boxes are only kept (for a command that
// shows them only when it fails).
class MensajesConsola : public ServicioMensajes {
public:
    explicit MensajesConsola(bool guardar = false) : m_guardar(guardar) {}
    int Mostrar(const QString& texto, int estilo, const QString& titulo) override;
    // Writes the kept boxes to standard error and forgets them.
    void Volcar();

private:
    bool m_guardar;
    QStringList m_guardadas;
};
