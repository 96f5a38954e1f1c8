/*
 * Checks the conversions between typed text and dates, times, minute counts and time zones, along
 * with the calendar helpers. Most tests run a table of inputs through one function, with
 * SCOPED_TRACE naming the entry that failed. Refusals go through convertError, which turns the
 * exception into its message so that the exact wording can be compared. Expected texts rely on
 * Brazilian formats being in force already, since nothing here sets them.
 */
#include "Exception.h"
#include "Formats.h"
#include "KyDateTime.h"
#include "KyTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The message of the conversion error Call raises; "(no error)" when it raises none.
QString convertError(const std::function<void()>& call)
{
    // Only EConvertError is caught. An exception of another type escapes and fails the test, so a
    // refusal of the wrong kind cannot pass.
    try {
        call();
    } catch (const EConvertError& e) {
        return e.message();
    }
    // Matches none of the expected messages, so a call that wrongly succeeds fails the comparison.
    return QStringLiteral("(no error)");
}

TDateTime date(int y, int m, int d)
{
    return TDateTime::fromDate(y, m, d);
}

// The number of digits picks the layout: one or two are a day, four add the month, six a two-digit
// year and eight a full year. What is left out comes from the current date.
TEST(TextToDate, TypedDigitsAreCompletedFromToday)
{
    const QDate today = QDate::currentDate();
    const int cy = today.year(), cm = today.month();
    // A two-digit year falls in the hundred years that begin 50 years before this one.
    int y77 = 1977;
    // The expected year moves with the clock. In 2027 the window starts at 1977 and 77 means 1977;
    // in 2028 it starts at 1978, so the loop steps on to 2077.
    while (y77 < cy - 50)
        y77 += 100;
    struct Case {
        const char* text;
        TDateTime want;
    };
    const Case cases[] = {
        {"5", date(cy, cm, 5)},         {"05", date(cy, cm, 5)},          {"0503", date(cy, 3, 5)},
        {"3103", date(cy, 3, 31)},      {"050324", date(2024, 3, 5)},     {"050377", date(y77, 3, 5)},
        {"05031975", date(1975, 3, 5)}, {"05/03/2024", date(2024, 3, 5)}, {"5/3/24", date(2024, 3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToDate(QString::fromLatin1(c.text)), c.want);
    }
}

TEST(TextToDate, ImpossibleDatesAndUnreadableTextFail)
{
    // Bare digits that fit a layout but name no real day, such as 31 April, fail when the date is
    // encoded and get this message. Three digits fit no layout, and text with separators takes
    // another route, so those errors quote the text.
    const QString encoding = u8("Argumento inválido para codificar data");
    EXPECT_EQ(convertError([] { TextToDate(QStringLiteral("3104")); }), encoding);
    EXPECT_EQ(convertError([] { TextToDate(QStringLiteral("0113")); }), encoding);
    EXPECT_EQ(convertError([] { TextToDate(QStringLiteral("30022024")); }), encoding);
    EXPECT_EQ(convertError([] { TextToDate(QStringLiteral("123")); }), QStringLiteral("'123' is not a valid date"));
    EXPECT_EQ(convertError([] { TextToDate(QStringLiteral("abc")); }), QStringLiteral("'abc' is not a valid date"));
    EXPECT_EQ(convertError([] { TextToDate(QString()); }), QStringLiteral("'' is not a valid date"));
    EXPECT_EQ(convertError([] { TextToDate(QStringLiteral("31/04/2024")); }),
              QStringLiteral("'31/04/2024' is not a valid date"));
}

TEST(TextToTime, DigitsAndSeparatedParts)
{
    // Bare digits are read in pairs as hours, minutes and seconds, and missing parts count as
    // zero. With colons the parts may have one digit, and a fourth part is ignored.
    struct Case {
        const char* text;
        TDateTime want;
    };
    const Case cases[] = {
        {"8", TDateTime::fromTime(8, 0)},
        {"08", TDateTime::fromTime(8, 0)},
        {"0830", TDateTime::fromTime(8, 30)},
        {"083015", TDateTime::fromTime(8, 30, 15)},
        {"8:30", TDateTime::fromTime(8, 30)},
        {"8:30:15", TDateTime::fromTime(8, 30, 15)},
        {"23:59:59", TDateTime::fromTime(23, 59, 59)},
        {"0:0", TDateTime()},
        {"1:2:3:4", TDateTime::fromTime(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToTime(QString::fromLatin1(c.text)), c.want);
    }
}

TEST(TextToTime, FailuresNameTheTextPassedIn)
{
    // An odd count such as "830" is refused rather than guessed at as 8:30. Hours stop at 23 and
    // minutes and seconds at 59, and a trailing colon needs a part after it.
    for (const char* text : {"830", "2400", "", "12345", "8:", "8:60", "8:30:60", "ab:cd", "-1:30", "24:00", "abc"}) {
        SCOPED_TRACE(text);
        const QString s = QString::fromLatin1(text);
        EXPECT_EQ(convertError([&] { TextToTime(s); }), QStringLiteral("'%1' is not a valid time").arg(s));
    }
}

TEST(TextToMinutes, SignedDurationsBeyondADay)
{
    struct Case {
        const char* text;
        int want;
    };
    // One or two digits are hours, so "90" is 90 * 60 = 5400. From four digits on, the last two
    // are minutes: "12345" is 123 * 60 + 45 = 7425. After a colon minutes may pass 59, so "1:75"
    // is 60 + 75 = 135. A minus sign covers the whole duration.
    const Case cases[] = {
        {"90", 5400},  {"5", 300},       {"0130", 90},    {"12345", 7425}, {"-1:30", -90},
        {"1:75", 135}, {"100:00", 6000}, {" 2:05 ", 125}, {"-0005", -5},   {"0:0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToMinutes(QString::fromLatin1(c.text)), c.want);
    }
    // Three digits are refused, as is a colon with either side empty. 99999999 hours would be
    // 5999999940 minutes, more than an int can hold.
    for (const char* text : {"130", "", "-", "1:", "ab", ":30", "99999999:00"}) {
        SCOPED_TRACE(text);
        const QString s = QString::fromLatin1(text);
        EXPECT_EQ(convertError([&] { TextToMinutes(s); }), u8("'%1' não é um tempo válido.").arg(s));
    }
}

TEST(MinutesToText, HoursAndMinutesWithTwoDigitsAtLeast)
{
    // The hours here are zero and cannot carry a sign, so the minus has to be written separately
    // from them.
    EXPECT_EQ(MinutesToText(-5), QStringLiteral("-00:05"));
    EXPECT_EQ(MinutesToText(1500), QStringLiteral("25:00"));
    EXPECT_EQ(MinutesToText(0), QStringLiteral("00:00"));
    EXPECT_EQ(MinutesToText(-90), QStringLiteral("-01:30"));
    EXPECT_EQ(MinutesToText(6000), QStringLiteral("100:00"));
    // The smallest int has no positive counterpart in int, so its size must be worked out without
    // negating it in that type: 2147483648 is 35791394 * 60 + 8.
    EXPECT_EQ(MinutesToText(std::numeric_limits<int>::min()), QStringLiteral("-35791394:08"));
}

TEST(TimeZones, ReadAndWrittenWithASign)
{
    struct Case {
        const char* text;
        int want;
    };
    // Values are minutes, and the sign applies to both parts: "-0330" is -(3 * 60 + 30) = -210.
    // Without a sign the zone is positive.
    const Case cases[] = {{"-03:00", -180}, {"+0530", 330}, {"3", 180}, {"+00:00", 0}, {"-0330", -210}, {"+12", 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToTimeZone(QString::fromLatin1(c.text)), c.want);
    }
    for (const char* text : {"", "+", "-", "x", "+1:", "+130"}) {
        SCOPED_TRACE(text);
        const QString s = QString::fromLatin1(text);
        EXPECT_EQ(convertError([&] { TextToTimeZone(s); }), u8("'%1' não é um fuso horário válido.").arg(s));
    }
    EXPECT_EQ(TimeZoneToText(0), QStringLiteral("+00:00"));
    EXPECT_EQ(TimeZoneToText(-180), QStringLiteral("-03:00"));
    EXPECT_EQ(TimeZoneToText(330), QStringLiteral("+05:30"));
    // The pattern shapes only the size of the offset. The sign goes in front in either direction,
    // and a single h drops the leading zero.
    EXPECT_EQ(FormatTimeZone(QStringLiteral("hh:nn"), -180), QStringLiteral("-03:00"));
    EXPECT_EQ(FormatTimeZone(QStringLiteral("h:nn"), 330), QStringLiteral("+5:30"));
}

TEST(SQLToDateTime, FixedPositions)
{
    EXPECT_EQ(SQLToDateTime(QStringLiteral("2024-03-05 13:45:10")), TDateTime::fromDateTime(2024, 3, 5, 13, 45, 10));
    // Each field is cut from its own position and converted alone, so the error quotes the piece
    // and not the whole text. A date without a time leaves the hour piece empty.
    EXPECT_EQ(convertError([] { SQLToDateTime(QStringLiteral("2024-03-05")); }),
              u8("'' não é um valor inteiro válido"));
    EXPECT_EQ(convertError([] { SQLToDateTime(QStringLiteral("2024-0x-05 13:45:10")); }),
              u8("'0x' não é um valor inteiro válido"));
    // These pieces are all valid integers, so the failure comes later, when the date or the time
    // is encoded.
    EXPECT_EQ(convertError([] { SQLToDateTime(QStringLiteral("2024-02-30 10:00:00")); }),
              u8("Argumento inválido para codificar data"));
    EXPECT_EQ(convertError([] { SQLToDateTime(QStringLiteral("2024-03-05 24:00:00")); }),
              u8("Argumento inválido para codificar hora"));
}

TEST(DateText, ShortFormatsAndNaN)
{
    // NaN stands for no date here and gives empty text rather than an error.
    const TDateTime nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(DateToText(nan), QString());
    EXPECT_EQ(DateTimeToText(nan), QString());
    EXPECT_EQ(DateToText(TDateTime::fromDateTime(2024, 3, 5, 13, 45, 10)), QStringLiteral("05/03/2024"));
    // The seconds are dropped: 13:45:10 is shown as 13:45.
    EXPECT_EQ(DateTimeToText(TDateTime::fromDateTime(2024, 3, 5, 13, 45, 10)), QStringLiteral("05/03/2024 13:45"));
}

TEST(AgeInYears, WholeYearsEitherOrder)
{
    // Someone born on 29 February has not completed a year on 28 February, and swapping the
    // arguments changes neither the result nor its sign.
    EXPECT_EQ(AgeInYears(date(2000, 2, 29), date(2001, 2, 28)), 0);
    EXPECT_EQ(AgeInYears(date(2001, 2, 28), date(2000, 2, 29)), 0);
    EXPECT_EQ(AgeInYears(date(1975, 3, 5), date(2024, 3, 5)), 49);
    // One day short of the anniversary still counts 48; the year rises on the day itself.
    EXPECT_EQ(AgeInYears(date(1975, 3, 5), date(2024, 3, 4)), 48);
    EXPECT_EQ(AgeInYears(date(1975, 3, 5), date(2024, 2, 28)), 48);
}

TEST(TimeOfDay, MinutesAndTruncation)
{
    EXPECT_EQ(TruncSeconds(TDateTime::fromDateTime(2024, 3, 5, 13, 45, 59, 500)),
              TDateTime::fromDateTime(2024, 3, 5, 13, 45));
    // Before the zero day the fraction still reads as the time of day.
    EXPECT_EQ(TruncSeconds(TDateTime::fromDateTime(1899, 12, 29, 6, 10, 20)),
              TDateTime::fromDateTime(1899, 12, 29, 6, 10));
    EXPECT_EQ(TimeToMinutes(TDateTime::fromDateTime(2024, 3, 5, 13, 45)), 825);
    // 6 * 60 is 360: the date's place before day zero must not make the minutes negative or count
    // them back from midnight.
    EXPECT_EQ(TimeToMinutes(TDateTime::fromDateTime(1899, 12, 29, 6, 0)), 360);
    // The value is three quarters of a minute, which rounds to 1. Truncation would give 0.
    EXPECT_EQ(TimeToMinutes(TDateTime(0.75 / 1440.0)), 1);
    // A day is 1.0 and has 1440 minutes, so 90 minutes are 0.0625.
    EXPECT_EQ(MinutesToTime(90), TDateTime(90 / 1440.0));
}

TEST(Calendar, MonthsDaysAndNames)
{
    EXPECT_EQ(DaysOfMonth(2, 2024), 29);
    EXPECT_EQ(DaysOfMonth(2, 2023), 28);
    // 1900 divides by 100 but not by 400, so it is not a leap year.
    EXPECT_EQ(DaysOfMonth(2, 1900), 28);
    // No year is given, so February answers with its leap-year length. A month outside 1 to 12
    // gives 0 instead of an error.
    EXPECT_EQ(MaxDaysOfMonth(2), 29);
    EXPECT_EQ(MaxDaysOfMonth(13), 0);
    EXPECT_EQ(LastDayOfMonth(2, 2023), date(2023, 2, 28));
    EXPECT_EQ(FirstDayOfMonth(12, 2024), date(2024, 12, 1));
    EXPECT_EQ(LastDayOfMonthOf(date(2024, 2, 10)), date(2024, 2, 29));
    // The time is dropped as well: 08:00 on the 10th becomes midnight on the 1st.
    EXPECT_EQ(FirstDayOfMonthOf(TDateTime::fromDateTime(2024, 2, 10, 8, 0)), date(2024, 2, 1));
    EXPECT_EQ(WeekDayOfDate(date(2024, 3, 5)), 3); // a Tuesday
    EXPECT_EQ(DayOfDate(date(2024, 3, 5)), 5);
    EXPECT_EQ(MonthOfDate(date(2024, 3, 5)), 3);
    EXPECT_EQ(YearOfDate(date(2024, 3, 5)), 2024);
    EXPECT_EQ(ShortMonthName(3), QStringLiteral("mar"));
    // Months count from 1 and weekdays from 1 for Sunday. A number outside the range gives an
    // empty name, as with 0 here and day 8 below.
    EXPECT_EQ(ShortMonthName(0), QString());
    EXPECT_EQ(ShortMonthNameOf(date(2024, 12, 1)), QStringLiteral("dez"));
    EXPECT_EQ(ShortDayName(7), u8("sáb"));
    EXPECT_EQ(LongDayName(1), QStringLiteral("domingo"));
    EXPECT_EQ(LongDayName(8), QString());
    EXPECT_EQ(LongDayNameOf(date(2024, 3, 5)), u8("terça-feira"));
    EXPECT_EQ(CurrentYear(), QDate::currentDate().year());
}

} // namespace
