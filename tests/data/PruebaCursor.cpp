// The record cursor and the statements of the windows, on real tables of the own database,
// the same cases on the desktop engine and on the server.
#include "AyudaDatos.h"

#include "common/ErrorEjecucion.h"
#include "common/Moneda.h"
#include "data/ListBinder.h"
#include "data/SqlBuilder.h"
#include "data/Transaccion.h"

namespace {

// Fixture seeding every Cursor test with three concepts (001 ANTICIPO and 003 CELULAR of type DED,
// 002 BONO of type DEV), three DETLIQUIDA rows (two for month 3 of 2014, one with month and year
// -1) and three TMPVIA trips of C1 (plates 12, 13 and 14). The expected counts, sums and positions
// in the tests below are traced from these rows.
class Cursor : public BaseLiquidacion {
protected:
    void SetUp() override {
        BaseLiquidacion::SetUp();
        // When the server is absent the base setup skips, and when it fails `cadena` may be empty;
        // in either case the inserts must not run.
        if (IsSkipped() || HasFatalFailure()) return;
        // Trip 12 has a NULL TMP_CUM, trip 13 carries a time of day in TMP_FEC, and trip 14 falls
        // in April and belongs to company 02. The searches and date filters below rely on each of
        // these differences.
        Ejecutar(
            cadena,
            {QStringLiteral("INSERT INTO CONCEPTOS (CON_COD,CON_DES,CON_TIP) VALUES ('001','ANTICIPO','DED'),"
                            "('002','BONO','DEV'),('003','CELULAR','DED')"),
             QStringLiteral("INSERT INTO DETLIQUIDA (DET_MES,DET_PER,DET_ANO,DET_CDT,DET_CON,DET_VAL) VALUES "
                            "(3,0,2014,'C1','001',100.25),(3,0,2014,'C1','002',50),(-1,0,-1,'C1','003',30)"),
             QStringLiteral(
                 "INSERT INTO TMPVIA (TMP_CON,TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,"
                 "TMP_DES,TMP_NCO,TMP_NCD,TMP_VAL,TMP_ANT) VALUES "
                 "('C1',12,'01','ABC123','2014-03-05',Null,'A','B','ALFA','BETA',1500.5,200),"
                 "('C1',13,'01','ABC123','2014-03-20 08:30:00','2014-03-22','A','B','ALFA','BETA',"
                 "1500.5,0),"
                 "('C1',14,'02','ABC123','2014-04-01','2014-04-02','B','A','BETA','ALFA',900,100)")});
    }
};

// Each shape of statement the windows build, in order: a SELECT lists its rows, anything else
// gives the number of rows it changed.
struct Paso {
    // Statement text in UTF-8. It may hold the placeholder `<VIAJES>`, which is replaced by the
    // join chain before the statement runs.
    const char* sql;
    // For a SELECT, one entry per row, with cells rendered by Celda and joined by "|". For any
    // other statement, a single entry: the affected row count as text.
    std::vector<const char*> esperado;
};

TEST_P(Cursor, CadaFormaDeSentenciaCorre) {
    // FROM source for the INSERT…SELECT step. The LEFT JOINs keep trip 99, which has no LKPLA row,
    // so its vehicle, document date and city names come back NULL.
    const char* cadena_ =
        "((( VIAJES LEFT JOIN LKPLA ON VIAJES.VIA_NUM=LKPLA.PLA_NUM AND VIAJES.VIA_CIA=LKPLA.PLA_CIA ) "
        "LEFT JOIN LKDOC ON LKPLA.PLA_NUM=LKDOC.DOC_NUM AND LKPLA.PLA_CIA=LKDOC.DOC_CIA AND "
        "LKPLA.PLA_TIP=LKDOC.DOC_TIP ) LEFT JOIN LKCIU AS O ON LKPLA.PLA_ORI=O.CIU_COD ) "
        "LEFT JOIN LKCIU AS D ON LKPLA.PLA_DES=D.CIU_COD";
    // Latin-1 conversion is enough because the join text is plain ASCII.
    const QString cadenaViajes = QString::fromLatin1(cadena_);
    // Host-like tables under the link names, so the join chain runs on both engines.
    Ejecutar(
        cadena,
        {QStringLiteral("CREATE TABLE LKPLA (PLA_NUM INTEGER, PLA_CIA VARCHAR(2), PLA_TIP VARCHAR(3), "
                        "PLA_VEH VARCHAR(10), PLA_ORI VARCHAR(10), PLA_DES VARCHAR(10))"),
         QStringLiteral("CREATE TABLE LKDOC (DOC_NUM INTEGER, DOC_CIA VARCHAR(2), DOC_TIP VARCHAR(3), "
                        "DOC_FCU TIMESTAMP)"),
         QStringLiteral("CREATE TABLE LKCIU (CIU_COD VARCHAR(10), CIU_DES VARCHAR(40))"),
         QStringLiteral("CREATE TABLE NIT (NIT_NIT VARCHAR(16), NIT_NOM VARCHAR(60))"),
         QStringLiteral("INSERT INTO LKPLA VALUES (12,'01','MAN','XYZ123','A','B')"),
         QStringLiteral("INSERT INTO LKDOC VALUES (12,'01','MAN','2014-03-09')"),
         QStringLiteral("INSERT INTO LKCIU VALUES ('A','ALFA'),('B','BETA')"),
         QStringLiteral("INSERT INTO NIT VALUES ('800','PÉREZ JUAN')"),
         QStringLiteral("INSERT INTO VIAJES (VIA_MES,VIA_PER,VIA_ANO,VIA_CON,VIA_NUM,VIA_CIA,VIA_FEC,VIA_ANT,"
                        "VIA_VAL,VIA_TIP) VALUES (3,0,2014,'C1',12,'01','2014-03-05',200,1500.5,'PLT'),"
                        "(3,0,2014,'C1',99,'01','2014-03-07',0,800,'PLT')")});

    // Traced examples: ORDER BY CON_TIP puts DED (ANTICIPO, CELULAR) before DEV (BONO). Only trips
    // 12 and 13 fall in March, so COUNT gives 2. The range from 03-20 up to but excluding 04-01
    // keeps only 13. The sums are 200+0+100=300 and 1500.5+1500.5+900=3901. The -1 total of 30 is
    // the lone CELULAR row. The copy step takes the two March rows. 'bono' matches BONO whatever
    // the case. Trip 12 gets DOC_FCU 2014-03-09 from LKDOC.
    const std::vector<Paso> pasos = {
        {"SELECT CON_COD,CON_DES + ' ' + CON_COD AS DSCON FROM CONCEPTOS ORDER BY CON_TIP,CON_DES",
         {"001|ANTICIPO 001", "003|CELULAR 003", "002|BONO 002"}},
        {"SELECT NIT_NIT,NIT_NOM + ' '+ NIT_NIT AS DSNIT FROM NIT", {"800|PÉREZ JUAN 800"}},
        {"SELECT TMP_PLA,TMP_CIA,TMP_FEC,TMP_CUM,TMP_ANT,TMP_VAL,TMP_VAL-TMP_ANT AS STOT FROM TMPVIA "
         "WHERE TMP_CON='C1' ORDER BY TMP_CIA,TMP_PLA",
         {"12|01|2014-03-05|NULL|200|1500.5|1300.5", "13|01|2014-03-20 08:30:00|2014-03-22|0|1500.5|1500.5",
          "14|02|2014-04-01|2014-04-02|100|900|800"}},
        {"SELECT COUNT(TMP_PLA) AS N FROM TMPVIA WHERE TMP_CON='C1' AND MONTH(TMP_FEC)=3 AND "
         "YEAR(TMP_FEC)=2014",
         {"2"}},
        {"SELECT TMP_PLA FROM TMPVIA WHERE TMP_FEC>='2014-03-20' AND TMP_FEC<'2014-04-01'", {"13"}},
        {"SELECT TMP_ORI,TMP_NCO,TMP_DES,TMP_NCD,COUNT(TMP_PLA) AS CTOTAL FROM TMPVIA WHERE TMP_CON='C1' "
         "GROUP BY TMP_ORI,TMP_NCO,TMP_DES,TMP_NCD ORDER BY TMP_ORI",
         {"A|ALFA|B|BETA|2", "B|BETA|A|ALFA|1"}},
        {"SELECT SUM(TMP_ANT) AS STOTANT,SUM(TMP_VAL) AS STOTVAL,COUNT(TMP_PLA) AS SCAN FROM TMPVIA "
         "WHERE TMP_CON='C1'",
         {"300|3901|3"}},
        {"SELECT SUM(DET_VAL) AS STOTDED FROM DETLIQUIDA INNER JOIN CONCEPTOS ON DETLIQUIDA.DET_CON="
         "CONCEPTOS.CON_COD WHERE DET_MES=-1 AND DET_ANO=-1 AND CON_TIP='DED'",
         {"30"}},
        {"INSERT INTO DETLIQUIDA (DET_MES,DET_PER,DET_ANO,DET_CDT,DET_CON,DET_VAL) SELECT -1,0,-1,DET_CDT,"
         "DET_CON,DET_VAL FROM DETLIQUIDA WHERE DET_CDT='C1' AND DET_MES=3 AND DET_ANO=2014",
         {"2"}},
        {"SELECT DET_CON,DET_VAL FROM DETLIQUIDA WHERE DET_MES=-1 AND DET_ANO=-1 ORDER BY DET_CON",
         {"001|100.25", "002|50", "003|30"}},
        {"SELECT CON_COD FROM CONCEPTOS WHERE CON_DES='bono'", {"002"}},
        {"INSERT INTO LOG (LOG_USU,LOG_FEC,LOG_HOR,LOG_OBS) VALUES ('ADMIN','2014-03-15 09:30:00','09:30 AM',"
         "'Crea Liquidación Período:Marzo/2014')",
         {"1"}},
        {"SELECT LOG_FEC,LOG_OBS FROM LOG", {"2014-03-15 09:30:00|Crea Liquidación Período:Marzo/2014"}},
        {"INSERT INTO CIERRES (CIE_MES,CIE_ANO,CIE_PER,CIE_ACT) VALUES (3,2014,0,-1)", {"1"}},
        {"UPDATE CIERRES SET CIE_ACT=0", {"1"}},
        {"DELETE FROM TMPVIA WHERE TMP_CON='C1'", {"3"}},
        {"INSERT INTO TMPVIA "
         "(TMP_CON,TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_ORI,TMP_DES,TMP_NCO,TMP_NCD,"
         "TMP_ANT,TMP_VAL) SELECT VIA_CON,VIA_NUM,VIA_CIA,PLA_VEH,VIA_FEC,DOC_FCU,PLA_ORI,PLA_DES,O.CIU_DES,"
         "D.CIU_DES,VIA_ANT,VIA_VAL FROM <VIAJES> WHERE VIA_CON='C1' AND VIA_MES=3 AND VIA_ANO=2014",
         {"2"}},
        {"SELECT TMP_PLA,TMP_VEH,TMP_FEC,TMP_CUM,TMP_NCO,TMP_NCD,TMP_ANT,TMP_VAL FROM TMPVIA ORDER BY "
         "TMP_PLA",
         {"12|XYZ123|2014-03-05|2014-03-09|ALFA|BETA|200|1500.5", "99|NULL|2014-03-07|NULL|NULL|NULL|0|800"}},
    };

    // A single cursor runs every non-SELECT step. Only its connection string is set, so each
    // Ejecutar works on that string.
    RecordCursor cursor;
    cursor.SetConexion(cadena);
    for (const Paso& p : pasos) {
        // Splices the join chain in place of `<VIAJES>`. Steps without the placeholder pass
        // through unchanged.
        const QString sql = QString::fromUtf8(p.sql).replace(QStringLiteral("<VIAJES>"), cadenaViajes);
        QStringList esperado;
        for (const char* e : p.esperado)
            esperado << QString::fromUtf8(e);
        // Catching per step turns an engine error into a recorded failure, so the remaining steps
        // still run and report.
        try {
            // The prefix test is case-sensitive. Every SELECT step is written in upper case, so
            // each one is routed here.
            if (sql.startsWith(QLatin1String("SELECT"))) {
                // Filas opens its own cursor on the connection string, so it reads what the
                // earlier steps committed.
                EXPECT_EQ(Filas(cadena, sql), esperado) << p.sql;
            } else {
                cursor.Ejecutar(sql);
                // `value(0)` yields an empty string for an empty list, which would make the
                // comparison fail rather than crash.
                EXPECT_EQ(QString::number(cursor.RegistrosAfectados()), esperado.value(0)) << p.sql;
            }
        } catch (const ErrorEjecucion& e) {
            ADD_FAILURE() << p.sql << "\n" << e.what();
        }
    }
}

// Rollback, commit, a failure inside a transaction, and a cursor destroyed while its transaction
// is open, all counted on CIERRES by month.
TEST_P(Cursor, UnaTransaccionDeshechaNoDejaNadaYUnaConfirmadaQueda) {
    const QString insertar =
        QStringLiteral("INSERT INTO CIERRES (CIE_MES,CIE_ANO,CIE_PER,CIE_ACT) VALUES (%1,2014,0,-1)");
    const QString contar = QStringLiteral("SELECT COUNT(*) FROM CIERRES WHERE CIE_MES=%1");
    RecordCursor c;
    // The second argument is a caption. It reappears in the error origin as "DataServices -
    // Guardar".
    c.AbrirConexion(cadena, QStringLiteral("Guardar"));
    c.Transaccion(AccionTransaccion::Comenzar);
    EXPECT_TRUE(c.EnTransaccion());
    c.Ejecutar(insertar.arg(3));
    // Removes the three seeded trips inside the transaction. The later count of 3 proves the
    // rollback restored them.
    c.Ejecutar(QStringLiteral("DELETE FROM TMPVIA"));
    // A query of the same cursor on the same connection string sees its own writes.
    c.AbrirConsulta(contar.arg(3), cadena);
    // Reads the single COUNT cell by the first column's name. Celda renders it as "1" whether the
    // engine returns an integer or text.
    EXPECT_EQ(Celda(c.Campo(c.OrigenDatosConsulta()->Columnas().at(0))), QStringLiteral("1"));
    c.Transaccion(AccionTransaccion::Deshacer);
    EXPECT_FALSE(c.EnTransaccion());
    // After the rollback, fresh cursors see neither the month-3 insert nor the delete.
    EXPECT_EQ(Filas(cadena, contar.arg(3)), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Filas(cadena, QStringLiteral("SELECT COUNT(*) FROM TMPVIA")), QStringList{QStringLiteral("3")});

    c.Transaccion(AccionTransaccion::Comenzar);
    c.Ejecutar(insertar.arg(4));
    // Only the committed month-4 row must be visible to the separate read that follows.
    c.Transaccion(AccionTransaccion::Confirmar);
    EXPECT_EQ(Filas(cadena, contar.arg(4)), QStringList{QStringLiteral("1")});

    // A failed statement raises with the caption; rolling back afterwards leaves nothing.
    c.Transaccion(AccionTransaccion::Comenzar);
    c.Ejecutar(insertar.arg(5));
    try {
        // NO_EXISTE is never created, so this insert is guaranteed to fail.
        c.Ejecutar(QStringLiteral("INSERT INTO NO_EXISTE (X) VALUES (1)"));
        ADD_FAILURE() << "debía fallar";
    } catch (const ErrorEjecucion& e) {
        // The error number identifies a failed statement, and its origin carries the caption set
        // when the connection was opened.
        EXPECT_EQ(e.Numero(), NumErr::FalloSentencia);
        EXPECT_EQ(e.Origen(), QStringLiteral("DataServices - Guardar"));
    }
    // The month-5 insert that preceded the failure is undone together with the transaction.
    c.Transaccion(AccionTransaccion::Deshacer);
    EXPECT_EQ(Filas(cadena, contar.arg(5)), QStringList{QStringLiteral("0")});

    // Dropping a cursor with its transaction open commits nothing.
    {
        // Leaves scope with its transaction still open. The check afterwards shows that
        // destruction does not commit the month-6 insert.
        RecordCursor olvidado;
        olvidado.SetConexion(cadena);
        olvidado.Transaccion(AccionTransaccion::Comenzar);
        olvidado.Ejecutar(insertar.arg(6));
    }
    EXPECT_EQ(Filas(cadena, contar.arg(6)), QStringList{QStringLiteral("0")});
}

// TransaccionDatos is a scope guard on a cursor. Only an explicit Confirmar keeps the work;
// leaving by exception or by end of scope rolls it back.
TEST_P(Cursor, LaTransaccionDeDatosSoloQuedaConfirmada) {
    const QString insertar =
        QStringLiteral("INSERT INTO CIERRES (CIE_MES,CIE_ANO,CIE_PER,CIE_ACT) VALUES (%1,2014,0,-1)");
    const QString contar = QStringLiteral("SELECT COUNT(*) FROM CIERRES WHERE CIE_MES=%1");
    RecordCursor c;
    c.AbrirConexion(cadena, QStringLiteral("Guardar"));
    {
        // Confirmar commits and closes the guard, so its destructor has nothing left to undo.
        TransaccionDatos t(c);
        c.Ejecutar(insertar.arg(7));
        t.Confirmar();
        EXPECT_FALSE(t.Abierta());
    }
    // Left by an exception, or simply dropped: rolled back.
    try {
        // The failing insert throws before Confirmar. The guard then rolls back month 8 while the
        // exception passes out of the try block.
        TransaccionDatos t(c);
        c.Ejecutar(insertar.arg(8));
        c.Ejecutar(QStringLiteral("INSERT INTO NO_EXISTE (X) VALUES (1)"));
        t.Confirmar();
    } catch (const ErrorEjecucion&) {
    }
    // The guard's rollback must also end the cursor's own transaction, or the next guard would
    // start inside a stale one.
    EXPECT_FALSE(c.EnTransaccion());
    {
        // Dropped without Confirmar, so month 9 must be gone.
        TransaccionDatos t(c);
        c.Ejecutar(insertar.arg(9));
    }
    EXPECT_EQ(Filas(cadena, contar.arg(7)), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Filas(cadena, contar.arg(8)), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Filas(cadena, contar.arg(9)), QStringList{QStringLiteral("0")});
}

// PARAMETROS is not seeded, so editing starts on an empty result and the first save has to insert.
TEST_P(Cursor, EdicionAgregaYModificaUnaFilaSinClave) {
    RecordCursor c;
    c.SetConexion(cadena);
    const QString sql = QStringLiteral("SELECT * FROM PARAMETROS");
    // Edicion opens the rows for changes. The caption names the source in errors.
    c.AbrirConsulta(sql, {}, BloqueoCursor::Edicion, QStringLiteral("Parametros"));
    ASSERT_EQ(c.NumRegistros(), 0);
    c.Agregar();
    c.FijarCampo(QStringLiteral("PAR_DIR"), QStringLiteral("/varsen/"));
    // Stored as a money value; it reads back as 616000.5, as checked below.
    c.FijarCampo(QStringLiteral("PAR_SML"), QVariant::fromValue(Moneda::DesdeDiezmilesimas(6160005000)));
    c.FijarCampo(QStringLiteral("PAR_SEG"), 4.5);
    // A lower-case field name still reaches PAR_FEC, so field names match regardless of case.
    c.FijarCampo(QStringLiteral("par_fec"), QDate(2014, 3, 15));
    c.FijarCampo(QStringLiteral("PAR_VER"), 3);
    c.Guardar();
    EXPECT_EQ(c.RegistrosGuardados(), 1);

    c.AbrirConsulta(sql, {}, BloqueoCursor::Edicion, QStringLiteral("Parametros"));
    ASSERT_EQ(c.NumRegistros(), 1);
    // PAR_SIM is never set, so the "," must come from the table's own definition.
    EXPECT_EQ(c.Campo(QStringLiteral("PAR_SIM")).toString(), QStringLiteral(","));
    // By default Campo turns a NULL into an empty string. Passing false returns the raw null.
    EXPECT_EQ(c.Campo(QStringLiteral("PAR_POR")), QVariant(QString()));
    EXPECT_TRUE(c.Campo(QStringLiteral("PAR_POR"), false).isNull());
    EXPECT_EQ(Celda(c.Campo(QStringLiteral("PAR_SML"))), QStringLiteral("616000.5"));
    // Two changes in a row on the same open rows: the second finds the row as the first left it.
    c.Mover(Movimiento::Primero);
    c.FijarCampo(QStringLiteral("PAR_FEC"), QDate(2014, 4, 1));
    c.FijarCampo(QStringLiteral("PAR_SEG"), 0.1);
    // With no key, the saved row has to be found by its previous values. The next save therefore
    // depends on the cursor having taken in the values this save wrote.
    c.Guardar();
    EXPECT_EQ(c.RegistrosGuardados(), 1);
    c.FijarCampo(QStringLiteral("PAR_VER"), 4);
    c.Guardar();
    EXPECT_EQ(c.RegistrosGuardados(), 1);

    EXPECT_EQ(Filas(cadena, QStringLiteral("SELECT PAR_DIR,PAR_FEC,PAR_POR,PAR_SIM,PAR_VER FROM PARAMETROS")),
              QStringList{QStringLiteral("/varsen/|2014-04-01|NULL|,|4")});
    c.AbrirConsulta(sql, {}, BloqueoCursor::Lectura);
    // Floating storage may not give 0.1 exactly, hence the tolerance.
    EXPECT_NEAR(c.Campo(QStringLiteral("PAR_SEG")).toDouble(), 0.1, 1e-6);

    // Without a key, only one of two equal rows changes.
    Ejecutar(cadena, {QStringLiteral("INSERT INTO LOG (LOG_USU,LOG_FEC,LOG_HOR,LOG_OBS) VALUES "
                                     "('A','2014-03-15','09:30 AM','x'),('A','2014-03-15','09:30 AM','x')")});
    // LOG has no key and holds two identical rows. The cursor stands on the first, and only that
    // one may change.
    c.AbrirConsulta(QStringLiteral("SELECT * FROM LOG"), {}, BloqueoCursor::Edicion);
    c.FijarCampo(QStringLiteral("LOG_OBS"), QStringLiteral("cambiada"));
    c.Guardar();
    // Sorting puts "cambiada" before "x", so one row changed and its twin did not.
    EXPECT_EQ(Filas(cadena, QStringLiteral("SELECT LOG_OBS FROM LOG ORDER BY LOG_OBS")),
              (QStringList{QStringLiteral("cambiada"), QStringLiteral("x")}));

    c.AbrirConsulta(sql, {}, BloqueoCursor::Lectura);
    // A cursor opened with Lectura refuses to add rows.
    EXPECT_THROW(c.Agregar(), ErrorEjecucion);
}

TEST_P(Cursor, EdicionPorClaveYFilaNueva) {
    RecordCursor c;
    c.SetConexion(cadena);
    c.AbrirConsulta(QStringLiteral("SELECT * FROM CONCEPTOS WHERE CON_COD='002'"), {},
                    BloqueoCursor::Edicion);
    c.FijarCampo(QStringLiteral("CON_DES"), QStringLiteral("BONIFICACIÓN"));
    c.Guardar();
    EXPECT_EQ(c.RegistrosGuardados(), 1);
    EXPECT_EQ(c.Campo(QStringLiteral("CON_DES")).toString(), QStringLiteral("BONIFICACIÓN"));
    // Agregar starts a new row after the one row already open. After saving, the cursor stands on
    // it at position 2.
    c.Agregar();
    c.FijarCampo(QStringLiteral("CON_COD"), QStringLiteral("004"));
    c.FijarCampo(QStringLiteral("CON_DES"), QStringLiteral("PRÉSTAMO"));
    c.FijarCampo(QStringLiteral("CON_TIP"), QStringLiteral("DED"));
    c.Guardar();
    EXPECT_EQ(c.Posicion(), 2);
    EXPECT_EQ(
        Filas(cadena, QStringLiteral("SELECT CON_COD,CON_DES FROM CONCEPTOS WHERE CON_COD IN ('002','004') "
                                     "ORDER BY CON_COD")),
        (QStringList{QStringLiteral("002|BONIFICACIÓN"), QStringLiteral("004|PRÉSTAMO")}));
    // The key does not let a second row with the same code in, whatever its case.
    EXPECT_THROW(Ejecutar(cadena, {QStringLiteral("INSERT INTO USUARIOS (USU_ID,USU_NOM,USU_PWD) VALUES "
                                                  "('ADMIN','A','h'),('admin','B','h')")}),
                 ErrorEjecucion);
}

// Positions are 1-based over the query's order. 0 means the cursor is past either end.
TEST_P(Cursor, BuscarMoverYPosicion) {
    RecordCursor c;
    // ORDER BY CON_DES gives ANTICIPO (001), BONO (002), CELULAR (003) at positions 1 to 3.
    c.AbrirConsulta(QStringLiteral("SELECT CON_COD,CON_DES,CON_TIP FROM CONCEPTOS ORDER BY CON_DES"), cadena);
    EXPECT_EQ(c.Posicion(), 1);
    c.Buscar(QStringLiteral("CON_COD='003'"));
    EXPECT_TRUE(c.Encontrado());
    EXPECT_EQ(c.Posicion(), 3);
    // A failed search leaves the cursor where it was, still at 3.
    c.Buscar(QStringLiteral("CON_COD='009'"));
    EXPECT_FALSE(c.Encontrado());
    EXPECT_EQ(c.Posicion(), 3);
    // The criterion matches BONO case-insensitively, and lower-case `con_cod` still reaches
    // CON_COD.
    c.Buscar(QStringLiteral("CON_DES='bono'"));
    EXPECT_TRUE(c.Encontrado());
    EXPECT_EQ(c.Campo(QStringLiteral("con_cod")).toString(), QStringLiteral("002"));

    // Ordered by plate: 12, 13 and 14 at positions 1, 2 and 3.
    c.AbrirConsulta(QStringLiteral("SELECT * FROM TMPVIA ORDER BY TMP_PLA"), cadena);
    struct Busqueda {
        const char* criterio;
        long posicion; // 0: not found
    };
    // Traced: TMP_VAL>1000 first meets plate 12. `=Null` matches the NULL TMP_CUM of 12.
    // `<>'alfa'` also skips ALFA, because the comparison ignores case, leaving only plate 14. No
    // advance is negative, so the last search finds nothing.
    for (const Busqueda& b : std::vector<Busqueda>{{"TMP_PLA=13", 2},
                                                   {"TMP_VAL=900", 3},
                                                   {"TMP_VAL>1000", 1},
                                                   {"TMP_FEC='2014-04-01'", 3},
                                                   {"TMP_CUM=Null", 1},
                                                   {"TMPVIA.TMP_NCO<>'alfa'", 3},
                                                   {"TMP_ANT<0", 0}}) {
        // Each search starts with the cursor on the first row, so every expected position is the
        // first match from the top.
        c.Mover(Movimiento::Primero);
        c.Buscar(QString::fromLatin1(b.criterio));
        EXPECT_EQ(c.Encontrado() ? c.Posicion() : 0, b.posicion) << b.criterio;
    }
    // The last search failed and left the cursor on plate 12, whose TMP_CUM is NULL.
    EXPECT_EQ(c.Campo(QStringLiteral("TMP_CUM")), QVariant(QString()));
    EXPECT_TRUE(c.Campo(QStringLiteral("TMP_CUM"), false).isNull());
    // LIKE is not accepted in a search criterion and raises an error.
    EXPECT_THROW(c.Buscar(QStringLiteral("TMP_PLA LIKE 3")), ErrorEjecucion);

    c.Mover(Movimiento::Ultimo);
    EXPECT_EQ(c.Posicion(), 3);
    // Moving past the last row sets FinDatos and position 0 instead of wrapping around.
    c.Mover(Movimiento::Siguiente);
    EXPECT_TRUE(c.FinDatos());
    EXPECT_EQ(c.Posicion(), 0);
    // With no current row, reading any field raises SinRegistroActual with its fixed Spanish text.
    try {
        c.Campo(QStringLiteral("TMP_PLA"));
        ADD_FAILURE() << "sin registro actual";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Numero(), NumErr::SinRegistroActual);
        EXPECT_EQ(e.Descripcion(), QStringLiteral("No hay registro actual."));
    }
    c.Mover(Movimiento::Primero);
    // Moving before the first row also ends up at FinDatos.
    c.Mover(Movimiento::Anterior);
    EXPECT_TRUE(c.FinDatos());
    EXPECT_THROW(c.Campo(QStringLiteral("NO_HAY")), ErrorEjecucion);
}

TEST_P(Cursor, ListasYExisteRegistro) {
    RecordCursor c;
    c.SetConexion(cadena);
    // Fills list slot 2 on the cursor's connection string with the three concept codes.
    c.AbrirLista(QStringLiteral("SELECT CON_COD FROM CONCEPTOS ORDER BY CON_COD"), 2);
    ASSERT_TRUE(c.OrigenLista(2));
    EXPECT_EQ(c.OrigenLista(2)->NumFilas(), 3);
    // An index of -1 also closes slot 2, so afterwards the slot gives no source.
    c.CerrarLista(-1);
    EXPECT_FALSE(c.OrigenLista(2));

    // ListBinder takes the connection string and caption on each AbrirLista call, rather than
    // holding a connection.
    ListBinder listas;
    listas.AbrirLista(QStringLiteral("SELECT TMP_PLA FROM TMPVIA"), 1, cadena, QStringLiteral("Viajes"));
    EXPECT_TRUE(listas.ListaAbierta(1));
    EXPECT_EQ(listas.OrigenLista(1)->NumFilas(), 3);
    // Slot 0 was never opened, so it reports closed and has no source.
    EXPECT_FALSE(listas.ListaAbierta(0));
    EXPECT_FALSE(listas.OrigenLista(0));
    listas.CerrarLista(1);
    EXPECT_FALSE(listas.ListaAbierta(1));
    try {
        // The failed open carries the caption of that call in its error origin.
        listas.AbrirLista(QStringLiteral("SELECT X FROM NO_EXISTE"), 1, cadena, QStringLiteral("Viajes"));
        ADD_FAILURE() << "debía fallar";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Origen(), QStringLiteral("DataServices - Viajes"));
    }

    // As these expectations show, the fourth argument is an extra condition that is applied only
    // when the last flag is true. With it, BONO (002) is excluded; without it, or when the
    // condition is blank, BONO is found.
    SqlBuilder sql;
    const QString nombre = QStringLiteral("CON_DES='BONO'");
    EXPECT_FALSE(sql.ExisteRegistro(cadena, QStringLiteral("CONCEPTOS"), nombre,
                                    QStringLiteral("CON_COD<>'002'"), true));
    EXPECT_TRUE(sql.ExisteRegistro(cadena, QStringLiteral("CONCEPTOS"), nombre,
                                   QStringLiteral("CON_COD<>'002'"), false));
    EXPECT_TRUE(sql.ExisteRegistro(cadena, QStringLiteral("CONCEPTOS"), nombre, QStringLiteral("  "), true));
    // The default extra arguments still reach the engine, so a missing table raises.
    EXPECT_THROW(sql.ExisteRegistro(cadena, QStringLiteral("NO_EXISTE"), nombre), ErrorEjecucion);
}

TEST_P(Cursor, LasTablasTienenSusColumnasEnOrdenYNoSeCreanDosVeces) {
    RecordCursor c;
    c.AbrirConsulta(QStringLiteral("SELECT * FROM LIQUIDA"), cadena);
    // Upper-casing makes the check independent of the case in which each engine reports column
    // names.
    EXPECT_EQ(
        c.OrigenDatosConsulta()->Columnas().join(QLatin1Char(',')).toUpper(),
        QStringLiteral("LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_FEC,LIQ_PLA,LIQ_BAS,LIQ_ODV,LIQ_TOT,LIQ_AUX,"
                       "LIQ_SEG,LIQ_ANT,LIQ_TEL,LIQ_OTR,LIQ_SAL,LIQ_SAN,LIQ_OBS,LIQ_USU"));
    RecordCursor otra;
    otra.AbrirConexion(cadena);
    // The tables already exist, so creating them again must fail.
    EXPECT_THROW(CrearTablasLiquidacion(otra), ErrorEjecucion);
    // The failed creation must leave no transaction open behind it.
    EXPECT_FALSE(otra.EnTransaccion());
    // The seeded data must survive the failed creation intact.
    EXPECT_EQ(Filas(cadena, QStringLiteral("SELECT COUNT(*) FROM CONCEPTOS")),
              QStringList{QStringLiteral("3")});
}

// Runs every Cursor test once per engine, with the engine name in each test's name.
LIQ_EN_AMBOS_MOTORES(Cursor);

} // namespace
