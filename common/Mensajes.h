#pragma once

#include <QString>

// Style of a message box, as the sum of one button set, one icon and one default button,
// with the classic numeric codes (21 = critical icon + Retry/Cancel).
namespace Msg {
constexpr int Aceptar = 0;
constexpr int AceptarCancelar = 1;
constexpr int AnularReintentarOmitir = 2;
constexpr int SiNoCancelar = 3;
constexpr int SiNo = 4;
constexpr int ReintentarCancelar = 5;

constexpr int Critico = 16;
constexpr int Pregunta = 32;
constexpr int Exclamacion = 48;
constexpr int Informacion = 64;

constexpr int Boton1 = 0;
constexpr int Boton2 = 256;
constexpr int Boton3 = 512;

constexpr int Botones(int estilo) { return estilo & 0x0F; }
constexpr int Icono(int estilo) { return estilo & 0x70; }
constexpr int BotonDefecto(int estilo) { return estilo & 0x300; }

// Answers.
constexpr int RespAceptar = 1;
constexpr int RespCancelar = 2;
constexpr int RespAnular = 3;
constexpr int RespReintentar = 4;
constexpr int RespOmitir = 5;
constexpr int RespSi = 6;
constexpr int RespNo = 7;
} // namespace Msg

// Shows a message box and returns the answer (Msg::Resp...). The Qt front end shows a real
// box; the scenario runner and the tests answer from their script.
class ServicioMensajes {
public:
    virtual ~ServicioMensajes() = default;
    virtual int Mostrar(const QString& texto, int estilo, const QString& titulo) = 0;
};
