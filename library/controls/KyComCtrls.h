#pragma once

// The labelled date-time picker: a date with a drop-down calendar, or a time; never empty.

#include "DateTime.h"
#include "KyControls.h"

#include <QDateTimeEdit>

enum TDateTimeKind { dtkDate, dtkTime };

class TKyDateTimePicker : public QDateTimeEdit, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyDateTimePicker(QWidget* parent = nullptr);

    TDateTimeKind Kind() const { return m_kind; }
    void setKind(TDateTimeKind kind);
    // The value as the system's date-time; Date has no time part, Time no date part.
    TDateTime DateTime() const;
    void setDateTime(TDateTime value);
    TDateTime Date() const;
    void setDate(TDateTime value);
    TDateTime Time() const;
    void setTime(TDateTime value);
    TDateTime MinDate() const;
    void setMinDate(TDateTime value);
    TDateTime MaxDate() const;
    void setMaxDate(TDateTime value);

    using QDateTimeEdit::setDate;
    using QDateTimeEdit::setDateTime;
    using QDateTimeEdit::setTime;
    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

private:
    TDateTimeKind m_kind = dtkDate;
};
