/*
 * Gives registry access on a platform that has none. Clave never opens a key and never reads one,
 * so LeerValor always returns false with an empty text. TextoValor still turns raw value bytes
 * into text by their type, and EjecutarPrograma starts a detached process.
 */
#include "app/Registro.h"

#include <QProcess>

namespace Registro {

namespace {
// A read takes at most this many bytes, as the classic call's buffer of 1024 characters.
constexpr int TamanoBuffer = 1024;
} // namespace

bool Clave::Abrir(Raiz, const QString&) {
    // Any key held before is closed first, so a failed open leaves nothing open.
    Cerrar();
    // No registry on this platform: no key can be opened.
    m_abierta = false;
    return m_abierta;
}

bool Clave::Leer(const QString&, QByteArray& datos, int& tipo) const {
    datos.clear();
    tipo = 0;
    return false;
}

void Clave::Cerrar() {
    m_abierta = false;
}

QString TextoValor(const QByteArray& datos, int tipo) {
    // Bytes past the first 1024 are dropped before formatting, whatever the type.
    const QByteArray leidos = datos.left(TamanoBuffer);
    if (tipo == TipoTexto) {
        const qsizetype cero = leidos.indexOf('\0');
        return QString::fromLocal8Bit(cero >= 0 ? leidos.left(cero) : leidos);
    }
    if (tipo == TipoDoble) {
        QString texto = QStringLiteral("&h");
        // Bytes go from last to first with no padding: bytes 0A 01 00 00 give "&h001A".
        for (qsizetype i = leidos.size() - 1; i >= 0; --i)
            texto += QString::number(static_cast<unsigned char>(leidos.at(i)), 16).toUpper();
        return texto;
    }
    return QString::fromLocal8Bit(leidos);
}

bool LeerValor(Raiz raiz, const QString& ruta, const QString& nombre, QString& valor) {
    valor.clear();
    Clave clave;
    if (!clave.Abrir(raiz, ruta)) return false;
    QByteArray datos;
    int tipo = 0;
    const bool leido = clave.Leer(nombre, datos, tipo);
    clave.Cerrar();
    if (!leido) return false;
    valor = TextoValor(datos, tipo);
    return true;
}

bool EjecutarPrograma(const QString& ruta) {
    return QProcess::startDetached(ruta, {});
}

} // namespace Registro
