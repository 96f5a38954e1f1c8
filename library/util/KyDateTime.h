#pragma once

// Dates and times as users type them (digits only, the missing parts taken from today), signed
// durations written "hh:mm", time-zone offsets written with a sign, the database's date-time
// text, whole years between two dates and small calendar helpers. Formats are the process ones
// (formatSettings()). Every reading routine raises EConvertError and changes nothing.

#include "DateTime.h"

#include <QString>

// Date-time read from the fixed positions of "yyyy-mm-dd hh:nn:ss"; a short text or a non-number
// raises the integer conversion error, an impossible date or time the encoding error.
TDateTime SQLToDateTime(const QString& S);
// Whole years from the earlier to the later date (either order).
int AgeInYears(TDateTime A, TDateTime B);

// Short date, a blank, short time; empty for NaN.
QString DateTimeToText(TDateTime Value);
// Short date; empty for NaN.
QString DateToText(TDateTime Value);

// 1 or 2 digits: the day of this month; 4: day and month of this year; 6: day, month, two-digit
// year (century window); 8: day, month, year. Any other text through StrToDate, failing with
// "'%s' is not a valid date".
TDateTime TextToDate(const QString& S);
// "h[h]", "hhmm", "hhmmss" or parts split at the time separator; fails with
// "'%s' is not a valid time".
TDateTime TextToTime(const QString& S);
// Signed minutes of a duration: "[-]h:mm" or digits whose last two are the minutes ("0130" is 90,
// "90" is 90 hours); minutes are not limited to 59. Fails with "'%s' não é um tempo válido.".
int TextToMinutes(const QString& S);
// "[-]hh:mm", hours not limited to 24.
QString MinutesToText(int Minutes);
// Signed minutes of an offset "+hh:mm", "-hhmm", "3"; fails with
// "'%s' não é um fuso horário válido.".
int TextToTimeZone(const QString& S);
// "+hh:mm" or "-hh:mm".
QString TimeZoneToText(int Minutes);
// The offset as a time of day formatted with Format, sign in front.
QString FormatTimeZone(const QString& Format, int Minutes);

// The same moment with seconds and milliseconds dropped.
TDateTime TruncSeconds(TDateTime Value);
// Minutes since midnight, rounded to the nearest (halves to even).
int TimeToMinutes(TDateTime Value);
// Minutes as a time value (minutes / 1440 days).
TDateTime MinutesToTime(int Minutes);

int DayOfDate(TDateTime Value);
int MonthOfDate(TDateTime Value);
int YearOfDate(TDateTime Value);
// 1 = Sunday ... 7 = Saturday.
int WeekDayOfDate(TDateTime Value);
int CurrentMonth();
int CurrentYear();
// Days of the month in a leap year (29 for February); 0 outside 1..12.
int MaxDaysOfMonth(int Month);
// Days of the month in that year; 0 outside 1..12.
int DaysOfMonth(int Month, int Year);
TDateTime FirstDayOfMonth(int Month, int Year);
TDateTime LastDayOfMonth(int Month, int Year);
TDateTime FirstDayOfMonthOf(TDateTime Value);
TDateTime LastDayOfMonthOf(TDateTime Value);
// "jan" ... "dez"; empty outside 1..12.
QString ShortMonthName(int Month);
QString ShortMonthNameOf(TDateTime Value);
// 1 = Sunday: "dom" ... "sáb" and "domingo" ... "sábado"; empty outside 1..7.
QString ShortDayName(int Day);
QString LongDayName(int Day);
QString ShortDayNameOf(TDateTime Value);
QString LongDayNameOf(TDateTime Value);
