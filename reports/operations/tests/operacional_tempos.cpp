// The trip-time measure shared by the in-transit and trip-time statements, and the statement of
// trips by running time, on the test database: the minutes rule and the planned moments against
// the trip routines, the filters, colours, totals and listed lines of the statement.

#include "CarroTransitoGeral.h"
#include "CarroTransitoTempoParada.h"
#include "ImpressaoCarroTransito.h"
#include "KyGolden.h"
#include "TextPrint.h"
#include "PendenciasCarroTransito.h"
#include "TemposViagem.h"
#include "TrechosViagem.h"
#include "DemoTempoHorario.h"
#include "DemoAtrasoHorario.h"
#include "uDemoAtrasoHorario.h"
#include "uDemoTempoHorario.h"
#include "uConsultaDlg.h"
#include "TrechosTemposViagem.h"
#include "Principal.h"
#include "uConsCarroTransito.h"
#include "uConsCarroTransitoGeral.h"
#include "uConsCarroTransitoPendente.h"
#include "uConsCarroTransitoTempoParada.h"
#include "uPaginaAgencias.h"
#include "uDigitacaoCarroTransito.h"
#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KywwDBNavigator.h"
#include "uPaginaGrupoLinha.h"
#include "ListasSelecao.h"
#include "uMenuPrincipal.h"
#include "uRSImprimirZeos.h"
#include "uRelEstatisticaViagem.h"

#include "KyStdCtrls.h"

#include <QAction>
#include <QLabel>
#include <QSet>

#include <cstdlib>

#include "tempos_apoio.h"

namespace operacional {
namespace {

namespace tv = temposViagem;

// Each pair of moments goes twice through the rule: as the SQL fragment that tv::Minutos builds,
// run on the server over bound text, and as tv::MinutosEntre on program dates. Both must give the
// same count, because figures measured in a query and figures measured in the program are compared
// with each other.
TEST_F(Tempos, MinutosCortamOsSegundosDoMesmoJeitoNoServidorENoPrograma)
{
    // The negative pair fixes the rounding: 10:00:30 back to 09:59:00 is -90 seconds, which gives
    // -1. A rule that rounded down would give -2 there and still pass every positive row.
    const struct {
        const char* de;
        const char* ate;
        int minutos;
    } casos[] = {
        {"2025-03-10 10:00:00", "2025-03-10 10:59:59", 59},  // seconds cut
        {"2025-03-10 10:00:30", "2025-03-10 09:59:00", -1},  // towards zero when negative
        {"2025-03-10 23:50:00", "2025-03-11 00:20:00", 30},  // across midnight
        {"2025-03-31 23:00:00", "2025-04-01 01:30:00", 150}, // across a month end
        {"2025-02-28 23:59:00", "2025-03-01 00:01:00", 2},
    };
    for (const auto& c : casos) {
        const QString de = QLatin1String(c.de), ate = QLatin1String(c.ate);
        const Variant servidor = KyScalar(
            C(),
            QStringLiteral("SELECT ")
                + tv::Minutos(QStringLiteral("CAST(:De AS DATETIME)"), QStringLiteral("CAST(:Ate AS DATETIME)")),
            {{"De", de}, {"Ate", ate}});
        EXPECT_EQ(servidor.toInt(), c.minutos) << c.de << " " << c.ate;
        const auto dt = [](const QString& t) {
            return TDateTime::fromQDateTime(QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        };
        EXPECT_EQ(tv::MinutosEntre(dt(de), dt(ate)), c.minutos) << c.de << " " << c.ate;
    }
    // A missing moment makes the whole expression NULL instead of 0, so a stop without an entry
    // stays distinct from one that took no time.
    EXPECT_TRUE(KyScalar(C(), QStringLiteral("SELECT ") + tv::Minutos(QStringLiteral("NULL"), QStringLiteral("NOW()")))
                    .isNull());
}

// The planned moments are computed by the tv fragments and read beside the ones the trip routines
// give, stop by stop. Leaving at 23:30, the middle stop comes 40 minutes later at 00:10 of the
// next month, and the last after 100 minutes at 01:10 on the standard clock, 00:10 on its own.
TEST_F(Tempos, ChegadaPrevistaIgualAsRotinasDaViagemComOutroFusoENaViradaDoMes)
{
    // The last stop an hour behind; the trip leaves at 23:30 on the month's last day and stops 5
    // minutes at the middle stop.
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'ZZ OESTE', 1, -60)"));
    // Only the last stop gets the locality with the shift of -60 minutes, so the first two rows
    // must show equal local and standard arrivals and the third must differ by exactly an hour.
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 1 WHERE Id = 3"));
    const int v = Viagem(1, 31);
    // The departure is moved to 23:30 so that the sum of departure and running time has to carry
    // into the next day and month. With the schedule's own 08:00 no stop would cross midnight.
    Exec(QStringLiteral("UPDATE Viagem SET HoraSaida = '23:30' WHERE Id = :V"), {{"V", v}});
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 5 WHERE Viagem_Id = :V AND ComplementoRota_Id = 2"),
         {{"V", v}});

    // The fragments use the same parameter name, :Viagem_Id, so one bind serves them all.
    // ViagemItem is joined again by T.ItemId because the fragments need the TempoTotal and
    // TempoParada of the stop in that row.
    auto q = KyOpenQuery(
        C(),
        QStringLiteral("SELECT T.Codigo, T.Chegada, T.Saida, %1 AS Chegada2, %2 AS Saida2,"
                       " %3 AS Padrao FROM (")
                .arg(tv::ChegadaPrevista(QStringLiteral(":Viagem_Id"), QStringLiteral("T.Secc_Id"),
                                         QStringLiteral("I.TempoTotal")),
                     tv::SaidaPrevista(QStringLiteral(":Viagem_Id"), QStringLiteral("T.Secc_Id"),
                                       QStringLiteral("I.TempoTotal"), QStringLiteral("I.TempoParada")),
                     tv::ChegadaPrevistaPadrao(QStringLiteral(":Viagem_Id"), QStringLiteral("I.TempoTotal")))
            + TrechosTemposViagemSql()
            + QStringLiteral(") AS T JOIN ViagemItem AS I ON I.Id = T.ItemId ORDER BY T.Ordem"),
        {{"Viagem_Id", v}});
    QStringList r;
    const auto t = [&](const char* f) {
        return q->FieldByName(QLatin1String(f)).AsDateTime().toQDateTime().toString(QStringLiteral("MM-dd hh:mm"));
    };
    // The routines' columns and the fragments' columns are compared per row, and the text gathered
    // in r then ties both to absolute moments. Without that second check two equally wrong
    // expressions would agree and pass.
    for (q->First(); !q->Eof(); q->Next()) {
        EXPECT_EQ(t("Chegada"), t("Chegada2")) << qPrintable(q->FieldByName("Codigo").AsString());
        EXPECT_EQ(t("Saida"), t("Saida2")) << qPrintable(q->FieldByName("Codigo").AsString());
        r << q->FieldByName("Codigo").AsString() + QLatin1Char(' ') + t("Chegada") + QLatin1Char(' ') + t("Saida")
                 + QLatin1Char(' ') + t("Padrao");
    }
    // The middle stop leaves at 00:15, its 5 planned minutes after 00:10. The last stop still
    // arrives by its own TempoTotal of 100 minutes, so the planned stay is not added a second
    // time.
    EXPECT_EQ(r, (QStringList{"0001 03-31 23:30 03-31 23:30 03-31 23:30", "0002 04-01 00:10 04-01 00:15 04-01 00:10",
                              "0003 04-01 00:10 04-01 00:10 04-01 01:10"}));
    // The pending window's local arrival is the same rule.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Func_ViagemChegadaLocal(:V, 3)"), {{"V", v}})
                  .toDateTime()
                  .toQDateTime()
                  .toString(QStringLiteral("MM-dd hh:mm")),
              QStringLiteral("04-01 00:10"));
    // Stop 99 is not on this trip, and the function answers NULL for it rather than a moment
    // computed from nothing.
    EXPECT_TRUE(KyScalar(C(), QStringLiteral("SELECT Func_ViagemChegadaLocal(:V, 99)"), {{"V", v}}).isNull());
    // The database function and the fixture's Item must find the same row for a trip and a stop,
    // since the tests attach typed entries and vehicles through Item.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Func_ViagemItem(:V, 3)"), {{"V", v}}).toInt(), Item(v, 3));
}

// The measured time runs from the departure typed at the first stop to the departure typed at the
// last, and is set against the planned 100 minutes. Each trip here is typed to land on one side of
// a colour or filter limit, and the same five trips then serve the list, the colours, the filters
// and the run without garages.
TEST_F(Tempos, GeralFiltraEColorePelaDiferencaEntrePrimeiraEUltimaDigitacao)
{
    // Planned 08:00 to 09:40 at the two typed ends: 100 minutes.
    const int noTempo = Viagem(1, 3), atrasada = Viagem(1, 4), adiantada = Viagem(1, 5), muito = Viagem(1, 6),
              semFim = Viagem(1, 7);
    // Departures count, not arrivals: from 08:00 to the last stop's 09:40:59 is 100 minutes with
    // the seconds cut, while its arrival at 09:35 would have given 95.
    Digitar(noTempo, 1, "2025-03-03 07:50", "2025-03-03 08:00");
    Digitar(noTempo, 3, "2025-03-03 09:35", "2025-03-03 09:40:59");
    Digitar(atrasada, 1, "", "2025-03-04 08:00");
    Digitar(atrasada, 3, "", "2025-03-04 12:40", 1);
    Digitar(adiantada, 1, "", "2025-03-05 08:00");
    Digitar(adiantada, 3, "", "2025-03-05 09:39", 2);
    Digitar(muito, 1, "", "2025-03-06 11:10");
    Digitar(muito, 3, "", "2025-03-06 09:40");
    // With the first stop alone typed there is no end to measure to. The trip stays in the list
    // with 0 measured minutes, and so with a difference of -100.
    Digitar(semFim, 1, "", "2025-03-07 08:00");

    const std::vector<TViagemTempo> todas = CarregarCarroTransitoGeral(C(), Geral());
    // Rows read planned/measured/difference. The GERAL row adds the columns as they stand,
    // negative and untyped trips included: 100 + 280 + 99 - 90 + 0 = 389, and 389 - 500 = -111.
    EXPECT_EQ(Resumo(todas), (QStringList{"00100 03 100/100/0", "00100 04 100/280/180", "00100 05 100/99/-1",
                                          "00100 06 100/-90/-190", "00100 07 100/0/-100", "GERAL -- 500/389/-111"}));
    ASSERT_EQ(todas.size(), 6u);
    const TViagemTempo& primeira = todas.front();
    EXPECT_EQ(primeira.Viagem_Origem + primeira.Viagem_Destino, QStringLiteral("00010003"));
    EXPECT_EQ(primeira.Viagem_DataHoraSaida, QStringLiteral("03/03/2025 08:00"));
    EXPECT_EQ(primeira.Viagem_DataHoraChegada, QStringLiteral("03/03/2025 09:40"));
    EXPECT_EQ(primeira.Viagem_Suprimida, QStringLiteral("Normal"));
    EXPECT_EQ(primeira.Viagem_Descricao, QStringLiteral("ORIGEM x DESTINO"));

    // The limit of 180 is inclusive, as the trip exactly 180 late is already Atrasada, while a
    // single minute early is enough for Adiantada. The missing entry is decided before the sign,
    // or the trip with -100 would count as early. The GERAL row stays Normal in spite of its -111.
    const TCorViagemTempo cores[] = {TCorViagemTempo::Normal,       TCorViagemTempo::Atrasada,
                                     TCorViagemTempo::Adiantada,    TCorViagemTempo::Adiantada,
                                     TCorViagemTempo::SemDigitacao, TCorViagemTempo::Normal};
    for (size_t i = 0; i < todas.size(); ++i)
        EXPECT_EQ(CorViagemTempo(todas[i], 180), cores[i]) << i;
    EXPECT_TRUE(todas[4].DigitacaoNaoInformada);

    // Filter 1 takes the trip 190 minutes early and leaves out the one a single minute early. The
    // last case uses no filter and selects by the delay reason typed at the last stop, where the
    // late trip holds reason 1 and is therefore passed over.
    const struct {
        const char* caso;
        int filtro;
        int motivo;
        QList<int> viagens;
    } casos[] = {
        {"adiantadas ao menos 180 e digitadas", 1, 0, {muito}},
        {"atrasadas ao menos 180", 2, 0, {atrasada}},
        {"digitação não informada", 3, 0, {semFim}},
        {"motivo do atraso no destino", 0, 2, {adiantada}},
    };
    for (const auto& c : casos) {
        TParametrosCarroTransitoGeral p = Geral();
        p.Filtro = c.filtro;
        p.MotivoAtraso_Id = c.motivo;
        QList<int> achadas;
        // The total row comes in the same vector as the trips, so it has to be skipped by Tipo
        // before the ids are compared.
        for (const TViagemTempo& l : CarregarCarroTransitoGeral(C(), p))
            if (l.Tipo == TViagemTempo::Viagem)
                achadas << l.Viagem_Id;
        EXPECT_EQ(achadas, c.viagens) << c.caso;
    }

    // Without the garages the first typed stop is the middle one.
    Exec(QStringLiteral("UPDATE Seccionamento SET Tipo = 'Garagem' WHERE Id = 1"));
    // Once stop 1 is a garage and garages are left out, the measure needs an entry at the middle
    // stop to start from. Planned is then 100 - 40 = 60 minutes, and 08:45 to 09:40:59 gives 55, a
    // difference of -5.
    Digitar(noTempo, 2, "", "2025-03-03 08:45");
    TParametrosCarroTransitoGeral p = Geral();
    p.ConsiderarGaragem = false;
    const std::vector<TViagemTempo> semGaragem = CarregarCarroTransitoGeral(C(), p);
    ASSERT_FALSE(semGaragem.empty());
    EXPECT_EQ(semGaragem.front().Viagem_Origem, QStringLiteral("0002"));
    EXPECT_EQ(Resumo(semGaragem).front(), QStringLiteral("00100 03 60/55/-5"));
}

// Typed times are on the clock of the stop where they were typed, so the shift has to be taken out
// before measuring. Without it 08:00 to 08:40 would count as 40 minutes and the trip would look an
// hour early, instead of 100 minutes and on time.
TEST_F(Tempos, GeralMedeNoRelogioPadraoAParadaEmOutroFuso)
{
    // The last stop an hour behind: its typed 08:40 is the planned 09:40 of the standard clock.
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'ZZ OESTE', 1, -60)"));
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 1 WHERE Id = 3"));
    const int v = Viagem(1, 3);
    Digitar(v, 1, "", "2025-03-03 08:00");
    Digitar(v, 3, "", "2025-03-03 08:40");
    const std::vector<TViagemTempo> r = CarregarCarroTransitoGeral(C(), Geral());
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(Resumo(r).front(), QStringLiteral("00100 03 100/100/0"));
    EXPECT_EQ(r.front().Viagem_PrevisaoChegada.toDateTime().toQDateTime().toString(QStringLiteral("hh:mm")),
              QStringLiteral("08:40"))
        << "the planned arrival is shown on the stop's clock";
}

// Trips are grouped by line and then by date, with a TOTAL row closing each date and a GERAL row
// at the end. Every trip is typed as 110 minutes, 10 over plan, so a total shows directly how many
// trips went into it: 200/220/20 means two.
TEST_F(Tempos, GeralTotalizaPorDataCadaLinhaListadaComSeusHorarios)
{
    const int a = Viagem(1, 3), b = Viagem(3, 3), c = Viagem(1, 4), d = Viagem(4, 3);
    for (int v : {a, b, c, d}) {
        Digitar(v, 1, "", "2025-03-0" + QString::number(v == c ? 4 : 3) + " 08:00");
        Digitar(v, 3, "", "2025-03-0" + QString::number(v == c ? 4 : 3) + " 09:50");
    }
    // Schedule 3 leaves two hours after the others, so the typed departures at both ends move by
    // the same two hours. The trip keeps its 110 minutes and now matches its own departure time.
    Exec(QStringLiteral("UPDATE CarroTransito SET HoraSaida = ADDTIME(HoraSaida, '02:00') WHERE ViagemItem_Id IN"
                        " (SELECT Id FROM ViagemItem WHERE Viagem_Id = :B)"),
         {{"B", b}});
    TParametrosCarroTransitoGeral p = Geral();
    p.TotalizarPorData = true;
    // Each listed line carries its id, its code and a set of schedules. An empty set lets in every
    // schedule of the line, which is why the trips of schedules 1 and 3 both appear under 00100.
    p.Linhas = {{1, QStringLiteral("00100"), {}}, {2, QStringLiteral("00200"), {}}};
    EXPECT_EQ(
        Resumo(CarregarCarroTransitoGeral(C(), p)),
        (QStringList{"00100 03 100/110/10", "00100 03 100/110/10", "TOTAL -- 200/220/20", "00100 04 100/110/10",
                     "TOTAL -- 100/110/10", "00200 03 100/110/10", "TOTAL -- 100/110/10", "GERAL -- 400/440/40"}));

    // Schedule 3 (10:00, its typed times two hours later) alone under line 00100.
    p.Linhas[0].Horarios = {3};
    EXPECT_EQ(Resumo(CarregarCarroTransitoGeral(C(), p)),
              (QStringList{"00100 03 100/110/10", "TOTAL -- 100/110/10", "00200 03 100/110/10", "TOTAL -- 100/110/10",
                           "GERAL -- 200/220/20"}));
}

// A trip of yesterday (the server's) on schedule 1 with its map number: no stop typed yet.
class Pendentes : public Tempos {
protected:
    // The date is taken from the server's CURRENT_DATE, not from the program. The trip's id is
    // read before the stops are inserted, because those inserts create ids of their own. The three
    // stops are planned at 0, 40 and 100 minutes from the 08:00 departure.
    int Ontem()
    {
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado,"
                            " VizoViagem) VALUES (1, 'Normal', DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '08:00', 1, 1,"
                            " 70001)"));
        const int v = UltimoId();
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                            " (:V, 1, 0), (:V, 2, 40), (:V, 3, 100)"),
             {{"V", v}});
        return v;
    }
    // Runs one of the two forms of the pending query for an agency and returns the trips in the
    // order the query gives them. The callers compare whole lists, so a trip that should not be
    // pending fails the test just as a missing one does.
    static QList<int> Lista(bool segunda, int secc)
    {
        QList<int> r;
        auto q = KyOpenQuery(C(), SqlCarroTransitoPendente(segunda), {{"Seccionamento_Id", secc}});
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("Viagem_Id").AsInteger();
        return r;
    }
};

// The two forms differ in one condition. The first lists a trip at a stop as soon as it is due
// there without an entry; the second also waits until the earlier stops are typed. The test
// therefore asks both forms about the same stop before and after the first stop is typed.
TEST_F(Pendentes, SegundaFormaEsperaAsParadasAnterioresDigitadas)
{
    const int v = Ontem();
    // Today's trip whose departure at the agency has not come yet, and one without a map number.
    Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado,"
                        " VizoViagem) VALUES (1, 'Normal', CURRENT_DATE, '23:59:59', 1, 1, 70002)"));
    // This trip has just the middle stop, due 40 minutes after 23:59:59 today. It stays in the
    // data through all the checks below, so any list that ignored the time would show a second id.
    const int futura = UltimoId();
    Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, 2, 40)"),
         {{"V", futura}});
    const int semMapa = Ontem();
    // The second trip of yesterday differs from the first only in its empty map number, so its
    // absence from the lists can be due to nothing else.
    Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = NULL WHERE Id = :V"), {{"V", semMapa}});

    EXPECT_EQ(Lista(false, 2), QList<int>{v}) << "the menu's form lists the trip at the middle stop";
    EXPECT_EQ(Lista(true, 2), QList<int>{}) << "its first stop has no entry yet";
    // The first stop has no stop before it to wait for, so the stricter form lists the trip there
    // at once.
    EXPECT_EQ(Lista(true, 1), QList<int>{v});
    // Typing the first stop changes two answers together: the trip becomes pending at the middle
    // stop in the second form, and is no longer pending at the first stop in the first form.
    Digitar(v, 1, "", QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd 08:00")));
    EXPECT_EQ(Lista(true, 2), QList<int>{v});
    EXPECT_EQ(Lista(false, 1), QList<int>{}) << "typed stops are no longer pending";

    // The stops dialog: the trip's stops that require the entry, with what was typed.
    Exec(QStringLiteral("UPDATE Seccionamento SET DigitacaoCarroRequerida = 0 WHERE Id = 3"));
    // The last stop was just marked as not requiring an entry, so two rows come back. The running
    // time is stored in minutes and shown as hours and minutes, 40 becoming 00:40.
    auto q = AbrirTrechosObrigados(C(), v);
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldByName("Codigo").AsString() + QLatin1Char(' ') + q->FieldByName("TempoTotal").DisplayText()
                 + QLatin1Char(' ') + q->FieldByName("TempoParadaCarro").AsString();
    EXPECT_EQ(r, (QStringList{"0001 00:00 Não", "0002 00:40 Não"}));
    EXPECT_EQ(q->FieldByName("FusoChegada").DisplayLabel(), QStringLiteral("Fuso chegada"));
    EXPECT_FALSE(q->FieldByName("FusoChegada").Visible());
}

// The window is opened first on an empty query, which must still show the agency and a count of
// zero, and then on one pending trip with the right to see other agencies withheld and granted.
TEST_F(Pendentes, JanelaListaOsPendentesEAbreOutraAgenciaSoComODireito)
{
    // The window takes the agency it shows from the session, so code and name must be set before
    // the first opening. The query's own bind, agency 2, does not carry the text.
    GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0002"));
    GetSession().SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("MEIO"));
    {
        auto q = KyOpenQuery(C(), SqlCarroTransitoPendente(false), {{"Seccionamento_Id", 2}});
        TFConsCarroTransitoPendente* f = ExibirCarroTransitoPendente(*q);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Informação"));
        EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("0 registros encontrados"));
        EXPECT_EQ(f->edtAgencia_Descricao->Text(), QStringLiteral("0002 MEIO"));
    }
    const int v = Ontem();
    QAction* direito = DM->ActionList.Action(QStringLiteral("actVisualizarPendenciaOutraAgencia"));
    ASSERT_NE(direito, nullptr);
    // The action is switched before the window is opened, since the agency field's button is
    // compared with it straight after. The rest of the row must be the same with and without the
    // right.
    for (bool permitido : {false, true}) {
        kyforms::LiberarForms();
        direito->setEnabled(permitido);
        auto q = KyOpenQuery(C(), SqlCarroTransitoPendente(false), {{"Seccionamento_Id", 2}});
        TFConsCarroTransitoPendente* f = ExibirCarroTransitoPendente(*q);
        EXPECT_EQ(f->edtAgencia_Descricao->ButtonVisible(), permitido);
        EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("1 registro encontrado"));
        EXPECT_EQ(f->cdsDados->FieldByName("Viagem_Id").AsInteger(), v);
        EXPECT_EQ(f->cdsDados->FieldByName("Viagem_VizoViagem").AsInteger(), 70001);
        EXPECT_EQ(f->cdsDados->FieldByName("Viagem_Saida").DisplayText().right(5), QStringLiteral("08:00"));
        // The display text carries the date as well, so its last five characters are compared. The
        // expected arrival at agency 2 is 08:00 plus the 40 planned minutes.
        EXPECT_EQ(f->cdsDados->FieldByName("Viagem_PrevisaoChegada").DisplayText().right(5), QStringLiteral("08:40"));
    }
    // Another agency by the second form: the middle stop waits for the first.
    auto* f = FindForm<TFConsCarroTransitoPendente>();
    // Choosing an agency with nothing pending raises the message and also leaves the list empty,
    // so rows of the previous agency do not remain under the new one. The window stays usable, as
    // the call for agency 1 shows.
    EXPECT_EQ(Erro([&] { f->CarregarAgencia(2); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->cdsDados->RecordCount(), 0);
    f->CarregarAgencia(1);
    EXPECT_EQ(f->cdsDados->RecordCount(), 1);
}

// Checks the five required fields one at a time, then lets a complete set through and reads back
// the parameters that reached the print window. Nothing is printed, because the window is
// cancelled once its values are noted.
TEST_F(Tempos, EstatisticaDeViagensExigeOsCincoCamposEImprime180ComOsValoresLigados)
{
    // The report is number 180 of the stored layouts, so a row with that number has to exist
    // before printing is asked for. Its query is a dummy, as the test looks at the parameters and
    // not at the output.
    Exec(QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas,"
                        " TotalLinhas, `SQL`, Bloqueio) VALUES (180, 'Estatística', '', 6, 1, 1, 80, 66,"
                        " 'SELECT 1 AS Nada', 0)"));
    TFRelEstatisticaViagem* f = ExibirRelEstatisticaViagem();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório Estatística de viagens"));
    // Fills all five fields on every call, so no value of an earlier case is left behind to hide a
    // missing one. For the direction, -1 means nothing chosen and 1 is Volta.
    const auto preencher = [&](const char* linha, const char* de, const char* ate, int sentido, const char* hora) {
        f->edtLinha_Codigo->setText(QLatin1String(linha));
        f->edtDataSaidaInicial->setText(QLatin1String(de));
        f->edtDataSaidaFinal->setText(QLatin1String(ate));
        f->cbxHorario_Sentido->setItemIndex(sentido);
        f->edtViagem_HoraSaida->setText(QLatin1String(hora));
    };
    // Each case leaves exactly one field blank, in the order in which the screen asks for them, so
    // the message must name that field and no other.
    const struct {
        const char *linha, *de, *ate;
        int sentido;
        const char *hora, *mensagem;
    } casos[] = {
        {"", "01/03/2025", "31/03/2025", 0, "08:00", "O campo 'Linha' não pode ficar em branco."},
        {"100", "", "31/03/2025", 0, "08:00", "O campo 'Data saída inicial' não pode ficar em branco."},
        {"100", "01/03/2025", "", 0, "08:00", "O campo 'Data saída final' não pode ficar em branco."},
        {"100", "01/03/2025", "31/03/2025", -1, "08:00", "O campo 'Sentido' não pode ficar em branco."},
        {"100", "01/03/2025", "31/03/2025", 0, "", "O campo 'Hora saída' não pode ficar em branco."},
    };
    for (const auto& c : casos) {
        preencher(c.linha, c.de, c.ate, c.sentido, c.hora);
        EXPECT_EQ(Erro([&] { f->Imprimir(); }), QString::fromUtf8(c.mensagem)) << c.mensagem;
    }
    // A hostile code reaches the report as a value; the period order is the report's affair.
    preencher("1' OR '1'='1", "31/03/2025", "01/03/2025", 1, "08:00");
    QString impresso;
    // The handler must be in place before Imprimir is called, since the call does not return while
    // a modal window is open. Any other dialog is ended with -1, which leaves impresso empty and
    // makes the comparison fail instead of holding up the run.
    whenModal([&](QWidget* w) {
        auto* janela = qobject_cast<TFRSImprimirZeos*>(w);
        if (!janela) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(-1);
            return;
        }
        QStringList p;
        // Dates and times are turned to fixed formats by the parameter's own type, so the text
        // does not depend on the regional settings. It also shows that the values arrive typed and
        // not as plain text.
        for (int i = 0; i < janela->Params().Count(); ++i) {
            const Param& par = janela->Params()[i];
            p << par.Name() + QLatin1Char('=')
                     + (par.DataType() == ftTime
                            ? par.Value().toDateTime().toQDateTime().toString(QStringLiteral("hh:mm"))
                        : par.DataType() == ftDate ? par.Value().toDateTime().toQDate().toString(Qt::ISODate)
                                                   : par.AsString());
        }
        impresso = QString::number(janela->Layout().Numero) + QStringLiteral(": ") + p.join(QLatin1Char(' '));
        janela->btnCancelar->click();
    });
    Erro([&] { f->Imprimir(); });
    kyforms::Processar();
    // The quotes in the line code come through unchanged as one value, and the start date later
    // than the end date is passed on in the order given.
    EXPECT_EQ(impresso, QStringLiteral("180: DataSaidaInicial=2025-03-31 DataSaidaFinal=2025-03-01"
                                       " Linha_Codigo=1' OR '1'='1 Horario_Sentido=Volta Viagem_HoraSaida=08:00"));
}

// One loaded list is printed in two layouts, with and without the typed entries of each trip, and
// each text is compared with its stored golden file. Times, vehicles and a delay reason are set up
// so that the detailed layout has something to show at every stop of the late trip.
TEST_F(Tempos, ImpressoesDaListaEComDigitacoesComSegundaPagina)
{
    const int noTempo = Viagem(1, 3), atrasada = Viagem(1, 4);
    Digitar(noTempo, 1, "", "2025-03-03 08:00");
    Digitar(noTempo, 3, "", "2025-03-03 09:40");
    Digitar(atrasada, 1, "2025-03-04 07:55", "2025-03-04 08:00");
    Digitar(atrasada, 2, "2025-03-04 09:30", "2025-03-04 09:45");
    Digitar(atrasada, 3, "2025-03-04 11:20", "2025-03-04 11:30", 1);
    // The reason is stored with a space on both sides, so the golden text also fixes how such
    // padding is printed.
    Exec(QStringLiteral("UPDATE CarroTransito SET MotivoAtraso = ' PNEU FURADO ' WHERE ViagemItem_Id = :I"),
         {{"I", Item(atrasada, 3)}});
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:A, 1), (:B, 2)"),
         {{"A", Item(atrasada, 1)}, {"B", Item(atrasada, 2)}});
    TParametrosCarroTransitoGeral p = Geral();
    p.TotalizarPorData = true;
    std::vector<TViagemTempo> linhas = CarregarCarroTransitoGeral(C(), p);
    // Two trips on two dates give five rows: each trip followed by its date's TOTAL, then the
    // GERAL row. The count is checked before linhas.front() is copied below.
    ASSERT_EQ(linhas.size(), 5u);
    // Enough on-time trips before them for a second page.
    linhas.insert(linhas.begin(), 48, linhas.front());
    // The time of printing is part of the heading, so it is given as a fixed moment. Taken from
    // the clock, it would make the golden comparison fail on each run.
    const TCabecalhoTransito cabecalho{.Empresa = QStringLiteral("ZZ VIACAO DEMO"),
                                       .Agora = QDateTime(QDate(2025, 4, 2), QTime(10, 15)),
                                       .DataInicial = QStringLiteral("01/03/2025"),
                                       .DataFinal = QStringLiteral("31/03/2025"),
                                       .Atraso = QStringLiteral("03:00")};
    for (bool comDigitacoes : {false, true}) {
        TextJob job;
        ImprimirCarroTransitoGeral(job, linhas, cabecalho, comDigitacoes, C());
        EXPECT_EQ(job.pages().size(), 2u);
        ExpectGolden(TextJobPlainText(job), QStringLiteral("reports/operations/tests/golden/")
                                                + (comDigitacoes ? QStringLiteral("carro_transito_digitacoes.txt")
                                                                 : QStringLiteral("carro_transito_lista.txt")));
    }
}

// Walks through the window as a user would: the refused parameters, a reason that does not exist,
// a period without trips, then a period with one trip, from whose row the consultation and the
// typing window are opened.
TEST_F(Tempos, TelaGeralVerificaCarregaEAbreADigitacaoEAConsultaNaViagem)
{
    TFConsCarroTransitoGeral* f = ExibirConsCarroTransitoGeral();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de carro em trânsito por tempo de viagem"));
    EXPECT_EQ(f->edtAtraso->Text(), QStringLiteral("03:00"));
    EXPECT_EQ(f->edtDataSaidaInicial->AsDate(), DataServidor(C()).datePart()) << "the server's date";
    const struct {
        const char *de, *ate, *atraso, *motivo, *mensagem;
    } casos[] = {
        {"", "31/03/2025", "03:00", "", "O campo 'Data inicial' não pode ficar em branco."},
        {"01/03/2025", "", "03:00", "", "O campo 'Data final' não pode ficar em branco."},
        {"31/03/2025", "01/03/2025", "03:00", "", "Período inválido."},
        {"01/03/2025", "31/03/2025", "", "", "O campo 'Tempo em horas' não pode ficar em branco."},
    };
    for (const auto& c : casos) {
        f->edtDataSaidaInicial->setText(QLatin1String(c.de));
        f->edtDataSaidaFinal->setText(QLatin1String(c.ate));
        f->edtAtraso->setText(QLatin1String(c.atraso));
        // The parameters are checked when the wizard leaves their page. A failed check must both
        // raise its message and keep the wizard on pagMestre, so each case starts from the same
        // page.
        EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->Linhas->pagGrupoLinha); }), QString::fromUtf8(c.mensagem))
            << c.mensagem;
        EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    }
    // The text is looked up as one whole code, so "1 OR 1=1" is reported as not registered even
    // though a reason with code 1 exists, as the next lines show.
    for (const char* codigo : {"99", "1 OR 1=1"}) {
        f->edtMotivoAtraso_Codigo->setText(QLatin1String(codigo));
        EXPECT_EQ(Erro([&] { f->edtMotivoAtraso_CodigoValidate(); }),
                  QStringLiteral("Motivo do atraso não cadastrado ou indisponível: ") + QLatin1String(codigo));
    }
    f->edtMotivoAtraso_Codigo->setText(QStringLiteral("1"));
    f->edtMotivoAtraso_CodigoValidate();
    EXPECT_EQ(f->edtMotivoAtraso_Descricao->Text(), QStringLiteral("PNEU"));
    // The reason is emptied again before the search, otherwise it would remain as a filter and the
    // trip typed below, which has no reason, would not be found.
    f->edtMotivoAtraso_Codigo->setText(QString());
    f->edtMotivoAtraso_CodigoValidate();

    f->edtDataSaidaInicial->setText(QStringLiteral("01/03/2025"));
    f->edtDataSaidaFinal->setText(QStringLiteral("31/03/2025"));
    f->edtAtraso->setText(QStringLiteral("03:00"));
    f->Assistente->setActivePage(f->Linhas->pagGrupoLinha);
    // The loader returns its GERAL row even without trips, so the window has to look for trips and
    // cannot go by an empty list.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }),
              QStringLiteral("Nenhum registro encontrado."))
        << "only the GERAL row";

    const int v = Viagem(1, 4);
    Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = 555 WHERE Id = :V"), {{"V", v}});
    Digitar(v, 1, "", "2025-03-04 08:00");
    // From 08:00 to 13:00 is 300 minutes against 100 planned, so the trip is 200 late. That passes
    // the limit of 03:00 typed above and is shown as 03:20.
    Digitar(v, 3, "", "2025-03-04 13:00");
    TFPrincipal janela;
    // The two navigator buttons are expected to be enabled, so the menu items they depend on are
    // made visible and enabled before the result page is opened. An item the menu lacks is created
    // with janela as its parent, which then owns and deletes it.
    for (const char* item : {"mniCadViagem", "mniConsCarroTransito", "mniDigitacaoCarroTransito"}) {
        QAction* a = janela.ItemMenu(QLatin1String(item));
        if (!a) {
            a = new QAction(&janela);
            a->setObjectName(QLatin1String(item));
        }
        a->setVisible(true);
        a->setEnabled(true);
    }
    f->Assistente->setActivePage(f->pagResultado);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado);
    // The two records are the trip and the GERAL row, with the trip as the current one.
    EXPECT_EQ(f->cdsViagem->RecordCount(), 2);
    EXPECT_EQ(f->cdsViagem->FieldByName("Viagem_Atraso").AsString(), QStringLiteral("03:20"));
    EXPECT_EQ(f->cdsViagem->FieldByName("Viagem_Tipo").DisplayText(), QStringLiteral("N"));
    EXPECT_TRUE(f->navViagemConsulta->isEnabled());
    EXPECT_TRUE(f->navViagemDigitacao->isEnabled());

    QString consulta;
    // The handler notes the fields first and closes the window afterwards. The suffix " resultado"
    // is added if the consultation has already moved to its result page, so the expected text also
    // shows that it searched by itself.
    whenModal([&](QWidget* w) {
        if (auto* c = qobject_cast<TFConsCarroTransito*>(w)) {
            consulta = c->edtLinha_Codigo->Text() + QLatin1Char(' ') + c->cbxSentido->Text() + QLatin1Char(' ')
                       + c->edtViagem_DataSaida->Text() + QLatin1Char(' ') + c->edtViagem_HoraSaida->Text()
                       + (c->Assistente->activePage() == c->pagResultado ? QStringLiteral(" resultado") : QString());
            c->close();
        } else if (auto* d = qobject_cast<QDialog*>(w))
            d->done(-1);
    });
    Erro([&] { f->navViagemConsultaClick(); });
    kyforms::Processar();
    EXPECT_EQ(consulta, QStringLiteral("00100 Ida 04/03/2025 08:00 resultado"));

    // The typing window takes the trip's map number from the row and the agency from the session,
    // which is why the code is set before the click. The result "555 0002" holds one value from
    // each source.
    GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0002"));
    QString digitacao;
    whenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TFDigitacaoCarroTransito*>(w)) {
            digitacao = d->edtViagem_VizoViagem->Text() + QLatin1Char(' ') + d->edtSeccionamento_Codigo->Text();
            d->close();
        } else if (auto* q = qobject_cast<QDialog*>(w))
            q->done(-1);
    });
    Erro([&] { f->navViagemDigitacaoClick(); });
    kyforms::Processar();
    EXPECT_EQ(digitacao, QStringLiteral("555 0002"));

    // The GERAL row has no trip to open.
    f->cdsViagem->Last();
    EXPECT_FALSE(f->navViagemConsulta->isEnabled());
}

// Sets up two trips of schedule 1 with the same planned stays and different situations, so the
// tests can tell what a stay adds to the figures from what a concluded trip must not add.
class TempoParada : public Tempos {
protected:
    // Planned stops of 30, 10 and 0 minutes; the trip of the 3rd typed 20, 25 and 5.
    int a = 0, b = 0;
    // The base SetUp comes first, as the trips are inserted into the data it prepares. Stays are
    // arrival to departure with the seconds cut: 09:00:30 to 09:25:59 is 25 minutes and 29 seconds
    // and counts as 25.
    void SetUp() override
    {
        Tempos::SetUp();
        a = Viagem(1, 3);
        b = Viagem(1, 4, "Concluída");
        for (int v : {a, b})
            Exec(QStringLiteral(
                     "UPDATE ViagemItem SET TempoParada = CASE ComplementoRota_Id WHEN 1 THEN 30 WHEN 2 THEN 10"
                     " ELSE 0 END WHERE Viagem_Id = :V"),
                 {{"V", v}});
        Digitar(a, 1, "2025-03-03 07:40", "2025-03-03 08:00");
        Digitar(a, 2, "2025-03-03 09:00:30", "2025-03-03 09:25:59");
        Digitar(a, 3, "2025-03-03 09:40", "2025-03-03 09:45");
        // The concluded trip stays 180 minutes at the middle stop. If it entered the sums by
        // mistake, the stop would show 205 minutes instead of 25.
        Digitar(b, 2, "2025-03-04 09:00", "2025-03-04 12:00");
    }
    // Option 0 examines the stops of one departure and so needs line, direction and time; option 1
    // goes by agency and leaves them empty. The time is given on 30 December 1899, day zero of
    // TDateTime, so the value holds a time of day without a date.
    TParametrosTempoParada Parada(int opcao) const
    {
        TParametrosTempoParada p;
        p.Opcao = opcao;
        p.DataInicial = Dia(1);
        p.DataFinal = Dia(31);
        p.SomenteEmAtraso = false;
        if (opcao == 0) {
            p.Linha_Codigo = QStringLiteral("00100");
            p.Sentido = QStringLiteral("Ida");
            p.HoraSaida = Variant(TDateTime::fromDateTime(1899, 12, 30, 8, 0));
        }
        return p;
    }
    // Writes a group as planned/stayed/delay, effectiveness and number of trips. The key is the
    // stop's code or, where that is empty, the line's, so one helper serves the groupings of both
    // options.
    static QStringList Grupos(const std::vector<TTempoParada>& r)
    {
        QStringList l;
        for (const TTempoParada& g : r)
            l << QStringLiteral("%1 %2/%3/%4 %5 %6")
                     .arg(g.Seccionamento_Codigo.isEmpty() ? g.Linha_Codigo : g.Seccionamento_Codigo)
                     .arg(g.PrevParada)
                     .arg(g.Parada)
                     .arg(g.Atraso)
                     .arg(g.Efetividade, 0, 'f', 2)
                     .arg(g.Viagem_Total);
        return l;
    }
};

// Effectiveness is planned over planned plus delay, not planned over stayed: the middle stop gives
// 10 / (10 + 15) = 40%, and the total 40 / (40 + 20) = 66.67%, where 40 / 50 would be 80%. A stay
// shorter than planned has delay 0 and does not offset another stop's delay.
TEST_F(TempoParada, AtrasoEEfetividadePorParadaEPorHorario)
{
    // The concluded trip's entry never counts; the total delay is the groups' sum.
    EXPECT_EQ(
        Grupos(CarregarTempoParada(C(), Parada(0))),
        (QStringList{"0001 30/20/0 100.00 0", "0002 10/25/15 40.00 0", "0003 0/5/5 0.00 0", "TOTAL 40/50/20 66.67 0"}));
    TParametrosTempoParada p = Parada(0);
    p.SomenteEmAtraso = true;
    // With a limit of 10 the middle stop stays, being 15 late, and the last drops out with 5. The
    // TOTAL row is formed from the groups that remain. At 180 no group is left, and the call
    // raises the message instead of returning a lone total.
    p.AtrasoMinutos = 10;
    EXPECT_EQ(Grupos(CarregarTempoParada(C(), p)), (QStringList{"0002 10/25/15 40.00 0", "TOTAL 10/25/15 40.00 0"}));
    p.AtrasoMinutos = 180;
    EXPECT_EQ(Erro([&] { CarregarTempoParada(C(), p); }), QStringLiteral("Nenhum registro encontrado."));
    // Typed codes are values, never SQL text.
    p = Parada(0);
    p.Linha_Codigo = QStringLiteral("1' OR '1'='1");
    EXPECT_EQ(Erro([&] { CarregarTempoParada(C(), p); }), QStringLiteral("Nenhum registro encontrado."));

    // Per departure at the middle stop; with the planned time only, a trip without its entry there
    // counts its planned minutes too.
    const int c = Viagem(1, 5);
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 10 WHERE Viagem_Id = :V AND ComplementoRota_Id = 2"),
         {{"V", c}});
    // In option 1 the delay is taken on the group's sums. With the untyped trip counted, planned
    // is 10 + 10 = 20 and stayed is still 25, so the delay falls from 15 to 5 and the
    // effectiveness rises to 20 / 25 = 80%.
    p = Parada(1);
    p.Agencias = {2};
    EXPECT_EQ(Grupos(CarregarTempoParada(C(), p)), (QStringList{"00100 10/25/15 40.00 1", "TOTAL 10/25/15 40.00 1"}));
    p.SomenteTempoPrevisto = true;
    EXPECT_EQ(Grupos(CarregarTempoParada(C(), p)), (QStringList{"00100 20/25/5 80.00 2", "TOTAL 20/25/5 80.00 2"}));
}

// Supplies the required fields one after the other, so each attempt to advance gets past the
// previous message and stops at the next. It then follows both options through the wizard and
// compares the printed form.
TEST_F(TempoParada, TelaExigeLinhaOuAgenciaEImprime)
{
    TFConsCarroTransitoTempoParada* f = ExibirConsCarroTransitoTempoParada();
    EXPECT_EQ(f->Agencias->pagAgencias->objectName(), QStringLiteral("pagAgencia"));
    EXPECT_FALSE(f->chkSomenteTempoPrevisto->isEnabled());
    f->edtDataSaidaInicial->setText(QStringLiteral("01/03/2025"));
    f->edtDataSaidaFinal->setText(QStringLiteral("31/03/2025"));
    const auto avancar = [&] { f->Assistente->setActivePage(f->Agencias->pagAgencias); };
    EXPECT_EQ(Erro(avancar), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    f->edtLinha_Codigo->setText(QStringLiteral("999"));
    // The code is filled up with zeros to five digits before the search, so the message names
    // 00999 and not what was typed.
    EXPECT_EQ(Erro(avancar), QStringLiteral("Linha não cadastrada ou indisponível: 00999"));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    EXPECT_EQ(Erro(avancar), QStringLiteral("O campo 'Sentido' não pode ficar em branco."));
    f->cbxHorario_Sentido->setItemIndex(1);
    EXPECT_EQ(Erro(avancar), QStringLiteral("O campo 'Hora saída' não pode ficar em branco."));
    f->edtViagem_HoraSaida->setText(QStringLiteral("08:00"));
    // With the box cleared, stops without enough delay also enter, which is what brings all three
    // stops of the trip into the result.
    f->chkSomenteEmAtraso->setChecked(false);
    avancar();
    f->Assistente->setActivePage(f->pagResultado);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado);
    // The count covers the stops alone; the TOTAL row that the loader adds after them is not
    // included.
    EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("3 registros encontrados"));
    f->cdsViagem->Next();
    EXPECT_EQ(f->cdsViagem->FieldByName("Atraso_Horas").AsString(), QStringLiteral("00:15"));
    EXPECT_EQ(f->cdsViagem->FieldByName("Efetividade").DisplayText(), QStringLiteral("40,00%"));

    f->Assistente->setActivePage(f->pagMestre);
    f->grpOpcao->setItemIndex(1);
    // The handler is called directly after the index is set, so that the controls depending on the
    // option are brought up to date before they are checked.
    f->grpOpcaoClick();
    EXPECT_TRUE(f->chkSomenteTempoPrevisto->isEnabled());
    f->Assistente->setActivePage(f->Agencias->pagAgencias);
    // Agencies are asked for when the wizard leaves their page for the result. Option 0 passed the
    // same page without any, so the rule belongs to option 1.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }),
              QStringLiteral("É obrigatório informar pelo menos um grupo de agência"));

    // The printed form is fed straight from the loader with a fixed heading, independently of what
    // the window holds at this point, so the golden text depends on the fixture's data alone.
    std::vector<TTempoParada> r = CarregarTempoParada(C(), Parada(0));
    TCabecalhoTempoParada c;
    c.Empresa = QStringLiteral("ZZ VIACAO DEMO");
    c.Agora = QDateTime(QDate(2025, 4, 2), QTime(10, 15));
    c.DataInicial = QStringLiteral("01/03/2025");
    c.DataFinal = QStringLiteral("31/03/2025");
    c.Atraso = QStringLiteral("03:00");
    c.Linha_Codigo = QStringLiteral("00100");
    c.Linha_Descricao = QStringLiteral("ORIGEM x DESTINO");
    c.Sentido = QStringLiteral("Ida");
    c.HoraSaida = QStringLiteral("08:00");
    TextJob job;
    ImprimirTempoParada(job, r, c, 0);
    ExpectGolden(TextJobPlainText(job),
                 QStringLiteral("reports/operations/tests/golden/carro_transito_tempo_parada.txt"));
}

// A trip of the 3rd at 08:00 with a garage 10 minutes past the last stop, 5 minutes planned at the
// middle stop; typed at the first stop (07:55 to 08:00) and the last (09:50 to 09:52) only.
class Trechos : public Tempos {
protected:
    int v = 0;
    // The garage is added to the route before the trip is created, and its trip item is inserted
    // by hand with 110 minutes, 10 after the last stop. Untyped middle stop and garage are
    // deliberate: the figures have to fall back on planned times there.
    void SetUp() override
    {
        Tempos::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (4, '0004', 'GARAGEM', 'Garagem')",
            "INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES (4, 1, 4, 110)",
            "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, KmTotal,"
            " TempoPercurso) VALUES (1, 4, 'Ida', 110, 110, 110)",
        });
        v = Viagem(1, 3);
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, 4, 110)"),
             {{"V", v}});
        Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 5 WHERE Viagem_Id = :V AND ComplementoRota_Id = 2"),
             {{"V", v}});
        Digitar(v, 1, "2025-03-03 07:55", "2025-03-03 08:00");
        Digitar(v, 3, "2025-03-03 09:50", "2025-03-03 09:52");
        // The own coach from the first stop, the outsourced one from the last.
        Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:A, 1), (:B, 2)"),
             {{"A", Item(v, 1)}, {"B", Item(v, 3)}});
    }
    // Sets just the period; everything else keeps the defaults of TOpcoesTrechos. Each test
    // changes one option from here, so a changed figure can be traced to that option.
    TOpcoesTrechos Opcoes() const
    {
        TOpcoesTrechos o;
        o.DataInicial = Dia(1);
        o.DataFinal = Dia(31);
        return o;
    }
    // "code P_M_Percurso/R_M_Percurso P_M_Parada/R_M_Parada D_A_M_Percurso/D_A_M_Agencia" per stop.
    static QStringList Paradas(const TOpcoesTrechos& o, int viagem)
    {
        // The builder writes the values its text needs into b, and the same b goes to the query. A
        // trip id of 0 stands for all trips of the period.
        SqlBinds b;
        auto q = KyOpenQuery(C(), MontarSQLTrechos(o, viagem, b), b);
        QStringList r;
        const auto i = [&](const char* f) { return QString::number(q->FieldByName(QLatin1String(f)).AsInteger()); };
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("Seccionamento_Codigo").AsString() + QLatin1Char(' ') + i("P_M_Percurso") + u'/'
                     + i("R_M_Percurso") + QLatin1Char(' ') + i("P_M_Parada") + u'/' + i("R_M_Parada")
                     + QLatin1Char(' ') + i("D_A_M_Percurso") + u'/' + i("D_A_M_Agencia");
        return r;
    }
    // Reads the per-trip query and formats its first row, or returns an empty text when no trip is
    // found. The fixture has one trip, so the first row is that trip.
    static QString Viagem1(const TOpcoesTrechos& o)
    {
        SqlBinds b;
        auto q = KyOpenQuery(C(), MontarSQLViagensTrechos(o, b), b);
        if (q->IsEmpty())
            return QString();
        const auto i = [&](const char* f) { return QString::number(q->FieldByName(QLatin1String(f)).AsInteger()); };
        return i("P_Percurso") + u'/' + i("R_Percurso") + QLatin1Char(' ') + i("P_Parada") + u'/' + i("R_Parada")
               + QLatin1Char(' ') + i("Desvio") + QLatin1Char(' ') + i("DesvioReal") + QLatin1Char(' ')
               + i("TempoTotal");
    }
};

// Planned, the middle stop leaves at 08:45 and the last is reached at 09:40, 55 minutes; with the
// typed 09:50 it is 65. From 09:52 to the garage's planned 09:50 counts as 2, without a sign.
TEST_F(Trechos, FigurasPorParadaEPorViagem)
{
    // The untyped middle stop keeps its planned times; its run to the late last stop is 10 slower.
    EXPECT_EQ(Paradas(Opcoes(), 0),
              (QStringList{"0001 40/40 0/5 0/0", "0002 55/65 5/5 -10/0", "0003 10/2 0/2 0/0", "0004 0/0 0/0 0/0"}));
    // The trip's figures are the sums of its stops: 40 + 55 + 10 = 105 planned and 40 + 65 + 2 =
    // 107 realised running, 5 planned and 5 + 5 + 2 = 12 realised standing. The last figure is 107
    // + 12 = 119.
    EXPECT_EQ(Viagem1(Opcoes()), QStringLiteral("105/107 5/12 10 10 119"));
    TOpcoesTrechos o = Opcoes();
    o.PartidasChegadas = false;
    EXPECT_EQ(Paradas(o, v), (QStringList{"0001 40/40 0/5 0/0", "0002 55/65 5/5 -10/0", "0003 0/0 0/2 0/0"}))
        << "the garage drops out and the last regular stop runs nowhere";
    o = Opcoes();
    // Standing took 12 minutes against 5 planned, and these 7 join the 10 of the running time,
    // giving a deviation of 17. The running and standing figures themselves do not change.
    o.EfetividadeAgencia = true;
    EXPECT_EQ(Viagem1(o), QStringLiteral("105/107 5/12 17 17 119")) << "the stop delays enter";
    o.FiltroViagem = 0;
    EXPECT_EQ(Viagem1(o), QStringLiteral("105/107 5/12 0 0 119")) << "early trips: no delay counted";
    o = Opcoes();
    // Operacao 1 selects the stops run with the own coach and 2 those run with the outsourced one.
    // A vehicle holds from the stop where it was assigned until another takes over, so the middle
    // stop, which has no assignment, belongs to the coach of the first.
    o.Operacao = 1;
    EXPECT_EQ(Paradas(o, v), (QStringList{"0001 40/40 0/5 0/0", "0002 55/65 5/5 -10/0"}));
    o.Operacao = 2;
    EXPECT_EQ(Paradas(o, v), (QStringList{"0003 10/2 0/2 0/0"})) << "the garage has no next stop, so no vehicle";

    // A later own coach at the last stop, cancelled, changes nothing; the outsourced one assigned
    // again at the middle stop holds from there on.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:B, 1)"), {{"B", Item(v, 3)}});
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id) SELECT MAX(Id) FROM ViagemVeiculo"));
    EXPECT_EQ(Paradas(o, v), (QStringList{"0003 10/2 0/2 0/0"}));
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:M, 2)"), {{"M", Item(v, 2)}});
    // Assigned at the middle stop, the outsourced coach now covers that stop and the last, leaving
    // the own coach with the first stop alone. The two selections must keep dividing the stops
    // between them without overlap.
    EXPECT_EQ(Paradas(o, v), (QStringList{"0002 55/65 5/5 -10/0", "0003 10/2 0/2 0/0"}));
    o.Operacao = 1;
    EXPECT_EQ(Paradas(o, v), (QStringList{"0001 40/40 0/5 0/0"}));
}

// The statement's query is checked against a second query that finds the same neighbours by
// correlated subqueries, a slower but more direct wording of the rule. The three trips cover a
// typed garage after an untyped stop, an inactive stop and the fixture's ordinary case.
TEST_F(Trechos, JanelasDaoAsMesmasLinhasQueAsSubconsultasCorrelatas)
{
    // A second trip typed at its first stops and at the garage, 5 minutes early there after the
    // untyped last stop; a third with an inactive stop.
    const int w = Viagem(1, 4), x = Viagem(1, 5);
    Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, 4, 110)"),
         {{"V", w}});
    Exec(QStringLiteral("UPDATE ViagemItem SET Ativa = 0 WHERE Viagem_Id = :V AND ComplementoRota_Id = 2"), {{"V", x}});
    Digitar(w, 1, "", "2025-03-04 08:00");
    Digitar(w, 2, "2025-03-04 08:35", "2025-03-04 08:45");
    // The garage is planned at 08:00 plus 110 minutes, 09:50, so this arrival is 5 minutes early.
    // As the last stop before it has no entry, the difference is attributed here and the row must
    // show 5.
    Digitar(w, 4, "2025-03-04 09:45", "2025-03-04 09:45");
    Digitar(x, 3, "2025-03-05 09:41", "2025-03-05 09:42");
    SqlBinds b;
    auto q = KyOpenQuery(C(), MontarSQLTrechos(Opcoes(), 0, b), b);
    QStringList janelas;
    // The rows are joined to text in the order they come, and the lists are compared by position.
    // The second query therefore has to end in the same order, by trip and then by kilometre.
    for (q->First(); !q->Eof(); q->Next())
        janelas << q->FieldByName("Viagem_Id").AsString() + QLatin1Char(' ') + q->FieldByName("Itinerario").AsString()
                       + QLatin1Char(' ') + q->FieldByName("TempoAtrasoSeccinamentoNaoAtivos").AsString();
    // The same stops by the correlated subqueries: the next active stop by TempoTotal, the first and
    // last typed regular stops, the previous active stop's entry.
    auto r = KyOpenQuery(C(), QStringLiteral(R"(
SELECT X.Viagem_Id, CONCAT(X.Nome, ' x ', IFNULL((SELECT S.Nome FROM ViagemItem AS N
                   JOIN ComplementoRota AS NC ON NC.Id = N.ComplementoRota_Id
                   JOIN Seccionamento AS S ON S.Id = NC.Seccionamento_Id
                  WHERE N.Viagem_Id = X.Viagem_Id AND N.Ativa AND N.TempoTotal > X.TempoTotal
                  ORDER BY N.TempoTotal LIMIT 1), '')) AS Itinerario,
       IF(X.Km = (SELECT MIN(P.LinhaKmTempo_KmPercurso) FROM View_ViagemItem AS P
                   JOIN CarroTransito AS PC ON PC.ViagemItem_Id = P.ViagemItem_Id
                  WHERE P.Viagem_Id = X.Viagem_Id AND P.ViagemItem_Ativa AND P.Seccionamento_Tipo <> 'Garagem')
          OR X.Km = (SELECT MAX(P.LinhaKmTempo_KmPercurso) FROM View_ViagemItem AS P
                   JOIN CarroTransito AS PC ON PC.ViagemItem_Id = P.ViagemItem_Id
                  WHERE P.Viagem_Id = X.Viagem_Id AND P.ViagemItem_Ativa AND P.Seccionamento_Tipo <> 'Garagem'), 0,
          IF(X.Chegada IS NOT NULL AND NOT EXISTS(
                 SELECT 1 FROM CarroTransito AS AC WHERE AC.ViagemItem_Id = (
                     SELECT A.Id FROM ViagemItem AS A WHERE A.Viagem_Id = X.Viagem_Id AND A.Ativa
                        AND A.TempoTotal < X.TempoTotal ORDER BY A.TempoTotal DESC LIMIT 1))
             AND EXISTS(SELECT 1 FROM ViagemItem AS A WHERE A.Viagem_Id = X.Viagem_Id AND A.Ativa
                           AND A.TempoTotal < X.TempoTotal),
             TIMESTAMPDIFF(SECOND, X.Chegada, Func_ViagemPrevChegada(X.Viagem_Id, X.Secc, X.TempoTotal)) DIV 60, 0))
           AS Atraso
  FROM (SELECT ViagemItem.Viagem_Id, ViagemItem.TempoTotal, Seccionamento.Nome, Seccionamento.Id AS Secc,
               LinhaKmTempo.KmPercurso AS Km, TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada) AS Chegada
          FROM ViagemItem
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = 'Ida'
           AND LinhaKmTempo.ItinerarioLinhaRota_Id = 1
          LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
         WHERE ViagemItem.Ativa) AS X
 ORDER BY X.Viagem_Id, X.Km)"));
    QStringList correlatas;
    for (r->First(); !r->Eof(); r->Next())
        correlatas << r->FieldByName("Viagem_Id").AsString() + QLatin1Char(' ')
                          + r->FieldByName("Itinerario").AsString() + QLatin1Char(' ')
                          + r->FieldByName("Atraso").AsString();
    EXPECT_EQ(janelas, correlatas);
    // Two direct checks follow the comparison, so that it cannot pass with the special cases
    // missing from both lists. The garage has no next stop, which leaves an empty name and hence
    // two spaces before the 5.
    EXPECT_TRUE(janelas.contains(QString::number(w) + QStringLiteral(" GARAGEM x  5")))
        << janelas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(janelas.contains(QString::number(x) + QStringLiteral(" ORIGEM x DESTINO 0")))
        << "the inactive stop is passed over";
}

// The query builds moments, description and situation itself, and each must equal what the
// database routine for it returns. Shifts of opposite sign on neighbouring stops make an error in
// choosing the stop's clock visible.
TEST_F(Trechos, MomentosDescricaoESituacaoIguaisAsRotinasComOutroFusoEHorarioDeVerao)
{
    // The last stop an hour behind, the middle one in a summer period an hour ahead; a second trip
    // cancelled and a third in a situation no flag lets in.
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'ZZ OESTE', 1, -60),"
                        " (2, 'ZZ VERAO', 1, 0)"));
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 1 WHERE Id = 3"));
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 2 WHERE Id = 2"));
    Exec(QStringLiteral("INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal,"
                        " DiferencaFuso) VALUES (1, 'VERAO', '2025-03-01', '00:00', '2025-03-31', '23:59', 60)"));
    Exec(QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 2)"));
    const int cancelada = Viagem(1, 4), outra = Viagem(1, 5);
    Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:A, 'Cancelada',"
                        " CURDATE()), (:B, 'Outra', CURDATE())"),
         {{"A", cancelada}, {"B", outra}});
    // Collects trip ids in a set because the query gives one row per stop, so the same trip comes
    // back several times.
    const auto viagens = [](const TOpcoesTrechos& o) {
        SqlBinds b;
        auto q = KyOpenQuery(C(), MontarSQLTrechos(o, 0, b), b);
        QSet<int> r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("Viagem_Id").AsInteger();
        return r;
    };
    TOpcoesTrechos o = Opcoes();
    EXPECT_EQ(viagens(o), QSet<int>{v});
    // With all three flags on, the cancelled trip joins the normal one, while the trip marked
    // 'Outra' stays out. A situation has to be let in by its own flag and is not accepted by
    // default.
    o.Cancelada = o.Bloqueada = o.Concluida = true;
    EXPECT_EQ(viagens(o), (QSet<int>{v, cancelada})) << "no flag lets in another situation";

    // The statement's query is nested whole as a derived table, and its binds, filled in while the
    // text is put together, serve the outer query too, which adds no parameters. The joins lead
    // from the stop's code back to the ids that the routines take.
    SqlBinds b;
    auto q = KyOpenQuery(C(),
                         QStringLiteral(R"(
SELECT X.Seccionamento_Codigo, X.P_Chegada, X.P_Saida, X.P_M_Percurso, X.Viagem_Descricao,
       Func_ViagemPrevChegada(X.Viagem_Id, S.Id, I.TempoTotal) AS Chegada,
       Func_ViagemPrevSaida(X.Viagem_Id, S.Id, I.TempoTotal, I.TempoParada) AS Saida,
       Func_ViagemDescricao(X.Viagem_Id) AS Descricao
  FROM ()") + MontarSQLTrechos(Opcoes(), v, b)
                             + QStringLiteral(R"() AS X
  JOIN Seccionamento AS S ON S.Codigo = X.Seccionamento_Codigo
  JOIN ComplementoRota AS CR ON CR.Seccionamento_Id = S.Id
  JOIN ViagemItem AS I ON I.Viagem_Id = X.Viagem_Id AND I.ComplementoRota_Id = CR.Id
 ORDER BY X.Viagem_KmPercurso)"),
                         b);
    const auto t = [&](const char* f) { return q->FieldByName(QLatin1String(f)).AsDateTime(); };
    QStringList r;
    TDateTime saidaAnterior;
    // The value -1 means that no stop has been read yet, as the first stop has no run leading to
    // it. Zero could not serve, because it is a valid run.
    int percursoAnterior = -1;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString codigo = q->FieldByName("Seccionamento_Codigo").AsString();
        EXPECT_EQ(t("P_Chegada"), t("Chegada")) << qPrintable(codigo);
        EXPECT_EQ(t("P_Saida"), t("Saida")) << qPrintable(codigo);
        EXPECT_EQ(q->FieldByName("Viagem_Descricao").AsString(), q->FieldByName("Descricao").AsString());
        // The run from the stop before ends at this stop's planned local arrival.
        if (percursoAnterior >= 0) {
            // The local moments can run backwards: leaving the middle stop at 09:45, an hour
            // ahead, and arriving at the last at 08:40, an hour behind, gives -65. The run is held
            // without a sign, so the absolute value is compared.
            EXPECT_EQ(percursoAnterior, std::abs(tv::MinutosEntre(saidaAnterior, t("Chegada")))) << qPrintable(codigo);
        }
        // Departure and run are stored after the comparison, for use with the next row. Stored
        // earlier, each stop would be compared with itself.
        saidaAnterior = t("Saida");
        percursoAnterior = q->FieldByName("P_M_Percurso").AsInteger();
        r << codigo + QLatin1Char(' ') + t("P_Chegada").toQDateTime().toString(QStringLiteral("hh:mm"));
    }
    // Fails if the joins returned no rows or lost some of the four stops, in which case the checks
    // inside the loop would have passed without covering them.
    EXPECT_EQ(r.size(), 4) << r.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(percursoAnterior, 0) << "the last stop runs nowhere";
}

// Carries the figures of the stops on to the statement's two levels, schedule and trip, and shows
// how a trip without running time is flagged instead of being divided by zero.
TEST_F(Trechos, DesempenhoPorHorarioComPendenciasEMensagens)
{
    // A second trip of the schedule whose only active stop runs nowhere: no realised running time.
    const int w = Viagem(1, 4);
    Exec(QStringLiteral("UPDATE ViagemItem SET Ativa = 0 WHERE Viagem_Id = :V AND ComplementoRota_Id <> 1"),
         {{"V", w}});
    TParametrosTempoHorario p;
    // Assigns the common options to the base part of p and leaves the members that
    // TParametrosTempoHorario adds at their defaults.
    static_cast<TOpcoesTrechos&>(p) = Opcoes();
    TKyClientDataSet h, t;
    TDemoPorHorario demo(h, t);
    // The datasets are prepared once through demo before any processing. ProcessarTempoHorario
    // then fills h with the schedules and t with their trips, which is where the results are read.
    PrepararTempoHorario(demo);
    ProcessarTempoHorario(demo, C(), p);
    QStringList viagens;
    for (t.First(); !t.Eof(); t.Next())
        viagens << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(t.FieldByName("Ef_Percurso").AsFloat(), 0, 'f', 2)
                       .arg(t.FieldByName("Ef_Agencia").AsFloat(), 0, 'f', 2)
                       .arg(t.FieldByName("Efetividade").AsFloat(), 0, 'f', 2)
                       .arg(t.FieldByName("Erro_Ef_Percurso").AsInteger())
                       .arg(t.FieldByName("TempoTotalPrevistoDesvio").AsInteger());
    // For the first trip 105 / 107 gives 98.13 and 5 / 12 gives 41.67. The overall figure sets the
    // planned 105 + 5 = 110 against that plus the deviation of 10, so 110 / 120 = 91.67. The
    // second trip has nothing to divide by and carries zeros and the error mark.
    EXPECT_EQ(viagens, (QStringList{"98.13 41.67 91.67 0 120", "0.00 0.00 0.00 1 0"}));
    h.First();
    EXPECT_EQ(h.FieldByName("QtdViagem").AsInteger(), 2);
    EXPECT_EQ(h.FieldByName("Erros").AsInteger(), 1) << "the trip without running time, once";
    // The schedule's percentage is worked out again from the summed minutes. A mean of the trips'
    // percentages, 98.13 and 0, would give about 49 and let the trip without running time pull the
    // schedule down.
    EXPECT_NEAR(h.FieldByName("Ef_Percurso").AsFloat(), 105.0 / 107.0 * 100, 1e-9) << "from the sums";
    h.Last();
    EXPECT_TRUE(h.FieldByName("Erros").IsNull()) << "totals carry no pendências";

    // The query builder accepts this filter for early trips, but the statement refuses it with a
    // message. The combination below is refused in the same way, so both have to be caught before
    // any figures are produced.
    p.FiltroViagem = 0;
    EXPECT_EQ(Erro([&] { ProcessarTempoHorario(demo, C(), p); }),
              QStringLiteral("Tempo para viagens adiantadas desativado no momento!"));
    p.FiltroViagem = 1;
    p.FiltroAtrasadas = 2;
    EXPECT_EQ(Erro([&] { ProcessarTempoHorario(demo, C(), p); }),
              QStringLiteral("Tempo para compensação e inconformidade desativado no momento!"));
}

TEST_F(Trechos, TelaDesempenhoPeriodoAntesDeHojeEFiltros)
{
    TFDemoTempoHorario* f = ExibirDemoTempoHorario();
    // The choice for late trips depends on the main filter: it is disabled at the start and opens
    // once item 1 is chosen and the click handler has run.
    EXPECT_FALSE(f->rdgFiltroViagemAtrasadas->isEnabled());
    f->rdgFiltroViagem->setItemIndex(1);
    f->rdgFiltroViagemClick();
    EXPECT_TRUE(f->rdgFiltroViagemAtrasadas->isEnabled());
    f->edtViagem_DataSaidaInicial->setText(QStringLiteral("01/03/2025"));
    f->edtViagem_DataSaidaFinal->setText(QStringLiteral("31/03/2025"));
    // The server's clock decides "before today".
    KyExecSQL(DM->ConnectionLeitura, QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('2025-03-20 12:00:00')"));
    // With the server set to 20 March 2025, a period up to the 31st is not yet over and must be
    // refused, although by the program's clock it lies in the past.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagGrupoLinha); }),
              QStringLiteral("O período de saída deve ser menor que a data atual."));
    // The changed clock belongs to the connection's session, so it has to be put back; every later
    // query on the same connection would otherwise still see March 2025.
    KyExecSQL(DM->ConnectionLeitura, QStringLiteral("SET TIMESTAMP = DEFAULT"));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagGrupoLinha); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    EXPECT_EQ(f->cdsViagem->RecordCount(), 1);
    EXPECT_TRUE(f->navViagemTempos->isEnabled());
    EXPECT_FALSE(f->navViagemDetalhes->isVisible());
    QString titulo;
    // The handler is registered before the click, as the stop-by-stop dialog is modal. It notes
    // the title, gives the dialog a result and closes it so that the click can return.
    whenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TFConsultaDlg*>(w)) {
            titulo = d->windowTitle();
            d->setModalResult(mrCancel);
            closeIfOpen(*d);
        }
    });
    Erro([&] { f->navViagemTemposClick(); });
    kyforms::Processar();
    EXPECT_EQ(titulo, QStringLiteral("Tempos trecho a trecho"));
}

// Ranks schedules by their late trips, once by mean delay and once by number of trips. The data is
// chosen so that the two orders differ: the 10:00 schedule has a single trip but the largest
// delay.
TEST_F(Tempos, RankingDeAtrasosMediaCortadaEDuasOrdens)
{
    // Line 00100 at 08:00: 5, 7 and 8 minutes late, one early, one without its last entry; at
    // 10:00 one trip 30 late; line 00200 at 09:00: 2 and 3 late.
    const struct {
        int horario, dia, atraso;
        bool semFim;
    } viagens[] = {{1, 3, 5, false}, {1, 4, 7, false},  {1, 5, 8, false}, {1, 6, -4, false},
                   {1, 7, 0, true},  {3, 3, 30, false}, {4, 3, 2, false}, {4, 4, 3, false}};
    // Each trip is typed as leaving on time and reaching its last typed departure after the
    // planned 100 minutes plus its delay. A delay of 5 at 08:00 therefore gives 09:45, and -4
    // gives 09:36.
    for (const auto& c : viagens) {
        const int v = Viagem(c.horario, c.dia);
        const QTime saida = QTime(c.horario == 1 ? 8 : c.horario == 3 ? 10 : 9, 0);
        const QDate dia(2025, 3, c.dia);
        Digitar(v, 1, "", QDateTime(dia, saida).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        if (!c.semFim)
            Digitar(v, 3, "",
                    QDateTime(dia, saida).addSecs((100 + c.atraso) * 60).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    }
    TParametrosAtrasoHorario p;
    p.DataInicial = Dia(1);
    p.DataFinal = Dia(31);
    TKyClientDataSet h, t;
    TDemoPorHorario demo(h, t);
    // Processes the statement again on the same datasets and returns the schedules in ranked
    // order. The second call must replace the rows of the first, or its list would hold six
    // entries.
    const auto ranking = [&](bool quantidade) {
        ProcessarAtrasoHorario(demo, h, C(), p, quantidade);
        QStringList r;
        for (h.First(); !h.Eof(); h.Next())
            r << h.FieldByName("Linha_Codigo").AsString() + QLatin1Char(' ')
                     + h.FieldByName("Viagem_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm"))
                     + QLatin1Char(' ') + h.FieldByName("QtdViagem").AsString() + QLatin1Char(' ')
                     + h.FieldByName("QtdTempoMinuto").AsString() + QLatin1Char(' ')
                     + QString::number(h.FieldByName("Media").AsFloat(), 'f', 2);
        return r;
    };
    // The early trip and the one without its last entry do not count, so 08:00 has three trips
    // with 5 + 7 + 8 = 20 minutes. The mean 6.666... is cut to 6.66, where rounding would give
    // 6.67.
    EXPECT_EQ(ranking(false), (QStringList{"00100 10:00 1 30 30.00", "00100 08:00 3 20 6.66", "00200 09:00 2 5 2.50"}))
        << "by the mean, cut; no totals";
    EXPECT_EQ(ranking(true), (QStringList{"00100 08:00 3 20 6.66", "00200 09:00 2 5 2.50", "00100 10:00 1 30 30.00"}));

    // A company with no line finds no late trip.
    p.Empresa_Codigo = QStringLiteral("99999");
    EXPECT_EQ(Erro([&] { ProcessarAtrasoHorario(demo, h, C(), p, false); }),
              QStringLiteral("Nenhum registro encontrado."));
}

// Two trips 5 minutes late at 08:00 stand against one 20 minutes late at 10:00. By mean delay
// 10:00 would lead; by number of trips 08:00 does, so the first row shows whether the chosen order
// was applied.
TEST_F(Tempos, TelaRankingOrdenaPelaQuantidade)
{
    for (int dia : {3, 4}) {
        const int v = Viagem(1, dia);
        Digitar(v, 1, "", QStringLiteral("2025-03-0%1 08:00").arg(dia));
        Digitar(v, 3, "", QStringLiteral("2025-03-0%1 09:45").arg(dia));
    }
    const int v = Viagem(3, 3);
    Digitar(v, 1, "", "2025-03-03 10:00");
    Digitar(v, 3, "", "2025-03-03 12:00");
    TFDemoAtrasoHorario* f = ExibirDemoAtrasoHorario();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de atrasos por horário [ Ranking ]"));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    f->edtViagem_DataSaidaInicial->setText(QStringLiteral("01/03/2025"));
    f->edtViagem_DataSaidaFinal->setText(QStringLiteral("31/03/2025"));
    // Item 1 orders by the number of late trips. It has to be chosen before the wizard reaches the
    // result page, where the ranking is produced.
    f->rdgTipoOrdenacao->setItemIndex(1);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagGrupoLinha); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    EXPECT_EQ(f->cdsHorario->RecordCount(), 2) << "no totals";
    EXPECT_EQ(f->cdsHorario->FieldByName("QtdViagem").AsInteger(), 2) << "most late trips first";
    // The trips follow the current schedule row, so the two records are those of 08:00, and the
    // trip at 10:00 is not among them.
    EXPECT_EQ(f->cdsViagem->RecordCount(), 2);
    EXPECT_EQ(f->cdsViagem->FieldByName("Viagem_TempoMinuto").AsInteger(), 5);
}

} // namespace
} // namespace operacional
