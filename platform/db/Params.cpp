#include "Params.h"

#include "Exception.h"
#include "Formats.h"
#include "SqlText.h"

#include <atomic>
#include <iterator>
#include <mutex>
#include <unordered_set>

namespace {

// A name folded to be looked up, not kept, with its hash: a statement binds and finds thousands
// of names, and a text made for each folded name cost more than the look-up. Short ASCII names
// are folded on the stack.
struct NameKey {
    char16_t room[64];
    QString owned;
    QStringView folded;
    std::uint32_t hash = 0;
};

// FNV-1a over the folded characters, taken as they are folded.
constexpr std::uint32_t HashStart = 2166136261u;

inline std::uint32_t hashStep(std::uint32_t h, char16_t c)
{
    return (h ^ c) * 16777619u;
}

inline std::uint32_t hashEnd(std::uint32_t h)
{
    // FNV's low bits, which pick the place, follow too few of the characters alone.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    return h ^ (h >> 13);
}

void ownedNameKey(NameKey& k, QString folded)
{
    k.owned = std::move(folded);
    k.folded = k.owned;
    std::uint32_t h = HashStart;
    for (const QChar c : k.folded)
        h = hashStep(h, c.unicode());
    k.hash = hashEnd(h);
}

void nameKeyOf(NameKey& k, const QString& name)
{
    const qsizetype n = name.size();
    if (n > qsizetype(std::size(k.room)))
        return ownedNameKey(k, foldedParamName(name));
    bool upper = false;
    std::uint32_t h = HashStart;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name[i].unicode();
        if (u >= 0x80)
            return ownedNameKey(k, foldedParamName(name));
        upper = upper || (u >= 'A' && u <= 'Z');
        const char16_t f = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
        k.room[i] = f;
        h = hashStep(h, f);
    }
    k.folded = upper ? QStringView(k.room, n) : QStringView(name);
    k.hash = hashEnd(h);
}

void nameKeyOf(NameKey& k, const char* name)
{
    qsizetype n = 0;
    std::uint32_t h = HashStart;
    for (; name[n]; ++n) {
        const auto b = static_cast<unsigned char>(name[n]);
        if (b >= 0x80 || n == qsizetype(std::size(k.room)))
            return ownedNameKey(k, foldedParamName(QString::fromUtf8(name)));
        const char16_t f = char16_t(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
        k.room[n] = f;
        h = hashStep(h, f);
    }
    k.folded = QStringView(k.room, n);
    k.hash = hashEnd(h);
}

// Whether `name` folds to `folded`; a name outside ASCII is folded as a text (its hash matched).
bool foldsTo(const QString& name, QStringView folded)
{
    bool same = name.size() == folded.size();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u >= 0x80)
            return foldedParamName(name) == folded;
        same = same && (u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u) == folded[i].unicode();
    }
    return same;
}

std::uint64_t newParamsLayout()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Places for `count` names, at most two thirds of them taken.
std::size_t indexPlacesFor(std::size_t count)
{
    std::size_t places = 8;
    while (3 * count > 2 * places)
        places <<= 1;
    return places;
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

Params::Found Params::find(QStringView folded, std::uint32_t hash) const
{
    if (!m_index)
        return {hash, 0, nullptr};
    const Slot* places = m_index->data();
    const std::size_t mask = m_index->size() - 1;
    for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
        const Slot& s = places[k];
        if (s.item < 0)
            return {hash, k, nullptr};
        if (s.hash == hash && foldsTo(m_items[std::size_t(s.item)].Name(), folded))
            return {hash, k, const_cast<Param*>(&m_items[std::size_t(s.item)])};
    }
}

void Params::grow()
{
    const std::size_t places = indexPlacesFor(m_items.size());
    if (m_index && m_index->size() >= places) {
        if (m_index.use_count() > 1)
            m_index = std::make_shared<std::vector<Slot>>(*m_index);
        else // the reads of the copy that let the index go happen before this one writes it
            std::atomic_thread_fence(std::memory_order_acquire);
        return;
    }
    auto grown = std::make_shared<std::vector<Slot>>(places);
    if (m_index) {
        for (const Slot& s : *m_index) {
            if (s.item < 0)
                continue;
            std::size_t k = s.hash & (places - 1);
            while ((*grown)[k].item >= 0)
                k = (k + 1) & (places - 1);
            (*grown)[k] = s;
        }
    }
    m_index = std::move(grown);
}

void Params::index(const Found& f, int item)
{
    const std::vector<Slot>* before = m_index.get();
    grow();
    std::size_t k = f.place;
    if (m_index.get() != before || !before) {
        // The places moved (or the copy shared no longer is one): the name's place is found anew.
        const std::size_t mask = m_index->size() - 1;
        for (k = f.hash & mask; (*m_index)[k].item >= 0; k = (k + 1) & mask) {
        }
    }
    (*m_index)[k] = {f.hash, std::int32_t(item)};
}

Param* Params::FindParam(const QString& name) const
{
    NameKey k;
    nameKeyOf(k, name);
    return find(k.folded, k.hash).param;
}

Param* Params::FindParam(const char* name) const
{
    NameKey k;
    nameKeyOf(k, name);
    return find(k.folded, k.hash).param;
}

Param& Params::ParamByName(const QString& name) const
{
    if (Param* p = FindParam(name))
        return *p;
    throw EDatabaseError(Format(QStringLiteral("Parâmetro '%s' não encontrado"), {name}));
}

Param& Params::ParamByName(const char* name) const
{
    if (Param* p = FindParam(name))
        return *p;
    return ParamByName(QString::fromUtf8(name));
}

Param& Params::Add(const QString& name)
{
    NameKey k;
    nameKeyOf(k, name);
    const Found f = find(k.folded, k.hash);
    m_items.emplace_back(name);
    if (!f.param)
        index(f, Count() - 1);
    m_layout = newParamsLayout();
    return m_items.back();
}

void Params::Clear()
{
    m_items.clear();
    m_index.reset();
    m_layout = newParamsLayout();
}

void Params::rebuild(const QStringList& names, std::vector<int>* positions)
{
    // The names in the statement's order, repeated ones included: the first of each is kept, found
    // through the same index that binds them, so a statement's names are folded once.
    Params old;
    old.m_items = std::move(m_items);
    old.m_index = std::move(m_index);
    m_items.clear();
    m_layout = newParamsLayout();
    if (positions)
        positions->clear();
    if (names.isEmpty())
        return;
    m_items.reserve(std::size_t(names.size()));
    m_index = std::make_shared<std::vector<Slot>>(indexPlacesFor(std::size_t(names.size())));
    if (positions)
        positions->reserve(std::size_t(names.size()));
    NameKey k;
    for (const QString& name : names) {
        nameKeyOf(k, name);
        const Found f = find(k.folded, k.hash);
        int item = f.param ? int(f.param - m_items.data()) : Count();
        if (!f.param) {
            Param* kept = old.m_index ? old.find(k.folded, k.hash).param : nullptr;
            m_items.push_back(kept ? std::move(*kept) : Param(name));
            (*m_index)[f.place] = {f.hash, std::int32_t(item)};
        }
        if (positions)
            positions->push_back(item);
    }
}

void Params::bind(const SqlBinds& binds)
{
    NameKey k;
    for (const SqlBind& b : binds) {
        nameKeyOf(k, b.name);
        Param* found = find(k.folded, k.hash).param;
        Param& p = found ? *found : ParamByName(b.name);
        p.setDataType(b.type);
        p.setValue(b.type == ftDate && !b.value.isNullOrUnassigned() ? Variant(b.value.toDateTime().datePart())
                                                                     : b.value);
    }
}
