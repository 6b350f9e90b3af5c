#pragma once

#include "common/TablaDatos.h"
#include "ui/Control.h"

#include <QStringList>
#include <QVector>

// ---------------------------------------------------------------------------------------------
// Label.
class Etiqueta : public Control {
public:
    Etiqueta(Ventana& v, QString nombre, int indice = -1);
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    Alineacion Alignment() const { return m_alineacion; }
    void SetAlignment(Alineacion a);
    // The label takes the size of its text (the front end measures it and calls Mover).
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool v);
    bool Enfocable() const override { return false; }
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return m_caption; }

private:
    QString m_caption;
    Alineacion m_alineacion = Alineacion::Izquierda;
    bool m_autoSize = false;
};

// ---------------------------------------------------------------------------------------------
// Single-line text box. Typing goes through Ventana::Teclear: KeyDown, KeyPress (which may
// swallow or replace the character), then the character replaces the selection, within
// MaxLength and unless Locked.
class CajaTexto : public Control {
public:
    CajaTexto(Ventana& v, QString nombre, int indice = -1);
    QString Text() const { return m_texto; }
    // Replaces the whole text (fires Change when it differs); the caret goes to the end.
    // MaxLength limits typing only, as the classic box does.
    virtual void SetText(const QString& v);
    int MaxLength() const { return m_maxLength; } // 0: no limit
    void SetMaxLength(int v);
    bool Locked() const { return m_locked; }
    void SetLocked(bool v);
    QChar PasswordChar() const { return m_passwordChar; } // null: none
    void SetPasswordChar(QChar c);
    Alineacion Alignment() const { return m_alineacion; }
    void SetAlignment(Alineacion a);

    int SelStart() const { return m_selStart; }
    int SelLength() const { return m_selLength; }
    // SelStart past the end goes to the end and empties the selection; SelLength is cut to the
    // text. A negative value raises ErrorEjecucion (380).
    void SetSelStart(int v);
    void SetSelLength(int v);
    QString SelText() const;

    // Default handling of a character that KeyPress let through: Backspace deletes the
    // selection or the character before the caret; a printable character replaces the
    // selection. Enter, Esc and Tab insert nothing. Returns whether the text changed.
    virtual bool InsertarCaracter(int tecla);
    // A change made in the front end's own editor (paste, Delete, cut): takes the new text and
    // caret without filtering, as the classic box does, and fires Change.
    virtual void TextoEditado(const QString& texto, int cursor);

    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return Text(); }

protected:
    CajaTexto(Ventana& v, TipoControl tipo, QString nombre, int indice);
    void FijarTextoInterno(const QString& texto, int cursor, bool disparar);
    QString m_texto;

private:
    int m_maxLength = 0;
    bool m_locked = false;
    QChar m_passwordChar;
    Alineacion m_alineacion = Alineacion::Izquierda;
    int m_selStart = 0;
    int m_selLength = 0;
};

// Masked edit box. Mask: "#" a digit, "9" a digit or blank, "A" a letter or digit, "?" a letter,
// "&" any character, "C" any character or blank; other characters are literals. With a mask
// the text always holds the literals and "_" for each empty position; typing fills the next
// position, Backspace empties the previous one. Without a mask it is a text box. Format is
// the display format used while the box has not the focus (e.g. "#,##0.00;(#,##0.00)").
class CajaMascara : public CajaTexto {
public:
    CajaMascara(Ventana& v, QString nombre, int indice = -1);
    const QString& Mask() const { return m_mascara; }
    void SetMask(const QString& v);
    const QString& Format() const { return m_formato; }
    void SetFormat(const QString& v);
    QChar PromptChar() const { return QLatin1Char('_'); }
    // The text without literals and without empty positions.
    QString ClipText() const;
    // The text as shown while the box has not the focus: Format applied to Text when it is a
    // number (or a date), else Text.
    QString TextoMostrado() const;
    // With a mask, "" gives the empty mask text; any other text must have the literals in
    // place and fitting characters or "_" elsewhere, else ErrorEjecucion (380, invalid value)
    // and the text stays. The caret goes to the first empty position (or the end).
    void SetText(const QString& v) override;
    // Typing fills the next position at or after the caret (replacing a selection); a
    // character that does not fit it is refused and nothing changes.
    bool InsertarCaracter(int tecla) override;
    void TextoEditado(const QString& texto, int cursor) override;
    QVariant Propiedad(const QString& nombre) const override;

private:
    QString m_mascara;
    QString m_formato;
};

// ---------------------------------------------------------------------------------------------
// Command button. Default: Enter anywhere in the window presses it; Cancel: Esc presses it.
class Boton : public Control {
public:
    Boton(Ventana& v, QString nombre, int indice = -1);
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    bool Default() const { return m_default; }
    void SetDefault(bool v);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool v) { m_cancel = v; }
    // Picture button: a picture file (found in the program's directory); empty for none.
    const QString& Picture() const { return m_picture; }
    void SetPicture(const QString& v);
    // Presses the button as a person does: the focus moves to it (the LostFocus of the box
    // left runs first), then Click. Nothing when it cannot take the focus.
    void Pulsar();
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return m_caption; }

private:
    QString m_caption;
    bool m_default = false;
    bool m_cancel = false;
    QString m_picture;
};

// Option button. Setting Value true (when it was false) clears the other option buttons of
// the same container and fires Click.
class Opcion : public Control {
public:
    Opcion(Ventana& v, QString nombre, int indice = -1);
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    bool Value() const { return m_valor; }
    void SetValue(bool v);
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return m_caption; }

private:
    friend class Ventana;
    QString m_caption;
    bool m_valor = false;
};

// Check box. Setting Value to another state fires Click, as the classic box does.
class Casilla : public Control {
public:
    Casilla(Ventana& v, QString nombre, int indice = -1);
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    bool Value() const { return m_valor; }
    void SetValue(bool v);
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return m_caption; }

private:
    QString m_caption;
    bool m_valor = false;
};

// ---------------------------------------------------------------------------------------------
// Drop-down list (a combo box of fixed entries). Setting ListIndex fires Click, also when it
// does not change; an index out of range raises ErrorEjecucion (380). List(i) out of range
// is "".
class Lista : public Control {
public:
    Lista(Ventana& v, QString nombre, int indice = -1);
    void AddItem(const QString& texto);
    void Clear();
    int ListCount() const { return int(m_items.size()); }
    QString List(int i) const;
    int ListIndex() const { return m_indice; } // -1: nothing chosen
    void SetListIndex(int i);
    // The chosen entry's text ("" when none).
    QString Text() const;
    // A locked list keeps its entry: a front end or a script must not choose another one (code
    // still can, through SetListIndex). It still takes the focus.
    bool Locked() const { return m_locked; }
    void SetLocked(bool v);
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return Text(); }

private:
    QStringList m_items;
    int m_indice = -1;
    bool m_locked = false;
};

// Data-bound combo: its entries are the rows of RowSource; ListField is the shown column,
// BoundColumn the column whose value BoundText holds (either empty: the first column).
// Choosing a row (SeleccionarFila) sets Text and BoundText and fires Change (when Text
// changed) and Click; setting BoundText chooses the row with that value, compared without
// blanks around (none when no row has it, leaving Text as it was; "" empties Text too).
// Setting Text chooses the row shown with that text (BoundText "" when none). Change fires
// whenever Text changes. A new RowSource keeps the chosen BoundText chosen when a row has it.
// A row or a number out of range raises ErrorEjecucion (380).
class ComboDatos : public Control {
public:
    ComboDatos(Ventana& v, QString nombre, int indice = -1);
    void SetRowSource(OrigenDatos origen);
    const OrigenDatos& RowSource() const { return m_origen; }
    const QString& ListField() const { return m_listField; }
    void SetListField(const QString& v);
    const QString& BoundColumn() const { return m_boundColumn; }
    void SetBoundColumn(const QString& v) { m_boundColumn = v; }
    int ListCount() const;
    // Shown text of row i.
    QString TextoFila(int i) const;
    // Row currently chosen, -1 for none.
    int FilaElegida() const { return m_fila; }
    void SeleccionarFila(int fila);
    QString BoundText() const { return m_boundText; }
    void SetBoundText(const QString& v);
    QString Text() const { return m_texto; }
    void SetText(const QString& v);
    bool Locked() const { return m_locked; }
    void SetLocked(bool v);
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return m_boundText; }

private:
    OrigenDatos m_origen;
    QString m_listField;
    QString m_boundColumn;
    int m_fila = -1;
    QString m_boundText;
    QString m_texto;
    bool m_locked = false;
};

// ---------------------------------------------------------------------------------------------
// Data grid over the rows of a query. Columns follow the data source's columns in order; a
// window sets their captions, widths, number formats and visibility after binding.
struct ColumnaGrilla {
    QString campo; // the data source's column
    QString caption;
    int ancho = 80;  // pixels
    QString formato; // number or date format ("Standard", "#,##0.00", "dd/mm/yyyy"...); empty: as is
    bool visible = true;
    Alineacion alineacion = Alineacion::Izquierda;
};

class Grilla : public Control {
public:
    Grilla(Ventana& v, QString nombre, int indice = -1);
    // Binds the rows; the columns are rebuilt from the source's column names (captions = names)
    // and the current row becomes the first (or -1 with no rows). Fires RowColChange.
    void SetDataSource(OrigenDatos origen);
    const OrigenDatos& DataSource() const { return m_origen; }
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    int NumColumnas() const { return int(m_columnas.size()); }
    ColumnaGrilla& Columna(int i);
    const ColumnaGrilla& Columna(int i) const;
    // Call after changing columns so the front end redraws them.
    void ColumnasCambiadas();
    int Rows() const;
    int Row() const { return m_fila; }
    // Makes row n current (-1 for none) and fires RowColChange when it changes.
    void SetRow(int n);
    // Raw value and shown text (the column's format applied with the window's locale).
    QVariant Valor(int fila, int columna) const;
    QString Texto(int fila, int columna) const;
    // The current row's raw value of a column by its index ("3") or data-source column name;
    // null with no current row. Columna out of range and SetRow out of range raise
    // ErrorEjecucion (9 and 380).
    QVariant Valor(const QString& campo) const;

    std::function<void()> RowColChange;

    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return m_caption; }

private:
    OrigenDatos m_origen;
    QString m_caption;
    QVector<ColumnaGrilla> m_columnas;
    int m_fila = -1;
};

// ---------------------------------------------------------------------------------------------
// Frame: a captioned container.
class Marco : public Control {
public:
    Marco(Ventana& v, QString nombre, int indice = -1);
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    bool Enfocable() const override { return false; }
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return m_caption; }

private:
    QString m_caption;
};

// Tab control with pages; controls sit on a page through SetContenedor(tab, page).
// Setting Tab shows that page and fires Click when it changes (the focus leaves the page left);
// a page out of range raises ErrorEjecucion (380).
class Pestanas : public Control {
public:
    Pestanas(Ventana& v, QString nombre, int paginas = 2, int indice = -1);
    int Tabs() const { return int(m_titulos.size()); }
    QString TabCaption(int i) const;
    void SetTabCaption(int i, const QString& v);
    int Tab() const { return m_actual; }
    void SetTab(int i);
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return TabCaption(m_actual); }

private:
    QStringList m_titulos;
    int m_actual = 0;
};

// File list of one folder, filtered by a pattern ("*.arj;*.zip", without regard to case;
// "*.*" is every file), sorted by name without regard to case. Setting Path or Pattern reads
// the folder again and leaves nothing chosen; an empty Path lists nothing. Setting ListIndex
// fires Click; an index out of range raises ErrorEjecucion (380).
class ListaArchivos : public Control {
public:
    ListaArchivos(Ventana& v, QString nombre, int indice = -1);
    const QString& Path() const { return m_ruta; }
    void SetPath(const QString& v);
    const QString& Pattern() const { return m_patron; }
    void SetPattern(const QString& v);
    // Reads the folder again.
    void Refresh();
    int ListCount() const { return int(m_archivos.size()); }
    // "" out of range.
    QString List(int i) const;
    int ListIndex() const { return m_indice; } // -1: nothing chosen
    void SetListIndex(int i);
    // The chosen file's name, without its folder; "" when none.
    QString FileName() const;
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return FileName(); }

private:
    QString m_ruta;
    QString m_patron = QStringLiteral("*.*");
    QStringList m_archivos;
    int m_indice = -1;
};

// ---------------------------------------------------------------------------------------------
// Picture (a file, drawn at its size or stretched). An empty or missing file shows nothing.
class Imagen : public Control {
public:
    Imagen(Ventana& v, QString nombre, int indice = -1);
    const QString& Picture() const { return m_archivo; }
    void SetPicture(const QString& archivo);
    bool Stretch() const { return m_estirar; }
    void SetStretch(bool v);
    bool Enfocable() const override { return false; }
    QVariant Propiedad(const QString& nombre) const override;
    QString ValorPrincipal() const override { return m_archivo; }

private:
    QString m_archivo;
    bool m_estirar = false;
};

// A filled rectangle or a line (decoration).
class Forma : public Control {
public:
    Forma(Ventana& v, QString nombre, int indice = -1);
    bool Enfocable() const override { return false; }
    QString ValorPrincipal() const override { return {}; }
};
