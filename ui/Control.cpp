/*
 * Holds the state every kind of control shares, plus the error helpers that report calls by window
 * and control name. Each setter compares the new value with the stored one and returns early, so
 * the attached view hears only real changes. Setters that can change whether a control may hold
 * the focus (enabled, visible, container) then have the window check its focus with RevisarFoco.
 * The focus and click checks walk the chain of containers up to the top.
 */
#include "ui/Control.h"

#include "common/ErrorEjecucion.h"
#include "ui/Aplicacion.h"
#include "ui/Controles.h"
#include "ui/Internos.h"
#include "ui/Ventana.h"

using namespace ui_internos;

namespace ui_internos {

QString Origen(const Control& c) {
    // For example, window "ForMain" and control CMDREG index 2 give "ForMain.CMDREG(2)".
    return c.Formulario().Nombre() + QLatin1Char('.') + c.NombreCompleto();
}

void LlamadaInvalida(const QString& origen) {
    throw ErrorEjecucion(NumErr::LlamadaInvalida,
                         QStringLiteral("Llamada a procedimiento o argumento no válidos"), origen);
}

void ValorNoValido(const QString& origen) {
    throw ErrorEjecucion(NumErr::ValorPropiedad, QStringLiteral("Valor de propiedad no válido"), origen);
}

void FueraDeIntervalo(const QString& origen) {
    throw ErrorEjecucion(NumErr::Subindice, QStringLiteral("Subíndice fuera del intervalo"), origen);
}

} // namespace ui_internos

Control::Control(Ventana& ventana, TipoControl tipo, QString nombre, int indice)
    : m_ventana(ventana), m_tipo(tipo), m_nombre(std::move(nombre)), m_indice(indice) {}

QString Control::NombreCompleto() const {
    // An index of -1 means the control is not in an array and gives the bare name; CMDREG with
    // index 2 gives "CMDREG(2)".
    if (m_indice < 0) return m_nombre;
    return QStringLiteral("%1(%2)").arg(m_nombre).arg(m_indice);
}

void Control::SetContenedor(Control* contenedor, int pagina) {
    m_contenedor = contenedor;
    m_pagina = pagina;
    Notificar(Aviso::Container);
    // Moving a focused control into a hidden page or a disabled frame can make it unreachable,
    // hence the check.
    m_ventana.RevisarFoco();
}

void Control::Mover(int left, int top, int width, int height) {
    // If all four values are unchanged, nothing is stored and no Move is sent.
    if (left == m_left && top == m_top && width == m_width && height == m_height) return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    Notificar(Aviso::Move);
}

void Control::SetEnabled(bool v) {
    if (v == m_enabled) return;
    m_enabled = v;
    Notificar(Aviso::Enabled);
    m_ventana.RevisarFoco();
}

void Control::SetVisible(bool v) {
    if (v == m_visible) return;
    m_visible = v;
    Notificar(Aviso::Visible);
    m_ventana.RevisarFoco();
}

void Control::SetToolTip(const QString& v) {
    if (v == m_toolTip) return;
    m_toolTip = v;
    Notificar(Aviso::ToolTip);
}

void Control::SetLetra(const Fuente& f) {
    if (f == m_fuente) return;
    m_fuente = f;
    Notificar(Aviso::Font);
}

void Control::SetColorTexto(Color c) {
    if (c == m_colorTexto) return;
    m_colorTexto = c;
    Notificar(Aviso::ForeColor);
}

void Control::SetColorFondo(Color c) {
    if (c == m_colorFondo) return;
    m_colorFondo = c;
    Notificar(Aviso::BackColor);
}

void Control::SetFondoTransparente(bool v) {
    if (v == m_fondoTransparente) return;
    m_fondoTransparente = v;
    Notificar(Aviso::BackStyle);
}

bool Control::HabilitadoEfectivo() const {
    // A disabled frame disables everything inside it: an enabled button in a disabled frame
    // returns false.
    for (const Control* c = this; c; c = c->m_contenedor)
        if (!c->m_enabled) return false;
    return true;
}

bool Control::PuedeRecibirFoco() const {
    // Labels, frames and pictures fail at once through Enfocable, and so does every control of a
    // hidden window.
    if (!Enfocable() || !m_ventana.Visible()) return false;
    for (const Control* c = this; c; c = c->m_contenedor) {
        if (!c->m_visible || !c->m_enabled) return false;
        // Controls on a page that is not shown cannot be reached.
        if (c->m_contenedor && c->m_pagina >= 0 && c->m_contenedor->Tipo() == TipoControl::Pestanas &&
            static_cast<const Pestanas*>(c->m_contenedor)->Tab() != c->m_pagina)
            return false;
    }
    return true;
}

void Control::SetFocus() {
    // Raises ErrorEjecucion before the window is touched, so the focus stays where it was.
    if (!PuedeRecibirFoco()) LlamadaInvalida(Origen(*this));
    m_ventana.MoverFoco(this);
}

bool Control::TieneFoco() const {
    return m_ventana.ActiveControl() == this;
}

QVariant Control::Propiedad(const QString& nombre) const {
    // Names are checked in this order, and ToolTip and ToolTipText give the same value. Colours
    // are wrapped with fromValue so they keep their Color type.
    if (Es(nombre, "Name")) return m_nombre;
    if (Es(nombre, "Index")) return m_indice;
    if (Es(nombre, "Tag")) return m_tag;
    if (Es(nombre, "Enabled")) return m_enabled;
    if (Es(nombre, "Visible")) return m_visible;
    if (Es(nombre, "ToolTip") || Es(nombre, "ToolTipText")) return m_toolTip;
    if (Es(nombre, "TabIndex")) return m_tabIndex;
    if (Es(nombre, "TabStop")) return m_tabStop;
    if (Es(nombre, "Left")) return m_left;
    if (Es(nombre, "Top")) return m_top;
    if (Es(nombre, "Width")) return m_width;
    if (Es(nombre, "Height")) return m_height;
    if (Es(nombre, "ForeColor")) return QVariant::fromValue(m_colorTexto);
    if (Es(nombre, "BackColor")) return QVariant::fromValue(m_colorFondo);
    if (Es(nombre, "FontName")) return m_fuente.familia;
    if (Es(nombre, "FontSize")) return m_fuente.puntos;
    if (Es(nombre, "FontBold")) return m_fuente.negrita;
    return {};
}

void Control::DispararClick() {
    // Uses the same container walk as HabilitadoEfectivo, so a click reaching a control inside a
    // disabled frame fires nothing.
    if (HabilitadoEfectivo()) Disparar(m_ventana, Click);
}

void Control::DispararDblClick() {
    if (HabilitadoEfectivo()) Disparar(m_ventana, DblClick);
}

void Control::Notificar(Aviso propiedad) {
    // With no view attached (before the front end builds one or after it is dropped), the change
    // is only stored.
    if (m_vista) m_vista->Cambio(*this, propiedad);
}
