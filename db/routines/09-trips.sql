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

-- A trip's description: the line's end sections in the schedule's direction joined by " x ".
CREATE OR REPLACE ALGORITHM = MERGE VIEW qbx.View_Viagem AS
SELECT Viagem.Id AS Viagem_Id,
       Linha.Id AS Linha_Id,
       Linha.Codigo AS Linha_Codigo,
       IF(Horario.Sentido = 'Ida', CONCAT(Origem.Nome, ' x ', Destino.Nome),
          CONCAT(Destino.Nome, ' x ', Origem.Nome)) AS Linha_Descricao,
       Linha.Tipo AS Linha_Tipo,
       Empresa.Id AS Empresa_Id,
       PessoaEmpresa.Codigo AS Empresa_Codigo,
       Empresa.Nome AS Empresa_Nome,
       Empresa.NomeUsual AS Empresa_NomeUsual,
       IF(Horario.Sentido = 'Ida', CONCAT(Origem.Nome, ' x ', Destino.Nome),
          CONCAT(Destino.Nome, ' x ', Origem.Nome)) AS Viagem_Descricao,
       Viagem.Intermediaria AS Viagem_Intermediaria,
       Horario.HoraSaida AS Horario_HoraSaida,
       Horario.Sentido AS Horario_Sentido,
       Viagem.DataSaida AS Viagem_DataSaida,
       Viagem.HoraSaida AS Viagem_HoraSaida,
       Viagem.Tipo AS Viagem_Tipo,
       Viagem.VizoViagem AS Viagem_VizoViagem,
       TipoVeiculo.Id AS TipoVeiculo_Id,
       TipoVeiculo.CategoriaZVD AS TipoVeiculo_CategoriaZVD,
       TipoVeiculo.Descricao_Empresa AS TipoVeiculo_DescEmpresa
FROM qbx.Viagem
JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
JOIN qbx.Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
JOIN qbx.Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
JOIN qbx.Pessoa AS Empresa ON Empresa.Id = Linha.Pessoa_Id
LEFT JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id
LEFT JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id;

-- A trip's stops with their sections and their position along the line in the schedule's
-- direction; whether the stop is active, the section's kind and whether it requires the
-- vehicle-in-transit entry, for the statements that pick a trip's first and last typed stop.
CREATE OR REPLACE ALGORITHM = MERGE VIEW qbx.View_ViagemItem AS
SELECT ViagemItem.Viagem_Id,
       Seccionamento.Id AS Seccionamento_Id,
       Seccionamento.Codigo AS Seccionamento_Codigo,
       Seccionamento.Nome AS Seccionamento_Nome,
       LinhaKmTempo.KmPercurso AS LinhaKmTempo_KmPercurso,
       ViagemItem.Id AS ViagemItem_Id,
       ViagemItem.Ativa AS ViagemItem_Ativa,
       ViagemItem.TempoTotal AS ViagemItem_TempoTotal,
       Seccionamento.Tipo AS Seccionamento_Tipo,
       Seccionamento.DigitacaoCarroRequerida AS Seccionamento_DigitacaoCarroRequerida
FROM qbx.ViagemItem
JOIN qbx.Viagem ON Viagem.Id = ViagemItem.Viagem_Id
JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
LEFT JOIN (qbx.ItinerarioLinhaRota
           JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id)
       ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
      AND LinhaKmTempo.Sentido = Horario.Sentido
      AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id;

-- One row per schedule with its line, vehicle type, seat map (with its seat count) and reference
-- section.
CREATE OR REPLACE VIEW qbx.View_Horario AS
SELECT Horario.Id AS Horario_Id,
       Linha.Id AS Linha_Id,
       Linha.Codigo AS Linha_Codigo,
       CONCAT(IFNULL(Origem.Nome, '?'), ' x ', IFNULL(Destino.Nome, '?')) AS Linha_Descricao,
       qbx.Func_HorarioDescricao(Horario.Id) AS Horario_Descricao,
       Horario.HoraSaida AS Horario_HoraSaida,
       Horario.Sentido AS Horario_Sentido,
       TipoVeiculo.Id AS TipoVeiculo_Id,
       TipoVeiculo.Descricao_Empresa AS TipoVeiculo_DescEmpresa,
       TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_DescReduzida,
       TipoVeiculo.CategoriaZVD AS TipoVeiculo_CategoriaZVD,
       Horario.Intermediario AS Horario_Intermediario,
       VizoPoltrona.Id AS VizoPoltrona_Id,
       VizoPoltrona.Descricao AS VizoPoltrona_Descricao,
       (SELECT COUNT(*) FROM qbx.VizoPoltronaItem WHERE VizoPoltronaItem.VizoPoltrona_Id = VizoPoltrona.Id)
           AS VizoPoltrona_Poltronas,
       SeccRef.Id AS SeccRef_Id,
       SeccRef.Codigo AS SeccRef_Codigo,
       SeccRef.Nome AS SeccRef_Nome
FROM qbx.Horario
JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
LEFT JOIN qbx.Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
LEFT JOIN qbx.Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
LEFT JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = Horario.TipoVeiculo_Id
LEFT JOIN qbx.VizoPoltrona ON VizoPoltrona.Id = Horario.VizoPoltrona_Id
LEFT JOIN qbx.Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia;

CREATE OR REPLACE FUNCTION qbx.Func_ViagemDescricao(pViagem_Id INT) RETURNS VARCHAR(255)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT Viagem_Descricao FROM qbx.View_Viagem WHERE Viagem_Id = pViagem_Id);

-- The TempoTotal of a trip's first active stop at a section; NULL when the section is no stop of it.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemItem_TempoTotal(pViagem_Id INT, pSeccionamento_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT MIN(ViagemItem.TempoTotal)
              FROM qbx.ViagemItem
              JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
             WHERE ViagemItem.Viagem_Id = pViagem_Id AND ViagemItem.Ativa = 1
               AND ComplementoRota.Seccionamento_Id = pSeccionamento_Id);

-- Code and plate of the vehicle a trip runs with on arriving at (pChegada 1: the latest
-- non-cancelled assignment at a stop before pTempoTotal) or leaving (0: at or before) a stop.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemVeiculo_Descricao(pChegada INT, pViagem_Id INT, pTempoTotal INT)
    RETURNS VARCHAR(60)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT CONCAT(Veiculo.Codigo, ' - ', IFNULL(Veiculo.Placa, ''))
              FROM qbx.ViagemVeiculo
              JOIN qbx.ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
              JOIN qbx.Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
             WHERE ViagemItem.Viagem_Id = pViagem_Id
               AND (ViagemItem.TempoTotal < pTempoTotal OR (pChegada = 0 AND ViagemItem.TempoTotal = pTempoTotal))
               AND NOT EXISTS(SELECT 1 FROM qbx.ViagemVeiculoCancel
                               WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
             ORDER BY ViagemItem.TempoTotal DESC, ViagemVeiculo.Id DESC
             LIMIT 1);

-- The standard-clock moment a trip reaches the stop pTempoTotal minutes from its first stop: its
-- departure (local at the schedule's reference section) to the standard clock, less the minutes
-- to the reference section and its stop there, plus the stop's minutes; whole minutes throughout.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemChegadaPadrao(pViagem_Id INT, pTempoTotal INT) RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT TIMESTAMPADD(MINUTE,
                                IFNULL(pTempoTotal, 0)
                                - IFNULL((SELECT MIN(R.TempoTotal) FROM qbx.ViagemItem AS R
                                            JOIN qbx.ComplementoRota AS RC ON RC.Id = R.ComplementoRota_Id
                                           WHERE R.Viagem_Id = Viagem.Id
                                             AND RC.Seccionamento_Id = Horario.Seccionamento_Id_Referencia), 0)
                                - IFNULL((SELECT R.TempoParada FROM qbx.ViagemItem AS R
                                            JOIN qbx.ComplementoRota AS RC ON RC.Id = R.ComplementoRota_Id
                                           WHERE R.Viagem_Id = Viagem.Id
                                             AND RC.Seccionamento_Id = Horario.Seccionamento_Id_Referencia
                                           ORDER BY R.TempoTotal, R.Id LIMIT 1), 0),
                                qbx.Func_HoraPadraoSecc(Horario.Seccionamento_Id_Referencia,
                                                        TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)))
              FROM qbx.Viagem
              JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
             WHERE Viagem.Id = pViagem_Id);

-- The expected local arrival at, and departure from, a trip's stop (section, minutes from the first
-- stop, planned stop minutes), each in the section's local time of that moment.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemPrevChegada(pViagem_Id INT, pSeccionamento_Id INT, pTempoTotal INT)
    RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_HoraLocalSecc(pSeccionamento_Id, qbx.Func_ViagemChegadaPadrao(pViagem_Id, pTempoTotal));

CREATE OR REPLACE FUNCTION qbx.Func_ViagemPrevSaida(pViagem_Id INT, pSeccionamento_Id INT, pTempoTotal INT,
                                                    pTempoParada INT) RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_HoraLocalSecc(pSeccionamento_Id,
                                  TIMESTAMPADD(MINUTE, IFNULL(pTempoParada, 0),
                                               qbx.Func_ViagemChegadaPadrao(pViagem_Id, pTempoTotal)));

DELIMITER //

-- The kilometres and times of a schedule's stops as its km/time screen shows them: the line's
-- values in the schedule's direction (the route point's detours taken the way the line runs past
-- it), with a km/time set applied as the screen loads it, relative to the first stop, and the
-- totals as the screen recomputes them: a stop's total counts its own arrival detour, and the
-- stops and departure detours of the stops before it. With pData NULL every stop and the newest
-- set, without stop values; with a date only the stops with a detail in force then and the set in
-- force then (none: the line's values). Left in KmTempoHorarioCalculo.
CREATE OR REPLACE PROCEDURE qbx.Proc_KmTempoHorarioCalcular(IN pHorario_Id INT, IN pData DATE)
    READS SQL DATA
BEGIN
    DECLARE vKmTempo_Id INT;
    IF pData IS NULL THEN
        SET vKmTempo_Id = (SELECT MAX(Id) FROM qbx.HorarioKmTempo WHERE Horario_Id = pHorario_Id);
    ELSE
        SET vKmTempo_Id = (
            SELECT MAX(HorarioKmTempo.Id)
            FROM qbx.HorarioKmTempo
            JOIN qbx.HorarioKmTempoVigencia ON HorarioKmTempoVigencia.HorarioKmTempo_Id = HorarioKmTempo.Id
            JOIN qbx.Vigencia ON Vigencia.Id = HorarioKmTempoVigencia.Vigencia_Id
            WHERE HorarioKmTempo.Horario_Id = pHorario_Id
              AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= pData)
              AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= pData)
              AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id));
    END IF;

    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next. The columns are the ones the calculation gives.
    CREATE TEMPORARY TABLE IF NOT EXISTS KmTempoHorarioCalculo (
        ItinerarioLinhaRota_Id INT NULL,
        ComplementoRota_Id INT NULL,
        Seccionamento_Id INT NULL,
        KmPercurso DECIMAL(12,2) NULL,
        KmDesvioChegada DECIMAL(12,2) NULL,
        KmParada DECIMAL(12,2) NULL,
        KmDesvioSaida DECIMAL(12,2) NULL,
        KmTotal DECIMAL(12,2) NULL,
        TempoPercurso BIGINT(21) NULL,
        TempoDesvioChegada BIGINT(20) NULL,
        TempoParada BIGINT(11) NULL,
        TempoDesvioSaida BIGINT(20) NULL,
        TempoTotal BIGINT(21) NULL) ENGINE=MEMORY;
    DELETE FROM KmTempoHorarioCalculo;
    INSERT INTO KmTempoHorarioCalculo
    SELECT P.ItinerarioLinhaRota_Id, P.ComplementoRota_Id, P.Seccionamento_Id,
           CAST(P.KmPercurso - P.Km0 AS DECIMAL(12,2)) AS KmPercurso,
           CAST(IF(P.N = 1, 0, P.KmDesvioChegada) AS DECIMAL(12,2)) AS KmDesvioChegada,
           CAST(IF(P.N = P.Qtd, 0, P.KmParada) AS DECIMAL(12,2)) AS KmParada,
           CAST(IF(P.N = P.Qtd, 0, P.KmDesvioSaida) AS DECIMAL(12,2)) AS KmDesvioSaida,
           CAST(IF(P.N = 1, 0, P.KmPercurso - P.Km0 + P.KmDesvioChegada
                   + IFNULL(SUM(IF(P.N = 1, 0, P.KmDesvioChegada) + P.KmDesvioSaida + P.KmParada)
                                OVER (ORDER BY P.N ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))
                AS DECIMAL(12,2)) AS KmTotal,
           CAST(P.TempoPercurso - P.Tempo0 AS SIGNED) AS TempoPercurso,
           CAST(IF(P.N = 1, 0, P.TempoDesvioChegada) AS SIGNED) AS TempoDesvioChegada,
           CAST(P.TempoParada AS SIGNED) AS TempoParada,
           CAST(IF(P.N = P.Qtd, 0, P.TempoDesvioSaida) AS SIGNED) AS TempoDesvioSaida,
           CAST(IF(P.N = 1, 0, P.TempoPercurso - P.Tempo0 + P.TempoDesvioChegada
                   + IFNULL(SUM(IF(P.N = 1, 0, P.TempoDesvioChegada) + P.TempoDesvioSaida + P.TempoParada)
                                OVER (ORDER BY P.N ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))
                AS SIGNED) AS TempoTotal
    FROM (SELECT V.*,
                 ROW_NUMBER() OVER (ORDER BY V.KmPercurso, V.ComplementoRota_Id) AS N,
                 COUNT(*) OVER () AS Qtd,
                 FIRST_VALUE(V.KmPercurso) OVER (ORDER BY V.KmPercurso, V.ComplementoRota_Id) AS Km0,
                 FIRST_VALUE(V.TempoPercurso) OVER (ORDER BY V.KmPercurso, V.ComplementoRota_Id) AS Tempo0
          FROM (SELECT W.ItinerarioLinhaRota_Id, W.ComplementoRota_Id, W.Seccionamento_Id, W.KmPercurso,
                       IFNULL(W.AjKmDesvioChegada, W.PdKmDesvioChegada) AS KmDesvioChegada,
                       IF(pData IS NULL, 0, IFNULL(W.AjKmParada, 0)) AS KmParada,
                       IFNULL(W.AjKmDesvioSaida, W.PdKmDesvioSaida) AS KmDesvioSaida,
                       W.TempoPercurso + IFNULL(W.AjTempoPercurso, 0) AS TempoPercurso,
                       IF(W.AjKmDesvioChegada IS NULL, W.PdTempoDesvioChegada + IFNULL(W.AjTempoDesvioChegada, 0),
                          IFNULL(W.AjTempoDesvioChegada, 0)) AS TempoDesvioChegada,
                       IF(pData IS NULL, 0, IFNULL(W.AjTempoParada, 0)) AS TempoParada,
                       IF(W.AjKmDesvioSaida IS NULL, W.PdTempoDesvioSaida + IFNULL(W.AjTempoDesvioSaida, 0),
                          IFNULL(W.AjTempoDesvioSaida, 0)) AS TempoDesvioSaida
                FROM (SELECT LinhaKmTempo.ItinerarioLinhaRota_Id, HorarioItem.ComplementoRota_Id,
                             ComplementoRota.Seccionamento_Id, LinhaKmTempo.KmPercurso,
                             IFNULL(LinhaKmTempo.TempoPercurso, 0) AS TempoPercurso,
                             -- The line passes a route point against the route's order when its
                             -- stretch and the direction disagree; the point's detours then swap.
                             IF(IFNULL((Final.KmPercurso >= Inicial.KmPercurso) = (Horario.Sentido = 'Ida'), 1),
                                ComplementoRota.KmDesvioChegada, ComplementoRota.KmDesvioSaida) AS PdKmDesvioChegada,
                             IF(IFNULL((Final.KmPercurso >= Inicial.KmPercurso) = (Horario.Sentido = 'Ida'), 1),
                                ComplementoRota.KmDesvioSaida, ComplementoRota.KmDesvioChegada) AS PdKmDesvioSaida,
                             IF(IFNULL((Final.KmPercurso >= Inicial.KmPercurso) = (Horario.Sentido = 'Ida'), 1),
                                ComplementoRota.TempoDesvioChegada, ComplementoRota.TempoDesvioSaida) AS PdTempoDesvioChegada,
                             IF(IFNULL((Final.KmPercurso >= Inicial.KmPercurso) = (Horario.Sentido = 'Ida'), 1),
                                ComplementoRota.TempoDesvioSaida, ComplementoRota.TempoDesvioChegada) AS PdTempoDesvioSaida,
                             Ajuste.KmDesvioChegada AS AjKmDesvioChegada, Ajuste.KmParada AS AjKmParada,
                             Ajuste.KmDesvioSaida AS AjKmDesvioSaida, Ajuste.TempoPercurso AS AjTempoPercurso,
                             Ajuste.TempoDesvioChegada AS AjTempoDesvioChegada, Ajuste.TempoParada AS AjTempoParada,
                             Ajuste.TempoDesvioSaida AS AjTempoDesvioSaida
                      FROM qbx.Horario
                      JOIN qbx.HorarioItem ON HorarioItem.Horario_Id = Horario.Id
                      JOIN qbx.ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id
                      JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
                      JOIN qbx.LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
                          AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                          AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id
                      LEFT JOIN qbx.ComplementoRota AS Inicial ON Inicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id
                      LEFT JOIN qbx.ComplementoRota AS Final ON Final.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id
                      LEFT JOIN qbx.HorarioKmTempoItem AS Ajuste ON Ajuste.HorarioKmTempo_Id = vKmTempo_Id
                          AND Ajuste.HorarioItem_Id = HorarioItem.Id
                      WHERE Horario.Id = pHorario_Id
                        AND (pData IS NULL OR EXISTS(
                                SELECT 1
                                FROM qbx.HorarioItemDetalhe
                                JOIN qbx.Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id
                                WHERE HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id
                                  AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= pData)
                                  AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= pData)
                                  AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel
                                                 WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)))) AS W) AS V) AS P;
END//

-- A schedule's stops with the newest km/time set, stop values 0, in Proc_KmTempoHorario.
CREATE OR REPLACE PROCEDURE qbx.Proc_KmTempoHorario(IN pHorario_Id INT)
    READS SQL DATA
BEGIN
    CALL qbx.Proc_KmTempoHorarioCalcular(pHorario_Id, NULL);
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_KmTempoHorario LIKE KmTempoHorarioCalculo;
    DELETE FROM Proc_KmTempoHorario;
    INSERT INTO Proc_KmTempoHorario SELECT * FROM KmTempoHorarioCalculo;
    DELETE FROM KmTempoHorarioCalculo;
END//

-- A schedule's stops in force on a date with the km/time set in force then, in
-- Proc_KmTempoHorarioData.
CREATE OR REPLACE PROCEDURE qbx.Proc_KmTempoHorarioData(IN pHorario_Id INT, IN pDataSaida DATE)
    READS SQL DATA
BEGIN
    CALL qbx.Proc_KmTempoHorarioCalcular(pHorario_Id, pDataSaida);
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_KmTempoHorarioData LIKE KmTempoHorarioCalculo;
    DELETE FROM Proc_KmTempoHorarioData;
    INSERT INTO Proc_KmTempoHorarioData SELECT * FROM KmTempoHorarioCalculo;
    DELETE FROM KmTempoHorarioCalculo;
END//

DELIMITER ;

-- Whether a trip may be listed: it exists and its current situation (the newest row; none is
-- "Normal") is "Normal", or "Cancelada", "Bloqueada" or "Concluída" with that flag set. The four
-- NULL arguments and the first and last flags are accepted for the callers' sake and ignored.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemOk(pViagem_Id INT, pArg1 INT, pArg2 INT, pArg3 INT, pArg4 INT,
                                             pFlag1 BOOL, pIncluirCancelada BOOL, pIncluirBloqueada BOOL,
                                             pIncluirConcluida BOOL, pFlag5 BOOL) RETURNS BOOL
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT CASE IFNULL((SELECT ViagemSituacao.Situacao FROM qbx.ViagemSituacao
                             WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                             ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal')
                   WHEN 'Normal' THEN TRUE
                   WHEN 'Cancelada' THEN IFNULL(pIncluirCancelada, FALSE)
                   WHEN 'Bloqueada' THEN IFNULL(pIncluirBloqueada, FALSE)
                   WHEN 'Concluída' THEN IFNULL(pIncluirConcluida, FALSE)
                   ELSE FALSE END
          FROM qbx.Viagem WHERE Viagem.Id = pViagem_Id), FALSE);

-- The kilometres of a line between two sections by their codes: along one of the line's
-- itinerary routes in the direction that carries the origin before the destination; NULL when
-- the line does not carry that stretch.
CREATE OR REPLACE FUNCTION qbx.Func_LinhaKmTotal(pCodLin VARCHAR(10), pCodOrig VARCHAR(10), pCodDes VARCHAR(10))
    RETURNS DECIMAL(12,1)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        -- Driven by the line and the two section codes, every step an index look-up.
        SELECT MIN(KmDestino.KmPercurso - KmOrigem.KmPercurso)
          FROM qbx.Linha
          STRAIGHT_JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          STRAIGHT_JOIN qbx.Seccionamento AS Origem ON Origem.Codigo = pCodOrig
          STRAIGHT_JOIN qbx.ComplementoRota AS CompOrigem ON CompOrigem.Seccionamento_Id = Origem.Id
          STRAIGHT_JOIN qbx.LinhaKmTempo AS KmOrigem ON KmOrigem.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND KmOrigem.ComplementoRota_Id = CompOrigem.Id
          STRAIGHT_JOIN qbx.Seccionamento AS Destino ON Destino.Codigo = pCodDes
          STRAIGHT_JOIN qbx.ComplementoRota AS CompDestino ON CompDestino.Seccionamento_Id = Destino.Id
          STRAIGHT_JOIN qbx.LinhaKmTempo AS KmDestino ON KmDestino.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND KmDestino.ComplementoRota_Id = CompDestino.Id AND KmDestino.Sentido = KmOrigem.Sentido
         WHERE Linha.Codigo = pCodLin AND KmDestino.KmPercurso > KmOrigem.KmPercurso);

-- The seats of a trip: the highest seat number of its own seat map, else of its schedule's; 0 for
-- no trip or no map.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemQtdPoltrona(pViagem_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT IFNULL(MAX(VizoPoltronaItem.Numero), 0)
              FROM qbx.Viagem
              JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
              JOIN qbx.VizoPoltronaItem
                ON VizoPoltronaItem.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
             WHERE Viagem.Id = pViagem_Id);
