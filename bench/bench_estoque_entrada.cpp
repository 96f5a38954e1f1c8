// The stock entry's confirmation of one item of 1,000,000 numbers (the entry locked and read again,
// the numbers looked for again, the number rows, the ledger and the audited stamp), in turns
// against today's statements of the number rows: the program's multi-row INSERTs of integers as
// text (each closed at 500,000 characters of rows) through the data layer, and the same INSERTs
// sent raw over Connector/C; every side in one transaction rolled back untimed, and every side's
// rows checked to be the same before any is timed. Goals: 3x today's statements, within 10 s.
// Then the three checks the screen runs before its question on that range, with the unique key
// of the numbers in place, a million numbers of another form already in stock and a million of
// its tickets in the legacy ticket file.
#include "Alternado.h"
#include "BenchSupport.h"
#include "ConfirmacaoEntrada.h"
#include "KyMultiInsert.h"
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
// Today's statements of number rows were closed once the text of their rows reached this length.
constexpr std::size_t TextoPorComando = 500000;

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
        if (linhas.size() >= TextoPorComando) {
            comandosBare.push_back(cabeca + linhas);
            linhas.clear();
        }
    }
    if (!linhas.empty())
        comandosBare.push_back(cabeca + linhas);
}

// Today's number rows: the multi-row INSERTs of integers as text the confirmation sent, built
// through the data layer's multi-row insert as it built them.
void numerosHoje(SqlConnection& c)
{
    KyMultiInsert linhas(c,
                         QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, EntradaEstoque_Id, "
                                        "Seccionamento_Id, Numero)"),
                         {}, {.bytes = 4 * 1024 * 1024, .rowsText = TextoPorComando});
    const QString inicio = QLatin1Char('(') + QString::number(Produto) + QStringLiteral(", ") + QString::number(Entrada)
                           + QStringLiteral(", ") + QString::number(Secao) + QStringLiteral(", ");
    for (long long n = 1; n <= Numeros; ++n)
        linhas.Add({}, inicio + QString::number(n) + QLatin1Char(')'));
    linhas.Send();
}

void numerosBare(MYSQL* m)
{
    for (const std::string& sql : comandosBare)
        if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
            std::fprintf(stderr, "bare insert: %s\n", mysql_error(m));
            std::abort();
        }
}

void bareExec(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
}

// The rows the item wrote, every column but the id, with their order by id: the same on every side.
const char* const SqlNumerosEscritos = R"(
    SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT Numero), ' ', MIN(Numero), ' ', MAX(Numero), ' ',
                  BIT_XOR(CRC32(CONCAT_WS(',', Produto_Id, Numero, EntradaEstoque_Id, Seccionamento_Id,
                                          IFNULL(Pessoa_Id_Funcionario, 'n'), Cancelado, Utilizado, Destruido,
                                          EmTransito, Extraviado, Ordem))))
      FROM (SELECT ProdutoIndividual.*, ROW_NUMBER() OVER (ORDER BY Id) AS Ordem
              FROM ProdutoIndividual WHERE Produto_Id = 1) AS Numeros)";
std::string numerosEscritos(SqlConnection& c)
{
    return KyScalar(c, QString::fromLatin1(SqlNumerosEscritos)).toString().toStdString();
}

void BM_Confirmacao(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    TConfirmacaoEntrada confirmacao(c);
    MYSQL* m = bareConnect("qbx");
    const auto programa = [&] {
        c.StartTransaction();
        const double ms = millisecondsOf([&] { benchmark::DoNotOptimize(confirmacao.Confirmar(Entrada).Confirmada); });
        c.Rollback();
        return ms;
    };
    const auto hoje = [&] {
        c.StartTransaction();
        const double ms = millisecondsOf([&] { numerosHoje(c); });
        c.Rollback();
        return ms;
    };
    const auto bare = [&] {
        bareExec(m, "START TRANSACTION");
        const double ms = millisecondsOf([&] { numerosBare(m); });
        bareExec(m, "ROLLBACK");
        return ms;
    };
    alternateThreeSides(state, programa, hoje, bare);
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
    const int repeticoes = repeticoesDaLinha(argc, argv, 3);
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    {
        // Every side writes every number once and the same rows: checked before any is timed.
        SqlConnection& c = benchConnection();
        std::string hoje, bare;
        bool certo = conferirGravacao(c, "statements of today", [&c, &hoje]() -> std::string {
            numerosHoje(c);
            hoje = numerosEscritos(c);
            return std::string();
        });
        {
            MYSQL* m = bareConnect("qbx");
            bareExec(m, "START TRANSACTION");
            numerosBare(m);
            bare = bareResult(m, SqlNumerosEscritos).first;
            bareExec(m, "ROLLBACK");
            mysql_close(m);
        }
        certo = certo && conferirGravacao(c, "confirmation", [&c, &hoje, &bare]() -> std::string {
                    if (!TConfirmacaoEntrada(c).Confirmar(Entrada).Confirmada)
                        return "did not confirm";
                    const std::string programa = numerosEscritos(c);
                    if (!programa.starts_with(std::to_string(Numeros) + " " + std::to_string(Numeros) + " "))
                        return "wrote " + programa;
                    if (programa != hoje || programa != bare)
                        return "wrote " + programa + ", today's statements " + hoje + ", the bare ones " + bare;
                    return std::string();
                });
        if (!certo)
            return 1;
    }

    {
        const TLadosMedidos m = MedirEmTurnos("BM_Confirmacao", BM_Confirmacao, repeticoes);
        const double p = m.Programa, h = m.Hoje, b = m.Bare;
        if (m.Medidos())
            std::printf("Entry confirmation     %.1f ms for one item of 1,000,000 numbers, %.2fx faster than today's"
                        " multi-row INSERTs through the data layer (%.1f ms; goal: 3x, within 10 s), %.3fx of the"
                        " same INSERTs over Connector/C (%.1f ms)\n",
                        p, h / p, h, p / b, b);
    }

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
