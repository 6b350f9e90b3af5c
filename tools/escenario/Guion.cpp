/*
 * Reads a scenario file into a Guion of checked lines, so that mistakes in the script are caught
 * before anything runs. LeerGuion reads the file row by row. For each row PartirLinea splits it
 * into arguments, with quoting and backslash escapes; the first argument becomes the command.
 * ComprobarLinea then checks the argument count and forms, carrying a flag across rows so that
 * window commands must come after a "window" line. Errors are thrown as ErrorGuion, and LeerGuion
 * stamps them with the row number. Citar and ComoArgumento write text back in the same quoting
 * syntax. LeerTecla and LeerRespuesta turn key names and answer names into codes, and
 * NombreRespuesta turns an answer code back into a name.
 */
#include "tools/escenario/Guion.h"

#include "common/Mensajes.h"
#include "ui/Teclas.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTime>
#include <regex>

namespace {

// The line defaults to 0 because the checks below do not know the row; LeerGuion catches the error
// and fills in the real 1-based row number before rethrowing.
[[noreturn]] void Error(const QString& motivo, int linea = 0) {
    throw ErrorGuion{linea, motivo};
}

// Only space and tab separate arguments, so any other whitespace character stays inside an
// unquoted argument.
bool EsBlanco(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Accepts ASCII digits only, with no sign and no range limit. For example "007" passes, while "-1"
// and "" fail.
bool EsEntero(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(s).hasMatch();
}

// Commands that act on the window chosen by the last "window" line.
bool UsaVentana(const QString& c) {
    // Plain "expect" is not in this list because its "window" and "pointer" forms need no window;
    // ComprobarLinea checks the other forms itself.
    static const QStringList lista = {
        QStringLiteral("menu"),     QStringLiteral("close"),  QStringLiteral("type"),
        QStringLiteral("key"),      QStringLiteral("focus"),  QStringLiteral("click"),
        QStringLiteral("dblclick"), QStringLiteral("select"), QStringLiteral("check"),
        QStringLiteral("row"),      QStringLiteral("tab"),    QStringLiteral("dump"),
        QStringLiteral("expect~")};
    return lista.contains(c);
}

// The regex is built only to see whether it compiles, using the same ECMAScript wide-string
// grammar that will later match it, and is then discarded. A syntax error becomes an ErrorGuion
// carrying the library's message.
void ComprobarPatron(const QString& patron) {
    try {
        std::wregex re(patron.toStdWString(), std::regex::ECMAScript);
    } catch (const std::regex_error& e) {
        Error(QStringLiteral("expresión regular inválida %1: %2")
                  .arg(Citar(patron), QString::fromUtf8(e.what())));
    }
}

// A control reference of expect: NAME, NAME(i), NAME.PROPERTY, NAME(i).PROPERTY, GRID[ROW,COL].
void ComprobarReferencia(const QString& ref) {
    // Matches an identifier with an optional numeric index and optional property, as in txtNombre,
    // opcion(2) or txtNombre.Text.
    static const QRegularExpression prop(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\([0-9]+\\))?(\\.[A-Za-z][A-Za-z0-9_]*)?$"));
    // The cell form takes a digit-only row, but the column can be any text without ']'. For
    // example Grilla[3,Precio] and Grilla(1)[0,2] both pass.
    static const QRegularExpression celda(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\([0-9]+\\))?\\[[0-9]+,[^\\]]+\\]$"));
    if (!prop.match(ref).hasMatch() && !celda.match(ref).hasMatch())
        Error(QStringLiteral(
                  "referencia de control inválida %1 (CONTROL, CONTROL.PROPIEDAD o GRILLA[FILA,COL])")
                  .arg(Citar(ref)));
}

// Like the property form above but with no property, so txtNombre.Text is rejected here.
void ComprobarControl(const QString& ref) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\([0-9]+\\))?$"));
    if (!re.match(ref).hasMatch()) Error(QStringLiteral("nombre de control inválido %1").arg(Citar(ref)));
}

// NumArgs does not count the command itself. forma is the usage text shown to the script author.
void Aridad(const Linea& l, int minimo, int maximo, const QString& forma) {
    if (l.NumArgs() < minimo || l.NumArgs() > maximo) Error(QStringLiteral("se esperaba: %1").arg(forma));
}

// hayVentana is shared across every row of a script. Only a "window" line sets it, and nothing
// here clears it, so a later "close" still leaves window commands allowed. The window check comes
// before the command is recognised.
void ComprobarLinea(const Linea& l, bool& hayVentana) {
    const QString& c = l.comando;
    if (UsaVentana(c) && !hayVentana)
        Error(QStringLiteral("'%1' sin ventana: falta antes una línea window NOMBRE").arg(c));

    if (c == QLatin1String("today")) {
        Aridad(l, 1, 2, QStringLiteral("today YYYY-MM-DD [HH:MM]"));
        // The date must be a real calendar date in exactly that format, so a day beyond the
        // month's length or a missing leading zero fails.
        if (!QDate::fromString(l.Arg(0), QStringLiteral("yyyy-MM-dd")).isValid())
            Error(QStringLiteral("fecha inválida %1 (YYYY-MM-DD)").arg(Citar(l.Arg(0))));
        if (l.NumArgs() == 2 && !QTime::fromString(l.Arg(1), QStringLiteral("HH:mm")).isValid())
            Error(QStringLiteral("hora inválida %1 (HH:MM)").arg(Citar(l.Arg(1))));
    } else if (c == QLatin1String("locale")) {
        Aridad(l, 1, 1, QStringLiteral("locale NOMBRE"));
    } else if (c == QLatin1String("start") || c == QLatin1String("close") || c == QLatin1String("ended") ||
               c == QLatin1String("dump")) {
        Aridad(l, 0, 0, c);
    } else if (c == QLatin1String("login")) {
        Aridad(l, 1, 1, QStringLiteral("login USUARIO"));
    } else if (c == QLatin1String("window")) {
        Aridad(l, 1, 1, QStringLiteral("window NOMBRE"));
        ComprobarControl(l.Arg(0));
        hayVentana = true;
    } else if (c == QLatin1String("menu")) {
        // Each argument is one caption along the menu path, up to 16 levels.
        Aridad(l, 1, 16, QStringLiteral("menu CAPTION..."));
    } else if (c == QLatin1String("type")) {
        Aridad(l, 2, 2, QStringLiteral("type CONTROL TEXTO"));
        ComprobarControl(l.Arg(0));
    } else if (c == QLatin1String("key")) {
        Aridad(l, 2, 2, QStringLiteral("key CONTROL TECLA"));
        ComprobarControl(l.Arg(0));
        // The key name is parsed here only to reject unknown names early; the parsed key is not
        // kept.
        if (!LeerTecla(l.Arg(1))) Error(QStringLiteral("tecla desconocida %1").arg(Citar(l.Arg(1))));
    } else if (c == QLatin1String("focus") || c == QLatin1String("click") || c == QLatin1String("dblclick")) {
        Aridad(l, 1, 1, c + QStringLiteral(" CONTROL"));
        ComprobarControl(l.Arg(0));
    } else if (c == QLatin1String("select")) {
        Aridad(l, 2, 2, QStringLiteral("select CONTROL INDICE|\"TEXTO\""));
        ComprobarControl(l.Arg(0));
    } else if (c == QLatin1String("check")) {
        Aridad(l, 2, 2, QStringLiteral("check CONTROL 0|1"));
        ComprobarControl(l.Arg(0));
        // Only the exact strings "0" and "1" are accepted, not "true" or "01".
        if (l.Arg(1) != QLatin1String("0") && l.Arg(1) != QLatin1String("1"))
            Error(QStringLiteral("check espera 0 o 1"));
    } else if (c == QLatin1String("row") || c == QLatin1String("tab")) {
        Aridad(l, 2, 2, c + QStringLiteral(" CONTROL N"));
        ComprobarControl(l.Arg(0));
        if (!EsEntero(l.Arg(1))) Error(QStringLiteral("%1 espera un número de 0 en adelante").arg(c));
    } else if (c == QLatin1String("expect")) {
        const QString primero = l.NumArgs() > 0 ? l.Arg(0) : QString();
        // Only the three-argument form is read as a window check. "expect window X" with two
        // arguments goes on to the control branch at the end, with "window" taken as a control
        // name.
        if (primero == QLatin1String("window") && l.NumArgs() == 3) {
            ComprobarControl(l.Arg(1));
            if (l.Arg(2) != QLatin1String("open") && l.Arg(2) != QLatin1String("closed"))
                Error(QStringLiteral("expect window NOMBRE open|closed"));
        } else if (primero == QLatin1String("pointer")) {
            Aridad(l, 2, 2, QStringLiteral("expect pointer normal|hourglass"));
            if (l.Arg(1) != QLatin1String("normal") && l.Arg(1) != QLatin1String("hourglass"))
                Error(QStringLiteral("expect pointer normal|hourglass"));
        } else if (primero == QLatin1String("focus")) {
            Aridad(l, 2, 2, QStringLiteral("expect focus CONTROL"));
            if (!hayVentana)
                Error(QStringLiteral("'expect focus' sin ventana: falta antes una línea window NOMBRE"));
            ComprobarControl(l.Arg(1));
        } else {
            // This catch-all form is not in UsaVentana, so the window requirement is checked here
            // instead.
            Aridad(l, 2, 2, QStringLiteral("expect CONTROL[.PROPIEDAD] VALOR"));
            if (!hayVentana)
                Error(QStringLiteral("'expect' sin ventana: falta antes una línea window NOMBRE"));
            ComprobarReferencia(l.Arg(0));
        }
    } else if (c == QLatin1String("expect~")) {
        // expect~ is in UsaVentana, so its window was already checked at the top.
        Aridad(l, 2, 2, QStringLiteral("expect~ CONTROL[.PROPIEDAD] PATRON"));
        ComprobarReferencia(l.Arg(0));
        ComprobarPatron(l.Arg(1));
    } else if (l.EsMensaje()) {
        Aridad(l, 3, 3, c + QStringLiteral(" TITULO TEXTO RESPUESTA"));
        // LeerRespuesta returns 0 for any name that is not one of its seven, so 0 marks an unknown
        // answer.
        if (LeerRespuesta(l.Arg(2)) == 0)
            Error(QStringLiteral("respuesta desconocida %1 (OK, Cancel, Yes, No, Retry, Ignore, Abort)")
                      .arg(Citar(l.Arg(2))));
        if (l.ConPatron()) {
            ComprobarPatron(l.Arg(0));
            ComprobarPatron(l.Arg(1));
        }
    } else if (c == QLatin1String("dialog")) {
        // For "open" the second argument is either a path or "cancel" and is not checked further.
        Aridad(l, 2, 2, QStringLiteral("dialog open RUTA|cancel o dialog printer OK|Cancel"));
        if (l.Arg(0) == QLatin1String("printer")) {
            if (l.Arg(1) != QLatin1String("OK") && l.Arg(1) != QLatin1String("Cancel"))
                Error(QStringLiteral("dialog printer OK|Cancel"));
        } else if (l.Arg(0) != QLatin1String("open")) {
            Error(QStringLiteral("dialog open RUTA|cancel o dialog printer OK|Cancel"));
        }
    } else if (c == QLatin1String("sql")) {
        Aridad(l, 2, 2, QStringLiteral("sql SENTENCIA VALOR"));
    } else if (c == QLatin1String("sqlexec")) {
        Aridad(l, 1, 1, QStringLiteral("sqlexec SENTENCIA"));
    } else if (c == QLatin1String("report-pdf")) {
        Aridad(l, 1, 1, QStringLiteral("report-pdf ARCHIVO"));
    } else if (c == QLatin1String("expect-pdf")) {
        Aridad(l, 1, 2, QStringLiteral("expect-pdf ARCHIVO [TEXTO]"));
    } else if (c == QLatin1String("expect-no-pdf")) {
        Aridad(l, 1, 1, QStringLiteral("expect-no-pdf ARCHIVO"));
    } else {
        // Any command not named above is rejected, so a new command must be added to this chain to
        // be accepted.
        Error(QStringLiteral("comando desconocido %1").arg(Citar(c)));
    }
}

} // namespace

bool Linea::EsRespuesta() const {
    return EsMensaje() || comando == QLatin1String("dialog");
}

// Splits a row into arguments separated by runs of spaces and tabs. A quoted argument may contain
// blanks and escapes and is flagged comillas, so an empty "" is kept as an argument. For example,
// type txt "a \"b\"" gives type, txt and a "b". In unquoted text a backslash is literal and a
// quote is an error.
QVector<Argumento> PartirLinea(const QString& texto) {
    QVector<Argumento> args;
    int i = 0;
    const int n = int(texto.size());
    while (i < n) {
        while (i < n && EsBlanco(texto[i]))
            ++i;
        if (i >= n) break;
        Argumento a;
        if (texto[i] == QLatin1Char('"')) {
            a.comillas = true;
            ++i;
            bool cerrado = false;
            while (i < n) {
                const QChar c = texto[i++];
                if (c == QLatin1Char('"')) {
                    cerrado = true;
                    break;
                }
                if (c != QLatin1Char('\\')) {
                    a.texto += c;
                    continue;
                }
                // A backslash that is the last character of the row has nothing to escape.
                if (i >= n) Error(QStringLiteral("escape sin terminar al final de la línea"));
                const QChar e = texto[i++];
                switch (e.unicode()) {
                case '"':
                    a.texto += QLatin1Char('"');
                    break;
                case '\\':
                    a.texto += QLatin1Char('\\');
                    break;
                case 'r':
                    a.texto += QChar(13);
                    break;
                case 'n':
                    a.texto += QChar(10);
                    break;
                case 't':
                    a.texto += QChar(9);
                    break;
                case 'e':
                    a.texto += QChar(27);
                    break;
                case 'b':
                    a.texto += QChar(8);
                    break;
                default:
                    Error(QStringLiteral("escape desconocido \\%1 (se admiten \\\" \\\\ \\r \\n \\t \\e \\b)")
                              .arg(e));
                }
            }
            if (!cerrado) Error(QStringLiteral("falta la comilla de cierre"));
            // A closing quote must be followed by a blank or the end of the row, so "a"b is
            // rejected rather than silently split into two arguments.
            if (i < n && !EsBlanco(texto[i]))
                Error(QStringLiteral("falta un blanco después de la comilla de cierre"));
        } else {
            while (i < n && !EsBlanco(texto[i])) {
                if (texto[i] == QLatin1Char('"'))
                    Error(QStringLiteral(
                        "comilla en medio de un argumento; escriba el argumento entre comillas"));
                a.texto += texto[i++];
            }
        }
        args.push_back(a);
    }
    return args;
}

Guion LeerGuion(const QString& archivo, const QString& nombreMostrado) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        Error(QStringLiteral("no se puede leer el archivo: %1").arg(f.errorString()));
    // The file is decoded as UTF-8. Splitting on '\n' and then chopping a trailing '\r' handles
    // both LF and CRLF files.
    const QString contenido = QString::fromUtf8(f.readAll());
    Guion g;
    g.archivo = nombreMostrado;
    bool hayVentana = false;
    const QStringList filas = contenido.split(QLatin1Char('\n'));
    for (int i = 0; i < filas.size(); ++i) {
        QString fila = filas[i];
        if (fila.endsWith(QLatin1Char('\r'))) fila.chop(1);
        const QString sinBlancos = fila.trimmed();
        // A row counts as a comment only when '#' is its first non-blank character, so a '#' later
        // in the row is ordinary text.
        if (sinBlancos.isEmpty() || sinBlancos.startsWith(QLatin1Char('#'))) continue;
        try {
            // sinBlancos is not empty, so the row holds a character other than space or tab, and
            // PartirLinea yields at least one argument for takeFirst.
            QVector<Argumento> partes = PartirLinea(fila);
            Linea l;
            // Numbers count every physical row, including blank and comment rows, so they match
            // the file as shown in an editor.
            l.numero = i + 1;
            l.comando = partes.takeFirst().texto;
            l.args = std::move(partes);
            ComprobarLinea(l, hayVentana);
            g.lineas.push_back(std::move(l));
        } catch (ErrorGuion& e) {
            e.linea = i + 1;
            throw;
        }
    }
    return g;
}

// Inverse of the quoted form in PartirLinea, so splitting the result gives back the original text.
// For example a"b becomes "a\"b". Characters with no escape are copied unchanged.
QString Citar(const QString& texto) {
    QString s = QStringLiteral("\"");
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '"':
            s += QStringLiteral("\\\"");
            break;
        case '\\':
            s += QStringLiteral("\\\\");
            break;
        case 13:
            s += QStringLiteral("\\r");
            break;
        case 10:
            s += QStringLiteral("\\n");
            break;
        case 9:
            s += QStringLiteral("\\t");
            break;
        case 27:
            s += QStringLiteral("\\e");
            break;
        case 8:
            s += QStringLiteral("\\b");
            break;
        default:
            s += c;
        }
    }
    return s + QLatin1Char('"');
}

QString ComoArgumento(const QString& texto) {
    // Empty text needs quotes to produce an argument at all, and a leading '#' is quoted so the
    // row is never mistaken for a comment.
    if (texto.isEmpty() || texto.startsWith(QLatin1Char('#'))) return Citar(texto);
    for (const QChar c : texto)
        if (c.unicode() <= 32 || c == QLatin1Char('"') || c == QLatin1Char('\\')) return Citar(texto);
    return texto;
}

std::optional<TeclaNombrada> LeerTecla(const QString& nombre) {
    TeclaNombrada t;
    QString resto = nombre;
    // Modifiers first: "Ctrl+Shift+F2".
    for (;;) {
        // The size test leaves a bare "Ctrl+" as the key name itself, which then fails lookup.
        // Prefixes are case-insensitive and may come in any order; a repeated prefix sets the same
        // bit again.
        if (resto.startsWith(QLatin1String("Ctrl+"), Qt::CaseInsensitive) && resto.size() > 5) {
            t.shift |= Tecla::MascaraCtrl;
            resto = resto.mid(5);
        } else if (resto.startsWith(QLatin1String("Shift+"), Qt::CaseInsensitive) && resto.size() > 6) {
            t.shift |= Tecla::MascaraShift;
            resto = resto.mid(6);
        } else if (resto.startsWith(QLatin1String("Alt+"), Qt::CaseInsensitive) && resto.size() > 4) {
            t.shift |= Tecla::MascaraAlt;
            resto = resto.mid(4);
        } else {
            break;
        }
    }
    struct Nombre {
        const char* nombre;
        int codigo;
        int caracter;
    };
    // English and Spanish aliases map to the same code. The third field is the character the key
    // sends, with 0 meaning none.
    static const Nombre nombres[] = {
        {"Enter", Tecla::Enter, 13},    {"Return", Tecla::Enter, 13},
        {"Esc", Tecla::Esc, 27},        {"Escape", Tecla::Esc, 27},
        {"Tab", Tecla::Tab, 9},         {"Backspace", Tecla::Backspace, 8},
        {"Space", Tecla::Espacio, 32},  {"Delete", Tecla::Suprimir, 0},
        {"Del", Tecla::Suprimir, 0},    {"Supr", Tecla::Suprimir, 0},
        {"Insert", Tecla::Insertar, 0}, {"Ins", Tecla::Insertar, 0},
        {"Home", Tecla::Inicio, 0},     {"Inicio", Tecla::Inicio, 0},
        {"End", Tecla::Fin, 0},         {"Fin", Tecla::Fin, 0},
        {"PageUp", Tecla::RePag, 0},    {"RePag", Tecla::RePag, 0},
        {"PageDown", Tecla::AvPag, 0},  {"AvPag", Tecla::AvPag, 0},
        {"Up", Tecla::Arriba, 0},       {"Arriba", Tecla::Arriba, 0},
        {"Down", Tecla::Abajo, 0},      {"Abajo", Tecla::Abajo, 0},
        {"Left", Tecla::Izquierda, 0},  {"Izquierda", Tecla::Izquierda, 0},
        {"Right", Tecla::Derecha, 0},   {"Derecha", Tecla::Derecha, 0},
    };
    const bool ctrlAlt = (t.shift & (Tecla::MascaraCtrl | Tecla::MascaraAlt)) != 0;
    for (const Nombre& n : nombres) {
        if (resto.compare(QLatin1String(n.nombre), Qt::CaseInsensitive) == 0) {
            t.codigo = n.codigo;
            // Ctrl or Alt with Enter, Tab... still send their control character; Space does not.
            t.caracter = (ctrlAlt && n.codigo == Tecla::Espacio) ? 0 : n.caracter;
            return t;
        }
    }
    // Only F1 to F12 are accepted. "F0" and "F13" match the pattern but return nullopt, and "F123"
    // does not match and ends up unrecognised. Function keys set no character.
    static const QRegularExpression fn(QStringLiteral("^[Ff]([0-9]{1,2})$"));
    if (const auto m = fn.match(resto); m.hasMatch()) {
        const int k = m.captured(1).toInt();
        if (k < 1 || k > 12) return std::nullopt;
        t.codigo = Tecla::F(k);
        return t;
    }
    if (resto.size() == 1) {
        const QChar c = resto[0];
        // Only ASCII letters are accepted, with the upper-case letter as the code. For example
        // Ctrl+c gives code 67 and character 67 - 64 = 3. Alt wins over Ctrl, so Ctrl+Alt+A sends
        // no character. Shift+a sends 'A' and a sends 'a'.
        if (c.isLetter() && c.unicode() < 128) {
            const int mayuscula = c.toUpper().unicode();
            t.codigo = mayuscula;
            if (t.shift & Tecla::MascaraAlt)
                t.caracter = 0;
            else if (t.shift & Tecla::MascaraCtrl)
                t.caracter = mayuscula - 64; // Ctrl+A = 1 ... Ctrl+Z = 26
            else
                t.caracter = (t.shift & Tecla::MascaraShift) ? mayuscula : c.toLower().unicode();
            return t;
        }
        // Shift does not change a digit's character, so Shift+1 still sends '1'. Ctrl or Alt sends
        // none.
        if (c.isDigit() && c.unicode() < 128) {
            t.codigo = c.unicode();
            t.caracter = ctrlAlt ? 0 : c.unicode();
            return t;
        }
    }
    return std::nullopt;
}

// Matching is case-sensitive, so "ok" is unknown and gives 0.
int LeerRespuesta(const QString& nombre) {
    if (nombre == QLatin1String("OK")) return Msg::RespAceptar;
    if (nombre == QLatin1String("Cancel")) return Msg::RespCancelar;
    if (nombre == QLatin1String("Abort")) return Msg::RespAnular;
    if (nombre == QLatin1String("Retry")) return Msg::RespReintentar;
    if (nombre == QLatin1String("Ignore")) return Msg::RespOmitir;
    if (nombre == QLatin1String("Yes")) return Msg::RespSi;
    if (nombre == QLatin1String("No")) return Msg::RespNo;
    return 0;
}

QString NombreRespuesta(int respuesta) {
    switch (respuesta) {
    case Msg::RespAceptar:
        return QStringLiteral("OK");
    case Msg::RespCancelar:
        return QStringLiteral("Cancel");
    case Msg::RespAnular:
        return QStringLiteral("Abort");
    case Msg::RespReintentar:
        return QStringLiteral("Retry");
    case Msg::RespOmitir:
        return QStringLiteral("Ignore");
    case Msg::RespSi:
        return QStringLiteral("Yes");
    case Msg::RespNo:
        return QStringLiteral("No");
    }
    // A code with no name is shown as its decimal number so that failure messages still show the
    // value.
    return QString::number(respuesta);
}
