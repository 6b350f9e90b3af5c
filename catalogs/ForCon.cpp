/*
 * Runs the concepts catalog form, where each concept has a code of up to three characters, a
 * description, and a deduction or earning type, on the record window it inherits. Enter and clicks
 * move the user from code to description to type to the Save button. Enter on a code, or picking a
 * grid row, opens the record through the Edit command. Edit, New, Save and Delete each run their
 * work as steps of a Pasos from Comando and read and write through m_servicio, whose list is also
 * the window's cursor. The type is stored as the first three letters of the combo entry, so
 * showing and saving both depend on the two entries Preparar adds.
 */
#include "catalogs/ForCon.h"

#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/Valores.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

ForCon::ForCon(ModCon& con)
    : VentanaRegistro(con, QStringLiteral("ForCon")), LbCod(Agregar<Etiqueta>(QStringLiteral("LbCod"))),
      TxtCod(Agregar<CajaTexto>(QStringLiteral("TxtCod"))), LbNom(Agregar<Etiqueta>(QStringLiteral("LbNom"))),
      TxtNom(Agregar<CajaTexto>(QStringLiteral("TxtNom"))), LbTip(Agregar<Etiqueta>(QStringLiteral("LbTip"))),
      CboTip(Agregar<Lista>(QStringLiteral("CboTip"))), m_servicio(con.Ini(), con.Sql()) {
    LbCod.SetCaption(QStringLiteral("Código:"));
    TxtCod.SetToolTip(QStringLiteral("Código"));
    // RellenarCodigo rewrites whatever is typed here through Catalogos::CodigoConcepto before any
    // lookup or save uses it.
    TxtCod.SetMaxLength(3);
    LbNom.SetCaption(QStringLiteral("Nombre:"));
    TxtNom.SetToolTip(QStringLiteral("Nombre del Concepto"));
    TxtNom.SetMaxLength(50);
    LbTip.SetCaption(QStringLiteral("Tipo:"));
    CboTip.SetToolTip(QStringLiteral("Tipo de Concepto"));
    // Inputs and labels go into the data frame; Componer then puts labels in column 0 and fields
    // in column 1, one row each for code, name and type.
    for (Control* c :
         {static_cast<Control*>(&TxtCod), static_cast<Control*>(&TxtNom), static_cast<Control*>(&CboTip)})
        c->SetContenedor(&FmeDat);
    for (Control* c : {&LbCod, &LbNom, &LbTip})
        c->SetContenedor(&FmeDat);
    Componer({
        {TxtCod, En(0, 1).Ancho(5).Alinear(Ajuste::Izquierda)},
        {TxtNom, En(1, 1).Ancho(50)},
        {CboTip, En(2, 1).Ancho(14).Alinear(Ajuste::Izquierda)},
        {LbCod, En(0, 0)},
        {LbNom, En(1, 0)},
        {LbTip, En(2, 0)},
    });
    // The code is grid column 0, which FilaElegida reads back to open a row.
    FijarGrilla(QStringLiteral("Conceptos"), {{QStringLiteral("Código"), 900, {}},
                                              {QStringLiteral("Descripción"), 3200, {}},
                                              {QStringLiteral("Tipo"), 600, {}}});

    TxtCod.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    // Enter is swallowed by setting the key to 0. With a non-blank code it completes the code and
    // presses Edit, so typing a code and Enter opens that concept, or starts a new one under it.
    TxtCod.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("$#"), QStringLiteral("-"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (TxtCod.Text().trimmed().isEmpty()) return;
        RellenarCodigo();
        CmdEdi.Pulsar();
    };
    TxtNom.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    // Enter is swallowed, and it moves on to the type only once a name has been typed.
    TxtNom.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("$#"), QStringLiteral("-./&Ññ "));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (!TxtNom.Text().isEmpty()) CboTip.SetFocus();
    };
    // Leaving the box upper-cases the name, e.g. 'prima' becomes 'PRIMA'.
    TxtNom.LostFocus = [this] { TxtNom.SetText(TxtNom.Text().toUpper()); };
    // Shared by a click and by Enter on the type; focus jumps to Save only when Save can take it.
    const auto alGuardar = [this] {
        if (CmdGua.PuedeRecibirFoco()) CmdGua.SetFocus();
    };
    CboTip.Click = alGuardar;
    CboTip.KeyPress = [alGuardar](int& tecla) {
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        alGuardar();
    };

    CmdEdi.Click = [this] { Editar(); };
    CmdNue.Click = [this] { Nuevo(); };
    CmdGua.Click = [this] { GuardarConcepto(); };
    CmdEli.Click = [this] { EliminarConcepto(); };
    CmdImp.Click = [this] { Imprimir(); };
}

void ForCon::Preparar() {
    SetCaption(Version::Producto + QStringLiteral(" - Conceptos"));
    // Clearing first keeps a repeated Preparar from doubling the entries. Index 0 is DEDUCIDO and
    // 1 is DEVENGADO, and MostrarActual and saving rely on that order and on their first letters.
    CboTip.Clear();
    CboTip.AddItem(QStringLiteral("DEDUCIDO"));
    CboTip.AddItem(QStringLiteral("DEVENGADO"));
}

void ForCon::MostrarActual() {
    const Catalogos::Concepto c = m_servicio.Actual();
    TxtCod.SetText(c.codigo);
    TxtNom.SetText(c.descripcion);
    // Only a stored DED selects index 0; every other stored value shows as DEVENGADO.
    CboTip.SetListIndex(c.tipo == QLatin1String("DED") ? 0 : 1);
}

void ForCon::LimpiarCampos() {
    // The code is left in place, so after a failed lookup the typed code stays ready for a new
    // concept.
    TxtNom.SetText(QString());
    CboTip.SetListIndex(0);
}

void ForCon::RellenarCodigo() {
    TxtCod.SetText(Catalogos::CodigoConcepto(TxtCod.Text(), App().Locale()));
}

void ForCon::FilaElegida(int fila) {
    // Column 0 holds the code; pressing Edit then loads the record along the same path as typing
    // the code.
    TxtCod.SetText(ATexto(DgTabla.Valor(fila, 0)));
    CmdEdi.Pulsar();
}

void ForCon::Editar() {
    Pasos pasos = Comando();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        if (!m_con.ValidarCampo(TxtCod.Text(), QString(), TxtCod.ToolTip(), &TxtCod)) return;
        paso([this] { RellenarCodigo(); });
        paso([this] {
            // A hit moves the window's cursor to the record before showing it. A miss clears only
            // name and type, so the form becomes a new concept under the typed code.
            if (m_servicio.Buscar(TxtCod.Text().trimmed())) {
                SeguirCursor();
                MostrarActual();
            } else
                LimpiarCampos();
        });
        paso([this] { TxtNom.SetFocus(); });
    });
    SetMousePointer(Puntero::Normal);
}

void ForCon::Nuevo() {
    Pasos pasos = Comando();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        // Unlike LimpiarCampos this also empties the code, leaving a blank form with focus on the
        // code.
        paso([this] { TxtCod.SetText(QString()); });
        paso([this] { LimpiarCampos(); });
        paso([this] { Relistar(); });
        paso([this] { TxtCod.SetFocus(); });
    });
    SetMousePointer(Puntero::Normal);
}

void ForCon::GuardarConcepto() {
    Pasos pasos = Comando();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        if (!m_con.ValidarCampo(TxtCod.Text(), QString(), TxtCod.ToolTip(), &TxtCod)) return;
        if (!m_con.ValidarCampo(TxtNom.Text(), QString(), TxtNom.ToolTip(), &TxtNom)) return;
        paso([this] { RellenarCodigo(); });
        // Read after RellenarCodigo has rewritten the box, so the lookup, the repetition check,
        // the message and the save all use the completed code.
        const QString codigo = TxtCod.Text().trimmed();
        bool existe = false;
        paso([&] { existe = m_servicio.Buscar(codigo); });
        // The action word goes into the confirmation text, the dialog title and the Save button's
        // tag.
        const QString accion = existe ? QStringLiteral("Actualizar") : QStringLiteral("Crear");
        CmdGua.SetTag(accion);
        bool repetida = false;
        // The repeated-description check runs before the confirmation, so the user is not asked to
        // confirm a save that would be refused.
        paso([&] { repetida = m_servicio.DescripcionRepetida(TxtNom.Text(), codigo, existe); });
        if (repetida) {
            paso([this] { AvisarRepetida(); });
            paso([this] { TxtNom.SetFocus(); });
            return;
        }
        // respuesta starts as No, so nothing is written unless the dialog returns Yes; No and
        // Cancel both end with focus on the code.
        int respuesta = Msg::RespNo;
        paso([&] {
            SetMousePointer(Puntero::Normal);
            respuesta = App().Mensajes().Mostrar(QStringLiteral("Confirma: ¿") + accion +
                                                     QStringLiteral(" el registro: ") + codigo +
                                                     QStringLiteral(" en TABLA CONCEPTOS ?"),
                                                 Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2, accion);
            SetMousePointer(Puntero::Reloj);
        });
        if (respuesta == Msg::RespSi) {
            Catalogos::ServicioCon::Resultado resultado{};
            paso([&] {
                // With no type chosen the concept is a deduction.
                const QString tipo = CboTip.ListIndex() < 0 ? QString() : CboTip.Text().left(3);
                resultado = m_servicio.Guardar({codigo, TxtNom.Text(), tipo});
            });
            // Guardar can still report a repeated description when writing; the fields then stay
            // as typed and focus returns to the name.
            if (resultado == Catalogos::ServicioCon::Resultado::DescripcionRepetida) {
                paso([this] { AvisarRepetida(); });
                paso([this] { TxtNom.SetFocus(); });
                return;
            }
            // After a save, name and type are cleared and the grid is relisted, while the code
            // stays in its box.
            paso([this] { LimpiarCampos(); });
            paso([this] { Relistar(); });
        }
        paso([this] { TxtCod.SetFocus(); });
    });
    SetMousePointer(Puntero::Normal);
}

void ForCon::EliminarConcepto() {
    Pasos pasos = Comando();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        if (!m_con.ValidarCampo(TxtCod.Text(), QString(), TxtCod.ToolTip(), &TxtCod)) return;
        // The code is deleted as it stands: Find, the navigation and the grid leave it as stored.
        const QString codigo = TxtCod.Text().trimmed();
        int respuesta = Msg::RespNo;
        paso([&] {
            SetMousePointer(Puntero::Normal);
            respuesta = App().Mensajes().Mostrar(
                QStringLiteral("Se va a eliminar el registro: ") + codigo +
                    QStringLiteral(" de la tabla: CONCEPTOS") + QStringLiteral("\r\n") +
                    QStringLiteral("¿ Está Ud. completamente seguro ? "),
                Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2, QStringLiteral("Eliminar Registro"));
            SetMousePointer(Puntero::Reloj);
        });
        // No or Cancel leaves the record untouched and only refocuses the code.
        if (respuesta != Msg::RespSi) {
            paso([this] { TxtCod.SetFocus(); });
            return;
        }
        bool eliminado = false;
        paso([&] { eliminado = m_servicio.Eliminar(codigo); });
        // A false result is shown as the concept already being tied to deductions or earnings, and
        // the form keeps the record.
        if (!eliminado) {
            paso([this] {
                SetMousePointer(Puntero::Normal);
                App().Mensajes().Mostrar(
                    QStringLiteral("NO puede eliminar el registro. Ya hace parte de una relación en la tabla "
                                   "Deducidos/Devengados"),
                    Msg::Exclamacion + Msg::Aceptar, QStringLiteral("Eliminar"));
            });
            paso([this] { TxtCod.SetFocus(); });
            return;
        }
        // Nuevo empties the form and relists the grid after the deletion.
        paso([this] { Nuevo(); });
    });
    SetMousePointer(Puntero::Normal);
}

// Two concepts with one description could not be told apart in a settlement's lines.
void ForCon::AvisarRepetida() {
    // Callers may have set the busy pointer, so it is put back before the message appears.
    SetMousePointer(Puntero::Normal);
    App().Mensajes().Mostrar(QStringLiteral("Ya existe otro concepto con la descripción: ") +
                                 TxtNom.Text().toUpper(),
                             Msg::Exclamacion + Msg::Aceptar, QStringLiteral("Concepto Repetido"));
}

void ForCon::Imprimir() {
    ImprimirListado(QStringLiteral("O"), QStringLiteral("CrCon.Rpt"));
}
