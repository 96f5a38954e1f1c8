// The fare reports over the demo operator: every itinerary of line 00100 priced for the sleeper
// seats with the demo's effective discount, the computed table both ways, and the demo's layouts
// of the stored fare reports reading rows of the demo line with the parameters the dialog gives.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "Params.h"
#include "RelatoriosTarifa.h"
#include "RsDados.h"
#include "RsLayout.h"
#include "uMotoresVendaTS.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

class DemoRelatorioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }

    void SetUp() override
    {
        RegistrarServicosMotoresVenda();
        // Both connections lead to the same test database, so the reports see the same data
        // whichever one they read through.
        for (TKyZConnection* c : {&dm.Connection, &dm.ConnectionLeitura}) {
            c->setParams(KyTestDb::instance().tcpParams());
            c->Connect();
        }
        // The session holds the stop's id, not its code, so the id is looked up from code 0001.
        GetSession().SetAsString(
            QStringLiteral("Seccionamento_Id"),
            KyScalar(dm.Connection, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = '0001'")).toString());
        amanha = KyScalar(dm.Connection, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)")).toDateTime();
        // Counted from the table and not written as a number, so the expected row counts follow
        // the demo data when itineraries are added.
        itinerarios =
            KyScalar(dm.Connection, QStringLiteral("SELECT COUNT(*) FROM ItinerarioLinha JOIN Linha"
                                                   " ON Linha.Id = ItinerarioLinha.Linha_Id WHERE Codigo = '00100'"))
                .toInt();
        // Keeps the count comparisons from passing trivially with nothing on either side; a fatal
        // failure in SetUp also skips the test body.
        ASSERT_GT(itinerarios, 5);
    }

    int tipo(const char* categoria) { return dm.TipoVeiculo_Id(QString::fromLatin1(categoria)); }

    TDM dm;
    TDateTime amanha;
    int itinerarios = 0;
};

TEST_F(DemoRelatorioTest, CadaItinerarioDoLeitoComODescontoEfetivoDaDemo)
{
    TKyClientDataSet cds;
    // Prepares the dataset that CarregarTarifas fills, so it has to come first.
    PrepararCdsTarifa(cds);
    TParamRelTarifa p;
    p.Linha_Codigo = QStringLiteral("00100");
    p.TipoVeiculo_Id = tipo("05");
    p.DataVenda = amanha;
    CarregarTarifas(dm, p, cds);
    EXPECT_EQ(cds.RecordCount(), itinerarios) << "one row per itinerary, a stop met twice counted once";
    int comDesconto = 0;
    bool pontaGrossaFlorianopolis = false;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        const Currency tarifa = cds.FieldByName("Tarifa").AsCurrency();
        const Currency recurso = cds.FieldByName("DescontoRecurso").AsCurrency();
        EXPECT_GT(tarifa, Currency());
        // 10 % of the fare less the resource's discount, rounded to the cent.
        const Currency efetivo = cds.FieldByName("DescontoEfetivo").AsCurrency();
        // With no resource discount, a fare of 189.90 gives 0.1 x 189.90 = 18.99. The rate is
        // parsed from text to stay an exact decimal, which a binary 0.1 is not.
        const Currency esperado = *Currency::parse(std::string_view("0.1")) * (tarifa - recurso);
        EXPECT_EQ(efetivo, esperado.rounded(2)) << cds.FieldByName("Destino_Descricao").AsString().toStdString();
        // Adds 1 for each row with a positive discount; the total must reach the itinerary count,
        // so a single row without one fails the test.
        comDesconto += efetivo > Currency();
        // Descriptions begin with the stop's code; the space after it keeps a longer code with the
        // same start from matching.
        if (cds.FieldByName("Origem_Descricao").AsString().startsWith(QLatin1String("0010 "))
            && cds.FieldByName("Destino_Descricao").AsString().startsWith(QLatin1String("0017 "))) {
            pontaGrossaFlorianopolis = true;
            EXPECT_EQ(tarifa, *Currency::parse(std::string_view("189.90"))) << "the manual fare of the sleeper seat";
        }
    }
    EXPECT_EQ(comDesconto, itinerarios);
    // Without this flag, a missing row would silently skip the 189.90 check inside the loop.
    EXPECT_TRUE(pontaGrossaFlorianopolis);
}

TEST_F(DemoRelatorioTest, ATabelaCalculadaNosDoisSentidos)
{
    TKyClientDataSet cds;
    PrepararCdsResultado(cds);
    TParamTabelaTarifa t;
    t.Linha_Codigo = QStringLiteral("00100");
    t.DataOperacao = amanha;
    t.TipoVeiculo_Id = tipo("03");
    t.Tipo = tcAmbos;
    // With both directions asked for, each data row must carry its outward and return totals side
    // by side.
    t.Sentido = stAmbos;
    CarregarTabelaTarifa(dm, t, cds);
    int dados = 0;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        // Rows with Quebra equal to 1 carry no fares to check and would upset the count, so only
        // the others are compared with the itineraries.
        if (cds.FieldByName("Quebra").AsInteger() == 1)
            continue;
        ++dados;
        EXPECT_GT(cds.FieldByName("Total_Ida").AsCurrency(), Currency())
            << cds.FieldByName("Descricao").AsString().toStdString();
        EXPECT_GT(cds.FieldByName("Total_Volta").AsCurrency(), Currency())
            << cds.FieldByName("Descricao").AsString().toStdString();
        EXPECT_FALSE(cds.FieldByName("TarifaLiquida_Volta").IsNull());
    }
    EXPECT_EQ(dados, itinerarios);
}

// Every layout of the demo reads rows of the demo line with the dialog's parameters; the two of
// the synthetic and analytic list are there to be given its rows.
TEST_F(DemoRelatorioTest, OsLayoutsDaDemoLeemALinhaDaDemo)
{
    TFiltroRelTarifa f;
    f.Linha_Codigo = QStringLiteral("00100");
    f.DataVigencia = amanha;
    f.TipoVeiculo_Id = tipo("05");
    f.Contrato_Id = KyScalar(dm.Connection, QStringLiteral("SELECT Id FROM Contrato WHERE Numero = '2026001'")).toInt();
    ASSERT_GT(f.Contrato_Id, 0);
    for (const TDefRelTarifa& def : DefsRelTarifa()) {
        // The filter is shared by the whole loop and only Ida changes in it, so each layout must
        // find rows in both directions.
        for (bool ida : {true, false}) {
            SCOPED_TRACE(def.Relatorio);
            f.Ida = ida;
            // A new parameter set for each round, so that nothing from the previous report or
            // direction carries over.
            Params p;
            ParametrosRelTarifa(def.Tipo, f, p);
            const TRsLayout layout = RsLerLayout(dm.Connection, def.Relatorio);
            const auto q = RsAbrirConsulta(dm.Connection, layout.SQL, p, false);
            EXPECT_GT(q->RecordCount(), 0);
        }
    }
    // These two layouts are only read, not queried: their rows come from outside, so the check is
    // that their first break is on the line's description.
    for (int n : {KRelTarifaSintetico, KRelTarifaAnalitico})
        EXPECT_EQ(RsLerLayout(dm.Connection, n).Quebra[0], QStringLiteral("Linha_Descricao"));
}

} // namespace
