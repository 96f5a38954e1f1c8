-- The situation of a travel-insurance ticket for a sales statement of the period: "C" when the
-- ticket was cancelled or its insurance was cancelled by the end of the period, "D" when the
-- ticket was refunded, else "N".
CREATE OR REPLACE FUNCTION qbx.Func_ConsSeguroViagemSituacao(pPassagem_Id INT, pDataInicial DATE, pDataFinal DATE)
    RETURNS VARCHAR(1)
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE
        WHEN (SELECT SitBilh FROM RoDaz.MVDQA50 WHERE Id = pPassagem_Id) = 'C'
          OR EXISTS(SELECT 1
                      FROM qbx.SeguroViagemPassagem
                      JOIN qbx.SeguroViagemPassagemCancelamento
                        ON SeguroViagemPassagemCancelamento.SeguroViagemPassagem_Id = SeguroViagemPassagem.Id
                     WHERE SeguroViagemPassagem.Passagem_Id = pPassagem_Id
                       AND DATE(SeguroViagemPassagemCancelamento.DataHoraRegistro) <= pDataFinal) THEN 'C'
        WHEN (SELECT SitBilh FROM RoDaz.MVDQA50 WHERE Id = pPassagem_Id) = 'D' THEN 'D'
        ELSE 'N'
    END;

-- The number of items of a sale: its tickets of every kind and its products.
CREATE OR REPLACE FUNCTION qbx.Func_QtdItensVenda(pVenda_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT COUNT(*) FROM qbx.VendaItemBPe WHERE Venda_Id = pVenda_Id)
         + (SELECT COUNT(*) FROM qbx.VendaItemECF WHERE Venda_Id = pVenda_Id)
         + (SELECT COUNT(*) FROM qbx.VendaItem WHERE Venda_Id = pVenda_Id);
