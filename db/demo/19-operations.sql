-- The operational statements' demo: a second line group (the Santa Catarina lines 00300 and 00400,
-- the fourth line of the network) beside "LINHAS DO PARANÁ", and a past month of confirmed trips of
-- every confirmed outbound schedule of lines 00100 to 00400, dated by the server's date (the 28 days
-- before today, across the turn of the year in January, so that every day has the same four weeks
-- behind it): normal trips, an extra on two days of line 00100, cancelled, concluded and blocked
-- ones, each with its stops along the line; driver 0101 and coach 1001 (own, in "FROTA DOUBLE
-- DECK") on lines 00100 and 00200, driver 0102 and the outsourced coach 2001 on lines 00300 and
-- 00400. Every mode of "Demonstrativo de quilometragem por horário" shows rows and totals over any
-- of those days within one year. Later statements add here.
INSERT INTO qbx.GrupoLinha (Descricao, Pessoa_Id)
SELECT 'LINHAS DE SANTA CATARINA', e.Pessoa_Id
FROM qbx.PessoaEmpresa e
WHERE e.Codigo = '00001' AND NOT EXISTS (SELECT 1 FROM qbx.GrupoLinha WHERE Descricao = 'LINHAS DE SANTA CATARINA')
LIMIT 1;
INSERT INTO qbx.GrupoLinhaItem (GrupoLinha_Id, Linha_Id)
SELECT g.Id, l.Id
FROM qbx.GrupoLinha g
JOIN qbx.Linha l ON l.Codigo IN ('00300', '00400')
WHERE g.Descricao = 'LINHAS DE SANTA CATARINA'
  AND NOT EXISTS (SELECT 1 FROM qbx.GrupoLinhaItem x WHERE x.GrupoLinha_Id = g.Id AND x.Linha_Id = l.Id)
ORDER BY l.Codigo;

-- The days: 1 to 28 days ago.
DROP TEMPORARY TABLE IF EXISTS qbx.DemoKmDias;
CREATE TEMPORARY TABLE qbx.DemoKmDias (Dia INT NOT NULL PRIMARY KEY, Data DATE NOT NULL);
INSERT INTO qbx.DemoKmDias (Dia, Data)
SELECT d.Dia, DATE_SUB(CURRENT_DATE, INTERVAL d.Dia DAY)
FROM (SELECT a.N * 7 + b.N + 1 AS Dia
        FROM (SELECT 0 AS N UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) AS a
        CROSS JOIN (SELECT 0 AS N UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                    UNION ALL SELECT 5 UNION ALL SELECT 6) AS b) AS d;

INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado, Obs)
SELECT h.Id, t.Tipo, d.Data, h.HoraSaida, h.TipoVeiculo_Id, h.VizoPoltrona_Id, 1, 'DEMO KM'
FROM qbx.Horario h
JOIN qbx.Linha l ON l.Id = h.Linha_Id AND l.Codigo IN ('00100', '00200', '00300', '00400')
CROSS JOIN qbx.DemoKmDias d
JOIN (SELECT 'Normal' AS Tipo UNION ALL SELECT 'Extra') AS t
  ON t.Tipo = 'Normal' OR (l.Codigo = '00100' AND d.Dia IN (6, 13))
WHERE h.Confirmado = 1 AND h.Sentido = 'Ida' AND h.TipoVeiculo_Id IS NOT NULL
  -- The demo schedule's six days before today are 09-trips' week of entries in transit.
  AND NOT (l.Codigo = '00100' AND h.HoraSaida = '07:00' AND t.Tipo = 'Normal' AND d.Dia <= 6)
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = d.Data AND v.Tipo = t.Tipo AND v.Obs = 'DEMO KM')
ORDER BY d.Data, h.HoraSaida, t.Tipo;

-- The stops of each trip along its line in the schedule's direction.
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, k.ComplementoRota_Id, MIN(k.TempoPercurso), 0
FROM qbx.Viagem v
JOIN qbx.Horario h ON h.Id = v.Horario_Id
JOIN qbx.ItinerarioLinhaRota i ON i.Linha_Id = h.Linha_Id
JOIN qbx.LinhaKmTempo k ON k.ItinerarioLinhaRota_Id = i.Id AND k.Sentido = h.Sentido
WHERE v.Obs = 'DEMO KM'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
GROUP BY v.Id, k.ComplementoRota_Id
ORDER BY v.Id, MIN(k.TempoPercurso);

-- Situations by the day: every 7th from the 3rd cancelled, from the 5th concluded, the 11th and
-- 25th blocked; the others stay normal.
INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT v.Id, s.Situacao, 'DEMO KM', v.DataSaida, '06:00'
FROM qbx.Viagem v
JOIN qbx.DemoKmDias d ON d.Data = v.DataSaida
JOIN (SELECT 'Cancelada' AS Situacao, 3 AS Resto UNION ALL SELECT 'Concluída', 5) AS s ON d.Dia % 7 = s.Resto
WHERE v.Obs = 'DEMO KM' AND v.Tipo = 'Normal' AND d.Dia NOT IN (11, 25)
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id);
INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, Obs, DataSituacao, HoraSituacao)
SELECT v.Id, 'Bloqueada', 'Geral', 'DEMO KM', v.DataSaida, '06:00'
FROM qbx.Viagem v
JOIN qbx.DemoKmDias d ON d.Data = v.DataSaida
WHERE v.Obs = 'DEMO KM' AND d.Dia IN (11, 25)
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id);

-- The crew and the coach of each trip, from its first stop to its last.
INSERT INTO qbx.ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)
SELECT p.Primeiro, p.Ultimo, f.Pessoa_Id
FROM (SELECT v.Id, l.Codigo,
             (SELECT vi.Id FROM qbx.ViagemItem vi WHERE vi.Viagem_Id = v.Id ORDER BY vi.TempoTotal, vi.Id LIMIT 1) AS Primeiro,
             (SELECT vi.Id FROM qbx.ViagemItem vi WHERE vi.Viagem_Id = v.Id ORDER BY vi.TempoTotal DESC, vi.Id DESC LIMIT 1) AS Ultimo
        FROM qbx.Viagem v
        JOIN qbx.Horario h ON h.Id = v.Horario_Id
        JOIN qbx.Linha l ON l.Id = h.Linha_Id
       WHERE v.Obs = 'DEMO KM') AS p
JOIN qbx.PessoaFuncionario f ON f.Codigo = IF(p.Codigo IN ('00100', '00200'), '0101', '0102')
WHERE p.Primeiro IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemMotorista m WHERE m.ViagemItem_Id_Origem = p.Primeiro)
ORDER BY p.Id;
INSERT INTO qbx.ViagemVeiculo (ViagemItem_Id, Veiculo_Id)
SELECT m.ViagemItem_Id_Origem, ve.Id
FROM qbx.ViagemMotorista m
JOIN qbx.ViagemItem vi ON vi.Id = m.ViagemItem_Id_Origem
JOIN qbx.Viagem v ON v.Id = vi.Viagem_Id AND v.Obs = 'DEMO KM'
JOIN qbx.Horario h ON h.Id = v.Horario_Id
JOIN qbx.Linha l ON l.Id = h.Linha_Id
JOIN qbx.Veiculo ve ON ve.Codigo = IF(l.Codigo IN ('00100', '00200'), 1001, 2001)
WHERE NOT EXISTS (SELECT 1 FROM qbx.ViagemVeiculo x WHERE x.ViagemItem_Id = m.ViagemItem_Id_Origem)
ORDER BY m.Id;
DROP TEMPORARY TABLE qbx.DemoKmDias;

-- "Relatórios › Operacional › Demonstrativo de quilometragem por horário" for the demo profile and
-- the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniDemoKmHorario') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Transfers: the reason "TROCA DE VEÍCULO PROGRAMADA", which the parameter "MotivoBaldeacao"
-- names (every other reason counts as a mechanical problem); and transfers on trips of the first
-- outbound schedules of lines 00100 and 00300, on the 5th, 12th and 20th of every month of the past
-- year and of this one before the km statements' four weeks (this year has next to none of them
-- before March): coach 1001 from the first stop, coach 2001 from the second, where the passengers
-- changed for the month's and day's reason (mechanical, electrical, accident or the programmed
-- change; January's are a mechanical one and two programmed ones, so that from March this year
-- shows a classified, a programmed and an on-the-road one), those of the 12th on the road; those of
-- the 5th classified (MOTOR, ALTERNADOR), the others waiting for the technical classification.
INSERT INTO qbx.MotivoBaldeacao (Descricao, Ativo)
SELECT 'TROCA DE VEÍCULO PROGRAMADA', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.MotivoBaldeacao x WHERE x.Descricao = 'TROCA DE VEÍCULO PROGRAMADA');
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'MotivoBaldeacao', CONCAT(LPAD(m.Id, 2, '0'), ' - ', m.Descricao),
       'Motivo de baldeação que não é problema mecânico nos relatórios de baldeação'
FROM qbx.MotivoBaldeacao m
WHERE m.Descricao = 'TROCA DE VEÍCULO PROGRAMADA'
  AND NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = 'MotivoBaldeacao');

DROP TEMPORARY TABLE IF EXISTS qbx.DemoBaldeacaoDias;
CREATE TEMPORARY TABLE qbx.DemoBaldeacaoDias (Data DATE NOT NULL PRIMARY KEY);
INSERT INTO qbx.DemoBaldeacaoDias (Data)
SELECT d.Data
FROM (SELECT MAKEDATE(YEAR(CURRENT_DATE) - a.N, 1) + INTERVAL m.N MONTH + INTERVAL dd.D - 1 DAY AS Data
        FROM (SELECT 0 AS N UNION ALL SELECT 1) AS a
        CROSS JOIN (SELECT 0 AS N UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
              UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9
              UNION ALL SELECT 10 UNION ALL SELECT 11) AS m
        CROSS JOIN (SELECT 5 AS D UNION ALL SELECT 12 UNION ALL SELECT 20) AS dd) AS d
WHERE d.Data < DATE_SUB(CURRENT_DATE, INTERVAL 28 DAY);

INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado, Obs,
                        VizoViagem)
SELECT h.Id, 'Normal', d.Data, h.HoraSaida, h.TipoVeiculo_Id, h.VizoPoltrona_Id, 1, 'DEMO BALDEACAO',
       900000 + YEAR(d.Data) % 10 * 10000 + DAYOFYEAR(d.Data) * 10 + IF(l.Codigo = '00100', 1, 3)
FROM qbx.Horario h
JOIN qbx.Linha l ON l.Id = h.Linha_Id AND l.Codigo IN ('00100', '00300')
CROSS JOIN qbx.DemoBaldeacaoDias d
WHERE h.Id = (SELECT MIN(x.Id) FROM qbx.Horario x
               WHERE x.Linha_Id = l.Id AND x.Confirmado = 1 AND x.Sentido = 'Ida' AND x.TipoVeiculo_Id IS NOT NULL)
  -- Line 00100 keeps off the days of its 07:00 trips of the transported revenue (40 and 41 days
  -- back) and of the punctuality statement (50 days back), which 21-management makes: a transfer
  -- trip beside them would join their statements; line 00300 still changes coach on those days.
  AND NOT (l.Codigo = '00100' AND DATEDIFF(CURRENT_DATE, d.Data) IN (40, 41, 50))
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = d.Data AND v.Obs = 'DEMO BALDEACAO')
ORDER BY d.Data, l.Codigo;
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, k.ComplementoRota_Id, MIN(k.TempoPercurso), 0
FROM qbx.Viagem v
JOIN qbx.Horario h ON h.Id = v.Horario_Id
JOIN qbx.ItinerarioLinhaRota i ON i.Linha_Id = h.Linha_Id
JOIN qbx.LinhaKmTempo k ON k.ItinerarioLinhaRota_Id = i.Id AND k.Sentido = h.Sentido
WHERE v.Obs = 'DEMO BALDEACAO'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
GROUP BY v.Id, k.ComplementoRota_Id
ORDER BY v.Id, MIN(k.TempoPercurso);
-- The coaches: 1001 from the first stop, 2001 from the second.
INSERT INTO qbx.ViagemVeiculo (ViagemItem_Id, Veiculo_Id)
SELECT p.Item, ve.Id
FROM (SELECT v.Id,
             (SELECT vi.Id FROM qbx.ViagemItem vi WHERE vi.Viagem_Id = v.Id ORDER BY vi.TempoTotal, vi.Id LIMIT 1) AS Item,
             1001 AS Codigo
        FROM qbx.Viagem v WHERE v.Obs = 'DEMO BALDEACAO'
      UNION ALL
      SELECT v.Id,
             (SELECT vi.Id FROM qbx.ViagemItem vi WHERE vi.Viagem_Id = v.Id ORDER BY vi.TempoTotal, vi.Id LIMIT 1, 1),
             2001
        FROM qbx.Viagem v WHERE v.Obs = 'DEMO BALDEACAO') AS p
JOIN qbx.Veiculo ve ON ve.Codigo = p.Codigo
WHERE p.Item IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemVeiculo x WHERE x.ViagemItem_Id = p.Item)
ORDER BY p.Id, p.Codigo;
INSERT INTO qbx.Baldeacao (ViagemVeiculo_Id, Pessoa_Id_Autorizacao, DataOperacao, EmTrecho)
SELECT vv.Id, (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f), v.DataSaida, DAYOFMONTH(v.DataSaida) = 12
FROM qbx.Viagem v
JOIN qbx.ViagemItem vi ON vi.Viagem_Id = v.Id
JOIN qbx.ViagemVeiculo vv ON vv.ViagemItem_Id = vi.Id
JOIN qbx.Veiculo ve ON ve.Id = vv.Veiculo_Id AND ve.Codigo = 2001
WHERE v.Obs = 'DEMO BALDEACAO'
  AND NOT EXISTS (SELECT 1 FROM qbx.Baldeacao x WHERE x.ViagemVeiculo_Id = vv.Id)
ORDER BY v.DataSaida, v.Id;
INSERT INTO qbx.BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)
SELECT b.Id, m.Id, CONCAT('DEMO ', m.Descricao), 1
FROM qbx.Baldeacao b
JOIN qbx.ViagemVeiculo vv ON vv.Id = b.ViagemVeiculo_Id
JOIN qbx.ViagemItem vi ON vi.Id = vv.ViagemItem_Id
JOIN qbx.Viagem v ON v.Id = vi.Viagem_Id AND v.Obs = 'DEMO BALDEACAO'
JOIN qbx.MotivoBaldeacao m
  ON m.Descricao = ELT((MONTH(b.DataOperacao) + DAYOFMONTH(b.DataOperacao) + 2) % 4 + 1, 'PANE MECÂNICA', 'PANE ELÉTRICA',
                       'ACIDENTE', 'TROCA DE VEÍCULO PROGRAMADA')
WHERE NOT EXISTS (SELECT 1 FROM qbx.BaldeacaoItem x WHERE x.Baldeacao_Id = b.Id)
ORDER BY b.Id;
INSERT INTO qbx.BaldeacaoItemMotivo (BaldeacaoItem_Id, MotivoBaldeacaoSubTipo_Id, Obs)
SELECT i.Id, st.Id, 'DEMO'
FROM qbx.BaldeacaoItem i
JOIN qbx.Baldeacao b ON b.Id = i.Baldeacao_Id AND DAYOFMONTH(b.DataOperacao) = 5
JOIN qbx.MotivoBaldeacaoSubTipo st ON st.MotivoBaldeacao_Id = i.MotivoBaldeacao_Id
                                   AND st.Descricao IN ('MOTOR', 'ALTERNADOR')
WHERE i.Obs LIKE 'DEMO %'
  AND NOT EXISTS (SELECT 1 FROM qbx.BaldeacaoItemMotivo x WHERE x.BaldeacaoItem_Id = i.Id)
ORDER BY i.Id;
DROP TEMPORARY TABLE qbx.DemoBaldeacaoDias;

-- GEROT: tickets of the differentiated services (03 and 05) on line 00100 on the 12th of the
-- second to fourth months before this one (the 07:00 departures of the transfer trips, on the
-- 46-seat map of two categories), outbound and return, one without its departure date; and the
-- category 04 it names. In January and February they lie in the past year. Numbered by the month,
-- so that a later start adds the new months' beside the old.
INSERT INTO qbx.TipoVeiculo (CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)
SELECT '04', 'SEMI LEITO', 'SEMI' WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoVeiculo WHERE CategoriaZVD = '04');
INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, Sentido, Venda, Viagem, Saida,
                           HorInic, Poltrona, Categ, TipoBilh, Tarifa, SitBilh, NomePass)
SELECT '00001', '       BPE', '  GER', LPAD(CONCAT(DATE_FORMAT(d.Data, '%y%m'), t.N), 10, '0'), '00100',
       IF(t.Sentido = '1', '0010', '0011'), IF(t.Sentido = '1', '0011', '0010'), t.Sentido, d.Data, d.Data,
       IF(t.SemSaida, NULL, d.Data), '07:00', LPAD(t.N, 2, '0'), t.Categ, '01', 150.00, 'N', 'PASSAGEIRO GEROT'
FROM (SELECT m.N, DATE(DATE_FORMAT(DATE_SUB(CURRENT_DATE, INTERVAL m.N + 1 MONTH), '%Y-%m-12')) AS Data
        FROM (SELECT 1 AS N UNION ALL SELECT 2 UNION ALL SELECT 3) AS m) AS d
CROSS JOIN (SELECT 1 AS N, '1' AS Sentido, '03' AS Categ, 0 AS SemSaida UNION ALL SELECT 2, '1', '05', 0
            UNION ALL SELECT 3, '1', '05', 0 UNION ALL SELECT 4, '2', '05', 0 UNION ALL SELECT 5, '1', '03', 1) AS t
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 x
                   WHERE x.Codigo = '00001' AND x.Modelo = '       BPE' AND x.Serie = '  GER'
                     AND x.Venda = d.Data AND x.Poltrona = LPAD(t.N, 2, '0'))
ORDER BY d.N, t.N;

-- Monitriip: the first outbound schedules of lines 00100 and 00300 are sent to the regulator's
-- trip monitoring.
UPDATE qbx.Horario h
JOIN qbx.Linha l ON l.Id = h.Linha_Id AND l.Codigo IN ('00100', '00300')
SET h.EnviarMonitriip = 1
WHERE h.Id = (SELECT MIN(x.Id) FROM qbx.Horario x
               WHERE x.Linha_Id = l.Id AND x.Confirmado = 1 AND x.Sentido = 'Ida');

-- Monitriip's trips and sales of this month, on line 00300's sent schedule (the demo schedule of
-- line 00100 holds today's trip that the trip and sale screens show, which on the 1st of a month an
-- extra and two more tickets would join): on the month's first day an extra trip beside the
-- schedule's normal trip (the one the past four weeks or the week of trips made, or one of its own),
-- confirmed and without its extra number (listed as "01" at the schedule's time), and a ticket sold
-- that day for each. Line 00100's four weeks hold no extra of line 00300, so the extra is this
-- section's on every day.
SET @monitriip = (SELECT MIN(h.Id) FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                   WHERE l.Codigo = '00300' AND h.EnviarMonitriip = 1);
SET @monitriip_dia = DATE_SUB(CURRENT_DATE, INTERVAL DAYOFMONTH(CURRENT_DATE) - 1 DAY);
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado, Obs)
SELECT h.Id, t.Tipo, @monitriip_dia, h.HoraSaida, h.TipoVeiculo_Id, h.VizoPoltrona_Id, 1, 'DEMO MONITRIIP'
FROM qbx.Horario h
CROSS JOIN (SELECT 'Normal' AS Tipo UNION ALL SELECT 'Extra') AS t
WHERE h.Id = @monitriip
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = @monitriip_dia AND v.Tipo = t.Tipo
                     AND (t.Tipo = 'Normal' OR v.Obs = 'DEMO MONITRIIP'))
ORDER BY t.Tipo = 'Extra';
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           Pedagio, TaxaEmb, NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), p.Bilhete, '0014', '00300', '0014', '0030', '0014',
       '0030', '1', @monitriip_dia, @monitriip_dia, @monitriip_dia, h.HoraSaida, h.HoraSaida, p.Poltrona, '1', '00',
       '03', 62.40, 3.10, 4.50, p.Nome, p.Documento, 'N'
FROM qbx.Horario h
CROSS JOIN (SELECT LPAD(CONCAT('97', DATE_FORMAT(@monitriip_dia, '%y%m'), '01'), 10, '0') AS Bilhete, '05' AS Poltrona,
                   'LARA MONTEIRO' AS Nome, '12.345.678-9' AS Documento
            UNION ALL SELECT LPAD(CONCAT('97', DATE_FORMAT(@monitriip_dia, '%y%m'), '02'), 10, '0'), '06',
                   'OTAVIO PRADO', '98.765.432-1') AS p
WHERE h.Id = @monitriip
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 x WHERE x.Codigo = '00001' AND x.Bilhete = p.Bilhete);
-- The second ticket was sold for the extra trip.
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Viagem_Id)
SELECT p.Id, v.Id
FROM RoDaz.MVDQA50 p
JOIN qbx.Viagem v ON v.Horario_Id = @monitriip AND v.DataSaida = @monitriip_dia AND v.Tipo = 'Extra'
                 AND v.Obs = 'DEMO MONITRIIP'
WHERE p.Codigo = '00001' AND p.Bilhete = LPAD(CONCAT('97', DATE_FORMAT(@monitriip_dia, '%y%m'), '02'), 10, '0')
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento c WHERE c.MVDQA50_Id = p.Id);

-- The transfer and regulator screens for the demo profile and the administrator: "Relatórios ›
-- Operacional › Relatório de baldeações", "... anual" and "... diárias", "Operacional › Consultar
-- baldeações por sentido" and "... pendências de classificação técnica para as baldeações",
-- "Relatórios › Outros › Relatórios › Relatório de Gerot - Serviços diferenciados", "Relatórios ›
-- Monitriip › Relatório de horários integrados" and "... de envio de viagens e vendas".
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniRelBaldeacaoAnual' AS ObjName UNION ALL SELECT 'mniConsBaldeacaoSentido'
            UNION ALL SELECT 'mniConsBaldeacao_ClassificacaoTecnica' UNION ALL SELECT 'mniRelGEROT'
            UNION ALL SELECT 'mnuRelBaldeacaoDiaria' UNION ALL SELECT 'mniRelBaldeacoes'
            UNION ALL SELECT 'mniRelatorioDeHorariosMonitrip' UNION ALL SELECT 'mniRelatorioDeEnvioDeViagensEVenda') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Vehicles in transit by running time and the pending entries: on the past month's trips of the
-- demo schedule (line 00100 at 07:00, entries required at Ponta Grossa, Curitiba and Joinville),
-- the departures typed at Ponta Grossa and Joinville, against the schedule's times there, in each
-- stop's local time: on time 8 days
-- ago, 3 h 20 late 9 days ago (its delay reason at Joinville), 20 minutes early 10 days ago, and
-- Joinville left untyped 11 days ago; the trip of 7 days ago carries map number 69990 and only its
-- Ponta Grossa entry, so that Curitiba (the ticket office's agency) and Joinville find it pending.
SET @horario_demo = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                      WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00');
UPDATE qbx.Viagem SET VizoViagem = 69990
WHERE Horario_Id = @horario_demo AND Obs = 'DEMO KM' AND DataSaida = DATE_SUB(CURRENT_DATE, INTERVAL 7 DAY)
  AND VizoViagem IS NULL;
INSERT INTO qbx.CarroTransito (ViagemItem_Id, CarroTransitoMotivo_Id, Pessoa_Id_Agente, DataChegada, HoraChegada,
                               DataSaida, HoraSaida, MotivoAtraso, DataRegistro, HoraRegistro, Importado)
SELECT t.Item, IF(t.Atraso > 60, (SELECT MIN(m.Id) FROM qbx.CarroTransitoMotivo m), NULL),
       (SELECT f.Pessoa_Id FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0002'),
       DATE(t.Chegada), TIME(t.Chegada), DATE(t.Saida), TIME(t.Saida),
       IF(t.Atraso > 60, 'DESVIO POR ACIDENTE NA BR-376', NULL), DATE(t.Saida), TIME(t.Saida), 0
FROM (SELECT i.Id AS Item, e.Atraso,
             qbx.Func_HoraLocalSecc(s.Id, TIMESTAMPADD(MINUTE, e.Atraso - 5,
                                                       qbx.Func_HorarioChegadaPadrao(v.DataSaida, v.Horario_Id, s.Id)))
                 AS Chegada,
             qbx.Func_HoraLocalSecc(s.Id, TIMESTAMPADD(MINUTE, e.Atraso,
                                                       qbx.Func_HorarioChegadaPadrao(v.DataSaida, v.Horario_Id, s.Id)))
                 AS Saida
        FROM qbx.Viagem v
        JOIN qbx.ViagemItem i ON i.Viagem_Id = v.Id
        JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
        JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
        JOIN (SELECT 7 AS Dia, '0010' AS Codigo, 0 AS Atraso
              UNION ALL SELECT 8, '0010', 0 UNION ALL SELECT 8, '0014', 0
              UNION ALL SELECT 9, '0010', 0 UNION ALL SELECT 9, '0014', 200
              UNION ALL SELECT 10, '0010', 0 UNION ALL SELECT 10, '0014', -20
              UNION ALL SELECT 11, '0010', 0) AS e
          ON e.Codigo = s.Codigo AND v.DataSaida = DATE_SUB(CURRENT_DATE, INTERVAL e.Dia DAY)
       WHERE v.Horario_Id = @horario_demo AND v.Obs = 'DEMO KM' AND v.Tipo = 'Normal') AS t
ORDER BY t.Item
ON DUPLICATE KEY UPDATE Id = CarroTransito.Id;

-- "Demonstrativo de tempos por motorista": driver 0103 (home section Ponta Grossa) drives those
-- trips from Ponta Grossa to Joinville beside 0101's whole run, so that his shifts show untyped (7
-- days ago), early (8) and late (9), the cancelled and blocked trips of 10 and 11 days ago left
-- out; and 0101's, ending where no entry is typed, untyped.
INSERT INTO qbx.ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)
SELECT o.Id, d.Id, f.Pessoa_Id
FROM qbx.Viagem v
JOIN qbx.ViagemItem o ON o.Viagem_Id = v.Id
JOIN qbx.ComplementoRota co ON co.Id = o.ComplementoRota_Id
JOIN qbx.Seccionamento so ON so.Id = co.Seccionamento_Id AND so.Codigo = '0010'
JOIN qbx.ViagemItem d ON d.Viagem_Id = v.Id
JOIN qbx.ComplementoRota cd ON cd.Id = d.ComplementoRota_Id
JOIN qbx.Seccionamento sd ON sd.Id = cd.Seccionamento_Id AND sd.Codigo = '0014'
JOIN qbx.PessoaFuncionario f ON f.Codigo = '0103'
WHERE v.Horario_Id = @horario_demo AND v.Obs = 'DEMO KM' AND v.Tipo = 'Normal'
  AND v.DataSaida BETWEEN DATE_SUB(CURRENT_DATE, INTERVAL 11 DAY) AND DATE_SUB(CURRENT_DATE, INTERVAL 7 DAY)
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemMotorista m WHERE m.ViagemItem_Id_Origem = o.Id
                                                      AND m.Pessoa_Id_Motorista = f.Pessoa_Id)
ORDER BY v.DataSaida;

-- "Demonstrativo de passagens por horário": the tickets of the past month's trips of lines 00100
-- and 00200, bought a month and a few days before (no sale of the last month, which the other
-- screens' demos fill): at every trip two from the first stop to the last, one to
-- the second stop and two from it to the last (fewer on some days), the first of them with an
-- intermediation value and the second with a discount, and a seatless ticket of series 900 sold
-- as RMD type 0007. The trips and schedules of the statement carry a situation row (the trip
-- generation writes "Normal"), and the query reads a week at a time.
INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT v.Id, 'Normal', 'DEMO PAS', v.DataSaida, '05:00'
FROM qbx.Viagem v
WHERE v.Obs = 'DEMO KM' AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id;
INSERT INTO qbx.HorarioSituacao (Horario_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT h.Id, 'Normal', 'DEMO PAS', DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR), '05:00'
FROM qbx.Horario h
JOIN qbx.Linha l ON l.Id = h.Linha_Id AND l.Codigo IN ('00100', '00200', '00300', '00400')
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioSituacao x WHERE x.Horario_Id = h.Id)
ORDER BY h.Id;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ,
                           Tarifa, Seguro, TaxaEmb, NomePass, SitBilh, CodOAg)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD(IF(b.N = 6, '900', '970'), 5, ' '),
       LPAD(b.Viagem_Id * 10 + b.N, 10, '0'), b.Primeira, b.Linha, b.Primeira, b.Ultima, b.Embarque, b.Desembarque,
       '1',
       DATE_SUB(b.DataSaida, INTERVAL 30 + b.N DAY), '10:00', b.DataSaida, b.DataSaida, b.HoraSaida, b.HoraSaida,
       IF(b.N = 6, NULL, LPAD(b.N, 2, '0')), '1', '01', '03', IF(b.N = 6, 0, 40 + b.N * 10), 1.50, 3.00,
       CONCAT('PASSAGEIRO DEMO ', b.N), 'N', IF(b.N = 6, '0007', '0001')
FROM (SELECT t.*, n.N,
             IF(n.N IN (4, 5), t.Segunda, t.Primeira) AS Embarque,
             IF(n.N = 3, t.Segunda, t.Ultima) AS Desembarque
        FROM (SELECT v.Id AS Viagem_Id, l.Codigo AS Linha, v.DataSaida, v.HoraSaida, DAYOFMONTH(v.DataSaida) AS Dia,
                     (SELECT s.Codigo FROM qbx.ViagemItem vi JOIN qbx.ComplementoRota c ON c.Id = vi.ComplementoRota_Id
                        JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
                       WHERE vi.Viagem_Id = v.Id ORDER BY vi.TempoTotal, vi.Id LIMIT 1) AS Primeira,
                     (SELECT s.Codigo FROM qbx.ViagemItem vi JOIN qbx.ComplementoRota c ON c.Id = vi.ComplementoRota_Id
                        JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
                       WHERE vi.Viagem_Id = v.Id ORDER BY vi.TempoTotal, vi.Id LIMIT 1 OFFSET 1) AS Segunda,
                     (SELECT s.Codigo FROM qbx.ViagemItem vi JOIN qbx.ComplementoRota c ON c.Id = vi.ComplementoRota_Id
                        JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
                       WHERE vi.Viagem_Id = v.Id ORDER BY vi.TempoTotal DESC, vi.Id DESC LIMIT 1) AS Ultima
                FROM qbx.Viagem v
                JOIN qbx.Horario h ON h.Id = v.Horario_Id
                JOIN qbx.Linha l ON l.Id = h.Linha_Id AND l.Codigo IN ('00100', '00200')
               WHERE v.Obs = 'DEMO KM' AND v.Tipo = 'Normal') AS t
        CROSS JOIN (SELECT 1 AS N UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
                    UNION ALL SELECT 6) AS n
       WHERE t.Segunda IS NOT NULL AND (n.N <= 2 + t.Dia % 4 OR n.N = 6)) AS b
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                   WHERE p.Codigo = '00001' AND p.Modelo = LPAD('BPR', 10, ' ')
                     AND p.Serie = LPAD(IF(b.N = 6, '900', '970'), 5, ' ') AND p.Bilhete = LPAD(b.Viagem_Id * 10 + b.N, 10, '0'))
ORDER BY b.Viagem_Id, b.N;
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)
SELECT p.Id, 0, 2.50
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = LPAD('970', 5, ' ') AND p.NomePass = 'PASSAGEIRO DEMO 1'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento c WHERE c.MVDQA50_Id = p.Id)
ORDER BY p.Id;
INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto, DataCaixa)
SELECT 1, p.Codigo, TRIM(p.Modelo), TRIM(p.Serie), p.Bilhete, 'Promocional', 5.00, p.Venda
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = LPAD('970', 5, ' ') AND p.NomePass = 'PASSAGEIRO DEMO 2'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem d
                   WHERE d.Empresa = p.Codigo AND d.Modelo = TRIM(p.Modelo) AND d.Serie = TRIM(p.Serie)
                     AND d.Bilhete = p.Bilhete)
ORDER BY p.Id;

-- One of them issued from an agency voucher of the company, which "Receita transportada" names.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, Venda, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('VOUCHER', 10, ' '), LPAD('1', 5, ' '), '0000970001', DATE_SUB(CURRENT_DATE, INTERVAL 40 DAY),
       150.00, 'PASSAGEIRO DEMO 1', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = '0000970001'
                                                   AND TRIM(p.Modelo) = 'VOUCHER');
INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
SELECT v.Id, t.Id, 3
FROM RoDaz.MVDQA50 v
JOIN (SELECT MIN(p.Id) AS Id FROM RoDaz.MVDQA50 p
       WHERE p.Serie = LPAD('970', 5, ' ') AND p.NomePass = 'PASSAGEIRO DEMO 1' AND p.CodLin = '00100') AS t
  ON t.Id IS NOT NULL
WHERE v.Codigo = '00001' AND v.Bilhete = '0000970001' AND TRIM(v.Modelo) = 'VOUCHER'
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo x WHERE x.Passagem_Id_Principal = v.Id);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'QntDiasUDemoPasHorario', '7', 'Dias lidos por consulta no demonstrativo de passagens por horário'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = 'QntDiasUDemoPasHorario');

-- "Relatório de estatística de viagens" prints the stored report 180; "Consultar digitação de carro
-- em trânsito pendente" (Operacional), the reports of vehicles in transit by running and by stop
-- time, the performance statement, the delay ranking, the driver times and the stop and running
-- times, for the demo profile and the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniRelEstatisticaViagem'
            UNION ALL SELECT 'mniConsultarCarroTransitoGeral' UNION ALL SELECT 'mniConsCarroTransitoTempoParada'
            UNION ALL SELECT 'mniDemoTempoHorario' UNION ALL SELECT 'mniDemoAtrasoHorario'
            UNION ALL SELECT 'mniDemoTempoHorarioMotorista' UNION ALL SELECT 'mniDemoTemposParadaPercuso'
            UNION ALL SELECT 'mnicdTrafego' UNION ALL SELECT 'mniConsDigitacaoPendente'
            UNION ALL SELECT 'actVisualizarPendenciaOutraAgencia') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- "Relatórios › Outros › Demonstrativos › Demonstrativo de passagens por horário", with its
-- transported revenue, "por trecho" and "de IAP trecho a trecho", for the demo profile and the
-- administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniDemoPasHorario'
            UNION ALL SELECT 'actVisualizarReceitaTransportada' UNION ALL SELECT 'mniDemoPasTrecho'
            UNION ALL SELECT 'mniDemoIAPTrechoTrecho') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- "Demonstrativo de aproveitamento de poltronas promocionais": the head office's rule with its three
-- promotional seats and a litoral rule of four, left to be confirmed (no sale takes it), sold at a
-- Joinville agency 50 days ago on trips of 40 to 42 days ago at 05:40: on line 00100 two of three
-- seats, then one of three and three of four on one trip, then three of three; on line 00200 one of
-- four.
INSERT INTO qbx.Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem, PermitirDesctoPoltrona)
SELECT 'PROMOÇÃO POLTRONAS LITORAL', 20, 'Efetivo', 0, 'Líquida', 'POLTRONA PROMOCIONAL', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Desconto WHERE Descricao = 'PROMOÇÃO POLTRONAS LITORAL');
SET @litoral = (SELECT MIN(Id) FROM qbx.Desconto WHERE Descricao = 'PROMOÇÃO POLTRONAS LITORAL');
SET @matriz = (SELECT MIN(Id) FROM qbx.Desconto WHERE Descricao = 'PROMOÇÃO MATRIZ EXECUTIVO');
INSERT INTO qbx.DescontoPoltrona (Desconto_Id, Poltrona, Percentagem, Tipo)
SELECT @litoral, p.P, 20, 'Regra'
FROM (SELECT 5 AS P UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8) AS p
WHERE @litoral IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.DescontoPoltrona x WHERE x.Desconto_Id = @litoral AND x.Poltrona = p.P);

INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT '5561', 'AGÊNCIA JOINVILLE NORTE', 'Agência', (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4209102')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento s WHERE s.Codigo = '5561');

INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_SUB(CURRENT_DATE, INTERVAL d.Dia DAY), '05:40', h.TipoVeiculo_Id, h.VizoPoltrona_Id, 1,
       'DEMO POLTRONAS'
FROM (SELECT l.Codigo, MIN(h.Id) AS Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
       WHERE l.Codigo IN ('00100', '00200') GROUP BY l.Codigo) AS p
JOIN qbx.Horario h ON h.Id = p.Id
JOIN (SELECT 40 AS Dia UNION ALL SELECT 41 UNION ALL SELECT 42) AS d ON p.Codigo = '00100' OR d.Dia = 41
WHERE NOT EXISTS (SELECT 1 FROM qbx.Viagem v WHERE v.Obs = 'DEMO POLTRONAS')
ORDER BY p.Codigo, d.Dia DESC;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ,
                           Tarifa, Seguro, TaxaEmb, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('971', 5, ' '), LPAD(t.Viagem_Id * 10 + t.N, 10, '0'), '5561',
       t.Linha, t.Origem, t.Destino, t.Origem, t.Destino, '1', DATE_SUB(CURRENT_DATE, INTERVAL 50 DAY), '11:00',
       t.DataSaida, t.DataSaida, '05:40', '05:40', LPAD(t.Poltrona, 2, '0'), '1', '01', '03', 80.00, 1.50, 3.00,
       CONCAT('PASSAGEIRO PROMOCIONAL ', t.N), 'N'
FROM (SELECT v.Id AS Viagem_Id, v.DataSaida, l.Codigo AS Linha, o.Codigo AS Origem, d.Codigo AS Destino, s.N,
             s.Poltrona
        FROM qbx.Viagem v
        JOIN qbx.Horario h ON h.Id = v.Horario_Id
        JOIN qbx.Linha l ON l.Id = h.Linha_Id
        JOIN qbx.Seccionamento o ON o.Id = l.SeccionamentoOrigem_Id
        JOIN qbx.Seccionamento d ON d.Id = l.SeccionamentoDestino_Id
        JOIN (SELECT '00100' AS Linha, 42 AS Dia, 1 AS N, 1 AS Poltrona UNION ALL SELECT '00100', 42, 2, 2
              UNION ALL SELECT '00100', 41, 1, 4 UNION ALL SELECT '00100', 41, 2, 5
              UNION ALL SELECT '00100', 41, 3, 6 UNION ALL SELECT '00100', 41, 4, 7
              UNION ALL SELECT '00100', 40, 1, 1 UNION ALL SELECT '00100', 40, 2, 2
              UNION ALL SELECT '00100', 40, 3, 4 UNION ALL SELECT '00200', 41, 1, 8) AS s
          ON s.Linha = l.Codigo AND v.DataSaida = DATE_SUB(CURRENT_DATE, INTERVAL s.Dia DAY)
       WHERE v.Obs = 'DEMO POLTRONAS') AS t
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p
                   WHERE p.Codigo = '00001' AND p.Modelo = LPAD('BPR', 10, ' ') AND p.Serie = LPAD('971', 5, ' ')
                     AND p.Bilhete = LPAD(t.Viagem_Id * 10 + t.N, 10, '0'))
ORDER BY t.Viagem_Id, t.N;
-- Each ticket under the rule its seat belongs to; a 5.00 discount item on the first.
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Viagem_Id, Desconto_Id)
SELECT p.Id, CAST(p.Bilhete AS UNSIGNED) DIV 10, IF(CAST(p.Poltrona AS UNSIGNED) >= 5, @litoral, @matriz)
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = LPAD('971', 5, ' ') AND p.CodAgExt = '5561'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento c WHERE c.MVDQA50_Id = p.Id)
ORDER BY p.Id;
INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto, DataCaixa)
SELECT @matriz, p.Codigo, TRIM(p.Modelo), TRIM(p.Serie), p.Bilhete, 'Promocional', 5.00, p.Venda
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Serie = LPAD('971', 5, ' ') AND p.CodAgExt = '5561'
  AND p.Id = (SELECT MIN(x.Id) FROM RoDaz.MVDQA50 x WHERE x.Serie = LPAD('971', 5, ' ') AND x.CodAgExt = '5561')
  AND NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem d
                   WHERE d.Empresa = p.Codigo AND d.Modelo = TRIM(p.Modelo) AND d.Serie = TRIM(p.Serie)
                     AND d.Bilhete = p.Bilhete);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniDemoAproveitamentoPoltronasPromocionais'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ'
                    AND p.ObjName = 'mniDemoAproveitamentoPoltronasPromocionais');
