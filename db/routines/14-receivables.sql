-- The receivable titles' routines of the operator's database: reversal and settlement of one
-- title by its number, and the bank-slip base number. The procedures act on exactly one title: a
-- number that matches none or several answers a message and changes nothing.

DELIMITER //

-- Reverses the receipt of the title numbered pNumDocumento (Acao "Estornar"): its receipt dates
-- and receipt are cleared. Result table Proc_ContaReceber_Estornar (Mensagem): "Título estornado."
-- when reversed, another text when nothing was done.
CREATE OR REPLACE PROCEDURE qbx.Proc_ContaReceber_Estornar(IN pNumDocumento VARCHAR(30), IN pDataRecebimento DATE,
                                                           IN pDataCaixa DATE, IN pValorRecebido DECIMAL(14,4),
                                                           IN pAcao VARCHAR(20))
    MODIFIES SQL DATA
BEGIN
    DECLARE vTitulos INT;
    DECLARE vId INT;
    DECLARE vRecebido INT;
    DROP TEMPORARY TABLE IF EXISTS Proc_ContaReceber_Estornar;
    CREATE TEMPORARY TABLE Proc_ContaReceber_Estornar (Mensagem VARCHAR(255) NOT NULL);
    SELECT COUNT(*), MIN(Id) INTO vTitulos, vId FROM qbx.ContaReceber WHERE Numero = pNumDocumento;
    IF IFNULL(pAcao, '') <> 'Estornar' THEN
        INSERT INTO Proc_ContaReceber_Estornar VALUES (CONCAT('Ação não reconhecida: ', IFNULL(pAcao, '')));
    ELSEIF vTitulos = 0 THEN
        INSERT INTO Proc_ContaReceber_Estornar VALUES (CONCAT('Título não encontrado: ', IFNULL(pNumDocumento, '')));
    ELSEIF vTitulos > 1 THEN
        INSERT INTO Proc_ContaReceber_Estornar
        VALUES (CONCAT('Mais de um título com o número ', pNumDocumento, ': nada foi estornado.'));
    ELSE
        SELECT DataRecebimento IS NOT NULL OR ContaRecebimento_Id IS NOT NULL INTO vRecebido
          FROM qbx.ContaReceber WHERE Id = vId FOR UPDATE;
        IF NOT vRecebido THEN
            INSERT INTO Proc_ContaReceber_Estornar VALUES (CONCAT('Título não recebido: ', pNumDocumento));
        ELSE
            UPDATE qbx.ContaReceber
               SET DataRecebimento = NULL, DataCaixa = NULL, ContaRecebimento_Id = NULL
             WHERE Id = vId;
            INSERT INTO Proc_ContaReceber_Estornar VALUES ('Título estornado.');
        END IF;
    END IF;
END //

-- Settles the open title numbered pNumDocumento (Acao "ATUALIZAR") with a receipt of
-- pValorRecebido on pDataRecebimento, cash date pDataCaixa. Result table
-- Proc_ContaReceber_Baixar_QBX (Mensagem): "OK" when settled, another text when nothing was done.
CREATE OR REPLACE PROCEDURE qbx.Proc_ContaReceber_Baixar_QBX(IN pNumDocumento VARCHAR(30), IN pDataVencimento DATE,
                                                             IN pDataRecebimento DATE, IN pDataCaixa DATE,
                                                             IN pValorTitulo DECIMAL(14,4),
                                                             IN pValorRecebido DECIMAL(14,4), IN pAcao VARCHAR(20))
    MODIFIES SQL DATA
BEGIN
    DECLARE vTitulos INT;
    DECLARE vId INT;
    DECLARE vRecebido INT;
    DECLARE vRecebimento INT;
    DROP TEMPORARY TABLE IF EXISTS Proc_ContaReceber_Baixar_QBX;
    CREATE TEMPORARY TABLE Proc_ContaReceber_Baixar_QBX (Mensagem VARCHAR(255) NOT NULL);
    SELECT COUNT(*), MIN(Id) INTO vTitulos, vId FROM qbx.ContaReceber WHERE Numero = pNumDocumento;
    IF IFNULL(pAcao, '') <> 'ATUALIZAR' THEN
        INSERT INTO Proc_ContaReceber_Baixar_QBX VALUES (CONCAT('Ação não reconhecida: ', IFNULL(pAcao, '')));
    ELSEIF vTitulos = 0 THEN
        INSERT INTO Proc_ContaReceber_Baixar_QBX VALUES (CONCAT('Título não encontrado: ', IFNULL(pNumDocumento, '')));
    ELSEIF vTitulos > 1 THEN
        INSERT INTO Proc_ContaReceber_Baixar_QBX
        VALUES (CONCAT('Mais de um título com o número ', pNumDocumento, ': nada foi baixado.'));
    ELSEIF pDataRecebimento IS NULL OR IFNULL(pValorRecebido, 0) <= 0 THEN
        INSERT INTO Proc_ContaReceber_Baixar_QBX VALUES ('Data e valor do recebimento são obrigatórios.');
    ELSE
        SELECT DataRecebimento IS NOT NULL INTO vRecebido FROM qbx.ContaReceber WHERE Id = vId FOR UPDATE;
        IF vRecebido THEN
            INSERT INTO Proc_ContaReceber_Baixar_QBX VALUES (CONCAT('Título já recebido: ', pNumDocumento));
        ELSE
            INSERT INTO qbx.ContaRecebimento (DataLancamento, HoraLancamento, Usuario_Id)
            VALUES (CURRENT_DATE, CURRENT_TIME, NULL);
            SET vRecebimento = LAST_INSERT_ID();
            INSERT INTO qbx.ContaRecebimentoItem (ContaRecebimento_Id, DataRecebimento, Observacao, Valor)
            VALUES (vRecebimento, pDataRecebimento, CONCAT('Baixa do título ', pNumDocumento), pValorRecebido);
            UPDATE qbx.ContaReceber
               SET DataRecebimento = pDataRecebimento,
                   DataCaixa = IFNULL(pDataCaixa, pDataRecebimento),
                   ContaRecebimento_Id = vRecebimento
             WHERE Id = vId;
            INSERT INTO Proc_ContaReceber_Baixar_QBX VALUES ('OK');
        END IF;
    END IF;
END //

-- The base number of the next bank slip of a bank client code, as digits: the code's digits in 5
-- and the client's sequence in 7, zero-filled; the sequence starts at pSequencia and goes up by one
-- on every call (the caller's transaction keeps the counter row until it ends). The caller appends
-- the check digit.
CREATE OR REPLACE FUNCTION qbx.Func_CalcNumeroBoleto(pCliente VARCHAR(20), pSequencia BIGINT) RETURNS VARCHAR(20)
    NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    DECLARE vCliente VARCHAR(20) DEFAULT REGEXP_REPLACE(IFNULL(pCliente, ''), '[^0-9]', '');
    DECLARE vNumero BIGINT;
    INSERT INTO qbx.BoletoSequencia (Cliente, Ultimo) VALUES (vCliente, GREATEST(IFNULL(pSequencia, 1), 1))
        ON DUPLICATE KEY UPDATE Ultimo = GREATEST(Ultimo + 1, IFNULL(pSequencia, 1));
    SELECT Ultimo INTO vNumero FROM qbx.BoletoSequencia WHERE Cliente = vCliente;
    RETURN CONCAT(LPAD(RIGHT(vCliente, 5), 5, '0'), LPAD(vNumero, 7, '0'));
END //

DELIMITER ;
