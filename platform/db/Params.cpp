#include "Params.h"

#include "Exception.h"
#include "Formats.h"
#include "SqlText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

QString foldedName(const QString& name)
{
    return foldedParamName(name);
}

QString foldedName(const char* name)
{
    const qsizetype n = qsizetype(std::strlen(name));
    QString out(n, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b >= 0x80)
            return QString::fromUtf8(name).toCaseFolded();
        d[i] = QChar(char16_t(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b));
    }
    return out;
}

// Room for a name folded to be looked up, not kept: a statement binds and finds thousands of names,
// and a text made for each folded name cost more than the look-up.
using FoldRoom = char16_t[64];

// The folded name as a look-up key, in `room` when the name is short ASCII with capitals.
QString lookupKey(const QString& name, FoldRoom& room)
{
    const qsizetype n = name.size();
    if (n > qsizetype(std::size(room)))
        return foldedParamName(name);
    bool upper = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name[i].unicode();
        if (u >= 0x80)
            return foldedParamName(name);
        upper = upper || (u >= 'A' && u <= 'Z');
        room[i] = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
    }
    return upper ? QString::fromRawData(reinterpret_cast<const QChar*>(room), n) : name;
}

QString lookupKey(const char* name, FoldRoom& room)
{
    qsizetype n = 0;
    for (; name[n]; ++n) {
        const auto b = static_cast<unsigned char>(name[n]);
        if (b >= 0x80 || n == qsizetype(std::size(room)))
            return foldedName(name);
        room[n] = char16_t(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
    }
    return QString::fromRawData(reinterpret_cast<const QChar*>(room), n);
}

} // namespace

const char* KeptBindName(const QByteArray& name)
{
    // Found by hash: a list binds thousands of names a statement. A node never moves, nor its text.
    struct Hash {
        std::size_t operator()(const QByteArray& b) const noexcept { return qHash(b); }
    };
    static std::mutex guard;
    static std::unordered_set<QByteArray, Hash> names;
    const std::lock_guard<std::mutex> lock(guard);
    return names.insert(name).first->constData();
}

void Param::setValue(const Variant& v)
{
    m_value = v.isUnassigned() ? Variant::null() : v;
    if (m_type != ftUnknown)
        return;
    switch (v.type()) {
    case Variant::Type::Bool: m_type = ftBoolean; break;
    case Variant::Type::Int: m_type = ftLargeint; break;
    case Variant::Type::Double: m_type = ftFloat; break;
    case Variant::Type::Currency: m_type = ftCurrency; break;
    case Variant::Type::DateTime: m_type = ftDateTime; break;
    case Variant::Type::String: m_type = ftString; break;
    case Variant::Type::Bytes: m_type = ftBlob; break;
    default: break;
    }
}

Params& Params::operator=(const Params& other)
{
    if (this == &other)
        return *this;
    const std::size_t n = other.m_items.size();
    std::vector<std::unique_ptr<Param>> items;
    items.reserve(n);
    for (const auto& p : other.m_items)
        items.push_back(std::make_unique<Param>(*p));
    // The other's index as it stands, its names folded and hashed once (every query of a kept text
    // copies it), each entry then pointed at the parameter in the same place here, found by the
    // other's address in an open table of twice as many places.
    int shift = 64;
    std::size_t places = 1;
    while (places < 2 * n) {
        places <<= 1;
        --shift;
    }
    using Place = std::pair<const Param*, Param*>;
    Place small[32];
    std::vector<Place> large;
    if (places > std::size(small))
        large.resize(places);
    Place* table = places > std::size(small) ? large.data() : small;
    std::fill(table, table + places, Place{});
    const auto start = [shift](const Param* p) {
        return shift == 64 ? 0 : std::size_t((std::uintptr_t(p) * 0x9E3779B97F4A7C15ull) >> shift);
    };
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t k = start(other.m_items[i].get());
        while (table[k].first)
            k = (k + 1) & (places - 1);
        table[k] = {other.m_items[i].get(), items[i].get()};
    }
    QHash<QString, Param*> byName = other.m_byName;
    for (auto it = byName.begin(); it != byName.end(); ++it) {
        // Every entry is one of the other's parameters, so its place is found before an empty one.
        std::size_t k = start(it.value());
        while (table[k].first && table[k].first != it.value())
            k = (k + 1) & (places - 1);
        Q_ASSERT(table[k].first);
        it.value() = table[k].second;
    }
    m_items = std::move(items);
    m_byName = std::move(byName);
    return *this;
}

Param* Params::FindParam(const QString& name) const
{
    FoldRoom room;
    return m_byName.value(lookupKey(name, room), nullptr);
}

Param& Params::ParamByName(const QString& name) const
{
    if (Param* p = FindParam(name))
        return *p;
    throw EDatabaseError(Format(QStringLiteral("Parâmetro '%s' não encontrado"), {name}));
}

Param& Params::Add(const QString& name)
{
    m_items.push_back(std::make_unique<Param>(name));
    const QString key = foldedName(name);
    if (!m_byName.contains(key))
        m_byName.insert(key, m_items.back().get());
    return *m_items.back();
}

void Params::rebuild(const QStringList& names)
{
    // The names in the statement's order, repeated ones included: the first of each is kept, found
    // through the same hash that binds them, so a statement's names are folded once.
    std::unordered_map<QString, std::unique_ptr<Param>> old;
    for (auto& p : m_items)
        old.try_emplace(foldedName(p->Name()), std::move(p));
    Clear();
    m_items.reserve(std::size_t(names.size()));
    m_byName.reserve(names.size());
    for (const QString& name : names) {
        const QString key = foldedName(name);
        Param*& slot = m_byName[key];
        if (slot)
            continue;
        const auto kept = old.empty() ? old.end() : old.find(key);
        m_items.push_back(kept != old.end() ? std::move(kept->second) : std::make_unique<Param>(name));
        slot = m_items.back().get();
    }
}

void Params::bind(const SqlBinds& binds)
{
    FoldRoom room;
    for (const SqlBind& b : binds) {
        Param* found = m_byName.value(lookupKey(b.name, room), nullptr);
        Param& p = found ? *found : ParamByName(b.name);
        p.setDataType(b.type);
        p.setValue(b.type == ftDate && !b.value.isNullOrUnassigned() ? Variant(b.value.toDateTime().datePart())
                                                                     : b.value);
    }
}
