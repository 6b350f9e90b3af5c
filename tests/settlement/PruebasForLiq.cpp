// The settlement window on program folders written for the purpose, where the host's data can
// hold what a demonstration host never does: returned and undocumented manifests, routes
// without a rate, unknown localities, a failing write, a version 4 host on the test server.
#include "SesionLiq.h"

#include "common/Valores.h"
#include "data/RecordCursor.h"
#include "soporte/ProgramaPrueba.h"
#include "soporte/SoportePg.h"

#include <gtest/gtest.h>

using namespace PruebaPrograma;

namespace {

// The host of the tests: one driver with a March 2014 of every kind of manifest, and a few that
// must stay out of his list.
Datos DatosMarzo() {
    // Sets no fechaTrabajo, so the default 2014-03-31 applies.
    Datos d;
    d.terceros = {{QStringLiteral("79100200"), QStringLiteral("PÉREZ GÓMEZ JUAN"), QStringLiteral("C01")},
                  {QStringLiteral("79100300"), QStringLiteral("OTRO CONDUCTOR"), QStringLiteral("C02")}};
    d.vehiculos = {{QStringLiteral("ABC123"), QStringLiteral("79100200")}};
    d.localidades = {{QStringLiteral("05001"), QStringLiteral("MEDELLÍN")},
                     {QStringLiteral("11001"), QStringLiteral("BOGOTÁ")},
                     {QStringLiteral("76001"), QStringLiteral("CALI")}};
    d.tarifas = {{QStringLiteral("11001"), QStringLiteral("05001"), QStringLiteral("850000.5"),
                  QStringLiteral("200000")},
                 {QStringLiteral("05001"), QStringLiteral("11001"), QStringLiteral("800000"),
                  QStringLiteral("150000")}};
    d.conceptos = {{QStringLiteral("001"), QStringLiteral("HORAS EXTRAS"), QStringLiteral("DEV")}};
    const QString yo = QStringLiteral("79100200");
    // Every manifest is on ABC123 and gets a cumplido two days after its date, whatever its
    // document kind.
    const auto m = [](const QString& con, int num, const char* cia, QDate fecha, const char* ori,
                      const char* des, Documento doc) {
        Manifiesto x;
        x.conductor = con;
        x.numero = num;
        x.cia = QString::fromLatin1(cia);
        x.vehiculo = QStringLiteral("ABC123");
        x.fecha = fecha;
        x.origen = QString::fromLatin1(ori);
        x.destino = QString::fromLatin1(des);
        x.documento = doc;
        x.cumplido = fecha.addDays(2);
        return x;
    };
    // Besides the marked cases: 1005 is returned, 1006 has no document, 1007 belongs to another
    // driver, 1008 falls in February and 1009 in 2013.
    d.manifiestos = {
        m(yo, 1002, "01", QDate(2014, 3, 3), "11001", "05001", Documento::Cumplido),
        m(yo, 1001, "02", QDate(2014, 3, 10), "05001", "11001", Documento::SinCumplido),
        m(yo, 1003, "01", QDate(2014, 3, 12), "11001", "76001", Documento::Cumplido), // no rate
        m(yo, 1004, "01", QDate(2014, 3, 31), "11001", "99999", Documento::Cumplido), // unknown locality
        m(yo, 1005, "01", QDate(2014, 3, 14), "11001", "05001", Documento::Devuelto),
        m(yo, 1006, "01", QDate(2014, 3, 15), "11001", "05001", Documento::SinDocumento),
        m(QStringLiteral("79100300"), 1007, "01", QDate(2014, 3, 16), "11001", "05001", Documento::Cumplido),
        m(yo, 1008, "01", QDate(2014, 2, 28), "11001", "05001", Documento::Cumplido),
        m(yo, 1009, "01", QDate(2013, 3, 20), "11001", "05001", Documento::Cumplido),
    };
    return d;
}

// The rows the trip list must hold for that month, in the list's order.
const QStringList FilasMarzo = {
    "1002|01|ABC123|2014-03-03|2014-03-05|11001|05001|BOGOTÁ|MEDELLÍN|850000.5|200000",
    "1003|01|ABC123|2014-03-12|2014-03-14|11001|76001|BOGOTÁ|CALI|0|0",
    "1004|01|ABC123|2014-03-31|2014-04-02|11001|99999|BOGOTÁ||0|0",
    "1001|02|ABC123|2014-03-10||05001|11001|MEDELLÍN|BOGOTÁ|800000|150000",
};

// Reads the driver's TMPVIA rows ordered by cia then number, which is why 1001 (cia 02) comes last
// in FilasMarzo; each row's cells are joined with '|'.
QStringList FilasTrabajo(const QString& cnn, const QString& conductor) {
    RecordCursor cursor;
    cursor.AbrirConsulta(
        QStringLiteral("SELECT TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,TMP_DES,TMP_NCO,"
                       "TMP_NCD,TMP_VAL,TMP_ANT FROM TMPVIA WHERE TMP_CON='%1' "
                       "ORDER BY TMP_CIA,TMP_PLA")
            .arg(conductor),
        cnn);
    QStringList filas;
    for (cursor.Mover(Movimiento::Primero); !cursor.FinDatos(); cursor.Mover(Movimiento::Siguiente)) {
        QStringList celdas;
        for (const QString& c : cursor.OrigenDatosConsulta()->Columnas()) {
            const QVariant v = cursor.Campo(c, false);
            // Amounts are compared as amounts (the server gives 850000.5000).
            celdas << (c.startsWith(QLatin1String("tmp_val"), Qt::CaseInsensitive) ||
                               c.startsWith(QLatin1String("tmp_ant"), Qt::CaseInsensitive)
                           ? AMoneda(v).ATexto()
                           : ATexto(v));
        }
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas;
}

// Lists compared as text, so a failure shows the rows.
std::string Unir(const QStringList& filas) {
    return filas.join(QLatin1Char('\n')).toStdString();
}

// Collects the titles of the message boxes shown, printed when a test finds unexpected boxes.
QStringList Titulos(const MensajesDePrueba& m) {
    QStringList t;
    for (const auto& c : m.cajas)
        t << c.titulo;
    return t;
}

} // namespace

TEST(ForLiq, RelacionArmaLaListaDelMesConTarifasYNombres) {
    CarpetaPrograma programa(DatosMarzo());
    // A debt carried from February lowers both balances.
    Ejecutar(programa.CnnPropia(),
             {QStringLiteral("INSERT INTO LIQUIDA (LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_SAN) "
                             "VALUES (2,0,2014,'79100200',-12345.67)")});
    // The window opens on Marzo 2014, the month of the default work date.
    SesionLiq s(programa.Dir());
    ForLiq& w = *s.liq;
    EXPECT_EQ(w.CboMes.Text(), QStringLiteral("Marzo"));
    EXPECT_EQ(w.TxtAno.Text(), QStringLiteral("2014"));

    // The code "C01" is expected to resolve to driver 79100200 and vehicle ABC123.
    s.Relacion(QStringLiteral("C01"), 3, QStringLiteral("2014"));
    EXPECT_TRUE(s.mensajes.cajas.isEmpty()) << Titulos(s.mensajes).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(w.TxtCdt.Text(), QStringLiteral("79100200"));
    EXPECT_EQ(w.TxtVeh.Text(), QStringLiteral("ABC123"));
    EXPECT_EQ(Unir(FilasTrabajo(programa.CnnPropia(), QStringLiteral("79100200"))), Unir(FilasMarzo));
    EXPECT_TRUE(w.RelacionCargada());
    EXPECT_TRUE(w.CboMes.Locked());
    EXPECT_TRUE(w.TxtAno.Locked());
    EXPECT_EQ(w.DgVia.Rows(), 4);
    EXPECT_EQ(w.DgVia.Texto(3, 4), QString());
    EXPECT_EQ(w.DgRes.Rows(), 4);

    // T = 1,650,000.50; A = 350,000; B = 1,500,000; S = 60,000; p = 10; P = -12,345.67.
    const QStringList figuras{w.LabVia.Caption(), w.LabTot.Caption(), w.LabAnt.Caption(), w.LabNet.Caption(),
                              w.LabAux.Caption(), w.LabSub.Caption(), w.LabOtr.Caption(), w.LabDed.Caption(),
                              w.labSan.Caption(), w.LabPag.Caption(), w.LabSal.Caption()};
    // X = (1,650,000.50 − 1,500,000) × 10 / 100 = 15,000.05; other concepts = 150,000.50 −
    // 15,000.05 = 135,000.45; to pay = 1,515,000.05 − 410,000 − 12,345.67 = 1,092,654.38; cash =
    // 1,650,000.50 − 410,000 − 12,345.67 = 1,227,654.83. Captions use '.' for thousands and ','
    // for decimals.
    EXPECT_EQ(Unir(figuras),
              Unir(QStringList{"4", "1.650.000,50", "350.000,00", "1.300.000,50", "15.000,05", "1.515.000,05",
                               "135.000,45", "410.000,00", "-12.345,67", "1.092.654,38", "1.227.654,83"}));
    // Figuras keeps the unformatted amount, with four decimals dropped to two digits here.
    EXPECT_EQ(w.Figuras().auxilio.ATexto(), QStringLiteral("15000.05"));

    // A loaded list is not loaded again.
    w.CmdRel.Pulsar();
    // The second press shows no message and leaves the stored rows unchanged.
    EXPECT_TRUE(s.mensajes.cajas.isEmpty());
    EXPECT_EQ(Unir(FilasTrabajo(programa.CnnPropia(), QStringLiteral("79100200"))), Unir(FilasMarzo));
}

TEST(ForLiq, EneroVacioCuentaComoCargadoYTraeElSaldoDeDiciembre) {
    CarpetaPrograma programa(DatosMarzo());
    Ejecutar(programa.CnnPropia(),
             {QStringLiteral("INSERT INTO LIQUIDA (LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_SAN) "
                             "VALUES (12,0,2013,'79100200',-500)"),
              QStringLiteral("INSERT INTO LIQUIDA (LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_SAN) "
                             "VALUES (1,0,2014,'79100200',-999)")});
    SesionLiq s(programa.Dir());
    ForLiq& w = *s.liq;
    // The previous balance comes from December 2013's -500, not from the existing January 2014 row
    // with -999.
    s.Relacion(QStringLiteral("79100200"), 1, QStringLiteral("2014"));
    EXPECT_TRUE(s.mensajes.cajas.isEmpty());
    EXPECT_TRUE(w.RelacionCargada());
    EXPECT_TRUE(w.CboMes.Locked());
    EXPECT_EQ(w.DgVia.Rows(), 0);
    // Without trips the cash balance rests on the salary: -500 + 1,500,000 - 60,000.
    EXPECT_EQ(w.labSan.Caption(), QStringLiteral("-500,00"));
    EXPECT_EQ(w.LabSal.Caption(), QStringLiteral("1.439.500,00"));
}

TEST(ForLiq, UnaCargaQueFallaNoDejaNada) {
    // A long month: the rows are written in several statements.
    Datos datos = DatosMarzo();
    // Copies of 1002 under cia "03" numbered 2000 to 2249; they sort after cias 01 and 02, so 2249
    // is the last row written.
    for (int i = 0; i < 250; ++i) {
        Manifiesto m = datos.manifiestos.front();
        m.numero = 2000 + i;
        m.cia = QStringLiteral("03");
        datos.manifiestos.push_back(m);
    }
    CarpetaPrograma programa(datos);
    // The last row of the list cannot be written.
    Ejecutar(programa.CnnPropia(),
             {QStringLiteral("CREATE TRIGGER sin_2249 BEFORE INSERT ON TMPVIA WHEN NEW.TMP_PLA=2249 "
                             "BEGIN SELECT RAISE(ABORT,'fila rechazada'); END")});
    SesionLiq s(programa.Dir());
    ForLiq& w = *s.liq;
    // Answers the error box with Cancelar.
    s.mensajes.Responder(Msg::RespCancelar);
    s.Relacion(QStringLiteral("C01"), 3, QStringLiteral("2014"));
    ASSERT_EQ(s.mensajes.cajas.size(), 1);
    EXPECT_TRUE(s.mensajes.cajas[0].titulo.startsWith(QStringLiteral("Error No. ")));
    EXPECT_EQ(s.mensajes.cajas[0].estilo, 21);
    // The rows written before the failing one are gone as well.
    EXPECT_EQ(Unir(FilasTrabajo(programa.CnnPropia(), QStringLiteral("79100200"))), "");
    EXPECT_FALSE(w.RelacionCargada());
    EXPECT_FALSE(w.CboMes.Locked());
    EXPECT_FALSE(w.TxtAno.Locked());
    EXPECT_EQ(w.LabTot.Caption(), QStringLiteral("0.00"));

    // Once the cause is gone the same month loads whole.
    Ejecutar(programa.CnnPropia(), {QStringLiteral("DROP TRIGGER sin_2249")});
    w.CmdRel.Pulsar();
    // The first four rows still match FilasMarzo because the cia 03 rows sort after them; 254 is
    // the 4 March trips plus the 250 copies.
    EXPECT_EQ(Unir(FilasTrabajo(programa.CnnPropia(), QStringLiteral("79100200")).mid(0, 4)),
              Unir(FilasMarzo));
    EXPECT_EQ(w.LabVia.Caption(), QStringLiteral("254"));
}

TEST(ForLiq, Version4LeeManifiestosNoAnuladosYLocalidades) {
    REQUIERE_POSTGRES();
    const ServidorPrueba pg = ServidorPrueba::Leer();
    // Two temporary server databases serve as the own and host databases.
    BasePgTemporal propia;
    BasePgTemporal host;
    Datos datos = DatosMarzo();
    datos.servidor = Servidor{pg.servidor, pg.usuario, pg.clave, propia.Nombre(), host.Nombre()};
    CarpetaPrograma programa(datos);
    SesionLiq s(programa.Dir());
    ForLiq& w = *s.liq;
    EXPECT_EQ(w.TxtCdt.MaxLength(), 16);
    s.Relacion(QStringLiteral("C01"), 3, QStringLiteral("2014"));
    EXPECT_TRUE(s.mensajes.cajas.isEmpty()) << Titulos(s.mensajes).join(QLatin1Char(',')).toStdString();
    // Annulled manifests stay out; one without a document is one not yet fulfilled.
    QStringList esperado = FilasMarzo;
    // 1006 has no document, so it appears as unfulfilled, between 1004 and 1001; the returned 1005
    // is left out.
    esperado.insert(3,
                    QStringLiteral("1006|01|ABC123|2014-03-15||11001|05001|BOGOTÁ|MEDELLÍN|850000.5|200000"));
    EXPECT_EQ(Unir(FilasTrabajo(programa.CnnPropia(), QStringLiteral("79100200"))), Unir(esperado));
    EXPECT_EQ(w.LabVia.Caption(), QStringLiteral("5"));
    // 1,650,000.50 plus 1006's rate of 850,000.50 gives 2,500,001.00.
    EXPECT_EQ(w.LabTot.Caption(), QStringLiteral("2.500.001,00"));
}
