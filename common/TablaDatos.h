#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// The rows of a query, held in memory: the data source of a data grid or a data combo.
// Column names are matched without regard to case (PostgreSQL folds them to lower case).
class TablaDatos {
public:
    TablaDatos() = default;
    TablaDatos(QStringList columnas, QVector<QVector<QVariant>> filas);

    const QStringList& Columnas() const { return m_columnas; }
    int NumColumnas() const { return int(m_columnas.size()); }
    int NumFilas() const { return int(m_filas.size()); }
    // -1 when there is no such column.
    int IndiceColumna(const QString& nombre) const;
    // The raw value (a null QVariant for NULL). Out of range gives a null QVariant.
    QVariant Valor(int fila, int columna) const;
    QVariant Valor(int fila, const QString& columna) const;
    const QVector<QVariant>& Fila(int fila) const { return m_filas.at(fila); }

private:
    QStringList m_columnas;
    QVector<QVector<QVariant>> m_filas;
};

using OrigenDatos = std::shared_ptr<const TablaDatos>;
