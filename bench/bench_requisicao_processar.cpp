// The processing of requisitioned tickets: the search for the legacy record's requisitioned tickets
// of a month that never reached the requisitioned-ticket table, over 1,000,000 legacy tickets of a
// year (a tenth of them requisitioned, nine in ten of those recorded, a third with their model and
// series kept unpadded), read whole through the processing's listing, against the listing's own
// statement with its values written in, read by a bare Connector/C loop. (The anti-join written by
// hand with no index named took three times the listing: it was not the same work.)
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "GeracaoRequisicao.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Bilhetes = 1000000;

// The listing's statement as the program sends it, its values written in.
std::string SqlBare;

TFiltroProcessamento filtro()
{
    TFiltroProcessamento f;
    f.DataInicial = TDateTime::fromDate(2026, 3, 1);
    f.DataFinal = TDateTime::fromDate(2026, 3, 31);
    return f;
}

void preparar()
{
    scaleBufferPool();
    // One ticket in ten requisitioned; the sale dates spread over the year.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, Venda, TipoBilh, SitBilh,"
                       " Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, CodOrig, CodDes, CodEmb, Desemb, CodLin, CodAgExt)"
                       " SELECT LPAD(seq % 3 + 1, 5, '0'), LPAD(seq % 3 + 1, 5, '0'), LPAD('BPR', 10, ' '),"
                       " LPAD(seq % 7 + 1, 5, ' '), LPAD(seq, 10, '0'), DATE_ADD('2026-01-01', INTERVAL seq % 365 DAY),"
                       " IF(seq % 10 = 0, '02', '00'), 'N', 80, 2, 4, 1, 0, '0010', '0017', '0010', '0017', '00100',"
                       " '0010' FROM seq_1_to_%1")
            .arg(Bilhetes),
        // Nine in ten requisitioned tickets recorded, a third of them with model and series unpadded.
        QStringLiteral("INSERT INTO qbx.PassagemTemp (Contrato_Id, A50Codigo, A50cEmpresa, A50cModelo, A50cSerie,"
                       " A50cBilhete, A50nTarifa, DataVenda, Situacao)"
                       " SELECT 1, Codigo, Empresa, IF(Id % 3 = 0, TRIM(Modelo), Modelo), IF(Id % 3 = 0, TRIM(Serie),"
                       " Serie), Bilhete, Tarifa, Venda, 'Normal' FROM RoDaz.MVDQA50"
                       " WHERE TipoBilh = '02' AND CAST(Bilhete AS UNSIGNED) % 100 <> 0"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, qbx.PassagemTemp"),
    });
}

void BM_Processamento_Sistema(benchmark::State& state)
{
    const TFiltroProcessamento f = filtro();
    for (auto _ : state) {
        auto q = ListarPassagensProcessamento(benchConnection(), f);
        std::size_t n = 0;
        for (q->First(); !q->Eof(); q->Next())
            n += q->FieldByName(QStringLiteral("Bilhete")).AsString().size();
        benchmark::DoNotOptimize(n);
    }
}

void BM_Processamento_Bare(benchmark::State& state)
{
    benchBareFetch(state, SqlBare.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    const std::vector<std::string> comandos =
        capturarComandos(benchConnection(), [] { ListarPassagensProcessamento(benchConnection(), filtro()); });
    if (comandos.size() != 1) {
        std::fprintf(stderr, "the listing sent %zu statements\n", comandos.size());
        return 1;
    }
    SqlBare = comandos.front();
    // Both sides find the same tickets before either is timed.
    MYSQL* m = bareConnect("qbx");
    const BareResult bare = bareResult(m, SqlBare);
    mysql_close(m);
    const auto q = ListarPassagensProcessamento(benchConnection(), filtro());
    if (bare.rows <= 0 || bare.rows != q->RecordCount()) {
        std::fprintf(stderr, "the tickets differ: %lld bare, %d through the listing\n", bare.rows, q->RecordCount());
        return 1;
    }
    std::printf("%lld requisitioned tickets of the month to process\n", bare.rows);
    const BenchPair pares[] = {
        {"BM_Processamento_Sistema", BM_Processamento_Sistema, "BM_Processamento_Bare", BM_Processamento_Bare,
         "Processing search      %.3f ms, %.3fx of its own statement over Connector/C for 1,000,000 tickets (goal: "
         "within 1.3x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
