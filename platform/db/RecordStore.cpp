/*
 * Packs rows of variants into runs of bytes kept in blocks, and compares or reads back single
 * values from those bytes. A row is built in one scratch buffer: begin, then each value in field
 * order, then finish; encode and encodeReplacing go through that cycle themselves, and add or set
 * copies the result into a block. Since the scratch is shared, an encoded row must be stored
 * before the next one is begun. A record is known by its index in m_records, which survives
 * compact, while a pointer to its bytes does not.
 */
#include "RecordStore.h"
#include "BlockAllocate.h"

#include "Exception.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

// Each value costs a four-byte end offset and a one-byte kind. All the ends come first, then all
// the kinds, then the values' bytes, so a record of three values has a header of 15 bytes.
constexpr std::size_t HeaderPerValue = sizeof(std::uint32_t) + 1;

// UTF-16 to UTF-8 into `out` (room for three bytes a unit); false for an unpaired surrogate,
// which UTF-8 cannot hold.
bool toUtf8(const char16_t* s, qsizetype n, char* out, std::size_t& written)
{
    // Three bytes a unit is enough even for a surrogate pair, whose two units become four bytes.
    // On failure `written` is left alone and `out` may hold a partial text.
    char* o = out;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            *o++ = char(u);
        } else if (u < 0x800) {
            *o++ = char(0xC0 | (u >> 6));
            *o++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A low surrogate coming first, or a high one at the end or without a low one after
            // it, has no UTF-8 form.
            if (u >= 0xDC00 || i + 1 >= n || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)
                return false;
            // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the second
            // unit is then skipped, being used up here.
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            ++i;
            *o++ = char(0xF0 | (cp >> 18));
            *o++ = char(0x80 | ((cp >> 12) & 0x3F));
            *o++ = char(0x80 | ((cp >> 6) & 0x3F));
            *o++ = char(0x80 | (cp & 0x3F));
        } else {
            *o++ = char(0xE0 | (u >> 12));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        }
    }
    written = std::size_t(o - out);
    return true;
}

// Rounds up to a multiple of four, and to at least 4: 0 gives 4, 5 gives 8, 8 stays 8. A record
// begins with 32-bit ends that are read in place, so records laid one after another must keep to
// four-byte steps. Space given up is counted with the same rounding as space asked for.
std::size_t rounded(std::size_t n)
{
    return std::max<std::size_t>((n + 3) & ~std::size_t(3), 4);
}

// Both collators are built on the first call, whichever is asked for, and reused after that.
// Callers share the instance returned, so changing its settings would change every later
// comparison.
QCollator& collator(bool caseInsensitive)
{
    static QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    static QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return caseInsensitive ? insensitive : sensitive;
}

// True for an empty text too; compare has dealt with empty operands before it asks.
bool onlyDigits(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Null, unassigned and the empty text all count as empty; empty bytes do not. The <= relies on the
// two valueless types coming first in the enumeration.
bool isEmptyOperand(const recordstore::Operand& o)
{
    return o.type <= Variant::Type::Null || (o.type == Variant::Type::String && o.text.isEmpty());
}

QString textOf(const recordstore::Operand& o)
{
    return o.type == Variant::Type::String ? o.text.toString() : o.variant().toString();
}

} // namespace

namespace recordstore {

// The operand borrows from `v`, both its text and its address, so `v` must outlive it.
Operand operandOf(const Variant& v)
{
    Operand o;
    o.type = v.type();
    if (const QString* s = v.get<QString>())
        o.text = *s;
    o.value = &v;
    return o;
}

// A text is read into `scratch` and only viewed by the operand, so two operands alive together
// need a scratch each. Any other type is decoded into the operand itself.
Operand operandOf(StoredValue v, QString& scratch)
{
    Operand o;
    o.type = v.type();
    if (o.type == Variant::Type::String)
        o.text = v.text(scratch);
    else
        o.own = v.toVariant();
    return o;
}

// Orders by the first rule that fits: empties before all else and equal to one another, then texts
// by collation, a text against another type as two texts, and the remaining pairs by value.
int compare(const Operand& a, const Operand& b, bool caseInsensitive)
{
    const bool ea = isEmptyOperand(a), eb = isEmptyOperand(b);
    if (ea || eb)
        return ea == eb ? 0 : (ea ? -1 : 1);
    if (a.type == Variant::Type::String && b.type == Variant::Type::String) {
        if (a.text == b.text)
            return 0;
        // Texts of digits alone (codes, seat numbers) collate as their characters compare, which
        // spares the collator on the commonest keys.
        if (onlyDigits(a.text) && onlyDigits(b.text))
            return a.text.compare(b.text) < 0 ? -1 : 1;
        return collator(caseInsensitive).compare(a.text, b.text);
    }
    if (a.type == Variant::Type::String || b.type == Variant::Type::String)
        return collator(caseInsensitive).compare(textOf(a), textOf(b));
    // From here on neither side is a text and neither is empty.
    const Variant& x = a.variant();
    const Variant& y = b.variant();
    if (a.type == Variant::Type::Currency && b.type == Variant::Type::Currency) {
        const Currency p = *x.get<Currency>(), q = *y.get<Currency>();
        return p < q ? -1 : (q < p ? 1 : 0);
    }
    // Integers are compared as such because a double holds them exactly only up to 2^53:
    // 9007199254740993 and 9007199254740992 would come out equal.
    if (a.type == Variant::Type::Int && b.type == Variant::Type::Int) {
        const auto p = *x.get<std::int64_t>(), q = *y.get<std::int64_t>();
        return p < q ? -1 : (q < p ? 1 : 0);
    }
    if (a.type == Variant::Type::Bytes || b.type == Variant::Type::Bytes) {
        const QByteArray p = x.toBytes(), q = y.toBytes();
        return p < q ? -1 : (q < p ? 1 : 0);
    }
    // Mixed numeric types, such as an integer against a currency, meet as doubles, as do dates and
    // booleans.
    const double p = x.toDouble(), q = y.toDouble();
    return p < q ? -1 : (q < p ? 1 : 0);
}

int compareValues(const Variant& a, const Variant& b, bool caseInsensitive)
{
    return compare(operandOf(a), operandOf(b), caseInsensitive);
}

// Orders two stored values from their bytes, without building a variant or a QString. It returns
// false, leaving `result` untouched, when the bytes alone can't settle it: differing texts that
// are not all digits, texts kept as UTF-16, byte arrays, and values of different types. Those need
// compare.
bool compareKept(StoredValue a, StoredValue b, int& result)
{
    const char* x = nullptr;
    const char* y = nullptr;
    std::uint32_t m = 0, n = 0;
    const bool textA = a.utf8(x, m), textB = b.utf8(y, n);
    const bool ea = a.isNullOrUnassigned() || (textA && m == 0), eb = b.isNullOrUnassigned() || (textB && n == 0);
    if (ea || eb) {
        result = ea == eb ? 0 : (ea ? -1 : 1);
        return true;
    }
    const auto order = [&result](auto p, auto q) {
        result = p < q ? -1 : (q < p ? 1 : 0);
        return true;
    };
    if (textA && textB) {
        // Identical bytes are the same text, whatever the collation or case rule.
        if (m == n && std::memcmp(x, y, m) == 0) {
            result = 0;
            return true;
        }
        const auto digits = [](const char* s, std::uint32_t k) {
            return std::all_of(s, s + k, [](char c) { return c >= '0' && c <= '9'; });
        };
        if (!digits(x, m) || !digits(y, n))
            return false;
        // Digits order by character and not by number: "9" comes after "10". When one text begins
        // the other, the shorter goes first, so "12" precedes "123"; equal texts have already left
        // above.
        const int c = std::memcmp(x, y, std::min(m, n));
        result = c != 0 ? (c < 0 ? -1 : 1) : (m < n ? -1 : 1);
        return true;
    }
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Variant::Type::Int: return order(a.int64(), b.int64());
    // The raw integers compare exactly, with no conversion to a double.
    case Variant::Type::Currency: return order(a.currency().raw(), b.currency().raw());
    case Variant::Type::Double: return order(a.real(), b.real());
    case Variant::Type::DateTime: return order(a.dateTime().value(), b.dateTime().value());
    case Variant::Type::Bool: return order(a.boolean() ? 1.0 : 0.0, b.boolean() ? 1.0 : 0.0);
    default: return false;
    }
}

// Stricter than compare: a stored text "5" is never the same as the integer 5, and case always
// counts. `scratch` is overwritten when both sides are texts.
bool sameValue(StoredValue stored, const Variant& v, QString& scratch)
{
    // Texts are the same only as texts, and equal.
    if (stored.type() == Variant::Type::String) {
        const QString* s = v.get<QString>();
        return s && stored.text(scratch) == *s;
    }
    return stored.toVariant().sameValue(v);
}

// The view returned lies in `scratch` and is good only until that is changed or destroyed. A value
// that is not a text gives a null view.
QStringView StoredValue::text(QString& scratch) const
{
    if (type() != Variant::Type::String)
        return {};
    // m_length counts bytes, hence the halving. The units are copied out because a value's bytes
    // start wherever the previous value ended, which may be an odd address.
    if (m_kind & Utf16) {
        scratch.resize(qsizetype(m_length / 2));
        std::memcpy(scratch.data(), m_data, m_length);
        return scratch;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_data);
    const qsizetype n = qsizetype(m_length);
    // Gathering the bits of all the bytes tells in one pass whether any byte is outside ASCII. If
    // none is, each byte is one UTF-16 unit and is simply widened, sparing the UTF-8 decoder.
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i)
        high |= bytes[i];
    if (high >= 0x80) {
        scratch = QString::fromUtf8(m_data, n);
        return scratch;
    }
    scratch.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(scratch.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = bytes[i];
    return QStringView(scratch.constData(), n);
}

// Copies the value out, so the variant stays good after the record is moved or freed. The NullText
// mark keeps a null QString or QByteArray distinct from an empty one, as both have a length of
// zero.
Variant StoredValue::toVariant() const
{
    switch (type()) {
    case Variant::Type::Unassigned: return Variant();
    case Variant::Type::Null: return Variant::null();
    case Variant::Type::Bool: return Variant(boolean());
    case Variant::Type::Int: return Variant(static_cast<long long>(int64()));
    case Variant::Type::Double: return Variant(real());
    case Variant::Type::Currency: return Variant(currency());
    case Variant::Type::DateTime: return Variant(dateTime());
    case Variant::Type::String:
        if (m_kind & NullText)
            return Variant(QString());
        if (m_kind & Utf16) {
            QString s(qsizetype(m_length / 2), Qt::Uninitialized);
            std::memcpy(s.data(), m_data, m_length);
            return Variant(std::move(s));
        }
        return Variant(m_length ? QString::fromUtf8(m_data, qsizetype(m_length)) : QStringLiteral(""));
    case Variant::Type::Bytes:
        if (m_kind & NullText)
            return Variant(QByteArray());
        return Variant(QByteArray(m_data, qsizetype(m_length)));
    }
    return Variant();
}

} // namespace recordstore

// Drops every record, since their layout depends on the number of values. A `texts` shorter than
// `values` is filled up with false, so the fields it leaves out are not text fields.
void RecordStore::reset(int values, std::vector<bool> texts)
{
    clear();
    m_values = values;
    m_texts = std::move(texts);
    m_texts.resize(std::size_t(values), false);
    m_odd.assign(std::size_t(values), false);
}

// Frees the blocks, so every record pointer handed out before dies here and ids start again from
// 0. The number of values and the text fields stay as reset left them.
void RecordStore::clear()
{
    m_records.clear();
    m_records.shrink_to_fit();
    m_blocks.clear();
    m_blockUsed = m_blockSize = m_allocated = m_givenUp = 0;
    m_odd.assign(std::size_t(m_values), false);
    m_oddCount = 0;
}

char* RecordStore::allocate(std::size_t n)
{
    return allocateInBlocks(m_blocks, m_blockUsed, m_blockSize, m_allocated, n, 1 << 20);
}

// The last end is also the length of all the values' bytes. With "ab", a null and "c", the ends
// are 2, 2 with NullBit and 3, so the size is 15 + 3 = 18. The bit must be masked off, or a record
// ending in a null would seem enormous.
std::size_t RecordStore::sizeOf(const char* record) const
{
    const std::size_t header = std::size_t(m_values) * HeaderPerValue;
    if (m_values == 0)
        return 0;
    return header + (recordstore::ends(record)[m_values - 1] & ~SqlRowCells::NullBit);
}

// Counts a field once however many values mark it. The mark outlasts the record that caused it and
// goes only with clear or reset.
void RecordStore::markOdd(int c)
{
    if (m_odd[std::size_t(c)])
        return;
    m_odd[std::size_t(c)] = true;
    ++m_oddCount;
}

// Leaves room for the header and starts the values' bytes after it. The header still holds what
// the previous record left there, so every value must be put before finish.
void RecordStore::begin()
{
    const std::size_t header = std::size_t(m_values) * HeaderPerValue;
    if (m_scratch.size() < header + 256)
        m_scratch.resize(header + 1024);
    m_scratchUsed = header;
}

// Values must come in field order, because each end is the running total of bytes so far. Growing
// the scratch may move it, so a pointer from `room` holds only until the next growth.
void RecordStore::put(int c, const Variant& v)
{
    const auto room = [this](std::size_t n) {
        if (m_scratch.size() < m_scratchUsed + n)
            m_scratch.resize(std::max(m_scratch.size() * 2, m_scratchUsed + n));
        return m_scratch.data() + m_scratchUsed;
    };
    const auto fixed = [&](const void* value, std::size_t n) {
        std::memcpy(room(n), value, n);
        m_scratchUsed += n;
    };
    std::uint8_t kind = std::uint8_t(v.type());
    bool kept = true;
    switch (v.type()) {
    case Variant::Type::Unassigned:
    case Variant::Type::Null: kept = false; break;
    case Variant::Type::Bool: {
        const char b = *v.get<bool>() ? 1 : 0;
        fixed(&b, 1);
        break;
    }
    case Variant::Type::Int: fixed(v.get<std::int64_t>(), sizeof(std::int64_t)); break;
    case Variant::Type::Double: fixed(v.get<double>(), sizeof(double)); break;
    case Variant::Type::Currency: {
        const std::int64_t raw = v.get<Currency>()->raw();
        fixed(&raw, sizeof raw);
        break;
    }
    case Variant::Type::DateTime: {
        const double d = v.get<TDateTime>()->value();
        fixed(&d, sizeof d);
        break;
    }
    case Variant::Type::String: {
        const QString& s = *v.get<QString>();
        if (s.isNull())
            kind |= recordstore::NullText;
        const auto* units = reinterpret_cast<const char16_t*>(s.constData());
        std::size_t written = 0;
        // The space is reserved for the worst case, but m_scratchUsed advances only by what was
        // written. When the conversion fails it has not moved, so the UTF-16 units overwrite the
        // partial UTF-8.
        if (toUtf8(units, s.size(), room(std::size_t(s.size()) * 3), written)) {
            m_scratchUsed += written;
        } else {
            kind |= recordstore::Utf16;
            fixed(units, std::size_t(s.size()) * sizeof(char16_t));
        }
        break;
    }
    case Variant::Type::Bytes: {
        const QByteArray& b = *v.get<QByteArray>();
        if (b.isNull())
            kind |= recordstore::NullText;
        fixed(b.constData(), std::size_t(b.size()));
        break;
    }
    }
    endValue(c, kind, kept);
}

// Copies kind and bytes with no decoding. `v` must not lie in this store's scratch, which may be
// moved before the copy.
void RecordStore::put(int c, recordstore::StoredValue v)
{
    const bool kept = !v.isNullOrUnassigned();
    if (kept) {
        if (m_scratch.size() < m_scratchUsed + v.length())
            m_scratch.resize(std::max(m_scratch.size() * 2, m_scratchUsed + v.length()));
        std::memcpy(m_scratch.data() + m_scratchUsed, v.data(), v.length());
        m_scratchUsed += v.length();
    }
    endValue(c, v.kind(), kept);
}

// Closes value `c`, whose bytes must already be in the scratch. A null adds no bytes: it repeats
// the previous end with NullBit set.
void RecordStore::endValue(int c, std::uint8_t kind, bool kept)
{
    const std::size_t header = std::size_t(m_values) * HeaderPerValue;
    // A text field keeping anything but a UTF-8 text or nothing is read by value from then on
    // (the kind asked first: it is at hand, the field's mark is a bit to find).
    if (kept && ((kind & recordstore::TypeMask) != std::uint8_t(Variant::Type::String) || (kind & recordstore::Utf16))
        && m_texts[std::size_t(c)])
        markOdd(c);
    const std::uint32_t end = std::uint32_t(m_scratchUsed - header) | (kept ? 0 : SqlRowCells::NullBit);
    std::memcpy(m_scratch.data() + std::size_t(c) * sizeof(std::uint32_t), &end, sizeof end);
    m_scratch[std::size_t(m_values) * sizeof(std::uint32_t) + std::size_t(c)] = char(kind);
}

// An end shares its 32 bits with NullBit, so the total length must stay below that bit. No earlier
// end exceeds the total, so one check covers them all. The pointer returned is into the scratch
// and lasts until the next record is begun.
const char* RecordStore::finish()
{
    const std::size_t header = std::size_t(m_values) * HeaderPerValue;
    if (m_scratchUsed - header >= SqlRowCells::NullBit)
        throw EDatabaseError(QStringLiteral("Registro grande demais para a memória do programa"));
    return m_scratch.data();
}

// Builds a record from fields in two forms: value `c` comes from field fields[c], out of `bytes`
// if that field is held, else out of `values`. With no `held` at all, every value comes from
// `values`.
const char* RecordStore::encode(const recordstore::Held* held, const char* bytes, const int* fields,
                                const std::vector<Variant>& values)
{
    begin();
    const std::size_t header = std::size_t(m_values) * HeaderPerValue;
    auto* ends = reinterpret_cast<std::uint32_t*>(m_scratch.data());
    for (int c = 0; c < m_values; ++c) {
        const int f = fields[c];
        if (!held || !held[f].held) {
            put(c, values[std::size_t(f)]);
            // put may have moved the scratch, so the pointer to the ends is taken again.
            ends = reinterpret_cast<std::uint32_t*>(m_scratch.data());
            continue;
        }
        // A held value is its kind and bytes already: copied as they are, in the scratch's line.
        const recordstore::Held& h = held[f];
        const bool kept = (h.kind & recordstore::TypeMask) > std::uint8_t(Variant::Type::Null);
        if (kept) {
            if (m_scratch.size() < m_scratchUsed + h.length) {
                m_scratch.resize(std::max(m_scratch.size() * 2, m_scratchUsed + h.length));
                ends = reinterpret_cast<std::uint32_t*>(m_scratch.data());
            }
            std::memcpy(m_scratch.data() + m_scratchUsed, bytes + h.offset, h.length);
            m_scratchUsed += h.length;
            // The same test as in endValue, which this path does not go through.
            if (((h.kind & recordstore::TypeMask) != std::uint8_t(Variant::Type::String)
                 || (h.kind & recordstore::Utf16))
                && m_texts[std::size_t(c)])
                markOdd(c);
        }
        const std::uint32_t end = std::uint32_t(m_scratchUsed - header) | (kept ? 0 : SqlRowCells::NullBit);
        std::memcpy(ends + c, &end, sizeof end);
        m_scratch[std::size_t(m_values) * sizeof(std::uint32_t) + std::size_t(c)] = char(h.kind);
    }
    return finish();
}

// Copies a record with value `c` replaced. `from` must not be the scratch, which is overwritten
// while `from` is read. Copied values need no markOdd when `from` is this store's own record, as
// their fields were marked when it was encoded.
const char* RecordStore::encodeReplacing(const char* from, int c, const Variant& value)
{
    const std::size_t header = std::size_t(m_values) * HeaderPerValue;
    const std::uint32_t* fromEnds = recordstore::ends(from);
    const std::uint8_t* fromKinds = recordstore::kinds(from, m_values);
    const char* fromText = recordstore::cellText(from, m_values);
    begin();
    for (int i = 0; i < m_values; ++i) {
        if (i == c) {
            put(i, value);
            continue;
        }
        const std::uint32_t end = fromEnds[i];
        // A value starts where the previous one ends, null or not. Replacing "ab" with "abcd" in a
        // record with ends 2, 2 with NullBit and 3 gives 4, 4 with NullBit and 5: lengths carry
        // over, offsets are worked out again.
        const std::uint32_t start = i ? (fromEnds[i - 1] & ~SqlRowCells::NullBit) : 0;
        const std::size_t n = (end & ~SqlRowCells::NullBit) - start;
        if (m_scratch.size() < m_scratchUsed + n)
            m_scratch.resize(std::max(m_scratch.size() * 2, m_scratchUsed + n));
        std::memcpy(m_scratch.data() + m_scratchUsed, fromText + start, n);
        m_scratchUsed += n;
        const std::uint32_t to = std::uint32_t(m_scratchUsed - header) | (end & SqlRowCells::NullBit);
        std::memcpy(m_scratch.data() + std::size_t(i) * sizeof(std::uint32_t), &to, sizeof to);
        m_scratch[std::size_t(m_values) * sizeof(std::uint32_t) + std::size_t(i)] = char(fromKinds[i]);
    }
    return finish();
}

int RecordStore::add(const char* encoded)
{
    const std::size_t n = sizeOf(encoded);
    char* p = allocate(rounded(n));
    std::memcpy(p, encoded, n);
    m_records.push_back(p);
    return int(m_records.size() - 1);
}

// Writes a new copy even if the old space would fit, and counts the old one as given up. `id` must
// still hold a record, as the size of the old one is read from it.
void RecordStore::set(int id, const char* encoded)
{
    const std::size_t n = sizeOf(encoded);
    char* p = allocate(rounded(n));
    std::memcpy(p, encoded, n);
    m_givenUp += rounded(sizeOf(m_records[std::size_t(id)]));
    m_records[std::size_t(id)] = p;
}

// The slot stays, as null, so the other ids do not shift. Removing twice does nothing more, which
// keeps the space from being counted twice.
void RecordStore::remove(int id)
{
    const char*& record = m_records[std::size_t(id)];
    if (!record)
        return;
    m_givenUp += rounded(sizeOf(record));
    record = nullptr;
}

// Removing first is what counts the dropped records' space as given up. A `count` above the
// present size adds no slots, and ids cut off here are handed out again by add.
void RecordStore::truncate(int count)
{
    for (std::size_t id = std::size_t(count); id < m_records.size(); ++id)
        remove(int(id));
    m_records.resize(std::min(m_records.size(), std::size_t(count)));
}

// Copies the live records into fresh blocks once at least 1 MiB is given up and that is no less
// than what is still in use. With 3 MiB allocated, 1 MiB given up is not enough (2 remain in use),
// while 2 MiB is. Ids hold, but record pointers taken earlier do not.
void RecordStore::compact()
{
    if (m_givenUp < (std::size_t(1) << 20) || m_givenUp < m_allocated - m_givenUp)
        return;
    std::vector<std::unique_ptr<char[]>> former = std::move(m_blocks);
    const std::size_t used = m_blockUsed, size = m_blockSize, allocated = m_allocated;
    m_blocks.clear();
    m_blockUsed = m_blockSize = m_allocated = 0;
    std::vector<const char*> moved(m_records.size());
    try {
        for (std::size_t id = 0; id < m_records.size(); ++id) {
            if (!m_records[id])
                continue;
            const std::size_t n = sizeOf(m_records[id]);
            char* p = allocate(rounded(n));
            std::memcpy(p, m_records[id], n);
            moved[id] = p;
        }
    } catch (...) {
        // If a block can't be had during the copying, the former blocks and their counters go
        // back; m_records was not touched and still points into them.
        m_blocks = std::move(former);
        m_blockUsed = used;
        m_blockSize = size;
        m_allocated = allocated;
        throw;
    }
    m_records = std::move(moved);
    m_givenUp = 0;
}
