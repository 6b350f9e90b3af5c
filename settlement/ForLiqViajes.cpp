// The driver's trip list: loaded from the host manifests of the month ("&Relación"), shown in
// the two trip grids, and changed by hand (a manifest added with its amounts, or removed).
#include "settlement/ForLiq.h"

#include "app/Ayudas.h"
#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "data/ListBinder.h"
#include "data/RecordCursor.h"
#include "data/Transaccion.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

using namespace liq_internos;

namespace {

struct Columna {
    const char16_t* caption;
    int twips;
    bool numero; // "Standard", right-aligned
    bool fecha;  // the configured medium date
    bool visible;
};

// The load lets the window repaint this often (ms) while it walks a long month.
constexpr qint64 IntervaloEventos = 40;
// Rows written by each INSERT of the load.
constexpr std::size_t FilasPorSentencia = 100;

// Marks the window busy for the length of a load, also when it leaves by an exception.
class Ocupacion {
public:
    explicit Ocupacion(bool& bandera) : m_bandera(bandera) { m_bandera = true; }
    ~Ocupacion() { m_bandera = false; }
    Ocupacion(const Ocupacion&) = delete;
    Ocupacion& operator=(const Ocupacion&) = delete;

private:
    bool& m_bandera;
};

} // namespace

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
        if (!m_ligandoViajes) ViajeElegido();
    };
    DgVia.Click = [this] { ViajeElegido(); };
    DgVia.DblClick = [this] { ViajeElegido(); };

    const auto siguiente = [this](Control& proximo) {
        Protegido(m_con, [this, &proximo] { Enfocar(proximo); });
    };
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
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        siguiente(MeVa);
    };
    MeVa.KeyPress = [this, siguiente](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral("##"));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (CmdAdd.Enabled()) siguiente(CmdAdd);
    };
    TxtObs.KeyPress = [this, siguiente](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QString());
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        if (CmdGua.Enabled()) siguiente(CmdGua);
    };
}

void ForLiq::Relacion() {
    Reloj(true);
    Pasos pasos = Manejador();
    pasos.Ejecutar([this](Pasos::Paso paso) {
        bool seguir = false;
        paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
        if (!seguir) return;
        paso([&] {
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

// The manifests are read and priced first, then written in one transaction: a load is whole or
// leaves nothing, and the host and rate reads never wait on the window's own writes. Rates and
// locality names are looked up once per distinct code, with the same statements and finds a
// lookup per manifest would run, so every row is the same.
bool ForLiq::CargarViajes(const QString& conductor) {
    Ocupacion ocupacion(m_cargando);
    bool cargada = false;
    std::optional<TransaccionDatos> transaccion;

    Pasos pasos = Manejador();
    pasos.AlSalir([&] { transaccion.reset(); });
    pasos.Ejecutar([&](Pasos::Paso paso) {
        ClsIni& ini = *m_con.ObjIni;
        const SqlBuilder& sql = *m_con.ObjSql;
        const auto texto = [this](const QVariant& v) { return m_con.FormatoSql(v, kT); };
        bool seguir = true;

        paso([&] { seguir = !(Val(DgVia.Tag()) > 0); });
        if (!seguir) return;
        paso([&] { seguir = ValidarMesAno(true); });
        if (!seguir) return;
        paso([&] {
            ini.LinkTablaExt(ini.SysCnxPar(), ini.IniCnnLiquida(), QStringLiteral("CIUDADES"),
                             QStringLiteral("LKCIU"));
        });
        paso([&] {
            Cursor().Ejecutar(
                sql.ArmarDelete(QStringLiteral("TMPVIA"), QStringLiteral("TMP_CON=") + texto(conductor)));
            seguir = true;
        });
        if (!seguir) return;

        const bool version4 = ini.SysVersion() == 2;
        paso([&] {
            if (version4)
                mSql = sql.ArmarSelect(
                    QStringLiteral("M.IdConductor AS PLA_CON,M.Manifiesto AS PLA_NUM,M.IdCia AS PLA_CIA,"
                                   "M.IdVehiculo AS PLA_VEH,M.Fecha AS PLA_FEC,M.FechaCump AS DOC_FCU,"
                                   "M.IdOrigen AS PLA_ORI,M.IdDestino AS PLA_DES"),
                    QStringLiteral("Trn_TraManifiesto AS M"),
                    QStringLiteral("MONTH(M.Fecha)=") + QString::number(mMes) +
                        QStringLiteral(" AND YEAR(M.Fecha)=") + QString::number(mAno) +
                        QStringLiteral(" AND M.IdConductor=") + texto(conductor) +
                        QStringLiteral(" AND M.Anulado=0"),
                    QStringLiteral("M.IdCia,M.Manifiesto"));
            else
                mSql = sql.ArmarSelect(
                    QStringLiteral("PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,DOC_FCU,PLA_ORI,PLA_DES"),
                    QStringLiteral("PLATRANS LEFT JOIN INFDOC ON PLATRANS.PLA_TIP=INFDOC.DOC_TIP") +
                        QStringLiteral(" AND PLATRANS.PLA_NUM=INFDOC.DOC_NUM") +
                        QStringLiteral(" AND PLATRANS.PLA_CIA=INFDOC.DOC_CIA"),
                    QStringLiteral("DOC_DEV=0 AND PLA_CON=") + texto(conductor) +
                        QStringLiteral(" AND MONTH(PLA_FEC)=") + m_con.FormatoSql(mMes, kI) +
                        QStringLiteral(" AND YEAR(PLA_FEC)=") + m_con.FormatoSql(mAno, kI),
                    QStringLiteral("PLA_CIA,PLA_NUM"));
        });
        RecordCursor manifiestos;
        paso([&] {
            manifiestos.AbrirConsulta(mSql, ini.SysCnxString(QStringLiteral("MOV"), mAno),
                                      BloqueoCursor::Lectura, QStringLiteral("Relación de viajes"));
        });
        if (!manifiestos.Abierta()) return;

        // An empty month is a loaded, empty trip list.
        if (manifiestos.NumRegistros() > 0) {
            RecordCursor localidades;
            paso([&] {
                if (version4) {
                    localidades.AbrirConsulta(
                        sql.ArmarSelect(QStringLiteral("IdLocal AS CIU_COD,Localidad AS CIU_DES"),
                                        QStringLiteral("Localidades")),
                        ini.SysCnxPar());
                } else {
                    const QString tabla =
                        ini.SQLdbOwner(ini.SysNomDb(QStringLiteral("PAR")), QStringLiteral("CIUDADES"),
                                       ini.IniMotor(), QStringLiteral("LKCIU"));
                    localidades.AbrirConsulta(sql.ArmarSelect(QStringLiteral("CIU_COD,CIU_DES"), tabla,
                                                              QString(), QStringLiteral("CIU_COD")),
                                              ini.IniCnnLiquida());
                }
            });
            if (!localidades.Abierta()) return;

            RecordCursor tarifas;
            struct Tarifa {
                Moneda pago;
                Moneda anticipo;
            };
            QHash<QString, Tarifa> porRuta;  // by the statement's condition
            QHash<QString, QString> nombres; // by the find's criterion
            const auto nombre = [&](const QString& literal) {
                const QString criterio = QStringLiteral("CIU_COD=") + literal;
                const auto it = nombres.constFind(criterio);
                if (it != nombres.constEnd()) return *it;
                localidades.Mover(Movimiento::Primero);
                localidades.Buscar(criterio);
                const QString n = localidades.Encontrado()
                                      ? ATexto(localidades.Campo(QStringLiteral("CIU_DES")))
                                      : QString();
                nombres.insert(criterio, n);
                return n;
            };

            const QString columnas = QStringLiteral("TMP_CON,TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,"
                                                    "TMP_DES,TMP_NCO,TMP_NCD,TMP_VAL,TMP_ANT");
            std::vector<QString> filas; // the value list of each row
            filas.reserve(std::size_t(manifiestos.NumRegistros()));
            QElapsedTimer reloj;
            reloj.start();
            const auto repintar = [&] {
                if (reloj.elapsed() < IntervaloEventos) return;
                App().ProcesarEventos();
                reloj.restart();
            };

            paso([&] { manifiestos.Mover(Movimiento::Primero); });
            while (!manifiestos.FinDatos()) {
                repintar();
                paso([&] {
                    const QString ori = texto(manifiestos.Campo(QStringLiteral("PLA_ORI")));
                    const QString des = texto(manifiestos.Campo(QStringLiteral("PLA_DES")));
                    const QString ruta =
                        QStringLiteral("TAR_ORI=") + ori + QStringLiteral(" AND TAR_DES=") + des;
                    auto tarifa = porRuta.constFind(ruta);
                    if (tarifa == porRuta.constEnd()) {
                        Tarifa t;
                        tarifas.AbrirConsulta(
                            sql.ArmarSelect(QStringLiteral("TAR_ORI,TAR_DES,TAR_ANT,TAR_VAL"),
                                            QStringLiteral("TARIFAS"), ruta),
                            ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Tarifas"));
                        if (tarifas.NumRegistros() > 0) {
                            tarifas.Mover(Movimiento::Primero);
                            t.pago = AMoneda(tarifas.Campo(QStringLiteral("TAR_VAL")));
                            t.anticipo = AMoneda(tarifas.Campo(QStringLiteral("TAR_ANT")));
                        }
                        tarifas.CerrarConsulta();
                        tarifa = porRuta.insert(ruta, t);
                    }
                    const QVariant cumplido = manifiestos.Campo(QStringLiteral("DOC_FCU"), false);
                    const QString valores =
                        texto(manifiestos.Campo(QStringLiteral("PLA_CON"))) + QLatin1Char(',') +
                        m_con.FormatoSql(manifiestos.Campo(QStringLiteral("PLA_NUM")), kI) +
                        QLatin1Char(',') + texto(manifiestos.Campo(QStringLiteral("PLA_CIA"))) +
                        QLatin1Char(',') + texto(manifiestos.Campo(QStringLiteral("PLA_VEH"))) +
                        QLatin1Char(',') + LiteralFecha(manifiestos.Campo(QStringLiteral("PLA_FEC"), false)) +
                        QLatin1Char(',') +
                        (EsFecha(cumplido) ? LiteralFecha(cumplido) : QStringLiteral("Null")) +
                        QLatin1Char(',') + ori + QLatin1Char(',') + des + QLatin1Char(',') +
                        texto(nombre(ori)) + QLatin1Char(',') + texto(nombre(des)) + QLatin1Char(',') +
                        m_con.FormatoSql(QVariant::fromValue(tarifa->pago), kN) + QLatin1Char(',') +
                        m_con.FormatoSql(QVariant::fromValue(tarifa->anticipo), kN);
                    filas.push_back(valores);
                });
                paso([&] { manifiestos.Mover(Movimiento::Siguiente); });
            }
            paso([&] { tarifas.Cerrar(); });
            paso([&] { localidades.Cerrar(); });

            paso([&] { transaccion.emplace(Cursor()); });
            // Rows go in by groups, one statement each: "VALUES (a),(b),(c)".
            for (std::size_t i = 0; i < filas.size(); i += FilasPorSentencia) {
                repintar();
                const std::size_t fin = std::min(filas.size(), i + FilasPorSentencia);
                QString grupo;
                for (std::size_t j = i; j < fin; ++j) {
                    if (j > i) grupo += QStringLiteral("),(");
                    grupo += filas[j];
                }
                const QString sentencia = sql.ArmarInsert(QStringLiteral("TMPVIA"), columnas, grupo);
                paso([&] { Cursor().Ejecutar(sentencia); });
            }
            paso([&] {
                transaccion->Confirmar();
                transaccion.reset();
            });
        }

        paso([&] {
            cargada = true;
            DgVia.SetTag(QStringLiteral("1"));
            BloquearPeriodo(true);
            manifiestos.Cerrar();
            SaldoAnterior(mMes, mAno, 0, conductor);
            mSql.clear();
        });
    });
    return cargada;
}

namespace {

// 'YYYY-MM-DD' of a real day: what the desktop host gives for a date.
bool EsTextoFechaIso(const QVariant& valor) {
    if (valor.metaType().id() != QMetaType::QString) return false;
    const QString t = valor.toString();
    if (t.size() != 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-')) return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!t[i].isDigit()) return false;
    return QDate(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt()).isValid();
}

} // namespace

QString ForLiq::LiteralFecha(const QVariant& valor) const {
    // The host gives dates as dates or as ISO texts; the work row always gets the ISO form. The
    // plain ISO text, the usual case, is its own literal.
    if (EsTextoFechaIso(valor)) return QLatin1Char('\'') + valor.toString() + QLatin1Char('\'');
    if (EsFecha(valor)) {
        const QDateTime fecha = AFechaHora(valor);
        return fecha.time() == QTime(0, 0) ? m_con.FormatoSql(fecha.date(), kF) : m_con.FormatoSql(fecha, kF);
    }
    return m_con.FormatoSql(valor, kF);
}

bool ForLiq::EsFecha(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return false;
    if (EsTextoFechaIso(valor)) return true;
    try {
        AFechaHora(valor);
        return true;
    } catch (const ErrorEjecucion&) {
        return false;
    }
}

void ForLiq::MostrarViajes(const QString& conductor) {
    SoloReportar(*m_con.ObjErr, [&] {
        const ClsIni& ini = *m_con.ObjIni;
        const SqlBuilder& sql = *m_con.ObjSql;
        const QString condicion = QStringLiteral("TMP_CON=") + m_con.FormatoSql(conductor, kT);
        mSql =
            sql.ArmarSelect(QStringLiteral("TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,TMP_NCO,TMP_DES,"
                                           "TMP_NCD,TMP_ANT,TMP_VAL,TMP_VAL-TMP_ANT AS STOT"),
                            QStringLiteral("TMPVIA"), condicion, QStringLiteral("TMP_CIA,TMP_PLA"));
        Listas().AbrirLista(mSql, 1, ini.IniCnnLiquida(), QStringLiteral("Abriendo Tabla Detalles"));
        {
            Ocupacion ligando(m_ligandoViajes);
            DgVia.SetDataSource(Listas().OrigenLista(1));
        }
        DgVia.SetCaption(QStringLiteral("RELACION DE VIAJES. Conductor: ") + conductor + QLatin1Char('-') +
                         LabCon.Caption());
        static const Columna viajes[] = {
            {u"Manifiesto", 800, false, false, true}, {u"Cia", 400, false, false, true},
            {u"Vehículo", 700, false, false, true},   {u"Fecha", 1100, false, true, true},
            {u"Cumplido", 1100, false, true, true},   {u"CodOri", 100, false, false, false},
            {u"Origen", 1000, false, false, true},    {u"CodDes", 100, false, false, false},
            {u"Destino", 1000, false, false, true},   {u"Anticipo", 1000, true, false, true},
            {u"Pagos", 1100, true, false, true},      {u"Total Neto", 1100, true, false, true},
        };
        const auto disponer = [&](Grilla& g, const auto& columnas) {
            for (int i = 0; i < int(std::size(columnas)) && i < g.NumColumnas(); ++i) {
                ColumnaGrilla& c = g.Columna(i);
                c.caption = QString::fromUtf16(columnas[i].caption);
                c.ancho = PixelesDeTwips(columnas[i].twips);
                c.visible = columnas[i].visible;
                c.formato = columnas[i].numero ? QStringLiteral("Standard")
                                               : (columnas[i].fecha ? ini.IniFmtMedio() : QString());
                if (columnas[i].numero) c.alineacion = Alineacion::Derecha;
            }
            g.ColumnasCambiadas();
        };
        disponer(DgVia, viajes);

        mSql = sql.ArmarSelect(QStringLiteral("TMP_ORI,TMP_NCO,TMP_DES,TMP_NCD,COUNT(TMP_PLA) AS CTOTAL"),
                               QStringLiteral("TMPVIA"), condicion, QString(),
                               QStringLiteral("TMP_ORI,TMP_NCO,TMP_DES,TMP_NCD"));
        Listas().AbrirLista(mSql, 2, ini.IniCnnLiquida(), QStringLiteral("Abriendo Tabla Detalles"));
        DgRes.SetDataSource(Listas().OrigenLista(2));
        static const Columna rutas[] = {
            {u"CodOri", 100, false, false, false}, {u"Origen", 1200, false, false, true},
            {u"CodDes", 100, false, false, false}, {u"Destino", 1200, false, false, true},
            {u"Viajes", 700, false, false, true},
        };
        disponer(DgRes, rutas);
        DgRes.Columna(4).alineacion = Alineacion::Derecha;
        DgRes.ColumnasCambiadas();
        mSql.clear();
    });
}

void ForLiq::ViajeElegido() {
    try {
        if (DgVia.Rows() < 1 || DgVia.Row() < 0) return;
        const QString manifiesto = DgVia.Texto(DgVia.Row(), 0);
        if (manifiesto.trimmed().isEmpty()) return;
        TxtPla.SetText(manifiesto);
        TxtCia.SetText(DgVia.Texto(DgVia.Row(), 1));
        Enfocar(TxtCia);
    } catch (const ErrorEjecucion& e) {
        MostrarError(e.Numero(), e.Descripcion());
    } catch (const std::exception& e) {
        MostrarError(NumErrInterno, QString::fromLocal8Bit(e.what()));
    }
}

void ForLiq::MostrarError(long numero, const QString& descripcion) {
    App().Mensajes().Mostrar(QStringLiteral("Error : ") + descripcion, Msg::Critico,
                             QStringLiteral("Error No. ") + QString::number(numero));
}

// The checks both manual commands start with: a driver, a loaded trip list, a manifest number
// above zero and a company.
bool ForLiq::EntradaViajeValida() {
    if (!m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt)) return false;
    if (Val(DgVia.Tag()) == 0) {
        App().Mensajes().Mostrar(
            QStringLiteral("primero Haga clic en Relación para cargar los viajes del conductor ") +
                TxtCdt.Text(),
            Msg::Exclamacion, QStringLiteral("Relación de Viajes incorrecta"));
        if (CmdRel.Enabled()) Enfocar(CmdRel);
        return false;
    }
    if (!m_con.ValidarCampo(TxtPla.Text(), QStringLiteral(">0"), TxtPla.ToolTip(), &TxtPla)) return false;
    return m_con.ValidarCampo(TxtCia.Text(), QString(), TxtCia.ToolTip(), &TxtCia);
}

void ForLiq::AgregarViaje() {
    try {
        if (!EntradaViajeValida()) return;
        const ClsIni& ini = *m_con.ObjIni;
        const SqlBuilder& sql = *m_con.ObjSql;
        TxtCia.SetText(sql.RellenarIzquierda(TxtCia.Text(), TxtCia.MaxLength(), QLatin1Char('0')));
        if (!m_con.ValidarCampo(MeVp.Text(), QStringLiteral(">0"), MeVp.ToolTip(), &MeVp)) return;
        MeVa.SetText(NumeroOCero(MeVa.Text(), App().Locale()));
        const Moneda pago = ImporteDeTexto(MeVp.Text());
        const Moneda anticipo = ImporteDeTexto(MeVa.Text());
        const QString condicion = QStringLiteral("TMP_PLA=") + m_con.FormatoSql(TxtPla.Text(), kI) +
                                  QStringLiteral(" AND TMP_CIA=") + m_con.FormatoSql(TxtCia.Text(), kT) +
                                  QStringLiteral(" AND TMP_CON=") + m_con.FormatoSql(TxtCdt.Text(), kT);
        Reloj(true);
        if (sql.ExisteRegistro(ini.IniCnnLiquida(), QStringLiteral("TMPVIA"), condicion, QString(), false,
                               QStringLiteral("*"))) {
            App().Mensajes().Mostrar(QStringLiteral("El manifiesto No. ") + TxtPla.Text() + QLatin1Char(' ') +
                                         TxtCia.Text() +
                                         QStringLiteral(" ya está registrado en esta liquidación!"),
                                     Msg::Exclamacion, QStringLiteral("Registro Duplicado"));
            Reloj(false);
            Enfocar(TxtPla);
            return;
        }
        mSql = sql.ArmarInsert(
            QStringLiteral("TMPVIA"),
            QStringLiteral(
                "TMP_CON,TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_ORI,TMP_DES,TMP_NCO,TMP_NCD,TMP_ANT,TMP_VAL"),
            m_con.FormatoSql(TxtCdt.Text(), kT) + QLatin1Char(',') + m_con.FormatoSql(TxtPla.Text(), kI) +
                QLatin1Char(',') + m_con.FormatoSql(TxtCia.Text(), kT) + QLatin1Char(',') +
                m_con.FormatoSql(TxtVeh.Text(), kT) + QLatin1Char(',') +
                m_con.FormatoSql(ini.IniFecha(), kF) +
                QStringLiteral(",'','','NO ESTABLECIDO','NO ESTABLECIDO'") + QLatin1Char(',') +
                m_con.FormatoSql(QVariant::fromValue(anticipo), kN) + QLatin1Char(',') +
                m_con.FormatoSql(QVariant::fromValue(pago), kN));
        Cursor().Ejecutar(mSql);
        {
            MostrarViajes(TxtCdt.Text());
            CalcularTotales(TxtCdt.Text(), false);
            for (CajaTexto* c :
                 {&TxtPla, &TxtCia, static_cast<CajaTexto*>(&MeVp), static_cast<CajaTexto*>(&MeVa)})
                c->SetText(QStringLiteral("0"));
        }
        Enfocar(TxtPla);
        Reloj(false);
    } catch (const ErrorEjecucion& e) {
        Reloj(false);
        MostrarError(e.Numero(), e.Descripcion());
    } catch (const std::exception& e) {
        Reloj(false);
        MostrarError(NumErrInterno, QString::fromLocal8Bit(e.what()));
    }
}

void ForLiq::QuitarViaje() {
    try {
        if (!EntradaViajeValida()) return;
        // The company as typed: "1" does not match the stored "01".
        mSql = m_con.ObjSql->ArmarDelete(
            QStringLiteral("TMPVIA"),
            QStringLiteral("TMP_PLA=") + m_con.FormatoSql(TxtPla.Text(), kI) +
                QStringLiteral(" AND TMP_CIA=") + m_con.FormatoSql(TxtCia.Text(), kT) +
                QStringLiteral(" AND TMP_CON=") + m_con.FormatoSql(TxtCdt.Text(), kT));
        Cursor().Ejecutar(mSql);
        {
            MostrarViajes(TxtCdt.Text());
            CalcularTotales(TxtCdt.Text(), false);
            TxtPla.SetText(QStringLiteral("0"));
            TxtCia.SetText(QStringLiteral("0"));
        }
        Enfocar(TxtPla);
    } catch (const ErrorEjecucion& e) {
        MostrarError(e.Numero(), e.Descripcion());
    } catch (const std::exception& e) {
        MostrarError(NumErrInterno, QString::fromLocal8Bit(e.what()));
    }
}
