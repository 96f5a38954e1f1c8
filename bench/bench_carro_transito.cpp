// The vehicle-in-transit query over 30 days: 5,010 trips of four stops with an entry at every stop
// (20,040 entries), 60 tickets a trip (300,600, a tenth with two discount rows), a vehicle and a
// driver per trip; the screen's query with revenue, read whole, against set-based SQL that
// aggregates each trip's tickets once (by boarding and alighting stop) and spreads them over the
// trip's entries.
#include "BenchSupport.h"
#include "CarroTransito.h"
#include "DataModule.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// With 300 seconds between schedules, number 167 leaves at 13:55 (50,100 s). Its last stop lies
// 180 minutes on and lasts 10, so the final departure is at 17:05 and the entries stay on their
// trip's own date. Many more schedules would carry the arrival times past 24:00.
constexpr int Horarios = 167;
constexpr int Dias = 30;
// One entry at each of the four stops of a trip: 167 * 30 * 4 = 20,040. The timed query must
// return exactly this number of rows.
constexpr int Entradas = Horarios * Dias * 4;

void prepararDados()
{
    // Ticket numbers are the trip id times 100 plus 1 to 60, so they cannot collide between trips:
    // trip 12, seat 7 gives 0000001207. Boarding is 1 + seq % 3 and alighting 2 + seq % 3, so seat
    // 7 rides from 0002 to 0003, and each pair of neighbouring stops gets 20 tickets a trip. Seats
    // 10, 20 and so on to 60 carry two discounts of 2 each, which makes a trip's net revenue 60 *
    // 50 - 6 * 4 = 2,976. A discount's Empresa column holds the ticket's Codigo, and the set-based
    // SQL joins on that.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (1, '0001', 'ORIGEM', NULL),"
                       " (2, '0002', 'A', NULL), (3, '0003', 'B', NULL), (4, '0004', 'DESTINO', NULL)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'E', 'E'),"
                       " (2, 'Fisica', 'AGENTE', 'AGENTE'), (3, 'Fisica', 'MOTORISTA', 'MOTORISTA')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (2, '000002'), (3, '000003')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo) VALUES (1, '00001', 1, 1, 4, 'Rodoviário')"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'R')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES"
                       " (1, 1, 1, 0), (2, 1, 2, 60), (3, 1, 3, 120), (4, 1, 4, 180)"),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                       " KmTotal, TempoPercurso) SELECT 1, Id, 'Ida', KmPercurso, KmPercurso, KmPercurso"
                       " FROM ComplementoRota"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (1, 'CV', 'CONVENCIONAL', 'CONV') ON DUPLICATE KEY UPDATE Descricao_Reduzida = 'CONV'"),
        QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa) VALUES (1, 1001, 'AAA1111', 1)"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id,"
                       " Seccionamento_Id_Referencia, Confirmado) SELECT seq, 1, 'Ida', SEC_TO_TIME(seq * 300), 1, 1, 1"
                       " FROM seq_1_to_%1")
            .arg(Horarios),
        QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                       " SELECT h.Id, 'Normal', DATE_ADD('2030-01-01', INTERVAL d.seq DAY), h.HoraSaida, 1, 1"
                       " FROM Horario h, seq_0_to_%1 d ORDER BY d.seq, h.Id")
            .arg(Dias - 1),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, Ativa)"
                       " SELECT v.Id, c.Id, c.KmPercurso, 10, 1 FROM Viagem v, ComplementoRota c ORDER BY v.Id, c.Id"),
        QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) SELECT Id, 1 FROM ViagemItem"
                       " WHERE ComplementoRota_Id = 1"),
        QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                       " SELECT o.Id, d.Id, 3 FROM ViagemItem o JOIN ViagemItem d ON d.Viagem_Id = o.Viagem_Id"
                       " AND d.ComplementoRota_Id = 4 WHERE o.ComplementoRota_Id = 1"),
        QStringLiteral(
            "INSERT INTO CarroTransito (ViagemItem_Id, Pessoa_Id_Agente, DataChegada, HoraChegada,"
            " DataSaida, HoraSaida, DataRegistro, HoraRegistro)"
            " SELECT i.Id, 2, v.DataSaida, ADDTIME(v.HoraSaida, SEC_TO_TIME(i.TempoTotal * 60)), v.DataSaida,"
            " ADDTIME(v.HoraSaida, SEC_TO_TIME(i.TempoTotal * 60 + 600)), v.DataSaida, v.HoraSaida"
            " FROM ViagemItem i JOIN Viagem v ON v.Id = i.Viagem_Id"),
        // 60 tickets a trip over the six stretches of its four stops.
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, CodEmb, Desemb,"
                       " Sentido, Viagem, Saida, HorInic, HorPart, Poltrona, TipoBilh, Tarifa, SitBilh)"
                       " SELECT '01', '00001', 'BPE', '1', LPAD(v.Id * 100 + p.seq, 10, '0'), '00001',"
                       " CONCAT('000', 1 + p.seq % 3), CONCAT('000', 2 + p.seq % 3), '1', v.DataSaida, v.DataSaida,"
                       " v.HoraSaida, v.HoraSaida, LPAD(p.seq, 2, '0'), '01', 50, 'N' FROM Viagem v, seq_1_to_60 p"),
        QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                       " ValorDesconto) SELECT 1, Codigo, Modelo, Serie, Bilhete, t.Tipo, 2 FROM RoDaz.MVDQA50,"
                       " (SELECT 'A' AS Tipo UNION ALL SELECT 'B') AS t WHERE Poltrona % 10 = 0"),
        QStringLiteral("ANALYZE TABLE CarroTransito, ViagemItem, Viagem, RoDaz.MVDQA50, RoDaz.DescontoItem"),
    });
}

// The period has to cover the same days as the seeded trips (day offsets 0 to 29) and as the dates
// written into SqlConjunto; a change to Dias alone would leave the three out of step. Receita asks
// for the revenue, which conferirLados reads as ReceitaTotal.
TParametrosConsCarroTransito Parametros()
{
    TParametrosConsCarroTransito p;
    p.DataInicial = TDateTime::fromDate(2030, 1, 1);
    p.DataFinal = TDateTime::fromDate(2030, 1, 30);
    p.Receita = true;
    return p;
}

// Opens the query anew in each iteration and walks it to the end, so the time covers execution and
// the fetch of every row, not just the first ones.
void BM_Consulta_Sistema(benchmark::State& state)
{
    // Built outside the loop, so filling in the parameters is not timed.
    const TParametrosConsCarroTransito p = Parametros();
    for (auto _ : state) {
        auto q = AbrirConsCarroTransito(DM->ConnectionLeitura, p);
        int n = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++n;
        // A query that lost or repeated rows would give a meaningless time, so the run stops here
        // instead of reporting it.
        if (n != Entradas) {
            std::fprintf(stderr, "query: %d entries, not %d\n", n, Entradas);
            std::abort();
        }
    }
}

// The period's entries with the tickets of their trips read once, grouped by boarding and
// alighting stop (fares net of the discounts summed per ticket), counted per entry from the groups.
const char* const SqlConjunto = R"(
    WITH K AS (
    SELECT CT.Id, VI.TempoTotal, V.Id AS Viagem_Id, S.Codigo AS Seccionamento_Codigo, L.Codigo AS Linha_Codigo,
           V.DataSaida, V.HoraSaida, CT.DataChegada, CT.HoraChegada, CT.DataSaida AS CTDataSaida, CT.HoraSaida AS CTHoraSaida
      FROM CarroTransito CT
      JOIN ViagemItem VI ON VI.Id = CT.ViagemItem_Id
      JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id
      JOIN Seccionamento S ON S.Id = C.Seccionamento_Id
      JOIN Viagem V ON V.Id = VI.Viagem_Id
      JOIN Horario H ON H.Id = V.Horario_Id
      JOIN Linha L ON L.Id = H.Linha_Id
     WHERE CT.DataChegada BETWEEN '2030-01-01' AND '2030-01-30'),
    TV AS (SELECT DISTINCT Viagem_Id, Linha_Codigo, DataSaida, HoraSaida FROM K),
    TT AS (SELECT VI.Viagem_Id, S.Codigo, MIN(VI.TempoTotal) AS TempoTotal
             FROM TV JOIN ViagemItem VI ON VI.Viagem_Id = TV.Viagem_Id
             JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id JOIN Seccionamento S ON S.Id = C.Seccionamento_Id
            GROUP BY VI.Viagem_Id, S.Codigo),
    G AS (SELECT TV.Viagem_Id, P.CodEmb, P.Desemb, COUNT(*) AS N,
                 SUM(IFNULL(P.Tarifa, 0) - IFNULL((SELECT SUM(D.ValorDesconto) FROM RoDaz.DescontoItem D
                                                  WHERE D.Empresa = P.Codigo AND D.Modelo = P.Modelo
                                                    AND D.Serie = P.Serie AND D.Bilhete = P.Bilhete), 0)) AS Valor
            FROM TV JOIN RoDaz.MVDQA50 P ON P.CodLin = TV.Linha_Codigo AND P.Sentido = '1'
             AND P.Saida = TV.DataSaida AND P.HorInic = TV.HoraSaida
           WHERE P.SitBilh = 'N'
           GROUP BY TV.Viagem_Id, P.CodEmb, P.Desemb)
    SELECT K.Id, K.Seccionamento_Codigo, K.DataChegada, K.HoraChegada, K.CTDataSaida, K.CTHoraSaida,
           SUM(IF(E.TempoTotal < K.TempoTotal AND D.TempoTotal >= K.TempoTotal, G.N, 0)) AS Chegada,
           SUM(IF(G.Desemb = K.Seccionamento_Codigo, G.N, 0)) AS Desembarque,
           SUM(IF(G.CodEmb = K.Seccionamento_Codigo, G.N, 0)) AS Embarque,
           SUM(G.Valor) AS Receita
      FROM K
      LEFT JOIN G ON G.Viagem_Id = K.Viagem_Id
      LEFT JOIN TT E ON E.Viagem_Id = G.Viagem_Id AND E.Codigo = G.CodEmb
      LEFT JOIN TT D ON D.Viagem_Id = G.Viagem_Id AND D.Codigo = G.Desemb
     GROUP BY K.Id, K.Seccionamento_Codigo, K.DataChegada, K.HoraChegada, K.CTDataSaida, K.CTHoraSaida)";

// Times SqlConjunto, the other half of the ratio. Discounts are summed in a subquery per ticket,
// because joining their two rows would count the fare twice. TT holds one row per trip and stop
// code, so joining it for boarding and alighting does not multiply the groups. At stop 0002,
// minute 60, the group 0001 to 0002 satisfies 0 < 60 and 60 >= 60 and gives 20 arriving; the same
// 20 alight and 20 others board. Revenue adds up all groups of the trip, so each of its four
// entries shows 2,976.
void BM_Consulta_Conjunto(benchmark::State& state)
{
    benchBareFetch(state, SqlConjunto);
}

// Before either side is timed: both give every entry with the same stop, passengers arriving,
// alighting and boarding, and revenue (to the cent).
void conferirLados()
{
    // Keyed by entry id, so the two sides may return their rows in different orders. A repeated id
    // would overwrite its earlier row here; the row count in BM_Consulta_Sistema is what catches
    // that.
    std::map<int, std::string> sistema, conjunto;
    // Turns one entry into text that both sides build alike, for example 0002|20|20|20|2976.00.
    // Fixing the revenue at two decimals keeps floating-point noise from counting as a difference.
    const auto linha = [](const QString& codigo, long long chegada, long long desembarque, long long embarque,
                          double receita) {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(codigo)
            .arg(chegada)
            .arg(desembarque)
            .arg(embarque)
            .arg(receita, 0, 'f', 2)
            .toStdString();
    };
    // Goes through DM, so the data module must be connected before this check is called.
    auto q = AbrirConsCarroTransito(DM->ConnectionLeitura, Parametros());
    for (q->First(); !q->Eof(); q->Next())
        sistema[q->FieldByName(QStringLiteral("Id")).AsInteger()] =
            linha(q->FieldByName(QStringLiteral("Seccionamento_Codigo")).AsString(),
                  q->FieldByName(QStringLiteral("QtdPassChegada")).AsInteger(),
                  q->FieldByName(QStringLiteral("QtdPassDesembarque")).AsInteger(),
                  q->FieldByName(QStringLiteral("QtdPassEmbarque")).AsInteger(),
                  q->FieldByName(QStringLiteral("ReceitaTotal")).AsFloat());
    // The set-based SQL runs on a connection of its own, opened and closed here, apart from the
    // program's.
    MYSQL* m = bareConnect("qbx");
    if (mysql_real_query(m, SqlConjunto, (unsigned long)std::strlen(SqlConjunto)) != 0) {
        std::fprintf(stderr, "set-based SQL: %s\n", mysql_error(m));
        std::abort();
    }
    // Brings the whole result to the client; it has to be freed before the connection is dropped.
    MYSQL_RES* res = mysql_store_result(m);
    // Columns are taken by their position in the final SELECT of SqlConjunto: 0 is the id, 1 the
    // stop code, 6 to 8 the three counts and 9 the revenue. Reordering that SELECT means changing
    // these indexes. The dates and times in 2 to 5 are not compared. An entry whose trip has no
    // ticket groups has a NULL revenue sum, read as 0.
    while (MYSQL_ROW r = mysql_fetch_row(res))
        conjunto[std::atoi(r[0])] = linha(QString::fromUtf8(r[1]), std::atoll(r[6]), std::atoll(r[7]), std::atoll(r[8]),
                                          r[9] ? std::atof(r[9]) : 0.0);
    mysql_free_result(res);
    mysql_close(m);
    // Map equality covers both the ids and the texts, so an entry present on one side only also
    // stops the run. The sizes in the message tell a missing entry from a differing value.
    if (sistema != conjunto) {
        std::fprintf(stderr, "the query and the set-based SQL differ (%zu and %zu entries)\n", sistema.size(),
                     conjunto.size());
        std::abort();
    }
}

} // namespace

// Seeds the tables before the data module connects, then sets the session user and compares the
// two sides; only after that are the cases registered and run.
int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when QApplication is constructed, so this must come first for
    // the program to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the benchmark library's own flags out of argv.
    benchmark::Initialize(&argc, argv);
    scaleBufferPool();
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    conferirLados();
    // Three fixed iterations, the same as the other side, keep the library from choosing its own
    // count for a query this large.
    benchmark::RegisterBenchmark("BM_Consulta_Sistema", BM_Consulta_Sistema)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_Consulta_Conjunto", BM_Consulta_Conjunto)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_Consulta_Sistema"), conjunto = reporter.time("BM_Consulta_Conjunto");
    // Printed only when both times are above zero, which also keeps the division valid.
    if (sistema > 0 && conjunto > 0)
        std::printf("Query of %d entries over 30 days: %.0f ms, %.2fx the set-based SQL (goal: within 3x, at most "
                    "10 s)\n",
                    Entradas, sistema, sistema / conjunto);
    KyTestDb::shutdown();
    return 0;
}
