#include "PassagemLegado.h"

#include "KyQuery.h"
#include "KyStrUtils.h"

namespace passagemLegado {

namespace {

struct TTipoBilhete {
    const char* Codigo;
    const char* Descricao;
    const char* Alternativa;
};

// The second label where two readers print a type differently.
const TTipoBilhete TiposBilhete[] = {
    {"01", "Normal", nullptr},
    {"02", "Requisitada", nullptr},
    {"03", "ALP", nullptr},
    {"04", "Reserva", nullptr},
    {"05", "Passe livre", nullptr},
    {"06", "Passe deficiente", "Passe"},
    {"07", "Normal", nullptr},
    {"08", "Passe criança", "Criança"},
    {"09", "Passe auditor fiscal", "Conexão"},
    {"10", "Passe jovem", nullptr},
    {"11", "Idoso gratuita", "Idoso parcial"},
    {"12", "Televenda", nullptr},
    {"13", "Excesso de bagagem", nullptr},
    {"14", "Cliente com desconto", nullptr},
    {"15", "Internet", nullptr},
    {"16", "Passe militar", nullptr},
    {"17", "Cortesia", nullptr},
    {"18", "Estudante parcial", nullptr},
    {"19", "Turismo", nullptr},
    {"20", "Ação 55 Anos", nullptr},
    {"21", "Ação KIDS", nullptr},
    {"22", "Passe deficiente 50%", nullptr},
    {"23", "Criança 10 anos", nullptr},
    {"24", "Multa de devolução", nullptr},
    {"25", "Multa de remarcação", nullptr},
    {"26", "Passe militar", nullptr},
    {"27", "Seguro viagem", nullptr},
};

const TTipoBilhete* tipoBilhete(const QString& Codigo)
{
    for (const TTipoBilhete& t : TiposBilhete)
        if (Codigo == QLatin1String(t.Codigo))
            return &t;
    return nullptr;
}

const QString SDesconhecido = QStringLiteral("Desconhecido");

} // namespace

QString Poltrona(int Numero)
{
    return Numero > 0 ? IntToStrZero(Numero, 2) : QString();
}

QString SentidoCodigo(const QString& Sentido)
{
    return Sentido == QLatin1String("Ida") ? QStringLiteral("1") : QStringLiteral("2");
}

QString TipoBilheteDescricao(const QString& Codigo)
{
    const TTipoBilhete* t = tipoBilhete(Codigo);
    return t ? QString::fromUtf8(t->Descricao) : SDesconhecido;
}

QString TipoBilheteDescricaoAlternativa(const QString& Codigo)
{
    const TTipoBilhete* t = tipoBilhete(Codigo);
    if (!t)
        return SDesconhecido;
    return QString::fromUtf8(t->Alternativa ? t->Alternativa : t->Descricao);
}

bool SituacaoEncerrada(const QString& SitBilh)
{
    return SitBilh == SituacaoCancelada || SitBilh == SituacaoDevolvida;
}

QString SqlPassagemMarcada(const QString& Alias)
{
    // "00" and below as text: an empty seat never reaches a number conversion, which a write
    // statement in strict mode would refuse.
    return QStringLiteral("%1.SitBilh = 'N' AND %1.Viagem IS NOT NULL AND %1.Poltrona > '00'").arg(Alias);
}

QString SqlGratuidadesColunas(const QString& Alias)
{
    return QStringLiteral(R"(
           IFNULL(SUM(%1.TipoBilh = '06' AND %1.Tarifa = 0), 0) AS QtdDeficiente,
           IFNULL(SUM(%1.TipoBilh = '10' AND %1.Tarifa = 0), 0) AS QtdJovem,
           IFNULL(SUM(%1.TipoBilh = '10' AND %1.Tarifa > 0), 0) AS QtdJovemParcial,
           IFNULL(SUM(%1.TipoBilh = '11' AND %1.Tarifa = 0), 0) AS QtdIdoso,
           IFNULL(SUM(%1.TipoBilh = '11' AND %1.Tarifa > 0), 0) AS QtdIdosoParcial,
           IFNULL(SUM(%1.TipoBilh IN ('16', '26') AND %1.Tarifa = 0), 0) AS QtdMilitar,
           IFNULL(SUM(%1.TipoBilh = '18' AND %1.Tarifa > 0), 0) AS QtdEstudanteParcial)")
        .arg(Alias);
}

QString SqlGratuidadesPartida()
{
    return QStringLiteral("SELECT") + SqlGratuidadesColunas(QStringLiteral("Passagem")) + QStringLiteral(R"(
      FROM RoDaz.MVDQA50 AS Passagem
     WHERE Passagem.CodLin = :CodLin
       AND Passagem.Sentido = :Sentido
       AND Passagem.Saida = :Saida
       AND Passagem.HorInic = :HorInic
       AND )")
           + SqlPassagemMarcada(QStringLiteral("Passagem"));
}

SqlBinds GratuidadesPartidaBinds(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataHoraSaida)
{
    return {{"CodLin", Linha_Codigo},
            {"Sentido", SentidoCodigo(Sentido)},
            {"Saida", DataHoraSaida.datePart(), ftDate},
            {"HorInic", DataHoraSaida.timePart(), ftTime}};
}

TGratuidades Gratuidades(SqlConnection& Conexao, const QString& Linha_Codigo, const QString& Sentido,
                         TDateTime DataHoraSaida)
{
    const auto q =
        KyOpenQuery(Conexao, SqlGratuidadesPartida(), GratuidadesPartidaBinds(Linha_Codigo, Sentido, DataHoraSaida));
    TGratuidades g;
    g.Deficiente = q->FieldByName("QtdDeficiente").AsInteger();
    g.Jovem = q->FieldByName("QtdJovem").AsInteger();
    g.JovemParcial = q->FieldByName("QtdJovemParcial").AsInteger();
    g.Idoso = q->FieldByName("QtdIdoso").AsInteger();
    g.IdosoParcial = q->FieldByName("QtdIdosoParcial").AsInteger();
    g.Militar = q->FieldByName("QtdMilitar").AsInteger();
    g.EstudanteParcial = q->FieldByName("QtdEstudanteParcial").AsInteger();
    return g;
}

} // namespace passagemLegado
