/*
 * Shows one date-time value in a QDateTimeEdit and translates between Qt's date and time types and
 * TDateTime at each property. The kind set by setKind decides both the display format and whether
 * a calendar drops down.
 */
#include "KyComCtrls.h"

#include "Formats.h"

TKyDateTimePicker::TKyDateTimePicker(QWidget* parent)
    : QDateTimeEdit(QDateTime(QDate::currentDate(), QTime::currentTime()), parent),
      TKyLabelled(this, poLeftCenter, true)
{
    // Sets the format and popup before initLabelled, which comes last because it turns on the
    // label's placement and colouring.
    setKind(dtkDate);
    initLabelled(this);
}

void TKyDateTimePicker::setKind(TDateTimeKind kind)
{
    m_kind = kind;
    setCalendarPopup(kind == dtkDate);
    setDisplayFormat(kind == dtkDate ? formatSettings().shortDateFormat : formatSettings().longTimeFormat);
}

TDateTime TKyDateTimePicker::DateTime() const
{
    return TDateTime::fromQDateTime(dateTime());
}

void TKyDateTimePicker::setDateTime(TDateTime value)
{
    // The converted argument is a QDateTime, so this picks the QDateTimeEdit overload brought in
    // by the class's using declaration, not this method again.
    setDateTime(value.toQDateTime());
}

TDateTime TKyDateTimePicker::Date() const
{
    return TDateTime::fromQDate(date());
}

void TKyDateTimePicker::setDate(TDateTime value)
{
    setDate(value.toQDate());
}

TDateTime TKyDateTimePicker::Time() const
{
    return TDateTime::fromQTime(time());
}

void TKyDateTimePicker::setTime(TDateTime value)
{
    setTime(value.toQTime());
}

TDateTime TKyDateTimePicker::MinDate() const
{
    return TDateTime::fromQDate(minimumDate());
}

void TKyDateTimePicker::setMinDate(TDateTime value)
{
    setMinimumDate(value.toQDate());
}

TDateTime TKyDateTimePicker::MaxDate() const
{
    return TDateTime::fromQDate(maximumDate());
}

void TKyDateTimePicker::setMaxDate(TDateTime value)
{
    setMaximumDate(value.toQDate());
}
