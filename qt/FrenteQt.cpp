/*
 * Keeps one VistaVentanaQt per neutral Ventana and carries out the neutral layer's requests on
 * them: creating and releasing views, showing, hiding and raising windows, the wait cursor, and
 * modal waits run in nested event loops. Events from Qt come back through Despachar, which runs
 * neutral code, turns escaped errors into a message box and releases unloaded windows once no
 * dispatch is running. m_terminado is shared by every method: FinalizarEjecucion sets it once,
 * exits every loop, and every later request then does nothing, returns a cancel value or throws
 * Terminacion. Message boxes, file choice and printer set-up are Qt dialogs with Spanish captions,
 * parented to the active window, and they hand the keyboard back afterwards.
 */
#include "qt/FrenteQt.h"

#include "common/ErrorEjecucion.h"
#include "qt/Adaptadores.h"
#include "qt/VistaVentanaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTranslator>
#include <exception>

namespace {

// The program's look: Fusion everywhere, so a window looks the same on every desktop, with
// the password character each box asks for.
class EstiloPrograma : public QProxyStyle {
public:
    // The proxy wraps Fusion, so every style hint not overridden below comes from Fusion.
    EstiloPrograma() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* retorno) const override {
        // A widget without the "caracterClave" property gets Fusion's password character; a widget
        // with it gets that property's value as an int.
        if (hint == SH_LineEdit_PasswordCharacter && widget) {
            const QVariant c = widget->property("caracterClave");
            if (c.isValid()) return c.toInt();
        }
        return QProxyStyle::styleHint(hint, opcion, widget, retorno);
    }
};

// One button of a message box: its caption and the answer code that Mostrar returns when it is
// clicked.
struct BotonCaja {
    const char* texto;
    int respuesta;
};

// Returns the buttons in their display order, which is the order the default-button and escape
// indexes in Mostrar refer to; any other button setting gets a single Aceptar.
std::vector<BotonCaja> BotonesDe(int estilo) {
    switch (Msg::Botones(estilo)) {
    case Msg::AceptarCancelar:
        return {{"Aceptar", Msg::RespAceptar}, {"Cancelar", Msg::RespCancelar}};
    case Msg::AnularReintentarOmitir:
        return {
            {"Anular", Msg::RespAnular}, {"Reintentar", Msg::RespReintentar}, {"Omitir", Msg::RespOmitir}};
    case Msg::SiNoCancelar:
        return {{"Sí", Msg::RespSi}, {"No", Msg::RespNo}, {"Cancelar", Msg::RespCancelar}};
    case Msg::SiNo:
        return {{"Sí", Msg::RespSi}, {"No", Msg::RespNo}};
    case Msg::ReintentarCancelar:
        return {{"Reintentar", Msg::RespReintentar}, {"Cancelar", Msg::RespCancelar}};
    default:
        return {{"Aceptar", Msg::RespAceptar}};
    }
}

} // namespace

FrenteQt::FrenteQt() {
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new EstiloPrograma);
    // The windows were laid out for these faces; the closest ones the system has stand in.
    const QStringList sustitutos = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("DejaVu Sans")};
    // Each of the four faces gets the same substitute list, tried in the order given.
    for (const char* familia : {"MS Sans Serif", "Tahoma", "Arial", "Verdana"})
        QFont::insertSubstitutions(QString::fromLatin1(familia), sustitutos);
    QApplication::setFont(FuenteQt(Fuente{}));
    // The windows end the run themselves; hiding the last one must not.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (printer set-up, file choice) in Spanish, when the system has the
    // translation installed.
    auto traductor = std::make_unique<QTranslator>();
    // The translator is kept only when it both loads and installs; otherwise the unique_ptr frees
    // it when the constructor ends.
    if (traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(traductor.get()))
        m_traductor = std::move(traductor);
}

// The live views go first, then any released view whose deleteLater has not run yet; views already
// deleted are null in their QPointer, and deleting null does nothing.
FrenteQt::~FrenteQt() {
    if (m_traductor) QCoreApplication::removeTranslator(m_traductor.get());
    m_vistas.clear();
    for (const auto& v : m_soltadas)
        delete v.data();
    // Balances the one override cursor PunteroCambiado may have left in place.
    if (m_relojActivo) QApplication::restoreOverrideCursor();
}

// Null for a window with no view, including a null pointer.
VistaVentanaQt* FrenteQt::Vista(const Ventana* v) const {
    const auto it = m_vistas.find(v);
    return it == m_vistas.end() ? nullptr : it->second.get();
}

QWidget* FrenteQt::Widget(const Ventana* v) const {
    VistaVentanaQt* vista = Vista(v);
    return vista ? vista->Superior() : nullptr;
}

// ---------------------------------------------------------------------------------------------
void FrenteQt::VentanaCreada(Ventana& v) {
    // A second creation for the same Ventana replaces its view; the old one is released through
    // SoltarVista rather than destroyed here.
    Actualizacion actualizacion(*this);
    if (auto it = m_vistas.find(&v); it != m_vistas.end()) {
        std::unique_ptr<VistaVentanaQt> anterior = std::move(it->second);
        m_vistas.erase(it);
        SoltarVista(std::move(anterior));
    }
    m_vistas[&v] = std::make_unique<VistaVentanaQt>(*this, v);
}

void FrenteQt::VentanaDestruida(Ventana& v) {
    // The modal loops waiting on the window are exited first, so a Mostrar blocked in exec returns
    // once control gets back to it.
    SalirDeBucles(&v);
    auto it = m_vistas.find(&v);
    if (it == m_vistas.end()) return;
    std::unique_ptr<VistaVentanaQt> vista = std::move(it->second);
    m_vistas.erase(it);
    SoltarVista(std::move(vista));
}

void FrenteQt::SoltarVista(std::unique_ptr<VistaVentanaQt> vista) {
    // A pending activation of this window is dropped, so VentanaActivada never holds on to a
    // window on its way out.
    if (m_activacionPedida == vista->Superior()) m_activacionPedida = nullptr;
    vista->Soltar();
    // Its widgets may be in the middle of an event of their own: they go once it is over.
    QPointer<VistaVentanaQt> p(vista.release());
    p->deleteLater();
    // Entries whose deferred deletion has already run are null and are pruned, so the list holds
    // only views still waiting to be deleted.
    m_soltadas.erase(std::remove_if(m_soltadas.begin(), m_soltadas.end(), [](const auto& s) { return !s; }),
                     m_soltadas.end());
    m_soltadas.push_back(p);
}

void FrenteQt::Mostrar(Ventana& v, bool modal) {
    VistaVentanaQt* vista = Vista(&v);
    if (!vista || m_terminado) return;
    // A guarded pointer, because showing and activating may run events that destroy the window
    // before the modal wait.
    QPointer<QWidget> w = vista->Superior();
    {
        Actualizacion actualizacion(*this);
        vista->PrepararMostrar(Propietario(v));
        // Modality is only applied to a window that is still hidden, so a window already on screen
        // keeps the modality it was shown with.
        if (modal && !w->isVisible()) w->setWindowModality(Qt::ApplicationModal);
        w->show();
        w->raise();
        PedirActivacion(w);
    }
    SincronizarFoco();
    if (!modal) return;
    // The modal wait: until the window is hidden or unloaded, or the run ends.
    QEventLoop bucle;
    m_bucles.push_back({&v, &bucle});
    // The check comes after registering the loop: showing may already have run events that hid the
    // window or ended the run, and exec would then never be exited.
    if (!m_terminado && w && w->isVisible()) bucle.exec(QEventLoop::DialogExec);
    // Entries are removed by loop address, so nested modal shows, even of the same window, each
    // remove only their own entry.
    m_bucles.erase(std::remove_if(m_bucles.begin(), m_bucles.end(),
                                  [&](const BucleModal& b) { return b.bucle == &bucle; }),
                   m_bucles.end());
}

void FrenteQt::Ocultar(Ventana& v) {
    if (VistaVentanaQt* vista = Vista(&v)) {
        Actualizacion actualizacion(*this);
        if (QWidget* w = vista->Superior()) {
            w->hide();
            // Back to non-modal, so the next non-modal show of the window is not blocked by the
            // old modality.
            w->setWindowModality(Qt::NonModal);
        }
    }
    // Exiting the loops makes a modal Mostrar of this window return.
    SalirDeBucles(&v);
}

void FrenteQt::Traer(Ventana& v) {
    VistaVentanaQt* vista = Vista(&v);
    if (!vista || !vista->Superior() || !vista->Superior()->isVisible() || m_terminado) return;
    Actualizacion actualizacion(*this);
    vista->Superior()->raise();
    PedirActivacion(vista->Superior());
}

void FrenteQt::ProcesarEventos() {
    // Checked on both sides, so a run ended by an event processed here unwinds the neutral code by
    // way of Despachar's catch of Terminacion.
    if (m_terminado) throw Terminacion();
    QCoreApplication::processEvents();
    if (m_terminado) throw Terminacion();
}

void FrenteQt::PunteroCambiado(Puntero p) {
    // Exactly one override while the hourglass is asked for.
    const bool reloj = p == Puntero::Reloj && !m_terminado;
    // Qt override cursors stack, so only changes of state push or pop: Reloj, Reloj, then any
    // other pointer gives one set and one restore.
    if (reloj == m_relojActivo) return;
    m_relojActivo = reloj;
    if (reloj)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void FrenteQt::SalirDeBucles(const Ventana* v) {
    for (const BucleModal& b : m_bucles)
        if (b.ventana == v) b.bucle->exit(0);
}

void FrenteQt::PedirActivacion(QWidget* w) {
    if (!w) return;
    // A window already in front sends no activation back: nothing is pending then.
    if (w->isActiveWindow()) {
        m_activacionPedida = nullptr;
        return;
    }
    m_activacionPedida = w;
    w->activateWindow();
}

// ---------------------------------------------------------------------------------------------
void FrenteQt::DevolverTeclado() {
    // A box or a standard dialog never made another window active: the window that showed it
    // gets the keyboard back, whatever the window system does on its own.
    if (m_terminado || !m_app || !m_app->Activa()) return;
    if (QWidget* w = Widget(m_app->Activa()); w && w->isVisible()) PedirActivacion(w);
}

void FrenteQt::VentanaActivada(VistaVentanaQt& vista) {
    // Ignores activations after the run ends and those of views whose neutral window is gone.
    if (m_terminado || !m_app || !vista.Modelo()) return;
    QWidget* w = vista.Superior();
    if (m_activacionPedida) {
        QPointer<QWidget> pedida = m_activacionPedida;
        m_activacionPedida = nullptr;
        // Another window came to the front while the requested one is still visible: the request
        // is made again and the neutral layer is not told.
        if (pedida != w && pedida->isVisible()) {
            // A late activation of a window the program has since left: the window it put in
            // front keeps the keyboard.
            pedida->activateWindow();
            return;
        }
    }
    Ventana* v = vista.Modelo();
    // Nothing is dispatched when the neutral layer already has this window active or holds it
    // hidden.
    if (m_app->Activa() == v || !v->Visible()) return;
    Despachar([this, v] { m_app->ActivarVentana(v); });
}

void FrenteQt::SincronizarFoco() {
    if (!m_app || m_terminado) return;
    Ventana* v = m_app->Activa();
    VistaVentanaQt* vista = Vista(v);
    if (!vista || !vista->Superior() || !vista->Superior()->isVisible()) return;
    QWidget* objetivo = vista->WidgetFocoEsperado();
    // Skips the call when the widget already has its window's focus, so no extra focus events
    // reach the controls.
    if (!objetivo || !objetivo->isVisible() || objetivo->window()->focusWidget() == objetivo) return;
    Actualizacion actualizacion(*this);
    objetivo->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
bool FrenteQt::Despachar(const std::function<void()>& accion) {
    if (m_terminado) return false;
    // m_profundidad counts nested dispatches: neutral code may process events, and those may
    // dispatch again.
    ++m_profundidad;
    long numero = 0;
    QString descripcion;
    bool escapado = false;
    try {
        accion();
    } catch (const Terminacion&) {
        // Terminacion is the normal way a run ends, not an error: no box is shown.
        FinalizarEjecucion();
    } catch (const ErrorEjecucion& e) {
        escapado = true;
        numero = e.Numero();
        descripcion = e.Descripcion();
    } catch (const std::exception& e) {
        escapado = true;
        numero = NumErr::Interno;
        descripcion = QString::fromLocal8Bit(e.what());
    } catch (...) {
        escapado = true;
        numero = NumErr::Interno;
        descripcion = QStringLiteral("Error interno del programa.");
    }
    // The box is shown after the catch, outside the handler, and only while the run goes on.
    if (escapado && !m_terminado) MostrarErrorEscapado(numero, descripcion);
    --m_profundidad;
    if (m_terminado) return false;
    // Windows unloaded meanwhile are released once no handler of theirs can still be running.
    if (m_profundidad == 0 && m_app) {
        try {
            // An error while collecting is dropped, so it cannot leave the dispatch.
            m_app->Recoger();
        } catch (...) {
        }
    }
    SincronizarFoco();
    return !m_terminado;
}

void FrenteQt::FinalizarEjecucion() {
    // Runs only once; later calls return at once.
    if (m_terminado) return;
    m_terminado = true;
    if (m_relojActivo) {
        m_relojActivo = false;
        QApplication::restoreOverrideCursor();
    }
    for (const BucleModal& b : m_bucles)
        b.bucle->exit(0);
    // Leaves every event loop of the thread, the application's included.
    QCoreApplication::exit(0);
}

void FrenteQt::MostrarErrorEscapado(long numero, const QString& descripcion) {
    // For numero 5 the title is "Error No. 5", with a single Aceptar button and the critical icon.
    Mostrar(descripcion, Msg::Critico + Msg::Aceptar, QStringLiteral("Error No. ") + QString::number(numero));
}

QWidget* FrenteQt::Propietario(const Ventana& v) const {
    // The main window (the one with the menu bar) owns the others; before it exists, the
    // window in front does.
    for (const auto& [ventana, vista] : m_vistas)
        if (ventana != &v && vista->EsPrincipal() && vista->Superior() && vista->Superior()->isVisible())
            return vista->Superior();
    // Only when no visible main window other than v exists.
    if (m_app && m_app->Activa() && m_app->Activa() != &v)
        if (QWidget* w = Widget(m_app->Activa()); w && w->isVisible()) return w;
    return nullptr;
}

QWidget* FrenteQt::VentanaPadreDialogo() const {
    if (m_app && m_app->Activa())
        if (QWidget* w = Widget(m_app->Activa()); w && w->isVisible()) return w;
    // Falls back to Qt's active window, which may be null: the dialog then has no parent.
    return QApplication::activeWindow();
}

// ---------------------------------------------------------------------------------------------
int FrenteQt::Mostrar(const QString& texto, int estilo, const QString& titulo) {
    // Once the run has ended no box is shown and the answer is RespCancelar.
    if (m_terminado) return Msg::RespCancelar;
    QMessageBox caja(VentanaPadreDialogo());
    caja.setWindowTitle(titulo.isEmpty() ? m_tituloPrograma : titulo);
    // Plain text, so markup characters in the message are shown as typed.
    caja.setTextFormat(Qt::PlainText);
    caja.setText(texto);
    switch (Msg::Icono(estilo)) {
    case Msg::Critico:
        caja.setIcon(QMessageBox::Critical);
        break;
    case Msg::Pregunta:
        caja.setIcon(QMessageBox::Question);
        break;
    case Msg::Exclamacion:
        caja.setIcon(QMessageBox::Warning);
        break;
    case Msg::Informacion:
        caja.setIcon(QMessageBox::Information);
        break;
    default:
        caja.setIcon(QMessageBox::NoIcon);
        break;
    }
    // Action role for every button keeps them in the classic order on every desktop.
    const std::vector<BotonCaja> definidos = BotonesDe(estilo);
    std::vector<QPushButton*> botones;
    for (const BotonCaja& b : definidos)
        botones.push_back(caja.addButton(QString::fromUtf8(b.texto), QMessageBox::ActionRole));
    int porDefecto = 0;
    // Boton2 and Boton3 pick the second and third buttons; anything else picks the first.
    if (Msg::BotonDefecto(estilo) == Msg::Boton2)
        porDefecto = 1;
    else if (Msg::BotonDefecto(estilo) == Msg::Boton3)
        porDefecto = 2;
    // The index is clamped to the last button: Boton3 with SiNo, two buttons, gives min(2, 1) = 1,
    // the No button.
    caja.setDefaultButton(botones[std::min<size_t>(porDefecto, botones.size() - 1)]);

    // Escape goes to Cancelar, else to No, else to the only button; AnularReintentarOmitir has
    // none of these, so no escape button is set.
    int escape = -1;
    for (size_t i = 0; i < definidos.size(); ++i)
        if (definidos[i].respuesta == Msg::RespCancelar) escape = int(i);
    if (escape < 0)
        for (size_t i = 0; i < definidos.size(); ++i)
            if (definidos[i].respuesta == Msg::RespNo) escape = int(i);
    if (escape < 0 && definidos.size() == 1) escape = 0;
    caja.setEscapeButton(escape >= 0 ? botones[size_t(escape)] : nullptr);

    caja.exec();
    DevolverTeclado();
    // The answer is that of the clicked button; with no button clicked it falls back to the escape
    // button's answer, or to RespCancelar.
    for (size_t i = 0; i < botones.size(); ++i)
        if (caja.clickedButton() == botones[i]) return definidos[i].respuesta;
    return escape >= 0 ? definidos[size_t(escape)].respuesta : Msg::RespCancelar;
}

QString FrenteQt::FiltroQt(const QString& filtro) {
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList filtros;
    for (qsizetype i = 0; i < partes.size(); i += 2) {
        QString descripcion = partes[i].trimmed();
        // A last description without a pattern part is used as its own patterns: "*.txt" alone
        // gives "*.txt (*.txt)".
        const QString patrones = i + 1 < partes.size() ? partes[i + 1].trimmed() : descripcion;
        // Pairs with neither text, as from "||", are skipped.
        if (descripcion.isEmpty() && patrones.isEmpty()) continue;
        // "Copias (*.arj)": the patterns in brackets are replaced by those of the next part.
        if (descripcion.endsWith(QLatin1Char(')')))
            if (const qsizetype abre = descripcion.lastIndexOf(QLatin1Char('(')); abre >= 0)
                descripcion = descripcion.left(abre).trimmed();
        QStringList lista;
        for (const QString& p : patrones.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            lista << p.trimmed();
        const QString entre = QLatin1Char('(') + lista.join(QLatin1Char(' ')) + QLatin1Char(')');
        // With no description, only the bracketed patterns are given.
        filtros << (descripcion.isEmpty() ? entre : descripcion + QLatin1Char(' ') + entre);
    }
    return filtros.join(QStringLiteral(";;"));
}

std::optional<QString> FrenteQt::AbrirArchivo(const QString& titulo, const QString& filtro,
                                              const QString& carpetaInicial) {
    if (m_terminado) return std::nullopt;
    QFileDialog dialogo(VentanaPadreDialogo(), titulo, carpetaInicial, FiltroQt(filtro));
    // Qt's own dialog, so the Spanish labels set below are the ones shown.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialogo.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialogo.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    const bool aceptado = dialogo.exec() == QDialog::Accepted;
    DevolverTeclado();
    // Cancelling, or accepting with no file chosen, gives no value; otherwise the first chosen
    // file.
    if (!aceptado || dialogo.selectedFiles().isEmpty()) return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

bool FrenteQt::ConfigurarImpresora(const QString& titulo) {
    if (m_terminado) return false;
    QPrinter impresora;
    QPrintDialog dialogo(&impresora, VentanaPadreDialogo());
    dialogo.setWindowTitle(titulo);
    // Printing to a file is left out of the dialog.
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
    // Captions are set on the dialog's button boxes found among its children.
    for (QDialogButtonBox* caja : dialogo.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* b = caja->button(QDialogButtonBox::Ok)) b->setText(QStringLiteral("Aceptar"));
        if (QPushButton* b = caja->button(QDialogButtonBox::Cancel)) b->setText(QStringLiteral("Cancelar"));
    }
    const bool aceptado = dialogo.exec() == QDialog::Accepted;
    DevolverTeclado();
    // Returns only whether the person accepted the dialog.
    return aceptado;
}
