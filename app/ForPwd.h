#pragma once

#include "ui/Ventana.h"

class ModCon;

// The login window: checks an identifier and a password against USUARIOS. A right password
// records UsuarioActual, sets Continuar and closes; the third wrong one, Cancelar and Esc end
// the program.
class ForPwd : public Ventana {
public:
    explicit ForPwd(ModCon& con);

    Etiqueta& Label1;
    CajaTexto& TxtId;
    Etiqueta& Label2;
    CajaTexto& TxtCla;
    Boton& Command1;
    Boton& Command2;

    // Wrong passwords since the window last became active.
    int Fallos() const { return m_fallos; }

private:
    void Aceptar();
    void Cancelar();

    ModCon& m_con;
    int m_fallos = 0;
};
