/*
 * Checks that TraducirSql rewrites one SQL text into each engine's dialect, and that TokenizarSql
 * splits SQL into tokens whose texts rejoin into the input unchanged. The first test walks a table
 * of cases, each giving the input and the exact text expected for the desktop engine and for
 * PostgreSQL. The second test checks the round trip and how an unterminated literal is tokenized.
 */
#include "AyudaDatos.h"

#include "data/Dialecto.h"

#include <gtest/gtest.h>

namespace {

// One table row: the input, then the exact output expected for Motor::Escritorio (the sqlite
// field) and for Motor::PostgreSql.
struct CasoDialecto {
    const char* entrada;
    const char* sqlite;
    const char* postgres;
};

// The cases set the rules. '+' becomes '||' only where an operand is a string literal or a
// parenthesised string chain, so A+B, A + 1, 1 + 2 and unary +5 stay. MONTH, YEAR and DAY become a
// CAST over strftime or EXTRACT only when written as a call, in any case and with or without a
// space before '('; bare YEAR and T.MONTH stay. Bracketed names always become double-quoted on the
// desktop engine. PostgreSQL keeps the quotes only for a name that needs them, such as one
// containing a space.
TEST(Dialecto, TraduceCadaFormaParaCadaMotor) {
    const std::vector<CasoDialecto> casos = {
        {"SELECT CON_COD,CON_DES + ' ' + CON_COD AS DSCON FROM CONCEPTOS",
         "SELECT CON_COD,CON_DES || ' ' || CON_COD AS DSCON FROM CONCEPTOS",
         "SELECT CON_COD,CON_DES || ' ' || CON_COD AS DSCON FROM CONCEPTOS"},
        {"SELECT NIT_NIT,NIT_NOM + ' '+ NIT_NIT AS DSNIT FROM NIT",
         "SELECT NIT_NIT,NIT_NOM || ' '|| NIT_NIT AS DSNIT FROM NIT",
         "SELECT NIT_NIT,NIT_NOM || ' '|| NIT_NIT AS DSNIT FROM NIT"},
        // Numeric '+' stays, also beside a string chain of the same statement.
        {"SELECT A+B, A + 1, C + 'x' FROM T WHERE N = 1 + 2",
         "SELECT A+B, A + 1, C || 'x' FROM T WHERE N = 1 + 2",
         "SELECT A+B, A + 1, C || 'x' FROM T WHERE N = 1 + 2"},
        {"SELECT (A + 'x') + B FROM T", "SELECT (A || 'x') || B FROM T", "SELECT (A || 'x') || B FROM T"},
        {"SELECT 'it''s' + A FROM T WHERE X = +5", "SELECT 'it''s' || A FROM T WHERE X = +5",
         "SELECT 'it''s' || A FROM T WHERE X = +5"},
        {"SELECT X FROM T WHERE MONTH(PLA_FEC)=3 AND YEAR(PLA_FEC)=2014",
         "SELECT X FROM T WHERE CAST(strftime('%m', PLA_FEC) AS INTEGER)=3 AND CAST(strftime('%Y', PLA_FEC) "
         "AS "
         "INTEGER)=2014",
         "SELECT X FROM T WHERE CAST(EXTRACT(MONTH FROM PLA_FEC) AS INTEGER)=3 AND CAST(EXTRACT(YEAR FROM "
         "PLA_FEC) "
         "AS INTEGER)=2014"},
        {"SELECT day (M.Fecha) FROM T AS M", "SELECT CAST(strftime('%d', M.Fecha) AS INTEGER) FROM T AS M",
         "SELECT CAST(EXTRACT(DAY FROM M.Fecha) AS INTEGER) FROM T AS M"},
        {"SELECT YEAR, T.MONTH FROM T", "SELECT YEAR, T.MONTH FROM T", "SELECT YEAR, T.MONTH FROM T"},
        {"SELECT [CON COD],[CON_DES] FROM [CONCEPTOS]", "SELECT \"CON COD\",\"CON_DES\" FROM \"CONCEPTOS\"",
         "SELECT \"CON COD\",CON_DES FROM CONCEPTOS"},
        // Literals, quoted names and comments are never touched.
        {"SELECT 'a + b', 'MONTH(x)', \"A+'b'\" FROM T -- X + 'y'\nWHERE Z='[q]'",
         "SELECT 'a + b', 'MONTH(x)', \"A+'b'\" FROM T -- X + 'y'\nWHERE Z='[q]'",
         "SELECT 'a + b', 'MONTH(x)', \"A+'b'\" FROM T -- X + 'y'\nWHERE Z='[q]'"},
        {"((( VIAJES LEFT JOIN LKPLA ON VIAJES.VIA_NUM=LKPLA.PLA_NUM ) LEFT JOIN LKCIU AS O ON "
         "LKPLA.PLA_ORI=O.CIU_COD "
         ")",
         "((( VIAJES LEFT JOIN LKPLA ON VIAJES.VIA_NUM=LKPLA.PLA_NUM ) LEFT JOIN LKCIU AS O ON "
         "LKPLA.PLA_ORI=O.CIU_COD "
         ")",
         "((( VIAJES LEFT JOIN LKPLA ON VIAJES.VIA_NUM=LKPLA.PLA_NUM ) LEFT JOIN LKCIU AS O ON "
         "LKPLA.PLA_ORI=O.CIU_COD "
         ")"},
        {"INSERT INTO T (A,B) VALUES (-1,'2014-03-05 10:00:00')",
         "INSERT INTO T (A,B) VALUES (-1,'2014-03-05 10:00:00')",
         "INSERT INTO T (A,B) VALUES (-1,'2014-03-05 10:00:00')"},
        {"SELECT UPPER(A + 'x') FROM T WHERE MONTH(F + 1)=2",
         "SELECT UPPER(A || 'x') FROM T WHERE CAST(strftime('%m', F + 1) AS INTEGER)=2",
         "SELECT UPPER(A || 'x') FROM T WHERE CAST(EXTRACT(MONTH FROM F + 1) AS INTEGER)=2"},
    };
    // Every case is checked against both engines, and streaming c.entrada labels any failure with
    // its input.
    for (const CasoDialecto& c : casos) {
        const QString entrada = QString::fromUtf8(c.entrada);
        EXPECT_EQ(TraducirSql(entrada, Motor::Escritorio), QString::fromUtf8(c.sqlite)) << c.entrada;
        EXPECT_EQ(TraducirSql(entrada, Motor::PostgreSql), QString::fromUtf8(c.postgres)) << c.entrada;
    }
}

// The round trip must hold across a doubled quote inside a literal and inside a quoted name, a
// block comment, a line comment at the end, a bracketed name containing ']]', '<>' and a number
// with a signed exponent.
TEST(Dialecto, LosTokensDevuelvenElTextoIntacto) {
    const QString sql =
        QStringLiteral("SELECT a.b, 'x''y' + \"q\"\"r\" /* c */ FROM [t]]u] WHERE n<>1.5e+3 -- fin");
    QString unido;
    for (const Token& t : TokenizarSql(sql))
        unido += t.texto;
    EXPECT_EQ(unido, sql);
    // An unclosed literal must still give exactly one token of type Cadena rather than failing or
    // splitting.
    const QVector<Token> tokens = TokenizarSql(QStringLiteral("'sin cerrar"));
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].tipo, TipoToken::Cadena);
}

} // namespace
