#pragma once

#include "soporte/Soporte.h"

// A fresh database on the test server, named after the running test, dropped at the end.
class BasePgTemporal {
public:
    BasePgTemporal();
    ~BasePgTemporal();
    const QString& Nombre() const { return m_nombre; }
    const QString& Cadena() const { return m_cadena; }

private:
    QString m_nombre;
    QString m_cadena;
};

