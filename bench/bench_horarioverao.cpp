// "Adicionar UF" of the daylight-saving registry: a state of 850 localities added to a period that
// lists none of them, the registry's routine (its row locked, one INSERT ... SELECT ... WHERE NOT
// EXISTS and the audit rows, one transaction) against one multi-row INSERT of the same rows written
// by hand on Connector/C and committed.
#include "BenchSupport.h"
#include "KyTestDb.h"
#include "uCadHorarioVerao.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The data, the manual INSERT and the row checks all follow this number; the printed line has it
// as text, which the static_assert in main guards.
constexpr int Localidades = 850;
constexpr int UF = 77;
constexpr int Periodo = 77;
// The localities take the consecutive ids 770001 to 770850, which lets the manual INSERT compute
// them without a query.
constexpr int PrimeiraLocalidade = 770001;

std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

void prepararDados()
{
    // Rows that others refer to come first: country and region, their link, the state, then its
    // localities. The period is stored without localities, so the first addition has all 850 to
    // insert.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (77, 'PAIS', 'PX')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (77, 'REGIAO')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (77, 77, 77)"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (%1, 'VX', 'VERAO', 77, 77)")
            .arg(UF),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT %1 + seq - 1, CONCAT('LOCALIDADE ', seq), %2"
                       " FROM seq_1_to_%3")
            .arg(PrimeiraLocalidade)
            .arg(UF)
            .arg(Localidades),
        QStringLiteral("INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal)"
                       " VALUES (%1, 'VERAO', '2030-11-01', '00:00', '2031-02-20', '23:59')")
            .arg(Periodo),
    });
}

// Stops the program on an error or a wrong row count, as a timing of partial work would mean
// nothing. A negative esperadas leaves the count unchecked. The count belongs to the last
// statement of the connection, so it is read before anything else is sent.
void executar(MYSQL* m, const std::string& sql, long long esperadas = -1)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    if (esperadas >= 0 && (long long)mysql_affected_rows(m) != esperadas) {
        std::fprintf(stderr, "%s: %lld rows, %lld expected\n", sql.c_str(), (long long)mysql_affected_rows(m),
                     esperadas);
        std::abort();
    }
}

// Outside the timed part: the rows an iteration added go, their count proving it did the whole work.
void restaurar(MYSQL* m, long long auditadas)
{
    // The caller says how many audit rows its side should have left. This runs on a connection
    // other than the timed one, so it also relies on that work being committed.
    executar(m, "DELETE FROM Historico.Historico WHERE Entidade = 'HorarioVeraoLocalidade' AND Operacao = 'Inclusao'",
             auditadas);
    executar(m, "DELETE FROM HorarioVeraoLocalidade WHERE HorarioVerao_Id = " + std::to_string(Periodo), Localidades);
    esperarExpurgo();
}

// The routine returns the number of localities added, and anything but 850 stops the run. The
// support connection is opened before the loop and used only while the clock is paused.
void BM_AdicionarUF_Sistema(benchmark::State& state)
{
    MYSQL* apoio = bareConnect("qbx");
    for (auto _ : state) {
        if (AdicionarLocalidadesUF(*conexao(), Periodo, UF) != Localidades)
            std::abort();
        state.PauseTiming();
        // The routine leaves two audit rows for each locality, 1,700 in all.
        restaurar(apoio, 2LL * Localidades);
        state.ResumeTiming();
    }
    mysql_close(apoio);
}

void BM_AdicionarUF_Manual(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    MYSQL* apoio = bareConnect("qbx");
    std::string inserir = "INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES ";
    // Built before the loop so that joining text is not timed. The first row has no comma:
    // "(77,770001)", then ",(77,770002)", up to 770850.
    for (int i = 0; i < Localidades; ++i)
        inserir += (i ? ",(" : "(") + std::to_string(Periodo) + "," + std::to_string(PrimeiraLocalidade + i) + ")";
    for (auto _ : state) {
        // The explicit transaction puts the cost of a commit into the manual time too.
        executar(m, "START TRANSACTION");
        executar(m, inserir, Localidades);
        executar(m, "COMMIT");
        state.PauseTiming();
        // The hand-written INSERT leaves no audit rows, so the cleanup expects to delete none.
        restaurar(apoio, 0);
        state.ResumeTiming();
    }
    mysql_close(apoio);
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so it has to be set before that.
    // The offscreen platform needs no display, and a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    const BenchPair par[] = {
        {"BM_AdicionarUF_Sistema", BM_AdicionarUF_Sistema, "BM_AdicionarUF_Manual", BM_AdicionarUF_Manual,
         "Adicionar UF     %.1f ms, %.3fx of one multi-row INSERT of the same 850 rows (goal: within 5x, under 2 s)\n"},
    };
    static_assert(Localidades == 850, "the line names the rows");
    runPairs(par);
    KyTestDb::shutdown();
    return 0;
}
