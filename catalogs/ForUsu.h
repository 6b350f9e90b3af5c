#pragma once

#include "catalogs/ServicioUsu.h"
#include "ui/Ventana.h"

class ModCon;

// The users window: creates users, renames them, lets the logged-in user change his own
// password and deletes the others; Catalogos::ServicioUsu reads and writes them. A user is
// reached by typing his identifier; there is no list.
class ForUsu : public Ventana {
public:
    explicit ForUsu(ModCon& con);

    Etiqueta& LbId;
    CajaTexto& TxtId;
    Etiqueta& LbNom;
    CajaTexto& TxtNom;
    Etiqueta& LbPwd;
    CajaTexto& TxtPwd;
    Casilla& CheCon;
    Etiqueta& LbCon;
    CajaTexto& TxtCon;
    Boton& CmdGua;
    Boton& CmdEli;
    Boton& CmdSal;

private:
    // True when the user exists; show puts his identifier and name in the boxes, warn tells
    // of an unknown identifier. A failure is reported and gives False.
    bool Buscar(const QString& id, bool mostrar, bool avisar);
    void Guardar();
    void Eliminar();
    void MostrarNuevaClave(bool mostrar);
    void Vaciar();

    ModCon& m_con;
    Catalogos::ServicioUsu m_servicio;
};
