#pragma once

// What the data module's source files share: the session's values by name, a read-only query on
// a connection with its parameters by name, and the server's duplicate-key error.

#include "KySessionInfo.h"
#include "KyZQuery.h"
#include "SqlConnection.h"

#include <memory>

constexpr int ErroChaveDuplicada = 1062;

inline int sessaoInt(const char* nome)
{
    return GetSession().GetAsInteger(QString::fromLatin1(nome));
}

inline QString sessaoStr(const char* nome)
{
    return GetSession().GetAsString(QString::fromLatin1(nome));
}

inline std::unique_ptr<TKyZReadOnlyQuery> consulta(SqlConnection& conexao, const QString& sql)
{
    auto q = std::make_unique<TKyZReadOnlyQuery>();
    q->setConnection(&conexao);
    q->setSQL(sql);
    return q;
}

inline Param& param(TKyZReadOnlyQuery& q, const char* nome)
{
    return q.ParamByName(QString::fromLatin1(nome));
}
