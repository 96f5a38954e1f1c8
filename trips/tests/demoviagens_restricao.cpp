// Trip restrictions over the demo operator: the schedule registry offers its wizard once the trip
// services are registered, and the demo's confirmed trip carries one restriction that blocks
// everything, which the trip wizard finds again on its key.

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBNavigator.h"
#include "uCadHorario.h"
#include "uCadViagem.h"
#include "uViagemRestricao.h"
#include "uViagens.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DemoRestricao : public kyforms::DemoComTelas {
protected:
    void SetUp() override
    {
        DemoComTelas::SetUp();
        RegistrarViagens();
        kyforms::Direito("actPermitirAlterarRestricao", true);
    }
};

TEST_F(DemoRestricao, BloqueioGeralEAssistente)
{
    TFCadHorario* horario = ExibirCadHorario();
    EXPECT_FALSE(horario->navRestricaoAssistente->isHidden());

    const int viagem = KyScalar(DM->Connection, QStringLiteral("SELECT Viagem_Id FROM ViagemRestricao"
                                                               " WHERE BloquearAproveitamento = 1"))
                           .toInt();
    ASSERT_GT(viagem, 0);
    TFCadViagem* form = ExibirCadViagem();
    form->Filtrar(form->dsMestre, QStringLiteral("Viagem.Id = ") + QString::number(viagem));
    ASSERT_TRUE(form->Confirmado());
    TKyZDataSet* ds = form->dsRestricao;
    ds->Open();
    ASSERT_TRUE(ds->Locate(QStringLiteral("BloquearAproveitamento"), Variant(1)));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Origem_Codigo")).AsString(), QStringLiteral("0014"));
    const int antes = ds->RecordCount();

    // The same stretch again through the wizard: the row is found and only its end changes.
    std::unique_ptr<TFViagemRestricao> w(CreateForm<TFViagemRestricao>());
    w->Dono = {viagem, ds, true};
    w->Preparar();
    w->edtSeccInicial_Codigo->setText(QStringLiteral("0014"));
    w->edtSeccFinal_Codigo->setText(QStringLiteral("0017"));
    w->Assistente->selectNextPage();
    ASSERT_EQ(w->Assistente->activePage(), w->pagRestricao);
    ASSERT_TRUE(w->cdsItinerario->Locate(QStringLiteral("Destino_Codigo"), Variant(QStringLiteral("0017"))));
    w->cdsItinerario->Edit();
    w->cdsItinerario->FieldByName("Marcado").setAsBoolean(true);
    w->cdsItinerario->FieldByName("DataFinal").setText(QStringLiteral("31/12/2099"));
    w->cdsItinerario->FieldByName("HoraFinal").setText(QStringLiteral("23:00"));
    w->cdsItinerario->Post();
    w->Concluir();
    EXPECT_EQ(ds->RecordCount(), antes);
    EXPECT_EQ(KyScalar(DM->Connection,
                       QStringLiteral("SELECT CONCAT(DataFinal, ' ', BloquearAproveitamento)"
                                      " FROM ViagemRestricao WHERE Viagem_Id = :V"
                                      " AND BloquearAproveitamento = 1"),
                       {{"V", viagem}})
                  .toString(),
              QStringLiteral("2099-12-31 1"));
}

} // namespace
