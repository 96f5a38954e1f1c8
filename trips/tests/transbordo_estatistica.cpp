// The vehicles-in-transit statistics over the real tables: a trip leaving at 23:30 whose stops
// fall after midnight and whose last stop runs an hour behind, its passengers counted from its
// tickets (or typed on an intermediate trip), revenue per km only with the right, the totals and
// averages rows, the filters, the period checks of the screen, and the spreadsheet read back by
// the distribution's .xls reader.

#include "CarroTransito.h"
#include "KyFileSizeLimit.h"
#include "KyTestUtil.h"
#include "KyPlanilhaTeste.h"
#include "EstatisticaCarroTransito.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "uEstatisticaCarroTransito.h"
#include "uViagens.h"

#include "transbordo_apoio.h"

#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace transbordo {
namespace estatistica {

using kyforms::Erro;

// Builds an expected text in the "dd/MM/yyyy hh:mm" form the grid shows, from this process's
// clock. The trip itself is dated by the database's CURRENT_DATE in SetUp, so both clocks have to
// be on the same day for the expectations to match.
QString Hoje(const char* hora)
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy ")) + QLatin1String(hora);
}

// Same form for the day before: the 23:30 departure and the ORIGEM entry fall on this date, while
// the entries of MEIO and DESTINO fall on the date of Hoje.
QString Ontem(const char* hora)
{
    return QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy ")) + QLatin1String(hora);
}

// Trip 700 of line 00100 yesterday at 23:30 from ORIGEM (0 min), MEIO (60 min, 10 stopped) and
// DESTINO (120 min, an hour behind, no stop); coach 1001 from ORIGEM, 1002 from MEIO. Its
// entries: ORIGEM yesterday 23:25-23:35, MEIO today 00:35-00:50, DESTINO today 00:40 without a
// departure. Its tickets: three ORIGEM-DESTINO, one ORIGEM-MEIO, one MEIO-DESTINO with a discount
// of 10, one ORIGEM-DESTINO without a seat, one of type "04" and one cancelled.
class EstatisticaTeste : public TransbordoTeste {
protected:
    static void SetUpTestSuite() { RegistrarViagens(); }

    // The order follows the ids: the trip gives the id its items need, and each item gives the id
    // its coach and entry need. The tests change these rows afterwards to set up their own case.
    void SetUp() override
    {
        TransbordoTeste::SetUp();
        viagem = Viagem(Horario("23:30"), QStringLiteral("DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)"), "23:30");
        // A fixed trip sheet number, so that the filter case without a period can find this trip
        // by 700 and the grid can be compared with a literal.
        Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = 700 WHERE Id = :V"), {{"V", viagem}});
        origem = Item(viagem, 1, 0);
        meio = Item(viagem, 3, 60, QStringLiteral("10"));
        destino = Item(viagem, 4, 120);
        // A coach set at a stop takes over from there on: 1001 leaves ORIGEM and arrives at MEIO,
        // 1002 leaves MEIO and arrives at DESTINO. That is why MEIO is found by either coach in
        // the vehicle filter.
        Veiculo(origem, 1);
        Veiculo(meio, 2);
        Entrada(origem, Dia(-1), "23:25", Dia(-1), "23:35");
        Entrada(meio, Dia(0), "00:35", Dia(0), "00:50");
        // Without a departure this entry has no time stopped, sorts before the others, and drops
        // out when the period is applied to departures.
        Entrada(destino, Dia(0), "00:40", QString(), nullptr);
        for (const char* p : {"01", "02", "03"})
            Passagem(p, "0001", "0002", p, 100);
        // The stops' codes do not follow the route: 0001 is ORIGEM, 0004 is MEIO and 0002 is
        // DESTINO. This passenger gets off at MEIO and the next one gets on there, which gives
        // MEIO its one alighting and one boarding.
        Passagem("04", "0001", "0004", "04", 50);
        Passagem("05", "0004", "0002", "05", 50);
        // The discount names ticket 05 by its number padded to ten digits, as Passagem stores it,
        // but with model and series free of the leading blanks the ticket row has. Were it not
        // matched, the fares would add up to 450 instead of 440 and the revenue per km would
        // change.
        Exec(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                            " ValorDesconto) VALUES (1, '00001', 'BPE', '1', '0000000005', 'X', 10)"));
        Passagem("06", "0001", "0002", nullptr, 20);
        Passagem("07", "0001", "0002", "07", 30, "04");
        // The fare of 500 is large on purpose of the check: counted by mistake, it would more than
        // double the 440 of the other tickets.
        Passagem("08", "0001", "0002", "08", 500, "01", "C");
    }

    // Records the entry as registered at its own arrival, since :DC and :HC serve both pairs of
    // columns. Each entry gets the same typed counts, 10 arriving, 2 boarding and 15 leaving,
    // which differ from the ticket counts so that a test can tell which source was used. An empty
    // date or a null hour is stored as NULL.
    static void Entrada(int item, const QString& chegada, const char* horaChegada, const QString& saida,
                        const char* horaSaida)
    {
        Exec(QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id, DataChegada, HoraChegada, DataSaida, HoraSaida,"
                            " DataRegistro, HoraRegistro, PassChegada, PassEmbarque, PassSaida)"
                            " VALUES (:I, :DC, :HC, :DS, :HS, :DC, :HC, 10, 2, 15)"),
             {{"I", item},
              {"DC", chegada},
              {"HC", QString::fromLatin1(horaChegada)},
              {"DS", saida.isEmpty() ? Variant::null() : Variant(saida)},
              {"HS", horaSaida ? Variant(QString::fromLatin1(horaSaida)) : Variant::null()}});
    }

    // Inserts a ticket of the trip. No trip id is stored: the ticket carries the line, direction,
    // date and hour, so these must stay equal to those of the trip made in SetUp. A null seat is
    // stored as NULL; unless told otherwise the ticket is of type "01" with status "N".
    static void Passagem(const char* numero, const char* emb, const char* desemb, const char* poltrona, int tarifa,
                         const char* tipo = "01", const char* situacao = "N")
    {
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, CodEmb, Desemb,"
                 " Sentido, Viagem, Saida, HorInic, HorPart, Poltrona, TipoBilh, Tarifa, SitBilh)"
                 " VALUES ('01', '00001', '       BPE', '    1', LPAD(:B, 10, '0'), '00100', :E, :D, '1', :Dia,"
                 " :Dia, '23:30', '23:30', :P, :T, :Tarifa, :S)"),
             {{"B", QString::fromLatin1(numero)},
              {"E", QString::fromLatin1(emb)},
              {"D", QString::fromLatin1(desemb)},
              {"Dia", Dia(-1)},
              {"P", poltrona ? Variant(QString::fromLatin1(poltrona)) : Variant::null()},
              {"T", QString::fromLatin1(tipo)},
              {"Tarifa", tarifa},
              {"S", QString::fromLatin1(situacao)}});
    }

    // Two days are needed because the trip crosses midnight: ORIGEM is entered yesterday, MEIO and
    // DESTINO today. Tests start from this and change just the filter they are about.
    static TParametrosEstatisticaCarroTransito Periodo()
    {
        TParametrosEstatisticaCarroTransito p;
        p.DataInicial = Variant(TDateTime::today().addDays(-1));
        p.DataFinal = Variant(TDateTime::today());
        return p;
    }

    // Each row of the table as the grid shows the columns asked for, "|" between them.
    static QStringList Linhas(TKyClientDataSet& t, const QStringList& campos)
    {
        // Reads the display text, not the value, so number formats and decimal commas are checked
        // too. The loop leaves the table at its end: a caller that reads fields afterwards has to
        // call First() again.
        QStringList r;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList l;
            for (const QString& c : campos)
                l << t.FieldByName(c).DisplayText();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }

    // Takes the same steps in the order they depend on each other: the table's fields are
    // prepared, the statement is opened, then its rows are loaded. The result counts the entries,
    // not the totals and averages rows added after them, so 3 goes with a table of 5 rows.
    static int Carregar(TKyClientDataSet& t, const TParametrosEstatisticaCarroTransito& p)
    {
        PrepararEstatistica(t);
        auto q = AbrirEstatisticaCarroTransito(C(), p);
        return CarregarEstatistica(t, *q);
    }

    // Ids of the trip and its three items, filled again by SetUp for each test.
    int viagem = 0, origem = 0, meio = 0, destino = 0;
};

// Leaving is arriving plus boarding less alighting, so DESTINO shows 4 + 0 - 5 = -1. The totals
// add the rows, as in 0 + 4 + 4 = 8 arriving, and the averages divide by the three entries: 8 / 3
// = 2,67. The fares not cancelled make 300 + 50 + (50 - 10) + 20 + 30 = 440, and 4,40 per km is
// that sum over 100 km.
TEST_F(EstatisticaTeste, PassageirosTemposVeiculosETotais)
{
    TKyClientDataSet t;
    TParametrosEstatisticaCarroTransito p = Periodo();
    p.VisualizarReceita = true;
    EXPECT_EQ(Carregar(t, p), 3);
    // Without a section: by itinerary, trip departure and actual departure (the one without one first).
    EXPECT_EQ(Linhas(t, {QStringLiteral("Quebra"), QStringLiteral("Seccionamento"), QStringLiteral("PassChegada"),
                         QStringLiteral("PassDesembarque"), QStringLiteral("PassEmbarque"), QStringLiteral("PassSaida"),
                         QStringLiteral("Empresa_Codigo"), QStringLiteral("Viagem_DataHoraSaida"),
                         QStringLiteral("Viagem_VizoViagem"), QStringLiteral("ReceitaPorKm")}),
              (QStringList{"0|DESTINO|4|5|0|-1|01|" + Ontem("23:30") + "|700|4,40",
                           "0|ORIGEM|0|0|5|5|01|" + Ontem("23:30") + "|700|4,40",
                           "0|MEIO|4|1|1|4|01|" + Ontem("23:30") + "|700|4,40", "1|TOTAL GERAL|8|6|6|8||||",
                           "2|MÉDIAS|2,67|2,00|2,00|2,67||||"}));
    // Predicted times on the standard clock turned to each stop's local time, across midnight.
    EXPECT_EQ(
        Linhas(t,
               {QStringLiteral("PrevDataHoraChegada"), QStringLiteral("PrevDataHoraSaida"),
                QStringLiteral("PrevTempoParada"), QStringLiteral("DataHoraChegada"), QStringLiteral("DataHoraSaida"),
                QStringLiteral("TempoParada"), QStringLiteral("VeiculoChegada"), QStringLiteral("VeiculoSaida")}),
        (QStringList{Hoje("00:30") + "|" + Hoje("00:30") + "|00:00|" + Hoje("00:40") + "|||1002 - VIACAO|1002 - VIACAO",
                     Ontem("23:30") + "|" + Ontem("23:30") + "|00:00|" + Ontem("23:25") + "|" + Ontem("23:35")
                         + "|00:10||1001 - VIACAO",
                     Hoje("00:30") + "|" + Hoje("00:40") + "|00:10|" + Hoje("00:35") + "|" + Hoje("00:50")
                         + "|00:15|1001 - VIACAO|1002 - VIACAO",
                     "|||||||", "|||||||"}));
    // Linhas left the table at its end, so the cursor goes back to the first entry before its
    // fields are read.
    t.First();
    EXPECT_FALSE(t.FieldByName("Viagem_Descricao").AsString().isEmpty());
    EXPECT_EQ(t.FieldByName("Periodo").AsString(),
              QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
                  + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// The statement works out the stops' clocks and vehicles by itself: they must agree with the
// routines that own those rules, here with the schedule's reference at MEIO (its minutes and stop
// taken off the departure), a daylight-saving period of ORIGEM and MEIO of one instant, both
// ends counting, that holds the departure read on the local clock and MEIO's standard departure,
// a second coach set at MEIO after the first (the later one counts) and a cancelled one at
// DESTINO.
TEST_F(EstatisticaTeste, TemposEVeiculosComoAsRotinas)
{
    Exec(QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 4"));
    // The period starts and ends at the same minute, 22:30 yesterday, so a comparison that left
    // out either end would not apply its 60 minutes to anything.
    Exec(QStringLiteral("INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal,"
                        " DiferencaFuso) VALUES (1, 'ZZ VERAO', :Ontem, '22:30', :Ontem, '22:30', 60)"),
         {{"Ontem", Dia(-1)}});
    Exec(QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 1)"));
    // MEIO now has two coaches, 1002 and then 1234. With the later one counting, 1234 leaves MEIO
    // and arrives at DESTINO.
    Veiculo(meio, 3);
    // Were the cancelled coach still counted, DESTINO would show 1001 on departure instead of
    // 1234.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id) VALUES (:V)"),
         {{"V", Veiculo(destino, 1)}});

    TKyClientDataSet t;
    ASSERT_EQ(Carregar(t, Periodo()), 3);
    // Writes a missing time as "-", so a null on one side cannot pass for a time on the other.
    const auto texto = [](const Variant& v) {
        return v.isNullOrUnassigned() ? QStringLiteral("-")
                                      : v.toDateTime().toQDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    };
    // The routine names a coach by code and plate, the statistics by code and company.
    const auto codigo = [](const QString& veiculo) { return veiculo.section(QStringLiteral(" - "), 0, 0); };
    QStringList rotinas;
    // The same order as the statistics' rows, the entry without a departure first, because the two
    // lists are compared position by position.
    for (const int item : {destino, origem, meio}) {
        // The first argument of Func_ViagemVeiculo_Descricao picks the coach on arrival (1) or on
        // departure (0). A stop without a time stopped gives a null departure instead of calling
        // the routine.
        auto q = KyOpenQuery(C(), QStringLiteral(R"(
            SELECT qbx.Func_ViagemPrevChegada(I.Viagem_Id, C.Seccionamento_Id, I.TempoTotal) AS Chegada,
                   IF(I.TempoParada IS NULL, NULL,
                      qbx.Func_ViagemPrevSaida(I.Viagem_Id, C.Seccionamento_Id, I.TempoTotal, I.TempoParada)) AS Saida,
                   qbx.Func_ViagemVeiculo_Descricao(1, I.Viagem_Id, I.TempoTotal) AS VC,
                   qbx.Func_ViagemVeiculo_Descricao(0, I.Viagem_Id, I.TempoTotal) AS VS
              FROM ViagemItem AS I JOIN ComplementoRota AS C ON C.Id = I.ComplementoRota_Id
             WHERE I.Id = :I)"),
                             {{"I", item}});
        rotinas << texto(q->FieldByName("Chegada").Value()) + "|" + texto(q->FieldByName("Saida").Value()) + "|"
                       + codigo(q->FieldByName("VC").AsString()) + "|" + codigo(q->FieldByName("VS").AsString());
    }
    QStringList estatistica;
    // Stops at the totals row, the first with Quebra other than 0. This relies on the entries
    // coming before it.
    for (t.First(); t.FieldByName("Quebra").AsInteger() == 0; t.Next())
        estatistica << texto(t.FieldByName("PrevDataHoraChegada").Value()) + "|"
                           + texto(t.FieldByName("PrevDataHoraSaida").Value()) + "|"
                           + codigo(t.FieldByName("VeiculoChegada").AsString()) + "|"
                           + codigo(t.FieldByName("VeiculoSaida").AsString());
    // Agreement by itself would also hold if both sides were wrong in the same way, so the times
    // are then checked against literals worked out by hand.
    EXPECT_EQ(estatistica, rotinas);
    // The departure 23:30 at MEIO is 22:30 on the standard clock; less MEIO's 60 minutes and its 10
    // stopped, the trip counts from 21:20: ORIGEM 21:20, MEIO 22:20 and, leaving at 22:30 inside
    // the period, 23:30 on its own clock; DESTINO 23:20, an hour behind: 22:20.
    EXPECT_EQ(estatistica, (QStringList{Ontem("22:20") + "|" + Ontem("22:20") + "|1234|1234",
                                        Ontem("21:20") + "|" + Ontem("21:20") + "||1001",
                                        Ontem("22:20") + "|" + Ontem("23:30") + "|1001|1234"}));
}

// On an intermediate trip the counts come from the entry instead of the tickets: for MEIO 10, 2
// and 15 replace the 4, 1 and 4 of the first test, and the alighting is worked out as 10 + 2 - 15
// = -3.
TEST_F(EstatisticaTeste, ViagemIntermediariaMostraOsNumerosDigitados)
{
    Exec(QStringLiteral("UPDATE Viagem SET Intermediaria = 1 WHERE Id = :V"), {{"V", viagem}});
    TKyClientDataSet t;
    TParametrosEstatisticaCarroTransito p = Periodo();
    p.Seccionamento_Codigo = QStringLiteral("0004");
    p.Viagem_Intermediaria = 1;
    EXPECT_EQ(Carregar(t, p), 1);
    t.First();
    EXPECT_EQ(Linhas(t, {QStringLiteral("PassChegada"), QStringLiteral("PassDesembarque"),
                         QStringLiteral("PassEmbarque"), QStringLiteral("PassSaida"), QStringLiteral("ReceitaPorKm")})
                  .first(),
              QStringLiteral("10|-3|2|15|"))
        << "alighting is arriving + boarding - leaving; no revenue without the right";
    p.Viagem_Intermediaria = 0;
    // Opening a statement that finds nothing is not an error; the message comes from loading it,
    // which is why only the load is inside Erro.
    auto q = AbrirEstatisticaCarroTransito(C(), p);
    EXPECT_EQ(Erro([&] { CarregarEstatistica(t, *q); }), QStringLiteral("Nenhum registro encontrado."));
}

// The intermediate flag is a truth value in the one filter of the entries: a trip flagged 2 is
// intermediate for the query as for the statistics, found by "Sim" and not by "Não", with its
// typed counts in both (the query's own copy of the filter asked for exactly 1 and missed it).
TEST_F(EstatisticaTeste, IntermediariaEhUmValorDeVerdadeNaConsultaENaEstatistica)
{
    Exec(QStringLiteral("UPDATE Viagem SET Intermediaria = 2 WHERE Id = :V"), {{"V", viagem}});
    // The query lists only entries with a responsible employee.
    Exec(QStringLiteral("UPDATE CarroTransito SET Pessoa_Id_Agente = 11"));
    // Reads the opened query directly, without loading a table, so finding no row gives an empty
    // list here and not an error. Both queries name their count columns alike, which lets one
    // function read either.
    const auto contagens = [](TKyZReadOnlyQuery& q) {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << QStringList{q.FieldByName("QtdPassChegada").AsString(), q.FieldByName("QtdPassDesembarque").AsString(),
                             q.FieldByName("QtdPassEmbarque").AsString(), q.FieldByName("QtdPassSaida").AsString()}
                     .join(QLatin1Char('|'));
        return r;
    };
    // The two runs put the same question to both queries, first for intermediate trips and then
    // for the others. The trip must turn up in the first and be absent from the second.
    for (const int sim : {1, 0}) {
        SCOPED_TRACE(sim);
        TParametrosEstatisticaCarroTransito e = Periodo();
        e.Seccionamento_Codigo = QStringLiteral("0004");
        e.Viagem_Intermediaria = sim;
        // The consultation's filter is copied from the statistics' one, so a difference in the
        // results cannot come from different parameters.
        TParametrosConsCarroTransito c;
        c.DataInicial = e.DataInicial;
        c.DataFinal = e.DataFinal;
        c.Seccionamento_Codigo = e.Seccionamento_Codigo;
        c.Intermediaria = sim;
        const QStringList esperado = sim ? QStringList{QStringLiteral("10|-3|2|15")} : QStringList{};
        EXPECT_EQ(contagens(*AbrirEstatisticaCarroTransito(C(), e)), esperado);
        EXPECT_EQ(contagens(*AbrirConsCarroTransito(C(), c)), esperado);
    }
}

TEST_F(EstatisticaTeste, Filtros)
{
    // Each case has a label shown on failure, a change made to a fresh Periodo(), and the stops
    // expected, joined in the order the query returns them. That order is checked along with the
    // filter.
    const struct {
        const char* caso;
        std::function<void(TParametrosEstatisticaCarroTransito&)> filtro;
        const char* secoes;
    } casos[] = {
        {"veículo na chegada ou na saída", [](auto& p) { p.Veiculo_Codigo = QStringLiteral("1001"); }, "ORIGEM|MEIO"},
        {"outro veículo", [](auto& p) { p.Veiculo_Codigo = QStringLiteral("1002"); }, "DESTINO|MEIO"},
        {"por data de saída", [](auto& p) { p.TipoPeriodo = 1; }, "ORIGEM|MEIO"},
        {"registro de hoje",
         [](auto& p) {
             // Registration follows the arrival date in Entrada, so starting today leaves out
             // ORIGEM, registered yesterday at 23:25.
             p.TipoPeriodo = 2;
             p.DataInicial = Variant(TDateTime::today());
         },
         "DESTINO|MEIO"},
        {"uma parada", [](auto& p) { p.Seccionamento_Codigo = QStringLiteral("0001"); }, "ORIGEM"},
        {"sentido", [](auto& p) { p.Horario_Sentido = QStringLiteral("Volta"); }, ""},
        {"hora da viagem",
         [](auto& p) {
             // The date is arbitrary: the trip left yesterday and is still found, so just the time
             // of day takes part in the filter.
             p.Viagem_HoraSaida = Variant(TDateTime::fromQDateTime(QDateTime(QDate(2000, 1, 1), QTime(23, 30))));
         },
         "DESTINO|ORIGEM|MEIO"},
        {"vizo sem período",
         [](auto& p) {
             // With both dates null the trip sheet number alone has to select the trip.
             p.DataInicial = p.DataFinal = Variant::null();
             p.Viagem_VizoViagem = 700;
         },
         "DESTINO|ORIGEM|MEIO"},
        {"tipo extra", [](auto& p) { p.Viagem_Tipo = QStringLiteral("Extra"); }, ""},
    };
    for (const auto& c : casos) {
        TParametrosEstatisticaCarroTransito p = Periodo();
        c.filtro(p);
        // The query is read without loading it, so there are no totals or averages rows to skip,
        // and a filter that matches nothing does not raise.
        auto q = AbrirEstatisticaCarroTransito(C(), p);
        QStringList s;
        for (q->First(); !q->Eof(); q->Next())
            s << q->FieldByName("Seccionamento").AsString();
        EXPECT_EQ(s.join(QLatin1Char('|')), QLatin1String(c.secoes)) << c.caso;
    }
}

// With MEIO as the one entry, the totals and the averages repeat its 4, 1, 1 and 4; what sets them
// apart in the workbook is the number format, "0" against "0.00".
TEST_F(EstatisticaTeste, PlanilhaLidaDeVolta)
{
    TKyClientDataSet t;
    TParametrosEstatisticaCarroTransito p = Periodo();
    p.Seccionamento_Codigo = QStringLiteral("0004");
    p.VisualizarReceita = true;
    Carregar(t, p);
    TOpcoesEstatistica o{.Empresa = true,
                         .Linha = true,
                         .DataHoraViagem = false,
                         .NumVizo = false,
                         .TemposPrevistos = false,
                         .TemposRealizados = true,
                         .Veiculos = false,
                         .DataHoraRegistro = false,
                         .Receita = true};
    QTemporaryDir pasta;
    const QString arquivo = ArquivoEstatistica(pasta.path());
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/Estatística de carro em trânsito.xls")));
    {
        // An older file stands under the target name so that the export has something to replace.
        // The inner block closes it, and so writes out its contents, before the export runs.
        QFile antigo(arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    ExportarEstatisticaCarroTransito(t, ColunasExportadas(o), arquivo);
    const QString periodo = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral(" até ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString f = QStringLiteral("Arial Narrow 8");
    EXPECT_EQ(LerPlanilha(arquivo),
              (QStringList{"A1 text ESTATÍSTICA DE CARRO EM TRÂNSITO|General|Courier New 12|bold",
                           "A2 text PERÍODO: " + periodo + "|General|Courier New 10|bold",
                           "A4 text Descrição|General|" + f + "|bold",
                           "B4 text Chegada|General|" + f + "|bold",
                           "C4 text Desemb.|General|" + f + "|bold",
                           "D4 text Emb.|General|" + f + "|bold",
                           "E4 text Saída|General|" + f + "|bold",
                           "F4 text Empresa|General|" + f + "|bold",
                           "G4 text Linha|General|" + f + "|bold",
                           "H4 text Itinerário|General|" + f + "|bold",
                           "I4 text Chegada|General|" + f + "|bold",
                           "J4 text Saída|General|" + f + "|bold",
                           "K4 text Parada|General|" + f + "|bold",
                           "L4 text Receita por km|General|" + f + "|bold",
                           "A5 text MEIO|General|" + f,
                           "B5 number 4|0|" + f,
                           "C5 number 1|0|" + f,
                           "D5 number 1|0|" + f,
                           "E5 number 4|0|" + f,
                           "F5 number 1|00000|" + f,
                           "G5 number 100|00000|" + f,
                           "H5 text " + t.FieldByName("Viagem_Descricao").AsString() + "|General|" + f,
                           "I5 text " + Hoje("00:35") + "|General|" + f,
                           "J5 text " + Hoje("00:50") + "|General|" + f,
                           "K5 text 00:15|General|" + f,
                           "L5 number 4.4|0.00|" + f,
                           "A6 text TOTAL GERAL|General|" + f + "|bold",
                           "B6 number 4|0|" + f + "|bold",
                           "C6 number 1|0|" + f + "|bold",
                           "D6 number 1|0|" + f + "|bold",
                           "E6 number 4|0|" + f + "|bold",
                           "A7 text MÉDIAS|General|" + f + "|bold",
                           "B7 number 4|0.00|" + f + "|bold",
                           "C7 number 1|0.00|" + f + "|bold",
                           "D7 number 1|0.00|" + f + "|bold",
                           "E7 number 4|0.00|" + f + "|bold",
                           "merged 0:1 0:22",
                           "merged 1:2 0:22",
                           "merged 2:3 0:22",
                           "setup A4 landscape True"}));
    // Hidden files are listed too, so a temporary file left behind by the export would show up
    // here.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Estatística de carro em trânsito.xls")})
        << "written aside and moved over the former file";
    // On a disk that takes only part of it: refused with the cause, the former workbook whole.
    KyExpectRefusedOnAFullDisk(pasta.path(), [&] {
        return errorOf([&] { ExportarEstatisticaCarroTransito(t, ColunasExportadas(o), arquivo); });
    });

    // Without the right the revenue is neither computed nor exported.
    o.Receita = false;
    EXPECT_FALSE(ColunasExportadas(o).contains(QStringLiteral("ReceitaPorKm")));
    // The grid follows the same options as the workbook by hiding fields rather than removing
    // them, so a hidden one such as Quebra can still be read by name.
    AjustarCamposOpcionais(t, o);
    EXPECT_FALSE(t.FieldByName("ReceitaPorKm").Visible());
    EXPECT_FALSE(t.FieldByName("Viagem_DataHoraSaida").Visible());
    EXPECT_TRUE(t.FieldByName("TempoParada").Visible());
    EXPECT_FALSE(t.FieldByName("Quebra").Visible());
}

// ---- The screen ----

TEST_F(EstatisticaTeste, PeriodoDaTela)
{
    TFEstatisticaCarroTransito* f = ExibirEstatisticaCarroTransito();
    // Sets both dates on each call, undoing whatever the previous check left in them, and returns
    // the message of the validation or nothing when it passes.
    const auto verificar = [&](int dias) {
        f->edtDataInicial->setAsDate(TDateTime::today().addDays(-dias));
        f->edtDataFinal->setAsDate(TDateTime::today());
        return Erro([&] { f->ValidarParametros(); });
    };
    // The limit is on the difference between the dates: 30 days apart still passes and 31 does
    // not.
    EXPECT_EQ(verificar(30), std::nullopt);
    EXPECT_EQ(verificar(31), QStringLiteral("O período não pode ser superior a 30 dias."));
    f->edtViagem_VizoViagem->setAsInteger(700);
    EXPECT_EQ(verificar(31), std::nullopt) << "a trip sheet number frees the period";
    // The number has to go, or it would keep freeing the period and the next two checks would
    // raise nothing.
    f->edtViagem_VizoViagem->setText(QString());
    // The initial date is still filled in from the last call, so one missing date is enough for
    // the refusal.
    f->edtDataFinal->setText(QString());
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Obrigatório informar o período."));
    f->edtDataFinal->setAsDate(TDateTime::today().addDays(-2));
    f->edtDataInicial->setAsDate(TDateTime::today());
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Período inválido."));
    // A valid period is put back first, so that the message can only come from the vehicle.
    f->edtDataInicial->setAsDate(TDateTime::today().addDays(-1));
    f->edtDataFinal->setAsDate(TDateTime::today());
    f->edtVeiculo_Codigo->setText(QStringLiteral("555"));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Veículo não cadastrado ou indisponível: 555"));
    // An unknown vehicle left here would make the parameters invalid for the result page opened
    // below.
    f->edtVeiculo_Codigo->setText(QString());

    // The revenue column follows the right.
    kyforms::Direito("actVisualizarReceitaCarroTransito", false);
    f->chkLinha->setChecked(false);
    // Moving to the result page is what loads the table, with the rights and options in force at
    // that moment.
    f->Assistente->setActivePage(f->pagResultado);
    // Ends the test if the page did not change, since the checks below would then read a table
    // that was not loaded.
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado);
    // Three entries plus the totals and averages rows.
    EXPECT_EQ(f->cdsEstatistica->RecordCount(), 5);
    EXPECT_FALSE(f->cdsEstatistica->FieldByName("ReceitaPorKm").Visible());
    EXPECT_FALSE(f->cdsEstatistica->FieldByName("Linha_Codigo").Visible());
    f->cdsEstatistica->First();
    // Hiding the column is not enough: without the right the value itself must be missing from the
    // table.
    EXPECT_TRUE(f->cdsEstatistica->FieldByName("ReceitaPorKm").IsNull());
    // Going back and forward again loads the table anew. The revenue was null in the first load,
    // so 4,40 can appear only if the right is read again on entering the page.
    f->Assistente->setActivePage(f->pagMestre);
    kyforms::Direito("actVisualizarReceitaCarroTransito", true);
    f->Assistente->setActivePage(f->pagResultado);
    EXPECT_TRUE(f->cdsEstatistica->FieldByName("ReceitaPorKm").Visible());
    f->cdsEstatistica->First();
    EXPECT_EQ(f->cdsEstatistica->FieldByName("ReceitaPorKm").DisplayText(), QStringLiteral("4,40"));
}

} // namespace estatistica
} // namespace transbordo
