#include "Params.h"

#include "Exception.h"
#include "Formats.h"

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
    m_items.clear();
    for (const auto& p : other.m_items)
        m_items.push_back(std::make_unique<Param>(*p));
    return *this;
}

Param* Params::FindParam(const QString& name) const
{
    for (const auto& p : m_items) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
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
    return *m_items.back();
}

void Params::rebuild(const QStringList& distinctNames)
{
    std::vector<std::unique_ptr<Param>> next;
    next.reserve(std::size_t(distinctNames.size()));
    for (const QString& name : distinctNames) {
        std::unique_ptr<Param> kept;
        for (auto& p : m_items) {
            if (p && p->Name().compare(name, Qt::CaseInsensitive) == 0) {
                kept = std::move(p);
                break;
            }
        }
        next.push_back(kept ? std::move(kept) : std::make_unique<Param>(name));
    }
    m_items = std::move(next);
}

void Params::bind(const SqlBinds& binds)
{
    for (const SqlBind& b : binds) {
        Param& p = ParamByName(b.name);
        p.setDataType(b.type);
        p.setValue(b.type == ftDate && !b.value.isNullOrUnassigned() ? Variant(b.value.toDateTime().datePart())
                                                                     : b.value);
    }
}
