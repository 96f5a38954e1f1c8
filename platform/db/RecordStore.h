#pragma once

#include "Field.h"
#include "Variant.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Records of values kept compactly: each record one run of bytes in a few large blocks, holding
// per value its kind and its cell (a text as UTF-8, every other kind as its own bytes), so that a
// large set costs an allocation per block instead of a vector per record and a text per value, and
// a reader of many records reads them in order where they lie.
//
// A record of n values is laid out as a fetched row (SqlRowCells): n cell ends (NullBit for no
// value), then n kind bytes, then the cells back to back. A reader of texts in place reads a text
// cell of either alike.
namespace recordstore {

// A kind byte: the value's Variant::Type and two marks.
constexpr std::uint8_t TypeMask = 0x0F;
constexpr std::uint8_t NullText = 0x10; // a null QString or QByteArray, not merely an empty one
constexpr std::uint8_t Utf16 = 0x20;    // a text kept as its UTF-16 units (UTF-8 cannot hold it)

// One value where its record keeps it.
class StoredValue {
public:
    StoredValue() = default;
    StoredValue(std::uint8_t kind, const char* data, std::uint32_t length)
        : m_kind(kind), m_data(data), m_length(length)
    {
    }

    Variant::Type type() const { return Variant::Type(m_kind & TypeMask); }
    bool isNullOrUnassigned() const { return type() <= Variant::Type::Null; }
    // The value of its own kind (an Int's, a Currency's, ...).
    std::int64_t int64() const { return fixed<std::int64_t>(); }
    double real() const { return fixed<double>(); }
    Currency currency() const { return Currency::fromRaw(fixed<std::int64_t>()); }
    TDateTime dateTime() const { return TDateTime(fixed<double>()); }
    bool boolean() const { return m_length > 0 && m_data[0] != 0; }
    // A String's characters, widened into `scratch`, whose buffer a reader of many values keeps.
    QStringView text(QString& scratch) const;
    // The UTF-8 of a String kept so (not Utf16).
    bool utf8(const char*& data, std::uint32_t& length) const
    {
        if (type() != Variant::Type::String || (m_kind & Utf16))
            return false;
        data = m_data;
        length = m_length;
        return true;
    }
    Variant toVariant() const;
    std::uint8_t kind() const { return m_kind; }
    const char* data() const { return m_data; }
    std::uint32_t length() const { return m_length; }

private:
    template <typename T> T fixed() const
    {
        T v{};
        if (m_length == sizeof(T))
            std::memcpy(&v, m_data, sizeof(T));
        return v;
    }

    std::uint8_t m_kind = 0;
    const char* m_data = nullptr;
    std::uint32_t m_length = 0;
};

inline const std::uint32_t* ends(const char* record)
{
    return reinterpret_cast<const std::uint32_t*>(record);
}
inline const std::uint8_t* kinds(const char* record, int values)
{
    return reinterpret_cast<const std::uint8_t*>(record) + std::size_t(values) * sizeof(std::uint32_t);
}
inline const char* cellText(const char* record, int values)
{
    return record + std::size_t(values) * (sizeof(std::uint32_t) + 1);
}

// Value `i` of a record kept as cells with their kinds.
inline StoredValue valueAt(const std::uint32_t* ends, const std::uint8_t* kinds, const char* text, int i)
{
    const std::uint32_t end = ends[i] & ~SqlRowCells::NullBit;
    const std::uint32_t start = i ? (ends[i - 1] & ~SqlRowCells::NullBit) : 0;
    return StoredValue(kinds[i], text + start, end - start);
}

// A value of a record being edited, held as a stored record keeps it: its kind, and its bytes at
// `offset` among the edit's held bytes. Not `held`: the edit's Variant is the value.
struct Held {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint8_t kind = 0;
    bool held = false;
};

// A value as an index compares it: a text by its characters, any other kind by its Variant.
struct Operand {
    Variant::Type type = Variant::Type::Null;
    QStringView text;               // a String's characters
    const Variant* value = nullptr; // the value, unless read where it is kept
    Variant own;                    // a value decoded for the comparison
    const Variant& variant() const { return value ? *value : own; }
};
Operand operandOf(const Variant& v);
// The kept value, a text's characters widened into `scratch`.
Operand operandOf(StoredValue v, QString& scratch);
// An index's order of two values: no value and an empty text first; texts in the collation of
// Brazilian Portuguese (texts of digits alone by their characters); numbers by their values.
int compare(const Operand& a, const Operand& b, bool caseInsensitive);
int compareValues(const Variant& a, const Variant& b, bool caseInsensitive);
// compare() of two kept values where it needs neither a decoded text nor a collator: false when it
// does (`result` then unset).
bool compareKept(StoredValue a, StoredValue b, int& result);
// Variant::sameValue of the kept value and `v`, without decoding a text.
bool sameValue(StoredValue stored, const Variant& v, QString& scratch);

} // namespace recordstore

// The records of an in-memory dataset. A record is encoded into a scratch area first, where it can
// be read and compared before it is kept: a record that is not kept leaves the store as it was.
// Records are known by ids, given in order and never reused; replacing a record gives up its old
// room, which compact() takes back.
class RecordStore {
public:
    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Empty, for records of `values` values; `texts` marks the values whose fields hold texts.
    void reset(int values, std::vector<bool> texts);
    void clear();
    int values() const { return m_values; }
    int count() const { return int(m_records.size()); }
    const char* record(int id) const { return m_records[std::size_t(id)]; }

    // Encodes value(0) ... value(values() - 1) (each a Variant) into the scratch area, which holds
    // it until the next encode.
    template <typename Get> const char* encode(Get&& value)
    {
        begin();
        for (int c = 0; c < m_values; ++c)
            put(c, value(c));
        return finish();
    }
    // The same, value c taken from held[fields[c]] when that is held (`held` may be null), else
    // from values[fields[c]].
    const char* encode(const recordstore::Held* held, const char* bytes, const int* fields,
                       const std::vector<Variant>& values);
    // The record `from` with value `c` replaced, encoded into the scratch area.
    const char* encodeReplacing(const char* from, int c, const Variant& value);
    // Keeps an encoded record under a new id, or in place of the id's record.
    int add(const char* encoded);
    void set(int id, const char* encoded);
    // Gives id its former record back, whose room nothing took since it was replaced.
    void restore(int id, const char* former) { m_records[std::size_t(id)] = former; }
    // Gives up the id's record (the id stays given).
    void remove(int id);
    // Drops the ids from `count` on.
    void truncate(int count);
    // Copies the records together once more room is given up than they use. Records read before
    // are no longer valid; call it when nothing holds one.
    void compact();
    std::size_t memoryUsed() const { return m_allocated + m_records.capacity() * sizeof(const char*); }

    Variant value(const char* record, int i) const { return at(record, i).toVariant(); }
    recordstore::StoredValue at(const char* record, int i) const
    {
        return recordstore::valueAt(recordstore::ends(record), recordstore::kinds(record, m_values),
                                    recordstore::cellText(record, m_values), i);
    }
    SqlRowCells cells(const char* record, const SqlColumn* columns) const
    {
        return {recordstore::ends(record), recordstore::cellText(record, m_values), columns, std::uint32_t(m_values)};
    }
    // Whether every value kept for a text field is a text kept as UTF-8 or none, which a reader
    // of fetched cells reads as it reads a fetched text.
    bool textCells(int i) const { return m_texts[std::size_t(i)] && !m_odd[std::size_t(i)]; }
    // Grows whenever a text field first keeps something else.
    int oddTexts() const { return m_oddCount; }

private:
    void begin();
    void put(int c, const Variant& v);
    void put(int c, recordstore::StoredValue v);
    void endValue(int c, std::uint8_t kind, bool kept);
    const char* finish();
    char* allocate(std::size_t n);
    std::size_t sizeOf(const char* record) const;
    void markOdd(int c);

    int m_values = 0;
    std::vector<bool> m_texts;
    std::vector<bool> m_odd;
    int m_oddCount = 0;
    std::vector<const char*> m_records;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
    std::size_t m_allocated = 0;
    std::size_t m_givenUp = 0;
    // The record being encoded: its header, then its cells.
    std::vector<char> m_scratch;
    std::size_t m_scratchUsed = 0;
};
