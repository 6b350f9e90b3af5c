#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "soporte/Soporte.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const ErrorEjecucion kFallo(NumErr::FalloSentencia, QStringLiteral("Sintaxis incorrecta"),
                            QStringLiteral("Pruebas"));

// A procedure of three steps; the second fails as many times as told, and every step and the
// pointer restoration leave a mark in the trace, so the order of events can be read back.
struct Procedimiento {
    MensajesDePrueba mensajes;
    ClsErr err{&mensajes};
    QStringList traza;
    int fallosPendientes = 0;

    bool Ejecutar() {
        Pasos pasos(err, [this] { traza << QStringLiteral("puntero"); });
        pasos.AlSalir([this] { traza << QStringLiteral("salir:%1").arg(err.NumBotones()); });
        return pasos.Ejecutar([this](Pasos::Paso paso) {
            paso([this] { traza << QStringLiteral("uno"); });
            paso([this] {
                traza << QStringLiteral("dos");
                if (fallosPendientes > 0) {
                    --fallosPendientes;
                    throw kFallo;
                }
            });
            paso([this] { traza << QStringLiteral("tres"); });
        });
    }
};

} // namespace

TEST(Pasos, SinErroresCorreTodo) {
    Procedimiento p;
    EXPECT_TRUE(p.Ejecutar());
    EXPECT_EQ(p.traza, QStringList({"uno", "dos", "tres"}));
    EXPECT_TRUE(p.mensajes.cajas.isEmpty());
}

TEST(Pasos, ReintentarRepiteElMismoPaso) {
    Procedimiento p;
    p.fallosPendientes = 2;
    p.mensajes.Responder(Msg::RespReintentar);
    p.mensajes.Responder(Msg::RespReintentar);
    EXPECT_TRUE(p.Ejecutar());
    EXPECT_EQ(p.traza, QStringList({"uno", "dos", "puntero", "dos", "puntero", "dos", "tres"}));
    ASSERT_EQ(p.mensajes.cajas.size(), 2);
    EXPECT_EQ(p.mensajes.cajas[0].estilo, 21);
    EXPECT_EQ(p.mensajes.cajas[0].titulo, QStringLiteral("Error No. -2147217900"));
    EXPECT_TRUE(p.mensajes.cajas[0].texto.contains(QStringLiteral("Sintaxis incorrecta")));
}

TEST(Pasos, OmitirSigueConElPasoSiguiente) {
    Procedimiento p;
    p.fallosPendientes = 5;
    p.err.SetNumBotones(Msg::AnularReintentarOmitir + Msg::Critico);
    p.mensajes.Responder(Msg::RespOmitir);
    EXPECT_TRUE(p.Ejecutar());
    EXPECT_EQ(p.traza, QStringList({"uno", "dos", "puntero", "tres"}));
}

TEST(Pasos, CancelarAbandonaLimpiaYSale) {
    Procedimiento p;
    p.fallosPendientes = 1;
    p.err.SetNumBotones(Msg::AnularReintentarOmitir + Msg::Critico);
    p.mensajes.Responder(Msg::RespCancelar);
    EXPECT_FALSE(p.Ejecutar());
    // The hook sees the reporter already cleared (style 21 again); step three never runs.
    EXPECT_EQ(p.traza, QStringList({"uno", "dos", "puntero", "salir:21"}));
    EXPECT_EQ(p.err.RespuestaErr(), -1);
    EXPECT_FALSE(p.err.ErrorActual().has_value());
}

TEST(Pasos, ElPunteroSeRestauraAntesDelDialogo) {
    MensajesDePrueba mensajes;
    mensajes.Responder(Msg::RespCancelar);
    ClsErr err(&mensajes);
    qsizetype cajasAlRestaurar = -1;
    Pasos pasos(err, [&] { cajasAlRestaurar = mensajes.cajas.size(); });
    EXPECT_FALSE(pasos.Ejecutar([](Pasos::Paso paso) { paso([] { throw kFallo; }); }));
    EXPECT_EQ(cajasAlRestaurar, 0);
    EXPECT_EQ(mensajes.cajas.size(), 1);
}

TEST(Pasos, TerminacionYOtrasExcepcionesAtraviesan) {
    Procedimiento p;
    Pasos pasos(p.err);
    bool siguiente = false;
    EXPECT_THROW(pasos.Ejecutar([&](Pasos::Paso paso) {
        paso([] { throw Terminacion(); });
        siguiente = true;
    }),
                 Terminacion);
    EXPECT_THROW(pasos.Ejecutar([](Pasos::Paso paso) { paso([] { throw 42; }); }), int);
    EXPECT_FALSE(siguiente);
    EXPECT_TRUE(p.mensajes.cajas.isEmpty());
}

TEST(Pasos, UnaExcepcionEstandarSeInformaComoErrorInterno) {
    MensajesDePrueba mensajes;
    mensajes.Responder(Msg::RespCancelar);
    ClsErr err(&mensajes);
    Pasos pasos(err);
    EXPECT_FALSE(pasos.Ejecutar([](Pasos::Paso paso) { paso([] { throw std::out_of_range("indice"); }); }));
    ASSERT_EQ(mensajes.cajas.size(), 1);
    EXPECT_EQ(mensajes.cajas[0].titulo, QStringLiteral("Error No. 51"));
    EXPECT_TRUE(mensajes.cajas[0].texto.contains(QStringLiteral("Error interno del programa: indice")));
}

TEST(Pasos, AbandonarUnProcedimientoAnidadoNoAbandonaElExterior) {
    MensajesDePrueba mensajes;
    mensajes.Responder(Msg::RespCancelar);
    ClsErr err(&mensajes);
    QStringList traza;
    Pasos exterior(err);
    const bool ok = exterior.Ejecutar([&](Pasos::Paso paso) {
        paso([&] {
            Pasos interior(err);
            traza << (interior.Ejecutar([](Pasos::Paso p) { p([] { throw kFallo; }); }) ? "si" : "no");
        });
        paso([&] { traza << QStringLiteral("despues"); });
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(traza, QStringList({"no", "despues"}));
}

TEST(SoloReportar, InformaConAceptarCancelarYLimpia) {
    struct Caso {
        int respuesta;
        QString rutina;
        QString cola;
    };
    const std::vector<Caso> casos = {
        {Msg::RespAceptar, {}, {}},
        {Msg::RespCancelar, QStringLiteral("Link table"), QStringLiteral(" Sub/Function: Link table")},
    };
    for (const auto& c : casos) {
        MensajesDePrueba mensajes;
        mensajes.Responder(c.respuesta);
        ClsErr err(&mensajes);
        EXPECT_FALSE(SoloReportar(
            err, [] { throw kFallo; }, c.rutina));
        ASSERT_EQ(mensajes.cajas.size(), 1);
        EXPECT_EQ(mensajes.cajas[0].estilo, 17);
        EXPECT_TRUE(mensajes.cajas[0].texto.endsWith(QStringLiteral("Pruebas") + c.cola));
        EXPECT_EQ(err.NumBotones(), 21);
        EXPECT_TRUE(err.NombreFuncion().isEmpty());
        EXPECT_EQ(err.RespuestaErr(), -1);
        EXPECT_EQ(err.NumeroErr(), NumErr::FalloSentencia);
    }
    MensajesDePrueba mensajes;
    ClsErr err(&mensajes);
    EXPECT_TRUE(SoloReportar(err, [] {}));
    EXPECT_THROW(SoloReportar(err, [] { throw Terminacion(); }), Terminacion);
    EXPECT_TRUE(mensajes.cajas.isEmpty());
}
