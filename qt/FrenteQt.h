#pragma once

#include "common/Mensajes.h"
#include "ui/Aplicacion.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QTranslator;
class QWidget;
class VistaVentanaQt;

// The Qt Widgets front end: renders each neutral window as a real window, shows the message
// boxes and the standard dialogs, and hands every event of a person back to the neutral
// windows through Despachar. One instance per run; it must outlive the Aplicacion that uses it.
class FrenteQt : public FrenteVentanas, public ServicioMensajes, public Dialogos {
public:
    // Needs a QApplication. Installs the program's widget style.
    FrenteQt();
    ~FrenteQt() override;
    FrenteQt(const FrenteQt&) = delete;
    FrenteQt& operator=(const FrenteQt&) = delete;

    // The application whose windows are shown (created after this object, since it needs it).
    void SetAplicacion(Aplicacion* app) { m_app = app; }
    Aplicacion* App() const { return m_app; }
    // Title of a message box shown without one.
    void SetTituloPrograma(const QString& titulo) { m_tituloPrograma = titulo; }

    // FrenteVentanas.
    void VentanaCreada(Ventana& v) override;
    void VentanaDestruida(Ventana& v) override;
    void Mostrar(Ventana& v, bool modal) override;
    void Ocultar(Ventana& v) override;
    void Traer(Ventana& v) override;
    // One turn of the event loop; raises Terminacion when the run ended meanwhile, so a busy
    // wait of the neutral code never outlives the program.
    void ProcesarEventos() override;
    void PunteroCambiado(Puntero p) override;

    // ServicioMensajes: a QMessageBox with the style's icon, buttons (Spanish captions) and
    // default button; Esc answers Cancelar, or No without one, or Aceptar on a lone button.
    int Mostrar(const QString& texto, int estilo, const QString& titulo) override;

    // Dialogos. filtro: "Copias (*.arj)|*.arj|Todos (*.*)|*.*".
    std::optional<QString> AbrirArchivo(const QString& titulo, const QString& filtro,
                                        const QString& carpetaInicial) override;
    bool ConfigurarImpresora(const QString& titulo) override;

    // Runs neutral code on behalf of a Qt event; every call from Qt into the windows goes
    // through here, so no exception ever crosses Qt's event loop. Terminacion ends the run:
    // every event loop is left and nothing else is dispatched. An ErrorEjecucion (or any other
    // exception) that escaped a window is shown in a critical box "Error No. n" and the run
    // goes on. Returns false once the run has ended.
    bool Despachar(const std::function<void()>& accion);
    // The run ended (Terminacion reached the top).
    bool Terminado() const { return m_terminado; }

    // The view of a window and its top-level widget; null when it has none.
    VistaVentanaQt* Vista(const Ventana* v) const;
    QWidget* Widget(const Ventana* v) const;

    // Called by the views.
    // A person (or the window manager) made the window active.
    void VentanaActivada(VistaVentanaQt& vista);
    // Neutral changes are being drawn: focus moves that Qt makes meanwhile are not a person's.
    bool Actualizando() const { return m_actualizando > 0; }
    class Actualizacion {
    public:
        explicit Actualizacion(FrenteQt& f) : m_f(f) { ++m_f.m_actualizando; }
        ~Actualizacion() { --m_f.m_actualizando; }
        Actualizacion(const Actualizacion&) = delete;
        Actualizacion& operator=(const Actualizacion&) = delete;

    private:
        FrenteQt& m_f;
    };
    // Gives the Qt focus to the widget of the neutral active window's active control (or to
    // the window itself when no control has the focus).
    void SincronizarFoco();

    // "Copias (*.arj)|*.arj" as a Qt file filter "Copias (*.arj)".
    static QString FiltroQt(const QString& filtro);

private:
    void FinalizarEjecucion();
    void MostrarErrorEscapado(long numero, const QString& descripcion);
    void PedirActivacion(QWidget* w);
    void DevolverTeclado();
    void SalirDeBucles(const Ventana* v);
    void SoltarVista(std::unique_ptr<VistaVentanaQt> vista);
    QWidget* VentanaPadreDialogo() const;
    QWidget* Propietario(const Ventana& v) const;

    Aplicacion* m_app = nullptr;
    QString m_tituloPrograma;
    std::map<const Ventana*, std::unique_ptr<VistaVentanaQt>> m_vistas;
    std::vector<QPointer<VistaVentanaQt>> m_soltadas;
    struct BucleModal {
        const Ventana* ventana;
        QEventLoop* bucle;
    };
    std::vector<BucleModal> m_bucles;
    QPointer<QWidget> m_activacionPedida;
    std::unique_ptr<QTranslator> m_traductor;
    int m_profundidad = 0;
    int m_actualizando = 0;
    bool m_terminado = false;
    bool m_relojActivo = false;
};
