-- Ticket, regulatory and management reports: the settings they read.

-- The ticket types the regulatory booked-ticket report starts with, while the document check
-- names types of its own (TiposDeBilhetesConferenciaDocumento, db/demo/15-agency.sql).
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'TiposDeBilhetesRelatorioRegulatorio', '1, 11,06', 'Tipos de bilhete do relatório regulatório de passagens marcadas'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'TiposDeBilhetesRelatorioRegulatorio');

-- The ticket types the booked-ticket reports name.
INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT v.Codigo, v.Descricao
FROM (SELECT '01' AS Codigo, 'NORMAL' AS Descricao UNION ALL SELECT '02', 'REQUISITADA'
      UNION ALL SELECT '03', 'ALP' UNION ALL SELECT '06', 'DEFICIENTE' UNION ALL SELECT '07', 'CONFIRMAÇÃO'
      UNION ALL SELECT '10', 'JOVEM' UNION ALL SELECT '11', 'IDOSO' UNION ALL SELECT '16', 'PASSE LIVRE'
      UNION ALL SELECT '18', 'ESTUDANTE PARCIAL') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete t WHERE t.Codigo = v.Codigo);

-- "Relatórios › Outros › Relatórios": the booked-ticket reports for the administrator and the
-- ticket office.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniRelPassagemMarcada'
            UNION ALL SELECT 'mniRelRegulatorioPassagemMarcada' UNION ALL SELECT 'mniRelPassagemIdoso'
            UNION ALL SELECT 'mniRelPassagemEstado' UNION ALL SELECT 'mniRelPassagemIdososItinerario') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Yesterday's booked tickets on line 00100 (Ponta Grossa and Curitiba in PR to Joinville and
-- Florianópolis in SC): one of every class of the totals, the benefit tickets (an elderly free and
-- a half-price one, a disabled, two young and a partial student), boarding fees and tolls, a
-- same-state trip run by state line 00200 and a BP-e ticket boarding in PR.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ,
                           Tarifa, Seguro, Pedagio, TaxaEmb, NomePass, NumDoc, Operador, SitBilh, Tipo)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD('1', 5, ' '), v.Bilhete, v.Emitente, '00100', v.Embarque,
       v.Desembarque, v.Embarque, v.Desembarque, '1', DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '10:15',
       DATE_ADD(CURRENT_DATE, INTERVAL 2 DAY), DATE_ADD(CURRENT_DATE, INTERVAL 2 DAY), '07:00', '07:00', v.Poltrona,
       '1', v.Tipo, 'CV', v.Tarifa, 0.80, v.Pedagio, v.TaxaEmb, v.Nome, v.Documento, '000003', v.Situacao, NULL
FROM (SELECT '0000910001' AS Bilhete, 'MAR' AS Modelo, '0010' AS Emitente, '0010' AS Embarque, '0017' AS Desembarque,
             '01' AS Poltrona, '01' AS Tipo, 124.60 AS Tarifa, 2.50 AS Pedagio, 4.75 AS TaxaEmb, 'N' AS Situacao,
             'ANA BEATRIZ SOUZA' AS Nome, '111.222.333-96' AS Documento
      UNION ALL SELECT '0000910002', 'MAR', '0010', '0010', '0017', '02', '02', 124.60, 2.50, 4.75, 'N',
                       'BRUNO CARVALHO', '222.333.444-05'
      UNION ALL SELECT '0000910003', 'MAR', '0011', '0011', '0014', '03', '03', 62.40, 0, 3.20, 'N',
                       'CECÍLIA MOTA', '333.444.555-14'
      UNION ALL SELECT '0000910004', 'MAR', '0011', '0011', '0014', '04', '07', 62.40, 0, 3.20, 'N',
                       'DANILO FARIAS', '444.555.666-23'
      UNION ALL SELECT '0000910005', 'MAR', '0010', '0010', '0017', '05', '11', 62.30, 2.50, 4.75, 'N',
                       'ERNESTO LOPES', '555.666.777-32'
      UNION ALL SELECT '0000910006', 'MAR', '0010', '0010', '0017', '06', '11', 0.00, 0, 4.75, 'N',
                       'FRANCISCA NUNES', '666.777.888-41'
      UNION ALL SELECT '0000910007', 'MAR', '0010', '0010', '0014', '07', '16', 98.10, 2.50, 4.75, 'N',
                       'GERALDO PINTO', '777.888.999-50'
      UNION ALL SELECT '0000910008', 'MAR', '0011', '0011', '0017', '08', '01', 62.40, 0, 3.20, 'C',
                       'HELENA ROCHA', '888.999.000-69'
      UNION ALL SELECT '0000910009', 'MAR', '0011', '0011', '0017', '09', '06', 0.00, 0, 3.20, 'N',
                       'IVO MARTINS', '999.000.111-78'
      UNION ALL SELECT '0000910010', 'MAR', '0010', '0010', '0014', '10', '10', 0.00, 0, 4.75, 'N',
                       'JÚLIA ANDRADE', '000.111.222-87'
      UNION ALL SELECT '0000910011', 'MAR', '0010', '0010', '0014', '11', '10', 49.05, 2.50, 4.75, 'N',
                       'KAUÃ MEDEIROS', '123.456.789-09'
      UNION ALL SELECT '0000910012', 'MAR', '0011', '0011', '0017', '12', '18', 31.20, 0, 3.20, 'N',
                       'LARISSA TEIXEIRA', '234.567.890-92'
      UNION ALL SELECT '0000910013', 'MAR', '0010', '0010', '0011', '13', '01', 38.90, 0, 4.75, 'N',
                       'MÁRCIO DIAS', '345.678.901-75'
      UNION ALL SELECT '0000910014', '66', '0011', '0011', '0014', '14', '01', 0.00, 0, 0, 'N',
                       'NATÁLIA FREITAS', '456.789.012-49'
      UNION ALL SELECT '0000910015', 'MAR', '0011', '0011', '0017', '15', '01', 62.40, 0, 3.20, 'N',
                       'OTÁVIO RIBEIRO', '567.890.123-08') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete);

-- The BP-e of ticket 0000910015, with its integrated toll.
INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao)
SELECT 'BPe MAR 910015', 1, DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)
WHERE NOT EXISTS (SELECT 1 FROM qbx.Venda WHERE Tipo = 'BPe MAR 910015');
INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id, ChaveAcesso)
SELECT (SELECT MIN(Id) FROM qbx.Venda WHERE Tipo = 'BPe MAR 910015'), p.Id,
       '41261100000000000100630010009100151000000155'
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Bilhete = '0000910015'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe i WHERE i.MVDQA50_Id = p.Id);
INSERT INTO RoDaz.MVDQA50PedagioIntegrado (MVDQA50_Id, Valor)
SELECT p.Id, 3.20 FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Bilhete = '0000910015'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50PedagioIntegrado i WHERE i.MVDQA50_Id = p.Id);

-- ---- "Demonstrativo de receitas transportadas": the demo schedule's trips 40 and 41 days back,
-- carried by the demo company and sold by it at Joinville, by the selling company "00091" with
-- its intermediation, and by the web portal "0091" (a section with an API key, a made-up demo
-- value never shown), all sold 45 days back.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual)
SELECT 'Juridica', 'Agência Parceira Demo Ltda.', 'Parceira Demo'
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaEmpresa WHERE Codigo = '00091');
INSERT INTO qbx.PessoaEmpresa (Pessoa_Id, Codigo)
SELECT (SELECT MAX(Id) FROM qbx.Pessoa WHERE Nome = 'Agência Parceira Demo Ltda.'), '00091'
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaEmpresa WHERE Codigo = '00091');
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT '0091', 'PORTAL DEMO', 'Agência', (SELECT MIN(Id) FROM qbx.Localidade WHERE CodigoIBGE = '4205407')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento WHERE Codigo = '0091');
UPDATE qbx.Seccionamento SET ApiKey = 'demo-0091' WHERE Codigo = '0091' AND ApiKey IS NULL;

SET @horario_demo = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                      WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00');
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_SUB(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, 1, 'DEMO RECEITA'
FROM qbx.Horario h
CROSS JOIN (SELECT 41 AS Dia UNION ALL SELECT 40) AS d
WHERE h.Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_SUB(CURRENT_DATE, INTERVAL d.Dia DAY)
                     AND v.Obs = 'DEMO RECEITA')
ORDER BY d.Dia DESC;
INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT v.Id, 'Normal', 'Sistema', v.DataSaida, '06:00'
FROM qbx.Viagem v
WHERE v.Horario_Id = @horario_demo AND v.Obs = 'DEMO RECEITA'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipoBilh, Categ, Tarifa, Seguro,
                           Pedagio, TaxaEmb, NomePass, Operador, SitBilh)
SELECT '00001', v.Codigo, LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, v.Emissor, '00100', '0014', '0017',
       '0014', '0017', '1', DATE_SUB(CURRENT_DATE, INTERVAL 45 DAY), DATE_SUB(CURRENT_DATE, INTERVAL v.Dia DAY),
       DATE_SUB(CURRENT_DATE, INTERVAL v.Dia DAY), '07:00', '07:00', v.Poltrona, '01', 'CV', v.Tarifa, 0, 0, 3.50,
       v.Nome, '000003', 'N'
FROM (SELECT '0000911101' AS Bilhete, '00001' AS Codigo, '0014' AS Emissor, 41 AS Dia, 21 AS Poltrona,
             88.00 AS Tarifa, 'RAFAEL COSTA' AS Nome
      UNION ALL SELECT '0000911102', '00091', '0014', 41, 22, 88.00, 'SILVIA PRADO'
      UNION ALL SELECT '0000911103', '00091', '0091', 41, 23, 92.00, 'TIAGO MELO'
      UNION ALL SELECT '0000911104', '00001', '0014', 40, 21, 88.00, 'URSULA REIS'
      UNION ALL SELECT '0000911105', '00091', '0014', 40, 22, 88.00, 'VALTER DIAS'
      UNION ALL SELECT '0000911106', '00091', '0091', 40, 23, 92.00, 'WANDA LIMA') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                   WHERE p.Codigo = v.Codigo AND p.Modelo = LPAD('BPE', 10, ' ') AND p.Serie = LPAD('1', 5, ' ')
                     AND p.Bilhete = v.Bilhete);
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)
SELECT p.Id, 0, 6.50
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00091' AND p.CodAgExt = '0014' AND p.Bilhete IN ('0000911102', '0000911105')
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento c WHERE c.MVDQA50_Id = p.Id);

-- "Demonstrativo de receitas transportadas" for the demo profile and the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniDemonstrativodereceitastransportadas' AS ObjName) AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The agency listing, the electronic boarding tickets, the insurance sales and the LGPD deletions
-- for the administrator and the ticket office.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniConsultaAgencia' AS ObjName UNION ALL SELECT 'mniRelTicketEmbarqueEletronico'
            UNION ALL SELECT 'mniDemoVendaSeguroViagem' UNION ALL SELECT 'mniRelCadastroExcluidoLGPD') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- ---- "Demonstrativo de pontualidade" (statement and print): the demo schedule's 07:00 trip 50 days
-- back and an extra one at 22:00 that day (coach 1001, driver 0001 the whole way, agent 0002),
-- each with its entries at Ponta Grossa, Curitiba and Joinville and the passengers the agents
-- typed: the 07:00 trip late at Curitiba (with its reason) and early at Joinville, the 22:00 one
-- reaching Joinville after midnight; four valid tickets between them.
SET @horario_demo = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                      WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00');
SET @dia_pontualidade = DATE_SUB(CURRENT_DATE, INTERVAL 50 DAY);
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, Obs)
SELECT h.Id, v.Tipo, @dia_pontualidade, v.Hora, h.TipoVeiculo_Id, 1, 'DEMO PONTUALIDADE'
FROM qbx.Horario h
CROSS JOIN (SELECT 'Normal' AS Tipo, '07:00' AS Hora UNION ALL SELECT 'Extra', '22:00') AS v
WHERE h.Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem x
                   WHERE x.Horario_Id = h.Id AND x.DataSaida = @dia_pontualidade AND x.HoraSaida = v.Hora
                     AND x.Obs = 'DEMO PONTUALIDADE')
ORDER BY v.Hora;
INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT v.Id, 'Normal', 'Sistema', v.DataSaida, '06:00'
FROM qbx.Viagem v
WHERE v.Horario_Id = @horario_demo AND v.Obs = 'DEMO PONTUALIDADE'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id;
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, c.Id, c.TempoPercurso, IF(s.Codigo = '0011', 15, 0)
FROM qbx.Viagem v
JOIN qbx.HorarioItem i ON i.Horario_Id = v.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
WHERE v.Horario_Id = @horario_demo AND v.Obs = 'DEMO PONTUALIDADE' AND v.DataSaida = @dia_pontualidade
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id, c.KmPercurso;
INSERT INTO qbx.ViagemVeiculo (ViagemItem_Id, Veiculo_Id)
SELECT vi.Id, ve.Id
FROM qbx.Viagem v
JOIN qbx.ViagemItem vi ON vi.Viagem_Id = v.Id AND vi.TempoTotal = 0
JOIN qbx.Veiculo ve ON ve.Codigo = 1001
WHERE v.Horario_Id = @horario_demo AND v.Obs = 'DEMO PONTUALIDADE' AND v.DataSaida = @dia_pontualidade
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemVeiculo x WHERE x.ViagemItem_Id = vi.Id)
ORDER BY v.Id;
INSERT INTO qbx.ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)
SELECT (SELECT i.Id FROM qbx.ViagemItem i WHERE i.Viagem_Id = v.Id ORDER BY i.TempoTotal LIMIT 1),
       (SELECT i.Id FROM qbx.ViagemItem i WHERE i.Viagem_Id = v.Id ORDER BY i.TempoTotal DESC LIMIT 1), f.Pessoa_Id
FROM qbx.Viagem v
JOIN qbx.PessoaFuncionario f ON f.Codigo = '0001'
WHERE v.Horario_Id = @horario_demo AND v.Obs = 'DEMO PONTUALIDADE' AND v.DataSaida = @dia_pontualidade
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem i JOIN qbx.ViagemMotorista m ON m.ViagemItem_Id_Origem = i.Id
                   WHERE i.Viagem_Id = v.Id)
ORDER BY v.Id;
INSERT INTO qbx.CarroTransito (ViagemItem_Id, CarroTransitoMotivo_Id, Pessoa_Id_Agente, DataChegada, HoraChegada,
                               DataSaida, HoraSaida, MotivoAtraso, Obs, PassChegada, PassEmbarque, PassSaida,
                               DataRegistro, HoraRegistro, Importado)
SELECT i.Id, IF(t.Atrasado, (SELECT MIN(m.Id) FROM qbx.CarroTransitoMotivo m), NULL),
       (SELECT f.Pessoa_Id FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0002'),
       DATE(t.Chegada), TIME(t.Chegada), DATE(t.Saida), TIME(t.Saida),
       IF(t.Atrasado, 'FILA NO PEDÁGIO DE SÃO JOSÉ DOS PINHAIS', NULL), IF(t.Atrasado, 'OBRAS NA BR-277', NULL),
       t.Chegaram, t.Embarcaram, t.Sairam, DATE(IFNULL(t.Saida, t.Chegada)), TIME(IFNULL(t.Saida, t.Chegada)), 0
FROM qbx.Viagem v
JOIN qbx.ViagemItem i ON i.Viagem_Id = v.Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
JOIN (SELECT '07:00' AS Hora, '0010' AS Codigo, TIMESTAMP(@dia_pontualidade, '06:50') AS Chegada,
             TIMESTAMP(@dia_pontualidade, '07:00') AS Saida, 0 AS Atrasado, 0 AS Chegaram, 2 AS Embarcaram,
             2 AS Sairam
      UNION ALL SELECT '07:00', '0011', TIMESTAMP(@dia_pontualidade, '09:10'), TIMESTAMP(@dia_pontualidade, '09:20'),
             1, 2, 1, 3
      UNION ALL SELECT '07:00', '0014', TIMESTAMP(@dia_pontualidade, '11:25'), NULL, 0, 3, 0, 1
      UNION ALL SELECT '22:00', '0010', TIMESTAMP(@dia_pontualidade, '21:50'), TIMESTAMP(@dia_pontualidade, '22:05'),
             0, 0, 1, 1
      UNION ALL SELECT '22:00', '0011', TIMESTAMP(@dia_pontualidade, '23:45'), TIMESTAMP(@dia_pontualidade, '23:58'),
             0, 1, 0, 1
      UNION ALL SELECT '22:00', '0014', TIMESTAMP(DATE_ADD(@dia_pontualidade, INTERVAL 1 DAY), '02:50'), NULL, 0, 1, 0,
             0) AS t
  ON t.Hora = TIME_FORMAT(v.HoraSaida, '%H:%i') AND t.Codigo = s.Codigo
WHERE v.Horario_Id = @horario_demo AND v.Obs = 'DEMO PONTUALIDADE' AND v.DataSaida = @dia_pontualidade
ORDER BY i.Id
ON DUPLICATE KEY UPDATE Id = CarroTransito.Id;
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb, Desemb, Sentido,
                           Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa, NomePass,
                           SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), p.Bilhete, '00100', p.Embarque, p.Desembarque,
       p.Embarque, p.Desembarque, '1', DATE_SUB(@dia_pontualidade, INTERVAL 2 DAY), @dia_pontualidade,
       @dia_pontualidade, p.Hora, p.Partida, p.Poltrona, '1', '00', '03', p.Tarifa, p.Nome, 'N'
FROM (SELECT '0000911201' AS Bilhete, '07:00' AS Hora, '0010' AS Embarque, '0014' AS Desembarque, '07:00' AS Partida,
             '12' AS Poltrona, 140.00 AS Tarifa, 'ALICE FARIAS' AS Nome
      UNION ALL SELECT '0000911202', '07:00', '0010', '0017', '07:00', '13', 231.70, 'BRUNO TAVARES'
      UNION ALL SELECT '0000911203', '07:00', '0011', '0014', '08:55', '14', 98.50, 'CARLA MENDES'
      UNION ALL SELECT '0000911204', '22:00', '0010', '0014', '22:00', '20', 140.00, 'DANIEL PIRES') AS p
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 x WHERE x.Codigo = '00001' AND x.Bilhete = p.Bilhete);

-- Both punctuality screens for the demo profile and the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniDemonstrativoDePontualidade' AS ObjName UNION ALL SELECT 'mniDemoPontualidade') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- "Relatório poder concedente" (opened by name): Santa Catarina's regulator with two lines of the
-- demo company on the coast, 00700 Itajaí to Florianópolis by Balneário Camboriú (a coach each way)
-- and 00710 Balneário Camboriú to Florianópolis, their executive-class prefixes, asphalt
-- kilometres per stretch, and trips 55 days ago carrying sold, disabled-pass and elderly tickets.
INSERT INTO qbx.PoderConcedente (Descricao, UF_Id)
SELECT 'AGÊNCIA DE REGULAÇÃO DE SERVIÇOS PÚBLICOS DE SANTA CATARINA', u.Id
FROM qbx.UF u
WHERE u.Sigla = 'SC'
  AND NOT EXISTS (SELECT 1 FROM qbx.PoderConcedente
                   WHERE Descricao = 'AGÊNCIA DE REGULAÇÃO DE SERVIÇOS PÚBLICOS DE SANTA CATARINA')
LIMIT 1;
SET @poder_sc = (SELECT MIN(Id) FROM qbx.PoderConcedente
                  WHERE Descricao = 'AGÊNCIA DE REGULAÇÃO DE SERVIÇOS PÚBLICOS DE SANTA CATARINA');

INSERT INTO qbx.Linha (Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo, PoderConcedente_Id,
                       Situacao)
SELECT v.Codigo, (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = v.Origem), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = v.Destino),
       'Rodoviário', @poder_sc, 'Normal'
FROM (SELECT '00700' AS Codigo, '0015' AS Origem, '0017' AS Destino UNION ALL SELECT '00710', '0016', '0017') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Linha l WHERE l.Codigo = v.Codigo)
ORDER BY v.Codigo;

INSERT INTO qbx.VeiculoPoderConcedente (PoderConcedente_Id, TipoVeiculo_Id)
SELECT @poder_sc, t.Id FROM qbx.TipoVeiculo t
WHERE t.CategoriaZVD = '03'
  AND NOT EXISTS (SELECT 1 FROM qbx.VeiculoPoderConcedente v WHERE v.PoderConcedente_Id = @poder_sc AND v.TipoVeiculo_Id = t.Id)
LIMIT 1;
INSERT INTO qbx.PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT)
SELECT l.Id, v.Id, CONCAT('SC-', l.Codigo), NULL
FROM qbx.Linha l
JOIN qbx.VeiculoPoderConcedente v ON v.PoderConcedente_Id = @poder_sc
WHERE l.Codigo IN ('00700', '00710')
  AND NOT EXISTS (SELECT 1 FROM qbx.PrefixoLinha x WHERE x.Linha_Id = l.Id AND x.VeiculoPoderConcedente_Id = v.Id)
ORDER BY l.Codigo;
INSERT INTO qbx.PisoPoderConcedente (PoderConcedente_Id, TipoPiso_Id)
SELECT @poder_sc, t.Id FROM qbx.TipoPiso t
WHERE t.Descricao = 'ASFALTO'
  AND NOT EXISTS (SELECT 1 FROM qbx.PisoPoderConcedente x WHERE x.PoderConcedente_Id = @poder_sc AND x.TipoPiso_Id = t.Id);

INSERT INTO qbx.ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)
SELECT l.Id, a.Id, b.Id, v.Posicao
FROM (SELECT '00700' AS Linha, '0015' AS De, '0017' AS Para, 1 AS Posicao
      UNION ALL SELECT '00700', '0015', '0016', 2 UNION ALL SELECT '00700', '0016', '0017', 3
      UNION ALL SELECT '00710', '0016', '0017', 1) AS v
JOIN qbx.Linha l ON l.Codigo = v.Linha
JOIN qbx.Seccionamento a ON a.Codigo = v.De
JOIN qbx.Seccionamento b ON b.Codigo = v.Para
WHERE NOT EXISTS (SELECT 1 FROM qbx.ItinerarioLinha i WHERE i.Linha_Id = l.Id AND i.SeccionamentoInicial_Id = a.Id
                                                        AND i.SeccionamentoFinal_Id = b.Id)
ORDER BY l.Codigo, v.Posicao;
INSERT INTO qbx.KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)
SELECT i.Id, pp.Id, cb.KmPercurso - ca.KmPercurso
FROM qbx.Linha l
JOIN qbx.ItinerarioLinha i ON i.Linha_Id = l.Id
JOIN qbx.Rota r ON r.Descricao = 'PONTA GROSSA - FLORIANÓPOLIS'
JOIN qbx.ComplementoRota ca ON ca.Rota_Id = r.Id AND ca.Seccionamento_Id = i.SeccionamentoInicial_Id
JOIN qbx.ComplementoRota cb ON cb.Rota_Id = r.Id AND cb.Seccionamento_Id = i.SeccionamentoFinal_Id
JOIN qbx.PisoPoderConcedente pp ON pp.PoderConcedente_Id = @poder_sc
JOIN qbx.TipoPiso tp ON tp.Id = pp.TipoPiso_Id AND tp.Descricao = 'ASFALTO'
WHERE l.Codigo IN ('00700', '00710')
  AND NOT EXISTS (SELECT 1 FROM qbx.KmPisoTrecho k WHERE k.ItinerarioLinha_Id = i.Id)
ORDER BY i.Id;

-- Each line's stops on the demo route, kilometres from its own first stop each way.
INSERT INTO qbx.ItinerarioLinhaRota (Linha_Id, Rota_Id)
SELECT l.Id, r.Id
FROM qbx.Linha l
JOIN qbx.Rota r ON r.Descricao = 'PONTA GROSSA - FLORIANÓPOLIS'
WHERE l.Codigo IN ('00700', '00710')
  AND NOT EXISTS (SELECT 1 FROM qbx.ItinerarioLinhaRota i WHERE i.Linha_Id = l.Id)
ORDER BY l.Codigo;
INSERT INTO qbx.LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, TempoPercurso)
SELECT ilr.Id, c.Id, d.Sentido,
       IF(d.Sentido = 'Ida', c.KmPercurso - o.KmPercurso, f.KmPercurso - c.KmPercurso),
       IF(d.Sentido = 'Ida', c.TempoPercurso - o.TempoPercurso, f.TempoPercurso - c.TempoPercurso)
FROM qbx.Linha l
JOIN qbx.ItinerarioLinhaRota ilr ON ilr.Linha_Id = l.Id
JOIN qbx.ComplementoRota o ON o.Rota_Id = ilr.Rota_Id AND o.Seccionamento_Id = l.SeccionamentoOrigem_Id
JOIN qbx.ComplementoRota f ON f.Rota_Id = ilr.Rota_Id AND f.Seccionamento_Id = l.SeccionamentoDestino_Id
JOIN qbx.ComplementoRota c ON c.Rota_Id = ilr.Rota_Id AND c.KmPercurso BETWEEN o.KmPercurso AND f.KmPercurso
CROSS JOIN (SELECT 'Ida' AS Sentido UNION ALL SELECT 'Volta') AS d
WHERE l.Codigo IN ('00700', '00710')
  AND NOT EXISTS (SELECT 1 FROM qbx.LinhaKmTempo k WHERE k.ItinerarioLinhaRota_Id = ilr.Id)
ORDER BY l.Codigo, d.Sentido, c.KmPercurso;

INSERT INTO qbx.Horario (Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado)
SELECT l.Id, v.Sentido, v.Hora, (SELECT MIN(t.Id) FROM qbx.TipoVeiculo t WHERE t.CategoriaZVD = '03'),
       (SELECT MIN(z.Id) FROM qbx.VizoPoltrona z), 1
FROM (SELECT '00700' AS Linha, 'Ida' AS Sentido, '09:00' AS Hora UNION ALL SELECT '00700', 'Volta', '15:00'
      UNION ALL SELECT '00710', 'Ida', '10:00') AS v
JOIN qbx.Linha l ON l.Codigo = v.Linha
WHERE NOT EXISTS (SELECT 1 FROM qbx.Horario h WHERE h.Linha_Id = l.Id AND h.Sentido = v.Sentido)
ORDER BY v.Linha, v.Sentido;
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_SUB(CURRENT_DATE, INTERVAL 55 DAY), h.HoraSaida, h.TipoVeiculo_Id, h.VizoPoltrona_Id, 1,
       'DEMO PODER CONCEDENTE'
FROM qbx.Horario h
JOIN qbx.Linha l ON l.Id = h.Linha_Id AND l.Codigo IN ('00700', '00710')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Viagem v WHERE v.Horario_Id = h.Id)
ORDER BY h.Id;
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, k.ComplementoRota_Id, k.TempoPercurso, 0
FROM qbx.Viagem v
JOIN qbx.Horario h ON h.Id = v.Horario_Id
JOIN qbx.Linha l ON l.Id = h.Linha_Id AND l.Codigo IN ('00700', '00710')
JOIN qbx.ItinerarioLinhaRota ilr ON ilr.Linha_Id = l.Id
JOIN qbx.LinhaKmTempo k ON k.ItinerarioLinhaRota_Id = ilr.Id AND k.Sentido = h.Sentido
WHERE v.Obs = 'DEMO PODER CONCEDENTE'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id, k.KmPercurso;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Linha, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           Seguro, Pedagio, TaxaEmb, Balsa, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('BPE', 10, ' '), LPAD('71', 5, ' '), LPAD(7100000 + v.N, 10, '0'), v.Linha, v.Linha,
       v.Orig, v.Des, v.Orig, v.Des, v.Sentido, DATE_SUB(CURRENT_DATE, INTERVAL 55 DAY),
       DATE_SUB(CURRENT_DATE, INTERVAL 55 DAY), DATE_SUB(CURRENT_DATE, INTERVAL 55 DAY), v.Hora, v.Hora,
       LPAD(v.N, 2, '0'), '2', v.Tipo, '03', v.Tarifa, 0, 0, IF(v.Tarifa > 0, 4.50, 0), 0, v.Nome, 'N'
FROM (SELECT 1 AS N, '00700' AS Linha, '0015' AS Orig, '0017' AS Des, '1' AS Sentido, '09:00' AS Hora, '01' AS Tipo,
             62.00 AS Tarifa, 'ALICE ROCHA' AS Nome
      UNION ALL SELECT 2, '00700', '0015', '0017', '1', '09:00', '06', 0, 'BRUNO TAVARES'
      UNION ALL SELECT 3, '00700', '0015', '0016', '1', '09:00', '11', 0, 'CÉLIA MORAES'
      UNION ALL SELECT 4, '00700', '0015', '0016', '1', '09:00', '11', 9.50, 'DIRCEU PAIVA'
      UNION ALL SELECT 5, '00700', '0017', '0015', '2', '15:00', '01', 62.00, 'ELISA FONTES'
      UNION ALL SELECT 6, '00700', '0017', '0016', '2', '15:00', '01', 48.00, 'FÁBIO QUEIROZ'
      UNION ALL SELECT 7, '00710', '0016', '0017', '1', '10:00', '01', 48.00, 'GISELE AMARAL') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Serie = LPAD('71', 5, ' ')
                                                 AND p.Bilhete = LPAD(7100000 + v.N, 10, '0'))
ORDER BY v.N;
-- Earlier loads wrote the regulator's id as these tickets' line type; they lie within one state.
UPDATE RoDaz.MVDQA50 SET TipLin = '2'
WHERE Codigo = '00001' AND Serie = LPAD('71', 5, ' ') AND Bilhete BETWEEN LPAD(7100001, 10, '0') AND LPAD(7100007, 10, '0')
  AND CodLin IN ('00700', '00710') AND TipLin <> '2';

-- Electronic boarding tickets and travel insurance at an agency of their own in Joinville (outside
-- Paraná) forty-five days back, before the weeks other statements' demo reads: three tickets of
-- line 00100 sold there, each with the boarding service's fee ticket (the first one's later
-- cancelled) and an insurance policy (one with its certificate, one cancelled).
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id, Endereco, Telefone1)
SELECT '7702', 'AGÊNCIA JOINVILLE SUL', 'Agência', (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4209102'),
       (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'), 'RUA DO PRÍNCIPE, 500',
       '(47) 3422-7702'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento s WHERE s.Codigo = '7702');

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, TipLin, TipoBilh, Categ, Tarifa,
                           Seguro, TaxaEmb, NomePass, SitBilh, Operador)
SELECT '00001', '00001', LPAD('BPE', 10, ' '), LPAD('72', 5, ' '), LPAD(v.Seq, 10, '0'), '7702', '00100', v.Orig, v.Des,
       v.Orig, v.Des, '1', CURRENT_DATE - INTERVAL 45 DAY, v.Hora, CURRENT_DATE - INTERVAL 38 DAY,
       CURRENT_DATE - INTERVAL 38 DAY, '08:00', '08:00', '1', '01', '03', v.Tarifa, 1.20, 3.50, v.Nome, 'N',
       (SELECT MIN(f.CodigoZVD) FROM qbx.PessoaFuncionario f WHERE IFNULL(f.CodigoZVD, '') <> '')
FROM (SELECT 1 AS Seq, '0011' AS Orig, '0014' AS Des, '09:10:00' AS Hora, 120.00 AS Tarifa,
             'PASSAGEIRO EMBARQUE CANCELADO' AS Nome
      UNION ALL SELECT 2, '0011', '0014', '09:40:00', 120.00, 'PASSAGEIRO EMBARQUE ELETRÔNICO'
      UNION ALL SELECT 3, '0011', '0012', '10:05:00', 95.00, 'PASSAGEIRO COM SEGURO') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Serie = LPAD('72', 5, ' '))
ORDER BY v.Seq;

INSERT INTO Embarque_Eletronico.Tipo_Tarifa (Id, Nome)
SELECT 1, 'TAXA DE EMBARQUE' WHERE NOT EXISTS (SELECT 1 FROM Embarque_Eletronico.Tipo_Tarifa WHERE Id = 1);
INSERT INTO Embarque_Eletronico.Taxa (Id, Id_Tipo_Tarifa, Valor)
SELECT 1, 1, 3.50 WHERE NOT EXISTS (SELECT 1 FROM Embarque_Eletronico.Taxa WHERE Id = 1);
INSERT INTO Embarque_Eletronico.Bilhete (Numero)
SELECT v.Numero
FROM (SELECT 'EMB-7702-0001' AS Numero UNION ALL SELECT 'EMB-7702-0002' UNION ALL SELECT 'EMB-7702-0003') AS v
WHERE NOT EXISTS (SELECT 1 FROM Embarque_Eletronico.Bilhete b WHERE b.Numero = v.Numero);
INSERT INTO Embarque_Eletronico.Embarque (Id_Passagem, Id_Bilhete, Id_Taxa, Status, Data_Hora_Registro)
SELECT p.Id, b.Id, 1, v.Status, TIMESTAMP(p.Venda, ADDTIME(p.Hora, v.Depois))
FROM (SELECT 1 AS Seq, 'EMB-7702-0001' AS Numero, 'Normal' AS Status, '00:01:00' AS Depois
      UNION ALL SELECT 1, 'EMB-7702-0001', 'Cancelado', '02:00:00'
      UNION ALL SELECT 2, 'EMB-7702-0002', 'Normal', '00:01:00'
      UNION ALL SELECT 3, 'EMB-7702-0003', 'Normal', '00:01:00') AS v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Serie = LPAD('72', 5, ' ') AND p.Bilhete = LPAD(v.Seq, 10, '0')
JOIN Embarque_Eletronico.Bilhete b ON b.Numero = v.Numero
WHERE NOT EXISTS (SELECT 1 FROM Embarque_Eletronico.Embarque e WHERE e.Id_Passagem = p.Id AND e.Status = v.Status);

INSERT INTO qbx.SeguroViagemCertificado (EmpresaCodigo, Serie, Certificado, NumeroSorte)
SELECT '00001', '7', 'CERT-7702-0001', '40512'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeguroViagemCertificado c WHERE c.Certificado = 'CERT-7702-0001');
INSERT INTO qbx.SeguroViagemPassagem (Passagem_Id, SeguroViagemCertificado_Id, KmReferencia, ValorReferencia, CanalVenda,
                                      DataHoraRegistro, Seguradora, Bilhete)
SELECT p.Id, IF(v.Seq = 2, (SELECT MIN(c.Id) FROM qbx.SeguroViagemCertificado c WHERE c.Certificado = 'CERT-7702-0001'),
                NULL),
       v.Km, 1.20, 'Agência', TIMESTAMP(p.Venda, p.Hora), 'SEGURADORA DEMO', CONCAT('SEG-7702-', v.Seq)
FROM (SELECT 2 AS Seq, 130.00 AS Km UNION ALL SELECT 3, 95.00) AS v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Serie = LPAD('72', 5, ' ') AND p.Bilhete = LPAD(v.Seq, 10, '0')
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeguroViagemPassagem s WHERE s.Passagem_Id = p.Id);
INSERT INTO qbx.SeguroViagemPassagemCancelamento (SeguroViagemPassagem_Id, DataHoraRegistro)
SELECT s.Id, DATE_ADD(s.DataHoraRegistro, INTERVAL 3 HOUR)
FROM qbx.SeguroViagemPassagem s
WHERE s.Bilhete = 'SEG-7702-3'
  AND NOT EXISTS (SELECT 1 FROM qbx.SeguroViagemPassagemCancelamento c WHERE c.SeguroViagemPassagem_Id = s.Id);

-- Two registrations deleted at the customer's request forty days back, through the site and the
-- back office: only their age, gender and town remain to be reported.
INSERT INTO qbx.Pessoa (Tipo, Nome, eCliente)
SELECT 'Fisica', v.Nome, 0
FROM (SELECT 'CADASTRO EXCLUÍDO LGPD 1' AS Nome UNION ALL SELECT 'CADASTRO EXCLUÍDO LGPD 2') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = v.Nome);
INSERT INTO qbx.PessoaFisica (Pessoa_Id, Sexo, DataNascimento)
SELECT p.Id, v.Sexo, v.Nascimento
FROM (SELECT 'CADASTRO EXCLUÍDO LGPD 1' AS Nome, 'Feminino' AS Sexo, '1988-04-12' AS Nascimento
      UNION ALL SELECT 'CADASTRO EXCLUÍDO LGPD 2', 'Masculino', '1961-11-30') AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.Pessoa_Id = p.Id);
INSERT INTO qbx.PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id)
SELECT p.Id, 'Residencial', (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4209102')
FROM qbx.Pessoa p
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'CADASTRO EXCLUÍDO LGPD 1')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaEndereco e WHERE e.Pessoa_Id = p.Id);
INSERT INTO qbx.PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao, Obs, Sistema)
SELECT p.Id, 'Excluído', CURRENT_DATE - INTERVAL 40 DAY, v.Hora, 'Exclusão a pedido do cliente', v.Sistema
FROM (SELECT 'CADASTRO EXCLUÍDO LGPD 1' AS Nome, '14:20:00' AS Hora, 'E-commerce' AS Sistema
      UNION ALL SELECT 'CADASTRO EXCLUÍDO LGPD 2', '16:05:00', 'Tramela ZoriDiruvi') AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaSituacao s WHERE s.Pessoa_Id = p.Id AND s.Situacao = 'Excluído');
