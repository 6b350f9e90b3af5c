/*
 * Exposes a neutral grid to Qt views as a read-only flat table. Counts, cell text and column
 * captions are read from the grid on each request, so the model caches nothing and Recargar or
 * Soltar only announce a reset.
 */
#include "qt/ModeloGrilla.h"

#include "common/Valores.h"
#include "ui/Controles.h"

ModeloGrilla::ModeloGrilla(Grilla* grilla, QObject* padre) : QAbstractTableModel(padre), m_grilla(grilla) {}

// An empty reset is enough: since nothing is cached, the views simply ask again for counts and
// cells.
void ModeloGrilla::Recargar() {
    beginResetModel();
    endResetModel();
}

void ModeloGrilla::Soltar() {
    beginResetModel();
    // The pointer is cleared inside the reset, so the views requery while it is already null and
    // see zero rows and columns.
    m_grilla = nullptr;
    endResetModel();
}

int ModeloGrilla::rowCount(const QModelIndex& padre) const {
    if (padre.isValid() || !m_grilla) return 0;
    return m_grilla->Rows();
}

int ModeloGrilla::columnCount(const QModelIndex& padre) const {
    if (padre.isValid() || !m_grilla) return 0;
    return m_grilla->NumColumnas();
}

QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const {
    // An index outside the grid's current size gives an empty value instead of reaching the grid.
    if (!m_grilla || !indice.isValid() || indice.row() >= m_grilla->Rows() ||
        indice.column() >= m_grilla->NumColumnas())
        return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_grilla->Texto(indice.row(), indice.column());
    case Qt::TextAlignmentRole: {
        const ColumnaGrilla& col = m_grilla->Columna(indice.column());
        Qt::Alignment h = Qt::AlignLeft;
        // An explicit right or centre alignment wins. With any other column alignment, text stays
        // left and a cell whose value is numeric goes right.
        if (col.alineacion == Alineacion::Derecha)
            h = Qt::AlignRight;
        else if (col.alineacion == Alineacion::Centro)
            h = Qt::AlignHCenter;
        else if (EsValorNumerico(m_grilla->Valor(indice.row(), indice.column())))
            h = Qt::AlignRight;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (!m_grilla || rol != Qt::DisplayRole)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    if (orientacion == Qt::Horizontal) {
        if (seccion < 0 || seccion >= m_grilla->NumColumnas()) return {};
        return m_grilla->Columna(seccion).caption;
    }
    // Rows have no header text.
    return {};
}

Qt::ItemFlags ModeloGrilla::flags(const QModelIndex& indice) const {
    if (!indice.isValid()) return Qt::NoItemFlags;
    // Cells can be selected but never edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
