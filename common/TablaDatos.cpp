/*
 * Holds a query's column names and rows. Values are looked up by row and by column index or name,
 * and any index out of range gives a null QVariant, including the -1 returned for an unknown name.
 */
#include "common/TablaDatos.h"

TablaDatos::TablaDatos(QStringList columnas, QVector<QVector<QVariant>> filas)
    : m_columnas(std::move(columnas)), m_filas(std::move(filas)) {}

// The name is trimmed; with duplicate names the first match wins.
int TablaDatos::IndiceColumna(const QString& nombre) const {
    const QString buscado = nombre.trimmed();
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].compare(buscado, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant TablaDatos::Valor(int fila, int columna) const {
    if (fila < 0 || fila >= m_filas.size()) return {};
    const QVector<QVariant>& f = m_filas[fila];
    // Checked per row, so a row shorter than the column list gives null for its missing cells.
    if (columna < 0 || columna >= f.size()) return {};
    return f[columna];
}

QVariant TablaDatos::Valor(int fila, const QString& columna) const {
    return Valor(fila, IndiceColumna(columna));
}
