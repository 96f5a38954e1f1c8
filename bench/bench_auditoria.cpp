// The audit browser and the personal-data access-log report over large tables: the plain browser by
// entity and key over 10,000,000 audit rows against a WHERE hand-written from the given conditions
// with the same index (and, for comparison, the "(:X IS NULL OR ...)" form the conditions were once
// written in); the report of one month over 1,000,000 log rows against the hand-written range query.
// Both run on bare Connector/C besides the program's data layer. The rows are generated once into a
// server data directory of their own below the build folder, kept between runs.
#include "AuditoriaHistorico.h"
#include "BenchSupport.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "LogsSistema.h"
#include "SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// prepararDados() reaches this total with ten batches of 1,000,000 written out in its loop and its
// sequence table, so a change here needs the same change there; a higher figure alone would make
// it generate again on each start.
constexpr long long LinhasHistorico = 10000000;
constexpr int Entidades = 20;
// With 20 entities this makes 1,000,000 pairs of entity and key, the size of one batch, so the ten
// batches leave ten audit rows for each pair.
constexpr int ChavesPorEntidade = 50000;
constexpr long long LinhasLGPD = 1000000;
constexpr int Secoes = 40;

QString pastaDados()
{
    return KyTestDb::buildDir() + QStringLiteral("/benchdata/auditoria");
}

// Runs the server script and returns what it wrote to standard output, trimmed; for start, main
// takes that as the socket's path. Its error output goes straight to the terminal.
QString dbserver(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(KyTestDb::sourceDir() + QStringLiteral("/scripts/dbserver"), args);
    // Waits up to ten minutes. A script that does not start, does not end in time or returns
    // non-zero ends the program, as nothing can be measured without the server.
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "scripts/dbserver %s failed\n", qPrintable(args.join(QLatin1Char(' '))));
        std::abort();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Filled by main from the script's answer. It has to be set before the first call of conexao() or
// bare(), which read it when they connect.
QString& soquete()
{
    static QString s;
    return s;
}

// The connection of the program's data layer, opened on first use and kept for later calls. It is
// held by reference so that main can reset it, after which another call would connect anew.
std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c;
    if (!c) {
        c = std::make_unique<SqlConnection>();
        SqlConnectionParams p;
        p.socket = soquete();
        p.user = QStringLiteral("root");
        p.database = QStringLiteral("qbx");
        p.characterSet = QStringLiteral("utf8mb4");
        c->setParams(p);
        c->Connect();
    }
    return c;
}

// The raw connection for the reference queries and for generating the data, opened once on first
// use with the same socket, user, database and character set as conexao().
MYSQL* bare()
{
    static MYSQL* m = [] {
        MYSQL* c = mysql_init(nullptr);
        mysql_options(c, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        const QByteArray sock = soquete().toUtf8();
        if (!mysql_real_connect(c, nullptr, "root", "", "qbx", 0, sock.constData(), CLIENT_MULTI_RESULTS)) {
            std::fprintf(stderr, "connect: %s\n", mysql_error(c));
            std::abort();
        }
        return c;
    }();
    return m;
}

// Leaves any result set pending, so a caller that sends a SELECT must fetch it before the next
// command on this connection, as contar() does.
void executar(const char* sql)
{
    if (mysql_query(bare(), sql) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(bare()));
        std::abort();
    }
}

long long contar(const char* sql)
{
    executar(sql);
    MYSQL_RES* r = mysql_store_result(bare());
    MYSQL_ROW row = mysql_fetch_row(r);
    // A query without a row, or whose first column is NULL, counts as 0.
    const long long n = row && row[0] ? std::atoll(row[0]) : 0;
    mysql_free_result(r);
    return n;
}

// Once per data directory: the audit rows of 20 entities of 50,000 keys each, and a year of
// access-log rows over 40 sections (each on two poles of one CEEM) and 1,000 persons.
void prepararDados()
{
    // Fewer rows than planned means a new data directory or a generation that was interrupted.
    // Either way the table is emptied and filled from the start, so a partial set is never topped
    // up.
    if (contar("SELECT COUNT(*) FROM Historico.Historico") < LinhasHistorico) {
        std::fprintf(stderr, "generating %lld audit rows (once)...\n", LinhasHistorico);
        executar("DELETE FROM Historico.Historico");
        // The browser's query joins Usuarios with an inner join, so without user 1 it would find
        // no audit row. The update of Nome to itself lets the statement run again over an existing
        // user.
        executar("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (1, 'Bench', 'BENCH', 'U') "
                 "ON DUPLICATE KEY UPDATE Nome = Nome");
        // The ten batches insert the same entities, keys and dates; the number of the batch only
        // feeds the progress message. Row 350007 of a batch is Entidade7 (350007 DIV 50000 = 7),
        // key 7 and day 17 after 2020-01-01 (350007 DIV 20000). The last row, 1000000, wraps round
        // to Entidade0 and key 0, the pair that a sequence starting at 1 would otherwise leave
        // out.
        for (int lote = 0; lote < 10; ++lote) {
            const std::string sql =
                "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, "
                "HoraOperacao, Usuario) SELECT 'Alteracao', CONCAT('Entidade', (s.seq DIV "
                + std::to_string(ChavesPorEntidade) + ") MOD " + std::to_string(Entidades) + "), s.seq MOD "
                + std::to_string(ChavesPorEntidade)
                + ", 'Nome', CONCAT('valor ', s.seq), 1, DATE_ADD('2020-01-01', INTERVAL s.seq DIV 20000 DAY), "
                  "'10:00:00', 1 FROM seq_1_to_1000000 s";
            executar(sql.c_str());
            std::fprintf(stderr, "  %d/10\n", lote + 1);
        }
    }
    if (contar("SELECT COUNT(*) FROM LogSistemaLGPD") < LinhasLGPD) {
        std::fprintf(stderr, "generating %lld access-log rows (once)...\n", LinhasLGPD);
        executar("DELETE FROM LogSistemaLGPD");
        // Links go before poles and poles before the CEEM, so that no row is left pointing to a
        // deleted one.
        executar("DELETE FROM PoloSeccionamento");
        executar("DELETE FROM Polo");
        executar("DELETE FROM CEEM");
        executar("INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (1, 10, 'CEEM BENCH')");
        executar("INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (1, 'POLO 1', 1), (2, 'POLO 2', 1)");
        executar("INSERT IGNORE INTO Seccionamento (Id, Codigo, Nome) SELECT seq, LPAD(seq, 4, '0'), "
                 "CONCAT('AGENCIA ', seq) FROM seq_1_to_40");
        // Puts each of the 40 sections on both poles, which makes the report's joins return two
        // rows for each log row.
        executar(
            "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) SELECT p.Id, s.seq FROM Polo p, seq_1_to_40 s");
        executar("INSERT IGNORE INTO Pessoa (Id, Nome) SELECT seq, CONCAT('PESSOA ', seq) FROM seq_1_to_1000");
        // Rows are 31 seconds apart, so 1,000,000 of them spread over 31,000,000 seconds, nearly
        // 359 days from 2023-01-01. June gets 83,613 of them.
        executar("INSERT INTO LogSistemaLGPD (Pessoa_Id, Usuario_Id, Seccionamento_Id, Sistema, Operacao, Texto, "
                 "DataHoraRegistro) SELECT 1 + s.seq MOD 1000, 1, 1 + s.seq MOD 40, 'Tramela ZoriDiruvi', "
                 "'LGPD - Visualizou o cadastro', NULL, DATE_ADD('2023-01-01', INTERVAL s.seq * 31 SECOND) "
                 "FROM seq_1_to_1000000 s");
    }
}

// ---- The plain audit browser by entity and key ----

int g_chave = 0;

TFiltroHistorico filtroHistorico()
{
    // Each call moves on to another key: 0, 7919, 15838 and so on, with the eighth call giving
    // 55433 modulo 50000 = 5433. As 7919 shares no factor with 50,000, the walk passes through the
    // whole range of keys before one repeats. The three browser benchmarks advance the same
    // counter.
    return {.Entidade = QStringLiteral("Entidade7"), .Chave = (g_chave++ * 7919) % ChavesPorEntidade};
}

void BM_Historico_Sistema(benchmark::State& state)
{
    std::size_t linhas = 0;
    for (auto _ : state) {
        auto q = BuscarHistorico(*conexao(), filtroHistorico());
        linhas += std::size_t(q->RecordCount());
    }
    // Average rows per search. The data holds ten for each entity and key, so another figure means
    // that the search or the data has changed.
    state.counters["linhas"] = double(linhas) / double(state.iterations());
}
BENCHMARK(BM_Historico_Sistema)->Unit(benchmark::kMillisecond);

// Uses only the entity and the key of the filter; a condition added to filtroHistorico() would
// have to be written here too, or the two sides would search for different things.
std::string sqlManual(const TFiltroHistorico& f)
{
    return "SELECT Historico.DataOperacao, Historico.HoraOperacao, Historico.Operacao, Historico.Entidade, "
           "Historico.Atributo, Historico.Chave, Historico.Valor, Usuarios.Nome FROM Historico.Historico "
           "JOIN Usuarios ON Usuarios.IdUser = Historico.Historico.Usuario WHERE Historico.Entidade = '"
           + f.Entidade.toStdString() + "' AND Historico.Chave = " + std::to_string(f.Chave.toInt())
           + " ORDER BY Historico.Id DESC LIMIT 5000";
}

void BM_Historico_Manual(benchmark::State& state)
{
    // The text is put together inside the loop because the key changes with each iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(bare(), sqlManual(filtroHistorico()).c_str()));
}
BENCHMARK(BM_Historico_Manual)->Unit(benchmark::kMillisecond);

// The conditions as "(:X IS NULL OR col = :X)", every one present, on the same connection.
void BM_Historico_CondicoesNulas(benchmark::State& state)
{
    for (auto _ : state) {
        // Kept in a variable because the key appears twice in the statement, and a second call of
        // filtroHistorico() would give the next key.
        const TFiltroHistorico f = filtroHistorico();
        // Conditions that were not given have NULL written in both places, so their first half is
        // true and they filter nothing; entity and key alone restrict the rows.
        const std::string sql =
            "SELECT Historico.DataOperacao, Historico.HoraOperacao, Historico.Operacao, Historico.Entidade, "
            "Historico.Atributo, Historico.Chave, Historico.Valor, Usuarios.Nome FROM Historico.Historico "
            "JOIN Usuarios ON Usuarios.IdUser = Historico.Historico.Usuario WHERE Historico.Entidade = '"
            + f.Entidade.toStdString()
            + "' AND (NULL IS NULL OR Historico.Atributo = NULL) AND (NULL IS NULL OR Historico.DataOperacao = NULL) "
              "AND ((NULL IS NULL AND NULL IS NULL) OR Historico.DataOperacao BETWEEN NULL AND NULL) "
              "AND (NULL IS NULL OR Historico.Operacao = NULL) AND ('"
            + std::to_string(f.Chave.toInt()) + "' IS NULL OR Historico.Chave = '" + std::to_string(f.Chave.toInt())
            + "') ORDER BY Historico.Id DESC LIMIT 5000";
        benchmark::DoNotOptimize(bareFetch(bare(), sql.c_str()));
    }
}
// Serves for comparison only, so it runs a fixed three iterations.
BENCHMARK(BM_Historico_CondicoesNulas)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- The access-log report of one month ----

const TFiltroLogLGPD MesLGPD{.DataInicial = TDateTime::fromDate(2023, 6, 1),
                             .DataFinal = TDateTime::fromDate(2023, 6, 30)};

void BM_LGPD_Sistema(benchmark::State& state)
{
    std::size_t linhas = 0;
    for (auto _ : state) {
        auto q = BuscarLogLGPD(*conexao(), MesLGPD);
        linhas += std::size_t(q->RecordCount());
    }
    // Should match the rows of the hand-written query: 83,613 log rows of June, doubled by the two
    // poles of each section, make 167,226.
    state.counters["linhas"] = double(linhas) / double(state.iterations());
}
BENCHMARK(BM_LGPD_Sistema)->Unit(benchmark::kMillisecond);

void BM_LGPD_Manual(benchmark::State& state)
{
    // The upper limit is the first day of July, excluded, so that 30 June counts up to its last
    // second; a limit of 2023-06-30 would stop at its midnight. Person, pole and CEEM are left
    // joins and may be missing, while user and section must exist.
    const char* sql =
        "SELECT LogSistemaLGPD.Id, LogSistemaLGPD.Sistema, LogSistemaLGPD.Operacao, LogSistemaLGPD.Texto, "
        "LogSistemaLGPD.Mensagem, LogSistemaLGPD.IP, LogSistemaLGPD.DataHoraRegistro, Pessoa.Id AS Pessoa_Id, "
        "Pessoa.Nome AS Pessoa_Nome, LogSistemaLGPD.Usuario_Id, Usuarios.Nome AS Usuario_Nome, Seccionamento.Id AS "
        "Seccionamento_Id, Seccionamento.Codigo AS Seccionamento_Codigo, CONCAT(Seccionamento.Codigo, ' - ', "
        "Seccionamento.Nome) AS Seccionamento_Nome, CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS Seccionamento_CEEM "
        "FROM LogSistemaLGPD LEFT JOIN Pessoa ON Pessoa.Id = LogSistemaLGPD.Pessoa_Id JOIN Usuarios ON Usuarios.IdUser "
        "= LogSistemaLGPD.Usuario_Id JOIN Seccionamento ON Seccionamento.Id = LogSistemaLGPD.Seccionamento_Id LEFT "
        "JOIN "
        "PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id LEFT JOIN Polo ON Polo.Id = "
        "PoloSeccionamento.Polo_Id LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id WHERE LogSistemaLGPD.DataHoraRegistro >= "
        "'2023-06-01' AND LogSistemaLGPD.DataHoraRegistro < '2023-07-01' ORDER BY LogSistemaLGPD.DataHoraRegistro";
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(bare(), sql));
}
BENCHMARK(BM_LGPD_Manual)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Creates the parent folder only; the data directory itself is left to the script.
    QDir().mkpath(QFileInfo(pastaDados()).path());
    // Comes before prepararDados(), whose first count already opens the bare connection through
    // this socket.
    soquete() = dbserver({QStringLiteral("start"), pastaDados()});
    prepararDados();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_Historico_Sistema"), manual = reporter.time("BM_Historico_Manual");
    const double nulas = reporter.time("BM_Historico_CondicoesNulas");
    // A benchmark that did not run has no time, so its line is left out instead of dividing by
    // zero.
    if (sistema > 0 && manual > 0)
        std::printf("audit browser        %.3fx of the hand-written WHERE of the given conditions (goal: within 2x)\n",
                    sistema / manual);
    if (nulas > 0 && manual > 0)
        std::printf("                     the \"(:X IS NULL OR ...)\" form takes %.1fx the hand-written WHERE\n",
                    nulas / manual);
    const double lgpd = reporter.time("BM_LGPD_Sistema"), lgpdManual = reporter.time("BM_LGPD_Manual");
    if (lgpd > 0 && lgpdManual > 0)
        std::printf("LGPD report, a month %.3fx of the hand-written range query (goal: within 1.5x)\n",
                    lgpd / lgpdManual);
    // Closed by hand because the static pointer would otherwise let go of the connection only at
    // the program's exit, with the server already stopped.
    conexao().reset();
    // Stops the server but leaves its data directory in place, which lets the next run skip the
    // generation.
    dbserver({QStringLiteral("stop"), pastaDados()});
    return 0;
}
