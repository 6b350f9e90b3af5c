#pragma once

#include "common/ClsErr.h"
#include "common/Mensajes.h"
#include "common/Reloj.h"
#include "config/ClsIni.h"
#include "data/SqlBuilder.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

class Aplicacion;
class DestinoInforme;
class Control;
class Ventana;

// The shared state of a run (what the program's module keeps for every window): the error
// reporter (ObjErr), the configuration (ObjIni), the statement builder (ObjSql), the hand-over
// flag of the modal start-up windows and the user who logged in, with the windows, the clock
// and the program's folder.
// Main creates it; every window receives it. There is no other shared state.
class ModCon {
public:
    // dirApp: the program's directory. The application (windows, messages, dialogs) and the
    // clock must outlive the context.
    ModCon(Aplicacion& app, const Reloj& reloj, QString dirApp);
    ~ModCon();

    Aplicacion& App() const { return m_app; }
    ServicioMensajes& Mensajes() const;
    const Reloj& Relojes() const { return m_reloj; }
    const QString& DirApp() const { return m_dirApp; }

    // The three shared objects, created by Main (or CrearObjetos) in this order and released by
    // TerminarAplicacion in the order Ini, Sql, Err. Each accessor raises ErrorEjecucion
    // (NumErr::ObjetoNoEstablecido) before they exist and after the end.
    ClsErr& Err() const;
    ClsIni& Ini() const;
    SqlBuilder& Sql() const;
    // True while the shared objects exist.
    bool ObjetosCreados() const { return m_ini != nullptr; }

    bool Continuar = false;
    QString UsuarioActual;
    // Where printed reports go: the front end's preview window, or a PDF file in the scenario
    // runner; null where nothing can show one (printing then fails with a message).
    DestinoInforme* Informes = nullptr;

    // The start-up sequence: configuration, parameters window when there is no row, company
    // identity, login, main window. Returns once the main window is shown; raises Terminacion
    // when the program ended on the way (a failure on the way is reported first).
    void Main();
    // Main without the login window: sets UsuarioActual to usuario (scenario runner).
    void MainSinLogin(const QString& usuario);
    // Releases the shared objects and ends the run at once: raises Terminacion.
    [[noreturn]] void TerminarAplicacion();
    // Main's first step on its own: creates the error reporter, the configuration and the
    // statement builder (nothing is loaded), for a tool or a test that needs the context
    // without the start-up windows. Replaces objects created before.
    void CrearObjetos();

    // Unloads the window. A failure is reported in the report-only box and the window is then
    // unloaded once more; a second failure is not reported again.
    void Descargar(Ventana& ventana);

    // FormatoSql with the configured decimal symbol. Raises as FormatoSql does.
    QString FormatoSql(const QVariant& valor, const QString& tipo) const;
    // The configured decimal symbol (IniSimboloDec), "," before the configuration exists: the
    // mark with which typed numbers are read (LeerImporte) and figures put back in boxes.
    QString SimboloDecimal() const;

    // The key filter of entry fields: the key to let through (possibly changed) or 0. A failure
    // (no decimal symbol configured) is reported with the report-only dialog and gives 0.
    int FiltrarTecla(int tecla, const QString& clase, const QString& extra = {});
    // Selects the whole text of the control that has the focus (text and masked boxes) in the
    // active window; never fails.
    void SeleccionarTexto();
    // The same in the given window: a window passes itself from GotFocus, since the focus it
    // receives while being shown comes before the window is the active one.
    void SeleccionarTexto(Ventana& ventana);
    // Checks a field's value against a rule ("", "F", "N", ">0", ">=0", "<>0", "LL"); numbers are
    // read with the configured decimal symbol and refused above ImporteMaximo; on refusal
    // tells the user (exclamation icon, OK) and gives the control the focus when it is visible
    // and enabled. False when refused, or when the user gave up after a failure.
    bool ValidarCampo(const QString& valor, const QString& regla, const QString& etiqueta, Control* control,
                      bool mostrarMensaje = true);

    // The date a typed text stands for: the configured short order (IniFmtCorto, "-" or "/"
    // between the parts), ISO 'YYYY-MM-DD', or the locale's short date. Empty for anything
    // else (an impossible day, an unfilled mask).
    std::optional<QDate> TextoAFecha(const QString& texto) const;

    // Appends one line to the audit table LOG of the own database (SentenciaRegistroLog with
    // UsuarioActual and the run's clock). A failure is shown (critical icon, title "Error No. "
    // and the number) and leaves no line; the caller goes on either way.
    void CrearRegistroLog(const QString& observacion);
    // True when the month is open for settlements: CIERRES has no row for the month and year
    // (and the period, when above 0), or its first row has CIE_ACT 0 or Null. Any other CIE_ACT
    // gives False, with the "Período Cerrado" message when mostrarMensaje. A failure is shown
    // (critical icon) and gives False, unless the month had already been found open.
    bool VerificaPeriodo(int mes, int ano, int periodo, bool mostrarMensaje);

private:
    void Arrancar(bool conLogin, const QString& usuario);

    Aplicacion& m_app;
    const Reloj& m_reloj;
    QString m_dirApp;
    std::unique_ptr<ClsErr> m_err;
    std::unique_ptr<ClsIni> m_ini;
    std::unique_ptr<SqlBuilder> m_sql;
};

// The key filter itself, with the decimal symbol given: every class lets Backspace, Tab, Enter
// and Esc through; "##" digits, with a point or comma turned into the symbol's first character;
// "$$" letters A-Z a-z; "$#" digits and letters; "**" (or a blank class) anything but | ' $ & #;
// any other class the characters it holds. A refused key whose character is among extra (when
// extra is not blank) passes unchanged. Keys are character codes (ñ = 241). Raises ErrorEjecucion
// (NumErr::LlamadaInvalida) when a point or comma must become the symbol and it is empty.
int FiltrarTeclaClase(int tecla, const QString& clase, const QString& extra, const QString& simboloDecimal);

// The insert of one audit line into LOG: the user, the day of ahora (no time), its time of day
// as "hh:mm AM/PM" (12-hour, e.g. "05:17 PM") and the remark cut to 50 characters; values
// through FormatoSql with the configured decimal symbol. Raises as FormatoSql does.
QString SentenciaRegistroLog(const ClsIni& ini, const SqlBuilder& sql, const QString& usuario,
                             const QDateTime& ahora, const QString& observacion);

// Texts of the program's version information.
namespace Version {
inline const QString Titulo = QStringLiteral("Liquidación de Rodavia");
inline const QString Producto = QStringLiteral("Varsen Rodavia");
inline const QString Compania = QStringLiteral("Varsen S.A");
inline const QString Comentarios = QStringLiteral("Liquidación mensual del pago de los conductores");
inline const QString Copyright = QStringLiteral("Copyright © Varsen S.A");
constexpr int Mayor = 1, Menor = 0, Revision = 1;
// "Versión 1.0.1"
inline QString Texto() {
    return QStringLiteral("Versión %1.%2.%3").arg(Mayor).arg(Menor).arg(Revision);
}
} // namespace Version
