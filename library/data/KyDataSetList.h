#pragma once

// A list of dataset references that does not own them (a dataset may appear more than once):
// which datasets belong to a page of a wizard form.

#include <initializer_list>
#include <vector>

class DataSet;

class TKyDataSetList {
public:
    int Count() const { return int(m_items.size()); }
    // EListError outside 0..Count-1.
    DataSet* Items(int index) const;
    void setItems(int index, DataSet* dataSet);

    void Add(DataSet* dataSet);
    void Add(std::initializer_list<DataSet*> dataSets);
    // The reference at index.
    void Delete(int index);
    // Every reference to the dataset (or to each of them).
    void Delete(DataSet* dataSet);
    void Delete(std::initializer_list<DataSet*> dataSets);
    void Clear() { m_items.clear(); }

private:
    std::vector<DataSet*> m_items;
};
