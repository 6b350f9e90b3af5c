/*
 * Provides the shared frame of a record window: a data frame, four navigation buttons around a
 * position label, six command buttons and a grid, laid out by Componer. Activation runs Preparar
 * and Relistar once, marked by FmeDat's tag; Relistar binds the grid to Cursor() and the column
 * descriptions set by FijarGrilla; navigation moves that cursor and SeguirCursor brings the grid
 * and label along; a row picked in the grid goes to FilaElegida. m_ligando is raised whenever code
 * moves the grid's row, so RowColChange does not take it for a pick.
 */
#include "catalogs/VentanaRegistro.h"

#include "app/ModCon.h"
#include "common/Manejadores.h"
#include "common/Mensajes.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/RecordCursor.h"
#include "reports/ReportPrinter.h"
#include "ui/Aplicacion.h"
#include "ui/Teclas.h"

namespace {

// The tag FmeDat carries once the window is set up; Activar compares against it.
const QString Preparada = QStringLiteral("F");

// A twip is a fifteenth of a pixel on a 96 dpi screen.
constexpr int PixelesDeTwips(int twips) {
    // Integer division truncates: 1440 twips give 96 pixels, 100 give 6.
    return twips / 15;
}

} // namespace

VentanaRegistro::VentanaRegistro(ModCon& con, const QString& nombre)
    : Ventana(con.App(), nombre), FmeDat(Agregar<Marco>(QStringLiteral("FmeDat"))),
      CMDREG{&AgregarIndice<Boton>(QStringLiteral("CMDREG"), 0),
             &AgregarIndice<Boton>(QStringLiteral("CMDREG"), 1),
             &AgregarIndice<Boton>(QStringLiteral("CMDREG"), 2),
             &AgregarIndice<Boton>(QStringLiteral("CMDREG"), 3)},
      LabReg(Agregar<Etiqueta>(QStringLiteral("LabReg"))), CmdNue(Agregar<Boton>(QStringLiteral("CmdNue"))),
      CmdGua(Agregar<Boton>(QStringLiteral("CmdGua"))), CmdEdi(Agregar<Boton>(QStringLiteral("CmdEdi"))),
      CmdEli(Agregar<Boton>(QStringLiteral("CmdEli"))), CmdImp(Agregar<Boton>(QStringLiteral("CmdImp"))),
      CmdSal(Agregar<Boton>(QStringLiteral("CmdSal"))), DgTabla(Agregar<Grilla>(QStringLiteral("DgTabla"))),
      m_con(con) {
    EstiloDeTrabajo();

    const struct {
        const char* imagen;
        const char16_t* ayuda;
    } navegacion[] = {{"reg_primero.png", u"Primer Registro"},
                      {"reg_anterior.png", u"Registro Anterior"},
                      {"reg_siguiente.png", u"Siguiente Registro"},
                      {"reg_ultimo.png", u"Ultimo Registro"}};
    // Button i calls Navegar(i), which casts i to Movimiento, so this table's order must match
    // that enum's.
    for (int i = 0; i < 4; ++i) {
        CMDREG[i]->SetPicture(QString::fromLatin1(navegacion[i].imagen));
        CMDREG[i]->SetToolTip(QString::fromUtf16(navegacion[i].ayuda));
        CMDREG[i]->Click = [this, i] { Navegar(i); };
    }
    LabReg.SetAlignment(Alineacion::Centro);

    const struct {
        Boton& boton;
        const char16_t* caption;
        const char16_t* ayuda;
    } comandos[] = {
        {CmdNue, u"&Nuevo", u"Nuevo registro"},        {CmdGua, u"&Guardar", u"Crear o modificar registro"},
        {CmdEdi, u"Edi&tar", u"Ver registro actual"},  {CmdEli, u"&Eliminar", u"Elimina el registro actual"},
        {CmdImp, u"&Imprimir", u"Imprime el listado"}, {CmdSal, u"&Salir", u"Salir de esta sección"}};
    for (const auto& c : comandos) {
        c.boton.SetCaption(QString::fromUtf16(c.caption));
        c.boton.SetToolTip(QString::fromUtf16(c.ayuda));
    }
    CmdSal.SetCancel(true);
    CmdSal.Click = [this] { Salir(); };

    // Picking a row is a change of the grid's current row made by the user; the bindings
    // and the navigation move it too, and those are not picks.
    DgTabla.RowColChange = [this] {
        if (!m_ligando) GrillaElegida();
    };
    DgTabla.DblClick = [this] { GrillaElegida(); };

    Activate = [this] { Activar(); };
    // A message shown during the first activation deactivates the window; the activation
    // that follows must not set it up a second time.
    Deactivate = [this] {
        if (FmeDat.Tag().trimmed().isEmpty()) FmeDat.SetTag(Preparada);
    };
}

void VentanaRegistro::Componer(std::initializer_list<Pieza> campos) {
    // The fields take the width the grid leaves.
    Disponer(FmeDat, campos).EstirarColumna(1);
    constexpr double AnchoPosicion = 8;
    // Column 5 has no control in the navigation row, so the width it takes through EstirarColumna
    // goes to the empty space after the last navigation button; row 2, the grid, takes the extra
    // height.
    Disponer({
                 {FmeDat, En(0, 0).Abarca(1, 6)},
                 {*CMDREG[0], En(1, 0)},
                 {*CMDREG[1], En(1, 1)},
                 {LabReg, En(1, 2).Ancho(AnchoPosicion)},
                 {*CMDREG[2], En(1, 3)},
                 {*CMDREG[3], En(1, 4)},
                 {DgTabla, En(2, 0).Abarca(1, 6).Alto(10)},
             })
        .EstirarColumna(5)
        .EstirarFila(2)
        .Pie({&CmdNue, &CmdGua, &CmdEdi, &CmdEli, &CmdImp, &CmdSal}, Ajuste::Centro);

    // The fields first, then the navigation, the commands and the grid.
    int orden = 0;
    // With three fields the fields get tab indexes 0 to 2, the navigation buttons 3 to 6, the
    // commands 7 to 12 and the grid 13.
    for (const Pieza& p : campos)
        p.control.SetTabIndex(orden++);
    for (Control* c : std::initializer_list<Control*>{CMDREG[0], CMDREG[1], CMDREG[2], CMDREG[3], &CmdNue,
                                                      &CmdGua, &CmdEdi, &CmdEli, &CmdImp, &CmdSal, &DgTabla})
        c->SetTabIndex(orden++);
    // Labels and frames take no focus; they follow, in the order they were made.
    for (const auto& c : Controles())
        if (!c->Enfocable()) c->SetTabIndex(orden++);
}

Pasos VentanaRegistro::Comando() {
    SetMousePointer(Puntero::Reloj);
    // The wait pointer is set now; the callback handed to Pasos sets the normal pointer back.
    return Pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
}

void VentanaRegistro::Activar() {
    // Once the tag is set, every later activation returns here.
    if (FmeDat.Tag().trimmed() == Preparada) return;
    Pasos pasos = Comando();
    bool abierta = false;
    // Giving up while setting up closes the window.
    pasos.AlSalir([this] { Intentar([this] { Descargar(); }); });
    const bool ok = pasos.Ejecutar([&](Pasos::Paso paso) {
        paso([this] { Preparar(); });
        paso([&] {
            Relistar();
            abierta = Cursor().Abierta();
        });
        // Only an open list marks the window prepared and focuses its first field.
        if (abierta) {
            paso([this] { FmeDat.SetTag(Preparada); });
            paso([this] { PrimerCampo().SetFocus(); });
        }
    });
    SetMousePointer(Puntero::Normal);
    // All steps ran yet the list is not open: the cursor is closed and the window unloaded, each
    // in its own Intentar so one failure does not stop the other.
    if (ok && !abierta) {
        Intentar([this] { Cursor().Cerrar(); });
        Intentar([this] { Descargar(); });
    }
}

void VentanaRegistro::Relistar() {
    AbrirLista();
    m_ligando = true;
    // The guard clears m_ligando whenever Relistar leaves, also when binding throws, so later user
    // picks are not ignored.
    struct Fin {
        bool& ligando;
        ~Fin() { ligando = false; }
    } fin{m_ligando};
    DgTabla.SetDataSource(Cursor().OrigenDatosConsulta());
    DgTabla.SetCaption(m_captionGrilla);
    // Bounded by both counts: extra descriptions are ignored and extra grid columns keep their
    // defaults; a column with a format is aligned right.
    for (int i = 0; i < int(m_columnas.size()) && i < DgTabla.NumColumnas(); ++i) {
        ColumnaGrilla& c = DgTabla.Columna(i);
        c.caption = m_columnas[i].caption;
        c.ancho = PixelesDeTwips(m_columnas[i].twips);
        c.formato = m_columnas[i].formato;
        if (!c.formato.isEmpty()) c.alineacion = Alineacion::Derecha;
    }
    DgTabla.ColumnasCambiadas();
    LabReg.SetCaption(QString::number(Cursor().Posicion()));
}

void VentanaRegistro::FijarGrilla(const QString& caption, std::vector<ColumnaLista> columnas) {
    m_captionGrilla = caption;
    m_columnas = std::move(columnas);
}

void VentanaRegistro::Navegar(int indice) {
    SetMousePointer(Puntero::Reloj);
    SoloReportar(m_con.Err(), [this, indice] {
        RecordCursor& cursor = Cursor();
        const auto movimiento = static_cast<Movimiento>(indice);
        cursor.Mover(movimiento);
        // Past either end the cursor stays on the row at that end, shown as it was.
        if (cursor.Posicion() == 0 && cursor.NumRegistros() > 0) {
            if (movimiento == Movimiento::Siguiente) cursor.Mover(Movimiento::Ultimo);
            if (movimiento == Movimiento::Anterior) cursor.Mover(Movimiento::Primero);
        }
        SeguirCursor();
        if (cursor.Posicion() > 0) MostrarActual();
    });
    SetMousePointer(Puntero::Normal);
}

void VentanaRegistro::SeguirCursor() {
    const long posicion = Cursor().Posicion();
    LabReg.SetCaption(QString::number(posicion));
    // The grid follows the cursor, as a grid bound to it does.
    m_ligando = true;
    // Cursor positions start at 1 and grid rows at 0: position 3 selects row 2. The flag is
    // lowered before any caught error is thrown again.
    const auto error = Intentar([&] { DgTabla.SetRow(int(posicion) - 1); });
    m_ligando = false;
    if (error) throw *error;
}

void VentanaRegistro::GrillaElegida() {
    const auto error = Intentar([this] {
        if (DgTabla.Row() < 0) return;
        // A row whose first column is blank holds no record and is not passed on.
        if (ATexto(DgTabla.Valor(QStringLiteral("0"))).trimmed().isEmpty()) return;
        FilaElegida(DgTabla.Row());
    });
    // A failure is reported as CajaError::FalloDetalle instead of leaving the grid event.
    if (error) ReportarError(m_con.Err(), CajaError::FalloDetalle, *error);
}

void VentanaRegistro::Salir() {
    Pasos pasos = Comando();
    // Leaving on a failure closes the window all the same.
    pasos.AlSalir([this] { Intentar([this] { Descargar(); }); });
    pasos.Ejecutar([this](Pasos::Paso paso) {
        // The query is closed before Liberar and the cursor itself run, and the window is unloaded
        // through m_con last.
        paso([this] { Cursor().CerrarConsulta(); });
        paso([this] {
            Liberar();
            Cursor().Cerrar();
        });
        paso([this] { m_con.Descargar(*this); });
    });
}

void VentanaRegistro::ImprimirListado(const QString& codigoTablas, const QString& plantilla) {
    // Disabling the button moves the focus on; a clerk who clicked it gets it back.
    const bool conFoco = ActiveControl() == &CmdImp;
    // The button stays disabled while the report runs, so it cannot start a second listing.
    CmdImp.SetEnabled(false);
    SetMousePointer(Puntero::Reloj);
    SoloReportar(m_con.Err(), [&] {
        ReportPrinter informe;
        PrepararInforme(informe, m_con.Ini(), codigoTablas, 0, Version::Producto);
        informe.FijarLocale(App().Locale());
        informe.FijarDestino(m_con.Informes);
        // When the report finds no data the clerk gets a message instead of a listing.
        if (informe.Imprimir(m_con.Ini().IniDirReportes(), plantilla, QString()) ==
            ResultadoInforme::SinDatos)
            App().Mensajes().Mostrar(QStringLiteral("No hay información para imprimir."), Msg::Exclamacion,
                                     QStringLiteral("Imprimir"));
    });
    SetMousePointer(Puntero::Normal);
    CmdImp.SetEnabled(true);
    // Focus returns only if it was on the button before and the button can take it again.
    if (conFoco && CmdImp.PuedeRecibirFoco()) CmdImp.SetFocus();
}
