// The per-schedule engine, the selection lists and the km statement on the database: period
// checks, the comparison of planned and realised trips, totals, filters and hostile values, the
// driver's and the fleet's kilometres, and the lists adding only what is missing.

#include "operacional_apoio.h"

#include <map>

namespace operacional {
namespace {

// Each refusal of VerificarPeriodoSaida is met next to a period that passes, so that a limit moved
// by one day is noticed. The second half feeds the server's date to the check that depends on the
// report type.
TEST_F(Operacional, PeriodChecksAtTheirBoundaries)
{
    // A fixed day stands in for today, which keeps the table independent of the clock.
    const TDateTime hoje = Dia(10, 6);
    // anterior says whether the period has to end before today; falha is the one answer expected.
    struct Caso {
        TDateTime de, ate;
        bool anterior;
        TFalhaPeriodo falha;
    };
    // With today at 10 June, an end on the 10th is refused and one on the 9th passes, but only
    // where anterior is set: 30 June is accepted without it. The years must match whatever the
    // length: 30 December to 2 January fails with four days, while 1 January to 31 December
    // passes.
    for (const Caso& c : std::initializer_list<Caso>{
             {TDateTime(), Dia(1), true, TFalhaPeriodo::InicialVazia},
             {Dia(1), TDateTime(), true, TFalhaPeriodo::FinalVazia},
             {Dia(2), Dia(1), true, TFalhaPeriodo::Invalido},
             {Dia(30, 12, 2024), Dia(2, 1, 2025), true, TFalhaPeriodo::AnosDiferentes},
             {Dia(1, 1), Dia(31, 12), false, TFalhaPeriodo::Nenhuma},
             {Dia(1, 6), Dia(10, 6), true, TFalhaPeriodo::NaoAnteriorHoje},
             {Dia(1, 6), Dia(9, 6), true, TFalhaPeriodo::Nenhuma},
             {Dia(1, 6), Dia(30, 6), false, TFalhaPeriodo::Nenhuma},
             {Dia(9, 6), Dia(9, 6), true, TFalhaPeriodo::Nenhuma},
         })
        EXPECT_EQ(VerificarPeriodoSaida(c.de, c.ate, hoje, c.anterior), c.falha)
            << c.de.toQDate().toString().toStdString() << " " << c.ate.toQDate().toString().toStdString();
    // "Today" is the server's: SET TIMESTAMP moves it.
    Exec(QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('2025-03-20 10:00:00')"));
    EXPECT_EQ(DataServidor(C()), Dia(20));
    // Type 1 is the planned report, which may run to 31 December although the server stands at 20
    // March. Types 0 and 2 involve realised trips and must refuse the same dates.
    TParametrosKmHorario p = Parametros(1);
    p.DataInicial = Dia(20);
    p.DataFinal = Dia(31, 12);
    EXPECT_EQ(VerificarPeriodoKmHorario(p, DataServidor(C())), TFalhaPeriodo::Nenhuma) << "Previstas: future ok";
    for (int tipo : {0, 2}) {
        p.TipoRelatorio = tipo;
        EXPECT_EQ(VerificarPeriodoKmHorario(p, DataServidor(C())), TFalhaPeriodo::NaoAnteriorHoje) << tipo;
    }
    // The setting lasts for the whole database session, so without this later statements on the
    // connection would go on seeing 20 March.
    Exec(QStringLiteral("SET TIMESTAMP = DEFAULT"));
}

TEST_F(Operacional, ComparisonCountsPlannedRealisedAndDifference)
{
    // Schedules 1 and 2 share a key: two normal trips, one cancelled, one concluded; a blocked
    // trip counts in no type; schedule 3 one normal trip.
    Viagem(1, 3);
    Viagem(2, 4, "Normal");
    Viagem(1, 5, "Cancelada");
    Viagem(2, 6, "Concluída");
    Viagem(1, 7, "Bloqueada");
    Viagem(3, 3);
    // Sets up the datasets once; the later calls of ProcessarKmHorario in this test fill them
    // again for another report type.
    PrepararKmHorario(demo);
    ProcessarKmHorario(demo, C(), Parametros(0));
    // A row reads level, line, time, schedule, then trips and km of the first count, of the
    // second, and their difference. At 08:00 four trips are planned and three realised, the
    // cancelled one being the gap: 400 - 300 = 100 km. The line total adds the single 10:00 trip:
    // 4 + 1 = 5 and 3 + 1 = 4. Level 0 is a schedule, 1 a line total, 2 the grand total.
    EXPECT_EQ(Linhas(), (QStringList{"0|00100|08:00|1|4|400|3|300|1|100", "0|00100|10:00|3|1|100|1|100|0|0",
                                     "1|Total da linha|||5|500|4|400|1|100"}))
        << "one line: no grand total";
    // The trip list follows the schedule row: four trips of the 08:00 key by date, none for a total.
    horario.First();
    EXPECT_EQ(viagem.RecordCount(), 4);
    EXPECT_EQ(viagem.FieldByName("Viagem_DataSaida").AsDateTime(), Dia(3));
    EXPECT_EQ(viagem.FieldByName("Viagem_DiaSaida").AsString(), QStringLiteral("SEG"));
    // The last row is the line total, which stands for no departure, so filtering the trips by it
    // must leave none.
    horario.Last();
    demo.FiltrarViagens();
    EXPECT_EQ(viagem.RecordCount(), 0);

    // "Realizadas" leaves the cancelled trip out in the query; "Previstas" keeps it.
    ProcessarKmHorario(demo, C(), Parametros(2));
    // Guards the call to first(), which is not allowed on an empty list.
    ASSERT_FALSE(Linhas().isEmpty());
    EXPECT_EQ(Linhas().first(), QStringLiteral("0|00100|08:00|1|3|300|0|0|0|0"));
    // With a single type there is nothing to compare: the second count stays at zero and hidden,
    // and the first takes its caption from the type.
    EXPECT_FALSE(horario.FieldByName("QtdViagem2").Visible());
    EXPECT_EQ(horario.FieldByName("QtdViagem1").DisplayLabel(), QStringLiteral("Viagens realizadas"));
    ProcessarKmHorario(demo, C(), Parametros(1));
    ASSERT_FALSE(Linhas().isEmpty());
    EXPECT_EQ(Linhas().first(), QStringLiteral("0|00100|08:00|1|4|400|0|0|0|0"));
    EXPECT_EQ(horario.FieldByName("Km1").DisplayLabel(), QStringLiteral("KMs previstas"));
}

TEST_F(Operacional, GrandTotalForSeveralLinesAndFilters)
{
    Viagem(1, 3);
    Viagem(4, 3, "", "Extra");
    Viagem(4, 4);
    PrepararKmHorario(demo);
    TParametrosKmHorario p = Parametros(1);
    p.Km_Tipo = 1;
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas(), (QStringList{"0|00100|08:00|1|1|110|0|0|0|0", "1|Total da linha|||1|110|0|0|0|0",
                                     "0|00200|09:00|4|2|220|0|0|0|0", "1|Total da linha|||2|220|0|0|0|0",
                                     "2|Total geral|||3|330|0|0|0|0"}))
        << "operational km carries the detour";
    // Filters as bound values: the line list, the trip kind, the line, the company.
    p.Linhas = {2};
    p.Extra = false;
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas(), (QStringList{"0|00200|09:00|4|1|110|0|0|0|0", "1|Total da linha|||1|110|0|0|0|0"}));
    p = Parametros(1);
    p.Linha_Codigo = QStringLiteral("00100");
    p.Empresa_Codigo = QStringLiteral("00001");
    p.PoderConcedente_Id = 1;
    p.Horario_Sentido = QStringLiteral("Ida");
    p.HoraSaida = TDateTime::fromTime(8, 0);
    p.Linha_Tipo = QStringLiteral("Rodoviário");
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas().size(), 2);
    // Hostile typed values find nothing and raise no SQL error.
    for (const char* hostil : {"0'1", "0\\", "%", "' OR 1=1 -- "}) {
        TParametrosKmHorario h = Parametros(1);
        h.Linha_Codigo = QString::fromLatin1(hostil);
        h.Empresa_Codigo = QString::fromLatin1(hostil);
        h.Linha_Tipo = QString::fromLatin1(hostil);
        EXPECT_EQ(Erro([&] { ProcessarKmHorario(demo, C(), h); }), QStringLiteral("Nenhum registro encontrado."))
            << hostil;
        // The run before this loop had filled both datasets. A search that finds nothing must
        // clear them too, or old rows would remain under the error.
        EXPECT_TRUE(horario.IsEmpty());
        EXPECT_TRUE(viagem.IsEmpty());
    }
}

TEST_F(Operacional, DriverAndFleetKilometres)
{
    // Trip a: driver A from ORIGEM to MEIO (40 km), B from MEIO on (60, a cancelled stretch of A
    // beside it); own coach 1001 from ORIGEM, outsourced 2001 from MEIO. Trip b: no driver.
    const int a = Viagem(1, 3);
    const int b = Viagem(3, 3);
    Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                        " VALUES (:O1, :D1, 2), (:O2, :D2, 3), (:O2, :D2, 2)"),
         {{"O1", Item(a, 1)}, {"D1", Item(a, 2)}, {"O2", Item(a, 2)}, {"D2", Item(a, 3)}});
    // MAX(Id) picks the stretch inserted last, driver 2 from MEIO on, so this has to follow
    // directly on the insert above. If that stretch counted, driver 2 would get 100 km instead of
    // 40.
    Exec(QStringLiteral("INSERT INTO ViagemMotoristaCancel (ViagemMotorista_Id, DataCancel, HoraCancel)"
                        " SELECT MAX(Id), CURRENT_DATE, CURRENT_TIME FROM ViagemMotorista"));
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I1, 1), (:I2, 2), (:I3, 1)"),
         {{"I1", Item(a, 1)}, {"I2", Item(a, 2)}, {"I3", Item(b, 1)}});
    PrepararKmHorario(demo);
    TParametrosKmHorario p = Parametros(1);
    p.Motorista_Id = 2;
    p.TipoFrota = 2; // not read while a driver is given
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas(), (QStringList{"0|00100|08:00|1|1|40|0|0|0|0", "1|Total da linha|||1|40|0|0|0|0"}))
        << "the trip the driver did not drive is left out";
    // Without a driver the fleet type is read again. Type 2 takes the outsourced coach, which
    // covers the 60 km from MEIO to the end.
    p.Motorista_Id = 0;
    ProcessarKmHorario(demo, C(), p);
    ASSERT_FALSE(Linhas().isEmpty());
    EXPECT_EQ(Linhas().first(), QStringLiteral("0|00100|08:00|1|1|60|0|0|0|0"));
    // Type 1 takes the own coach: 40 km of trip a up to MEIO and the full 100 of trip b, 140 in
    // all.
    p.TipoFrota = 1;
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas(), (QStringList{"0|00100|08:00|1|1|40|0|0|0|0", "0|00100|10:00|3|1|100|0|0|0|0",
                                     "1|Total da linha|||2|140|0|0|0|0"}));
    // The vehicle list: one row per assignment of a listed coach.
    p.TipoFrota = 0;
    // A vehicle list alone picks the trips but doesn't cut their distance: coach 1 drove 40 km of
    // trip a, yet both trips count in full, 2 * 100 = 200.
    p.Veiculos = {1};
    ProcessarKmHorario(demo, C(), p);
    ASSERT_FALSE(Linhas().isEmpty());
    EXPECT_EQ(Linhas().last(), QStringLiteral("1|Total da linha|||2|200|0|0|0|0"));
    // Given both, the vehicle picks the trip and the driver's stretch sets the distance, 60 km.
    p.Motorista_Id = 3;
    p.Veiculos = {2};
    ProcessarKmHorario(demo, C(), p);
    ASSERT_FALSE(Linhas().isEmpty());
    EXPECT_EQ(Linhas().last(), QStringLiteral("1|Total da linha|||1|60|0|0|0|0"));
    p.Motorista_Id = 99;
    EXPECT_EQ(Erro([&] { ProcessarKmHorario(demo, C(), p); }), QStringLiteral("Nenhum registro encontrado."));
}

// The statement writes out what the trip routines give (Func_ViagemKm, Func_ViagemDescricao,
// Func_ViagemOk): a return trip, a last stop made inactive, a stop of no itinerary row, a line of no
// company and every situation, for both kinds of kilometres and every report type.
TEST_F(Operacional, KmAndDescriptionAsTheRoutinesGiveThem)
{
    // Left without a company on purpose, so that a join requiring one would lose the line's trips.
    Exec(QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
                        " VALUES (4, '00400', 1, 3, 'Rodoviário')"));
    Exec(QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (4, 4, 1)"));
    // The two distances differ at every stop after the first, such as 100 against 112.5 or 90
    // against 99.25, so mixing up the kinds of km can't go unnoticed. Itinerary 4 has rows for
    // stops 1 and 3 only.
    Exec(QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                        " KmTotal, TempoPercurso) VALUES (1, 3, 'Volta', 0, 0, 0), (1, 2, 'Volta', 60, 65, 60),"
                        " (1, 1, 'Volta', 100, 112.5, 100), (4, 1, 'Ida', 0, 0, 0), (4, 3, 'Ida', 90, 99.25, 90)"));
    Exec(QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado) VALUES"
                        " (5, 1, 'Volta', '18:00', 1, 1), (6, 4, 'Ida', '07:00', 1, 1)"));
    Viagem(5, 3);
    Exec(QStringLiteral("UPDATE ViagemItem SET Ativa = 0 WHERE Id = :I"), {{"I", Item(Viagem(1, 4), 3)}});
    Viagem(6, 5);
    Viagem(4, 6, "Cancelada");
    Viagem(4, 7, "Bloqueada");
    Viagem(4, 8, "Concluída");
    // A trip stripped of its stops, to compare what the statement and the routines make of one
    // without any.
    const int semItens = Viagem(3, 9);
    Exec(QStringLiteral("DELETE FROM ViagemItem WHERE Viagem_Id = :V"), {{"V", semItens}});
    // The routines supply the expected text, one id|description|km entry per trip in order of id.
    // IFNULL is needed because CONCAT_WS skips nulls, which would drop the description and shift
    // the km into its place.
    const QString rotinas = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT_WS('|', Id, IFNULL(Func_ViagemDescricao(Id), 'null'), Func_ViagemKm(Id, :C))"
        " ORDER BY Id SEPARATOR ', ') FROM Viagem WHERE Func_ViagemOk(Id, NULL, NULL, NULL, NULL, 0, :Canc, 0, 1, 0)");
    for (int tipo : {0, 1, 2})
        for (int km : {0, 1}) {
            TParametrosKmHorario p = Parametros(tipo);
            p.Km_Tipo = km;
            // Opens the bare statement, without the grouping of ProcessarKmHorario, so that single
            // trips can be compared.
            const TConsultaViagens c = SqlKmHorario(p);
            auto q = KyOpenQuery(C(), c.Sql, c.Binds);
            // The map sorts by trip id, matching the ORDER BY of the routines' list whatever order
            // the statement returns.
            std::map<int, QString> linhas;
            for (q->First(); !q->Eof(); q->Next())
                linhas[q->FieldByName("Viagem_Id").AsInteger()] =
                    QStringList{q->FieldByName("Viagem_Id").AsString(),
                                q->FieldByName("Viagem_Descricao").IsNull()
                                    ? QStringLiteral("null")
                                    : q->FieldByName("Viagem_Descricao").AsString(),
                                QString::number(q->FieldByName("Km_Tipo").AsFloat(), 'f', 2)}
                        .join(u'|');
            QStringList r;
            for (const auto& [id, l] : linhas)
                r << l;
            // The flags have to be turned round: kind 0 goes to Func_ViagemKm as 1 and kind 1 as
            // 0. :Canc is 0 for type 2 alone, the report that leaves cancelled trips out.
            EXPECT_EQ(r.join(QStringLiteral(", ")),
                      kyforms::Texto(rotinas, {{"C", km == 0 ? 1 : 0}, {"Canc", tipo == 2 ? 0 : 1}}))
                << "type " << tipo << ", km " << km;
        }
}

TEST_F(Operacional, SelectionListsAddOnlyMissingRows)
{
    TKyClientDataSet linhas;
    PrepararListaLinhas(linhas);
    // The result is the number of rows added, so the same group a second time gives 0.
    EXPECT_EQ(AdicionarLinhasGrupo(
                  linhas, C(),
                  {.Id = 1, .Descricao = "ZZ GRUPO A", .Empresa_Codigo = "00001", .Empresa_NomeUsual = "VIACAO"}),
              1);
    EXPECT_EQ(AdicionarLinhasGrupo(
                  linhas, C(),
                  {.Id = 1, .Descricao = "ZZ GRUPO A", .Empresa_Codigo = "00001", .Empresa_NomeUsual = "VIACAO"}),
              0);
    EXPECT_EQ(AdicionarLinhasGrupo(
                  linhas, C(),
                  {.Id = 2, .Descricao = "ZZ GRUPO B", .Empresa_Codigo = "00001", .Empresa_NomeUsual = "VIACAO"}),
              1)
        << "overlapping group: only the missing line";
    EXPECT_TRUE(AdicionarLinha(linhas, C(), 3));
    EXPECT_FALSE(AdicionarLinha(linhas, C(), 1)) << "a listed line is skipped, no key error";
    EXPECT_EQ(linhas.FieldByName("Codigo").AsString(), QStringLiteral("00100")) << "and made current";
    QStringList ordem;
    for (linhas.First(); !linhas.Eof(); linhas.Next())
        ordem << linhas.FieldByName("Codigo").AsString() + u'/' + linhas.FieldByName("Grupo_Descricao").AsString();
    EXPECT_EQ(ordem, (QStringList{"00300/", "00100/ZZ GRUPO A", "00200/ZZ GRUPO B"}));
    EXPECT_EQ(linhas.FieldByName("Descricao").AsString(), QStringLiteral("ORIGEM x DESTINO"));
    linhas.Last();
    // IdsLista is called with the last row in edit state, and must still return all the ids in the
    // order listed.
    linhas.Edit();
    EXPECT_EQ(IdsLista(linhas), (QList<int>{3, 1, 2}));

    TKyClientDataSet veiculos;
    PrepararListaVeiculos(veiculos);
    // Vehicles follow the same rule as lines: one row added, then none for the same group.
    EXPECT_EQ(AdicionarVeiculosGrupo(veiculos, C(), 1, QStringLiteral("ZZ FROTA")), 1);
    EXPECT_EQ(AdicionarVeiculosGrupo(veiculos, C(), 1, QStringLiteral("ZZ FROTA")), 0);
    EXPECT_EQ(veiculos.FieldByName("Placa").AsString(), QStringLiteral("AAA-0001"));
    EXPECT_EQ(veiculos.FieldByName("Veiculo_EmpresaNomeUsual").AsString(), QStringLiteral("VIACAO"));
}

} // namespace
} // namespace operacional
