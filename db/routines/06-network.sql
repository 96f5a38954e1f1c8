-- The offset in minutes of a locality at a moment: its own offset (local = standard + offset)
-- plus the difference of the daylight-saving period in force, each NULL counted as 0. A moment of
-- the standard clock (pLocal 0) is in a period when it lies between the period's start and end,
-- both included; a local moment (pLocal 1) when, turned back by both offsets of that period, it
-- does. Of the periods linked to the locality only the one that matches counts, whatever their
-- order. 0 for an unknown locality. Every conversion between the two clocks, in SQL and in the
-- program, goes through this rule.
CREATE OR REPLACE FUNCTION qbx.Func_FusoLocalidade(pLocalidade_Id INT, pMomento DATETIME, pLocal INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT IFNULL(Localidade.FusoHorario, 0) + IFNULL((
                   SELECT IFNULL(HorarioVerao.DiferencaFuso, 0)
                   FROM qbx.HorarioVeraoLocalidade
                   JOIN qbx.HorarioVerao ON HorarioVerao.Id = HorarioVeraoLocalidade.HorarioVerao_Id
                   WHERE HorarioVeraoLocalidade.Localidade_Id = Localidade.Id
                     AND IF(pLocal,
                            TIMESTAMPADD(MINUTE, -IFNULL(Localidade.FusoHorario, 0) - IFNULL(HorarioVerao.DiferencaFuso, 0),
                                         pMomento),
                            pMomento)
                         BETWEEN TIMESTAMP(HorarioVerao.DataInicial, HorarioVerao.HoraInicial)
                             AND TIMESTAMP(HorarioVerao.DataFinal, HorarioVerao.HoraFinal)
                   ORDER BY HorarioVerao.Id
                   LIMIT 1), 0)
        FROM qbx.Localidade
        WHERE Localidade.Id = pLocalidade_Id), 0);

-- The offset of a section's locality for a moment of the standard clock, and for a moment read as
-- local time at the section; 0 for an unknown section.
CREATE OR REPLACE FUNCTION qbx.Func_FusoSeccPadrao(pSeccionamento_Id INT, pDataHora DATETIME) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((SELECT qbx.Func_FusoLocalidade(Seccionamento.Localidade_Id, pDataHora, 0)
                   FROM qbx.Seccionamento WHERE Seccionamento.Id = pSeccionamento_Id), 0);

CREATE OR REPLACE FUNCTION qbx.Func_FusoSeccLocal(pSeccionamento_Id INT, pDataHora DATETIME) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((SELECT qbx.Func_FusoLocalidade(Seccionamento.Localidade_Id, pDataHora, 1)
                   FROM qbx.Seccionamento WHERE Seccionamento.Id = pSeccionamento_Id), 0);

-- The local date and time at a section for a moment of the standard clock (the server's), and the
-- standard moment for a local one. An unknown section or locality keeps the moment as it is.
CREATE OR REPLACE FUNCTION qbx.Func_HoraLocalSecc(pSeccionamento_Id INT, pDataHora DATETIME) RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN TIMESTAMPADD(MINUTE, qbx.Func_FusoSeccPadrao(pSeccionamento_Id, pDataHora), pDataHora);

CREATE OR REPLACE FUNCTION qbx.Func_HoraPadraoSecc(pSeccionamento_Id INT, pDataHora DATETIME) RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN TIMESTAMPADD(MINUTE, -qbx.Func_FusoSeccLocal(pSeccionamento_Id, pDataHora), pDataHora);

-- 1 when the two sections (by code) lie in the same state, 0 otherwise (also when one is unknown).
CREATE OR REPLACE FUNCTION qbx.Func_VerificaTrechoEstadual(pEmbarque_Codigo VARCHAR(10), pDesembarque_Codigo VARCHAR(10))
    RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(
        SELECT 1
        FROM qbx.Seccionamento AS Embarque
        JOIN qbx.Localidade AS LocEmbarque ON LocEmbarque.Id = Embarque.Localidade_Id
        JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Codigo = pDesembarque_Codigo
        JOIN qbx.Localidade AS LocDesembarque ON LocDesembarque.Id = Desembarque.Localidade_Id
        WHERE Embarque.Codigo = pEmbarque_Codigo
          AND LocEmbarque.UF_Id = LocDesembarque.UF_Id);

DELIMITER //

-- Regenerates the kilometre-and-time rows of the lines concerned (the lines with a stretch on the
-- route, the line, both, or every line when both are NULL): one row per stretch, route stop and
-- direction. "Ida" runs from the line's origin along its stretches in Id order, each from its
-- initial to its final stop (backwards when the final stop lies at a smaller kilometre); "Volta"
-- runs the same way back. KmPercurso is the distance from the start of the line in that
-- direction, KmTotal adds the detours of the stops passed and the arrival detour of the stop, and
-- TempoPercurso is the running time with the detours. Runs in the caller's transaction; the lines
-- regenerated are left in Proc_AtualizarLinhaKmTempo.
CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarLinhaKmTempo(IN pRota_Id INT, IN pLinha_Id INT)
    MODIFIES SQL DATA
BEGIN
    -- The kept tolls of the lines worked out once at the end, not at each row written.
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        SET @qbx_PedagioTrechoAdiado = NULL;
        RESIGNAL;
    END;
    SET @qbx_PedagioTrechoAdiado = 1;
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_AtualizarLinhaKmTempo (Linha_Id INT NOT NULL PRIMARY KEY);
    DELETE FROM Proc_AtualizarLinhaKmTempo;
    INSERT INTO Proc_AtualizarLinhaKmTempo (Linha_Id)
    SELECT Linha.Id
      FROM qbx.Linha
     WHERE (pLinha_Id IS NULL OR Linha.Id = pLinha_Id)
       AND (pRota_Id IS NULL OR EXISTS(SELECT 1 FROM qbx.ItinerarioLinhaRota
                                        WHERE ItinerarioLinhaRota.Linha_Id = Linha.Id
                                          AND ItinerarioLinhaRota.Rota_Id = pRota_Id));

    -- The rows of the lines' stretches, and those of stretches that no longer exist.
    DELETE FROM qbx.LinhaKmTempo
     WHERE LinhaKmTempo.ItinerarioLinhaRota_Id IN (
               SELECT ItinerarioLinhaRota.Id
                 FROM qbx.ItinerarioLinhaRota
                 JOIN Proc_AtualizarLinhaKmTempo ON Proc_AtualizarLinhaKmTempo.Linha_Id = ItinerarioLinhaRota.Linha_Id)
        OR NOT EXISTS(SELECT 1 FROM qbx.ItinerarioLinhaRota WHERE ItinerarioLinhaRota.Id = LinhaKmTempo.ItinerarioLinhaRota_Id);

    INSERT INTO qbx.LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, KmTotal, TempoPercurso)
    SELECT Parada.Trecho_Id, Parada.ComplementoRota_Id, Parada.Sentido, Parada.Km,
           Parada.Km + Parada.DesvioChegadaKm
               + IFNULL(SUM(Parada.DesvioChegadaKm + Parada.DesvioSaidaKm)
                            OVER (PARTITION BY Parada.Linha_Id, Parada.Sentido ORDER BY Parada.Ordem1, Parada.Ordem2
                                  ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0),
           Parada.Tempo + Parada.DesvioChegadaTempo
               + IFNULL(SUM(Parada.DesvioChegadaTempo + Parada.DesvioSaidaTempo)
                            OVER (PARTITION BY Parada.Linha_Id, Parada.Sentido ORDER BY Parada.Ordem1, Parada.Ordem2
                                  ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
      FROM (SELECT Trecho.Linha_Id, Trecho.Id AS Trecho_Id, ComplementoRota.Id AS ComplementoRota_Id, Sentido.Sentido,
                   -- Along the route the stop is reached ascending when the stretch and the direction agree.
                   IF(Sentido.Sentido = 'Ida',
                      Trecho.KmAntes + ABS(ComplementoRota.KmPercurso - Trecho.KmInicial),
                      Trecho.KmLinha - Trecho.KmAntes - ABS(ComplementoRota.KmPercurso - Trecho.KmInicial)) AS Km,
                   IF(Sentido.Sentido = 'Ida',
                      Trecho.TempoAntes + ABS(ComplementoRota.TempoPercurso - Trecho.TempoInicial),
                      Trecho.TempoLinha - Trecho.TempoAntes - ABS(ComplementoRota.TempoPercurso - Trecho.TempoInicial)) AS Tempo,
                   IF((Trecho.KmFinal >= Trecho.KmInicial) = (Sentido.Sentido = 'Ida'),
                      ComplementoRota.KmDesvioChegada, ComplementoRota.KmDesvioSaida) AS DesvioChegadaKm,
                   IF((Trecho.KmFinal >= Trecho.KmInicial) = (Sentido.Sentido = 'Ida'),
                      ComplementoRota.KmDesvioSaida, ComplementoRota.KmDesvioChegada) AS DesvioSaidaKm,
                   IF((Trecho.KmFinal >= Trecho.KmInicial) = (Sentido.Sentido = 'Ida'),
                      ComplementoRota.TempoDesvioChegada, ComplementoRota.TempoDesvioSaida) AS DesvioChegadaTempo,
                   IF((Trecho.KmFinal >= Trecho.KmInicial) = (Sentido.Sentido = 'Ida'),
                      ComplementoRota.TempoDesvioSaida, ComplementoRota.TempoDesvioChegada) AS DesvioSaidaTempo,
                   IF(Sentido.Sentido = 'Ida', Trecho.Id, -Trecho.Id) AS Ordem1,
                   IF((Trecho.KmFinal >= Trecho.KmInicial) = (Sentido.Sentido = 'Ida'),
                      ComplementoRota.KmPercurso, -ComplementoRota.KmPercurso) AS Ordem2
              FROM (SELECT Itinerario.Id, Itinerario.Linha_Id, Itinerario.Rota_Id, Itinerario.KmInicial, Itinerario.KmFinal,
                           Itinerario.TempoInicial,
                           SUM(ABS(Itinerario.KmFinal - Itinerario.KmInicial))
                               OVER (PARTITION BY Itinerario.Linha_Id ORDER BY Itinerario.Id)
                               - ABS(Itinerario.KmFinal - Itinerario.KmInicial) AS KmAntes,
                           SUM(ABS(Itinerario.KmFinal - Itinerario.KmInicial)) OVER (PARTITION BY Itinerario.Linha_Id) AS KmLinha,
                           SUM(ABS(Itinerario.TempoFinal - Itinerario.TempoInicial))
                               OVER (PARTITION BY Itinerario.Linha_Id ORDER BY Itinerario.Id)
                               - ABS(Itinerario.TempoFinal - Itinerario.TempoInicial) AS TempoAntes,
                           SUM(ABS(Itinerario.TempoFinal - Itinerario.TempoInicial))
                               OVER (PARTITION BY Itinerario.Linha_Id) AS TempoLinha
                      FROM (SELECT ItinerarioLinhaRota.Id, ItinerarioLinhaRota.Linha_Id, ItinerarioLinhaRota.Rota_Id,
                                   Inicial.KmPercurso AS KmInicial, Final.KmPercurso AS KmFinal,
                                   Inicial.TempoPercurso AS TempoInicial, Final.TempoPercurso AS TempoFinal
                              FROM Proc_AtualizarLinhaKmTempo
                              JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Proc_AtualizarLinhaKmTempo.Linha_Id
                              JOIN qbx.ComplementoRota AS Inicial ON Inicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id
                              JOIN qbx.ComplementoRota AS Final ON Final.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id) AS Itinerario
                   ) AS Trecho
              JOIN qbx.ComplementoRota ON ComplementoRota.Rota_Id = Trecho.Rota_Id
                   AND ComplementoRota.KmPercurso BETWEEN LEAST(Trecho.KmInicial, Trecho.KmFinal)
                                                      AND GREATEST(Trecho.KmInicial, Trecho.KmFinal)
              CROSS JOIN (SELECT 'Ida' AS Sentido UNION ALL SELECT 'Volta') AS Sentido
           ) AS Parada;
    SET @qbx_PedagioTrechoAdiado = NULL;
    IF pRota_Id IS NULL AND pLinha_Id IS NULL THEN
        CALL qbx.Proc_AtualizarPedagioTrecho(NULL);
    ELSE
        FOR Afetada IN (SELECT Proc_AtualizarLinhaKmTempo.Linha_Id FROM Proc_AtualizarLinhaKmTempo
                         WHERE EXISTS (SELECT 1 FROM qbx.LinhaPracaPedagio
                                        WHERE LinhaPracaPedagio.Linha_Id = Proc_AtualizarLinhaKmTempo.Linha_Id)) DO
            CALL qbx.Proc_AtualizarPedagioTrecho(Afetada.Linha_Id);
        END FOR;
    END IF;
END //

DELIMITER ;

DELIMITER //

-- The toll of a journey on a line from one section to another in one direction ("Ida" or "Volta")
-- on a date (today when NULL): the plazas allocated to the line's toll points that lie from the
-- boarding section up to, not including, the alighting one along the line's kilometres of that
-- direction, so that the tolls of two following journeys add up to the toll of the whole; each
-- plaza at its value of that direction in force on the date, the sum times the authority's toll
-- index when it keeps one (the index serves every vehicle type), rounded to cents. NULL when the
-- alighting section does not follow the boarding one on the line in that direction. The toll query
-- (Proc_ConsPedagio) works it out the same way for many stretches at once.
CREATE OR REPLACE FUNCTION qbx.Func_ConsPedagio(pLinha_Id INT, pTipoVeiculo_Id INT, pInicial_Codigo VARCHAR(10),
                                                pFinal_Codigo VARCHAR(10), pSentido VARCHAR(10), pData DATE)
    RETURNS DECIMAL(15,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_ConsPedagioTrecho(
        pLinha_Id, (SELECT Seccionamento.Id FROM qbx.Seccionamento WHERE Seccionamento.Codigo = pInicial_Codigo),
        (SELECT Seccionamento.Id FROM qbx.Seccionamento WHERE Seccionamento.Codigo = pFinal_Codigo), pSentido, pData) //

-- Func_ConsPedagio by the sections' ids, for the fare look-up that has them already.
CREATE OR REPLACE FUNCTION qbx.Func_ConsPedagioTrecho(pLinha_Id INT, pInicial_Id INT, pFinal_Id INT,
                                                      pSentido VARCHAR(10), pData DATE)
    RETURNS DECIMAL(15,4)
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vData DATE DEFAULT IFNULL(pData, CURRENT_DATE);
    DECLARE vKmInicial DECIMAL(12,2);
    DECLARE vKmFinal DECIMAL(12,2);
    -- Two statements, each planned again at every call: the toll query and the fare look-up call this
    -- for every itinerary. The boarding section at its first place on the line in that direction
    -- and the alighting one at its first place after it, as the first pair of places in that
    -- order: a place after any of the boarding section's places is after its first. As one
    -- statement (the places in a derived row) it costs the server as much.
    SELECT MIN(Embarque.KmPercurso), MIN(Desembarque.KmPercurso) INTO vKmInicial, vKmFinal
      FROM qbx.ComplementoRota AS ComplEmbarque
      JOIN qbx.ItinerarioLinhaRota AS RotaEmbarque ON RotaEmbarque.Rota_Id = ComplEmbarque.Rota_Id
           AND RotaEmbarque.Linha_Id = pLinha_Id
      JOIN qbx.LinhaKmTempo AS Embarque ON Embarque.ItinerarioLinhaRota_Id = RotaEmbarque.Id
           AND Embarque.Sentido = pSentido AND Embarque.ComplementoRota_Id = ComplEmbarque.Id
      JOIN qbx.ComplementoRota AS ComplDesembarque ON ComplDesembarque.Seccionamento_Id = pFinal_Id
      JOIN qbx.ItinerarioLinhaRota AS RotaDesembarque ON RotaDesembarque.Rota_Id = ComplDesembarque.Rota_Id
           AND RotaDesembarque.Linha_Id = pLinha_Id
      JOIN qbx.LinhaKmTempo AS Desembarque ON Desembarque.ItinerarioLinhaRota_Id = RotaDesembarque.Id
           AND Desembarque.Sentido = pSentido AND Desembarque.ComplementoRota_Id = ComplDesembarque.Id
           AND Desembarque.KmPercurso > Embarque.KmPercurso
     WHERE ComplEmbarque.Seccionamento_Id = pInicial_Id;
    IF vKmFinal IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN (
        SELECT ROUND(IFNULL(SUM(IF(pSentido = 'Volta', Valor.ValorVolta, Valor.ValorIda)), 0)
                     * IFNULL((SELECT IF(PoderConcedente.PedagioIndice > 0, PoderConcedente.PedagioIndice, 1)
                                 FROM qbx.Linha
                                 LEFT JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
                                WHERE Linha.Id = pLinha_Id), 1), 2)
          FROM qbx.LinhaPracaPedagio
          JOIN qbx.LinhaPracaPedagioItem ON LinhaPracaPedagioItem.LinhaPracaPedagio_Id = LinhaPracaPedagio.Id
          JOIN qbx.PracaPedagioItem AS Valor ON Valor.Id = (
                   SELECT PracaPedagioItem.Id
                     FROM qbx.PracaPedagioItem
                    WHERE PracaPedagioItem.PracaPedagio_Id = LinhaPracaPedagioItem.PracaPedagio_Id
                      AND PracaPedagioItem.DataVigencia <= vData
                    ORDER BY PracaPedagioItem.DataVigencia DESC, PracaPedagioItem.Id DESC
                    LIMIT 1)
         WHERE LinhaPracaPedagio.Linha_Id = pLinha_Id
           AND EXISTS (
                   SELECT 1
                     FROM qbx.ItinerarioLinhaRota
                     JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                          AND LinhaKmTempo.Sentido = pSentido
                     JOIN qbx.ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
                    WHERE ItinerarioLinhaRota.Linha_Id = pLinha_Id
                      AND ComplementoRota.Seccionamento_Id = LinhaPracaPedagio.Seccionamento_Id
                      AND LinhaKmTempo.KmPercurso >= vKmInicial AND LinhaKmTempo.KmPercurso < vKmFinal));
END //

-- The kept tolls of a line (every line when NULL) worked out again from their sources, by the rules
-- of Func_ConsPedagioTrecho for every ordered pair of its sections and every date a value of its
-- plazas starts: the outbound toll when the alighting section follows the boarding one outbound,
-- else the return toll; a row only where the sum changes. A line without toll points keeps none.
CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarPedagioTrecho(IN pLinha_Id INT)
    MODIFIES SQL DATA
BEGIN
    DELETE FROM qbx.PedagioTrecho WHERE pLinha_Id IS NULL OR PedagioTrecho.Linha_Id = pLinha_Id;
    INSERT INTO qbx.PedagioTrecho (Linha_Id, SeccionamentoEmbarque_Id, SeccionamentoDesembarque_Id, DataVigencia,
                                   Pedagio, Fim)
    WITH Linhas AS (
        SELECT DISTINCT LinhaPracaPedagio.Linha_Id
          FROM qbx.LinhaPracaPedagio
         WHERE pLinha_Id IS NULL OR LinhaPracaPedagio.Linha_Id = pLinha_Id),
    -- The line's places each way (0 outbound, 1 back); DaRota when the place's stop is on the
    -- stretch's own route, as the kilometres of the boarding and alighting sections need.
    Lugar AS (
        SELECT ItinerarioLinhaRota.Linha_Id,
               CASE WHEN LinhaKmTempo.Sentido = 'Ida' THEN 0 WHEN LinhaKmTempo.Sentido = 'Volta' THEN 1 END AS Sentido,
               ComplementoRota.Seccionamento_Id, LinhaKmTempo.KmPercurso AS Km,
               IFNULL(ComplementoRota.Rota_Id = ItinerarioLinhaRota.Rota_Id, 0) AS DaRota
          FROM Linhas
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linhas.Linha_Id
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
          JOIN qbx.ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
         WHERE LinhaKmTempo.Sentido IN ('Ida', 'Volta')),
    Embarque AS (
        SELECT Lugar.Linha_Id, Lugar.Sentido, Lugar.Seccionamento_Id, MIN(Lugar.Km) AS KmInicial
          FROM Lugar
         WHERE Lugar.DaRota
         GROUP BY Lugar.Linha_Id, Lugar.Sentido, Lugar.Seccionamento_Id),
    -- Each boarding section's first place and the alighting section's first place after it; of
    -- the two ways, the outbound one when there is one.
    Par AS (
        SELECT Trecho.*
          FROM (SELECT Embarque.Linha_Id, Embarque.Sentido, Embarque.Seccionamento_Id AS Embarque_Id,
                       Desembarque.Seccionamento_Id AS Desembarque_Id, Embarque.KmInicial,
                       MIN(Desembarque.Km) AS KmFinal,
                       MIN(Embarque.Sentido) OVER (PARTITION BY Embarque.Linha_Id, Embarque.Seccionamento_Id,
                                                                Desembarque.Seccionamento_Id) AS SentidoEscolhido
                  FROM Embarque
                  JOIN Lugar AS Desembarque ON Desembarque.Linha_Id = Embarque.Linha_Id
                       AND Desembarque.Sentido = Embarque.Sentido AND Desembarque.DaRota
                       AND Desembarque.Km > Embarque.KmInicial
                 GROUP BY Embarque.Linha_Id, Embarque.Sentido, Embarque.Seccionamento_Id,
                          Desembarque.Seccionamento_Id, Embarque.KmInicial) AS Trecho
         WHERE Trecho.Sentido = Trecho.SentidoEscolhido),
    -- The toll points passed: a place of the point's section from the boarding place up to, not
    -- including, the alighting one.
    Passado AS (
        SELECT DISTINCT Par.Linha_Id, Par.Embarque_Id, Par.Desembarque_Id, Par.Sentido, Ponto.Id AS Ponto_Id
          FROM Par
          JOIN qbx.LinhaPracaPedagio AS Ponto ON Ponto.Linha_Id = Par.Linha_Id
          JOIN Lugar ON Lugar.Linha_Id = Par.Linha_Id AND Lugar.Sentido = Par.Sentido
               AND Lugar.Seccionamento_Id = Ponto.Seccionamento_Id
               AND Lugar.Km >= Par.KmInicial AND Lugar.Km < Par.KmFinal),
    -- Each point's plazas at their values in force from every date one of the line's plazas
    -- changes value (the newest not after it, the last by id on one date).
    Data AS (
        SELECT DISTINCT Ponto.Linha_Id, PracaPedagioItem.DataVigencia
          FROM Linhas
          JOIN qbx.LinhaPracaPedagio AS Ponto ON Ponto.Linha_Id = Linhas.Linha_Id
          JOIN qbx.LinhaPracaPedagioItem ON LinhaPracaPedagioItem.LinhaPracaPedagio_Id = Ponto.Id
          JOIN qbx.PracaPedagioItem ON PracaPedagioItem.PracaPedagio_Id = LinhaPracaPedagioItem.PracaPedagio_Id),
    Valor AS (
        SELECT Vigente.Ponto_Id, Vigente.DataVigencia, SUM(Vigente.ValorIda) AS ValorIda,
               SUM(Vigente.ValorVolta) AS ValorVolta
          FROM (SELECT Ponto.Id AS Ponto_Id, Data.DataVigencia, PracaPedagioItem.ValorIda, PracaPedagioItem.ValorVolta,
                       ROW_NUMBER() OVER (PARTITION BY Ponto.Id, LinhaPracaPedagioItem.PracaPedagio_Id, Data.DataVigencia
                                          ORDER BY PracaPedagioItem.DataVigencia DESC, PracaPedagioItem.Id DESC) AS N
                  FROM Data
                  JOIN qbx.LinhaPracaPedagio AS Ponto ON Ponto.Linha_Id = Data.Linha_Id
                  JOIN qbx.LinhaPracaPedagioItem ON LinhaPracaPedagioItem.LinhaPracaPedagio_Id = Ponto.Id
                  JOIN qbx.PracaPedagioItem ON PracaPedagioItem.PracaPedagio_Id = LinhaPracaPedagioItem.PracaPedagio_Id
                       AND PracaPedagioItem.DataVigencia <= Data.DataVigencia) AS Vigente
         WHERE Vigente.N = 1
         GROUP BY Vigente.Ponto_Id, Vigente.DataVigencia),
    Soma AS (
        SELECT Passado.Linha_Id, Passado.Embarque_Id, Passado.Desembarque_Id, Valor.DataVigencia,
               SUM(IF(Passado.Sentido = 1, Valor.ValorVolta, Valor.ValorIda)) AS Pedagio
          FROM Passado
          JOIN Valor ON Valor.Ponto_Id = Passado.Ponto_Id
         GROUP BY Passado.Linha_Id, Passado.Embarque_Id, Passado.Desembarque_Id, Valor.DataVigencia)
    SELECT Mudanca.Linha_Id, Mudanca.Embarque_Id, Mudanca.Desembarque_Id, Mudanca.DataVigencia, Mudanca.Pedagio,
           LEAD(Mudanca.DataVigencia) OVER (PARTITION BY Mudanca.Linha_Id, Mudanca.Embarque_Id, Mudanca.Desembarque_Id
                                            ORDER BY Mudanca.DataVigencia)
      FROM (SELECT Soma.*, LAG(Soma.Pedagio) OVER (PARTITION BY Soma.Linha_Id, Soma.Embarque_Id, Soma.Desembarque_Id
                                                   ORDER BY Soma.DataVigencia) AS Anterior
              FROM Soma) AS Mudanca
     WHERE Mudanca.Anterior IS NULL OR Mudanca.Anterior <> Mudanca.Pedagio;
END //

-- The kept tolls of the lines of one or two toll points, of the points charging one or two plazas,
-- of one or two stretches of a line and of the stretches that have a place at a route stop: the
-- lines a trigger's change reaches, each worked out again once; those without toll points keep none.
CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarPedagioPonto(IN pPonto_Id INT, IN pOutroPonto_Id INT)
    MODIFIES SQL DATA
BEGIN
    FOR Afetada IN (SELECT DISTINCT LinhaPracaPedagio.Linha_Id FROM qbx.LinhaPracaPedagio
                     WHERE LinhaPracaPedagio.Id IN (pPonto_Id, pOutroPonto_Id)) DO
        CALL qbx.Proc_AtualizarPedagioTrecho(Afetada.Linha_Id);
    END FOR;
END //

CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarPedagioPraca(IN pPraca_Id INT, IN pOutraPraca_Id INT)
    MODIFIES SQL DATA
BEGIN
    FOR Afetada IN (SELECT DISTINCT LinhaPracaPedagio.Linha_Id
                      FROM qbx.LinhaPracaPedagioItem
                      JOIN qbx.LinhaPracaPedagio ON LinhaPracaPedagio.Id = LinhaPracaPedagioItem.LinhaPracaPedagio_Id
                     WHERE LinhaPracaPedagioItem.PracaPedagio_Id IN (pPraca_Id, pOutraPraca_Id)) DO
        CALL qbx.Proc_AtualizarPedagioTrecho(Afetada.Linha_Id);
    END FOR;
END //

CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarPedagioItinerario(IN pItinerario_Id INT, IN pOutroItinerario_Id INT)
    MODIFIES SQL DATA
BEGIN
    FOR Afetada IN (SELECT DISTINCT ItinerarioLinhaRota.Linha_Id
                      FROM qbx.ItinerarioLinhaRota
                     WHERE ItinerarioLinhaRota.Id IN (pItinerario_Id, pOutroItinerario_Id)
                       AND EXISTS (SELECT 1 FROM qbx.LinhaPracaPedagio
                                    WHERE LinhaPracaPedagio.Linha_Id = ItinerarioLinhaRota.Linha_Id)) DO
        CALL qbx.Proc_AtualizarPedagioTrecho(Afetada.Linha_Id);
    END FOR;
END //

CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarPedagioParada(IN pComplementoRota_Id INT)
    MODIFIES SQL DATA
BEGIN
    FOR Afetada IN (SELECT DISTINCT ItinerarioLinhaRota.Linha_Id
                      FROM qbx.LinhaKmTempo
                      JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Id = LinhaKmTempo.ItinerarioLinhaRota_Id
                     WHERE LinhaKmTempo.ComplementoRota_Id = pComplementoRota_Id
                       AND EXISTS (SELECT 1 FROM qbx.LinhaPracaPedagio
                                    WHERE LinhaPracaPedagio.Linha_Id = ItinerarioLinhaRota.Linha_Id)) DO
        CALL qbx.Proc_AtualizarPedagioTrecho(Afetada.Linha_Id);
    END FOR;
END //

-- The kept tolls follow their sources: a toll point, a plaza charged at it, a plaza's value, and
-- the places of a line that has toll points (its stops' kilometres, the stop of a place, the
-- route of a stretch). Proc_AtualizarLinhaKmTempo writes a line's places in bulk and works the
-- tolls out once after (@qbx_PedagioTrechoAdiado set meanwhile).
CREATE OR REPLACE TRIGGER qbx.TRG_LinhaPracaPedagio_Pedagio_Inc AFTER INSERT ON qbx.LinhaPracaPedagio FOR EACH ROW
    CALL qbx.Proc_AtualizarPedagioTrecho(NEW.Linha_Id) //
CREATE OR REPLACE TRIGGER qbx.TRG_LinhaPracaPedagio_Pedagio_Alt AFTER UPDATE ON qbx.LinhaPracaPedagio FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarPedagioTrecho(NEW.Linha_Id);
    IF OLD.Linha_Id <> NEW.Linha_Id THEN
        CALL qbx.Proc_AtualizarPedagioTrecho(OLD.Linha_Id);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_LinhaPracaPedagio_Pedagio_Exc AFTER DELETE ON qbx.LinhaPracaPedagio FOR EACH ROW
    CALL qbx.Proc_AtualizarPedagioTrecho(OLD.Linha_Id) //

CREATE OR REPLACE TRIGGER qbx.TRG_LinhaPracaPedagioItem_Pedagio_Inc AFTER INSERT ON qbx.LinhaPracaPedagioItem
    FOR EACH ROW
    CALL qbx.Proc_AtualizarPedagioPonto(NEW.LinhaPracaPedagio_Id, NULL) //
CREATE OR REPLACE TRIGGER qbx.TRG_LinhaPracaPedagioItem_Pedagio_Alt AFTER UPDATE ON qbx.LinhaPracaPedagioItem
    FOR EACH ROW
    CALL qbx.Proc_AtualizarPedagioPonto(NEW.LinhaPracaPedagio_Id, OLD.LinhaPracaPedagio_Id) //
CREATE OR REPLACE TRIGGER qbx.TRG_LinhaPracaPedagioItem_Pedagio_Exc AFTER DELETE ON qbx.LinhaPracaPedagioItem
    FOR EACH ROW
    CALL qbx.Proc_AtualizarPedagioPonto(OLD.LinhaPracaPedagio_Id, NULL) //

CREATE OR REPLACE TRIGGER qbx.TRG_PracaPedagioItem_Pedagio_Inc AFTER INSERT ON qbx.PracaPedagioItem FOR EACH ROW
    CALL qbx.Proc_AtualizarPedagioPraca(NEW.PracaPedagio_Id, NULL) //
CREATE OR REPLACE TRIGGER qbx.TRG_PracaPedagioItem_Pedagio_Alt AFTER UPDATE ON qbx.PracaPedagioItem FOR EACH ROW
    CALL qbx.Proc_AtualizarPedagioPraca(NEW.PracaPedagio_Id, OLD.PracaPedagio_Id) //
CREATE OR REPLACE TRIGGER qbx.TRG_PracaPedagioItem_Pedagio_Exc AFTER DELETE ON qbx.PracaPedagioItem FOR EACH ROW
    CALL qbx.Proc_AtualizarPedagioPraca(OLD.PracaPedagio_Id, NULL) //

-- A line's places are written in bulk by fixtures and imports too: a line without toll points
-- costs each row one look-up, not a call.
CREATE OR REPLACE TRIGGER qbx.TRG_LinhaKmTempo_Pedagio_Inc AFTER INSERT ON qbx.LinhaKmTempo FOR EACH ROW
BEGIN
    IF @qbx_PedagioTrechoAdiado IS NULL
       AND EXISTS (SELECT 1 FROM qbx.ItinerarioLinhaRota
                     JOIN qbx.LinhaPracaPedagio ON LinhaPracaPedagio.Linha_Id = ItinerarioLinhaRota.Linha_Id
                    WHERE ItinerarioLinhaRota.Id = NEW.ItinerarioLinhaRota_Id) THEN
        CALL qbx.Proc_AtualizarPedagioItinerario(NEW.ItinerarioLinhaRota_Id, NULL);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_LinhaKmTempo_Pedagio_Alt AFTER UPDATE ON qbx.LinhaKmTempo FOR EACH ROW
BEGIN
    -- The running time and the detours do not move a toll.
    IF @qbx_PedagioTrechoAdiado IS NULL
       AND NOT (OLD.ItinerarioLinhaRota_Id <=> NEW.ItinerarioLinhaRota_Id
                AND OLD.ComplementoRota_Id <=> NEW.ComplementoRota_Id AND OLD.Sentido <=> NEW.Sentido
                AND OLD.KmPercurso <=> NEW.KmPercurso)
       AND EXISTS (SELECT 1 FROM qbx.ItinerarioLinhaRota
                     JOIN qbx.LinhaPracaPedagio ON LinhaPracaPedagio.Linha_Id = ItinerarioLinhaRota.Linha_Id
                    WHERE ItinerarioLinhaRota.Id IN (NEW.ItinerarioLinhaRota_Id, OLD.ItinerarioLinhaRota_Id)) THEN
        CALL qbx.Proc_AtualizarPedagioItinerario(NEW.ItinerarioLinhaRota_Id, OLD.ItinerarioLinhaRota_Id);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_LinhaKmTempo_Pedagio_Exc AFTER DELETE ON qbx.LinhaKmTempo FOR EACH ROW
BEGIN
    IF @qbx_PedagioTrechoAdiado IS NULL
       AND EXISTS (SELECT 1 FROM qbx.ItinerarioLinhaRota
                     JOIN qbx.LinhaPracaPedagio ON LinhaPracaPedagio.Linha_Id = ItinerarioLinhaRota.Linha_Id
                    WHERE ItinerarioLinhaRota.Id = OLD.ItinerarioLinhaRota_Id) THEN
        CALL qbx.Proc_AtualizarPedagioItinerario(OLD.ItinerarioLinhaRota_Id, NULL);
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_ItinerarioLinhaRota_Pedagio_Alt AFTER UPDATE ON qbx.ItinerarioLinhaRota FOR EACH ROW
BEGIN
    IF NOT (OLD.Linha_Id <=> NEW.Linha_Id AND OLD.Rota_Id <=> NEW.Rota_Id) THEN
        IF EXISTS (SELECT 1 FROM qbx.LinhaPracaPedagio WHERE LinhaPracaPedagio.Linha_Id = NEW.Linha_Id) THEN
            CALL qbx.Proc_AtualizarPedagioTrecho(NEW.Linha_Id);
        END IF;
        IF OLD.Linha_Id <> NEW.Linha_Id
           AND EXISTS (SELECT 1 FROM qbx.LinhaPracaPedagio WHERE LinhaPracaPedagio.Linha_Id = OLD.Linha_Id) THEN
            CALL qbx.Proc_AtualizarPedagioTrecho(OLD.Linha_Id);
        END IF;
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_ItinerarioLinhaRota_Pedagio_Exc AFTER DELETE ON qbx.ItinerarioLinhaRota FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM qbx.LinhaPracaPedagio WHERE LinhaPracaPedagio.Linha_Id = OLD.Linha_Id) THEN
        CALL qbx.Proc_AtualizarPedagioTrecho(OLD.Linha_Id);
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_ComplementoRota_Pedagio_Alt AFTER UPDATE ON qbx.ComplementoRota FOR EACH ROW
BEGIN
    IF NOT (OLD.Seccionamento_Id <=> NEW.Seccionamento_Id AND OLD.Rota_Id <=> NEW.Rota_Id)
       AND EXISTS (SELECT 1 FROM qbx.LinhaKmTempo
                     JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Id = LinhaKmTempo.ItinerarioLinhaRota_Id
                     JOIN qbx.LinhaPracaPedagio ON LinhaPracaPedagio.Linha_Id = ItinerarioLinhaRota.Linha_Id
                    WHERE LinhaKmTempo.ComplementoRota_Id = NEW.Id) THEN
        CALL qbx.Proc_AtualizarPedagioParada(NEW.Id);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_ComplementoRota_Pedagio_Exc AFTER DELETE ON qbx.ComplementoRota FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM qbx.LinhaKmTempo
                 JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Id = LinhaKmTempo.ItinerarioLinhaRota_Id
                 JOIN qbx.LinhaPracaPedagio ON LinhaPracaPedagio.Linha_Id = ItinerarioLinhaRota.Linha_Id
                WHERE LinhaKmTempo.ComplementoRota_Id = OLD.Id) THEN
        CALL qbx.Proc_AtualizarPedagioParada(OLD.Id);
    END IF;
END //

-- The toll of a journey as the fare look-up charges it: the kept toll of the two sections in force
-- on the date (today when NULL) times the line's authority's toll index, rounded to cents; 0 when
-- the line keeps none for them.
CREATE OR REPLACE FUNCTION qbx.Func_PedagioTrecho(pLinha_Id INT, pEmbarque_Id INT, pDesembarque_Id INT, pData DATE)
    RETURNS DECIMAL(15,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN ROUND(IFNULL((SELECT PedagioTrecho.Pedagio
                           FROM qbx.PedagioTrecho
                          WHERE PedagioTrecho.Linha_Id = pLinha_Id
                            AND PedagioTrecho.SeccionamentoEmbarque_Id = pEmbarque_Id
                            AND PedagioTrecho.SeccionamentoDesembarque_Id = pDesembarque_Id
                            AND PedagioTrecho.DataVigencia <= IFNULL(pData, CURRENT_DATE)
                          ORDER BY PedagioTrecho.DataVigencia DESC
                          LIMIT 1), 0)
                 * IFNULL((SELECT IF(PoderConcedente.PedagioIndice > 0, PoderConcedente.PedagioIndice, 1)
                             FROM qbx.Linha
                             LEFT JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
                            WHERE Linha.Id = pLinha_Id), 1), 2) //

-- The toll query: the itineraries of the lines that the filter admits (a company, an authority, a
-- line, sections at either end of the itinerary, a vehicle type; NULL admits any), each with its
-- toll both ways on the date (today when NULL), by the rules of Func_ConsPedagio: Ida from the
-- initial to the final section, Volta back. In Proc_ConsPedagio, with the vehicle type's id and
-- the order of the query (Ordem_Poder, Linha_Codigo, Ordem_Tipo, Ordem_Posicao). The tolls do not
-- depend on the type: several types are best asked at once. The sums are the kept ones
-- (PedagioTrecho), which hold the outbound toll of a pair whose alighting section follows
-- outbound, else the return one: only whether each end follows the other is worked out here.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsPedagio(
    IN pEmpresa_Codigo VARCHAR(10), IN pPoderConcedente_Id INT, IN pLinha_Codigo VARCHAR(10),
    IN pSeccInicial_Codigo VARCHAR(10), IN pSeccFinal_Codigo VARCHAR(10), IN pTipoVeiculo_Id INT, IN pData DATE)
    MODIFIES SQL DATA
BEGIN
    DECLARE vData DATE DEFAULT IFNULL(pData, CURRENT_DATE);
    -- The result and the work tables are kept for the session and emptied at each call, as
    -- Proc_ConsTarifa's: the query asks once per vehicle type, and creating them is dearer than
    -- their rows.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsPedagio (
        Linha_Codigo VARCHAR(10) NULL,
        Linha_Id INT NULL,
        TipoVeiculo_Id INT NULL,
        TipoVeiculo_Descricao VARCHAR(30) NULL,
        Linha_Descricao VARCHAR(210) NULL,
        SeccInicial_Codigo VARCHAR(10) NULL,
        SeccInicial_Nome VARCHAR(100) NULL,
        SeccFinal_Codigo VARCHAR(10) NULL,
        SeccFinal_Nome VARCHAR(100) NULL,
        Ordem_Poder VARCHAR(100) NULL,
        Ordem_Tipo VARCHAR(100) NULL,
        Ordem_Posicao INT NULL,
        PedagioIda DECIMAL(15,4) NULL,
        PedagioVolta DECIMAL(15,4) NULL,
        KEY IX_Proc_ConsPedagio (Linha_Id, SeccInicial_Codigo, SeccFinal_Codigo)) ENGINE=MEMORY;
    DELETE FROM Proc_ConsPedagio;
    -- The itineraries the filter admits, once whatever their vehicle types: an itinerary is one
    -- per line and pair of sections, so no row needs a DISTINCT; a line with two codes of its
    -- company or two prefixes of one type counts once. With the line's toll index.
    CREATE TEMPORARY TABLE IF NOT EXISTS ItinerarioPedagioConsulta (
        Linha_Id INT NOT NULL,
        Linha_Codigo VARCHAR(10) NULL,
        Linha_Descricao VARCHAR(210) NULL,
        SeccInicial_Id INT NOT NULL,
        SeccInicial_Codigo VARCHAR(10) NULL,
        SeccInicial_Nome VARCHAR(100) NULL,
        SeccFinal_Id INT NOT NULL,
        SeccFinal_Codigo VARCHAR(10) NULL,
        SeccFinal_Nome VARCHAR(100) NULL,
        Ordem_Poder VARCHAR(100) NULL,
        Ordem_Posicao INT NULL,
        Indice DECIMAL(15,4) NOT NULL,
        KEY IX_ItinerarioPedagioConsulta (Linha_Id)) ENGINE=MEMORY;
    DELETE FROM ItinerarioPedagioConsulta;
    INSERT INTO ItinerarioPedagioConsulta
    SELECT Linha.Id, Linha.Codigo, CONCAT(SeccInicialLinha.Nome, ' x ', SeccFinalLinha.Nome), SeccInicial.Id,
           SeccInicial.Codigo, SeccInicial.Nome, SeccFinal.Id, SeccFinal.Codigo, SeccFinal.Nome,
           PoderConcedente.Descricao, ItinerarioLinha.Position,
           IF(PoderConcedente.PedagioIndice > 0, PoderConcedente.PedagioIndice, 1)
      FROM qbx.ItinerarioLinha
      JOIN qbx.Seccionamento AS SeccInicial ON SeccInicial.Id = ItinerarioLinha.SeccionamentoInicial_Id
      JOIN qbx.Seccionamento AS SeccFinal ON SeccFinal.Id = ItinerarioLinha.SeccionamentoFinal_Id
      JOIN qbx.Linha ON Linha.Id = ItinerarioLinha.Linha_Id
      JOIN qbx.Seccionamento AS SeccInicialLinha ON SeccInicialLinha.Id = Linha.SeccionamentoOrigem_Id
      JOIN qbx.Seccionamento AS SeccFinalLinha ON SeccFinalLinha.Id = Linha.SeccionamentoDestino_Id
      JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
     WHERE (pPoderConcedente_Id IS NULL OR PoderConcedente.Id = pPoderConcedente_Id)
       AND (pLinha_Codigo IS NULL OR Linha.Codigo = pLinha_Codigo)
       AND (pSeccInicial_Codigo IS NULL OR pSeccInicial_Codigo IN (SeccInicial.Codigo, SeccFinal.Codigo))
       AND (pSeccFinal_Codigo IS NULL OR pSeccFinal_Codigo IN (SeccInicial.Codigo, SeccFinal.Codigo))
       AND EXISTS (SELECT 1 FROM qbx.PessoaEmpresa AS Empresa
                    WHERE Empresa.Pessoa_Id = Linha.Pessoa_Id
                      AND (pEmpresa_Codigo IS NULL OR Empresa.Codigo = pEmpresa_Codigo))
       AND EXISTS (SELECT 1
                     FROM qbx.PrefixoLinha
                     JOIN qbx.VeiculoPoderConcedente
                          ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
                     JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
                    WHERE PrefixoLinha.Linha_Id = Linha.Id
                      AND (pTipoVeiculo_Id IS NULL OR TipoVeiculo.Id = pTipoVeiculo_Id));
    -- The first and the last kilometre of each section of the lines each way, among its places on
    -- the stretch's own route: the alighting section follows the boarding one when its last place
    -- lies past the boarding section's first, as Func_ConsPedagioTrecho finds it.
    CREATE TEMPORARY TABLE IF NOT EXISTS ExtremoPedagioConsulta (
        Linha_Id INT NOT NULL,
        Sentido VARCHAR(10) NOT NULL,
        Seccionamento_Id INT NOT NULL,
        KmPrimeiro DECIMAL(12,2) NOT NULL,
        KmUltimo DECIMAL(12,2) NOT NULL,
        PRIMARY KEY (Linha_Id, Sentido, Seccionamento_Id)) ENGINE=MEMORY;
    DELETE FROM ExtremoPedagioConsulta;
    INSERT INTO ExtremoPedagioConsulta
    SELECT ItinerarioLinhaRota.Linha_Id, LinhaKmTempo.Sentido, ComplementoRota.Seccionamento_Id,
           MIN(LinhaKmTempo.KmPercurso), MAX(LinhaKmTempo.KmPercurso)
      FROM (SELECT DISTINCT Linha_Id FROM ItinerarioPedagioConsulta) AS Linha
      JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Linha_Id
      JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
      JOIN qbx.ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
           AND ComplementoRota.Rota_Id = ItinerarioLinhaRota.Rota_Id
     WHERE LinhaKmTempo.Sentido IN ('Ida', 'Volta')
     GROUP BY ItinerarioLinhaRota.Linha_Id, LinhaKmTempo.Sentido, ComplementoRota.Seccionamento_Id;
    -- Each pair's kept toll in force on the date: its newest row not after it (none, no toll).
    CREATE TEMPORARY TABLE IF NOT EXISTS VigentePedagioConsulta (
        Linha_Id INT NOT NULL,
        Embarque_Id INT NOT NULL,
        Desembarque_Id INT NOT NULL,
        Pedagio DECIMAL(20,4) NOT NULL,
        PRIMARY KEY (Linha_Id, Embarque_Id, Desembarque_Id)) ENGINE=MEMORY;
    DELETE FROM VigentePedagioConsulta;
    INSERT INTO VigentePedagioConsulta
    SELECT Ultimo.Linha_Id, Ultimo.Embarque_Id, Ultimo.Desembarque_Id, PedagioTrecho.Pedagio
      FROM (SELECT PedagioTrecho.Linha_Id, PedagioTrecho.SeccionamentoEmbarque_Id AS Embarque_Id,
                   PedagioTrecho.SeccionamentoDesembarque_Id AS Desembarque_Id,
                   MAX(PedagioTrecho.DataVigencia) AS DataVigencia
              FROM (SELECT DISTINCT Linha_Id FROM ItinerarioPedagioConsulta) AS Linha
              STRAIGHT_JOIN qbx.PedagioTrecho ON PedagioTrecho.Linha_Id = Linha.Linha_Id
                    AND PedagioTrecho.DataVigencia <= vData
             GROUP BY PedagioTrecho.Linha_Id, PedagioTrecho.SeccionamentoEmbarque_Id,
                      PedagioTrecho.SeccionamentoDesembarque_Id) AS Ultimo
      STRAIGHT_JOIN qbx.PedagioTrecho ON PedagioTrecho.Linha_Id = Ultimo.Linha_Id
           AND PedagioTrecho.SeccionamentoEmbarque_Id = Ultimo.Embarque_Id
           AND PedagioTrecho.SeccionamentoDesembarque_Id = Ultimo.Desembarque_Id
           AND PedagioTrecho.DataVigencia = Ultimo.DataVigencia;
    -- Each itinerary once per vehicle type of its line's prefixes, with both ways' tolls (none
    -- where the end does not follow): outbound the kept toll always, since the final section
    -- follows outbound; back the kept one too unless the initial section also follows the final
    -- one outbound (a line passing a section twice), whose kept toll is then the outbound one and
    -- the return toll is worked out apart. The types (a handful) joined last.
    INSERT INTO Proc_ConsPedagio (Linha_Codigo, Linha_Id, TipoVeiculo_Id, TipoVeiculo_Descricao, Linha_Descricao,
                                  SeccInicial_Codigo, SeccInicial_Nome, SeccFinal_Codigo, SeccFinal_Nome, Ordem_Poder,
                                  Ordem_Tipo, Ordem_Posicao, PedagioIda, PedagioVolta)
    SELECT STRAIGHT_JOIN Itinerario.Linha_Codigo, Itinerario.Linha_Id, Tipo.Id, Tipo.Descricao_Reduzida,
           Itinerario.Linha_Descricao, Itinerario.SeccInicial_Codigo, Itinerario.SeccInicial_Nome,
           Itinerario.SeccFinal_Codigo, Itinerario.SeccFinal_Nome, Itinerario.Ordem_Poder, Tipo.Descricao_Empresa,
           Itinerario.Ordem_Posicao, Itinerario.PedagioIda, Itinerario.PedagioVolta
      FROM (SELECT Itinerario.*,
                   IF(IdaFinal.KmUltimo > IdaInicial.KmPrimeiro,
                      ROUND(IFNULL(MantidoIda.Pedagio, 0) * Itinerario.Indice, 2), NULL) AS PedagioIda,
                   IF(VoltaInicial.KmUltimo > VoltaFinal.KmPrimeiro,
                      IF(IdaInicial.KmUltimo > IdaFinal.KmPrimeiro,
                         qbx.Func_ConsPedagioTrecho(Itinerario.Linha_Id, Itinerario.SeccFinal_Id,
                                                    Itinerario.SeccInicial_Id, 'Volta', vData),
                         ROUND(IFNULL(MantidoVolta.Pedagio, 0) * Itinerario.Indice, 2)), NULL) AS PedagioVolta
              FROM ItinerarioPedagioConsulta AS Itinerario
              LEFT JOIN ExtremoPedagioConsulta AS IdaInicial ON IdaInicial.Linha_Id = Itinerario.Linha_Id
                   AND IdaInicial.Sentido = 'Ida' AND IdaInicial.Seccionamento_Id = Itinerario.SeccInicial_Id
              LEFT JOIN ExtremoPedagioConsulta AS IdaFinal ON IdaFinal.Linha_Id = Itinerario.Linha_Id
                   AND IdaFinal.Sentido = 'Ida' AND IdaFinal.Seccionamento_Id = Itinerario.SeccFinal_Id
              LEFT JOIN ExtremoPedagioConsulta AS VoltaInicial ON VoltaInicial.Linha_Id = Itinerario.Linha_Id
                   AND VoltaInicial.Sentido = 'Volta' AND VoltaInicial.Seccionamento_Id = Itinerario.SeccInicial_Id
              LEFT JOIN ExtremoPedagioConsulta AS VoltaFinal ON VoltaFinal.Linha_Id = Itinerario.Linha_Id
                   AND VoltaFinal.Sentido = 'Volta' AND VoltaFinal.Seccionamento_Id = Itinerario.SeccFinal_Id
              LEFT JOIN VigentePedagioConsulta AS MantidoIda ON MantidoIda.Linha_Id = Itinerario.Linha_Id
                   AND MantidoIda.Embarque_Id = Itinerario.SeccInicial_Id
                   AND MantidoIda.Desembarque_Id = Itinerario.SeccFinal_Id
              LEFT JOIN VigentePedagioConsulta AS MantidoVolta ON MantidoVolta.Linha_Id = Itinerario.Linha_Id
                   AND MantidoVolta.Embarque_Id = Itinerario.SeccFinal_Id
                   AND MantidoVolta.Desembarque_Id = Itinerario.SeccInicial_Id) AS Itinerario
      JOIN (SELECT DISTINCT Linha.Linha_Id, TipoVeiculo.Id, TipoVeiculo.Descricao_Reduzida,
                   TipoVeiculo.Descricao_Empresa
              FROM (SELECT DISTINCT Linha_Id FROM ItinerarioPedagioConsulta) AS Linha
              JOIN qbx.PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Linha_Id
              JOIN qbx.VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
              JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
             WHERE pTipoVeiculo_Id IS NULL OR TipoVeiculo.Id = pTipoVeiculo_Id) AS Tipo
           ON Tipo.Linha_Id = Itinerario.Linha_Id;
END //

DELIMITER ;

-- A line's description by its code, as the statements name it after the code: its origin's
-- name, " X ", its destination's; NULL for an unknown code.
CREATE OR REPLACE FUNCTION qbx.Func_LinhaDescricao(pLinha_Codigo VARCHAR(10)) RETURNS VARCHAR(120)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT CONCAT(IFNULL(Origem.Nome, ''), ' X ', IFNULL(Destino.Nome, ''))
              FROM qbx.Linha
              LEFT JOIN qbx.Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
              LEFT JOIN qbx.Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
             WHERE Linha.Codigo = pLinha_Codigo
             LIMIT 1);

-- The kept tolls of every line, worked out again at each load: the triggers keep them from here on.
CALL qbx.Proc_AtualizarPedagioTrecho(NULL);
