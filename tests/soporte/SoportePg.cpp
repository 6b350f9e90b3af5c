/*
 * Gives each test its own empty PostgreSQL database. The constructor builds the database name and
 * creates it. The destructor drops it and ignores any error, so cleanup never throws.
 */
#include "soporte/SoportePg.h"

#include "data/Motores.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

BasePgTemporal::BasePgTemporal() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString base = info ? QString::fromUtf8(info->name()).toLower() : QStringLiteral("prueba");
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]")), QStringLiteral("_"));
    // For example, test "Crear Base" gives "t_crear_base_" plus a random number below 1000000.
    m_nombre = QStringLiteral("t_%1_%2").arg(base.left(40)).arg(QRandomGenerator::global()->bounded(1000000));
    m_cadena = ServidorPrueba::Leer().Cadena(m_nombre);
    CrearBaseDatos(m_cadena);
}

BasePgTemporal::~BasePgTemporal() {
    try {
        EliminarBaseDatos(m_cadena);
    } catch (...) {
    }
}

