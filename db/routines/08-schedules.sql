-- A schedule's description as the schedule search shows it: departure time, direction and the
-- line's code with its end sections, "06:30 Ida - 00012 Porto Velho x Cacoal". NULL for an
-- unknown schedule.
CREATE OR REPLACE FUNCTION qbx.Func_HorarioDescricao(pHorario_Id INT) RETURNS VARCHAR(255)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT CONCAT(DATE_FORMAT(Horario.HoraSaida, '%H:%i'), ' ', Horario.Sentido, ' - ', Linha.Codigo, ' ',
                      IFNULL(Origem.Nome, '?'), ' x ', IFNULL(Destino.Nome, '?'))
        FROM qbx.Horario
        JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
        LEFT JOIN qbx.Seccionamento Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
        LEFT JOIN qbx.Seccionamento Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
        WHERE Horario.Id = pHorario_Id);
