#pragma once

// The process's one data module for the screen tests of the subsystems above the shell (include it
// only where the shell is linked): made when no suite left one, both connections on the test
// server, and freed again by the suite that made it.

#include "DataModule.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QStringList>

namespace kyforms {

// The data module a suite had to make (none when another one was there already).
inline TDM*& DmCriado()
{
    static TDM* criado = nullptr;
    return criado;
}

inline TDM& DmDeTeste()
{
    if (!DM)
        DmCriado() = new TDM;
    SqlConnectionParams p = KyTestDb::instance().params();
    p.characterSet = QStringLiteral("utf8mb4");
    for (TKyZConnection* c : {&DM->Connection, &DM->ConnectionLeitura})
        if (!c->Connected()) {
            c->setParams(p);
            c->Connect();
        }
    return *DM;
}

// The values of a one-column statement joined by "|", for comparing stored rows in one line.
inline QString ListaColuna(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds = {})
{
    auto q = KyOpenQuery(Conexao, Sql, Binds);
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldAt(0).AsString();
    return r.join(QLatin1Char('|'));
}

// Frees the data module the suite made, so that the next suite can make its own.
inline void LiberarDmDeTeste()
{
    delete DmCriado();
    DmCriado() = nullptr;
}

} // namespace kyforms
