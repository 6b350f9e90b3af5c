/*
 * Holds the state of a window's controls and tells the front end and the scripts about changes to
 * it. Most setters return early on an unchanged value, store it, call Notificar with the matching
 * notice and, for changes a user would make, pass Click or Change to Disparar on the owning
 * window. Every text change of the text boxes goes through FijarTextoInterno, which clamps the
 * caret, empties the selection and fires Change only on a real difference. The masked box adds
 * mask checks from the helpers below. Option and default buttons keep their one-per-group rules by
 * walking Formulario().Controles(), and Propiedad answers reads by name, passing unknown names to
 * the base class.
 */
#include "ui/Controles.h"

#include "common/Valores.h"
#include "ui/Aplicacion.h"
#include "ui/Formato.h"
#include "ui/Internos.h"
#include "ui/Teclas.h"
#include "ui/Ventana.h"

#include <QDir>
#include <algorithm>

using namespace ui_internos;

namespace {

// The same character that PromptChar reports; TextoVacio, Encaja, PrimeraVacia and ClipText all
// read it as an empty input position.
const QChar kPrompt = QLatin1Char('_');

// The six mask characters that stand for an input position; any other mask character is a literal
// that the text must repeat exactly at that index.
bool EsMarcador(QChar m) {
    switch (m.unicode()) {
    case '#':
    case '9':
    case 'A':
    case '?':
    case '&':
    case 'C':
        return true;
    default:
        return false;
    }
}

bool EsDigitoAscii(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether the character may stand at a position of the mask.
bool Admite(QChar marcador, QChar c) {
    // Only called with a marker; "&" and "C" are treated alike here, and isPrint also admits a
    // blank.
    switch (marcador.unicode()) {
    case '#':
        return EsDigitoAscii(c);
    case '9':
        return EsDigitoAscii(c) || c == QLatin1Char(' ');
    case 'A':
        return c.isLetterOrNumber();
    case '?':
        return c.isLetter();
    case '&':
    case 'C':
        return c.isPrint();
    default:
        return false;
    }
}

// Literals are kept and markers become the prompt, so the mask "(###) ##" gives "(___) __", with
// the same length as the mask.
QString TextoVacio(const QString& mascara) {
    QString t = mascara;
    for (auto& c : t)
        if (EsMarcador(c)) c = kPrompt;
    return t;
}

// A text fits only when it has the mask's length, each literal is in place and each marker
// position holds the prompt or an admitted character: "12/__" fits "##/##", while "12-__" and
// "12/3" do not.
bool Encaja(const QString& texto, const QString& mascara) {
    if (texto.size() != mascara.size()) return false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar m = mascara[i];
        if (EsMarcador(m)) {
            if (texto[i] != kPrompt && !Admite(m, texto[i])) return false;
        } else if (texto[i] != m) {
            return false;
        }
    }
    return true;
}

// The first empty position, or the end when the mask is full.
int PrimeraVacia(const QString& texto, const QString& mascara) {
    // For "12/__" over "##/##" the loop stops at index 3, the first marker still holding "_"; for
    // a full "12/34" it returns 5.
    for (qsizetype i = 0; i < texto.size() && i < mascara.size(); ++i)
        if (EsMarcador(mascara[i]) && texto[i] == kPrompt) return int(i);
    return int(texto.size());
}

// Built from a whole code point, so a key above 0xFFFF gives two UTF-16 units; callers count
// c.size() for MaxLength and for moving the caret.
QString Caracter(int tecla) {
    const char32_t c = char32_t(tecla);
    return QString::fromUcs4(&c, 1);
}

bool EsImprimible(int tecla) {
    // Rejects control codes below 32, DEL and values past the last Unicode code point, which is
    // how Enter, Esc and Tab insert nothing.
    return tecla >= 32 && tecla != 127 && tecla <= 0x10FFFF;
}

} // namespace

// ---------------------------------------------------------------------------------------------
Etiqueta::Etiqueta(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Etiqueta, std::move(nombre), indice) {}

void Etiqueta::SetCaption(const QString& v) {
    // The early return keeps a same-value assignment from sending a notice the front end would
    // redraw for.
    if (v == m_caption) return;
    m_caption = v;
    Notificar(Aviso::Caption);
}

void Etiqueta::SetAlignment(Alineacion a) {
    if (a == m_alineacion) return;
    m_alineacion = a;
    Notificar(Aviso::Alignment);
}

void Etiqueta::SetAutoSize(bool v) {
    if (v == m_autoSize) return;
    m_autoSize = v;
    Notificar(Aviso::AutoSize);
}

// Each name is compared through Es, alignment is given as its int value, and any other name goes
// to Control::Propiedad.
QVariant Etiqueta::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Caption")) return m_caption;
    if (Es(nombre, "Alignment")) return int(m_alineacion);
    if (Es(nombre, "AutoSize")) return m_autoSize;
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
CajaTexto::CajaTexto(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::CajaTexto, std::move(nombre), indice) {}

CajaTexto::CajaTexto(Ventana& v, TipoControl tipo, QString nombre, int indice)
    : Control(v, tipo, std::move(nombre), indice) {}

void CajaTexto::SetText(const QString& v) {
    // The caret goes to v.size(), the end; MaxLength is not checked here, and Change fires only
    // when the text differs.
    FijarTextoInterno(v, int(v.size()), true);
}

void CajaTexto::SetMaxLength(int v) {
    // A negative value goes to ValorNoValido; 0 means no typing limit.
    if (v < 0) ValorNoValido(Origen(*this));
    if (v == m_maxLength) return;
    m_maxLength = v;
    Notificar(Aviso::MaxLength);
}

void CajaTexto::SetLocked(bool v) {
    if (v == m_locked) return;
    m_locked = v;
    Notificar(Aviso::Locked);
}

void CajaTexto::SetPasswordChar(QChar c) {
    if (c == m_passwordChar) return;
    m_passwordChar = c;
    Notificar(Aviso::PasswordChar);
}

void CajaTexto::SetAlignment(Alineacion a) {
    if (a == m_alineacion) return;
    m_alineacion = a;
    Notificar(Aviso::Alignment);
}

void CajaTexto::SetSelStart(int v) {
    if (v < 0) ValorNoValido(Origen(*this));
    // A start past the end is clamped: with text "abc", SetSelStart(10) gives 3. The selection is
    // always emptied.
    m_selStart = std::min(v, int(m_texto.size()));
    m_selLength = 0;
    Notificar(Aviso::SelStart);
}

void CajaTexto::SetSelLength(int v) {
    if (v < 0) ValorNoValido(Origen(*this));
    // The length is cut to what lies after the start: with "abcdef" and SelStart 4,
    // SetSelLength(5) gives 2. The SelStart notice covers the whole selection.
    m_selLength = std::min(v, int(m_texto.size()) - m_selStart);
    Notificar(Aviso::SelStart);
}

QString CajaTexto::SelText() const {
    return m_texto.mid(m_selStart, m_selLength);
}

// Works on a copy and commits it through FijarTextoInterno, so the notices and Change come from
// one place.
bool CajaTexto::InsertarCaracter(int tecla) {
    if (m_locked) return false;
    QString t = m_texto;
    int ini = m_selStart;
    if (tecla == Tecla::Backspace) {
        // A selection is removed and the caret stays at its start; otherwise the character before
        // the caret goes and the caret moves back one; at position 0 with no selection nothing
        // changes. Backspace is not held to MaxLength.
        if (m_selLength > 0) {
            t.remove(ini, m_selLength);
        } else if (ini > 0) {
            t.remove(--ini, 1);
        } else {
            return false;
        }
        FijarTextoInterno(t, ini, true);
        return true;
    }
    if (!EsImprimible(tecla)) return false; // Enter, Esc, Tab and other control keys
    const QString c = Caracter(tecla);
    // The limit is checked on the length after replacing the selection: with MaxLength 5 and
    // "abcde", typing over 2 selected characters gives 5 - 2 + 1 = 4 and is accepted, while typing
    // with nothing selected gives 6 and is refused.
    if (m_maxLength > 0 && t.size() - m_selLength + c.size() > m_maxLength) return false;
    t.replace(ini, m_selLength, c);
    // The caret lands just after the inserted character, two units on when it came as a surrogate
    // pair.
    FijarTextoInterno(t, ini + int(c.size()), true);
    return true;
}

void CajaTexto::TextoEditado(const QString& texto, int cursor) {
    // Neither Locked nor MaxLength is applied to the front end's own edits.
    FijarTextoInterno(texto, cursor, true);
}

// The order matters: the text and caret are stored before any notice, so listeners and the Change
// handler read the new state. The SelStart notice is sent even when the text is equal, because the
// caret may still have moved. With disparar false, Change is skipped.
void CajaTexto::FijarTextoInterno(const QString& texto, int cursor, bool disparar) {
    const bool cambio = texto != m_texto;
    m_texto = texto;
    m_selStart = std::clamp(cursor, 0, int(m_texto.size()));
    m_selLength = 0;
    if (cambio) Notificar(Aviso::Text);
    Notificar(Aviso::SelStart);
    if (cambio && disparar) Disparar(Formulario(), Change);
}

QVariant CajaTexto::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Text")) return m_texto;
    if (Es(nombre, "MaxLength")) return m_maxLength;
    if (Es(nombre, "Locked")) return m_locked;
    // A null PasswordChar is reported as "", and any other character as a one-character string.
    if (Es(nombre, "PasswordChar")) return m_passwordChar.isNull() ? QString() : QString(m_passwordChar);
    if (Es(nombre, "Alignment")) return int(m_alineacion);
    if (Es(nombre, "SelStart")) return m_selStart;
    if (Es(nombre, "SelLength")) return m_selLength;
    if (Es(nombre, "SelText")) return SelText();
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
CajaMascara::CajaMascara(Ventana& v, QString nombre, int indice)
    : CajaTexto(v, TipoControl::CajaMascara, std::move(nombre), indice) {}

// An empty mask leaves the text as it is, so the box acts as a plain text box. Otherwise the
// current text is kept if it fits the new mask, else it is replaced by the empty mask text: "abc"
// under "##/##" becomes "__/__" with the caret at 0, and Change fires.
void CajaMascara::SetMask(const QString& v) {
    if (v == m_mascara) return;
    m_mascara = v;
    Notificar(Aviso::Mask);
    if (v.isEmpty()) return;
    const QString t = Encaja(m_texto, v) ? m_texto : TextoVacio(v);
    FijarTextoInterno(t, PrimeraVacia(t, v), true);
}

void CajaMascara::SetFormat(const QString& v) {
    if (v == m_formato) return;
    m_formato = v;
    Notificar(Aviso::Format);
}

QString CajaMascara::ClipText() const {
    // Without a mask the whole text is the clip text.
    if (m_mascara.isEmpty()) return m_texto;
    QString r;
    // Keeps only filled marker positions: "12/3_" under "##/##" gives "123".
    for (qsizetype i = 0; i < m_texto.size() && i < m_mascara.size(); ++i)
        if (EsMarcador(m_mascara[i]) && m_texto[i] != kPrompt) r += m_texto[i];
    return r;
}

QString CajaMascara::TextoMostrado() const {
    // While focused, or with no Format, the raw text is shown.
    if (TieneFoco() || m_formato.isEmpty()) return m_texto;
    const QLocale& locale = Formulario().App().Locale();
    const QString simbolo = Formulario().App().SimboloDecimal();
    // When the application has a decimal symbol, the text is first read by LeerImporte with it;
    // when that gives nothing, ValorDeTexto tries it with the locale, and a text neither can read
    // is shown unformatted.
    const auto importe = simbolo.isEmpty() ? std::nullopt : LeerImporte(m_texto, simbolo);
    const QVariant valor = importe ? QVariant::fromValue(*importe) : ValorDeTexto(m_texto, locale);
    if (!valor.isValid()) return m_texto;
    return Formatear(valor, m_formato, locale);
}

void CajaMascara::SetText(const QString& v) {
    if (m_mascara.isEmpty()) {
        CajaTexto::SetText(v);
        return;
    }
    // "" stands for an empty box and becomes the empty mask text, so clearing a masked box keeps
    // its literals.
    const QString t = v.isEmpty() ? TextoVacio(m_mascara) : v;
    if (!Encaja(t, m_mascara)) ValorNoValido(Origen(*this));
    FijarTextoInterno(t, PrimeraVacia(t, m_mascara), true);
}

bool CajaMascara::InsertarCaracter(int tecla) {
    // Without a mask the plain text box handles the key.
    if (m_mascara.isEmpty()) return CajaTexto::InsertarCaracter(tecla);
    if (Locked()) return false;
    QString t = m_texto;
    // The base class keeps the selection private, so it is read through SelStart and SelLength;
    // fin is clamped to the text length.
    const int ini = SelStart();
    const int fin = std::min(ini + SelLength(), int(t.size()));
    // Empties only the marker positions inside the selection; literals inside it stay in place.
    auto vaciar = [&] {
        for (int i = ini; i < fin; ++i)
            if (EsMarcador(m_mascara[i])) t[i] = kPrompt;
    };
    if (tecla == Tecla::Backspace) {
        int cursor = ini;
        // A selection is emptied and the caret stays at its start. Otherwise the search walks back
        // over literals to the previous marker: with "12/3_" under "##/##" and the caret at 3,
        // index 2 is "/", so index 1 is emptied, giving "1_/3_" with the caret at 1.
        if (fin > ini) {
            vaciar();
        } else {
            int p = ini - 1;
            while (p >= 0 && !EsMarcador(m_mascara[p]))
                --p;
            if (p < 0) return false;
            t[p] = kPrompt;
            cursor = p;
        }
        const bool cambio = t != m_texto;
        FijarTextoInterno(t, cursor, true);
        // Returns false when the emptied positions already held "_", though the caret is still
        // set.
        return cambio;
    }
    // One mask position holds one UTF-16 unit, so a key above 0xFFFF cannot be placed.
    if (!EsImprimible(tecla) || tecla > 0xFFFF) return false;
    const QChar c(tecla);
    // Skips literals from the caret forward: with the caret at 2 in "12/__" under "##/##", the
    // target becomes 3.
    int p = ini;
    while (p < t.size() && !EsMarcador(m_mascara[p]))
        ++p;
    // A character that does not fit the next position is refused outright.
    if (p >= t.size() || !Admite(m_mascara[p], c)) return false;
    // The selection is emptied only after the key is accepted, so a refused key leaves it whole.
    vaciar();
    t[p] = c;
    // The caret then skips the literals that follow: typing at index 1 of "##/##" leaves it at 3,
    // past the "/".
    int cursor = p + 1;
    while (cursor < t.size() && !EsMarcador(m_mascara[cursor]))
        ++cursor;
    const bool cambio = t != m_texto;
    FijarTextoInterno(t, cursor, true);
    return cambio;
}

void CajaMascara::TextoEditado(const QString& texto, int cursor) {
    // Without a mask, or when the edit still fits it, the base class takes the new text and caret.
    if (m_mascara.isEmpty() || Encaja(texto, m_mascara)) {
        CajaTexto::TextoEditado(texto, cursor);
        return;
    }
    // An edit that breaks the mask is not taken; the view shows the text again.
    Notificar(Aviso::Text);
}

QVariant CajaMascara::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Mask")) return m_mascara;
    if (Es(nombre, "Format")) return m_formato;
    if (Es(nombre, "ClipText")) return ClipText();
    if (Es(nombre, "FormattedText")) return TextoMostrado();
    if (Es(nombre, "PromptChar")) return QString(PromptChar());
    return CajaTexto::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
Boton::Boton(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Boton, std::move(nombre), indice) {}

void Boton::SetCaption(const QString& v) {
    if (v == m_caption) return;
    m_caption = v;
    Notificar(Aviso::Caption);
}

// Setting true calls SetDefault(false) on every other button of the window before marking this
// one, which keeps at most one default. Buttons already false return at once and send no notice.
void Boton::SetDefault(bool v) {
    if (v == m_default) return;
    // One default button per window.
    if (v)
        for (const auto& c : Formulario().Controles())
            if (c.get() != this && c->Tipo() == TipoControl::Boton) static_cast<Boton&>(*c).SetDefault(false);
    m_default = v;
    Notificar(Aviso::Default);
}

void Boton::SetPicture(const QString& v) {
    if (v == m_picture) return;
    m_picture = v;
    Notificar(Aviso::Picture);
}

void Boton::Pulsar() {
    // Nothing happens when the button cannot take the focus or Despachable refuses the window.
    if (!PuedeRecibirFoco() || !Despachable(Formulario())) return;
    // A click takes the focus first, so the LostFocus of the box being left runs before Click.
    Formulario().MoverFoco(this);
    DispararClick();
}

QVariant Boton::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Caption")) return m_caption;
    if (Es(nombre, "Default")) return m_default;
    if (Es(nombre, "Cancel")) return m_cancel;
    if (Es(nombre, "Picture")) return m_picture;
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
Opcion::Opcion(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Opcion, std::move(nombre), indice) {}

void Opcion::SetCaption(const QString& v) {
    if (v == m_caption) return;
    m_caption = v;
    Notificar(Aviso::Caption);
}

// Setting true clears any other checked option with the same Contenedor. Their field is written
// directly instead of through SetValue, so they send only a Value notice and fire no Click.
// Setting false touches no other option and fires no Click.
void Opcion::SetValue(bool v) {
    if (v == m_valor) return;
    if (v) {
        for (const auto& c : Formulario().Controles()) {
            if (c.get() == this || c->Tipo() != TipoControl::Opcion || c->Contenedor() != Contenedor())
                continue;
            auto& otra = static_cast<Opcion&>(*c);
            if (!otra.m_valor) continue;
            otra.m_valor = false;
            otra.Notificar(Aviso::Value);
        }
    }
    m_valor = v;
    Notificar(Aviso::Value);
    if (v) Disparar(Formulario(), Click);
}

QVariant Opcion::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Caption")) return m_caption;
    if (Es(nombre, "Value")) return m_valor;
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
Casilla::Casilla(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Casilla, std::move(nombre), indice) {}

void Casilla::SetCaption(const QString& v) {
    if (v == m_caption) return;
    m_caption = v;
    Notificar(Aviso::Caption);
}

// Click fires in both directions, on checking and on unchecking.
void Casilla::SetValue(bool v) {
    if (v == m_valor) return;
    m_valor = v;
    Notificar(Aviso::Value);
    Disparar(Formulario(), Click);
}

QVariant Casilla::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Caption")) return m_caption;
    if (Es(nombre, "Value")) return m_valor;
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
Lista::Lista(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Lista, std::move(nombre), indice) {}

void Lista::AddItem(const QString& texto) {
    // Adding an entry leaves ListIndex as it was.
    m_items.append(texto);
    Notificar(Aviso::List);
}

void Lista::Clear() {
    // Clearing also drops the choice to -1, so Text becomes "".
    m_items.clear();
    m_indice = -1;
    Notificar(Aviso::List);
    Notificar(Aviso::ListIndex);
}

QString Lista::List(int i) const {
    return i >= 0 && i < m_items.size() ? m_items[i] : QString();
}

void Lista::SetListIndex(int i) {
    // -1 is in range and clears the choice; the range check comes before any change.
    if (i < -1 || i >= m_items.size()) ValorNoValido(Origen(*this));
    m_indice = i;
    Notificar(Aviso::ListIndex);
    // Also when the index does not change, as the classic list does.
    Disparar(Formulario(), Click);
}

QString Lista::Text() const {
    // With nothing chosen, List(-1) gives "".
    return List(m_indice);
}

void Lista::SetLocked(bool v) {
    if (v == m_locked) return;
    m_locked = v;
    Notificar(Aviso::Locked);
}

QVariant Lista::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Text")) return Text();
    if (Es(nombre, "ListIndex")) return m_indice;
    if (Es(nombre, "ListCount")) return ListCount();
    if (Es(nombre, "Locked")) return m_locked;
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
ComboDatos::ComboDatos(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::ComboDatos, std::move(nombre), indice) {}

namespace {

// Gives the column named nombre, or otra when nombre is empty or not found. The calls below nest
// it, so the column is BoundColumn, else ListField, else column 0.
int ColumnaDe(const TablaDatos& t, const QString& nombre, int otra) {
    const int i = nombre.isEmpty() ? -1 : t.IndiceColumna(nombre);
    if (i >= 0) return i;
    return otra;
}

} // namespace

void ComboDatos::SetRowSource(OrigenDatos origen) {
    // Text is not recomputed here, and no Change or Click fires; only the chosen row and the Rows
    // notice follow the new source.
    m_origen = std::move(origen);
    // The chosen value stays chosen when the new rows still hold it.
    m_fila = -1;
    if (m_origen && !m_boundText.isEmpty()) {
        const int col = ColumnaDe(*m_origen, m_boundColumn, ColumnaDe(*m_origen, m_listField, 0));
        for (int i = 0; i < ListCount(); ++i)
            if (ATexto(m_origen->Valor(i, col)).trimmed() == m_boundText.trimmed()) {
                m_fila = i;
                break;
            }
    }
    Notificar(Aviso::Rows);
}

void ComboDatos::SetListField(const QString& v) {
    if (v == m_listField) return;
    m_listField = v;
    Notificar(Aviso::ListField);
    // The Rows notice goes out too because every row's shown text comes from this column; the
    // stored Text is left as it was.
    Notificar(Aviso::Rows);
}

int ComboDatos::ListCount() const {
    return m_origen ? m_origen->NumFilas() : 0;
}

QString ComboDatos::TextoFila(int i) const {
    if (!m_origen || i < 0 || i >= m_origen->NumFilas()) return {};
    const int col = ColumnaDe(*m_origen, m_listField, 0);
    // The shown text is the cell formatted with no format and the window's locale; "" with no
    // source or a row out of range.
    return Formatear(m_origen->Valor(i, col), QString(), Formulario().App().Locale());
}

void ComboDatos::SeleccionarFila(int fila) {
    // -1 clears the choice: Text and BoundText become "". A row of 0 or more passes this check
    // only when ListCount() is above 0, which needs a source, so m_origen is set wherever it is
    // read below.
    if (fila < -1 || fila >= ListCount()) ValorNoValido(Origen(*this));
    m_fila = fila;
    QString ligado;
    if (fila >= 0) {
        const int col = ColumnaDe(*m_origen, m_boundColumn, ColumnaDe(*m_origen, m_listField, 0));
        ligado = ATexto(m_origen->Valor(fila, col));
    }
    const QString texto = TextoFila(fila);
    const bool cambio = texto != m_texto;
    m_texto = texto;
    m_boundText = ligado;
    // Both notices always go out; Change needs a new Text, but Click fires on each call.
    Notificar(Aviso::Text);
    Notificar(Aviso::BoundText);
    if (cambio) Disparar(Formulario(), Change);
    Disparar(Formulario(), Click);
}

// On a match the row's own value is stored, so "7" finding a padded "7   " leaves BoundText "7
// ". With no match and a non-empty value, BoundText keeps the value given, no row is chosen and
// Text stays as it was. "" chooses no row, so TextoFila(-1) empties Text, with Change when it was
// not empty.
void ComboDatos::SetBoundText(const QString& v) {
    int fila = -1;
    QString ligado = v;
    if (m_origen && !v.isEmpty()) {
        const int col = ColumnaDe(*m_origen, m_boundColumn, ColumnaDe(*m_origen, m_listField, 0));
        // Codes may come padded from fixed-width columns.
        for (int i = 0; i < m_origen->NumFilas(); ++i) {
            const QString valor = ATexto(m_origen->Valor(i, col));
            if (valor.trimmed() == v.trimmed()) {
                fila = i;
                ligado = valor;
                break;
            }
        }
    }
    m_fila = fila;
    m_boundText = ligado;
    Notificar(Aviso::BoundText);
    if (fila < 0 && !v.isEmpty()) return;
    const QString texto = TextoFila(fila);
    if (texto == m_texto) return;
    m_texto = texto;
    Notificar(Aviso::Text);
    Disparar(Formulario(), Change);
}

void ComboDatos::SetText(const QString& v) {
    int fila = -1;
    // An exact match on the shown text, unlike BoundText, and the first match wins; "" matches no
    // row.
    for (int i = 0; i < ListCount() && !v.isEmpty(); ++i)
        if (TextoFila(i) == v) {
            fila = i;
            break;
        }
    m_fila = fila;
    m_boundText.clear();
    if (fila >= 0) {
        const int col = ColumnaDe(*m_origen, m_boundColumn, ColumnaDe(*m_origen, m_listField, 0));
        m_boundText = ATexto(m_origen->Valor(fila, col));
    }
    Notificar(Aviso::BoundText);
    // Text takes the given value even when no row shows it.
    if (v == m_texto) return;
    m_texto = v;
    Notificar(Aviso::Text);
    Disparar(Formulario(), Change);
}

void ComboDatos::SetLocked(bool v) {
    if (v == m_locked) return;
    m_locked = v;
    Notificar(Aviso::Locked);
}

QVariant ComboDatos::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Text")) return m_texto;
    if (Es(nombre, "BoundText")) return m_boundText;
    if (Es(nombre, "ListField")) return m_listField;
    if (Es(nombre, "BoundColumn")) return m_boundColumn;
    if (Es(nombre, "ListCount")) return ListCount();
    if (Es(nombre, "ListIndex")) return m_fila;
    if (Es(nombre, "Locked")) return m_locked;
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
Grilla::Grilla(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Grilla, std::move(nombre), indice) {}

void Grilla::SetDataSource(OrigenDatos origen) {
    m_origen = std::move(origen);
    // Rebuilding drops any captions, widths, formats or visibility set before, so a window sets
    // them again after each binding.
    m_columnas.clear();
    if (m_origen)
        for (const QString& c : m_origen->Columnas()) {
            ColumnaGrilla col;
            col.campo = c;
            col.caption = c;
            m_columnas.append(col);
        }
    m_fila = Rows() > 0 ? 0 : -1;
    Notificar(Aviso::Columns);
    Notificar(Aviso::Rows);
    // RowColChange fires even when the row is the same as before.
    Disparar(Formulario(), RowColChange);
}

void Grilla::SetCaption(const QString& v) {
    if (v == m_caption) return;
    m_caption = v;
    Notificar(Aviso::Caption);
}

ColumnaGrilla& Grilla::Columna(int i) {
    // An index out of range goes to FueraDeIntervalo. The returned reference points into
    // m_columnas and does not survive SetDataSource, which clears it.
    if (i < 0 || i >= m_columnas.size()) FueraDeIntervalo(Origen(*this));
    return m_columnas[i];
}

const ColumnaGrilla& Grilla::Columna(int i) const {
    if (i < 0 || i >= m_columnas.size()) FueraDeIntervalo(Origen(*this));
    return m_columnas[i];
}

void Grilla::ColumnasCambiadas() {
    Notificar(Aviso::Columns);
}

int Grilla::Rows() const {
    return m_origen ? m_origen->NumFilas() : 0;
}

void Grilla::SetRow(int n) {
    // The range check runs before the equality test, so an out-of-range row is refused even when
    // nothing would change.
    if (n < -1 || n >= Rows()) ValorNoValido(Origen(*this));
    if (n == m_fila) return;
    m_fila = n;
    Notificar(Aviso::Row);
    Disparar(Formulario(), RowColChange);
}

QVariant Grilla::Valor(int fila, int columna) const {
    if (!m_origen || columna < 0 || columna >= m_columnas.size()) return {};
    // The cell is looked up by the column's campo name, so the grid's column order can differ from
    // the source's; the row is passed to the source without checking.
    return m_origen->Valor(fila, m_columnas[columna].campo);
}

QString Grilla::Texto(int fila, int columna) const {
    if (columna < 0 || columna >= m_columnas.size()) return {};
    // Each column applies its own format with the window's locale; an empty format shows the value
    // as is.
    return Formatear(Valor(fila, columna), m_columnas[columna].formato, Formulario().App().Locale());
}

QVariant Grilla::Valor(const QString& campo) const {
    if (!m_origen || m_fila < 0) return {};
    bool esIndice = false;
    // Any text that reads as an integer is a column index, so "3" reads grid column 3, while
    // "12abc" or a name is looked up as a source column.
    const int i = campo.toInt(&esIndice);
    if (esIndice) return Valor(m_fila, i);
    return m_origen->Valor(m_fila, campo);
}

QVariant Grilla::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Caption")) return m_caption;
    if (Es(nombre, "Row")) return m_fila;
    if (Es(nombre, "Rows") || Es(nombre, "ApproxCount")) return Rows();
    if (Es(nombre, "Cols")) return NumColumnas();
    // Text is the shown text of the first grid column in the current row.
    if (Es(nombre, "Text")) return m_fila >= 0 ? Texto(m_fila, 0) : QString();
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
Marco::Marco(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Marco, std::move(nombre), indice) {}

void Marco::SetCaption(const QString& v) {
    if (v == m_caption) return;
    m_caption = v;
    Notificar(Aviso::Caption);
}

QVariant Marco::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Caption")) return m_caption;
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
Pestanas::Pestanas(Ventana& v, QString nombre, int paginas, int indice)
    : Control(v, TipoControl::Pestanas, std::move(nombre), indice) {
    // At least one page is made, so 0 pages still gives one, with captions "Tab 0", "Tab 1" and so
    // on.
    for (int i = 0; i < std::max(paginas, 1); ++i)
        m_titulos.append(QStringLiteral("Tab %1").arg(i));
}

QString Pestanas::TabCaption(int i) const {
    return i >= 0 && i < m_titulos.size() ? m_titulos[i] : QString();
}

void Pestanas::SetTabCaption(int i, const QString& v) {
    // Out of range here goes to FueraDeIntervalo, while SetTab goes to ValorNoValido.
    if (i < 0 || i >= m_titulos.size()) FueraDeIntervalo(Origen(*this));
    if (v == m_titulos[i]) return;
    m_titulos[i] = v;
    Notificar(Aviso::TabCaption);
}

void Pestanas::SetTab(int i) {
    if (i < 0 || i >= m_titulos.size()) ValorNoValido(Origen(*this));
    if (i == m_actual) return;
    m_actual = i;
    Notificar(Aviso::Tab);
    // The control with the focus may sit on the page just left.
    Formulario().RevisarFoco();
    Disparar(Formulario(), Click);
}

QVariant Pestanas::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Tab")) return m_actual;
    if (Es(nombre, "Tabs")) return Tabs();
    if (Es(nombre, "Caption")) return TabCaption(m_actual);
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
ListaArchivos::ListaArchivos(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::ListaArchivos, std::move(nombre), indice) {}

void ListaArchivos::SetPath(const QString& v) {
    // There is no equality check: setting the same path reads the folder again and drops the
    // choice.
    m_ruta = v;
    Notificar(Aviso::Path);
    Refresh();
}

void ListaArchivos::SetPattern(const QString& v) {
    m_patron = v;
    Notificar(Aviso::Path);
    Refresh();
}

// The choice is reset before reading, so an old index never points into a new list.
void ListaArchivos::Refresh() {
    m_archivos.clear();
    m_indice = -1;
    if (!m_ruta.isEmpty()) {
        QStringList filtros;
        // Parts are split on ";", with empty ones skipped and blanks trimmed: "*.arj; *.zip" gives
        // "*.arj" and "*.zip". An empty Pattern gives no filters, and QDir then lists every file.
        for (const QString& p : m_patron.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString f = p.trimmed();
            // "*.*" names every file, also those without an extension.
            filtros << (f == QLatin1String("*.*") ? QStringLiteral("*") : f);
        }
        const QDir dir(m_ruta);
        // Only files are listed, never folders, sorted by name without regard to case.
        m_archivos = dir.entryList(filtros, QDir::Files, QDir::Name | QDir::IgnoreCase);
    }
    Notificar(Aviso::List);
    Notificar(Aviso::ListIndex);
}

QString ListaArchivos::List(int i) const {
    return i >= 0 && i < m_archivos.size() ? m_archivos[i] : QString();
}

void ListaArchivos::SetListIndex(int i) {
    // -1 clears the choice, and Click fires even when the index is unchanged.
    if (i < -1 || i >= m_archivos.size()) ValorNoValido(Origen(*this));
    m_indice = i;
    Notificar(Aviso::ListIndex);
    Disparar(Formulario(), Click);
}

QString ListaArchivos::FileName() const {
    return List(m_indice);
}

QVariant ListaArchivos::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Path")) return m_ruta;
    if (Es(nombre, "Pattern")) return m_patron;
    if (Es(nombre, "ListCount")) return ListCount();
    if (Es(nombre, "ListIndex")) return m_indice;
    if (Es(nombre, "FileName")) return FileName();
    return Control::Propiedad(nombre);
}

// ---------------------------------------------------------------------------------------------
Imagen::Imagen(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Imagen, std::move(nombre), indice) {}

void Imagen::SetPicture(const QString& archivo) {
    // Only the file name is kept; no file is read or checked here, so a missing file is accepted.
    if (archivo == m_archivo) return;
    m_archivo = archivo;
    Notificar(Aviso::Picture);
}

void Imagen::SetStretch(bool v) {
    if (v == m_estirar) return;
    m_estirar = v;
    Notificar(Aviso::Stretch);
}

QVariant Imagen::Propiedad(const QString& nombre) const {
    if (Es(nombre, "Picture")) return m_archivo;
    if (Es(nombre, "Stretch")) return m_estirar;
    return Control::Propiedad(nombre);
}

Forma::Forma(Ventana& v, QString nombre, int indice)
    : Control(v, TipoControl::Forma, std::move(nombre), indice) {}
