#pragma once

#include "DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

// The records of a dataset as a table for views: one column per visible field, the record being
// inserted shown at its place. Cells are read (and decoded) only when a view asks for them. Rows
// that come, go, move or change are told as such, so views keep their selection, current cell and
// scroll position; an open, a close or a reload resets the model.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    ::DataSet* dataSet() const { return shown(); }
    // A change of rows is being announced: the views' rows are still the old ones, so nothing
    // they do meanwhile (moving their current index off a removed row) may reach the cursor.
    bool rowsChanging() const { return m_announced.kind != Announced::None; }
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
    // A change of rows the dataset made already, while the views hear of it: they still count
    // the rows as before it.
    struct Announced {
        enum Kind { None, Insert, Remove, Move } kind = None;
        int first = 0;
        int last = 0; // for a move: where the row is now
    };

    ::DataSet* shown() const { return m_source ? m_source->DataSet() : nullptr; }
    void reset();
    void recordChanged(Field* field);
    void datasetRowsInserted(int first, int last);
    void datasetRowsRemoved(int first, int last);
    void datasetRowMoved(int from, int to);
    void datasetRowsChanged(int first, int last);
    // Whether the dataset now has `rows` rows in its view (and no change is being announced).
    bool holds(int rows) const;
    // Resets now, or once the change being announced is done.
    void resync();
    void announced();
    // The dataset's row a row of the model shows (-1: one removed).
    int datasetRow(int row) const;

    QPointer<DataSource> m_source;
    std::vector<int> m_columns; // field index per column
    int m_rows = 0;
    Announced m_announced;
    bool m_resetAfter = false;
};
