-- The fine kept from a refunded total: the percentage of parameter "PercentualMultaDevolucao"
-- (0 when it is missing or empty), rounded to cents.
CREATE OR REPLACE FUNCTION qbx.Func_DevolucaoCalculaMulta(pTotal DECIMAL(14,4)) RETURNS DECIMAL(14,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN ROUND(IFNULL(pTotal, 0) * IFNULL((
        SELECT CAST(NULLIF(REPLACE(TRIM(Valor), ',', '.'), '') AS DECIMAL(10,4))
        FROM qbx.Parametro WHERE Nome = 'PercentualMultaDevolucao' ORDER BY Id LIMIT 1), 0) / 100, 2);

-- The amount paid for a legacy ticket row: its fare, insurance, toll, boarding fee and ferry;
-- 0 for an unknown row.
CREATE OR REPLACE FUNCTION qbx.Func_PassagemValorPago(pId INT) RETURNS DECIMAL(14,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT IFNULL(Tarifa, 0) + IFNULL(Seguro, 0) + IFNULL(Pedagio, 0) + IFNULL(TaxaEmb, 0) + IFNULL(Balsa, 0)
        FROM RoDaz.MVDQA50 WHERE Id = pId), 0);

-- Whether a reservation still counts: not when it is tied to an agency voucher past its validity.
CREATE OR REPLACE FUNCTION qbx.Func_RetornarReservaAlp(pMVDQA50_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN NOT EXISTS(SELECT 1
                        FROM qbx.AlpPassagemReserva
                        JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemReserva.AlpPassagem_Id
                        JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id
                       WHERE AlpPassagemReserva.MVDQA50_Id = pMVDQA50_Id
                         AND Alp.DataValidade < CURRENT_DATE);

-- Whether a reservation (a ticket whose trimmed model is "RESERVA") still occupies its seat, as the
-- seat map reads it: it counts by its voucher, and either its boarding moment has not passed at the
-- boarding stop's local time, or it is a voucher's reservation and the vehicle in transit was not
-- entered at that stop. The seat map reads it; the seat checks read the same rule under locks
-- (Func_ReservaVigenteAtual).
CREATE OR REPLACE FUNCTION qbx.Func_ReservaVigente(pMVDQA50_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT qbx.Func_RetornarReservaAlp(Passagem.Id)
               AND (TIMESTAMP(Passagem.Viagem, Passagem.HorPart) >= qbx.Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP)
                    OR (EXISTS(SELECT 1 FROM qbx.AlpPassagemReserva WHERE AlpPassagemReserva.MVDQA50_Id = Passagem.Id)
                        AND NOT IFNULL(qbx.Func_ExisteDigitacaoCarro(
                                (SELECT Viagem.Id
                                   FROM qbx.Linha
                                   JOIN qbx.Horario ON Horario.Linha_Id = Linha.Id
                                        AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
                                   JOIN qbx.Viagem ON Viagem.Horario_Id = Horario.Id
                                        AND Viagem.DataSaida = Passagem.Saida AND Viagem.HoraSaida = Passagem.HorInic
                                  WHERE Linha.Codigo = Passagem.CodLin
                                  ORDER BY Viagem.Confirmado DESC, Viagem.Id
                                  LIMIT 1), Embarque.Id), 0)))
          FROM RoDaz.MVDQA50 AS Passagem
          LEFT JOIN qbx.Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
         WHERE Passagem.Id = pMVDQA50_Id), 0);

DELIMITER //

-- Func_ReservaVigente read by the checks that guard a seat: every read a locking one, so that a
-- check whose transaction took its snapshot before the reservation, its voucher link or the
-- vehicle's entry committed still sees them (a plain read inside a locking statement, or in a
-- function it calls, reads that old snapshot).
CREATE OR REPLACE FUNCTION qbx.Func_ReservaVigenteAtual(pMVDQA50_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vEmbarque DATETIME;
    DECLARE vEmbarque_Id INT;
    DECLARE vCodLin VARCHAR(10);
    DECLARE vSentido VARCHAR(1);
    DECLARE vSaida DATE;
    DECLARE vHorInic TIME;
    DECLARE vViagem_Id INT;
    DECLARE nVinculos INT DEFAULT 0;
    DECLARE nVencidas INT DEFAULT 0;
    DECLARE nDigitacoes INT DEFAULT 0;
    DECLARE vExiste INT DEFAULT 0;
    SELECT 1, TIMESTAMP(Passagem.Viagem, Passagem.HorPart), Embarque.Id, Passagem.CodLin, Passagem.Sentido,
           Passagem.Saida, Passagem.HorInic
      INTO vExiste, vEmbarque, vEmbarque_Id, vCodLin, vSentido, vSaida, vHorInic
      FROM RoDaz.MVDQA50 AS Passagem
      LEFT JOIN qbx.Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
     WHERE Passagem.Id = pMVDQA50_Id
      LOCK IN SHARE MODE;
    IF vExiste = 0 THEN
        RETURN 0;
    END IF;
    SELECT COUNT(*), IFNULL(SUM(Alp.DataValidade < CURRENT_DATE), 0)
      INTO nVinculos, nVencidas
      FROM qbx.AlpPassagemReserva
      LEFT JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemReserva.AlpPassagem_Id
      LEFT JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id
     WHERE AlpPassagemReserva.MVDQA50_Id = pMVDQA50_Id
      LOCK IN SHARE MODE;
    IF nVencidas > 0 THEN
        RETURN 0;
    END IF;
    IF IFNULL(vEmbarque >= qbx.Func_HoraLocalSecc(vEmbarque_Id, CURRENT_TIMESTAMP), 0) THEN
        RETURN 1;
    END IF;
    IF nVinculos = 0 THEN
        RETURN 0;
    END IF;
    SELECT Viagem.Id INTO vViagem_Id
      FROM qbx.Linha
      JOIN qbx.Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = IF(vSentido = '1', 'Ida', 'Volta')
      JOIN qbx.Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = vSaida AND Viagem.HoraSaida = vHorInic
     WHERE Linha.Codigo = vCodLin
     ORDER BY Viagem.Confirmado DESC, Viagem.Id
     LIMIT 1;
    SELECT COUNT(*) INTO nDigitacoes
      FROM qbx.CarroTransito
      JOIN qbx.ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
      JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
     WHERE ViagemItem.Viagem_Id = vViagem_Id AND ComplementoRota.Seccionamento_Id = vEmbarque_Id
      LOCK IN SHARE MODE;
    RETURN nDigitacoes = 0;
END //

DELIMITER ;

-- Whether a section (by code) is listed in parameter "AgenciaDigital".
CREATE OR REPLACE FUNCTION qbx.Func_AgenciaDigital(pCodigo VARCHAR(10)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(SELECT 1
                    FROM qbx.Parametro
                    JOIN qbx.ParametroSeccionamento ON ParametroSeccionamento.Parametro_Id = Parametro.Id
                    JOIN qbx.Seccionamento ON Seccionamento.Id = ParametroSeccionamento.Seccionamento_Id
                   WHERE Parametro.Nome = 'AgenciaDigital' AND Seccionamento.Codigo = pCodigo);

DELIMITER //

-- The next pQuantidade series and numbers of a model's tickets for an agency and company, in the
-- result table Proc_CalcularSerieBilhetes (Serie padded to 5 with blanks, Bilhete zero-filled to
-- 10, both text; read in Bilhete order). The series' counter row is locked until the caller's
-- transaction ends, and for the model "RESERVA" first the company's reservation lock that the data
-- module's numbering of the sales terminals' series takes too. The terminals' series "99999" is
-- never handed out, nor a number a ticket of the series already holds; a writer that took no lock
-- is left to the ticket key's unique key, after which the caller asks again.
CREATE OR REPLACE PROCEDURE qbx.Proc_CalcularSerieBilhetes(IN pAgencia VARCHAR(10), IN pEmpresa VARCHAR(5),
                                                           IN pModelo VARCHAR(10), IN pQuantidade INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vAgencia VARCHAR(10) DEFAULT TRIM(IFNULL(pAgencia, ''));
    DECLARE vEmpresa VARCHAR(5) DEFAULT TRIM(IFNULL(pEmpresa, ''));
    DECLARE vModelo VARCHAR(10) DEFAULT TRIM(IFNULL(pModelo, ''));
    DECLARE vSerie VARCHAR(5);
    DECLARE vUltimo INT;
    DECLARE vTomados INT;
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_CalcularSerieBilhetes (Serie VARCHAR(5) NOT NULL, Bilhete VARCHAR(10) NOT NULL);
    DELETE FROM Proc_CalcularSerieBilhetes;
    IF vAgencia = '' OR vEmpresa = '' OR vModelo = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Informe a agência, a empresa e o modelo da série do bilhete.';
    END IF;
    IF IFNULL(pQuantidade, 0) < 1 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Informe quantos números da série do bilhete são pedidos.';
    END IF;
    IF UPPER(vModelo) = 'RESERVA' THEN
        INSERT INTO qbx.BloqueioNumeracao (Nome) VALUES (CONCAT('Reserva:', vEmpresa))
            ON DUPLICATE KEY UPDATE Nome = VALUES(Nome);
    END IF;
    -- An existing row is locked exclusively at once, so two callers never upgrade a shared lock.
    INSERT INTO qbx.SerieBilheteContador (Agencia, Empresa, Modelo, Serie, Ultimo)
    VALUES (vAgencia, vEmpresa, vModelo, LEFT(vAgencia, 5), 0)
        ON DUPLICATE KEY UPDATE Ultimo = Ultimo;
    SELECT TRIM(Serie), Ultimo INTO vSerie, vUltimo
      FROM qbx.SerieBilheteContador
     WHERE Agencia = vAgencia AND Empresa = vEmpresa AND Modelo = vModelo
       FOR UPDATE;
    IF vSerie = '' OR vSerie = '99999' THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Série inválida para a agência: a série 99999 é das reservas dos terminais de venda.';
    END IF;
    -- The numbers past the counter that tickets hold bound how far past it the free ones can lie:
    -- the first pQuantidade free numbers are among the next pQuantidade + vTomados.
    SELECT COUNT(*) INTO vTomados
      FROM RoDaz.MVDQA50
     WHERE Codigo = vEmpresa AND Modelo = LPAD(vModelo, 10, ' ') AND Serie = LPAD(vSerie, 5, ' ')
       AND Bilhete > LPAD(vUltimo, 10, '0');
    INSERT INTO Proc_CalcularSerieBilhetes (Serie, Bilhete)
    SELECT LPAD(vSerie, 5, ' '), LPAD(vUltimo + seq, 10, '0')
      FROM seq_1_to_4294967295
     WHERE seq <= pQuantidade + vTomados
       AND NOT EXISTS(SELECT 1
                        FROM RoDaz.MVDQA50
                       WHERE Codigo = vEmpresa AND Modelo = LPAD(vModelo, 10, ' ') AND Serie = LPAD(vSerie, 5, ' ')
                         AND Bilhete = LPAD(vUltimo + seq, 10, '0'))
     ORDER BY seq
     LIMIT pQuantidade;
    UPDATE qbx.SerieBilheteContador
       SET Ultimo = (SELECT CAST(MAX(Bilhete) AS UNSIGNED) FROM Proc_CalcularSerieBilhetes)
     WHERE Agencia = vAgencia AND Empresa = vEmpresa AND Modelo = vModelo;
END //

-- One number of Proc_CalcularSerieBilhetes in the result table Proc_CalcularSerieBilhete (Serie,
-- Bilhete), under the same locks.
CREATE OR REPLACE PROCEDURE qbx.Proc_CalcularSerieBilhete(IN pAgencia VARCHAR(10), IN pEmpresa VARCHAR(5),
                                                          IN pModelo VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_CalcularSerieBilhete (Serie VARCHAR(5) NOT NULL, Bilhete VARCHAR(10) NOT NULL);
    DELETE FROM Proc_CalcularSerieBilhete;
    CALL qbx.Proc_CalcularSerieBilhetes(pAgencia, pEmpresa, pModelo, 1);
    INSERT INTO Proc_CalcularSerieBilhete (Serie, Bilhete) SELECT Serie, Bilhete FROM Proc_CalcularSerieBilhetes;
END //

-- A tele-sale's refund recorded later, outside the card program. The tele-sale is the one whose
-- card settlement has that code (AcertoTEF.Codigo), else the one whose receipt has it
-- (AlpRecebimento.CodigoRecebimento), as the caller reads them; given pAlp_Id, the code must be that
-- tele-sale's, and a code that names more than one tele-sale refunds none. Only a confirmed
-- tele-sale without a refund or a counter-entry is refunded: the reservations of its lines still
-- holding their seats are cancelled and its AlpDevolucao row is written with the caller's user,
-- employee and section (ids as text), dates, time, reason and, when known, the card network's
-- cancellation code. The result table Proc_AlpTelevenda_Devolucao holds the refund's id and a
-- message, both NULL when nothing was refunded. The caller holds the tele-sale's row lock; every
-- write stays inside the caller's transaction.
CREATE OR REPLACE PROCEDURE qbx.Proc_AlpTelevenda_Devolucao(IN pCodigoRecebimento BIGINT, IN pUsuario_Id VARCHAR(20),
                                                            IN pPessoa_Id_agenteEmitente VARCHAR(20),
                                                            IN pSeccionamento_Id_AgenciaEmitente VARCHAR(20),
                                                            IN pDataOperacao DATE, IN pDataRegistro DATE,
                                                            IN pHoraRegistro TIME, IN pObs VARCHAR(200),
                                                            IN pAlp_Id INT, IN pCodigoDevolucao INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vUsuario_Id INT DEFAULT IF(TRIM(pUsuario_Id) REGEXP '^[0-9]{1,9}$', CAST(TRIM(pUsuario_Id) AS SIGNED), NULL);
    DECLARE vAgente_Id INT DEFAULT IF(TRIM(pPessoa_Id_agenteEmitente) REGEXP '^[0-9]{1,9}$',
                                      CAST(TRIM(pPessoa_Id_agenteEmitente) AS SIGNED), NULL);
    DECLARE vAgencia_Id INT DEFAULT IF(TRIM(pSeccionamento_Id_AgenciaEmitente) REGEXP '^[0-9]{1,9}$',
                                       CAST(TRIM(pSeccionamento_Id_AgenciaEmitente) AS SIGNED), NULL);
    DECLARE vCandidatos INT DEFAULT 0;
    DECLARE vAlp_Id INT DEFAULT NULL;
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_AlpTelevenda_Devolucao (AlpDevolucao_Id INT NULL, Mensagem VARCHAR(100) NULL);
    DELETE FROM Proc_AlpTelevenda_Devolucao;
    IF IFNULL(pCodigoRecebimento, 0) > 0 THEN
        SELECT COUNT(DISTINCT AlpAcertoTEF.ALP_Id), MIN(AlpAcertoTEF.ALP_Id) INTO vCandidatos, vAlp_Id
          FROM qbx.AlpAcertoTEF
          JOIN qbx.AcertoTEF ON AcertoTEF.Id = AlpAcertoTEF.AcertoTEF_Id
         WHERE TRIM(AcertoTEF.Codigo) REGEXP '^[0-9]{1,18}$'
           AND CAST(TRIM(AcertoTEF.Codigo) AS UNSIGNED) = pCodigoRecebimento
           AND (pAlp_Id IS NULL OR AlpAcertoTEF.ALP_Id = pAlp_Id);
        IF vCandidatos = 0 THEN
            SELECT COUNT(DISTINCT AlpRecebimento.ALP_Id), MIN(AlpRecebimento.ALP_Id) INTO vCandidatos, vAlp_Id
              FROM qbx.AlpRecebimento
             WHERE TRIM(AlpRecebimento.CodigoRecebimento) REGEXP '^[0-9]{1,18}$'
               AND CAST(TRIM(AlpRecebimento.CodigoRecebimento) AS UNSIGNED) = pCodigoRecebimento
               AND (pAlp_Id IS NULL OR AlpRecebimento.ALP_Id = pAlp_Id);
        END IF;
    END IF;
    IF vCandidatos = 1 AND vUsuario_Id IS NOT NULL AND vAgente_Id IS NOT NULL AND vAgencia_Id IS NOT NULL
       AND EXISTS(SELECT 1 FROM qbx.Alp WHERE Alp.Id = vAlp_Id AND Alp.Tipo = 'Televenda' AND Alp.Confirmada <> 0)
       AND NOT EXISTS(SELECT 1 FROM qbx.AlpDevolucao WHERE AlpDevolucao.ALP_Id = vAlp_Id)
       AND NOT EXISTS(SELECT 1 FROM qbx.AlpContraPartida WHERE AlpContraPartida.ALP_Id = vAlp_Id) THEN
        UPDATE RoDaz.MVDQA50 AS Reserva
          JOIN qbx.AlpPassagemReserva ON AlpPassagemReserva.MVDQA50_Id = Reserva.Id
          JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemReserva.AlpPassagem_Id
           SET Reserva.SitBilh = 'C'
         WHERE AlpPassagem.ALP_Id = vAlp_Id
           AND Reserva.SitBilh = 'N';
        INSERT INTO qbx.AlpDevolucao (ALP_Id, DataOperacao, DataRegistro, HoraRegistro, Usuario_Id, Pessoa_Id_AgenteEmitente,
                                      Seccionamento_Id_AgenciaEmitente, Obs, CodigoDevolucao)
        VALUES (vAlp_Id, pDataOperacao, pDataRegistro, pHoraRegistro, vUsuario_Id, vAgente_Id, vAgencia_Id, pObs,
                pCodigoDevolucao);
        INSERT INTO Proc_AlpTelevenda_Devolucao (AlpDevolucao_Id, Mensagem)
        VALUES (LAST_INSERT_ID(), CONCAT('Televenda ', vAlp_Id, ' devolvida.'));
    ELSE
        INSERT INTO Proc_AlpTelevenda_Devolucao (AlpDevolucao_Id, Mensagem) VALUES (NULL, NULL);
    END IF;
END //

DELIMITER ;

-- The parcel legs of each line (LinhaEncomendaExpedicao) follow every leg written, moved or
-- removed, and every trip or schedule moved or removed with its legs. A count only goes down on a
-- row that exists, so removing the counts before the legs leaves none below zero.
DELIMITER //
CREATE OR REPLACE PROCEDURE qbx.Proc_LinhaEncomendaExpedicao_Somar(pLinha_Id INT, pQuantidade INT)
    MODIFIES SQL DATA
BEGIN
    IF pLinha_Id IS NOT NULL AND pQuantidade > 0 THEN
        INSERT INTO qbx.LinhaEncomendaExpedicao (Linha_Id, Quantidade) VALUES (pLinha_Id, pQuantidade)
            ON DUPLICATE KEY UPDATE Quantidade = Quantidade + pQuantidade;
    ELSEIF pLinha_Id IS NOT NULL AND pQuantidade < 0 THEN
        UPDATE qbx.LinhaEncomendaExpedicao SET Quantidade = GREATEST(Quantidade + pQuantidade, 0)
         WHERE Linha_Id = pLinha_Id;
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_EncomendaExpedicao_Linha_Inc AFTER INSERT ON qbx.EncomendaExpedicao FOR EACH ROW
BEGIN
    IF NEW.Viagem_Id IS NOT NULL THEN
        CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(
            (SELECT Horario.Linha_Id FROM qbx.Viagem JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
              WHERE Viagem.Id = NEW.Viagem_Id), 1);
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_EncomendaExpedicao_Linha_Alt AFTER UPDATE ON qbx.EncomendaExpedicao FOR EACH ROW
BEGIN
    IF NOT (OLD.Viagem_Id <=> NEW.Viagem_Id) THEN
        IF OLD.Viagem_Id IS NOT NULL THEN
            CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(
                (SELECT Horario.Linha_Id FROM qbx.Viagem JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
                  WHERE Viagem.Id = OLD.Viagem_Id), -1);
        END IF;
        IF NEW.Viagem_Id IS NOT NULL THEN
            CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(
                (SELECT Horario.Linha_Id FROM qbx.Viagem JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
                  WHERE Viagem.Id = NEW.Viagem_Id), 1);
        END IF;
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_EncomendaExpedicao_Linha_Exc AFTER DELETE ON qbx.EncomendaExpedicao FOR EACH ROW
BEGIN
    IF OLD.Viagem_Id IS NOT NULL THEN
        CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(
            (SELECT Horario.Linha_Id FROM qbx.Viagem JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
              WHERE Viagem.Id = OLD.Viagem_Id), -1);
    END IF;
END //

-- A trip moved to another schedule, or removed, takes its legs' count along.
CREATE OR REPLACE TRIGGER qbx.TRG_Viagem_LinhaEncomenda_Alt AFTER UPDATE ON qbx.Viagem FOR EACH ROW
BEGIN
    DECLARE vPernas INT;
    IF NOT (OLD.Horario_Id <=> NEW.Horario_Id) THEN
        SET vPernas = (SELECT COUNT(*) FROM qbx.EncomendaExpedicao WHERE Viagem_Id = NEW.Id);
        IF vPernas > 0 THEN
            CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(
                (SELECT Linha_Id FROM qbx.Horario WHERE Id = OLD.Horario_Id), -vPernas);
            CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(
                (SELECT Linha_Id FROM qbx.Horario WHERE Id = NEW.Horario_Id), vPernas);
        END IF;
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_Viagem_LinhaEncomenda_Exc AFTER DELETE ON qbx.Viagem FOR EACH ROW
BEGIN
    DECLARE vPernas INT DEFAULT (SELECT COUNT(*) FROM qbx.EncomendaExpedicao WHERE Viagem_Id = OLD.Id);
    IF vPernas > 0 THEN
        CALL qbx.Proc_LinhaEncomendaExpedicao_Somar((SELECT Linha_Id FROM qbx.Horario WHERE Id = OLD.Horario_Id),
                                                    -vPernas);
    END IF;
END //

-- A schedule moved to another line, or removed, takes its trips' legs along.
CREATE OR REPLACE TRIGGER qbx.TRG_Horario_LinhaEncomenda_Alt AFTER UPDATE ON qbx.Horario FOR EACH ROW
BEGIN
    DECLARE vPernas INT;
    IF NOT (OLD.Linha_Id <=> NEW.Linha_Id) THEN
        SET vPernas = (SELECT COUNT(*) FROM qbx.Viagem
                         JOIN qbx.EncomendaExpedicao ON EncomendaExpedicao.Viagem_Id = Viagem.Id
                        WHERE Viagem.Horario_Id = NEW.Id);
        IF vPernas > 0 THEN
            CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(OLD.Linha_Id, -vPernas);
            CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(NEW.Linha_Id, vPernas);
        END IF;
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_Horario_LinhaEncomenda_Exc AFTER DELETE ON qbx.Horario FOR EACH ROW
BEGIN
    DECLARE vPernas INT DEFAULT (SELECT COUNT(*) FROM qbx.Viagem
                                   JOIN qbx.EncomendaExpedicao ON EncomendaExpedicao.Viagem_Id = Viagem.Id
                                  WHERE Viagem.Horario_Id = OLD.Id);
    IF vPernas > 0 THEN
        CALL qbx.Proc_LinhaEncomendaExpedicao_Somar(OLD.Linha_Id, -vPernas);
    END IF;
END //
DELIMITER ;
