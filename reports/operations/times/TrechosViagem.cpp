#include "TrechosViagem.h"

#include "KyFusoHorarioTS.h"
#include "TemposViagem.h"

#include <QStringList>

namespace tv = temposViagem;

QString MontarSQLTrechos(const TOpcoesTrechos& O, int Viagem_Id, SqlBinds& Binds)
{
    Binds.push_back({"TrechoDataInicial", Variant(O.DataInicial.datePart()), ftDate});
    Binds.push_back({"TrechoDataFinal", Variant(O.DataFinal.datePart()), ftDate});
    QString filtro = FiltroViagensHorario(O, Binds);
    if (Viagem_Id > 0) {
        filtro +=
            (filtro.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("Viagem.Id = :Trecho_Viagem");
        Binds.push_back({"Trecho_Viagem", Viagem_Id});
    }
    const QString porViagem = QStringLiteral("PARTITION BY B.Viagem_Id");
    const QString ordem = QStringLiteral("ORDER BY B.TempoTotal, B.ViagemItem_Id");
    // Level 1: the trips, each read once with what is the trip's own (its description, situation,
    // acceptance and the standard-clock moment its stops count from: a stop T minutes on is that
    // moment plus T). Func_ViagemDescricao, Func_ViagemOK and Func_ViagemChegadaPadrao at minute 0
    // are written inline: a stored function per trip cost more than the rest of the trip's row.
    QStringList situacoes{QStringLiteral("'Normal'")};
    if (O.Cancelada)
        situacoes << QStringLiteral("'Cancelada'");
    if (O.Bloqueada)
        situacoes << QStringLiteral("'Bloqueada'");
    if (O.Concluida)
        situacoes << QStringLiteral("'Concluída'");
    const QString referencia = QStringLiteral(R"((SELECT %1 FROM ViagemItem AS R
                 JOIN ComplementoRota AS RC ON RC.Id = R.ComplementoRota_Id
                WHERE R.Viagem_Id = Viagem.Id AND RC.Seccionamento_Id = Horario.Seccionamento_Id_Referencia%2))");
    const QString viagens =
        QStringLiteral(R"(
SELECT Viagem.Id AS Viagem_Id, Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo, Linha.Tipo AS Linha_Tipo,
       IF(EmpresaPessoa.Id IS NULL, NULL,
          IF(Horario.Sentido = 'Ida', CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome),
             CONCAT(LinhaDestino.Nome, ' x ', LinhaOrigem.Nome))) AS Viagem_Descricao,
       IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao,
       Horario.Sentido AS Horario_Sentido, Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida,
       Viagem.Tipo AS Viagem_Tipo, Horario.Id AS Horario_Id,
       TIMESTAMPADD(MINUTE, -IFNULL(%1, 0) - IFNULL(%2, 0), %3) AS Viagem_BasePadrao,
       IFNULL(%1, 0) AS SeccRef_PrevTempoTotal
  FROM Viagem FORCE INDEX (Viagem_DataSaida)
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN PessoaEmpresa AS Empresa ON Empresa.Pessoa_Id = Linha.Pessoa_Id
  JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
  LEFT JOIN Localidade AS SeccRefLocalidade ON SeccRefLocalidade.Id = SeccRef.Localidade_Id
  LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
  LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
  LEFT JOIN Pessoa AS EmpresaPessoa ON EmpresaPessoa.Id = Linha.Pessoa_Id
 WHERE Viagem.DataSaida >= :TrechoDataInicial AND Viagem.DataSaida <= :TrechoDataFinal AND Viagem.Confirmado%4
HAVING Viagem_Situacao IN (%5)
 LIMIT 18446744073709551615)")
            .arg(
                referencia.arg(QStringLiteral("MIN(R.TempoTotal)"), QString()),
                referencia.arg(QStringLiteral("R.TempoParada"), QStringLiteral(" ORDER BY R.TempoTotal, R.Id LIMIT 1")),
                SqlHoraPadraoLocal(QStringLiteral("SeccRefLocalidade"),
                                   QStringLiteral("TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)")),
                filtro.isEmpty() ? QString() : QStringLiteral(" AND ") + filtro, situacoes.join(QStringLiteral(", ")));
    // Then their active stops with what was typed there, in the order written: the server, left
    // to itself, read every trip again for each stop of every route. The line's itineraries are
    // joined once per trip, before its stops, not once per stop. Each stop's planned local
    // moments are Func_HoraLocalSecc written inline; the LIMIT keeps the level a table of its own.
    const QString chegadaPadrao =
        QStringLiteral("TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoTotal, 0), T.Viagem_BasePadrao)");
    const QString saidaPadrao =
        QStringLiteral("TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoParada, 0), %1)").arg(chegadaPadrao);
    const QString base = QStringLiteral(R"(
SELECT T.*, Seccionamento.Tipo AS Seccionamento_Tipo, Seccionamento.Id AS Seccionamento_Id,
       Seccionamento.Codigo AS Seccionamento_Codigo, Seccionamento.Nome AS Seccionamento_Nome,
       LinhaKmTempo.KmPercurso AS Viagem_KmPercurso,
       ViagemItem.Id AS ViagemItem_Id, IFNULL(ViagemItem.TempoTotal, 0) AS TempoTotal,
       IFNULL(ViagemItem.TempoParada, 0) AS PrevTempoParada,
       %4 AS PrevDataHoraChegadaPadrao, %5 AS PrevDataHoraChegada, %6 AS PrevDataHoraSaida,
       %1 AS DigChegada, %2 AS DigSaida, CarroTransito.Id IS NOT NULL AS Digitado
  FROM (%3) AS T
  STRAIGHT_JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = T.Linha_Id
  STRAIGHT_JOIN ViagemItem ON ViagemItem.Viagem_Id = T.Viagem_Id AND ViagemItem.Ativa
  LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
  STRAIGHT_JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  STRAIGHT_JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
   AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = T.Horario_Sentido
  STRAIGHT_JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
  LEFT JOIN Localidade AS ParadaLocalidade ON ParadaLocalidade.Id = Seccionamento.Localidade_Id
 LIMIT 18446744073709551615)")
                             .arg(tv::ChegadaDigitada(), tv::SaidaDigitada(), viagens, chegadaPadrao,
                                  SqlHoraLocalPadrao(QStringLiteral("ParadaLocalidade"), chegadaPadrao),
                                  SqlHoraLocalPadrao(QStringLiteral("ParadaLocalidade"), saidaPadrao));
    // Level 2: the trip's ends, its first and last typed regular stops and the neighbouring stops
    // the levels above read (each window function costs the server a few reads of every row).
    // The least and greatest km of the regular stops, and of those typed, are one grouped read of
    // the trips' stops joined by trip: as four window functions each sorted the trip's stops
    // apart and read them again, half the level's cost. The next stop's arrival (typed and
    // planned) and name come from one LEAD of the three in a tab-separated text, read apart in
    // the level above: each window function is a pass of its own over the level's rows, and four
    // cost the server twice what one does.
    const QString tipo = QStringLiteral("Seccionamento.Tipo NOT IN ('Garagem', 'Ponto de Apoio', 'Transportadora')");
    const QString vizinhos =
        QStringLiteral(R"(
SELECT B.*,
       EX.SeccOrigem_KmPercurso, EX.SeccDestino_KmPercurso, EX.PrimeiroDigitado_Km, EX.UltimoDigitado_Km,
       LAG(B.Digitado) OVER (%1 %2) AS Anterior_Digitado,
       LEAD(CONCAT_WS(CHAR(9), IFNULL(B.DigChegada, ''), IFNULL(B.PrevDataHoraChegada, ''),
                      IFNULL(B.Seccionamento_Nome, ''))) OVER (%1 %2) AS ProxParada
  FROM (%3) AS B
  LEFT JOIN (SELECT Viagem.Id AS Viagem_Id,
                    MIN(IF(%4, LinhaKmTempo.KmPercurso, NULL)) AS SeccOrigem_KmPercurso,
                    MAX(IF(%4, LinhaKmTempo.KmPercurso, NULL)) AS SeccDestino_KmPercurso,
                    MIN(IF(%4 AND CarroTransito.Id IS NOT NULL, LinhaKmTempo.KmPercurso, NULL)) AS PrimeiroDigitado_Km,
                    MAX(IF(%4 AND CarroTransito.Id IS NOT NULL, LinhaKmTempo.KmPercurso, NULL)) AS UltimoDigitado_Km
               FROM Viagem FORCE INDEX (Viagem_DataSaida)
               JOIN Horario ON Horario.Id = Viagem.Horario_Id
               JOIN Linha ON Linha.Id = Horario.Linha_Id
               JOIN PessoaEmpresa AS Empresa ON Empresa.Pessoa_Id = Linha.Pessoa_Id
               STRAIGHT_JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
               STRAIGHT_JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa
               LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
               STRAIGHT_JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
               STRAIGHT_JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido
               STRAIGHT_JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
              WHERE Viagem.DataSaida >= :TrechoDataInicial AND Viagem.DataSaida <= :TrechoDataFinal
                AND Viagem.Confirmado%5
              GROUP BY Viagem.Id) AS EX ON EX.Viagem_Id = B.Viagem_Id)")
            .arg(porViagem, ordem, base, tipo, filtro.isEmpty() ? QString() : QStringLiteral(" AND ") + filtro);
    // Level 3: the vehicle the trip leaves each stop with, the latest one assigned at or before the
    // stop: each trip's assignments (the last of each moment) span the minutes until the next one,
    // and a stop takes the one whose span holds it, where a subquery per stop made the server look
    // the trip's assignments up again for every stop. Its LIMIT keeps it a table of its own, so
    // the next stop's values are read out of their text once a stop.
    const QString momentos = QStringLiteral(R"(
SELECT V.*, IF(V.ProxParada IS NULL, NULL, VA.Terceirizado) AS VeiculoSaida_Terceirizado,
       CAST(NULLIF(SUBSTRING_INDEX(V.ProxParada, CHAR(9), 1), '') AS DATETIME) AS ProxParada_DigChegada,
       CAST(NULLIF(SUBSTRING_INDEX(SUBSTRING_INDEX(V.ProxParada, CHAR(9), 2), CHAR(9), -1), '') AS DATETIME)
           AS ProxParada_PrevDataHoraChegada,
       SUBSTRING(V.ProxParada, CHAR_LENGTH(SUBSTRING_INDEX(V.ProxParada, CHAR(9), 2)) + 2) AS ProxParada_Nome
  FROM (%1) AS V
  LEFT JOIN (SELECT Viagem_Id, Desde, LEAD(Desde) OVER (PARTITION BY Viagem_Id ORDER BY Desde) AS Ate, Terceirizado
               FROM (SELECT VI.Viagem_Id, VI.TempoTotal AS Desde, Veiculo.Terceirizado,
                            ROW_NUMBER() OVER (PARTITION BY VI.Viagem_Id, VI.TempoTotal
                                               ORDER BY ViagemVeiculo.Id DESC) AS N
                       FROM Viagem FORCE INDEX (Viagem_DataSaida)
                       JOIN Horario ON Horario.Id = Viagem.Horario_Id
                       JOIN Linha ON Linha.Id = Horario.Linha_Id
                       JOIN PessoaEmpresa AS Empresa ON Empresa.Pessoa_Id = Linha.Pessoa_Id
                       JOIN ViagemItem AS VI ON VI.Viagem_Id = Viagem.Id
                       JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = VI.Id
                       JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
                      WHERE Viagem.DataSaida >= :TrechoDataInicial AND Viagem.DataSaida <= :TrechoDataFinal
                        AND Viagem.Confirmado%2 AND VI.TempoTotal IS NOT NULL
                        AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel
                                        WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)) AS A
              WHERE N = 1) AS VA
    ON VA.Viagem_Id = V.Viagem_Id AND V.TempoTotal >= VA.Desde AND (VA.Ate IS NULL OR V.TempoTotal < VA.Ate)
 LIMIT 18446744073709551615)")
                                 .arg(vizinhos, filtro.isEmpty() ? QString() : QStringLiteral(" AND ") + filtro);
    const QString realizado =
        QStringLiteral(R"(
SELECT M.*, IFNULL(M.DigChegada, M.PrevDataHoraChegada) AS RealDataHoraChegada,
       IFNULL(M.DigSaida, M.PrevDataHoraSaida) AS RealDataHoraSaida,
       %1 AS RealTempoParada,
       IFNULL(M.ProxParada_DigChegada, M.ProxParada_PrevDataHoraChegada) AS ProxParada_DataHoraChegada,
       IF(M.Viagem_KmPercurso <=> M.PrimeiroDigitado_Km OR M.Viagem_KmPercurso <=> M.UltimoDigitado_Km, 0,
          IF(M.DigChegada IS NOT NULL AND M.Anterior_Digitado = 0, %2, 0)) AS TempoAtrasoSeccinamentoNaoAtivos
  FROM (%3) AS M)")
            .arg(tv::Minutos(QStringLiteral("IFNULL(M.DigChegada, M.PrevDataHoraChegada)"),
                             QStringLiteral("IFNULL(M.DigSaida, M.PrevDataHoraSaida)")),
                 tv::Minutos(QStringLiteral("M.DigChegada"), QStringLiteral("M.PrevDataHoraChegada")), momentos);
    QStringList onde;
    if (!O.PartidasChegadas)
        onde << QStringLiteral("C.Viagem_KmPercurso BETWEEN C.SeccOrigem_KmPercurso AND C.SeccDestino_KmPercurso");
    if (!O.Concluida)
        onde << QStringLiteral("C.Viagem_Situacao <> 'Concluída'");
    if (!O.Bloqueada)
        onde << QStringLiteral("C.Viagem_Situacao <> 'Bloqueada'");
    if (!O.Cancelada)
        onde << QStringLiteral("C.Viagem_Situacao <> 'Cancelada'");
    if (O.Operacao == 1)
        onde << QStringLiteral("C.VeiculoSaida_Terceirizado = 0");
    else if (O.Operacao == 2)
        onde << QStringLiteral("C.VeiculoSaida_Terceirizado = 1");
    const QString ultima = O.PartidasChegadas ? QStringLiteral("FALSE")
                                              : QStringLiteral("C.Viagem_KmPercurso <=> C.SeccDestino_KmPercurso");
    const QString absMin = QStringLiteral("(ABS(TIMESTAMPDIFF(SECOND, %1, %2)) DIV 60)");
    const QString prevPercurso = QStringLiteral("IF(%1, 0, IFNULL(%2, 0))")
                                     .arg(ultima, absMin.arg(QStringLiteral("C.PrevDataHoraSaida"),
                                                             QStringLiteral("C.ProxParada_PrevDataHoraChegada")));
    const QString realPercurso =
        QStringLiteral("IF(%1, 0, IFNULL(IFNULL(%2, %3), 0))")
            .arg(ultima,
                 absMin.arg(QStringLiteral("C.RealDataHoraSaida"), QStringLiteral("C.ProxParada_DataHoraChegada")),
                 absMin.arg(QStringLiteral("C.PrevDataHoraSaida"), QStringLiteral("C.ProxParada_PrevDataHoraChegada")));
    const bool fv = O.FiltroViagem == 1;
    return QStringLiteral(R"(
SELECT F.*, F.P_M_Percurso - F.R_M_Percurso AS D_M_Percurso,
       IF(%1, LEAST(F.P_M_Percurso - F.R_M_Percurso, 0), 0) AS D_A_M_Percurso,
       F.P_M_Parada - F.R_M_Parada AS D_M_Agencia,
       IF(%2, LEAST(F.P_M_Parada - F.R_M_Parada, 0), 0) AS D_A_M_Agencia
  FROM (SELECT C.Linha_Id, C.Linha_Codigo, C.Linha_Tipo, C.Viagem_Descricao, C.Viagem_Situacao, C.Horario_Sentido,
               C.Viagem_Id, C.Viagem_DataSaida, C.Viagem_HoraSaida, C.Viagem_Tipo, C.Horario_Id,
               C.Seccionamento_Codigo, C.Seccionamento_Nome,
               CONCAT(C.Seccionamento_Nome, ' x ', IFNULL(C.ProxParada_Nome, '')) AS Itinerario,
               C.Viagem_KmPercurso, C.TempoTotal - C.SeccRef_PrevTempoTotal AS P_TempoTotal,
               C.PrevDataHoraChegada AS P_Chegada, C.PrevDataHoraSaida AS P_Saida,
               C.RealDataHoraChegada AS R_Chegada, C.RealDataHoraSaida AS R_Saida,
               %3 AS ProxParada_PrevTempoChegada, %4 AS ProxParada_RealTempoChegada,
               %3 AS P_M_Percurso, C.PrevTempoParada AS P_M_Parada, %4 AS R_M_Percurso,
               IFNULL(C.RealTempoParada, 0) AS R_M_Parada,
               SEC_TO_TIME((%3) * 60) AS P_H_Percurso, SEC_TO_TIME(C.PrevTempoParada * 60) AS P_H_Parada,
               SEC_TO_TIME((%4) * 60) AS R_H_Percurso, SEC_TO_TIME(IFNULL(C.RealTempoParada, 0) * 60) AS R_H_Parada,
               C.TempoAtrasoSeccinamentoNaoAtivos
          FROM (%5) AS C%6) AS F
 ORDER BY F.Viagem_Id, F.Viagem_KmPercurso)")
        .arg(fv ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
             fv && O.EfetividadeAgencia ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), prevPercurso, realPercurso,
             realizado, onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND ")));
}

QString MontarSQLViagensTrechos(const TOpcoesTrechos& O, SqlBinds& Binds)
{
    const QString compensacao =
        O.CompensacaoSeccInativos ? QStringLiteral("SUM(T.TempoAtrasoSeccinamentoNaoAtivos)") : QStringLiteral("0");
    return QStringLiteral(R"(
SELECT T.Linha_Id, T.Linha_Codigo, T.Linha_Tipo, T.Viagem_Descricao, T.Viagem_Situacao, T.Horario_Sentido, T.Viagem_Id,
       T.Viagem_DataSaida, T.Viagem_HoraSaida, T.Viagem_Tipo, T.Horario_Id,
       SUM(T.P_M_Percurso) AS P_Percurso, SUM(T.P_M_Parada) AS P_Parada, SUM(T.R_M_Percurso) AS R_Percurso,
       SUM(T.R_M_Parada) AS R_Parada, -(SUM(T.D_A_M_Percurso) + SUM(T.D_A_M_Agencia)) AS Desvio,
       -(SUM(T.D_A_M_Percurso) + SUM(T.D_A_M_Agencia)) + %1 AS DesvioReal,
       SUM(T.R_M_Percurso + T.R_M_Parada) AS TempoTotal
  FROM (%2) AS T
 GROUP BY T.Viagem_Id
 ORDER BY T.Linha_Codigo, T.Horario_Sentido, T.Viagem_DataSaida, T.Viagem_HoraSaida)")
        .arg(compensacao, MontarSQLTrechos(O, 0, Binds));
}
