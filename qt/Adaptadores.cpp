/*
 * Connects the neutral controls to Qt widgets. CrearAdaptador picks one adapter per control kind;
 * each adapter builds its widget on the view's canvas and registers itself as the control's view.
 * Changes flow from the control to the widget through Cambio and Actualizar, which apply geometry,
 * visibility, font and colours and then the kind's own content. Input flows back: event filters
 * and widget signals hand a lambda to Despachar, and a run that succeeds is followed by
 * ActualizarTodo. Handlers check m_control and Modelo() again after dispatching, because the
 * control can be released while its code runs.
 */
#include "qt/Adaptadores.h"

#include "qt/FrenteQt.h"
#include "qt/ModeloGrilla.h"
#include "qt/VistaVentanaQt.h"
#include "ui/Controles.h"
#include "ui/Teclas.h"
#include "ui/Ventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// White is the neutral default background of every control. The kinds whose classic default
// is the face colour of their window (labels, frames, check and option buttons) draw no
// background of their own with it, so they take the window's colour as they always did.
constexpr Color BlancoPorDefecto = Rgb(255, 255, 255);

bool FondoPropio(const Control& c) {
    // Only an opaque background that is not white counts as the control's own, so a white label
    // keeps the window's colour.
    return !c.FondoTransparente() && c.ColorFondo() != BlancoPorDefecto;
}

Qt::Alignment AlineacionQt(Alineacion a) {
    switch (a) {
    case Alineacion::Derecha:
        return Qt::AlignRight;
    case Alineacion::Centro:
        return Qt::AlignHCenter;
    case Alineacion::Izquierda:
        break;
    }
    // Izquierda, and any value the switch does not list, give left alignment.
    return Qt::AlignLeft;
}

// Keys that move within a list or a grid without typing anything.
bool EsTeclaDeNavegacion(const TeclaClasica& t) {
    switch (t.codigo) {
    case Tecla::Arriba:
    case Tecla::Abajo:
    case Tecla::Izquierda:
    case Tecla::Derecha:
    case Tecla::RePag:
    case Tecla::AvPag:
    case Tecla::Inicio:
    case Tecla::Fin:
        // A navigation key that carries a character is treated as typing, and it then goes only to
        // the neutral layer.
        return t.caracter == 0;
    default:
        return false;
    }
}

} // namespace

QFont FuenteQt(const Fuente& fuente) {
    QFont f(fuente.familia);
    // Points become pixels at 96 per inch: 8 pt gives 8 × 96 / 72 = 10.67, rounded to 11 px; the
    // clamp turns 0 pt into 1 px rather than an invalid size.
    f.setPixelSize(std::max(1, int(std::lround(fuente.puntos * 96.0 / 72.0))));
    f.setBold(fuente.negrita);
    f.setItalic(fuente.cursiva);
    f.setUnderline(fuente.subrayada);
    return f;
}

QColor ColorQt(Color color) {
    // Red is read from bits 16–23, green from 8–15 and blue from 0–7, and any higher bits are
    // ignored: 0x336699 gives (51, 102, 153).
    return QColor(int((color >> 16) & 0xFF), int((color >> 8) & 0xFF), int(color & 0xFF));
}

// ---------------------------------------------------------------------------------------------
AdaptadorControl::AdaptadorControl(VistaVentanaQt& vista, Control& control)
    : m_vista(vista), m_control(&control) {
    // Registering as the control's view is how the control's notices reach Cambio.
    control.SetVista(this);
}

AdaptadorControl::~AdaptadorControl() {
    // The view is cleared only when it still points here, so an adapter that has since replaced
    // this one stays registered.
    if (m_control && m_control->Vista() == this) m_control->SetVista(nullptr);
}

FrenteQt& AdaptadorControl::Frente() const {
    return m_vista.Frente();
}

void AdaptadorControl::FijarWidget(QWidget* widget, QWidget* foco) {
    m_widget = widget;
    // The focus widget may be a child, such as the table inside a grid's frame or the tab bar of a
    // tab control. Both get this filter, so key and focus events from either are seen.
    m_foco = foco ? foco : widget;
    widget->setObjectName(m_control->NombreCompleto());
    widget->installEventFilter(this);
    if (m_foco != m_widget) m_foco->installEventFilter(this);
    widget->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_foco->setFocusPolicy(m_control->Enfocable() ? Qt::StrongFocus : Qt::NoFocus);
}

void AdaptadorControl::Soltar() {
    // After this, every handler that checks m_control does nothing.
    if (m_control && m_control->Vista() == this) m_control->SetVista(nullptr);
    m_control = nullptr;
}

bool AdaptadorControl::Despachar(const std::function<void()>& accion) {
    if (!m_control) return false;
    // The QPointer notices if the action deletes this adapter. The result is true only when the
    // front lets the action finish and both the adapter and its control survive, and callers then
    // refresh with ActualizarTodo.
    QPointer<AdaptadorControl> yo(this);
    const bool sigue = Frente().Despachar(accion);
    return sigue && yo && m_control;
}

void AdaptadorControl::Cambio(Control& control, Aviso propiedad) {
    if (&control != m_control) return;
    // The count of notices lets TeclaPulsada tell whether a key changed anything in the control.
    ++m_cambios;
    Actualizar(propiedad);
    // The neutral window moved its focus here: the widget follows when its window is shown.
    if (propiedad == Aviso::Focus && m_control && m_control->TieneFoco()) {
        QWidget* foco = WidgetFoco();
        if (foco && foco->isVisible() && m_control->PuedeRecibirFoco() &&
            foco->window()->focusWidget() != foco) {
            // The focus move runs inside the front's Actualizacion, the same scope Actualizar
            // takes, so the FocusIn it causes is not taken as a person's move.
            FrenteQt::Actualizacion actualizacion(Frente());
            foco->setFocus(Qt::OtherFocusReason);
        }
    }
}

void AdaptadorControl::Actualizar(Aviso propiedad) {
    if (!m_control || !m_widget) return;
    // The common properties go first, then the kind's own content, both inside the front's update
    // scope and this adapter's Bloqueo.
    FrenteQt::Actualizacion actualizacion(Frente());
    Bloqueo bloqueo(*this);
    ActualizarComun();
    ActualizarContenido(propiedad);
}

QWidget* AdaptadorControl::AreaHijos(int) const {
    // By default a control offers no area for children, so the children stay on the canvas.
    return nullptr;
}

QPoint AdaptadorControl::OrigenHijos(int) const {
    return {};
}

void AdaptadorControl::AplicarGeometria() {
    if (!m_control || !m_widget) return;
    QWidget* padre = m_vista.Lienzo();
    QPoint origen;
    if (Control* contenedor = m_control->Contenedor()) {
        if (AdaptadorControl* a = m_vista.Adaptador(contenedor)) {
            // A negative page counts as page 0.
            const int pagina = std::max(0, m_control->Pagina());
            if (QWidget* area = a->AreaHijos(pagina)) {
                padre = area;
                origen = a->OrigenHijos(pagina);
            }
        }
    }
    if (m_widget->parentWidget() != padre) {
        // Qt hides a widget when its parent changes, so visibility is set again after the move.
        m_widget->setParent(padre);
        m_widget->setVisible(m_control->Visible());
    }
    // A control of a declared layout is placed by its container's grid layout.
    if (m_control->Ubicacion()) return;
    // Classic coordinates are relative to the container: a control at (120, 80) on a tab page
    // whose origin is (2, 24) is placed at (118, 56).
    m_widget->setGeometry(m_control->Left() - origen.x(), m_control->Top() - origen.y(), m_control->Width(),
                          m_control->Height());
}

void AdaptadorControl::ActualizarComun() {
    Control& c = *m_control;
    AplicarGeometria();
    // isHidden equal to Visible means the two disagree, so setVisible is called only on a
    // mismatch.
    if (m_widget->isHidden() == c.Visible()) m_widget->setVisible(c.Visible());
    // WA_ForceDisabled is set only when the widget itself was disabled, so this compares the
    // widget's own state, not one inherited from a disabled parent.
    if (m_widget->testAttribute(Qt::WA_ForceDisabled) == c.Enabled()) m_widget->setEnabled(c.Enabled());
    if (m_widget->toolTip() != c.ToolTip()) m_widget->setToolTip(c.ToolTip());

    const QFont fuente = FuenteQt(c.Letra());
    // m_fuenteFijada forces the first application, even when the computed font equals the default
    // one. A declared cell is measured again because its sizes are counted in characters of this
    // font.
    if (fuente != m_fuenteAplicada || !m_fuenteFijada) {
        m_fuenteAplicada = fuente;
        m_fuenteFijada = true;
        m_widget->setFont(fuente);
        if (c.Ubicacion()) AplicarMedidas();
    }

    // Colours go to the active and inactive groups; the style keeps its greyed look for a
    // disabled control.
    QPalette p = m_widget->palette();
    const QColor texto = ColorQt(c.ColorTexto());
    const QColor fondo = ColorQt(c.ColorFondo());
    bool relleno = false;
    // The same values go to both groups, so relleno ends up the same whichever group is set last.
    for (const auto grupo : {QPalette::Active, QPalette::Inactive}) {
        switch (c.Tipo()) {
        case TipoControl::CajaTexto:
        case TipoControl::CajaMascara:
        case TipoControl::Lista:
        case TipoControl::ComboDatos:
        case TipoControl::Grilla:
        case TipoControl::ListaArchivos:
            p.setColor(grupo, QPalette::Text, texto);
            p.setColor(grupo, QPalette::Base, fondo);
            p.setColor(grupo, QPalette::ButtonText, texto);
            break;
        case TipoControl::Etiqueta:
        case TipoControl::Opcion:
        case TipoControl::Casilla:
        case TipoControl::Marco:
            p.setColor(grupo, QPalette::WindowText, texto);
            p.setColor(grupo, QPalette::Text, texto);
            p.setColor(grupo, QPalette::ButtonText, texto);
            relleno = UsaColorFondo() && FondoPropio(c);
            if (relleno) p.setColor(grupo, QPalette::Window, fondo);
            break;
        default:
            break;
        }
    }
    // The palette is set only when it changed, which avoids a palette change event on every
    // notice.
    if (!m_paletaFijada || p != m_paletaAplicada) {
        m_paletaFijada = true;
        m_paletaAplicada = p;
        m_widget->setPalette(p);
    }
    // Only the label-like kinds with their own background fill it; the others stay transparent.
    if (m_widget->autoFillBackground() != relleno) m_widget->setAutoFillBackground(relleno);
}

int AdaptadorControl::MarcoTexto() const {
    return 0;
}

void AdaptadorControl::AplicarMedidas() {
    const Celda& celda = *m_control->Ubicacion();
    const QFontMetrics fm(m_widget->font());
    if (celda.ancho > 0) {
        // The cell width counts average characters: 10 characters at 7 px plus a text box's 10 px
        // frame give 80 px. Llenar sets only a minimum so the layout may stretch the control;
        // other settings fix the width.
        const int ancho = int(std::ceil(celda.ancho * fm.averageCharWidth())) + MarcoTexto();
        if (celda.ajuste == Ajuste::Llenar)
            m_widget->setMinimumWidth(ancho);
        else
            m_widget->setFixedWidth(ancho);
    }
    if (celda.alto > 0) AplicarAlto(celda.alto, fm);
}

void AdaptadorControl::AplicarAlto(double lineas, const QFontMetrics& fm) {
    // The height counts text lines: 2.5 lines at 16 px give a minimum of 40 px.
    m_widget->setMinimumHeight(int(std::ceil(lineas * fm.height())));
}

bool AdaptadorControl::TeclaParaWidget(const TeclaClasica&) const {
    // By default no key reaches the widget; it is handled only by the neutral layer.
    return false;
}

bool AdaptadorControl::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        // TeclaPulsada always returns true, so every key press on these widgets is consumed here;
        // other events are passed on to Qt.
        if (objeto == m_foco || objeto == m_widget) return TeclaPulsada(objeto, evento);
        break;
    case QEvent::FocusIn:
        if (objeto == m_foco) FocoRecibido(static_cast<QFocusEvent*>(evento));
        break;
    case QEvent::MouseButtonDblClick:
        if (m_control && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            Control* c = m_control;
            // A double click fires DblClick on the control, and the screen is refreshed only when
            // the dispatch succeeds.
            if (Despachar([c] { c->DispararDblClick(); })) ActualizarTodo();
        }
        break;
    case QEvent::MouseButtonRelease:
        // Only the kinds whose ClickDelRaton is true fire Click from the mouse; the others fire it
        // from their widget's own signals.
        if (m_control && ClickDelRaton() && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            auto* w = qobject_cast<QWidget*>(objeto);
            // A release outside the widget cancels the click, as on a push button.
            if (w && w->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint())) {
                Control* c = m_control;
                if (Despachar([c] { c->DispararClick(); })) ActualizarTodo();
            }
        }
        break;
    default:
        break;
    }
    return false;
}

bool AdaptadorControl::TeclaPulsada(QObject* objeto, QEvent* evento) {
    // A key that arrives after the front has ended, or for a released control, is swallowed.
    if (!m_control || Frente().Terminado()) return true;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const TeclaClasica t = TraducirTecla(*tecla);
    Control* control = m_control;
    Ventana& ventana = control->Formulario();
    // This is decided before dispatch, because the key may change the control's state.
    const bool alWidget = TeclaParaWidget(t) && !m_vista.EsAtajoDeMenu(*tecla);
    int cambiosAntes = 0;
    if (!Despachar([&] {
            AntesDeTecla();
            // The count is taken after AntesDeTecla, so a selection synced there does not count as
            // the key's effect.
            cambiosAntes = m_cambios;
            ventana.PulsarTecla(control, t.codigo, t.shift, t.caracter);
        }))
        return true;
    // Keys the neutral layer does not edit (caret moves, list navigation) reach the widget
    // when nothing reacted to them and the control still has the focus.
    if (alWidget && m_cambios == cambiosAntes && ventana.ActiveControl() == control &&
        control->HabilitadoEfectivo()) {
        // Calling event() directly bypasses event filters, so this filter is not entered a second
        // time for the same key.
        static_cast<QObject*>(objeto)->event(evento);
        if (m_control) DespuesDeTeclaWidget();
    }
    if (m_control) ActualizarTodo();
    return true;
}

void AdaptadorControl::FocoRecibido(QFocusEvent* evento) {
    if (!m_control || Frente().Actualizando() || Frente().Terminado()) return;
    const Qt::FocusReason razon = evento->reason();
    // Focus from a mouse click, Tab, Back Tab or a shortcut counts as a person's move and is
    // passed to the neutral window.
    const bool dePersona = razon == Qt::MouseFocusReason || razon == Qt::TabFocusReason ||
                           razon == Qt::BacktabFocusReason || razon == Qt::ShortcutFocusReason;
    Control* control = m_control;
    Ventana& ventana = control->Formulario();
    if (dePersona && ventana.ActiveControl() != control && control->PuedeRecibirFoco()) {
        Despachar([&] { ventana.MoverFoco(control); });
        return;
    }
    if (ventana.ActiveControl() != control) {
        // Qt moved the focus on its own (a window came back, a popup closed): the neutral
        // window's focus wins.
        FrenteQt* frente = &Frente();
        // The sync waits for the event loop so Qt finishes its own focus change first. The timer
        // is tied to the widget, so it is dropped if the widget goes.
        QTimer::singleShot(0, m_widget.data(), [frente] { frente->SincronizarFoco(); });
    }
}

// ---------------------------------------------------------------------------------------------
namespace {

class EtiquetaQt : public AdaptadorControl {
public:
    EtiquetaQt(VistaVentanaQt& vista, Etiqueta& e) : AdaptadorControl(vista, e), m_etiqueta(e) {
        m_label = new QLabel(vista.Lienzo());
        // Plain text keeps a caption from being read as rich text.
        m_label->setTextFormat(Qt::PlainText);
        FijarWidget(m_label);
    }

protected:
    bool ClickDelRaton() const override { return true; }
    void ActualizarContenido(Aviso) override {
        if (m_label->text() != m_etiqueta.Caption()) m_label->setText(m_etiqueta.Caption());
        m_label->setAlignment(AlineacionQt(m_etiqueta.Alignment()) |
                              (m_etiqueta.Ubicacion() ? Qt::AlignVCenter : Qt::AlignTop));
        // A label that does not size itself wraps its words, as the classic one does; in a
        // declared layout only one given more than a line does.
        const Celda* celda = m_etiqueta.Ubicacion();
        // Word wrap applies to a declared cell more than one line high, or to a free label that
        // does not size itself.
        m_label->setWordWrap(celda ? celda->alto > 1 : !m_etiqueta.AutoSize());
        if (m_etiqueta.AutoSize() && !celda) {
            const QFontMetrics fm(FuenteQt(m_etiqueta.Letra()));
            // The caption is measured in a 4000 × 4000 box with its line breaks and tabs. The
            // width gets 2 px of margin, an empty caption is 0 wide, and the height is at least
            // one line. The label is moved only when its size differs, so a repeated update does
            // not move it again.
            const QRect r = fm.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::TextExpandTabs,
                                            m_etiqueta.Caption());
            const int ancho = m_etiqueta.Caption().isEmpty() ? 0 : r.width() + 2;
            const int alto = std::max(r.height(), fm.height());
            if (ancho != m_etiqueta.Width() || alto != m_etiqueta.Height())
                m_etiqueta.Mover(m_etiqueta.Left(), m_etiqueta.Top(), ancho, alto);
        }
    }

private:
    Etiqueta& m_etiqueta;
    QLabel* m_label;
};

// Text and masked boxes. A masked box shows its formatted text while it has not the focus.
class CajaTextoQt : public AdaptadorControl {
public:
    CajaTextoQt(VistaVentanaQt& vista, CajaTexto& caja) : AdaptadorControl(vista, caja), m_caja(caja) {
        // m_mascara is set only for a masked box, and TextoVisible then shows its formatted text.
        m_mascara = caja.Tipo() == TipoControl::CajaMascara ? static_cast<CajaMascara*>(&caja) : nullptr;
        m_edit = new QLineEdit(vista.Lienzo());
        m_edit->setContextMenuPolicy(Qt::NoContextMenu);
        FijarWidget(m_edit);
        // Edits of the widget that came from no key (drag and drop): taken as typed.
        QObject::connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& texto) {
            // textEdited fires only for edits the person made, not for setText. m_enTecla skips
            // the edits made by a key forwarded from TeclaPulsada, which DespuesDeTeclaWidget
            // reports instead.
            if (Actualizando() || m_enTecla || !Modelo()) return;
            const int cursor = m_edit->cursorPosition();
            CajaTexto* caja = &m_caja;
            if (Despachar([caja, texto, cursor] { caja->TextoEditado(texto, cursor); })) ActualizarTodo();
        });
    }

protected:
    int MarcoTexto() const override { return 10; }
    QString TextoVisible() const { return m_mascara ? m_mascara->TextoMostrado() : m_caja.Text(); }

    void ActualizarContenido(Aviso) override {
        const QString texto = TextoVisible();
        if (m_edit->text() != texto) m_edit->setText(texto);
        const bool clave = !m_caja.PasswordChar().isNull();
        m_edit->setEchoMode(clave ? QLineEdit::Password : QLineEdit::Normal);
        m_edit->setProperty("caracterClave",
                            clave ? QVariant(int(m_caja.PasswordChar().unicode())) : QVariant());
        // A maximum length of 0 or less gives a limit of 32767 characters.
        m_edit->setMaxLength(m_caja.MaxLength() > 0 ? m_caja.MaxLength() : 32767);
        m_edit->setReadOnly(m_caja.Locked());
        m_edit->setAlignment(AlineacionQt(m_caja.Alignment()) | Qt::AlignVCenter);
        // The selection is copied only while the widget shows the raw text, because positions in a
        // formatted text differ. With text "abc", SelStart 5 and SelLength 2, inicio becomes 3 and
        // largo becomes 0, so the caret is put at 3.
        if (texto == m_caja.Text()) {
            const int inicio = std::min<int>(m_caja.SelStart(), int(texto.size()));
            const int largo = std::min<int>(m_caja.SelLength(), int(texto.size()) - inicio);
            if (largo > 0) {
                if (m_edit->selectionStart() != inicio || m_edit->selectedText().size() != largo)
                    m_edit->setSelection(inicio, largo);
            } else if (m_edit->hasSelectedText() || m_edit->cursorPosition() != inicio) {
                m_edit->deselect();
                m_edit->setCursorPosition(inicio);
            }
        }
    }

    bool TeclaParaWidget(const TeclaClasica& t) const override {
        // A key that carries a character is typing and goes only to the neutral layer. Tab, Enter,
        // Esc, Shift, Control, the code 18, and F1 to F24 also never reach the widget.
        if (t.caracter != 0) return false;
        switch (t.codigo) {
        case Tecla::Tab:
        case Tecla::Enter:
        case Tecla::Esc:
        case Tecla::Shift:
        case Tecla::Control:
        case 18:
            return false;
        default:
            return t.codigo < Tecla::F1 || t.codigo > Tecla::F(24);
        }
    }

    void AntesDeTecla() override {
        // The widget's caret and selection are copied into the control before the key, so the
        // neutral layer edits where the person sees the caret. This is skipped while a masked box
        // shows its formatted text.
        if (m_edit->text() != m_caja.Text()) return;
        int inicio = m_edit->cursorPosition();
        int largo = 0;
        if (m_edit->hasSelectedText()) {
            inicio = m_edit->selectionStart();
            largo = int(m_edit->selectedText().size());
        }
        if (inicio != m_caja.SelStart() || largo != m_caja.SelLength()) {
            m_caja.SetSelStart(inicio);
            m_caja.SetSelLength(largo);
        }
    }

    void DespuesDeTeclaWidget() override {
        const QString texto = m_edit->text();
        const int cursor = m_edit->cursorPosition();
        CajaTexto* caja = &m_caja;
        // When the forwarded key changed the text, it is reported as an edit; otherwise only the
        // caret moved, and the selection is synced.
        if (texto != m_caja.Text()) {
            Despachar([caja, texto, cursor] { caja->TextoEditado(texto, cursor); });
            return;
        }
        Despachar([this] { AntesDeTecla(); });
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            // The flag covers the whole handling of the key, so textEdited signals raised while
            // the key is forwarded are ignored.
            m_enTecla = true;
            const bool r = AdaptadorControl::eventFilter(objeto, evento);
            m_enTecla = false;
            return r;
        }
        return AdaptadorControl::eventFilter(objeto, evento);
    }

private:
    CajaTexto& m_caja;
    CajaMascara* m_mascara = nullptr;
    QLineEdit* m_edit;
    bool m_enTecla = false;
};

class BotonQt : public AdaptadorControl {
public:
    BotonQt(VistaVentanaQt& vista, Boton& b) : AdaptadorControl(vista, b), m_boton(b) {
        m_push = new QPushButton(vista.Lienzo());
        m_push->setAutoDefault(false);
        FijarWidget(m_push);
        QObject::connect(m_push, &QPushButton::clicked, this, [this] {
            Boton* b = &m_boton;
            if (Despachar([b] { b->Pulsar(); })) ActualizarTodo();
        });
    }

protected:
    int MarcoTexto() const override { return 12; }
    void ActualizarContenido(Aviso) override {
        if (m_push->text() != m_boton.Caption()) m_push->setText(m_boton.Caption());
        if (m_push->isDefault() != m_boton.Default()) m_push->setDefault(m_boton.Default());
        if (m_picture != m_boton.Picture()) {
            m_picture = m_boton.Picture();
            const QPixmap imagen = VistaVentana().CargarImagen(m_picture);
            m_push->setIcon(imagen.isNull() ? QIcon() : QIcon(imagen));
            // In a declared layout the picture keeps its size; the button fits it.
            if (!imagen.isNull())
                m_push->setIconSize(m_boton.Ubicacion() ? imagen.size()
                                                        : imagen.size().boundedTo(QSize(
                                                              m_boton.Width() - 6, m_boton.Height() - 6)));
        }
    }

private:
    Boton& m_boton;
    QPushButton* m_push;
    QString m_picture;
};

class OpcionQt : public AdaptadorControl {
public:
    OpcionQt(VistaVentanaQt& vista, Opcion& o) : AdaptadorControl(vista, o), m_opcion(o) {
        m_radio = new QRadioButton(vista.Lienzo());
        m_radio->setAutoExclusive(false);
        FijarWidget(m_radio);
        QObject::connect(m_radio, &QRadioButton::clicked, this, [this] {
            Opcion* o = &m_opcion;
            if (Despachar([o] { o->SetValue(true); })) ActualizarTodo();
        });
    }

protected:
    void ActualizarContenido(Aviso) override {
        if (m_radio->text() != m_opcion.Caption()) m_radio->setText(m_opcion.Caption());
        if (m_radio->isChecked() != m_opcion.Value()) m_radio->setChecked(m_opcion.Value());
    }
    bool TeclaParaWidget(const TeclaClasica& t) const override { return t.codigo == Tecla::Espacio; }

private:
    Opcion& m_opcion;
    QRadioButton* m_radio;
};

class CasillaQt : public AdaptadorControl {
public:
    CasillaQt(VistaVentanaQt& vista, Casilla& c) : AdaptadorControl(vista, c), m_casilla(c) {
        m_caja = new QCheckBox(vista.Lienzo());
        FijarWidget(m_caja);
        QObject::connect(m_caja, &QCheckBox::clicked, this, [this](bool marcada) {
            Casilla* c = &m_casilla;
            if (Despachar([c, marcada] { c->SetValue(marcada); })) ActualizarTodo();
        });
    }

protected:
    void ActualizarContenido(Aviso) override {
        if (m_caja->text() != m_casilla.Caption()) m_caja->setText(m_casilla.Caption());
        if (m_caja->isChecked() != m_casilla.Value()) m_caja->setChecked(m_casilla.Value());
    }
    bool TeclaParaWidget(const TeclaClasica& t) const override { return t.codigo == Tecla::Espacio; }

private:
    Casilla& m_casilla;
    QCheckBox* m_caja;
};

// Drop-down lists: the fixed list and the data-bound combo.
class ComboQt : public AdaptadorControl {
public:
    ComboQt(VistaVentanaQt& vista, Control& c) : AdaptadorControl(vista, c) {
        m_combo = new QComboBox(vista.Lienzo());
        m_combo->setEditable(false);
        m_combo->setMaxVisibleItems(12);
        // The width comes from the window's layout, not from the longest entry.
        m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_combo->setMinimumContentsLength(6);
        FijarWidget(m_combo);
        QObject::connect(m_combo, &QComboBox::activated, this, [this](int indice) {
            // activated fires only for a person's choice. Modelo() is checked again after Elegido,
            // because the dispatched code may have released the control.
            if (Actualizando() || !Modelo()) return;
            Elegido(indice);
            if (Modelo()) ActualizarTodo();
        });
    }

protected:
    int MarcoTexto() const override { return 32; }
    virtual QStringList Items() const = 0;
    virtual int Indice() const = 0;
    virtual void Elegido(int indice) = 0;
    virtual QString TextoSinFila() const { return {}; }

    void ActualizarContenido(Aviso) override {
        const QStringList items = Items();
        // The entries are rebuilt only when they changed, and the signal blockers keep clear,
        // addItems and setCurrentIndex from emitting. The placeholder is what shows while the
        // index is -1.
        if (items != m_items) {
            m_items = items;
            const QSignalBlocker bloqueo(m_combo);
            m_combo->clear();
            m_combo->addItems(items);
        }
        m_combo->setPlaceholderText(TextoSinFila());
        const int indice = Indice();
        if (m_combo->currentIndex() != indice) {
            const QSignalBlocker bloqueo(m_combo);
            m_combo->setCurrentIndex(indice);
        }
    }
    bool TeclaParaWidget(const TeclaClasica& t) const override {
        // F4 without a character also goes to the combo, along with the navigation keys.
        return EsTeclaDeNavegacion(t) || (t.codigo == Tecla::F(4) && t.caracter == 0);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // The wheel over a list that has not the focus scrolls the window, not the list.
        if (evento->type() == QEvent::Wheel && !m_combo->hasFocus()) return true;
        return AdaptadorControl::eventFilter(objeto, evento);
    }

private:
    QComboBox* m_combo;
    QStringList m_items;
};

class ListaQt : public ComboQt {
public:
    ListaQt(VistaVentanaQt& vista, Lista& l) : ComboQt(vista, l), m_lista(l) {}

protected:
    QStringList Items() const override {
        QStringList r;
        for (int i = 0; i < m_lista.ListCount(); ++i)
            r << m_lista.List(i);
        return r;
    }
    int Indice() const override { return m_lista.ListIndex(); }
    void Elegido(int indice) override {
        if (m_lista.Locked()) return; // the list puts its entry back
        Lista* l = &m_lista;
        Despachar([l, indice] { l->SetListIndex(indice); });
    }

private:
    Lista& m_lista;
};

// A file list: a person's choice (click or arrow keys) sets ListIndex, which fires Click.
class ListaArchivosQt : public AdaptadorControl {
public:
    ListaArchivosQt(VistaVentanaQt& vista, ListaArchivos& l) : AdaptadorControl(vista, l), m_lista(l) {
        m_widgetLista = new QListWidget(vista.Lienzo());
        FijarWidget(m_widgetLista);
        QObject::connect(m_widgetLista, &QListWidget::currentRowChanged, this, [this](int fila) {
            // A row equal to ListIndex is ignored, so echoes of this adapter's own syncing fire no
            // extra Click.
            if (Actualizando() || !Modelo() || fila == m_lista.ListIndex()) return;
            ListaArchivos* l = &m_lista;
            if (Despachar([l, fila] { l->SetListIndex(fila); }) && Modelo()) ActualizarTodo();
        });
    }

protected:
    bool TeclaParaWidget(const TeclaClasica& t) const override { return EsTeclaDeNavegacion(t); }
    void ActualizarContenido(Aviso) override {
        const Bloqueo bloqueo(*this);
        QStringList items;
        for (int i = 0; i < m_lista.ListCount(); ++i)
            items << m_lista.List(i);
        if (items != m_items) {
            m_items = items;
            const QSignalBlocker senales(m_widgetLista);
            m_widgetLista->clear();
            m_widgetLista->addItems(items);
        }
        // The current row follows ListIndex with signals blocked; a ListIndex of -1 leaves no row
        // current.
        if (m_widgetLista->currentRow() != m_lista.ListIndex()) {
            const QSignalBlocker senales(m_widgetLista);
            m_widgetLista->setCurrentRow(m_lista.ListIndex());
        }
    }

private:
    ListaArchivos& m_lista;
    QListWidget* m_widgetLista;
    QStringList m_items;
};

class ComboDatosQt : public ComboQt {
public:
    ComboDatosQt(VistaVentanaQt& vista, ComboDatos& c) : ComboQt(vista, c), m_combo(c) {}

protected:
    QStringList Items() const override {
        QStringList r;
        for (int i = 0; i < m_combo.ListCount(); ++i)
            r << m_combo.TextoFila(i);
        return r;
    }
    int Indice() const override { return m_combo.FilaElegida(); }
    // A text that names no row is still shown, as the classic combo keeps it.
    QString TextoSinFila() const override { return m_combo.Text(); }
    void Elegido(int indice) override {
        if (m_combo.Locked()) return;
        ComboDatos* c = &m_combo;
        Despachar([c, indice] { c->SeleccionarFila(indice); });
    }

private:
    ComboDatos& m_combo;
};

// The widget of a grid: asks a layout for the height its cell gives in lines, and can shrink
// to a few rows when the screen is small.
class MarcoGrilla : public QWidget {
public:
    explicit MarcoGrilla(QWidget* padre) : QWidget(padre) {}
    void SetAltoPreferido(int alto) {
        m_alto = alto;
        updateGeometry();
    }
    QSize sizeHint() const override {
        QSize s = QWidget::sizeHint();
        // The preferred height replaces only the hint's height. The minimum is that height or six
        // lines, whichever is less: 200 px wanted with 16 px lines allows shrinking to 96 px.
        if (m_alto > 0) s.setHeight(m_alto);
        return s;
    }
    QSize minimumSizeHint() const override {
        QSize s = QWidget::minimumSizeHint();
        if (m_alto > 0) s.setHeight(std::min(m_alto, fontMetrics().height() * 6));
        return s;
    }

private:
    int m_alto = 0;
};

// Data grid: one QTableView over the shared table model, with the grid's caption above it.
// In a declared layout the columns' widths are proportions of the grid's width; a column
// whose texts need more gets it while the others have room to spare.
class GrillaQt : public AdaptadorControl {
public:
    GrillaQt(VistaVentanaQt& vista, Grilla& g) : AdaptadorControl(vista, g), m_grilla(g) {
        m_marco = new MarcoGrilla(vista.Lienzo());
        auto* capa = new QVBoxLayout(m_marco);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        m_titulo = new QLabel(m_marco);
        m_titulo->setTextFormat(Qt::PlainText);
        m_titulo->setAlignment(Qt::AlignCenter);
        m_titulo->setAutoFillBackground(true);
        m_titulo->setFrameShape(QFrame::Panel);
        m_titulo->setFrameShadow(QFrame::Raised);
        m_titulo->hide();
        m_tabla = new QTableView(m_marco);
        capa->addWidget(m_titulo);
        // The title starts hidden and the table takes all stretch, so without a caption the table
        // fills the frame.
        capa->addWidget(m_tabla, 1);
        m_modelo = new ModeloGrilla(&g, this);
        m_tabla->setModel(m_modelo);
        m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tabla->setTabKeyNavigation(false);
        m_tabla->setWordWrap(false);
        m_tabla->setAlternatingRowColors(false);
        m_tabla->horizontalHeader()->setHighlightSections(false);
        m_tabla->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_tabla->verticalHeader()->setMinimumWidth(14);
        m_tabla->verticalHeader()->setHighlightSections(true);
        // The frame is what gets placed and sized, and the table is what takes the focus.
        FijarWidget(m_marco, m_tabla);
        // The table is what a person sees as the grid: it carries the control's name.
        m_tabla->setObjectName(m_marco->objectName());
        m_marco->setObjectName(m_marco->objectName() + QStringLiteral("_marco"));
        // Mouse events over the cells go to the viewport, so this filter sees grid clicks, and
        // resizes of the viewport re-share the columns.
        m_tabla->viewport()->installEventFilter(this);
        QObject::connect(m_tabla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                         [this](const QModelIndex& actual) {
                             // Only a current-row change that differs from Row is dispatched; the
                             // syncing done in MostrarFila is skipped while Actualizando() holds.
                             if (Actualizando() || !Modelo() || !actual.isValid()) return;
                             const int fila = actual.row();
                             if (fila == m_grilla.Row()) return;
                             Grilla* g = &m_grilla;
                             if (Despachar([g, fila] { g->SetRow(fila); })) ActualizarTodo();
                         });
    }
    ~GrillaQt() override { m_modelo->Soltar(); }

    QWidget* WidgetFoco() const override { return m_tabla; }

protected:
    void AplicarAlto(double lineas, const QFontMetrics& fm) override {
        // A grid's cell height becomes the frame's preferred height, not a minimum, so MarcoGrilla
        // can still shrink it.
        m_marco->SetAltoPreferido(int(std::ceil(lineas * fm.height())));
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == m_tabla->viewport() && evento->type() == QEvent::Resize) AjustarColumnas();
        return AdaptadorControl::eventFilter(objeto, evento);
    }
    bool ClickDelRaton() const override { return true; }
    bool TeclaParaWidget(const TeclaClasica& t) const override { return EsTeclaDeNavegacion(t); }

    void ActualizarContenido(Aviso propiedad) override {
        const bool todo = propiedad == Aviso::Todo;
        if (todo || propiedad == Aviso::Rows || propiedad == Aviso::Columns) {
            m_modelo->Recargar();
            const QFontMetrics fm(FuenteQt(m_grilla.Letra()));
            m_tabla->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
            for (int i = 0; i < m_grilla.NumColumnas(); ++i) {
                const ColumnaGrilla& col = m_grilla.Columna(i);
                m_tabla->setColumnHidden(i, !col.visible);
                m_tabla->setColumnWidth(i, col.ancho);
            }
            AjustarColumnas();
        }
        if (m_titulo->text() != m_grilla.Caption()) m_titulo->setText(m_grilla.Caption());
        m_titulo->setVisible(!m_grilla.Caption().isEmpty());
        MostrarFila();
    }

private:
    void AjustarColumnas() {
        // Only a grid in a declared layout shares its width; elsewhere the widths set from each
        // column's ancho stay.
        if (!m_grilla.Ubicacion()) return;
        const int disponible = m_tabla->viewport()->width();
        std::vector<int> visibles;
        double pesos = 0;
        for (int i = 0; i < m_grilla.NumColumnas(); ++i)
            if (m_grilla.Columna(i).visible) {
                visibles.push_back(i);
                // A column width of 0 or less still weighs 1.
                pesos += std::max(1, m_grilla.Columna(i).ancho);
            }
        if (visibles.empty() || disponible <= 0) return;
        std::vector<int> contenido;
        int totalContenido = 0;
        for (int i : visibles) {
            const int ancho = std::max(static_cast<QAbstractItemView*>(m_tabla)->sizeHintForColumn(i),
                                       m_tabla->horizontalHeader()->sectionSizeHint(i)) +
                              4;
            contenido.push_back(ancho);
            totalContenido += ancho;
        }
        // Every text whole when they all fit, the room left shared by the proportions; else
        // the proportions alone.
        const int sobra = disponible - totalContenido;
        for (std::size_t k = 0; k < visibles.size(); ++k) {
            const double peso = std::max(1, m_grilla.Columna(visibles[k]).ancho) / pesos;
            // With 300 px, weights 1000 and 3000 and content widths 60 and 80, there are 160 px to
            // spare, giving 100 and 200. With content widths 200 and 200, the spare is -100,
            // giving 75 and 225.
            const int ancho = sobra >= 0 ? contenido[k] + int(sobra * peso) : int(disponible * peso);
            m_tabla->setColumnWidth(visibles[k], ancho);
        }
    }

    void MostrarFila() {
        const int fila = m_grilla.Row();
        QItemSelectionModel* sel = m_tabla->selectionModel();
        // A Row outside the model's rows clears the selection.
        if (fila < 0 || fila >= m_modelo->rowCount()) {
            sel->clear();
            return;
        }
        int columna = 0;
        while (columna < m_grilla.NumColumnas() && m_tabla->isColumnHidden(columna))
            ++columna;
        // The current index goes on the first visible column, kept within the model's columns.
        const QModelIndex indice =
            m_modelo->index(fila, std::min(columna, std::max(0, m_modelo->columnCount() - 1)));
        // The selection is set again only when it differs, so scrollTo does not jump while the
        // person scrolls.
        if (sel->currentIndex().row() != fila || !sel->isRowSelected(fila)) {
            sel->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_tabla->scrollTo(indice);
        }
    }

    Grilla& m_grilla;
    MarcoGrilla* m_marco;
    QLabel* m_titulo;
    QTableView* m_tabla;
    ModeloGrilla* m_modelo;
};

class MarcoQt : public AdaptadorControl {
public:
    MarcoQt(VistaVentanaQt& vista, Marco& m) : AdaptadorControl(vista, m), m_marco(m) {
        m_grupo = new QGroupBox(vista.Lienzo());
        FijarWidget(m_grupo);
    }
    // The group box itself takes the children, with no origin offset.
    QWidget* AreaHijos(int) const override { return m_grupo; }

protected:
    bool ClickDelRaton() const override { return true; }
    void ActualizarContenido(Aviso) override {
        if (m_grupo->title() != m_marco.Caption()) m_grupo->setTitle(m_marco.Caption());
    }

private:
    Marco& m_marco;
    QGroupBox* m_grupo;
};

// Tab control. The controls on a page are placed, as on the classic tab control, relative to
// the tab control's own top left corner; the page itself starts below the tabs.
class PestanasQt : public AdaptadorControl {
public:
    PestanasQt(VistaVentanaQt& vista, Pestanas& p) : AdaptadorControl(vista, p), m_pestanas(p) {
        m_tabs = new QTabWidget(vista.Lienzo());
        m_tabs->setUsesScrollButtons(false);
        // The tab bar takes the focus, and Paginas runs before the connect, so the page changes
        // made while building are not dispatched.
        FijarWidget(m_tabs, m_tabs->tabBar());
        Paginas();
        QObject::connect(m_tabs, &QTabWidget::currentChanged, this, [this](int indice) {
            if (Actualizando() || !Modelo() || indice < 0 || indice == m_pestanas.Tab()) return;
            Pestanas* p = &m_pestanas;
            if (Despachar([p, indice] { p->SetTab(indice); })) ActualizarTodo();
        });
    }
    QWidget* AreaHijos(int pagina) const override {
        // A page out of range falls back to the first page.
        return pagina >= 0 && pagina < m_tabs->count() ? m_tabs->widget(pagina) : m_tabs->widget(0);
    }
    QPoint OrigenHijos(int) const override { return m_origen; }

protected:
    bool TeclaParaWidget(const TeclaClasica& t) const override {
        return t.caracter == 0 && (t.codigo == Tecla::Izquierda || t.codigo == Tecla::Derecha);
    }
    void ActualizarContenido(Aviso) override {
        Paginas();
        for (int i = 0; i < m_pestanas.Tabs(); ++i)
            if (m_tabs->tabText(i) != m_pestanas.TabCaption(i))
                m_tabs->setTabText(i, m_pestanas.TabCaption(i));
        if (m_tabs->currentIndex() != m_pestanas.Tab()) m_tabs->setCurrentIndex(m_pestanas.Tab());
        Reubicar();
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Only the pages have this filter among other widgets, so a page that moves or resizes
        // triggers Reubicar; events of the tab control and its bar take the common path.
        if ((evento->type() == QEvent::Move || evento->type() == QEvent::Resize) && objeto != m_tabs &&
            objeto != m_tabs->tabBar()) {
            Reubicar();
            return false;
        }
        return AdaptadorControl::eventFilter(objeto, evento);
    }

private:
    void Paginas() {
        while (m_tabs->count() < m_pestanas.Tabs()) {
            auto* pagina = new QWidget;
            pagina->installEventFilter(this);
            // Missing pages are added at the end with their captions, and extra ones are deleted
            // from the end; deleting a page widget removes its tab.
            m_tabs->addTab(pagina, m_pestanas.TabCaption(m_tabs->count()));
        }
        while (m_tabs->count() > m_pestanas.Tabs())
            delete m_tabs->widget(m_tabs->count() - 1);
    }
    // Where the pages start inside the tab control: measured once they are laid out,
    // estimated from the tab bar before.
    void Reubicar() {
        QPoint origen;
        QWidget* actual = m_tabs->currentWidget();
        if (actual && actual->testAttribute(Qt::WA_WState_Created) && actual->isVisible())
            origen = actual->mapTo(m_tabs, QPoint(0, 0));
        else
            origen = QPoint(2, m_tabs->tabBar()->sizeHint().height() + 2);
        // m_origen starts at (-1, -1), so the first call always counts as a change and places the
        // children.
        if (origen == m_origen) return;
        m_origen = origen;
        if (Modelo()) VistaVentana().ReubicarHijos(Modelo());
    }

    Pestanas& m_pestanas;
    QTabWidget* m_tabs;
    QPoint m_origen{-1, -1};
};

class ImagenQt : public AdaptadorControl {
public:
    ImagenQt(VistaVentanaQt& vista, Imagen& i) : AdaptadorControl(vista, i), m_imagen(i) {
        m_label = new QLabel(vista.Lienzo());
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FijarWidget(m_label);
    }

protected:
    bool ClickDelRaton() const override { return true; }
    bool UsaColorFondo() const override { return false; }
    void ActualizarContenido(Aviso) override {
        // The picture is loaded again only when the file name changes; Stretch decides whether it
        // is scaled to the label.
        if (m_archivo != m_imagen.Picture()) {
            m_archivo = m_imagen.Picture();
            m_label->setPixmap(VistaVentana().CargarImagen(m_archivo));
        }
        m_label->setScaledContents(m_imagen.Stretch());
    }

private:
    Imagen& m_imagen;
    QLabel* m_label;
    QString m_archivo;
};

// A filled rectangle, or its outline when its background is transparent; thin ones are lines.
class PanelForma : public QWidget {
public:
    explicit PanelForma(QWidget* padre) : QWidget(padre) {}
    void Fijar(const QColor& relleno, const QColor& borde, bool transparente) {
        m_relleno = relleno;
        m_borde = borde;
        m_transparente = transparente;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A transparent shape 2 px or thinner is filled with the border colour, making a line.
        // Otherwise an outline is drawn one pixel in, so its right and bottom edges stay inside
        // the widget.
        if (!m_transparente || width() <= 2 || height() <= 2) {
            p.fillRect(rect(), m_transparente ? m_borde : m_relleno);
            return;
        }
        p.setPen(m_borde);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_relleno;
    QColor m_borde;
    bool m_transparente = false;
};

class FormaQt : public AdaptadorControl {
public:
    FormaQt(VistaVentanaQt& vista, Forma& f) : AdaptadorControl(vista, f), m_forma(f) {
        m_panel = new PanelForma(vista.Lienzo());
        // The shape ignores the mouse, so clicks reach the controls under it.
        m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
        FijarWidget(m_panel);
    }

protected:
    bool UsaColorFondo() const override { return false; }
    void ActualizarContenido(Aviso) override {
        // The fill comes from the background colour and the border from the text colour.
        m_panel->Fijar(ColorQt(m_forma.ColorFondo()), ColorQt(m_forma.ColorTexto()),
                       m_forma.FondoTransparente());
    }

private:
    Forma& m_forma;
    PanelForma* m_panel;
};

} // namespace

std::unique_ptr<AdaptadorControl> CrearAdaptador(VistaVentanaQt& vista, Control& c) {
    switch (c.Tipo()) {
    case TipoControl::Etiqueta:
        return std::make_unique<EtiquetaQt>(vista, static_cast<Etiqueta&>(c));
    case TipoControl::CajaTexto:
    case TipoControl::CajaMascara:
        return std::make_unique<CajaTextoQt>(vista, static_cast<CajaTexto&>(c));
    case TipoControl::Boton:
        return std::make_unique<BotonQt>(vista, static_cast<Boton&>(c));
    case TipoControl::Opcion:
        return std::make_unique<OpcionQt>(vista, static_cast<Opcion&>(c));
    case TipoControl::Lista:
        return std::make_unique<ListaQt>(vista, static_cast<Lista&>(c));
    case TipoControl::ListaArchivos:
        return std::make_unique<ListaArchivosQt>(vista, static_cast<ListaArchivos&>(c));
    case TipoControl::ComboDatos:
        return std::make_unique<ComboDatosQt>(vista, static_cast<ComboDatos&>(c));
    case TipoControl::Grilla:
        return std::make_unique<GrillaQt>(vista, static_cast<Grilla&>(c));
    case TipoControl::Marco:
        return std::make_unique<MarcoQt>(vista, static_cast<Marco&>(c));
    case TipoControl::Pestanas:
        return std::make_unique<PestanasQt>(vista, static_cast<Pestanas&>(c));
    case TipoControl::Imagen:
        return std::make_unique<ImagenQt>(vista, static_cast<Imagen&>(c));
    case TipoControl::Forma:
        return std::make_unique<FormaQt>(vista, static_cast<Forma&>(c));
    case TipoControl::Casilla:
        return std::make_unique<CasillaQt>(vista, static_cast<Casilla&>(c));
    }
    // A kind that no case handles gets no adapter.
    return nullptr;
}
