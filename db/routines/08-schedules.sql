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

DELIMITER //

-- The zero-based position of a stop (by section code, first occurrence) in a departure's stop
-- order, as the seat-map engine lists them: a trip's stops by TempoTotal, a schedule's stops in
-- force on the date by LinhaKmTempo.KmPercurso in its direction. A NULL code gives the last
-- position; NULL when the code is no stop (or the departure has none).
CREATE OR REPLACE FUNCTION qbx.Func_PosicaoParadaPartida(pViagem_Id INT, pHorario_Id INT, pData DATE,
                                                        pCodigo VARCHAR(10)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IF(IFNULL(pViagem_Id, 0) <> 0,
        (SELECT IF(pCodigo IS NULL, MAX(Parada.Posicao), MIN(IF(Parada.Codigo = pCodigo, Parada.Posicao, NULL)))
           FROM (SELECT Seccionamento.Codigo,
                        ROW_NUMBER() OVER (ORDER BY ViagemItem.TempoTotal, ViagemItem.Id) - 1 AS Posicao
                   FROM qbx.ViagemItem
                   JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                   JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                  WHERE ViagemItem.Viagem_Id = pViagem_Id) AS Parada),
        (SELECT IF(pCodigo IS NULL, MAX(Parada.Posicao), MIN(IF(Parada.Codigo = pCodigo, Parada.Posicao, NULL)))
           FROM (SELECT Seccionamento.Codigo,
                        ROW_NUMBER() OVER (ORDER BY LinhaKmTempo.KmPercurso, HorarioItem.Id) - 1 AS Posicao
                   FROM qbx.Horario
                   JOIN qbx.HorarioItem ON HorarioItem.Horario_Id = Horario.Id
                   JOIN qbx.HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id
                   JOIN qbx.Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id
                   JOIN qbx.ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id
                   JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                   JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
                   JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                        AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id
                        AND LinhaKmTempo.Sentido = Horario.Sentido
                  WHERE Horario.Id = pHorario_Id
                    AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= pData)
                    AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= pData)
                    AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)) AS Parada)) //

-- Whether a marking's stretch (boarding and alighting codes) shares a part of the requested one,
-- by the seat-map engine's rule: a marking's unknown boarding stop counts as the first stop, an
-- unknown alighting stop as the last; touching at a stop is no overlap; a request whose alighting
-- stop is unknown overlaps nothing, one whose boarding stop is unknown overlaps every marking that
-- boards before its alighting stop.
CREATE OR REPLACE FUNCTION qbx.Func_TrechoSobrepostoPartida(pViagem_Id INT, pHorario_Id INT, pData DATE,
                                                           pEmbarque VARCHAR(10), pDesembarque VARCHAR(10),
                                                           pMarcacaoEmbarque VARCHAR(10), pMarcacaoDesembarque VARCHAR(10))
    RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE a INT DEFAULT IFNULL(qbx.Func_PosicaoParadaPartida(pViagem_Id, pHorario_Id, pData, pEmbarque), -1);
    DECLARE b INT DEFAULT IFNULL(qbx.Func_PosicaoParadaPartida(pViagem_Id, pHorario_Id, pData, pDesembarque), -1);
    DECLARE c INT DEFAULT IFNULL(qbx.Func_PosicaoParadaPartida(pViagem_Id, pHorario_Id, pData, pMarcacaoEmbarque), 0);
    DECLARE d INT DEFAULT IFNULL(qbx.Func_PosicaoParadaPartida(pViagem_Id, pHorario_Id, pData, pMarcacaoDesembarque),
                                 IFNULL(qbx.Func_PosicaoParadaPartida(pViagem_Id, pHorario_Id, pData, NULL), -1));
    RETURN c < d AND c < b AND a < d;
END //

-- Minutes from a departure's reference moment (the trip's or schedule's departure at its
-- reference section) to the arrival (pChegada 1) or departure at a stop; a NULL code gives the
-- first stop. A trip counts by its stops' TempoTotal and TempoParada, a schedule by the line's
-- running times of its stops in force on the date. NULL when the code is no stop.
CREATE OR REPLACE FUNCTION qbx.Func_PartidaMinutos(pViagem_Id INT, pHorario_Id INT, pData DATE, pCodigo VARCHAR(10),
                                                  pChegada INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IF(IFNULL(pViagem_Id, 0) <> 0,
        (SELECT Parada.TempoTotal - IFNULL(Referencia.TempoTotal, 0) - IFNULL(Referencia.TempoParada, 0)
                + IF(pChegada = 1, 0, Parada.TempoParada)
           FROM qbx.ViagemItem AS Parada
           JOIN qbx.ComplementoRota ON ComplementoRota.Id = Parada.ComplementoRota_Id
           JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
           JOIN qbx.Viagem ON Viagem.Id = Parada.Viagem_Id
           JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
           LEFT JOIN (SELECT ViagemItem.TempoTotal, ViagemItem.TempoParada, ComplementoRota.Seccionamento_Id
                        FROM qbx.ViagemItem
                        JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                       WHERE ViagemItem.Viagem_Id = pViagem_Id) AS Referencia
                  ON Referencia.Seccionamento_Id = Horario.Seccionamento_Id_Referencia
          WHERE Parada.Viagem_Id = pViagem_Id AND (pCodigo IS NULL OR Seccionamento.Codigo = pCodigo)
          ORDER BY Parada.TempoTotal, Parada.Id
          LIMIT 1),
        (SELECT Parada.TempoPercurso - IFNULL(MAX(IF(Parada.Seccionamento_Id = Parada.Referencia_Id, Parada.TempoPercurso, NULL))
                                                   OVER (), MIN(Parada.TempoPercurso) OVER ())
           FROM (SELECT Seccionamento.Codigo, ComplementoRota.Seccionamento_Id, Horario.Seccionamento_Id_Referencia AS Referencia_Id,
                        LinhaKmTempo.TempoPercurso, LinhaKmTempo.KmPercurso, HorarioItem.Id
                   FROM qbx.Horario
                   JOIN qbx.HorarioItem ON HorarioItem.Horario_Id = Horario.Id
                   JOIN qbx.HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id
                   JOIN qbx.Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id
                   JOIN qbx.ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id
                   JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                   JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
                   JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                        AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id
                        AND LinhaKmTempo.Sentido = Horario.Sentido
                  WHERE Horario.Id = pHorario_Id
                    AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= pData)
                    AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= pData)
                    AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)) AS Parada
          ORDER BY (pCodigo IS NULL OR Parada.Codigo = pCodigo) DESC, Parada.KmPercurso, Parada.Id
          LIMIT 1)) //

-- Whether a schedule runs on a date by its frequencies: a dated run always; otherwise a frequency
-- in force on the date (no cancelled period) whose weekday flag is set, or whose holiday rule is
-- "Incluir" on a holiday, and whose rule is not "Excluir" on a holiday. Holidays are national or
-- of the state of the line's granting authority. The search and the sale checks share it.
CREATE OR REPLACE FUNCTION qbx.Func_HorarioFrequencia(pHorario_Id INT, pData DATE) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vFeriado INT DEFAULT 0;
    IF EXISTS(SELECT 1 FROM qbx.HorarioData WHERE Horario_Id = pHorario_Id AND DataSaida = pData) THEN
        RETURN 1;
    END IF;
    SET vFeriado = EXISTS(
        SELECT 1
          FROM qbx.Feriado
          LEFT JOIN (SELECT PoderConcedente.UF_Id
                       FROM qbx.Horario
                       JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
                       JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
                      WHERE Horario.Id = pHorario_Id) AS Estado ON TRUE
         WHERE ((Feriado.Tipo = 'Móvel' AND Feriado.DataMovel = pData)
                OR (Feriado.Tipo = 'Fixo' AND Feriado.Dia = DAY(pData) AND Feriado.Mes = MONTH(pData)))
           AND (Feriado.UF_Id IS NULL OR Feriado.UF_Id = Estado.UF_Id));
    RETURN EXISTS(
        SELECT 1
          FROM qbx.HorarioFrequencia
          JOIN qbx.Frequencia ON Frequencia.Id = HorarioFrequencia.Frequencia_Id
          JOIN qbx.FrequenciaVigencia ON FrequenciaVigencia.Frequencia_Id = Frequencia.Id
          JOIN qbx.Vigencia ON Vigencia.Id = FrequenciaVigencia.Vigencia_Id
         WHERE HorarioFrequencia.Horario_Id = pHorario_Id
           AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= pData)
           AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= pData)
           AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
           AND (ELT(WEEKDAY(pData) + 1, Frequencia.Segunda, Frequencia.Terca, Frequencia.Quarta, Frequencia.Quinta,
                    Frequencia.Sexta, Frequencia.Sabado, Frequencia.Domingo) = 1
                OR (vFeriado = 1 AND Frequencia.Feriado = 'Incluir'))
           AND NOT (vFeriado = 1 AND Frequencia.Feriado = 'Excluir'));
END //

-- The schedule's situation row on a date: the newest (highest Id) not dated after it; NULL when none.
CREATE OR REPLACE FUNCTION qbx.Func_HorarioSituacao_Id(pHorario_Id INT, pDataRef DATE) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT MAX(Id) FROM qbx.HorarioSituacao WHERE Horario_Id = pHorario_Id AND DataSituacao <= pDataRef) //

-- Whether a schedule has a stoppage covering a date.
CREATE OR REPLACE FUNCTION qbx.Func_HorarioParalisado(pHorario_Id INT, pData DATE) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(SELECT 1 FROM qbx.HorarioParalisacao
                   WHERE Horario_Id = pHorario_Id AND pData BETWEEN DataInicial AND DataFinal) //

DELIMITER ;
