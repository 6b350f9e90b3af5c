#include "closing/ForCie.h"

#include "app/Ayudas.h"
#include "app/ForMain.h"
#include "app/ModCon.h"
#include "closing/ServicioCierre.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "ui/Aplicacion.h"
#include "ui/Formato.h"
#include "ui/Teclas.h"

namespace {

// The window's tag once it has set itself up.
const QString MarcaPreparada = QStringLiteral("F");

// The number at the start of a text, as the classic Val reads it: blanks are skipped, then an
// optional sign and digits; reading stops at anything else. 0 when there is no number.
long ValorAno(const QString& texto) {
    long valor = 0;
    int signo = 1;
    bool empezado = false;
    for (const QChar c : texto) {
        if (c.isSpace()) continue;
        if (!empezado && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            signo = c == QLatin1Char('-') ? -1 : 1;
            empezado = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        empezado = true;
        valor = valor * 10 + (c.unicode() - '0');
        if (valor > 99999999) break;
    }
    return signo * valor;
}

} // namespace

ForCie::ForCie(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForCie")), LbMes(Agregar<Etiqueta>(QStringLiteral("LbMes"))),
      CboMes(Agregar<Lista>(QStringLiteral("CboMes"))), LbAno(Agregar<Etiqueta>(QStringLiteral("LbAno"))),
      TxtAno(Agregar<CajaTexto>(QStringLiteral("TxtAno"))), FmeOpc(Agregar<Marco>(QStringLiteral("FmeOpc"))),
      OptCie{&AgregarIndice<Opcion>(QStringLiteral("OptCie"), 0),
             &AgregarIndice<Opcion>(QStringLiteral("OptCie"), 1)},
      CmdAce(Agregar<Boton>(QStringLiteral("CmdAce"))), CmdSal(Agregar<Boton>(QStringLiteral("CmdSal"))),
      m_con(con) {
    SetCaption(QStringLiteral("Cierre / Reapertura de Período"));
    EstiloDeTrabajo();

    LbMes.SetCaption(QStringLiteral("Mes:"));
    LbAno.SetCaption(QStringLiteral("Año:"));
    TxtAno.SetMaxLength(4);
    TxtAno.SetAlignment(Alineacion::Derecha);
    OptCie[0]->SetCaption(QStringLiteral("Cerrar"));
    OptCie[1]->SetCaption(QStringLiteral("Reabrir"));
    OptCie[0]->SetValue(true);

    // The month and the year on the left, the two options in a frame on the right.
    Disponer({
        {LbMes, En(0, 0)},
        {CboMes, En(0, 1).Ancho(16)},
        {LbAno, En(1, 0)},
        {TxtAno, En(1, 1).Ancho(5).Alinear(Ajuste::Izquierda)},
        {FmeOpc, En(0, 2).Abarca(2, 1)},
    });
    Disponer(FmeOpc, {{*OptCie[0], En(0, 0)}, {*OptCie[1], En(1, 0)}});
    BotonesAlPie(*this, CmdAce, QStringLiteral("&Aceptar"), CmdSal, QStringLiteral("&Salir"));
    NumerarTabulacion(*this);

    Activate = [this] { Activar(); };

    const auto alAno = [this] {
        if (CboMes.ListIndex() >= 0)
            Reportando(m_con.Err(), CajaError::Reintentar, [this] { TxtAno.SetFocus(); });
    };
    CboMes.Click = alAno;
    CboMes.KeyPress = [alAno](int& tecla) {
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        alAno();
    };
    TxtAno.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    TxtAno.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("0123456789"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (CmdAce.Enabled()) Reportando(m_con.Err(), CajaError::Reintentar, [this] { CmdAce.SetFocus(); });
    };
    CmdAce.Click = [this] { Aceptar(); };
    CmdSal.Click = [this] { Salir(); };
}

bool ForCie::Preparada() const {
    return Tag().trimmed() == MarcaPreparada;
}

// The window sets itself up once; later activations keep what the user chose.
void ForCie::Activar() {
    if (Preparada()) return;
    const bool ok = SoloReportar(m_con.Err(), [this] {
        CboMes.Clear();
        for (int mes = 1; mes <= 12; ++mes)
            CboMes.AddItem(m_con.Sql().NombreMes(mes));
        const QDate fecha = m_con.Ini().IniFecha();
        CboMes.SetListIndex(fecha.month() - 1);
        TxtAno.SetText(QString::number(fecha.year()));
        CboMes.SetFocus();
        SetTag(MarcaPreparada);
    });
    // A window that could not set itself up goes; a failure to unload was reported already.
    if (!ok) Intentar([this] { Descargar(); });
}

// Validates, asks, has the service close or reopen the month, shows the new working date.
void ForCie::Aceptar() {
    Pasos pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
    // Giving up leaves the window ready for another try; the service wrote nothing.
    pasos.AlSalir([this] { CmdAce.SetEnabled(true); });
    pasos.Ejecutar([this](Pasos::Paso paso) {
        const auto periodo = PeriodoElegido(paso);
        if (!periodo) return;
        const bool cerrar = OptCie[0]->Value();
        paso([this] {
            SetMousePointer(Puntero::Reloj);
            CmdAce.SetEnabled(false);
        });
        if (!Confirmado(paso, cerrar)) {
            // Back to where the user left off.
            paso([this] { CboMes.SetFocus(); });
            paso([this] { SetMousePointer(Puntero::Normal); });
            paso([this] { CmdAce.SetEnabled(true); });
            return;
        }
        paso([&] {
            Cierre::Servicio servicio(m_con.Ini(), m_con.Sql(), m_con.Relojes());
            if (cerrar)
                servicio.Cerrar(periodo->first, periodo->second);
            else
                servicio.Reabrir(periodo->first, periodo->second, m_con.UsuarioActual);
        });
        paso([this] { MostrarFechaPrincipal(); });
        // Aceptar stays disabled: another operation needs the window opened again.
        paso([this] { SetMousePointer(Puntero::Normal); });
    });
}

std::optional<std::pair<int, int>> ForCie::PeriodoElegido(Pasos::Paso paso) {
    ServicioMensajes& mensajes = App().Mensajes();
    if (CboMes.ListIndex() < 0) {
        paso([&] {
            mensajes.Mostrar(QStringLiteral("Debe seleccionar el mes a cerrar o reabrir!"),
                             Msg::Exclamacion + Msg::Aceptar, QStringLiteral("Mes Incorrecto"));
        });
        paso([this] { CboMes.SetFocus(); });
        return std::nullopt;
    }
    const QString anoTexto = TxtAno.Text();
    const long ano = ValorAno(anoTexto);
    if (anoTexto.size() < 4 || ano == 0) {
        paso([&] {
            mensajes.Mostrar(QStringLiteral("El año debe contener un valor de 4 digitos!"),
                             Msg::Exclamacion + Msg::Aceptar, QStringLiteral("Año incorrecto"));
        });
        paso([this] { TxtAno.SetFocus(); });
        return std::nullopt;
    }
    return std::pair{CboMes.ListIndex() + 1, int(ano)};
}

bool ForCie::Confirmado(Pasos::Paso paso, bool cerrar) {
    // The month and the year as the user sees them.
    const QString periodo = CboMes.Text() + QLatin1Char('/') + TxtAno.Text();
    int respuesta = Msg::RespNo;
    paso([&] {
        const int estilo = Msg::SiNoCancelar + Msg::Exclamacion + Msg::Boton2;
        ServicioMensajes& mensajes = App().Mensajes();
        if (cerrar)
            respuesta =
                mensajes.Mostrar(QStringLiteral("El sistema hará el cierre del período : ") + periodo +
                                     QStringLiteral(" ahora!\r\n ¿ Está completamente seguro ?"),
                                 estilo, QStringLiteral("Cierre de Período"));
        else
            respuesta = mensajes.Mostrar(QStringLiteral("Confirma: ¿Reabrir el período : ") + periodo +
                                             QStringLiteral(" ?"),
                                         estilo, QStringLiteral("Reapertura de Período"));
    });
    return respuesta == Msg::RespSi;
}

void ForCie::Salir() {
    m_con.Descargar(*this);
}

void ForCie::MostrarFechaPrincipal() {
    ForMain* principal = App().SiExiste<ForMain>();
    if (!principal) return;
    Etiqueta& etiqueta = principal->LabFec;
    etiqueta.SetCaption(Formatear(m_con.Ini().IniFecha(), QStringLiteral("Long Date"), App().Locale()));
    // The label sizes itself to its text; it stays centred as the main window lays it out.
    etiqueta.Mover(principal->Width() / 2 - etiqueta.Width() / 2, etiqueta.Top(), etiqueta.Width(),
                   etiqueta.Height());
}
