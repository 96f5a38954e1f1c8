// The trip registry end to end over the demo operator, offscreen: Operacional › Viagens, "Gerar
// viagens..." for the demo schedule over two weeks, the generated trips shown, one confirmed, its
// stops' local times, a stop's time adjusted and the standard times restored, and an unconfirmed
// trip deleted.

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "uAbridores.h"
#include "uCadViagem.h"
#include "uConsultaDlg.h"
#include "uGerarViagemDlg.h"
#include "uTempoViagemDlg.h"
#include "uViagens.h"

#include <gtest/gtest.h>

namespace {

class DemoCadastro : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        RegistrarViagens();
    }
    void TearDown() override { kyforms::LiberarForms(); }
    static Variant Valor(const QString& sql, const SqlBinds& binds = {})
    {
        return KyScalar(DM->Connection, sql, binds);
    }
};

TEST_F(DemoCadastro, GerarConfirmarAjustarExcluir)
{
    using kyforms::Erro;
    const TDateTime hoje = Valor(QStringLiteral("SELECT CURRENT_DATE")).toDateTime();
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirCadViagem")));
    Abridor(QStringLiteral("ExibirCadViagem"))();
    auto* form = FindForm<TFCadViagem>();
    ASSERT_NE(form, nullptr);

    QList<int> geradas;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFGerarViagemDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->edtLinha_Codigo->setText(QStringLiteral("00100"));
        d->edtLinha_Codigo->Validate();
        d->edtHorario_HoraSaida->setText(QStringLiteral("07:00"));
        d->edtDataInicial->setText(DateToStr(hoje.addDays(8)));
        d->edtDataFinal->setText(DateToStr(hoje.addDays(21)));
        ASSERT_TRUE(d->GerarLista());
        kyforms::Mensagens mensagens;
        d->Concluir();
        EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Operação concluída com sucesso.")});
        geradas = d->Geradas;
        closeIfOpen(*d);
    });
    // The demo stays as it was for the other tests of the demo.
    const auto limpar = qScopeGuard([&geradas] {
        for (int id : geradas)
            KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM Viagem WHERE Id = :V"), {{"V", id}});
    });
    form->mniGerarViagensClick();
    ASSERT_FALSE(geradas.isEmpty());
    EXPECT_EQ(form->dsMestre->RecordCount(), geradas.size());

    form->dsMestre->First();
    const int confirmada = form->ViagemAtual();
    form->mniConfirmarClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT Confirmado FROM Viagem WHERE Id = :V"), {{"V", confirmada}}).toInt(), 1);

    form->Assistente->setActivePage(form->pagItem);
    ASSERT_TRUE(form->dsItem->Active());
    const int paradas = form->dsItem->RecordCount();
    ASSERT_GT(paradas, 1);
    int linhas = 0;
    whenModal([&](QWidget* w) {
        linhas = qobject_cast<TFConsultaDlg*>(w)->DataSource->DataSet()->RecordCount();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->navItemDataHoraClick();
    EXPECT_EQ(linhas, paradas);

    const auto tempos = [confirmada] {
        return kyforms::Lista(QStringLiteral("SELECT GROUP_CONCAT(TempoParada ORDER BY TempoTotal) FROM ViagemItem"
                                             " WHERE Viagem_Id = :V"),
                              {{"V", confirmada}});
    };
    const QString padrao = tempos();
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFTempoViagemDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->cdsTempo->Last();
        d->cdsTempo->Edit();
        d->cdsTempo->FieldByName("TempoParada").setText(QStringLiteral("0:05"));
        d->cdsTempo->Post();
        d->setModalResult(mrOk);
        bool pode = true;
        EXPECT_FALSE(Erro([&] { d->FormCloseQuery(pode); }));
        closeIfOpen(*d);
    });
    form->navItemAjustarClick();
    EXPECT_NE(tempos(), padrao);
    {
        kyforms::Mensagens sim(mrYes);
        form->navItemRestaurarClick();
        EXPECT_EQ(sim.textos, QStringList{QStringLiteral("Deseja restaurar os tempos padrões da viagem?")});
    }
    EXPECT_EQ(tempos(), padrao);

    form->Assistente->setActivePage(form->pagMestre);
    form->dsMestre->Next();
    const int excluida = form->ViagemAtual();
    ASSERT_NE(excluida, confirmada);
    form->dsMestre->Delete();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Viagem WHERE Id = :V"), {{"V", excluida}}).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ViagemItem WHERE Viagem_Id = :V"), {{"V", excluida}}).toInt(),
              0);
    form->dsMestre->First();
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), QStringLiteral("Este registro já foi confirmado."));
}

} // namespace
