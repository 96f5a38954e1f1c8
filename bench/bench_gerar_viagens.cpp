// Trip generation over one year of a schedule of 20 stops (one of them leaving the schedule at
// mid-year), 10 restrictions, 2 driver beds of 3 stretches and 3 special-seat kinds of 4 seats, with
// a daily frequency that runs on holidays, 2 holidays and a 7-day stoppage: 358 trips. The list of
// the 365 days and "Concluir" against (a) eight set-based INSERT ... SELECT over a calendar in one
// transaction and (b) prepared single-row INSERTs of the same rows without reads.
#include "BenchSupport.h"
#include "ModuloBench.h"
#include "DataModule.h"
#include "GeracaoViagem.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Seeds one schedule, then times TGeracaoViagem listing and saving its trips beside two
// bare-client ways of writing the same numbers of rows. The seed stays for the whole run, while
// the eight Viagem tables are emptied before each timed write and counted after it, both with the
// clock paused. main has to seed the data, connect the data module and set the session user before
// the benchmarks run, since they rely on all three. The reporter then gives back the four times
// from which the ratios are printed.
constexpr int Paradas = 20;
// 365 days less the 7 of the stoppage. The frequency runs on every weekday and includes holidays,
// so neither takes a day away. A change to the seeded calendar has to be carried into this number,
// the counts in conferir and the day tests in BM_Linhas.
constexpr int ViagensEsperadas = 358;

// Stores the one schedule all four benchmarks work from. The ids are written out rather than
// generated because BM_Conjunto filters on Horario 1 and BM_Linhas sends the stop, schedule and
// seat numbers as plain integers.
void prepararDados()
{
    // The seq_1_to_N tables are MariaDB sequences, one row per number. Stop 15 alone gets validity
    // 2, which ends on 2031-06-30; the others get validity 1, with no end. The special seats are
    // numbered kind * 10 + n, so kind 2 holds seats 21 to 24, and each stop's travel time is its
    // number times 12; BM_Linhas repeats both formulas.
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
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id,"
                       " Seccionamento_Id_Referencia, Confirmado) VALUES (1, 1, 'Ida', '08:00', 1, 1, 1, 1)"),
        QStringLiteral(
            "INSERT INTO Vigencia (Id, ObsInicial, DataFinal) VALUES (1, 'B', NULL), (2, 'B', '2031-06-30')"),
        QStringLiteral("INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) SELECT seq, 1, seq FROM"
                       " seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) SELECT seq, IF(seq = 15, 2, 1)"
                       " FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO HorarioRestricao (Id, Horario_Id, Seccionamento_Id_Inicial, TipoInicial,"
                       " Seccionamento_Id_Final, TipoFinal, Tipo) SELECT seq, 1, seq, 'Origem', seq + 1, 'Destino',"
                       " 'Ambos' FROM seq_1_to_10"),
        QStringLiteral("INSERT INTO HorarioRestricaoVigencia (HorarioRestricao_Id, Vigencia_Id) SELECT seq, 1 FROM"
                       " seq_1_to_10"),
        QStringLiteral("INSERT INTO HorarioCamaMotorista (Id, Horario_Id, Poltrona) VALUES (1, 1, 1), (2, 1, 2)"),
        QStringLiteral("INSERT INTO HorarioCamaMotoristaTrecho (HorarioCamaMotorista_Id, Embarque_Id, Desembarque_Id)"
                       " SELECT c.seq, t.a, t.b FROM seq_1_to_2 c, (SELECT 1 AS a, 5 AS b UNION ALL SELECT 5, 10"
                       " UNION ALL SELECT 10, 20) t"),
        QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Id, Horario_Id, Tipo, Quantidade) VALUES (1, 1, 'Idoso',"
                       " 4), (2, 1, 'Jovem', 4), (3, 1, 'Deficiente', 4)"),
        QStringLiteral("INSERT INTO HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona) SELECT e.seq,"
                       " e.seq * 10 + n.seq FROM seq_1_to_3 e, seq_1_to_4 n"),
        QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                       " VALUES (1, 1, 1, 1, 1, 1, 1, 1, 'Incluir')"),
        QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, Dia, Mes, DataMovel) VALUES ('NATAL', 'Fixo', 25, 12,"
                       " NULL), ('SEXTA SANTA', 'Móvel', NULL, NULL, '2031-04-18')"),
        QStringLiteral("INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal) VALUES (1, '2031-03-01',"
                       " '2031-03-07')"),
    });
}

// Empties only what a generation writes and leaves the schedule, so every iteration starts from no
// trips. It must run before each write, as conferir counts whole tables and BM_Conjunto copies for
// every row of Viagem.
void limpar()
{
    // Dependent rows go before the rows they refer to: seat numbers before their seat kind,
    // stretches before their bed, and Viagem last.
    KyTestDb::instance().exec(
        {QStringLiteral("DELETE FROM ViagemPoltronaEspecialNumero"),
         QStringLiteral("DELETE FROM ViagemPoltronaEspecial"), QStringLiteral("DELETE FROM ViagemCamaMotoristaTrecho"),
         QStringLiteral("DELETE FROM ViagemCamaMotorista"), QStringLiteral("DELETE FROM ViagemRestricao"),
         QStringLiteral("DELETE FROM ViagemSituacao"), QStringLiteral("DELETE FROM ViagemItem"),
         QStringLiteral("DELETE FROM Viagem")});
}

// The table name is spliced into the SQL text because a placeholder cannot stand for an
// identifier; the names come only from the fixed list in conferir.
long long contar(const char* tabela)
{
    return KyScalar(benchConnection(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt64();
}

// Every copied table holds the rows of the 358 trips: 174 before the stop leaves the schedule with
// 20 stops, 184 after it with 19.
void conferir(const char* caso)
{
    struct Tabela {
        const char* nome;
        long long linhas;
    };
    // Stop 15 is still served on June 30th, day 181 of the year, so 181 - 7 = 174 trips have 20
    // stops and the remaining 184 have 19: 3480 + 3496 = 6976 items. The other factors are rows
    // per trip, such as 2 beds * 3 stretches = 6 and 3 kinds * 4 seats = 12.
    const Tabela tabelas[] = {{"Viagem", ViagensEsperadas},
                              {"ViagemItem", 174 * 20 + 184 * 19},
                              {"ViagemRestricao", ViagensEsperadas * 10},
                              {"ViagemCamaMotorista", ViagensEsperadas * 2},
                              {"ViagemCamaMotoristaTrecho", ViagensEsperadas * 6},
                              {"ViagemPoltronaEspecial", ViagensEsperadas * 3},
                              {"ViagemPoltronaEspecialNumero", ViagensEsperadas * 12},
                              {"ViagemSituacao", ViagensEsperadas}};
    // Only the numbers of rows are compared, not their contents. One table that differs stops the
    // whole program, so no time is reported for a side that wrote more or less than the others.
    for (const Tabela& t : tabelas)
        if (contar(t.nome) != t.linhas) {
            std::fprintf(stderr, "%s: %s has %lld rows, not %lld\n", caso, t.nome, contar(t.nome), t.linhas);
            std::abort();
        }
}

// The line code, departure time and direction must equal those of the schedule stored by
// prepararDados, as that is what LocalizarHorario is given to find it. Both dates count, which
// makes the period 365 days.
TParametrosGeracao parametros()
{
    TParametrosGeracao p;
    p.Linha_Codigo = QStringLiteral("00001");
    p.HoraSaida = TDateTime::fromTime(8, 0);
    p.Sentido = QStringLiteral("Ida");
    p.DataInicial = TDateTime::fromDate(2031, 1, 1);
    p.DataFinal = TDateTime::fromDate(2031, 12, 31);
    return p;
}

// Measures finding the schedule and building the list together. It writes nothing and is
// registered first, so it runs before any trip has been stored.
void BM_Listar(benchmark::State& state)
{
    const TParametrosGeracao p = parametros();
    for (auto _ : state) {
        // A new object each time, so nothing held by the one of the previous iteration can shorten
        // the measured work.
        TGeracaoViagem g(DM->Connection);
        g.LocalizarHorario(p);
        const auto lista = g.Listar(p);
        if (lista.size() != std::size_t(ViagensEsperadas))
            std::abort();
    }
}

// Measures the save alone: the schedule is found and the list built once, ahead of the loop, and
// the same list is saved in every iteration. The last iteration's trips stay stored until the next
// benchmark clears them.
void BM_Concluir(benchmark::State& state)
{
    const TParametrosGeracao p = parametros();
    TGeracaoViagem g(DM->Connection);
    g.LocalizarHorario(p);
    const auto lista = g.Listar(p);
    for (auto _ : state) {
        // Clearing and counting would otherwise be charged to Concluir, and both touch thousands
        // of rows.
        state.PauseTiming();
        limpar();
        state.ResumeTiming();
        g.Concluir(lista);
        state.PauseTiming();
        conferir("Concluir");
        state.ResumeTiming();
    }
}

// Runs one statement that returns no rows, so there is no result to fetch before the next one. A
// failure aborts, because going on would time an incomplete batch.
void executar(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
}

// The set-based side: the server does all the copying and the client sends ten short commands an
// iteration, the eight INSERTs between START TRANSACTION and COMMIT.
void BM_Conjunto(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // The order matters, since each later statement joins rows stored by an earlier one. The new
    // ids are unknown to the client, so stretches find their bed again by Poltrona and seat
    // numbers find their kind by Tipo; two beds with one seat, or two entries of one kind, in a
    // schedule would multiply rows. The calendar leaves out only the stoppage, as the seeded
    // frequency excludes no day. The test on Vigencia.DataFinal drops stop 15 from July 1st on.
    const char* const comandos[] = {
        "INSERT INTO Viagem (Horario_Id, TipoVeiculo_Id, DataSaida, HoraSaida, VendaPassagem, Intermediaria,"
        " VizoPoltrona_Id, Tipo, Confirmado) SELECT h.Id, h.TipoVeiculo_Id, DATE_ADD('2031-01-01', INTERVAL d.seq"
        " DAY), h.HoraSaida, h.VendaPassagem, h.Intermediario, h.VizoPoltrona_Id, 'Normal', 0 FROM Horario h,"
        " seq_0_to_364 d WHERE h.Id = 1 AND NOT EXISTS(SELECT 1 FROM HorarioParalisacao p WHERE p.Horario_Id = h.Id"
        " AND DATE_ADD('2031-01-01', INTERVAL d.seq DAY) BETWEEN p.DataInicial AND p.DataFinal)",
        "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada) SELECT v.Id,"
        " i.ComplementoRota_Id, k.TempoPercurso, 0 FROM Viagem v JOIN HorarioItem i ON i.Horario_Id = v.Horario_Id"
        " JOIN HorarioItemDetalhe d ON d.HorarioItem_Id = i.Id JOIN Vigencia g ON g.Id = d.Vigencia_Id"
        " JOIN LinhaKmTempo k ON k.ComplementoRota_Id = i.ComplementoRota_Id AND k.Sentido = 'Ida'"
        " WHERE (g.DataFinal IS NULL OR g.DataFinal >= v.DataSaida)",
        "INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial, Seccionamento_Id_Final,"
        " TipoFinal, Tipo, Ativa, BloquearConexao, BloquearAproveitamento) SELECT v.Id, r.Seccionamento_Id_Inicial,"
        " r.TipoInicial, r.Seccionamento_Id_Final, r.TipoFinal, r.Tipo, r.Ativa, r.BloquearConexao,"
        " r.BloquearAproveitamento FROM Viagem v JOIN HorarioRestricao r ON r.Horario_Id = v.Horario_Id",
        "INSERT INTO ViagemCamaMotorista (Viagem_Id, Poltrona) SELECT v.Id, c.Poltrona FROM Viagem v JOIN"
        " HorarioCamaMotorista c ON c.Horario_Id = v.Horario_Id",
        "INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id, Desembarque_Id) SELECT vc.Id,"
        " t.Embarque_Id, t.Desembarque_Id FROM ViagemCamaMotorista vc JOIN Viagem v ON v.Id = vc.Viagem_Id JOIN"
        " HorarioCamaMotorista c ON c.Horario_Id = v.Horario_Id AND c.Poltrona = vc.Poltrona JOIN"
        " HorarioCamaMotoristaTrecho t ON t.HorarioCamaMotorista_Id = c.Id",
        "INSERT INTO ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade) SELECT v.Id, e.Tipo, e.Quantidade FROM"
        " Viagem v JOIN HorarioPoltronaEspecial e ON e.Horario_Id = v.Horario_Id",
        "INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona, Plataforma) SELECT ve.Id,"
        " n.Poltrona, n.Plataforma FROM ViagemPoltronaEspecial ve JOIN Viagem v ON v.Id = ve.Viagem_Id JOIN"
        " HorarioPoltronaEspecial e ON e.Horario_Id = v.Horario_Id AND e.Tipo = ve.Tipo JOIN"
        " HorarioPoltronaEspecialNumero n ON n.HorarioPoltronaEspecial_Id = e.Id",
        "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id) SELECT v.Id,"
        " 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME, 7 FROM Viagem v",
    };
    for (auto _ : state) {
        state.PauseTiming();
        limpar();
        state.ResumeTiming();
        executar(m, "START TRANSACTION");
        for (const char* c : comandos)
            executar(m, c);
        // The commit belongs to the measured time, and it has to precede conferir, which counts
        // through benchConnection() and not through m.
        executar(m, "COMMIT");
        state.PauseTiming();
        conferir("Conjunto");
        state.ResumeTiming();
    }
    mysql_close(m);
}

// A prepared INSERT run with integer parameters; the id it generated.
class Insercao {
public:
    // Prepares the statement once, so that later runs send only values. The connection must
    // outlive the object, whose destructor closes the statement.
    Insercao(MYSQL* m, const char* sql) : m_stmt(mysql_stmt_init(m))
    {
        if (mysql_stmt_prepare(m_stmt, sql, (unsigned long)std::strlen(sql)) != 0)
            falhar();
        // Both vectors get their final size here, one entry per question mark, and are never
        // resized again, so the addresses given to the binds stay valid.
        m_params.resize(mysql_stmt_param_count(m_stmt));
        m_values.resize(m_params.size());
    }
    ~Insercao() { mysql_stmt_close(m_stmt); }
    // Takes exactly one value per question mark, in their order, and returns the AUTO_INCREMENT id
    // of the new row, which the caller uses to link dependent rows. Every parameter travels as a
    // signed 64-bit integer; texts have to be literals in the SQL.
    long long run(std::initializer_list<long long> values)
    {
        std::size_t i = 0;
        for (long long v : values) {
            m_values[i] = v;
            // Zeroing the bind clears what is not set below: with no null indicator and no
            // unsigned flag the value is read as a signed number that is not NULL.
            m_params[i] = MYSQL_BIND{};
            m_params[i].buffer_type = MYSQL_TYPE_LONGLONG;
            // The bind keeps a pointer and the value is read at execution, so it must point into
            // the member vector and not at the loop variable v, which is gone by then.
            m_params[i].buffer = &m_values[i];
            ++i;
        }
        mysql_stmt_bind_param(m_stmt, m_params.data());
        if (mysql_stmt_execute(m_stmt) != 0)
            falhar();
        return (long long)mysql_stmt_insert_id(m_stmt);
    }

private:
    [[noreturn]] void falhar()
    {
        std::fprintf(stderr, "stmt: %s\n", mysql_stmt_error(m_stmt));
        std::abort();
    }
    MYSQL_STMT* m_stmt;
    std::vector<MYSQL_BIND> m_params;
    std::vector<long long> m_values;
};

// The row-by-row side: every row is a separate execution and round trip, with no reads. A trip
// takes 1 + 20 + 10 + 2 * 4 + 3 * 5 + 1 = 55 of them, or 54 once stop 15 is gone, so an iteration
// makes 174 * 55 + 184 * 54 = 19506.
void BM_Linhas(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    {
        // Day d of 2031 (0-based) as the date's number, the rows of every trip known beforehand.
        Insercao viagem(m, "INSERT INTO Viagem (Horario_Id, TipoVeiculo_Id, DataSaida, HoraSaida, VendaPassagem,"
                           " Intermediaria, VizoPoltrona_Id, Tipo, Confirmado) VALUES (?, ?, DATE_ADD('2031-01-01',"
                           " INTERVAL ? DAY), '08:00', ?, ?, ?, 'Normal', 0)");
        Insercao item(m, "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada) VALUES (?, ?,"
                         " ?, 0)");
        Insercao restricao(m,
                           "INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial,"
                           " Seccionamento_Id_Final, TipoFinal, Tipo, Ativa, BloquearConexao, BloquearAproveitamento)"
                           " VALUES (?, ?, 'Origem', ?, 'Destino', 'Ambos', 1, 1, 0)");
        Insercao cama(m, "INSERT INTO ViagemCamaMotorista (Viagem_Id, Poltrona) VALUES (?, ?)");
        Insercao trecho(m, "INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id,"
                           " Desembarque_Id) VALUES (?, ?, ?)");
        // ELT turns 1, 2 or 3 into the text of the kind, which lets a class that binds only
        // integers fill a text column.
        Insercao especial(m, "INSERT INTO ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade) VALUES (?, ELT(?,"
                             " 'Idoso', 'Jovem', 'Deficiente'), 4)");
        Insercao numero(m, "INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona) VALUES (?,"
                           " ?)");
        Insercao situacao(m, "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao,"
                             " Usuario_Id) VALUES (?, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME, 7)");
        for (auto _ : state) {
            state.PauseTiming();
            limpar();
            state.ResumeTiming();
            executar(m, "START TRANSACTION");
            for (int d = 0; d < 365; ++d) {
                // Counting from 0, January and February take days 0 to 58, so March 1st is 59 and
                // March 7th is 65.
                if (d >= 59 && d <= 65) // the stoppage, March 1st to 7th
                    continue;
                // The generated id changes from one iteration to the next, because DELETE does not
                // set the counter back, so all the trip's rows use the id returned here.
                const long long v = viagem.run({1, 1, d, 1, 0, 1});
                // Day 180 is June 30th, the last day on which stop 15 gets an item. The time p *
                // 12 equals the TempoPercurso stored for the stop, for example 60 at stop 5.
                for (int p = 1; p <= Paradas; ++p)
                    if (p != 15 || d <= 180)
                        item.run({v, p, p * 12});
                for (int r = 1; r <= 10; ++r)
                    restricao.run({v, r, r + 1});
                for (int c = 1; c <= 2; ++c) {
                    const long long vc = cama.run({v, c});
                    trecho.run({vc, 1, 5});
                    trecho.run({vc, 5, 10});
                    trecho.run({vc, 10, 20});
                }
                for (int e = 1; e <= 3; ++e) {
                    const long long ve = especial.run({v, e});
                    for (int n = 1; n <= 4; ++n)
                        numero.run({ve, e * 10 + n});
                }
                situacao.run({v});
            }
            executar(m, "COMMIT");
            state.PauseTiming();
            conferir("Linhas");
            state.ResumeTiming();
        }
    }
    // The inner block has ended, so all the prepared statements were closed while their connection
    // was still open.
    mysql_close(m);
}

// Three fixed iterations in place of the library's own search for a count, since one iteration may
// write thousands of rows. The registration order is also the order of the runs.
BENCHMARK(BM_Listar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Concluir)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Conjunto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Linhas)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which picks its platform plugin then; offscreen
    // lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    // The same user, 7, that the two bare sides write into ViagemSituacao.
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double lista = reporter.time("BM_Listar"), concluir = reporter.time("BM_Concluir");
    const double conjunto = reporter.time("BM_Conjunto"), linhas = reporter.time("BM_Linhas");
    std::printf("List of 365 days: %.0f ms (goal: within 1 s)\n", lista);
    // Both times are divisors, so the line is left out unless both are positive. With 2000 ms for
    // Concluir, 400 ms for the set and 1000 ms for the rows it prints 5.00x and 2.00x, both within
    // their goals.
    if (conjunto > 0 && linhas > 0)
        std::printf("\"Concluir\" of %d trips: %.0f ms, %.2fx the set-based INSERT ... SELECT (goal: within 10x),"
                    " %.2fx the prepared single-row INSERTs (goal: within 2.5x), goal: at most 5 s\n",
                    ViagensEsperadas, concluir, concluir / conjunto, concluir / linhas);
    KyTestDb::shutdown();
    return 0;
}
