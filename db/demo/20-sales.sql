-- ---------------------------------------------------------------------------------------------
-- "Relatórios › Outros › Demonstrativos › Demonstrativo de vendas de passagens" (and its version 1).
-- A month of ticket sales of company 00001 at the agencies 0010 (Ponta Grossa) and 0011 (Curitiba)
-- on line 00100, dated back from the day the demo is created, each through a confirmed sale:
-- municipal (Curitiba to its Pinheirinho terminal), state and interstate journeys, a collector's
-- ticket, an agency voucher issued and one exchanged for a partner's ticket, a cancelled and a
-- refunded ticket with its refund (a month ago, before the agency statements' four weeks), an
-- intermediation value, an insurance ticket, sales paid in cash and by card in two instalments;
-- and a few sales of August 2021 for version 1. None of Ponta Grossa falls three to seven days
-- back, the week the RMD generation reads, and the requisitioned tickets stay those of the
-- contracts' demo. Written once, on the first start.
-- ---------------------------------------------------------------------------------------------
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT '0019', 'TERMINAL PINHEIRINHO', 'Secção', (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4106902')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento WHERE Codigo = '0019');

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'CodigoPaisBrasil', (SELECT CAST(Id AS CHAR) FROM qbx.Pais WHERE Sigla = 'BR'), 'Código do país Brasil'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'CodigoPaisBrasil');
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'CodigoPaisVenezuela', '0', 'Código do país Venezuela (0: nenhuma linha internacional)'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'CodigoPaisVenezuela');

INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT v.Codigo, v.Descricao
FROM (SELECT '01' AS Codigo, 'Normal' AS Descricao UNION ALL SELECT '02', 'Requisitada'
      UNION ALL SELECT '03', 'ALP' UNION ALL SELECT '27', 'Seguro facultativo') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete t WHERE t.Codigo = v.Codigo);

DROP TEMPORARY TABLE IF EXISTS qbx.DemoVendaPas;
CREATE TEMPORARY TABLE qbx.DemoVendaPas (
    Seq INT NOT NULL PRIMARY KEY,
    Bilhete VARCHAR(10) NOT NULL,
    Venda DATE NOT NULL,
    Agencia VARCHAR(4) NOT NULL,
    Embarque VARCHAR(4) NOT NULL,
    Desembarque VARCHAR(4) NOT NULL,
    TipoBilh VARCHAR(2) NOT NULL,
    SitBilh VARCHAR(1) NOT NULL,
    CodOAg VARCHAR(4) NOT NULL,
    TipoVenda VARCHAR(30) NOT NULL,
    Tarifa DECIMAL(12,2) NOT NULL,
    Intermediacao DECIMAL(12,4) NOT NULL,
    Pagamento VARCHAR(30) NOT NULL,
    Nome VARCHAR(60) NOT NULL
);
INSERT INTO qbx.DemoVendaPas (Seq, Bilhete, Venda, Agencia, Embarque, Desembarque, TipoBilh, SitBilh, CodOAg,
                              TipoVenda, Tarifa, Intermediacao, Pagamento, Nome)
SELECT v.Seq, CONCAT('00002', LPAD(v.Seq, 5, '0')), IF(v.Dias < 0, v.Data, DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY)),
       v.Agencia, v.Embarque, v.Desembarque, v.TipoBilh, v.SitBilh, v.CodOAg, v.TipoVenda, v.Tarifa, v.Intermediacao,
       v.Pagamento, v.Nome
FROM (SELECT 1 AS Seq, 1 AS Dias, NULL AS Data, '0011' AS Agencia, '0011' AS Embarque, '0019' AS Desembarque,
             '01' AS TipoBilh, 'N' AS SitBilh, '0001' AS CodOAg, 'Normal' AS TipoVenda, 6.50 AS Tarifa,
             0 AS Intermediacao, 'Dinheiro' AS Pagamento, 'ANA PEREIRA' AS Nome
      UNION ALL SELECT 2, 2, NULL, '0010', '0010', '0011', '01', 'N', '0001', 'Normal', 62.40, 0, 'Dinheiro', 'BRUNO COSTA'
      UNION ALL SELECT 3, 11, NULL, '0010', '0010', '0017', '01', 'N', '0001', 'Normal', 231.70, 0, 'Cartão de crédito',
                       'CARLA MENDES'
      UNION ALL SELECT 4, 5, NULL, '0011', '0011', '0014', '01', 'N', '0001', 'Normal', 88.20, 0, 'Cartão de crédito',
                       'DIRCEU ALVES'
      UNION ALL SELECT 5, 6, NULL, '0011', '0011', '0017', '01', 'N', '0007', 'Cobrador', 189.90, 0, 'Dinheiro',
                       'ELISA SANTOS'
      UNION ALL SELECT 7, 9, NULL, '0011', '0011', '0014', '03', 'E', '0001', 'Normal', 88.20, 0, 'Dinheiro',
                       'GABRIELA ROCHA'
      UNION ALL SELECT 8, 10, NULL, '0011', '0011', '0017', '03', 'N', '0001', 'Normal', 189.90, 0, 'Dinheiro',
                       'HELENA DIAS'
      UNION ALL SELECT 9, 12, NULL, '0010', '0010', '0017', '01', 'C', '0001', 'Normal', 231.70, 0, 'Dinheiro',
                       'IGOR NUNES'
      UNION ALL SELECT 10, 29, NULL, '0011', '0011', '0014', '01', 'D', '0001', 'Normal', 88.20, 0, 'Dinheiro',
                       'JÚLIA RAMOS'
      UNION ALL SELECT 11, 15, NULL, '0011', '0011', '0017', '01', 'N', '0001', 'Normal', 189.90, 9.50,
                       'Cartão de crédito', 'KARINA MELO'
      UNION ALL SELECT 12, 17, NULL, '0010', '0010', '0011', '27', 'N', '0001', 'Normal', 4.90, 0, 'Dinheiro',
                       'LUCAS PRADO'
      UNION ALL SELECT 13, 20, NULL, '0010', '0010', '0014', '01', 'N', '0001', 'Normal', 143.60, 0, 'Dinheiro',
                       'MARTA SOUZA'
      UNION ALL SELECT 14, 24, NULL, '0011', '0011', '0011', '01', 'N', '0001', 'Normal', 6.50, 0, 'Dinheiro',
                       'NELSON REIS'
      UNION ALL SELECT 15, 27, NULL, '0010', '0010', '0017', '01', 'N', '0001', 'Normal', 231.70, 0,
                       'Cartão de crédito', 'OTÁVIO LEITE'
      -- Version 1: August 2021.
      UNION ALL SELECT 16, -1, '2021-08-10', '0010', '0010', '0011', '01', 'N', '0001', 'Normal', 58.30, 0, 'Dinheiro',
                       'PAULA VIEIRA'
      UNION ALL SELECT 17, -1, '2021-08-12', '0011', '0011', '0017', '01', 'N', '0001', 'Normal', 172.40, 0, 'Dinheiro',
                       'RAFAEL TORRES'
      UNION ALL SELECT 18, -1, '2021-08-20', '0011', '0011', '0014', '01', 'C', '0001', 'Normal', 80.10, 0, 'Dinheiro',
                       'SÍLVIA MOURA') AS v;
-- Only the first time.
DELETE FROM qbx.DemoVendaPas
WHERE EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
              WHERE p.Codigo = '00001' AND p.Modelo = 'VOUCHER' AND p.Serie = '77' AND p.Bilhete = DemoVendaPas.Bilhete);

SET @demo_venda = (SELECT IFNULL(MAX(Id), 0) FROM qbx.Venda);
INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Sistema)
SELECT @demo_venda + d.Seq, d.TipoVenda, 1, d.Venda, d.Venda, '10:00:00', s.Id, 'Retaguarda'
FROM qbx.DemoVendaPas d
JOIN qbx.Seccionamento s ON s.Codigo = d.Agencia
ORDER BY d.Seq;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, TipLin, TipoBilh,
                           CodOAg, Categ, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, ExcBag, NomePass, SitBilh, Operador)
SELECT '00001', '00001', 'VOUCHER', '77', d.Bilhete, d.Agencia, d.Agencia, '00100', '00100', d.Embarque, d.Desembarque,
       d.Embarque, d.Desembarque, '1', d.Venda, '10:00', DATE_ADD(d.Venda, INTERVAL 1 DAY),
       DATE_ADD(d.Venda, INTERVAL 1 DAY), '07:00', '07:00', '1', d.TipoBilh, d.CodOAg, '03', d.Tarifa,
       IF(d.TipoBilh = '27', 0, 1.20), IF(d.Embarque = d.Desembarque OR d.Desembarque = '0019', 0, 4.30),
       IF(d.TipoBilh = '27', 0, 3.50), 0, 0, d.Nome, d.SitBilh, '000101'
FROM qbx.DemoVendaPas d
ORDER BY d.Seq;

INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id)
SELECT @demo_venda + d.Seq, p.Id
FROM qbx.DemoVendaPas d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = 'VOUCHER' AND p.Serie = '77' AND p.Bilhete = d.Bilhete
ORDER BY d.Seq;

-- The intermediation value of the web partner's sale, the service fee of one ticket.
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)
SELECT p.Id, d.Intermediacao, IF(d.Seq = 3, 2.50, 0)
FROM qbx.DemoVendaPas d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = 'VOUCHER' AND p.Serie = '77' AND p.Bilhete = d.Bilhete
WHERE (d.Intermediacao > 0 OR d.Seq = 3)
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento c WHERE c.MVDQA50_Id = p.Id)
ORDER BY d.Seq;

-- The payments: cash, or a credit card in two instalments.
INSERT INTO qbx.VendaPagamento (Venda_Id, Tipo, Valor, DataHoraRegistro)
SELECT @demo_venda + d.Seq, d.Pagamento, p.Tarifa + p.Seguro + p.Pedagio + p.TaxaEmb,
       ADDTIME(CAST(d.Venda AS DATETIME), '10:00:00')
FROM qbx.DemoVendaPas d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = 'VOUCHER' AND p.Serie = '77' AND p.Bilhete = d.Bilhete
WHERE d.Pagamento <> 'Requisitada'
ORDER BY d.Seq;
INSERT INTO qbx.VendaPagamentoItem (VendaPagamento_Id, Operacao, Operadora, QtdParcela)
SELECT vp.Id, 'Crédito', 'VISA', 2
FROM qbx.DemoVendaPas d
JOIN qbx.VendaPagamento vp ON vp.Venda_Id = @demo_venda + d.Seq AND vp.Tipo = 'Cartão de crédito'
ORDER BY d.Seq;

-- The refund of the refunded ticket: 70.00 given back at the agency, the rest the penalty.
INSERT INTO qbx.DevolucaoPassagem (Numero, DataOperacao, Seccionamento_Id_AgenciaEmitente, Situacao, Confirmada,
                                   DataRegistro, HoraRegistro, ValorRestituirViaAgencia, ValorRestituirViaFatura,
                                   ValorCashBack)
SELECT 20010, d.Venda, s.Id, 'Confirmada', 1, d.Venda, '15:00:00', 70.00, 0, 0
FROM qbx.DemoVendaPas d
JOIN qbx.Seccionamento s ON s.Codigo = d.Agencia
WHERE d.Seq = 10;
INSERT INTO qbx.DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id)
SELECT dp.Id, p.Id
FROM qbx.DemoVendaPas d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = 'VOUCHER' AND p.Serie = '77' AND p.Bilhete = d.Bilhete
JOIN qbx.DevolucaoPassagem dp ON dp.Numero = 20010
WHERE d.Seq = 10;

-- The partner's voucher exchanged for ticket 8 (a partner sale); the issued voucher is ticket 7.
INSERT INTO qbx.Alp (Tipo, DataOperacao, Confirmada, Emissor)
SELECT 'Internet', d.Venda, 1, 'Parceiros'
FROM qbx.DemoVendaPas d
WHERE d.Seq = 8;
SET @demo_alp = (SELECT MAX(Id) FROM qbx.Alp WHERE Emissor = 'Parceiros');
INSERT INTO qbx.AlpPassagem (ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade)
SELECT @demo_alp, 189.90, 1.20, 3.50, 1
FROM qbx.DemoVendaPas d
WHERE d.Seq = 8;
INSERT INTO qbx.AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id)
SELECT ap.Id, p.Id
FROM qbx.DemoVendaPas d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = 'VOUCHER' AND p.Serie = '77' AND p.Bilhete = d.Bilhete
JOIN qbx.AlpPassagem ap ON ap.ALP_Id = @demo_alp
WHERE d.Seq = 8;

DROP TEMPORARY TABLE qbx.DemoVendaPas;

-- The two statements and their rights to see values, intermediation, service fees and instalment
-- surcharges, and every section, for the demo profile and the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniDemoVendaPas2' UNION ALL SELECT 'mniDemoVendaPas1'
            UNION ALL SELECT 'actDemoVendaPas_SeccVinculo' UNION ALL SELECT 'actDemoVendaPas_MostrarValores'
            UNION ALL SELECT 'actDemoVendaPas_MostrarValoresIntermediacao'
            UNION ALL SELECT 'actDemoVendaPas_MostrarValoresTaxaServico'
            UNION ALL SELECT 'actDemoVendaPas_MostrarValoresAcrescimos') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
