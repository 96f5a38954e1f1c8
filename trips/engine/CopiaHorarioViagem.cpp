#include "CopiaHorarioViagem.h"

#include "KyFusoHorarioTS.h"
#include "KyQuery.h"
#include "KyZDataSet.h"

void CarregarTempos(SqlConnection& c, const TAtualizarViagem::TViagemSel& v, TTempos& t)
{
    t.KmTempo.Connection = &c;
    t.KmTempo.setHorario_Id(v.Horario_Id);
    t.KmTempo.setDataSaida(v.DataSaida);
    t.KmTempo.Atualizar();
    t.KmTempo.ValidarTempo();
    const TKyKmTempoItem* ref = t.KmTempo.Itens().BuscarSeccionamento(v.SeccRef_Id);
    t.R = ref ? ref->TempoTotal : 0;
}

std::optional<TDateTime> FimRestricao(TKyFusoHorarioSecc& fuso, const TAtualizarViagem::TViagemSel& v,
                                      const Variant& Duracao)
{
    if (Duracao.isNullOrUnassigned())
        return std::nullopt;
    const QDate d = v.DataSaida.toQDate();
    const QTime h = v.HoraSaida.toQTime();
    const TDateTime partida = TDateTime::fromDateTime(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
    const int f = fuso.FusoHoraLocal(partida);
    return SomarMinutos(partida, Duracao.toInt() - f);
}

int Inteiro(const Variant& v)
{
    return v.isNullOrUnassigned() ? 0 : v.toInt();
}

QString SqlSelecao(const QList<int>& Viagens, SqlBinds& binds)
{
    QList<Variant> ids;
    for (int id : Viagens)
        ids << Variant(id);
    return QStringLiteral(
               "SELECT * FROM (SELECT Viagem.Id AS Viagem_Id, Horario.Id AS Horario_Id, Linha.Codigo AS Linha_Codigo,"
               " IF(Horario.Sentido = 'Ida', CONCAT(Origem.Nome, ' x ', Destino.Nome),"
               " CONCAT(Destino.Nome, ' x ', Origem.Nome)) AS Linha_Descricao,"
               " Viagem.Tipo AS Viagem_Tipo, Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS "
               "Viagem_HoraSaida,"
               " Viagem.Confirmado AS Viagem_Confirmada, Horario.Seccionamento_Id_Referencia AS SeccRef_Id,"
               " Horario.Intermediario AS Horario_Intermediario, Horario.TipoVeiculo_Id AS Horario_TipoVeiculo_Id,"
               " Horario.VizoPoltrona_Id AS Horario_VizoPoltrona_Id, Horario.Sentido AS Horario_Sentido,"
               " (SELECT COUNT(*) FROM ViagemItem WHERE ViagemItem.Viagem_Id = Viagem.Id) AS QtdItem"
               // Every trip asked for, once: a line without its company or ends must not drop a trip
               // from an operation that reports success, and the company adds nothing to the columns.
               " FROM Viagem"
               " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
               " LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id"
               " LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
               " LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
               " WHERE Viagem.Id IN (")
           + KyBindList("Id", ids, binds)
           // The server drops an ORDER BY inside a derived table: the order is the outer select's.
           + QStringLiteral(")) AS Consulta ORDER BY Linha_Codigo, Horario_Sentido, Viagem_DataSaida, Viagem_HoraSaida,"
                            " Viagem_Id");
}

TAtualizarViagem::TViagemSel LerSelecao(TKyZReadOnlyQuery& q)
{
    const auto f = [&q](const char* n) -> Field& { return q.FieldByName(n); };
    TAtualizarViagem::TViagemSel v;
    v.Viagem_Id = f("Viagem_Id").AsInteger();
    v.Horario_Id = f("Horario_Id").AsInteger();
    v.Viagem_Tipo = f("Viagem_Tipo").AsString();
    v.DataSaida = f("Viagem_DataSaida").AsDateTime();
    v.HoraSaida = f("Viagem_HoraSaida").AsDateTime();
    v.Confirmada = f("Viagem_Confirmada").AsInteger() != 0;
    v.SeccRef_Id = f("SeccRef_Id").AsInteger();
    v.Horario_Intermediario = f("Horario_Intermediario").AsInteger();
    v.Horario_TipoVeiculo_Id = f("Horario_TipoVeiculo_Id").AsInteger();
    v.Horario_VizoPoltrona_Id = f("Horario_VizoPoltrona_Id").AsInteger();
    v.QtdItem = f("QtdItem").AsInteger();
    return v;
}
