/*
 * Reads the tickets of one departure and turns each row into an entry of the list behind
 * MarcacaoLista(). The query does the filtering by departure, seat and ticket state, while the
 * loop copies the fields and decides the kind of marking. Connection, the departure's fields and
 * Passagem_Id must be set before loading.
 */
#include "KyVizoLugarRoDazTS.h"

#include "KyQuery.h"
#include "KyStrUtils.h"

void TKyVizoLugarRoDaz::CarregarMarcacoes()
{
    // The tickets are found by their departure alone: a departure without a trip row still shows
    // its sold seats, and each ticket is one marking. A reservation counts while the shared rule of
    // the seat-hold routines says it does.
    auto q = KyOpenQuery(RequireConnection(Connection), QStringLiteral(R"(
        SELECT Passagem.Id, Passagem.Viagem, Passagem.HorPart, Passagem.Codigo, Passagem.Modelo, Passagem.Serie,
               Passagem.Bilhete, Passagem.TipoBilh, Passagem.Tipo, Passagem.Tarifa, Passagem.Poltrona,
               Passagem.CodAgExt, Passagem.CodEmb, Passagem.Desemb, Passagem.NomePass, Passagem.NumDoc, Passagem.OrgExp,
               EXISTS(SELECT 1 FROM AlpPassagemReserva WHERE AlpPassagemReserva.MVDQA50_Id = Passagem.Id) AS ALP_Reserva
          FROM RoDaz.MVDQA50 AS Passagem
         WHERE Passagem.Empresa = :Empresa
           AND Passagem.CodLin = :CodLin
           AND Passagem.Sentido = :Sentido
           AND Passagem.Saida = :DataSaida
           AND Passagem.HorInic = :HoraSaida
           AND Passagem.SitBilh = "N"
           AND Passagem.Viagem IS NOT NULL AND Passagem.HorPart IS NOT NULL
           AND Passagem.Poltrona > '00'
           AND (TRIM(Passagem.Modelo) <> "RESERVA" OR Func_ReservaVigente(Passagem.Id) = 1)
         ORDER BY CAST(Passagem.Poltrona AS UNSIGNED), Passagem.Viagem, Passagem.HorPart, Passagem.Id)"),
                         {{"Empresa", Empresa},
                          {"CodLin", Linha},
                          {"Sentido", Sentido == mlIda ? QStringLiteral("1") : QStringLiteral("2")},
                          {"DataSaida", DataSaida, ftDate},
                          {"HoraSaida", HoraSaida.timePart(), ftTime}});
    // Rows come in numeric seat order, so seat 9 precedes seat 10, which plain text order would
    // reverse. Entries are appended and the list is not emptied here, so a repeated load needs it
    // cleared beforehand.
    for (; !q->Eof(); q->Next()) {
        TKyVizoLugarMarcacao* m = MarcacaoLista().Add();
        m->Poltrona = q->FieldByName("Poltrona").AsInteger();
        m->Agencia = q->FieldByName("CodAgExt").AsString();
        m->Embarque = q->FieldByName("CodEmb").AsString();
        m->Desembarque = q->FieldByName("Desemb").AsString();
        m->Passageiro.Nome = q->FieldByName("NomePass").AsString();
        m->Passageiro.NumDoc = q->FieldByName("NumDoc").AsString();
        m->Passageiro.OrgExp = q->FieldByName("OrgExp").AsString();
        m->Bilhete.Codigo = q->FieldByName("Codigo").AsString();
        m->Bilhete.Modelo = q->FieldByName("Modelo").AsString();
        m->Bilhete.Serie = q->FieldByName("Serie").AsString();
        m->Bilhete.Numero = q->FieldByName("Bilhete").AsString();
        m->Bilhete.Tarifa = q->FieldByName("Tarifa").AsCurrency();
        m->Bilhete.Tipo = q->FieldByName("TipoBilh").AsString();
        m->Bilhete.TipoExtra = q->FieldByName("Tipo").AsString();
        // EXISTS yields 1 or 0, so this is 1 when the ticket has a row in AlpPassagemReserva.
        m->Bilhete.TipoALP = q->FieldByName("ALP_Reserva").AsInteger();
        m->DataViagem = q->FieldByName("Viagem").AsDateTime();
        m->HoraViagem = q->FieldByName("HorPart").AsDateTime();
        // The ticket named by Passagem_Id is tested first, so it is ignored even when it is a
        // reservation. An id of 0 names no ticket and ignores nothing. The model is trimmed as in
        // the query, so padded text still counts as a reservation.
        if (q->FieldByName("Id").AsInteger() == Passagem_Id && Passagem_Id != 0)
            m->Tipo = mlIgnorar;
        else if (TextEquals(m->Bilhete.Modelo.trimmed(), QStringLiteral("RESERVA")))
            m->Tipo = mlReserva;
        else
            m->Tipo = mlVenda;
    }
}

void TKyVizoLugarRoDaz::CarregarAproveitamento()
{
    // Adds nothing to the inherited loading, so a change in the base class takes effect here too.
    TKyVizoLugar::CarregarAproveitamento();
}
