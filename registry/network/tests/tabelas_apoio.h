#pragma once

// What the code-table and vehicle tests share: the data module on the test server, counts and
// texts read through it, the message a field gives when it refuses, and the forms a test left
// freed.

#include "DataModule.h"
#include "Exception.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "ResourceStrings.h"

#include <gtest/gtest.h>

namespace tabelas {

inline TDM& Dm()
{
    return kyforms::DmDeTeste();
}

using kyforms::Contar;
using kyforms::Texto;

// A dataset message of the platform about the field of that label.
inline QString MsgCampo(ResText id, const QString& rotulo)
{
    return resText(id).replace(QStringLiteral("%s"), rotulo);
}

using kyforms::Erro;
using kyforms::LiberarForms;
using kyforms::Mensagens;
using kyforms::Processar;

class Tabelas : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        LiberarForms();
        kyforms::LiberarDmDeTeste();
    }
    void SetUp() override { Dm(); }
    void TearDown() override { LiberarForms(); }
};

} // namespace tabelas
