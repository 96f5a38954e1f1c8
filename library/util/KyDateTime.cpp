/*
 * Converts between typed or stored texts and date-time values, minute counts and calendar parts.
 * The reading routines cut a text into number strings by length or separator, convert them with
 * StrToInt and let the encoding functions judge the ranges; a text of unsupported length leaves
 * those strings empty, which ends as a conversion error. Durations and time-zone offsets share one
 * reader and one writer, and the public routines around them add the sign and the error message.
 * Separators, names and the century window come from the shared formatSettings(), so those must be
 * set up before use.
 */
#include "KyDateTime.h"

#include "Exception.h"
#include "Formats.h"
#include "KyStrUtils.h"

#include <QDate>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Positions count from 1, as in the format descriptions: part(S, 6, 2) reads indexes 5 and 6. Past
// the end it returns fewer characters or none.
QString part(const QString& s, int from, int count)
{
    return s.mid(from - 1, count);
}

bool isLeapYear(int year)
{
    return QDate::isLeapYear(year);
}

// Row 0 is an ordinary year and row 1 a leap year; the column is the month minus 1.
constexpr int DaysPerMonth[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                     {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// For day -2 at 06:00 the result is -2.25, not -1.75.
TDateTime combine(TDateTime date, TDateTime time)
{
    // Before the zero day the time is subtracted, so the fraction still reads as the time of day.
    return TDateTime(date.value() < 0 ? date.value() - time.value() : date.value() + time.value());
}

QString message(const char* pattern, const QString& text)
{
    return QString::fromUtf8(pattern).arg(text);
}

// Minutes of a duration, without the guard of TextToMinutes.
int readMinutes(const QString& S)
{
    QString t = S.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    const QChar sep = formatSettings().timeSeparator;
    QString hours, minutes;
    // Digits alone are split by length: "0130" is 1 hour 30, or 90 minutes, and "90" is 90 hours.
    // Three digits match no branch, so the hours stay empty and StrToInt refuses them.
    if (OnlyDigits(t) != t) {
        hours = TextBefore(t, sep);
        minutes = TextBefore(TextAfter(t, sep), sep);
    } else if (t.size() == 1 || t.size() == 2) {
        hours = t;
        minutes = QStringLiteral("0");
    } else if (t.size() >= 4) {
        hours = t.left(t.size() - 2);
        minutes = t.right(2);
    }
    // The sum is made in 64 bits because hours times 60 can exceed an int. The limit is the same
    // on both sides, so negating the result cannot overflow.
    const std::int64_t total = std::int64_t(StrToInt(hours)) * 60 + StrToInt(minutes);
    if (total > std::numeric_limits<int>::max() || total < -std::numeric_limits<int>::max())
        throw EConvertError(QString());
    return int(negative ? -total : total);
}

// Hours and minutes of A minutes, each with at least two digits.
QString durationText(std::int64_t a)
{
    // Two is only the least width: 6030 minutes give 100:30. Callers pass the absolute value and
    // put the sign in front themselves.
    return QStringLiteral("%1").arg(a / 60, 2, 10, QLatin1Char('0')) + formatSettings().timeSeparator
           + QStringLiteral("%1").arg(a % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The characters between the numbers are skipped without being compared, and anything after
// position 19 is ignored.
TDateTime SQLToDateTime(const QString& S)
{
    const int year = StrToInt(part(S, 1, 4));
    const int month = StrToInt(part(S, 6, 2));
    const int day = StrToInt(part(S, 9, 2));
    const int hour = StrToInt(part(S, 12, 2));
    const int minute = StrToInt(part(S, 15, 2));
    const int second = StrToInt(part(S, 18, 2));
    return combine(EncodeDate(year, month, day), EncodeTime(hour, minute, second, 0));
}

int AgeInYears(TDateTime A, TDateTime B)
{
    const TDateTime::Parts e = (A < B ? A : B).decode();
    const TDateTime::Parts l = (A < B ? B : A).decode();
    int years = l.year - e.year;
    // The last year counts only once its month and day are reached: from 29 February 2000 to 28
    // February 2001 is 0 years, to 1 March 2001 it is 1. The time of day plays no part.
    if (l.month < e.month || (l.month == e.month && l.day < e.day))
        --years;
    return years;
}

QString DateTimeToText(TDateTime Value)
{
    if (std::isnan(Value.value()))
        return QString();
    return DateToStr(Value) + QLatin1Char(' ') + FormatDateTime(formatSettings().shortTimeFormat, Value);
}

QString DateToText(TDateTime Value)
{
    if (std::isnan(Value.value()))
        return QString();
    return DateToStr(Value);
}

TDateTime TextToDate(const QString& S)
{
    const qsizetype n = S.size();
    if (OnlyDigits(S) == S && (n == 1 || n == 2 || n == 4 || n == 6 || n == 8)) {
        // The date is read once, so the month and year filled in belong to the same day even
        // around midnight.
        const QDate today = QDate::currentDate();
        int day = StrToInt(n == 1 ? S : part(S, 1, 2));
        int month = today.month();
        int year = today.year();
        if (n >= 4)
            month = StrToInt(part(S, 3, 2));
        if (n == 6)
            year = StrToInt(part(S, 5, 2));
        else if (n == 8)
            year = StrToInt(part(S, 5, 4));
        // The window starts that many years before today. With a window of 50 in 2025 the base is
        // 1975: 99 becomes 1999, while 30 first becomes 1930 and then moves to 2030. A window of 0
        // keeps the current century. Eight digits with a year below 100 pass through here too.
        if (year < 100) {
            const int window = formatSettings().twoDigitYearCenturyWindow;
            const int base = today.year() - window;
            year += base / 100 * 100;
            if (window > 0 && year < base)
                year += 100;
        }
        return EncodeDate(year, month, day);
    }
    if (const auto date = TryStrToDate(S))
        return *date;
    throw EConvertError(message("'%1' is not a valid date", S));
}

TDateTime TextToTime(const QString& S)
{
    try {
        QString hours, minutes, seconds;
        const qsizetype n = S.size();
        if (OnlyDigits(S) != S) {
            QString rest = S;
            const QChar sep = formatSettings().timeSeparator;
            const bool hasHours = ExtractTokenChar(rest, hours, sep);
            const bool hasMinutes = ExtractTokenChar(rest, minutes, sep);
            const bool hasSeconds = ExtractTokenChar(rest, seconds, sep);
            // Only the seconds may be left out; a missing minute part stays empty and fails in
            // StrToInt.
            if (hasHours && hasMinutes && !hasSeconds)
                seconds = QStringLiteral("0");
        } else if (n == 1 || n == 2) {
            hours = S;
            minutes = seconds = QStringLiteral("0");
        } else if (n == 4) {
            hours = part(S, 1, 2);
            minutes = part(S, 3, 2);
            seconds = QStringLiteral("0");
        } else if (n == 6) {
            hours = part(S, 1, 2);
            minutes = part(S, 3, 2);
            seconds = part(S, 5, 2);
        }
        return EncodeTime(StrToInt(hours), StrToInt(minutes), StrToInt(seconds), 0);
    } catch (const EConvertError&) {
        // The inner error names just a fragment, so it is replaced by one quoting the whole text.
        throw EConvertError(message("'%1' is not a valid time", S));
    }
}

int TextToMinutes(const QString& S)
{
    try {
        return readMinutes(S);
    } catch (const EConvertError&) {
        throw EConvertError(message("'%1' não é um tempo válido.", S));
    }
}

QString MinutesToText(int Minutes)
{
    // Widening before abs matters for the smallest int, whose absolute value does not fit an int.
    const QString text = durationText(std::abs(std::int64_t(Minutes)));
    return Minutes < 0 ? QLatin1Char('-') + text : text;
}

int TextToTimeZone(const QString& S)
{
    try {
        if (S.startsWith(QLatin1Char('+')) || S.startsWith(QLatin1Char('-'))) {
            // The sign is taken off here because readMinutes knows only the minus: "-0330" is read
            // as 210 and returned as -210.
            const int minutes = readMinutes(S.mid(1));
            return S[0] == QLatin1Char('-') ? -minutes : minutes;
        }
        return readMinutes(S);
    } catch (const EConvertError&) {
        throw EConvertError(message("'%1' não é um fuso horário válido.", S));
    }
}

QString TimeZoneToText(int Minutes)
{
    // Zero takes the plus sign and gives +00:00.
    return (Minutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) + durationText(std::abs(std::int64_t(Minutes)));
}

QString FormatTimeZone(const QString& Format, int Minutes)
{
    // The offset becomes a fraction of a day, 210 minutes being 210 / 1440, so Format sees it as
    // 03:30.
    const double days = double(std::abs(std::int64_t(Minutes))) / 1440.0;
    return (Minutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) + FormatDateTime(Format, TDateTime(days));
}

TDateTime TruncSeconds(TDateTime Value)
{
    const TDateTime::Parts p = Value.decode();
    return TDateTime::fromDateTime(p.year, p.month, p.day, p.hour, p.minute, 0, 0);
}

int TimeToMinutes(TDateTime Value)
{
    const double x = Value.value();
    // The fraction is used without its sign, matching combine: -2.25 gives 360. Rounding can reach
    // 1440, as for 23:59:40.
    const double fraction = std::fabs(x - std::trunc(x));
    return int(std::nearbyint(fraction * 1440.0));
}

TDateTime MinutesToTime(int Minutes)
{
    // Whole days are kept, so 2880 gives 2.0. A negative count loses its sign on the way back: -90
    // gives -0.0625, which TimeToMinutes reads as 90.
    return TDateTime(double(Minutes) / 1440.0);
}

int DayOfDate(TDateTime Value)
{
    return Value.decode().day;
}

int MonthOfDate(TDateTime Value)
{
    return Value.decode().month;
}

int YearOfDate(TDateTime Value)
{
    return Value.decode().year;
}

int WeekDayOfDate(TDateTime Value)
{
    return Value.dayOfWeek();
}

int CurrentMonth()
{
    return QDate::currentDate().month();
}

int CurrentYear()
{
    return QDate::currentDate().year();
}

int MaxDaysOfMonth(int Month)
{
    return Month >= 1 && Month <= 12 ? DaysPerMonth[1][Month - 1] : 0;
}

int DaysOfMonth(int Month, int Year)
{
    // The range test must come before the table is indexed.
    return Month >= 1 && Month <= 12 ? DaysPerMonth[isLeapYear(Year) ? 1 : 0][Month - 1] : 0;
}

TDateTime FirstDayOfMonth(int Month, int Year)
{
    return EncodeDate(Year, Month, 1);
}

TDateTime LastDayOfMonth(int Month, int Year)
{
    // A month outside 1 to 12 yields day 0, which is left to EncodeDate to refuse.
    return EncodeDate(Year, Month, DaysOfMonth(Month, Year));
}

TDateTime FirstDayOfMonthOf(TDateTime Value)
{
    const TDateTime::Parts p = Value.decode();
    return FirstDayOfMonth(p.month, p.year);
}

TDateTime LastDayOfMonthOf(TDateTime Value)
{
    // Only month and year are passed on, so the time of day is dropped.
    const TDateTime::Parts p = Value.decode();
    return LastDayOfMonth(p.month, p.year);
}

QString ShortMonthName(int Month)
{
    const QStringList& names = formatSettings().shortMonthNames;
    // The bound is the length of the configured list, so a shorter list gives an empty text
    // instead of an access past its end.
    return Month >= 1 && Month <= names.size() ? names[Month - 1] : QString();
}

QString ShortMonthNameOf(TDateTime Value)
{
    return ShortMonthName(MonthOfDate(Value));
}

QString ShortDayName(int Day)
{
    const QStringList& names = formatSettings().shortDayNames;
    return Day >= 1 && Day <= names.size() ? names[Day - 1] : QString();
}

QString LongDayName(int Day)
{
    const QStringList& names = formatSettings().longDayNames;
    return Day >= 1 && Day <= names.size() ? names[Day - 1] : QString();
}

QString ShortDayNameOf(TDateTime Value)
{
    return ShortDayName(WeekDayOfDate(Value));
}

QString LongDayNameOf(TDateTime Value)
{
    // The weekday number, 1 for Sunday, is also the 1-based position in the name list, which must
    // therefore start with Sunday.
    return LongDayName(WeekDayOfDate(Value));
}
