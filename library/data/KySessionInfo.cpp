/*
 * Keeps the session's named texts in one list and gives typed access to them. Typed reads convert
 * what GetAsString returns and typed writes format their value for SetAsString, so the lookup, the
 * events and the removal of empty entries live in those two methods alone. Macro replacement reads
 * through GetAsString as well. The object registers itself on construction, and GetSession hands
 * out whichever instance is registered.
 */
#include "KySessionInfo.h"

#include "Exception.h"
#include "Formats.h"
#include "Variant.h"
#include "KyStrUtils.h"

#include <memory>

namespace {

// Does not own the object: the constructor sets it and the destructor clears it.
TKySession* g_instance = nullptr;
// The store GetSession created; freed with the other statics at program end.
std::unique_ptr<TKySession> g_owned;

const QString MacroPrefix = QStringLiteral("{KySession.");

} // namespace

TKySession::TKySession()
{
    // Thrown before the registration, and the destructor does not run for an object whose
    // constructor threw, so the first instance stays registered.
    if (g_instance)
        throw Exception(
            Format(QStringLiteral("Não é permitido mais que um %s por aplicação."), {QStringLiteral("TKySession")}));
    g_instance = this;
}

TKySession::~TKySession()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TKySession& GetSession()
{
    // An instance constructed elsewhere is used as it is; otherwise the constructor called here
    // fills the pointer returned below.
    if (!g_instance)
        g_owned = std::make_unique<TKySession>();
    return *g_instance;
}

// A linear search that ignores case; -1 when the name is absent. The list keeps its insertion
// order, which Items shows.
int TKySession::indexOf(const QString& name) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (TextEquals(m_items[i].first, name))
            return int(i);
    }
    return -1;
}

QStringList TKySession::Items() const
{
    QStringList lines;
    lines.reserve(qsizetype(m_items.size()));
    for (const auto& [name, value] : m_items)
        lines << name + QLatin1Char('=') + value;
    return lines;
}

QString TKySession::GetAsString(const QString& ValueName) const
{
    const int i = indexOf(ValueName);
    QString text = i >= 0 ? m_items[std::size_t(i)].second : QString();
    // Runs for an absent name too, with an empty text, so a handler can supply values that are not
    // stored.
    if (OnGetText)
        OnGetText(const_cast<TKySession&>(*this), ValueName, text);
    return text;
}

int TKySession::GetAsInteger(const QString& ValueName) const
{
    // An absent entry, an unreadable text and a stored zero all give 0; a caller who must tell
    // them apart reads the text.
    return TryStrToInt(GetAsString(ValueName)).value_or(0);
}

double TKySession::GetAsFloat(const QString& ValueName) const
{
    return TryStrToFloat(GetAsString(ValueName)).value_or(0.0);
}

Currency TKySession::GetAsCurrency(const QString& ValueName) const
{
    return TryStrToCurr(GetAsString(ValueName)).value_or(Currency());
}

TDateTime TKySession::GetAsDateTime(const QString& ValueName) const
{
    return TryStrToDateTime(GetAsString(ValueName)).value_or(TDateTime());
}

TDateTime TKySession::GetAsDate(const QString& ValueName) const
{
    return GetAsDateTime(ValueName).datePart();
}

TDateTime TKySession::GetAsTime(const QString& ValueName) const
{
    return GetAsDateTime(ValueName).timePart();
}

bool TKySession::GetAsBoolean(const QString& ValueName) const
{
    return TextEquals(GetAsString(ValueName), QStringLiteral("True"));
}

void TKySession::SetAsString(const QString& ValueName, const QString& Value)
{
    QString text = Value;
    if (OnSetText)
        OnSetText(*this, ValueName, text);
    // Looked up after OnSetText, because the handler receives the session and may add or remove
    // entries, which would make an earlier index stale.
    const int i = indexOf(ValueName);
    if (text.isEmpty()) {
        if (i >= 0)
            m_items.erase(m_items.begin() + i);
    } else if (i >= 0) {
        // Only the value changes: the name keeps the spelling and the place of its first setting.
        m_items[std::size_t(i)].second = text;
    } else {
        m_items.emplace_back(ValueName, text);
    }
    // Also told when the text is the same as before or when there was nothing to remove.
    if (OnChange)
        OnChange(*this, ValueName);
}

void TKySession::SetAsInteger(const QString& ValueName, int Value)
{
    SetAsString(ValueName, QString::number(Value));
}

void TKySession::SetAsFloat(const QString& ValueName, double Value)
{
    SetAsString(ValueName, FloatToStr(Value));
}

void TKySession::SetAsCurrency(const QString& ValueName, Currency Value)
{
    SetAsString(ValueName, CurrToStr(Value));
}

void TKySession::SetAsDateTime(const QString& ValueName, TDateTime Value)
{
    SetAsString(ValueName, DateTimeToStr(Value));
}

void TKySession::SetAsDate(const QString& ValueName, TDateTime Value)
{
    SetAsDateTime(ValueName, Value.datePart());
}

void TKySession::SetAsTime(const QString& ValueName, TDateTime Value)
{
    SetAsDateTime(ValueName, Value.timePart());
}

void TKySession::SetAsBoolean(const QString& ValueName, bool Value)
{
    SetAsString(ValueName, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

void TKySession::DeleteValue(const QString& ValueName)
{
    const int i = indexOf(ValueName);
    if (i >= 0)
        m_items.erase(m_items.begin() + i);
}

QString TKySession::ReplaceValues(const QString& S) const
{
    QString out;
    qsizetype from = 0;
    while (true) {
        // With User holding 7, "U={KySession.User}!" has its prefix at 2, its name from 13 and its
        // brace at 17; copying resumes at 18 and gives "U=7!". An unknown name leaves an empty
        // text unless OnGetText fills it.
        const qsizetype start = S.indexOf(MacroPrefix, from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        const qsizetype nameStart = start + MacroPrefix.size();
        const qsizetype end = S.indexOf(QLatin1Char('}'), nameStart);
        if (end < 0)
            break;
        out += QStringView(S).mid(from, start - from);
        out += GetAsString(S.mid(nameStart, end - nameStart));
        from = end + 1;
    }
    out += QStringView(S).mid(from);
    return out;
}
