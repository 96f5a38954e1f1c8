#include "TemposViagem.h"

#include <QStringList>

#include <cmath>

namespace temposViagem {

QString Minutos(const QString& De, const QString& Ate)
{
    // TIMESTAMPDIFF rather than TIMEDIFF: the same seconds without TIME's 838-hour ceiling.
    return QStringLiteral("(TIMESTAMPDIFF(SECOND, %1, %2) DIV 60)").arg(De, Ate);
}

QString DataHora(const QString& Data, const QString& Hora)
{
    return QStringLiteral("TIMESTAMP(%1, %2)").arg(Data, Hora);
}

QString MaisMinutos(const QString& Momento, const QString& MinutosExpr)
{
    return QStringLiteral("TIMESTAMPADD(MINUTE, %1, %2)").arg(MinutosExpr, Momento);
}

QString ChegadaDigitada(const QString& Alias)
{
    return DataHora(Alias + QStringLiteral(".DataChegada"), Alias + QStringLiteral(".HoraChegada"));
}

QString SaidaDigitada(const QString& Alias)
{
    return DataHora(Alias + QStringLiteral(".DataSaida"), Alias + QStringLiteral(".HoraSaida"));
}

QString ParadaDigitada(const QString& Alias)
{
    return Minutos(ChegadaDigitada(Alias), SaidaDigitada(Alias));
}

QString ChegadaPrevistaPadrao(const QString& Viagem, const QString& TempoTotal)
{
    return QStringLiteral("Func_ViagemChegadaPadrao(%1, %2)").arg(Viagem, TempoTotal);
}

QString ChegadaPrevista(const QString& Viagem, const QString& Secc, const QString& TempoTotal)
{
    return QStringLiteral("Func_ViagemPrevChegada(%1, %2, %3)").arg(Viagem, Secc, TempoTotal);
}

QString SaidaPrevista(const QString& Viagem, const QString& Secc, const QString& TempoTotal, const QString& TempoParada)
{
    return QStringLiteral("Func_ViagemPrevSaida(%1, %2, %3, %4)").arg(Viagem, Secc, TempoTotal, TempoParada);
}

QString PrevistoHorario(const QString& Data, const QString& Horario, const QString& Secc)
{
    return QStringLiteral("Func_HorarioChegadaPadrao(%1, %2, %3)").arg(Data, Horario, Secc);
}

QString Fuso(const QString& Secc, const QString& MomentoPadrao)
{
    return QStringLiteral("Func_FusoSeccPadrao(%1, %2)").arg(Secc, MomentoPadrao);
}

QString Padrao(const QString& Secc, const QString& MomentoLocal)
{
    return QStringLiteral("Func_HoraPadraoSecc(%1, %2)").arg(Secc, MomentoLocal);
}

QString Local(const QString& Secc, const QString& MomentoPadrao)
{
    return QStringLiteral("Func_HoraLocalSecc(%1, %2)").arg(Secc, MomentoPadrao);
}

QString Anterior(const QString& Coluna, const QString& Viagem, const QString& Ordem)
{
    return QStringLiteral("LAG(%1) OVER (PARTITION BY %2 ORDER BY %3)").arg(Coluna, Viagem, Ordem);
}

QString Seguinte(const QString& Coluna, const QString& Viagem, const QString& Ordem)
{
    return QStringLiteral("LEAD(%1) OVER (PARTITION BY %2 ORDER BY %3)").arg(Coluna, Viagem, Ordem);
}

QString ParadasDigitacaoSql(bool ComGaragem, const QString& CondicaoViagem)
{
    return ParadasViagemSql({.Requerida = true, .ComGaragem = ComGaragem}, CondicaoViagem);
}

QString ParadasViagemSql(const TRegraParadas& Regra, const QString& CondicaoViagem)
{
    // One grouped pass over the trips' stops: each end is the least (the first stop) or greatest
    // (the last) of one number per stop that packs its order, so no window function sorts the
    // stops and writes every row back (as three sorts and nine window columns did, seconds over a
    // month): the kilometre (a stop without one first, as a sort puts it), then the stop's id
    // for ties, so a stop met twice is stable; among every stop the active ones sort first. The
    // ends' sections are read back by their stops' ids. The line's itineraries are read before
    // their kilometres: the other way round the server read every line's kilometres of each
    // route stop.
    const QString km = QStringLiteral("IFNULL(ParadaKm.KmPercurso * 100 + 10000000000000, 0)");
    const QString ordem = QStringLiteral("(%1 * 4294967296 + ParadaItem.Id)");
    const QString primeiro = Regra.SoAtivas
                                 ? ordem.arg(km)
                                 : ordem.arg(QStringLiteral("((ParadaItem.Ativa = 0) * 100000000000000 + %1)").arg(km));
    const QString ultimo = Regra.SoAtivas
                               ? ordem.arg(km)
                               : ordem.arg(QStringLiteral("((ParadaItem.Ativa <> 0) * 100000000000000 + %1)").arg(km));
    QStringList onde;
    if (Regra.SoAtivas)
        onde << QStringLiteral("ParadaItem.Ativa");
    if (Regra.Requerida)
        onde << QStringLiteral("ParadaSecc.DigitacaoCarroRequerida");
    if (!Regra.ComGaragem)
        onde << QStringLiteral("ParadaSecc.Tipo <> 'Garagem'");
    onde << QStringLiteral("(%1)").arg(CondicaoViagem.isEmpty() ? QStringLiteral("TRUE") : CondicaoViagem);
    return QStringLiteral(R"(SELECT Extremos.Viagem_Id, OrigemSecc.Id AS Origem_Id, OrigemSecc.Codigo AS Origem_Codigo,
       OrigemItem.Id AS OrigemItem_Id, DestinoSecc.Id AS Destino_Id, DestinoSecc.Codigo AS Destino_Codigo,
       DestinoItem.Id AS DestinoItem_Id, DestinoRealRota.Seccionamento_Id AS DestinoReal_Id, Extremos.Extremo_Ativas,
       1 AS Extremo_Ordem
  FROM (SELECT Viagem.Id AS Viagem_Id, MOD(MIN(%1), 4294967296) AS OrigemItem_Id,
               MOD(MAX(%2), 4294967296) AS DestinoItem_Id, MOD(MAX(%3), 4294967296) AS DestinoRealItem_Id,
               MAX(ParadaItem.Ativa) AS Extremo_Ativas
          FROM %4
          JOIN ViagemItem AS ParadaItem ON ParadaItem.Viagem_Id = Viagem.Id
          JOIN Horario AS ParadaHorario ON ParadaHorario.Id = Viagem.Horario_Id
          JOIN ComplementoRota AS ParadaRota ON ParadaRota.Id = ParadaItem.ComplementoRota_Id
          JOIN Seccionamento AS ParadaSecc ON ParadaSecc.Id = ParadaRota.Seccionamento_Id
          LEFT JOIN (ItinerarioLinhaRota AS ParadaItinerario
                     STRAIGHT_JOIN LinhaKmTempo AS ParadaKm ON ParadaKm.ItinerarioLinhaRota_Id = ParadaItinerario.Id)
                 ON ParadaItinerario.Linha_Id = ParadaHorario.Linha_Id AND ParadaKm.Sentido = ParadaHorario.Sentido
                AND ParadaKm.ComplementoRota_Id = ParadaItem.ComplementoRota_Id
         WHERE %5
         GROUP BY Viagem.Id
        HAVING Extremo_Ativas) AS Extremos
  JOIN ViagemItem AS OrigemItem ON OrigemItem.Id = Extremos.OrigemItem_Id
  JOIN ComplementoRota AS OrigemRota ON OrigemRota.Id = OrigemItem.ComplementoRota_Id
  JOIN Seccionamento AS OrigemSecc ON OrigemSecc.Id = OrigemRota.Seccionamento_Id
  JOIN ViagemItem AS DestinoItem ON DestinoItem.Id = Extremos.DestinoItem_Id
  JOIN ComplementoRota AS DestinoRota ON DestinoRota.Id = DestinoItem.ComplementoRota_Id
  JOIN Seccionamento AS DestinoSecc ON DestinoSecc.Id = DestinoRota.Seccionamento_Id
  JOIN ViagemItem AS DestinoRealItem ON DestinoRealItem.Id = Extremos.DestinoRealItem_Id
  JOIN ComplementoRota AS DestinoRealRota ON DestinoRealRota.Id = DestinoRealItem.ComplementoRota_Id)")
        .arg(primeiro, ultimo, ordem.arg(km), Regra.Viagens, onde.join(QStringLiteral(" AND ")));
}

int MinutosEntre(TDateTime De, TDateTime Ate)
{
    // From the day counts themselves: no workstation time zone (or its summer time) enters.
    const long long segundos = std::llround((Ate.value() - De.value()) * 86400.0);
    return static_cast<int>(segundos / 60);
}

} // namespace temposViagem
