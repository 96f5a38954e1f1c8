#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

// Money: a fixed-point number with four decimals held in a 64-bit integer (units of 1/10000).
// Sums and differences are exact; products and quotients round half away from zero to four
// decimals. No double is ever used internally except when converting from or to one.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int whole) : m_raw(std::int64_t(whole) * Scale) {}
    constexpr Currency(std::int64_t whole) : m_raw(whole * Scale) {}

    static constexpr Currency fromRaw(std::int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // Rounds the double to the nearest 1/10000, half away from zero.
    static Currency fromDouble(double value);
    // Exact decimal text with a point or comma as decimal separator ("-1234.5", "0,0001", "12").
    // Digits beyond the fourth decimal are rounded half away from zero. Blanks around are ignored.
    static std::optional<Currency> parse(std::string_view text);
    static std::optional<Currency> parse(const QString& text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Integer part, truncated towards zero.
    constexpr std::int64_t truncated() const { return m_raw / Scale; }

    // Canonical text with a point and the decimals that are not zero trimmed ("12.5", "-0.0001", "3").
    QString toString() const;
    // Text with exactly `decimals` (0..4) decimals, rounded half away from zero, with the given
    // decimal separator and no thousands separator ("1234.50").
    QString toFixed(int decimals, QChar decimalSeparator = QLatin1Char('.')) const;

    // Rounds to `decimals` (0..4) decimals, half away from zero.
    Currency rounded(int decimals) const;

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency& operator+=(Currency o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    constexpr Currency& operator-=(Currency o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(a.m_raw + b.m_raw); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(a.m_raw - b.m_raw); }
    friend constexpr Currency operator*(Currency a, std::int64_t n) { return fromRaw(a.m_raw * n); }
    friend constexpr Currency operator*(std::int64_t n, Currency a) { return fromRaw(a.m_raw * n); }
    friend Currency operator*(Currency a, Currency b);
    // Division by zero raises EZeroDivide.
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, std::int64_t n);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    std::int64_t m_raw = 0;
};
