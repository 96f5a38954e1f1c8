#pragma once

#include "DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

// The records of a dataset as a table for views: one column per visible field, the record being
// inserted shown at its place. Cells are read (and decoded) only when a view asks for them.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    ::DataSet* dataSet() const { return m_source ? m_source->DataSet() : nullptr; }
    // The field shown in a column (nullptr outside).
    Field* fieldAt(int column) const;
    int columnOf(const Field* field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes through the dataset: moves to the row, puts it in edit and sets the field's text.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rebuilds the columns from the visible fields (after fields were shown or hidden).
    void refreshColumns();

private:
    void reset();
    void recordChanged(Field* field);

    QPointer<DataSource> m_source;
    std::vector<int> m_columns; // field index per column
    int m_rows = 0;
};
