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

-- A schedule's stops with their sections and their route km along the line in the schedule's
-- direction (NULL where the line's km/time table lacks the stop).
CREATE OR REPLACE ALGORITHM = MERGE VIEW qbx.View_HorarioItem AS
SELECT HorarioItem.Horario_Id,
       Seccionamento.Id AS Seccionamento_Id,
       Seccionamento.Codigo AS Seccionamento_Codigo,
       Seccionamento.Nome AS Seccionamento_Nome,
       LinhaKmTempo.KmPercurso AS LinhaKmTempo_KmPercurso
FROM qbx.HorarioItem
JOIN qbx.Horario ON Horario.Id = HorarioItem.Horario_Id
JOIN qbx.ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id
JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
LEFT JOIN (qbx.ItinerarioLinhaRota
           JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id)
       ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
      AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id
      AND LinhaKmTempo.Sentido = Horario.Sentido
      AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id;

DELIMITER //

-- A departure's stops as the seat-map engine lists them, their section codes comma-separated: a
-- trip's stops by TempoTotal, a schedule's stops in force on the date by LinhaKmTempo.KmPercurso
-- in its direction. NULL when it has none. A stop's position is its index in this list.
CREATE OR REPLACE FUNCTION qbx.Func_ParadasPartida(pViagem_Id INT, pHorario_Id INT, pData DATE) RETURNS TEXT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IF(IFNULL(pViagem_Id, 0) <> 0,
        (SELECT GROUP_CONCAT(Seccionamento.Codigo ORDER BY ViagemItem.TempoTotal, ViagemItem.Id SEPARATOR ',')
           FROM qbx.ViagemItem
           JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
           JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          WHERE ViagemItem.Viagem_Id = pViagem_Id),
        (SELECT STRAIGHT_JOIN GROUP_CONCAT(Seccionamento.Codigo ORDER BY LinhaKmTempo.KmPercurso, HorarioItem.Id SEPARATOR ',')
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
                -- A stop that ends one stretch and begins the next has a row in each: the first counts.
                AND NOT EXISTS(SELECT 1
                                 FROM qbx.ItinerarioLinhaRota AS TrechoAnterior
                                 JOIN qbx.LinhaKmTempo AS KmAnterior ON KmAnterior.ItinerarioLinhaRota_Id = TrechoAnterior.Id
                                WHERE TrechoAnterior.Linha_Id = ItinerarioLinhaRota.Linha_Id
                                  AND TrechoAnterior.Id < ItinerarioLinhaRota.Id
                                  AND KmAnterior.ComplementoRota_Id = LinhaKmTempo.ComplementoRota_Id
                                  AND KmAnterior.Sentido = LinhaKmTempo.Sentido)
          WHERE Horario.Id = pHorario_Id
            AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= pData)
            AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= pData)
            AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id))) //

-- The zero-based position of a stop (its first occurrence) in a list of Func_ParadasPartida; a
-- NULL code gives the last position. NULL when the code is no stop.
CREATE OR REPLACE FUNCTION qbx.Func_PosicaoParada(pParadas TEXT, pCodigo VARCHAR(10)) RETURNS INT
    DETERMINISTIC NO SQL
    RETURN IF(pCodigo IS NULL, CHAR_LENGTH(pParadas) - CHAR_LENGTH(REPLACE(pParadas, ',', '')),
              NULLIF(FIND_IN_SET(pCodigo, pParadas), 0) - 1) //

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
    DECLARE vParadas TEXT DEFAULT qbx.Func_ParadasPartida(pViagem_Id, pHorario_Id, pData);
    DECLARE a INT DEFAULT IFNULL(qbx.Func_PosicaoParada(vParadas, pEmbarque), -1);
    DECLARE b INT DEFAULT IFNULL(qbx.Func_PosicaoParada(vParadas, pDesembarque), -1);
    DECLARE c INT DEFAULT IFNULL(qbx.Func_PosicaoParada(vParadas, pMarcacaoEmbarque), 0);
    DECLARE d INT DEFAULT IFNULL(qbx.Func_PosicaoParada(vParadas, pMarcacaoDesembarque),
                                 IFNULL(qbx.Func_PosicaoParada(vParadas, NULL), -1));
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
        -- One pass over the stops: the first matching stop's time less the reference stop's (the
        -- first stop's when the reference section is no stop).
        (SELECT STRAIGHT_JOIN
                CAST(SUBSTRING_INDEX(GROUP_CONCAT(IF(pCodigo IS NULL OR Seccionamento.Codigo = pCodigo,
                                                     LinhaKmTempo.TempoPercurso, NULL)
                                                  ORDER BY LinhaKmTempo.KmPercurso, HorarioItem.Id), ',', 1) AS SIGNED)
                - IFNULL(MIN(IF(ComplementoRota.Seccionamento_Id = Horario.Seccionamento_Id_Referencia,
                                LinhaKmTempo.TempoPercurso, NULL)),
                         CAST(SUBSTRING_INDEX(GROUP_CONCAT(LinhaKmTempo.TempoPercurso
                                                           ORDER BY LinhaKmTempo.KmPercurso, HorarioItem.Id), ',', 1)
                              AS SIGNED))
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
            AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id))) //

-- Whether a schedule runs on a date by its frequencies: a dated run always; otherwise a frequency
-- in force on the date (no cancelled period) whose weekday flag is set, or whose holiday rule is
-- "Incluir" on a holiday, and whose rule is not "Excluir" on a holiday. Holidays are national or
-- of the state of the line's granting authority. The sale checks call it; the search (Proc_ConsHorarios)
-- writes the same rule out for all its departures at once.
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

DELIMITER //

-- The stops of the schedules without a trip among Proc_ConsHorarios' candidates, by the rules of
-- Func_ParadasPartida and Func_PartidaMinutos, added to its stop rows (ParadaConsHorarios). A
-- procedure of its own, so that a search without such a schedule does not compile it: a session
-- compiles the routines it calls at its first call and again at the next, since creating the
-- work tables empties the session's compiled routines, and this step is a sixth of the search's
-- compiling.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsHorariosParadasHorario(IN pDataViagem DATE)
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS ParadaHorarioConsHorarios (
        Horario_Id INT NOT NULL,
        KmPercurso DECIMAL(12,2) NOT NULL,
        Item INT NOT NULL,
        Codigo VARCHAR(10) NULL,
        TempoPercurso INT NOT NULL,
        Referencia INT NOT NULL,
        DataInicial DATE NULL,
        DataFinal DATE NULL,
        KEY IX_ParadaHorarioConsHorarios (Horario_Id)) ENGINE=MEMORY;
    DELETE FROM ParadaHorarioConsHorarios;
    -- The line's km, running time and stop of each route item, once per line and direction of
    -- the candidate schedules: one look-up in memory for each schedule stop in place of four.
    CREATE TEMPORARY TABLE IF NOT EXISTS KmConsHorarios (
        Linha_Id INT NOT NULL,
        Sentido VARCHAR(10) NOT NULL,
        ComplementoRota_Id INT NOT NULL,
        KmPercurso DECIMAL(12,2) NOT NULL,
        TempoPercurso INT NOT NULL,
        Seccionamento_Id INT NULL,
        Codigo VARCHAR(10) NULL,
        KEY IX_KmConsHorarios (Linha_Id, Sentido, ComplementoRota_Id)) ENGINE=MEMORY;
    DELETE FROM KmConsHorarios;
    INSERT INTO KmConsHorarios
    SELECT Linha.Linha_Id, Linha.Sentido, LinhaKmTempo.ComplementoRota_Id, LinhaKmTempo.KmPercurso,
           LinhaKmTempo.TempoPercurso, ComplementoRota.Seccionamento_Id, Seccionamento.Codigo
      FROM (SELECT DISTINCT Horario.Linha_Id, Horario.Sentido
              FROM CandidatoConsHorarios AS Candidato
              JOIN qbx.Horario ON Horario.Id = Candidato.Horario_Id
             WHERE Candidato.Viagem_Id = 0) AS Linha
      JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Linha_Id
      JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.Sentido = Linha.Sentido
      JOIN qbx.ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
      JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id;
    INSERT INTO ParadaHorarioConsHorarios
    SELECT STRAIGHT_JOIN Horario.Id, Km.KmPercurso, HorarioItem.Id, Km.Codigo, Km.TempoPercurso,
           Km.Seccionamento_Id <=> Horario.Seccionamento_Id_Referencia, Vigencia.DataInicial, Vigencia.DataFinal
      FROM (SELECT DISTINCT Horario_Id FROM CandidatoConsHorarios WHERE Viagem_Id = 0) AS Candidato
      JOIN qbx.Horario ON Horario.Id = Candidato.Horario_Id
      JOIN qbx.HorarioItem ON HorarioItem.Horario_Id = Horario.Id
      JOIN KmConsHorarios AS Km ON Km.Linha_Id = Horario.Linha_Id AND Km.Sentido = Horario.Sentido
           AND Km.ComplementoRota_Id = HorarioItem.ComplementoRota_Id
      JOIN qbx.HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id
      JOIN qbx.Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id
     WHERE (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= DATE_ADD(pDataViagem, INTERVAL 1 DAY))
       AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= DATE_ADD(pDataViagem, INTERVAL -2 DAY))
       AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id);
    UPDATE CandidatoConsHorarios AS Partida
       SET Partida.Grupo = IF(NOT EXISTS(SELECT 1 FROM ParadaHorarioConsHorarios AS Parada
                                          WHERE Parada.Horario_Id = Partida.Horario_Id
                                            AND NOT ((Parada.DataInicial IS NULL
                                                      OR Parada.DataInicial <= DATE_ADD(pDataViagem, INTERVAL -2 DAY))
                                                     AND (Parada.DataFinal IS NULL
                                                          OR Parada.DataFinal >= DATE_ADD(pDataViagem, INTERVAL 1 DAY)))),
                              -Partida.Horario_Id, Partida.Id)
     WHERE Partida.Viagem_Id = 0;
    INSERT INTO ParadaConsHorarios
    SELECT Parada.Partida,
           ROW_NUMBER() OVER (PARTITION BY Parada.Partida ORDER BY Parada.Ordem, Parada.Item),
           Parada.Codigo, Parada.Chegada, Parada.Saida, Parada.Referencia
      FROM (SELECT Partida.Id AS Partida, Parada.KmPercurso AS Ordem, Parada.Item, Parada.Codigo,
                   Parada.TempoPercurso AS Chegada, Parada.TempoPercurso AS Saida, Parada.Referencia
              FROM CandidatoConsHorarios AS Partida
              JOIN ParadaHorarioConsHorarios AS Parada ON Parada.Horario_Id = Partida.Horario_Id
             WHERE Partida.Viagem_Id = 0 AND Partida.Grupo > 0
               AND (Parada.DataInicial IS NULL OR Parada.DataInicial <= Partida.DataSaida)
               AND (Parada.DataFinal IS NULL OR Parada.DataFinal >= Partida.DataSaida)
            UNION ALL
            SELECT -Parada.Horario_Id, Parada.KmPercurso, Parada.Item, Parada.Codigo, Parada.TempoPercurso,
                   Parada.TempoPercurso, Parada.Referencia
              FROM ParadaHorarioConsHorarios AS Parada
             WHERE Parada.Horario_Id IN (SELECT -Grupo FROM CandidatoConsHorarios WHERE Grupo < 0))
           AS Parada;
END //

-- The connection rows of Proc_ConsHorarios, added to its result, by the rules written out there.
-- A procedure of its own, compiled only by a search between two stops some connection joins (as
-- Proc_ConsHorariosParadasHorario; a fifth of the search's compiling).
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsHorariosConexoes(IN pDataViagem DATE, IN pOrigem VARCHAR(10),
                                                         IN pDestino VARCHAR(10), IN pLinha VARCHAR(10),
                                                         IN pSentido VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    INSERT INTO Proc_ConsHorarios
    SELECT STRAIGHT_JOIN Conexao.Horario_Id, Conexao.Viagem_Id, Conexao.Conexao_Id, Conexao.Descricao,
           Conexao.DataSaida, Conexao.HoraSaida,
           DATE(TIMESTAMP(Conexao.DataSaida, Conexao.HoraSaida) + INTERVAL Conexao.MinutosInicial MINUTE),
           TIME(TIMESTAMP(Conexao.DataSaida, Conexao.HoraSaida) + INTERVAL Conexao.MinutosInicial MINUTE),
           Conexao.Sentido, Conexao.Tipo, Linha.Id, Linha.Codigo,
           CONCAT(IFNULL(Origem.Nome, ''), ' x ', IFNULL(Destino.Nome, '')), Linha.Tipo, 0,
           PessoaEmpresa.Codigo, IFNULL(NULLIF(Pessoa.NomeUsual, ''), Pessoa.Nome),
           TipoVeiculo.Id, TipoVeiculo.Descricao_Empresa, TipoVeiculo.Descricao_Reduzida, TipoVeiculo.Descricao_Reduzida,
           TipoVeiculo.CategoriaZVD,
           TIME(TIMESTAMP(Conexao.DataSaida, Conexao.HoraSaida) + INTERVAL Conexao.MinutosEmbarque MINUTE),
           DATE(TIMESTAMP(Conexao.DataSaida, Conexao.HoraSaida) + INTERVAL Conexao.MinutosChegada MINUTE),
           TIME(TIMESTAMP(Conexao.DataSaida, Conexao.HoraSaida) + INTERVAL Conexao.MinutosChegada MINUTE),
           Conexao.MinutosChegada - Conexao.MinutosEmbarque
      FROM (SELECT STRAIGHT_JOIN Trecho.Conexao_Id, ViagemPrimeiro.Horario_Id, ViagemPrimeiro.Id AS Viagem_Id,
                   CONCAT(IFNULL(Inicial.Nome, '?'), ' x ', IFNULL(Final.Nome, '?')) AS Descricao,
                   ViagemPrimeiro.DataSaida, ViagemPrimeiro.HoraSaida, ViagemPrimeiro.Tipo,
                   HorarioPrimeiro.Sentido, HorarioPrimeiro.Linha_Id,
                   IFNULL(ViagemPrimeiro.TipoVeiculo_Id, HorarioPrimeiro.TipoVeiculo_Id) AS TipoVeiculo_Id,
                   (SELECT Parada.TempoTotal - IFNULL(Referencia.TempoTotal, 0) - IFNULL(Referencia.TempoParada, 0)
                           + Parada.TempoParada
                      FROM qbx.ViagemItem AS Parada
                      JOIN qbx.ComplementoRota ON ComplementoRota.Id = Parada.ComplementoRota_Id
                      JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                      LEFT JOIN (qbx.ViagemItem AS Referencia
                                 JOIN qbx.ComplementoRota AS ReferenciaRota
                                   ON ReferenciaRota.Id = Referencia.ComplementoRota_Id)
                             ON Referencia.Viagem_Id = Parada.Viagem_Id
                            AND ReferenciaRota.Seccionamento_Id = HorarioPrimeiro.Seccionamento_Id_Referencia
                     WHERE Parada.Viagem_Id = ViagemPrimeiro.Id AND (pOrigem IS NULL OR Seccionamento.Codigo = pOrigem)
                     ORDER BY Parada.TempoTotal, Parada.Id
                     LIMIT 1) AS MinutosEmbarque,
                   (SELECT Parada.TempoTotal - IFNULL(Referencia.TempoTotal, 0) - IFNULL(Referencia.TempoParada, 0)
                           + Parada.TempoParada
                      FROM qbx.ViagemItem AS Parada
                      LEFT JOIN (qbx.ViagemItem AS Referencia
                                 JOIN qbx.ComplementoRota AS ReferenciaRota
                                   ON ReferenciaRota.Id = Referencia.ComplementoRota_Id)
                             ON Referencia.Viagem_Id = Parada.Viagem_Id
                            AND ReferenciaRota.Seccionamento_Id = HorarioPrimeiro.Seccionamento_Id_Referencia
                     WHERE Parada.Viagem_Id = ViagemPrimeiro.Id
                     ORDER BY Parada.TempoTotal, Parada.Id
                     LIMIT 1) AS MinutosInicial,
                   TIMESTAMPDIFF(MINUTE,
                       TIMESTAMPADD(MINUTE,
                           -(IFNULL(LocalPrimeiro.FusoHorario, 0) + IFNULL((
                               SELECT IFNULL(HorarioVerao.DiferencaFuso, 0)
                                 FROM qbx.HorarioVeraoLocalidade
                                 JOIN qbx.HorarioVerao ON HorarioVerao.Id = HorarioVeraoLocalidade.HorarioVerao_Id
                                WHERE HorarioVeraoLocalidade.Localidade_Id = LocalPrimeiro.Id
                                  AND TIMESTAMPADD(MINUTE, -IFNULL(LocalPrimeiro.FusoHorario, 0)
                                                           - IFNULL(HorarioVerao.DiferencaFuso, 0),
                                                   TIMESTAMP(ViagemPrimeiro.DataSaida, ViagemPrimeiro.HoraSaida))
                                      BETWEEN TIMESTAMP(HorarioVerao.DataInicial, HorarioVerao.HoraInicial)
                                          AND TIMESTAMP(HorarioVerao.DataFinal, HorarioVerao.HoraFinal)
                                ORDER BY HorarioVerao.Id
                                LIMIT 1), 0)),
                           TIMESTAMP(ViagemPrimeiro.DataSaida, ViagemPrimeiro.HoraSaida)),
                       TIMESTAMPADD(MINUTE,
                           -(IFNULL(LocalUltimo.FusoHorario, 0) + IFNULL((
                               SELECT IFNULL(HorarioVerao.DiferencaFuso, 0)
                                 FROM qbx.HorarioVeraoLocalidade
                                 JOIN qbx.HorarioVerao ON HorarioVerao.Id = HorarioVeraoLocalidade.HorarioVerao_Id
                                WHERE HorarioVeraoLocalidade.Localidade_Id = LocalUltimo.Id
                                  AND TIMESTAMPADD(MINUTE, -IFNULL(LocalUltimo.FusoHorario, 0)
                                                           - IFNULL(HorarioVerao.DiferencaFuso, 0),
                                                   TIMESTAMP(ViagemUltimo.DataSaida, ViagemUltimo.HoraSaida))
                                      BETWEEN TIMESTAMP(HorarioVerao.DataInicial, HorarioVerao.HoraInicial)
                                          AND TIMESTAMP(HorarioVerao.DataFinal, HorarioVerao.HoraFinal)
                                ORDER BY HorarioVerao.Id
                                LIMIT 1), 0)),
                           TIMESTAMP(ViagemUltimo.DataSaida, ViagemUltimo.HoraSaida)))
                   + (SELECT Parada.TempoTotal - IFNULL(Referencia.TempoTotal, 0) - IFNULL(Referencia.TempoParada, 0)
                        FROM qbx.ViagemItem AS Parada
                        JOIN qbx.ComplementoRota ON ComplementoRota.Id = Parada.ComplementoRota_Id
                        JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                        LEFT JOIN (qbx.ViagemItem AS Referencia
                                   JOIN qbx.ComplementoRota AS ReferenciaRota
                                     ON ReferenciaRota.Id = Referencia.ComplementoRota_Id)
                               ON Referencia.Viagem_Id = Parada.Viagem_Id
                              AND ReferenciaRota.Seccionamento_Id = HorarioUltimo.Seccionamento_Id_Referencia
                       WHERE Parada.Viagem_Id = ViagemUltimo.Id
                         AND (pDestino IS NULL OR Seccionamento.Codigo = pDestino)
                       ORDER BY Parada.TempoTotal, Parada.Id
                       LIMIT 1) AS MinutosChegada
              FROM (SELECT HorarioConexao.Id AS Conexao_Id, MIN(HorarioConexaoTrecho.Id) AS Primeiro_Id,
                           MAX(HorarioConexaoTrecho.Id) AS Ultimo_Id
                      FROM qbx.HorarioConexao
                      JOIN qbx.HorarioConexaoTrecho ON HorarioConexaoTrecho.HorarioConexao_Id = HorarioConexao.Id
                     WHERE HorarioConexao.Confirmado = 1
                       AND NOT IFNULL((SELECT HorarioConexaoSituacao.Situacao FROM qbx.HorarioConexaoSituacao
                                        WHERE HorarioConexaoSituacao.HorarioConexao_Id = HorarioConexao.Id
                                        ORDER BY HorarioConexaoSituacao.Id DESC LIMIT 1) = 'Cancelada', 0)
                     GROUP BY HorarioConexao.Id) AS Trecho
              JOIN qbx.HorarioConexaoTrecho AS Primeiro ON Primeiro.Id = Trecho.Primeiro_Id
              JOIN qbx.HorarioConexaoTrecho AS Ultimo ON Ultimo.Id = Trecho.Ultimo_Id
              JOIN qbx.Seccionamento AS Inicial
                ON Inicial.Id = Primeiro.Seccionamento_Id_Inicial AND Inicial.Codigo <=> pOrigem
              JOIN qbx.Seccionamento AS Final ON Final.Id = Ultimo.Seccionamento_Id_Final AND Final.Codigo <=> pDestino
              JOIN qbx.Viagem AS ViagemPrimeiro ON ViagemPrimeiro.Id = Primeiro.Viagem_Id
              JOIN qbx.Horario AS HorarioPrimeiro ON HorarioPrimeiro.Id = ViagemPrimeiro.Horario_Id
              JOIN qbx.Linha AS LinhaPrimeiro ON LinhaPrimeiro.Id = HorarioPrimeiro.Linha_Id
              JOIN qbx.Viagem AS ViagemUltimo ON ViagemUltimo.Id = Ultimo.Viagem_Id
              JOIN qbx.Horario AS HorarioUltimo ON HorarioUltimo.Id = ViagemUltimo.Horario_Id
              JOIN qbx.Linha AS LinhaUltimo ON LinhaUltimo.Id = HorarioUltimo.Linha_Id
              LEFT JOIN qbx.Seccionamento AS ReferenciaPrimeiro
                     ON ReferenciaPrimeiro.Id = IFNULL(HorarioPrimeiro.Seccionamento_Id_Referencia,
                                                       LinhaPrimeiro.SeccionamentoOrigem_Id)
              LEFT JOIN qbx.Localidade AS LocalPrimeiro ON LocalPrimeiro.Id = ReferenciaPrimeiro.Localidade_Id
              LEFT JOIN qbx.Seccionamento AS ReferenciaUltimo
                     ON ReferenciaUltimo.Id = IFNULL(HorarioUltimo.Seccionamento_Id_Referencia,
                                                     LinhaUltimo.SeccionamentoOrigem_Id)
              LEFT JOIN qbx.Localidade AS LocalUltimo ON LocalUltimo.Id = ReferenciaUltimo.Localidade_Id
             WHERE (pLinha IS NULL OR LinhaPrimeiro.Codigo = pLinha)
               AND (pSentido IS NULL OR HorarioPrimeiro.Sentido = pSentido)
             -- Kept a table of its own, so that each minute count is worked out once a connection.
             LIMIT 18446744073709551615) AS Conexao
      JOIN qbx.Linha ON Linha.Id = Conexao.Linha_Id
      LEFT JOIN qbx.Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
      LEFT JOIN qbx.Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
      LEFT JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
      LEFT JOIN qbx.Pessoa ON Pessoa.Id = Linha.Pessoa_Id
      LEFT JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = Conexao.TipoVeiculo_Id
     WHERE DATE(TIMESTAMP(Conexao.DataSaida, Conexao.HoraSaida) + INTERVAL Conexao.MinutosEmbarque MINUTE) = pDataViagem;
END //

-- The departures between two stops whose boarding falls on the travel date: the confirmed trips,
-- and the confirmed schedules on the dates they have no confirmed regular trip (Viagem_Id 0),
-- that stop at the boarding stop and later at the alighting stop (NULL boarding and alighting
-- stops mean the origin and destination). Linha, HoraSaida (the departure at the reference
-- section) and Sentido filter when given. The Incluir* flags at 0 leave out, by the rules the
-- sale checks apply: departures of a stopped schedule, blocked ones (other than for the internet
-- only), cancelled ones, concluded trips, and those off their schedule's frequency; trips of kind
-- "Extra" or "Deslocamento" are judged by their own situation alone. Times are taken from the
-- stops: HoraViagem at the boarding stop, the arrival at the alighting stop, TempoViagem in minutes.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsHorarios(
    IN pDataViagem DATE, IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10), IN pEmbarque VARCHAR(10),
    IN pDesembarque VARCHAR(10), IN pIncluirParalisado INT, IN pIncluirBloqueado INT, IN pIncluirCancelado INT,
    IN pIncluirConcluido INT, IN pIncluirSemFreq INT, IN pLinha VARCHAR(10), IN pHoraSaida TIME, IN pSentido VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    DECLARE vEmbarque VARCHAR(10) DEFAULT IFNULL(NULLIF(pEmbarque, ''), pOrigem);
    DECLARE vDesembarque VARCHAR(10) DEFAULT IFNULL(NULLIF(pDesembarque, ''), pDestino);
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsHorarios (
        Horario_Id INT NOT NULL,
        Viagem_Id INT NOT NULL,
        Conexao_Id INT NULL,
        Descricao VARCHAR(255) NULL,
        DataSaidaRef DATE NULL,
        HoraSaidaRef TIME NULL,
        DataSaidaInicial DATE NULL,
        HoraSaidaInicial TIME NULL,
        Sentido VARCHAR(10) NULL,
        Tipo VARCHAR(20) NULL,
        Linha_Id INT NULL,
        Linha_Codigo VARCHAR(10) NULL,
        Linha_Descricao VARCHAR(255) NULL,
        Linha_Tipo VARCHAR(20) NULL,
        Linha_Recurso INT NULL,
        Empresa_Codigo VARCHAR(10) NULL,
        Empresa_Nome VARCHAR(150) NULL,
        TipoVeiculo_Id INT NULL,
        TipoVeiculo_DescEmpresa VARCHAR(100) NULL,
        TipoVeiculo_DescReduzida VARCHAR(30) NULL,
        TipoVeiculo_Categoria_DescricaoReduzida VARCHAR(30) NULL,
        TipoVeiculo_CategoriaZVD VARCHAR(5) NULL,
        HoraViagem TIME NULL,
        DataChegada DATE NULL,
        HoraChegada TIME NULL,
        TempoViagem INT NULL,
        KEY IX_Proc_ConsHorarios_Viagem (Viagem_Id));
    DELETE FROM Proc_ConsHorarios;

    -- The candidates first; the times and stops only of those that board on the date.
    CREATE TEMPORARY TABLE IF NOT EXISTS CandidatoConsHorarios (
        Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
        Horario_Id INT NOT NULL,
        Viagem_Id INT NOT NULL,
        DataSaida DATE NULL,
        HoraSaida TIME NULL,
        Tipo VARCHAR(20) NULL,
        TipoVeiculo_Id INT NULL,
        MinutosEmbarque INT NULL,
        MinutosChegada INT NULL,
        MinutosInicial INT NULL,
        EmOrdem INT NULL,
        Grupo INT NULL) ENGINE=MEMORY;
    DELETE FROM CandidatoConsHorarios;
    -- A departure may board on the travel date when it left its reference section up to two days
    -- before or on the next day.
    INSERT INTO CandidatoConsHorarios (Horario_Id, Viagem_Id, DataSaida, HoraSaida, Tipo, TipoVeiculo_Id)
    SELECT Viagem.Horario_Id, Viagem.Id, Viagem.DataSaida, Viagem.HoraSaida, Viagem.Tipo,
           IFNULL(Viagem.TipoVeiculo_Id, Horario.TipoVeiculo_Id)
      FROM qbx.Viagem
      JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
      JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
     WHERE Viagem.DataSaida BETWEEN DATE_ADD(pDataViagem, INTERVAL -2 DAY) AND DATE_ADD(pDataViagem, INTERVAL 1 DAY)
       AND Viagem.Confirmado = 1
       AND (pLinha IS NULL OR Linha.Codigo = pLinha)
       AND (pSentido IS NULL OR Horario.Sentido = pSentido)
       AND (pHoraSaida IS NULL OR Viagem.HoraSaida = pHoraSaida)
    UNION ALL
    SELECT Horario.Id, 0, DATE_ADD(pDataViagem, INTERVAL Dia.Deslocamento DAY), Horario.HoraSaida, 'Normal',
           Horario.TipoVeiculo_Id
      FROM qbx.Horario
      JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
      CROSS JOIN (SELECT -2 AS Deslocamento UNION ALL SELECT -1 UNION ALL SELECT 0 UNION ALL SELECT 1) AS Dia
     WHERE Horario.Confirmado = 1
       AND (pLinha IS NULL OR Linha.Codigo = pLinha)
       AND (pSentido IS NULL OR Horario.Sentido = pSentido)
       AND (pHoraSaida IS NULL OR Horario.HoraSaida = pHoraSaida)
       AND NOT EXISTS(SELECT 1 FROM qbx.Viagem
                       WHERE Viagem.Horario_Id = Horario.Id
                         AND Viagem.DataSaida = DATE_ADD(pDataViagem, INTERVAL Dia.Deslocamento DAY)
                         AND Viagem.Tipo = 'Normal' AND Viagem.Confirmado = 1);
    -- The stops of every candidate, by the rules of Func_ParadasPartida and Func_PartidaMinutos:
    -- a trip's in TempoTotal order with its own times, a schedule's in force on the date in the
    -- order of the line's km with the line's running times; Posicao numbers them, Chegada is the
    -- arrival and Saida the departure, Referencia marks the reference section. The work tables are
    -- in memory: thousands of stop rows, read back at once. Each work table is emptied as it is
    -- filled again, never after: a statement costs the call more than the rows kept until then.
    CREATE TEMPORARY TABLE IF NOT EXISTS ParadaConsHorarios (
        Partida INT NOT NULL,
        Posicao INT NOT NULL,
        Codigo VARCHAR(10) NULL,
        Chegada INT NOT NULL,
        Saida INT NOT NULL,
        Referencia INT NOT NULL,
        PRIMARY KEY (Partida, Posicao)) ENGINE=MEMORY;
    DELETE FROM ParadaConsHorarios;
    INSERT INTO ParadaConsHorarios
    SELECT Parada.Partida,
           ROW_NUMBER() OVER (PARTITION BY Parada.Partida ORDER BY Parada.Ordem, Parada.Item),
           Parada.Codigo, Parada.Chegada, Parada.Saida, Parada.Referencia
      FROM (SELECT Partida.Id AS Partida, ViagemItem.TempoTotal AS Ordem, ViagemItem.Id AS Item,
                   Seccionamento.Codigo, ViagemItem.TempoTotal AS Chegada,
                   ViagemItem.TempoTotal + ViagemItem.TempoParada AS Saida,
                   ComplementoRota.Seccionamento_Id <=> Horario.Seccionamento_Id_Referencia AS Referencia
              FROM CandidatoConsHorarios AS Partida
              JOIN qbx.Horario ON Horario.Id = Partida.Horario_Id
              JOIN qbx.ViagemItem ON ViagemItem.Viagem_Id = Partida.Viagem_Id
              JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
              JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
             WHERE Partida.Viagem_Id <> 0) AS Parada;
    -- The schedules without a trip, when there are any. A trip's stops are its own (Grupo NULL);
    -- a schedule's are read once for all its candidate dates, each with the period its detail is
    -- in force, and those of a schedule whose every stop is in force over all four candidate dates
    -- are the same on each of them: worked out once for the schedule (its group, -Horario_Id),
    -- where the others are worked out per candidate (Grupo its Id).
    IF EXISTS(SELECT 1 FROM CandidatoConsHorarios WHERE Viagem_Id = 0) THEN
        CALL qbx.Proc_ConsHorariosParadasHorario(pDataViagem);
    END IF;
    -- Where each candidate boards and alights (the first stop of each code) and its reference:
    -- a trip's departure at the reference stop (none without one), a schedule's time there (the
    -- first stop's without one).
    UPDATE CandidatoConsHorarios AS Partida
      JOIN (SELECT Partida, MIN(IF(Codigo = vEmbarque, Posicao, NULL)) AS Embarque,
                   MIN(IF(Codigo = vDesembarque, Posicao, NULL)) AS Desembarque,
                   MIN(IF(Referencia = 1, Posicao, NULL)) AS Referencia,
                   MIN(IF(Referencia = 1, Saida, NULL)) AS TempoReferencia
              FROM ParadaConsHorarios
             GROUP BY Partida) AS Posicao ON Posicao.Partida = IFNULL(Partida.Grupo, Partida.Id)
      JOIN ParadaConsHorarios AS Primeira ON Primeira.Partida = IFNULL(Partida.Grupo, Partida.Id) AND Primeira.Posicao = 1
      LEFT JOIN ParadaConsHorarios AS Embarque
             ON Embarque.Partida = IFNULL(Partida.Grupo, Partida.Id) AND Embarque.Posicao = Posicao.Embarque
      LEFT JOIN ParadaConsHorarios AS Desembarque
             ON Desembarque.Partida = IFNULL(Partida.Grupo, Partida.Id) AND Desembarque.Posicao = Posicao.Desembarque
      LEFT JOIN ParadaConsHorarios AS Referencia
             ON Referencia.Partida = IFNULL(Partida.Grupo, Partida.Id) AND Referencia.Posicao = Posicao.Referencia
       SET Partida.MinutosEmbarque = Embarque.Saida - IF(Partida.Viagem_Id <> 0, IFNULL(Referencia.Saida, 0),
                                                         IFNULL(Posicao.TempoReferencia, Primeira.Saida)),
           Partida.MinutosChegada = Desembarque.Chegada - IF(Partida.Viagem_Id <> 0, IFNULL(Referencia.Saida, 0),
                                                             IFNULL(Posicao.TempoReferencia, Primeira.Saida)),
           Partida.MinutosInicial = Primeira.Saida - IF(Partida.Viagem_Id <> 0, IFNULL(Referencia.Saida, 0),
                                                        IFNULL(Posicao.TempoReferencia, Primeira.Saida)),
           Partida.EmOrdem = Posicao.Embarque < Posicao.Desembarque;

    -- The departures that board on the date, in order, with the schedule's description
    -- (Func_HorarioDescricao), the trip's and schedule's situation rows (Func_ViagemSituacao_Id,
    -- Func_HorarioSituacao_Id), and Func_HorarioParalisado and Func_HorarioFrequencia (a date of its
    -- own, or a frequency in force on the date whose weekday flag is set or whose holiday rule holds
    -- on a national holiday or one of the state of the line's authority) written out here: a stored
    -- function per row costs more than the row, and their tables are joined already.
    -- A departure that rides a trip names it first, with its kind and situation when they are not
    -- the normal ones: two trips of one schedule at one time are told apart in the list.
    INSERT INTO Proc_ConsHorarios
    SELECT STRAIGHT_JOIN Partida.Horario_Id, Partida.Viagem_Id, NULL,
           CONCAT(IF(Partida.Viagem_Id <> 0,
                     CONCAT('Viagem ', Partida.Viagem_Id,
                            IF(Partida.Tipo <=> 'Normal', '', CONCAT(' ', Partida.Tipo)),
                            IF(IFNULL(ViagemSituacao.Situacao, 'Normal') = 'Normal', '',
                               CONCAT(' (', ViagemSituacao.Situacao, ')')),
                            ' - '),
                     ''),
                  DATE_FORMAT(Horario.HoraSaida, '%H:%i'), ' ', Horario.Sentido, ' - ', Linha.Codigo, ' ',
                  IFNULL(Origem.Nome, '?'), ' x ', IFNULL(Destino.Nome, '?')),
           Partida.DataSaida, Partida.HoraSaida,
           DATE(TIMESTAMP(Partida.DataSaida, Partida.HoraSaida) + INTERVAL Partida.MinutosInicial MINUTE),
           TIME(TIMESTAMP(Partida.DataSaida, Partida.HoraSaida) + INTERVAL Partida.MinutosInicial MINUTE),
           Horario.Sentido, Partida.Tipo, Linha.Id, Linha.Codigo,
           CONCAT(IFNULL(Origem.Nome, ''), ' x ', IFNULL(Destino.Nome, '')), Linha.Tipo,
           EXISTS(SELECT 1 FROM qbx.LinhaRecurso WHERE LinhaRecurso.Linha_Id = Linha.Id AND LinhaRecurso.Ativo = 1),
           PessoaEmpresa.Codigo, IFNULL(NULLIF(Pessoa.NomeUsual, ''), Pessoa.Nome),
           TipoVeiculo.Id, TipoVeiculo.Descricao_Empresa, TipoVeiculo.Descricao_Reduzida, TipoVeiculo.Descricao_Reduzida,
           TipoVeiculo.CategoriaZVD,
           TIME(TIMESTAMP(Partida.DataSaida, Partida.HoraSaida) + INTERVAL Partida.MinutosEmbarque MINUTE),
           DATE(TIMESTAMP(Partida.DataSaida, Partida.HoraSaida) + INTERVAL Partida.MinutosChegada MINUTE),
           TIME(TIMESTAMP(Partida.DataSaida, Partida.HoraSaida) + INTERVAL Partida.MinutosChegada MINUTE),
           Partida.MinutosChegada - Partida.MinutosEmbarque
      FROM CandidatoConsHorarios AS Partida
      JOIN qbx.Horario ON Horario.Id = Partida.Horario_Id
      JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
      LEFT JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
      LEFT JOIN qbx.Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
      LEFT JOIN qbx.Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
      LEFT JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
      LEFT JOIN qbx.Pessoa ON Pessoa.Id = Linha.Pessoa_Id
      LEFT JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = Partida.TipoVeiculo_Id
      LEFT JOIN qbx.ViagemSituacao ON ViagemSituacao.Id = (
                SELECT MAX(Situacao.Id) FROM qbx.ViagemSituacao AS Situacao
                 WHERE Situacao.Viagem_Id = Partida.Viagem_Id AND Situacao.DataSituacao <= pDataViagem)
      LEFT JOIN qbx.HorarioSituacao ON HorarioSituacao.Id = (
                SELECT MAX(Situacao.Id) FROM qbx.HorarioSituacao AS Situacao
                 WHERE Situacao.Horario_Id = Partida.Horario_Id AND Situacao.DataSituacao <= pDataViagem)
     WHERE IFNULL(DATE(TIMESTAMP(Partida.DataSaida, Partida.HoraSaida) + INTERVAL Partida.MinutosEmbarque MINUTE)
                  = pDataViagem, 0)
       AND IFNULL(Partida.EmOrdem, 0)
       AND (pIncluirBloqueado = 1
            OR NOT (ViagemSituacao.Situacao <=> 'Bloqueada' AND NOT (ViagemSituacao.TipoBloqueio <=> BINARY 'Internet')))
       AND (pIncluirCancelado = 1 OR NOT (ViagemSituacao.Situacao <=> 'Cancelada'))
       AND (pIncluirConcluido = 1 OR NOT (ViagemSituacao.Situacao <=> 'Concluída'))
       AND (Partida.Tipo IN ('Extra', 'Deslocamento')
            OR ((pIncluirBloqueado = 1
                 OR NOT (HorarioSituacao.Situacao <=> 'Bloqueado' AND NOT (HorarioSituacao.TipoBloqueio <=> BINARY 'Internet')))
                AND (pIncluirCancelado = 1 OR NOT (HorarioSituacao.Situacao <=> 'Cancelado'))
                AND (pIncluirParalisado = 1
                     OR NOT EXISTS(SELECT 1 FROM qbx.HorarioParalisacao AS P
                                    WHERE P.Horario_Id = Partida.Horario_Id
                                      AND Partida.DataSaida BETWEEN P.DataInicial AND P.DataFinal))
                AND (pIncluirSemFreq = 1
                     OR EXISTS(SELECT 1 FROM qbx.HorarioData
                                WHERE HorarioData.Horario_Id = Partida.Horario_Id
                                  AND HorarioData.DataSaida = Partida.DataSaida)
                     OR EXISTS(
                        SELECT 1
                          FROM qbx.HorarioFrequencia
                          JOIN qbx.Frequencia ON Frequencia.Id = HorarioFrequencia.Frequencia_Id
                          JOIN qbx.FrequenciaVigencia ON FrequenciaVigencia.Frequencia_Id = Frequencia.Id
                          JOIN qbx.Vigencia ON Vigencia.Id = FrequenciaVigencia.Vigencia_Id
                         WHERE HorarioFrequencia.Horario_Id = Partida.Horario_Id
                           AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= Partida.DataSaida)
                           AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= Partida.DataSaida)
                           AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
                           -- On a holiday (national or of the state of the line's authority) a
                           -- frequency's rule includes or excludes it; otherwise its weekday flag.
                           AND IF(Frequencia.Feriado IN ('Incluir', 'Excluir')
                                  AND EXISTS(SELECT 1 FROM qbx.Feriado
                                              WHERE ((Feriado.Tipo = 'Móvel' AND Feriado.DataMovel = Partida.DataSaida)
                                                     OR (Feriado.Tipo = 'Fixo' AND Feriado.Dia = DAY(Partida.DataSaida)
                                                         AND Feriado.Mes = MONTH(Partida.DataSaida)))
                                                AND (Feriado.UF_Id IS NULL OR Feriado.UF_Id = PoderConcedente.UF_Id)),
                                  Frequencia.Feriado = 'Incluir',
                                  ELT(WEEKDAY(Partida.DataSaida) + 1, Frequencia.Segunda, Frequencia.Terca,
                                      Frequencia.Quarta, Frequencia.Quinta, Frequencia.Sexta, Frequencia.Sabado,
                                      Frequencia.Domingo) = 1)))));

    -- Each confirmed connection not cancelled whose first stretch boards at the origin on the
    -- travel date and whose last stretch alights at the destination: one row on its first trip,
    -- in one statement, only when some connection's first and last stretches join the two stops
    -- (a look-up of two indexes where the statement costs the call a millisecond). Its minutes are
    -- Func_PartidaMinutos over the two trips' stops and the arrival is counted from the first
    -- trip's reference moment: the two trips' departures are local at their own reference
    -- sections, so they are compared on the standard clock (Func_HoraPadraoSecc), each written
    -- out here.
    IF EXISTS(SELECT 1
                FROM qbx.Seccionamento AS Inicial
                JOIN qbx.HorarioConexaoTrecho AS Primeiro ON Primeiro.Seccionamento_Id_Inicial = Inicial.Id
                JOIN qbx.HorarioConexaoTrecho AS Ultimo ON Ultimo.HorarioConexao_Id = Primeiro.HorarioConexao_Id
                JOIN qbx.Seccionamento AS Final ON Final.Id = Ultimo.Seccionamento_Id_Final
               WHERE Inicial.Codigo <=> pOrigem AND Final.Codigo <=> pDestino
                 AND NOT EXISTS(SELECT 1 FROM qbx.HorarioConexaoTrecho AS Antes
                                 WHERE Antes.HorarioConexao_Id = Primeiro.HorarioConexao_Id AND Antes.Id < Primeiro.Id)
                 AND NOT EXISTS(SELECT 1 FROM qbx.HorarioConexaoTrecho AS Depois
                                 WHERE Depois.HorarioConexao_Id = Ultimo.HorarioConexao_Id AND Depois.Id > Ultimo.Id)) THEN
        CALL qbx.Proc_ConsHorariosConexoes(pDataViagem, pOrigem, pDestino, pLinha, pSentido);
    END IF;
END //

-- The receipts of the trips the last search found (in Proc_ConsHorarios, or Proc_ConsHorariosEncomenda
-- with pEncomenda 1), for all of them at once, in Proc_ConsHorariosReceitas: a trip's valid tickets
-- of its line, direction and departure (fare, fees, insurance, toll, ferry and boarding fee less
-- their discounts), its parcels' receipts, and its km from its first to its last active stop along
-- the line, as Func_ViagemKmTotal gives them.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsHorariosReceitas(IN pEncomenda INT)
    MODIFIES SQL DATA
BEGIN
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsHorariosReceitas (
        Viagem_Id INT NOT NULL PRIMARY KEY,
        Linha_Codigo VARCHAR(10) NULL,
        Sentido VARCHAR(1) NULL,
        DataSaida DATE NULL,
        HoraSaida TIME NULL,
        ReceitaTotal DECIMAL(15,4) NULL,
        ReceitaEncomendas DECIMAL(15,4) NULL,
        KmTotal DECIMAL(12,2) NULL) ENGINE=MEMORY;
    DELETE FROM Proc_ConsHorariosReceitas;
    IF IFNULL(pEncomenda, 0) <> 0 THEN
        INSERT IGNORE INTO Proc_ConsHorariosReceitas (Viagem_Id, Linha_Codigo, Sentido, DataSaida, HoraSaida)
        SELECT Viagem_Id, Linha_Codigo, IF(Sentido = 'Ida', '1', '2'), DataSaidaRef, HoraSaidaRef
          FROM Proc_ConsHorariosEncomenda
         WHERE Viagem_Id > 0;
    ELSE
        INSERT IGNORE INTO Proc_ConsHorariosReceitas (Viagem_Id, Linha_Codigo, Sentido, DataSaida, HoraSaida)
        SELECT Viagem_Id, Linha_Codigo, IF(Sentido = 'Ida', '1', '2'), DataSaidaRef, HoraSaidaRef
          FROM Proc_ConsHorarios
         WHERE Viagem_Id > 0;
    END IF;
    UPDATE Proc_ConsHorariosReceitas
      JOIN qbx.Viagem ON Viagem.Id = Proc_ConsHorariosReceitas.Viagem_Id
       SET Proc_ConsHorariosReceitas.ReceitaEncomendas = Viagem.ReceitaEncomendas;
    UPDATE Proc_ConsHorariosReceitas
      JOIN (SELECT Receita.Viagem_Id,
                   SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Complemento.TaxaServicoValor, 0)
                       + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Passagem.Seguro, 0)
                       + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0)
                       - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                                  WHERE DescontoItem.Empresa = Passagem.Codigo
                                    AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                                    AND DescontoItem.Serie = TRIM(Passagem.Serie)
                                    AND DescontoItem.Bilhete = Passagem.Bilhete), 0)) AS Total
              FROM Proc_ConsHorariosReceitas AS Receita
              JOIN RoDaz.MVDQA50 AS Passagem
                ON Passagem.CodLin = Receita.Linha_Codigo AND Passagem.Sentido = Receita.Sentido
               AND Passagem.Saida = Receita.DataSaida AND Passagem.HorInic = Receita.HoraSaida
              LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
             WHERE Passagem.TipoBilh NOT IN ('13', '24', '25') AND Passagem.Poltrona > '00' AND Passagem.SitBilh = 'N'
             GROUP BY Receita.Viagem_Id) AS Soma ON Soma.Viagem_Id = Proc_ConsHorariosReceitas.Viagem_Id
       SET Proc_ConsHorariosReceitas.ReceitaTotal = Soma.Total;
    -- The line's km of each route item, once per line and direction of the trips: one look-up in
    -- memory for each stop in place of two.
    CREATE TEMPORARY TABLE IF NOT EXISTS KmConsHorariosReceitas (
        Linha_Id INT NOT NULL,
        Sentido VARCHAR(10) NOT NULL,
        ComplementoRota_Id INT NOT NULL,
        KmPercurso DECIMAL(12,2) NOT NULL,
        KEY IX_KmConsHorariosReceitas (Linha_Id, Sentido, ComplementoRota_Id)) ENGINE=MEMORY;
    DELETE FROM KmConsHorariosReceitas;
    INSERT INTO KmConsHorariosReceitas
    SELECT Linha.Linha_Id, Linha.Sentido, LinhaKmTempo.ComplementoRota_Id, LinhaKmTempo.KmPercurso
      FROM (SELECT DISTINCT Horario.Linha_Id, Horario.Sentido
              FROM Proc_ConsHorariosReceitas AS Receita
              JOIN qbx.Viagem ON Viagem.Id = Receita.Viagem_Id
              JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id) AS Linha
      JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Linha_Id
      JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.Sentido = Linha.Sentido;
    UPDATE Proc_ConsHorariosReceitas
      JOIN (SELECT Receita.Viagem_Id, MAX(LinhaKm.KmPercurso) - MIN(LinhaKm.KmPercurso) AS Km
              FROM Proc_ConsHorariosReceitas AS Receita
              JOIN qbx.Viagem ON Viagem.Id = Receita.Viagem_Id
              JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
              JOIN qbx.ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
              JOIN KmConsHorariosReceitas AS LinhaKm ON LinhaKm.Linha_Id = Horario.Linha_Id
                   AND LinhaKm.Sentido = Horario.Sentido AND LinhaKm.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
             GROUP BY Receita.Viagem_Id) AS Km ON Km.Viagem_Id = Proc_ConsHorariosReceitas.Viagem_Id
       SET Proc_ConsHorariosReceitas.KmTotal = Km.Km;
END //

-- The parcel search: the same departures, any line type, in Proc_ConsHorariosEncomenda.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsHorariosEncomenda(
    IN pDataViagem DATE, IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10), IN pEmbarque VARCHAR(10),
    IN pDesembarque VARCHAR(10), IN pIncluirParalisado INT, IN pIncluirBloqueado INT, IN pIncluirCancelado INT,
    IN pIncluirConcluido INT, IN pIncluirSemFreq INT, IN pLinha VARCHAR(10), IN pHoraSaida TIME, IN pSentido VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_ConsHorarios(pDataViagem, pOrigem, pDestino, pEmbarque, pDesembarque, pIncluirParalisado,
                               pIncluirBloqueado, pIncluirCancelado, pIncluirConcluido, pIncluirSemFreq, pLinha,
                               pHoraSaida, pSentido);
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsHorariosEncomenda LIKE Proc_ConsHorarios;
    DELETE FROM Proc_ConsHorariosEncomenda;
    INSERT INTO Proc_ConsHorariosEncomenda SELECT * FROM Proc_ConsHorarios;
    DELETE FROM Proc_ConsHorarios;
END //

-- The requests of Proc_VerificarRestricaoLista, one row per departure and stretch asked about
-- (Pedido numbers it for the caller), left empty for the caller to fill; kept for the session and
-- emptied at each call, as Proc_ConsDescontoPedidos.
CREATE OR REPLACE PROCEDURE qbx.Proc_VerificarRestricaoPedidos()
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_VerificarRestricaoPedidos (
        Pedido INT NOT NULL PRIMARY KEY,
        Horario_Id INT NULL,
        Viagem_Id INT NULL,
        DataSaida DATE NULL,
        Origem VARCHAR(10) NULL,
        Destino VARCHAR(10) NULL,
        Embarque VARCHAR(10) NULL,
        Desembarque VARCHAR(10) NULL,
        Poltrona INT NULL,
        TipoRestricao VARCHAR(10) NULL) ENGINE=InnoDB;
    DELETE FROM Proc_VerificarRestricaoPedidos;
END //

-- For every request, the sale restrictions that apply to its stretch: a departure with a trip
-- (Viagem_Id) is restricted by the trip's own rows, which the trip update copies from the
-- schedule and the trip registry edits, until their end on the standard clock (the server's); a
-- departure without a trip by its schedule's rows in force on its date (a restriction without
-- periods always is). Either kind applies when it is active, of the channel asked for or of both,
-- its first section is the passenger's origin or boarding stop (as its kind says) and its last
-- section the destination or alighting stop, an absent section matching any. Result (Pedido,
-- BloquearAproveitamento, Mensagem) in Proc_VerificarRestricaoLista, by request, the blocking ones
-- first.
CREATE OR REPLACE PROCEDURE qbx.Proc_VerificarRestricaoLista()
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_VerificarRestricaoLista (
        Ordem INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
        Pedido INT NOT NULL,
        BloquearAproveitamento INT NULL,
        Mensagem VARCHAR(255) NULL) ENGINE=InnoDB;
    DELETE FROM Proc_VerificarRestricaoLista;
    INSERT INTO Proc_VerificarRestricaoLista (Pedido, BloquearAproveitamento, Mensagem)
    SELECT Restricao.Pedido, Restricao.BloquearAproveitamento,
           CONCAT('Venda restrita neste horário para o trecho ', IFNULL(Inicial.Codigo, '*'), ' x ',
                  IFNULL(Final.Codigo, '*'), '.')
      FROM (SELECT Pedido.Pedido, Pedido.Origem, Pedido.Destino, Pedido.Embarque, Pedido.Desembarque,
                   Pedido.TipoRestricao, IFNULL(ViagemRestricao.Id, HorarioRestricao.Id) AS Id,
                   IF(ViagemRestricao.Id IS NULL, HorarioRestricao.Seccionamento_Id_Inicial,
                      ViagemRestricao.Seccionamento_Id_Inicial) AS Inicial_Id,
                   IF(ViagemRestricao.Id IS NULL, HorarioRestricao.TipoInicial, ViagemRestricao.TipoInicial)
                       AS TipoInicial,
                   IF(ViagemRestricao.Id IS NULL, HorarioRestricao.Seccionamento_Id_Final,
                      ViagemRestricao.Seccionamento_Id_Final) AS Final_Id,
                   IF(ViagemRestricao.Id IS NULL, HorarioRestricao.TipoFinal, ViagemRestricao.TipoFinal) AS TipoFinal,
                   IF(ViagemRestricao.Id IS NULL, HorarioRestricao.Tipo, ViagemRestricao.Tipo) AS Tipo,
                   IF(ViagemRestricao.Id IS NULL, HorarioRestricao.BloquearAproveitamento,
                      IFNULL(ViagemRestricao.BloquearAproveitamento, 0)) AS BloquearAproveitamento
              FROM Proc_VerificarRestricaoPedidos AS Pedido
              LEFT JOIN qbx.ViagemRestricao ON ViagemRestricao.Viagem_Id = Pedido.Viagem_Id
                   AND ViagemRestricao.Ativa = 1
                   AND (ViagemRestricao.DataFinal IS NULL
                        OR TIMESTAMP(ViagemRestricao.DataFinal, IFNULL(ViagemRestricao.HoraFinal, '00:00:00')) > NOW())
              LEFT JOIN qbx.HorarioRestricao ON IFNULL(Pedido.Viagem_Id, 0) = 0
                   AND HorarioRestricao.Horario_Id = Pedido.Horario_Id
                   AND HorarioRestricao.Ativa = 1
                   AND (NOT EXISTS(SELECT 1 FROM qbx.HorarioRestricaoVigencia
                                    WHERE HorarioRestricaoVigencia.HorarioRestricao_Id = HorarioRestricao.Id)
                        OR EXISTS(SELECT 1
                                    FROM qbx.HorarioRestricaoVigencia
                                    JOIN qbx.Vigencia ON Vigencia.Id = HorarioRestricaoVigencia.Vigencia_Id
                                   WHERE HorarioRestricaoVigencia.HorarioRestricao_Id = HorarioRestricao.Id
                                     AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= Pedido.DataSaida)
                                     AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= Pedido.DataSaida)
                                     AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel
                                                     WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)))) AS Restricao
      LEFT JOIN qbx.Seccionamento AS Inicial ON Inicial.Id = Restricao.Inicial_Id
      LEFT JOIN qbx.Seccionamento AS Final ON Final.Id = Restricao.Final_Id
     WHERE Restricao.Id IS NOT NULL
       AND (Restricao.Tipo = 'Ambos' OR Restricao.Tipo = Restricao.TipoRestricao)
       AND (Inicial.Id IS NULL
            OR Inicial.Codigo = IF(Restricao.TipoInicial = 'Embarque',
                                   IFNULL(NULLIF(Restricao.Embarque, ''), Restricao.Origem), Restricao.Origem))
       AND (Final.Id IS NULL
            OR Final.Codigo = IF(Restricao.TipoFinal = 'Desembarque',
                                 IFNULL(NULLIF(Restricao.Desembarque, ''), Restricao.Destino), Restricao.Destino))
     ORDER BY Restricao.Pedido, Restricao.BloquearAproveitamento DESC, Restricao.Id;
END //

-- The sale restrictions of one departure for a stretch, by Proc_VerificarRestricaoLista:
-- (BloquearAproveitamento, Mensagem) in Proc_VerificarRestricao. The seat is kept with the request;
-- no restriction names a seat.
CREATE OR REPLACE PROCEDURE qbx.Proc_VerificarRestricao(
    IN pHorario_Id INT, IN pViagem_Id INT, IN pDataSaida DATE, IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10),
    IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10), IN pPoltrona INT, IN pTipoRestricao VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_VerificarRestricaoPedidos();
    INSERT INTO Proc_VerificarRestricaoPedidos VALUES (1, pHorario_Id, pViagem_Id, pDataSaida, pOrigem, pDestino,
                                                       pEmbarque, pDesembarque, pPoltrona, pTipoRestricao);
    CALL qbx.Proc_VerificarRestricaoLista();
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_VerificarRestricao (BloquearAproveitamento INT NULL,
                                                                  Mensagem VARCHAR(255) NULL);
    DELETE FROM Proc_VerificarRestricao;
    INSERT INTO Proc_VerificarRestricao (BloquearAproveitamento, Mensagem)
    SELECT BloquearAproveitamento, Mensagem FROM Proc_VerificarRestricaoLista ORDER BY Ordem;
END //

DELIMITER ;

DELIMITER //

-- The km of a section along a line in a direction (the line's km/time table); NULL when the
-- section is no stop of the line.
CREATE OR REPLACE FUNCTION qbx.Func_LinhaKmPercurso(pLinha_Codigo VARCHAR(10), pSeccionamento_Codigo VARCHAR(10),
                                                   pSentido VARCHAR(10)) RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT MIN(LinhaKmTempo.KmPercurso)
          FROM qbx.Linha
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
          JOIN qbx.ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
          JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE Linha.Codigo = pLinha_Codigo AND Seccionamento.Codigo = pSeccionamento_Codigo
           AND LinhaKmTempo.Sentido = pSentido);

-- The planned local departure at a section of a schedule's departure on a date: its time at the
-- reference section (local there) carried through the standard clock to the section's local
-- clock. NULL when the section is no stop.
CREATE OR REPLACE FUNCTION qbx.Func_HorarioSaidaLocal(pHorario_Id INT, pData DATE, pSeccionamento_Id INT)
    RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT qbx.Func_HoraLocalSecc(pSeccionamento_Id,
                   qbx.Func_HoraPadraoSecc(IFNULL(Horario.Seccionamento_Id_Referencia, Linha.SeccionamentoOrigem_Id),
                                           TIMESTAMP(pData, Horario.HoraSaida))
                   + INTERVAL qbx.Func_PartidaMinutos(0, Horario.Id, pData, Seccionamento.Codigo, 0) MINUTE)
          FROM qbx.Horario
          JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
          JOIN qbx.Seccionamento ON Seccionamento.Id = pSeccionamento_Id
         WHERE Horario.Id = pHorario_Id);

-- The same for a trip, by its own stops and times.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemSaidaLocal(pViagem_Id INT, pSeccionamento_Id INT) RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT qbx.Func_HoraLocalSecc(pSeccionamento_Id,
                   qbx.Func_HoraPadraoSecc(IFNULL(Horario.Seccionamento_Id_Referencia, Linha.SeccionamentoOrigem_Id),
                                           TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida))
                   + INTERVAL qbx.Func_PartidaMinutos(Viagem.Id, Viagem.Horario_Id, Viagem.DataSaida,
                                                      Seccionamento.Codigo, 0) MINUTE)
          FROM qbx.Viagem
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
          JOIN qbx.Seccionamento ON Seccionamento.Id = pSeccionamento_Id
         WHERE Viagem.Id = pViagem_Id);

-- A trip's km from its first to its last active stop along the line; NULL without stops
-- (Proc_ConsHorariosReceitas works it out the same way for every trip of a search).
CREATE OR REPLACE FUNCTION qbx.Func_ViagemKmTotal(pViagem_Id INT) RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT MAX(LinhaKmTempo.KmPercurso) - MIN(LinhaKmTempo.KmPercurso)
          FROM qbx.Viagem
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN qbx.ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
               AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
         WHERE Viagem.Id = pViagem_Id);

-- For every request of Proc_ConsDescontoPedidos, the discounted seats of the rules of its kind
-- that allow seat discounts and apply to it, by the rules of Proc_ConsDescontoPoltrona, all of
-- them worked out together (Proc_DescontoAplicavelLista): one row per seat in
-- Proc_ConsDescontoPoltronaLista, by request, rule and seat.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsDescontoPoltronaLista()
    MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_DescontoAplicavelPedidos();
    -- Only the requests a rule with discounted seats may answer, by conditions the engine also puts
    -- (kind, confirmed, neither web- nor connection-only, allowing seat discounts, with seats, its
    -- category list admitting the request's): where no such rule is in force the engine is not asked.
    INSERT INTO DescontoAplicavelPedidos (Pedido, Desconto_Tipo, DataVenda, DataViagem, Linha_Codigo, DataSaida,
                                          HoraSaida, Horario_Sentido, Origem_Codigo, Destino_Codigo, Embarque_Codigo,
                                          Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id, Funcionario_Id, Poltrona,
                                          ExclusivoWEB, ExclusivoConexao, SomentePoltrona, TipoAproveitamento)
    SELECT Pedido, Desconto_Tipo, DataVenda, DataViagem, Linha_Codigo, DataSaida, HoraSaida, Horario_Sentido,
           Origem_Codigo, Destino_Codigo, Embarque_Codigo, Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id,
           Funcionario_Id, NULL, 0, 0, 1, NULL
      FROM Proc_ConsDescontoPedidos AS P
     WHERE EXISTS(SELECT 1 FROM qbx.Desconto AS D
                       WHERE D.Tipo = P.Desconto_Tipo AND D.Confirmado = 1 AND D.ExclusivoWEB = 0
                         AND D.ExclusivoConexao = 0 AND D.PermitirDesctoPoltrona = 1
                         AND EXISTS(SELECT 1 FROM qbx.DescontoPoltrona AS S WHERE S.Desconto_Id = D.Id)
                         AND NOT EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K
                                         WHERE K.Desconto_Id = D.Id AND K.Tipo = 'Exceção'
                                           AND K.TipoVeiculo_Id <=> P.TipoVeiculo_Id)
                         AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K
                                          WHERE K.Desconto_Id = D.Id AND K.Tipo <> 'Exceção')
                              OR EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K
                                         WHERE K.Desconto_Id = D.Id AND K.Tipo <> 'Exceção'
                                           AND K.TipoVeiculo_Id <=> P.TipoVeiculo_Id)));
    CALL qbx.Proc_DescontoAplicavelLista();
    -- Kept for the session and emptied at each call, as Proc_ConsDescontoLista's.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsDescontoPoltronaLista (
        Ordem INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
        Pedido INT NOT NULL,
        Desconto_Id INT NOT NULL,
        Desconto_TipoTarifa VARCHAR(20) NULL,
        Desconto_Poltrona INT NOT NULL,
        Desconto_Percentagem DECIMAL(10,4) NULL) ENGINE=InnoDB;
    DELETE FROM Proc_ConsDescontoPoltronaLista;
    INSERT INTO Proc_ConsDescontoPoltronaLista (Pedido, Desconto_Id, Desconto_TipoTarifa, Desconto_Poltrona,
                                                Desconto_Percentagem)
    SELECT Aplicavel.Pedido, Desconto.Id, Desconto.TipoTarifa, DescontoPoltrona.Poltrona, DescontoPoltrona.Percentagem
      FROM DescontoAplicavelLista AS Aplicavel
      JOIN Proc_ConsDescontoPedidos AS Pedido ON Pedido.Pedido = Aplicavel.Pedido
      JOIN qbx.Desconto ON Desconto.Id = Aplicavel.Desconto_Id
      JOIN qbx.DescontoPoltrona ON DescontoPoltrona.Desconto_Id = Desconto.Id
     WHERE IFNULL(Pedido.Poltrona, 0) = 0 OR DescontoPoltrona.Poltrona = Pedido.Poltrona
     ORDER BY Aplicavel.Pedido, Desconto.Id, DescontoPoltrona.Poltrona;
END //

-- The discounted seats of the confirmed rules of a kind that allow seat discounts and apply to the
-- sale by the same frequencies, periods, hour window and lists as Proc_ConsDesconto
-- (Proc_DescontoAplicavel, neither web- nor connection-only): one row per seat, by rule and seat.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsDescontoPoltrona(
    IN pDesconto_Tipo VARCHAR(20), IN pDataVenda DATE, IN pDataViagem DATE, IN pLinha_Codigo VARCHAR(10),
    IN pDataSaida DATE, IN pHoraSaida TIME, IN pHorario_Sentido VARCHAR(10), IN pOrigem_Codigo VARCHAR(10),
    IN pDestino_Codigo VARCHAR(10), IN pEmbarque_Codigo VARCHAR(10), IN pDesembarque_Codigo VARCHAR(10),
    IN pAgencia_Codigo VARCHAR(10), IN pTipoVeiculo_Id INT, IN pFuncionario_Id INT, IN pPoltrona INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vOrigem_Id, vDestino_Id INT DEFAULT NULL;
    CALL qbx.Proc_DescontoAplicavel(pDesconto_Tipo, pDataVenda, pDataViagem, pLinha_Codigo, pDataSaida, pHoraSaida,
                                    pHorario_Sentido, pOrigem_Codigo, pDestino_Codigo, pEmbarque_Codigo,
                                    pDesembarque_Codigo, pAgencia_Codigo, pTipoVeiculo_Id, pFuncionario_Id, NULL, 0, 0,
                                    1, NULL, vOrigem_Id, vDestino_Id);
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next. Ordem is numbered here, from 1 on every call,
    -- since an emptied table keeps counting its auto-increment.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsDescontoPoltrona (
        Ordem INT NOT NULL PRIMARY KEY,
        Desconto_Id INT NOT NULL,
        Desconto_TipoTarifa VARCHAR(20) NULL,
        Desconto_Poltrona INT NOT NULL,
        Desconto_Percentagem DECIMAL(10,4) NULL);
    DELETE FROM Proc_ConsDescontoPoltrona;
    INSERT INTO Proc_ConsDescontoPoltrona (Ordem, Desconto_Id, Desconto_TipoTarifa, Desconto_Poltrona,
                                           Desconto_Percentagem)
    SELECT ROW_NUMBER() OVER (ORDER BY Desconto.Id, DescontoPoltrona.Poltrona),
           Desconto.Id, Desconto.TipoTarifa, DescontoPoltrona.Poltrona, DescontoPoltrona.Percentagem
      FROM Proc_DescontoAplicavel
      JOIN qbx.Desconto ON Desconto.Id = Proc_DescontoAplicavel.Desconto_Id
      JOIN qbx.DescontoPoltrona ON DescontoPoltrona.Desconto_Id = Desconto.Id
     WHERE IFNULL(pPoltrona, 0) = 0 OR DescontoPoltrona.Poltrona = pPoltrona
     ORDER BY Desconto.Id, DescontoPoltrona.Poltrona;
END //

-- The legs of a connection in travel order (by stretch id), the first boarding at the passenger's
-- origin and the last alighting at the destination when those are given, with the trip, line,
-- company, vehicle type and the departures at both ends; a leg's receipts as the lookup's.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsHorariosConexoesViagens(IN pConexao_Id INT, IN pOrigem_Id INT,
                                                                 IN pDestino_Id INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vPrimeiro INT DEFAULT (SELECT MIN(Id) FROM qbx.HorarioConexaoTrecho WHERE HorarioConexao_Id = pConexao_Id);
    DECLARE vUltimo INT DEFAULT (SELECT MAX(Id) FROM qbx.HorarioConexaoTrecho WHERE HorarioConexao_Id = pConexao_Id);
    DECLARE vEmiteDescto INT DEFAULT (SELECT Viagem_Id FROM qbx.HorarioConexaoTrecho
                                       WHERE HorarioConexao_Id = pConexao_Id AND EmitirDescto = 1
                                       ORDER BY Id LIMIT 1);
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsHorariosConexoesViagens (
        Ordem INT NOT NULL PRIMARY KEY,
        Horario_Id INT NULL,
        Horario_Sentido VARCHAR(10) NULL,
        Conexao_Id INT NULL,
        Conexao_Descricao VARCHAR(255) NULL,
        Conexao_ViagemEmiteDescto INT NULL,
        Viagem_Id INT NULL,
        Viagem_Tipo VARCHAR(20) NULL,
        Viagem_Descricao VARCHAR(255) NULL,
        Viagem_DataSaida DATE NULL,
        Viagem_HoraSaida TIME NULL,
        Viagem_DataHoraSaidaRef DATETIME NULL,
        Viagem_Tempo INT NULL,
        Viagem_ReceitaTotal DECIMAL(15,2) NULL,
        Viagem_KmPercursoTotal DECIMAL(12,2) NULL,
        Viagem_ReceitaPorKm DECIMAL(15,2) NULL,
        Linha_Id INT NULL,
        Linha_Codigo VARCHAR(10) NULL,
        Linha_Descricao VARCHAR(255) NULL,
        Empresa_Codigo VARCHAR(10) NULL,
        Empresa_Nome VARCHAR(150) NULL,
        TipoVeiculo_Id INT NULL,
        TipoVeiculo_Categoria VARCHAR(5) NULL,
        Origem_Id INT NULL,
        Origem_Codigo VARCHAR(10) NULL,
        Origem_Nome VARCHAR(100) NULL,
        Origem_DataHoraSaida DATETIME NULL,
        Destino_Id INT NULL,
        Destino_Codigo VARCHAR(10) NULL,
        Destino_Nome VARCHAR(100) NULL,
        Destino_DataHoraSaida DATETIME NULL);
    DELETE FROM Proc_ConsHorariosConexoesViagens;
    INSERT INTO Proc_ConsHorariosConexoesViagens
    SELECT Trecho.Id, Horario.Id, Horario.Sentido, pConexao_Id,
           CONCAT(IFNULL(Inicial.Nome, '?'), ' x ', IFNULL(Final.Nome, '?')), vEmiteDescto,
           Viagem.Id, Viagem.Tipo, qbx.Func_ViagemDescricao(Viagem.Id), Viagem.DataSaida, Viagem.HoraSaida,
           TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida), NULL, NULL, qbx.Func_ViagemKmTotal(Viagem.Id), NULL,
           Linha.Id, Linha.Codigo, CONCAT(IFNULL(LinhaOrigem.Nome, ''), ' x ', IFNULL(LinhaDestino.Nome, '')),
           PessoaEmpresa.Codigo, IFNULL(NULLIF(Pessoa.NomeUsual, ''), Pessoa.Nome),
           TipoVeiculo.Id, TipoVeiculo.CategoriaZVD,
           Origem.Id, Origem.Codigo, Origem.Nome,
           TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)
               + INTERVAL qbx.Func_PartidaMinutos(Viagem.Id, Viagem.Horario_Id, Viagem.DataSaida, Origem.Codigo, 0) MINUTE,
           Destino.Id, Destino.Codigo, Destino.Nome,
           TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)
               + INTERVAL qbx.Func_PartidaMinutos(Viagem.Id, Viagem.Horario_Id, Viagem.DataSaida, Destino.Codigo, 1) MINUTE
      FROM qbx.HorarioConexaoTrecho AS Trecho
      JOIN qbx.Viagem ON Viagem.Id = Trecho.Viagem_Id
      JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
      JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
      LEFT JOIN qbx.Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
      LEFT JOIN qbx.Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
      LEFT JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
      LEFT JOIN qbx.Pessoa ON Pessoa.Id = Linha.Pessoa_Id
      LEFT JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = IFNULL(Viagem.TipoVeiculo_Id, Horario.TipoVeiculo_Id)
      JOIN qbx.HorarioConexaoTrecho AS PrimeiroTrecho ON PrimeiroTrecho.Id = vPrimeiro
      JOIN qbx.HorarioConexaoTrecho AS UltimoTrecho ON UltimoTrecho.Id = vUltimo
      LEFT JOIN qbx.Seccionamento AS Inicial
             ON Inicial.Id = IF(pOrigem_Id > 0, pOrigem_Id, PrimeiroTrecho.Seccionamento_Id_Inicial)
      LEFT JOIN qbx.Seccionamento AS Final
             ON Final.Id = IF(pDestino_Id > 0, pDestino_Id, UltimoTrecho.Seccionamento_Id_Final)
      JOIN qbx.Seccionamento AS Origem
        ON Origem.Id = IF(Trecho.Id = vPrimeiro AND pOrigem_Id > 0, pOrigem_Id, Trecho.Seccionamento_Id_Inicial)
      JOIN qbx.Seccionamento AS Destino
        ON Destino.Id = IF(Trecho.Id = vUltimo AND pDestino_Id > 0, pDestino_Id, Trecho.Seccionamento_Id_Final)
     WHERE Trecho.HorarioConexao_Id = pConexao_Id;
    UPDATE Proc_ConsHorariosConexoesViagens
       SET Viagem_Tempo = TIMESTAMPDIFF(MINUTE, Origem_DataHoraSaida, Destino_DataHoraSaida),
           Viagem_ReceitaTotal = (
               SELECT IFNULL(SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Complemento.TaxaServicoValor, 0)
                                 + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Passagem.Seguro, 0)
                                 + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0)
                                 - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                                            WHERE DescontoItem.Empresa = Passagem.Codigo
                                              AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                                              AND DescontoItem.Serie = TRIM(Passagem.Serie)
                                              AND DescontoItem.Bilhete = Passagem.Bilhete), 0)), 0)
                 FROM RoDaz.MVDQA50 AS Passagem
                 LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
                WHERE Passagem.CodLin = Proc_ConsHorariosConexoesViagens.Linha_Codigo
                  AND Passagem.Sentido = IF(Proc_ConsHorariosConexoesViagens.Horario_Sentido = 'Ida', '1', '2')
                  AND Passagem.Saida = Proc_ConsHorariosConexoesViagens.Viagem_DataSaida
                  AND Passagem.HorInic = Proc_ConsHorariosConexoesViagens.Viagem_HoraSaida
                  AND Passagem.TipoBilh NOT IN ('13', '24', '25') AND Passagem.Poltrona > '00'
                  AND Passagem.SitBilh = 'N');
    UPDATE Proc_ConsHorariosConexoesViagens
       SET Viagem_ReceitaPorKm = IF(Viagem_KmPercursoTotal > 0, Viagem_ReceitaTotal / Viagem_KmPercursoTotal, NULL);
END //

DELIMITER ;
