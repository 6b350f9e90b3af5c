// The print preview with real widgets: a payment slip of two pages and the landscape summary,
// page navigation, the export buttons. With LIQ_CAPTURAS set to a folder, the preview is also
// saved there as pictures (for a person to look at).
#include "common/ClsErr.h"
#include "common/Mensajes.h"
#include "common/Reloj.h"
#include "config/ClsIni.h"
#include "data/SqlBuilder.h"
#include "qt/VistaPreviaQt.h"
#include "reports/ReportPrinter.h"
#include "soporte/ProgramaPrueba.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace PruebaPrograma;

namespace {

// Answers every message with Msg::RespAceptar, so no message box raised while the settings are
// read or the reports are prepared waits for a person.
class SinMensajes : public ServicioMensajes {
public:
    int Mostrar(const QString&, int, const QString&) override { return Msg::RespAceptar; }
};

// Walks the top-level widgets for a visible one named "VistaPrevia" and returns it as a QDialog.
// It returns null when none is shown, or when the match is not a QDialog (qobject_cast gives
// null). The visibility check keeps a preview that was closed earlier from being found again when
// the next report opens its own.
QDialog* VistaAbierta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VistaPrevia") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

// Saves a picture only when LIQ_CAPTURAS names a folder. When the variable is unset or empty it
// returns at once, so ordinary runs write nothing. mkpath creates the folder and any missing
// parents first.
void Capturar(QWidget* w, const QString& nombre) {
    const QString dir = qEnvironmentVariable("LIQ_CAPTURAS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + nombre);
}

// Two reports go to the same VistaPreviaQt one after the other. The first is the slip of one
// driver, long enough for two pages, paged forward with the buttons. The second is the summary of
// every liquidation on a single page.
TEST(VistaPrevia, ComprobanteYResumen) {
    Datos d;
    d.empresa = QStringLiteral("TRANSPORTES DEL SUR S.A.");
    d.terceros = {{QStringLiteral("79100200"), QStringLiteral("PÉREZ GÓMEZ JUAN"), QStringLiteral("C01")},
                  {QStringLiteral("79100300"), QStringLiteral("RUIZ PEDRO"), QStringLiteral("C02")}};
    d.localidades = {{QStringLiteral("05001"), QStringLiteral("MEDELLÍN")},
                     {QStringLiteral("11001"), QStringLiteral("BOGOTÁ")}};
    d.conceptos = {{QStringLiteral("001"), QStringLiteral("HORAS EXTRAS"), QStringLiteral("DEV")},
                   {QStringLiteral("002"), QStringLiteral("PRESTAMO"), QStringLiteral("DED")}};
    QVector<Manifiesto> manifiestos;
    QStringList sentencias = {
        QStringLiteral(
            "INSERT INTO LIQUIDA (LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_FEC,LIQ_PLA,LIQ_BAS,LIQ_ODV,LIQ_TOT,"
            "LIQ_AUX,LIQ_SEG,LIQ_ANT,LIQ_TEL,LIQ_OTR,LIQ_SAL,LIQ_SAN,LIQ_OBS,LIQ_USU) VALUES "
            "(3,0,2014,'79100200','2014-03-31','ABC123',600000,50000,2000000,140000,24000,500000,0,"
            "30000,1496000,0,'Sin novedad','ADMIN'),"
            "(3,0,2014,'79100300','2014-03-31','XYZ987',600000,0,0,0,24000,0,0,0,576000,0,'','ADMIN'),"
            "(2,0,2014,'79100200','2014-02-28','ABC123',600000,0,900000,30000,24000,100000,0,0,776000,0,"
            "'','ADMIN')"),
        QStringLiteral("INSERT INTO TMPDED (TMP_CDT,TMP_DED,TMP_DEV) VALUES ('79100200','PRESTAMO 30.000,00',"
                       "'HORAS EXTRAS 50.000,00')"),
    };
    // Forty trips for the one driver, so the slip's trip list runs past a page and the preview
    // must say "Página 1 de 2". Numbers run 5000 to 5039, and the day cycles through 1 to 28 (i =
    // 30 gives day 3). Odd i travels 11001 to 05001 and even i the reverse.
    for (int i = 0; i < 40; ++i) {
        Manifiesto m;
        m.conductor = QStringLiteral("79100200");
        m.numero = 5000 + i;
        m.cia = QStringLiteral("01");
        m.vehiculo = QStringLiteral("ABC123");
        m.fecha = QDate(2014, 3, 1 + i % 28);
        m.origen = i % 2 ? QStringLiteral("11001") : QStringLiteral("05001");
        m.destino = i % 2 ? QStringLiteral("05001") : QStringLiteral("11001");
        manifiestos.append(m);
        sentencias.append(
            QStringLiteral("INSERT INTO VIAJES (VIA_MES,VIA_PER,VIA_ANO,VIA_CON,VIA_NUM,VIA_CIA,VIA_FEC,"
                           "VIA_ANT,VIA_VAL,VIA_TIP) VALUES (3,0,2014,'79100200',%1,'01','%2',12500,"
                           "50000,'PLT')")
                .arg(m.numero)
                .arg(m.fecha.toString(Qt::ISODate)));
    }
    d.manifiestos = manifiestos;
    CarpetaPrograma programa(d);
    // The rows must be in the program's own database before ClsIni reads it and before any report
    // queries it.
    Ejecutar(programa.CnnPropia(), sentencias);
    // Copies every file of the build's CrLis folder into the program folder, so the templates the
    // printer is asked for below are found there.
    QDir().mkpath(programa.Dir() + QStringLiteral("CrLis"));
    for (const auto& info : QDir(QStringLiteral(LIQ_BIN "/CrLis")).entryInfoList(QDir::Files))
        QFile::copy(info.absoluteFilePath(), programa.Dir() + QStringLiteral("CrLis/") + info.fileName());

    SinMensajes mensajes;
    ClsErr err(&mensajes);
    SqlBuilder sql(&mensajes);
    // A fixed clock keeps the dates and texts that the reports take from "now" the same on every
    // run.
    RelojFijo reloj(QDateTime(QDate(2014, 4, 2), QTime(9, 0)));
    ClsIni ini(programa.Dir(), err, sql, mensajes, reloj);
    // Iniciar has to succeed before GetParVarsen and before PrepararInforme. Both depend on what
    // it loaded.
    ini.Iniciar();
    ASSERT_TRUE(ini.IniOk());
    ini.GetParVarsen();
    // The function given to the preview always returns nullptr.
    VistaPreviaQt vista([] { return nullptr; });

    ReportPrinter comprobante;
    // The formula below selects only the March 2014 row of 79100200. The February row of the same
    // driver and the other driver stay out.
    PrepararInforme(comprobante, ini, QStringLiteral("PPPPMPMOOO"), 2014, QStringLiteral("Varsen Rodavia"));
    comprobante.FijarDestino(&vista);
    // Imprimir returns once the preview has been shown, which is why VistaAbierta can find the
    // dialog right after.
    ASSERT_EQ(comprobante.Imprimir(ini.IniDirReportes(), QStringLiteral("CrPag.Rpt"),
                                   QStringLiteral("{LIQUIDA.LIQ_MES}=3 AND {LIQUIDA.LIQ_ANO}=2014 AND "
                                                  "{LIQUIDA.LIQ_CON}='79100200'")),
              ResultadoInforme::Impreso);
    QDialog* dialogo = VistaAbierta();
    ASSERT_TRUE(dialogo);
    auto* pagina = dialogo->findChild<QLabel*>(QStringLiteral("LabPagina"));
    auto* anterior = dialogo->findChild<QPushButton*>(QStringLiteral("CmdAnterior"));
    auto* siguiente = dialogo->findChild<QPushButton*>(QStringLiteral("CmdSiguiente"));
    ASSERT_TRUE(pagina && anterior && siguiente);
    EXPECT_EQ(pagina->text(), QStringLiteral("Página 1 de 2"));
    // On the first page there is nothing before it, so CmdAnterior starts disabled. The CSV button
    // is shown for this report.
    EXPECT_FALSE(anterior->isEnabled());
    EXPECT_FALSE(dialogo->findChild<QPushButton*>(QStringLiteral("CmdCsv"))->isHidden());
    // The short wait lets the dialog lay out and paint before grab() takes its picture.
    QTest::qWait(50);
    Capturar(dialogo, QStringLiteral("vista_comprobante_1.png"));
    // One click on CmdSiguiente reaches the last page. That disables CmdSiguiente and enables
    // CmdAnterior.
    QTest::mouseClick(siguiente, Qt::LeftButton);
    EXPECT_EQ(pagina->text(), QStringLiteral("Página 2 de 2"));
    EXPECT_FALSE(siguiente->isEnabled());
    EXPECT_TRUE(anterior->isEnabled());
    Capturar(dialogo, QStringLiteral("vista_comprobante_2.png"));
    // Closing and then processing events hides this dialog, so the next VistaAbierta finds the
    // summary's preview rather than this one.
    dialogo->close();
    QTest::qWait(10);

    ReportPrinter resumen;
    // Year 0, with LIQ_CON<>'' as the formula, takes all three liquidation rows over two months,
    // and they fit a single landscape page.
    PrepararInforme(resumen, ini, QStringLiteral("PO"), 0, QStringLiteral("Varsen Rodavia"));
    resumen.FijarDestino(&vista);
    ASSERT_EQ(resumen.Imprimir(ini.IniDirReportes(), QStringLiteral("CrRes.Rpt"),
                               QStringLiteral("{LIQUIDA.LIQ_CON}<>''")),
              ResultadoInforme::Impreso);
    dialogo = VistaAbierta();
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->findChild<QLabel*>(QStringLiteral("LabPagina"))->text(),
              QStringLiteral("Página 1 de 1"));
    QTest::qWait(50);
    Capturar(dialogo, QStringLiteral("vista_resumen.png"));
    dialogo->close();
}

} // namespace
