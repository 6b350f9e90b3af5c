/*
 * Test helpers for the message service, the PostgreSQL test server, connection strings and text
 * files. MensajesDePrueba records each box it is asked to show and answers from a queue filled by
 * Responder, falling back to a default answer for each button set. ServidorPrueba reads the
 * server's address and login from environment variables and builds a connection string for a named
 * database. EscribirArchivo creates the target folder before writing.
 */
#include "soporte/Soporte.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

int MensajesDePrueba::Mostrar(const QString& texto, int estilo, const QString& titulo) {
    cajas.push_back({texto, estilo, titulo});
    // Queued answers go first, in the order Responder added them, and each one is used only once.
    if (!m_respuestas.empty()) {
        int r = m_respuestas.front();
        m_respuestas.pop_front();
        return r;
    }
    // With the queue empty, the default follows the box's button set.
    switch (Msg::Botones(estilo)) {
    case Msg::AnularReintentarOmitir: return Msg::RespAnular;
    case Msg::SiNoCancelar:
    case Msg::SiNo: return Msg::RespSi;
    case Msg::ReintentarCancelar: return Msg::RespReintentar;
    default: return Msg::RespAceptar;
    }
}

// Only LIQ_PG_SERVIDOR is checked, so the user and password may still be empty.
bool ServidorPrueba::Disponible() { return !qEnvironmentVariableIsEmpty("LIQ_PG_SERVIDOR"); }

ServidorPrueba ServidorPrueba::Leer() {
    return {qEnvironmentVariable("LIQ_PG_SERVIDOR"), qEnvironmentVariable("LIQ_PG_USUARIO"),
            qEnvironmentVariable("LIQ_PG_CLAVE")};
}

QString ServidorPrueba::Cadena(const QString& baseDatos) const {
    return QStringLiteral("Provider=PostgreSQL;server=%1;database=%2;uid=%3;pwd=%4")
        .arg(servidor, baseDatos, usuario, clave);
}

QString CadenaEscritorio(const QString& ruta) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(ruta);
}

void EscribirArchivo(const QString& ruta, const QString& contenido) {
    // The folder is created first so that a path inside a new subfolder can be written; a file
    // that cannot be opened raises std::runtime_error naming the path.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("no se pudo escribir " + ruta.toStdString());
    f.write(contenido.toUtf8());
}
