/*
 * Builds the liquidation tables in an empty database from one declarative table list, turning each
 * column kind into the engine's own type. Tablas describes every table; TipoColumna maps a column
 * to SQLite or server type text; Sentencias turns the list into CREATE statements, preceded on
 * PostgreSQL by the creation of a case-blind collation that every server text column names.
 * CrearTablasLiquidacion runs them in order inside one transaction taken on the given cursor.
 */
#include "data/Esquema.h"

#include "data/RecordCursor.h"
#include "data/Transaccion.h"

#include <QStringList>

namespace {

// One column: its name and its kind; the width applies to texts.
struct Columna {
    const char* nombre;
    // Entero and Largo are both whole numbers and differ only on the server (smallint and
    // integer); Importe is an exact amount, Simple a floating value.
    enum Tipo { Texto, Entero, Largo, Importe, Simple, Fecha } tipo;
    int ancho = 0;                 // texts: 0 for no limit
    // Appended verbatim after DEFAULT; PAR_SIM's "','" is the one-character SQL string ','.
    const char* defecto = nullptr; // SQL literal
};

struct Tabla {
    const char* nombre;
    QVector<Columna> columnas;
    // Primary key columns; an empty list leaves the table without one.
    QStringList clave;
    // Each list is one secondary index, numbered in order as IX_<table>_<n>.
    QVector<QStringList> indices;
};

// Shared by every driver column (LIQ_CON, VIA_CON, DET_CDT, TMP_CON, TMP_CDT), so a value that
// fits one fits all.
constexpr int kConductor = 16; // the host's widest driver identification
constexpr int kLocalidad = 20;
constexpr int kNombre = 100;

QVector<Tabla> Tablas() {
    using C = Columna;
    // Tables are created in the order of this list.
    return {
        {"PARAMETROS",
         {{"PAR_DIR", C::Texto, 240},
          {"PAR_SML", C::Importe},
          {"PAR_SEG", C::Simple},
          {"PAR_FEC", C::Fecha},
          {"PAR_POR", C::Simple},
          {"PAR_SIM", C::Texto, 5, "','"},
          {"PAR_VER", C::Entero}},
         {},
         {}},
        {"USUARIOS",
         {{"USU_ID", C::Texto, 8}, {"USU_NOM", C::Texto, 20}, {"USU_PWD", C::Texto}},
         {"USU_ID"},
         {}},
        {"CONCEPTOS",
         {{"CON_COD", C::Texto, 3}, {"CON_DES", C::Texto, 50}, {"CON_TIP", C::Texto, 3}},
         {"CON_COD"},
         {}},
        {"TARIFAS",
         {{"TAR_ORI", C::Texto, kLocalidad},
          {"TAR_DES", C::Texto, kLocalidad},
          {"TAR_VAL", C::Importe},
          {"TAR_ANT", C::Importe},
          {"TAR_NCO", C::Texto, 50},
          {"TAR_NCD", C::Texto, 50}},
         {"TAR_ORI", "TAR_DES"},
         {}},
        {"CIERRES",
         {{"CIE_MES", C::Entero}, {"CIE_ANO", C::Entero}, {"CIE_PER", C::Entero}, {"CIE_ACT", C::Entero}},
         {"CIE_MES", "CIE_ANO"},
         {}},
        {"LOG",
         {{"LOG_USU", C::Texto, 8},
          {"LOG_FEC", C::Fecha},
          {"LOG_HOR", C::Texto, 12},
          {"LOG_OBS", C::Texto, 50}},
         {},
         {}},
        {"LIQUIDA",
         {{"LIQ_MES", C::Entero},
          {"LIQ_PER", C::Entero},
          {"LIQ_ANO", C::Entero},
          {"LIQ_CON", C::Texto, kConductor},
          {"LIQ_FEC", C::Fecha},
          {"LIQ_PLA", C::Texto, 10},
          {"LIQ_BAS", C::Importe},
          {"LIQ_ODV", C::Importe},
          {"LIQ_TOT", C::Importe},
          {"LIQ_AUX", C::Importe},
          {"LIQ_SEG", C::Importe},
          {"LIQ_ANT", C::Importe},
          {"LIQ_TEL", C::Importe},
          {"LIQ_OTR", C::Importe},
          {"LIQ_SAL", C::Importe},
          {"LIQ_SAN", C::Importe},
          {"LIQ_OBS", C::Texto, 100},
          {"LIQ_USU", C::Texto, 8}},
         {"LIQ_MES", "LIQ_ANO", "LIQ_CON"},
         {}},
        {"VIAJES",
         {{"VIA_MES", C::Entero},
          {"VIA_PER", C::Entero},
          {"VIA_ANO", C::Entero},
          {"VIA_CON", C::Texto, kConductor},
          {"VIA_NUM", C::Largo},
          {"VIA_CIA", C::Texto, 2},
          {"VIA_FEC", C::Fecha},
          {"VIA_ANT", C::Importe},
          {"VIA_VAL", C::Importe},
          {"VIA_TIP", C::Texto, 3}},
         {},
         {{"VIA_MES", "VIA_ANO", "VIA_CON"}}},
        {"DETLIQUIDA",
         {{"DET_MES", C::Entero},
          {"DET_PER", C::Entero},
          {"DET_ANO", C::Entero},
          {"DET_CDT", C::Texto, kConductor},
          {"DET_CON", C::Texto, 3},
          {"DET_VAL", C::Importe}},
         {},
         {{"DET_MES", "DET_ANO", "DET_CDT"}, {"DET_CON"}}},
        {"TMPVIA",
         {{"TMP_CON", C::Texto, kConductor},
          {"TMP_PLA", C::Largo},
          {"TMP_CIA", C::Texto, 2},
          {"TMP_VEH", C::Texto, 10},
          {"TMP_FEC", C::Fecha},
          {"TMP_CUM", C::Fecha},
          {"TMP_ORI", C::Texto, kLocalidad},
          {"TMP_DES", C::Texto, kLocalidad},
          {"TMP_NCO", C::Texto, kNombre},
          {"TMP_NCD", C::Texto, kNombre},
          {"TMP_VAL", C::Importe},
          {"TMP_ANT", C::Importe}},
         {},
         {{"TMP_CON"}}},
        {"TMPDED",
         {{"TMP_CDT", C::Texto, kConductor}, {"TMP_DED", C::Texto, 240}, {"TMP_DEV", C::Texto, 240}},
         {},
         {}},
    };
}

// Texts compare without regard to case: SQLite's NOCASE on a desktop file, a collation of the
// program's own on the server.
QString TipoColumna(const Columna& c, Motor motor, const QString& cotejo) {
    QString tipo;
    // On a desktop file the width is ignored: SQLite keeps text of any length, and these type
    // names only choose a column's affinity.
    if (motor == Motor::Escritorio) {
        switch (c.tipo) {
        case Columna::Texto:
            tipo = QStringLiteral("TEXT COLLATE NOCASE");
            break;
        case Columna::Entero:
        case Columna::Largo:
            tipo = QStringLiteral("INTEGER");
            break;
        case Columna::Importe:
            tipo = QStringLiteral("NUMERIC");
            break;
        case Columna::Simple:
            tipo = QStringLiteral("REAL");
            break;
        case Columna::Fecha:
            tipo = QStringLiteral("DATETIME");
            break;
        }
    } else {
        switch (c.tipo) {
        case Columna::Texto:
            // A width of 0 means no limit, hence text: USU_PWD gives text, while USU_ID, of width
            // 8, gives varchar(8) COLLATE liq_sin_mayusculas.
            tipo = c.ancho > 0 ? QStringLiteral("varchar(%1)").arg(c.ancho) : QStringLiteral("text");
            if (!cotejo.isEmpty()) tipo += QStringLiteral(" COLLATE ") + cotejo;
            break;
        case Columna::Entero:
            // From -32768 to 32767 on the server; Largo gets a 4-byte integer.
            tipo = QStringLiteral("smallint");
            break;
        case Columna::Largo:
            tipo = QStringLiteral("integer");
            break;
        case Columna::Importe:
            // Nineteen digits, four of them after the point, so amounts stay exact.
            tipo = QStringLiteral("numeric(19,4)");
            break;
        case Columna::Simple:
            tipo = QStringLiteral("real");
            break;
        case Columna::Fecha:
            // Whole seconds, without a time zone.
            tipo = QStringLiteral("timestamp(0)");
            break;
        }
    }
    // The default comes last, after any collation: PAR_SIM on the server becomes varchar(5)
    // COLLATE liq_sin_mayusculas DEFAULT ','.
    if (c.defecto) tipo += QStringLiteral(" DEFAULT ") + QLatin1String(c.defecto);
    return tipo;
}

QStringList Sentencias(Motor motor, const QString& cotejo) {
    // The DO block creates the collation only when none of that name exists, so a server that
    // already has it is left as it is; the ICU locale und-u-ks-level2 compares letters and accents
    // but not case, and deterministic = false lets differently cased texts compare equal.
    QStringList sql;
    // Only a server built with ICU has a case-blind collation; elsewhere the name stands for the
    // server's default one, so the tables are the same.
    if (!cotejo.isEmpty())
        sql << QStringLiteral(
                   "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = '%1') THEN "
                   "IF EXISTS (SELECT 1 FROM pg_collation WHERE collprovider = 'i') THEN "
                   "CREATE COLLATION %1 (provider = icu, locale = 'und-u-ks-level2', "
                   "deterministic = false); "
                   "ELSE CREATE COLLATION %1 FROM \"default\"; END IF; END IF; END $$")
                   .arg(cotejo);
    for (const Tabla& t : Tablas()) {
        QStringList partes;
        for (const Columna& c : t.columnas)
            partes << QLatin1String(c.nombre) + QLatin1Char(' ') + TipoColumna(c, motor, cotejo);
        if (!t.clave.isEmpty())
            partes << QStringLiteral("PRIMARY KEY (%1)").arg(t.clave.join(QLatin1Char(',')));
        // For example CIERRES on a desktop file gives CREATE TABLE CIERRES (CIE_MES INTEGER,
        // CIE_ANO INTEGER, CIE_PER INTEGER, CIE_ACT INTEGER, PRIMARY KEY (CIE_MES,CIE_ANO)).
        sql << QStringLiteral("CREATE TABLE %1 (%2)")
                   .arg(QLatin1String(t.nombre), partes.join(QStringLiteral(", ")));
        // Numbers restart at 1 in each table, and the first arg() fills both %1: DETLIQUIDA gets
        // IX_DETLIQUIDA_1 on (DET_MES,DET_ANO,DET_CDT) and IX_DETLIQUIDA_2 on (DET_CON).
        int n = 0;
        for (const QStringList& indice : t.indices)
            sql << QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%3)")
                       .arg(QLatin1String(t.nombre))
                       .arg(++n)
                       .arg(indice.join(QLatin1Char(',')));
    }
    return sql;
}

} // namespace

void CrearTablasLiquidacion(RecordCursor& cursor) {
    const Motor motor = cursor.MotorConexion();
    // An empty name elsewhere leaves out the collation statement; the desktop types carry NOCASE
    // instead.
    const QString cotejo = motor == Motor::PostgreSql ? QStringLiteral("liq_sin_mayusculas") : QString();
    // Every statement runs inside this one transaction; Confirmar is reached only after the last
    // of them has run.
    TransaccionDatos transaccion(cursor);
    for (const QString& sql : Sentencias(motor, cotejo))
        cursor.Ejecutar(sql);
    transaccion.Confirmar();
}
