// The read connection on a replica: eight workstations selling seats of one departure on the
// primary (each sale holds a seat, writes its ticket and releases the hold in one transaction; the
// ticket is taken back after, so the seat is free again) while a long report reads 1,000,000
// legacy tickets on the replica, over and over, against the same sales with no report running:
// the sales' throughput within 1.1x. The primary writes its binary log in both runs and the replica
// applies the sales as they come.
#include "BenchSupport.h"
#include "KyMarcacaoPoltronaTS.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "PartidaBench.h"
#include "SqlConnection.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int Passagens = 1000000;

// The legacy tickets the report reads: a year of 40 lines, in slices.
void prepararPassagens()
{
    QStringList sql;
    for (int inicio = 1; inicio <= Passagens; inicio += 100000)
        sql << QStringLiteral(
                   "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, Saida, HorInic,"
                   " Poltrona, TipoBilh, Tarifa, Seguro, Pedagio, TaxaEmb, SitBilh)"
                   " SELECT '00007', 'REL', '1', LPAD(seq, 10, '0'), CONCAT('R', LPAD(seq MOD 40, 4, '0')), '1',"
                   " DATE_ADD('2030-01-01', INTERVAL seq MOD 365 DAY), SEC_TO_TIME((seq MOD 24) * 3600),"
                   " seq MOD 46 + 1, '01', 80 + seq MOD 7, 2, 3.5, 4, IF(seq MOD 50 = 0, 'C', 'N')"
                   " FROM seq_%1_to_%2")
                   .arg(inicio)
                   .arg(inicio + 99999);
    sql << QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50");
    KyTestDb::instance().exec(sql);
}

// The receipts per line and month of the valid tickets, read in full at each turn.
const char* const Relatorio = R"(
    SELECT CodLin, DATE_FORMAT(Saida, '%Y-%m') AS Mes, COUNT(*) AS Passagens,
           SUM(Tarifa + Seguro + Pedagio + TaxaEmb) AS Receita, AVG(Tarifa) AS TarifaMedia
      FROM RoDaz.MVDQA50 IGNORE INDEX (IX_MVDQA50_Saida, IX_MVDQA50_Receita, IX_MVDQA50_Transito)
     WHERE SitBilh = 'N' AND Codigo = '00007'
     GROUP BY CodLin, Mes
     ORDER BY CodLin, Mes)";

std::atomic<bool> GRelatorio{false};
std::atomic<int> GTurnosRelatorio{0};

// The report on the replica, turn after turn, as the read connection of a reporting workstation.
void relatar()
{
    SqlConnection c;
    c.setParams(KyTestDb::instance().replica().tcpParams());
    c.Connect();
    while (GRelatorio) {
        benchmark::DoNotOptimize(KyOpenQuery(c, QString::fromLatin1(Relatorio))->RecordCount());
        ++GTurnosRelatorio;
    }
}

// One workstation's sales of its five seats, with or without the report running on the replica.
void BM_Vendas(benchmark::State& state)
{
    std::thread relatorio;
    if (state.thread_index() == 0 && state.range(0) != 0) {
        GRelatorio = true;
        relatorio = std::thread(relatar);
    }
    SqlConnection c;
    c.setParams(KyTestDb::instance().params());
    c.Connect();
    TKyMarcacaoPoltrona m;
    m.Connection = &c;
    m.Agencia = QStringLiteral("B003");
    m.Agente = QStringLiteral("Z09");
    m.Linha = QStringLiteral("B0001");
    m.DataSaida = TDateTime::fromDate(2031, 5, 5);
    m.HoraSaida = TDateTime::fromTime(6, 0);
    m.Sentido = QStringLiteral("Ida");
    m.Origem = m.Embarque = QStringLiteral("B001");
    m.Destino = m.Desembarque = QStringLiteral("B012");
    static std::atomic<int> numero{0};
    int i = 0;
    for (auto _ : state) {
        // Seat 1 is the driver's bed; each workstation has five seats of its own.
        m.Poltrona = 2 + state.thread_index() * 5 + i++ % 5;
        const int bilhete = ++numero;
        // The sale's own transaction, started over after a deadlock by the data layer's one rule.
        KyRetryOnDeadlock(c, [&] {
            m.Marcar();
            KyExecSQL(c, QStringLiteral(R"(
                INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Empresa, CodLin, Sentido, Saida, HorInic,
                                           CodEmb, Desemb, Viagem, HorPart, Poltrona, TipoBilh, Tarifa, SitBilh)
                VALUES ('00009', 'BPE', '1', LPAD(:Bilhete, 10, '0'), '00009', 'B0001', '1', '2031-05-05', '06:00',
                        'B001', 'B012', '2031-05-05', '06:00', :Poltrona, '01', 80, 'N'))"),
                      {{"Bilhete", bilhete}, {"Poltrona", m.Poltrona}});
            m.Desmarcar();
        });
        // By the ticket's whole key: by its code alone the delete locked the code's every ticket and the
        // gaps the other workstations' sales insert into, while it waited on their seat checks' locks.
        KyRetryOnDeadlock(
            c,
            [&] {
                KyExecSQL(c,
                          QStringLiteral("DELETE FROM RoDaz.MVDQA50 WHERE Codigo = '00009' AND Modelo = 'BPE' AND"
                                         " Serie = '1' AND Bilhete = LPAD(:Bilhete, 10, '0')"),
                          {{"Bilhete", bilhete}});
            },
            KyRetryScope::Statements);
    }
    state.SetItemsProcessed(state.iterations());
    if (relatorio.joinable()) {
        GRelatorio = false;
        relatorio.join();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    KyTestDb::useBinaryLog();
    initInterleaved(argc, argv);
    scaleBufferPool();
    prepararPartida();
    prepararPassagens();
    KyTestReplica& replica = KyTestDb::instance().replica();
    replica.exec(QStringLiteral("SET GLOBAL innodb_buffer_pool_size = 1073741824"));
    if (!replica.waitCaughtUp(600000)) {
        std::fprintf(stderr, "the replica did not catch up with the primary\n");
        return 1;
    }
    for (int relatorio : {0, 1})
        benchmark::RegisterBenchmark(relatorio ? "BM_Vendas_ComRelatorio" : "BM_Vendas_SemRelatorio", BM_Vendas)
            ->Arg(relatorio)
            ->Threads(8)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sem = reporter.time("BM_Vendas_SemRelatorio"), com = reporter.time("BM_Vendas_ComRelatorio");
    if (sem > 0 && com > 0)
        std::printf("Sales of eight workstations with a report on the replica: %.2f ms a sale, %.2fx the same sales"
                    " with no report (goal: within 1.1x); %d report turns\n",
                    com, com / sem, GTurnosRelatorio.load());
    KyTestDb::shutdown();
    return 0;
}
