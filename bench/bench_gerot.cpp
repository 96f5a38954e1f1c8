// GEROT over a year of the operator's volume (VolumeDemonstrativos.h) with its tickets of the
// differentiated categories on a 44-seat map: the report for three months as the screen opens it
// (the statement through the data layer, the query's rows and captions), in turns against today's
// statement (the tickets grouped with their names per departure, stretch and category, the
// intrastate check a ticket) and against its own statement, each run by a bare client, its rows
// discarded; today's statement through the data layer checked to give the report's fields and rows
// cell for cell before any side is timed. Goals: 3x today's statement, within 2x its own, three
// months within 10 s. A run of a side is some seconds and the set-up minutes: one run of each side
// a repetition, three repetitions unless --repeticoes=N says otherwise.
#include "Alternado.h"
#include "BenchSupport.h"
#include "KyDB.h"
#include "KyQuery.h"
#include "ModuloBench.h"
#include "RelGerot.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>

namespace {

using namespace volumeDemonstrativos;

// Completes the generated volume with the states, vehicle types, prefixes and seat map GEROT
// needs, then compares and times three ways of getting the same report. The period is given twice,
// as the year and months passed to AbrirRelGerot and as two dates for the statements, and both
// must name the same days. conferirHoje runs through the data layer and ends the program on the
// first difference, so the times always belong to equal results. BM_Gerot then times the program
// against both statements sent by a bare client, and main turns the three times into ratios.
void Completar()
{
    // The order counts, as later statements select from rows stored by earlier ones. Each stop
    // gets a locality with its own id, those below 8 in PR and the rest in SC. Ticket 100 gets
    // category '04', from 1 + 100 % 3 = 2, and destination '0004', from 2 + 100 % 14 = 4. The
    // map's 44 seats equal the 44 that SqlHoje assumes for tickets without a departure date.
    // ANALYZE comes last, so that the optimizer's statistics describe the changed rows.
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANÁ', 1), (2, 'SC', 'SC', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT Id, Nome, IF(Id < 8, 1, 2) FROM Seccionamento"),
        QStringLiteral("UPDATE Seccionamento SET Localidade_Id = Id"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (3, '03', 'LEITO', 'LEITO'), (4, '04', 'SEMI LEITO', 'SEMI'), (5, '05', 'EXECUTIVO', 'EXEC')"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ANTT')"),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (3, 1, 3),"
                       " (4, 1, 4), (5, 1, 5)"),
        QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo)"
                       " SELECT l.Id, v.Id, CONCAT('12-', l.Codigo, '-0', v.Id) FROM Linha l CROSS JOIN"
                       " VeiculoPoderConcedente v"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'MAPA 44')"),
        QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_44"),
        QStringLiteral("UPDATE Horario SET VizoPoltrona_Id = 1"),
        // Tickets of the three differentiated categories, on different stretches.
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET Categ = ELT(1 + Id % 3, '03', '04', '05'),"
                       " CodDes = LPAD(2 + Id % 14, 4, '0'), Modelo = '       BPE'"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, Viagem, Horario"),
    });
}

// These dates must span exactly the months 1 to 3 of 2030 passed to AbrirRelGerot; otherwise
// conferirHoje would compare different periods and BM_Gerot would time unequal work.
const char* const Inicial = "20300101";
const char* const Final = "20300331";

// Today's statement, as the report sent it: the tickets grouped with the line's and the stretch's
// names per departure, stretch and category, the intrastate check asked ticket by ticket.
const char* const SqlHoje = R"(SELECT Dentro.Linha_Codigo,
               MIN(Dentro.LinhaPrefixo) AS LinhaPrefixo,
               MIN(Dentro.LinhaDescricao) AS LinhaDescricao,
               Dentro.SecaoDescricao,
               IF(Dentro.Viagem_Sentido = '1', 'Ida', 'Volta') AS Sentido,
               Dentro.MesAno,
               Dentro.TipoDeServico,
               SUM(Dentro.QtdPassagem) AS TotalPassagensVendidas,
               SUM(IF(Dentro.Viagem_DataSaida IS NULL, 44, IFNULL(Partida.Lugares, 0))) AS TotalLugaresOfertados
          FROM (
        SELECT Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
               Passagem.Saida AS Viagem_DataSaida, Passagem.HorInic AS Viagem_HoraSaida,
               IF(Passagem.Sentido = '1', '1', '2') AS Viagem_Sentido,
               REPLACE(MIN(Prefixo.Prefixo), '-', '') AS LinhaPrefixo,
               CONCAT(LinhaOrigem.Nome, ' / ', UFLinhaOrigem.Sigla, ' x ', LinhaDestino.Nome, ' / ',
                      UFLinhaDestino.Sigla) AS LinhaDescricao,
               CONCAT(Origem.Nome, ' / ', UFOrigem.Sigla, ' x ', Destino.Nome, ' / ', UFDestino.Sigla) AS SecaoDescricao,
               CONCAT(MONTH(Passagem.Viagem), ' / ', YEAR(Passagem.Viagem)) AS MesAno,
               YEAR(Passagem.Viagem) * 100 + MONTH(Passagem.Viagem) AS AnoMes,
               CONCAT(Passagem.Categ, ' ', IFNULL(MIN(Prefixo.Descricao_Reduzida), '')) AS TipoDeServico,
               COUNT(*) AS QtdPassagem
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Viagem)
          JOIN Linha ON Linha.Codigo = Passagem.CodLin
          JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
          JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = Origem.Localidade_Id
          JOIN UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
          JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
          JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = Destino.Localidade_Id
          JOIN UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Localidade AS LocalidadeLinhaOrigem ON LocalidadeLinhaOrigem.Id = LinhaOrigem.Localidade_Id
          JOIN UF AS UFLinhaOrigem ON UFLinhaOrigem.Id = LocalidadeLinhaOrigem.UF_Id
          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          JOIN Localidade AS LocalidadeLinhaDestino ON LocalidadeLinhaDestino.Id = LinhaDestino.Localidade_Id
          JOIN UF AS UFLinhaDestino ON UFLinhaDestino.Id = LocalidadeLinhaDestino.UF_Id
          LEFT JOIN (SELECT PrefixoLinha.Linha_Id, IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo) AS Prefixo,
                            TipoVeiculo.CategoriaZVD, TipoVeiculo.Descricao_Reduzida
                       FROM PrefixoLinha
                       JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
                       JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id) AS Prefixo
                 ON Prefixo.Linha_Id = Linha.Id AND Prefixo.CategoriaZVD = Passagem.Categ
         WHERE Passagem.Viagem BETWEEN :DataViagem_Inicial AND :DataViagem_Final
           AND Passagem.Categ IN ('03', '04', '05')
           AND Passagem.SitBilh = 'N'
           AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', '18',
                                     '19', '20', '21', '22', '23', '26')
           AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA')
           AND Passagem.Tarifa > 0
           AND Passagem.Viagem IS NOT NULL
           AND NOT EXISTS (SELECT 1
                             FROM EstaduaisLinha
                             JOIN ItinerarioLinha ON ItinerarioLinha.Linha_Id = EstaduaisLinha.Linha_Id_Estadual
                            WHERE EstaduaisLinha.Linha_Id = Linha.Id
                              AND ((ItinerarioLinha.SeccionamentoInicial_Id = Origem.Id
                                    AND ItinerarioLinha.SeccionamentoFinal_Id = Destino.Id)
                                   OR (ItinerarioLinha.SeccionamentoInicial_Id = Destino.Id
                                       AND ItinerarioLinha.SeccionamentoFinal_Id = Origem.Id)))
         GROUP BY Linha.Id, Linha.Codigo, Viagem_Sentido, Passagem.Saida, Passagem.HorInic, Passagem.CodOrig,
                  Passagem.CodDes, Passagem.Categ, AnoMes, MesAno, LinhaDescricao, SecaoDescricao
               ) AS Dentro
          LEFT JOIN (
        SELECT Horario.Linha_Id, Viagem.DataSaida, Viagem.HoraSaida, IF(Horario.Sentido = 'Ida', '1', '2') AS Sentido,
               SUM(Mapa.Lugares) AS Lugares
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN (SELECT VizoPoltronaItem.VizoPoltrona_Id, COUNT(*) AS Lugares
                  FROM VizoPoltronaItem GROUP BY VizoPoltronaItem.VizoPoltrona_Id) AS Mapa
            ON Mapa.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
         WHERE Viagem.DataSaida BETWEEN DATE_SUB(:DataViagem_Inicial, INTERVAL 2 DAY)
                                    AND DATE_ADD(:DataViagem_Final, INTERVAL 2 DAY)
         GROUP BY Horario.Linha_Id, Viagem.DataSaida, Viagem.HoraSaida, Sentido
               ) AS Partida
            ON Partida.Linha_Id = Dentro.Linha_Id AND Partida.DataSaida = Dentro.Viagem_DataSaida
           AND Partida.HoraSaida = Dentro.Viagem_HoraSaida AND Partida.Sentido = Dentro.Viagem_Sentido
         GROUP BY Dentro.Linha_Codigo, Dentro.SecaoDescricao, Dentro.TipoDeServico, Dentro.AnoMes, Dentro.MesAno,
                  Dentro.Viagem_Sentido
         ORDER BY LinhaPrefixo, LinhaDescricao, Dentro.SecaoDescricao, Dentro.TipoDeServico, Dentro.AnoMes,
                  Dentro.Viagem_Sentido)";

// Writes the dates into the text, because the bare client sends plain SQL and knows no named
// parameters. The string is taken by value, so the caller's copy keeps its names.
std::string ComDatas(QString sql)
{
    // Every occurrence is replaced, which SqlHoje needs since it uses each name twice: its first
    // BETWEEN becomes '20300101' AND '20300331'.
    sql.replace(QStringLiteral(":DataViagem_Inicial"), QStringLiteral("'%1'").arg(QLatin1String(Inicial)));
    sql.replace(QStringLiteral(":DataViagem_Final"), QStringLiteral("'%1'").arg(QLatin1String(Final)));
    return sql.toStdString();
}

// The report's query gives today's statement's fields (name, type, size, precision) and rows
// (null mark and text), cell for cell, through the same data layer.
bool conferirHoje()
{
    // The report takes a year with its first and last month, while today's statement below takes
    // the two dates as parameters. SqlHoje first groups by departure, stretch and category and
    // then adds up the month: two departures of 44 seats with 30 and 12 tickets give 42 sold and
    // 88 offered.
    auto nova = AbrirRelGerot(DM->Connection, 2030, 1, 3);
    auto hoje = KyOpenQuery(
        DM->Connection, QString::fromUtf8(SqlHoje),
        {{"DataViagem_Inicial", QString::fromLatin1(Inicial)}, {"DataViagem_Final", QString::fromLatin1(Final)}});
    // Equal counts are a precondition of the loops below, which index both queries with one column
    // number and watch only one of them for its end.
    if (nova->FieldCount() != hoje->FieldCount() || nova->RecordCount() != hoje->RecordCount()) {
        std::fprintf(stderr, "gerot: %d fields and %d rows, today's %d and %d\n", nova->FieldCount(),
                     nova->RecordCount(), hoje->FieldCount(), hoje->RecordCount());
        return false;
    }
    for (int c = 0; c < nova->FieldCount(); ++c) {
        const Field &n = nova->FieldAt(c), &h = hoje->FieldAt(c);
        // The description of a field counts as well as its values: the same numbers under another
        // type or size are a difference.
        if (n.FieldName() != h.FieldName() || n.DataType() != h.DataType() || n.Size() != h.Size()
            || n.Precision() != h.Precision()) {
            std::fprintf(stderr, "gerot: field %d %s (type %d, size %d, precision %d), today's %s (%d, %d, %d)\n", c,
                         qPrintable(n.FieldName()), int(n.DataType()), n.Size(), n.Precision(),
                         qPrintable(h.FieldName()), int(h.DataType()), h.Size(), h.Precision());
            return false;
        }
    }
    int linha = 0;
    // Both queries move forward together and rows are matched by position, so the report must give
    // the rows in the order of today's statement as well as with the same contents.
    for (nova->First(), hoje->First(); !nova->Eof(); nova->Next(), hoje->Next(), ++linha)
        for (int c = 0; c < nova->FieldCount(); ++c) {
            const Field &n = nova->FieldAt(c), &h = hoje->FieldAt(c);
            // The null mark is compared apart from the text, so that a null on one side cannot
            // pass for an empty text on the other.
            if (n.IsNull() != h.IsNull() || n.AsString() != h.AsString()) {
                std::fprintf(stderr, "gerot: row %d %s: '%s', today's '%s'\n", linha, qPrintable(n.FieldName()),
                             qPrintable(n.AsString()), qPrintable(h.AsString()));
                return false;
            }
        }
    // Two empty results would also get here and be accepted; BM_Gerot is what stops a run without
    // rows.
    std::fprintf(stderr, "gerot: the report gives today's %d rows\n", linha);
    return true;
}

// The program, today's statement and its own statement in turns, each side first in its turn.
void BM_Gerot(benchmark::State& state)
{
    // Both texts are made ready before any measurement, so replacing the dates is not part of a
    // bare side's time.
    const std::string hoje = ComDatas(QString::fromUtf8(SqlHoje)), nova = ComDatas(SqlRelGerot());
    MYSQL* m = bareConnect("qbx");
    int linhas = 0;
    // The query lives inside the measured lambda, so its release is timed along with its opening.
    // The row count is kept outside, for the test and the counter after the runs.
    const auto programa = [&] {
        return millisecondsOf([&] {
            auto q = AbrirRelGerot(DM->Connection, 2030, 1, 3);
            linhas = q->RecordCount();
        });
    };
    // Both bare sides share the connection m and differ only in their statement. DoNotOptimize
    // keeps the result of bareFetch in use, so the compiler cannot drop it as unused.
    const auto deHoje = [&] { return millisecondsOf([&] { benchmark::DoNotOptimize(bareFetch(m, hoje.c_str())); }); };
    const auto bare = [&] { return millisecondsOf([&] { benchmark::DoNotOptimize(bareFetch(m, nova.c_str())); }); };
    // The order of the arguments is program, today's statement, own statement; main reads them
    // back as Programa, Hoje and Bare.
    alternateThreeSides(state, programa, deHoje, bare);
    mysql_close(m);
    // An empty report would make the times meaningless, so it aborts the program instead of
    // yielding a ratio.
    if (linhas == 0) {
        std::fprintf(stderr, "gerot: no rows\n");
        std::abort();
    }
    // Shows the row count of the last program run beside the times in the benchmark's output.
    state.counters["linhas"] = linhas;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The option is this program's own and is read before the remaining arguments go to Qt and the
    // benchmark library; 3 applies when it is not given.
    const int repeticoes = repeticoesDaLinha(argc, argv, 3);
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    // Gerar comes first: Completar derives localities and prefixes from the stored stops and lines
    // and updates the stored schedules and tickets, so on empty tables it would have nothing to
    // work on.
    Gerar(true);
    Completar();
    TDM dm;
    conectarModuloBench(dm);
    // Any difference ends the program with exit code 1 before a side is timed. The data module has
    // to be connected by now, as both queries go through DM->Connection.
    if (!conferirHoje())
        return 1;
    const TLadosMedidos m = MedirEmTurnos("BM_Gerot", BM_Gerot, repeticoes);
    const double sistema = m.Programa, hoje = m.Hoje, bare = m.Bare;
    // Prints only when there are measured times to divide. The two ratios run in opposite
    // directions: with 2500 ms for the program, 9000 ms for today's statement and 1500 ms for its
    // own, 9000 / 2500 = 3.60x meets the goal of at least 3, and 2500 / 1500 = 1.67x meets the
    // goal of at most 2.
    if (m.Medidos())
        std::printf("GEROT for three months over %d tickets: %.0f ms (goal: within 10 s, %s), today's statement"
                    " %.0f ms, %.2fx faster (goal: 3x, %s), %.2fx its own statement bare (goal: within 2x, %s)\n",
                    Passagens, sistema, sistema <= 10000 ? "met" : "not met", hoje, hoje / sistema,
                    hoje / sistema >= 3 ? "met" : "not met", sistema / bare, sistema / bare <= 2 ? "met" : "not met");
    KyTestDb::shutdown();
    return 0;
}
