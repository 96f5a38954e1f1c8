// The metadata dataset against bare Connector/C on the same private server: opening 100,000 rows
// of six columns, the memory those rows take, and single-row edits with their audit row.
#include "BenchSupport.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZDataSet.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int Rows = 100000;
const char* const SelectSql = "SELECT Linha.Id,Linha.Codigo,Linha.Nome,Linha.Valor,Linha.Data,Linha.Ativo FROM Linha";

void bareQuery(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
}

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

void describe(TKyZDataSet& ds)
{
    ds.setConnection(&connection());
    TKyMetadata& md = ds.Metadata();
    md.setTableName(QStringLiteral("Linha"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("Linha.Id"), ftInteger, ffKey);
    md.AddField(QStringLiteral("Codigo"), QStringLiteral("Linha.Codigo"), ftString, 166);
    md.AddField(QStringLiteral("Nome"), QStringLiteral("Linha.Nome"), ftString, 166);
    md.AddField(QStringLiteral("Valor"), QStringLiteral("Linha.Valor"), ftBCD, 134);
    md.AddField(QStringLiteral("Data"), QStringLiteral("Linha.Data"), ftDate, 134);
    md.AddField(QStringLiteral("Ativo"), QStringLiteral("Linha.Ativo"), ftSmallint, 134);
}

void prepareData()
{
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE DATABASE IF NOT EXISTS kybench"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS kybench.Linha (Id INT PRIMARY KEY, Codigo CHAR(5),"
                        " Nome VARCHAR(60), Valor DECIMAL(12,2), Data DATE, Ativo TINYINT)"),
         QStringLiteral("INSERT IGNORE INTO kybench.Linha SELECT seq, LPAD(seq % 100000, 5, '0'),"
                        " CONCAT('Linha de teste numero ', seq), seq / 100,"
                        " DATE_ADD('2024-01-01', INTERVAL seq % 365 DAY), seq % 2 FROM seq_1_to_100000")});
}

// Every edit of every run, on either side, writes a name no row held before: a benchmark runs
// several times, and a name the row already holds would leave the dataset nothing to post.
int nextEdit()
{
    static int serial = 0;
    return serial++;
}

void BM_ZDataSet_Open100k(benchmark::State& state)
{
    TKyZDataSet ds;
    describe(ds);
    std::size_t bytes = 0;
    for (auto _ : state) {
        ds.Open();
        bytes = ds.memoryUsed();
        benchmark::DoNotOptimize(ds.RecordCount());
        ds.Close();
    }
    state.counters["bytes_per_row"] = double(bytes) / Rows;
}

void BM_Bare_Fetch100k(benchmark::State& state)
{
    MYSQL* m = bareConnect("kybench");
    double rawPerRow = 0;
    for (auto _ : state)
        rawPerRow = double(bareFetch(m, SelectSql)) / Rows;
    state.counters["raw_bytes_per_row"] = rawPerRow;
}

void BM_ZDataSet_Post(benchmark::State& state)
{
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    TKyZDataSet ds;
    describe(ds);
    ds.Metadata().setFilter(QStringLiteral("Linha.Id <= 1000"));
    ds.Open();
    for (auto _ : state) {
        const int i = nextEdit();
        ds.setRecNo(i % 1000 + 1);
        ds.Edit();
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Linha editada %1").arg(i));
        ds.Post();
    }
}

void BM_Bare_UpdateWithAudit(benchmark::State& state)
{
    MYSQL* m = bareConnect("kybench");
    for (auto _ : state) {
        const int i = nextEdit();
        const int id = i % 1000 + 1;
        const std::string name = "Linha editada " + std::to_string(i);
        bareQuery(m, "START TRANSACTION");
        bareQuery(m, "UPDATE Linha SET Nome = '" + name + "' WHERE Id = " + std::to_string(id));
        bareQuery(m, "INSERT INTO Historico.Historico(Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, "
                     "HoraOperacao,"
                     " Usuario) VALUES ('Alteracao','Linha',"
                         + std::to_string(id) + ",'Nome','" + name + "',1,CURRENT_DATE,CURRENT_TIME,1)");
        bareQuery(m, "COMMIT");
    }
    mysql_close(m);
}

// The post's own six statements bare: the four above with the changed field's check under its lock
// before the UPDATE and the read-back of the stored value after it, to tell the round trips the
// post adds from the cost of each.
void BM_Bare_UpdateCheckedWithAudit(benchmark::State& state)
{
    MYSQL* m = bareConnect("kybench");
    for (auto _ : state) {
        const int i = nextEdit();
        const int id = i % 1000 + 1;
        const std::string name = "Linha editada " + std::to_string(i);
        const std::string key = std::to_string(id);
        bareQuery(m, "START TRANSACTION");
        bareQuery(m, "SELECT Nome FROM Linha WHERE Id = " + key + " FOR UPDATE");
        mysql_free_result(mysql_store_result(m));
        bareQuery(m, "UPDATE Linha SET Nome = '" + name + "' WHERE Id = " + key);
        bareQuery(m, "SELECT Nome FROM Linha WHERE Id = " + key);
        mysql_free_result(mysql_store_result(m));
        bareQuery(m, "INSERT INTO Historico.Historico(Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, "
                     "HoraOperacao, Usuario) VALUES ('Alteracao','Linha',"
                         + key + ",'Nome','" + name + "',1,CURRENT_DATE,CURRENT_TIME,1)");
        bareQuery(m, "COMMIT");
    }
    mysql_close(m);
}

// The row and the newest audit row of its key as one text, read back bare.
std::string leftBehind(MYSQL* m, int id)
{
    const std::string sql =
        "SELECT CONCAT_WS('|', l.Nome, h.Operacao, h.Entidade, h.Chave, h.Atributo, h.Valor, h.Tipo, h.Usuario,"
        " h.DataOperacao = CURRENT_DATE) FROM Linha l JOIN Historico.Historico h ON h.Entidade = 'Linha'"
        " AND h.Chave = l.Id WHERE l.Id = "
        + std::to_string(id) + " ORDER BY h.Id DESC LIMIT 1";
    return bareResult(m, sql).first;
}

// One post on each side, checked to leave the same row and audit row before either is timed.
bool samePost()
{
    MYSQL* m = bareConnect("kybench");
    const auto expected = [](int i) {
        const std::string name = "Linha editada " + std::to_string(i);
        return name + "|Alteracao|Linha|" + std::to_string(i % 1000 + 1) + "|Nome|" + name + "|1|1|1";
    };
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    TKyZDataSet ds;
    describe(ds);
    ds.Metadata().setFilter(QStringLiteral("Linha.Id <= 1000"));
    ds.Open();
    const int program = nextEdit();
    ds.setRecNo(program % 1000 + 1);
    ds.Edit();
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Linha editada %1").arg(program));
    ds.Post();
    const int bare = nextEdit();
    const std::string name = "Linha editada " + std::to_string(bare), key = std::to_string(bare % 1000 + 1);
    bareQuery(m, "START TRANSACTION");
    bareQuery(m, "UPDATE Linha SET Nome = '" + name + "' WHERE Id = " + key);
    bareQuery(m, "INSERT INTO Historico.Historico(Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, "
                 "HoraOperacao, Usuario) VALUES ('Alteracao','Linha',"
                     + key + ",'Nome','" + name + "',1,CURRENT_DATE,CURRENT_TIME,1)");
    bareQuery(m, "COMMIT");
    const std::string a = leftBehind(m, program % 1000 + 1), b = leftBehind(m, bare % 1000 + 1);
    mysql_close(m);
    if (a == expected(program) && b == expected(bare))
        return true;
    std::fprintf(stderr, "the post left '%s' (expected '%s'), the bare statements '%s' (expected '%s')\n", a.c_str(),
                 expected(program).c_str(), b.c_str(), expected(bare).c_str());
    return false;
}

// One measure of the program and its bare counterpart, with the goal the ratio line states; the
// post is also set beside its own six statements sent bare, to tell the round trips it adds from
// the cost of each.
const BenchPair Pares[] = {
    {"BM_ZDataSet_Open100k", BM_ZDataSet_Open100k, "BM_Bare_Fetch100k", BM_Bare_Fetch100k,
     "open of 100,000 rows      %.1f ms, %.3fx of the bare fetch (goal: within 1.3x)\n"},
    {"BM_ZDataSet_Post", BM_ZDataSet_Post, "BM_Bare_UpdateWithAudit", BM_Bare_UpdateWithAudit,
     "post of one edited row    %.3f ms, %.3fx of the bare update with its audit row (goal: within 1.2x)\n"},
    {"BM_ZDataSet_Post", BM_ZDataSet_Post, "BM_Bare_UpdateCheckedWithAudit", BM_Bare_UpdateCheckedWithAudit,
     "                          %.3f ms, %.3fx of the same six statements bare\n"},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepareData();
    if (!samePost())
        return 1;
    RatioReporter reporter;
    runPairs(Pares, &reporter);
    if (reporter.counters.count("bytes_per_row") && reporter.counters.count("raw_bytes_per_row"))
        std::printf("memory per row            %.0f bytes for %.0f raw bytes: %.2fx (goal: within 2x)\n",
                    reporter.counters["bytes_per_row"], reporter.counters["raw_bytes_per_row"],
                    reporter.counters["bytes_per_row"] / reporter.counters["raw_bytes_per_row"]);
    KyTestDb::shutdown();
    return 0;
}
