#pragma once

#include "DataSource.h"

// The data source every form uses. It adds what the platform's data source of the forms had and
// ours lacks: whether a bound control may put the dataset into edit when its user starts typing.
class TKyDataSource : public DataSource {
    Q_OBJECT
public:
    explicit TKyDataSource(QObject* parent = nullptr) : DataSource(parent) {}
    explicit TKyDataSource(::DataSet* dataSet, QObject* parent = nullptr) : DataSource(dataSet, parent) {}

    // Default true; forms that start editing only through their own buttons turn it off.
    bool AutoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

private:
    bool m_autoEdit = true;
};

// Whether a control bound to the source may put its dataset into edit by itself.
bool SourceAutoEdit(const DataSource* source);
