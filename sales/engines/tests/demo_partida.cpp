// The engines over the demo operator's network: tomorrow's departure of line 00100 from Ponta
// Grossa to Florianópolis, searched, checked, shown, held and sold.

#include "Exception.h"
#include "KyHorarioTS.h"
#include "KyMarcacaoPoltronaTS.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyVerificaPoltronaTS.h"
#include "KyVizoLugarRoDazTS.h"

#include <gtest/gtest.h>

namespace demoPartida {

// Turns a refusal into text that a test can compare: the message of the Exception thrown by f, or
// an empty string when f returns normally. Other exception types pass through.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// The demo is loaded once for the suite while SetUp runs before each test, so whatever a test
// commits stays for the next one: the ticket sold for seat 30 remains, and a hold left behind
// would still be counted.
class DemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }

    void SetUp() override
    {
        // Two separate sessions on the same database let one test play two sellers, where b learns
        // of a hold made through a only by way of the stored data.
        for (SqlConnection* c : {&a, &b}) {
            c->setParams(KyTestDb::instance().tcpParams());
            c->Connect();
        }
        // Both dates come from the server's clock, so they agree with the CURRENT_DATE used in SQL
        // even if the test machine's date differs.
        amanha = KyScalar(a, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)")).toDateTime();
        hoje = KyScalar(a, QStringLiteral("SELECT CURRENT_DATE")).toDateTime();
    }

    TKyMarcacaoPoltrona marcacao(SqlConnection& c, int poltrona, const char* embarque, const char* desembarque,
                                 const char* agencia, const char* agente) const
    {
        TKyMarcacaoPoltrona m;
        m.Connection = &c;
        m.Agencia = QString::fromLatin1(agencia);
        m.Agente = QString::fromLatin1(agente);
        m.Linha = QStringLiteral("00100");
        m.DataSaida = amanha;
        m.HoraSaida = TDateTime::fromTime(7, 0);
        m.Sentido = QStringLiteral("Ida");
        m.Origem = QString::fromLatin1(embarque);
        m.Destino = QString::fromLatin1(desembarque);
        m.Embarque = m.Origem;
        m.Desembarque = m.Destino;
        m.Poltrona = poltrona;
        m.DataViagem = amanha;
        m.HoraViagem = TDateTime::fromTime(8, 55);
        return m;
    }

    SqlConnection a, b;
    TDateTime amanha, hoje;
};

// Each stage feeds the next: the search hit gives the check its departure, the check gives the
// seat map its ids, and the hold gives the sale its stretch and hold id. Stages whose result is
// needed further on use ASSERT, so a failure does not run on with bad data.
TEST_F(DemoTest, TomorrowsDepartureIsSearchedCheckedShownHeldAndSold)
{
    TKyHorarioBusca busca;
    busca.Connection = &a;
    busca.Origem = QStringLiteral("0011");
    busca.Destino = QStringLiteral("0014");
    busca.DataViagem = amanha;
    ASSERT_TRUE(busca.Executar());
    // Exactly one departure must be found, since the next line takes item 0 without searching.
    // partida points into the list held by busca, so busca must stay alive and must not be run
    // again while it is used.
    ASSERT_EQ(busca.Horarios().Count(), 1);
    const TKyHorario* partida = busca.Horarios().GetItem(0);
    EXPECT_GT(partida->Viagem_Id, 0);
    // The time expected is the passage at boarding stop 0011, not the line's 07:00 departure; with
    // false the hour is written without a colon, 08:55 as 0855.
    EXPECT_EQ(FormatarHora(false, partida->HoraViagem), QStringLiteral("0855"));
    EXPECT_EQ(FormatarHora(false, partida->HoraChegada), QStringLiteral("1155"));
    // The schedule's own via replaces the line's ones.
    EXPECT_EQ(partida->Via, (QStringList{"MORRETES"}));
    EXPECT_EQ(partida->PoltronaEspecialIdoso, (QStringList{"13", "14"}));
    EXPECT_EQ(partida->TipoVeiculo().CategoriaZVD_Lista, QStringLiteral("05,03"));

    TKyHorarioVerifica verifica;
    // The departure date and time are passed on as the search gave them, while DataRef is today
    // although the coach leaves tomorrow. On failure the check's own message is printed.
    ASSERT_TRUE(verifica.Executar({.Connection = &a,
                                   .Linha = partida->Linha().Codigo,
                                   .Sentido = partida->Sentido(),
                                   .Origem = busca.Origem,
                                   .Destino = busca.Destino,
                                   .DataSaida = partida->DataSaidaRef,
                                   .HoraSaida = partida->HoraSaidaRef,
                                   .DataRef = hoje,
                                   .Categoria = QStringLiteral("05")}))
        << verifica.MsgErro().toStdString();
    // The check is given line, direction, stops, date and time but no trip id, so equal ids show
    // that both engines settled on the same trip.
    EXPECT_EQ(verifica.Viagem_Id(), partida->Viagem_Id);

    TKyVizoLugarRoDaz vizo;
    vizo.Connection = &a;
    vizo.setHorario_Id(verifica.Horario_Id());
    vizo.setViagem_Id(verifica.Viagem_Id());
    vizo.DataViagem = amanha;
    vizo.Embarque = QStringLiteral("0011");
    vizo.Desembarque = QStringLiteral("0014");
    vizo.Agencia = QStringLiteral("0011");
    vizo.Executar();
    // Captures vizo by reference and looks the seat up on each call, so after a second Executar it
    // reports the new state. The result of Buscar is dereferenced directly: ask only for seats
    // that are in the map.
    auto situacao = [&](int poltrona) { return vizo.VizoPoltrona().ItemLista.Buscar(poltrona)->Situacao; };
    EXPECT_EQ(vizo.VizoPoltrona().ItemLista.Count(), 46);
    EXPECT_EQ(vizo.VeiculoLista().Count(), 2);
    EXPECT_EQ(situacao(1), mlCamaMotorista);
    EXPECT_EQ(situacao(13), mlReservaIdoso);
    EXPECT_EQ(situacao(17), mlEspacoMulher);
    EXPECT_EQ(situacao(20), mlVendida);
    EXPECT_EQ(situacao(21), mlVendida);
    EXPECT_EQ(situacao(22), mlPassIdoso);
    EXPECT_EQ(situacao(23), mlResNaoDisp);
    EXPECT_EQ(situacao(24), mlAprovBom);
    EXPECT_EQ(situacao(45), mlCota);
    // Seat 30 has to start free, because the hold, the refused second hold and the sale below all
    // use it.
    EXPECT_EQ(situacao(30), mlLivre);

    // Maria holds seat 30 at Curitiba; João, at Morretes, cannot take it for a stretch that shares
    // the way.
    TKyMarcacaoPoltrona hold = marcacao(a, 30, "0011", "0014", "0011", "000002");
    hold.Marcar();
    ASSERT_GT(hold.Semaforo_Id(), 0);
    // The second attempt differs in connection, agency, agent and stretch: 0012 to 0017 meets 0011
    // to 0014 between 0012 and 0014. Comparing the exact message keeps an unrelated error from
    // passing as the expected refusal.
    EXPECT_EQ(erroDe([&] { marcacao(b, 30, "0012", "0017", "0016", "000001").Marcar(); }),
              QStringLiteral("Poltrona 30 em uso por outra venda neste trecho."));

    // The ticket: checked with the hold, written, the hold removed, all in one transaction.
    a.StartTransaction();
    TKyVerificaPoltrona verificacao;
    verificacao.Connection = &a;
    // The fields are copied from hold, so the check and the hold describe the same seller,
    // departure and stretch.
    verificacao.Agencia = hold.Agencia;
    verificacao.Agente = hold.Agente;
    verificacao.Linha = hold.Linha;
    verificacao.DataSaida = hold.DataSaida;
    verificacao.HoraSaida = hold.HoraSaida;
    verificacao.Sentido = hold.Sentido;
    verificacao.Embarque = hold.Embarque;
    verificacao.Desembarque = hold.Desembarque;
    verificacao.Poltrona = 30;
    // Identifies the hold made above, so the check can tell this sale's own hold on seat 30 from
    // another seller's.
    verificacao.Semaforo_Id = hold.Semaforo_Id();
    verificacao.Verificar();
    // Writes the same departure and stretch as the hold, but in the table's own form: hours as
    // text, the seat as "30" and the direction as "1" where the engines take "Ida". The line, seat
    // and hours are literals, so a change in marcacao() must be repeated here.
    KyExecSQL(a, QStringLiteral(R"(
        INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodEmb, Desemb, Sentido, Viagem,
                                   Saida, HorInic, HorPart, Poltrona, TipoBilh, NomePass, SitBilh)
        VALUES ("00001", "00001", "       BPR", "    1", "0000900100", :Agencia, "00100", :Embarque, :Desembarque, "1",
                :Saida, :Saida, "07:00", "08:55", "30", "00", "GUSTAVO ROCHA", "N"))"),
              {{"Agencia", hold.Agencia},
               {"Embarque", hold.Embarque},
               {"Desembarque", hold.Desembarque},
               {"Saida", amanha, ftDate}});
    // Removing the hold before the commit makes the seat pass from held to sold in one step;
    // committed separately, the two changes could leave it both held and sold, or for a moment
    // neither.
    KyExecSQL(a, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Id = :Id"), {{"Id", hold.Semaforo_Id()}});
    a.Commit();

    // The map is a snapshot, so it has to be run again before the sale can show; its earlier
    // settings still apply.
    vizo.Executar();
    EXPECT_EQ(situacao(30), mlVendida);
    // Counts the whole table, so this also shows that the refused attempt through b left no hold
    // behind.
    EXPECT_EQ(KyScalar(a, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")).toInt(), 0);
}

// The routines' overlap rule is the engine's on every pair of the demo stops, for the trip and
// for the schedule.
TEST_F(DemoTest, TheRoutinesAndTheEngineAgreeOnEveryPairOfTheDemoStops)
{
    const int viagem = KyScalar(a, QStringLiteral(R"(
        SELECT Viagem.Id FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Linha.Codigo = "00100" AND Viagem.DataSaida = :Dia)"),
                                {{"Dia", amanha, ftDate}})
                           .toInt();
    // Taken from the trip itself, so the trip mode and the schedule mode below are about the same
    // departure.
    const int horario =
        KyScalar(a, QStringLiteral("SELECT Horario_Id FROM Viagem WHERE Id = :Id"), {{"Id", viagem}}).toInt();
    QStringList codigos;
    // Gives 0010 to 0017, the same eight codes that the SQL below selects with BETWEEN.
    for (int c = 10; c <= 17; ++c)
        codigos << QStringLiteral("00%1").arg(c);
    // A ninth code, added by hand here and with UNION ALL in the SQL instead of being read from
    // the stops, so that both sides also have to agree on a stop outside that range.
    codigos << QStringLiteral("9999");
    TKyVizoLugarRoDaz v;
    v.Connection = &a;
    int comparados = 0;
    // The first pass names the trip; the second passes 0, leaving only the schedule and the date
    // to go by. The same value goes to the engine and to the SQL function, so both are compared in
    // the same mode.
    for (int modo : {viagem, 0}) {
        // The stops do not depend on the stretch asked for: one run gives the engine's positions.
        v.setHorario_Id(horario);
        v.setViagem_Id(modo);
        v.DataSaida = amanha;
        v.Executar();
        for (const QString& e : codigos)
            for (const QString& d : codigos) {
                // Changed after Executar on purpose: Sobrepoe is expected to use the stretch set
                // at the moment it is called.
                v.Embarque = e;
                v.Desembarque = d;
                // Each query returns all 81 marking pairs for one requested stretch, so the test
                // sends 2 x 81 = 162 queries for its 13,122 comparisons. The pairs include
                // reversed ones and ones that board and alight at the same stop.
                auto q = KyOpenQuery(a, QStringLiteral(R"(
                    SELECT Marcacao.Embarque, Marcacao.Desembarque,
                           Func_TrechoSobrepostoPartida(:Viagem_Id, :Horario_Id, :Dia, :Embarque, :Desembarque,
                                                        Marcacao.Embarque, Marcacao.Desembarque)
                      FROM (SELECT A.Codigo AS Embarque, B.Codigo AS Desembarque
                              FROM (SELECT Codigo FROM Seccionamento WHERE Codigo BETWEEN "0010" AND "0017"
                                    UNION ALL SELECT "9999") AS A
                             CROSS JOIN (SELECT Codigo FROM Seccionamento WHERE Codigo BETWEEN "0010" AND "0017"
                                         UNION ALL SELECT "9999") AS B) AS Marcacao)"),
                                     {{"Viagem_Id", modo},
                                      {"Horario_Id", horario},
                                      {"Dia", amanha, ftDate},
                                      {"Embarque", e},
                                      {"Desembarque", d}});
                for (; !q->Eof(); q->Next()) {
                    const QString me = q->FieldAt(0).AsString();
                    const QString md = q->FieldAt(1).AsString();
                    // Only the value 1 from the routine means overlap; other values must match a
                    // false from the engine.
                    EXPECT_EQ(q->FieldAt(2).AsInteger() == 1, v.Sobrepoe(me, md))
                        << modo << " " << e.toStdString() << "-" << d.toStdString() << " x " << me.toStdString() << "-"
                        << md.toStdString();
                    ++comparados;
                }
            }
    }
    // 2 modes x 9 x 9 requested stretches x 9 x 9 markings make 13,122. If one of the eight stops
    // were missing from the table, the SQL would return fewer pairs and the total would fail here
    // instead of the test passing on less.
    EXPECT_EQ(comparados, 2 * 9 * 9 * 9 * 9);
}

// Line 00400 runs in two stretches, the second from Itajaí, where coach 1004 takes over from
// 1003: tomorrow's departure is found and sold from Itajaí, its stops and coaches each once (in the
// engine's list and in the routines'), and the seat map of each stretch is its coaches' own.
TEST_F(DemoTest, TheLineOfTwoStretchesCountsItsStopsAndCoachesOnce)
{
    TKyHorarioBusca busca;
    busca.Connection = &a;
    busca.Origem = QStringLiteral("0015");
    busca.Destino = QStringLiteral("0017");
    busca.DataViagem = amanha;
    ASSERT_TRUE(busca.Executar());
    const TKyHorario* partida = nullptr;
    for (int i = 0; i < busca.Horarios().Count(); ++i)
        if (busca.Horarios().GetItem(i)->Linha().Codigo == QLatin1String("00400"))
            partida = busca.Horarios().GetItem(i);
    ASSERT_NE(partida, nullptr);
    // The passage at Itajaí, one and a half hours after the line's 15:00 departure used for the
    // hold below.
    EXPECT_EQ(FormatarHora(false, partida->HoraViagem), QStringLiteral("1630"));

    TKyHorarioVerifica verifica;
    ASSERT_TRUE(verifica.Executar({.Connection = &a,
                                   .Linha = partida->Linha().Codigo,
                                   .Sentido = partida->Sentido(),
                                   .Origem = busca.Origem,
                                   .Destino = busca.Destino,
                                   .DataSaida = partida->DataSaidaRef,
                                   .HoraSaida = partida->HoraSaidaRef,
                                   .DataRef = hoje,
                                   .Categoria = QStringLiteral("03")}))
        << verifica.MsgErro().toStdString();

    TKyVizoLugarRoDaz vizo;
    vizo.Connection = &a;
    vizo.setHorario_Id(verifica.Horario_Id());
    vizo.setViagem_Id(verifica.Viagem_Id());
    vizo.DataViagem = amanha;
    vizo.Agencia = QStringLiteral("0014");
    // The same object runs for both boarding stops, so the lists must be rebuilt on each run: if
    // they were appended to, the second pass would show six stops.
    for (const char* embarque : {"0014", "0015"}) {
        SCOPED_TRACE(embarque);
        vizo.Embarque = QLatin1String(embarque);
        vizo.Desembarque = QStringLiteral("0017");
        vizo.Executar();
        QStringList paradas;
        for (int i = 0; i < vizo.SeccLista().Count(); ++i)
            paradas << vizo.SeccLista().GetItem(i)->Codigo;
        // Itajaí, 0015, ends one stretch and begins the other; simply joining the two would give
        // 0014, 0015, 0015, 0017.
        EXPECT_EQ(paradas, (QStringList{"0014", "0015", "0017"}));
        QStringList veiculos;
        for (int i = 0; i < vizo.VeiculoLista().Count(); ++i)
            veiculos << vizo.VeiculoLista().GetItem(i)->Codigo;
        // Both coaches are expected for either boarding stop, since the list covers the whole
        // departure and not just the stretch asked for.
        EXPECT_EQ(veiculos, (QStringList{"1003", "1004"}));
        EXPECT_EQ(vizo.VizoPoltrona().ItemLista.Count(), 46);
    }
    // The routines' stop list, which places a marking's stops, holds Itajaí once as well.
    for (int viagem : {verifica.Viagem_Id(), 0}) {
        // The routine is asked once by trip and once with 0, by schedule and date, and must give
        // the same list.
        SCOPED_TRACE(viagem);
        EXPECT_EQ(KyScalar(a, QStringLiteral("SELECT Func_ParadasPartida(:Viagem_Id, :Horario_Id, :Dia)"),
                           {{"Viagem_Id", viagem}, {"Horario_Id", verifica.Horario_Id()}, {"Dia", amanha, ftDate}})
                      .toString(),
                  QStringLiteral("0014,0015,0017"));
    }

    TKyMarcacaoPoltrona hold;
    hold.Connection = &a;
    hold.Agencia = QStringLiteral("0014");
    hold.Agente = QStringLiteral("000002");
    hold.Linha = QStringLiteral("00400");
    hold.DataSaida = amanha;
    // Date and hour of departure identify the coach's run from its first stop; HoraViagem below is
    // when it passes the boarding stop.
    hold.HoraSaida = TDateTime::fromTime(15, 0);
    hold.Sentido = QStringLiteral("Ida");
    hold.Origem = hold.Embarque = QStringLiteral("0015");
    hold.Destino = hold.Desembarque = QStringLiteral("0017");
    hold.Poltrona = 12;
    hold.DataViagem = amanha;
    hold.HoraViagem = TDateTime::fromTime(16, 30);
    hold.Marcar();
    EXPECT_GT(hold.Semaforo_Id(), 0);
    // Releases the seat again, because the sale test expects the table of holds to be empty
    // whichever test runs first.
    hold.Desmarcar();
}

} // namespace demoPartida
