// The payment listing (CrPag.Rpt) of n settlements of 30 trips each, on a version 3 host:
//   BM_RelacionPagos  the report engine: rows read by key where they live, laid out and
//                     written to a PDF, as "Relación de Pagos" prints them,
//   BM_PintarDirecto  the same rows read by two plain queries and drawn line by line with
//                     QPainter into a PDF: what the work costs without the engine.
// The ratio of the two times is the engine's overhead (goal: at most 1.5). The counter
// "pico_MB" is the process's peak resident memory after the run; run with n = 100 and 1,000 it
// shows whether memory grows with the pages beyond the rows themselves.
#include "common/ClsErr.h"
#include "common/Mensajes.h"
#include "common/Reloj.h"
#include "config/ClsIni.h"
#include "data/Conexiones.h"
#include "data/SqlBuilder.h"
#include "reports/ReportPrinter.h"
#include "soporte/ProgramaPrueba.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace PruebaPrograma;

namespace {

// Each driver gets 30 trips, so n drivers give n × 30 VIAJES rows: 3,000 at n = 100 and 30,000 at
// n = 1,000.
constexpr int Viajes = 30;

// Every message is answered with acceptance and nothing is shown, so no prompt can stop a timed
// run.
class SinMensajes : public ServicioMensajes {
public:
    int Mostrar(const QString&, int, const QString&) override { return Msg::RespAceptar; }
};

// Resident memory high-water mark of the process, in MB.
double PicoMb() {
    // The figure comes from the Linux process status file; where it cannot be opened, the counter
    // reads 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A program folder with n drivers, each with a settlement of March 2014 and 30 trips.
struct Folder {
    std::unique_ptr<CarpetaPrograma> programa;
    SinMensajes mensajes;
    ClsErr err{&mensajes};
    SqlBuilder sql{&mensajes};
    RelojFijo reloj{QDateTime(QDate(2014, 4, 2), QTime(9, 0))};
    std::unique_ptr<ClsIni> ini;

    explicit Folder(int n) {
        Datos d;
        d.localidades = {{QStringLiteral("05001"), QStringLiteral("MEDELLÍN")},
                         {QStringLiteral("11001"), QStringLiteral("BOGOTÁ")}};
        QStringList liquida, viajes;
        for (int c = 0; c < n; ++c) {
            // Driver codes run from 80000000 upward, one per c, so each settlement and its trips
            // share a distinct key.
            const QString cdt = QString::number(80000000 + c);
            d.terceros.append(
                {cdt, QStringLiteral("CONDUCTOR NÚMERO %1").arg(c), QStringLiteral("C%1").arg(c)});
            // Month 3, period 0 and year 2014 come first in each settlement row, matching the
            // month and year both benchmarks filter on.
            liquida.append(
                QStringLiteral("(3,0,2014,'%1','2014-03-31','ABC%2',600000,0,1500000,90000,24000,300000,0,0,"
                               "1176000,0,'','ADMIN')")
                    .arg(cdt)
                    .arg(c % 1000));
            for (int v = 0; v < Viajes; ++v) {
                // Trip numbers run 1 to n × 30 without repeats, for example c = 2 and v = 5 give
                // 66.
                const int num = c * Viajes + v + 1;
                Manifiesto m;
                m.conductor = cdt;
                m.numero = num;
                m.cia = QStringLiteral("01");
                m.vehiculo = QStringLiteral("ABC%1").arg(c % 1000);
                // Days cycle 1 to 28, so v = 28 falls on 1 March again, and every date stays
                // inside March.
                m.fecha = QDate(2014, 3, 1 + v % 28);
                m.origen = v % 2 ? QStringLiteral("11001") : QStringLiteral("05001");
                m.destino = v % 2 ? QStringLiteral("05001") : QStringLiteral("11001");
                d.manifiestos.append(m);
                viajes.append(QStringLiteral("(3,0,2014,'%1',%2,'01','%3',10000,50000,'PLT')")
                                  .arg(cdt)
                                  .arg(num)
                                  .arg(m.fecha.toString(Qt::ISODate)));
            }
        }
        // The folder is written from d first, because the inserts below go into its own database
        // (CnnPropia).
        programa = std::make_unique<CarpetaPrograma>(d);
        QStringList sentencias;
        const QString liq =
            QStringLiteral("INSERT INTO LIQUIDA "
                           "(LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_FEC,LIQ_PLA,LIQ_BAS,LIQ_ODV,LIQ_TOT,LIQ_AUX,"
                           "LIQ_SEG,LIQ_ANT,LIQ_TEL,LIQ_OTR,LIQ_SAL,LIQ_SAN,LIQ_OBS,LIQ_USU) VALUES ");
        const QString via =
            QStringLiteral("INSERT INTO VIAJES (VIA_MES,VIA_PER,VIA_ANO,VIA_CON,VIA_NUM,VIA_CIA,"
                           "VIA_FEC,VIA_ANT,VIA_VAL,VIA_TIP) VALUES ");
        // Rows go 200 to a statement: n = 1,000 gives 5 LIQUIDA statements and 150 VIAJES
        // statements.
        for (int i = 0; i < liquida.size(); i += 200)
            sentencias.append(liq + liquida.mid(i, 200).join(u','));
        for (int i = 0; i < viajes.size(); i += 200)
            sentencias.append(via + viajes.mid(i, 200).join(u','));
        // The index covers the month and year columns that both the report's selection and the
        // direct query filter on.
        sentencias.append(QStringLiteral("CREATE INDEX IX_LIQ_PER ON LIQUIDA (LIQ_MES,LIQ_ANO)"));
        Ejecutar(programa->CnnPropia(), sentencias);
        // The report definitions in the build's CrLis folder are copied into the program folder's
        // CrLis before the configuration is read.
        QDir().mkpath(programa->Dir() + QStringLiteral("CrLis"));
        for (const auto& info : QDir(QStringLiteral(LIQ_BIN "/CrLis")).entryInfoList(QDir::Files))
            QFile::copy(info.absoluteFilePath(),
                        programa->Dir() + QStringLiteral("CrLis/") + info.fileName());
        ini = std::make_unique<ClsIni>(programa->Dir(), err, sql, mensajes, reloj);
        ini->Iniciar();
        ini->GetParVarsen();
    }
};

// One folder per n is kept for the whole process, so both benchmarks of a size share it and its
// setup is never timed.
Folder& CarpetaDe(int n) {
    static std::map<int, std::unique_ptr<Folder>> carpetas;
    auto& f = carpetas[n];
    if (!f) f = std::make_unique<Folder>(n);
    return *f;
}

void BM_RelacionPagos(benchmark::State& estado) {
    Folder& f = CarpetaDe(int(estado.range(0)));
    const QString pdf = f.programa->Dir() + QStringLiteral("relacion.pdf");
    int paginas = 0;
    // Each iteration uses a new ReportPrinter and overwrites the same PDF, so every pass pays the
    // engine's whole setup and output.
    for (auto _ : estado) {
        ReportPrinter r;
        PrepararInforme(r, *f.ini, QStringLiteral("PPPPMPMOOO"), 2014, QStringLiteral("Varsen Rodavia"));
        r.FijarArchivoPdf(pdf);
        r.Imprimir(f.ini->IniDirReportes(), QStringLiteral("CrPag.Rpt"),
                   QStringLiteral("{LIQUIDA.LIQ_MES}=3 AND {LIQUIDA.LIQ_ANO}=2014"));
        // Only the last iteration's page count is kept; each pass prints the same rows.
        paginas = r.Documento()->NumPaginas();
    }
    estado.counters["paginas"] = paginas;
    // VmHWM is a high-water mark for the whole process, so this reading also holds any peak
    // reached by benchmarks run earlier in it.
    estado.counters["pico_MB"] = PicoMb();
}

// The same trips and figures, read by two queries and drawn as plain lines, a page break per
// settlement and when a page fills.
void BM_PintarDirecto(benchmark::State& estado) {
    Folder& f = CarpetaDe(int(estado.range(0)));
    const QString pdf = f.programa->Dir() + QStringLiteral("directo.pdf");
    const QLocale es(QLocale::Spanish, QLocale::Colombia);
    int paginas = 0;
    for (auto _ : estado) {
        // A new connection per iteration puts its opening cost inside the timing, as a report run
        // would have it.
        ConexionBD propia(f.ini->IniCnnLiquida(), QStringLiteral("directo"));
        const TablaDatos liq = propia.Consultar(
            QStringLiteral("SELECT * FROM LIQUIDA WHERE LIQ_MES=3 AND LIQ_ANO=2014 ORDER BY LIQ_CON"),
            QString());
        const TablaDatos via = propia.Consultar(
            QStringLiteral(
                "SELECT * FROM VIAJES WHERE VIA_MES=3 AND VIA_ANO=2014 ORDER BY VIA_CON,VIA_FEC,VIA_NUM"),
            QString());
        // At 300 dpi on Letter with no margins, coordinates are device dots: mm = 300 / 25.4 ≈
        // 11.81 dots per millimetre, and alto is the 279.4 mm page height.
        QPdfWriter w(pdf);
        w.setResolution(300);
        w.setPageSize(QPageSize(QPageSize::Letter));
        w.setPageMargins(QMarginsF());
        QPainter p(&w);
        QFont fuente(QStringLiteral("DejaVu Sans"));
        fuente.setPointSizeF(8);
        p.setFont(fuente);
        const double mm = 300 / 25.4;
        const double alto = 279.4 * mm;
        paginas = 1;
        // v is not reset per settlement. Both queries are ordered by driver, so each settlement's
        // trips follow on from where the last one stopped.
        int v = 0;
        for (int l = 0; l < liq.NumFilas(); ++l) {
            // Every settlement after the first starts a new page.
            if (l > 0) {
                w.newPage();
                ++paginas;
            }
            double y = 12 * mm;
            const QString cdt = liq.Valor(l, QStringLiteral("LIQ_CON")).toString();
            p.drawText(QRectF(12 * mm, y, 192 * mm, 6 * mm), Qt::AlignHCenter,
                       QStringLiteral("COMPROBANTE ") + cdt);
            // The 40 mm gap after the title leaves room for a header block before the trip lines.
            y += 40 * mm;
            for (; v < via.NumFilas() && via.Valor(v, QStringLiteral("VIA_CON")).toString() == cdt; ++v) {
                // A page breaks when the next 4.5 mm line would enter the 18 mm bottom margin.
                // From y = 52 mm, 46 lines fit, so 30 trips stay on one page.
                if (y + 4.5 * mm > alto - 18 * mm) {
                    w.newPage();
                    ++paginas;
                    y = 12 * mm;
                }
                // There are eight 24 mm columns across 192 mm; the column index wraps by the row's
                // column count.
                for (int c = 0; c < 8; ++c)
                    p.drawText(QRectF((12 + c * 24) * mm, y, 24 * mm, 4.5 * mm), Qt::AlignLeft,
                               es.toString(via.Valor(v, c % via.NumColumnas()).toDouble(), 'f', 2));
                y += 4.5 * mm;
            }
            // Thirty lines cycle through the settlement row's columns 6 to 15 (6 + c % 10).
            for (int c = 0; c < 30; ++c)
                p.drawText(QRectF(12 * mm, y + c * 3.5 * mm, 92 * mm, 3.5 * mm), Qt::AlignLeft,
                           es.toString(liq.Valor(l, 6 + c % 10).toDouble(), 'f', 2));
        }
        // Ending the painter finishes the PDF inside the timed loop.
        p.end();
    }
    estado.counters["paginas"] = paginas;
    estado.counters["pico_MB"] = PicoMb();
}

} // namespace

BENCHMARK(BM_RelacionPagos)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PintarDirecto)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // The offscreen platform is chosen unless one is set, so fonts and QPainter work without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GUI application must exist before QPdfWriter, QPainter and fonts are used.
    QGuiApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
