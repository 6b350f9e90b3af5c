#include "data/SqlBuilder.h"

#include "common/Mensajes.h"
#include "soporte/Soporte.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    s.SepararRuta(QStringLiteral("c:\\Varsen30\\Backup\\copia.arj"));
    EXPECT_EQ(s.DirectorioRuta(), QStringLiteral("c:/Varsen30/Backup/"));
    EXPECT_EQ(s.ArchivoRuta(), QStringLiteral("copia.arj"));
    s.SepararRuta(QStringLiteral("solo.arj"));
    EXPECT_EQ(s.DirectorioRuta(), QString());
    EXPECT_EQ(s.ArchivoRuta(), QStringLiteral("solo.arj"));
}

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
