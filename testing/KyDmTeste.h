#pragma once

// The process's one data module for the screen tests of the subsystems above the shell (include it
// only where the shell is linked): made when no suite left one, both connections on the test
// server, and freed again by the suite that made it; with the one-value reads and the rights the
// screen tests check and set.

#include "DataModule.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <QAction>
#include <QStringList>

#include <gtest/gtest.h>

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
    // The reports run on their own account, as the workstation settings give it.
    if (DM->DadosRelatorio.SQLUsuario.isEmpty())
        DM->DadosRelatorio = KyTestDb::instance().reportAccount<TIniConexao>();
    return *DM;
}

// Frees the data module the suite made, so that the next suite can make its own.
inline void LiberarDmDeTeste()
{
    delete DmCriado();
    DmCriado() = nullptr;
}

// The first column of the first row of a statement on the data module's write connection, as an
// integer or a text.
inline int Contar(const QString& sql, const SqlBinds& binds = {})
{
    return KyScalar(DmDeTeste().Connection, sql, binds).toInt();
}

inline QString Texto(const QString& sql, const SqlBinds& binds = {})
{
    return KyScalar(DmDeTeste().Connection, sql, binds).toString();
}

// The id the last insert on the data module's write connection gave its new row.
inline int UltimoId()
{
    return int(DmDeTeste().Connection.LastInsertId());
}

// The values of a one-column statement joined by "|".
inline QString Lista(const QString& sql, const SqlBinds& binds = {})
{
    auto q = KyOpenQuery(DmDeTeste().Connection, sql, binds);
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldAt(0).AsString();
    return r.join(QLatin1Char('|'));
}

// The right of the permission catalogue held (its action enabled and visible) or not.
inline void Direito(const char* acao, bool tem)
{
    QAction* a = DmDeTeste().ActionList.Action(QString::fromLatin1(acao));
    ASSERT_NE(a, nullptr) << acao;
    a->setVisible(true);
    a->setEnabled(tem);
}

// A suite of screens over the demo database: the data module on the test server, user 1 in the
// session; the forms a test left open are freed after it.
class DemoComTelas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { LiberarDmDeTeste(); }
    void SetUp() override
    {
        DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    }
    void TearDown() override { LiberarForms(); }
};

} // namespace kyforms
