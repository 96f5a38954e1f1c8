-- Agency finance: two partner agencies of company "00001" with closings over the last weeks.
-- Ponta Grossa ("0010"): a closing whose negative balance was carried into the next one, that
-- next one with its boleto partly paid (and its history row), and commission after it, still open;
-- Curitiba ("0011"): a closing fully paid. Their daily lines, the commission movements of demo
-- tickets with their payments through the lines (one paid through two lines), a commission rule
-- they name, three seasonal periods (two confirmed, one pending), a confirmed and a pending commission
-- rule with agencies and values, and the three screens for the demo profile and the administrator's.
INSERT INTO qbx.Comissao (Empresa_Id, Descricao, Confirmado)
SELECT e.Pessoa_Id, 'COMISSÃO PADRÃO DAS AGÊNCIAS', 1
FROM qbx.PessoaEmpresa e
WHERE e.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.Comissao c WHERE c.Descricao = 'COMISSÃO PADRÃO DAS AGÊNCIAS');

INSERT INTO qbx.FechamentoParceiro (Empresa_Id, Seccionamento_Id, DataFechamentoInicial, DataFechamentoFinal,
                                    DataVencimento, ValorDoBoleto, ValorEmDinheiro, ValorSaldoAnterior,
                                    ValorOcorrencia, ValorEmComissao)
SELECT e.Pessoa_Id, s.Id, CURRENT_DATE - INTERVAL v.Inicio DAY, CURRENT_DATE - INTERVAL v.Fim DAY,
       CURRENT_DATE - INTERVAL v.Fim DAY + INTERVAL 5 DAY, v.Boleto, v.Dinheiro, v.Anterior, v.Ocorrencia, v.Comissao
FROM (SELECT '0010' AS Agencia, 42 AS Inicio, 29 AS Fim, 0.00 AS Boleto, -35.40 AS Dinheiro, NULL AS Anterior,
             12.00 AS Ocorrencia, 41.30 AS Comissao
      UNION ALL SELECT '0010', 28, 15, 1250.00, 1285.40, -35.40, 20.00, 96.10
      UNION ALL SELECT '0011', 28, 15, 890.50, 890.50, NULL, 0.00, 71.24) AS v
JOIN qbx.Seccionamento s ON s.Codigo = v.Agencia
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
WHERE NOT EXISTS (SELECT 1 FROM qbx.FechamentoParceiro f
                  WHERE f.Seccionamento_Id = s.Id AND f.DataFechamentoFinal = CURRENT_DATE - INTERVAL v.Fim DAY);

-- Ponta Grossa's first closing carried into its second.
UPDATE qbx.FechamentoParceiro a
JOIN qbx.FechamentoParceiro b ON b.Seccionamento_Id = a.Seccionamento_Id
                             AND b.DataFechamentoInicial = a.DataFechamentoFinal + INTERVAL 1 DAY
JOIN qbx.Seccionamento s ON s.Id = a.Seccionamento_Id AND s.Codigo = '0010'
SET a.FechamentoParceiro_Id = b.Id
WHERE a.FechamentoParceiro_Id IS NULL;

-- Three daily lines of each closing with a boleto.
INSERT INTO qbx.FechamentoParceiroItem (FechamentoParceiro_Id, DataFechamento, ValorEmDinheiro, ValorOcorrencia,
                                        ValorSaldoAnterior, ValorEmComissao, ValorSaldo)
SELECT f.Id, f.DataFechamentoInicial + INTERVAL d.Dia DAY, ROUND(f.ValorEmDinheiro / 3, 2),
       IF(d.Dia = 0, f.ValorOcorrencia, NULL), IF(d.Dia = 0, f.ValorSaldoAnterior, NULL),
       ROUND(f.ValorEmComissao / 3, 2), ROUND((f.ValorEmDinheiro - f.ValorEmComissao) / 3, 2)
FROM qbx.FechamentoParceiro f
JOIN (SELECT 0 AS Dia UNION ALL SELECT 4 UNION ALL SELECT 9) AS d
WHERE f.ValorDoBoleto > 0
  AND NOT EXISTS (SELECT 1 FROM qbx.FechamentoParceiroItem i WHERE i.FechamentoParceiro_Id = f.Id);

-- What was paid of the boletos, each entry with its history row.
INSERT INTO qbx.FechamentoParceiroPagamento (FechamentoParceiro_Id, DataPagamento, FormaPagamento,
                                             DescricaoPagamento, ValorPagamento, DataHoraRegistro)
SELECT f.Id, f.DataVencimento - INTERVAL 1 DAY, v.Forma, v.Descricao, v.Valor,
       TIMESTAMP(f.DataVencimento - INTERVAL 1 DAY, '10:15')
FROM (SELECT '0010' AS Agencia, 'PIX' AS Forma, 'PIX RECEBIDO DA AGÊNCIA' AS Descricao, 500.00 AS Valor
      UNION ALL SELECT '0011', 'Transferência', 'TED DA AGÊNCIA', 890.50) AS v
JOIN qbx.Seccionamento s ON s.Codigo = v.Agencia
JOIN qbx.FechamentoParceiro f ON f.Seccionamento_Id = s.Id AND f.ValorDoBoleto > 0
WHERE NOT EXISTS (SELECT 1 FROM qbx.FechamentoParceiroPagamento p WHERE p.FechamentoParceiro_Id = f.Id);

INSERT INTO qbx.FechamentoParceiroHistorico (FechamentoParceiro_Id, Historico, Usuario_Id, DataHoraRegistro)
SELECT p.FechamentoParceiro_Id,
       CONCAT('[{"Operacao":"Inserção","DataPagamento_Novo":"', DATE_FORMAT(p.DataPagamento, '%d/%m/%Y'),
              '","FormaDePagamento_Novo":"', p.FormaPagamento, '","Descricao_Novo":"', p.DescricaoPagamento,
              '","ValorPagamento_Novo":', TRIM(TRAILING '0' FROM p.ValorPagamento), '0}]'),
       1, p.DataHoraRegistro
FROM qbx.FechamentoParceiroPagamento p
WHERE NOT EXISTS (SELECT 1 FROM qbx.FechamentoParceiroHistorico h WHERE h.FechamentoParceiro_Id = p.FechamentoParceiro_Id);

-- Commission movements of demo tickets: three in Ponta Grossa's paid closing (the first paid
-- through two of its lines), two after it (the open period) and two in Curitiba's.
INSERT INTO qbx.ComissaoMovimento (Empresa_Id, Seccionamento_Id, Passagem_Id, Comissao_Id, Tipo, DataHoraRegistro,
                                   DataMovimento, DeduzirIcms, TipoCalculo, ValorBaseCalculo, TipoRegra, ValorRegra,
                                   ValorComissao)
SELECT e.Pessoa_Id, s.Id, b.Id, c.Id, 'Venda', TIMESTAMP(CURRENT_DATE - INTERVAL v.Dias DAY, '11:20'),
       TIMESTAMP(CURRENT_DATE - INTERVAL v.Dias DAY, '11:20'), 1, 'Tarifa', v.Base, 'Percentual', 8.00,
       ROUND(v.Base * 0.08, 2)
FROM (SELECT 1 AS Ordem, '0010' AS Agencia, 28 AS Dias, 231.70 AS Base
      UNION ALL SELECT 2, '0010', 24, 62.40
      UNION ALL SELECT 3, '0010', 19, 98.50
      UNION ALL SELECT 4, '0010', 6, 62.40
      UNION ALL SELECT 5, '0010', 2, 231.70
      UNION ALL SELECT 6, '0011', 27, 98.50
      UNION ALL SELECT 7, '0011', 20, 62.40) AS v
JOIN (SELECT x.Id, ROW_NUMBER() OVER (ORDER BY x.Id) AS Ordem
      FROM RoDaz.MVDQA50 x
      JOIN qbx.TipoBilhete t ON t.Codigo = x.TipoBilh
      WHERE x.Codigo = '00001') AS b ON b.Ordem = v.Ordem
JOIN qbx.Seccionamento s ON s.Codigo = v.Agencia
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
JOIN qbx.Comissao c ON c.Descricao = 'COMISSÃO PADRÃO DAS AGÊNCIAS'
-- Found by what they are, not by their ticket: the tickets counted here change as later files and
-- later starts add tickets of lower ids, and a guard on the ticket then made the seven again.
WHERE NOT EXISTS (SELECT 1 FROM qbx.ComissaoMovimento m
                  JOIN qbx.Seccionamento a ON a.Id = m.Seccionamento_Id AND a.Codigo IN ('0010', '0011')
                  WHERE m.Comissao_Id = c.Id AND m.Tipo = 'Venda' AND TIME(m.DataHoraRegistro) = '11:20:00');

-- Each closed movement paid through the line of its closing nearest its day; Ponta Grossa's first
-- one half there and half on the next line. The movements are these sales of the two agencies (the
-- exchange's movements of 18-exchange have no type; Balneário Camboriú's are paid further down).
INSERT INTO qbx.ComissaoMovimentoPagamento (ComissaoMovimento_Id, FechamentoParceiroItem_Id, Valor)
SELECT m.Id, i.Id, IF(f.Seccionamento_Id = s.Id AND m.ValorBaseCalculo = 231.70, ROUND(m.ValorComissao / 2, 2),
                      m.ValorComissao)
FROM qbx.ComissaoMovimento m
JOIN qbx.Comissao c ON c.Id = m.Comissao_Id AND c.Descricao = 'COMISSÃO PADRÃO DAS AGÊNCIAS'
JOIN qbx.Seccionamento a ON a.Id = m.Seccionamento_Id AND a.Codigo IN ('0010', '0011')
JOIN qbx.FechamentoParceiro f ON f.Seccionamento_Id = m.Seccionamento_Id AND f.ValorDoBoleto > 0
                             AND DATE(m.DataMovimento) BETWEEN f.DataFechamentoInicial AND f.DataFechamentoFinal
JOIN qbx.FechamentoParceiroItem i ON i.FechamentoParceiro_Id = f.Id
                                 AND i.DataFechamento = (SELECT MAX(j.DataFechamento) FROM qbx.FechamentoParceiroItem j
                                                          WHERE j.FechamentoParceiro_Id = f.Id
                                                            AND j.DataFechamento <= DATE(m.DataMovimento))
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
WHERE m.Tipo = 'Venda'
  AND NOT EXISTS (SELECT 1 FROM qbx.ComissaoMovimentoPagamento p WHERE p.ComissaoMovimento_Id = m.Id)
ORDER BY i.Id, m.Id;

INSERT INTO qbx.ComissaoMovimentoPagamento (ComissaoMovimento_Id, FechamentoParceiroItem_Id, Valor)
SELECT m.Id, i.Id, m.ValorComissao - p.Valor
FROM qbx.ComissaoMovimento m
JOIN qbx.Comissao c ON c.Id = m.Comissao_Id AND c.Descricao = 'COMISSÃO PADRÃO DAS AGÊNCIAS'
JOIN qbx.ComissaoMovimentoPagamento p ON p.ComissaoMovimento_Id = m.Id
JOIN qbx.FechamentoParceiroItem pi ON pi.Id = p.FechamentoParceiroItem_Id
JOIN qbx.FechamentoParceiroItem i ON i.FechamentoParceiro_Id = pi.FechamentoParceiro_Id
                                 AND i.DataFechamento = (SELECT MIN(j.DataFechamento) FROM qbx.FechamentoParceiroItem j
                                                          WHERE j.FechamentoParceiro_Id = pi.FechamentoParceiro_Id
                                                            AND j.DataFechamento > pi.DataFechamento)
WHERE p.Valor < m.ValorComissao
  AND (SELECT COUNT(*) FROM qbx.ComissaoMovimentoPagamento x WHERE x.ComissaoMovimento_Id = m.Id) = 1;

-- Seasonal periods: summer and the July holidays confirmed, Carnival pending; each with its
-- creation row, the confirmed ones with their confirmation.
INSERT INTO qbx.PeriodoSazonal (Descricao, DiaInicial, MesInicial, DiaFinal, MesFinal, Confirmado)
SELECT v.Descricao, v.DI, v.MI, v.DF, v.MF, v.Confirmado
FROM (SELECT 'ALTA TEMPORADA DE VERÃO' AS Descricao, 15 AS DI, 12 AS MI, 28 AS DF, 2 AS MF, 1 AS Confirmado
      UNION ALL SELECT 'FÉRIAS DE JULHO', 1, 7, 31, 7, 1
      UNION ALL SELECT 'CARNAVAL', 10, 2, 20, 2, 0) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.PeriodoSazonal p WHERE p.Descricao = v.Descricao);

INSERT INTO qbx.PeriodoSazonalSituacao (PeriodoSazonal_Id, Obs, DataHoraRegistro, Usuario_Id)
SELECT p.Id, o.Obs, NOW() - INTERVAL o.Dias DAY, 1
FROM qbx.PeriodoSazonal p
JOIN (SELECT 'Sistema' AS Obs, 20 AS Dias, 0 AS Confirmado
      UNION ALL SELECT 'Sistema', 20, 1
      UNION ALL SELECT 'Confirmou o registro', 19, 1) AS o ON o.Confirmado = 0 OR p.Confirmado = 1
WHERE p.Descricao IN ('ALTA TEMPORADA DE VERÃO', 'FÉRIAS DE JULHO', 'CARNAVAL')
  AND (o.Confirmado = 1) = (p.Confirmado = 1)
  AND NOT EXISTS (SELECT 1 FROM qbx.PeriodoSazonalSituacao s WHERE s.PeriodoSazonal_Id = p.Id);

-- The commission rules: the agencies' standard rule confirmed, with both agencies, its values for
-- normal tickets in summer and July and for boarding in summer; a pending rule for the Curitiba
-- bus station with its own values, waiting for "Confirmar".
INSERT INTO qbx.Comissao (Empresa_Id, Descricao, Confirmado, CalcularSobreTarifaOuTotal, DataHoraRegistro)
SELECT e.Pessoa_Id, 'COMISSÃO RODOVIÁRIA DE CURITIBA', 0, 'Total', NOW() - INTERVAL 2 DAY
FROM qbx.PessoaEmpresa e
WHERE e.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.Comissao c WHERE c.Descricao = 'COMISSÃO RODOVIÁRIA DE CURITIBA');

UPDATE qbx.Comissao SET DataHoraRegistro = NOW() - INTERVAL 30 DAY
WHERE Descricao = 'COMISSÃO PADRÃO DAS AGÊNCIAS' AND DataHoraRegistro IS NULL;

INSERT INTO qbx.ComissaoSeccionamento (Comissao_Id, Seccionamento_Id)
SELECT c.Id, s.Id
FROM (SELECT 'COMISSÃO PADRÃO DAS AGÊNCIAS' AS Regra, '0010' AS Agencia
      UNION ALL SELECT 'COMISSÃO PADRÃO DAS AGÊNCIAS', '0011'
      UNION ALL SELECT 'COMISSÃO RODOVIÁRIA DE CURITIBA', '0011') AS v
JOIN qbx.Comissao c ON c.Descricao = v.Regra
JOIN qbx.Seccionamento s ON s.Codigo = v.Agencia
WHERE NOT EXISTS (SELECT 1 FROM qbx.ComissaoSeccionamento x WHERE x.Comissao_Id = c.Id AND x.Seccionamento_Id = s.Id);

INSERT INTO qbx.ComissaoPassagem (Comissao_Id, PeriodoSazonal_Id, TipoBilhete_Id, Tipo, Valor, DataHoraRegistro)
SELECT c.Id, p.Id, t.Id, v.Tipo, v.Valor, c.DataHoraRegistro
FROM (SELECT 'COMISSÃO PADRÃO DAS AGÊNCIAS' AS Regra, 'ALTA TEMPORADA DE VERÃO' AS Periodo, 'Porcentagem' AS Tipo,
             8.0000 AS Valor
      UNION ALL SELECT 'COMISSÃO PADRÃO DAS AGÊNCIAS', 'FÉRIAS DE JULHO', 'Porcentagem', 7.5000
      UNION ALL SELECT 'COMISSÃO RODOVIÁRIA DE CURITIBA', 'FÉRIAS DE JULHO', 'Valor', 2.5000) AS v
JOIN qbx.Comissao c ON c.Descricao = v.Regra
JOIN qbx.PeriodoSazonal p ON p.Descricao = v.Periodo
JOIN qbx.TipoBilhete t ON t.Id = (SELECT MIN(x.Id) FROM qbx.TipoBilhete x)
WHERE NOT EXISTS (SELECT 1 FROM qbx.ComissaoPassagem x
                  WHERE x.Comissao_Id = c.Id AND x.PeriodoSazonal_Id = p.Id AND x.TipoBilhete_Id = t.Id);

INSERT INTO qbx.ComissaoServico (Comissao_Id, PeriodoSazonal_Id, Servico, Tipo, Valor, DataHoraRegistro)
SELECT c.Id, p.Id, v.Servico, v.Tipo, v.Valor, c.DataHoraRegistro
FROM (SELECT 'COMISSÃO PADRÃO DAS AGÊNCIAS' AS Regra, 'ALTA TEMPORADA DE VERÃO' AS Periodo, 'Embarque' AS Servico,
             'Valor' AS Tipo, 1.2000 AS Valor
      UNION ALL SELECT 'COMISSÃO RODOVIÁRIA DE CURITIBA', 'ALTA TEMPORADA DE VERÃO', 'Desembarque', 'Valor', 0.8000) AS v
JOIN qbx.Comissao c ON c.Descricao = v.Regra
JOIN qbx.PeriodoSazonal p ON p.Descricao = v.Periodo
WHERE NOT EXISTS (SELECT 1 FROM qbx.ComissaoServico x
                  WHERE x.Comissao_Id = c.Id AND x.PeriodoSazonal_Id = p.Id AND x.Servico = v.Servico);

INSERT INTO qbx.ComissaoSituacao (Comissao_Id, Obs, DataHoraRegistro, Usuario_Id)
SELECT c.Id, o.Obs, c.DataHoraRegistro + INTERVAL o.Minutos MINUTE, 1
FROM qbx.Comissao c
JOIN (SELECT 'Sistema' AS Obs, 0 AS Minutos, 0 AS SoConfirmada
      UNION ALL SELECT 'Confirmou o registro', 30, 1) AS o ON o.SoConfirmada = 0 OR c.Confirmado = 1
WHERE c.Descricao IN ('COMISSÃO PADRÃO DAS AGÊNCIAS', 'COMISSÃO RODOVIÁRIA DE CURITIBA')
  AND NOT EXISTS (SELECT 1 FROM qbx.ComissaoSituacao s WHERE s.Comissao_Id = c.Id);

-- "Outros › Relatórios › Relatório de fechamento da agência", "Comercial › Período sazonal" and
-- "Comercial › Comissão" for the demo profile and the administrator's profile.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniRelFechamentoAgencia' UNION ALL SELECT 'mnuCadastro'
            UNION ALL SELECT 'mniPeriodoSazonal' UNION ALL SELECT 'mniComissao') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- ---- The financial movement statement over the last four weeks at 0010 and 0011: voucher
-- tickets of sales paid in one form, in two, a sale of three tickets in two forms, an online sale
-- of two items, a voucher cancelled on its sale day and one the next day, refunds in cash and
-- through the card bill (with its refund payment, not written off yet), a credit request (SCD)
-- issued and one written off, and an online cancellation. 0011 also stands in the second pole.
INSERT INTO qbx.PoloSeccionamento (Polo_Id, Seccionamento_Id)
SELECT p.Id, s.Id
FROM qbx.Polo p
JOIN qbx.Seccionamento s ON s.Codigo = '0011'
WHERE p.Descricao = 'POLO LITORAL CATARINENSE'
  AND NOT EXISTS (SELECT 1 FROM qbx.PoloSeccionamento x WHERE x.Polo_Id = p.Id AND x.Seccionamento_Id = s.Id);

UPDATE qbx.Seccionamento
   SET Pessoa_Id_Emitente = (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001')
 WHERE Codigo IN ('0010', '0011') AND Pessoa_Id_Emitente IS NULL;

INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Usuarios_Id)
SELECT v.Id, 'Venda', 1, DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY), DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY),
       v.Hora, s.Id, 2
FROM (SELECT 88001 AS Id, 20 AS Dias, '0010' AS Agencia, '09:00:00' AS Hora
      UNION ALL SELECT 88002, 18, '0011', '10:15:00' UNION ALL SELECT 88003, 15, '0010', '14:30:00'
      UNION ALL SELECT 88004, 5, '0011', '11:00:00' UNION ALL SELECT 88005, 12, '0010', '08:00:00'
      UNION ALL SELECT 88006, 10, '0011', '16:00:00' UNION ALL SELECT 88007, 9, '0010', '11:00:00'
      UNION ALL SELECT 88008, 8, '0011', '12:00:00' UNION ALL SELECT 88009, 7, '0010', '13:00:00'
      UNION ALL SELECT 88010, 6, '0011', '13:30:00') AS v
JOIN qbx.Seccionamento s ON s.Codigo = v.Agencia
WHERE NOT EXISTS (SELECT 1 FROM qbx.Venda x WHERE x.Id = v.Id);

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, Sentido, Venda,
                           Hora, Viagem, HorPart, TipLin, TipoBilh, Categ, Tarifa, TaxaEmb, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('VOUCHER', 10, ' '), LPAD('1', 5, ' '), t.Bilhete, t.Agencia, '00100', t.Agencia,
       IF(t.Agencia = '0010', '0011', '0010'), '1', DATE_SUB(CURRENT_DATE, INTERVAL t.Dias DAY), t.Hora,
       DATE_SUB(CURRENT_DATE, INTERVAL t.Dias - 2 DAY), '07:00', '1', '00', '03', t.Tarifa, t.Taxa, t.Nome, t.Situacao
FROM (SELECT '0000880001' AS Bilhete, '0010' AS Agencia, 20 AS Dias, '09:00:00' AS Hora, 62.40 AS Tarifa,
             3.50 AS Taxa, 'ANA PEREIRA' AS Nome, 'N' AS Situacao
      UNION ALL SELECT '0000880002', '0011', 18, '10:15:00', 189.90, 3.50, 'BRUNO COSTA', 'N'
      UNION ALL SELECT '0000880003', '0010', 15, '14:30:00', 50.00, 0, 'CARLA MENDES', 'N'
      UNION ALL SELECT '0000880004', '0010', 15, '14:30:00', 50.00, 0, 'DIRCEU ALVES', 'N'
      UNION ALL SELECT '0000880005', '0010', 15, '14:30:00', 50.00, 0, 'ELISA ALVES', 'N'
      UNION ALL SELECT '0000880006', '0010', 12, '08:00:00', 62.40, 0, 'FÁBIO LIMA', 'C'
      UNION ALL SELECT '0000880007', '0011', 10, '16:00:00', 189.90, 0, 'GABRIELA ROCHA', 'C'
      UNION ALL SELECT '0000880008', '0010', 9, '11:00:00', 62.40, 0, 'HELENA SOUZA', 'D'
      UNION ALL SELECT '0000880009', '0011', 8, '12:00:00', 189.90, 0, 'IGOR MARTINS', 'D'
      UNION ALL SELECT '0000880010', '0010', 7, '13:00:00', 62.40, 0, 'JÚLIA PRADO', 'D'
      UNION ALL SELECT '0000880011', '0011', 6, '13:30:00', 189.90, 0, 'KLEBER NUNES', 'D') AS t
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                  WHERE p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ') AND p.Bilhete = t.Bilhete);

INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id)
SELECT v.Venda, p.Id
FROM (SELECT '0000880001' AS Bilhete, 88001 AS Venda UNION ALL SELECT '0000880002', 88002
      UNION ALL SELECT '0000880003', 88003 UNION ALL SELECT '0000880004', 88003 UNION ALL SELECT '0000880005', 88003
      UNION ALL SELECT '0000880006', 88005 UNION ALL SELECT '0000880007', 88006 UNION ALL SELECT '0000880008', 88007
      UNION ALL SELECT '0000880009', 88008 UNION ALL SELECT '0000880010', 88009
      UNION ALL SELECT '0000880011', 88010) AS v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ') AND p.Bilhete = v.Bilhete
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe b WHERE b.MVDQA50_Id = p.Id);

INSERT INTO qbx.PassagemCancelamento (MVDQA50_Id, DataHoraRegistro, Usuario_Id)
SELECT p.Id, ADDTIME(TIMESTAMP(p.Venda, p.Hora), c.Depois), 2
FROM (SELECT '0000880006' AS Bilhete, '03:00:00' AS Depois UNION ALL SELECT '0000880007', '17:00:00') AS c
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ') AND p.Bilhete = c.Bilhete
WHERE NOT EXISTS (SELECT 1 FROM qbx.PassagemCancelamento x WHERE x.MVDQA50_Id = p.Id);

INSERT INTO qbx.VendaPagamento (Venda_Id, Tipo, Valor, DataHoraRegistro)
SELECT v.Venda, v.Tipo, v.Valor, ADDTIME(CAST(x.DataOperacao AS DATETIME), x.HoraRegistro)
FROM (SELECT 88001 AS Venda, 'Dinheiro' AS Tipo, 65.90 AS Valor
      UNION ALL SELECT 88002, 'PIX', 100.00 UNION ALL SELECT 88002, 'Cartão de crédito', 93.40
      UNION ALL SELECT 88003, 'Dinheiro', 50.01 UNION ALL SELECT 88003, 'Cartão de débito', 99.99
      UNION ALL SELECT 88004, 'Cartão de crédito', 252.00 UNION ALL SELECT 88005, 'Dinheiro', 62.40
      UNION ALL SELECT 88006, 'PIX', 189.90 UNION ALL SELECT 88007, 'Dinheiro', 62.40
      UNION ALL SELECT 88008, 'Cartão de crédito', 189.90 UNION ALL SELECT 88009, 'Dinheiro', 62.40
      UNION ALL SELECT 88010, 'Dinheiro', 189.90) AS v
JOIN qbx.Venda x ON x.Id = v.Venda
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPagamento p WHERE p.Venda_Id = v.Venda AND p.Tipo = v.Tipo);

INSERT INTO qbx.VendaPagamentoItem (VendaPagamento_Id, Operacao, Operadora, QtdParcela, EstabelecimentoCodigo,
                                    AutorizacaoCodigo, Gateway, ComprovanteNSU)
SELECT p.Id, 'Crédito', 'VISA', 3, '1020304050', CONCAT('AUT', p.Venda_Id), 'paymentcielo', CONCAT('NSU', p.Venda_Id)
FROM qbx.VendaPagamento p
WHERE p.Venda_Id BETWEEN 88001 AND 88010 AND p.Tipo = 'Cartão de crédito'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaPagamentoItem i WHERE i.VendaPagamento_Id = p.Id);

-- The online sale: two items of the road gateway, the second one cancelled.
INSERT INTO KyPassagem.RodoviarioViagemItem (Id, Pessoa_Empresa_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,
                                             DataHoraSaida)
SELECT i.Id, (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'),
       TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL 2 DAY), '08:55:00')
FROM (SELECT 88001 AS Id UNION ALL SELECT 88002) AS i
WHERE NOT EXISTS (SELECT 1 FROM KyPassagem.RodoviarioViagemItem x WHERE x.Id = i.Id);

INSERT INTO KyPassagem.VendaItemGateway (Id, VendaId, Gateway_Id, Localizador, DistribusionBookingNumber,
                                         DataHoraCriacao)
SELECT i.Id, 88004, (SELECT MIN(Id) FROM KyPassagem.Gateway WHERE Description = 'SITE DE VENDAS'), i.Localizador,
       i.Reserva, TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL 5 DAY), '11:00:00')
FROM (SELECT 88001 AS Id, 'WEBK7Q2' AS Localizador, 'BK880001' AS Reserva
      UNION ALL SELECT 88002, 'WEBK7Q3', 'BK880002') AS i
WHERE NOT EXISTS (SELECT 1 FROM KyPassagem.VendaItemGateway x WHERE x.Id = i.Id);

INSERT INTO KyPassagem.VendaItemRodoviario (VendaItemGateway_Id, RodoviarioViagemItem_Id, NumeroBilhete, NumeroPoltrona,
                                            DataHoraPartida)
SELECT i.Id, i.Id, CONCAT('0000', i.Id), IF(i.Id = 88001, '11', '12'),
       TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL 2 DAY), '08:55:00')
FROM KyPassagem.VendaItemGateway i
WHERE i.Id IN (88001, 88002)
  AND NOT EXISTS (SELECT 1 FROM KyPassagem.VendaItemRodoviario x WHERE x.VendaItemGateway_Id = i.Id);

INSERT INTO KyPassagem.VendaItemUtilizador (VendaItemGatewayId, PrimeiroNome, UltimoNome)
SELECT i.Id, IF(i.Id = 88001, 'LUCAS', 'MARINA'), 'TEIXEIRA'
FROM KyPassagem.VendaItemGateway i
WHERE i.Id IN (88001, 88002)
  AND NOT EXISTS (SELECT 1 FROM KyPassagem.VendaItemUtilizador x WHERE x.VendaItemGatewayId = i.Id);

INSERT INTO KyPassagem.VendaItemComponente (VendaItem_Id, VendaItem_Tipo, Tipo, Valor)
SELECT i.Id, 'VendaItemGateway', c.Tipo, c.Valor
FROM KyPassagem.VendaItemGateway i
CROSS JOIN (SELECT 'tariff' AS Tipo, 115.00 AS Valor UNION ALL SELECT 'boarding_fee', 5.00
            UNION ALL SELECT 'administrate_tax', 6.00) AS c
WHERE i.Id IN (88001, 88002)
  AND NOT EXISTS (SELECT 1 FROM KyPassagem.VendaItemComponente x
                  WHERE x.VendaItem_Id = i.Id AND x.VendaItem_Tipo = 'VendaItemGateway' AND x.Tipo = c.Tipo);

INSERT INTO KyPassagem.VendaItemStatus (VendaItem_Id, VendaItem_Tipo, Status, DataHoraCriacao)
SELECT s.Item, 'VendaItemGateway', s.Status, TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL s.Dias DAY), '11:05:00')
FROM (SELECT 88001 AS Item, 'confirmed' AS Status, 5 AS Dias UNION ALL SELECT 88002, 'confirmed', 5
      UNION ALL SELECT 88002, 'canceled', 3) AS s
WHERE NOT EXISTS (SELECT 1 FROM KyPassagem.VendaItemStatus x
                  WHERE x.VendaItem_Id = s.Item AND x.VendaItem_Tipo = 'VendaItemGateway' AND x.Status = s.Status);

INSERT INTO KyPassagem.VendaItemGatewayCancelamento (VendaItemGatewayId, DataHoraCriacao, Situacao, ValorMulta,
                                                     ValorDinheiro, ValorCredito, Observacao, Usuario_Id)
SELECT 88002, TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL 3 DAY), '09:40:00'), 'Devolvida', 12.60, 0, 113.40,
       'DESISTÊNCIA PELO SITE', 2
WHERE NOT EXISTS (SELECT 1 FROM KyPassagem.VendaItemGatewayCancelamento WHERE VendaItemGatewayId = 88002);

-- The refunds: in cash at 0010, through the card bill at 0011, a credit request issued at 0010 and
-- one issued at 0011 and written off at 0010 two days later.
INSERT INTO qbx.DevolucaoPassagem (Numero, DataRegistro, HoraRegistro, DataOperacao, Situacao, Confirmada,
                                   DevolverTaxaEmb, CobrarMulta, ValorMulta, ValorRestituirViaAgencia,
                                   ValorRestituirViaFatura, DevolucaoPassagemTipo_Id, Seccionamento_Id_AgenciaEmitente,
                                   Usuario_Id, Obs)
SELECT d.Numero, DATE_SUB(CURRENT_DATE, INTERVAL d.Dias DAY), '15:00:00', DATE_SUB(CURRENT_DATE, INTERVAL d.Dias DAY),
       d.Situacao, 1, 1, IF(d.Multa > 0, 1, 0), d.Multa, d.Agencia, d.Fatura,
       (SELECT MIN(Id) FROM qbx.DevolucaoPassagemTipo WHERE Descricao = 'DESISTÊNCIA DO PASSAGEIRO'), s.Id, 2, d.Obs
FROM (SELECT 88001 AS Numero, 8 AS Dias, 'Confirmada' AS Situacao, 6.24 AS Multa, 56.16 AS Agencia, 0 AS Fatura,
             '0010' AS Secao, 'DEVOLUÇÃO EM DINHEIRO' AS Obs
      UNION ALL SELECT 88002, 7, 'Confirmada', 18.99, 0, 170.91, '0011', 'ESTORNO NO CARTÃO'
      UNION ALL SELECT 88003, 6, 'SCD', 0, 62.40, 0, '0010', 'CRÉDITO PARA NOVA VIAGEM'
      UNION ALL SELECT 88004, 5, 'SCD', 0, 189.90, 0, '0011', 'CRÉDITO PARA NOVA VIAGEM') AS d
JOIN qbx.Seccionamento s ON s.Codigo = d.Secao
WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagem x WHERE x.Numero = d.Numero);

INSERT INTO qbx.DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id, ValorDinheiro, ValorCredito, Identificador)
SELECT d.Id, p.Id, d.ValorRestituirViaAgencia, d.ValorRestituirViaFatura,
       IF(d.Situacao = 'SCD', CONCAT('SCD-', d.Numero), NULL)
FROM (SELECT 88001 AS Numero, '0000880008' AS Bilhete UNION ALL SELECT 88002, '0000880009'
      UNION ALL SELECT 88003, '0000880010' UNION ALL SELECT 88004, '0000880011') AS v
JOIN qbx.DevolucaoPassagem d ON d.Numero = v.Numero
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ') AND p.Bilhete = v.Bilhete
WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemItem x WHERE x.DevolucaoPassagem_Id = d.Id);

INSERT INTO qbx.DevolucaoPassagemBaixaSCD (DevolucaoPassagemItem_Id, DataBaixa, Seccionamento_Id, Usuario_Id)
SELECT i.Id, DATE_ADD(d.DataRegistro, INTERVAL 2 DAY), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'), 2
FROM qbx.DevolucaoPassagem d
JOIN qbx.DevolucaoPassagemItem i ON i.DevolucaoPassagem_Id = d.Id
WHERE d.Numero = 88004
  AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemBaixaSCD x WHERE x.DevolucaoPassagemItem_Id = i.Id);

INSERT INTO qbx.VendaPagamentoReembolso (DevolucaoPassagem_Id, VendaPagamento_Id, Valor)
SELECT d.Id, p.Id, d.ValorRestituirViaFatura
FROM qbx.DevolucaoPassagem d
JOIN qbx.VendaPagamento p ON p.Venda_Id = 88008 AND p.Tipo = 'Cartão de crédito'
WHERE d.Numero = 88002
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaPagamentoReembolso x WHERE x.DevolucaoPassagem_Id = d.Id);

-- "Outros › Demonstrativos › Demonstrativo de movimento financeiro" and "Financeiro › Consultar
-- devolução de passagem" for the demo profile and the administrator's profile; the administrator
-- also sees every sector's agencies and the credit requests' identifiers.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
JOIN (SELECT 'mniDemoMovimentoFinanceiro' AS ObjName, 2 AS Ate UNION ALL SELECT 'mniFormConsDevolucaoPassagem', 2
      UNION ALL SELECT 'actNaoRestringirSetor', 1 UNION ALL SELECT 'actExibirIdentificadorSCD', 1) AS o
  ON u.IdUser <= o.Ate
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Occurrences: a type of each kind and movements of the two partner agencies on recent days, some
-- pending (one of today, ready to be confirmed with the demo password), one confirmed, and one on a
-- day Ponta Grossa's closing already holds, which cannot be confirmed.
INSERT INTO qbx.OcorrenciaTipo (Descricao, Tipo, Ativo)
SELECT v.Descricao, v.Tipo, 1
FROM (SELECT 'SOBRA DE CAIXA' AS Descricao, 'Entrada' AS Tipo UNION ALL SELECT 'FALTA DE CAIXA', 'Saída') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.OcorrenciaTipo t WHERE t.Descricao = v.Descricao);

INSERT INTO qbx.OcorrenciaMovimento (DataMovimento, Usuario_Id, Confirmado, Empresa_Id, Seccionamento_Id, Pessoa_Id,
                                     OcorrenciaTipo_Id, Valor, Observacao)
SELECT v.Dia, 1, v.Confirmado, e.Pessoa_Id, s.Id, (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f), t.Id,
       v.Valor, v.Obs
FROM (SELECT '0010' AS Agencia, CURRENT_DATE AS Dia, 0 AS Confirmado, 'SOBRA DE CAIXA' AS Tipo, 25.50 AS Valor,
             'SOBRA NO FECHAMENTO DO DIA' AS Obs
      UNION ALL SELECT '0011', CURRENT_DATE - INTERVAL 1 DAY, 1, 'FALTA DE CAIXA', -12.00, 'FALTA DE TROCO'
      UNION ALL SELECT '0011', CURRENT_DATE - INTERVAL 2 DAY, 0, 'FALTA DE CAIXA', -40.00, 'CÉDULA RECUSADA'
      UNION ALL SELECT '0010', (SELECT MIN(i.DataFechamento) FROM qbx.FechamentoParceiroItem i
                                JOIN qbx.FechamentoParceiro p ON p.Id = i.FechamentoParceiro_Id
                                JOIN qbx.Seccionamento x ON x.Id = p.Seccionamento_Id AND x.Codigo = '0010'),
                       0, 'SOBRA DE CAIXA', 8.00, 'SOBRA DE DIA JÁ FECHADO') AS v
JOIN qbx.Seccionamento s ON s.Codigo = v.Agencia
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
JOIN qbx.OcorrenciaTipo t ON t.Descricao = v.Tipo
WHERE v.Dia IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.OcorrenciaMovimento m WHERE m.Observacao = v.Obs);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniTipoOcorrencia' AS ObjName UNION ALL SELECT 'mniMovimentoOcorrencia') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Sale payment-method rules: a credit-card rule in three and six instalments for both partner
-- agencies, still pending (confirmed with the demo password from its menu), and a confirmed cash
-- discount; each with an every-day sale frequency of two periods, the older one cancelled.
INSERT INTO qbx.FormaPagamento (Descricao, Forma, Tipo, TipoJuros, ValorMinimoParcela, Valor, PlataformaTramela,
                                PlataformaEcommerce, OperacaoVenda, OperacaoRemarcacao, Confirmado)
SELECT v.Descricao, v.Forma, v.Tipo, 'Simples', v.Minimo, v.Valor, 1, v.Ecommerce, 1, v.Remarcacao, v.Confirmado
FROM (SELECT 'CARTÃO EM ATÉ 6X NAS AGÊNCIAS' AS Descricao, 'Cartão de crédito' AS Forma, 'Acréscimo' AS Tipo,
             30.00 AS Minimo, 0.00 AS Valor, 0 AS Ecommerce, 1 AS Remarcacao, 0 AS Confirmado
      UNION ALL SELECT 'DESCONTO À VISTA EM DINHEIRO', 'Dinheiro', 'Desconto', 0.00, 5.00, 1, 0, 1) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.FormaPagamento f WHERE f.Descricao = v.Descricao);

INSERT INTO qbx.FormaPagamentoSituacao (FormaPagamento_Id, Obs, Usuario_Id)
SELECT f.Id, o.Obs, 1
FROM qbx.FormaPagamento f
JOIN (SELECT 'Sistema' AS Obs, 0 AS Ordem UNION ALL SELECT 'Confirmou o registro', 1) AS o
  ON o.Ordem <= f.Confirmado
WHERE f.Descricao IN ('CARTÃO EM ATÉ 6X NAS AGÊNCIAS', 'DESCONTO À VISTA EM DINHEIRO')
  AND NOT EXISTS (SELECT 1 FROM qbx.FormaPagamentoSituacao s WHERE s.FormaPagamento_Id = f.Id)
ORDER BY f.Id, o.Ordem;

INSERT INTO qbx.FormaPagamentoSeccionamento (FormaPagamento_Id, Seccionamento_Id)
SELECT f.Id, s.Id
FROM qbx.FormaPagamento f
JOIN qbx.Seccionamento s ON s.Codigo IN ('0010', '0011')
WHERE f.Descricao IN ('CARTÃO EM ATÉ 6X NAS AGÊNCIAS', 'DESCONTO À VISTA EM DINHEIRO')
  AND NOT EXISTS (SELECT 1 FROM qbx.FormaPagamentoSeccionamento x
                  WHERE x.FormaPagamento_Id = f.Id AND x.Seccionamento_Id = s.Id);

INSERT INTO qbx.FormaPagamentoCartaoCredito (FormaPagamento_Id, QtdParcela, AcrescimoPorcentagem)
SELECT f.Id, p.Qtd, p.Acrescimo
FROM qbx.FormaPagamento f
JOIN (SELECT 3 AS Qtd, 2.50 AS Acrescimo UNION ALL SELECT 6, 4.90) AS p
WHERE f.Descricao = 'CARTÃO EM ATÉ 6X NAS AGÊNCIAS'
  AND NOT EXISTS (SELECT 1 FROM qbx.FormaPagamentoCartaoCredito c WHERE c.FormaPagamento_Id = f.Id);

-- Each rule's frequency, once: its Frequencia row, then the link naming it and its two periods.
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
FROM qbx.FormaPagamento f
WHERE f.Descricao = 'CARTÃO EM ATÉ 6X NAS AGÊNCIAS'
  AND NOT EXISTS (SELECT 1 FROM qbx.FormaPagamentoFrequencia x WHERE x.FormaPagamento_Id = f.Id);
SET @novas = ROW_COUNT(), @frequencia = LAST_INSERT_ID();
INSERT INTO qbx.FormaPagamentoFrequencia (FormaPagamento_Id, Frequencia_Id)
SELECT f.Id, @frequencia FROM qbx.FormaPagamento f WHERE f.Descricao = 'CARTÃO EM ATÉ 6X NAS AGÊNCIAS' AND @novas = 1;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial, DataFinal, ObsFinal)
SELECT CURRENT_DATE - INTERVAL 90 DAY, 'CAMPANHA ANTERIOR', CURRENT_DATE - INTERVAL 31 DAY, 'ENCERRADA' FROM DUAL
WHERE @novas = 1;
SET @cancelada = LAST_INSERT_ID();
INSERT INTO qbx.VigenciaCancel (Vigencia_Id, Usuario_Id, DataCancel, HoraCancel, Obs)
SELECT @cancelada, 1, CURRENT_DATE, CURRENT_TIME, 'SUBSTITUÍDA' FROM DUAL WHERE @novas = 1;
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id) SELECT @frequencia, @cancelada FROM DUAL WHERE @novas = 1;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial) SELECT CURRENT_DATE - INTERVAL 30 DAY, 'CAMPANHA ATUAL' FROM DUAL
WHERE @novas = 1;
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, LAST_INSERT_ID() FROM DUAL WHERE @novas = 1;
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
FROM qbx.FormaPagamento f
WHERE f.Descricao = 'DESCONTO À VISTA EM DINHEIRO'
  AND NOT EXISTS (SELECT 1 FROM qbx.FormaPagamentoFrequencia x WHERE x.FormaPagamento_Id = f.Id);
SET @novas = ROW_COUNT(), @frequencia = LAST_INSERT_ID();
INSERT INTO qbx.FormaPagamentoFrequencia (FormaPagamento_Id, Frequencia_Id)
SELECT f.Id, @frequencia FROM qbx.FormaPagamento f WHERE f.Descricao = 'DESCONTO À VISTA EM DINHEIRO' AND @novas = 1;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial, DataFinal, ObsFinal)
SELECT CURRENT_DATE - INTERVAL 90 DAY, 'CAMPANHA ANTERIOR', CURRENT_DATE - INTERVAL 31 DAY, 'ENCERRADA' FROM DUAL
WHERE @novas = 1;
SET @cancelada = LAST_INSERT_ID();
INSERT INTO qbx.VigenciaCancel (Vigencia_Id, Usuario_Id, DataCancel, HoraCancel, Obs)
SELECT @cancelada, 1, CURRENT_DATE, CURRENT_TIME, 'SUBSTITUÍDA' FROM DUAL WHERE @novas = 1;
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id) SELECT @frequencia, @cancelada FROM DUAL WHERE @novas = 1;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial) SELECT CURRENT_DATE - INTERVAL 30 DAY, 'CAMPANHA ATUAL' FROM DUAL
WHERE @novas = 1;
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, LAST_INSERT_ID() FROM DUAL WHERE @novas = 1;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniCadRegraFormaPagamentoVenda'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'mniCadRegraFormaPagamentoVenda');

-- The card product: a due-date configuration per bus company of the demo (00001, the first,
-- confirmed, and 00002; the partner agency's company of 21-management has none) in force from the
-- 1st of January of the year of 60 days ago to the end of this year, so that it covers every dated
-- row of the demo in the first days of January too; Curitiba's card link, and two manual entries of
-- it, one confirmed into its card transaction and one pending, ready to be confirmed with the demo
-- password.
INSERT INTO qbx.KycardVencimento (Usuario_Id, Descricao, Confirmado, Pessoa_Id, QtdDiasDinheiro, QtdDiasCartaoCredito,
                                  QtdDiasCartaoDebito, DataVigenciaInicial, DataVigenciaFinal)
SELECT 1, CONCAT('VENCIMENTOS ', YEAR(CURRENT_DATE)), IF(e.Codigo = '00001', 1, 0), e.Pessoa_Id, 1, 30, 2,
       MAKEDATE(YEAR(CURRENT_DATE - INTERVAL 60 DAY), 1), MAKEDATE(YEAR(CURRENT_DATE) + 1, 1) - INTERVAL 1 DAY
FROM qbx.PessoaEmpresa e
WHERE e.Codigo IN ('00001', '00002')
  AND NOT EXISTS (SELECT 1 FROM qbx.KycardVencimento v
                   WHERE v.Pessoa_Id = e.Pessoa_Id AND CURRENT_DATE BETWEEN v.DataVigenciaInicial AND v.DataVigenciaFinal);

INSERT INTO qbx.SeccionamentoCartaoKycard (Seccionamento_Id, Ativo, Pessoa_Id)
SELECT s.Id, 1, s.Pessoa_Id
FROM qbx.Seccionamento s
WHERE s.Codigo = '0011'
  AND NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoCartaoKycard k WHERE k.Seccionamento_Id = s.Id);

INSERT INTO qbx.KycardLancamentoManual (Usuario_Id, Confirmado, Seccionamento_Id, Tipo, Valor, Obs)
SELECT 1, v.Confirmado, s.Id, v.Tipo, v.Valor, v.Obs
FROM (SELECT 1 AS Confirmado, 'Entrada' AS Tipo, 150.00 AS Valor, 'CRÉDITO DE VENDA FORA DO SISTEMA' AS Obs
      UNION ALL SELECT 0, 'Saída', 42.30, 'ESTORNO DE TAXA COBRADA EM DUPLICIDADE') AS v
JOIN qbx.Seccionamento s ON s.Codigo = '0011'
WHERE NOT EXISTS (SELECT 1 FROM qbx.KycardLancamentoManual l WHERE l.Obs = v.Obs);

INSERT INTO qbx.VendaTransacaoCartao (Tipo, SeccionamentoCartaoKycard_Id, Valor, Observacao)
SELECT 'Venda', k.Id, l.Valor, CONCAT('Inclusão manual ID ', l.Id, ' - ', l.Obs)
FROM qbx.KycardLancamentoManual l
JOIN qbx.SeccionamentoCartaoKycard k ON k.Seccionamento_Id = l.Seccionamento_Id
WHERE l.Confirmado = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaTransacaoCartao t
                  WHERE t.Observacao = CONCAT('Inclusão manual ID ', l.Id, ' - ', l.Obs));

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniKycardVencimentos' AS ObjName UNION ALL SELECT 'mnidKycardLancamentoManual') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- ---- The movement statement's cash closing and the document check. The partner agencies carry
-- their partner codes; Curitiba ("0011") sells over the internet too (its API key is a made-up
-- demo value, never shown); Balneário Camboriú ("0016", third-party) has a closing of last week
-- with two lines and a carried balance of 15.00 on the closing alone, and a commission movement
-- paid through those two lines.
UPDATE qbx.Seccionamento s
  JOIN (SELECT '0010' AS Codigo, 'GLB0010' AS Parceiro UNION ALL SELECT '0011', 'GLB0011'
        UNION ALL SELECT '0016', 'GLB0016') AS v ON v.Codigo = s.Codigo
   SET s.GlobusCodigoParceiro = v.Parceiro
 WHERE s.GlobusCodigoParceiro IS NULL;
UPDATE qbx.Seccionamento SET ApiKey = 'demo-0011' WHERE Codigo = '0011' AND ApiKey IS NULL;

INSERT INTO qbx.FechamentoParceiro (Empresa_Id, Seccionamento_Id, DataFechamentoInicial, DataFechamentoFinal,
                                    DataVencimento, ValorDoBoleto, ValorEmDinheiro, ValorSaldoAnterior,
                                    ValorOcorrencia, ValorEmComissao)
SELECT e.Pessoa_Id, s.Id, CURRENT_DATE - INTERVAL 7 DAY, CURRENT_DATE - INTERVAL 1 DAY, CURRENT_DATE + INTERVAL 4 DAY,
       310.00, 320.00, 15.00, 0.00, 25.00
FROM qbx.Seccionamento s
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
WHERE s.Codigo = '0016'
  AND NOT EXISTS (SELECT 1 FROM qbx.FechamentoParceiro f WHERE f.Seccionamento_Id = s.Id);

INSERT INTO qbx.FechamentoParceiroItem (FechamentoParceiro_Id, DataFechamento, ValorEmDinheiro, ValorOcorrencia,
                                        ValorSaldoAnterior, ValorEmComissao, ValorSaldo)
SELECT f.Id, CURRENT_DATE - INTERVAL d.Dias DAY, d.Dinheiro, NULL, NULL, d.Comissao, d.Dinheiro - d.Comissao
FROM qbx.FechamentoParceiro f
JOIN qbx.Seccionamento s ON s.Id = f.Seccionamento_Id AND s.Codigo = '0016'
JOIN (SELECT 6 AS Dias, 200.00 AS Dinheiro, 15.00 AS Comissao UNION ALL SELECT 3, 120.00, 10.00) AS d
WHERE NOT EXISTS (SELECT 1 FROM qbx.FechamentoParceiroItem i WHERE i.FechamentoParceiro_Id = f.Id);

INSERT INTO qbx.ComissaoMovimento (Empresa_Id, Seccionamento_Id, Passagem_Id, Comissao_Id, Tipo, DataHoraRegistro,
                                   DataMovimento, DeduzirIcms, TipoCalculo, ValorBaseCalculo, TipoRegra, ValorRegra,
                                   ValorComissao)
SELECT e.Pessoa_Id, s.Id, p.Id, c.Id, 'Venda', TIMESTAMP(CURRENT_DATE - INTERVAL 6 DAY, '15:40'),
       TIMESTAMP(CURRENT_DATE - INTERVAL 6 DAY, '15:40'), 1, 'Tarifa', 312.50, 'Percentual', 8.00, 25.00
FROM qbx.Seccionamento s
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
JOIN qbx.Comissao c ON c.Descricao = 'COMISSÃO PADRÃO DAS AGÊNCIAS'
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Bilhete = '0000900005'
WHERE s.Codigo = '0016'
  AND NOT EXISTS (SELECT 1 FROM qbx.ComissaoMovimento m WHERE m.Seccionamento_Id = s.Id);

INSERT INTO qbx.ComissaoMovimentoPagamento (ComissaoMovimento_Id, FechamentoParceiroItem_Id, Valor)
SELECT m.Id, i.Id, i.ValorEmComissao
FROM qbx.ComissaoMovimento m
JOIN qbx.Seccionamento s ON s.Id = m.Seccionamento_Id AND s.Codigo = '0016'
JOIN qbx.FechamentoParceiro f ON f.Seccionamento_Id = s.Id
JOIN qbx.FechamentoParceiroItem i ON i.FechamentoParceiro_Id = f.Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.ComissaoMovimentoPagamento x WHERE x.ComissaoMovimento_Id = m.Id);

-- The document check reads the statement's voucher tickets as sold by an employee with a user
-- account; the normal ticket type is the one it checks by default.
UPDATE RoDaz.MVDQA50 p
   SET p.Operador = (SELECT MIN(f.CodigoZVD) FROM qbx.PessoaFuncionario f
                      JOIN qbx.Usuarios u ON u.Pessoa_Id_Funcionario = f.Pessoa_Id
                     WHERE f.CodigoZVD IS NOT NULL AND f.CodigoZVD <> '')
 WHERE p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ') AND p.Bilhete BETWEEN '0000880001' AND '0000880011'
   AND p.Operador IS NULL;

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'TiposDeBilhetesConferenciaDocumento', '00', 'Tipos de bilhete conferidos na conferência de documentos'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'TiposDeBilhetesConferenciaDocumento');

-- Checks of three days already worked on: 0010's day of ticket 880001 "Conferido", 0011's day of
-- 880002 "Recebido", 0010's day of the three tickets of one sale (880003 to 880005) still pending,
-- each document with its first pending row and what was set after it.
INSERT INTO qbx.ConferenciaDocumento (Empresa_Id, Seccionamento_Id, DataCompetencia, Situacao)
SELECT e.Pessoa_Id, s.Id, p.Venda, v.Situacao
FROM (SELECT '0000880001' AS Bilhete, 'Conferido' AS Situacao UNION ALL SELECT '0000880002', 'Recebido'
      UNION ALL SELECT '0000880003', 'Pendente') AS v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ') AND p.Bilhete = v.Bilhete
JOIN qbx.Seccionamento s ON s.Codigo = p.CodAgExt
JOIN qbx.PessoaEmpresa e ON e.Codigo = p.Empresa
WHERE NOT EXISTS (SELECT 1 FROM qbx.ConferenciaDocumento c
                  WHERE c.Empresa_Id = e.Pessoa_Id AND c.Seccionamento_Id = s.Id AND c.DataCompetencia = p.Venda);

INSERT INTO qbx.ConferenciaDocumentoItem (ConferenciaDocumento_Id, Referencia_Id, Ocorrencia,
                                          ConferenciaDocumentoTipo_Id, Referencia_Descricao)
SELECT c.Id, p.Id, 0, 1, 'Passagem'
FROM RoDaz.MVDQA50 p
JOIN qbx.Seccionamento s ON s.Codigo = p.CodAgExt
JOIN qbx.PessoaEmpresa e ON e.Codigo = p.Empresa
JOIN qbx.ConferenciaDocumento c ON c.Empresa_Id = e.Pessoa_Id AND c.Seccionamento_Id = s.Id
                               AND c.DataCompetencia = p.Venda
WHERE p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ')
  AND p.Bilhete IN ('0000880001', '0000880002', '0000880003', '0000880004', '0000880005')
  AND NOT EXISTS (SELECT 1 FROM qbx.ConferenciaDocumentoItem i
                  WHERE i.ConferenciaDocumento_Id = c.Id AND i.Ocorrencia = 0 AND i.Referencia_Id = p.Id);

INSERT INTO qbx.ConferenciaDocumentoItemSituacao (ConferenciaDocumentoItem_Id, Usuario_Id, Situacao, DataHoraRegistro)
SELECT i.Id, 1, v.Situacao, TIMESTAMP(c.DataCompetencia + INTERVAL 1 DAY, v.Hora)
FROM qbx.ConferenciaDocumentoItem i
JOIN qbx.ConferenciaDocumento c ON c.Id = i.ConferenciaDocumento_Id
JOIN (SELECT 'Pendente' AS Situacao, 0 AS Ordem, '08:00:00' AS Hora UNION ALL SELECT 'Recebido', 1, '10:30:00'
      UNION ALL SELECT 'Conferido', 2, '16:45:00') AS v
  ON v.Ordem <= CASE c.Situacao WHEN 'Conferido' THEN 2 WHEN 'Recebido' THEN 1 ELSE 0 END
WHERE i.Referencia_Descricao = 'Passagem'
  AND NOT EXISTS (SELECT 1 FROM qbx.ConferenciaDocumentoItemSituacao x WHERE x.ConferenciaDocumentoItem_Id = i.Id)
ORDER BY i.Id, v.Ordem;

-- "Agência › Conferência de documentos" for the demo profile and the administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniConferenciaDocumentos'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'mniConferenciaDocumentos');

-- The card statement: Curitiba ("0011") run by company 00001 until three days ago at noon and by
-- 00002 since, with cash and card sales over the last eight days on both sides of the change (one
-- credit card cancelled after its confirmation), a refund paid back in cash, and the statement's
-- two installation settings.
INSERT INTO qbx.SeccionamentoAgenciadora (Seccionamento_Id, Pessoa_Id_Empresa, Usuario_Id, DataHoraRegistro,
                                          DataHoraAtualizacao)
SELECT s.Id, e.Id, 1, v.Momento, v.Momento
FROM (SELECT '00001' AS Empresa, TIMESTAMP(CURRENT_DATE - INTERVAL 90 DAY, '08:00:00') AS Momento
      UNION ALL SELECT '00002', TIMESTAMP(CURRENT_DATE - INTERVAL 3 DAY, '12:00:00')) AS v
JOIN qbx.Seccionamento s ON s.Codigo = '0011'
JOIN qbx.PessoaEmpresa e ON e.Codigo = v.Empresa
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoAgenciadora a WHERE a.Seccionamento_Id = s.Id);

INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Usuarios_Id)
SELECT v.Id, 'Venda', 1, CURRENT_DATE - INTERVAL v.Dias DAY, CURRENT_DATE - INTERVAL v.Dias DAY, v.Hora, s.Id, 2
FROM (SELECT 89101 AS Id, 8 AS Dias, '09:10:00' AS Hora UNION ALL SELECT 89102, 6, '15:20:00'
      UNION ALL SELECT 89103, 3, '10:00:00' UNION ALL SELECT 89104, 3, '16:45:00'
      UNION ALL SELECT 89105, 2, '11:30:00' UNION ALL SELECT 89106, 1, '09:05:00') AS v
JOIN qbx.Seccionamento s ON s.Codigo = '0011'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Venda x WHERE x.Id = v.Id);

INSERT INTO qbx.VendaPagamento (Venda_Id, Tipo, Valor)
SELECT v.Venda, v.Tipo, v.Valor
FROM (SELECT 89101 AS Venda, 'Dinheiro' AS Tipo, 120.00 AS Valor
      UNION ALL SELECT 89101, 'Cartão de débito', 45.50 UNION ALL SELECT 89102, 'Cartão de crédito', 210.00
      UNION ALL SELECT 89103, 'Dinheiro', 80.00 UNION ALL SELECT 89103, 'Cartão de crédito', 99.90
      UNION ALL SELECT 89104, 'Dinheiro', 64.00 UNION ALL SELECT 89104, 'Cartão de débito', 30.00
      UNION ALL SELECT 89105, 'Cartão de crédito', 150.00 UNION ALL SELECT 89105, 'Pix', 25.00
      UNION ALL SELECT 89106, 'Dinheiro', 38.70) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPagamento p WHERE p.Venda_Id = v.Venda);

INSERT INTO qbx.VendaPagamentoSituacao (VendaPagamento_Id, Situacao)
SELECT p.Id, v.Situacao
FROM qbx.VendaPagamento p
JOIN (SELECT 'Confirmado' AS Situacao, 0 AS SoCancelado UNION ALL SELECT 'Cancelado', 1) AS v
WHERE p.Venda_Id BETWEEN 89101 AND 89106 AND p.Tipo LIKE 'Cartão%'
  AND (v.SoCancelado = 0 OR p.Venda_Id = 89102)
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaPagamentoSituacao x WHERE x.VendaPagamento_Id = p.Id);

INSERT INTO qbx.DevolucaoPassagem (DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id_AgenciaEmitente,
                                   Situacao, Confirmada, ValorRestituirViaAgencia, Obs)
SELECT CURRENT_DATE - INTERVAL 3 DAY, CURRENT_DATE - INTERVAL 3 DAY, '17:30:00', s.Id, 'Confirmada', 1, 20.00,
       'DEVOLUÇÃO NO CAIXA DA AGÊNCIA'
FROM qbx.Seccionamento s
WHERE s.Codigo = '0011'
  AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagem d WHERE d.Obs = 'DEVOLUÇÃO NO CAIXA DA AGÊNCIA');

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT v.Nome, v.Valor, v.Descricao
FROM (SELECT 'KycardPlanoPagtoDinheiro' AS Nome, '10' AS Valor,
             'Plano de pagamento das passagens canceladas devolvidas em dinheiro (demonstrativo Kycard)' AS Descricao
      UNION ALL SELECT 'KycardTipoEmissaoFila', 'Agente fila BPe',
             'Tipo de emissão das substituições que não devolvem dinheiro na agência (demonstrativo Kycard)') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro p WHERE p.Nome = v.Nome);

-- The ERP hand-over: the voucher rows of the two agencies for the last three days and the card
-- rows of those days, each with its attempts: integrated, failed after a retry, failed, and one
-- not tried yet, ready to be marked for reprocessing.
INSERT INTO IntegracaoTotvs.IntegracaoVoucher (Empresa_Id, Seccionamento_Id, DataMovimento)
SELECT e.Pessoa_Id, s.Id, CURRENT_DATE - INTERVAL d.Dias DAY
FROM qbx.Seccionamento s
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
JOIN (SELECT 1 AS Dias UNION ALL SELECT 2 UNION ALL SELECT 3) AS d
WHERE s.Codigo IN ('0010', '0011')
  AND NOT EXISTS (SELECT 1 FROM IntegracaoTotvs.IntegracaoVoucher i
                  WHERE i.Seccionamento_Id = s.Id AND i.DataMovimento = CURRENT_DATE - INTERVAL d.Dias DAY);

INSERT INTO IntegracaoTotvs.IntegracaoCartao (DataMovimento)
SELECT CURRENT_DATE - INTERVAL d.Dias DAY
FROM (SELECT 1 AS Dias UNION ALL SELECT 2 UNION ALL SELECT 3) AS d
WHERE NOT EXISTS (SELECT 1 FROM IntegracaoTotvs.IntegracaoCartao i
                  WHERE i.DataMovimento = CURRENT_DATE - INTERVAL d.Dias DAY);

INSERT INTO IntegracaoTotvs.IntegracaoVoucherSituacao (IntegracaoVoucher_Id, Sucesso, Mensagem, DataHoraRegistro,
                                                       Integracao_Id_Externo)
SELECT i.Id, a.Sucesso, a.Mensagem, TIMESTAMP(i.DataMovimento + INTERVAL 1 DAY, a.Hora), a.Externo
FROM IntegracaoTotvs.IntegracaoVoucher i
JOIN qbx.Seccionamento s ON s.Id = i.Seccionamento_Id
JOIN (SELECT '0010' AS Agencia, 3 AS Dias, 0 AS Sucesso, 'Tempo esgotado na comunicação com o ERP' AS Mensagem,
             '01:00:00' AS Hora, NULL AS Externo
      UNION ALL SELECT '0010', 3, 1, 'Integrado com sucesso', '02:00:00', 'ERP-000731'
      UNION ALL SELECT '0011', 3, 1, 'Integrado com sucesso', '01:00:00', 'ERP-000732'
      UNION ALL SELECT '0010', 2, 0, 'Título já existe no ERP', '01:00:00', NULL
      UNION ALL SELECT '0011', 2, 1, 'Integrado com sucesso', '01:00:00', 'ERP-000745'
      UNION ALL SELECT '0011', 1, 0, 'Agência sem cadastro de cliente no ERP', '01:00:00', NULL) AS a
  ON a.Agencia = s.Codigo AND i.DataMovimento = CURRENT_DATE - INTERVAL a.Dias DAY
WHERE NOT EXISTS (SELECT 1 FROM IntegracaoTotvs.IntegracaoVoucherSituacao x WHERE x.IntegracaoVoucher_Id = i.Id);

INSERT INTO IntegracaoTotvs.IntegracaoCartaoSituacao (IntegracaoCartao_Id, Sucesso, Mensagem, DataHoraRegistro,
                                                      Integracao_Id_Externo)
SELECT i.Id, a.Sucesso, a.Mensagem, TIMESTAMP(i.DataMovimento + INTERVAL 1 DAY, '03:00:00'), a.Externo
FROM IntegracaoTotvs.IntegracaoCartao i
JOIN (SELECT 3 AS Dias, 1 AS Sucesso, 'Integrado com sucesso' AS Mensagem, 'ERP-C-0091' AS Externo
      UNION ALL SELECT 2, 0, 'Adquirente não cadastrada no ERP', NULL) AS a
  ON i.DataMovimento = CURRENT_DATE - INTERVAL a.Dias DAY
WHERE NOT EXISTS (SELECT 1 FROM IntegracaoTotvs.IntegracaoCartaoSituacao x WHERE x.IntegracaoCartao_Id = i.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniRelDemoIntegracaoKycard' AS ObjName UNION ALL SELECT 'mniConsultaIntegracaoProtheus') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
-- RMDs of Ponta Grossa ("0010"): two RMD types (one for every agency, one of Ponta Grossa's own)
-- and the agency marked for RMDs; state and municipal tickets of series 2 five days ago (one
-- cancelled inside the run) and of series 3 four days ago (one requisitioned), so that a
-- generation over the last week adds the RMDs of four days ago beside the one of five days ago
-- already written here, with its items and cancelled number; and one typed RMD.
INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri, cAgenci)
SELECT v.Codigo, v.Descricao, v.Agencia
FROM (SELECT '0001' AS Codigo, 'VENDAS DO GUICHÊ' AS Descricao, NULL AS Agencia
      UNION ALL SELECT '0002', 'VENDAS DA AGÊNCIA DE PONTA GROSSA', '0010') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MZVDA18 t WHERE t.cCodAg = v.Codigo);

UPDATE qbx.Seccionamento SET CadRMD = 1 WHERE Codigo = '0010';

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, Sentido, Venda,
                           Viagem, TipLin, TipoBilh, Tarifa, Seguro, ExcBag, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD(v.Serie, 5, ' '), v.Bilhete, '0010', '00100', '0010', v.Destino, '1',
       CURRENT_DATE - INTERVAL v.Dias DAY, CURRENT_DATE - INTERVAL v.Dias DAY + INTERVAL 2 DAY, v.TipLin, v.Tipo,
       v.Tarifa, 1.50, 0, 'PASSAGEIRO RMD', v.Sit
FROM (SELECT '2' AS Serie, '0000700001' AS Bilhete, '0011' AS Destino, 5 AS Dias, '2' AS TipLin, '01' AS Tipo,
             45.00 AS Tarifa, 'N' AS Sit
      UNION ALL SELECT '2', '0000700002', '0011', 5, '2', '01', 45.00, 'N'
      UNION ALL SELECT '2', '0000700003', '0011', 5, '2', '01', 45.00, 'C'
      UNION ALL SELECT '2', '0000700004', '0011', 5, '2', '01', 45.00, 'N'
      UNION ALL SELECT '2', '0000700005', '0014', 5, '1', '01', 6.80, 'N'
      UNION ALL SELECT '3', '0000700101', '0011', 4, '2', '01', 45.00, 'N'
      UNION ALL SELECT '3', '0000700102', '0011', 4, '2', '01', 45.00, 'N'
      UNION ALL SELECT '3', '0000700103', '0011', 4, '2', '02', 45.00, 'N') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND TRIM(p.Modelo) = 'BPR'
                  AND TRIM(p.Serie) = v.Serie AND p.Bilhete = v.Bilhete);

-- Their departure: the 07:00 conventional coach, so that "Gerar lista de passageiros" lists them.
UPDATE RoDaz.MVDQA50 SET HorInic = '07:00:00', Categ = 'CV'
WHERE NomePass = 'PASSAGEIRO RMD' AND HorInic IS NULL;

INSERT INTO qbx.RMD (Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda, TipoPassagem)
SELECT e.Pessoa_Id, s.Id, DATE_FORMAT(CURRENT_DATE - INTERVAL 5 DAY, '%y%m%d'), CURRENT_DATE - INTERVAL 5 DAY, 1
FROM qbx.PessoaEmpresa e
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
WHERE e.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.RMD r WHERE r.Seccionamento_Id_Agencia = s.Id
                  AND r.DataVenda = CURRENT_DATE - INTERVAL 5 DAY);

INSERT INTO qbx.RMDItem (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal, ValorContabil, PercBaseICMS,
                         AliquotaICMS)
SELECT r.Id, v.TipoLinha, 'BPR', '2', v.Inicial, v.Final, v.Valor, v.Perc,
       IF(v.TipoLinha = 1, 0, IFNULL((SELECT ROUND(UF.ICMSSaida) FROM qbx.Localidade l JOIN qbx.UF ON UF.Id = l.UF_Id
                                      WHERE l.Id = s.Localidade_Id), 0))
FROM (SELECT 2 AS TipoLinha, '0000700001' AS Inicial, '0000700004' AS Final, 139.50 AS Valor, 100 AS Perc
      UNION ALL SELECT 1, '0000700005', '0000700005', 8.30, 0) AS v
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
JOIN qbx.RMD r ON r.Seccionamento_Id_Agencia = s.Id AND r.DataVenda = CURRENT_DATE - INTERVAL 5 DAY
WHERE NOT EXISTS (SELECT 1 FROM qbx.RMDItem i WHERE i.RMD_Id = r.Id AND i.NumeroInicial = v.Inicial);

INSERT INTO qbx.RMDCancel (RMDItem_Id, Numero)
SELECT i.Id, '0000700003'
FROM qbx.RMDItem i
WHERE i.Modelo = 'BPR' AND i.Serie = '2' AND i.NumeroInicial = '0000700001'
  AND NOT EXISTS (SELECT 1 FROM qbx.RMDCancel c WHERE c.RMDItem_Id = i.Id);

INSERT INTO qbx.RMDTmp (Numero, DataEmissao, ValorContabil, BaseCalculo, Aliquota, Pessoa_Id_Empresa, Seccionamento_Id,
                        TipoLinha)
SELECT 'DEMO-001', CURRENT_DATE - INTERVAL 6 DAY, 230.00, 230.00, 12, e.Pessoa_Id, s.Id, 'Estadual'
FROM qbx.PessoaEmpresa e
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
WHERE e.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.RMDTmp t WHERE t.Numero = 'DEMO-001');

INSERT INTO qbx.RMDTmpItem (RMDTmp_Id, Modelo, Serie, Inicial, Final, Situacao)
SELECT t.Id, 'BPR', '2', v.Inicial, v.Final, v.Situacao
FROM (SELECT 600001 AS Inicial, 600005 AS Final, 'Normal' AS Situacao
      UNION ALL SELECT 600003, 600003, 'Cancelado') AS v
JOIN qbx.RMDTmp t ON t.Numero = 'DEMO-001'
WHERE NOT EXISTS (SELECT 1 FROM qbx.RMDTmpItem i WHERE i.RMDTmp_Id = t.Id AND i.Inicial = v.Inicial
                  AND i.Situacao = v.Situacao);

-- The agency reports: agent ROBERTA LIMA (legacy code 000410) of the Ponta Grossa bus station
-- closes yesterday's cash: a normal ticket, an elderly one, a requisitioned one and a cancelled one
-- of the station's RMD type 0002 on trips of the day after, a confirmed voucher with an expense, a
-- rebooking and a parcel; agent PATRÍCIA still holds the printed form of a ticket she sold, so her
-- closing of the same day stops on it. The ticket file takes its company code from a parameter.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual)
SELECT 'Fisica', 'ROBERTA LIMA', 'ROBERTA LIMA' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario WHERE CodigoZVD = '000410');
INSERT INTO qbx.PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD, Ativo, Seccionamento_Id)
SELECT p.Id, '0410', '000410', 1, s.Id FROM qbx.Pessoa p JOIN qbx.Seccionamento s ON s.Codigo = '0010'
WHERE p.Nome = 'ROBERTA LIMA' AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario WHERE CodigoZVD = '000410');

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodOAg, CodLin, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, Viagem, HorInic, HorPart, Poltrona, TipLin, TipoBilh,
                           Class, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, ExcBag, TipVenda, NomePass, Operador,
                           SitBilh)
SELECT '00001', '00001', LPAD('13', 10, ' '), LPAD('1', 5, ' '), t.Bilhete, '0010', '0002', '00100', '0010', '0011',
       '0010', '0011', '1', CURRENT_DATE - INTERVAL 1 DAY, t.Hora, CURRENT_DATE, '07:00', '07:00', t.Poltrona, '2',
       t.Tipo, '01', t.Tarifa, 1.20, 2.00, 3.50, 0, 0, t.Forma, t.Nome, t.Operador, t.Situacao
FROM (SELECT '0000810001' AS Bilhete, '08:10:00' AS Hora, '05' AS Poltrona, '01' AS Tipo, 62.40 AS Tarifa,
             '1' AS Forma, 'LUÍS FERREIRA' AS Nome, '000410' AS Operador, 'N' AS Situacao
      UNION ALL SELECT '0000810002', '08:25:00', '06', '11', 0, '1', 'ODETE RAMOS', '000410', 'N'
      UNION ALL SELECT '0000810003', '09:05:00', '07', '02', 62.40, '1', 'PAULO NEVES', '000410', 'N'
      UNION ALL SELECT '0000810004', '09:30:00', '08', '01', 62.40, '3', 'RITA GOMES', '000410', 'C'
      UNION ALL SELECT '0000810005', '10:00:00', '09', '01', 62.40, '1', 'SÉRGIO DIAS', '000401', 'N') AS t
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                  WHERE p.Codigo = '00001' AND p.Modelo = LPAD('13', 10, ' ') AND p.Serie = LPAD('1', 5, ' ')
                    AND p.Bilhete = t.Bilhete);

INSERT INTO qbx.PassagemTemp (A50Codigo, A50cModelo, A50cSerie, A50cBilhete, ValorAcrescimo, ValorDesconto,
                              Requisicao_Id, DataVenda)
SELECT '00001', LPAD('13', 10, ' '), LPAD('1', 5, ' '), '0000810003', 0, 0, r.Id, CURRENT_DATE - INTERVAL 1 DAY
FROM qbx.Requisicao r WHERE r.Numero = '0018000001'
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemTemp t WHERE t.A50cBilhete = '0000810003'
                  AND t.A50cModelo = LPAD('13', 10, ' '));

INSERT INTO qbx.Alp (Numero, Tipo, DataOperacao, Idoso, Confirmada, Informatizada, Seccionamento_Id_AgenciaEmitente,
                     Seccionamento_Id_AgenciaDestino, Pessoa_Id_AgenteEmitente, ValorDespesa, ValorDinheiro,
                     DataRegistro)
SELECT 810001, 'Agência', CURRENT_DATE - INTERVAL 1 DAY, 0, 1, 1, s.Id, d.Id, f.Pessoa_Id, 4.00, 10.00,
       CURRENT_DATE - INTERVAL 1 DAY
FROM qbx.Seccionamento s JOIN qbx.Seccionamento d ON d.Codigo = '0011'
JOIN qbx.PessoaFuncionario f ON f.CodigoZVD = '000410'
WHERE s.Codigo = '0010' AND NOT EXISTS (SELECT 1 FROM qbx.Alp WHERE Numero = 810001 AND Tipo = 'Agência');
INSERT INTO qbx.AlpPassagem (ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade)
SELECT a.Id, 62.40, 1.20, 3.50, 1 FROM qbx.Alp a
WHERE a.Numero = 810001 AND a.Tipo = 'Agência' AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem p WHERE p.ALP_Id = a.Id);

INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id,
                       Pessoa_Id_Vendedor, Sistema)
SELECT 'Venda', 1, CURRENT_DATE - INTERVAL 1 DAY, CURRENT_DATE - INTERVAL 1 DAY, '11:20:00', s.Id, f.Pessoa_Id,
       'RELAGENCIA'
FROM qbx.Seccionamento s JOIN qbx.PessoaFuncionario f ON f.CodigoZVD = '000410'
WHERE s.Codigo = '0010' AND NOT EXISTS (SELECT 1 FROM qbx.Venda WHERE Sistema = 'RELAGENCIA');
INSERT INTO qbx.VendaRemarcacao (Venda_Id, Mvdqa50_Id, Valor)
SELECT v.Id, p.Id, 8.50 FROM qbx.Venda v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = LPAD('13', 10, ' ') AND p.Bilhete = '0000810001'
WHERE v.Sistema = 'RELAGENCIA' AND NOT EXISTS (SELECT 1 FROM qbx.VendaRemarcacao r WHERE r.Venda_Id = v.Id);

INSERT INTO qbx.Encomenda (Confirmada, DataRegistro, HoraRegistro, Seccionamento_Id_AgenciaEmitente,
                           Pessoa_Id_AgenteEmitente, Pessoa_Nome_Destinatario, ValorTarifa)
SELECT 1, CURRENT_DATE - INTERVAL 1 DAY, '12:00:00', s.Id, f.Pessoa_Id, 'CAIXA DE LIVROS', 18.00
FROM qbx.Seccionamento s JOIN qbx.PessoaFuncionario f ON f.CodigoZVD = '000410'
WHERE s.Codigo = '0010' AND NOT EXISTS (SELECT 1 FROM qbx.Encomenda WHERE Pessoa_Nome_Destinatario = 'CAIXA DE LIVROS');
INSERT INTO qbx.EncomendaExpedicao (Encomenda_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final)
SELECT e.Id, s.Id, d.Id FROM qbx.Encomenda e JOIN qbx.Seccionamento s ON s.Codigo = '0010'
JOIN qbx.Seccionamento d ON d.Codigo = '0011'
WHERE e.Pessoa_Nome_Destinatario = 'CAIXA DE LIVROS'
  AND NOT EXISTS (SELECT 1 FROM qbx.EncomendaExpedicao x WHERE x.Encomenda_Id = e.Id);

-- PATRÍCIA's form of ticket 0000810005 is written in 20-sales, once 17-loyalty has made her.

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'CodigoEmpresaGeradorTxt', '001', 'Código da empresa no arquivo de passagens da agência'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'CodigoEmpresaGeradorTxt');
