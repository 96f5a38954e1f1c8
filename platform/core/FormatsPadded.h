#pragma once

// Number formatting with the padding a fixed-width column needs, in one step; and formats written
// at the end of a caller's text, whose buffer a report reuses from value to value.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// FormatCurr with blanks in front up to `width` characters (a longer text is kept whole).
QString FormatCurrPadded(const QString& format, Currency value, int width);
// FormatCurrPadded and FormatDateTime appended to `into`.
void AppendCurrPadded(QString& into, const QString& format, Currency value, int width);
void AppendDateTime(QString& into, const QString& format, TDateTime value);

// A number picture read once for the many amounts of a report's column: AppendCurrPadded's text.
class CurrPicture {
public:
    explicit CurrPicture(const QString& format);
    void append(QString& into, Currency value, int width) const;

private:
    std::shared_ptr<const void> m_parsed; // none for the empty picture
};

// A date mask of day, month, year, hour, minute and second numbers and the characters between
// them, read once for the many dates of a report's column, with the settings' separators of the
// moment it is read. A mask with names, milliseconds, a 12-hour clock, quoted text or a format of
// the settings is none.
class PlainDateMask {
public:
    static std::optional<PlainDateMask> of(const QString& format);
    // AppendDateTime's text for the date and time.
    void append(QString& into, const TDateTime::Parts& p) const;

private:
    struct Part {
        char kind;  // 'D', 'M', 'Y', 'H', 'N', 'S', or 0 for the character
        char width; // the digits at least (a year: 2 or 4)
        QChar text; // the character written as it is
    };
    std::vector<Part> m_parts;
};
