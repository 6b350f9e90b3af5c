// The neutral layout: the geometry it gives a small declared window, in the nominal pixels
// scripts read (Medida: a character 6 px, a line 14 px).
#include "tests/ui/AyudaUi.h"

#include <gtest/gtest.h>

namespace {

// A month and a year on the left, two options in a frame on the right, two buttons at the foot.
class VentanaCierre : public Ventana {
public:
    explicit VentanaCierre(Aplicacion& app) : Ventana(app, QStringLiteral("ForCie")) {
        LbMes.SetCaption(QStringLiteral("Mes:"));
        LbAno.SetCaption(QStringLiteral("Año:"));
        Opt0.SetCaption(QStringLiteral("Cerrar"));
        Opt1.SetCaption(QStringLiteral("Reabrir"));
        CmdAce.SetCaption(QStringLiteral("&Aceptar"));
        CmdSal.SetCaption(QStringLiteral("&Salir"));
        Disponer({
                     {LbMes, En(0, 0)},
                     {CboMes, En(0, 1).Ancho(16)},
                     {LbAno, En(1, 0)},
                     {TxtAno, En(1, 1).Ancho(5).Alinear(Ajuste::Izquierda)},
                     {FmeOpc, En(0, 2).Abarca(2, 1)},
                 })
            .Pie({&CmdAce, &CmdSal});
        Disponer(FmeOpc, {{Opt0, En(0, 0)}, {Opt1, En(1, 0)}});
    }
    Etiqueta& LbMes = Agregar<Etiqueta>(QStringLiteral("LbMes"));
    Lista& CboMes = Agregar<Lista>(QStringLiteral("CboMes"));
    Etiqueta& LbAno = Agregar<Etiqueta>(QStringLiteral("LbAno"));
    CajaTexto& TxtAno = Agregar<CajaTexto>(QStringLiteral("TxtAno"));
    Marco& FmeOpc = Agregar<Marco>(QStringLiteral("FmeOpc"));
    Opcion& Opt0 = AgregarIndice<Opcion>(QStringLiteral("OptCie"), 0);
    Opcion& Opt1 = AgregarIndice<Opcion>(QStringLiteral("OptCie"), 1);
    Boton& CmdAce = Agregar<Boton>(QStringLiteral("CmdAce"));
    Boton& CmdSal = Agregar<Boton>(QStringLiteral("CmdSal"));
};

int Derecha(const Control& c) {
    return c.Left() + c.Width();
}
int Abajo(const Control& c) {
    return c.Top() + c.Height();
}

} // namespace

TEST(Disposicion, CeldasEnLetrasDanLaGeometriaDeLaVentana) {
    Entorno e;
    VentanaCierre v(e.app);
    EXPECT_TRUE(v.Dispuesta());
    EXPECT_EQ(v.CboMes.Contenedor(), nullptr);
    EXPECT_EQ(v.Opt0.Contenedor(), &v.FmeOpc);
    // Widths asked in characters; a column as wide as its widest cell, a box that fills it.
    EXPECT_EQ(v.TxtAno.Width(), 5 * Medida::PixelesLetra);
    EXPECT_EQ(v.CboMes.Width(), 16 * Medida::PixelesLetra);
    EXPECT_EQ(v.CboMes.Left(), v.TxtAno.Left());
    EXPECT_GT(v.CboMes.Left(), Derecha(v.LbMes));
    EXPECT_LT(v.CboMes.Top(), v.TxtAno.Top());
    // The frame spans both rows, right of the boxes; its options inside it, one under the other.
    EXPECT_GT(v.FmeOpc.Left(), Derecha(v.CboMes));
    EXPECT_LE(v.FmeOpc.Top(), v.CboMes.Top());
    EXPECT_GE(Abajo(v.FmeOpc), Abajo(v.TxtAno));
    EXPECT_LT(Derecha(v.Opt0), v.FmeOpc.Width());
    EXPECT_LT(Abajo(v.Opt0), v.Opt1.Top());
    EXPECT_LT(Abajo(v.Opt1), v.FmeOpc.Height());
    // The buttons under everything, at the right, in their order; the window holds it all.
    EXPECT_GT(v.CmdAce.Top(), Abajo(v.FmeOpc));
    EXPECT_EQ(v.CmdAce.Top(), v.CmdSal.Top());
    EXPECT_LT(Derecha(v.CmdAce), v.CmdSal.Left());
    EXPECT_EQ(Derecha(v.CmdSal), Derecha(v.FmeOpc));
    EXPECT_GT(v.Width(), Derecha(v.CmdSal));
    EXPECT_GT(v.Height(), Abajo(v.CmdSal));
}

TEST(Disposicion, LaColumnaEstiradaTomaElAnchoQueSobra) {
    Entorno e;
    VentanaCierre v(e.app);
    const int ancho = v.Width(), combo = v.CboMes.Width(), ano = v.TxtAno.Width();
    v.Disponer({}).EstirarColumna(1);
    v.SetTamanoLetras(100, 0);
    EXPECT_EQ(v.Width(), 100 * Medida::PixelesLetra);
    EXPECT_EQ(v.CboMes.Width(), combo + v.Width() - ancho); // it fills its cell
    EXPECT_EQ(v.TxtAno.Width(), ano);                       // it keeps its width at the left
    EXPECT_EQ(Derecha(v.CmdSal), Derecha(v.FmeOpc));
}
