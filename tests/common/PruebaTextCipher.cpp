/*
 * Checks the stored form made by the text cipher. A round trip restores any text, including
 * accents, quotes and long runs, and empty text stays empty both ways. A non-empty stored form is
 * lq1. followed only by letters, digits, underscore and hyphen. Two encryptions of the same text
 * differ, and input that is altered, cut, padded or prefixed decrypts to an empty result.
 */
#include "data/TextCipher.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(TextCipher, IdaYVuelta) {
    const QStringList textos = {QStringLiteral("clave"), QStringLiteral("Contraseña Ñandú áéíóú ü €"),
                                QStringLiteral("a;b=c pwd=x'\""), QString(300, QLatin1Char('z')), QString()};
    const QRegularExpression guardable(QStringLiteral("^lq1\\.[A-Za-z0-9_-]+$"));
    for (const QString& texto : textos) {
        TextCipher cifrador;
        cifrador.Cifrar(texto);
        const QString guardado = cifrador.Resultado();
        if (texto.isEmpty()) {
            EXPECT_TRUE(guardado.isEmpty());
        } else {
            EXPECT_TRUE(guardable.match(guardado).hasMatch()) << guardado.toStdString();
            // The stored form must not show the plain text anywhere inside it.
            EXPECT_FALSE(guardado.contains(texto));
        }
        TextCipher descifrador;
        descifrador.Descifrar(guardado);
        EXPECT_EQ(descifrador.Resultado(), texto);
    }
}

TEST(TextCipher, DosCifradosDifieren) {
    TextCipher a;
    TextCipher b;
    a.Cifrar(QStringLiteral("clave"));
    b.Cifrar(QStringLiteral("clave"));
    // Equal inputs give different stored forms, so the output depends on more than the text alone.
    EXPECT_NE(a.Resultado(), b.Resultado());
}

TEST(TextCipher, LoQueNoEsUnaFormaGuardadaDaVacio) {
    TextCipher cifrador;
    cifrador.Cifrar(QStringLiteral("clave"));
    const QString bueno = cifrador.Resultado();
    QString alterado = bueno;
    // Index 10 lies past the four-character prefix. Writing B when the character already holds A
    // guarantees that it really changes.
    alterado[10] = alterado[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    const QStringList malos = {
        QStringLiteral("clave"),
        QStringLiteral("lq1."),
        QStringLiteral("lq1.AAAA"),
        QStringLiteral("lq1.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
        bueno.chopped(1),
        bueno.chopped(2),
        bueno + QStringLiteral("A"),
        bueno + QStringLiteral("="),
        QStringLiteral(" ") + bueno,
        QStringLiteral("LQ1.") + bueno.mid(4),
        alterado,
        bueno.left(8) + QStringLiteral("+/") + bueno.mid(10),
    };
    // Each bad input uses a fresh object, so an empty result cannot come from leftover state.
    for (const QString& malo : malos) {
        TextCipher t;
        t.Descifrar(malo);
        EXPECT_TRUE(t.Resultado().isEmpty()) << malo.toStdString();
    }
    TextCipher t;
    t.Descifrar(bueno);
    EXPECT_EQ(t.Resultado(), QStringLiteral("clave"));
    // A failed decryption clears the previous good result instead of keeping it.
    t.Descifrar(QStringLiteral("basura"));
    EXPECT_TRUE(t.Resultado().isEmpty());
}
