#include "DateTime.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr qint64 JulianDayOfZero = 2415019; // 30 December 1899
constexpr std::int64_t MsPerDay = 86400000;

bool readInt(std::string_view s, std::size_t& i, std::size_t digits, int& out)
{
    int v = 0;
    for (std::size_t k = 0; k < digits; ++k, ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

bool expect(std::string_view s, std::size_t& i, char ch)
{
    if (i >= s.size() || s[i] != ch)
        return false;
    ++i;
    return true;
}

// Reads ".ffffff" (any number of digits) as milliseconds, rounded down as the server truncates.
int readFraction(std::string_view s, std::size_t& i)
{
    if (i >= s.size() || s[i] != '.')
        return 0;
    ++i;
    int ms = 0, n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (n < 3)
            ms = ms * 10 + (s[i] - '0');
        ++n;
        ++i;
    }
    while (n < 3) {
        ms *= 10;
        ++n;
    }
    return ms;
}

double timeFraction(std::int64_t ms)
{
    return double(ms) / double(MsPerDay);
}

} // namespace

TDateTime TDateTime::fromDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid())
        return TDateTime();
    return TDateTime(double(d.toJulianDay() - JulianDayOfZero));
}

TDateTime TDateTime::fromTime(int hour, int minute, int second, int msec)
{
    return TDateTime(timeFraction(((std::int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec));
}

TDateTime TDateTime::fromDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const double d = fromDate(year, month, day).m_value;
    const double t = fromTime(hour, minute, second, msec).m_value;
    // Before the zero day the time is subtracted, so the fraction still reads as the time of day.
    return TDateTime(d < 0 ? d - t : d + t);
}

TDateTime TDateTime::fromQDate(const QDate& date)
{
    if (!date.isValid())
        return TDateTime();
    return TDateTime(double(date.toJulianDay() - JulianDayOfZero));
}

TDateTime TDateTime::fromQTime(const QTime& time)
{
    if (!time.isValid())
        return TDateTime();
    return TDateTime(timeFraction(time.msecsSinceStartOfDay()));
}

TDateTime TDateTime::fromQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return TDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    return fromDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime TDateTime::now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

TDateTime TDateTime::today()
{
    return fromQDate(QDate::currentDate());
}

std::optional<TDateTime> TDateTime::parseSqlDate(std::string_view s)
{
    std::size_t i = 0;
    int y, m, d;
    if (!readInt(s, i, 4, y) || !expect(s, i, '-') || !readInt(s, i, 2, m) || !expect(s, i, '-')
        || !readInt(s, i, 2, d))
        return std::nullopt;
    if (y == 0 && m == 0 && d == 0)
        return TDateTime();
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return fromQDate(date);
}

std::optional<TDateTime> TDateTime::parseSqlDateTime(std::string_view s)
{
    std::size_t i = 0;
    int y, mo, d, h = 0, mi = 0, se = 0, ms = 0;
    if (!readInt(s, i, 4, y) || !expect(s, i, '-') || !readInt(s, i, 2, mo) || !expect(s, i, '-')
        || !readInt(s, i, 2, d))
        return std::nullopt;
    if (i < s.size()) {
        if (!(expect(s, i, ' ') || expect(s, i, 'T')) || !readInt(s, i, 2, h) || !expect(s, i, ':')
            || !readInt(s, i, 2, mi) || !expect(s, i, ':') || !readInt(s, i, 2, se))
            return std::nullopt;
        ms = readFraction(s, i);
        if (i != s.size())
            return std::nullopt;
    }
    if (y == 0 && mo == 0 && d == 0)
        return TDateTime();
    if (!QDate(y, mo, d).isValid() || h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    return fromDateTime(y, mo, d, h, mi, se, ms);
}

std::optional<TDateTime> TDateTime::parseSqlTime(std::string_view s)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    int h = 0;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 4) {
        h = h * 10 + (s[i] - '0');
        ++i;
        ++digits;
    }
    int mi, se;
    if (digits == 0 || !expect(s, i, ':') || !readInt(s, i, 2, mi) || !expect(s, i, ':') || !readInt(s, i, 2, se))
        return std::nullopt;
    const int ms = readFraction(s, i);
    if (i != s.size() || mi > 59 || se > 59)
        return std::nullopt;
    const std::int64_t total = ((std::int64_t(h) * 60 + mi) * 60 + se) * 1000 + ms;
    return TDateTime(timeFraction(negative ? -total : total));
}

// Both parts go through the millisecond decoding, so a part equals the value encoded from it
// (the fraction of a large day count has lost its last bits).
namespace {

// The day and the milliseconds of the day a value reads as (the time rounded to the millisecond,
// which may carry into the next day).
std::pair<std::int64_t, std::int64_t> splitDay(double value)
{
    std::int64_t day = std::int64_t(std::trunc(value));
    std::int64_t ms = std::llround(std::fabs(value - double(day)) * double(MsPerDay));
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        day += 1;
    }
    return {day, ms};
}

} // namespace

// Both parts are taken from the split day without the calendar: the same values as rebuilding
// them from decode(), at a fraction of the cost (rows of dates go through here one by one).
TDateTime TDateTime::datePart() const
{
    const std::int64_t day = splitDay(m_value).first;
    return QDate::fromJulianDay(day + JulianDayOfZero).isValid() ? TDateTime(double(day)) : TDateTime();
}

TDateTime TDateTime::timePart() const
{
    return TDateTime(timeFraction(splitDay(m_value).second));
}

TDateTime::Parts TDateTime::decode() const
{
    const auto [day, ms] = splitDay(m_value);
    Parts p;
    // One reckoning of the calendar for the three, where year(), month() and day() make one each.
    QDate::fromJulianDay(day + JulianDayOfZero).getDate(&p.year, &p.month, &p.day);
    p.hour = int(ms / 3600000);
    p.minute = int(ms / 60000 % 60);
    p.second = int(ms / 1000 % 60);
    p.msec = int(ms % 1000);
    return p;
}

int TDateTime::dayOfWeek() const
{
    return toQDate().dayOfWeek() % 7 + 1;
}

QDate TDateTime::toQDate() const
{
    const Parts p = decode();
    return QDate(p.year, p.month, p.day);
}

QTime TDateTime::toQTime() const
{
    const Parts p = decode();
    return QTime(p.hour, p.minute, p.second, p.msec);
}

QDateTime TDateTime::toQDateTime() const
{
    const Parts p = decode();
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}
