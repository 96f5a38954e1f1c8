DELIMITER //

-- The part of a sale paid with loyalty points, as money: its payments of the form "Pontos" and
-- the points value of its redemptions when it has no such payment; 0 when neither.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_Pontos(pVenda_Id INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL(qbx.Func_VendaValorPorForma(pVenda_Id, 'Pontos'),
                  IFNULL((SELECT SUM(r.ValorTotal) FROM qbx.transacaofidelidaderesgate r
                           WHERE r.ReferenciaTipo = 'Venda' AND r.Referencia_Id = pVenda_Id), 0)) //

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
