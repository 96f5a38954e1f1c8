// The RMD generation of one agency for 31 days of 3,000 tickets each (runs of 100 numbers of one
// line type, every 50th ticket cancelled) against what it cannot do without: the same tickets read
// by a bare SELECT and the same RMDs, items and cancelled numbers written by batched multi-row
// INSERTs in one transaction on Connector/C. Both start from no RMD.
#include "BenchSupport.h"
#include "GeracaoRmd.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Also used as the last day of May in opcoes, so a value above 31 would give an invalid date
// there.
constexpr int Dias = 31;
// With 31 days this makes 93,000 tickets, numbered in one sequence across the days.
constexpr int PorDia = 3000;

// Passes the string's own length, as the batched INSERTs can be very long; for the same reason the
// error message shows just the first 200 characters.
void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.substr(0, 200).c_str(), mysql_error(m));
        std::abort();
    }
}

// The company, agency and dates here are repeated as literals in the SELECT of BM_Rmd_Manual.
// Change both together, or the two sides read different tickets.
TGerarRmd opcoes()
{
    TGerarRmd o;
    o.Empresa = QStringLiteral("00001");
    o.Agencia = QStringLiteral("0001");
    o.DataInicial = QDate(2030, 5, 1);
    o.DataFinal = QDate(2030, 5, Dias);
    return o;
}

void prepararDados()
{
    // The day is (seq - 1) DIV 3000: ticket 3000 falls on 1 May, 3001 on 2 May and 93,000 on 31
    // May. TipLin changes every 100 tickets, so 1 to 100 get 1, 101 to 200 get 2, and 301 is back
    // at 1. The doubled percent signs become single after the arg calls, leaving the SQL modulo
    // operator.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (91, 'Juridica', 'EMPRESA')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00001')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (91, 'ZZ', 'ZZ', 1, 12)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'A', 91), (92, 'B', 91)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (91, '0001', 'AGENCIA', 91),"
                       " (92, '0002', 'DESTINO', 92)"),
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodOrig, CodDes, Venda,"
                       " Viagem, TipLin, TipoBilh, Tarifa, Seguro, ExcBag, SitBilh)"
                       " SELECT '00001', '13', 'A', LPAD(seq, 10, '0'), '0001', '0001', '0002',"
                       " '2030-05-01' + INTERVAL (seq - 1) DIV %1 DAY, '2030-06-10', (seq - 1) DIV 100 %% 3 + 1,"
                       " IF(seq %% 7 = 0, '02', '01'), 45.10, 1.5, 0, IF(seq %% 50 = 0, 'C', 'N') FROM seq_1_to_%2")
            .arg(PorDia)
            .arg(Dias * PorDia)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
    });
}

// Deletes from the bottom up: cancelled numbers name an item, and items name an RMD.
void limpar(MYSQL* m)
{
    executar(m, "DELETE FROM RMDCancel");
    executar(m, "DELETE FROM RMDItem");
    executar(m, "DELETE FROM RMD");
}

// The rows one generation writes, as multi-row INSERTs of at most 1,000 rows each, read once from
// a generation's result.
std::vector<std::string> escritas;

// Runs one real generation, turns the rows it left into INSERT texts and empties the tables again.
// The Ids are copied too, so RMD_Id and RMDItem_Id still point at the right rows when the texts
// are replayed.
void lerEscritas(MYSQL* m)
{
    GerarRmd(benchConnection(), opcoes());
    const auto linhas = [&](const char* select, const char* insert) {
        executar(m, select);
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned cols = mysql_num_fields(res);
        std::string sql;
        int n = 0;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            std::string v = "(";
            for (unsigned c = 0; c < cols; ++c)
                v += (c ? ", '" : "'") + std::string(row[c] ? row[c] : "") + "'";
            v += ")";
            // The INSERT head opens a batch when n is 0; later rows are joined with a comma.
            sql += (n ? ", " : insert) + v;
            // A table of 2,500 rows would give batches of 1,000, 1,000 and 500, the last one added
            // after the loop. An empty table adds none.
            if (++n == 1000) {
                escritas.push_back(sql);
                sql.clear();
                n = 0;
            }
        }
        if (n)
            escritas.push_back(sql);
        mysql_free_result(res);
    };
    // The order of these three calls is the order of replay: RMDs, then their items, then the
    // cancelled numbers.
    linhas(
        "SELECT Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda, TipoPassagem FROM RMD",
        "INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda, TipoPassagem) VALUES ");
    linhas("SELECT Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal, ValorContabil, PercBaseICMS,"
           " AliquotaICMS FROM RMDItem",
           "INSERT INTO RMDItem (Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal, ValorContabil,"
           " PercBaseICMS, AliquotaICMS) VALUES ");
    linhas("SELECT RMDItem_Id, Numero FROM RMDCancel", "INSERT INTO RMDCancel (RMDItem_Id, Numero) VALUES ");
    // Leaves no RMD behind, so the first timed iteration starts like the later ones.
    limpar(m);
}

// Times the generation alone; the check and the clean-up on the second connection run with the
// timer paused.
void BM_Rmd_Sistema(benchmark::State& state)
{
    MYSQL* apoio = bareConnect("qbx");
    for (auto _ : state) {
        const TResultadoGeracaoRmd r = GerarRmd(benchConnection(), opcoes());
        state.PauseTiming();
        // Two RMDs are expected for each day, 62 in all. Another count means the generation did
        // different work from the texts it is compared with, so the run stops.
        if (r.RmdsCriados != 2 * Dias) {
            std::fprintf(stderr, "%d RMDs, not %d\n", r.RmdsCriados, 2 * Dias);
            std::abort();
        }
        limpar(apoio);
        state.ResumeTiming();
    }
    mysql_close(apoio);
}

// Reads the tickets and then replays escritas. The INSERTs do not depend on the rows just read, so
// no grouping or calculation enters this time.
void BM_Rmd_Manual(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    MYSQL* apoio = bareConnect("qbx");
    for (auto _ : state) {
        bareFetch(m, "SELECT Venda, TipLin, TipoBilh, Modelo, Serie, Bilhete, SitBilh, Viagem, Tarifa, Seguro, ExcBag,"
                     " CodOrig, CodDes FROM RoDaz.MVDQA50 WHERE CodAgExt = '0001' AND Codigo = '00001'"
                     " AND Venda BETWEEN '2030-05-01' AND '2030-05-31'"
                     " AND TipoBilh IN ('01', '02', '03', '07', '11', '12', '13') ORDER BY Venda, Id");
        executar(m, "START TRANSACTION");
        for (const std::string& sql : escritas)
            executar(m, sql);
        // Commits before the clean-up, which runs on another connection and could not see or
        // delete the rows of an open transaction.
        executar(m, "COMMIT");
        state.PauseTiming();
        limpar(apoio);
        state.ResumeTiming();
    }
    mysql_close(apoio);
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    MYSQL* m = bareConnect("qbx");
    // Has to run after the tickets are seeded and before runPairs: with escritas empty the bare
    // side would time little more than its SELECT.
    lerEscritas(m);
    mysql_close(m);
    const BenchPair pares[] = {{"BM_Rmd_Sistema", BM_Rmd_Sistema, "BM_Rmd_Manual", BM_Rmd_Manual,
                                "RMD generation, 31 days x 3,000 tickets: %.1f ms, %.2fx of the bare SELECT and"
                                " batched INSERTs (goal: within 1.5x)\n"}};
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
