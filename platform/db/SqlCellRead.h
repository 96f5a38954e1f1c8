#pragma once

// The typed reads of a fetched cell (decodeSqlInt64 and the others of SqlConnection.h), defined
// here inline for the field readers, which run once a cell. Each is true, with the value, only
// when decodeSqlCell would give a value of that type.
#include "Field.h"

#include <QString>

#include <mysql.h>

#include <charconv>
#include <cstdint>
#include <string_view>

namespace sqlcell {

inline bool readInt64(const SqlCell& cell, std::int64_t& out)
{
    if (!cell.data || cell.column->mysqlType == MYSQL_TYPE_BIT)
        return false;
    switch (cell.column->fieldType) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: {
        long long v = 0;
        const auto r = std::from_chars(cell.data, cell.data + cell.length, v);
        if (r.ec != std::errc() || r.ptr != cell.data + cell.length)
            return false;
        out = v;
        return true;
    }
    default: return false;
    }
}

inline bool readCurrency(const SqlCell& cell, Currency& out)
{
    if (!cell.data || cell.column->fieldType != ftBCD)
        return false;
    const auto c = Currency::parse(std::string_view(cell.data, cell.length));
    if (c)
        out = *c;
    return c.has_value();
}

inline bool readDateTime(const SqlCell& cell, TDateTime& out)
{
    if (!cell.data)
        return false;
    const std::string_view text(cell.data, cell.length);
    std::optional<TDateTime> d;
    switch (cell.column->fieldType) {
    case ftDate: d = TDateTime::parseSqlDate(text); break;
    case ftDateTime: d = TDateTime::parseSqlDateTime(text); break;
    case ftTime: d = TDateTime::parseSqlTime(text); break;
    default: return false;
    }
    // A zero date or datetime is NULL to decodeSqlCell.
    if (!d || (cell.column->fieldType != ftTime && d->isZero()))
        return false;
    out = *d;
    return true;
}

// Whether a column's cells read as texts (numbers, dates and bytes do not).
inline bool textColumn(const SqlColumn& column)
{
    switch (column.fieldType) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftBoolean:
    case ftFloat:
    case ftFMTBcd:
    case ftBCD:
    case ftDate:
    case ftDateTime:
    case ftTime:
    case ftBlob:
    case ftBytes:
    case ftVarBytes: return false;
    default: return true;
    }
}

inline bool readString(const SqlCell& cell, QString& out)
{
    if (!cell.data || !textColumn(*cell.column))
        return false;
    // Into the caller's text, whose buffer a reader of many cells keeps: plain ASCII widened in
    // place, anything else through the UTF-8 decoder, which is also the cheaper way to a new text.
    const auto* bytes = reinterpret_cast<const unsigned char*>(cell.data);
    const qsizetype n = qsizetype(cell.length);
    if (!out.isDetached() || out.capacity() < n) {
        out = QString::fromUtf8(cell.data, n);
        return true;
    }
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i)
        high |= bytes[i];
    if (high >= 0x80 || (n == 0 && out.isNull())) {
        out = QString::fromUtf8(cell.data, n);
        return true;
    }
    out.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = bytes[i];
    return true;
}

} // namespace sqlcell
