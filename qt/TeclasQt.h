#pragma once

class QKeyEvent;

// A Qt key event in the terms of the neutral windows: the classic key code of KeyDown
// (ui/Teclas.h), the shift mask and the character of KeyPress (0 when the key types none).
struct TeclaClasica {
    int codigo = 0;
    int shift = 0;
    int caracter = 0;
};

// Ctrl and Alt combinations type no character (Ctrl+V is an editing key, not code 22); the
// control keys Backspace, Tab, Enter and Esc keep their codes 8, 9, 13 and 27.
TeclaClasica TraducirTecla(const QKeyEvent& evento);
