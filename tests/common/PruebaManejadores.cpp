/*
 * Checks the step runner Pasos and the helpers SoloReportar, ReportarError, Reportando and
 * Intentar on top of ClsErr. A recording message service supplies the answer for each box from a
 * queue. Pasos runs a block whose steps go through Paso. When a step throws an ErrorEjecucion, it
 * calls its restore callback, reports through ClsErr, and then retries the step, skips it or
 * abandons the block, depending on the answer. Terminacion and non-standard exceptions pass
 * through untouched, while standard exceptions are reported as internal error 51.
 */
#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "soporte/Soporte.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Thrown from the failing steps; its origin "Pruebas" ends each box text.
const ErrorEjecucion kFallo(NumErr::FalloSentencia, QStringLiteral("Sintaxis incorrecta"),
                            QStringLiteral("Pruebas"));

// A procedure of three steps; the second fails as many times as told, and every step and the
// pointer restoration leave a mark in the trace, so the order of events can be read back.
struct Procedimiento {
    MensajesDePrueba mensajes;
    ClsErr err{&mensajes};
    QStringList traza;
    // Each throw decrements this first, so the retry after the last pending failure succeeds.
    int fallosPendientes = 0;

    bool Ejecutar() {
        // The second argument runs before each box and logs "puntero".
        Pasos pasos(err, [this] { traza << QStringLiteral("puntero"); });
        // Logs the reporter's NumBotones when the hook runs; in the traces below it shows up only
        // when the block is abandoned.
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
    // Two failures answered by two Retry choices: step two runs three times, while "uno" runs
    // once.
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
    // Five pending failures but a single Omit answer: step two is skipped, so the remaining
    // failures never fire.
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
    // Cancel makes Ejecutar return false.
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
    // The restore callback must see zero boxes, which proves it runs before the single box.
    EXPECT_FALSE(pasos.Ejecutar([](Pasos::Paso paso) { paso([] { throw kFallo; }); }));
    EXPECT_EQ(cajasAlRestaurar, 0);
    EXPECT_EQ(mensajes.cajas.size(), 1);
}

TEST(Pasos, TerminacionYOtrasExcepcionesAtraviesan) {
    Procedimiento p;
    Pasos pasos(p.err);
    bool siguiente = false;
    // Terminacion leaves Ejecutar at once, so the line after the step never runs.
    EXPECT_THROW(pasos.Ejecutar([&](Pasos::Paso paso) {
        paso([] { throw Terminacion(); });
        siguiente = true;
    }),
                 Terminacion);
    // A thrown value that is not an exception class, such as an int, also passes through.
    EXPECT_THROW(pasos.Ejecutar([](Pasos::Paso paso) { paso([] { throw 42; }); }), int);
    EXPECT_FALSE(siguiente);
    EXPECT_TRUE(p.mensajes.cajas.isEmpty());
}

TEST(Pasos, UnaExcepcionEstandarSeInformaComoErrorInterno) {
    MensajesDePrueba mensajes;
    mensajes.Responder(Msg::RespCancelar);
    ClsErr err(&mensajes);
    Pasos pasos(err);
    // The std::out_of_range becomes error 51, with its what() text placed after "Error interno del
    // programa: ".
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
    // The inner cancel uses up the only answer and returns false; the outer block goes on to its
    // next step and ends true.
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
        // Shows style 17 and returns false for both Aceptar and Cancel. Afterwards style, routine
        // and response are cleared, but NumeroErr is kept.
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
    // No throw gives true and Terminacion passes through; neither one shows a box.
    EXPECT_TRUE(SoloReportar(err, [] {}));
    EXPECT_THROW(SoloReportar(err, [] { throw Terminacion(); }), Terminacion);
    EXPECT_TRUE(mensajes.cajas.isEmpty());
}

TEST(ReportarError, CadaCajaConSusPalabrasIconoYTitulo) {
    struct Caso {
        CajaError caja;
        QString rutina;
        QString texto;
        int estilo;
        QString titulo;
    };
    // kFallo's number, used in each expected title.
    const QString n = QString::number(NumErr::FalloSentencia);
    // Each kind has its own wording, routine placement and title spacing; only FalloFuncion and
    // FalloCifrado are given a routine here.
    const std::vector<Caso> casos = {
        {CajaError::FalloFuncion, QStringLiteral("Crear Registro LOG"),
         QStringLiteral("Ocurrió un error en la función Crear Registro LOG : \r\nSintaxis incorrecta"), 16,
         QStringLiteral("Error No. ") + n},
        {CajaError::FalloArranque,
         {},
         QStringLiteral("Ocurrió un Error :Sintaxis incorrecta"),
         16,
         QStringLiteral("Error No. ") + n},
        {CajaError::FalloCifrado, QStringLiteral("Decryptar"),
         QStringLiteral("Error en función Decryptar: Sintaxis incorrecta"), 16,
         QStringLiteral("Error No.") + n},
        {CajaError::FalloCierre,
         {},
         QStringLiteral("Ocurrió un error : \r\nSintaxis incorrecta"),
         16,
         QStringLiteral("Error No ") + n},
        {CajaError::FalloApertura,
         {},
         QStringLiteral("Error No. ") + n + QStringLiteral(" Sintaxis incorrecta"),
         16,
         QStringLiteral("Error")},
        {CajaError::FalloDetalle,
         {},
         QStringLiteral("Error : Sintaxis incorrecta"),
         16,
         QStringLiteral("Error No. ") + n},
    };
    for (const auto& c : casos) {
        MensajesDePrueba mensajes;
        mensajes.Responder(Msg::RespAceptar);
        ClsErr err(&mensajes);
        // With an Aceptar answer, every kind returns -1.
        EXPECT_EQ(ReportarError(err, c.caja, kFallo, c.rutina), -1);
        ASSERT_EQ(mensajes.cajas.size(), 1);
        EXPECT_EQ(mensajes.cajas[0].texto, c.texto);
        EXPECT_EQ(mensajes.cajas[0].estilo, c.estilo);
        EXPECT_EQ(mensajes.cajas[0].titulo, c.titulo);
        // Only the reporter's own boxes make the error its current one.
        EXPECT_FALSE(err.ErrorActual().has_value());
    }
    ClsErr mudo;
    // With no message service, it still returns -1.
    EXPECT_EQ(ReportarError(mudo, CajaError::FalloFuncion, kFallo, QStringLiteral("X")), -1);
}

TEST(Reportando, ReintentarRepiteYCancelarDevuelveFalso) {
    MensajesDePrueba mensajes;
    mensajes.Responder(Msg::RespReintentar);
    mensajes.Responder(Msg::RespCancelar);
    ClsErr err(&mensajes);
    int intentos = 0;
    // Retry runs the block again, and Cancel on the second box ends it: two attempts, a false
    // result and a cleared current error.
    EXPECT_FALSE(Reportando(err, CajaError::Reintentar, [&] {
        ++intentos;
        throw kFallo;
    }));
    EXPECT_EQ(intentos, 2);
    ASSERT_EQ(mensajes.cajas.size(), 2);
    EXPECT_EQ(mensajes.cajas[1].estilo, 21);
    EXPECT_FALSE(err.ErrorActual().has_value());

    // A box without a choice reports once and gives False; a block that runs gives True.
    intentos = 0;
    // The std::runtime_error is reported once as error 51, and the routine is named in the text.
    EXPECT_FALSE(Reportando(
        err, CajaError::FalloFuncion,
        [&] {
            ++intentos;
            throw std::runtime_error("sin memoria");
        },
        QStringLiteral("Verifica Periodo")));
    EXPECT_EQ(intentos, 1);
    ASSERT_EQ(mensajes.cajas.size(), 3);
    EXPECT_EQ(
        mensajes.cajas[2].texto,
        QStringLiteral("Ocurrió un error en la función Verifica Periodo : \r\nError interno del programa: "
                       "sin memoria"));
    EXPECT_EQ(mensajes.cajas[2].titulo, QStringLiteral("Error No. 51"));
    // A block that returns normally gives true and shows no box.
    EXPECT_TRUE(Reportando(err, CajaError::FalloFuncion, [] {}));
}

TEST(Intentar, DevuelveElErrorOPasaLoQueNoEsUnError) {
    EXPECT_FALSE(Intentar([] {}).has_value());
    // Intentar returns the thrown ErrorEjecucion; std::bad_alloc becomes Interno with origin
    // "Liquidacion", and Terminacion is rethrown.
    const auto e = Intentar([] { throw kFallo; });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Numero(), NumErr::FalloSentencia);
    EXPECT_EQ(e->Origen(), QStringLiteral("Pruebas"));
    const auto interno = Intentar([] { throw std::bad_alloc(); });
    ASSERT_TRUE(interno.has_value());
    EXPECT_EQ(interno->Numero(), NumErr::Interno);
    EXPECT_EQ(interno->Origen(), QStringLiteral("Liquidacion"));
    EXPECT_THROW(Intentar([] { throw Terminacion(); }), Terminacion);
}
