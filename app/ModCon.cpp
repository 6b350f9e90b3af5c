/*
 * Holds one run's shared objects and the helpers every window calls. CrearObjetos builds the error
 * reporter, the statement builder and the configuration. The accessors raise while these are
 * absent, and TerminarAplicacion releases them before ending the application. Arrancar drives the
 * start-up: it shows the parameters window when the configuration has no row, then the login
 * window unless a user is given, waiting each time on the Continuar flag that the window sets, and
 * finally shows the main window. The other functions filter keys, select focused text, read dates,
 * validate fields, write audit lines and check closed months, using the configured decimal symbol
 * and date order once the configuration exists.
 */
#include "app/ModCon.h"

#include "app/ForMain.h"
#include "app/ForPmt.h"
#include "app/ForPwd.h"
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Manejadores.h"
#include "common/Valores.h"
#include "data/RecordCursor.h"
#include "ui/Aplicacion.h"
#include "ui/Controles.h"
#include "ui/Teclas.h"

#include <QRegularExpression>
#include <exception>
#include <functional>

namespace {

// Separates the refusal text from the retry instruction in ValidarCampo's messages.
const QString SaltoLinea = QStringLiteral("\r\n");

// Waits, as the start-up does, until the modal window it showed has set Continuar. A window that
// closed without setting it ended the program or was closed by other means; either way nothing
// can set the flag any more, so the run ends instead of waiting for ever.
void EsperarContinuar(ModCon& con, const QString& nombreVentana) {
    // The window is looked up by name on each turn, so one that has been unloaded counts as
    // closed. ProcesarEventos keeps the shown window answering while the loop waits.
    while (!con.Continuar) {
        if (con.App().Terminada()) throw Terminacion();
        const Ventana* ventana = con.App().BuscarVentana(nombreVentana);
        // TerminarAplicacion raises, so this check also leaves the loop.
        if (!ventana || !ventana->Visible()) con.TerminarAplicacion();
        con.App().ProcesarEventos();
    }
}

// The time of day as the audit line keeps it: "hh:mm AM/PM" on a 12-hour clock, whatever the
// locale's own AM/PM texts are.
QString HoraDoceHoras(const QTime& hora) {
    // Examples: 17:05 gives h 5 and "05:05 PM". 00:30 gives h 0, shown as 12, so "12:30 AM". 12:15
    // gives "12:15 PM".
    const int h = hora.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h == 0 ? 12 : h, 2, 10, QLatin1Char('0'))
        .arg(hora.minute(), 2, 10, QLatin1Char('0'))
        .arg(hora.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Raised by the accessors while the shared objects are absent. Being noreturn lets them end
// without a return value.
[[noreturn]] void ObjetoNoEstablecido() {
    throw ErrorEjecucion(NumErr::ObjetoNoEstablecido,
                         QStringLiteral("Variable de objeto o bloque With no establecida"),
                         QStringLiteral("ModCon"));
}

} // namespace

ModCon::ModCon(Aplicacion& app, const Reloj& reloj, QString dirApp)
    : m_app(app), m_reloj(reloj), m_dirApp(std::move(dirApp)) {
    // The masked boxes show typed amounts read with the configured symbol, as they are stored.
    m_app.SetSimboloDecimal([this] { return SimboloDecimal(); });
}

ModCon::~ModCon() {
    // Same order as TerminarAplicacion: the configuration holds the other two.
    m_ini.reset();
    m_sql.reset();
    m_err.reset();
}

ServicioMensajes& ModCon::Mensajes() const {
    return m_app.Mensajes();
}

ClsErr& ModCon::Err() const {
    if (!m_err) ObjetoNoEstablecido();
    return *m_err;
}

ClsIni& ModCon::Ini() const {
    if (!m_ini) ObjetoNoEstablecido();
    return *m_ini;
}

SqlBuilder& ModCon::Sql() const {
    // Handed out with the configuration, which holds it.
    if (!m_ini) ObjetoNoEstablecido();
    return *m_sql;
}

void ModCon::CrearObjetos() {
    // The old configuration holds references to the old reporter and builder, which are replaced
    // next. Releasing it first keeps it from outliving them.
    m_ini.reset();
    m_err = std::make_unique<ClsErr>(&Mensajes());
    // The configuration keeps a reference to the statement builder, so the builder comes first.
    m_sql = std::make_unique<SqlBuilder>(&Mensajes());
    m_ini = std::make_unique<ClsIni>(m_dirApp, *m_err, *m_sql, Mensajes(), m_reloj);
}

void ModCon::Main() {
    Arrancar(true, {});
}

void ModCon::MainSinLogin(const QString& usuario) {
    Arrancar(false, usuario);
}

void ModCon::Arrancar(bool conLogin, const QString& usuario) {
    // Intentar hands back the failure instead of raising it, so the report below runs outside the
    // start-up steps.
    const auto error = Intentar([&] {
        CrearObjetos();
        Ini().Iniciar();

        if (!Ini().IniExiste()) {
            // Cleared before each window, so only that window's own Aceptar can end the wait.
            Continuar = false;
            ForPmt& pmt = m_app.Formulario<ForPmt>();
            pmt.SetModoInicio(true);
            pmt.Show(true);
            EsperarContinuar(*this, pmt.Nombre());
            // Read again, so that IniOk below sees the row the parameters window stored.
            Ini().Iniciar();
        }

        // A configuration that is still not usable ends the run here, before the login.
        if (!Ini().IniOk()) TerminarAplicacion();

        Ini().GetParVarsen();

        if (conLogin) {
            Continuar = false;
            ForPwd& pwd = m_app.Formulario<ForPwd>();
            const QString nombre = pwd.Nombre();
            pwd.Show(true);
            EsperarContinuar(*this, nombre);
        } else {
            // Without the login, the given user stands as the one who logged in, and Continuar is
            // not consulted.
            UsuarioActual = usuario;
        }

        m_app.Formulario<ForMain>().Show(false);
    });
    if (!error) return;
    // The reporter itself may be what failed to come up; a bare one still shows the box.
    ClsErr reportero(&Mensajes());
    ReportarError(reportero, CajaError::FalloArranque, *error);
    TerminarAplicacion();
}

// Released in the destructor's order before Terminar. After this, every accessor raises.
void ModCon::TerminarAplicacion() {
    m_ini.reset();
    m_sql.reset();
    m_err.reset();
    m_app.Terminar();
}

void ModCon::Descargar(Ventana& ventana) {
    // A true result means the first unload went through. Otherwise the failure has already been
    // shown in the report-only box.
    if (SoloReportar(Err(), [&] { ventana.Descargar(); })) return;
    // Already reported once; whatever the second attempt raises is left unsaid.
    Intentar([&] { ventana.Descargar(); });
}

QString ModCon::FormatoSql(const QVariant& valor, const QString& tipo) const {
    return ::FormatoSql(valor, tipo, SimboloDecimal());
}

// ---------------------------------------------------------------------------------------------
// Key filter.

int FiltrarTeclaClase(int tecla, const QString& clase, const QString& extra, const QString& simboloDecimal) {
    const auto esDigito = [](int t) { return t >= '0' && t <= '9'; };
    const auto esLetra = [](int t) { return (t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z'); };
    // Character codes only; anything outside one UTF-16 unit is no character of a class.
    const auto contiene = [tecla](const QString& texto) {
        return tecla > 0 && tecla <= 0xFFFF && texto.contains(QChar(char16_t(tecla)));
    };

    QString c = clase.trimmed();
    // A blank class behaves as "**".
    if (c.isEmpty()) c = QStringLiteral("**");

    int resultado = 0;
    // These four control keys pass under every class, before the class is looked at.
    if (tecla == Tecla::Backspace || tecla == Tecla::Tab || tecla == Tecla::Enter || tecla == Tecla::Esc) {
        resultado = tecla;
    } else if (c == QLatin1String("##")) {
        if (esDigito(tecla)) {
            resultado = tecla;
        } else if (tecla == '.' || tecla == ',') {
            if (simboloDecimal.isEmpty())
                throw ErrorEjecucion(
                    NumErr::LlamadaInvalida,
                    QStringLiteral("Llamada a procedimiento o argumento no válido: no hay un "
                                   "símbolo decimal configurado"),
                    QStringLiteral("ModCon"));
            // Example: with symbol "." a typed ',' comes back as '.', and with "," a typed '.'
            // becomes ','. Any other non-digit under "##" gives 0.
            resultado = simboloDecimal.at(0).unicode();
        }
    } else if (c == QLatin1String("$$")) {
        if (esLetra(tecla)) resultado = tecla;
    } else if (c == QLatin1String("$#")) {
        if (esDigito(tecla) || esLetra(tecla)) resultado = tecla;
    } else if (c == QLatin1String("**")) {
        if (tecla != '|' && tecla != '\'' && tecla != '$' && tecla != '&' && tecla != '#') resultado = tecla;
    } else if (contiene(c)) {
        resultado = tecla;
    }

    // A blank inside the extra characters admits the space bar, so they are searched untrimmed.
    if (resultado == 0 && !extra.trimmed().isEmpty() && contiene(extra)) resultado = tecla;
    return resultado;
}

QString ModCon::SimboloDecimal() const {
    // Uses "," before CrearObjetos or after TerminarAplicacion, since Ini() would raise then.
    return ObjetosCreados() ? Ini().IniSimboloDec() : QStringLiteral(",");
}

int ModCon::FiltrarTecla(int tecla, const QString& clase, const QString& extra) {
    int resultado = 0;
    const bool ok = SoloReportar(Err(), [&] {
        resultado =
            FiltrarTeclaClase(tecla, clase, extra, ObjetosCreados() ? Ini().IniSimboloDec() : QString());
    });
    // The filter's result is kept only when it ran without failure. A reported failure refuses the
    // key.
    return ok ? resultado : 0;
}

// ---------------------------------------------------------------------------------------------
// Selection on focus.

void ModCon::SeleccionarTexto() {
    // Nothing happens when no window is active.
    if (Ventana* activa = m_app.Activa()) SeleccionarTexto(*activa);
}

void ModCon::SeleccionarTexto(Ventana& ventana) {
    // A selection that cannot be made changes nothing worth telling.
    Intentar([&] {
        // Masked boxes are text boxes too.
        if (auto* caja = dynamic_cast<CajaTexto*>(ventana.ActiveControl())) {
            caja->SetSelStart(0);
            // The selection runs from 0 over the whole length, so typing replaces the entire
            // content.
            caja->SetSelLength(int(caja->Text().size()));
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Field validation.

std::optional<QDate> ModCon::TextoAFecha(const QString& texto) const {
    const QString t = texto.trimmed();
    // Blank text is no date, whatever the format.
    if (t.isEmpty()) return std::nullopt;

    // Up to four digits per part, separated by '-', '/' or '.'.
    static const QRegularExpression patron(QStringLiteral("^(\\d{1,4})[-/.](\\d{1,2})[-/.](\\d{1,4})$"));
    const auto partes = patron.match(t);
    if (partes.hasMatch()) {
        const QString a = partes.captured(1), b = partes.captured(2), c = partes.captured(3);
        const auto ano = [](const QString& s) {
            const int n = s.toInt();
            // Two-digit years as the classic window does: 00-29 this century, 30-99 the last.
            return s.size() <= 2 ? (n < 30 ? 2000 + n : 1900 + n) : n;
        };
        const QString corto = ObjetosCreados() ? Ini().IniFmtCorto().toLower() : QStringLiteral("dd-mm-yyyy");
        QDate fecha;
        // With short format "dd-mm-yyyy", "5/3/24" gives a 5, b 3, c 24 and so 5 March 2024. Under
        // "mm-dd-yyyy" the same text is 3 May 2024. "2024-03-05" always reads year first, because
        // its first part has four digits.
        if (a.size() > 2 || corto.startsWith(QLatin1String("yyyy")))
            fecha = QDate(ano(a), b.toInt(), c.toInt());
        else if (corto.startsWith(QLatin1String("mm")))
            fecha = QDate(ano(c), a.toInt(), b.toInt());
        else
            fecha = QDate(ano(c), b.toInt(), a.toInt());
        // A matched text that forms no real day, such as "31-02-2024", gives no date, and the
        // locale is not tried.
        if (fecha.isValid()) return fecha;
        return std::nullopt;
    }
    // Only texts of another shape reach the locale's short format.
    const QDate local = m_app.Locale().toDate(t, QLocale::ShortFormat);
    if (local.isValid()) return local;
    return std::nullopt;
}

bool ModCon::ValidarCampo(const QString& valor, const QString& regla, const QString& etiqueta,
                          Control* control, bool mostrarMensaje) {
    bool aceptado = false;
    Pasos pasos(Err());
    pasos.Ejecutar([&](Pasos::Paso paso) {
        const QString enBlanco = QStringLiteral("El campo o variable: ");
        const QString deTipo = QStringLiteral("El valor del campo o variable: ");
        const QString invalido = QStringLiteral("Valor Inválido");
        QString prefijo, sufijo, titulo;
        bool acepta = true;
        paso([&] {
            const auto rechazar = [&](const QString& p, const QString& s, const QString& t) {
                acepta = false;
                prefijo = p;
                sufijo = s;
                titulo = t;
            };
            if (valor.trimmed().isEmpty()) {
                rechazar(enBlanco, QStringLiteral(" No puede estar en blanco o vacío!"),
                         QStringLiteral("Valor Inválido o Nulo"));
                return;
            }
            // An empty or unrecognised rule checks only that the value is not blank.
            const QString r = regla.toUpper().trimmed();
            if (r == QLatin1String("F")) {
                if (!TextoAFecha(valor))
                    rechazar(deTipo, QStringLiteral(" debe ser de tipo FECHA!"), invalido);
            } else if (r == QLatin1String("N") || r == QLatin1String(">0") || r == QLatin1String(">=0") ||
                       r == QLatin1String("<>0")) {
                // Read with the configured decimal symbol, as the key filter enters it.
                const auto monto = LeerImporte(valor, SimboloDecimal());
                // The amount is read before this check, but it is used only once the text has
                // passed as a number.
                if (!NormalizarNumero(valor, SimboloDecimal())) {
                    rechazar(deTipo, QStringLiteral(" debe ser de tipo NUMERICO!"), invalido);
                } else if (!monto || ExcedeImporteMaximo(*monto)) {
                    rechazar(deTipo, QStringLiteral(" excede el valor máximo permitido!"), invalido);
                } else if (r == QLatin1String(">0") && !(*monto > Moneda())) {
                    rechazar(enBlanco, QStringLiteral(" debe contener un valor Numérico MAYOR QUE CERO!"),
                             invalido);
                } else if (r == QLatin1String(">=0") && *monto < Moneda()) {
                    rechazar(enBlanco,
                             QStringLiteral(" debe contener un valor Numérico MAYOR o IGUAL a CERO!"),
                             invalido);
                } else if (r == QLatin1String("<>0") && *monto == Moneda()) {
                    rechazar(enBlanco, QStringLiteral(" debe contener un valor Numérico DIFERENTE DE CERO!"),
                             invalido);
                }
            }
        });
        if (!acepta) {
            if (mostrarMensaje)
                paso([&] {
                    // The text is prefix, label in capitals and suffix, e.g. "El campo o variable:
                    // IDENTIFICACION No puede estar en blanco o vacío!", then the retry line.
                    Mensajes().Mostrar(
                        prefijo + etiqueta.toUpper() + sufijo + SaltoLinea +
                            QStringLiteral("Teclee el valor correctamente e intente de nuevo!"),
                        Msg::Exclamacion + Msg::Aceptar, titulo);
                });
            paso([&] {
                // The focus goes only to a control that can take it. A null control skips this.
                if (control && control->Visible() && control->Enabled()) control->SetFocus();
            });
        }
        // aceptado is written only here, so a run that stops before the end returns false.
        aceptado = acepta;
    });
    return aceptado;
}

// ---------------------------------------------------------------------------------------------
// Audit log and period lock.

QString SentenciaRegistroLog(const ClsIni& ini, const SqlBuilder& sql, const QString& usuario,
                             const QDateTime& ahora, const QString& observacion) {
    const QString texto = QStringLiteral("T");
    // Every value goes through the formatting with the configured decimal symbol: the day as "F"
    // and the rest as text "T".
    return sql.ArmarInsert(QStringLiteral("LOG"),
                           CamposSql(ini.IniSimboloDec())
                               .Valor(QStringLiteral("LOG_USU"), usuario, texto)
                               .Valor(QStringLiteral("LOG_FEC"), ahora.date(), QStringLiteral("F"))
                               .Valor(QStringLiteral("LOG_HOR"), HoraDoceHoras(ahora.time()), texto)
                               .Valor(QStringLiteral("LOG_OBS"), sql.Recortar(observacion, 50), texto));
}

void ModCon::CrearRegistroLog(const QString& observacion) {
    Reportando(
        Err(), CajaError::FalloFuncion,
        [&] {
            RecordCursor cursor;
            // Each line opens its own connection on the configuration's connection string and
            // closes it after the insert.
            cursor.AbrirConexion(Ini().IniCnnLiquida(), QStringLiteral("Crea Registro Log"));
            // The moment comes from the run's clock, not from the system time directly.
            cursor.Ejecutar(SentenciaRegistroLog(Ini(), Sql(), UsuarioActual, m_reloj.Ahora(), observacion));
            cursor.Cerrar();
        },
        QStringLiteral("Crear Registro LOG"));
}

bool ModCon::VerificaPeriodo(int mes, int ano, int periodo, bool mostrarMensaje) {
    bool abierto = false;
    Reportando(
        Err(), CajaError::FalloFuncion,
        [&] {
            QString condicion = QStringLiteral("CIE_MES=") + FormatoSql(mes, QStringLiteral("I")) +
                                QStringLiteral(" AND CIE_ANO=") + FormatoSql(ano, QStringLiteral("I"));
            // A period of 0 or below leaves CIE_PER out, so any row of that month and year
            // decides.
            if (periodo > 0)
                condicion += QStringLiteral(" AND CIE_PER=") + FormatoSql(periodo, QStringLiteral("I"));
            RecordCursor cursor;
            cursor.AbrirConsulta(Sql().ArmarSelect(QStringLiteral("*"), QStringLiteral("CIERRES"), condicion),
                                 Ini().IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Valida Mes"));
            // A query that did not open leaves abierto false.
            if (!cursor.Abierta()) return;
            if (cursor.NumRegistros() < 1) {
                abierto = true;
            } else {
                // Only the first row is read, even when several rows match.
                cursor.Mover(Movimiento::Primero);
                // An empty flag counts as reopened; any value but 0 keeps the month closed.
                const QVariant activo = cursor.Campo(QStringLiteral("CIE_ACT"), false);
                const QString texto = activo.isNull() ? QString() : ATexto(activo).trimmed();
                bool numero = false;
                const double valor = texto.toDouble(&numero);
                abierto = texto.isEmpty() || (numero && valor == 0);
                if (!abierto && mostrarMensaje)
                    Mensajes().Mostrar(
                        QStringLiteral("No puede Crear o Modificar liquidaciones de este período: ") +
                            Sql().NombreMes(mes) + QStringLiteral(" /") + QString::number(ano) +
                            QStringLiteral(". Ya está cerrado!"),
                        Msg::Exclamacion + Msg::Aceptar, QStringLiteral("Período Cerrado"));
            }
            cursor.Cerrar();
        },
        QStringLiteral("Verifica Periodo"));
    return abierto;
}
