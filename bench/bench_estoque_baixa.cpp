// The stock write-offs and stretches against the bare statements over Connector/C, each side's
// writes rolled back untimed: (a) the confirmation of a cancellation write-off of 10,000 ticket
// numbers with no legacy rows (its checks, the legacy rows inserted as cancelled, the numbers
// cancelled and their log rows), against the bare INSERT ... SELECT of the same legacy rows, the
// UPDATE of the numbers and the INSERT ... SELECT of the same log rows; (b) the used and unused
// stretches of a run of 1 to 999,999, against one gaps-and-islands statement returning them.
#include "BaixaEstoque.h"
#include "BenchSupport.h"
#include "ConsultasEstoque.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>

namespace {

// Seeds a test database, proves that the program and the plain SQL write the same rows, and only
// then times them in pairs. main keeps that order, so a wrong row count or a wrong number of
// stretches ends the run with exit code 1 before anything is timed. Each timed cancellation runs
// in its own transaction and is rolled back, so the next iteration meets the seeded state again.
// The bare statements repeat the seed's ids, codes and ranges as literals, so they must change
// together with preparar.
constexpr int Baixa = 1;
// Sizes the seed only: the bare statements, the expected counts and the report text spell out
// 10,000 themselves. With 5,000 here, the program would write 5,000 rows and the check against
// 10000/10000/10000 would stop the run.
constexpr long long Numeros = 10000;

// Rows that others refer to by id go in first. Product 1 holds the write-off's numbers and product
// 2 the run for the stretches, so cancelling the first never changes the second's result.
void preparar()
{
    scaleBufferPool();
    // The seq_1_to_N tables belong to MariaDB's Sequence engine, which makes the rows on the
    // server; arg puts Numeros into the table's name, giving seq_1_to_10000.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (1, 'BENCH', 'BENCH')"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (10, 'Juridica', 'V', 'V', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (10, '00001')"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Administrativo, Informatizado) VALUES"
                       " (1, '0001', 'MATRIZ', 'Agência', 1, 1), (2, '0002', 'AGÊNCIA', 'Agência', 0, 1)"),
        QStringLiteral("INSERT INTO Embalagem (Id, Descricao, Quantidade, Divisivel) VALUES (1, 'BLOCO', 50, 0)"),
        QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo, Descricao) VALUES (1, '13', 'BILHETE')"),
        QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo, Descricao) VALUES (1, '1', 'UM'), (2, 'B', 'B')"),
        QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id) VALUES"
                       " (1, 'BPR', 'BILHETE', 'Impresso', 10, 1), (2, 'BEB', 'BAGAGEM', 'Impresso', 10, 1)"),
        QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo,"
                       " NumeroInicial, NumeroFinal) VALUES (1, 1, 1, 'Passagem', 'Normal', 1, 9999999),"
                       " (2, 1, 2, 'Passagem', 'Excesso de bagagem', 1, 9999999)"),
        // (a) the write-off's numbers at the agency; (b) a run of 999,999 numbers, 400 of each 1,000 used.
        QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id) SELECT 1, seq, 2"
                       " FROM seq_1_to_%1")
            .arg(Numeros),
        QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Utilizado)"
                       " SELECT 2, seq, 1, seq % 1000 < 400 FROM seq_1_to_999999"),
        QStringLiteral("INSERT INTO BaixaEstoque (Id, Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs, Motivo)"
                       " VALUES (1, 2, '2030-01-05', '10:00:00', 0, 'BENCH', 'Cancelamento')"),
        QStringLiteral("INSERT INTO BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                       " VALUES (1, 1, 1, %1)")
            .arg(Numeros),
    });
}

void BM_Cancelamento_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    for (auto _ : state) {
        state.PauseTiming();
        c.StartTransaction();
        state.ResumeTiming();
        // A true result means the write-off was refused, as main's check also reads it. Going on
        // would time a confirmation that did not happen.
        if (TOperacoesBaixa(c, TMotivoBaixa::Cancelamento).Confirmar(Baixa))
            std::abort();
        state.PauseTiming();
        // Takes back the inserted rows and the cancelled marks, without which the next iteration
        // would confirm a write-off already confirmed.
        c.Rollback();
        state.ResumeTiming();
    }
}

// The text keys are padded to fixed widths: model 13 to ten characters and series 1 to five with
// spaces on the left, the number to ten with zeros, so 57 becomes 0000000057. SRegistroBare joins
// on these same forms.
const char* const SLegadoBare = R"(
    INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Venda, CodAgExt, TipoBilh, SitBilh, Tarifa, Seguro,
                               TaxaEmb, Balsa, Pedagio, ExcBag, Operador)
    SELECT '00001', '        13', '    1', LPAD(seq, 10, '0'), '2030-01-05', '0002', '01', 'C', 0, 0, 0, 0, 0, 0, ''
      FROM seq_1_to_10000)";
const char* const SCanceladoBare =
    "UPDATE ProdutoIndividual SET Cancelado = 1 WHERE Produto_Id = 1 AND Numero BETWEEN 1 AND 10000";
// Needs the rows of SLegadoBare already in place, since it looks up their generated ids by the
// padded key. Run first, the inner join would find no legacy row and log nothing.
const char* const SRegistroBare = R"(
    INSERT INTO PassagemCancelamento (MVDQA50_Id, Usuario_Id, Agencia_Id, Obs)
    SELECT MVDQA50.Id, 1, 1, 'Cancelamento via Tramela ZoriDiruvi'
      FROM ProdutoIndividual
      JOIN RoDaz.MVDQA50 ON MVDQA50.Codigo = '00001' AND MVDQA50.Modelo = '        13' AND MVDQA50.Serie = '    1'
                        AND MVDQA50.Bilhete = LPAD(ProdutoIndividual.Numero, 10, '0')
     WHERE ProdutoIndividual.Produto_Id = 1 AND ProdutoIndividual.Numero BETWEEN 1 AND 10000
     ORDER BY ProdutoIndividual.Numero)";

// Takes one NUL-terminated statement and ends the process on an error, so a failed statement
// cannot pass as a fast one.
void executar(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "bare: %s\n", mysql_error(m));
        std::abort();
    }
    // A result set has to be read before the connection accepts another command. For an INSERT or
    // an UPDATE the pointer is null and there is nothing to free.
    if (MYSQL_RES* r = mysql_store_result(m))
        mysql_free_result(r);
}

void BM_Cancelamento_Bare(benchmark::State& state)
{
    // Connected and closed outside the loop, so neither counts in the time.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        executar(m, "START TRANSACTION");
        executar(m, SLegadoBare);
        executar(m, SCanceladoBare);
        executar(m, SRegistroBare);
        state.PauseTiming();
        executar(m, "ROLLBACK");
        state.ResumeTiming();
    }
    mysql_close(m);
}

void BM_Trechos_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    for (auto _ : state)
        benchmark::DoNotOptimize(estoque::Trechos(c, QStringLiteral("BEB"), 1, 999999).size());
}

// Inside a stretch both row numbers grow by one, so their difference stays the same. Here 1 to 399
// are used and give 0, 400 to 999 are unused and give 399, and 1000 to 1399 are used and give 600.
// Utilizado is in the GROUP BY too, as a used and an unused stretch could share a difference.
const char* const STrechosBare = R"(
    SELECT MIN(Numero), MAX(Numero), Utilizado
      FROM (SELECT Numero, Utilizado <> 0 AS Utilizado,
                   ROW_NUMBER() OVER (ORDER BY Numero)
                   - ROW_NUMBER() OVER (PARTITION BY Utilizado <> 0 ORDER BY Numero) AS Ilha
              FROM ProdutoIndividual
             WHERE Produto_Id = 2 AND Numero BETWEEN 1 AND 999999 AND Cancelado = 0 AND Destruido = 0
               AND EmTransito = 0 AND Extraviado = 0) AS n
     GROUP BY Utilizado, Ilha
     ORDER BY MIN(Numero))";

void BM_Trechos_Bare(benchmark::State& state)
{
    benchBareFetch(state, STrechosBare);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    TKySession& s = GetSession();
    s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    s.SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
    {
        SqlConnection& c = benchConnection();
        // Both sides write the same rows.
        const auto linhas = [&c] {
            // Counts whole tables, which works because the seed puts nothing in the legacy or log
            // tables.
            return KyScalar(c, QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE SitBilh = 'C'"
                                              " AND TipoBilh = '01'), '/', (SELECT COUNT(*) FROM PassagemCancelamento),"
                                              " '/', (SELECT SUM(Cancelado) FROM ProdutoIndividual))"))
                .toString()
                .toStdString();
        };
        const std::string esperado = "10000/10000/10000";
        // An empty string means the check passed; other text says what went wrong.
        const bool certo = conferirGravacao(c, "cancellation write-off", [&]() -> std::string {
            if (TOperacoesBaixa(c, TMotivoBaixa::Cancelamento).Confirmar(Baixa))
                return "refused with a list";
            const std::string r = linhas();
            return r == esperado ? std::string() : "wrote " + r;
        });
        const bool bare = conferirGravacao(c, "bare cancellation", [&]() -> std::string {
            // Sent over c, the connection linhas reads from, because another connection's
            // uncommitted rows would not be counted. The log statement stays last.
            for (const char* sql : {SLegadoBare, SCanceladoBare, SRegistroBare})
                KyExecSQL(c, QString::fromUtf8(sql));
            const std::string r = linhas();
            return r == esperado ? std::string() : "wrote " + r;
        });
        MYSQL* m = bareConnect("qbx");
        const long long trechosBare = bareResult(m, STrechosBare).rows;
        mysql_close(m);
        const std::size_t trechos = estoque::Trechos(c, QStringLiteral("BEB"), 1, 999999).size();
        // Used stretches start at 1, 1000, 2000 and so on to 999000, and unused ones at 400, 1400
        // and so on to 999400: 1,000 of each, so 2,000. The fixed figure also catches both sides
        // being wrong alike.
        if (!certo || !bare || (long long)trechos != trechosBare || trechos != 2000) {
            std::fprintf(stderr, "stretches %zu/%lld\n", trechos, trechosBare);
            return 1;
        }
    }

    // The goals are only printed: main returns 0 whatever the ratios are.
    const BenchPair pares[] = {
        {"BM_Cancelamento_Sistema", BM_Cancelamento_Sistema, "BM_Cancelamento_Bare", BM_Cancelamento_Bare,
         "Cancellation write-off %.1f ms, %.3fx of the bare INSERT ... SELECT of 10,000 legacy rows, the UPDATE of "
         "the numbers and the INSERT ... SELECT of their log rows (goal: within 2x)\n"},
        {"BM_Trechos_Sistema", BM_Trechos_Sistema, "BM_Trechos_Bare", BM_Trechos_Bare,
         "Stretches of a run     %.1f ms, %.3fx of one gaps-and-islands statement over 1 to 999,999 "
         "(goal: within 2x)\n"},
    };
    runPairs(pares);
    return 0;
}
