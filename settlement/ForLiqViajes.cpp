// The driver's trip list: loaded from the host manifests of the month ("&Relación"), shown in
// the two trip grids, and changed by hand (a manifest added with its amounts, or removed).
#include "settlement/ForLiq.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

#include <exception>

using namespace liq_internos;

namespace {

// Layout of one grid column as MostrarViajes applies it. A column with numero set gets the
// "Standard" format and right alignment, whatever fecha says. A column with fecha set gets the
// configured medium date format. A column with neither gets an empty format.
struct Columna {
    const char16_t* caption;
    // Converted through PixelesDeTwips, so 800 becomes (800 + 6) / 12 = 67 pixels and 100 becomes
    // 8.
    int twips;
    bool numero; // "Standard", right-aligned
    bool fecha;  // the configured medium date
    // False for the code columns (CodOri, CodDes): they stay in the bound data but are not shown.
    bool visible;
};

// Marks the window busy for the length of a load, also when it leaves by an exception.
class Ocupacion {
public:
    // Sets the flag on construction and sets it to false on destruction. It does not restore an
    // earlier value, so two nested Ocupacion on one flag end it at the inner one's exit.
    explicit Ocupacion(bool& bandera) : m_bandera(bandera) { m_bandera = true; }
    ~Ocupacion() { m_bandera = false; }
    // Copying is deleted, so only one object ever clears the flag.
    Ocupacion(const Ocupacion&) = delete;
    Ocupacion& operator=(const Ocupacion&) = delete;

private:
    bool& m_bandera;
};

} // namespace

// Each command runs only while Ocupada() is false, so a click that arrives during a load or a
// print is dropped rather than queued.
void ForLiq::ConectarViajes() {
    CmdRel.Click = [this] {
        if (!Ocupada()) Relacion();
    };
    CmdAdd.Click = [this] {
        if (!Ocupada()) AgregarViaje();
    };
    CmdEli.Click = [this] {
        if (!Ocupada()) QuitarViaje();
    };
    // A click on a row, or a move to another row, takes its manifest to the entry row.
    DgVia.RowColChange = [this] {
        // MostrarViajes raises m_ligandoViajes around SetDataSource. The row change that the
        // rebinding itself fires therefore does not copy a row into the entry boxes; a change the
        // clerk makes does.
        if (!m_ligandoViajes) ViajeElegido();
    };
    // Click and DblClick do not look at the flag: they only come from the clerk.
    DgVia.Click = [this] { ViajeElegido(); };
    DgVia.DblClick = [this] { ViajeElegido(); };

    // Every Enter that moves the focus goes through this helper, so a failure to focus is reported
    // with the retry box instead of leaving the key handler by an exception.
    const auto siguiente = [this](Control& proximo) {
        Reportando(m_con.Err(), CajaError::Reintentar, [this, &proximo] { Enfocar(proximo); });
    };
    // Each handler first passes the key through FiltrarTecla with the characters it allows. Enter
    // is swallowed (set to 0) so the box does not beep or insert it. An empty manifest or company
    // box keeps the focus.
    TxtPla.KeyPress = [this, siguiente](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("0123456789"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (!TxtPla.Text().isEmpty()) siguiente(TxtCia);
    };
    TxtCia.KeyPress = [this, siguiente](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("0123456789"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (!TxtCia.Text().isEmpty()) siguiente(MeVp);
    };
    MeVp.KeyPress = [this, siguiente](int& tecla) {
        // The amount boxes pass the "##" pattern. From MeVp, Enter always goes on to MeVa, even
        // with an empty amount; AgregarViaje checks it later.
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        siguiente(MeVa);
    };
    MeVa.KeyPress = [this, siguiente](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        // Enter in the advance box reaches the add command only while that command is enabled;
        // otherwise the focus stays where it is.
        if (CmdAdd.Enabled()) siguiente(CmdAdd);
    };
    TxtObs.KeyPress = [this, siguiente](int& tecla) {
        // The observations box passes an empty set of characters, and Enter goes on to the save
        // command only while it is enabled.
        tecla = m_con.FiltrarTecla(tecla, QString());
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (CmdGua.Enabled()) siguiente(CmdGua);
    };
}

// Runs the steps in order inside one Pasos. A step that leaves seguir false ends the chain, so the
// trip grids, the totals and the focus change happen only after CargarViajes reports a fresh load.
void ForLiq::Relacion() {
    Reloj(true);
    Pasos pasos = Manejador();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        bool seguir = false;
        // seguir starts false, so a step whose body stops before assigning it keeps the chain
        // stopped.
        paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
        if (!seguir) return;
        paso([&] {
            // An unknown driver stops the chain and sends the focus back to the driver box.
            seguir = BuscarConductor(TxtCdt.Text(), true);
            if (!seguir) Enfocar(TxtCdt);
        });
        if (!seguir) return;
        paso([&] { seguir = CargarViajes(TxtCdt.Text()); });
        if (!seguir) return;
        paso([this] { MostrarViajes(TxtCdt.Text()); });
        paso([this] { CalcularTotales(TxtCdt.Text(), false); });
        paso([this] { Enfocar(TxtPla); });
    });
    Reloj(false);
}

// m_cargando stays raised until the function leaves, also on an exception, so Ocupada() blocks the
// other commands meanwhile. The result is true only when the service load returned, and the list
// is then marked loaded.
bool ForLiq::CargarViajes(const QString& conductor) {
    Ocupacion ocupacion(m_cargando);
    bool cargada = false;
    Pasos pasos = Manejador();
    pasos.Ejecutar([&](Pasos::Paso paso) {
        bool seguir = true;
        // A list that is already loaded is not loaded again. The result stays false, so Relacion
        // also leaves the grids as they are.
        paso([&] { seguir = !RelacionCargada(); });
        if (!seguir) return;
        paso([&] { seguir = ValidarMesAno(true); });
        if (!seguir) return;
        // The load lets the window repaint now and then while it walks a long month.
        bool escrita = false;
        // The callback lets the window repaint during a long month; the service calls it at most
        // every 40 ms.
        paso([&] {
            Servicio().CargarViajes(conductor, mPeriodo, [this] { App().ProcesarEventos(); });
            escrita = true;
        });
        // escrita turns true only after the service call returned, so a failed load skips marking
        // the list loaded and locking the period.
        if (!escrita) return;
        paso([&] {
            cargada = true;
            MarcarRelacion(true);
            BloquearPeriodo(true);
            SoloReportar(m_con.Err(), [&] {
                // The balance is first reset to zero. A failed read, which SoloReportar only
                // reports, then leaves 0 instead of the balance of an earlier driver or month.
                mCifras.saldoAnterior = Moneda();
                mCifras.saldoAnterior = Servicio().SaldoAnterior(conductor, mPeriodo);
            });
        });
    });
    return cargada;
}

void ForLiq::MostrarViajes(const QString& conductor) {
    SoloReportar(m_con.Err(), [&] {
        const ClsIni& ini = m_con.Ini();
        const OrigenDatos lista = Servicio().ListaViajes(conductor);
        {
            // The scope ends right after the binding, so only the row changes fired by
            // SetDataSource are ignored.
            Ocupacion ligando(m_ligandoViajes);
            DgVia.SetDataSource(lista);
        }
        DgVia.SetCaption(QStringLiteral("RELACION DE VIAJES. Conductor: ") + conductor + QLatin1Char('-') +
                         LabCon.Caption());
        // Twelve columns in the order of the list query: manifest, company, vehicle, date,
        // completion date, origin code and name, destination code and name, advance, payment, and
        // the net that the query computes as payment minus advance.
        static const Columna viajes[] = {
            {u"Manifiesto", 800, false, false, true}, {u"Cia", 400, false, false, true},
            {u"Vehículo", 700, false, false, true},   {u"Fecha", 1100, false, true, true},
            {u"Cumplido", 1100, false, true, true},   {u"CodOri", 100, false, false, false},
            {u"Origen", 1000, false, false, true},    {u"CodDes", 100, false, false, false},
            {u"Destino", 1000, false, false, true},   {u"Anticipo", 1000, true, false, true},
            {u"Pagos", 1100, true, false, true},      {u"Total Neto", 1100, true, false, true},
        };
        // Applies as many entries as both the table and the grid have. Grid columns past the table
        // keep their layout, and table entries past the grid are ignored. ColumnasCambiadas is
        // called once at the end.
        const auto disponer = [&](Grilla& g, const auto& columnas) {
            for (int i = 0; i < int(std::size(columnas)) && i < g.NumColumnas(); ++i) {
                ColumnaGrilla& c = g.Columna(i);
                c.caption = QString::fromUtf16(columnas[i].caption);
                c.ancho = PixelesDeTwips(columnas[i].twips);
                c.visible = columnas[i].visible;
                // A numeric column takes "Standard", a date column the medium format, and any
                // other column an empty format. Only numeric columns have their alignment changed.
                c.formato = columnas[i].numero ? QStringLiteral("Standard")
                                               : (columnas[i].fecha ? ini.IniFmtMedio() : QString());
                if (columnas[i].numero) c.alineacion = Alineacion::Derecha;
            }
            g.ColumnasCambiadas();
        };
        disponer(DgVia, viajes);

        DgRes.SetDataSource(Servicio().ResumenRutas(conductor));
        // Five entries in the order of ResumenRutas: origin code and name, destination code and
        // name, and the count of trips.
        static const Columna rutas[] = {
            {u"CodOri", 100, false, false, false}, {u"Origen", 1200, false, false, true},
            {u"CodDes", 100, false, false, false}, {u"Destino", 1200, false, false, true},
            {u"Viajes", 700, false, false, true},
        };
        disponer(DgRes, rutas);
        // The count entry is not numeric, so it gets no "Standard" format. It is right-aligned
        // here by hand, which needs a second ColumnasCambiadas.
        DgRes.Columna(4).alineacion = Alineacion::Derecha;
        DgRes.ColumnasCambiadas();
    });
}

void ForLiq::ViajeElegido() {
    if (const auto error = Intentar([&] {
            // An empty grid, or no current row, leaves the entry boxes untouched; so does a row
            // whose manifest cell is blank.
            if (DgVia.Rows() < 1 || DgVia.Row() < 0) return;
            const QString manifiesto = DgVia.Texto(DgVia.Row(), 0);
            if (manifiesto.trimmed().isEmpty()) return;
            TxtPla.SetText(manifiesto);
            TxtCia.SetText(DgVia.Texto(DgVia.Row(), 1));
            Enfocar(TxtCia);
        }))
        ReportarError(m_con.Err(), CajaError::FalloDetalle, *error);
}

// The checks both manual commands start with: a driver, a loaded trip list, a manifest number
// above zero and a company.
bool ForLiq::EntradaViajeValida() {
    if (!m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt)) return false;
    if (!RelacionCargada()) {
        App().Mensajes().Mostrar(
            QStringLiteral("primero Haga clic en Relación para cargar los viajes del conductor ") +
                TxtCdt.Text(),
            Msg::Exclamacion, QStringLiteral("Relación de Viajes incorrecta"));
        // The focus moves to Relación only when that button is enabled.
        if (CmdRel.Enabled()) Enfocar(CmdRel);
        return false;
    }
    if (!m_con.ValidarCampo(TxtPla.Text(), QStringLiteral(">0"), TxtPla.ToolTip(), &TxtPla)) return false;
    return m_con.ValidarCampo(TxtCia.Text(), QString(), TxtCia.ToolTip(), &TxtCia);
}

void ForLiq::AgregarViaje() {
    const auto error = Intentar([&] {
        if (!EntradaViajeValida()) return;
        // The company is padded on the left with '0' up to the box's MaxLength before the amounts
        // are checked. The padded text is what the duplicate check and the new row use.
        TxtCia.SetText(m_con.Sql().RellenarIzquierda(TxtCia.Text(), TxtCia.MaxLength(), QLatin1Char('0')));
        if (!m_con.ValidarCampo(MeVp.Text(), QStringLiteral(">0"), MeVp.ToolTip(), &MeVp)) return;
        // An empty advance counts as 0, so only the payment must be above zero; the advance may be
        // 0.
        if (MeVa.Text().trimmed().isEmpty()) MeVa.SetText(QStringLiteral("0"));
        if (!m_con.ValidarCampo(MeVa.Text(), QStringLiteral(">=0"), MeVa.ToolTip(), &MeVa)) return;
        const Moneda pago = ImporteDeTexto(MeVp.Text());
        const Moneda anticipo = ImporteDeTexto(MeVa.Text());
        Reloj(true);
        const Liquidacion::ViajeManual viaje{TxtCdt.Text(), TxtPla.Text(), TxtCia.Text(),
                                             TxtVeh.Text(), pago,          anticipo};
        // A false result means the driver already has this manifest and company in the list, and
        // nothing was written. The clock is stopped here because the function returns before the
        // last Reloj(false).
        if (!Servicio().AgregarViaje(viaje, m_con.Ini().IniFecha())) {
            App().Mensajes().Mostrar(QStringLiteral("El manifiesto No. ") + TxtPla.Text() + QLatin1Char(' ') +
                                         TxtCia.Text() +
                                         QStringLiteral(" ya está registrado en esta liquidación!"),
                                     Msg::Exclamacion, QStringLiteral("Registro Duplicado"));
            Reloj(false);
            Enfocar(TxtPla);
            return;
        }
        MostrarViajes(TxtCdt.Text());
        CalcularTotales(TxtCdt.Text(), false);
        // After a row is added, the manifest, company and both amount boxes are set back to "0"
        // for the next entry.
        for (CajaTexto* c :
             {&TxtPla, &TxtCia, static_cast<CajaTexto*>(&MeVp), static_cast<CajaTexto*>(&MeVa)})
            c->SetText(QStringLiteral("0"));
        Enfocar(TxtPla);
        Reloj(false);
    });
    // On an exception the body's own Reloj(false) was skipped, so the clock is stopped here before
    // the error is reported.
    if (!error) return;
    Reloj(false);
    ReportarError(m_con.Err(), CajaError::FalloDetalle, *error);
}

void ForLiq::QuitarViaje() {
    if (const auto error = Intentar([&] {
            if (!EntradaViajeValida()) return;
            // Deletes only the driver's rows with this manifest and company. When none match,
            // nothing changes, yet the grids and totals are still redrawn.
            Servicio().QuitarViaje(TxtCdt.Text(), TxtPla.Text(), TxtCia.Text());
            MostrarViajes(TxtCdt.Text());
            CalcularTotales(TxtCdt.Text(), false);
            TxtPla.SetText(QStringLiteral("0"));
            TxtCia.SetText(QStringLiteral("0"));
            Enfocar(TxtPla);
        }))
        ReportarError(m_con.Err(), CajaError::FalloDetalle, *error);
}
