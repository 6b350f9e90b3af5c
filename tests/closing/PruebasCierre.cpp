// Closing and reopening months without a window, on a real own database: an SQLite file in a
// temporary folder and, when the test server runs, a PostgreSQL database.
#include "closing/ServicioCierre.h"
#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Reloj.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "soporte/Soporte.h"
#include "soporte/SoportePg.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// An own database with every table and the parameters row (working date 30 June 2025), on the
// desktop engine or on the test server, and the service over it at 17:17 on 2 July 2025.
struct BaseCierre {
    // Declared first because members are built in declaration order and ini takes tmp.path(); the
    // folder is handed to ini and, on the desktop path, holds the database file.
    QTemporaryDir tmp;
    // Set only on the server path. Its Nombre() becomes the source, so each fixture works on its
    // own PostgreSQL database.
    std::unique_ptr<BasePgTemporal> pg;
    MensajesDePrueba mensajes;
    ClsErr err{&mensajes};
    SqlBuilder sql{&mensajes};
    // The audit lines in ComprobarOperaciones take their date and time from this clock: 17:17:42
    // shows as "05:17 PM", without seconds. Fijar moves it later in the same test.
    RelojFijo reloj{QDateTime(QDate(2025, 7, 2), QTime(17, 17, 42))};
    // Built after err, sql, mensajes and reloj, which it receives, and before servicio, which
    // receives it; reordering these members would pass objects that are not yet constructed.
    ClsIni ini{tmp.path() + QStringLiteral("/"), err, sql, mensajes, reloj};
    Cierre::Servicio servicio{ini, sql, reloj};

    // The server path takes engine, provider, server, source and credentials from
    // ServidorPrueba::Leer. The desktop path only points the source at DBLIQ.mdb in the temporary
    // folder and creates that file. Both paths then share the table creation and the single
    // PARAMETROS row.
    explicit BaseCierre(bool servidor) {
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
        // Comes after every setting above and before IniCnnLiquida is read for the first
        // connection.
        ini.GetCnnString();
        RecordCursor cursor;
        cursor.AbrirConexion(ini.IniCnnLiquida());
        CrearTablasLiquidacion(cursor);
        cursor.Cerrar();
        // Exactly one row: FechaTrabajo joins all rows with commas, so a second row would show up
        // in every comparison.
        Ejecutar(QStringLiteral("INSERT INTO PARAMETROS (PAR_FEC) VALUES ('2025-06-30')"));
        // Keeps the configuration date equal to the stored one, so the failure cases can check
        // both against 30 June 2025.
        ini.SetIniFecha(QDate(2025, 6, 30));
    }

    void Ejecutar(const QString& sentencia) const {
        // Opens and closes its own connection for each statement. It is used for setup and for the
        // statements that make an operation fail.
        RecordCursor cursor;
        cursor.AbrirConexion(ini.IniCnnLiquida());
        cursor.Ejecutar(sentencia);
        cursor.Cerrar();
    }

    // Every row of the query, each as its columns' texts joined by "|".
    QStringList Filas(const QString& consulta) const {
        RecordCursor cursor;
        cursor.AbrirConsulta(consulta, ini.IniCnnLiquida());
        const OrigenDatos datos = cursor.OrigenDatosConsulta();
        QStringList filas;
        // Each value goes through ATexto, which is how dates come out as "2025-06-30" and CIE_ACT
        // as "-1" after closing or "0" after reopening in the expected rows.
        for (int f = 0; f < datos->NumFilas(); ++f) {
            QStringList columnas;
            for (int c = 0; c < datos->NumColumnas(); ++c)
                columnas << ATexto(datos->Valor(f, c));
            filas << columnas.join(QLatin1Char('|'));
        }
        cursor.Cerrar();
        return filas;
    }
    QStringList Cierres() const {
        // Ordered by year and then month, so 12/2024 lists before 1/2025.
        return Filas(
            QStringLiteral("SELECT CIE_MES,CIE_ANO,CIE_PER,CIE_ACT FROM CIERRES ORDER BY CIE_ANO,CIE_MES"));
    }
    // All rows joined with ','; with the single row this is just its date.
    QString FechaTrabajo() const { return Filas(QStringLiteral("SELECT PAR_FEC FROM PARAMETROS")).join(','); }
    QStringList Log() const {
        // Ordered by the line's text, so the "Enero" lines come before "Febrero", matching the
        // list checked after the cases.
        return Filas(QStringLiteral("SELECT LOG_USU,LOG_FEC,LOG_HOR,LOG_OBS FROM LOG ORDER BY LOG_OBS"));
    }
};

// Closing and reopening in turn: the row of each month (added or updated, never a second one),
// the working date in PARAMETROS and in the configuration, and the audit lines of reopenings.
void ComprobarOperaciones(BaseCierre& b) {
    using Cierre::Operacion;
    struct Caso {
        Operacion operacion;
        int mes, ano;
        QString fecha;     // the new working date
        QStringList filas; // CIERRES afterwards
        // Counts all audit lines so far, not only those the case adds.
        int lineasLog;
    };
    // The cases run in order on one database, each starting from the rows the previous one left.
    // Closing m/y gives day 30 of the next month, or the 28th for February (12/2024 gives
    // 2025-01-30, 1/2025 gives 2025-02-28); reopening gives that day in the month itself. Closing
    // writes no audit line; each reopening writes one, even a repeat, and reopening 2/2025 with no
    // row adds a row with CIE_ACT 0.
    const std::vector<Caso> casos = {
        {Operacion::Cerrar, 12, 2024, "2025-01-30", {"12|2024|0|-1"}, 0},
        {Operacion::Cerrar, 1, 2025, "2025-02-28", {"12|2024|0|-1", "1|2025|0|-1"}, 0},
        {Operacion::Cerrar, 1, 2025, "2025-02-28", {"12|2024|0|-1", "1|2025|0|-1"}, 0}, // twice: one row
        {Operacion::Reabrir, 1, 2025, "2025-01-30", {"12|2024|0|-1", "1|2025|0|0"}, 1},
        {Operacion::Reabrir, 1, 2025, "2025-01-30", {"12|2024|0|-1", "1|2025|0|0"}, 2},
        {Operacion::Reabrir, 2, 2025, "2025-02-28", {"12|2024|0|-1", "1|2025|0|0", "2|2025|0|0"}, 3}, // no
                                                                                                      // row
        {Operacion::Cerrar,
         3,
         2025,
         "2025-04-30",
         {"12|2024|0|-1", "1|2025|0|0", "2|2025|0|0", "3|2025|0|-1"},
         3},
        {Operacion::Cerrar,
         1,
         2025,
         "2025-02-28",
         {"12|2024|0|-1", "1|2025|0|-1", "2|2025|0|0", "3|2025|0|-1"},
         3},
    };
    for (const Caso& c : casos) {
        // Both calls return the new working date, which must also reach ini and PARAMETROS.
        const QDate fecha = c.operacion == Operacion::Cerrar
                                ? b.servicio.Cerrar(c.mes, c.ano)
                                : b.servicio.Reabrir(c.mes, c.ano, QStringLiteral("PRUEBA"));
        // Failure label: the operation's enum value as a number, then month/year.
        const QString caso = QStringLiteral("%1 %2/%3").arg(int(c.operacion)).arg(c.mes).arg(c.ano);
        EXPECT_EQ(ATexto(fecha), c.fecha) << caso.toStdString();
        EXPECT_EQ(b.ini.IniFecha(), fecha) << caso.toStdString();
        EXPECT_EQ(b.FechaTrabajo(), c.fecha) << caso.toStdString();
        EXPECT_EQ(b.Cierres(), c.filas) << caso.toStdString();
        EXPECT_EQ(b.Log().size(), c.lineasLog) << caso.toStdString();
    }
    // The user comes from the Reabrir argument and the date and 12-hour time from the fixed clock;
    // the month is named in Spanish, followed by the year.
    EXPECT_EQ(b.Log(), QStringList({"PRUEBA|2025-07-02|05:17 PM|Reabre periodo: Enero/2025",
                                    "PRUEBA|2025-07-02|05:17 PM|Reabre periodo: Enero/2025",
                                    "PRUEBA|2025-07-02|05:17 PM|Reabre periodo: Febrero/2025"}));

    // A year below 1000 keeps its four digits in the audit line; the clock's time as it is.
    b.reloj.Fijar(QDateTime(QDate(2025, 7, 3), QTime(0, 5)));
    // Reopening month 6 of year 999 yields 30 June 999, which PARAMETROS stores zero-padded.
    EXPECT_EQ(b.servicio.Reabrir(6, 999, QStringLiteral("OTRO")), QDate(999, 6, 30));
    EXPECT_EQ(b.FechaTrabajo(), QStringLiteral("0999-06-30"));
    // Checked with contains rather than equality, because the three earlier lines are still there;
    // 00:05 shows as "12:05 AM".
    EXPECT_TRUE(b.Log().contains(QStringLiteral("OTRO|2025-07-03|12:05 AM|Reabre periodo: Junio/0999")));
    EXPECT_TRUE(b.mensajes.cajas.isEmpty()) << "the service shows nothing";
}

// A statement that fails inside the operation leaves the rows, the working date and IniFecha
// as they were; so does a month without a working date.
void ComprobarFallos(BaseCierre& b) {
    // Baseline with 5/2025 closed. Every case must leave exactly this row, whatever it tried to
    // add or change.
    b.Ejecutar(QStringLiteral("INSERT INTO CIERRES (CIE_MES,CIE_ANO,CIE_PER,CIE_ACT) VALUES (5,2025,0,-1)"));
    struct Caso {
        const char* nombre;
        QString antes; // makes the operation fail
        std::function<void()> operacion;
        // The ErrorEjecucion number the case must throw.
        long numero;
    };
    // Renaming PARAMETROS breaks the closing of 6/2025, and renaming LOG breaks the reopening of
    // 5/2025; both must throw FalloSentencia. Closing 12/9999 needs no broken table and throws
    // TipoIncompatible.
    const std::vector<Caso> casos = {
        {"the working date cannot be written",
         QStringLiteral("ALTER TABLE PARAMETROS RENAME TO PARAMETROS_X"), [&] { b.servicio.Cerrar(6, 2025); },
         NumErr::FalloSentencia},
        {"the audit line cannot be written", QStringLiteral("ALTER TABLE LOG RENAME TO LOG_X"),
         [&] { b.servicio.Reabrir(5, 2025, QStringLiteral("PRUEBA")); }, NumErr::FalloSentencia},
        {"no working date after December 9999",
         {},
         [&] { b.servicio.Cerrar(12, 9999); },
         NumErr::TipoIncompatible},
    };
    for (const Caso& c : casos) {
        // The last case has no statement to run first.
        if (!c.antes.isEmpty()) b.Ejecutar(c.antes);
        try {
            c.operacion();
            // Reached only when the operation returned normally, which counts as a test failure.
            ADD_FAILURE() << c.nombre << ": no error";
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), c.numero) << c.nombre;
        }
        // No June row is left behind, and a failed reopening leaves May with CIE_ACT still at -1.
        EXPECT_EQ(b.Cierres(), QStringList({"5|2025|0|-1"})) << c.nombre;
        EXPECT_EQ(b.ini.IniFecha(), QDate(2025, 6, 30)) << c.nombre;
        // While PARAMETROS is renamed the working date cannot be read, so the table is renamed
        // back instead, because later cases need it. LOG stays renamed, which is harmless because
        // closing writes no audit line.
        if (c.antes.contains(QLatin1String("PARAMETROS"))) {
            b.Ejecutar(QStringLiteral("ALTER TABLE PARAMETROS_X RENAME TO PARAMETROS"));
        } else {
            EXPECT_EQ(b.FechaTrabajo(), QStringLiteral("2025-06-30")) << c.nombre;
        }
    }
    EXPECT_TRUE(b.mensajes.cajas.isEmpty()) << "the service shows nothing";
}

} // namespace

// Computes the date with no database involved. Closing 2/2024 gives 2024-03-30, and reopening
// 2/2024 gives 2024-02-28 even though 2024 is a leap year; year 1 also works.
TEST(FechaTrabajo, LaQueSigueDeCadaOperacion) {
    using Cierre::Operacion;
    struct Caso {
        Operacion operacion;
        int mes, ano;
        QDate fecha;
    };
    const std::vector<Caso> casos = {
        {Operacion::Cerrar, 12, 2024, QDate(2025, 1, 30)}, {Operacion::Cerrar, 1, 2025, QDate(2025, 2, 28)},
        {Operacion::Cerrar, 2, 2024, QDate(2024, 3, 30)},  {Operacion::Cerrar, 3, 2025, QDate(2025, 4, 30)},
        {Operacion::Reabrir, 2, 2024, QDate(2024, 2, 28)}, {Operacion::Reabrir, 5, 2025, QDate(2025, 5, 30)},
        {Operacion::Reabrir, 12, 1, QDate(1, 12, 30)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Cierre::FechaTrabajo(c.operacion, c.mes, c.ano), c.fecha) << c.mes << "/" << c.ano;
    // Year 10000, whether reached by closing December 9999 or asked for directly, and year 0 have
    // no working date; each must throw TipoIncompatible.
    for (const auto& [operacion, mes, ano] : std::vector<std::tuple<Operacion, int, int>>{
             {Operacion::Cerrar, 12, 9999}, {Operacion::Reabrir, 3, 0}, {Operacion::Cerrar, 1, 10000}}) {
        try {
            Cierre::FechaTrabajo(operacion, mes, ano);
            ADD_FAILURE() << mes << "/" << ano;
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), NumErr::TipoIncompatible);
        }
    }
}

TEST(ServicioCierre, CerrarYReabrirEnElEscritorio) {
    // Each test builds its own fixture, so desktop and server runs never share rows.
    BaseCierre b(false);
    ComprobarOperaciones(b);
}

TEST(ServicioCierre, CerrarYReabrirEnElServidor) {
    // Comes before the fixture, whose constructor connects to the server.
    REQUIERE_POSTGRES();
    BaseCierre b(true);
    ComprobarOperaciones(b);
}

TEST(ServicioCierre, UnFalloDejaTodoComoEstabaEnElEscritorio) {
    BaseCierre b(false);
    ComprobarFallos(b);
}

TEST(ServicioCierre, UnFalloDejaTodoComoEstabaEnElServidor) {
    REQUIERE_POSTGRES();
    BaseCierre b(true);
    ComprobarFallos(b);
}
