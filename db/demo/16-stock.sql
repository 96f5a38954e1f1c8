-- The demo operator's stock of printed forms: the printed-form data and packages of the forms the
-- reports and sales files created (BPR computer-issued, BEB for excess baggage, RPS requisitions,
-- BPM manual), the numbers their confirmed entries brought to the head office, an agency voucher
-- form (VAL) and a pouch (MAL) with a confirmed entry, an entry still to confirm, the head office's
-- inventory ledger, the continuous-form layout of the computer-issued ticket and its printer at
-- terminal CAIXA01, and the stock screens for the demo profile and the administrator's.

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'SeccGeraInventarioEstoque', '0001', 'Seccionamentos (códigos) que mantêm o inventário de estoque'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'SeccGeraInventarioEstoque');

INSERT INTO qbx.Produto (Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa)
SELECT p.Codigo, p.Descricao, p.Tipo, 1, (SELECT MAX(Pessoa_Id) FROM qbx.PessoaEmpresa WHERE PessoaEmpresa.Codigo = '00001')
FROM (SELECT 'VAL' AS Codigo, 'Vale de agência' AS Descricao, 'Impresso' AS Tipo
      UNION ALL SELECT 'MAL', 'Malote de documentos', 'Malote') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Produto WHERE Produto.Codigo = p.Codigo);

-- Forms come in blocks of 50, the pouches in boxes that may be opened.
UPDATE qbx.Produto p
JOIN qbx.Embalagem e ON e.Descricao = IF(p.Codigo = 'MAL', 'CAIXA', 'BLOCO')
SET p.Embalagem_Id = e.Id
WHERE p.Codigo IN ('BPR', 'BEB', 'RPS', 'BPM', 'VAL', 'MAL') AND p.Embalagem_Id IS NULL;

INSERT INTO qbx.ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial, NumeroFinal, Tipo,
                                 SubTipo, Informatizado, BloquearVenda)
SELECT p.Id, m.Id, s.Id, 1, 999999, v.Tipo, v.SubTipo, v.Informatizado, 0
FROM (SELECT 'BPR' AS Codigo, '13' AS Modelo, '1' AS Serie, 'Passagem' AS Tipo, 'Normal' AS SubTipo, 1 AS Informatizado
      UNION ALL SELECT 'BEB', '13', 'B', 'Passagem', 'Excesso de bagagem', 1
      UNION ALL SELECT 'RPS', '63', '1', 'Passagem', 'Requisitada', 0
      UNION ALL SELECT 'VAL', '63', 'B', 'Alp', 'Normal', 0) AS v
JOIN qbx.Produto p ON p.Codigo = v.Codigo
JOIN qbx.ModeloImpresso m ON m.Codigo = v.Modelo
JOIN qbx.SerieImpresso s ON s.Codigo = v.Serie
WHERE NOT EXISTS (SELECT 1 FROM qbx.ProdutoImpresso x WHERE x.Produto_Id = p.Id);

-- The voucher forms and pouches received from the printing house and confirmed; the next ticket
-- block still waits for its confirmation.
INSERT INTO qbx.EntradaEstoque (Numero, DataEntrada, HoraEntrada, Confirmada, Seccionamento_Id, Pessoa_Id_Fornecedor)
SELECT e.Numero, e.DataEntrada, e.HoraEntrada, e.Confirmada, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'),
       (SELECT MAX(Id) FROM qbx.Pessoa WHERE Nome = 'Gráfica Araucária Ltda.')
FROM (SELECT 'E-2025-001' AS Numero, '2025-03-10' AS DataEntrada, '11:00:00' AS HoraEntrada, 1 AS Confirmada
      UNION ALL SELECT 'E-2025-002', CURRENT_DATE, '08:30:00', 0) AS e
WHERE NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoque WHERE EntradaEstoque.Numero = e.Numero);
INSERT INTO qbx.EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal, DataValidade,
                                    ValorUnitario, NumeroAIDF)
SELECT Entrada.Id, Produto.Id, i.NumeroInicial, i.NumeroFinal, i.DataValidade, i.ValorUnitario, i.NumeroAIDF
FROM (SELECT 'E-2025-001' AS Entrada, 'VAL' AS Produto, 1 AS NumeroInicial, 500 AS NumeroFinal,
             '2027-03-10' AS DataValidade, 0.0850 AS ValorUnitario, '2025/000123' AS NumeroAIDF
      UNION ALL SELECT 'E-2025-001', 'MAL', 1, 20, NULL, 38.5000, NULL
      UNION ALL SELECT 'E-2025-002', 'BPR', 2501, 3000, DATE_ADD(CURRENT_DATE, INTERVAL 1 YEAR), 0.1200,
                       '2025/000187') AS i
JOIN qbx.EntradaEstoque Entrada ON Entrada.Numero = i.Entrada
JOIN qbx.Produto Produto ON Produto.Codigo = i.Produto
WHERE NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoqueItem x
                  WHERE x.EntradaEstoque_Id = Entrada.Id AND x.Produto_Id = Produto.Id
                    AND x.NumeroInicial = i.NumeroInicial);
UPDATE qbx.EntradaEstoqueItem i
JOIN qbx.EntradaEstoque e ON e.Id = i.EntradaEstoque_Id
JOIN qbx.Produto p ON p.Id = i.Produto_Id
SET i.ValorUnitario = CASE p.Codigo WHEN 'BPR' THEN 0.1200 WHEN 'BEB' THEN 0.0900 ELSE 0.1500 END
WHERE e.Numero IN ('E-2024-001', 'E-2024-002', 'E-2024-003') AND i.ValorUnitario = 0;

-- Every number of the confirmed entries at the head office, held by no one.
INSERT INTO qbx.ProdutoIndividual (Produto_Id, Numero, EntradaEstoque_Id, Seccionamento_Id)
SELECT i.Produto_Id, n.seq, e.Id, e.Seccionamento_Id
FROM qbx.EntradaEstoque e
JOIN qbx.EntradaEstoqueItem i ON i.EntradaEstoque_Id = e.Id
JOIN qbx.seq_1_to_2500 n ON n.seq BETWEEN i.NumeroInicial AND i.NumeroFinal
WHERE e.Numero IN ('E-2024-001', 'E-2024-002', 'E-2024-003', 'E-2025-001') AND e.Confirmada = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoIndividual x WHERE x.Produto_Id = i.Produto_Id AND x.Numero = n.seq);

-- The head office's ledger: the movement of each item of the confirmed entries, at its value.
INSERT INTO qbx.SeccionamentoInventario (Seccionamento_Id, DataRegistro, HoraRegistro, Tipo, MovQtd, MovValor,
                                         EstoqueQtd, EstoqueValor)
SELECT m.Seccionamento_Id, m.DataEntrada, m.HoraEntrada, 'Entrada', m.Qtd, m.Valor,
       SUM(m.Qtd) OVER (ORDER BY m.DataEntrada, m.Numero, m.Item),
       SUM(m.Valor) OVER (ORDER BY m.DataEntrada, m.Numero, m.Item)
FROM (SELECT e.Seccionamento_Id, e.DataEntrada, e.HoraEntrada, e.Numero, i.Id AS Item,
             i.NumeroFinal - i.NumeroInicial + 1 AS Qtd, (i.NumeroFinal - i.NumeroInicial + 1) * i.ValorUnitario AS Valor
      FROM qbx.EntradaEstoque e
      JOIN qbx.EntradaEstoqueItem i ON i.EntradaEstoque_Id = e.Id
      WHERE e.Numero IN ('E-2024-001', 'E-2024-002', 'E-2024-003', 'E-2025-001')) AS m
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoInventario x WHERE x.Seccionamento_Id = m.Seccionamento_Id)
ORDER BY m.DataEntrada, m.Numero, m.Item;

-- The computer-issued ticket's continuous form: 80 columns by 12 lines, six lines per inch.
INSERT INTO qbx.Formulario (Descricao, Largura, Altura, LPP)
SELECT 'BILHETE DE PASSAGEM 80 COLUNAS', 80, 12, 'Seis'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Formulario WHERE Descricao = 'BILHETE DE PASSAGEM 80 COLUNAS');
INSERT INTO qbx.FormularioCampo (Formulario_Id, Nome, Superior, Esquerda, Prefixo, Sufixo, FonteNome, FonteTamanho,
                                 FonteNegrito, FonteItalico, FonteSublinhado, Imprimir, FormatarValor)
SELECT f.Id, c.Nome, c.Superior, c.Esquerda, c.Prefixo, NULL, NULL, 10, c.Negrito, 0, 0, 1, c.Formatar
FROM (SELECT 'NOMEPASS' AS Nome, 2 AS Superior, 1 AS Esquerda, 'Passageiro: ' AS Prefixo, 1 AS Negrito, 0 AS Formatar
      UNION ALL SELECT 'ORIGEM', 4, 1, 'De: ', 0, 0
      UNION ALL SELECT 'DESTINO', 4, 41, 'Para: ', 0, 0
      UNION ALL SELECT 'DATAVIAGEM', 6, 1, 'Data: ', 0, 0
      UNION ALL SELECT 'HORAVIAGEM', 6, 21, 'Hora: ', 0, 0
      UNION ALL SELECT 'POLTRONA', 6, 41, 'Poltrona: ', 1, 0
      UNION ALL SELECT 'TARIFA', 8, 1, 'Tarifa: R$ ', 0, 1) AS c
JOIN qbx.Formulario f ON f.Descricao = 'BILHETE DE PASSAGEM 80 COLUNAS'
WHERE NOT EXISTS (SELECT 1 FROM qbx.FormularioCampo x WHERE x.Formulario_Id = f.Id AND x.Nome = c.Nome);
INSERT INTO qbx.ProdutoFormulario (Produto_Id, Formulario_Id, NumeroInicial, NumeroFinal)
SELECT p.Id, f.Id, 1, 999999
FROM qbx.Produto p
JOIN qbx.Formulario f ON f.Descricao = 'BILHETE DE PASSAGEM 80 COLUNAS'
WHERE p.Codigo = 'BPR' AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoFormulario x WHERE x.Produto_Id = p.Id);

-- Terminal CAIXA01 of the head office prints the computer-issued tickets on its dot-matrix printer.
INSERT INTO qbx.ProdutoImpressora (SeccionamentoPDV_Id, Produto_Id, Impressora)
SELECT t.Id, p.Id, 'EPSON LX-300'
FROM qbx.SeccionamentoPDV t
JOIN qbx.Seccionamento s ON s.Id = t.Seccionamento_Id AND s.Codigo = '0001'
JOIN qbx.Produto p ON p.Codigo = 'BPR'
WHERE t.Terminal = 'CAIXA01'
  AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoImpressora x WHERE x.SeccionamentoPDV_Id = t.Id AND x.Produto_Id = p.Id);

-- The products, stock entries, layouts and the number state query with their rights, for the demo
-- profile and, once the program has created it, for the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnuCadastro' AS ObjName UNION ALL SELECT 'mniProduto' UNION ALL SELECT 'mniEntradaEstoque'
            UNION ALL SELECT 'mniFormulario' UNION ALL SELECT 'Agencia1' UNION ALL SELECT 'mniConsProdutoIndividual'
            UNION ALL SELECT 'actManutencaoAIDF' UNION ALL SELECT 'actAlterarValidade') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Shipments of voucher forms from the head office: one pending to Ponta Grossa (0010), one
-- confirmed and in transit there, one received there (whose numbers 51 to 60 were used since and
-- 61 to 65 cancelled by yesterday's write-off, for "Automático" at 0010), and one to Curitiba
-- (0011) reversed; the garage of Ponta Grossa (0019) is an administrative one, Balneário
-- Camboriú (0016) a stock point that is not computerised and receives at once.
UPDATE qbx.Seccionamento SET Administrativo = 1 WHERE Codigo = '0019';
UPDATE qbx.Seccionamento SET Informatizado = 0 WHERE Codigo = '0016';

INSERT INTO qbx.RemessaEstoque (Lote, Seccionamento_Id_Origem, Seccionamento_Id_Destino, DataRemessa, HoraRemessa,
                                Confirmada, DataRecebimento, HoraRecebimento, Usuario_Id_Recebimento)
SELECT r.Lote, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = r.Destino), r.DataRemessa, r.HoraRemessa, r.Confirmada,
       r.DataRecebimento, r.HoraRecebimento, r.Usuario
FROM (SELECT 'DEMO-PEND' AS Lote, '0010' AS Destino, CURRENT_DATE AS DataRemessa, '08:00:00' AS HoraRemessa,
             0 AS Confirmada, NULL AS DataRecebimento, NULL AS HoraRecebimento, NULL AS Usuario
      UNION ALL SELECT 'DEMO-TRANS', '0010', DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '09:00:00', 1, NULL, NULL, NULL
      UNION ALL SELECT 'DEMO-REC', '0010', DATE_SUB(CURRENT_DATE, INTERVAL 5 DAY), '09:30:00', 1,
                       DATE_SUB(CURRENT_DATE, INTERVAL 4 DAY), '15:00:00', 1
      UNION ALL SELECT 'DEMO-EST', '0011', DATE_SUB(CURRENT_DATE, INTERVAL 3 DAY), '10:00:00', 1, NULL, NULL, NULL) AS r
WHERE NOT EXISTS (SELECT 1 FROM qbx.RemessaEstoque x WHERE x.Lote = r.Lote);
INSERT INTO qbx.RemessaEstoqueItem (RemessaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)
SELECT r.Id, p.Id, i.NumeroInicial, i.NumeroFinal
FROM (SELECT 'DEMO-PEND' AS Lote, 301 AS NumeroInicial, 350 AS NumeroFinal
      UNION ALL SELECT 'DEMO-TRANS', 1, 50
      UNION ALL SELECT 'DEMO-REC', 51, 100
      UNION ALL SELECT 'DEMO-EST', 101, 150) AS i
JOIN qbx.RemessaEstoque r ON r.Lote = i.Lote
JOIN qbx.Produto p ON p.Codigo = 'VAL'
WHERE NOT EXISTS (SELECT 1 FROM qbx.RemessaEstoqueItem x WHERE x.RemessaEstoque_Id = r.Id);
INSERT INTO qbx.RemessaEstoqueItemRec (RemessaEstoqueItem_Id, NumeroInicial, NumeroFinal)
SELECT i.Id, i.NumeroInicial, i.NumeroFinal
FROM qbx.RemessaEstoqueItem i
JOIN qbx.RemessaEstoque r ON r.Id = i.RemessaEstoque_Id AND r.Lote = 'DEMO-REC'
WHERE NOT EXISTS (SELECT 1 FROM qbx.RemessaEstoqueItemRec x WHERE x.RemessaEstoqueItem_Id = i.Id);
INSERT INTO qbx.EstornoRemessaEstoque (RemessaEstoque_Id, Usuario_Id, DataEstorno, HoraEstorno, Obs)
SELECT r.Id, 1, DATE_SUB(CURRENT_DATE, INTERVAL 2 DAY), '11:00:00', 'Destino trocado'
FROM qbx.RemessaEstoque r
WHERE r.Lote = 'DEMO-EST' AND NOT EXISTS (SELECT 1 FROM qbx.EstornoRemessaEstoque x WHERE x.RemessaEstoque_Id = r.Id);
-- The numbers as the movements left them: in transit, received at 0010, and used or cancelled there.
UPDATE qbx.ProdutoIndividual n
JOIN qbx.Produto p ON p.Id = n.Produto_Id AND p.Codigo = 'VAL'
SET n.EmTransito = IF(n.Numero <= 50, 1, 0),
    n.Seccionamento_Id = IF(n.Numero BETWEEN 51 AND 100, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'),
                            n.Seccionamento_Id),
    n.Utilizado = IF(n.Numero BETWEEN 51 AND 60, 1, n.Utilizado),
    n.Cancelado = IF(n.Numero BETWEEN 61 AND 65, 1, n.Cancelado)
WHERE n.Numero <= 100
  AND EXISTS (SELECT 1 FROM qbx.RemessaEstoque WHERE Lote = 'DEMO-TRANS');
INSERT INTO qbx.BaixaEstoque (Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs, Motivo)
SELECT s.Id, DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '17:00:00', 1, 'Vales rasurados', 'Cancelamento'
FROM qbx.Seccionamento s
WHERE s.Codigo = '0010' AND NOT EXISTS (SELECT 1 FROM qbx.BaixaEstoque WHERE Obs = 'Vales rasurados');
INSERT INTO qbx.BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)
SELECT b.Id, p.Id, 61, 65
FROM qbx.BaixaEstoque b
JOIN qbx.Produto p ON p.Codigo = 'VAL'
WHERE b.Obs = 'Vales rasurados' AND NOT EXISTS (SELECT 1 FROM qbx.BaixaEstoqueItem x WHERE x.BaixaEstoque_Id = b.Id);
-- The head office's ledger: out with each confirmed shipment, back in with the reversed one.
INSERT INTO qbx.SeccionamentoInventario (Seccionamento_Id, DataRegistro, HoraRegistro, Tipo, MovQtd, MovValor,
                                         EstoqueQtd, EstoqueValor)
SELECT u.Seccionamento_Id, m.DataRegistro, m.HoraRegistro, m.Tipo, 50, 4.25,
       u.EstoqueQtd + SUM(IF(m.Tipo = 'Entrada', 50, -50)) OVER (ORDER BY m.Ordem),
       u.EstoqueValor + SUM(IF(m.Tipo = 'Entrada', 4.25, -4.25)) OVER (ORDER BY m.Ordem)
FROM (SELECT 1 AS Ordem, DATE_SUB(CURRENT_DATE, INTERVAL 5 DAY) AS DataRegistro, '09:30:00' AS HoraRegistro,
             'Saída' AS Tipo
      UNION ALL SELECT 2, DATE_SUB(CURRENT_DATE, INTERVAL 3 DAY), '10:00:00', 'Saída'
      UNION ALL SELECT 3, DATE_SUB(CURRENT_DATE, INTERVAL 2 DAY), '11:00:00', 'Entrada'
      UNION ALL SELECT 4, DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '09:00:00', 'Saída') AS m
CROSS JOIN (SELECT i.Seccionamento_Id, i.EstoqueQtd, i.EstoqueValor
            FROM qbx.SeccionamentoInventario i
            JOIN qbx.Seccionamento s ON s.Id = i.Seccionamento_Id AND s.Codigo = '0001'
            ORDER BY i.Id DESC LIMIT 1) AS u
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoInventario x WHERE x.Seccionamento_Id = u.Seccionamento_Id
                                                                 AND x.Tipo = 'Saída')
ORDER BY m.Ordem;

-- The shipments' emission, receipt and query with their rights, for the same users.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniRemessaEstoqueEmissao' AS ObjName UNION ALL SELECT 'mniRemessaEstoqueRec'
            UNION ALL SELECT 'mniConsRemessaEstoque' UNION ALL SELECT 'actRemessaEstoqueDeposito') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Agents at Ponta Grossa (0010): the ticket clerk MARIA DA SILVA and PAULO ROBERTO LIMA, both of
-- the operating company, with requisition forms (RPS 251 to 550) that came to the agency in one
-- entry. Between the agency and them, a pending and a confirmed shipment of each kind: from the
-- agency to MARIA (451-500 pending, 501-550 in transit), from MARIA to PAULO (351-400 pending,
-- 401-450 in transit) and from PAULO back to the agency (251-300 pending, 301-350 in transit), each
-- above what its receiver holds free. MARIA's user works at 0010 too.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, eCliente, eFornecedor, eFuncionario, eUsuario)
SELECT 'Fisica', 'PAULO ROBERTO LIMA', 'PAULO', 0, 0, 1, 0
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa WHERE Nome = 'PAULO ROBERTO LIMA');
INSERT INTO qbx.PessoaFuncionario (Pessoa_Id, Pessoa_Id_Empresa, Codigo, CodigoZVD, Admissao, Ativo, Seccionamento_Id)
SELECT p.Id, (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'), '0021', '000021',
       '2021-05-03', 1, (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0010')
FROM qbx.Pessoa p
WHERE p.Nome = 'PAULO ROBERTO LIMA' AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario f WHERE f.Pessoa_Id = p.Id);
INSERT INTO qbx.UsuarioSeccionamento (Usuario_Id, Seccionamento_Id)
SELECT 3, s.Id FROM qbx.Seccionamento s
WHERE s.Codigo = '0010'
  AND NOT EXISTS (SELECT 1 FROM qbx.UsuarioSeccionamento u WHERE u.Usuario_Id = 3 AND u.Seccionamento_Id = s.Id);

INSERT INTO qbx.EntradaEstoque (Numero, DataEntrada, HoraEntrada, Confirmada, Seccionamento_Id, Pessoa_Id_Fornecedor)
SELECT 'E-DEMO-AGENTES', DATE_SUB(CURRENT_DATE, INTERVAL 20 DAY), '10:00:00', 1,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'),
       (SELECT MAX(Id) FROM qbx.Pessoa WHERE Nome = 'Gráfica Araucária Ltda.')
WHERE NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoque WHERE Numero = 'E-DEMO-AGENTES');
INSERT INTO qbx.EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal, ValorUnitario)
SELECT e.Id, p.Id, 251, 550, 0.1500
FROM qbx.EntradaEstoque e
JOIN qbx.Produto p ON p.Codigo = 'RPS'
WHERE e.Numero = 'E-DEMO-AGENTES' AND NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoqueItem x WHERE x.EntradaEstoque_Id = e.Id);
INSERT INTO qbx.ProdutoIndividual (Produto_Id, Numero, EntradaEstoque_Id, Seccionamento_Id, Pessoa_Id_Funcionario,
                                   EmTransito)
SELECT i.Produto_Id, n.seq, e.Id, e.Seccionamento_Id,
       CASE WHEN n.seq <= 350 THEN (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'PAULO ROBERTO LIMA')
            WHEN n.seq <= 450 THEN (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'MARIA DA SILVA') END,
       n.seq BETWEEN 301 AND 350 OR n.seq BETWEEN 401 AND 450 OR n.seq > 500
FROM qbx.EntradaEstoque e
JOIN qbx.EntradaEstoqueItem i ON i.EntradaEstoque_Id = e.Id
JOIN qbx.seq_1_to_2500 n ON n.seq BETWEEN i.NumeroInicial AND i.NumeroFinal
WHERE e.Numero = 'E-DEMO-AGENTES'
  AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoIndividual x WHERE x.Produto_Id = i.Produto_Id AND x.Numero = n.seq);

-- Each shipment is known by its agency, kind and time of day.
INSERT INTO qbx.RemessaEstoqueAgente (Tipo, Seccionamento_Id, Pessoa_Id_AgenteOrigem, Pessoa_Id_AgenteDestino,
                                      DataRemessa, HoraRemessa, Confirmada)
SELECT r.Tipo, s.Id, o.Id, d.Id, DATE_SUB(CURRENT_DATE, INTERVAL r.Dias DAY), r.Hora, r.Confirmada
FROM (SELECT 'Remessa' AS Tipo, NULL AS Origem, 'MARIA DA SILVA' AS Destino, 0 AS Dias, '07:01:00' AS Hora,
             0 AS Confirmada
      UNION ALL SELECT 'Remessa', NULL, 'MARIA DA SILVA', 1, '07:02:00', 1
      UNION ALL SELECT 'Transferência', 'MARIA DA SILVA', 'PAULO ROBERTO LIMA', 0, '07:03:00', 0
      UNION ALL SELECT 'Transferência', 'MARIA DA SILVA', 'PAULO ROBERTO LIMA', 1, '07:04:00', 1
      UNION ALL SELECT 'Devolução', 'PAULO ROBERTO LIMA', NULL, 0, '07:05:00', 0
      UNION ALL SELECT 'Devolução', 'PAULO ROBERTO LIMA', NULL, 1, '07:06:00', 1) AS r
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
LEFT JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS o ON o.Nome = r.Origem
LEFT JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS d ON d.Nome = r.Destino
WHERE NOT EXISTS (SELECT 1 FROM qbx.RemessaEstoqueAgente x
                  WHERE x.Seccionamento_Id = s.Id AND x.Tipo = r.Tipo AND x.HoraRemessa = r.Hora);
INSERT INTO qbx.RemessaEstoqueAgenteItem (RemessaEstoqueAgente_Id, Produto_Id, NumeroInicial, NumeroFinal)
SELECT r.Id, p.Id, i.NumeroInicial, i.NumeroInicial + 49
FROM (SELECT 'Remessa' AS Tipo, '07:01:00' AS Hora, 451 AS NumeroInicial
      UNION ALL SELECT 'Remessa', '07:02:00', 501
      UNION ALL SELECT 'Transferência', '07:03:00', 351
      UNION ALL SELECT 'Transferência', '07:04:00', 401
      UNION ALL SELECT 'Devolução', '07:05:00', 251
      UNION ALL SELECT 'Devolução', '07:06:00', 301) AS i
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
JOIN qbx.RemessaEstoqueAgente r ON r.Seccionamento_Id = s.Id AND r.Tipo = i.Tipo AND r.HoraRemessa = i.Hora
JOIN qbx.Produto p ON p.Codigo = 'RPS'
WHERE NOT EXISTS (SELECT 1 FROM qbx.RemessaEstoqueAgenteItem x WHERE x.RemessaEstoqueAgente_Id = r.Id);

-- A collector's batch from the head office for two trips of the demo line, settled at Ponta
-- Grossa: confirmed before any collector was named, so its numbers (BPR 2451-2500) travel with no
-- holder until the receipt names him.
INSERT INTO qbx.RemessaEstoqueCob (Seccionamento_Id_Origem, Seccionamento_Id_Destino, DataRemessa, HoraRemessa,
                                   Confirmada)
SELECT o.Id, d.Id, CURRENT_DATE, '06:45:00', 1
FROM qbx.Seccionamento o JOIN qbx.Seccionamento d ON d.Codigo = '0010'
WHERE o.Codigo = '0001'
  AND NOT EXISTS (SELECT 1 FROM qbx.RemessaEstoqueCob x WHERE x.Seccionamento_Id_Origem = o.Id
                                                          AND x.HoraRemessa = '06:45:00');
SET @remessa_cob = (SELECT MIN(r.Id) FROM qbx.RemessaEstoqueCob r JOIN qbx.Seccionamento o
                      ON o.Id = r.Seccionamento_Id_Origem AND o.Codigo = '0001' WHERE r.HoraRemessa = '06:45:00');
SET @viagem_cob = COALESCE((SELECT MIN(Id) FROM qbx.Viagem WHERE Intermediaria = 1), (SELECT MIN(Id) FROM qbx.Viagem));
INSERT INTO qbx.RemessaEstoqueCobViagem (RemessaEstoqueCob_Id, Viagem_Id)
SELECT @remessa_cob, v.Id
FROM qbx.Viagem v
WHERE v.Id IN (@viagem_cob, (SELECT MIN(x.Id) FROM qbx.Viagem x WHERE x.Id > @viagem_cob))
  AND @remessa_cob IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.RemessaEstoqueCobViagem x WHERE x.RemessaEstoqueCob_Id = @remessa_cob);
INSERT INTO qbx.RemessaEstoqueCobItem (RemessaEstoqueCob_Id, Produto_Id, NumeroInicial, NumeroFinal)
SELECT @remessa_cob, p.Id, 2451, 2500
FROM qbx.Produto p
WHERE p.Codigo = 'BPR' AND @remessa_cob IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.RemessaEstoqueCobItem x WHERE x.RemessaEstoqueCob_Id = @remessa_cob);
UPDATE qbx.ProdutoIndividual n
JOIN qbx.Produto p ON p.Id = n.Produto_Id AND p.Codigo = 'BPR'
SET n.EmTransito = 1, n.Pessoa_Id_Funcionario = NULL
WHERE n.Numero BETWEEN 2451 AND 2500 AND @remessa_cob IS NOT NULL;

-- Two pouches on their way from the head office: number 1 by bus on the demo line's trip to Ponta
-- Grossa, number 2 by post to Curitiba.
INSERT INTO qbx.RemessaMalote (TipoEnvio, NumeroMalote, Produto_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,
                               Viagem_Id, DataRemessa, HoraRemessa, Confirmada, Obs)
SELECT m.Tipo, m.Numero, p.Id, o.Id, d.Id, m.Viagem, CURRENT_DATE, m.Hora, 1, m.Obs
FROM (SELECT 'Ônibus' AS Tipo, '1' AS Numero, '0010' AS Destino, @viagem_cob AS Viagem, '07:30:00' AS Hora,
             'Documentos do caixa' AS Obs
      UNION ALL SELECT 'Correios', '2', '0011', NULL, '08:15:00', 'Contratos assinados') AS m
JOIN qbx.Produto p ON p.Codigo = 'MAL'
JOIN qbx.Seccionamento o ON o.Codigo = '0001'
JOIN qbx.Seccionamento d ON d.Codigo = m.Destino
WHERE NOT EXISTS (SELECT 1 FROM qbx.RemessaMalote x WHERE x.Produto_Id = p.Id AND x.NumeroMalote = m.Numero);
INSERT INTO qbx.RemessaMaloteItem (RemessaMalote_Id, Embalagem_Id, Quantidade, Numero, NomeRemetente, NomeDestinatario)
SELECT r.Id, e.Id, i.Quantidade, i.Numero, i.Remetente, i.Destinatario
FROM (SELECT '1' AS Malote, 'BLOCO' AS Embalagem, 2 AS Quantidade, NULL AS Numero, 'TESOURARIA' AS Remetente,
             'GERÊNCIA PONTA GROSSA' AS Destinatario
      UNION ALL SELECT '1', 'CAIXA', 1, 'NF 4512', 'ALMOXARIFADO', 'GERÊNCIA PONTA GROSSA'
      UNION ALL SELECT '2', 'CAIXA', 1, NULL, 'JURÍDICO', 'AGÊNCIA CURITIBA') AS i
JOIN qbx.Produto p ON p.Codigo = 'MAL'
JOIN qbx.RemessaMalote r ON r.Produto_Id = p.Id AND r.NumeroMalote = i.Malote
JOIN qbx.Embalagem e ON e.Descricao = i.Embalagem
WHERE NOT EXISTS (SELECT 1 FROM qbx.RemessaMaloteItem x WHERE x.RemessaMalote_Id = r.Id);
UPDATE qbx.ProdutoIndividual n
JOIN qbx.Produto p ON p.Id = n.Produto_Id AND p.Codigo = 'MAL'
SET n.EmTransito = 1
WHERE n.Numero IN (1, 2)
  AND EXISTS (SELECT 1 FROM qbx.RemessaMalote r WHERE r.Produto_Id = p.Id AND r.NumeroMalote = n.Numero
                                                 AND r.Confirmada = 1 AND r.DataRecebimento IS NULL);

-- The agent, collector and pouch shipments, their receipts and queries, for the same users.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniRemessaEstoqueAgenteEmissao' AS ObjName UNION ALL SELECT 'mniRemessaEstoqueAgenteTransf'
            UNION ALL SELECT 'mniRemessaEstoqueAgenteDev' UNION ALL SELECT 'mniRemessaEstoqueAgenteRec'
            UNION ALL SELECT 'mniRemessaEstoqueAgenteAgenciaRec' UNION ALL SELECT 'mniRemessaEstoqueCobEmissao'
            UNION ALL SELECT 'mniRemessaEstoqueCobRec' UNION ALL SELECT 'mniConsRemessaEstoqueAgente'
            UNION ALL SELECT 'mniConsRemessaEstoqueCob' UNION ALL SELECT 'mniRemessaMaloteEmissao'
            UNION ALL SELECT 'mniRemessaMaloteRecebimento') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
-- The administrator's profile sends and receives for any agent; the ticket office's profile stays
-- kept to its own employee.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT 1, 'VRNQ', 'actNaoRestringirUsuario'
WHERE EXISTS (SELECT 1 FROM qbx.Usuarios WHERE IdUser = 1)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = 1 AND p.Modulo = 'VRNQ' AND p.ObjName = 'actNaoRestringirUsuario');

-- Write-offs at the head office (0001): internal control forms (FCI, consumable, 1 to 200 from
-- their own entry) consumed 1 to 50; the BPR block 2101 to 2150 lost, its sold ticket 2101
-- telling so in its history; the BPR block 2151 to 2200 destroyed and then reversed. Each
-- confirmed by the first user. At Ponta Grossa (0010) the blank manual forms BPM 102 and 103
-- cancelled, their legacy rows inserted as cancelled (101, the written ticket, is left to the
-- manual confirmation).
INSERT INTO qbx.Produto (Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa, Consumivel)
SELECT 'FCI', 'Formulário de controle interno', 'Impresso', 1,
       (SELECT MAX(Pessoa_Id) FROM qbx.PessoaEmpresa WHERE PessoaEmpresa.Codigo = '00001'), 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Produto WHERE Produto.Codigo = 'FCI');
UPDATE qbx.Produto p
JOIN qbx.Embalagem e ON e.Descricao = 'BLOCO'
SET p.Embalagem_Id = e.Id
WHERE p.Codigo = 'FCI' AND p.Embalagem_Id IS NULL;
INSERT INTO qbx.ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial, NumeroFinal, Tipo,
                                 SubTipo, Informatizado, BloquearVenda)
SELECT p.Id, m.Id, s.Id, 1, 999999, 'Formulário', 'Normal', 0, 0
FROM qbx.Produto p
JOIN qbx.ModeloImpresso m ON m.Codigo = '63'
JOIN qbx.SerieImpresso s ON s.Codigo = 'B'
WHERE p.Codigo = 'FCI' AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoImpresso x WHERE x.Produto_Id = p.Id);
INSERT INTO qbx.EntradaEstoque (Numero, DataEntrada, HoraEntrada, Confirmada, Seccionamento_Id, Pessoa_Id_Fornecedor)
SELECT 'E-2025-FCI', DATE_SUB(CURRENT_DATE, INTERVAL 20 DAY), '10:00:00', 1,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'),
       (SELECT MAX(Id) FROM qbx.Pessoa WHERE Nome = 'Gráfica Araucária Ltda.')
WHERE NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoque WHERE Numero = 'E-2025-FCI');
INSERT INTO qbx.EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal, ValorUnitario)
SELECT e.Id, p.Id, 1, 200, 0.0500
FROM qbx.EntradaEstoque e
JOIN qbx.Produto p ON p.Codigo = 'FCI'
WHERE e.Numero = 'E-2025-FCI'
  AND NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoqueItem x WHERE x.EntradaEstoque_Id = e.Id);
INSERT INTO qbx.ProdutoIndividual (Produto_Id, Numero, EntradaEstoque_Id, Seccionamento_Id)
SELECT i.Produto_Id, n.seq, e.Id, e.Seccionamento_Id
FROM qbx.EntradaEstoque e
JOIN qbx.EntradaEstoqueItem i ON i.EntradaEstoque_Id = e.Id
JOIN qbx.seq_1_to_200 n ON n.seq BETWEEN i.NumeroInicial AND i.NumeroFinal
WHERE e.Numero = 'E-2025-FCI'
  AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoIndividual x WHERE x.Produto_Id = i.Produto_Id AND x.Numero = n.seq);
-- The head office keeps the ledger: the entry of the control forms, at its value.
INSERT INTO qbx.SeccionamentoInventario (Seccionamento_Id, DataRegistro, HoraRegistro, Tipo, MovQtd, MovValor,
                                         EstoqueQtd, EstoqueValor)
SELECT u.Seccionamento_Id, e.DataEntrada, e.HoraEntrada, 'Entrada', 200, 10, u.EstoqueQtd + 200, u.EstoqueValor + 10
FROM qbx.EntradaEstoque e
CROSS JOIN (SELECT i.Seccionamento_Id, i.EstoqueQtd, i.EstoqueValor
            FROM qbx.SeccionamentoInventario i
            JOIN qbx.Seccionamento s ON s.Id = i.Seccionamento_Id AND s.Codigo = '0001'
            ORDER BY i.Id DESC LIMIT 1) AS u
WHERE e.Numero = 'E-2025-FCI'
  AND NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoInventario x
                  WHERE x.Seccionamento_Id = u.Seccionamento_Id AND x.Tipo = 'Entrada' AND x.MovQtd = 200
                    AND x.DataRegistro = e.DataEntrada AND x.HoraRegistro = e.HoraEntrada);

INSERT INTO qbx.BaixaEstoque (Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs, Motivo)
SELECT s.Id, b.DataBaixa, b.HoraBaixa, 1, b.Obs, b.Motivo
FROM (SELECT DATE_SUB(CURRENT_DATE, INTERVAL 6 DAY) AS DataBaixa, '10:15:00' AS HoraBaixa,
             'Formulários usados no controle de caixa' AS Obs, 'Consumo' AS Motivo, '0001' AS Secao
      UNION ALL SELECT DATE_SUB(CURRENT_DATE, INTERVAL 4 DAY), '16:40:00', 'Bloco extraviado no malote', 'Extravio',
                       '0001'
      UNION ALL SELECT DATE_SUB(CURRENT_DATE, INTERVAL 3 DAY), '11:05:00', 'Bloco danificado pela umidade',
                       'Destruição', '0001'
      UNION ALL SELECT DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '15:30:00', 'Bilhetes manuais em branco rasgados',
                       'Cancelamento', '0010') AS b
JOIN qbx.Seccionamento s ON s.Codigo = b.Secao
WHERE NOT EXISTS (SELECT 1 FROM qbx.BaixaEstoque x WHERE x.Obs = b.Obs);
INSERT INTO qbx.BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)
SELECT b.Id, p.Id, i.NumeroInicial, i.NumeroFinal
FROM (SELECT 'Formulários usados no controle de caixa' AS Obs, 'FCI' AS Produto, 1 AS NumeroInicial,
             50 AS NumeroFinal
      UNION ALL SELECT 'Bloco extraviado no malote', 'BPR', 2101, 2150
      UNION ALL SELECT 'Bloco danificado pela umidade', 'BPR', 2151, 2200
      UNION ALL SELECT 'Bilhetes manuais em branco rasgados', 'BPM', 102, 103) AS i
JOIN qbx.BaixaEstoque b ON b.Obs = i.Obs
JOIN qbx.Produto p ON p.Codigo = i.Produto
WHERE NOT EXISTS (SELECT 1 FROM qbx.BaixaEstoqueItem x WHERE x.BaixaEstoque_Id = b.Id);
INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, HoraOperacao, Usuario)
SELECT 'Alteração', 'BaixaEstoque', b.Id, 'Confirmada', '1', 3, b.DataBaixa, b.HoraBaixa,
       (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM qbx.BaixaEstoque b
WHERE b.Obs IN ('Formulários usados no controle de caixa', 'Bloco extraviado no malote',
                'Bloco danificado pela umidade', 'Bilhetes manuais em branco rasgados')
  AND NOT EXISTS (SELECT 1 FROM Historico.Historico h
                   WHERE h.Entidade = 'BaixaEstoque' AND h.Atributo = 'Confirmada' AND h.Chave = b.Id);
INSERT INTO qbx.EstornoBaixaEstoque (BaixaEstoque_Id, Usuario_Id, DataEstorno, HoraEstorno, Obs)
SELECT b.Id, (SELECT MIN(IdUser) FROM qbx.Usuarios), DATE_SUB(CURRENT_DATE, INTERVAL 2 DAY), '09:20:00',
       'Bloco recuperado e conferido'
FROM qbx.BaixaEstoque b
WHERE b.Obs = 'Bloco danificado pela umidade'
  AND NOT EXISTS (SELECT 1 FROM qbx.EstornoBaixaEstoque x WHERE x.BaixaEstoque_Id = b.Id);
-- The numbers as the write-offs left them.
UPDATE qbx.ProdutoIndividual n
JOIN qbx.BaixaEstoqueItem i ON i.Produto_Id = n.Produto_Id AND n.Numero BETWEEN i.NumeroInicial AND i.NumeroFinal
JOIN qbx.BaixaEstoque b ON b.Id = i.BaixaEstoque_Id
SET n.Utilizado = IF(b.Motivo = 'Consumo', 1, n.Utilizado),
    n.Extraviado = IF(b.Motivo = 'Extravio', 1, n.Extraviado),
    n.Cancelado = IF(b.Motivo = 'Cancelamento', 1, n.Cancelado)
WHERE b.Obs IN ('Formulários usados no controle de caixa', 'Bloco extraviado no malote',
                'Bilhetes manuais em branco rasgados');
-- The lost ticket's history and the cancelled blank forms' legacy rows with their log.
INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
SELECT p.Codigo, p.Modelo, p.Serie, p.Bilhete,
       LPAD(1 + (SELECT COUNT(*) FROM RoDaz.MZVDA63 h WHERE h.cCodigo = p.Codigo AND h.cMod = p.Modelo
                                                        AND h.cSerie = p.Serie AND h.cBilhet = p.Bilhete), 2, '0'),
       CONCAT('Operação.....: EXTRAVIO! Entre em contato com a central', '\r\n',
              'Seccionamento: 0001 - ', (SELECT Nome FROM qbx.Seccionamento WHERE Codigo = '0001'), '\r\n',
              'Usuário......: ', IFNULL((SELECT CONCAT(IFNULL(f.CodigoZVD, ''), ' - ', IFNULL(ps.NomeUsual, u.Nome))
                                         FROM qbx.Usuarios u
                                         LEFT JOIN qbx.PessoaFuncionario f ON f.Pessoa_Id = u.Pessoa_Id_Funcionario
                                         LEFT JOIN qbx.Pessoa ps ON ps.Id = u.Pessoa_Id_Funcionario
                                        ORDER BY u.IdUser LIMIT 1), ''), '\r\n',
              'Data e hora..: ', DATE_FORMAT(DATE_SUB(CURRENT_DATE, INTERVAL 4 DAY), '%d/%m/%Y'), ' 16:40:00 (Servidor)')
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = LPAD('BPR', 10, ' ') AND p.Serie = LPAD('1', 5, ' ')
  AND p.Bilhete = '0000002101'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MZVDA63 h WHERE h.cCodigo = p.Codigo AND h.cMod = p.Modelo
                                                AND h.cSerie = p.Serie AND h.cBilhet = p.Bilhete
                                                AND h.mOp LIKE 'Operação.....: EXTRAVIO%');
INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Venda, CodAgExt, TipoBilh, SitBilh, Tarifa, Seguro, TaxaEmb,
                           Balsa, Pedagio, ExcBag, Operador)
SELECT '00001', LPAD('BPM', 10, ' '), LPAD('M1', 5, ' '), LPAD(n.seq, 10, '0'), b.DataBaixa, '0010', '01', 'C', 0, 0,
       0, 0, 0, 0, '000002'
FROM qbx.BaixaEstoque b
JOIN qbx.seq_102_to_103 n
WHERE b.Obs = 'Bilhetes manuais em branco rasgados'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Modelo = LPAD('BPM', 10, ' ')
                                                AND p.Serie = LPAD('M1', 5, ' ') AND p.Bilhete = LPAD(n.seq, 10, '0'));
INSERT INTO qbx.PassagemCancelamento (MVDQA50_Id, Usuario_Id, Agencia_Id, Obs, DataHoraRegistro)
SELECT p.Id, (SELECT MIN(IdUser) FROM qbx.Usuarios), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'),
       'Cancelamento via Tramela ZoriDiruvi', TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '15:31:00')
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = LPAD('BPM', 10, ' ') AND p.Serie = LPAD('M1', 5, ' ')
  AND p.Bilhete IN ('0000000102', '0000000103')
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemCancelamento c WHERE c.MVDQA50_Id = p.Id);

-- The write-offs, the movement history and the stock queries with their rights; the administrator
-- also dates write-offs and cancels forms by range.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniExtravio' AS ObjName UNION ALL SELECT 'mniConsumo' UNION ALL SELECT 'mniDestruicao'
            UNION ALL SELECT 'mniConsProdutoIndividualMov' UNION ALL SELECT 'mniConsEstoqueIntervalo'
            UNION ALL SELECT 'mniConsEstoqueIntervaloAgencia' UNION ALL SELECT 'mniConsProdutoSeqNaoUsada'
            UNION ALL SELECT 'mniEstoqueAIDF') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT 1, 'VRNQ', o.ObjName
FROM (SELECT 'actAlterarDataBaixaEstoque' AS ObjName UNION ALL SELECT 'actPermitirBaixaCancelamentoPorIntervalo') AS o
WHERE EXISTS (SELECT 1 FROM qbx.Usuarios WHERE IdUser = 1)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p WHERE p.IdUser = 1 AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
