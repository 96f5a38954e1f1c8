// The fare lists of one line of 21 stops with 200 itineraries and 3 vehicle types (600 rows): the
// synthetic and analytic list (a fare look-up, the effective discount search and the discount's
// net fare per row) and the computed table both ways (two fare look-ups and two discount searches
// per row), each through its load into the in-memory result, against a bare Connector/C loop of
// the same CALLs and SELECTs over the same rows; and the computed fare grid of the line (its stops
// and every itinerary's fare for one vehicle type, direction and validity, stop against stop)
// against the bare run of its two statements into a plain table.
#include "BenchSupport.h"
#include "ModuloBench.h"
#include "DataModule.h"
#include "GradeTarifa.h"
#include "KyDBClient.h"
#include "KyTestDb.h"
#include "RelatoriosTarifa.h"
#include "uMotoresVendaTS.h"
#include "KyTestDescontos.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// 21 stops give 21 * 20 / 2 = 210 pairs in one direction, enough for the 200 itineraries. The grid
// has one row a stop, and both of its benchmarks check for this number.
constexpr int Paradas = 21;
// Cut by LIMIT from the ordered pairs: those starting at stops 1 to 16 are 20 + 19 + ... + 5 =
// 200, so the ten pairs among stops 17 to 21 are left out. Every stop still appears, as stop 1
// pairs with all the others.
constexpr int Itinerarios = 200;
constexpr int Tipos = 3;
// The sale date of the bare CALLs. The system side writes the same day as fromDate(2031, 5, 5), so
// both must change together, and stay on or after the validity that starts on 2031-01-01.
constexpr const char* Data = "2031-05-05";

// Points at the module that lives in main()'s inner block, so it is usable only while the
// benchmarks run.
TDM* dm = nullptr;

// Runs once, before any benchmark: the benchmarks only query these rows, so both sides work over
// the same data and nothing is written again between iterations.
void prepararDados()
{
    // Rows come before those that refer to them, and some statements read what earlier ones wrote:
    // KmPisoTrecho is filled from ItinerarioLinha. Distances agree between tables: stop 3 lies at
    // (3 - 1) * 25 = 50 km of the route, and the itinerary from 1 to 3 gets 50 km, split into 40
    // of the first pavement and 10 of the second. Position is a * 100 + b, so 1 to 21 is 121 and
    // comes before 2 to 3, which is 203.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (1, 'PR', 'Paraná', 1, 19.5)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'Curitiba', 1, 0)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id)"
                       " SELECT seq, CONCAT('R', LPAD(seq, 3, '0')), CONCAT('Parada ', seq), 'Agência', 1"
                       " FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (1, 'Juridica', 'VIACAO BENCH',"
                       " 'VIACAO BENCH', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '07401')"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, IncideICMS, Arredonda) VALUES (1, 'Bench', 1, 1)"),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
            " PoderConcedente_Id) VALUES (1, 'R0001', 1, 1, %1, 'Rodoviário', 1)")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'Bench')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso)"
                       " SELECT seq, 1, seq, (seq - 1) * 25, (seq - 1) * 20 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                       " ComplementoRotaFinal_Id) VALUES (1, 1, 1, 1, %1)")
            .arg(Paradas),
        QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 1)"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
                       " SELECT seq, LPAD(seq, 2, '0'), CONCAT('Tipo ', seq), CONCAT('T', seq) FROM seq_1_to_%1")
            .arg(Tipos),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id)"
                       " SELECT seq, 1, seq FROM seq_1_to_%1")
            .arg(Tipos),
        QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo)"
                       " SELECT seq, 1, seq, CONCAT('R-', seq) FROM seq_1_to_%1")
            .arg(Tipos),
        QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (1, 'Asfalto'), (2, 'Terra')"),
        QStringLiteral(
            "INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (1, 1, 1), (2, 1, 2)"),
        QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima)"
                       " VALUES (1, 1, '2031-01-01', 8)"),
        QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                       " PisoPoderConcedente_Id, Valor)"
                       " SELECT 1, t.seq, p.seq, 0.15 + t.seq * 0.03 + p.seq * 0.05 FROM seq_1_to_%1 t, seq_1_to_2 p")
            .arg(Tipos),
        // The first 200 of the 210 pairs of stops, in the line's order.
        QStringLiteral(
            "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
            " SELECT 1, a.seq, b.seq, a.seq * 100 + b.seq FROM seq_1_to_%1 a JOIN seq_1_to_%1 b ON b.seq > a.seq"
            " ORDER BY a.seq, b.seq LIMIT %2")
            .arg(Paradas)
            .arg(Itinerarios),
        QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)"
                       " SELECT i.Id, p.seq, (i.SeccionamentoFinal_Id - i.SeccionamentoInicial_Id) * 25"
                       " * IF(p.seq = 1, 0.8, 0.2) FROM ItinerarioLinha i, seq_1_to_2 p"),
        QStringLiteral("INSERT INTO TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa)"
                       " SELECT seq, 9999, 4.5, '2031-01-01' FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa)"
                       " VALUES ('BENCH', 10, 'Efetivo', 1, 'Cheia')"),
    });
    KyFrequenciaVendaDescontos();
}

// The rows both loads walk: each itinerary's stops and each vehicle type's category and id, in the
// line's order.
struct Linha {
    // All kept as text, since they are pasted into the CALLs: the stop codes between quotes, the
    // vehicle type's id as a bare number.
    std::string origem, destino, categoria, tipo;
};

std::vector<Linha> linhasBare(MYSQL* m)
{
    const char* sql =
        "SELECT Embarque.Codigo, Desembarque.Codigo, TipoVeiculo.CategoriaZVD, TipoVeiculo.Id"
        " FROM ItinerarioLinha"
        " JOIN Seccionamento Embarque ON Embarque.Id = ItinerarioLinha.SeccionamentoInicial_Id"
        " JOIN Seccionamento Desembarque ON Desembarque.Id = ItinerarioLinha.SeccionamentoFinal_Id"
        " JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = ItinerarioLinha.Linha_Id"
        " JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id"
        " JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id"
        " WHERE ItinerarioLinha.Linha_Id = 1"
        " ORDER BY ItinerarioLinha.Position, TipoVeiculo.Id";
    if (mysql_query(m, sql) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::abort();
    }
    std::vector<Linha> r;
    // The whole result is brought to the client and copied, which frees the connection for the
    // CALLs made while the caller walks the rows.
    MYSQL_RES* res = mysql_store_result(m);
    while (MYSQL_ROW row = mysql_fetch_row(res))
        r.push_back({row[0], row[1], row[2], row[3]});
    mysql_free_result(res);
    return r;
}

// Runs a statement and reads every row of every result; the first column of the last row read.
std::string bareRun(MYSQL* m, const std::string& sql, int coluna = 0)
{
    // Any error ends the program, so a failing CALL cannot pass for a fast one.
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    // Stays empty when the statement returns no row, or when the chosen column of the last row is
    // NULL; bareTarifaDesconto() takes that as no rule found.
    std::string valor;
    // A CALL sends at least one more result, its final status, after those of its SELECTs. All
    // must be taken before the connection accepts another statement, so the loop goes on while
    // mysql_next_result() returns 0, which means that another one is ready.
    do {
        // Null for a result without columns, such as a CALL's final status; there is then nothing
        // to read or free.
        if (MYSQL_RES* res = mysql_store_result(m)) {
            while (MYSQL_ROW row = mysql_fetch_row(res))
                valor = row[coluna] ? row[coluna] : "";
            mysql_free_result(res);
        }
    } while (mysql_next_result(m) == 0);
    return valor;
}

// Adds the quotes and escapes nothing, so the text must hold no quote or backslash. The stop codes
// passed here look like R001.
std::string q(const std::string& s)
{
    return "'" + s + "'";
}

// A journey's fare, its effective rule and, with a rule, the rule's net fare: the calls of one row.
void bareTarifaDesconto(MYSQL* m, const Linha& l, const std::string& de, const std::string& para, bool liquida)
{
    // The procedure's answer is read from the table of the same name, so each CALL must be
    // followed by its SELECT on the same connection. For stops 1 to 2 and type 1 the text is CALL
    // Proc_ConsTarifa('R0001', 'R001', 'R002', 'R001', 'R002', 1, '2031-05-05', 1, 0).
    bareRun(m, "CALL Proc_ConsTarifa('R0001', " + q(de) + ", " + q(para) + ", " + q(de) + ", " + q(para) + ", " + l.tipo
                   + ", '" + Data + "', 1, 0)");
    // Tarifa must stay the first column, as that is the one bareRun() returns. It goes unquoted
    // into the next CALLs; were it empty, the discount CALL would be malformed and the run would
    // abort.
    const std::string tarifa =
        bareRun(m, "SELECT Tarifa, Mensagem, TarifaCalc, Seguro, TaxaEmbarque, Adicional + Pedagio,"
                   " DescontoRecurso, KmTotal, KmRecurso, TipoRecurso FROM Proc_ConsTarifa");
    bareRun(m, "CALL Proc_ConsDesconto('Efetivo', '" + std::string(Data) + "', NULL, 'R0001', NULL, NULL, NULL, "
                   + q(de) + ", " + q(para) + ", " + q(de) + ", " + q(para) + ", '', " + l.tipo + ", 0, NULL, " + tarifa
                   + ", 0, 0, 0, '')");
    // The percentage comes first for the same reason. An empty text means that the search found no
    // rule for the journey.
    const std::string percentual = bareRun(m, "SELECT Desconto_Percentagem, Desconto_Id, Desconto_Descricao,"
                                              " Desconto_TipoTarifa, Desconto_ValorLiquido, Desconto_ValorCheio,"
                                              " Desconto_ValorTarifa, Desconto_VendaCasada FROM Proc_ConsDesconto");
    // The fare list asks for the net fare and the computed table does not. With a rule a journey
    // therefore costs six statements in the list and four in the table.
    if (liquida && !percentual.empty()) {
        bareRun(m, "CALL Proc_ConsTarifaDesconto(" + tarifa + ", 0, 'Cheia', " + percentual + ", 0, 0, 0)");
        benchmark::DoNotOptimize(
            bareRun(m, "SELECT Tarifa, TarifaLiquida, DesctoEfetivoRecibo FROM Proc_ConsTarifaDesconto"));
    }
}

void BM_RelTarifa_Sistema(benchmark::State& state)
{
    // Created and given its fields once, outside the loop, so only emptying and loading it are
    // timed.
    TKyClientDataSet cds;
    PrepararCdsTarifa(cds);
    TParamRelTarifa p;
    p.Linha_Codigo = QStringLiteral("R0001");
    p.DataVenda = TDateTime::fromDate(2031, 5, 5);
    for (auto _ : state) {
        // Emptied on each pass so that the count checked below is that of this load alone.
        cds.EmptyDataSet();
        CarregarTarifas(*dm, p, cds);
        // Exactly 200 * 3 = 600 rows are expected; a load that finds fewer would look faster than
        // it is.
        if (cds.RecordCount() != Itinerarios * Tipos)
            std::abort();
    }
}

void BM_RelTarifa_Bare(benchmark::State& state)
{
    // Connecting stays outside the measured loop. Each iteration then lists the 600 rows and
    // prices each of them in the itinerary's own direction only.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (const Linha& l : linhasBare(m))
            bareTarifaDesconto(m, l, l.origem, l.destino, true);
    mysql_close(m);
}

void BM_TabelaTarifa_Sistema(benchmark::State& state)
{
    TKyClientDataSet cds;
    PrepararCdsResultado(cds);
    TParamTabelaTarifa t;
    t.Linha_Codigo = QStringLiteral("R0001");
    t.DataOperacao = TDateTime::fromDate(2031, 5, 5);
    // Both kinds of fare and both directions are asked for, which is why the bare side prices each
    // row twice.
    t.Tipo = tcAmbos;
    t.Sentido = stAmbos;
    for (auto _ : state) {
        cds.EmptyDataSet();
        // One vehicle type a load, as the screen asks for.
        for (int tipo = 1; tipo <= Tipos; ++tipo) {
            // Only the vehicle type changes between the three loads, and cds is emptied just
            // before the first, so their rows add up in it.
            t.TipoVeiculo_Id = tipo;
            CarregarTabelaTarifa(*dm, t, cds);
        }
        // A lower bound, unlike the fare list's exact count: the three loads together must bring
        // at least one row for each itinerary and vehicle type.
        if (cds.RecordCount() < Itinerarios * Tipos)
            std::abort();
    }
}

void BM_TabelaTarifa_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (const Linha& l : linhasBare(m)) {
            // There and back, with the stops swapped in the second call and no net fare: eight
            // statements a row, 4,800 over the 600 rows, besides the query that lists them.
            bareTarifaDesconto(m, l, l.origem, l.destino, false);
            bareTarifaDesconto(m, l, l.destino, l.origem, false);
        }
    mysql_close(m);
}

void BM_GradeTarifa_Sistema(benchmark::State& state)
{
    TKyClientDataSet grade;
    // The same values are written into the SQL of BM_GradeTarifa_Bare and have to match it.
    // DataVigencia is the day the fare validity starts, 2031-01-01, not the sale date used by the
    // other benchmarks.
    const TFiltroGradeTarifa filtro{.Linha_Codigo = QStringLiteral("R0001"),
                                    .Sentido = 0,
                                    .TipoVeiculo_Id = 1,
                                    .DataVigencia = TDateTime::fromDate(2031, 1, 1)};
    for (auto _ : state) {
        // The same dataset is passed every time without being emptied here, so the check below
        // also shows that each build starts over instead of adding to the last one.
        MontarGradeTarifa(dm->Connection, filtro, grade);
        // One row a stop, and one column a stop plus two more: 21 rows by 23 columns.
        if (grade.RecordCount() != Paradas || grade.FieldCount() != Paradas + 2)
            std::abort();
    }
}

// The grid's two statements with their values written in, the stops kept once each and the fares
// placed by a map of the pairs.
void BM_GradeTarifa_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // Takes the route's stops between the two ends of the line's stretch, in travel order. LEAST
    // and GREATEST let the stretch run either way, and the negated distance turns the order round
    // when it runs backwards: from 500 km to 0, -500 sorts first. Rounding to two decimals keeps
    // the end stops inside the range despite small differences. EXISTS drops stops that no
    // itinerary of the line uses.
    const char* paradas =
        "SELECT Seccionamento.Codigo, Seccionamento.Nome FROM Linha"
        " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id"
        " JOIN ComplementoRota AS CompRotaInicial ON CompRotaInicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id"
        " JOIN ComplementoRota AS CompRotaFinal ON CompRotaFinal.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id"
        " JOIN ComplementoRota ON ComplementoRota.Rota_Id = ItinerarioLinhaRota.Rota_Id"
        " AND ROUND(ComplementoRota.KmPercurso, 2) BETWEEN LEAST(ROUND(CompRotaInicial.KmPercurso, 2),"
        " ROUND(CompRotaFinal.KmPercurso, 2)) AND GREATEST(ROUND(CompRotaInicial.KmPercurso, 2),"
        " ROUND(CompRotaFinal.KmPercurso, 2))"
        " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
        " WHERE Linha.Codigo = 'R0001' AND EXISTS (SELECT 1 FROM ItinerarioLinha WHERE ItinerarioLinha.Linha_Id = "
        "Linha.Id"
        " AND Seccionamento.Id IN (ItinerarioLinha.SeccionamentoInicial_Id, ItinerarioLinha.SeccionamentoFinal_Id))"
        " ORDER BY ItinerarioLinhaRota.Id, IF(CompRotaInicial.KmPercurso > CompRotaFinal.KmPercurso,"
        " -ComplementoRota.KmPercurso, ComplementoRota.KmPercurso), ComplementoRota.Id";
    // The end of the ORDER BY decides which fare a cell gets when a pair has several: the active
    // prefix comes first, then the lowest id, and the map below keeps the first row it meets.
    const char* tarifas =
        "SELECT Tarifa.Codigo_Inicial, Tarifa.Codigo_Final, Tarifa.TarifaCalculada, Tarifa.Tarifa"
        " FROM ViewTarifaItinerario AS Tarifa JOIN PoderConcedente ON PoderConcedente.Id = Tarifa.PoderConcedente_Id"
        " JOIN PrefixoLinha ON PrefixoLinha.Id = Tarifa.PrefixoLinha_Id JOIN TipoVeiculo ON TipoVeiculo.Id = "
        "Tarifa.TipoVeiculo_Id"
        " WHERE Tarifa.Sentido = 0 AND Tarifa.Linha_Codigo = 'R0001' AND Tarifa.TipoVeiculo_Id = 1"
        " AND Tarifa.VigenciaTarifaData = '2031-01-01'"
        " ORDER BY PoderConcedente.Descricao, Tarifa.VigenciaTarifaData, Tarifa.Linha_Codigo,"
        " TipoVeiculo.Descricao_Empresa, Tarifa.Position, PrefixoLinha.Ativo DESC, PrefixoLinha.Id";
    // Copies a whole result as text, with NULL as an empty string, and frees it before returning,
    // so the connection is ready for the second statement.
    const auto linhas = [m](const char* sql) {
        if (mysql_query(m, sql) != 0) {
            std::fprintf(stderr, "%s\n", mysql_error(m));
            std::abort();
        }
        std::vector<std::vector<std::string>> r;
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned n = mysql_num_fields(res);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            std::vector<std::string>& l = r.emplace_back();
            for (unsigned i = 0; i < n; ++i)
                l.emplace_back(row[i] ? row[i] : "");
        }
        mysql_free_result(res);
        return r;
    };
    for (auto _ : state) {
        // Filled in the order of the query, which becomes the order of the grid's rows and
        // columns. A stop met again is skipped by a linear search, cheap over 21 codes.
        std::vector<std::string> codigos;
        for (const auto& l : linhas(paradas))
            if (std::find(codigos.begin(), codigos.end(), l[0]) == codigos.end())
                codigos.push_back(l[0]);
        std::map<std::pair<std::string, std::string>, std::string> celulas;
        // emplace() leaves an existing key alone, so the first row of a pair wins, as the query's
        // order intends. The cell takes the fourth column, Tarifa, and not TarifaCalculada.
        for (const auto& l : linhas(tarifas))
            celulas.emplace(std::pair(l[0], l[1]), l[3]);
        // Every cell starts empty and stays so when the pair has no fare, as on the diagonal: no
        // itinerary goes from a stop to itself.
        std::vector<std::vector<std::string>> grade(codigos.size(), std::vector<std::string>(codigos.size()));
        for (std::size_t i = 0; i < codigos.size(); ++i)
            for (std::size_t j = 0; j < codigos.size(); ++j)
                if (auto it = celulas.find({codigos[i], codigos[j]}); it != celulas.end())
                    grade[i][j] = it->second;
        if (codigos.size() != std::size_t(Paradas))
            std::abort();
        // Nothing else reads the finished grid, so this keeps the compiler from dropping the work
        // that fills it.
        benchmark::DoNotOptimize(grade);
    }
    mysql_close(m);
}

// A run of a list or a table takes seconds: one iteration a repetition, the median of five of each
// side, interleaved; the grid's runs are short.
BENCHMARK(BM_RelTarifa_Sistema)->Apply(interleavedSide)->Iterations(1);
BENCHMARK(BM_RelTarifa_Bare)->Apply(interleavedSide)->Iterations(1);
BENCHMARK(BM_TabelaTarifa_Sistema)->Apply(interleavedSide)->Iterations(1);
BENCHMARK(BM_TabelaTarifa_Bare)->Apply(interleavedSide)->Iterations(1);
// Half a second of warm-up goes uncounted, and then iterations repeat for at least half a second;
// the bare side below needs the same settings for the ratio to be fair.
BENCHMARK(BM_GradeTarifa_Sistema)->Apply(interleavedSide)->MinWarmUpTime(0.5)->MinTime(0.5);
BENCHMARK(BM_GradeTarifa_Bare)->Apply(interleavedSide)->MinWarmUpTime(0.5)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    // The data is written before the module connects and before any benchmark runs, so none of it
    // is timed.
    prepararDados();
    RegistrarServicosMotoresVenda();
    {
        // The inner block destroys the module, and with it its use of the database, before
        // KyTestDb::shutdown() is called.
        TDM modulo;
        dm = &modulo;
        conectarModuloBench(modulo);
        // Collects the time of each benchmark under its name, to be looked up after the run. The
        // names below must match those of the registered functions.
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double rs = reporter.time("BM_RelTarifa_Sistema"), rb = reporter.time("BM_RelTarifa_Bare");
        const double ts = reporter.time("BM_TabelaTarifa_Sistema"), tb = reporter.time("BM_TabelaTarifa_Bare");
        // A ratio is printed only when both sides have a time, which also keeps the division away
        // from zero.
        if (rs > 0 && rb > 0)
            std::printf("Synthetic fare list    %.3fx of the bare loop of the same CALLs over its 600 rows (goal: "
                        "within 1.5x)\n",
                        rs / rb);
        if (ts > 0 && tb > 0)
            std::printf(
                "Computed fare table    %.3fx of the bare loop of the same CALLs both ways (goal: within 1.5x)\n",
                ts / tb);
        const double gs = reporter.time("BM_GradeTarifa_Sistema"), gb = reporter.time("BM_GradeTarifa_Bare");
        if (gs > 0 && gb > 0)
            std::printf("Computed fare grid     %.3fx of the bare run of its two statements over 21 stops (goal: "
                        "within 1.5x)\n",
                        gs / gb);
        // Cleared before modulo goes out of scope, so the global never points at a destroyed
        // module.
        dm = nullptr;
    }
    KyTestDb::shutdown();
    return 0;
}
