// The computed toll of 300 itineraries (every pair of a line of 25 stops) for each of 4 vehicle
// types, both ways, as the toll query reads it through the query API (the line's types, then the
// routine for all of them at once); against a bare Connector/C SELECT of the same 1,200 rows
// without the tolls, and, for reference, the same bare SELECT with Func_ConsPedagio per row. The
// sides interleaved, each run for its wall time; both give the same rows before either is timed.
#include "BenchSupport.h"
#include "KyTestDb.h"
#include "Pedagios.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes one synthetic line with its stops, vehicle types and plazas to the test database, then
// times the toll query on it against hand-written SQL. The setup has to come first, since the
// readers use the ids and codes it inserts. A comparison then builds one text per row from each
// side and ends the program with 1 if the two lists differ. Only after that do the timed functions
// run in pairs, the query side over one shared connection and the bare side over a client
// connection opened for each run.
constexpr int Paradas = 25;
// Each stop pairs with every later one: 25 * 24 / 2 = 300. The itinerary insert must produce this
// many rows, because both the timed loop and the comparison check against it.
constexpr int Itinerarios = Paradas * (Paradas - 1) / 2;
// The vehicle types get ids 7301 to 7304, and the bare loops run over that same range, so a change
// here reaches the data, the loops and the expected row count together.
constexpr int Tipos = 4;
constexpr int Linha = 7301;
constexpr int Rota = 7301;
// Stops take consecutive ids from here, 73001 to 73025, so the line's destination is 73001 + 25 -
// 1 = 73025.
constexpr int PrimeiraSecao = 73001;
constexpr int Poder = 7301;
constexpr int Pessoa = 7301;

// The connection opens on the first call and is then reused, so later timings don't include
// connecting. Callers get a reference and must not take ownership of it.
std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

// A line of 25 stops 20 km apart on one route, its 300 itineraries, a prefix for each of 4 vehicle
// types and 6 plazas (two values each, one of them to come) at every fourth stop.
void prepararDados()
{
    // The order matters: rows come before those that carry their ids, and the itineraries are
    // selected from ComplementoRota, so the route's stops must already be there. The strict
    // KmPercurso comparison keeps one direction of each pair and leaves out a stop paired with
    // itself. Plazas fall on stop ids 73001 + 4 - 2 = 73003 up to 73001 + 24 - 2 = 73023. The
    // first plaza costs 6 out and 7 back, and 10 both ways from 30 days ahead, a date counted from
    // the current day so that it is still to come whenever the bench runs. The procedure is called
    // last, once the line's rows exist.
    KyTestDb::instance().exec({
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (%1, 'Juridica', 'VIACAO BENCH',"
            " 'VIACAO BENCH', 1)")
            .arg(Pessoa),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (%1, '07301')").arg(Pessoa),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (%1, 'PODER BENCH')").arg(Poder),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
                       " SELECT 7300 + seq, CONCAT('B', seq), CONCAT('TIPO BENCH ', seq), CONCAT('TB', seq)"
                       " FROM seq_1_to_%1")
            .arg(Tipos),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id)"
                       " SELECT 7300 + seq, %1, 7300 + seq FROM seq_1_to_%2")
            .arg(Poder)
            .arg(Tipos),
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome) SELECT %1 + seq - 1, CONCAT('P', LPAD(seq, 3, '0')),"
            " CONCAT('PARADA ', seq) FROM seq_1_to_%2")
            .arg(PrimeiraSecao)
            .arg(Paradas),
        QStringLiteral("INSERT INTO Rota (Id, Descricao, Tipo) VALUES (%1, 'ROTA DO PEDAGIO', 'Rodoviário')").arg(Rota),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso)"
                       " SELECT %1 * 100 + seq, %1, %2 + seq - 1, (seq - 1) * 20, (seq - 1) * 15 FROM seq_1_to_%3")
            .arg(Rota)
            .arg(PrimeiraSecao)
            .arg(Paradas),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
            " PoderConcedente_Id) VALUES (%1, '07301', %2, %3, %4, 'Rodoviário', %5)")
            .arg(Linha)
            .arg(Pessoa)
            .arg(PrimeiraSecao)
            .arg(PrimeiraSecao + Paradas - 1)
            .arg(Poder),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                       " ComplementoRotaFinal_Id) VALUES (%1, %2, %2 * 100 + 1, %2 * 100 + %3)")
            .arg(Linha)
            .arg(Rota)
            .arg(Paradas),
        QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo)"
                       " SELECT %1, 7300 + seq, CONCAT('PB-', seq) FROM seq_1_to_%2")
            .arg(Linha)
            .arg(Tipos),
        QStringLiteral(
            "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
            " SELECT %1, a.Seccionamento_Id, b.Seccionamento_Id,"
            " ROW_NUMBER() OVER (ORDER BY a.KmPercurso, b.KmPercurso)"
            " FROM ComplementoRota a JOIN ComplementoRota b ON b.Rota_Id = a.Rota_Id AND b.KmPercurso > a.KmPercurso"
            " WHERE a.Rota_Id = %2")
            .arg(Linha)
            .arg(Rota),
        QStringLiteral("INSERT INTO PracaPedagio (Id, Descricao) SELECT 7300 + seq, CONCAT('PRACA BENCH ', seq)"
                       " FROM seq_1_to_6"),
        QStringLiteral("INSERT INTO PracaPedagioItem (PracaPedagio_Id, ValorIda, ValorVolta, DataVigencia)"
                       " SELECT 7300 + seq, 5 + seq, 6 + seq, '2025-01-01' FROM seq_1_to_6 UNION ALL"
                       " SELECT 7300 + seq, 9 + seq, 9 + seq, DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY) FROM seq_1_to_6"),
        QStringLiteral("INSERT INTO LinhaPracaPedagio (Id, Linha_Id, Seccionamento_Id)"
                       " SELECT 7300 + seq, %1, %2 + seq * 4 - 2 FROM seq_1_to_6")
            .arg(Linha)
            .arg(PrimeiraSecao),
        QStringLiteral("INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id)"
                       " SELECT 7300 + seq, 7300 + seq FROM seq_1_to_6"),
        QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, %1)").arg(Linha),
    });
}

// The same company, authority and line are written out in the WHERE of selecaoManual. Change both
// together, or the two sides will select different rows.
const TFiltroPedagio Filtro{
    .Empresa_Codigo = QStringLiteral("07301"), .PoderConcedente_Id = Poder, .Linha_Codigo = QStringLiteral("07301")};

// The same itineraries per vehicle type, bare; with or without the tolls.
std::string selecaoManual(int tipo, bool comPedagio)
{
    const std::string t = std::to_string(tipo);
    // The inner SELECT gives eleven columns: the eight that are compared, then P, T and Pos, which
    // serve the ordering. The tolls therefore land at indexes 11 and 12. They are computed in the
    // outer SELECT, on rows DISTINCT has already reduced, and the return toll passes the two stops
    // swapped along with 'Volta'.
    return std::string("SELECT I.*")
           + (comPedagio ? ", Func_ConsPedagio(I.Linha_Id, " + t
                               + ", I.SeccInicial_Codigo, I.SeccFinal_Codigo, 'Ida', NULL),"
                                 " Func_ConsPedagio(I.Linha_Id, "
                               + t + ", I.SeccFinal_Codigo, I.SeccInicial_Codigo, 'Volta', NULL)"
                         : std::string())
           + " FROM (SELECT DISTINCT Linha.Codigo AS Linha_Codigo, Linha.Id AS Linha_Id,"
             " TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,"
             " CONCAT(O.Nome, ' x ', D.Nome) AS Linha_Descricao, SI.Codigo AS SeccInicial_Codigo,"
             " SI.Nome AS SeccInicial_Nome, SF.Codigo AS SeccFinal_Codigo, SF.Nome AS SeccFinal_Nome,"
             " PoderConcedente.Descricao AS P, TipoVeiculo.Descricao_Empresa AS T, ItinerarioLinha.Position AS Pos"
             " FROM ItinerarioLinha"
             " JOIN Seccionamento SI ON SI.Id = ItinerarioLinha.SeccionamentoInicial_Id"
             " JOIN Seccionamento SF ON SF.Id = ItinerarioLinha.SeccionamentoFinal_Id"
             " JOIN Linha ON Linha.Id = ItinerarioLinha.Linha_Id"
             " JOIN Seccionamento O ON O.Id = Linha.SeccionamentoOrigem_Id"
             " JOIN Seccionamento D ON D.Id = Linha.SeccionamentoDestino_Id"
             " JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id"
             " JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id"
             " JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id"
             " JOIN PessoaEmpresa E ON E.Pessoa_Id = Linha.Pessoa_Id"
             " JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id"
             " WHERE E.Codigo = '07301' AND PoderConcedente.Id = "
           + std::to_string(Poder) + " AND Linha.Codigo = '07301' AND TipoVeiculo.Id = " + t
           + ") AS I ORDER BY I.P, I.Linha_Codigo, I.T, I.Pos";
}

void BM_Pedagio_Sistema(benchmark::State& state)
{
    // Both the lookup of the line's types and the opening of the query sit inside the loop, so
    // their cost is part of the measured time.
    for (auto _ : state) {
        int linhas = 0;
        auto q = ConsultarPedagio(*conexao(), Filtro, TiposVeiculoLinha(*conexao(), Filtro.Linha_Codigo));
        for (q->First(); !q->Eof(); q->Next()) {
            // Reading the toll as a currency makes its conversion part of the work, and
            // DoNotOptimize keeps the compiler from dropping a value nobody uses.
            benchmark::DoNotOptimize(q->FieldByName("PedagioIda").AsCurrency());
            ++linhas;
        }
        // Anything but 300 * 4 = 1,200 rows stops the program, so a short result can't pass for a
        // fast one.
        if (linhas != Itinerarios * Tipos)
            std::abort();
    }
}

void bareSelecao(benchmark::State& state, bool comPedagio)
{
    // Connecting and closing stay outside the timed loop. Each iteration sends one statement per
    // type, four in all, which together match the single query of the other side.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (int tipo = 7301; tipo <= 7300 + Tipos; ++tipo)
            benchmark::DoNotOptimize(bareFetch(m, selecaoManual(tipo, comPedagio).c_str()));
    mysql_close(m);
}

void BM_Select_Manual(benchmark::State& state)
{
    bareSelecao(state, false);
}

void BM_Select_Manual_ComFuncao(benchmark::State& state)
{
    bareSelecao(state, true);
}

// Before either side is timed: the query gives the bare SELECT's rows in its order, each
// itinerary's columns alike and both tolls equal to the function's, or the bench stops.
bool mesmasLinhas()
{
    std::vector<std::string> sistema;
    auto q = ConsultarPedagio(*conexao(), Filtro, TiposVeiculoLinha(*conexao(), Filtro.Linha_Codigo));
    for (q->First(); !q->Eof(); q->Next()) {
        std::string linha;
        // Fields are taken by position, so the query's first eight columns must stay in the order
        // of the inner SELECT in selecaoManual.
        for (int c = 0; c < 8; ++c)
            linha += q->FieldAt(c).AsString().toStdString() + '|';
        for (const char* pedagio : {"PedagioIda", "PedagioVolta"}) {
            // A null toll becomes "-", which keeps an itinerary without a toll distinct from one
            // whose toll is zero.
            const Field& f = q->FieldByName(QLatin1String(pedagio));
            linha += (f.IsNull() ? std::string("-") : f.AsCurrency().toString().toStdString()) + '|';
        }
        sistema.push_back(linha);
    }
    std::vector<std::string> bare;
    MYSQL* m = bareConnect("qbx");
    // Types are read in ascending id and their rows appended in turn, so the query has to return
    // its rows grouped by type in that same order.
    for (int tipo = 7301; tipo <= 7300 + Tipos; ++tipo) {
        const std::string sql = selecaoManual(tipo, true);
        if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
            std::fprintf(stderr, "%s\n", mysql_error(m));
            return false;
        }
        // The whole result is buffered in the client, and the row pointers stay valid until it is
        // freed, after the texts have been copied.
        MYSQL_RES* res = mysql_store_result(m);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            std::string linha;
            for (int c = 0; c < 8; ++c)
                linha += std::string(row[c] ? row[c] : "") + '|';
            // The server sends the tolls as text. Passing them through Currency gives both sides
            // the same formatting, so a different number of decimals alone doesn't count as a
            // difference. Text that doesn't parse counts as zero, while NULL stays "-".
            for (int c = 11; c < 13; ++c)
                linha +=
                    (row[c] ? Currency::parse(std::string_view(row[c])).value_or(Currency()).toString().toStdString()
                            : std::string("-"))
                    + '|';
            bare.push_back(linha);
        }
        mysql_free_result(res);
    }
    mysql_close(m);
    // The size check keeps two equally empty or short lists from passing as equal. The vectors are
    // compared element by element, so a different order fails too.
    if (sistema.size() != std::size_t(Itinerarios * Tipos) || sistema != bare) {
        std::fprintf(stderr, "the rows differ: %zu through the query, %zu bare\n", sistema.size(), bare.size());
        // Only the common length is searched. When one list is just the beginning of the other,
        // the counts printed above are the only hint.
        for (std::size_t i = 0; i < std::min(sistema.size(), bare.size()); ++i)
            if (sistema[i] != bare[i]) {
                std::fprintf(stderr, "first difference:\n  %s\n  %s\n", sistema[i].c_str(), bare[i].c_str());
                break;
            }
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    if (!mesmasLinhas())
        return 1;
    // The system side appears in both pairs, so it is measured next to each of its references.
    // Each format takes the milliseconds first and the ratio second.
    const BenchPair pares[] = {
        {"BM_Pedagio_Sistema", BM_Pedagio_Sistema, "BM_Select_Manual", BM_Select_Manual,
         "Computed toll          %.3f ms, %.3fx of a bare SELECT of the 1,200 rows without the function (goal: within"
         " 2x)\n"},
        {"BM_Pedagio_Sistema", BM_Pedagio_Sistema, "BM_Select_Manual_ComFuncao", BM_Select_Manual_ComFuncao,
         "Computed toll          %.3f ms, %.3fx of the same bare SELECT with the function\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
