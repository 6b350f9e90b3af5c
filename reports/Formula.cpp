/*
 * Parses a selection formula with a single forward scan: Lector keeps one index into the text, and
 * each reading step checks the character under it, consumes what it recognises and leaves the
 * index just past it. Leer alternates between a term ({table.column}, operator, literal) and the
 * word AND until the text ends. Any unexpected character throws ErrorEjecucion through Fallar,
 * which reports the index at that moment as a 1-based position. AnalizarFormula is the only entry
 * point; it returns the terms in the order written, or none for a blank text.
 */
#include "reports/Formula.h"

#include "common/ErrorEjecucion.h"
#include "common/Errores.h"

namespace {

// Holds only a reference to the text, so the text must outlive the reader; AnalizarFormula uses it
// as a temporary inside one expression.
class Lector {
public:
    explicit Lector(const QString& texto) : m_t(texto) {}

    // A text with at least one term must alternate term and AND and end right after a term. A
    // trailing "AND " reaches Termino at the end of the text, where Actual gives a null character
    // and the '{' check fails.
    QVector<TerminoFormula> Leer() {
        QVector<TerminoFormula> terminos;
        Blancos();
        if (Fin()) return terminos;
        for (;;) {
            terminos.append(Termino());
            Blancos();
            if (Fin()) return terminos;
            if (!PalabraAnd()) Fallar(QStringLiteral("se esperaba AND entre dos condiciones"));
        }
    }

private:
    // The position is m_i + 1, so a fault at the first character is reported as position 1.
    [[noreturn]] void Fallar(const QString& motivo) const {
        throw ErrorEjecucion(
            NumErr::FormulaInforme,
            QStringLiteral("Fórmula de selección inválida (posición %1): %2.").arg(m_i + 1).arg(motivo),
            QStringLiteral("ReportPrinter"));
    }
    bool Fin() const { return m_i >= m_t.size(); }
    // Past the end this yields a null QChar, which matches none of the characters callers test
    // for, so they need no bounds checks of their own.
    QChar Actual() const { return Fin() ? QChar() : m_t.at(m_i); }
    void Blancos() {
        while (!Fin() && Actual().isSpace())
            ++m_i;
    }
    // Only ASCII letters and the underscore count, so names with accented letters are rejected.
    static bool EsLetra(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
    static bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

    QString Identificador() {
        if (!EsLetra(Actual())) Fallar(QStringLiteral("se esperaba el nombre de una tabla o columna"));
        const qsizetype inicio = m_i;
        while (!Fin() && (EsLetra(Actual()) || EsDigito(Actual())))
            ++m_i;
        return m_t.mid(inicio, m_i - inicio);
    }

    // The word is matched in any case, so "and" and "And" are also accepted. When AND is the last
    // thing in the text it is accepted here, and the following Termino then fails.
    bool PalabraAnd() {
        // " AND " needs blanks (or a brace) around it, so "ANDX" is not taken for it.
        if (m_t.mid(m_i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0) return false;
        const qsizetype despues = m_i + 3;
        if (despues < m_t.size() && !m_t.at(despues).isSpace() && m_t.at(despues) != u'{') return false;
        m_i = despues;
        return true;
    }

    // Blanks are skipped before the brace and around the operator, but not inside the braces: "{
    // T.C }" fails because Identificador needs a letter at once.
    TerminoFormula Termino() {
        TerminoFormula t;
        Blancos();
        if (Actual() != u'{') Fallar(QStringLiteral("se esperaba {TABLA.COLUMNA}"));
        ++m_i;
        t.tabla = Identificador();
        if (Actual() != u'.') Fallar(QStringLiteral("se esperaba un punto entre la tabla y la columna"));
        ++m_i;
        t.columna = Identificador();
        if (Actual() != u'}') Fallar(QStringLiteral("se esperaba } después de la columna"));
        ++m_i;
        Blancos();
        t.operador = Operador();
        Blancos();
        t.valor = Literal();
        return t;
    }

    // The two-character operators are tried first, so "<=5" is read as "<=" and not as "<"
    // followed by a stray "=".
    QString Operador() {
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QLatin1String o(op);
            if (m_t.mid(m_i, o.size()) == o) {
                m_i += o.size();
                return QString(o);
            }
        }
        Fallar(QStringLiteral("se esperaba un operador de comparación (=, <>, <, >, <=, >=)"));
    }

    // A quoted text turns a doubled apostrophe into one, so 'O''Brien' gives O'Brien. A number is
    // an optional minus, digits and an optional fraction, with no plus sign, exponent or blank
    // after the minus: "12" gives qlonglong 12 and "-3.50" gives double -3.5.
    QVariant Literal() {
        if (Actual() == u'\'') {
            ++m_i;
            // Not a null text: '' compares with the empty text, while a null would bind as NULL.
            QString texto = QLatin1String("");
            for (;;) {
                if (Fin()) Fallar(QStringLiteral("falta el apóstrofo que cierra el texto"));
                if (Actual() == u'\'') {
                    if (m_i + 1 < m_t.size() && m_t.at(m_i + 1) == u'\'') {
                        texto += u'\'';
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    return texto;
                }
                texto += Actual();
                ++m_i;
            }
        }
        const qsizetype inicio = m_i;
        if (Actual() == u'-') ++m_i;
        if (!EsDigito(Actual())) {
            // The index goes back to the start of the literal, so the reported position points at
            // the literal rather than past a lone minus.
            m_i = inicio;
            Fallar(QStringLiteral("se esperaba un número o un texto entre apóstrofos"));
        }
        while (EsDigito(Actual()))
            ++m_i;
        bool decimal = false;
        if (Actual() == u'.') {
            decimal = true;
            ++m_i;
            if (!EsDigito(Actual()))
                Fallar(QStringLiteral("se esperaba un dígito después del punto decimal"));
            while (EsDigito(Actual()))
                ++m_i;
        }
        // Without this check, "12abc" would stop at the letters and be reported later as a missing
        // AND.
        if (EsLetra(Actual())) Fallar(QStringLiteral("un número no puede llevar letras"));
        const QString numero = m_t.mid(inicio, m_i - inicio);
        bool ok = false;
        if (decimal) {
            const double d = numero.toDouble(&ok);
            if (ok) return d;
        } else {
            const qlonglong n = numero.toLongLong(&ok);
            if (ok) return n;
        }
        // Reached only when the conversion fails, for example with integer digits too large for
        // qlonglong; the position again points at the start of the number.
        m_i = inicio;
        Fallar(QStringLiteral("número fuera de rango"));
    }

    const QString& m_t;
    qsizetype m_i = 0;
};

} // namespace

QVector<TerminoFormula> AnalizarFormula(const QString& formula) {
    return Lector(formula).Leer();
}
