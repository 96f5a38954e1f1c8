#pragma once

// What the data module's look-up and log tests share: a data module whose two main connections
// reach the private test server, and a session of a user at a section.

#include "DataModule.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include "Exception.h"

#include <QAction>

#include <functional>

#include <gtest/gtest.h>

class DMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().reset();
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        for (TKyZConnection* c : {&dm.Connection, &dm.ConnectionLeitura}) {
            c->setParams(p);
            c->Connect();
        }
        sessao(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        sessao(QStringLiteral("Usuario_Login"), QStringLiteral("maria"));
        sessao(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
        sessao(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
    }

    static void sessao(const QString& nome, const QString& valor) { GetSession().SetAsString(nome, valor); }
    static void exec(const QStringList& sql) { KyTestDb::instance().exec(sql); }
    // The right "Não restringir setor de trabalho" as the login would set it.
    void naoRestringir(bool enabled, bool visible = true)
    {
        QAction* a = dm.ActionList.Action(QStringLiteral("actNaoRestringirSetor"));
        a->setEnabled(enabled);
        a->setVisible(visible);
    }
    // The server's clock of the write connection stands still at the moment.
    void relogio(const char* momento)
    {
        dm.Connection.ExecuteDirect(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1')").arg(QLatin1String(momento)));
    }

    TDM dm;
};

// The message f raised, "<abort>" for the silent abort, or empty when it raised nothing.
inline QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAbort&) {
        return QStringLiteral("<abort>");
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}
