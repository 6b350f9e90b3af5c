#pragma once

#include "common/Moneda.h"
#include "common/TablaDatos.h"
#include "data/RecordCursor.h"

#include <QString>

class ClsIni;
class Reloj;
class SqlBuilder;

// The route rates catalog below its window: the table TARIFAS of the own database
// (IniCnnLiquida). A rate is the pay (above zero) and the advance (zero or more) of the route
// from an origin city to a destination city of the host; the route back is another rate. Each
// row keeps both cities' names, cut to fifty characters, so that lists of rates need no host
// data. Every operation raises ErrorEjecucion and shows nothing, except the host link of
// AbrirCiudades, which the configuration reports itself.
namespace Catalogos {

struct Tarifa {
    QString origen;
    QString destino;
    Moneda valor;
    Moneda anticipo;
    QString nombreOrigen;
    QString nombreDestino;
};

class ServicioTar {
public:
    // The configuration, statement builder and clock must outlive the service.
    ServicioTar(ClsIni& ini, const SqlBuilder& sql, const Reloj& reloj);

    // Opens the host's city list (CIU_COD, CIU_DES) on the parameters connection: with host
    // version 4 the active localities, with version 3 every city, both sorted by name. With
    // version 3 the host's CIUDADES is also linked into the own database as LKCIU.
    void AbrirCiudades();
    OrigenDatos Ciudades() const;
    void CerrarCiudades();

    // (Re)opens the list of rates (TAR_ORI, CORI, TAR_DES, CDES, TAR_VAL, TAR_ANT) ordered by
    // origin and destination: every rate, or only those of the origin given.
    void AbrirLista(const QString& origen = {});
    RecordCursor& Lista() { return m_lista; }
    // Finds the destination in the open list; on a match the row becomes the current one.
    bool Buscar(const QString& destino);
    // The current row of the list.
    Tarifa Actual() const;

    enum class Resultado { Creada, Actualizada };
    // Creates the route's rate or replaces its pay, advance and both names, in one
    // transaction. Raises ErrorEjecucion (NumErr::LlamadaInvalida) for a missing city, a pay
    // not above zero or a negative advance, writing nothing.
    Resultado Guardar(const Tarifa& tarifa);
    // Deletes the route's rate and writes the audit line "ELIMINA RUTA:" + names for usuario,
    // in one transaction. False (and no audit line) when there was no such rate.
    bool Eliminar(const Tarifa& ruta, const QString& usuario);

private:
    QString CondicionRuta(const QString& origen, const QString& destino) const;

    ClsIni& m_ini;
    const SqlBuilder& m_sql;
    const Reloj& m_reloj;
    RecordCursor m_ciudades;
    RecordCursor m_lista;
};

} // namespace Catalogos
