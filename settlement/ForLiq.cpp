/*
 * The settlement window for one driver and month. The constructor creates every control, lays them
 * out in Componer and wires each area of behaviour (period, driver, trips, concepts, calculation,
 * saving, printing) in its own Conectar method. The handlers share mServicio, which is created on
 * the first activation and released on leaving. They also share mCifras (the inputs for
 * Liquidacion::Calcular), mFiguras, mCantViajes, mPeriodo, the loaded-list flag and the locked
 * month. Handlers run their work as steps of a Pasos from Manejador, so a failure goes to the
 * application's error handler and the mouse pointer comes back. The window's Tag "I" records that
 * the one-time setup in Activar has run.
 */
#include "settlement/ForLiq.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"
#include "ui/Formato.h"
#include "ui/Teclas.h"

using namespace liq_internos;

namespace {

// Figures stand out from the captions as read-only boxes.
constexpr Color FondoFigura = Rgb(234, 239, 247);
// The colour of the driver's name in LabCon.
constexpr Color TextoNombre = Rgb(0, 0, 128);

} // namespace

// Each control is made by Agregar under the name it is known by. The tab control is given two
// pages, which Componer captions and fills as pages 0 and 1.
ForLiq::ForLiq(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForLiq")), FmeDat(Agregar<Marco>(QStringLiteral("FmeDat"))),
      LbCdt(Agregar<Etiqueta>(QStringLiteral("LbCdt"))), TxtCdt(Agregar<CajaTexto>(QStringLiteral("TxtCdt"))),
      CmdExp(Agregar<Boton>(QStringLiteral("CmdExp"))), LabCon(Agregar<Etiqueta>(QStringLiteral("LabCon"))),
      LbVeh(Agregar<Etiqueta>(QStringLiteral("LbVeh"))), TxtVeh(Agregar<CajaTexto>(QStringLiteral("TxtVeh"))),
      FmePer(Agregar<Marco>(QStringLiteral("FmePer"))), LbMes(Agregar<Etiqueta>(QStringLiteral("LbMes"))),
      CboMes(Agregar<Lista>(QStringLiteral("CboMes"))), LbAno(Agregar<Etiqueta>(QStringLiteral("LbAno"))),
      TxtAno(Agregar<CajaTexto>(QStringLiteral("TxtAno"))),
      SSTab1(Agregar<Pestanas>(QStringLiteral("SSTab1"), 2)), DgVia(Agregar<Grilla>(QStringLiteral("DgVia"))),
      DgRes(Agregar<Grilla>(QStringLiteral("DgRes"))), LbPla(Agregar<Etiqueta>(QStringLiteral("LbPla"))),
      TxtPla(Agregar<CajaTexto>(QStringLiteral("TxtPla"))), LbCia(Agregar<Etiqueta>(QStringLiteral("LbCia"))),
      TxtCia(Agregar<CajaTexto>(QStringLiteral("TxtCia"))), LbVp(Agregar<Etiqueta>(QStringLiteral("LbVp"))),
      MeVp(Agregar<CajaMascara>(QStringLiteral("MeVp"))), LbVa(Agregar<Etiqueta>(QStringLiteral("LbVa"))),
      MeVa(Agregar<CajaMascara>(QStringLiteral("MeVa"))), CmdAdd(Agregar<Boton>(QStringLiteral("CmdAdd"))),
      CmdEli(Agregar<Boton>(QStringLiteral("CmdEli"))), LbVia(Agregar<Etiqueta>(QStringLiteral("LbVia"))),
      LabVia(Agregar<Etiqueta>(QStringLiteral("LabVia"))), LbTot(Agregar<Etiqueta>(QStringLiteral("LbTot"))),
      LabTot(Agregar<Etiqueta>(QStringLiteral("LabTot"))), LbAnt(Agregar<Etiqueta>(QStringLiteral("LbAnt"))),
      LabAnt(Agregar<Etiqueta>(QStringLiteral("LabAnt"))), LbNet(Agregar<Etiqueta>(QStringLiteral("LbNet"))),
      LabNet(Agregar<Etiqueta>(QStringLiteral("LabNet"))), LbObs(Agregar<Etiqueta>(QStringLiteral("LbObs"))),
      TxtObs(Agregar<CajaTexto>(QStringLiteral("TxtObs"))), Frame1(Agregar<Marco>(QStringLiteral("Frame1"))),
      LbBas(Agregar<Etiqueta>(QStringLiteral("LbBas"))), MeBas(Agregar<CajaMascara>(QStringLiteral("MeBas"))),
      LbAux(Agregar<Etiqueta>(QStringLiteral("LbAux"))), LabAux(Agregar<Etiqueta>(QStringLiteral("LabAux"))),
      LbSub(Agregar<Etiqueta>(QStringLiteral("LbSub"))), LabSub(Agregar<Etiqueta>(QStringLiteral("LabSub"))),
      LbOdv(Agregar<Etiqueta>(QStringLiteral("LbOdv"))), LabOdv(Agregar<Etiqueta>(QStringLiteral("LabOdv"))),
      LbOtr(Agregar<Etiqueta>(QStringLiteral("LbOtr"))), LabOtr(Agregar<Etiqueta>(QStringLiteral("LabOtr"))),
      LbDev(Agregar<Etiqueta>(QStringLiteral("LbDev"))), LabDev(Agregar<Etiqueta>(QStringLiteral("LabDev"))),
      Frame3(Agregar<Marco>(QStringLiteral("Frame3"))), LbSeg(Agregar<Etiqueta>(QStringLiteral("LbSeg"))),
      MeSeg(Agregar<CajaMascara>(QStringLiteral("MeSeg"))), LbTan(Agregar<Etiqueta>(QStringLiteral("LbTan"))),
      LabTan(Agregar<Etiqueta>(QStringLiteral("LabTan"))), LbTel(Agregar<Etiqueta>(QStringLiteral("LbTel"))),
      MeTel(Agregar<CajaMascara>(QStringLiteral("MeTel"))), LbOde(Agregar<Etiqueta>(QStringLiteral("LbOde"))),
      LabOde(Agregar<Etiqueta>(QStringLiteral("LabOde"))), LbDed(Agregar<Etiqueta>(QStringLiteral("LbDed"))),
      LabDed(Agregar<Etiqueta>(QStringLiteral("LabDed"))), FmeLiq(Agregar<Marco>(QStringLiteral("FmeLiq"))),
      LbSan(Agregar<Etiqueta>(QStringLiteral("LbSan"))), labSan(Agregar<Etiqueta>(QStringLiteral("labSan"))),
      LbTdv(Agregar<Etiqueta>(QStringLiteral("LbTdv"))), LabTdv(Agregar<Etiqueta>(QStringLiteral("LabTdv"))),
      LbTde(Agregar<Etiqueta>(QStringLiteral("LbTde"))), LabTde(Agregar<Etiqueta>(QStringLiteral("LabTde"))),
      LbPag(Agregar<Etiqueta>(QStringLiteral("LbPag"))), LabPag(Agregar<Etiqueta>(QStringLiteral("LabPag"))),
      LbToc(Agregar<Etiqueta>(QStringLiteral("LbToc"))), LabToc(Agregar<Etiqueta>(QStringLiteral("LabToc"))),
      LbSal(Agregar<Etiqueta>(QStringLiteral("LbSal"))), LabSal(Agregar<Etiqueta>(QStringLiteral("LabSal"))),
      LbDetalle(Agregar<Etiqueta>(QStringLiteral("LbDetalle"))),
      LbCon(Agregar<Etiqueta>(QStringLiteral("LbCon"))), DcCon(Agregar<ComboDatos>(QStringLiteral("DcCon"))),
      LbVal(Agregar<Etiqueta>(QStringLiteral("LbVal"))), MeVal(Agregar<CajaMascara>(QStringLiteral("MeVal"))),
      ImgAdd(Agregar<Imagen>(QStringLiteral("ImgAdd"))), ImgDel(Agregar<Imagen>(QStringLiteral("ImgDel"))),
      DgCon(Agregar<Grilla>(QStringLiteral("DgCon"))), CmdNue(Agregar<Boton>(QStringLiteral("CmdNue"))),
      CmdGua(Agregar<Boton>(QStringLiteral("CmdGua"))), CmdRel(Agregar<Boton>(QStringLiteral("CmdRel"))),
      CmdVer(Agregar<Boton>(QStringLiteral("CmdVer"))), CmdImp(Agregar<Boton>(QStringLiteral("CmdImp"))),
      CmdDel(Agregar<Boton>(QStringLiteral("CmdDel"))), CmdSal(Agregar<Boton>(QStringLiteral("CmdSal"))),
      FmeBus(Agregar<Marco>(QStringLiteral("FmeBus"))), DcBus(Agregar<ComboDatos>(QStringLiteral("DcBus"))),
      m_con(con) {
    // Caption and style come first, then the layout, and only then the initial values that are
    // written into the laid-out boxes.
    SetCaption(Version::Producto + QStringLiteral(" Liquidación"));
    EstiloDeTrabajo();
    Componer();

    // No trip list is loaded yet; the amounts start at zero.
    MarcarRelacion(false);
    MeTel.SetText(QStringLiteral("0"));
    MeVal.SetText(QStringLiteral("0"));

    // Activate fires on every activation. The one-time part of Activar is skipped once the
    // window's Tag is "I".
    Activate = [this] { Activar(); };
    Deactivate = [this] { Desactivar(); };
    CmdNue.Click = [this] {
        if (!Ocupada()) Nuevo();
    };
    CmdSal.Click = [this] {
        if (!Ocupada()) Salir();
    };
    // Closed any other way (its close box, Alt+F4), the window leaves no work rows behind
    // either: "&Salir" has already cleared them and let go of the service.
    Unload = [this](bool&) {
        // A live service here means Salir has not run: the work rows of the driver in TxtCdt are
        // deleted, then the service is released.
        if (mServicio) {
            if (!TxtCdt.Text().isEmpty()) BorrarTemporales(TxtCdt.Text());
            mServicio.reset();
        }
    };
    // Each Conectar method installs the event handlers for one area of the window, once the
    // controls exist and are laid out.
    ConectarPeriodo();
    ConectarConductor();
    ConectarViajes();
    ConectarConceptos();
    ConectarCalculo();
    ConectarGuardar();
    ConectarImprimir();

    // Every entry box selects its whole text when it receives the focus.
    for (const auto& c : Controles())
        if ((c->Tipo() == TipoControl::CajaTexto || c->Tipo() == TipoControl::CajaMascara) && !c->GotFocus)
            c->GotFocus = [this] { m_con.SeleccionarTexto(*this); };
}

ForLiq::~ForLiq() = default;

// ---------------------------------------------------------------------------------------------
// Layout.

void ForLiq::Componer() {
    const auto rotulo = [](Etiqueta& e, const QString& texto) { e.SetCaption(texto); };
    // Figures are read-only labels: right-aligned, tinted and starting at "0.00". LimpiarTotales
    // resets them to the same text.
    const auto figura = [](Etiqueta& e) {
        e.SetAlignment(Alineacion::Derecha);
        e.SetColorFondo(FondoFigura);
        e.SetCaption(QStringLiteral("0.00"));
    };
    const auto importe = [](CajaMascara& c) {
        c.SetAlignment(Alineacion::Derecha);
        // The second section of the format applies to negatives, so -1234.5 shows as "(1,234.50)"
        // with the locale's separators.
        c.SetFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
    };
    // Amounts and figures are as wide as "(99.999.999,99)".
    constexpr double Cifra = 14;

    // Driver and period on top, the tab control under them, the commands at the foot; the
    // driver search list lies over the top of the tab control.
    FmeDat.SetCaption(QStringLiteral("Conductor:"));
    FmePer.SetCaption(QStringLiteral("Período:"));
    // The driver search list stays hidden until it is needed. The layout places it over the top of
    // the tab control, spanning both columns.
    FmeBus.SetVisible(false);
    // Opaque, as it covers the top of the tab control.
    FmeBus.SetColorFondo(BackColor());
    // Row 0 holds the driver and the period, and row 1 holds the tab control across both columns.
    // Stretching column 0 and row 1 gives every extra pixel to the tab control, and the commands
    // sit centred in the footer.
    Disponer({
                 {FmeDat, En(0, 0)},
                 {FmePer, En(0, 1)},
                 {SSTab1, En(1, 0).Abarca(1, 2)},
                 {FmeBus, En(1, 0).Abarca(1, 2).Alinear(Ajuste::Izquierda).Arriba()},
             })
        .EstirarColumna(0)
        .EstirarFila(1)
        .Pie({&CmdNue, &CmdGua, &CmdRel, &CmdVer, &CmdImp, &CmdDel, &CmdSal}, Ajuste::Centro);

    rotulo(LbCdt, QStringLiteral("Cédula:"));
    TxtCdt.SetToolTip(QStringLiteral("CEDULA DEL CONDUCTOR"));
    // Eleven characters by default. Activar raises the limit to 16 when the configuration reports
    // version 4.
    TxtCdt.SetMaxLength(11);
    CmdExp.SetToolTip(QStringLiteral("Ver Conductor"));
    CmdExp.SetPicture(QStringLiteral("liq_buscar.png"));
    LabCon.SetColorTexto(TextoNombre);
    rotulo(LbVeh, QStringLiteral("Vehículo:"));
    TxtVeh.SetToolTip(QStringLiteral("Placa del vehículo"));
    TxtVeh.SetMaxLength(10);
    // Column 3 stretches, so the driver's name takes the spare width of the frame.
    Disponer(FmeDat,
             {
                 {LbCdt, En(0, 0)},
                 {TxtCdt, En(0, 1).Ancho(14)},
                 {CmdExp, En(0, 2)},
                 {LabCon, En(0, 3).Ancho(36)},
                 {LbVeh, En(1, 0)},
                 {TxtVeh, En(1, 1).Ancho(10).Alinear(Ajuste::Izquierda)},
             })
        .EstirarColumna(3);

    rotulo(LbMes, QStringLiteral("Mes:"));
    CboMes.SetToolTip(QStringLiteral("Mes A liquidar"));
    rotulo(LbAno, QStringLiteral("Año:"));
    TxtAno.SetToolTip(QStringLiteral("Año"));
    // Four characters match ValidarMesAno, which rejects a year shorter than four.
    TxtAno.SetMaxLength(4);
    TxtAno.SetAlignment(Alineacion::Derecha);
    Disponer(FmePer, {
                         {LbMes, En(0, 0)},
                         {CboMes, En(0, 1).Ancho(14)},
                         {LbAno, En(1, 0)},
                         {TxtAno, En(1, 1).Ancho(5).Alinear(Ajuste::Izquierda)},
                     });

    Disponer(FmeBus, {{DcBus, En(0, 0).Ancho(72)}});

    SSTab1.SetTabCaption(0, QStringLiteral("Relación de Viajes"));
    SSTab1.SetTabCaption(1, QStringLiteral("Liquidación"));

    // Page 0: the trip list over everything; below it the trips per route on the left and, on
    // their right, the manual entry row, the trip totals and the remarks.
    rotulo(LbPla, QStringLiteral("Manifiesto"));
    TxtPla.SetToolTip(QStringLiteral("Número de manifiesto"));
    TxtPla.SetMaxLength(9);
    TxtPla.SetAlignment(Alineacion::Derecha);
    rotulo(LbCia, QStringLiteral("Cia:"));
    TxtCia.SetToolTip(QStringLiteral("Compañia"));
    // LimpiarPantalla puts "0" back into this box, not an empty text.
    TxtCia.SetMaxLength(2);
    TxtCia.SetAlignment(Alineacion::Derecha);
    rotulo(LbVp, QStringLiteral("Valor:"));
    MeVp.SetToolTip(QStringLiteral("Valor Flete / planilla"));
    importe(MeVp);
    rotulo(LbVa, QStringLiteral("Anticipo:"));
    MeVa.SetToolTip(QStringLiteral("Valor Anticipo / planilla"));
    importe(MeVa);
    CmdAdd.SetToolTip(QStringLiteral("Agregar Planilla a la liquidación"));
    CmdAdd.SetPicture(QStringLiteral("liq_agregar.png"));
    CmdEli.SetToolTip(QStringLiteral("Quitar Planilla"));
    CmdEli.SetPicture(QStringLiteral("liq_quitar.png"));
    rotulo(LbVia, QStringLiteral("Total Viajes ..."));
    figura(LabVia);
    LabVia.SetToolTip(QStringLiteral("Cantidad de viajes"));
    rotulo(LbAnt, QStringLiteral("Total Anticipos ..."));
    figura(LabAnt);
    LabAnt.SetToolTip(QStringLiteral("Anticipos"));
    rotulo(LbTot, QStringLiteral("Total por Conductor..."));
    figura(LabTot);
    rotulo(LbNet, QStringLiteral("Total Neto ..."));
    figura(LabNet);
    LabNet.SetToolTip(QStringLiteral("Neto (Total - Anticipos)"));
    rotulo(LbObs, QStringLiteral("Observaciones:"));
    TxtObs.SetMaxLength(100);
    // The trip grid spans all eight columns on top. The route grid fills column 0 of rows 1 to 7,
    // and column 0 stretches, so the route grid takes the width left over by the entry row.
    Disponer(&SSTab1, 0,
             {
                 {DgVia, En(0, 0).Abarca(1, 8).Alto(14)},
                 {DgRes, En(1, 0).Abarca(7, 1).Ancho(44).Alto(10)},
                 {LbPla, En(1, 1)},
                 {LbCia, En(1, 2)},
                 {LbVp, En(1, 3)},
                 {LbVa, En(1, 4)},
                 {TxtPla, En(2, 1).Ancho(10).Alinear(Ajuste::Izquierda)},
                 {TxtCia, En(2, 2).Ancho(3).Alinear(Ajuste::Izquierda)},
                 {MeVp, En(2, 3).Ancho(Cifra).Alinear(Ajuste::Izquierda)},
                 {MeVa, En(2, 4).Ancho(Cifra).Alinear(Ajuste::Izquierda)},
                 {CmdAdd, En(2, 5)},
                 {CmdEli, En(2, 6)},
                 {LbVia, En(3, 1).Abarca(1, 2)},
                 {LabVia, En(3, 3).Ancho(Cifra).Alinear(Ajuste::Izquierda)},
                 {LbTot, En(3, 4).Abarca(1, 3)},
                 {LabTot, En(3, 7).Ancho(Cifra)},
                 {LbAnt, En(4, 1).Abarca(1, 2)},
                 {LabAnt, En(4, 3).Ancho(Cifra).Alinear(Ajuste::Izquierda)},
                 {LbNet, En(4, 4).Abarca(1, 3)},
                 {LabNet, En(4, 7).Ancho(Cifra)},
                 {LbObs, En(5, 1).Abarca(1, 7)},
                 {TxtObs, En(6, 1).Abarca(1, 7)},
             })
        .EstirarColumna(0)
        .EstirarFila(0, 3)
        .EstirarFila(7);

    // Page 1: what is earned, what is deducted and the settlement, each frame a caption and
    // its figure on every row; under them the other concepts.
    const auto marco = [this, &figura, &importe,
                        Cifra](Marco& m, const QString& texto,
                               std::initializer_list<std::pair<Etiqueta*, Control*>> filas) {
        m.SetCaption(texto);
        // n counts every pair, null ones too, so a null pair leaves a blank row. In Frame3 the
        // fifth pair is null, which puts "TOTAL DEDUCCIONES" on row 5, level with "TOTAL
        // DEVENGADO" in Frame1.
        int n = 0;
        for (const auto& [rot, valor] : filas) {
            if (rot) {
                Disponer(m, {{*rot, En(n, 0)}, {*valor, En(n, 1).Ancho(Cifra)}});
                // The value's control type decides its style. Any value that is not an Etiqueta is
                // cast to CajaMascara, so only those two kinds may be passed.
                if (valor->Tipo() == TipoControl::Etiqueta)
                    figura(static_cast<Etiqueta&>(*valor));
                else
                    importe(static_cast<CajaMascara&>(*valor));
            }
            ++n;
        }
        // An empty call reaches the frame's layout, once every row is placed, to stretch the
        // caption column.
        Disponer(m, {}).EstirarColumna(0);
    };
    rotulo(LbBas, QStringLiteral("Salario Básico:"));
    rotulo(LbAux, QStringLiteral("Auxilio  Desplazamiento:"));
    rotulo(LbSub, QStringLiteral("Sub - Total  (Bas+Aux) ..."));
    rotulo(LbOdv, QStringLiteral("Otros Devengados :"));
    rotulo(LbOtr, QStringLiteral("Otros Conceptos ..."));
    rotulo(LbDev, QStringLiteral("TOTAL DEVENGADO ..."));
    // The rows follow the order of Liquidacion::Resultado: B, X, B + X, V, O, and T + V.
    marco(Frame1, QStringLiteral("Devengado:"),
          {{&LbBas, &MeBas},
           {&LbAux, &LabAux},
           {&LbSub, &LabSub},
           {&LbOdv, &LabOdv},
           {&LbOtr, &LabOtr},
           {&LbDev, &LabDev}});
    MeBas.SetToolTip(QStringLiteral("SALARIO BASICO"));
    LabAux.SetToolTip(QStringLiteral("Auxilio de Desplazamiento"));
    LabSub.SetToolTip(QStringLiteral("Subtotal "));
    LabOdv.SetToolTip(QStringLiteral("Total Otros Devengados"));
    LabOtr.SetToolTip(QStringLiteral("Total Otros Conceptos"));
    LabDev.SetToolTip(QStringLiteral("Total Devengado"));

    rotulo(LbSeg, QStringLiteral("Seguridad Social:"));
    rotulo(LbTan, QStringLiteral("Total Anticipos Varios ..."));
    rotulo(LbTel, QStringLiteral("Anticipo Teléfono:"));
    rotulo(LbOde, QStringLiteral("Total Otras Deducciones ..."));
    rotulo(LbDed, QStringLiteral("TOTAL DEDUCCIONES ..."));
    marco(Frame3, QStringLiteral("Deducciones:"),
          {{&LbSeg, &MeSeg},
           {&LbTan, &LabTan},
           {&LbTel, &MeTel},
           {&LbOde, &LabOde},
           {nullptr, nullptr},
           {&LbDed, &LabDed}});
    MeSeg.SetToolTip(QStringLiteral("DCTO. SEGURIDAD SOCIAL"));
    LabTan.SetToolTip(QStringLiteral("Total Anticipos "));
    MeTel.SetToolTip(QStringLiteral("ANTICIPO TELEFONO"));
    LabOde.SetToolTip(QStringLiteral("Total Otros Deducidos"));
    LabDed.SetToolTip(QStringLiteral("Total deducido"));

    rotulo(LbSan, QStringLiteral("Saldo mes Anterior ..."));
    rotulo(LbTdv, QStringLiteral("Sub-Total Devengado ..."));
    rotulo(LbTde, QStringLiteral("Total Deducido ...."));
    rotulo(LbPag, QStringLiteral("Saldo a Pagar ..."));
    rotulo(LbToc, QStringLiteral("Total Otros Conceptos ..."));
    rotulo(LbSal, QStringLiteral("Saldo Real en Caja .."));
    // The figures are shown in the order the payroll sheet reads them: the previous balance, B +
    // X, E, the balance to pay, O, and the real cash balance.
    marco(FmeLiq, QStringLiteral("Liquidación :"),
          {{&LbSan, &labSan},
           {&LbTdv, &LabTdv},
           {&LbTde, &LabTde},
           {&LbPag, &LabPag},
           {&LbToc, &LabToc},
           {&LbSal, &LabSal}});

    rotulo(LbDetalle, QStringLiteral("- DETALLE DE OTROS CONCEPTOS -"));
    LbDetalle.SetAlignment(Alineacion::Centro);
    rotulo(LbCon, QStringLiteral("Concepto"));
    DcCon.SetToolTip(QStringLiteral("Concepto Devengado / Deducido"));
    rotulo(LbVal, QStringLiteral("Valor"));
    MeVal.SetToolTip(QStringLiteral("VALOR OTRO CONCEPTO "));
    importe(MeVal);
    ImgAdd.SetPicture(QStringLiteral("liq_agregar.png"));
    ImgDel.SetPicture(QStringLiteral("liq_quitar.png"));
    // The frames span the columns of the entry row of the other concepts.
    Disponer(&SSTab1, 1,
             {
                 {Frame1, En(0, 0).Abarca(1, 2)},
                 {Frame3, En(0, 2).Abarca(1, 2)},
                 {FmeLiq, En(0, 4).Abarca(1, 3)},
                 {LbDetalle, En(1, 0).Abarca(1, 7)},
                 {LbCon, En(2, 0).Alinear(Ajuste::Derecha)},
                 {DcCon, En(2, 1).Abarca(1, 2).Ancho(36)},
                 {LbVal, En(2, 3).Alinear(Ajuste::Derecha)},
                 {MeVal, En(2, 4).Ancho(Cifra).Alinear(Ajuste::Izquierda)},
                 {ImgAdd, En(2, 5).Alinear(Ajuste::Izquierda)},
                 {ImgDel, En(2, 6).Alinear(Ajuste::Izquierda)},
                 {DgCon, En(3, 1).Abarca(1, 4).Alto(9)},
             })
        .EstirarFila(3)
        .EstirarColumna(6);

    // The tooltips are held as UTF-16 literals and converted with fromUtf16, so accented text
    // survives without a source-encoding setting.
    for (const auto& b : std::initializer_list<std::pair<Boton*, const char16_t*>>{
             {&CmdNue, u"Nueva Liquidación"},
             {&CmdGua, u"Guardar Liquidación"},
             {&CmdRel, u"Ver Relación de viajes"},
             {&CmdVer, u"Ver Liquidación"},
             {&CmdImp, u"Imprime liquidación"},
             {&CmdDel, u"Elimina Liquidación"},
             {&CmdSal, u"Salir de esta sección"},
         })
        b.first->SetToolTip(QString::fromUtf16(b.second));
    // The '&' marks the access key, so Alt+N, Alt+G and so on press the buttons.
    CmdNue.SetCaption(QStringLiteral("&Nuevo"));
    CmdGua.SetCaption(QStringLiteral("&Guardar"));
    CmdRel.SetCaption(QStringLiteral("&Relación"));
    CmdVer.SetCaption(QStringLiteral("&Ver"));
    CmdImp.SetCaption(QStringLiteral("&Imprimir"));
    CmdDel.SetCaption(QStringLiteral("&Eliminar"));
    CmdSal.SetCaption(QStringLiteral("&Salir"));
    // Printing comes later.

    // Tahoma throughout; the driver's name and the balances in bold.
    for (const auto& c : Controles()) {
        Fuente f = c->Letra();
        f.familia = QStringLiteral("Tahoma");
        f.puntos = 8.25;
        c->SetLetra(f);
    }
    for (Etiqueta* e :
         {&LabCon, &LabDev, &LabDed, &LabPag, &LabSal, &LbDev, &LbDed, &LbPag, &LbSal, &LbDetalle}) {
        Fuente f = e->Letra();
        f.negrita = true;
        e->SetLetra(f);
    }

    // Tab order: driver, period, the entry row of each page, the grids, the commands.
    int orden = 0;
    // Indexes go up in list order from 0, so the position in this list is the tab order. The
    // search list DcBus comes last.
    for (Control* c : std::initializer_list<Control*>{
             &TxtCdt, &CmdExp, &TxtVeh, &CboMes, &TxtAno, &SSTab1, &TxtPla, &TxtCia, &MeVp,  &MeVa,
             &CmdAdd, &CmdEli, &DgVia,  &DgRes,  &TxtObs, &MeBas,  &MeSeg,  &MeTel,  &DcCon, &MeVal,
             &DgCon,  &CmdNue, &CmdGua, &CmdRel, &CmdVer, &CmdImp, &CmdDel, &CmdSal, &DcBus})
        c->SetTabIndex(orden++);
}

// ---------------------------------------------------------------------------------------------
// Activation, clearing, leaving.

Pasos ForLiq::Manejador() {
    // The cleanup puts the pointer back even when a step fails, so a failure never leaves the
    // hourglass showing.
    return Pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
}

void ForLiq::Reloj(bool activo) {
    SetMousePointer(activo ? Puntero::Reloj : Puntero::Normal);
}

// Raises the "object not set" error whenever the service does not exist: before the first Activar
// creates it, or after Salir or Unload releases it.
Liquidacion::Servicio& ForLiq::Servicio() {
    if (!mServicio)
        throw ErrorEjecucion(NumErr::ObjetoNoEstablecido,
                             QStringLiteral("Variable de objeto o de bloque With no establecida"),
                             QStringLiteral("ForLiq"));
    return *mServicio;
}

bool ForLiq::RelacionCargada() const {
    return m_relacionCargada;
}

// The trip grid's tag says it too, as the program's scripts read it.
void ForLiq::MarcarRelacion(bool cargada) {
    m_relacionCargada = cargada;
    DgVia.SetTag(cargada ? QStringLiteral("1") : QStringLiteral("0"));
}

void ForLiq::Activar() {
    Pasos pasos = Manejador();
    // Giving up on a failure here leaves a window that cannot work: it is closed.
    pasos.AlSalir([this] { Descargar(); });
    pasos.Ejecutar([this](Pasos::Paso paso) {
        ClsIni& ini = m_con.Ini();
        SqlBuilder& sql = m_con.Sql();
        paso([this] { Reloj(true); });
        // Only the first activation runs the setup. "I" is written in its last step, so a failure
        // earlier leaves the Tag unset, and the window is closed anyway.
        if (Tag().trimmed() != QLatin1String("I")) {
            paso([this] { SetCaption(Version::Producto + QStringLiteral(" Liquidación")); });
            // The service is created before any step that calls Servicio(), the concept list below
            // included.
            paso([&] { mServicio = std::make_unique<Liquidacion::Servicio>(ini, sql); });
            paso([this] {
                DcCon.SetListField(QStringLiteral("DSCON"));
                DcCon.SetBoundColumn(QStringLiteral("CON_COD"));
                DcBus.SetListField(QStringLiteral("DSNIT"));
                DcBus.SetBoundColumn(QStringLiteral("NIT_NIT"));
            });
            paso([&] {
                // The months fill list indexes 0 to 11, and ValidarMesAno adds 1 back. The next
                // step selects month m of the configured date as index m - 1, so month 3 is index
                // 2.
                CboMes.Clear();
                for (int mes = 1; mes <= 12; ++mes)
                    CboMes.AddItem(sql.NombreMes(mes));
            });
            paso([&] {
                CboMes.SetListIndex(ini.IniFecha().month() - 1);
                TxtAno.SetText(QString::number(ini.IniFecha().year()));
            });
            paso([this] {
                if (!TxtCdt.Locked()) MostrarViajes(QStringLiteral("0"));
            });
            paso([this] { CargarConceptos(); });
            paso([&] {
                // The base salary starts at the configured minimum. mCifras holds the value and
                // MeBas shows it.
                mCifras.salario = ini.IniSalMinimo();
                MostrarImporte(MeBas, mCifras.salario);
            });
            paso([&] {
                LbAux.SetCaption(QStringLiteral("Auxilio  Desplazamiento: ") +
                                 NumeroEnTexto(ini.IniPorcentaje(), App().Locale()) + QStringLiteral("%"));
            });
            paso([this] {
                // The social-security deduction starts at its configured share of the minimum
                // salary; see SeguridadPorDefecto.
                mCifras.seguridad = SeguridadPorDefecto();
                MostrarImporte(MeSeg, mCifras.seguridad);
            });
            paso([&] {
                if (ini.EsVersion4()) TxtCdt.SetMaxLength(16);
            });
            paso([this] {
                TxtCdt.SetLocked(false);
                Enfocar(TxtCdt);
                SetTag(QStringLiteral("I"));
            });
        }
        // Every activation: a concept added meanwhile in the concepts window shows up, and the
        // concept that was chosen stays chosen.
        paso([this] { DcCon.SetRowSource(Servicio().CatalogoConceptos()); });
        // Desactivar saved the chosen concept in DcCon's Tag. It is chosen again here, after the
        // row source has been reloaded.
        paso([this] {
            if (!DcCon.Tag().trimmed().isEmpty()) DcCon.SetBoundText(DcCon.Tag());
        });
        paso([this] { Reloj(false); });
    });
}

void ForLiq::Desactivar() {
    // A blank Tag becomes "I", so the next activation skips the one-time setup. The bound text is
    // kept in DcCon's Tag for Activar to restore.
    if (Tag().trimmed().isEmpty()) SetTag(QStringLiteral("I"));
    DcCon.SetTag(DcCon.BoundText());
}

bool ForLiq::ValidarMesAno(bool verificarBase) {
    bool valido = false;
    SoloReportar(m_con.Err(), [&] {
        // mPeriodo is cleared first, so a rejected month or year leaves it zeroed rather than
        // holding the previous period.
        mPeriodo = {};
        if (CboMes.ListIndex() < 0) {
            App().Mensajes().Mostrar(QStringLiteral("Debe seleccionar el mes a liquidar!"), Msg::Exclamacion,
                                     QStringLiteral("Mes Incorrecto"));
            Enfocar(CboMes);
            return;
        }
        mPeriodo.mes = CboMes.ListIndex() + 1;
        const double ano = Val(TxtAno.Text());
        // Both the length and the value count. "0000" has four characters but the value 0, so it
        // is rejected.
        if (TxtAno.Text().size() >= 4 && ano != 0) {
            mPeriodo.ano = EnteroCorto(ano);
            // With verificarBase set, a year whose MOV database fails the configuration check
            // keeps the focus on the year, and the function returns false.
            if (verificarBase &&
                !m_con.Ini().ValidaBaseDatos(QStringLiteral("MOV"), mPeriodo.ano, QString(), true)) {
                Enfocar(TxtAno);
                return;
            }
            // valido becomes true only on this path. Every other exit, and any error reported
            // inside, returns false.
            valido = true;
            return;
        }
        App().Mensajes().Mostrar(QStringLiteral("El año debe contener un valor de 4 digitos!"),
                                 Msg::Exclamacion, QStringLiteral("Año incorrecto"));
        Enfocar(TxtAno);
    });
    return valido;
}

void ForLiq::BorrarTemporales(const QString& conductor) {
    SoloReportar(m_con.Err(), [&] { Servicio().BorrarTemporales(conductor); });
}

void ForLiq::LimpiarPantalla(bool completa) {
    // A full clear also forgets the driver. Otherwise the cédula and name stay, so the same driver
    // can be settled again.
    if (completa) {
        TxtCdt.SetText(QString());
        LabCon.SetCaption(QString());
    }
    TxtCdt.SetLocked(false);
    TxtVeh.SetText(QString());
    TxtPla.SetText(QString());
    TxtCia.SetText(QStringLiteral("0"));
    DcCon.SetBoundText(QString());
    TxtObs.SetText(QString());
    MeVal.SetText(QStringLiteral("0"));
    // The salary and the deduction are reset before LimpiarTotales, which keeps exactly these two
    // inputs of mCifras.
    mCifras.salario = m_con.Ini().IniSalMinimo();
    mCifras.seguridad = SeguridadPorDefecto();
    MostrarImporte(MeBas, mCifras.salario);
    MostrarImporte(MeSeg, mCifras.seguridad);
    MarcarRelacion(false);
    BloquearPeriodo(false);
    MeTel.SetText(QStringLiteral("0"));
    LimpiarTotales();
}

void ForLiq::LimpiarTotales() {
    for (Etiqueta* e : {&LabVia, &LabTot, &LabAnt, &LabNet, &LabSub, &LabOtr, &LabDev, &LabTan, &LabOde,
                        &LabDed, &labSan, &LabTdv, &LabTde, &LabPag, &LabToc, &LabSal, &LabAux, &LabOdv})
        e->SetCaption(QStringLiteral("0.00"));
    // Every input and figure is reset except the salary and the social security. Those two come
    // from the editable boxes, which this method does not touch.
    const Liquidacion::Entrada anterior = mCifras;
    mCifras = {};
    mCifras.salario = anterior.salario;
    mCifras.seguridad = anterior.seguridad;
    mFiguras = {};
    mCantViajes = 0;
}

void ForLiq::Nuevo() {
    Pasos pasos = Manejador();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        // With a driver entered, his work rows are deleted before his trip list and concepts are
        // reloaded. Only then is the screen cleared.
        const QString conductor = TxtCdt.Text();
        if (!conductor.isEmpty()) {
            paso([&] { BorrarTemporales(conductor); });
            paso([&] { MostrarViajes(conductor); });
            paso([this] { CargarConceptos(); });
        }
        paso([this] { LimpiarPantalla(true); });
        paso([this] { Enfocar(TxtCdt); });
    });
}

void ForLiq::Salir() {
    Pasos pasos = Manejador();
    pasos.AlSalir([this] { Descargar(); });
    pasos.Ejecutar([this](Pasos::Paso paso) {
        paso([this] { Reloj(true); });
        // The work rows go before the service is released, because BorrarTemporales needs
        // Servicio().
        paso([this] {
            if (!TxtCdt.Text().isEmpty()) BorrarTemporales(TxtCdt.Text());
        });
        // With the service released, the Unload handler finds no service and does nothing more.
        paso([this] { mServicio.reset(); });
        // The next use of the menu entry builds a new window, which sets itself up again.
        paso([this] { Descargar(); });
        paso([this] { Reloj(false); });
    });
}

// ---------------------------------------------------------------------------------------------
// Period.

void ForLiq::ConectarPeriodo() {
    const auto alAno = [this] {
        // A locked list keeps the month of the loaded trip list, whoever tries to change it.
        if (m_mesBloqueado >= 0 && CboMes.ListIndex() != m_mesBloqueado) {
            CboMes.SetListIndex(m_mesBloqueado);
            return;
        }
        if (CboMes.ListIndex() >= 0)
            Reportando(m_con.Err(), CajaError::Reintentar, [this] { Enfocar(TxtAno); });
    };
    CboMes.Click = alAno;
    CboMes.KeyPress = [alAno](int& tecla) {
        if (tecla != Tecla::Enter) return;
        // Enter is swallowed by setting the key to 0, then handled like a click.
        tecla = 0;
        alAno();
    };
    TxtAno.KeyPress = [this](int& tecla) {
        // FiltrarTecla filters keys other than digits before Enter is looked for. Enter moves the
        // focus to CmdRel only while that button is enabled.
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("0123456789"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (CmdRel.Enabled()) Reportando(m_con.Err(), CajaError::Reintentar, [this] { Enfocar(CmdRel); });
    };
}

void ForLiq::BloquearPeriodo(bool bloqueado) {
    TxtAno.SetLocked(bloqueado);
    CboMes.SetLocked(bloqueado);
    // The index is taken when the period is locked, so the month must already be chosen by then.
    m_mesBloqueado = bloqueado ? CboMes.ListIndex() : -1;
}

// ---------------------------------------------------------------------------------------------
// Helpers.

Moneda ForLiq::SeguridadPorDefecto() const {
    const ClsIni& ini = m_con.Ini();
    // The configured share of the minimum salary, rounded by the SQL builder's rule. With a
    // minimum of 1,000,000 and a share of 4, the result is 40,000.
    return Moneda::DesdeDouble(
        m_con.Sql().Redondear(ini.IniSalMinimo().ADouble() * static_cast<double>(ini.IniSeguro()) / 100.0));
}

void ForLiq::MostrarImporte(CajaMascara& caja, const Moneda& importe) {
    // Amounts in boxes use the configured decimal symbol, unlike Figura, which formats with the
    // application's locale.
    caja.SetText(NumeroEnTexto(importe, m_con.SimboloDecimal()));
}

Moneda ForLiq::ImporteDeTexto(const QString& texto) const {
    const auto importe = LeerImporte(texto, m_con.SimboloDecimal());
    // The parse result is kept, but the text is checked as a number first. A non-number raises the
    // type error before any overflow test.
    if (!NormalizarNumero(texto, m_con.SimboloDecimal()))
        throw ErrorEjecucion(NumErr::TipoIncompatible,
                             QStringLiteral("Tipos no coinciden: '%1' no es un número").arg(texto),
                             QStringLiteral("ForLiq"));
    // A text that reads as a number but yields no amount, or an amount beyond the maximum, raises
    // the overflow error.
    if (!importe || ExcedeImporteMaximo(*importe))
        throw ErrorEjecucion(NumErr::Desbordamiento, QStringLiteral("Desbordamiento"),
                             QStringLiteral("ForLiq"));
    return *importe;
}

Moneda ForLiq::ImporteDeCaja(const QString& texto) const {
    return ImporteDeTexto(texto);
}

QString ForLiq::Figura(const Moneda& importe) const {
    return Formatear(QVariant::fromValue(importe), QStringLiteral("Standard"), App().Locale());
}

void ForLiq::Enfocar(Control& control) {
    if (control.Contenedor()) {
        // The tab page that holds the control (directly or inside a frame) is shown first.
        for (Control* c = &control; c && c->Contenedor(); c = c->Contenedor())
            if (c->Contenedor() == &SSTab1 && c->Pagina() >= 0 && SSTab1.Tab() != c->Pagina()) {
                SSTab1.SetTab(c->Pagina());
                break;
            }
    }
    control.SetFocus();
}
