// The settlement service without its window, on a desktop folder with a version 3 host and on
// the test server with a version 4 host: the trip list from the host, the double-payment
// check, save (create, replace, and a failing statement that leaves everything as it was),
// view and delete.
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/Reloj.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "settlement/ServicioLiq.h"
#include "soporte/ProgramaPrueba.h"
#include "soporte/Soporte.h"
#include "soporte/SoportePg.h"
#include "ui/Aplicacion.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace PruebaPrograma;
using Liquidacion::Periodo;

namespace {

// The same id is written into SqlTrabajo's WHERE clause, so changing it means changing that query
// too.
const QString Yo = QStringLiteral("79100200");
// Month first, then year.
const Periodo Marzo{3, 2014};
const Periodo Febrero{2, 2014};

// One driver with three manifests in March 2014, one of them on a route without a rate.
Datos TresViajes() {
    Datos d;
    d.terceros = {{Yo, QStringLiteral("PÉREZ GÓMEZ JUAN"), QStringLiteral("C01")},
                  {QStringLiteral("79100300"), QStringLiteral("OTRO CONDUCTOR"), QStringLiteral("C02")}};
    d.vehiculos = {{QStringLiteral("ABC123"), Yo}};
    d.localidades = {{QStringLiteral("05001"), QStringLiteral("MEDELLÍN")},
                     {QStringLiteral("11001"), QStringLiteral("BOGOTÁ")},
                     {QStringLiteral("76001"), QStringLiteral("CALI")}};
    // A pay with a fraction checks that amounts keep decimals: two rated trips give 2 × 850000.5 =
    // 1700001 pay and 2 × 200000 = 400000 advances.
    d.tarifas = {{QStringLiteral("11001"), QStringLiteral("05001"), QStringLiteral("850000.5"),
                  QStringLiteral("200000")}};
    d.conceptos = {{QStringLiteral("001"), QStringLiteral("HORAS EXTRAS"), QStringLiteral("DEV")},
                   {QStringLiteral("002"), QStringLiteral("PRESTAMO"), QStringLiteral("DED")}};
    // The completion date is always two days after the manifest date; whether the host keeps it
    // depends on doc.
    const auto m = [](int num, const char* cia, int dia, const char* des, Documento doc) {
        Manifiesto x;
        x.conductor = Yo;
        x.numero = num;
        x.cia = QString::fromLatin1(cia);
        x.vehiculo = QStringLiteral("ABC123");
        x.fecha = QDate(2014, 3, dia);
        x.origen = QStringLiteral("11001");
        x.destino = QString::fromLatin1(des);
        x.documento = doc;
        x.cumplido = x.fecha.addDays(2);
        return x;
    };
    // Listed out of order on purpose; SqlTrabajo sorts by company and then manifest number, giving
    // 01-1002, 01-1003, 02-1001.
    d.manifiestos = {m(1002, "01", 3, "05001", Documento::Cumplido),
                     m(1001, "02", 10, "05001", Documento::SinCumplido),
                     m(1003, "01", 12, "76001", Documento::Cumplido)};
    return d;
}

// Columns as in SqlTrabajo. The unrated 1003 shows 0|0, and SinCumplido 1001 shows an empty
// completion date.
const QStringList FilasMarzo = {
    "1002|01|ABC123|2014-03-03|2014-03-05|11001|05001|BOGOTÁ|MEDELLÍN|850000.5|200000",
    "1003|01|ABC123|2014-03-12|2014-03-14|11001|76001|BOGOTÁ|CALI|0|0",
    "1001|02|ABC123|2014-03-10||11001|05001|BOGOTÁ|MEDELLÍN|850000.5|200000",
};

// Rows as text, amounts compared as amounts (the server gives 850000.5000).
QStringList Filas(const QString& cnn, const QString& sql) {
    // Column-name suffixes that hold amounts; matching ones are read as Moneda, so the server's
    // 850000.5000 and the desktop's 850000.5 print alike.
    static const QStringList importes{"_VAL", "_ANT", "_BAS", "_ODV", "_TOT", "_AUX",
                                      "_SEG", "_TEL", "_OTR", "_SAL", "_SAN"};
    RecordCursor cursor;
    cursor.AbrirConsulta(sql, cnn);
    QStringList filas;
    for (cursor.Mover(Movimiento::Primero); !cursor.FinDatos(); cursor.Mover(Movimiento::Siguiente)) {
        QStringList celdas;
        for (const QString& c : cursor.OrigenDatosConsulta()->Columnas()) {
            const QVariant v = cursor.Campo(c, false);
            bool importe = false;
            for (const QString& i : importes)
                importe = importe || c.endsWith(i, Qt::CaseInsensitive);
            // Null amounts go through ATexto, not AMoneda, so an unset amount stays an empty cell
            // rather than becoming 0.
            celdas << (importe && !v.isNull() ? AMoneda(v).ATexto() : ATexto(v));
        }
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas;
}

std::string Unir(const QStringList& filas) {
    // One row per line, so a failed EXPECT_EQ shows the differing rows apart.
    return filas.join(QLatin1Char('\n')).toStdString();
}

// The ORDER BY makes the result independent of insertion order, which is what lets FilasMarzo be
// compared after reloads and copies.
const QString SqlTrabajo =
    QStringLiteral("SELECT TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,TMP_DES,TMP_NCO,"
                   "TMP_NCD,TMP_VAL,TMP_ANT FROM TMPVIA WHERE TMP_CON='79100200' "
                   "ORDER BY TMP_CIA,TMP_PLA");
// Everything stored of every settlement.
const QString SqlLiquida =
    QStringLiteral("SELECT LIQ_MES,LIQ_ANO,LIQ_CON,LIQ_FEC,LIQ_PLA,LIQ_BAS,LIQ_ODV,LIQ_TOT,"
                   "LIQ_AUX,LIQ_SEG,LIQ_ANT,LIQ_TEL,LIQ_OTR,LIQ_SAL,LIQ_SAN,LIQ_OBS,LIQ_USU "
                   "FROM LIQUIDA ORDER BY LIQ_ANO,LIQ_MES,LIQ_CON");
const QString SqlViajes =
    QStringLiteral("SELECT VIA_MES,VIA_ANO,VIA_CON,VIA_NUM,VIA_CIA,VIA_FEC,VIA_ANT,VIA_VAL,"
                   "VIA_TIP FROM VIAJES ORDER BY VIA_ANO,VIA_MES,VIA_CON,VIA_CIA,VIA_NUM");
// Rows with a month of 0 or below are left out of every comparison.
const QString SqlDetalle =
    QStringLiteral("SELECT DET_MES,DET_ANO,DET_CDT,DET_CON,DET_VAL FROM DETLIQUIDA WHERE "
                   "DET_MES>0 ORDER BY DET_ANO,DET_MES,DET_CDT,DET_CON");

// The service on a program folder: version 3 on desktop files, or version 4 on the test server.
class Servicio : public ::testing::TestWithParam<Motor> {
protected:
    // On the server, each test gets two fresh databases, the program's own and the host's, whose
    // names go into Servidor so CarpetaPrograma writes the version 4 layout. Without servidor, the
    // folder gets the version 3 desktop files.
    void SetUp() override {
        Datos datos = TresViajes();
        if (GetParam() == Motor::PostgreSql) {
            REQUIERE_POSTGRES();
            const ServidorPrueba pg = ServidorPrueba::Leer();
            m_propia = std::make_unique<BasePgTemporal>();
            m_host = std::make_unique<BasePgTemporal>();
            datos.servidor =
                Servidor{pg.servidor, pg.usuario, pg.clave, m_propia->Nombre(), m_host->Nombre()};
        }
        programa = std::make_unique<CarpetaPrograma>(datos);
        app.SetCarpeta(programa->Dir());
        con = std::make_unique<ModCon>(app, reloj, programa->Dir());
        con->CrearObjetos();
        con->Ini().Iniciar();
        // ASSERT ends this SetUp when the folder's configuration did not load, so no test runs
        // against a half-built context.
        ASSERT_TRUE(con->Ini().IniOk());
        // The service takes the same Ini and Sql the ModCon built from the folder, so it reaches
        // the databases the folder describes.
        servicio = std::make_unique<Liquidacion::Servicio>(con->Ini(), con->Sql());
    }

    // The program's own database, where the tests read TMPVIA, LIQUIDA, VIAJES and DETLIQUIDA.
    const QString& Cnn() const { return programa->CnnPropia(); }

    // Every insert into the table fails from now on.
    void Rechazar(const QString& tabla) {
        // PostgreSQL triggers need a function, so one that raises is created first; the desktop
        // form raises inside the trigger body. The trigger stays for the rest of the test.
        if (GetParam() == Motor::PostgreSql)
            Ejecutar(Cnn(),
                     {QStringLiteral("CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE plpgsql AS "
                                     "'BEGIN RAISE EXCEPTION ''falla de prueba''; END'"),
                      QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                     "falla_prueba()")
                          .arg(tabla)});
        else
            Ejecutar(Cnn(), {QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON %1 BEGIN SELECT "
                                            "RAISE(ABORT,'falla de prueba'); END")
                                 .arg(tabla)});
    }

    // The settlement of March as the window would gather it, with the figures given.
    Liquidacion::DatosLiquidacion Liquidar(const Periodo& periodo, const Moneda& salario) const {
        // Totals match what SumarViajes gives for March (1700001 pay, 400000 advances), and the
        // negative, fractional cash balance checks sign and decimals on storage. The date is 31
        // March whatever period is passed.
        Liquidacion::DatosLiquidacion d;
        d.conductor = Yo;
        d.periodo = periodo;
        d.fecha = QDate(2014, 3, 31);
        d.vehiculo = QStringLiteral("ABC123");
        d.observaciones = QStringLiteral("sin novedad");
        d.usuario = QStringLiteral("PRUEBA");
        d.salario = salario;
        d.totViajes = Moneda::DesdeDouble(1700001);
        d.totAnticipos = Moneda::DesdeDouble(400000);
        d.seguridad = Moneda::DesdeDouble(60000);
        d.otrosDevengados = Moneda::DesdeDouble(1000);
        d.saldoCaja = Moneda::DesdeDouble(-2500.25);
        return d;
    }

    std::unique_ptr<BasePgTemporal> m_propia;
    std::unique_ptr<BasePgTemporal> m_host;
    std::unique_ptr<CarpetaPrograma> programa;
    MensajesDePrueba mensajes;
    FrenteMudo frente;
    DialogosMudos dialogos;
    // Fixed at 2 April 2014, the month after the settlements under test.
    RelojFijo reloj{QDateTime(QDate(2014, 4, 2), QTime(9, 0))};
    Aplicacion app{frente, mensajes, dialogos, QLocale(QLocale::Spanish, QLocale::Colombia)};
    std::unique_ptr<ModCon> con;
    std::unique_ptr<Liquidacion::Servicio> servicio;
};

TEST_P(Servicio, LaRelacionSaleDeLosManifiestosYSeCambiaAMano) {
    // Loading twice shows the second load replaces the first instead of adding three more rows.
    Liquidacion::Servicio& s = *servicio;
    s.CargarViajes(Yo, Marzo);
    EXPECT_EQ(Unir(Filas(Cnn(), SqlTrabajo)), Unir(FilasMarzo));
    // Loading again replaces the list.
    s.CargarViajes(Yo, Marzo);
    EXPECT_EQ(Unir(Filas(Cnn(), SqlTrabajo)), Unir(FilasMarzo));
    const Liquidacion::TotalesViajes t = s.SumarViajes(Yo);
    EXPECT_EQ(t.cantidad, 3);
    EXPECT_EQ(t.pago.ATexto(), QStringLiteral("1700001"));
    EXPECT_EQ(t.anticipos.ATexto(), QStringLiteral("400000"));

    // A manual trip goes in once, dated with the working date; removing takes the company as typed.
    const Liquidacion::ViajeManual manual{Yo,
                                          QStringLiteral("77"),
                                          QStringLiteral("03"),
                                          QStringLiteral("XYZ9"),
                                          Moneda::DesdeDouble(1000.25),
                                          Moneda::DesdeDouble(10)};
    // The first add succeeds and the identical second one returns false. The manual trip sorts
    // fourth (index 3) because company 03 comes after 01 and 02.
    EXPECT_TRUE(s.AgregarViaje(manual, QDate(2014, 3, 31)));
    EXPECT_FALSE(s.AgregarViaje(manual, QDate(2014, 3, 31)));
    EXPECT_EQ(Filas(Cnn(), SqlTrabajo).value(3),
              QStringLiteral("77|03|XYZ9|2014-03-31||||NO ESTABLECIDO|NO ESTABLECIDO|1000.25|10"));
    // "3" does not match the stored "03", so nothing is removed and the list keeps 4 rows; only
    // the second call, with "03", restores FilasMarzo.
    s.QuitarViaje(Yo, QStringLiteral("77"), QStringLiteral("3"));
    EXPECT_EQ(Filas(Cnn(), SqlTrabajo).size(), 4);
    s.QuitarViaje(Yo, QStringLiteral("77"), QStringLiteral("03"));
    EXPECT_EQ(Unir(Filas(Cnn(), SqlTrabajo)), Unir(FilasMarzo));
}

TEST_P(Servicio, ElDoblePagoNombraLosManifiestosDeOtraLiquidacion) {
    // Of the four rows, only two are double payments: 1002/01 stored for another driver, and his
    // own 1003/01 stored in February. His own March 1001/02 belongs to the settlement being made,
    // and 1004 is not in his list; the expected string holds exactly the first two.
    Ejecutar(Cnn(),
             {QStringLiteral("INSERT INTO VIAJES (VIA_MES,VIA_PER,VIA_ANO,VIA_CON,VIA_NUM,VIA_CIA,VIA_FEC,"
                             "VIA_ANT,VIA_VAL,VIA_TIP) VALUES "
                             // another driver's, his own of February, his own of March
                             "(3,0,2014,'79100300',1002,'01','2014-03-03',0,1,'PLT'),"
                             "(2,0,2014,'79100200',1003,'01','2014-02-03',0,1,'PLT'),"
                             "(3,0,2014,'79100200',1001,'02','2014-03-10',0,1,'PLT'),"
                             // a manifest that is not in his list
                             "(3,0,2014,'79100300',1004,'01','2014-03-03',0,1,'PLT')")});
    servicio->CargarViajes(Yo, Marzo);
    const std::vector<Liquidacion::ViajeLiquidado> v = servicio->ViajesYaLiquidados(Yo, Marzo);
    QStringList vistos;
    for (const auto& x : v)
        vistos << QStringLiteral("%1-%2 %3 %4/%5")
                      .arg(x.cia)
                      .arg(x.numero)
                      .arg(x.conductor)
                      .arg(x.mes)
                      .arg(x.ano);
    EXPECT_EQ(Unir(vistos), "01-1002 79100300 3/2014\n01-1003 79100200 2/2014");
}

TEST_P(Servicio, GuardarCreaReemplazaYUnFalloNoDejaNada) {
    Liquidacion::Servicio& s = *servicio;
    // A February stored before stays whatever happens to March.
    Ejecutar(Cnn(), {QStringLiteral("INSERT INTO LIQUIDA (LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_BAS,LIQ_SAN) "
                                    "VALUES (2,0,2014,'79100200',1,-2)")});
    s.CargarViajes(Yo, Marzo);
    s.FijarConcepto(Yo, QStringLiteral("001"), Moneda::DesdeDouble(999));
    // The second value replaces the first line, and 002 is set and then removed, so the sums are
    // 1000 earned and 0 deducted.
    s.FijarConcepto(Yo, QStringLiteral("001"), Moneda::DesdeDouble(1000)); // replaces the line
    s.FijarConcepto(Yo, QStringLiteral("002"), Moneda::DesdeDouble(5));
    s.QuitarConcepto(QStringLiteral("002"));
    const Liquidacion::TotalesConceptos tc = s.SumarConceptos();
    EXPECT_EQ(tc.devengados.ATexto(), QStringLiteral("1000"));
    EXPECT_EQ(tc.deducidos.ATexto(), QStringLiteral("0"));

    // Consultar is false before the first save, which is why the third argument of Guardar is
    // false here.
    ASSERT_FALSE(s.Consultar(Yo, Marzo));
    s.Guardar(Liquidar(Marzo, Moneda::DesdeDouble(1500000)), s.LeerTrabajo(Yo), false);
    // VIA_TIP differs by host: MUC on the server layout, PLT on the desktop one.
    const QString tipo = GetParam() == Motor::PostgreSql ? QStringLiteral("MUC") : QStringLiteral("PLT");
    // Columns of the March row, by position: 5 salary 1500000, 6 other earnings 1000, 7 trips
    // 1700001, 9 security 60000, 10 advances 400000, 13 and 14 both -2500.25 for a negative
    // balance.
    EXPECT_EQ(
        Unir(Filas(Cnn(), SqlLiquida)),
        Unir({"2|2014|79100200|||1|||||||||-2||",
              "3|2014|79100200|2014-03-31|ABC123|1500000|1000|1700001|0|60000|400000|0|0|-2500.25|-2500.25|"
              "sin novedad|PRUEBA"}));
    EXPECT_EQ(Unir(Filas(Cnn(), SqlViajes)),
              Unir({"3|2014|79100200|1002|01|2014-03-03|200000|850000.5|" + tipo,
                    "3|2014|79100200|1003|01|2014-03-12|0|0|" + tipo,
                    "3|2014|79100200|1001|02|2014-03-10|200000|850000.5|" + tipo}));
    EXPECT_EQ(Unir(Filas(Cnn(), SqlDetalle)), "3|2014|79100200|001|1000");
    const auto vista = s.Consultar(Yo, Marzo);
    ASSERT_TRUE(vista);
    EXPECT_EQ(vista->salario.ATexto(), QStringLiteral("1500000"));
    EXPECT_EQ(vista->saldoCaja.ATexto(), QStringLiteral("-2500.25"));
    EXPECT_EQ(vista->observaciones, QStringLiteral("sin novedad"));
    // The balance carried into April is March's -2500.25.
    EXPECT_EQ(s.SaldoAnterior(Yo, {4, 2014}).ATexto(), QStringLiteral("-2500.25"));

    // Replaced: one trip fewer, no concept line, another salary and a positive balance.
    s.QuitarViaje(Yo, QStringLiteral("1003"), QStringLiteral("01"));
    s.QuitarConcepto(QStringLiteral("001"));
    Liquidacion::DatosLiquidacion otra = Liquidar(Marzo, Moneda::DesdeDouble(1400000));
    otra.saldoCaja = Moneda::DesdeDouble(7);
    s.Guardar(otra, s.LeerTrabajo(Yo), true);
    const QStringList liquida = Filas(Cnn(), SqlLiquida);
    const QStringList viajes = Filas(Cnn(), SqlViajes);
    // Field 5 is LIQ_BAS, the new salary.
    EXPECT_EQ(liquida.value(1).section(QLatin1Char('|'), 5, 5), QStringLiteral("1400000"));
    // Fields 13 and 14 are LIQ_SAL and LIQ_SAN: with a balance of 7 they read 7|0, while with
    // -2500.25 both held it.
    EXPECT_EQ(liquida.value(1).section(QLatin1Char('|'), 13, 14), QStringLiteral("7|0"));
    EXPECT_EQ(viajes.size(), 2);
    EXPECT_TRUE(Filas(Cnn(), SqlDetalle).isEmpty());

    // A statement that fails half way: the replaced settlement is back as it was, and a new
    // month leaves nothing.
    s.FijarConcepto(Yo, QStringLiteral("001"), Moneda::DesdeDouble(1));
    Rechazar(QStringLiteral("DETLIQUIDA"));
    // March is passed true, since it exists and is being replaced; January is passed false, since
    // it is new. Both saves must throw once DETLIQUIDA refuses the insert, and each check confirms
    // that nothing was written partway through.
    for (const Periodo& p : {Marzo, Periodo{1, 2014}}) {
        EXPECT_THROW(s.Guardar(Liquidar(p, Moneda::DesdeDouble(1)), s.LeerTrabajo(Yo), p.mes == 3),
                     ErrorEjecucion);
        EXPECT_EQ(Unir(Filas(Cnn(), SqlLiquida)), Unir(liquida));
        EXPECT_EQ(Unir(Filas(Cnn(), SqlViajes)), Unir(viajes));
        EXPECT_TRUE(Filas(Cnn(), SqlDetalle).isEmpty());
    }
    // The working rows stay for another try.
    EXPECT_EQ(s.LeerTrabajo(Yo).viajes.size(), 2u);
}

TEST_P(Servicio, VerTraeLoGuardadoYEliminarLoBorra) {
    Liquidacion::Servicio& s = *servicio;
    s.CargarViajes(Yo, Marzo);
    s.FijarConcepto(Yo, QStringLiteral("002"), Moneda::DesdeDouble(12345.67));
    s.Guardar(Liquidar(Marzo, Moneda::DesdeDouble(1500000)), s.LeerTrabajo(Yo), false);
    // February is saved with an empty working set, so it stores no trips and no concept lines.
    s.Guardar(Liquidar(Febrero, Moneda::DesdeDouble(1)), {}, false);

    // The working rows again from what was stored, the trips completed from the host.
    s.BorrarTemporales(Yo);
    EXPECT_TRUE(Filas(Cnn(), SqlTrabajo).isEmpty());
    s.CopiarViajesGuardados(Yo, Marzo);
    s.CopiarConceptosGuardados(Yo, Marzo);
    EXPECT_EQ(Unir(Filas(Cnn(), SqlTrabajo)), Unir(FilasMarzo));
    const Liquidacion::TrabajoLiquidacion t = s.LeerTrabajo(Yo);
    ASSERT_EQ(t.conceptos.size(), 1u);
    EXPECT_EQ(ATexto(t.conceptos[0].concepto), QStringLiteral("002"));
    EXPECT_EQ(t.conceptos[0].valor.ATexto(), QStringLiteral("12345.67"));

    // Deleting March removes its LIQUIDA, VIAJES and DETLIQUIDA rows; February, which had no trips
    // or details, is the one row left.
    s.Eliminar(Yo, Marzo);
    EXPECT_FALSE(s.Consultar(Yo, Marzo));
    EXPECT_TRUE(s.Consultar(Yo, Febrero));
    EXPECT_EQ(Filas(Cnn(), SqlLiquida).size(), 1);
    EXPECT_TRUE(Filas(Cnn(), SqlViajes).isEmpty());
    EXPECT_TRUE(Filas(Cnn(), SqlDetalle).isEmpty());
}

std::string NombreMotor(const ::testing::TestParamInfo<Motor>& info) {
    // Instance names: Escritorio for the desktop files, Servidor for PostgreSQL.
    return info.param == Motor::PostgreSql ? "Servidor" : "Escritorio";
}

// Every TEST_P above runs once per engine; the server run is skipped where REQUIERE_POSTGRES finds
// no test server.
INSTANTIATE_TEST_SUITE_P(Motores, Servicio, ::testing::Values(Motor::Escritorio, Motor::PostgreSql),
                         NombreMotor);

} // namespace
