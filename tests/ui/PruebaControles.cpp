/*
 * gtest cases for the individual controls. Each case builds a ConVentana, adds controls to its
 * bare window, and drives them through setters, typed characters or focus changes. It then checks
 * text, selection, event counts or the shared record. NumeroDeError turns an ErrorEjecucion into
 * its number so that expected failures read as plain comparisons. Teclear feeds a string one
 * character at a time through InsertarCaracter.
 */
#include "AyudaUi.h"

#include "common/ErrorEjecucion.h"
#include "common/Moneda.h"
#include "ui/Teclas.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A bare window for controls, shown so that its controls can take the focus.
class VentanaSimple : public Ventana {
public:
    explicit VentanaSimple(Aplicacion& app) : Ventana(app, QStringLiteral("ForX")) {}
};

// The record is cleared after the window is obtained, so each case sees only its own entries.
struct ConVentana : Entorno {
    ConVentana() {
        app.RegistrarVentana<VentanaSimple>([this] { return std::make_unique<VentanaSimple>(app); });
        v = &app.Formulario<VentanaSimple>();
        registro.clear();
    }
    VentanaSimple* v;
};

// Returns 0 when f throws nothing; exceptions of any other type propagate to the test.
long NumeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorEjecucion& e) {
        return e.Numero();
    }
    return 0;
}

// Types a text: "\b" is Backspace.
void Teclear(CajaTexto& caja, const QString& texto) {
    // Each UTF-16 unit becomes one call, so a character outside the BMP would arrive as two.
    for (QChar c : texto)
        caja.InsertarCaracter(c.unicode());
}

} // namespace

TEST(CajaTexto, Edicion) {
    struct Caso {
        const char* nombre;
        QString texto;
        int selStart, selLength, maxLength;
        bool locked;
        int tecla;
        QString esperado;
        int cursor;
    };
    // Fields are text, selStart, selLength, maxLength, locked, key, expected text, expected
    // cursor. In the first case "abc" with selection (1,1) and 'X' replaces "b", giving "aXc" with
    // the cursor at 2. A maxLength of 0 puts no limit on length, as the second case shows.
    const std::vector<Caso> casos = {
        {"reemplaza la selección", "abc", 1, 1, 0, false, 'X', "aXc", 2},
        {"inserta en el cursor", "abc", 1, 0, 0, false, 'X', "aXbc", 2},
        {"rehúsa pasar de MaxLength", "abc", 3, 0, 3, false, 'd', "abc", 3},
        {"con selección cabe en MaxLength", "abc", 0, 3, 3, false, 'z', "z", 1},
        {"bloqueada no cambia", "abc", 3, 0, 0, true, 'd', "abc", 3},
        {"bloqueada no borra", "abc", 3, 0, 0, true, Tecla::Backspace, "abc", 3},
        {"Backspace borra el anterior", "abc", 2, 0, 0, false, Tecla::Backspace, "ac", 1},
        {"Backspace borra la selección", "abc", 0, 2, 0, false, Tecla::Backspace, "c", 0},
        {"Backspace al principio no hace nada", "abc", 0, 0, 0, false, Tecla::Backspace, "abc", 0},
        {"Enter no se inserta", "abc", 3, 0, 0, false, Tecla::Enter, "abc", 3},
        {"Esc no se inserta", "abc", 3, 0, 0, false, Tecla::Esc, "abc", 3},
        {"letra acentuada", "", 0, 0, 0, false, 0xE9, QStringLiteral("é"), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ConVentana e;
        auto& caja = e.v->Agregar<CajaTexto>(QStringLiteral("TxtX"));
        caja.SetText(c.texto);
        // Selection is set after SetText because SetText moves the cursor to the end.
        caja.SetMaxLength(c.maxLength);
        caja.SetLocked(c.locked);
        caja.SetSelStart(c.selStart);
        caja.SetSelLength(c.selLength);
        int cambios = 0;
        caja.Change = [&] { ++cambios; };
        // InsertarCaracter must report whether the text changed, and Change must fire exactly once
        // in that case and never otherwise.
        EXPECT_EQ(caja.InsertarCaracter(c.tecla), c.esperado != c.texto);
        EXPECT_EQ(caja.Text(), c.esperado);
        EXPECT_EQ(caja.SelStart(), c.cursor);
        EXPECT_EQ(cambios, c.esperado != c.texto ? 1 : 0);
    }
}

TEST(CajaTexto, SetTextDisparaChangeSoloSiCambiaYDejaElCursorAlFinal) {
    ConVentana e;
    auto& caja = e.v->Agregar<CajaTexto>(QStringLiteral("TxtX"));
    int cambios = 0;
    caja.Change = [&] { ++cambios; };
    caja.SetText(QStringLiteral("hola"));
    caja.SetText(QStringLiteral("hola"));
    // The second, identical SetText fires no Change.
    EXPECT_EQ(cambios, 1);
    EXPECT_EQ(caja.SelStart(), 4);
    caja.SetSelStart(1);
    // A length running past the end is cut short: starting at 1 in "hola", length 10 becomes 3,
    // giving "ola".
    caja.SetSelLength(10);
    EXPECT_EQ(caja.SelText(), QStringLiteral("ola"));
    // A negative start is rejected with error 380.
    EXPECT_EQ(NumeroDeError([&] { caja.SetSelStart(-1); }), 380);
}

TEST(CajaMascara, TecleoConMascara) {
    struct Caso {
        const char* nombre;
        QString mascara;
        QString tecleo; // "\b" is Backspace
        QString esperado;
        QString clip;
    };
    // Each case types into an empty mask, then checks the shown text and ClipText, which keeps
    // only the typed characters. In "1a-2", the 'a' and '-' are refused without using a position,
    // so the '2' lands in the second slot, giving "12-__-____". An empty mask behaves as a plain
    // box, where Backspace drops the last character.
    const std::vector<Caso> casos = {
        {"llena las posiciones saltando literales", "##-##-####", "12032014", "12-03-2014", "12032014"},
        {"rehúsa lo que no cabe y sigue", "##-##-####", "1a-2", "12-__-____", "12"},
        {"Backspace vacía la posición anterior", "##-##-####", "123\b", "12-__-____", "12"},
        {"Backspace salta los literales", "##-##-####", "12\b\b", "__-__-____", ""},
        {"literal al principio y letras", "(###) ??", "555ab", "(555) ab", "555ab"},
        {"letra donde va un dígito", "(###) ??", "x", "(___) __", ""},
        {"9 admite blanco", "99", " 5", " 5", " 5"},
        {"sin máscara es una caja de texto", "", "12,5\b", "12,", "12,"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ConVentana e;
        auto& caja = e.v->Agregar<CajaMascara>(QStringLiteral("MeX"));
        caja.SetMask(c.mascara);
        // Clearing the text resets every slot to the placeholder.
        caja.SetText(QString());
        Teclear(caja, c.tecleo);
        EXPECT_EQ(caja.Text(), c.esperado);
        EXPECT_EQ(caja.ClipText(), c.clip);
    }
}

TEST(CajaMascara, TextoPorCodigo) {
    ConVentana e;
    auto& caja = e.v->Agregar<CajaMascara>(QStringLiteral("MeFec"));
    caja.SetMask(QStringLiteral("##-##-####"));
    EXPECT_EQ(caja.Text(), QStringLiteral("__-__-____"));
    caja.SetText(QStringLiteral("31-12-2014"));
    EXPECT_EQ(caja.Text(), QStringLiteral("31-12-2014"));
    // Each malformed string fails with 380 and leaves the previous text untouched. This holds even
    // for "31122014", whose digits alone would fit.
    for (const char* malo : {"31/12/2014", "31-12-14", "ab-12-2014", "31122014"}) {
        SCOPED_TRACE(malo);
        EXPECT_EQ(NumeroDeError([&] { caja.SetText(QString::fromLatin1(malo)); }), 380);
        EXPECT_EQ(caja.Text(), QStringLiteral("31-12-2014"));
    }
    caja.SetText(QString());
    EXPECT_EQ(caja.Text(), QStringLiteral("__-__-____"));
    // Typing over a whole selection empties it and fills its first position.
    caja.SetText(QStringLiteral("31-12-2014"));
    caja.SetSelStart(0);
    caja.SetSelLength(10);
    // A selection covering the whole mask is emptied, then the typed digit fills the first slot.
    caja.InsertarCaracter('0');
    EXPECT_EQ(caja.Text(), QStringLiteral("0_-__-____"));
}

TEST(CajaMascara, FormatoCuandoNoTieneElFoco) {
    ConVentana e;
    auto& importe = e.v->Agregar<CajaMascara>(QStringLiteral("MeVal"));
    importe.SetFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
    auto& fecha = e.v->Agregar<CajaMascara>(QStringLiteral("MeFec"));
    fecha.SetMask(QStringLiteral("##-##-####"));
    fecha.SetFormat(QStringLiteral("dd/mmm/yyyy"));
    auto& otra = e.v->Agregar<CajaTexto>(QStringLiteral("TxtOtra"));
    // The window is shown and focus moved to the other box, so both masked boxes are unfocused and
    // display their formatted text.
    e.v->Show();
    otra.SetFocus();
    struct Caso {
        QString texto, mostrado;
    };
    // With the es_CO locale, "1234,5" displays as "1.234,50", and negatives take the parenthesised
    // second section. Empty text stays empty, and non-numeric text is shown as is.
    for (const Caso& c :
         std::vector<Caso>{{"1234,5", "1.234,50"}, {"-1234,5", "(1.234,50)"}, {"", ""}, {"abc", "abc"}}) {
        importe.SetText(c.texto);
        EXPECT_EQ(importe.TextoMostrado(), c.mostrado);
    }
    fecha.SetText(QStringLiteral("12-03-2014"));
    EXPECT_EQ(fecha.TextoMostrado(), QStringLiteral("12/mar/2014"));
    fecha.SetText(QString());
    // An empty date mask shows its placeholders rather than the format.
    EXPECT_EQ(fecha.TextoMostrado(), QStringLiteral("__-__-____"));
    importe.SetText(QStringLiteral("1234,5"));
    importe.SetFocus();
    // Once the box has the focus, it shows the raw text again.
    EXPECT_EQ(importe.TextoMostrado(), QStringLiteral("1234,5"));
}

TEST(Opcion, UnaPorContenedor) {
    ConVentana e;
    auto& marco = e.v->Agregar<Marco>(QStringLiteral("FmeX"));
    Opcion* op[3];
    for (int i = 0; i < 3; ++i) {
        // Indexed elements appear in the record as "OptX(2)".
        op[i] = &e.v->AgregarIndice<Opcion>(QStringLiteral("OptX"), i);
        op[i]->SetContenedor(&marco);
        Espiar(*op[i], e.registro);
    }
    auto& fuera = e.v->Agregar<Opcion>(QStringLiteral("OptFuera"));
    fuera.SetValue(true);
    op[0]->SetValue(true);
    // Clicks from setup, including op[0]'s, are dropped, so only the change to op[2] remains.
    e.registro.clear();
    op[2]->SetValue(true);
    op[2]->SetValue(true); // already chosen: no Click
    EXPECT_FALSE(op[0]->Value());
    EXPECT_TRUE(op[2]->Value());
    // The option outside the frame is in a different container and keeps its value.
    EXPECT_TRUE(fuera.Value());
    EXPECT_EQ(e.registro, QStringList({"OptX(2).Click"}));
}

TEST(Casilla, CadaCambioDisparaClick) {
    ConVentana e;
    auto& casilla = e.v->Agregar<Casilla>(QStringLiteral("CheCon"));
    Espiar(casilla, e.registro);
    casilla.SetCaption(QStringLiteral("Modificar Contraseña"));
    EXPECT_FALSE(casilla.Value());
    casilla.SetValue(true);
    // Setting the value it already has fires no Click, so two Clicks come from the two real
    // changes.
    casilla.SetValue(true); // no change: no Click
    casilla.SetValue(false);
    EXPECT_EQ(e.registro, QStringList({"CheCon.Click", "CheCon.Click"}));
    EXPECT_EQ(casilla.Propiedad(QStringLiteral("Value")), QVariant(false));
    // For a checkbox, ValorPrincipal is its caption.
    EXPECT_EQ(casilla.ValorPrincipal(), QStringLiteral("Modificar Contraseña"));
}

TEST(Lista, ListIndexDisparaClickYValida) {
    ConVentana e;
    auto& lista = e.v->Agregar<Lista>(QStringLiteral("CboMes"));
    Espiar(lista, e.registro);
    lista.AddItem(QStringLiteral("Enero"));
    lista.AddItem(QStringLiteral("Febrero"));
    EXPECT_EQ(lista.Text(), QString());
    lista.SetListIndex(1);
    lista.SetListIndex(1);
    EXPECT_EQ(lista.Text(), QStringLiteral("Febrero"));
    // Unlike Casilla, setting the same index again fires Click a second time.
    EXPECT_EQ(e.registro, QStringList({"CboMes.Click", "CboMes.Click"}));
    // With two items, index 2 is out of range and fails with 380.
    EXPECT_EQ(NumeroDeError([&] { lista.SetListIndex(2); }), 380);
    lista.Clear();
    EXPECT_EQ(lista.ListIndex(), -1);
    EXPECT_EQ(lista.ListCount(), 0);
}

TEST(Grilla, FilasColumnasYTextosConFormato) {
    ConVentana e;
    auto& grilla = e.v->Agregar<Grilla>(QStringLiteral("DgVia"));
    int cambios = 0;
    grilla.RowColChange = [&] { ++cambios; };
    auto datos = std::make_shared<TablaDatos>(
        QStringList{"TMP_PLA", "TMP_FEC", "TMP_VAL", "STOT"},
        QVector<QVector<QVariant>>{
            {qlonglong(101), QStringLiteral("2014-03-12"),
             QVariant::fromValue(Moneda::DesdeDiezmilesimas(12345675000)), -250.5},
            {qlonglong(102), QVariant(), QVariant::fromValue(Moneda::DesdeEntero(0)), 0.0}});
    grilla.SetDataSource(datos);
    // Binding a source fires RowColChange once and puts the current row at 0. Each caption
    // defaults to its field name.
    EXPECT_EQ(cambios, 1);
    EXPECT_EQ(grilla.Rows(), 2);
    EXPECT_EQ(grilla.Row(), 0);
    ASSERT_EQ(grilla.NumColumnas(), 4);
    EXPECT_EQ(grilla.Columna(1).caption, QStringLiteral("TMP_FEC"));
    grilla.Columna(0).caption = QStringLiteral("Manifiesto");
    grilla.Columna(1).formato = QStringLiteral("dd/mmm/yyyy");
    grilla.Columna(2).formato = QStringLiteral("Standard");
    grilla.Columna(3).formato = QStringLiteral("Standard");
    grilla.Columna(3).visible = false;
    // Columna returns an editable column; the edits are applied here, before the texts are read.
    grilla.ColumnasCambiadas();
    EXPECT_EQ(grilla.Texto(0, 0), QStringLiteral("101"));
    EXPECT_EQ(grilla.Texto(0, 1), QStringLiteral("12/mar/2014"));
    EXPECT_EQ(grilla.Texto(0, 2), QStringLiteral("1.234.567,50"));
    // The hidden column is still formatted by Texto.
    EXPECT_EQ(grilla.Texto(0, 3), QStringLiteral("-250,50"));
    // A null date gives empty text.
    EXPECT_EQ(grilla.Texto(1, 1), QString());
    EXPECT_EQ(grilla.Texto(1, 2), QStringLiteral("0,00"));
    grilla.SetRow(1);
    grilla.SetRow(1);
    // Moving to the row that is already current fires no second change.
    EXPECT_EQ(cambios, 2);
    EXPECT_EQ(grilla.Valor(QStringLiteral("tmp_pla")).toLongLong(), 102);
    // Valor finds a column by name regardless of case, or by its index written as a string.
    EXPECT_EQ(grilla.Valor(QStringLiteral("0")).toLongLong(), 102);
    EXPECT_EQ(NumeroDeError([&] { grilla.SetRow(2); }), 380);
    // An out-of-range row fails with 380, but an out-of-range column fails with 9.
    EXPECT_EQ(NumeroDeError([&] { grilla.Columna(4); }), 9);
    grilla.SetDataSource(std::make_shared<TablaDatos>(QStringList{"A"}, QVector<QVector<QVariant>>{}));
    // An empty source leaves no current row, and Valor then gives an invalid QVariant.
    EXPECT_EQ(grilla.Row(), -1);
    EXPECT_EQ(grilla.Valor(QStringLiteral("A")), QVariant());
}

TEST(ComboDatos, BoundTextYFilaElegida) {
    ConVentana e;
    auto& combo = e.v->Agregar<ComboDatos>(QStringLiteral("DcCon"));
    Espiar(combo, e.registro);
    combo.SetListField(QStringLiteral("DSCON"));
    combo.SetBoundColumn(QStringLiteral("CON_COD"));
    const auto filas = [](QVector<QVector<QVariant>> f) {
        return std::make_shared<TablaDatos>(QStringList{"CON_COD", "DSCON"}, std::move(f));
    };
    combo.SetRowSource(filas({{"001", "Anticipo 001"}, {"002 ", "Prestamo 002"}}));
    EXPECT_EQ(combo.ListCount(), 2);
    EXPECT_EQ(combo.TextoFila(1), QStringLiteral("Prestamo 002"));

    combo.SetBoundText(QStringLiteral("002"));
    // "002" matches the bound value "002 ", so trailing blanks do not stop a match.
    EXPECT_EQ(combo.FilaElegida(), 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("Prestamo 002"));
    combo.SetBoundText(QStringLiteral("999"));
    EXPECT_EQ(combo.FilaElegida(), -1);
    EXPECT_EQ(combo.BoundText(), QStringLiteral("999"));
    // An unknown bound value keeps the given BoundText and the previous display text, but clears
    // the chosen row.
    EXPECT_EQ(combo.Text(), QStringLiteral("Prestamo 002"));

    e.registro.clear();
    combo.SeleccionarFila(0);
    EXPECT_EQ(combo.BoundText(), QStringLiteral("001"));
    EXPECT_EQ(combo.Text(), QStringLiteral("Anticipo 001"));
    // Choosing a row fires Change before Click.
    EXPECT_EQ(e.registro, QStringList({"DcCon.Change", "DcCon.Click"}));
    // New rows keep the chosen value chosen.
    combo.SetRowSource(filas({{"000", "Otro 000"}, {"001", "Anticipo 001"}}));
    // The new rows move "001" to index 1, and it is found there again.
    EXPECT_EQ(combo.FilaElegida(), 1);
    EXPECT_EQ(combo.BoundText(), QStringLiteral("001"));
    combo.SetBoundText(QString());
    EXPECT_EQ(combo.FilaElegida(), -1);
    EXPECT_EQ(combo.Text(), QString());
}

TEST(Pestanas, ElFocoNoQuedaEnUnaPaginaOculta) {
    ConVentana e;
    // The tab control is created with two pages, 0 and 1.
    auto& tab = e.v->Agregar<Pestanas>(QStringLiteral("SSTab1"), 2);
    auto& en0 = e.v->Agregar<CajaTexto>(QStringLiteral("TxtPla"));
    auto& en1 = e.v->Agregar<CajaTexto>(QStringLiteral("MeBas"));
    en0.SetContenedor(&tab, 0);
    en1.SetContenedor(&tab, 1);
    tab.SetTabCaption(0, QStringLiteral("Relación de Viajes"));
    tab.SetTabCaption(1, QStringLiteral("Liquidación"));
    e.v->Show();
    en0.SetFocus();
    // en1 sits on page 1 while page 0 is showing, so taking the focus fails with 5.
    EXPECT_EQ(NumeroDeError([&] { en1.SetFocus(); }), 5);
    int clics = 0;
    tab.Click = [&] { ++clics; };
    tab.SetTab(1);
    EXPECT_EQ(clics, 1);
    // Showing page 1 fires one Click and moves the focus onto that page's control, since en0 is
    // now hidden.
    EXPECT_TRUE(en1.TieneFoco());
    EXPECT_EQ(tab.ValorPrincipal(), QStringLiteral("Liquidación"));
    // Two pages allow tabs 0 and 1 only; tab 2 fails with 380.
    EXPECT_EQ(NumeroDeError([&] { tab.SetTab(2); }), 380);
}

TEST(Control, PropiedadesPorNombre) {
    ConVentana e;
    auto& caja = e.v->Agregar<CajaTexto>(QStringLiteral("TxtId"));
    caja.SetText(QStringLiteral("abc"));
    caja.SetToolTip(QStringLiteral("Usuario"));
    caja.SetEnabled(false);
    auto& boton = e.v->Agregar<Boton>(QStringLiteral("Command1"));
    boton.SetCaption(QStringLiteral("Aceptar"));
    EXPECT_EQ(caja.Propiedad(QStringLiteral("Text")), QVariant(QStringLiteral("abc")));
    // Property names match regardless of case; an unknown name gives an invalid QVariant.
    EXPECT_EQ(caja.Propiedad(QStringLiteral("tooltip")), QVariant(QStringLiteral("Usuario")));
    EXPECT_EQ(caja.Propiedad(QStringLiteral("Enabled")), QVariant(false));
    EXPECT_FALSE(caja.Propiedad(QStringLiteral("Nada")).isValid());
    EXPECT_EQ(boton.Propiedad(QStringLiteral("Caption")), QVariant(QStringLiteral("Aceptar")));
    EXPECT_EQ(boton.ValorPrincipal(), QStringLiteral("Aceptar"));
}

TEST(ListaArchivos, LeeLaCarpetaFiltradaYOrdenadaYAvisaElClic) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* nombre : {"b.MDB", "A.mdb", "c.arj", "d.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name matches the pattern must not be listed.
    QDir(dir.path()).mkdir(QStringLiteral("sub.mdb"));
    ConVentana e;
    auto& lista = e.v->Agregar<ListaArchivos>(QStringLiteral("FlArc"));
    int clics = 0;
    lista.Click = [&] { ++clics; };
    lista.SetPattern(QStringLiteral("*.mdb;*.arj"));
    lista.SetPath(dir.path());
    // Matching ignores case ("b.MDB" matches "*.mdb"), ';' separates patterns, and sorting ignores
    // case, so "A.mdb" comes before "b.MDB".
    ASSERT_EQ(lista.ListCount(), 3);
    EXPECT_EQ(lista.List(0), QStringLiteral("A.mdb"));
    EXPECT_EQ(lista.List(1), QStringLiteral("b.MDB"));
    EXPECT_EQ(lista.List(2), QStringLiteral("c.arj"));
    // Reading past the end gives empty text rather than an error, while SetListIndex(3) below
    // throws.
    EXPECT_EQ(lista.List(3), QString());
    EXPECT_EQ(lista.FileName(), QString());
    lista.SetListIndex(1);
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(lista.FileName(), QStringLiteral("b.MDB"));
    EXPECT_EQ(lista.Propiedad(QStringLiteral("FileName")).toString(), QStringLiteral("b.MDB"));
    EXPECT_THROW(lista.SetListIndex(3), ErrorEjecucion);
    lista.SetPattern(QStringLiteral("*.*"));
    EXPECT_EQ(lista.ListCount(), 4);
    // Changing the pattern re-reads the folder and drops the selection; "*.*" takes all four files
    // but still not the folder.
    EXPECT_EQ(lista.ListIndex(), -1);
    lista.SetPath(QString());
    EXPECT_EQ(lista.ListCount(), 0);
}
