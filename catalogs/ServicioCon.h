#pragma once

#include "data/RecordCursor.h"

#include <QLocale>
#include <QString>

class ClsIni;
class SqlBuilder;

// The concepts catalog below its window: the table CONCEPTOS of the own database (IniCnnLiquida).
// A concept has a code of up to three characters (a numeric code is kept zero-filled, "7" as
// "007"), a description of up to fifty characters kept in upper case and unique among concepts,
// and a type "DED" (a deduction) or "DEV" (an earning). A concept that a line of DETLIQUIDA uses
// keeps its type and cannot be deleted. Every operation raises ErrorEjecucion and shows nothing.
namespace Catalogos {

struct Concepto {
    QString codigo;
    QString descripcion;
    QString tipo; // "DED" or "DEV"; empty is taken as "DED"
};

// The code as it is stored: a numeric code filled on the left with zeros to three characters,
// any other code as typed.
QString CodigoConcepto(const QString& texto, const QLocale& locale = QLocale());

class ServicioCon {
public:
    // The configuration and the statement builder must outlive the service.
    ServicioCon(ClsIni& ini, const SqlBuilder& sql);

    // (Re)opens the list of every concept, ordered by description, in the list cursor.
    void AbrirLista();
    // The list cursor: the rows of the window's grid, moved by its navigation buttons.
    RecordCursor& Lista() { return m_lista; }
    // Finds the code in the open list; on a match the row becomes the current one.
    bool Buscar(const QString& codigo);
    // The current row of the list.
    Concepto Actual() const;

    // True when a line of DETLIQUIDA (stored or in preparation) uses the concept.
    bool EnUso(const QString& codigo) const;
    // True when another concept than codigo already has this description (compared in upper
    // case); existente says whether codigo is a stored concept.
    bool DescripcionRepetida(const QString& descripcion, const QString& codigo, bool existente) const;

    enum class Resultado { Creado, Actualizado, DescripcionRepetida };
    // Creates the concept, or changes the description (and the type, unless it is in use) of
    // the stored one with that code, in one transaction; a description that another concept
    // has stores nothing. The description is stored in upper case, the type as "DED" when empty.
    Resultado Guardar(const Concepto& concepto);
    // Deletes the concept; False (and nothing deleted) when a detail line uses it.
    bool Eliminar(const QString& codigo);

private:
    bool ExisteCodigo(RecordCursor& cursor, const QString& codigo) const;

    ClsIni& m_ini;
    const SqlBuilder& m_sql;
    RecordCursor m_lista;
};

} // namespace Catalogos
