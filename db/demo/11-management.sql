-- Ticket management: tickets that fill every page of "Agência › Consultar detalhes da passagem",
-- and more tickets of the 07:00 departure of line 00100 over the coming week (written once, on the
-- first start). All of company 00001, model BPR, series 1:
--   0000900101  Curitiba to Florianópolis tomorrow, sold today at Curitiba by MARIA: discounts of the
--               agency, of the coupon BEMVINDO10 and of a discount item; its sale paid by card (its
--               settlement TEF-DEMO-0001) and with cashback from a wallet; its BP-e key and an NFS-e
--               of the service fee; a travel insurance ticket (0000900102) with its certificate; a
--               history of five operations, the first in the archive (unmarked and transferred back);
--   0000900103 -> 0000900104 -> 0000900105  a rebooked ticket and a return: the chain of links, the
--               second one carrying the first one's credit;
--   0000900106  refunded today with its refund document and guide;
--   BPM M1 0000000480  cancelled: its printed form written off at Ponta Grossa;
--   0000900111 to 0000900114  more passengers of the 07:00 departure in 1, 2, 6 and 7 days.
-- Today's trip (the vehicle in transit) and the linked trips in five days keep the tickets they
-- have, so those screens show what they show without these.
INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT '27', 'Seguro viagem'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete WHERE Codigo = '27');

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, DataDigit, Viagem, Saida, HorInic, HorPart, Poltrona,
                           TipLin, Class, TipoBilh, Categ, Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, NomePass, NumDoc,
                           OrgExp, Fone, Operador, OperConf, SitBilh)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD(v.Serie, 5, ' '), v.Bilhete, v.Agencia, v.Agencia,
       IF(v.Dia IS NULL, NULL, '00100'), IF(v.Dia IS NULL, NULL, '00100'), v.Origem, v.Destino, v.Origem, v.Destino,
       '1', CURRENT_DATE, v.Hora, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL v.Dia DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL v.Dia DAY), IF(v.Dia IS NULL, NULL, '07:00'), v.Partida, v.Poltrona,
       IF(v.Dia IS NULL, NULL, '3'), IF(v.Dia IS NULL, NULL, '1'), v.Tipo, IF(v.Dia IS NULL, NULL, '03'), v.Tarifa,
       v.Seguro, v.TaxaEmb, v.Pedagio, 0, v.Nome, v.Documento, 'RG', v.Fone, '000002', '000002', v.Situacao
FROM (SELECT 'BPR' AS Modelo, '1' AS Serie, '0000900101' AS Bilhete, '0011' AS Agencia, '0011' AS Origem,
             '0017' AS Destino, 1 AS Dia, '08:55' AS Partida, '31' AS Poltrona, '00' AS Tipo, 189.90 AS Tarifa,
             4.50 AS Seguro, 5.25 AS TaxaEmb, 3.10 AS Pedagio, 'RAFAEL TEIXEIRA' AS Nome, '5.102.447-3' AS Documento,
             '(41) 99123-4567' AS Fone, 'N' AS Situacao, '09:12:00' AS Hora
      UNION ALL SELECT 'BPR', '1', '0000900102', '0011', NULL, NULL, NULL, NULL, NULL, '27', 4.50, 0, 0, 0,
             'RAFAEL TEIXEIRA', '5.102.447-3', '(41) 99123-4567', 'N', '09:12:30'
      UNION ALL SELECT 'BPR', '1', '0000900103', '0010', '0010', '0014', 2, '07:00', '32', '00', 124.60, 0, 4.80, 0,
             'SANDRA MOREIRA', '7.334.120-8', '(42) 99877-3020', 'S', '10:03:00'
      UNION ALL SELECT 'BPR', '1', '0000900104', '0010', '0010', '0014', 6, '07:00', '32', '00', 124.60, 0, 4.80, 0,
             'SANDRA MOREIRA', '7.334.120-8', '(42) 99877-3020', 'N', '10:20:00'
      UNION ALL SELECT 'BPR', '1', '0000900105', '0010', '0010', '0014', 7, '07:00', '33', '00', 124.60, 0, 4.80, 0,
             'SANDRA MOREIRA', '7.334.120-8', '(42) 99877-3020', 'N', '10:21:00'
      UNION ALL SELECT 'BPR', '1', '0000900106', '0011', '0011', '0014', 2, '08:55', '34', '00', 88.20, 0, 5.25, 0,
             'TIAGO RAMOS', '3.880.214-5', '(41) 3344-9087', 'D', '11:40:00'
      UNION ALL SELECT 'BPM', 'M1', '0000000480', '0010', '0010', '0014', NULL, NULL, NULL, '00', 62.40, 0, 0, 0,
             'VERA LÚCIA PRADO', '2.015.998-1', NULL, 'C', '09:30:00'
      UNION ALL SELECT 'BPR', '1', '0000900111', '0010', '0010', '0017', 1, '07:00', '35', '00', 231.70, 0, 4.80, 0,
             'UBIRAJARA COSTA', '6.220.781-4', NULL, 'N', '06:40:00'
      UNION ALL SELECT 'BPR', '1', '0000900112', '0011', '0011', '0017', 2, '08:55', '36', '00', 189.90, 0, 5.25, 0,
             'WANDA FREITAS', '4.118.330-2', NULL, 'N', '12:15:00'
      UNION ALL SELECT 'BPR', '1', '0000900113', '0010', '0010', '0011', 7, '07:00', '37', '00', 62.40, 0, 4.80, 0,
             'XAVIER NEVES', '9.004.551-0', NULL, 'N', '13:05:00'
      UNION ALL SELECT 'BPR', '1', '0000900114', '0014', '0014', '0017', 6, '11:55', '38', '00', 88.20, 0, 3.90, 0,
             'YARA MONTEIRO', '1.776.302-9', NULL, 'N', '14:30:00') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                   WHERE p.Codigo = '00001' AND p.Modelo = LPAD(v.Modelo, 10, ' ') AND p.Serie = LPAD(v.Serie, 5, ' ')
                     AND p.Bilhete = v.Bilhete)
ORDER BY v.Bilhete;

SET @demo_detalhe = (SELECT Id FROM RoDaz.MVDQA50
                      WHERE Codigo = '00001' AND Modelo = LPAD('BPR', 10, ' ') AND Serie = LPAD('1', 5, ' ')
                        AND Bilhete = '0000900101');

INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)
SELECT @demo_detalhe, 6.00, 2.00
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento WHERE MVDQA50_Id = @demo_detalhe);

-- Its sale, with the BP-e of the ticket.
INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id)
SELECT 'Passagem', 1, CURRENT_DATE, CURRENT_DATE, '09:12:00', (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011')
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE MVDQA50_Id = @demo_detalhe);
INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id, Protocolo, ChaveAcesso)
SELECT LAST_INSERT_ID(), @demo_detalhe, '141260000123456', '41261200000000000155630010009001011000901015'
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE MVDQA50_Id = @demo_detalhe);
SET @demo_venda = (SELECT Venda_Id FROM qbx.VendaItemBPe WHERE MVDQA50_Id = @demo_detalhe ORDER BY Id LIMIT 1);

-- Paid 150,00 by card in three instalments and 20,00 from the passenger's cashback.
INSERT INTO qbx.AcertoTEF (Codigo, Comprovante, NumeroCartao, TipoCartao, Descricao, QtdParcela, Agencia)
SELECT 'TEF-DEMO-0001', 'VISA CREDITO 3X R$ 150,00', '**** **** **** 4821', 1, 'VISA', 3, '0011'
WHERE NOT EXISTS (SELECT 1 FROM qbx.AcertoTEF WHERE Codigo = 'TEF-DEMO-0001');
INSERT INTO qbx.PlanoAcerto (PlanoPagto_Id, Valor, ValorPago, PessoaEmpresa_Id)
SELECT 1, 150.00, 150.00, (SELECT Id FROM qbx.PessoaEmpresa WHERE Codigo = '00001')
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPlanoAcerto WHERE Venda_Id = @demo_venda);
INSERT INTO qbx.VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id)
SELECT @demo_venda, LAST_INSERT_ID()
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPlanoAcerto WHERE Venda_Id = @demo_venda);
INSERT INTO qbx.PlanoAcertoTef (PlanoAcerto_Id, AcertoTEF_Id)
SELECT vp.PlanoAcerto_Id, (SELECT Id FROM qbx.AcertoTEF WHERE Codigo = 'TEF-DEMO-0001')
FROM qbx.VendaPlanoAcerto vp
WHERE vp.Venda_Id = @demo_venda
  AND NOT EXISTS (SELECT 1 FROM qbx.PlanoAcertoTef x WHERE x.PlanoAcerto_Id = vp.PlanoAcerto_Id);

INSERT INTO qbx.CarteiraDigital (Pessoa_Id)
SELECT (SELECT MIN(Id) FROM qbx.Pessoa WHERE Nome = 'CARLOS EDUARDO LIMA')
WHERE NOT EXISTS (SELECT 1 FROM qbx.CarteiraDigital
                   WHERE Pessoa_Id = (SELECT MIN(Id) FROM qbx.Pessoa WHERE Nome = 'CARLOS EDUARDO LIMA'));
INSERT INTO qbx.VendaPagamento (Venda_Id, Tipo, Valor, PessoaEmpresa_Id)
SELECT @demo_venda, 'Carteira digital', 20.00, (SELECT Id FROM qbx.PessoaEmpresa WHERE Codigo = '00001')
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPagamento WHERE Venda_Id = @demo_venda);
SET @demo_pagamento = (SELECT MIN(Id) FROM qbx.VendaPagamento WHERE Venda_Id = @demo_venda);
INSERT INTO qbx.VendaPagamentoItem (VendaPagamento_Id, Operacao, Operadora, QtdParcela)
SELECT @demo_pagamento, 'Crédito', 'Cashback ZoriDiruvi', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPagamentoItem WHERE VendaPagamento_Id = @demo_pagamento);
INSERT INTO qbx.VendaPagamentoSituacao (VendaPagamento_Id, Situacao)
SELECT @demo_pagamento, 'Aprovado'
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPagamentoSituacao WHERE VendaPagamento_Id = @demo_pagamento);
INSERT INTO qbx.CarteiraDigitalItem (CarteiraDigital_Id, Tipo, Referencia_Id, Valor)
SELECT c.Id, 'Cashback', 4471, 20.00
FROM qbx.CarteiraDigital c
WHERE c.Pessoa_Id = (SELECT MIN(Id) FROM qbx.Pessoa WHERE Nome = 'CARLOS EDUARDO LIMA')
  AND NOT EXISTS (SELECT 1 FROM qbx.CarteiraDigitalItemVendaPagamento WHERE VendaPagamento_Id = @demo_pagamento);
INSERT INTO qbx.CarteiraDigitalItemVendaPagamento (CarteiraDigitalItem_Id, VendaPagamento_Id)
SELECT LAST_INSERT_ID(), @demo_pagamento
WHERE NOT EXISTS (SELECT 1 FROM qbx.CarteiraDigitalItemVendaPagamento WHERE VendaPagamento_Id = @demo_pagamento);

-- The discounts: the agency's resource discount, the coupon's net discount and the discount item.
INSERT INTO RoDaz.DescontoAgencia (Empresa, Modelo, Serie, Bilhete, TipoDesconto, NumeroRecibo, Desconto, DataCaixa,
                                   Agencia, Usuario, CodAutorizou, NomeAutorizou, DataGravou, HoraGravou)
SELECT '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), '0000900101', 'Recurso', 'R-0101', 10.00, NULL, '0011',
       '000002', '000001', 'JOÃO CARLOS', CURRENT_DATE, '09:10:00'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.DescontoAgencia WHERE Empresa = '00001' AND Bilhete = '0000900101');
INSERT INTO qbx.CupomDesconto (DataHoraRegistro, Emissor, Tipo, Cupom, DataVigenciaInicial, DataVigenciaFinal,
                               Confirmado, TipoDesconto, Seccionamento_Id, Usuario_Id)
SELECT NOW(), 1, 1, 'BEMVINDO10', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 1, 1,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'), (SELECT MIN(IdUser) FROM qbx.Usuarios WHERE Login = 'MARIA')
WHERE NOT EXISTS (SELECT 1 FROM qbx.CupomDesconto WHERE Cupom = 'BEMVINDO10');
INSERT INTO qbx.CupomDescontoItem (CupomDesconto_Id, MVDQA50_Id, Valor, DataHoraRegistro)
SELECT c.Id, @demo_detalhe, 15.00, TIMESTAMP(CURRENT_DATE, '09:11:00')
FROM qbx.CupomDesconto c
WHERE c.Cupom = 'BEMVINDO10' AND NOT EXISTS (SELECT 1 FROM qbx.CupomDescontoItem WHERE MVDQA50_Id = @demo_detalhe);
INSERT INTO RoDaz.DescontoLiquido (MVDQA50_Id, ValorDesconto)
SELECT @demo_detalhe, 15.00
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.DescontoLiquido WHERE MVDQA50_Id = @demo_detalhe);
INSERT INTO RoDaz.Desconto (Agencia, UsuarioZVD, Nome, DataGravacao, HoraGravacao)
SELECT '0011', '000002', 'RAFAEL TEIXEIRA', CURRENT_DATE, '09:11:30'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem WHERE Empresa = '00001' AND Bilhete = '0000900101');
INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto, DataCaixa)
SELECT LAST_INSERT_ID(), '00001', 'BPR', '1', '0000900101', 'Efetivo', 12.50, NULL
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem WHERE Empresa = '00001' AND Bilhete = '0000900101');

-- The NFS-e of the service fee.
INSERT INTO qbx.NFSe (Situacao, SituacaoMotivo, DataRegistro, DataCompetencia, DataUltimaTentativa)
SELECT 'Autorizada', 'Nota emitida pela prefeitura', TIMESTAMP(CURRENT_DATE, '09:15:00'), TIMESTAMP(CURRENT_DATE, '09:12:00'),
       TIMESTAMP(CURRENT_DATE, '09:15:00')
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPassagemNFSe WHERE MVDQA50_Id = @demo_detalhe);
INSERT INTO qbx.VendaPassagemNFSe (Venda_Id, MVDQA50_Id, NFSe_Id, TipoNota, Nome, TipoPessoa, CPF_CNPJ, Email,
                                   Telefone, UF, Localidade, Logradouro, Numero, Bairro, CEP)
SELECT @demo_venda, @demo_detalhe, LAST_INSERT_ID(), 'Taxa de serviço', 'RAFAEL TEIXEIRA', 'Física', '529.982.247-25',
       'rafael.teixeira@exemplo.com.br', '(41) 99123-4567', 'PR', 'Curitiba', 'Rua Marechal Deodoro', '450', 'Centro',
       '80010-010'
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaPassagemNFSe WHERE MVDQA50_Id = @demo_detalhe);

-- The travel insurance ticket with its certificate.
SET @demo_seguro = (SELECT Id FROM RoDaz.MVDQA50
                     WHERE Codigo = '00001' AND Modelo = LPAD('BPR', 10, ' ') AND Serie = LPAD('1', 5, ' ')
                       AND Bilhete = '0000900102');
INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
SELECT @demo_detalhe, @demo_seguro, 11
WHERE NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo
                   WHERE Passagem_Id_Principal = @demo_detalhe AND Passagem_Id_Vinculada = @demo_seguro);
INSERT INTO qbx.SeguroViagemCertificado (EmpresaCodigo, Serie, Certificado, NumeroSorte)
SELECT '00001', 'A', 'SV-2026-000123', '04512'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeguroViagemCertificado WHERE Certificado = 'SV-2026-000123');
INSERT INTO qbx.SeguroViagemPassagem (Passagem_Id, SeguroViagemCertificado_Id, KmReferencia, ValorReferencia,
                                      CanalVenda, DataHoraRegistro)
SELECT @demo_seguro, c.Id, 300, 4.50, 'Agência', TIMESTAMP(CURRENT_DATE, '09:12:30')
FROM qbx.SeguroViagemCertificado c
WHERE c.Certificado = 'SV-2026-000123'
  AND NOT EXISTS (SELECT 1 FROM qbx.SeguroViagemPassagem WHERE Passagem_Id = @demo_seguro);
INSERT INTO qbx.SeguroViagemCertificadoModelo (PoderConcedente_Id, EmpresaCodigo, Modelo)
SELECT l.PoderConcedente_Id, '00001', 'Seguro viagem - modelo 2026'
FROM qbx.Linha l
WHERE l.Codigo = '00100' AND l.PoderConcedente_Id IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.SeguroViagemCertificadoModelo x
                   WHERE x.PoderConcedente_Id = l.PoderConcedente_Id AND x.EmpresaCodigo = '00001');

-- The chain: 0000900103 rebooked as 0000900104 (which carries its credit), and its return 0000900105.
INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo, TipoSubstituicao)
SELECT a.Id, b.Id, v.Tipo, v.TipoSubstituicao
FROM (SELECT '0000900103' AS De, '0000900104' AS Para, 3 AS Tipo, 1 AS TipoSubstituicao
      UNION ALL SELECT '0000900104', '0000900105', 1, NULL) AS v
JOIN RoDaz.MVDQA50 a ON a.Codigo = '00001' AND a.Modelo = LPAD('BPR', 10, ' ') AND a.Bilhete = v.De
JOIN RoDaz.MVDQA50 b ON b.Codigo = '00001' AND b.Modelo = LPAD('BPR', 10, ' ') AND b.Bilhete = v.Para
WHERE NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo x
                   WHERE x.Passagem_Id_Principal = a.Id AND x.Passagem_Id_Vinculada = b.Id);

-- The refund of 0000900106: its confirmed document and the legacy guide.
INSERT INTO qbx.DevolucaoPassagem (Numero, DataOperacao, Seccionamento_Id_AgenciaEmitente, Situacao, Confirmada)
SELECT 27, CURRENT_DATE, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'), 'Confirmada', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagem WHERE Numero = 27);
INSERT INTO qbx.DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id)
SELECT d.Id, p.Id
FROM qbx.DevolucaoPassagem d
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = LPAD('BPR', 10, ' ') AND p.Bilhete = '0000900106'
WHERE d.Numero = 27 AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemItem x WHERE x.MVDQA50_Id = p.Id);
INSERT INTO RoDaz.DevolvePassagem (NumeroGuia, Devolveu, NomePassageiro, Endereco, Bairro, Localidade_Id, RG,
                                   OrgaoExpeditor, Telefone, Operador, Agencia_Id, Confirmado)
SELECT 27, CURRENT_DATE, 'Tiago Ramos', 'Rua XV de Novembro, 1200', 'Centro',
       (SELECT MIN(Id) FROM qbx.Localidade WHERE Nome = 'Curitiba'), '3.880.214-5', 'SSP/PR', '(41) 3344-9087',
       '000002', (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'), 1
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.DevolvePassagem WHERE NumeroGuia = 27);
INSERT INTO RoDaz.DevolvePassagemItem (DevolvePassagem_Id, Codigo, Modelo, Serie, Bilhete)
SELECT d.id, '00001', 'BPR', '1', '0000900106'
FROM RoDaz.DevolvePassagem d
WHERE d.NumeroGuia = 27
  AND NOT EXISTS (SELECT 1 FROM RoDaz.DevolvePassagemItem x WHERE x.DevolvePassagem_Id = d.id);

-- The cancelled manual ticket's printed form, written off at Ponta Grossa and confirmed by MARIA.
INSERT INTO qbx.BaixaEstoque (Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs, Motivo)
SELECT (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'), CURRENT_DATE, '09:40:00', 1,
       'Bilhete inutilizado: rasurado no preenchimento.', 'Cancelamento'
WHERE NOT EXISTS (SELECT 1 FROM qbx.BaixaEstoque WHERE Obs = 'Bilhete inutilizado: rasurado no preenchimento.');
SET @demo_baixa = (SELECT MIN(Id) FROM qbx.BaixaEstoque
                    WHERE Obs = 'Bilhete inutilizado: rasurado no preenchimento.');
INSERT INTO qbx.BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)
SELECT @demo_baixa, p.Id, 480, 480
FROM qbx.Produto p
WHERE p.Codigo = 'BPM' AND NOT EXISTS (SELECT 1 FROM qbx.BaixaEstoqueItem WHERE BaixaEstoque_Id = @demo_baixa);
INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, HoraOperacao, Usuario)
SELECT 'Alteração', 'BaixaEstoque', @demo_baixa, 'Confirmada', '1', 3, CURRENT_DATE, '09:41:00',
       (SELECT MIN(IdUser) FROM qbx.Usuarios WHERE Login = 'MARIA')
WHERE NOT EXISTS (SELECT 1 FROM Historico.Historico
                   WHERE Entidade = 'BaixaEstoque' AND Atributo = 'Confirmada' AND Chave = @demo_baixa);

-- The histories, as the operations write them (today's moment at the server), the detail ticket's
-- first entry moved to the archive: reserved, confirmed, unmarked, transferred back to tomorrow and
-- its passenger corrected; the rebooking and the refund of the others.
INSERT INTO RoDaz.MZVDA631 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
SELECT '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), '0000900101', '01',
       CONCAT('Operação.....: Reserva de poltrona\r\nSeccionamento: 0011 - RODOVIÁRIA DE CURITIBA\r\n',
              'Usuário......: 000002 - MARIA\r\nData e hora..: ', DATE_FORMAT(CURRENT_DATE, '%d/%m/%Y'),
              ' 08:58:10 (Servidor)\r\nPoltrona.....: 31')
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MZVDA631 WHERE cCodigo = '00001' AND cBilhet = '0000900101');
INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
SELECT '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), h.Bilhete, h.Ordem,
       CONCAT('Operação.....: ', h.Operacao, '\r\nSeccionamento: ', h.Secao, '\r\nUsuário......: 000002 - MARIA\r\n',
              'Data e hora..: ', DATE_FORMAT(CURRENT_DATE, '%d/%m/%Y'), ' ', h.Hora, ' (Servidor)', h.Linhas)
FROM (SELECT '0000900101' AS Bilhete, '02' AS Ordem, 'Confirmação de passagem (Tramela ZoriDiruvi)' AS Operacao,
             '0011 - RODOVIÁRIA DE CURITIBA' AS Secao, '09:12:00' AS Hora,
             '\r\nLinha........: 00100\r\nSentido......: Ida\r\nPoltrona.....: 31' AS Linhas
      UNION ALL SELECT '0000900101', '03', 'DESMARCAÇÃO (Em aberto)', '0011 - RODOVIÁRIA DE CURITIBA', '10:30:00',
             '\r\nPoltrona.....: 31\r\nMotivo.......: Passageiro pediu nova data'
      UNION ALL SELECT '0000900101', '04', 'Transferência (Tramela ZoriDiruvi)', '0011 - RODOVIÁRIA DE CURITIBA',
             '10:35:00', '\r\nLinha........: 00100\r\nPoltrona.....: 31\r\nEmbarque.....: 0011\r\nDesembarque..: 0017'
      UNION ALL SELECT '0000900101', '05', 'Dados do passageiro', '0011 - RODOVIÁRIA DE CURITIBA', '10:40:00',
             '\r\nDADOS ANTERIORES\r\nFone.........: (41) 3322-0000\r\nNOVOS DADOS\r\nFone.........: (41) 99123-4567'
      UNION ALL SELECT '0000900104', '01', 'Remarcação de passagem', '0010 - RODOVIÁRIA DE PONTA GROSSA', '10:20:00',
             '\r\nSubstituição.: De 00001/BPR/1/0000900103'
      UNION ALL SELECT '0000900106', '01', 'Devolução de passagem', '0011 - RODOVIÁRIA DE CURITIBA', '11:45:00',
             '\r\nGuia.........: 27') AS h
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MZVDA63 x
                   WHERE x.cCodigo = '00001' AND x.cBilhet = h.Bilhete AND x.cOrdem = h.Ordem);

-- The ticket detail, search, schedule tickets, history query and schedule check for the demo
-- profile and, once the program has created it, for the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'Agencia1' AS ObjName UNION ALL SELECT 'mnicdTrafego' UNION ALL SELECT 'mniConsDetalhePassagem'
            UNION ALL SELECT 'mniConsPassagem' UNION ALL SELECT 'mniConsHistoricoDePassagens'
            UNION ALL SELECT 'mniConsPasHorario' UNION ALL SELECT 'mniVerificarHorarioPas') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Student identities: two student entities and a registered student (MARIANA COSTA ALVES, CPF
-- 318.204.657-80) whose card, issued in February, holds until 31 March of next year. The
-- contingency sale registers new students through "Estudante parcial" with an unknown CPF
-- (427.315.068-90 is free for that).
INSERT INTO qbx.EntidadeEstudantil (Nome, NomeUsual)
SELECT v.Nome, v.NomeUsual
FROM (SELECT 'UNIÃO PARANAENSE DOS ESTUDANTES' AS Nome, 'UPE' AS NomeUsual
      UNION ALL SELECT 'UNIÃO NACIONAL DOS ESTUDANTES', 'UNE') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.EntidadeEstudantil e WHERE e.NomeUsual = v.NomeUsual);
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, Telefone1, eCliente)
SELECT 'Fisica', 'MARIANA COSTA ALVES', 'MARIANA COSTA ALVES', '(41) 99812-3344', 0
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.CPF = '318.204.657-80');
INSERT INTO qbx.PessoaFisica (Pessoa_Id, CPF, RG, Sexo, DataNascimento)
SELECT MAX(p.Id), '318.204.657-80', '10.223.344-5', 'Feminino', '2004-08-15'
FROM qbx.Pessoa p
WHERE p.Nome = 'MARIANA COSTA ALVES'
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.CPF = '318.204.657-80')
HAVING MAX(p.Id) IS NOT NULL;
INSERT INTO qbx.PessoaEstudante (Pessoa_Id, EntidadeEstudantil_Id, CIENumero, DataEmissao, DataVencto)
SELECT f.Pessoa_Id, e.Id, 'UPE-2026-0415', MAKEDATE(YEAR(CURDATE()), 40),
       DATE(CONCAT(YEAR(CURDATE()) + 1, '-03-31'))
FROM qbx.PessoaFisica f
JOIN qbx.EntidadeEstudantil e ON e.NomeUsual = 'UPE'
WHERE f.CPF = '318.204.657-80'
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaEstudante x WHERE x.Pessoa_Id = f.Pessoa_Id);
INSERT INTO qbx.PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao, Obs)
SELECT f.Pessoa_Id, 'Normal', CURDATE(), '08:00:00', 'Cadastro simplificado'
FROM qbx.PessoaFisica f
WHERE f.CPF = '318.204.657-80'
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaSituacao s WHERE s.Pessoa_Id = f.Pessoa_Id);

-- The student entities of the catalogue menu for the demo profile and the administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnuCadastro' AS ObjName UNION ALL SELECT 'mniCadEntidadeEstudantil') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The situations of the demo's elderly (JOSÉ ANTÔNIO RIBEIRO) and young (LUCAS MENDES FERREIRA)
-- records: pending when registered, then confirmed, as "Agência" › "Confirmação de cadastro de
-- benefícios" shows them on its page "Situação".
INSERT INTO qbx.PessoaIdosoSituacao (PessoaIdoso_Id, Usuario_Id, Situacao, Obs, DataHoraRegistro)
SELECT i.Id, NULL, v.Situacao, v.Obs, v.Momento
FROM qbx.PessoaIdoso i
JOIN qbx.Pessoa p ON p.Id = i.Pessoa_Id AND p.Nome = 'JOSÉ ANTÔNIO RIBEIRO'
CROSS JOIN (SELECT 'Pendente' AS Situacao, 'CADASTRO NA AGENCIA' AS Obs,
                   TIMESTAMP(DATE_SUB(CURDATE(), INTERVAL 10 DAY), '09:00:00') AS Momento
            UNION ALL SELECT 'Normal', 'DOCUMENTO CONFERIDO', TIMESTAMP(DATE_SUB(CURDATE(), INTERVAL 9 DAY), '14:30:00')) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaIdosoSituacao s WHERE s.PessoaIdoso_Id = i.Id);
INSERT INTO qbx.PessoaJovemSituacao (PessoaJovem_Id, Usuario_Id, Situacao, Obs, DataHoraRegistro)
SELECT j.Id, NULL, v.Situacao, v.Obs, v.Momento
FROM qbx.PessoaJovem j
JOIN qbx.Pessoa p ON p.Id = j.Pessoa_Id AND p.Nome = 'LUCAS MENDES FERREIRA'
CROSS JOIN (SELECT 'Pendente' AS Situacao, 'CADASTRO NA AGENCIA' AS Obs,
                   TIMESTAMP(DATE_SUB(CURDATE(), INTERVAL 60 DAY), '10:00:00') AS Momento
            UNION ALL SELECT 'Normal', 'NIS CONFERIDO', TIMESTAMP(DATE_SUB(CURDATE(), INTERVAL 59 DAY), '11:15:00')) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaJovemSituacao s WHERE s.PessoaJovem_Id = j.Id);

-- The benefit situations, the benefit registrations report, the three ticket authorisations (with
-- both exemption options) and the free tickets not boarded for the demo profile and the
-- administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'Agencia1' AS ObjName UNION ALL SELECT 'mniConfCadBeneficio' UNION ALL SELECT 'mniVDQ'
            UNION ALL SELECT 'mniRelCadBeneficios' UNION ALL SELECT 'mniSubstituicaoIsencao'
            UNION ALL SELECT 'mniTrocaTitularAutorizacao' UNION ALL SELECT 'mniSubstituicaoAutorizacao'
            UNION ALL SELECT 'actPermitirIsentarDiferencaTrecho' UNION ALL SELECT 'actPermitirTrocaDeTrecho'
            UNION ALL SELECT 'mniRelGratuidadesNaoEmbarcadas') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- A ticket type whose tickets may not change holder: "Autorização para troca de titular de
-- passagem" refuses its tickets.
INSERT INTO qbx.TipoBilhete (Codigo, Descricao, Intransferivel)
SELECT '29', 'Promocional intransferível', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete WHERE Codigo = '29');

-- Free and benefit tickets of today unmarked as not boarded (their seats released), which
-- "Relatório de passagens gratuitas não embarcadas" lists: an elderly free ticket, a student
-- partial one and a military one, sold at Curitiba's bus station for tomorrow's 07:00 departure.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, DataDigit, Viagem, Saida, HorInic, HorPart, Poltrona,
                           TipLin, Class, TipoBilh, Categ, Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, NomePass, NumDoc,
                           OrgExp, Fone, Operador, OperConf, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, '0011', '0011', '00100', '00100', '0011',
       '0014', '0011', '0014', '1', CURRENT_DATE, '08:10', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', '07:00', NULL, '3', '1', v.Tipo, '03', v.Tarifa, 0, 0, 0, 0,
       v.Nome, v.Documento, 'RG', '(41) 99000-1122', '000002', '000002', 'N'
FROM (SELECT '0000900121' AS Bilhete, '11' AS Tipo, 0 AS Tarifa, 'JOSÉ ANTÔNIO RIBEIRO' AS Nome, '1.234.567' AS Documento
      UNION ALL SELECT '0000900122', '18', 52.50, 'MARIANA COSTA ALVES', '10.223.344-5'
      UNION ALL SELECT '0000900123', '16', 0, 'PEDRO HENRIQUE SANTOS', '7.654.321') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 x WHERE x.Codigo = '00001' AND x.Bilhete = v.Bilhete);
INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
SELECT '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), b.Bilhete, '01',
       CONCAT('Operação.....: Desmarcação (não embarcada)\r\nSeccionamento: 0011 - RODOVIÁRIA DE CURITIBA\r\n',
              'Usuário......: 000002 - MARIA\r\nData e hora..: ', DATE_FORMAT(CURRENT_DATE, '%d/%m/%Y'),
              ' 07:05:00 (Servidor)\r\nPoltrona.....: ', b.Poltrona)
FROM (SELECT '0000900121' AS Bilhete, '05' AS Poltrona UNION ALL SELECT '0000900122', '06'
      UNION ALL SELECT '0000900123', '07') AS b
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MZVDA63 x WHERE x.cCodigo = '00001' AND x.cBilhet = b.Bilhete);

-- Courtesies: two types for employees and two for outside persons; at Curitiba's bus station
-- (0011), for trips to Florianópolis (0017), a pending authorisation of MARIA DA SILVA, one of the
-- press for ANA PAULA SOUZA confirmed and used by today's courtesy ticket 0000900144 (its full fare
-- 189,90), and a cancelled one, each authorised by JOÃO CARLOS PEREIRA; "Agência" › "Autorização
-- para cortesia" finds them with Localizar, and today's "Relatório de cortesia autorizada" lists
-- the used one.
INSERT INTO qbx.CortesiaTipo (Descricao, VinculoFuncionario)
SELECT v.Descricao, v.Vinculo
FROM (SELECT 'FÉRIAS DE FUNCIONÁRIO' AS Descricao, 1 AS Vinculo UNION ALL SELECT 'VIAGEM A SERVIÇO', 1
      UNION ALL SELECT 'IMPRENSA', 0 UNION ALL SELECT 'PARCERIA COMERCIAL', 0) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.CortesiaTipo t WHERE t.Descricao = v.Descricao);
INSERT INTO qbx.CortesiaAutorizacao (DataHoraEmissao, Tipo, CortesiaTipo_Id, Categoria, DataValidade, Confirmada,
                                     Observacao, Passageiro_Id, Autorizador_Id, Origem_Id, Destino_Id, Emitente_Id,
                                     Area_Id, Departamento_Id, Usuario_Id, IsentarCobrancaImpostos)
SELECT TIMESTAMP(CURRENT_DATE, v.Hora), v.Tipo, (SELECT MIN(Id) FROM qbx.CortesiaTipo WHERE Descricao = v.Cortesia), 0,
       DATE_ADD(CURRENT_DATE, INTERVAL 15 DAY), v.Confirmada, v.Obs,
       (SELECT MIN(Pessoa_Id) FROM qbx.PessoaFisica WHERE CPF = v.CPF),
       (SELECT MIN(Pessoa_Id) FROM qbx.PessoaFisica WHERE CPF = '528.193.746-46'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0017'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'), (SELECT MIN(Id) FROM qbx.Area WHERE Descricao = 'COMERCIAL'),
       (SELECT MIN(Id) FROM qbx.Departamento WHERE Descricao = 'COMERCIAL'),
       (SELECT MIN(IdUser) FROM qbx.Usuarios WHERE Login = 'MARIA'), 1
FROM (SELECT '08:00:00' AS Hora, 0 AS Tipo, 'FÉRIAS DE FUNCIONÁRIO' AS Cortesia, 0 AS Confirmada,
             'FÉRIAS DE FIM DE ANO' AS Obs, '317.640.298-87' AS CPF
      UNION ALL SELECT '08:10:00', 1, 'IMPRENSA', 1, 'COBERTURA DA NOVA LINHA', '846.205.173-80'
      UNION ALL SELECT '08:20:00', 1, 'PARCERIA COMERCIAL', 0, 'EVENTO ADIADO', '846.205.173-80') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.CortesiaAutorizacao c WHERE c.Observacao = v.Obs);
INSERT INTO qbx.CortesiaAutorizacaoCancelada (CortesiaAutorizacao_Id, DataHoraRegistro, Usuario_Id, Observacao)
SELECT c.Id, TIMESTAMP(CURRENT_DATE, '09:00:00'), (SELECT MIN(IdUser) FROM qbx.Usuarios WHERE Login = 'MARIA'),
       'O EVENTO FOI ADIADO'
FROM qbx.CortesiaAutorizacao c
WHERE c.Observacao = 'EVENTO ADIADO'
  AND NOT EXISTS (SELECT 1 FROM qbx.CortesiaAutorizacaoCancelada x WHERE x.CortesiaAutorizacao_Id = c.Id);

-- Free and partial tickets of today issued as vouchers, which "Relatório demonstrativo de passagens
-- gratuitas e parciais" lists as it opens (with its voucher box ticked; the not-boarded tickets
-- above appear with it unticked): a partial young person's, an elderly "melhor idade" one, a free
-- pass and the courtesy ticket, from Curitiba to Florianópolis on line 00100 tomorrow, their seats
-- still open (the demo's seat maps stay as they are).
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, DataDigit, Viagem, Saida, HorInic, HorPart, Poltrona,
                           TipLin, Class, TipoBilh, Tipo, Categ, Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, NomePass,
                           NumDoc, OrgExp, Fone, Operador, OperConf, SitBilh)
SELECT '00001', '00001', LPAD('VOUCHER', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, '0011', '0011', '00100', '00100',
       '0011', '0017', '0011', '0017', '1', CURRENT_DATE, v.Hora, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', '08:55', NULL, '3', '1', v.TipoBilh, v.Tipo, '03',
       v.Tarifa, 0, 0, 0, 0, v.Nome, v.Documento, 'RG', NULL, '000002', '000002', 'N'
FROM (SELECT '0000900141' AS Bilhete, '10' AS TipoBilh, NULL AS Tipo, 94.95 AS Tarifa, 'LUCAS MENDES FERREIRA' AS Nome,
             '11.456.789-0' AS Documento, '09:30' AS Hora
      UNION ALL SELECT '0000900142', '11', 5, 113.94, 'JOSÉ ANTÔNIO RIBEIRO', '1.203.456', '09:35'
      UNION ALL SELECT '0000900143', '05', NULL, 0, 'ANA PAULA SOUZA', '9.456.123-0', '09:40'
      UNION ALL SELECT '0000900144', '17', NULL, 0, 'ANA PAULA SOUZA', '9.456.123-0', '09:45') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 x WHERE x.Codigo = '00001' AND x.Modelo = LPAD('VOUCHER', 10, ' ')
                                                  AND x.Bilhete = v.Bilhete);
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor, DescontoBeneficio, TarifaReal,
                                      DataHoraGravacao)
SELECT p.Id, 0, 0, v.Beneficio, v.Integral, TIMESTAMP(CURRENT_DATE, p.Hora)
FROM RoDaz.MVDQA50 p
JOIN (SELECT '0000900141' AS Bilhete, 94.95 AS Beneficio, 189.90 AS Integral UNION ALL SELECT '0000900142', 75.96, 189.90
      UNION ALL SELECT '0000900143', 189.90, 189.90 UNION ALL SELECT '0000900144', 189.90, 189.90) AS v
  ON v.Bilhete = p.Bilhete
WHERE p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ')
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento x WHERE x.MVDQA50_Id = p.Id);
INSERT INTO qbx.CortesiaAutorizacaoPassagem (CortesiaAutorizacao_Id, MVDQA50_Id)
SELECT c.Id, p.Id
FROM qbx.CortesiaAutorizacao c
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ') AND p.Bilhete = '0000900144'
WHERE c.Observacao = 'COBERTURA DA NOVA LINHA'
  AND NOT EXISTS (SELECT 1 FROM qbx.CortesiaAutorizacaoPassagem x WHERE x.CortesiaAutorizacao_Id = c.Id);

-- A substitution record: 0000900131, sold today at Curitiba, replaced by mistake with 0000900132
-- (substituted, with its history text). "ExibirSubstPassagem" opens the records; Localizar finds it.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, Agencia, CodLin, Linha, CodOrig, CodDes,
                           CodEmb, Desemb, Sentido, Venda, Hora, DataDigit, Viagem, Saida, HorInic, HorPart, Poltrona,
                           TipLin, Class, TipoBilh, Categ, Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, NomePass, NumDoc,
                           OrgExp, Operador, OperConf, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, '0011', '0011', '00100', '00100', '0011',
       '0017', '0011', '0017', '1', CURRENT_DATE, v.Hora, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 2 DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 2 DAY), '07:00', '08:55', NULL, '3', '1', '00', '03', 189.90, 0, 5.25, 0, 0,
       'HELENA BARBOSA', '4.551.020-7', 'RG', '000002', '000002', v.Situacao
FROM (SELECT '0000900131' AS Bilhete, '10:00' AS Hora, 'N' AS Situacao
      UNION ALL SELECT '0000900132', '10:05', 'S') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 x WHERE x.Codigo = '00001' AND x.Modelo = LPAD('BPR', 10, ' ')
                                                  AND x.Bilhete = v.Bilhete);
INSERT INTO RoDaz.mzvda53 (Agencia, Venda, Codigo, Modelo, Serie, Bilhete, CodSub, ModSub, SerSub, BilhSub, Tipo)
SELECT '0011', CURRENT_DATE, '00001', 'BPR', '1', '0000900131', '00001', 'BPR', '1', '0000900132', 'Erro'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.mzvda53 WHERE Codigo = '00001' AND Bilhete = '0000900131');
INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
SELECT '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), '0000900132', '01',
       CONCAT('Operação.....: Substituição de passagem\r\nSeccionamento: 0011 - RODOVIÁRIA DE CURITIBA\r\n',
              'Usuário......: MARIA - MARIA DA SILVA\r\nData e hora..: ', DATE_FORMAT(CURRENT_DATE, '%d/%m/%Y'),
              ' 10:10:00 (Servidor)\r\n\r\nSit. anterior: N\r\nNova situação: S')
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MZVDA63 x WHERE x.cCodigo = '00001' AND x.cBilhet = '0000900132');

-- The courtesy registry and report and the free-and-partial statement for the demo profile and the
-- administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'Agencia1' AS ObjName UNION ALL SELECT 'mniVDQ' UNION ALL SELECT 'mnuCadAutorizacaoCortesia'
            UNION ALL SELECT 'mniRelCortesiaAutorizada' UNION ALL SELECT 'mniRelDemoPasGratuitasParciais') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The installation's free-and-partial statement ignores the passes of one institution, named by
-- its person (without the setting no institution is ignored).
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'PassePessoaInstituicaoIgnorada', '183421',
       'Pessoa da instituição cujos passes o demonstrativo de passagens gratuitas e parciais ignora'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'PassePessoaInstituicaoIgnorada');
