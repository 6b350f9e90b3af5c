/*
 * Converts a Qt key event into the classic key code, shift mask and typed character that the
 * neutral windows expect. Function keys, digits and letters are computed from ranges of Qt key
 * values. Other named keys go through a lookup table, and any remaining Latin-1 key uses its
 * uppercase character. The character is then chosen separately, from the code and the modifiers.
 */
#include "qt/TeclasQt.h"

#include "ui/Teclas.h"

#include <QKeyEvent>

namespace {

// Classic codes of the keys that have no letter or digit of their own.
int CodigoEspecial(int tecla, bool teclado) {
    // Returns -1 for a key it does not know, which lets TraducirTecla try its Latin-1 rule next.
    // For several punctuation keys the keypad flag chooses between two codes.
    switch (tecla) {
    case Qt::Key_Backspace:
        return Tecla::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Tecla::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Tecla::Enter;
    case Qt::Key_Shift:
        return Tecla::Shift;
    case Qt::Key_Control:
        return Tecla::Control;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return Tecla::Esc;
    case Qt::Key_Space:
        return Tecla::Espacio;
    case Qt::Key_PageUp:
        return Tecla::RePag;
    case Qt::Key_PageDown:
        return Tecla::AvPag;
    case Qt::Key_End:
        return Tecla::Fin;
    case Qt::Key_Home:
        return Tecla::Inicio;
    case Qt::Key_Left:
        return Tecla::Izquierda;
    case Qt::Key_Up:
        return Tecla::Arriba;
    case Qt::Key_Right:
        return Tecla::Derecha;
    case Qt::Key_Down:
        return Tecla::Abajo;
    case Qt::Key_Insert:
        return Tecla::Insertar;
    case Qt::Key_Delete:
        return Tecla::Suprimir;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Asterisk:
        return teclado ? 106 : 187;
    case Qt::Key_Plus:
        return teclado ? 107 : 187;
    case Qt::Key_Minus:
        return teclado ? 109 : 189;
    case Qt::Key_Period:
        return teclado ? 110 : 190;
    case Qt::Key_Slash:
        return teclado ? 111 : 191;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_QuoteLeft:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return -1;
    }
}

} // namespace

TeclaClasica TraducirTecla(const QKeyEvent& evento) {
    TeclaClasica t;
    const Qt::KeyboardModifiers mod = evento.modifiers();
    // Keys of the numeric keypad carry this modifier; it changes the codes of digits and of the
    // keypad operators.
    const bool teclado = mod.testFlag(Qt::KeypadModifier);
    // Qt reports Shift+Tab as Key_Backtab, so the shift bit is set from the key as well as from
    // the modifier.
    if (mod.testFlag(Qt::ShiftModifier) || evento.key() == Qt::Key_Backtab) t.shift |= Tecla::MascaraShift;
    if (mod.testFlag(Qt::ControlModifier)) t.shift |= Tecla::MascaraCtrl;
    if (mod.testFlag(Qt::AltModifier)) t.shift |= Tecla::MascaraAlt;

    const int tecla = evento.key();
    // Qt numbers F1 to F24 one after another, so F3 becomes Tecla::F1 + 2. Qt's digit and letter
    // keys have their ASCII values, so Key_A stays 65, while a keypad 5 becomes 96 + 5 = 101.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F24)
        t.codigo = Tecla::F1 + (tecla - Qt::Key_F1);
    else if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        t.codigo = teclado ? 96 + (tecla - Qt::Key_0) : tecla;
    else if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        t.codigo = tecla;
    else if (const int especial = CodigoEspecial(tecla, teclado); especial >= 0)
        t.codigo = especial;
    else if (tecla > 0 && tecla < 0x100)
        t.codigo = QChar(tecla).toUpper().unicode(); // accented letters and other Latin-1 keys
    else
        t.codigo = 0;

    // The character: Ctrl and Alt combinations type none (they are editing keys or access
    // keys); the four control keys always carry theirs, whatever text the platform sends.
    const bool conCtrlAlt = (t.shift & (Tecla::MascaraCtrl | Tecla::MascaraAlt)) != 0;
    // Backspace, Enter and Esc type their own code unless Ctrl or Alt is held.
    switch (t.codigo) {
    case Tecla::Backspace:
    case Tecla::Enter:
    case Tecla::Esc:
        t.caracter = conCtrlAlt ? 0 : t.codigo;
        return t;
    case Tecla::Tab:
        // Alt+Tab still types a tab; only Ctrl suppresses it.
        t.caracter = (t.shift & Tecla::MascaraCtrl) ? 0 : Tecla::Tab;
        return t;
    default:
        break;
    }
    // A key that produces no text keeps character 0.
    if (conCtrlAlt || evento.text().isEmpty()) return t;
    const char16_t c = evento.text().at(0).unicode();
    // Only the first character counts, and control characters below 32 and 127 are dropped.
    if (c >= 32 && c != 127) t.caracter = c;
    return t;
}
