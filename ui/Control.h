#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/Disposicion.h"

class Ventana;
class Control;

// Colours as 0xRRGGBB.
using Color = std::uint32_t;
constexpr Color Rgb(int r, int g, int b) {
    return Color((r << 16) | (g << 8) | b);
}

struct Fuente {
    QString familia = QStringLiteral("MS Sans Serif");
    double puntos = 8.25;
    bool negrita = false;
    bool cursiva = false;
    bool subrayada = false;
    bool operator==(const Fuente&) const = default;
};

enum class Alineacion { Izquierda, Derecha, Centro };

enum class TipoControl {
    Etiqueta,
    CajaTexto,
    CajaMascara,
    Boton,
    Opcion,
    Lista,
    ComboDatos,
    Grilla,
    Marco,
    Pestanas,
    Imagen,
    Forma,
    Casilla,
    ListaArchivos
};

// What changed in a control (or a window), as its front end is told: the front end redraws
// only that. Focus: the control gained or lost the focus (masked boxes change their shown text
// with it); Move: its position or size; Container: its frame, tab control or page; Rows: the
// data of a grid or a data combo; List: the entries of a list; Todo: anything, read it all.
// The property names of scripts are another thing and stay texts (Control::Propiedad).
enum class Aviso {
    Todo,
    Enabled,
    Visible,
    ToolTip,
    Font,
    ForeColor,
    BackColor,
    BackStyle,
    Move,
    Container,
    Focus,
    Text,
    SelStart,
    MaxLength,
    Locked,
    PasswordChar,
    Alignment,
    AutoSize,
    Mask,
    Format,
    Caption,
    Default,
    Picture,
    Stretch,
    Value,
    List,
    ListIndex,
    Rows,
    Columns,
    Row,
    BoundText,
    ListField,
    Tab,
    TabCaption,
    // Of a file list: its folder or pattern (the entries change too, see List).
    Path,
    // Of a window.
    MousePointer,
    Size
};

// What a front end attaches to a control to learn of its changes.
class VistaControl {
public:
    virtual ~VistaControl() = default;
    virtual void Cambio(Control& control, Aviso propiedad) = 0;
};

// A control of a neutral window. Its properties live here; a front end renders them and
// routes a person's keys, clicks and focus back through Ventana, so a script and a person
// drive the same code. Positions and sizes are in pixels, relative to the container.
class Control {
public:
    Control(Ventana& ventana, TipoControl tipo, QString nombre, int indice);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Ventana& Formulario() const { return m_ventana; }
    TipoControl Tipo() const { return m_tipo; }
    const QString& Nombre() const { return m_nombre; }
    // -1 when the control is not part of an array.
    int Indice() const { return m_indice; }
    // "TxtId", or "CMDREG(2)" for an element of an array.
    QString NombreCompleto() const;

    // Container (a frame or a tab control) and, inside a tab control, its page.
    Control* Contenedor() const { return m_contenedor; }
    int Pagina() const { return m_pagina; }
    void SetContenedor(Control* contenedor, int pagina = -1);

    // Its cell in the grid of its container when the window declares its layout (Ventana::
    // Disponer); null for a control placed by Mover. Left, Top, Width and Height then hold the
    // nominal geometry the neutral layout computed.
    const Celda* Ubicacion() const { return m_celda ? &*m_celda : nullptr; }
    void Ubicar(const Celda& celda) { m_celda = celda; }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Mover(int left, int top, int width, int height);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    const QString& ToolTip() const { return m_toolTip; }
    void SetToolTip(const QString& v);
    int TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int v) { m_tabIndex = v; }
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool v) { m_tabStop = v; }

    const Fuente& Letra() const { return m_fuente; }
    void SetLetra(const Fuente& f);
    Color ColorTexto() const { return m_colorTexto; }
    void SetColorTexto(Color c);
    Color ColorFondo() const { return m_colorFondo; }
    void SetColorFondo(Color c);
    bool FondoTransparente() const { return m_fondoTransparente; }
    void SetFondoTransparente(bool v);

    // Whether the kind of control takes the focus at all (labels, frames and pictures do not).
    virtual bool Enfocable() const { return true; }
    // Visible and enabled, with its containers and window, and on the shown page of a tab
    // control; the control can take the focus now.
    bool PuedeRecibirFoco() const;
    // Enabled, with its containers: a person's keys and clicks reach it.
    bool HabilitadoEfectivo() const;
    // Gives it the focus (LostFocus of the old control, GotFocus of this one). Raises
    // ErrorEjecucion (number 5) when it cannot take the focus, as a person's click could not.
    void SetFocus();
    bool TieneFoco() const;

    // Events; a window wires the ones it handles in its constructor.
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int& codigo, int shift)> KeyDown;
    std::function<void(int& tecla)> KeyPress;
    std::function<void()> Change;

    // Property by its script name (Text, Caption, Tag, Enabled, Visible, Locked, ListIndex,
    // ListCount, MaxLength, Value, ToolTip, Rows, ...); an invalid QVariant when the control
    // has no such property. Booleans come back as bool.
    virtual QVariant Propiedad(const QString& nombre) const;
    // The value a script compares when it names no property: Text of entry boxes, Caption of
    // labels, buttons and frames, the chosen entry of lists, the bound value of data combos.
    virtual QString ValorPrincipal() const = 0;

    void SetVista(VistaControl* vista) { m_vista = vista; }
    VistaControl* Vista() const { return m_vista; }

    // Fires an event if it is wired. A click on a disabled control does nothing; after the run
    // ended (Aplicacion::Terminar) no event fires.
    void DispararClick();
    void DispararDblClick();

protected:
    void Notificar(Aviso propiedad);

private:
    Ventana& m_ventana;
    TipoControl m_tipo;
    QString m_nombre;
    int m_indice;
    Control* m_contenedor = nullptr;
    int m_pagina = -1;
    std::optional<Celda> m_celda;
    int m_left = 0, m_top = 0, m_width = 80, m_height = 21;
    bool m_enabled = true;
    bool m_visible = true;
    QString m_tag;
    QString m_toolTip;
    int m_tabIndex = 0;
    bool m_tabStop = true;
    Fuente m_fuente;
    Color m_colorTexto = Rgb(0, 0, 0);
    Color m_colorFondo = Rgb(255, 255, 255);
    bool m_fondoTransparente = false;
    VistaControl* m_vista = nullptr;
};
