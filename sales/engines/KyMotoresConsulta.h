#pragma once

// The two shorthands the sale engines read their statements with.

#include "Currency.h"
#include "KyZQuery.h"

namespace MotoresConsulta {

inline Param& param(TKyZReadOnlyQuery& q, const char* nome)
{
    return q.ParamByName(QString::fromLatin1(nome));
}

// A money column; Null reads as zero.
inline Currency moeda(const TKyZReadOnlyQuery& q, const char* nome)
{
    const Field& f = q.FieldByName(QString::fromLatin1(nome));
    return f.IsNull() ? Currency() : f.AsCurrency();
}

} // namespace MotoresConsulta
