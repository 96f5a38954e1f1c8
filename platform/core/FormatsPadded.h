#pragma once

// Number formatting with the padding a fixed-width column needs, in one step; and formats written
// at the end of a caller's text, whose buffer a report reuses from value to value.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

// FormatCurr with blanks in front up to `width` characters (a longer text is kept whole).
QString FormatCurrPadded(const QString& format, Currency value, int width);
// FormatCurrPadded and FormatDateTime appended to `into`.
void AppendCurrPadded(QString& into, const QString& format, Currency value, int width);
void AppendDateTime(QString& into, const QString& format, TDateTime value);
