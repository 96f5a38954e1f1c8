/*
 * Builds the text of two heavy SQL statements and collects their named values in the caller's
 * SqlBinds; nothing is run here. The first gives one row per trip: tickets are joined and grouped
 * in an inner select, and an outer select calls the stored functions on the trips that are left.
 * The second groups tickets by departure and stretch, then looks up one trip and the kilometres
 * for each group. In both, a filter's text and its bind must be added together, or the statement
 * names a value nobody supplies.
 */
#pragma once

// The passengers per schedule statement and its km-sold query as they were before they summed
// the tickets by departure and worked the trips' values out in the statement: each ticket joined
// to its line, schedule and trip, and the trip routines called for every trip and stretch. The
// bench's side to beat, sent bare with the same values.

#include "DemoPasHorario.h"
#include "LeituraPassagens.h"
#include "PassagemLegado.h"

#include <QString>

// A ticket has no trip id, so the trip is found by line, direction, date and time. Horario matches
// on line and direction alone and gives many candidates per ticket until Viagem narrows them. The
// joins are inner except for Complemento, so a ticket with no matching line, trip or origin drops
// out, while one without a complement stays and its IntermediacaoValor reads as null. A key that
// fits two trips counts the ticket in both.
inline const char* const JuncaoPassagemViagemHoje = R"(
  FROM RoDaz.MVDQA50 AS Passagem
  LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
  JOIN Linha ON Linha.Codigo = Passagem.CodLin
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
  JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
  JOIN Viagem FORCE INDEX (Viagem_Unique) ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Passagem.Saida
       AND Viagem.HoraSaida = Passagem.HorInic
  JOIN Seccionamento ON Seccionamento.Codigo = Passagem.CodOrig
  JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id)";

// Only the km-sold query uses this condition. A null TipoBilh makes NOT IN yield null, so such a
// ticket is left out too.
inline const char* const PassagemValidaHoje =
    "Passagem.SitBilh = 'N' AND Passagem.TipoBilh NOT IN ('04', '08', '13', '24', '25', '27')";

// Returns the per-trip statement and appends to Binds through the three condition builders below.
// The text also names :FiltroDataInicial and :FiltroDataFinal, for which this body adds no bind
// itself, so the builders or the caller must supply them.
inline QString SqlDemoPasHorarioHoje(const TParametrosDemoPasHorario& P, SqlBinds& Binds)
{
    const QString filtroPassagem = MontarFiltroPassagem(P, false, Binds);
    const QString filtroExtra = MontarFiltroExtra(P, Binds);
    // Goes into HAVING, after the tickets are grouped by trip, and works with the columns that
    // ColunasSituacao adds to the same select. Trips that fail it never reach the outer functions.
    const QString situacao = CondicaoSituacoes(P, Binds);
    // The cast makes '07' and '7' the same seat: tickets on '07', '7' and '12' give 2 here, while
    // QtdPassagem counts 3. When the option is off, a constant 0 keeps the column in the result.
    const QString poltronas = P.CalcularPoltronasLivre
                                  ? QStringLiteral("COUNT(DISTINCT CAST(Passagem.Poltrona AS UNSIGNED))")
                                  : QStringLiteral("0");
    // Both branches give the same three column names, so a reader of the result finds them whether
    // or not the option is set.
    const QString antecedencia = P.CalcularTempoAntecedencia ? QStringLiteral(R"(
               Func_CalcularTempoAntecedenciaCompras('Mínima', T.Linha_Codigo, T.Horario_Sentido, T.Viagem_DataSaida,
                                                     T.Viagem_DataSaida, T.Viagem_HoraSaida) AS TempoAntecedenciaMinimo,
               Func_CalcularTempoAntecedenciaCompras('Média', T.Linha_Codigo, T.Horario_Sentido, T.Viagem_DataSaida,
                                                     T.Viagem_DataSaida, T.Viagem_HoraSaida) AS TempoAntecedenciaMedio,
               Func_CalcularTempoAntecedenciaCompras('Máxima', T.Linha_Codigo, T.Horario_Sentido, T.Viagem_DataSaida,
                                                     T.Viagem_DataSaida, T.Viagem_HoraSaida) AS TempoAntecedenciaMaximo,)")
                                                             : QStringLiteral(R"(
               NULL AS TempoAntecedenciaMinimo, NULL AS TempoAntecedenciaMedio, NULL AS TempoAntecedenciaMaximo,)");
    // The fares of the trip's whole stretch, from its real origin to its real destination.
    const QString origem = QStringLiteral("Func_ViagemOrigemDestinoReal(T.Viagem_Id, 1)");
    // These two are SQL text, not values: each place they are pasted into becomes another function
    // call in the statement.
    const QString destino = QStringLiteral("Func_ViagemOrigemDestinoReal(T.Viagem_Id, 0)");
    // Here, unlike the lead times above, the columns are missing altogether when the option is
    // off, so they must not be read then. The arg call belongs to the first branch only and
    // replaces every %1 and %2, which writes the origin and destination function ten times into
    // the fare columns. Each block ends with a comma, and the closing "1 AS Um" lets any of them
    // be left out without breaking the select list.
    const QString tarifas = P.CalcularAproveitamento ? QStringLiteral(R"(
       Func_ConsTarifa(T.Linha_Codigo, %1, %2, %1, %2, T.TipoVeiculo_Id, T.Viagem_DataSaida,
                       TRUE, TRUE, FALSE, FALSE, FALSE, FALSE) AS TarifaCheia,
       Func_ConsTarifaAdicional(T.Linha_Codigo, %1, %2, T.TipoVeiculo_Id, T.Viagem_DataSaida) AS TarifaAdicional,
       Func_ConsTarifaSeguro(T.PoderConcedente_Id, IFNULL(Func_ViagemKmTotal(T.Viagem_Id), 0)) AS TarifaSeguro,
       Func_ConsDesconto('Efetivo', CURRENT_DATE, NULL, T.Linha_Codigo, T.Viagem_DataSaida, T.Viagem_HoraSaida,
                         T.Horario_Sentido, %1, %2, %1, %2, T.TipoVeiculo_Id) AS DescontoPercentual,)")
                                                           .arg(origem, destino)
                                                     : QString();
    // The trips' tickets grouped, the trips' situations tested once per trip; the trip's
    // functions then run once per trip kept, and the fares only for those.
    QString sql = QStringLiteral(R"(SELECT T.*, Func_ViagemDescricao(T.Viagem_Id) AS Viagem_Descricao,
       Func_ViagemOrigemDestinoReal(T.Viagem_Id, 1) AS Origem_Codigo,
       Func_ViagemOrigemDestinoReal(T.Viagem_Id, 0) AS Destino_Codigo,
       IFNULL(Func_ViagemKmTotal(T.Viagem_Id), 0) AS KmPercurso,
       IFNULL(Func_ViagemQtdPoltronaTrecho(T.Viagem_Id, (SELECT Seccionamento.Id FROM Seccionamento
                WHERE Seccionamento.Codigo = Func_ViagemOrigemDestinoReal(T.Viagem_Id, 1) LIMIT 1)), 0)
         AS ViagemQtdPoltronaTrecho,
       (SELECT COUNT(*) FROM ViagemCamaMotorista WHERE ViagemCamaMotorista.Viagem_Id = T.Viagem_Id)
         AS QtdCamaMotorista,)")
                  + antecedencia + tarifas + QStringLiteral(R"(
       1 AS Um
  FROM (SELECT Viagem.Id AS Viagem_Id, Viagem.Horario_Id, Linha.Codigo AS Linha_Codigo,
               Linha.PoderConcedente_Id, IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
               Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida,
               Viagem.Tipo AS Viagem_Tipo, IFNULL(Viagem.CustoKm, 0) AS CustoKm,
               IFNULL(Viagem.ReceitaEncomendas, 0) AS ReceitaEncomendas, TipoVeiculo.Id AS TipoVeiculo_Id,
               TipoVeiculo.CategoriaZVD AS TipoVeiculo_Codigo,
               TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,
               COUNT(*) AS QtdPassagem, )")
                  + poltronas + QStringLiteral(R"( AS QtdPassagemTrecho,
               SUM()")
                  + QString::fromLatin1(SqlReceitaPassagem) + QStringLiteral(R"() AS Receita,
               SUM(IFNULL(Complemento.IntermediacaoValor, 0)) AS Intermediacao,
               )")
                  + ColunasSituacao(QStringLiteral("Viagem.Id"), QStringLiteral("Viagem.Horario_Id"),
                                    QStringLiteral("Viagem.DataSaida"))
                  + QString::fromLatin1(JuncaoPassagemViagemHoje) + QStringLiteral("\n         WHERE ") + filtroPassagem
                  + QStringLiteral("\n           AND ") + filtroExtra + QStringLiteral(R"(
           AND Passagem.Saida >= :FiltroDataInicial AND Passagem.Saida <= :FiltroDataFinal
           AND )") + QString::fromLatin1(SqlPassagemContada)
                  + QStringLiteral(R"(
         GROUP BY Viagem.Id
        HAVING )") + situacao
                  + QStringLiteral(") AS T");
    // The statement has no ORDER BY, so its row order is not defined and a comparison of results
    // must not depend on it.
    return sql;
}

// Gives one row per departure, boarding stop and landing stop. KmViagem and KmLinha are
// differences of two running distances: boarding at km 80 and landing at km 200 gives 120. The
// trip comes through a LEFT JOIN, so a group without one still appears, with Admitida 0.
inline QString SqlKmVendidoHoje(const TParametrosPassagens& P, const QString& Linha_Codigo, const QString& Sentido,
                                std::optional<TDateTime> HoraSaida, TDateTime DataInicial, TDateTime DataFinal,
                                SqlBinds& Binds)
{
    // The time of day is dropped and both dates are included by BETWEEN, so equal dates select one
    // full day.
    Binds.push_back({"KmDataInicial", DataInicial.toQDate().toString(Qt::ISODate)});
    Binds.push_back({"KmDataFinal", DataFinal.toQDate().toString(Qt::ISODate)});
    // Each fragment starts with AND because the date condition always stands before it in the
    // WHERE.
    QString filtro;
    if (!Linha_Codigo.isEmpty()) {
        filtro += QStringLiteral(" AND Passagem.CodLin = :KmLinha");
        Binds.push_back({"KmLinha", Linha_Codigo});
    }
    if (!Sentido.isEmpty()) {
        filtro += QStringLiteral(" AND Passagem.Sentido = :KmSentido");
        Binds.push_back({"KmSentido", passagemLegado::SentidoCodigo(Sentido)});
    }
    // An optional rather than a zero time, since midnight is a real departure time and must be
    // able to filter.
    if (HoraSaida) {
        filtro += QStringLiteral(" AND Passagem.HorInic = :KmHora");
        Binds.push_back({"KmHora", HoraSaida->toQTime().toString(QStringLiteral("hh:mm:ss"))});
    }
    // Tested in the outermost select instead of a WHERE, so groups that fail come back marked 0
    // rather than vanishing. The IFNULL turns an undecided condition into 0 as well.
    const QString situacao = CondicaoSituacoes(P, Binds, true);
    // Grouped per departure and stretch first; the departure's trip (one, should a key match two
    // schedules) and the stretch's kilometres once per group.
    return QStringLiteral(R"(SELECT K.*, IFNULL(K.Viagem_Id IS NOT NULL AND )") + situacao
           + QStringLiteral(R"(, 0) AS Admitida
  FROM (SELECT G.*, Viagem.Id AS Viagem_Id,
               Func_ViagemKmTotal_Seccionamento(Viagem.Id, G.Desembarque_Id)
                 - Func_ViagemKmTotal_Seccionamento(Viagem.Id, G.Embarque_Id) AS KmViagem,
               Func_LinhaKmPercurso(G.CodLin, G.Desemb, G.Horario_Sentido)
                 - Func_LinhaKmPercurso(G.CodLin, G.CodEmb, G.Horario_Sentido) AS KmLinha,
               )")
           + ColunasSituacao(QStringLiteral("Viagem.Id"), QStringLiteral("Viagem.Horario_Id"),
                             QStringLiteral("Viagem.DataSaida"))
           + QStringLiteral(R"(
          FROM (SELECT Passagem.CodLin, IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
                       Passagem.Saida, Passagem.HorInic, Passagem.CodEmb, Passagem.Desemb,
                       MIN(Embarque.Id) AS Embarque_Id, MIN(Desembarque.Id) AS Desembarque_Id,
                       COUNT(*) AS Qtd, SUM(IFNULL(Passagem.Tarifa, 0)) AS Tarifa
                  FROM RoDaz.MVDQA50 AS Passagem
                  JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
                  JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
                 WHERE Passagem.Saida BETWEEN :KmDataInicial AND :KmDataFinal)")
           + filtro + QStringLiteral(" AND ") + QString::fromLatin1(PassagemValidaHoje) + QStringLiteral(" AND ")
           + QString::fromLatin1(SqlPassagemContada) + QStringLiteral(R"(
                 GROUP BY Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic, Passagem.CodEmb,
                          Passagem.Desemb) AS G
          LEFT JOIN Viagem ON Viagem.Id = (
                SELECT Partida.Id
                  FROM Linha
                  JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = G.Horario_Sentido
                  JOIN Viagem AS Partida ON Partida.Horario_Id = Horario.Id AND Partida.DataSaida = G.Saida
                       AND Partida.HoraSaida = G.HorInic
                 WHERE Linha.Codigo = G.CodLin
                 ORDER BY Partida.Id LIMIT 1)) AS K)");
}
