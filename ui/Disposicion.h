#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

class Boton;
class Control;
class Ventana;

// Layout as data. A window declares, once, where each control sits in the grid of its
// container (the window itself, a frame, or a page of a tab control); nothing is in pixels.
// Widths are counted in average character widths of the control's font and heights in its
// line heights, so the front end lets its own layouts and the screen's scale choose pixels.

// Where a control stands across its cell: stretched over it, or at its natural width to one
// side or in the middle.
enum class Ajuste { Llenar, Izquierda, Derecha, Centro };

// A control's cell: row and column, how many of each it spans, the width and height it asks
// for (0: the natural size of its kind and caption) and how it stands in the cell. Built as
// En(0, 1).Ancho(16).Alinear(Ajuste::Izquierda).
struct Celda {
    int fila = 0, columna = 0;
    int filas = 1, columnas = 1;
    double ancho = 0; // character widths
    double alto = 0;  // lines
    Ajuste ajuste = Ajuste::Llenar;
    // Kept at the top of its cell instead of centred (a frame laid over another control).
    bool arriba = false;
    // A button of the row under the grid (Rejilla::Pie) rather than of a cell.
    bool pie = false;

    constexpr Celda Abarca(int nFilas, int nColumnas) const {
        Celda c = *this;
        c.filas = nFilas;
        c.columnas = nColumnas;
        return c;
    }
    constexpr Celda Ancho(double letras) const {
        Celda c = *this;
        c.ancho = letras;
        return c;
    }
    constexpr Celda Alto(double lineas) const {
        Celda c = *this;
        c.alto = lineas;
        return c;
    }
    constexpr Celda Alinear(Ajuste a) const {
        Celda c = *this;
        c.ajuste = a;
        return c;
    }
    constexpr Celda Arriba() const {
        Celda c = *this;
        c.arriba = true;
        return c;
    }
};
constexpr Celda En(int fila, int columna) {
    Celda c;
    c.fila = fila;
    c.columna = columna;
    return c;
}

// One line of a declaration: the control and its cell.
struct Pieza {
    Control& control;
    Celda celda;
};

// The grid of one container: the stretch factor of each column and row that takes room left
// over (none by default), and the buttons that stand in a row under it.
class Rejilla {
public:
    // The window is laid out again after every change of its grids.
    explicit Rejilla(Ventana* ventana = nullptr) : m_ventana(ventana) {}
    Rejilla& EstirarColumna(int columna, int factor = 1);
    Rejilla& EstirarFila(int fila, int factor = 1);
    // The buttons in one row under the grid, to its right (dialogs) or centred.
    Rejilla& Pie(std::vector<Boton*> botones, Ajuste ajuste = Ajuste::Derecha);

    int EstiramientoColumna(int columna) const;
    int EstiramientoFila(int fila) const;
    const std::map<int, int>& ColumnasEstiradas() const { return m_columnas; }
    const std::map<int, int>& FilasEstiradas() const { return m_filas; }
    const std::vector<Boton*>& Botones() const { return m_pie; }
    Ajuste AjustePie() const { return m_ajustePie; }

private:
    void Recalcular();
    Ventana* m_ventana;
    std::map<int, int> m_columnas, m_filas;
    std::vector<Boton*> m_pie;
    Ajuste m_ajustePie = Ajuste::Derecha;
};

// A container's grid is known by the container (null for the window) and, in a tab control,
// the page.
using ClaveRejilla = std::pair<const Control*, int>;

// The sizes the neutral layout gives when no front end measures: a character width and a line
// height in pixels of a 96 dpi screen at 100 %, for the geometry that scripts and headless runs
// read (Left, Top, Width, Height).
namespace Medida {
constexpr int PixelesLetra = 6;
constexpr int PixelesLinea = 14;
} // namespace Medida

// Natural size of a control in font units (characters, lines), as the neutral layout counts it.
struct TamanoLetras {
    double ancho = 0, alto = 0;
};
TamanoLetras TamanoNatural(const Control& c);

// Places every declared control of the window: computes each container's grid in font units
// and gives the controls and the window their nominal pixel geometry (Medida). Controls
// without a cell keep theirs. Called by Ventana::Disponer.
void CalcularDisposicion(Ventana& ventana);
