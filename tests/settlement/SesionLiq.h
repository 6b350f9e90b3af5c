#pragma once

#include "app/ModCon.h"
#include "common/Reloj.h"
#include "settlement/ForLiq.h"
#include "soporte/ProgramaPrueba.h"
#include "soporte/Soporte.h"
#include "ui/Aplicacion.h"

#include <memory>
#include <stdexcept>

// One run of the program on a folder, nothing drawn and every message recorded, on 2 April
// 2014: the context loaded (as usuario when given) and the settlement window open. Raises
// std::runtime_error when the folder's configuration does not load.
struct SesionLiq {
    MensajesDePrueba mensajes;
    PruebaPrograma::FrenteMudo frente;
    PruebaPrograma::DialogosMudos dialogos;
    RelojFijo reloj{QDateTime(QDate(2014, 4, 2), QTime(9, 0))};
    Aplicacion app{frente, mensajes, dialogos, QLocale(QLocale::Spanish, QLocale::Colombia)};
    ModCon con;
    ForLiq* liq = nullptr;

    explicit SesionLiq(const QString& dir, const QString& usuario = {}) : con(app, reloj, dir) {
        app.SetCarpeta(dir);
        app.RegistrarVentana<ForLiq>(QStringLiteral("ForLiq"),
                                     [this] { return std::make_unique<ForLiq>(con); });
        con.CrearObjetos();
        con.Ini().Iniciar();
        if (!con.Ini().IniOk()) throw std::runtime_error("la configuración no cargó");
        if (!usuario.isEmpty()) con.UsuarioActual = usuario;
        liq = static_cast<ForLiq*>(app.FormularioPorNombre(QStringLiteral("ForLiq")));
        liq->Show(false);
    }

    // Types into a box of the window, one key at a time.
    void Escribir(CajaTexto& caja, const QString& texto) {
        caja.SetFocus();
        caja.SetText(QString());
        for (const QChar c : texto)
            liq->Teclear(&caja, c.unicode());
    }
    // The driver by his code and Enter, then the month and "&Relación".
    void Relacion(const QString& codigo, int mes, const QString& ano) {
        Escribir(liq->TxtCdt, codigo + QLatin1Char('\r'));
        liq->CboMes.SetListIndex(mes - 1);
        Escribir(liq->TxtAno, ano);
        liq->CmdRel.Pulsar();
    }
};
