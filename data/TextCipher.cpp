/*
 * Turns a password into the printable stored form and back. Cifrar draws a fresh salt, XORs the
 * UTF-8 text with a keystream hashed from that salt, appends a short hash of salt and text, and
 * base64url-encodes the lot behind the prefix. Descifrar undoes those steps in reverse and stops
 * at the first failure: prefix, alphabet, decoding, length, check value or UTF-8. Both methods
 * clear m_resultado first, so a failed call never leaves an earlier result behind.
 */
#include "data/TextCipher.h"

#include "common/ErrorEjecucion.h"

#include <QByteArray>
#include <QStringDecoder>
#include <sodium.h>

namespace {

const QLatin1String kPrefijo("lq1.");
// Salt bytes at the front of the decoded body; the check bytes of kControl sit at its end, so a
// valid body is at least 24 bytes long.
constexpr qsizetype kSal = 16;
constexpr qsizetype kControl = 8;

void IniciarSodio() {
    // sodium_init returns 0 on its first success and 1 when already initialised, so only a
    // negative value is a failure; it runs before any randombytes or generichash call.
    if (sodium_init() < 0)
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("No se pudo iniciar la fuente aleatoria del sistema"),
                             QStringLiteral("TextCipher"));
}

// The salt, a domain letter and a block counter feed BLAKE2b; no secret goes in.
QByteArray Flujo(const QByteArray& sal, qsizetype longitud) {
    QByteArray flujo;
    // Each round hashes salt + 'K' + a 4-byte little-endian block counter into 64 bytes; for 100
    // bytes, blocks 0 and 1 give 128 bytes, truncated to 100.
    for (quint32 bloque = 0; flujo.size() < longitud; ++bloque) {
        QByteArray entrada = sal;
        entrada += 'K';
        for (int i = 0; i < 4; ++i)
            entrada += char((bloque >> (8 * i)) & 0xFF);
        unsigned char salida[crypto_generichash_BYTES_MAX];
        crypto_generichash(salida, sizeof salida, reinterpret_cast<const unsigned char*>(entrada.constData()),
                           entrada.size(), nullptr, 0);
        flujo.append(reinterpret_cast<const char*>(salida), sizeof salida);
    }
    flujo.truncate(longitud);
    return flujo;
}

QByteArray Control(const QByteArray& sal, const QByteArray& plano) {
    // The letter 'C' keeps this hash input apart from the keystream's 'K' inputs, so the check
    // never equals a keystream block.
    const QByteArray entrada = sal + 'C' + plano;
    QByteArray salida(kControl, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(salida.data()), kControl,
                       reinterpret_cast<const unsigned char*>(entrada.constData()), entrada.size(), nullptr,
                       0);
    return salida;
}

// XOR is its own inverse, so one function both enciphers and deciphers; the keystream must be at
// least as long as the data.
QByteArray Mezclar(const QByteArray& datos, const QByteArray& flujo) {
    QByteArray salida = datos;
    for (qsizetype i = 0; i < salida.size(); ++i)
        salida[i] = char(salida[i] ^ flujo[i]);
    return salida;
}

bool EsBase64Url(QStringView texto) {
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        const bool valido = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                            u == '-' || u == '_';
        if (!valido) return false;
    }
    // Unpadded base64 can never leave a single character over in its last group, as 6 bits make no
    // byte; an empty code passes this test.
    return texto.size() % 4 != 1;
}

} // namespace

void TextCipher::Cifrar(const QString& texto) {
    m_resultado.clear();
    if (texto.isEmpty()) return;
    IniciarSodio();
    const QByteArray plano = texto.toUtf8();
    QByteArray sal(kSal, Qt::Uninitialized);
    randombytes_buf(sal.data(), size_t(sal.size()));
    // For a 5-byte UTF-8 text the body is 16 + 5 + 8 = 29 bytes, which encodes to 39 characters,
    // 43 with the prefix.
    const QByteArray cuerpo = sal + Mezclar(plano, Flujo(sal, plano.size())) + Control(sal, plano);
    m_resultado = kPrefijo + QString::fromLatin1(cuerpo.toBase64(QByteArray::Base64UrlEncoding |
                                                                 QByteArray::OmitTrailingEquals));
}

void TextCipher::Descifrar(const QString& texto) {
    m_resultado.clear();
    if (!texto.startsWith(kPrefijo)) return;
    const QStringView codigo = QStringView(texto).mid(kPrefijo.size());
    if (!EsBase64Url(codigo)) return;
    const auto decodificado = QByteArray::fromBase64Encoding(
        codigo.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado) return;
    const QByteArray& cuerpo = *decodificado;
    // A body of exactly 24 bytes carries an empty cipher text and can only give an empty result.
    if (cuerpo.size() < kSal + kControl) return;
    IniciarSodio();
    const QByteArray sal = cuerpo.left(kSal);
    const QByteArray cifrado = cuerpo.mid(kSal, cuerpo.size() - kSal - kControl);
    const QByteArray plano = Mezclar(cifrado, Flujo(sal, cifrado.size()));
    const QByteArray control = cuerpo.right(kControl);
    // sodium_memcmp takes the same time wherever the bytes differ; a mismatch means an altered or
    // wrong form and leaves the result empty.
    if (sodium_memcmp(control.constData(), Control(sal, plano).constData(), kControl) != 0) return;
    // Invalid UTF-8 in the deciphered bytes sets hasError, and that result is dropped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString resultado = utf8(plano);
    if (utf8.hasError()) return;
    m_resultado = resultado;
}
