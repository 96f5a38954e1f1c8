// The demo operator's vehicle change on today's trip: its change dialog shows the recorded
// transshipment, and the technical team classifies its reason.

#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "uBaldeacaoItemClassificacaoDlg.h"
#include "uEscalaVeiculo.h"
#include "uViagemVeiculoDlg.h"
#include "uViagens.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

class DemoVeiculos : public kyforms::DemoComTelas {
protected:
    // The base SetUp runs first. The trip services have to be registered before the test, which
    // obtains one of them through TServico.
    void SetUp() override
    {
        DemoComTelas::SetUp();
        RegistrarViagens();
        kyforms::Direito("actEscalarVeiculo", true);
    }
};

TEST_F(DemoVeiculos, ATrocaDeVeiculoDeHojeEAlteradaEClassificada)
{
    // Contar serves here to fetch an id rather than a count, with 0 meaning that no row was found.
    // The join on Baldeacao keeps only changes that have a transshipment recorded.
    const int troca = kyforms::Contar(QStringLiteral(
        "SELECT vv.Id FROM Viagem v JOIN ViagemItem vi ON vi.Viagem_Id = v.Id"
        " JOIN ViagemVeiculo vv ON vv.ViagemItem_Id = vi.Id JOIN Baldeacao b ON b.ViagemVeiculo_Id = vv.Id"
        " WHERE v.DataSaida = CURRENT_DATE AND vv.TrocaVeiculo = 1 ORDER BY vv.Id LIMIT 1"));
    ASSERT_NE(troca, 0);
    // The handler is set before the call because Alterar does not return until its dialog closes.
    // The checks therefore run inside the dialog, which is then cancelled.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFViagemVeiculoDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->chkTrocaVeiculo->isChecked());
        EXPECT_EQ(d->cdsEscala->FieldByName("Veiculo_Codigo").AsString(), QStringLiteral("1002"));
        EXPECT_EQ(d->cdsBaldeacaoItem->FieldByName("MotivoBaldeacao_Descricao").AsString(),
                  QStringLiteral("PANE MECÂNICA"));
        d->setModalResult(mrCancel);
    });
    // False is the answer to a cancelled dialog, and the same change is then used for the
    // classification.
    EXPECT_FALSE(TServico<TServicosVeiculoViagem>::Obter().Alterar(troca));

    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFBaldeacaoItemClassificacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dsBaldeacaoItem->RecordCount(), 1);
        // The new row is filled in but not posted here. The query after Classificar shows that
        // accepting the dialog stores it.
        d->dsClassificacaoTecnica->Append();
        const int motor =
            kyforms::Contar(QStringLiteral("SELECT Id FROM MotivoBaldeacaoSubTipo WHERE Descricao = 'MOTOR'"));
        d->dsClassificacaoTecnica->FieldByName("ClassificacaoTecnica_Id").setText(QString::number(motor));
        d->setModalResult(mrOk);
    });
    EXPECT_TRUE(TServico<TServicosVeiculoViagem>::Obter().Classificar(troca));
    // Walks from the stored reason back up to the vehicle change, so a classification attached to
    // another change would not satisfy it.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT s.Descricao FROM BaldeacaoItemMotivo m"
                                            " JOIN MotivoBaldeacaoSubTipo s ON s.Id = m.MotivoBaldeacaoSubTipo_Id"
                                            " JOIN BaldeacaoItem i ON i.Id = m.BaldeacaoItem_Id"
                                            " JOIN Baldeacao b ON b.Id = i.Baldeacao_Id WHERE b.ViagemVeiculo_Id = :V"),
                             {{"V", troca}}),
              QStringLiteral("MOTOR"));
}

} // namespace
