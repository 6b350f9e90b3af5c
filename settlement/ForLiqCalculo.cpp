// The figures of the settlement: sums of the trip list and of the concept lines, the balance
// carried from the month before, the three editable amounts, and the payroll computation.
#include "settlement/ForLiq.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "data/RecordCursor.h"
#include "settlement/Calculo.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

using namespace liq_internos;

namespace {

// A sum over no rows comes back Null: it counts as 0.
Moneda Suma(const QVariant& v) {
    if (!v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()))
        return Moneda();
    return AMoneda(v);
}

const QString JoinConceptos =
    QStringLiteral("DETLIQUIDA INNER JOIN CONCEPTOS ON DETLIQUIDA.DET_CON=CONCEPTOS.CON_COD");

} // namespace

void ForLiq::ConectarCalculo() {
    const auto importe = [this](CajaMascara& caja, Moneda& destino, Control& proximo) {
        Control* siguiente = &proximo;
        CajaMascara* c = &caja;
        Moneda* d = &destino;
        caja.KeyPress = [this, siguiente](int& tecla) {
            tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
            if (tecla != Tecla::Enter) return;
            tecla = 0;
            Protegido(m_con, [this, siguiente] { Enfocar(*siguiente); });
        };
        caja.LostFocus = [this, c, d] { ImporteEditado(*c, *d); };
    };
    importe(MeBas, mSalario, MeSeg);
    importe(MeSeg, mSeguridad, MeTel);
    importe(MeTel, mTelefono, DcCon);
}

void ForLiq::ImporteEditado(CajaMascara& caja, Moneda& importe) {
    Protegido(m_con, [&] {
        // A blank or foreign text counts as 0 and shows so.
        caja.SetText(NumeroOCero(caja.Text(), App().Locale()));
        importe = ImporteDeTexto(caja.Text());
        CalcularLiquidacion();
    });
}

void ForLiq::CalcularLiquidacion() {
    Liquidacion::Entrada e;
    e.totViajes = mTotViajes;
    e.totAnticipos = mTotAnticipos;
    e.salario = mSalario;
    e.seguridad = mSeguridad;
    e.telefono = mTelefono;
    e.otrosDevengados = mOtrosDevengados;
    e.otrosDeducidos = mOtrosDeducidos;
    e.saldoAnterior = mSaldoAnterior;
    e.porcentaje = m_con.ObjIni->IniPorcentaje();
    const Liquidacion::Resultado r = Liquidacion::Calcular(e);
    mAuxilio = r.auxilio;
    mOtrosConceptos = r.otrosConceptos;
    mTotDeducido = r.totDeducido;
    mSaldoCaja = r.saldoCaja;

    LabAux.SetCaption(Figura(mAuxilio));
    LabSub.SetCaption(Figura(r.subTotal));
    LabOtr.SetCaption(Figura(mOtrosConceptos));
    LabDev.SetCaption(Figura(r.totDevengado));
    LabTan.SetCaption(Figura(mTotAnticipos));
    LabDed.SetCaption(Figura(mTotDeducido));
    labSan.SetCaption(Figura(mSaldoAnterior));
    LabTdv.SetCaption(Figura(r.subTotal));
    LabTde.SetCaption(Figura(mTotDeducido));
    LabPag.SetCaption(Figura(r.saldoPagar));
    LabToc.SetCaption(Figura(mOtrosConceptos));
    LabSal.SetCaption(Figura(mSaldoCaja));
}

void ForLiq::CalcularTotales(const QString& conductor, bool conceptos) {
    RecordCursor cursor;
    SoloReportar(*m_con.ObjErr, [&] {
        const QString& cnn = m_con.ObjIni->IniCnnLiquida();
        const SqlBuilder& sql = *m_con.ObjSql;
        const QString titulo = QStringLiteral("Calc. Total Viajes");
        const QString trabajo = QStringLiteral("DET_MES=-1 AND DET_ANO=-1 AND CON_TIP=");
        if (!conceptos) {
            mTotViajes = mTotAnticipos = Moneda();
            mCantViajes = 0;
            mSql = sql.ArmarSelect(
                QStringLiteral("SUM(TMP_ANT) AS STOTANT,SUM(TMP_VAL) AS STOTVAL,COUNT(TMP_PLA) AS SCAN"),
                QStringLiteral("TMPVIA"), QStringLiteral("TMP_CON=") + m_con.FormatoSql(conductor, kT));
        } else {
            mOtrosDeducidos = mOtrosDevengados = Moneda();
            mSql = sql.ArmarSelect(QStringLiteral("SUM(DET_VAL) AS STOTDED"), JoinConceptos,
                                   trabajo + QStringLiteral("'DED'"));
        }
        // Nothing is shown and nothing computed when the sums cannot be read.
        cursor.AbrirConsulta(mSql, cnn, BloqueoCursor::Lectura, titulo);
        if (!cursor.Abierta()) return;
        if (cursor.NumRegistros() > 0) {
            cursor.Mover(Movimiento::Primero);
            if (!conceptos) {
                mTotAnticipos = Suma(cursor.Campo(QStringLiteral("STOTANT"), false));
                mTotViajes = Suma(cursor.Campo(QStringLiteral("STOTVAL"), false));
                const QVariant n = cursor.Campo(QStringLiteral("SCAN"), false);
                mCantViajes = n.isNull() ? 0.0f : static_cast<float>(AEntero(n));
            } else {
                mOtrosDeducidos = Suma(cursor.Campo(QStringLiteral("STOTDED"), false));
                cursor.CerrarConsulta();
                mSql = sql.ArmarSelect(QStringLiteral("SUM(DET_VAL) AS STOTDED"), JoinConceptos,
                                       trabajo + QStringLiteral("'DEV'"));
                cursor.AbrirConsulta(mSql, cnn, BloqueoCursor::Lectura, titulo);
                if (!cursor.Abierta()) return;
                if (cursor.NumRegistros() > 0) {
                    cursor.Mover(Movimiento::Primero);
                    mOtrosDevengados = Suma(cursor.Campo(QStringLiteral("STOTDED"), false));
                }
            }
        }
        if (!conceptos) {
            LabVia.SetCaption(NumeroEnTexto(mCantViajes, App().Locale()));
            LabTot.SetCaption(Figura(mTotViajes));
            LabAnt.SetCaption(Figura(mTotAnticipos));
            LabNet.SetCaption(Figura(mTotViajes - mTotAnticipos));
        } else {
            LabOde.SetCaption(Figura(mOtrosDeducidos));
            LabOdv.SetCaption(Figura(mOtrosDevengados));
        }
        CalcularLiquidacion();
        cursor.Cerrar();
        mSql.clear();
    });
}

void ForLiq::SaldoAnterior(int mes, int ano, int periodo, const QString& conductor) {
    SoloReportar(*m_con.ObjErr, [&] {
        mSaldoAnterior = Moneda();
        const int mesAnterior = mes == 1 ? 12 : mes - 1;
        const int anoAnterior = mes == 1 ? ano - 1 : ano;
        QString condicion = QStringLiteral("LIQ_MES=") + m_con.FormatoSql(mesAnterior, kI) +
                            QStringLiteral(" AND LIQ_ANO=") + m_con.FormatoSql(anoAnterior, kI);
        if (periodo != 0) condicion += QStringLiteral(" AND LIQ_PER=") + m_con.FormatoSql(periodo, kI);
        condicion += QStringLiteral(" AND LIQ_CON=") + m_con.FormatoSql(conductor, kT);
        mSql = m_con.ObjSql->ArmarSelect(QStringLiteral("LIQ_SAN"), QStringLiteral("LIQUIDA"), condicion);
        Cursor().AbrirConsulta(mSql, QString(), BloqueoCursor::Lectura, QStringLiteral("Saldo Anterior"));
        if (Cursor().Abierta() && Cursor().NumRegistros() > 0) {
            Cursor().Mover(Movimiento::Primero);
            mSaldoAnterior = Suma(Cursor().Campo(QStringLiteral("LIQ_SAN"), false));
        }
        Cursor().Cerrar();
    });
}
