#pragma once

#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "soporte/Soporte.h"
#include "soporte/SoportePg.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}

// One cell as comparable text on both engines: NULL, numbers without trailing zeros (the
// server gives amounts as exact text), dates as ISO with the time only when there is one.
inline QString Celda(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QString: {
        const QString t = v.toString();
        bool ok = false;
        const double n = t.toDouble(&ok);
        if (ok && t.contains(QLatin1Char('.'))) return QString::number(n, 'g', 15);
        return t;
    }
    default:
        return v.toString();
    }
}

// The rows of a query, each as its cells joined by "|".
inline QStringList Filas(const QString& cadena, const QString& sql) {
    RecordCursor c;
    c.AbrirConsulta(sql, cadena);
    const OrigenDatos t = c.OrigenDatosConsulta();
    QStringList filas;
    for (int i = 0; i < t->NumFilas(); ++i) {
        QStringList celdas;
        for (int j = 0; j < t->NumColumnas(); ++j)
            celdas << Celda(t->Valor(i, j));
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas;
}

inline void Ejecutar(const QString& cadena, const QStringList& sentencias) {
    RecordCursor c;
    c.AbrirConexion(cadena);
    for (const QString& s : sentencias)
        c.Ejecutar(s);
}

// A fresh own database with every table, on each engine: an SQLite file in a temporary folder,
// or a new database on the test server (skipped when there is none).
class BaseLiquidacion : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSql) {
            REQUIERE_POSTGRES();
            m_pg = std::make_unique<BasePgTemporal>();
            cadena = m_pg->Cadena();
        } else {
            ASSERT_TRUE(m_dir.isValid());
            cadena = CadenaEscritorio(m_dir.filePath(QStringLiteral("DBLIQ.mdb")));
            CrearBaseDatos(cadena);
        }
        RecordCursor c;
        c.AbrirConexion(cadena);
        CrearTablasLiquidacion(c);
    }

    QString cadena;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<BasePgTemporal> m_pg;
};

inline std::string NombreMotor(const ::testing::TestParamInfo<Motor>& info) {
    return info.param == Motor::Escritorio ? "Escritorio" : "PostgreSql";
}

#define LIQ_EN_AMBOS_MOTORES(Clase)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Motores, Clase, ::testing::Values(Motor::Escritorio, Motor::PostgreSql),        \
                             NombreMotor)
