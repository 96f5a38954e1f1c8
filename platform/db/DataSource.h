#pragma once

#include "DataSet.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Joins a dataset to what shows or follows it (controls, grids, detail datasets): forwards the
// dataset's changes while enabled.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}
    explicit DataSource(::DataSet* dataSet, QObject* parent = nullptr) : QObject(parent) { setDataSet(dataSet); }

    ::DataSet* DataSet() const { return m_dataSet; }
    void setDataSet(::DataSet* dataSet);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    TDataSetState State() const { return m_dataSet && m_enabled ? m_dataSet->State() : TDataSetState::dsInactive; }

    std::function<void(DataSource&, Field*)> OnDataChange;
    std::function<void(DataSource&)> OnStateChange;

signals:
    // A field of the current record changed (nullptr: the whole record).
    void dataChange(Field* field);
    void stateChange();
    // The dataset was opened, closed or its records reloaded.
    void dataSetChange();
    // Rows of the dataset's view came, went, moved or changed in place (DataSet::rowsInserted...).
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void rowMoved(int from, int to);
    void rowsChanged(int first, int last);
    // The dataset behind the source was replaced.
    void dataSetReplaced();
    // The record is about to be posted: bound controls write their pending text (DataSet::updateRecord).
    void updateData();

private:
    QPointer<::DataSet> m_dataSet;
    bool m_enabled = true;
    QMetaObject::Connection m_connections[8];
};
