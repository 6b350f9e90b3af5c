#pragma once

#include "ui/Control.h"
#include "ui/Controles.h"

#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class Aplicacion;

// A menu item: caption with "&" for its access key, an optional shortcut ("F3", "Ctrl+L"),
// sub-items, or a separator (caption "-").
class Menu {
public:
    Menu(QString nombre, QString caption, QString atajo = {});
    const QString& Nombre() const { return m_nombre; }
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& v) { m_caption = v; }
    const QString& Atajo() const { return m_atajo; }
    bool EsSeparador() const { return m_caption == QLatin1String("-"); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v) { m_enabled = v; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }
    bool Checked() const { return m_checked; }
    void SetChecked(bool v) { m_checked = v; }

    Menu& Agregar(QString nombre, QString caption, QString atajo = {});
    void Separador();
    const std::vector<std::unique_ptr<Menu>>& Items() const { return m_items; }
    // The item with that caption among the direct items (exact text, "&" included).
    Menu* Item(const QString& caption) const;

    std::function<void()> Click;

private:
    QString m_nombre, m_caption, m_atajo;
    bool m_enabled = true, m_visible = true, m_checked = false;
    std::vector<std::unique_ptr<Menu>> m_items;
};

enum class Borde { Ninguno, FijoSimple, Redimensionable, FijoDialogo, HerramientaFija };
enum class PosicionInicial { Manual, CentroPropietario, CentroPantalla };
enum class Puntero { Normal, Reloj, Mano };
// Why a window is asked to close (QueryUnload's mode).
enum class MotivoCierre { CuadroCierre = 0, Codigo = 1, SesionWindows = 2, Aplicacion = 3 };

// A neutral window: caption, tag, controls, menus, events. Windows of the program derive from
// it and create their controls in the constructor with Agregar<Kind>("Name"). The Aplicacion
// shows, activates and unloads them; a front end renders them.
class Ventana {
public:
    // The caption starts as the name.
    Ventana(Aplicacion& app, QString nombre);
    virtual ~Ventana();
    Ventana(const Ventana&) = delete;
    Ventana& operator=(const Ventana&) = delete;

    Aplicacion& App() const { return m_app; }
    const QString& Nombre() const { return m_nombre; }

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Inner (client) size in pixels.
    void SetTamano(int ancho, int alto);
    Borde BorderStyle() const { return m_borde; }
    void SetBorderStyle(Borde b) { m_borde = b; }
    bool ControlBox() const { return m_controlBox; }
    void SetControlBox(bool v) { m_controlBox = v; }
    bool MinButton() const { return m_minButton; }
    void SetMinButton(bool v) { m_minButton = v; }
    bool MaxButton() const { return m_maxButton; }
    void SetMaxButton(bool v) { m_maxButton = v; }
    // The look of the program's work windows and dialogs: fixed single border, no control box,
    // no minimise or maximise button, centred on the owner; the size comes from the layout.
    void EstiloDeTrabajo();
    bool ShowInTaskbar() const { return m_taskbar; }
    void SetShowInTaskbar(bool v) { m_taskbar = v; }
    PosicionInicial StartUpPosition() const { return m_posicion; }
    void SetStartUpPosition(PosicionInicial p) { m_posicion = p; }
    Color BackColor() const { return m_fondo; }
    void SetBackColor(Color c);
    // Background picture, drawn from the top left corner at its own size; empty for none.
    const QString& Picture() const { return m_picture; }
    void SetPicture(const QString& archivo);
    // The window sees keys (KeyDown, KeyPress) before its controls.
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool v) { m_keyPreview = v; }
    Puntero MousePointer() const { return m_puntero; }
    void SetMousePointer(Puntero p);

    bool Visible() const { return m_visible; }
    bool Modal() const { return m_modal; }

    // Shows the window (loading it first); modal waits until it is closed and raises
    // Terminacion when the program was ended meanwhile. Showing an open window brings it to
    // the front. The first time, Resize fires and the focus goes to the first control in tab
    // order (its GotFocus fires after Activate, unless Activate moved the focus). A modeless
    // window is shown and then activated; a modal one is activated and then shown, since the
    // front end's Mostrar only returns once it is closed. Nothing happens for an unloaded
    // instance.
    void Show(bool modal = false);
    void Hide();
    // Closes the window as code does (QueryUnload with MotivoCierre::Codigo, then Unload);
    // the instance is released afterwards, so the next use builds a fresh one.
    void Descargar();
    // Asks to close as the close box does; false when the window refused.
    bool PedirCierre(MotivoCierre motivo = MotivoCierre::CuadroCierre);

    // Controls. A control whose TabIndex is still 0 when added takes the number of controls
    // added before it, so the tab order follows the order of creation unless set.
    template <class T, class... Args> T& Agregar(QString nombre, Args&&... args) {
        auto c = std::make_unique<T>(*this, std::move(nombre), std::forward<Args>(args)...);
        T& ref = *c;
        Registrar(std::move(c));
        return ref;
    }
    // Element i of a control array: Agregar<Boton>("CMDREG", i) style is written as
    // AgregarIndice<Boton>("CMDREG", i).
    template <class T> T& AgregarIndice(QString nombre, int indice) {
        auto c = std::make_unique<T>(*this, std::move(nombre), indice);
        T& ref = *c;
        Registrar(std::move(c));
        return ref;
    }
    const std::vector<std::unique_ptr<Control>>& Controles() const { return m_controles; }

    // Declares the layout of a container: each control of the list goes into it (the window
    // itself, a frame, or a page of a tab control) at its cell. Returns the container's grid,
    // whose stretch factors and row of buttons may follow. The window is laid out again at
    // every declaration; a window that declares a layout is sized by it.
    Rejilla& Disponer(std::initializer_list<Pieza> piezas) { return Disponer(nullptr, -1, piezas); }
    Rejilla& Disponer(Control& contenedor, std::initializer_list<Pieza> piezas) {
        return Disponer(&contenedor, -1, piezas);
    }
    Rejilla& Disponer(Control* contenedor, int pagina, std::initializer_list<Pieza> piezas);
    // The grid of a container (null: the window); null when none was declared.
    const Rejilla* RejillaDe(const ClaveRejilla& clave) const;
    const std::map<ClaveRejilla, Rejilla>& Rejillas() const { return m_rejillas; }
    bool Dispuesta() const { return !m_rejillas.empty(); }
    // The least inner size, in characters and lines, of a window whose size is not only its
    // controls' (the main window over its picture); 0 for none.
    void SetTamanoLetras(double ancho, double alto);
    double AnchoLetras() const { return m_anchoLetras; }
    double AltoLetras() const { return m_altoLetras; }
    // By "Name" or "Name(i)"; null when there is none.
    Control* BuscarControl(const QString& nombreCompleto) const;

    Control* ActiveControl() const { return m_activo; }
    // Focus moves: ActiveControl changes first, then LostFocus of the old control (not when it
    // is disabled), then GotFocus of the new one (not when a LostFocus handler moved the focus
    // elsewhere). Null leaves no control with the focus. Does not check the new control.
    void MoverFoco(Control* nuevo);
    // When the control with the focus can no longer take it (disabled, hidden, its tab page
    // left), the focus moves on to the next one in tab order. Controls call it.
    void RevisarFoco();
    // The next control in tab order that can take the focus (wraps round).
    Control* Siguiente(Control* desde, bool haciaAtras = false) const;

    // A key pressed on a control (or on the window itself when control is null), in this
    // order: a menu shortcut of the menu bar chooses its item and nothing else happens; Enter
    // presses the visible, enabled Default button (unless the focus is on another button),
    // Esc the Cancel button; the window's KeyDown when KeyPreview (or when control is null), then the
    // control's (setting the code to 0 stops the key); Tab / Shift+Tab move the focus; a character then goes
    // through the window's KeyPress when KeyPreview and the control's (0 swallows it, a changed code replaces
    // it) and, when not swallowed, into the control (text and masked boxes) or presses it (Space or Enter on
    // a button). tecla is the character or 0 for a key without one; codigo 0 fires no KeyDown. Arrows and
    // Delete have no default action here: a front end's own editor reports their effect. Nothing happens on a
    // hidden window.
    void PulsarTecla(Control* control, int codigo, int shift, int tecla);
    // Types one character: the KeyDown code is derived (A-Z and a-z give the upper-case letter's
    // code, digits theirs, space 32, Enter 13, Esc 27, Backspace 8, Tab 9, anything else 0 and
    // no KeyDown), shift 0.
    void Teclear(Control* control, int tecla);

    Menu& BarraMenu() { return m_menu; }
    // The item reached by captions from the menu bar down; null when there is none.
    Menu* BuscarMenu(const QStringList& captions) const;
    // Chooses a menu item as a person does (nothing when it or a parent is disabled, or when it
    // opens sub-items).
    void ElegirMenu(Menu& item);

    // Events of the window.
    std::function<void()> Load;
    std::function<void()> Activate;
    std::function<void()> Deactivate;
    std::function<void(bool& cancelar, MotivoCierre motivo)> QueryUnload;
    std::function<void(bool& cancelar)> Unload;
    std::function<void()> Resize;
    std::function<void(int& codigo, int shift)> KeyDown;
    std::function<void(int& tecla)> KeyPress;
    std::function<void()> Click;

    // Front-end hooks: the window's view learns of changes to the window itself.
    class Vista {
    public:
        virtual ~Vista() = default;
        virtual void Cambio(Ventana& ventana, Aviso propiedad) = 0;
    };
    void SetVista(Vista* v) { m_vista = v; }
    Vista* VistaVentana() const { return m_vista; }
    void Notificar(Aviso propiedad);

private:
    friend class Aplicacion;
    void Registrar(std::unique_ptr<Control> c);

    Aplicacion& m_app;
    QString m_nombre;
    QString m_caption;
    QString m_tag;
    int m_width = 400, m_height = 300;
    Borde m_borde = Borde::FijoSimple;
    bool m_controlBox = true, m_minButton = false, m_maxButton = false, m_taskbar = true;
    PosicionInicial m_posicion = PosicionInicial::CentroPropietario;
    Color m_fondo = Rgb(212, 208, 200);
    QString m_picture;
    bool m_keyPreview = false;
    Puntero m_puntero = Puntero::Normal;
    bool m_visible = false;
    bool m_modal = false;
    bool m_cargada = false;
    bool m_descargada = false;
    bool m_mostrada = false;     // shown at least once
    bool m_vistaSoltada = false; // the front end was told to drop its view
    std::vector<std::unique_ptr<Control>> m_controles;
    std::map<ClaveRejilla, Rejilla> m_rejillas;
    double m_anchoLetras = 0, m_altoLetras = 0;
    Control* m_activo = nullptr;
    Control* m_focoPendiente = nullptr; // has the focus, its GotFocus not fired yet
    Menu m_menu{QStringLiteral("MenuPrincipal"), QString()};
    Vista* m_vista = nullptr;
};
