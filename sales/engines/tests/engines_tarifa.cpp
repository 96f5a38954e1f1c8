/*
 * Prices journeys through the fare engine on a test database loaded with a small network and its
 * fares, and compares the outputs with known amounts. A table of cases feeds one parameterized
 * test; separate tests cover the fare grid, the add-on list, the exchange with the stored routine,
 * the look-ups of vehicle type and category, and errors. Each test fills a request and hands it to
 * one engine object, which runs on the data module's connection unless the test gives it another.
 * Request and engine keep their state between calls, so later look-ups in a test set only what
 * differs.
 */
#include "engines_support.h"

#include "KyQuery.h"
#include "KyTarifaTS.h"

#include <stdexcept>

namespace {

// Takes year, month and day in that order: data(2024, 6, 1) is the first day of the validity with
// the minimum fare.
TDateTime data(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

// GoogleTest builds a new object for each test, so the engine starts with no outputs and nothing
// remembered from the test before.
class TarifaTest : public VendaTest {
protected:
    void SetUp() override
    {
        // Has to come first: it opens the connections and inserts the states, sections, lines and
        // vehicle types that the fare statements update or refer to by Id.
        VendaTest::SetUp();
        // Called without arguments, so the resource and the charges beyond the fare are loaded
        // too; a test that wants the resource out has to deactivate it.
        exec(redeTarifas());
        // The engine gets a pointer to a connection held by the base class. Members of a derived
        // class are destroyed before those of its base, so the connection outlives the engine.
        t.setConnection(&dm.Connection);
    }

    // Sets the five route fields and leaves vehicle type, date and flags as they were. Origin and
    // destination are what is sold, the stops are where the passenger gets on and off: ("00010",
    // "0001", "0002", "0001", "0004") sells 0001-0002 to someone leaving at 0004. A stop left null
    // takes the section sold on its side.
    void trecho(const char* linha, const char* origem, const char* destino, const char* embarque = nullptr,
                const char* desembarque = nullptr)
    {
        pedido.Linha = QString::fromLatin1(linha);
        pedido.Origem = QString::fromLatin1(origem);
        pedido.Destino = QString::fromLatin1(destino);
        pedido.Embarque = QString::fromLatin1(embarque ? embarque : origem);
        pedido.Desembarque = QString::fromLatin1(desembarque ? desembarque : destino);
    }

    TKyTarifaTS t;
    // Its defaults matter to tests that don't set every field: vehicle type 0, the state line
    // searched, the add-on list not asked for.
    TConsultaTarifa pedido;
};

// One journey priced on the fixture's fare tables, after the statements that change them; an
// expected message means the look-up fails with it. Amounts as text, "0" for none.
struct CasoTarifa {
    const char* nome;
    // A single SQL statement run after the fares are loaded, or null to price on them unchanged.
    const char* preparo;
    // The stops may be null, which makes them the origin and destination.
    const char *linha, *origem, *destino, *embarque, *desembarque;
    int tipoVeiculo;
    int ano, mes, dia;
    bool estadual;
    // When set, the amounts below are not compared and can be left to their defaults; the test
    // then expects a zero fare with this text.
    const char* mensagem;
    // The cases fill these by position and they share one type, so a value added or moved in the
    // middle shifts the rest without a compile error. Each must be a text that Currency::parse
    // accepts, since reais dereferences its result.
    const char *linhaTarifa = "", *tarifaCalc = "0", *tarifa = "0", *referencial = "0", *seguro = "0",
               *taxaEmbarque = "0", *adicional = "0", *desconto = "0", *kmTotal = "0", *kmRecurso = "0",
               *recursoTipo = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoTarifa; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoTarifa& c, std::ostream* os)
{
    *os << c.nome;
}

// Adds the parameter to the fixture, so the whole set-up runs again for each case and a statement
// in preparo doesn't reach the next one.
class TarifaCasoTest : public TarifaTest, public ::testing::WithParamInterface<CasoTarifa> {};

// 0001-0002 for type 01 in the first validity: 300 km × 0.10 + 100 km × 0.15 = 45.00; type 02:
// 36.00 + 18.00 = 54.00 with a manual outbound fare of 57.05 (referential 60.00). Add-ons outbound
// 7.50 (the insurance kind is not one, the authority keeping an insurance table), return 1.50;
// the plazas at Ponta Grossa 10.00 + 2.40 outbound, 9.00 + 2.40 back, 11.00 outbound from May.
const CasoTarifa casosTarifa[] = {
    {"ComputedFareWithItsParts",
     nullptr,
     "00010",
     "0001",
     "0002",
     nullptr,
     nullptr,
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "45",
     "45",
     "45",
     "3.20",
     "7.00",
     "19.90",
     "0",
     "400",
     "0",
     ""},
    {"NewerValidityWithItsMinimumFareFeesAndToll",
     nullptr,
     "00010",
     "0001",
     "0002",
     nullptr,
     nullptr,
     1,
     2024,
     7,
     1,
     true,
     nullptr,
     "00010",
     "49.50",
     "50.00",
     "50.00",
     "3.20",
     "7.70",
     "20.40",
     "0",
     "400",
     "0",
     ""},
    {"ManualFareOverTheComputedOne",
     nullptr,
     "00010",
     "0001",
     "0002",
     nullptr,
     nullptr,
     2,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "54",
     "57.05",
     "60",
     "3.20",
     "7.00",
     "19.90",
     "0",
     "400",
     "0",
     ""},
    {"ManualFareNotGrossedUpButRounded",
     "UPDATE PoderConcedente SET IncideICMS = 1, Arredonda = 1 WHERE Id = 1",
     "00010",
     "0001",
     "0002",
     nullptr,
     nullptr,
     2,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "54",
     "57.10",
     "60",
     "3.20",
     "7.00",
     "19.90",
     "0",
     "400",
     "0",
     ""},
    {"IcmsOfTheStateLeftFrom",
     "UPDATE PoderConcedente SET IncideICMS = 1 WHERE Id = 1",
     "00010",
     "0001",
     "0002",
     nullptr,
     nullptr,
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "45",
     "51.14",
     "51.14",
     "3.20",
     "7.00",
     "19.90",
     "0",
     "400",
     "0",
     ""},
    {"IcmsRoundedToOneDecimal",
     "UPDATE PoderConcedente SET IncideICMS = 1, Arredonda = 1 WHERE Id = 1",
     "00010",
     "0001",
     "0002",
     nullptr,
     nullptr,
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "45",
     "51.10",
     "51.10",
     "3.20",
     "7.00",
     "19.90",
     "0",
     "400",
     "0",
     ""},
    {"IcmsOfTheLinesIcmsState",
     "UPDATE PoderConcedente JOIN Linha SET IncideICMS = 1, UF_Id_ICMS = 2 WHERE PoderConcedente.Id = 1 AND Linha.Id = "
     "1",
     "00010",
     "0001",
     "0002",
     nullptr,
     nullptr,
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "45",
     "55.90",
     "55.90",
     "3.20",
     "7.00",
     "19.90",
     "0",
     "400",
     "0",
     ""},
    {"ReturnDirectionWithItsAddOnsTollAndTheLargestFee",
     nullptr,
     "00010",
     "0002",
     "0001",
     nullptr,
     nullptr,
     2,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "54",
     "54",
     "54",
     "3.20",
     "3.00",
     "12.90",
     "0",
     "400",
     "0",
     ""},
    {"ReturnDirectionWithTheIcmsOfItsState",
     "UPDATE PoderConcedente SET IncideICMS = 1 WHERE Id = 1",
     "00010",
     "0002",
     "0001",
     nullptr,
     nullptr,
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "45",
     "55.90",
     "55.90",
     "3.20",
     "3.00",
     "12.90",
     "0",
     "400",
     "0",
     ""},
    {"ShorterItineraryWithItsFeeAndInsuranceBandAndNoPlaza",
     nullptr,
     "00010",
     "0001",
     "0004",
     nullptr,
     nullptr,
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "32.50",
     "32.50",
     "32.50",
     "2.50",
     "5.00",
     "0",
     "0",
     "300",
     "0",
     ""},
    {"TollTimesTheAuthoritysIndex",
     "UPDATE PoderConcedente SET PedagioIndice = 0.5 WHERE Id = 1",
     "00010",
     "0001",
     "0002",
     nullptr,
     nullptr,
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "45",
     "45",
     "45",
     "3.20",
     "7.00",
     "13.70",
     "0",
     "400",
     "0",
     ""},
    {"ResourceSellsTheJourneyAsItsOriginAndDestination",
     nullptr,
     "00010",
     "0001",
     "0002",
     "0001",
     "0004",
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "45",
     "45",
     "45",
     "2.50",
     "5.00",
     "7.50",
     "12.50",
     "300",
     "400",
     "Cheia"},
    {"NetResourceTakesItsDiscountIntoTheFare",
     "UPDATE LinhaRecurso SET TipoTarifa = 'Líquida'",
     "00010",
     "0001",
     "0002",
     "0001",
     "0004",
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "45",
     "32.50",
     "45",
     "2.50",
     "5.00",
     "7.50",
     "0",
     "300",
     "400",
     "Líquida"},
    {"InactiveResourceLeavesTheJourneysOwnFare",
     "UPDATE LinhaRecurso SET Ativo = 0",
     "00010",
     "0001",
     "0002",
     "0001",
     "0004",
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00010",
     "32.50",
     "32.50",
     "32.50",
     "2.50",
     "5.00",
     "0",
     "0",
     "300",
     "0",
     ""},
    {"StateLineWithItsInsuranceAddOnAndTheLinesToll",
     nullptr,
     "00010",
     "0004",
     "0002",
     nullptr,
     nullptr,
     1,
     2024,
     3,
     1,
     true,
     nullptr,
     "00020",
     "20",
     "20",
     "20",
     "1.10",
     "0",
     "12.40",
     "0",
     "100",
     "0",
     ""},
    {"StateLineOnlyWhenAsked", nullptr, "00010", "0004", "0002", nullptr, nullptr, 1, 2024, 3, 1, false,
     "Tarifa não cadastrada para o trecho 0004 x 0002 da linha 00010."},
    {"StateLineWithoutAPrefixOfTheVehicleType", nullptr, "00010", "0004", "0002", nullptr, nullptr, 2, 2024, 3, 1, true,
     "A linha 00020 não tem prefixo para o tipo de veículo Executivo."},
    {"NoValidityYet", nullptr, "00010", "0001", "0002", nullptr, nullptr, 1, 2023, 12, 31, true,
     "Não há vigência de tarifa da linha 00010 em 31/12/2023."},
    {"ValidityWithoutCoefficients", nullptr, "00010", "0001", "0002", nullptr, nullptr, 1, 2025, 2, 1, true,
     "Tarifa não cadastrada para o trecho 0001 x 0002 da linha 00010."},
    {"NoItinerary", nullptr, "00010", "0001", "0003", nullptr, nullptr, 1, 2024, 3, 1, true,
     "Tarifa não cadastrada para o trecho 0001 x 0003 da linha 00010."},
    {"UnknownLine", nullptr, "00099", "0001", "0002", nullptr, nullptr, 1, 2024, 3, 1, true,
     "Linha não cadastrada: 00099."},
};

TEST_P(TarifaCasoTest, PricesTheJourney)
{
    const CasoTarifa& c = GetParam();
    if (c.preparo)
        exec({QString::fromUtf8(c.preparo)});
    trecho(c.linha, c.origem, c.destino, c.embarque, c.desembarque);
    pedido.TipoVeiculo = c.tipoVeiculo;
    pedido.DataOperacao = data(c.ano, c.mes, c.dia);
    pedido.BuscarLinhaEstadual = c.estadual;
    if (c.mensagem) {
        EXPECT_FALSE(t.Busca(pedido));
        EXPECT_EQ(t.MsgErro(), QString::fromUtf8(c.mensagem));
        // A failed look-up leaves no amount that a sale could take for a fare.
        EXPECT_EQ(t.Tarifa(), Currency());
        return;
    }
    // Stops here on failure, as the outputs below mean nothing without a fare found.
    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
    // Differs from the line asked for when the state line gives the fare: 0004-0002 is no
    // itinerary of 00010, so the look-up goes on to 00020.
    EXPECT_EQ(t.LinhaTarifa(), QString::fromLatin1(c.linhaTarifa));
    // The coefficients' result before minimum fare, manual fare, tax and rounding. In July 2024:
    // 300 × 0.11 + 100 × 0.165 = 49.50, which the minimum then lifts to a fare of 50.00.
    EXPECT_EQ(t.TarifaCalc(), reais(c.tarifaCalc));
    // The tax is contained in the price, so the fare is divided by what remains after it: 45 /
    // 0.88 = 51.14 leaving SP, 45 / 0.805 = 55.90 leaving PR. Rounding to one decimal makes 51.14
    // into 51.10 and the manual 57.05 into 57.10.
    EXPECT_EQ(t.Tarifa(), reais(c.tarifa));
    // Comes from the manual fare's own referential value when there is one (60 beside 57.05), and
    // stays at 45 when a net resource lowers the fare to 32.50.
    EXPECT_EQ(t.TarifaReferencial(), reais(c.referencial));
    // The band is the first whose limit covers the distance travelled: 400 km falls in the one up
    // to 600 (3.20), 300 km in the one up to 350 (2.50). Authority 2 has no table, so the
    // insurance add-on of its itinerary counts instead, 1.10.
    EXPECT_EQ(t.Seguro(), reais(c.seguro));
    // Charged by the section of boarding. 0002 has a single band, up to 100 km, and a 400 km
    // journey beyond it pays that largest one, 3.00.
    EXPECT_EQ(t.TaxaEmbarque(), reais(c.taxaEmbarque));
    // Outbound 6.00 + 1.50 + 12.40 of toll = 19.90. The authority's index scales the toll alone:
    // with 0.5 it is 7.50 + 6.20 = 13.70.
    EXPECT_EQ(t.Adicional(), reais(c.adicional)) << "add-ons and toll";
    // The fare sold less that of the stretch travelled: 45.00 - 32.50 = 12.50. A net resource has
    // already taken it off the fare, so it shows 0 here.
    EXPECT_EQ(t.DescontoRecurso(), reais(c.desconto));
    // The distance between the stops, 300 when boarding at 0001 and leaving at 0004, even if
    // 0001-0002 is sold.
    EXPECT_EQ(t.KmTotal(), reais(c.kmTotal));
    // The distance of the journey sold through a resource, 400 in the same example, and 0 when
    // none applies.
    EXPECT_EQ(t.KmRecurso(), reais(c.kmRecurso));
    EXPECT_EQ(t.RecursoTipo(), QString::fromUtf8(c.recursoTipo));
    EXPECT_EQ(t.AdicionalLista().Count(), 0) << "not asked for";
}

// The case's name becomes part of the test's name, so each must be unique and made of ASCII
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Casos, TarifaCasoTest, ::testing::ValuesIn(casosTarifa),
                         [](const auto& info) { return std::string(info.param.nome); });

// The fare grid reads the cells of one direction, vehicle type and validity date from the same
// view; each cell is what the sale charges for that itinerary in that direction on that date.
TEST_F(TarifaTest, TheFareGridsCellsAreTheSalesFares)
{
    // With tax and rounding on, both sides must agree after those steps too, and the two
    // directions differ: 0001-0002 for type 01 from January is 51.10 outbound and 55.90 back.
    exec({QStringLiteral("UPDATE PoderConcedente SET IncideICMS = 1, Arredonda = 1"),
          QStringLiteral("UPDATE LinhaRecurso SET Ativo = 0")});
    // Counts the cells compared. If the query returned no rows the loops would pass without
    // checking anything; the total at the end rules that out.
    int celulas = 0;
    for (int sentido : {0, 1}) {
        for (int tipo : {1, 2}) {
            // The query matches the validity by equality, so these have to be the exact first
            // days; a date inside a validity would find no rows.
            for (const TDateTime vigencia : {data(2024, 1, 1), data(2024, 6, 1)}) {
                auto grade = KyOpenQuery(dm.Connection, QStringLiteral(R"(
                    SELECT Codigo_Inicial, Codigo_Final, Tarifa
                      FROM ViewTarifaItinerario
                     WHERE Sentido = :Sentido AND Linha_Codigo = :Linha_Codigo AND TipoVeiculo_Id = :TipoVeiculo_Id
                       AND VigenciaTarifaData = :DataVigencia
                     ORDER BY Position)"),
                                         {{"Sentido", sentido},
                                          {"Linha_Codigo", QStringLiteral("00010")},
                                          {"TipoVeiculo_Id", tipo},
                                          {"DataVigencia", vigencia, ftDate}});
                for (; !grade->Eof(); grade->Next()) {
                    // Kept in named variables because trecho takes plain pointers, which are good
                    // only while these arrays live.
                    const QByteArray a = grade->FieldByName("Codigo_Inicial").AsString().toLatin1();
                    const QByteArray b = grade->FieldByName("Codigo_Final").AsString().toLatin1();
                    // The view names an itinerary's ends in the outbound order for both
                    // directions, so the return is asked for with the two swapped.
                    if (sentido == 0)
                        trecho("00010", a.constData(), b.constData());
                    else
                        trecho("00010", b.constData(), a.constData());
                    pedido.TipoVeiculo = tipo;
                    pedido.DataOperacao = vigencia;
                    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
                    EXPECT_EQ(grade->FieldByName("Tarifa").AsCurrency(), t.Tarifa())
                        << a.constData() << " " << b.constData() << " sentido " << sentido << " tipo " << tipo;
                    ++celulas;
                }
            }
        }
    }
    EXPECT_EQ(celulas, 16) << "two itineraries, two directions, two vehicle types, two validities";
}

TEST_F(TarifaTest, AddOnsOfTheFaresItineraryAndDirectionElseOfTheRequestedLinesOriginAndDestination)
{
    trecho("00010", "0001", "0002");
    pedido.TipoVeiculo = 1;
    pedido.DataOperacao = data(2024, 3, 1);
    // Stays set for every look-up below, since they share the request.
    pedido.BuscarAdicionalLista = true;
    ASSERT_TRUE(t.Busca(pedido));
    ASSERT_EQ(t.AdicionalLista().Count(), 2) << "the insurance kind is not listed";
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Id, 1);
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Descricao, QStringLiteral("Travessia de balsa"));
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Valor, reais("6.00"));
    EXPECT_EQ(t.AdicionalLista().GetItem(1)->Valor, reais("1.50"));

    trecho("00010", "0002", "0001");
    ASSERT_TRUE(t.Busca(pedido));
    // The crossing is marked for outbound only, which leaves the cleaning fee, Id 2.
    ASSERT_EQ(t.AdicionalLista().Count(), 1) << "the return's add-ons";
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Id, 2);

    // The fare of Ponta Grossa - Curitiba comes from the state line, whose itinerary has only an
    // insurance add-on: the requested line's add-ons for origin and destination are listed.
    trecho("00010", "0001", "0002", "0004", "0002");
    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
    EXPECT_EQ(t.LinhaTarifa(), QStringLiteral("00020"));
    // The two are the crossing and the cleaning fee of 0001-0002, although the passenger boards at
    // 0004.
    ASSERT_EQ(t.AdicionalLista().Count(), 2);

    TKyTarifaTSAdicionalLista copia;
    copia.Assign(t.AdicionalLista());
    ASSERT_EQ(copia.Count(), 2);
    EXPECT_EQ(copia.GetItem(1)->Descricao, QStringLiteral("Taxa de limpeza"));

    // The validity in force on the date: from June only the crossing, both ways.
    trecho("00010", "0002", "0001");
    pedido.DataOperacao = data(2024, 7, 1);
    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
    ASSERT_EQ(t.AdicionalLista().Count(), 1);
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Valor, reais("7.00"));

    // A stretch of the line itself without add-ons: the second call would repeat the first one's
    // arguments, so the list is asked for once.
    int chamadas = 0;
    // The hook sees the text of each statement sent on this connection; contains() adds 1 for a
    // call of the add-on routine and 0 for others.
    dm.Connection.OnTrace = [&](const QString& sql) {
        chamadas += sql.contains(QStringLiteral("CALL Proc_ConsTarifaAdicional"));
    };
    trecho("00010", "0001", "0004");
    pedido.DataOperacao = data(2024, 3, 1);
    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
    EXPECT_EQ(t.AdicionalLista().Count(), 0);
    EXPECT_EQ(chamadas, 1);
    // The hook holds a reference to a local counter, and the connection outlives this function, so
    // it must be cleared before the end.
    dm.Connection.OnTrace = {};

    // A section no itinerary has lists nothing.
    KyExecSQL(dm.Connection, QStringLiteral("CALL Proc_ConsTarifaAdicional('00010', '0001', '9999', 1, '2024-03-01')"));
    // The routine leaves its rows in a table of its own name, so they are read on the connection
    // that called it.
    EXPECT_EQ(KyScalar(dm.Connection, QStringLiteral("SELECT COUNT(*) FROM Proc_ConsTarifaAdicional")).toInt(), 0);
}

// The engine's side of the exchange, against a fare routine that answers "ok" in lower case and
// gives back in Linha what it was sent: stops and flags as set, no add-on routine without the flag.
TEST_F(TarifaTest, TheEngineSendsItsInputsAsTheyAreAndTakesTheTollIntoTheAddOn)
{
    // The first statement clears what an interrupted run may have left, or the creation would
    // fail. The routine joins its inputs into one text, so a single comparison checks them all and
    // their order.
    exec({QStringLiteral("DROP DATABASE IF EXISTS tarifa_eco"), QStringLiteral("CREATE DATABASE tarifa_eco"),
          QStringLiteral(R"(
            CREATE PROCEDURE tarifa_eco.Proc_ConsTarifa(
                IN pLinha VARCHAR(10), IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10), IN pEmbarque VARCHAR(10),
                IN pDesembarque VARCHAR(10), IN pTipoVeiculo INT, IN pDataOperacao DATE, IN pBuscarLinhaEstadual INT,
                IN pBuscarTarifaAdicional INT)
            BEGIN
                DROP TEMPORARY TABLE IF EXISTS Proc_ConsTarifa;
                CREATE TEMPORARY TABLE Proc_ConsTarifa AS
                SELECT 'ok' AS Mensagem,
                       CONCAT_WS('|', pLinha, pOrigem, pDestino, CONCAT('[', pEmbarque, ']'),
                                 CONCAT('[', pDesembarque, ']'), pTipoVeiculo, pDataOperacao, pBuscarLinhaEstadual,
                                 pBuscarTarifaAdicional) AS Linha,
                       10.00 AS TarifaCalc, 11.00 AS Tarifa, 12.00 AS TarifaReferencial, 1.00 AS Seguro,
                       2.00 AS TaxaEmbarque, 2.25 AS Adicional, 0.75 AS Pedagio, 0.50 AS DescontoRecurso,
                       120.5 AS KmTotal, 0 AS KmRecurso, 11.50 AS TarifaAntesDoRecurso, 'Cheia' AS TipoRecurso;
            END)")});
    TKyZConnection eco;
    // This connection's default database holds the echo routine, so the engine's unchanged call
    // reaches it instead of the real one.
    eco.setParams(KyTestDb::instance().params(QStringLiteral("tarifa_eco")));
    eco.Connect();
    t.setConnection(&eco);
    // The fields are set directly, not through trecho, which would copy origin and destination
    // into the empty stops.
    pedido.Linha = QStringLiteral("00010");
    pedido.Origem = QStringLiteral("0001");
    pedido.Destino = QStringLiteral("0002");
    pedido.DataOperacao = data(2024, 3, 1);
    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
    // In MySQL, CONCAT with a NULL gives NULL and CONCAT_WS skips it, so a stop sent as NULL would
    // vanish from the text; [] shows that an empty text arrived. The numbers after the stops are
    // the vehicle type and, past the date, the two flags.
    EXPECT_EQ(t.LinhaTarifa(), QStringLiteral("00010|0001|0002|[]|[]|0|2024-03-01|1|0"))
        << "empty stops as empty texts, not the origin and destination";
    // 2.25 + 0.75 = 3.00.
    EXPECT_EQ(t.Adicional(), reais("3.00")) << "the add-on and the toll";
    // Taken as the routine gives it: the discount of 0.50 is not subtracted again, nor is the
    // 11.50 from before the resource used.
    EXPECT_EQ(t.Tarifa(), reais("11.00"));
    EXPECT_EQ(t.KmTotal(), reais("120.5"));
    EXPECT_EQ(t.RecursoTipo(), QStringLiteral("Cheia"));
    EXPECT_EQ(t.AdicionalLista().Count(), 0);

    pedido.BuscarLinhaEstadual = false;
    pedido.BuscarAdicionalLista = true;
    // The fare routine still succeeds; the add-on call after it fails, and that makes the whole
    // look-up fail.
    EXPECT_FALSE(t.Busca(pedido)) << "this database has no add-on routine";
    EXPECT_EQ(t.LinhaTarifa(), QStringLiteral("00010|0001|0002|[]|[]|0|2024-03-01|0|1"))
        << "the outputs read before the failure stay";
    EXPECT_FALSE(t.MsgErro().isEmpty());
    exec({QStringLiteral("DROP DATABASE tarifa_eco")});
}

TEST_F(TarifaTest, CategoryAndVehicleTypeResolveEachOtherAndRefuseUnknownOnes)
{
    int comandos = 0;
    // Counts every statement on the connection, so an unchanged count means the answer came from
    // the engine's memory.
    dm.Connection.OnTrace = [&](const QString&) { ++comandos; };
    t.setCategoria(QStringLiteral("02"));
    EXPECT_EQ(comandos, 1);
    t.setCategoria(QStringLiteral("02"));
    EXPECT_EQ(comandos, 1) << "the same category is not looked up again";
    // Category 02 has already resolved to type 2, so setting the current type again needs no
    // query.
    t.setTipoVeiculo(2);
    EXPECT_EQ(comandos, 1);
    t.setCategoria(QStringLiteral("01"));
    t.setCategoria(QStringLiteral("02"));
    t.setCategoria(QStringLiteral("01"));
    // Only the first use of 01 went to the database; going back to 02 and then to 01 did not.
    EXPECT_EQ(comandos, 2) << "a category met before is not looked up again";
    EXPECT_EQ(t.TipoVeiculo(), 1);
    t.setTipoVeiculo(2);
    EXPECT_EQ(t.Categoria(), QStringLiteral("02"));
    // Type 2 was known only as the result of a category, so asking by type costs its own query.
    EXPECT_EQ(comandos, 3) << "types are remembered apart from categories";
    t.setTipoVeiculo(1);
    t.setTipoVeiculo(2);
    // Type 1 is new as a type and adds one; type 2 is remembered from just above.
    EXPECT_EQ(comandos, 4);

    EXPECT_EQ(erroDe([&] { t.setCategoria(QStringLiteral("99")); }), QStringLiteral("Categoria não cadastrada: 99"));
    // A refused value must leave the pair as it was, here type 2 with category 02, or a later
    // look-up could price with a mismatched pair.
    EXPECT_EQ(t.TipoVeiculo(), 2);
    EXPECT_EQ(t.Categoria(), QStringLiteral("02"));
    EXPECT_EQ(erroDe([&] { t.setTipoVeiculo(77); }), QStringLiteral("Tipo de veículo não cadastrado: 77"));
    EXPECT_EQ(t.Categoria(), QStringLiteral("02"));
    EXPECT_EQ(t.MsgErro(), QString()) << "the setters leave the look-up's message alone";
    // Cleared because the hook refers to the local counter.
    dm.Connection.OnTrace = nullptr;
}

TEST_F(TarifaTest, ADatabaseErrorIsCaughtIntoTheMessage)
{
    trecho("00010", "0001", "0002");
    // Never given parameters nor opened, so the first statement on it fails.
    TKyZConnection fechada;
    t.setConnection(&fechada);
    EXPECT_EQ(t.Connection(), &fechada);
    EXPECT_FALSE(t.Busca(pedido));
    EXPECT_FALSE(t.MsgErro().isEmpty());
}

// Only the system's own errors become the look-up's message; a programming error raised inside
// the look-up goes through instead of reading as a fare not available.
TEST_F(TarifaTest, OnlyTheSystemsErrorsBecomeTheMessage)
{
    trecho("00010", "0001", "0002");
    pedido.TipoVeiculo = 1;
    pedido.DataOperacao = data(2024, 3, 1);
    ASSERT_TRUE(t.Busca(pedido)) << t.MsgErro().toStdString();
    const Currency tarifa = t.Tarifa();

    // The hook runs while a statement is being sent, so what it throws arises inside the look-up,
    // as a defect there would.
    dm.Connection.OnTrace = [](const QString&) { throw std::logic_error("defeito"); };
    EXPECT_THROW(t.Busca(pedido), std::logic_error);
    dm.Connection.OnTrace = [](const QString&) { throw Exception(QStringLiteral("Recusada pelo sistema.")); };
    EXPECT_FALSE(t.Busca(pedido));
    EXPECT_EQ(t.MsgErro(), QStringLiteral("Recusada pelo sistema."));
    // Without this the look-up below would be refused as well.
    dm.Connection.OnTrace = nullptr;

    // Neither exception may leave the engine or the connection unusable: the same request has to
    // give the same fare as before.
    ASSERT_TRUE(t.Busca(pedido)) << "the engine answers again: " << t.MsgErro().toStdString();
    EXPECT_EQ(t.Tarifa(), tarifa);
}

} // namespace
