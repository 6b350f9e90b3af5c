#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A program folder for the settlement window, written from scratch: SYSINI.INI, the own
// database with every table, its parameters row, concepts and route rates, and a host system
// with its configuration (DBINI.MDB) and data. Version 3: desktop files, the movement database
// split by year. Version 4: one server database (PostgreSQL) for the host, another for the own
// database. Used by the settlement tests and by the benchmark; raises ErrorEjecucion on failure.
namespace PruebaLiq {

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

struct Datos {
    // PARAMETROS.
    QString salarioMinimo = QStringLiteral("1500000");
    QString seguro = QStringLiteral("4");
    QString porcentaje = QStringLiteral("10");
    QDate fechaTrabajo = QDate(2014, 3, 31);
    // CONCEPTOS (code, description, type) and TARIFAS (origin, destination, pay, advance).
    QVector<QStringList> conceptos;
    QVector<QStringList> tarifas;
    // The host.
    QVector<Tercero> terceros;
    QVector<QStringList> vehiculos;   // plate, driver
    QVector<QStringList> localidades; // code, name
    QVector<Manifiesto> manifiestos;
};

// The server of a version 4 folder and its two databases, which must exist and be empty.
struct Servidor {
    QString servidor; // "host,port"
    QString usuario;
    QString clave;
    QString basePropia;
    QString baseHost;
};

class Programa {
public:
    // Version 3 in carpeta (created when missing).
    Programa(const QString& carpeta, const Datos& datos);
    // Version 4 on the given server.
    Programa(const QString& carpeta, const Datos& datos, const Servidor& servidor);

    // The program's folder (ends in "/"), the own database's and the host's connection
    // strings (version 3: the masters file; version 4: the host database).
    const QString& Dir() const { return m_dir; }
    const QString& CnnPropia() const { return m_cnnPropia; }
    const QString& CnnHost() const { return m_cnnHost; }
    // Version 3: the movement file of a year.
    QString CnnMovimientos(int ano) const;

    // Runs statements on a database in one transaction.
    static void Ejecutar(const QString& cnn, const QStringList& sentencias);
    // The first column of the first row, or a null value.
    static QVariant Leer(const QString& cnn, const QString& sql);

private:
    void EscribirPropia(const Datos& d, int version);
    void EscribirHost3(const Datos& d);
    void EscribirHost4(const Datos& d);

    QString m_dir;
    QString m_dirHost;
    QString m_cnnPropia;
    QString m_cnnHost;
};

// A host month of n manifests of one driver (on 30 routes among 12 localities, most of them
// rated, a few without a fulfilment date), with some manifests of other drivers and months
// around, for the benchmark.
Datos MesGrande(const QString& conductor, int ano, int mes, int n);

} // namespace PruebaLiq
