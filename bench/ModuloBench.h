#pragma once

// The program's data module on the private server, both its connections open, as the screens
// under measure use it.
#include "DataModule.h"
#include "KyTestDb.h"

inline void conectarModuloBench(TDM& Modulo)
{
    for (TKyZConnection* c : {&Modulo.Connection, &Modulo.ConnectionLeitura}) {
        SqlConnectionParams p = KyTestDb::instance().params();
        // The read connection waits for a long statement as the workstation's default lets it.
        if (c == &Modulo.ConnectionLeitura)
            p.readTimeoutSeconds = 600;
        c->setParams(p);
        c->Connect();
    }
}
