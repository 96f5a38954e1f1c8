#pragma once

// The stops of a line as a condition on Seccionamento.Id, shared by the look-ups and the searches
// of sections: the sections of the route points of its itinerary routes that have a kilometre
// and time entry for that itinerary route. "%1" stands for the line, filled in where it is used.

// The line by its id.
inline constexpr char SeccionamentosDaLinha[] = R"(Seccionamento.Id IN (
    SELECT ComplementoRota.Seccionamento_Id
      FROM ItinerarioLinhaRota
      JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
      JOIN ComplementoRota ON ComplementoRota.Rota_Id = Rota.Id
      JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                       AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
     WHERE ItinerarioLinhaRota.Linha_Id = %1))";

// The line by its code (a bound parameter or a quoted SQL string).
inline constexpr char SeccionamentosDaLinhaCodigo[] = R"(Seccionamento.Id IN (
    SELECT ComplementoRota.Seccionamento_Id
      FROM Linha
      JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
      JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
      JOIN ComplementoRota ON ComplementoRota.Rota_Id = Rota.Id
      JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                       AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
     WHERE Linha.Codigo = %1))";
