#pragma once

#include "ui/Ventana.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class AdaptadorControl;
class FrenteQt;
class QAction;
class QKeyEvent;
class QMainWindow;
class QMenu;

// The client area of a window: its background colour and picture, and the parent of the
// controls that sit directly on the window.
class LienzoVentana : public QWidget {
public:
    explicit LienzoVentana(QWidget* padre = nullptr);
    void SetFondo(const QColor& color, const QPixmap& imagen);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QColor m_color;
    QPixmap m_imagen;
};

// The Qt rendering of one neutral window: a top-level QWidget (a QMainWindow when the window
// has a menu bar) named after the window, with one adapter per control. It draws what the
// window tells it and routes activation, the close box, menu choices and keys on the window
// itself back through the front end's dispatch.
class VistaVentanaQt : public QObject, public Ventana::Vista {
public:
    VistaVentanaQt(FrenteQt& frente, Ventana& ventana);
    ~VistaVentanaQt() override;

    FrenteQt& Frente() const { return m_frente; }
    // Null once the neutral window is gone.
    Ventana* Modelo() const { return m_ventana; }
    QWidget* Superior() const { return m_superior; }
    LienzoVentana* Lienzo() const { return m_lienzo; }
    // The window has a menu bar (the program's main window).
    bool EsPrincipal() const { return m_principal != nullptr; }
    AdaptadorControl* Adaptador(const Control* c) const;
    // The widget that should hold the Qt focus: the active control's, or the window itself.
    QWidget* WidgetFocoEsperado() const;

    void Cambio(Ventana& ventana, Aviso propiedad) override;
    // Before showing: window flags, size and, the first time, the position over its owner or
    // the screen.
    void PrepararMostrar(QWidget* propietario);
    // Places again the controls that sit in the given container (its inner area moved).
    void ReubicarHijos(const Control* contenedor);
    // The neutral window is about to be destroyed: forget it and hide.
    void Soltar();
    // Whether the key is a shortcut of the window's menu bar (the widget must not also act).
    bool EsAtajoDeMenu(const QKeyEvent& evento) const;
    // A picture file of the program: absolute, or in the program's folder, matched without
    // regard to case. A null pixmap when it cannot be read.
    QPixmap CargarImagen(const QString& archivo) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearAdaptadores();
    // One grid layout per container of a declared layout, with the row of buttons under it.
    void ConstruirDisposicion();
    void ConstruirMenus();
    void LlenarMenu(QMenu* menu, const Menu& item);
    void ActualizarMenus();
    void Elegir(Menu* item);
    void ActualizarVentana();
    void AplicarBanderas();
    QSize TamanoExterior() const;

    FrenteQt& m_frente;
    Ventana* m_ventana;
    QPointer<QWidget> m_superior;
    QMainWindow* m_principal = nullptr;
    LienzoVentana* m_lienzo = nullptr;
    std::vector<std::unique_ptr<AdaptadorControl>> m_adaptadores;
    std::map<const Control*, AdaptadorControl*> m_porControl;
    std::vector<std::pair<QAction*, Menu*>> m_acciones;
    QString m_imagenCargada;
    QPixmap m_fondo;
    bool m_fondoLeido = false;
    bool m_colocada = false;
    bool m_dispuesta = false;
};
