// The data module's combined fare-and-discount look-up over the real engines.

#include "engines_support.h"
#include "KyTestDescontos.h"

#include "uRegistros.h"

namespace {

// The fixture's fare tables with manual fares for type 01 on 0001-0002 of 50.00 from January and
// 80.00 from June (referential 60.00 and 90.00) and ten more kinds of add-on there; the itinerary
// 0002-0003 of line 00020 with a manual fare of 33.35.
class TarifaDescontoTest : public VendaTest {
protected:
    // The base fixture comes first, then every row goes in as one batch. Itinerary 4 is inserted
    // ahead of the manual fares because the last of those refers to it by id.
    void SetUp() override
    {
        VendaTest::SetUp();
        QStringList sql = redeTarifas();
        sql << QStringLiteral(
            "INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id,"
            " Position) VALUES (4, 2, 2, 3, 2)")
            << QStringLiteral(
                   "INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
                   " ValorIdaReferencial) VALUES (1, 1, 1, 50, 60), (2, 1, 1, 80, 90), (3, 3, 4, 33.35, 40)");
        // Kinds 4 to 13 are worth 4.25 to 13.25, that is 85.00 plus ten times 0.25, so 87.50 in
        // all. QString::arg fills both %1 markers of a statement, so the id also becomes the whole
        // part of the value.
        for (int i = 4; i <= 13; ++i) {
            sql << QStringLiteral("INSERT INTO TipoAdicionalTarifa (Id, Descricao) VALUES (%1, 'Adicional %1')").arg(i);
            sql << QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id,"
                                  " TipoAdicionalTarifa_Id, Valor, Ida, Volta) VALUES (1, 1, %1, %1.25, 1, 0)")
                       .arg(i);
        }
        exec(sql);
        // Ticketed and boarding stretch start out equal. A test that needs them apart, or another
        // stretch, changes the fields before it searches.
        trecho.Origem_Codigo = trecho.Embarque_Codigo = QStringLiteral("0001");
        trecho.Destino_Codigo = trecho.Desembarque_Codigo = QStringLiteral("0002");
    }

    // Adds a confirmed rule and ties it to a line. The third argument is the line's Id, not the
    // code that buscar takes: "1" goes with 00010 and "2" with 00020. The fare kind is read as
    // UTF-8 because "Líquida" has an accent. MAX(Id) picks the rule just inserted, so the two
    // statements must stay in this order.
    void regra(const char* tipoTarifa, const char* percentual, const char* linha = "1")
    {
        exec({QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem)"
                             " VALUES ('PROMO', %1, 'Efetivo', 1, '%2', 'PROMOCAO')")
                  .arg(QString::fromLatin1(percentual), QString::fromUtf8(tipoTarifa)),
              QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id) SELECT MAX(Id), %1 FROM Desconto")
                  .arg(QString::fromLatin1(linha))});
        KyFrequenciaVendaDescontos();
    }

    // Searches as a plain trip: the empty whole journey and the final 0 mean no connection. The
    // fixed 10 May falls in the fare from January and the departure is 20 May at 08:30; a null
    // travel date leaves 10 May to choose the fare.
    TTarifaDesconto buscar(const char* linha = "00010", bool idosoParcial = false, TDateTime viagem = TDateTime(),
                           const QString& categoria = QStringLiteral("01"))
    {
        return dm.BuscarTarifaDesconto(trecho, TItinerarioTarifaDesconto{}, QString::fromLatin1(linha), categoria,
                                       QStringLiteral("Ida"), QString(), 12, TDateTime::fromDate(2024, 5, 10), viagem,
                                       TDateTime::fromDateTime(2024, 5, 20, 8, 30), false, idosoParcial, 0);
    }

    TItinerarioTarifaDesconto trecho;
};

TEST_F(TarifaDescontoTest, ANetRuleTakesTheDiscountIntoTheFare)
{
    // The line's resource sells 0001-0004 as 0001-0002: its discount down to 32.50 comes along.
    regra("Líquida", "10");
    // Only the alighting section moves, so the passenger rides to 0004 on a ticket to 0002 and the
    // resource applies.
    trecho.Desembarque_Codigo = QStringLiteral("0004");
    const TTarifaDesconto t = buscar();
    // Ten per cent of 50.00 is 5.00, already taken off here. The separate discount is therefore
    // zero, or it would count twice, and TarifaSemCalculo still holds the 50.00.
    EXPECT_EQ(t.Tarifa, reais("45.00"));
    EXPECT_EQ(t.TarifaReal, reais("45.00"));
    EXPECT_EQ(t.DescontoEfetivo, Currency());
    EXPECT_EQ(t.TarifaSemCalculo, reais("50.00"));
    EXPECT_EQ(t.TarifaReferencial, reais("60.00"));
    EXPECT_EQ(t.TipoDesconto, QStringLiteral("Efetivo"));
    EXPECT_EQ(t.TipoTarifa, QStringLiteral("Líquida"));
    EXPECT_EQ(t.MsgDesconto, QStringLiteral("PROMOCAO"));
    EXPECT_EQ(t.Seguro, reais("2.50"));
    EXPECT_EQ(t.TaxaEmbarque, reais("5.50"));
    EXPECT_EQ(t.Adicional, reais("95.00")) << "7.50 and the ten more, no plaza before Ponta Grossa";
    // The fare of 50.00 less the resource's 32.50.
    EXPECT_EQ(t.DescontoRecurso, reais("17.50"));
    EXPECT_EQ(t.TipoRecurso, QStringLiteral("Cheia"));
    // Twelve kinds of add-on: the first eleven fit the record.
    const int ids[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Kind 3 has no value on this stretch, so the list steps from 2 to 4. Kind 13 finds no place
    // in it, yet its 13.25 is part of the 95.00 total.
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(t.AdicionalListaId[i], ids[i]);
    EXPECT_DOUBLE_EQ(t.AdicionalListaValor[0], 6.0);
    EXPECT_DOUBLE_EQ(t.AdicionalListaValor[10], 12.25);
}

TEST_F(TarifaDescontoTest, AFullFareRuleShowsTheDiscountRoundedHalfAwayFromZero)
{
    regra("Cheia", "10", "2");
    trecho.Origem_Codigo = trecho.Embarque_Codigo = QStringLiteral("0002");
    trecho.Destino_Codigo = trecho.Desembarque_Codigo = QStringLiteral("0003");
    const TTarifaDesconto t = buscar("00020");
    EXPECT_EQ(t.Tarifa, reais("33.35"));
    EXPECT_EQ(t.TarifaReal, reais("33.35"));
    // Ten per cent of 33.35 lies halfway between 3.33 and 3.34 and goes up. With a full-fare rule
    // the fare itself stays whole and the discount is reported beside it.
    EXPECT_EQ(t.DescontoEfetivo, reais("3.34")) << "3.335";
    EXPECT_EQ(t.TipoTarifa, QStringLiteral("Cheia"));
    EXPECT_EQ(t.AdicionalListaId, TArrayInteger11{}) << "no add-on total";
}

TEST_F(TarifaDescontoTest, APartialSeniorTicketGetsHalfTheReferenceFareAndNoDiscount)
{
    regra("Líquida", "10");
    // The same rule brings an ordinary ticket down to 45.00. Here the fare stays at 50.00, the
    // reference fare of 60.00 is halved to 30.00, and TarifaReal carries the undivided 60.00.
    const TTarifaDesconto t = buscar("00010", true);
    EXPECT_EQ(t.Tarifa, reais("50.00"));
    EXPECT_EQ(t.DescontoEfetivo, Currency());
    EXPECT_EQ(t.TipoDesconto, QString());
    EXPECT_EQ(t.TarifaReferencial, reais("30.00"));
    EXPECT_EQ(t.TarifaReal, reais("60.00"));
    EXPECT_EQ(t.TipoTarifa, QStringLiteral("Líquida")) << "the rule's fare kind all the same";
}

TEST_F(TarifaDescontoTest, TheTravelDatesFareWhileTheSaleByTravelDateRuleHolds)
{
    const TDateTime viagem = TDateTime::fromDateTime(2024, 6, 15, 8, 30);
    // Without the rule the travel date is passed but has no effect: 10 May still decides, although
    // 15 June lies in the 80.00 period.
    EXPECT_EQ(buscar("00010", false, viagem).Tarifa, reais("50.00"));
    // The rule's period, 1 to 30 June, contains the travel date but not 10 May.
    exec({QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal) VALUES (900, '2024-06-01', '2024-06-30')"),
          QStringLiteral("INSERT INTO RegrasPorData (Id, Tipo, TipoBloqueio) VALUES (900, 2, 3)"),
          QStringLiteral("INSERT INTO RegrasPorDataVigencia (RegrasPorData_Id, Vigencia_Id) VALUES (900, 900)")});
    EXPECT_EQ(buscar("00010", false, viagem).Tarifa, reais("80.00"));
    EXPECT_EQ(buscar("00010", false, TDateTime()).Tarifa, reais("50.00")) << "no travel date";
}

TEST_F(TarifaDescontoTest, WithinAFareMemoryTheStretchsFareIsReadOnceAndItsDiscountEveryTime)
{
    EXPECT_EQ(buscar().Tarifa, reais("50.00"));
    {
        // The memory lasts as long as this object. The look-up before it ran outside any scope, so
        // the next one is what fills it.
        const TDM::TMemoriaTarifa memoria(dm);
        EXPECT_EQ(buscar().Tarifa, reais("50.00"));
        // Changed after the fare was remembered, so 50.00 can now come only from the memory and
        // 55.00 only from the table.
        exec({QStringLiteral("UPDATE TarifaManual SET ValorIda = 55 WHERE VigenciaTarifa_Id = 1")});
        regra("Cheia", "10");
        {
            const TDM::TMemoriaTarifa dentro(dm);
            const TTarifaDesconto t = buscar();
            EXPECT_EQ(t.Tarifa, reais("50.00")) << "the fare remembered";
            // Ten per cent of the remembered 50.00; worked out on the table's new fare it would be
            // 5.50.
            EXPECT_EQ(t.DescontoEfetivo, reais("5.00")) << "the discount searched again";
        }
        EXPECT_EQ(buscar().Tarifa, reais("50.00")) << "an inner scope's end forgets nothing";
        // The category is part of what a remembered fare is found by, so 02 does not get the fare
        // kept for 01.
        EXPECT_EQ(buscar("00010", false, TDateTime(), QStringLiteral("02")).Tarifa, reais("55.00"))
            << "another category is read, with the new value";
    }
    EXPECT_EQ(buscar().Tarifa, reais("55.00")) << "read again once the memory is gone";
}

// A connection's discount (a rule exclusive to connections) is given on the stretch of the leg that
// issues it, named by its trip: searched over the connection's whole journey. A stretch on another
// departure of the line is priced as a plain trip.
TEST_F(TarifaDescontoTest, TheLegThatIssuesAConnectionsDiscountTakesTheConnectionsRule)
{
    regra("Cheia", "20");
    // Trip 7 leaves on the day and time the search below passes; trip 8 is the same timetable one
    // day later.
    exec({QStringLiteral("UPDATE Desconto SET ExclusivoConexao = 1"),
          QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '08:30')"),
          QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES"
                         " (7, 1, '2024-05-20', '08:30'), (8, 1, '2024-05-21', '08:30')")});
    // The whole journey runs to 0003, beyond the leg's own 0001-0002, so the two itineraries
    // handed over differ.
    TItinerarioTarifaDesconto viagemToda;
    viagemToda.Origem_Codigo = viagemToda.Embarque_Codigo = QStringLiteral("0001");
    viagemToda.Destino_Codigo = viagemToda.Desembarque_Codigo = QStringLiteral("0003");
    const auto buscarConexao = [&](int viagemConexao) {
        return dm.BuscarTarifaDesconto(trecho, viagemToda, QStringLiteral("00010"), QStringLiteral("01"),
                                       QStringLiteral("Ida"), QString(), 12, TDateTime::fromDate(2024, 5, 10),
                                       TDateTime(), TDateTime::fromDateTime(2024, 5, 20, 8, 30), false, false,
                                       viagemConexao);
    };
    // Twenty per cent of 50.00.
    EXPECT_EQ(buscarConexao(7).DescontoEfetivo, reais("10.00"));
    EXPECT_EQ(buscarConexao(7).TipoDesconto, QStringLiteral("Efetivo"));
    EXPECT_EQ(buscarConexao(8).DescontoEfetivo, Currency()) << "the leg is another departure";
    // The whole journey is still passed here, so it is the missing trip that rules the discount
    // out.
    EXPECT_EQ(buscarConexao(0).DescontoEfetivo, Currency()) << "no connection";
    EXPECT_EQ(buscar().DescontoEfetivo, Currency()) << "a plain trip takes no connection's rule";
}

TEST_F(TarifaDescontoTest, AMissingFareOrCategoryIsRaised)
{
    // The destination stays 0002. The message names 0003, so the fare is missed on the boarding
    // and alighting sections.
    trecho.Desembarque_Codigo = QStringLiteral("0003");
    EXPECT_EQ(erroDe([&] { buscar(); }),
              QStringLiteral("Tarifa não cadastrada para o trecho 0001 x 0003 da linha 00010."));
    // The stretch still has no fare at this point; getting the category's message shows that the
    // category is checked first.
    EXPECT_EQ(erroDe([&] {
                  dm.BuscarTarifaDesconto(trecho, trecho, QStringLiteral("00010"), QStringLiteral("09"),
                                          QStringLiteral("Ida"), QString(), 0, TDateTime::fromDate(2024, 5, 10),
                                          TDateTime(), TDateTime(), false, false, 0);
              }),
              QStringLiteral("Categoria não cadastrada: 09"));
}

} // namespace
