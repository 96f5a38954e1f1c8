// The trip update engine over 500 confirmed trips of 20 stops, each run in one transaction: the
// audited time update (a dataset post and an audit row per changed stop) against a prepared UPDATE
// and audit INSERT per stop on bare Connector/C, and the plain stop copy against a prepared UPDATE
// per stop.
#include "BenchSupport.h"
#include "ModuloBench.h"
#include "DataModule.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "SqlTransaction.h"
#include "uAtualizarViagem.h"

#include <QApplication>
#include <QList>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// With 20 stops a trip, a run covers 10,000 rows of ViagemItem.
constexpr int Viagens = 500;
// Has to stay below 100: stop Ids are trip * 100 + stop, and would collide between trips from
// there on.
constexpr int Paradas = 20;
QList<int> g_viagens;

// Builds one line, route and timetable shared by the 500 trips, and leaves the trips' Ids in
// g_viagens for the engine's calls.
void prepararDados()
{
    // The stops are chained by equal numbers: section, route complement, distance and time row and
    // timetable item n all belong to stop n. ViagemItem.Id is trip * 100 + stop, which bare()
    // relies on to address the rows without a query: stop 5 of trip 3 is Id 305, with a TempoTotal
    // of (5 - 1) * 12 = 48 minutes. Trip n leaves n days after 2030-01-01, so no two share a date.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) SELECT seq, LPAD(seq, 4, '0'),"
                       " CONCAT('S', seq), 1 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'B', 'B')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')"),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
            " VALUES (1, '00001', 1, 1, %1, 'Rodoviário')")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'B')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) SELECT seq, 1, seq,"
                       " seq * 10 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                       " KmTotal, TempoPercurso) SELECT 1, seq, 'Ida', seq * 10, seq * 10, seq * 12 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Seccionamento_Id_Referencia, Confirmado)"
                       " VALUES (1, 1, 'Ida', '08:00', 1, 1)"),
        QStringLiteral("INSERT INTO Vigencia (Id, ObsInicial) VALUES (1, 'B')"),
        QStringLiteral("INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) SELECT seq, 1, seq FROM"
                       " seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) SELECT seq, 1 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado) SELECT"
                       " seq, 1, DATE_ADD('2030-01-01', INTERVAL seq DAY), '08:00', 1, 1 FROM seq_1_to_%1")
            .arg(Viagens),
        QStringLiteral("INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal) SELECT"
                       " v.seq * 100 + p.seq, v.seq, p.seq, (p.seq - 1) * 12 FROM seq_1_to_%1 v, seq_1_to_%2 p")
            .arg(Viagens)
            .arg(Paradas),
    });
    for (int i = 1; i <= Viagens; ++i)
        g_viagens << i;
}

// Moves every stop's time so that the next run has a change to write and audit.
void desalinhar()
{
    // One minute more on each stop is enough: stop 5 goes from 48 to 49, so recalculating its time
    // finds a difference.
    KyTestDb::instance().exec({QStringLiteral("UPDATE ViagemItem SET TempoTotal = TempoTotal + 1")});
}

// Each run starts with the server's purge of the runs before it done: interleaved, whichever side
// ran before would otherwise leave its 10,000 changed rows to be purged during this one.
void antesDaRodada(benchmark::State& state, bool desalinhado)
{
    // Preparation stays out of the clock; just what follows ResumeTiming is measured.
    state.PauseTiming();
    if (desalinhado)
        desalinhar();
    // Comes after the shift of the times, because that UPDATE itself leaves 10,000 old row
    // versions for the server to purge.
    esperarExpurgo();
    state.ResumeTiming();
}

void BM_AtualizarTempo_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        antesDaRodada(state, true);
        // Opened after the untimed preparation and committed inside the loop, so that the commit
        // is timed here as COMMIT is on the bare side.
        SqlTransaction t(DM->Connection);
        TAtualizarViagem::ClassAtualizarTempo(g_viagens, true);
        t.commit();
    }
}

void BM_AtualizarItem_V2_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        // The times are not shifted here: the copy starts from the stops as the previous run left
        // them.
        antesDaRodada(state, false);
        SqlTransaction t(DM->Connection);
        TAtualizarViagem::ClassAtualizarItem_V2(g_viagens, true);
        t.commit();
    }
}

// A prepared statement run with integer parameters.
class Bare {
public:
    // Takes the number of parameters from the prepared statement and sizes both vectors once. They
    // are not resized later, so the addresses that run() puts in the binds stay valid.
    Bare(MYSQL* m, const char* sql) : m_stmt(mysql_stmt_init(m))
    {
        if (mysql_stmt_prepare(m_stmt, sql, (unsigned long)std::strlen(sql)) != 0)
            falhar();
        m_params.resize(mysql_stmt_param_count(m_stmt));
        m_values.resize(m_params.size());
    }
    ~Bare() { mysql_stmt_close(m_stmt); }
    // Takes the values in the order of the question marks and needs at least one for each; further
    // ones are ignored.
    void run(const std::vector<long long>& values)
    {
        for (std::size_t i = 0; i < m_params.size(); ++i) {
            m_values[i] = values[i];
            // Clearing the bind first leaves its null indicator and unsigned flag unset, so the
            // value goes as a signed, non-null 64-bit integer.
            m_params[i] = MYSQL_BIND{};
            m_params[i].buffer_type = MYSQL_TYPE_LONGLONG;
            m_params[i].buffer = &m_values[i];
        }
        mysql_stmt_bind_param(m_stmt, m_params.data());
        if (mysql_stmt_execute(m_stmt) != 0)
            falhar();
    }

private:
    // Ends the program instead of returning, since a statement that failed would otherwise be
    // timed as a very quick one.
    [[noreturn]] void falhar()
    {
        std::fprintf(stderr, "stmt: %s\n", mysql_stmt_error(m_stmt));
        std::abort();
    }
    MYSQL_STMT* m_stmt;
    std::vector<MYSQL_BIND> m_params;
    std::vector<long long> m_values;
};

// Meant for statements without a result set, such as those that open and close the transaction: no
// result is fetched here, and pending rows would block the connection's next command.
void executar(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
}

// The reference for both engine calls: the same stops in one transaction, with an audit INSERT
// after each UPDATE when auditar is true. Statements are prepared once, outside the timed loop.
void bare(benchmark::State& state, bool auditar)
{
    MYSQL* m = bareConnect("qbx");
    {
        Bare update(m, "UPDATE ViagemItem SET TempoTotal = ?, TempoParada = ? WHERE Id = ?");
        Bare audit(m, "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao,"
                      " HoraOperacao, Usuario) VALUES ('Alteracao', 'ViagemItem', ?, 'TempoTotal', ?, 3, CURRENT_DATE,"
                      " CURRENT_TIME, ?)");
        for (auto _ : state) {
            antesDaRodada(state, false);
            executar(m, "START TRANSACTION");
            for (int v = 1; v <= Viagens; ++v)
                for (int p = 1; p <= Paradas; ++p) {
                    const long long id = v * 100LL + p;
                    // Stop 5 of trip 3 sends 48, 0 and 305: the time that prepararDados() gave it,
                    // no stopping time and its Id.
                    update.run({(p - 1) * 12LL, 0, id});
                    // The audit row takes the stop's Id as key, the new time as value and 7 as
                    // user, the same user that main puts in the session for the engine's side.
                    if (auditar)
                        audit.run({id, (p - 1) * 12LL, 7});
                }
            executar(m, "COMMIT");
        }
    }
    // The inner block has ended by now, so both statements are closed before their connection.
    mysql_close(m);
}

void BM_AtualizarTempo_Bare(benchmark::State& state)
{
    bare(state, true);
}

void BM_AtualizarItem_V2_Bare(benchmark::State& state)
{
    bare(state, false);
}

// One iteration is already a whole transaction over 10,000 stops, so the count is fixed at one
// instead of being left to the library to raise.
BENCHMARK(BM_AtualizarTempo_Sistema)->Apply(interleavedSide)->Iterations(1);
BENCHMARK(BM_AtualizarTempo_Bare)->Apply(interleavedSide)->Iterations(1);
BENCHMARK(BM_AtualizarItem_V2_Sistema)->Apply(interleavedSide)->Iterations(1);
BENCHMARK(BM_AtualizarItem_V2_Bare)->Apply(interleavedSide)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    // The same user number that the bare audit INSERT writes.
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ts = reporter.time("BM_AtualizarTempo_Sistema"), tb = reporter.time("BM_AtualizarTempo_Bare");
    // Without a time for both sides there is no ratio to print, and the check also keeps the
    // division away from zero.
    if (ts > 0 && tb > 0)
        std::printf("Audited time update of %d trips x %d stops %.3fx the bare UPDATE and audit INSERT per stop,"
                    " %.0f ms (goal: within 3x)\n",
                    Viagens, Paradas, ts / tb, ts);
    const double is = reporter.time("BM_AtualizarItem_V2_Sistema"), ib = reporter.time("BM_AtualizarItem_V2_Bare");
    if (is > 0 && ib > 0)
        std::printf(
            "Plain stop copy of %d trips x %d stops %.3fx the bare UPDATE per stop, %.0f ms (goal: within 3x)\n",
            Viagens, Paradas, is / ib, is);
    KyTestDb::shutdown();
    return 0;
}
