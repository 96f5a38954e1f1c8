/*
 * Turns the current record of a ticket dataset into a seat, walks such datasets record by record,
 * and retires the older reservations of a seat once a ticket row has been stored. A caller gathers
 * seats by reading each record inside the walk, stores its row, then passes the seat and the new
 * row's id to the substitution. That last step selects the matching rows under a lock and updates
 * exactly those, so it belongs inside the caller's open transaction.
 */
#include "AssentoVenda.h"

#include "DataSet.h"
#include "KyQuery.h"
#include "PassagemLegado.h"

// Every field of the struct is assigned, so nothing of an earlier seat survives in a reused one.
// The dataset needs a column for each name read below.
void LerAssentoVenda(const DataSet& ds, TAssentoVenda& a)
{
    const auto texto = [&](const char* nome) { return ds.FieldByName(nome).AsString(); };
    a.Viagem_Id = ds.FieldByName("Viagem_Id").AsInteger();
    a.Empresa_Codigo = texto("Empresa_Codigo");
    a.Linha_Codigo = texto("Linha_Codigo");
    a.Sentido = texto("Sentido");
    a.Categoria_Codigo = texto("Categoria_Codigo");
    a.Origem_Codigo = texto("Origem_Codigo");
    a.Destino_Codigo = texto("Destino_Codigo");
    a.Embarque_Codigo = texto("Embarque_Codigo");
    a.Desembarque_Codigo = texto("Desembarque_Codigo");
    a.DataHoraSaida = ds.FieldByName("DataHoraSaida").AsDateTime();
    a.DataHoraViagem = ds.FieldByName("DataHoraViagem").AsDateTime();
    a.Poltrona = ds.FieldByName("Poltrona").AsInteger();
    a.Semaforo_Id = ds.FieldByName("Semaforo_Id").AsInteger();
}

void PercorrerRegistros(DataSet& ds, const std::function<void()>& PorRegistro)
{
    // Posted before RecNo is read and before First moves away, so the callback sees the edited
    // values too.
    if (ds.IsEditing())
        ds.Post();
    // Zero or less names no record to come back to, and the position is then not restored.
    const int atual = ds.RecNo();
    // Lives until the end of the function, so the controls also stay quiet while the position is
    // restored.
    const DisabledControls quieto(ds);
    // PorRegistro must leave the dataset on the record it was given, since Next goes on from
    // wherever it stands.
    for (ds.First(); !ds.Eof(); ds.Next())
        PorRegistro();
    if (atual > 0)
        ds.setRecNo(atual);
}

std::vector<TReservaSubstituida> SubstituirReservas(SqlConnection& c, const TAssentoVenda& a, int Id,
                                                    bool TerminaisVenda)
{
    // The one piece of text that differs is chosen here, never taken from outside.
    const QString terminais =
        TerminaisVenda ? QStringLiteral("TRIM(Reserva.Modelo) = 'RESERVA' AND TRIM(Reserva.Serie) = '99999' OR ")
                       : QString();
    // The %1 text sits inside the inner parentheses, so the vehicle condition binds the terminals'
    // reservations as well as the vouchers'; left empty, only the EXISTS remains. The departure is
    // matched in two columns: 10/05/2024 08:30 is sought as that date in Saida and 08:30 in
    // HorInic. IFNULL takes an unknown vehicle entry as not entered.
    const auto q = KyOpenQuery(c,
                               QStringLiteral(R"(
        SELECT Reserva.Id,
               Reserva.Codigo,
               Reserva.Modelo,
               Reserva.Serie,
               Reserva.Bilhete
          FROM RoDaz.MVDQA50 AS Reserva
          LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = Reserva.CodEmb
         WHERE Reserva.CodLin = :CodLin
           AND Reserva.Saida = :Saida
           AND Reserva.HorInic = :HorInic
           AND Reserva.Sentido = :Sentido
           AND Reserva.CodEmb = :CodEmb
           AND Reserva.Desemb = :Desemb
           AND Reserva.Poltrona = :Poltrona
           AND Reserva.TipoBilh = '04'
           AND Reserva.SitBilh = 'N'
           AND Reserva.Id <> :Id
           AND (TIMESTAMP(Reserva.Viagem, Reserva.HorPart) >= Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP)
                OR ((%1EXISTS(SELECT 1 FROM AlpPassagemReserva WHERE AlpPassagemReserva.MVDQA50_Id = Reserva.Id))
                    AND NOT IFNULL(Func_ExisteDigitacaoCarro(:Viagem_Id, Embarque.Id), 0)))
         ORDER BY Reserva.Id
           FOR UPDATE)")
                                   .arg(terminais),
                               {{"CodLin", a.Linha_Codigo},
                                {"Saida", a.DataHoraSaida.datePart(), ftDate},
                                {"HorInic", a.DataHoraSaida.timePart(), ftTime},
                                {"Sentido", passagemLegado::SentidoCodigo(a.Sentido)},
                                {"CodEmb", a.Embarque_Codigo},
                                {"Desemb", a.Desembarque_Codigo},
                                {"Poltrona", PoltronaPassagem(a.Poltrona)},
                                {"Id", Id},
                                {"Viagem_Id", a.Viagem_Id}});
    std::vector<TReservaSubstituida> reservas;
    QList<Variant> ids;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto texto = [&](const char* nome) { return q->FieldByName(nome).AsString(); };
        TReservaSubstituida r;
        r.Id = q->FieldByName("Id").AsInteger();
        r.Chave = TChavePassagem{texto("Codigo"), texto("Modelo"), texto("Serie"), texto("Bilhete")};
        reservas.push_back(r);
        ids << r.Id;
    }
    // No match means no UPDATE, as an IN list needs at least one value.
    if (ids.isEmpty())
        return reservas;
    // The update goes by the ids just locked instead of repeating the conditions, so the rows
    // marked are the rows returned even if an expiry passes in between.
    SqlBinds binds;
    const QString lista = KyBindList("Reserva", ids, binds);
    KyExecSQL(c, QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'S' WHERE Id IN (") + lista + QStringLiteral(")"),
              binds);
    return reservas;
}
