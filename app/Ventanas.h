#pragma once

class Aplicacion;
class ModCon;

// Registers on the application how each window of the start-up and main menu is built
// (ForPmt, ForPwd, ForMain, ForIni, ForAce), every one on the given context. Call once per
// run, before ModCon::Main; the context must outlive the windows' use.
void RegistrarVentanas(Aplicacion& app, ModCon& con);
