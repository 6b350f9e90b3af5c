/*
 * Builds a demonstration installation on disk and, for host version 4, also on a PostgreSQL
 * server. CrearDemo checks the target folder and database names, then generates the fixed demo
 * data and a random password. It then writes SYSINI.INI, copies the program's templates and
 * picture, writes the host's APPINI and host data, and writes the program's own database last.
 * Each database is filled through an Escritor, which either opens its own connection inside one
 * transaction that only Terminar commits, or borrows a cursor already open. A Deshacer object
 * lives across all the writing, and unless Listo is reached its destructor drops the registered
 * server databases and empties or removes the folder.
 */
#include "tools/Demo.h"

#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/clsEnc40.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/TextCipher.h"
#include "data/Transaccion.h"
#include "tools/BasePropia.h"
#include "tools/Consola.h"
#include "tools/DatosDemo.h"
#include "tools/TablasHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>
#include <sodium.h>

using namespace Demo;

namespace {

const QString Origen = QStringLiteral("Demostración");
const QString UsuarioDemo = QStringLiteral("admin");

// Version 3 host database names (APPINI ACC, PAR, MOV, SAL); MOV is split by year.
const QString NomAcc = QStringLiteral("EMPRESA");
const QString NomPar = QStringLiteral("MAESTROS");
const QString NomMov = QStringLiteral("MOVIM");
const QString NomSal = QStringLiteral("SALDOS");

// Every failure in this file goes through here, so callers always see one ErrorEjecucion kind with
// this file's origin; being noreturn, it can end value-returning paths.
[[noreturn]] void Fallar(const QString& descripcion) {
    throw ErrorEjecucion(NumErr::LlamadaInvalida, descripcion, Origen);
}

QString CadenaArchivo(const QString& ruta) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ruta +
           QStringLiteral(";Persist Security Info=False");
}

// Version 4 connection string, one per database name (own and host), carrying the server login and
// password exactly as given in the options.
QString CadenaServidor(const OpcionesDemo& o, const QString& base) {
    return QStringLiteral("Provider=PostgreSQL;server=") + o.servidor + QStringLiteral(";database=") + base +
           QStringLiteral(";uid=") + o.usuarioServidor + QStringLiteral(";pwd=") + o.claveServidor;
}

// Thin wrappers over FormatoSql, each passing the type letter for text, integer, date or number;
// the optional-date overload writes the literal NULL when empty, which is how a manifest without a
// fulfilment date gets no date column value.
QString T(const QString& v) {
    return FormatoSql(v, QStringLiteral("T"));
}
QString I(long long v) {
    return FormatoSql(QVariant(v), QStringLiteral("I"));
}
QString F(const QDate& v) {
    return FormatoSql(v, QStringLiteral("F"));
}
QString F(const std::optional<QDate>& v) {
    return v ? F(*v) : QStringLiteral("NULL");
}
QString N(const Moneda& v) {
    return FormatoSql(QVariant::fromValue(v), QStringLiteral("N"));
}
QString N(double v) {
    return FormatoSql(v, QStringLiteral("N"));
}
// Boolean columns take -1 for true, the Access/Jet convention, and 0 for false; both host versions
// and the INFDOC DOC_DEV column use it.
QString Bandera(bool v) {
    return v ? QStringLiteral("-1") : QStringLiteral("0");
}

// Writes one database: its tables and rows in one transaction.
class Escritor {
public:
    // Opens its own connection and starts a transaction on it; only Terminar commits and closes.
    explicit Escritor(const QString& cnn) {
        m_cursor.AbrirConexion(cnn, Origen);
        m_transaccion.emplace(m_cursor);
    }
    // Borrows a cursor opened and owned elsewhere; no transaction is started, so commit and close
    // stay with the owner, and the only caller of this form never calls Terminar.
    explicit Escritor(RecordCursor& abierto) : m_externo(&abierto) {}

    void Tablas(const QStringList& sentencias) {
        for (const auto& s : sentencias)
            Cursor().Ejecutar(s);
    }
    // Values are joined with commas and matched to columnas by position, so each caller lists them
    // in the same order as the column names.
    void Fila(const QString& tabla, const QString& columnas, const QStringList& valores) {
        Cursor().Ejecutar(m_sql.ArmarInsert(tabla, columnas, valores.join(QLatin1Char(','))));
    }
    void Terminar() {
        m_transaccion->Confirmar();
        m_cursor.Cerrar();
    }

private:
    // Every statement goes to the borrowed cursor when there is one, else to the owned one.
    RecordCursor& Cursor() { return m_externo ? *m_externo : m_cursor; }
    RecordCursor m_cursor;
    // After the cursor: rolled back before the cursor goes.
    std::optional<TransaccionDatos> m_transaccion;
    RecordCursor* m_externo = nullptr;
    SqlBuilder m_sql;
};

// Undoes a demo that failed half way: the databases it created and the folder's contents.
class Deshacer {
public:
    // Records whether the folder existed beforehand, so cleanup empties a folder the user supplied
    // instead of deleting it.
    explicit Deshacer(const QString& dir) : m_dir(dir), m_existia(QFileInfo::exists(dir)) {}
    ~Deshacer() {
        // Listo marks success, and then nothing is undone.
        if (m_listo) return;
        for (const auto& cnn : m_bases) {
            // A failure to drop one database is swallowed so the rest of the cleanup still runs
            // and the destructor never throws while another exception is unwinding.
            try {
                EliminarBaseDatos(cnn);
            } catch (...) {
            }
        }
        if (!m_existia) {
            QDir(m_dir).removeRecursively();
            return;
        }
        QDir dir(m_dir);
        for (const auto& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            // A symbolic link to a folder is removed as a link, not followed, so cleanup stays
            // inside the demo folder.
            if (info.isDir() && !info.isSymLink())
                QDir(info.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(info.absoluteFilePath());
        }
    }
    // Only server databases need registering; version 3 databases are files inside the folder and
    // are removed with it.
    void BaseCreada(const QString& cnn) { m_bases.push_back(cnn); }
    void Listo() { m_listo = true; }

private:
    QString m_dir;
    bool m_existia;
    bool m_listo = false;
    QStringList m_bases;
};

// A file that holds a password is readable by its owner only, from before its text is in it.
void EscribirTexto(const QString& ruta, const QString& texto, bool secreto = false) {
    // Opening, restricting permissions for a secret, or writing: any failing step raises the same
    // error, and a partly written file is left for Deshacer to remove.
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        (secreto && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) ||
        f.write(texto.toUtf8()) < 0)
        Fallar(QStringLiteral("No se pudo escribir el archivo '%1'.").arg(ruta));
}

void CrearCarpeta(const QString& ruta) {
    if (!QDir().mkpath(ruta)) Fallar(QStringLiteral("No se pudo crear la carpeta '%1'.").arg(ruta));
}

// Recursive copy; QFile::copy does not overwrite, so a name already present in destino fails
// instead of being replaced.
void CopiarCarpeta(const QString& origen, const QString& destino) {
    CrearCarpeta(destino);
    const QDir dir(origen);
    for (const auto& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString hacia = destino + QLatin1Char('/') + info.fileName();
        if (info.isDir())
            CopiarCarpeta(info.absoluteFilePath(), hacia);
        else if (!QFile::copy(info.absoluteFilePath(), hacia))
            Fallar(QStringLiteral("No se pudo copiar '%1' en '%2'.").arg(info.absoluteFilePath(), hacia));
    }
}

// What the program finds next to itself besides its databases: the report templates of its
// engine and the main window's picture, when the tool's own folder has them.
void CopiarArchivosDelPrograma(const QString& dir, int versionHost) {
    // Looked up next to the tool's executable; a missing folder or picture is skipped, but one
    // that exists and cannot be copied stops the demo.
    const QString propia = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // Version 4 takes the CrSql templates, any other version CrLis.
    const QString plantillas = versionHost == 4 ? QStringLiteral("CrSql") : QStringLiteral("CrLis");
    const QString carpeta = ResolverRutaSinMayusculas(propia + plantillas);
    if (QFileInfo(carpeta).isDir()) CopiarCarpeta(carpeta, dir + QLatin1Char('/') + plantillas);
    const QString imagen = ResolverRutaSinMayusculas(propia + QStringLiteral("Conductor.jpg"));
    if (QFileInfo(imagen).isFile() &&
        !QFile::copy(imagen, dir + QLatin1Char('/') + QFileInfo(imagen).fileName()))
        Fallar(QStringLiteral("No se pudo copiar '%1'.").arg(imagen));
}

QString ClaveAleatoria() {
    static const char Caracteres[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    // sodium_init must succeed before randombytes_uniform is used; repeated calls are harmless.
    if (sodium_init() < 0) Fallar(QStringLiteral("No se pudo iniciar la biblioteca de cifrado."));
    QString clave;
    while (clave.size() < 8)
        clave += QLatin1Char(Caracteres[randombytes_uniform(sizeof(Caracteres) - 1)]);
    return clave;
}

// SYSINI.INI's password cipher; version 4 APPINI uses clsEnc40 instead, so the same server
// password is stored in two different forms.
QString Cifrar3(const QString& texto) {
    TextCipher cifrador;
    cifrador.Cifrar(texto);
    return cifrador.Resultado();
}

QString Cifrar4(const QString& texto) {
    clsEnc40 cifrador;
    cifrador.Encrytar(texto);
    // An empty result is taken as the cipher refusing the text, and stops the demo before the
    // APPINI database is created.
    if (cifrador.EnyNuevaCadena().isEmpty())
        Fallar(QStringLiteral("La clave del servidor tiene caracteres que no se pueden cifrar para APPINI."));
    return cifrador.EnyNuevaCadena();
}

// Creates the file database, then the version's APPINI table, then one row per pair with ids 1, 2,
// 3… in list order, all in one transaction.
void EscribirAppini(const QString& ruta, int versionHost, const QVector<QPair<QString, QString>>& valores) {
    CrearBaseDatos(CadenaArchivo(ruta));
    Escritor e(CadenaArchivo(ruta));
    e.Tablas(TablasHost::Appini(versionHost));
    const QString columnas =
        versionHost == 4 ? QStringLiteral("IdCampo,Nombre,Valor") : QStringLiteral("INI_ID,INI_NOM,INI_DES");
    int id = 0;
    for (const auto& [nombre, valor] : valores)
        e.Fila(QStringLiteral("APPINI"), columnas, {I(++id), T(nombre), T(valor)});
    e.Terminar();
}

// The own database's rows: parameters, the user, concepts and route rates.
void LlenarBasePropia(RecordCursor& cursor, const DatosDemo& d, const QString& dirHost, int versionHost,
                      const QString& clave) {
    // Writes through the cursor CrearBasePropia opened, so these rows go through that cursor's
    // connection; Terminar is not called here.
    Escritor e(cursor);
    e.Fila(QStringLiteral("PARAMETROS"),
           QStringLiteral("PAR_DIR,PAR_SML,PAR_SEG,PAR_FEC,PAR_POR,PAR_SIM,PAR_VER"),
           {T(dirHost), N(d.salarioMinimo), N(d.seguro), F(d.fechaTrabajo), N(d.porcentaje),
            T(QStringLiteral(",")), I(versionHost)});
    SqlBuilder sql;
    // The user row is built by SentenciaUsuario and executed directly on the cursor, between the
    // parameters and the concepts.
    cursor.Ejecutar(SentenciaUsuario(sql, UsuarioDemo, QStringLiteral("ADMINISTRADOR"), clave));
    for (const auto& c : d.conceptos)
        e.Fila(QStringLiteral("CONCEPTOS"), QStringLiteral("CON_COD,CON_DES,CON_TIP"),
               {T(c.codigo), T(c.descripcion), T(c.tipo)});
    for (const auto& t : d.tarifas)
        e.Fila(QStringLiteral("TARIFAS"), QStringLiteral("TAR_ORI,TAR_DES,TAR_VAL,TAR_ANT,TAR_NCO,TAR_NCD"),
               {T(t.origen), T(t.destino), N(t.valor), N(t.anticipo), T(t.nombreOrigen), T(t.nombreDestino)});
}

void EscribirHost3(const QString& dirDatos, const DatosDemo& d) {
    // Each call creates an empty .mdb in dirDatos and returns its connection string; for example,
    // MAESTROS gives dirDatos + MAESTROS.mdb.
    const auto nuevo = [&](const QString& nombre) {
        const QString cnn = CadenaArchivo(dirDatos + nombre + QStringLiteral(".mdb"));
        CrearBaseDatos(cnn);
        return cnn;
    };

    {
        Escritor e(nuevo(NomAcc));
        e.Tablas(TablasHost::Empresa3());
        e.Fila(QStringLiteral("LICENCIA"), QStringLiteral("LIC_NIT,LIC_NOM"),
               {T(d.nitEmpresa), T(d.nombreEmpresa)});
        e.Terminar();
    }
    {
        Escritor e(nuevo(NomPar));
        e.Tablas(TablasHost::Maestros3());
        for (const auto& t : d.terceros)
            e.Fila(QStringLiteral("NIT"), QStringLiteral("NIT_NIT,NIT_NOM,NIT_COD,NIT_CDT"),
                   {T(t.nit), T(t.nombre), T(t.codigo), Bandera(t.conductor)});
        for (const auto& v : d.vehiculos)
            e.Fila(QStringLiteral("VEHICULOS"), QStringLiteral("VEH_PLA,VEH_CON"),
                   {T(v.placa), T(v.conductor)});
        for (const auto& l : d.localidades)
            e.Fila(QStringLiteral("CIUDADES"), QStringLiteral("CIU_COD,CIU_DES"), {T(l.codigo), T(l.nombre)});
        e.Terminar();
    }
    for (int ano : d.Anos()) {
        // One movements file per year that has manifests: 2024 gives MOVIM24, and each file
        // receives only that year's manifests from the full list.
        Escritor e(nuevo(NomMov + QString::number(ano).right(2)));
        e.Tablas(TablasHost::Movimientos3());
        for (const auto& m : d.manifiestos) {
            if (m.fecha.year() != ano) continue;
            e.Fila(QStringLiteral("PLATRANS"),
                   QStringLiteral("PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,PLA_ORI,PLA_DES,PLA_TIP"),
                   {T(m.conductor), I(m.numero), T(m.cia), T(m.vehiculo), F(m.fecha), T(m.origen),
                    T(m.destino), T(m.tipo)});
            // A SinDocumento manifest gets only its PLATRANS row; the others get an INFDOC row
            // joined by tipo, numero and cia, with DOC_FCU NULL when there is no fulfilment date
            // and DOC_DEV -1 only for Devuelto.
            if (m.estado == EstadoDocumento::SinDocumento) continue;
            e.Fila(QStringLiteral("INFDOC"), QStringLiteral("DOC_TIP,DOC_NUM,DOC_CIA,DOC_FCU,DOC_DEV"),
                   {T(m.tipo), I(m.numero), T(m.cia), F(m.cumplido),
                    Bandera(m.estado == EstadoDocumento::Devuelto)});
        }
        e.Terminar();
    }
    nuevo(NomSal); // read by nobody, but the host has it
}

// Version 4 puts everything in one server database written in one transaction, and unlike version
// 3 it keeps the localities' inactive flag.
void EscribirHost4(const QString& cnn, const DatosDemo& d) {
    Escritor e(cnn);
    e.Tablas(TablasHost::Version4());
    e.Fila(QStringLiteral("adm_Registro"), QStringLiteral("NitEmpresa,RazonSocial"),
           {T(d.nitEmpresa), T(d.nombreEmpresa)});
    for (const auto& t : d.terceros)
        e.Fila(QStringLiteral("Terceros"), QStringLiteral("IdTercero,RazonSocial,Codigo,EsConductor"),
               {T(t.nit), T(t.nombre), T(t.codigo), Bandera(t.conductor)});
    for (const auto& v : d.vehiculos)
        e.Fila(QStringLiteral("Vehiculos"), QStringLiteral("IdVehiculo,IdConductor"),
               {T(v.placa), T(v.conductor)});
    for (const auto& l : d.localidades)
        e.Fila(QStringLiteral("Localidades"), QStringLiteral("IdLocal,Localidad,Inactivo"),
               {T(l.codigo), T(l.nombre), Bandera(l.inactiva)});
    for (const auto& m : d.manifiestos) {
        // Version 4 has no document rows: a returned manifest is annulled, and a missing
        // document is a manifest not yet fulfilled.
        const bool anulado = m.estado == EstadoDocumento::Devuelto;
        // FechaCump is NULL for SinCumplido and SinDocumento alike, so those two states are
        // indistinguishable here.
        e.Fila(QStringLiteral("Trn_TraManifiesto"),
               QStringLiteral(
                   "IdConductor,Manifiesto,IdCia,IdVehiculo,Fecha,FechaCump,IdOrigen,IdDestino,Anulado"),
               {T(m.conductor), I(m.numero), T(m.cia), T(m.vehiculo), F(m.fecha), F(m.cumplido), T(m.origen),
                T(m.destino), Bandera(anulado)});
    }
    e.Terminar();
}

// The key already carries its '=', so the value follows directly; for example, [DB]= and DBLIQ
// give the line [DB]=DBLIQ.
QString Linea(const QString& clave, const QString& valor) {
    return clave + valor + QLatin1Char('\n');
}

} // namespace

// Non-ASCII letters fall outside a-z and become '_', so 'Demostración' gives 'demostraci_n'. A
// name that is empty or starts with a digit gets 'demo_' in front, so '2024' gives 'demo_2024'.
// The result is cut to 40 characters.
QString NombreBaseDesdeCarpeta(const QString& carpeta) {
    QString nombre = carpeta.toLower();
    nombre.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    if (nombre.isEmpty() || nombre.front().isDigit()) nombre.prepend(QStringLiteral("demo_"));
    return nombre.left(40);
}

void CrearDemo(const OpcionesDemo& o) {
    // Refusals come before Deshacer exists, so a rejected folder or name touches nothing; an
    // existing empty folder is accepted.
    const QString dir = QDir::cleanPath(QFileInfo(o.dir).absoluteFilePath());
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        Fallar(QStringLiteral("'%1' existe y no es una carpeta; no se modifica.").arg(dir));
    if (info.exists() && !QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        Fallar(QStringLiteral("La carpeta '%1' ya existe y no está vacía; no se modifica.").arg(dir));

    QString cnnPropia;
    QString cnnHost;
    QString base;
    QString baseHost;
    if (o.versionHost == 4) {
        const QString carpeta = NombreBaseDesdeCarpeta(info.fileName());
        // Default names come from the folder, so a folder 'Flota' gives flota_liq and flota_host.
        base = o.base.isEmpty() ? carpeta + QStringLiteral("_liq") : o.base;
        baseHost = o.baseHost.isEmpty() ? carpeta + QStringLiteral("_host") : o.baseHost;
        if (base == baseHost)
            Fallar(
                QStringLiteral("La base propia y la del sistema anfitrión deben tener nombres distintos."));
        cnnPropia = CadenaServidor(o, base);
        cnnHost = CadenaServidor(o, baseHost);
        // Both databases are checked before either is created.
        for (const auto& [cnn, nombre] : {std::pair{cnnPropia, base}, std::pair{cnnHost, baseHost}})
            if (ExisteBaseDatos(cnn))
                Fallar(QStringLiteral("La base de datos '%1' ya existe; no se modifica.").arg(nombre));
    }

    // The data and the password are produced before any folder exists, so a failure in them leaves
    // nothing behind.
    const DatosDemo datos = GenerarDatosDemo();
    const QString clave = ClaveAleatoria();
    const QString dirHost = dir + QStringLiteral("/host/");

    // From here on, every failure unwinds through deshacer's destructor.
    Deshacer deshacer(dir);
    CrearCarpeta(dir);
    CrearCarpeta(dirHost);

    QString sysIni = QStringLiteral("; Configuración inicial de la demostración\n");
    if (o.versionHost == 4) {
        sysIni += Linea(QStringLiteral("[DATASOURCE]="), QStringLiteral("SQLSVR"));
        // The own database is opened before the host's APPINI names the provider.
        sysIni += Linea(QStringLiteral("[PROVIDER]="), QStringLiteral("PostgreSQL"));
        sysIni += Linea(QStringLiteral("[SERVER]="), o.servidor);
        sysIni += Linea(QStringLiteral("[DB]="), base);
        sysIni += Linea(QStringLiteral("[SECURITY]="), QStringLiteral("SQL"));
        sysIni += Linea(QStringLiteral("[UID]="), o.usuarioServidor);
        // The server password is stored in SYSINI.INI only after enciphering with the version 3
        // cipher.
        sysIni += Linea(QStringLiteral("[PWD]="), Cifrar3(o.claveServidor));
    } else {
        sysIni += Linea(QStringLiteral("[DATASOURCE]="), QStringLiteral("MSJET"));
        sysIni += Linea(QStringLiteral("[DB]="), QStringLiteral("DBLIQ"));
        // Version 3's own database is the DBLIQ.mdb file in the demo folder, matching the [DB]
        // line.
        cnnPropia = CadenaArchivo(dir + QStringLiteral("/DBLIQ.mdb")) +
                    QStringLiteral(";Jet OLEDB:Database Password=");
    }
    // Written owner-only for both versions, though only version 4 puts a password in it.
    EscribirTexto(dir + QStringLiteral("/SYSINI.INI"), sysIni, true);
    CopiarArchivosDelPrograma(dir, o.versionHost);

    // The host system: its configuration, then its data.
    if (o.versionHost == 4) {
        // The host's APPINI is a DBINI.MDB file even for version 4, where its entries point the
        // host at the server database baseHost.
        EscribirAppini(dirHost + QStringLiteral("DBINI.MDB"), 4,
                       {{QStringLiteral("MOTOR"), QStringLiteral("SQL")},
                        {QStringLiteral("PROVEEDOR"), QStringLiteral("PostgreSQL")},
                        {QStringLiteral("SERVIDOR"), o.servidor},
                        {QStringLiteral("DATABASE"), baseHost},
                        {QStringLiteral("UID"), o.usuarioServidor},
                        {QStringLiteral("PWD"), Cifrar4(o.claveServidor)},
                        {QStringLiteral("OWNER"), QStringLiteral("public")},
                        {QStringLiteral("DECIMAL"), QStringLiteral(",")},
                        {QStringLiteral("FMTFEC"), QStringLiteral("DMA")},
                        {QStringLiteral("AUTHENTIC"), QStringLiteral("SQL")}});
        // Registered with deshacer right after creation, so a failure while filling it drops the
        // database again.
        CrearBaseDatos(cnnHost);
        deshacer.BaseCreada(cnnHost);
        EscribirHost4(cnnHost, datos);
    } else {
        // Each data file is named by its base name; MOV is only the prefix that EscribirHost3
        // completes with the year.
        EscribirAppini(dirHost + QStringLiteral("DBINI.MDB"), 3,
                       {{QStringLiteral("MOTOR"), QStringLiteral("MSJET")},
                        {QStringLiteral("PROVEEDOR"), QStringLiteral("Microsoft.Jet.OLEDB.4.0")},
                        {QStringLiteral("DATOS"), QStringLiteral("APP\\DATOS")},
                        {QStringLiteral("DISDATOS"), QStringLiteral("SI")},
                        {QStringLiteral("ACC"), NomAcc},
                        {QStringLiteral("PAR"), NomPar},
                        {QStringLiteral("MOV"), NomMov},
                        {QStringLiteral("SAL"), NomSal},
                        {QStringLiteral("DECIMAL"), QStringLiteral(",")},
                        {QStringLiteral("FMTFEC"), QStringLiteral("DMA")}});
        // The version 3 host files go into host/DATOS/, created before EscribirHost3 writes there.
        const QString dirDatos = dirHost + QStringLiteral("DATOS/");
        CrearCarpeta(dirDatos);
        EscribirHost3(dirDatos, datos);
    }

    // The program's own database last: it names the host folder.
    CrearBasePropia(cnnPropia, [&](RecordCursor& cursor) {
        LlenarBasePropia(cursor, datos, dirHost, o.versionHost, clave);
    });
    // The demo is kept only once the own database is filled; any earlier throw reaches deshacer's
    // destructor.
    deshacer.Listo();

    EscribirSalida(QStringLiteral("Demostración creada en '%1' (sistema anfitrión versión %2).")
                       .arg(dir)
                       .arg(o.versionHost));
    EscribirSalida(QStringLiteral("Usuario: ") + UsuarioDemo);
    // This output is the only place where this code shows the generated password.
    EscribirSalida(QStringLiteral("Clave: ") + clave);
}
