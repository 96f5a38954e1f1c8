// One-shot reads and a 10,000-row read through the library's connection, query and one-shot
// object, each against the same work done with bare Connector/C on the same private server.
#include "Alternado.h"
#include "BenchSupport.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZMisc.h"
#include "KyZQuery.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 10000;
const char* const ReadSql = "SELECT Id, Nome, Valor, Data FROM kybench.Linhas";

TKyZConnection& connection()
{
    static TKyZConnection* c = [] {
        auto* conn = new TKyZConnection;
        conn->setParams(KyTestDb::instance().params(QStringLiteral("kybench")));
        conn->Connect();
        return conn;
    }();
    return *c;
}

void prepareData()
{
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE DATABASE IF NOT EXISTS kybench"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS kybench.Linhas (Id INT PRIMARY KEY, Nome VARCHAR(60),"
                        " Valor DECIMAL(12,2), Data DATE)"),
         QStringLiteral("INSERT IGNORE INTO kybench.Linhas SELECT seq, CONCAT('Linha numero ', seq),"
                        " seq / 100, DATE_ADD('2024-01-01', INTERVAL seq % 365 DAY)"
                        " FROM seq_1_to_10000")});
}

int bareAsInteger(MYSQL* m)
{
    const QByteArray sql = QStringLiteral("SELECT 1").toUtf8();
    mysql_real_query(m, sql.constData(), (unsigned long)sql.size());
    MYSQL_RES* res = mysql_store_result(m);
    MYSQL_ROW row = mysql_fetch_row(res);
    const int value = row && row[0] ? std::atoi(row[0]) : 0;
    mysql_free_result(res);
    return value;
}

struct Totals {
    long long rows = 0;
    long long ids = 0;
    qsizetype chars = 0;
    Currency money;
    double days = 0;
    bool operator==(const Totals&) const = default;
};

Totals readQuery(TKyZReadOnlyQuery& q)
{
    Totals t;
    q.Open();
    Field& id = q.FieldAt(0);
    Field& nome = q.FieldAt(1);
    Field& valor = q.FieldAt(2);
    Field& data = q.FieldAt(3);
    for (q.First(); !q.Eof(); q.Next()) {
        ++t.rows;
        t.ids += id.AsInteger();
        t.chars += nome.AsString().size();
        t.money += valor.AsCurrency();
        t.days += data.AsDateTime().value();
    }
    q.Close();
    return t;
}

Totals readBare(MYSQL* m)
{
    Totals t;
    mysql_real_query(m, ReadSql, (unsigned long)std::strlen(ReadSql));
    MYSQL_RES* res = mysql_store_result(m);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* len = mysql_fetch_lengths(res);
        ++t.rows;
        t.ids += std::atoi(row[0]);
        t.chars += QString::fromUtf8(row[1], qsizetype(len[1])).size();
        t.money += *Currency::parse(std::string_view(row[2], len[2]));
        t.days += TDateTime::parseSqlDate(std::string_view(row[3], len[3]))->value();
    }
    mysql_free_result(res);
    return t;
}

// Both sides read the same rows and columns to the same totals before either is timed.
bool sameTotals()
{
    TKyZReadOnlyQuery q;
    q.setConnection(&connection());
    q.setSQL(QString::fromLatin1(ReadSql));
    const Totals a = readQuery(q);
    MYSQL* m = bareConnect("kybench");
    const Totals b = readBare(m);
    TKyZMisc misc;
    misc.setConnection(&connection());
    const int oneShot = misc.AsInteger(QStringLiteral("SELECT 1")), bareOneShot = bareAsInteger(m);
    mysql_close(m);
    if (oneShot != 1 || bareOneShot != 1) {
        std::fprintf(stderr, "the one-shot read gave %d, bare %d\n", oneShot, bareOneShot);
        return false;
    }
    if (a == b && a.rows == Rows)
        return true;
    std::fprintf(stderr, "the query read %lld rows (ids %lld, chars %lld, money %s), bare %lld (%lld, %lld, %s)\n",
                 a.rows, a.ids, (long long)a.chars, qPrintable(a.money.toString()), b.rows, b.ids, (long long)b.chars,
                 qPrintable(b.money.toString()));
    return false;
}

// A one-shot read is one round trip of a few hundredths of a millisecond, and where the kernel
// places the server's thread of a connection against the client's moves that time by more than
// the program's own work: two bare connections alike, one each, timed against each other came out
// up to 2.6x apart, and runs of half a second a side took a burst of the machine's load on one side
// alone. So each side runs on several connections of its own and the sides take turns in blocks
// of a few milliseconds (Alternado.h), each block on the side's next connection; a side's time is
// the median of its blocks, per call.
constexpr int ConnectionsPerSide = 24;

struct Sides {
    std::vector<std::unique_ptr<TKyZConnection>> program;
    std::vector<MYSQL*> bare;
    Sides()
    {
        for (int i = 0; i < ConnectionsPerSide; ++i) {
            auto& c = program.emplace_back(std::make_unique<TKyZConnection>());
            c->setParams(KyTestDb::instance().params(QStringLiteral("kybench")));
            c->Connect();
            bare.push_back(bareConnect("kybench"));
        }
    }
    ~Sides()
    {
        for (MYSQL* m : bare)
            mysql_close(m);
    }
};

// Blocks of `calls` calls, each block on the side's next connection, timed per call.
template <typename Call> auto blocks(int calls, Call&& call)
{
    return [calls, call, next = 0]() mutable {
        const int i = next;
        next = (next + 1) % ConnectionsPerSide;
        return millisecondsOf([&] {
                   for (int k = 0; k < calls; ++k)
                       call(std::size_t(i));
               })
               / calls;
    };
}

void BM_AsInteger(benchmark::State& state)
{
    Sides sides;
    std::vector<TKyZMisc> miscs(sides.program.size());
    for (std::size_t i = 0; i < miscs.size(); ++i)
        miscs[i].setConnection(sides.program[i].get());
    alternateSides(
        state, "BM_ZMisc_AsInteger",
        blocks(25, [&](std::size_t i) { benchmark::DoNotOptimize(miscs[i].AsInteger(QStringLiteral("SELECT 1"))); }),
        blocks(25, [&](std::size_t i) { benchmark::DoNotOptimize(bareAsInteger(sides.bare[i])); }));
}

void BM_Read10k(benchmark::State& state)
{
    Sides sides;
    std::vector<std::unique_ptr<TKyZReadOnlyQuery>> queries;
    for (const auto& c : sides.program) {
        auto& q = queries.emplace_back(std::make_unique<TKyZReadOnlyQuery>());
        q->setConnection(c.get());
        q->setSQL(QString::fromLatin1(ReadSql));
    }
    alternateSides(state, "BM_Query_Read10k",
                   blocks(1, [&](std::size_t i) { benchmark::DoNotOptimize(readQuery(*queries[i])); }),
                   blocks(1, [&](std::size_t i) { benchmark::DoNotOptimize(readBare(sides.bare[i])); }));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepareData();
    if (!sameTotals())
        return 1;
    // Each case holds both sides.
    registerAlternated("BM_ZMisc_AsInteger", BM_AsInteger);
    registerAlternated("BM_Query_Read10k", BM_Read10k);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printAlternated(reporter, "BM_ZMisc_AsInteger",
                    "BM_ZMisc_AsInteger     %.4f ms, %.3fx of bare Connector/C (goal: within 1.1x)\n");
    printAlternated(reporter, "BM_Query_Read10k",
                    "BM_Query_Read10k       %.2f ms, %.3fx of bare Connector/C (goal: within 1.1x)\n");
    KyTestDb::shutdown();
    return 0;
}
