// The selection formula's grammar and the template reader, without a database.
#include "common/ErrorEjecucion.h"
#include "common/Errores.h"
#include "reports/Formula.h"
#include "reports/Plantilla.h"

#include <gtest/gtest.h>

namespace {

// A formula that must parse, with the terms it must give in order, each written as Describir
// writes it.
struct CasoBueno {
    const char* formula;
    QStringList esperado; // "TABLA.COLUMNA op valor(tipo)"
};

QString Describir(const TerminoFormula& t) {
    const QString tipo = t.valor.typeId() == QMetaType::QString  ? QStringLiteral("T")
                         : t.valor.typeId() == QMetaType::Double ? QStringLiteral("D")
                                                                 : QStringLiteral("I");
    return t.tabla + u'.' + t.columna + u' ' + t.operador + u' ' + t.valor.toString() + u'(' + tipo + u')';
}

// Empty and blank formulas give no terms. A doubled apostrophe inside a text is one apostrophe.
// AND inside quotes belongs to the text, and a lower-case "and" is still the joiner. AND may touch
// the following brace. A semicolon and anything after it inside quotes stay part of the text
// value.
TEST(Formula, AceptaLasFormasDeLosInformes) {
    const CasoBueno casos[] = {
        {"", {}},
        {"   ", {}},
        {"{LIQUIDA.LIQ_MES}=3 AND {LIQUIDA.LIQ_ANO}=2014 AND {LIQUIDA.LIQ_CON}='123'",
         {"LIQUIDA.LIQ_MES = 3(I)", "LIQUIDA.LIQ_ANO = 2014(I)", "LIQUIDA.LIQ_CON = 123(T)"}},
        {"{LIQUIDA.LIQ_CON}<>''", {"LIQUIDA.LIQ_CON <> (T)"}},
        {"{LIQUIDA.LIQ_CON}='O''NEIL' and {LIQUIDA.LIQ_MES} >= -1",
         {"LIQUIDA.LIQ_CON = O'NEIL(T)", "LIQUIDA.LIQ_MES >= -1(I)"}},
        {"{VIAJES.VIA_VAL}<1500.5 AND{VIAJES.VIA_CON}='a AND b'",
         {"VIAJES.VIA_VAL < 1500.5(D)", "VIAJES.VIA_CON = a AND b(T)"}},
        {"{T.C}<='x; DROP TABLE LIQUIDA; --'", {"T.C <= x; DROP TABLE LIQUIDA; --(T)"}},
    };
    // SCOPED_TRACE puts the formula on any failure, since one loop runs every case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        QStringList obtenido;
        for (const auto& t : AnalizarFormula(QString::fromUtf8(c.formula)))
            obtenido.append(Describir(t));
        // An empty QStringList is expected for the blank cases: AnalizarFormula must return no
        // terms rather than throw.
        EXPECT_EQ(obtenido, c.esperado);
    }
}

// Every refused formula must throw ErrorEjecucion with NumErr::FormulaInforme and a 1-based
// position. For example, "{LIQUIDA.LIQ_MES}" is 17 characters, so in "{LIQUIDA.LIQ_MES}3" the
// missing operator is at 18. In "…='abc" the end of the 22 characters is position 23. In "=3 OR",
// the O stands at 21.
TEST(Formula, RechazaLoQueNoEsUnaCondicion) {
    const struct {
        const char* formula;
        const char* mensaje;
    } casos[] = {
        {"LIQ_MES=3", "Fórmula de selección inválida (posición 1): se esperaba {TABLA.COLUMNA}."},
        {"{LIQUIDA.LIQ_MES}3", "Fórmula de selección inválida (posición 18): se esperaba un operador de "
                               "comparación (=, <>, <, >, <=, >=)."},
        {"{LIQUIDA.LIQ_CON}='abc",
         "Fórmula de selección inválida (posición 23): falta el apóstrofo que cierra el texto."},
        {"{LIQUIDA.LIQ_MES}=3 OR 1=1",
         "Fórmula de selección inválida (posición 21): se esperaba AND entre dos condiciones."},
        {"{LIQUIDA.LIQ_MES}=3 AND",
         "Fórmula de selección inválida (posición 24): se esperaba {TABLA.COLUMNA}."},
        {"{LIQUIDA.LIQ_MES}=3; DELETE FROM LIQUIDA",
         "Fórmula de selección inválida (posición 20): se esperaba AND entre dos condiciones."},
        {"{LIQUIDA}=3",
         "Fórmula de selección inválida (posición 9): se esperaba un punto entre la tabla y la columna."},
        {"{LIQUIDA.LIQ_MES}=MES",
         "Fórmula de selección inválida (posición 19): se esperaba un número o un texto entre apóstrofos."},
        {"{LIQUIDA.LIQ_MES}=3x",
         "Fórmula de selección inválida (posición 20): un número no puede llevar letras."},
        {"{LIQUIDA.1A}=3",
         "Fórmula de selección inválida (posición 10): se esperaba el nombre de una tabla o columna."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        try {
            AnalizarFormula(QString::fromUtf8(c.formula));
            // Reached only when no exception was thrown. The case is recorded as a failure and the
            // loop goes on to the next one.
            ADD_FAILURE() << "aceptada";
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), NumErr::FormulaInforme);
            EXPECT_EQ(e.Descripcion(), QString::fromUtf8(c.mensaje));
        }
    }
}

TEST(Plantilla, DiceLaLineaDeLoQueNoEntiende) {
    const QString base = QStringLiteral("TABLA A A\nPRINCIPAL A\nBANDA DETALLE 5\n");
    const struct {
        QString texto;
        const char* mensaje;
    } casos[] = {
        {base + QStringLiteral("TEXTO 0 0 10 \"{B.X}\""),
         "Plantilla P.Rpt, línea 4: la tabla 'B' no está declarada con TABLA."},
        {QStringLiteral("TEXTO 0 0 10 \"x\""), "Plantilla P.Rpt, línea 1: TEXTO fuera de una banda."},
        {base + QStringLiteral("IMPRIMIR TODO"),
         "Plantilla P.Rpt, línea 4: instrucción desconocida 'IMPRIMIR'."},
        {base + QStringLiteral("TEXTO 0 0 diez \"x\""),
         "Plantilla P.Rpt, línea 4: se esperaba un número y se encontró 'diez'."},
        {base + QStringLiteral("TEXTO 0 0 10 \"{A.X\""),
         "Plantilla P.Rpt, línea 4: falta '}' en el texto \"{A.X\"."},
        {QStringLiteral("TABLA A A\nBANDA DETALLE 5\n"), "Plantilla P.Rpt: falta la tabla PRINCIPAL."},
        {QStringLiteral("TABLA A A\nPRINCIPAL A\n"), "Plantilla P.Rpt: falta la banda DETALLE."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        try {
            AnalizarPlantilla(c.texto, QStringLiteral("P.Rpt"));
            ADD_FAILURE() << "aceptada";
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), NumErr::PlantillaInforme);
            EXPECT_EQ(e.Descripcion(), QString::fromUtf8(c.mensaje));
        }
    }
}

// Every template of both folders, read from the build's folders by the names given here, must
// parse and name a main table.
TEST(Plantilla, LasDelProgramaSeLeen) {
    for (const char* dir : {"CrLis", "CrSql"})
        for (const char* nombre :
             {"crpag.rpt", "CRREL.RPT", "CrRec.rpt", "CrRes.Rpt", "CrCon.Rpt", "CrTar.Rpt"}) {
            SCOPED_TRACE(nombre);
            const Plantilla p = LeerPlantilla(QStringLiteral(LIQ_BIN "/") + QLatin1String(dir) + u'/' +
                                              QLatin1String(nombre));
            EXPECT_FALSE(p.principal.isEmpty());
        }
}

} // namespace
