// The fare look-up over the demo operator's fares: tomorrow's fares of line 00100 in its validity
// of 2026 for the executive coach, as a sale prices them and as the fare grid shows them.

#include "GradeTarifa.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyTarifaTS.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

#include <string_view>

namespace demoTarifa {

// Prices single stretches of one line through the fare engine and holds the results against
// literal amounts and against the view behind the fare grid. SetUp opens a connection for each
// test and fills a request with line, category and tomorrow's date; trecho() then adds the
// stretch, Busca() does the look-up and the engine's getters are read afterwards. celula() reads
// the same fare from ViewTarifaItinerario, so both routes must agree. The last test needs no
// look-up and builds the whole grid with MontarGradeTarifa.
Currency reais(const char* texto)
{
    // The parse result is dereferenced unchecked, so the text must be a valid amount, written with
    // a dot before the decimals.
    return *Currency::parse(std::string_view(texto));
}

class DemoTarifaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }

    void SetUp() override
    {
        c.setParams(KyTestDb::instance().tcpParams());
        c.Connect();
        // The date comes from the database server, so a client clock in another time zone or near
        // midnight cannot shift it.
        amanha = KyScalar(c, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)")).toDateTime();
        t.setConnection(&c);
        // The grid below asks the engine for the executive coach's type before any look-up.
        t.setCategoria(QStringLiteral("03"));
        pedido.Linha = QStringLiteral("00100");
        pedido.Categoria = QStringLiteral("03");
        pedido.DataOperacao = amanha;
    }

    void trecho(const char* embarque, const char* desembarque)
    {
        pedido.Origem = QString::fromLatin1(embarque);
        pedido.Embarque = QString::fromLatin1(embarque);
        pedido.Destino = QString::fromLatin1(desembarque);
        pedido.Desembarque = QString::fromLatin1(desembarque);
    }

    // The fare grid's cell of the outbound itinerary for the validity in force tomorrow.
    Currency celula(const char* inicial, const char* final)
    {
        // t.TipoVeiculo() has to be known by now, which is why SetUp sets the category first. The
        // validity is worked out from the row's PoderConcedente_Id and the date.
        return KyScalar(c, QStringLiteral(R"(
            SELECT Tarifa
              FROM ViewTarifaItinerario
             WHERE Sentido = 0 AND Linha_Codigo = '00100' AND Codigo_Inicial = :Inicial AND Codigo_Final = :Final
               AND TipoVeiculo_Id = :TipoVeiculo_Id
               AND VigenciaTarifa_Id = Func_VigenciaTarifa(PoderConcedente_Id, :Data))"),
                        {{"Inicial", QString::fromLatin1(inicial)},
                         {"Final", QString::fromLatin1(final)},
                         {"TipoVeiculo_Id", t.TipoVeiculo()},
                         {"Data", amanha, ftDate}})
            .toCurrency();
    }

    // Declared before t, which is given its address: members are destroyed in reverse order, so
    // the connection outlives the engine.
    SqlConnection c;
    TKyTarifaTS t;
    TConsultaTarifa pedido;
    TDateTime amanha;
};

TEST_F(DemoTarifaTest, AComputedFareWithIcmsRoundedToOneDecimalAndTheGaruvaToll)
{
    // 175 km of asphalt at 0.195 grossed up by Paraná's 19.5 %: 42.39 rounded to 42.40; the plaza's
    // 8.50 a axle times 0.0882.
    trecho("0011", "0014");
    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
    // 175 x 0.195 = 34.125 before tax. The tax is a share of the final price, so the next amount
    // comes from 34.125 / (1 - 0.195) = 42.39, not from 34.125 x 1.195 = 40.78.
    EXPECT_EQ(t.TarifaCalc(), reais("34.125"));
    EXPECT_EQ(t.Tarifa(), reais("42.40"));
    EXPECT_EQ(t.Tarifa(), celula("0011", "0014"));
    EXPECT_EQ(t.Seguro(), reais("1.90"));
    EXPECT_EQ(t.TaxaEmbarque(), Currency()) << "Curitiba keeps no boarding fees";
    EXPECT_EQ(t.Adicional(), reais("0.75"));
    EXPECT_EQ(t.KmTotal(), reais("175"));
}

TEST_F(DemoTarifaTest, TheWholeLinesManualFareWithThePontaGrossaFeeAndTheOnBoardService)
{
    trecho("0010", "0017");
    pedido.BuscarAdicionalLista = true;
    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
    EXPECT_EQ(t.Tarifa(), reais("135.90"));
    EXPECT_EQ(t.Tarifa(), celula("0010", "0017"));
    EXPECT_EQ(t.TarifaReferencial(), reais("140.00"));
    EXPECT_EQ(t.Seguro(), reais("2.80"));
    EXPECT_EQ(t.TaxaEmbarque(), reais("6.00"));
    EXPECT_EQ(t.Adicional(), reais("3.25")) << "the on-board service and the toll";
    // Only the on-board service is itemised; the toll counts in Adicional() but gets no entry
    // here.
    ASSERT_EQ(t.AdicionalLista().Count(), 1);
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Descricao, QStringLiteral("SERVIÇO DE BORDO"));
    EXPECT_EQ(t.Tarifa() + t.Seguro() + t.TaxaEmbarque() + t.Adicional(), reais("147.95"));
}

TEST_F(DemoTarifaTest, TheGridOfTheDemoLineStopAgainstStop)
{
    TKyClientDataSet grade;
    MontarGradeTarifa(c,
                      {.Linha_Codigo = QStringLiteral("00100"),
                       .Sentido = 0,
                       .TipoVeiculo_Id = t.TipoVeiculo(),
                       .DataVigencia = TDateTime::fromDate(2026, 1, 1)},
                      grade);
    QStringList campos;
    for (int i = 0; i < grade.FieldCount(); ++i)
        campos << grade.FieldAt(i).FieldName();
    EXPECT_EQ(campos.join(QLatin1Char(' ')), QStringLiteral("Nome Codigo 0010 0011 0012 0013 0014 0015 0016 0017"));
    ASSERT_EQ(grade.RecordCount(), 8);
    // Outbound: each stop to every stop after it, none before it.
    for (grade.First(); !grade.Eof(); grade.Next()) {
        const int linha = grade.RecNo();
        // RecNo counts from 1 and the first two columns are name and code, so column i belongs to
        // stop i - 1. In row 2, stop 0011, columns 2 and 3 are null (1 <= 2, 2 <= 2) and column 4
        // holds the fare to 0012.
        for (int i = 2; i < grade.FieldCount(); ++i)
            EXPECT_EQ(grade.FieldAt(i).IsNull(), i - 1 <= linha) << linha << " " << i;
    }
    // The loop left the dataset at its end. The first two rows are stops 0010 and 0011, so the
    // fares below are those of the two tests above.
    grade.First();
    EXPECT_EQ(grade.FieldByName("0017").AsCurrency(), reais("135.90"));
    grade.Next();
    EXPECT_EQ(grade.FieldByName("Nome").AsString(), QStringLiteral("RODOVIÁRIA DE CURITIBA"));
    EXPECT_EQ(grade.FieldByName("0014").AsCurrency(), reais("42.40"));
}

} // namespace demoTarifa
