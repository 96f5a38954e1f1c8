#include "ConsultaViagem.h"

#include "KyQuery.h"

namespace {

// The newest situation through the (Viagem_Id, Id) index: the greatest id per trip, derived once.
const char* const SqlViagens =
    "SELECT Viagem.Id, Linha.Codigo AS Linha,"
    " IF(Horario.Sentido = 'Ida', CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome),"
    " CONCAT(DestinoLinha.Nome, ' x ', OrigemLinha.Nome)) AS Descricao,"
    " Horario.HoraSaida AS Horario, Viagem.Tipo, Viagem.DataSaida, Viagem.HoraSaida, Viagem.Confirmado,"
    " ViagemSituacao.Situacao, TipoVeiculo.Descricao_Reduzida AS TipoVeiculo, Viagem.Intermediaria"
    " FROM Viagem"
    " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
    " JOIN Linha ON Linha.Id = Horario.Linha_Id"
    " JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id"
    " JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id"
    " JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id"
    " LEFT JOIN (SELECT ViagemSituacao.Viagem_Id, MAX(ViagemSituacao.Id) AS Id FROM ViagemSituacao"
    "  GROUP BY ViagemSituacao.Viagem_Id) AS UltimaSituacao ON UltimaSituacao.Viagem_Id = Viagem.Id"
    " LEFT JOIN ViagemSituacao ON ViagemSituacao.Id = UltimaSituacao.Id";

const char* const SqlOrdem = " ORDER BY Viagem.DataSaida, Viagem.HoraSaida, Viagem.Id";

Variant Texto(const QString& t)
{
    return t.isEmpty() ? Variant::null() : Variant(t);
}

Variant Sinal(int v)
{
    return v < 0 ? Variant::null() : Variant(v);
}

} // namespace

std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaViagens(SqlConnection& Conexao, const TParametrosConsViagem& p)
{
    return KyOpenQuery(Conexao,
                       QString::fromLatin1(SqlViagens)
                           + QStringLiteral(" WHERE (:Linha IS NULL OR Linha.Codigo = :Linha)"
                                            " AND (:Horario IS NULL OR Horario.HoraSaida = :Horario)"
                                            " AND (:Sentido IS NULL OR Horario.Sentido = :Sentido)"
                                            " AND (:Tipo IS NULL OR Viagem.Tipo = :Tipo)"
                                            " AND (:DataInicial IS NULL OR Viagem.DataSaida >= :DataInicial)"
                                            " AND (:DataFinal IS NULL OR Viagem.DataSaida <= :DataFinal)"
                                            " AND (:TipoVeiculo_Id IS NULL OR Viagem.TipoVeiculo_Id = :TipoVeiculo_Id)"
                                            " AND (:Intermediaria IS NULL OR Viagem.Intermediaria = :Intermediaria)"
                                            " AND (:Confirmado IS NULL OR Viagem.Confirmado = :Confirmado)")
                           + QString::fromLatin1(SqlOrdem),
                       {{"Linha", Texto(p.Linha_Codigo)},
                        {"Horario", p.ComHorario ? Variant(p.Horario.timePart()) : Variant::null(), ftTime},
                        {"Sentido", Texto(p.Sentido)},
                        {"Tipo", Texto(p.Tipo)},
                        {"DataInicial", p.ComDataInicial ? Variant(p.DataInicial.datePart()) : Variant::null(), ftDate},
                        {"DataFinal", p.ComDataFinal ? Variant(p.DataFinal.datePart()) : Variant::null(), ftDate},
                        {"TipoVeiculo_Id", p.TipoVeiculo_Id > 0 ? Variant(p.TipoVeiculo_Id) : Variant::null()},
                        {"Intermediaria", Sinal(p.Intermediaria)},
                        {"Confirmado", Sinal(p.Confirmada)}});
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensPorId(SqlConnection& Conexao, const QList<int>& Ids)
{
    SqlBinds binds;
    QList<Variant> valores;
    valores.reserve(Ids.size());
    for (int id : Ids)
        valores << Variant(id);
    return KyOpenQuery(Conexao,
                       QString::fromLatin1(SqlViagens) + QStringLiteral(" WHERE Viagem.Id IN (")
                           + KyBindList("Id", valores, binds) + QLatin1Char(')') + QString::fromLatin1(SqlOrdem),
                       binds);
}
