#include "TrechosViagem.h"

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
    const auto flag = [](bool v) { return QString::number(v ? 1 : 0); };
    const QString porViagem = QStringLiteral("PARTITION BY B.Viagem_Id");
    const QString ordem = QStringLiteral("ORDER BY B.TempoTotal, B.ViagemItem_Id");
    const QString regular =
        QStringLiteral("B.Seccionamento_Tipo NOT IN ('Garagem', 'Ponto de Apoio', 'Transportadora')");
    // Level 1: the trips, each read once with what is the trip's own (its description, situation,
    // acceptance and the standard-clock moment its stops count from, Func_ViagemChegadaPadrao at
    // minute 0: a stop T minutes on is that moment plus T, as the routine itself adds them); then
    // their active stops with what was typed there.
    const QString viagens = QStringLiteral(R"(
SELECT Viagem.Id AS Viagem_Id, Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo, Linha.Tipo AS Linha_Tipo,
       Func_ViagemDescricao(Viagem.Id) AS Viagem_Descricao,
       IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao,
       Horario.Sentido AS Horario_Sentido, Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida,
       Viagem.Tipo AS Viagem_Tipo, Horario.Id AS Horario_Id, %1 AS Viagem_BasePadrao,
       IFNULL((SELECT MIN(R.TempoTotal) FROM ViagemItem AS R
                 JOIN ComplementoRota AS RC ON RC.Id = R.ComplementoRota_Id
                WHERE R.Viagem_Id = Viagem.Id AND RC.Seccionamento_Id = Horario.Seccionamento_Id_Referencia), 0)
           AS SeccRef_PrevTempoTotal
  FROM Viagem FORCE INDEX (Viagem_DataSaida)
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN PessoaEmpresa AS Empresa ON Empresa.Pessoa_Id = Linha.Pessoa_Id
  JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
 WHERE Viagem.DataSaida >= :TrechoDataInicial AND Viagem.DataSaida <= :TrechoDataFinal AND Viagem.Confirmado
   AND Func_ViagemOK(Viagem.Id, NULL, NULL, NULL, NULL, FALSE, %2, %3, %4, FALSE)%5
 LIMIT 18446744073709551615)")
                                .arg(tv::ChegadaPrevistaPadrao(QStringLiteral("Viagem.Id"), QStringLiteral("0")),
                                     flag(O.Cancelada), flag(O.Bloqueada), flag(O.Concluida),
                                     filtro.isEmpty() ? QString() : QStringLiteral(" AND ") + filtro);
    const QString base = QStringLiteral(R"(
SELECT T.*, Seccionamento.Tipo AS Seccionamento_Tipo, Seccionamento.Id AS Seccionamento_Id,
       Seccionamento.Codigo AS Seccionamento_Codigo, Seccionamento.Nome AS Seccionamento_Nome,
       LinhaKmTempo.KmPercurso AS Viagem_KmPercurso,
       ViagemItem.Id AS ViagemItem_Id, IFNULL(ViagemItem.TempoTotal, 0) AS TempoTotal,
       IFNULL(ViagemItem.TempoParada, 0) AS PrevTempoParada,
       TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoTotal, 0), T.Viagem_BasePadrao) AS PrevDataHoraChegadaPadrao,
       %1 AS DigChegada, %2 AS DigSaida, CarroTransito.Id IS NOT NULL AS Digitado
  FROM (%3) AS T
  JOIN ViagemItem ON ViagemItem.Viagem_Id = T.Viagem_Id AND ViagemItem.Ativa
  LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = T.Linha_Id
  JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
   AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = T.Horario_Sentido
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id)")
                             .arg(tv::ChegadaDigitada(), tv::SaidaDigitada(), viagens);
    // Level 2: the trip's ends, its first and last typed regular stops and the neighbouring stops.
    const QString vizinhos = QStringLiteral(R"(
SELECT B.*,
       MIN(IF(%1, B.Viagem_KmPercurso, NULL)) OVER (%2) AS SeccOrigem_KmPercurso,
       MAX(IF(%1, B.Viagem_KmPercurso, NULL)) OVER (%2) AS SeccDestino_KmPercurso,
       MIN(IF(%1 AND B.Digitado, B.Viagem_KmPercurso, NULL)) OVER (%2) AS PrimeiroDigitado_Km,
       MAX(IF(%1 AND B.Digitado, B.Viagem_KmPercurso, NULL)) OVER (%2) AS UltimoDigitado_Km,
       LAG(B.Digitado) OVER (%2 %3) AS Anterior_Digitado,
       LEAD(B.Seccionamento_Id) OVER (%2 %3) AS ProxParada_Id,
       LEAD(B.Seccionamento_Nome) OVER (%2 %3) AS ProxParada_Nome,
       LEAD(B.ViagemItem_Id) OVER (%2 %3) AS ProxParada_ViagemItem_Id,
       LEAD(B.TempoTotal) OVER (%2 %3) AS ProxParada_TempoTotal,
       LEAD(B.DigChegada) OVER (%2 %3) AS ProxParada_DigChegada
  FROM (%4) AS B)")
                                 .arg(regular, porViagem, ordem, base);
    // Level 3: the planned local moments and the vehicle. Its LIMIT keeps it a table of its own,
    // so that the levels above, which read each moment several times, never compute it again.
    const QString momentos =
        QStringLiteral(R"(
SELECT V.*,
       TIMESTAMPADD(MINUTE, V.PrevTempoParada, V.PrevDataHoraChegadaPadrao) AS PrevDataHoraSaidaPadrao,
       %1 AS PrevDataHoraChegada,
       %2 AS PrevDataHoraSaida,
       IF(V.ProxParada_Id IS NULL, NULL, %3) AS ProxParada_PrevDataHoraChegada,
       IF(V.ProxParada_Id IS NULL, NULL,
          (SELECT Veiculo.Terceirizado
             FROM ViagemVeiculo
             JOIN ViagemItem AS VI ON VI.Id = ViagemVeiculo.ViagemItem_Id
             JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
            WHERE VI.Viagem_Id = V.Viagem_Id AND VI.TempoTotal <= V.TempoTotal
              AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel
                              WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
            ORDER BY VI.TempoTotal DESC, ViagemVeiculo.Id DESC LIMIT 1)) AS VeiculoSaida_Terceirizado
  FROM (%4) AS V
 LIMIT 18446744073709551615)")
            .arg(
                tv::Local(QStringLiteral("V.Seccionamento_Id"), QStringLiteral("V.PrevDataHoraChegadaPadrao")),
                tv::Local(QStringLiteral("V.Seccionamento_Id"), QStringLiteral("TIMESTAMPADD(MINUTE, V.PrevTempoParada,"
                                                                               " V.PrevDataHoraChegadaPadrao)")),
                tv::Local(QStringLiteral("V.ProxParada_Id"),
                          QStringLiteral("TIMESTAMPADD(MINUTE, V.ProxParada_TempoTotal, V.Viagem_BasePadrao)")),
                vizinhos);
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
