// The driver and the vehicle of the settlement, taken from the host system's parties and
// vehicles; the driver search list (F2).
#include "settlement/ForLiq.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/Valores.h"
#include "data/ListBinder.h"
#include "data/RecordCursor.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

using namespace liq_internos;

bool ForLiq::BuscarConductor(const QString& identificacion, bool cargarVehiculo) {
    bool encontrado = false;
    Pasos pasos = Manejador();
    const bool completo = pasos.Ejecutar([&](Pasos::Paso paso) {
        ClsIni& ini = *m_con.ObjIni;
        const SqlBuilder& sql = *m_con.ObjSql;
        const bool version4 = ini.SysVersion() == 2;
        paso([&] {
            const QString id = m_con.FormatoSql(identificacion, kT);
            mSql =
                version4
                    ? sql.ArmarSelect(
                          QStringLiteral("RazonSocial AS NIT_NOM,IdTercero AS NIT_NIT,Codigo AS NIT_COD"),
                          QStringLiteral("Terceros"),
                          QStringLiteral("IdTercero=") + id + QStringLiteral(" OR Codigo=") + id)
                    : sql.ArmarSelect(QStringLiteral("NIT_NOM,NIT_NIT,NIT_COD"), QStringLiteral("NIT"),
                                      QStringLiteral("NIT_NIT=") + id + QStringLiteral(" OR NIT_COD=") + id);
        });
        RecordCursor cursor;
        paso([&] {
            cursor.AbrirConsulta(mSql, ini.SysCnxPar(), BloqueoCursor::Lectura, QStringLiteral("conductor"));
        });
        if (!cursor.Abierta()) return;
        bool hay = false;
        paso([&] {
            hay = cursor.NumRegistros() > 0;
            if (hay) return;
            App().Mensajes().Mostrar(QStringLiteral("Cédula del conductor No existe!"), Msg::Exclamacion,
                                     QStringLiteral("Identificación Desconocida"));
            cursor.Cerrar();
        });
        if (!hay) return;
        paso([&] {
            cursor.Mover(Movimiento::Primero);
            encontrado = true;
            // A code typed by the user gives way to the identification.
            TxtCdt.SetText(ATexto(cursor.Campo(QStringLiteral("NIT_NIT"))));
            TxtCdt.SetLocked(true);
            LabCon.SetCaption(ATexto(cursor.Campo(QStringLiteral("NIT_NOM"))));
        });
        if (cargarVehiculo) {
            paso([&] {
                const QString cdt = m_con.FormatoSql(TxtCdt.Text(), kT);
                mSql =
                    version4
                        ? sql.ArmarSelect(QStringLiteral("IdVehiculo AS VEH_PLA,IdConductor AS VEH_CON"),
                                          QStringLiteral("Vehiculos"), QStringLiteral("IdConductor=") + cdt)
                        : sql.ArmarSelect(QStringLiteral("VEH_PLA,VEH_CON"), QStringLiteral("VEHICULOS"),
                                          QStringLiteral("VEH_CON=") + cdt);
                cursor.AbrirConsulta(mSql, ini.SysCnxPar(), BloqueoCursor::Lectura,
                                     QStringLiteral("Primer Vehículo"));
            });
            // A driver without a vehicle keeps the plate that was there.
            paso([&] {
                if (!cursor.Abierta() || cursor.NumRegistros() < 1) return;
                cursor.Mover(Movimiento::Primero);
                TxtVeh.SetText(ATexto(cursor.Campo(QStringLiteral("VEH_PLA"))));
            });
        }
        paso([&] { cursor.Cerrar(); });
    });
    return completo && encontrado;
}

bool ForLiq::BuscarVehiculo(const QString& placa, bool llenarConductor) {
    bool encontrado = false;
    Pasos pasos = Manejador();
    const bool completo = pasos.Ejecutar([&](Pasos::Paso paso) {
        ClsIni& ini = *m_con.ObjIni;
        const SqlBuilder& sql = *m_con.ObjSql;
        RecordCursor cursor;
        paso([&] {
            const QString pla = m_con.FormatoSql(placa, kT);
            mSql = ini.SysVersion() == 2
                       ? sql.ArmarSelect(QStringLiteral("IdVehiculo AS VEH_PLA,IdConductor AS VEH_CON"),
                                         QStringLiteral("Vehiculos"), QStringLiteral("IdVehiculo=") + pla)
                       : sql.ArmarSelect(QStringLiteral("VEH_PLA,VEH_CON"), QStringLiteral("VEHICULOS"),
                                         QStringLiteral("VEH_PLA=") + pla);
        });
        paso([&] {
            cursor.AbrirConsulta(mSql, ini.SysCnxPar(), BloqueoCursor::Lectura,
                                 QStringLiteral("Busca Vehículo"));
        });
        if (!cursor.Abierta()) return;
        bool hay = false;
        paso([&] {
            hay = cursor.NumRegistros() > 0;
            if (hay) return;
            App().Mensajes().Mostrar(QStringLiteral("La placa del vehículo no existe !"), Msg::Exclamacion,
                                     QStringLiteral("Vehículos"));
            cursor.Cerrar();
        });
        if (!hay) return;
        paso([&] {
            cursor.Mover(Movimiento::Primero);
            TxtVeh.SetText(ATexto(cursor.Campo(QStringLiteral("VEH_PLA"))));
            encontrado = true;
            // Only an empty, free driver box takes the vehicle's driver; his name is not looked up.
            if (llenarConductor && !TxtCdt.Locked() && TxtCdt.Text().isEmpty())
                TxtCdt.SetText(ATexto(cursor.Campo(QStringLiteral("VEH_CON"))));
        });
        paso([&] { cursor.Cerrar(); });
    });
    return completo && encontrado;
}

void ForLiq::MostrarBusqueda() {
    SoloReportar(*m_con.ObjErr, [this] {
        if (FmeBus.Visible()) {
            if (mBusqueda) mBusqueda->CerrarLista(0);
            DcBus.SetBoundText(QString());
            FmeBus.SetVisible(false);
            return;
        }
        if (!mBusqueda) mBusqueda = std::make_unique<ListBinder>();
        ClsIni& ini = *m_con.ObjIni;
        const SqlBuilder& sql = *m_con.ObjSql;
        mSql = ini.SysVersion() == 2
                   ? sql.ArmarSelect(
                         QStringLiteral("IdTercero AS NIT_NIT,RazonSocial + ' '+ IdTercero AS DSNIT"),
                         QStringLiteral("Terceros"), QStringLiteral("EsConductor<>0"),
                         QStringLiteral("RazonSocial"))
                   : sql.ArmarSelect(QStringLiteral("NIT_NIT,NIT_NOM + ' '+ NIT_NIT AS DSNIT"),
                                     QStringLiteral("NIT"), QStringLiteral("NIT_CDT<>0"),
                                     QStringLiteral("NIT_NOM"));
        mBusqueda->AbrirLista(mSql, 0, ini.SysCnxPar(), QStringLiteral("Buscar conductor"));
        if (!mBusqueda->ListaAbierta(0)) return;
        DcBus.SetRowSource(mBusqueda->OrigenLista(0));
        FmeBus.SetVisible(true);
        DcBus.SetFocus();
    });
}

void ForLiq::ConectarConductor() {
    TxtCdt.KeyDown = [this](int& codigo, int) {
        if (codigo == Tecla::F(2) && !Ocupada()) MostrarBusqueda();
    };
    TxtCdt.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("$#"), QStringLiteral("-"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (!TxtCdt.Text().isEmpty()) CmdExp.DispararClick();
    };
    CmdExp.Click = [this] {
        if (Ocupada()) return;
        Pasos pasos = Manejador();
        pasos.Ejecutar([this](Pasos::Paso paso) {
            bool seguir = false;
            paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
            if (!seguir) return;
            paso([&] { seguir = BuscarConductor(TxtCdt.Text(), true); });
            paso([&] { Enfocar(seguir ? static_cast<Control&>(CboMes) : static_cast<Control&>(TxtCdt)); });
        });
    };
    TxtVeh.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("$#"), QStringLiteral("-"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (TxtVeh.Text().isEmpty() || Ocupada()) return;
        if (BuscarVehiculo(TxtVeh.Text(), true)) Protegido(m_con, [this] { Enfocar(CboMes); });
    };

    // The search list only copies the identification; the lookup waits for Enter or the button.
    const auto copiar = [this] {
        SoloReportar(*m_con.ObjErr, [this] {
            if (!DcBus.BoundText().isEmpty()) TxtCdt.SetText(DcBus.BoundText());
        });
    };
    const auto cerrar = [this] {
        if (FmeBus.Visible()) MostrarBusqueda();
        Protegido(m_con, [this] { Enfocar(TxtCdt); });
    };
    DcBus.Click = copiar;
    DcBus.DblClick = cerrar;
    DcBus.KeyDown = [copiar, cerrar](int& codigo, int) {
        if (codigo == Tecla::Enter) {
            copiar();
            cerrar();
        } else if (codigo == Tecla::Esc) {
            cerrar();
        }
    };
    FmeBus.DblClick = cerrar;
}
