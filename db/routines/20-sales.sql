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

-- The routines the sales statements call inside their SQL (db/routines/19-operations.sql lists
-- every statement routine and its file).
--
-- The tickets an agency sold, counted and valued the same way by both functions:
--   * a ticket of RoDaz.MVDQA50 sold (Venda) from the first to the last date, both 'yyyymmdd';
--   * of the company (Codigo), the agency (CodAgExt), the line (CodLin) when each is given (an
--     empty or NULL argument takes any);
--   * of the line type when given: 'Estadual' when the ticket boards and alights in the same
--     state, 'Federal' otherwise (also when a state is unknown);
--   * of the ticket types the gross revenue statement counts (sales, not passes or connections);
--   * valid (SitBilh 'N'); a returned ticket (SitBilh 'D') only with pPassDevolvida; a
--     requisitioned ticket (TipoBilh '02') only with pPassRequisitada; cancelled ones never;
--   * its revenue is the fare, insurance and ferry, plus the boarding fee with pTaxaEmbarque and
--     the toll with pPedagio, less its discounts (the rows of RoDaz.DescontoItem of its company,
--     model, series and number) with pDescontos.

CREATE OR REPLACE FUNCTION qbx.Func_QtdPassagemVendida(pEmpresa_Codigo VARCHAR(5), pAgencia_Codigo VARCHAR(10),
                                                       pLinha_Codigo VARCHAR(10), pLinha_Tipo VARCHAR(10),
                                                       pDataInicial VARCHAR(8), pDataFinal VARCHAR(8),
                                                       pPassRequisitada BOOL, pPassDevolvida BOOL) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT COUNT(*)
          FROM RoDaz.MVDQA50 AS Passagem
          LEFT JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig)
          LEFT JOIN qbx.Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id
          LEFT JOIN qbx.Seccionamento AS SeccDesembarque
                 ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, Passagem.CodDes)
          LEFT JOIN qbx.Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id
         WHERE Passagem.Venda BETWEEN CAST(pDataInicial AS DATE) AND CAST(pDataFinal AS DATE)
           AND (IFNULL(pAgencia_Codigo, '') = '' OR Passagem.CodAgExt = pAgencia_Codigo)
           AND (IFNULL(pEmpresa_Codigo, '') = '' OR Passagem.Codigo = pEmpresa_Codigo)
           AND (IFNULL(pLinha_Codigo, '') = '' OR Passagem.CodLin = pLinha_Codigo)
           AND (IFNULL(pLinha_Tipo, '') = ''
                OR IF(LocalidadeEmbarque.UF_Id = LocalidadeDesembarque.UF_Id, 'Estadual', 'Federal') = pLinha_Tipo)
           AND (Passagem.SitBilh = 'N' OR (pPassDevolvida AND Passagem.SitBilh = 'D'))
           AND (pPassRequisitada OR IFNULL(Passagem.TipoBilh, '') <> '02')
           AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', '18',
                                     '19', '20', '21', '22', '23', '24', '25', '26', '27'));

CREATE OR REPLACE FUNCTION qbx.Func_ReceitaPassagemVendida(pEmpresa_Codigo VARCHAR(5), pAgencia_Codigo VARCHAR(10),
                                                           pLinha_Codigo VARCHAR(10), pLinha_Tipo VARCHAR(10),
                                                           pDataInicial VARCHAR(8), pDataFinal VARCHAR(8),
                                                           pPassRequisitada BOOL, pPassDevolvida BOOL,
                                                           pTaxaEmbarque BOOL, pPedagio BOOL, pDescontos BOOL)
    RETURNS DECIMAL(14,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0)
                   + IF(pTaxaEmbarque, IFNULL(Passagem.TaxaEmb, 0), 0) + IF(pPedagio, IFNULL(Passagem.Pedagio, 0), 0)
                   - IF(pDescontos, IFNULL(Desconto.Valor, 0), 0))
          FROM RoDaz.MVDQA50 AS Passagem
          LEFT JOIN (SELECT Empresa, Modelo, Serie, Bilhete, SUM(ValorDesconto) AS Valor
                       FROM RoDaz.DescontoItem
                      GROUP BY Empresa, Modelo, Serie, Bilhete) AS Desconto
                 ON Desconto.Empresa = Passagem.Codigo AND Desconto.Modelo = TRIM(Passagem.Modelo)
                AND Desconto.Serie = TRIM(Passagem.Serie) AND Desconto.Bilhete = Passagem.Bilhete
          LEFT JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig)
          LEFT JOIN qbx.Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id
          LEFT JOIN qbx.Seccionamento AS SeccDesembarque
                 ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, Passagem.CodDes)
          LEFT JOIN qbx.Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id
         WHERE Passagem.Venda BETWEEN CAST(pDataInicial AS DATE) AND CAST(pDataFinal AS DATE)
           AND (IFNULL(pAgencia_Codigo, '') = '' OR Passagem.CodAgExt = pAgencia_Codigo)
           AND (IFNULL(pEmpresa_Codigo, '') = '' OR Passagem.Codigo = pEmpresa_Codigo)
           AND (IFNULL(pLinha_Codigo, '') = '' OR Passagem.CodLin = pLinha_Codigo)
           AND (IFNULL(pLinha_Tipo, '') = ''
                OR IF(LocalidadeEmbarque.UF_Id = LocalidadeDesembarque.UF_Id, 'Estadual', 'Federal') = pLinha_Tipo)
           AND (Passagem.SitBilh = 'N' OR (pPassDevolvida AND Passagem.SitBilh = 'D'))
           AND (pPassRequisitada OR IFNULL(Passagem.TipoBilh, '') <> '02')
           AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', '18',
                                     '19', '20', '21', '22', '23', '24', '25', '26', '27')), 0);

-- The payment forms of a sale as one text, each form once in the order first paid ("Dinheiro,
-- Cartão de crédito"); NULL for a sale without payments.
CREATE OR REPLACE FUNCTION qbx.Func_FormasDePagamento_Concat(pVenda_Id INT) RETURNS VARCHAR(500)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT GROUP_CONCAT(f.Tipo ORDER BY f.Primeiro SEPARATOR ', ')
              FROM (SELECT Tipo, MIN(Id) AS Primeiro FROM qbx.VendaPagamento
                     WHERE Venda_Id = pVenda_Id GROUP BY Tipo) f);
