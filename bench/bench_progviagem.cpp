// The trip programme ("Programação de viagens") over 31 days of 600 confirmed daily schedules of
// one line, each with a trip on most days (a situation each) and the line's state holiday: the
// screen's load (one read of the trip rows, the schedules taken from them, into its two grids
// under the progress windows) against one set-based query over a calendar derived table that
// reads the same rows, run bare over Connector/C in the same run.
#include "BenchSupport.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "uConsProgViagem.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Used as the upper end of seq_1_to_%1, so schedule Ids run from 1 to 600. The seed spaces
// departures 120 seconds apart: Id 600 leaves at 72,000 s, or 20:00:00. Ids up to 719 stay below
// 24:00:00, which bounds how far this can grow.
constexpr int Horarios = 600;
// Also the day of the month on which the screen's period ends, so it can't pass 31. The bare query
// writes the same period out as '2030-01-01' and seq_0_to_30, and both have to change together
// with this value.
constexpr int Dias = 31;
// Rows the programme lists: a row per schedule and day (a trip, or "Não existe").
constexpr int Linhas = Horarios * Dias;
// Each benchmark leaves its row count here for main to compare once the runs are over. Every
// repetition overwrites the value, and both benchmarks have to run for the comparison to mean
// anything.
int GLinhasSistema = 0, GLinhasBare = 0;

// Fills the tables parents first, because later statements select from Horario and Viagem to build
// their own rows. ANALYZE comes last so that the optimizer's statistics describe the filled
// tables.
void prepararDados()
{
    // The rules overlap on purpose-built days of January 2030. The 6th is a Sunday, which the
    // weekly rule skips, but HorarioData adds it for schedules 3, 6, 9 and so on, 200 of them. The
    // 15th is a Tuesday that the holiday removes. Trips skip one schedule in ten per day, giving
    // 540 a day and 16,740 in all, and those on days 1, 6, 11 through 31 are unconfirmed. In the
    // modulo expressions a space follows the percent sign, so arg() sees %1 as the one place
    // marker.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'B', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'P', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'L', 1)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (1, '0001', 'A', 1),"
                       " (2, '0002', 'B', 1)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'B', 'B')"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'DER', 1)"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo, PoderConcedente_Id) VALUES (1, '00001', 1, 1, 2, 'Rodoviário', 1)"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Seccionamento_Id_Referencia,"
                       " Confirmado) SELECT seq, 1, IF(seq % 2, 'Ida', 'Volta'), SEC_TO_TIME(seq * 120), 1, 1"
                       " FROM seq_1_to_%1")
            .arg(Horarios),
        QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao, HoraSituacao)"
                       " SELECT Id, 'Normal', '2029-12-01', '08:00' FROM Horario"),
        // Every day but Sunday, the state holiday of the line's authority left out.
        QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                       " VALUES (1, 0, 1, 1, 1, 1, 1, 1, 'Excluir')"),
        QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, ObsInicial) VALUES (1, '2029-01-01', 'B')"),
        QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) SELECT Id, 1 FROM Horario"),
        QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida) SELECT Id, '2030-01-06' FROM Horario"
                       " WHERE Id % 3 = 0"),
        QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, Dia, Mes, UF_Id) VALUES ('F', 'Fixo', 15, 1, 1)"),
        QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, Confirmado)"
                       " SELECT h.Id, 'Normal', DATE_ADD('2030-01-01', INTERVAL d.seq DAY), h.HoraSaida, d.seq % 5 <> 0"
                       " FROM Horario h, seq_0_to_%1 d WHERE (h.Id + d.seq) % 10 <> 0 ORDER BY d.seq, h.Id")
            .arg(Dias - 1),
        QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) SELECT Id,"
                       " IF(Id % 50 = 0, 'Bloqueada', 'Normal'), DataSaida FROM Viagem"),
        QStringLiteral(
            "ANALYZE TABLE Horario, HorarioFrequencia, HorarioSituacao, HorarioData, Viagem, ViagemSituacao"),
    });
}

// The screen's load: its parameters typed and "Avançar"'s reading run.
void BM_Programacao_Sistema(benchmark::State& state)
{
    // Built once per repetition, outside the timed loop, so creating the form and typing its dates
    // don't count towards the load.
    TFConsProgViagem form;
    form.edtDataInicial->setAsDate(TDateTime::fromDate(2030, 1, 1));
    // Both ends belong to the period: 1 to 31 January is the same 31 days as offsets 0 to 30 in
    // the bare query.
    form.edtDataFinal->setAsDate(TDateTime::fromDate(2030, 1, Dias));
    int linhas = 0;
    for (auto _ : state)
        form.CarregarProgramacao();
    // The trip grid follows the selected schedule; detached, it shows every row read.
    form.cdsViagem->setMasterSource(nullptr);
    // Counted after the loop and after the detail grid is detached. While the link holds, the
    // count would cover the selected schedule alone and could not match the bare query's total.
    linhas = form.cdsViagem->RecordCount();
    // Stops a run that would time a nearly empty load. The floor is 600 * 20 = 12,000 trip rows.
    // Four Sundays and the holiday leave 26 of the 31 days, so the weekly rule alone yields 600 *
    // 26 = 15,600 rows, comfortably above it.
    if (form.cdsHorario->RecordCount() != Horarios || linhas <= Horarios * 20) {
        std::fprintf(stderr, "schedules %d, trip rows %d\n", form.cdsHorario->RecordCount(), linhas);
        std::abort();
    }
    state.counters["linhas"] = linhas;
    GLinhasSistema = linhas;
}

// The same rows in one statement: the period's days from a sequence, each schedule's run rule,
// situation and stoppage per day, the schedules kept on a day listed with all their days, their
// trips.
void BM_Programacao_Bare(benchmark::State& state)
{
    // One connection serves the timed loop and the counting query after it, so connecting stays
    // out of the measured time.
    MYSQL* m = bareConnect("qbx");
    // Reads from the inside out: d pairs each day with each confirmed schedule and flags holidays,
    // k keeps the days the schedule runs and computes Mantido, and r spreads the largest Mantido
    // over the schedule. A schedule blocked from the 10th but normal on the 9th therefore still
    // lists all its running days. Without COALESCE, a schedule with no situation would make NOT IN
    // yield NULL. ELT picks the weekday column because DAYOFWEEK counts Sunday as 1. The LEFT JOIN
    // keeps days without a trip.
    const char* sql = R"(
            SELECT r.Horario_Id, r.Linha_Codigo, r.Linha_Descricao, r.HoraSaida, r.Sentido, r.Data, v.Id,
                   v.Confirmado, IF(v.Id IS NULL, 'Não existe',
                                    (SELECT s.Situacao FROM ViagemSituacao s WHERE s.Viagem_Id = v.Id
                                      ORDER BY s.Id DESC LIMIT 1))
              FROM (SELECT k.*, MAX(k.Mantido) OVER (PARTITION BY k.Horario_Id) AS Listado
                      FROM (SELECT d.*,
                                   NOT EXISTS(SELECT * FROM HorarioParalisacao p WHERE p.Horario_Id = d.Horario_Id
                                                 AND d.Data BETWEEN p.DataInicial AND p.DataFinal)
                                   AND COALESCE((SELECT hs.Situacao FROM HorarioSituacao hs
                                                  WHERE hs.Horario_Id = d.Horario_Id AND hs.DataSituacao <= d.Data
                                                  ORDER BY hs.DataSituacao DESC, hs.HoraSituacao DESC, hs.Id DESC
                                                  LIMIT 1), '') NOT IN ('Bloqueado', 'Cancelado') AS Mantido
                              FROM (SELECT h.Id AS Horario_Id, c.Data, l.Codigo AS Linha_Codigo,
                                           CONCAT(o.Nome, ' x ', de.Nome) AS Linha_Descricao, h.HoraSaida, h.Sentido,
                                           EXISTS(SELECT * FROM Feriado f
                                                   WHERE ((f.Tipo = 'Móvel' AND f.DataMovel = c.Data)
                                                       OR (f.Tipo = 'Fixo' AND f.Dia = DAY(c.Data)
                                                           AND f.Mes = MONTH(c.Data)))
                                                     AND (f.UF_Id IS NULL OR f.UF_Id = pc.UF_Id)) AS Feriado
                                      FROM (SELECT DATE_ADD('2030-01-01', INTERVAL seq DAY) AS Data
                                              FROM seq_0_to_30) AS c
                                     CROSS JOIN Horario h JOIN Linha l ON l.Id = h.Linha_Id
                                      LEFT JOIN PoderConcedente pc ON pc.Id = l.PoderConcedente_Id
                                      LEFT JOIN Seccionamento o ON o.Id = l.SeccionamentoOrigem_Id
                                      LEFT JOIN Seccionamento de ON de.Id = l.SeccionamentoDestino_Id
                                     WHERE h.Confirmado <> 0) AS d
                             WHERE EXISTS(SELECT * FROM HorarioData hd
                                           WHERE hd.Horario_Id = d.Horario_Id AND hd.DataSaida = d.Data)
                                OR EXISTS(SELECT * FROM HorarioFrequencia hf JOIN Frequencia f ON f.Id = hf.Frequencia_Id
                                            JOIN FrequenciaVigencia fv ON fv.Frequencia_Id = f.Id
                                            JOIN Vigencia vg ON vg.Id = fv.Vigencia_Id
                                           WHERE hf.Horario_Id = d.Horario_Id
                                             AND (vg.DataInicial IS NULL OR vg.DataInicial <= d.Data)
                                             AND (vg.DataFinal IS NULL OR vg.DataFinal >= d.Data)
                                             AND NOT EXISTS(SELECT * FROM VigenciaCancel vc
                                                             WHERE vc.Vigencia_Id = vg.Id)
                                             AND (ELT(DAYOFWEEK(d.Data), f.Domingo, f.Segunda, f.Terca, f.Quarta,
                                                      f.Quinta, f.Sexta, f.Sabado) <> 0
                                                  OR (d.Feriado AND f.Feriado = 'Incluir'))
                                             AND NOT (d.Feriado AND f.Feriado = 'Excluir'))) AS k) AS r
              LEFT JOIN Viagem v ON v.Horario_Id = r.Horario_Id AND v.DataSaida = r.Data AND v.Tipo = 'Normal'
             WHERE r.Listado
             ORDER BY r.Linha_Codigo, r.Sentido, r.HoraSaida, r.Horario_Id, r.Data, v.Id)";
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql));
    // Both read the same rows, or the comparison says nothing.
    mysql_real_query(m, sql, (unsigned long)std::strlen(sql));
    // Storing the whole result on the client makes mysql_num_rows exact at once; an unbuffered
    // result would know its count only after the last row was fetched. This runs outside the timed
    // loop.
    MYSQL_RES* res = mysql_store_result(m);
    GLinhasBare = int(mysql_num_rows(res));
    mysql_free_result(res);
    mysql_close(m);
}

} // namespace

// Seeds the database, connects the module, runs both benchmarks and reports their ratio only if
// they read the same number of rows.
int main(int argc, char** argv)
{
    // Has to precede the QApplication constructor, which chooses the platform plugin; offscreen
    // lets the form exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    // Fixed iterations turn off the library's own search for a count, so each function is entered
    // once per repetition: 3 repetitions of 5 iterations make 15 timed loads on each side.
    for (const auto& [nome, f] : {std::pair{"BM_Programacao_Sistema", &BM_Programacao_Sistema},
                                  std::pair{"BM_Programacao_Bare", &BM_Programacao_Bare}})
        benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Checked before the ratio is printed, since times for different sets of rows can't be
    // compared. A mismatch makes the process exit with 1.
    if (GLinhasSistema != GLinhasBare) {
        std::fprintf(stderr, "the screen read %d rows, the bare query %d\n", GLinhasSistema, GLinhasBare);
        return 1;
    }
    // Times are looked up by the registered names, so these strings must match the ones above. The
    // test for positive values guards the division: 120 ms against 80 ms prints 1.50x.
    const double s = reporter.time("BM_Programacao_Sistema"), b = reporter.time("BM_Programacao_Bare");
    if (s > 0 && b > 0)
        std::printf("Programme of %d schedules over %d days (%d rows at most): %.0f ms, %.2fx the bare set-based"
                    " query (goal: within 2x)\n",
                    Horarios, Dias, Linhas, s, s / b);
    KyTestDb::shutdown();
    return 0;
}
