#include "Variant.h"

#include "Exception.h"
#include "Formats.h"

#include <cmath>
#include <limits>

namespace {

// Merges several lambdas into one visitor, with overload resolution picking the one for the stored
// alternative. An alternative without its own lambda either fails to compile or lands in one it
// implicitly converts to, so a type added to m_v needs a lambda in each visitor.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// The whole numbers a Currency holds: its four decimals take the rest of the 64 bits.
constexpr std::int64_t MaiorInteiroMoeda = std::numeric_limits<std::int64_t>::max() / ::Currency::Scale;

// True up to 922337203685477 either way; one more, scaled by the four decimals, would overflow 64
// bits.
bool cabeEmMoeda(std::int64_t i)
{
    return i <= MaiorInteiroMoeda && i >= -MaiorInteiroMoeda;
}

} // namespace

// The words for a Bool are the ones toBool reads back.
QString Variant::toString() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](NullTag) { return QString(); },
                          [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); },
                          [](std::int64_t i) { return QString::number(i); },
                          [](double d) { return FloatToStr(d); },
                          [](::Currency c) { return CurrToStr(c); },
                          [](TDateTime dt) { return DateTimeToStr(dt); },
                          [](const QString& s) { return s; },
                          [](const QByteArray& b) { return QString::fromUtf8(b); },
                      },
                      m_v);
}

// A fractional number is rounded, but a date is cut to its day: Double 2.75 gives 3, while the
// date value 2.75 gives 2.
std::int64_t Variant::toInt64() const
{
    return std::visit(Overloaded{
                          [](std::monostate) -> std::int64_t { return 0; },
                          [](NullTag) -> std::int64_t { return 0; },
                          [](bool b) -> std::int64_t { return b ? 1 : 0; },
                          [](std::int64_t i) { return i; },
                          [](double d) -> std::int64_t {
                              // The limit lies just below 2^63, past which llround has no defined
                              // result. NaN needs the separate test because it compares false with
                              // any limit.
                              if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
                                  throw EConvertError(
                                      Format(QStringLiteral("'%s' não é um valor inteiro válido"), {FloatToStr(d)}));
                              // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
                              return std::llround(d);
                          },
                          [](::Currency c) -> std::int64_t { return c.rounded(0).truncated(); },
                          [](TDateTime dt) -> std::int64_t { return std::int64_t(std::trunc(dt.value())); },
                          [](const QString& s) { return StrToInt64(s); },
                          [](const QByteArray& b) { return StrToInt64(QString::fromUtf8(b)); },
                      },
                      m_v);
}

int Variant::toInt() const
{
    const std::int64_t v = toInt64();
    // Checked after rounding, so 2147483647.4 still passes as 2147483647, while 3000000000 raises
    // instead of wrapping.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        throw EConvertError(Format(QStringLiteral("'%s' não é um valor inteiro válido"), {QString::number(v)}));
    return int(v);
}

double Variant::toDouble() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](NullTag) { return 0.0; },
                          [](bool b) { return b ? 1.0 : 0.0; },
                          [](std::int64_t i) { return double(i); },
                          [](double d) { return d; },
                          [](::Currency c) { return c.toDouble(); },
                          [](TDateTime dt) { return dt.value(); },
                          [](const QString& s) { return StrToFloat(s); },
                          [](const QByteArray& b) { return StrToFloat(QString::fromUtf8(b)); },
                      },
                      m_v);
}

::Currency Variant::toCurrency() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return ::Currency(); },
                          [](NullTag) { return ::Currency(); },
                          [](bool b) { return ::Currency(b ? 1 : 0); },
                          [](std::int64_t i) {
                              // Raises before the scaling to four decimals can overflow.
                              if (!cabeEmMoeda(i))
                                  throw EConvertError(QStringLiteral("Valor monetário fora de faixa"));
                              return ::Currency(i);
                          },
                          [](double d) { return ::Currency::fromDouble(d); },
                          [](::Currency c) { return c; },
                          [](TDateTime dt) { return ::Currency::fromDouble(dt.value()); },
                          [](const QString& s) { return StrToCurr(s); },
                          [](const QByteArray& b) { return StrToCurr(QString::fromUtf8(b)); },
                      },
                      m_v);
}

TDateTime Variant::toDateTime() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return TDateTime(); },
            [](NullTag) { return TDateTime(); },
            [](bool) -> TDateTime { throw EConvertError(QStringLiteral("Valor lógico não é uma data válida")); },
            [](std::int64_t i) { return TDateTime(double(i)); },
            [](double d) { return TDateTime(d); },
            [](::Currency c) { return TDateTime(c.toDouble()); },
            [](TDateTime dt) { return dt; },
            [](const QString& s) { return StrToDateTime(s); },
            [](const QByteArray& b) { return StrToDateTime(QString::fromUtf8(b)); },
        },
        m_v);
}

// Numbers, money and dates are true when not zero. Bytes are true when there are any, whatever
// they hold, so the bytes of the text "False" give true although the text itself gives false.
bool Variant::toBool() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return false; },
                          [](NullTag) { return false; },
                          [](bool b) { return b; },
                          [](std::int64_t i) { return i != 0; },
                          [](double d) { return d != 0.0; },
                          [](::Currency c) { return c.raw() != 0; },
                          [](TDateTime dt) { return dt.value() != 0.0; },
                          [](const QString& s) -> bool {
                              const QString t = s.trimmed();
                              if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                                  return true;
                              if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                                  return false;
                              // Tried after the two words, so "0" is false and "2" is true; other
                              // texts raise, quoting the text untrimmed.
                              if (auto n = TryStrToFloat(t))
                                  return *n != 0.0;
                              throw EConvertError(Format(QStringLiteral("'%s' não é um valor lógico válido"), {s}));
                          },
                          [](const QByteArray& b) { return !b.isEmpty(); },
                      },
                      m_v);
}

QByteArray Variant::toBytes() const
{
    // Stored bytes are returned as they are; a trip through toString would alter those that are
    // not valid UTF-8.
    if (const QByteArray* b = std::get_if<QByteArray>(&m_v))
        return *b;
    if (isNullOrUnassigned())
        return QByteArray();
    return toString().toUtf8();
}

bool Variant::sameValue(const Variant& other) const
{
    // Null and Unassigned count as the same here, unlike under operator==. Settling this first
    // also keeps an empty value from matching 0 through the conversions below.
    if (isNullOrUnassigned() || other.isNullOrUnassigned())
        return isNullOrUnassigned() && other.isNullOrUnassigned();
    if (isNumeric() && other.isNumeric()) {
        // Two integers compare as such: past 922 trillion they do not fit a Currency.
        if (type() == Type::Int && other.type() == Type::Int)
            return m_v == other.m_v;
        // One Double is enough to compare both as doubles, so a large Int may lose its last
        // digits: Int 9007199254740993 equals Double 9007199254740992. NaN equals nothing, itself
        // included.
        if (type() == Type::Double || other.type() == Type::Double)
            return toDouble() == other.toDouble();
        // An integer past the Currency's range equals no Currency.
        for (const Variant* v : {this, &other})
            if (const auto* i = v->get<std::int64_t>(); i && !cabeEmMoeda(*i))
                return false;
        // Only Currency and Int values within range get here, so the conversion cannot raise and
        // the comparison is exact to four decimals.
        return toCurrency() == other.toCurrency();
    }
    // The stored types must match too: Bool True differs from Int 1, and the text "1" from Int 1.
    return m_v == other.m_v;
}
