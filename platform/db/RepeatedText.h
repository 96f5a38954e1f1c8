#pragma once

// A column read row after row of a long list: where the server sent the same bytes as for the
// row before (a line, a stop, an issuer: most columns of a listing), that row's value is given
// again instead of the cell being decoded and a new value kept for it.
#include "DataSet.h"

#include <cstring>

template <class T> class RepeatedCell {
public:
    // The value of `field` in the current record: `make(field)` for a cell that differs from the
    // last one read here (a NULL cell always), else the value it gave then. The fetched rows must
    // stay in place between reads, as a dataset's do while it is browsed.
    template <class Make> const T& read(const DataSet& dataSet, const Field& field, Make&& make)
    {
        SqlCell cell;
        const bool fetched = dataSet.fieldCell(field, cell) && cell.data;
        if (!fetched || !m_last.data || cell.length != m_last.length
            || std::memcmp(cell.data, m_last.data, cell.length) != 0) {
            m_value = make(field);
            m_last = fetched ? cell : SqlCell{};
        }
        return m_value;
    }

private:
    SqlCell m_last{};
    T m_value{};
};

// The texts of a listing, kept as the dataset's values.
using RepeatedText = RepeatedCell<Variant>;
