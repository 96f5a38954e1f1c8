-- Outside-system files: what the bus back-office system's files read of a schedule, a sale and a
-- ticket's payments.
DELIMITER //

-- The service number of the line's schedule that departs in that direction ('Ida' or 'Volta') at
-- that time; NULL when none. The date is the trip's, which the schedule does not vary by.
CREATE OR REPLACE FUNCTION qbx.Func_HorarioServico(pLinha_Id INT, pSentido VARCHAR(10), pData DATE, pHora TIME)
    RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT MIN(h.CodigoServico) FROM qbx.Horario h
            WHERE h.Linha_Id = pLinha_Id AND h.Sentido = pSentido AND h.HoraSaida = pHora)//

-- The sale of a ticket (company, model, series and number as stored): its BP-e item's, else its
-- fiscal printer item's, else its printed-form item's. NULL when none.
CREATE OR REPLACE FUNCTION qbx.Func_VendaPassagem(pPassagem_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN COALESCE((SELECT MIN(Venda_Id) FROM qbx.VendaItemBPe WHERE MVDQA50_Id = pPassagem_Id),
                    (SELECT MIN(Venda_Id) FROM qbx.VendaItemECF WHERE MVDQA50_Id = pPassagem_Id),
                    (SELECT MIN(Venda_Id) FROM qbx.VendaItem WHERE MVDQA50_Id = pPassagem_Id))//

-- The payment codes of the ticket's sale joined by ";" in the order of its settlement plans: "DH"
-- for cash (plan 10 without instalments, or no card settlement), "CD" debit, "CC" credit. NULL
-- when the ticket has no sale.
CREATE OR REPLACE FUNCTION qbx.Func_VendaFormaPagamento(pEmpresa VARCHAR(10), pModelo VARCHAR(10),
                                                       pSerie VARCHAR(5), pBilhete VARCHAR(10)) RETURNS TEXT
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vVenda INT DEFAULT qbx.Func_VendaPassagem(
        (SELECT MIN(Id) FROM RoDaz.MVDQA50 WHERE Codigo = pEmpresa AND TRIM(Modelo) = TRIM(pModelo)
                                             AND TRIM(Serie) = TRIM(pSerie) AND Bilhete = pBilhete));
    DECLARE vTef INT DEFAULT (SELECT MIN(AcertoTEF_Id) FROM qbx.VendaAcertoTEF WHERE Venda_Id = vVenda);
    IF vVenda IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN COALESCE(
        (SELECT GROUP_CONCAT(CASE WHEN t.Id IS NULL OR (pa.PlanoPagto_Id = 10 AND t.QtdParcela IS NULL) THEN 'DH'
                                  WHEN t.TipoCartao = 0 THEN 'CD' ELSE 'CC' END ORDER BY pa.Id SEPARATOR ';')
         FROM qbx.VendaPlanoAcerto vp
         JOIN qbx.PlanoAcerto pa ON pa.Id = vp.PlanoAcerto_Id
         LEFT JOIN qbx.PlanoAcertoTEF pt ON pt.PlanoAcerto_Id = pa.Id
         LEFT JOIN qbx.AcertoTEF t ON t.Id = COALESCE(pt.AcertoTEF_Id, vTef)
         WHERE vp.Venda_Id = vVenda),
        (SELECT IF(t.TipoCartao = 0, 'CD', 'CC') FROM qbx.AcertoTEF t WHERE t.Id = vTef),
        'DH');
END//

-- The sale's total over all its tickets (printed-form, BP-e and fiscal printer items): fare,
-- boarding fee, insurance, ferry and toll, less their discounts.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValorTotal(pEmpresa VARCHAR(10), pModelo VARCHAR(10), pSerie VARCHAR(5),
                                                   pBilhete VARCHAR(10), pVenda_Id INT) RETURNS DECIMAL(14,2)
    NOT DETERMINISTIC READS SQL DATA
    -- Two sums rather than a discount summed inside the amounts' sum, which the server refuses
    -- when the function runs a second time in one statement.
    RETURN COALESCE((SELECT SUM(COALESCE(p.Tarifa, 0) + COALESCE(p.TaxaEmb, 0) + COALESCE(p.Seguro, 0)
                                + COALESCE(p.Balsa, 0) + COALESCE(p.Pedagio, 0))
                     FROM (SELECT MVDQA50_Id FROM qbx.VendaItem WHERE Venda_Id = pVenda_Id
                           UNION SELECT MVDQA50_Id FROM qbx.VendaItemBPe WHERE Venda_Id = pVenda_Id
                           UNION SELECT MVDQA50_Id FROM qbx.VendaItemECF WHERE Venda_Id = pVenda_Id) AS i
                     JOIN RoDaz.MVDQA50 p ON p.Id = i.MVDQA50_Id), 0)
         - COALESCE((SELECT SUM(d.ValorDesconto)
                     FROM (SELECT MVDQA50_Id FROM qbx.VendaItem WHERE Venda_Id = pVenda_Id
                           UNION SELECT MVDQA50_Id FROM qbx.VendaItemBPe WHERE Venda_Id = pVenda_Id
                           UNION SELECT MVDQA50_Id FROM qbx.VendaItemECF WHERE Venda_Id = pVenda_Id) AS i
                     JOIN RoDaz.MVDQA50 p ON p.Id = i.MVDQA50_Id
                     JOIN RoDaz.DescontoItem d ON d.Empresa = p.Codigo AND d.Modelo = TRIM(p.Modelo)
                      AND d.Serie = TRIM(p.Serie) AND d.Bilhete = p.Bilhete), 0)//

-- The payments of the ticket's sale as {"Pagamento":[{"Valor":"12,50","Tipo":"Dinheiro"},...]}, in
-- the order of its settlement plans, the plan's description as the type; NULL without payments.
CREATE OR REPLACE FUNCTION qbx.Func_ConsRateioPagamentoPassagem(pMVDQA50_Id INT) RETURNS TEXT
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vVenda INT DEFAULT qbx.Func_VendaPassagem(pMVDQA50_Id);
    DECLARE vPagamentos TEXT DEFAULT NULL;
    SELECT GROUP_CONCAT(JSON_OBJECT('Valor', REPLACE(CAST(pa.Valor AS DECIMAL(14,2)), '.', ','),
                                    'Tipo', pp.Descricao) ORDER BY pa.Id SEPARATOR ',')
      INTO vPagamentos
      FROM qbx.VendaPlanoAcerto vp
      JOIN qbx.PlanoAcerto pa ON pa.Id = vp.PlanoAcerto_Id
      JOIN qbx.PlanoPagto pp ON pp.Id = pa.PlanoPagto_Id
     WHERE vp.Venda_Id = vVenda;
    RETURN IF(vPagamentos IS NULL, NULL, CONCAT('{"Pagamento":[', vPagamentos, ']}'));
END//

DELIMITER ;
