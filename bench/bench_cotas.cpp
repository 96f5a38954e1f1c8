// The checks of a seat, a quota and a quota period saved on a schedule with 200 quotas of 40 seats
// each (one period a week apiece, a block among reserves, half of them prepaid), against the same
// statements prepared once and run bare on Connector/C.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "CotasHorario.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Cotas = 200;
// Every quota holds seats 1 to 40. The map has 46 and the driver's berth is seat 45, so no quota
// touches the berth.
constexpr int Poltronas = 40;

// Connects on the first call and hands the same connection to every later one, so connecting isn't
// part of the timed checks once prepararDados has used it.
std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

// Id of seat 20 in quota 2, set by prepararDados and used by both sides of the seat check.
int g_item = 0;

// Lays out data on which every check passes, so each one runs to its end. Quota n belongs to
// agency 901 + n MOD 10, which stays within the ten agencies 901 to 910, and has its own week
// starting (n - 1) * 7 days after 2030-01-01: quota 1 runs from January 1 to 7, quota 2 from 8 to
// 14, and quota 200 ends on 2033-10-31. No two periods overlap, although all the quotas share the
// same 40 seats.
void prepararDados()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, VizoPoltrona_Id)"
                       " VALUES (1, 1, 'Ida', '08:00', 1)"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'BENCH')"),
        QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_46"),
        QStringLiteral("INSERT INTO HorarioCamaMotorista (Horario_Id, Poltrona) VALUES (1, 45)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) SELECT 900 + seq, LPAD(900 + seq, 4, '0'),"
                       " CONCAT('AGENCIA ', seq), 'Agência' FROM seq_1_to_10"),
        // Quota 1 a prepaid block, the others reserves, the even ones prepaid.
        QStringLiteral(
            "INSERT INTO HorarioCota (Id, Horario_Id, Seccionamento_Id_Agencia, Tipo, PrePago)"
            " SELECT seq, 1, 901 + seq MOD 10, IF(seq = 1, 'Bloqueio', 'Reserva'), IF(seq MOD 2 = 0 OR seq = 1, 1, 0)"
            " FROM seq_1_to_%1")
            .arg(Cotas),
        QStringLiteral("INSERT INTO HorarioCotaItem (HorarioCota_Id, Poltrona, Tarifa)"
                       " SELECT c.seq, p.seq, 10 FROM seq_1_to_%1 c JOIN seq_1_to_%2 p")
            .arg(Cotas)
            .arg(Poltronas),
        QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal, ObsInicial) SELECT seq,"
                       " DATE_ADD('2030-01-01', INTERVAL (seq - 1) * 7 DAY),"
                       " DATE_ADD('2030-01-01', INTERVAL (seq - 1) * 7 + 6 DAY), 'X' FROM seq_1_to_%1")
            .arg(Cotas),
        QStringLiteral("INSERT INTO HorarioCotaVigencia (Id, HorarioCota_Id, Vigencia_Id) SELECT seq, seq, seq"
                       " FROM seq_1_to_%1")
            .arg(Cotas),
    });
    // The seat rows are inserted without an Id, so the server's own value has to be read back.
    g_item = KyScalar(*conexao(),
                      QStringLiteral("SELECT Id FROM HorarioCotaItem WHERE HorarioCota_Id = 2 AND Poltrona = 20"))
                 .toInt();
}

// Stand in for the user: notices are dropped and every question is answered yes, so no check waits
// for input.
const TInformarCota Informar = [](DataSet&, int, int, const QString&) {};
const TConfirmarCota Confirmar = [](const QString&) { return true; };

// Seat 20 of quota 2 saved again; quota 1, the block, saved with its period; a new period of quota 2
// after all the others.
void BM_Poltrona_Sistema(benchmark::State& state)
{
    // The item's own Id goes along because the seat is already stored; the duplicate check must
    // not count the row being saved.
    for (auto _ : state)
        VerificarPoltronaCota(*conexao(), 1, 1, 2, Variant(g_item), 20, 10.0, nullptr, nullptr, Informar);
}

void BM_Cota_Sistema(benchmark::State& state)
{
    // Quota 1 with its existing link 1 and the dates already stored, January 1 to 7. The link's Id
    // keeps the period from overlapping itself.
    const TPeriodoCota periodo{1, Variant(1), Variant(TDateTime::fromDate(2030, 1, 1)),
                               Variant(TDateTime::fromDate(2030, 1, 7))};
    for (auto _ : state)
        VerificarCota(*conexao(), 1, periodo, true, Informar, Confirmar);
}

void BM_Vigencia_Sistema(benchmark::State& state)
{
    // A null link Id marks a period not stored yet. Its dates in 2040 fall after the last stored
    // one, which ends in 2033.
    const TPeriodoCota periodo{2, Variant::null(), Variant(TDateTime::fromDate(2040, 1, 1)),
                               Variant(TDateTime::fromDate(2040, 1, 7))};
    for (auto _ : state)
        VerificarVigenciaCota(*conexao(), periodo, Informar);
}

// Finds the first seat of the quota that is also a driver's berth. A null end date counts as open,
// and a period that ended before today gives no row.
const char* const SCama = R"(SELECT HorarioCotaItem.Poltrona FROM HorarioCota
      JOIN HorarioCotaItem ON HorarioCotaItem.HorarioCota_Id = HorarioCota.Id
      JOIN HorarioCamaMotorista ON HorarioCamaMotorista.Horario_Id = HorarioCota.Horario_Id
       AND HorarioCamaMotorista.Poltrona = HorarioCotaItem.Poltrona
     WHERE HorarioCota.Id = ? AND HorarioCota.Tipo = ? AND IFNULL(?, '9999-12-31') >= CURRENT_DATE
     ORDER BY HorarioCotaItem.Poltrona LIMIT 1)";
// Two periods overlap when each starts no later than the other ends, with nulls read as open ends;
// this is why the end date is bound before the start. The null-safe <=> matters for a new period:
// NOT (Id <=> NULL) is true for every stored link, while a plain = would give NULL and hide them
// all. Cancelled periods don't count.
const char* const SSobreposta = R"(SELECT EXISTS(SELECT * FROM HorarioCotaVigencia AS Ligacao
      JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id
     WHERE Ligacao.HorarioCota_Id = ? AND NOT (Ligacao.Id <=> %s)
       AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
       AND IFNULL(Vigencia.DataInicial, '0001-01-01') <= IFNULL(?, '9999-12-31')
       AND IFNULL(Vigencia.DataFinal, '9999-12-31') >= IFNULL(?, '0001-01-01')))";
// Pairs each seat of this quota with the same seat in other quotas of the same schedule, then
// keeps the pairs whose period overlaps the given dates. For quota 2 that is 40 seats against 198
// other reserves, 7,920 candidates, all ruled out by their dates. The %s leaves room for one more
// condition.
const char* const SReservas = R"(SELECT OutraCotaItem.Poltrona, OutraAgencia.Codigo, OutraAgencia.Nome,
           OutraVigencia.DataInicial, OutraVigencia.DataFinal,
           OutraCota.PrePago AS OutraCota_PrePago, EstaCota.PrePago AS EstaCota_PrePago
      FROM HorarioCota AS EstaCota
      JOIN HorarioCotaItem AS EstaCotaItem ON EstaCotaItem.HorarioCota_Id = EstaCota.Id
      JOIN HorarioCota AS OutraCota ON OutraCota.Horario_Id = EstaCota.Horario_Id
       AND OutraCota.Id <> EstaCota.Id AND OutraCota.Tipo = ?
      JOIN HorarioCotaItem AS OutraCotaItem ON OutraCotaItem.HorarioCota_Id = OutraCota.Id
       AND OutraCotaItem.Poltrona = EstaCotaItem.Poltrona
      JOIN HorarioCotaVigencia AS OutraCotaVigencia ON OutraCotaVigencia.HorarioCota_Id = OutraCota.Id
      JOIN Vigencia AS OutraVigencia ON OutraVigencia.Id = OutraCotaVigencia.Vigencia_Id
      JOIN Seccionamento AS OutraAgencia ON OutraAgencia.Id = OutraCota.Seccionamento_Id_Agencia
     WHERE EstaCota.Id = ? AND EstaCota.Tipo = ?%s
       AND IFNULL(OutraVigencia.DataInicial, '0001-01-01') <= IFNULL(?, '9999-12-31')
       AND IFNULL(OutraVigencia.DataFinal, '9999-12-31') >= IFNULL(?, '0001-01-01')
     ORDER BY OutraCotaItem.Poltrona, OutraAgencia.Codigo, OutraVigencia.DataInicial)";

// Puts the fragment in place of the two characters of the first %s. The text must contain one:
// without it find gives npos and replace throws.
std::string comTrecho(const char* sql, const char* trecho)
{
    std::string s(sql);
    s.replace(s.find("%s"), 2, trecho);
    return s;
}

void BM_Poltrona_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // The statements are prepared once, outside the loop, so only their execution is timed.
    Bare mapa(m, "SELECT EXISTS(SELECT * FROM VizoPoltronaItem WHERE VizoPoltrona_Id = ? AND Numero = ?)");
    Bare cama(m, "SELECT EXISTS(SELECT * FROM HorarioCamaMotorista WHERE Horario_Id = ? AND Poltrona = ?)");
    Bare duplicada(m, "SELECT EXISTS(SELECT * FROM HorarioCotaItem WHERE HorarioCota_Id = ? AND Poltrona = ?"
                      " AND NOT (Id <=> ?))");
    // Here the dates come from the quota's own stored periods rather than from parameters, since
    // saving a seat affects all of them.
    Bare outras(m, R"(SELECT DISTINCT OutraAgencia.Codigo, OutraAgencia.Nome,
           OutraVigencia.DataInicial, OutraVigencia.DataFinal
      FROM HorarioCota AS EstaCota
      JOIN HorarioCotaVigencia AS EstaCotaVigencia ON EstaCotaVigencia.HorarioCota_Id = EstaCota.Id
      JOIN Vigencia AS EstaVigencia ON EstaVigencia.Id = EstaCotaVigencia.Vigencia_Id
      JOIN HorarioCota AS OutraCota ON OutraCota.Horario_Id = EstaCota.Horario_Id
       AND OutraCota.Id <> EstaCota.Id AND OutraCota.Tipo = ?
      JOIN HorarioCotaItem AS OutraCotaItem ON OutraCotaItem.HorarioCota_Id = OutraCota.Id
       AND OutraCotaItem.Poltrona = ?
      JOIN HorarioCotaVigencia AS OutraCotaVigencia ON OutraCotaVigencia.HorarioCota_Id = OutraCota.Id
      JOIN Vigencia AS OutraVigencia ON OutraVigencia.Id = OutraCotaVigencia.Vigencia_Id
      JOIN Seccionamento AS OutraAgencia ON OutraAgencia.Id = OutraCota.Seccionamento_Id_Agencia
     WHERE EstaCota.Id = ? AND EstaCota.Tipo = ?
       AND IFNULL(OutraVigencia.DataInicial, '0001-01-01') <= IFNULL(EstaVigencia.DataFinal, '9999-12-31')
       AND IFNULL(OutraVigencia.DataFinal, '9999-12-31') >= IFNULL(EstaVigencia.DataInicial, '0001-01-01')
     ORDER BY OutraAgencia.Codigo, OutraVigencia.DataInicial)");
    const std::string item = std::to_string(g_item);
    // The expected answers are: seat on the map, not a berth, not a duplicate, not held by another
    // reserve. As || stops at the first true test, all four statements run only while each answer
    // is right; a wrong one aborts rather than time different work.
    for (auto _ : state) {
        if (mapa.run({"1", "20"})[0] != "1" || cama.run({"1", "20"})[0] != "0"
            || duplicada.run({"2", "20", item})[0] != "0" || !outras.run({"Reserva", "20", "2", "Reserva"}).empty())
            std::abort();
    }
    mysql_close(m);
}

void BM_Cota_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    Bare cama(m, SCama);
    // Looks for a seat with a zero fare. It is bound to Reserva below, so quota 1, a block, gives
    // no row whatever its fares.
    Bare zerada(m, R"(SELECT HorarioCotaItem.Poltrona FROM HorarioCota
      JOIN HorarioCotaItem ON HorarioCotaItem.HorarioCota_Id = HorarioCota.Id
     WHERE HorarioCota.Id = ? AND HorarioCota.Tipo = ? AND HorarioCotaItem.Tarifa = 0
     ORDER BY HorarioCotaItem.Poltrona LIMIT 1)");
    const std::string sobrepostaSql = comTrecho(SSobreposta, "?");
    // A block conflicts with a reserve only if one of the two is prepaid. Quota 1 is prepaid, so
    // the condition holds for all 199 reserves and the dates must rule them out.
    const std::string reservasSql = comTrecho(SReservas, " AND (EstaCota.PrePago = 1 OR OutraCota.PrePago = 1)");
    Bare sobreposta(m, sobrepostaSql.c_str());
    Bare reservas(m, reservasSql.c_str());
    for (auto _ : state) {
        if (!cama.run({"1", "Reserva", "2030-01-07"}).empty() || !zerada.run({"1", "Reserva"}).empty()
            || sobreposta.run({"1", "1", "2030-01-07", "2030-01-01"})[0] != "0"
            || !reservas.run({"Reserva", "1", "Bloqueio", "2030-01-07", "2030-01-01"}).empty())
            std::abort();
    }
    mysql_close(m);
}

void BM_Vigencia_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    Bare cama(m, SCama);
    // A literal NULL replaces the link's marker, so this form takes three parameters where the one
    // for quota 1 takes four.
    const std::string sobrepostaSql = comTrecho(SSobreposta, "NULL");
    // Between two reserves no prepaid condition applies: any overlap on a shared seat would be a
    // conflict.
    const std::string reservasSql = comTrecho(SReservas, "");
    Bare sobreposta(m, sobrepostaSql.c_str());
    Bare reservas(m, reservasSql.c_str());
    for (auto _ : state) {
        if (!cama.run({"2", "Reserva", "2040-01-07"}).empty()
            || sobreposta.run({"2", "2040-01-07", "2040-01-01"})[0] != "0"
            || !reservas.run({"Reserva", "2", "Reserva", "2040-01-07", "2040-01-01"}).empty())
            std::abort();
    }
    mysql_close(m);
}

// The names matter: main rebuilds them as BM_, the check's name and _Sistema or _Bare to look up
// the times.
BENCHMARK(BM_Poltrona_Sistema)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_Poltrona_Bare)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_Cota_Sistema)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_Cota_Bare)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_Vigencia_Sistema)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_Vigencia_Bare)->Apply(interleavedSide)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    // Has to run before the benchmarks, which need the rows, the open connection and g_item.
    prepararDados();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* nome : {"Poltrona", "Cota", "Vigencia"}) {
        const double s = reporter.time(std::string("BM_") + nome + "_Sistema");
        const double b = reporter.time(std::string("BM_") + nome + "_Bare");
        // The line is printed only when both sides have a time, which also keeps the division from
        // a zero. Times of 3 ms and 2 ms would print as 1.500x and 3.000 ms.
        if (s > 0 && b > 0)
            std::printf("%s save checks over %d quotas of %d seats %.3fx the bare statements, %.3f ms (goal: within"
                        " 2x, under 50 ms)\n",
                        nome, Cotas, Poltronas, s / b, s);
    }
    KyTestDb::shutdown();
    return 0;
}
