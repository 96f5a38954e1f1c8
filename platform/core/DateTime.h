#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <compare>
#include <optional>
#include <string_view>

// A moment as the system stores it: whole days since 30 December 1899 plus the time of day as a
// fraction of a day. The value 0 means "no date". Decoding rounds to the millisecond.
class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : m_value(days) {}

    static TDateTime fromDate(int year, int month, int day);
    static TDateTime fromTime(int hour, int minute, int second = 0, int msec = 0);
    static TDateTime fromDateTime(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0);
    static TDateTime fromQDate(const QDate& date);
    static TDateTime fromQTime(const QTime& time);
    static TDateTime fromQDateTime(const QDateTime& dt);
    // Workstation clock.
    static TDateTime now();
    static TDateTime today();

    // Reads "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss[.ffffff]" and "[-]hhh:nn:ss[.ffffff]" as the server
    // writes them. A zero date ("0000-00-00") reads as 0. Invalid text gives nullopt.
    static std::optional<TDateTime> parseSqlDate(std::string_view text);
    static std::optional<TDateTime> parseSqlDateTime(std::string_view text);
    static std::optional<TDateTime> parseSqlTime(std::string_view text);

    constexpr double value() const { return m_value; }
    constexpr bool isZero() const { return m_value == 0.0; }

    // Whole-day part (midnight of the same day) and time-of-day part (with a zero date).
    TDateTime datePart() const;
    TDateTime timePart() const;

    struct Parts {
        int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0;
    };
    Parts decode() const;
    // 1 = Sunday ... 7 = Saturday.
    int dayOfWeek() const;

    QDate toQDate() const;
    QTime toQTime() const;
    QDateTime toQDateTime() const;

    TDateTime addDays(double days) const { return TDateTime(m_value + days); }

    friend constexpr bool operator==(TDateTime a, TDateTime b) = default;
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) = default;

private:
    double m_value = 0.0;
};
