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

-- Version 1's August sale at 0011 settled by credit card in two instalments, so that its summary
-- shows cash and card and its listing the card group.
INSERT INTO qbx.PlanoAcerto (PlanoPagto_Id, Valor, ValorPago)
SELECT (SELECT MIN(pp.Id) FROM qbx.PlanoPagto pp WHERE pp.Descricao = 'À VISTA'), 181.40, 181.40
FROM qbx.DemoVendaPas d
WHERE d.Seq = 17;
SET @demo_pa = LAST_INSERT_ID();
INSERT INTO qbx.VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id)
SELECT @demo_venda + d.Seq, @demo_pa FROM qbx.DemoVendaPas d WHERE d.Seq = 17;
INSERT INTO qbx.AcertoTEF (Venda_Id, TipoCartao, QtdParcela, TipoTransacao, GrupoTEF_Id, DataRegistro)
SELECT @demo_venda + d.Seq, 1, 2, 'Venda', (SELECT MIN(g.Id) FROM qbx.GrupoTEF g WHERE g.Codigo = 'CR'),
       ADDTIME(CAST(d.Venda AS DATETIME), '10:00:00')
FROM qbx.DemoVendaPas d
WHERE d.Seq = 17;
INSERT INTO qbx.PlanoAcertoTef (PlanoAcerto_Id, AcertoTEF_Id)
SELECT @demo_pa, t.Id
FROM qbx.DemoVendaPas d
JOIN qbx.AcertoTEF t ON t.Venda_Id = @demo_venda + d.Seq
WHERE d.Seq = 17;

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

-- Sales statements' demo: tickets of lines 00100 and 00200 (from 1 January two years ago to
-- yesterday, written once, on the first start) sold at Joinville (0014) and Curitiba (0011), not
-- at Ponta Grossa, whose RMDs the demo generates; so that this year's months compare with last
-- year's. A few a day, their fares varying with the day, some with toll, boarding fee and
-- ferry, some open-dated, returned or cancelled, and the excess baggage of a few (no
-- requisitioned ones: those stay the contracts' demo). A handful sold on 29 February 2024 show
-- the leap day of the comparison.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           Seguro, Pedagio, TaxaEmb, Balsa, ExcBag, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('20', 5, ' '), LPAD(20000000 + d.seq * 10 + k.seq, 10, '0'),
       IF(k.seq % 2 = 0, '0014', '0011'), IF(k.seq < 3, '00100', '00200'), '0010', IF(k.seq < 3, '0017', '0012'),
       '0010', IF(k.seq < 3, '0017', '0012'), IF(k.seq = 1, '2', '1'),
       d.Dia, IF(k.seq = 2, NULL, d.Dia), d.Dia, IF(k.seq < 3, '07:00', '09:00'), IF(k.seq < 3, '07:00', '09:00'),
       LPAD(k.seq + 1, 2, '0'), '1',
       IF((d.seq % 11 = 0 AND k.seq = 3) OR (d.seq % 13 = 0 AND k.seq = 2), '13', '01'), '03',
       ROUND(IF(k.seq < 3, 180, 60) + (d.seq % 7) * 2.5 + YEAR(d.Dia) % 10, 2), 1.50, IF(k.seq < 3, 6.40, 0),
       IF(k.seq % 2 = 0, 4.25, 3.80), IF(k.seq < 3, 0, 1.20),
       IF((d.seq % 11 = 0 AND k.seq = 3) OR (d.seq % 13 = 0 AND k.seq = 2), 35.00, 0),
       CONCAT('PASSAGEIRO DEMO ', d.seq * 10 + k.seq),
       CASE WHEN d.seq % 31 = 0 AND k.seq = 1 THEN 'D' WHEN d.seq % 37 = 0 AND k.seq = 3 THEN 'C' ELSE 'N' END
FROM (SELECT seq, DATE_ADD(MAKEDATE(YEAR(CURRENT_DATE) - 2, 1), INTERVAL seq DAY) AS Dia FROM qbx.seq_0_to_1100) AS d
JOIN qbx.seq_0_to_3 AS k
WHERE d.Dia < CURRENT_DATE
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND TRIM(p.Serie) = '20')
ORDER BY d.seq, k.seq;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           Seguro, Pedagio, TaxaEmb, Balsa, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('21', 5, ' '), LPAD(21000000 + k.seq, 10, '0'), '0011', '00100',
       '0010', '0017', '0010', '0017', '1', '2024-02-29', '2024-02-29', '2024-02-29', '07:00', '07:00',
       LPAD(k.seq + 10, 2, '0'), '1', '01', '03', 175.00, 1.50, 6.40, 4.25, 0, CONCAT('PASSAGEIRO BISSEXTO ', k.seq), 'N'
FROM qbx.seq_1_to_3 AS k
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND TRIM(p.Serie) = '21')
ORDER BY k.seq;

-- "Relatórios › Outros › Demonstrativos › Demonstrativo de receita bruta e quantitativo de
-- passagens emitidas", "Demonstrativo de passagens por linha", "Demonstrativo de passagens
-- anual por grupo de linha", "Relatório comparativo de vendas de passagens" and "Demonstrativo de
-- excesso de bagagem" for the demo profile and the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniDemoReceitaBruta' UNION ALL SELECT 'mniDemoPasLinha'
            UNION ALL SELECT 'mniDemoPasAnualLinha' UNION ALL SELECT 'mniRelDemoVendaPassagem'
            UNION ALL SELECT 'mniDemonstrativoExcessoBagagem') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Two agency groups for "Relatório comparativo de vendas de passagens", Curitiba (0011) in both
-- (Joinville, 0014, in the first):
-- it is listed under each and counted twice in the grand total.
INSERT INTO qbx.GrupoSeccionamento (Descricao)
SELECT g.Descricao
FROM (SELECT 'AGÊNCIAS DE CURITIBA E JOINVILLE' AS Descricao UNION ALL SELECT 'AGÊNCIAS DA CAPITAL') AS g
WHERE NOT EXISTS (SELECT 1 FROM qbx.GrupoSeccionamento x WHERE x.Descricao = g.Descricao);
INSERT INTO qbx.GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id)
SELECT g.Id, s.Id
FROM (SELECT 'AGÊNCIAS DE CURITIBA E JOINVILLE' AS Grupo, '0011' AS Codigo
      UNION ALL SELECT 'AGÊNCIAS DE CURITIBA E JOINVILLE', '0014'
      UNION ALL SELECT 'AGÊNCIAS DA CAPITAL', '0011') AS v
JOIN qbx.GrupoSeccionamento g ON g.Descricao = v.Grupo
JOIN qbx.Seccionamento s ON s.Codigo = v.Codigo
WHERE NOT EXISTS (SELECT 1 FROM qbx.GrupoSeccionamentoItem i WHERE i.GrupoSeccionamento_Id = g.Id AND i.Seccionamento_Id = s.Id)
ORDER BY g.Id, s.Id;

-- Two RMDs over the sales demo's tickets for "Demonstrativo de vendas por linha" (the RMD screen's
-- "Relatórios"): Curitiba's of yesterday declares yesterday's numbers of series 20 in two
-- ranges, the second running past the last number sold (a gap the statement passes over), and
-- Joinville's of two days ago one range of that day.
INSERT INTO qbx.RMD (Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda, TipoPassagem)
SELECT e.Pessoa_Id, s.Id, DATE_FORMAT(CURRENT_DATE - INTERVAL v.Dias DAY, '%y%m%d'), CURRENT_DATE - INTERVAL v.Dias DAY,
       'Normal'
FROM (SELECT '0011' AS Agencia, 1 AS Dias UNION ALL SELECT '0014', 2) AS v
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
JOIN qbx.Seccionamento s ON s.Codigo = v.Agencia
WHERE NOT EXISTS (SELECT 1 FROM qbx.RMD r WHERE r.Seccionamento_Id_Agencia = s.Id
                  AND r.DataVenda = CURRENT_DATE - INTERVAL v.Dias DAY)
ORDER BY v.Dias;

INSERT INTO qbx.RMDItem (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal)
SELECT r.Id, v.TipoLinha, 'BPR', '20',
       LPAD(20000000 + DATEDIFF(r.DataVenda, MAKEDATE(YEAR(CURRENT_DATE) - 2, 1)) * 10 + v.De, 10, '0'),
       LPAD(20000000 + DATEDIFF(r.DataVenda, MAKEDATE(YEAR(CURRENT_DATE) - 2, 1)) * 10 + v.Ate, 10, '0')
FROM (SELECT '0011' AS Agencia, 1 AS Dias, 'Federal' AS TipoLinha, 0 AS De, 2 AS Ate
      UNION ALL SELECT '0011', 1, 'Estadual', 3, 9
      UNION ALL SELECT '0014', 2, 'Federal', 0, 3) AS v
JOIN qbx.Seccionamento s ON s.Codigo = v.Agencia
JOIN qbx.RMD r ON r.Seccionamento_Id_Agencia = s.Id AND r.DataVenda = CURRENT_DATE - INTERVAL v.Dias DAY
WHERE NOT EXISTS (SELECT 1 FROM qbx.RMDItem i WHERE i.RMD_Id = r.Id AND i.Serie = '20')
ORDER BY r.Id, v.De;

-- The excess-baggage tickets of the sales demo sold by one agent at both agencies and by another
-- at Curitiba only, for "Demonstrativo de excesso de bagagem" per agent.
UPDATE RoDaz.MVDQA50 p
   SET p.Operador = IF(p.CodAgExt = '0014' OR DAYOFMONTH(p.Venda) % 2 = 0,
                       (SELECT MIN(f.CodigoZVD) FROM qbx.PessoaFuncionario f WHERE IFNULL(f.CodigoZVD, '') <> ''),
                       (SELECT MAX(f.CodigoZVD) FROM qbx.PessoaFuncionario f WHERE IFNULL(f.CodigoZVD, '') <> ''))
 WHERE p.Codigo = '00001' AND TRIM(p.Serie) = '20' AND p.TipoBilh = '13' AND p.Operador IS NULL;

-- ---------------------------------------------------------------------------------------------
-- "Relatórios › Outros › Demonstrativos › Demonstrativo de voucher e bpe": beside the month's
-- vouchers above, vouchers of series 78 sold at 0010 and 0011 in the twelve days before that month,
-- so that the month's other statements keep their figures (one exchanged
-- for a BP-e, one still open) paid by PIX and debit card and by credit card in three instalments
-- through a gateway, a service voucher of type 13, a cancelled voucher, two refunds by SCD (one
-- written off 33 days ago), BP-e tickets sold directly (one with an intermediation value and its
-- NFS-e) and one refunded, an agency voucher confirmed without cash and a tele-sale, both paid by
-- card, and a booking-platform ticket whose administrative fee has its NFS-e. Written once.
-- ---------------------------------------------------------------------------------------------
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'HabilitaDevolucaoSCD', 'S', 'Habilita a devolução por SCD (mostra a data de baixa do SCD)'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'HabilitaDevolucaoSCD');

INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT '13', 'Taxa de serviço' WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete WHERE Codigo = '13');

SET @vbpe_novo = NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Serie = '78');
SET @vbpe_venda = (SELECT IFNULL(MAX(Id), 0) FROM qbx.Venda);

DROP TEMPORARY TABLE IF EXISTS qbx.DemoVoucherBPe;
CREATE TEMPORARY TABLE qbx.DemoVoucherBPe (
    Seq INT NOT NULL PRIMARY KEY,
    Modelo VARCHAR(10) NOT NULL,
    Dias INT NOT NULL,
    Agencia VARCHAR(4) NOT NULL,
    TipoBilh VARCHAR(2) NOT NULL,
    SitBilh VARCHAR(1) NOT NULL,
    Tarifa DECIMAL(12,2) NOT NULL,
    Venda INT NULL,
    Nome VARCHAR(60) NOT NULL
);
-- Seq 1 and 2 are one sale; 3 is the BP-e voucher 1 was exchanged for, paid by it.
INSERT INTO qbx.DemoVoucherBPe
SELECT v.* FROM (
    SELECT 1 AS Seq, 'VOUCHER' AS Modelo, 42 AS Dias, '0010' AS Agencia, '01' AS TipoBilh, 'N' AS SitBilh,
           55.00 AS Tarifa, 1 AS Venda, 'ELISA FARIAS' AS Nome
    UNION ALL SELECT 2, 'VOUCHER', 42, '0010', '01', 'N', 55.00, 1, 'FÁBIO FARIAS'
    UNION ALL SELECT 3, 'BPE', 39, '0010', '01', 'E', 55.00, NULL, 'ELISA FARIAS'
    UNION ALL SELECT 4, 'VOUCHER', 40, '0011', '01', 'N', 120.00, 4, 'GILSON ROCHA'
    UNION ALL SELECT 5, 'VOUCHER', 38, '0010', '13', 'N', 15.00, 5, 'HELENA DIAS'
    UNION ALL SELECT 6, 'VOUCHER', 37, '0011', '01', 'C', 40.00, 6, 'IVO MARTINS'
    UNION ALL SELECT 7, 'VOUCHER', 41, '0010', '01', 'D', 60.00, 7, 'JÚLIA NUNES'
    UNION ALL SELECT 8, 'VOUCHER', 36, '0011', '01', 'D', 35.00, 8, 'KLEBER SOUZA'
    UNION ALL SELECT 9, 'BPE', 35, '0010', '01', 'N', 70.00, 9, 'LAURA PINTO'
    UNION ALL SELECT 10, 'BPE', 39, '0011', '01', 'D', 45.00, 10, 'MÁRIO LIMA'
) AS v
WHERE @vbpe_novo;

INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Sistema)
SELECT @vbpe_venda + d.Venda, 'Normal', 1, DATE_SUB(CURRENT_DATE, INTERVAL d.Dias DAY),
       DATE_SUB(CURRENT_DATE, INTERVAL d.Dias DAY), '11:00:00', s.Id, 'Retaguarda'
FROM qbx.DemoVoucherBPe d
JOIN qbx.Seccionamento s ON s.Codigo = d.Agencia
WHERE d.Venda IS NOT NULL AND d.Seq = (SELECT MIN(x.Seq) FROM qbx.DemoVoucherBPe x WHERE x.Venda = d.Venda)
ORDER BY d.Seq;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, TipLin, TipoBilh,
                           CodOAg, Categ, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, ExcBag, NomePass, SitBilh, Operador)
SELECT '00001', '00001', d.Modelo, '78', CONCAT('78', LPAD(d.Seq, 5, '0')), d.Agencia, d.Agencia, '00100', '00100',
       d.Agencia, IF(d.Agencia = '0010', '0011', '0010'), d.Agencia, IF(d.Agencia = '0010', '0011', '0010'), '1',
       DATE_SUB(CURRENT_DATE, INTERVAL d.Dias DAY), '11:00', DATE_SUB(CURRENT_DATE, INTERVAL d.Dias - 2 DAY),
       DATE_SUB(CURRENT_DATE, INTERVAL d.Dias - 2 DAY), '07:00', '07:00', '1', d.TipoBilh, '0001', '03', d.Tarifa,
       0, 0, 0, 0, 0, d.Nome, d.SitBilh, '000101'
FROM qbx.DemoVoucherBPe d
ORDER BY d.Seq;

INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id)
SELECT @vbpe_venda + d.Venda, p.Id
FROM qbx.DemoVoucherBPe d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Serie = '78' AND p.Bilhete = CONCAT('78', LPAD(d.Seq, 5, '0'))
WHERE d.Venda IS NOT NULL
ORDER BY d.Seq;

-- The payments: PIX and debit for the two vouchers, a gateway's credit card in three instalments,
-- cash, debit and cash again.
INSERT INTO qbx.VendaPagamento (Venda_Id, Tipo, Valor, DataHoraRegistro)
SELECT @vbpe_venda + v.Venda, v.Tipo, v.Valor, NOW()
FROM (SELECT 1 AS Venda, 'PIX' AS Tipo, 80.00 AS Valor UNION ALL SELECT 1, 'Cartão de débito', 30.00
      UNION ALL SELECT 4, 'Cartão de crédito', 120.00 UNION ALL SELECT 5, 'Dinheiro', 15.00
      UNION ALL SELECT 6, 'Dinheiro', 40.00 UNION ALL SELECT 7, 'Cartão de débito', 60.00
      UNION ALL SELECT 8, 'Dinheiro', 35.00 UNION ALL SELECT 9, 'Dinheiro', 73.50
      UNION ALL SELECT 10, 'PIX', 45.00) AS v
WHERE EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe)
ORDER BY v.Venda, v.Tipo;
INSERT INTO qbx.VendaPagamentoItem (VendaPagamento_Id, Operacao, Operadora, QtdParcela, Gateway, AutorizacaoCodigo,
                                    EstabelecimentoCodigo)
SELECT vp.Id, 'Crédito', 'MASTERCARD', 3, 'paymentcielo', '884120', '1020304050'
FROM qbx.VendaPagamento vp
WHERE vp.Venda_Id = @vbpe_venda + 4 AND vp.Tipo = 'Cartão de crédito' AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);

-- Voucher 1 exchanged for the BP-e 3; the BP-e 9 with its intermediation value and its NFS-e.
INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
SELECT v.Id, b.Id
     , 10
FROM RoDaz.MVDQA50 v
JOIN RoDaz.MVDQA50 b ON b.Codigo = '00001' AND b.Serie = '78' AND b.Bilhete = '7800003'
WHERE v.Codigo = '00001' AND v.Serie = '78' AND v.Bilhete = '7800001' AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)
SELECT p.Id, 3.50, 0
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = '78' AND p.Bilhete = '7800009' AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
SET @vbpe_nfse = (SELECT IFNULL(MAX(Id), 0) FROM qbx.NFSe);
INSERT INTO qbx.NFSe (Id, Situacao, DataRegistro, DataCompetencia, NFSENumero)
SELECT @vbpe_nfse + v.n, 'Autorizada', DATE_SUB(NOW(), INTERVAL v.Dias DAY), DATE_SUB(NOW(), INTERVAL v.Dias DAY),
       4500 + v.n
FROM (SELECT 1 AS n, 35 AS Dias UNION ALL SELECT 2, 37) AS v
WHERE EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO qbx.VendaPassagemNFSe (Venda_Id, MVDQA50_Id, NFSe_Id, TipoNota, Nome)
SELECT @vbpe_venda + 9, p.Id, @vbpe_nfse + 1, 'Intermediação', 'LAURA PINTO'
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = '78' AND p.Bilhete = '7800009' AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO qbx.UFEmpresaNfse (UF_Id, PessoaEmpresa_Id, CNPJ, RazaoSocial)
SELECT l.UF_Id, pe.Id, '12.345.678/0001-90', 'VIAÇÃO DEMO INTERMEDIAÇÕES LTDA'
FROM qbx.Seccionamento s
JOIN qbx.Localidade l ON l.Id = s.Localidade_Id
JOIN qbx.PessoaEmpresa pe ON pe.Codigo = '00001'
WHERE s.Codigo = '0010'
  AND NOT EXISTS (SELECT 1 FROM qbx.UFEmpresaNfse u WHERE u.UF_Id = l.UF_Id AND u.PessoaEmpresa_Id = pe.Id);

-- The refunds: voucher 7 by SCD registered 41 days ago and written off 33 days ago,
-- voucher 8 by SCD still open, and the BP-e 10 given back in cash.
INSERT INTO qbx.DevolucaoPassagem (Numero, DataOperacao, Seccionamento_Id_AgenciaEmitente, Situacao, Confirmada,
                                   DataRegistro, HoraRegistro, CobrarMulta, DevolverTaxaEmb, ValorRestituirViaAgencia,
                                   ValorRestituirViaFatura, ValorCashBack)
SELECT 20780 + d.Seq, DATE_SUB(CURRENT_DATE, INTERVAL d.Dias DAY), s.Id, IF(d.Seq = 10, 'Confirmada', 'SCD'), 1,
       DATE_SUB(CURRENT_DATE, INTERVAL d.Dias DAY), '16:00:00', 0, 1, 0, 0, 0
FROM qbx.DemoVoucherBPe d
JOIN qbx.Seccionamento s ON s.Codigo = d.Agencia
WHERE d.Seq IN (7, 8, 10)
ORDER BY d.Seq;
INSERT INTO qbx.DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id)
SELECT dp.Id, p.Id
FROM qbx.DemoVoucherBPe d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Serie = '78' AND p.Bilhete = CONCAT('78', LPAD(d.Seq, 5, '0'))
JOIN qbx.DevolucaoPassagem dp ON dp.Numero = 20780 + d.Seq
WHERE d.Seq IN (7, 8, 10)
ORDER BY d.Seq;
INSERT INTO qbx.DevolucaoPassagemBaixaSCD (DevolucaoPassagemItem_Id, DataBaixa, Seccionamento_Id)
SELECT i.Id, DATE_SUB(CURRENT_DATE, INTERVAL 33 DAY), dp.Seccionamento_Id_AgenciaEmitente
FROM qbx.DevolucaoPassagem dp
JOIN qbx.DevolucaoPassagemItem i ON i.DevolucaoPassagem_Id = dp.Id
WHERE dp.Numero = 20787 AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);

-- An agency voucher confirmed without cash, two tickets settled by credit card in two
-- instalments, and a tele-sale of one ticket by credit card, both of 0010 to 0011.
INSERT INTO qbx.Alp (Numero, Tipo, DataOperacao, DataRegistro, HoraRegistro, Confirmada, Emissor, ValorDinheiro,
                     Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino)
SELECT 97800 + v.n, v.Tipo, DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY), DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY),
       '09:30:00', 1, 'Dorvale', 0, e.Id, d.Id
FROM (SELECT 1 AS n, 'Agência' AS Tipo, 36 AS Dias UNION ALL SELECT 2, 'Televenda', 34) AS v
JOIN qbx.Seccionamento e ON e.Codigo = '0010'
JOIN qbx.Seccionamento d ON d.Codigo = '0011'
WHERE EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe)
ORDER BY v.n;
INSERT INTO qbx.AlpPassagem (ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade)
SELECT a.Id, IF(a.Numero = 97801, 48.00, 150.00), 0, 0, IF(a.Numero = 97801, 2, 1)
FROM qbx.Alp a
WHERE a.Numero IN (97801, 97802) AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
SET @vbpe_tef = (SELECT IFNULL(MAX(Id), 0) FROM qbx.AcertoTEF);
INSERT INTO qbx.AcertoTEF (Id, Codigo, TipoCartao, QtdParcela, Valor, Estabelecimento, TipoTransacao, DataRegistro)
SELECT @vbpe_tef + a.Numero - 97800, CONCAT('TEF', a.Numero), 1, IF(a.Numero = 97801, 2, 1),
       IF(a.Numero = 97801, 96.00, 150.00), '5566778899', 'Venda', a.DataRegistro
FROM qbx.Alp a
WHERE a.Numero IN (97801, 97802) AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO qbx.AlpAcertoTEF (ALP_Id, AcertoTEF_Id)
SELECT a.Id, @vbpe_tef + a.Numero - 97800
FROM qbx.Alp a
WHERE a.Numero IN (97801, 97802) AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);

-- A ticket of the outside booking platform sold at 0010 37 days ago: fare 90.00 and administrative
-- fee 7.00, confirmed, its fee invoiced.
SET @vbpe_gateway = (SELECT IFNULL(MAX(Id), 0) + 1 FROM KyPassagem.VendaItemGateway);
SET @vbpe_viagem = (SELECT IFNULL(MAX(Id), 0) + 1 FROM KyPassagem.RodoviarioViagemItem);
INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Sistema)
SELECT @vbpe_venda + 11, 'Normal', 1, DATE_SUB(CURRENT_DATE, INTERVAL 37 DAY), DATE_SUB(CURRENT_DATE, INTERVAL 37 DAY),
       '14:00:00', s.Id, 'Distribusion'
FROM qbx.Seccionamento s
WHERE s.Codigo = '0010' AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO KyPassagem.RodoviarioViagemItem (Id, Pessoa_Empresa_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,
                                             DataHoraSaida)
SELECT @vbpe_viagem, pe.Pessoa_Id, o.Id, d.Id, TIMESTAMP(DATE_ADD(CURRENT_DATE, INTERVAL 3 DAY), '07:00:00')
FROM qbx.PessoaEmpresa pe
JOIN qbx.Seccionamento o ON o.Codigo = '0010'
JOIN qbx.Seccionamento d ON d.Codigo = '0011'
WHERE pe.Codigo = '00001' AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO KyPassagem.VendaItemGateway (Id, VendaId, Localizador, DistribusionBookingNumber, DataHoraCriacao)
SELECT @vbpe_gateway, @vbpe_venda + 11, 'DMO7X1', 'DB-000781', TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL 37 DAY), '14:00:00')
WHERE EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO KyPassagem.VendaItemRodoviario (VendaItemGateway_Id, RodoviarioViagemItem_Id, DataHoraPartida)
SELECT @vbpe_gateway, @vbpe_viagem, TIMESTAMP(DATE_ADD(CURRENT_DATE, INTERVAL 3 DAY), '07:00:00')
WHERE EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO KyPassagem.VendaItemComponente (VendaItem_Id, VendaItem_Tipo, Tipo, Valor)
SELECT @vbpe_gateway, 'VendaItemGateway', v.Tipo, v.Valor
FROM (SELECT 'tariff' AS Tipo, 90.00 AS Valor UNION ALL SELECT 'administrate_tax', 7.00) AS v
WHERE EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO KyPassagem.VendaItemStatus (VendaItem_Id, VendaItem_Tipo, Status, DataHoraCriacao)
SELECT @vbpe_gateway, 'VendaItemGateway', 'confirmed', TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL 37 DAY), '14:00:00')
WHERE EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO qbx.VendaPassagemNFSe (Venda_Id, MVDQA50_Id, NFSe_Id, TipoNota, Nome)
SELECT @vbpe_venda + 11, 0, @vbpe_nfse + 2, 'Serviço', 'NATÁLIA REIS'
WHERE EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe);
INSERT INTO qbx.VendaPassagemNFSeGateway (VendaItemGateway_Id, VendaPassagemNFSe_Id)
SELECT @vbpe_gateway, MAX(n.Id)
FROM qbx.VendaPassagemNFSe n
WHERE n.NFSe_Id = @vbpe_nfse + 2 AND EXISTS (SELECT 1 FROM qbx.DemoVoucherBPe)
HAVING MAX(n.Id) IS NOT NULL;
-- The agency's issuing company, whose NFS-e issuer the fee's invoice names.
UPDATE qbx.Seccionamento s
JOIN qbx.PessoaEmpresa pe ON pe.Codigo = '00001'
SET s.Pessoa_Id_Emitente = pe.Pessoa_Id
WHERE s.Codigo = '0010' AND s.Pessoa_Id_Emitente IS NULL;

DROP TEMPORARY TABLE IF EXISTS qbx.DemoVoucherBPe;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniDemoVoucherBPev2') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- "Demonstrativo de voucher e bpe - Versão 1" over the same weeks: the partner platform's agency
-- parameter (no demo agency sells for it), the BP-e of series 78 authorised, and the BP-e 9
-- substituted 33 days ago at 0010 by a ticket of 80.00, the difference of 10.00 received in cash.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'AgencaEmpresaOrvita', 'N', 'Agências que vendem pela plataforma parceira (empresa e operadora do cartão)'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'AgencaEmpresaOrvita');

UPDATE qbx.VendaItemBPe b
JOIN RoDaz.MVDQA50 p ON p.Id = b.MVDQA50_Id
SET b.Protocolo = 141260000000000 + CAST(RIGHT(p.Bilhete, 2) AS UNSIGNED)
WHERE p.Codigo = '00001' AND p.Serie = '78' AND TRIM(p.Modelo) = 'BPE' AND b.Protocolo IS NULL;

SET @v1_novo = NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Serie = '78' AND Bilhete = '7800012')
               AND EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Serie = '78' AND Bilhete = '7800009');
SET @v1_venda = (SELECT IFNULL(MAX(Id), 0) + 1 FROM qbx.Venda);
INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Sistema)
SELECT @v1_venda, 'Venda', 1, DATE_SUB(CURRENT_DATE, INTERVAL 33 DAY), DATE_SUB(CURRENT_DATE, INTERVAL 33 DAY),
       '10:15:00', s.Id, 'Retaguarda'
FROM qbx.Seccionamento s
WHERE s.Codigo = '0010' AND @v1_novo;
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, TipLin, TipoBilh,
                           CodOAg, Categ, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, ExcBag, NomePass, SitBilh, Operador)
SELECT Empresa, Codigo, Modelo, Serie, '7800012', CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes, CodEmb, Desemb,
       Sentido, DATE_SUB(CURRENT_DATE, INTERVAL 33 DAY), '10:15', DATE_SUB(CURRENT_DATE, INTERVAL 31 DAY),
       DATE_SUB(CURRENT_DATE, INTERVAL 31 DAY), HorInic, HorPart, TipLin, TipoBilh, CodOAg, Categ, 80.00, 0, 0, 0, 0, 0,
       NomePass, 'N', Operador
FROM RoDaz.MVDQA50
WHERE Codigo = '00001' AND Serie = '78' AND Bilhete = '7800009' AND @v1_novo;
INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id, Protocolo)
SELECT @v1_venda, p.Id, 141260000000012
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = '78' AND p.Bilhete = '7800012' AND @v1_novo;
INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
SELECT a.Id, n.Id, 3
FROM RoDaz.MVDQA50 a
JOIN RoDaz.MVDQA50 n ON n.Codigo = '00001' AND n.Serie = '78' AND n.Bilhete = '7800012'
WHERE a.Codigo = '00001' AND a.Serie = '78' AND a.Bilhete = '7800009' AND @v1_novo;
INSERT INTO qbx.VendaSubstituicao (Venda_Id, TipoEmissao, PassagemVinculo_Id, ValorDiferenca, ValorRecebido)
SELECT @v1_venda, 'Substituição', MAX(l.Id), 10.00, 10.00
FROM qbx.PassagemVinculo l
JOIN RoDaz.MVDQA50 n ON n.Id = l.Passagem_Id_Vinculada
WHERE n.Codigo = '00001' AND n.Serie = '78' AND n.Bilhete = '7800012' AND l.Tipo = 3 AND @v1_novo
HAVING MAX(l.Id) IS NOT NULL;
INSERT INTO qbx.VendaPagamento (Venda_Id, Tipo, Valor, DataHoraRegistro)
SELECT @v1_venda, 'Dinheiro', 10.00, NOW()
WHERE @v1_novo;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniDemoVoucherBPev1'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'mniDemoVoucherBPev1');

-- ---------------------------------------------------------------------------------------------
-- The fiscal bookkeeping statements ("Relatórios › Escrita Fiscal"). The export lists the sales
-- demo's tickets of series 20 sold at Curitiba (0011, Paraná with its ICMS) within the state (line
-- 00200 to Morretes) and to Santa Catarina (line 00100). The voucher statement and the sales by
-- ticket type read the month's vouchers (series 77): here one of them is exchanged for a ticket
-- at Ponta Grossa, one is of a configured voucher-emission rule, and a free and a paid elderly
-- voucher and a military one are added. The instalment exceptions' statement reads two sales of
-- today at Ponta Grossa by credit card in six instalments under its demo exception. The vouchers
-- added are open-dated and none of Ponta Grossa falls in the RMD generation's week.
-- Written once, on the first start.
-- ---------------------------------------------------------------------------------------------
INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT v.Codigo, v.Descricao
FROM (SELECT '11' AS Codigo, 'Idoso' AS Descricao UNION ALL SELECT '26', 'Passe militar') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete t WHERE t.Codigo = v.Codigo);

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, TipLin, TipoBilh, CodOAg, Categ, Tarifa, Seguro, Pedagio,
                           TaxaEmb, Balsa, ExcBag, NomePass, SitBilh)
SELECT '00001', '00001', 'VOUCHER', '77', v.Bilhete, v.Agencia, v.Agencia, '00100', '00100', v.Agencia, '0017',
       v.Agencia, '0017', '1', DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY), '11:00', '1', v.TipoBilh, '0001', '03',
       v.Tarifa, 1.20, 4.30, 3.50, 0, 0, v.Nome, 'N'
FROM (SELECT '0000290001' AS Bilhete, '0010' AS Agencia, 2 AS Dias, '11' AS TipoBilh, 0.00 AS Tarifa,
             'VALDIR CAMPOS' AS Nome
      UNION ALL SELECT '0000290002', '0011', 4, '11', 94.95, 'WANDA FREITAS'
      UNION ALL SELECT '0000290003', '0011', 5, '26', 0.00, 'XAVIER LOPES') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                  WHERE p.Codigo = '00001' AND p.Modelo = 'VOUCHER' AND p.Serie = '77' AND p.Bilhete = v.Bilhete);

-- The month's second voucher (a cash sale at Ponta Grossa) exchanged for an open-dated ticket issued
-- there the next day; the fourth of a configured voucher-emission rule. The vouchers added here are
-- open-dated, so that no departure of the demo gains a passenger.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, TipLin, TipoBilh, CodOAg, Categ, Tarifa, Seguro, Pedagio,
                           TaxaEmb, Balsa, ExcBag, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('79', 5, ' '), '0000790001', v.CodAgExt, v.CodAgExt, v.CodLin,
       v.CodLin, v.CodOrig, v.CodDes, v.CodOrig, v.CodDes, v.Sentido, DATE_ADD(v.Venda, INTERVAL 1 DAY), '09:00', '1',
       v.TipoBilh, '0001', v.Categ, v.Tarifa, v.Seguro, v.Pedagio, v.TaxaEmb, 0, 0, v.NomePass, 'N'
FROM RoDaz.MVDQA50 v
WHERE v.Codigo = '00001' AND v.Modelo = 'VOUCHER' AND v.Serie = '77' AND v.Bilhete = '0000200002'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND TRIM(p.Serie) = '79');
INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
SELECT v.Id, p.Id, 3
FROM RoDaz.MVDQA50 v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND TRIM(p.Serie) = '79' AND p.Bilhete = '0000790001'
WHERE v.Codigo = '00001' AND v.Modelo = 'VOUCHER' AND v.Serie = '77' AND v.Bilhete = '0000200002'
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo x WHERE x.Passagem_Id_Principal = v.Id AND x.Tipo = 3);
UPDATE RoDaz.MVDQA50 SET Tipo = '8'
 WHERE Codigo = '00001' AND Modelo = 'VOUCHER' AND Serie = '77' AND Bilhete = '0000200004' AND Tipo IS NULL;

-- Two credit-card sales of today at Ponta Grossa in six instalments under its instalment exception,
-- the second paid partly in cash.
SET @demo_excecao = (SELECT MIN(x.Id) FROM qbx.VendaParcelamentoExcecao x
                     JOIN qbx.Seccionamento s ON s.Id = x.Seccionamento_Id AND s.Codigo = '0010');
SET @demo_excecao_vendas = (SELECT COUNT(*) FROM qbx.VendaParcelamentoExcecaoItem
                            WHERE VendaParcelamentoExcecao_Id = @demo_excecao);
SET @demo_venda = (SELECT IFNULL(MAX(Id), 0) FROM qbx.Venda);
INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Sistema)
SELECT @demo_venda + k.seq, 'Normal', 1, CURRENT_DATE, CURRENT_DATE, '09:30:00', s.Id, 'Retaguarda'
FROM qbx.seq_1_to_3 AS k
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
WHERE k.seq <= 2 AND @demo_excecao IS NOT NULL AND @demo_excecao_vendas = 0
ORDER BY k.seq;
INSERT INTO qbx.VendaPagamento (Venda_Id, Tipo, Valor, DataHoraRegistro)
SELECT v.Id, p.Tipo, p.Valor, NOW()
FROM qbx.Venda v
JOIN (SELECT 1 AS seq, 'Cartão de crédito' AS Tipo, 463.40 AS Valor
      UNION ALL SELECT 2, 'Cartão de crédito', 300.00
      UNION ALL SELECT 2, 'Dinheiro', 42.30) AS p ON v.Id = @demo_venda + p.seq
WHERE @demo_excecao IS NOT NULL AND @demo_excecao_vendas = 0
ORDER BY v.Id, p.Tipo;
INSERT INTO qbx.VendaPagamentoItem (VendaPagamento_Id, Operacao, Operadora, QtdParcela)
SELECT vp.Id, 'Crédito', 'VISA', 6
FROM qbx.VendaPagamento vp
WHERE vp.Venda_Id IN (@demo_venda + 1, @demo_venda + 2) AND vp.Tipo = 'Cartão de crédito'
  AND @demo_excecao IS NOT NULL AND @demo_excecao_vendas = 0
ORDER BY vp.Id;
INSERT INTO qbx.VendaParcelamentoExcecaoItem (VendaParcelamentoExcecao_Id, Venda_Id)
SELECT @demo_excecao, v.Id
FROM qbx.Venda v
WHERE v.Id IN (@demo_venda + 1, @demo_venda + 2) AND @demo_excecao IS NOT NULL AND @demo_excecao_vendas = 0
ORDER BY v.Id;

-- The fiscal statements for the demo profile and the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniDemoPasEscritaFiscal' UNION ALL SELECT 'mniRelDemoVoucher'
            UNION ALL SELECT 'mniDemonstrativoVendaPassagemExcecaoParc') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- "Demonstrativo de passagens gratuitas" and "Relatório de passes com viagem realizada": free and
-- reduced tickets of line 00100 on the executive coach sold at Joinville (0014) and Florianópolis
-- (0017) in the last three weeks, one of each kind (two children, one written "Crianca" without
-- the accent, and a courtesy of model 66, which the parameter of courtesy models now lists), two
-- with discounts given; and the tickets of two institutions' passes, sold in the last days for
-- trips of the next ones, a beneficiary travelling three times on one day and twice on another,
-- one without CPF. Written once, on the first start.
-- ---------------------------------------------------------------------------------------------
UPDATE qbx.Parametro
   SET Valor = CONCAT(Valor, ',66')
 WHERE Nome = 'ModeloPassagemCortesia' AND NOT FIND_IN_SET('66', REPLACE(Valor, ' ', ''));

SET @novo = NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Bilhete LIKE '91060%');
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipLin, TipoBilh, Categ, Tarifa, Seguro,
                           Pedagio, TaxaEmb, Balsa, NomePass, SitBilh)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD(v.Serie, 5, ' '), CONCAT('91060', LPAD(v.Seq, 5, '0')),
       v.Agencia, '00100', '0011', '0014', '0011', '0014', '1', DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY),
       DATE_SUB(CURRENT_DATE, INTERVAL v.Dias - 2 DAY), DATE_SUB(CURRENT_DATE, INTERVAL v.Dias - 2 DAY), '08:00:00',
       LPAD(v.Seq, 2, '0'), 'E', v.TipoBilh, '03', v.Tarifa, 0, 0, 0, 0, v.Nome, 'N'
FROM (SELECT 1 AS Seq, 8 AS Dias, '0014' AS Agencia, 'BPR' AS Modelo, 'GR' AS Serie, '11' AS TipoBilh,
             0.00 AS Tarifa, 'ANTÔNIO PEREIRA LIMA' AS Nome
      UNION ALL SELECT 2, 9, '0014', 'BPR', 'GR', '11', 21.20, 'BENEDITA SOUZA'
      UNION ALL SELECT 3, 10, '0014', 'BPR', 'GR', '08', 0.00, 'PEDRO HENRIQUE ALVES'
      UNION ALL SELECT 4, 11, '0017', 'BPR', 'GR', '08', 0.00, 'Crianca LUIZA ROCHA'
      UNION ALL SELECT 5, 12, '0014', 'PASSE', 'S/N', '05', 0.00, 'RAFAEL MOREIRA'
      UNION ALL SELECT 6, 13, '0017', 'BPR', 'GR', '06', 0.00, 'SILVIA CARDOSO'
      UNION ALL SELECT 7, 14, '0014', '66', 'GR', '01', 0.00, 'CONVIDADO DA DIRETORIA'
      UNION ALL SELECT 8, 15, '0017', 'BPR', 'GR', '01', 42.40, 'MARCOS VIEIRA'
      UNION ALL SELECT 9, 16, '0014', 'BPR', 'GR', '10', 0.00, 'JULIA NASCIMENTO'
      UNION ALL SELECT 10, 17, '0017', 'BPR', 'GR', '16', 0.00, 'SD. FABIO MARTINS'
      UNION ALL SELECT 11, 18, '0014', 'BPR', 'GR', '01', 38.00, 'RENATA DUARTE') AS v
WHERE @novo;

INSERT INTO RoDaz.Desconto (Agencia, UsuarioZVD, Nome, DataGravacao, HoraGravacao)
SELECT m.CodAgExt, 'MARIA', m.NomePass, m.Venda, '10:00:00'
FROM RoDaz.MVDQA50 m
WHERE m.Codigo = '00001' AND m.Bilhete IN ('9106000008', '9106000011') AND TRIM(m.Serie) = 'GR'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem i WHERE i.Empresa = m.Codigo AND i.Bilhete = m.Bilhete);
INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto, DataCaixa)
SELECT d.Id, m.Codigo, m.Modelo, m.Serie, m.Bilhete, 'Efetivo', IF(m.Bilhete = '9106000008', 4.2400, 3.8000),
       m.Venda
FROM RoDaz.MVDQA50 m
JOIN RoDaz.Desconto d ON d.Id = (SELECT MAX(x.Id) FROM RoDaz.Desconto x WHERE x.Nome = m.NomePass)
WHERE m.Codigo = '00001' AND m.Bilhete IN ('9106000008', '9106000011') AND TRIM(m.Serie) = 'GR'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem i WHERE i.Empresa = m.Codigo AND i.Bilhete = m.Bilhete);

-- The two institutions, their beneficiaries (one without CPF) and their confirmed passes.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, eCliente)
SELECT v.Tipo, v.Nome, v.Usual, 0
FROM (SELECT 'Juridica' AS Tipo, 'SECRETARIA DA FAMÍLIA E DESENVOLVIMENTO SOCIAL' AS Nome, 'SEDEF' AS Usual
      UNION ALL SELECT 'Juridica', 'INSTITUTO CATARINENSE DE REABILITAÇÃO', 'ICR'
      UNION ALL SELECT 'Fisica', 'CARLOS EDUARDO LIMA', 'CARLOS'
      UNION ALL SELECT 'Fisica', 'LÚCIA FERREIRA', 'LÚCIA'
      UNION ALL SELECT 'Fisica', 'ROBERTO ANTUNES', 'ROBERTO') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = v.Nome);
INSERT INTO qbx.PessoaJuridica (Pessoa_Id, CNPJ, TipoPessoa, ePublico)
SELECT p.Id, v.CNPJ, 'MATRIZ', v.Publico
FROM (SELECT 'SECRETARIA DA FAMÍLIA E DESENVOLVIMENTO SOCIAL' AS Nome, '76.416.866/0001-40' AS CNPJ, 1 AS Publico
      UNION ALL SELECT 'INSTITUTO CATARINENSE DE REABILITAÇÃO', '83.102.574/0001-07', 0) AS v
JOIN qbx.Pessoa p ON p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = v.Nome)
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaJuridica j WHERE j.Pessoa_Id = p.Id);
INSERT INTO qbx.PessoaFisica (Pessoa_Id, CPF, Sexo)
SELECT p.Id, v.CPF, v.Sexo
FROM (SELECT 'CARLOS EDUARDO LIMA' AS Nome, '312.654.987-05' AS CPF, 'Masculino' AS Sexo
      UNION ALL SELECT 'LÚCIA FERREIRA', NULL, 'Feminino'
      UNION ALL SELECT 'ROBERTO ANTUNES', '735.184.260-91', 'Masculino') AS v
JOIN qbx.Pessoa p ON p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = v.Nome)
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.Pessoa_Id = p.Id);
INSERT INTO qbx.PessoaPasse (Numero, Tipo, DataEmissao, Pessoa_Id_Instituicao, Pessoa_Id_Beneficiario, Confirmado)
SELECT v.Numero, v.Tipo, '2025-02-03', i.Id, b.Id, 1
FROM (SELECT 'SF0101' AS Numero, 'Normal' AS Tipo, 'SECRETARIA DA FAMÍLIA E DESENVOLVIMENTO SOCIAL' AS Instituicao,
             'CARLOS EDUARDO LIMA' AS Beneficiario
      UNION ALL SELECT 'SF0102', 'Normal', 'SECRETARIA DA FAMÍLIA E DESENVOLVIMENTO SOCIAL', 'LÚCIA FERREIRA'
      UNION ALL SELECT 'ICR0007', 'Deficiente', 'INSTITUTO CATARINENSE DE REABILITAÇÃO', 'ROBERTO ANTUNES') AS v
JOIN qbx.Pessoa i ON i.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = v.Instituicao)
JOIN qbx.Pessoa b ON b.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = v.Beneficiario)
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaPasse p WHERE p.Pessoa_Id_Instituicao = i.Id AND p.Numero = v.Numero);

-- Their tickets: Carlos three times on the trip two days ahead and twice five days ahead.
SET @novo = NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Bilhete LIKE '91061%');
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipLin, TipoBilh, Categ, Tarifa, Seguro,
                           Pedagio, TaxaEmb, Balsa, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('PASSE', 10, ' '), LPAD('S/N', 5, ' '), CONCAT('91061', LPAD(v.Seq, 5, '0')), '0014',
       '00100', v.Orig, v.Des, v.Orig, v.Des, v.Sentido, DATE_SUB(CURRENT_DATE, INTERVAL v.Venda DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL v.Viagem DAY), DATE_ADD(CURRENT_DATE, INTERVAL v.Viagem DAY), v.Hora, 30 + v.Seq,
       'E', '05', '03', 0, 0, 0, 0, 0, v.Nome, 'N'
FROM (SELECT 1 AS Seq, 3 AS Venda, 2 AS Viagem, '0011' AS Orig, '0014' AS Des, '1' AS Sentido, '08:00:00' AS Hora,
             'CARLOS EDUARDO LIMA' AS Nome
      UNION ALL SELECT 2, 3, 2, '0014', '0011', '2', '14:00:00', 'CARLOS EDUARDO LIMA'
      UNION ALL SELECT 3, 2, 2, '0011', '0014', '1', '18:00:00', 'CARLOS EDUARDO LIMA'
      UNION ALL SELECT 4, 2, 5, '0010', '0011', '1', '08:00:00', 'CARLOS EDUARDO LIMA'
      UNION ALL SELECT 5, 1, 5, '0011', '0010', '2', '17:00:00', 'CARLOS EDUARDO LIMA'
      UNION ALL SELECT 6, 2, 3, '0011', '0014', '1', '08:00:00', 'LÚCIA FERREIRA'
      UNION ALL SELECT 7, 1, 4, '0014', '0017', '1', '08:00:00', 'ROBERTO ANTUNES'
      UNION ALL SELECT 8, 1, 6, '0017', '0014', '2', '08:00:00', 'ROBERTO ANTUNES') AS v
WHERE @novo;
INSERT INTO qbx.PessoaPassePassagem (PessoaPasse_Id, MVDQA50_Id)
SELECT p.Id, m.Id
FROM RoDaz.MVDQA50 m
JOIN qbx.Pessoa b ON b.Nome = m.NomePass
JOIN qbx.PessoaPasse p ON p.Pessoa_Id_Beneficiario = b.Id AND p.Numero IN ('SF0101', 'SF0102', 'ICR0007')
WHERE m.Codigo = '00001' AND m.Bilhete LIKE '91061%'
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaPassePassagem x WHERE x.MVDQA50_Id = m.Id);

-- "Relatório de viagens especiais cortesia" (report 171): courtesy charter contracts of the head
-- office for the demo's tourism client, one in each situation, each with one trip this month,
-- authorised by the administrator's person.
INSERT INTO qbx.Contrato (Numero, TipoContrato, StatusContrato, Emissao, ValidoAte, Seccionamento_Id_Responsavel,
                          Pessoa_Id_Empresa, Pessoa_Id_Cliente, TotalContrato, Usuario_Id_Emitente, DataCaixa,
                          PlanoPagto_Id, TipoDocumento_Id)
SELECT v.Numero, 'Viagem Especial', v.Situacao, DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 60 DAY), (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0001'),
       (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'TURISMO SERRA DO MAR LTDA.'), 0, 1,
       DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY), (SELECT MIN(p.Id) FROM qbx.PlanoPagto p), 3
FROM (SELECT 91 AS Numero, 'Aprovado' AS Situacao, 12 AS Dias UNION ALL SELECT 92, 'Cancelado', 10
      UNION ALL SELECT 93, 'Finalizado', 20 UNION ALL SELECT 94, 'Pendente', 2) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Contrato c WHERE c.TipoContrato = 'Viagem Especial' AND c.Numero = v.Numero);

INSERT INTO qbx.ViagemEspecial (Contrato_Id, Tipo, eCortesia, ValorKm, ValorKmExcedente, ValorDiaExcedente,
                                Pessoa_Id_AutorizouCortesia)
SELECT c.Id, 'Informatizado', 1, 0, 0, 0, (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'JOÃO CARLOS PEREIRA')
FROM qbx.Contrato c
WHERE c.TipoContrato = 'Viagem Especial' AND c.Numero IN (91, 92, 93, 94)
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemEspecial v WHERE v.Contrato_Id = c.Id);

INSERT INTO qbx.ViagemEspecialViagens (ViagemEspecial_Id, DescricaoOrigem, DescricaoDestino, DataViagem, HoraSaida,
                                       IdaVolta, KmTotal, Valor, TipoVeiculo_Id, Lotacao, ADisposicao)
SELECT ve.Id, v.Origem, v.Destino, DATE_ADD(DATE_SUB(CURRENT_DATE, INTERVAL DAYOFMONTH(CURRENT_DATE) - 1 DAY),
                                            INTERVAL v.Dia DAY), '07:30', 0, v.Km, 0,
       (SELECT MIN(t.Id) FROM qbx.TipoVeiculo t WHERE t.CategoriaZVD = '03'), 46, 0
FROM (SELECT 91 AS Contrato, 'CURITIBA' AS Origem, 'PARANAGUÁ' AS Destino, 3 AS Dia, 90.0 AS Km
      UNION ALL SELECT 92, 'CURITIBA', 'LAPA', 5, 70.0
      UNION ALL SELECT 93, 'PONTA GROSSA', 'CASTRO', 8, 45.0
      UNION ALL SELECT 94, 'CURITIBA', 'MORRETES', 12, 70.0) AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Viagem Especial' AND c.Numero = v.Contrato
JOIN qbx.ViagemEspecial ve ON ve.Contrato_Id = c.Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.ViagemEspecialViagens x WHERE x.ViagemEspecial_Id = ve.Id);

-- "Demonstrativo de passagens gratuitas" and "Relatório de passes com viagem realizada" for the demo
-- profile and the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniDemoGratuidades' AS ObjName UNION ALL SELECT 'mniRelPassePorViagem') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- "Relatório de vendas combo por agente": the agency pair of its rule, 0235 in Joinville and 5549 in
-- Florianópolis (outside Paraná, whose agencies the cashback demo grants), where two agents sold round trips five weeks ago (before the four weeks other
-- statements' demo reads): outbound from 0235 and back to 0235
-- or to 5549 (both returns of 0235), and one of 5549 back to itself; a free ticket is no sale.
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT v.Codigo, v.Nome, 'Agência', (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = v.IBGE)
FROM (SELECT '0235' AS Codigo, 'AGÊNCIA JOINVILLE CENTRO' AS Nome, '4209102' AS IBGE
      UNION ALL SELECT '5549', 'AGÊNCIA FLORIANÓPOLIS CENTRO', '4205407') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento s WHERE s.Codigo = v.Codigo);

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, TipLin, TipoBilh, Categ, Tarifa, Seguro, Pedagio,
                           TaxaEmb, Balsa, ExcBag, NomePass, SitBilh, Operador)
SELECT '00001', '00001', 'VOUCHER', '35', LPAD(v.Seq, 10, '0'), v.Agencia, '00100', v.Embarque, v.Destino, v.Embarque,
       v.Destino, v.Sentido, CURRENT_DATE - INTERVAL 36 DAY, CURRENT_DATE - INTERVAL 30 DAY - INTERVAL v.Dias DAY,
       CURRENT_DATE - INTERVAL 30 DAY - INTERVAL v.Dias DAY, '08:00', '1', '01', '03', v.Tarifa, IF(v.Tarifa = 0, 0, 1.20), 0,
       IF(v.Tarifa = 0, 0, 3.50), 0, 0, 'PASSAGEIRO COMBO',
       'N', (SELECT IF(v.Agente = 1, MIN(f.CodigoZVD), MAX(f.CodigoZVD)) FROM qbx.PessoaFuncionario f
             WHERE IFNULL(f.CodigoZVD, '') <> '')
FROM (SELECT 1 AS Seq, '0235' AS Agencia, '0235' AS Embarque, '0010' AS Destino, '1' AS Sentido, 4 AS Dias,
             1 AS Agente, 89.90 AS Tarifa
      UNION ALL SELECT 2, '0235', '0010', '0235', '2', 2, 1, 89.90
      UNION ALL SELECT 3, '0235', '0235', '0010', '1', 4, 2, 89.90
      UNION ALL SELECT 4, '0235', '0010', '5549', '2', 2, 2, 75.00
      UNION ALL SELECT 5, '0235', '0235', '0010', '1', 3, 2, 89.90
      UNION ALL SELECT 6, '0235', '0235', '0010', '1', 3, 1, 0
      UNION ALL SELECT 7, '5549', '5549', '0011', '1', 4, 1, 75.00
      UNION ALL SELECT 8, '5549', '0011', '5549', '2', 1, 1, 75.00) AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Modelo = 'VOUCHER' AND p.Serie = '35')
ORDER BY v.Seq;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniRelVendaCombo' AS ObjName) AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The small sales reports, at an agency of their own in Joinville (outside Paraná) forty days ago,
-- before the four weeks other statements' demo reads: refunds with and without the 5 % penalty
-- and one cancelled, a rebooking with its history entry, courtesy tickets on line 00100 priced by
-- its fares and one on a stretch without fare, a line-resource discount, and two customers whose
-- purchases span two months of two years for the segmentation.
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT '7701', 'AGÊNCIA JOINVILLE NORTE', 'Agência', (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4209102')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento s WHERE s.Codigo = '7701');

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, TipLin, TipoBilh, Categ, Tarifa, Seguro,
                           Pedagio, TaxaEmb, Balsa, ExcBag, NomePass, SitBilh, Operador)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD('71', 5, ' '), LPAD(v.Seq, 10, '0'), '7701', '00100', v.Orig,
       v.Des, v.Orig, v.Des, '1', CURRENT_DATE - INTERVAL 40 DAY, CURRENT_DATE - INTERVAL 33 DAY,
       CURRENT_DATE - INTERVAL 33 DAY, '08:00', '08:00', '1', '01', '03', v.Tarifa, IF(v.Tarifa = 0, 0, 1.20), 0,
       IF(v.Tarifa = 0, 0, 3.50), 0, 0, v.Nome, v.Sit,
       (SELECT MIN(f.CodigoZVD) FROM qbx.PessoaFuncionario f WHERE IFNULL(f.CodigoZVD, '') <> '')
FROM (SELECT 1 AS Seq, 'BPR' AS Modelo, '0011' AS Orig, '0014' AS Des, 120.00 AS Tarifa, 'D' AS Sit,
             'PASSAGEIRO DEVOLUÇÃO COM MULTA' AS Nome
      UNION ALL SELECT 2, 'BPR', '0011', '0014', 80.00, 'D', 'PASSAGEIRO DEVOLUÇÃO SEM MULTA'
      UNION ALL SELECT 3, 'BPR', '0011', '0014', 95.00, 'D', 'PASSAGEIRO DEVOLUÇÃO CANCELADA'
      UNION ALL SELECT 4, 'BPR', '0011', '0014', 110.00, 'N', 'PASSAGEIRO REMARCADO'
      UNION ALL SELECT 5, '66', '0011', '0014', 0, 'N', 'CONVIDADO DA AGÊNCIA'
      UNION ALL SELECT 6, '166', '0011', '0012', 0, 'N', 'CONVIDADA DA AGÊNCIA'
      UNION ALL SELECT 7, '66', '0014', '7701', 0, 'N', 'CONVIDADO SEM TARIFA') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Serie = LPAD('71', 5, ' '))
ORDER BY v.Seq;

INSERT INTO qbx.DevolucaoPassagem (Numero, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id_AgenciaEmitente,
                                   Situacao, Confirmada, DevolverTaxaEmb, CobrarMulta, DevolucaoPassagemTipo_Id,
                                   RestituirCarteiraDigital, Obs)
SELECT 7700 + v.Seq, CURRENT_DATE - INTERVAL 40 DAY, CURRENT_DATE - INTERVAL 40 DAY, '15:00:00', s.Id, 'Confirmada', 1, 1,
       v.Multa, (SELECT MIN(t.Id) FROM qbx.DevolucaoPassagemTipo t), v.Carteira, 'DEMO RELATÓRIO DE DEVOLUÇÃO'
FROM (SELECT 1 AS Seq, 1 AS Multa, 0 AS Carteira UNION ALL SELECT 2, 0, 1 UNION ALL SELECT 3, 1, 0) AS v
JOIN qbx.Seccionamento s ON s.Codigo = '7701'
WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagem d WHERE d.Obs = 'DEMO RELATÓRIO DE DEVOLUÇÃO')
ORDER BY v.Seq;
INSERT INTO qbx.DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id, Comissao, DiferencaTrecho)
SELECT d.Id, p.Id, 2.00, 0
FROM qbx.DevolucaoPassagem d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Serie = LPAD('71', 5, ' ') AND p.Bilhete = LPAD(d.Numero - 7700, 10, '0')
WHERE d.Obs = 'DEMO RELATÓRIO DE DEVOLUÇÃO'
  AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemItem i WHERE i.DevolucaoPassagem_Id = d.Id);
INSERT INTO qbx.DevolucaoPassagemCancel (DevolucaoPassagem_Id, Motivo)
SELECT d.Id, 'DEVOLUÇÃO LANÇADA POR ENGANO'
FROM qbx.DevolucaoPassagem d
WHERE d.Obs = 'DEMO RELATÓRIO DE DEVOLUÇÃO' AND d.Numero = 7703
  AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemCancel c WHERE c.DevolucaoPassagem_Id = d.Id);

-- The rebooking: its sale, what it charged and the ticket's history entry the statement reads back.
INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Sistema)
SELECT 'Venda', 1, CURRENT_DATE - INTERVAL 40 DAY, CURRENT_DATE - INTERVAL 40 DAY, '16:00:00', s.Id, 'REMARCDEMO'
FROM qbx.Seccionamento s
WHERE s.Codigo = '7701' AND NOT EXISTS (SELECT 1 FROM qbx.Venda WHERE Sistema = 'REMARCDEMO');
INSERT INTO qbx.VendaRemarcacao (Venda_Id, Mvdqa50_Id, Valor)
SELECT v.Id, p.Id, 22.00
FROM qbx.Venda v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Serie = LPAD('71', 5, ' ') AND p.Bilhete = LPAD(4, 10, '0')
WHERE v.Sistema = 'REMARCDEMO' AND NOT EXISTS (SELECT 1 FROM qbx.VendaRemarcacao r WHERE r.Venda_Id = v.Id);
INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
SELECT p.Codigo, p.Modelo, p.Serie, p.Bilhete, '01',
       CONCAT('Operação.....: Remarcação de passagem', CHAR(13, 10),
              'Seccionamento: 7701 - AGÊNCIA JOINVILLE NORTE', CHAR(13, 10),
              'Usuário......: ', p.Operador, ' - AGENTE', CHAR(13, 10),
              'Data e hora..: ', DATE_FORMAT(CURRENT_DATE - INTERVAL 40 DAY, '%d/%m/%Y'), ' 16:05:00 (Servidor)')
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = LPAD('71', 5, ' ') AND p.Bilhete = LPAD(4, 10, '0')
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MZVDA63 h WHERE h.cCodigo = p.Codigo AND h.cMod = p.Modelo
                  AND h.cSerie = p.Serie AND h.cBilhet = p.Bilhete);

-- A line-resource discount on the rebooked ticket, granted at the agency.
INSERT INTO RoDaz.Desconto (Agencia, Nome, DataGravacao, HoraGravacao)
SELECT '7701', 'DESCONTO RECURSO DEMO', CURRENT_DATE - INTERVAL 40 DAY, '15:30:00'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.Desconto WHERE Nome = 'DESCONTO RECURSO DEMO');
INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)
SELECT d.Id, '00001', 'BPR', '71', '4', 'Recurso', 11.00
FROM RoDaz.Desconto d
WHERE d.Nome = 'DESCONTO RECURSO DEMO'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem i WHERE i.Desconto_Id = d.Id);

-- Two customers' purchases: one in the same month of this year and the last, the other in two
-- months, each ticket sold through a sale item of the computer-issued form (BPR, model 13, series 1),
-- numbers far above its stock's, held at the agency.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, eCliente)
SELECT 'Fisica', v.Nome, v.Nome, 1
FROM (SELECT 'MARIANA SEGMENTO DEMO' AS Nome UNION ALL SELECT 'RAFAEL SEGMENTO DEMO') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = v.Nome);
INSERT INTO qbx.PessoaFisica (Pessoa_Id, Sexo, DataNascimento)
SELECT p.Id, IF(p.Nome LIKE 'MARIANA%', 'Feminino', 'Masculino'),
       IF(p.Nome LIKE 'MARIANA%', '1988-04-12', '1999-09-30')
FROM qbx.Pessoa p
WHERE p.Nome IN ('MARIANA SEGMENTO DEMO', 'RAFAEL SEGMENTO DEMO')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.Pessoa_Id = p.Id);
INSERT INTO qbx.PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro)
SELECT p.Id, 'Residencial', (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4209102'),
       'RUA DAS PALMEIRAS', IF(p.Nome LIKE 'MARIANA%', '215', '88'), 'CENTRO'
FROM qbx.Pessoa p
WHERE p.Nome IN ('MARIANA SEGMENTO DEMO', 'RAFAEL SEGMENTO DEMO')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaEndereco e WHERE e.Pessoa_Id = p.Id);

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, TipLin, TipoBilh, Categ, Tarifa, Seguro,
                           Pedagio, TaxaEmb, Balsa, ExcBag, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('13', 10, ' '), LPAD('1', 5, ' '), LPAD(980000 + v.Seq, 10, '0'), '7701', '00100', '0011', '0014',
       '0011', '0014', '1', CURRENT_DATE - INTERVAL v.Dias DAY, CURRENT_DATE - INTERVAL v.Dias DAY + INTERVAL 3 DAY,
       CURRENT_DATE - INTERVAL v.Dias DAY + INTERVAL 3 DAY, '08:00', '08:00', '1', '01', '03', v.Tarifa, 1.20, 0, 3.50,
       0, 0, v.Nome, 'N'
FROM (SELECT 1 AS Seq, 40 AS Dias, 130.00 AS Tarifa, 'MARIANA SEGMENTO DEMO' AS Nome
      UNION ALL SELECT 2, 40 + 365, 90.00, 'MARIANA SEGMENTO DEMO'
      UNION ALL SELECT 3, 40, 70.00, 'RAFAEL SEGMENTO DEMO'
      UNION ALL SELECT 4, 75, 55.00, 'RAFAEL SEGMENTO DEMO') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Modelo = LPAD('13', 10, ' ')
                  AND p.Bilhete = LPAD(980001, 10, '0'))
ORDER BY v.Seq;
INSERT INTO qbx.ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Utilizado)
SELECT p.Id, 980000 + n.Seq, s.Id, 1
FROM qbx.Produto p
JOIN qbx.Seccionamento s ON s.Codigo = '7701'
CROSS JOIN (SELECT 1 AS Seq UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS n
WHERE p.Codigo = 'BPR'
  AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoIndividual i WHERE i.Produto_Id = p.Id AND i.Numero = 980000 + n.Seq);
INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Pessoa_Id_Cliente,
                       Pessoa_Id_Vendedor, Sistema)
SELECT 'Venda', 1, b.Venda, b.Venda, '10:00:00', s.Id, c.Id,
       (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f WHERE IFNULL(f.CodigoZVD, '') <> ''),
       CONCAT('SEGDEMO', CAST(b.Bilhete AS UNSIGNED))
FROM RoDaz.MVDQA50 b
JOIN qbx.Pessoa c ON c.Nome = b.NomePass
JOIN qbx.Seccionamento s ON s.Codigo = '7701'
WHERE b.Codigo = '00001' AND b.Modelo = LPAD('13', 10, ' ') AND b.Bilhete BETWEEN '0000980001' AND '0000980004'
  AND NOT EXISTS (SELECT 1 FROM qbx.Venda v WHERE v.Sistema LIKE 'SEGDEMO%')
ORDER BY b.Bilhete;
INSERT INTO qbx.VendaItem (Venda_Id, MVDQA50_Id, ProdutoIndividual_Id)
SELECT v.Id, b.Id, i.Id
FROM qbx.Venda v
JOIN RoDaz.MVDQA50 b ON b.Codigo = '00001' AND b.Modelo = LPAD('13', 10, ' ') AND b.Serie = LPAD('1', 5, ' ')
 AND CONCAT('SEGDEMO', CAST(b.Bilhete AS UNSIGNED)) = v.Sistema
JOIN qbx.Produto p ON p.Codigo = 'BPR'
JOIN qbx.ProdutoIndividual i ON i.Produto_Id = p.Id AND i.Numero = CAST(b.Bilhete AS UNSIGNED)
WHERE v.Sistema LIKE 'SEGDEMO%' AND NOT EXISTS (SELECT 1 FROM qbx.VendaItem x WHERE x.Venda_Id = v.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniDemoDevolucaoERemarcacao' AS ObjName UNION ALL SELECT 'mniRelDevolucao'
            UNION ALL SELECT 'mniRelCortesia' UNION ALL SELECT 'mniDemoProdutividade'
            UNION ALL SELECT 'mniRelatorioDescontoRecursoPorLinha' UNION ALL SELECT 'mniSegmentacaoClientes') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
-- "Demonstrativo de passagens vendidas e transportadas" for the demo profile and the
-- administrator, who alone may save its snapshot ("Gravar espelho"). The demo trips 40 and 41
-- days back (db/demo/21-management.sql) carry tickets sold 45 days back; one more sold then at
-- Joinville is still open-dated.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniDemoVendidasTransportadas' AS ObjName UNION ALL SELECT 'actPermitirGravarEspelhoRelatorio') AS o
WHERE (u.IdUser = 1 OR (u.IdUser = 2 AND o.ObjName = 'mniDemoVendidasTransportadas'))
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, Seguro, Pedagio,
                           TaxaEmb, NomePass, Operador, SitBilh)
SELECT '00001', '00001', LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), '0000911107', '0014', '00100', '0014', '0017',
       '0014', '0017', '1', DATE_SUB(CURRENT_DATE, INTERVAL 45 DAY), NULL, NULL, NULL, NULL, '01', 'CV', 88.00, 0, 0,
       3.50, 'XAVIER NUNES', '000003', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                   WHERE p.Codigo = '00001' AND p.Modelo = LPAD('BPE', 10, ' ') AND p.Serie = LPAD('1', 5, ' ')
                     AND p.Bilhete = '0000911107');

-- "Demonstrativo da venda de passagens em aberto": three open-dated tickets sold 45 days ago at the
-- Joinville agency 5561 (outside Paraná), one within Paraná, one to Joinville with its
-- intermediation and service values and a surcharge paid on its sale, and one elderly ticket.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Hora, Viagem, Saida, HorInic, TipLin, TipoBilh, Categ, Tarifa, Seguro, Pedagio,
                           TaxaEmb, Balsa, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('972', 5, ' '), LPAD(9720000 + a.N, 10, '0'), '5561', '00100',
       '0010', a.Destino, '0010', a.Destino, '1', DATE_SUB(CURRENT_DATE, INTERVAL 45 DAY), '14:00', NULL, NULL, NULL,
       '1', a.Tipo, '03', a.Tarifa, 1.50, a.Pedagio, 4.25, 0, a.Nome, 'N'
FROM (SELECT 1 AS N, '0011' AS Destino, '01' AS Tipo, 62.50 AS Tarifa, 0 AS Pedagio, 'Ana Paula Ribeiro' AS Nome
      UNION ALL SELECT 2, '0014', '01', 118.90, 6.40, 'Carlos Eduardo Matos'
      UNION ALL SELECT 3, '0014', '03', 59.45, 6.40, 'José Antunes Filho') AS a
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Serie = LPAD('972', 5, ' ')
                                                   AND p.Bilhete = LPAD(9720000 + a.N, 10, '0'))
ORDER BY a.N;
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)
SELECT p.Id, IF(p.Bilhete = LPAD(9720002, 10, '0'), 3.50, 0), IF(p.Bilhete = LPAD(9720002, 10, '0'), 2.00, 0)
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = LPAD('972', 5, ' ') AND p.CodAgExt = '5561'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento c WHERE c.MVDQA50_Id = p.Id)
ORDER BY p.Id;
INSERT INTO qbx.VendaPagamentoAcrescimo (Passagem_Id, Valor)
SELECT p.Id, 5.90
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = LPAD('972', 5, ' ') AND p.Bilhete = LPAD(9720002, 10, '0')
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaPagamentoAcrescimo v WHERE v.Passagem_Id = p.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniDemoVendaPasAberto'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'mniDemoVendaPasAberto');

-- "Demonstrativo de comissão de motoristas ": driver ROGÉRIO FARIAS (000777) forty days ago, at an
-- agency of its own in Florianópolis (outside Paraná): two tickets of the drivers' RMD model he
-- confirmed (one he had also reserved) and one sold on board, at the 5 % of "ComissaoMotorista";
-- a fare collector's on-board ticket counts for no one. "Demonstrativo de média de atendimento por
-- agência" reads the demo's trips of the coming days; both items shown to the demo users.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'ComissaoMotorista', '5', 'Percentual de comissão dos motoristas sobre as vendas'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'ComissaoMotorista');
INSERT INTO qbx.Funcao (Descricao)
SELECT 'COBRADOR' WHERE NOT EXISTS (SELECT 1 FROM qbx.Funcao WHERE Descricao = 'COBRADOR');
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT '5578', 'AGÊNCIA FLORIANÓPOLIS RODOVIÁRIA', 'Agência',
       (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4205407')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento WHERE Codigo = '5578');
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual)
SELECT 'Fisica', v.Nome, v.Nome
FROM (SELECT 'ROGÉRIO FARIAS' AS Nome, '000777' AS ZVD UNION ALL SELECT 'SÍLVIO MENDES', '000778') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario WHERE CodigoZVD = v.ZVD);
INSERT INTO qbx.PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD, Funcao_Id, Ativo, Seccionamento_Id)
SELECT p.Id, v.Codigo, v.ZVD, (SELECT MIN(f.Id) FROM qbx.Funcao f WHERE f.Descricao = v.Funcao), 1,
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '5578')
FROM (SELECT 'ROGÉRIO FARIAS' AS Nome, '0777' AS Codigo, '000777' AS ZVD, 'MOTORISTA' AS Funcao
      UNION ALL SELECT 'SÍLVIO MENDES', '0778', '000778', 'COBRADOR') AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario WHERE CodigoZVD = v.ZVD);

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Hora, TipLin, TipoBilh, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, NomePass,
                           SitBilh, NumRmd, OperConf, OperResv, Operador)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD('77', 5, ' '), LPAD(7770000 + v.N, 10, '0'), '5578', '00100',
       '0010', '0011', '0010', '0011', '1', DATE_SUB(CURRENT_DATE, INTERVAL 40 DAY), v.Hora, '1', '01', v.Tarifa,
       1.20, 2.00, 3.50, 0, v.Nome, 'N', v.Rmd, v.Conf, v.Resv, v.Operador
FROM (SELECT 1 AS N, 'RMD' AS Modelo, '09:10' AS Hora, 48.90 AS Tarifa, 'LUCAS PRADO' AS Nome, '0008' AS Rmd,
             '000777' AS Conf, '000777' AS Resv, NULL AS Operador
      UNION ALL SELECT 2, 'RMD', '09:40', 48.90, 'BEATRIZ NUNES', '0008', '000777', NULL, NULL
      UNION ALL SELECT 3, 'BPE', '10:05', 52.30, 'OTÁVIO RAMOS', NULL, NULL, NULL, '000777'
      UNION ALL SELECT 4, 'BPE', '10:20', 52.30, 'CLARA MOTA', NULL, NULL, NULL, '000778') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Serie = LPAD('77', 5, ' ')
                                                   AND p.Bilhete = LPAD(7770000 + v.N, 10, '0'))
ORDER BY v.N;
INSERT INTO Embarcado.Venda (Importacao_Id, DataHora)
SELECT 0, TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL 40 DAY), '10:05')
WHERE NOT EXISTS (SELECT 1 FROM Embarcado.Passagem e JOIN RoDaz.MVDQA50 p ON p.Id = e.MVDQA50_Id
                   WHERE p.Codigo = '00001' AND p.Serie = LPAD('77', 5, ' '));
INSERT INTO Embarcado.Passagem (Venda_Id, MVDQA50_Id)
SELECT (SELECT MAX(v.Id) FROM Embarcado.Venda v WHERE v.Importacao_Id = 0), p.Id
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = LPAD('77', 5, ' ') AND p.Operador IN ('000777', '000778')
  AND NOT EXISTS (SELECT 1 FROM Embarcado.Passagem e WHERE e.MVDQA50_Id = p.Id)
ORDER BY p.Id;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniDemoComissaoDeMotoristas' AS ObjName UNION ALL SELECT 'mnuDemoMediaAtendimentoAgencia') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- 15-agency's agent PATRÍCIA (made by 17-loyalty) still holds the printed form of her ticket
-- 0000810005, used, at the station.
INSERT INTO qbx.ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Pessoa_Id_Funcionario, Utilizado, Cancelado,
                                   EmTransito)
SELECT pr.Id, 810005, s.Id, f.Pessoa_Id, 1, 0, 0
FROM qbx.Produto pr JOIN qbx.Seccionamento s ON s.Codigo = '0010' JOIN qbx.PessoaFuncionario f ON f.CodigoZVD = '000401'
WHERE pr.Codigo = 'BPR'
  AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoIndividual i WHERE i.Produto_Id = pr.Id AND i.Numero = 810005);
