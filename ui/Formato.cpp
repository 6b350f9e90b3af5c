/*
 * Turns a QVariant into display text under a format string of named formats ("Currency", "Short
 * Date" and the like) or digit and date patterns, and reads typed text back into a value.
 * Convertir first reduces any input to a Valor: exact decimal digits with a sign, a date and/or
 * time, or plain text. Formatear then dispatches on that kind. Numbers try named number formats,
 * then act as a day serial for named date formats and date patterns, and otherwise take a numeric
 * pattern; dates accept only date formats. ValorDeTexto reads ISO dates, then separated dates in
 * locale order, then money.
 */
#include "ui/Formato.h"

#include "common/Moneda.h"
#include "common/Valores.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// A value reduced to what formatting needs: a number as its sign and exact decimal digits
// ("1234.5", no exponent), or a date and/or time, or a text left alone.
struct Valor {
    // tipo picks which fields matter: decimal, negativo and real for Numero; fecha, hora, conFecha
    // and conHora for Fecha; texto for Texto.
    enum Tipo { Nulo, Numero, Fecha, Texto } tipo = Nulo;
    bool negativo = false;
    // Magnitude only, without sign, as plain digits with at most one point.
    QString decimal;
    std::optional<double> real; // doubles keep their value for the general form
    QDate fecha;
    QTime hora;
    bool conFecha = false, conHora = false;
    QString texto;
};

// Day 0 of the serials read by FechaDeSerial, and the date given to a bare time.
const QDate kDiaCero(1899, 12, 30);

// Anything made only of '0' and '.' counts as zero, including the empty string.
bool EsCero(const QString& decimal) {
    for (QChar c : decimal)
        if (c != QLatin1Char('0') && c != QLatin1Char('.')) return false;
    return true;
}

Valor DeDouble(double d) {
    Valor v;
    // Infinities and NaN cannot be written as decimal digits, so they stay text as QString::number
    // writes them.
    if (!std::isfinite(d)) {
        v.tipo = Valor::Texto;
        v.texto = QString::number(d);
        return v;
    }
    v.tipo = Valor::Numero;
    v.negativo = d < 0;
    // The shortest digits that read back as the same double, in fixed notation, so 1e-7 becomes
    // "0.0000001".
    v.decimal = QString::number(std::fabs(d), 'f', QLocale::FloatingPointShortest);
    v.real = d;
    return v;
}

Valor DeDecimal(QString texto) {
    Valor v;
    v.tipo = Valor::Numero;
    // The sign is split off and the digits normalised: "-.50" gives negativo and "0.50", and "7."
    // gives "7". A zero loses its sign, so "-0" prints as "0".
    if (texto.startsWith(QLatin1Char('-')) || texto.startsWith(QLatin1Char('+'))) {
        v.negativo = texto[0] == QLatin1Char('-');
        texto.remove(0, 1);
    }
    if (texto.startsWith(QLatin1Char('.'))) texto.prepend(QLatin1Char('0'));
    if (texto.endsWith(QLatin1Char('.'))) texto.chop(1);
    v.decimal = texto;
    if (EsCero(texto)) v.negativo = false;
    return v;
}

Valor DeFecha(const QDate& f, const QTime& h, bool conFecha, bool conHora) {
    Valor v;
    v.tipo = Valor::Fecha;
    v.fecha = f;
    v.hora = h;
    v.conFecha = conFecha;
    v.conHora = conHora;
    return v;
}

Valor DeFechaHora(const QDateTime& dt) {
    // Midnight counts as no time, so a date-time at 00:00 prints as a bare date.
    const bool conHora = dt.time() != QTime(0, 0);
    return DeFecha(dt.date(), dt.time(), true, conHora);
}

std::optional<Valor> FechaIso(const QString& t) {
    // Accepts a date alone or with hours and minutes, optional seconds and a fraction, which is
    // dropped. Impossible dates or times, such as 30 February, give nothing rather than a shifted
    // value.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    const auto m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QDate f(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!f.isValid()) return std::nullopt;
    if (m.captured(4).isEmpty()) return DeFecha(f, QTime(0, 0), true, false);
    const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!h.isValid()) return std::nullopt;
    return DeFechaHora(QDateTime(f, h));
}

// Number texts as the databases give them: a point, no grouping.
std::optional<Valor> NumeroConPunto(const QString& t) {
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const auto m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    // Without an exponent the text keeps its exact digits; with one it goes through a double and
    // keeps only what a double holds.
    if (m.captured(2).isEmpty()) return DeDecimal(t);
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return DeDouble(d);
}

Valor Convertir(const QVariant& valor, bool conFormato) {
    Valor v;
    if (!valor.isValid() || valor.isNull()) return v;
    // Moneda is taken from its text, so its decimals are kept exactly.
    if (valor.metaType() == QMetaType::fromType<Moneda>()) {
        const Moneda m = valor.value<Moneda>();
        return DeDecimal(m.ATexto());
    }
    switch (valor.metaType().id()) {
    case QMetaType::Bool:
        // True becomes -1 and false 0.
        return DeDecimal(valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0"));
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Integers go through their own decimal text, so values beyond a double's 53 bits keep
        // every digit.
        return DeDecimal(QString::number(valor.toLongLong()));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return DeDecimal(QString::number(valor.toULongLong()));
    case QMetaType::Float:
    case QMetaType::Double:
        return DeDouble(valor.toDouble());
    case QMetaType::QDate:
        return DeFecha(valor.toDate(), QTime(0, 0), true, false);
    case QMetaType::QDateTime:
        return DeFechaHora(valor.toDateTime());
    case QMetaType::QTime:
        // A bare time gets day zero with conFecha false, so general formats print only the time.
        return DeFecha(kDiaCero, valor.toTime(), false, true);
    default:
        break;
    }
    // Text is trimmed only for recognition; when nothing matches, the original text, spaces
    // included, is returned.
    const QString texto = valor.toString();
    const QString t = texto.trimmed();
    if (auto f = FechaIso(t)) return *f;
    // Without a format a text stays as it is: codes such as "001" must not lose their zeros.
    if (conFormato)
        if (auto n = NumeroConPunto(t)) return *n;
    v.tipo = Valor::Texto;
    v.texto = texto;
    return v;
}

// Goes through double, so digits beyond its precision are lost; only currency and serials use it.
double ComoDouble(const Valor& v) {
    const double d = v.decimal.toDouble();
    return v.negativo ? -d : d;
}

// A day serial (whole days since 30 December 1899, the fraction the time of day).
Valor FechaDeSerial(const Valor& n) {
    // The integer part counts days and the fraction the time, rounded to the second: 1.25 is 31
    // December 1899 06:00, and -0.5 floors to -1, giving 29 December 1899 12:00.
    const double x = ComoDouble(n);
    const double dias = std::floor(x);
    const int segundos = int(std::lround((x - dias) * 86400.0));
    // A fraction that rounds to a whole day (86400 seconds) moves to the next day at midnight,
    // which then counts as having no time.
    const QDate f = kDiaCero.addDays(qint64(dias)).addDays(segundos / 86400);
    return DeFecha(f, QTime(0, 0).addSecs(segundos % 86400), true, segundos % 86400 != 0);
}

// ---------------------------------------------------------------------------------------------
// Numbers.

// Rounds the decimal digits to n places, half away from zero; the integer part and exactly n
// decimals.
std::pair<QString, QString> Redondear(const QString& decimal, int n) {
    // Works on the digit string rather than a double, so 2.675 rounds to 2.68 without binary
    // error.
    const qsizetype p = decimal.indexOf(QLatin1Char('.'));
    QString ent = p < 0 ? decimal : decimal.left(p);
    QString frac = p < 0 ? QString() : decimal.mid(p + 1);
    if (ent.isEmpty()) ent = QStringLiteral("0");
    // With too few decimals there is nothing to round; they are padded with zeros.
    if (frac.size() <= n) return {ent, frac.leftJustified(n, QLatin1Char('0'))};
    const bool sube = frac[n] >= QLatin1Char('5');
    frac.truncate(n);
    // The carry runs through integer and fraction together: "9.96" at one place gives "99", then
    // "100", so ent "10" and frac "0". A carry past the first digit prepends a 1.
    if (sube) {
        QString todo = ent + frac;
        qsizetype i = todo.size() - 1;
        for (; i >= 0; --i) {
            if (todo[i] == QLatin1Char('9')) {
                todo[i] = QLatin1Char('0');
            } else {
                todo[i] = QChar(todo[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) todo.prepend(QLatin1Char('1'));
        // With n == 0, frac stays empty and every digit stays in ent.
        ent = todo.left(todo.size() - n);
        frac = todo.right(n);
    }
    return {ent, frac};
}

// Multiplies by 100 by moving the point two digits right in the text: "1.2345" gives "123.45", "3"
// gives "300" and "0.5" gives "050", whose leading zero AplicarSeccion strips.
QString PorCien(const QString& decimal) {
    const qsizetype p = decimal.indexOf(QLatin1Char('.'));
    const QString ent = p < 0 ? decimal : decimal.left(p);
    const QString frac = p < 0 ? QString() : decimal.mid(p + 1);
    const QString resto = frac.mid(2);
    return ent + frac.left(2).leftJustified(2, QLatin1Char('0')) +
           (resto.isEmpty() ? QString() : QStringLiteral(".") + resto);
}

// One section of a numeric pattern: literal text around the digits, required digit counts before
// and after the point, and whether grouping, a point, a percent or any placeholder appeared.
struct Seccion {
    QString prefijo, sufijo;
    int minEnteros = 0, minDecimales = 0, maxDecimales = 0;
    bool agrupar = false, punto = false, porcentaje = false, digitos = false;
};

QStringList Secciones(const QString& formato) {
    QStringList r;
    QString actual;
    bool comillas = false;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato[i];
        if (c == QLatin1Char('"')) comillas = !comillas;
        // A backslash and the character after it are copied together, so an escaped ';' or '"'
        // neither splits nor toggles quoting; LeerSeccion reads the escape later.
        if (c == QLatin1Char('\\') && i + 1 < formato.size()) {
            actual += c;
            actual += formato[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !comillas) {
            r << actual;
            actual.clear();
            continue;
        }
        actual += c;
    }
    // The last section is always appended, so the list has at least one entry even for an empty
    // format.
    r << actual;
    return r;
}

Seccion LeerSeccion(const QString& s) {
    Seccion r;
    // Literals before the first placeholder go to the prefix. A literal after placeholders began
    // goes to the suffix and ends the digit part, so a later '0', '#' or '.' is plain text.
    int estado = 0; // 0 before the digits, 1 among them, 2 after them
    auto literal = [&](const QString& l) {
        if (estado == 0) {
            r.prefijo += l;
        } else {
            estado = 2;
            r.sufijo += l;
        }
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const qsizetype fin = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype hasta = fin < 0 ? s.size() : fin;
            literal(s.mid(i + 1, hasta - i - 1));
            i = hasta;
        } else if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            literal(QString(s[++i]));
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && estado < 2) {
            estado = 1;
            r.digitos = true;
            if (!r.punto) {
                if (c == QLatin1Char('0')) ++r.minEnteros;
            } else {
                ++r.maxDecimales;
                if (c == QLatin1Char('0')) ++r.minDecimales;
            }
        } else if (c == QLatin1Char('.') && estado < 2 && !r.punto) {
            estado = 1;
            r.punto = true;
        } else if (c == QLatin1Char(',') && estado == 1) {
            if (!r.punto) r.agrupar = true;
        } else if (c == QLatin1Char('%')) {
            r.porcentaje = true;
            literal(QStringLiteral("%"));
        } else {
            literal(QString(c));
        }
    }
    return r;
}

QString Agrupar(const QString& ent, const QString& separador) {
    QString r;
    const qsizetype n = ent.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit that starts a group of three counted from the right:
        // "1234567" gives "1,234,567" with a comma separator.
        if (i > 0 && (n - i) % 3 == 0) r += separador;
        r += ent[i];
    }
    return r;
}

// The section applied to the magnitude; cero tells whether it rounded to zero.
QString AplicarSeccion(const Seccion& s, QString decimal, const QLocale& locale, bool* cero = nullptr) {
    // Zero is judged after rounding, so 0.004 under "0.00" counts as zero and PatronNumero adds no
    // minus.
    if (s.porcentaje) decimal = PorCien(decimal);
    auto [ent, frac] = Redondear(decimal, s.maxDecimales);
    if (cero) *cero = EsCero(ent) && EsCero(frac);
    // Extra decimals are kept only when not zero, down to minDecimales: "#.##" shows 1.5 as "1.5"
    // and 2 as "2.".
    while (frac.size() > s.minDecimales && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Leading zeros are stripped, then padded back to minEnteros, so a pattern with no '0' before
    // the point shows 0.5 as ".5".
    qsizetype i = 0;
    while (i < ent.size() && ent[i] == QLatin1Char('0'))
        ++i;
    ent = ent.mid(i);
    while (ent.size() < s.minEnteros)
        ent.prepend(QLatin1Char('0'));
    if (s.agrupar) ent = Agrupar(ent, locale.groupSeparator());
    QString cuerpo;
    // A section without placeholders prints only its literals, whatever the value.
    if (s.digitos) {
        cuerpo = ent;
        if (s.punto) cuerpo += locale.decimalPoint() + frac;
    }
    return s.prefijo + cuerpo + s.sufijo;
}

QString NumeroGeneral(const Valor& v, const QLocale& locale) {
    QString t;
    // A double prints with 15 significant digits, switching to exponent form for very large or
    // small values; exact decimal digits print unchanged.
    if (v.real) {
        t = QString::number(std::fabs(*v.real), 'g', 15).toUpper();
    } else {
        t = v.decimal;
    }
    t.replace(QLatin1Char('.'), locale.decimalPoint());
    return v.negativo && !EsCero(v.decimal) ? QStringLiteral("-") + t : t;
}

QString PatronNumero(const Valor& v, const QString& formato, const QLocale& locale) {
    const QStringList secciones = Secciones(formato);
    // The zero section is chosen on the unrounded value. The negative section prints the magnitude
    // with no minus added, since it carries its own text. Otherwise the first section applies,
    // with a minus unless rounding made the value zero.
    if (EsCero(v.decimal) && secciones.size() >= 3 && !secciones[2].isEmpty())
        return AplicarSeccion(LeerSeccion(secciones[2]), v.decimal, locale);
    if (v.negativo && secciones.size() >= 2 && !secciones[1].isEmpty())
        return AplicarSeccion(LeerSeccion(secciones[1]), v.decimal, locale);
    bool cero = false;
    const QString r = AplicarSeccion(LeerSeccion(secciones[0]), v.decimal, locale, &cero);
    return v.negativo && !cero ? QStringLiteral("-") + r : r;
}

// ---------------------------------------------------------------------------------------------
// Dates.

QString SinPunto(QString s) {
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

QString FechaCorta(const QDate& f, const QLocale& locale) {
    QString fmt = locale.dateFormat(QLocale::ShortFormat);
    // Short locale formats with a two-digit year are widened so dates print four digits: "M/d/yy"
    // becomes "M/d/yyyy".
    if (!fmt.contains(QLatin1String("yyyy"))) fmt.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(f, fmt);
}

QString FechaLarga(const QDate& f, const QLocale& locale) {
    return locale.toString(f, QLocale::LongFormat);
}

struct Ficha {
    char tipo; // d m y h n s, 'A' AM/PM, 'a' A/P, 'P' AMPM, 'M' minutes, 'L' literal
    int n = 0;
    QString literal;
};

QVector<Ficha> Fichas(const QString& p) {
    QVector<Ficha> r;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        // Quoted runs and backslash escapes become literal tokens; an unclosed quote runs to the
        // end.
        if (c == QLatin1Char('"')) {
            const qsizetype fin = p.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype hasta = fin < 0 ? p.size() : fin;
            r.append({'L', 0, p.mid(i + 1, hasta - i - 1)});
            i = hasta;
        } else if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            r.append({'L', 0, QString(p[++i])});
        } else if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            r.append({'A', 0, p.mid(i, 5)});
            i += 4;
        } else if (p.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            r.append({'P', 0, {}});
            i += 3;
        } else if (p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            r.append({'a', 0, p.mid(i, 3)});
            i += 2;
        } else if (QStringLiteral("dmyhns").contains(lc)) {
            int n = 1;
            // A run of one letter in either case becomes one token with its length: "dddd" is a
            // 'd' of 4 and "Dd" a 'd' of 2.
            while (i + 1 < p.size() && p[i + 1].toLower() == lc) {
                ++n;
                ++i;
            }
            r.append({char(lc.toLatin1()), n, {}});
        } else {
            r.append({'L', 0, QString(c)});
        }
    }
    // "m" and "mm" are minutes right after an hour or right before seconds.
    for (qsizetype i = 0; i < r.size(); ++i) {
        // Only "m" and "mm" can be minutes. The neighbours looked at skip literals, so in "h:mm"
        // or "mm:ss" they become 'M', while "d/mm/yy" stays a month.
        if (r[i].tipo != 'm' || r[i].n > 2) continue;
        qsizetype a = i - 1;
        while (a >= 0 && r[a].tipo == 'L')
            --a;
        qsizetype b = i + 1;
        while (b < r.size() && r[b].tipo == 'L')
            ++b;
        if ((a >= 0 && r[a].tipo == 'h') || (b < r.size() && r[b].tipo == 's')) r[i].tipo = 'M';
    }
    return r;
}

QString Dos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString PatronFecha(const Valor& v, const QString& patron, const QLocale& locale) {
    const QVector<Ficha> fichas = Fichas(patron);
    bool doce = false;
    for (const Ficha& f : fichas)
        if (f.tipo == 'A' || f.tipo == 'a' || f.tipo == 'P') doce = true;
    const QDate& d = v.fecha;
    const QTime& t = v.hora;
    int hora = t.hour();
    // With any AM/PM token, hours run 1 to 12: 0 and 12 both print as 12 and 13 as 1. Morning is
    // judged on the 24-hour value.
    if (doce) hora = hora % 12 == 0 ? 12 : hora % 12;
    const bool manana = t.hour() < 12;
    QString r;
    for (const Ficha& f : fichas) {
        switch (f.tipo) {
        case 'L':
            r += f.literal;
            break;
        // One or two 'd' give the day of the month, 3 and 4 the weekday name, 5 the short locale
        // date and 6 or more the long one.
        case 'd':
            if (f.n == 1)
                r += QString::number(d.day());
            else if (f.n == 2)
                r += Dos(d.day());
            else if (f.n == 3)
                r += SinPunto(locale.dayName(d.dayOfWeek(), QLocale::ShortFormat));
            else if (f.n == 4)
                r += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (f.n == 5)
                r += FechaCorta(d, locale);
            else
                r += FechaLarga(d, locale);
            break;
        case 'm':
            if (f.n == 1)
                r += QString::number(d.month());
            else if (f.n == 2)
                r += Dos(d.month());
            else if (f.n == 3)
                r += SinPunto(locale.monthName(d.month(), QLocale::ShortFormat));
            else
                r += locale.monthName(d.month(), QLocale::LongFormat);
            break;
        // One 'y' is the day of the year, two the year modulo 100, three or more the year padded
        // to four digits.
        case 'y':
            if (f.n == 1)
                r += QString::number(d.dayOfYear());
            else if (f.n == 2)
                r += Dos(d.year() % 100);
            else
                r += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h':
            r += f.n == 1 ? QString::number(hora) : Dos(hora);
            break;
        case 'M':
        case 'n':
            r += f.n == 1 ? QString::number(t.minute()) : Dos(t.minute());
            break;
        case 's':
            r += f.n == 1 ? QString::number(t.second()) : Dos(t.second());
            break;
        case 'A': {
            const QString s = manana ? QStringLiteral("AM") : QStringLiteral("PM");
            // The case of the marker in the pattern picks the case of the output: "am/pm" prints
            // "pm".
            r += f.literal[0].isUpper() ? s : s.toLower();
            break;
        }
        case 'a': {
            const QString s = manana ? QStringLiteral("A") : QStringLiteral("P");
            r += f.literal[0].isUpper() ? s : s.toLower();
            break;
        }
        // AMPM uses the locale's own texts instead of fixed letters.
        case 'P':
            r += manana ? locale.amText() : locale.pmText();
            break;
        default:
            break;
        }
    }
    return r;
}

QString FechaGeneral(const Valor& v, const QLocale& locale) {
    // A bare time prints as hh:nn:ss, a date without time as the short date, and a date with time
    // as both joined by a space.
    if (!v.conFecha) return PatronFecha(v, QStringLiteral("hh:nn:ss"), locale);
    if (!v.conHora) return FechaCorta(v.fecha, locale);
    return FechaCorta(v.fecha, locale) + QLatin1Char(' ') +
           PatronFecha(v, QStringLiteral("hh:nn:ss"), locale);
}

bool EsPatronFecha(const QString& formato) {
    bool comillas = false, fecha = false;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato[i];
        if (c == QLatin1Char('"')) comillas = !comillas;
        if (comillas) continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        // Any '0' or '#' outside quotes makes the format numeric even when date letters appear;
        // quoted text and escaped characters are ignored.
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
        if (QStringLiteral("dmyhnsDMYHNS").contains(c)) fecha = true;
    }
    return fecha;
}

bool Nombre(const QString& f, const char* nombre) {
    return f.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

bool EsNombreDeNumero(const QString& f) {
    // These names format numbers; a date given one of them falls back to the general date form in
    // Formatear.
    for (const char* n : {"General Number", "Currency", "Fixed", "Standard", "Percent"})
        if (Nombre(f, n)) return true;
    return false;
}

// Named date formats: the text, or nothing when the name is not one of them.
std::optional<QString> FechaConNombre(const Valor& v, const QString& f, const QLocale& locale) {
    // Names match regardless of case. Medium Date and all three time names use fixed patterns, not
    // locale formats.
    if (Nombre(f, "General Date")) return FechaGeneral(v, locale);
    if (Nombre(f, "Long Date")) return FechaLarga(v.fecha, locale);
    if (Nombre(f, "Medium Date")) return PatronFecha(v, QStringLiteral("dd-mmm-yy"), locale);
    if (Nombre(f, "Short Date")) return FechaCorta(v.fecha, locale);
    if (Nombre(f, "Long Time")) return PatronFecha(v, QStringLiteral("hh:nn:ss"), locale);
    if (Nombre(f, "Medium Time")) return PatronFecha(v, QStringLiteral("hh:nn AM/PM"), locale);
    if (Nombre(f, "Short Time")) return PatronFecha(v, QStringLiteral("hh:nn"), locale);
    return std::nullopt;
}

std::optional<QString> NumeroConNombre(const Valor& v, const QString& f, const QLocale& locale) {
    if (Nombre(f, "General Number")) return NumeroGeneral(v, locale);
    // Currency goes through a double and the locale's symbol with two decimals rather than through
    // the digit patterns.
    if (Nombre(f, "Currency")) return locale.toCurrencyString(ComoDouble(v), locale.currencySymbol(), 2);
    if (Nombre(f, "Fixed")) return PatronNumero(v, QStringLiteral("0.00"), locale);
    if (Nombre(f, "Standard")) return PatronNumero(v, QStringLiteral("#,##0.00"), locale);
    if (Nombre(f, "Percent")) return PatronNumero(v, QStringLiteral("0.00%"), locale);
    return std::nullopt;
}

} // namespace

QString Formatear(const QVariant& valor, const QString& formato, const QLocale& locale) {
    // The format is trimmed before both the named-format match and the pattern readers.
    const QString f = formato.trimmed();
    const Valor v = Convertir(valor, !f.isEmpty());
    switch (v.tipo) {
    case Valor::Nulo:
        return {};
    case Valor::Texto:
        return v.texto;
    case Valor::Numero: {
        if (f.isEmpty()) return NumeroGeneral(v, locale);
        if (auto r = NumeroConNombre(v, f, locale)) return *r;
        // A number that matches no number name is read as a day serial, so 45000 under
        // "dd/mm/yyyy" prints as a date; only a format with no date letters, or with '0' or '#',
        // is a numeric pattern.
        const Valor fecha = FechaDeSerial(v);
        if (auto r = FechaConNombre(fecha, f, locale)) return *r;
        if (EsPatronFecha(f)) return PatronFecha(fecha, f, locale);
        return PatronNumero(v, f, locale);
    }
    case Valor::Fecha: {
        if (f.isEmpty()) return FechaGeneral(v, locale);
        if (auto r = FechaConNombre(v, f, locale)) return *r;
        // Dates never take numeric patterns: number names and formats without date letters give
        // the general date form.
        if (EsNombreDeNumero(f) || !EsPatronFecha(f)) return FechaGeneral(v, locale);
        return PatronFecha(v, f, locale);
    }
    }
    return {};
}

QVariant ValorDeTexto(const QString& texto, const QLocale& locale) {
    const QString t = texto.trimmed();
    // Empty or blank text reads as no value, a null QVariant.
    if (t.isEmpty()) return {};
    if (const auto f = FechaIso(t)) {
        // An ISO text with a time gives a QDateTime, one without gives a QDate, and so does a time
        // of exactly 00:00.
        if (f->conHora) return QDateTime(f->fecha, f->hora);
        return f->fecha;
    }
    // Dates before numbers: "12.03.2014" would read as a number with a point as group separator.
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,4})([-/.])(\d{1,2})\2(\d{1,4})$)"));
    const auto m = re.match(t);
    if (m.hasMatch()) {
        const QString a = m.captured(1), b = m.captured(3), c = m.captured(4);
        // A four-digit first part always means year-month-day, with no second reading when that
        // date is invalid.
        if (a.size() == 4) {
            const QDate f(a.toInt(), b.toInt(), c.toInt());
            if (f.isValid()) return f;
            return {};
        }
        int anio = c.toInt();
        // Two-digit years below 30 go to the 2000s and the rest to the 1900s: "24" is 2024, "85"
        // is 1985. Longer years are taken as written.
        if (c.size() <= 2) anio += anio < 30 ? 2000 : 1900;
        const QString corto = locale.dateFormat(QLocale::ShortFormat);
        // The locale's short date pattern decides whether the first number is the month: 'M'
        // before 'd' means month first.
        const bool mesPrimero = corto.indexOf(QLatin1Char('M')) < corto.indexOf(QLatin1Char('d'));
        const QDate f1 = mesPrimero ? QDate(anio, a.toInt(), b.toInt()) : QDate(anio, b.toInt(), a.toInt());
        if (f1.isValid()) return f1;
        // If that reading is impossible the other order is tried, so "13/05/2014" is 13 May even
        // in a month-first locale. If both fail, the text gives no value without trying money.
        const QDate f2 = mesPrimero ? QDate(anio, b.toInt(), a.toInt()) : QDate(anio, a.toInt(), b.toInt());
        if (f2.isValid()) return f2;
        return {};
    }
    // Anything not shaped like a date goes to TextoAMoneda; when it gives nothing, so does this
    // function.
    if (const auto n = TextoAMoneda(t, locale)) return QVariant::fromValue(*n);
    return {};
}
