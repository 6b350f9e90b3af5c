// The audit line and the period lock of the run's context, on a real own database: an SQLite
// file in a temporary folder and, when the test server runs, a PostgreSQL database.
#include "app/ModCon.h"
#include "common/Valores.h"
#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "soporte/ProgramaPrueba.h"
#include "soporte/Soporte.h"
#include "soporte/SoportePg.h"
#include "ui/Aplicacion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A context whose own database has every table, on the desktop engine or on the test server.
// The locale is Spanish, whose own AM/PM texts the audit line must not use.
struct Contexto {
    // The temporary folder is declared before `con`, so its path exists when the context is built
    // on it. It is removed with the `Contexto`.
    QTemporaryDir tmp;
    // Stays empty on the desktop engine. For the server it holds the temporary PostgreSQL database
    // for the test's life.
    std::unique_ptr<BasePgTemporal> pg;
    MensajesDePrueba mensajes;
    PruebaPrograma::FrenteMudo frente;
    PruebaPrograma::DialogosMudos dialogos;
    // The date stays 15 March 2014. `ComprobarRegistros` resets only the time for each case.
    RelojFijo reloj{QDateTime(QDate(2014, 3, 15), QTime(17, 17, 42))};
    Aplicacion app{frente, mensajes, dialogos, QLocale(QLocale::Spanish, QLocale::Colombia)};
    ModCon con{app, reloj, tmp.path() + QStringLiteral("/")};

    // `CrearObjetos` must come first, because `Ini()` is not available before it. The server
    // branch points the settings at the test server's temporary database. The desktop branch
    // creates an SQLite file named DBLIQ.mdb in the temporary folder.
    explicit Contexto(bool servidor) {
        con.CrearObjetos();
        ClsIni& ini = con.Ini();
        if (servidor) {
            pg = std::make_unique<BasePgTemporal>();
            const ServidorPrueba s = ServidorPrueba::Leer();
            ini.SetIniMotor(QStringLiteral("SQLSVR"));
            ini.SetIniProveedor(QStringLiteral("PostgreSQL"));
            ini.SetIniServidor(s.servidor);
            ini.SetIniSource(pg->Nombre());
            ini.SetIniUserId(s.usuario);
            ini.SetIniPassWord(s.clave);
        } else {
            ini.SetIniSource(tmp.path() + QStringLiteral("/DBLIQ.mdb"));
            CrearBaseDatos(CadenaEscritorio(ini.IniSource()));
        }
        // Builds the own database's connection string, which `Cnn()` returns, from the settings
        // just set. It must run after them and before any cursor opens.
        ini.GetCnnString();
        RecordCursor cursor;
        cursor.AbrirConexion(Cnn());
        CrearTablasLiquidacion(cursor);
        cursor.Cerrar();
        // This user name appears as LOG_USU in every audit line.
        con.UsuarioActual = QStringLiteral("PRUEBA");
    }

    const QString& Cnn() const { return con.Ini().IniCnnLiquida(); }

    // Opens its own connection for each statement and closes it afterwards, so no cursor stays
    // open between checks.
    void Ejecutar(const QString& sentencia) const {
        RecordCursor cursor;
        cursor.AbrirConexion(Cnn());
        cursor.Ejecutar(sentencia);
        cursor.Cerrar();
    }

    // Every row of the query, each as its columns' texts joined by "|".
    QStringList Filas(const QString& sql) const {
        QStringList filas;
        RecordCursor cursor;
        cursor.AbrirConsulta(sql, Cnn());
        for (cursor.Mover(Movimiento::Primero); !cursor.FinDatos(); cursor.Mover(Movimiento::Siguiente)) {
            QStringList columnas;
            // Only the LOG columns are read, so this helper fits queries on the LOG table alone.
            for (const char* c : {"LOG_USU", "LOG_FEC", "LOG_HOR", "LOG_OBS"})
                columnas << ATexto(cursor.Campo(QString::fromLatin1(c), false));
            filas << columnas.join(QLatin1Char('|'));
        }
        cursor.Cerrar();
        return filas;
    }
};

// The lock's answers for each kind of closing row, with and without the message.
void ComprobarPeriodos(Contexto& c) {
    // CIE_ACT of -1 and 1 mark a closed period, while 0 and NULL leave it open. All rows use
    // period 0.
    for (const char* fila :
         {"3,2014,0,-1", "4,2014,0,0", "5,2014,0,NULL", "6,2014,0,1", "9,2014,0,-1", "12,2013,0,-1"})
        c.Ejecutar(QStringLiteral("INSERT INTO CIERRES (CIE_MES,CIE_ANO,CIE_PER,CIE_ACT) VALUES (%1)")
                       .arg(QString::fromLatin1(fila)));

    const QString rechazo =
        QStringLiteral("No puede Crear o Modificar liquidaciones de este período: %1. Ya está cerrado!");
    struct Caso {
        int mes, ano, periodo;
        bool mostrar;
        bool abierto;
        QString mensaje; // empty: no box
    };
    // The rejection names the month in Spanish, then " /", then the year. A period of -1 ignores
    // the period column, so September's row for period 0 closes it. Period 2 finds no row and
    // stays open.
    const std::vector<Caso> casos = {
        {8, 2014, 0, true, true, {}},                                          // no row
        {4, 2014, 0, true, true, {}},                                          // reopened
        {5, 2014, 0, true, true, {}},                                          // flag empty
        {3, 2014, 0, true, false, rechazo.arg(QStringLiteral("Marzo /2014"))}, // closed
        {6, 2014, 0, true, false, rechazo.arg(QStringLiteral("Junio /2014"))}, // any other value
        {12, 2013, 0, true, false, rechazo.arg(QStringLiteral("Diciembre /2013"))},
        {3, 2014, 0, false, false, {}},                                              // closed, quietly
        {3, 2015, 0, true, true, {}},                                                // another year
        {9, 2014, 2, true, true, {}},                                                // no row of that period
        {9, 2014, -1, true, false, rechazo.arg(QStringLiteral("Septiembre /2014"))}, // period left out
    };
    for (const Caso& k : casos) {
        c.mensajes.cajas.clear();
        // `VerificaPeriodo` returns true when the period is open. `mostrar` false only suppresses
        // the box.
        EXPECT_EQ(c.con.VerificaPeriodo(k.mes, k.ano, k.periodo, k.mostrar), k.abierto)
            << k.mes << "/" << k.ano << " periodo " << k.periodo;
        if (k.mensaje.isEmpty()) {
            EXPECT_TRUE(c.mensajes.cajas.isEmpty()) << k.mes << "/" << k.ano;
        } else {
            ASSERT_EQ(c.mensajes.cajas.size(), 1) << k.mes << "/" << k.ano;
            EXPECT_EQ(c.mensajes.cajas[0].texto, k.mensaje);
            EXPECT_EQ(c.mensajes.cajas[0].estilo, Msg::Exclamacion + Msg::Aceptar);
            EXPECT_EQ(c.mensajes.cajas[0].titulo, QStringLiteral("Período Cerrado"));
        }
    }
}

// The audit lines for a few clock readings and remarks.
void ComprobarRegistros(Contexto& c) {
    // The long remark must exceed 50 characters so that cutting it to 50 is seen.
    const QString larga = QStringLiteral("Reabre periodo: Septiembre/2014 - revisión contable anual");
    ASSERT_GT(larga.size(), 50);
    struct Caso {
        QTime hora;
        QString observacion;
        QString esperado; // the line as LOG_USU|LOG_FEC|LOG_HOR|LOG_OBS
    };
    // The time is kept in 12-hour form with AM or PM, as in "05:17 PM", rather than the Spanish
    // locale's own texts. Noon reads 12:05 PM and 00:05 reads 12:05 AM. The date has no time part.
    // An apostrophe is stored as typed, and an empty remark leaves LOG_OBS empty.
    const std::vector<Caso> casos = {
        {QTime(17, 17, 42), QStringLiteral("Crea Liquidación Período:Marzo/2014"),
         QStringLiteral("PRUEBA|2014-03-15|05:17 PM|Crea Liquidación Período:Marzo/2014")},
        {QTime(12, 5), QStringLiteral("a"), QStringLiteral("PRUEBA|2014-03-15|12:05 PM|a")},
        {QTime(0, 5), QStringLiteral("b"), QStringLiteral("PRUEBA|2014-03-15|12:05 AM|b")},
        {QTime(9, 3), larga, QStringLiteral("PRUEBA|2014-03-15|09:03 AM|") + larga.left(50)},
        {QTime(23, 59), QString(), QStringLiteral("PRUEBA|2014-03-15|11:59 PM|")},
        {QTime(11, 0), QStringLiteral("ELIMINA RUTA:D'ARTAGNAN-CALI"),
         QStringLiteral("PRUEBA|2014-03-15|11:00 AM|ELIMINA RUTA:D'ARTAGNAN-CALI")},
    };
    for (const Caso& k : casos) {
        // Emptying LOG first means each case sees exactly the one row it wrote.
        c.Ejecutar(QStringLiteral("DELETE FROM LOG"));
        c.reloj.Fijar(QDateTime(QDate(2014, 3, 15), k.hora));
        c.con.CrearRegistroLog(k.observacion);
        EXPECT_TRUE(c.mensajes.cajas.isEmpty()) << c.mensajes.cajas.value(0).texto.toStdString();
        EXPECT_EQ(c.Filas(QStringLiteral("SELECT * FROM LOG")), QStringList{k.esperado});
    }
}

} // namespace

TEST(VerificaPeriodo, AbiertoSinFilaOConMarcaCeroONulaYCerradoConOtroValor) {
    Contexto c(false);
    ComprobarPeriodos(c);
}

TEST(VerificaPeriodo, AbiertoSinFilaOConMarcaCeroONulaYCerradoConOtroValorEnElServidor) {
    REQUIERE_POSTGRES();
    Contexto c(true);
    ComprobarPeriodos(c);
}

TEST(VerificaPeriodo, UnFalloSeMuestraYDaCerrado) {
    Contexto c(false);
    // Without the CIERRES table the query fails. The period is then treated as closed and a
    // critical box reports the error with its description.
    c.Ejecutar(QStringLiteral("DROP TABLE CIERRES"));
    EXPECT_FALSE(c.con.VerificaPeriodo(3, 2014, 0, true));
    ASSERT_EQ(c.mensajes.cajas.size(), 1);
    EXPECT_TRUE(c.mensajes.cajas[0].texto.startsWith(
        QStringLiteral("Ocurrió un error en la función Verifica Periodo : \r\n")))
        << c.mensajes.cajas[0].texto.toStdString();
    EXPECT_GT(c.mensajes.cajas[0].texto.size(), 52) << "the error's description follows";
    EXPECT_EQ(c.mensajes.cajas[0].estilo, Msg::Critico);
    EXPECT_TRUE(c.mensajes.cajas[0].titulo.startsWith(QStringLiteral("Error No. ")));
}

TEST(CrearRegistroLog, HoraDeDoceHorasObservacionCortadaYFechaSinHora) {
    Contexto c(false);
    ComprobarRegistros(c);
}

TEST(CrearRegistroLog, HoraDeDoceHorasObservacionCortadaYFechaSinHoraEnElServidor) {
    REQUIERE_POSTGRES();
    Contexto c(true);
    ComprobarRegistros(c);
}

TEST(CrearRegistroLog, UnFalloSeMuestraYElLlamadorSigue) {
    Contexto c(false);
    // Pointing the source at a folder that does not exist, and rebuilding the connection string,
    // makes the insert fail.
    c.con.Ini().SetIniSource(c.tmp.path() + QStringLiteral("/no-existe/DBLIQ.mdb"));
    c.con.Ini().GetCnnString();
    // The failure is shown in a critical box and `CrearRegistroLog` returns normally, so the
    // caller carries on.
    c.con.CrearRegistroLog(QStringLiteral("Crea Liquidación"));
    ASSERT_EQ(c.mensajes.cajas.size(), 1);
    const auto& caja = c.mensajes.cajas[0];
    EXPECT_TRUE(
        caja.texto.startsWith(QStringLiteral("Ocurrió un error en la función Crear Registro LOG : \r\n")))
        << caja.texto.toStdString();
    EXPECT_EQ(caja.estilo, Msg::Critico);
    EXPECT_TRUE(caja.titulo.startsWith(QStringLiteral("Error No. ")));
}
