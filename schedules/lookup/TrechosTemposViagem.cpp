/*
 * Computes the timetable of one trip's stops in a single SQL statement and opens it as a formatted
 * read-only list. The statement is built as bare text so that other queries can embed it as a
 * derived table; the list wraps that same text, adds the ordering and binds the trip. All times
 * are counted in minutes from the departure at the schedule's reference section, worked on the
 * standard clock and turned into local time last. Captions, formats and text handlers are then
 * attached to the fields of the opened query.
 */
#include "TrechosTemposViagem.h"

#include "KyDBUtils.h"
#include "uEvento.h"

#include <functional>

// Ref holds the minutes and the halt of the reference stop. With 120 and 10 there, and a trip
// leaving at 08:00, a stop at 300 minutes with a 5 minute halt gets TempoTotal 180, arrival 300 -
// 120 - 10 = 170 minutes after 08:00 (10:50) and departure 175 (10:55), before the zone offsets.
// The reference stop itself arrives at 07:50 and leaves at 08:00, so the trip's time is its
// departure, not its arrival, and TempoTotal runs from arrival to arrival.
QString TrechosTemposViagemSql()
{
    // The nesting is needed because a SELECT cannot reuse its own aliases: the inner level works
    // out the standard moments, the next the offset at each of them, the outer adds it. Arrival
    // and departure get separate offsets, as the zone rule may change between them. MAX without
    // GROUP BY makes Ref return one row even when the trip has no item at the reference section;
    // both values are then 0 and the stops are kept. The LEFT JOIN keeps stops without a kilometre
    // row, with Ordem null. Inactive items are returned too, flagged by Ativa.
    return QStringLiteral(R"(
        SELECT Codigo, Nome, TempoTotal, FusoChegada,
               TIMESTAMPADD(MINUTE, FusoChegada, ChegadaPadrao) AS Chegada, Parada, FusoSaida,
               TIMESTAMPADD(MINUTE, FusoSaida, SaidaPadrao) AS Saida, Ordem, ItemId, Secc_Id, Ativa
          FROM (SELECT Codigo, Nome, TempoTotal, Parada, ChegadaPadrao, SaidaPadrao,
                       Func_FusoSeccPadrao(Secc_Id, ChegadaPadrao) AS FusoChegada,
                       Func_FusoSeccPadrao(Secc_Id, SaidaPadrao) AS FusoSaida, Ordem, ItemId, Secc_Id, Ativa
                  FROM (SELECT Seccionamento.Codigo, Seccionamento.Nome, Seccionamento.Id AS Secc_Id,
                               IFNULL(ViagemItem.TempoTotal, 0) - Ref.RefTotal AS TempoTotal,
                               IFNULL(ViagemItem.TempoParada, 0) AS Parada,
                               TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoTotal, 0) - Ref.RefTotal - Ref.RefParada,
                                            Func_HoraPadraoSecc(Horario.Seccionamento_Id_Referencia,
                                                                TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)))
                                   AS ChegadaPadrao,
                               TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoTotal, 0) + IFNULL(ViagemItem.TempoParada, 0)
                                                        - Ref.RefTotal - Ref.RefParada,
                                            Func_HoraPadraoSecc(Horario.Seccionamento_Id_Referencia,
                                                                TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)))
                                   AS SaidaPadrao,
                               LinhaKmTempo.KmPercurso AS Ordem, ViagemItem.Id AS ItemId, ViagemItem.Ativa
                          FROM Viagem
                          JOIN Horario ON Horario.Id = Viagem.Horario_Id
                          JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id
                          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                          LEFT JOIN (ItinerarioLinhaRota JOIN LinhaKmTempo
                                     ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id)
                            ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
                           AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id
                           AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
                           AND LinhaKmTempo.Sentido = Horario.Sentido
                          -- A reference section met twice counts from its first stop in route order.
                          JOIN (SELECT IFNULL(MAX(RefTotal), 0) AS RefTotal, IFNULL(MAX(RefParada), 0) AS RefParada
                                  FROM (SELECT RefItem.TempoTotal AS RefTotal, RefItem.TempoParada AS RefParada
                                          FROM Viagem AS RefViagem
                                          JOIN Horario AS RefHorario ON RefHorario.Id = RefViagem.Horario_Id
                                          JOIN ViagemItem AS RefItem ON RefItem.Viagem_Id = RefViagem.Id
                                          JOIN ComplementoRota AS RefComplemento
                                            ON RefComplemento.Id = RefItem.ComplementoRota_Id
                                          LEFT JOIN (ItinerarioLinhaRota AS RefRota JOIN LinhaKmTempo AS RefKm
                                                     ON RefKm.ItinerarioLinhaRota_Id = RefRota.Id)
                                            ON RefRota.Linha_Id = RefHorario.Linha_Id
                                           AND RefRota.Rota_Id = RefComplemento.Rota_Id
                                           AND RefKm.ComplementoRota_Id = RefComplemento.Id
                                           AND RefKm.Sentido = RefHorario.Sentido
                                         WHERE RefViagem.Id = :Viagem_Id
                                           AND RefComplemento.Seccionamento_Id = RefHorario.Seccionamento_Id_Referencia
                                         ORDER BY RefKm.KmPercurso, RefItem.Id
                                         LIMIT 1) AS Primeiro) AS Ref
                         WHERE Viagem.Id = :Viagem_Id) AS Padrao) AS Local)");
}

// The caller owns the returned query, already open and with its display settings applied.
std::unique_ptr<TKyZReadOnlyQuery> AbrirTrechosTemposViagem(SqlConnection& Connection, int Viagem_Id)
{
    // The ordering belongs to this outer statement because the order of a derived table is not
    // guaranteed. Ordem and ItemId serve only to sort and stay out of the list; ItemId settles
    // stops with equal kilometres. The embedded text names :Viagem_Id twice and the single binding
    // by name serves both.
    auto q =
        KyOpenQuery(Connection,
                    QStringLiteral("SELECT Codigo, Nome, TempoTotal, FusoChegada, Chegada, Parada, FusoSaida, Saida"
                                   " FROM (")
                        + TrechosTemposViagemSql() + QStringLiteral(") AS Trechos ORDER BY Ordem, ItemId"),
                    {{"Viagem_Id", Viagem_Id}});
    // The handlers bound below keep a pointer to this object, so it must outlive the query.
    TEvento& evento = GetEvento();
    // Fields are found by name, so these names must match the column aliases of the statement.
    SetFieldDisplay(*q, QStringLiteral("Codigo"), QStringLiteral("Código"), 8, QString());
    SetFieldDisplay(*q, QStringLiteral("Nome"), QStringLiteral("Nome"), 30, QString());
    SetFieldDisplay(*q, QStringLiteral("TempoTotal"), QStringLiteral("Tempo total"), 6, QString());
    SetFieldDisplay(*q, QStringLiteral("FusoChegada"), QStringLiteral("Fuso chegada"), 6, QString());
    // In this format nn stands for minutes, since mm is the month: 5 March at 10:50 shows as 05/03
    // 10:50.
    SetFieldDisplay(*q, QStringLiteral("Chegada"), QStringLiteral("Chegada"), 12, QStringLiteral("dd/mm  hh:nn"));
    SetFieldDisplay(*q, QStringLiteral("Parada"), QStringLiteral("Parada"), 6, QString());
    SetFieldDisplay(*q, QStringLiteral("FusoSaida"), QStringLiteral("Fuso saída"), 6, QString());
    SetFieldDisplay(*q, QStringLiteral("Saida"), QStringLiteral("Saída"), 12, QStringLiteral("dd/mm  hh:nn"));
    // Both columns are plain minute counts. TempoTotal is negative for a stop before the reference
    // section: 45 minutes against a reference at 120 gives -75.
    for (const char* m : {"TempoTotal", "Parada"})
        q->FieldByName(QLatin1String(m)).OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
    // The offsets are minutes as well, the same numbers the statement adds to the standard
    // moments, but they have their own text handler.
    for (const char* f : {"FusoChegada", "FusoSaida"})
        q->FieldByName(QLatin1String(f)).OnGetText = std::bind_front(&TEvento::FusoGetText, &evento);
    return q;
}
