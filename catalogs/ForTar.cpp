/*
 * Runs the route rates form, where each route has an origin and a destination city picked from one
 * host city list, with a pay rate and an advance. Cities are held by code (CIU_COD) and shown by
 * name (CIU_DES). The grid is narrowed to one origin through m_origenLista, which AbrirLista hands
 * to the service, so a search by destination alone finds that origin's route. Edit, New, Save and
 * Delete run as steps of a Pasos from Comando. Focus moves from origin to destination, rate,
 * advance and Save as each is confirmed with Enter or a click.
 */
#include "catalogs/ForTar.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

ForTar::ForTar(ModCon& con)
    : VentanaRegistro(con, QStringLiteral("ForTar")), LbOri(Agregar<Etiqueta>(QStringLiteral("LbOri"))),
      LbDes(Agregar<Etiqueta>(QStringLiteral("LbDes"))), DcCiu{&AgregarIndice<ComboDatos>(
                                                                   QStringLiteral("DcCiu"), 0),
                                                               &AgregarIndice<ComboDatos>(
                                                                   QStringLiteral("DcCiu"), 1)},
      LbVal(Agregar<Etiqueta>(QStringLiteral("LbVal"))), MeVal(Agregar<CajaMascara>(QStringLiteral("MeVal"))),
      LbAnt(Agregar<Etiqueta>(QStringLiteral("LbAnt"))), MeAnt(Agregar<CajaMascara>(QStringLiteral("MeAnt"))),
      m_servicio(con.Ini(), con.Sql(), con.Relojes()) {
    LbOri.SetCaption(QStringLiteral("Origen:"));
    DcCiu[0]->SetToolTip(QStringLiteral("Ciudad Origen"));
    LbDes.SetCaption(QStringLiteral("Destino:"));
    DcCiu[1]->SetToolTip(QStringLiteral("Ciudad Destino"));
    LbVal.SetCaption(QStringLiteral("Tarifa:"));
    MeVal.SetToolTip(QStringLiteral("Tarifa de pago por ruta"));
    LbAnt.SetCaption(QStringLiteral("Anticipo:"));
    MeAnt.SetToolTip(QStringLiteral("Anticipo por ruta"));
    // Both amounts share one format with negatives in parentheses, e.g. -1234.5 shows as
    // (1,234.50) with the locale's separators, and are right aligned.
    for (CajaMascara* c : {&MeVal, &MeAnt}) {
        c->SetFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
        c->SetAlignment(Alineacion::Derecha);
    }
    for (Control* c :
         std::initializer_list<Control*>{&LbOri, &LbDes, DcCiu[0], DcCiu[1], &LbVal, &MeVal, &LbAnt, &MeAnt})
        c->SetContenedor(&FmeDat);
    // Amounts are as wide as "(99.999.999,99)"; city names as the host's.
    Componer({
        {*DcCiu[0], En(0, 1).Ancho(36)},
        {*DcCiu[1], En(1, 1).Ancho(36)},
        {MeVal, En(2, 1).Ancho(14).Alinear(Ajuste::Izquierda)},
        {MeAnt, En(3, 1).Ancho(14).Alinear(Ajuste::Izquierda)},
        {LbOri, En(0, 0)},
        {LbDes, En(1, 0)},
        {LbVal, En(2, 0)},
        {LbAnt, En(3, 0)},
    });
    // The codes sit in columns 0 and 2, which FilaElegida reads; the two amount columns use the
    // Standard format.
    FijarGrilla(QStringLiteral("Tarifas"), {{QStringLiteral("CodOri"), 600, {}},
                                            {QStringLiteral("Origen"), 1100, {}},
                                            {QStringLiteral("CodDes"), 600, {}},
                                            {QStringLiteral("Destino"), 1100, {}},
                                            {QStringLiteral("Tarifa"), 1200, QStringLiteral("Standard")},
                                            {QStringLiteral("Anticipo"), 1100, QStringLiteral("Standard")}});

    // Choosing a city moves on: from the origin to the destination, from there to the rate.
    for (int i = 0; i < 2; ++i) {
        ComboDatos& combo = *DcCiu[i];
        // i is captured by value, so each combo's handler keeps its own index. An empty bound
        // value, meaning no city chosen, leaves focus where it is.
        const auto elegida = [this, i] {
            if (DcCiu[i]->BoundText().isEmpty()) return;
            Reportando(m_con.Err(), CajaError::Reintentar, [this, i] {
                if (i == 0)
                    DcCiu[1]->SetFocus();
                else
                    MeVal.SetFocus();
            });
        };
        combo.Click = elegida;
        // Enter is swallowed and treated like a click on the combo.
        combo.KeyPress = [elegida](int& tecla) {
            if (tecla != Tecla::Enter) return;
            tecla = 0;
            elegida();
        };
    }
    MeVal.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    MeVal.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
        // Enter in the rate moves to the advance; in the advance it moves to Save when Save can
        // take focus.
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        MeAnt.SetFocus();
    };
    MeAnt.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    MeAnt.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (CmdGua.PuedeRecibirFoco()) CmdGua.SetFocus();
    };

    CmdEdi.Click = [this] { Editar(); };
    CmdNue.Click = [this] { Nuevo(); };
    CmdGua.Click = [this] { GuardarTarifa(); };
    CmdEli.Click = [this] { EliminarTarifa(); };
    CmdImp.Click = [this] { Imprimir(); };
}

void ForTar::Preparar() {
    SetCaption(Version::Producto + QStringLiteral(" - Tabla de Tarifas"));
    for (ComboDatos* combo : DcCiu) {
        // Each combo shows CIU_DES and yields CIU_COD as bound text, which searches and saves use.
        // Text() keeps the shown name for messages and for the names passed to the service.
        combo->SetListField(QStringLiteral("CIU_DES"));
        combo->SetBoundColumn(QStringLiteral("CIU_COD"));
    }
    // The city list is opened before it is handed to the combos; Liberar closes it again.
    m_servicio.AbrirCiudades();
    // One list serves both combos.
    const OrigenDatos ciudades = m_servicio.Ciudades();
    for (ComboDatos* combo : DcCiu)
        combo->SetRowSource(ciudades);
    // An empty origin filter makes the first listing show every rate.
    m_origenLista.clear();
}

void ForTar::MostrarActual() {
    const Catalogos::Tarifa t = m_servicio.Actual();
    DcCiu[0]->SetBoundText(t.origen);
    DcCiu[1]->SetBoundText(t.destino);
    // Amounts are written as text in the application's locale, the same locale TextoAMoneda reads
    // them back with when saving.
    MeVal.SetText(NumeroEnTexto(t.valor, App().Locale()));
    MeAnt.SetText(NumeroEnTexto(t.anticipo, App().Locale()));
}

void ForTar::LimpiarValores() {
    // Zero rather than blank, so a new route starts with both amounts at 0, which passes the
    // advance's >=0 check.
    MeVal.SetText(QStringLiteral("0"));
    MeAnt.SetText(QStringLiteral("0"));
}

void ForTar::ListarOrigen(const QString& origen) {
    // AbrirLista passes m_origenLista to the service, so the filter is set before the grid is
    // relisted; an empty origin lists every rate.
    m_origenLista = origen;
    Relistar();
}

QString ForTar::NombreRuta() const {
    // Uses the shown names, e.g. origin 'NORTE' and destination 'SUR' give 'NORTE-SUR'.
    return DcCiu[0]->Text() + QLatin1Char('-') + DcCiu[1]->Text();
}

bool ForTar::ValidarCiudades() {
    // && short-circuits, so a missing origin is reported and focused before the destination is
    // checked.
    return m_con.ValidarCampo(DcCiu[0]->BoundText(), QString(), DcCiu[0]->ToolTip(), DcCiu[0]) &&
           m_con.ValidarCampo(DcCiu[1]->BoundText(), QString(), DcCiu[1]->ToolTip(), DcCiu[1]);
}

void ForTar::FilaElegida(int fila) {
    // Columns 0 and 2 hold the origin and destination codes. They are trimmed before selecting the
    // combos, and then Edit loads the route.
    DcCiu[0]->SetBoundText(ATexto(DgTabla.Valor(fila, 0)).trimmed());
    DcCiu[1]->SetBoundText(ATexto(DgTabla.Valor(fila, 2)).trimmed());
    CmdEdi.Pulsar();
}

void ForTar::Editar() {
    Pasos pasos = Comando();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        if (!ValidarCiudades()) return;
        // The grid now lists only the origin's routes.
        paso([this] { ListarOrigen(DcCiu[0]->BoundText()); });
        paso([this] {
            // Buscar takes only the destination, which works because the list was just restricted
            // to the origin. A hit moves the cursor and shows the amounts; a miss zeroes them for
            // a new route.
            if (m_servicio.Buscar(DcCiu[1]->BoundText())) {
                SeguirCursor();
                MostrarActual();
            } else
                LimpiarValores();
        });
        paso([this] { MeVal.SetFocus(); });
    });
    SetMousePointer(Puntero::Normal);
}

void ForTar::Nuevo() {
    Pasos pasos = Comando();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        paso([this] {
            DcCiu[0]->SetBoundText(QString());
            DcCiu[1]->SetBoundText(QString());
        });
        paso([this] { LimpiarValores(); });
        // Once the cities are cleared, the grid lists every rate again.
        paso([this] { ListarOrigen(QString()); });
        paso([this] { DcCiu[0]->SetFocus(); });
    });
    SetMousePointer(Puntero::Normal);
}

void ForTar::GuardarTarifa() {
    Pasos pasos = Comando();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        if (!ValidarCiudades()) return;
        // The rate must be above zero, while the advance, checked below, may be zero.
        if (!m_con.ValidarCampo(MeVal.Text(), QStringLiteral(">0"), MeVal.ToolTip(), &MeVal)) return;
        // A blank advance is none.
        paso([this] { MeAnt.SetText(NumeroOCero(MeAnt.Text(), App().Locale())); });
        if (!m_con.ValidarCampo(MeAnt.Text(), QStringLiteral(">=0"), MeAnt.ToolTip(), &MeAnt)) return;
        // The codes are read once after the checks, and the same values drive the lookup, the save
        // and the list reload.
        const QString origen = DcCiu[0]->BoundText();
        const QString destino = DcCiu[1]->BoundText();
        bool existe = false;
        paso([&] {
            // The list is restricted to the origin in the same step as the search, since the
            // search matches the destination only within that list.
            ListarOrigen(origen);
            existe = m_servicio.Buscar(destino);
        });
        const QString accion = existe ? QStringLiteral("Actualizar") : QStringLiteral("Crear");
        CmdGua.SetTag(accion);
        int respuesta = Msg::RespNo;
        paso([&] {
            SetMousePointer(Puntero::Normal);
            respuesta = App().Mensajes().Mostrar(QStringLiteral("Confirma: ¿") + accion +
                                                     QStringLiteral(" el registro: ") + NombreRuta() +
                                                     QStringLiteral(" en TABLA TARIFAS ?"),
                                                 Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2, accion);
            SetMousePointer(Puntero::Reloj);
        });
        if (respuesta == Msg::RespSi) {
            paso([&] {
                const QLocale& locale = App().Locale();
                // monto turns the masked text into money with the app locale. Text that does not
                // convert throws ErrorEjecucion with TipoIncompatible and the text in its message,
                // so Guardar is not called.
                const auto monto = [&](const CajaMascara& caja) {
                    const auto valor = TextoAMoneda(caja.Text(), locale);
                    if (!valor)
                        throw ErrorEjecucion(NumErr::TipoIncompatible,
                                             QStringLiteral("Tipos no coinciden: ") + caja.Text(),
                                             QStringLiteral("ForTar"));
                    return *valor;
                };
                m_servicio.Guardar(
                    {origen, destino, monto(MeVal), monto(MeAnt), DcCiu[0]->Text(), DcCiu[1]->Text()});
            });
            paso([this] { LimpiarValores(); });
            // After a save the amounts are zeroed and the grid lists every rate again.
            paso([this] { ListarOrigen(QString()); });
        }
        // The cities stay, ready for the route back or another destination.
        paso([this] { MeVal.SetFocus(); });
    });
    SetMousePointer(Puntero::Normal);
}

void ForTar::EliminarTarifa() {
    Pasos pasos = Comando();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        if (!ValidarCiudades()) return;
        int respuesta = Msg::RespNo;
        paso([&] {
            SetMousePointer(Puntero::Normal);
            respuesta = App().Mensajes().Mostrar(
                QStringLiteral("Se va a eliminar el registro: ") + NombreRuta() +
                    QStringLiteral(" de la tabla: TARIFAS ") + QStringLiteral("\r\n") +
                    QStringLiteral("¿ Está Ud. completamente seguro ? "),
                Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2, QStringLiteral("Eliminar Registro"));
            SetMousePointer(Puntero::Reloj);
        });
        // No or Cancel leaves the route untouched and refocuses the origin.
        if (respuesta != Msg::RespSi) {
            paso([this] { DcCiu[0]->SetFocus(); });
            return;
        }
        paso([this] {
            // The codes and names identify the route, the amounts are left empty, and the current
            // user goes to the service with it.
            m_servicio.Eliminar(
                {DcCiu[0]->BoundText(), DcCiu[1]->BoundText(), {}, {}, DcCiu[0]->Text(), DcCiu[1]->Text()},
                m_con.UsuarioActual);
        });
        // Nuevo clears both cities and the amounts and relists every rate.
        paso([this] { Nuevo(); });
    });
    SetMousePointer(Puntero::Normal);
}

void ForTar::Imprimir() {
    ImprimirListado(QStringLiteral("PPOPP"), QStringLiteral("CrTar.Rpt"));
}
