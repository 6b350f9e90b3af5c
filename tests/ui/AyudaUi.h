/*
 * Test support for the window layer. FrentePrueba stands in for the real front end and appends one
 * line per call to a QStringList that the test owns. Entorno builds that list, the fake front end,
 * the scripted messages and dialogs that choose nothing, and then the Aplicacion over them.
 * VentanaPrueba, ForA and ForB point every window, control and menu event at the same list, so
 * front-end calls and events come out in one order. RegistrarVentanas hands the application a
 * factory for each of the two window types.
 */
#pragma once

// A front end that records what it is told, and small windows whose events write to the same
// record, so a test reads one ordered list of what happened.

#include "soporte/Soporte.h"
#include "ui/Aplicacion.h"

#include <QStringList>
#include <functional>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// gtest prints a failing value with the PrintTo overload that matches it; a two-item list prints
// as {"a", "b"}.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    // Only the first item is written without the leading comma.
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}
// Both the type name and the text form are printed, so QVariant(1) and QVariant("1") print
// differently.
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.typeName() << ' ' << v.toString().toStdString();
}

class FrentePrueba : public FrenteVentanas {
public:
    // Only a reference is kept, so the list must outlive this object.
    explicit FrentePrueba(QStringList& registro) : m_registro(registro) {}
    void VentanaCreada(Ventana& v) override { m_registro << QStringLiteral("Creada ") + v.Nombre(); }
    void VentanaDestruida(Ventana& v) override { m_registro << QStringLiteral("Destruida ") + v.Nombre(); }
    // The record line is written before the callback runs, so anything the callback does is logged
    // after "MostrarModal <name>".
    void Mostrar(Ventana& v, bool modal) override {
        m_registro << (modal ? QStringLiteral("MostrarModal ") : QStringLiteral("Mostrar ")) + v.Nombre();
        // A modal window: what a person does while it is open.
        if (modal && alMostrarModal) alMostrarModal(v);
    }
    void Ocultar(Ventana& v) override { m_registro << QStringLiteral("Ocultar ") + v.Nombre(); }
    void Traer(Ventana& v) override { m_registro << QStringLiteral("Traer ") + v.Nombre(); }
    // Deliberately records nothing.
    void ProcesarEventos() override {}
    // The pointer shape is logged as its integer value.
    void PunteroCambiado(Puntero p) override { m_registro << QStringLiteral("Puntero %1").arg(int(p)); }

    // Empty by default, and it is consulted only for modal shows.
    std::function<void(Ventana&)> alMostrarModal;

private:
    QStringList& m_registro;
};

class DialogosPrueba : public Dialogos {
public:
    // Always returns no file, and ConfigurarImpresora always returns false.
    std::optional<QString> AbrirArchivo(const QString&, const QString&, const QString&) override {
        return {};
    }
    bool ConfigurarImpresora(const QString&) override { return false; }
};

// One run: the record, the fake front end, the scripted messages and the application.
struct Entorno {
    // app is declared last, so it is built after the record and the fakes it takes by reference,
    // and destroyed before them.
    explicit Entorno(const char* locale = "es_CO")
        : app(frente, mensajes, dialogos, QLocale(QString::fromLatin1(locale))) {}
    QStringList registro;
    FrentePrueba frente{registro};
    MensajesDePrueba mensajes;
    DialogosPrueba dialogos;
    Aplicacion app;
};

// Writes every event of the control to the record: "TxtA.GotFocus", "TxtA.KeyPress(97)".
inline void Espiar(Control& c, QStringList& r) {
    // The name is captured by value once, but the record is captured by reference, so it must
    // outlive every handler that can still fire.
    const QString n = c.NombreCompleto();
    c.GotFocus = [&r, n] { r << n + QStringLiteral(".GotFocus"); };
    c.LostFocus = [&r, n] { r << n + QStringLiteral(".LostFocus"); };
    c.Click = [&r, n] { r << n + QStringLiteral(".Click"); };
    c.Change = [&r, n] { r << n + QStringLiteral(".Change"); };
    // The key code is logged as it arrives; the second argument is not recorded.
    c.KeyDown = [&r, n](int& k, int) { r << n + QStringLiteral(".KeyDown(%1)").arg(k); };
    c.KeyPress = [&r, n](int& k) { r << n + QStringLiteral(".KeyPress(%1)").arg(k); };
}

// A window with two boxes and three buttons (Aceptar the default, Cancelar the cancel one) and
// a menu item with F3; every event goes to the record.
class VentanaPrueba : public Ventana {
public:
    VentanaPrueba(Aplicacion& app, QString nombre, QStringList& r)
        : Ventana(app, std::move(nombre)), registro(r) {
        // Agregar returns a reference; the pointers stay valid only while the window owns its
        // controls.
        TxtA = &Agregar<CajaTexto>(QStringLiteral("TxtA"));
        TxtB = &Agregar<CajaTexto>(QStringLiteral("TxtB"));
        CmdAceptar = &Agregar<Boton>(QStringLiteral("CmdAceptar"));
        CmdCancelar = &Agregar<Boton>(QStringLiteral("CmdCancelar"));
        CmdOtro = &Agregar<Boton>(QStringLiteral("CmdOtro"));
        CmdAceptar->SetDefault(true);
        CmdCancelar->SetCancel(true);
        // Runs after all five controls are added, so each of them gets the spy; the menu item's
        // Click is set by hand below.
        for (const auto& c : Controles())
            Espiar(*c, registro);
        Menu& archivo = BarraMenu().Agregar(QStringLiteral("MnuArchivo"), QStringLiteral("&Archivo"));
        Menu& salir =
            archivo.Agregar(QStringLiteral("MnuSalir"), QStringLiteral("&Salir"), QStringLiteral("F3"));
        salir.Click = [this] { registro << QStringLiteral("MnuSalir.Click"); };
        const QString n = Nombre();
        Load = [this, n] { registro << n + QStringLiteral(".Load"); };
        Activate = [this, n] { registro << n + QStringLiteral(".Activate"); };
        Deactivate = [this, n] { registro << n + QStringLiteral(".Deactivate"); };
        // The close reason is logged as its integer value, and the close is refused whenever
        // negarCierre is true.
        QueryUnload = [this, n](bool& cancelar, MotivoCierre m) {
            registro << n + QStringLiteral(".QueryUnload(%1)").arg(int(m));
            cancelar = negarCierre;
        };
        // The flag is left alone, so Unload never cancels.
        Unload = [this, n](bool&) { registro << n + QStringLiteral(".Unload"); };
        KeyDown = [this, n](int& k, int) { registro << n + QStringLiteral(".KeyDown(%1)").arg(k); };
        KeyPress = [this, n](int& k) { registro << n + QStringLiteral(".KeyPress(%1)").arg(k); };
        // Counts every VentanaPrueba built in the process; nothing here resets it.
        ++construidas;
    }

    QStringList& registro;
    CajaTexto* TxtA;
    CajaTexto* TxtB;
    Boton* CmdAceptar;
    Boton* CmdCancelar;
    Boton* CmdOtro;
    bool negarCierre = false;
    static inline int construidas = 0;
};

// ForA and ForB differ only in name, which gives RegistrarVentana two distinct types.
struct ForA : VentanaPrueba {
    ForA(Aplicacion& app, QStringList& r) : VentanaPrueba(app, QStringLiteral("ForA"), r) {}
};
struct ForB : VentanaPrueba {
    ForB(Aplicacion& app, QStringList& r) : VentanaPrueba(app, QStringLiteral("ForB"), r) {}
};

inline void RegistrarVentanas(Entorno& e) {
    // The factories capture the Entorno by reference, so windows must not be created after it is
    // gone.
    e.app.RegistrarVentana<ForA>([&e] { return std::make_unique<ForA>(e.app, e.registro); });
    e.app.RegistrarVentana<ForB>([&e] { return std::make_unique<ForB>(e.app, e.registro); });
}
