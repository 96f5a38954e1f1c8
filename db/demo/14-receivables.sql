-- The contracts of service to other companies and partners: a public-body client of Morretes with
-- its residential and commercial addresses (the contract texts read the residential ones, the
-- operating company's too), one template per contract type, a pending service contract of the
-- operating company for the town hall, with its billing dates and no text yet, and an approved one
-- for the tourism client with its text, billing days and three titles handed over to the finance
-- system; "Faturamento › Contratos › Atendimento à terceiros e parceiros" and its four commands for
-- the demo profile and the administrator.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, Telefone1, Email, eCliente, PessoaClassificacaoCliente_Id)
SELECT 'Juridica', 'PREFEITURA MUNICIPAL DE MORRETES', 'PREFEITURA DE MORRETES', '(41) 3462-1233',
       'compras@morretes-demo.pr.gov.br', 1,
       (SELECT MIN(c.Id) FROM qbx.PessoaClassificacaoCliente c WHERE c.Descricao = 'Órgão público')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = 'PREFEITURA MUNICIPAL DE MORRETES');

INSERT INTO qbx.PessoaJuridica (Pessoa_Id, CNPJ, TipoPessoa, ePublico, InscricaoEstadual)
SELECT p.Id, '76.022.490/0001-29', 'MATRIZ', 1, 'ISENTO'
FROM qbx.Pessoa p
WHERE p.Nome = 'PREFEITURA MUNICIPAL DE MORRETES'
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaJuridica j WHERE j.Pessoa_Id = p.Id);

INSERT INTO qbx.PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Complemento, Bairro, CEP)
SELECT p.Id, v.Tipo, l.Id, v.Logradouro, v.Numero, v.Complemento, v.Bairro, v.CEP
FROM (SELECT 'PREFEITURA MUNICIPAL DE MORRETES' AS Nome, 'Residencial' AS Tipo, 6308 AS Localidade,
             'PRAÇA ROTARY' AS Logradouro, '12' AS Numero, NULL AS Complemento, 'CENTRO' AS Bairro,
             '83350000' AS CEP
      UNION ALL SELECT 'PREFEITURA MUNICIPAL DE MORRETES', 'Comercial', 6308, 'RUA XV DE NOVEMBRO', '90', 'PAÇO MUNICIPAL',
             'CENTRO', '83350000') AS v
JOIN qbx.Pessoa p ON p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = v.Nome)
JOIN qbx.Localidade l ON l.CodigoDNE = v.Localidade
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaEndereco x WHERE x.Pessoa_Id = p.Id AND x.Tipo = v.Tipo);

INSERT INTO qbx.PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Complemento, Bairro, CEP)
SELECT e.Pessoa_Id, 'Residencial', l.Id, 'RUA XV DE NOVEMBRO', '700', 'SALA 12', 'CENTRO', '80020310'
FROM qbx.PessoaEmpresa e
JOIN qbx.Localidade l ON l.CodigoDNE = 6117
WHERE e.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaEndereco x WHERE x.Pessoa_Id = e.Pessoa_Id AND x.Tipo = 'Residencial');

-- One template per contract type, each with a few values and the list its contracts carry.
INSERT INTO qbx.ModeloContrato (Descricao, Tipo, Contrato)
SELECT v.Descricao, v.Tipo,
       CONCAT('{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n',
              '\\pard\\qc\\b\\fs28 ', v.Titulo, ' N\\u186? <<<1.1.Numero_Contrato>>>\\b0\\fs20\\par\\par\r\n',
              '\\pard\\qj CONTRATADA: <<<1.2.2.Nome>>>, CNPJ <<<1.2.11.CNPJ>>>, com sede em <<<1.2.8.7.Cidade>>>-',
              '<<<1.2.8.8.UF>>>.\\par\r\n',
              'CONTRATANTE: <<<1.3.2.Nome>>>, CNPJ <<<1.3.12.1.CNPJ>>>, com sede em <<<1.3.8.7.Cidade>>>-',
              '<<<1.3.8.8.UF>>>.\\par\\par\r\n',
              'Valor: R$ <<<1.8.Valor>>> (<<<1.8.1.Valor_Extenso>>>), pago em <<<1.9.1.Descricao>>> por ',
              '<<<1.12.Documento_A_Emitir>>>.\\par\r\n',
              'Vig\\u234?ncia: de <<<1.13.Data_Emissao>>> a <<<1.7.Validade>>>.\\par\\par\r\n',
              '\\b ', v.Lista, '\\b0 <<<', v.Marcador, '>>>\\par\r\n',
              '\\pard\\qc <<<1.4.2.Nome>>>, <<<1.13.Data_Emissao>>>.\\par}')
FROM (SELECT 'CONTRATO DE PASSAGENS REQUISITADAS' AS Descricao, 'Passagem Requisitada' AS Tipo,
             'CONTRATO DE PASSAGENS REQUISITADAS' AS Titulo, 'Estados atendidos:' AS Lista,
             '2.1.Lista_UF_Contrato' AS Marcador
      UNION ALL SELECT 'ATENDIMENTO A TERCEIROS', 'Terceiros', 'CONTRATO DE PRESTA\\u199?\\u195?O DE SERVI\\u199?OS',
             'T\\u237?tulos:', '4.2.Lista_Contas_Receber'
      UNION ALL SELECT 'VENDAS POR PARCEIROS', 'Vendas Parceiros', 'CONTRATO DE VENDAS POR PARCEIRO',
             'T\\u237?tulos:', '4.2.Lista_Contas_Receber'
      UNION ALL SELECT 'VIAGEM ESPECIAL', 'Viagem Especial', 'CONTRATO DE VIAGEM ESPECIAL', 'Viagens:',
             '3.6.Lista_Viagens_Especiais'
      UNION ALL SELECT 'VENDA DE VEÍCULO', 'Venda de Veiculo', 'CONTRATO DE VENDA DE VE\\u205?CULO', 'Ve\\u237?culos:',
             '4.1.Lista_Veiculos_Vendidos'
      UNION ALL SELECT 'CLIENTE COM DESCONTO', 'Cliente com desconto', 'CONTRATO DE CLIENTE COM DESCONTO',
             'Estados atendidos:', '2.1.Lista_UF_Contrato') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.ModeloContrato m WHERE m.Descricao = v.Descricao);

-- The two service contracts of the operating company at the head office, numbered 1 and 2 among
-- the service contracts.
INSERT INTO qbx.Contrato (Numero, TipoContrato, StatusContrato, Emissao, ValidoAte, Seccionamento_Id_Responsavel,
                          Pessoa_Id_Empresa, Pessoa_Id_Cliente, TotalContrato, Acrescimo, Desconto, Complemento,
                          NumeroProcesso, Usuario_Id_Emitente, OpcaoFaturamento, DiasFatRequisicao, PlanoPagto_Id,
                          TipoDocumento_Id, AprovadoEm, Usuario_id_AprovadoPor, Obs)
SELECT v.Numero, 'Terceiros', v.Situacao, v.Emissao, v.Validade, (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0001'),
       (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = v.Cliente), v.Total, 0, 0, v.Complemento, v.Processo, 3,
       v.Opcao, 0, (SELECT MIN(p.Id) FROM qbx.PlanoPagto p WHERE p.Descricao = '30/60/90 DIAS NO BOLETO'), 3,
       v.AprovadoEm, v.AprovadoPor, v.Obs
FROM (SELECT 1 AS Numero, 'Pendente' AS Situacao, '2026-03-02' AS Emissao, '2027-03-01' AS Validade,
             'PREFEITURA MUNICIPAL DE MORRETES' AS Cliente, 36000.0000 AS Total, 'EMPENHO 0147/2026' AS Complemento,
             'PROCESSO 2026/0032' AS Processo, 'Data fixa' AS Opcao, NULL AS AprovadoEm, NULL AS AprovadoPor,
             'FRETAMENTO ESCOLAR DA REDE MUNICIPAL.' AS Obs
      UNION ALL SELECT 2, 'Aprovado', '2026-01-12', '2026-12-31', 'TURISMO SERRA DO MAR LTDA.', 4500.0000,
             NULL, NULL, 'Dia x de cada mês', '2026-01-13 09:30:00', 3, 'TRASLADOS DO TREM DA SERRA.') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Contrato c WHERE c.TipoContrato = 'Terceiros' AND c.Numero = v.Numero);

INSERT INTO qbx.FatDataFixa (Contrato_Id, DataFaturamento)
SELECT c.Id, v.Data
FROM (SELECT '2026-04-30' AS Data UNION ALL SELECT '2026-07-31' UNION ALL SELECT '2026-10-30') AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Terceiros' AND c.Numero = 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.FatDataFixa f WHERE f.Contrato_Id = c.Id);

INSERT INTO qbx.FatDiaMes (Contrato_Id, Dia)
SELECT c.Id, v.Dia
FROM (SELECT 10 AS Dia UNION ALL SELECT 25) AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Terceiros' AND c.Numero = 2
WHERE NOT EXISTS (SELECT 1 FROM qbx.FatDiaMes f WHERE f.Contrato_Id = c.Id);

-- The approved contract's text, as the merge of its template made it at approval.
UPDATE qbx.Contrato
   SET Contrato = CONCAT('{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n',
                         '\\pard\\qc\\b\\fs28 CONTRATO DE PRESTA\\\'c7\\\'c3O DE SERVI\\\'c7OS N\\\'ba 2\\b0\\fs20\\par\\par\r\n',
                         '\\pard\\qj CONTRATADA: Via\\\'e7\\\'e3o ZoriDiruvi Ltda., CNPJ 48.271.369/0001-65, com sede em ',
                         'Curitiba-PR.\\par\r\n',
                         'CONTRATANTE: TURISMO SERRA DO MAR LTDA., CNPJ 73.510.428/0001-58.\\par\\par\r\n',
                         'Valor: R$ 4,500.00 (QUATRO MIL E QUINHENTOS REAIS), pago em 30/60/90 DIAS NO BOLETO por ',
                         'BOLETO BANC\\\'c1RIO.\\par\r\n',
                         'Vig\\\'eancia: de 12/01/2026 a 31/12/2026.\\par\\par\r\n',
                         '\\b T\\\'edtulos:\\b0 \\Par\r\n',
                         '1 - \tTipo de documento: BOLETO BANC\\\'c1RIO\\Par\r\n\tVencimento: 10/02/2026\\Par\r\n',
                         '\tN\\\'famero: 2.2-1\\Par\r\n\tValor: R$ 1.500,00 \\Par\r\n\\Par\r\n',
                         '2 - \tTipo de documento: BOLETO BANC\\\'c1RIO\\Par\r\n\tVencimento: 10/03/2026\\Par\r\n',
                         '\tN\\\'famero: 2.2-2\\Par\r\n\tValor: R$ 1.500,00 \\Par\r\n\\Par\r\n',
                         '3 - \tTipo de documento: BOLETO BANC\\\'c1RIO\\Par\r\n\tVencimento: 10/04/2026\\Par\r\n',
                         '\tN\\\'famero: 2.2-3\\Par\r\n\tValor: R$ 1.500,00 \\Par\r\n\\Par\r\n',
                         '\\par\r\n\\pard\\qc Matriz, 12/01/2026.\\par}')
 WHERE TipoContrato = 'Terceiros' AND Numero = 2 AND Contrato IS NULL;

-- Its three bank-slip titles, active and handed over to the finance system.
INSERT INTO qbx.ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo, Pessoa_Id_Cliente, TipoDocumento_Id,
                              Seccionamento_Id_Responsavel, Contrato_Id, Historico, EnviadoZark)
SELECT v.Numero, '2026-01-13', v.Vencimento, 1500.0000, 1, c.Pessoa_Id_Cliente, 3, c.Seccionamento_Id_Responsavel, c.Id,
       'Título gerado automaticamente', 1
FROM (SELECT '2.2-1' AS Numero, '2026-02-10' AS Vencimento UNION ALL SELECT '2.2-2', '2026-03-10'
      UNION ALL SELECT '2.2-3', '2026-04-10') AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Terceiros' AND c.Numero = 2
WHERE NOT EXISTS (SELECT 1 FROM qbx.ContaReceber t WHERE t.Numero = v.Numero);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnucrContasaReceber' AS ObjName UNION ALL SELECT 'mnuNewAtendimentoTerceiros'
            UNION ALL SELECT 'actAprovarContTerceiros' UNION ALL SELECT 'actCancelarContTerceiros'
            UNION ALL SELECT 'actFinalizarContTerceiros' UNION ALL SELECT 'actVoltarPendenteContTerceiros') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The requisitioned-ticket contract "2026001" of the tourism client at its agency (0018), as its
-- screen shows it: its terms and monthly billing day, Paraná and Santa Catarina as its states, three
-- itineraries of line 00100 at the values "Filtrar" prices them with this year's fares (Ponta
-- Grossa - Florianópolis executive, Curitiba - Florianópolis sleeper, Ponta Grossa - Curitiba
-- executive) and its own agency as the one that serves it.
UPDATE qbx.Contrato
   SET TotalContrato = 15000.0000, TipoAcrescimo = 'Fatura', TipoDesconto = 'Fatura', eAgenciaTurismo = 1,
       TaxaAgenciamento = 2.0000, PercentualComissao = 10.0000, OpcaoFaturamento = 'Dia x de cada mês',
       PlanoPagto_Id = (SELECT MIN(p.Id) FROM qbx.PlanoPagto p WHERE p.Descricao = '30/60/90 DIAS NO BOLETO'),
       TipoDocumento_Id = 3, Complemento = 'EMPENHO 2026/0088'
 WHERE TipoContrato = 'Passagem Requisitada' AND Numero = 2026001 AND TotalContrato = 0;

INSERT INTO qbx.FatDiaMes (Contrato_Id, Dia)
SELECT c.Id, 5
FROM qbx.Contrato c
WHERE c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026001
  AND NOT EXISTS (SELECT 1 FROM qbx.FatDiaMes f WHERE f.Contrato_Id = c.Id);

INSERT INTO qbx.PassagemRequisitadaUF (Contrato_Id, UF_Id)
SELECT c.Id, u.Id
FROM qbx.Contrato c
JOIN qbx.UF u ON u.Sigla IN ('PR', 'SC')
WHERE c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026001
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemRequisitadaUF x WHERE x.Contrato_Id = c.Id)
ORDER BY u.Sigla;

INSERT INTO qbx.PassagemRequisitadaItinerario (Contrato_Id, Seccionamento_Id_Origem, Seccionamento_Id_Embarque,
                                               Seccionamento_Id_Destino, Seccionamento_Id_Desembarque, TipoVeiculo_Id,
                                               Quantidade, Valor, Parcial)
SELECT c.Id, o.Id, o.Id, d.Id, d.Id, t.Id, v.Quantidade, v.Valor, 0
FROM (SELECT 1 AS Ordem, '0010' AS Origem, '0017' AS Destino, '03' AS Categoria, 40 AS Quantidade, 141.9500 AS Valor
      UNION ALL SELECT 2, '0011', '0017', '05', 20, 166.0500
      UNION ALL SELECT 3, '0010', '0011', '03', 60, 29.0000) AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026001
JOIN qbx.Seccionamento o ON o.Codigo = v.Origem
JOIN qbx.Seccionamento d ON d.Codigo = v.Destino
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD = v.Categoria
WHERE NOT EXISTS (SELECT 1 FROM qbx.PassagemRequisitadaItinerario x WHERE x.Contrato_Id = c.Id)
ORDER BY v.Ordem;

INSERT INTO qbx.ContratoSeccionamento (Contrato_Id, Seccionamento_Id)
SELECT c.Id, c.Seccionamento_Id_Responsavel
FROM qbx.Contrato c
WHERE c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026001
  AND NOT EXISTS (SELECT 1 FROM qbx.ContratoSeccionamento x WHERE x.Contrato_Id = c.Id);

-- A pending client-discount contract of the town hall of Morretes at the head office: Paraná with
-- 50 tickets, and Ponta Grossa - Morretes at the current fare (value 0).
INSERT INTO qbx.Contrato (Numero, TipoContrato, StatusContrato, Emissao, ValidoAte, Seccionamento_Id_Responsavel,
                          Pessoa_Id_Empresa, Pessoa_Id_Cliente, TotalContrato, TipoAcrescimo, TipoDesconto, Complemento,
                          Usuario_Id_Emitente, Obs)
SELECT 1, 'Cliente com desconto', 'Pendente', '2026-02-02', '2027-02-01',
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0001'),
       (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'PREFEITURA MUNICIPAL DE MORRETES'), 0, 'Passagem', 'Passagem',
       'PROCESSO 2026/0051', 3, 'ESTUDANTES DA REDE MUNICIPAL.'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Contrato c WHERE c.TipoContrato = 'Cliente com desconto' AND c.Numero = 1);

INSERT INTO qbx.PassagemRequisitadaUF (Contrato_Id, UF_Id, Quantidade)
SELECT c.Id, u.Id, 50
FROM qbx.Contrato c
JOIN qbx.UF u ON u.Sigla = 'PR'
WHERE c.TipoContrato = 'Cliente com desconto' AND c.Numero = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemRequisitadaUF x WHERE x.Contrato_Id = c.Id);

INSERT INTO qbx.PassagemRequisitadaItinerario (Contrato_Id, Seccionamento_Id_Origem, Seccionamento_Id_Embarque,
                                               Seccionamento_Id_Destino, Seccionamento_Id_Desembarque, TipoVeiculo_Id,
                                               Quantidade, Valor, Parcial)
SELECT c.Id, o.Id, o.Id, d.Id, d.Id, t.Id, 50, 0, 0
FROM qbx.Contrato c
JOIN qbx.Seccionamento o ON o.Codigo = '0010'
JOIN qbx.Seccionamento d ON d.Codigo = '0012'
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD = '03'
WHERE c.TipoContrato = 'Cliente com desconto' AND c.Numero = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemRequisitadaItinerario x WHERE x.Contrato_Id = c.Id);

-- Requisitions of "2026001": typed items still to confirm, a confirmed and checked one, and one
-- generated at the agency (0018) holding two requisitioned tickets; its contract's requisitioned
-- tickets of type "02" in the legacy record: those two, a third still without a requisition (for
-- "Gerar requisições") and two that never reached the requisitioned tickets (for the processing).
INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT '02', 'Requisitada'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete WHERE Codigo = '02');

INSERT INTO qbx.Requisicao (Contrato_Id, Numero, NumeroManual, DataEmissao, Situacao, Tipo, Confirmada, Conferida)
SELECT c.Id, v.Numero, v.Manual, v.Emissao, 'Normal', 'Outros', v.Confirmada, v.Confirmada
FROM (SELECT NULL AS Numero, 'REQ-2026/0147' AS Manual, '2026-11-20' AS Emissao, 0 AS Confirmada
      UNION ALL SELECT NULL, 'REQ-2026/0120', '2026-10-02', 1
      UNION ALL SELECT '0018000001', NULL, '2026-12-01', 0) AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026001
WHERE NOT EXISTS (SELECT 1 FROM qbx.Requisicao r WHERE r.Contrato_Id = c.Id);

INSERT INTO qbx.RequisicaoItem (Requisicao_Id, Quantidade, Descricao, Tipo, Valor)
SELECT r.Id, v.Quantidade, v.Descricao, 'Serviços', v.Valor
FROM (SELECT 'REQ-2026/0147' AS Manual, 4 AS Quantidade,
             'PASSAGENS PONTA GROSSA X FLORIANÓPOLIS EXECUTIVO' AS Descricao, 141.9500 AS Valor
      UNION ALL SELECT 'REQ-2026/0147', 2, 'PASSAGENS CURITIBA X FLORIANÓPOLIS LEITO', 166.0500
      UNION ALL SELECT 'REQ-2026/0120', 10, 'PASSAGENS PONTA GROSSA X CURITIBA EXECUTIVO', 29.0000) AS v
JOIN qbx.Requisicao r ON r.NumeroManual = v.Manual
WHERE NOT EXISTS (SELECT 1 FROM qbx.RequisicaoItem x WHERE x.Requisicao_Id = r.Id)
ORDER BY v.Manual DESC, v.Quantidade DESC;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           Seguro, TaxaEmb, Pedagio, Balsa, NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD('REQ', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, '0018', '00100', '0010', '0017', '0010',
       '0017', '1', v.Venda, v.Venda, v.Venda, '07:00', '07:00', v.Poltrona, '1', '02', '03', 135.90, 2.80, 6.00, 0,
       0, v.Nome, v.Documento, 'N'
FROM (SELECT '0000970001' AS Bilhete, '2026-12-02' AS Venda, '30' AS Poltrona, 'GUSTAVO RAMOS' AS Nome,
             '5.220.114-7' AS Documento
      UNION ALL SELECT '0000970002', '2026-12-02', '31', 'HELENA PRADO', '3.871.209-5'
      UNION ALL SELECT '0000970003', '2026-12-09', '30', 'IGOR TEIXEIRA', '6.034.558-1'
      UNION ALL SELECT '0000970004', '2026-12-12', '32', 'JULIA NOGUEIRA', '2.946.730-8'
      UNION ALL SELECT '0000970005', '2026-12-12', '33', 'KLEBER FONSECA', '8.115.402-6') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                  WHERE p.Codigo = '00001' AND p.Modelo = LPAD('REQ', 10, ' ') AND p.Bilhete = v.Bilhete)
ORDER BY v.Bilhete;

INSERT INTO qbx.PassagemTemp (Contrato_Id, Requisicao_Id, PassagemRequisitadaItinerario_Id, A50Codigo, A50cEmpresa,
                              A50cModelo, A50cSerie, A50cBilhete, A50cCodOrig, A50cCodDes, A50cCodEmb, A50cCodDesemb,
                              A50cCodLin, A50cCodAgExt, A50nTarifa, Seguro, Adicionais, TaxaEmbarque, ValorDesconto,
                              ValorAcrescimo, DataVenda, Situacao)
SELECT c.Id, r.Id, i.Id, p.Codigo, p.Empresa, p.Modelo, p.Serie, p.Bilhete, p.CodOrig, p.CodDes, p.CodEmb, p.Desemb,
       p.CodLin, p.CodAgExt, p.Tarifa, p.Seguro, IFNULL(p.Balsa, 0) + IFNULL(p.Pedagio, 0), p.TaxaEmb, 0, 0, p.Venda,
       'Normal'
FROM RoDaz.MVDQA50 p
JOIN qbx.Contrato c ON c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026001
JOIN qbx.PassagemRequisitadaItinerario i
  ON i.Id = (SELECT MIN(x.Id) FROM qbx.PassagemRequisitadaItinerario x WHERE x.Contrato_Id = c.Id)
LEFT JOIN qbx.Requisicao r ON r.Numero = '0018000001' AND p.Bilhete IN ('0000970001', '0000970002')
WHERE p.Codigo = '00001' AND p.Modelo = LPAD('REQ', 10, ' ')
  AND p.Bilhete IN ('0000970001', '0000970002', '0000970003')
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemTemp t WHERE t.A50Codigo = p.Codigo AND t.A50cBilhete = p.Bilhete)
ORDER BY p.Bilhete;

-- "Faturamento › Contratos › Passagem requisitada" and "› Cliente com desconto", "Faturas ›
-- Cadastrar requisições" and "Alp requisitada › Consultar requisições", with the contracts'
-- commands, the itinerary's value and the requisition's issue date, for the demo profile and the
-- administrator's profile.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnucrContasaReceber' AS ObjName UNION ALL SELECT 'mnuNewPassagemRequisitada'
            UNION ALL SELECT 'mniContClienteDescontos' UNION ALL SELECT 'mniCadRequisicao'
            UNION ALL SELECT 'mniConsultaRequisicoes'
            UNION ALL SELECT 'actAprovarContPassagemRequisitada' UNION ALL SELECT 'actCancelarContPassagemRequisitada'
            UNION ALL SELECT 'actFinalizarContPassagemRequisitada'
            UNION ALL SELECT 'actVoltarPendenteContPassagemRequisitada'
            UNION ALL SELECT 'actAlterarValorItinerarioPassagem'
            UNION ALL SELECT 'actAprovarContClienteDesconto' UNION ALL SELECT 'actCancelarContClienteDesconto'
            UNION ALL SELECT 'actFinalizarContClienteDesconto' UNION ALL SELECT 'actVoltarPendenteContClienteDesconto'
            UNION ALL SELECT 'actAlterarDataEmissaoRequisicao') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Invoices: the service contract 3 and the requisitioned-ticket contract 2026002 of the tourism
-- client, billed every 0 days by the 30/60/90 plan on bank slips, with checked requisitions. Of the
-- service contract, invoice 1 approved with its three titles active and handed to the finance
-- system, invoice 2 pending with its titles inactive, invoice 3 cancelled (its requisition free
-- again), and two requisitions that "Gerar faturas" bills; of the requisitioned-ticket contract,
-- invoice 1 approved and invoice 2 pending. Invoice 1 of the services went to the agency 0018 in
-- a shipment. "Faturamento › Faturas" (both screens), "Alp requisitada › Consultar faturas" and
-- the invoice commands for the demo profile and the administrator's profile.
INSERT INTO qbx.Contrato (Numero, TipoContrato, StatusContrato, Emissao, ValidoAte, Seccionamento_Id_Responsavel,
                          Pessoa_Id_Empresa, Pessoa_Id_Cliente, TotalContrato, Acrescimo, Desconto, Usuario_Id_Emitente,
                          OpcaoFaturamento, DiasFatRequisicao, PlanoPagto_Id, TipoDocumento_Id, TipoAcrescimo,
                          TipoDesconto, TaxaAgenciamento, AprovadoEm, Usuario_id_AprovadoPor, Obs)
SELECT v.Numero, v.Tipo, 'Aprovado', '2026-01-05', '2026-12-31',
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0001'),
       (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'TURISMO SERRA DO MAR LTDA.'), 0, 0, 0, 3,
       'A cada x dias', 0, (SELECT MIN(p.Id) FROM qbx.PlanoPagto p WHERE p.Descricao = '30/60/90 DIAS NO BOLETO'), 3,
       'Fatura', 'Fatura', 0, '2026-01-05 10:00:00', 3, v.Obs
FROM (SELECT 3 AS Numero, 'Terceiros' AS Tipo, 'TRASLADOS DE GRUPOS AO PORTO DE PARANAGUÁ.' AS Obs
      UNION ALL SELECT 2026002, 'Passagem Requisitada', 'PASSAGENS DOS GUIAS DE TURISMO.') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Contrato c WHERE c.TipoContrato = v.Tipo AND c.Numero = v.Numero);

INSERT INTO qbx.Requisicao (Contrato_Id, NumeroManual, DataEmissao, Situacao, Tipo, Confirmada, Conferida)
SELECT c.Id, v.Manual, v.Emissao, 'Normal', 'Outros', 1, 1
FROM (SELECT 'Terceiros' AS Tipo, 3 AS Contrato, 'FAT-TRM-01' AS Manual, '2026-01-10' AS Emissao
      UNION ALL SELECT 'Terceiros', 3, 'FAT-TRM-02', '2026-02-10'
      UNION ALL SELECT 'Terceiros', 3, 'FAT-TRM-03', '2026-02-20'
      UNION ALL SELECT 'Terceiros', 3, 'FAT-TRM-04', '2026-03-02'
      UNION ALL SELECT 'Terceiros', 3, 'FAT-TRM-05', '2026-03-09'
      UNION ALL SELECT 'Passagem Requisitada', 2026002, 'FAT-GUI-01', '2026-01-20'
      UNION ALL SELECT 'Passagem Requisitada', 2026002, 'FAT-GUI-02', '2026-02-20') AS v
JOIN qbx.Contrato c ON c.TipoContrato = v.Tipo AND c.Numero = v.Contrato
WHERE NOT EXISTS (SELECT 1 FROM qbx.Requisicao r WHERE r.NumeroManual = v.Manual)
ORDER BY v.Manual;

INSERT INTO qbx.RequisicaoItem (Requisicao_Id, Quantidade, Descricao, Tipo, Valor)
SELECT r.Id, v.Quantidade, v.Descricao, 'Serviços', v.Valor
FROM (SELECT 'FAT-TRM-01' AS Manual, 1 AS Quantidade, 'TRASLADO CURITIBA X PARANAGUÁ - GRUPO' AS Descricao,
             1200.0000 AS Valor
      UNION ALL SELECT 'FAT-TRM-02', 2, 'TRASLADO MORRETES X PARANAGUÁ', 350.0000
      UNION ALL SELECT 'FAT-TRM-03', 1, 'TRASLADO DE BAGAGENS', 90.0000
      UNION ALL SELECT 'FAT-TRM-04', 5, 'TRASLADO PORTO X CENTRO HISTÓRICO', 100.0000
      UNION ALL SELECT 'FAT-TRM-05', 1, 'TRASLADO CURITIBA X MORRETES', 250.0000
      UNION ALL SELECT 'FAT-GUI-01', 2, 'PASSAGENS PONTA GROSSA X FLORIANÓPOLIS EXECUTIVO', 141.9500
      UNION ALL SELECT 'FAT-GUI-02', 1, 'PASSAGENS CURITIBA X FLORIANÓPOLIS LEITO', 166.0500) AS v
JOIN qbx.Requisicao r ON r.NumeroManual = v.Manual
WHERE NOT EXISTS (SELECT 1 FROM qbx.RequisicaoItem i WHERE i.Requisicao_Id = r.Id);

INSERT INTO qbx.Fatura (Numero, TipoNumeracao, DataFatura, ValorTotal, StatusFatura, Contrato_Id, PlanoPagto_Id,
                        TipoDocumento_Id, AprovadoEm, Usuario_Id_AprovadoPor)
SELECT v.Numero, v.Tipo, v.Data, v.Total, v.Situacao, c.Id, c.PlanoPagto_Id, c.TipoDocumento_Id, v.AprovadoEm,
       IF(v.AprovadoEm IS NULL, NULL, 1)
FROM (SELECT 'Terceiros' AS Tipo, 3 AS Contrato, 1 AS Numero, '2026-02-01' AS Data, 1200.0000 AS Total,
             'Aprovada' AS Situacao, '2026-02-01 11:00:00' AS AprovadoEm
      UNION ALL SELECT 'Terceiros', 3, 2, '2026-03-01', 700.0000, 'Pendente', NULL
      UNION ALL SELECT 'Terceiros', 3, 3, '2026-03-01', 90.0000, 'Cancelada', '2026-03-01 15:00:00'
      UNION ALL SELECT 'Passagem Requisitada', 2026002, 1, '2026-02-01', 283.9000, 'Aprovada', '2026-02-02 09:00:00'
      UNION ALL SELECT 'Passagem Requisitada', 2026002, 2, '2026-03-01', 166.0500, 'Pendente', NULL) AS v
JOIN qbx.Contrato c ON c.TipoContrato = v.Tipo AND c.Numero = v.Contrato
WHERE NOT EXISTS (SELECT 1 FROM qbx.Fatura f WHERE f.TipoNumeracao = v.Tipo AND f.Numero = v.Numero)
ORDER BY v.Tipo = 'Passagem Requisitada', v.Numero;

INSERT INTO qbx.FaturaItem (Fatura_Id, Requisicao_Id)
SELECT f.Id, r.Id
FROM (SELECT 'Terceiros' AS Tipo, 1 AS Numero, 'FAT-TRM-01' AS Manual
      UNION ALL SELECT 'Terceiros', 2, 'FAT-TRM-02'
      UNION ALL SELECT 'Terceiros', 3, 'FAT-TRM-03'
      UNION ALL SELECT 'Passagem Requisitada', 1, 'FAT-GUI-01'
      UNION ALL SELECT 'Passagem Requisitada', 2, 'FAT-GUI-02') AS v
JOIN qbx.Fatura f ON f.TipoNumeracao = v.Tipo AND f.Numero = v.Numero
JOIN qbx.Requisicao r ON r.NumeroManual = v.Manual
WHERE NOT EXISTS (SELECT 1 FROM qbx.FaturaItem i WHERE i.Fatura_Id = f.Id);

-- Each invoice's three titles by the plan's shares (the remainder on the first), numbered by the
-- type's position, the invoice's number and the instalment.
INSERT INTO qbx.ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo, Pessoa_Id_Cliente, TipoDocumento_Id,
                              Seccionamento_Id_Responsavel, Contrato_Id, Fatura_Id, Historico, EnviadoZark)
SELECT CONCAT(CAST(c.TipoContrato AS UNSIGNED), '.', f.Numero, '-', v.Parcela), f.DataFatura,
       DATE_ADD(f.DataFatura, INTERVAL v.Prazo DAY), v.Valor, v.Ativo, c.Pessoa_Id_Cliente, 3,
       c.Seccionamento_Id_Responsavel, c.Id, f.Id, 'Título gerado automaticamente.', v.Ativo
FROM (SELECT 'Terceiros' AS Tipo, 1 AS Numero, 1 AS Parcela, 30 AS Prazo, 399.9600 AS Valor, 1 AS Ativo
      UNION ALL SELECT 'Terceiros', 1, 2, 60, 399.9600, 1
      UNION ALL SELECT 'Terceiros', 1, 3, 90, 400.0800, 1
      UNION ALL SELECT 'Terceiros', 2, 1, 30, 233.3100, 0
      UNION ALL SELECT 'Terceiros', 2, 2, 60, 233.3100, 0
      UNION ALL SELECT 'Terceiros', 2, 3, 90, 233.3800, 0
      UNION ALL SELECT 'Terceiros', 3, 1, 30, 29.9900, 0
      UNION ALL SELECT 'Terceiros', 3, 2, 60, 30.0000, 0
      UNION ALL SELECT 'Terceiros', 3, 3, 90, 30.0100, 0
      UNION ALL SELECT 'Passagem Requisitada', 1, 1, 30, 94.6300, 1
      UNION ALL SELECT 'Passagem Requisitada', 1, 2, 60, 94.6200, 1
      UNION ALL SELECT 'Passagem Requisitada', 1, 3, 90, 94.6500, 1
      UNION ALL SELECT 'Passagem Requisitada', 2, 1, 30, 55.3500, 0
      UNION ALL SELECT 'Passagem Requisitada', 2, 2, 60, 55.3400, 0
      UNION ALL SELECT 'Passagem Requisitada', 2, 3, 90, 55.3600, 0) AS v
JOIN qbx.Fatura f ON f.TipoNumeracao = v.Tipo AND f.Numero = v.Numero
JOIN qbx.Contrato c ON c.Id = f.Contrato_Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.ContaReceber t WHERE t.Fatura_Id = f.Id AND t.Numero =
                  CONCAT(CAST(c.TipoContrato AS UNSIGNED), '.', f.Numero, '-', v.Parcela));

INSERT INTO qbx.FaturaCancel (Usuario_Id, Fatura_Id, DataCancel, HoraCancel, Obs)
SELECT 1, f.Id, '2026-03-01', '15:00:00', 'SERVIÇO NÃO PRESTADO NO PERÍODO.'
FROM qbx.Fatura f
WHERE f.TipoNumeracao = 'Terceiros' AND f.Numero = 3
  AND NOT EXISTS (SELECT 1 FROM qbx.FaturaCancel x WHERE x.Fatura_Id = f.Id);

INSERT INTO qbx.RemessaFatura (Seccionamento_Id_Origem, Seccionamento_Id_Destino, Pessoa_Id_Destino, DataRemessa,
                               HoraRemessa, Observacao)
SELECT o.Id, d.Id, (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'TURISMO SERRA DO MAR LTDA.'), '2026-02-02',
       '14:30:00', 'FATURA IMPRESSA ENVIADA PELO MALOTE.'
FROM qbx.Seccionamento o
JOIN qbx.Seccionamento d ON d.Codigo = '0018'
WHERE o.Codigo = '0001'
  AND NOT EXISTS (SELECT 1 FROM qbx.RemessaFatura r WHERE r.Observacao = 'FATURA IMPRESSA ENVIADA PELO MALOTE.');

INSERT INTO qbx.RemessaFaturaItem (RemessaFatura_Id, Fatura_Id)
SELECT r.Id, f.Id
FROM qbx.RemessaFatura r
JOIN qbx.Fatura f ON f.TipoNumeracao = 'Terceiros' AND f.Numero = 1
WHERE r.Observacao = 'FATURA IMPRESSA ENVIADA PELO MALOTE.'
  AND NOT EXISTS (SELECT 1 FROM qbx.RemessaFaturaItem i WHERE i.Fatura_Id = f.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnucrContasaReceber' AS ObjName UNION ALL SELECT 'mnuFatRequisitada'
            UNION ALL SELECT 'mnuFatTerceiros' UNION ALL SELECT 'mniConsFaturas'
            UNION ALL SELECT 'actAprovarFatura' UNION ALL SELECT 'actCancelarFatura'
            UNION ALL SELECT 'actVoltarPendenteFatura' UNION ALL SELECT 'actCancelarRestaurarRequisicao'
            UNION ALL SELECT 'mniAlpRequisitadaFaturamento' UNION ALL SELECT 'mniConsultaAlpRequisitadaFat') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- A counter receipt of the first title 2.2-1 of service contract 2: 1,000.00 in cash and a cheque of
-- 400.00 against its 1,500.00, the shortfall of 100.00 left as the balance title "Acerto de
-- recebimento", open.
INSERT INTO qbx.ContaRecebimento (DataLancamento, HoraLancamento, Usuario_Id, Desconto, Acrescimo)
SELECT '2026-02-10', '10:15:00', 1, 0, 0
FROM qbx.ContaReceber t
JOIN qbx.Contrato c ON c.Id = t.Contrato_Id AND c.TipoContrato = 'Terceiros' AND c.Numero = 2
WHERE t.Numero = '2.2-1' AND t.ContaRecebimento_Id IS NULL;

UPDATE qbx.ContaReceber t
  JOIN qbx.Contrato c ON c.Id = t.Contrato_Id AND c.TipoContrato = 'Terceiros' AND c.Numero = 2
   SET t.ContaRecebimento_Id = (SELECT MAX(r.Id) FROM qbx.ContaRecebimento r WHERE r.DataLancamento = '2026-02-10'
                                                                            AND r.HoraLancamento = '10:15:00'),
       t.DataRecebimento = '2026-02-10', t.DataCaixa = '2026-02-10'
 WHERE t.Numero = '2.2-1' AND t.ContaRecebimento_Id IS NULL;

INSERT INTO qbx.ContaRecebimentoItem (ContaRecebimento_Id, DataRecebimento, Documento, Numero, Observacao, Valor)
SELECT t.ContaRecebimento_Id, '2026-02-10', d.Documento, d.Numero, NULL, d.Valor
FROM qbx.ContaReceber t
JOIN qbx.Contrato c ON c.Id = t.Contrato_Id AND c.TipoContrato = 'Terceiros' AND c.Numero = 2
JOIN (SELECT 'Dinheiro' AS Documento, NULL AS Numero, 1000.0000 AS Valor
      UNION ALL SELECT 'Cheque', '000187', 400.0000) AS d
WHERE t.Numero = '2.2-1' AND t.ContaRecebimento_Id IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ContaRecebimentoItem i WHERE i.ContaRecebimento_Id = t.ContaRecebimento_Id);

INSERT INTO qbx.ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo, Pessoa_Id_Cliente, TipoDocumento_Id,
                              Seccionamento_Id_Responsavel, Historico, ContaRecebimento_Id_Origem)
SELECT '', '2026-02-10', '2026-03-10', 100.0000, 1, t.Pessoa_Id_Cliente, t.TipoDocumento_Id,
       t.Seccionamento_Id_Responsavel, 'Acerto de recebimento', t.ContaRecebimento_Id
FROM qbx.ContaReceber t
JOIN qbx.Contrato c ON c.Id = t.Contrato_Id AND c.TipoContrato = 'Terceiros' AND c.Numero = 2
WHERE t.Numero = '2.2-1' AND t.ContaRecebimento_Id IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ContaReceber s WHERE s.ContaRecebimento_Id_Origem = t.ContaRecebimento_Id);

UPDATE qbx.ContaReceber SET Numero = CAST(Id AS CHAR) WHERE Numero = '' AND Historico = 'Acerto de recebimento';

-- Titles typed at the counter for the receivables query, dated from the day the demo is loaded:
-- for the sightseeing client (class "Cliente padrão": 5 days of grace, 2 % a month) at the head
-- office two titles overdue by three weeks and one due next month, one marked doubtful and one 90
-- days late, which the list puts in the doubtful group, and one already paid; for the town hall
-- one overdue title at the Rua XV agency. "Consulta e recebimento de títulos" lists them with
-- their interest to "Pagamento em:", and two of the overdue ones are received there.
INSERT INTO qbx.ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo, Pessoa_Id_Cliente, TipoDocumento_Id,
                              Seccionamento_Id_Responsavel, Historico, Duvidoso)
SELECT v.Numero, DATE_ADD(CURRENT_DATE, INTERVAL v.Lancado DAY), DATE_ADD(CURRENT_DATE, INTERVAL v.Vence DAY),
       v.Valor, 1, (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = v.Cliente AND p.eCliente = 1),
       (SELECT MIN(d.Id) FROM qbx.TipoDocumento d WHERE d.Descricao = v.Documento),
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = v.Secao), v.Historico, v.Duvidoso
FROM (SELECT 'CX-7001' AS Numero, -50 AS Lancado, -21 AS Vence, 850.0000 AS Valor,
             'TURISMO SERRA DO MAR LTDA.' AS Cliente, 'CHEQUE PRÉ-DATADO' AS Documento, '0001' AS Secao,
             'Fretamento de março' AS Historico, 0 AS Duvidoso
      UNION ALL SELECT 'CX-7002', -45, -20, 420.5000, 'TURISMO SERRA DO MAR LTDA.', 'CHEQUE PRÉ-DATADO', '0001',
             'Passagens de grupo', 0
      UNION ALL SELECT 'CX-7003', -10, 30, 1200.0000, 'TURISMO SERRA DO MAR LTDA.', 'CHEQUE PRÉ-DATADO', '0001',
             'Fretamento de abril', 0
      UNION ALL SELECT 'CX-7004', -40, 10, 300.0000, 'TURISMO SERRA DO MAR LTDA.', 'CHEQUE PRÉ-DATADO', '0001',
             'Cobrança em negociação', 1
      UNION ALL SELECT 'CX-7005', -120, -90, 640.0000, 'TURISMO SERRA DO MAR LTDA.', 'CHEQUE PRÉ-DATADO', '0001',
             'Excursão escolar', 0
      UNION ALL SELECT 'CX-7006', -60, -30, 250.0000, 'TURISMO SERRA DO MAR LTDA.', 'CHEQUE PRÉ-DATADO', '0001',
             'Passagens de funcionários', 0
      UNION ALL SELECT 'CX-7007', -40, -15, 980.0000, 'PREFEITURA MUNICIPAL DE MORRETES', 'BOLETO BANCÁRIO', '0002',
             'Transporte de eventos', 0) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.ContaReceber t WHERE t.Numero = v.Numero);

-- CX-7006 paid at the counter on its due day, in cash.
INSERT INTO qbx.ContaRecebimento (DataLancamento, HoraLancamento, Usuario_Id, Desconto, Acrescimo)
SELECT t.DataVencimento, '16:40:00', 1, 0, 0
FROM qbx.ContaReceber t
WHERE t.Numero = 'CX-7006' AND t.ContaRecebimento_Id IS NULL;

UPDATE qbx.ContaReceber t
   SET t.ContaRecebimento_Id = (SELECT MAX(r.Id) FROM qbx.ContaRecebimento r WHERE r.DataLancamento = t.DataVencimento
                                                                            AND r.HoraLancamento = '16:40:00'),
       t.DataRecebimento = t.DataVencimento, t.DataCaixa = t.DataVencimento
 WHERE t.Numero = 'CX-7006' AND t.ContaRecebimento_Id IS NULL;

INSERT INTO qbx.ContaRecebimentoItem (ContaRecebimento_Id, DataRecebimento, Documento, Numero, Observacao, Valor)
SELECT t.ContaRecebimento_Id, t.DataRecebimento, 'Dinheiro', NULL, 'Pago no caixa da matriz', 250.0000
FROM qbx.ContaReceber t
WHERE t.Numero = 'CX-7006' AND t.ContaRecebimento_Id IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ContaRecebimentoItem i WHERE i.ContaRecebimento_Id = t.ContaRecebimento_Id);

-- "Consulta e recebimento de títulos" and "Títulos" with their commands for the demo profile and
-- the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnucrContasaReceber' AS ObjName UNION ALL SELECT 'mniConsultaRecebimento'
            UNION ALL SELECT 'actReceberContas' UNION ALL SELECT 'actReceberContasMenor'
            UNION ALL SELECT 'actTituloDuvidoso' UNION ALL SELECT 'actGerarRemessa'
            UNION ALL SELECT 'actBaixarTituloZark' UNION ALL SELECT 'mniCadContaReceber'
            UNION ALL SELECT 'actAlterarLancamento' UNION ALL SELECT 'actAlterarVencimento'
            UNION ALL SELECT 'actAlterarDataCaixa' UNION ALL SELECT 'actEstornarRecebimento') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Two occurrence documents of the counter: a cash shortage (money leaving) and a cash surplus
-- (money entering), which "Documento financeiro ( Ocorrência )" lists.
INSERT INTO qbx.DocumentoFinanceiro (Descricao, TipoMovimento, TipoDocumento)
SELECT v.Descricao, v.Movimento, 'Ocorrência'
FROM (SELECT 'QUEBRA DE CAIXA' AS Descricao, 'Saída' AS Movimento
      UNION ALL SELECT 'SOBRA DE CAIXA', 'Entrada') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.DocumentoFinanceiro d WHERE d.Descricao = v.Descricao);

-- Requisitioned vouchers (ALP) of "2026001" against its checked requisition REQ-2026/0120: 26001
-- with two passengers from Ponta Grossa to Florianópolis (its ticket of GUSTAVO RAMOS later
-- refunded, a credit of the client), 26002 of an elderly passenger (half fare) and 26003 from Ponta
-- Grossa to Curitiba, free to invoice; 26004 already on a pending ALP invoice with its titles.
INSERT INTO qbx.Alp (Numero, Tipo, Emissor, Informatizada, Confirmada, Requisicao_Id, DataOperacao, Idoso,
                     Seccionamento_Id_AgenciaEmitente, Pessoa_Id_Cliente, Obs)
SELECT v.Numero, 'Requisitada', 'Dorvale', 1, 1, r.Id, v.Operacao, v.Idoso, c.Seccionamento_Id_Responsavel,
       c.Pessoa_Id_Cliente, 'DEMO ALP REQUISITADA'
FROM (SELECT 26001 AS Numero, '2026-12-02' AS Operacao, 0 AS Idoso
      UNION ALL SELECT 26002, '2026-12-05', 1
      UNION ALL SELECT 26003, '2026-12-09', 0
      UNION ALL SELECT 26004, '2026-11-25', 0) AS v
JOIN qbx.Requisicao r ON r.NumeroManual = 'REQ-2026/0120'
JOIN qbx.Contrato c ON c.Id = r.Contrato_Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp a WHERE a.Tipo = 'Requisitada' AND a.Numero = v.Numero)
ORDER BY v.Numero;

INSERT INTO qbx.AlpPassagem (ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade, Seccionamento_Id_Origem,
                             Seccionamento_Id_Destino)
SELECT a.Id, v.Tarifa, v.Seguro, v.Taxa, v.Quantidade, o.Id, d.Id
FROM (SELECT 26001 AS Numero, 135.90 AS Tarifa, 2.80 AS Seguro, 6.00 AS Taxa, 2 AS Quantidade, '0010' AS Origem,
             '0017' AS Destino
      UNION ALL SELECT 26002, 135.90, 2.80, 6.00, 1, '0010', '0017'
      UNION ALL SELECT 26003, 29.00, 1.20, 3.50, 3, '0010', '0011'
      UNION ALL SELECT 26004, 29.00, 1.20, 3.50, 2, '0010', '0011') AS v
JOIN qbx.Alp a ON a.Tipo = 'Requisitada' AND a.Numero = v.Numero
JOIN qbx.Seccionamento o ON o.Codigo = v.Origem
JOIN qbx.Seccionamento d ON d.Codigo = v.Destino
WHERE NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem x WHERE x.ALP_Id = a.Id);

INSERT INTO qbx.AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id)
SELECT p.Id, b.Id
FROM qbx.Alp a
JOIN qbx.AlpPassagem p ON p.ALP_Id = a.Id
JOIN RoDaz.MVDQA50 b ON b.Codigo = '00001' AND b.Modelo = LPAD('REQ', 10, ' ') AND b.Bilhete IN ('0000970001',
                                                                                                  '0000970002')
WHERE a.Tipo = 'Requisitada' AND a.Numero = 26001
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagemEmitida x WHERE x.MVDQA50_Id = b.Id);

INSERT INTO qbx.DevolucaoPassagem (Numero, DataOperacao, Seccionamento_Id_AgenciaEmitente, Pessoa_Id_Cliente,
                                   Situacao, Confirmada)
SELECT 26001, '2026-12-03', c.Seccionamento_Id_Responsavel, c.Pessoa_Id_Cliente, 'Confirmada', 1
FROM qbx.Contrato c
WHERE c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026001
  AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagem d WHERE d.Numero = 26001);

INSERT INTO qbx.DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id, ValorDinheiro, ValorCredito)
SELECT d.Id, b.Id, 0, 144.70
FROM qbx.DevolucaoPassagem d
JOIN RoDaz.MVDQA50 b ON b.Codigo = '00001' AND b.Modelo = LPAD('REQ', 10, ' ') AND b.Bilhete = '0000970001'
WHERE d.Numero = 26001
  AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemItem x WHERE x.DevolucaoPassagem_Id = d.Id);

-- The pending ALP invoice of 26004 (2 × (29,00 + 1,20 + 3,50) + 2 × 2,00 of agency fee = 71,40),
-- numbered in the type's sequence, with its three titles of the contract's plan, inactive.
INSERT INTO qbx.Fatura (Numero, TipoNumeracao, DataFatura, ValorTotal, StatusFatura, Contrato_Id, PlanoPagto_Id,
                        TipoDocumento_Id)
SELECT (SELECT IFNULL(MAX(f.Numero), 0) + 1 FROM qbx.Fatura f WHERE f.TipoNumeracao = 'Passagem Requisitada'),
       'Passagem Requisitada', '2026-12-10', 71.40, 'Pendente', c.Id, c.PlanoPagto_Id, c.TipoDocumento_Id
FROM qbx.Contrato c
WHERE c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026001
  AND NOT EXISTS (SELECT 1 FROM qbx.RequisitadaFaturaItem i JOIN qbx.Alp a ON a.Id = i.ALP_Id
                   WHERE a.Tipo = 'Requisitada' AND a.Numero = 26004);

INSERT INTO qbx.RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id)
SELECT (SELECT MAX(f.Id) FROM qbx.Fatura f WHERE f.TipoNumeracao = 'Passagem Requisitada' AND f.ValorTotal = 71.40
          AND f.DataFatura = '2026-12-10'), a.Id
FROM qbx.Alp a
WHERE a.Tipo = 'Requisitada' AND a.Numero = 26004
  AND NOT EXISTS (SELECT 1 FROM qbx.RequisitadaFaturaItem i WHERE i.ALP_Id = a.Id);

INSERT INTO qbx.ContaReceber (Contrato_Id, Fatura_Id, Seccionamento_Id_Responsavel, Pessoa_Id_Cliente,
                              TipoDocumento_Id, Numero, DataLancamento, DataVencimento, Valor, Historico, Ativo)
SELECT f.Contrato_Id, f.Id, c.Seccionamento_Id_Responsavel, c.Pessoa_Id_Cliente, f.TipoDocumento_Id,
       CONCAT(CAST(c.TipoContrato AS UNSIGNED), '.', f.Numero, '-', v.Parcela), '2026-12-10',
       DATE_ADD('2026-12-10', INTERVAL v.Prazo DAY), v.Valor, 'Título gerado automaticamente', 0
FROM (SELECT 1 AS Parcela, 30 AS Prazo, 23.80 AS Valor UNION ALL SELECT 2, 60, 23.80
      UNION ALL SELECT 3, 90, 23.80) AS v
JOIN qbx.RequisitadaFaturaItem i ON TRUE
JOIN qbx.Alp a ON a.Id = i.ALP_Id AND a.Tipo = 'Requisitada' AND a.Numero = 26004
JOIN qbx.Fatura f ON f.Id = i.RequisitadaFatura_Id
JOIN qbx.Contrato c ON c.Id = f.Contrato_Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.ContaReceber t WHERE t.Fatura_Id = f.Id)
ORDER BY v.Parcela;

-- Charter contracts ("Viagem especial") of the tourism client at the head office: number 1
-- approved, Curitiba - Florianópolis round trip and Curitiba - Joinville one way at 3,50 per km,
-- its two titles active; number 2 pending (a section's pending contract, offered when the screen
-- opens), one trip Ponta Grossa - Curitiba and its title.
INSERT INTO qbx.Contrato (Numero, TipoContrato, StatusContrato, Emissao, ValidoAte, Seccionamento_Id_Responsavel,
                          Pessoa_Id_Empresa, Pessoa_Id_Cliente, TotalContrato, Usuario_Id_Emitente, AprovadoEm,
                          Usuario_id_AprovadoPor, DataCaixa, PlanoPagto_Id, TipoDocumento_Id)
SELECT v.Numero, 'Viagem Especial', v.Situacao, v.Emissao, '2026-12-31',
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0001'),
       (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'TURISMO SERRA DO MAR LTDA.'), v.Total, 1,
       IF(v.Situacao = 'Aprovado', '2026-11-05 10:00:00', NULL), IF(v.Situacao = 'Aprovado', 1, NULL), v.Emissao,
       (SELECT MIN(p.Id) FROM qbx.PlanoPagto p), 3
FROM (SELECT 1 AS Numero, 'Aprovado' AS Situacao, '2026-11-04' AS Emissao, 2800.0000 AS Total
      UNION ALL SELECT 2, 'Pendente', '2026-12-15', 420.0000) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Contrato c WHERE c.TipoContrato = 'Viagem Especial' AND c.Numero = v.Numero);

INSERT INTO qbx.ViagemEspecial (Contrato_Id, Tipo, eCortesia, ValorKm, ValorKmExcedente, ValorDiaExcedente)
SELECT c.Id, 'Informatizado', 0, 3.5, 4.2, 350
FROM qbx.Contrato c
WHERE c.TipoContrato = 'Viagem Especial' AND c.Numero IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemEspecial v WHERE v.Contrato_Id = c.Id);

INSERT INTO qbx.ViagemEspecialViagens (ViagemEspecial_Id, Localidade_Id_Origem, DescricaoOrigem, Localidade_Id_Destino,
                                       DescricaoDestino, ViaIda, ViaVolta, DataViagem, HoraSaida, IdaVolta,
                                       DataRetorno, HoraRetorno, KmTotal, Valor, TipoVeiculo_Id, AnoFabricacao,
                                       Lotacao, ADisposicao, StatusViagem)
SELECT ve.Id, o.Id, v.Embarque, d.Id, v.Desembarque, 'BR-376', IF(v.IdaVolta = 1, 'BR-376', NULL), v.Data, '07:00',
       v.IdaVolta, IF(v.IdaVolta = 1, DATE_ADD(v.Data, INTERVAL 2 DAY), NULL), IF(v.IdaVolta = 1, '18:00', NULL),
       v.Km, v.Valor, (SELECT MIN(t.Id) FROM qbx.TipoVeiculo t WHERE t.CategoriaZVD = '03'), 2024, 46, 0, 'Pendente'
FROM (SELECT 1 AS Contrato, 'Curitiba' AS Origem, 'FLORIANÓPOLIS' AS Destino, 'PRAÇA RUI BARBOSA' AS Embarque,
             'HOTEL CENTRAL' AS Desembarque, '2026-11-20' AS Data, 1 AS IdaVolta, 300.0 AS Km, 2100.0000 AS Valor
      UNION ALL SELECT 1, 'Curitiba', 'JOINVILLE', 'PRAÇA RUI BARBOSA', 'EXPOVILLE', '2026-11-27', 0, 200.0, 700.0000
      UNION ALL SELECT 2, 'PONTA GROSSA', 'Curitiba', 'ESTAÇÃO SAUDADE', 'PALÁCIO IGUAÇU', '2027-01-10', 0, 120.0,
             420.0000) AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Viagem Especial' AND c.Numero = v.Contrato
JOIN qbx.ViagemEspecial ve ON ve.Contrato_Id = c.Id
JOIN qbx.Localidade o ON o.Id = (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.Nome = v.Origem)
JOIN qbx.Localidade d ON d.Id = (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.Nome = v.Destino)
WHERE NOT EXISTS (SELECT 1 FROM qbx.ViagemEspecialViagens x WHERE x.ViagemEspecial_Id = ve.Id);

INSERT INTO qbx.ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo, Pessoa_Id_Cliente, TipoDocumento_Id,
                              Seccionamento_Id_Responsavel, Contrato_Id, Historico)
SELECT CONCAT(CAST(c.TipoContrato AS UNSIGNED), '.', c.Numero, '-', v.Parcela), c.Emissao,
       DATE_ADD(c.Emissao, INTERVAL v.Prazo DAY), v.Valor, c.StatusContrato = 'Aprovado', c.Pessoa_Id_Cliente, 3,
       c.Seccionamento_Id_Responsavel, c.Id, 'Título gerado automaticamente'
FROM (SELECT 1 AS Contrato, 1 AS Parcela, 30 AS Prazo, 1400.0000 AS Valor
      UNION ALL SELECT 1, 2, 60, 1400.0000
      UNION ALL SELECT 2, 1, 30, 420.0000) AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Viagem Especial' AND c.Numero = v.Contrato
WHERE NOT EXISTS (SELECT 1 FROM qbx.ContaReceber t WHERE t.Contrato_Id = c.Id)
ORDER BY v.Contrato, v.Parcela;

-- The charter invoice's layout (116, db/demo/04-reports.sql) tried in the designer on the approved
-- contract, whose id is known only now.
UPDATE qbx.GeraLst l
JOIN qbx.Contrato c ON c.TipoContrato = 'Viagem Especial' AND c.Numero = 1
SET l.`SQL` = REPLACE(l.`SQL`, '@Contrato_Id=1\n', CONCAT('@Contrato_Id=', c.Id, '\n'))
WHERE l.Numero = 116 AND l.`SQL` LIKE '%@Contrato_Id=1\n%';

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'actAprovarContViagemEspecial' AS ObjName UNION ALL SELECT 'actCancelarContViagemEspecial'
            UNION ALL SELECT 'actFinalizarContratoViagemEspecial' UNION ALL SELECT 'actVoltarPendenteContViagemEspecial'
            UNION ALL SELECT 'actContratoViagemAlterarDataCaixa' UNION ALL SELECT 'actImprimirFatura'
            UNION ALL SELECT 'actExportarTitulosViagemEspecial') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The requisitioned-ticket sales statement: two tickets of contract 2026002's requisition FAT-GUI-01
-- (on its approved invoice 1) sold in January at Curitiba's bus station, one with its trip marked,
-- beside the December tickets of "2026001" still to invoice. "Outros › Demonstrativos ›
-- Demonstrativo de vendas de passagens requisitadas" for the demo profile and the administrator's
-- profile; the administrator may also choose another agency than its own.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           Seguro, TaxaEmb, Pedagio, Balsa, NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD('REQ', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, '0011', '00100', '0010', '0017', '0010',
       '0017', '1', v.Venda, v.Viagem, v.Viagem, '07:00', '07:00', v.Poltrona, '1', '02', '03', 135.90, 2.80, 6.00, 0,
       0, v.Nome, v.Documento, 'N'
FROM (SELECT '0000970101' AS Bilhete, '2026-01-15' AS Venda, '2026-01-28' AS Viagem, '20' AS Poltrona,
             'LUCAS MARTINS' AS Nome, '4.512.330-2' AS Documento
      UNION ALL SELECT '0000970102', '2026-01-15', NULL, NULL, 'MARINA COSTA', '7.208.145-9') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                  WHERE p.Codigo = '00001' AND p.Modelo = LPAD('REQ', 10, ' ') AND p.Bilhete = v.Bilhete)
ORDER BY v.Bilhete;

INSERT INTO qbx.PassagemTemp (Contrato_Id, Requisicao_Id, A50Codigo, A50cEmpresa, A50cModelo, A50cSerie, A50cBilhete,
                              A50cCodOrig, A50cCodDes, A50cCodEmb, A50cCodDesemb, A50cCodLin, A50cCodAgExt, A50nTarifa,
                              Seguro, Adicionais, TaxaEmbarque, ValorDesconto, ValorAcrescimo, DataVenda, Situacao)
SELECT c.Id, r.Id, p.Codigo, p.Empresa, p.Modelo, p.Serie, p.Bilhete, p.CodOrig, p.CodDes, p.CodEmb, p.Desemb,
       p.CodLin, p.CodAgExt, p.Tarifa, p.Seguro, IFNULL(p.Balsa, 0) + IFNULL(p.Pedagio, 0), p.TaxaEmb, 0, 0, p.Venda,
       'Normal'
FROM RoDaz.MVDQA50 p
JOIN qbx.Contrato c ON c.TipoContrato = 'Passagem Requisitada' AND c.Numero = 2026002
JOIN qbx.Requisicao r ON r.NumeroManual = 'FAT-GUI-01'
WHERE p.Codigo = '00001' AND p.Modelo = LPAD('REQ', 10, ' ') AND p.Bilhete IN ('0000970101', '0000970102')
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemTemp t WHERE t.A50Codigo = p.Codigo AND t.A50cBilhete = p.Bilhete)
ORDER BY p.Bilhete;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
JOIN (SELECT 'mniVDQ' AS ObjName, 2 AS Ate UNION ALL SELECT 'mniDemoVendaPasRequisitada', 2
      UNION ALL SELECT 'actDemoVendaPas_SeccVinculo', 1) AS o
  ON u.IdUser <= o.Ate
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
