/*
 * Keeps dataset pointers in the order they were added. Access by index raises an error when out of
 * range, while deleting by pointer ignores one that is not listed. Removing an entry never
 * destroys the dataset.
 */
#include "KyDataSetList.h"

#include "KyObjectList.h"

#include <algorithm>

DataSet* TKyDataSetList::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[std::size_t(index)];
}

void TKyDataSetList::setItems(int index, DataSet* dataSet)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_items[std::size_t(index)] = dataSet;
}

void TKyDataSetList::Add(DataSet* dataSet)
{
    m_items.push_back(dataSet);
}

void TKyDataSetList::Add(std::initializer_list<DataSet*> dataSets)
{
    m_items.insert(m_items.end(), dataSets.begin(), dataSets.end());
}

void TKyDataSetList::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    // Later entries move down by one, so indexes held beyond this point change.
    m_items.erase(m_items.begin() + index);
}

void TKyDataSetList::Delete(DataSet* dataSet)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), dataSet), m_items.end());
}

void TKyDataSetList::Delete(std::initializer_list<DataSet*> dataSets)
{
    for (DataSet* d : dataSets)
        Delete(d);
}
