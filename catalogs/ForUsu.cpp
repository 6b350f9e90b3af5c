/*
 * Runs the users form, with identifier, name and password, plus a new password that appears only
 * while its check box is ticked. Unlike the record windows it builds its own Save, Delete and Exit
 * buttons and lays them out in a footer. Buscar is the one lookup: it fills the form on Enter,
 * chooses between creating and updating, and confirms a user before deletion. Guardar and Eliminar
 * run their work as steps of a Pasos bound to the connection's error handler. Writes go through
 * m_servicio, which receives the logged-in user on updates and deletions.
 */
#include "catalogs/ForUsu.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

ForUsu::ForUsu(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForUsu")), LbId(Agregar<Etiqueta>(QStringLiteral("LbId"))),
      TxtId(Agregar<CajaTexto>(QStringLiteral("TxtId"))), LbNom(Agregar<Etiqueta>(QStringLiteral("LbNom"))),
      TxtNom(Agregar<CajaTexto>(QStringLiteral("TxtNom"))), LbPwd(Agregar<Etiqueta>(QStringLiteral("LbPwd"))),
      TxtPwd(Agregar<CajaTexto>(QStringLiteral("TxtPwd"))),
      CheCon(Agregar<Casilla>(QStringLiteral("CheCon"))), LbCon(Agregar<Etiqueta>(QStringLiteral("LbCon"))),
      TxtCon(Agregar<CajaTexto>(QStringLiteral("TxtCon"))), CmdGua(Agregar<Boton>(QStringLiteral("CmdGua"))),
      CmdEli(Agregar<Boton>(QStringLiteral("CmdEli"))), CmdSal(Agregar<Boton>(QStringLiteral("CmdSal"))),
      m_con(con), m_servicio(con.Ini(), con.Sql()) {
    SetCaption(QStringLiteral("Usuarios"));
    EstiloDeTrabajo();

    LbId.SetCaption(QStringLiteral("Id Usuario:"));
    TxtId.SetToolTip(QStringLiteral("Identificación"));
    // The identifier and both passwords take at most eight characters, and the password boxes echo
    // '*'.
    TxtId.SetMaxLength(8);
    LbNom.SetCaption(QStringLiteral("Nombre:"));
    TxtNom.SetToolTip(QStringLiteral("Nombre de usuario"));
    TxtNom.SetMaxLength(20);
    LbPwd.SetCaption(QStringLiteral("Contraseña:"));
    TxtPwd.SetToolTip(QStringLiteral("Contraseña"));
    TxtPwd.SetMaxLength(8);
    TxtPwd.SetPasswordChar(QLatin1Char('*'));
    CheCon.SetCaption(QStringLiteral("Modificar Contraseña"));
    LbCon.SetCaption(QStringLiteral("Nueva Contraseña:"));
    TxtCon.SetToolTip(QStringLiteral("NUEVA CONTRASEÑA"));
    TxtCon.SetMaxLength(8);
    TxtCon.SetPasswordChar(QLatin1Char('*'));
    CmdGua.SetCaption(QStringLiteral("&Guardar"));
    CmdGua.SetToolTip(QStringLiteral("Crea o modifica el usuario"));
    CmdEli.SetCaption(QStringLiteral("&Eliminar"));
    CmdEli.SetToolTip(QStringLiteral("Elimina el registro actual"));
    CmdSal.SetCaption(QStringLiteral("&Salir"));
    CmdSal.SetToolTip(QStringLiteral("Salir de esta sección"));
    // Exit acts as the cancel button, and the new-password label and box stay hidden until the
    // check box is ticked.
    CmdSal.SetCancel(true);
    MostrarNuevaClave(false);

    Disponer({
                 {LbId, En(0, 0)},
                 {TxtId, En(0, 1).Ancho(10).Alinear(Ajuste::Izquierda)},
                 {LbNom, En(1, 0)},
                 {TxtNom, En(1, 1).Ancho(22)},
                 {LbPwd, En(2, 0)},
                 {TxtPwd, En(2, 1).Ancho(10).Alinear(Ajuste::Izquierda)},
                 {CheCon, En(3, 1)},
                 {LbCon, En(4, 0)},
                 {TxtCon, En(4, 1).Ancho(10).Alinear(Ajuste::Izquierda)},
             })
        .Pie({&CmdGua, &CmdEli, &CmdSal}, Ajuste::Centro);
    NumerarTabulacion(*this);

    for (CajaTexto* caja : {&TxtId, &TxtNom, &TxtPwd, &TxtCon})
        caja->GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    const auto aGuardar = [this] {
        if (CmdGua.PuedeRecibirFoco()) CmdGua.SetFocus();
    };
    // Enter on a non-empty identifier fills identifier and name from a stored user, with no
    // warning when none exists, then moves to the name.
    TxtId.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("$#"), QStringLiteral("-"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (TxtId.Text().isEmpty()) return;
        // An unknown identifier leaves the boxes as they are, ready for a new user.
        Buscar(TxtId.Text(), true, false);
        Reportando(m_con.Err(), CajaError::Reintentar, [this] { TxtNom.SetFocus(); });
    };
    TxtNom.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("**"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        TxtPwd.SetFocus();
    };
    // Enter in the password goes to the new password when it is shown, otherwise to Save.
    TxtPwd.KeyPress = [this, aGuardar](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("**"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (TxtCon.Visible())
            TxtCon.SetFocus();
        else
            aGuardar();
    };
    TxtCon.KeyPress = [this, aGuardar](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("**"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        aGuardar();
    };
    // Ticking shows the new-password box and focuses it; unticking hides it.
    CheCon.Click = [this] {
        MostrarNuevaClave(CheCon.Value());
        if (CheCon.Value()) Reportando(m_con.Err(), CajaError::Reintentar, [this] { TxtCon.SetFocus(); });
    };
    CmdGua.Click = [this] { Guardar(); };
    CmdEli.Click = [this] { Eliminar(); };
    CmdSal.Click = [this] { m_con.Descargar(*this); };
    // Each activation puts focus back on the identifier.
    Activate = [this] { Reportando(m_con.Err(), CajaError::Reintentar, [this] { TxtId.SetFocus(); }); };
}

void ForUsu::MostrarNuevaClave(bool mostrar) {
    LbCon.SetVisible(mostrar);
    TxtCon.SetVisible(mostrar);
}

// Returns whether the identifier exists. mostrar copies the stored identifier and name into the
// boxes, and avisar warns when the identifier is unknown. existe starts false, so a lookup that
// does not finish under SoloReportar counts as unknown.
bool ForUsu::Buscar(const QString& id, bool mostrar, bool avisar) {
    bool existe = false;
    SoloReportar(m_con.Err(), [&] {
        const std::optional<Catalogos::Usuario> usuario = m_servicio.Buscar(id);
        existe = usuario.has_value();
        if (usuario && mostrar) {
            TxtId.SetText(usuario->id);
            TxtNom.SetText(usuario->nombre);
        }
        if (!usuario && avisar)
            App().Mensajes().Mostrar(QStringLiteral("Identificación de Usuario desconocida!"),
                                     Msg::Exclamacion + Msg::Aceptar, QStringLiteral("Usuario Incorrecto"));
    });
    return existe;
}

void ForUsu::Vaciar() {
    TxtId.SetText(QString());
    TxtNom.SetText(QString());
    TxtPwd.SetText(QString());
    if (CheCon.Value()) CheCon.SetValue(false);
    TxtCon.SetText(QString());
}

void ForUsu::Guardar() {
    Pasos pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
    pasos.Ejecutar([this](Pasos::Paso paso) {
        if (!m_con.ValidarCampo(TxtId.Text(), QString(), TxtId.ToolTip(), &TxtId)) return;
        if (!m_con.ValidarCampo(TxtNom.Text(), QString(), TxtNom.ToolTip(), &TxtNom)) return;
        // Only the logged-in user changes a password, and only his own.
        if (CheCon.Value() && !Catalogos::ServicioUsu::EsUsuarioActual(TxtId.Text(), m_con.UsuarioActual))
            paso([this] { CheCon.SetValue(false); });
        SetMousePointer(Puntero::Reloj);
        // This existence check only chooses between creating and updating; it neither fills the
        // boxes nor warns.
        const bool existe = Buscar(TxtId.Text(), false, false);
        // The identifier and name are trimmed before being written.
        const Catalogos::Usuario usuario{TxtId.Text().trimmed(), TxtNom.Text().trimmed()};
        std::function<void()> escribir;
        QString titulo;
        if (!existe) {
            // A new user needs a password. The field is named after the label without its last
            // character, so 'Contraseña:' gives 'Contraseña'.
            if (!m_con.ValidarCampo(TxtPwd.Text(), QString(), LbPwd.Caption().chopped(1), &TxtPwd)) return;
            const QString clave = TxtPwd.Text();
            // The write is captured by value now and run only after the confirmation, so both
            // branches share one dialog titled Crear or Actualizar.
            escribir = [this, usuario, clave] { m_servicio.Crear(usuario, clave); };
            titulo = QStringLiteral("Crear");
        } else {
            std::optional<QString> nueva;
            // An update changes the password only while the box is ticked; otherwise nueva stays
            // empty and TxtPwd is not read.
            if (CheCon.Value()) {
                if (!m_con.ValidarCampo(TxtCon.Text(), QString(), TxtCon.ToolTip(), &TxtCon)) return;
                nueva = TxtCon.Text();
            }
            escribir = [this, usuario, nueva] { m_servicio.Actualizar(usuario, nueva, m_con.UsuarioActual); };
            titulo = QStringLiteral("Actualizar");
        }
        int respuesta = Msg::RespNo;
        paso([&] {
            respuesta = App().Mensajes().Mostrar(QStringLiteral("¿ Guardar Cambios ?"),
                                                 Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2, titulo);
        });
        if (respuesta == Msg::RespSi) {
            paso([&] { escribir(); });
            // After a write the whole form is emptied and the check box unticked.
            paso([this] { Vaciar(); });
        }
        paso([this] { TxtId.SetFocus(); });
    });
    SetMousePointer(Puntero::Normal);
}

void ForUsu::Eliminar() {
    Pasos pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
    pasos.Ejecutar([this](Pasos::Paso paso) {
        if (!m_con.ValidarCampo(TxtId.Text(), QString(), TxtId.ToolTip(), &TxtId)) return;
        // Nobody deletes himself.
        if (Catalogos::ServicioUsu::EsUsuarioActual(TxtId.Text(), m_con.UsuarioActual)) return;
        const QString id = TxtId.Text().trimmed();
        // Buscar warns about an unknown identifier itself, and the command then only refocuses the
        // identifier.
        if (!Buscar(id, false, true)) {
            paso([this] { TxtId.SetFocus(); });
            return;
        }
        int respuesta = Msg::RespNo;
        paso([&] {
            respuesta = App().Mensajes().Mostrar(
                QStringLiteral("Confirma: ¿Eliminar el usuario : ") + id + QStringLiteral(" ?"),
                Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2, QStringLiteral("Eliminar"));
        });
        if (respuesta == Msg::RespSi) {
            // The deleting user is passed along with the identifier.
            paso([&] { m_servicio.Eliminar(id, m_con.UsuarioActual); });
            paso([this] { Vaciar(); });
        }
        // Focus returns to the identifier whether or not the deletion was confirmed.
        paso([this] { TxtId.SetFocus(); });
    });
}
