/*
 * Checks clsEnc40 with round trips over random texts, hand-built ciphers and malformed input.
 * Encrytar stores the reversed input in EnyCadena and puts the cipher in EnyNuevaCadena; the
 * cipher is one header character longer than the text. Decrytar of that cipher on a fresh object
 * gives the text back. The header's Windows-1252 code carries the shift, so the tests read it
 * through an encoder rather than as a UTF-16 value. Every failure must empty the result and show
 * exactly one box.
 */
#include "common/clsEnc40.h"
#include "soporte/Soporte.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringEncoder>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Draws texts over the characters the host allows in its passwords.
QString TextoAlAzar(QRandomGenerator& azar) {
    // Holds ñ, Ñ, both quote marks and a backslash. The length drawn below runs from 1 to 24,
    // because bounded excludes its upper end.
    static const QString alfabeto = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstu"
                                                   "vwxyzñÑ .,;:-_!?¿¡'\"()[]{}/\\*+=#$%&@|~^`<>");
    QString texto;
    const int largo = azar.bounded(1, 25);
    for (int i = 0; i < largo; ++i)
        texto += alfabeto[azar.bounded(int(alfabeto.size()))];
    return texto;
}

QByteArray Ansi(const QString& texto) {
    // The checks fail the test if the encoder is unavailable or the text holds a character it
    // cannot encode.
    QStringEncoder cp1252("windows-1252");
    EXPECT_TRUE(cp1252.isValid());
    const QByteArray codigos = cp1252(texto);
    EXPECT_FALSE(cp1252.hasError());
    return codigos;
}

QString Invertido(const QString& texto) {
    // Reverses by UTF-16 units, which is enough for the alphabet above.
    QString salida;
    for (auto i = texto.size(); i > 0; --i)
        salida += texto[i - 1];
    return salida;
}

} // namespace

TEST(clsEnc40, IdaYVueltaConCualquierDesplazamiento) {
    MensajesDePrueba mensajes;
    clsEnc40 enc(&mensajes);
    // The fixed seed keeps the 2000 draws the same on every run.
    QRandomGenerator azar(20140301);
    QSet<int> desplazamientos;
    for (int i = 0; i < 2000; ++i) {
        const QString texto =
            i == 0 ? QStringLiteral("0123456789 aeiouAEIOU ñÑ bcdxyzBCDXYZ") : TextoAlAzar(azar);
        enc.Encrytar(texto);
        const QString cifrado = enc.EnyNuevaCadena();
        // The ASSERT stops at the first wrong length, since the checks after it read the cipher's
        // first character.
        ASSERT_EQ(cifrado.size(), texto.size() + 1) << texto.toStdString();
        EXPECT_EQ(enc.EnyCadena(), Invertido(texto));
        // The header, read as a Windows-1252 code by the platform's own converter, is 3 * shift + 11.
        const int cabecera = static_cast<unsigned char>(Ansi(cifrado).at(0));
        EXPECT_EQ((cabecera - 11) % 3, 0);
        // For example, header 116 gives (116 - 11) / 3 = 35.
        desplazamientos.insert((cabecera - 11) / 3);

        // A fresh object, so decryption can depend only on the cipher and not on state left by
        // Encrytar.
        clsEnc40 otro(&mensajes);
        otro.Decrytar(cifrado);
        ASSERT_EQ(otro.EnyNuevaCadena(), texto) << "cifrado " << cifrado.toStdString();
    }
    EXPECT_TRUE(mensajes.cajas.isEmpty());
    // 26 distinct shifts between 35 and 60 means every shift in that range was drawn at least
    // once.
    EXPECT_EQ(desplazamientos.size(), 26);
    EXPECT_EQ(*std::min_element(desplazamientos.begin(), desplazamientos.end()), 35);
    EXPECT_EQ(*std::max_element(desplazamientos.begin(), desplazamientos.end()), 60);
}

TEST(clsEnc40, DosCifradosDelMismoTextoSueleDiferir) {
    clsEnc40 enc;
    QSet<QString> cifrados;
    for (int i = 0; i < 20; ++i) {
        enc.Encrytar(QStringLiteral("Clave2014"));
        cifrados.insert(enc.EnyNuevaCadena());
    }
    // The shift is drawn on each call, so twenty ciphers of one text should not all match; the
    // check needs only two to differ.
    EXPECT_GT(cifrados.size(), 1);
}

TEST(clsEnc40, CifradoConocido) {
    // Header 'w' (119) carries the shift 36; the vowel of position 1 turns into the digit 0
    // and back, ñ travels as code 254.
    clsEnc40 enc;
    // The body order comes back reversed: [vowel code, 254] gives "ñe".
    enc.Decrytar(QStringLiteral("w") + QChar(0x30 + 36) + QChar(254));
    EXPECT_EQ(enc.EnyNuevaCadena(), QStringLiteral("ñe"));
}

TEST(clsEnc40, EntradasCortasYVacias) {
    MensajesDePrueba mensajes;
    clsEnc40 enc(&mensajes);
    // A stale result must not survive a call that produces nothing.
    enc.SetEnyNuevaCadena(QStringLiteral("previo"));
    // A header with no body gives an empty result and no box.
    enc.Decrytar(QStringLiteral("x"));
    EXPECT_TRUE(enc.EnyNuevaCadena().isEmpty());

    clsEnc40 vacio(&mensajes);
    vacio.SetEnyNuevaCadena(QStringLiteral("previo"));
    // With no argument and nothing stored, the result is empty.
    vacio.Encrytar();
    EXPECT_TRUE(vacio.EnyNuevaCadena().isEmpty());
    vacio.Decrytar(QString());
    EXPECT_TRUE(vacio.EnyNuevaCadena().isEmpty());
    EXPECT_TRUE(mensajes.cajas.isEmpty());
}

TEST(clsEnc40, UnArgumentoEnBlancoReusaEnyCadena) {
    clsEnc40 enc;
    enc.Encrytar(QStringLiteral("abc1"));
    ASSERT_EQ(enc.EnyCadena(), QStringLiteral("1cba"));
    enc.Encrytar(QStringLiteral("   ")); // works on the stored (reversed) input
    // Encrypting "1cba" stores its reversal.
    EXPECT_EQ(enc.EnyCadena(), QStringLiteral("abc1"));
    const QString cifrado = enc.EnyNuevaCadena();
    clsEnc40 otro;
    // The cipher goes in through SetEnyCadena, and the blank argument makes Decrytar read it from
    // there; the result is the text that was encrypted the second time.
    otro.SetEnyCadena(cifrado);
    otro.Decrytar(QStringLiteral("  "));
    EXPECT_EQ(otro.EnyNuevaCadena(), QStringLiteral("1cba"));
}

TEST(clsEnc40, LosCodigos254Y255SeLeenComoEnie) {
    // With shift 40 (header 131, 'ƒ' in Windows-1252) the plain codes 214 and 215 would land on
    // 254 and 255: they come back as ñ and Ñ.
    const QChar cabecera(0x0192);
    clsEnc40 enc;
    enc.Decrytar(QString(cabecera) + QChar(254) + QChar(255));
    // Again reversed: 254 comes first in the body and ends up as the last character, ñ.
    EXPECT_EQ(enc.EnyNuevaCadena(), QStringLiteral("Ññ"));
}

TEST(clsEnc40, UnTextoMalFormadoFallaConMensaje) {
    struct Caso {
        QString texto;
        bool cifrar;
        QString prefijo;
    };
    // Two inputs fail in decryption and two in encryption; the message prefix names the failing
    // function.
    const std::vector<Caso> casos = {
        {QStringLiteral("A") + QChar(5), false, QStringLiteral("Error en función Decryptar: ")},
        {QStringLiteral("w中"), false, QStringLiteral("Error en función Decryptar: ")},
        {QStringLiteral("clave中"), true, QStringLiteral("Error en función Encryptar: ")},
        {QStringLiteral("Ú"), true, QStringLiteral("Error en función Encryptar: ")},
    };
    for (const auto& c : casos) {
        MensajesDePrueba mensajes;
        clsEnc40 enc(&mensajes);
        enc.SetEnyNuevaCadena(QStringLiteral("previo"));
        if (c.cifrar) {
            // Ú (218) plus any shift from 38 up passes 255; draw until one does.
            for (int i = 0; i < 200 && mensajes.cajas.isEmpty(); ++i)
                enc.Encrytar(c.texto);
        } else {
            enc.Decrytar(c.texto);
        }
        // The Ú case may succeed on earlier draws, but the failing call still leaves the result
        // empty.
        EXPECT_TRUE(enc.EnyNuevaCadena().isEmpty()) << c.texto.toStdString();
        ASSERT_EQ(mensajes.cajas.size(), 1) << c.texto.toStdString();
        EXPECT_EQ(mensajes.cajas[0].texto,
                  c.prefijo + QStringLiteral("Llamada a procedimiento o argumento no válidos"));
        // Style 16 and a title written "Error No.5" with no space, unlike the "Error No. " titles
        // of ClsErr.
        EXPECT_EQ(mensajes.cajas[0].estilo, 16);
        EXPECT_EQ(mensajes.cajas[0].titulo, QStringLiteral("Error No.5"));
    }
}
