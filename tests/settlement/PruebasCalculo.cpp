// The payroll figures computed alone, from the inputs of the settlement window.
#include "common/ErrorEjecucion.h"
#include "settlement/Calculo.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Dereferences the result of DesdeTexto unchecked, so every literal in the cases must parse.
Moneda M(const char* texto) {
    return *Moneda::DesdeTexto(QString::fromLatin1(texto));
}

// Figures are compared as std::string so that gtest prints both values on a failure.
std::string Texto(const Moneda& m) {
    return m.ATexto().toStdString();
}

} // namespace

TEST(Calculo, FigurasDeLaLiquidacion) {
    // Each case holds the inputs by their letter (T totViajes, A totAnticipos, B salario, S
    // seguridad, F telefono, V otrosDevengados, D otrosDeducidos, P saldoAnterior, p porcentaje)
    // and the seven expected results.
    struct Caso {
        const char* nombre;
        const char *T, *A, *B, *S, *F, *V, *D, *P;
        float p;
        // X, O, E, R, B + X, T + V, Saldo a Pagar
        const char *X, *O, *E, *R, *sub, *dev, *pagar;
    };
    // The first case traced: X = (2,000,000 − 600,000) × 10 / 100 = 140,000; E = 500,000 + 24,000
    // = 524,000; B + X = 740,000; 740,000 − 524,000 = 216,000 to pay.
    const std::vector<Caso> casos = {
        {"ejemplo de la hoja de pago", "2000000", "500000", "600000", "24000", "0", "0", "0", "0", 10,
         "140000", "1260000", "524000", "1476000", "740000", "2000000", "216000"},
        {"viajes por debajo del salario: sin auxilio, otros conceptos con V", "500000", "100000", "600000",
         "24000", "10000", "150000", "20000", "0", 10, "0", "50000", "154000", "496000", "600000", "650000",
         "446000"},
        {"viajes por debajo del salario: otros conceptos no bajan de 0", "500000", "0", "600000", "0", "0",
         "0", "0", "0", 10, "0", "0", "0", "500000", "600000", "500000", "600000"},
        {"sin viajes: el saldo en caja parte del salario", "0", "0", "600000", "24000", "0", "30000", "5000",
         "0", 10, "0", "0", "29000", "601000", "600000", "30000", "571000"},
        {"sin viajes ni salario: otros conceptos son los devengados", "0", "0", "0", "0", "0", "30000", "0",
         "0", 10, "0", "30000", "0", "30000", "0", "30000", "0"},
        {"porcentaje 0: todo el exceso va a otros conceptos", "2000000", "500000", "600000", "24000", "0",
         "100000", "0", "0", 0, "0", "1500000", "524000", "1576000", "600000", "2100000", "76000"},
        {"saldo anterior negativo: baja ambos saldos", "2000000", "500000", "600000", "24000", "0", "0", "0",
         "-300000.5", 10, "140000", "1260000", "524000", "1175999.5", "740000", "2000000", "-84000.5"},
        {"centavos y el porcentaje 8.5", "1234567.89", "100000.01", "1000000", "40000", "12000.5", "0.25",
         "999.99", "0", 8.5f, "19938.2707", "214629.8693", "153000.5", "1081567.64", "1019938.2707",
         "1234568.14", "866937.7707"},
    };
    for (const Caso& c : casos) {
        // All cases share one test, so the case name labels each failure.
        SCOPED_TRACE(c.nombre);
        Liquidacion::Entrada e;
        e.totViajes = M(c.T);
        e.totAnticipos = M(c.A);
        e.salario = M(c.B);
        e.seguridad = M(c.S);
        e.telefono = M(c.F);
        e.otrosDevengados = M(c.V);
        e.otrosDeducidos = M(c.D);
        e.saldoAnterior = M(c.P);
        e.porcentaje = c.p;
        const Liquidacion::Resultado r = Liquidacion::Calcular(e);
        EXPECT_EQ(Texto(r.auxilio), c.X);
        EXPECT_EQ(Texto(r.otrosConceptos), c.O);
        EXPECT_EQ(Texto(r.totDeducido), c.E);
        EXPECT_EQ(Texto(r.saldoCaja), c.R);
        EXPECT_EQ(Texto(r.subTotal), c.sub);
        EXPECT_EQ(Texto(r.totDevengado), c.dev);
        EXPECT_EQ(Texto(r.saldoPagar), c.pagar);
    }
}

// The allowance is the double (T - B) x p / 100 taken to ten-thousandths with halves to the even
// one; the percentage is a single and counts with its binary value.
TEST(Calculo, AuxilioRedondeaComoUnaConversionAMoneda) {
    struct Caso {
        const char* diferencia; // T - B
        float p;
        const char* auxilio;
    };
    const std::vector<Caso> casos = {
        {"1000000", 10, "100000"},
        // 8.5 is exact in a single: exact halves go to the even ten-thousandth.
        {"0.01", 8.5f, "0.0008"},           // 8.5 ten-thousandths
        {"0.05", 8.5f, "0.0042"},           // 42.5
        {"0.09", 8.5f, "0.0076"},           // 76.5
        {"1000000.09", 8.5f, "85000.0076"}, // 850000076.5
        {"1000000.03", 8.5f, "85000.0026"}, // 850000025.5
        {"1000000.0065", 10, "100000.0006"},
        {"0.0001", 50, "0"},      // 0.5 ten-thousandths
        {"0.0005", 50, "0.0002"}, // 2.5
        // 8.3 is not: as a single it is 8.30000019073..., which shows in the fourth decimal.
        {"1000000", 8.3f, "83000.0019"},
        // Trips below the salary give no allowance.
        {"-1000000", 10, "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.diferencia) + " x " + std::to_string(c.p));
        const Moneda salario = M("600000");
        // T is built as the salary plus the difference, so only T − B matters and the 600,000 is
        // arbitrary.
        EXPECT_EQ(Texto(Liquidacion::Auxilio(salario + M(c.diferencia), salario, c.p)), c.auxilio);
    }
}

TEST(Calculo, DobleAMonedaRedondeaAlParYRechazaLoQueNoCabe) {
    // 0.00025 goes to 0.0002 and 0.00035 to 0.0004, with the same results mirrored for negatives,
    // showing halves going to the even digit; -1.23456 rounds normally to -1.2346.
    EXPECT_EQ(Texto(Liquidacion::DobleAMoneda(0.00025)), "0.0002");
    EXPECT_EQ(Texto(Liquidacion::DobleAMoneda(0.00035)), "0.0004");
    EXPECT_EQ(Texto(Liquidacion::DobleAMoneda(-0.00025)), "-0.0002");
    EXPECT_EQ(Texto(Liquidacion::DobleAMoneda(-0.00035)), "-0.0004");
    EXPECT_EQ(Texto(Liquidacion::DobleAMoneda(-1.23456)), "-1.2346");
    // NaN, infinity and 1e16 must each raise ErrorEjecucion with number 6; ADD_FAILURE records the
    // case when nothing is raised.
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e16}) {
        try {
            Liquidacion::DobleAMoneda(v);
            ADD_FAILURE() << v << " debía desbordar";
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), 6);
        }
    }
}
