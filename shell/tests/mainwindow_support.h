#pragma once

// What the main-window tests share: the one data module of the test process, both main
// connections on the test server over its loopback port, as workstation settings would give them.

#include "DataModule.h"
#include "KyTestDb.h"

inline TDM& PrincipalDM()
{
    static TDM* dm = [] {
        auto* d = new TDM;
        SqlConnectionParams p = KyTestDb::instance().tcpParams();
        p.characterSet = QStringLiteral("utf8mb4");
        d->Connection.setParams(p);
        d->Connection.Connect();
        d->ConnectionLeitura.setParams(p);
        d->ConnectionLeitura.Connect();
        return d;
    }();
    return *dm;
}

// A system parameter with this value only.
inline void parametro(const QString& nome, const QString& valor)
{
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM Parametro WHERE Nome = '%1'").arg(nome),
                               QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('%1', '%2')").arg(nome, valor)});
}
