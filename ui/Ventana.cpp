/*
 * Models a window: a tree of menus with keyboard shortcuts, grid layouts per container, properties
 * that tell an attached view when they change, the unload sequence, the tab order and focus, and
 * keyboard routing. A key goes through PulsarTecla in fixed stages: menu shortcut, Default/Cancel
 * button, KeyDown (window, then control), Tab, KeyPress (window, then control), then the control's
 * own action. Every event goes through Disparar, so once the application has ended nothing fires.
 * Handlers may unload, hide or move the focus at any point, so m_descargada, m_visible, m_activo
 * and m_focoPendiente are checked again after them.
 */
#include "ui/Ventana.h"

#include "ui/Aplicacion.h"
#include "ui/Internos.h"
#include "ui/Teclas.h"

#include <algorithm>
#include <optional>

using namespace ui_internos;

// ---------------------------------------------------------------------------------------------
Menu::Menu(QString nombre, QString caption, QString atajo)
    : m_nombre(std::move(nombre)), m_caption(std::move(caption)), m_atajo(std::move(atajo)) {}

// Returns the new child so submenus can be built by chaining. Children are held by unique_ptr, so
// the returned reference stays valid when the vector grows.
Menu& Menu::Agregar(QString nombre, QString caption, QString atajo) {
    m_items.push_back(std::make_unique<Menu>(std::move(nombre), std::move(caption), std::move(atajo)));
    return *m_items.back();
}

// A separator is an unnamed item whose caption is "-" and which has no shortcut.
void Menu::Separador() {
    Agregar(QString(), QStringLiteral("-"));
}

// Only direct children are searched, and captions must match exactly, case included. The first
// match wins; nullptr when none matches.
Menu* Menu::Item(const QString& caption) const {
    for (const auto& m : m_items)
        if (m->Caption() == caption) return m.get();
    return nullptr;
}

namespace {

// codigo is the key code as KeyDown receives it; shift holds the Tecla::Mascara* bits.
struct Atajo {
    int codigo = 0;
    int shift = 0;
};

// "F3", "Ctrl+L", "Shift+F2", "Ctrl+Supr".
std::optional<Atajo> LeerAtajo(const QString& texto) {
    // Every part but the last must be a modifier, and an unknown one rejects the whole text.
    // "Ctrl+" leaves only "Ctrl" as the key, which is not a key name, so it is rejected.
    const QStringList partes = texto.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (partes.isEmpty()) return std::nullopt;
    Atajo a;
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        const QString m = partes[i].trimmed();
        if (Es(m, "Ctrl") || Es(m, "Control"))
            a.shift |= Tecla::MascaraCtrl;
        else if (Es(m, "Shift") || m.compare(QStringLiteral("Mayús"), Qt::CaseInsensitive) == 0)
            a.shift |= Tecla::MascaraShift;
        else if (Es(m, "Alt"))
            a.shift |= Tecla::MascaraAlt;
        else
            return std::nullopt;
    }
    // For example, "Ctrl+L" gives shift 2 and codigo 76 ('L'). "Shift+F2" gives shift 1 and codigo
    // Tecla::F(2) = 113.
    const QString k = partes.last().trimmed().toUpper();
    bool esNumero = false;
    if (k.size() >= 2 && k[0] == QLatin1Char('F')) {
        const int n = k.mid(1).toInt(&esNumero);
        // Only F1 to F24 are accepted. "F25" falls through and is rejected, while a lone "F" is
        // read below as the letter F.
        if (esNumero && n >= 1 && n <= 24) {
            a.codigo = Tecla::F(n);
            return a;
        }
    }
    if (k.size() == 1 && ((k[0] >= QLatin1Char('A') && k[0] <= QLatin1Char('Z')) ||
                          (k[0] >= QLatin1Char('0') && k[0] <= QLatin1Char('9')))) {
        // The text was uppercased, so a letter maps to its uppercase code, the same code Teclear
        // produces for a lowercase letter.
        a.codigo = k[0].unicode();
        return a;
    }
    if (k == QLatin1String("SUPR") || k == QLatin1String("DEL") || k == QLatin1String("DELETE"))
        a.codigo = Tecla::Suprimir;
    else if (k == QLatin1String("INS") || k == QLatin1String("INSERT"))
        a.codigo = Tecla::Insertar;
    else
        return std::nullopt;
    return a;
}

// The enabled item under m whose shortcut is that key.
Menu* BuscarAtajo(const Menu& m, int codigo, int shift) {
    // The search is depth-first in item order and the first match wins. A disabled item hides its
    // whole subtree because the loop continues before recursing. A shortcut text that cannot be
    // read simply never matches.
    for (const auto& item : m.Items()) {
        if (!item->Enabled() || item->EsSeparador()) continue;
        if (!item->Atajo().isEmpty()) {
            const auto a = LeerAtajo(item->Atajo());
            if (a && a->codigo == codigo && a->shift == shift) return item.get();
        }
        if (Menu* sub = BuscarAtajo(*item, codigo, shift)) return sub;
    }
    return nullptr;
}

// Whether item lies under m through enabled items only.
bool AlcanzableHabilitado(const Menu& m, const Menu& item) {
    // A direct hit reports its own Enabled state; deeper searches only descend through enabled
    // items.
    for (const auto& sub : m.Items()) {
        if (sub.get() == &item) return sub->Enabled();
        if (sub->Enabled() && AlcanzableHabilitado(*sub, item)) return true;
    }
    return false;
}

// Removes the access-key markers, so "&Archivo" compares equal to "Archivo".
QString SinAcceso(QString s) {
    return s.remove(QLatin1Char('&'));
}

} // namespace

// ---------------------------------------------------------------------------------------------
Ventana::Ventana(Aplicacion& app, QString nombre)
    : m_app(app), m_nombre(std::move(nombre)), m_caption(m_nombre) {}

Ventana::~Ventana() = default;

// Fixed single border, no control box, no min or max button, centred on the owner.
void Ventana::EstiloDeTrabajo() {
    SetBorderStyle(Borde::FijoSimple);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(PosicionInicial::CentroPropietario);
}

// Each piece is moved to the container and page if it is not there yet, then placed in its cell.
// The page is part of the grid key only for a tab container; any other container uses -1.
// try_emplace keeps the existing grid on later calls, and the whole window is laid out again every
// time.
Rejilla& Ventana::Disponer(Control* contenedor, int pagina, std::initializer_list<Pieza> piezas) {
    for (const Pieza& p : piezas) {
        if (p.control.Contenedor() != contenedor || p.control.Pagina() != pagina)
            p.control.SetContenedor(contenedor, pagina);
        p.control.Ubicar(p.celda);
    }
    const ClaveRejilla clave{contenedor,
                             contenedor && contenedor->Tipo() == TipoControl::Pestanas ? pagina : -1};
    Rejilla& r = m_rejillas.try_emplace(clave, this).first->second;
    CalcularDisposicion(*this);
    return r;
}

const Rejilla* Ventana::RejillaDe(const ClaveRejilla& clave) const {
    const auto it = m_rejillas.find(clave);
    return it == m_rejillas.end() ? nullptr : &it->second;
}

// The layout is recomputed only if it already exists; otherwise the sizes wait for the first
// Disponer.
void Ventana::SetTamanoLetras(double ancho, double alto) {
    m_anchoLetras = ancho;
    m_altoLetras = alto;
    if (Dispuesta()) CalcularDisposicion(*this);
}

// Like the other setters, this returns early when the value is unchanged, so the view is not told
// of changes that did not happen.
void Ventana::SetCaption(const QString& v) {
    if (v == m_caption) return;
    m_caption = v;
    Notificar(Aviso::Caption);
}

// Resize fires only while the window is visible; the view is told in any case.
void Ventana::SetTamano(int ancho, int alto) {
    if (ancho == m_width && alto == m_height) return;
    m_width = ancho;
    m_height = alto;
    Notificar(Aviso::Size);
    if (m_visible) Disparar(*this, Resize);
}

void Ventana::SetBackColor(Color c) {
    if (c == m_fondo) return;
    m_fondo = c;
    Notificar(Aviso::BackColor);
}

void Ventana::SetPicture(const QString& archivo) {
    if (archivo == m_picture) return;
    m_picture = archivo;
    Notificar(Aviso::Picture);
}

void Ventana::SetMousePointer(Puntero p) {
    if (p == m_puntero) return;
    m_puntero = p;
    Notificar(Aviso::MousePointer);
    // The application is told as well as the view.
    m_app.PunteroCambiado();
}

void Ventana::Show(bool modal) {
    m_app.MostrarVentana(*this, modal);
}

void Ventana::Hide() {
    m_app.OcultarVentana(*this);
}

void Ventana::Descargar() {
    PedirCierre(MotivoCierre::Codigo);
}

// Returns false only when a handler cancels, true when the window is or already was unloaded.
// After the run has ended it returns true without firing any event. QueryUnload and then Unload
// share the cancel flag. A handler may unload the window itself, hence the checks of m_descargada
// after each event.
bool Ventana::PedirCierre(MotivoCierre motivo) {
    if (m_descargada) return true;
    if (!Despachable(*this)) return true;
    bool cancelar = false;
    Disparar(*this, QueryUnload, cancelar, motivo);
    if (cancelar) return false;
    if (m_descargada) return true; // the handler unloaded it already
    Disparar(*this, Unload, cancelar);
    if (cancelar) return false;
    if (!m_descargada) m_app.DescargarVentana(*this);
    return true;
}

// A TabIndex of 0 counts as unset, so the control gets its creation position.
void Ventana::Registrar(std::unique_ptr<Control> c) {
    // As on the classic designer, controls are in tab order as they are created.
    if (c->TabIndex() == 0) c->SetTabIndex(int(m_controles.size()));
    m_controles.push_back(std::move(c));
}

// "Txt(2)" looks for index 2. A name without parentheses matches only controls whose Indice is -1.
// The name is compared without regard to case. An index that does not parse gives nullptr, and a
// leading "(" is not read as an index.
Control* Ventana::BuscarControl(const QString& nombreCompleto) const {
    QString nombre = nombreCompleto.trimmed();
    int indice = -1;
    const qsizetype abre = nombre.indexOf(QLatin1Char('('));
    if (abre > 0 && nombre.endsWith(QLatin1Char(')'))) {
        bool ok = false;
        indice = nombre.mid(abre + 1, nombre.size() - abre - 2).trimmed().toInt(&ok);
        if (!ok) return nullptr;
        nombre = nombre.left(abre).trimmed();
    }
    for (const auto& c : m_controles)
        if (c->Indice() == indice && c->Nombre().compare(nombre, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

// The stable sort keeps creation order among equal TabIndex values. An unknown start is placed
// just outside the list: -1 going forward, n going back, so the walk begins at the first or last
// control. Up to n steps wrap around, for example n=3, pos=0, backwards, k=1 gives index 2, so
// desde itself is the last candidate.
Control* Ventana::Siguiente(Control* desde, bool haciaAtras) const {
    std::vector<Control*> orden;
    for (const auto& c : m_controles)
        orden.push_back(c.get());
    std::stable_sort(orden.begin(), orden.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    const int n = int(orden.size());
    if (n == 0) return nullptr;
    const auto it = std::find(orden.begin(), orden.end(), desde);
    int pos = it == orden.end() ? (haciaAtras ? n : -1) : int(it - orden.begin());
    for (int k = 1; k <= n; ++k) {
        const int i = haciaAtras ? ((pos - k) % n + n) % n : (pos + k) % n;
        Control* c = orden[i];
        if (c->TabStop() && c->PuedeRecibirFoco()) return c;
    }
    return nullptr;
}

void Ventana::MoverFoco(Control* nuevo) {
    if (nuevo == m_activo || !Despachable(*this)) return;
    Control* anterior = m_activo;
    // A control whose GotFocus never ran gets no LostFocus.
    const bool anteriorSinGotFocus = anterior && anterior == m_focoPendiente;
    // The state changes before any handler runs, so a handler sees the focus where it goes.
    m_activo = nuevo;
    m_focoPendiente = nuevo;
    if (anterior && anterior->Vista()) anterior->Vista()->Cambio(*anterior, Aviso::Focus);
    if (nuevo && nuevo->Vista()) nuevo->Vista()->Cambio(*nuevo, Aviso::Focus);
    // LostFocus fires only for a control that is still effectively enabled.
    if (anterior && !anteriorSinGotFocus && anterior->HabilitadoEfectivo())
        Disparar(*this, anterior->LostFocus);
    // A LostFocus handler may have sent the focus elsewhere.
    if (m_activo != nuevo || m_focoPendiente != nuevo) return;
    m_focoPendiente = nullptr;
    if (nuevo) Disparar(*this, nuevo->GotFocus);
}

// When the active control can no longer take the focus, it passes to the next one, or to nobody
// when no other control qualifies.
void Ventana::RevisarFoco() {
    if (!m_visible || m_descargada || !m_activo || m_activo->PuedeRecibirFoco()) return;
    Control* sig = Siguiente(m_activo);
    MoverFoco(sig == m_activo ? nullptr : sig);
}

// codigo drives shortcuts, buttons and KeyDown; tecla drives KeyPress and typing. Zero skips its
// stages. sigue is checked after each handler because a handler may hide or unload the window.
void Ventana::PulsarTecla(Control* control, int codigo, int shift, int tecla) {
    auto sigue = [this] { return !m_descargada && m_visible && Despachable(*this); };
    if (!sigue()) return;

    // 1. Menu shortcuts.
    if (codigo != 0)
        if (Menu* item = BuscarAtajo(m_menu, codigo, shift)) {
            // The key is consumed even when ElegirMenu fires nothing, for example for an item that
            // has subitems.
            ElegirMenu(*item);
            return;
        }

    // 2. Default and Cancel buttons.
    if (codigo == Tecla::Enter || codigo == Tecla::Esc) {
        for (const auto& c : m_controles) {
            // Only buttons that can take the focus count, and the first one in creation order
            // wins.
            if (c->Tipo() != TipoControl::Boton || !c->PuedeRecibirFoco()) continue;
            auto& b = static_cast<Boton&>(*c);
            if (codigo == Tecla::Enter && b.Default()) {
                // With the focus on another button, Enter skips the default button and goes on, so
                // the focused button clicks itself in stage 5.
                if (control && control->Tipo() == TipoControl::Boton && control != &b) break;
                b.DispararClick();
                return;
            }
            if (codigo == Tecla::Esc && b.Cancel()) {
                b.DispararClick();
                return;
            }
        }
    }

    // 3. KeyDown: the window first when it previews keys, or alone when the key is its own.
    const bool habilitado = control && control->HabilitadoEfectivo();
    // With no control, the window receives every key itself.
    const bool ventanaVe = m_keyPreview || !control;
    // Handlers receive cod and may set it to 0 to swallow the key; a changed code reaches the
    // later steps.
    int cod = codigo;
    if (cod != 0) {
        if (ventanaVe) {
            Disparar(*this, KeyDown, cod, shift);
            if (!sigue() || cod == 0) return;
        }
        if (habilitado) {
            Disparar(*this, control->KeyDown, cod, shift);
            if (!sigue() || cod == 0) return;
        }
    }

    // 4. Tab moves the focus and types nothing.
    if (cod == Tecla::Tab) {
        // Shift+Tab goes backwards. Without a control, the walk starts from the active control.
        Control* sig = Siguiente(control ? control : m_activo, (shift & Tecla::MascaraShift) != 0);
        if (sig) MoverFoco(sig);
        return;
    }

    // 5. The character: KeyPress may swallow or replace it, then the control's own action.
    if (tecla == 0) return;
    int k = tecla;
    if (ventanaVe) {
        Disparar(*this, KeyPress, k);
        if (!sigue() || k == 0) return;
    }
    // A disabled control gets neither KeyPress nor its own action.
    if (!habilitado) return;
    Disparar(*this, control->KeyPress, k);
    // The check is repeated because the KeyPress handler may have disabled the control.
    if (!sigue() || k == 0 || !control->HabilitadoEfectivo()) return;
    switch (control->Tipo()) {
    case TipoControl::CajaTexto:
    case TipoControl::CajaMascara:
        static_cast<CajaTexto*>(control)->InsertarCaracter(k);
        break;
    case TipoControl::Boton:
        // A button clicks on Space or Enter typed while it has the focus.
        if (k == Tecla::Espacio || k == Tecla::Enter) control->DispararClick();
        break;
    default:
        break;
    }
}

// Simulates typing a character with no shift. 'a' (97) gives key code 65; digits, capitals and
// Space, Enter, Esc, Backspace and Tab keep their codes. Any other character gets code 0 and only
// goes through KeyPress.
void Ventana::Teclear(Control* control, int tecla) {
    int codigo = 0;
    if (tecla >= 'a' && tecla <= 'z')
        codigo = tecla - 'a' + 'A';
    else if ((tecla >= 'A' && tecla <= 'Z') || (tecla >= '0' && tecla <= '9'))
        codigo = tecla;
    else if (tecla == Tecla::Espacio || tecla == Tecla::Enter || tecla == Tecla::Esc ||
             tecla == Tecla::Backspace || tecla == Tecla::Tab)
        codigo = tecla;
    PulsarTecla(control, codigo, 0, tecla);
}

// Each caption is tried exactly first, then ignoring '&'. An empty path returns nullptr, not the
// menu bar.
Menu* Ventana::BuscarMenu(const QStringList& captions) const {
    const Menu* m = &m_menu;
    for (const QString& caption : captions) {
        Menu* item = m->Item(caption);
        if (!item)
            for (const auto& sub : m->Items())
                if (SinAcceso(sub->Caption()) == SinAcceso(caption)) {
                    item = sub.get();
                    break;
                }
        if (!item) return nullptr;
        m = item;
    }
    return m == &m_menu ? nullptr : const_cast<Menu*>(m);
}

void Ventana::ElegirMenu(Menu& item) {
    // Only leaf items that are not separators and are reachable through enabled ancestors fire
    // Click.
    if (item.EsSeparador() || !item.Items().empty()) return;
    if (!AlcanzableHabilitado(m_menu, item)) return;
    Disparar(*this, item.Click);
}

void Ventana::Notificar(Aviso propiedad) {
    // Without a view, a change is not reported anywhere.
    if (m_vista) m_vista->Cambio(*this, propiedad);
}
