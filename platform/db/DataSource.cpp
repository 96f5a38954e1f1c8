/*
 * Relays a dataset's signals to whatever listens to the source, so listeners can stay connected
 * while the dataset behind it is swapped. Each relay checks the enabled flag when its signal
 * arrives, so a disabled source stays connected but passes nothing on. For record and state
 * changes the signal goes out first, then the matching callback if one is set.
 */
#include "DataSource.h"

void DataSource::setDataSet(::DataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Without this the previous dataset would keep reporting through this source. Disconnecting a
    // handle that was never connected does nothing.
    for (auto& c : m_connections)
        disconnect(c);
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections[0] = connect(dataSet, &DataSet::recordChanged, this, [this](Field* f) {
            if (!m_enabled)
                return;
            emit dataChange(f);
            if (OnDataChange)
                OnDataChange(*this, f);
        });
        m_connections[1] = connect(dataSet, &DataSet::stateChanged, this, [this] {
            if (!m_enabled)
                return;
            emit stateChange();
            if (OnStateChange)
                OnStateChange(*this);
        });
        m_connections[2] = connect(dataSet, &DataSet::dataSetChanged, this, [this] {
            if (m_enabled)
                emit dataSetChange();
        });
        m_connections[3] = connect(dataSet, &DataSet::updateRecord, this, [this] {
            if (m_enabled)
                emit updateData();
        });
        m_connections[4] = connect(dataSet, &DataSet::rowsInserted, this, [this](int first, int last) {
            if (m_enabled)
                emit rowsInserted(first, last);
        });
        m_connections[5] = connect(dataSet, &DataSet::rowsRemoved, this, [this](int first, int last) {
            if (m_enabled)
                emit rowsRemoved(first, last);
        });
        m_connections[6] = connect(dataSet, &DataSet::rowMoved, this, [this](int from, int to) {
            if (m_enabled)
                emit rowMoved(from, to);
        });
        m_connections[7] = connect(dataSet, &DataSet::rowsChanged, this, [this](int first, int last) {
            if (m_enabled)
                emit rowsChanged(first, last);
        });
    }
    // Sent for a null dataset too, and only once the new connections stand.
    emit dataSetReplaced();
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // The flag is already switched here, so a listener that asks State() gets dsInactive after a
    // disable.
    emit stateChange();
    emit dataSetChange();
    emit dataChange(nullptr);
}
