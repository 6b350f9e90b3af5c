/*
 * Turns passwords into libsodium argon2id hash strings and checks a password against such a
 * string. Both functions first start the library, which sodium_init allows to be called
 * repeatedly, so neither depends on a startup call made elsewhere.
 */
#include "data/ClaveUsuario.h"

#include "common/ErrorEjecucion.h"

#include <sodium.h>

namespace {

const QString Origen = QStringLiteral("Claves");

void IniciarSodium() {
    // A negative result means the library could not start; hashing or verifying without it is not
    // attempted.
    if (sodium_init() < 0)
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("No se pudo iniciar la biblioteca de cifrado."), Origen);
}

} // namespace

QString HashClave(const QString& clave) {
    IniciarSodium();
    const QByteArray bytes = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("No hay memoria suficiente para proteger la contraseña."),
                             Origen);
    // The hash is a NUL-terminated ASCII string, so reading it as Latin-1 keeps every byte.
    return QString::fromLatin1(hash);
}

bool VerificarClave(const QString& hash, const QString& clave) {
    IniciarSodium();
    const QByteArray h = hash.toLatin1();
    // A non-ASCII character makes the Latin-1 and UTF-8 encodings differ, so any such text is
    // refused. A length that leaves no room for the terminator in crypto_pwhash_STRBYTES is
    // refused too.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES || hash.toLatin1() != hash.toUtf8()) return false;
    const QByteArray c = clave.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), c.constData(),
                                    static_cast<unsigned long long>(c.size())) == 0;
}
