/*
 * Turns numbers, dates and times into text and does the decimal arithmetic around them. The
 * fixed-format functions pass through FormatNumberWidth, which deals with missing values and
 * widths. TruncDec and RoundDec scale by a power of ten, clean the product with denoised, drop the
 * fraction and scale back. On a zero divisor the floating-point divisions answer 0 and the
 * Currency ones an empty optional.
 */
#include "KyNumberFormats.h"

#include "Formats.h"
#include "KyStrUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

long double powerOfTen(int n)
{
    return std::pow(10.0L, static_cast<long double>(n));
}

// The scaled value written in the general format (15 significant digits) and read back, so the
// binary noise of the product (267.49999999999998 for 2.675 x 100) is gone.
long double denoised(long double value)
{
    if (!std::isfinite(value))
        return value;
    char text[64];
    // Fifteen digits with sign, point and exponent fit well within the 64 bytes. No terminator is
    // written, so reading back stops at written.ptr.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    long double back = value;
    std::from_chars(text, written.ptr, back);
    return back;
}

} // namespace

const QString& NumberFormat(int index)
{
    static const QString* const formats[NumberFormatCount] = {&FmtNumber2,  &FmtNumberOpt2, &FmtNumber4,  &FmtWeightKg,
                                                              &FmtPercent2, &FmtPercent0,   &FmtNumber3,  &FmtInteger,
                                                              &FmtNumber6,  &FmtNumber1,    &FmtInteger2, &FmtSpeedKmh};
    // An index outside the table, such as -1 or 12, falls back to the first format.
    return *formats[index < 0 || index >= NumberFormatCount ? 0 : index];
}

QString FormatNumberWidth(const QString& Format, int Width, bool Present, long double Value)
{
    // A negative width becomes 0, which means no width at all.
    Width = std::clamp(Width, 0, 255);
    QString text;
    if (Present)
        text = FormatFloat(Format, static_cast<double>(Value));
    else
        text = FormatFloat(Format, 0.0).replace(QLatin1Char('0'), QLatin1Char('?'));
    if (Width > 0) {
        if (text.size() < Width)
            text = PadLeft(text, Width);
        else if (text.size() > Width)
            text = QString(Width, QLatin1Char('?'));
    }
    return text;
}

QString FormatValue2(long double Value, int Width)
{
    return FormatNumberWidth(FmtNumber2, Width, true, Value);
}

QString FormatValue4(long double Value, int Width)
{
    return FormatNumberWidth(FmtNumber4, Width, true, Value);
}

QString FormatPercent2(long double Value, int Width)
{
    return FormatNumberWidth(FmtPercent2, Width, true, Value);
}

QString FormatValue3(long double Value, int Width)
{
    return FormatNumberWidth(FmtNumber3, Width, true, Value);
}

QString FormatValue1(long double Value, int Width)
{
    return FormatNumberWidth(FmtNumber1, Width, true, Value);
}

QString FormatPercent0(std::int64_t Value, int Width)
{
    return FormatNumberWidth(FmtPercent0, Width, true, static_cast<long double>(Value));
}

QString FormatInteger(std::int64_t Value, int Width)
{
    return FormatNumberWidth(FmtInteger, Width, true, static_cast<long double>(Value));
}

QString IntToStrWidth(std::int64_t Value, int Width)
{
    const QString text = QString::number(Value);
    // Unlike FormatNumberWidth, a text that is too long is cut here: 12345 in width 3 gives 123.
    return Width > 0 ? PadLeft(text, Width) : text;
}

QString DateToDMY(TDateTime Date)
{
    const TDateTime::Parts p = Date.decode();
    return IntToStrZero(p.day, 2) + QLatin1Char('/') + IntToStrZero(p.month, 2) + QLatin1Char('/')
           + IntToStrZero(p.year, 4);
}

QString TimeToHM(TDateTime Time, bool WithSeconds)
{
    const TDateTime::Parts p = Time.decode();
    QString text = IntToStrZero(p.hour, 2) + QLatin1Char(':') + IntToStrZero(p.minute, 2);
    if (WithSeconds)
        text += QLatin1Char(':') + IntToStrZero(p.second, 2);
    return text;
}

long double TruncDec(int N, long double Value)
{
    const long double scale = powerOfTen(N);
    // For 0.29 and two decimals the product is 28.999999999999998; without denoised it would
    // truncate to 28 instead of 29.
    return std::trunc(denoised(Value * scale)) / scale;
}

long double RoundDec(int N, long double Value)
{
    const long double scale = powerOfTen(N);
    const long double scaled = denoised(Value * scale);
    long double whole = std::trunc(scaled);
    const long double fraction = scaled - whole;
    // The fraction has the sign of the value, so both directions need a test: 2.675 scales to
    // 267.5 and gives 2.68, -2.675 gives -2.68.
    if (fraction >= 0.5L)
        whole += 1;
    else if (fraction <= -0.5L)
        whole -= 1;
    return whole / scale;
}

bool IsWholeNumber(long double Value)
{
    return Value == TruncDec(0, Value);
}

long double SafeDiv(long double A, long double B)
{
    return B == 0 ? 0 : A / B;
}

long double PercentChange(long double A, long double B)
{
    // From 80 to 100 this is 100 / 80 x 100 - 100 = 25.
    return A == 0 ? 0 : B / A * 100 - 100;
}

std::optional<Currency> SafeDiv(Currency A, Currency B)
{
    if (B == Currency())
        return std::nullopt;
    return A / B;
}

std::optional<Currency> PercentChange(Currency A, Currency B)
{
    if (A == Currency())
        return std::nullopt;
    // Multiplying first leaves the division as the only rounding: from 3 to 4 gives 33.3333, while
    // dividing first would give 33.33.
    return B * 100 / A - Currency(100);
}

Currency PercentOf(Currency Value, Currency Percent, int Decimals)
{
    Decimals = std::clamp(Decimals, 0, 4);
    // The size of the last kept decimal in raw units: 100 for two decimals, 1 for four.
    std::int64_t passo = 1;
    for (int i = Decimals; i < 4; ++i)
        passo *= 10;
    // Value x Percent is in units of 1/Scale²; the result in steps of the last decimal kept.
    const __int128 produto = __int128(Value.raw()) * Percent.raw();
    // With a Scale of 10000, 5 % of 10.50 to two decimals is 105000 x 50000 = 5250000000 over
    // 100000000: q is 52 and the remainder exactly half, so the result is 0.53.
    const __int128 divisor = __int128(Currency::Scale) * 100 * passo;
    __int128 q = produto / divisor;
    const __int128 resto = produto % divisor;
    // The direction comes from produto because q may be 0 and carry no sign: 5 % of -0.10 is
    // -0.005 and becomes -0.01.
    if ((resto < 0 ? -resto : resto) * 2 >= divisor)
        q += produto < 0 ? -1 : 1;
    return Currency::fromRaw(std::int64_t(q * passo));
}
