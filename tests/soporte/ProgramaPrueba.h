#pragma once

#include "ui/Aplicacion.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

// Program folders written from scratch for the tests and the benchmark: SYSINI.INI, the own
// database with every table (an SQLite file, or a database on a PostgreSQL server), its
// parameters row, users, concepts and route rates, and a host system with its configuration
// (DBINI.MDB) and, as far as the data has any, its masters and manifests. Everything raises
// ErrorEjecucion (or std::runtime_error from the password hash) on failure.
namespace PruebaPrograma {

enum class Documento { Cumplido, SinCumplido, Devuelto, SinDocumento };

struct Manifiesto {
    QString conductor;
    int numero = 0;
    QString cia;
    QString vehiculo;
    QDate fecha;
    QString origen;
    QString destino;
    // Version 3: the INFDOC row (none for SinDocumento; DOC_DEV -1 for Devuelto). Version 4:
    // Devuelto is an annulled manifest, and only Cumplido has a fulfilment date.
    Documento documento = Documento::Cumplido;
    QDate cumplido;
};

struct Tercero {
    QString nit;
    QString nombre;
    QString codigo;
    bool conductor = true;
};

// A row of USUARIOS; the password is stored as an argon2id hash.
struct Usuario {
    QString id;
    QString nombre;
    QString clave;
};

// The server of a version 4 folder and its two databases, which must exist and be empty.
struct Servidor {
    QString servidor; // "host,port"
    QString usuario;
    QString clave;
    QString basePropia;
    QString baseHost;
};

// What a folder holds. The defaults: version 3, the parameters row, nothing else in the own
// database, a host with its configuration and company only.
struct Datos {
    // Version 4 on this server; none: version 3, every database a desktop file in the folder.
    std::optional<Servidor> servidor;
    // PARAMETROS; without it the program asks for its parameters when it starts.
    bool parametros = true;
    QString salarioMinimo = QStringLiteral("1500000");
    QString seguro = QStringLiteral("4");
    QString porcentaje = QStringLiteral("10");
    QDate fechaTrabajo = QDate(2014, 3, 31);
    QVector<Usuario> usuarios;
    // CONCEPTOS (code, description, type) and TARIFAS (origin, destination, pay, advance).
    QVector<QStringList> conceptos;
    QVector<QStringList> tarifas;
    // The host: the company (LICENCIA, version 4 adm_Registro) and its data. Version 3 writes
    // the masters file only when there is a third party, vehicle or locality, and one movement
    // file for each year of the manifests.
    QString empresa = QStringLiteral("TRANSPORTES DE PRUEBA S.A.");
    QVector<Tercero> terceros;
    QVector<QStringList> vehiculos;   // plate, driver
    QVector<QStringList> localidades; // code, name
    QVector<Manifiesto> manifiestos;
};

// The folder on which the program starts and a person logs in: user ADMIN (Administrador,
// password "Clave1"), the parameters row, a version 3 host of "Transportes del Sur S.A.".
Datos DatosArranque();

// A program folder in a new temporary folder, removed with the object: the program in Dir(),
// the host in Dir() + "host/".
class CarpetaPrograma {
public:
    // plantilla: the temporary folder's template (QTemporaryDir), the system's when empty.
    explicit CarpetaPrograma(const Datos& datos = {}, const QString& plantilla = {});

    // The program's folder and the host's (both end in "/"), the own database's and the
    // host's connection strings (version 3: the masters file; version 4: the host database).
    const QString& Dir() const { return m_dir; }
    const QString& DirHost() const { return m_dirHost; }
    const QString& CnnPropia() const { return m_cnnPropia; }
    const QString& CnnHost() const { return m_cnnHost; }
    // Version 3: the movement file of a year.
    QString CnnMovimientos(int ano) const;

private:
    void EscribirPropia(const Datos& d);
    void EscribirHost3(const Datos& d);
    void EscribirHost4(const Datos& d);

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dir;
    QString m_dirHost;
    QString m_cnnPropia;
    QString m_cnnHost;
};

// Runs statements on a database in one transaction.
void Ejecutar(const QString& cnn, const QStringList& sentencias);
// A column (the first one when campo is empty) of the first row of the query; a null value
// when there is no row.
QVariant Leer(const QString& cnn, const QString& sql, const QString& campo = {});
// The stored form of a password (libsodium argon2id) with the cheapest limits, so the tests
// stay quick; raises std::runtime_error when libsodium fails.
QString HashClaveRapido(const QString& clave);

// A front end that draws nothing and a dialog service that opens nothing (cancelled).
class FrenteMudo : public FrenteVentanas {
public:
    void VentanaCreada(Ventana&) override {}
    void VentanaDestruida(Ventana&) override {}
    void Mostrar(Ventana&, bool) override {}
    void Ocultar(Ventana&) override {}
    void Traer(Ventana&) override {}
    void ProcesarEventos() override {}
    void PunteroCambiado(Puntero) override {}
};

class DialogosMudos : public Dialogos {
public:
    std::optional<QString> AbrirArchivo(const QString&, const QString&, const QString&) override {
        return {};
    }
    bool ConfigurarImpresora(const QString&) override { return false; }
};

} // namespace PruebaPrograma
