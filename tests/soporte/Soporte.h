#pragma once

#include "common/Mensajes.h"

#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <deque>

// A message service that records every box and answers from a queue (default: the first
// button of the box: Aceptar, Anular, Sí or Reintentar).
class MensajesDePrueba : public ServicioMensajes {
public:
    struct Caja {
        QString texto;
        int estilo;
        QString titulo;
    };
    int Mostrar(const QString& texto, int estilo, const QString& titulo) override;
    void Responder(int respuesta) { m_respuestas.push_back(respuesta); }

    QVector<Caja> cajas;

private:
    std::deque<int> m_respuestas;
};

// The PostgreSQL server that the test command starts. Its address and login come from
// LIQ_PG_SERVIDOR ("host,port"), LIQ_PG_USUARIO and LIQ_PG_CLAVE; without them the tests
// that need the server are skipped.
struct ServidorPrueba {
    QString servidor;
    QString usuario;
    QString clave;
    static bool Disponible();
    static ServidorPrueba Leer();
    // "Provider=PostgreSQL;server=...;database=<base>;uid=...;pwd=..."
    QString Cadena(const QString& baseDatos) const;
};

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<ruta>;Persist Security Info=False"
QString CadenaEscritorio(const QString& ruta);

// Writes a text file (UTF-8), creating its folder.
void EscribirArchivo(const QString& ruta, const QString& contenido);

// Skips the current test when the test server is not running.
#define REQUIERE_POSTGRES()                                                                              \
    do {                                                                                                 \
        if (!ServidorPrueba::Disponible())                                                               \
            GTEST_SKIP() << "sin servidor PostgreSQL de pruebas (LIQ_PG_SERVIDOR)";                      \
    } while (0)
