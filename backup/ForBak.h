#pragma once

#include "ui/Ventana.h"

class ModCon;

// The backup window: packs the program folder's databases into an ".arj" archive and restores
// them from one, through Copias::Servicio. Opened from the main window only when the own
// database is a desktop file.
class ForBak : public Ventana {
public:
    explicit ForBak(ModCon& con);

    Etiqueta& LbNom;
    CajaTexto& TxtNom;
    Boton& CmdExp;
    Etiqueta& LbCop;
    CajaTexto& TxtCop;
    ListaArchivos& FlArc;
    Etiqueta& LbAvance;
    Boton& CmdCop;
    Boton& CmdRes;
    Boton& CmdSal;

private:
    void Activar();
    void Explorar();
    void Copiar();
    void Restaurar();
    void Salir();
    // Shows how far a long copy or restore is, and lets the window repaint.
    void MostrarAvance(const QString& texto);
    // After a restore: the working date of the restored database, in the configuration and the
    // main window.
    void ReleerFechaTrabajo();
    QString CarpetaPrograma() const;

    ModCon& m_con;
    // A copy or restore is running: the window ignores clicks and does not close.
    bool m_ocupada = false;
};
