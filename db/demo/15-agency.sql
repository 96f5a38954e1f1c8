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
WHERE NOT EXISTS (SELECT 1 FROM qbx.ComissaoMovimento m WHERE m.Passagem_Id = b.Id AND m.Comissao_Id = c.Id);

-- Each closed movement paid through the line of its closing nearest its day; Ponta Grossa's first
-- one half there and half on the next line.
INSERT INTO qbx.ComissaoMovimentoPagamento (ComissaoMovimento_Id, FechamentoParceiroItem_Id, Valor)
SELECT m.Id, i.Id, IF(f.Seccionamento_Id = s.Id AND m.ValorBaseCalculo = 231.70, ROUND(m.ValorComissao / 2, 2),
                      m.ValorComissao)
FROM qbx.ComissaoMovimento m
JOIN qbx.Comissao c ON c.Id = m.Comissao_Id AND c.Descricao = 'COMISSÃO PADRÃO DAS AGÊNCIAS'
JOIN qbx.FechamentoParceiro f ON f.Seccionamento_Id = m.Seccionamento_Id AND f.ValorDoBoleto > 0
                             AND DATE(m.DataMovimento) BETWEEN f.DataFechamentoInicial AND f.DataFechamentoFinal
JOIN qbx.FechamentoParceiroItem i ON i.FechamentoParceiro_Id = f.Id
                                 AND i.DataFechamento = (SELECT MAX(j.DataFechamento) FROM qbx.FechamentoParceiroItem j
                                                          WHERE j.FechamentoParceiro_Id = f.Id
                                                            AND j.DataFechamento <= DATE(m.DataMovimento))
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
WHERE NOT EXISTS (SELECT 1 FROM qbx.ComissaoMovimentoPagamento p WHERE p.ComissaoMovimento_Id = m.Id);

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
