// The shipment between stock points against the bare statements over Connector/C, each side's
// writes rolled back untimed: (a) a shipment of 100 items of 1,000 numbers checked, confirmed,
// reversed, confirmed again and received, against the COUNT ... BETWEEN and UPDATE ... BETWEEN of
// every item; (b) a range of 1,000 numbers with every other one lost split into its runs, against
// one window-function query giving the same runs; (c) the automatic selection "Utilizados ou
// cancelados por data" over 500,000 numbers of the stock point and 1,000,000 legacy tickets,
// against the same statement run bare; (d) and (e) the same cycle of an agency's shipment to its
// agent and of a shipment to a collector, checked by the availability functions, against the bare
// COUNT ... BETWEEN and UPDATE ... BETWEEN.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "RecebimentoRemessa.h"
#include "RemessaEstoque.h"
#include "RemessaEstoqueAgente.h"
#include "RemessaEstoqueCob.h"
#include "SelecaoRemessaAuto.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>

namespace {

// Item i, counted from 0, covers i * 1000 + 1 to (i + 1) * 1000, so the hundred items cover
// numbers 1 to 100,000. That is the exact range preparar seeds with a literal, so a larger product
// of these two constants needs more seeded numbers.
constexpr int Itens = 100;
constexpr int PorItem = 1000;
// Shipment Ids. The first two exist in each of the three shipment tables and hold the same ranges,
// so the second can be confirmed only once the first is reversed. The third exists only in
// RemessaEstoque and holds the range for the split into runs.
constexpr int Primeira = 1, Segunda = 2, Faixa = 3;
// Matches the literal count of used forms seeded for product 2. Half of it is the size of the
// selection main expects.
constexpr long long Selecao = 500000;

// Seeds the whole database once. The cycles change these rows and depend on a rollback to find
// them as they were, since nothing here is seeded again between runs.
void preparar()
{
    // Blocks hold 50 numbers and cannot be divided, so an item such as 1 to 1000 is 20 whole
    // blocks and passes the package check. In the range from 200001 the even numbers are lost,
    // which gives 1,000 runs of one number. Tickets with an even number are dated 2030-01-31 and
    // the others a year and some days earlier or later never, only 2029-01-31.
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
        QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SeccGeraInventarioEstoque', '')"),
        // (a) the shipment's numbers at the head office; (b) a range with every other number lost.
        QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id) SELECT 1, seq, 1"
                       " FROM seq_1_to_100000"),
        QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Extraviado, EmTransito)"
                       " SELECT 1, seq, 1, seq % 2 = 0, 1 FROM seq_200001_to_201000"),
        // (c) the stock point's half million used forms of the other product, a million tickets of
        // which half sold in the period.
        QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Utilizado)"
                       " SELECT 2, seq, 1, 1 FROM seq_1_to_500000"),
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Venda) SELECT '00001',"
                       " LPAD('13', 10, ' '), LPAD('B', 5, ' '), LPAD(seq, 10, '0'),"
                       " IF(seq % 2 = 0, '2030-01-31', '2029-01-31') FROM seq_1_to_1000000"),
        QStringLiteral("INSERT INTO RemessaEstoque (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino, DataRemessa,"
                       " Confirmada) VALUES (1, 1, 2, '2030-02-01', 0), (2, 1, 2, '2030-02-01', 0),"
                       " (3, 1, 2, '2030-02-01', 1)"),
        QStringLiteral("INSERT INTO RemessaEstoqueItem (RemessaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                       " SELECT r.Id, 1, (seq - 1) * %1 + 1, seq * %1 FROM seq_1_to_%2 JOIN RemessaEstoque r"
                       " ON r.Id IN (1, 2)")
            .arg(PorItem)
            .arg(Itens),
        QStringLiteral("INSERT INTO RemessaEstoqueItem (RemessaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                       " VALUES (3, 1, 200001, 201000)"),
        // (d) and (e): two shipments of the same numbers to agent 31 and two to collector 31.
        QStringLiteral("INSERT INTO RemessaEstoqueAgente (Id, Tipo, Seccionamento_Id, Pessoa_Id_AgenteDestino)"
                       " VALUES (1, 'Remessa', 1, 31), (2, 'Remessa', 1, 31)"),
        QStringLiteral("INSERT INTO RemessaEstoqueAgenteItem (RemessaEstoqueAgente_Id, Produto_Id, NumeroInicial,"
                       " NumeroFinal) SELECT r.Id, 1, (seq - 1) * %1 + 1, seq * %1 FROM seq_1_to_%2"
                       " JOIN RemessaEstoqueAgente r ON r.Id IN (1, 2)")
            .arg(PorItem)
            .arg(Itens),
        QStringLiteral("INSERT INTO RemessaEstoqueCob (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                       " Pessoa_Id_Cobrador) VALUES (1, 1, 2, 31), (2, 1, 2, 31)"),
        QStringLiteral("INSERT INTO RemessaEstoqueCobViagem (RemessaEstoqueCob_Id, Viagem_Id) VALUES (1, 1), (2, 1)"),
        QStringLiteral("INSERT INTO RemessaEstoqueCobItem (RemessaEstoqueCob_Id, Produto_Id, NumeroInicial,"
                       " NumeroFinal) SELECT r.Id, 1, (seq - 1) * %1 + 1, seq * %1 FROM seq_1_to_%2"
                       " JOIN RemessaEstoqueCob r ON r.Id IN (1, 2)")
            .arg(PorItem)
            .arg(Itens),
    });
}

TParametrosRemessaAuto parametrosSelecao()
{
    TParametrosRemessaAuto p;
    p.Origem_Codigo = QStringLiteral("0001");
    // Both ends are the one day on which the even-numbered tickets were sold. sqlSelecaoBare
    // repeats this day as a literal, so the two must change together.
    p.DataInicial = p.DataFinal = QDate(2030, 1, 31);
    return p;
}

// The system's cycle: the checks, the confirmation, the reversal, the second shipment of the same
// numbers checked and confirmed, its runs and its receipt.
void ciclo(SqlConnection& c)
{
    TOperacoesRemessa r(c);
    // Each check must come back empty. An abort ends the program, because a cycle cut short would
    // otherwise be timed as a fast one.
    if (!r.ForaDePacotesInteiros(Primeira).empty() || !r.Indisponiveis(Primeira).empty()
        || !r.ComUtilizados(Primeira).empty())
        std::abort();
    r.Confirmar(Primeira);
    // Takes the numbers out of transit again. The second shipment covers the same numbers, so its
    // availability check just below depends on this reversal.
    r.Estornar(Primeira, QStringLiteral("BENCH"));
    if (!r.Indisponiveis(Segunda).empty())
        std::abort();
    r.Confirmar(Segunda);
    // The code of stock point 2, the destination of both shipments; the receipt is what moves the
    // numbers there.
    TRecebimentoRemessaEstoque rec(c, QStringLiteral("0002"));
    // The runs loaded for the shipment are handed back whole, so everything sent is received and
    // main can expect all 100,000 numbers.
    rec.Receber(Segunda, rec.CarregarItens(Segunda));
}

// Same order as ciclo, without its check for used numbers. The order matters here too: the second
// shipment's numbers are free only after the first one's reversal.
void cicloAgente(SqlConnection& c)
{
    TOperacoesRemessaAgente r(c);
    if (!r.ForaDePacotesInteiros(Primeira).empty() || !r.Indisponiveis(Primeira).empty())
        std::abort();
    r.Confirmar(Primeira);
    r.Estornar(Primeira, QStringLiteral("BENCH"));
    if (!r.Indisponiveis(Segunda).empty())
        std::abort();
    r.Confirmar(Segunda);
    // Stock point 1, unlike in the other two cycles: an agent's shipment names a single stock
    // point, and on receipt the numbers stay there and gain a holder.
    TRecebimentoRemessaAgente rec(c, QStringLiteral("0001"));
    rec.Receber(Segunda, rec.CarregarItens(Segunda));
}

// Differs from the agent's cycle in that the collector holds the numbers while they travel, and
// the receipt moves them to stock point 2 and clears the holder.
void cicloCobrador(SqlConnection& c)
{
    TOperacoesRemessaCob r(c);
    if (!r.ForaDePacotesInteiros(Primeira).empty() || !r.Indisponiveis(Primeira).empty())
        std::abort();
    r.Confirmar(Primeira);
    r.Estornar(Primeira, QStringLiteral("BENCH"));
    if (!r.Indisponiveis(Segunda).empty())
        std::abort();
    r.Confirmar(Segunda);
    TRecebimentoRemessaCob rec(c, QStringLiteral("0002"));
    rec.Receber(Segunda, rec.CarregarItens(Segunda));
}

// Taking the cycle as a template argument gives each one its own plain function of the benchmark
// signature, with no captured state, which is the form the BenchPair table holds.
template <void (*Ciclo)(SqlConnection&)> void BM_CicloDe_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    for (auto _ : state) {
        state.PauseTiming();
        c.StartTransaction();
        state.ResumeTiming();
        Ciclo(c);
        state.PauseTiming();
        // Puts the numbers and both shipments back as seeded. Without it the next iteration would
        // find its numbers already moved or held, and the checks in the cycle would abort.
        c.Rollback();
        state.ResumeTiming();
    }
}

// The bare cycle of an agent's or a collector's shipment: count, flag, stamp, reverse, count,
// flag, copy and move, each range by BETWEEN; the flag sets the numbers' transit (and, for a
// collector, their holder) from its one value.
void cicloBare(benchmark::State& state, const std::string& tabela, const std::string& receber,
               const char* transitar = "UPDATE ProdutoIndividual SET EmTransito = ?"
                                       " WHERE Produto_Id = 1 AND Numero BETWEEN ? AND ?")
{
    MYSQL* m = bareConnect("qbx");
    // Stops the program on a failed statement. A result set, if there is one, is read and freed at
    // once, because Connector/C takes no new command while one is pending; for an UPDATE or INSERT
    // the pointer is null.
    const auto executar = [m](const std::string& sql) {
        if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
            std::fprintf(stderr, "bare: %s\n", mysql_error(m));
            std::abort();
        }
        if (MYSQL_RES* r = mysql_store_result(m))
            mysql_free_result(r);
    };
    // A number counts as available when it is at stock point 1, has no holder and is not in
    // transit. The holder condition is what sets this count apart from the one in BM_Ciclo_Bare.
    Bare contar(m, "SELECT COUNT(*) FROM ProdutoIndividual WHERE Produto_Id = 1 AND Numero BETWEEN ? AND ?"
                   " AND Seccionamento_Id = 1 AND Pessoa_Id_Funcionario IS NULL AND EmTransito = 0");
    // Takes the flag first and then the two ends of the range. A caller passing its own text must
    // keep that order of the three parameters.
    Bare transito(m, transitar);
    Bare mover(m, receber.c_str());
    // Calls f once for each item with the ends of its range as text: i = 0 gives 1 and 1000, i =
    // 99 gives 99001 and 100000. These are the ranges preparar stored as shipment items.
    const auto itens = [&](const auto& f) {
        for (int i = 0; i < Itens; ++i)
            f(std::to_string(i * PorItem + 1), std::to_string((i + 1) * PorItem));
    };
    // Four of the passes below update each of the 100,000 numbers once: flag, unflag, flag again
    // and move. That makes 400,000 row updates an iteration, next to two passes that only count.
    for (auto _ : state) {
        executar("START TRANSACTION");
        // The count is run for its cost and its value is not looked at; main compares the result
        // of the system's cycles with fixed totals instead.
        itens([&](const std::string& a, const std::string& b) { contar.run({a, b}); });
        itens([&](const std::string& a, const std::string& b) { transito.run({"1", a, b}); });
        executar("UPDATE " + tabela + " SET Confirmada = 1 WHERE Id = 1");
        // The table and column names are built from tabela: RemessaEstoqueAgente gives
        // EstornoRemessaEstoqueAgente and RemessaEstoqueAgente_Id. A new kind of shipment must
        // follow the same naming to use this function.
        executar("INSERT INTO Estorno" + tabela + " (" + tabela + "_Id, Usuario_Id, Obs) VALUES (1, 1, 'BENCH')");
        // Clears the flag before the second count, which accepts only numbers that are not in
        // transit.
        itens([&](const std::string& a, const std::string& b) { transito.run({"0", a, b}); });
        itens([&](const std::string& a, const std::string& b) { contar.run({a, b}); });
        itens([&](const std::string& a, const std::string& b) { transito.run({"1", a, b}); });
        executar("UPDATE " + tabela + " SET Confirmada = 1 WHERE Id = 2");
        // Copies the second shipment's 100 items as received ranges in one statement, with no
        // split by state, since none of these numbers is seeded as lost.
        executar("INSERT INTO " + tabela + "ItemRec (" + tabela
                 + "Item_Id, NumeroInicial, NumeroFinal)"
                   " SELECT Id, NumeroInicial, NumeroFinal FROM "
                 + tabela + "Item WHERE " + tabela + "_Id = 2");
        itens([&](const std::string& a, const std::string& b) { mover.run({a, b}); });
        executar("UPDATE " + tabela + " SET DataRecebimento = CURRENT_DATE WHERE Id = 2");
        state.PauseTiming();
        executar("ROLLBACK");
        state.ResumeTiming();
    }
    mysql_close(m);
}

// Uses the default transit statement, which touches only the flag. The holder, 31, is set by the
// receipt alone, and the stock point does not change.
void BM_CicloAgente_Bare(benchmark::State& state)
{
    cicloBare(state, "RemessaEstoqueAgente",
              "UPDATE ProdutoIndividual SET Pessoa_Id_Funcionario = 31, EmTransito = 0"
              " WHERE Produto_Id = 1 AND Numero BETWEEN ? AND ?");
}

// With flag 1 the transit statement sets holder 31, and with flag 0 it sets NULL, so the second
// count finds the numbers without a holder again. The receipt then moves them to stock point 2 and
// clears the holder.
void BM_CicloCobrador_Bare(benchmark::State& state)
{
    // The collector holds the numbers while they travel, as the system's confirmation gives them
    // to him and its reversal takes them back (the assignments apply left to right).
    cicloBare(state, "RemessaEstoqueCob",
              "UPDATE ProdutoIndividual SET Seccionamento_Id = 2, Pessoa_Id_Funcionario = NULL, EmTransito = 0"
              " WHERE Produto_Id = 1 AND Numero BETWEEN ? AND ?",
              "UPDATE ProdutoIndividual SET EmTransito = ?, Pessoa_Id_Funcionario = IF(EmTransito = 1, 31, NULL)"
              " WHERE Produto_Id = 1 AND Numero BETWEEN ? AND ?");
}

// Times the checks through to the receipt. Starting and rolling back the transaction are outside
// the clock, and the rollback lets each iteration begin from the seeded state.
void BM_Ciclo_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    for (auto _ : state) {
        state.PauseTiming();
        c.StartTransaction();
        state.ResumeTiming();
        ciclo(c);
        state.PauseTiming();
        c.Rollback();
        state.ResumeTiming();
    }
}

// The bare counterpart of ciclo, statement for statement in the same order: count, flag, confirm,
// reverse, count, flag, confirm, copy, move and close the receipt.
void BM_Ciclo_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    const auto executar = [m](const std::string& sql) {
        if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
            std::fprintf(stderr, "bare: %s\n", mysql_error(m));
            std::abort();
        }
        if (MYSQL_RES* r = mysql_store_result(m))
            mysql_free_result(r);
    };
    // Tests only the stock point and the transit flag, not the holder.
    Bare contar(m, "SELECT COUNT(*) FROM ProdutoIndividual WHERE Produto_Id = 1 AND Numero BETWEEN ? AND ?"
                   " AND Seccionamento_Id = 1 AND EmTransito = 0");
    Bare transito(m, "UPDATE ProdutoIndividual SET EmTransito = ? WHERE Produto_Id = 1 AND Numero BETWEEN ? AND ?");
    // One statement moves a range and ends its transit, so no number is left at the destination
    // still marked as travelling.
    Bare receber(m, "UPDATE ProdutoIndividual SET Seccionamento_Id = 2, EmTransito = 0"
                    " WHERE Produto_Id = 1 AND Numero BETWEEN ? AND ?");
    const auto itens = [&](const auto& f) {
        for (int i = 0; i < Itens; ++i)
            f(std::to_string(i * PorItem + 1), std::to_string((i + 1) * PorItem));
    };
    for (auto _ : state) {
        executar("START TRANSACTION");
        itens([&](const std::string& a, const std::string& b) { contar.run({a, b}); });
        itens([&](const std::string& a, const std::string& b) { transito.run({"1", a, b}); });
        executar("UPDATE RemessaEstoque SET Confirmada = 1 WHERE Id = 1");
        executar("INSERT INTO EstornoRemessaEstoque (RemessaEstoque_Id, Usuario_Id, Obs) VALUES (1, 1, 'BENCH')");
        // The reversal: without it the second count would find none of the numbers free.
        itens([&](const std::string& a, const std::string& b) { transito.run({"0", a, b}); });
        itens([&](const std::string& a, const std::string& b) { contar.run({a, b}); });
        itens([&](const std::string& a, const std::string& b) { transito.run({"1", a, b}); });
        executar("UPDATE RemessaEstoque SET Confirmada = 1 WHERE Id = 2");
        executar("INSERT INTO RemessaEstoqueItemRec (RemessaEstoqueItem_Id, NumeroInicial, NumeroFinal)"
                 " SELECT Id, NumeroInicial, NumeroFinal FROM RemessaEstoqueItem WHERE RemessaEstoque_Id = 2");
        itens([&](const std::string& a, const std::string& b) { receber.run({a, b}); });
        executar("UPDATE RemessaEstoque SET DataRecebimento = CURRENT_DATE WHERE Id = 2");
        state.PauseTiming();
        // Untimed. It also releases the row locks this connection holds on the 100,000 numbers,
        // which the other side's cycles update from their own connection.
        executar("ROLLBACK");
        state.ResumeTiming();
    }
    mysql_close(m);
}

void BM_Faixas_Sistema(benchmark::State& state)
{
    // Built once outside the loop, so only the loading of the runs is timed. The loop opens no
    // transaction, unlike the cycles.
    TRecebimentoRemessaEstoque rec(benchConnection(), QStringLiteral("0002"));
    for (auto _ : state)
        benchmark::DoNotOptimize(rec.CarregarItens(Faixa).size());
}

// Consecutive numbers in the same state share the difference between number and row number, which
// names their run. Here 200002 is the first lost number and 200003 the second one not lost, and
// both give 200001. That is why the outer grouping needs Extraviado as well as Ilha.
const char* const SFaixasJanela = R"(
    SELECT MIN(Numero), MAX(Numero), Extraviado
      FROM (SELECT Numero, Extraviado,
                   Numero - ROW_NUMBER() OVER (PARTITION BY Extraviado ORDER BY Numero) AS Ilha
              FROM ProdutoIndividual
             WHERE Produto_Id = 1 AND Numero BETWEEN 200001 AND 201000) AS n
     GROUP BY Extraviado, Ilha
     ORDER BY MIN(Numero))";

void BM_Faixas_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, SFaixasJanela));
    mysql_close(m);
}

// The selector and its parameters are made before the loop, so each iteration times one complete
// selection, down to the list of ranges.
void BM_Selecao_Sistema(benchmark::State& state)
{
    TSelecaoRemessaAuto s(benchConnection());
    const TParametrosRemessaAuto p = parametrosSelecao();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Selecionar(p).size());
}

std::string sqlSelecaoBare()
{
    // The text comes from the class being measured, so a change to its statement reaches the bare
    // side by itself and the ratio shows only what the system adds around it.
    QString sql = TSelecaoRemessaAuto::Sql(TOpcaoImpressos::UtilizadosCanceladosPorData, false);
    // Plain text replacement, which works because none of the five names is the beginning of
    // another. 1 is the Id of stock point 0001, and the two NULLs stand for the company and
    // product that parametrosSelecao leaves unset.
    sql.replace(QStringLiteral(":Origem"), QStringLiteral("1"))
        .replace(QStringLiteral(":Empresa"), QStringLiteral("NULL"))
        .replace(QStringLiteral(":Produto"), QStringLiteral("NULL"))
        .replace(QStringLiteral(":DataInicial"), QStringLiteral("'2030-01-31'"))
        .replace(QStringLiteral(":DataFinal"), QStringLiteral("'2030-01-31'"));
    return sql.toStdString();
}

void BM_Selecao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // Prepared once before the loop, so the replacement of the placeholders is not part of the
    // bare time.
    const std::string sql = sqlSelecaoBare();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    preparar();
    // User 1 is the one preparar inserts, and the one the bare reversals write as Usuario_Id.
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    {
        SqlConnection& c = benchConnection();
        const bool certo = conferirGravacao(c, "shipment cycle", [&c]() -> std::string {
            ciclo(c);
            // No number is seeded at stock point 2, so this counts exactly the ones the cycle
            // received. It runs on the cycle's own connection, which sees the writes before they
            // are committed.
            const long long recebidos =
                KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Seccionamento_Id = 2"))
                    .toInt64();
            return recebidos == Itens * PorItem ? std::string() : "received " + std::to_string(recebidos);
        });
        // Leaves before the other two cycles, which work on the same 100,000 numbers.
        if (!certo)
            return 1;
        const bool agente = conferirGravacao(c, "agent shipment cycle", [&c]() -> std::string {
            cicloAgente(c);
            // An agent's numbers stay at stock point 1, so they are counted by holder; the transit
            // condition shows that the receipt was completed and not just the confirmation.
            const long long n =
                KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Pessoa_Id_Funcionario = 31"
                                           " AND EmTransito = 0"))
                    .toInt64();
            return n == Itens * PorItem ? std::string() : "held " + std::to_string(n);
        });
        const bool cobrador = conferirGravacao(c, "collector shipment cycle", [&c]() -> std::string {
            cicloCobrador(c);
            // Counted by stock point, because the receipt clears the collector as holder.
            const long long n =
                KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Seccionamento_Id = 2"))
                    .toInt64();
            return n == Itens * PorItem ? std::string() : "received " + std::to_string(n);
        });
        if (!agente || !cobrador)
            return 1;
        // Both sides find the same runs and the same selection.
        MYSQL* m = bareConnect("qbx");
        const std::size_t faixas = TRecebimentoRemessaEstoque(c, QStringLiteral("0002")).CarregarItens(Faixa).size();
        const long long faixasBare = bareResult(m, SFaixasJanela).rows;
        const TFaixasRemessaAuto selecao = TSelecaoRemessaAuto(c).Selecionar(parametrosSelecao());
        const long long linhasBare = bareResult(m, sqlSelecaoBare()).rows;
        mysql_close(m);
        // The system returns ranges and the bare statement one row for each number, so the
        // quantities are added up before the two are compared.
        long long numeros = 0;
        for (const TFaixaRemessaAuto& f : selecao)
            numeros += f.Quantidade();
        // Each side is held to a fixed total as well as to the other, so two equally wrong results
        // do not pass. The states alternate over 1,000 numbers, giving 1,000 runs; of forms 1 to
        // 500,000 the 250,000 even ones were sold on the chosen day.
        if ((long long)faixas != faixasBare || faixas != 1000 || numeros != linhasBare || numeros != Selecao / 2) {
            std::fprintf(stderr, "runs %zu/%lld, selection %lld/%lld\n", faixas, faixasBare, numeros, linhasBare);
            return 1;
        }
    }

    // Each row pairs the system's function with its bare counterpart. The text takes two figures
    // in this order: the time in milliseconds and the ratio to the bare side.
    const BenchPair pares[] = {
        {"BM_Ciclo_Sistema", BM_Ciclo_Sistema, "BM_Ciclo_Bare", BM_Ciclo_Bare,
         "Shipment cycle         %.1f ms, %.3fx of the bare COUNT/UPDATE ... BETWEEN for 100 items of 1,000 numbers "
         "checked, confirmed, reversed, confirmed and received (goal: within 1.2x)\n"},
        {"BM_Faixas_Sistema", BM_Faixas_Sistema, "BM_Faixas_Bare", BM_Faixas_Bare,
         "Lost-state split       %.1f ms, %.3fx of one window-function query for 1,000 numbers every other one lost "
         "(goal: within 3x)\n"},
        {"BM_Selecao_Sistema", BM_Selecao_Sistema, "BM_Selecao_Bare", BM_Selecao_Bare,
         "Automatic selection    %.1f ms, %.3fx of the same statement bare over 500,000 numbers and 1,000,000 "
         "tickets (goal: within 1.2x)\n"},
        {"BM_CicloAgente_Sistema", BM_CicloDe_Sistema<cicloAgente>, "BM_CicloAgente_Bare", BM_CicloAgente_Bare,
         "Agent shipment cycle   %.1f ms, %.3fx of the bare COUNT/UPDATE ... BETWEEN for 100 items of 1,000 numbers "
         "checked, confirmed, reversed, confirmed and received (goal: within 1.2x)\n"},
        {"BM_CicloCobrador_Sistema", BM_CicloDe_Sistema<cicloCobrador>, "BM_CicloCobrador_Bare", BM_CicloCobrador_Bare,
         "Collector cycle        %.1f ms, %.3fx of the bare COUNT/UPDATE ... BETWEEN for 100 items of 1,000 numbers "
         "checked, confirmed, reversed, confirmed and received (goal: within 1.2x)\n"},
    };
    // A cycle updates 400,000 numbers (16-20 s a run at load 30) and its untimed rollback takes as
    // long: five runs a side of the three cycles alone passed the quarter hour, so three a side.
    runPairs(pares, nullptr, 3);
    KyTestDb::shutdown();
    return 0;
}
