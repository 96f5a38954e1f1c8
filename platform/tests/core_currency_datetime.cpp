/*
 * Pins down the arithmetic of two value types: money held as a 64-bit count of ten-thousandths,
 * and moments held as a double counting days. The money tests go from text or integers to the raw
 * count and back, with attention to rounding and the ends of the range. The date tests compare the
 * double with its decoded calendar parts and with SQL text. Bad text gives an empty optional,
 * while an impossible conversion or a division by zero throws.
 */
#include "Currency.h"
#include "DateTime.h"
#include "Exception.h"
#include "Variant.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Currency, ParsesExactlyAndRoundsBeyondFourDecimals)
{
    struct Case {
        const char* text;
        // The expected count is the value times 10000, so "-1234.5" gives -12345000. A fifth
        // decimal rounds half away from zero: "-0.00005" becomes -1, but "0.00004" becomes 0. The
        // last row is the largest count 64 bits can hold.
        long long raw;
    } cases[] = {
        {"0", 0},       {"12", 120000},        {"-1234.5", -12345000},
        {"0,0001", 1},  {"  3.14159 ", 31416}, {"-0.00005", -1},
        {"0.00004", 0}, {"+7.25", 72500},      {"922337203685477.5807", 9223372036854775807LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = Currency::parse(std::string_view(c.text));
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->raw(), c.raw);
    }
    // Either a point or a comma may mark the decimals, but not both. The last text would need
    // 9223372036854780000, just above the 64-bit maximum.
    for (const char* bad : {"", "abc", "1.2.3", "1,2.3", "--1", "1e5", "922337203685478"})
        EXPECT_FALSE(Currency::parse(std::string_view(bad)).has_value()) << bad;
}

TEST(Currency, SumsAreExactWhereDoublesDrift)
{
    Currency total;
    double drift = 0;
    for (int i = 0; i < 1000; ++i) {
        // Each step adds a raw 1000, so a thousand steps make exactly 1000000, which is 100.
        total += *Currency::parse(std::string_view("0.1"));
        drift += 0.1;
    }
    EXPECT_EQ(total, Currency(100));
    EXPECT_NE(drift, 100.0);
}

TEST(Currency, ProductsQuotientsAndRoundingHalfAwayFromZero)
{
    const Currency price = *Currency::parse(std::string_view("10.3333"));
    EXPECT_EQ((price * Currency(3)).toString(), QStringLiteral("30.9999"));
    EXPECT_EQ((Currency(10) / Currency(3)).toString(), QStringLiteral("3.3333"));
    EXPECT_EQ((Currency(20) / Currency(3)).toString(), QStringLiteral("6.6667"));
    EXPECT_EQ((Currency(-20) / std::int64_t(3)).toString(), QStringLiteral("-6.6667"));
    EXPECT_EQ(Currency::parse(std::string_view("2.345"))->rounded(2).toFixed(2), QStringLiteral("2.35"));
    EXPECT_EQ(Currency::parse(std::string_view("-2.345"))->rounded(2).toFixed(2), QStringLiteral("-2.35"));
    // A negative amount that rounds to zero must lose its minus sign.
    EXPECT_EQ(Currency::parse(std::string_view("-0.004"))->toFixed(2), QStringLiteral("0.00"));
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.3"));
    EXPECT_THROW(Currency(1) / Currency(), EZeroDivide);
}

// A BIGINT read as money: the whole numbers a Currency holds convert exactly, one past them on
// either side is refused as any value out of the money's range, never wrapped around.
TEST(Currency, IntegersConvertUpToTheRangeAndAreRefusedPastIt)
{
    // The 64-bit maximum divided by 10000, fraction dropped; one more would overflow when scaled.
    constexpr std::int64_t maior = 922337203685477;
    for (std::int64_t i : {std::int64_t(0), std::int64_t(-1), maior, -maior}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Variant(i).toCurrency().raw(), i * Currency::Scale);
    }
    for (std::int64_t i :
         {maior + 1, -maior - 1, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(i);
        EXPECT_THROW(Variant(i).toCurrency(), EConvertError);
    }
    // Compared with money, such an integer is simply a different value.
    const Variant topo(Currency::fromRaw(std::numeric_limits<std::int64_t>::max()));
    // The comparison must answer false here, although converting the same integer to money throws.
    EXPECT_FALSE(Variant(maior + 1).sameValue(topo));
    EXPECT_FALSE(topo.sameValue(Variant(std::numeric_limits<std::int64_t>::min())));
    EXPECT_TRUE(Variant(maior).sameValue(Variant(Currency(maior))));
    // Two equal integers match even when neither fits in money.
    EXPECT_TRUE(Variant(maior + 1).sameValue(Variant(maior + 1)));
}

TEST(DateTime, EncodesDaysSinceTheZeroDateWithTheTimeAsFraction)
{
    EXPECT_EQ(TDateTime::fromDate(1899, 12, 30).value(), 0.0);
    EXPECT_EQ(TDateTime::fromDate(2024, 3, 5).value(), 45356.0);
    const TDateTime dt = TDateTime::fromDateTime(2024, 3, 5, 17, 45, 0);
    EXPECT_EQ(dt.datePart(), TDateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(dt.timePart().toQTime(), QTime(17, 45));
    const auto p = dt.decode();
    EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, 20240305);
    EXPECT_EQ(p.hour * 100 + p.minute, 1745);
    // Before the zero date the fraction still reads as the time of day.
    const TDateTime old = TDateTime::fromDateTime(1899, 12, 29, 6, 0);
    // The whole part counts days backwards while the fraction still runs forwards: -1 is the 29th
    // and .25 is 06:00, not 18:00 on the 28th.
    EXPECT_DOUBLE_EQ(old.value(), -1.25);
    EXPECT_EQ(old.decode().hour, 6);
    EXPECT_EQ(old.decode().day, 29);
    // Days count from Sunday as 1.
    EXPECT_EQ(TDateTime::fromDate(2024, 3, 5).dayOfWeek(), 3); // a Tuesday
}

// The date and time parts are those the decoded parts give, also where the time rounds into the
// next day, before the zero date and for a value no calendar holds.
TEST(DateTime, DateAndTimePartsAreTheDecodedOnes)
{
    // 45356.9999999999 is about 9 microseconds short of midnight, so it rounds into the next day;
    // 45356.999999 is about 86 milliseconds short and stays.
    for (const double v : {0.0, 45356.0, 45356.75, 45356.999999, 45356.9999999999, 45356.0000001, -1.25, -0.5,
                           -45356.9999999999, 1e15}) {
        const TDateTime dt(v);
        const TDateTime::Parts p = dt.decode();
        EXPECT_EQ(dt.datePart(), TDateTime::fromDate(p.year, p.month, p.day)) << v;
        EXPECT_EQ(dt.timePart(), TDateTime::fromTime(p.hour, p.minute, p.second, p.msec)) << v;
    }
    EXPECT_EQ(TDateTime(45356.9999999999).datePart(), TDateTime::fromDate(2024, 3, 6));
}

TEST(DateTime, ReadsTheServersTextForms)
{
    EXPECT_EQ(*TDateTime::parseSqlDate("2024-03-05"), TDateTime::fromDate(2024, 3, 5));
    // The all-zero date is accepted as the zero value, unlike an impossible day such as 30
    // February, which gives no value.
    EXPECT_TRUE(TDateTime::parseSqlDate("0000-00-00")->isZero());
    EXPECT_FALSE(TDateTime::parseSqlDate("2024-02-30").has_value());
    EXPECT_EQ(*TDateTime::parseSqlDateTime("2024-03-05 17:45:30.250000"),
              TDateTime::fromDateTime(2024, 3, 5, 17, 45, 30, 250));
    // Microseconds are cut, not rounded, so the second does not carry over.
    EXPECT_EQ(TDateTime::parseSqlDateTime("2024-03-05 17:45:30.999999")->decode().msec, 999);
    // A time may exceed one day: 36 hours are 1.5 days.
    EXPECT_DOUBLE_EQ(TDateTime::parseSqlTime("36:00:00")->value(), 1.5);
    // The sign covers the whole time, giving minus one and a half hours.
    EXPECT_DOUBLE_EQ(TDateTime::parseSqlTime("-01:30:00")->value(), -1.5 / 24);
    EXPECT_FALSE(TDateTime::parseSqlTime("12:60:00").has_value());
    // Decoding rounds to the millisecond and carries into the next day.
    EXPECT_EQ(TDateTime(45356.0 - 1e-10).decode().day, 5);
}
