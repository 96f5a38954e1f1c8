// The crew and vehicle scale over one day of 600 trips of a line of 20 stops, each trip with a
// coach and a driver, and 30,000 legacy tickets: the trip query (the trip filter with
// Func_ViagemOk, the counts, the kilometres sold and the seat count) and the print query against
// set-based SQL that reads the same values with the kilometres of each stretch precomputed.
#include "BenchSupport.h"
#include "ClientDataSet.h"
#include "DataModule.h"
#include "EscalaViagem.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The fixture and the row checks in the timed loops share these sizes. 30,000 tickets over 600
// trips make 50 tickets a trip.
constexpr int Viagens = 600;
constexpr int Paradas = 20;
constexpr int Passagens = 30000;

// Builds one line whose stops lie 25 km apart, so the whole route is 19 * 25 = 475 km. Stop ids
// and route item ids both run 1 to 20, which lets later statements use item 1 as the start and
// item 20 as the end. The coach hangs on the first stop, and the driver goes from the first to the
// last.
void prepararDados()
{
    // Tickets carry no trip id and match a trip by date and departure time. Ticket 1 leaves at (1
    // + 1 % 600) * 120 seconds, 00:04:00, the departure of trip 2, and goes from stop 0002 to
    // 0012, 250 km. Each ticket spans ten stops. Multiples of 17 get type 13 and multiples of 23
    // get situation C, and the sums must leave both out.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'B', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'P', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'L', 1)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) SELECT seq, LPAD(seq, 4, '0'),"
                       " CONCAT('S', seq), 1 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'B', 'B'),"
                       " (2, 'Fisica', 'M', 'M')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo) VALUES (1, '00001', 1, 1, %1, 'Rodoviário')")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'R')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) SELECT seq, 1, seq,"
                       " (seq - 1) * 25 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                       " TempoPercurso) SELECT 1, seq, 'Ida', (seq - 1) * 25, (seq - 1) * 20 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (1, 'CV', 'CONVENCIONAL', 'CONV') ON DUPLICATE KEY UPDATE Descricao_Reduzida = 'CONV'"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'V44')"),
        QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_44"),
        QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Pessoa_Id_Empresa, VizoPoltrona_Id) VALUES (1, 1001, 1, 1)"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id,"
                       " Seccionamento_Id_Referencia, Confirmado) SELECT seq, 1, 'Ida', SEC_TO_TIME(seq * 120), 1, 1, 1"
                       " FROM seq_1_to_%1")
            .arg(Viagens),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado,"
                       " VizoPoltrona_Id) SELECT Id, Id, 'Normal', '2030-01-01', HoraSaida, 1, 1, 1 FROM Horario"),
        QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) SELECT Id, 'Normal',"
                       " DataSaida FROM Viagem"),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) SELECT v.Id, s.seq,"
                       " (s.seq - 1) * 20 FROM Viagem v, seq_1_to_%1 s ORDER BY v.Id, s.seq")
            .arg(Paradas),
        QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) SELECT Id, 1 FROM ViagemItem"
                       " WHERE ComplementoRota_Id = 1"),
        QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                       " SELECT o.Id, d.Id, 2 FROM ViagemItem o JOIN ViagemItem d ON d.Viagem_Id = o.Viagem_Id"
                       " AND d.ComplementoRota_Id = %1 WHERE o.ComplementoRota_Id = 1")
            .arg(Paradas),
        // Each trip's tickets over stretches of the line, a few of them left out as invalid.
        QStringLiteral(
            "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, Sentido,"
            " Saida, HorInic, Poltrona, TipoBilh, SitBilh) SELECT '01', 'BPR', '1', LPAD(p.seq, 10, '0'),"
            " '00001', LPAD(1 + p.seq % 10, 4, '0'), LPAD(11 + p.seq % 10, 4, '0'), '1', '2030-01-01',"
            " SEC_TO_TIME((1 + p.seq % %1) * 120), LPAD(1 + p.seq % 44, 2, '0'), IF(p.seq % 17 = 0, '13', '00'),"
            " IF(p.seq % 23 = 0, 'C', 'N') FROM seq_1_to_%2 p")
            .arg(Viagens)
            .arg(Passagens),
        QStringLiteral("ANALYZE TABLE Viagem, ViagemItem, ViagemVeiculo, ViagemMotorista, RoDaz.MVDQA50"),
    });
}

// Meant for statements that return no rows: a result set would stay unread and block the next
// query on the connection. An error ends the process, so no timing is taken on a half-prepared
// connection.
void bareExec(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
}

// Both ends of the range are the same date, the one the fixture gives to its trips and the
// set-based queries name literally.
escala::TFiltroEscala Dia()
{
    escala::TFiltroEscala f;
    f.DataSaidaInicial = f.DataSaidaFinal = TDateTime::fromQDate(QDate(2030, 1, 1));
    return f;
}

// Uses the data module's connection, so main has to connect the module before the benchmarks run.
void BM_Viagens_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        auto q = escala::AbrirViagens(DM->Connection, Dia());
        // A query that returned too few or too many trips would give a meaningless time, so a
        // wrong count stops the whole run.
        if (q->RecordCount() != Viagens) {
            std::fprintf(stderr, "trips: %d\n", q->RecordCount());
            std::abort();
        }
    }
}

// The same columns with each stretch's kilometres read from a table made once.
void BM_Viagens_Bare(benchmark::State& state)
{
    // The temporary table below exists only on the connection that creates it, so the timed query
    // must use this same one.
    MYSQL* m = bareConnect("qbx");
    // Holds every forward pair of stops, 20 * 19 / 2 = 190 stretches; stop 0002 to 0012 gives 275
    // - 25 = 250 km. It is made before the loop, so its cost stays out of the measured time.
    bareExec(
        m,
        "CREATE TEMPORARY TABLE KmTrecho (CodOrig VARCHAR(10), CodDes VARCHAR(10), Km DECIMAL(12,1),"
        " PRIMARY KEY (CodOrig, CodDes)) SELECT o.Codigo AS CodOrig, d.Codigo AS CodDes,"
        " kd.KmPercurso - ko.KmPercurso AS Km FROM LinhaKmTempo ko"
        " JOIN ComplementoRota co ON co.Id = ko.ComplementoRota_Id JOIN Seccionamento o ON o.Id = co.Seccionamento_Id"
        " JOIN LinhaKmTempo kd ON kd.ItinerarioLinhaRota_Id = ko.ItinerarioLinhaRota_Id"
        " AND kd.KmPercurso > ko.KmPercurso JOIN ComplementoRota cd ON cd.Id = kd.ComplementoRota_Id"
        " JOIN Seccionamento d ON d.Id = cd.Seccionamento_Id");
    // Trip 2 has 50 tickets of 250 km; three are of type 13 and two have situation C, leaving 45
    // and 11,250 km sold. Against 475 km * 44 seats = 20,900 that is about 53.8 percent. The
    // tickets are summed per departure before joining, so they can't multiply the trip rows, and
    // the LEFT JOIN would keep a trip that sold nothing. The counts use DISTINCT because joining
    // coaches and drivers to the same stop can repeat either.
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, R"(
            SELECT v.Id, l.Codigo, v.DataSaida, v.HoraSaida, v.Tipo, v.Intermediaria, v.VizoViagem,
                   Km.Total, Vendido.Km, Poltronas.Qtd, Km.Total * Poltronas.Qtd, Vendido.Km * 100 / (Km.Total * Poltronas.Qtd),
                   Contagem.Veiculos, Contagem.Motoristas
              FROM Viagem v JOIN Horario h ON h.Id = v.Horario_Id JOIN Linha l ON l.Id = h.Linha_Id
              JOIN (SELECT i.Viagem_Id, MAX(k.KmPercurso) - MIN(k.KmPercurso) AS Total FROM ViagemItem i
                      JOIN LinhaKmTempo k ON k.ComplementoRota_Id = i.ComplementoRota_Id GROUP BY i.Viagem_Id) AS Km
                ON Km.Viagem_Id = v.Id
              LEFT JOIN (SELECT p.Saida, p.HorInic, SUM(t.Km) AS Km FROM RoDaz.MVDQA50 p
                           JOIN KmTrecho t ON t.CodOrig = p.CodOrig AND t.CodDes = p.CodDes
                          WHERE p.CodLin = '00001' AND p.Sentido = '1' AND p.TipoBilh NOT IN ('13', '24', '25')
                            AND p.Poltrona > '00' AND p.SitBilh = 'N' GROUP BY p.Saida, p.HorInic) AS Vendido
                ON Vendido.Saida = v.DataSaida AND Vendido.HorInic = v.HoraSaida
              JOIN (SELECT VizoPoltrona_Id, COUNT(*) AS Qtd FROM VizoPoltronaItem GROUP BY VizoPoltrona_Id) AS Poltronas
                ON Poltronas.VizoPoltrona_Id = v.VizoPoltrona_Id
              JOIN (SELECT i.Viagem_Id, COUNT(DISTINCT vv.Id) AS Veiculos, COUNT(DISTINCT vm.Id) AS Motoristas
                      FROM ViagemItem i LEFT JOIN ViagemVeiculo vv ON vv.ViagemItem_Id = i.Id
                      LEFT JOIN ViagemMotorista vm ON vm.ViagemItem_Id_Origem = i.Id GROUP BY i.Viagem_Id) AS Contagem
                ON Contagem.Viagem_Id = v.Id
             WHERE v.DataSaida = '2030-01-01' ORDER BY v.DataSaida, v.HoraSaida)"));
    // Closing the connection also drops KmTrecho, so a further call can create it again.
    mysql_close(m);
}

// Times the query together with the building of the printed table, whereas the set-based side only
// fetches its rows.
void BM_Impressao_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        auto q = escala::AbrirImpressao(DM->Connection, Dia());
        // A new dataset per iteration keeps rows of the previous pass out of the count below.
        ClientDataSet t;
        escala::MontarTabelaImpressao(*q, t);
        // Coach and driver both start at the first stop, so one printed row per trip is expected,
        // 600 in all.
        if (t.RecordCount() != Viagens) {
            std::fprintf(stderr, "printed rows: %d\n", t.RecordCount());
            std::abort();
        }
    }
}

// Of a trip's 20 stops, the WHERE clause keeps those where a coach is assigned or a driver starts.
// Here that is the first stop alone, which gives 600 rows, as many as the program prints.
void BM_Impressao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, R"(
            SELECT v.Id, l.Codigo, v.DataSaida, v.HoraSaida, v.VizoViagem, s.Nome, ve.Codigo, p.NomeUsual
              FROM Viagem v JOIN Horario h ON h.Id = v.Horario_Id JOIN Linha l ON l.Id = h.Linha_Id
              JOIN ViagemItem i ON i.Viagem_Id = v.Id
              JOIN ComplementoRota c ON c.Id = i.ComplementoRota_Id JOIN Seccionamento s ON s.Id = c.Seccionamento_Id
              LEFT JOIN ViagemVeiculo vv ON vv.ViagemItem_Id = i.Id LEFT JOIN Veiculo ve ON ve.Id = vv.Veiculo_Id
              LEFT JOIN ViagemMotorista vm ON vm.ViagemItem_Id_Origem = i.Id LEFT JOIN Pessoa p ON p.Id = vm.Pessoa_Id_Motorista
             WHERE v.DataSaida = '2030-01-01' AND (vv.Id IS NOT NULL OR vm.Id IS NOT NULL)
             ORDER BY v.DataSaida, v.HoraSaida, v.Id, i.TempoTotal)"));
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform while being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the benchmark library's own flags out of the arguments, and has to run before the
    // benchmarks do.
    benchmark::Initialize(&argc, argv);
    prepararDados();
    TDM dm;
    // Gives the module the connection that both program-side benchmarks open their queries on.
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    // The count is fixed at five iterations for each benchmark, so the library doesn't search for
    // one by itself. The names registered here are the keys the ratios below look up, so both
    // places must change together.
    for (const auto& [nome, f] :
         {std::pair{"BM_Viagens_Sistema", &BM_Viagens_Sistema}, std::pair{"BM_Viagens_Bare", &BM_Viagens_Bare},
          std::pair{"BM_Impressao_Sistema", &BM_Impressao_Sistema}, std::pair{"BM_Impressao_Bare", &BM_Impressao_Bare}})
        benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond)->Iterations(5);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints a line only when both times are positive, which also keeps the division valid. With
    // 90 ms for the program and 45 ms for the SQL it reports 2.00x.
    const auto razao = [&reporter](const char* titulo, const char* sistema, const char* bare) {
        const double s = reporter.time(sistema), b = reporter.time(bare);
        if (s > 0 && b > 0)
            std::printf("%s: %.0f ms, %.2fx the set-based SQL (goal: within 3x, at most 2 s)\n", titulo, s, s / b);
    };
    // The reporter has times to give only after the run above, so the ratios come last.
    razao("Trip query of 600 trips", "BM_Viagens_Sistema", "BM_Viagens_Bare");
    razao("Print query of 600 trips", "BM_Impressao_Sistema", "BM_Impressao_Bare");
    KyTestDb::shutdown();
    return 0;
}
