#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// One term of a selection formula: {TABLA.COLUMNA} compared with a literal.
struct TerminoFormula {
    QString tabla;
    QString columna;
    QString operador; // = <> < > <= >=
    QVariant valor;   // qlonglong, double or QString
};

// Reads a selection formula: terms "{TABLA.COLUMNA} op literal" joined by " AND " (any case),
// where the literal is a number or a text between apostrophes (an apostrophe inside doubled).
// A blank formula gives no term. Anything else raises ErrorEjecucion (NumErr::FormulaInforme)
// with a Spanish description that names the position; the formula's text never becomes SQL,
// only its values, which are bound.
QVector<TerminoFormula> AnalizarFormula(const QString& formula);
