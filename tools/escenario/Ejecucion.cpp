/*
 * Runs a parsed script (Guion) against the whole program inside this process. Ejecucion builds an
 * Aplicacion and a ModCon wired to script-driven implementations of the clock, window front end,
 * message boxes, file and printer dialogs and report output, then runs the lines one at a time.
 * Action lines act as a person would on the window named by the last "window" line, and expect
 * lines compare window, control, grid-cell, PDF or database values, failing with "esperado X,
 * encontrado Y" texts. A box or dialog raised by the program does not block: it takes the answer
 * lines that follow the command that caused it. A modal Show runs the following lines inside the
 * program's own call until that window closes, and the first failure is kept, unwinds the run and
 * is printed to stderr with exit code 1.
 */
#include "tools/escenario/Ejecucion.h"

#include "app/ModCon.h"
#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "common/Mensajes.h"
#include "common/Reloj.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "reports/ReportPrinter.h"
#include "ui/Aplicacion.h"
#include "ui/Controles.h"
#include "ui/Ventana.h"
#include "ventanas/Ventanas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <set>

namespace {

// Unwinds to the top once a line failed; the failure text is kept by the run.
struct FalloEscenario {};
// The script ended while a modal window was waiting for more commands.
struct FinGuion {};

// A wait that turns the event loop this many times without any script line in between can
// only be waiting for something no line will bring.
constexpr long LimiteEsperas = 1000000;

// Encodes as UTF-8 and flushes at once, so a dump on stdout and a failure on stderr keep their
// order when both go to the same place.
void Imprimir(FILE* f, const QString& texto) {
    std::fputs(texto.toUtf8().constData(), f);
    std::fflush(f);
}

// Clock handed to ModCon. It gives the system time until a "today" line sets a moment, and from
// then on every Ahora returns that same instant, so dates shown or saved during a run do not move.
class RelojGuion : public Reloj {
public:
    QDateTime Ahora() const override { return m_fijo ? *m_fijo : QDateTime::currentDateTime(); }
    void Fijar(const QDateTime& t) { m_fijo = t; }

private:
    // Empty until the first Fijar. Each later Fijar replaces it, and nothing clears it again.
    std::optional<QDateTime> m_fijo;
};

// For the runner's own configuration load (sql lines): nobody sees its messages.
class MensajesDescartados : public ServicioMensajes {
public:
    // Answers without showing anything, so a configuration load can never wait for input. A box
    // whose style has only OK gets OK; every other style gets the Cancel answer.
    int Mostrar(const QString&, int estilo, const QString&) override {
        return Msg::Botones(estilo) == Msg::Aceptar ? Msg::RespAceptar : Msg::RespCancelar;
    }
};

// Type names for failure texts and dumps. "?" comes back only for a value outside the listed
// enumerators.
QString NombreTipo(TipoControl t) {
    switch (t) {
    case TipoControl::Etiqueta:
        return QStringLiteral("Etiqueta");
    case TipoControl::CajaTexto:
        return QStringLiteral("CajaTexto");
    case TipoControl::CajaMascara:
        return QStringLiteral("CajaMascara");
    case TipoControl::Boton:
        return QStringLiteral("Boton");
    case TipoControl::Opcion:
        return QStringLiteral("Opcion");
    case TipoControl::Lista:
        return QStringLiteral("Lista");
    case TipoControl::ComboDatos:
        return QStringLiteral("ComboDatos");
    case TipoControl::Grilla:
        return QStringLiteral("Grilla");
    case TipoControl::Marco:
        return QStringLiteral("Marco");
    case TipoControl::Pestanas:
        return QStringLiteral("Pestanas");
    case TipoControl::ListaArchivos:
        return QStringLiteral("ListaArchivos");
    case TipoControl::Imagen:
        return QStringLiteral("Imagen");
    case TipoControl::Forma:
        return QStringLiteral("Forma");
    case TipoControl::Casilla:
        return QStringLiteral("Casilla");
    }
    return QStringLiteral("?");
}

// A value as a script compares it: booleans true/false, texts as they are, numbers and dates
// in their plain form.
QString TextoValor(const QVariant& v) {
    // Invalid and null values both give the empty text, so a missing value and an empty cell both
    // match an empty expectation.
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.typeId() == QMetaType::QString) return v.toString();
    return ATexto(v);
}

// Matches the whole text with ECMAScript syntax on wide strings: "A.*" matches "ABC", but "B" does
// not match "ABC". A malformed pattern makes the std::wregex constructor throw std::regex_error.
bool CoincidePatron(const QString& patron, const QString& texto) {
    const std::wregex re(patron.toStdWString(), std::regex::ECMAScript);
    return std::regex_match(texto.toStdWString(), re);
}

// Lists the answers a box of this style can return, and Caja checks the script's answer against
// it. A style whose button part matches none of the cases gives an empty list, which no answer can
// satisfy.
QList<int> BotonesDe(int estilo) {
    switch (Msg::Botones(estilo)) {
    case Msg::Aceptar:
        return {Msg::RespAceptar};
    case Msg::AceptarCancelar:
        return {Msg::RespAceptar, Msg::RespCancelar};
    case Msg::AnularReintentarOmitir:
        return {Msg::RespAnular, Msg::RespReintentar, Msg::RespOmitir};
    case Msg::SiNoCancelar:
        return {Msg::RespSi, Msg::RespNo, Msg::RespCancelar};
    case Msg::SiNo:
        return {Msg::RespSi, Msg::RespNo};
    case Msg::ReintentarCancelar:
        return {Msg::RespReintentar, Msg::RespCancelar};
    }
    return {};
}

// Builds the same form for the box that came and for the box a line expected, so both sides of a
// failure read alike.
QString Mensaje(const QString& titulo, const QString& texto) {
    return QStringLiteral("mensaje ") + Citar(titulo) + QLatin1Char(' ') + Citar(texto);
}

// Accepts digits only, with no sign or blanks. "-1" and " 3" are therefore not indexes, and
// Seleccionar looks them up as entry texts instead.
bool EsEntero(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(s).hasMatch();
}

class Ejecucion;

// Window front end that draws nothing. Creation, destruction, showing, hiding and event turns go
// to Ejecucion, which tracks windows in its two sets; bringing a window forward and pointer
// changes are ignored.
class FrenteGuion : public FrenteVentanas {
public:
    explicit FrenteGuion(Ejecucion& e) : m_e(e) {}
    void VentanaCreada(Ventana& v) override;
    void VentanaDestruida(Ventana& v) override;
    void Mostrar(Ventana& v, bool modal) override;
    void Ocultar(Ventana& v) override;
    void Traer(Ventana&) override {}
    void ProcesarEventos() override;
    void PunteroCambiado(Puntero) override {}

private:
    Ejecucion& m_e;
};

// Sends every message box the program raises to Ejecucion::Caja, which answers it from the
// script's answer lines.
class MensajesGuion : public ServicioMensajes {
public:
    explicit MensajesGuion(Ejecucion& e) : m_e(e) {}
    int Mostrar(const QString& texto, int estilo, const QString& titulo) override;

private:
    Ejecucion& m_e;
};

// Answers the file-open and printer dialogs from "dialog open" and "dialog printer" lines. The
// title, filter and starting folder are not looked at.
class DialogosGuion : public Dialogos {
public:
    explicit DialogosGuion(Ejecucion& e) : m_e(e) {}
    std::optional<QString> AbrirArchivo(const QString& titulo, const QString& filtro,
                                        const QString& carpetaInicial) override;
    bool ConfigurarImpresora(const QString& titulo) override;

private:
    Ejecucion& m_e;
};

// Reports go to the PDF file that the last "report-pdf" named, once; without one a print fails
// as it would in a program with nowhere to show it.
class DestinoPdfGuion : public DestinoInforme {
public:
    // Without a path set by report-pdf, the print throws ObjetoNoEstablecido as a program runtime
    // error, so the line that printed fails through Intentar in Siguiente.
    void Mostrar(std::shared_ptr<const DocumentoInforme> documento) override {
        if (ruta.isEmpty())
            throw ErrorEjecucion(NumErr::ObjetoNoEstablecido,
                                 QStringLiteral("El escenario no indicó dónde imprimir (report-pdf)."),
                                 QStringLiteral("Escenario"));
        // Copies the path and clears it before writing, so each report-pdf serves exactly one
        // report. A second print with no new report-pdf fails, and the path is used up even if
        // EscribirPdf throws.
        const QString archivo = ruta;
        ruta.clear();
        documento->EscribirPdf(archivo);
    }
    // Absolute path set by the last report-pdf, which also removed any old file there. Empty means
    // there is no destination.
    QString ruta;
};

// Holds the script position, the program under test and what the front end reported about its
// windows. One instance runs one script, once, through Correr.
class Ejecucion {
public:
    // The front end, message and dialog objects are bound to this object here, before Correr
    // builds the application that will call them.
    Ejecucion(const Guion& guion, QString dirApp, QLocale localeMaquina)
        : m_guion(guion), m_dir(std::move(dirApp)), m_localeMaquina(std::move(localeMaquina)),
          m_frente(*this), m_mensajes(*this), m_dialogos(*this) {}
    ~Ejecucion() {
        // The context first (it refers to the application), then the windows.
        m_mod.reset();
        // The two resets happen here rather than in member destruction order, so both objects go
        // while m_informes and the window sets still exist. ModCon holds a pointer to m_informes,
        // and windows destroyed along with the application still call VentanaDestruida on m_vivas
        // and m_visibles.
        m_app.reset();
    }

    int Correr();

    // Front end.
    void VentanaCreada(Ventana& v) { m_vivas.insert(&v); }
    // Removes the window from both sets, so a later Abierta on the freed address is false. The
    // sets compare pointers only and never dereference them.
    void VentanaDestruida(Ventana& v) {
        m_vivas.erase(&v);
        m_visibles.erase(&v);
    }
    void Mostrar(Ventana& v, bool modal);
    // Hiding removes the window only from the visible set; it stays in m_vivas until it is
    // destroyed.
    void Ocultar(Ventana& v) { m_visibles.erase(&v); }
    void Esperar();

    // Message boxes and dialogs: answered by the next unread answer lines.
    int Caja(const QString& texto, int estilo, const QString& titulo);
    std::optional<QString> AbrirArchivo();
    bool ConfigurarImpresora();

private:
    void Siguiente();
    void Ejecutar(const Linea& l);
    // Called after each line and between the lines of a modal loop, and skipped once m_app is
    // gone. Mostrar avoids calling it while the window that just closed is still inside its Show.
    void Recoger() {
        if (m_app) m_app->Recoger();
    }
    // A window counts as open only if it is alive, was shown and not hidden since, and reports
    // itself Visible. m_vivas is tested first, so the pointer of a destroyed window is never
    // dereferenced.
    bool Abierta(const Ventana* v) const { return m_vivas.count(v) && m_visibles.count(v) && v->Visible(); }

    [[noreturn]] void Fallar(const Linea& l, const QString& esperado, const QString& encontrado);
    [[noreturn]] void FallarAqui(const QString& esperado, const QString& encontrado) {
        Fallar(*m_actual, esperado, encontrado);
    }

    // The answer line that the event takes: optional message lines that do not match are
    // passed over; the first other answer line must be the one.
    const Linea& Respuesta(const QString& queVino, const std::function<bool(const Linea&)>& coincide);

    // Windows and controls.
    void RequerirPrograma(const QString& esperado);
    QString VentanasAbiertas() const;
    Ventana& Objetivo();
    Ventana& VentanaDeTrabajo();
    Control& ControlDe(Ventana& w, const QString& nombre);
    void Enfocar(Ventana& w, Control& c);
    QString EstadoFoco(const Control& c) const;
    bool VisibleEnPantalla(const Control& c) const;

    // Commands.
    void Teclear(Ventana& w, Control& c, const QString& texto);
    void PulsarTeclaNombrada(const Linea& l);
    void Click(const Linea& l, bool doble);
    void Seleccionar(const Linea& l);
    void Marcar(const Linea& l);
    void Menu_(const Linea& l);
    void Esperado(const Linea& l);
    QString ValorReferencia(const QString& ref);
    QString PropiedadVentana(const Ventana& w, const QString& prop);
    void Consulta(const Linea& l);
    void Sentencia(const Linea& l);
    QString ConexionPropia();
    void Volcar();

    const Guion& m_guion;
    QString m_dir;
    QLocale m_localeMaquina;
    // Index of the next line. Answer lines that Respuesta takes move it forward as well, so they
    // are not run again as commands.
    int m_pos = 0;
    // The most recently begun line, used by FallarAqui. After a modal window closes it points to
    // the last line run inside that window.
    const Linea* m_actual = nullptr;
    // Counts event-loop turns since the current line began. Siguiente resets it to 0 for each
    // line.
    long m_esperas = 0;

    RelojGuion m_reloj;
    FrenteGuion m_frente;
    MensajesGuion m_mensajes;
    DialogosGuion m_dialogos;
    std::unique_ptr<Aplicacion> m_app;
    std::unique_ptr<ModCon> m_mod;
    DestinoPdfGuion m_informes;

    std::set<const Ventana*> m_vivas;
    std::set<const Ventana*> m_visibles;
    // Name set by the last "window" line. The window is looked up again on every use, because it
    // may have closed since.
    QString m_objetivo;
    // Set by the first start or login; a second one fails the line.
    bool m_iniciado = false;
    // Set when a Terminacion reaches Correr. Together with Aplicacion::Terminada it makes window
    // commands fail with "el programa terminó".
    bool m_terminado = false;
    // Holds only the first failure text. Once it is set, every later Siguiente or Respuesta
    // unwinds with FalloEscenario.
    std::optional<QString> m_fallo;
    // Cached connection text from ConexionPropia; empty means it has not been read yet.
    QString m_cnn;
};

void FrenteGuion::VentanaCreada(Ventana& v) {
    m_e.VentanaCreada(v);
}
void FrenteGuion::VentanaDestruida(Ventana& v) {
    m_e.VentanaDestruida(v);
}
void FrenteGuion::Mostrar(Ventana& v, bool modal) {
    m_e.Mostrar(v, modal);
}
void FrenteGuion::Ocultar(Ventana& v) {
    m_e.Ocultar(v);
}
// Each turn of the program's event loop counts toward LimiteEsperas for the current line.
void FrenteGuion::ProcesarEventos() {
    m_e.Esperar();
}
int MensajesGuion::Mostrar(const QString& texto, int estilo, const QString& titulo) {
    return m_e.Caja(texto, estilo, titulo);
}
std::optional<QString> DialogosGuion::AbrirArchivo(const QString&, const QString&, const QString&) {
    return m_e.AbrirArchivo();
}
bool DialogosGuion::ConfigurarImpresora(const QString&) {
    return m_e.ConfigurarImpresora();
}

// ---------------------------------------------------------------------------------------------

int Ejecucion::Correr() {
    // The default locale is set before the application exists, so whatever it builds during
    // construction reads the machine locale. A "locale" line later changes both the default and
    // the application's locale.
    QLocale::setDefault(m_localeMaquina);
    m_app = std::make_unique<Aplicacion>(m_frente, m_mensajes, m_dialogos, m_localeMaquina);
    // Gives the folder a trailing slash: "/app" becomes "/app/", and "/app/" stays as it is.
    m_app->SetCarpeta(m_dir.endsWith(QLatin1Char('/')) ? m_dir : m_dir + QLatin1Char('/'));
    m_mod = std::make_unique<ModCon>(*m_app, m_reloj, m_dir);
    m_mod->Informes = &m_informes;
    RegistrarTodasLasVentanas(*m_app, *m_mod);
    try {
        // A Terminacion ends only the current line. The loop goes on, so later expect and ended
        // lines can check the state the program left.
        while (m_pos < m_guion.lineas.size()) {
            try {
                Siguiente();
                Recoger();
            } catch (const Terminacion&) {
                // The program ended (TerminarAplicacion): later lines check what it left.
                m_terminado = true;
            }
        }
    } catch (const FinGuion&) {
        // The script ended inside a modal window: nothing more to check.
    } catch (const FalloEscenario&) {
    }
    // Running off the end, and FinGuion with no failure recorded, both count as success.
    if (m_fallo) {
        Imprimir(stderr, *m_fallo + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

// m_pos is advanced before the line runs, so a line that opens a modal window lets the nested loop
// in Mostrar continue from the next line.
void Ejecucion::Siguiente() {
    const Linea& l = m_guion.lineas[m_pos++];
    m_actual = &l;
    m_esperas = 0;
    // An error that the line's code lets out fails the line, showing the program's error number,
    // description and origin.
    if (const auto error = Intentar([&] { Ejecutar(l); }))
        Fallar(l, QStringLiteral("que la línea se ejecute"),
               QStringLiteral("error de ejecución %1: %2 (%3)")
                   .arg(error->Numero())
                   .arg(error->Descripcion(), error->Origen()));
    // A failure raised inside the program's code and swallowed there still ends the run.
    if (m_fallo) throw FalloEscenario{};
}

// Formats "file:line: esperado X, encontrado Y", for example "a.esc:12: esperado el foco en Txt,
// encontrado el foco en Btn". Only the first failure is kept, so a failure raised while unwinding
// does not replace it.
void Ejecucion::Fallar(const Linea& l, const QString& esperado, const QString& encontrado) {
    if (!m_fallo)
        m_fallo = QStringLiteral("%1:%2: esperado %3, encontrado %4")
                      .arg(m_guion.archivo)
                      .arg(l.numero)
                      .arg(esperado, encontrado);
    throw FalloEscenario{};
}

void Ejecucion::Mostrar(Ventana& v, bool modal) {
    m_visibles.insert(&v);
    if (!modal) return;
    // The following lines drive the modal window until it is unloaded (or hidden); the
    // instance is then left to the caller's Recoger, since Show still runs on it.
    const Ventana* pv = &v;
    while (Abierta(pv)) {
        // Running out of lines while a modal window still waits throws FinGuion, which Correr
        // treats as an end without failure.
        if (m_pos >= m_guion.lineas.size()) throw FinGuion{};
        Siguiente();
        if (!Abierta(pv)) break;
        Recoger();
    }
}

// Past one million turns within one line the program is taken to be waiting for good, and the line
// fails instead of hanging.
void Ejecucion::Esperar() {
    if (++m_esperas > LimiteEsperas)
        FallarAqui(
            QStringLiteral("que el programa siga"),
            QStringLiteral("una espera sin fin (el programa gira el bucle de eventos esperando algo)"));
}

// Scans only the unbroken run of answer lines starting at m_pos; the first line that is not an
// answer ends the scan. Example: an optional message line for box A, then a message line for box
// B, and box B arrives. A is passed over, B matches, and m_pos moves past both. Had box C arrived,
// the line for B would fail. With no answer lines at all, the failure reads "ningún mensaje ni
// diálogo".
const Linea& Ejecucion::Respuesta(const QString& queVino, const std::function<bool(const Linea&)>& coincide) {
    // Once a failure is recorded, no box takes answer lines, even a box raised after the program's
    // code swallowed that failure.
    if (m_fallo) throw FalloEscenario{};
    for (int i = m_pos; i < m_guion.lineas.size() && m_guion.lineas[i].EsRespuesta(); ++i) {
        const Linea& l = m_guion.lineas[i];
        if (coincide(l)) {
            m_pos = i + 1;
            return l;
        }
        if (l.EsMensaje() && l.Opcional()) continue;
        if (l.EsMensaje()) Fallar(l, Mensaje(l.Arg(0), l.Arg(1)), queVino);
        Fallar(l, QStringLiteral("diálogo ") + l.Arg(0) + QLatin1Char(' ') + Citar(l.Arg(1)), queVino);
    }
    FallarAqui(QStringLiteral("ningún mensaje ni diálogo"), queVino);
}

// Title and text must be equal, or for a pattern line each must match its whole-text pattern. The
// answer must be one of the style's buttons: a Yes answer for an OK-only box fails, and the
// failure names the buttons the box has.
int Ejecucion::Caja(const QString& texto, int estilo, const QString& titulo) {
    const Linea& l = Respuesta(Mensaje(titulo, texto), [&](const Linea& r) {
        if (!r.EsMensaje()) return false;
        if (r.ConPatron()) return CoincidePatron(r.Arg(0), titulo) && CoincidePatron(r.Arg(1), texto);
        return r.Arg(0) == titulo && r.Arg(1) == texto;
    });
    const int respuesta = LeerRespuesta(l.Arg(2));
    const QList<int> botones = BotonesDe(estilo);
    if (!botones.contains(respuesta)) {
        QStringList nombres;
        for (int b : botones)
            nombres << NombreRespuesta(b);
        Fallar(l, QStringLiteral("una caja con el botón ") + l.Arg(2),
               QStringLiteral("los botones ") + nombres.join(QLatin1Char(',')) +
                   QStringLiteral(" (estilo %1)").arg(estilo));
    }
    return respuesta;
}

std::optional<QString> Ejecucion::AbrirArchivo() {
    const Linea& l = Respuesta(QStringLiteral("diálogo open"), [](const Linea& r) {
        return r.comando == QLatin1String("dialog") && r.Arg(0) == QLatin1String("open");
    });
    // Only an unquoted cancel means the dialog was cancelled; a quoted "cancel" is an ordinary
    // file name.
    if (!l.args[1].comillas && l.Arg(1) == QLatin1String("cancel")) return std::nullopt;
    // Relative names are resolved against the application folder: "data/x.txt" with folder /app
    // gives /app/data/x.txt.
    return QDir(m_dir).absoluteFilePath(l.Arg(1));
}

bool Ejecucion::ConfigurarImpresora() {
    const Linea& l = Respuesta(QStringLiteral("diálogo printer"), [](const Linea& r) {
        return r.comando == QLatin1String("dialog") && r.Arg(0) == QLatin1String("printer");
    });
    // Only the exact token OK confirms the dialog; any other second argument counts as cancelled.
    return l.Arg(1) == QLatin1String("OK");
}

// ---------------------------------------------------------------------------------------------

void Ejecucion::RequerirPrograma(const QString& esperado) {
    // Either flag means the program has ended: m_terminado is set by a Terminacion seen in Correr,
    // and Terminada is reported by the application itself.
    if (m_terminado || m_app->Terminada()) FallarAqui(esperado, QStringLiteral("el programa terminó"));
}

// Lists the open windows in the application's order, or "ninguna" when none is open, for failure
// texts.
QString Ejecucion::VentanasAbiertas() const {
    QStringList nombres;
    for (Ventana* v : m_app->Ventanas())
        if (Abierta(v)) nombres << v->Nombre();
    return nombres.isEmpty() ? QStringLiteral("ninguna") : nombres.join(QStringLiteral(", "));
}

Ventana& Ejecucion::Objetivo() {
    const QString esperado = QStringLiteral("la ventana %1 abierta").arg(m_objetivo);
    RequerirPrograma(esperado);
    // The target is looked up by name on every use, so a window closed since the "window" line
    // fails here, with the failure listing the windows that are open.
    Ventana* w = m_app->BuscarVentana(m_objetivo);
    if (!w || !Abierta(w))
        FallarAqui(esperado, QStringLiteral("cerrada (abiertas: %1)").arg(VentanasAbiertas()));
    return *w;
}

// The target window as a person uses it: clicking into it makes it the active window, which a
// modal window in front does not allow.
Ventana& Ejecucion::VentanaDeTrabajo() {
    Ventana& w = Objetivo();
    Ventana* activa = m_app->Activa();
    if (activa != &w) {
        // Only an open modal window that is active blocks the target. A non-modal window in front,
        // or a modal one already closed, leaves the target free to be activated.
        if (activa && activa->Modal() && Abierta(activa))
            FallarAqui(QStringLiteral("poder usar la ventana %1").arg(w.Nombre()),
                       QStringLiteral("la ventana modal %1 delante").arg(activa->Nombre()));
        m_app->ActivarVentana(&w);
    }
    return w;
}

Control& Ejecucion::ControlDe(Ventana& w, const QString& nombre) {
    // Fails with "ninguno" when the window has no control of that name.
    Control* c = w.BuscarControl(nombre);
    if (!c)
        FallarAqui(QStringLiteral("el control %1 en %2").arg(nombre, w.Nombre()), QStringLiteral("ninguno"));
    return *c;
}

// Walks up the container chain. The control and every container must be Visible, and a control
// placed on a page (Pagina >= 0) of a Pestanas container must be on that container's current tab.
// Example: a text box on page 2 of a tab control that shows page 0 is hidden, even though its
// Visible is true.
bool Ejecucion::VisibleEnPantalla(const Control& c) const {
    for (const Control* x = &c; x; x = x->Contenedor()) {
        if (!x->Visible()) return false;
        const Control* padre = x->Contenedor();
        if (padre && padre->Tipo() == TipoControl::Pestanas && x->Pagina() >= 0 &&
            static_cast<const Pestanas*>(padre)->Tab() != x->Pagina())
            return false;
    }
    return true;
}

// Explains why a control cannot take the focus, checking the causes in order: the control cannot
// take focus at all, it is hidden, or it or its containers are disabled (all of them are listed).
// Otherwise a general text is returned.
QString Ejecucion::EstadoFoco(const Control& c) const {
    if (!c.Enfocable())
        return QStringLiteral("%1 no toma el foco (%2)").arg(c.NombreCompleto(), NombreTipo(c.Tipo()));
    if (!VisibleEnPantalla(c)) return QStringLiteral("%1 oculto").arg(c.NombreCompleto());
    QStringList deshabilitados;
    for (const Control* x = &c; x; x = x->Contenedor())
        if (!x->Enabled()) deshabilitados << x->NombreCompleto();
    if (!deshabilitados.isEmpty())
        return QStringLiteral("deshabilitado (%1)").arg(deshabilitados.join(QStringLiteral(", ")));
    return QStringLiteral("%1 no puede recibir el foco").arg(c.NombreCompleto());
}

// Gives the control the focus as a click does; a control a person could not click fails the line.
void Ejecucion::Enfocar(Ventana& w, Control& c) {
    // When the control already has the focus, MoverFoco is not called again.
    if (w.ActiveControl() == &c) return;
    if (!c.PuedeRecibirFoco())
        FallarAqui(QStringLiteral("%1 que pueda recibir el foco").arg(c.NombreCompleto()), EstadoFoco(c));
    w.MoverFoco(&c);
}

// ---------------------------------------------------------------------------------------------

void Ejecucion::Ejecutar(const Linea& l) {
    const QString& c = l.comando;
    // An answer line reached as a command was not taken by any box or dialog. A leftover optional
    // message line is passed over; any other leftover answer line fails as a box or dialog that
    // never came.
    if (l.EsRespuesta()) {
        // Not taken by a box or dialog of the previous command.
        if (l.EsMensaje() && l.Opcional()) return;
        if (l.EsMensaje()) Fallar(l, Mensaje(l.Arg(0), l.Arg(1)), QStringLiteral("ningún mensaje"));
        Fallar(l, QStringLiteral("diálogo ") + l.Arg(0) + QLatin1Char(' ') + Citar(l.Arg(1)),
               QStringLiteral("ningún diálogo"));
    }
    if (c == QLatin1String("today")) {
        // The date is read as yyyy-MM-dd; a second argument gives the time as HH:mm, and without
        // one the clock is set to midnight.
        const QDate fecha = QDate::fromString(l.Arg(0), QStringLiteral("yyyy-MM-dd"));
        const QTime hora =
            l.NumArgs() > 1 ? QTime::fromString(l.Arg(1), QStringLiteral("HH:mm")) : QTime(0, 0);
        m_reloj.Fijar(QDateTime(fecha, hora));
    } else if (c == QLatin1String("locale")) {
        const QLocale locale(l.Arg(0));
        // QLocale falls back to C for a name it does not know, so a C result for any name other
        // than "C" is reported as an unknown name.
        if (locale == QLocale::c() && l.Arg(0) != QLatin1String("C"))
            Fallar(l, QStringLiteral("el idioma %1").arg(l.Arg(0)), QStringLiteral("un nombre desconocido"));
        QLocale::setDefault(locale);
        m_app->SetLocale(locale);
    } else if (c == QLatin1String("report-pdf")) {
        m_informes.ruta = QDir(m_dir).absoluteFilePath(l.Arg(0));
        // Any old file at that path is removed at once, so expect-pdf and expect-no-pdf see only
        // what this run printed.
        QFile::remove(m_informes.ruta);
    } else if (c == QLatin1String("expect-pdf")) {
        const QString ruta = QDir(m_dir).absoluteFilePath(l.Arg(0));
        if (!QFileInfo(ruta).isFile())
            Fallar(l, QStringLiteral("el PDF ") + l.Arg(0), QStringLiteral("ningún archivo"));
        // With a second argument, the text extracted by pdftotext, which has to be found on the
        // PATH, must contain that argument. Waiting longer than a minute, or a non-zero exit,
        // fails the line.
        if (l.NumArgs() > 1) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                Fallar(l, QStringLiteral("el texto del PDF"), QStringLiteral("un fallo de pdftotext"));
            // Blanks as one, and the fonts' ligatures ("fi") as letters.
            const QString texto = QString::fromUtf8(p.readAllStandardOutput())
                                      .normalized(QString::NormalizationForm_KC)
                                      .simplified();
            // The check is containment, not equality, after blanks in both texts are collapsed:
            // "Total 10" matches a page reading "Gran  Total   10,00".
            if (!texto.contains(l.Arg(1).simplified())) Fallar(l, Citar(l.Arg(1)), Citar(texto));
        }
    } else if (c == QLatin1String("expect-no-pdf")) {
        if (QFileInfo::exists(QDir(m_dir).absoluteFilePath(l.Arg(0))))
            Fallar(l, QStringLiteral("ningún PDF ") + l.Arg(0), QStringLiteral("el archivo"));
    } else if (c == QLatin1String("start") || c == QLatin1String("login")) {
        // Both commands need a program that has not ended and has not been started. start runs
        // Main, and login runs MainSinLogin with its argument.
        RequerirPrograma(QStringLiteral("un programa por arrancar"));
        if (m_iniciado)
            Fallar(l, QStringLiteral("un programa por arrancar"), QStringLiteral("el programa ya arrancado"));
        m_iniciado = true;
        if (c == QLatin1String("start"))
            m_mod->Main();
        else
            m_mod->MainSinLogin(l.Arg(0));
    } else if (c == QLatin1String("window")) {
        const QString esperado = QStringLiteral("la ventana %1 abierta").arg(l.Arg(0));
        RequerirPrograma(esperado);
        Ventana* w = m_app->BuscarVentana(l.Arg(0));
        if (!w || !Abierta(w))
            Fallar(l, esperado, QStringLiteral("cerrada (abiertas: %1)").arg(VentanasAbiertas()));
        // The target is only named here; its state is checked again when a later line uses it.
        m_objetivo = l.Arg(0);
    } else if (c == QLatin1String("menu")) {
        Menu_(l);
    } else if (c == QLatin1String("close")) {
        // Asks the target window to close with the close-box reason, as a person's click on that
        // box would.
        VentanaDeTrabajo().PedirCierre(MotivoCierre::CuadroCierre);
    } else if (c == QLatin1String("type")) {
        Ventana& w = VentanaDeTrabajo();
        // Typing needs a control, so the window's own name is refused here, although key and click
        // accept it.
        if (l.Arg(0) == w.Nombre())
            Fallar(l, QStringLiteral("un control donde teclear"),
                   QStringLiteral("la ventana %1").arg(w.Nombre()));
        Control& control = ControlDe(w, l.Arg(0));
        Teclear(w, control, l.Arg(1));
    } else if (c == QLatin1String("key")) {
        PulsarTeclaNombrada(l);
    } else if (c == QLatin1String("focus")) {
        Ventana& w = VentanaDeTrabajo();
        Enfocar(w, ControlDe(w, l.Arg(0)));
    } else if (c == QLatin1String("click") || c == QLatin1String("dblclick")) {
        Click(l, c == QLatin1String("dblclick"));
    } else if (c == QLatin1String("select")) {
        Seleccionar(l);
    } else if (c == QLatin1String("check")) {
        Marcar(l);
    } else if (c == QLatin1String("row")) {
        Ventana& w = VentanaDeTrabajo();
        Control& control = ControlDe(w, l.Arg(0));
        if (control.Tipo() != TipoControl::Grilla)
            Fallar(l, QStringLiteral("una grilla"), NombreTipo(control.Tipo()));
        auto& g = static_cast<Grilla&>(control);
        // A row number that is not a number reads as 0. Only the upper bound is checked before
        // focusing the grid and moving its row.
        const int fila = l.Arg(1).toInt();
        if (fila >= g.Rows())
            Fallar(l, QStringLiteral("la fila %1 en %2").arg(fila).arg(g.NombreCompleto()),
                   QStringLiteral("%1 filas").arg(g.Rows()));
        Enfocar(w, g);
        g.SetRow(fila);
    } else if (c == QLatin1String("tab")) {
        Ventana& w = VentanaDeTrabajo();
        Control& control = ControlDe(w, l.Arg(0));
        if (control.Tipo() != TipoControl::Pestanas)
            Fallar(l, QStringLiteral("un control de pestañas"), NombreTipo(control.Tipo()));
        auto& p = static_cast<Pestanas&>(control);
        const int pagina = l.Arg(1).toInt();
        if (pagina >= p.Tabs())
            Fallar(l, QStringLiteral("la página %1 en %2").arg(pagina).arg(p.NombreCompleto()),
                   QStringLiteral("%1 páginas").arg(p.Tabs()));
        // Changing the tab needs a tab control that could take the focus; the focus itself is not
        // moved.
        if (!p.PuedeRecibirFoco())
            Fallar(l, QStringLiteral("%1 que pueda usarse").arg(p.NombreCompleto()), EstadoFoco(p));
        p.SetTab(pagina);
    } else if (c == QLatin1String("expect") || c == QLatin1String("expect~")) {
        Esperado(l);
    } else if (c == QLatin1String("sql")) {
        Consulta(l);
    } else if (c == QLatin1String("sqlexec")) {
        Sentencia(l);
    } else if (c == QLatin1String("ended")) {
        if (!m_terminado && !m_app->Terminada())
            Fallar(l, QStringLiteral("el programa terminado"),
                   QStringLiteral("el programa en marcha (abiertas: %1)").arg(VentanasAbiertas()));
    } else if (c == QLatin1String("dump")) {
        Volcar();
    }
}

// Types character by character where the focus is, as a person's keystrokes go: a key that
// moves the focus (Enter, Tab) sends the next ones to the new control.
void Ejecucion::Teclear(Ventana& w, Control& c, const QString& texto) {
    Enfocar(w, c);
    const Ventana* pw = &w;
    const QList<uint> caracteres = texto.toUcs4();
    for (int i = 0; i < caracteres.size(); ++i) {
        // The window is checked before each character, because a keystroke such as Enter may
        // unload it. The failure shows the characters not yet typed.
        if (!Abierta(pw))
            FallarAqui(
                QStringLiteral("la ventana %1 abierta para teclear %2").arg(m_objetivo, Citar(texto.mid(i))),
                QStringLiteral("cerrada"));
        // Keys go to the active control at each step, so after a Tab or Enter moves the focus, the
        // following characters go there. The named control is used only while nothing is active.
        Control* destino = w.ActiveControl() ? w.ActiveControl() : &c;
        const int tecla = int(caracteres[i]);
        // Backspace, Tab, Enter and Escape (codes 8, 9, 13 and 27) are sent as key presses with
        // their code and character. Every other character is sent as typed text.
        if (tecla == 8 || tecla == 9 || tecla == 13 || tecla == 27)
            w.PulsarTecla(destino, tecla, 0, tecla);
        else
            w.Teclear(destino, tecla);
    }
}

void Ejecucion::PulsarTeclaNombrada(const Linea& l) {
    Ventana& w = VentanaDeTrabajo();
    const TeclaNombrada t = *LeerTecla(l.Arg(1));
    // The window's own name sends the key with no control, for example to keys the window handles
    // itself. A control name first moves the focus to that control.
    if (l.Arg(0) == w.Nombre()) {
        w.PulsarTecla(nullptr, t.codigo, t.shift, t.caracter);
        return;
    }
    Control& c = ControlDe(w, l.Arg(0));
    Enfocar(w, c);
    w.PulsarTecla(w.ActiveControl() ? w.ActiveControl() : &c, t.codigo, t.shift, t.caracter);
}

void Ejecucion::Click(const Linea& l, bool doble) {
    Ventana& w = VentanaDeTrabajo();
    // Clicking on the window's own name runs its Click handler, if it has one, and nothing else.
    if (l.Arg(0) == w.Nombre()) {
        if (w.Click) w.Click();
        return;
    }
    Control& c = ControlDe(w, l.Arg(0));
    if (!VisibleEnPantalla(c))
        Fallar(l, QStringLiteral("%1 visible para hacer clic").arg(c.NombreCompleto()),
               QStringLiteral("oculto"));
    // A person's click on a disabled control does nothing.
    if (c.Tipo() == TipoControl::Boton && !doble) {
        // A single click on a button goes to Boton::Pulsar alone. A double click on a button takes
        // the general path below.
        static_cast<Boton&>(c).Pulsar();
        return;
    }
    // The focus moves as a click would give it, before the enabled test, and a disabled control
    // then gets no further click. An option button is set, a check box toggles, other controls
    // fire Click, and a double click fires DblClick after that.
    if (c.Enfocable() && c.PuedeRecibirFoco() && w.ActiveControl() != &c) w.MoverFoco(&c);
    if (!c.Enabled()) return;
    if (c.Tipo() == TipoControl::Opcion) {
        static_cast<Opcion&>(c).SetValue(true);
    } else if (c.Tipo() == TipoControl::Casilla) {
        auto& casilla = static_cast<Casilla&>(c);
        casilla.SetValue(!casilla.Value());
    } else {
        c.DispararClick();
    }
    if (doble) c.DispararDblClick();
}

void Ejecucion::Seleccionar(const Linea& l) {
    Ventana& w = VentanaDeTrabajo();
    Control& c = ControlDe(w, l.Arg(0));
    QStringList entradas;
    if (c.Tipo() == TipoControl::Lista) {
        const auto& lista = static_cast<Lista&>(c);
        // A locked list or combo refuses the selection; a file list has no such check.
        if (lista.Locked())
            Fallar(l, QStringLiteral("%1 que admita elegir").arg(c.NombreCompleto()),
                   QStringLiteral("bloqueado"));
        for (int i = 0; i < lista.ListCount(); ++i)
            entradas << lista.List(i);
    } else if (c.Tipo() == TipoControl::ListaArchivos) {
        const auto& lista = static_cast<ListaArchivos&>(c);
        for (int i = 0; i < lista.ListCount(); ++i)
            entradas << lista.List(i);
    } else if (c.Tipo() == TipoControl::ComboDatos) {
        const auto& combo = static_cast<ComboDatos&>(c);
        if (combo.Locked())
            Fallar(l, QStringLiteral("%1 que admita elegir").arg(c.NombreCompleto()),
                   QStringLiteral("bloqueado"));
        for (int i = 0; i < combo.ListCount(); ++i)
            entradas << combo.TextoFila(i);
    } else {
        Fallar(l, QStringLiteral("una lista o un combo"), NombreTipo(c.Tipo()));
    }
    const Argumento& a = l.args[1];
    int indice = -1;
    // An unquoted number is an index, and anything else, quoted numbers included, is entry text.
    // Example: "select Lst 2" picks the third entry, while "select Lst "2"" picks the entry that
    // reads 2.
    if (!a.comillas && EsEntero(a.texto)) {
        indice = a.texto.toInt();
        if (indice >= entradas.size())
            Fallar(l, QStringLiteral("la entrada %1 en %2").arg(indice).arg(c.NombreCompleto()),
                   QStringLiteral("%1 entradas").arg(entradas.size()));
    } else {
        // Text must match exactly and with case; with duplicate entries the first one is chosen.
        indice = int(entradas.indexOf(a.texto));
        if (indice < 0) {
            QStringList citadas;
            for (const QString& e : entradas)
                citadas << Citar(e);
            Fallar(
                l, QStringLiteral("la entrada %1 en %2").arg(Citar(a.texto), c.NombreCompleto()),
                QStringLiteral("las entradas %1")
                    .arg(citadas.isEmpty() ? QStringLiteral("(ninguna)") : citadas.join(QLatin1Char(' '))));
        }
    }
    // The focus moves only after the entry has been found, so a failed select leaves the focus
    // where it was.
    Enfocar(w, c);
    if (c.Tipo() == TipoControl::Lista)
        static_cast<Lista&>(c).SetListIndex(indice);
    else if (c.Tipo() == TipoControl::ListaArchivos)
        static_cast<ListaArchivos&>(c).SetListIndex(indice);
    else
        static_cast<ComboDatos&>(c).SeleccionarFila(indice);
}

void Ejecucion::Marcar(const Linea& l) {
    Ventana& w = VentanaDeTrabajo();
    Control& c = ControlDe(w, l.Arg(0));
    // Text that is not a number reads as 0. For a check box, 0 clears it and any other number sets
    // it.
    const int valor = l.Arg(1).toInt();
    if (c.Tipo() == TipoControl::Opcion) {
        // An option button can only be set, since it is cleared by choosing another; check Opt 0
        // fails and shows the form to use instead.
        if (valor == 0)
            Fallar(
                l,
                QStringLiteral("check %1 1 (una opción se desmarca eligiendo otra)").arg(c.NombreCompleto()),
                QStringLiteral("check %1 0").arg(c.NombreCompleto()));
        Enfocar(w, c);
        auto& opcion = static_cast<Opcion&>(c);
        // SetValue is not called again on an option that is already set.
        if (!opcion.Value()) opcion.SetValue(true);
    } else if (c.Tipo() == TipoControl::Casilla) {
        Enfocar(w, c);
        static_cast<Casilla&>(c).SetValue(valor != 0);
    } else {
        Fallar(l, QStringLiteral("una casilla o un botón de opción"), NombreTipo(c.Tipo()));
    }
}

void Ejecucion::Menu_(const Linea& l) {
    Ventana& w = VentanaDeTrabajo();
    ::Menu* m = &w.BarraMenu();
    QStringList camino;
    // Each argument goes one level down from the menu bar, found by Item. A separator counts as
    // missing and a hidden item fails, and only the last item is chosen. Example: "menu Archivo
    // Salir" picks Salir under Archivo.
    for (const Argumento& a : l.args) {
        ::Menu* sig = m->Item(a.texto);
        if (!sig || (sig->EsSeparador())) {
            QStringList hay;
            for (const auto& item : m->Items())
                if (!item->EsSeparador()) hay << Citar(item->Caption());
            Fallar(l, QStringLiteral("el menú %1").arg(Citar(a.texto)),
                   QStringLiteral("los menús %1")
                       .arg(hay.isEmpty() ? QStringLiteral("(ninguno)") : hay.join(QLatin1Char(' '))));
        }
        if (!sig->Visible())
            Fallar(l, QStringLiteral("el menú %1 visible").arg(Citar(a.texto)), QStringLiteral("oculto"));
        m = sig;
    }
    w.ElegirMenu(*m);
}

void Ejecucion::Esperado(const Linea& l) {
    const bool patron = l.comando == QLatin1String("expect~");
    const QString& primero = l.Arg(0);
    // Handles "expect window X open|closed" in exactly three arguments. After the program has
    // ended, every window counts as closed.
    if (!patron && primero == QLatin1String("window") && l.NumArgs() == 3) {
        const Ventana* w = (m_terminado || m_app->Terminada()) ? nullptr : m_app->BuscarVentana(l.Arg(1));
        const QString estado = (w && Abierta(w)) ? QStringLiteral("open") : QStringLiteral("closed");
        if (estado != l.Arg(2))
            Fallar(l, QStringLiteral("la ventana %1 %2").arg(l.Arg(1), l.Arg(2)),
                   QStringLiteral("%1 (abiertas: %2)")
                       .arg(estado, (m_terminado || m_app->Terminada())
                                        ? QStringLiteral("ninguna; el programa terminó")
                                        : VentanasAbiertas()));
        return;
    }
    // The pointer reads "hourglass" only for the Reloj pointer; every other pointer reads
    // "normal".
    if (!patron && primero == QLatin1String("pointer")) {
        const QString puntero =
            m_app->PunteroActual() == Puntero::Reloj ? QStringLiteral("hourglass") : QStringLiteral("normal");
        if (puntero != l.Arg(1)) Fallar(l, QStringLiteral("el puntero ") + l.Arg(1), puntero);
        return;
    }
    if (!patron && primero == QLatin1String("focus")) {
        Ventana& w = Objetivo();
        const Control* activo = w.ActiveControl();
        const QString foco = activo ? activo->NombreCompleto() : QStringLiteral("(ninguno)");
        if (foco != l.Arg(1))
            Fallar(l, QStringLiteral("el foco en %1").arg(l.Arg(1)),
                   QStringLiteral("el foco en %1").arg(foco));
        return;
    }
    // Any other first argument names a value. expect compares it for exact equality, and expect~
    // compares it as a whole-text pattern.
    const QString valor = ValorReferencia(primero);
    const bool bien = patron ? CoincidePatron(l.Arg(1), valor) : valor == l.Arg(1);
    if (!bien)
        Fallar(l,
               QStringLiteral("%1 %2%3").arg(primero, patron ? QStringLiteral("~ ") : QString(),
                                             Citar(l.Arg(1))),
               Citar(valor));
}

QString Ejecucion::ValorReferencia(const QString& ref) {
    Ventana& w = Objetivo();
    // The cell form is Name[row,col]. "Grd[0,Importe]" reads row 0 of the first column whose field
    // equals Importe ignoring case or whose caption equals it exactly, and "Grd[0,2]" reads column
    // 2.
    static const QRegularExpression celda(QStringLiteral("^(.+)\\[([0-9]+),([^\\]]+)\\]$"));
    if (const auto m = celda.match(ref); m.hasMatch()) {
        Control& c = ControlDe(w, m.captured(1));
        if (c.Tipo() != TipoControl::Grilla) FallarAqui(QStringLiteral("una grilla"), NombreTipo(c.Tipo()));
        const auto& g = static_cast<const Grilla&>(c);
        const int fila = m.captured(2).toInt();
        const QString col = m.captured(3).trimmed();
        int columna = -1;
        if (EsEntero(col)) {
            columna = col.toInt();
        } else {
            for (int i = 0; i < g.NumColumnas() && columna < 0; ++i)
                if (g.Columna(i).campo.compare(col, Qt::CaseInsensitive) == 0 || g.Columna(i).caption == col)
                    columna = i;
        }
        // A row past the last row, or a column not found or out of range, fails and gives the
        // grid's size.
        if (fila >= g.Rows() || columna < 0 || columna >= g.NumColumnas())
            FallarAqui(QStringLiteral("la celda %1").arg(ref),
                       QStringLiteral("%1 filas y %2 columnas").arg(g.Rows()).arg(g.NumColumnas()));
        return g.Texto(fila, columna);
    }
    // Otherwise the reference is split at the first dot: "Txt.Text" reads the property Text, plain
    // "Txt" reads the control's main value, and the window's own name alone reads its Caption.
    const int punto = int(ref.indexOf(QLatin1Char('.')));
    const QString nombre = punto < 0 ? ref : ref.left(punto);
    const QString prop = punto < 0 ? QString() : ref.mid(punto + 1);
    if (nombre == w.Nombre()) return PropiedadVentana(w, prop.isEmpty() ? QStringLiteral("Caption") : prop);
    Control& c = ControlDe(w, nombre);
    if (prop.isEmpty()) return c.ValorPrincipal();
    const QVariant v = c.Propiedad(prop);
    // An invalid QVariant means the control has no such property, and the failure names the
    // control's type.
    if (!v.isValid())
        FallarAqui(QStringLiteral("la propiedad %1 de %2").arg(prop, c.NombreCompleto()),
                   QStringLiteral("que %1 no la tiene").arg(NombreTipo(c.Tipo())));
    return TextoValor(v);
}

QString Ejecucion::PropiedadVentana(const Ventana& w, const QString& prop) {
    const auto booleano = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    if (prop == QLatin1String("Caption")) return w.Caption();
    if (prop == QLatin1String("Tag")) return w.Tag();
    if (prop == QLatin1String("Visible")) return booleano(w.Visible());
    // Enabled is always reported as true for a window.
    if (prop == QLatin1String("Enabled")) return booleano(true);
    if (prop == QLatin1String("KeyPreview")) return booleano(w.KeyPreview());
    if (prop == QLatin1String("ControlBox")) return booleano(w.ControlBox());
    if (prop == QLatin1String("Picture")) return w.Picture();
    if (prop == QLatin1String("Width")) return QString::number(w.Width());
    if (prop == QLatin1String("Height")) return QString::number(w.Height());
    if (prop == QLatin1String("MousePointer"))
        return w.MousePointer() == Puntero::Reloj ? QStringLiteral("hourglass") : QStringLiteral("normal");
    if (prop == QLatin1String("ActiveControl"))
        return w.ActiveControl() ? w.ActiveControl()->NombreCompleto() : QString();
    // Any other name fails and lists the readable properties.
    FallarAqui(
        QStringLiteral("la propiedad %1 de la ventana %2").arg(prop, w.Nombre()),
        QStringLiteral("una propiedad desconocida (Caption, Tag, Visible, Enabled, KeyPreview, ControlBox, "
                       "Picture, Width, Height, MousePointer, ActiveControl)"));
}

// ---------------------------------------------------------------------------------------------

// The own database's connection, as the program builds it from DIR/SYSINI.INI; read once, and
// also before "start" (fixtures), so it comes from a configuration load of the runner's own.
QString Ejecucion::ConexionPropia() {
    if (!m_cnn.isEmpty()) return m_cnn;
    // The load gets its own error and SQL services, with a message service that answers unseen and
    // the system clock, so nothing it reports takes script answer lines or reads the script's
    // clock.
    MensajesDescartados descartar;
    ClsErr err(&descartar);
    SqlBuilder sql(&descartar);
    RelojSistema reloj;
    ClsIni ini(m_dir, err, sql, descartar, reloj);
    ini.Iniciar();
    // An empty configuration source means SYSINI.INI could not be read. The line fails, and no
    // empty connection is cached.
    if (ini.IniSource().trimmed().isEmpty())
        FallarAqui(QStringLiteral("la base propia que indica %1/SYSINI.INI").arg(m_dir),
                   QStringLiteral("que no se pudo leer la configuración"));
    // Cached, so later sql and sqlexec lines reuse this text without reading the file again.
    m_cnn = ini.GetCnnString();
    return m_cnn;
}

// Compares the first column of the first row, as TextoValor text, with the expected argument. No
// rows, no columns or a null value give the empty text.
void Ejecucion::Consulta(const Linea& l) {
    const QString cnn = ConexionPropia();
    QString valor;
    const auto error = Intentar([&] {
        RecordCursor cursor;
        cursor.AbrirConsulta(l.Arg(0), cnn, BloqueoCursor::Lectura, QStringLiteral("Escenario"));
        if (!cursor.Abierta()) Fallar(l, Citar(l.Arg(1)), QStringLiteral("que la consulta no se abrió"));
        const OrigenDatos datos = cursor.OrigenDatosConsulta();
        if (datos && datos->NumFilas() > 0 && datos->NumColumnas() > 0)
            valor = TextoValor(datos->Valor(0, 0));
        cursor.Cerrar();
    });
    if (error)
        Fallar(l, Citar(l.Arg(1)),
               QStringLiteral("error %1: %2").arg(error->Numero()).arg(error->Descripcion()));
    if (valor != l.Arg(1)) Fallar(l, Citar(l.Arg(1)), Citar(valor));
}

void Ejecucion::Sentencia(const Linea& l) {
    // Each statement runs on a connection opened for it and closed afterwards; its effects are
    // seen by later sql lines and by the program.
    const QString cnn = ConexionPropia();
    const auto error = Intentar([&] {
        RecordCursor cursor;
        cursor.AbrirConexion(cnn, QStringLiteral("Escenario"));
        cursor.Ejecutar(l.Arg(0));
        cursor.Cerrar();
    });
    if (error)
        Fallar(l, QStringLiteral("que la sentencia se ejecute"),
               QStringLiteral("error %1: %2").arg(error->Numero()).arg(error->Descripcion()));
}

// Prints the target window to stdout. It writes a header line, then one line per control with its
// main value and any focus, disabled, hidden, tag, tooltip and extra properties, then list
// entries, grid column captions and rows, and finally the menu tree.
void Ejecucion::Volcar() {
    Ventana& w = Objetivo();
    QString s = QStringLiteral("ventana %1 %2%3%4 Tag=%5\n")
                    .arg(w.Nombre(), ComoArgumento(w.Caption()),
                         m_app->Activa() == &w ? QStringLiteral(" activa") : QString(),
                         w.Modal() ? QStringLiteral(" modal") : QString(), ComoArgumento(w.Tag()));
    for (const auto& control : w.Controles()) {
        const Control& c = *control;
        s += QStringLiteral("  %1 %2 %3")
                 .arg(c.NombreCompleto(), NombreTipo(c.Tipo()), ComoArgumento(c.ValorPrincipal()));
        if (w.ActiveControl() == &c) s += QStringLiteral(" [foco]");
        if (!c.Enabled()) s += QStringLiteral(" Enabled=false");
        if (!c.Visible()) s += QStringLiteral(" Visible=false");
        if (!c.Tag().isEmpty()) s += QStringLiteral(" Tag=") + ComoArgumento(c.Tag());
        if (!c.ToolTip().isEmpty()) s += QStringLiteral(" ToolTip=") + ComoArgumento(c.ToolTip());
        for (const char* prop : {"Text", "Locked", "MaxLength", "ListIndex", "ListCount", "Value", "Rows"}) {
            const QVariant v = c.Propiedad(QString::fromLatin1(prop));
            // Text is left out when it equals the main value, so a text box does not print it
            // twice.
            if (v.isValid() &&
                !(QLatin1String(prop) == QLatin1String("Text") && v.toString() == c.ValorPrincipal()))
                s += QStringLiteral(" %1=%2").arg(QString::fromLatin1(prop), ComoArgumento(TextoValor(v)));
        }
        s += QLatin1Char('\n');
        if (c.Tipo() == TipoControl::Lista) {
            const auto& lista = static_cast<const Lista&>(c);
            for (int i = 0; i < lista.ListCount(); ++i)
                s += QStringLiteral("    (%1) %2\n").arg(i).arg(ComoArgumento(lista.List(i)));
        } else if (c.Tipo() == TipoControl::ListaArchivos) {
            const auto& lista = static_cast<const ListaArchivos&>(c);
            for (int i = 0; i < lista.ListCount(); ++i)
                s += QStringLiteral("    (%1) %2\n").arg(i).arg(ComoArgumento(lista.List(i)));
        } else if (c.Tipo() == TipoControl::ComboDatos) {
            const auto& combo = static_cast<const ComboDatos&>(c);
            // Combo entries and grid rows stop at 30, while plain and file lists print every
            // entry.
            for (int i = 0; i < combo.ListCount() && i < 30; ++i)
                s += QStringLiteral("    (%1) %2\n").arg(i).arg(ComoArgumento(combo.TextoFila(i)));
        } else if (c.Tipo() == TipoControl::Grilla) {
            const auto& g = static_cast<const Grilla&>(c);
            QStringList titulos;
            for (int j = 0; j < g.NumColumnas(); ++j)
                titulos << ComoArgumento(g.Columna(j).caption) +
                               (g.Columna(j).visible ? QString() : QStringLiteral("(oculta)"));
            s += QStringLiteral("    columnas %1\n").arg(titulos.join(QLatin1Char(' ')));
            for (int i = 0; i < g.Rows() && i < 30; ++i) {
                QStringList celdas;
                for (int j = 0; j < g.NumColumnas(); ++j)
                    celdas << ComoArgumento(g.Texto(i, j));
                s += QStringLiteral("    [%1] %2\n").arg(i).arg(celdas.join(QLatin1Char(' ')));
            }
        }
    }
    // Uses a std::function so the lambda can call itself for submenus. Each level adds two spaces
    // of indent, starting at two.
    const std::function<void(const ::Menu&, int)> menus = [&](const ::Menu& m, int nivel) {
        for (const auto& item : m.Items()) {
            if (item->EsSeparador()) continue;
            s += QString(nivel * 2 + 2, QLatin1Char(' ')) + QStringLiteral("menu ") +
                 ComoArgumento(item->Caption());
            if (!item->Atajo().isEmpty()) s += QStringLiteral(" ") + item->Atajo();
            if (!item->Enabled()) s += QStringLiteral(" Enabled=false");
            if (!item->Visible()) s += QStringLiteral(" Visible=false");
            s += QLatin1Char('\n');
            menus(*item, nivel + 1);
        }
    };
    menus(w.BarraMenu(), 0);
    Imprimir(stdout, s);
}

} // namespace

// Runs one script with a fresh Ejecucion. It returns 0 when every line passed, or 1 after printing
// the first failure to stderr.
int CorrerEscenario(const Guion& guion, const QString& dirApp, const QLocale& localeMaquina) {
    Ejecucion e(guion, dirApp, localeMaquina);
    return e.Correr();
}
