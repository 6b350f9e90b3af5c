/*
 * Builds and keeps the Qt widgets of one neutral window: a canvas painting the back colour and
 * picture, wrapped in a main window when there is a menu bar, plus control adapters, grid layouts
 * and menus. Neutral changes arrive through Cambio; they create any new adapters and refresh the
 * title, background, size and menu states. Activation, close, key, click and resize events caught
 * by the event filter go back to the neutral window through FrenteQt::Despachar. Soltar cuts the
 * link to the neutral window, after which the handlers do nothing.
 */
#include "qt/VistaVentanaQt.h"

#include "common/Rutas.h"
#include "qt/Adaptadores.h"
#include "qt/FrenteQt.h"
#include "qt/TeclasQt.h"
#include "ui/Aplicacion.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

LienzoVentana::LienzoVentana(QWidget* padre) : QWidget(padre) {
    // The canvas fills every pixel itself, so Qt need not clear it first. It never takes focus by
    // Tab or click; code gives focus to it directly.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void LienzoVentana::SetFondo(const QColor& color, const QPixmap& imagen) {
    m_color = color;
    m_imagen = imagen;
    update();
}

void LienzoVentana::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
    // The picture is drawn unscaled at the top-left corner, over the colour.
    if (!m_imagen.isNull()) p.drawPixmap(0, 0, m_imagen);
}

// ---------------------------------------------------------------------------------------------
VistaVentanaQt::VistaVentanaQt(FrenteQt& frente, Ventana& ventana) : m_frente(frente), m_ventana(&ventana) {
    m_lienzo = new LienzoVentana;
    // Only a window whose menu bar has items gets a QMainWindow; otherwise the canvas itself is
    // the top-level widget.
    if (!ventana.BarraMenu().Items().empty()) {
        m_principal = new QMainWindow;
        // The menu bar is drawn inside the window, so its height is added to the size that
        // TamanoExterior computes.
        m_principal->menuBar()->setNativeMenuBar(false);
        m_principal->setCentralWidget(m_lienzo);
        m_superior = m_principal;
    } else {
        m_superior = m_lienzo;
    }
    m_superior->setObjectName(ventana.Nombre());
    m_superior->installEventFilter(this);
    // The filter also watches the canvas when the canvas is not the top widget, because clicks and
    // resizes are checked on the canvas.
    if (m_superior != m_lienzo) m_lienzo->installEventFilter(this);
    ventana.SetVista(this);
    // Menus and adapters come before ActualizarVentana, which sizes the window from the layouts
    // they produce.
    ConstruirMenus();
    CrearAdaptadores();
    ActualizarVentana();
}

VistaVentanaQt::~VistaVentanaQt() {
    // Releases the neutral window first, if that has not happened yet.
    if (m_ventana) Soltar();
    // Adapters go before the widget tree is destroyed. Deleting the top widget also deletes the
    // canvas and every control widget under it.
    m_adaptadores.clear();
    delete m_superior.data();
}

AdaptadorControl* VistaVentanaQt::Adaptador(const Control* c) const {
    const auto it = m_porControl.find(c);
    return it == m_porControl.end() ? nullptr : it->second;
}

QWidget* VistaVentanaQt::WidgetFocoEsperado() const {
    if (!m_ventana) return nullptr;
    // The active control's widget is used only when it has one and its control can take focus now;
    // otherwise the canvas gets the focus. After release the result is null.
    if (Control* activo = m_ventana->ActiveControl())
        if (AdaptadorControl* a = Adaptador(activo))
            if (a->WidgetFoco() && activo->PuedeRecibirFoco()) return a->WidgetFoco();
    return m_lienzo;
}

void VistaVentanaQt::CrearAdaptadores() {
    std::vector<AdaptadorControl*> nuevos;
    for (const auto& c : m_ventana->Controles()) {
        // This runs again on each change, so a control that already has an adapter is skipped. A
        // control for which CrearAdaptador gives nothing gets no widget.
        if (m_porControl.count(c.get())) continue;
        auto a = CrearAdaptador(*this, *c);
        if (!a) continue;
        m_porControl[c.get()] = a.get();
        nuevos.push_back(a.get());
        m_adaptadores.push_back(std::move(a));
    }
    // Containers exist now, so each control finds its place; creation order is stacking order.
    for (AdaptadorControl* a : nuevos)
        a->ActualizarTodo();
    ConstruirDisposicion();
}

namespace {

Qt::Alignment AlineacionCelda(const Celda& celda) {
    Qt::Alignment a;
    switch (celda.ajuste) {
    case Ajuste::Izquierda:
        a = Qt::AlignLeft;
        break;
    case Ajuste::Derecha:
        a = Qt::AlignRight;
        break;
    case Ajuste::Centro:
        a = Qt::AlignHCenter;
        break;
    case Ajuste::Llenar:
        break;
    }
    if (celda.arriba) a |= Qt::AlignTop;
    return a;
}

} // namespace

void VistaVentanaQt::ConstruirDisposicion() {
    // Layouts are built once, and only after the neutral window reports itself laid out; later
    // calls do nothing.
    if (m_dispuesta || !m_ventana->Dispuesta()) return;
    m_dispuesta = true;
    for (const auto& [clave, rejilla] : m_ventana->Rejillas()) {
        QWidget* area = m_lienzo;
        // Each grid is keyed by container and page. A null container means the window's own
        // canvas, and a negative page counts as page 0.
        if (clave.first) {
            AdaptadorControl* a = Adaptador(clave.first);
            area = a ? a->AreaHijos(std::max(0, clave.second)) : nullptr;
        }
        // The grid is skipped when the area already has a layout or the container has no area.
        if (!area || area->layout()) continue;
        auto* columna = new QVBoxLayout(area);
        auto* grilla = new QGridLayout;
        // Rows close together: the windows must fit small screens at large scales.
        grilla->setVerticalSpacing(std::max(2, area->fontMetrics().height() / 4));
        columna->addLayout(grilla, 1);
        for (const auto& c : m_ventana->Controles()) {
            const Celda* celda = c->Ubicacion();
            // Footer controls go into the button row below, not into the grid.
            if (!celda || celda->pie) continue;
            const Control* cont = c->Contenedor();
            // Only tab containers have pages. Controls elsewhere get -1, which must equal the
            // key's page for the control to belong to this grid.
            const int pagina = cont && cont->Tipo() == TipoControl::Pestanas ? std::max(0, c->Pagina()) : -1;
            if (cont != clave.first || pagina != clave.second) continue;
            AdaptadorControl* a = Adaptador(c.get());
            if (!a || !a->Widget()) continue;
            grilla->addWidget(a->Widget(), celda->fila, celda->columna, celda->filas, celda->columnas,
                              AlineacionCelda(*celda));
            // Stretch factors are set here per placed cell and again below for every row and
            // column.
            grilla->setColumnStretch(celda->columna, rejilla.EstiramientoColumna(celda->columna));
            grilla->setRowStretch(celda->fila, rejilla.EstiramientoFila(celda->fila));
        }
        // A stretched row or column that holds no control still takes the room left over.
        for (const auto& [fila, factor] : rejilla.FilasEstiradas())
            if (fila >= grilla->rowCount())
                grilla->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), fila, 0);
        // A spacer in a stretched row or column beyond the last one makes the grid that long, so
        // its stretch factor can apply. For example, a stretched column 3 in a two-column grid
        // adds columns up to 3.
        for (const auto& [columna, factor] : rejilla.ColumnasEstiradas())
            if (columna >= grilla->columnCount())
                grilla->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0,
                                columna);
        // Factors are applied again over the whole grid, now including the spacer rows and
        // columns.
        for (int i = 0; i < grilla->columnCount(); ++i)
            grilla->setColumnStretch(i, rejilla.EstiramientoColumna(i));
        for (int i = 0; i < grilla->rowCount(); ++i)
            grilla->setRowStretch(i, rejilla.EstiramientoFila(i));
        if (!rejilla.Botones().empty()) {
            auto* pie = new QHBoxLayout;
            // Stretches before and after decide the footer's alignment. Izquierda keeps only the
            // trailing stretch, Derecha only the leading one, and any other setting centres the
            // buttons between two stretches.
            if (rejilla.AjustePie() != Ajuste::Izquierda) pie->addStretch(1);
            for (Boton* b : rejilla.Botones())
                if (AdaptadorControl* a = Adaptador(b)) pie->addWidget(a->Widget());
            if (rejilla.AjustePie() != Ajuste::Derecha) pie->addStretch(1);
            columna->addLayout(pie);
        }
    }
}

void VistaVentanaQt::ReubicarHijos(const Control* contenedor) {
    // Reapplies the geometry of each control whose container is the given one; null selects the
    // controls placed directly on the window.
    for (const auto& a : m_adaptadores)
        if (a->Modelo() && a->Modelo()->Contenedor() == contenedor) a->AplicarGeometria();
}

void VistaVentanaQt::Soltar() {
    // Marks a neutral update, so focus changes caused by hiding the widget are not taken as a
    // person's.
    FrenteQt::Actualizacion actualizacion(m_frente);
    for (const auto& a : m_adaptadores)
        a->Soltar();
    // The neutral window is unlinked only while it still points at this view.
    if (m_ventana && m_ventana->VistaVentana() == this) m_ventana->SetVista(nullptr);
    m_ventana = nullptr;
    // Menu actions are paired with Menu items of the released window, so they are dropped along
    // with it.
    m_acciones.clear();
    if (m_superior) {
        m_superior->hide();
        // The hidden widget keeps no modality, so a later show of it is not modal.
        m_superior->setWindowModality(Qt::NonModal);
    }
}

QPixmap VistaVentanaQt::CargarImagen(const QString& archivo) const {
    // A blank name gives a null pixmap, which the canvas does not draw.
    if (archivo.trimmed().isEmpty()) return {};
    QString ruta = archivo.trimmed();
    // A relative name is taken from the application's folder when an application is set.
    if (QFileInfo(ruta).isRelative() && m_frente.App()) ruta = m_frente.App()->Carpeta() + ruta;
    ruta = ResolverRutaSinMayusculas(ruta);
    QPixmap imagen;
    // A missing file also gives a null pixmap rather than an error.
    if (QFileInfo(ruta).isFile()) imagen.load(ruta);
    return imagen;
}

// ---------------------------------------------------------------------------------------------
void VistaVentanaQt::ConstruirMenus() {
    // Windows without menu items have no menu bar to fill.
    if (!m_principal) return;
    QMenuBar* barra = m_principal->menuBar();
    for (const auto& item : m_ventana->BarraMenu().Items()) {
        // Separators are skipped at bar level; inside menus they become separator lines.
        if (item->EsSeparador()) continue;
        if (item->Items().empty()) {
            // A menu title that is itself the command.
            QAction* a = barra->addAction(item->Caption());
            Menu* m = item.get();
            QObject::connect(a, &QAction::triggered, this, [this, m] { Elegir(m); });
            m_acciones.emplace_back(a, m);
            continue;
        }
        QMenu* menu = barra->addMenu(item->Caption());
        // The submenu's own action is tracked, so its enabled and visible state follow its Menu
        // item too.
        m_acciones.emplace_back(menu->menuAction(), item.get());
        LlenarMenu(menu, *item);
    }
    ActualizarMenus();
}

void VistaVentanaQt::LlenarMenu(QMenu* menu, const Menu& padre) {
    // Menus learn of no change: their states are read each time one opens.
    QObject::connect(menu, &QMenu::aboutToShow, this, [this] { ActualizarMenus(); });
    for (const auto& item : padre.Items()) {
        if (item->EsSeparador()) {
            menu->addSeparator();
            continue;
        }
        if (!item->Items().empty()) {
            QMenu* sub = menu->addMenu(item->Caption());
            m_acciones.emplace_back(sub->menuAction(), item.get());
            LlenarMenu(sub, *item);
            continue;
        }
        // The shortcut is only shown: the key itself reaches the window, which chooses the
        // item once (a QAction shortcut would fire a second time).
        const QString texto =
            item->Atajo().isEmpty() ? item->Caption() : item->Caption() + QLatin1Char('\t') + item->Atajo();
        // A tab before the shortcut text makes Qt show it in the menu's shortcut column.
        QAction* a = menu->addAction(texto);
        Menu* m = item.get();
        QObject::connect(a, &QAction::triggered, this, [this, m] { Elegir(m); });
        m_acciones.emplace_back(a, m);
    }
}

void VistaVentanaQt::Elegir(Menu* item) {
    // Once the menu has closed: the item may open a modal window, whose wait must not keep
    // the menu bar in the middle of its own event.
    QTimer::singleShot(0, this, [this, item] {
        // The view may be released before the deferred call runs, so the window is checked again.
        if (m_ventana) m_frente.Despachar([this, item] { m_ventana->ElegirMenu(*item); });
    });
}

void VistaVentanaQt::ActualizarMenus() {
    for (const auto& [accion, item] : m_acciones) {
        accion->setEnabled(item->Enabled());
        accion->setVisible(item->Visible());
        if (item->Checked() != accion->isChecked()) {
            // An action becomes checkable the first time its item is checked and then stays
            // checkable. Items never checked show no check mark.
            accion->setCheckable(item->Checked() || accion->isCheckable());
            accion->setChecked(item->Checked());
        }
    }
}

bool VistaVentanaQt::EsAtajoDeMenu(const QKeyEvent& evento) const {
    if (!m_principal || !m_ventana) return false;
    // The keypad flag is removed, so a keypad key matches the same shortcut as its main-keyboard
    // twin.
    const Qt::KeyboardModifiers mod = evento.modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pulsada(QKeyCombination(mod, Qt::Key(evento.key())));
    // Shortcut texts are parsed in Qt's portable form, such as 'Ctrl+S', and only an exact match
    // counts.
    for (const auto& [accion, item] : m_acciones)
        if (!item->Atajo().isEmpty() &&
            QKeySequence::fromString(item->Atajo(), QKeySequence::PortableText).matches(pulsada) ==
                QKeySequence::ExactMatch)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
void VistaVentanaQt::Cambio(Ventana& ventana, Aviso) {
    // The view only listens to its own window. The kind of notice is not used, so every change
    // refreshes everything.
    if (&ventana != m_ventana) return;
    FrenteQt::Actualizacion actualizacion(m_frente);
    CrearAdaptadores();
    ActualizarVentana();
}

QSize VistaVentanaQt::TamanoExterior() const {
    // Without a layout, the neutral width and height are used as given.
    QSize s(m_ventana->Width(), m_ventana->Height());
    if (m_dispuesta && m_lienzo->layout()) {
        // The layout's size, and not less than the size the window asks for in font units;
        // bounded by the screen, down to the layout's least size (grids give up rows first).
        // Until a window is first shown its layouts keep the sizes they measured when built:
        // captions set since (Load sets many) count only once every layout measures again.
        for (QLayout* capa : m_superior->findChildren<QLayout*>())
            capa->invalidate();
        for (QWidget* hijo : m_superior->findChildren<QWidget*>())
            hijo->updateGeometry();
        // Polishing applies the style first, so the font and size hints below are final.
        m_superior->ensurePolished();
        const QFontMetrics fm(m_lienzo->font());
        // For example, a window of 40 letters by 20 lines, in a font 7 pixels wide on average and
        // 16 high, asks for at least 280 × 320. It grows further if the layout needs more.
        s = m_lienzo->sizeHint().expandedTo(
            QSize(int(std::ceil(m_ventana->AnchoLetras() * fm.averageCharWidth())),
                  int(std::ceil(m_ventana->AltoLetras() * fm.height()))));
        QScreen* pantalla = m_superior->screen() ? m_superior->screen() : QGuiApplication::primaryScreen();
        if (pantalla) {
            // The window system's frame and title bar are not known before the window is shown.
            constexpr int MarcoVentana = 8, BarraTitulo = 32;
            // A 1920 × 1040 available area leaves 1904 × 1008, before the menu bar is subtracted.
            QSize disponible = pantalla->availableGeometry().size() - QSize(2 * MarcoVentana, BarraTitulo);
            if (m_principal) disponible.rheight() -= m_principal->menuBar()->sizeHint().height();
            // The minimum size hint comes last, so a layout that cannot shrink may still exceed
            // the screen.
            s = s.boundedTo(disponible).expandedTo(m_lienzo->minimumSizeHint());
        }
    }
    // The menu bar sits above the canvas, so its height is added to the outer height in both
    // cases.
    if (m_principal) s.rheight() += m_principal->menuBar()->sizeHint().height();
    return s;
}

void VistaVentanaQt::ActualizarVentana() {
    if (!m_ventana || !m_superior) return;
    if (m_superior->windowTitle() != m_ventana->Caption()) m_superior->setWindowTitle(m_ventana->Caption());
    // The picture is read from disk only the first time and whenever its name changes.
    if (!m_fondoLeido || m_imagenCargada != m_ventana->Picture()) {
        m_fondoLeido = true;
        m_imagenCargada = m_ventana->Picture();
        m_fondo = CargarImagen(m_imagenCargada);
    }
    m_lienzo->SetFondo(ColorQt(m_ventana->BackColor()), m_fondo);
    const QSize exterior = TamanoExterior();
    // A sizeable window loses its size bounds and is resized. Any other window is fixed at the
    // computed size, which also prevents resizing by hand.
    if (m_ventana->BorderStyle() == Borde::Redimensionable) {
        m_superior->setMinimumSize(0, 0);
        m_superior->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (m_superior->size() != exterior) m_superior->resize(exterior);
    } else if (m_superior->size() != exterior || m_superior->minimumSize() != exterior) {
        m_superior->setFixedSize(exterior);
    }
    ActualizarMenus();
}

void VistaVentanaQt::AplicarBanderas() {
    // Changing window flags on a visible widget hides it, so flags are applied only while hidden.
    if (m_superior->isVisible()) return;
    Qt::WindowFlags f = Qt::Window;
    // The window is borderless for BorderStyle Ninguno, or when it has neither a control box nor a
    // caption.
    const bool sinBorde = m_ventana->BorderStyle() == Borde::Ninguno ||
                          (!m_ventana->ControlBox() && m_ventana->Caption().isEmpty());
    // A window kept out of the task bar is a tool window to the window system.
    if (!m_ventana->ShowInTaskbar()) f = Qt::Tool;
    if (sinBorde) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // Every title-bar button needs the control box; without it the bar shows only the title.
        if (m_ventana->ControlBox()) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_ventana->ControlBox() && m_ventana->MinButton()) f |= Qt::WindowMinimizeButtonHint;
        if (m_ventana->ControlBox() && m_ventana->MaxButton()) f |= Qt::WindowMaximizeButtonHint;
    }
    if (m_superior->windowFlags() != f) m_superior->setWindowFlags(f);
}

void VistaVentanaQt::PrepararMostrar(QWidget* propietario) {
    if (!m_ventana) return;
    AplicarBanderas();
    ActualizarVentana();
    // Placement happens on the first show only; later shows keep wherever the window was moved.
    if (m_colocada) return;
    m_colocada = true;
    QRect area;
    const PosicionInicial posicion = m_ventana->StartUpPosition();
    // Centring on the owner needs a visible owner. Otherwise any non-Manual position centres on
    // the owner's screen or the primary screen. For example, a 400 × 300 window on a 1920 × 1040
    // area goes to 760, 370.
    if (posicion == PosicionInicial::CentroPropietario && propietario && propietario->isVisible())
        area = propietario->frameGeometry();
    else if (posicion != PosicionInicial::Manual) {
        QScreen* pantalla = propietario ? propietario->screen() : QGuiApplication::primaryScreen();
        if (pantalla) area = pantalla->availableGeometry();
    }
    if (area.isValid()) {
        QRect r(QPoint(), TamanoExterior());
        r.moveCenter(area.center());
        m_superior->move(r.topLeft());
    }
}

// ---------------------------------------------------------------------------------------------
bool VistaVentanaQt::eventFilter(QObject* objeto, QEvent* evento) {
    // After release, every event passes through untouched.
    if (!m_ventana) return false;
    switch (evento->type()) {
    case QEvent::WindowActivate:
        // Only activation of the top-level widget counts, not of the canvas.
        if (objeto == m_superior) m_frente.VentanaActivada(*this);
        break;
    case QEvent::Close:
        if (objeto == m_superior) {
            // The neutral window decides; it hides the widget itself when it unloads.
            evento->ignore();
            Ventana* v = m_ventana;
            // The window pointer is copied, so the callback does not depend on this view still
            // being linked.
            m_frente.Despachar([v] { v->PedirCierre(MotivoCierre::CuadroCierre); });
            return true;
        }
        break;
    case QEvent::KeyPress:
        // The key is consumed, so Qt does no handling of its own; the neutral window decides what
        // it means.
        if (objeto == m_lienzo || objeto == m_superior) {
            const TeclaClasica t = TraducirTecla(*static_cast<QKeyEvent*>(evento));
            Ventana* v = m_ventana;
            m_frente.Despachar([v, t] { v->PulsarTecla(nullptr, t.codigo, t.shift, t.caracter); });
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (objeto == m_lienzo && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            Ventana* v = m_ventana;
            m_frente.Despachar([v] {
                // The Click handler is optional, and clicks that arrive after the application has
                // ended are dropped. The release itself is not consumed.
                if (v->Click && !v->App().Terminada()) v->Click();
            });
        }
        break;
    // Resizes made while hidden or during a neutral update come from ActualizarVentana itself and
    // are not sent back.
    case QEvent::Resize:
        // A person resized a sizeable window: the neutral window takes the new inner size.
        if (objeto == m_lienzo && m_ventana->BorderStyle() == Borde::Redimensionable &&
            m_superior->isVisible() && !m_frente.Actualizando()) {
            const QSize s = m_lienzo->size();
            // An unchanged size sends nothing.
            if (s != QSize(m_ventana->Width(), m_ventana->Height())) {
                Ventana* v = m_ventana;
                m_frente.Despachar([v, s] { v->SetTamano(s.width(), s.height()); });
            }
        }
        break;
    default:
        break;
    }
    // Any other event goes on to its target.
    return false;
}
