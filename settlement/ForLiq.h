#pragma once

#include "common/Manejadores.h"
#include "common/Moneda.h"
#include "settlement/Calculo.h"
#include "settlement/ServicioLiq.h"
#include "ui/Ventana.h"

#include <QString>
#include <memory>

class ModCon;
class ReportPrinter;

// The settlement window: a driver's month is prepared here. The window gathers the input, asks
// the questions and shows the results; the work is Liquidacion::Servicio's (ServicioLiq.h).
// The driver and vehicle come from the host system; "&Relación" builds the driver's trip list
// from the host manifests of the month; trips may be added or removed by hand; concept lines
// add earnings and deductions; every change recomputes the figures. "&Guardar" stores the
// settlement, "&Ver" brings a stored one back into the working rows and "&Eliminar" deletes
// it; "&Imprimir" prints its payment slip (also offered after a save).
class ForLiq : public Ventana {
public:
    explicit ForLiq(ModCon& con);
    ~ForLiq() override;

    // ---- Controls (names as the program's other windows and scripts know them) -------------
    Marco& FmeDat;
    Etiqueta& LbCdt;
    CajaTexto& TxtCdt;
    Boton& CmdExp;
    Etiqueta& LabCon;
    Etiqueta& LbVeh;
    CajaTexto& TxtVeh;

    Marco& FmePer;
    Etiqueta& LbMes;
    Lista& CboMes;
    Etiqueta& LbAno;
    CajaTexto& TxtAno;

    Pestanas& SSTab1;
    // Page 0, "Relación de Viajes".
    Grilla& DgVia;
    Grilla& DgRes;
    Etiqueta& LbPla;
    CajaTexto& TxtPla;
    Etiqueta& LbCia;
    CajaTexto& TxtCia;
    Etiqueta& LbVp;
    CajaMascara& MeVp;
    Etiqueta& LbVa;
    CajaMascara& MeVa;
    Boton& CmdAdd;
    Boton& CmdEli;
    Etiqueta& LbVia;
    Etiqueta& LabVia;
    Etiqueta& LbTot;
    Etiqueta& LabTot;
    Etiqueta& LbAnt;
    Etiqueta& LabAnt;
    Etiqueta& LbNet;
    Etiqueta& LabNet;
    Etiqueta& LbObs;
    CajaTexto& TxtObs;
    // Page 1, "Liquidación".
    Marco& Frame1;
    Etiqueta& LbBas;
    CajaMascara& MeBas;
    Etiqueta& LbAux;
    Etiqueta& LabAux;
    Etiqueta& LbSub;
    Etiqueta& LabSub;
    Etiqueta& LbOdv;
    Etiqueta& LabOdv;
    Etiqueta& LbOtr;
    Etiqueta& LabOtr;
    Etiqueta& LbDev;
    Etiqueta& LabDev;
    Marco& Frame3;
    Etiqueta& LbSeg;
    CajaMascara& MeSeg;
    Etiqueta& LbTan;
    Etiqueta& LabTan;
    Etiqueta& LbTel;
    CajaMascara& MeTel;
    Etiqueta& LbOde;
    Etiqueta& LabOde;
    Etiqueta& LbDed;
    Etiqueta& LabDed;
    Marco& FmeLiq;
    Etiqueta& LbSan;
    Etiqueta& labSan;
    Etiqueta& LbTdv;
    Etiqueta& LabTdv;
    Etiqueta& LbTde;
    Etiqueta& LabTde;
    Etiqueta& LbPag;
    Etiqueta& LabPag;
    Etiqueta& LbToc;
    Etiqueta& LabToc;
    Etiqueta& LbSal;
    Etiqueta& LabSal;
    Etiqueta& LbDetalle;
    Etiqueta& LbCon;
    ComboDatos& DcCon;
    Etiqueta& LbVal;
    CajaMascara& MeVal;
    Imagen& ImgAdd;
    Imagen& ImgDel;
    Grilla& DgCon;

    Boton& CmdNue;
    Boton& CmdGua;
    Boton& CmdRel;
    Boton& CmdVer;
    Boton& CmdImp;
    Boton& CmdDel;
    Boton& CmdSal;

    // The driver search list, hidden until F2 in the driver box; last, so it lies on top.
    Marco& FmeBus;
    ComboDatos& DcBus;

    // True once "&Relación" (or "&Ver") has loaded the driver's trip list.
    bool RelacionCargada() const;
    // The figures of the settlement as they are shown.
    const Liquidacion::Resultado& Figuras() const { return mFiguras; }

private:
    // The controls' captions, formats and layout; the wiring of each part's events.
    void Componer();
    void ConectarPeriodo();
    void ConectarConductor();
    void ConectarViajes();
    void ConectarConceptos();
    void ConectarCalculo();
    void ConectarGuardar();

    void Activar();
    void Desactivar();
    void Nuevo();
    void Salir();
    void Relacion();
    void AgregarViaje();
    void QuitarViaje();
    void ViajeElegido();
    void AgregarConcepto();
    void QuitarConcepto();
    void ConceptoElegido();
    void ImporteEditado(CajaMascara& caja, Moneda& importe);
    void Guardar();
    void Ver();
    void Eliminar();

    // Each routine below reports its own failures (retrying or report-only handler) and
    // returns what it says.

    // ---- Period, clearing ----------------------------------------------------------------------
    // Validates the month list and the year box and sets mPeriodo; with verificarBase the
    // host movement database of the year must exist (ValidaBaseDatos tells the user when it
    // does not). False, after the message and with the focus on the field, when refused; an
    // unexpected error is reported once (OK/Cancel) and gives False.
    bool ValidarMesAno(bool verificarBase);
    // "&Imprimir" (settlement/ForLiqImprimir.cpp).
    void ConectarImprimir();
    void Imprimir();
    // Deletes the driver's trip list and the whole concept working set. An error is reported
    // once (OK/Cancel).
    void BorrarTemporales(const QString& conductor);
    // Resets the entry fields, the default amounts and every figure; completa also empties the
    // driver. Raises ErrorEjecucion (callers run it as a step).
    void LimpiarPantalla(bool completa);
    // Every figure to zero (salary and social security stay). Never fails.
    void LimpiarTotales();
    void MarcarRelacion(bool cargada);

    // ---- Driver and vehicle ----------------------------------------------------------------------
    // Looks the driver up by identification or code; on success fixes TxtCdt (locked) and the
    // name, and with cargarVehiculo his first vehicle. False when not found (after the message)
    // or when the user gave up on an error.
    bool BuscarConductor(const QString& identificacion, bool cargarVehiculo);
    // Looks the plate up; on success fills TxtVeh and, with llenarConductor and no driver yet,
    // TxtCdt (not locked). False as BuscarConductor.
    bool BuscarVehiculo(const QString& placa, bool llenarConductor);
    // Shows the driver search list when hidden, hides it when shown.
    void MostrarBusqueda();

    // ---- Trip list -------------------------------------------------------------------------------
    // Builds the driver's trip list of the validated month, then locks the period and reads
    // the carried balance. True when built (an empty month included); False when a list is
    // loaded already, the period is refused, or the user gave up on an error (the driver's
    // earlier rows are gone then, and none of the new ones stays).
    bool CargarViajes(const QString& conductor);
    // Binds both trip grids to the driver's trip list and lays out their columns.
    void MostrarViajes(const QString& conductor);
    // The checks both manual commands start with.
    bool EntradaViajeValida();

    // ---- Concept lines ---------------------------------------------------------------------------
    // Binds the concept grid to the concept working set.
    void CargarConceptos();

    // ---- Figures ---------------------------------------------------------------------------------
    // Computes the allowance, other concepts, deductions and cash balance from the state and
    // shows every figure of the page "Liquidación".
    void CalcularLiquidacion();
    // Sums the driver's trip list (conceptos false) or the concept working set (true) into the
    // state, shows them and computes the rest. An error is reported once (OK/Cancel).
    void CalcularTotales(const QString& conductor, bool conceptos);

    // ---- Stored settlements ----------------------------------------------------------------------
    // True when the driver has a stored settlement for the month. With cargar the figures are
    // cleared first and the stored amounts, plate and remarks are loaded into the window (the
    // allowance and balances recomputed); with avisar the user is told when there is none.
    // False also when the user gave up on an error.
    bool ConsultarLiquidacion(const Liquidacion::Periodo& periodo, const QString& conductor, bool cargar,
                              bool avisar);
    // Before a save: manifests of the driver's trip list already stored in another settlement
    // are named and the user is asked whether to save all the same. True to go on (none
    // found, or Yes).
    bool ConfirmarViajesLiquidados(const QString& conductor);
    // The settlement as the window shows it now.
    Liquidacion::DatosLiquidacion DatosActuales(const QString& conductor) const;

    // The window's settlement service; raises ErrorEjecucion (91) once released.
    Liquidacion::Servicio& Servicio();
    // Locks or frees the month list and the year box together.
    void BloquearPeriodo(bool bloqueado);
    // The default social-security deduction: the minimum salary times the percentage, in
    // whole pesos.
    Moneda SeguridadPorDefecto() const;
    // An amount shown in a masked amount box (as typed: locale's decimal point, no grouping).
    void MostrarImporte(CajaMascara& caja, const Moneda& importe);
    // The text of an entry box read as the user's locale reads it; raises ErrorEjecucion (13)
    // when it is not a number.
    Moneda ImporteDeTexto(const QString& texto) const;
    // An amount box's text as an amount for a statement: as FormatoSql reads it, or, for a
    // figure copied from a grid with the locale's grouping, as the locale reads it. Raises
    // ErrorEjecucion (13) when it is no number.
    Moneda ImporteDeCaja(const QString& texto) const;
    // A figure label's caption.
    QString Figura(const Moneda& importe) const;
    // Gives the control the focus, showing first the tab page it lies on.
    void Enfocar(Control& control);
    // Focus back to the driver box when a save or delete is left; a failure to focus is
    // ignored, as the clerk is already looking at the error that ended the command.
    void VolverAlConductor();
    // The retrying handler of the window's commands: the pointer back to normal before asking.
    Pasos Manejador();
    void Reloj(bool activo);
    // A click or key that arrives while the trip list is loading (the load lets the window
    // repaint) is ignored: the load uses the window's service.
    bool Ocupada() const { return m_cargando; }

    ModCon& m_con;
    std::unique_ptr<Liquidacion::Servicio> mServicio;
    // The month and year last validated by ValidarMesAno; 0 when not validated.
    Liquidacion::Periodo mPeriodo;
    // The figures: what they are computed from, and the result.
    Liquidacion::Entrada mCifras;
    Liquidacion::Resultado mFiguras;
    float mCantViajes = 0;
    bool m_relacionCargada = false;
    bool m_cargando = false;
    // While the trip grid is being bound its row change is no person's choice.
    bool m_ligandoViajes = false;
    bool m_ligandoConceptos = false;
    // The month shown while the period is locked (a locked list keeps its entry).
    int m_mesBloqueado = -1;
    // The last print, kept while the window lives (its preview may still be open).
    std::shared_ptr<ReportPrinter> mReporte;
};
