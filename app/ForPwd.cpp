/*
 * Builds the login window and checks what is typed in it. Enter in the identifier moves to the
 * password once something is typed, and Enter in the password presses Aceptar. Aceptar checks that
 * neither box is blank, reads the USUARIOS row for the identifier and compares its stored USU_PWD
 * with the typed password through VerificarClave. A match records the row's USU_ID as
 * UsuarioActual, sets Continuar and unloads the window, which lets the start-up's wait go on. The
 * third mismatch since the window became active unloads the window and ends the program.
 */
#include "app/ForPwd.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "common/Valores.h"
#include "data/ClaveUsuario.h"
#include "data/RecordCursor.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

ForPwd::ForPwd(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForPwd")), Label1(Agregar<Etiqueta>(QStringLiteral("Label1"))),
      TxtId(Agregar<CajaTexto>(QStringLiteral("TxtId"))), Label2(Agregar<Etiqueta>(QStringLiteral("Label2"))),
      TxtCla(Agregar<CajaTexto>(QStringLiteral("TxtCla"))),
      Command1(Agregar<Boton>(QStringLiteral("Command1"))),
      Command2(Agregar<Boton>(QStringLiteral("Command2"))), m_con(con) {
    SetCaption(QStringLiteral("Inicio de Sección"));
    EstiloDeTrabajo();

    Label1.SetCaption(QStringLiteral("Usuario:"));
    TxtId.SetMaxLength(8);
    Label2.SetCaption(QStringLiteral("Contraseña:"));
    TxtCla.SetMaxLength(8);
    TxtCla.SetPasswordChar(QLatin1Char('*'));
    Disponer({
                 {Label1, En(0, 0)},
                 {TxtId, En(0, 1).Ancho(16)},
                 {Label2, En(1, 0)},
                 {TxtCla, En(1, 1).Ancho(16)},
             })
        .EstirarColumna(2);
    BotonesAlPie(*this, Command1, QStringLiteral("Aceptar"), Command2, QStringLiteral("Cancelar"));
    NumerarTabulacion(*this);

    // Each activation restarts the count, so the three wrong passwords must come within one
    // showing of the window.
    Activate = [this] {
        Reportando(m_con.Err(), CajaError::Reintentar, [this] {
            TxtId.SetFocus();
            m_fallos = 0;
        });
    };
    TxtId.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    TxtCla.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    TxtId.KeyPress = [this](int& tecla) {
        if (tecla != Tecla::Enter) return;
        // Setting the key to 0 swallows the Enter. Focus moves on only when an identifier has been
        // typed.
        tecla = 0;
        if (!TxtId.Text().isEmpty())
            Reportando(m_con.Err(), CajaError::Reintentar, [this] { TxtCla.SetFocus(); });
    };
    TxtCla.KeyPress = [this](int& tecla) {
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        // Going through Command1, and only while it is enabled, keeps Enter from reaching Aceptar
        // when the button could not be pressed.
        if (!TxtCla.Text().isEmpty() && Command1.Enabled()) Command1.DispararClick();
    };
    Command1.Click = [this] { Aceptar(); };
    Command2.Click = [this] { Cancelar(); };
}

void ForPwd::Aceptar() {
    Pasos pasos(m_con.Err());
    // Each paso runs one step under the error reporter. seguir carries a refusal out of a step, so
    // the early return after it stops the sequence.
    pasos.Ejecutar([&](Pasos::Paso paso) {
        bool seguir = true;
        paso([&] {
            seguir = m_con.ValidarCampo(TxtId.Text(), QString(), QStringLiteral("IDENTIFICACION"), &TxtId);
        });
        if (!seguir) return;
        paso([&] {
            seguir = m_con.ValidarCampo(TxtCla.Text(), QString(), QStringLiteral("CONTRASEÑA"), &TxtCla);
        });
        if (!seguir) return;

        RecordCursor cursor;
        paso([&] {
            cursor.AbrirConsulta(
                m_con.Sql().ArmarSelect(QStringLiteral("*"), QStringLiteral("USUARIOS"),
                                        QStringLiteral("USU_ID=") +
                                            m_con.FormatoSql(TxtId.Text(), QStringLiteral("T"))),
                m_con.Ini().IniCnnLiquida());
        });
        // A query that did not open ends the attempt without a message from this window.
        if (!cursor.Abierta()) return;

        // An unknown identifier is not a wrong password: the count stays as it is.
        paso([&] {
            if (cursor.NumRegistros() >= 1) return;
            App().Mensajes().Mostrar(QStringLiteral("La Identificación del usuarios es incorrecta!"),
                                     Msg::Exclamacion, QStringLiteral("Identificación desconocida"));
            cursor.Cerrar();
            TxtId.SetFocus();
            seguir = false;
        });
        if (!seguir) return;

        bool igual = false;
        QString usuario;
        paso([&] {
            cursor.Mover(Movimiento::Primero);
            igual = VerificarClave(ATexto(cursor.Campo(QStringLiteral("USU_PWD"))), TxtCla.Text());
            // usuario takes USU_ID as stored in the row, not the typed text.
            usuario = ATexto(cursor.Campo(QStringLiteral("USU_ID")));
        });

        if (igual) {
            // Descargar comes last, so UsuarioActual and Continuar are in place when the window
            // goes and the start-up's wait sees them.
            paso([&] {
                m_con.UsuarioActual = usuario;
                m_con.Continuar = true;
                cursor.Cerrar();
                Descargar();
            });
            return;
        }

        paso([&] {
            App().Mensajes().Mostrar(QStringLiteral("La contraseña es incorrecta!"), Msg::Critico,
                                     QStringLiteral("Solicitud de contraseña"));
            ++m_fallos;
        });
        // Counts 1 and 2 keep the window open with the focus on the password. The third reaches
        // the close below.
        if (m_fallos < 3) {
            paso([&] {
                TxtCla.SetFocus();
                cursor.Cerrar();
            });
            return;
        }
        paso([&] {
            cursor.Cerrar();
            Descargar();
        });
        // TerminarAplicacion raises Terminacion, so nothing after it runs.
        m_con.TerminarAplicacion();
    });
}

void ForPwd::Cancelar() {
    // The start-up waits on Continuar, so it is cleared before the window goes, and this close
    // cannot read as a login.
    m_con.Continuar = false;
    // However the window goes, the program ends.
    m_con.Descargar(*this);
    m_con.TerminarAplicacion();
}
