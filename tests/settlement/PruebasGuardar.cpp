// Saving, viewing and deleting a settlement: the questions and refusals a person sees, each
// with its buttons, icon and default button (the scenarios check texts and stored rows; a
// script cannot see a box's style).
#include "SesionLiq.h"

#include "common/Mensajes.h"
#include "soporte/ProgramaPrueba.h"

#include <functional>
#include <gtest/gtest.h>

using namespace PruebaPrograma;

namespace {

// One driver with two manifests in March 2014 on a rated route.
Datos DosViajes() {
    // Both manifests run from 11001 to 05001, the only route with a rate row, so "&Relación" finds
    // two paid trips for the driver.
    Datos d;
    // The third field, C01, is the code that Relacion types into TxtCdt to pick this driver.
    d.terceros = {{QStringLiteral("79100200"), QStringLiteral("PÉREZ GÓMEZ JUAN"), QStringLiteral("C01")}};
    d.vehiculos = {{QStringLiteral("ABC123"), QStringLiteral("79100200")}};
    d.localidades = {{QStringLiteral("05001"), QStringLiteral("MEDELLÍN")},
                     {QStringLiteral("11001"), QStringLiteral("BOGOTÁ")}};
    d.tarifas = {{QStringLiteral("11001"), QStringLiteral("05001"), QStringLiteral("2000000"),
                  QStringLiteral("200000")}};
    d.conceptos = {{QStringLiteral("001"), QStringLiteral("HORAS EXTRAS"), QStringLiteral("DEV")}};
    // Same company, vehicle and dates for both numbers; 1002 is the one the third step records
    // under another driver's February.
    for (int n : {1001, 1002}) {
        Manifiesto m;
        m.conductor = QStringLiteral("79100200");
        m.numero = n;
        m.cia = QStringLiteral("01");
        m.vehiculo = QStringLiteral("ABC123");
        m.fecha = QDate(2014, 3, 3);
        m.origen = QStringLiteral("11001");
        m.destino = QStringLiteral("05001");
        m.cumplido = QDate(2014, 3, 5);
        d.manifiestos.push_back(m);
    }
    return d;
}

// The driver by his code, March, and "&Relación".
void Relacion(SesionLiq& s) {
    // Runs on whatever the window holds; each step that needs a fresh trip list calls this again.
    ForLiq& w = *s.liq;
    w.TxtCdt.SetFocus();
    w.TxtCdt.SetText(QStringLiteral("C01"));
    // Enter goes through Teclear so the window's own key handling runs on the typed code, as it
    // would for a person.
    w.Teclear(&w.TxtCdt, '\r');
    // List index 2 is the third month, March, matching SesionLiq::Relacion, which selects mes - 1.
    w.CboMes.SetListIndex(2);
    w.CmdRel.Pulsar();
}

} // namespace

// The steps share one session and one database and run in order: the second creates March, the
// third replaces it, the fourth deletes it, so the fifth has nothing to show.
TEST(GuardarLiquidacion, PreguntasYAvisosConSusBotonesIconoYBotonPorDefecto) {
    CarpetaPrograma programa(DosViajes());
    SesionLiq s(programa.Dir(), QStringLiteral("PRUEBA"));
    ForLiq& w = *s.liq;
    // The style is the sum of button set, icon and default button, so one integer compares all
    // three; Boton2 makes the second button the default.
    const int pregunta = Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2;
    // Same buttons and default as pregunta, but with the exclamation icon.
    const int advertencia = Msg::SiNoCancelar + Msg::Exclamacion + Msg::Boton2;
    struct Paso {
        const char* que;
        std::function<void()> accion;
        std::vector<int> respuestas;
        std::vector<std::pair<QString, int>> cajas; // title, style
    };
    const std::vector<Paso> pasos = {
        {"sin relación de viajes",
         [&] {
             w.TxtCdt.SetText(QStringLiteral("79100200"));
             w.TxtVeh.SetText(QStringLiteral("ABC123"));
             w.CmdGua.Pulsar();
         },
         {},
         {{QStringLiteral("Relación de Viajes incorrecta"), Msg::Exclamacion}}},
        {"crear, sin imprimir",
         [&] {
             Relacion(s);
             w.CmdGua.Pulsar();
         },
         {Msg::RespSi, Msg::RespNo},
         {{QStringLiteral("Crea Liquidación"), pregunta}, {QStringLiteral("Imprimir"), pregunta}}},
        {"un manifiesto en otra liquidación, y modificar",
         [&] {
             // Another driver (79100300) is given manifest 1002 of company 01 in February, so the
             // March list now holds a trip already paid. The three queued answers go to the
             // warning, the modify question and the print question, in that order.
             Ejecutar(programa.CnnPropia(),
                      {QStringLiteral("INSERT INTO VIAJES (VIA_MES,VIA_PER,VIA_ANO,VIA_CON,VIA_NUM,"
                                      "VIA_CIA,VIA_FEC,VIA_ANT,VIA_VAL,VIA_TIP) VALUES (2,0,2014,"
                                      "'79100300',1002,'01','2014-02-03',0,1,'PLT')")});
             Relacion(s);
             w.CmdGua.Pulsar();
         },
         {Msg::RespSi, Msg::RespSi, Msg::RespNo},
         {{QStringLiteral("Viajes ya liquidados"), advertencia},
          {QStringLiteral("Modifica Liquidación"), pregunta},
          {QStringLiteral("Imprimir"), pregunta}}},
        {"eliminar", [&] { w.CmdDel.Pulsar(); }, {Msg::RespSi}, {{QStringLiteral("Eliminar"), advertencia}}},
        {"ver lo que no existe",
         [&] { w.CmdVer.Pulsar(); },
         {},
         {{QStringLiteral("No hay Liquidaciones"), Msg::Exclamacion}}},
        {"subtotal en cero",
         [&] {
             // Relacion first, then the working trips are emptied directly in TMPVIA, so the
             // subtotal the window computes is zero.
             Relacion(s);
             Ejecutar(programa.CnnPropia(), {QStringLiteral("DELETE FROM TMPVIA")});
             w.SSTab1.SetTab(1);
             // Focus moves off MeBas to MeSeg before saving, so the typed 0 is left behind as a
             // person's would be.
             w.MeBas.SetFocus();
             w.MeBas.SetText(QStringLiteral("0"));
             w.MeSeg.SetFocus();
             w.CmdGua.Pulsar();
         },
         {},
         {{QStringLiteral("Valor Incorrecto"), Msg::Exclamacion}}},
    };
    for (const Paso& p : pasos) {
        // Boxes are cleared per step so each step sees only its own; answers are queued before the
        // action and used in order.
        s.mensajes.cajas.clear();
        for (int r : p.respuestas)
            s.mensajes.Responder(r);
        p.accion();
        QStringList vistas;
        for (const auto& c : s.mensajes.cajas)
            vistas << QStringLiteral("%1 %2").arg(c.titulo).arg(c.estilo);
        QStringList esperadas;
        for (const auto& [titulo, estilo] : p.cajas)
            esperadas << QStringLiteral("%1 %2").arg(titulo).arg(estilo);
        EXPECT_EQ(vistas.join(QLatin1Char('|')).toStdString(), esperadas.join(QLatin1Char('|')).toStdString())
            << p.que;
    }
    // What the questions decided: stored once, replaced, deleted.
    EXPECT_EQ(Leer(programa.CnnPropia(), QStringLiteral("SELECT COUNT(*) FROM LIQUIDA")).toInt(), 0);
    // Counts only log rows under PRUEBA, the user the session was opened as.
    EXPECT_EQ(
        Leer(programa.CnnPropia(), QStringLiteral("SELECT COUNT(*) FROM LOG WHERE LOG_USU='PRUEBA'")).toInt(),
        3);
}
