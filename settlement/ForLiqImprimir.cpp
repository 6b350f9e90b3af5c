// "&Imprimir": the payment slip of the stored settlement of the driver and month, through the
// report engine; the per-driver concept texts (TMPDED) are rebuilt first.
#include "settlement/ForLiq.h"

#include "app/ModCon.h"
#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "common/Mensajes.h"
#include "config/ClsIni.h"
#include "reports/ReportPrinter.h"
#include "reports/ServicioInformes.h"
#include "ui/Aplicacion.h"

void ForLiq::ConectarImprimir() {
    CmdImp.Click = [this] {
        if (!Ocupada()) Imprimir();
    };
}

void ForLiq::Imprimir() {
    if (!m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt)) return;
    if (!ValidarMesAno(true)) {
        Enfocar(CboMes);
        return;
    }
    Reloj(true);
    const int m = mPeriodo.mes;
    const int y = mPeriodo.ano;
    const QString c = TxtCdt.Text();
    try {
        ConceptosDeducidos(m_con.Ini(), m_con.Sql(), App().Locale(), m, y, 0, c);
    } catch (const ErrorEjecucion& e) {
        // The slip is printed all the same, without the concept texts.
        App().Mensajes().Mostrar(QStringLiteral("Ocurrió un error en la función Conceptos Deducidos : \r\n") +
                                     e.Descripcion(),
                                 Msg::Critico, QStringLiteral("Error No. ") + QString::number(e.Numero()));
    }
    // Disabling the button moves the focus on; a clerk who clicked it gets it back.
    const bool conFoco = ActiveControl() == &CmdImp;
    CmdImp.SetEnabled(false);
    SoloReportar(m_con.Err(), [&] {
        mReporte = std::make_shared<ReportPrinter>();
        PrepararInforme(*mReporte, m_con.Ini(), QStringLiteral("PPPPMPMOOO"), y, Version::Producto);
        mReporte->FijarLocale(App().Locale());
        mReporte->FijarDestino(m_con.Informes);
        const QString formula =
            QStringLiteral("{LIQUIDA.LIQ_MES}=") + m_con.FormatoSql(m, QStringLiteral("I")) +
            QStringLiteral(" AND {LIQUIDA.LIQ_ANO}=") + m_con.FormatoSql(y, QStringLiteral("I")) +
            QStringLiteral(" AND {LIQUIDA.LIQ_CON}=") + m_con.FormatoSql(c, QStringLiteral("T"));
        if (mReporte->Imprimir(m_con.Ini().IniDirReportes(), QStringLiteral("CrPag.Rpt"), formula, 0, 0, -1,
                               -1, -1, 1, 0, 0, -1) == ResultadoInforme::SinDatos)
            App().Mensajes().Mostrar(QStringLiteral("No hay liquidación guardada para imprimir."),
                                     Msg::Exclamacion, QStringLiteral("Imprimir"));
    });
    CmdImp.SetEnabled(true);
    if (conFoco) Enfocar(CmdImp);
    Reloj(false);
}
