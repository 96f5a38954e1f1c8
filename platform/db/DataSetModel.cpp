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
        connect(source, &DataSource::stateChange, this, [this] {
            // Entering or leaving insert adds or removes the row being inserted.
            if (!dataSet() || dataSet()->ViewRowCount() != m_rows || int(m_columns.size()) == 0)
                reset();
        });
        connect(source, &DataSource::dataChange, this, &DataSetModel::recordChanged);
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
    m_columns.clear();
    ::DataSet* ds = dataSet();
    if (ds && ds->Active()) {
        for (int i = 0; i < ds->FieldCount(); ++i) {
            if (ds->FieldAt(i).Visible())
                m_columns.push_back(i);
        }
    }
    m_rows = ds && ds->Active() && m_source->Enabled() ? ds->ViewRowCount() : 0;
    endResetModel();
}

void DataSetModel::recordChanged(Field* field)
{
    ::DataSet* ds = dataSet();
    if (!ds || !ds->Active())
        return;
    if (ds->ViewRowCount() != m_rows) {
        reset();
        return;
    }
    const int row = ds->ViewCurrentRow();
    if (row < 0 || m_columns.empty())
        return;
    const int col = field ? columnOf(field) : -1;
    if (field && col < 0)
        return;
    emit dataChanged(index(row, col < 0 ? 0 : col), index(row, col < 0 ? int(m_columns.size()) - 1 : col));
}

Field* DataSetModel::fieldAt(int column) const
{
    ::DataSet* ds = dataSet();
    if (!ds || column < 0 || std::size_t(column) >= m_columns.size() || m_columns[std::size_t(column)] >= ds->FieldCount())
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
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    Field* f = fieldAt(index.column());
    ::DataSet* ds = dataSet();
    if (!f || !ds || index.row() >= m_rows)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ds->ViewText(index.row(), *f, true);
    case Qt::EditRole:
        return ds->ViewText(index.row(), *f, false);
    case Qt::TextAlignmentRole:
        switch (f->Alignment()) {
        case TAlignment::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
        case TAlignment::Center: return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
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
    ::DataSet* ds = dataSet();
    if (f && ds && ds->CanModify() && !f->ReadOnly() && !f->Calculated())
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Field* f = fieldAt(index.column());
    ::DataSet* ds = dataSet();
    if (!f || !ds || role != Qt::EditRole)
        return false;
    if (index.row() != ds->ViewCurrentRow()) {
        ds->CheckBrowseMode();
        ds->setRecNo(index.row() + 1);
    }
    ds->Edit();
    f->setText(value.toString());
    return true;
}
