/*
 * Implements the windows of one run. A window is built from its registered factory on first
 * request, then kept by type in m_vivas and by load order in m_cargadas. Once unloaded it moves to
 * m_porRecoger, so the instance outlives any of its code still on the stack until Recoger releases
 * it. ActivarVentana keeps m_orden front-first and fires Deactivate before Activate, and showing,
 * hiding and unloading all go through it. Terminar discards every window and raises Terminacion;
 * Obtener and MostrarVentana raise it from then on too.
 */
#include "ui/Aplicacion.h"

#include "common/ErrorEjecucion.h"
#include "ui/Internos.h"

#include <algorithm>

using namespace ui_internos;

Aplicacion::Aplicacion(FrenteVentanas& frente, ServicioMensajes& mensajes, Dialogos& dialogos, QLocale locale)
    : m_frente(frente), m_mensajes(mensajes), m_dialogos(dialogos), m_locale(std::move(locale)) {}

Aplicacion::~Aplicacion() {
    // Views are dropped while every instance is still owned, so the front end hears
    // VentanaDestruida for a live window; m_vistaSoltada keeps a window already dropped by
    // Terminar from being reported twice.
    for (Ventana* v : m_cargadas)
        SoltarVista(*v);
    for (auto& v : m_porRecoger)
        SoltarVista(*v);
    m_orden.clear();
    m_cargadas.clear();
    m_activa = nullptr;
    m_vivas.clear();
    m_porRecoger.clear();
}

Ventana& Aplicacion::Obtener(std::type_index tipo) {
    // After Terminar m_vivas is empty, so Existente returns null and the request raises
    // Terminacion instead of building a window.
    if (Ventana* v = Existente(tipo)) return *v;
    if (m_terminada) throw Terminacion{};
    const auto fabrica = m_fabricas.find(tipo);
    if (fabrica == m_fabricas.end())
        throw ErrorEjecucion(NumErr::LlamadaInvalida, QStringLiteral("La ventana no está registrada"),
                             QStringLiteral("Aplicacion"));
    std::unique_ptr<Ventana> nueva = fabrica->second();
    Ventana& v = *nueva;
    // The instance is stored before Load fires, so a Load handler asking for its own type gets
    // this instance, not a second one.
    m_vivas[tipo] = std::move(nueva);
    m_cargadas.push_back(&v);
    v.m_cargada = true;
    m_frente.VentanaCreada(v);
    Disparar(v, v.Load);
    return v;
}

bool Aplicacion::TieneVentana(const QString& nombre) const {
    return m_porNombre.count(nombre.toLower()) > 0;
}

Ventana* Aplicacion::FormularioPorNombre(const QString& nombre) {
    const auto it = m_porNombre.find(nombre.toLower());
    if (it == m_porNombre.end()) return nullptr;
    // Goes through Obtener, so this may build the window and run its Load, or raise Terminacion.
    return &Obtener(it->second);
}

Ventana* Aplicacion::Existente(std::type_index tipo) const {
    const auto it = m_vivas.find(tipo);
    return it == m_vivas.end() ? nullptr : it->second.get();
}

Ventana* Aplicacion::BuscarVentana(const QString& nombre) const {
    for (Ventana* v : m_cargadas)
        if (v->Nombre().compare(nombre, Qt::CaseInsensitive) == 0) return v;
    return nullptr;
}

std::vector<Ventana*> Aplicacion::Ventanas() const {
    return m_cargadas;
}

void Aplicacion::ActivarVentana(Ventana* v) {
    if (m_terminada || v == m_activa) return;
    // A null v passes this check and just clears the active window without any Activate.
    if (v && (!v->m_visible || v->m_descargada)) return;
    Ventana* anterior = m_activa;
    m_activa = v;
    if (v) {
        // Moves v to the front: m_orden [A, B, v] becomes [v, A, B].
        m_orden.erase(std::remove(m_orden.begin(), m_orden.end(), v), m_orden.end());
        m_orden.insert(m_orden.begin(), v);
        m_frente.Traer(*v);
    }
    // Deactivate runs with m_activa already set to v, so its handler sees the new active window.
    if (anterior && !anterior->m_descargada) Disparar(*anterior, anterior->Deactivate);
    if (!v || m_activa != v) return; // a Deactivate handler activated another window
    Disparar(*v, v->Activate);
    // The first control got the focus silently when the window was shown; its GotFocus comes
    // after Activate, unless Activate moved the focus.
    if (m_activa == v && v->m_focoPendiente && v->m_focoPendiente == v->m_activo && !m_terminada) {
        // Cleared before GotFocus runs, so a handler that activates the window again cannot fire
        // GotFocus twice.
        Control* c = v->m_focoPendiente;
        v->m_focoPendiente = nullptr;
        Disparar(*v, c->GotFocus);
    }
}

void Aplicacion::MostrarVentana(Ventana& v, bool modal) {
    if (m_terminada) throw Terminacion{};
    if (v.m_descargada) return;
    if (v.m_visible) {
        m_frente.Traer(v);
        ActivarVentana(&v);
        return;
    }
    v.m_visible = true;
    v.m_modal = modal;
    const bool primera = !v.m_mostrada;
    v.m_mostrada = true;
    // If the remembered control can no longer take the focus, the first one Siguiente gives is
    // chosen. Its view is told at once, and m_focoPendiente makes ActivarVentana fire its GotFocus
    // after Activate.
    if (!v.m_activo || !v.m_activo->PuedeRecibirFoco()) {
        v.m_activo = v.Siguiente(nullptr);
        v.m_focoPendiente = v.m_activo;
        if (v.m_activo && v.m_activo->Vista()) v.m_activo->Vista()->Cambio(*v.m_activo, Aviso::Focus);
    }
    PunteroCambiado();
    // Resize fires only on the first show, not when a hidden window is shown again.
    if (primera) Disparar(v, v.Resize);
    if (!modal) {
        m_frente.Mostrar(v, false);
        ActivarVentana(&v);
        return;
    }
    // The front end's modal Mostrar returns only once the window is closed, so it is made the
    // active window first.
    ActivarVentana(&v);
    if (v.m_descargada || !v.m_visible) return; // closed while it was activated
    m_frente.Mostrar(v, true);
    // v may be gone by now: only the application's own state is looked at.
    if (m_terminada) throw Terminacion{};
}

void Aplicacion::OcultarVentana(Ventana& v) {
    if (!v.m_visible) return;
    v.m_visible = false;
    v.m_modal = false;
    // m_orden holds only visible windows, so a hidden one can never be picked as the next active
    // window.
    m_orden.erase(std::remove(m_orden.begin(), m_orden.end(), &v), m_orden.end());
    m_frente.Ocultar(v);
    PunteroCambiado();
    if (m_activa != &v) return;
    if (!m_orden.empty()) {
        // v is still m_activa here, so ActivarVentana fires v's Deactivate before the next
        // window's Activate.
        ActivarVentana(m_orden.front());
        return;
    }
    m_activa = nullptr;
    // DescargarVentana sets m_descargada before calling here, so an unloaded window gets no
    // Deactivate.
    if (!v.m_descargada) Disparar(v, v.Deactivate);
}

void Aplicacion::DescargarVentana(Ventana& v) {
    if (v.m_descargada) return;
    v.m_descargada = true;
    // Out of the live windows first: the window activated next may ask for a new instance.
    for (auto it = m_vivas.begin(); it != m_vivas.end(); ++it)
        if (it->second.get() == &v) {
            m_porRecoger.push_back(std::move(it->second));
            m_vivas.erase(it);
            break;
        }
    // Removed from m_cargadas before hiding, so handlers run by the next activation no longer find
    // it through BuscarVentana or Ventanas.
    m_cargadas.erase(std::remove(m_cargadas.begin(), m_cargadas.end(), &v), m_cargadas.end());
    OcultarVentana(v);
}

void Aplicacion::SoltarVista(Ventana& v) {
    if (v.m_vistaSoltada) return;
    // Set first, so this runs at most once per window even when both Terminar and Recoger reach
    // it.
    v.m_vistaSoltada = true;
    m_frente.VentanaDestruida(v);
    v.SetVista(nullptr);
    for (const auto& c : v.Controles())
        c->SetVista(nullptr);
}

void Aplicacion::Recoger() {
    std::vector<std::unique_ptr<Ventana>> porRecoger;
    // The swap empties m_porRecoger before anything is released, so a window unloaded during this
    // loop waits for the next call; clearing the local vector destroys the instances.
    porRecoger.swap(m_porRecoger);
    for (auto& v : porRecoger)
        SoltarVista(*v);
    porRecoger.clear();
}

Puntero Aplicacion::PunteroActual() const {
    // The hourglass wins: either the screen setting or any visible window (m_orden) asking for it
    // shows it; otherwise the screen's pointer is used.
    if (m_punteroPantalla == Puntero::Reloj) return Puntero::Reloj;
    for (const Ventana* v : m_orden)
        if (v->MousePointer() == Puntero::Reloj) return Puntero::Reloj;
    return m_punteroPantalla;
}

void Aplicacion::SetPunteroPantalla(Puntero p) {
    m_punteroPantalla = p;
    PunteroCambiado();
}

void Aplicacion::PunteroCambiado() {
    const Puntero p = PunteroActual();
    // The front end is told only when the computed pointer differs from the last one it was given.
    if (p == m_punteroAvisado) return;
    m_punteroAvisado = p;
    m_frente.PunteroCambiado(p);
}

void Aplicacion::Terminar() {
    m_terminada = true;
    m_activa = nullptr;
    m_orden.clear();
    // Each loaded window is marked hidden and unloaded directly, so no Unload, Deactivate or Hide
    // code runs.
    for (Ventana* v : m_cargadas) {
        v->m_visible = false;
        v->m_modal = false;
        v->m_descargada = true;
        SoltarVista(*v);
    }
    m_cargadas.clear();
    // Ownership moves to m_porRecoger, so code still running in a window keeps a live object until
    // Recoger or the destructor.
    for (auto& [tipo, v] : m_vivas)
        m_porRecoger.push_back(std::move(v));
    m_vivas.clear();
    throw Terminacion{};
}
