DELIMITER //

-- The part of a sale ('Venda') or voucher ('ALP') paid with loyalty points, as money: a sale's
-- payments of the form "Pontos", else the points value of the redemptions of that sale or voucher;
-- 0 when neither.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_Pontos(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL(IF(pTipo = 'Venda', qbx.Func_VendaValorPorForma(pId, 'Pontos'), NULL),
                  IFNULL((SELECT SUM(r.ValorTotal) FROM qbx.transacaofidelidaderesgate r
                           WHERE r.ReferenciaTipo = pTipo AND r.Referencia_Id = pId), 0)) //

-- A customer's purchase frequency over the last days given (at least one): the number of his
-- tickets recorded in that window and, with two or more, the mean days between them.
CREATE OR REPLACE FUNCTION qbx.Func_CalcularFrequenciaCompras(pPessoa_Id INT, pDias INT) RETURNS VARCHAR(100)
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vDias INT DEFAULT GREATEST(IFNULL(pDias, 1), 1);
    DECLARE vQtd INT;
    DECLARE vPrimeira DATETIME;
    DECLARE vUltima DATETIME;
    SELECT COUNT(*), MIN(c.DataHoraGravacao), MAX(c.DataHoraGravacao) INTO vQtd, vPrimeira, vUltima
      FROM RoDaz.MVDQA50Complemento c
     WHERE c.Pessoa_Id = pPessoa_Id
       AND c.DataHoraGravacao >= DATE_SUB(CURRENT_DATE, INTERVAL vDias - 1 DAY);
    IF vQtd = 0 THEN
        RETURN CONCAT('Nenhuma compra em ', vDias, ' dia(s)');
    END IF;
    IF vQtd = 1 THEN
        RETURN CONCAT('1 compra em ', vDias, ' dia(s)');
    END IF;
    RETURN CONCAT(vQtd, ' compras em ', vDias, ' dia(s), uma a cada ',
                  REPLACE(ROUND(TIMESTAMPDIFF(DAY, vPrimeira, vUltima) / (vQtd - 1), 1), '.', ','), ' dia(s)');
END //

DELIMITER ;
