/*
 * Converts QVariant values from queries and widgets into the program's integers, doubles, amounts,
 * dates and texts. ClaseDe sorts a value into one Clase, and each Como function switches on it and
 * returns empty when it cannot convert. The A functions wrap them and raise TipoIncompatible
 * through Incompatible. Typed numbers have two readers, both producing the plain point form that
 * Moneda::DesdeTexto accepts: Normalizar, driven by a QLocale, sits behind EsNumerico and
 * TextoAMoneda; NormalizarNumero, driven by a single decimal symbol, sits behind LeerImporte.
 */
#include "common/Valores.h"

#include "common/ErrorEjecucion.h"

#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Both an invalid QVariant and a typed null count as null.
bool EsNulo(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// Tested before ClaseDe's switch, because the registered Moneda type has no case there.
bool EsMoneda(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Moneda>();
}

bool EsDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The value as the clerk would recognise it inside a message: short, on one line.
QString Muestra(const QVariant& v) {
    // simplified() folds line breaks and runs of blanks. A text over 40 characters is cut to 37
    // plus "...", which is 40 again.
    QString t = ATexto(v).simplified();
    if (t.size() > 40) t = t.left(37) + QStringLiteral("...");
    return t;
}

// A null value gets its own wording, since it has no text to quote.
[[noreturn]] void Incompatible(const QVariant& v, const QString& esperado) {
    const QString descripcion =
        EsNulo(v) ? QStringLiteral("Tipos no coinciden: valor nulo donde se esperaba %1").arg(esperado)
                  : QStringLiteral("Tipos no coinciden: el valor '%1' no es %2").arg(Muestra(v), esperado);
    throw ErrorEjecucion(NumErr::TipoIncompatible, descripcion, QStringLiteral("Valores"));
}

// Char and SChar count as Entero, QChar as Texto; QTime and every unlisted type fall into Otro.
enum class Clase { Nulo, Entero, Natural, Real, Logico, Importe, Texto, Fecha, FechaHora, Otro };

Clase ClaseDe(const QVariant& v) {
    if (EsNulo(v)) return Clase::Nulo;
    if (EsMoneda(v)) return Clase::Importe;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return Clase::Logico;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Clase::Entero;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Clase::Natural;
    case QMetaType::Float:
    case QMetaType::Double:
        return Clase::Real;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return Clase::Texto;
    case QMetaType::QDate:
        return Clase::Fecha;
    case QMetaType::QDateTime:
        return Clase::FechaHora;
    default:
        return Clase::Otro;
    }
}

// The shortest text that reads back as the same double, never with an exponent: 1e20 gives
// twenty-one digits, 0.1 gives "0.1".
QString TextoDoble(double d) {
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

QString TextoFechaHora(const QDateTime& dt) {
    // A date-time exactly at midnight is written as the date alone.
    if (dt.time() == QTime(0, 0)) return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Rounds ten-thousandths to units, a half to the even unit.
std::int64_t RedondearPar(std::int64_t diezmilesimas) {
    // Division truncates toward zero. So 25000 gives q 2 with rest 5000 and stays 2 (even); 35000
    // gives 3 and goes to 4; -35000 gives -3, rest magnitude 5000, odd, so -4.
    std::int64_t q = diezmilesimas / 10000;
    const std::int64_t r = diezmilesimas % 10000;
    const std::int64_t resto = r < 0 ? -r : r;
    if (resto > 5000 || (resto == 5000 && q % 2 != 0)) q += diezmilesimas < 0 ? -1 : 1;
    return q;
}

// Hours and minutes may be missing together. Missing seconds read as 0, and a fraction keeps its
// first three digits padded with zeros, so ".5" is 500 ms. A month 13 or an hour 24 fails QDate or
// QTime validity and gives empty.
std::optional<std::pair<QDate, QTime>> LeerFechaIso(const QString& texto) {
    static const QRegularExpression patron(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[ "
                       "T]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\\.([0-9]{1,9}))?)?)?")));
    const auto m = patron.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate fecha(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!fecha.isValid()) return std::nullopt;
    const int ms =
        m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!hora.isValid()) return std::nullopt;
    return std::make_pair(fecha, hora);
}

// The canonical form "[-]digits[.digits]" of a text typed on that locale, or empty when the
// text is not numeric. One routine decides both EsNumerico and TextoAMoneda, so they agree.
std::optional<QString> Normalizar(const QString& texto, const QLocale& locale) {
    const QString t = texto.trimmed();
    const QString decimal = locale.decimalPoint();
    const QString grupo = locale.groupSeparator();
    QString salida;
    qsizetype i = 0;
    const QString negativo = locale.negativeSign();
    const QString positivo = locale.positiveSign();
    // Either ASCII '-' or the locale's own negative sign is accepted, and either '+' or the
    // locale's positive sign.
    if (t.startsWith(QLatin1Char('-')) || (!negativo.isEmpty() && t.startsWith(negativo))) {
        salida += QLatin1Char('-');
        i = t.startsWith(QLatin1Char('-')) ? 1 : negativo.size();
    } else if (t.startsWith(QLatin1Char('+'))) {
        i = 1;
    } else if (!positivo.isEmpty() && t.startsWith(positivo)) {
        i = positivo.size();
    }
    bool hayDigitos = false;
    bool enDecimales = false;
    while (i < t.size()) {
        const QChar c = t[i];
        if (EsDigito(c)) {
            hayDigitos = true;
            salida += c;
            ++i;
            continue;
        }
        // A group separator counts only between two digits of the integer part.
        if (!enDecimales && !grupo.isEmpty() && QStringView(t).mid(i).startsWith(grupo) && i > 0 &&
            EsDigito(t[i - 1]) && i + grupo.size() < t.size() && EsDigito(t[i + grupo.size()])) {
            i += grupo.size();
            continue;
        }
        // Any character other than a digit once decimals have begun, a second mark included, makes
        // the text non-numeric.
        if (enDecimales) return std::nullopt;
        if (!decimal.isEmpty() && QStringView(t).mid(i).startsWith(decimal)) {
            i += decimal.size();
        } else if (c == QLatin1Char('.')) {
            ++i;
        } else {
            return std::nullopt;
        }
        enDecimales = true;
        salida += QLatin1Char('.');
    }
    // A sign or a mark alone ("-", ",") is not a number; "5," gives "5.", which DesdeTexto
    // accepts.
    if (!hayDigitos) return std::nullopt;
    return salida;
}

} // namespace

QString ATexto(const QVariant& v) {
    switch (ClaseDe(v)) {
    case Clase::Nulo:
        return {};
    case Clase::Importe:
        return v.value<Moneda>().ATexto();
    case Clase::Logico:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case Clase::Entero:
        return QString::number(v.toLongLong());
    case Clase::Natural:
        return QString::number(v.toULongLong());
    case Clase::Real:
        return TextoDoble(v.toDouble());
    case Clase::Fecha:
        return v.toDate().toString(Qt::ISODate);
    case Clase::FechaHora:
        return TextoFechaHora(v.toDateTime());
    case Clase::Texto:
    case Clase::Otro:
        break;
    }
    // Texto and Otro land here: byte arrays are read as UTF-8, times as HH:mm:ss, and anything
    // else goes through QVariant's own toString.
    if (v.metaType().id() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    if (v.metaType().id() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v.toString();
}

// An Importe rounds half to even through RedondearPar. A Natural above the maximum long, or a Real
// outside ±9.2e18 or not finite, gives empty.
std::optional<long> ComoEntero(const QVariant& v) {
    switch (ClaseDe(v)) {
    case Clase::Logico:
        return v.toBool() ? -1 : 0;
    case Clase::Entero:
        return long(v.toLongLong());
    case Clase::Natural: {
        const auto n = v.toULongLong();
        if (n > std::uint64_t(std::numeric_limits<long>::max())) return std::nullopt;
        return long(n);
    }
    case Clase::Real: {
        // nearbyint follows the current rounding mode, which under the default mode sends halves
        // to the even integer.
        const double d = std::nearbyint(v.toDouble());
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
        return long(d);
    }
    case Clase::Importe:
        return long(RedondearPar(v.value<Moneda>().Diezmilesimas()));
    case Clase::Texto: {
        const QString t = ATexto(v).trimmed();
        bool ok = false;
        const long long n = t.toLongLong(&ok);
        if (ok) return long(n);
        // Texts that are not plain integers go through Moneda's reader, so "2.5" gives 2, "3.5"
        // gives 4 and "1e3" gives 1000.
        if (const auto m = Moneda::DesdeTexto(t)) return long(RedondearPar(m->Diezmilesimas()));
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

std::optional<double> ComoDouble(const QVariant& v) {
    switch (ClaseDe(v)) {
    case Clase::Logico:
        return v.toBool() ? -1.0 : 0.0;
    case Clase::Entero:
        return double(v.toLongLong());
    case Clase::Natural:
        return double(v.toULongLong());
    case Clase::Real:
        return v.toDouble();
    case Clase::Importe:
        return v.value<Moneda>().ADouble();
    case Clase::Texto: {
        const QString t = ATexto(v).trimmed();
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d) && !t.contains(QLatin1Char(','))) return d;
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

std::optional<Moneda> ComoMoneda(const QVariant& v) {
    switch (ClaseDe(v)) {
    case Clase::Importe:
        return v.value<Moneda>();
    case Clase::Logico:
        return Moneda::DesdeEntero(v.toBool() ? -1 : 0);
    case Clase::Entero:
    case Clase::Natural:
    case Clase::Texto:
        // Integers go through their text rather than a double, so large values keep every digit.
        if (const auto m = Moneda::DesdeTexto(ATexto(v))) return *m;
        break;
    case Clase::Real:
        // A finite double beyond an amount's range still raises from DesdeDouble rather than
        // giving empty.
        if (std::isfinite(v.toDouble())) return Moneda::DesdeDouble(v.toDouble());
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<QDate> ComoFecha(const QVariant& v) {
    switch (ClaseDe(v)) {
    case Clase::Fecha:
        if (v.toDate().isValid()) return v.toDate();
        break;
    case Clase::FechaHora:
        // The time part is dropped.
        if (v.toDateTime().isValid()) return v.toDateTime().date();
        break;
    case Clase::Texto:
        if (const auto f = LeerFechaIso(ATexto(v))) return f->first;
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<QDateTime> ComoFechaHora(const QVariant& v) {
    switch (ClaseDe(v)) {
    case Clase::Fecha:
        // A bare date becomes midnight of that day.
        if (v.toDate().isValid()) return QDateTime(v.toDate(), QTime(0, 0));
        break;
    case Clase::FechaHora:
        if (v.toDateTime().isValid()) return v.toDateTime();
        break;
    case Clase::Texto:
        if (const auto f = LeerFechaIso(ATexto(v))) return QDateTime(f->first, f->second);
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The A functions return the Como result or raise; AFecha and AFechaHora share the wording "una
// fecha".
long AEntero(const QVariant& v) {
    if (const auto n = ComoEntero(v)) return *n;
    Incompatible(v, QStringLiteral("un número entero"));
}

double ADouble(const QVariant& v) {
    if (const auto d = ComoDouble(v)) return *d;
    Incompatible(v, QStringLiteral("un número"));
}

Moneda AMoneda(const QVariant& v) {
    if (const auto m = ComoMoneda(v)) return *m;
    Incompatible(v, QStringLiteral("un importe"));
}

QDate AFecha(const QVariant& v) {
    if (const auto f = ComoFecha(v)) return *f;
    Incompatible(v, QStringLiteral("una fecha"));
}

QDateTime AFechaHora(const QVariant& v) {
    if (const auto f = ComoFechaHora(v)) return *f;
    Incompatible(v, QStringLiteral("una fecha"));
}

bool EsNumerico(const QString& texto, const QLocale& locale) {
    return Normalizar(texto, locale).has_value();
}

// EsNumerico uses the same Normalizar, so a text it accepts yields an amount here unless it lies
// beyond Moneda's range.
std::optional<Moneda> TextoAMoneda(const QString& texto, const QLocale& locale) {
    const auto normal = Normalizar(texto, locale);
    if (!normal) return std::nullopt;
    return Moneda::DesdeTexto(*normal);
}

// Only spaces are stripped, and only the first character of the symbol counts; an empty symbol
// means ','. The group separator is whichever of '.' and ',' the mark is not. Under ',',
// "1.234,56" gives "1234.56", ",5" gives "0.5", "5," gives "5", and "12.34" fails.
std::optional<QString> NormalizarNumero(const QString& texto, const QString& simboloDecimal) {
    const QString t = QuitarBlancos(texto);
    const QString simbolo = simboloDecimal.trimmed();
    const QChar marca = simbolo.isEmpty() ? QLatin1Char(',') : simbolo.at(0);
    const QChar grupo = marca == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    const auto digito = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    QString salida;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-')) salida += QLatin1Char('-');
        ++i;
    }
    // Integer part: a first group of one to three digits, then groups of exactly three.
    QString entero;
    int enGrupo = 0;
    bool agrupado = false;
    for (; i < t.size() && (digito(t[i]) || t[i] == grupo); ++i) {
        if (digito(t[i])) {
            entero += t[i];
            ++enGrupo;
            continue;
        }
        // The first separator must follow one to three digits, and every later one exactly three;
        // "1234.567" fails here.
        if (agrupado ? enGrupo != 3 : (enGrupo < 1 || enGrupo > 3)) return std::nullopt;
        agrupado = true;
        enGrupo = 0;
    }
    // The last group must also hold three digits, which rejects "1.23".
    if (agrupado && enGrupo != 3) return std::nullopt;
    QString decimales;
    bool conMarca = false;
    if (i < t.size() && t[i] == marca) {
        conMarca = true;
        for (++i; i < t.size() && digito(t[i]); ++i)
            decimales += t[i];
    }
    // Trailing characters, or a text with no digits at all such as "," or "-", fail.
    if (i != t.size() || (entero.isEmpty() && decimales.isEmpty())) return std::nullopt;
    salida += entero.isEmpty() ? QStringLiteral("0") : entero;
    if (conMarca && !decimales.isEmpty()) salida += QLatin1Char('.') + decimales;
    return salida;
}

std::optional<Moneda> LeerImporte(const QString& texto, const QString& simboloDecimal) {
    const auto normal = NormalizarNumero(texto, simboloDecimal);
    if (!normal) return std::nullopt;
    return Moneda::DesdeTexto(*normal);
}

bool ExcedeImporteMaximo(const Moneda& importe) {
    // Both signs share one bound, and an amount equal to the bound is not excessive.
    return importe > ImporteMaximo || importe < -ImporteMaximo;
}

// Only numeric storage types count, unlike ClaseDe: Bool, the char types and numeric texts are not
// numeric values here.
bool EsValorNumerico(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Moneda>()) return true;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Only the ASCII space is removed; tabs, line breaks and other blanks stay, unlike trimmed().
QString QuitarBlancos(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto[inicio] == QLatin1Char(' '))
        ++inicio;
    while (fin > inicio && texto[fin - 1] == QLatin1Char(' '))
        --fin;
    return texto.mid(inicio, fin - inicio);
}
