// The demo operator's rows behind the agency service per hour and the driver commission
// statements, as scripts/run shows them.

#include "DemoAgenciaPorHorario.h"
#include "DemoComissaoMotorista.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyTestDb.h"
#include "uParametro.h"

#include <gtest/gtest.h>

namespace atendimento_demo {
namespace {

// Runs two statement loaders against the demo rows, which are loaded once for the suite and then
// only read by both tests. Each test counts its period from today and passes it to a loader, which
// fills a client data set through the connection that C() takes from the test data module. The
// suite's end releases that module.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

class DemoAtendimento : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().loadDemo();
    }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
};

TEST_F(DemoAtendimento, TheComingTripsStopAtTheAgencies)
{
    TKyClientDataSet d;
    const TDateTime hoje = TDateTime::today();
    CarregarAgenciaPorHorario(d, C(), {.DataInicial = hoje, .DataFinal = hoje.addDays(30)});
    int paradas = 0;
    for (d.First(); !d.Eof(); d.Next())
        if (d.FieldByName("Descricao").AsString() == QStringLiteral("Média de horários atendidos/hora"))
            paradas += d.FieldByName("Total").AsInteger();
    // The sum takes only the rows with that one description, so a positive total in a single one
    // of them is enough.
    EXPECT_GT(paradas, 0);
}

TEST_F(DemoAtendimento, TheDemoDriversCommission)
{
    const TDateTime dia = TDateTime::today().addDays(-40);
    TKyClientDataSet d;
    CarregarComissaoSintetico(d, C(), {.Agencia_Codigo = QStringLiteral("5578"), .DataInicial = dia, .DataFinal = dia},
                              PercentualComissaoMotorista(GetParametro()));
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName("CodigoZVD").AsString(), QStringLiteral("000777"));
    EXPECT_EQ(d.FieldByName("NomeUsual").AsString(), QStringLiteral("ROGÉRIO FARIAS"));
    // Two RMD tickets of 55.60 and one on board of 59.00, at 5 %.
    EXPECT_EQ(d.FieldByName("Venda").AsCurrency(), Currency::fromRaw(1702000));
    // Raw currency units are ten-thousandths: 170.20 is 1702000, and 5 % of it, 8.51, is 85100.
    EXPECT_EQ(d.FieldByName("ValorComissao").AsCurrency(), Currency::fromRaw(85100));
}

} // namespace
} // namespace atendimento_demo
