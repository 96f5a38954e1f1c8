// The frequency check of one schedule over 365 days (a holiday, a dated-run and a frequency
// statement per day, prepared once) against the same three prepared statements run bare on
// Connector/C; and the overlap test of one period save against an owner with 200 periods (the
// owner's row locked, then one SELECT EXISTS) against the bare SELECT EXISTS alone.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "KyTestDb.h"
#include "SqlTransaction.h"
#include "VerificaFrequencia.h"
#include "VigenciasHorario.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Schedule 1 is the one checked day by day. The periods of the overlap test belong to schedule 2,
// whose id is written as a plain 2 in the data and in both overlap benchmarks.
constexpr int Horario = 1;
// Counted from 1 January 2030, 365 days end on 31 December, since 2030 is not a leap year.
constexpr int Dias = 365;
// Each period takes one week from 2030-01-01, so number 200 runs from 2033-10-25 to 2033-10-31,
// before the new period of 2034-01-01. Up to 208 periods still end in time; a 209th would reach
// 2034-01-02 and overlap it.
constexpr int Periodos = 200;

// The first call opens the connection and later calls return the same one, so the system
// benchmarks share one session.
std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

void prepararDados()
{
    // Ids from 101 up keep the bulk rows clear of the rows with Id 1. The twelve fixed holidays
    // fall on day 1 + month: 2 January, 3 February, up to 13 December. The 26 dated runs go from
    // 2030-01-05 to 2030-12-21 in steps of 14 days, all Saturdays, a day the weekday frequency
    // does not list, so the dated-run branch decides them.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '08:00')"),
        // The schedule's weekday frequency valid all year, and 200 frequencies of a second schedule
        // with one period of a week each.
        QStringLiteral("INSERT INTO Frequencia (Id, Segunda, Terca, Quarta, Quinta, Sexta, Feriado)"
                       " VALUES (1, 1, 1, 1, 1, 1, 'Excluir')"),
        QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, ObsInicial) VALUES (1, '2030-01-01', 'X')"),
        QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (2, 1, 'Ida', '09:00')"),
        QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Feriado) SELECT 100 + seq, 1, 'Ignorar' FROM seq_1_to_%1")
            .arg(Periodos),
        QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) SELECT 2, 100 + seq FROM seq_1_to_%1")
            .arg(Periodos),
        QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal, ObsInicial) SELECT 100 + seq,"
                       " DATE_ADD('2030-01-01', INTERVAL (seq - 1) * 7 DAY),"
                       " DATE_ADD('2030-01-01', INTERVAL (seq - 1) * 7 + 6 DAY), 'X' FROM seq_1_to_%1")
            .arg(Periodos),
        QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) SELECT 100 + seq, 100 + seq"
                       " FROM seq_1_to_%1")
            .arg(Periodos),
        QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, Dia, Mes) SELECT CONCAT('F', seq), 'Fixo', 1 + seq, seq"
                       " FROM seq_1_to_12"),
        QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida, Obs) SELECT 1, DATE_ADD('2030-01-05',"
                       " INTERVAL seq * 14 DAY), 'X' FROM seq_0_to_25"),
    });
}

// The date is bound three times: once whole for a movable holiday, then for the day and the month
// of a fixed one, so 2030-01-02 matches Dia 2 and Mes 1. A holiday without a UF counts for every
// state.
const char* const SFeriado = R"(SELECT EXISTS(SELECT * FROM Feriado
     WHERE ((Feriado.Tipo = 'Móvel' AND Feriado.DataMovel = ?)
         OR (Feriado.Tipo = 'Fixo' AND Feriado.Dia = EXTRACT(DAY FROM ?) AND Feriado.Mes = EXTRACT(MONTH FROM ?)))
       AND (UF_Id IS NULL OR UF_Id = ?)))";
const char* const SData = "SELECT EXISTS(SELECT * FROM HorarioData WHERE Horario_Id = ? AND DataSaida = ?)";
// The weekday columns start at Sunday because the bare loop picks them by index, 0 to 6, with
// Feriado at 7; reordering them would change the answer. A null end of a period is open, cancelled
// periods are left out, and of several matches the lowest HorarioFrequencia.Id wins.
const char* const SFrequencia = R"(SELECT Frequencia.Domingo, Frequencia.Segunda, Frequencia.Terca, Frequencia.Quarta,
           Frequencia.Quinta, Frequencia.Sexta, Frequencia.Sabado, Frequencia.Feriado
      FROM HorarioFrequencia
      JOIN Frequencia ON Frequencia.Id = HorarioFrequencia.Frequencia_Id
      JOIN FrequenciaVigencia ON FrequenciaVigencia.Frequencia_Id = Frequencia.Id
      JOIN Vigencia ON Vigencia.Id = FrequenciaVigencia.Vigencia_Id
     WHERE HorarioFrequencia.Horario_Id = ?
       AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= ?)
       AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= ?)
       AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
     ORDER BY HorarioFrequencia.Id LIMIT 1)";

// Set by the system benchmark and compared by the bare one, which therefore has to run second in
// the same process.
int g_dias = 0;

// Building the object and Preparar are inside the timed loop, as the bare side also prepares its
// statements once per iteration.
void BM_VerificarFrequencia_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        TVerificaFrequencia v(*conexao());
        v.Preparar(Horario, Variant::null());
        int rodando = 0;
        TDateTime d = TDateTime::fromDate(2030, 1, 1);
        for (int i = 0; i < Dias; ++i, d = d.addDays(1))
            rodando += v.EstaNaFrequencia(d, v.EhFeriado(d)) ? 1 : 0;
        g_dias = rodando;
        benchmark::DoNotOptimize(rodando);
    }
    state.counters["dias"] = Dias;
}

void BM_VerificarFrequencia_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    int rodando = 0;
    for (auto _ : state) {
        Bare feriado(m, SFeriado), data(m, SData), frequencia(m, SFrequencia);
        rodando = 0;
        QDate d(2030, 1, 1);
        const std::string horario = std::to_string(Horario);
        for (int i = 0; i < Dias; ++i, d = d.addDays(1)) {
            const std::string t = d.toString(Qt::ISODate).toStdString();
            const bool ehFeriado = feriado.run({t, t, t, std::string()})[0] == "1";
            // A dated run settles the day whatever the holiday or weekday says, and the frequency
            // statement is skipped.
            if (data.run({horario, t})[0] == "1") {
                ++rodando;
                continue;
            }
            const std::vector<std::string> f = frequencia.run({horario, t, t});
            // With no valid frequency the schedule does not run that day.
            if (f.empty())
                continue;
            // On a holiday 'Incluir' runs and 'Ignorar' falls through to the weekday; other values
            // do not run. 2 January 2030 is a Wednesday and a holiday, so 'Excluir' adds 0
            // although Quarta is 1. Qt numbers Sunday 7, and the remainder by 7 turns it into
            // column 0.
            if (ehFeriado && f[7] != "Ignorar")
                rodando += f[7] == "Incluir" ? 1 : 0;
            else
                rodando += f[std::size_t(d.dayOfWeek() % 7)] == "1" ? 1 : 0;
        }
        benchmark::DoNotOptimize(rodando);
    }
    // The two times are comparable only if both sides reached the same answer, so a different
    // count of running days stops the program.
    if (rodando != g_dias) {
        std::fprintf(stderr, "running days: bare %d, system %d\n", rodando, g_dias);
        std::abort();
    }
    state.counters["dias"] = Dias;
    mysql_close(m);
}

// A new period of the second schedule after its 200 periods: no overlap, so the whole set is
// looked at.
const Variant Inicio(TDateTime::fromDate(2034, 1, 1));
const Variant Fim(TDateTime::fromDate(2034, 1, 2));

// Opening and committing the transaction are part of the time, since the owner's lock lasts until
// its end.
void BM_Sobreposicao_Sistema(benchmark::State& state)
{
    SqlConnection& c = *conexao();
    for (auto _ : state) {
        SqlTransaction tx(c);
        VerificarVigenciaSobreposta(c, MembroFrequenciaVigencia, 2, Variant::null(), Inicio, Fim);
        tx.commit();
    }
}

// Two periods overlap when each starts no later than the other ends; null ends become the earliest
// and latest dates. Comparing a non-null Id with NULL by <=> gives 0, so that condition excludes
// no row.
void BM_Sobreposicao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // Prepared once: the bare side at its fastest.
    Bare existe(m, R"(SELECT EXISTS(SELECT * FROM FrequenciaVigencia AS Ligacao
          JOIN HorarioFrequencia AS Dono ON Dono.Frequencia_Id = Ligacao.Frequencia_Id
          JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id
         WHERE Dono.Horario_Id = ? AND NOT (Ligacao.Id <=> NULL)
           AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
           AND IFNULL(Vigencia.DataInicial, '0001-01-01') <= IFNULL(?, '9999-12-31')
           AND IFNULL(Vigencia.DataFinal, '9999-12-31') >= IFNULL(?, '0001-01-01')))");
    for (auto _ : state) {
        // The new end is bound before the new start. For the last stored period the start passes,
        // 2033-10-25 <= 2034-01-02, but the end fails, 2033-10-31 >= 2034-01-01, hence "0".
        if (existe.run({"2", "2034-01-02", "2034-01-01"})[0] != "0")
            std::abort();
    }
    mysql_close(m);
}

// Benchmarks run in the order of registration, which puts the system side before the bare side
// that reads g_dias. Real time is used because the client mostly waits for the server, and CPU
// time would miss that.
BENCHMARK(BM_VerificarFrequencia_Sistema)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_VerificarFrequencia_Bare)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// The summary in main divides this time by 1000 to print milliseconds, so the unit here and that
// division go together.
BENCHMARK(BM_Sobreposicao_Sistema)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sobreposicao_Bare)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepararDados();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double fs = reporter.time("BM_VerificarFrequencia_Sistema"),
                 fb = reporter.time("BM_VerificarFrequencia_Bare");
    // Both times must be above zero, which also keeps the division valid when a side has no
    // result.
    if (fs > 0 && fb > 0)
        std::printf("Frequency check of %d days %.3fx the bare prepared statements, %.1f ms (goal: within 3x, under"
                    " 1 s)\n",
                    Dias, fs / fb, fs);
    const double ss = reporter.time("BM_Sobreposicao_Sistema"), sb = reporter.time("BM_Sobreposicao_Bare");
    if (ss > 0 && sb > 0)
        std::printf("Overlap test against %d periods %.3fx the bare SELECT EXISTS, %.3f ms (goal: within 2x, under"
                    " 50 ms)\n",
                    Periodos, ss / sb, ss / 1000.0);
    KyTestDb::shutdown();
    return 0;
}
