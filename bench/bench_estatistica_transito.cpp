// The vehicles-in-transit statistics and the transshipment query over 30 days: 750 trips of four
// stops with an entry at every stop (3,000 entries) and 40 tickets a trip (30,000, a tenth with a
// discount), the last stop an hour behind and the others on summer time for ten days, a coach
// change at each of the three later stops with its transshipment (2,250) and 5,000 reasons on them.
// Measured: the statistics with revenue loaded into the screen's table with its totals against
// hand-written set-based SQL of the same rows and columns; the spreadsheet of 10,000 rows against
// writing the same cells as CSV; the transshipment query read whole against hand-written
// set-based SQL of the same rows. Both sides are checked to read the same rows before timing.
#include "BenchSupport.h"
#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "EstatisticaCarroTransito.h"
#include "KyDBClient.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// These sizes set the row counts that the checks below demand: 25 departures over 30 days make 750
// trips, and their four stops make Entradas 3,000. The departures are half an hour apart, from
// 00:30 to 12:30. Tickets join a trip by line, direction, date and hour, so two departures at the
// same hour would each collect the other's tickets.
constexpr int Horarios = 25;
// Tied to the end dates in Periodo and Periodo30Baldeacao and to the literals '2030-01-30' and
// '30/01/2030' in both SQL texts. The fixture dates trips from day 0 to Dias - 1, 1 to 30 January;
// with more days the later trips would fall outside the period and the expected counts would no
// longer match.
constexpr int Dias = 30;
constexpr int Entradas = Horarios * Dias * 4;
// The fixture gives two reasons to each of the 25 * 30 * 3 = 2,250 transshipments, 4,500 in all,
// and fills the rest with one third reason each through LIMIT 5000 - 4500 = 500. The value must
// therefore stay between 4,500 and 6,750: below that the LIMIT turns negative, above it there are
// not enough transshipments to reach the total.
constexpr int ItensBaldeacao = 5000;
// Larger than one load of the statistics, so TabelaPlanilha repeats the 3,000 entries: three whole
// passes and 1,000 rows of a fourth.
constexpr int LinhasPlanilha = 10000;

// Fills the test database by set-based inserts, each drawing on rows made by earlier ones:
// departures give trips, trips give stops, and stops give vehicles, drivers and entries. The order
// of the list matters, since a SELECT placed before its source is filled would insert nothing.
// ANALYZE comes last so that the optimizer plans both sides with statistics of the filled tables.
void prepararDados()
{
    // Tickets board at stop 1 + seq % 3 and alight at the next one, so the 40 of a trip split into
    // 13 from stop 1 to 2, 14 from 2 to 3 and 13 from 3 to 4. Stop 2 should then show 13 arriving,
    // 13 alighting, 14 boarding and 14 leaving. The two reasons of a transshipment come from
    // consecutive values modulo 3, so they always differ, and the third carries another Obs; this
    // keeps the SELECT DISTINCT of SqlBaldeacao from merging items.
    KyTestDb::instance().exec({
        // The last stop an hour behind; the others in a city with summer time over the first ten days.
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'P', 'P')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'UF', 'UF', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'L', 1, 0), (2, 'O', 1, -60)"),
        QStringLiteral("INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal,"
                       " DiferencaFuso) VALUES (1, 'V', '2029-12-01', '00:00', '2030-01-10', '23:59', 60)"),
        QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (1, '0001', 'ORIGEM', 1),"
                       " (2, '0002', 'A', 1), (3, '0003', 'B', 1), (4, '0004', 'DESTINO', 2)"),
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
        QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa) VALUES (1, 1001, 'AAA1111', 1),"
                       " (2, 1002, 'BBB2222', 1)"),
        QStringLiteral(
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id,"
            " Seccionamento_Id_Referencia, Confirmado) SELECT seq, 1, 'Ida', SEC_TO_TIME(seq * 1800), 1, 1, 1"
            " FROM seq_1_to_%1")
            .arg(Horarios),
        QStringLiteral(
            "INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, VizoViagem)"
            " SELECT h.Id, 'Normal', DATE_ADD('2030-01-01', INTERVAL d.seq DAY), h.HoraSaida, 1, 1,"
            " d.seq * 100 + h.Id FROM Horario h, seq_0_to_%1 d ORDER BY d.seq, h.Id")
            .arg(Dias - 1),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, Ativa)"
                       " SELECT v.Id, c.Id, c.KmPercurso, 10, 1 FROM Viagem v, ComplementoRota c ORDER BY v.Id, c.Id"),
        QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id, TrocaVeiculo)"
                       " SELECT Id, 1 + (ComplementoRota_Id % 2), ComplementoRota_Id > 1 FROM ViagemItem ORDER BY Id"),
        QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                       " SELECT o.Id, d.Id, 3 FROM ViagemItem o JOIN ViagemItem d ON d.Viagem_Id = o.Viagem_Id"
                       " AND d.ComplementoRota_Id = 4 WHERE o.ComplementoRota_Id = 1"),
        QStringLiteral(
            "INSERT INTO CarroTransito (ViagemItem_Id, Pessoa_Id_Agente, DataChegada, HoraChegada,"
            " DataSaida, HoraSaida, DataRegistro, HoraRegistro)"
            " SELECT i.Id, 2, v.DataSaida, ADDTIME(v.HoraSaida, SEC_TO_TIME(i.TempoTotal * 60)), v.DataSaida,"
            " ADDTIME(v.HoraSaida, SEC_TO_TIME(i.TempoTotal * 60 + 600)), v.DataSaida, v.HoraSaida"
            " FROM ViagemItem i JOIN Viagem v ON v.Id = i.Viagem_Id"),
        // 40 tickets a trip over the six stretches of its four stops.
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, CodEmb, Desemb,"
                       " Sentido, Viagem, Saida, HorInic, HorPart, Poltrona, TipoBilh, Tarifa, SitBilh)"
                       " SELECT '01', '00001', 'BPE', '1', LPAD(v.Id * 100 + p.seq, 10, '0'), '00001',"
                       " CONCAT('000', 1 + p.seq % 3), CONCAT('000', 2 + p.seq % 3), '1', v.DataSaida, v.DataSaida,"
                       " v.HoraSaida, v.HoraSaida, LPAD(p.seq, 2, '0'), '01', 50, 'N' FROM Viagem v, seq_1_to_40 p"),
        // A tenth of them with a discount.
        QStringLiteral(
            "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
            " SELECT 1, Codigo, Modelo, Serie, Bilhete, 'X', 5 FROM RoDaz.MVDQA50 WHERE Id % 10 = 0"),
        QStringLiteral("INSERT INTO MotivoBaldeacao (Id, Descricao, Ativo) VALUES (1, 'PANE MECÂNICA', 1),"
                       " (2, 'PANE ELÉTRICA', 1), (3, 'ACIDENTE', 1)"),
        QStringLiteral("INSERT INTO Baldeacao (ViagemVeiculo_Id, Pessoa_Id_Autorizacao, DataOperacao, EmTrecho)"
                       " SELECT vv.Id, 2, v.DataSaida, vv.Id % 2 FROM ViagemVeiculo vv"
                       " JOIN ViagemItem i ON i.Id = vv.ViagemItem_Id JOIN Viagem v ON v.Id = i.Viagem_Id"
                       " WHERE vv.TrocaVeiculo = 1 ORDER BY vv.Id"),
        QStringLiteral("INSERT INTO BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)"
                       " SELECT b.Id, 1 + (b.Id + s.seq) % 3, CONCAT('OBS ', b.Id), 1 FROM Baldeacao b, seq_1_to_2 s"
                       " ORDER BY b.Id, s.seq"),
        QStringLiteral("INSERT INTO BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)"
                       " SELECT b.Id, 3, 'TERCEIRO', 0 FROM Baldeacao b ORDER BY b.Id LIMIT %1")
            .arg(ItensBaldeacao - 2 * (Horarios * Dias * 3)),
        QStringLiteral("ANALYZE TABLE CarroTransito, ViagemItem, ViagemVeiculo, Viagem, RoDaz.MVDQA50,"
                       " RoDaz.DescontoItem, Baldeacao, BaldeacaoItem"),
    });
}

// The one set of parameters for the check, the timings and the spreadsheet's table. SqlEstatistica
// doesn't read it: the same dates stand there as literals, in the WHERE and in the Periodo column,
// and both places must change together.
TParametrosEstatisticaCarroTransito Periodo()
{
    TParametrosEstatisticaCarroTransito p;
    p.DataInicial = Variant(TDateTime::fromDate(2030, 1, 1));
    // Inclusive, as BETWEEN is in the hand-written SQL: from the 1st to the 30th are the 30 days
    // of the fixture.
    p.DataFinal = Variant(TDateTime::fromDate(2030, 1, 30));
    // The hand-written SQL works out ReceitaPorKm in any case, so revenue has to be requested here
    // for both sides to do the same work and for that column to compare equal.
    p.VisualizarReceita = true;
    return p;
}

// Times the opening of the query and the loading of its rows into the client table. The table is
// created and prepared once before the loop, so its structure is not part of the time, and each
// iteration loads into the same object.
void BM_Estatistica_Sistema(benchmark::State& state)
{
    const TParametrosEstatisticaCarroTransito p = Periodo();
    TKyClientDataSet t;
    PrepararEstatistica(t);
    for (auto _ : state) {
        auto q = AbrirEstatisticaCarroTransito(DM->ConnectionLeitura, p);
        const int n = CarregarEstatistica(t, *q);
        // A run that loaded another number of rows would yield a time that can't be compared with
        // the bare SQL, so the whole program stops instead of reporting it.
        if (n != Entradas) {
            std::fprintf(stderr, "statistics: %d entries, not %d\n", n, Entradas);
            std::abort();
        }
    }
}

// The statistics' statement alone, read whole, to tell the server's share from the table's.
void BM_Estatistica_Consulta(benchmark::State& state)
{
    // Same parameters, connection and opening function as BM_Estatistica_Sistema, so the
    // difference between the two times is what loading the client table costs beyond walking the
    // rows.
    const TParametrosEstatisticaCarroTransito p = Periodo();
    for (auto _ : state) {
        auto q = AbrirEstatisticaCarroTransito(DM->ConnectionLeitura, p);
        int n = 0;
        // The walk to Eof makes the measurement cover reading the rows as well as running the
        // statement.
        for (q->First(); !q->Eof(); q->Next())
            ++n;
        // Keeps the count observable, so the optimizer can't treat the result of the walk as
        // unused.
        benchmark::DoNotOptimize(n);
    }
}

// The same rows and columns by hand-written set-based SQL: the period's entries with their trip,
// company and itinerary; each trip's first moment on the standard clock, km, vehicle assignments
// (each in force until the next one's stop) and stop positions once; its tickets grouped by
// boarding and alighting stop with their discounts; the daylight-saving periods joined by moment.
const char* const SqlEstatistica = R"(
    WITH E AS (
    SELECT CT.Id, VI.Viagem_Id, VI.TempoTotal, VI.TempoParada, S.Codigo, S.Nome, S.Localidade_Id,
           PE.Codigo AS Empresa, L.Codigo AS Linha, V.DataSaida, V.HoraSaida, V.VizoViagem, H.Sentido,
           H.Seccionamento_Id_Referencia AS Ref, V.Intermediaria, CT.PassChegada, CT.PassEmbarque, CT.PassSaida,
           IF(H.Sentido = 'Ida', CONCAT(O.Nome, ' x ', D.Nome), CONCAT(D.Nome, ' x ', O.Nome)) AS Itinerario,
           TIMESTAMP(CT.DataChegada, CT.HoraChegada) AS Chegada, TIMESTAMP(CT.DataSaida, CT.HoraSaida) AS Saida,
           TIMESTAMP(CT.DataRegistro, CT.HoraRegistro) AS Registro
      FROM CarroTransito CT
      JOIN ViagemItem VI ON VI.Id = CT.ViagemItem_Id
      JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id
      JOIN Seccionamento S ON S.Id = C.Seccionamento_Id
      JOIN Viagem V ON V.Id = VI.Viagem_Id
      JOIN Horario H ON H.Id = V.Horario_Id
      JOIN Linha L ON L.Id = H.Linha_Id
      JOIN PessoaEmpresa PE ON PE.Pessoa_Id = L.Pessoa_Id
      JOIN Seccionamento O ON O.Id = L.SeccionamentoOrigem_Id
      JOIN Seccionamento D ON D.Id = L.SeccionamentoDestino_Id
     WHERE CT.DataChegada BETWEEN '2030-01-01' AND '2030-01-30'),
    TV AS (SELECT DISTINCT Viagem_Id, Linha, Sentido, DataSaida, HoraSaida, Ref FROM E),
    -- the trip's first moment on the standard clock: its departure at the reference stop less that stop's minutes
    INI AS (
    SELECT TV.Viagem_Id,
           TIMESTAMP(TV.DataSaida, TV.HoraSaida) - INTERVAL (IFNULL(LR.FusoHorario, 0) + IFNULL(HVR.DiferencaFuso, 0)
                                                              + IFNULL(RI.TempoTotal, 0) + IFNULL(RI.TempoParada, 0)) MINUTE AS Base
      FROM TV
      JOIN Seccionamento SR ON SR.Id = TV.Ref
      LEFT JOIN Localidade LR ON LR.Id = SR.Localidade_Id
      LEFT JOIN (HorarioVeraoLocalidade HVLR JOIN HorarioVerao HVR ON HVR.Id = HVLR.HorarioVerao_Id)
        ON HVLR.Localidade_Id = LR.Id
       AND TIMESTAMP(TV.DataSaida, TV.HoraSaida) - INTERVAL (IFNULL(LR.FusoHorario, 0) + HVR.DiferencaFuso) MINUTE
           BETWEEN TIMESTAMP(HVR.DataInicial, HVR.HoraInicial) AND TIMESTAMP(HVR.DataFinal, HVR.HoraFinal)
      LEFT JOIN (SELECT VI.Viagem_Id, C.Seccionamento_Id, MIN(VI.TempoTotal) AS TempoTotal
                   FROM TV JOIN ViagemItem VI ON VI.Viagem_Id = TV.Viagem_Id
                   JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id AND C.Seccionamento_Id = TV.Ref
                  GROUP BY VI.Viagem_Id, C.Seccionamento_Id) AS RM ON RM.Viagem_Id = TV.Viagem_Id
      LEFT JOIN (ViagemItem RI JOIN ComplementoRota RC ON RC.Id = RI.ComplementoRota_Id)
        ON RI.Viagem_Id = TV.Viagem_Id AND RC.Seccionamento_Id = TV.Ref AND RI.TempoTotal = RM.TempoTotal),
    KM AS (SELECT TV.Viagem_Id, MAX(K.KmPercurso) - MIN(K.KmPercurso) AS Km
             FROM TV JOIN Horario H ON H.Id = (SELECT Horario_Id FROM Viagem WHERE Id = TV.Viagem_Id)
             JOIN ItinerarioLinhaRota I ON I.Linha_Id = H.Linha_Id
             JOIN ViagemItem VI ON VI.Viagem_Id = TV.Viagem_Id AND VI.Ativa = 1
             JOIN LinhaKmTempo K ON K.ItinerarioLinhaRota_Id = I.Id AND K.ComplementoRota_Id = VI.ComplementoRota_Id
              AND K.Sentido = H.Sentido
            GROUP BY TV.Viagem_Id),
    -- each assignment in force from its stop until the next one's
    VE AS (SELECT VI.Viagem_Id, VI.TempoTotal, CONCAT(VC.Codigo, ' - ', IFNULL(P.NomeUsual, '')) AS Veiculo,
                  LEAD(VI.TempoTotal) OVER (PARTITION BY VI.Viagem_Id ORDER BY VI.TempoTotal, VV.Id) AS Ate
             FROM TV JOIN ViagemItem VI ON VI.Viagem_Id = TV.Viagem_Id
             JOIN ViagemVeiculo VV ON VV.ViagemItem_Id = VI.Id
             JOIN Veiculo VC ON VC.Id = VV.Veiculo_Id LEFT JOIN Pessoa P ON P.Id = VC.Pessoa_Id_Empresa
             LEFT JOIN ViagemVeiculoCancel X ON X.ViagemVeiculo_Id = VV.Id
            WHERE X.Id IS NULL AND VI.TempoTotal IS NOT NULL),
    POS AS (SELECT VI.Viagem_Id, S.Codigo, MIN(VI.TempoTotal) AS TempoTotal
              FROM TV JOIN ViagemItem VI ON VI.Viagem_Id = TV.Viagem_Id AND VI.Ativa = 1
              JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id JOIN Seccionamento S ON S.Id = C.Seccionamento_Id
             GROUP BY VI.Viagem_Id, S.Codigo),
    G AS (SELECT TV.Viagem_Id, P.CodEmb, P.Desemb,
                 SUM(P.TipoBilh <> '04' AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL) AS N,
                 SUM(P.TipoBilh <> '04' AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL AND P.Poltrona IS NOT NULL) AS NP,
                 SUM(IFNULL(P.Tarifa, 0) + IFNULL(P.Seguro, 0) + IFNULL(P.Pedagio, 0) + IFNULL(P.Balsa, 0)
                     + IFNULL(P.TaxaEmb, 0)
                     - IFNULL((SELECT SUM(DI.ValorDesconto) FROM RoDaz.DescontoItem DI WHERE DI.Empresa = P.Codigo
                                  AND DI.Modelo = TRIM(P.Modelo) AND DI.Serie = TRIM(P.Serie) AND DI.Bilhete = P.Bilhete), 0))
                     AS Valor
            FROM TV JOIN RoDaz.MVDQA50 P ON P.CodLin = TV.Linha AND P.Sentido = IF(TV.Sentido = 'Ida', '1', '2')
             AND P.Saida = TV.DataSaida AND P.HorInic = TV.HoraSaida AND P.SitBilh = 'N'
           GROUP BY TV.Viagem_Id, P.CodEmb, P.Desemb),
    GP AS (SELECT G.*, PE.TempoTotal AS TE, PD.TempoTotal AS TD FROM G
             LEFT JOIN POS PE ON PE.Viagem_Id = G.Viagem_Id AND PE.Codigo = G.CodEmb
             LEFT JOIN POS PD ON PD.Viagem_Id = G.Viagem_Id AND PD.Codigo = G.Desemb),
    Q AS (SELECT E.Id, SUM(IF(GP.TE < E.TempoTotal AND GP.TD >= E.TempoTotal, GP.NP, 0)) AS Chegou,
                 SUM(IF(GP.Desemb = E.Codigo, GP.N, 0)) AS Desceu, SUM(IF(GP.CodEmb = E.Codigo, GP.N, 0)) AS Subiu,
                 SUM(GP.Valor) AS Receita
            FROM E LEFT JOIN GP ON GP.Viagem_Id = E.Viagem_Id GROUP BY E.Id),
    M AS (SELECT E.*, INI.Base + INTERVAL IFNULL(E.TempoTotal, 0) MINUTE AS PrevChegada,
                 INI.Base + INTERVAL (IFNULL(E.TempoTotal, 0) + E.TempoParada) MINUTE AS PrevSaida,
                 KM.Km, Q.Chegou, Q.Desceu, Q.Subiu, Q.Receita
            FROM E JOIN INI ON INI.Viagem_Id = E.Viagem_Id JOIN Q ON Q.Id = E.Id LEFT JOIN KM ON KM.Viagem_Id = E.Viagem_Id)
    SELECT M.Id, M.Nome,
           IF(M.Intermediaria, M.PassChegada, M.Chegou) AS Chegada,
           IF(M.Intermediaria, M.PassChegada + M.PassEmbarque - M.PassSaida, M.Desceu) AS Desembarque,
           IF(M.Intermediaria, M.PassEmbarque, M.Subiu) AS Embarque,
           IF(M.Intermediaria, M.PassSaida, M.Chegou - M.Desceu + M.Subiu) AS Saida,
           M.Empresa, M.Linha, M.Itinerario, TIMESTAMP(M.DataSaida, M.HoraSaida) AS Inicio, M.VizoViagem,
           M.PrevChegada + INTERVAL (IFNULL(LP.FusoHorario, 0) + IFNULL(HV1.DiferencaFuso, 0)) MINUTE AS PrevChegada,
           M.PrevSaida + INTERVAL (IFNULL(LP.FusoHorario, 0) + IFNULL(HV2.DiferencaFuso, 0)) MINUTE AS PrevSaida,
           IFNULL(M.TempoParada, 0) AS PrevParada, M.Chegada AS Chegou, M.Saida AS Saiu,
           TIMESTAMPDIFF(MINUTE, M.Chegada, M.Saida) AS Parada, VA.Veiculo AS VeiculoChegada,
           VD.Veiculo AS VeiculoSaida, M.Registro, IF(M.Km > 0, IFNULL(M.Receita, 0) / M.Km, NULL) AS ReceitaPorKm,
           '01/01/2030 até 30/01/2030' AS Periodo
      FROM M
      LEFT JOIN Localidade LP ON LP.Id = M.Localidade_Id
      LEFT JOIN (HorarioVeraoLocalidade HVL1 JOIN HorarioVerao HV1 ON HV1.Id = HVL1.HorarioVerao_Id)
        ON HVL1.Localidade_Id = LP.Id
       AND M.PrevChegada BETWEEN TIMESTAMP(HV1.DataInicial, HV1.HoraInicial) AND TIMESTAMP(HV1.DataFinal, HV1.HoraFinal)
      LEFT JOIN (HorarioVeraoLocalidade HVL2 JOIN HorarioVerao HV2 ON HV2.Id = HVL2.HorarioVerao_Id)
        ON HVL2.Localidade_Id = LP.Id
       AND M.PrevSaida BETWEEN TIMESTAMP(HV2.DataInicial, HV2.HoraInicial) AND TIMESTAMP(HV2.DataFinal, HV2.HoraFinal)
      LEFT JOIN VE VA ON VA.Viagem_Id = M.Viagem_Id AND VA.TempoTotal < M.TempoTotal
        AND (VA.Ate IS NULL OR VA.Ate >= M.TempoTotal)
      LEFT JOIN VE VD ON VD.Viagem_Id = M.Viagem_Id AND VD.TempoTotal <= M.TempoTotal
        AND (VD.Ate IS NULL OR VD.Ate > M.TempoTotal)
     ORDER BY M.Itinerario, Inicio, M.Saida, M.Id)";

// The SQL first takes each trip back to the standard clock, then adds each stop's minutes and that
// stop's own offsets. For 00:30 on 1 January the reference stop has zone 0, 60 minutes of summer
// time, 0 of travel and 10 of standing, so Base is 23:20 of the day before. Stop 1 is then
// expected at 23:20 + 60 = 00:20 and leaves at 00:30. Stop 4, 180 minutes on, an hour behind and
// without summer time, gets 02:20 - 60 = 01:20.
void BM_Estatistica_Conjunto(benchmark::State& state)
{
    // A coach serves from its stop until the next assignment's. At minute 60 the coach assigned at
    // 0, with Ate 60, is the arriving one (0 < 60 and 60 >= 60) and the one assigned at 60, with
    // Ate 120, is the leaving one; the strict and non-strict signs must stay opposite or a stop
    // would match two coaches. Receita is the whole trip's, repeated at each of its stops: 40
    // tickets of 50 with four discounts of 5 give 1,980, over 180 km 11.00 a km.
    benchBareFetch(state, SqlEstatistica);
}

// The statistics' table with 10,000 rows: the period's entries repeated.
TKyClientDataSet& TabelaPlanilha()
{
    // Built on the first call and kept for the rest of the run, so both spreadsheet benchmarks
    // read the very same rows. The table is on the heap and is not deleted, which keeps the
    // returned reference valid until the process ends.
    static TKyClientDataSet* t = [] {
        auto* tabela = new TKyClientDataSet;
        PrepararEstatistica(*tabela);
        auto q = AbrirEstatisticaCarroTransito(DM->ConnectionLeitura, Periodo());
        // The period is loaded once into this local table and the repetitions are copied from it,
        // so the query doesn't run again for each pass.
        TKyClientDataSet uma;
        PrepararEstatistica(uma);
        CarregarEstatistica(uma, *q);
        // The same nine options as in TodasAsColunas. The two lists must agree: a column exported
        // there but not copied here would be left unfilled in the big table.
        const QStringList campos =
            ColunasExportadas(TOpcoesEstatistica{true, true, true, true, true, true, true, true, true});
        // Counts the rows copied over all passes, not those of the current one, so that both loop
        // conditions can stop on it.
        int n = 0;
        // The inner loop advances n and the outer one restarts the source from its first row. The
        // inner test of n ends the last pass midway, at 10,000. The source must have rows, or n
        // would never advance and the loop would not end; main runs ConferirLinhas first, which
        // demands 3,000 from the same query.
        while (n < LinhasPlanilha)
            for (uma.First(); !uma.Eof() && n < LinhasPlanilha; uma.Next(), ++n) {
                tabela->Append();
                // Quebra and Periodo are copied by name on their own, so they are filled whatever
                // ColunasExportadas lists.
                tabela->FieldByName("Quebra").setValue(uma.FieldByName("Quebra").Value());
                tabela->FieldByName("Periodo").setValue(uma.FieldByName("Periodo").Value());
                for (const QString& c : campos)
                    tabela->FieldByName(c).setValue(uma.FieldByName(c).Value());
                // Closes the row opened by Append; n counts one row for each such pair.
                tabela->Post();
            }
        return tabela;
    }();
    return *t;
}

// One list for both spreadsheet benchmarks, so they write the same columns in the same order, and
// built once so that asking for it inside a timed loop costs next to nothing.
const QStringList& TodasAsColunas()
{
    static const QStringList c =
        ColunasExportadas(TOpcoesEstatistica{true, true, true, true, true, true, true, true, true});
    return c;
}

// Times only the export: the table, the folder and the file name are ready before the loop. Each
// iteration exports to the same path, so from the second one on the file is already there.
void BM_Planilha_Sistema(benchmark::State& state)
{
    TKyClientDataSet& t = TabelaPlanilha();
    // Removed with its contents when the benchmark function returns, after the last iteration.
    QTemporaryDir pasta;
    const QString arquivo = ArquivoEstatistica(pasta.path());
    for (auto _ : state)
        ExportarEstatisticaCarroTransito(t, TodasAsColunas(), arquivo);
}

// The same cells as the grid shows them, ";" between them, a line per row.
void BM_Planilha_CSV(benchmark::State& state)
{
    // The same static table as in BM_Planilha_Sistema. Each iteration moves its cursor, so neither
    // benchmark may count on where the other left it; the walk below starts with First.
    TKyClientDataSet& t = TabelaPlanilha();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("estatistica.csv"));
    // The fields are looked up by name once, before the timing. The pointers stay useful while the
    // cursor moves because a field gives the value of the table's current row; they would have to
    // be taken again if the table's fields were rebuilt.
    std::vector<const Field*> campos;
    for (const QString& c : TodasAsColunas())
        campos.push_back(&t.FieldByName(c));
    for (auto _ : state) {
        // Declared inside the loop so that its destructor closes the file at the end of each
        // iteration, which puts the final flush of the buffer within the measured time.
        QFile f(arquivo);
        // Truncate empties what the previous iteration wrote, so each one produces a file of the
        // same size.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList linha;
            // DisplayText gives the formatted text rather than the raw value, so this side pays
            // for formatting the cells too.
            for (const Field* c : campos)
                linha << c->DisplayText();
            // The texts are joined as they are, without quotes or escapes around a ";" inside a
            // cell: this is a yardstick for the cost of writing, not a file to be read back.
            f.write(linha.join(QLatin1Char(';')).toUtf8());
            f.write("\n");
        }
    }
}

// The fixture dates each transshipment by its trip's departure, so these 30 days take in all of
// them. The period is repeated as literals in SqlBaldeacao, and the remaining filters keep their
// defaults because the hand-written SQL has no others.
TParametrosConsBaldeacao Periodo30Baldeacao()
{
    TParametrosConsBaldeacao p;
    p.DataOperacao_Inicial = TDateTime::fromDate(2030, 1, 1);
    p.DataOperacao_Final = TDateTime::fromDate(2030, 1, 30);
    return p;
}

// The query is opened and walked to its end within each iteration, with no client table in
// between, which matches what the bare side does with its rows.
void BM_Baldeacao_Sistema(benchmark::State& state)
{
    const TParametrosConsBaldeacao p = Periodo30Baldeacao();
    for (auto _ : state) {
        auto q = AbrirConsBaldeacao(DM->ConnectionLeitura, p);
        int n = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++n;
        // Checked on each iteration, not just before the timing, so a short read can't pass for a
        // fast one.
        if (n != ItensBaldeacao) {
            std::fprintf(stderr, "transshipments: %d items, not %d\n", n, ItensBaldeacao);
            std::abort();
        }
    }
}

// The same rows and columns by hand-written set-based SQL: the period's items; each trip's vehicle
// assignments once, each in force until the next one's stop; each transshipment stop's coach
// before and after it and its drivers who arrived and left once.
const char* const SqlBaldeacao = R"(
    WITH I AS (
    SELECT BI.Id, VI.Viagem_Id, VI.TempoTotal, V.DataSaida, H.HoraSaida, CONCAT(S.Codigo, ' - ', S.Nome) AS Parada,
           CONCAT(L.Codigo, ' - ', LO.Nome, ' x ', LD.Nome) AS Linha,
           CONCAT(LPAD(M.Id, 2, '0'), ' - ', M.Descricao) AS Motivo, BI.Obs, A.Nome AS Autorizacao, V.VizoViagem,
           B.DataOperacao
      FROM Baldeacao B
      JOIN BaldeacaoItem BI ON BI.Baldeacao_Id = B.Id
      JOIN ViagemVeiculo VV ON VV.Id = B.ViagemVeiculo_Id
      LEFT JOIN ViagemVeiculoCancel VX ON VX.ViagemVeiculo_Id = VV.Id
      JOIN ViagemItem VI ON VI.Id = VV.ViagemItem_Id
      JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id
      JOIN Seccionamento S ON S.Id = C.Seccionamento_Id
      JOIN Veiculo VE ON VE.Id = VV.Veiculo_Id
      JOIN MotivoBaldeacao M ON M.Id = BI.MotivoBaldeacao_Id
      JOIN Pessoa A ON A.Id = B.Pessoa_Id_Autorizacao
      JOIN Viagem V ON V.Id = VI.Viagem_Id
      JOIN Horario H ON H.Id = V.Horario_Id
      JOIN Linha L ON L.Id = H.Linha_Id
      JOIN Seccionamento LO ON LO.Id = L.SeccionamentoOrigem_Id
      JOIN Seccionamento LD ON LD.Id = L.SeccionamentoDestino_Id
     WHERE B.DataOperacao BETWEEN '2030-01-01' AND '2030-01-30' AND VX.Id IS NULL),
    -- the period's transshipment stops
    ST AS (SELECT DISTINCT VI.Viagem_Id, VI.TempoTotal FROM Baldeacao B
             JOIN ViagemVeiculo VV ON VV.Id = B.ViagemVeiculo_Id JOIN ViagemItem VI ON VI.Id = VV.ViagemItem_Id
            WHERE B.DataOperacao BETWEEN '2030-01-01' AND '2030-01-30'),
    -- each assignment in force from its stop until the next one's
    VE AS (SELECT VI.Viagem_Id, VI.TempoTotal, CONCAT(VC.Codigo, ' - ', IFNULL(VC.Placa, '')) AS Veiculo,
                  LEAD(VI.TempoTotal) OVER (PARTITION BY VI.Viagem_Id ORDER BY VI.TempoTotal, VV.Id) AS Ate
             FROM (SELECT DISTINCT Viagem_Id FROM ST) T JOIN ViagemItem VI ON VI.Viagem_Id = T.Viagem_Id
             JOIN ViagemVeiculo VV ON VV.ViagemItem_Id = VI.Id JOIN Veiculo VC ON VC.Id = VV.Veiculo_Id
             LEFT JOIN ViagemVeiculoCancel X ON X.ViagemVeiculo_Id = VV.Id
            WHERE X.Id IS NULL AND VI.TempoTotal IS NOT NULL),
    SV AS (SELECT DISTINCT ST.Viagem_Id, ST.TempoTotal, VA.Veiculo AS Antes, VD.Veiculo AS Depois FROM ST
             LEFT JOIN VE VA ON VA.Viagem_Id = ST.Viagem_Id AND VA.TempoTotal < ST.TempoTotal
              AND (VA.Ate IS NULL OR VA.Ate >= ST.TempoTotal)
             LEFT JOIN VE VD ON VD.Viagem_Id = ST.Viagem_Id AND VD.TempoTotal <= ST.TempoTotal
              AND (VD.Ate IS NULL OR VD.Ate > ST.TempoTotal)),
    -- the drivers whose stretch reaches the stop (arrived) and leaves it (left)
    SM AS (SELECT ST.Viagem_Id, ST.TempoTotal,
                  LEFT(GROUP_CONCAT(IF(O.TempoTotal < ST.TempoTotal, CONCAT(IFNULL(F.Codigo, ''), ' - ', IFNULL(P.NomeUsual, '')), NULL)
                                    ORDER BY O.TempoTotal, D.TempoTotal SEPARATOR ', '), 250) AS Chegou,
                  LEFT(GROUP_CONCAT(IF(D.TempoTotal > ST.TempoTotal, CONCAT(IFNULL(F.Codigo, ''), ' - ', IFNULL(P.NomeUsual, '')), NULL)
                                    ORDER BY O.TempoTotal, D.TempoTotal SEPARATOR ', '), 250) AS Saiu
             FROM ST
             JOIN ViagemItem O ON O.Viagem_Id = ST.Viagem_Id AND O.TempoTotal <= ST.TempoTotal
             JOIN ViagemMotorista VM ON VM.ViagemItem_Id_Origem = O.Id
             JOIN ViagemItem D ON D.Id = VM.ViagemItem_Id_Destino AND D.TempoTotal >= ST.TempoTotal
             JOIN Pessoa P ON P.Id = VM.Pessoa_Id_Motorista
             LEFT JOIN PessoaFuncionario F ON F.Pessoa_Id = P.Id
             LEFT JOIN ViagemMotoristaCancel MX ON MX.ViagemMotorista_Id = VM.Id
            WHERE MX.Id IS NULL
            GROUP BY ST.Viagem_Id, ST.TempoTotal)
    SELECT DISTINCT '01/01/2030 até 30/01/2030' AS Periodo, SV.Antes, SV.Depois, I.DataSaida, I.HoraSaida, I.Parada,
           I.Linha, I.Motivo, I.Obs, I.Autorizacao, I.VizoViagem, I.DataOperacao, SM.Chegou, SM.Saiu, I.Viagem_Id,
           I.TempoTotal
      FROM I
      JOIN SV ON SV.Viagem_Id = I.Viagem_Id AND SV.TempoTotal <=> I.TempoTotal
      LEFT JOIN SM ON SM.Viagem_Id = I.Viagem_Id AND SM.TempoTotal = I.TempoTotal
     ORDER BY I.Viagem_Id, I.TempoTotal, I.DataOperacao)";

// A driver's stretch counts as arriving when it starts before the stop and as leaving when it ends
// after it. The fixture's one driver goes from minute 0 to 180: at stop 2, minute 60, he is in
// both columns, while at stop 4, minute 180, 180 > 180 fails and Saiu is NULL, since GROUP_CONCAT
// skips nulls and gives NULL when nothing is left.
void BM_Baldeacao_Conjunto(benchmark::State& state)
{
    // Coaches and drivers are worked out once per stop and then joined to the items, so a stop
    // with three reasons doesn't repeat that work. The final SELECT DISTINCT doesn't list the
    // item's Id: two items of one transshipment with the same reason and Obs would become one row
    // and the count would fall short of ItensBaldeacao.
    benchBareFetch(state, SqlBaldeacao);
}

// Both sides must read the same rows: each row as the text of the columns named (the bare
// client's text as it comes; the program's values written the same way: dates as the server
// writes them, numbers with two decimals, NULL for null), sorted, compared once before timing.
QString Normalizado(const QString& texto)
{
    // Whatever parses as a number is compared as one with two decimals, so "11" and "11.0000" both
    // become "11.00". Codes take the same path, "00001" becoming "1.00", so leading zeros play no
    // part in the comparison. Dates, times and names don't parse and stay as they are.
    bool numero = false;
    const double v = texto.toDouble(&numero);
    return numero ? QString::number(v, 'f', 2) : texto;
}

// Runs the SQL on a connection of its own and returns its rows as sorted text. The order of
// colunas, not that of the SELECT, decides the order of the cells, because the other side's
// columns have different names and are matched by position.
QStringList LinhasBare(const char* sql, const std::vector<const char*>& colunas)
{
    MYSQL* m = bareConnect("qbx");
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::abort();
    }
    // Brings the whole result to the client, so the fetches below read from memory and the rows
    // remain valid until the result is freed.
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD* campos = mysql_fetch_fields(res);
    // Position in the result of each requested name, in the order requested. The match is exact,
    // including case.
    std::vector<unsigned> indices;
    for (const char* c : colunas)
        for (unsigned i = 0; i < n; ++i)
            if (std::strcmp(campos[i].name, c) == 0)
                indices.push_back(i);
    // A name not found adds no position, which would shift the cells after it against the other
    // side's; stopping here points at the list of names instead of at rows that differ.
    if (indices.size() != colunas.size()) {
        std::fprintf(stderr, "bare SQL lacks a column\n");
        std::abort();
    }
    QStringList linhas;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        // The lengths belong to the row just fetched and must be asked for again after each fetch.
        // They give the size of each value without relying on a terminating zero.
        const unsigned long* len = mysql_fetch_lengths(res);
        QStringList l;
        // The client library hands over SQL NULL as a null pointer, which is tested before the
        // length is used. It becomes the word NULL, so it stays distinct from an empty text.
        for (unsigned i : indices)
            l << (row[i] ? Normalizado(QString::fromUtf8(row[i], qsizetype(len[i]))) : QStringLiteral("NULL"));
        linhas << l.join(QLatin1Char('|'));
    }
    // The cells were already copied into QStrings, so nothing in linhas points into the result
    // being freed.
    mysql_free_result(res);
    mysql_close(m);
    // Sorting takes the row order out of the comparison: the two statements may order ties
    // differently, and only the set of rows, repeated ones included, has to match.
    linhas.sort();
    return linhas;
}

// The program's counterpart of LinhasBare: the same separator, the same word for null and the same
// treatment of numbers, so that equal rows give equal strings. A change to the format of one has
// to be made in the other.
QStringList LinhasSistema(DataSet& q, const std::vector<const char*>& colunas)
{
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList l;
        for (const char* c : colunas) {
            const Field& f = q.FieldByName(QLatin1String(c));
            // Dates and times are written in the server's own text format, as 2030-01-01 00:30:00,
            // since the bare side receives them that way. The other types get a null format, which
            // sends them through Normalizado below.
            const char* formato = f.DataType() == ftDateTime ? "yyyy-MM-dd hh:mm:ss"
                                  : f.DataType() == ftDate   ? "yyyy-MM-dd"
                                  : f.DataType() == ftTime   ? "hh:mm:ss"
                                                             : nullptr;
            // Null is tested first, so no null field is converted to a date or formatted as a
            // number.
            l << (f.IsNull() ? QStringLiteral("NULL")
                  : formato  ? f.AsDateTime().toQDateTime().toString(QLatin1String(formato))
                             : Normalizado(f.AsString()));
        }
        linhas << l.join(QLatin1Char('|'));
    }
    linhas.sort();
    return linhas;
}

// Stops the program unless both sides have the expected rows and the same text in each. It
// receives lists already sorted, which lets the comparison go position by position.
void Conferir(const char* caso, const QStringList& sistema, const QStringList& bare, int esperadas)
{
    // Equality alone isn't enough: two empty lists, or two statements that lose the same rows,
    // would be equal. The fixed count catches that, and with the equality it binds the bare side
    // as well.
    if (sistema.size() != esperadas || sistema != bare) {
        // The suffix ", unlike" appears when both counts agree, to tell a difference in content
        // from one in the number of rows.
        std::fprintf(stderr, "%s: the program read %d rows, the bare SQL %d (%d expected)%s\n", caso,
                     int(sistema.size()), int(bare.size()), esperadas, sistema.size() == bare.size() ? ", unlike" : "");
        // Shows just the first pair that differs, up to the end of the shorter list. After a
        // missing row the sorted lists are out of step, so later differences would mostly echo the
        // first. If one list is merely the beginning of the other, no pair is printed and the
        // counts tell the story.
        for (qsizetype i = 0; i < std::min(sistema.size(), bare.size()); ++i)
            if (sistema[i] != bare[i]) {
                std::fprintf(stderr, "  %s\n  %s\n", qPrintable(sistema[i]), qPrintable(bare[i]));
                break;
            }
        std::abort();
    }
}

// Checks the two queries against their hand-written SQL. The spreadsheet isn't compared here, as
// its two benchmarks draw on one table.
void ConferirLinhas()
{
    {
        // The two lists of 22 names below pair up by position: Seccionamento with Nome,
        // QtdPassChegada with Chegada and so on. Chegada and Saida are passenger counts in the
        // hand-written SQL, while the actual moments are Chegou and Saiu. A column added to one
        // list needs its partner at the same place in the other.
        auto q = AbrirEstatisticaCarroTransito(DM->ConnectionLeitura, Periodo());
        Conferir(
            "statistics",
            LinhasSistema(*q, {"Id",
                               "Seccionamento",
                               "QtdPassChegada",
                               "QtdPassDesembarque",
                               "QtdPassEmbarque",
                               "QtdPassSaida",
                               "Empresa_Codigo",
                               "Linha_Codigo",
                               "Viagem_Descricao",
                               "Viagem_DataHoraSaida",
                               "Viagem_VizoViagem",
                               "PrevDataHoraChegada",
                               "PrevDataHoraSaida",
                               "PrevTempoParada",
                               "DataHoraChegada",
                               "DataHoraSaida",
                               "TempoParada",
                               "VeiculoChegada",
                               "VeiculoSaida",
                               "DataHoraRegistro",
                               "ReceitaPorKm",
                               "Periodo"}),
            LinhasBare(SqlEstatistica,
                       {"Id",           "Nome",       "Chegada",      "Desembarque", "Embarque",   "Saida",
                        "Empresa",      "Linha",      "Itinerario",   "Inicio",      "VizoViagem", "PrevChegada",
                        "PrevSaida",    "PrevParada", "Chegou",       "Saiu",        "Parada",     "VeiculoChegada",
                        "VeiculoSaida", "Registro",   "ReceitaPorKm", "Periodo"}),
            Entradas);
    }
    // Here Chegou and Saiu are the drivers' names, not moments as in the statistics. Viagem_Id and
    // TempoTotal are compared as well, which ties each row to its trip and stop, so rows alike in
    // the visible columns can't stand in for one another.
    auto q = AbrirConsBaldeacao(DM->ConnectionLeitura, Periodo30Baldeacao());
    Conferir("transshipments",
             LinhasSistema(*q, {"Periodo", "VeiculoBaldeado", "VeiculoEntrou", "DataViagem", "Horario",
                                "Seccionamento_Nome", "Linha_Descricao", "MotivoBaldeacao_Descricao", "Obs",
                                "PessoaAutorizacao_Nome", "VizoViagem", "DataOperacao", "MotoristaChegada",
                                "MotoristaSaida", "Viagem_Id", "TempoTotal"}),
             LinhasBare(SqlBaldeacao,
                        {"Periodo", "Antes", "Depois", "DataSaida", "HoraSaida", "Parada", "Linha", "Motivo", "Obs",
                         "Autorizacao", "VizoViagem", "DataOperacao", "Chegou", "Saiu", "Viagem_Id", "TempoTotal"}),
             ItensBaldeacao);
}

} // namespace

// The order of the steps matters: data first, then the connection, the check of both sides, the
// spreadsheet's table, and the timing last. A failed check aborts before a single time is printed.
int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed; offscreen
    // lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    // Set before the first of the program's queries is opened, so the check and the timings run
    // under the same session user.
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    ConferirLinhas();
    // Called for its effect: the 10,000 rows are built here, after the query they come from has
    // been checked, and both spreadsheet benchmarks find them ready.
    TabelaPlanilha();
    // Each entry ties a benchmark of the program to its yardstick and to the sentence that reports
    // them. The sentence is a printf format that takes two floating-point values, the milliseconds
    // and then the ratio, so a rewording must keep both conversions in that order.
    static const BenchPair pares[] = {
        {"BM_Estatistica_Sistema", BM_Estatistica_Sistema, "BM_Estatistica_Conjunto", BM_Estatistica_Conjunto,
         "Statistics of 3,000 entries over 30 days with 30,000 tickets: %.0f ms, %.2fx the set-based SQL (goal: "
         "within 2x)\n"},
        {"BM_Planilha_Sistema", BM_Planilha_Sistema, "BM_Planilha_CSV", BM_Planilha_CSV,
         "Spreadsheet of 10,000 rows: %.0f ms, %.2fx writing them as CSV (goal: within 3x, under 2 s)\n"},
        {"BM_Baldeacao_Sistema", BM_Baldeacao_Sistema, "BM_Baldeacao_Conjunto", BM_Baldeacao_Conjunto,
         "Transshipment query of 5,000 items: %.0f ms, %.2fx plain joins (goal: within 2x)\n"},
    };
    // Registered on its own because it has no yardstick and so no ratio, and ahead of runPairs so
    // that it is already known when the benchmarks run.
    benchmark::RegisterBenchmark("BM_Estatistica_Consulta", BM_Estatistica_Consulta)->Unit(benchmark::kMillisecond);
    runPairs(pares);
    // Left until the benchmarks are over, since each of the queries they time reads the test
    // database.
    KyTestDb::shutdown();
    return 0;
}
