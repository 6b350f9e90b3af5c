/*
 * Builds a fixed, reproducible set of demo data for a transport company: localities, concepts,
 * drivers and other third parties, routes with rates, vehicles and a year of trip manifests with
 * fulfilment states. Azar is a seeded 64-bit generator whose draws feed every random choice in
 * GenerarDatosDemo. The same seed and the same order of draws always give the same data, and
 * adding, removing or reordering any draw changes everything generated after it. Drivers, routes
 * and vehicles are addressed by their positions in the vectors, and manifests are numbered last,
 * after sorting.
 */
#include "tools/DatosDemo.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace Demo {

// Adds a fixed constant to the state and scrambles the sum with xor-shifts and multiplications, so
// the state alone decides the sequence.
std::uint64_t Azar::Siguiente() {
    std::uint64_t z = (m_estado += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Inclusive on both ends and needs hasta >= desde. The width is computed in 64 bits so that a span
// as wide as the full int range does not overflow. Example: Entero(100, 999) has width 900 and
// returns 100 plus the draw modulo 900.
int Azar::Entero(int desde, int hasta) {
    const auto ancho = std::uint64_t(std::int64_t(hasta) - desde + 1);
    return desde + int(Siguiente() % ancho);
}

double Azar::Real() {
    // Keeps the top 53 bits of a draw and scales them by 2^-53, giving a value in [0, 1) that a
    // double holds exactly.
    return double(Siguiente() >> 11) * 0x1.0p-53;
}

// Weights the digits starting from the rightmost one, up to fifteen of them, and expects the
// string to hold only digits. Example: "12" gives 2·3 + 1·7 = 13, remainder 2, so the digit is 11
// − 2 = 9. Remainders 0 and 1 are returned as they are.
int DigitoVerificacion(const QString& nit) {
    static const int pesos[] = {3, 7, 13, 17, 19, 23, 29, 37, 41, 43, 47, 53, 59, 67, 71};
    int suma = 0;
    int i = 0;
    for (auto it = nit.crbegin(); it != nit.crend() && i < 15; ++it, ++i)
        suma += it->digitValue() * pesos[i];
    const int resto = suma % 11;
    return resto > 1 ? 11 - resto : resto;
}

// Distinct years of the manifests, ascending; empty when there are no manifests.
QVector<int> DatosDemo::Anos() const {
    QVector<int> anos;
    for (const auto& m : manifiestos)
        if (!anos.contains(m.fecha.year())) anos.push_back(m.fecha.year());
    std::sort(anos.begin(), anos.end());
    return anos;
}

namespace {

// A fixed seed, so every run produces the same demo data.
constexpr std::uint64_t Semilla = 20250630;

// The first seven are the hubs the company's corridors start from.
const Localidad LocalidadesBase[] = {
    {QStringLiteral("11001"), QStringLiteral("BOGOTÁ D.C."), 4.61, -74.08},
    {QStringLiteral("05001"), QStringLiteral("MEDELLÍN"), 6.25, -75.56},
    {QStringLiteral("76001"), QStringLiteral("CALI"), 3.44, -76.52},
    {QStringLiteral("08001"), QStringLiteral("BARRANQUILLA"), 10.96, -74.80},
    {QStringLiteral("13001"), QStringLiteral("CARTAGENA DE INDIAS"), 10.39, -75.51},
    {QStringLiteral("76109"), QStringLiteral("BUENAVENTURA"), 3.88, -77.03},
    {QStringLiteral("68001"), QStringLiteral("BUCARAMANGA"), 7.12, -73.12},
    {QStringLiteral("54001"), QStringLiteral("CÚCUTA"), 7.89, -72.50},
    {QStringLiteral("66001"), QStringLiteral("PEREIRA"), 4.81, -75.69},
    {QStringLiteral("17001"), QStringLiteral("MANIZALES"), 5.07, -75.52},
    {QStringLiteral("63001"), QStringLiteral("ARMENIA"), 4.53, -75.68},
    {QStringLiteral("73001"), QStringLiteral("IBAGUÉ"), 4.44, -75.23},
    {QStringLiteral("41001"), QStringLiteral("NEIVA"), 2.93, -75.28},
    {QStringLiteral("52001"), QStringLiteral("PASTO"), 1.21, -77.28},
    {QStringLiteral("19001"), QStringLiteral("POPAYÁN"), 2.44, -76.61},
    {QStringLiteral("20001"), QStringLiteral("VALLEDUPAR"), 10.46, -73.25},
    {QStringLiteral("47001"), QStringLiteral("SANTA MARTA"), 11.24, -74.20},
    {QStringLiteral("23001"), QStringLiteral("MONTERÍA"), 8.75, -75.88},
    {QStringLiteral("70001"), QStringLiteral("SINCELEJO"), 9.30, -75.40},
    {QStringLiteral("15001"), QStringLiteral("TUNJA"), 5.54, -73.36},
    {QStringLiteral("50001"), QStringLiteral("VILLAVICENCIO"), 4.14, -73.63},
    {QStringLiteral("85001"), QStringLiteral("YOPAL"), 5.34, -72.40},
    {QStringLiteral("68081"), QStringLiteral("BARRANCABERMEJA"), 7.07, -73.85},
    {QStringLiteral("15238"), QStringLiteral("DUITAMA"), 5.83, -73.03},
    {QStringLiteral("15759"), QStringLiteral("SOGAMOSO"), 5.71, -72.93},
    {QStringLiteral("76520"), QStringLiteral("PALMIRA"), 3.54, -76.30},
    {QStringLiteral("25269"), QStringLiteral("FACATATIVÁ"), 4.81, -74.35},
    {QStringLiteral("05360"), QStringLiteral("ITAGÜÍ"), 6.18, -75.61},
    {QStringLiteral("25290"), QStringLiteral("FUSAGASUGÁ"), 4.34, -74.36, true},
    {QStringLiteral("44001"), QStringLiteral("RIOHACHA"), 11.54, -72.91, true},
};
// Only the first NumHubs entries of LocalidadesBase act as hubs, and the route loops below rely on
// the hubs being at the start.
constexpr int NumHubs = 7;

// A driver's name is two different surnames followed by one of these given names.
const char* const Nombres[] = {
    "CARLOS ANDRÉS", "JUAN CARLOS", "JOSÉ LUIS",      "LUIS ALBERTO", "JORGE ENRIQUE",  "JHON FREDY",
    "WILSON",        "EDGAR",       "OSCAR IVÁN",     "HERNÁN DARÍO", "FABIO",          "NELSON",
    "ÁLVARO",        "RUBÉN DARÍO", "JAIRO",          "WILLIAM",      "DIEGO FERNANDO", "MIGUEL ÁNGEL",
    "HÉCTOR FABIO",  "ORLANDO",     "GUSTAVO ADOLFO", "RAFAEL",       "JAVIER",         "ALEXANDER",
    "YESID",         "FERNEY",      "JHON JAIRO",     "LUZ MARINA",   "SANDRA MILENA",  "PEDRO NEL",
};

const char* const Apellidos[] = {
    "RODRÍGUEZ", "GÓMEZ",   "GONZÁLEZ", "MARTÍNEZ", "GARCÍA", "LÓPEZ",   "HERNÁNDEZ", "SÁNCHEZ",
    "RAMÍREZ",   "PÉREZ",   "DÍAZ",     "MUÑOZ",    "ROJAS",  "MORENO",  "JIMÉNEZ",   "VARGAS",
    "CASTRO",    "ORTIZ",   "RUIZ",     "SUÁREZ",   "OSORIO", "CARDONA", "ZAPATA",    "RESTREPO",
    "QUINTERO",  "OSPINA",  "BETANCUR", "MOSQUERA", "PATIÑO", "CASTAÑO", "PEÑA",      "IBÁÑEZ",
    "AGUDELO",   "GIRALDO", "VALENCIA", "MONTOYA",  "HENAO",  "ARIAS",   "SALAZAR",   "BERMÚDEZ",
};

// Other third parties of the host: customers and suppliers, never drivers.
const char* const Empresas[] = {
    "CEMENTOS DEL ORIENTE S.A.",       "DISTRIBUIDORA LA ESPERANZA LTDA",
    "AGROINDUSTRIAL EL PALMAR S.A.S.", "LLANTAS Y REPUESTOS DEL CARIBE S.A.S.",
    "ESTACIÓN DE SERVICIO LA OCTAVA",  "COMERCIALIZADORA DE GRANOS DEL HUILA S.A.",
};

// The first six concepts are DEV and the last six DED; the codes run from 001 to 012.
const Concepto ConceptosBase[] = {
    {QStringLiteral("001"), QStringLiteral("BONIFICACION POR RENDIMIENTO"), QStringLiteral("DEV")},
    {QStringLiteral("002"), QStringLiteral("HORAS EXTRAS"), QStringLiteral("DEV")},
    {QStringLiteral("003"), QStringLiteral("RECARGO NOCTURNO"), QStringLiteral("DEV")},
    {QStringLiteral("004"), QStringLiteral("VIATICOS ADICIONALES"), QStringLiteral("DEV")},
    {QStringLiteral("005"), QStringLiteral("REINTEGRO DE PEAJES"), QStringLiteral("DEV")},
    {QStringLiteral("006"), QStringLiteral("AUXILIO DE ALIMENTACION"), QStringLiteral("DEV")},
    {QStringLiteral("007"), QStringLiteral("PRESTAMO EMPRESA"), QStringLiteral("DED")},
    {QStringLiteral("008"), QStringLiteral("COMPARENDOS DE TRANSITO"), QStringLiteral("DED")},
    {QStringLiteral("009"), QStringLiteral("DAÑOS AL VEHICULO"), QStringLiteral("DED")},
    {QStringLiteral("010"), QStringLiteral("LIBRANZA"), QStringLiteral("DED")},
    {QStringLiteral("011"), QStringLiteral("EMBARGO JUDICIAL"), QStringLiteral("DED")},
    {QStringLiteral("012"), QStringLiteral("FONDO DE EMPLEADOS"), QStringLiteral("DED")},
};

// Drivers take the first NumConductores slots of terceros, so a driver's loop index is also his
// index there.
constexpr int NumConductores = 40;
constexpr int DiasPendientes = 12; // trips this close to the working date often lack fulfilment

// Great-circle distance on a sphere of radius 6371 km, scaled by 1.35 and rounded, never below 25.
// Example: Bogotá to Medellín is roughly 245 km in a straight line and about 331 km returned.
int Kilometros(const Localidad& a, const Localidad& b) {
    constexpr double Radio = 6371.0;
    constexpr double Grado = M_PI / 180.0;
    const double dLat = (b.latitud - a.latitud) * Grado;
    const double dLon = (b.longitud - a.longitud) * Grado;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitud * Grado) *
                                                                   std::cos(b.latitud * Grado) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    const double recta = 2 * Radio * std::asin(std::sqrt(h));
    // Mountain roads are far longer than the straight line.
    return std::max(25, int(std::lround(recta * 1.35)));
}

// Rounds to the nearest multiple, with halves away from zero. Example: 328250 to a multiple of
// 5000 is 65.65 units, rounded to 66, so 330000.
std::int64_t RedondearA(double valor, std::int64_t multiplo) {
    return std::llround(valor / double(multiplo)) * multiplo;
}

// Three letters then three digits. The first letter comes from five initials, the next two from
// twenty consonants, and the number lies between 100 and 999. Callers redraw on duplicates.
QString Placa(Azar& azar) {
    static const char Iniciales[] = "STWUX";
    static const char Letras[] = "BCDFGHJKLMNPRSTVWXYZ";
    QString placa;
    placa += QLatin1Char(Iniciales[azar.Entero(0, 4)]);
    placa += QLatin1Char(Letras[azar.Entero(0, 19)]);
    placa += QLatin1Char(Letras[azar.Entero(0, 19)]);
    placa += QString::number(azar.Entero(100, 999));
    return placa;
}

// Returns an eight-digit number from one of five blocks, such as 79100000 to 79999999 for case 0,
// or a ten-digit one starting with 1010. The caller filters duplicates.
QString Cedula(Azar& azar) {
    // The usual number ranges of adults' identity cards in the regions the drivers come from.
    switch (azar.Entero(0, 5)) {
    case 0:
        return QString::number(79000000 + azar.Entero(100000, 999999));
    case 1:
        return QString::number(80000000 + azar.Entero(100000, 999999));
    case 2:
        return QString::number(71000000 + azar.Entero(100000, 999999));
    case 3:
        return QString::number(16000000 + azar.Entero(100000, 999999));
    case 4:
        return QString::number(91000000 + azar.Entero(100000, 999999));
    default:
        return QStringLiteral("1010") + QString::number(azar.Entero(100000, 999999));
    }
}

// A per-driver plan used only while generating trips: tercero indexes terceros, cia is the
// driver's usual branch, and rutasUsuales indexes rutas.
struct ConductorDemo {
    int tercero;
    QVector<int> vehiculos; // indexes into DatosDemo::vehiculos
    QString cia;
    QVector<int> rutasUsuales;
};

} // namespace

// The steps run in a fixed order because each one consumes draws from the same Azar. The order is:
// third parties, routes, rates, vehicles and corridors, trips, fulfilment states, the forced
// cases, then numbering.
DatosDemo GenerarDatosDemo() {
    Azar azar(Semilla);
    DatosDemo d;
    d.nombreEmpresa = QStringLiteral("TRANSPORTES CORDILLERA ANDINA S.A.S.");
    d.nitEmpresa = QStringLiteral("900458217");
    // The company NIT gets its check digit appended after a dash.
    d.nitEmpresa += QLatin1Char('-') + QString::number(DigitoVerificacion(d.nitEmpresa));
    d.salarioMinimo = Moneda::DesdeEntero(1423500);
    d.seguro = 4;
    d.porcentaje = 8.5;
    // Trips span July 2024 to 28 June 2025. The working date, two days later, is the reference for
    // pending trips and fulfilment dates.
    d.primerDia = QDate(2024, 7, 1);
    d.ultimoDia = QDate(2025, 6, 28);
    d.fechaTrabajo = QDate(2025, 6, 30);

    for (const auto& l : LocalidadesBase)
        d.localidades.push_back(l);
    for (const auto& c : ConceptosBase)
        d.conceptos.push_back(c);

    // Drivers, then customers and suppliers.
    QSet<QString> usados;
    // Identity numbers and names share one set of used strings, and each is redrawn until unseen,
    // so every driver has a distinct number and name.
    for (int i = 0; i < NumConductores; ++i) {
        QString nit;
        do
            nit = Cedula(azar);
        while (usados.contains(nit));
        usados.insert(nit);
        QString nombre;
        do {
            const int a1 = azar.Entero(0, int(std::size(Apellidos)) - 1);
            int a2 = azar.Entero(0, int(std::size(Apellidos)) - 1);
            // When both surnames coincide, the second moves to the next one, wrapping at the end,
            // so the two always differ.
            if (a2 == a1) a2 = (a2 + 1) % int(std::size(Apellidos));
            nombre = QString::fromUtf8(Apellidos[a1]) + QLatin1Char(' ') + QString::fromUtf8(Apellidos[a2]) +
                     QLatin1Char(' ') +
                     QString::fromUtf8(Nombres[azar.Entero(0, int(std::size(Nombres)) - 1)]);
        } while (usados.contains(nombre));
        usados.insert(nombre);
        // The position is padded to three digits, so the first driver is C001 and the fortieth
        // C040; the true flag marks drivers.
        d.terceros.push_back({nit, nombre, QStringLiteral("C%1").arg(i + 1, 3, 10, QLatin1Char('0')), true});
    }
    for (int i = 0; i < int(std::size(Empresas)); ++i) {
        // A nine-digit base from 801000000 to 899999999 with its check digit appended. Their codes
        // run from T001 to T006.
        const QString base = QString::number(800000000 + azar.Entero(1000000, 99999999));
        d.terceros.push_back({base + QLatin1Char('-') + QString::number(DigitoVerificacion(base)),
                              QString::fromUtf8(Empresas[i]),
                              QStringLiteral("T%1").arg(i + 1, 3, 10, QLatin1Char('0')), false});
    }

    // Routes: every pair of hubs both ways, and each other active locality to and from its
    // nearest hub.
    for (int a = 0; a < NumHubs; ++a)
        for (int b = 0; b < NumHubs; ++b)
            if (a != b)
                d.rutas.push_back({d.localidades[a].codigo, d.localidades[b].codigo,
                                   Kilometros(d.localidades[a], d.localidades[b])});
    // The seven hubs give 7 × 6 = 42 trunk routes, which fill the first indexes of rutas; the rate
    // loop tells them apart by this count.
    const int numTroncales = int(d.rutas.size());
    for (int l = NumHubs; l < d.localidades.size(); ++l) {
        // Inactive localities get no routes.
        if (d.localidades[l].inactiva) continue;
        // Ties keep the earlier hub because the comparison is strict, and the distances compared
        // are the rounded road kilometres.
        int cercano = 0;
        for (int h = 1; h < NumHubs; ++h)
            if (Kilometros(d.localidades[l], d.localidades[h]) <
                Kilometros(d.localidades[l], d.localidades[cercano]))
                cercano = h;
        const int km = Kilometros(d.localidades[l], d.localidades[cercano]);
        d.rutas.push_back({d.localidades[cercano].codigo, d.localidades[l].codigo, km});
        d.rutas.push_back({d.localidades[l].codigo, d.localidades[cercano].codigo, km});
    }

    // Rates for the trunk routes and most of the others; the rest are still unpriced.
    auto nombreDe = [&](const QString& codigo) {
        // Names are cut to 50 characters, and an unknown code gives an empty name.
        for (const auto& l : d.localidades)
            if (l.codigo == codigo) return l.nombre.left(50);
        return QString();
    };
    QSet<int> sinTarifa;
    for (int r = 0; r < d.rutas.size(); ++r) {
        // Because of the short-circuit, only non-trunk routes draw here. Trunk routes are always
        // priced and consume no draw.
        if (r >= numTroncales && azar.Probabilidad(0.2)) {
            sinTarifa.insert(r);
            continue;
        }
        const auto& ruta = d.rutas[r];
        // The rate is 80000 plus 750 per kilometre, rounded to 5000, and the advance is 35% of it
        // rounded to 10000. Example: 331 km gives 328250, rounded to 330000, and an advance of
        // 115500, rounded to 120000.
        const std::int64_t valor = RedondearA(80000 + 750.0 * ruta.kilometros, 5000);
        const std::int64_t anticipo = RedondearA(double(valor) * 0.35, 10000);
        d.tarifas.push_back({ruta.origen, ruta.destino, Moneda::DesdeEntero(valor),
                             Moneda::DesdeEntero(anticipo), nombreDe(ruta.origen), nombreDe(ruta.destino)});
    }
    if (sinTarifa.isEmpty()) { // cannot happen with this seed; keeps the demo's promise anyway
        sinTarifa.insert(int(d.rutas.size()) - 1);
        // With every route priced, dropping the last rate matches marking the last route as
        // unpriced.
        d.tarifas.removeLast();
    }

    // Drivers' vehicles (some drive two), branch and usual corridors.
    QVector<ConductorDemo> conductores;
    QSet<QString> placas;
    for (int i = 0; i < NumConductores; ++i) {
        // The driver's usual branch is 01 with probability 0.7, otherwise 02.
        ConductorDemo c{i, {}, azar.Probabilidad(0.7) ? QStringLiteral("01") : QStringLiteral("02"), {}};
        // Drivers 3, 10, 17, 24, 31 and 38 get two vehicles, so there are 46 vehicles in all.
        const int numVehiculos = (i % 7 == 3) ? 2 : 1;
        for (int v = 0; v < numVehiculos; ++v) {
            QString placa;
            do
                placa = Placa(azar);
            while (placas.contains(placa));
            placas.insert(placa);
            c.vehiculos.push_back(int(d.vehiculos.size()));
            // Each vehicle belongs to the driver's NIT, which relies on drivers filling the first
            // slots of terceros.
            d.vehiculos.push_back({placa, d.terceros[i].nit});
        }
        // Every hub has six outbound trunk routes, so desdeBase is never empty. Two distinct
        // routes are taken from it without replacement.
        const QString base = d.localidades[azar.Entero(0, NumHubs - 1)].codigo;
        QVector<int> desdeBase;
        for (int r = 0; r < d.rutas.size(); ++r)
            if (d.rutas[r].origen == base) desdeBase.push_back(r);
        for (int k = 0; k < 2 && !desdeBase.isEmpty(); ++k) {
            const int r = desdeBase.takeAt(azar.Entero(0, int(desdeBase.size()) - 1));
            c.rutasUsuales.push_back(r);
            // Adds the single reverse of each chosen route, so each driver ends with four usual
            // routes.
            for (int v = 0; v < d.rutas.size(); ++v)
                if (d.rutas[v].origen == d.rutas[r].destino && d.rutas[v].destino == d.rutas[r].origen)
                    c.rutasUsuales.push_back(v);
        }
        conductores.push_back(c);
    }

    // Trips: a handful per driver and month, mostly on his usual corridors.
    struct Viaje {
        Manifiesto m;
        int km;
    };
    QVector<Viaje> viajes;
    for (QDate mes(d.primerDia.year(), d.primerDia.month(), 1); mes <= d.ultimoDia; mes = mes.addMonths(1)) {
        // The last month is cut at ultimoDia, so June 2025 has 28 days.
        const QDate finMes = std::min(QDate(mes.year(), mes.month(), mes.daysInMonth()), d.ultimoDia);
        for (const auto& c : conductores) {
            int n = azar.Entero(3, 6);
            // The first driver skips both probability draws, which keeps his months full.
            if (c.tercero == 0)
                n = 6; // the first driver always has a full month to show every case
            else if (azar.Probabilidad(0.04))
                n = 0; // vacation
            else if (azar.Probabilidad(0.04))
                n = azar.Entero(1, 2);
            const int dias = finMes.day();
            for (int k = 0; k < n; ++k) {
                // Splits the month into n equal slots so the trips spread out. Example: 30 days
                // and n = 4 give days 1–7, 8–15, 16–22 and 23–30.
                const int desde = 1 + k * dias / n;
                const int hasta = std::max(desde, (k + 1) * dias / n);
                Viaje v;
                // Most trips use a usual corridor; the rest pick any route, priced or not.
                const int r = (!c.rutasUsuales.isEmpty() && azar.Probabilidad(0.75))
                                  ? c.rutasUsuales[azar.Entero(0, int(c.rutasUsuales.size()) - 1)]
                                  : azar.Entero(0, int(d.rutas.size()) - 1);
                v.km = d.rutas[r].kilometros;
                // Most trips go under the driver's own branch; the rest switch to the other one.
                v.m.cia = azar.Probabilidad(0.85)
                              ? c.cia
                              : (c.cia == QLatin1String("01") ? QStringLiteral("02") : QStringLiteral("01"));
                v.m.tipo = QStringLiteral("MC");
                v.m.conductor = d.terceros[c.tercero].nit;
                const int veh = (c.vehiculos.size() > 1 && azar.Probabilidad(0.3)) ? 1 : 0;
                v.m.vehiculo = d.vehiculos[c.vehiculos[veh]].placa;
                v.m.fecha = QDate(mes.year(), mes.month(), azar.Entero(desde, hasta));
                v.m.origen = d.rutas[r].origen;
                v.m.destino = d.rutas[r].destino;
                viajes.push_back(v);
            }
        }
    }

    // Fulfilment documents: most trips are fulfilled a few days later; some documents were
    // returned, some are missing, and recent trips are often still pending.
    for (auto& v : viajes) {
        // Fulfilment comes 1 day, plus one day per 500 km, plus 0 to 3 days after the trip.
        // Example: 331 km gives 1 to 4 days.
        const QDate cumplido = v.m.fecha.addDays(1 + v.km / 500 + azar.Entero(0, 3));
        const bool reciente = v.m.fecha.daysTo(d.fechaTrabajo) <= DiasPendientes;
        // One draw chooses the state. For recent trips, a value below 0.45 means pending.
        // Otherwise, below 0.04 is returned, 0.04 to 0.07 is missing, 0.07 to 0.11 is pending, and
        // the rest are fulfilled.
        const double p = azar.Real();
        if (reciente && p < 0.45)
            v.m.estado = EstadoDocumento::SinCumplido;
        else if (p < 0.04)
            v.m.estado = EstadoDocumento::Devuelto;
        else if (p < 0.07)
            v.m.estado = EstadoDocumento::SinDocumento;
        else if (p < 0.11)
            v.m.estado = EstadoDocumento::SinCumplido;
        else
            v.m.estado = EstadoDocumento::Cumplido;
        // A fulfilment date after the working date cannot exist yet, so such trips stay pending.
        // Only fulfilled and returned trips keep a date.
        if (v.m.estado == EstadoDocumento::Cumplido && cumplido > d.fechaTrabajo)
            v.m.estado = EstadoDocumento::SinCumplido;
        if (v.m.estado == EstadoDocumento::Cumplido || v.m.estado == EstadoDocumento::Devuelto)
            v.m.cumplido = std::min(cumplido, d.fechaTrabajo);
    }

    // The first driver's last two months show every case: a returned document, a missing one,
    // one without fulfilment date and a route without a rate.
    const int rutaSinTarifa = *std::min_element(sinTarifa.cbegin(), sinTarifa.cend());
    // Covers June 2025 and May 2025. Because viajes is still in generation order, delMes holds the
    // first driver's trips of that month slot by slot.
    for (int atras = 0; atras < 2; ++atras) {
        const QDate mes = d.fechaTrabajo.addMonths(-atras);
        QVector<Viaje*> delMes;
        for (auto& v : viajes)
            if (v.m.conductor == d.terceros[0].nit && v.m.fecha.month() == mes.month() &&
                v.m.fecha.year() == mes.year())
                delMes.push_back(&v);
        // The first driver has six trips a month, so this guard only matters if that count
        // changes.
        if (delMes.size() < 5) continue;
        delMes[0]->m.estado = EstadoDocumento::Devuelto;
        delMes[0]->m.cumplido = delMes[0]->m.fecha.addDays(2);
        delMes[1]->m.estado = EstadoDocumento::SinDocumento;
        delMes[1]->m.cumplido.reset();
        delMes[2]->m.estado = EstadoDocumento::SinCumplido;
        delMes[2]->m.cumplido.reset();
        // The unpriced route with the lowest index gets a fulfilled trip, so a trip without a rate
        // always appears.
        delMes[3]->m.origen = d.rutas[rutaSinTarifa].origen;
        delMes[3]->m.destino = d.rutas[rutaSinTarifa].destino;
        delMes[3]->m.estado = EstadoDocumento::Cumplido;
        delMes[3]->m.cumplido = std::min(delMes[3]->m.fecha.addDays(2), d.fechaTrabajo);
    }

    // Manifest numbers run per branch in date order.
    std::stable_sort(viajes.begin(), viajes.end(), [](const Viaje& a, const Viaje& b) {
        if (a.m.fecha != b.m.fecha) return a.m.fecha < b.m.fecha;
        return a.m.conductor < b.m.conductor;
    });
    // Each branch has its own consecutive sequence: the first 01 manifest is 124501 and the first
    // 02 manifest is 30211.
    int siguiente01 = 124501;
    int siguiente02 = 30211;
    for (auto& v : viajes) {
        v.m.numero = v.m.cia == QLatin1String("01") ? siguiente01++ : siguiente02++;
        d.manifiestos.push_back(v.m);
    }
    return d;
}

} // namespace Demo
