#pragma once

#include "common/Moneda.h"

#include <QDate>
#include <QString>
#include <array>

class ClsErr;
class SqlBuilder;
class ServicioMensajes;
class Reloj;

// The configuration of a run: the program's own database, the payroll parameters, the
// working date and formats, and how the host system's databases are reached. Iniciar loads
// it from SYSINI.INI, the PARAMETROS row and the host's APPINI table; the other methods turn
// it into connection strings, database names and table names.
//
// Directories always end in "/" (a "\" read from the host's configuration is taken as a
// separator). Passwords are held plain in memory only; nothing here prints or logs them.
class ClsIni {
public:
    // dirApp: the program's directory. The error reporter, statement builder, message service
    // and clock are the run's shared objects and must outlive this one.
    ClsIni(const QString& dirApp, ClsErr& err, SqlBuilder& sql, ServicioMensajes& mensajes, const Reloj& reloj);

    // Loads everything; sets IniOk and IniExiste. Failures are reported through the message
    // service or the report-only error dialog.
    void Iniciar();
    // Builds the own database's connection string, stores it in IniCnnLiquida and returns it.
    QString GetCnnString();

    // Host connections and names. A host database is named by its kind: "ACC", "PAR", "MOV"
    // or "SAL"; ano -1 means no year.
    // Connection string of a host database (desktop file or server database, by SysMotor);
    // empty for another engine, or after a run-time error (reported, report-only dialog).
    QString SysCnxString(const QString& tipo, int ano = -1);
    QString SysCnxAcc() { return SysCnxString(QStringLiteral("ACC")); }
    QString SysCnxPar() { return SysCnxString(QStringLiteral("PAR")); }
    QString SysCnxSal() { return SysCnxString(QStringLiteral("SAL")); }
    // The kind's database name from APPINI; empty for an unknown kind.
    QString SysNomDb(const QString& tipo) const;
    // The file path (desktop engine) or database name (server; with conDirectorio, the .mdf
    // file's path), with the year's two last digits when the host splits movements by year.
    // Also kept in SysRutaDBase.
    QString GetPathDatabase(const QString& tipo, int ano, bool conDirectorio);
    // The name handed to report templates; the year is added only for years above 0.
    QString DataBaseNombre(const QString& tipo, int ano) const;
    // True when the year's database exists (a server without year split: always). Otherwise
    // False, after the "Archivo Inválido" message when mostrarMensaje.
    bool ValidaBaseDatos(const QString& tipo, int ano, const QString& titulo, bool mostrarMensaje);
    // The host table's name as written in a statement: three-part on the server, the link
    // name on the desktop engine (unless "NONE"), else the table. Also kept in NomTablaLink.
    QString SQLdbOwner(const QString& baseDatos, const QString& tabla, const QString& motor,
                       const QString& nombreLink);
    // Links a host table into a desktop database when both engines are "MSJET"; a failure is
    // reported (routine "Link table") and the link is then missing.
    void LinkTablaExt(const QString& origenCnn, const QString& destinoCnn, const QString& tablaOrigen,
                      const QString& nombreLink);
    // Reads the company's tax number and name from the host into ParNitEmpresa and ParEmpresa;
    // both stay empty without a company row or after a (reported) failure.
    void GetParVarsen();

    // True when the host is version 4 (SysVersion 2: one database on a server); False for
    // version 3 (SysVersion 1: desktop files).
    bool EsVersion4() const { return m_sysVersion == 2; }

    // Read-only values.
    bool IniOk() const { return m_iniOk; }
    bool IniExiste() const { return m_iniExiste; }
    const QString& IniDirApp() const { return m_iniDirApp; }
    const QString& IniCnnLiquida() const { return m_iniCnnLiquida; }
    const QString& IniFmtFecha() const { return m_iniFmtFecha; }
    const QString& IniFmtCorto() const { return m_iniFmtCorto; }
    const QString& IniFmtMedio() const { return m_iniFmtMedio; }
    const QString& IniMaskFec() const { return m_iniMaskFec; }
    const QString& IniSeguridad() const { return m_iniSeguridad; }
    const QString& SysProveedor() const { return m_sysProveedor; }
    const QString& SysRutaDBase() const { return m_sysRutaDBase; }
    const QString& NomTablaLink() const { return m_nomTablaLink; }

    // Read/write values. Writing only replaces the value; nothing is recomputed.
#define LIQ_PROPIEDAD(Tipo, Nombre, miembro)                                                              \
    const Tipo& Nombre() const { return miembro; }                                                       \
    void Set##Nombre(const Tipo& v) { miembro = v; }
    LIQ_PROPIEDAD(QString, IniMotor, m_iniMotor)
    LIQ_PROPIEDAD(QString, IniProveedor, m_iniProveedor)
    LIQ_PROPIEDAD(QString, IniServidor, m_iniServidor)
    LIQ_PROPIEDAD(QString, IniDbName, m_iniDbName)
    LIQ_PROPIEDAD(QString, IniSource, m_iniSource)
    LIQ_PROPIEDAD(QString, IniUserId, m_iniUserId)
    LIQ_PROPIEDAD(QString, IniPassWord, m_iniPassWord)
    LIQ_PROPIEDAD(QString, IniPwdDbase, m_iniPwdDbase)
    LIQ_PROPIEDAD(QString, IniDirReportes, m_iniDirReportes)
    LIQ_PROPIEDAD(Moneda, IniSalMinimo, m_iniSalMinimo)
    LIQ_PROPIEDAD(float, IniSeguro, m_iniSeguro)
    LIQ_PROPIEDAD(float, IniPorcentaje, m_iniPorcentaje)
    LIQ_PROPIEDAD(QDate, IniFecha, m_iniFecha)
    LIQ_PROPIEDAD(QString, IniSimboloDec, m_iniSimboloDec)
    LIQ_PROPIEDAD(int, SysVersion, m_sysVersion)
    LIQ_PROPIEDAD(QString, SysDirVarsen, m_sysDirVarsen)
    LIQ_PROPIEDAD(QString, SysMotor, m_sysMotor)
    LIQ_PROPIEDAD(QString, SysServer, m_sysServer)
    LIQ_PROPIEDAD(QString, SysUID, m_sysUID)
    LIQ_PROPIEDAD(QString, SysPassword, m_sysPassword)
    LIQ_PROPIEDAD(QString, SysOwner, m_sysOwner)
    LIQ_PROPIEDAD(QString, SysDirDatos, m_sysDirDatos)
    LIQ_PROPIEDAD(QString, SysPwdDbase, m_sysPwdDbase)
    LIQ_PROPIEDAD(bool, SysDatAno, m_sysDatAno)
    LIQ_PROPIEDAD(QString, ParEmpresa, m_parEmpresa)
    LIQ_PROPIEDAD(QString, ParNitEmpresa, m_parNitEmpresa)
#undef LIQ_PROPIEDAD

private:
    // The load's steps; returns where the load stops. Run-time errors propagate to Iniciar.
    void Cargar();
    void LeerSysIni(const QString& ruta);
    void AplicarAppIni(const QString& clave, const QString& valor);
    void FijarFormatosFecha();

    ClsErr& m_err;
    SqlBuilder& m_sql;
    ServicioMensajes& m_mensajes;
    const Reloj& m_reloj;

    bool m_iniOk = false;
    bool m_iniExiste = false;
    QString m_iniDirApp;
    QString m_iniCnnLiquida;
    QString m_iniFmtFecha = QStringLiteral("DMA");
    QString m_iniFmtCorto = QStringLiteral("dd-mm-yyyy");
    QString m_iniFmtMedio = QStringLiteral("dd/mmm/yyyy");
    QString m_iniMaskFec = QStringLiteral("##-##-####");
    QString m_iniSeguridad = QStringLiteral("SQL");
    QString m_sysProveedor;
    QString m_sysRutaDBase;
    QString m_nomTablaLink;
    std::array<QString, 4> m_sysNomBases; // ACC, PAR, MOV, SAL

    QString m_iniMotor = QStringLiteral("MSJET");
    QString m_iniProveedor = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    QString m_iniServidor = QStringLiteral("(local)");
    QString m_iniDbName = QStringLiteral("DBLIQ");
    QString m_iniSource;
    QString m_iniUserId = QStringLiteral("Admin");
    QString m_iniPassWord;
    QString m_iniPwdDbase;
    QString m_iniDirReportes;
    Moneda m_iniSalMinimo;
    float m_iniSeguro = 0;
    float m_iniPorcentaje = 0;
    QDate m_iniFecha;
    QString m_iniSimboloDec = QStringLiteral(",");
    int m_sysVersion = 1;
    QString m_sysDirVarsen;
    QString m_sysMotor;
    QString m_sysServer;
    QString m_sysUID;
    QString m_sysPassword;
    QString m_sysOwner;
    QString m_sysDirDatos;
    QString m_sysPwdDbase;
    bool m_sysDatAno = false;
    QString m_parEmpresa;
    QString m_parNitEmpresa;
};
