/*
 * Loads the application's configuration in two stages, then builds connection strings and database
 * names from it. Iniciar runs Cargar, which reads SYSINI.INI for the own database and decrypts its
 * passwords. It then reads that database's PARAMETROS row for the host's folder and version.
 * Finally it reads the host's APPINI table from DBINI.MDB in that folder into the m_sys fields and
 * decrypts the host's passwords. m_iniOk becomes true only when every step of Cargar completes; an
 * early return or raised error leaves it false. SysCnxString, GetPathDatabase, DataBaseNombre and
 * ValidaBaseDatos rely on the m_sys fields Cargar fills.
 */
#include "config/ClsIni.h"

#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "common/Mensajes.h"
#include "common/Reloj.h"
#include "common/Valores.h"
#include "common/clsEnc40.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/TableLinker.h"
#include "data/TextCipher.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <memory>

namespace {

const QString Origen = QStringLiteral("ClsIni");

QString TituloAplicacion() {
    return QStringLiteral("Liquidación de Rodavia");
}

bool EnBlanco(const QString& texto) {
    return texto.trimmed().isEmpty();
}

// The line's value keeps the blanks right after "=", only the ones at its end go.
QString SinBlancosFinales(QString texto) {
    // '\r' is also chopped because the file is split on '\n' alone, so lines of a CRLF file end in
    // '\r'. "[DB]= NOMINA \r" gives " NOMINA".
    while (!texto.isEmpty() && (texto.back() == QLatin1Char(' ') || texto.back() == QLatin1Char('\t') ||
                                texto.back() == QLatin1Char('\r')))
        texto.chop(1);
    return texto;
}

// The host's configuration may write folders with "\"; here every separator is "/".
QString ConBarras(QString ruta) {
    // "APP\DATOS\" becomes "APP/DATOS/", which the "APP/" prefix test in Cargar relies on.
    return ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString DosUltimasCifras(int ano) {
    // 2024 gives "24"; a year below 10 gives a single digit.
    return QString::number(ano).right(2);
}

// SYSINI.INI may have been written by an editor that does not save UTF-8.
QString DecodificarTexto(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    // Any invalid UTF-8 sequence makes the whole file be read again as Latin-1, one character per
    // byte. So accented names saved by a Latin-1 editor are kept instead of turning into
    // replacement characters.
    if (utf8.hasError()) texto = QString::fromLatin1(bytes);
    return texto;
}

} // namespace

ClsIni::ClsIni(const QString& dirApp, ClsErr& err, SqlBuilder& sql, ServicioMensajes& mensajes,
               const Reloj& reloj)
    : m_err(err), m_sql(sql), m_mensajes(mensajes), m_reloj(reloj) {
    m_iniDirApp = dirApp;
    // Only one trailing backslash is removed before a '/' is ensured: "C:\App\" becomes "C:\App/"
    // and "C:/App" becomes "C:/App/". m_sysDirVarsen holds the application folder until PARAMETROS
    // supplies PAR_DIR.
    if (m_iniDirApp.endsWith(QLatin1Char('\\'))) m_iniDirApp.chop(1);
    if (!m_iniDirApp.endsWith(QLatin1Char('/'))) m_iniDirApp += QLatin1Char('/');
    m_sysDirVarsen = m_iniDirApp;
    m_iniOk = false;
    m_iniExiste = false;
}

void ClsIni::Iniciar() {
    m_iniOk = false;
    m_iniExiste = false;
    // m_sysVersion goes back to 1, so a load that stops early reads as the older host version.
    // Errors raised inside Cargar are caught and reported by SoloReportar, and m_iniOk stays
    // false.
    m_sysVersion = 1;
    SoloReportar(m_err, [this] { Cargar(); });
}

void ClsIni::Cargar() {
    const QString rutaSysIni = ResolverRutaSinMayusculas(m_iniDirApp + QStringLiteral("SYSINI.INI"));
    // A missing file is only shown, not raised, and leaves every ini field as it was before the
    // call.
    if (!QFileInfo(rutaSysIni).isFile()) {
        m_mensajes.Mostrar(QStringLiteral("Falta el Archivo de configuración inicial!"), Msg::Exclamacion,
                           TituloAplicacion());
        return;
    }

    // Defaults for keys SYSINI.INI may leave out. FijarFormatosFecha runs here so date formats are
    // set even if a later step stops the load.
    m_iniMotor = QStringLiteral("MSJET");
    m_iniProveedor = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    m_iniServidor = QStringLiteral("(local)");
    m_iniDbName = QStringLiteral("DBLIQ");
    m_iniUserId = QStringLiteral("Admin");
    m_iniPwdDbase.clear();
    m_iniPassWord.clear();
    m_iniSalMinimo = Moneda();
    m_iniSeguro = 0;
    m_iniPorcentaje = 0;
    m_iniFecha = m_reloj.Hoy();
    m_iniSimboloDec = QStringLiteral(",");
    m_iniDirReportes = QStringLiteral("CrLis/");
    m_iniFmtFecha = QStringLiteral("DMA");
    FijarFormatosFecha();
    m_iniSeguridad = QStringLiteral("SQL");

    LeerSysIni(rutaSysIni);

    // Held until the load ends: the host's version 3 passwords use the same cipher.
    TextCipher descifrador;
    // The own passwords are decrypted before GetCnnString builds the own connection, which embeds
    // them as they stand.
    if (!EnBlanco(m_iniPassWord)) {
        descifrador.Descifrar(m_iniPassWord);
        m_iniPassWord = descifrador.Resultado();
    }
    if (!EnBlanco(m_iniPwdDbase)) {
        descifrador.Descifrar(m_iniPwdDbase);
        m_iniPwdDbase = descifrador.Resultado();
    }

    // A "[DB]=" line with only blanks would otherwise leave an empty database name.
    if (EnBlanco(m_iniDbName)) m_iniDbName = QStringLiteral("DBLIQ");

    QString subdirReportes;
    if (m_iniMotor == QLatin1String("MSJET")) {
        // Both "nomina.MDB" and "nomina" give the application folder followed by "nomina.mdb"; the
        // extension is dropped once, in any case.
        if (m_iniDbName.endsWith(QLatin1String(".MDB"), Qt::CaseInsensitive)) m_iniDbName.chop(4);
        m_iniSource = m_iniDirApp + m_iniDbName + QStringLiteral(".mdb");
        subdirReportes = QStringLiteral("CrLis/");
    } else {
        m_iniSource = m_iniDbName;
        if (EnBlanco(m_iniServidor)) m_iniServidor = QStringLiteral("(local)");
        // "Admin" was set as the default earlier, so the user falls back to "sa" only when
        // SYSINI.INI gave a blank [UID]= line.
        if (EnBlanco(m_iniUserId)) m_iniUserId = QStringLiteral("sa");
        subdirReportes = QStringLiteral("CrSql/");
    }
    m_iniDirReportes = m_iniDirApp + subdirReportes;

    // The parameters row of the own database.
    auto cursor = std::make_unique<RecordCursor>();
    cursor->SetConexion(GetCnnString());
    cursor->AbrirConsulta(
        m_sql.ArmarSelect(QStringLiteral("PAR_DIR,PAR_SML,PAR_SEG,PAR_FEC,PAR_POR,PAR_SIM,PAR_VER"),
                          QStringLiteral("PARAMETROS")),
        {}, BloqueoCursor::Lectura, QStringLiteral("Iniciar"));
    // Without an open cursor or a parameters row the load stops with m_iniExiste and m_iniOk both
    // false.
    if (!cursor->Abierta()) return;
    if (cursor->NumRegistros() < 1) {
        cursor->CerrarConsulta();
        return;
    }
    cursor->Mover(Movimiento::Primero);
    // Each conversion raises on a null or unconvertible field, which ends the load through the
    // SoloReportar in Iniciar.
    m_sysDirVarsen = ATexto(cursor->Campo(QStringLiteral("PAR_DIR")));
    m_iniSalMinimo = AMoneda(cursor->Campo(QStringLiteral("PAR_SML")));
    m_iniSeguro = float(ADouble(cursor->Campo(QStringLiteral("PAR_SEG"))));
    m_iniFecha = AFecha(cursor->Campo(QStringLiteral("PAR_FEC")));
    m_iniPorcentaje = float(ADouble(cursor->Campo(QStringLiteral("PAR_POR"))));
    m_iniSimboloDec = ATexto(cursor->Campo(QStringLiteral("PAR_SIM")));
    const long version = AEntero(cursor->Campo(QStringLiteral("PAR_VER")));
    // The version must fit a 16-bit integer or an overflow error ends the load. Versions below 4
    // give m_sysVersion 1; 4 and above give 2.
    if (version < -32768 || version > 32767)
        throw ErrorEjecucion(NumErr::Desbordamiento, QStringLiteral("Desbordamiento"), Origen);
    m_sysVersion = version < 4 ? 1 : 2;
    // Records that the parameters row was read, even when a later step fails and m_iniOk stays
    // false.
    m_iniExiste = true;
    cursor->CerrarConsulta();
    cursor->Cerrar();

    m_sysDirVarsen = m_sql.BarraFinal(m_sysDirVarsen);
    if (!m_sql.ExisteRuta(m_sysDirVarsen, QStringLiteral("No se puede iniciar la aplicación"), true, true))
        return;

    // The host's configuration.
    m_sysMotor = m_iniMotor;
    m_sysProveedor = m_iniProveedor;
    m_sysServer.clear();
    m_sysUID.clear();
    m_sysPassword.clear();
    m_sysOwner.clear();
    m_sysDirDatos.clear();
    m_sysPwdDbase.clear();
    m_sysDatAno = false;
    // Reset so the date format comes from APPINI's FMTFEC or DATEFORMAT row, or falls back to
    // day-month-year.
    m_iniFmtFecha = QStringLiteral("DMA");

    // DBINI.MDB is always a Jet file in the host folder, opened with the own database password
    // already decrypted above.
    QString cnnIni = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + m_sysDirVarsen +
                     QStringLiteral("DBINI.MDB") + QStringLiteral(";Persist Security Info=False");
    if (!EnBlanco(m_iniPwdDbase)) cnnIni += QStringLiteral(";Jet OLEDB:Database Password=") + m_iniPwdDbase;
    cursor->SetConexion(cnnIni);
    // Version 4 columns are aliased to the INI_ names so the loop below reads both layouts alike.
    cursor->AbrirConsulta(
        EsVersion4()
            ? QStringLiteral(
                  "SELECT IdCampo AS INI_ID,Nombre AS INI_NOM,Valor AS INI_DES FROM APPINI ORDER BY IdCampo")
            : QStringLiteral("SELECT INI_ID,INI_DES,INI_NOM FROM APPINI ORDER BY INI_ID"),
        {}, BloqueoCursor::Lectura, QStringLiteral("Iniciando"));
    if (!cursor->Abierta() || cursor->NumRegistros() <= 0) return;
    cursor->Mover(Movimiento::Primero);
    while (!cursor->FinDatos()) {
        // Keys are compared trimmed and upper-cased. Values lose only their end spaces, so an
        // encrypted password keeps any other leading or trailing character. Rows come ordered by
        // id, so a later row with the same key overrides an earlier one.
        AplicarAppIni(ATexto(cursor->Campo(QStringLiteral("INI_NOM"))).trimmed().toUpper(),
                      QuitarBlancos(ATexto(cursor->Campo(QStringLiteral("INI_DES")))));
        cursor->Mover(Movimiento::Siguiente);
    }
    cursor->Cerrar();
    cursor.reset();

    // The own server database is reached with the host's provider.
    if (m_iniMotor == QLatin1String("SQLSVR")) m_iniProveedor = m_sysProveedor;
    if (m_sysMotor.trimmed().toUpper() == QLatin1String("SQL")) m_sysMotor = QStringLiteral("SQLSVR");
    if (EsVersion4()) {
        // Version 4 keeps everything in one server database.
        m_sysMotor = QStringLiteral("SQLSVR");
        // All four database names take the one given by the PAR or DATABASE row.
        m_sysNomBases[0] = m_sysNomBases[1];
        m_sysNomBases[2] = m_sysNomBases[1];
        m_sysNomBases[3] = m_sysNomBases[1];
        m_sysDatAno = false;
    }
    // Engines are compared trimmed and case-blind; a mismatch is shown and the load stops with
    // m_iniOk false.
    if (m_sysMotor.trimmed().toUpper() != m_iniMotor.trimmed().toUpper()) {
        m_mensajes.Mostrar(QStringLiteral("La base de datos '") + m_iniSource +
                               QStringLiteral("' debe ser del mismo formato que la aplicación !"),
                           Msg::Exclamacion, TituloAplicacion());
        return;
    }
    m_sql.FijarMotor(m_sysMotor);
    // Called again only to refresh m_iniCnnLiquida, in case APPINI changed the provider; the
    // returned string is not needed here.
    GetCnnString();
    FijarFormatosFecha();

    // "APP/DATOS" becomes the host folder followed by "DATOS"; the prefix test ignores case.
    if (m_sysDirDatos.startsWith(QLatin1String("APP/"), Qt::CaseInsensitive))
        m_sysDirDatos = m_sysDirVarsen + m_sysDirDatos.mid(4);

    if (EsVersion4()) {
        // A failed decryption is shown by clsEnc40 and leaves that password empty; the load still
        // continues.
        clsEnc40 enc40(&m_mensajes);
        if (!EnBlanco(m_sysPassword)) {
            enc40.Decrytar(m_sysPassword);
            m_sysPassword = enc40.EnyNuevaCadena();
        }
        if (!EnBlanco(m_sysPwdDbase)) {
            enc40.Decrytar(m_sysPwdDbase);
            m_sysPwdDbase = enc40.EnyNuevaCadena();
        }
    } else {
        if (!EnBlanco(m_sysPassword)) {
            // Reuses the TextCipher that decrypted the own passwords, since version 3 hosts use
            // the same cipher.
            descifrador.Descifrar(m_sysPassword);
            m_sysPassword = descifrador.Resultado();
        }
        if (!EnBlanco(m_sysPwdDbase)) {
            descifrador.Descifrar(m_sysPwdDbase);
            m_sysPwdDbase = descifrador.Resultado();
        }
    }

    m_sysDirDatos = m_sql.BarraFinal(m_sysDirDatos);
    m_iniOk = true;
}

void ClsIni::LeerSysIni(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw ErrorEjecucion(NumErr::AccesoArchivo,
                             QStringLiteral("No se puede leer el archivo de configuración inicial %1: %2")
                                 .arg(ruta, archivo.errorString()),
                             Origen);
    const QString texto = DecodificarTexto(archivo.readAll());
    archivo.close();

    // Exact case, from the first character: an indented or lower-case key is not a key.
    const auto valorDe = [](const QString& linea, QLatin1String prefijo, QString& valor) {
        // Exact-case prefix match from the first character: "[db]=" or "  [DB]=" is not read.
        if (!linea.startsWith(prefijo)) return false;
        valor = SinBlancosFinales(linea.mid(prefijo.size()));
        return true;
    };
    QString proveedor;
    // Lines are matched independently and each match overwrites its field, so the last line
    // carrying a key wins; unknown lines are ignored.
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
        QString valor;
        if (valorDe(linea, QLatin1String("[DATASOURCE]="), valor)) {
            const QString motor = valor.trimmed().toUpper();
            if (motor == QLatin1String("SQLSVR") || motor == QLatin1String("SQL")) {
                m_iniMotor = QStringLiteral("SQLSVR");
                m_iniProveedor = QStringLiteral("SQLOLEDB");
            } else {
                m_iniMotor = QStringLiteral("MSJET");
                m_iniProveedor = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
            }
        } else if (valorDe(linea, QLatin1String("[SERVER]="), valor)) {
            m_iniServidor = EnBlanco(valor) ? QStringLiteral("(local)") : valor;
        } else if (valorDe(linea, QLatin1String("[DB]="), valor)) {
            m_iniDbName = valor;
        } else if (valorDe(linea, QLatin1String("[SECURITY]="), valor)) {
            // Any value other than WIN leaves the security as it was, "SQL" by default.
            if (valor.trimmed().toUpper() == QLatin1String("WIN")) m_iniSeguridad = QStringLiteral("WIN");
        } else if (valorDe(linea, QLatin1String("[UID]="), valor)) {
            m_iniUserId = valor;
        } else if (valorDe(linea, QLatin1String("[PWD]="), valor)) {
            m_iniPassWord = valor;
        } else if (valorDe(linea, QLatin1String("[JETPWD]="), valor)) {
            m_iniPwdDbase = valor;
        } else if (valorDe(linea, QLatin1String("[PROVIDER]="), valor)) {
            // The provider is held until all lines are read, so it applies whatever the order of
            // the [PROVIDER] and [DATASOURCE] lines, and only for a server engine.
            proveedor = valor.trimmed();
        }
    }
    // The own server database is opened before APPINI names the host's provider, so a server
    // other than the default one (PostgreSQL) must be named here.
    if (m_iniMotor == QLatin1String("SQLSVR") && !proveedor.isEmpty()) m_iniProveedor = proveedor;
}

void ClsIni::AplicarAppIni(const QString& clave, const QString& valor) {
    // es matches the key exactly against one name or its alternate.
    const auto es = [&clave](const char* a, const char* b = nullptr) {
        return clave == QLatin1String(a) || (b && clave == QLatin1String(b));
    };
    // Unknown keys are ignored. DISDATOS is true only for the exact text "SI", since values are
    // not upper-cased.
    if (es("PROVEEDOR", "PROVIDER"))
        m_sysProveedor = valor;
    else if (es("SERVIDOR", "SERVER"))
        m_sysServer = valor;
    else if (es("UID"))
        m_sysUID = valor;
    else if (es("PWD"))
        m_sysPassword = valor;
    else if (es("OWNER"))
        m_sysOwner = valor;
    else if (es("MOTOR", "ENGINE"))
        m_sysMotor = valor;
    else if (es("DISDATOS"))
        m_sysDatAno = valor == QLatin1String("SI");
    else if (es("DATOS", "DATADIR"))
        m_sysDirDatos = ConBarras(valor);
    else if (es("ACC"))
        m_sysNomBases[0] = valor;
    else if (es("PAR", "DATABASE"))
        m_sysNomBases[1] = valor;
    else if (es("MOV"))
        m_sysNomBases[2] = valor;
    else if (es("SAL"))
        m_sysNomBases[3] = valor;
    else if (es("PWDDB"))
        m_sysPwdDbase = valor;
    else if (es("DECIMAL", "SEPDECIMAL"))
        m_iniSimboloDec = valor;
    else if (es("FMTFEC", "DATEFORMAT"))
        m_iniFmtFecha = valor;
    else if (es("AUTHENTIC"))
        m_iniSeguridad = valor;
}

void ClsIni::FijarFormatosFecha() {
    // Any code other than MDA or AMD, a blank one included, gives day-month-year.
    const QString codigo = m_iniFmtFecha.trimmed().toUpper();
    if (codigo == QLatin1String("MDA")) {
        m_iniFmtCorto = QStringLiteral("mm-dd-yyyy");
        m_iniFmtMedio = QStringLiteral("mmm/dd/yyyy");
        m_iniMaskFec = QStringLiteral("##-##-####");
    } else if (codigo == QLatin1String("AMD")) {
        m_iniFmtCorto = QStringLiteral("yyyy-mm-dd");
        m_iniFmtMedio = QStringLiteral("yyyy/mmm/dd");
        m_iniMaskFec = QStringLiteral("####-##-##");
    } else {
        m_iniFmtCorto = QStringLiteral("dd-mm-yyyy");
        m_iniFmtMedio = QStringLiteral("dd/mmm/yyyy");
        m_iniMaskFec = QStringLiteral("##-##-####");
    }
}

QString ClsIni::GetCnnString() {
    const QString motor = m_iniMotor.trimmed().toUpper();
    QString cadena;
    // With WIN security the user and password are left out. The Jet string always ends with
    // "Database Password=", with the password added only when not blank. Any other engine gives an
    // empty string, which is still stored in m_iniCnnLiquida.
    if (motor == QLatin1String("SQLSVR")) {
        if (m_iniSeguridad.trimmed().toUpper() == QLatin1String("WIN"))
            cadena = QStringLiteral("Provider=") + m_iniProveedor +
                     QStringLiteral(";Integrated Security=SSPI;Initial Catalog=") + m_iniSource +
                     QStringLiteral(";Data Source=") + m_iniServidor;
        else
            cadena = QStringLiteral("Provider=") + m_iniProveedor + QStringLiteral(";server=") +
                     m_iniServidor + QStringLiteral(";database=") + m_iniSource + QStringLiteral(";uid=") +
                     m_iniUserId + QStringLiteral(";pwd=") + m_iniPassWord;
    } else if (motor == QLatin1String("MSJET")) {
        cadena = QStringLiteral("Provider=") + m_iniProveedor + QStringLiteral(";Data Source=") +
                 m_iniSource + QStringLiteral(";Persist Security Info=False;Jet OLEDB:") +
                 QStringLiteral("Database Password=");
        if (!EnBlanco(m_iniPwdDbase)) cadena += m_iniPwdDbase;
    }
    m_iniCnnLiquida = cadena;
    return cadena;
}

QString ClsIni::SysCnxString(const QString& tipo, int ano) {
    QString cadena;
    // An error is reported, not raised, and the string returned stays empty.
    SoloReportar(m_err, [&] {
        // For a server the database is the bare name; for Jet it is the full .mdb path. The own
        // security setting, m_iniSeguridad, also decides how the host is reached.
        const QString ruta = GetPathDatabase(tipo, ano, false);
        const QString motor = m_sysMotor.trimmed().toUpper();
        if (motor == QLatin1String("SQLSVR")) {
            if (m_iniSeguridad.trimmed().toUpper() == QLatin1String("WIN"))
                cadena = QStringLiteral("Provider=") + m_sysProveedor +
                         QStringLiteral(";Integrated Security=SSPI;Initial Catalog=") + ruta +
                         QStringLiteral(";Data Source=") + m_sysServer;
            else
                cadena = QStringLiteral("Provider=") + m_sysProveedor + QStringLiteral(";server=") +
                         m_sysServer + QStringLiteral(";database=") + ruta + QStringLiteral(";uid=") +
                         m_sysUID + QStringLiteral(";pwd=") + m_sysPassword;
        } else if (motor == QLatin1String("MSJET")) {
            cadena = QStringLiteral("Provider=") + m_sysProveedor + QStringLiteral(";Data Source=") + ruta +
                     QStringLiteral(";Persist Security Info=False;Jet OLEDB:") +
                     QStringLiteral("Database Password=");
            if (!EnBlanco(m_sysPwdDbase)) cadena += m_sysPwdDbase;
        }
    });
    return cadena;
}

// Only ACC, PAR, MOV and SAL have names, matched trimmed and case-blind; any other type gives an
// empty text.
QString ClsIni::SysNomDb(const QString& tipo) const {
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("ACC")) return m_sysNomBases[0];
    if (t == QLatin1String("PAR")) return m_sysNomBases[1];
    if (t == QLatin1String("MOV")) return m_sysNomBases[2];
    if (t == QLatin1String("SAL")) return m_sysNomBases[3];
    return {};
}

QString ClsIni::GetPathDatabase(const QString& tipo, int ano, bool conDirectorio) {
    QString nombre = SysNomDb(tipo.trimmed());
    // With per-year databases, MOV named "NOMMOV" and year 2023 gives "NOMMOV23"; year -1 asks for
    // the name without a year. The engine is compared trimmed but in exact case.
    if (m_sysDatAno && ano != -1) nombre += DosUltimasCifras(ano);
    const QString motor = m_sysMotor.trimmed();
    QString ruta;
    // conDirectorio matters only for a server, where it gives the .mdf file path that
    // ValidaBaseDatos checks. Jet always gets the folder and ".mdb", and any other engine gets the
    // bare name.
    if (motor == QLatin1String("SQLSVR"))
        ruta = conDirectorio ? m_sysDirDatos + nombre + QStringLiteral(".mdf") : nombre;
    else if (motor == QLatin1String("MSJET"))
        ruta = m_sysDirDatos + nombre + QStringLiteral(".mdb");
    else
        ruta = nombre;
    m_sysRutaDBase = ruta;
    return ruta;
}

QString ClsIni::DataBaseNombre(const QString& tipo, int ano) const {
    const QString t = tipo.trimmed();
    // The year suffix needs ano > 0 here, unlike the -1 test in GetPathDatabase; TMP and TML
    // always give an empty name.
    if (t == QLatin1String("MOV") || t == QLatin1String("CON") || t == QLatin1String("AUD") ||
        t == QLatin1String("ACU")) {
        if (m_sysDatAno && ano > 0) return SysNomDb(t) + DosUltimasCifras(ano);
        return SysNomDb(t);
    }
    if (t == QLatin1String("TMP") || t == QLatin1String("TML")) return {};
    return SysNomDb(t);
}

bool ClsIni::ValidaBaseDatos(const QString& tipo, int ano, const QString& titulo, bool mostrarMensaje) {
    bool existe = false;
    SoloReportar(m_err, [&] {
        // A server without per-year databases is taken as existing, with no check.
        if (m_sysMotor.trimmed() == QLatin1String("SQLSVR") && !m_sysDatAno) {
            existe = true;
            return;
        }
        const QString ruta = GetPathDatabase(tipo, ano, true);
        // Otherwise the .mdf or .mdb file must exist; an error raised on the way is reported and
        // gives false.
        if (QFileInfo(ResolverRutaSinMayusculas(ruta)).isFile()) {
            existe = true;
            return;
        }
        if (!mostrarMensaje) return;
        const QString salto = QStringLiteral("\r\n");
        QString texto;
        if (!EnBlanco(titulo)) texto = titulo.trimmed() + salto;
        texto += QStringLiteral("La base de datos ") + tipo + QStringLiteral(" del año ") +
                 QString::number(ano) + QStringLiteral(" No existe!") + salto +
                 QStringLiteral("La base de datos No existe o no está en directorio especificado!") + salto +
                 QStringLiteral("Puede que no se haya iniciado el año que está consultando.");
        m_mensajes.Mostrar(texto, Msg::Exclamacion, QStringLiteral("Archivo Inválido"));
    });
    return existe;
}

QString ClsIni::SQLdbOwner(const QString& baseDatos, const QString& tabla, const QString& motor,
                           const QString& nombreLink) {
    const QString m = motor.trimmed();
    // For SQLSVR this gives the three-part name database.owner.table, or "database..table" with a
    // blank OWNER. For Jet, a link name other than "NONE" replaces the table; otherwise the bare
    // table name is used.
    if (m == QLatin1String("SQLSVR"))
        m_nomTablaLink = baseDatos + QLatin1Char('.') + m_sysOwner + QLatin1Char('.') + tabla;
    else if (m == QLatin1String("MSJET") && nombreLink.trimmed() != QLatin1String("NONE"))
        m_nomTablaLink = nombreLink;
    else
        m_nomTablaLink = tabla;
    return m_nomTablaLink;
}

void ClsIni::LinkTablaExt(const QString& origenCnn, const QString& destinoCnn, const QString& tablaOrigen,
                          const QString& nombreLink) {
    // Linking happens only when both the own and the host databases are Jet; otherwise the call
    // does nothing.
    if (m_iniMotor.trimmed() != QLatin1String("MSJET") || m_sysMotor.trimmed() != QLatin1String("MSJET"))
        return;
    SoloReportar(
        m_err,
        [&] {
            TableLinker vinculador;
            vinculador.Vincular(origenCnn, destinoCnn, tablaOrigen, nombreLink, true);
            vinculador.Cerrar();
        },
        QStringLiteral("Link table"));
}

void ClsIni::GetParVarsen() {
    // The fields are emptied first and filled only when SoloReportar reports success, so a failed
    // query or an empty table leaves them blank.
    m_parNitEmpresa.clear();
    m_parEmpresa.clear();
    QString nit;
    QString nombre;
    const bool ok = SoloReportar(m_err, [&] {
        RecordCursor cursor;
        // Version 4 keeps the licence data in adm_Registro of the PAR database, aliased to the
        // LICENCIA column names that older versions read from ACC.
        if (EsVersion4())
            cursor.AbrirConsulta(
                m_sql.ArmarSelect(QStringLiteral("NitEmpresa AS LIC_NIT,RazonSocial AS LIC_NOM"),
                                  QStringLiteral("adm_Registro")),
                SysCnxString(QStringLiteral("PAR"), -1), BloqueoCursor::Lectura,
                QStringLiteral("Consulta Parametros"));
        else
            cursor.AbrirConsulta(
                m_sql.ArmarSelect(QStringLiteral("LIC_NIT,LIC_NOM"), QStringLiteral("LICENCIA")),
                SysCnxString(QStringLiteral("ACC"), -1), BloqueoCursor::Lectura,
                QStringLiteral("Consulta Parametros"));
        if (cursor.Abierta()) {
            if (cursor.NumRegistros() > 0) {
                cursor.Mover(Movimiento::Primero);
                nit = ATexto(cursor.Campo(QStringLiteral("LIC_NIT")));
                nombre = ATexto(cursor.Campo(QStringLiteral("LIC_NOM")));
            }
            cursor.Cerrar();
        }
    });
    if (ok) {
        m_parNitEmpresa = nit;
        m_parEmpresa = nombre;
    }
}
