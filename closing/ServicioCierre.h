#pragma once

#include <QDate>
#include <QString>

class ClsIni;
class Reloj;
class SqlBuilder;

// Closing and reopening a month of settlements, below its window. A month is closed while its
// CIERRES row (one per month and year, CIE_PER 0) has CIE_ACT -1 and open once it has 0; the
// operation also moves the working date (PAR_FEC and the configuration's IniFecha). Each
// operation writes in one transaction on the own database (IniCnnLiquida), shows nothing and
// raises ErrorEjecucion; after a failure the database and IniFecha are as they were.
namespace Cierre {

enum class Operacion { Cerrar, Reabrir };

// The working date that the operation on the month mes (1..12) of the year ano moves to:
// closing December, 30 January of the next year; closing January, 28 February; closing
// another month, day 30 of the next one; reopening February, 28 February; reopening another
// month, its day 30. Raises ErrorEjecucion (NumErr::TipoIncompatible) when the date falls
// outside the years 1 to 9999.
QDate FechaTrabajo(Operacion operacion, int mes, int ano);

class Servicio {
public:
    // The configuration, statement builder and clock must outlive the service.
    Servicio(ClsIni& ini, const SqlBuilder& sql, const Reloj& reloj);

    // Closes the month: its CIERRES row gets CIE_ACT -1 (added when there is none). No audit
    // line. Returns the new working date.
    QDate Cerrar(int mes, int ano);
    // Reopens the month: its CIERRES row gets CIE_ACT 0 (added when there is none), and an
    // audit line "Reabre periodo: " + month name + "/" + the four-digit year goes to LOG for
    // usuario, with the clock's date and time. Returns the new working date.
    QDate Reabrir(int mes, int ano, const QString& usuario);

private:
    QDate Aplicar(Operacion operacion, int mes, int ano, const QString& usuario);

    ClsIni& m_ini;
    const SqlBuilder& m_sql;
    const Reloj& m_reloj;
};

} // namespace Cierre
