// The receivables query's two measured capabilities: (1) the list of 50,000 open titles of 500
// clients with their class, their differences and their interest to a payment day, read and split
// into the ordinary titles and the doubtful group, against the same statement sent bare and read
// whole; (2) one row ticked or unticked in that list of 50,000 rows, the "Selecionadas" totals
// kept by the row's change alone (goal: under 50 ms a click).
#include "BenchSupport.h"
#include "ConsultaContasReceber.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>

namespace {

// A multiple of 5, so that the differences, put on titles 5, 10, 15 and so on, end exactly at the
// last title: 10,000 rows, the last one on 50,000. main() also demands this exact count before
// anything is timed.
constexpr int Titulos = 50000;
constexpr int Clientes = 500;

// The loaded list, the bare text and the check in main() all take their filter from here, so they
// ask for the same titles. The fixed payment day keeps the run independent of today: due dates go
// from 2026-01-10 to 2026-07-28, so titles fall before, on and after it.
TFiltroContasReceber filtro()
{
    TFiltroContasReceber f;
    f.DataPagamento = QDate(2026, 6, 30);
    f.DiasDuvidoso = 60;
    return f;
}

void preparar()
{
    // Parents go in before the rows that name their ids. Title n gets client and contract n % 500
    // + 1, so the two agree and each client has 100 titles. The mix is deliberate in its spread:
    // every fifth client has no class, every fiftieth contract is cancelled, every 97th title is
    // marked doubtful. In these texts the modulo sign needs its space: "seq % 5" is left alone by
    // arg(), while "%5" would be read as a place marker.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (1, 'Curitiba', 1, '4106902')"),
        QStringLiteral("INSERT INTO PessoaClassificacaoCliente (Id, Descricao, JurosMensal, CarenciaDias) VALUES"
                       " (1, 'PADRAO', 2, 5), (2, 'PREFERENCIAL', 1, 15)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eCliente, PessoaClassificacaoCliente_Id)"
                       " SELECT seq, 'Juridica', CONCAT('CLIENTE ', seq), CONCAT('C', seq), 1,"
                       " IF(seq % 5 = 0, NULL, seq % 2 + 1) FROM seq_1_to_%1")
            .arg(Clientes),
        QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) SELECT seq, CONCAT('11.222.333/0001-',"
                       " LPAD(seq % 100, 2, '0')) FROM seq_1_to_%1")
            .arg(Clientes),
        QStringLiteral("INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro, CEP)"
                       " SELECT seq, 'Residencial', 1, 'RUA BENCH', seq, 'CENTRO', '80010000' FROM seq_1_to_%1")
            .arg(Clientes),
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (9000, 'Juridica', 'VIACAO', 'V', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9000, '00001')"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (1, '0001', 'MATRIZ',"
                       " 'Administração', 1)"),
        QStringLiteral("INSERT INTO TipoDocumento (Id, Descricao, Ativo, CodigoQUARVO) VALUES (3, 'BOLETO BANCÁRIO',"
                       " 1, 20)"),
        QStringLiteral("INSERT INTO Contrato (Id, Numero, TipoContrato, StatusContrato, Pessoa_Id_Empresa,"
                       " Pessoa_Id_Cliente, Seccionamento_Id_Responsavel) SELECT seq, seq, 'Terceiros',"
                       " IF(seq % 50 = 0, 'Cancelado', 'Aprovado'), 9000, seq, 1 FROM seq_1_to_%1")
            .arg(Clientes),
        QStringLiteral("INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                       " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Contrato_Id, Duvidoso)"
                       " SELECT seq, CONCAT('2.', seq DIV 10, '-', seq % 10), '2026-01-01',"
                       " DATE_ADD('2026-01-10', INTERVAL seq % 200 DAY), 100 + seq % 900, 1, seq % %2 + 1, 3, 1,"
                       " seq % %2 + 1, IF(seq % 97 = 0, 1, 0) FROM seq_1_to_%1")
            .arg(Titulos)
            .arg(Clientes),
        QStringLiteral("INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Tipo, Valor) SELECT seq * 5, 'Acréscimo',"
                       " 10 FROM seq_1_to_%1")
            .arg(Titulos / 5),
    });
}

// The statement with its values written in, as a bare client sends it.
std::string comandoBare()
{
    SqlBinds binds;
    QString sql = SqlContasReceber(filtro(), binds);
    // replace() changes every occurrence, so a value used in several places needs one pass. It
    // matches plain text, which requires that no bind name be the beginning of another. A String
    // value abc goes in as 'abc', while a number 60 goes in as 60.
    for (const SqlBind& b : binds) {
        const QString valor = b.value.toString();
        sql.replace(QLatin1Char(':') + QLatin1String(b.name),
                    b.value.type() == Variant::Type::String ? QLatin1Char('\'') + valor + QLatin1Char('\'') : valor);
    }
    return sql.toStdString();
}

// Filled by main() before the benchmarks run, since a benchmark function receives only its state.
// It must not change while they run, because BM_Consulta_Bare hands out its c_str() pointer.
std::string bare;

void BM_Consulta_Sistema(benchmark::State& state)
{
    TKyClientDataSet lista;
    for (auto _ : state)
        benchmark::DoNotOptimize(CarregarContasReceber(benchConnection(), filtro(), lista));
}

void BM_Consulta_Bare(benchmark::State& state)
{
    benchBareFetch(state, bare.c_str());
}

// A click in the " X " column as the screen takes it: the row edited, its mark turned over and
// posted, and the selection's totals moved by that row's values.
void BM_Selecao_Clique(benchmark::State& state)
{
    TKyClientDataSet lista;
    // Loaded before the loop, so the query stays out of the click's time. The totals then carry
    // over from one click to the next.
    TTotaisContasReceber totais = CarregarContasReceber(benchConnection(), filtro(), lista);
    int linha = 0;
    for (auto _ : state) {
        // Record numbers start at 1. The stride scatters the clicks instead of walking down
        // neighbouring rows: with 50,000 records they land on 1, 7920, 15839 and, at the eighth,
        // wrap round to 5434.
        lista.setRecNo(1 + (linha++ * 7919) % lista.RecordCount());
        // A row with no Id stands for no title and is not ticked; its iteration still counts in
        // the average.
        if (lista.FieldByName(QStringLiteral("Id")).IsNull())
            continue;
        Field& selecao = lista.FieldByName(QStringLiteral("Selecao"));
        lista.Edit();
        selecao.setAsBoolean(!selecao.AsBoolean());
        lista.Post();
        // Read after Post(), so the mark passed is the new one, and the two amounts come from the
        // same row, still current.
        AlterarSelecionadas(totais, selecao.AsBoolean(), lista.FieldByName(QStringLiteral("Valor")).AsCurrency(),
                            lista.FieldByName(QStringLiteral("Total")).AsCurrency());
    }
    benchmark::DoNotOptimize(totais);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    preparar();
    bare = comandoBare();
    // Both sides read the same titles.
    TKyClientDataSet lista;
    // Checked before any timing, since a ratio between lists of different lengths would mean
    // nothing.
    const TTotaisContasReceber t = CarregarContasReceber(benchConnection(), filtro(), lista);
    MYSQL* m = bareConnect("qbx");
    const BareResult r = bareResult(m, bare);
    mysql_close(m);
    // Comparing the two counts alone is not enough, because both sides run the same statement and
    // could lose the same rows. If titles of cancelled contracts were dropped, both would read
    // 49,000 and agree; the second test catches that.
    if (t.Registros != r.rows || t.Registros != Titulos) {
        std::fprintf(stderr, "the lists differ: %d titles through the query, %lld bare\n", t.Registros, r.rows);
        return 1;
    }
    const BenchPair pares[] = {
        {"BM_Consulta_Sistema", BM_Consulta_Sistema, "BM_Consulta_Bare", BM_Consulta_Bare,
         "Query of 50,000 titles with their interest: %.1f ms, %.2fx the same statement sent bare (goal: within"
         " 1.5x)\n"},
    };
    // Registered by itself, having no bare counterpart, and before runPairs() so that it is part
    // of the run. The name must match the one asked of the reporter below.
    benchmark::RegisterBenchmark("BM_Selecao_Clique", BM_Selecao_Clique)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    runPairs(pares, &reporter);
    if (const double clique = reporter.time("BM_Selecao_Clique"); clique > 0)
        std::printf("One row ticked in the list of 50,000 titles: %.3f ms (goal: under 50 ms)\n", clique);
    // The goals are only printed: a slow run still ends with 0, and only differing lists give 1.
    return 0;
}
