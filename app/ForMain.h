#pragma once

#include "common/Manejadores.h"
#include "ui/Ventana.h"

class ModCon;

// The main window: the title, the company and the working date over the background picture,
// and the menus that open every other window. Esc and F3 ask whether to leave; the close box
// is refused.
class ForMain : public Ventana {
public:
    explicit ForMain(ModCon& con);

    Etiqueta& labTitulo;
    Etiqueta& LabCia;
    Etiqueta& LabFec;

    Menu& MnuArchivo;
    Menu& MnuParametros;
    Menu& MnuConceptos;
    Menu& MnuTarifas;
    Menu& MnuUsuarios;
    Menu& MnuImpresora;
    Menu& MnuCopias;
    Menu& MnuSalir;
    Menu& MnuProcesos;
    Menu& MnuLiquidacion;
    Menu& MnuCierre;
    Menu& MnuInformes;
    Menu& MnuViajes;
    Menu& MnuPagos;
    Menu& MnuOtros;
    Menu& MnuResumen;
    Menu& MnuAcerca;

private:
    void Cargar();
    void Centrar();
    // A menu command: hourglass while it runs, its steps under the retrying handler.
    void Comando(const std::function<void(Pasos::Paso)>& cuerpo);
    void Salir();
    void AcercaDe();

    ModCon& m_con;
};
