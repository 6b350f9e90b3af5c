/*
 * Checks the error reporter ClsErr against a recording message service: the text it composes from
 * an ErrorEjecucion, the style and title of the box, how the pressed button becomes RespuestaErr,
 * and what LimpiarErrores resets. An error is either set with FijarError and then shown by number,
 * or passed straight to ValidarErr together with an optional routine and style.
 */
#include "common/ClsErr.h"
#include "soporte/Soporte.h"

#include <gtest/gtest.h>

namespace {

// Its description and origin fill the expected box text in several tests.
const ErrorEjecucion kError(3021, QStringLiteral("No hay registro actual"),
                            QStringLiteral("DataServices.RecordCursor"));

QString Texto(const QString& descripcion, const QString& origen, const QString& rutina = {}) {
    QString t = QStringLiteral("Se ha producido un error!\r\n") + descripcion +
                QStringLiteral("\r\nOrigen (Programa,Módulo o Control) : ") + origen;
    // The routine tail is added only for a non-empty routine; a routine made only of blanks is
    // checked separately below.
    if (!rutina.isEmpty()) t += QStringLiteral(" Sub/Function: ") + rutina;
    return t;
}

} // namespace

TEST(ClsErr, EstadoInicial) {
    ClsErr err;
    EXPECT_EQ(err.ShowMensaje(), 1);
    EXPECT_EQ(err.NumBotones(), 21);
    EXPECT_TRUE(err.NombreFuncion().isEmpty());
    EXPECT_TRUE(err.StrMensajeErr().isEmpty());
    EXPECT_EQ(err.NumeroErr(), 0);
    EXPECT_EQ(err.RespuestaErr(), -1);
}

TEST(ClsErr, ComponeMuestraYTraduceLaRespuesta) {
    struct Caso {
        int respuesta;
        int esperada;
    };
    // Reintentar and Si map to 0, Omitir maps to 1, and any other answer, including 0 for no
    // answer, maps to -1.
    const std::vector<Caso> casos = {
        {Msg::RespReintentar, 0}, {Msg::RespSi, 0},      {Msg::RespOmitir, 1}, {Msg::RespCancelar, -1},
        {Msg::RespAceptar, -1},   {Msg::RespAnular, -1}, {Msg::RespNo, -1},    {0, -1},
    };
    for (const auto& c : casos) {
        MensajesDePrueba mensajes;
        mensajes.Responder(c.respuesta);
        ClsErr err(&mensajes);
        err.FijarError(kError);
        err.ValidarErr(3021);
        ASSERT_EQ(mensajes.cajas.size(), 1);
        EXPECT_EQ(mensajes.cajas[0].texto, Texto(kError.Descripcion(), kError.Origen()));
        // 21 is the default NumBotones shown in EstadoInicial.
        EXPECT_EQ(mensajes.cajas[0].estilo, 21);
        EXPECT_EQ(mensajes.cajas[0].titulo, QStringLiteral("Error No. 3021"));
        EXPECT_EQ(err.RespuestaErr(), c.esperada) << "respuesta " << c.respuesta;
        EXPECT_EQ(err.NumeroErr(), 3021);
        EXPECT_EQ(err.StrMensajeErr(), mensajes.cajas[0].texto);
    }
}

TEST(ClsErr, ElTituloLlevaElNumeroDelArgumento) {
    MensajesDePrueba mensajes;
    ClsErr err(&mensajes);
    err.FijarError(kError);
    // The title takes the number passed as argument, while NumeroErr keeps the stored error's
    // 3021.
    err.ValidarErr(-2147217900);
    EXPECT_EQ(mensajes.cajas[0].titulo, QStringLiteral("Error No. -2147217900"));
    EXPECT_EQ(err.NumeroErr(), 3021);
}

TEST(ClsErr, RutinaYEstiloSeConservanHastaLimpiar) {
    MensajesDePrueba mensajes;
    ClsErr err(&mensajes);
    err.ValidarErr(kError, QStringLiteral("Link table"), 17);
    EXPECT_EQ(mensajes.cajas[0].texto,
              Texto(kError.Descripcion(), kError.Origen(), QStringLiteral("Link table")));
    EXPECT_EQ(mensajes.cajas[0].estilo, 17);
    EXPECT_EQ(err.RespuestaErr(), -1); // OK of an OK/Cancel box

    err.ValidarErr(kError); // empty routine and -1: both kept
    EXPECT_EQ(mensajes.cajas[1].texto, mensajes.cajas[0].texto);
    EXPECT_EQ(mensajes.cajas[1].estilo, 17);

    err.ValidarErr(kError, QStringLiteral("   ")); // blanks replace the routine, then none is cited
    EXPECT_EQ(err.NombreFuncion(), QStringLiteral("   "));
    EXPECT_EQ(mensajes.cajas[2].texto, Texto(kError.Descripcion(), kError.Origen()));

    // Resets style, routine, response and current error, but keeps the last number and text.
    err.LimpiarErrores();
    EXPECT_EQ(err.NumBotones(), 21);
    EXPECT_TRUE(err.NombreFuncion().isEmpty());
    EXPECT_EQ(err.RespuestaErr(), -1);
    EXPECT_FALSE(err.ErrorActual().has_value());
    EXPECT_EQ(err.NumeroErr(), 3021);
    EXPECT_EQ(err.StrMensajeErr(), mensajes.cajas[2].texto);
}

TEST(ClsErr, SinMostrarSoloCompone) {
    MensajesDePrueba mensajes;
    mensajes.Responder(Msg::RespReintentar);
    ClsErr err(&mensajes);
    err.ValidarErr(kError);
    ASSERT_EQ(err.RespuestaErr(), 0);

    // With ShowMensaje at 0 no box appears. Text and number still update, and RespuestaErr keeps
    // the 0 left by the previous box.
    err.SetShowMensaje(0);
    const ErrorEjecucion otro(53, QStringLiteral("No se encontró el archivo"), QStringLiteral("ClsIni"));
    err.ValidarErr(otro, QStringLiteral("Cargar"));
    EXPECT_EQ(mensajes.cajas.size(), 1);
    EXPECT_EQ(err.StrMensajeErr(), Texto(otro.Descripcion(), otro.Origen(), QStringLiteral("Cargar")));
    EXPECT_EQ(err.NumeroErr(), 53);
    EXPECT_EQ(err.RespuestaErr(), 0);
    err.LimpiarErrores();
    // ShowMensaje survives LimpiarErrores.
    EXPECT_EQ(err.ShowMensaje(), 0);
}

TEST(ClsErr, SinErrorActualNiServicioDeMensajes) {
    ClsErr err;
    // With no current error the text has an empty description and origin, and NumeroErr stays 0.
    // With no message service there is no answer, so RespuestaErr is -1.
    err.ValidarErr(7);
    EXPECT_EQ(err.StrMensajeErr(), Texto({}, {}));
    EXPECT_EQ(err.NumeroErr(), 0);
    EXPECT_EQ(err.RespuestaErr(), -1);
}
