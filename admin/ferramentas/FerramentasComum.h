#pragma once

// Small conversions the administration screens share.

#include "DateTime.h"
#include "Field.h"

#include <QString>

// The date of a date field of a parameters record; a zero date when it is empty.
inline TDateTime DataDoCampo(const Field& Campo)
{
    return Campo.IsNull() ? TDateTime() : Campo.AsDateTime().datePart();
}

// A section code as the sections keep it: digits only are zero-filled to four.
inline QString CodigoSeccionamento(const QString& Texto)
{
    const QString t = Texto.trimmed();
    bool digitos = !t.isEmpty();
    for (QChar c : t)
        digitos = digitos && c.isDigit();
    return digitos && t.size() < 4 ? t.rightJustified(4, QLatin1Char('0')) : t;
}
