// The passengers per schedule statement over a year of the operator's volume
// (VolumeDemonstrativos.h, 1,000,000 tickets of 70,000 trips), as the screen computes it into its
// lists, each case against the bare SELECT it rests on run once by a bare client, rows discarded:
//   - the default options, one query for the year: within 1.5x of its SELECT;
//   - the same read a day at a time (QntDiasUDemoPasHorario 0): within 2x of the single query;
//   - every option: within 3x of the set-based SELECTs of the same columns (the statement's and the
//     grouped km-sold query, read once each);
//   - the ticket-type summary of one schedule over the year, its fare of each stretch, category and
//     date computed once per fare period: within 2x of the same statement with those fares read
//     from a table;
//   - the passengers-by-stretch statement of one line over the year, and the IAP stretch by stretch
//     of every line for one month: within 2x of the statements they send, sent bare.
// The default options, the day at a time and every option are also run in turns with the
// statements they replaced, sent bare (PasHorarioHoje.h: each ticket joined to its trip, the trip
// routines called a trip and a stretch), and with their own statements bare (goal: a third of
// today's time, and the year within 30 s); both give the same rows, cell for cell, first.
// Five repetitions of each side take about two hours under load: --repeticoes=N sets their number.
#include "Alternado.h"
#include "BenchSupport.h"
#include "DemoPasHorario.h"
#include "DemoPasTrecho.h"
#include "DemoPasTrechoIAP.h"
#include "KyDBClient.h"
#include "KyDB.h"
#include "KyZQuery.h"
#include "ModuloBench.h"
#include "PasHorarioHoje.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using namespace volumeDemonstrativos;

TParametrosDemoPasHorario Parametros(bool Todas)
{
    TParametrosDemoPasHorario p;
    p.DataInicial = TDateTime::fromDate(2030, 1, 1);
    p.DataFinal = TDateTime::fromDate(2030, 12, 31);
    if (Todas) {
        p.CalcularIAPHorario = p.CalcularIAPViagem = p.CalcularKmVendidoRodado = true;
        p.CalcularKmVendidaKmMaximoOferta = p.CalcularPoltronasLivre = true;
    }
    return p;
}

// The SQL with its bound values written in, for the bare client.
std::string SqlLiteral(QString sql, std::vector<SqlBind> binds)
{
    std::sort(binds.begin(), binds.end(),
              [](const SqlBind& a, const SqlBind& b) { return std::strlen(a.name) > std::strlen(b.name); });
    for (const SqlBind& b : binds) {
        const QString valor = b.value.type() == Variant::Type::String
                                  ? QLatin1Char('\'') + b.value.toString() + QLatin1Char('\'')
                                  : b.value.toString();
        sql.replace(QLatin1Char(':') + QLatin1String(b.name), valor);
    }
    return sql.toStdString();
}

// The statement of a slice (the year by default) and, with every option, the km-sold query, as
// the program sends them or (Hoje) as they were, with their values written in.
std::vector<std::string> SqlDe(bool Todas, bool Hoje = false, QDate De = QDate(2030, 1, 1),
                               QDate Ate = QDate(2030, 12, 31))
{
    const TParametrosDemoPasHorario p = Parametros(Todas);
    SqlBinds b;
    const QString sql = Hoje ? SqlDemoPasHorarioHoje(p, b) : SqlDemoPasHorario(p, b);
    b.push_back({"FiltroDataInicial", De.toString(Qt::ISODate)});
    b.push_back({"FiltroDataFinal", Ate.toString(Qt::ISODate)});
    std::vector<std::string> r{SqlLiteral(sql, b)};
    if (Todas) {
        SqlBinds k;
        const auto km = Hoje ? SqlKmVendidoHoje : SqlKmVendido;
        // The query first: its binds are written while it is built.
        const QString sqlKm = km(p, QString(), QString(), std::nullopt, TDateTime::fromDate(2030, 1, 1),
                                 TDateTime::fromDate(2030, 12, 31), k);
        r.push_back(SqlLiteral(sqlKm, k));
    }
    return r;
}

std::string SqlAno(bool Todas)
{
    return SqlDe(Todas).front();
}

// Every slice of a day of the year, as the statement reads them with QntDiasUDemoPasHorario 0.
std::vector<std::string> SqlPorDia(bool Hoje)
{
    std::vector<std::string> r;
    for (QDate d(2030, 1, 1); d.year() == 2030; d = d.addDays(1))
        r.push_back(SqlDe(false, Hoje, d, d).front());
    return r;
}

// Today's statements and the program's give the same rows, cell for cell (in any order).
bool ConferirHoje(const char* Nome, const std::vector<std::string>& Hoje, const std::vector<std::string>& Programa)
{
    MYSQL* m = bareConnect("qbx");
    bool iguais = Hoje.size() == Programa.size();
    for (std::size_t i = 0; iguais && i < Hoje.size(); ++i) {
        std::vector<std::string> h = bareRows(m, Hoje[i]), p = bareRows(m, Programa[i]);
        std::sort(h.begin(), h.end());
        std::sort(p.begin(), p.end());
        iguais = !p.empty() && h == p;
    }
    mysql_close(m);
    if (!iguais)
        std::fprintf(stderr, "%s: today's statements give other rows than the program's\n", Nome);
    return iguais;
}

void Calcular(benchmark::State& state, bool Todas, int Dias)
{
    TKyClientDataSet horario, viagem;
    PrepararDemoPasHorario(horario, viagem);
    for (auto _ : state)
        CalcularDemonstrativo(DM->ConnectionLeitura, Parametros(Todas), Dias, horario, viagem);
    if (horario.RecordCount() != Linhas * (HorariosPorLinha + 1) + 1) {
        std::fprintf(stderr, "passengers: %d rows\n", horario.RecordCount());
        std::abort();
    }
}

void BM_PasHorario_Padrao(benchmark::State& state)
{
    Calcular(state, false, 1000);
}
void BM_PasHorario_Padrao_Bare(benchmark::State& state)
{
    const std::string sql = SqlAno(false);
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}
void BM_PasHorario_PorDia(benchmark::State& state)
{
    Calcular(state, false, 0);
}
void BM_PasHorario_Todas(benchmark::State& state)
{
    Calcular(state, true, 1000);
}
void BM_PasHorario_Todas_Bare(benchmark::State& state)
{
    const std::vector<std::string> sql = SqlDe(true);
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (const std::string& s : sql)
            benchmark::DoNotOptimize(bareFetch(m, s.c_str()));
    mysql_close(m);
}

// The program, today's statements and its own statements, bare, in turns.
void emTurnos(benchmark::State& state, bool Todas, int Dias, const std::vector<std::string>& Hoje,
              const std::vector<std::string>& Bare)
{
    TKyClientDataSet horario, viagem;
    PrepararDemoPasHorario(horario, viagem);
    MYSQL* m = bareConnect("qbx");
    const auto enviar = [&](const std::vector<std::string>& Sql) {
        return millisecondsOf([&] {
            for (const std::string& s : Sql)
                benchmark::DoNotOptimize(bareFetch(m, s.c_str()));
        });
    };
    alternateThreeSides(
        state,
        [&] {
            return millisecondsOf(
                [&] { CalcularDemonstrativo(DM->ConnectionLeitura, Parametros(Todas), Dias, horario, viagem); });
        },
        [&] { return enviar(Hoje); }, [&] { return enviar(Bare); });
    mysql_close(m);
}
std::vector<std::string> FHojePadrao, FHojePorDia, FHojeTodas, FPadrao, FPorDia, FTodas;
void BM_Hoje_Padrao(benchmark::State& state)
{
    emTurnos(state, false, 1000, FHojePadrao, FPadrao);
}
void BM_Hoje_PorDia(benchmark::State& state)
{
    emTurnos(state, false, 0, FHojePorDia, FPorDia);
}
void BM_Hoje_Todas(benchmark::State& state)
{
    emTurnos(state, true, 1000, FHojeTodas, FTodas);
}

// The ticket-type summary of the first schedule (line 00100, outbound, 03:00) over the year.
std::unique_ptr<TKyZReadOnlyQuery> PorTipo()
{
    return AbrirPassagensPorTipo(DM->ConnectionLeitura, QStringLiteral("00100"), QStringLiteral("Ida"),
                                 TDateTime::fromTime(3, 0), TDateTime::fromDate(2030, 1, 1),
                                 TDateTime::fromDate(2030, 12, 31));
}

// The summary's statement as the program sent it, with each group's fare read from the table of
// them computed once at the start (the baseline: the statement without the fare's cost).
std::string FSqlPorTipoTabela;

void BM_PorTipo(benchmark::State& state)
{
    for (auto _ : state) {
        auto q = PorTipo();
        double receita = 0;
        for (q->First(); !q->Eof(); q->Next())
            receita += q->FieldByName("ReceitaMaxima").AsFloat();
        benchmark::DoNotOptimize(receita);
    }
}
void BM_PorTipo_Bare(benchmark::State& state)
{
    benchBareFetch(state, FSqlPorTipoTabela.c_str());
}

// The statements of a computation as it sent them, sent bare.
std::vector<std::string> FSqlTrecho, FSqlIAP;

void bareTodas(benchmark::State& state, const std::vector<std::string>& Sql)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (const std::string& s : Sql)
            benchmark::DoNotOptimize(bareFetch(m, s.c_str()));
    mysql_close(m);
}

TParametrosPasTrecho ParametrosTrecho()
{
    TParametrosPasTrecho p;
    p.Linha_Codigo = QStringLiteral("00100");
    p.DataInicial = TDateTime::fromDate(2030, 1, 1);
    p.DataFinal = TDateTime::fromDate(2030, 12, 31);
    return p;
}

void BM_PasTrecho(benchmark::State& state)
{
    TKyClientDataSet lista;
    PrepararResumoPasTrecho(lista);
    for (auto _ : state)
        CalcularResumoTrecho(DM->ConnectionLeitura, ParametrosTrecho(), lista);
}
void BM_PasTrecho_Bare(benchmark::State& state)
{
    bareTodas(state, FSqlTrecho);
}

TParametrosTrechoIAP ParametrosIAP()
{
    TParametrosTrechoIAP p;
    p.DataInicial = TDateTime::fromDate(2030, 3, 1);
    p.DataFinal = TDateTime::fromDate(2030, 3, 31);
    return p;
}

void BM_TrechoIAP(benchmark::State& state)
{
    TKyClientDataSet horario, viagem;
    PrepararResumoIAP(horario, viagem);
    for (auto _ : state)
        CalcularResumoIAP(DM->ConnectionLeitura, ParametrosIAP(), horario, viagem);
}
void BM_TrechoIAP_Bare(benchmark::State& state)
{
    bareTodas(state, FSqlIAP);
}

// A fare for the first line, from its first to its last stop, by coefficient over the line's
// 700 km, with a new validity in July, so the summary's fare changes with the trip's date.
void GerarTarifas()
{
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("INSERT IGNORE INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (1, 'PR', 'PARANA', 1, 12)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CIDADE BENCH', 1)"),
        QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 1"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, IncideICMS, Arredonda) VALUES (1, 'BENCH', 1, 0)"),
        QStringLiteral("UPDATE Linha SET PoderConcedente_Id = 1 WHERE Id = 1"),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (1, 1, 1)"),
        QStringLiteral(
            "INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES (1, 1, 1, 'B-1')"),
        QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (1, 'Asfalto')"),
        QStringLiteral("INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima) VALUES"
                       " (1, 1, '2029-06-01', 8), (2, 1, '2030-07-01', 8)"),
        QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                       " PisoPoderConcedente_Id, Valor) VALUES (1, 1, 1, 0.15), (2, 1, 1, 0.17)"),
        QStringLiteral("INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id,"
                       " Position) VALUES (1, 1, 1, 15, 1)"),
        QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (1, 1, 700)"),
    });
}

// The summary's fares computed once into a table, one a group of its tickets, and its statement
// reading each group's fare from there; false when that statement does not give the program's rows.
bool PrepararPorTipo()
{
    std::string s;
    for (const std::string& c : sqlExecutado([] { PorTipo(); }))
        if (c.find("AS TipoPassagem") != std::string::npos)
            s = c;
    // The fare's subquery, and the grouped tickets it reads its values from.
    const std::size_t tarifa = s.find("(SELECT Func_ConsTarifa(");
    const std::size_t fimTarifa = s.find("AS Um)", tarifa);
    const std::size_t grupos = s.find("FROM (SELECT ", fimTarifa);
    const std::size_t fimGrupos = s.find(") AS P) AS G", grupos);
    if (tarifa == std::string::npos || fimTarifa == std::string::npos || grupos == std::string::npos
        || fimGrupos == std::string::npos) {
        std::fprintf(stderr, "type summary: no fare subquery in %s\n", s.c_str());
        return false;
    }
    const std::string subconsulta = s.substr(tarifa, fimTarifa + std::strlen("AS Um)") - tarifa);
    const std::string agrupadas = s.substr(grupos + std::strlen("FROM ("), fimGrupos - grupos - std::strlen("FROM ("));
    MYSQL* m = bareConnect("qbx");
    bareRows(m, "CREATE TABLE qbx.TarifaBench AS SELECT DISTINCT P.CodEmb, P.Desemb, P.TipoVeiculo_Id, P.Periodo, "
                    + subconsulta + " AS TarifaMaxima FROM (" + agrupadas + ") AS P");
    bareRows(m, "ALTER TABLE qbx.TarifaBench ADD KEY (CodEmb, Desemb, TipoVeiculo_Id, Periodo)");
    FSqlPorTipoTabela = s.substr(0, tarifa)
                        + "(SELECT TarifaBench.TarifaMaxima FROM qbx.TarifaBench WHERE TarifaBench.CodEmb <=> P.CodEmb"
                          " AND TarifaBench.Desemb <=> P.Desemb AND TarifaBench.TipoVeiculo_Id <=> P.TipoVeiculo_Id"
                          " AND TarifaBench.Periodo <=> P.Periodo)"
                        + s.substr(fimTarifa + std::strlen("AS Um)"));
    const std::vector<std::string> programa = bareRows(m, s), tabela = bareRows(m, FSqlPorTipoTabela);
    const std::string semTarifa =
        bareResult(m, "SELECT COUNT(*) FROM qbx.TarifaBench WHERE TarifaMaxima IS NULL").first;
    mysql_close(m);
    auto q = PorTipo();
    if (programa != tabela || programa.empty() || int(programa.size()) != q->RecordCount() || semTarifa != "0") {
        std::fprintf(stderr, "type summary: %zu rows, %zu with the fare table, %d read\n", programa.size(),
                     tabela.size(), q->RecordCount());
        return false;
    }
    return true;
}

// The statements the computation sends, each of which gives rows when sent bare.
bool Capturar(const char* Nome, std::vector<std::string>& Sql, const std::function<void()>& Calcular)
{
    Sql = sqlExecutado(Calcular);
    MYSQL* m = bareConnect("qbx");
    bool ok = !Sql.empty();
    for (const std::string& s : Sql)
        ok = ok && bareResult(m, s).rows > 0;
    mysql_close(m);
    if (!ok)
        std::fprintf(stderr, "%s: a statement sent bare gives nothing\n", Nome);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int repeticoes = repeticoesDaLinha(argc, argv, 5);
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar(true);
    // What the statement reads beside the volume: every trip and schedule with its situation row,
    // as the trip generation writes it, and a seat map of 44 seats on the schedules.
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) SELECT v.Id, 'Normal',"
                       " v.DataSaida FROM Viagem v"
                       " WHERE NOT EXISTS (SELECT 1 FROM ViagemSituacao s WHERE s.Viagem_Id = v.Id)"),
        QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao)"
                       " SELECT Id, 'Normal', '2029-01-01' FROM Horario"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'MAPA BENCH')"),
        QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_44"),
        QStringLiteral("UPDATE Horario SET VizoPoltrona_Id = 1"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, ViagemSituacao, HorarioSituacao"),
    });
    GerarTarifas();
    TDM dm;
    conectarModuloBench(dm);
    TKyClientDataSet trecho, horarioIAP, viagemIAP;
    PrepararResumoPasTrecho(trecho);
    PrepararResumoIAP(horarioIAP, viagemIAP);
    if (!PrepararPorTipo()
        || !Capturar("passengers by stretch", FSqlTrecho,
                     [&] { CalcularResumoTrecho(DM->ConnectionLeitura, ParametrosTrecho(), trecho); })
        || !Capturar("IAP stretch by stretch", FSqlIAP,
                     [&] { CalcularResumoIAP(DM->ConnectionLeitura, ParametrosIAP(), horarioIAP, viagemIAP); }))
        return 1;
    std::printf("Stretches of line 00100: %d; IAP schedule rows of March: %d\n", trecho.RecordCount(),
                horarioIAP.RecordCount());
    FHojePadrao = SqlDe(false, true);
    FPadrao = SqlDe(false);
    FHojeTodas = SqlDe(true, true);
    FTodas = SqlDe(true);
    FHojePorDia = SqlPorDia(true);
    FPorDia = SqlPorDia(false);
    if (!ConferirHoje("default options", FHojePadrao, FPadrao) || !ConferirHoje("every option", FHojeTodas, FTodas))
        return 1;
    // Today's statements against the program's, in turns: each case on its own, then the pairs.
    struct TCasoHoje {
        const char* Nome;
        void (*Caso)(benchmark::State&);
        const char* Texto;
    };
    for (const TCasoHoje& c : {TCasoHoje{"BM_Hoje_Padrao", BM_Hoje_Padrao, "a year, default options"},
                               TCasoHoje{"BM_Hoje_PorDia", BM_Hoje_PorDia, "a year read a day at a time"},
                               TCasoHoje{"BM_Hoje_Todas", BM_Hoje_Todas, "a year, every option"}}) {
        const TLadosMedidos m = MedirEmTurnos(c.Nome, c.Caso, repeticoes);
        benchmark::ClearRegisteredBenchmarks();
        if (m.Medidos())
            std::printf("Passengers per schedule, %s: %.0f ms (goal: within 30 s, %s), today's statements %.0f ms,"
                        " %.2fx faster (goal: 3x, %s), %.2fx its own statements bare\n",
                        c.Texto, m.Programa, m.Programa <= 30000 ? "met" : "not met", m.Hoje, m.Hoje / m.Programa,
                        m.Hoje / m.Programa >= 3 ? "met" : "not met", m.Programa / m.Bare);
    }
    const BenchPair pares[] = {
        {"BM_PasHorario_Padrao", BM_PasHorario_Padrao, "BM_PasHorario_Padrao_Bare", BM_PasHorario_Padrao_Bare,
         "Passengers per schedule, a year, default options: %.0f ms, %.2fx its bare SELECT (goal: within 1.5x)\n"},
        {"BM_PasHorario_PorDia", BM_PasHorario_PorDia, "BM_PasHorario_Padrao", BM_PasHorario_Padrao,
         "Passengers per schedule, a year read a day at a time: %.0f ms, %.2fx the single query (goal: within 2x)\n"},
        {"BM_PasHorario_Todas", BM_PasHorario_Todas, "BM_PasHorario_Todas_Bare", BM_PasHorario_Todas_Bare,
         "Passengers per schedule, a year, every option: %.0f ms, %.2fx the set-based SELECTs (goal: within 3x)\n"},
        {"BM_PorTipo", BM_PorTipo, "BM_PorTipo_Bare", BM_PorTipo_Bare,
         "Ticket-type summary of one schedule, a year: %.1f ms, %.2fx its statement with the fares given (goal: within"
         " 2x)\n"},
        {"BM_PasTrecho", BM_PasTrecho, "BM_PasTrecho_Bare", BM_PasTrecho_Bare,
         "Passengers by stretch of one line, a year: %.1f ms, %.2fx its statements bare (goal: within 2x)\n"},
        {"BM_TrechoIAP", BM_TrechoIAP, "BM_TrechoIAP_Bare", BM_TrechoIAP_Bare,
         "IAP stretch by stretch of every line, a month: %.0f ms, %.2fx its statements bare (goal: within 2x)\n"},
    };
    runPairs(pares, nullptr, repeticoes);
    KyTestDb::shutdown();
    return 0;
}
