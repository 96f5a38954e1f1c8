// The coupon generator's batch of 1,000 coupons (codes drawn from the secure source, checked against
// the 10,000 stored codes under their lock and inserted, in one transaction) against one multi-row
// INSERT of 1,000 prepared rows over bare Connector/C, over the same stored coupons; both checked to
// store the same batch first.
#include "BenchSupport.h"
#include "Cupons.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int Lote = 1000;

TGeracaoCupons geracao()
{
    return {.Emissor = 2,
            .VendaEmAberto = false,
            .Percentual = Currency(10),
            .DescontoLimitado = Currency(25),
            .Quantidade = Lote,
            .Hoje = TDateTime::fromDate(2030, 2, 1),
            .DataExpiracao = TDateTime::fromDate(2030, 3, 3),
            .Seccionamento_Id = 1,
            .Usuario_Id = 1};
}

// The batch's rows gone again, the stored coupons kept.
void limpar()
{
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM CupomDesconto WHERE Observacao = 'Gerador Tramela'")});
}

int gerados()
{
    return KyScalar(
               benchConnection(),
               QStringLiteral("SELECT COUNT(DISTINCT Cupom) FROM CupomDesconto WHERE Observacao = 'Gerador Tramela'"
                              " AND Confirmado = 1 AND Emissor = 2 AND Tipo = 0"))
        .toInt();
}

void conferir(const char* lado)
{
    if (gerados() != Lote) {
        std::fprintf(stderr, "the %s batch stored %d coupons\n", lado, gerados());
        std::abort();
    }
}

void BM_Gerar_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(GerarCupons(benchConnection(), geracao()));
        state.PauseTiming();
        conferir("generator's");
        limpar();
        state.ResumeTiming();
    }
}

// The 1,000 rows the bare side inserts, codes drawn beforehand outside the stored range.
std::string insercaoPreparada()
{
    std::string sql = "INSERT INTO CupomDesconto (Seccionamento_Id, Usuario_Id, Cupom, Emissor, Tipo, DataHoraRegistro,"
                      " DataVigenciaInicial, DataVigenciaFinal, DataExpiracao, Percentagem, Observacao, Confirmado,"
                      " VendaEmAberto, DescontoMaximoPermitido) VALUES ";
    for (int i = 0; i < Lote; ++i) {
        char linha[256];
        std::snprintf(linha, sizeof linha,
                      "%s(1, 1, 'G%05X', 2, 0, CURRENT_TIMESTAMP, '2030-02-01', '2030-03-03', '2030-03-03', 10,"
                      " 'Gerador Tramela', 1, 0, 25)",
                      i ? ", " : "", i);
        sql += linha;
    }
    return sql;
}

void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.substr(0, 80).c_str(), mysql_error(m));
        std::abort();
    }
}

void BM_Gerar_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    const std::string insercao = insercaoPreparada();
    for (auto _ : state) {
        executar(m, "START TRANSACTION");
        executar(m, insercao);
        executar(m, "COMMIT");
        state.PauseTiming();
        conferir("bare");
        limpar();
        state.ResumeTiming();
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    initInterleaved(argc, argv);
    // The stored coupons a batch is checked against: codes the secure draw may meet.
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO CupomDesconto (Seccionamento_Id, Usuario_Id, Cupom, Emissor, Tipo, Percentagem, Confirmado)"
        " SELECT 1, 1, UPPER(LPAD(HEX(seq * 1677), 6, '0')), 2, 1, 10, 1 FROM seq_1_to_10000")});
    const BenchPair pares[] = {{"BM_Gerar_Sistema", BM_Gerar_Sistema, "BM_Gerar_Bare", BM_Gerar_Bare,
                                "Generating 1,000 coupons in one batch (drawn, checked and inserted) %.3f ms, %.3fx"
                                " one multi-row INSERT of the prepared rows (goal: within 2x)\n"}};
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
