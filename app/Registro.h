#pragma once

#include <QByteArray>
#include <QString>

// The little of the system registry that the about window needs: open a key, read a value,
// close the key. This platform keeps no registry, so no key opens and every read fails.
namespace Registro {

enum class Raiz { MaquinaLocal, UsuarioActual };

// Value types as the registry numbers them.
constexpr int TipoTexto = 1;
constexpr int TipoDoble = 4;

class Clave {
public:
    Clave() = default;
    ~Clave() { Cerrar(); }
    Clave(const Clave&) = delete;
    Clave& operator=(const Clave&) = delete;

    // Opens the key with read, write, create-sub-key and create-link rights; false when it
    // cannot be opened.
    bool Abrir(Raiz raiz, const QString& ruta);
    // The raw bytes and type of a value of the open key; false when it cannot be read.
    bool Leer(const QString& nombre, QByteArray& datos, int& tipo) const;
    void Cerrar();
    bool Abierta() const { return m_abierta; }

private:
    bool m_abierta = false;
};

// A value's text: a text value cut at its terminating zero; a 32-bit number as its bytes in
// hexadecimal from the last to the first, each without padding, after "&h"; other types as read.
QString TextoValor(const QByteArray& datos, int tipo);

// Opens the key, reads the value and closes the key: true with the value's text, or false with
// an empty text when the key cannot be opened or the value cannot be read.
bool LeerValor(Raiz raiz, const QString& ruta, const QString& nombre, QString& valor);

// Starts a program by its path in a normal window with the focus; false when it cannot start.
bool EjecutarPrograma(const QString& ruta);

} // namespace Registro
