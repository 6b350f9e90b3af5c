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

// Layout, in pixels. The window: two frames on top (driver, period), the two-page tab control,
// the command buttons at the bottom.
constexpr int AnchoVentana = 880;
constexpr int YTab = 82;
constexpr int AltoTab = 424;
constexpr int YBotones = YTab + AltoTab + 8;
constexpr int AnchoBoton = 100, AltoBoton = 28;
constexpr int AltoVentana = YBotones + AltoBoton + 10;
constexpr int AltoCaja = 21;

// The three frames of the page "Liquidación": a caption and its figure on each row.
constexpr int YMarcos = 32;
constexpr int FilaMarco = 26;
constexpr int AltoMarco = 20 + 6 * FilaMarco + 6;
constexpr int AnchoFigura = 88;

// Figures stand out from the captions as read-only boxes.
constexpr Color FondoFigura = Rgb(234, 239, 247);
constexpr Color TextoNombre = Rgb(0, 0, 128);

} // namespace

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
    SetCaption(Version::Producto + QStringLiteral(" Liquidación"));
    EstiloDeTrabajo(AnchoVentana, AltoVentana);
    Disponer();

    // No trip list is loaded yet; the amounts start at zero.
    MarcarRelacion(false);
    MeTel.SetText(QStringLiteral("0"));
    MeVal.SetText(QStringLiteral("0"));

    Activate = [this] { Activar(); };
    Deactivate = [this] { Desactivar(); };
    CmdNue.Click = [this] {
        if (!Ocupada()) Nuevo();
    };
    CmdSal.Click = [this] {
        if (!Ocupada()) Salir();
    };
    ConectarPeriodo();
    ConectarConductor();
    ConectarViajes();
    ConectarConceptos();
    ConectarCalculo();
    ConectarGuardar();

    // Every entry box selects its whole text when it receives the focus.
    for (const auto& c : Controles())
        if ((c->Tipo() == TipoControl::CajaTexto || c->Tipo() == TipoControl::CajaMascara) && !c->GotFocus)
            c->GotFocus = [this] { m_con.SeleccionarTexto(*this); };
}

ForLiq::~ForLiq() = default;

// ---------------------------------------------------------------------------------------------
// Layout.

void ForLiq::Disponer() {
    const auto rotulo = [](Etiqueta& e, const QString& texto, Control* contenedor, int pagina, int x, int y,
                           int ancho) {
        e.SetCaption(texto);
        if (contenedor) e.SetContenedor(contenedor, pagina);
        e.Mover(x, y, ancho, 17);
    };
    const auto caja = [](Control& c, Control* contenedor, int pagina, int x, int y, int ancho) {
        if (contenedor) c.SetContenedor(contenedor, pagina);
        c.Mover(x, y, ancho, AltoCaja);
    };
    const auto figura = [](Etiqueta& e, Control* contenedor, int pagina, int x, int y, int ancho) {
        if (contenedor) e.SetContenedor(contenedor, pagina);
        e.Mover(x, y, ancho, 18);
        e.SetAlignment(Alineacion::Derecha);
        e.SetColorFondo(FondoFigura);
        e.SetCaption(QStringLiteral("0.00"));
    };
    const auto importe = [](CajaMascara& c) {
        c.SetAlignment(Alineacion::Derecha);
        c.SetFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
    };

    // Driver.
    FmeDat.SetCaption(QStringLiteral("Conductor:"));
    FmeDat.Mover(8, 4, 500, 74);
    rotulo(LbCdt, QStringLiteral("Cédula:"), &FmeDat, -1, 12, 23, 56);
    caja(TxtCdt, &FmeDat, -1, 70, 20, 112);
    TxtCdt.SetToolTip(QStringLiteral("CEDULA DEL CONDUCTOR"));
    TxtCdt.SetMaxLength(11);
    CmdExp.SetContenedor(&FmeDat);
    CmdExp.Mover(186, 19, 26, 23);
    CmdExp.SetToolTip(QStringLiteral("Ver Conductor"));
    CmdExp.SetPicture(QStringLiteral("liq_buscar.png"));
    LabCon.SetContenedor(&FmeDat);
    LabCon.Mover(220, 23, 272, 17);
    LabCon.SetColorTexto(TextoNombre);
    rotulo(LbVeh, QStringLiteral("Vehículo:"), &FmeDat, -1, 12, 49, 56);
    caja(TxtVeh, &FmeDat, -1, 70, 46, 84);
    TxtVeh.SetToolTip(QStringLiteral("Placa del vehículo"));
    TxtVeh.SetMaxLength(10);

    // Period.
    FmePer.SetCaption(QStringLiteral("Período:"));
    FmePer.Mover(AnchoVentana - 8 - 260, 4, 260, 74);
    rotulo(LbMes, QStringLiteral("Mes:"), &FmePer, -1, 12, 23, 34);
    caja(CboMes, &FmePer, -1, 48, 20, 130);
    CboMes.SetToolTip(QStringLiteral("Mes A liquidar"));
    rotulo(LbAno, QStringLiteral("Año:"), &FmePer, -1, 12, 49, 34);
    caja(TxtAno, &FmePer, -1, 48, 46, 56);
    TxtAno.SetToolTip(QStringLiteral("Año"));
    TxtAno.SetMaxLength(4);
    TxtAno.SetAlignment(Alineacion::Derecha);

    // The driver search list, over the top of the tab control.
    FmeBus.Mover(8, 74, 500, 54);
    FmeBus.SetVisible(false);
    DcBus.SetContenedor(&FmeBus);
    DcBus.Mover(12, 20, 476, AltoCaja);

    SSTab1.Mover(8, YTab, AnchoVentana - 16, AltoTab);
    SSTab1.SetTabCaption(0, QStringLiteral("Relación de Viajes"));
    SSTab1.SetTabCaption(1, QStringLiteral("Liquidación"));

    // Page 0: the trip list, the trips per route, the manual entry row, the trip totals and
    // the remarks.
    DgVia.SetContenedor(&SSTab1, 0);
    DgVia.Mover(8, 32, AnchoVentana - 32, 198);
    DgRes.SetContenedor(&SSTab1, 0);
    DgRes.Mover(8, 238, 300, 178);
    constexpr int XEntrada = 322, YEntrada = 240;
    rotulo(LbPla, QStringLiteral("Manifiesto"), &SSTab1, 0, XEntrada, YEntrada, 76);
    caja(TxtPla, &SSTab1, 0, XEntrada, YEntrada + 16, 76);
    TxtPla.SetToolTip(QStringLiteral("Número de manifiesto"));
    TxtPla.SetMaxLength(9);
    TxtPla.SetAlignment(Alineacion::Derecha);
    rotulo(LbCia, QStringLiteral("Cia:"), &SSTab1, 0, XEntrada + 82, YEntrada, 36);
    caja(TxtCia, &SSTab1, 0, XEntrada + 82, YEntrada + 16, 36);
    TxtCia.SetToolTip(QStringLiteral("Compañia"));
    TxtCia.SetMaxLength(2);
    TxtCia.SetAlignment(Alineacion::Derecha);
    rotulo(LbVp, QStringLiteral("Valor:"), &SSTab1, 0, XEntrada + 124, YEntrada, 96);
    caja(MeVp, &SSTab1, 0, XEntrada + 124, YEntrada + 16, 96);
    MeVp.SetToolTip(QStringLiteral("Valor Flete / planilla"));
    importe(MeVp);
    rotulo(LbVa, QStringLiteral("Anticipo:"), &SSTab1, 0, XEntrada + 226, YEntrada, 96);
    caja(MeVa, &SSTab1, 0, XEntrada + 226, YEntrada + 16, 96);
    MeVa.SetToolTip(QStringLiteral("Valor Anticipo / planilla"));
    importe(MeVa);
    for (Boton* b : {&CmdAdd, &CmdEli})
        b->SetContenedor(&SSTab1, 0);
    CmdAdd.Mover(XEntrada + 330, YEntrada + 14, 28, 25);
    CmdAdd.SetToolTip(QStringLiteral("Agregar Planilla a la liquidación"));
    CmdAdd.SetPicture(QStringLiteral("liq_agregar.png"));
    CmdEli.Mover(XEntrada + 362, YEntrada + 14, 28, 25);
    CmdEli.SetToolTip(QStringLiteral("Quitar Planilla"));
    CmdEli.SetPicture(QStringLiteral("liq_quitar.png"));

    constexpr int YTotales = 294;
    rotulo(LbVia, QStringLiteral("Total Viajes ..."), &SSTab1, 0, XEntrada, YTotales + 2, 110);
    figura(LabVia, &SSTab1, 0, XEntrada + 112, YTotales + 1, 96);
    LabVia.SetToolTip(QStringLiteral("Cantidad de viajes"));
    rotulo(LbAnt, QStringLiteral("Total Anticipos ..."), &SSTab1, 0, XEntrada, YTotales + 26, 110);
    figura(LabAnt, &SSTab1, 0, XEntrada + 112, YTotales + 25, 96);
    LabAnt.SetToolTip(QStringLiteral("Anticipos"));
    rotulo(LbTot, QStringLiteral("Total por Conductor..."), &SSTab1, 0, XEntrada + 222, YTotales + 2, 134);
    figura(LabTot, &SSTab1, 0, XEntrada + 358, YTotales + 1, 96);
    rotulo(LbNet, QStringLiteral("Total Neto ..."), &SSTab1, 0, XEntrada + 222, YTotales + 26, 134);
    figura(LabNet, &SSTab1, 0, XEntrada + 358, YTotales + 25, 96);
    LabNet.SetToolTip(QStringLiteral("Neto (Total - Anticipos)"));

    rotulo(LbObs, QStringLiteral("Observaciones:"), &SSTab1, 0, XEntrada, 362, 120);
    caja(TxtObs, &SSTab1, 0, XEntrada, 378, AnchoVentana - 24 - XEntrada);
    TxtObs.SetMaxLength(100);

    // Page 1: what is earned, what is deducted, the settlement, and the other concepts.
    const auto marco = [this](Marco& m, const QString& texto, int x, int ancho) {
        m.SetCaption(texto);
        m.SetContenedor(&SSTab1, 1);
        m.Mover(x, YMarcos, ancho, AltoMarco);
    };
    const auto fila = [&](Marco& m, int n, Etiqueta& rot, const QString& texto, Control& valor) {
        const int ancho = m.Width() - 22 - AnchoFigura;
        const int y = 20 + n * FilaMarco;
        rotulo(rot, texto, &m, -1, 10, y + 3, ancho);
        if (valor.Tipo() == TipoControl::Etiqueta) {
            figura(static_cast<Etiqueta&>(valor), &m, -1, 12 + ancho, y + 2, AnchoFigura);
        } else {
            caja(valor, &m, -1, 12 + ancho, y, AnchoFigura);
            importe(static_cast<CajaMascara&>(valor));
        }
    };
    marco(Frame1, QStringLiteral("Devengado:"), 8, 296);
    fila(Frame1, 0, LbBas, QStringLiteral("Salario Básico:"), MeBas);
    MeBas.SetToolTip(QStringLiteral("SALARIO BASICO"));
    fila(Frame1, 1, LbAux, QStringLiteral("Auxilio  Desplazamiento:"), LabAux);
    LabAux.SetToolTip(QStringLiteral("Auxilio de Desplazamiento"));
    fila(Frame1, 2, LbSub, QStringLiteral("Sub - Total  (Bas+Aux) ..."), LabSub);
    LabSub.SetToolTip(QStringLiteral("Subtotal "));
    fila(Frame1, 3, LbOdv, QStringLiteral("Otros Devengados :"), LabOdv);
    LabOdv.SetToolTip(QStringLiteral("Total Otros Devengados"));
    fila(Frame1, 4, LbOtr, QStringLiteral("Otros Conceptos ..."), LabOtr);
    LabOtr.SetToolTip(QStringLiteral("Total Otros Conceptos"));
    fila(Frame1, 5, LbDev, QStringLiteral("TOTAL DEVENGADO ..."), LabDev);
    LabDev.SetToolTip(QStringLiteral("Total Devengado"));

    marco(Frame3, QStringLiteral("Deducciones:"), 312, 268);
    fila(Frame3, 0, LbSeg, QStringLiteral("Seguridad Social:"), MeSeg);
    MeSeg.SetToolTip(QStringLiteral("DCTO. SEGURIDAD SOCIAL"));
    fila(Frame3, 1, LbTan, QStringLiteral("Total Anticipos Varios ..."), LabTan);
    LabTan.SetToolTip(QStringLiteral("Total Anticipos "));
    fila(Frame3, 2, LbTel, QStringLiteral("Anticipo Teléfono:"), MeTel);
    MeTel.SetToolTip(QStringLiteral("ANTICIPO TELEFONO"));
    fila(Frame3, 3, LbOde, QStringLiteral("Total Otras Deducciones ..."), LabOde);
    LabOde.SetToolTip(QStringLiteral("Total Otros Deducidos"));
    fila(Frame3, 5, LbDed, QStringLiteral("TOTAL DEDUCCIONES ..."), LabDed);
    LabDed.SetToolTip(QStringLiteral("Total deducido"));

    marco(FmeLiq, QStringLiteral("Liquidación :"), 588, 268);
    fila(FmeLiq, 0, LbSan, QStringLiteral("Saldo mes Anterior ..."), labSan);
    fila(FmeLiq, 1, LbTdv, QStringLiteral("Sub-Total Devengado ..."), LabTdv);
    fila(FmeLiq, 2, LbTde, QStringLiteral("Total Deducido ...."), LabTde);
    fila(FmeLiq, 3, LbPag, QStringLiteral("Saldo a Pagar ..."), LabPag);
    fila(FmeLiq, 4, LbToc, QStringLiteral("Total Otros Conceptos ..."), LabToc);
    fila(FmeLiq, 5, LbSal, QStringLiteral("Saldo Real en Caja .."), LabSal);

    // The other concepts, centred under the frames.
    constexpr int XDetalle = (AnchoVentana - 16 - 460) / 2, YDetalle = YMarcos + AltoMarco + 10;
    rotulo(LbDetalle, QStringLiteral("- DETALLE DE OTROS CONCEPTOS -"), &SSTab1, 1, XDetalle, YDetalle, 460);
    LbDetalle.SetAlignment(Alineacion::Centro);
    rotulo(LbCon, QStringLiteral("Concepto"), &SSTab1, 1, XDetalle, YDetalle + 22, 120);
    caja(DcCon, &SSTab1, 1, XDetalle, YDetalle + 38, 290);
    DcCon.SetToolTip(QStringLiteral("Concepto Devengado / Deducido"));
    rotulo(LbVal, QStringLiteral("Valor"), &SSTab1, 1, XDetalle + 296, YDetalle + 22, 96);
    caja(MeVal, &SSTab1, 1, XDetalle + 296, YDetalle + 38, 96);
    MeVal.SetToolTip(QStringLiteral("VALOR OTRO CONCEPTO "));
    importe(MeVal);
    for (Imagen* i : {&ImgAdd, &ImgDel})
        i->SetContenedor(&SSTab1, 1);
    ImgAdd.Mover(XDetalle + 400, YDetalle + 36, 24, 24);
    ImgAdd.SetPicture(QStringLiteral("liq_agregar.png"));
    ImgDel.Mover(XDetalle + 430, YDetalle + 36, 24, 24);
    ImgDel.SetPicture(QStringLiteral("liq_quitar.png"));
    DgCon.SetContenedor(&SSTab1, 1);
    DgCon.Mover(XDetalle, YDetalle + 66, 460, AltoTab - (YDetalle + 66) - 8);

    // Commands.
    const struct {
        Boton* boton;
        const char16_t* caption;
        const char16_t* ayuda;
    } botones[] = {
        {&CmdNue, u"&Nuevo", u"Nueva Liquidación"},         {&CmdGua, u"&Guardar", u"Guardar Liquidación"},
        {&CmdRel, u"&Relación", u"Ver Relación de viajes"}, {&CmdVer, u"&Ver", u"Ver Liquidación"},
        {&CmdImp, u"&Imprimir", u"Imprime liquidación"},    {&CmdDel, u"&Eliminar", u"Elimina Liquidación"},
        {&CmdSal, u"&Salir", u"Salir de esta sección"},
    };
    const int x0 = (AnchoVentana - 7 * AnchoBoton - 6 * 8) / 2;
    int x = x0;
    for (const auto& b : botones) {
        b.boton->SetCaption(QString::fromUtf16(b.caption));
        b.boton->SetToolTip(QString::fromUtf16(b.ayuda));
        b.boton->Mover(x, YBotones, AnchoBoton, AltoBoton);
        x += AnchoBoton + 8;
    }
    // Printing comes later.
    CmdImp.SetEnabled(false);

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
    for (Control* c : std::initializer_list<Control*>{
             &TxtCdt, &CmdExp, &TxtVeh, &CboMes, &TxtAno, &SSTab1, &TxtPla, &TxtCia, &MeVp,  &MeVa,
             &CmdAdd, &CmdEli, &DgVia,  &DgRes,  &TxtObs, &MeBas,  &MeSeg,  &MeTel,  &DcCon, &MeVal,
             &DgCon,  &CmdNue, &CmdGua, &CmdRel, &CmdVer, &CmdImp, &CmdDel, &CmdSal, &DcBus})
        c->SetTabIndex(orden++);
}

// ---------------------------------------------------------------------------------------------
// Activation, clearing, leaving.

Pasos ForLiq::Manejador() {
    return Pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
}

void ForLiq::Reloj(bool activo) {
    SetMousePointer(activo ? Puntero::Reloj : Puntero::Normal);
}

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
        if (Tag().trimmed() != QLatin1String("I")) {
            paso([this] { SetCaption(Version::Producto + QStringLiteral(" Liquidación")); });
            paso([&] { mServicio = std::make_unique<Liquidacion::Servicio>(ini, sql); });
            paso([this] {
                DcCon.SetListField(QStringLiteral("DSCON"));
                DcCon.SetBoundColumn(QStringLiteral("CON_COD"));
                DcBus.SetListField(QStringLiteral("DSNIT"));
                DcBus.SetBoundColumn(QStringLiteral("NIT_NIT"));
            });
            paso([&] {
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
                mCifras.salario = ini.IniSalMinimo();
                MostrarImporte(MeBas, mCifras.salario);
            });
            paso([&] {
                LbAux.SetCaption(QStringLiteral("Auxilio  Desplazamiento: ") +
                                 NumeroEnTexto(ini.IniPorcentaje(), App().Locale()) + QStringLiteral("%"));
            });
            paso([this] {
                mCifras.seguridad = SeguridadPorDefecto();
                MostrarImporte(MeSeg, mCifras.seguridad);
            });
            paso([&] {
                if (ini.SysVersion() == 2) TxtCdt.SetMaxLength(16);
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
        paso([this] {
            if (!DcCon.Tag().trimmed().isEmpty()) DcCon.SetBoundText(DcCon.Tag());
        });
        paso([this] { Reloj(false); });
    });
}

void ForLiq::Desactivar() {
    if (Tag().trimmed().isEmpty()) SetTag(QStringLiteral("I"));
    DcCon.SetTag(DcCon.BoundText());
}

bool ForLiq::ValidarMesAno(bool verificarBase) {
    bool valido = false;
    SoloReportar(m_con.Err(), [&] {
        mPeriodo = {};
        if (CboMes.ListIndex() < 0) {
            App().Mensajes().Mostrar(QStringLiteral("Debe seleccionar el mes a liquidar!"), Msg::Exclamacion,
                                     QStringLiteral("Mes Incorrecto"));
            Enfocar(CboMes);
            return;
        }
        mPeriodo.mes = CboMes.ListIndex() + 1;
        const double ano = Val(TxtAno.Text());
        if (TxtAno.Text().size() >= 4 && ano != 0) {
            mPeriodo.ano = EnteroCorto(ano);
            if (verificarBase &&
                !m_con.Ini().ValidaBaseDatos(QStringLiteral("MOV"), mPeriodo.ano, QString(), true)) {
                Enfocar(TxtAno);
                return;
            }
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
        paso([this] {
            if (!TxtCdt.Text().isEmpty()) BorrarTemporales(TxtCdt.Text());
        });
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
        tecla = 0;
        alAno();
    };
    TxtAno.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("0123456789"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (CmdRel.Enabled()) Reportando(m_con.Err(), CajaError::Reintentar, [this] { Enfocar(CmdRel); });
    };
}

void ForLiq::BloquearPeriodo(bool bloqueado) {
    TxtAno.SetLocked(bloqueado);
    CboMes.SetLocked(bloqueado);
    m_mesBloqueado = bloqueado ? CboMes.ListIndex() : -1;
}

// ---------------------------------------------------------------------------------------------
// Helpers.

Moneda ForLiq::SeguridadPorDefecto() const {
    const ClsIni& ini = m_con.Ini();
    return Moneda::DesdeDouble(
        m_con.Sql().Redondear(ini.IniSalMinimo().ADouble() * static_cast<double>(ini.IniSeguro()) / 100.0));
}

void ForLiq::MostrarImporte(CajaMascara& caja, const Moneda& importe) {
    caja.SetText(NumeroEnTexto(importe, App().Locale()));
}

Moneda ForLiq::ImporteDeTexto(const QString& texto) const {
    const QLocale& locale = App().Locale();
    if (!EsNumerico(texto, locale))
        throw ErrorEjecucion(NumErr::TipoIncompatible,
                             QStringLiteral("Tipos no coinciden: '%1' no es un número").arg(texto),
                             QStringLiteral("ForLiq"));
    const auto importe = TextoAMoneda(texto, locale);
    if (!importe)
        throw ErrorEjecucion(NumErr::Desbordamiento, QStringLiteral("Desbordamiento"),
                             QStringLiteral("ForLiq"));
    return *importe;
}

Moneda ForLiq::ImporteDeCaja(const QString& texto) const {
    try {
        return AMoneda(m_con.FormatoSql(texto, QStringLiteral("N")));
    } catch (const ErrorEjecucion&) {
        // A figure copied from a grid carries the locale's grouping ("50.000,00").
        return ImporteDeTexto(texto);
    }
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
