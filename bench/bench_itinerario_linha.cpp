// The itinerary chooser of the line registry confirmed on a line of 60 stops (every one of its
// 1,770 pairs chosen, with their audit rows) and "Limpar" removing them all again, against a bare
// loop of one INSERT (and one DELETE) per row of the same itineraries in one transaction on
// Connector/C, and against the program's own statements of each sent bare, checked first to write
// the same itineraries and audit rows.
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "KyTestDb.h"
#include "LinhaItinerarios.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Paradas = 60;
// Each stop pairs with the stops after it: 60 * 59 / 2 = 1,770. The summary lines in main carry
// that number as text, so a change of Paradas has to reach them too.
constexpr int Pares = Paradas * (Paradas - 1) / 2;
constexpr int Linha = 7001;
constexpr int Rota = 7001;
// Stop n has id 70000 + n, from 70001 to 70060.
constexpr int PrimeiraSecao = 70001;

// Opened on first use and then shared by the capture and the benchmarks that call the program's
// routines.
std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

void prepararDados()
{
    // The route's stop rows reuse the route's number as their first id, so stop n of the route is
    // row 7000 + n. The line runs from the first stop to the last, and its route link covers rows
    // 7001 to 7060, the whole route, which is what makes all 1,770 pairs available. Distance grows
    // by 10 and time by 9 per stop, from 0 at the first.
    KyTestDb::instance().exec({
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome) SELECT %1 + seq - 1, CONCAT('B', LPAD(seq, 3, '0')),"
            " CONCAT('PARADA ', seq) FROM seq_1_to_%2")
            .arg(PrimeiraSecao)
            .arg(Paradas),
        QStringLiteral("INSERT INTO Rota (Id, Descricao, Tipo) VALUES (%1, 'ROTA DE 60 PARADAS', 'Rodoviário')")
            .arg(Rota),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso)"
                       " SELECT %1 + seq - 1, %1, %2 + seq - 1, (seq - 1) * 10, (seq - 1) * 9 FROM seq_1_to_%3")
            .arg(Rota)
            .arg(PrimeiraSecao)
            .arg(Paradas),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
            " VALUES (%1, '70001', NULL, %2, %3, 'Rodoviário')")
            .arg(Linha)
            .arg(PrimeiraSecao)
            .arg(PrimeiraSecao + Paradas - 1),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                       " ComplementoRotaFinal_Id) VALUES (%1, %2, %2, %3)")
            .arg(Linha)
            .arg(Rota)
            .arg(Rota + Paradas - 1),
    });
}

// An error stops the program with the statement and the server's message, so a benchmark never
// goes on after a failed write.
void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
}

// Meant for a query that returns one row with a non-null number in its first column, such as a
// COUNT; the row is read without a check. Storing and freeing the result leaves the connection
// ready for the next command.
long long contar(MYSQL* m, const std::string& sql)
{
    executar(m, sql);
    MYSQL_RES* r = mysql_store_result(m);
    MYSQL_ROW row = mysql_fetch_row(r);
    const long long n = std::atoll(row[0]);
    mysql_free_result(r);
    return n;
}

const std::string SItinerarios = "SELECT COUNT(*) FROM ItinerarioLinha WHERE Linha_Id = " + std::to_string(Linha);

// Outside the timed part: the line without itineraries (and their audit rows), or with all of
// them, each checked whole. The numbering starts again, so the rows written next take the same
// ids every time and a replayed "Limpar" removes them by those ids.
void esvaziar(MYSQL* m)
{
    // The audit rows are chosen by entity and not by line, so those of other lines' itineraries
    // would go as well.
    executar(m, "DELETE FROM Historico.Historico WHERE Entidade = 'ItinerarioLinha'");
    executar(m, "DELETE FROM ItinerarioLinha WHERE Linha_Id = " + std::to_string(Linha));
    // Has to follow the DELETE, because InnoDB does not set the counter below the highest id still
    // stored. ALTER TABLE also waits for open transactions that use the table, so the timed side
    // must have finished its own.
    executar(m, "ALTER TABLE ItinerarioLinha AUTO_INCREMENT = 1");
}

// The first index stays below the second, so a pair follows the direction of the route and none
// repeats: it starts at 70001 and 70002 and ends at 70059 and 70060, 1,770 in all.
std::vector<std::pair<int, int>> paresManuais()
{
    std::vector<std::pair<int, int>> r;
    for (int a = 0; a < Paradas; ++a)
        for (int b = a + 1; b < Paradas; ++b)
            r.push_back({PrimeiraSecao + a, PrimeiraSecao + b});
    return r;
}

void BM_Escolher_Sistema(benchmark::State& state)
{
    MYSQL* apoio = bareConnect("qbx");
    // Other benchmarks can leave audit rows from their refills, so the first iteration needs this
    // cleanup as well as the later ones.
    esvaziar(apoio);
    const std::vector<TParItinerario> pares = ParesItinerario(*conexao(), Linha);
    // With fewer pairs than expected the ratio to the manual loop would compare different amounts
    // of work.
    if (int(pares.size()) != Pares)
        std::abort();
    for (auto _ : state) {
        const TGravacaoItinerarios r = GravarItinerarios(*conexao(), Linha, pares);
        state.PauseTiming();
        // The rows are counted through the second connection, which sees them only once the
        // program has committed, so this checks the commit as well as the returned number.
        if (r.Incluidos != Pares || contar(apoio, SItinerarios) != Pares)
            std::abort();
        esvaziar(apoio);
        state.ResumeTiming();
    }
    mysql_close(apoio);
}

// An iteration can clear the line only once, so the itineraries are written again before it with
// the clock paused; only LimparItinerariosSemPiso is timed.
void BM_Limpar_Sistema(benchmark::State& state)
{
    MYSQL* apoio = bareConnect("qbx");
    const std::vector<TParItinerario> pares = ParesItinerario(*conexao(), Linha);
    for (auto _ : state) {
        state.PauseTiming();
        esvaziar(apoio);
        GravarItinerarios(*conexao(), Linha, pares);
        state.ResumeTiming();
        const int removidos = LimparItinerariosSemPiso(*conexao(), Linha);
        state.PauseTiming();
        if (removidos != Pares || contar(apoio, SItinerarios) != 0)
            std::abort();
        // The clock must run again at the end of the iteration: the next one starts by pausing it,
        // and the library itself stops it after the last.
        state.ResumeTiming();
    }
    mysql_close(apoio);
}

// Sends 1,770 separate INSERTs, a round trip for each, between one START TRANSACTION and one
// COMMIT. The pairs are listed beforehand, but the text of each statement is built inside the
// timed part.
void BM_Insercao_Manual(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    MYSQL* apoio = bareConnect("qbx");
    esvaziar(apoio);
    const std::vector<std::pair<int, int>> pares = paresManuais();
    for (auto _ : state) {
        executar(m, "START TRANSACTION");
        // Starts again in each iteration, so positions run from 1 to 1,770 in the order of the
        // pairs.
        int posicao = 0;
        for (const auto& [a, b] : pares)
            executar(m,
                     "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
                     " VALUES ("
                         + std::to_string(Linha) + ", " + std::to_string(a) + ", " + std::to_string(b) + ", "
                         + std::to_string(++posicao) + ")");
        executar(m, "COMMIT");
        state.PauseTiming();
        if (contar(apoio, SItinerarios) != Pares)
            std::abort();
        esvaziar(apoio);
        state.ResumeTiming();
    }
    mysql_close(apoio);
    mysql_close(m);
}

// Deletes by line and pair of stops, so it needs no ids. The rows are written by the program's own
// routine with the clock paused, giving it the same starting rows as the system's "Limpar".
void BM_Exclusao_Manual(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    MYSQL* apoio = bareConnect("qbx");
    const std::vector<std::pair<int, int>> pares = paresManuais();
    const std::vector<TParItinerario> todos = ParesItinerario(*conexao(), Linha);
    for (auto _ : state) {
        state.PauseTiming();
        esvaziar(apoio);
        GravarItinerarios(*conexao(), Linha, todos);
        state.ResumeTiming();
        executar(m, "START TRANSACTION");
        for (const auto& [a, b] : pares)
            executar(m, "DELETE FROM ItinerarioLinha WHERE Linha_Id = " + std::to_string(Linha)
                            + " AND SeccionamentoInicial_Id = " + std::to_string(a)
                            + " AND SeccionamentoFinal_Id = " + std::to_string(b));
        executar(m, "COMMIT");
        state.PauseTiming();
        if (contar(apoio, SItinerarios) != 0)
            std::abort();
        state.ResumeTiming();
    }
    mysql_close(apoio);
    mysql_close(m);
}

// The program's own statements of the chooser (from no itinerary) and of "Limpar" (from all of
// them), each with its values written in, and the line's itineraries and audit rows they leave.
std::vector<std::string> ComandosEscolher, ComandosLimpar;

std::string estado(MYSQL* m)
{
    // Gives one text to compare: the count, a hash of the pairs with their positions, and the
    // number of audit rows. Sorting by pair keeps the order of writing out of the hash. On an
    // empty line the hash is null, and IFNULL keeps that from turning the whole CONCAT null, so
    // the text begins "0:/".
    executar(m, "SELECT CONCAT(COUNT(*), ':', IFNULL(MD5(GROUP_CONCAT(SeccionamentoInicial_Id, '-',"
                " SeccionamentoFinal_Id, '-', Position ORDER BY SeccionamentoInicial_Id, SeccionamentoFinal_Id)), ''),"
                " '/', (SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'ItinerarioLinha'))"
                " FROM ItinerarioLinha WHERE Linha_Id = "
                    + std::to_string(Linha));
    MYSQL_RES* r = mysql_store_result(m);
    MYSQL_ROW row = mysql_fetch_row(r);
    std::string e = row[0];
    mysql_free_result(r);
    return e;
}

// Both writes captured from the program and replayed bare from the same state: the same
// itineraries and as many audit rows.
bool capturar()
{
    MYSQL* m = bareConnect("qbx");
    const std::vector<TParItinerario> pares = ParesItinerario(*conexao(), Linha);
    esvaziar(m);
    // The routine really runs while its statements are captured, so the state read next is the one
    // it left.
    ComandosEscolher = capturarComandos(*conexao(), [&] { GravarItinerarios(*conexao(), Linha, pares); });
    const std::string escolhido = estado(m);
    // Removed between the two writes so that the second state counts the audit rows of "Limpar"
    // alone.
    executar(m, "DELETE FROM Historico.Historico WHERE Entidade = 'ItinerarioLinha'");
    ComandosLimpar = capturarComandos(*conexao(), [&] { LimparItinerariosSemPiso(*conexao(), Linha); });
    const std::string limpo = estado(m);
    // Besides emptying the line, this restarts the ids. The replayed chooser then creates the rows
    // under the ids that the captured "Limpar" statements name.
    esvaziar(m);
    repetirComandos(m, ComandosEscolher);
    const std::string escolhidoBare = estado(m);
    executar(m, "DELETE FROM Historico.Historico WHERE Entidade = 'ItinerarioLinha'");
    repetirComandos(m, ComandosLimpar);
    const std::string limpoBare = estado(m);
    esvaziar(m);
    mysql_close(m);
    // Equal states are not enough, since two runs that wrote nothing would also agree. The
    // chooser's state must begin with "1770:" and that of "Limpar" with "0:"; rfind from position
    // 0 tests just the beginning of the text.
    const bool igual = escolhido == escolhidoBare && limpo == limpoBare
                       && escolhido.rfind(std::to_string(Pares) + ":", 0) == 0 && limpo.rfind("0:", 0) == 0;
    if (!igual)
        std::fprintf(stderr, "the replayed writes differ: chooser %s / %s, Limpar %s / %s\n", escolhido.c_str(),
                     escolhidoBare.c_str(), limpo.c_str(), limpoBare.c_str());
    return igual;
}

// Replays the list that capturar filled, so it depends on main having called that first. Each
// round starts from an empty line with its numbering restarted, the state in which the statements
// were captured.
void BM_Escolher_MesmasInstrucoes(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    MYSQL* apoio = bareConnect("qbx");
    esvaziar(apoio);
    for (auto _ : state) {
        repetirComandos(m, ComandosEscolher);
        state.PauseTiming();
        if (contar(apoio, SItinerarios) != Pares)
            std::abort();
        esvaziar(apoio);
        state.ResumeTiming();
    }
    // Shows how many statements one iteration sends, to be read beside its time.
    state.counters["statements"] = double(ComandosEscolher.size());
    mysql_close(apoio);
    mysql_close(m);
}

void BM_Limpar_MesmasInstrucoes(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    MYSQL* apoio = bareConnect("qbx");
    const std::vector<TParItinerario> todos = ParesItinerario(*conexao(), Linha);
    for (auto _ : state) {
        state.PauseTiming();
        esvaziar(apoio);
        // Written right after the numbering restarts, so the rows get the ids that the captured
        // statements delete. With other ids the replay would leave rows behind and the count below
        // would stop the run.
        GravarItinerarios(*conexao(), Linha, todos);
        state.ResumeTiming();
        repetirComandos(m, ComandosLimpar);
        state.PauseTiming();
        if (contar(apoio, SItinerarios) != 0)
            std::abort();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(ComandosLimpar.size());
    mysql_close(apoio);
    mysql_close(m);
}

// The warm-up runs are not counted, which keeps the first, slower accesses out of the result. Real
// time includes the wait for the server, where most of the work happens.
BENCHMARK(BM_Escolher_Sistema)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Insercao_Manual)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Limpar_Sistema)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Exclusao_Manual)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Escolher_MesmasInstrucoes)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Limpar_MesmasInstrucoes)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepararDados();
    // Comes after the data, which it needs, and before the benchmarks, two of which replay its
    // lists. If the replay leaves a different state, the program ends with 1 and measures nothing.
    if (!capturar())
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Divides the system's time by the manual one, so 30 ms against 12 ms prints 2.500x. A pair in
    // which either side has no time above zero prints no line.
    const auto razao = [&](const char* rotulo, const char* sistema, const char* manual, const char* base) {
        const double s = reporter.time(sistema), m = reporter.time(manual);
        if (s > 0 && m > 0)
            std::printf("%-22s %.3fx of %s (goal: within 3x)\n", rotulo, s / m, base);
    };
    razao("Itinerary chooser", "BM_Escolher_Sistema", "BM_Insercao_Manual",
          "a bare INSERT loop of the 1,770 rows in one transaction");
    // "Limpar" is set against two loops: the INSERTs that would create its rows and the DELETEs
    // that would remove them.
    razao("Limpar", "BM_Limpar_Sistema", "BM_Insercao_Manual",
          "a bare INSERT loop of the 1,770 rows in one transaction");
    razao("Limpar (vs. deletes)", "BM_Limpar_Sistema", "BM_Exclusao_Manual",
          "a bare DELETE loop of the 1,770 rows in one transaction");
    // Both sides send the same statements, so this ratio shows what the program adds around them;
    // the line states no goal.
    const auto mesmas = [&](const char* rotulo, const char* sistema, const char* bare, std::size_t comandos) {
        const double s = reporter.time(sistema), b = reporter.time(bare);
        if (s > 0 && b > 0)
            std::printf("%-22s %.3fx of its own %zu statements sent bare, checked to write the same rows\n", rotulo,
                        s / b, comandos);
    };
    mesmas("Itinerary chooser", "BM_Escolher_Sistema", "BM_Escolher_MesmasInstrucoes", ComandosEscolher.size());
    mesmas("Limpar", "BM_Limpar_Sistema", "BM_Limpar_MesmasInstrucoes", ComandosLimpar.size());
    KyTestDb::shutdown();
    return 0;
}
