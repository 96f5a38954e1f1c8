#pragma once

// The program's data module on the private server, both its connections open, as the screens
// under measure use it.
#include "DataModule.h"
#include "KyTestDb.h"

inline void conectarModuloBench(TDM& Modulo)
{
    for (TKyZConnection* c : {&Modulo.Connection, &Modulo.ConnectionLeitura}) {
        c->setParams(KyTestDb::instance().params());
        c->Connect();
    }
}
