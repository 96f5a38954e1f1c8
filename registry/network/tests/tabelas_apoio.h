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
#include "KyFormUtils.h"
#include "ResourceStrings.h"
#include "uAbridores.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

// Each opener, run by its registered name, shows its screen with the title (opener, title) as the
// active window.
inline void AbridoresAbremSuasTelas(const std::vector<std::pair<QString, QString>>& Esperados)
{
    for (const auto& [abridor, titulo] : Esperados) {
        SCOPED_TRACE(abridor.toStdString());
        const TAbridor abrir = Abridor(abridor);
        ASSERT_TRUE(abrir);
        abrir();
        QWidget* ativa = ActiveForm();
        ASSERT_NE(ativa, nullptr);
        EXPECT_EQ(ativa->windowTitle(), titulo);
        EXPECT_TRUE(ativa->isVisible());
    }
}

class Tabelas : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        LiberarForms();
        kyforms::LiberarDmDeTeste();
    }
    void SetUp() override
    {
        Dm();
        KyTestDb::instance().reset();
    }
    void TearDown() override { LiberarForms(); }
};

} // namespace tabelas
