-- Outside-system files: an invented fiscal printer of the demo company with its box, and the
-- companies' default AIDF for forms that carry none.
INSERT IGNORE INTO qbx.GlobusImpressoraFiscal (Serial, Caixa) VALUES
    ('DM990000000000000001', '0001'),
    ('DM990000000000000002', '0002');
INSERT IGNORE INTO qbx.GlobusEmpresaAIDF (Empresa_Codigo, NumeroAIDF) VALUES
    ('00001', '01'), ('00002', '03'), ('00016', '05'), ('00053', '09');

-- The bus back-office files' settings with the values the export ships (the program reads the same
-- values when an installation has none).
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'GlobusAgenciasSemAlp' AS Nome, '9999;9993' AS Valor,
             'Globus: agências cujos bilhetes emitidos excluem a ALP do arquivo' AS Descricao
      UNION ALL SELECT 'GlobusAgenciasPagamentoPD', '9994;9996;9998', 'Globus: agências de ALP com pagamento PD'
      UNION ALL SELECT 'GlobusLinhaCancelada', '99999', 'Globus: linha do bilhete cancelado sem linha'
      UNION ALL SELECT 'GlobusOrigemCancelada', '0208', 'Globus: origem do bilhete cancelado sem linha'
      UNION ALL SELECT 'GlobusDestinoCancelada', '0346', 'Globus: destino do bilhete cancelado sem linha') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = p.Nome);

-- November 2026 at the demo company's agencies 0010 and 0011, for the bus back-office files: a
-- ticket a day on line 00100, paid in cash, by credit card or in two payments (cash and card),
-- three of them with their BP-e document stored; one refunded, one cancelled without a line, one
-- printed by the invented fiscal printer; then the other-revenue sources of the month.
INSERT INTO qbx.PlanoPagto (Id, Descricao, Venda, Inativo, NParcelas, Desconto, Acrescimo)
SELECT 18001, 'DINHEIRO', 1, 0, 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM qbx.PlanoPagto WHERE Id = 18001);
INSERT INTO qbx.PlanoPagto (Id, Descricao, Venda, Inativo, NParcelas, Desconto, Acrescimo)
SELECT 18002, 'CARTÃO DE CRÉDITO', 1, 0, 1, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM qbx.PlanoPagto WHERE Id = 18002);

INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, Sentido,
                           Venda, Hora, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           Seguro, Pedagio, TaxaEmb, Balsa, NomePass, SitBilh, Operador)
WITH RECURSIVE Dia (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM Dia WHERE n < 30)
SELECT 18000 + n, '00001', '00001', IF(n = 9, 'ECF', 'BPE'), '1', LPAD(180000 + n, 10, '0'),
       IF(n % 2 = 0, '0011', '0010'), IF(n = 7, NULL, '00100'), '0010', '0011', '1',
       DATE_ADD('2026-10-31', INTERVAL n DAY), ADDTIME('08:00:00', SEC_TO_TIME(n * 600)),
       DATE_ADD('2026-11-01', INTERVAL n DAY), DATE_ADD('2026-11-01', INTERVAL n DAY), '07:00', '07:00',
       LPAD(n, 2, '0'), '2', '01', '1', 80.00, 2.00, 0, 0, 0, CONCAT('PASSAGEIRO DEMONSTRAÇÃO ', n),
       CASE n WHEN 5 THEN 'D' WHEN 7 THEN 'C' ELSE 'N' END, '000001'
FROM Dia
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Id = 18001);

INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id)
SELECT p.Id + 900000, 'Passagem', 1, p.Venda, p.Venda, p.Hora, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = p.CodAgExt)
FROM RoDaz.MVDQA50 p
WHERE p.Id BETWEEN 18001 AND 18030 AND NOT EXISTS (SELECT 1 FROM qbx.Venda WHERE Id = 918001);

INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id, Protocolo, ChaveAcesso)
SELECT p.Id + 900000, p.Id, IF(p.Id <= 18003, CONCAT('14126000000', p.Id), NULL),
       IF(p.Id <= 18003, CONCAT('4126110000000100016563001000', LPAD(p.Id, 6, '0'), '1', LPAD(p.Id, 8, '0'), '5'), NULL)
FROM RoDaz.MVDQA50 p
WHERE p.Id BETWEEN 18001 AND 18030 AND p.Id <> 18009
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE MVDQA50_Id = 18001);

-- The fiscal printer's coupon of the 9th, and its reduction Z of the day.
INSERT INTO qbx.ECFItem (Id, NumeroECF, COO, CRZ, CRO)
SELECT 18009, 'DM990000000000000001', 4521, 312, 2 WHERE NOT EXISTS (SELECT 1 FROM qbx.ECFItem WHERE Id = 18009);
INSERT INTO qbx.ECFItemReducaoZ (NumeroECF, DataMovimento, DataEmissao, TotalizadorParcial, VendaBrutaDiaria)
SELECT 'DM990000000000000001', '2026-11-09', '2026-11-10', 125034500, 820000
WHERE NOT EXISTS (SELECT 1 FROM qbx.ECFItemReducaoZ WHERE NumeroECF = 'DM990000000000000001' AND DataMovimento = '2026-11-09');
INSERT INTO qbx.VendaItemECF (Venda_Id, MVDQA50_Id, ECFItem_Id)
SELECT 918009, 18009, 18009 WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemECF WHERE MVDQA50_Id = 18009);

-- Payments: a third in cash, a third by credit card, a third in cash and by card.
INSERT INTO qbx.AcertoTEF (Id, NumeroCartao, TipoCartao, QtdParcela, CodigoAutorizacao, NSU, Estabelecimento, Valor)
SELECT 18000 + n, CONCAT('4000 0000 0000 ', LPAD(n, 4, '0')), 1, 1, CONCAT('AUT', n), CONCAT('NSU', 18000 + n),
       'DEMO0001', IF(n % 3 = 1, 82.00, 42.00)
FROM (WITH RECURSIVE Dia (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM Dia WHERE n < 30) SELECT n FROM Dia) d
WHERE n % 3 <> 0 AND NOT EXISTS (SELECT 1 FROM qbx.AcertoTEF WHERE Id BETWEEN 18001 AND 18030);
INSERT INTO qbx.VendaAcertoTEF (Venda_Id, AcertoTEF_Id)
SELECT 900000 + Id, Id FROM qbx.AcertoTEF
WHERE Id BETWEEN 18001 AND 18030 AND Id % 3 = 1 AND NOT EXISTS (SELECT 1 FROM qbx.VendaAcertoTEF WHERE AcertoTEF_Id = 18001);
INSERT INTO qbx.PlanoAcerto (Id, PlanoPagto_Id, Valor)
SELECT 18100 + n, 18001, 40.00
FROM (WITH RECURSIVE Dia (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM Dia WHERE n < 30) SELECT n FROM Dia) d
WHERE n % 3 = 2 AND NOT EXISTS (SELECT 1 FROM qbx.PlanoAcerto WHERE Id BETWEEN 18100 AND 18299)
UNION ALL
SELECT 18200 + n, 18002, 42.00
FROM (WITH RECURSIVE Dia (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM Dia WHERE n < 30) SELECT n FROM Dia) d
WHERE n % 3 = 2 AND NOT EXISTS (SELECT 1 FROM qbx.PlanoAcerto WHERE Id BETWEEN 18100 AND 18299);
INSERT INTO qbx.VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id)
SELECT 918000 + (Id % 100), Id FROM qbx.PlanoAcerto
WHERE Id BETWEEN 18101 AND 18299 AND NOT EXISTS (SELECT 1 FROM qbx.VendaPlanoAcerto WHERE PlanoAcerto_Id BETWEEN 18101 AND 18299)
ORDER BY Id;
INSERT INTO qbx.PlanoAcertoTEF (PlanoAcerto_Id, AcertoTEF_Id)
SELECT Id, 18000 + (Id % 100) FROM qbx.PlanoAcerto
WHERE Id BETWEEN 18201 AND 18299 AND NOT EXISTS (SELECT 1 FROM qbx.PlanoAcertoTEF WHERE PlanoAcerto_Id BETWEEN 18201 AND 18299);

-- The BP-e documents of the first three tickets, as the emission service stores them.
INSERT INTO BPe.ChaveAcesso (Id, IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT 18000 + n, '41', '2611', '00000001000165', 1, 18000 + n, 18000 + n, '5'
FROM (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3) d
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Id = 18001);
INSERT INTO BPe.Transacao (Id, ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem)
SELECT Id, Id, 'BPE', 1, 100, '2026-11-01 08:00',
       CONCAT('<BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe><ide><cBP>', LPAD(Id, 8, '0'),
              '</cBP><cDV>5</cDV><modal>1</modal><tpEmis>1</tpEmis><tpBPe>0</tpBPe></ide><infValorBPe><vBP>82.00</vBP>',
              '<vDesconto>0.00</vDesconto><vPgto>82.00</vPgto></infValorBPe><imp><ICMS><ICMS00><CST>00</CST>',
              '<vBC>82.00</vBC><pICMS>12.00</pICMS><vICMS>9.84</vICMS></ICMS00></ICMS><vTotTrib>9.84</vTotTrib></imp>',
              '</infBPe></BPe>')
FROM BPe.ChaveAcesso WHERE Id BETWEEN 18001 AND 18003 AND NOT EXISTS (SELECT 1 FROM BPe.Transacao WHERE Id = 18001);
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao)
SELECT Id, Id, 'AUTORIZADO', '2026-11-01 08:00' FROM BPe.ChaveAcesso
WHERE Id BETWEEN 18001 AND 18003 AND NOT EXISTS (SELECT 1 FROM BPe.BPe WHERE ChaveAcesso_Id = 18001);
UPDATE qbx.VendaItemBPe i JOIN BPe.ChaveAcesso c ON c.Id = i.MVDQA50_Id
SET i.ChaveAcesso = c.Chave WHERE i.MVDQA50_Id BETWEEN 18001 AND 18003;

-- The refund of the 5th (confirmed) and the cancellation of the 7th, which has no line.
INSERT INTO qbx.DevolucaoPassagem (Id, DataOperacao, DataRegistro, Confirmada, Seccionamento_Id_AgenciaEmitente)
SELECT 18005, '2026-11-06', '2026-11-06', 1, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010')
WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagem WHERE Id = 18005);
INSERT INTO qbx.DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id)
SELECT 18005, 18005 WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemItem WHERE DevolucaoPassagem_Id = 18005);
INSERT INTO qbx.PassagemCancelamento (MVDQA50_Id, DataHoraRegistro)
SELECT 18007, '2026-11-07 17:30' WHERE NOT EXISTS (SELECT 1 FROM qbx.PassagemCancelamento WHERE MVDQA50_Id = 18007);

-- Two vouchers of agency 0010 on a trip of line 00100, paid in cash; the second refunded.
INSERT INTO qbx.Viagem (Id, Horario_Id, DataSaida, HoraSaida)
SELECT 18001, h.Id, '2026-11-20', h.HoraSaida FROM qbx.Horario h
WHERE h.Linha_Id = (SELECT Id FROM qbx.Linha WHERE Codigo = '00100') AND NOT EXISTS (SELECT 1 FROM qbx.Viagem WHERE Id = 18001)
ORDER BY h.Id LIMIT 1;
INSERT INTO qbx.Alp (Id, Numero, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro,
                     Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino)
SELECT 18000 + n, 18000 + n, 'Agência', 1, '2026-11-12', '2026-11-12', '14:00',
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011')
FROM (SELECT 1 AS n UNION ALL SELECT 2) d WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp WHERE Id = 18001);
INSERT INTO qbx.AlpPassagem (Id, ALP_Id, Tarifa, Seguro, TaxaEmbarque, Seccionamento_Id_Origem, Seccionamento_Id_Destino,
                             Viagem_Id)
SELECT Id, Id, 80.00, 2.00, 0, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'), 18001
FROM qbx.Alp WHERE Id IN (18001, 18002) AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem WHERE Id = 18001);
INSERT INTO qbx.AlpDevolucao (ALP_Id, DataOperacao, DataRegistro, HoraRegistro)
SELECT 18002, '2026-11-14', '2026-11-14', '10:00' WHERE NOT EXISTS (SELECT 1 FROM qbx.AlpDevolucao WHERE ALP_Id = 18002);

-- Other revenue of the month: a rebooking fine paid in cash and by card, a refund fine, excess
-- baggage, travel insurance, a cash shortage of agency 0010 and the agencies' commissions.
INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, Venda, Hora, TipoBilh, Tarifa, SitBilh)
SELECT 18040 + n, '00001', '00001', 'BPE', '1', LPAD(180040 + n, 10, '0'), '0010', '2026-11-15', '11:00',
       ELT(n, '25', '24', '13', '27'), ELT(n, 15.00, 4.10, 12.50, 3.90), 'N'
FROM (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) d
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Id = 18041);
INSERT INTO qbx.Venda (Id, Tipo, Confirmada, DataOperacao) SELECT 918041, 'Passagem', 1, '2026-11-15'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Venda WHERE Id = 918041);
INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id) SELECT 918041, 18041
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE MVDQA50_Id = 18041);
INSERT INTO qbx.PlanoAcerto (Id, PlanoPagto_Id, Valor)
SELECT 18301, 18001, 10.00 WHERE NOT EXISTS (SELECT 1 FROM qbx.PlanoAcerto WHERE Id = 18301)
UNION ALL SELECT 18302, 18002, 5.00 WHERE NOT EXISTS (SELECT 1 FROM qbx.PlanoAcerto WHERE Id = 18302);
INSERT INTO qbx.VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id)
SELECT 918041, Id FROM qbx.PlanoAcerto
WHERE Id IN (18301, 18302) AND NOT EXISTS (SELECT 1 FROM qbx.VendaPlanoAcerto WHERE Venda_Id = 918041) ORDER BY Id;
INSERT INTO qbx.OcorrenciaMovimento (DataMovimento, Usuario_Id, Confirmado, Empresa_Id, Seccionamento_Id, Pessoa_Id,
                                     OcorrenciaTipo_Id, Valor, Observacao)
SELECT '2026-11-16', 1, 1, (SELECT Pessoa_Id FROM qbx.PessoaEmpresa WHERE Codigo = '00001'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'), 1,
       (SELECT MIN(Id) FROM qbx.OcorrenciaTipo WHERE Tipo <> 'Entrada'), 6.50, 'Falta no fechamento do caixa (demonstração)'
WHERE NOT EXISTS (SELECT 1 FROM qbx.OcorrenciaMovimento WHERE Observacao = 'Falta no fechamento do caixa (demonstração)');
INSERT INTO qbx.ComissaoMovimento (Empresa_Id, Seccionamento_Id, Passagem_Id, Comissao_Id, DataMovimento, ValorComissao)
SELECT (SELECT Pessoa_Id FROM qbx.PessoaEmpresa WHERE Codigo = '00001'), s.Id, 18001, 1, '2026-11-30 18:00',
       IF(s.Codigo = '0010', -30.00, 12.40)
FROM qbx.Seccionamento s
WHERE s.Codigo IN ('0010', '0011') AND NOT EXISTS (SELECT 1 FROM qbx.ComissaoMovimento WHERE Passagem_Id = 18001);

-- The wizard's menu item for the administrator and the ticket office.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnuFerramentas' AS ObjName UNION ALL SELECT 'mniGerarBilheteriaGlobus') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The integrated ticketing system's files: the demo system and company are the files' settings, the
-- state line 00200 joins the demo line in the system (from the start of 2025), so the sections,
-- lines, timetables of both lines' schedules and the tickets sold on them are written.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'SistemaIntegradoArquivo' AS Nome,
             (SELECT CAST(MIN(Id) AS CHAR) FROM qbx.SistemaIntegrado
               WHERE Descricao = 'SISTEMA INTEGRADO PARANÁ - SANTA CATARINA') AS Valor,
             'Sistema integrado dos arquivos do sistema integrado (Ident.)' AS Descricao
      UNION ALL SELECT 'SistemaIntegradoArquivoEmpresa', '00001', 'Empresa proposta nos arquivos do sistema integrado'
      UNION ALL SELECT 'TotalBusModelo', 'BLOQUEIOTB', 'Modelo das passagens importadas do TotalBus'
      UNION ALL SELECT 'TotalBusOperador', '000100', 'Operador das passagens importadas do TotalBus') AS p
WHERE p.Valor IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = p.Nome);

INSERT INTO qbx.SistemaIntegradoLinha (SistemaIntegradoItinerario_Id, Linha_Id)
SELECT i.Id, l.Id
FROM qbx.SistemaIntegradoItinerario i
JOIN qbx.SistemaIntegrado si ON si.Id = i.SistemaIntegrado_Id
JOIN qbx.Linha l ON l.Codigo = '00200'
WHERE si.Descricao = 'SISTEMA INTEGRADO PARANÁ - SANTA CATARINA'
  AND NOT EXISTS (SELECT 1 FROM qbx.SistemaIntegradoLinha x WHERE x.SistemaIntegradoItinerario_Id = i.Id
                                                            AND x.Linha_Id = l.Id)
ORDER BY i.Id
LIMIT 1;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial, DataFinal, ObsFinal)
SELECT '2025-01-01', 'Primeira vigência', NULL, 'SI-DEMO-00200'
FROM qbx.SistemaIntegradoLinha x
JOIN qbx.Linha l ON l.Id = x.Linha_Id AND l.Codigo = '00200'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SistemaIntegradoVigencia v WHERE v.SistemaIntegradoLinha_Id = x.Id)
  AND NOT EXISTS (SELECT 1 FROM qbx.Vigencia v WHERE v.ObsFinal = 'SI-DEMO-00200')
LIMIT 1;
INSERT INTO qbx.SistemaIntegradoVigencia (SistemaIntegradoLinha_Id, Vigencia_Id)
SELECT x.Id, v.Id
FROM qbx.SistemaIntegradoLinha x
JOIN qbx.Linha l ON l.Id = x.Linha_Id AND l.Codigo = '00200'
JOIN qbx.Vigencia v ON v.ObsFinal = 'SI-DEMO-00200'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SistemaIntegradoVigencia y WHERE y.SistemaIntegradoLinha_Id = x.Id);
UPDATE qbx.Vigencia v
JOIN qbx.SistemaIntegradoVigencia y ON y.Vigencia_Id = v.Id
SET v.ObsFinal = NULL
WHERE v.ObsFinal = 'SI-DEMO-00200';

-- The TotalBus platform's codes of three demo agencies (their Globus reference, through which the
-- ticket import translates them) and their stop mapping, Curitiba's open to schedule queries. The
-- ticket file db/demo/totalbus/passagens-totalbus.txt sells on line 00100 between them.
UPDATE qbx.Seccionamento s
JOIN (SELECT '0010' AS Codigo, '5010' AS Referencia
      UNION ALL SELECT '0011', '5011'
      UNION ALL SELECT '0017', '5017') AS v ON v.Codigo = s.Codigo
SET s.GlobusCodigoReferencia = v.Referencia
WHERE s.GlobusCodigoReferencia IS NULL;
INSERT INTO qbx.SeccionamentoTotalBus (Seccionamento_Id, SeccionamentoTotalBus_Id, ConsultarTotalBus)
SELECT s.Id, v.TotalBus, v.Consultar
FROM (SELECT '0010' AS Codigo, 18010 AS TotalBus, 0 AS Consultar
      UNION ALL SELECT '0011', 18011, 1
      UNION ALL SELECT '0017', 18017, 0) AS v
JOIN qbx.Seccionamento s ON s.Codigo = v.Codigo
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoTotalBus x WHERE x.Seccionamento_Id = s.Id)
ORDER BY v.Codigo;

-- The TotalBus menu items for the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT 1, 'VRNQ', o.ObjName
FROM (SELECT 'mniImportarPassagemTotalBus' AS ObjName UNION ALL SELECT 'mniIntegracaoTotalBus') AS o
WHERE EXISTS (SELECT 1 FROM qbx.Usuarios u WHERE u.IdUser = 1)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p WHERE p.IdUser = 1 AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
