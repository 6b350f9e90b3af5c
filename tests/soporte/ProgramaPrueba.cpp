/*
 * Builds a throwaway program folder from one Datos description: the configuration files, the
 * program's own database with its settlement tables and seed rows, and a host database. The host
 * takes one of two layouts: version 3, as separate desktop database files per area and one per
 * manifest year, or version 4, as tables on a PostgreSQL database. The CarpetaPrograma constructor
 * picks the layout by whether datos.servidor is set, writes SYSINI.INI and the APPINI table
 * describing it, then fills the own database and then the host. Ejecutar and Leer are the shared
 * helpers that run statement lists and read single values. The folder lives in a QTemporaryDir, so
 * it is removed when the object is destroyed.
 */
#include "soporte/ProgramaPrueba.h"

#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/clsEnc40.h"
#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/TextCipher.h"
#include "data/Transaccion.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <sodium.h>
#include <stdexcept>

namespace PruebaPrograma {

namespace {

// Wraps a file path in the desktop provider's connection string, the form every cursor in this
// code opens.
QString Archivo(const QString& ruta) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ruta +
           QStringLiteral(";Persist Security Info=False");
}

// Holds the password as given, unlike the two configuration files, which store it enciphered.
QString CadenaServidor(const Servidor& s, const QString& base) {
    return QStringLiteral("Provider=PostgreSQL;server=") + s.servidor + QStringLiteral(";database=") + base +
           QStringLiteral(";uid=") + s.usuario + QStringLiteral(";pwd=") + s.clave;
}

// T quotes text through FormatoSql. F does the same for dates, and writes NULL for an invalid
// (default) QDate.
QString T(const QString& v) {
    return FormatoSql(v, QStringLiteral("T"));
}
QString F(const QDate& d) {
    return d.isValid() ? FormatoSql(d, QStringLiteral("F")) : QStringLiteral("NULL");
}

// Every failure here carries the same error number, including failed writes.
ErrorEjecucion Error(const QString& texto) {
    return ErrorEjecucion(NumErr::ArchivoNoEncontrado, texto, QStringLiteral("PruebaPrograma"));
}

// Truncate replaces any earlier contents; a failed open or a failed write throws.
void EscribirTexto(const QString& ruta, const QString& texto) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
        throw Error(QStringLiteral("No se pudo escribir ") + ruta);
}

// Values go in as given, so callers quote text with T and pass numbers and NULL raw.
QString Fila(const QString& tabla, const QString& columnas, const QStringList& valores) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabla, columnas, valores.join(QLatin1Char(',')));
}

// DBINI.MDB: its APPINI table, whose columns are named by version, with the rows in order.
void EscribirAppIni(const QString& dirHost, const QStringList& columnas,
                    const QVector<QPair<QString, QString>>& valores) {
    const QString dbini = Archivo(dirHost + QStringLiteral("DBINI.MDB"));
    CrearBaseDatos(dbini);
    QStringList filas{QStringLiteral("CREATE TABLE APPINI (%1 INTEGER, %2 VARCHAR(50), %3 VARCHAR(255))")
                          .arg(columnas[0], columnas[1], columnas[2])};
    for (int i = 0; i < valores.size(); ++i)
        filas << Fila(QStringLiteral("APPINI"), columnas.join(QLatin1Char(',')),
                      {QString::number(i + 1), T(valores[i].first), T(valores[i].second)});
    Ejecutar(dbini, filas);
}

// -1 marks a driver and 0 anything else, the same convention used for DOC_DEV and Anulado.
QString MarcaConductor(const Tercero& t) {
    return t.conductor ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

// All statements run in one transaction on one connection, and Confirmar is reached only after the
// last one succeeds; a throwing statement skips it.
void Ejecutar(const QString& cnn, const QStringList& sentencias) {
    RecordCursor cursor;
    cursor.AbrirConexion(cnn);
    TransaccionDatos transaccion(cursor);
    for (const QString& s : sentencias)
        cursor.Ejecutar(s);
    transaccion.Confirmar();
    cursor.Cerrar();
}

// Returns an empty QVariant when the query has no rows; an empty campo reads the first column.
QVariant Leer(const QString& cnn, const QString& sql, const QString& campo) {
    RecordCursor cursor;
    cursor.AbrirConsulta(sql, cnn);
    if (cursor.NumRegistros() < 1) return {};
    cursor.Mover(Movimiento::Primero);
    const QVariant v =
        cursor.Campo(campo.isEmpty() ? cursor.OrigenDatosConsulta()->Columnas().value(0) : campo, false);
    cursor.Cerrar();
    return v;
}

// The lowest Argon2id cost keeps seeding users fast. The result is libsodium's encoded string,
// which carries the algorithm and its parameters.
QString HashClaveRapido(const QString& clave) {
    if (sodium_init() < 0) throw std::runtime_error("sodium");
    const QByteArray bytes = clave.toUtf8();
    // crypto_pwhash_STRBYTES includes the terminating NUL, which fromLatin1 stops at.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("hash");
    return QString::fromLatin1(hash);
}

// One administrator and a company name, with no servidor, so a folder built from this takes the
// desktop layout.
Datos DatosArranque() {
    Datos d;
    d.usuarios = {{QStringLiteral("ADMIN"), QStringLiteral("Administrador"), QStringLiteral("Clave1")}};
    d.empresa = QStringLiteral("Transportes del Sur S.A.");
    return d;
}

// The file is named by the year's last two digits: 2014 gives DATOS/MOVIM14.mdb under the host
// folder.
QString CarpetaPrograma::CnnMovimientos(int ano) const {
    return Archivo(m_dirHost + QStringLiteral("DATOS/MOVIM") + QString::number(ano).right(2) +
                   QStringLiteral(".mdb"));
}

CarpetaPrograma::CarpetaPrograma(const Datos& datos, const QString& plantilla)
    : m_tmp(plantilla.isEmpty() ? std::make_unique<QTemporaryDir>()
                                : std::make_unique<QTemporaryDir>(plantilla)) {
    if (!m_tmp->isValid()) throw Error(QStringLiteral("No se pudo crear la carpeta temporal"));
    // The trailing slash lets every later path be appended directly.
    m_dir = QDir(m_tmp->path()).absolutePath() + QLatin1Char('/');
    m_dirHost = m_dir + QStringLiteral("host/");
    // Desktop layout: the own database is a file in the folder, and the host is a set of files
    // under host/DATOS; the early return keeps the server steps out.
    if (!datos.servidor) {
        QDir().mkpath(m_dirHost + QStringLiteral("DATOS"));
        // The DB entry, DBLIQ, names the DBLIQ.mdb file created next.
        EscribirTexto(m_dir + QStringLiteral("SYSINI.INI"),
                      QStringLiteral("[DATASOURCE]=MSJET\r\n[DB]=DBLIQ\r\n"));
        m_cnnPropia = Archivo(m_dir + QStringLiteral("DBLIQ.mdb"));
        CrearBaseDatos(m_cnnPropia);
        EscribirPropia(datos);
        EscribirAppIni(m_dirHost,
                       {QStringLiteral("INI_ID"), QStringLiteral("INI_NOM"), QStringLiteral("INI_DES")},
                       {{QStringLiteral("MOTOR"), QStringLiteral("MSJET")},
                        {QStringLiteral("PROVEEDOR"), QStringLiteral("Microsoft.Jet.OLEDB.4.0")},
                        {QStringLiteral("DATOS"), QStringLiteral("APP\\DATOS")},
                        {QStringLiteral("DISDATOS"), QStringLiteral("SI")},
                        {QStringLiteral("ACC"), QStringLiteral("EMPRESA")},
                        {QStringLiteral("PAR"), QStringLiteral("MAESTROS")},
                        {QStringLiteral("MOV"), QStringLiteral("MOVIM")},
                        {QStringLiteral("SAL"), QStringLiteral("SALDOS")},
                        {QStringLiteral("DECIMAL"), QStringLiteral(",")},
                        {QStringLiteral("FMTFEC"), QStringLiteral("DMA")}});
        EscribirHost3(datos);
        return;
    }

    // The password is enciphered twice, in two ways: with TextCipher for SYSINI.INI and with
    // clsEnc40 for APPINI.
    const Servidor& s = *datos.servidor;
    QDir().mkpath(m_dirHost);
    TextCipher cifra;
    cifra.Cifrar(s.clave);
    EscribirTexto(m_dir + QStringLiteral("SYSINI.INI"),
                  QStringLiteral("[DATASOURCE]=SQLSVR\r\n[PROVIDER]=PostgreSQL\r\n[SERVER]=%1\r\n[DB]=%2\r\n"
                                 "[SECURITY]=SQL\r\n[UID]=%3\r\n[PWD]=%4\r\n")
                      .arg(s.servidor, s.basePropia, s.usuario, cifra.Resultado()));
    // The own tables and the host tables sit in two separate databases on the same server.
    m_cnnPropia = CadenaServidor(s, s.basePropia);
    m_cnnHost = CadenaServidor(s, s.baseHost);
    EscribirPropia(datos);

    clsEnc40 cifra4;
    cifra4.Encrytar(s.clave);
    EscribirAppIni(m_dirHost, {QStringLiteral("IdCampo"), QStringLiteral("Nombre"), QStringLiteral("Valor")},
                   {{QStringLiteral("MOTOR"), QStringLiteral("SQL")},
                    {QStringLiteral("PROVEEDOR"), QStringLiteral("PostgreSQL")},
                    {QStringLiteral("SERVIDOR"), s.servidor},
                    {QStringLiteral("DATABASE"), s.baseHost},
                    {QStringLiteral("UID"), s.usuario},
                    {QStringLiteral("PWD"), cifra4.EnyNuevaCadena()},
                    {QStringLiteral("OWNER"), QStringLiteral("public")},
                    {QStringLiteral("DECIMAL"), QStringLiteral(",")},
                    {QStringLiteral("FMTFEC"), QStringLiteral("DMA")}});
    EscribirHost4(datos);
}

void CarpetaPrograma::EscribirPropia(const Datos& d) {
    {
        RecordCursor cursor;
        cursor.AbrirConexion(m_cnnPropia);
        CrearTablasLiquidacion(cursor);
        cursor.Cerrar();
    }
    QStringList filas;
    // PARAMETROS is written only when requested; PAR_VER records 4 for the server layout and 3 for
    // the desktop one, and the numeric fields go in unquoted.
    if (d.parametros)
        filas << Fila(QStringLiteral("PARAMETROS"),
                      QStringLiteral("PAR_DIR,PAR_SML,PAR_SEG,PAR_FEC,PAR_POR,PAR_SIM,PAR_VER"),
                      {T(m_dirHost), d.salarioMinimo, d.seguro, F(d.fechaTrabajo), d.porcentaje,
                       QStringLiteral("','"), d.servidor ? QStringLiteral("4") : QStringLiteral("3")});
    for (const Usuario& u : d.usuarios)
        filas << Fila(QStringLiteral("USUARIOS"), QStringLiteral("USU_ID,USU_NOM,USU_PWD"),
                      {T(u.id), T(u.nombre), T(HashClaveRapido(u.clave))});
    for (const QStringList& c : d.conceptos)
        filas << Fila(QStringLiteral("CONCEPTOS"), QStringLiteral("CON_COD,CON_DES,CON_TIP"),
                      {T(c[0]), T(c[1]), T(c[2])});
    // Rate rows get empty origin and destination names.
    for (const QStringList& t : d.tarifas)
        filas << Fila(QStringLiteral("TARIFAS"),
                      QStringLiteral("TAR_ORI,TAR_DES,TAR_VAL,TAR_ANT,TAR_NCO,TAR_NCD"),
                      {T(t[0]), T(t[1]), t[2], t[3], QStringLiteral("''"), QStringLiteral("''")});
    // Skipped when there is nothing to insert.
    if (!filas.isEmpty()) Ejecutar(m_cnnPropia, filas);
}

void CarpetaPrograma::EscribirHost3(const Datos& d) {
    const QString datos = m_dirHost + QStringLiteral("DATOS/");
    // EMPRESA.mdb always gets a LICENCIA table with one row naming d.empresa.
    const QString empresa = Archivo(datos + QStringLiteral("EMPRESA.mdb"));
    CrearBaseDatos(empresa);
    Ejecutar(empresa, {QStringLiteral("CREATE TABLE LICENCIA (LIC_NIT VARCHAR(15), LIC_NOM VARCHAR(60))"),
                       Fila(QStringLiteral("LICENCIA"), QStringLiteral("LIC_NIT,LIC_NOM"),
                            {QStringLiteral("'900123456-1'"), T(d.empresa)})});

    // The host connection points at MAESTROS.mdb even when the file is not created because there
    // is no master data.
    m_cnnHost = Archivo(datos + QStringLiteral("MAESTROS.mdb"));
    if (!d.terceros.isEmpty() || !d.vehiculos.isEmpty() || !d.localidades.isEmpty()) {
        CrearBaseDatos(m_cnnHost);
        QStringList maestros{
            QStringLiteral(
                "CREATE TABLE NIT (NIT_NIT VARCHAR(11) COLLATE NOCASE NOT NULL PRIMARY KEY, NIT_NOM "
                "VARCHAR(60) COLLATE NOCASE, NIT_COD VARCHAR(10) COLLATE NOCASE, NIT_CDT SMALLINT NOT NULL "
                "DEFAULT 0)"),
            QStringLiteral("CREATE TABLE VEHICULOS (VEH_PLA VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                           "VEH_CON VARCHAR(11) COLLATE NOCASE)"),
            QStringLiteral("CREATE TABLE CIUDADES (CIU_COD VARCHAR(8) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                           "CIU_DES VARCHAR(50) COLLATE NOCASE)")};
        for (const Tercero& t : d.terceros)
            maestros << Fila(QStringLiteral("NIT"), QStringLiteral("NIT_NIT,NIT_NOM,NIT_COD,NIT_CDT"),
                             {T(t.nit), T(t.nombre), T(t.codigo), MarcaConductor(t)});
        for (const QStringList& v : d.vehiculos)
            maestros << Fila(QStringLiteral("VEHICULOS"), QStringLiteral("VEH_PLA,VEH_CON"),
                             {T(v[0]), T(v[1])});
        for (const QStringList& l : d.localidades)
            maestros << Fila(QStringLiteral("CIUDADES"), QStringLiteral("CIU_COD,CIU_DES"),
                             {T(l[0]), T(l[1])});
        Ejecutar(m_cnnHost, maestros);
    }

    // One movement file per distinct manifest year, each holding only that year's manifests.
    QSet<int> anos;
    for (const Manifiesto& m : d.manifiestos)
        anos.insert(m.fecha.year());
    for (int ano : anos) {
        const QString cnn = CnnMovimientos(ano);
        CrearBaseDatos(cnn);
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
            if (m.fecha.year() != ano) continue;
            // Every manifest is stored with type PLT, part of the PLATRANS key alongside number
            // and company.
            filas << Fila(QStringLiteral("PLATRANS"),
                          QStringLiteral("PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,PLA_ORI,PLA_DES,PLA_TIP"),
                          {T(m.conductor), QString::number(m.numero), T(m.cia), T(m.vehiculo), F(m.fecha),
                           T(m.origen), T(m.destino), QStringLiteral("'PLT'")});
            // SinDocumento leaves no INFDOC row. SinCumplido stores a NULL completion date, and
            // Devuelto sets DOC_DEV to -1.
            if (m.documento == Documento::SinDocumento) continue;
            filas << Fila(QStringLiteral("INFDOC"), QStringLiteral("DOC_TIP,DOC_NUM,DOC_CIA,DOC_FCU,DOC_DEV"),
                          {QStringLiteral("'PLT'"), QString::number(m.numero), T(m.cia),
                           m.documento == Documento::SinCumplido ? QStringLiteral("NULL") : F(m.cumplido),
                           m.documento == Documento::Devuelto ? QStringLiteral("-1") : QStringLiteral("0")});
        }
        Ejecutar(cnn, filas);
    }
}

void CarpetaPrograma::EscribirHost4(const Datos& d) {
    // Version 4 keeps everything in one host database, and all years share one manifest table
    // keyed by company and number.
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
        Fila(QStringLiteral("adm_Registro"), QStringLiteral("NitEmpresa,RazonSocial"),
             {QStringLiteral("'900123456-1'"), T(d.empresa)})};
    for (const Tercero& t : d.terceros)
        filas << Fila(QStringLiteral("Terceros"), QStringLiteral("IdTercero,RazonSocial,Codigo,EsConductor"),
                      {T(t.nit), T(t.nombre), T(t.codigo), MarcaConductor(t)});
    for (const QStringList& v : d.vehiculos)
        filas << Fila(QStringLiteral("Vehiculos"), QStringLiteral("IdVehiculo,IdConductor"),
                      {T(v[0]), T(v[1])});
    for (const QStringList& l : d.localidades)
        filas << Fila(QStringLiteral("Localidades"), QStringLiteral("IdLocal,Localidad"), {T(l[0]), T(l[1])});
    for (const Manifiesto& m : d.manifiestos)
        filas << Fila(
            QStringLiteral("Trn_TraManifiesto"),
            QStringLiteral(
                "IdConductor,Manifiesto,IdCia,IdVehiculo,Fecha,FechaCump,IdOrigen,IdDestino,Anulado"),
            {T(m.conductor), QString::number(m.numero), T(m.cia), T(m.vehiculo), F(m.fecha),
             m.documento == Documento::Cumplido ? F(m.cumplido) : QStringLiteral("NULL"), T(m.origen),
             T(m.destino), m.documento == Documento::Devuelto ? QStringLiteral("-1") : QStringLiteral("0")});
    // All host tables and rows go in one transaction.
    Ejecutar(m_cnnHost, filas);
}

} // namespace PruebaPrograma
