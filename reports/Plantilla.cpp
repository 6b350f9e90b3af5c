/*
 * Parses the text of a report template, one instruction per line, into a Plantilla: page, margin
 * and font, the tables with their aliases and column names, the main and detail tables with their
 * link keys and order, joins, named calculations, grouping, CSV columns, and bands holding text,
 * line and box elements. Each line is split into tokens by Partir and dispatched on its first
 * word. Any ErrorLinea raised while reading a line is rethrown as ErrorEjecucion with the template
 * name and the 1-based line number. Texts and expressions become ExpresionInforme trees via
 * LectorExpresion, and every ALIAS.COLUMNA reference must name a table declared on an earlier
 * TABLA line. LeerPlantilla finds and reads the file as UTF-8 and hands the text to
 * AnalizarPlantilla.
 */
#include "reports/Plantilla.h"

#include "common/ErrorEjecucion.h"
#include "common/Errores.h"
#include "common/Rutas.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Source tag passed with every ErrorEjecucion raised in this file.
const QString Origen = QStringLiteral("ReportPrinter");

// entreComillas keeps a quoted word from being read as a keyword or a number: Es and Numero both
// reject quoted tokens.
struct Token {
    QString texto;
    bool entreComillas = false;
};

// Carries only the reason; AnalizarPlantilla catches it per line and adds the template name and
// line number.
class ErrorLinea {
public:
    QString motivo;
};

[[noreturn]] void Fallar(const QString& motivo) {
    throw ErrorLinea{motivo};
}

// Splits on whitespace. A '#' where a token would start ends the line, so "ab#c" stays one token.
// A quoted token may hold spaces, and a doubled quote stands for one: "a ""b"" c" gives a "b" c. A
// quote left open fails, and "" gives an empty quoted token.
QVector<Token> Partir(const QString& linea) {
    QVector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = linea.size();
    while (i < n) {
        if (linea.at(i).isSpace()) {
            ++i;
            continue;
        }
        if (linea.at(i) == u'#') break;
        Token t;
        if (linea.at(i) == u'"') {
            t.entreComillas = true;
            ++i;
            for (;;) {
                if (i >= n) Fallar(QStringLiteral("falta la comilla que cierra el texto"));
                if (linea.at(i) == u'"') {
                    if (i + 1 < n && linea.at(i + 1) == u'"') {
                        t.texto += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.texto += linea.at(i++);
            }
        } else {
            while (i < n && !linea.at(i).isSpace())
                t.texto += linea.at(i++);
        }
        tokens.append(t);
    }
    return tokens;
}

double Numero(const Token& t) {
    bool ok = false;
    const double v = t.texto.toDouble(&ok);
    if (!ok || t.entreComillas)
        Fallar(QStringLiteral("se esperaba un número y se encontró '%1'").arg(t.texto));
    return v;
}

// The pattern is built once; names are ASCII letters, digits and '_', not starting with a digit.
bool EsIdentificador(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QString Identificador(const QString& s) {
    if (!EsIdentificador(s)) Fallar(QStringLiteral("'%1' no es un nombre válido").arg(s));
    return s;
}

// ALIAS.COLUMNA
QPair<QString, QString> Referencia(const QString& s) {
    // Splits at the first dot: "F.NUM" gives (F, NUM). A missing or leading dot fails, and a
    // second dot lands in the column part and fails Identificador.
    const qsizetype punto = s.indexOf(u'.');
    if (punto <= 0) Fallar(QStringLiteral("se esperaba TABLA.COLUMNA y se encontró '%1'").arg(s));
    return {Identificador(s.left(punto)), Identificador(s.mid(punto + 1))};
}

// Returns the left name, then the alias and column of the right side: "NUM=F.NUM" gives {NUM, F,
// NUM}. A missing or leading '=' fails.
Enlace LeerEnlace(const QString& s) {
    const qsizetype igual = s.indexOf(u'=');
    if (igual <= 0) Fallar(QStringLiteral("se esperaba COLUMNA=TABLA.COLUMNA y se encontró '%1'").arg(s));
    const auto ref = Referencia(s.mid(igual + 1));
    return {Identificador(s.left(igual)), ref.first, ref.second};
}

// Empty parts are dropped, so "A,,B" gives A and B, but " , " trims to an empty name and fails.
QStringList Columnas(const QString& s) {
    QStringList r;
    for (const QString& c : s.split(u',', Qt::SkipEmptyParts))
        r.append(Identificador(c.trimmed()));
    return r;
}

// The expression grammar: suma := termino (('+'|'-') termino)*; termino := numero | ALIAS.COL |
// NOMBRE | POSITIVO '(' suma ',' suma ')' | '(' suma ')'.
class LectorExpresion {
public:
    // Keeps a reference to the text, not a copy, so the text must outlive the reader; each use
    // here reads within one statement.
    explicit LectorExpresion(const QString& t) : m_t(t) {}
    // The whole text must be consumed: "A.B C" fails reporting that 'C' is left over.
    PtrExpresion Leer() {
        auto e = Suma();
        Blancos();
        if (m_i < m_t.size())
            Fallar(QStringLiteral("sobra '%1' en la expresión '%2'").arg(m_t.mid(m_i), m_t));
        return e;
    }

private:
    void Blancos() {
        while (m_i < m_t.size() && m_t.at(m_i).isSpace())
            ++m_i;
    }
    // Builds left-associative trees: "1-2+3" becomes Suma(Resta(1,2),3).
    PtrExpresion Suma() {
        auto izq = Termino();
        for (;;) {
            Blancos();
            if (m_i >= m_t.size() || (m_t.at(m_i) != u'+' && m_t.at(m_i) != u'-')) return izq;
            auto e = std::make_shared<ExpresionInforme>();
            e->tipo = m_t.at(m_i) == u'+' ? ExpresionInforme::Tipo::Suma : ExpresionInforme::Tipo::Resta;
            ++m_i;
            e->a = izq;
            e->b = Termino();
            izq = e;
        }
    }
    // Skips blanks before the expected character.
    void Esperar(QChar c) {
        Blancos();
        if (m_i >= m_t.size() || m_t.at(m_i) != c)
            Fallar(QStringLiteral("se esperaba '%1' en la expresión '%2'").arg(c).arg(m_t));
        ++m_i;
    }
    // Each call consumes one term; a parenthesised sum returns the inner tree directly, with no
    // node of its own.
    PtrExpresion Termino() {
        Blancos();
        auto e = std::make_shared<ExpresionInforme>();
        if (m_i >= m_t.size()) Fallar(QStringLiteral("expresión incompleta: '%1'").arg(m_t));
        const QChar c = m_t.at(m_i);
        if (c == u'(') {
            ++m_i;
            auto dentro = Suma();
            Esperar(u')');
            return dentro;
        }
        if (c.isDigit()) {
            const qsizetype inicio = m_i;
            while (m_i < m_t.size() && (m_t.at(m_i).isDigit() || m_t.at(m_i) == u'.'))
                ++m_i;
            e->tipo = ExpresionInforme::Tipo::Numero;
            bool ok = false;
            e->numero = m_t.mid(inicio, m_i - inicio).toDouble(&ok);
            if (!ok) Fallar(QStringLiteral("número inválido en '%1'").arg(m_t));
            return e;
        }
        // A word may contain dots; any dot makes it an ALIAS.COLUMNA reference.
        const qsizetype inicio = m_i;
        while (m_i < m_t.size() &&
               (m_t.at(m_i).isLetterOrNumber() || m_t.at(m_i) == u'_' || m_t.at(m_i) == u'.'))
            ++m_i;
        const QString palabra = m_t.mid(inicio, m_i - inicio);
        if (palabra.isEmpty()) Fallar(QStringLiteral("carácter inesperado '%1' en '%2'").arg(c).arg(m_t));
        if (palabra.contains(u'.')) {
            const auto ref = Referencia(palabra);
            e->tipo = ExpresionInforme::Tipo::Campo;
            e->alias = ref.first;
            e->nombre = ref.second;
            return e;
        }
        // Validates the word, which rejects non-ASCII letters that isLetterOrNumber accepted.
        Identificador(palabra);
        // POSITIVO, in any case, takes two comma-separated sums inside parentheses.
        if (palabra.compare(QLatin1String("POSITIVO"), Qt::CaseInsensitive) == 0) {
            Esperar(u'(');
            e->tipo = ExpresionInforme::Tipo::Positivo;
            e->a = Suma();
            Esperar(u',');
            e->b = Suma();
            Esperar(u')');
            return e;
        }
        // Other names are stored upper-cased, as CALCULO names are, so they match whatever case
        // each is written in.
        e->tipo = ExpresionInforme::Tipo::Variable;
        e->nombre = palabra.toUpper();
        return e;
    }
    const QString& m_t;
    qsizetype m_i = 0;
};

CampoTexto LeerCampo(const QString& contenido) {
    CampoTexto c;
    QString resto = contenido.trimmed();
    const qsizetype dosPuntos = resto.indexOf(u':');
    if (dosPuntos >= 0) {
        c.formato = resto.mid(dosPuntos + 1).trimmed();
        resto = resto.left(dosPuntos).trimmed();
    }
    if (resto.compare(QLatin1String("CUENTA"), Qt::CaseInsensitive) == 0) {
        c.agregado = CampoTexto::Agregado::Cuenta;
        return c;
    }
    if (resto.startsWith(QLatin1String("SUMA "), Qt::CaseInsensitive)) {
        c.agregado = CampoTexto::Agregado::Suma;
        resto = resto.mid(5);
    }
    c.expresion = LectorExpresion(resto).Leer();
    return c;
}

// Literals always number one more than fields, one before each field plus the trailing one:
// "Total: {CUENTA} filas" gives literals "Total: " and " filas" around one field. Braces cannot be
// escaped, and a lone '}' stays literal.
TextoPlantilla LeerTexto(const QString& s) {
    TextoPlantilla t;
    QString literal;
    qsizetype i = 0;
    while (i < s.size()) {
        if (s.at(i) == u'{') {
            const qsizetype cierre = s.indexOf(u'}', i);
            if (cierre < 0) Fallar(QStringLiteral("falta '}' en el texto \"%1\"").arg(s));
            t.literales.append(literal);
            literal.clear();
            t.campos.append(LeerCampo(s.mid(i + 1, cierre - i - 1)));
            i = cierre + 1;
        } else {
            literal += s.at(i++);
        }
    }
    t.literales.append(literal);
    return t;
}

// The position in this list is the index into Plantilla::bandas; names match in any case.
int TipoDeBanda(const QString& nombre) {
    static const char* const nombres[NumTiposBanda] = {
        "ENCABEZADO_INFORME", "ENCABEZADO_PAGINA", "ENCABEZADO_GRUPO", "ENCABEZADO_DETALLE", "DETALLE",
        "PIE_GRUPO",          "PIE_INFORME",       "PIE_PAGINA"};
    for (int i = 0; i < NumTiposBanda; ++i)
        if (nombre.compare(QLatin1String(nombres[i]), Qt::CaseInsensitive) == 0) return i;
    Fallar(QStringLiteral("banda desconocida '%1'").arg(nombre));
}

// The minimum counts the instruction word itself.
void Exigir(const QVector<Token>& t, int minimo, const QString& forma) {
    if (t.size() < minimo) Fallar(QStringLiteral("faltan datos; la forma es: %1").arg(forma));
}

// Keywords match in any case but never when quoted.
bool Es(const Token& t, const char* palabra) {
    return !t.entreComillas && t.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

void ComprobarAlias(const Plantilla& p, const QString& alias) {
    if (p.IndiceTabla(alias) < 0)
        Fallar(QStringLiteral("la tabla '%1' no está declarada con TABLA").arg(alias));
}

// Walks both operands down to null leaves; only Campo nodes are checked, and Variable names are
// not matched against CALCULO.
void ComprobarExpresion(const Plantilla& p, const PtrExpresion& e) {
    if (!e) return;
    if (e->tipo == ExpresionInforme::Tipo::Campo) ComprobarAlias(p, e->alias);
    ComprobarExpresion(p, e->a);
    ComprobarExpresion(p, e->b);
}

// CUENTA fields carry a null expression, which ComprobarExpresion skips.
void ComprobarTexto(const Plantilla& p, const TextoPlantilla& t) {
    for (const auto& c : t.campos)
        ComprobarExpresion(p, c.expresion);
}

} // namespace

// Case-insensitive linear search; -1 when the alias is not declared.
int Plantilla::IndiceTabla(const QString& alias) const {
    for (int i = 0; i < tablas.size(); ++i)
        if (tablas[i].alias.compare(alias, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The title defaults to the template name until a TITULO line replaces it. banda is the band that
// TEXTO, LINEA and CAJA lines append to, set by the last BANDA line.
Plantilla AnalizarPlantilla(const QString& texto, const QString& nombre) {
    Plantilla p;
    p.archivo = nombre;
    p.titulo = nombre;
    Banda* banda = nullptr;
    // Lines split on '\n' only; a trailing '\r' is whitespace to Partir and is dropped.
    const QStringList lineas = texto.split(u'\n');
    for (int n = 0; n < lineas.size(); ++n) {
        try {
            const QVector<Token> t = Partir(lineas[n]);
            // Blank and comment-only lines are skipped.
            if (t.isEmpty()) continue;
            const QString orden = t[0].texto.toUpper();
            if (orden == QLatin1String("TEXTO")) {
                if (!banda) Fallar(QStringLiteral("TEXTO fuera de una banda"));
                Exigir(t, 5,
                       QStringLiteral(
                           "TEXTO x y ancho \"texto\" [NEGRITA] [CURSIVA] [CENTRO|DERECHA] [TAMANO n]"));
                ElementoBanda e;
                e.x = Numero(t[1]);
                e.y = Numero(t[2]);
                e.ancho = Numero(t[3]);
                e.texto = LeerTexto(t[4].texto);
                ComprobarTexto(p, e.texto);
                // TAMANO as the last token has no number to take and falls through to the
                // unknown-option error.
                for (int i = 5; i < t.size(); ++i) {
                    if (Es(t[i], "NEGRITA"))
                        e.negrita = true;
                    else if (Es(t[i], "CURSIVA"))
                        e.cursiva = true;
                    else if (Es(t[i], "CENTRO"))
                        e.alineacion = 1;
                    else if (Es(t[i], "DERECHA"))
                        e.alineacion = 2;
                    else if (Es(t[i], "TAMANO") && i + 1 < t.size())
                        e.tamano = Numero(t[++i]);
                    else
                        Fallar(QStringLiteral("opción desconocida '%1'").arg(t[i].texto));
                }
                banda->elementos.append(e);
            } else if (orden == QLatin1String("LINEA") || orden == QLatin1String("CAJA")) {
                if (!banda) Fallar(QStringLiteral("%1 fuera de una banda").arg(orden));
                const bool caja = orden == QLatin1String("CAJA");
                // LINEA needs four tokens and CAJA five; tokens past those are not read.
                Exigir(t, caja ? 5 : 4,
                       caja ? QStringLiteral("CAJA x y ancho alto") : QStringLiteral("LINEA x y ancho"));
                ElementoBanda e;
                e.tipo = caja ? ElementoBanda::Tipo::Caja : ElementoBanda::Tipo::Linea;
                e.x = Numero(t[1]);
                e.y = Numero(t[2]);
                e.ancho = Numero(t[3]);
                if (caja) e.alto = Numero(t[4]);
                banda->elementos.append(e);
            } else if (orden == QLatin1String("BANDA")) {
                Exigir(t, 3, QStringLiteral("BANDA NOMBRE alto"));
                // A band name may appear once; the band stays current for every element line until
                // the next BANDA.
                banda = &p.bandas[TipoDeBanda(t[1].texto)];
                if (banda->presente) Fallar(QStringLiteral("la banda %1 ya está definida").arg(t[1].texto));
                banda->presente = true;
                banda->alto = Numero(t[2]);
            } else if (orden == QLatin1String("TITULO")) {
                Exigir(t, 2, QStringLiteral("TITULO \"texto\""));
                p.titulo = t[1].texto;
            } else if (orden == QLatin1String("PAGINA")) {
                // Both size and orientation are required; VERTICAL leaves horizontal untouched.
                Exigir(t, 3, QStringLiteral("PAGINA CARTA|A4|OFICIO VERTICAL|HORIZONTAL"));
                if (Es(t[1], "CARTA"))
                    p.tamano = QPageSize::Letter;
                else if (Es(t[1], "A4"))
                    p.tamano = QPageSize::A4;
                else if (Es(t[1], "OFICIO"))
                    p.tamano = QPageSize::Legal;
                else
                    Fallar(QStringLiteral("tamaño de página desconocido '%1'").arg(t[1].texto));
                if (Es(t[2], "HORIZONTAL"))
                    p.horizontal = true;
                else if (!Es(t[2], "VERTICAL"))
                    Fallar(QStringLiteral("orientación desconocida '%1'").arg(t[2].texto));
            } else if (orden == QLatin1String("MARGEN")) {
                Exigir(t, 2, QStringLiteral("MARGEN mm"));
                p.margen = Numero(t[1]);
            } else if (orden == QLatin1String("FUENTE")) {
                Exigir(t, 3, QStringLiteral("FUENTE \"familia\" tamaño"));
                p.fuente = t[1].texto;
                p.tamanoFuente = Numero(t[2]);
            } else if (orden == QLatin1String("TABLA")) {
                // Aliases are unique in any case. A two-character option "@P", "@M" or "@O" sets
                // the base letter, upper-cased, with the last one winning; any other option must
                // be NOMBRE=COLUMNA, so "@X" fails there.
                Exigir(t, 3, QStringLiteral("TABLA ALIAS ORIGEN [NOMBRE=COLUMNA ...]"));
                TablaPlantilla tabla;
                tabla.alias = Identificador(t[1].texto);
                tabla.origen = Identificador(t[2].texto);
                if (p.IndiceTabla(tabla.alias) >= 0)
                    Fallar(QStringLiteral("la tabla '%1' está repetida").arg(tabla.alias));
                for (int i = 3; i < t.size(); ++i) {
                    if (t[i].texto.size() == 2 && t[i].texto.at(0) == u'@' &&
                        QStringLiteral("PMO").contains(t[i].texto.at(1).toUpper())) {
                        tabla.base = t[i].texto.at(1).toUpper();
                        continue;
                    }
                    const qsizetype igual = t[i].texto.indexOf(u'=');
                    if (igual <= 0)
                        Fallar(
                            QStringLiteral("se esperaba NOMBRE=COLUMNA y se encontró '%1'").arg(t[i].texto));
                    tabla.columnas.append(
                        {Identificador(t[i].texto.left(igual)), Identificador(t[i].texto.mid(igual + 1))});
                }
                p.tablas.append(tabla);
            } else if (orden == QLatin1String("PRINCIPAL") || orden == QLatin1String("DETALLE")) {
                // ORDEN takes the next token as a comma list; ORDEN as the last token is an
                // unknown option for PRINCIPAL and a malformed link for DETALLE. Every other
                // DETALLE token is a link key.
                const bool principal = orden == QLatin1String("PRINCIPAL");
                Exigir(t, 2, QStringLiteral("%1 ALIAS ... [ORDEN c1,c2]").arg(orden));
                const QString alias = Identificador(t[1].texto);
                ComprobarAlias(p, alias);
                QStringList ordenFilas;
                QVector<Enlace> claves;
                for (int i = 2; i < t.size(); ++i) {
                    if (Es(t[i], "ORDEN") && i + 1 < t.size())
                        ordenFilas = Columnas(t[++i].texto);
                    else if (!principal) {
                        claves.append(LeerEnlace(t[i].texto));
                        ComprobarAlias(p, claves.last().alias);
                    } else
                        Fallar(QStringLiteral("opción desconocida '%1'").arg(t[i].texto));
                }
                if (principal) {
                    if (!p.principal.isEmpty()) Fallar(QStringLiteral("PRINCIPAL está repetido"));
                    p.principal = alias;
                    p.ordenPrincipal = ordenFilas;
                } else {
                    // DETALLE must follow PRINCIPAL, appear once and have at least one link key.
                    if (p.principal.isEmpty()) Fallar(QStringLiteral("DETALLE va después de PRINCIPAL"));
                    if (!p.detalle.isEmpty()) Fallar(QStringLiteral("DETALLE está repetido"));
                    if (claves.isEmpty())
                        Fallar(QStringLiteral("DETALLE necesita al menos una columna de enlace"));
                    p.detalle = alias;
                    p.clavesDetalle = claves;
                    p.ordenDetalle = ordenFilas;
                }
            } else if (orden == QLatin1String("UNIR")) {
                // Each token after the alias is a link key whose alias must already be declared.
                Exigir(t, 3, QStringLiteral("UNIR ALIAS COLUMNA=TABLA.COLUMNA ..."));
                if (p.principal.isEmpty()) Fallar(QStringLiteral("UNIR va después de PRINCIPAL"));
                UnionPlantilla u;
                u.alias = Identificador(t[1].texto);
                ComprobarAlias(p, u.alias);
                // Records whether DETALLE was declared before this line, so placing UNIR before or
                // after DETALLE changes the join.
                u.deDetalle = !p.detalle.isEmpty();
                for (int i = 2; i < t.size(); ++i) {
                    u.claves.append(LeerEnlace(t[i].texto));
                    ComprobarAlias(p, u.claves.last().alias);
                }
                p.uniones.append(u);
            } else if (orden == QLatin1String("CALCULO")) {
                // Tokens after the name are joined with single spaces, so the expression may be
                // written unquoted; duplicate names are not rejected and calculations keep their
                // line order.
                Exigir(t, 3, QStringLiteral("CALCULO NOMBRE expresión"));
                const QString nombreCalculo = Identificador(t[1].texto).toUpper();
                QStringList resto;
                for (int i = 2; i < t.size(); ++i)
                    resto.append(t[i].texto);
                auto e = LectorExpresion(resto.join(u' ')).Leer();
                ComprobarExpresion(p, e);
                p.calculos.append({nombreCalculo, e});
            } else if (orden == QLatin1String("GRUPO")) {
                // Each token is read like a braced field, so "D.ZONA:fmt" is allowed; SALTO
                // anywhere on the line sets saltoGrupo, and repeated GRUPO lines append.
                Exigir(t, 2, QStringLiteral("GRUPO TABLA.COLUMNA ... [SALTO]"));
                for (int i = 1; i < t.size(); ++i) {
                    if (Es(t[i], "SALTO")) {
                        p.saltoGrupo = true;
                        continue;
                    }
                    CampoTexto c = LeerCampo(t[i].texto);
                    ComprobarExpresion(p, c.expresion);
                    p.grupo.append(c);
                }
            } else if (orden == QLatin1String("CSV")) {
                // The third token is the whole field, so an expression with spaces must be quoted;
                // tokens after it are not read.
                Exigir(t, 3, QStringLiteral("CSV \"título\" expresión[:formato]"));
                ColumnaCsv c;
                c.titulo = t[1].texto;
                c.campo = LeerCampo(t[2].texto);
                ComprobarExpresion(p, c.campo.expresion);
                p.csv.append(c);
            } else {
                Fallar(QStringLiteral("instrucción desconocida '%1'").arg(t[0].texto));
            }
        } catch (const ErrorLinea& e) {
            // Only ErrorLinea is converted; the line number is 1-based.
            throw ErrorEjecucion(
                NumErr::PlantillaInforme,
                QStringLiteral("Plantilla %1, línea %2: %3.").arg(nombre).arg(n + 1).arg(e.motivo), Origen);
        }
    }
    // Checked once all lines are read, since PRINCIPAL and the DETALLE band may appear anywhere.
    if (p.principal.isEmpty())
        throw ErrorEjecucion(NumErr::PlantillaInforme,
                             QStringLiteral("Plantilla %1: falta la tabla PRINCIPAL.").arg(nombre), Origen);
    if (!p.bandas[int(TipoBanda::Detalle)].presente)
        throw ErrorEjecucion(NumErr::PlantillaInforme,
                             QStringLiteral("Plantilla %1: falta la banda DETALLE.").arg(nombre), Origen);
    return p;
}

// A missing file and an unreadable one raise different errors; both cite the path as given, and
// the template is named by that path's file name, not the resolved one.
Plantilla LeerPlantilla(const QString& ruta) {
    const QString real = ResolverRutaSinMayusculas(ruta);
    QFile f(real);
    if (!QFileInfo(real).isFile())
        throw ErrorEjecucion(NumErr::ArchivoNoEncontrado,
                             QStringLiteral("No se encontró la plantilla del informe '%1'.").arg(ruta),
                             Origen);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorEjecucion(NumErr::AccesoArchivo,
                             QStringLiteral("No se pudo leer la plantilla del informe '%1'.").arg(ruta),
                             Origen);
    return AnalizarPlantilla(QString::fromUtf8(f.readAll()), QFileInfo(ruta).fileName());
}
