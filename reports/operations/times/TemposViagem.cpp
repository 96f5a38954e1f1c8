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
    // One pass over the trips' stops: the first row of each trip in kilometre order and in the
    // reverse order give the two ends (ties by the stop's id, so a stop met twice is stable); among
    // every stop the active ones sort first. The trip's first row alone is kept by its number, a
    // sort rather than a DISTINCT, which the server does by comparing rows pairwise when they are
    // many.
    const QString ativasPrimeiro = Regra.SoAtivas ? QString() : QStringLiteral("NOT P.ViagemItem_Ativa, ");
    const QString primeiro = QStringLiteral("FIRST_VALUE(%1) OVER (PARTITION BY P.Viagem_Id ORDER BY ") + ativasPrimeiro
                             + QStringLiteral("P.LinhaKmTempo_KmPercurso, P.ViagemItem_Id)");
    const QString ultimo = QStringLiteral("FIRST_VALUE(%1) OVER (PARTITION BY P.Viagem_Id ORDER BY ") + ativasPrimeiro
                           + QStringLiteral("P.LinhaKmTempo_KmPercurso DESC, P.ViagemItem_Id DESC)");
    QStringList colunas;
    for (const auto& [nome, coluna] :
         {std::pair{"Origem_Id", "P.Seccionamento_Id"}, std::pair{"Origem_Codigo", "P.Seccionamento_Codigo"},
          std::pair{"OrigemItem_Id", "P.ViagemItem_Id"}})
        colunas << primeiro.arg(QLatin1String(coluna)) + QStringLiteral(" AS ") + QLatin1String(nome);
    for (const auto& [nome, coluna] :
         {std::pair{"Destino_Id", "P.Seccionamento_Id"}, std::pair{"Destino_Codigo", "P.Seccionamento_Codigo"},
          std::pair{"DestinoItem_Id", "P.ViagemItem_Id"}})
        colunas << ultimo.arg(QLatin1String(coluna)) + QStringLiteral(" AS ") + QLatin1String(nome);
    colunas << QStringLiteral("FIRST_VALUE(P.Seccionamento_Id) OVER (PARTITION BY P.Viagem_Id ORDER BY"
                              " P.LinhaKmTempo_KmPercurso DESC, P.ViagemItem_Id DESC) AS DestinoReal_Id");
    colunas << QStringLiteral("MAX(P.ViagemItem_Ativa) OVER (PARTITION BY P.Viagem_Id) AS Extremo_Ativas");
    colunas << QStringLiteral("ROW_NUMBER() OVER (PARTITION BY P.Viagem_Id ORDER BY P.ViagemItem_Id) AS Extremo_Ordem");
    QStringList onde;
    if (Regra.SoAtivas)
        onde << QStringLiteral("P.ViagemItem_Ativa");
    if (Regra.Requerida)
        onde << QStringLiteral("P.Seccionamento_DigitacaoCarroRequerida");
    if (!Regra.ComGaragem)
        onde << QStringLiteral("P.Seccionamento_Tipo <> 'Garagem'");
    onde << QStringLiteral("(%1)").arg(CondicaoViagem.isEmpty() ? QStringLiteral("TRUE") : CondicaoViagem);
    return QStringLiteral("SELECT * FROM (SELECT P.Viagem_Id, %1 FROM %2"
                          " JOIN View_ViagemItem AS P ON P.Viagem_Id = Viagem.Id WHERE %3) AS Extremos"
                          " WHERE Extremos.Extremo_Ordem = 1 AND Extremos.Extremo_Ativas")
        .arg(colunas.join(QStringLiteral(", ")), Regra.Viagens, onde.join(QStringLiteral(" AND ")));
}

int MinutosEntre(TDateTime De, TDateTime Ate)
{
    // From the day counts themselves: no workstation time zone (or its summer time) enters.
    const long long segundos = std::llround((Ate.value() - De.value()) * 86400.0);
    return static_cast<int>(segundos / 60);
}

} // namespace temposViagem
