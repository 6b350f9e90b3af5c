#pragma once

#include "common/Moneda.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

// The data of the demonstration company: a freight company with two branches ("01", "02"),
// its drivers and vehicles, the localities it serves, twelve months of transport manifests
// and the program's own catalogs (concepts and route rates). Generated from a fixed seed, so
// every demo holds the same rows; written out by Demo.cpp for either host version.
namespace Demo {

// Small deterministic generator (splitmix64): the same sequence on every platform and
// standard library, which std::uniform_*_distribution does not promise.
class Azar {
public:
    explicit Azar(std::uint64_t semilla) : m_estado(semilla) {}
    std::uint64_t Siguiente();
    // Uniform in [desde, hasta], both included.
    int Entero(int desde, int hasta);
    // Uniform in [0, 1).
    double Real();
    bool Probabilidad(double p) { return Real() < p; }

private:
    std::uint64_t m_estado;
};

struct Localidad {
    QString codigo; // DANE-like municipality code
    QString nombre;
    double latitud = 0;
    double longitud = 0;
    bool inactiva = false; // not offered in lists (version 4 "Inactivo")
};

struct Tercero {
    QString nit; // drivers: national id number; companies: NIT with check digit
    QString nombre;
    QString codigo;
    bool conductor = false;
};

struct Vehiculo {
    QString placa;
    QString conductor;
};

struct Ruta {
    QString origen;
    QString destino;
    int kilometros = 0;
};

struct Tarifa {
    QString origen;
    QString destino;
    Moneda valor;
    Moneda anticipo;
    QString nombreOrigen;
    QString nombreDestino;
};

struct Concepto {
    QString codigo;
    QString descripcion;
    QString tipo; // "DEV" or "DED"
};

// What the host knows of a manifest's fulfilment document. Version 3 keeps it as an INFDOC
// row; version 4 as the manifest's FechaCump and Anulado.
enum class EstadoDocumento {
    Cumplido,     // document with its fulfilment date
    SinCumplido,  // document without a fulfilment date (trip not yet reported as delivered)
    Devuelto,     // returned document (version 3 DOC_DEV -1; version 4 annulled)
    SinDocumento, // no document row at all (version 4: no fulfilment date)
};

struct Manifiesto {
    QString cia;
    int numero = 0;
    QString tipo; // document type, the join key between PLATRANS and INFDOC
    QString conductor;
    QString vehiculo;
    QDate fecha;
    QString origen;
    QString destino;
    EstadoDocumento estado = EstadoDocumento::Cumplido;
    std::optional<QDate> cumplido; // set for Cumplido and Devuelto
};

struct DatosDemo {
    QString nitEmpresa;
    QString nombreEmpresa;
    QVector<Localidad> localidades;
    QVector<Tercero> terceros; // drivers first, then the other third parties
    QVector<Vehiculo> vehiculos;
    QVector<Ruta> rutas;
    QVector<Tarifa> tarifas; // most routes, not all
    QVector<Concepto> conceptos;
    QVector<Manifiesto> manifiestos; // ordered by date, company and number
    QDate primerDia;                 // first day with manifests
    QDate ultimoDia;                 // last day with manifests
    QDate fechaTrabajo;              // the working date of the parameters row
    Moneda salarioMinimo;
    double seguro = 0;
    double porcentaje = 0;

    // The years that have manifests, ascending.
    QVector<int> Anos() const;
};

// The demo's data. Always the same result.
DatosDemo GenerarDatosDemo();

// Colombian tax identifier check digit of a NIT (digits only).
int DigitoVerificacion(const QString& nit);

} // namespace Demo
