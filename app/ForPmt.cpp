/*
 * The parameters window edits the program folder, the minimum salary, two percentages, the working
 * date and the version. Activar copies the stored settings into the boxes on each activation, and
 * Enter moves through the boxes in a fixed order. Aceptar validates every box in that order and
 * writes the single PARAMETROS row. Only once the row is saved does it copy the same values into
 * the settings. LbDir's tag records start-up mode, in which Aceptar continues the start and
 * Cancelar ends the program.
 */
#include "app/ForPmt.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Manejadores.h"
#include "common/Rutas.h"
#include "common/Valores.h"
#include "data/RecordCursor.h"
#include "ui/Aplicacion.h"
#include "ui/Formato.h"
#include "ui/Teclas.h"

#include <QFileInfo>

ForPmt::ForPmt(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForPmt")), Label1(Agregar<Etiqueta>(QStringLiteral("Label1"))),
      Combo1(Agregar<Lista>(QStringLiteral("Combo1"))), LbDir(Agregar<Etiqueta>(QStringLiteral("LbDir"))),
      TxtDir(Agregar<CajaTexto>(QStringLiteral("TxtDir"))),
      Label2(Agregar<Etiqueta>(QStringLiteral("Label2"))),
      MeSml(Agregar<CajaMascara>(QStringLiteral("MeSml"))),
      Label3(Agregar<Etiqueta>(QStringLiteral("Label3"))),
      MeSeg(Agregar<CajaMascara>(QStringLiteral("MeSeg"))),
      Label4(Agregar<Etiqueta>(QStringLiteral("Label4"))),
      MeFec(Agregar<CajaMascara>(QStringLiteral("MeFec"))),
      Label5(Agregar<Etiqueta>(QStringLiteral("Label5"))),
      MePor(Agregar<CajaMascara>(QStringLiteral("MePor"))),
      Command1(Agregar<Boton>(QStringLiteral("Command1"))),
      Command2(Agregar<Boton>(QStringLiteral("Command2"))), m_con(con) {
    SetCaption(QStringLiteral("Parámetros"));
    EstiloDeTrabajo();

    // Labels on the left, boxes on their right, one row each.
    Label1.SetCaption(QStringLiteral("Versión:"));
    LbDir.SetCaption(QStringLiteral("Ubicación:"));
    Label2.SetCaption(QStringLiteral("Salario Mínimo:"));
    Label3.SetCaption(QStringLiteral("% Dcto Seguro:"));
    Label4.SetCaption(QStringLiteral("Fecha Actual:"));
    Label5.SetCaption(QStringLiteral("% Auxilio de Desplazamiento:"));
    Disponer({
        {Label1, En(0, 0)},
        {Combo1, En(0, 1).Ancho(18).Alinear(Ajuste::Izquierda)},
        {LbDir, En(1, 0)},
        {TxtDir, En(1, 1).Ancho(36)},
        {Label2, En(2, 0)},
        {MeSml, En(2, 1).Ancho(16).Alinear(Ajuste::Izquierda)},
        {Label3, En(3, 0)},
        {MeSeg, En(3, 1).Ancho(16).Alinear(Ajuste::Izquierda)},
        {Label4, En(4, 0)},
        {MeFec, En(4, 1).Ancho(16).Alinear(Ajuste::Izquierda)},
        {Label5, En(5, 0)},
        {MePor, En(5, 1).Ancho(16).Alinear(Ajuste::Izquierda)},
    });

    // Opened from the menu unless Main says otherwise.
    SetModoInicio(false);
    TxtDir.SetToolTip(QStringLiteral("Ubicación de la Aplicación VARSEN"));
    TxtDir.SetMaxLength(240);
    // This default is replaced by the stored folder each time the window activates.
    TxtDir.SetText(QStringLiteral("c:\\Varsen30\\"));
    MeSml.SetToolTip(QStringLiteral("Salario Mínimo Legal"));
    MeSml.SetAlignment(Alineacion::Derecha);
    MeSml.SetFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
    MeSeg.SetToolTip(QStringLiteral("% de Descuento de Seguro"));
    MeSeg.SetAlignment(Alineacion::Derecha);
    MeFec.SetToolTip(QStringLiteral("Fecha Actual"));
    MePor.SetToolTip(QStringLiteral("% de Auxilio de Desplazamiento"));
    MePor.SetAlignment(Alineacion::Derecha);

    BotonesAlPie(*this, Command1, QStringLiteral("Aceptar"), Command2, QStringLiteral("Cancelar"));
    // Numbering runs after BotonesAlPie, so the tab order follows creation: the rows top to
    // bottom, then Aceptar and Cancelar.
    NumerarTabulacion(*this);

    Load = [this] {
        // The list is cleared before the items are added, so a second load does not duplicate
        // them. Index 0 is version 3 and index 1 is version 4, which is what Activar and Aceptar
        // assume.
        Combo1.Clear();
        Combo1.AddItem(QStringLiteral("Varsen 3.0"));
        Combo1.AddItem(QStringLiteral("Varsen 4.0"));
    };
    Activate = [this] { Activar(); };

    // Every edit box selects its whole text when it gains the focus.
    for (Control* caja :
         {static_cast<Control*>(&TxtDir), static_cast<Control*>(&MeSml), static_cast<Control*>(&MeSeg),
          static_cast<Control*>(&MeFec), static_cast<Control*>(&MePor)})
        caja->GotFocus = [this] { m_con.SeleccionarTexto(*this); };

    // Enter moves on through the fields; the amounts admit digits and the decimal symbol only.
    const auto siguiente = [this](Control& proximo) {
        // A failure to move the focus is reported with a retry option.
        Reportando(m_con.Err(), CajaError::Reintentar, [&] {
            // If the next control is disabled, the focus stays where it is, though the Enter is
            // still swallowed.
            if (proximo.Enabled()) proximo.SetFocus();
        });
    };
    Combo1.KeyPress = [this, siguiente](int& tecla) {
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        siguiente(TxtDir);
    };
    TxtDir.KeyPress = [this, siguiente](int& tecla) {
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        // An empty folder keeps the focus in TxtDir.
        if (!TxtDir.Text().isEmpty()) siguiente(MeSml);
    };
    const auto importe = [this, siguiente](Control& proximo) {
        // proximo is captured by reference. The controls are members of this window, so they
        // outlive these handlers.
        return [this, siguiente, &proximo](int& tecla) {
            // FiltrarTecla may replace the key, so the Enter check runs on its result.
            tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
            if (tecla != Tecla::Enter) return;
            tecla = 0;
            siguiente(proximo);
        };
    };
    // The Enter order is MeSml, MeSeg, MeFec, MePor, then Aceptar. MeFec gets no amount filter
    // because it holds a date.
    MeSml.KeyPress = importe(MeSeg);
    MeSeg.KeyPress = importe(MeFec);
    MePor.KeyPress = importe(Command1);
    MeFec.KeyPress = [this, siguiente](int& tecla) {
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        siguiente(MePor);
    };

    Command1.Click = [this] { Aceptar(); };
    Command2.Click = [this] { Cancelar(); };
}

bool ForPmt::ModoInicio() const {
    // A tag of "1" means start-up mode; a blank tag or "0" reads as 0, which is not start-up mode.
    return LbDir.Tag().trimmed().toDouble() > 0;
}

void ForPmt::SetModoInicio(bool inicio) {
    LbDir.SetTag(inicio ? QStringLiteral("1") : QStringLiteral("0"));
}

void ForPmt::Activar() {
    Pasos pasos(m_con.Err());
    pasos.Ejecutar([&](Pasos::Paso paso) {
        const ClsIni& ini = m_con.Ini();
        const QLocale& locale = App().Locale();
        paso([&] { TxtDir.SetText(ini.SysDirVarsen()); });
        paso([&] {
            // The amounts are written with the configured symbol, the same one LeerImporte uses in
            // Aceptar to read them back.
            MeSml.SetText(NumeroEnTexto(ini.IniSalMinimo(), m_con.SimboloDecimal()));
            MeSeg.SetText(NumeroEnTexto(ini.IniSeguro(), m_con.SimboloDecimal()));
            MePor.SetText(NumeroEnTexto(ini.IniPorcentaje(), m_con.SimboloDecimal()));
        });
        paso([&] {
            // The format and mask are set before the text, so the date is shown under the current
            // mask.
            MeFec.SetFormat(ini.IniFmtMedio());
            MeFec.SetMask(ini.IniMaskFec());
            MeFec.SetText(Formatear(ini.IniFecha(), ini.IniFmtCorto(), locale));
        });
        paso([&] {
            // Version 4 in the settings selects index 1; anything else selects version 3.
            Combo1.SetListIndex(ini.EsVersion4() ? 1 : 0);
            Combo1.SetFocus();
        });
    });
}

void ForPmt::Aceptar() {
    Pasos pasos(m_con.Err());
    pasos.Ejecutar([&](Pasos::Paso paso) {
        ClsIni& ini = m_con.Ini();
        const QLocale& locale = App().Locale();
        bool seguir = true;

        paso([&] {
            if (!m_con.Sql().ValidarLista(Combo1.ListIndex(), QStringLiteral("Versión"), true)) {
                Combo1.SetFocus();
                seguir = false;
            }
        });
        if (!seguir) return;
        paso([&] {
            // The trimmed folder is written back into the box before it is validated.
            TxtDir.SetText(TxtDir.Text().trimmed());
            seguir = m_con.ValidarCampo(TxtDir.Text(), QString(), TxtDir.ToolTip(), &TxtDir);
        });
        if (!seguir) return;
        paso([&] {
            seguir = m_con.ValidarCampo(MeSml.Text(), QStringLiteral(">0"), MeSml.ToolTip(), &MeSml);
        });
        if (!seguir) return;
        // A blank percentage counts as 0; anything else must be a number, never silently 0.
        const auto porcentajeValido = [&](CajaTexto& caja) {
            if (caja.Text().trimmed().isEmpty()) caja.SetText(QStringLiteral("0"));
            return m_con.ValidarCampo(caja.Text(), QStringLiteral(">=0"), caja.ToolTip(), &caja);
        };
        paso([&] { seguir = porcentajeValido(MeSeg); });
        if (!seguir) return;
        // A date that is not one is put back silently: the stored working date is kept.
        paso([&] {
            // Boxes are validated in the same order Enter walks them, with the date between the
            // two percentages.
            if (!m_con.TextoAFecha(MeFec.Text()))
                MeFec.SetText(Formatear(ini.IniFecha(), ini.IniFmtCorto(), locale));
        });
        paso([&] { seguir = porcentajeValido(MePor); });
        if (!seguir) return;
        paso([&] {
            // The folder must exist before anything is stored. A missing one returns the focus to
            // TxtDir.
            if (!m_con.Sql().ExisteRuta(TxtDir.Text(), QString(), true, true)) {
                TxtDir.SetFocus();
                seguir = false;
            }
        });
        if (!seguir) return;

        QString dir;
        // The folder that was checked, absolute: a start from another working directory, or
        // blanks kept around it, would leave a folder the next start cannot find.
        paso([&] {
            dir = m_con.Sql().BarraFinal(
                QFileInfo(ResolverRutaSinMayusculas(TxtDir.Text().trimmed())).absoluteFilePath());
        });

        // The row's values as the columns hold them; the boxes hold the user's texts.
        const auto importe = [&](const CajaTexto& caja) {
            // A box that does not read as a number throws TipoIncompatible. That fails this step
            // before any field of the row is set.
            const auto monto = LeerImporte(caja.Text(), m_con.SimboloDecimal());
            if (!monto)
                throw ErrorEjecucion(
                    NumErr::TipoIncompatible,
                    QStringLiteral("Tipos no coinciden: '%1' no es un número").arg(caja.Text()),
                    QStringLiteral("ForPmt"));
            return *monto;
        };
        // The version is read once here and used for both the row and the settings.
        const bool version4 = Combo1.ListIndex() == 1;

        RecordCursor cursor;
        paso([&] {
            cursor.AbrirConsulta(m_con.Sql().ArmarSelect(QStringLiteral("*"), QStringLiteral("PARAMETROS")),
                                 ini.IniCnnLiquida(), BloqueoCursor::Edicion, QStringLiteral("Parametros"));
        });
        // If the query could not be opened, nothing is written.
        if (!cursor.Abierta()) return;
        paso([&] {
            // PARAMETROS holds one row: the first one is edited if there is one, otherwise a new
            // row is added.
            if (cursor.NumRegistros() > 0)
                cursor.Mover(Movimiento::Primero);
            else
                cursor.Agregar();
        });
        Moneda salario, seguro, porcentaje;
        QDate fecha;
        // All values are converted in one step before the first FijarCampo, so a bad box fails
        // before the row is touched.
        paso([&] {
            salario = importe(MeSml);
            seguro = importe(MeSeg);
            porcentaje = importe(MePor);
            // This conversion normally succeeds, because a bad date was already replaced by the
            // stored one during validation.
            const auto f = m_con.TextoAFecha(MeFec.Text());
            if (!f)
                throw ErrorEjecucion(
                    NumErr::TipoIncompatible,
                    QStringLiteral("Tipos no coinciden: '%1' no es una fecha").arg(MeFec.Text()),
                    QStringLiteral("ForPmt"));
            fecha = *f;
        });
        paso([&] {
            cursor.FijarCampo(QStringLiteral("PAR_DIR"), dir);
            // PAR_SML keeps the Moneda, and the percentages are stored as doubles.
            cursor.FijarCampo(QStringLiteral("PAR_SML"), QVariant::fromValue(salario));
            cursor.FijarCampo(QStringLiteral("PAR_SEG"), seguro.ADouble());
            cursor.FijarCampo(QStringLiteral("PAR_FEC"), fecha);
            cursor.FijarCampo(QStringLiteral("PAR_POR"), porcentaje.ADouble());
            // The table stores 4 or 3, while the settings below get 2 or 1 for the same choice.
            cursor.FijarCampo(QStringLiteral("PAR_VER"), version4 ? 4 : 3);
            cursor.Guardar();
        });
        paso([&] {
            // The settings change only when the save reports at least one stored row. Otherwise
            // the cursor is closed and Aceptar stops.
            if (cursor.RegistrosGuardados() < 1) {
                cursor.Cerrar();
                seguir = false;
                return;
            }
            ini.SetSysDirVarsen(dir);
            ini.SetIniSalMinimo(salario);
            ini.SetIniSeguro(float(seguro.ADouble()));
            ini.SetIniPorcentaje(float(porcentaje.ADouble()));
            ini.SetIniFecha(fecha);
            ini.SetSysVersion(version4 ? 2 : 1);
            cursor.Cerrar();
        });
        if (!seguir) return;

        // In start-up mode, Continuar is set and the window unloads. Otherwise the focus goes back
        // to the folder for further edits.
        if (ModoInicio()) {
            paso([&] {
                m_con.Continuar = true;
                Descargar();
            });
        } else {
            paso([&] { TxtDir.SetFocus(); });
        }
    });
}

void ForPmt::Cancelar() {
    // The mode is read before unloading, because it lives on LbDir's tag.
    const bool inicio = ModoInicio();
    m_con.Descargar(*this);
    // Cancelling during start-up ends the program.
    if (inicio) m_con.TerminarAplicacion();
}
