// One-shot reads and a 10,000-row read through the library's connection, query and one-shot
// object, each against the same work done with bare Connector/C on the same private server.
#include "BenchSupport.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZMisc.h"
#include "KyZQuery.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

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

void BM_ZMisc_AsInteger(benchmark::State& state)
{
    TKyZMisc misc;
    misc.setConnection(&connection());
    for (auto _ : state)
        benchmark::DoNotOptimize(misc.AsInteger(QStringLiteral("SELECT 1")));
}

void BM_Bare_AsInteger(benchmark::State& state)
{
    MYSQL* m = bareConnect("kybench");
    for (auto _ : state) {
        const QByteArray sql = QStringLiteral("SELECT 1").toUtf8();
        mysql_real_query(m, sql.constData(), (unsigned long)sql.size());
        MYSQL_RES* res = mysql_store_result(m);
        MYSQL_ROW row = mysql_fetch_row(res);
        benchmark::DoNotOptimize(row && row[0] ? std::atoi(row[0]) : 0);
        mysql_free_result(res);
    }
    mysql_close(m);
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

void BM_Query_Read10k(benchmark::State& state)
{
    TKyZReadOnlyQuery q;
    q.setConnection(&connection());
    q.setSQL(QString::fromLatin1(ReadSql));
    for (auto _ : state)
        benchmark::DoNotOptimize(readQuery(q));
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Bare_Read10k(benchmark::State& state)
{
    MYSQL* m = bareConnect("kybench");
    for (auto _ : state)
        benchmark::DoNotOptimize(readBare(m));
    state.SetItemsProcessed(state.iterations() * Rows);
    mysql_close(m);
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
    mysql_close(m);
    if (a == b && a.rows == Rows)
        return true;
    std::fprintf(stderr, "the query read %lld rows (ids %lld, chars %lld, money %s), bare %lld (%lld, %lld, %s)\n",
                 a.rows, a.ids, (long long)a.chars, qPrintable(a.money.toString()), b.rows, b.ids, (long long)b.chars,
                 qPrintable(b.money.toString()));
    return false;
}

// One measure of the library and its bare counterpart, interleaved so that the machine's load
// falls on both alike.
const BenchPair Pares[] = {
    {"BM_ZMisc_AsInteger", BM_ZMisc_AsInteger, "BM_Bare_AsInteger", BM_Bare_AsInteger,
     "BM_ZMisc_AsInteger     %.4f ms, %.3fx of bare Connector/C (goal: within 1.1x)\n"},
    {"BM_Query_Read10k", BM_Query_Read10k, "BM_Bare_Read10k", BM_Bare_Read10k,
     "BM_Query_Read10k       %.2f ms, %.3fx of bare Connector/C (goal: within 1.1x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepareData();
    if (!sameTotals())
        return 1;
    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
