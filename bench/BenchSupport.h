#pragma once

// What every benchmark program shares: a bare Connector/C connection to the private server, and a
// reporter that keeps each run's time so the program can print its ratios.
#include "Exception.h"
#include "KyTestDb.h"
#include "SqlConnection.h"

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

inline MYSQL* bareConnect(const char* database)
{
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray sock = KyTestDb::instance().socketPath().toUtf8();
    if (!mysql_real_connect(m, nullptr, "root", "", database, 0, sock.constData(),
                            CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        std::fprintf(stderr, "connect: %s\n", mysql_error(m));
        std::abort();
    }
    return m;
}

// A bench over the operator's volume gives its server a buffer pool that holds its tables, as the
// operator's server has: with the test servers' 64 MB every insert into a table of millions of
// rows reads its secondary indexes from disk, and the set-up slows down until a statement outlasts
// the connection's read timeout.
inline void scaleBufferPool(long long megabytes = 1024)
{
    KyTestDb::instance().exec({QStringLiteral("SET GLOBAL innodb_buffer_pool_size = %1").arg(megabytes * 1024 * 1024)});
}

// Waits until the server has purged the rows an untimed restore deleted. Left to its background
// threads, that purge runs during the next timed iteration, on the index pages it writes, and
// weighs most on the side that writes most rows (the program's audit rows, where the bare side
// writes none).
inline void esperarExpurgo()
{
    KyTestDb::instance().exec({QStringLiteral("SET GLOBAL innodb_max_purge_lag_wait = 0")});
}

// Runs the query and reads every row into memory, as a bare client would; the bytes of the
// values read.
inline std::size_t bareFetch(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
    MYSQL_RES* res = mysql_store_result(m);
    std::size_t raw = 0;
    const unsigned cols = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* len = mysql_fetch_lengths(res);
        for (unsigned c = 0; c < cols; ++c)
            raw += row[c] ? len[c] : 0;
    }
    mysql_free_result(res);
    return raw;
}

// Every row of a bare statement, its cells joined ("NULL" for a null cell), for comparing two
// statements' results; none for a statement without a result.
inline std::vector<std::string> bareRows(MYSQL* m, const std::string& sql)
{
    std::vector<std::string> r;
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    MYSQL_RES* res = mysql_store_result(m);
    if (!res)
        return r;
    const unsigned cols = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        std::string linha;
        for (unsigned c = 0; c < cols; ++c)
            linha += std::string(row[c] ? row[c] : "NULL") + '|';
        r.push_back(std::move(linha));
    }
    mysql_free_result(res);
    return r;
}

// The bare side of a pair that reads a query's every row at each iteration.
inline void benchBareFetch(benchmark::State& state, const char* sql, const char* database = "qbx")
{
    MYSQL* m = bareConnect(database);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql));
    mysql_close(m);
}

// What a bare statement gives, for checking that the program agrees with it before either is
// timed: its rows (-1 when it failed) and the first value of the first row (empty when null).
struct BareResult {
    long long rows = -1;
    std::string first;
};
inline BareResult bareResult(MYSQL* m, const std::string& sql)
{
    BareResult r;
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0)
        return r;
    MYSQL_RES* res = mysql_store_result(m);
    if (!res)
        return r;
    r.rows = (long long)mysql_num_rows(res);
    if (MYSQL_ROW row = mysql_fetch_row(res); row && row[0])
        r.first = row[0];
    mysql_free_result(res);
    return r;
}

// The statements the program sent to the server while F ran, as the server's log keeps them (a
// prepared statement with its values written in): the bare side of a statement whose SQL is built
// inside the program.
template <typename F> std::vector<std::string> sqlExecutado(F&& f)
{
    MYSQL* m = bareConnect("mysql");
    const auto exec = [m](const char* sql) {
        if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
            std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
            std::abort();
        }
    };
    exec("SET GLOBAL log_output = 'TABLE'");
    exec("TRUNCATE TABLE mysql.general_log");
    exec("SET GLOBAL general_log = 1");
    f();
    exec("SET GLOBAL general_log = 0");
    exec("SELECT argument FROM mysql.general_log WHERE command_type IN ('Query', 'Execute')"
         " AND argument LIKE '%SELECT%' AND argument NOT LIKE '%general_log%'");
    std::vector<std::string> r;
    MYSQL_RES* res = mysql_store_result(m);
    while (MYSQL_ROW row = mysql_fetch_row(res))
        r.emplace_back(row[0], mysql_fetch_lengths(res)[0]);
    mysql_free_result(res);
    mysql_close(m);
    return r;
}

// The measured write run once inside a transaction that is then rolled back, so that the timing
// starts from the same rows: Gravar does it and returns what it found wrong (empty when right).
// False, with what of gravacao was refused or found wrong on stderr.
template <typename F> bool conferirGravacao(SqlConnection& Conexao, const char* gravacao, F&& Gravar)
{
    Conexao.StartTransaction();
    std::string erro;
    try {
        erro = Gravar();
        Conexao.Rollback();
    } catch (const Exception& e) {
        Conexao.Rollback();
        std::fprintf(stderr, "the measured %s is refused: %s\n", gravacao, e.message().toUtf8().constData());
        return false;
    }
    if (!erro.empty())
        std::fprintf(stderr, "the measured %s %s\n", gravacao, erro.c_str());
    return erro.empty();
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Under repetitions only the median stands for a case: the other aggregates (stddev,
            // cv) are no times, and single repetitions would leave the last one.
            const bool agregado = r.run_type == Run::RT_Aggregate;
            if (agregado && r.aggregate_name != "median")
                continue;
            if (!agregado && medians.count(r.run_name.function_name))
                continue;
            if (agregado)
                medians.insert(r.run_name.function_name);
            times[r.run_name.function_name] = r.GetAdjustedRealTime();
            for (const auto& [name, counter] : r.counters)
                counters[name] = counter.value;
        }
    }
    double time(const std::string& function) const
    {
        auto it = times.find(function);
        return it == times.end() ? 0 : it->second;
    }
    std::map<std::string, double> times;
    std::map<std::string, double> counters;

private:
    std::set<std::string> medians;
};

// The program, today's path and the bare statements timed in turns by one case, one run of each a
// repetition: the medians its counters "programa ms", "hoje ms" and "bare ms" give (0 for a side
// that did not run).
struct TLadosMedidos {
    double Programa = 0, Hoje = 0, Bare = 0;
    bool Medidos() const { return Programa > 0 && Hoje > 0 && Bare > 0; }
};
inline TLadosMedidos MedirEmTurnos(const char* Nome, void (*Caso)(benchmark::State&), int Repeticoes)
{
    benchmark::RegisterBenchmark(Nome, Caso)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(Repeticoes)
        ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return {reporter.counters["programa ms"], reporter.counters["hoje ms"], reporter.counters["bare ms"]};
}

// The program's data layer on the private server as root over the socket, as bareConnect reaches
// it, opened on first use and kept for the run.
inline SqlConnection& benchConnection()
{
    static SqlConnection* c = [] {
        auto* conn = new SqlConnection;
        conn->setParams(KyTestDb::instance().params());
        conn->Connect();
        return conn;
    }();
    return *c;
}

// The repetitions of each side a run makes: --repeticoes=N on the command line (taken out of it
// before Google Benchmark reads it), or Padrao. A bench whose run takes minutes is sized by it.
inline int repeticoesDaLinha(int& argc, char** argv, int Padrao)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--repeticoes=", 13) == 0) {
            const int n = std::max(1, std::atoi(argv[i] + 13));
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            return n;
        }
    return Padrao;
}

// Google Benchmark's command line with the program's and the bare repetitions interleaved, so that
// the load of whatever else the machine runs falls on both alike (a flag given on the command line
// still decides).
inline void initInterleaved(int argc, char** argv)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    args.insert(args.begin() + 1, interleave);
    int nargs = int(args.size());
    benchmark::Initialize(&nargs, args.data());
}

// One side of a pair timed as the median of five runs of wall time, which initInterleaved
// interleaves with the other sides' runs: run one after the other, a burst of the shared machine's
// load fell on one side alone. The caller sets a run's length (MinTime or Iterations).
inline void interleavedSide(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

// A capability measured against the bare statements: the program's benchmark, the bare one, and
// the line that tells them (printf: the program's median in ms, then the ratio).
struct BenchPair {
    const char* program;
    void (*fProgram)(benchmark::State&);
    const char* bare;
    void (*fBare)(benchmark::State&);
    const char* line;
};

// Medians of five runs (or the number given) of at least half a second each for both sides of
// every pair (a benchmark two pairs share runs once), then each pair's line; the reporter, when
// given, keeps the times and counters for the caller's own lines. A run's length is reckoned in
// wall time: reckoned in the program's own CPU time, a side whose work is the server's ran a hundred
// iterations where five fill the half second, with its untimed restoring after each one.
inline void runPairs(std::span<const BenchPair> pairs, RatioReporter* kept = nullptr, int repetitions = 5)
{
    std::set<std::string> registered;
    for (const BenchPair& p : pairs)
        for (auto [name, f] : {std::pair{p.program, p.fProgram}, std::pair{p.bare, p.fBare}})
            if (registered.insert(name).second)
                benchmark::RegisterBenchmark(name, f)
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.5)
                    ->Repetitions(repetitions)
                    ->UseRealTime()
                    ->ReportAggregatesOnly(true);
    RatioReporter own;
    RatioReporter& reporter = kept ? *kept : own;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const BenchPair& p : pairs) {
        const double n = reporter.time(p.program), b = reporter.time(p.bare);
        if (n > 0 && b > 0)
            std::printf(p.line, n, n / b);
    }
}
