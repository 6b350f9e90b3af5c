// The other concepts of the settlement: earning and deduction lines kept as DETLIQUIDA rows of
// month and year -1, one per concept code.
#include "settlement/ForLiq.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

#include <exception>

using namespace liq_internos;

void ForLiq::ConectarConceptos() {
    ImgAdd.Click = [this] {
        if (!Ocupada()) AgregarConcepto();
    };
    ImgDel.Click = [this] {
        if (!Ocupada()) QuitarConcepto();
    };
    const auto alValor = [this] {
        // A concept must be chosen before the focus moves to the amount; if the focus cannot move,
        // the error is offered with a retry.
        if (!DcCon.BoundText().isEmpty())
            Reportando(m_con.Err(), CajaError::Reintentar, [this] { Enfocar(MeVal); });
    };
    DcCon.Click = alValor;
    // Enter in the concept list does what a click does.
    DcCon.KeyDown = [alValor](int& codigo, int) {
        if (codigo == Tecla::Enter) alValor();
    };
    // Keys are filtered with the "##" mask. Enter is consumed (set to 0) so it adds the line
    // instead of going further, and only when the add button is enabled and the window is not
    // busy.
    MeVal.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (ImgAdd.Enabled() && !Ocupada()) AgregarConcepto();
    };
    // Row changes fired while the grid is being rebound are ignored, so reloading the list does
    // not copy a row into the entry boxes.
    DgCon.RowColChange = [this] {
        if (!m_ligandoConceptos) ConceptoElegido();
    };
    DgCon.Click = [this] { ConceptoElegido(); };
    DgCon.DblClick = [this] { ConceptoElegido(); };
}

void ForLiq::CargarConceptos() {
    SoloReportar(m_con.Err(), [this] {
        const OrigenDatos lineas = Servicio().ListaConceptos();
        m_ligandoConceptos = true;
        DgCon.SetDataSource(lineas);
        m_ligandoConceptos = false;
        const struct {
            const char16_t* caption;
            int ancho;
        } columnas[] = {{u"Cod.", 600}, {u"Concepto", 1400}, {u"Tipo", 400}, {u"Valor", 1100}};
        // The caption and width of at most four columns are set, and never more than the grid has.
        // Widths are given in twips and turned into pixels.
        for (int i = 0; i < 4 && i < DgCon.NumColumnas(); ++i) {
            DgCon.Columna(i).caption = QString::fromUtf16(columnas[i].caption);
            DgCon.Columna(i).ancho = PixelesDeTwips(columnas[i].ancho);
        }
        // Only the amount column (index 3) gets the number format and right alignment, and only
        // when the grid has it.
        if (DgCon.NumColumnas() > 3) {
            DgCon.Columna(3).formato = QStringLiteral("Standard");
            DgCon.Columna(3).alineacion = Alineacion::Derecha;
        }
        DgCon.ColumnasCambiadas();
    });
    // The flag is cleared again outside the reporting call, so a failure while binding cannot
    // leave row changes ignored for good.
    m_ligandoConceptos = false;
}

void ForLiq::AgregarConcepto() {
    SoloReportar(m_con.Err(), [this] {
        if (!m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt)) return;
        if (!m_con.ValidarCampo(DcCon.BoundText(), QString(), DcCon.ToolTip(), &DcCon)) return;
        // The amount must pass the ">0" rule, so a zero or blank amount adds nothing.
        if (!m_con.ValidarCampo(MeVal.Text(), QStringLiteral(">0"), MeVal.ToolTip(), &MeVal)) return;
        // One line per concept: a second amount replaces the first.
        Servicio().FijarConcepto(TxtCdt.Text(), DcCon.BoundText(), ImporteDeCaja(MeVal.Text()));
        // The grid is reloaded, and then the concept sums are read again; that also recomputes the
        // whole settlement.
        CargarConceptos();
        CalcularTotales(TxtCdt.Text(), true);
        // The entry row is emptied for the next concept.
        DcCon.SetBoundText(QString());
        MeVal.SetText(QStringLiteral("0"));
        Enfocar(DcCon);
    });
}

void ForLiq::QuitarConcepto() {
    SoloReportar(m_con.Err(), [this] {
        // Removing needs no driver.
        if (!m_con.ValidarCampo(DcCon.BoundText(), QString(), DcCon.ToolTip(), &DcCon)) return;
        Servicio().QuitarConcepto(DcCon.BoundText());
        CargarConceptos();
        CalcularTotales(TxtCdt.Text(), true);
        DcCon.SetBoundText(QString());
        MeVal.SetText(QStringLiteral("0"));
        Enfocar(DcCon);
    });
}

// A line picked in the grid goes back to the entry row, to be changed and added again.
void ForLiq::ConceptoElegido() {
    if (const auto error = Intentar([&] {
            // With no rows or no current row nothing is copied; column 0 holds the code and column
            // 3 the amount.
            if (DgCon.Rows() < 1 || DgCon.Row() < 0) return;
            const QString codigo = DgCon.Texto(DgCon.Row(), 0);
            if (codigo.trimmed().isEmpty()) return;
            DcCon.SetBoundText(codigo);
            MeVal.SetText(DgCon.Texto(DgCon.Row(), 3));
            Enfocar(DcCon);
        }))
        ReportarError(m_con.Err(), CajaError::FalloDetalle, *error);
}
