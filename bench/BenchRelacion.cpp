// A driver's month of 50, 500 and 5,000 manifests on a version 3 host (desktop files):
//   BM_CargarViajes   the settlement service's load, as "&Relación" runs it (the trip list and
//                     the balance carried in),
//   BM_InsertSelect   the same rows built by one INSERT ... SELECT over the linked host tables,
//                     the engine's own speed for this work.
// Each iteration deletes the driver's rows and builds them again. The folders are written once
// per size, next to the working directory's temporary folder.
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/Mensajes.h"
#include "common/Reloj.h"
#include "config/ClsIni.h"
#include "data/RecordCursor.h"
#include "data/TableLinker.h"
#include "data/Transaccion.h"
#include "settlement/ServicioLiq.h"
#include "soporte/ProgramaPrueba.h"
#include "ui/Aplicacion.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

using namespace PruebaPrograma;

namespace {

const QString Conductor = QStringLiteral("79100200");
// The month is March 2014; the clock below sits in the month after it.
constexpr int Ano = 2014, Mes = 3;

// A host month of n manifests of one driver (on 30 routes among 12 localities, most of them
// rated, a few without a fulfilment date), with some manifests of other drivers and months
// around.
Datos MesGrande(const QString& conductor, int ano, int mes, int n) {
    Datos d;
    d.salarioMinimo = QStringLiteral("1423500");
    d.seguro = QStringLiteral("4");
    d.porcentaje = QStringLiteral("8.5");
    // The working date is the last day of the month: 1 March 2014 plus one month minus one day
    // gives 31 March 2014.
    d.fechaTrabajo = QDate(ano, mes, 1).addMonths(1).addDays(-1);
    d.terceros = {{conductor, QStringLiteral("CONDUCTOR DE PRUEBA"), QStringLiteral("C001")},
                  {QStringLiteral("80000002"), QStringLiteral("OTRO CONDUCTOR"), QStringLiteral("C002")}};
    d.vehiculos = {{QStringLiteral("ABC123"), conductor},
                   {QStringLiteral("XYZ789"), QStringLiteral("80000002")}};
    // Twelve codes are listed, but only the first eleven become localities. Routes touching 99999
    // find no name, which the linked query turns into "".
    const QStringList codigos{QStringLiteral("05001"), QStringLiteral("08001"), QStringLiteral("11001"),
                              QStringLiteral("13001"), QStringLiteral("17001"), QStringLiteral("47001"),
                              QStringLiteral("54001"), QStringLiteral("66001"), QStringLiteral("68001"),
                              QStringLiteral("76001"), QStringLiteral("76109"), QStringLiteral("99999")};
    for (int i = 0; i < codigos.size() - 1; ++i)
        d.localidades.push_back({codigos[i], QStringLiteral("LOCALIDAD %1").arg(i + 1)});
    // 30 routes; every fifth has no rate, and the last locality is not in the list.
    QVector<QPair<QString, QString>> rutas;
    // Jumps of 1, 5 and 7 give 12, 12 and then 6 routes, stopping at 30. For example, i = 11 with
    // jump 1 gives 99999 to 05001.
    for (int salto : {1, 5, 7})
        for (int i = 0; i < codigos.size() && rutas.size() < 30; ++i)
            rutas.push_back({codigos[i], codigos[(i + salto) % codigos.size()]});
    // Routes 4, 9, 14, 19, 24 and 29 get no rate, leaving 24 rated. Route 0 is rated "150000.5"
    // with 40000.
    for (int i = 0; i < rutas.size(); ++i)
        if (i % 5 != 4)
            d.tarifas.push_back({rutas[i].first, rutas[i].second,
                                 QString::number(150000 + 12345 * i) + QStringLiteral(".5"),
                                 QString::number(40000 + 1000 * i)});
    const int dias = QDate(ano, mes, 1).daysInMonth();
    // Manifest numbers start at 100001 and only grow, so they stay unique across every manifest
    // written here.
    int numero = 100000;
    for (int i = 0; i < n; ++i) {
        Manifiesto m;
        m.conductor = conductor;
        m.numero = ++numero;
        // Every third manifest (i = 0, 3, 6 …) belongs to company 02.
        m.cia = i % 3 == 0 ? QStringLiteral("02") : QStringLiteral("01");
        m.vehiculo = QStringLiteral("ABC123");
        // The day cycles 1 to 31 for March, so 5,000 manifests repeat every date many times.
        m.fecha = QDate(ano, mes, 1 + i % dias);
        m.origen = rutas[i % rutas.size()].first;
        m.destino = rutas[i % rutas.size()].second;
        // One manifest in ten (i % 10 == 9) has no fulfilment, 500 of 5,000.
        m.documento = i % 10 == 9 ? Documento::SinCumplido : Documento::Cumplido;
        m.cumplido = m.fecha.addDays(2);
        d.manifiestos.push_back(m);
    }
    // Around it: another driver's month, and the driver's month before.
    for (int i = 0; i < 50; ++i) {
        Manifiesto otro;
        otro.conductor = QStringLiteral("80000002");
        otro.numero = ++numero;
        otro.cia = QStringLiteral("01");
        otro.vehiculo = QStringLiteral("XYZ789");
        otro.fecha = QDate(ano, mes, 1 + i % dias);
        otro.origen = rutas[i % rutas.size()].first;
        otro.destino = rutas[i % rutas.size()].second;
        otro.cumplido = otro.fecha;
        d.manifiestos.push_back(otro);
        Manifiesto antes = otro;
        antes.conductor = conductor;
        antes.numero = ++numero;
        // The previous month's dates run from 28 February back to 9 February (1 March minus 1 to
        // 20 days).
        antes.fecha = QDate(ano, mes, 1).addDays(-1 - i % 20);
        antes.cumplido = antes.fecha;
        d.manifiestos.push_back(antes);
    }
    return d;
}

// No message is expected; one would be a failure of the run.
class SinMensajes : public ServicioMensajes {
public:
    // Any message aborts the process, so a warning cannot pass unnoticed inside a timing.
    int Mostrar(const QString& texto, int, const QString& titulo) override {
        std::fprintf(stderr, "mensaje inesperado: %s: %s\n", qPrintable(titulo), qPrintable(texto));
        std::abort();
    }
};

struct Mes_ {
    std::unique_ptr<CarpetaPrograma> programa;
    FrenteMudo frente;
    SinMensajes mensajes;
    DialogosMudos dialogos;
    RelojFijo reloj{QDateTime(QDate(Ano, Mes + 1, 2), QTime(9, 0))};
    // Members are constructed in declaration order, so frente, mensajes and dialogos already exist
    // when app is built from them.
    Aplicacion app{frente, mensajes, dialogos, QLocale(QLocale::Spanish, QLocale::Colombia)};
    std::unique_ptr<ModCon> con;
    std::unique_ptr<Liquidacion::Servicio> servicio;
    QString insertSelect;

    explicit Mes_(int n) {
        programa =
            std::make_unique<CarpetaPrograma>(MesGrande(Conductor, Ano, Mes, n),
                                              QDir::currentPath() + QStringLiteral("/bench_relacion.XXXXXX"));
        // The order matters here: the objects are created, then the configuration is started and
        // checked, and only then is the settlement service built on it.
        con = std::make_unique<ModCon>(app, reloj, programa->Dir());
        con->CrearObjetos();
        con->Ini().Iniciar();
        if (!con->Ini().IniOk()) throw std::runtime_error("la configuración no cargó");
        servicio = std::make_unique<Liquidacion::Servicio>(con->Ini(), con->Sql());

        // The host tables the single statement reads, linked into the own database.
        ClsIni& ini = con->Ini();
        // LKPLA and LKDOC link the year's MOV database tables, and LKCIU links the parameter
        // database's localities, all into the program's own database.
        TableLinker vinculos;
        vinculos.Vincular(ini.SysCnxString(QStringLiteral("MOV"), Ano), ini.IniCnnLiquida(),
                          QStringLiteral("PLATRANS"), QStringLiteral("LKPLA"));
        vinculos.Vincular(ini.SysCnxString(QStringLiteral("MOV"), Ano), ini.IniCnnLiquida(),
                          QStringLiteral("INFDOC"), QStringLiteral("LKDOC"));
        vinculos.Vincular(ini.SysCnxPar(), ini.IniCnnLiquida(), QStringLiteral("CIUDADES"),
                          QStringLiteral("LKCIU"));
        // Left joins keep manifests without a locality name or rate, and COALESCE gives "" or 0
        // for them. The filter keeps only this driver's March 2014 rows.
        insertSelect =
            QStringLiteral(
                "INSERT INTO TMPVIA (TMP_CON,TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,TMP_DES,TMP_NCO,"
                "TMP_NCD,TMP_VAL,TMP_ANT) SELECT "
                "PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,DOC_FCU,PLA_ORI,PLA_DES,"
                "COALESCE(O.CIU_DES,''),COALESCE(D.CIU_DES,''),COALESCE(TAR_VAL,0),COALESCE(TAR_ANT,0) FROM "
                "(((LKPLA LEFT JOIN LKDOC ON LKPLA.PLA_TIP=LKDOC.DOC_TIP AND LKPLA.PLA_NUM=LKDOC.DOC_NUM AND "
                "LKPLA.PLA_CIA=LKDOC.DOC_CIA) LEFT JOIN LKCIU AS O ON LKPLA.PLA_ORI=O.CIU_COD) LEFT JOIN "
                "LKCIU AS "
                "D ON LKPLA.PLA_DES=D.CIU_COD) LEFT JOIN TARIFAS ON LKPLA.PLA_ORI=TARIFAS.TAR_ORI AND "
                "LKPLA.PLA_DES=TARIFAS.TAR_DES WHERE DOC_DEV=0 AND PLA_CON='%1' AND MONTH(PLA_FEC)=%2 AND "
                "YEAR(PLA_FEC)=%3")
                .arg(Conductor)
                .arg(Mes)
                .arg(Ano);

        // Both ways must give the same rows, or the comparison means nothing.
        CargarViajes();
        // Filas is sorted independently of how the rows were written, so the two texts compare
        // equal only when the rows and values match.
        const QString ventana = Filas();
        InsertSelect();
        // A mismatch throws while the first benchmark of that size is setting up, and main reports
        // it and exits with 1.
        if (Filas() != ventana) throw std::runtime_error("las dos cargas no dan las mismas filas");
    }

    void CargarViajes() {
        servicio->CargarViajes(Conductor, {Mes, Ano});
        // DoNotOptimize keeps the balance's computation from being dropped as unused.
        benchmark::DoNotOptimize(servicio->SaldoAnterior(Conductor, {Mes, Ano}));
    }

    void InsertSelect() {
        RecordCursor cursor;
        cursor.AbrirConexion(programa->CnnPropia());
        // The delete and insert commit together, so each iteration replaces the driver's rows
        // rather than adding to them.
        TransaccionDatos transaccion(cursor);
        cursor.Ejecutar(QStringLiteral("DELETE FROM TMPVIA WHERE TMP_CON='%1'").arg(Conductor));
        cursor.Ejecutar(insertSelect);
        transaccion.Confirmar();
        cursor.Cerrar();
    }

    // Every row of the driver, as text, in the list's order.
    QString Filas() const {
        RecordCursor cursor;
        cursor.AbrirConsulta(
            QStringLiteral("SELECT TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,TMP_DES,TMP_NCO,"
                           "TMP_NCD,TMP_VAL,TMP_ANT FROM TMPVIA WHERE TMP_CON='%1' ORDER BY "
                           "TMP_CIA,TMP_PLA")
                .arg(Conductor),
            programa->CnnPropia());
        QString texto;
        // Each row becomes its fields joined by "|" on one line.
        for (cursor.Mover(Movimiento::Primero); !cursor.FinDatos(); cursor.Mover(Movimiento::Siguiente)) {
            for (const QString& c : cursor.OrigenDatosConsulta()->Columnas())
                texto += cursor.Campo(c).toString() + QLatin1Char('|');
            texto += QLatin1Char('\n');
        }
        return texto;
    }

    // Counting after the loop shows the rows left by the last iteration, reported as "filas".
    long Cuenta() const {
        return Leer(programa->CnnPropia(),
                    QStringLiteral("SELECT COUNT(*) FROM TMPVIA WHERE TMP_CON='%1'").arg(Conductor))
            .toLongLong();
    }
};

// One prepared month per size is shared by both benchmarks, so building it and the cross-check
// happen once, outside the timed loops.
Mes_& Preparado(int n) {
    static std::map<int, std::unique_ptr<Mes_>> meses;
    auto& m = meses[n];
    if (!m) m = std::make_unique<Mes_>(n);
    return *m;
}

void BM_CargarViajes(benchmark::State& estado) {
    Mes_& mes = Preparado(int(estado.range(0)));
    for (auto _ : estado)
        mes.CargarViajes();
    estado.counters["filas"] = double(mes.Cuenta());
    // Items are manifests, so the rate reads as manifests per second for the size n.
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}

void BM_InsertSelect(benchmark::State& estado) {
    Mes_& mes = Preparado(int(estado.range(0)));
    for (auto _ : estado)
        mes.InsertSelect();
    estado.counters["filas"] = double(mes.Cuenta());
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}

} // namespace

BENCHMARK(BM_CargarViajes)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertSelect)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Arguments the benchmark library does not know end the run with 1 before anything is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // ErrorEjecucion from the services and runtime errors from the setup end the run with 1;
    // Shutdown is then skipped.
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const ErrorEjecucion& e) {
        std::fprintf(stderr, "error %ld: %s (%s)\n", e.Numero(), qPrintable(e.Descripcion()),
                     qPrintable(e.Origen()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
