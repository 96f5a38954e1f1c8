// The stock entry's confirmation of one item of 1,000,000 numbers (the entry locked and read again,
// the numbers looked for again, the number rows, the ledger and the audited stamp) against the same
// multi-row INSERTs of the number rows sent raw over Connector/C in one transaction; each side's
// transaction is rolled back untimed. Then the three checks the screen runs before its question on
// that range, with the unique key of the numbers in place, a million numbers of another form
// already in stock and a million of its tickets in the legacy ticket file.
#include "BenchSupport.h"
#include "ConfirmacaoEntrada.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr long long Numeros = 1000000;
constexpr int Entrada = 1;
constexpr int Produto = 1;
constexpr int Secao = 1;

std::vector<std::string> comandosBare;

void preparar()
{
    scaleBufferPool();
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (1, 'BENCH', 'BENCH')"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa, eFornecedor) VALUES"
                       " (10, 'Juridica', 'VIACAO', 'V', 1, 0), (20, 'Juridica', 'GRAFICA', 'G', 0, 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (10, '00001')"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Administrativo) VALUES"
                       " (1, '0001', 'MATRIZ', 'Agência', 1)"),
        QStringLiteral("INSERT INTO Embalagem (Id, Descricao, Quantidade, Divisivel) VALUES (1, 'BLOCO', 50, 0)"),
        QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo, Descricao) VALUES (1, '13', 'BILHETE')"),
        QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo, Descricao) VALUES (1, '1', 'UM'), (2, 'B', 'B')"),
        QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id) VALUES"
                       " (1, 'BPR', 'BILHETE', 'Impresso', 10, 1), (2, 'BEB', 'BAGAGEM', 'Impresso', 10, 1)"),
        QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo,"
                       " NumeroInicial, NumeroFinal) VALUES (1, 1, 1, 'Passagem', 'Normal', 1, 9999999),"
                       " (2, 1, 2, 'Passagem', 'Excesso de bagagem', 1, 9999999)"),
        QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SeccGeraInventarioEstoque', '0001')"),
        QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id)"
                       " SELECT 2, seq, 1 FROM seq_1_to_1000000"),
        // The legacy ticket file full of the other form's tickets, by their padded keys.
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete) SELECT '00001',"
                       " LPAD('13', 10, ' '), LPAD('B', 5, ' '), LPAD(seq, 10, '0') FROM seq_1_to_1000000"),
        QStringLiteral("INSERT INTO EntradaEstoque (Id, Numero, Seccionamento_Id, Pessoa_Id_Fornecedor, DataEntrada,"
                       " HoraEntrada, Confirmada) VALUES (1, 'NF-1', 1, 20, '2030-01-10', '08:00:00', 0)"),
        QStringLiteral("INSERT INTO EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal,"
                       " ValorUnitario) VALUES (1, 1, 1, %1, 0.12)")
            .arg(Numeros),
    });
    // The same statements as the confirmation's: rows of integers, each closed once its rows'
    // text reaches the confirmation's length.
    const std::string cabeca =
        "INSERT INTO ProdutoIndividual (Produto_Id, EntradaEstoque_Id, Seccionamento_Id, Numero) "
        "VALUES ";
    const std::string inicio =
        "(" + std::to_string(Produto) + ", " + std::to_string(Entrada) + ", " + std::to_string(Secao) + ", ";
    std::string linhas;
    for (long long n = 1; n <= Numeros; ++n) {
        if (!linhas.empty())
            linhas += ", ";
        linhas += inicio + std::to_string(n) + ")";
        if (linhas.size() >= TConfirmacaoEntrada::TextoPorComando) {
            comandosBare.push_back(cabeca + linhas);
            linhas.clear();
        }
    }
    if (!linhas.empty())
        comandosBare.push_back(cabeca + linhas);
}

void BM_Confirmacao_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    TConfirmacaoEntrada confirmacao(c);
    for (auto _ : state) {
        state.PauseTiming();
        c.StartTransaction();
        state.ResumeTiming();
        benchmark::DoNotOptimize(confirmacao.Confirmar(Entrada).Confirmada);
        state.PauseTiming();
        c.Rollback();
        state.ResumeTiming();
    }
}

void BM_Confirmacao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    const auto executar = [m](const std::string& sql) {
        if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
            std::fprintf(stderr, "bare insert: %s\n", mysql_error(m));
            std::abort();
        }
    };
    for (auto _ : state) {
        executar("START TRANSACTION");
        for (const std::string& sql : comandosBare)
            executar(sql);
        state.PauseTiming();
        executar("ROLLBACK");
        state.ResumeTiming();
    }
    mysql_close(m);
}

void BM_Verificacoes(benchmark::State& state)
{
    TConfirmacaoEntrada confirmacao(benchConnection());
    for (auto _ : state) {
        confirmacao.Verificar(Entrada);
        benchmark::DoNotOptimize(confirmacao.ForaDePacotesInteiros(Entrada).size()
                                 + confirmacao.NumerosExistentes(Entrada).size()
                                 + confirmacao.PassagensRegistradas(Entrada).size());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    {
        // Both sides write every number once: checked before either is timed.
        SqlConnection& c = benchConnection();
        const bool certo = conferirGravacao(c, "confirmation", [&c]() -> std::string {
            if (!TConfirmacaoEntrada(c).Confirmar(Entrada).Confirmada)
                return "did not confirm";
            const long long linhas =
                KyScalar(c, QStringLiteral("SELECT COUNT(DISTINCT Numero) FROM ProdutoIndividual WHERE Produto_Id = 1"))
                    .toInt64();
            return linhas == Numeros ? std::string() : "wrote " + std::to_string(linhas) + " numbers";
        });
        if (!certo)
            return 1;
    }

    const BenchPair pares[] = {
        {"BM_Confirmacao_Sistema", BM_Confirmacao_Sistema, "BM_Confirmacao_Bare", BM_Confirmacao_Bare,
         "Entry confirmation     %.1f ms, %.3fx of the same multi-row INSERTs over Connector/C for one item of "
         "1,000,000 numbers (goal: within 1.3x)\n"},
    };
    runPairs(pares);

    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("BM_Verificacoes", BM_Verificacoes)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Entry checks           %.1f ms for the three lists on 1,000,000 numbers (goal: under 1 s)\n",
                reporter.time("BM_Verificacoes"));
    KyTestDb::shutdown();
    return 0;
}
