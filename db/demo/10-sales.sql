-- The demo operator's trip motives, and the parameter naming the card-terminal program of the
-- payment step: empty here; scripts/run points it at the built card-terminal simulator.
INSERT INTO qbx.ViagemMotivoTipo (Codigo, Descricao)
SELECT m.Codigo, m.Descricao
FROM (SELECT '01' AS Codigo, 'Lazer' AS Descricao
      UNION ALL SELECT '02', 'Trabalho'
      UNION ALL SELECT '03', 'Estudo'
      UNION ALL SELECT '04', 'Saúde'
      UNION ALL SELECT '05', 'Acompanhante') AS m
WHERE NOT EXISTS (SELECT 1 FROM qbx.ViagemMotivoTipo WHERE ViagemMotivoTipo.Codigo = m.Codigo);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'SistemaConfPassagem', '', 'Programa de recebimento por cartão (TEF) e seus argumentos'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'SistemaConfPassagem');

-- Tickets and reservations on tomorrow's trip of line 00100 (written once, on the first start):
-- seat 20 sold to Curitiba and again from there, seat 21 for the whole way, an elderly gratuity
-- from Curitiba to Joinville and two reservations over those stretches.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD(v.Serie, 5, ' '), v.Bilhete, v.Agencia, '00100', v.Embarque,
       v.Desembarque, v.Embarque, v.Desembarque, '1', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', v.Partida, v.Poltrona, '1', v.Tipo, '03', v.Tarifa, v.Nome,
       v.Documento, 'N'
FROM (SELECT 'BPR' AS Modelo, '1' AS Serie, '0000900001' AS Bilhete, '0010' AS Agencia, '0010' AS Embarque,
             '0011' AS Desembarque, '07:00' AS Partida, '20' AS Poltrona, '00' AS Tipo, 62.40 AS Tarifa,
             'ANA PEREIRA' AS Nome, '4.512.330-1' AS Documento
      UNION ALL SELECT 'BPR', '1', '0000900002', '0011', '0011', '0017', '08:55', '20', '00', 189.90, 'BRUNO COSTA', '7.120.845-9'
      UNION ALL SELECT 'BPR', '1', '0000900003', '0010', '0010', '0017', '07:00', '21', '00', 231.70, 'CARLA MENDES', '9.845.112-0'
      UNION ALL SELECT 'BPR', '1', '0000900004', '0011', '0011', '0014', '08:55', '22', '11', 0.00, 'DIRCEU ALVES', '1.204.667-3'
      UNION ALL SELECT 'RESERVA', '99999', '0000900005', '0011', '0012', '0016', '10:05', '23', '00', 165.30, 'ELISA SANTOS', '8.331.902-4'
      UNION ALL SELECT 'RESERVA', '99999', '0000900006', '0014', '0014', '0017', '11:55', '24', '00', 88.20, 'FÁBIO LIMA', '6.778.015-2') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete)
ORDER BY v.Bilhete;

-- The fare class each sale applied to its ticket, for "Relatórios › Outros › Relatórios ›
-- Relatório de classes tarifárias" (written once, on the first start): the light and standard
-- classes of the current season on two of today's tickets, and the premium one on a ticket sold
-- yesterday for yesterday's trip, which the report shows with its dates as they open.
INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT '00', 'Normal'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete WHERE Codigo = '00');

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), '0000900007', '0010', '00100', '0010', '0014', '0010',
       '0014', '1', DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY),
       DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '07:00', '07:00', '30', '1', '00', '03', 143.60, 'GABRIELA ROCHA',
       '3.908.441-7', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = '0000900007');

INSERT INTO qbx.ClasseTarifariaPassagem (Passagem_Id, ClasseTarifaria_Id, Tipo, Percentual, ValorAcrescimo,
                                         DataHoraRegistro)
SELECT p.Id, c.Id, v.Tipo, v.Percentual, ROUND(p.Tarifa * v.Percentual / 100, 2),
       ADDTIME(CAST(p.Venda AS DATETIME), v.Hora)
FROM (SELECT '0000900001' AS Bilhete, 'Light' AS Tipo, 5.0000 AS Percentual, '09:12:00' AS Hora
      UNION ALL SELECT '0000900003', 'Standard', 10.0000, '10:47:00'
      UNION ALL SELECT '0000900007', 'Premium', 20.0000, '16:05:00') AS v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Bilhete = v.Bilhete
JOIN qbx.ClasseTarifaria c ON c.Descricao = 'TEMPORADA ATUAL'
WHERE NOT EXISTS (SELECT 1 FROM qbx.ClasseTarifariaPassagem x WHERE x.Passagem_Id = p.Id);

-- ---------------------------------------------------------------------------------------------
-- Ticket confirmation and the sale in BP-e contingency ("Agência › BPe contingência").
-- ---------------------------------------------------------------------------------------------

-- The parameters the confirmation reads: no section refuses confirmations or logs them, the
-- boarding fee is always charged, fares and discount limits are not typed by hand; the benefit
-- tickets may be marked from a year to three hours before the trip starts, up to half an hour
-- after boarding, with two partial young tickets and two military seats per trip where a state
-- asks for them.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'SeccNaoConfPassagem' AS Nome, '' AS Valor, 'Seccionamentos que não podem confirmar passagens' AS Descricao
      UNION ALL SELECT 'SeccLogConfPassagem', '', 'Seccionamentos cujas confirmações de passagem são registradas no log'
      UNION ALL SELECT 'IsentarCobrancaDaTaxaEmbarque', 'N', 'Permite isentar a taxa de embarque na confirmação de passagem'
      UNION ALL SELECT 'IdosoParcialCobrarTaxas', 'N', 'Cobra taxa de embarque, seguro e adicional do idoso parcial'
      UNION ALL SELECT 'BloqueioManualInformatizadoEmBpe', 'N', 'Bloqueia a confirmação manual de impresso com bloqueio de venda onde há BPe'
      UNION ALL SELECT 'DescontoLimiteManual', 'N', 'Permite digitar o desconto limite na confirmação de passagem'
      UNION ALL SELECT 'DigitarTarifaPassagem', 'N', 'Permite digitar a tarifa na confirmação de passagem'
      UNION ALL SELECT 'ModeloPassagemCortesia', 'CORTESIA', 'Modelos de impresso de cortesia, separados por vírgula'
      UNION ALL SELECT 'MaxAtrasoConfirmarPassagem', '30', 'Minutos após o embarque em que a poltrona ainda pode ser marcada'
      UNION ALL SELECT 'MinAntConfPasIdosoParcialEmRondonia', '60', 'Antecedência (minutos) em que abre a marcação do idoso parcial em RO'
      UNION ALL SELECT 'QtdPoltronaEspecialMilitar_RO', '2', 'Poltronas especiais de militar por viagem em RO'
      UNION ALL SELECT 'QtdPoltronaEspecialMilitar_AM', '2', 'Poltronas especiais de militar por viagem no AM'
      UNION ALL SELECT 'MinAntConfPasMilitar_RO', '180', 'Antecedência mínima (minutos) da passagem de militar em RO'
      UNION ALL SELECT 'MinAntConfPasMilitar_AM', '180', 'Antecedência mínima (minutos) da passagem de militar no AM'
      UNION ALL SELECT 'MinAntConfPasJovem', '180', 'Antecedência mínima (minutos) da passagem de jovem'
      UNION ALL SELECT 'MaxAntConfPasJovem', '525600', 'Antecedência máxima (minutos) da passagem de jovem'
      UNION ALL SELECT 'MinAntConfPasIdosoDeficiente', '180', 'Antecedência mínima (minutos) da passagem de idoso e deficiente'
      UNION ALL SELECT 'MaxAntConfPasIdosoDeficiente', '525600', 'Antecedência máxima (minutos) da passagem de idoso e deficiente'
      UNION ALL SELECT 'MaxPasJovemParcial', '2', 'Passagens de jovem e estudante com 50% por viagem'
      UNION ALL SELECT 'BPeHabilitado_Seccionamento', 'S', 'Agências com emissão de BPe') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- BP-e is issued at Curitiba, the demo company's second agency on line 00100, where the contingency
-- sale is made: a user working there (its clerk below, linked in "Cadastro de usuário") sells on
-- behalf of any agency, boarding at Curitiba.
INSERT INTO qbx.ParametroSeccionamento (Parametro_Id, Seccionamento_Id)
SELECT p.Id, s.Id
FROM qbx.Parametro p
JOIN qbx.Seccionamento s ON s.Codigo = '0011'
WHERE p.Nome = 'BPeHabilitado_Seccionamento'
  AND NOT EXISTS (SELECT 1 FROM qbx.ParametroSeccionamento x WHERE x.Parametro_Id = p.Id AND x.Seccionamento_Id = s.Id);

INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, Telefone1)
SELECT 'Fisica', 'CARLOS EDUARDO LIMA', 'CARLOS', '(41) 99612-4470'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa WHERE Nome = 'CARLOS EDUARDO LIMA');
INSERT INTO qbx.PessoaFisica (Pessoa_Id, CPF, RG, Sexo, DataNascimento)
SELECT p.Id, '613.508.247-71', '7.812.334-5', 'Masculino', '1990-06-18'
FROM qbx.Pessoa p
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'CARLOS EDUARDO LIMA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.Pessoa_Id = p.Id OR f.CPF = '613.508.247-71');
INSERT INTO qbx.PessoaFuncionario (Pessoa_Id, Pessoa_Id_Empresa, Codigo, CodigoZVD, Funcao_Id, Admissao, Ativo,
                                   Seccionamento_Id)
SELECT p.Id, (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'), '0003', '000003',
       (SELECT MIN(f.Id) FROM qbx.Funcao f WHERE f.Descricao = 'AGENTE DE VENDAS'), '2024-02-01', 1,
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0011')
FROM qbx.Pessoa p
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'CARLOS EDUARDO LIMA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario f WHERE f.Pessoa_Id = p.Id);

-- The operating company issues BP-e under its head office's CNPJ, at Ponta Grossa (its rules by state
-- and agency: db/demo/13-fiscal.sql; the schema empties the issuer's own state column).
INSERT INTO qbx.BPeEmpresa (Pessoa_Id_Empresa, UF_Id, Ativo, Codigo, RazaoSocial, NomeFantasia, CNPJ, Localidade_Id)
SELECT e.Pessoa_Id, NULL, 1, '00001', p.Nome, p.NomeUsual, '48271369000165',
       (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4119905')
FROM qbx.PessoaEmpresa e
JOIN qbx.Pessoa p ON p.Id = e.Pessoa_Id
WHERE e.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.BPeEmpresa b WHERE b.Codigo = e.Codigo)
LIMIT 1;

-- A printed form of manual tickets, model BPM series M1, numbers 1 to 500: numbers 101 to 150 in
-- stock at Ponta Grossa with its clerk; a ticket written by hand on 101, Ponta Grossa to
-- Joinville on line 00100, is stored under its key waiting for its trip and seat (company 00001,
-- model BPM, series M1, number 101, agency 0010, agent 000002); 102 on are blank.
INSERT INTO qbx.Produto (Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa)
SELECT 'BPM', 'Bilhete de passagem manual', 'Impresso', 1,
       (SELECT MAX(Pessoa_Id) FROM qbx.PessoaEmpresa WHERE PessoaEmpresa.Codigo = '00001')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Produto WHERE Produto.Codigo = 'BPM');
INSERT INTO qbx.ModeloImpresso (Codigo, Descricao)
SELECT 'BPM', 'Bilhete de passagem manual' WHERE NOT EXISTS (SELECT 1 FROM qbx.ModeloImpresso WHERE Codigo = 'BPM');
INSERT INTO qbx.SerieImpresso (Codigo, Descricao)
SELECT 'M1', 'Série manual 1' WHERE NOT EXISTS (SELECT 1 FROM qbx.SerieImpresso WHERE Codigo = 'M1');
INSERT INTO qbx.ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial, NumeroFinal, Tipo,
                                 SubTipo, Informatizado, BloquearVenda)
SELECT p.Id, m.Id, s.Id, 1, 500, 'Passagem', 'Normal', 0, 0
FROM qbx.Produto p
JOIN qbx.ModeloImpresso m ON m.Codigo = 'BPM'
JOIN qbx.SerieImpresso s ON s.Codigo = 'M1'
WHERE p.Codigo = 'BPM' AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoImpresso x WHERE x.Produto_Id = p.Id);

INSERT INTO qbx.EntradaEstoque (Numero, DataEntrada, HoraEntrada, Confirmada, Seccionamento_Id, Pessoa_Id_Fornecedor)
SELECT 'E-DEMO-BPM', CURRENT_DATE, '08:00:00', 1, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'),
       (SELECT MAX(Id) FROM qbx.Pessoa WHERE Nome = 'Gráfica Araucária Ltda.')
WHERE NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoque WHERE Numero = 'E-DEMO-BPM');
INSERT INTO qbx.EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal, DataValidade)
SELECT e.Id, p.Id, 1, 500, DATE_ADD(e.DataEntrada, INTERVAL 2 YEAR)
FROM qbx.EntradaEstoque e
JOIN qbx.Produto p ON p.Codigo = 'BPM'
WHERE e.Numero = 'E-DEMO-BPM'
  AND NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoqueItem x WHERE x.EntradaEstoque_Id = e.Id AND x.Produto_Id = p.Id);

INSERT INTO qbx.ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Pessoa_Id_Funcionario, Utilizado)
SELECT p.Id, n.Numero, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'),
       (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'MARIA DA SILVA'), 0
FROM qbx.Produto p
JOIN (SELECT 100 + a.d * 10 + b.d + 1 AS Numero
      FROM (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS a
      CROSS JOIN (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                  UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) AS b) AS n
WHERE p.Codigo = 'BPM'
  AND NOT EXISTS (SELECT 1 FROM qbx.ProdutoIndividual x WHERE x.Produto_Id = p.Id AND x.Numero = n.Numero)
ORDER BY n.Numero;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Poltrona, TipLin, TipoBilh, Categ, Tarifa, NomePass, NumDoc,
                           OrgExp, Operador, SitBilh)
SELECT '00001', '00001', LPAD('BPM', 10, ' '), LPAD('M1', 5, ' '), '0000000101', '0010', '0010', '00100', '00100',
       '0010', '0014', '0010', '0014', '1', CURRENT_DATE, '', '1', '00', '03', 176.50, 'ANA PAULA SOUZA',
       '846.205.173-80', 'RG', '000002', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                   WHERE p.Codigo = '00001' AND p.Modelo = LPAD('BPM', 10, ' ') AND p.Serie = LPAD('M1', 5, ' ')
                     AND p.Bilhete = '0000000101');

-- The schedule lookup's international block is off.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'BloqueioInternacionalPorLinha' AS Nome, '' AS Valor,
             'Linhas e sentidos internacionais bloqueados para marcação' AS Descricao
      UNION ALL SELECT 'BloqueioInternacionalPorAgencia', 'N', 'Aplica o bloqueio internacional nas agências') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- "Agência › BPe contingência" with the card payment of its sale, and the free elderly ticket on
-- any manual form, for the demo profile and the administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'Agencia1' AS ObjName UNION ALL SELECT 'mniBPeContingencia'
            UNION ALL SELECT 'actRealizarPagamentoBPeContingenciaTEF'
            UNION ALL SELECT 'actConfirmarPassagemIdosoGratuito') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Agency vouchers: parameters and expense tiers
-- A voucher is valid for 30 days; cash up to R$ 1.000,00 and discounts up to 10% of its tickets
-- need no special right. The confirmation suggests the fee of the highest tier its total reaches.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'PrazoValidadeALP' AS Nome, '30' AS Valor, 'Dias de validade de uma ALP' AS Descricao
      UNION ALL SELECT 'ALPMaximoEntradaEmDinheiro', '1000', 'Maior entrada em dinheiro de uma ALP sem permissão especial'
      UNION ALL SELECT 'LimiteDescontoALP', '10', 'Maior desconto (%) sobre as passagens de uma ALP sem permissão especial') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

INSERT INTO qbx.AlpDespesa (ValorTeto, ValorTaxa)
SELECT d.ValorTeto, d.ValorTaxa
FROM (SELECT 50.00 AS ValorTeto, 2.50 AS ValorTaxa
      UNION ALL SELECT 200.00, 5.00
      UNION ALL SELECT 500.00, 8.00) AS d
WHERE NOT EXISTS (SELECT 1 FROM qbx.AlpDespesa);

-- The group companies the voucher query totals by company: the demo's own company is the one
-- whose home page its web-site vouchers name; the two others of the group have no company here.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'CodigoEmpresaDORVALE' AS Nome, '00001' AS Valor, 'Código da empresa DORVALE' AS Descricao
      UNION ALL SELECT 'CodigoEmpresaPALMIRO', '', 'Código da empresa PALMIRO'
      UNION ALL SELECT 'CodigoEmpresaBRESCOVA', '', 'Código da empresa BRESCOVA') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- Agency vouchers: demo vouchers
-- The voucher payments' settlement plan; a client with his CPF (the demo's head-office clerk
-- JOÃO CARLOS PEREIRA) and, on the negative list, JOSÉ ANTÔNIO RIBEIRO, whom the client look-up
-- refuses. A remittance issued today at the head office by MARIA with R$ 150,00 in cash waits for
-- its confirmation; a voucher of Curitiba with one ticket to Joinville on the day after tomorrow's
-- 07:00 trip of line 00100 was confirmed yesterday, paid by card (its receipt and settlement).
INSERT INTO qbx.PlanoPagto (Id, Descricao, Venda, Inativo, NParcelas, Desconto, Acrescimo)
SELECT 10, 'ALP - AUTORIZAÇÃO PARA LIBERAÇÃO DE PASSAGEM', 0, 0, 1, 0, 0
WHERE NOT EXISTS (SELECT 1 FROM qbx.PlanoPagto WHERE Id = 10);

INSERT INTO qbx.Alp (Tipo, Emissor, Informatizada, Confirmada, Numero, DataOperacao, DataRegistro, HoraRegistro,
                     DataValidade, Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino,
                     Pessoa_Id_AgenteEmitente, Pessoa_Id_Cliente, Pessoa_Nome_Destino, Pessoa_Docto_Destino,
                     Pessoa_Telefone_Destino, ValorDinheiro, ValorDespesa, ValorDesconto, Obs)
SELECT v.Tipo, 'Dorvale', 1, v.Confirmada, v.Numero, v.Dia, v.Dia, v.Hora, DATE_ADD(v.Dia, INTERVAL 30 DAY),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = v.Emitente),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = v.Destino),
       (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f WHERE f.Codigo = v.Agente),
       (SELECT MIN(c.Pessoa_Id) FROM qbx.PessoaFisica c WHERE c.CPF = '528.193.746-46'),
       v.Passageiro, v.Documento, v.Telefone, v.Dinheiro, 0, 0, v.Obs
FROM (SELECT 'Remessa' AS Tipo, 0 AS Confirmada, NULL AS Numero, CURRENT_DATE AS Dia, '09:20:00' AS Hora,
             '0001' AS Emitente, '0011' AS Destino, '0002' AS Agente, 'MARIANA PEREIRA' AS Passageiro,
             '4.731.208-5' AS Documento, '(41) 99845-1120' AS Telefone, 150.00 AS Dinheiro,
             'Remessa de troco para a Rodoviária de Curitiba.' AS Obs
      UNION ALL SELECT 'Agência', 1, 1, DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '15:40:00', '0011', '0014', '0003',
             'JOÃO CARLOS PEREIRA', '528.193.746-46', '(41) 3322-4455', 0.00, 'Passagem para Joinville paga no cartão.') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp a WHERE a.Obs = v.Obs);

INSERT INTO qbx.AlpPassagem (ALP_Id, Quantidade, Seccionamento_Id_Origem, Seccionamento_Id_Destino, Viagem_Id, Tarifa,
                             Seguro, TaxaEmbarque)
SELECT a.Id, 1, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'),
       (SELECT MIN(v.Id) FROM qbx.Viagem v
          JOIN qbx.Horario h ON h.Id = v.Horario_Id
          JOIN qbx.Linha l ON l.Id = h.Linha_Id
         WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00'
           AND v.DataSaida = DATE_ADD(a.DataOperacao, INTERVAL 3 DAY)),
       95.40, 2.10, 5.50
FROM qbx.Alp a
WHERE a.Obs = 'Passagem para Joinville paga no cartão.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem p WHERE p.ALP_Id = a.Id);

INSERT INTO qbx.AlpValidade (Usuario_Id, ALP_Id, DataValidade, DataRegistro, HoraRegistro)
SELECT NULL, a.Id, a.DataValidade, a.DataRegistro, a.HoraRegistro
FROM qbx.Alp a
WHERE a.Obs IN ('Remessa de troco para a Rodoviária de Curitiba.', 'Passagem para Joinville paga no cartão.')
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpValidade x WHERE x.ALP_Id = a.Id);

INSERT INTO qbx.AlpRecebimento (ALP_Id, CodigoRecebimento, ComprovanteTEF)
SELECT a.Id, 'DEMO-000451',
       CONCAT('Simulador TEF\\ALP ', a.Id, '\\Cartao de credito - via cliente\\Transacao aprovada\\Valor: R$ 103,00',
              '\\Codigo de autorizacao 000451')
FROM qbx.Alp a
WHERE a.Obs = 'Passagem para Joinville paga no cartão.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpRecebimento r WHERE r.ALP_Id = a.Id);

INSERT INTO qbx.PlanoAcerto (PlanoPagto_Id, Valor, ValorPago)
SELECT 10, 103.00, 103.00
FROM qbx.Alp a
WHERE a.Obs = 'Passagem para Joinville paga no cartão.'
  AND NOT EXISTS (SELECT 1 FROM qbx.ALPPlanoAcerto x WHERE x.ALP_Id = a.Id);
SET @plano_alp_demo = IF(ROW_COUNT() > 0, LAST_INSERT_ID(), NULL);
INSERT INTO qbx.ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id)
SELECT @plano_alp_demo, a.Id
FROM qbx.Alp a
WHERE a.Obs = 'Passagem para Joinville paga no cartão.' AND @plano_alp_demo IS NOT NULL;

-- "Agência › Consultar ALP" and the voucher screen for the demo profile and the administrator's: a
-- remittance with cash, the cash and discount fields, the issued tickets, the totals of the
-- consultation, and the confirmation of a voucher of another agency or agent (the administrator
-- is no employee). Cash or discounts over the limits, expired
-- vouchers and the confirmation of a voucher of an earlier day still need their own rights.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'Agencia1' AS ObjName UNION ALL SELECT 'mniConsAlp'
            UNION ALL SELECT 'actPermitirEmissaoRemessaDinheiro' UNION ALL SELECT 'actLiberarEmissaoDinheiroALP'
            UNION ALL SELECT 'actPermitirDescontoALP' UNION ALL SELECT 'actIncluirPassagemALP'
            UNION ALL SELECT 'actExcluirPassagemALP' UNION ALL SELECT 'actMostrarGrupoTotalizacao'
            UNION ALL SELECT 'actConfirmarAlpDeOutraAgenciaAgente') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Seat reservation: the elderly half fare refused on the categories of the parameter, the Ponta
-- Grossa bus station reserving seats (no block) that expire 30 minutes before departure, and the
-- 07:00 departure of line 00100 whose reservations expire 120 minutes before it.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'CategoriaNaoMarcaIdosoParcial', '05', 'Categorias que não aceitam idoso parcial'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'CategoriaNaoMarcaIdosoParcial');
UPDATE qbx.Seccionamento SET BloquearReservaPoltrona = 0, ExpiraReserva = 30
 WHERE Codigo = '0010' AND (BloquearReservaPoltrona <> 0 OR ExpiraReserva = 0);
UPDATE qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
   SET h.ExpirarReserva = 120
 WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00' AND h.ExpirarReserva = 0;

-- Agency vouchers: lines and reservations
-- A voucher of Curitiba issued today by CARLOS for JOÃO CARLOS PEREIRA, pending, with one line of
-- two tickets to Joinville on tomorrow's 07:00 trip of line 00100 (more lines and seat
-- reservations, held at Curitiba, are added on its page "Itinerários"); and one confirmed today,
-- paid in cash, whose line is the seat 25 reserved on the same trip for LÚCIA FERREIRA.
INSERT INTO qbx.Alp (Tipo, Emissor, Informatizada, Confirmada, Numero, DataOperacao, DataRegistro, HoraRegistro,
                     DataValidade, Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino,
                     Pessoa_Id_AgenteEmitente, Pessoa_Id_Cliente, Pessoa_Nome_Destino, Pessoa_Docto_Destino,
                     Pessoa_Telefone_Destino, ValorDinheiro, ValorDespesa, ValorDesconto, Obs)
SELECT 'Agência', 'Dorvale', 1, v.Confirmada,
       IF(v.Confirmada = 1, (SELECT IFNULL(MAX(n.Numero), 0) + 1 FROM qbx.Alp n WHERE n.Tipo = 'Agência'), NULL),
       CURRENT_DATE, CURRENT_DATE, v.Hora, DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'),
       (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0003'),
       (SELECT MIN(c.Pessoa_Id) FROM qbx.PessoaFisica c WHERE c.CPF = '528.193.746-46'),
       v.Passageiro, v.Documento, v.Telefone, v.Dinheiro, 0, 0, v.Obs
FROM (SELECT 0 AS Confirmada, '08:10:00' AS Hora, 'RENATA SOUZA LIMA' AS Passageiro, '621.487.035-44' AS Documento,
             '(41) 99712-3408' AS Telefone, 0.00 AS Dinheiro,
             'Duas passagens de Curitiba a Joinville a confirmar.' AS Obs
      UNION ALL SELECT 1, '08:40:00', 'LÚCIA FERREIRA', '509.311.862-18', '(41) 99630-2214', 103.00,
             'Poltrona reservada para Joinville, paga em dinheiro.') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp a WHERE a.Obs = v.Obs)
ORDER BY v.Confirmada;

INSERT INTO qbx.AlpPassagem (ALP_Id, Quantidade, Seccionamento_Id_Origem, Seccionamento_Id_Destino, Viagem_Id, Tarifa,
                             Seguro, TaxaEmbarque)
SELECT a.Id, IF(a.Confirmada = 1, 1, 2), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'),
       (SELECT MIN(v.Id) FROM qbx.Viagem v
          JOIN qbx.Horario h ON h.Id = v.Horario_Id
          JOIN qbx.Linha l ON l.Id = h.Linha_Id
         WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00'
           AND v.DataSaida = DATE_ADD(a.DataOperacao, INTERVAL 1 DAY)),
       95.40, 2.10, 5.50
FROM qbx.Alp a
WHERE a.Obs IN ('Duas passagens de Curitiba a Joinville a confirmar.',
                'Poltrona reservada para Joinville, paga em dinheiro.')
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem p WHERE p.ALP_Id = a.Id);

INSERT INTO qbx.AlpValidade (Usuario_Id, ALP_Id, DataValidade, DataRegistro, HoraRegistro)
SELECT NULL, a.Id, a.DataValidade, a.DataRegistro, a.HoraRegistro
FROM qbx.Alp a
WHERE a.Obs IN ('Duas passagens de Curitiba a Joinville a confirmar.',
                'Poltrona reservada para Joinville, paga em dinheiro.')
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpValidade x WHERE x.ALP_Id = a.Id);

-- The reservation as the reservation window writes it for a voucher: its model and kind, the
-- voucher's number and fare parts, expiring at the departure from Curitiba.
INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodLin, Linha, Saida, HorInic, Viagem, HorPart,
                           Sentido, Categ, Poltrona, CodOrig, CodDes, CodEmb, Desemb, Tarifa, Seguro, TaxaEmb, Pedagio,
                           Balsa, ExcBag, Desconto, CodAgExt, Operador, TipoBilh, SitBilh, NomePass, NumDoc, Fone,
                           Venda, Hora, NumAlp)
SELECT '00001', '00001', LPAD('RESERVA', 10, ' '), LPAD('99999', 5, ' '), '0000900008', '00100', '00100',
       DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '08:55', '1', '03', '25',
       '0011', '0014', '0011', '0014', 95.40, 2.10, 5.50, 0, 0, 0, 0, '0011', '000003', '04', 'N', 'LÚCIA FERREIRA',
       '509.311.862-18', '(41) 99630-2214', CURRENT_DATE, '08:35:00', a.Numero
FROM qbx.Alp a
WHERE a.Obs = 'Poltrona reservada para Joinville, paga em dinheiro.'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = '0000900008');

INSERT INTO qbx.AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id)
SELECT p.Id, r.Id
FROM qbx.Alp a
JOIN qbx.AlpPassagem p ON p.ALP_Id = a.Id
JOIN RoDaz.MVDQA50 r ON r.Codigo = '00001' AND r.Bilhete = '0000900008'
WHERE a.Obs = 'Poltrona reservada para Joinville, paga em dinheiro.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagemReserva x WHERE x.AlpPassagem_Id = p.Id);

INSERT INTO qbx.PlanoAcerto (PlanoPagto_Id, Valor, ValorPago)
SELECT 10, 103.00, 103.00
FROM qbx.Alp a
WHERE a.Obs = 'Poltrona reservada para Joinville, paga em dinheiro.'
  AND NOT EXISTS (SELECT 1 FROM qbx.ALPPlanoAcerto x WHERE x.ALP_Id = a.Id);
SET @plano_alp_reserva = IF(ROW_COUNT() > 0, LAST_INSERT_ID(), NULL);
INSERT INTO qbx.ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id)
SELECT @plano_alp_reserva, a.Id
FROM qbx.Alp a
WHERE a.Obs = 'Poltrona reservada para Joinville, paga em dinheiro.' AND @plano_alp_reserva IS NOT NULL;

-- The voucher's lines and their seat reservations, and its refund, for the demo profile and the
-- administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'actIncluirItinerarioALP' AS ObjName UNION ALL SELECT 'actExcluirItinerarioALP'
            UNION ALL SELECT 'actTelevendaFazerReserva' UNION ALL SELECT 'actDevolverALP') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- VOIP extensions: the demo attendant MARIA DA SILVA's extension and the login of the VOIP web API
-- the telephony integration reads, and "Cadastro › Ramais para voip" for the demo profile and the
-- administrator.
INSERT INTO qbx.VoipRamal (Pessoa_Id, Ramal, URL, Usuario, Senha)
SELECT p.Id, '2101', 'https://voip.operador-demo.com.br/api', 'maria.silva', 'demo-voip-2101'
FROM qbx.Pessoa p
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'MARIA DA SILVA' AND x.eFuncionario = 1)
  AND NOT EXISTS (SELECT 1 FROM qbx.VoipRamal v WHERE v.Pessoa_Id = p.Id);
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniCadVoipRamal'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'mniCadVoipRamal');

-- Transfer of tickets between trips ("Tráfego › Transferência de viagem"): the demo line's 07:00
-- trip in four days is cancelled, so its passengers are to be moved to the trip in three days,
-- which is blocked for agency sales (a departure is moved only while blocked or cancelled); three
-- tickets on the cancelled one, from Ponta Grossa and Curitiba to Joinville and Florianópolis on
-- seats 10 to 12, and one on the trip in three days holding seat 10, which the move has to change.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, v.Embarque, '00100', v.Embarque,
       v.Desembarque, v.Embarque, v.Desembarque, '1', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL v.Dia DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL v.Dia DAY), '07:00', v.Partida, v.Poltrona, '1', '00', '03', v.Tarifa, v.Nome,
       v.Documento, 'N'
FROM (SELECT 4 AS Dia, '0000900021' AS Bilhete, '0010' AS Embarque, '0014' AS Desembarque, '07:00' AS Partida,
             '10' AS Poltrona, 124.60 AS Tarifa, 'GUSTAVO NUNES' AS Nome, '3.402.918-6' AS Documento
      UNION ALL SELECT 4, '0000900022', '0010', '0017', '07:00', '11', 231.70, 'HELENA ROCHA', '5.219.774-0'
      UNION ALL SELECT 4, '0000900023', '0011', '0017', '08:55', '12', 189.90, 'IGOR BARBOSA', '2.881.503-7'
      UNION ALL SELECT 3, '0000900024', '0010', '0014', '07:00', '10', 124.60, 'JULIANA MOTA', '6.045.127-3') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete)
ORDER BY v.Bilhete;

-- The same departures for "Operacional › Transferência de horário": GUSTAVO NUNES travels with his
-- son on his seat (a free ticket linked to his), and his BP-e still waits for the voucher agent's
-- emission, which the move drops.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), '0000900025', '0010', '00100', '0010', '0014', '0010',
       '0014', '1', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 4 DAY), DATE_ADD(CURRENT_DATE, INTERVAL 4 DAY),
       '07:00', '07:00', '10', '1', '08', '03', 0.00, 'PEDRO NUNES', '8.114.302-5', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = '0000900025');
INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
SELECT p.Id, c.Id, 2
FROM RoDaz.MVDQA50 p
JOIN RoDaz.MVDQA50 c ON c.Codigo = '00001' AND c.Bilhete = '0000900025'
WHERE p.Codigo = '00001' AND p.Bilhete = '0000900021'
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo x WHERE x.Passagem_Id_Vinculada = c.Id);
INSERT INTO qbx.bpeagenteemissaovoucher (MVDQA50_Id)
SELECT p.Id FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Bilhete = '0000900021'
  AND NOT EXISTS (SELECT 1 FROM qbx.bpeagenteemissaovoucher e WHERE e.MVDQA50_Id = p.Id);
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnicdTrafego' AS ObjName UNION ALL SELECT 'mniTransfHorario') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Express parcels: parcels and movements
-- Five parcels that MARIA registered at the Curitiba bus station for the Joinville one, sent by
-- JOÃO CARLOS PEREIRA: two registered today wait for tomorrow's 07:00 coach of line 00100 (one a
-- courtesy), one left on today's coach, one arrived and waits for its recipient, and one was
-- handed over this morning. The receipt's company name, and the parcel screens with their two
-- rights for the demo profile and the administrator's.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'NomeEmpresaSistema', 'Viação ZoriDiruvi Ltda.', 'Nome da empresa nos impressos'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'NomeEmpresaSistema');

INSERT INTO qbx.Encomenda (Confirmada, DataRegistro, HoraRegistro, Seccionamento_Id_AgenciaEmitente,
                           Pessoa_Id_Remetente, Pessoa_Id_AgenteEmitente, Pessoa_Nome_Destinatario,
                           Pessoa_Docto_Destinatario, Pessoa_Telefone_Destinatario, ValorDeclarado, ValorTarifa, Cortesia)
SELECT 1, DATE_SUB(CURRENT_DATE, INTERVAL v.DiasAtras DAY), v.Hora, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT MIN(c.Pessoa_Id) FROM qbx.PessoaFisica c WHERE c.CPF = '528.193.746-46'),
       (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0002'),
       v.Destinatario, v.Documento, v.Telefone, v.Declarado, v.Frete, v.Frete = 0
FROM (SELECT 0 AS DiasAtras, '09:10:00' AS Hora, 'MARCOS VINÍCIUS ALVES' AS Destinatario, '392.745.160-09' AS Documento,
             '(47) 99120-3344' AS Telefone, 250.00 AS Declarado, 32.50 AS Frete
      UNION ALL SELECT 0, '09:25:00', 'PATRÍCIA GOMES', '614.380.275-51', '(47) 3422-1870', 80.00, 0.00
      UNION ALL SELECT 1, '16:40:00', 'RENATO SOUZA', '205.913.648-70', '(47) 99631-0012', 120.00, 27.90
      UNION ALL SELECT 1, '17:05:00', 'SIMONE ARAÚJO', '731.062.894-33', '(47) 3026-5511', 400.00, 45.00
      UNION ALL SELECT 2, '11:30:00', 'TIAGO MENDES', '148.527.936-02', '(47) 98810-7723', 60.00, 27.90) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Encomenda e
                   WHERE e.Pessoa_Nome_Destinatario = v.Destinatario AND e.Pessoa_Docto_Destinatario = v.Documento)
ORDER BY v.DiasAtras DESC, v.Hora;

-- Each parcel's leg on the 07:00 coach of line 00100: the waiting ones tomorrow, the others today.
INSERT INTO qbx.EncomendaExpedicao (Encomenda_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final, Viagem_Id)
SELECT e.Id, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'),
       (SELECT MIN(vg.Id) FROM qbx.Viagem vg
          JOIN qbx.Horario h ON h.Id = vg.Horario_Id
          JOIN qbx.Linha l ON l.Id = h.Linha_Id
         WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00' AND vg.Tipo = 'Normal'
           AND vg.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL IF(e.DataRegistro = CURRENT_DATE, 1, 0) DAY))
FROM qbx.Encomenda e
WHERE (e.Pessoa_Nome_Destinatario, e.Pessoa_Docto_Destinatario) IN
      (('MARCOS VINÍCIUS ALVES', '392.745.160-09'), ('PATRÍCIA GOMES', '614.380.275-51'),
       ('RENATO SOUZA', '205.913.648-70'), ('SIMONE ARAÚJO', '731.062.894-33'), ('TIAGO MENDES', '148.527.936-02'))
  AND NOT EXISTS (SELECT 1 FROM qbx.EncomendaExpedicao x WHERE x.Encomenda_Id = e.Id);

-- Dispatched at Curitiba this morning; received at Joinville before noon.
INSERT INTO qbx.EncomendaMovimento (Encomenda_Id, Seccionamento_Id, Usuario_Id, DataRegistro, HoraRegistro, Tipo)
SELECT e.Id, s.Id, 3, CURRENT_DATE, m.Hora, m.Tipo
FROM qbx.Encomenda e
JOIN (SELECT 'RENATO SOUZA' AS Destinatario, 'Saída' AS Tipo, '0011' AS Secao, '06:40:00' AS Hora
      UNION ALL SELECT 'SIMONE ARAÚJO', 'Saída', '0011', '06:40:00'
      UNION ALL SELECT 'SIMONE ARAÚJO', 'Entrada', '0014', '10:30:00'
      UNION ALL SELECT 'TIAGO MENDES', 'Saída', '0011', '06:40:00'
      UNION ALL SELECT 'TIAGO MENDES', 'Entrada', '0014', '10:30:00') AS m ON m.Destinatario = e.Pessoa_Nome_Destinatario
JOIN qbx.Seccionamento s ON s.Codigo = m.Secao
WHERE e.Pessoa_Docto_Destinatario IN ('205.913.648-70', '731.062.894-33', '148.527.936-02')
  AND NOT EXISTS (SELECT 1 FROM qbx.EncomendaMovimento x WHERE x.Encomenda_Id = e.Id AND x.Tipo = m.Tipo);

INSERT INTO qbx.EncomendaRetirada (Encomenda_Id, Usuario_Id, DataRegistro, HoraRegistro)
SELECT e.Id, 3, CURRENT_DATE, '11:15:00'
FROM qbx.Encomenda e
WHERE e.Pessoa_Nome_Destinatario = 'TIAGO MENDES' AND e.Pessoa_Docto_Destinatario = '148.527.936-02'
  AND NOT EXISTS (SELECT 1 FROM qbx.EncomendaRetirada r WHERE r.Encomenda_Id = e.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniEncomendas' AS ObjName UNION ALL SELECT 'mniEncomendaSaida' UNION ALL SELECT 'mniEncomendaEntrada'
            UNION ALL SELECT 'mniEncomendaEntrega' UNION ALL SELECT 'mniEncomendaRastrar'
            UNION ALL SELECT 'mniRelEncomenda' UNION ALL SELECT 'actMostrarEncomendasRetiradas'
            UNION ALL SELECT 'actEncomendaTodosSeccionamentos') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Tele-sales
-- The credit limit of a tele-sale's lines. ANA PAULA SOUZA, a client of the site with her e-mail on
-- file, buys by telephone: her tele-sale taken today at Curitiba for Joinville, pending
-- and collected by JOSÉ ANTÔNIO RIBEIRO, has an open line of two tickets on tomorrow's 07:00 trip
-- of line 00100 and a line of the seat 26 reserved on that trip; the one taken yesterday is
-- confirmed, paid by card, with one ticket on the same trip.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'ValorLimiteTelevenda', '1500', 'Valor limite dos itinerários de uma televenda'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'ValorLimiteTelevenda');

INSERT INTO qbx.Alp (Tipo, Emissor, Informatizada, Confirmada, Numero, DataOperacao, DataRegistro, HoraRegistro,
                     DataValidade, Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino,
                     Pessoa_Id_AgenteEmitente, Pessoa_Id_Cliente, Pessoa_Id_Destino, ValorDinheiro, ValorDespesa,
                     ValorDesconto, Obs)
SELECT 'Televenda', 'Dorvale', 1, v.Confirmada,
       IF(v.Confirmada = 1, (SELECT IFNULL(MAX(n.Numero), 0) + 1 FROM qbx.Alp n WHERE n.Tipo = 'Televenda'), NULL),
       DATE_SUB(CURRENT_DATE, INTERVAL v.DiasAtras DAY), DATE_SUB(CURRENT_DATE, INTERVAL v.DiasAtras DAY), v.Hora,
       DATE_ADD(DATE_SUB(CURRENT_DATE, INTERVAL v.DiasAtras DAY), INTERVAL 30 DAY),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'),
       (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0003'),
       (SELECT MIN(c.Pessoa_Id) FROM qbx.PessoaFisica c WHERE c.CPF = '846.205.173-80'),
       (SELECT MIN(c.Pessoa_Id) FROM qbx.PessoaFisica c WHERE c.CPF = '290.517.634-25'),
       0, 0, 0, v.Obs
FROM (SELECT 0 AS Confirmada, 0 AS DiasAtras, '09:20:00' AS Hora,
             'Televenda: duas passagens e uma poltrona reservada para Joinville.' AS Obs
      UNION ALL SELECT 1, 1, '15:05:00', 'Televenda: uma passagem para Joinville paga no cartão.') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp a WHERE a.Obs = v.Obs)
ORDER BY v.Confirmada;

INSERT INTO qbx.AlpPassagem (ALP_Id, Quantidade, Seccionamento_Id_Origem, Seccionamento_Id_Destino, Viagem_Id, Tarifa,
                             Seguro, TaxaEmbarque)
SELECT a.Id, q.Quantidade, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'),
       (SELECT MIN(v.Id) FROM qbx.Viagem v
          JOIN qbx.Horario h ON h.Id = v.Horario_Id
          JOIN qbx.Linha l ON l.Id = h.Linha_Id
         WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00'
           AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)),
       95.40, 2.10, 5.50
FROM qbx.Alp a
JOIN (SELECT 'Televenda: duas passagens e uma poltrona reservada para Joinville.' AS Obs, 2 AS Quantidade
      UNION ALL SELECT 'Televenda: duas passagens e uma poltrona reservada para Joinville.', 1
      UNION ALL SELECT 'Televenda: uma passagem para Joinville paga no cartão.', 1) AS q ON q.Obs = a.Obs
WHERE a.Tipo = 'Televenda'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem p WHERE p.ALP_Id = a.Id)
ORDER BY a.Id, q.Quantidade DESC;

-- Each line boards and alights where it starts and ends.
INSERT INTO qbx.AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque)
SELECT p.Id, p.Seccionamento_Id_Origem, p.Seccionamento_Id_Destino
FROM qbx.Alp a
JOIN qbx.AlpPassagem p ON p.ALP_Id = a.Id
WHERE a.Tipo = 'Televenda'
  AND a.Obs IN ('Televenda: duas passagens e uma poltrona reservada para Joinville.',
                'Televenda: uma passagem para Joinville paga no cartão.')
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagemRecurso r WHERE r.AlpPassagem_Id = p.Id);

INSERT INTO qbx.AlpValidade (Usuario_Id, ALP_Id, DataValidade, DataRegistro, HoraRegistro)
SELECT NULL, a.Id, a.DataValidade, a.DataRegistro, a.HoraRegistro
FROM qbx.Alp a
WHERE a.Tipo = 'Televenda'
  AND a.Obs IN ('Televenda: duas passagens e uma poltrona reservada para Joinville.',
                'Televenda: uma passagem para Joinville paga no cartão.')
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpValidade x WHERE x.ALP_Id = a.Id);

-- The card receipt the receipt prints, one printed line between each backslash.
INSERT INTO qbx.AlpRecebimento (ALP_Id, CodigoRecebimento, ComprovanteTEF)
SELECT a.Id, '004512', 'VIAÇÃO ZORIDIRUVI\\CARTÃO DE CRÉDITO\\AUTORIZAÇÃO 004512\\VALOR R$ 103,00'
FROM qbx.Alp a
WHERE a.Tipo = 'Televenda' AND a.Obs = 'Televenda: uma passagem para Joinville paga no cartão.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpRecebimento r WHERE r.ALP_Id = a.Id);

-- The reservation as the reservation window writes it for a tele-sale: its model and kind, the
-- tele-sale's id and fare parts, expiring at the departure from Curitiba.
INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodLin, Linha, Saida, HorInic, Viagem, HorPart,
                           Sentido, Categ, Poltrona, CodOrig, CodDes, CodEmb, Desemb, Tarifa, Seguro, TaxaEmb, Pedagio,
                           Balsa, ExcBag, Desconto, CodAgExt, Operador, TipoBilh, SitBilh, NomePass, NumDoc, Fone,
                           Venda, Hora, NumAlp)
SELECT '00001', '00001', LPAD('RESERVA', 10, ' '), LPAD('99999', 5, ' '), '0000900031', '00100', '00100',
       DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '08:55', '1', '03', '26',
       '0011', '0014', '0011', '0014', 95.40, 2.10, 5.50, 0, 0, 0, 0, '0011', '000003', '04', 'N', 'ANA PAULA SOUZA',
       '9.456.123-0', '(41) 99844-1020', CURRENT_DATE, '09:18:00', a.Id
FROM qbx.Alp a
WHERE a.Tipo = 'Televenda' AND a.Obs = 'Televenda: duas passagens e uma poltrona reservada para Joinville.'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = '0000900031');

INSERT INTO qbx.AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id)
SELECT p.Id, r.Id
FROM qbx.Alp a
JOIN qbx.AlpPassagem p ON p.ALP_Id = a.Id AND p.Quantidade = 1
JOIN RoDaz.MVDQA50 r ON r.Codigo = '00001' AND r.Bilhete = '0000900031'
WHERE a.Tipo = 'Televenda' AND a.Obs = 'Televenda: duas passagens e uma poltrona reservada para Joinville.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagemReserva x WHERE x.MVDQA50_Id = r.Id);

-- The tele-sale's lines, linked tickets, corrections and contest for the demo profile and the
-- administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'actIncluirItinerarioTelevenda' AS ObjName UNION ALL SELECT 'actExcluirItinerarioTelevenda'
            UNION ALL SELECT 'actIncluirPassagemTelevenda' UNION ALL SELECT 'actExcluirPassagemTelevenda'
            UNION ALL SELECT 'actMudarAgenciaEmitenteTelevenda' UNION ALL SELECT 'actMudarAgenciaDestinoTelevenda'
            UNION ALL SELECT 'actAlterarDataCaixaTeleVenda' UNION ALL SELECT 'actTransferirReservaTelevenda'
            UNION ALL SELECT 'actPermitirMarcarContestada') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- A purchase the web site left unfinished today: ANA PAULA SOUZA's web ALP of one ticket for
-- Joinville on tomorrow's 07:00 trip, with its passenger, pending, for the tele-sales desk to take
-- over with "Clonar ALP WEB"; and the tele-sale's confirmation and after-sale rights (refunds,
-- support toggle, counter-entry and its corrections, validity) for the demo profile and the
-- administrator.
INSERT INTO qbx.Alp (Tipo, Emissor, Informatizada, Confirmada, DataOperacao, DataRegistro, HoraRegistro, DataValidade,
                     Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino, Pessoa_Id_AgenteEmitente,
                     Pessoa_Id_Cliente, Pessoa_Nome_Destino, Pessoa_Docto_Destino, ValorDinheiro, ValorDespesa,
                     ValorDesconto, Obs)
SELECT 'Internet', 'Dorvale', 1, 0, CURRENT_DATE, CURRENT_DATE, '08:40:00', DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'),
       (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0003'),
       (SELECT MIN(c.Pessoa_Id) FROM qbx.PessoaFisica c WHERE c.CPF = '846.205.173-80'),
       'ANA PAULA SOUZA', '846.205.173-80', 0, 0, 0, 'Compra no site não concluída: uma passagem para Joinville.'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp a WHERE a.Obs = 'Compra no site não concluída: uma passagem para Joinville.');

INSERT INTO qbx.AlpPassagem (ALP_Id, Quantidade, Seccionamento_Id_Origem, Seccionamento_Id_Destino, Viagem_Id, Tarifa,
                             Seguro, TaxaEmbarque)
SELECT a.Id, 1, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'),
       (SELECT MIN(v.Id) FROM qbx.Viagem v
          JOIN qbx.Horario h ON h.Id = v.Horario_Id
          JOIN qbx.Linha l ON l.Id = h.Linha_Id
         WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00'
           AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)),
       95.40, 2.10, 5.50
FROM qbx.Alp a
WHERE a.Tipo = 'Internet' AND a.Obs = 'Compra no site não concluída: uma passagem para Joinville.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem p WHERE p.ALP_Id = a.Id);

INSERT INTO qbx.AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque)
SELECT p.Id, p.Seccionamento_Id_Origem, p.Seccionamento_Id_Destino
FROM qbx.Alp a
JOIN qbx.AlpPassagem p ON p.ALP_Id = a.Id
WHERE a.Tipo = 'Internet' AND a.Obs = 'Compra no site não concluída: uma passagem para Joinville.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagemRecurso r WHERE r.AlpPassagem_Id = p.Id);

INSERT INTO qbx.AlpPassagemPassageiro (ALPPassagem_Id, Nome, CPF, NumDoc, OrgExp, Telefone)
SELECT p.Id, 'ANA PAULA SOUZA', '846.205.173-80', '9.456.123-0', 'SSP/PR', '(41) 99844-1020'
FROM qbx.Alp a
JOIN qbx.AlpPassagem p ON p.ALP_Id = a.Id
WHERE a.Tipo = 'Internet' AND a.Obs = 'Compra no site não concluída: uma passagem para Joinville.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagemPassageiro x WHERE x.ALPPassagem_Id = p.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'actDevolverTelevenda' AS ObjName UNION ALL SELECT 'actDevolucaoPosteriorTelevenda'
            UNION ALL SELECT 'actVoltarPendenteTelevenda' UNION ALL SELECT 'actGerarContraPartidaTelevenda'
            UNION ALL SELECT 'actAlterarAgenciaReciboTeleVenda' UNION ALL SELECT 'actAlterarDataReciboTeleVenda'
            UNION ALL SELECT 'actAlterarDataCaixaReciboTeleVenda' UNION ALL SELECT 'actExcluirContraPartidaTelevenda'
            UNION ALL SELECT 'actAlterarAgenciaEmitenteDevolucaoTelevenda'
            UNION ALL SELECT 'actAlterarDataCaixaDevolucaoTelevenda' UNION ALL SELECT 'actProrrogaEntradaTelevenda') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Express parcels: tariffs and registries
-- The parcel menu is shown: the parameter is read before anyone logs in, when no agency is known
-- yet, so it is set for the whole demo (once, together with the tariff period below). The tariff
-- period in force, whose bands give 22.50 up to 100 km, 32.50 up to 300 and 45.00 up to 600, with
-- a promotional 27.90 between the Curitiba and Joinville bus stations; a box as packaging model;
-- the sender JOÃO CARLOS PEREIRA's 10% client discount; and the tariff, discount and packaging
-- items of the parcel menu for the demo profile and the administrator's.
UPDATE qbx.Parametro
   SET Valor = 'S'
 WHERE Nome = 'HabilitarModuloEncomendasExpress' AND Valor = 'N'
   AND NOT EXISTS (SELECT 1 FROM qbx.EncomendaTarifaVigencia WHERE Descricao = 'TABELA DEMO');

INSERT INTO qbx.EncomendaTarifaVigencia (Descricao, DataRegistro, HoraRegistro, AcrescimoTerreno, Usuario_Id)
SELECT 'TABELA DEMO', DATE_SUB(CURRENT_DATE, INTERVAL 30 DAY), '08:00:00', '10', 3
WHERE NOT EXISTS (SELECT 1 FROM qbx.EncomendaTarifaVigencia WHERE Descricao = 'TABELA DEMO');

INSERT INTO qbx.EncomendaTarifa (EncomendaTarifaVigencia_Id, Km, Valor)
SELECT v.Id, f.Km, f.Valor
FROM qbx.EncomendaTarifaVigencia v
CROSS JOIN (SELECT 100 AS Km, 22.50 AS Valor UNION ALL SELECT 300, 32.50 UNION ALL SELECT 600, 45.00) AS f
WHERE v.Descricao = 'TABELA DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.EncomendaTarifa t WHERE t.EncomendaTarifaVigencia_Id = v.Id AND t.Km = f.Km);

INSERT INTO qbx.EncomendaTarifaPromocional (EncomendaTarifaVigencia_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final,
                                            DataRegistro, HoraRegistro, Valor, Ativo)
SELECT v.Id, i.Id, f.Id, v.DataRegistro, v.HoraRegistro, 27.90, 1
FROM qbx.EncomendaTarifaVigencia v
JOIN qbx.Seccionamento i ON i.Codigo = '0011'
JOIN qbx.Seccionamento f ON f.Codigo = '0014'
WHERE v.Descricao = 'TABELA DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.EncomendaTarifaPromocional p WHERE p.EncomendaTarifaVigencia_Id = v.Id);

INSERT INTO qbx.EncomendaEmbalagem (Modelo, Descricao, Percentual, Ativo)
SELECT 'CX-P', 'CAIXA DE PAPELÃO PEQUENA', 5, 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.EncomendaEmbalagem WHERE Modelo = 'CX-P');

INSERT INTO qbx.EncomendaClienteDesconto (Pessoa_Id, Percentual, Usuario_Id, DataRegistro, HoraRegistro)
SELECT c.Pessoa_Id, 10, 3, DATE_SUB(CURRENT_DATE, INTERVAL 30 DAY), '08:10:00'
FROM qbx.PessoaFisica c
WHERE c.CPF = '528.193.746-46'
  AND NOT EXISTS (SELECT 1 FROM qbx.EncomendaClienteDesconto d WHERE d.Pessoa_Id = c.Pessoa_Id)
ORDER BY c.Pessoa_Id
LIMIT 1;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniCadEncomendaTarifa' AS ObjName UNION ALL SELECT 'mniCadEncomendaClienteDesconto'
            UNION ALL SELECT 'mniCadEncomendaDescontoAutorizado' UNION ALL SELECT 'mniCadEncomendaEmbalagem') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Line 00400 from Joinville to Florianópolis by Itajaí in two stretches of the demo route, the
-- second beginning at Itajaí: a confirmed daily schedule at 15:00 and its trips from today to a
-- week ahead, served by coach 1003 from Joinville and coach 1004 from Itajaí, where the coaches
-- change. Its seat map from Itajaí shows the one coach that runs there, from Joinville the seats
-- both coaches have. Fares by the federal regulator's coefficients.
INSERT INTO qbx.Linha (Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo, PoderConcedente_Id, Situacao,
                       Sentido, AproveitamentoSimultaneo)
SELECT '00400', (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0017'),
       'Rodoviário', (SELECT MIN(Id) FROM qbx.PoderConcedente WHERE Descricao = 'AGÊNCIA NACIONAL DE TRANSPORTES TERRESTRES'),
       'Normal', 'Sul', 'Nenhum'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Linha WHERE Codigo = '00400');
INSERT INTO qbx.ItinerarioLinhaRota (Linha_Id, Rota_Id, ComplementoRotaInicial_Id, ComplementoRotaFinal_Id)
SELECT l.Id, r.Id,
       (SELECT c.Id FROM qbx.ComplementoRota c JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
         WHERE c.Rota_Id = r.Id AND s.Codigo = t.Inicial),
       (SELECT c.Id FROM qbx.ComplementoRota c JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
         WHERE c.Rota_Id = r.Id AND s.Codigo = t.Final)
FROM qbx.Linha l
JOIN qbx.Rota r ON r.Descricao = 'PONTA GROSSA - FLORIANÓPOLIS'
JOIN (SELECT 1 AS Ordem, '0014' AS Inicial, '0015' AS Final UNION ALL SELECT 2, '0015', '0017') AS t
WHERE l.Codigo = '00400'
  AND NOT EXISTS (SELECT 1 FROM qbx.ItinerarioLinhaRota i WHERE i.Linha_Id = l.Id)
ORDER BY t.Ordem;
INSERT INTO qbx.ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)
SELECT l.Id, i.Id, f.Id, t.Posicao
FROM qbx.Linha l
JOIN (SELECT 1 AS Posicao, '0014' AS Inicial, '0015' AS Final UNION ALL SELECT 2, '0014', '0017'
      UNION ALL SELECT 3, '0015', '0017') AS t
JOIN qbx.Seccionamento i ON i.Codigo = t.Inicial
JOIN qbx.Seccionamento f ON f.Codigo = t.Final
WHERE l.Codigo = '00400' AND NOT EXISTS (SELECT 1 FROM qbx.ItinerarioLinha x WHERE x.Linha_Id = l.Id)
ORDER BY t.Posicao;
INSERT INTO qbx.KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)
SELECT i.Id, pp.Id, ABS(cf.KmPercurso - ci.KmPercurso)
FROM qbx.Linha l
JOIN qbx.ItinerarioLinha i ON i.Linha_Id = l.Id
JOIN qbx.Rota r ON r.Descricao = 'PONTA GROSSA - FLORIANÓPOLIS'
JOIN qbx.ComplementoRota ci ON ci.Rota_Id = r.Id AND ci.Seccionamento_Id = i.SeccionamentoInicial_Id
JOIN qbx.ComplementoRota cf ON cf.Rota_Id = r.Id AND cf.Seccionamento_Id = i.SeccionamentoFinal_Id
JOIN qbx.PisoPoderConcedente pp ON pp.PoderConcedente_Id = l.PoderConcedente_Id
JOIN qbx.TipoPiso tp ON tp.Id = pp.TipoPiso_Id AND tp.Descricao = 'ASFALTO'
WHERE l.Codigo = '00400' AND NOT EXISTS (SELECT 1 FROM qbx.KmPisoTrecho k WHERE k.ItinerarioLinha_Id = i.Id)
ORDER BY i.Position;
INSERT INTO qbx.PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT, DataHoraPrefixoANTT,
                              QuantidadePoltrona, QuantidadeEixo, Ativo)
SELECT l.Id, v.Id, CONCAT('PR-400-', t.CategoriaZVD), CONCAT('12-0400-', t.CategoriaZVD), '2025-03-10 09:30:00',
       IF(t.CategoriaZVD = '05', 12, 34), 3, 1
FROM qbx.Linha l
JOIN qbx.VeiculoPoderConcedente v ON v.PoderConcedente_Id = l.PoderConcedente_Id
JOIN qbx.TipoVeiculo t ON t.Id = v.TipoVeiculo_Id AND t.CategoriaZVD IN ('03', '05')
WHERE l.Codigo = '00400'
  AND NOT EXISTS (SELECT 1 FROM qbx.PrefixoLinha x WHERE x.Linha_Id = l.Id AND x.VeiculoPoderConcedente_Id = v.Id)
ORDER BY t.CategoriaZVD;
-- Regenerated only while a stretch of the line has no rows (a regeneration numbers them again).
SET @linha_dois_trechos = (SELECT Id FROM qbx.Linha WHERE Codigo = '00400');
SET @km_linha = IF(EXISTS (SELECT 1 FROM qbx.ItinerarioLinhaRota i
                            WHERE i.Linha_Id = @linha_dois_trechos
                              AND NOT EXISTS (SELECT 1 FROM qbx.LinhaKmTempo k WHERE k.ItinerarioLinhaRota_Id = i.Id)),
                   'CALL qbx.Proc_AtualizarLinhaKmTempo(NULL, ?)', 'DO ?');
EXECUTE IMMEDIATE @km_linha USING @linha_dois_trechos;

INSERT INTO qbx.Horario (Linha_Id, Sentido, HoraSaida, HoraSaidaRef, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado,
                         Seccionamento_Id_Referencia)
SELECT l.Id, 'Ida', '15:00', '15:00', (SELECT Id FROM qbx.TipoVeiculo WHERE CategoriaZVD = '03'),
       (SELECT Id FROM qbx.VizoPoltrona WHERE Descricao = 'DOUBLE DECK 46 LUGARES'), 1,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014')
FROM qbx.Linha l
WHERE l.Codigo = '00400'
  AND NOT EXISTS (SELECT 1 FROM qbx.Horario h WHERE h.Linha_Id = l.Id AND h.Sentido = 'Ida' AND h.HoraSaida = '15:00');
SET @horario_dois_trechos = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                              WHERE l.Codigo = '00400' AND h.Sentido = 'Ida' AND h.HoraSaida = '15:00');
INSERT INTO qbx.HorarioItem (Horario_Id, ComplementoRota_Id)
SELECT @horario_dois_trechos, c.Id
FROM qbx.ComplementoRota c
JOIN qbx.Rota r ON r.Id = c.Rota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
WHERE r.Descricao = 'PONTA GROSSA - FLORIANÓPOLIS' AND s.Codigo IN ('0014', '0015', '0017')
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItem i WHERE i.Horario_Id = @horario_dois_trechos AND i.ComplementoRota_Id = c.Id)
ORDER BY c.KmPercurso;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'DEMO 00400 15:00'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00400 15:00');
INSERT INTO qbx.HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id)
SELECT i.Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00400 15:00')
FROM qbx.HorarioItem i
WHERE i.Horario_Id = @horario_dois_trechos
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItemDetalhe d WHERE d.HorarioItem_Id = i.Id);
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioFrequencia WHERE Horario_Id = @horario_dois_trechos);
INSERT INTO qbx.HorarioFrequencia (Horario_Id, Frequencia_Id)
SELECT @horario_dois_trechos, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioFrequencia WHERE Horario_Id = @horario_dois_trechos);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT f.Frequencia_Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00400 15:00')
FROM qbx.HorarioFrequencia f
WHERE f.Horario_Id = @horario_dois_trechos
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id);
INSERT INTO qbx.HorarioSituacao (Horario_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT @horario_dois_trechos, 'Normal', 'Sistema', '2025-01-01', '08:00', (SELECT MIN(IdUser) FROM qbx.Usuarios)
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioSituacao WHERE Horario_Id = @horario_dois_trechos);

INSERT INTO qbx.Veiculo (Codigo, Placa, AnoChassi, Situacao, Pessoa_Id_Empresa, TipoVeiculo_Id, VizoPoltrona_Id)
SELECT v.Codigo, v.Placa, v.Ano, 'Normal', (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT Id FROM qbx.TipoVeiculo WHERE CategoriaZVD = '03'),
       (SELECT Id FROM qbx.VizoPoltrona WHERE Descricao = 'DOUBLE DECK 46 LUGARES')
FROM (SELECT 1003 AS Codigo, 'RDZ-1A03' AS Placa, 2023 AS Ano UNION ALL SELECT 1004, 'RDZ-1A04', 2024) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Veiculo x WHERE x.Codigo = v.Codigo);

INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, h.VizoPoltrona_Id, 1,
       'DEMO'
FROM qbx.Horario h
CROSS JOIN (SELECT 0 AS Dia UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
            UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7) AS d
WHERE h.Id = @horario_dois_trechos
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY) AND v.Tipo = 'Normal'
                     AND v.Obs = 'DEMO')
ORDER BY d.Dia;
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, c.Id, c.TempoPercurso - (SELECT p.TempoPercurso FROM qbx.ComplementoRota p
                                       JOIN qbx.Seccionamento s ON s.Id = p.Seccionamento_Id
                                      WHERE p.Rota_Id = c.Rota_Id AND s.Codigo = '0014'), 0
FROM qbx.Viagem v
JOIN qbx.HorarioItem i ON i.Horario_Id = v.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
WHERE v.Horario_Id = @horario_dois_trechos AND v.Obs = 'DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id, c.KmPercurso;
INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT v.Id, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME
FROM qbx.Viagem v
WHERE v.Horario_Id = @horario_dois_trechos AND v.Obs = 'DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id;
INSERT INTO qbx.ViagemVeiculo (ViagemItem_Id, Veiculo_Id)
SELECT vi.Id, ve.Id
FROM qbx.Viagem v
JOIN qbx.ViagemItem vi ON vi.Viagem_Id = v.Id
JOIN qbx.ComplementoRota c ON c.Id = vi.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
JOIN qbx.Veiculo ve ON ve.Codigo = IF(s.Codigo = '0014', 1003, 1004)
WHERE v.Horario_Id = @horario_dois_trechos AND v.Obs = 'DEMO' AND s.Codigo IN ('0014', '0015')
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemVeiculo x WHERE x.ViagemItem_Id = vi.Id)
ORDER BY v.Id, c.KmPercurso;

-- ---------------------------------------------------------------------------------------------
-- The dialogs of one ticket of the seat maps ("Operacional › Consultar horários rodoviários" on
-- tomorrow's 07:00 of line 00100): "Cancelar reserva", "Dados do passageiro" and, in the connection
-- dialog, "Desmarcar passagem".
-- ---------------------------------------------------------------------------------------------

-- The web agency's code, and the unmarking's windows: open up to an hour before boarding, not
-- boarded or inside one state up to half an hour after it.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'AgenciaWEB' AS Nome, '0099' AS Valor, 'Código da agência de vendas pela internet' AS Descricao
      UNION ALL SELECT 'MaxAntDesmarcarPassagem', '60', 'Minutos antes do embarque em que o embarque é configurado'
      UNION ALL SELECT 'MaxDesmarcarTransferirPasEstAposHorEmb', '30',
                       'Minutos após o embarque em que a passagem estadual ainda pode ser desmarcada ou transferida'
      UNION ALL SELECT 'MaxDesmarcarNaoEmbarcadaAposHorEmb', '30',
                       'Minutos após o embarque em que a passagem ainda pode ser desmarcada como não embarcada') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- Two reservations of series "A" (the one the cancel dialog offers) from Curitiba to Joinville: seat
-- 25 by the clerk's agency, which she cancels, and seat 26 by Joinville's, which she may not.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, Linha, CodOrig, CodDes, CodEmb,
                           Desemb, Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ,
                           Tarifa, NomePass, Fone, NumDoc, OrgExp, SitBilh)
SELECT '00001', '00001', LPAD('RESERVA', 10, ' '), LPAD('A', 5, ' '), v.Bilhete, v.Agencia, '00100', '00100', '0011',
       '0014', '0011', '0014', '1', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', '08:25', v.Poltrona, '1', '04', '03', 96.40, v.Nome,
       v.Fone, v.Documento, 'RG', 'N'
FROM (SELECT '0000900051' AS Bilhete, '0011' AS Agencia, 25 AS Poltrona, 'HELENA DUARTE' AS Nome,
             '(41) 99812-3301' AS Fone, '5.402.118-6' AS Documento
      UNION ALL SELECT '0000900052', '0014', 26, 'IGOR NUNES', '(47) 98820-1145', '2.309.774-5') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete);

-- The elderly gratuity of seat 22 keeps a short document type, which the passenger-data dialog
-- brings to "PASSAPORTE"; a phone the clerk corrects there.
UPDATE RoDaz.MVDQA50
   SET OrgExp = 'PASSAP', Fone = '(41) 3322-0000'
 WHERE Codigo = '00001' AND Bilhete = '0000900004' AND OrgExp IS NULL;

-- The dialogs' rights for the demo profile and the administrator's: correcting passenger data and
-- unmarking a ticket as not boarded.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'actPermitirAlterarDadosPassageiro' AS ObjName
            UNION ALL SELECT 'actDesmarcarPassagemNaoEmbarcada') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The ticket transfer: two tickets on consecutive numbers from Curitiba to Joinville (seats 27 and
-- 28), the first with a child travelling on it (a free ticket linked to it), and an open reservation
-- on seat 40, which a transfer to that seat substitutes.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, Linha, CodOrig, CodDes, CodEmb,
                           Desemb, Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh,
                           Categ, Tarifa, NomePass, Fone, NumDoc, OrgExp, Operador, SitBilh)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD(v.Serie, 5, ' '), v.Bilhete, '0011', '00100', '00100', '0011',
       '0014', '0011', '0014', '1', CURRENT_DATE, '09:30', DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', '08:55', v.Poltrona, '1', v.Tipo, '03', v.Tarifa, v.Nome,
       '(41) 3322-1000', v.Documento, 'RG', '000003', 'N'
FROM (SELECT 'BPR' AS Modelo, '1' AS Serie, '0000900041' AS Bilhete, 27 AS Poltrona, '01' AS Tipo, 150.00 AS Tarifa,
             'JULIANA PRADO' AS Nome, '4.118.220-3' AS Documento
      UNION ALL SELECT 'BPR', '1', '0000900042', 28, '01', 150.00, 'MARCOS PRADO', '4.118.221-1'
      UNION ALL SELECT 'BPR', '1', '0000900043', 27, '08', 0.00, 'LUCAS PRADO', '7.220.114-8'
      UNION ALL SELECT 'RESERVA', '99999', '0000900044', 40, '04', 96.40, 'NATÁLIA REIS', '3.311.450-9') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete);

INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
SELECT p.Id, c.Id, 2
FROM RoDaz.MVDQA50 p
JOIN RoDaz.MVDQA50 c ON c.Codigo = '00001' AND c.Bilhete = '0000900043'
WHERE p.Codigo = '00001' AND p.Bilhete = '0000900041'
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo x WHERE x.Passagem_Id_Vinculada = c.Id);

-- "Catálogo › Comercial › Tipos de devolução de passagens": the refund types, two of which the
-- agency may apply.
INSERT INTO qbx.DevolucaoPassagemTipo (Descricao, Tipo, Agencia)
SELECT t.Descricao, t.Tipo, t.Agencia
FROM (SELECT 'DESISTÊNCIA DO PASSAGEIRO' AS Descricao, 'Restituição' AS Tipo, 1 AS Agencia
      UNION ALL SELECT 'VIAGEM CANCELADA PELA EMPRESA', 'Restituição', 1
      UNION ALL SELECT 'ATRASO SUPERIOR A UMA HORA', 'Restituição', 0
      UNION ALL SELECT 'COBRANÇA EM DUPLICIDADE', 'Estorno', 0) AS t
WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemTipo d WHERE d.Descricao = t.Descricao);
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniDevolucaoPassagemTipo'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'mniDevolucaoPassagemTipo');

-- "Relatórios › Outros › Relatórios › Relatório de passagens de internet": the web sales' own agency
-- (a setting), and five tickets sold on the web over the last days on line 00100, from Ponta Grossa
-- and Curitiba to Joinville and Florianópolis, one of them issued by the web agency itself (which
-- the report leaves out); the first with its service fee, a discount and a surcharge paid apart.
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id)
SELECT '9993', 'VENDA PELA INTERNET', 'Agência', s.Localidade_Id, s.Pessoa_Id
FROM qbx.Seccionamento s
WHERE s.Codigo = '0011'
  AND NOT EXISTS (SELECT 1 FROM qbx.Seccionamento x WHERE x.Codigo = '9993');
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'AgenciaVendaInternet', '9993', 'Agência das vendas pela internet, fora do relatório de passagens de internet'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = 'AgenciaVendaInternet');
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, Linha, CodOrig, CodDes, CodEmb,
                           Desemb, Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ,
                           Tarifa, Seguro, TaxaEmb, Pedagio, NomePass, NumDoc, Fone, SitBilh)
SELECT '00001', '00001', LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, v.Agencia, '00100', '00100', v.Embarque,
       v.Desembarque, v.Embarque, v.Desembarque, '1', DATE_SUB(CURRENT_DATE, INTERVAL v.Dias DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 6 DAY), DATE_ADD(CURRENT_DATE, INTERVAL 6 DAY), '07:00', v.Partida, v.Poltrona,
       '1', '15', 'CV', v.Tarifa, 2.10, 6.50, 3.40, v.Nome, v.Documento, '(41) 99870-1122', v.Situacao
FROM (SELECT '0000900301' AS Bilhete, '0011' AS Agencia, '0011' AS Embarque, '0014' AS Desembarque, 1 AS Dias,
             '08:55' AS Partida, '21' AS Poltrona, 62.40 AS Tarifa, 'LARISSA MOURA' AS Nome,
             '7.302.441-5' AS Documento, 'N' AS Situacao
      UNION ALL SELECT '0000900302', '0011', '0011', '0017', 1, '08:55', '22', 109.80, 'OTÁVIO MOURA', '7.302.442-3', 'N'
      UNION ALL SELECT '0000900303', '0010', '0010', '0014', 3, '07:00', '23', 124.60, 'PAULA VIEIRA', '5.117.208-9', 'N'
      UNION ALL SELECT '0000900304', '0010', '0010', '0017', 5, '07:00', '24', 231.70, 'RAFAEL ANTUNES', '6.908.114-2', 'C'
      UNION ALL SELECT '0000900305', '9993', '0011', '0014', 1, '08:55', '25', 62.40, 'SOFIA LEAL', '8.440.119-0', 'N') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete);
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)
SELECT p.Id, 4.90, 1.50 FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Bilhete = '0000900301'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento c WHERE c.MVDQA50_Id = p.Id);
INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)
SELECT 0, '00001', 'BPE', '1', '0000900301', 'Efetivo', 6.24
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem d WHERE d.Empresa = '00001' AND d.Bilhete = '0000900301');
INSERT INTO qbx.VendaPagamentoAcrescimo (Passagem_Id, Valor)
SELECT p.Id, 3.75 FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Bilhete = '0000900301'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaPagamentoAcrescimo a WHERE a.Passagem_Id = p.Id);
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniRelPassagemWEB') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- "Relatórios › Outros › Relatórios › Relatório de passagens marcadas pela central de reservas":
-- the operator's reservation centre (a department at Curitiba) confirmed this month's tickets sold
-- at Curitiba and Ponta Grossa (a normal one, a confirmation, an open one, an elderly partial, a
-- courtesy and a pass) and issued one itself; the centre is the one to choose on page "Central".
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id)
SELECT '0090', 'CENTRAL DE RESERVAS', 'Departamento', s.Localidade_Id, s.Pessoa_Id
FROM qbx.Seccionamento s
WHERE s.Codigo = '0011'
  AND NOT EXISTS (SELECT 1 FROM qbx.Seccionamento x WHERE x.Codigo = '0090');
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh,
                           Categ, Tarifa, NomePass, NumDoc, Operador, OperConf, SitBilh)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD('1', 5, ' '), v.Bilhete, v.Emitente, v.Confirmou, '00100',
       '00100', v.Embarque, '0014', v.Embarque, '0014', '1', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 6 DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 6 DAY), '07:00', '07:00', v.Poltrona, '1', v.Tipo, 'CV', v.Tarifa, v.Nome,
       '4.210.337-8', '000003', '000003', 'N'
FROM (SELECT '0000900311' AS Bilhete, 'BPE' AS Modelo, '0011' AS Emitente, '0090' AS Confirmou, '0011' AS Embarque,
             '31' AS Poltrona, '01' AS Tipo, 62.40 AS Tarifa, 'BEATRIZ CAMPOS' AS Nome
      UNION ALL SELECT '0000900312', 'BPE', '0011', '0090', '0011', '32', '07', 62.40, 'CAIO BRANDÃO'
      UNION ALL SELECT '0000900313', 'BPE', '0010', '0090', '0010', NULL, '01', 124.60, 'DÉBORA LIMA'
      UNION ALL SELECT '0000900314', 'BPE', '0010', '0090', '0010', '34', '11', 62.30, 'EDSON PAIVA'
      UNION ALL SELECT '0000900315', 'CORTESIA', '0011', '0090', '0011', '35', '07', 0.00, 'FÁTIMA REGO'
      UNION ALL SELECT '0000900316', 'BPE', '0011', '0090', '0011', '36', '23', 0.00, 'GILBERTO ASSIS'
      UNION ALL SELECT '0000900317', 'BPE', '0090', NULL, '0011', '37', '12', 62.40, 'HELOÍSA PRADO') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete);
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniRelPassagemMarcadaCentral'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'mniRelPassagemMarcadaCentral');

-- A ticket sold at the head office on the computer-issued form BPR number 2101, whose printed block
-- (2101 to 2150) went missing afterwards: the stock's loss write-off writes its history.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Hora, TipoBilh, Categ, Tarifa, NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), '0000002101', '0001', '00100', '0001', '0010',
       '0001', '0010', '1', DATE_SUB(CURRENT_DATE, INTERVAL 10 DAY), '14:20:00', '00', '03', 62.40,
       'GILBERTO NUNES', '3.402.118-7', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Modelo = LPAD('BPR', 10, ' ')
                                                  AND p.Serie = LPAD('1', 5, ' ') AND p.Bilhete = '0000002101');
