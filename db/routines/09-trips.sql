-- Kilometres from a trip's first active stop to the stop at a section, by the stops' positions
-- on the line's itinerary in the schedule's direction; NULL when the section is no stop of it.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemKmTotal_Seccionamento(pViagem_Id INT, pSeccionamento_Id INT) RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT MAX(IF(ComplementoRota.Seccionamento_Id = pSeccionamento_Id, LinhaKmTempo.KmPercurso, NULL))
               - MIN(LinhaKmTempo.KmPercurso)
        FROM qbx.Viagem
        JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
        JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
        JOIN qbx.ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
        JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
        JOIN qbx.LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
            AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
            AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
        WHERE Viagem.Id = pViagem_Id);

-- The trip's situation row on a date: the newest (highest Id) not dated after it; NULL when none.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemSituacao_Id(pViagem_Id INT, pDataRef DATE) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT MAX(Id) FROM qbx.ViagemSituacao WHERE Viagem_Id = pViagem_Id AND DataSituacao <= pDataRef);

-- Whether the vehicle in transit of a trip was entered at the stop of a section.
CREATE OR REPLACE FUNCTION qbx.Func_ExisteDigitacaoCarro(pViagem_Id INT, pSeccionamento_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(SELECT 1
                    FROM qbx.CarroTransito
                    JOIN qbx.ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
                    JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                   WHERE ViagemItem.Viagem_Id = pViagem_Id AND ComplementoRota.Seccionamento_Id = pSeccionamento_Id);
