#pragma once

// Number formatting with the padding a fixed-width column needs, in one step.

#include "Currency.h"

#include <QString>

// FormatCurr with blanks in front up to `width` characters (a longer text is kept whole).
QString FormatCurrPadded(const QString& format, Currency value, int width);
