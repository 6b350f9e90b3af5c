#pragma once

#include <QString>
#include <QVector>
#include <optional>

// A scenario file: one command a line, arguments separated by blanks, an argument with blanks
// (or empty) in double quotes with the escapes \" \\ \r \n \t \e \b. Blank lines and lines
// whose first non-blank character is "#" are skipped. Reading checks every line (known
// command, number and form of its arguments), so a malformed script never starts to run.

struct Argumento {
    QString texto;
    bool comillas = false; // written in double quotes (select takes it as a text, not an index)
};

struct Linea {
    int numero = 0;  // 1-based line of the file
    QString comando; // "type", "message~?", ...
    QVector<Argumento> args;

    const QString& Arg(int i) const { return args.at(i).texto; }
    int NumArgs() const { return int(args.size()); }
    // message, message?, message~, message~? and dialog: lines that answer what the previous
    // command showed rather than commands of their own.
    bool EsRespuesta() const;
    bool EsMensaje() const { return comando.startsWith(QLatin1String("message")); }
    bool Opcional() const { return comando.endsWith(QLatin1Char('?')); }
    bool ConPatron() const { return comando.contains(QLatin1Char('~')); }
};

struct Guion {
    QString archivo; // as given on the command line (failures cite it)
    QVector<Linea> lineas;
};

// A line that cannot be read.
struct ErrorGuion {
    int linea = 0;
    QString motivo;
};

// Reads and checks a whole script. Raises ErrorGuion for the first malformed line (line 0 when
// the file cannot be read).
Guion LeerGuion(const QString& archivo, const QString& nombreMostrado);

// Splits one line into arguments (the first is the command). Raises ErrorGuion (line 0).
QVector<Argumento> PartirLinea(const QString& texto);

// The text written as a script argument: in double quotes with escapes, so that a failure
// shows what to paste into the script.
QString Citar(const QString& texto);
// The text as a script argument: bare when it can be (no blanks, quotes, backslashes or
// control characters, not empty), quoted otherwise.
QString ComoArgumento(const QString& texto);

// A key by its script name: "Enter", "Esc", "Tab", "Shift+Tab", "F3", "Ctrl+L", "Backspace",
// "Space", "Delete", "Home", "Up", "A", "7"... codigo is the KeyDown code, shift the mask of
// Tecla, caracter the KeyPress character (0 when the key has none).
struct TeclaNombrada {
    int codigo = 0;
    int shift = 0;
    int caracter = 0;
};
std::optional<TeclaNombrada> LeerTecla(const QString& nombre);

// Answer of a message box by its script name (OK, Cancel, Yes, No, Retry, Ignore, Abort) as
// Msg::Resp...; 0 when the name is unknown.
int LeerRespuesta(const QString& nombre);
QString NombreRespuesta(int respuesta);
