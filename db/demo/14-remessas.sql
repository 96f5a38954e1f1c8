-- The bank files: the two issuing companies' beneficiary settings at the credit cooperative (CNAB
-- 400) and at the cooperative bank (CNAB 240, the same beneficiary names, so both kinds of file
-- share one numbering), the nosso-número counters and the CNAB 240 folder; three bank-slip titles of
-- an approved vehicle-sale contract, two of the tourism client (CNPJ) and one of a person (CPF),
-- which the receivables query selects for "Gerar remessa de boletos" and which the two return
-- files of db/demo/bank/ settle ("ExibirImportarRetornoCNAB400", "ExibirImportarRetornoCNAB400Credisis");
-- the remittance right for the administrator and the demo profile; the settings of the per-invoice
-- bank-slip exports.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT v.Nome, v.Valor, v.Descricao
FROM (SELECT 'CNAB400CredisisDorvale_CedenteNome' AS Nome, 'DORVALE TRANSPORTES LTDA' AS Valor,
             'Remessa CNAB 400 Credisis: nome do beneficiário (Dorvale)' AS Descricao
      UNION ALL SELECT 'CNAB400CredisisDorvale_CedenteCNPJ', '11222333000181', 'Remessa CNAB 400 Credisis: CNPJ do beneficiário (Dorvale)'
      UNION ALL SELECT 'CNAB400CredisisDorvale_CedenteCodigo', '12345678', 'Remessa CNAB 400 Credisis: código do beneficiário (Dorvale)'
      UNION ALL SELECT 'CNAB400CredisisDorvale_CedenteDigitoCodigo', '9', 'Remessa CNAB 400 Credisis: dígito do código (Dorvale)'
      UNION ALL SELECT 'CNAB400CredisisCarvanel_CedenteNome', 'CARVANEL TURISMO LTDA', 'Remessa CNAB 400 Credisis: nome do beneficiário (Carvanel)'
      UNION ALL SELECT 'CNAB400CredisisCarvanel_CedenteCNPJ', '99888777000100', 'Remessa CNAB 400 Credisis: CNPJ do beneficiário (Carvanel)'
      UNION ALL SELECT 'CNAB400CredisisCarvanel_CedenteCodigo', '87654321', 'Remessa CNAB 400 Credisis: código do beneficiário (Carvanel)'
      UNION ALL SELECT 'CNAB400CredisisCarvanel_CedenteDigitoCodigo', '5', 'Remessa CNAB 400 Credisis: dígito do código (Carvanel)'
      UNION ALL SELECT 'CNAB400Credisis_Agencia', '0101', 'Remessa CNAB 400 Credisis: agência do beneficiário'
      UNION ALL SELECT 'CNAB240SicoobDorvale_CedenteNome', 'DORVALE TRANSPORTES LTDA', 'Remessa CNAB 240 Sicoob: nome do beneficiário (Dorvale)'
      UNION ALL SELECT 'CNAB240SicoobDorvale_CedenteCNPJ', '11222333000181', 'Remessa CNAB 240 Sicoob: CNPJ do beneficiário (Dorvale)'
      UNION ALL SELECT 'CNAB240SicoobDorvale_CedenteCodigo', '123456', 'Remessa CNAB 240 Sicoob: código do cliente na cooperativa (Dorvale)'
      UNION ALL SELECT 'CNAB240SicoobDorvale_CedenteDigitoConta', '7', 'Remessa CNAB 240 Sicoob: dígito da conta (Dorvale)'
      UNION ALL SELECT 'CNAB240SicoobDorvale_CedenteContaCorrente', '98765', 'Remessa CNAB 240 Sicoob: conta corrente (Dorvale)'
      UNION ALL SELECT 'CNAB240SicoobCarvanel_CedenteNome', 'CARVANEL TURISMO LTDA', 'Remessa CNAB 240 Sicoob: nome do beneficiário (Carvanel)'
      UNION ALL SELECT 'CNAB240SicoobCarvanel_CedenteCNPJ', '99888777000100', 'Remessa CNAB 240 Sicoob: CNPJ do beneficiário (Carvanel)'
      UNION ALL SELECT 'CNAB240SicoobCarvanel_CedenteCodigo', '654321', 'Remessa CNAB 240 Sicoob: código do cliente na cooperativa (Carvanel)'
      UNION ALL SELECT 'CNAB240SicoobCarvanel_CedenteDigitoConta', '3', 'Remessa CNAB 240 Sicoob: dígito da conta (Carvanel)'
      UNION ALL SELECT 'CNAB240SicoobCarvanel_CedenteContaCorrente', '12345', 'Remessa CNAB 240 Sicoob: conta corrente (Carvanel)'
      UNION ALL SELECT 'CNAB240Sicoob_Cooperativa', '3069', 'Remessa CNAB 240 Sicoob: código da cooperativa'
      UNION ALL SELECT 'CNAB240Sicoob_CooperativaDigito', '2', 'Remessa CNAB 240 Sicoob: dígito da cooperativa'
      UNION ALL SELECT 'CNAB240SicoobDorvale_NossoNumero', '0', 'Remessa CNAB 240 Sicoob: último nosso número emitido (Dorvale)'
      UNION ALL SELECT 'CNAB240SicoobCarvanel_NossoNumero', '0', 'Remessa CNAB 240 Sicoob: último nosso número emitido (Carvanel)'
      UNION ALL SELECT 'CNAB240Sicoob_PastaArquivos', '/tmp/', 'Remessa CNAB 240 Sicoob: pasta dos arquivos de remessa'
      UNION ALL SELECT 'BoletoHSBC_CodigoCliente', '4321', 'Boleto por fatura: código do cliente no banco'
      UNION ALL SELECT 'BoletoHSBC_NumeroSequencial', '1', 'Boleto por fatura: primeiro número sequencial'
      UNION ALL SELECT 'BoletoHSBC_AgenciaConta', '012345678901234567', 'Boleto por fatura: agência e conta'
      UNION ALL SELECT 'BoletoHSBC_NomeEmpresa', 'DORVALE TRANSPORTES LTDA', 'Boleto por fatura: nome do beneficiário'
      UNION ALL SELECT 'BoletoHSBC_CNPJ', '11222333000181', 'Boleto por fatura: CNPJ do beneficiário') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro p WHERE p.Nome = v.Nome);

-- The tourism client's residential address, where its slips are addressed (the query reads that
-- one): its head office.
INSERT INTO qbx.PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro, CEP)
SELECT e.Pessoa_Id, 'Residencial', e.Localidade_Id, e.Logradouro, e.Numero, e.Bairro, e.CEP
FROM qbx.PessoaEndereco e
JOIN qbx.Pessoa p ON p.Id = e.Pessoa_Id AND p.Nome = 'TURISMO SERRA DO MAR LTDA.'
WHERE e.Tipo = 'Comercial'
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaEndereco x WHERE x.Pessoa_Id = e.Pessoa_Id AND x.Tipo = 'Residencial');

-- The titles' contract: the operating company's approved sale of a vehicle to the tourism client,
-- paid by bank slips.
INSERT INTO qbx.Contrato (Numero, TipoContrato, StatusContrato, Emissao, ValidoAte, Seccionamento_Id_Responsavel,
                          Pessoa_Id_Empresa, Pessoa_Id_Cliente, TotalContrato, Acrescimo, Desconto, Usuario_Id_Emitente,
                          TipoDocumento_Id, AprovadoEm, Usuario_id_AprovadoPor, Obs)
SELECT 1, 'Venda de Veiculo', 'Aprovado', '2026-04-01', '2026-12-31',
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0001'),
       (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'TURISMO SERRA DO MAR LTDA.'), 2470.5000, 0, 0, 3, 3,
       '2026-04-01 10:00:00', 3, 'Boletos de demonstração'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Contrato c WHERE c.TipoContrato = 'Venda de Veiculo' AND c.Numero = 1);

-- Ids of their own, which the CrediSIS return file names.
INSERT INTO qbx.ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo, Pessoa_Id_Cliente, TipoDocumento_Id,
                              Seccionamento_Id_Responsavel, Contrato_Id, Historico)
SELECT v.Id, v.Numero, '2026-04-01', v.Vencimento, v.Valor, 1,
       IF(v.Cliente IS NULL, c.Pessoa_Id_Cliente, (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = v.Cliente)), 3,
       c.Seccionamento_Id_Responsavel, c.Id, 'Boleto de demonstração'
FROM (SELECT 90001 AS Id, 'BOL-0001' AS Numero, '2026-05-10' AS Vencimento, 850.0000 AS Valor, NULL AS Cliente
      UNION ALL SELECT 90002, 'BOL-0002', '2026-05-10', 420.5000, NULL
      UNION ALL SELECT 90003, 'BOL-0003', '2026-05-20', 1200.0000, 'JOÃO CARLOS PEREIRA') AS v
JOIN qbx.Contrato c ON c.TipoContrato = 'Venda de Veiculo' AND c.Numero = 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.ContaReceber t WHERE t.Id = v.Id OR t.Numero = v.Numero);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'actGerarRemessa'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'actGerarRemessa');
