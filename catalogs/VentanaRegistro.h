#pragma once

#include "common/Manejadores.h"
#include "ui/Ventana.h"

#include <array>
#include <initializer_list>

class ModCon;
class RecordCursor;

// The record window that the concepts and rates catalogs share: a data frame with the
// window's own fields, four navigation buttons (CMDREG 0 first, 1 previous, 2 next, 3 last)
// around the position label, the command buttons and a grid along the bottom fed by the
// window's cursor. The base moves the cursor, follows it in the grid and the label, hands a
// picked grid row to the window, sets itself up on the first activation (the data frame's tag
// then holds "F") and closes the cursor on Salir or Esc. The window adds its fields, its list
// and what each command does.
class VentanaRegistro : public Ventana {
public:
    Marco& FmeDat;
    std::array<Boton*, 4> CMDREG;
    Etiqueta& LabReg;
    Boton& CmdNue;
    Boton& CmdGua;
    Boton& CmdEdi;
    Boton& CmdEli;
    Boton& CmdImp;
    Boton& CmdSal;
    Grilla& DgTabla;

protected:
    // A grid column: its caption, its width in twips and its number format.
    struct ColumnaLista {
        QString caption;
        int twips;
        QString formato;
    };

    VentanaRegistro(ModCon& con, const QString& nombre);

    // Declares the layout: the window's fields inside the data frame, in the order the tab key
    // visits them, then the navigation row, the command buttons and the grid.
    void Componer(std::initializer_list<Pieza> campos);

    // The cursor the buttons move and the grid shows; its query is the list.
    virtual RecordCursor& Cursor() = 0;
    // First activation, before the list opens: caption, fixed lists. Raises on failure.
    virtual void Preparar() = 0;
    // Opens the list in the cursor (the window decides its restriction). Raises on failure.
    virtual void AbrirLista() = 0;
    // Shows the cursor's current row in the fields. Raises on failure.
    virtual void MostrarActual() = 0;
    // The row the user picked in the grid (a current row whose first column is not blank).
    virtual void FilaElegida(int fila) = 0;
    // Where the focus goes once the window is set up or a command starts afresh.
    virtual Control& PrimerCampo() = 0;
    // Releases what the window holds besides the cursor, on exit.
    virtual void Liberar() {}

    // AbrirLista, then binds the grid to the cursor's rows with the window's columns.
    void Relistar();
    // The grid's caption and columns, set at every binding.
    void FijarGrilla(const QString& caption, std::vector<ColumnaLista> columnas);
    // The position label and the grid's current row follow the cursor.
    void SeguirCursor();
    // The hourglass while a command runs; back to normal afterwards, also on failure.
    Pasos Comando();
    // Closes the cursor and the window.
    void Salir();
    // "&Imprimir": the template of the reports folder whose tables live where codigoTablas says,
    // without a selection; the button is disabled while it runs and enabled again afterwards,
    // also after a failure, which is reported with OK and Cancel.
    void ImprimirListado(const QString& codigoTablas, const QString& plantilla);

    ModCon& m_con;

private:
    void Activar();
    void Navegar(int indice);
    void GrillaElegida();

    QString m_captionGrilla;
    std::vector<ColumnaLista> m_columnas;
    bool m_ligando = false;
};
