#pragma once

#include "data/Motores.h"

#include <QString>
#include <QVector>

// The program writes its statements once, in one dialect: strings joined with "+",
// MONTH()/YEAR()/DAY(), [bracketed] names, parenthesised join chains. This turns a statement
// into the form the engine runs. It works on tokens, so text inside literals, quoted names
// and comments is never touched.

enum class TipoToken {
    Espacio,
    Comentario,
    Cadena,         // '...' with '' inside
    Identificador,  // a bare word (names and keywords)
    NombreCitado,   // "..."
    NombreCorchete, // [...]
    Numero,
    AbreParentesis,
    CierraParentesis,
    Coma,
    Operador, // + - * / % = < > <> <= >= != || . and any other single character
};

struct Token {
    TipoToken tipo;
    QString texto;
};

// Splits a statement into tokens; joining their texts gives the statement back unchanged.
// An unterminated literal, name or comment runs to the end of the text.
QVector<Token> TokenizarSql(const QString& sql);

// The statement as the engine must receive it.
QString TraducirSql(const QString& sql, Motor motor);
