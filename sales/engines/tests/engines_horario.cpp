// The schedule search and the sale checks over the shared departure.

#include "engines_partida.h"

#include "KyHorarioTS.h"

namespace {

// Both halves of the schedule code are driven from the same departure: TKyHorarioBusca lists
// departures between two stops on a travel date, and TKyHorarioVerifica accepts or refuses one
// departure for a sale. The helpers return a complete default search and request, so a test
// changes just the field it is about.
class HorarioTest : public PartidaTest {
protected:
    // The search is returned before it runs, so a test can still set filters, Validacao or
    // LerReceitas. The defaults ask for 0005 to 0004, two stops in the middle of the line, which
    // makes the boarding time differ from the line's departure time.
    std::unique_ptr<TKyHorarioBusca> busca(const char* origem = "0005", const char* destino = "0004")
    {
        auto b = std::make_unique<TKyHorarioBusca>();
        b->Connection = &dm.Connection;
        b->Origem = QString::fromLatin1(origem);
        b->Destino = QString::fromLatin1(destino);
        b->DataViagem = TDateTime::fromDate(2031, 3, 10);
        return b;
    }

    // Writes each departure as schedule Id, trip Id and boarding time without a colon, in list
    // order. A schedule with no trip of its own has trip 0, as in "2/0 0740".
    static QStringList linhas(const TKyHorarioLista& l)
    {
        QStringList r;
        for (int i = 0; i < l.Count(); ++i) {
            const TKyHorario* h = l.GetItem(i);
            r << QStringLiteral("%1/%2 %3").arg(h->Id).arg(h->Viagem_Id).arg(FormatarHora(false, h->HoraViagem));
        }
        return r;
    }

    // The 08:30 departure of 10/03/2031, checked for 0001 -> 0002 at 0005 -> 0004.
    TVerificaHorario pedido()
    {
        // DataSaida and HoraSaida are those of the line's start, not of the boarding stop: the
        // 08:30 run reaches 0005 at 10:10. DataRef is nine days before the travel date, and
        // situations are judged as of that day. Validacao and Metodo keep their defaults.
        return {.Connection = &dm.Connection,
                .Linha = QStringLiteral("00010"),
                .Sentido = QStringLiteral("Ida"),
                .Origem = QStringLiteral("0001"),
                .Destino = QStringLiteral("0002"),
                .Embarque = QStringLiteral("0005"),
                .Desembarque = QStringLiteral("0004"),
                .DataSaida = TDateTime::fromDate(2031, 3, 10),
                .HoraSaida = TDateTime::fromTime(8, 30),
                .DataRef = TDateTime::fromDate(2031, 3, 1),
                .Categoria = QStringLiteral("01")};
    }
};

TEST_F(HorarioTest, TheSearchListsTheDeparturesWithTheirTimesSpecialSeatsAndVias)
{
    // The line is made Rodoviário because the plain search leaves other kinds out. Schedule 2 gets
    // stops 11 to 13, that is 0001, 0005 and 0004, so it does not reach 0002. Special seats are
    // given both to schedule 1 (seat 3) and to its trip (seat 7), so the test can tell which of
    // the two is read. Vias are given to schedule 2 and to the line, but not to schedule 1.
    exec({QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
          // A second schedule at 06:00 without trip, and a special seat 7 of each.
          QStringLiteral(
              "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado,"
              " Seccionamento_Id_Referencia) VALUES (2, 1, 'Ida', '06:00', 2, 2, 1, 1)"),
          QStringLiteral("INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (25, 2, 11), (26, 2, "
                         "12), (27, 2, 13)"),
          QStringLiteral(
              "INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) VALUES (25, 901), (26, 901), (27, 901)"),
          QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (2, 1)"),
          QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Id, Horario_Id, Tipo, Quantidade) VALUES (1, 2, "
                         "'Jovem', 2), (2, 1, 'Idoso', 1)"),
          QStringLiteral("INSERT INTO HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona) VALUES (1, "
                         "7), (1, 123), (2, 3)"),
          QStringLiteral(
              "INSERT INTO ViagemPoltronaEspecial (Id, Viagem_Id, Tipo, Quantidade) VALUES (1, 1, 'Idoso', 2),"
              " (2, 1, 'Ação promocional', 1), (3, 1, 'Ação promocional', 2)"),
          QStringLiteral(
              "INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona) VALUES (1, 7), (2, 8)"),
          QStringLiteral("INSERT INTO HorarioVia (Horario_Id, Seccionamento_Id) VALUES (2, 4)"),
          QStringLiteral("INSERT INTO LinhaVia (Linha_Id, Seccionamento_Id) VALUES (1, 5), (1, 4), (1, 1), (1, 2), (1, "
                         "3), (1, 6)")});
    auto b = busca();
    ASSERT_TRUE(b->Executar());
    // The order is by boarding time, not by Id. From the line's running times 0005 lies 100
    // minutes after the start, so 06:00 becomes 07:40 and 08:30 becomes 10:10.
    EXPECT_EQ(linhas(b->Horarios()), (QStringList{"2/0 0740", "1/1 1010"}));

    const TKyHorario* viagem = b->Horarios().GetItem(1);
    EXPECT_EQ(viagem->Sentido(), QStringLiteral("Ida"));
    EXPECT_EQ(viagem->Tipo, QStringLiteral("Normal"));
    EXPECT_EQ(viagem->Conexao_Id, 0);
    // The Ref fields keep the departure from the line's start, 08:30, while HoraViagem is the
    // 10:10 at the boarding stop. A departure is identified by the former.
    EXPECT_EQ(viagem->DataSaidaRef, TDateTime::fromDate(2031, 3, 10));
    EXPECT_EQ(viagem->HoraSaidaRef, TDateTime::fromTime(8, 30));
    EXPECT_EQ(viagem->DataChegada, TDateTime::fromDate(2031, 3, 10));
    EXPECT_EQ(viagem->HoraChegada, TDateTime::fromTime(12, 30));
    // From boarding to alighting: 0004 is 240 minutes from the start and 0005 is 100, hence 140,
    // which agrees with 10:10 to 12:30.
    EXPECT_EQ(viagem->TempoViagem, 140);
    EXPECT_EQ(viagem->Linha().Codigo, QStringLiteral("00010"));
    EXPECT_EQ(viagem->Empresa().Codigo, QStringLiteral("00001"));
    // A mixed seat map has several categories. The single field holds 01, the first in the list,
    // and the list fields carry both in matching order.
    EXPECT_EQ(viagem->TipoVeiculo().CategoriaZVD, QStringLiteral("01"));
    EXPECT_EQ(viagem->TipoVeiculo().CategoriaZVD_Lista, QStringLiteral("01,02"));
    EXPECT_EQ(viagem->TipoVeiculo().Categoria_DescricaoReduzida_Lista, QStringLiteral("CONV,EXEC"));
    // Seat 7 is the trip's; the schedule's seat 3 for the same kind does not appear, so a trip's
    // special seats replace those of its schedule. Numbers are returned as two digits.
    EXPECT_EQ(viagem->PoltronaEspecialIdoso, QStringList{"07"});
    EXPECT_EQ(viagem->PoltronaEspecialAcaoPromocional, QStringList{"08"});
    // The quantity comes from the Quantidade column, not from counting numbered seats: Idoso has 2
    // with one seat listed. The two promotional rows add up to 1 + 2 = 3, although one of them has
    // no seat number at all.
    EXPECT_EQ(viagem->PoltronaEspecialLista().BuscarQuantidade(QStringLiteral("Idoso")), 2);
    EXPECT_EQ(viagem->PoltronaEspecialLista().BuscarQuantidadeAcaoPromocional(QString()), 3);
    // Schedule 1 has no vias of its own, so the line's are used, in the order they were inserted
    // and not by stop Id. Six rows were inserted and the list ends after the fifth.
    EXPECT_EQ(viagem->Via, (QStringList{"Registro", "Ponta Grossa", "Rodoviária Tietê", "Rodoviária Curitiba",
                                        "Rodoviária Londrina"}));

    // The lookup uses the line's departure, 08:30, and returns the very item held by the list. A
    // search for the boarding time of 10:10 would be a different key.
    EXPECT_EQ(b->Horarios().BuscarHorario(QStringLiteral("00010"), QStringLiteral("Ida"),
                                          TDateTime::fromDate(2031, 3, 10), TDateTime::fromTime(8, 30)),
              viagem);
    // The direction is compared with its exact case here, so "ida" finds nothing and the caller
    // gets a null pointer to deal with.
    EXPECT_EQ(b->Horarios().BuscarHorario(QStringLiteral("00010"), QStringLiteral("ida"),
                                          TDateTime::fromDate(2031, 3, 10), TDateTime::fromTime(8, 30)),
              nullptr);

    // The schedule's own special seats and via, its time from the line's running times.
    const TKyHorario* horario = b->Horarios().GetItem(0);
    // The stored seat 123 comes back as "12": a seat is cut to its first two characters, while 7
    // is filled to "07".
    EXPECT_EQ(horario->PoltronaEspecialJovem, (QStringList{"07", "12"}));
    EXPECT_TRUE(horario->PoltronaEspecialIdoso.isEmpty());
    // A schedule with vias of its own shows those, and the line's list is not added to them.
    EXPECT_EQ(horario->Via, QStringList{"Ponta Grossa"});
    EXPECT_EQ(horario->TipoVeiculo().CategoriaZVD, QStringLiteral("02"));
    EXPECT_TRUE(horario->Viagem_Situacao.isEmpty());

    // Line, time and direction filter; a line of another kind is for the charter search.
    auto filtrada = busca();
    // HoraSaida filters by the line's departure time, which is why 08:30 finds the run that boards
    // at 10:10 and drops the 06:00 one.
    filtrada->HoraSaida = TDateTime::fromTime(8, 30);
    filtrada->setSentido(QStringLiteral("Ida"));
    filtrada->Linha = QStringLiteral("00010");
    filtrada->Executar();
    EXPECT_EQ(linhas(filtrada->Horarios()), QStringList{"1/1 1010"});
    // No schedule runs in this direction, and Executar answers false for an empty result without
    // raising. The lower-case spelling is accepted by setSentido, unlike the "1" at the end of
    // this test.
    auto volta = busca();
    volta->setSentido(QStringLiteral("volta"));
    EXPECT_FALSE(volta->Executar());
    // The same two stops the other way round find nothing, because the departure has to reach the
    // origin before the destination.
    auto nenhuma = busca("0004", "0005");
    EXPECT_FALSE(nenhuma->Executar());
    exec({QStringLiteral("UPDATE Linha SET Tipo = 'Fretamento'")});
    auto rodoviaria = busca();
    EXPECT_FALSE(rodoviaria->Executar());
    auto fretamento = busca();
    // With the line now of kind Fretamento the plain search found nothing; this flag brings both
    // schedules back, and so does the parcel flag below.
    fretamento->MostrarSomenteHorarioFretamento = true;
    fretamento->Executar();
    EXPECT_EQ(fretamento->Horarios().Count(), 2);
    auto encomenda = busca();
    encomenda->MostrarSomenteHorarioEncomenda = true;
    encomenda->Executar();
    EXPECT_EQ(encomenda->Horarios().Count(), 2);

    // Boarding and alighting stops, when given, are where the departure is looked for.
    exec({QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'")});
    // The departure is looked for at 0004, so the time shown is 12:30, 240 minutes after the
    // start. Schedule 2 drops out because its stops end at 0004 and do not include the destination
    // 0002.
    auto embarque = busca("0001", "0002");
    embarque->Embarque = QStringLiteral("0004");
    embarque->Executar();
    EXPECT_EQ(linhas(embarque->Horarios()), QStringList{"1/1 1230"});

    // An unknown direction is raised as an error when it is set, before any search runs.
    EXPECT_EQ(erroDe([&] { b->setSentido(QStringLiteral("1")); }),
              QStringLiteral("Valor inválido para a propriedade 'Sentido'."));
}

// The receipts of the departure's valid tickets (fare, fees, insurance, toll, ferry and boarding
// fee, less their discount items), its parcels' receipts and its km, read with the search.
TEST_F(HorarioTest, TheSearchReadsEachTripsReceiptsAndKm)
{
    // One ticket sums 50 + 2 + 1.5 + 1 + 4 = 58.50. Ticket 1 adds fees of 1.75 and gives 60.25;
    // ticket 2 loses 6.50 in two discount items and gives 52.00; together 112.25. Ticket 3 stays
    // out through its SitBilh, and tickets 4 and 5, built with other arguments, are not counted
    // either.
    exec({QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"), bilhete(1, 1, "0001", "0002"),
          bilhete(2, 2, "0001", "0002"), bilhete(3, 3, "0001", "0002"), bilhete(4, 4, "0001", "0002", "BPR", "13"),
          bilhete(5, 0, "0001", "0002"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET Tarifa = 50, Seguro = 2, Pedagio = 1.5, Balsa = 1, TaxaEmb = 4"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = 3"),
          QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)"
                         " VALUES (1, 1.25, 0.5)"),
          QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                         " ValorDesconto) VALUES (1, '00001', 'BPR', '1', '0000000002', 'Efetivo', 5),"
                         " (1, '00001', 'BPR', '1', '0000000002', 'Limite', 1.5)"),
          QStringLiteral("UPDATE Viagem SET ReceitaEncomendas = 33.3333 WHERE Id = 1")});
    // Without LerReceitas the field keeps its zero value, so a zero here does not mean that the
    // departure sold nothing. A caller that shows receipts has to ask for them before Executar.
    auto sem = busca();
    sem->Executar();
    EXPECT_EQ(sem->Horarios().GetItem(0)->ReceitaTotal, Currency()) << "not asked for";
    auto b = busca();
    b->LerReceitas = true;
    ASSERT_TRUE(b->Executar());
    const TKyHorario* h = b->Horarios().GetItem(0);
    // Tickets 1 and 2 only: 58.50 + 1.75 of fees, and 58.50 less 6.50 of discounts.
    EXPECT_EQ(h->ReceitaTotal, reais("112.25"));
    // All four decimals survive, which is the precision of Currency; reading the value through a
    // two-decimal conversion would give 33.33.
    EXPECT_EQ(h->ReceitaEncomendas, reais("33.3333"));
    // The figure is compared with the database function and also with a fixed number, so an error
    // shared by both is noticed. 400 km is the whole run from 0001 to 0002, not the 180 km between
    // the stops searched.
    EXPECT_EQ(h->KmTotal, KyScalar(dm.Connection, QStringLiteral("SELECT Func_ViagemKmTotal(1)")).toCurrency());
    EXPECT_EQ(h->KmTotal, Currency(400));
    // A departure without tickets has no receipts.
    exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50")});
    // Running the same search object again replaces its earlier list, so the first item now
    // belongs to the new result and its receipts are zero.
    b->Executar();
    EXPECT_EQ(b->Horarios().GetItem(0)->ReceitaTotal, Currency());
}

TEST_F(HorarioTest, TheSearchLeavesOutWhatItsValidationAsksAndShowsTheSituations)
{
    exec({QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'")});
    // The set in validacao names the reasons for leaving a departure out of the list. The fields
    // situacao and paralisado are what a departure that stays in the list must show.
    struct Caso {
        const char* nome;
        QStringList sql;
        TKyHorarioValidacaoLista validacao;
        QStringList esperado;
        const char* situacao = "";
        bool paralisado = false;
    };
    // Blocked and stopped departures are not among these three reasons, so by default they stay in
    // the list and are merely flagged. The cases that expect them gone add hvBloqueio or
    // hvParalisacao.
    const TKyHorarioValidacaoLista padrao{hvCancelamento, hvConclusao, hvFrequencia};
    // The situation dates from 1 March, before the travel date, so it is in force. The block type
    // placeholder stands without quotes, because a case passes either NULL or a text that brings
    // its own quotes.
    const QString viagem = QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, "
                                          "DataSituacao) VALUES (1, '%1', %2, '2031-03-01')");
    const QString horario = QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, TipoBloqueio, "
                                           "DataSituacao) VALUES (1, '%1', %2, '2031-03-01')");
    // A fixed holiday is given by day and month, a movable one by its date in DataMovel, with the
    // other fields NULL. A NULL state makes it national, so it also applies to a line with no
    // state of its own.
    const QString feriado = QStringLiteral(
        "INSERT INTO Feriado (Descricao, Tipo, Dia, Mes, DataMovel, UF_Id) VALUES ('Feriado', '%1', %2, %3, %4, %5)");
    // Ties a line to state 2 through its granting authority. The holiday of state 1 then has no
    // effect on the line, while the one of state 2 does.
    const QString estado = QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'DER-PR', 2)");
    // The schedule's stops in force over part of the days a departure may board from.
    const QString paradas = QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal) VALUES (903, %1, %2)");
    // Without the trip the departure has to come from the schedule, whose stops now depend on
    // validity 903; a case must insert that validity first. For travel on 10 March a start on the
    // 9th or an end on the 10th still covers it, and a start on the 11th does not.
    const QStringList semViagem{QStringLiteral("DELETE FROM Viagem"),
                                QStringLiteral("UPDATE HorarioItemDetalhe SET Vigencia_Id = 903")};
    // clang-format off
    const Caso casos[] = {
        {"a regular departure", {}, padrao, {"1/1"}},
        {"a cancelled trip", {viagem.arg(QStringLiteral("Cancelada"), QStringLiteral("NULL"))}, padrao, {}},
        {"a cancelled trip when nothing is left out", {viagem.arg(QStringLiteral("Cancelada"), QStringLiteral("NULL"))}, {}, {"1/1"}, "Cancelada"},
        {"a concluded trip", {viagem.arg(QStringLiteral("Concluída"), QStringLiteral("NULL"))}, padrao, {}},
        {"a situation after the travel date does not count", {viagem.arg(QStringLiteral("Cancelada"), QStringLiteral("NULL")), "UPDATE ViagemSituacao SET DataSituacao = '2031-03-11'"}, padrao, {"1/1"}},
        {"a blocked trip is shown by default", {viagem.arg(QStringLiteral("Bloqueada"), QStringLiteral("'Agência'"))}, padrao, {"1/1"}, "Bloqueada"},
        {"a blocked trip left out", {viagem.arg(QStringLiteral("Bloqueada"), QStringLiteral("'Agência'"))}, padrao.with(hvBloqueio), {}},
        {"an internet block of the trip is no block here", {viagem.arg(QStringLiteral("Bloqueada"), QStringLiteral("'Internet'"))}, padrao.with(hvBloqueio), {"1/1"}, "Bloqueada"},
        {"a schedule blocked for the agencies blocks its trip", {horario.arg(QStringLiteral("Bloqueado"), QStringLiteral("'Agência'"))}, padrao, {"1/1"}, "Bloqueada"},
        {"a schedule blocked for the internet only", {horario.arg(QStringLiteral("Bloqueado"), QStringLiteral("'Internet'"))}, padrao, {"1/1"}, ""},
        {"an extra trip keeps its own situation", {horario.arg(QStringLiteral("Bloqueado"), QStringLiteral("'Agência'")), "UPDATE Viagem SET Tipo = 'Extra'"}, padrao.with(hvBloqueio), {"1/1"}, ""},
        {"a cancelled schedule", {horario.arg(QStringLiteral("Cancelado"), QStringLiteral("NULL"))}, padrao, {}},
        {"a stopped schedule is shown and flagged", {"INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal) VALUES (1, '2031-03-01', '2031-03-31')"}, padrao, {"1/1"}, "", true},
        {"a stopped schedule left out", {"INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal) VALUES (1, '2031-03-01', '2031-03-31')"}, padrao.with(hvParalisacao), {}},
        {"off the frequency", {"UPDATE Frequencia SET Segunda = 0"}, padrao, {}},
        {"off the frequency, when nothing is left out", {"UPDATE Frequencia SET Segunda = 0"}, {}, {"1/1"}},
        {"a dated run off the frequency", {"UPDATE Frequencia SET Segunda = 0", "INSERT INTO HorarioData (Horario_Id, DataSaida) VALUES (1, '2031-03-10')"}, padrao, {"1/1"}},
        {"a frequency out of its validity", {"UPDATE Vigencia SET DataInicial = '2031-04-01' WHERE Id = 902"}, padrao, {}},
        {"a frequency whose validity was cancelled", {"INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES (902, '2031-01-01', '10:00')"}, padrao, {}},
        {"a national holiday excluded", {feriado.arg(QStringLiteral("Fixo"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("NULL"), QStringLiteral("NULL")), "UPDATE Frequencia SET Feriado = 'Excluir'"}, padrao, {}},
        {"a holiday of another state", {feriado.arg(QStringLiteral("Fixo"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("NULL"), QStringLiteral("1")), estado, "UPDATE Linha SET PoderConcedente_Id = 1", "UPDATE Frequencia SET Feriado = 'Excluir'"}, padrao, {"1/1"}},
        {"a movable holiday of the line's state included", {feriado.arg(QStringLiteral("Móvel"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("'2031-03-10'"), QStringLiteral("2")), estado, "UPDATE Linha SET PoderConcedente_Id = 1", "UPDATE Frequencia SET Segunda = 0, Feriado = 'Incluir'"}, padrao, {"1/1"}},
        {"a schedule's stops in force from the day before", QStringList{paradas.arg(QStringLiteral("'2031-03-09'"), QStringLiteral("NULL"))} + semViagem, padrao, {"1/0"}},
        {"a schedule's stops in force up to the travel date", QStringList{paradas.arg(QStringLiteral("NULL"), QStringLiteral("'2031-03-10'"))} + semViagem, padrao, {"1/0"}},
        {"a schedule's stops in force from the next day", QStringList{paradas.arg(QStringLiteral("'2031-03-11'"), QStringLiteral("NULL"))} + semViagem, padrao, {}},
        {"a trip not confirmed leaves the schedule", {"UPDATE Viagem SET Confirmado = 0"}, padrao, {"1/0"}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The shared departure is built anew for each case, because the statements of the previous
        // one changed the trip, the frequency or the line. The line's kind has to be set again
        // afterwards. The travel date, 10 March 2031, is a Monday, so clearing Segunda takes it
        // off the frequency.
        montar();
        exec({QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'")});
        exec(c.sql);
        auto b = busca();
        // Validacao has to be set before Executar. An empty set leaves nothing out: the cancelled
        // trip and the off-frequency date both stay in the list.
        b->Validacao = c.validacao;
        b->Executar();
        QStringList achados;
        for (int i = 0; i < b->Horarios().Count(); ++i)
            achados
                << QStringLiteral("%1/%2").arg(b->Horarios().GetItem(i)->Id).arg(b->Horarios().GetItem(i)->Viagem_Id);
        EXPECT_EQ(achados, c.esperado) << c.nome;
        // An expected empty result has no first item, so the flags are read only when something
        // was found.
        if (!achados.isEmpty()) {
            // A block on the schedule shows as the trip's situation, "Bloqueada", when it concerns
            // the agencies. A block for the internet alone, or a schedule's block under an Extra
            // trip, leaves the text empty.
            EXPECT_EQ(b->Horarios().GetItem(0)->Viagem_Situacao, QString::fromUtf8(c.situacao)) << c.nome;
            EXPECT_EQ(b->Horarios().GetItem(0)->Horario_Paralisado, c.paralisado) << c.nome;
        }
    }
}

TEST_F(HorarioTest, TheChecksRunInTheirOrderWithTheirMessages)
{
    // The statements in sql change the database and ajuste changes the request, so a case can vary
    // either or both. An empty mensagem means that the check must pass.
    struct Caso {
        const char* nome;
        QStringList sql;
        std::function<void(TVerificaHorario&)> ajuste;
        const char* mensagem;
    };
    const auto nada = [](TVerificaHorario&) {};
    // Dated 1 February, before the request's reference date of 1 March, so the situation counts.
    // The case that moves it to 5 March passes even though that is still before the travel date:
    // the check goes by DataRef, while the search goes by the day of travel.
    const QString viagem = QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, "
                                          "DataSituacao) VALUES (1, '%1', %2, '2031-02-01')");
    const QString horario = QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, TipoBloqueio, "
                                           "DataSituacao) VALUES (1, '%1', %2, '2031-02-01')");
    const QString feriado = QStringLiteral(
        "INSERT INTO Feriado (Descricao, Tipo, Dia, Mes, DataMovel, UF_Id) VALUES ('Feriado', '%1', %2, %3, %4, %5)");
    // With the trip gone the check falls back on the schedule, for its category and for its stops.
    // The wording follows: "não está na viagem" becomes "não está no horário".
    const QString semViagem = QStringLiteral("DELETE FROM Viagem");
    // clang-format off
    const Caso casos[] = {
        {"a regular departure", {}, nada, ""},
        {"no such departure", {}, [](TVerificaHorario& v) { v.HoraSaida = TDateTime::fromTime(9, 0); }, "Horário não cadastrado."},
        {"nothing at all checked still finds no departure", {}, [](TVerificaHorario& v) { v.HoraSaida = TDateTime::fromTime(9, 0); v.Validacao = {}; }, "Horário não cadastrado."},
        {"one of the categories of a mixed seat map", {}, [](TVerificaHorario& v) { v.Categoria = QStringLiteral("02"); }, ""},
        {"a category the mixed seat map lacks", {}, [](TVerificaHorario& v) { v.Categoria = QStringLiteral("03"); }, "A categoria do horário é diferente da categoria no vizo de poltronas!"},
        {"a category of another one-category seat map", {"UPDATE Viagem SET VizoPoltrona_Id = 2"}, [](TVerificaHorario& v) { v.Categoria = QStringLiteral("02"); }, "A categoria do horário é diferente da categoria no vizo de poltronas!"},
        {"the schedule's category without trip", {semViagem}, [](TVerificaHorario& v) { v.Categoria = QStringLiteral("02"); }, "A categoria do horário é diferente da categoria no vizo de poltronas!"},
        {"a blocked trip", {viagem.arg(QStringLiteral("Bloqueada"), QStringLiteral("'Ambos'"))}, nada, "Viagem bloqueada."},
        {"a trip blocked for the internet", {viagem.arg(QStringLiteral("Bloqueada"), QStringLiteral("'Internet'"))}, nada, ""},
        {"a blocked trip not checked", {viagem.arg(QStringLiteral("Bloqueada"), QStringLiteral("NULL"))}, [](TVerificaHorario& v) { v.Validacao = v.Validacao.with(hvBloqueio, false); }, ""},
        {"a cancelled trip", {viagem.arg(QStringLiteral("Cancelada"), QStringLiteral("NULL"))}, nada, "Viagem cancelada."},
        {"a concluded trip", {viagem.arg(QStringLiteral("Concluída"), QStringLiteral("NULL"))}, nada, "Viagem concluída."},
        {"a trip cancelled after the reference date", {viagem.arg(QStringLiteral("Cancelada"), QStringLiteral("NULL")), "UPDATE ViagemSituacao SET DataSituacao = '2031-03-05'"}, nada, ""},
        {"a blocked schedule", {horario.arg(QStringLiteral("Bloqueado"), QStringLiteral("'Agência'"))}, nada, "Horário bloqueado."},
        {"a cancelled schedule", {horario.arg(QStringLiteral("Cancelado"), QStringLiteral("NULL"))}, nada, "Horário cancelado."},
        {"an extra trip skips the schedule's tests", {horario.arg(QStringLiteral("Cancelado"), QStringLiteral("NULL")), "UPDATE Frequencia SET Segunda = 0", "UPDATE Viagem SET Tipo = 'Extra'"}, nada, ""},
        {"a displacement trip keeps its own", {viagem.arg(QStringLiteral("Cancelada"), QStringLiteral("NULL")), "UPDATE Viagem SET Tipo = 'Deslocamento'"}, nada, "Viagem cancelada."},
        {"a stopped schedule", {"INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal) VALUES (1, '2031-03-10', '2031-03-10')"}, nada, "Horário paralisado."},
        {"off the weekday", {"UPDATE Frequencia SET Segunda = 0"}, nada, "A data informada não está na frequência do horário."},
        {"off the weekday, the frequency not checked", {"UPDATE Frequencia SET Segunda = 0"}, [](TVerificaHorario& v) { v.Validacao = v.Validacao.with(hvFrequencia, false); }, ""},
        {"off the weekday with nothing checked", {"UPDATE Frequencia SET Segunda = 0"}, [](TVerificaHorario& v) { v.Validacao = {}; }, ""},
        {"off the weekday with only the frequency checked", {"UPDATE Frequencia SET Segunda = 0"}, [](TVerificaHorario& v) { v.Validacao = {hvFrequencia}; }, "A data informada não está na frequência do horário."},
        {"a dated run", {"UPDATE Frequencia SET Segunda = 0", "INSERT INTO HorarioData (Horario_Id, DataSaida) VALUES (1, '2031-03-10')"}, nada, ""},
        {"a frequency out of its validity", {"UPDATE Vigencia SET DataInicial = '2031-04-01' WHERE Id = 902"}, nada, "A data informada não está na frequência do horário."},
        {"a frequency whose validity was cancelled", {"INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES (902, '2031-01-01', '10:00')"}, nada, "A data informada não está na frequência do horário."},
        {"a national holiday excluded", {feriado.arg(QStringLiteral("Fixo"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("NULL"), QStringLiteral("NULL")), "UPDATE Frequencia SET Feriado = 'Excluir'"}, nada, "A data informada não está na frequência do horário."},
        {"a holiday of another state", {feriado.arg(QStringLiteral("Fixo"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("NULL"), QStringLiteral("1")), "INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'DER-PR', 2)", "UPDATE Linha SET PoderConcedente_Id = 1", "UPDATE Frequencia SET Feriado = 'Excluir'"}, nada, ""},
        {"a movable holiday of the line's state included", {feriado.arg(QStringLiteral("Móvel"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("'2031-03-10'"), QStringLiteral("2")), "INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'DER-PR', 2)", "UPDATE Linha SET PoderConcedente_Id = 1", "UPDATE Frequencia SET Segunda = 0, Feriado = 'Incluir'"}, nada, ""},
        {"a stop the trip does not make", {}, [](TVerificaHorario& v) { v.Embarque = QStringLiteral("0003"); }, "O seccionamento 0003 não está na viagem."},
        {"a stop the schedule does not make", {semViagem}, [](TVerificaHorario& v) { v.Embarque = QStringLiteral("0003"); }, "O seccionamento 0003 não está no horário."},
        {"origin after destination", {}, [](TVerificaHorario& v) { v.Origem = QStringLiteral("0004"); v.Destino = QStringLiteral("0005"); v.Embarque = QString(); v.Desembarque = QString(); }, "O itinerário 0004 x 0005 não está disponível."},
        {"boarding after alighting", {}, [](TVerificaHorario& v) { v.Embarque = QStringLiteral("0004"); v.Desembarque = QStringLiteral("0005"); }, "O itinerário 0004 x 0005 não está disponível."},
        {"boarding and alighting at the ends", {}, [](TVerificaHorario& v) { v.Embarque = QString(); v.Desembarque = QString(); }, ""},
        {"boarding before the origin", {}, [](TVerificaHorario& v) { v.Origem = QStringLiteral("0005"); v.Embarque = QStringLiteral("0001"); }, "O itinerário 0001 x 0004 não está disponível."},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // Database and request both start anew for each case, since ajuste alters the request and
        // sql alters the tables.
        montar();
        exec(c.sql);
        TVerificaHorario p = pedido();
        c.ajuste(p);
        TKyHorarioVerifica v;
        // A refused departure is reported by a false result together with MsgErro, not by an
        // exception, so the two are checked against each other. Some conditions are raised
        // instead; a later test covers those.
        const bool ok = v.Executar(p);
        EXPECT_EQ(ok, QString::fromUtf8(c.mensagem).isEmpty()) << c.nome;
        EXPECT_EQ(v.MsgErro(), QString::fromUtf8(c.mensagem)) << c.nome;
    }

    // What the last checks found, and the category flag of a mixed seat map.
    montar();
    // Category 03 is in neither seat map, yet the two refusals differ: on the mixed map with 01
    // and 02 the flag is true, on the one-category map 2 it is false. A caller has to read the
    // flag to tell them apart, because the message is the same.
    TVerificaHorario p = pedido();
    p.Categoria = QStringLiteral("03");
    TKyHorarioVerifica v;
    EXPECT_FALSE(v.Executar(p));
    EXPECT_TRUE(v.CategHorarioDifCategVizo());
    // The trip and schedule found are available even after a refusal, so a caller can tell a
    // refused departure from one that was not found.
    EXPECT_EQ(v.Viagem_Id(), Viagem);
    EXPECT_EQ(v.Horario_Id(), Horario);
    exec({QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 2")});
    // The same object and the same request are used again, so the flag must be reset by the second
    // run and not kept from the first.
    EXPECT_FALSE(v.Executar(p));
    EXPECT_FALSE(v.CategHorarioDifCategVizo());
}

TEST_F(HorarioTest, TheTravelDateMethodFindsTheEarliestDepartureThroughTheSearch)
{
    // The trip is cancelled from the start. This shows that the search inside the check does not
    // filter it out, and that the cancellation is judged later, when Validacao asks for it.
    exec({QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
          QStringLiteral(
              "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (1, 'Cancelada', '2031-02-01')")});
    TVerificaHorario p = pedido();
    // With this method the request gives the travel date in place of DataSaida and leaves the
    // direction open. The search finds the departure, and the check completes both values before
    // it goes on.
    p.Metodo = hvDataViagem;
    p.Sentido.clear();
    p.DataSaida = TDateTime();
    p.DataViagem = TDateTime::fromDate(2031, 3, 10);
    p.Categoria = QStringLiteral("01");
    // Checking the category alone lets the cancelled trip through, so the run succeeds and the
    // completed request can be examined.
    p.Validacao = TKyHorarioValidacaoLista{hvCategoria};
    TKyHorarioVerifica v;
    EXPECT_TRUE(v.Executar(p));
    EXPECT_EQ(v.Viagem_Id(), Viagem);
    // The completed values are read from Pedido(), the request as the check worked with it. The
    // direction came from the departure found, since none was given.
    EXPECT_EQ(v.Pedido().DataSaida, TDateTime::fromDate(2031, 3, 10));
    EXPECT_EQ(v.Pedido().Sentido, QStringLiteral("Ida"));
    EXPECT_EQ(v.Pedido().Categoria, QStringLiteral("01"));
    // The search leaves nothing out: the cancelled trip is found and then refused.
    p.Validacao = TKyHorarioValidacaoLista::Todas();
    EXPECT_FALSE(v.Executar(p));
    EXPECT_EQ(v.MsgErro(), QStringLiteral("Viagem cancelada."));
    // The category is refused before the cancellation is reached, which fixes the order of the two
    // checks. Note that 02 is refused here, whereas the test of the default method accepts it for
    // the same mixed seat map.
    p.Categoria = QStringLiteral("02");
    EXPECT_FALSE(v.Executar(p));
    EXPECT_EQ(v.MsgErro(), QStringLiteral("A categoria do horário é diferente da categoria no vizo de poltronas!"));
    // No departure of this line is found, and the travel-date method words that as "não
    // disponível", where the default method says "não cadastrado".
    p.Linha = QStringLiteral("00020");
    EXPECT_FALSE(v.Executar(p));
    EXPECT_EQ(v.MsgErro(), QStringLiteral("Horário não disponível."));
}

TEST_F(HorarioTest, TheReferenceDateTheLineResourceAndTheRestrictionAreRaised)
{
    TKyHorarioVerifica sem;
    TVerificaHorario semData = pedido();
    // An empty date and the search's own undefined date both count as missing. The check raises an
    // error and does not fall back on the current day, because situations are judged as of this
    // date.
    semData.DataRef = TDateTime();
    EXPECT_EQ(erroDe([&] { sem.Executar(semData); }),
              QStringLiteral("Data de referência indefinida na verificação do horário."));
    semData.DataRef = TKyHorarioBusca::Indefinida();
    EXPECT_EQ(erroDe([&] { sem.Executar(semData); }),
              QStringLiteral("Data de referência indefinida na verificação do horário."));
    // The direction goes through the same validation as in the search and gives the same text. The
    // error is raised and is not left in MsgErro.
    TVerificaHorario norte = pedido();
    norte.Sentido = QStringLiteral("Norte");
    EXPECT_EQ(erroDe([&] { sem.Executar(norte); }), QStringLiteral("Valor inválido para a propriedade 'Sentido'."));

    // The resource from São Paulo to Curitiba is sold from its ends, the stops as boarding and alighting.
    exec({QStringLiteral("INSERT INTO LinhaRecurso (Linha_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                         " Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque) VALUES (1, 1, 2, 5, 4)")});
    TKyHorarioVerifica recurso;
    // The request sells 0005 to 0004 as if they were the ends. The active resource row ties
    // exactly these two stops to the ends 0001 and 0002, so the sale is stopped with the pairs to
    // enter instead.
    TVerificaHorario pontas = pedido();
    pontas.Origem = QStringLiteral("0005");
    pontas.Destino = QStringLiteral("0004");
    EXPECT_EQ(erroDe([&] { recurso.Executar(pontas); }),
              QStringLiteral("Informe 0001 x 0002 para origem x destino e\r0005 x 0004 para embarque x desembarque."));
    // Going back, the resource's ends are named the other way round.
    exec({QStringLiteral("UPDATE Horario SET Sentido = 'Volta'"),
          QStringLiteral("INSERT INTO LinhaRecurso (Linha_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                         " Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque) VALUES (1, 2, 1, 4, 5)")});
    // Boarding and alighting are left empty, so origin and destination stand in for them: 0004 and
    // 0005 match the boarding and alighting stops of the new row. The message still names the ends
    // as 0001 x 0002, though that row stores them as 2 and 1.
    pontas.Sentido = QStringLiteral("Volta");
    pontas.Origem = QStringLiteral("0004");
    pontas.Destino = QStringLiteral("0005");
    pontas.Embarque.clear();
    pontas.Desembarque.clear();
    EXPECT_EQ(erroDe([&] { recurso.Executar(pontas); }),
              QStringLiteral("Informe 0001 x 0002 para origem x destino e\r0004 x 0005 para embarque x desembarque."));
    // The direction goes back to Ida for the checks that follow, and both resource rows are
    // switched off. The very stops refused a moment ago must then pass.
    exec({QStringLiteral("UPDATE Horario SET Sentido = 'Ida'"), QStringLiteral("UPDATE LinhaRecurso SET Ativo = 0")});
    TVerificaHorario inativo = pedido();
    inativo.Origem = QStringLiteral("0005");
    inativo.Destino = QStringLiteral("0004");
    EXPECT_TRUE(TKyHorarioVerifica().Executar(inativo));

    // A restriction from Registro as boarding stop, for the agencies: a departure with a trip is
    // restricted by the trip's own rows, one without a trip by its schedule's.
    struct Caso {
        const char* nome;
        // The table name is left open because the shared cases run once against the trip's
        // restrictions and once against the schedule's.
        QStringList sql; // %1: the restriction's table
        bool verificaRestricao;
        bool consultaTarifa;
        const char* erro;
    };
    // The restriction names a first section and no last one, so the stretch is shown as 0005 x *,
    // meaning whatever destination follows.
    const char* mensagem = "Venda restrita neste horário para o trecho 0005 x *.";
    // One template serves both tables, which differ in name and in the column that points to the
    // trip or the schedule. The row gets Id 1, which the validity case refers to, and starts as
    // one that is told but does not block.
    const QString restricao = QStringLiteral("INSERT INTO %1 (Id, %2, Seccionamento_Id_Inicial, TipoInicial, Tipo,"
                                             " BloquearAproveitamento) VALUES (1, 1, 5, 'Embarque', 'Agência', 0)");
    const QString daViagem = restricao.arg(QStringLiteral("ViagemRestricao"), QStringLiteral("Viagem_Id"));
    const QString doHorario = restricao.arg(QStringLiteral("HorarioRestricao"), QStringLiteral("Horario_Id"));
    // clang-format off
    const std::vector<Caso> comuns = {
        {"a restriction only told", {}, false, false, ""},
        {"a restriction made an error", {}, true, false, mensagem},
        {"a restriction that blocks everything", {"UPDATE %1 SET BloquearAproveitamento = 1"}, false, false, mensagem},
        {"a fare query does not consult it", {"UPDATE %1 SET BloquearAproveitamento = 1"}, false, true, ""},
        {"a fare query asked to", {}, true, true, mensagem},
        {"another channel", {"UPDATE %1 SET Tipo = 'Internet'"}, true, false, ""},
        {"an inactive restriction", {"UPDATE %1 SET Ativa = 0"}, true, false, ""},
        {"the section as origin", {"UPDATE %1 SET TipoInicial = 'Origem'"}, true, false, ""},
    };
    // These end times are set against the database clock and not against the travel date in 2031,
    // because a trip's restriction ends at a moment of the present. Using NOW() in the statement
    // keeps the margins of a minute and an hour true whenever the test runs. In the last case only
    // the schedule's restriction is left, and a departure with a trip ignores it.
    const std::vector<Caso> daViagemSo = {
        {"ended a minute ago", {"UPDATE ViagemRestricao SET DataFinal = DATE(NOW() - INTERVAL 1 MINUTE), HoraFinal = TIME(NOW() - INTERVAL 1 MINUTE)"}, true, false, ""},
        {"ending in an hour", {"UPDATE ViagemRestricao SET DataFinal = DATE(NOW() + INTERVAL 1 HOUR), HoraFinal = TIME(NOW() + INTERVAL 1 HOUR)"}, true, false, mensagem},
        {"ending on a day to come", {"UPDATE ViagemRestricao SET DataFinal = CURRENT_DATE + INTERVAL 1 DAY"}, true, false, mensagem},
        {"the schedule's, which the trip's rows replace", {"DELETE FROM ViagemRestricao", doHorario}, true, false, ""},
    };
    // Validity 903 ends on 31 January 2031, before the reference date and the travel date alike,
    // so the schedule's restriction is out of force for this sale.
    const std::vector<Caso> doHorarioSo = {
        {"out of its validity", {"INSERT INTO HorarioRestricaoVigencia (HorarioRestricao_Id, Vigencia_Id) VALUES (1, 903)"}, true, false, ""},
    };
    // clang-format on
    exec({QStringLiteral("INSERT INTO Vigencia (Id, DataFinal) VALUES (903, '2031-01-31')")});
    // Runs the shared cases followed by those that suit one table. Tables are emptied before each
    // case, the validity links ahead of the restrictions they point to, and propria then puts the
    // basic restriction back. So a case that deactivates or deletes it does not affect the next.
    const auto verificar = [&](const QString& tabela, const QString& propria, const std::vector<Caso>& proprios) {
        std::vector<Caso> casos = comuns;
        casos.insert(casos.end(), proprios.begin(), proprios.end());
        for (const Caso& c : casos) {
            exec({QStringLiteral("DELETE FROM ViagemRestricao"), QStringLiteral("DELETE FROM HorarioRestricaoVigencia"),
                  QStringLiteral("DELETE FROM HorarioRestricao"), propria});
            QStringList sql;
            // Plain replacement is used because several statements contain no placeholder, and
            // QString::arg would log a warning for those.
            for (const QString& q : c.sql)
                sql << QString(q).replace(QStringLiteral("%1"), tabela);
            exec(sql);
            TVerificaHorario r = pedido();
            r.VerificaRestricao = c.verificaRestricao;
            r.ConsultaTarifa = c.consultaTarifa;
            // A new checker is used for each case, so nothing found for an earlier departure can
            // answer for this one. A restriction is raised as an error, so the text comes from the
            // exception and not from MsgErro.
            EXPECT_EQ(erroDe([&] { TKyHorarioVerifica().Executar(r); }), QString::fromUtf8(c.erro))
                << tabela.toStdString() << ": " << c.nome;
        }
    };
    // The trip's table has to be tested while the trip still exists. The schedule's turn comes at
    // the end of the test, after the trip is deleted.
    verificar(QStringLiteral("ViagemRestricao"), daViagem, daViagemSo);

    // Another seat of a departure already checked: the restriction is read again.
    exec({QStringLiteral("DELETE FROM HorarioRestricao"), QStringLiteral("DELETE FROM ViagemRestricao"), daViagem,
          QStringLiteral("UPDATE ViagemRestricao SET Ativa = 0")});
    // The restriction exists but is inactive, so the first check passes and the checker remembers
    // the departure. It is switched on only afterwards, and the seat check must notice it although
    // the departure itself is not looked up again.
    TVerificaHorario r = pedido();
    r.VerificaRestricao = true;
    TKyHorarioVerifica v;
    EXPECT_TRUE(v.Executar(r));
    EXPECT_NE(v.Horario_Id(), 0);
    exec({QStringLiteral("UPDATE ViagemRestricao SET Ativa = 1")});
    EXPECT_EQ(erroDe([&] { v.ExecutarPoltrona(4); }), QString::fromUtf8(mensagem));
    // After a check that answered False, the whole check: the category refuses before the restriction is read.
    r.Categoria = QStringLiteral("03");
    // The restriction is active by now, so if it were read before the category, this would raise
    // an error instead of answering false. The seat check after it gives the same refusal, which
    // shows that a failed check is not taken as a departure already verified.
    EXPECT_FALSE(v.Executar(r));
    EXPECT_FALSE(v.ExecutarPoltrona(5));
    EXPECT_EQ(v.MsgErro(), QStringLiteral("A categoria do horário é diferente da categoria no vizo de poltronas!"));

    // With the trip gone the departure is restricted by its schedule's rows, so the shared cases
    // are repeated on HorarioRestricao and must end the same way.
    exec({QStringLiteral("DELETE FROM Viagem")});
    verificar(QStringLiteral("HorarioRestricao"), doHorario, doHorarioSo);
}

// The line's kilometre rows from its route stretches, one stretch run backwards.
TEST_F(HorarioTest, TheLineKilometresAreRegeneratedForARouteALineOrAllLines)
{
    // Writes each row as stop, km without detours, km with detours, and minutes. Where two
    // stretches meet, the same stop has two rows with equal KmPercurso, so the stretch Id is the
    // second sort key; without it their order would be left to the server.
    auto kms = [&](int linha, const char* sentido) {
        auto q = KyOpenQuery(dm.Connection, QStringLiteral(R"(
            SELECT CONCAT(Seccionamento.Codigo, ':', CAST(LinhaKmTempo.KmPercurso AS SIGNED), '/',
                          CAST(LinhaKmTempo.KmTotal AS SIGNED), '/', LinhaKmTempo.TempoPercurso)
              FROM LinhaKmTempo
              JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Id = LinhaKmTempo.ItinerarioLinhaRota_Id
              JOIN ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
              JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
             WHERE ItinerarioLinhaRota.Linha_Id = :Linha AND LinhaKmTempo.Sentido = :Sentido
             ORDER BY LinhaKmTempo.KmPercurso, LinhaKmTempo.ItinerarioLinhaRota_Id)"),
                             {{"Linha", linha}, {"Sentido", QString::fromLatin1(sentido)}});
        QStringList r;
        for (; !q->Eof(); q->Next())
            r << q->FieldAt(0).AsString();
        return r;
    };
    EXPECT_EQ(kms(1, "Ida"), (QStringList{"0001:0/0/0", "0005:120/120/100", "0004:300/300/240", "0002:400/400/330"}));
    // The way back mirrors the way out: 0004 lies at 400 - 300 = 100 km and 330 - 240 = 90
    // minutes, 0005 at 400 - 120 = 280 km and 330 - 100 = 230 minutes.
    EXPECT_EQ(kms(1, "Volta"), (QStringList{"0002:0/0/0", "0004:100/100/90", "0005:280/280/230", "0001:400/400/330"}));

    // Line 00020 runs Curitiba -> Ponta Grossa backwards on route 1, then on to Londrina on route 2;
    // Ponta Grossa leaves the road by 2 km each way.
    exec({QStringLiteral("UPDATE ComplementoRota SET KmDesvioChegada = 2, KmDesvioSaida = 2, TempoDesvioChegada = 5,"
                         " TempoDesvioSaida = 5 WHERE Id = 13"),
          QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (2, 'Ponta Grossa - Londrina')"),
          QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso) VALUES"
                         " (41, 2, 4, 0, 0), (42, 2, 3, 250, 200)"),
          QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id, "
                         "ComplementoRotaFinal_Id)"
                         " VALUES (2, 2, 1, 14, 13), (3, 2, 2, 41, 42)")});
    KyExecSQL(dm.Connection, QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(:Rota_Id, NULL)"), {{"Rota_Id", 2}});
    // Route 1 backwards gives 400 - 300 = 100 km and 90 minutes. Turning off the road adds 2 km
    // and 5 minutes, 102/95, and getting back adds the same, 104/100, which is where the second
    // stretch starts. Londrina follows after 250 km and 200 minutes: 350/354/300.
    EXPECT_EQ(kms(2, "Ida"), (QStringList{"0002:0/0/0", "0004:100/102/95", "0004:100/104/100", "0003:350/354/300"}));
    // The detour belongs to the stop on route 1, not to the same town on route 2. Coming back,
    // route 2 ends at 250/200 without it, and the route 1 stretch starts at 252/205. The rows are
    // sorted by stretch Id, so the later one in travel order is listed first. Curitiba ends with
    // both detours, 354/300.
    EXPECT_EQ(kms(2, "Volta"), (QStringList{"0003:0/0/0", "0004:250/252/205", "0004:250/250/200", "0002:350/354/300"}));
    // Line 00010 was not on route 2: its rows stayed as they were, detour and all.
    const QStringList intocada = kms(1, "Ida");
    // The size is asserted first because the next line reads the third element, and a shorter list
    // would end the program instead of failing the test.
    ASSERT_GE(intocada.size(), 3);
    EXPECT_EQ(intocada[2], QStringLiteral("0004:300/300/240"));
    KyExecSQL(dm.Connection, QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, :Linha_Id)"), {{"Linha_Id", 1}});
    EXPECT_EQ(kms(1, "Ida"), (QStringList{"0001:0/0/0", "0005:120/120/100", "0004:300/302/245", "0002:400/404/340"}));

    // All lines, inside the caller's transaction; a removed stretch loses its rows.
    exec({QStringLiteral("DELETE FROM ItinerarioLinhaRota WHERE Id = 3"),
          QStringLiteral("UPDATE ComplementoRota SET KmPercurso = 310 WHERE Id = 13")});
    // The transaction belongs to the caller. If the procedure committed or ran a statement that
    // commits implicitly, the connection would no longer be in a transaction when that is checked
    // after the call.
    dm.Connection.StartTransaction();
    KyExecSQL(dm.Connection, QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, NULL)"));
    EXPECT_TRUE(dm.Connection.InTransaction());
    dm.Connection.Commit();
    // With the stop moved to km 310 the backward stretch measures 400 - 310 = 90 km, plus 2 for
    // the detour. The running time was not changed, so it stays at 90 + 5 = 95 minutes. Londrina
    // is gone with its stretch.
    EXPECT_EQ(kms(2, "Ida"), (QStringList{"0002:0/0/0", "0004:90/92/95"}));
    const QStringList todas = kms(1, "Ida");
    ASSERT_GE(todas.size(), 3);
    EXPECT_EQ(todas[2], QStringLiteral("0004:310/312/245"));
    // Counted by stretch Id and without a join, because kms() joins the stretch table and could
    // not see rows left behind by a deleted stretch.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id = 3")), 0);
}

} // namespace
