// The figures of the settlement: sums of the trip list and of the concept lines, the balance
// carried from the month before, the three editable amounts, and the payroll computation.
#include "settlement/ForLiq.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "settlement/Calculo.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

using namespace liq_internos;

void ForLiq::ConectarCalculo() {
    const auto importe = [this](CajaMascara& caja, Moneda& destino, Control& proximo) {
        Control* siguiente = &proximo;
        CajaMascara* c = &caja;
        Moneda* d = &destino;
        caja.KeyPress = [this, siguiente](int& tecla) {
            tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
            if (tecla != Tecla::Enter) return;
            tecla = 0;
            Reportando(m_con.Err(), CajaError::Reintentar, [this, siguiente] { Enfocar(*siguiente); });
        };
        caja.LostFocus = [this, c, d] { ImporteEditado(*c, *d); };
    };
    importe(MeBas, mCifras.salario, MeSeg);
    importe(MeSeg, mCifras.seguridad, MeTel);
    importe(MeTel, mCifras.telefono, DcCon);
}

void ForLiq::ImporteEditado(CajaMascara& caja, Moneda& importe) {
    Reportando(m_con.Err(), CajaError::Reintentar, [&] {
        // A blank counts as 0 and shows so; a text that is not an amount, or one above the
        // limit, is refused and the box shows again the amount the figures use.
        if (caja.Text().trimmed().isEmpty()) caja.SetText(QStringLiteral("0"));
        if (!m_con.ValidarCampo(caja.Text(), QStringLiteral("N"), caja.ToolTip(), &caja)) {
            MostrarImporte(caja, importe);
            return;
        }
        importe = ImporteDeTexto(caja.Text());
        CalcularLiquidacion();
    });
}

void ForLiq::CalcularLiquidacion() {
    mCifras.porcentaje = m_con.Ini().IniPorcentaje();
    mFiguras = Liquidacion::Calcular(mCifras);
    const Liquidacion::Resultado& r = mFiguras;
    LabAux.SetCaption(Figura(r.auxilio));
    LabSub.SetCaption(Figura(r.subTotal));
    LabOtr.SetCaption(Figura(r.otrosConceptos));
    LabDev.SetCaption(Figura(r.totDevengado));
    LabTan.SetCaption(Figura(mCifras.totAnticipos));
    LabDed.SetCaption(Figura(r.totDeducido));
    labSan.SetCaption(Figura(mCifras.saldoAnterior));
    LabTdv.SetCaption(Figura(r.subTotal));
    LabTde.SetCaption(Figura(r.totDeducido));
    LabPag.SetCaption(Figura(r.saldoPagar));
    LabToc.SetCaption(Figura(r.otrosConceptos));
    LabSal.SetCaption(Figura(r.saldoCaja));
}

void ForLiq::CalcularTotales(const QString& conductor, bool conceptos) {
    SoloReportar(m_con.Err(), [&] {
        // Nothing is shown and nothing computed when the sums cannot be read.
        if (!conceptos) {
            mCifras.totViajes = mCifras.totAnticipos = Moneda();
            mCantViajes = 0;
            const Liquidacion::TotalesViajes t = Servicio().SumarViajes(conductor);
            mCifras.totViajes = t.pago;
            mCifras.totAnticipos = t.anticipos;
            mCantViajes = static_cast<float>(t.cantidad);
            LabVia.SetCaption(NumeroEnTexto(mCantViajes, App().Locale()));
            LabTot.SetCaption(Figura(mCifras.totViajes));
            LabAnt.SetCaption(Figura(mCifras.totAnticipos));
            LabNet.SetCaption(Figura(mCifras.totViajes - mCifras.totAnticipos));
        } else {
            mCifras.otrosDeducidos = mCifras.otrosDevengados = Moneda();
            const Liquidacion::TotalesConceptos t = Servicio().SumarConceptos();
            mCifras.otrosDeducidos = t.deducidos;
            mCifras.otrosDevengados = t.devengados;
            LabOde.SetCaption(Figura(mCifras.otrosDeducidos));
            LabOdv.SetCaption(Figura(mCifras.otrosDevengados));
        }
        CalcularLiquidacion();
    });
}
