/*
 * Presents a dataset's visible fields and view rows to Qt views as a table, fetching cell text
 * from the dataset on demand instead of keeping copies. The model keeps only the column map and
 * m_rows, the row count its views were last told. Row signals arrive when the dataset has already
 * changed, so each is checked against the dataset's count and then passed on as a Qt begin/end
 * pair. While the begin call runs, m_announced lets reads by old row numbers find the right
 * record. A signal that doesn't fit ends in a full reset.
 */
#include "DataSetModel.h"

#include "Exception.h"

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetModel::setDataSource(DataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &DataSource::dataSetChange, this, &DataSetModel::reset);
        connect(source, &DataSource::dataSetReplaced, this, &DataSetModel::reset);
        // An edit that leaves the count alone passes without a reset, which would cost views their
        // selection; a closed dataset fails holds() and is reset.
        connect(source, &DataSource::stateChange, this, [this] {
            // The dataset tells its rows before its state: a count that differs is a change missed.
            if (!holds(m_rows) || m_columns.empty())
                resync();
        });
        connect(source, &DataSource::dataChange, this, &DataSetModel::recordChanged);
        connect(source, &DataSource::rowsInserted, this, &DataSetModel::datasetRowsInserted);
        connect(source, &DataSource::rowsRemoved, this, &DataSetModel::datasetRowsRemoved);
        connect(source, &DataSource::rowMoved, this, &DataSetModel::datasetRowMoved);
        connect(source, &DataSource::rowsChanged, this, &DataSetModel::datasetRowsChanged);
    }
    reset();
}

void DataSetModel::refreshColumns()
{
    reset();
}

void DataSetModel::reset()
{
    beginResetModel();
    // Maps column to field index, skipping hidden fields: with field 1 of 0..2 hidden it holds {0,
    // 2}, so column 1 shows field 2.
    m_columns.clear();
    ::DataSet* ds = shown();
    if (ds && ds->Active()) {
        for (int i = 0; i < ds->FieldCount(); ++i) {
            if (ds->FieldAt(i).Visible())
                m_columns.push_back(i);
        }
    }
    // A disabled source keeps its columns but shows no rows.
    m_rows = ds && ds->Active() && m_source->Enabled() ? ds->ViewRowCount() : 0;
    endResetModel();
}

// False during an announcement as well, which sends row changes heard then to resync() instead of
// opening a second begin/end pair inside the first.
bool DataSetModel::holds(int rows) const
{
    ::DataSet* ds = shown();
    return m_announced.kind == Announced::None && ds && ds->Active() && m_source->Enabled()
           && ds->ViewRowCount() == rows;
}

void DataSetModel::resync()
{
    // A change heard while views hear of another one is told as a whole once that is done.
    if (m_announced.kind != Announced::None)
        m_resetAfter = true;
    else
        reset();
}

void DataSetModel::announced()
{
    if (m_resetAfter) {
        m_resetAfter = false;
        reset();
    }
}

// Turns a row number from before the announced change into the dataset's present one, -1 for a
// removed row. Inserting 2..3 turns old row 2 into 4; removing 2..3 turns old row 4 into 2. Moving
// 1 to 3 gives 1→3, 2→1, 3→2, and moving 3 to 1 gives 3→1, 1→2, 2→3.
int DataSetModel::datasetRow(int row) const
{
    const Announced& a = m_announced;
    switch (a.kind) {
    case Announced::None: return row;
    case Announced::Insert: return row < a.first ? row : row + (a.last - a.first + 1);
    case Announced::Remove: return row < a.first ? row : (row <= a.last ? -1 : row - (a.last - a.first + 1));
    case Announced::Move:
        if (row == a.first)
            return a.last;
        if (a.first < a.last && row > a.first && row <= a.last)
            return row - 1;
        if (a.last < a.first && row >= a.last && row < a.first)
            return row + 1;
        return row;
    }
    return row;
}

void DataSetModel::datasetRowsInserted(int first, int last)
{
    const int count = last - first + 1;
    // With 5 rows known, an insert of 2 fits only if the dataset now shows 7; first may equal
    // m_rows, which appends.
    if (first < 0 || count <= 0 || first > m_rows || !holds(m_rows + count)) {
        resync();
        return;
    }
    m_announced = {Announced::Insert, first, last};
    beginInsertRows({}, first, last);
    // Cleared before endInsertRows, because views reading from then on use the new row numbers,
    // which already match the dataset's.
    m_announced = {};
    m_rows += count;
    endInsertRows();
    announced();
}

void DataSetModel::datasetRowsRemoved(int first, int last)
{
    const int count = last - first + 1;
    if (first < 0 || count <= 0 || last >= m_rows || !holds(m_rows - count)) {
        resync();
        return;
    }
    m_announced = {Announced::Remove, first, last};
    beginRemoveRows({}, first, last);
    m_announced = {};
    m_rows -= count;
    endRemoveRows();
    announced();
}

void DataSetModel::datasetRowMoved(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_rows || to >= m_rows || from == to || !holds(m_rows)) {
        resync();
        return;
    }
    m_announced = {Announced::Move, from, to};
    // Qt wants the row to insert before, counted prior to the move: moving 1 down to 3 passes 4,
    // moving 3 up to 1 passes 1. If it refuses, endMoveRows must not be called.
    const bool moving = beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_announced = {};
    if (moving)
        endMoveRows();
    else
        resync();
    announced();
}

void DataSetModel::datasetRowsChanged(int first, int last)
{
    if (first < 0 || last < first || last >= m_rows || !holds(m_rows)) {
        resync();
        return;
    }
    if (!m_columns.empty())
        emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
}

void DataSetModel::recordChanged(Field* field)
{
    ::DataSet* ds = shown();
    if (!ds || !ds->Active())
        return;
    if (!holds(m_rows)) {
        resync();
        return;
    }
    const int row = ds->ViewCurrentRow();
    if (row < 0 || m_columns.empty())
        return;
    // A null field refreshes the whole row; a field without a column has nothing to repaint.
    const int col = field ? columnOf(field) : -1;
    if (field && col < 0)
        return;
    emit dataChanged(index(row, col < 0 ? 0 : col), index(row, col < 0 ? int(m_columns.size()) - 1 : col));
}

// Null for an invalid index's column -1, and for a column whose field index lies beyond the
// dataset's present fields.
Field* DataSetModel::fieldAt(int column) const
{
    ::DataSet* ds = shown();
    if (!ds || column < 0 || std::size_t(column) >= m_columns.size()
        || m_columns[std::size_t(column)] >= ds->FieldCount())
        return nullptr;
    return &ds->FieldAt(m_columns[std::size_t(column)]);
}

int DataSetModel::columnOf(const Field* field) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (field && m_columns[i] == field->index())
            return int(i);
    }
    return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // Answers from m_rows, not the dataset, so the count changes only inside a begin/end pair, as
    // Qt requires.
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    Field* f = fieldAt(index.column());
    ::DataSet* ds = shown();
    if (!f || !ds || index.row() >= m_rows)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int row = datasetRow(index.row());
        // The row is being removed and its record is already gone.
        if (row < 0)
            return {};
        return ds->ViewText(row, *f, role == Qt::DisplayRole);
    }
    case Qt::TextAlignmentRole:
        switch (f->Alignment()) {
        case TAlignment::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
        case TAlignment::Center: return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (Field* f = fieldAt(section))
            return f->DisplayLabel();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    Field* f = fieldAt(index.column());
    ::DataSet* ds = shown();
    if (f && ds && ds->CanModify() && !f->ReadOnly() && !f->Calculated())
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Field* f = fieldAt(index.column());
    ::DataSet* ds = dataSet();
    if (!f || !ds || role != Qt::EditRole || rowsChanging())
        return false;
    // Editing works on the current record, so the cursor must reach the row first. CheckBrowseMode
    // settles a pending edit by posting or cancelling it; RecNo counts from 1, so row 0 is record
    // 1.
    if (index.row() != ds->ViewCurrentRow()) {
        ds->CheckBrowseMode();
        ds->setRecNo(index.row() + 1);
    }
    ds->Edit();
    f->setText(value.toString());
    return true;
}
