#pragma once

#include <QAbstractTableModel>

class Grilla;

// The one table model behind every data grid: rows and columns of the neutral grid, the
// shown text of each cell (its column's format applied by the grid), captions as headers,
// numbers right-aligned. It only reads; the grid stays the owner of its rows.
class ModeloGrilla : public QAbstractTableModel {
public:
    explicit ModeloGrilla(Grilla* grilla, QObject* padre = nullptr);

    // The grid's rows or columns changed: the view reads everything again.
    void Recargar();
    // The grid is going away; the model becomes empty.
    void Soltar();

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    Grilla* m_grilla;
};
