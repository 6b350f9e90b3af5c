/*
 * Builds a throwaway program folder for the settlement tests: SYSINI.INI, the own database with
 * its parameters, concepts and route rates, and a host system with its DBINI.MDB configuration and
 * data. The three-argument constructor keeps every database as a Jet file under the folder, with
 * movements split into one file per year. The four-argument constructor writes the own and host
 * data into two PostgreSQL databases and keeps only DBINI.MDB on disk. Both constructors set m_dir
 * and m_dirHost, write SYSINI.INI, fill the own database through EscribirPropia, write DBINI and
 * finally the host through EscribirHost3 or EscribirHost4, each going through Ejecutar. MesGrande
 * builds a large Datos for one driver's month.
 */
#include "ProgramaLiq.h"

#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/clsEnc40.h"
#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/TextCipher.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace PruebaLiq {

namespace {

// Jet OLE DB connection string for the desktop file at ruta, used for every file database written
// here; ruta is inserted verbatim.
QString Archivo(const QString& ruta) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ruta +
           QStringLiteral(";Persist Security Info=False");
}

// Connection string to database base on server s; the password goes in plain here, while
// SYSINI.INI and APPINI receive ciphered copies.
QString Servidor_(const Servidor& s, const QString& base) {
    return QStringLiteral("Provider=PostgreSQL;server=") + s.servidor + QStringLiteral(";database=") + base +
           QStringLiteral(";uid=") + s.usuario + QStringLiteral(";pwd=") + s.clave;
}

// T quotes a text value through FormatoSql with format "T"; F does the same for dates and yields
// the bare literal NULL for an invalid QDate, so an unset date becomes a NULL column.
QString T(const QString& v) {
    return FormatoSql(v, QStringLiteral("T"));
}
QString F(const QDate& d) {
    return d.isValid() ? FormatoSql(d, QStringLiteral("F")) : QStringLiteral("NULL");
}

// Replaces the file's content with texto as UTF-8; failing to open or to write raises
// ErrorEjecucion with NumErr::ArchivoNoEncontrado.
void EscribirTexto(const QString& ruta, const QString& texto) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
        throw ErrorEjecucion(NumErr::ArchivoNoEncontrado, QStringLiteral("No se pudo escribir ") + ruta,
                             QStringLiteral("PruebaLiq"));
}

// Builds one INSERT whose values must already be SQL literals (quoted by T or F, or bare numbers),
// joined with commas: Fila("t", "a,b", {"1","2"}) gives INSERT INTO t (a,b) VALUES (1,2).
QString Fila(const QString& tabla, const QString& columnas, const QStringList& valores) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabla, columnas, valores.join(QLatin1Char(',')));
}

} // namespace

// Statements run in list order on one connection, so a CREATE TABLE must come before the INSERTs
// into it within the same list.
void Programa::Ejecutar(const QString& cnn, const QStringList& sentencias) {
    RecordCursor cursor;
    cursor.AbrirConexion(cnn);
    cursor.Transaccion(1);
    for (const QString& s : sentencias)
        cursor.Ejecutar(s);
    cursor.Transaccion(2);
    cursor.Cerrar();
}

// Returns a null QVariant when the query gives no rows; otherwise the value of row 0 in the
// query's first column.
QVariant Programa::Leer(const QString& cnn, const QString& sql) {
    RecordCursor cursor;
    cursor.AbrirConsulta(sql, cnn);
    if (cursor.NumRegistros() < 1) return {};
    cursor.Mover(0);
    // The column name comes from the query's own column list, so the caller's SQL needs no alias.
    const QVariant v = cursor.Campo(cursor.OrigenDatosConsulta()->Columnas().value(0), false);
    cursor.Cerrar();
    return v;
}

// Only the year's last two digits name the file: 2014 gives host/DATOS/MOVIM14.mdb.
QString Programa::CnnMovimientos(int ano) const {
    return Archivo(m_dirHost + QStringLiteral("DATOS/MOVIM") + QString::number(ano).right(2) +
                   QStringLiteral(".mdb"));
}

Programa::Programa(const QString& carpeta, const Datos& datos) {
    // The absolute path always ends in '/', so every file name below is appended directly.
    m_dir = QDir(carpeta).absolutePath() + QLatin1Char('/');
    m_dirHost = m_dir + QStringLiteral("host/");
    // One mkpath creates the folder, host/ and host/DATOS, which the database files created later
    // need.
    QDir().mkpath(m_dirHost + QStringLiteral("DATOS"));
    // Points the program at Jet and the DBLIQ database, which matches the DBLIQ.mdb file created
    // next.
    EscribirTexto(m_dir + QStringLiteral("SYSINI.INI"),
                  QStringLiteral("[DATASOURCE]=MSJET\r\n[DB]=DBLIQ\r\n"));
    m_cnnPropia = Archivo(m_dir + QStringLiteral("DBLIQ.mdb"));
    CrearBaseDatos(m_cnnPropia);
    // The 3 is stored in PARAMETROS.PAR_VER.
    EscribirPropia(datos, 3);

    const QString dbini = Archivo(m_dirHost + QStringLiteral("DBINI.MDB"));
    CrearBaseDatos(dbini);
    QStringList appini{
        QStringLiteral("CREATE TABLE APPINI (INI_ID INTEGER, INI_NOM VARCHAR(30), INI_DES VARCHAR(255))")};
    const QStringList valores{
        QStringLiteral("MOTOR=MSJET"),      QStringLiteral("PROVEEDOR=Microsoft.Jet.OLEDB.4.0"),
        QStringLiteral("DATOS=APP\\DATOS"), QStringLiteral("DISDATOS=SI"),
        QStringLiteral("ACC=EMPRESA"),      QStringLiteral("PAR=MAESTROS"),
        QStringLiteral("MOV=MOVIM"),        QStringLiteral("SAL=SALDOS"),
        QStringLiteral("DECIMAL=,"),        QStringLiteral("FMTFEC=DMA")};
    // Each entry is split at its first '=': "DECIMAL=," gives the name DECIMAL and the value ",",
    // and a value holding further '=' signs stays whole. INI_ID counts from 1.
    for (int i = 0; i < valores.size(); ++i) {
        const QString nombre = valores[i].section(QLatin1Char('='), 0, 0);
        const QString valor = valores[i].section(QLatin1Char('='), 1);
        appini << Fila(QStringLiteral("APPINI"), QStringLiteral("INI_ID,INI_NOM,INI_DES"),
                       {QString::number(i + 1), T(nombre), T(valor)});
    }
    Ejecutar(dbini, appini);
    // Comes last because it sets m_cnnHost and creates the host files under host/DATOS.
    EscribirHost3(datos);
}

// Only host/ is created, because DBINI.MDB is the one database kept on disk; the server databases
// must already exist.
Programa::Programa(const QString& carpeta, const Datos& datos, const Servidor& s) {
    m_dir = QDir(carpeta).absolutePath() + QLatin1Char('/');
    m_dirHost = m_dir + QStringLiteral("host/");
    QDir().mkpath(m_dirHost);
    // SYSINI.INI receives the password ciphered by TextCipher, while APPINI below receives it
    // through clsEnc40, so the two files hold differently ciphered copies.
    TextCipher cifra;
    cifra.Cifrar(s.clave);
    EscribirTexto(m_dir + QStringLiteral("SYSINI.INI"),
                  QStringLiteral("[DATASOURCE]=SQLSVR\r\n[PROVIDER]=PostgreSQL\r\n[SERVER]=%1\r\n[DB]=%2\r\n"
                                 "[SECURITY]=SQL\r\n[UID]=%3\r\n[PWD]=%4\r\n")
                      .arg(s.servidor, s.basePropia, s.usuario, cifra.Resultado()));
    m_cnnPropia = Servidor_(s, s.basePropia);
    // Unlike version 3, m_cnnHost is set here, before EscribirHost4 writes into it.
    m_cnnHost = Servidor_(s, s.baseHost);
    EscribirPropia(datos, 4);

    clsEnc40 cifra4;
    cifra4.Encrytar(s.clave);
    const QString dbini = Archivo(m_dirHost + QStringLiteral("DBINI.MDB"));
    CrearBaseDatos(dbini);
    QStringList appini{
        QStringLiteral("CREATE TABLE APPINI (IdCampo INTEGER, Nombre VARCHAR(30), Valor VARCHAR(255))")};
    // Name and value pairs keep every value whole, whatever characters it holds; the APPINI
    // columns use the names IdCampo, Nombre and Valor instead of version 3's INI_ names.
    const QVector<QStringList> valores{{QStringLiteral("MOTOR"), QStringLiteral("SQL")},
                                       {QStringLiteral("PROVEEDOR"), QStringLiteral("PostgreSQL")},
                                       {QStringLiteral("SERVIDOR"), s.servidor},
                                       {QStringLiteral("DATABASE"), s.baseHost},
                                       {QStringLiteral("UID"), s.usuario},
                                       {QStringLiteral("PWD"), cifra4.EnyNuevaCadena()},
                                       {QStringLiteral("OWNER"), QStringLiteral("public")},
                                       {QStringLiteral("DECIMAL"), QStringLiteral(",")},
                                       {QStringLiteral("FMTFEC"), QStringLiteral("DMA")}};
    for (int i = 0; i < valores.size(); ++i)
        appini << Fila(QStringLiteral("APPINI"), QStringLiteral("IdCampo,Nombre,Valor"),
                       {QString::number(i + 1), T(valores[i][0]), T(valores[i][1])});
    Ejecutar(dbini, appini);
    EscribirHost4(datos);
}

void Programa::EscribirPropia(const Datos& d, int version) {
    {
        // The block ends this cursor after the tables are created and before Ejecutar opens its
        // own connection to the same database.
        RecordCursor cursor;
        cursor.AbrirConexion(m_cnnPropia);
        CrearTablasLiquidacion(cursor);
        cursor.Cerrar();
    }
    // The amounts salarioMinimo, seguro and porcentaje go in bare, so they must be valid SQL
    // numbers such as "8.5". PAR_DIR holds the host folder with its trailing '/', and PAR_SIM
    // holds the literal ','.
    QStringList filas{Fila(QStringLiteral("PARAMETROS"),
                           QStringLiteral("PAR_DIR,PAR_SML,PAR_SEG,PAR_FEC,PAR_POR,PAR_SIM,PAR_VER"),
                           {T(m_dirHost), d.salarioMinimo, d.seguro, F(d.fechaTrabajo), d.porcentaje,
                            QStringLiteral("','"), QString::number(version)})};
    // Each concept needs three items and each rate four; the rate's pay and advance go in bare,
    // while TAR_NCO and TAR_NCD receive empty strings.
    for (const QStringList& c : d.conceptos)
        filas << Fila(QStringLiteral("CONCEPTOS"), QStringLiteral("CON_COD,CON_DES,CON_TIP"),
                      {T(c[0]), T(c[1]), T(c[2])});
    for (const QStringList& t : d.tarifas)
        filas << Fila(QStringLiteral("TARIFAS"),
                      QStringLiteral("TAR_ORI,TAR_DES,TAR_VAL,TAR_ANT,TAR_NCO,TAR_NCD"),
                      {T(t[0]), T(t[1]), t[2], t[3], QStringLiteral("''"), QStringLiteral("''")});
    Ejecutar(m_cnnPropia, filas);
}

void Programa::EscribirHost3(const Datos& d) {
    const QString datos = m_dirHost + QStringLiteral("DATOS/");
    // EMPRESA.mdb holds a single licence row.
    const QString empresa = Archivo(datos + QStringLiteral("EMPRESA.mdb"));
    CrearBaseDatos(empresa);
    Ejecutar(empresa,
             {QStringLiteral("CREATE TABLE LICENCIA (LIC_NIT VARCHAR(15), LIC_NOM VARCHAR(60))"),
              QStringLiteral("INSERT INTO LICENCIA VALUES ('900123456-1','TRANSPORTES DE PRUEBA S.A.')")});

    // In version 3 the host connection is the masters file, MAESTROS.mdb.
    m_cnnHost = Archivo(datos + QStringLiteral("MAESTROS.mdb"));
    CrearBaseDatos(m_cnnHost);
    // NIT_NIT, VEH_PLA and CIU_COD are primary keys, so duplicates in terceros, vehiculos or
    // localidades make this transaction fail.
    QStringList maestros{
        QStringLiteral(
            "CREATE TABLE NIT (NIT_NIT VARCHAR(11) COLLATE NOCASE NOT NULL PRIMARY KEY, NIT_NOM "
            "VARCHAR(60) COLLATE NOCASE, NIT_COD VARCHAR(10) COLLATE NOCASE, NIT_CDT SMALLINT NOT NULL "
            "DEFAULT 0)"),
        QStringLiteral("CREATE TABLE VEHICULOS (VEH_PLA VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                       "VEH_CON VARCHAR(11) COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE CIUDADES (CIU_COD VARCHAR(8) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                       "CIU_DES VARCHAR(50) COLLATE NOCASE)")};
    // A driver gets -1 in NIT_CDT; anyone else gets 0.
    for (const Tercero& t : d.terceros)
        maestros << Fila(
            QStringLiteral("NIT"), QStringLiteral("NIT_NIT,NIT_NOM,NIT_COD,NIT_CDT"),
            {T(t.nit), T(t.nombre), T(t.codigo), t.conductor ? QStringLiteral("-1") : QStringLiteral("0")});
    for (const QStringList& v : d.vehiculos)
        maestros << Fila(QStringLiteral("VEHICULOS"), QStringLiteral("VEH_PLA,VEH_CON"), {T(v[0]), T(v[1])});
    for (const QStringList& l : d.localidades)
        maestros << Fila(QStringLiteral("CIUDADES"), QStringLiteral("CIU_COD,CIU_DES"), {T(l[0]), T(l[1])});
    Ejecutar(m_cnnHost, maestros);

    // Distinct years get one movement file each: manifests of 2013 and 2014 give MOVIM13.mdb and
    // MOVIM14.mdb.
    QSet<int> anos;
    for (const Manifiesto& m : d.manifiestos)
        anos.insert(m.fecha.year());
    for (int ano : anos) {
        const QString cnn = CnnMovimientos(ano);
        CrearBaseDatos(cnn);
        // Every PLATRANS row gets PLA_TIP 'PLT', so two manifests of the same year with the same
        // number and cia break the key; the same number under another cia is allowed.
        QStringList filas{
            QStringLiteral(
                "CREATE TABLE PLATRANS (PLA_CON VARCHAR(11) COLLATE NOCASE, PLA_NUM INTEGER NOT NULL, "
                "PLA_CIA VARCHAR(2) COLLATE NOCASE NOT NULL, PLA_VEH VARCHAR(10) COLLATE NOCASE, PLA_FEC "
                "DATE, PLA_ORI VARCHAR(8) COLLATE NOCASE, PLA_DES VARCHAR(8) COLLATE NOCASE, PLA_TIP "
                "VARCHAR(3) COLLATE NOCASE NOT NULL, PRIMARY KEY (PLA_TIP, PLA_NUM, PLA_CIA))"),
            QStringLiteral("CREATE INDEX PLATRANS_CON ON PLATRANS (PLA_CON, PLA_FEC)"),
            QStringLiteral(
                "CREATE TABLE INFDOC (DOC_TIP VARCHAR(3) COLLATE NOCASE NOT NULL, DOC_NUM INTEGER NOT "
                "NULL, DOC_CIA VARCHAR(2) COLLATE NOCASE NOT NULL, DOC_FCU DATE, DOC_DEV SMALLINT NOT "
                "NULL DEFAULT 0, PRIMARY KEY (DOC_TIP, DOC_NUM, DOC_CIA))")};
        for (const Manifiesto& m : d.manifiestos) {
            // Only the manifests dated in this file's year are written here.
            if (m.fecha.year() != ano) continue;
            filas << Fila(QStringLiteral("PLATRANS"),
                          QStringLiteral("PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,PLA_ORI,PLA_DES,PLA_TIP"),
                          {T(m.conductor), QString::number(m.numero), T(m.cia), T(m.vehiculo), F(m.fecha),
                           T(m.origen), T(m.destino), QStringLiteral("'PLT'")});
            // A SinDocumento manifest gets its PLATRANS row but no INFDOC row.
            if (m.documento == Documento::SinDocumento) continue;
            // DOC_FCU is NULL only for SinCumplido; Devuelto keeps its fulfilment date and also
            // gets DOC_DEV -1.
            filas << Fila(QStringLiteral("INFDOC"), QStringLiteral("DOC_TIP,DOC_NUM,DOC_CIA,DOC_FCU,DOC_DEV"),
                          {QStringLiteral("'PLT'"), QString::number(m.numero), T(m.cia),
                           m.documento == Documento::SinCumplido ? QStringLiteral("NULL") : F(m.cumplido),
                           m.documento == Documento::Devuelto ? QStringLiteral("-1") : QStringLiteral("0")});
        }
        Ejecutar(cnn, filas);
    }
}

// All host tables go into one server database, with no split by year, created and filled in a
// single transaction.
void Programa::EscribirHost4(const Datos& d) {
    QStringList filas{
        QStringLiteral("CREATE TABLE Terceros (IdTercero VARCHAR(16) NOT NULL PRIMARY KEY, RazonSocial "
                       "VARCHAR(100), Codigo VARCHAR(10), EsConductor SMALLINT NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE Vehiculos (IdVehiculo VARCHAR(10) NOT NULL PRIMARY KEY, IdConductor "
                       "VARCHAR(16))"),
        QStringLiteral("CREATE TABLE Localidades (IdLocal VARCHAR(8) NOT NULL PRIMARY KEY, Localidad "
                       "VARCHAR(50), Inactivo SMALLINT NOT NULL DEFAULT 0)"),
        QStringLiteral(
            "CREATE TABLE Trn_TraManifiesto (IdConductor VARCHAR(16), Manifiesto INTEGER NOT NULL, "
            "IdCia VARCHAR(2) NOT NULL, IdVehiculo VARCHAR(10), Fecha DATE, FechaCump DATE, IdOrigen "
            "VARCHAR(8), IdDestino VARCHAR(8), Anulado SMALLINT NOT NULL DEFAULT 0, PRIMARY KEY "
            "(IdCia, Manifiesto))"),
        QStringLiteral("CREATE TABLE adm_Registro (NitEmpresa VARCHAR(16), RazonSocial VARCHAR(100))"),
        QStringLiteral("INSERT INTO adm_Registro VALUES ('900123456-1','TRANSPORTES DE PRUEBA S.A.')")};
    for (const Tercero& t : d.terceros)
        filas << Fila(
            QStringLiteral("Terceros"), QStringLiteral("IdTercero,RazonSocial,Codigo,EsConductor"),
            {T(t.nit), T(t.nombre), T(t.codigo), t.conductor ? QStringLiteral("-1") : QStringLiteral("0")});
    for (const QStringList& v : d.vehiculos)
        filas << Fila(QStringLiteral("Vehiculos"), QStringLiteral("IdVehiculo,IdConductor"),
                      {T(v[0]), T(v[1])});
    for (const QStringList& l : d.localidades)
        filas << Fila(QStringLiteral("Localidades"), QStringLiteral("IdLocal,Localidad"), {T(l[0]), T(l[1])});
    // Every manifest gets a row whatever its documento. FechaCump is filled only for Cumplido, and
    // Devuelto becomes Anulado -1. The key (IdCia, Manifiesto) spans all years.
    for (const Manifiesto& m : d.manifiestos)
        filas << Fila(
            QStringLiteral("Trn_TraManifiesto"),
            QStringLiteral(
                "IdConductor,Manifiesto,IdCia,IdVehiculo,Fecha,FechaCump,IdOrigen,IdDestino,Anulado"),
            {T(m.conductor), QString::number(m.numero), T(m.cia), T(m.vehiculo), F(m.fecha),
             m.documento == Documento::Cumplido ? F(m.cumplido) : QStringLiteral("NULL"), T(m.origen),
             T(m.destino), m.documento == Documento::Devuelto ? QStringLiteral("-1") : QStringLiteral("0")});
    Ejecutar(m_cnnHost, filas);
}

Datos MesGrande(const QString& conductor, int ano, int mes, int n) {
    Datos d;
    d.salarioMinimo = QStringLiteral("1423500");
    d.seguro = QStringLiteral("4");
    d.porcentaje = QStringLiteral("8.5");
    // Sets the work date to the month's last day: ano 2014, mes 2 gives 2014-03-01 minus a day,
    // which is 2014-02-28.
    d.fechaTrabajo = QDate(ano, mes, 1).addMonths(1).addDays(-1);
    d.terceros = {{conductor, QStringLiteral("CONDUCTOR DE PRUEBA"), QStringLiteral("C001")},
                  {QStringLiteral("80000002"), QStringLiteral("OTRO CONDUCTOR"), QStringLiteral("C002")}};
    d.vehiculos = {{QStringLiteral("ABC123"), conductor},
                   {QStringLiteral("XYZ789"), QStringLiteral("80000002")}};
    const QStringList codigos{QStringLiteral("05001"), QStringLiteral("08001"), QStringLiteral("11001"),
                              QStringLiteral("13001"), QStringLiteral("17001"), QStringLiteral("47001"),
                              QStringLiteral("54001"), QStringLiteral("66001"), QStringLiteral("68001"),
                              QStringLiteral("76001"), QStringLiteral("76109"), QStringLiteral("99999")};
    // Stops one short, so "99999" gets no CIUDADES row; the others are named LOCALIDAD 1 to
    // LOCALIDAD 11.
    for (int i = 0; i < codigos.size() - 1; ++i)
        d.localidades.push_back({codigos[i], QStringLiteral("LOCALIDAD %1").arg(i + 1)});
    // 30 routes; every fifth has no rate, and the last locality is not in the list.
    QVector<QPair<QString, QString>> rutas;
    // Three passes join code i to code (i + salto) % 12: steps 1 and 5 add 12 routes each, and
    // step 7 stops at 30 after 6 routes (for example 05001 to 66001). Step 1 at i = 11 gives 99999
    // to 05001.
    for (int salto : {1, 5, 7})
        for (int i = 0; i < codigos.size() && rutas.size() < 30; ++i)
            rutas.push_back({codigos[i], codigos[(i + salto) % codigos.size()]});
    // Routes 4, 9, 14, 19, 24 and 29 get no rate, leaving 24 rates. The pay is 150000 + 12345·i
    // plus ".5" (i = 3 gives 187035.5), and the advance is 40000 + 1000·i.
    for (int i = 0; i < rutas.size(); ++i)
        if (i % 5 != 4)
            d.tarifas.push_back({rutas[i].first, rutas[i].second,
                                 QString::number(150000 + 12345 * i) + QStringLiteral(".5"),
                                 QString::number(40000 + 1000 * i)});
    const int dias = QDate(ano, mes, 1).daysInMonth();
    int numero = 100000;
    for (int i = 0; i < n; ++i) {
        Manifiesto m;
        m.conductor = conductor;
        // Numbers run up from 100001 and keep counting in the loop below, so no number repeats.
        m.numero = ++numero;
        // Every third manifest (i = 0, 3, 6, …) is under cia "02"; the rest are under "01".
        m.cia = i % 3 == 0 ? QStringLiteral("02") : QStringLiteral("01");
        m.vehiculo = QStringLiteral("ABC123");
        // Days cycle through the month: with 31 days, i = 31 falls on day 1 again.
        m.fecha = QDate(ano, mes, 1 + i % dias);
        m.origen = rutas[i % rutas.size()].first;
        m.destino = rutas[i % rutas.size()].second;
        // Every tenth manifest (i = 9, 19, …) is SinCumplido; its cumplido date is still set, but
        // both host writers leave it out for that kind.
        m.documento = i % 10 == 9 ? Documento::SinCumplido : Documento::Cumplido;
        m.cumplido = m.fecha.addDays(2);
        d.manifiestos.push_back(m);
    }
    // Around it: another driver's month, and the driver's month before.
    for (int i = 0; i < 50; ++i) {
        // Each pass adds one manifest of the other driver in the same month and one of this driver
        // in the previous month, 100 in total.
        Manifiesto otro;
        otro.conductor = QStringLiteral("80000002");
        otro.numero = ++numero;
        otro.cia = QStringLiteral("01");
        otro.vehiculo = QStringLiteral("XYZ789");
        otro.fecha = QDate(ano, mes, 1 + i % dias);
        otro.origen = rutas[i % rutas.size()].first;
        otro.destino = rutas[i % rutas.size()].second;
        // Keeps the default Cumplido and is fulfilled the same day.
        otro.cumplido = otro.fecha;
        d.manifiestos.push_back(otro);
        // The copy keeps cia "01", vehicle XYZ789 and the route.
        Manifiesto antes = otro;
        antes.conductor = conductor;
        antes.numero = ++numero;
        // Lands from 1 to 20 days before the first of the month: i = 0 gives the previous month's
        // last day. For mes 1 these dates fall in ano - 1, which adds a movement file in version
        // 3.
        antes.fecha = QDate(ano, mes, 1).addDays(-1 - i % 20);
        antes.cumplido = antes.fecha;
        d.manifiestos.push_back(antes);
    }
    return d;
}

} // namespace PruebaLiq
