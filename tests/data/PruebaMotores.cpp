// Connection strings, database files and server databases.
#include "AyudaDatos.h"

#include "common/ErrorEjecucion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One parsing case: the connection string, then each field expected in the DescriptorConexion it
// yields. An empty text or a port of 0 means the field must come back blank.
struct CasoCadena {
    const char* cadena;
    Motor motor;
    const char* archivo;
    const char* servidor;
    int puerto;
    const char* base;
    const char* usuario;
    const char* clave;
    bool integrada;
};

// Keys match in any case, and spaces around '=' are ignored. Quotes around a value are stripped, a
// quoted value may hold ';', and a doubled quote collapses to one, so pwd="s3;cr""t" gives
// s3;cr"t. The port comes after the server as ",5433" or ":6000". Server=(local) becomes
// localhost, but under integrated security Data Source leaves servidor empty while Initial Catalog
// fills baseDatos. In the desktop strings the database password key leaves clave empty.
TEST(Motores, AnalizaLasCadenasDeConexion) {
    const std::vector<CasoCadena> casos = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Varsen30\\DATOS\\MOV14.mdb;Persist Security "
         "Info=False;"
         "Jet OLEDB:Database Password=secreto",
         Motor::Escritorio, "C:\\Varsen30\\DATOS\\MOV14.mdb", "", 0, "", "", "", false},
        {"provider=Microsoft.ACE.OLEDB.12.0; data source = \"/datos/a;b.mdb\" ;", Motor::Escritorio,
         "/datos/a;b.mdb", "", 0, "", "", "", false},
        {"Provider=PostgreSQL;server=db.local,5433;database=DBLIQ;uid=liq;pwd=\"s3;cr\"\"t\"",
         Motor::PostgreSql, "", "db.local", 5433, "DBLIQ", "liq", "s3;cr\"t", false},
        {"Provider=PostgreSQL;Integrated Security=SSPI;Initial Catalog=VARSEN;Data Source=(local)",
         Motor::PostgreSql, "", "", 0, "VARSEN", "", "", true},
        {"PROVIDER=pgsql;Server=(local);Database=X;User ID=u;Password=p", Motor::PostgreSql, "", "localhost",
         0, "X", "u", "p", false},
        {"Provider=PostgreSQL;server=servidor:6000;database=X;uid=u;pwd=", Motor::PostgreSql, "", "servidor",
         6000, "X", "u", "", false},
    };
    for (const CasoCadena& c : casos) {
        const DescriptorConexion d = AnalizarCadenaConexion(QString::fromUtf8(c.cadena));
        EXPECT_EQ(d.motor, c.motor) << c.cadena;
        EXPECT_EQ(d.archivo, QString::fromUtf8(c.archivo)) << c.cadena;
        EXPECT_EQ(d.servidor, QString::fromUtf8(c.servidor)) << c.cadena;
        EXPECT_EQ(d.puerto, c.puerto) << c.cadena;
        EXPECT_EQ(d.baseDatos, QString::fromUtf8(c.base)) << c.cadena;
        EXPECT_EQ(d.usuario, QString::fromUtf8(c.usuario)) << c.cadena;
        EXPECT_EQ(d.clave, QString::fromUtf8(c.clave)) << c.cadena;
        EXPECT_EQ(d.integrada, c.integrada) << c.cadena;
    }
    // DescribirConexion gives server,port/database for a server string and the bare file path for
    // a desktop one, and neither result includes the password.
    EXPECT_EQ(DescribirConexion(
                  QStringLiteral("Provider=PostgreSQL;server=db,5433;database=DBLIQ;uid=liq;pwd=secreto")),
              QStringLiteral("db,5433/DBLIQ"));
    EXPECT_EQ(
        DescribirConexion(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/DBLIQ.mdb;Jet "
                                         "OLEDB:Database Password=secreto")),
        QStringLiteral("/d/DBLIQ.mdb"));
}

// Opening a query with each string must throw ErrorEjecucion with NumErr::ProveedorNoDisponible
// and this exact Spanish text. The three server providers get the not-yet-available message naming
// the provider, an unknown provider gets the not-recognised message, and a string with no Provider
// key gets its own message.
TEST(Motores, LosProveedoresSinMotorSeRechazanEnEspanol) {
    struct Caso {
        const char* cadena;
        const char* descripcion;
    };
    for (const Caso& c : std::vector<Caso>{
             {"Provider=SQLOLEDB;server=(local);database=X;uid=sa;pwd=secreto",
              "El proveedor de datos 'SQLOLEDB' (servidor SQL) aún no está disponible en esta versión del "
              "programa."},
             {"Provider=SQLNCLI11;Integrated Security=SSPI;Initial Catalog=X;Data Source=(local)",
              "El proveedor de datos 'SQLNCLI11' (servidor SQL) aún no está disponible en esta versión del "
              "programa."},
             {"Provider=MSOLEDBSQL;server=s;database=X",
              "El proveedor de datos 'MSOLEDBSQL' (servidor SQL) aún no "
              "está disponible en esta versión del programa."},
             {"Provider=Otro.1;Data Source=x", "No se reconoce el proveedor de datos 'Otro.1'."},
             {"Data Source=x.mdb", "La cadena de conexión no indica el proveedor de datos."}}) {
        RecordCursor cursor;
        try {
            cursor.AbrirConsulta(QStringLiteral("SELECT 1"), QString::fromUtf8(c.cadena),
                                 BloqueoCursor::Lectura, QStringLiteral("Iniciar"));
            // Reached only when AbrirConsulta did not throw, which fails the case with the string
            // that was tried.
            ADD_FAILURE() << c.cadena;
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), NumErr::ProveedorNoDisponible);
            EXPECT_EQ(e.Descripcion(), QString::fromUtf8(c.descripcion));
        }
    }
}

// A missing desktop file must be reported, never created. ExisteBaseDatos answers false, and both
// ways of opening throw ArchivoNoEncontrado naming the path. The origin gains " - Iniciar" only on
// the attempt that passes that label. The final check proves that neither attempt left a file
// behind.
TEST(Motores, UnArchivoQueNoExisteNoSeCrea) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("NOEXISTE.mdb"));
    const QString cadena = CadenaEscritorio(ruta);
    EXPECT_FALSE(ExisteBaseDatos(cadena));
    // Attempt 0 goes through AbrirConsulta with a caller label, and attempt 1 goes through
    // AbrirConexion with none. Both use a fresh cursor.
    for (int intento = 0; intento < 2; ++intento) {
        RecordCursor cursor;
        try {
            if (intento == 0)
                cursor.AbrirConsulta(QStringLiteral("SELECT 1"), cadena, BloqueoCursor::Lectura,
                                     QStringLiteral("Iniciar"));
            else
                cursor.AbrirConexion(cadena);
            ADD_FAILURE() << "debía fallar";
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), NumErr::ArchivoNoEncontrado);
            EXPECT_EQ(e.Descripcion(), QStringLiteral("No se encuentra la base de datos '%1'").arg(ruta));
            EXPECT_EQ(e.Origen(), intento == 0 ? QStringLiteral("DataServices - Iniciar")
                                               : QStringLiteral("DataServices"));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

// Creating a database that already exists must throw. ResolverRutaSinMayusculas maps a path with
// backslashes and another letter case, such as \datos\DbIni.mdb, onto the entry actually on disk,
// Datos/DBINI.MDB. It keeps a trailing slash and returns a path under a missing directory as
// given. ExisteBaseDatos, Ejecutar and EliminarBaseDatos then take the miscased name, and deleting
// through it must remove the real file.
TEST(Motores, ArchivosSinMayusculasCreadosYBorrados) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Datos"));
    const QString real = dir.filePath(QStringLiteral("Datos/DBINI.MDB"));
    CrearBaseDatos(CadenaEscritorio(real));
    EXPECT_THROW(CrearBaseDatos(CadenaEscritorio(real)), ErrorEjecucion);

    const QString pedida = dir.path() + QStringLiteral("\\datos\\DbIni.mdb");
    EXPECT_EQ(ResolverRutaSinMayusculas(pedida), real);
    EXPECT_EQ(ResolverRutaSinMayusculas(dir.path() + QStringLiteral("/datos/")),
              dir.filePath(QStringLiteral("Datos/")));
    EXPECT_EQ(ResolverRutaSinMayusculas(dir.path() + QStringLiteral("/otro/x.mdb")),
              dir.path() + QStringLiteral("/otro/x.mdb"));
    EXPECT_TRUE(ExisteBaseDatos(CadenaEscritorio(pedida)));
    Ejecutar(CadenaEscritorio(pedida), {QStringLiteral("CREATE TABLE APPINI (INI_ID INTEGER)")});

    EliminarBaseDatos(CadenaEscritorio(pedida));
    EXPECT_FALSE(QFileInfo::exists(real));

    // A file that is not a database is refused on open.
    EscribirArchivo(real,
                    QStringLiteral("esto no es una base de datos, solo texto suficiente para la cabecera."));
    // The file now exists but holds plain text, so opening it must fail with FalloConexion rather
    // than ArchivoNoEncontrado.
    try {
        RecordCursor c;
        c.AbrirConexion(CadenaEscritorio(real));
        ADD_FAILURE() << "debía fallar";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Numero(), NumErr::FalloConexion);
    }
}

// The database name holds a space, a hyphen and 'Ñ', so creation, the existence check, use and
// deletion must all cope with such a name. The first EliminarBaseDatos clears any leftover from an
// earlier run, and the test expects it not to throw when the database is absent.
TEST(Motores, BaseDelServidorCreadaUsadaYBorrada) {
    REQUIERE_POSTGRES();
    const ServidorPrueba servidor = ServidorPrueba::Leer();
    const QString cadena = servidor.Cadena(QStringLiteral("Liq Prueba-Ñ"));
    EliminarBaseDatos(cadena);
    EXPECT_FALSE(ExisteBaseDatos(cadena));
    CrearBaseDatos(cadena);
    EXPECT_TRUE(ExisteBaseDatos(cadena));
    EXPECT_THROW(CrearBaseDatos(cadena), ErrorEjecucion);
    {
        RecordCursor c;
        c.AbrirConexion(cadena);
        c.Ejecutar(QStringLiteral("CREATE TABLE T (N NUMERIC(19,4), F TIMESTAMP(0))"));
        c.Ejecutar(QStringLiteral("INSERT INTO T VALUES (123456789012345.1234, '2014-03-05 23:30:00')"));
        c.AbrirConsulta(QStringLiteral("SELECT N, F FROM T"));
        // Amounts are exact text; timestamps keep the wall-clock value as stored.
        EXPECT_EQ(c.Campo(QStringLiteral("N")), QVariant(QStringLiteral("123456789012345.1234")));
        // The timestamp must read back as the same local date and time that was inserted, with no
        // zone shift.
        EXPECT_EQ(c.Campo(QStringLiteral("F")).toDateTime(), QDateTime(QDate(2014, 3, 5), QTime(23, 30)));
    }
    EliminarBaseDatos(cadena);
    EXPECT_FALSE(ExisteBaseDatos(cadena));

    // A connection with a wrong password must fail with FalloConexion, and neither Descripcion nor
    // what() may echo the password.
    const QString mala =
        QStringLiteral("Provider=PostgreSQL;server=%1;database=postgres;uid=%2;pwd=ClaveMala123")
            .arg(servidor.servidor, servidor.usuario);
    try {
        RecordCursor c;
        c.AbrirConexion(mala, QStringLiteral("Iniciar"));
        ADD_FAILURE() << "debía fallar";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Numero(), NumErr::FalloConexion);
        EXPECT_FALSE(e.Descripcion().contains(QStringLiteral("ClaveMala123")));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("ClaveMala123")));
    }
}

} // namespace
