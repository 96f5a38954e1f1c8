DELIMITER //

-- The part of a sale paid with loyalty points, as money: its payments of the form "Pontos" and
-- the points value of its redemptions when it has no such payment; 0 when neither.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_Pontos(pVenda_Id INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL(qbx.Func_VendaValorPorForma(pVenda_Id, 'Pontos'),
                  IFNULL((SELECT SUM(r.ValorTotal) FROM qbx.transacaofidelidaderesgate r
                           WHERE r.ReferenciaTipo = 'Venda' AND r.Referencia_Id = pVenda_Id), 0)) //

DELIMITER ;
