// The telemetry and delay panel of the departure lookup: how late the trip left the furthest stop
// that has a recorded departure, against the local departure planned there.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KyQuery.h"
#include "uConsHorarioDlg.h"

// The difference runs from the planned to the recorded departure, so a late trip is positive:
// planned 10:00 and left 10:25 gives 25. TIMESTAMPDIFF counts whole minutes, so 59 seconds late
// gives 0. Sorting by kilometres downwards with LIMIT 1 picks the furthest stop, and the
// conditions on CarroTransito drop stops without both a recorded date and time, despite the LEFT
// JOIN.
QString TFConsHorarioDlg::TextoTempoAtraso(SqlConnection& Conexao, int Viagem_Id)
{
    // An extra trip runs on its own stops and times; the others on their schedule's.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT IF(IFNULL(CarroTransito.Importado, 0) <> 0, 'Sim', 'Não') AS TemTelemetria,
               TIMESTAMPDIFF(MINUTE,
                   IF(UPPER(Viagem.Tipo) = 'EXTRA',
                      qbx.Func_ViagemSaidaLocal(Viagem.Id, Seccionamento.Id),
                      qbx.Func_HorarioSaidaLocal(Horario.Id, Viagem.DataSaida, Seccionamento.Id)),
                   TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida)) AS TempoAtraso
          FROM qbx.Viagem
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN qbx.ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
          JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
               AND LinhaKmTempo.Sentido = Horario.Sentido
          LEFT JOIN qbx.CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
         WHERE Viagem.Id = :Viagem_Id
           AND qbx.Func_LinhaKmPercurso(Linha.Codigo, Seccionamento.Codigo, Horario.Sentido) >= LinhaKmTempo.KmPercurso
           AND CarroTransito.DataSaida IS NOT NULL AND CarroTransito.HoraSaida IS NOT NULL
         ORDER BY LinhaKmTempo.KmPercurso DESC
         LIMIT 1)"),
                               {{"Viagem_Id", Viagem_Id}});
    // Without any recorded departure there is nothing to compare, and the empty text leaves the
    // panel blank instead of claiming a trip on time.
    if (q->IsEmpty())
        return {};
    // An early departure gives a negative number and is shown as 00:00h, like a punctual one; only
    // positive minutes reach FormatarMinutos.
    const int atraso = q->FieldByName(QStringLiteral("TempoAtraso")).AsInteger();
    return QStringLiteral(" Telemetria: ") + q->FieldByName(QStringLiteral("TemTelemetria")).AsString()
           + (atraso <= 0 ? QStringLiteral(" | Tempo de atraso: 00:00h")
                          : QStringLiteral(" | Tempo de atraso: ") + FormatarMinutos(atraso));
}

void TFConsHorarioDlg::ExibirTempoAtraso()
{
    const int viagem = cdsHorario->FieldByName(QStringLiteral("Viagem_Id")).AsInteger();
    // A row without a trip has no positive Viagem_Id: the query is skipped and the caption
    // cleared, so the text of the row shown before does not linger.
    pnlTempoAtrasoETelemetria->setCaption(viagem > 0 ? TextoTempoAtraso(DM->ConnectionLeitura, viagem) : QString());
}
