/*
 * Tests how SqlBuilder assembles statements from text parts and from CamposSql column/value lists,
 * and how it refuses inconsistent input. It also covers the text and path helpers, and ExisteRuta
 * and ValidarLista, which report through a message sink. A SqlBuilder given a MensajesDePrueba
 * pointer records each message box in mensajes.cajas, which lets the tests count and inspect them.
 * SepararRuta keeps its result in the builder for DirectorioRuta and ArchivoRuta to read.
 */
#include "data/SqlBuilder.h"

#include "common/ErrorEjecucion.h"
#include "common/Mensajes.h"
#include "soporte/Soporte.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// ArmarSelect takes fields, table, where, order and then group. An empty or blank part, like the "
// " order here, drops its clause, and GROUP BY follows WHERE. ArmarInsert with empty values and a
// query text uses that query in place of VALUES. ArmarDelete without a condition writes no WHERE.
TEST(SqlBuilder, ArmaLasSentenciasDejandoFueraLasPartesVacias) {
    const SqlBuilder s;
    EXPECT_EQ(s.ArmarSelect(QStringLiteral("CON_COD,CON_DES"), QStringLiteral("CONCEPTOS"), {},
                            QStringLiteral("CON_DES")),
              QStringLiteral("SELECT CON_COD,CON_DES FROM CONCEPTOS ORDER BY CON_DES"));
    EXPECT_EQ(
        s.ArmarSelect(QStringLiteral("TMP_ORI,COUNT(TMP_PLA) AS C"), QStringLiteral("TMPVIA"),
                      QStringLiteral("TMP_CON='1'"), QStringLiteral(" "), QStringLiteral("TMP_ORI")),
        QStringLiteral("SELECT TMP_ORI,COUNT(TMP_PLA) AS C FROM TMPVIA WHERE TMP_CON='1' GROUP BY TMP_ORI"));
    EXPECT_EQ(
        s.ArmarInsert(QStringLiteral("LOG"), QStringLiteral("LOG_USU,LOG_OBS"), QStringLiteral("'A','B'")),
        QStringLiteral("INSERT INTO LOG (LOG_USU,LOG_OBS) VALUES ('A','B')"));
    EXPECT_EQ(s.ArmarInsert(QStringLiteral("DETLIQUIDA"), QStringLiteral("DET_MES,DET_CON"), {},
                            QStringLiteral("SELECT -1,DET_CON FROM DETLIQUIDA")),
              QStringLiteral("INSERT INTO DETLIQUIDA (DET_MES,DET_CON) SELECT -1,DET_CON FROM DETLIQUIDA"));
    EXPECT_EQ(s.ArmarUpdate(QStringLiteral("PARAMETROS"), QStringLiteral("PAR_FEC='2014-04-01'")),
              QStringLiteral("UPDATE PARAMETROS SET PAR_FEC='2014-04-01'"));
    EXPECT_EQ(s.ArmarDelete(QStringLiteral("TMPVIA"), QStringLiteral("TMP_CON='1'")),
              QStringLiteral("DELETE FROM TMPVIA WHERE TMP_CON='1'"));
    EXPECT_EQ(s.ArmarDelete(QStringLiteral("TMPDED")), QStringLiteral("DELETE FROM TMPDED"));
}

// Valor takes column, value and a type letter. "T" quotes the text, doubles inner single quotes
// and drops trailing spaces. "I" writes the integer bare, and "N" turns a decimal comma into a
// point, so "1500,5" gives 1500.5. Expresion writes its text verbatim. The same list feeds both
// the INSERT column list and the UPDATE SET pairs, in insertion order.
TEST(SqlBuilder, CadaColumnaVaJuntoASuValor) {
    const SqlBuilder s;
    CamposSql fila(QStringLiteral(","));
    fila.Valor(QStringLiteral("TMP_CON"), QStringLiteral("O'Hara "), QStringLiteral("T"))
        .Valor(QStringLiteral("TMP_PLA"), 12, QStringLiteral("I"))
        .Valor(QStringLiteral("TMP_VAL"), QStringLiteral("1500,5"), QStringLiteral("N"))
        .Expresion(QStringLiteral("TMP_CUM"), QStringLiteral("Null"));
    EXPECT_EQ(s.ArmarInsert(QStringLiteral("TMPVIA"), fila),
              QStringLiteral(
                  "INSERT INTO TMPVIA (TMP_CON,TMP_PLA,TMP_VAL,TMP_CUM) VALUES ('O''Hara',12,1500.5,Null)"));
    EXPECT_EQ(
        s.ArmarUpdate(QStringLiteral("TMPVIA"), fila, QStringLiteral("TMP_PLA=1")),
        QStringLiteral(
            "UPDATE TMPVIA SET TMP_CON='O''Hara',TMP_PLA=12,TMP_VAL=1500.5,TMP_CUM=Null WHERE TMP_PLA=1"));

    // A multi-row insert writes the column list once and appends each row's values in vector
    // order. The rows must name the same columns, as the next test requires.
    CamposSql otra;
    otra.Valor(QStringLiteral("TMP_CON"), QStringLiteral("B"), QStringLiteral("T"))
        .Valor(QStringLiteral("TMP_PLA"), 13, QStringLiteral("I"))
        .Valor(QStringLiteral("TMP_VAL"), 7, QStringLiteral("N"))
        .Expresion(QStringLiteral("TMP_CUM"), QStringLiteral("'2014-03-02'"));
    EXPECT_EQ(s.ArmarInsert(QStringLiteral("TMPVIA"), std::vector<CamposSql>{fila, otra}),
              QStringLiteral("INSERT INTO TMPVIA (TMP_CON,TMP_PLA,TMP_VAL,TMP_CUM) VALUES "
                             "('O''Hara',12,1500.5,Null),('B',13,7,'2014-03-02')"));

    // ArmarInsertSelect uses the column names as the INSERT list and the Expresion texts as the
    // SELECT list, followed by FROM and the optional WHERE.
    CamposSql seleccion;
    seleccion.Expresion(QStringLiteral("DET_MES"), QStringLiteral("-1"))
        .Expresion(QStringLiteral("DET_CON"), QStringLiteral("DET_CON"));
    EXPECT_EQ(
        s.ArmarInsertSelect(QStringLiteral("DETLIQUIDA"), seleccion, QStringLiteral("DETLIQUIDA"),
                            QStringLiteral("DET_MES=3")),
        QStringLiteral(
            "INSERT INTO DETLIQUIDA (DET_MES,DET_CON) SELECT -1,DET_CON FROM DETLIQUIDA WHERE DET_MES=3"));
}

// Each lambda must throw ErrorEjecucion: an empty CamposSql for insert, update or insert-select,
// an empty row vector, and rows naming different columns (X against Y). The last lambda throws
// from Valor itself, when a type "N" value is not numeric, before any statement is built.
// Streaming i names the case that failed.
TEST(SqlBuilder, SentenciasSinColumnasOConFilasDistintasSeRehusan) {
    const SqlBuilder s;
    CamposSql a;
    a.Valor(QStringLiteral("X"), 1, QStringLiteral("I"));
    CamposSql b;
    b.Valor(QStringLiteral("Y"), 1, QStringLiteral("I"));
    const std::vector<std::function<void()>> casos = {
        [&] { s.ArmarInsert(QStringLiteral("T"), CamposSql()); },
        [&] { s.ArmarInsert(QStringLiteral("T"), std::vector<CamposSql>{}); },
        [&] {
            s.ArmarInsert(QStringLiteral("T"), std::vector<CamposSql>{a, b});
        },
        [&] { s.ArmarUpdate(QStringLiteral("T"), CamposSql()); },
        [&] { s.ArmarInsertSelect(QStringLiteral("T"), CamposSql(), QStringLiteral("U")); },
        [&] { a.Valor(QStringLiteral("Z"), QStringLiteral("uno"), QStringLiteral("N")); },
    };
    for (std::size_t i = 0; i < casos.size(); ++i)
        EXPECT_THROW(casos[i](), ErrorEjecucion) << i;
}

// NombreMes gives the Spanish month name for 1 to 12 and an empty string outside that range.
// RellenarIzquierda pads with zeros to the width but never truncates. Recortar keeps the first n
// characters, none for 0. Redondear rounds halves away from zero, so 2.5 gives 3 and -2.5 gives
// -3. BarraFinal turns backslashes into '/' and adds a trailing slash only when one is missing.
TEST(SqlBuilder, UtilidadesDeTexto) {
    SqlBuilder s;
    EXPECT_EQ(s.NombreMes(1), QStringLiteral("Enero"));
    EXPECT_EQ(s.NombreMes(9), QStringLiteral("Septiembre"));
    EXPECT_EQ(s.NombreMes(12), QStringLiteral("Diciembre"));
    EXPECT_EQ(s.NombreMes(13), QString());
    EXPECT_EQ(s.RellenarIzquierda(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(s.RellenarIzquierda(QStringLiteral("1234"), 3), QStringLiteral("1234"));
    EXPECT_EQ(s.Recortar(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(s.Recortar(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(s.Redondear(2.5), 3.0);
    EXPECT_EQ(s.Redondear(-2.5), -3.0);
    EXPECT_EQ(s.Redondear(2.49), 2.0);
    EXPECT_EQ(s.BarraFinal(QStringLiteral("c:\\Varsen30\\datos")), QStringLiteral("c:/Varsen30/datos/"));
    EXPECT_EQ(s.BarraFinal(QStringLiteral("/d/")), QStringLiteral("/d/"));
    // Each SepararRuta call replaces the stored parts. A bare file name leaves the directory
    // empty.
    s.SepararRuta(QStringLiteral("c:\\Varsen30\\Backup\\copia.arj"));
    EXPECT_EQ(s.DirectorioRuta(), QStringLiteral("c:/Varsen30/Backup/"));
    EXPECT_EQ(s.ArchivoRuta(), QStringLiteral("copia.arj"));
    s.SepararRuta(QStringLiteral("solo.arj"));
    EXPECT_EQ(s.DirectorioRuta(), QString());
    EXPECT_EQ(s.ArchivoRuta(), QStringLiteral("solo.arj"));
}

// The directory and file exist only with other letter case, so both lookups must succeed and show
// no box. For a missing path, the default text names the path with the exclamation style and the
// application title, and a given message replaces that text. A false fourth argument suppresses
// the box, which is why three failures leave two boxes.
TEST(SqlBuilder, ExisteRutaYValidarListaAvisan) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Varsen30/DATOS"));
    EscribirArchivo(dir.filePath(QStringLiteral("Varsen30/DATOS/DBINI.MDB")), QStringLiteral("x"));
    MensajesDePrueba mensajes;
    SqlBuilder s(&mensajes);
    EXPECT_TRUE(s.ExisteRuta(dir.path() + QStringLiteral("\\varsen30\\datos\\"), {}, true, true));
    EXPECT_TRUE(s.ExisteRuta(dir.path() + QStringLiteral("/VARSEN30/datos/dbini.mdb"), {}, false, true));
    EXPECT_TRUE(mensajes.cajas.isEmpty());

    const QString falta = dir.path() + QStringLiteral("/Otro");
    EXPECT_FALSE(s.ExisteRuta(falta, {}, true, true));
    EXPECT_FALSE(s.ExisteRuta(falta, QStringLiteral("No se puede iniciar la aplicación"), true, true));
    EXPECT_FALSE(s.ExisteRuta(falta, {}, true, false));
    ASSERT_EQ(mensajes.cajas.size(), 2);
    EXPECT_EQ(mensajes.cajas[0].texto, QStringLiteral("La ruta '%1' no existe!").arg(falta));
    EXPECT_EQ(mensajes.cajas[0].estilo, Msg::Exclamacion);
    EXPECT_EQ(mensajes.cajas[0].titulo, QStringLiteral("Liquidación de Rodavia"));
    EXPECT_EQ(mensajes.cajas[1].texto, QStringLiteral("No se puede iniciar la aplicación"));

    // ValidarLista accepts index 0 and rejects -1. Only the rejection without false as the third
    // argument shows a box, and its text names the field.
    mensajes.cajas.clear();
    EXPECT_TRUE(s.ValidarLista(0, QStringLiteral("Versión")));
    EXPECT_FALSE(s.ValidarLista(-1, QStringLiteral("Versión")));
    EXPECT_FALSE(s.ValidarLista(-1, QStringLiteral("Versión"), false));
    ASSERT_EQ(mensajes.cajas.size(), 1);
    EXPECT_EQ(mensajes.cajas[0].texto, QStringLiteral("Debe seleccionar un valor para el campo Versión."));
    EXPECT_EQ(mensajes.cajas[0].estilo, Msg::Exclamacion);
    EXPECT_EQ(mensajes.cajas[0].titulo, QStringLiteral("Valor Incorrecto"));
}

} // namespace
