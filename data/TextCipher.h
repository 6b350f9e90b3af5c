#pragma once

#include <QString>

// Reversible cipher of the passwords kept in SYSINI.INI and APPINI. It holds no key: it only
// keeps the passwords from being read at a glance, which is all a file the program must read
// back can offer. The stored form is printable ASCII.
class TextCipher {
public:
    void Cifrar(const QString& texto);
    // A text that is not a stored form gives an empty result.
    void Descifrar(const QString& texto);
    const QString& Resultado() const { return m_resultado; }

private:
    QString m_resultado;
};
