/*
 * Lays out a window's declared controls on grids counted in character widths and lines, then turns
 * the result into nominal pixels. CalcularDisposicion builds a Calculo, which measures each grid
 * bottom-up: a frame or tab page is measured from its own children first, then padded by its
 * caption and borders. It then places the grid top-down, recursing into frames and every tab page
 * with coordinates relative to that container. Rejilla holds each grid's stretch factors and
 * footer buttons, and every change to it reruns the whole layout once it is bound to a window.
 */
#include "ui/Disposicion.h"

#include "ui/Controles.h"
#include "ui/Ventana.h"

#include <algorithm>
#include <cmath>

Rejilla& Rejilla::EstirarColumna(int columna, int factor) {
    // A repeated call for the same column replaces its factor; a factor of 0 takes no spare room,
    // the same as never setting it.
    m_columnas[columna] = factor;
    Recalcular();
    return *this;
}

Rejilla& Rejilla::EstirarFila(int fila, int factor) {
    m_filas[fila] = factor;
    Recalcular();
    return *this;
}

Rejilla& Rejilla::Pie(std::vector<Boton*> botones, Ajuste ajuste) {
    m_pie = std::move(botones);
    m_ajustePie = ajuste;
    // Marking each button's cell as pie keeps it out of Hijos, so it gets no grid cell and is
    // placed only by the footer row in Colocar.
    Celda enPie;
    enPie.pie = true;
    for (Boton* b : m_pie)
        b->Ubicar(enPie);
    Recalcular();
    return *this;
}

void Rejilla::Recalcular() {
    // Without a window (the default constructor argument) changes are only stored and take effect
    // at the next layout.
    if (m_ventana) CalcularDisposicion(*m_ventana);
}

int Rejilla::EstiramientoColumna(int columna) const {
    const auto it = m_columnas.find(columna);
    // Columns never stretched report 0, so they keep their measured width.
    return it == m_columnas.end() ? 0 : it->second;
}

int Rejilla::EstiramientoFila(int fila) const {
    const auto it = m_filas.find(fila);
    return it == m_filas.end() ? 0 : it->second;
}

namespace {

// Room around and between cells, in characters and lines.
constexpr double MargenX = 1, MargenY = 0.5;
constexpr double EspacioX = 1, EspacioY = 0.35;
// What a frame and a tab control take around their grid (caption, tab bar).
constexpr double MarcoX = 1, MarcoArriba = 1.3, MarcoAbajo = 0.5;
constexpr double PaginaX = 0.7, PaginaArriba = 2.2, PaginaAbajo = 0.5;

// Counts characters without any '&', so a caption such as "&Save" measures 4.
double LargoTexto(const QString& texto) {
    QString sinAcceso = texto;
    sinAcceso.remove(QLatin1Char('&'));
    return double(sinAcceso.size());
}

// Column widths and row heights of one grid, in characters and lines, indexed from 0.
struct Medidas {
    std::vector<double> columnas, filas;
    double Ancho() const {
        double a = 0;
        for (double c : columnas)
            a += c;
        // Adds one EspacioX between neighbouring columns: widths 10 and 5 give 16. The max makes
        // an empty grid measure 0 rather than -EspacioX.
        return a + EspacioX * double(std::max<std::size_t>(columnas.size(), 1) - 1);
    }
    double Alto() const {
        double a = 0;
        for (double f : filas)
            a += f;
        return a + EspacioY * double(std::max<std::size_t>(filas.size(), 1) - 1);
    }
};

// Holds only the window reference; sizes are recomputed on demand, so a nested container is
// measured again at each level that asks for it.
class Calculo {
public:
    explicit Calculo(Ventana& v) : m_v(v) {}

    // Only controls with a cell and outside any footer row belong to a grid; controls without
    // Ubicacion are never moved here.
    std::vector<Control*> Hijos(const ClaveRejilla& clave) const {
        std::vector<Control*> r;
        for (const auto& c : m_v.Controles())
            if (c->Ubicacion() && !c->Ubicacion()->pie && ClaveDe(*c) == clave) r.push_back(c.get());
        return r;
    }

    static ClaveRejilla ClaveDe(const Control& c) {
        const Control* cont = c.Contenedor();
        // Only children of a tab control carry a page, clamped to 0 when negative; every other
        // child gets page -1, so frames and the window ({nullptr, -1}) are told apart by container
        // alone.
        const int pagina = cont && cont->Tipo() == TipoControl::Pestanas ? std::max(0, c.Pagina()) : -1;
        return {cont, pagina};
    }

    // The size a control asks for, its own content included.
    TamanoLetras Pedido(const Control& c) const {
        TamanoLetras t = TamanoNatural(c);
        // A frame grows in width to fit its grid plus borders, but its height is always content
        // plus caption and bottom border, replacing the natural height.
        if (c.Tipo() == TipoControl::Marco) {
            const TamanoLetras dentro = Contenido({&c, -1});
            t.ancho = std::max(t.ancho, dentro.ancho + 2 * MarcoX);
            t.alto = dentro.alto + MarcoArriba + MarcoAbajo;
        } else if (c.Tipo() == TipoControl::Pestanas) {
            // A tab control is as wide as its widest page and as tall as its tallest, since all
            // pages share one rectangle.
            const auto& p = static_cast<const Pestanas&>(c);
            double ancho = 0, alto = 0;
            for (int i = 0; i < p.Tabs(); ++i) {
                const TamanoLetras dentro = Contenido({&c, i});
                ancho = std::max(ancho, dentro.ancho);
                alto = std::max(alto, dentro.alto);
            }
            t.ancho = std::max(t.ancho, ancho + 2 * PaginaX);
            t.alto = alto + PaginaArriba + PaginaAbajo;
        }
        // An explicit Ancho or Alto on the cell wins over everything measured above, even when it
        // is smaller than the content.
        const Celda& celda = *c.Ubicacion();
        if (celda.ancho > 0) t.ancho = celda.ancho;
        if (celda.alto > 0) t.alto = celda.alto;
        return t;
    }

    Medidas Medir(const ClaveRejilla& clave) const {
        Medidas m;
        const std::vector<Control*> hijos = Hijos(clave);
        for (const Control* c : hijos) {
            const Celda& celda = *c->Ubicacion();
            // Grows the vectors to the farthest row and column any child reaches; a row or column
            // no child covers stays 0.
            m.columnas.resize(
                std::max<std::size_t>(m.columnas.size(), std::size_t(celda.columna + celda.columnas)));
            m.filas.resize(std::max<std::size_t>(m.filas.size(), std::size_t(celda.fila + celda.filas)));
        }
        // Single cells first, then spans take what they miss evenly from the cells they cover.
        for (int pasada = 0; pasada < 2; ++pasada) {
            for (const Control* c : hijos) {
                const Celda& celda = *c->Ubicacion();
                const bool simple = celda.columnas == 1 && celda.filas == 1;
                // A span measured in pass 1 sees the sizes single cells already claimed, so
                // Repartir adds only what is still missing.
                if ((pasada == 0) != simple) continue;
                const TamanoLetras t = Pedido(*c);
                Repartir(m.columnas, celda.columna, celda.columnas, t.ancho, EspacioX);
                Repartir(m.filas, celda.fila, celda.filas, t.alto, EspacioY);
            }
        }
        return m;
    }

    TamanoLetras Contenido(const ClaveRejilla& clave) const {
        const Medidas m = Medir(clave);
        TamanoLetras t{m.Ancho(), m.Alto()};
        // Footer buttons form one row under the grid: their widths plus one EspacioX between each,
        // with a gap of two EspacioY above only when the grid itself has height.
        if (const Rejilla* r = m_v.RejillaDe(clave); r && !r->Botones().empty()) {
            double ancho = 0, alto = 0;
            for (const Boton* b : r->Botones()) {
                const TamanoLetras tb = TamanoNatural(*b);
                ancho += tb.ancho + EspacioX;
                alto = std::max(alto, tb.alto);
            }
            t.ancho = std::max(t.ancho, ancho - EspacioX);
            t.alto += (t.alto > 0 ? 2 * EspacioY : 0) + alto;
        }
        return t;
    }

    // Places the grid of a container inside the rectangle (x, y, ancho, alto), in font units
    // relative to the container's own origin.
    void Colocar(const ClaveRejilla& clave, double x, double y, double ancho, double alto) {
        Medidas m = Medir(clave);
        const Rejilla* r = m_v.RejillaDe(clave);
        const TamanoLetras total = Contenido(clave);
        double altoPie = 0;
        if (r)
            for (const Boton* b : r->Botones())
                altoPie = std::max(altoPie, TamanoNatural(*b).alto);
        if (r) {
            // Columns share the width left over after the grid, rows the height left over after
            // the whole content including the footer, so stretched rows never run into the
            // buttons. Without a Rejilla nothing stretches.
            Estirar(m.columnas, ancho - m.Ancho(), [r](int i) { return r->EstiramientoColumna(i); });
            Estirar(m.filas, alto - total.alto, [r](int i) { return r->EstiramientoFila(i); });
        }
        for (Control* c : Hijos(clave)) {
            const Celda& celda = *c->Ubicacion();
            // The left edge sums the columns before this one with the gaps between them, plus the
            // gap before this column: with widths 10, 5, 8 a cell in column 2 starts at x + 16 + 1
            // = x + 17.
            const double cx =
                x + Suma(m.columnas, 0, celda.columna, EspacioX) + (celda.columna > 0 ? EspacioX : 0);
            const double cy = y + Suma(m.filas, 0, celda.fila, EspacioY) + (celda.fila > 0 ? EspacioY : 0);
            const double cw = Suma(m.columnas, celda.columna, celda.columna + celda.columnas, EspacioX);
            const double ch = Suma(m.filas, celda.fila, celda.fila + celda.filas, EspacioY);
            const TamanoLetras t = Pedido(*c);
            // Llenar takes the whole span; every other adjustment keeps the requested width but
            // never more than the span, and Izquierda stays at cx.
            double w = celda.ajuste == Ajuste::Llenar ? cw : std::min(t.ancho, cw);
            double px = cx;
            if (celda.ajuste == Ajuste::Derecha) px = cx + cw - w;
            if (celda.ajuste == Ajuste::Centro) px = cx + (cw - w) / 2;
            // Grids, frames, tab controls and images take the full row height; other controls are
            // centred vertically unless the cell asks for Arriba.
            const bool llenaAlto = c->Tipo() == TipoControl::Grilla || c->Tipo() == TipoControl::Marco ||
                                   c->Tipo() == TipoControl::Pestanas || c->Tipo() == TipoControl::Imagen;
            const double h = llenaAlto ? ch : std::min(t.alto, ch);
            const double py = celda.arriba || llenaAlto ? cy : cy + (ch - h) / 2;
            Mover(*c, px, py, w, h);
            // Children of a frame or tab page are placed relative to the container, inset by its
            // border and caption; every tab page gets the same inner rectangle.
            if (c->Tipo() == TipoControl::Marco) {
                Colocar({c, -1}, MarcoX, MarcoArriba, w - 2 * MarcoX, h - MarcoArriba - MarcoAbajo);
            } else if (c->Tipo() == TipoControl::Pestanas) {
                for (int i = 0; i < static_cast<const Pestanas*>(c)->Tabs(); ++i)
                    Colocar({c, i}, PaginaX, PaginaArriba, w - 2 * PaginaX, h - PaginaArriba - PaginaAbajo);
            }
        }
        if (r && !r->Botones().empty()) {
            // Starting at -EspacioX leaves n-1 gaps for n buttons. The row is right-aligned unless
            // AjustePie says Centro or Izquierda, and it sits at the bottom of the rectangle.
            double anchoPie = -EspacioX;
            for (const Boton* b : r->Botones())
                anchoPie += TamanoNatural(*b).ancho + EspacioX;
            double bx = x + ancho - anchoPie;
            if (r->AjustePie() == Ajuste::Centro) bx = x + (ancho - anchoPie) / 2;
            if (r->AjustePie() == Ajuste::Izquierda) bx = x;
            const double by = y + alto - altoPie;
            for (Boton* b : r->Botones()) {
                const TamanoLetras tb = TamanoNatural(*b);
                Mover(*b, bx, by, tb.ancho, tb.alto);
                bx += tb.ancho + EspacioX;
            }
        }
    }

private:
    static void Repartir(std::vector<double>& medidas, int desde, int cuantas, double pedido,
                         double espacio) {
        double hay = Suma(medidas, desde, desde + cuantas, espacio);
        // Nothing shrinks. Otherwise the shortfall is split evenly: columns 10 and 6 with a gap of
        // 1 hold 17, so a request of 21 adds 2 to each, giving 12 and 8.
        if (pedido <= hay) return;
        const double extra = (pedido - hay) / cuantas;
        for (int i = desde; i < desde + cuantas; ++i)
            medidas[std::size_t(i)] += extra;
    }
    static double Suma(const std::vector<double>& medidas, int desde, int hasta, double espacio) {
        double s = 0;
        for (int i = desde; i < hasta; ++i)
            s += medidas[std::size_t(i)];
        // Counts gaps only between the summed entries, so an empty or single range adds none.
        return s + espacio * std::max(0, hasta - desde - 1);
    }
    template <class F> static void Estirar(std::vector<double>& medidas, double sobra, F factor) {
        // Spare room is shared in proportion to the factors: 6 spare with factors 1 and 2 gives +2
        // and +4. No spare room, or all factors 0, leaves the sizes unchanged.
        if (sobra <= 0) return;
        int total = 0;
        for (std::size_t i = 0; i < medidas.size(); ++i)
            total += factor(int(i));
        if (total == 0) return;
        for (std::size_t i = 0; i < medidas.size(); ++i)
            medidas[i] += sobra * factor(int(i)) / total;
    }
    static void Mover(Control& c, double x, double y, double ancho, double alto) {
        // Font units become pixels through the fixed Medida sizes, with each value rounded to the
        // nearest pixel separately.
        c.Mover(int(std::lround(x * Medida::PixelesLetra)), int(std::lround(y * Medida::PixelesLinea)),
                int(std::lround(ancho * Medida::PixelesLetra)),
                int(std::lround(alto * Medida::PixelesLinea)));
    }

    Ventana& m_v;
};

} // namespace

// Fixed sizes per control kind, in characters and lines. Captioned kinds add a fixed 2 or 4 to the
// caption length, and buttons with a caption are at least 12 wide. Kinds not listed fall back to
// 10 by 1.
TamanoLetras TamanoNatural(const Control& c) {
    switch (c.Tipo()) {
    case TipoControl::Etiqueta:
        return {LargoTexto(static_cast<const Etiqueta&>(c).Caption()), 1};
    case TipoControl::CajaTexto:
    case TipoControl::CajaMascara:
        return {10, 1.5};
    case TipoControl::Lista:
    case TipoControl::ComboDatos:
        return {16, 1.5};
    case TipoControl::Boton: {
        const auto& b = static_cast<const Boton&>(c);
        if (b.Caption().isEmpty()) return {4, 1.75};
        return {std::max(12.0, LargoTexto(b.Caption()) + 4), 1.75};
    }
    case TipoControl::Opcion:
        return {LargoTexto(static_cast<const Opcion&>(c).Caption()) + 4, 1.25};
    case TipoControl::Grilla:
        return {40, 8};
    case TipoControl::Marco:
        return {LargoTexto(static_cast<const Marco&>(c).Caption()) + 2, 2};
    case TipoControl::Pestanas:
        return {20, 4};
    case TipoControl::Imagen:
        return {4, 2};
    case TipoControl::Forma:
        return {1, 0.1};
    case TipoControl::Casilla:
        return {LargoTexto(static_cast<const Casilla&>(c).Caption()) + 4, 1.25};
    case TipoControl::ListaArchivos:
        return {24, 6};
    }
    return {10, 1};
}

void CalcularDisposicion(Ventana& ventana) {
    Calculo calculo(ventana);
    const ClaveRejilla raiz{nullptr, -1};
    const TamanoLetras t = calculo.Contenido(raiz);
    // The window grows to fit its content plus margins but never drops below its current
    // AnchoLetras and AltoLetras. The grid gets all of that size, so any extra goes to stretched
    // rows and columns.
    const double ancho = std::max(t.ancho + 2 * MargenX, ventana.AnchoLetras());
    const double alto = std::max(t.alto + 2 * MargenY, ventana.AltoLetras());
    calculo.Colocar(raiz, MargenX, MargenY, ancho - 2 * MargenX, alto - 2 * MargenY);
    ventana.SetTamano(int(std::lround(ancho * Medida::PixelesLetra)),
                      int(std::lround(alto * Medida::PixelesLinea)));
}
