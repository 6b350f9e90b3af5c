#pragma once

#include <QString>

// Users' passwords are kept as salted one-way hashes (libsodium crypto_pwhash_str, argon2id,
// interactive limits); nothing can show a password back.

// The stored form of clave. Raises ErrorEjecucion when the hashing library cannot start or the
// hash cannot be made.
QString HashClave(const QString& clave);

// True when clave is the password whose hash is hash; false for any other password and for a
// text that is not such a hash. Raises ErrorEjecucion when the hashing library cannot start.
bool VerificarClave(const QString& hash, const QString& clave);
