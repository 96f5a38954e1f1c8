#pragma once

// What the registry tests of administration share: the data module on the test server with the
// session of an administrator, rights held or not, a few sections in two states, and the forms a
// test left freed.

#include "DataModule.h"
#include "Exception.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZFindDlg.h"
#include "ResourceStrings.h"
#include "uBase.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace cadastros {

inline TDM& Dm()
{
    if (!DM)
        new TDM;
    SqlConnectionParams p = KyTestDb::instance().params();
    p.characterSet = QStringLiteral("utf8mb4");
    for (TKyZConnection* c : {&DM->Connection, &DM->ConnectionLeitura})
        if (!c->Connected()) {
            c->setParams(p);
            c->Connect();
        }
    DM->ZMisc.setConnection(&DM->Connection);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    setResText(ResText::FieldRequired, QStringLiteral("O campo '%s' deve ter um valor"));
    return *DM;
}

inline void Sql(const QStringList& statements)
{
    KyTestDb::instance().exec(statements);
}

inline QString Texto(const QString& sql)
{
    return KyScalar(Dm().Connection, sql).toString();
}

inline int Contar(const QString& sql)
{
    return KyScalar(Dm().Connection, sql).toInt();
}

inline void Direito(const char* acao, bool tem)
{
    QAction* a = Dm().ActionList.Action(QString::fromLatin1(acao));
    ASSERT_NE(a, nullptr) << acao;
    a->setVisible(true);
    a->setEnabled(tem);
}

using kyforms::Erro;
using kyforms::EscolherNaBusca;
using kyforms::LiberarForms;
using kyforms::Processar;

// Two states with sections: PR with 0101..0104 (in Curitiba), SC with 0201 (in Joinville), and one
// section without a locality.
inline void Secoes()
{
    Sql({QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9101, 'Brasil teste', 'BT')"),
         QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9101, 'PX', 'Paraná teste', 9101),"
                        " (9102, 'SX', 'Santa Catarina teste', 9101)"),
         QStringLiteral(
             "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9101, 'Curitiba', 9101), (9102, 'Joinville', 9102)"),
         QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                        " (9101, '0101', 'Rodoviária Curitiba', 9101), (9102, '0102', 'Boqueirão', 9101),"
                        " (9103, '0103', 'Portão', 9101), (9104, '0104', 'Santa Felicidade', 9101),"
                        " (9111, '0201', 'Joinville centro', 9102), (9121, '0901', 'Sem cidade', NULL)")});
}

} // namespace cadastros
