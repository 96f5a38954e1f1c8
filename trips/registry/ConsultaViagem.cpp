/*
 * Builds and opens the trip listings from one shared select text, so both return the same columns
 * in the same order and with the same sorting. AbrirConsultaViagens turns a parameter record into
 * binds, where a value left unset becomes null and its condition then lets any trip through.
 * AbrirViagensPorId puts a list of ids in place of those conditions. The caller owns the returned
 * query.
 */
#include "ConsultaViagem.h"

#include "KyQuery.h"

namespace {

// A schedule's line and description worked out once per schedule (a derived table kept apart by
// its DISTINCT), the vehicle type by its key, and the newest situation of each trip by one dive
// into the index that holds it. SqlDesdeViagens reads from the trips themselves, in their order on
// disk, where no schedule filter narrows them.
const char* const SqlDesdeViagens = "SELECT STRAIGHT_JOIN";
// Starts with a space because the select keyword is put in front of it by the callers. The joins
// are inner ones, so a trip whose schedule, line, end stops or vehicle type cannot be found is not
// listed. With end stops A and B, the description reads "A x B" for Ida and "B x A" otherwise.
const char* const SqlViagens =
    " Viagem.Id, Horario.Linha, Horario.Descricao, Horario.HoraSaida AS Horario, Viagem.Tipo,"
    " Viagem.DataSaida, Viagem.HoraSaida, Viagem.Confirmado,"
    " (SELECT ViagemSituacao.Situacao FROM ViagemSituacao FORCE INDEX (IX_ViagemSituacao_Ultima)"
    "   WHERE ViagemSituacao.Viagem_Id = Viagem.Id ORDER BY ViagemSituacao.Id DESC LIMIT 1) AS Situacao,"
    " TipoVeiculo.Descricao_Reduzida AS TipoVeiculo, Viagem.Intermediaria"
    " FROM Viagem"
    " JOIN (SELECT DISTINCT Horario.Id, Horario.Sentido, Horario.HoraSaida, Linha.Codigo AS Linha,"
    "        IF(Horario.Sentido = 'Ida', CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome),"
    "           CONCAT(DestinoLinha.Nome, ' x ', OrigemLinha.Nome)) AS Descricao"
    "   FROM Horario"
    "   JOIN Linha ON Linha.Id = Horario.Linha_Id"
    "   JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id"
    "   JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id) AS Horario"
    "   ON Horario.Id = Viagem.Horario_Id"
    // By its key: a scan of the few vehicle types would take a join buffer and a temporary table.
    " JOIN TipoVeiculo FORCE INDEX (PRIMARY) ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id";

// The id comes last so that trips leaving at the same date and time keep a fixed order between two
// readings.
const char* const SqlOrdem = " ORDER BY Viagem.DataSaida, Viagem.HoraSaida, Viagem.Id";

// Just the empty text means "any"; a text of spaces is bound as it is and compared.
Variant Texto(const QString& t)
{
    return t.isEmpty() ? Variant::null() : Variant(t);
}

// -1 gives null, which switches the condition off, while 0 and 1 are bound and compared, so "no"
// stays distinct from "any".
Variant Sinal(int v)
{
    return v < 0 ? Variant::null() : Variant(v);
}

} // namespace

std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaViagens(SqlConnection& Conexao, const TParametrosConsViagem& p)
{
    // A line, time or direction narrows the derived schedule table, so the optimizer is left free
    // to begin there; otherwise STRAIGHT_JOIN keeps Viagem first. The other filters are on
    // Viagem's own columns and do not count here.
    const bool horario = !p.Linha_Codigo.isEmpty() || p.ComHorario || !p.Sentido.isEmpty();
    // A null bind makes its "IS NULL OR" condition true. Both date limits are inclusive, so equal
    // limits list one day. The time and dates rely on their Com flags, since midnight is a valid
    // time and cannot stand for "any".
    return KyOpenQuery(Conexao,
                       QString::fromLatin1(horario ? "SELECT" : SqlDesdeViagens) + QString::fromLatin1(SqlViagens)
                           + QStringLiteral(" WHERE (:Linha IS NULL OR Horario.Linha = :Linha)"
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

// Rows come in departure order, not in the order of Ids. An id with no trip gives no row and a
// repeated id gives one, so rows must be matched by their Id column and not by position.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensPorId(SqlConnection& Conexao, const QList<int>& Ids)
{
    SqlBinds binds;
    QList<Variant> valores;
    valores.reserve(Ids.size());
    for (int id : Ids)
        valores << Variant(id);
    return KyOpenQuery(Conexao,
                       QString::fromLatin1(SqlDesdeViagens) + QString::fromLatin1(SqlViagens)
                           + QStringLiteral(" WHERE Viagem.Id IN (") + KyBindList("Id", valores, binds)
                           + QLatin1Char(')') + QString::fromLatin1(SqlOrdem),
                       binds);
}
