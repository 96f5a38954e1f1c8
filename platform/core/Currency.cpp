/*
 * Holds amounts as 64-bit whole numbers of ten thousandths. Products and quotients are worked out
 * in 128 bits and brought back through divRound, which does both the rounding and the range check;
 * text is parsed digit by digit without passing through floating point.
 */
#include "Currency.h"

#include "Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Divides rounding half away from zero.
std::int64_t divRound(__int128 num, __int128 den)
{
    // With den positive, the sign of num is the sign of the quotient, which the rounding below
    // relies on.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    // Division truncates toward zero, so the step goes away from it: -5 / 2 gives -2 with
    // remainder 1, and becomes -3.
    if (2 * r >= den)
        q += (num < 0) ? -1 : 1;
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        throw EConvertError(QStringLiteral("Valor monetário fora de faixa"));
    return std::int64_t(q);
}

constexpr std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    const double scaled = value * double(Scale);
    // The bound sits just under the 64-bit limit, so llround never gets a value it cannot return;
    // NaN and infinities stop here too.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw EConvertError(QStringLiteral("Valor monetário fora de faixa"));
    return fromRaw(std::llround(scaled));
}

// Accepts blanks around the number, one sign and one separator, point or comma. A second separator
// is refused, so "1.234,56" gives no value. In "12,34567" the digits 3456 are kept and the fifth,
// 7, rounds up to 12.3457; later digits are checked but ignored.
std::optional<Currency> Currency::parse(std::string_view text)
{
    std::size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        --n;
    if (i == n)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // In 64 bits: the whole part is stopped a digit past what any amount holds, and its ten
    // thousandths then still fit unsigned. A report reads an amount for every row.
    constexpr std::uint64_t WholeLimit = std::uint64_t(std::numeric_limits<std::int64_t>::max() / Scale) + 1;
    std::uint64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false, anyDigit = false, seenSep = false;
    for (; i < n; ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            anyDigit = true;
            if (!seenSep) {
                whole = whole * 10 + std::uint64_t(ch - '0');
                if (whole > WholeLimit)
                    return std::nullopt;
            } else if (fracDigits < 4) {
                frac = frac * 10 + (ch - '0');
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = ch >= '5';
                ++fracDigits;
            }
        } else if ((ch == '.' || ch == ',') && !seenSep) {
            seenSep = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Fills missing places: "1,5" has frac 5 and becomes 5000.
    frac *= pow10(4 - std::min(fracDigits, 4));
    const std::uint64_t magnitude = whole * std::uint64_t(Scale) + std::uint64_t(frac) + (roundUp ? 1 : 0);
    // The negative range reaches one unit further than the positive.
    const std::uint64_t most = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                        : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (magnitude > most)
        return std::nullopt;
    return fromRaw(negative ? std::int64_t(std::uint64_t(0) - magnitude) : std::int64_t(magnitude));
}

std::optional<Currency> Currency::parse(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    return parse(std::string_view(latin.constData(), std::size_t(latin.size())));
}

QString Currency::toFixed(int decimals, QChar decimalSeparator) const
{
    decimals = std::clamp(decimals, 0, 4);
    // Rounding comes first, so cutting digits below loses nothing: 1.995 at two places is already
    // 2.0000. A small negative that rounds to zero also loses its sign here.
    const std::int64_t r = rounded(decimals).m_raw;
    const bool negative = r < 0;
    // Magnitude as unsigned so the most negative value does not overflow.
    const std::uint64_t mag = negative ? std::uint64_t(0) - std::uint64_t(r) : std::uint64_t(r);
    QString s = QString::number(mag / Scale);
    if (decimals > 0) {
        // Padding keeps leading zeros: 0.05 leaves 500, written "0500".
        QString f = QString::number(mag % Scale).rightJustified(4, QLatin1Char('0'));
        s += decimalSeparator;
        s += f.left(decimals);
    }
    if (negative && mag != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Currency::toString() const
{
    QString s = toFixed(4);
    // The separator stops this loop, so 10.0000 becomes "10." and then "10", not "1".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

Currency Currency::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    // Two places make a unit of 100 raw steps.
    const std::int64_t unit = pow10(4 - decimals);
    return fromRaw(divRound(m_raw, unit) * unit);
}

Currency operator*(Currency a, Currency b)
{
    // The raw product carries the scale twice, so one is divided out: 1.5 times 0.3333 is
    // 49995000, rounded to 5000, or 0.5.
    return Currency::fromRaw(divRound(__int128(a.m_raw) * b.m_raw, Currency::Scale));
}

Currency operator/(Currency a, Currency b)
{
    if (b.m_raw == 0)
        throw EZeroDivide(QStringLiteral("Divisão por zero"));
    // Scaling the dividend first keeps four places in the quotient.
    return Currency::fromRaw(divRound(__int128(a.m_raw) * Currency::Scale, b.m_raw));
}

Currency operator/(Currency a, std::int64_t n)
{
    if (n == 0)
        throw EZeroDivide(QStringLiteral("Divisão por zero"));
    // A plain integer carries no scale: 10 / 3 is 100000 / 3, giving 3.3333.
    return Currency::fromRaw(divRound(a.m_raw, n));
}
