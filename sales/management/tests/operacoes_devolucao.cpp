// The refund types: opened by the main menu's name, a description typed in lower case stored in
// upper case, "Aplica-se à agência" typed and shown as "Sim"/"Não" (an unknown text refused with
// the column's label) and 0 when left alone, and the column's pick list.

#include "DataModule.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "uAbridores.h"
#include "uCadDevolvePassagemTipo.h"
#include "uOperacoesPassagens.h"

#include <gtest/gtest.h>

namespace operacoesDevolucao {
namespace {

using kyforms::Erro;

class TiposDevolucao : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarOperacoesPassagens(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
    }
    void TearDown() override { kyforms::LiberarForms(); }
};

TEST_F(TiposDevolucao, DescricaoMaiusculaEAgenciaSimNao)
{
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO DevolucaoPassagemTipo (Descricao, Agencia) VALUES"
                                              " ('RESTITUIÇÃO', 1)")});
    Abridor(QStringLiteral("ExibirCadDevolvePassagemTipo"))();
    auto* f = FindForm<TFCadDevolvePassagemTipo>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tipos de devolução de passagens"));
    TKyZDataSet& ds = *f->dsMestre;
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("Agencia").Text(), QStringLiteral("Sim"));
    EXPECT_EQ(ds.FieldByName("Agencia").DisplayLabel(), QStringLiteral("Aplica-se à agência"));

    // Left alone, a new type does not apply to the agency.
    ds.Append();
    ds.FieldByName("Descricao").setText(QStringLiteral("troca de horário"));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Agencia").Text(), QStringLiteral("Não"));

    struct Caso {
        const char* texto;
        const char* gravado; // nullptr: refused
        const char* mostrado;
    };
    for (const Caso& c :
         {Caso{"nao", "0", "Não"}, Caso{"S", "1", "Sim"}, Caso{"Não", "0", "Não"}, Caso{"talvez", nullptr, ""}}) {
        SCOPED_TRACE(c.texto);
        ds.Edit();
        const auto erro = Erro([&] { ds.FieldByName("Agencia").setText(QString::fromUtf8(c.texto)); });
        if (!c.gravado) {
            EXPECT_EQ(erro, QStringLiteral("Valor inválido no campo 'Aplica-se à agência'"));
            ds.Cancel();
            continue;
        }
        ASSERT_EQ(erro, std::nullopt);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("Agencia").Text(), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT Agencia FROM DevolucaoPassagemTipo WHERE Id = :Id"),
                                 {{"Id", ds.FieldByName("Id").AsInteger()}}),
                  QString::fromLatin1(c.gravado));
    }
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT Descricao FROM DevolucaoPassagemTipo ORDER BY Id")),
              QStringLiteral("RESTITUIÇÃO|TROCA DE HORÁRIO"));
    // The grid offers both answers.
    const TColumn* c = f->Grid->FindColumn(QStringLiteral("Agencia"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->PickList(), (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));
}

} // namespace
} // namespace operacoesDevolucao
