// The punctuality statement over 5 days of the statements' volume (the year's trips with their
// million tickets, and 50,000 vehicle-in-transit entries at 3 or 4 stops of their first 14,285
// trips: 7,000 entries in the period), read whole through the program's engine, against its
// statement (the passengers counted by one grouped join of the trips' tickets) read bare. MVP2's pivot of
// the transported revenue over 200 selling parties and 31 days against one pass over its rows.
#include "BenchSupport.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "Pontualidade.h"
#include "ReceitaTransportada.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ViagensComEntradas = 14285;
constexpr int EntradasNoPeriodo = 7000;

void gerarEntradas()
{
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 1"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario) VALUES (3, 'Fisica', 'AGENTE',"
                       " 'AGENTE', 1)"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (2, '000002'), (3, '000003')"),
        QStringLiteral(
            "UPDATE ViagemItem SET TempoParada = 10 WHERE Viagem_Id <= %1 AND ComplementoRota_Id IN (5, 9, 13)")
            .arg(ViagensComEntradas),
        // Stops 1, 5 and 9 of every trip, 13 of every other one, some minutes off the timetable.
        QStringLiteral(
            "INSERT INTO CarroTransito (ViagemItem_Id, Pessoa_Id_Agente, DataChegada, HoraChegada, DataSaida,"
            " HoraSaida, DataRegistro, HoraRegistro)"
            " SELECT t.Id, 3, DATE(t.Chegada), TIME(t.Chegada), DATE(t.Saida), TIME(t.Saida), DATE(t.Saida),"
            " TIME(t.Saida)"
            " FROM (SELECT i.Id, TIMESTAMPADD(MINUTE, i.TempoTotal + v.Id % 13 - 5, TIMESTAMP(v.DataSaida,"
            " v.HoraSaida)) AS Chegada, TIMESTAMPADD(MINUTE, i.TempoTotal + 12 + v.Id % 7, TIMESTAMP(v.DataSaida,"
            " v.HoraSaida)) AS Saida"
            " FROM ViagemItem i JOIN Viagem v ON v.Id = i.Viagem_Id"
            " WHERE v.Id <= %1 AND (i.ComplementoRota_Id IN (1, 5, 9) OR (i.ComplementoRota_Id = 13 AND v.Id % 2 = 0)))"
            " AS t ORDER BY t.Id")
            .arg(ViagensComEntradas),
        // The tickets of those trips boarded at a set time, as the statement counts only such.
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET HorPart = HorInic WHERE Saida <= '2030-03-15'"),
        QStringLiteral("ANALYZE TABLE CarroTransito, Horario, ViagemItem, PessoaFuncionario"),
    });
}

TParametrosPontualidade parametros()
{
    return {.DataInicial = TDateTime::fromDate(2030, 1, 1), .DataFinal = TDateTime::fromDate(2030, 1, 6)};
}

long long somaEngine(TKyClientDataSet& d)
{
    long long s = 0;
    for (d.First(); !d.Eof(); d.Next())
        s += d.FieldByName("QtdPassChegada").AsInteger() * 10000LL + d.FieldByName("QtdPassEmbarque").AsInteger() * 100
             + d.FieldByName("QtdPassDesembarque").AsInteger();
    return s;
}

// The engine's statement, whose passengers come from one grouped join of the trips' tickets, read
// whole through the query API without the engine's work on each row.
std::pair<int, long long> lerAgrupada()
{
    SqlBinds b;
    const QString sql = SqlPontualidade(parametros(), b);
    auto q = KyOpenQuery(DM->ConnectionLeitura, sql, b);
    int n = 0;
    long long s = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++n;
        s += q->FieldByName("BilhetesChegada").AsInteger() * 10000LL
             + q->FieldByName("BilhetesEmbarque").AsInteger() * 100 + q->FieldByName("BilhetesDesembarque").AsInteger();
    }
    return {n, s};
}

void BM_Pontualidade_Sistema(benchmark::State& state)
{
    const TParametrosPontualidade p = parametros();
    for (auto _ : state) {
        TKyClientDataSet d;
        CarregarPontualidade(d, DM->ConnectionLeitura, p);
        if (d.RecordCount() != EntradasNoPeriodo) {
            std::fprintf(stderr, "statement: %d entries, not %d\n", d.RecordCount(), EntradasNoPeriodo);
            std::abort();
        }
    }
}

void BM_Pontualidade_Agrupada(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(lerAgrupada());
}

// MVP2: 200 parties × 31 days, one row per party and date, as the grouped statement gives them.
std::vector<TLinhaPartidoData> linhasMVP2()
{
    std::vector<TLinhaPartidoData> r;
    for (int a = 0; a < 200; ++a)
        for (int d = 0; d < 31; ++d)
            r.push_back({.Agenciadora = QStringLiteral("%1").arg(a, 5, 10, QLatin1Char('0')),
                         .Operadora = QStringLiteral("00001"),
                         .Data = QDate(2030, 1, 1).addDays(d),
                         .ReceitaDaOperadora = Currency(100 + d),
                         .ReceitaDaAgenciadora = Currency(a + 1)});
    return r;
}

void BM_MVP2_Sistema(benchmark::State& state)
{
    const std::vector<TLinhaPartidoData> linhas = linhasMVP2();
    for (auto _ : state) {
        const TMVP2 m = PivotarMVP2(linhas);
        if (m.Linhas.size() != 31 || m.Agenciadoras.size() != 200)
            std::abort();
        benchmark::DoNotOptimize(m.Linhas.data());
    }
}

// One pass over the rows: a hash of the dates and one of the parties, each row's value into its
// cell, the parties' columns and the dates' rows allocated as they appear.
void BM_MVP2_UmaPassada(benchmark::State& state)
{
    const std::vector<TLinhaPartidoData> linhas = linhasMVP2();
    for (auto _ : state) {
        QHash<QDate, int> datas;
        QHash<QString, int> partes;
        QStringList nomes;
        std::vector<TMVP2::Linha> saida;
        for (const TLinhaPartidoData& l : linhas) {
            auto p = partes.find(l.Agenciadora);
            if (p == partes.end()) {
                p = partes.insert(l.Agenciadora, int(nomes.size()));
                nomes << l.Agenciadora;
            }
            auto d = datas.find(l.Data);
            if (d == datas.end()) {
                d = datas.insert(l.Data, int(saida.size()));
                saida.push_back({l.Operadora, l.Data, l.ReceitaDaOperadora, {}, l.ReceitaDaOperadora});
            }
            TMVP2::Linha& s = saida[size_t(*d)];
            if (s.ReceitaDaAgenciadora.size() <= size_t(*p))
                s.ReceitaDaAgenciadora.resize(size_t(*p) + 1);
            s.ReceitaDaAgenciadora[size_t(*p)] = l.ReceitaDaAgenciadora;
            s.ReceitaPaga = s.ReceitaPaga + l.ReceitaDaAgenciadora;
        }
        benchmark::DoNotOptimize(saida.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    QElapsedTimer relogio;
    relogio.start();
    volumeDemonstrativos::Gerar(true);
    gerarEntradas();
    std::fprintf(stderr, "volume written in %lld s\n", relogio.elapsed() / 1000);
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));

    // Both sides give the same entries and the same passengers before either is timed.
    {
        TKyClientDataSet d;
        relogio.restart();
        CarregarPontualidade(d, DM->ConnectionLeitura, parametros());
        std::fprintf(stderr, "engine: %lld ms\n", relogio.restart());
        const auto [n, soma] = lerAgrupada();
        std::fprintf(stderr, "grouped join: %lld ms\n", relogio.restart());
        if (d.RecordCount() != EntradasNoPeriodo || n != EntradasNoPeriodo || somaEngine(d) != soma || soma == 0) {
            std::fprintf(stderr, "engine %d entries (%lld), grouped %d (%lld)\n", d.RecordCount(), somaEngine(d), n,
                         soma);
            std::abort();
        }
    }
    static const BenchPair pares[] = {
        {"BM_Pontualidade_Sistema", BM_Pontualidade_Sistema, "BM_Pontualidade_Agrupada", BM_Pontualidade_Agrupada,
         "Demonstrativo de pontualidade, 5 days (7,000 entries): %.0f ms, %.2fx its grouped statement read bare (goal: "
         "within 3x)\n"},
        {"BM_MVP2_Sistema", BM_MVP2_Sistema, "BM_MVP2_UmaPassada", BM_MVP2_UmaPassada,
         "MVP2, 200 parties x 31 days: %.2f ms, %.2fx one pass over the rows (goal: within 1.2x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
