// The stored settlement: "&Guardar" writes the prepared one (LIQUIDA, VIAJES and DETLIQUIDA rows
// of the month) in one transaction, "&Ver" brings a stored one back into the working rows with
// its trips completed from the host, "&Eliminar" deletes one.
#include "settlement/ForLiq.h"

#include "app/ModCon.h"
#include "common/ErrorEjecucion.h"
#include "common/Valores.h"
#include "data/RecordCursor.h"
#include "data/Transaccion.h"
#include "settlement/Internos.h"
#include "ui/Aplicacion.h"

#include <QStringList>

using namespace liq_internos;

namespace {

// A stored amount; an empty column counts as 0, as the sums of the window count it.
Moneda Importe(const QVariant& v) {
    if (!v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()))
        return Moneda();
    return AMoneda(v);
}

// Manifests named one by one in the double-payment question; the rest are counted.
constexpr int MaxViajesNombrados = 10;

const QString CrLf = QStringLiteral("\r\n");

// Confirmations: Yes, No and Cancel with the second button as default.
constexpr int EstiloPregunta = Msg::SiNoCancelar + Msg::Pregunta + Msg::Boton2;
constexpr int EstiloAdvertencia = Msg::SiNoCancelar + Msg::Exclamacion + Msg::Boton2;

const QString ColumnasTrabajo = QStringLiteral("TMP_CON,TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,"
                                               "TMP_DES,TMP_NCO,TMP_NCD");

} // namespace

void ForLiq::ConectarGuardar() {
    CmdGua.Click = [this] {
        if (!Ocupada()) Guardar();
    };
    CmdVer.Click = [this] {
        if (!Ocupada()) Ver();
    };
    CmdDel.Click = [this] {
        if (!Ocupada()) Eliminar();
    };
}

bool ForLiq::ConsultarLiquidacion(int mes, int periodo, int ano, const QString& conductor, bool cargar,
                                  bool avisar) {
    bool existe = false;
    Pasos pasos = Manejador();
    pasos.Ejecutar([&](Pasos::Paso paso) {
        const SqlBuilder& sql = *m_con.ObjSql;
        if (cargar) paso([this] { LimpiarTotales(); });
        bool abierta = false;
        paso([&] {
            QString condicion = QStringLiteral("LIQ_MES=") + m_con.FormatoSql(mes, kI) +
                                QStringLiteral(" AND LIQ_ANO=") + m_con.FormatoSql(ano, kI);
            if (periodo != 0) condicion += QStringLiteral(" AND LIQ_PER=") + m_con.FormatoSql(periodo, kI);
            condicion += QStringLiteral(" AND LIQ_CON=") + m_con.FormatoSql(conductor, kT);
            mSql = sql.ArmarSelect(QStringLiteral("*"), QStringLiteral("LIQUIDA"), condicion);
            Cursor().AbrirConsulta(mSql, QString(), BloqueoCursor::Lectura,
                                   QStringLiteral("Consulta Liquida"));
            abierta = Cursor().Abierta();
        });
        if (!abierta) return;
        bool hay = false;
        paso([&] {
            hay = Cursor().NumRegistros() > 0;
            if (hay || !avisar) return;
            App().Mensajes().Mostrar(QStringLiteral("No existe la liquidación del conductor: ") + conductor +
                                         QStringLiteral(" en el mes:") + sql.NombreMes(mes) +
                                         QLatin1Char('/') + QString::number(ano),
                                     Msg::Exclamacion, QStringLiteral("No hay Liquidaciones"));
        });
        if (hay) {
            existe = true;
            if (cargar) {
                // The stored amounts; the balance carried in stays 0 and the allowance and
                // balances are computed again from them.
                paso([this] {
                    RecordCursor& c = Cursor();
                    c.Mover(Movimiento::Primero);
                    TxtVeh.SetText(ATexto(c.Campo(QStringLiteral("LIQ_PLA"))));
                    mSalario = Importe(c.Campo(QStringLiteral("LIQ_BAS"), false));
                    mTotViajes = Importe(c.Campo(QStringLiteral("LIQ_TOT"), false));
                    mAuxilio = Importe(c.Campo(QStringLiteral("LIQ_AUX"), false));
                    mSeguridad = Importe(c.Campo(QStringLiteral("LIQ_SEG"), false));
                    mTotAnticipos = Importe(c.Campo(QStringLiteral("LIQ_ANT"), false));
                    mTelefono = Importe(c.Campo(QStringLiteral("LIQ_TEL"), false));
                    mOtrosDeducidos = Importe(c.Campo(QStringLiteral("LIQ_OTR"), false));
                    mOtrosDevengados = Importe(c.Campo(QStringLiteral("LIQ_ODV"), false));
                    TxtObs.SetText(ATexto(c.Campo(QStringLiteral("LIQ_OBS"))));
                    MostrarImporte(MeBas, mSalario);
                    MostrarImporte(MeSeg, mSeguridad);
                    MostrarImporte(MeTel, mTelefono);
                    LabAux.SetCaption(Figura(mAuxilio));
                    LabOde.SetCaption(Figura(mOtrosDeducidos));
                    LabTot.SetCaption(Figura(mTotViajes));
                    LabAnt.SetCaption(Figura(mTotAnticipos));
                    LabOdv.SetCaption(Figura(mOtrosDevengados));
                    LabNet.SetCaption(Figura(mTotViajes - mTotAnticipos));
                    CalcularLiquidacion();
                });
            }
        }
        paso([this] {
            Cursor().Cerrar();
            mSql.clear();
        });
    });
    return existe;
}

bool ForLiq::ConfirmarViajesLiquidados(const QString& conductor) {
    const SqlBuilder& sql = *m_con.ObjSql;
    const QString cdt = m_con.FormatoSql(conductor, kT);
    // The settlement being replaced (the driver's own of this month) is no other settlement.
    mSql = sql.ArmarSelect(
        QStringLiteral("VIA_CIA,VIA_NUM,VIA_CON,VIA_MES,VIA_ANO"),
        QStringLiteral(
            "TMPVIA INNER JOIN VIAJES ON TMPVIA.TMP_CIA=VIAJES.VIA_CIA AND TMPVIA.TMP_PLA=VIAJES.VIA_NUM"),
        QStringLiteral("TMP_CON=") + cdt + QStringLiteral(" AND NOT (VIA_CON=") + cdt +
            QStringLiteral(" AND VIA_MES=") + m_con.FormatoSql(mMes, kI) + QStringLiteral(" AND VIA_ANO=") +
            m_con.FormatoSql(mAno, kI) + QLatin1Char(')'),
        QStringLiteral("VIA_CIA,VIA_NUM,VIA_ANO,VIA_MES,VIA_CON"));
    RecordCursor cursor;
    cursor.AbrirConsulta(mSql, m_con.ObjIni->IniCnnLiquida(), BloqueoCursor::Lectura,
                         QStringLiteral("Viajes liquidados"));
    mSql.clear();
    if (!cursor.Abierta() || cursor.NumRegistros() < 1) return true;

    QStringList lineas;
    long total = 0;
    for (cursor.Mover(Movimiento::Primero); !cursor.FinDatos(); cursor.Mover(Movimiento::Siguiente)) {
        if (++total > MaxViajesNombrados) continue;
        lineas << QStringLiteral("Manifiesto ") + ATexto(cursor.Campo(QStringLiteral("VIA_CIA"))).trimmed() +
                      QLatin1Char('-') + QString::number(AEntero(cursor.Campo(QStringLiteral("VIA_NUM")))) +
                      QStringLiteral(": conductor ") +
                      ATexto(cursor.Campo(QStringLiteral("VIA_CON"))).trimmed() + QStringLiteral(", ") +
                      sql.NombreMes(int(AEntero(cursor.Campo(QStringLiteral("VIA_MES"))))) +
                      QLatin1Char('/') + QString::number(AEntero(cursor.Campo(QStringLiteral("VIA_ANO"))));
    }
    cursor.Cerrar();
    if (total > MaxViajesNombrados) lineas << QStringLiteral("... y %1 más").arg(total - MaxViajesNombrados);
    const QString texto = QStringLiteral("Los siguientes manifiestos ya están en otra liquidación:") + CrLf +
                          lineas.join(CrLf) + CrLf + QStringLiteral("¿ Desea guardar de todas formas ?");
    return App().Mensajes().Mostrar(texto, EstiloAdvertencia, QStringLiteral("Viajes ya liquidados")) ==
           Msg::RespSi;
}

bool ForLiq::BorrarGuardada(int mes, int ano, const QString& conductor) {
    const QString m = m_con.FormatoSql(mes, kI);
    const QString y = m_con.FormatoSql(ano, kI);
    const QString c = m_con.FormatoSql(conductor, kT);
    const QString borrados[][2] = {
        {QStringLiteral("LIQUIDA"), QStringLiteral("LIQ_MES=") + m + QStringLiteral(" AND LIQ_ANO=") + y +
                                        QStringLiteral(" AND LIQ_CON=") + c},
        {QStringLiteral("DETLIQUIDA"), QStringLiteral("DET_MES=") + m + QStringLiteral(" AND DET_ANO=") + y +
                                           QStringLiteral(" AND DET_CDT=") + c},
        {QStringLiteral("VIAJES"), QStringLiteral("VIA_MES=") + m + QStringLiteral(" AND VIA_ANO=") + y +
                                       QStringLiteral(" AND VIA_CON=") + c},
    };
    for (const auto& b : borrados) {
        mSql = m_con.ObjSql->ArmarDelete(b[0], b[1]);
        Cursor().Ejecutar(mSql);
    }
    return true;
}

void ForLiq::VolverAlConductor() {
    try {
        Enfocar(TxtCdt);
    } catch (const ErrorEjecucion&) {
    }
}

void ForLiq::Guardar() {
    // Once the writing has begun, leaving through the error dialog ends as a failed statement
    // does: the transaction is rolled back (by its guard) and the focus goes to the driver.
    bool escribiendo = false;
    Pasos pasos = Manejador();
    pasos.AlSalir([&] {
        mSql.clear();
        if (escribiendo) VolverAlConductor();
    });
    pasos.Ejecutar([&](Pasos::Paso paso) {
        ClsIni& ini = *m_con.ObjIni;
        const SqlBuilder& sql = *m_con.ObjSql;
        ServicioMensajes& mensajes = App().Mensajes();
        bool seguir = false;

        // The checks.
        paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
        if (!seguir) return;
        paso([&] {
            seguir = BuscarConductor(TxtCdt.Text(), false);
            if (!seguir) Enfocar(TxtCdt);
        });
        if (!seguir) return;
        paso([&] { seguir = m_con.ValidarCampo(TxtVeh.Text(), QString(), TxtVeh.ToolTip(), &TxtVeh); });
        if (!seguir) return;
        paso([&] {
            seguir = BuscarVehiculo(TxtVeh.Text(), false);
            if (!seguir) Enfocar(TxtVeh);
        });
        if (!seguir) return;
        paso([&] {
            if (mMes != 0 && mAno != 0) return;
            seguir = ValidarMesAno(true);
            if (!seguir) Enfocar(CboMes);
        });
        if (!seguir) return;
        paso([&] {
            seguir = Val(DgVia.Tag()) != 0;
            if (seguir) return;
            mensajes.Mostrar(
                QStringLiteral("primero Haga clic en Relación para cargar los viajes del conductor ") +
                    TxtCdt.Text(),
                Msg::Exclamacion, QStringLiteral("Relación de Viajes incorrecta"));
            if (CmdRel.Enabled()) Enfocar(CmdRel);
        });
        if (!seguir) return;

        const QString c = TxtCdt.Text();
        const int m = mMes;
        const int y = mAno;
        // The figures stored are those of the working rows and boxes as they are now.
        paso([this] { Reloj(true); });
        paso([&] { CalcularTotales(c, false); });
        paso([&] { CalcularTotales(c, true); });
        paso([&] {
            seguir = mSalario + mAuxilio > Moneda();
            if (seguir) return;
            mensajes.Mostrar(QStringLiteral("El Sub-total Devengado debe ser mayor que cero"),
                             Msg::Exclamacion, QStringLiteral("Valor Incorrecto"));
            Reloj(false);
            Enfocar(MeBas);
        });
        if (!seguir) return;
        paso([&] {
            seguir = m_con.VerificaPeriodo(m, y, 0, true);
            if (!seguir) Reloj(false);
        });
        if (!seguir) return;
        // A manifest is paid once: one stored in another settlement is named first.
        paso([&] {
            seguir = ConfirmarViajesLiquidados(c);
            if (seguir) return;
            mSql.clear();
            Reloj(false);
            Enfocar(TxtCdt);
        });
        if (!seguir) return;

        bool modificar = false;
        QString titulo;
        QString pregunta;
        paso([&] {
            modificar = ConsultarLiquidacion(m, 0, y, c, false, false);
            if (modificar) {
                pregunta = QStringLiteral("La liquidación del conductor para el período: ") +
                           sql.NombreMes(m) + QLatin1Char('/') + QString::number(y) +
                           QStringLiteral(" ya existe!") + CrLf + QStringLiteral(" ¿ Desea modificarla ?");
                titulo = QStringLiteral("Modifica Liquidación");
            } else {
                pregunta = QStringLiteral(" Confirma:  ¿ Crear la liquidación del conductor ") + c +
                           QLatin1Char('-') + LabCon.Caption() + QStringLiteral(" ?");
                titulo = QStringLiteral("Crea Liquidación");
            }
        });
        paso([&] {
            seguir = mensajes.Mostrar(pregunta, EstiloPregunta, titulo) == Msg::RespSi;
            if (seguir) return;
            mSql.clear();
            Reloj(false);
            Enfocar(TxtCdt);
        });
        if (!seguir) return;

        // The working rows, read before the transaction begins.
        RecordCursor viajes;
        paso([&] {
            mSql = sql.ArmarSelect(
                QStringLiteral("TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,TMP_NCO,TMP_DES,"
                               "TMP_NCD,TMP_ANT,TMP_VAL,TMP_VAL-TMP_ANT AS STOT"),
                QStringLiteral("TMPVIA"), QStringLiteral("TMP_CON=") + m_con.FormatoSql(c, kT),
                QStringLiteral("TMP_CIA,TMP_PLA"));
            viajes.AbrirConsulta(mSql, ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Viajes"));
            seguir = viajes.Abierta();
            if (seguir) return;
            Reloj(false);
            Enfocar(TxtCdt);
        });
        if (!seguir) return;
        RecordCursor conceptos;
        paso([&] {
            mSql = sql.ArmarSelect(
                QStringLiteral("DET_CON,CON_DES,CON_TIP,DET_VAL"),
                QStringLiteral("DETLIQUIDA INNER JOIN CONCEPTOS ON DETLIQUIDA.DET_CON=CONCEPTOS.CON_COD"),
                QStringLiteral("DET_MES=-1 AND DET_ANO=-1"), QStringLiteral("DET_CON"));
            conceptos.AbrirConsulta(mSql, ini.IniCnnLiquida(), BloqueoCursor::Lectura,
                                    QStringLiteral("Conceptos"));
            seguir = conceptos.Abierta();
            if (seguir) return;
            viajes.Cerrar();
            Reloj(false);
            Enfocar(TxtCdt);
        });
        if (!seguir) return;

        // The writing, in one transaction. It is one step: a statement cannot be tried again
        // alone once the server has aborted its transaction, so "Retry" writes it all again
        // from the start. Whatever ends the step before the commit (a failed statement, an
        // error, the program's end) rolls back through the guard before anything is asked.
        const QString mmy = m_con.FormatoSql(m, kI) + QStringLiteral(",0,") + m_con.FormatoSql(y, kI) +
                            QLatin1Char(',') + m_con.FormatoSql(c, kT) + QLatin1Char(',');
        const QString tipoViaje = ini.SysVersion() == 2 ? QStringLiteral(",'MUC'") : QStringLiteral(",'PLT'");
        const auto importe = [this](const Moneda& valor) {
            return m_con.FormatoSql(QVariant::fromValue(valor), kN);
        };
        bool guardada = false;
        escribiendo = true;
        paso([&] {
            guardada = false;
            RecordCursor& cursor = Cursor();
            const auto ejecutar = [&](const QString& sentencia) {
                mSql = sentencia;
                cursor.Ejecutar(mSql);
                return true;
            };
            cursor.AbrirConexion(ini.IniCnnLiquida());
            TransaccionDatos transaccion(cursor);
            if (modificar && !BorrarGuardada(m, y, c)) return;

            const QString liquida =
                mmy + m_con.FormatoSql(ini.IniFecha(), kF) + QLatin1Char(',') +
                m_con.FormatoSql(TxtVeh.Text(), kT) + QLatin1Char(',') + importe(mSalario) +
                QLatin1Char(',') + importe(mOtrosDevengados) + QLatin1Char(',') + importe(mTotViajes) +
                QLatin1Char(',') + importe(mAuxilio) + QLatin1Char(',') + importe(mSeguridad) +
                QLatin1Char(',') + importe(mTotAnticipos) + QLatin1Char(',') + importe(mTelefono) +
                QLatin1Char(',') + importe(mOtrosDeducidos) + QLatin1Char(',') + importe(mSaldoCaja) +
                QLatin1Char(',') + (mSaldoCaja < Moneda() ? importe(mSaldoCaja) : QStringLiteral("0")) +
                QLatin1Char(',') + m_con.FormatoSql(TxtObs.Text(), kT) + QLatin1Char(',') +
                m_con.FormatoSql(m_con.UsuarioActual, kT);
            if (!ejecutar(
                    sql.ArmarInsert(QStringLiteral("LIQUIDA"),
                                    QStringLiteral("LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_FEC,LIQ_PLA,LIQ_BAS,"
                                                   "LIQ_ODV,LIQ_TOT,LIQ_AUX,LIQ_SEG,LIQ_ANT,LIQ_TEL,LIQ_OTR,"
                                                   "LIQ_SAL,LIQ_SAN,LIQ_OBS,LIQ_USU"),
                                    liquida)))
                return;

            if (viajes.NumRegistros() > 0) {
                for (viajes.Mover(Movimiento::Primero); !viajes.FinDatos();
                     viajes.Mover(Movimiento::Siguiente)) {
                    const QString valores =
                        mmy + m_con.FormatoSql(viajes.Campo(QStringLiteral("TMP_PLA")), kI) +
                        QLatin1Char(',') + m_con.FormatoSql(viajes.Campo(QStringLiteral("TMP_CIA")), kT) +
                        QLatin1Char(',') + LiteralFecha(viajes.Campo(QStringLiteral("TMP_FEC"))) +
                        QLatin1Char(',') + importe(Importe(viajes.Campo(QStringLiteral("TMP_ANT"), false))) +
                        QLatin1Char(',') + importe(Importe(viajes.Campo(QStringLiteral("TMP_VAL"), false))) +
                        tipoViaje;
                    if (!ejecutar(sql.ArmarInsert(
                            QStringLiteral("VIAJES"),
                            QStringLiteral(
                                "VIA_MES,VIA_PER,VIA_ANO,VIA_CON,VIA_NUM,VIA_CIA,VIA_FEC,VIA_ANT,VIA_VAL,"
                                "VIA_TIP"),
                            valores)))
                        return;
                }
            }
            if (conceptos.NumRegistros() > 0) {
                for (conceptos.Mover(Movimiento::Primero); !conceptos.FinDatos();
                     conceptos.Mover(Movimiento::Siguiente)) {
                    const QString valores =
                        mmy + m_con.FormatoSql(conceptos.Campo(QStringLiteral("DET_CON")), kT) +
                        QLatin1Char(',') +
                        importe(Importe(conceptos.Campo(QStringLiteral("DET_VAL"), false)));
                    if (!ejecutar(sql.ArmarInsert(
                            QStringLiteral("DETLIQUIDA"),
                            QStringLiteral("DET_MES,DET_PER,DET_ANO,DET_CDT,DET_CON,DET_VAL"), valores)))
                        return;
                }
            }
            transaccion.Confirmar();
            guardada = true;
        });
        if (!guardada) {
            // Rolled back already; the working rows and figures stay for another try.
            viajes.Cerrar();
            conceptos.Cerrar();
            escribiendo = false;
            VolverAlConductor();
            Reloj(false);
            return;
        }
        escribiendo = false;
        paso([&] {
            viajes.Cerrar();
            conceptos.Cerrar();
        });

        // Done: logged, the window back to "no trip list" with the same driver, the print offered.
        paso([&] {
            m_con.CrearRegistroLog(titulo + QStringLiteral(" Período:") + sql.NombreMes(m) +
                                   QLatin1Char('/') + QString::number(y));
        });
        paso([this] { LimpiarPantalla(false); });
        paso([&] { BorrarTemporales(c); });
        paso([&] { MostrarViajes(c); });
        paso([this] { CargarConceptos(); });
        paso([this] { Enfocar(TxtCdt); });
        paso([&] {
            if (mensajes.Mostrar(QStringLiteral("¿Imprimir Liquidación ?"), EstiloPregunta,
                                 QStringLiteral("Imprimir")) == Msg::RespSi &&
                CmdImp.Enabled())
                CmdImp.Pulsar();
        });
        paso([this] { Reloj(false); });
    });
}

bool ForLiq::CopiarViajesGuardados(const QString& conductor) {
    bool copiada = false;
    Pasos pasos = Manejador();
    pasos.Ejecutar([&](Pasos::Paso paso) {
        ClsIni& ini = *m_con.ObjIni;
        const SqlBuilder& sql = *m_con.ObjSql;
        const QString cdt = m_con.FormatoSql(conductor, kT);
        const QString condicion = QStringLiteral("VIA_CON=") + cdt + QStringLiteral(" AND VIA_MES=") +
                                  m_con.FormatoSql(mMes, kI) + QStringLiteral(" AND VIA_ANO=") +
                                  m_con.FormatoSql(mAno, kI);

        if (ini.SysVersion() != 2) {
            // Version 3: the host's manifests, documents and localities are linked into the own
            // database, and one statement copies every stored trip with what the host still has.
            const QString mov = ini.SysCnxString(QStringLiteral("MOV"), mAno);
            paso([&] {
                ini.LinkTablaExt(mov, ini.IniCnnLiquida(), QStringLiteral("PLATRANS"),
                                 QStringLiteral("LKPLA"));
            });
            paso([&] {
                ini.LinkTablaExt(mov, ini.IniCnnLiquida(), QStringLiteral("INFDOC"), QStringLiteral("LKDOC"));
            });
            paso([&] {
                ini.LinkTablaExt(ini.SysCnxPar(), ini.IniCnnLiquida(), QStringLiteral("CIUDADES"),
                                 QStringLiteral("LKCIU"));
            });
            QString pl, dc, ci;
            paso([&] {
                pl = ini.SQLdbOwner(ini.SysNomDb(QStringLiteral("MOV")), QStringLiteral("PLATRANS"),
                                    ini.SysMotor(), QStringLiteral("LKPLA"));
                dc = ini.SQLdbOwner(ini.SysNomDb(QStringLiteral("MOV")), QStringLiteral("INFDOC"),
                                    ini.SysMotor(), QStringLiteral("LKDOC"));
                ci = ini.SQLdbOwner(ini.SysNomDb(QStringLiteral("PAR")), QStringLiteral("CIUDADES"),
                                    ini.SysMotor(), QStringLiteral("LKCIU"));
            });
            paso([&] {
                const QString origen =
                    QStringLiteral("((( VIAJES LEFT JOIN ") + pl + QStringLiteral(" ON VIAJES.VIA_NUM=") +
                    pl + QStringLiteral(".PLA_NUM") + QStringLiteral(" AND VIAJES.VIA_CIA=") + pl +
                    QStringLiteral(".PLA_CIA") + QStringLiteral(" ) LEFT JOIN ") + dc +
                    QStringLiteral(" ON ") + pl + QStringLiteral(".PLA_NUM=") + dc +
                    QStringLiteral(".DOC_NUM") + QStringLiteral(" AND ") + pl + QStringLiteral(".PLA_CIA=") +
                    dc + QStringLiteral(".DOC_CIA") + QStringLiteral(" AND ") + pl +
                    QStringLiteral(".PLA_TIP=") + dc + QStringLiteral(".DOC_TIP") +
                    QStringLiteral(" ) LEFT JOIN ") + ci + QStringLiteral(" AS O ON ") + pl +
                    QStringLiteral(".PLA_ORI=O.CIU_COD") + QStringLiteral(" ) LEFT JOIN ") + ci +
                    QStringLiteral(" AS D ON ") + pl + QStringLiteral(".PLA_DES=D.CIU_COD");
                const QString seleccion = sql.ArmarSelect(
                    QStringLiteral("VIA_CON,VIA_NUM,VIA_CIA,PLA_VEH,VIA_FEC,DOC_FCU,PLA_ORI,PLA_DES,"
                                   "O.CIU_DES,D.CIU_DES,VIA_ANT,VIA_VAL"),
                    origen, condicion);
                mSql = sql.ArmarInsert(QStringLiteral("TMPVIA"),
                                       ColumnasTrabajo + QStringLiteral(",TMP_ANT,TMP_VAL"), QString(),
                                       seleccion);
                Cursor().Ejecutar(mSql);
                copiada = true;
            });
            return;
        }

        // Version 4: trip by trip, each completed from its manifest on the host server; a
        // manifest no longer there leaves "0" codes and empty names.
        bool hay = false;
        paso([&] {
            mSql = sql.ArmarSelect(QStringLiteral("*"), QStringLiteral("VIAJES"), condicion);
            Cursor().AbrirConsulta(mSql, ini.IniCnnLiquida());
            hay = Cursor().Abierta() && Cursor().NumRegistros() > 0;
        });
        if (!hay) {
            paso([this] { Cursor().Cerrar(); });
            copiada = true;
            return;
        }
        RecordCursor host;
        paso([&] { host.SetConexion(ini.SysCnxPar()); });
        paso([&] { Cursor().Mover(Movimiento::Primero); });
        while (!Cursor().FinDatos()) {
            int numero = 0;
            QString cia;
            QString vehiculo = QStringLiteral("0");
            QString origen = QStringLiteral("0");
            QString destino = QStringLiteral("0");
            QString nombreOrigen;
            QString nombreDestino;
            QString cumplido;
            paso([&] {
                numero = int(AEntero(Cursor().Campo(QStringLiteral("VIA_NUM"))));
                cia = ATexto(Cursor().Campo(QStringLiteral("VIA_CIA")));
                host.AbrirConsulta(sql.ArmarSelect(
                    QStringLiteral("M.Fecha,M.IdOrigen,O.Localidad AS Origen,M.IdDestino,D.Localidad AS "
                                   "Destino,M.IdVehiculo,FechaCump"),
                    QStringLiteral(
                        "Trn_TraManifiesto AS M INNER JOIN Localidades AS O ON M.IdOrigen=O.IdLocal "
                        "INNER JOIN Localidades AS D ON M.IdDestino=D.IdLocal"),
                    QStringLiteral("M.Manifiesto=") + QString::number(numero) +
                        QStringLiteral(" AND M.IdCia=") + m_con.FormatoSql(cia, kT)));
                if (host.Abierta() && host.NumRegistros() > 0) {
                    host.Mover(Movimiento::Primero);
                    vehiculo = ATexto(host.Campo(QStringLiteral("IdVehiculo")));
                    origen = ATexto(host.Campo(QStringLiteral("IdOrigen")));
                    destino = ATexto(host.Campo(QStringLiteral("IdDestino")));
                    nombreOrigen = ATexto(host.Campo(QStringLiteral("Origen")));
                    nombreDestino = ATexto(host.Campo(QStringLiteral("Destino")));
                    cumplido = ATexto(host.Campo(QStringLiteral("FechaCump")));
                }
                host.CerrarConsulta();
            });
            bool insertada = false;
            paso([&] {
                const auto texto = [this](const QString& v) { return m_con.FormatoSql(v, kT); };
                const QString valores =
                    cdt + QLatin1Char(',') + QString::number(numero) + QLatin1Char(',') + texto(cia) +
                    QLatin1Char(',') + texto(vehiculo) + QLatin1Char(',') +
                    LiteralFecha(Cursor().Campo(QStringLiteral("VIA_FEC"))) + QLatin1Char(',') +
                    (EsFecha(cumplido) ? LiteralFecha(cumplido) : QStringLiteral("Null")) + QLatin1Char(',') +
                    texto(origen) + QLatin1Char(',') + texto(destino) + QLatin1Char(',') +
                    texto(nombreOrigen) + QLatin1Char(',') + texto(nombreDestino) + QLatin1Char(',') +
                    m_con.FormatoSql(
                        QVariant::fromValue(Importe(Cursor().Campo(QStringLiteral("VIA_VAL"), false))), kN) +
                    QLatin1Char(',') +
                    m_con.FormatoSql(
                        QVariant::fromValue(Importe(Cursor().Campo(QStringLiteral("VIA_ANT"), false))), kN);
                mSql = sql.ArmarInsert(QStringLiteral("TMPVIA"),
                                       ColumnasTrabajo + QStringLiteral(",TMP_VAL,TMP_ANT"), valores);
                // The list of stored trips stays open through the insert.
                Cursor().Ejecutar(mSql);
                insertada = true;
            });
            if (!insertada) return;
            paso([&] { Cursor().Mover(Movimiento::Siguiente); });
        }
        paso([&] {
            host.Cerrar();
            Cursor().Cerrar();
            copiada = true;
        });
    });
    return copiada;
}

void ForLiq::Ver() {
    Pasos pasos = Manejador();
    pasos.AlSalir([this] { mSql.clear(); });
    pasos.Ejecutar([&](Pasos::Paso paso) {
        bool seguir = false;
        paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
        if (!seguir) return;
        paso([&] {
            seguir = ValidarMesAno(false);
            if (!seguir) Enfocar(CboMes);
        });
        if (!seguir) return;
        paso([this] { Reloj(true); });
        const QString c = TxtCdt.Text();
        paso([&] {
            seguir = ConsultarLiquidacion(mMes, 0, mAno, c, true, true);
            if (seguir) return;
            Enfocar(TxtCdt);
            Reloj(false);
        });
        if (!seguir) return;
        // The working rows are replaced without asking.
        paso([&] { BorrarTemporales(c); });
        paso([this] { Cursor().Cerrar(); });
        bool copiada = false;
        paso([&] { copiada = CopiarViajesGuardados(c); });
        if (copiada) {
            paso([this] {
                TxtCdt.SetLocked(true);
                DgVia.SetTag(QStringLiteral("1"));
                BloquearPeriodo(true);
            });
            paso([&] { MostrarViajes(c); });
            paso([&] { CalcularTotales(c, false); });
            paso([&] {
                const QString m = m_con.FormatoSql(mMes, kI);
                const QString y = m_con.FormatoSql(mAno, kI);
                mSql = m_con.ObjSql->ArmarInsert(
                    QStringLiteral("DETLIQUIDA"),
                    QStringLiteral("DET_MES,DET_PER,DET_ANO,DET_CDT,DET_CON,DET_VAL"), QString(),
                    m_con.ObjSql->ArmarSelect(
                        QStringLiteral("-1,0,-1,DET_CDT,DET_CON,DET_VAL"), QStringLiteral("DETLIQUIDA"),
                        QStringLiteral("DET_CDT=") + m_con.FormatoSql(c, kT) +
                            QStringLiteral(" AND DET_MES=") + m + QStringLiteral(" AND DET_ANO=") + y));
                Cursor().Ejecutar(mSql);
                CargarConceptos();
            });
            paso([&] { CalcularTotales(c, true); });
            paso([this] { SSTab1.SetTab(1); });
        }
        paso([this] {
            mSql.clear();
            Enfocar(MeBas);
            Reloj(false);
        });
    });
}

void ForLiq::Eliminar() {
    bool borrando = false;
    Pasos pasos = Manejador();
    pasos.AlSalir([&] {
        mSql.clear();
        if (borrando) VolverAlConductor();
    });
    pasos.Ejecutar([&](Pasos::Paso paso) {
        const SqlBuilder& sql = *m_con.ObjSql;
        bool seguir = false;
        paso([&] { seguir = m_con.ValidarCampo(TxtCdt.Text(), QString(), TxtCdt.ToolTip(), &TxtCdt); });
        if (!seguir) return;
        paso([&] {
            seguir = ValidarMesAno(false);
            if (!seguir) Enfocar(CboMes);
        });
        if (!seguir) return;
        paso([this] { Reloj(true); });
        const QString c = TxtCdt.Text();
        const int m = mMes;
        const int y = mAno;
        paso([&] {
            seguir = m_con.VerificaPeriodo(m, y, 0, true);
            if (!seguir) Reloj(false);
        });
        if (!seguir) return;
        paso([&] {
            seguir = ConsultarLiquidacion(m, 0, y, c, false, true);
            if (seguir) return;
            Reloj(false);
            Enfocar(TxtCdt);
        });
        if (!seguir) return;
        paso([&] {
            seguir = App().Mensajes().Mostrar(QStringLiteral("Se borrará la liquidación del conductor: ") +
                                                  c + QLatin1Char('-') + LabCon.Caption() + CrLf +
                                                  QStringLiteral(" Mes: ") + sql.NombreMes(m) +
                                                  QLatin1Char('/') + QString::number(y) +
                                                  QStringLiteral(" ¿ Está completamente seguro ?"),
                                              EstiloAdvertencia, QStringLiteral("Eliminar")) == Msg::RespSi;
            if (seguir) return;
            Enfocar(TxtCdt);
            Reloj(false);
        });
        if (!seguir) return;

        // One transaction; as in the save, whatever ends it before the commit rolls it back.
        bool borrada = false;
        borrando = true;
        paso([&] {
            borrada = false;
            Cursor().AbrirConexion(m_con.ObjIni->IniCnnLiquida());
            TransaccionDatos transaccion(Cursor());
            if (!BorrarGuardada(m, y, c)) return;
            transaccion.Confirmar();
            borrada = true;
        });
        borrando = false;
        if (!borrada) {
            Reloj(false);
            VolverAlConductor();
            return;
        }
        paso([&] {
            m_con.CrearRegistroLog(QStringLiteral("Elimina liquidación ") + sql.NombreMes(m) +
                                   QLatin1Char('/') + QString::number(y) + QStringLiteral(" conductor ") + c);
        });
        paso([this] { LimpiarPantalla(false); });
        paso([&] { BorrarTemporales(c); });
        paso([&] { MostrarViajes(c); });
        paso([this] { CargarConceptos(); });
        paso([this] {
            Enfocar(TxtCdt);
            Reloj(false);
        });
    });
}
