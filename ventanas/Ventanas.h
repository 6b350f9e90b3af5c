#pragma once

class Aplicacion;
class ModCon;

// Registers on the application how every window of the program is built, each on the given
// context: the start-up and main-menu windows (RegistrarVentanas of app/) and, by name, the
// windows the main menu opens without knowing their type ("ForLiq"). Call once per run, before
// ModCon::Main; the context must outlive the windows' use.
void RegistrarTodasLasVentanas(Aplicacion& app, ModCon& con);
