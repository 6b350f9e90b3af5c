#pragma once

#include <QString>

// Reversible cipher of the passwords kept in SYSINI.INI and APPINI. It holds no key: it only
// keeps the passwords from being read at a glance, which is all a file the program must read
// back can offer; anyone with this program (or this source) can read them back.
//
// Stored form: "lq1." followed by base64url without padding of salt (16 random bytes) ||
// the UTF-8 text XORed with a BLAKE2b keystream drawn from the salt || an 8-byte BLAKE2b check
// of salt and text. It is printable ASCII with no ';', '=' or blank, so it sits unquoted in an
// INI line and in a connection string. Each encipherment draws a new salt, so the same
// password never reads the same twice. An empty text is stored empty.
class TextCipher {
public:
    // Raises ErrorEjecucion when the system's random source cannot be initialised.
    void Cifrar(const QString& texto);
    // A text that is not a stored form (wrong prefix, bad characters, altered, truncated) gives
    // an empty result, never a wrong password; so does an empty text.
    void Descifrar(const QString& texto);
    const QString& Resultado() const { return m_resultado; }

private:
    QString m_resultado;
};
