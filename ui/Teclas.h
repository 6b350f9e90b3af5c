#pragma once

// Key codes of KeyDown (the classic virtual-key codes) and the shift mask.
namespace Tecla {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Esc = 27;
constexpr int Espacio = 32;
constexpr int RePag = 33;
constexpr int AvPag = 34;
constexpr int Fin = 35;
constexpr int Inicio = 36;
constexpr int Izquierda = 37;
constexpr int Arriba = 38;
constexpr int Derecha = 39;
constexpr int Abajo = 40;
constexpr int Insertar = 45;
constexpr int Suprimir = 46;
constexpr int F1 = 112; // F2 = 113 ... F12 = 123
constexpr int F(int n) {
    return F1 + n - 1;
}

// Shift mask of KeyDown.
constexpr int MascaraShift = 1;
constexpr int MascaraCtrl = 2;
constexpr int MascaraAlt = 4;
} // namespace Tecla

// A character typed: KeyPress receives its code (the character's code point; the control keys
// Backspace 8, Tab 9, Enter 13 and Esc 27 included). Setting it to 0 swallows the key.
