// The fare look-up on a line of 40 stops (780 itineraries with kilometres on two floor types), 3
// vehicle types and 5 validities, with manual fares, add-ons, insurance, boarding fees and four toll
// plazas: the engine's Busca against the same CALL and SELECT sent bare over Connector/C, and
// against one bare SELECT of the stretch's fare from the fare view. The sides interleaved, each run for
// its wall time; the engine and the bare CALL give the same fare before either is timed.
#include "BenchSupport.h"
#include "KyTarifaTS.h"
#include "KyTestDb.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Loads one made-up line into the test database, then times one fixed fare request three ways:
// through TKyTarifaTS, as a bare CALL with its SELECT, and as a single SELECT on the fare view.
// Data comes first, then mesmaTarifa compares the engine's answer with the bare one, and runPairs
// starts only if they agree. The request exists both as the fields set in consulta() and as
// literals in the SQL strings, and these must stay alike or the ratios compare different work. The
// bare functions open their own connections, while the engine goes through benchConnection().
void prepararLinha()
{
    // The order matters: floor kilometres, manual fares and add-ons are selected from
    // ItinerarioLinha, so run before it they would insert nothing. The join b.seq > a.seq gives 40
    // * 39 / 2 = 780 stretches, each from a lower stop to a higher one. Stops 5 to 32 are (32 - 5)
    // * 15 = 405 km apart, split into 324 on floor 1 and 81 on floor 2. The validities start on 1
    // January of 2027 to 2031, as seq 1 to 5 is added to 2026.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (1, 'PR', 'Paraná', 1, 19.5),"
                       " (2, 'SC', 'Santa Catarina', 1, 17)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'Curitiba', 1, 0),"
                       " (2, 'Joinville', 2, 0)"),
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id)"
            " SELECT seq, CONCAT('B', LPAD(seq, 3, '0')), CONCAT('Parada ', seq), 'Agência', IF(seq <= 20, 1, 2)"
            " FROM seq_1_to_40"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, IncideICMS, Arredonda, PedagioIndice)"
                       " VALUES (1, 'Bench', 1, 1, 0.0882)"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
                       " PoderConcedente_Id) VALUES (1, 'B0001', 1, 40, 'Rodoviário', 1)"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'Bench')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso)"
                       " SELECT seq, 1, seq, (seq - 1) * 15, (seq - 1) * 12 FROM seq_1_to_40"),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                       " ComplementoRotaFinal_Id) VALUES (1, 1, 1, 1, 40)"),
        QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 1)"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
                       " SELECT seq, LPAD(seq, 2, '0'), CONCAT('Tipo ', seq), CONCAT('T', seq) FROM seq_1_to_3"),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id)"
                       " SELECT seq, 1, seq FROM seq_1_to_3"),
        QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo)"
                       " SELECT seq, 1, seq, CONCAT('B-', seq) FROM seq_1_to_3"),
        QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (1, 'Asfalto'), (2, 'Terra')"),
        QStringLiteral(
            "INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (1, 1, 1), (2, 1, 2)"),
        QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima)"
                       " SELECT seq, 1, MAKEDATE(2026 + seq, 1), 8 FROM seq_1_to_5"),
        QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                       " PisoPoderConcedente_Id, Valor)"
                       " SELECT v.seq, t.seq, p.seq, 0.15 + v.seq * 0.01 + t.seq * 0.03 + p.seq * 0.05"
                       " FROM seq_1_to_5 v, seq_1_to_3 t, seq_1_to_2 p"),
        QStringLiteral(
            "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
            " SELECT 1, a.seq, b.seq, a.seq * 100 + b.seq FROM seq_1_to_40 a JOIN seq_1_to_40 b ON b.seq > a.seq"),
        QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)"
                       " SELECT i.Id, p.seq, (i.SeccionamentoFinal_Id - i.SeccionamentoInicial_Id) * 15"
                       " * IF(p.seq = 1, 0.8, 0.2) FROM ItinerarioLinha i, seq_1_to_2 p"),
        QStringLiteral(
            "INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
            " ValorVolta, ValorIdaReferencial, ValorVoltaReferencial)"
            " SELECT v.seq, 1, i.Id, 100, 95, 110, 105 FROM ItinerarioLinha i, seq_1_to_5 v WHERE i.Id % 7 = 0"),
        QStringLiteral("INSERT INTO TipoAdicionalTarifa (Id, Descricao, Seguro) VALUES (1, 'Serviço de bordo', 0),"
                       " (2, 'Travessia', 0)"),
        QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id,"
                       " Valor, Ida, Volta) SELECT v.seq, i.Id, 1 + i.Id % 2, 2.5, 1, i.Id % 2"
                       " FROM ItinerarioLinha i, seq_1_to_5 v WHERE i.Id % 3 = 0"),
        QStringLiteral("INSERT INTO SeguroPoderConcedente (PoderConcedente_Id, Km, Valor)"
                       " SELECT 1, seq * 120, 0.8 + seq * 0.4 FROM seq_1_to_5"),
        QStringLiteral("INSERT INTO TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa)"
                       " SELECT s.seq, k.seq * 200, 3 + k.seq, MAKEDATE(2026 + v.seq, 1)"
                       " FROM seq_1_to_40 s, seq_1_to_3 k, seq_1_to_5 v"),
        QStringLiteral("INSERT INTO PracaPedagio (Id, Descricao) SELECT seq, CONCAT('Praça ', seq) FROM seq_1_to_4"),
        QStringLiteral(
            "INSERT INTO PracaPedagioItem (PracaPedagio_Id, ValorIda, ValorVolta, DataVigencia)"
            " SELECT p.seq, 6 + v.seq, 6 + v.seq, MAKEDATE(2026 + v.seq, 1) FROM seq_1_to_4 p, seq_1_to_5 v"),
        QStringLiteral("INSERT INTO LinhaPracaPedagio (Id, Linha_Id, Seccionamento_Id) VALUES (1, 1, 10), (2, 1, 20),"
                       " (3, 1, 30), (4, 1, 35)"),
        QStringLiteral("INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id)"
                       " SELECT seq, seq FROM seq_1_to_4"),
    });
}

// The request of the engine's side. Boarding and alighting are the ends of the stretch itself, so
// each code is set twice. A change here has to be made in both CALL strings and in the view's
// WHERE as well.
TConsultaTarifa consulta()
{
    TConsultaTarifa c;
    c.Connection = &benchConnection();
    c.Linha = QStringLiteral("B0001");
    c.Origem = c.Embarque = QStringLiteral("B005");
    c.Destino = c.Desembarque = QStringLiteral("B032");
    c.TipoVeiculo = 2;
    // Falls in the last of the five validities, the one from 2031-01-01, which the view's SELECT
    // names by its starting date.
    c.DataOperacao = TDateTime::fromDate(2031, 5, 5);
    return c;
}

void BM_TarifaTS_Busca(benchmark::State& state)
{
    // The engine object and the request are built once, outside the loop, so only Busca and the
    // reading of the fare are timed.
    TKyTarifaTS t;
    const TConsultaTarifa c = consulta();
    for (auto _ : state) {
        // A failed look-up ends the program, since its time would otherwise enter the figures as
        // if a fare had been found.
        if (!t.Busca(c)) {
            std::fprintf(stderr, "Busca: %s\n", qPrintable(t.MsgErro()));
            std::abort();
        }
        benchmark::DoNotOptimize(t.Tarifa());
    }
    // Read after the loop, so they show the last run's fare; every run asks for the same one.
    state.counters["tarifa"] = t.Tarifa().toDouble();
    state.counters["adicional"] = t.Adicional().toDouble();
}

// Runs a statement and reads every row of every result it gives.
std::size_t bareRun(MYSQL* m, const char* sql)
{
    if (mysql_query(m, sql) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
    std::size_t lidos = 0;
    // A CALL can answer with several results, and the client refuses the next statement on the
    // connection until all of them are taken.
    do {
        // Null for a result without rows, such as the closing status of a CALL, which leaves
        // nothing to free.
        if (MYSQL_RES* res = mysql_store_result(m)) {
            // Counts the rows whose first column is not NULL; the sum gives the caller a value to
            // pass to DoNotOptimize.
            while (MYSQL_ROW row = mysql_fetch_row(res))
                lidos += row[0] ? 1 : 0;
            mysql_free_result(res);
        }
    } while (mysql_next_result(m) == 0);
    return lidos;
}

void BM_Bare_CallSelect(benchmark::State& state)
{
    // Connecting and closing stay outside the loop, so the time is that of the two statements
    // alone.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        // The SELECT reads the table Proc_ConsTarifa after the procedure of the same name has run,
        // so the two go in this order over one connection. The CALL's own results are drained by
        // bareRun first.
        bareRun(m, "CALL Proc_ConsTarifa('B0001', 'B005', 'B032', 'B005', 'B032', 2, '2031-05-05', 1, 0)");
        benchmark::DoNotOptimize(bareRun(m, "SELECT Mensagem, Linha, TarifaCalc, Tarifa, TarifaReferencial, Seguro,"
                                            " TaxaEmbarque, Adicional + Pedagio AS Adicional, DescontoRecurso, KmTotal,"
                                            " KmRecurso, TarifaAntesDoRecurso, TipoRecurso FROM Proc_ConsTarifa"));
    }
    mysql_close(m);
}

// The stretch's fare alone, as the fare grid reads its cells: one statement, no parts.
void BM_Bare_TarifaView(benchmark::State& state)
{
    // The view is asked for the validity's exact starting date, 2031-01-01, and not for the travel
    // date 2031-05-05, so this side does no search for the validity in force.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRun(m,
                                         "SELECT TarifaCalculada, Tarifa, TarifaReferencial FROM ViewTarifaItinerario"
                                         " WHERE Linha_Codigo = 'B0001' AND Codigo_Inicial = 'B005'"
                                         " AND Codigo_Final = 'B032' AND Sentido = 0 AND TipoVeiculo_Id = 2"
                                         " AND VigenciaTarifaData = '2031-01-01'"));
    mysql_close(m);
}

// Before either side is timed: the engine's fare and add-ons are those of the bare CALL's row.
bool mesmaTarifa()
{
    TKyTarifaTS t;
    // Uses the same consulta() as the timed function, so what is checked here is what is timed
    // later.
    if (!t.Busca(consulta())) {
        std::fprintf(stderr, "Busca: %s\n", qPrintable(t.MsgErro()));
        return false;
    }
    MYSQL* m = bareConnect("qbx");
    bareRun(m, "CALL Proc_ConsTarifa('B0001', 'B005', 'B032', 'B005', 'B032', 2, '2031-05-05', 1, 0)");
    // Tolls are added to the add-ons because the timed SELECT also returns Adicional + Pedagio
    // under the name Adicional, and the engine's Adicional() is compared with that sum.
    const BareResult r = bareResult(m, "SELECT CONCAT(Tarifa, '/', Adicional + Pedagio) FROM Proc_ConsTarifa");
    // Closed before the comparison, so neither return below leaves the connection open.
    mysql_close(m);
    // The comparison is between texts, so both sides need four decimals: a fare of 12.5 with
    // add-ons of 3 has to read 12.5000/3.0000 on each.
    const std::string nosso = (t.Tarifa().toFixed(4) + QLatin1Char('/') + t.Adicional().toFixed(4)).toStdString();
    // Exactly one row is required, so an empty answer or a second row counts as a difference too.
    if (r.rows != 1 || r.first != nosso) {
        std::fprintf(stderr, "the fares differ: %s through Busca, %s bare\n", nosso.c_str(), r.first.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararLinha();
    // Different fares end the run with exit code 1 before any ratio is printed.
    if (!mesmaTarifa())
        return 1;
    // The bare CALL serves twice: as the yardstick for Busca in the first pair, and as the
    // measured side against the view in the second. Each text takes the milliseconds first and the
    // ratio second.
    const BenchPair pares[] = {
        {"BM_TarifaTS_Busca", BM_TarifaTS_Busca, "BM_Bare_CallSelect", BM_Bare_CallSelect,
         "Busca %.3f ms, %.2fx of the same CALL and SELECT bare (goal: within 1.3x)\n"},
        {"BM_Bare_CallSelect", BM_Bare_CallSelect, "BM_Bare_TarifaView", BM_Bare_TarifaView,
         "Proc_ConsTarifa %.3f ms (goal: under 2 ms), %.2fx the fare view's one SELECT\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
