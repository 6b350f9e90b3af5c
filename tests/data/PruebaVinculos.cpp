// Host tables linked into the own desktop database: made through one connection, usable by
// every later one, never copied.
#include "AyudaDatos.h"

#include "common/ErrorEjecucion.h"
#include "data/TableLinker.h"

#include <QDir>
#include <QFile>

namespace {

// Each test gets a fresh temporary directory holding the own desktop database, DBLIQ.mdb, with the
// settlement tables. Beside it is a subdirectory whose name has a space and 'Ñ', holding the host
// files MOV14, MOV15 and PAR. Each MOV file has one PLATRANS row numbered from its year (1401,
// 1501) dated day 5 of month 3. It also has one matching INFDOC row with DOC_DEV=0, so the join
// and the month filter below find it.
class Vinculos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("Datos Año"));
        propia = CadenaEscritorio(m_dir.filePath(QStringLiteral("DBLIQ.mdb")));
        CrearBaseDatos(propia);
        RecordCursor c;
        c.AbrirConexion(propia);
        CrearTablasLiquidacion(c);
        c.Cerrar();
        for (const char* ano : {"14", "15"})
            Host(QStringLiteral("MOV%1.mdb").arg(QLatin1String(ano)),
                 {QStringLiteral(
                      "CREATE TABLE PLATRANS (PLA_CON TEXT, PLA_NUM INTEGER, PLA_CIA TEXT, PLA_VEH TEXT, "
                      "PLA_FEC DATETIME, PLA_ORI TEXT, PLA_DES TEXT, PLA_TIP TEXT)"),
                  QStringLiteral(
                      "CREATE TABLE INFDOC (DOC_TIP TEXT, DOC_NUM INTEGER, DOC_CIA TEXT, DOC_FCU DATETIME, "
                      "DOC_DEV INTEGER)"),
                  QStringLiteral(
                      "INSERT INTO PLATRANS VALUES ('C1',%1,'01','XYZ123','20%2-03-05','A','B','MAN')")
                      .arg(QLatin1String(ano) + QStringLiteral("01"), QLatin1String(ano)),
                  QStringLiteral("INSERT INTO INFDOC VALUES ('MAN',%1,'01','20%2-03-09',0)")
                      .arg(QLatin1String(ano) + QStringLiteral("01"), QLatin1String(ano))});
        Host(QStringLiteral("PAR.mdb"),
             {QStringLiteral("CREATE TABLE CIUDADES (CIU_COD TEXT, CIU_DES TEXT)"),
              QStringLiteral("INSERT INTO CIUDADES VALUES ('A','ALFA'),('B','BETA')")});
    }

    // Creates one host file in the data subdirectory and runs the given statements on it.
    void Host(const QString& nombre, const QStringList& sentencias) {
        const QString cadena = Datos(nombre);
        CrearBaseDatos(cadena);
        Ejecutar(cadena, sentencias);
    }
    // Host files are named as the host writes them; the program may ask in another case.
    QString Datos(const QString& nombre) const {
        return CadenaEscritorio(m_dir.filePath(QStringLiteral("Datos Año/") + nombre));
    }

    // The year file is asked for with backslashes and other letter case, and the table as "infdoc"
    // in lower case, so linking must resolve both against what was written. Every year links under
    // the same names, LKPLA, LKDOC and LKCIU, so a later call must replace the earlier links.
    void VincularAno(const QString& ano) {
        TableLinker l;
        const QString mov =
            CadenaEscritorio(m_dir.path() + QStringLiteral("\\datos AÑO\\mov%1.MDB").arg(ano));
        l.Vincular(mov, propia, QStringLiteral("PLATRANS"), QStringLiteral("LKPLA"), true);
        l.Vincular(mov, propia, QStringLiteral("infdoc"), QStringLiteral("LKDOC"), true);
        l.Vincular(Datos(QStringLiteral("PAR.mdb")), propia, QStringLiteral("CIUDADES"),
                   QStringLiteral("LKCIU"), true);
        l.Cerrar();
    }

    QString propia;
    QTemporaryDir m_dir;
};

// largo connects before any link exists and is reused after relinking to year 15. Its INSERT must
// read the 1501 row, so a link made through another connection must be seen by one already open.
// The MONTH/YEAR query also depends on the dialect translation of the desktop engine.
TEST_F(Vinculos, UnVinculoHechoPorUnaConexionSirveALasSiguientes) {
    RecordCursor largo;
    largo.SetConexion(propia);
    largo.Ejecutar(QStringLiteral("DELETE FROM TMPVIA"));

    VincularAno(QStringLiteral("14"));
    EXPECT_EQ(Filas(propia, QStringLiteral("SELECT PLA_NUM,PLA_FEC FROM LKPLA")),
              QStringList{QStringLiteral("1401|2014-03-05")});
    // The manifests of the month with their documents, as the settlement window reads them.
    EXPECT_EQ(
        Filas(propia,
              QStringLiteral("SELECT PLA_NUM,DOC_FCU,O.CIU_DES FROM (LKPLA LEFT JOIN LKDOC ON "
                             "LKPLA.PLA_TIP=LKDOC.DOC_TIP AND LKPLA.PLA_NUM=LKDOC.DOC_NUM AND "
                             "LKPLA.PLA_CIA=LKDOC.DOC_CIA) LEFT JOIN LKCIU AS O ON LKPLA.PLA_ORI=O.CIU_COD "
                             "WHERE DOC_DEV=0 AND MONTH(PLA_FEC)=3 AND YEAR(PLA_FEC)=2014")),
        QStringList{QStringLiteral("1401|2014-03-09|ALFA")});

    // Another year's file under the same names: every connection sees it, also one opened before.
    VincularAno(QStringLiteral("15"));
    largo.Ejecutar(
        QStringLiteral("INSERT INTO TMPVIA (TMP_CON,TMP_PLA,TMP_CIA,TMP_VEH,TMP_FEC,TMP_ORI,TMP_DES) "
                       "SELECT PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,PLA_ORI,PLA_DES FROM LKPLA"));
    EXPECT_EQ(Filas(propia, QStringLiteral("SELECT TMP_PLA,TMP_FEC FROM TMPVIA")),
              QStringList{QStringLiteral("1501|2015-03-05")});
    // VINCULOS_EXT must hold one row per link name, three after two rounds of linking rather than
    // six.
    EXPECT_EQ(Filas(propia, QStringLiteral("SELECT NOMBRE FROM VINCULOS_EXT ORDER BY NOMBRE")),
              (QStringList{QStringLiteral("LKCIU"), QStringLiteral("LKDOC"), QStringLiteral("LKPLA")}));
    // No row was copied, and the host file is only read.
    EXPECT_EQ(Filas(propia, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'PLATRANS'")),
              QStringList{QStringLiteral("0")});
    // Writing through a link must fail, and the host row must keep its value.
    EXPECT_THROW(largo.Ejecutar(QStringLiteral("UPDATE LKPLA SET PLA_VEH='X'")), ErrorEjecucion);
    EXPECT_EQ(Filas(Datos(QStringLiteral("MOV15.mdb")), QStringLiteral("SELECT PLA_VEH FROM PLATRANS")),
              QStringList{QStringLiteral("XYZ123")});
}

// With one host file renamed away, the links to other files keep working. Querying the orphaned
// link fails with FalloSentencia and the engine's no-such-table text, and the origin carries the
// caller label after "DataServices - ".
TEST_F(Vinculos, SinElArchivoDeOrigenElVinculoFaltaYLosDemasSiguen) {
    VincularAno(QStringLiteral("14"));
    ASSERT_TRUE(QFile::rename(m_dir.filePath(QStringLiteral("Datos Año/MOV14.mdb")),
                              m_dir.filePath(QStringLiteral("Datos Año/MOV14.bak"))));
    EXPECT_EQ(Filas(propia, QStringLiteral("SELECT CIU_DES FROM LKCIU ORDER BY CIU_COD")),
              (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA")}));
    RecordCursor c;
    try {
        c.AbrirConsulta(QStringLiteral("SELECT * FROM LKPLA"), propia, BloqueoCursor::Lectura,
                        QStringLiteral("Relación de viajes"));
        ADD_FAILURE() << "debía fallar";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Numero(), NumErr::FalloSentencia);
        EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("no such table: LKPLA"))) << e.what();
        EXPECT_EQ(e.Origen(), QStringLiteral("DataServices - Relación de viajes"));
    }
}

// Linking a table that does not exist, from a file that does not exist, or into a server database
// must throw. The last check proves that none of these failures created VINCULOS_EXT in the own
// database.
TEST_F(Vinculos, RechazaTablasQueNoExistenYOtrosMotores) {
    TableLinker l;
    EXPECT_THROW(l.Vincular(Datos(QStringLiteral("PAR.mdb")), propia, QStringLiteral("NOEXISTE"),
                            QStringLiteral("LKNO"), true),
                 ErrorEjecucion);
    EXPECT_THROW(l.Vincular(Datos(QStringLiteral("FALTA.mdb")), propia, QStringLiteral("CIUDADES"),
                            QStringLiteral("LKCIU"), true),
                 ErrorEjecucion);
    const QString servidor = QStringLiteral("Provider=PostgreSQL;server=(local);database=DBLIQ;uid=u;pwd=p");
    try {
        l.Vincular(Datos(QStringLiteral("PAR.mdb")), servidor, QStringLiteral("CIUDADES"),
                   QStringLiteral("LKCIU"), true);
        ADD_FAILURE() << "debía fallar";
    } catch (const ErrorEjecucion& e) {
        EXPECT_TRUE(e.Descripcion().startsWith(
            QStringLiteral("Solo se pueden vincular tablas entre bases de datos de "
                           "escritorio")));
    }
    EXPECT_EQ(Filas(propia, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='VINCULOS_EXT'")),
              QStringList{QStringLiteral("0")});
}

} // namespace
