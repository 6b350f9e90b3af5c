#pragma once

#include "qt/TeclasQt.h"
#include "ui/Control.h"

#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class FrenteQt;
class VistaVentanaQt;

// The Qt widget of one neutral control. The control is the source of truth: the adapter
// draws it whenever the control reports a change, and turns a person's keys, clicks and focus
// into calls of the neutral API (through the front end's dispatch), after which it draws the
// control again. One subclass per kind of control.
class AdaptadorControl : public QObject, public VistaControl {
public:
    AdaptadorControl(VistaVentanaQt& vista, Control& control);
    ~AdaptadorControl() override;

    // Null once the neutral control is gone.
    Control* Modelo() const { return m_control; }
    QWidget* Widget() const { return m_widget; }
    VistaVentanaQt& VistaVentana() const { return m_vista; }
    // The widget that takes the Qt focus for this control.
    virtual QWidget* WidgetFoco() const { return m_widget; }

    void Cambio(Control& control, Aviso propiedad) override;
    // Reads every property from the control (after creation, or when anything may have changed).
    void ActualizarTodo() { Actualizar(Aviso::Todo); }
    // Puts the widget in its container at the control's position and size.
    void AplicarGeometria();
    // The widget where the controls that sit in this one go, and where the control's own
    // coordinates (0, 0) fall in it; null for a control that holds no others.
    virtual QWidget* AreaHijos(int pagina) const;
    virtual QPoint OrigenHijos(int pagina) const;
    // The neutral control is about to be destroyed.
    void Soltar();

protected:
    // Called by the constructor of the kind: names the widget, installs the event filters.
    void FijarWidget(QWidget* widget, QWidget* foco = nullptr);
    // Draws what the kind shows (text, value, items...); propiedad is the one that changed or
    // empty for all.
    virtual void ActualizarContenido(Aviso propiedad) = 0;
    // Whether a key without a character that the neutral layer did not act on may go on to the
    // widget itself (caret moves, list navigation).
    virtual bool TeclaParaWidget(const TeclaClasica& tecla) const;
    // Copies the widget's own state (caret, selection) into the control before a key.
    virtual void AntesDeTecla() {}
    // After the widget acted on a key: hands what it changed back to the control.
    virtual void DespuesDeTeclaWidget() {}
    // A click of the mouse on a control that has no widget signal of its own.
    virtual bool ClickDelRaton() const { return false; }
    // Whether the kind paints a background of its own colour when not transparent.
    virtual bool UsaColorFondo() const { return true; }
    // What the widget adds around its text (frame, arrow), in pixels, to the width a declared
    // layout asks for in characters.
    virtual int MarcoTexto() const;
    // The height a declared layout asks for, in lines of the control's font.
    virtual void AplicarAlto(double lineas, const QFontMetrics& fm);
    // Widths and heights of the control's cell, in the widget's font.
    void AplicarMedidas();

    // Runs neutral code for this control; false when the run ended or the control is gone.
    bool Despachar(const std::function<void()>& accion);
    FrenteQt& Frente() const;
    bool Actualizando() const { return m_actualizando > 0; }
    class Bloqueo {
    public:
        explicit Bloqueo(AdaptadorControl& a) : m_a(a) { ++m_a.m_actualizando; }
        ~Bloqueo() { --m_a.m_actualizando; }
        Bloqueo(const Bloqueo&) = delete;
        Bloqueo& operator=(const Bloqueo&) = delete;

    private:
        AdaptadorControl& m_a;
    };

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Actualizar(Aviso propiedad);
    void ActualizarComun();
    bool TeclaPulsada(QObject* objeto, QEvent* evento);
    void FocoRecibido(QFocusEvent* evento);

    VistaVentanaQt& m_vista;
    Control* m_control;
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_foco;
    int m_actualizando = 0;
    int m_cambios = 0;
    QFont m_fuenteAplicada;
    bool m_fuenteFijada = false;
    QPalette m_paletaAplicada;
    bool m_paletaFijada = false;
};

// The adapter of the control's kind.
std::unique_ptr<AdaptadorControl> CrearAdaptador(VistaVentanaQt& vista, Control& control);

// The font of a neutral control: point sizes taken at the classic 96 dots per inch, so the
// windows' pixel layouts hold on any screen.
QFont FuenteQt(const Fuente& fuente);
QColor ColorQt(Color color);
