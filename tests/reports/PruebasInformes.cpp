// The report engine on the program's own templates, on a desktop folder with a version 3 host
// and on the test server with a version 4 host: each report written to a PDF and read back as
// text, the CSV of the rows, a formula refused with nothing written, a report without rows.
#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Errores.h"
#include "common/Reloj.h"
#include "config/ClsIni.h"
#include "data/Motores.h"
#include "data/SqlBuilder.h"
#include "reports/ReportPrinter.h"
#include "soporte/ProgramaPrueba.h"
#include "soporte/Soporte.h"
#include "soporte/SoportePg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace PruebaPrograma;

namespace {

// Juan is the driver with two trips in March. Most formulas below select him by this
// identification.
const QString Juan = QStringLiteral("79100200");
// An identification with an apostrophe: the formula carries it doubled, the engine binds it.
const QString Oneil = QStringLiteral("79'100300");

// Two drivers, each with a vehicle, plus two places, two concepts and one rate whose first amount
// has decimals (850000.5). There is a single manifest: 1001, Juan's, from 11001 to 05001, dated
// 2014-03-03.
Datos DosConductores() {
    Datos d;
    d.empresa = QStringLiteral("TRANSPORTES DE PRUEBA S.A.");
    d.terceros = {{Juan, QStringLiteral("PÉREZ GÓMEZ JUAN"), QStringLiteral("C01")},
                  {Oneil, QStringLiteral("O'NEIL RUIZ PEDRO"), QStringLiteral("C02")}};
    d.vehiculos = {{QStringLiteral("ABC123"), Juan}, {QStringLiteral("XYZ987"), Oneil}};
    d.localidades = {{QStringLiteral("05001"), QStringLiteral("MEDELLÍN")},
                     {QStringLiteral("11001"), QStringLiteral("BOGOTÁ")}};
    d.conceptos = {{QStringLiteral("001"), QStringLiteral("HORAS EXTRAS"), QStringLiteral("DEV")},
                   {QStringLiteral("002"), QStringLiteral("PRESTAMO"), QStringLiteral("DED")}};
    d.tarifas = {{QStringLiteral("11001"), QStringLiteral("05001"), QStringLiteral("850000.5"),
                  QStringLiteral("200000")}};
    Manifiesto m;
    m.conductor = Juan;
    m.numero = 1001;
    m.cia = QStringLiteral("01");
    m.vehiculo = QStringLiteral("ABC123");
    m.fecha = QDate(2014, 3, 3);
    m.origen = QStringLiteral("11001");
    m.destino = QStringLiteral("05001");
    m.cumplido = QDate(2014, 3, 5);
    d.manifiestos = {m};
    return d;
}

// Quotes a value for SQL and doubles each apostrophe inside it: 79'100300 becomes '79''100300'.
QString Texto(const QString& s) {
    return u'\'' + QString(s).replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
}

// March 2014: Juan with the worked example (two trips), O'Neil with no trips, other concepts
// and a balance carried from February.
QStringList Liquidaciones() {
    // Juan's March row agrees with the slip's figures. Deductions are 500000 + 24000 = 524000. The
    // cash balance is 2000000 − 524000 = 1476000 (LIQ_SAL). The amount to pay is 600000 + 140000 −
    // 524000 = 216000.
    const QString liq =
        QStringLiteral("INSERT INTO LIQUIDA "
                       "(LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_FEC,LIQ_PLA,LIQ_BAS,LIQ_ODV,LIQ_TOT,LIQ_AUX,"
                       "LIQ_SEG,LIQ_ANT,LIQ_TEL,LIQ_OTR,LIQ_SAL,LIQ_SAN,LIQ_OBS,LIQ_USU) VALUES ");
    // Two March trips for Juan. 1200000 − 250000 = 950000 and 800000 − 250000 = 550000, giving the
    // totals 2000000, 500000 and 1500000 that the slip and the trip list expect.
    const QString via =
        QStringLiteral("INSERT INTO VIAJES (VIA_MES,VIA_PER,VIA_ANO,VIA_CON,VIA_NUM,VIA_CIA,VIA_FEC,"
                       "VIA_ANT,VIA_VAL,VIA_TIP) VALUES ");
    // O'Neil's two concepts, 50000 and 30000, are what the receipt totals to 80000.
    const QString det =
        QStringLiteral("INSERT INTO DETLIQUIDA (DET_MES,DET_PER,DET_ANO,DET_CDT,DET_CON,DET_VAL) VALUES ");
    // O'Neil's March row has 24000 + 10000 + 30000 = 64000 in deductions. The February row carries
    // −100000, so the amount to pay is 600000 − 64000 − 100000 = 436000. The summary's last total
    // is 1476000 + 486000 − 100000 = 1862000.
    return {
        liq + QStringLiteral(
                  "(3,0,2014,%1,'2014-03-31','ABC123',600000,0,2000000,140000,24000,500000,0,0,1476000,0,"
                  "'sin novedad','ADMIN')")
                  .arg(Texto(Juan)),
        liq +
            QStringLiteral("(3,0,2014,%1,'2014-03-31','XYZ987',600000,50000,0,0,24000,0,10000,30000,486000,0,"
                           "'debe firmar','ADMIN')")
                .arg(Texto(Oneil)),
        liq + QStringLiteral(
                  "(2,0,2014,%1,'2014-02-28','XYZ987',600000,0,0,0,0,0,0,0,-100000,-100000,'','ADMIN')")
                  .arg(Texto(Oneil)),
        via + QStringLiteral("(3,0,2014,%1,1001,'01','2014-03-03',250000,1200000,'PLT')").arg(Texto(Juan)),
        via + QStringLiteral("(3,0,2014,%1,7,'02','2014-03-20',250000,800000,'PLT')").arg(Texto(Juan)),
        det + QStringLiteral("(3,0,2014,%1,'001',50000)").arg(Texto(Oneil)),
        det + QStringLiteral("(3,0,2014,%1,'002',30000)").arg(Texto(Oneil)),
        QStringLiteral(
            "INSERT INTO TMPDED (TMP_CDT,TMP_DED,TMP_DEV) VALUES (%1,'PRESTAMO 30.000,00','HORAS EXTRAS "
            "50.000,00')")
            .arg(Texto(Oneil)),
    };
}

// pdftotext -layout of the file; the test fails when it cannot run.
QString LeerPdf(const QString& ruta) {
    // pdftotext must be on the PATH. With "-" as the output it writes the text to standard output.
    // A run longer than 30 seconds, or one that exits non-zero, records a failure and yields an
    // empty string.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext no pudo leer " << ruta.toStdString();
        return {};
    }
    // NFKC undoes the "fi" ligature of the fonts.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Whitespace runs as one blank, so the columns of -layout do not matter.
QString Simple(const QString& s) {
    // simplified() also trims both ends, so expected texts are written with single blanks.
    return s.simplified();
}

// Each test runs once per Motor. For PostgreSql, two temporary databases (the program's own and
// the host) are put into the data before the folder is built, so its settings point at the server.
class Informes : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        Datos datos = DosConductores();
        if (GetParam() == Motor::PostgreSql) {
            REQUIERE_POSTGRES();
            const ServidorPrueba pg = ServidorPrueba::Leer();
            m_propia = std::make_unique<BasePgTemporal>();
            m_host = std::make_unique<BasePgTemporal>();
            datos.servidor =
                Servidor{pg.servidor, pg.usuario, pg.clave, m_propia->Nombre(), m_host->Nombre()};
        }
        // The order matters. The folder is made from the data, then the liquidations are written
        // into its database, then the templates are copied (CrSql for the server, CrLis for the
        // desktop), and only then does ClsIni read the folder.
        programa = std::make_unique<CarpetaPrograma>(datos);
        Ejecutar(programa->CnnPropia(), Liquidaciones());
        const QString plantillas =
            GetParam() == Motor::PostgreSql ? QStringLiteral("CrSql") : QStringLiteral("CrLis");
        QDir().mkpath(programa->Dir() + plantillas);
        for (const auto& info : QDir(QStringLiteral(LIQ_BIN "/") + plantillas).entryInfoList(QDir::Files))
            QFile::copy(info.absoluteFilePath(), programa->Dir() + plantillas + u'/' + info.fileName());
        ini = std::make_unique<ClsIni>(programa->Dir(), err, sql, mensajes, reloj);
        ini->Iniciar();
        ASSERT_TRUE(ini->IniOk());
        ini->GetParVarsen();
    }

    // Prints the template into a PDF of the temporary folder; returns its text ("" when nothing
    // was printed).
    QString Imprimir(const QString& plantilla, const QString& codigo, const QString& formula, int ano = 2014,
                     ResultadoInforme esperado = ResultadoInforme::Impreso) {
        // Removing the previous PDF makes the exists check below reflect only this call. A fresh
        // ReportPrinter per call leaves informe->Documento() describing the last print.
        pdf = salida.path() + QStringLiteral("/informe.pdf");
        QFile::remove(pdf);
        informe = std::make_unique<ReportPrinter>();
        PrepararInforme(*informe, *ini, codigo, ano, QStringLiteral("Liquidación de Conductores"));
        informe->FijarArchivoPdf(pdf);
        // The result is checked with EXPECT, not ASSERT, so the text is still returned for the
        // caller's checks when the result differs.
        EXPECT_EQ(informe->Imprimir(ini->IniDirReportes(), plantilla, formula), esperado);
        return QFileInfo::exists(pdf) ? LeerPdf(pdf) : QString();
    }

    // The temporary databases are declared before programa. Members are destroyed in reverse
    // order, so they outlive the folder that uses them.
    std::unique_ptr<BasePgTemporal> m_propia;
    std::unique_ptr<BasePgTemporal> m_host;
    std::unique_ptr<CarpetaPrograma> programa;
    MensajesDePrueba mensajes;
    // err and sql keep the address of mensajes, which is declared just above and so is constructed
    // before them.
    ClsErr err{&mensajes};
    SqlBuilder sql{&mensajes};
    RelojFijo reloj{QDateTime(QDate(2014, 4, 2), QTime(9, 0))};
    std::unique_ptr<ClsIni> ini;
    std::unique_ptr<ReportPrinter> informe;
    QTemporaryDir salida;
    QString pdf;
};

// Every figure of Juan's slip, traced from the rows in Liquidaciones. The second trip shows no
// places, and the formula keeps O'Neil out.
TEST_P(Informes, ElComprobanteMuestraCadaCifraDeLaLiquidacion) {
    const QString t = Simple(Imprimir(QStringLiteral("CRPAG.RPT"), QStringLiteral("PPPPMPMOOO"),
                                      QStringLiteral("{LIQUIDA.LIQ_MES}=3 AND {LIQUIDA.LIQ_ANO}=2014 AND "
                                                     "{LIQUIDA.LIQ_CON}='79100200'")));
    for (const char* esperado : {"TRANSPORTES DE PRUEBA S.A.",
                                 "COMPROBANTE DE PAGO - Marzo de 2014",
                                 "Identificación: 79100200",
                                 "Nombre: PÉREZ GÓMEZ JUAN",
                                 "Vehículo: ABC123",
                                 "1001 01 03-03-2014 BOGOTÁ MEDELLÍN 1.200.000,00 250.000,00 950.000,00",
                                 "7 02 20-03-2014 800.000,00 250.000,00 550.000,00",
                                 "Total Viajes: 2",
                                 "Total por Conductor 2.000.000,00 500.000,00 1.500.000,00",
                                 "Salario básico 600.000,00",
                                 "Auxilio de desplazamiento 140.000,00",
                                 "Sub - Total (Bas+Aux) 740.000,00",
                                 "Otros Conceptos 1.260.000,00",
                                 "TOTAL DEVENGADO 2.000.000,00",
                                 "TOTAL DEDUCCIONES 524.000,00",
                                 "Saldo a Pagar 216.000,00",
                                 "Saldo Real en Caja 1.476.000,00",
                                 "Saldo mes Anterior 0,00",
                                 "Observaciones: sin novedad",
                                 "Recibí conforme",
                                 "C.C. 79100200",
                                 "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("O'NEIL")));
}

// With no driver in the formula, both March liquidations print, one page each. Then '79''100300'
// in the formula selects the identification with an apostrophe, and only that driver's page
// remains.
TEST_P(Informes, LaRelacionDePagosDeTodosYUnaFormulaConApostrofo) {
    const QString todos = Simple(Imprimir(QStringLiteral("CrPag.rpt"), QStringLiteral("PPPPMPMOOO"),
                                          QStringLiteral("{LIQUIDA.LIQ_MES}=3 AND {LIQUIDA.LIQ_ANO}=2014")));
    EXPECT_EQ(informe->Documento()->NumPaginas(), 2);
    EXPECT_TRUE(todos.contains(QStringLiteral("PÉREZ GÓMEZ JUAN")));
    EXPECT_TRUE(todos.contains(QStringLiteral("Página 2 de 2")));

    const QString uno = Simple(Imprimir(QStringLiteral("CrPag.rpt"), QStringLiteral("PPPPMPMOOO"),
                                        QStringLiteral("{LIQUIDA.LIQ_MES}=3 AND {LIQUIDA.LIQ_ANO}=2014 AND "
                                                       "{LIQUIDA.LIQ_CON}='79''100300'")));
    EXPECT_EQ(informe->Documento()->NumPaginas(), 1);
    for (const char* esperado :
         {"Nombre: O'NEIL RUIZ PEDRO", "Total Viajes: 0", "Otros Devengados 50.000,00",
          "HORAS EXTRAS 50.000,00", "PRESTAMO 30.000,00", "TOTAL DEDUCCIONES 64.000,00",
          "Saldo mes Anterior -100.000,00", "Saldo a Pagar 436.000,00", "Saldo Real en Caja 486.000,00",
          "Observaciones: debe firmar"})
        EXPECT_TRUE(uno.contains(QString::fromUtf8(esperado))) << esperado << "\n" << uno.toStdString();
    EXPECT_FALSE(uno.contains(QStringLiteral("PÉREZ")));
}

// EscribirCsv writes a UTF-8 byte-order mark and then lines ending in CRLF, with fields separated
// by ';'. Amounts use a decimal comma and no thousands separator. Three lines are expected: the
// header and the two trips.
TEST_P(Informes, RelacionDeViajesConSubtotalesYSuCsv) {
    const QString t = Simple(Imprimir(QStringLiteral("CrRel.rpt"), QStringLiteral("PPPPMPMO"),
                                      QStringLiteral("{VIAJES.VIA_MES}=3 AND {VIAJES.VIA_ANO}=2014")));
    for (const char* esperado : {"RELACIÓN DE VIAJES", "79100200 - PÉREZ GÓMEZ JUAN (Marzo de 2014)",
                                 "Subtotal conductor (2 viajes) 2.000.000,00 500.000,00 1.500.000,00",
                                 "TOTAL GENERAL (2 viajes) 2.000.000,00 500.000,00 1.500.000,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();

    const QString csv = salida.path() + QStringLiteral("/viajes.csv");
    informe->Documento()->EscribirCsv(csv);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // UTF-8 with its mark, as spreadsheets want it
    const QStringList lineas =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0],
              QStringLiteral("Mes;Año;Conductor;Nombre;Manifiesto;Cía;Fecha;Origen;Destino;Valor;Anticipo"));
    EXPECT_EQ(
        lineas[1],
        QStringLiteral(
            "3;2014;79100200;PÉREZ GÓMEZ JUAN;1001;01;03-03-2014;BOGOTÁ;MEDELLÍN;1200000,00;250000,00"));
}

// The receipt totals O'Neil's two concepts. The summary, with year 0 and LIQ_CON<>'', covers both
// months. The catalogues of concepts and rates are printed with an empty formula, which selects
// everything.
TEST_P(Informes, RecibosResumenYCatalogos) {
    const QString rec = Simple(Imprimir(QStringLiteral("CrRec.rpt"), QStringLiteral("POO"),
                                        QStringLiteral("{LIQUIDA.LIQ_MES}=3 AND {LIQUIDA.LIQ_ANO}=2014")));
    for (const char* esperado :
         {"RECIBO DE OTROS CONCEPTOS - Marzo de 2014", "001 HORAS EXTRAS DEV 50.000,00",
          "002 PRESTAMO DED 30.000,00", "Total (2 conceptos) 80.000,00"})
        EXPECT_TRUE(rec.contains(QString::fromUtf8(esperado))) << esperado << "\n" << rec.toStdString();

    const QString res = Simple(Imprimir(QStringLiteral("CrRes.Rpt"), QStringLiteral("PO"),
                                        QStringLiteral("{LIQUIDA.LIQ_CON}<>''"), 0));
    for (const char* esperado :
         {"RESUMEN DE LIQUIDACIONES", "79'100300 - O'NEIL RUIZ PEDRO", "Febrero 2014", "Marzo 2014",
          "Total conductor 0,00 0,00 1.200.000,00 0,00 50.000,00 50.000,00 24.000,00 10.000,00 30.000,00 "
          "64.000,00 386.000,00",
          "TOTAL GENERAL 2.000.000,00 500.000,00 1.800.000,00 140.000,00 50.000,00 2.050.000,00 48.000,00 "
          "10.000,00 "
          "30.000,00 588.000,00 1.862.000,00"})
        EXPECT_TRUE(res.contains(QString::fromUtf8(esperado))) << esperado << "\n" << res.toStdString();

    const QString con = Simple(Imprimir(QStringLiteral("CrCon.Rpt"), QStringLiteral("O"), {}));
    EXPECT_TRUE(con.contains(QStringLiteral("002 PRESTAMO DED"))) << con.toStdString();
    EXPECT_TRUE(con.contains(QStringLiteral("Total conceptos: 2"))) << con.toStdString();
    const QString tar = Simple(Imprimir(QStringLiteral("CrTar.Rpt"), QStringLiteral("PPOPP"), {}));
    // The rate's 850000.5 shows as 850.000,50, with the thousands dot and the decimal comma.
    EXPECT_TRUE(tar.contains(QString::fromUtf8("11001 BOGOTÁ 05001 MEDELLÍN 850.000,50 200.000,00")))
        << tar.toStdString();
}

// The first two formulas (with OR, and with a ';' after the condition) and one on VIAJES while
// printing CrRes.Rpt must each throw FormulaInforme and leave no PDF. A formula that matches no
// row returns SinDatos, writes no file and leaves Documento() null.
TEST_P(Informes, NadaSeImprimeConUnaFormulaMalaOSinFilas) {
    pdf = salida.path() + QStringLiteral("/informe.pdf");
    ReportPrinter r;
    PrepararInforme(r, *ini, QStringLiteral("PO"), 0, QStringLiteral("x"));
    r.FijarArchivoPdf(pdf);
    const struct {
        const char* formula;
        long numero;
    } malas[] = {
        {"{LIQUIDA.LIQ_CON}='1' OR 1=1", NumErr::FormulaInforme},
        {"{LIQUIDA.LIQ_CON}=''; DROP TABLE LIQUIDA", NumErr::FormulaInforme},
        {"{VIAJES.VIA_MES}=3", NumErr::FormulaInforme},
    };
    for (const auto& m : malas) {
        SCOPED_TRACE(m.formula);
        try {
            r.Imprimir(ini->IniDirReportes(), QStringLiteral("CrRes.Rpt"), QString::fromUtf8(m.formula));
            ADD_FAILURE() << "impreso";
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), m.numero);
        }
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    EXPECT_EQ(r.Imprimir(ini->IniDirReportes(), QStringLiteral("CrRes.Rpt"),
                         QStringLiteral("{LIQUIDA.LIQ_MES}=12")),
              ResultadoInforme::SinDatos);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(r.Documento(), nullptr);
}

// On the desktop, a 2013 trip list throws ArchivoNoEncontrado and writes no PDF. The server case
// is skipped.
TEST_P(Informes, SinLaBaseDeMovimientosDelAnoNoHayRelacion) {
    if (GetParam() == Motor::PostgreSql) GTEST_SKIP() << "en el servidor los movimientos no van por año";
    try {
        Imprimir(QStringLiteral("CrRel.rpt"), QStringLiteral("PPPPMPMO"),
                 QStringLiteral("{VIAJES.VIA_ANO}=2013"), 2013);
        ADD_FAILURE() << "impreso";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Numero(), NumErr::ArchivoNoEncontrado);
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Names the two instantiations Escritorio and Servidor, so a failing run shows which engine it
// used.
std::string NombreMotor(const ::testing::TestParamInfo<Motor>& info) {
    return info.param == Motor::PostgreSql ? "Servidor" : "Escritorio";
}

INSTANTIATE_TEST_SUITE_P(Motores, Informes, ::testing::Values(Motor::Escritorio, Motor::PostgreSql),
                         NombreMotor);

} // namespace
