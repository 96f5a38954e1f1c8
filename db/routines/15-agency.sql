-- Agency finance's routine of the operator's database: the partner agencies' closings of a
-- period, with what was paid of each boleto, and each agency's period not closed yet.

DELIMITER //

-- Leaves the session's temporary table Proc_ConsFechamentoAgencia: the stored closings of the
-- company (every company when pEmpresa_Id is null) that touch the period (Id > 0), and for each
-- company and agency with commission movements after its last closing up to pDataFinal one row of
-- that open period (Id <= 0, Situacao "Em apuração", its commission still unpaid). A temporary
-- table commits nothing, so the call runs on the read connection too.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsFechamentoAgencia(IN pEmpresa_Id INT, IN pDataInicial DATE,
                                                          IN pDataFinal DATE)
    READS SQL DATA
BEGIN
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsFechamentoAgencia (
        Id INT NOT NULL,
        Seccionamento_Id INT NOT NULL,
        SeccionamentoCodigo VARCHAR(10) NULL,
        SeccionamentoNome VARCHAR(100) NULL,
        Empresa_Id INT NOT NULL,
        EmpresaCodigo VARCHAR(10) NULL,
        EmpresaNome VARCHAR(150) NULL,
        DataFechamentoInicial DATE NULL,
        DataFechamentoFinal DATE NULL,
        DataVencimento DATE NULL,
        ValorSaldoAnterior DECIMAL(14,4) NULL,
        ValorOcorrencia DECIMAL(14,4) NULL,
        ValorDinheiro DECIMAL(14,4) NULL,
        ValorComissao DECIMAL(14,4) NULL,
        ValorBoleto DECIMAL(14,4) NULL,
        ValorPago DECIMAL(14,4) NULL,
        Situacao VARCHAR(30) NULL
    );
    DELETE FROM Proc_ConsFechamentoAgencia;

    INSERT INTO Proc_ConsFechamentoAgencia
    SELECT f.Id, f.Seccionamento_Id, s.Codigo, s.Nome, f.Empresa_Id, pe.Codigo, p.Nome,
           f.DataFechamentoInicial, f.DataFechamentoFinal, f.DataVencimento,
           f.ValorSaldoAnterior, f.ValorOcorrencia, f.ValorEmDinheiro, f.ValorEmComissao, f.ValorDoBoleto,
           IFNULL(pg.Pago, 0),
           CASE WHEN f.ValorDoBoleto <= 0 THEN 'Sem boleto'
                WHEN IFNULL(pg.Pago, 0) >= f.ValorDoBoleto THEN 'Pago'
                WHEN IFNULL(pg.Pago, 0) > 0 THEN 'Pago parcialmente'
                ELSE 'Aguardando pagamento' END
      FROM qbx.FechamentoParceiro f
      JOIN qbx.Seccionamento s ON s.Id = f.Seccionamento_Id
      LEFT JOIN qbx.Pessoa p ON p.Id = f.Empresa_Id
      LEFT JOIN qbx.PessoaEmpresa pe ON pe.Pessoa_Id = f.Empresa_Id
      LEFT JOIN (SELECT FechamentoParceiro_Id, SUM(ValorPagamento) AS Pago
                   FROM qbx.FechamentoParceiroPagamento
                  GROUP BY FechamentoParceiro_Id) pg ON pg.FechamentoParceiro_Id = f.Id
     WHERE (pEmpresa_Id IS NULL OR f.Empresa_Id = pEmpresa_Id)
       AND f.DataFechamentoInicial <= pDataFinal
       AND f.DataFechamentoFinal >= pDataInicial;

    -- The open periods: the movements after each agency's last closing, what is unpaid of them.
    INSERT INTO Proc_ConsFechamentoAgencia
    SELECT -ROW_NUMBER() OVER (ORDER BY a.Empresa_Id, a.Seccionamento_Id), a.Seccionamento_Id, s.Codigo, s.Nome,
           a.Empresa_Id, pe.Codigo, p.Nome, a.Inicio, pDataFinal, NULL, 0, 0, 0, a.Comissao, 0, 0, 'Em apuração'
      FROM (SELECT m.Empresa_Id, m.Seccionamento_Id,
                   IFNULL(DATE_ADD(MAX(u.Ultimo), INTERVAL 1 DAY), MIN(DATE(m.DataMovimento))) AS Inicio,
                   SUM(m.ValorComissao - IFNULL(mp.Pago, 0)) AS Comissao
              FROM qbx.ComissaoMovimento m
              LEFT JOIN (SELECT Empresa_Id, Seccionamento_Id, MAX(DataFechamentoFinal) AS Ultimo
                           FROM qbx.FechamentoParceiro
                          GROUP BY Empresa_Id, Seccionamento_Id) u
                     ON u.Empresa_Id = m.Empresa_Id AND u.Seccionamento_Id = m.Seccionamento_Id
              LEFT JOIN (SELECT ComissaoMovimento_Id, SUM(Valor) AS Pago
                           FROM qbx.ComissaoMovimentoPagamento
                          GROUP BY ComissaoMovimento_Id) mp ON mp.ComissaoMovimento_Id = m.Id
             WHERE (pEmpresa_Id IS NULL OR m.Empresa_Id = pEmpresa_Id)
               AND m.DataMovimento < DATE_ADD(pDataFinal, INTERVAL 1 DAY)
               AND (u.Ultimo IS NULL OR m.DataMovimento >= DATE_ADD(u.Ultimo, INTERVAL 1 DAY))
             GROUP BY m.Empresa_Id, m.Seccionamento_Id) a
      JOIN qbx.Seccionamento s ON s.Id = a.Seccionamento_Id
      LEFT JOIN qbx.Pessoa p ON p.Id = a.Empresa_Id
      LEFT JOIN qbx.PessoaEmpresa pe ON pe.Pessoa_Id = a.Empresa_Id
     WHERE a.Inicio <= pDataFinal;
END //

-- What a sale received in one payment form: the sum of its payments of that kind, NULL when it
-- has none. The movement statement spreads it over the sale's tickets.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValorPorForma(pVenda_Id INT, pTipo VARCHAR(50)) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT SUM(Valor) FROM qbx.VendaPagamento WHERE Venda_Id = pVenda_Id AND Tipo = pTipo) //

-- The money routines below take the kind of the id ('Venda' a sale, 'ALP' an agency voucher):
-- sales and vouchers number their ids apart, so sale 500 and voucher 500 are two payers.

-- Cash: a sale's cash payments; a voucher's settlement plans paid in cash (plan 10).
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_Dinheiro(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE pTipo
        WHEN 'Venda' THEN qbx.Func_VendaValorPorForma(pId, 'Dinheiro')
        WHEN 'ALP' THEN (SELECT SUM(pa.Valor) FROM qbx.ALPPlanoAcerto apa
                           JOIN qbx.PlanoAcerto pa ON pa.Id = apa.PlanoAcerto_Id
                          WHERE apa.ALP_Id = pId AND pa.PlanoPagto_Id = 10)
    END //

CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_PIXV2(pVenda_Id INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_VendaValorPorForma(pVenda_Id, 'PIX') //

CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_CartaoCreditoV2(pVenda_Id INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_VendaValorPorForma(pVenda_Id, 'Cartão de crédito') //

CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_CartaoDebitoV2(pVenda_Id INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_VendaValorPorForma(pVenda_Id, 'Cartão de débito') //

-- The digital wallet pays sales only.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_CarteiraDigital(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IF(pTipo = 'Venda', qbx.Func_VendaValorPorForma(pId, 'Carteira digital'), NULL) //

-- PIX pays sales only (a voucher's web transactions are card payments).
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_PIX(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IF(pTipo = 'Venda', qbx.Func_VendaValor_PIXV2(pId), NULL) //

-- PIX has no record beside the sale's payments, so its total is the same amount.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_PIX_Total(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_VendaValor_PIX(pTipo, pId) //

-- A voucher's card amount of one kind (pCredito 1: credit, 0: debit): its card settlements
-- (TipoCartao 0 being debit) and its confirmed web transactions (TipoPagamento 'D' being debit);
-- NULL when it has neither.
CREATE OR REPLACE FUNCTION qbx.Func_AlpValorCartao(pAlp_Id INT, pCredito INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vTef DECIMAL(14,4);
    DECLARE vWeb DECIMAL(14,4);
    SELECT SUM(t.Valor) INTO vTef FROM qbx.AlpAcertoTEF a JOIN qbx.AcertoTEF t ON t.Id = a.AcertoTEF_Id
     WHERE a.ALP_Id = pAlp_Id AND (IFNULL(t.TipoCartao, 0) <> 0) = (pCredito = 1);
    SELECT SUM(w.Valor) INTO vWeb FROM qbx.AlpTransacaoWeb w
     WHERE w.ALP_Id = pAlp_Id AND w.Situacao = 'CON' AND (IFNULL(w.TipoPagamento, '') <> 'D') = (pCredito = 1);
    RETURN IF(vTef IS NULL AND vWeb IS NULL, NULL, IFNULL(vTef, 0) + IFNULL(vWeb, 0));
END //

-- A sale's card amount of one kind taken at the terminal without a payment row of that form:
-- its card settlements of type 'Venda'; NULL when none.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValorCartaoTEF(pVenda_Id INT, pCredito INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT SUM(t.Valor) FROM qbx.AcertoTEF t
             WHERE t.Venda_Id = pVenda_Id AND IFNULL(t.TipoTransacao, 'Venda') = 'Venda'
               AND (IFNULL(t.TipoCartao, 0) <> 0) = (pCredito = 1)) //

-- Credit card: a sale's payments of that form; a voucher's credit settlements and web transactions.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_CartaoCredito(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE pTipo
        WHEN 'Venda' THEN qbx.Func_VendaValor_CartaoCreditoV2(pId)
        WHEN 'ALP' THEN qbx.Func_AlpValorCartao(pId, 1)
    END //

-- The same, a sale without credit payment rows counting its credit settlements at the terminal.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_CartaoCredito_Total(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IF(pTipo = 'Venda', IFNULL(qbx.Func_VendaValor_CartaoCreditoV2(pId), qbx.Func_VendaValorCartaoTEF(pId, 1)),
              qbx.Func_VendaValor_CartaoCredito(pTipo, pId)) //

CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_CartaoDebito(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE pTipo
        WHEN 'Venda' THEN qbx.Func_VendaValor_CartaoDebitoV2(pId)
        WHEN 'ALP' THEN qbx.Func_AlpValorCartao(pId, 0)
    END //

CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_CartaoDebito_Total(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IF(pTipo = 'Venda', IFNULL(qbx.Func_VendaValor_CartaoDebitoV2(pId), qbx.Func_VendaValorCartaoTEF(pId, 0)),
              qbx.Func_VendaValor_CartaoDebito(pTipo, pId)) //

CREATE OR REPLACE FUNCTION qbx.Func_VendaValor_PagamentoPorLink(pVenda_Id INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_VendaValorPorForma(pVenda_Id, 'Pagamento por link') //

-- Credit-card instalments of a sale ('Venda': its card payments' items) or of a voucher ('ALP':
-- its card settlements, TipoCartao 0 being debit); NULL when there was no credit card. Sale and
-- voucher ids are apart, so the caller says which one it passes.
CREATE OR REPLACE FUNCTION qbx.Func_VendaParcelas_CartaoCredito(pTipo VARCHAR(10), pId INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE pTipo
        WHEN 'Venda' THEN (SELECT MAX(i.QtdParcela)
                             FROM qbx.VendaPagamento p
                             JOIN qbx.VendaPagamentoItem i ON i.VendaPagamento_Id = p.Id
                            WHERE p.Venda_Id = pId AND p.Tipo = 'Cartão de crédito')
        WHEN 'ALP' THEN (SELECT MAX(t.QtdParcela)
                           FROM qbx.AlpAcertoTEF a
                           JOIN qbx.AcertoTEF t ON t.Id = a.AcertoTEF_Id
                          WHERE a.ALP_Id = pId AND IFNULL(t.TipoCartao, 0) <> 0)
    END //

-- Items of a voucher ('ALP': its passages, each counted by its quantity) or of a sale ('Venda':
-- its BP-e tickets); 0 for an unknown id or kind.
CREATE OR REPLACE FUNCTION qbx.Func_QtdItensPorTipo(pTipo VARCHAR(10), pId INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE pTipo
        WHEN 'ALP' THEN (SELECT IFNULL(SUM(Quantidade), 0) FROM qbx.AlpPassagem WHERE ALP_Id = pId)
        WHEN 'Venda' THEN (SELECT COUNT(*) FROM qbx.VendaItemBPe WHERE Venda_Id = pId)
        ELSE 0
    END //

-- A section's name by its code; NULL for an unknown code.
CREATE OR REPLACE FUNCTION qbx.Func_SeccionamentoNome(pCodigo VARCHAR(10)) RETURNS VARCHAR(100)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT Nome FROM qbx.Seccionamento WHERE Codigo = pCodigo ORDER BY Id LIMIT 1) //

-- The first ticket of a rebooking chain: the links are walked back from the linked ticket to its
-- principal until a ticket is linked from none. A ticket met twice (a loop in bad data) stops
-- the walk there instead of running forever.
CREATE OR REPLACE FUNCTION qbx.Func_PassagemOriginal(pPassagem_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vAtual INT DEFAULT pPassagem_Id;
    DECLARE vAnterior INT;
    DECLARE vVistos TEXT DEFAULT CONCAT(',', pPassagem_Id, ',');
    IF pPassagem_Id IS NULL THEN
        RETURN NULL;
    END IF;
    LOOP
        SET vAnterior = (SELECT Passagem_Id_Principal FROM qbx.PassagemVinculo
                          WHERE Passagem_Id_Vinculada = vAtual ORDER BY Id LIMIT 1);
        IF vAnterior IS NULL OR LOCATE(CONCAT(',', vAnterior, ','), vVistos) > 0 THEN
            RETURN vAtual;
        END IF;
        SET vVistos = CONCAT(vVistos, vAnterior, ',');
        SET vAtual = vAnterior;
    END LOOP;
END //

-- The total value of a sale ('Venda': over its BP-e tickets) or of a voucher ('ALP': over the
-- tickets issued from it): fare, intermediation, service fee, insurance, ferry, toll and boarding
-- fee less the ticket's discounts, each missing amount 0; 0 when none.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValorTotalVoucher(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE pTipo
        WHEN 'Venda' THEN IFNULL((SELECT SUM(qbx.Func_PassagemValor(b.MVDQA50_Id)) FROM qbx.VendaItemBPe b
                                   WHERE b.Venda_Id = pId), 0)
        WHEN 'ALP' THEN IFNULL((SELECT SUM(qbx.Func_PassagemValor(e.MVDQA50_Id)) FROM qbx.AlpPassagem ap
                                  JOIN qbx.AlpPassagemEmitida e ON e.AlpPassagem_Id = ap.Id
                                 WHERE ap.ALP_Id = pId), 0)
        ELSE 0
    END //

-- The total value of the tickets of a sale through any of its item tables (BP-e, fiscal printer,
-- plain and third-party items, a ticket counted once), or of a voucher's issued tickets.
CREATE OR REPLACE FUNCTION qbx.Func_VendaValorTotalPassagens(pTipo VARCHAR(10), pId INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE pTipo
        WHEN 'Venda' THEN IFNULL((SELECT SUM(qbx.Func_PassagemValor(i.MVDQA50_Id))
                                    FROM (SELECT MVDQA50_Id FROM qbx.VendaItemBPe WHERE Venda_Id = pId
                                          UNION SELECT MVDQA50_Id FROM qbx.VendaItemECF WHERE Venda_Id = pId
                                          UNION SELECT MVDQA50_Id FROM qbx.VendaItem WHERE Venda_Id = pId
                                          UNION SELECT MVDQA50_Id FROM qbx.VendaItemTerceiro WHERE Venda_Id = pId) i), 0)
        ELSE qbx.Func_VendaValorTotalVoucher(pTipo, pId)
    END //

-- A legacy ticket's value: fare, intermediation, service fee, insurance, ferry, toll and boarding
-- fee less its discounts, each missing amount 0; NULL for an unknown ticket.
CREATE OR REPLACE FUNCTION qbx.Func_PassagemValor(pMVDQA50_Id INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT IFNULL(m.Tarifa, 0) + IFNULL(c.IntermediacaoValor, 0) + IFNULL(c.TaxaServicoValor, 0)
                   + IFNULL(m.Seguro, 0) + IFNULL(m.Balsa, 0) + IFNULL(m.Pedagio, 0) + IFNULL(m.TaxaEmb, 0)
                   - IFNULL((SELECT SUM(d.ValorDesconto) FROM RoDaz.DescontoItem d
                              WHERE d.Empresa = m.Codigo AND d.Modelo = TRIM(m.Modelo)
                                AND d.Serie = TRIM(m.Serie) AND d.Bilhete = m.Bilhete), 0)
              FROM RoDaz.MVDQA50 m
              LEFT JOIN RoDaz.MVDQA50Complemento c ON c.MVDQA50_Id = m.Id
             WHERE m.Id = pMVDQA50_Id) //

-- The sale of a legacy ticket, through its BP-e item; NULL for a ticket without one. Declared
-- deterministic (a ticket's sale does not change within a statement) so that a condition
-- "Venda_Id = Func_Venda_Id(...)" is looked up by its index instead of calling it on every row.
CREATE OR REPLACE FUNCTION qbx.Func_Venda_Id(pMVDQA50_Id INT) RETURNS INT
    DETERMINISTIC READS SQL DATA
    RETURN (SELECT Venda_Id FROM qbx.VendaItemBPe WHERE MVDQA50_Id = pMVDQA50_Id ORDER BY Id LIMIT 1) //

-- What the ERP hand-over of vouchers holds for a period: for each voucher integration row of the
-- days (of the company when pEmpresa_Id is not null, of the listed agencies when the list of ids
-- is not null), the agency's confirmed sales of the day by payment form (TbIntegracaoVoucher),
-- and those payments one by one (TbIntegracaoVoucherDetalhe), in the order they were taken. The ids
-- arrive as a text of integers matched with FIND_IN_SET, never run as SQL. Temporary tables:
-- nothing commits.
CREATE OR REPLACE PROCEDURE qbx.Proc_IntegracaoERPVoucher(IN pEmpresa_Id INT, IN pSeccionamento_Id_Lista TEXT,
                                                         IN pDataInicial DATE, IN pDataFinal DATE)
    READS SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS TbIntegracaoVoucherDetalhe;
    CREATE TEMPORARY TABLE TbIntegracaoVoucherDetalhe (
        Integracao_Id INT NOT NULL,
        DataMovimento DATE NULL,
        Tipo VARCHAR(30) NULL,
        Venda_Id INT NULL,
        Serie VARCHAR(10) NULL,
        Numero VARCHAR(20) NULL,
        FormaPagamento VARCHAR(50) NULL,
        Valor DECIMAL(14,4) NULL,
        Gateway VARCHAR(50) NULL,
        Observacao VARCHAR(255) NULL,
        KEY IX_TbIntegracaoVoucherDetalhe (Integracao_Id)
    );
    INSERT INTO TbIntegracaoVoucherDetalhe
    SELECT i.Id, i.DataMovimento, v.Tipo, v.Id,
           (SELECT TRIM(m.Serie) FROM qbx.VendaItemBPe b JOIN RoDaz.MVDQA50 m ON m.Id = b.MVDQA50_Id
             WHERE b.Venda_Id = v.Id ORDER BY b.Id LIMIT 1),
           (SELECT m.Bilhete FROM qbx.VendaItemBPe b JOIN RoDaz.MVDQA50 m ON m.Id = b.MVDQA50_Id
             WHERE b.Venda_Id = v.Id ORDER BY b.Id LIMIT 1),
           p.Tipo, p.Valor,
           (SELECT pi.Gateway FROM qbx.VendaPagamentoItem pi WHERE pi.VendaPagamento_Id = p.Id ORDER BY pi.Id LIMIT 1),
           NULL
      FROM IntegracaoTotvs.IntegracaoVoucher i
      JOIN qbx.Venda v ON v.Seccionamento_Id = i.Seccionamento_Id AND v.DataOperacao = i.DataMovimento
                      AND v.Confirmada = 1
      JOIN qbx.VendaPagamento p ON p.Venda_Id = v.Id
     WHERE i.DataMovimento BETWEEN pDataInicial AND pDataFinal
       AND (pEmpresa_Id IS NULL OR i.Empresa_Id = pEmpresa_Id)
       AND (pSeccionamento_Id_Lista IS NULL OR FIND_IN_SET(i.Seccionamento_Id, pSeccionamento_Id_Lista) > 0)
       AND NOT EXISTS (SELECT 1 FROM qbx.VendaCancelamento c WHERE c.Venda_Id = v.Id)
     ORDER BY i.Id, v.Id, p.Id;

    DROP TEMPORARY TABLE IF EXISTS TbIntegracaoVoucher;
    CREATE TEMPORARY TABLE TbIntegracaoVoucher (
        Id INT NOT NULL,
        Empresa_Id INT NULL,
        Seccionamento_Id INT NULL,
        DataMovimento DATE NULL,
        Dinheiro DECIMAL(14,4) NULL,
        Pix DECIMAL(14,4) NULL,
        CartaoDebito DECIMAL(14,4) NULL,
        CartaoCredito DECIMAL(14,4) NULL,
        CreditoDigital DECIMAL(14,4) NULL
    );
    INSERT INTO TbIntegracaoVoucher
    SELECT i.Id, i.Empresa_Id, i.Seccionamento_Id, i.DataMovimento,
           SUM(IF(d.FormaPagamento = 'Dinheiro', d.Valor, 0)), SUM(IF(d.FormaPagamento = 'Pix', d.Valor, 0)),
           SUM(IF(d.FormaPagamento = 'Cartão de débito', d.Valor, 0)),
           SUM(IF(d.FormaPagamento = 'Cartão de crédito', d.Valor, 0)),
           SUM(IF(d.FormaPagamento = 'Carteira digital', d.Valor, 0))
      FROM IntegracaoTotvs.IntegracaoVoucher i
      LEFT JOIN TbIntegracaoVoucherDetalhe d ON d.Integracao_Id = i.Id
     WHERE i.DataMovimento BETWEEN pDataInicial AND pDataFinal
       AND (pEmpresa_Id IS NULL OR i.Empresa_Id = pEmpresa_Id)
       AND (pSeccionamento_Id_Lista IS NULL OR FIND_IN_SET(i.Seccionamento_Id, pSeccionamento_Id_Lista) > 0)
     GROUP BY i.Id, i.Empresa_Id, i.Seccionamento_Id, i.DataMovimento;
END //

-- The same for the card hand-over of the days: each card integration row with the day's confirmed
-- card payments of every agency, summed (TbIntegracaoCartao) and one by one
-- (TbIntegracaoCartaoDetalhe), a cancelled card payment as its own negative line.
CREATE OR REPLACE PROCEDURE qbx.Proc_IntegracaoERPCartao(IN pDataInicial DATE, IN pDataFinal DATE)
    READS SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS TbIntegracaoCartaoDetalhe;
    CREATE TEMPORARY TABLE TbIntegracaoCartaoDetalhe (
        Integracao_Id INT NOT NULL,
        DataMovimento DATE NULL,
        Tipo VARCHAR(30) NULL,
        FormaPagamento VARCHAR(50) NULL,
        Venda_Id INT NULL,
        NSU VARCHAR(100) NULL,
        CodigoAutorizacao VARCHAR(100) NULL,
        Valor DECIMAL(14,4) NULL,
        QtdParcelas INT NULL,
        Adquirente VARCHAR(50) NULL,
        InscricaoLoja VARCHAR(30) NULL,
        num_esta_adquirente VARCHAR(30) NULL,
        TID VARCHAR(100) NULL,
        ValorBruto DECIMAL(14,4) NULL,
        Bandeira VARCHAR(50) NULL,
        MeioCaptura VARCHAR(50) NULL,
        KEY IX_TbIntegracaoCartaoDetalhe (Integracao_Id)
    );
    INSERT INTO TbIntegracaoCartaoDetalhe
    SELECT i.Id, i.DataMovimento, IF(ps.Situacao = 'Cancelado', 'Cancelamento', 'Venda'), p.Tipo, v.Id,
           pi.ComprovanteNSU, pi.AutorizacaoCodigo, IF(ps.Situacao = 'Cancelado', -p.Valor, p.Valor),
           IFNULL(pi.QtdParcela, 1), pi.Operadora, NULL, pi.EstabelecimentoCodigo, NULL, p.Valor, pi.Operacao,
           pi.Gateway
      FROM IntegracaoTotvs.IntegracaoCartao i
      JOIN qbx.Venda v ON v.DataOperacao = i.DataMovimento AND v.Confirmada = 1
      JOIN qbx.VendaPagamento p ON p.Venda_Id = v.Id AND p.Tipo IN ('Cartão de crédito', 'Cartão de débito')
      JOIN (SELECT DISTINCT VendaPagamento_Id, Situacao FROM qbx.VendaPagamentoSituacao
             WHERE Situacao IN ('Confirmado', 'Cancelado')) ps ON ps.VendaPagamento_Id = p.Id
      LEFT JOIN qbx.VendaPagamentoItem pi ON pi.Id = (SELECT MIN(x.Id) FROM qbx.VendaPagamentoItem x
                                                       WHERE x.VendaPagamento_Id = p.Id)
     WHERE i.DataMovimento BETWEEN pDataInicial AND pDataFinal
     ORDER BY i.Id, v.Id, p.Id, ps.Situacao DESC;

    DROP TEMPORARY TABLE IF EXISTS TbIntegracaoCartao;
    CREATE TEMPORARY TABLE TbIntegracaoCartao (
        Integracao_Id INT NOT NULL,
        DataMovimento DATE NULL,
        CartaoCredito DECIMAL(14,4) NULL,
        CartaoDebito DECIMAL(14,4) NULL,
        TotalCartao DECIMAL(14,4) NULL
    );
    INSERT INTO TbIntegracaoCartao
    SELECT i.Id, i.DataMovimento, IFNULL(SUM(IF(d.FormaPagamento = 'Cartão de crédito', d.Valor, 0)), 0),
           IFNULL(SUM(IF(d.FormaPagamento = 'Cartão de débito', d.Valor, 0)), 0), IFNULL(SUM(d.Valor), 0)
      FROM IntegracaoTotvs.IntegracaoCartao i
      LEFT JOIN TbIntegracaoCartaoDetalhe d ON d.Integracao_Id = i.Id
     WHERE i.DataMovimento BETWEEN pDataInicial AND pDataFinal
     GROUP BY i.Id, i.DataMovimento;
END //

DELIMITER ;
