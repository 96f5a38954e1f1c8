#pragma once

// What the main-window tests share: the suite's data module, both main connections on the test
// server over its loopback port, as workstation settings would give them.

#include "DataModule.h"
#include "DataProtection.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "Principal.h"
#include "uConfigLocal.h"
#include "uMenuPrincipal.h"

#include "suite_dm_support.h"

#include <QAction>
#include <QTemporaryDir>

#include <functional>

inline TDM& PrincipalDM()
{
    return DmDaSuite([](TDM& d) {
        SqlConnectionParams p = KyTestDb::instance().tcpParams();
        p.characterSet = QStringLiteral("utf8mb4");
        d.Connection.setParams(p);
        d.Connection.Connect();
        d.ConnectionLeitura.setParams(p);
        d.ConnectionLeitura.Connect();
    });
}

// A system parameter with this value only.
inline void parametro(const QString& nome, const QString& valor)
{
    KyTestDb::instance().exec(
        {QStringLiteral("DELETE FROM Parametro WHERE Nome = '%1'").arg(nome),
         QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('%1', '%2')").arg(nome, valor)});
}

// The menu tests' start: the workstation files in a folder of their own, the data module, the
// test server reset, the parameters that hide the optional modules, user 7, the standard menu, and a login whose rights
// pass grants the named items `concedido` accepts and hides the rest.
inline void PrepararMenu(const QTemporaryDir& dir, std::function<bool(const QString& Item)> concedido)
{
    setDataProtectionKeyFile(dir.filePath(QStringLiteral("key")));
    SetConfigLocalFileName(dir.filePath(QStringLiteral("programa.ini")));
    PrincipalDM();
    KyTestDb::instance().reset();
    for (const char* nome : {"HabilitarModuloEncomendasExpress", "HabilitarProgramaFidelidade"})
        parametro(QString::fromLatin1(nome), QStringLiteral("N"));
    parametro(QStringLiteral("QBXServicesWS"), QString());
    parametro(QStringLiteral("ListaTS"), QString());
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    RegistrarMenuPadrao();
    RegistrarLogin([concedido = std::move(concedido)](TFPrincipal& w) {
        for (QAction* a : w.findChildren<QAction*>()) {
            if (a->objectName().isEmpty())
                continue;
            const bool dado = concedido(a->objectName());
            a->setEnabled(dado);
            a->setVisible(dado);
        }
        return true;
    });
}
