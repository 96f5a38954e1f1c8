-- The receivable titles' routines of the operator's database: reversal and settlement of one
-- title by its number, the bank-slip base number, the value of a requisitioned voucher and the
-- credits a client may apply to an ALP invoice. The title procedures act on exactly one title:
-- a number that matches none or several answers a message and changes nothing.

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
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ContaReceber_Estornar (Mensagem VARCHAR(255) NOT NULL);
    DELETE FROM Proc_ContaReceber_Estornar;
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
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ContaReceber_Baixar_QBX (Mensagem VARCHAR(255) NOT NULL);
    DELETE FROM Proc_ContaReceber_Baixar_QBX;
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
-- and the client's sequence in 5, zero-filled, so that with the check digit the caller appends it
-- fills the slip's 11 positions; the sequence starts at pSequencia and goes up by one on every call
-- (the caller's transaction keeps the counter row until it ends). A sequence past 99999 is refused
-- rather than repeating a number.
CREATE OR REPLACE FUNCTION qbx.Func_CalcNumeroBoleto(pCliente VARCHAR(20), pSequencia BIGINT) RETURNS VARCHAR(20)
    NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    DECLARE vCliente VARCHAR(20) DEFAULT REGEXP_REPLACE(IFNULL(pCliente, ''), '[^0-9]', '');
    DECLARE vNumero BIGINT;
    INSERT INTO qbx.BoletoSequencia (Cliente, Ultimo) VALUES (vCliente, GREATEST(IFNULL(pSequencia, 1), 1))
        ON DUPLICATE KEY UPDATE Ultimo = GREATEST(Ultimo + 1, IFNULL(pSequencia, 1));
    SELECT Ultimo INTO vNumero FROM qbx.BoletoSequencia WHERE Cliente = vCliente;
    IF vNumero > 99999 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sequência de boletos esgotada para o cliente.';
    END IF;
    RETURN CONCAT(LPAD(RIGHT(vCliente, 5), 5, '0'), LPAD(vNumero, 5, '0'));
END //

-- The value of one ticket line of a requisitioned voucher: for an elderly passenger's voucher
-- (pIdoso 1) half the fare net of its discounts, plus insurance, boarding fee and add-ons in
-- full; otherwise fare, insurance, boarding fee and add-ons less discounts; times the quantity,
-- nulls as 0, not rounded.
CREATE OR REPLACE FUNCTION qbx.Func_AlpPassagemValor(pAlpPassagem_Id INT, pIdoso INT) RETURNS DECIMAL(20,6)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT (IF(IFNULL(pIdoso, 0) = 1,
                   (IFNULL(p.Tarifa, 0) - IFNULL(d.Valor, 0)) / 2,
                   IFNULL(p.Tarifa, 0) - IFNULL(d.Valor, 0))
                + IFNULL(p.Seguro, 0) + IFNULL(p.TaxaEmbarque, 0) + IFNULL(a.Valor, 0)) * p.Quantidade
          FROM qbx.AlpPassagem p
          LEFT JOIN (SELECT AlpPassagem_Id, SUM(Valor) AS Valor FROM qbx.AlpPassagemDesconto
                      WHERE AlpPassagem_Id = pAlpPassagem_Id GROUP BY AlpPassagem_Id) d ON d.AlpPassagem_Id = p.Id
          LEFT JOIN (SELECT ALPPassagem_Id, SUM(Valor) AS Valor FROM qbx.AlpPassagemAdicional
                      WHERE ALPPassagem_Id = pAlpPassagem_Id GROUP BY ALPPassagem_Id) a ON a.ALPPassagem_Id = p.Id
         WHERE p.Id = pAlpPassagem_Id), 0);

-- The value of a requisitioned voucher ("ALP value"): the sum of its ticket lines, rounded to
-- cents for an elderly passenger's voucher (whose lines halve the fare), exact otherwise; 0 for
-- a voucher without lines or unknown.
CREATE OR REPLACE FUNCTION qbx.Func_AlpValor(pAlp_Id INT) RETURNS DECIMAL(20,6)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT IF(Alp.Idoso = 1, ROUND(SUM(qbx.Func_AlpPassagemValor(p.Id, 1)), 2),
                  SUM(qbx.Func_AlpPassagemValor(p.Id, 0)))
          FROM qbx.Alp JOIN qbx.AlpPassagem p ON p.ALP_Id = Alp.Id
         WHERE Alp.Id = pAlp_Id GROUP BY Alp.Id), 0);

-- The credits a client may apply to an ALP invoice: its requisitioned tickets (issued from
-- requisitioned vouchers of its contracts) that were refunded (on a refund document not
-- cancelled: the refunded money and credit) or substituted (a link of type 3 from the ticket: its
-- paid value) get their credit row when they have none; the free ones (on no invoice) are the
-- answer, none for an invoice without value. Result table Proc_RequisitadaFaturaCredito
-- (Credito_Id, Credito_Valor), by credit id.
CREATE OR REPLACE PROCEDURE qbx.Proc_RequisitadaFaturaCredito(IN pCliente_Id INT, IN pSubTotalFatura DECIMAL(14,4))
    MODIFIES SQL DATA
BEGIN
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_RequisitadaFaturaCredito (Credito_Id INT NOT NULL PRIMARY KEY,
                                                                        Credito_Valor DECIMAL(14,4) NOT NULL);
    DELETE FROM Proc_RequisitadaFaturaCredito;
    INSERT INTO qbx.RequisitadaFaturaCredito (MVDQA50_Id, Valor)
    SELECT Bilhete.Id,
           IF(Devolvido.MVDQA50_Id IS NOT NULL, Devolvido.Valor, qbx.Func_PassagemValorPago(Bilhete.Id))
      FROM (SELECT DISTINCT e.MVDQA50_Id AS Id
              FROM qbx.Alp
              JOIN qbx.Requisicao r ON r.Id = Alp.Requisicao_Id
              JOIN qbx.Contrato c ON c.Id = r.Contrato_Id
              JOIN qbx.AlpPassagem p ON p.ALP_Id = Alp.Id
              JOIN qbx.AlpPassagemEmitida e ON e.AlpPassagem_Id = p.Id
             WHERE Alp.Tipo = 'Requisitada' AND c.Pessoa_Id_Cliente = pCliente_Id) AS Bilhete
      LEFT JOIN (SELECT i.MVDQA50_Id, SUM(i.ValorDinheiro + i.ValorCredito) AS Valor
                   FROM qbx.DevolucaoPassagemItem i
                  WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemCancel x
                                     WHERE x.DevolucaoPassagem_Id = i.DevolucaoPassagem_Id)
                  GROUP BY i.MVDQA50_Id) AS Devolvido ON Devolvido.MVDQA50_Id = Bilhete.Id
     WHERE (Devolvido.MVDQA50_Id IS NOT NULL
            OR EXISTS (SELECT 1 FROM qbx.PassagemVinculo v WHERE v.Passagem_Id_Principal = Bilhete.Id AND v.Tipo = 3))
       AND NOT EXISTS (SELECT 1 FROM qbx.RequisitadaFaturaCredito k WHERE k.MVDQA50_Id = Bilhete.Id)
    ON DUPLICATE KEY UPDATE MVDQA50_Id = VALUES(MVDQA50_Id);
    IF IFNULL(pSubTotalFatura, 0) > 0 THEN
        INSERT INTO Proc_RequisitadaFaturaCredito (Credito_Id, Credito_Valor)
        SELECT DISTINCT k.Id, k.Valor
          FROM qbx.RequisitadaFaturaCredito k
          JOIN qbx.AlpPassagemEmitida e ON e.MVDQA50_Id = k.MVDQA50_Id
          JOIN qbx.AlpPassagem p ON p.Id = e.AlpPassagem_Id
          JOIN qbx.Alp ON Alp.Id = p.ALP_Id
          JOIN qbx.Requisicao r ON r.Id = Alp.Requisicao_Id
          JOIN qbx.Contrato c ON c.Id = r.Contrato_Id
         WHERE k.Fatura_Id IS NULL AND c.Pessoa_Id_Cliente = pCliente_Id AND k.Valor > 0;
    END IF;
END //

DELIMITER ;
