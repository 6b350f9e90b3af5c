/*
 * Translates statements written in the program's single dialect by first cutting the text into
 * tokens that keep every character, then nesting them into a tree of parenthesised groups,
 * rewriting the tree bottom-up and writing it back out. Only bracketed names, date functions and
 * '+' chains are rewritten; every other token's text is emitted as read, so the untouched parts
 * come back unchanged. A group is rewritten before its parent, because whether a group joins
 * strings decides how a '+' beside it is translated. A statement holding none of the triggering
 * tokens never reaches the tree.
 */
#include "data/Dialecto.h"

#include <QSet>
#include <vector>

namespace {

bool EmpiezaNombre(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

// A '$' may continue a bare word but never start one.
bool SigueNombre(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

// ASCII digits only; QChar::isDigit would also accept digits of other scripts.
bool EsDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A node is a token or a parenthesised group (its opening token, its content and its closing
// text, empty when the statement never closes it).
struct Nodo {
    Token token;
    bool grupo = false;
    std::vector<Nodo> hijos;
    QString cierre;
    bool concatena = false; // the group's own level joins strings
};

// The index i is shared by every level of the recursion: a nested call stops at its ')' without
// consuming it, so the caller records that text as the group's cierre and steps past it. At the
// top (dentro false) a ')' has no group to close and becomes an ordinary node. Example: a(b)c
// gives a, a group holding b with cierre ')', and c; a(b with no ')' leaves the group's cierre
// empty.
std::vector<Nodo> Agrupar(const QVector<Token>& tokens, qsizetype& i, bool dentro) {
    std::vector<Nodo> lista;
    while (i < tokens.size()) {
        const Token& t = tokens[i];
        if (t.tipo == TipoToken::AbreParentesis) {
            Nodo g;
            g.token = t;
            g.grupo = true;
            ++i;
            g.hijos = Agrupar(tokens, i, true);
            if (i < tokens.size()) {
                g.cierre = tokens[i].texto;
                ++i;
            }
            lista.push_back(std::move(g));
            continue;
        }
        if (t.tipo == TipoToken::CierraParentesis && dentro) return lista;
        Nodo n;
        n.token = t;
        lista.push_back(std::move(n));
        ++i;
    }
    return lista;
}

// Writes each node's token text, and for a group its content and cierre after its '(' token, so an
// untouched tree reproduces the tokens' text exactly.
void Escribir(const std::vector<Nodo>& lista, QString& salida) {
    for (const Nodo& n : lista) {
        salida += n.token.texto;
        if (n.grupo) {
            Escribir(n.hijos, salida);
            salida += n.cierre;
        }
    }
}

QString Texto(const std::vector<Nodo>& lista) {
    QString s;
    Escribir(lista, s);
    return s;
}

// Groups always count; blanks and comments neither separate nor form operands.
bool Significativo(const Nodo& n) {
    return n.grupo || (n.token.tipo != TipoToken::Espacio && n.token.tipo != TipoToken::Comentario);
}

bool EsOperador(const Nodo& n, const char* op) {
    return !n.grupo && n.token.tipo == TipoToken::Operador && n.token.texto == QLatin1String(op);
}

// Words that end an operand chain: clause and logical keywords.
bool EsPalabraLimite(const Nodo& n) {
    // Compared upper-cased, so where, Where and WHERE all end a chain; a group never does.
    static const QSet<QString> palabras = {
        QStringLiteral("SELECT"),   QStringLiteral("FROM"),   QStringLiteral("WHERE"),
        QStringLiteral("AND"),      QStringLiteral("OR"),     QStringLiteral("NOT"),
        QStringLiteral("AS"),       QStringLiteral("ON"),     QStringLiteral("JOIN"),
        QStringLiteral("LEFT"),     QStringLiteral("RIGHT"),  QStringLiteral("INNER"),
        QStringLiteral("OUTER"),    QStringLiteral("FULL"),   QStringLiteral("CROSS"),
        QStringLiteral("GROUP"),    QStringLiteral("ORDER"),  QStringLiteral("BY"),
        QStringLiteral("HAVING"),   QStringLiteral("UNION"),  QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"), QStringLiteral("INTO"),   QStringLiteral("VALUES"),
        QStringLiteral("SET"),      QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("INSERT"),   QStringLiteral("CASE"),   QStringLiteral("WHEN"),
        QStringLiteral("THEN"),     QStringLiteral("ELSE"),   QStringLiteral("END"),
        QStringLiteral("IS"),       QStringLiteral("LIKE"),   QStringLiteral("IN"),
        QStringLiteral("BETWEEN"),  QStringLiteral("EXISTS"), QStringLiteral("ASC"),
        QStringLiteral("DESC"),     QStringLiteral("LIMIT"),  QStringLiteral("TOP"),
        QStringLiteral("COLLATE")};
    return !n.grupo && n.token.tipo == TipoToken::Identificador && palabras.contains(n.token.texto.toUpper());
}

// A chain stops at a comma, a comparison, ';' or a keyword, so a '+' joins only operands between
// two such boundaries; arithmetic operators such as '-' or '*' do not stop it.
bool EsLimite(const Nodo& n) {
    if (n.grupo) return false;
    if (n.token.tipo == TipoToken::Coma) return true;
    if (n.token.tipo == TipoToken::Operador) {
        static const QSet<QString> ops = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                          QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                          QStringLiteral("!="), QStringLiteral(";")};
        return ops.contains(n.token.texto);
    }
    return EsPalabraLimite(n);
}

// An operand that certainly is a string: a literal, or a group whose content joins strings.
bool EsOperandoTexto(const std::vector<Nodo>& lista, const std::vector<qsizetype>& indices) {
    // An operand of several significant nodes, such as a*b or a function name with its group, is
    // never taken as text; only a single string literal, or a single group whose own '+' became
    // '||', is. A group holding just a literal, ('x'), does not count, because its level had no
    // '+' to change.
    if (indices.size() != 1) return false;
    const Nodo& n = lista[indices.front()];
    if (n.grupo) return n.concatena;
    return n.token.tipo == TipoToken::Cadena;
}

// In each chain of operands joined by '+', when one operand is a string every '+' joins strings.
bool TraducirConcatenacion(std::vector<Nodo>& lista) {
    bool cambio = false;
    qsizetype i = 0;
    const qsizetype n = qsizetype(lista.size());
    while (i < n) {
        // One segment: from i up to the next boundary.
        qsizetype fin = i;
        while (fin < n && !EsLimite(lista[fin]))
            ++fin;
        // mas holds the positions of the '+' that separate operands; operandos the significant
        // nodes of each operand, starting with one empty operand.
        std::vector<qsizetype> mas;
        std::vector<std::vector<qsizetype>> operandos(1);
        for (qsizetype k = i; k < fin; ++k) {
            if (!Significativo(lista[k])) continue;
            // A '+' that opens an operand, or follows another operator, is a sign and stays inside
            // the operand: in a * +b it follows '*', so the whole chain is one operand and no
            // joining is considered.
            if (EsOperador(lista[k], "+") && !operandos.back().empty()) {
                const Nodo& previo = lista[operandos.back().back()];
                const bool previoEsOperador = !previo.grupo && previo.token.tipo == TipoToken::Operador;
                if (!previoEsOperador) {
                    mas.push_back(k);
                    operandos.emplace_back();
                    continue;
                }
            }
            operandos.back().push_back(k);
        }
        bool texto = false;
        for (const auto& op : operandos)
            if (EsOperandoTexto(lista, op)) texto = true;
        // Example: NOMBRE + ' ' + APELLIDO has operands NOMBRE, ' ' and APELLIDO; the literal
        // turns both '+' into '||'. A + B, with no literal among its operands, is left as
        // addition.
        if (texto && !mas.empty()) {
            for (qsizetype k : mas)
                lista[k].token.texto = QStringLiteral("||");
            cambio = true;
        }
        // Steps over the boundary node itself, which belongs to no chain.
        i = fin + 1;
    }
    return cambio;
}

// PostgreSQL reads the part with EXTRACT; any other engine gets SQLite's strftime, whose text such
// as '03' the cast turns into 3, so MONTH(LIQ_FEC) becomes CAST(strftime('%m', LIQ_FEC) AS
// INTEGER). Any name other than MONTH or YEAR is formatted as a day. The multi-argument arg()
// fills %1 and %2 in one pass, so a '%' inside the argument text is never read as a placeholder.
QString FuncionFecha(const QString& nombre, const QString& argumento, Motor motor) {
    const QString parte = nombre.toUpper();
    if (motor == Motor::PostgreSql)
        return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(parte, argumento);
    const QString formato = parte == QLatin1String("MONTH")  ? QStringLiteral("%m")
                            : parte == QLatin1String("YEAR") ? QStringLiteral("%Y")
                                                             : QStringLiteral("%d");
    return QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(formato, argumento);
}

QString NombreSinCorchetes(const QString& texto, Motor motor) {
    // Drops the '[' and, when present, the closing ']' (an unterminated name runs to the end of
    // the text): [ab], of size 4, gives mid(1, 2), "ab", and so does [ab. A doubled ']]' inside
    // then stands for one ']'.
    QString nombre = texto.mid(1, texto.endsWith(QLatin1Char(']')) ? texto.size() - 2 : texto.size() - 1);
    nombre.replace(QStringLiteral("]]"), QStringLiteral("]"));
    bool simple = !nombre.isEmpty() && EmpiezaNombre(nombre[0]);
    for (QChar c : nombre)
        if (!SigueNombre(c)) simple = false;
    // A plain name stays unquoted so that the server folds it like every other name.
    if (simple && motor == Motor::PostgreSql) return nombre;
    // Every other name, and every name on other engines, is double-quoted with any inner '"'
    // doubled: [Mes Año] becomes "Mes Año", [LIQ_MES] becomes "LIQ_MES" outside PostgreSQL, and []
    // becomes "".
    nombre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + nombre + QLatin1Char('"');
}

// Returns whether this level joins strings.
bool Traducir(std::vector<Nodo>& lista, Motor motor) {
    // Children first, so each group's concatena is known before this level's chains are examined,
    // and a date call's argument is already translated when its text is taken.
    for (Nodo& n : lista)
        if (n.grupo) n.concatena = Traducir(n.hijos, motor);

    static const QSet<QString> funcionesFecha = {QStringLiteral("MONTH"), QStringLiteral("YEAR"),
                                                 QStringLiteral("DAY")};
    for (qsizetype i = 0; i < qsizetype(lista.size()); ++i) {
        Nodo& n = lista[i];
        if (n.grupo) continue;
        if (n.token.tipo == TipoToken::NombreCorchete) {
            n.token.tipo = TipoToken::NombreCitado;
            n.token.texto = NombreSinCorchetes(n.token.texto, motor);
            continue;
        }
        if (n.token.tipo != TipoToken::Identificador || !funcionesFecha.contains(n.token.texto.toUpper()))
            continue;
        // A call: the name, optional blanks, the parenthesised argument; not a qualified name.
        qsizetype previo = i - 1;
        while (previo >= 0 && !Significativo(lista[previo]))
            --previo;
        if (previo >= 0 && EsOperador(lista[previo], ".")) continue;
        qsizetype sig = i + 1;
        while (sig < qsizetype(lista.size()) && !lista[sig].grupo && !Significativo(lista[sig]))
            ++sig;
        // Without a group right after the name (only blanks and comments may come between), the
        // word is ordinary, for instance a column named DAY.
        if (sig >= qsizetype(lista.size()) || !lista[sig].grupo) continue;
        Nodo llamada;
        llamada.token = {TipoToken::Identificador,
                         FuncionFecha(n.token.texto, Texto(lista[sig].hijos), motor)};
        // The name, the skipped blanks and the group become one identifier token holding the whole
        // call, whose own ')' takes the place of the group's cierre; the loop then resumes at the
        // node after it. Being an identifier, the call is never taken as a text operand.
        lista[i] = std::move(llamada);
        lista.erase(lista.begin() + i + 1, lista.begin() + sig + 1);
    }
    return TraducirConcatenacion(lista);
}

} // namespace

QVector<Token> TokenizarSql(const QString& sql) {
    QVector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Each token's text is the slice from its start up to the current position, so together the
    // tokens cover every character.
    auto agregar = [&](TipoToken tipo, qsizetype desde) {
        tokens.push_back({tipo, sql.mid(desde, i - desde)});
    };
    while (i < n) {
        const qsizetype inicio = i;
        const QChar c = sql[i];
        const QChar sig = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            agregar(TipoToken::Espacio, inicio);
        } else if (c == QLatin1Char('-') && sig == QLatin1Char('-')) {
            // A line comment stops before the newline, which then begins a blank token.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            agregar(TipoToken::Comentario, inicio);
        } else if (c == QLatin1Char('/') && sig == QLatin1Char('*')) {
            const qsizetype fin = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment takes the rest of the text.
            i = fin < 0 ? n : fin + 2;
            agregar(TipoToken::Comentario, inicio);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == cierre) {
                    // A doubled closing character is an escaped one inside the same token:
                    // 'O''Brien' is one string, and [a]]b] one bracketed name.
                    if (i + 1 < n && sql[i + 1] == cierre) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            agregar(c == QLatin1Char('\'')  ? TipoToken::Cadena
                    : c == QLatin1Char('"') ? TipoToken::NombreCitado
                                            : TipoToken::NombreCorchete,
                    inicio);
        } else if (EsDigito(c) || (c == QLatin1Char('.') && EsDigito(sig))) {
            while (i < n && (EsDigito(sql[i]) || sql[i] == QLatin1Char('.')))
                ++i;
            // An exponent is taken only when a digit follows the e and its optional sign: 1e5 and
            // 2.5E-3 are single numbers, while in 2E the E is left to start an identifier.
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-'))) ++j;
                if (j < n && EsDigito(sql[j])) {
                    i = j;
                    while (i < n && EsDigito(sql[i]))
                        ++i;
                }
            }
            agregar(TipoToken::Numero, inicio);
        } else if (EmpiezaNombre(c)) {
            while (i < n && SigueNombre(sql[i]))
                ++i;
            agregar(TipoToken::Identificador, inicio);
        } else if (c == QLatin1Char('(')) {
            ++i;
            agregar(TipoToken::AbreParentesis, inicio);
        } else if (c == QLatin1Char(')')) {
            ++i;
            agregar(TipoToken::CierraParentesis, inicio);
        } else if (c == QLatin1Char(',')) {
            ++i;
            agregar(TipoToken::Coma, inicio);
        } else {
            static const QStringList dobles = {QStringLiteral("<>"), QStringLiteral("<="),
                                               QStringLiteral(">="), QStringLiteral("!="),
                                               QStringLiteral("||"), QStringLiteral("::")};
            // A pair from the list is one token, any other character a token by itself: a<>b
            // yields '<>', while =< yields '=' and then '<'.
            const QString par = sql.mid(i, 2);
            i += dobles.contains(par) ? 2 : 1;
            agregar(TipoToken::Operador, inicio);
        }
    }
    return tokens;
}

QString TraducirSql(const QString& sql, Motor motor) {
    const QVector<Token> tokens = TokenizarSql(sql);
    // A quick scan first: only bracketed names, '+' and the three date words can need rewriting,
    // so any other statement is returned as it came, without building a tree.
    bool hayTrabajo = false;
    for (const Token& t : tokens) {
        if (t.tipo == TipoToken::NombreCorchete ||
            (t.tipo == TipoToken::Operador && t.texto == QLatin1String("+")) ||
            (t.tipo == TipoToken::Identificador &&
             (t.texto.compare(QLatin1String("MONTH"), Qt::CaseInsensitive) == 0 ||
              t.texto.compare(QLatin1String("YEAR"), Qt::CaseInsensitive) == 0 ||
              t.texto.compare(QLatin1String("DAY"), Qt::CaseInsensitive) == 0))) {
            hayTrabajo = true;
            break;
        }
    }
    if (!hayTrabajo) return sql;
    qsizetype i = 0;
    // At the top a stray ')' stays a plain token; the engine reports it.
    std::vector<Nodo> arbol = Agrupar(tokens, i, false);
    // The top level's result is not needed; its chains are rewritten in place.
    Traducir(arbol, motor);
    return Texto(arbol);
}
