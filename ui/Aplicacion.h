#pragma once

#include "common/Mensajes.h"
#include "ui/Ventana.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

// The standard dialogs a window may ask for.
class Dialogos {
public:
    virtual ~Dialogos() = default;
    // File-open dialog; the chosen path, or nothing when cancelled. filtro: "Copias (*.arj)|*.arj".
    virtual std::optional<QString> AbrirArchivo(const QString& titulo, const QString& filtro,
                                                const QString& carpetaInicial) = 0;
    // Printer set-up dialog; false when cancelled.
    virtual bool ConfigurarImpresora(const QString& titulo) = 0;
};

// What renders the windows: the Qt front end, or the scenario runner's script.
class FrenteVentanas {
public:
    virtual ~FrenteVentanas() = default;
    // A window was created (build its view) or is about to be destroyed (drop it).
    virtual void VentanaCreada(Ventana& v) = 0;
    virtual void VentanaDestruida(Ventana& v) = 0;
    // Shows the window; modal returns only once it is closed (or the program ended).
    virtual void Mostrar(Ventana& v, bool modal) = 0;
    virtual void Ocultar(Ventana& v) = 0;
    // Brings the window to the front and gives it the keyboard.
    virtual void Traer(Ventana& v) = 0;
    // Hands pending window events to the event loop (one turn).
    virtual void ProcesarEventos() = 0;
    // The pointer of the whole program changed.
    virtual void PunteroCambiado(Puntero p) = 0;
};

// The windows of one run: creates a window on first use and releases it once unloaded,
// decides which window is active (Activate/Deactivate), holds the message service, the
// dialogs, the locale of number and date formatting and the program's pointer.
class Aplicacion {
public:
    Aplicacion(FrenteVentanas& frente, ServicioMensajes& mensajes, Dialogos& dialogos,
               QLocale locale = QLocale());
    ~Aplicacion();

    FrenteVentanas& Frente() const { return m_frente; }
    ServicioMensajes& Mensajes() const { return m_mensajes; }
    Dialogos& Dialogos_() const { return m_dialogos; }
    const QLocale& Locale() const { return m_locale; }
    void SetLocale(const QLocale& l) { m_locale = l; }
    // The decimal symbol with which typed amounts are read (the program's configuration gives
    // it); empty until set, and then the locale reads them.
    QString SimboloDecimal() const { return m_simboloDecimal ? m_simboloDecimal() : QString(); }
    void SetSimboloDecimal(std::function<QString()> f) { m_simboloDecimal = std::move(f); }
    // Folder of the program's pictures and other files (ends in "/").
    const QString& Carpeta() const { return m_carpeta; }
    void SetCarpeta(const QString& c) { m_carpeta = c; }

    // Registers how a window type is built (the program does this once for each window).
    template <class T> void RegistrarVentana(std::function<std::unique_ptr<T>()> fabrica) {
        m_fabricas[std::type_index(typeid(T))] = [f = std::move(fabrica)] {
            return std::unique_ptr<Ventana>(f());
        };
    }
    // The same, also recording the name under which FormularioPorNombre finds it, for a
    // window whose type the caller cannot see (a library above the one that opens it).
    template <class T>
    void RegistrarVentana(const QString& nombre, std::function<std::unique_ptr<T>()> fabrica) {
        RegistrarVentana<T>(std::move(fabrica));
        m_porNombre.insert_or_assign(nombre.toLower(), std::type_index(typeid(T)));
    }
    // Whether a window was registered under that name (any case).
    bool TieneVentana(const QString& nombre) const;
    // The live instance of the window registered under that name, built and loaded as
    // Formulario does; null when no window was registered by that name. Raises Terminacion
    // after the end of the run.
    Ventana* FormularioPorNombre(const QString& nombre);
    // The live instance of a window type, built (and loaded) when there is none: the front end
    // is told (VentanaCreada), then Load fires. Raises Terminacion after the end of the run and
    // ErrorEjecucion (5) for a type that was not registered.
    template <class T> T& Formulario() { return static_cast<T&>(Obtener(std::type_index(typeid(T)))); }
    // The live instance, or null.
    template <class T> T* SiExiste() const { return static_cast<T*>(Existente(std::type_index(typeid(T)))); }
    // By name ("ForPwd"); null when not loaded.
    Ventana* BuscarVentana(const QString& nombre) const;
    // The loaded windows, in the order they were loaded.
    std::vector<Ventana*> Ventanas() const;
    Ventana* Activa() const { return m_activa; }

    // Called by windows and by the front end.
    // A person (or the program) made v the active window: brought to the front (Traer),
    // Deactivate of the window that was active, then Activate of v. Nothing for the window
    // that is already active, nor for a hidden or unloaded one.
    void ActivarVentana(Ventana* v);
    void MostrarVentana(Ventana& v, bool modal); // see Ventana::Show
    // Hides v; when it was the active window, the next visible window in front becomes active.
    void OcultarVentana(Ventana& v);
    // After its Unload: hide it, let the next window become active, and release the instance
    // at the next Recoger (no Deactivate fires for it). The next Formulario builds a new one.
    void DescargarVentana(Ventana& v);
    // Releases the windows unloaded since the last call (telling the front end first); front
    // ends call it when idle, at the top of the event loop, when no window code is running.
    void Recoger();

    // The pointer shown over the program: the hourglass while any visible window or the screen
    // asks for it.
    Puntero PunteroActual() const;
    void SetPunteroPantalla(Puntero p);
    // Tells the front end when PunteroActual changed since it was last told.
    void PunteroCambiado();

    // DoEvents.
    void ProcesarEventos() { m_frente.ProcesarEventos(); }

    // Ends the run: from now on no window event is dispatched; modal waits return and raise
    // Terminacion. Windows are discarded without their closing handlers: the front end is told
    // (VentanaDestruida) at once, the instances are released at the next Recoger or with the
    // Aplicacion, so code still on the stack unwinds safely. Then raises Terminacion.
    [[noreturn]] void Terminar();
    bool Terminada() const { return m_terminada; }

private:
    Ventana& Obtener(std::type_index tipo);
    Ventana* Existente(std::type_index tipo) const;
    void SoltarVista(Ventana& v);

    FrenteVentanas& m_frente;
    ServicioMensajes& m_mensajes;
    Dialogos& m_dialogos;
    QLocale m_locale;
    std::function<QString()> m_simboloDecimal;
    QString m_carpeta;
    std::map<std::type_index, std::function<std::unique_ptr<Ventana>()>> m_fabricas;
    std::map<QString, std::type_index> m_porNombre; // lower-case names
    std::map<std::type_index, std::unique_ptr<Ventana>> m_vivas;
    std::vector<std::unique_ptr<Ventana>> m_porRecoger;
    std::vector<Ventana*> m_orden;    // visible windows, front first
    std::vector<Ventana*> m_cargadas; // loaded windows, in load order
    Ventana* m_activa = nullptr;
    Puntero m_punteroPantalla = Puntero::Normal;
    Puntero m_punteroAvisado = Puntero::Normal;
    bool m_terminada = false;
};
