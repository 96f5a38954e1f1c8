-- The trip side of the demo schedule (line 00100, 07:00): Florianópolis, its last stop, an hour
-- behind the standard clock and in a daylight-saving period over the first half of next month
-- (unless another season already covers it); a km/time set with the quarter of an hour stopped at
-- Curitiba, and from next month a second one with 20 minutes there; two sale restrictions.
UPDATE qbx.Localidade l
JOIN qbx.Seccionamento s ON s.Localidade_Id = l.Id
SET l.FusoHorario = -60
WHERE s.Codigo = '0017' AND l.FusoHorario IS NULL;

INSERT INTO qbx.HorarioVerao (DataInicial, HoraInicial, DataFinal, HoraFinal, DiferencaFuso, Descricao)
SELECT DATE_ADD(LAST_DAY(CURRENT_DATE), INTERVAL 1 DAY), '00:00', DATE_ADD(LAST_DAY(CURRENT_DATE), INTERVAL 15 DAY),
       '23:59', 60, 'DEMO VERÃO'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioVerao WHERE Descricao = 'DEMO VERÃO')
  -- No two periods overlap: a season already covering those days (that of Santa Catarina) stands.
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioVerao o
                  WHERE TIMESTAMP(o.DataInicial, o.HoraInicial) <= TIMESTAMP(DATE_ADD(LAST_DAY(CURRENT_DATE), INTERVAL 15 DAY), '23:59')
                    AND TIMESTAMP(o.DataFinal, o.HoraFinal) >= TIMESTAMP(DATE_ADD(LAST_DAY(CURRENT_DATE), INTERVAL 1 DAY), '00:00'));
INSERT INTO qbx.HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id)
SELECT v.Id, s.Localidade_Id
FROM qbx.HorarioVerao v
JOIN qbx.Seccionamento s ON s.Codigo = '0017'
WHERE v.Descricao = 'DEMO VERÃO'
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioVeraoLocalidade x WHERE x.HorarioVerao_Id = v.Id);

SET @horario_demo = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                      WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00');

INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', v.Obs
FROM (SELECT 'DEMO 00100 07:00 KM E TEMPOS' AS Obs UNION ALL SELECT 'DEMO 00100 07:00 RESTRIÇÕES') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Vigencia x WHERE x.ObsInicial = v.Obs);

INSERT INTO qbx.HorarioKmTempo (Horario_Id, Descricao)
SELECT @horario_demo, 'Parada em Curitiba'
WHERE @horario_demo IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioKmTempo WHERE Horario_Id = @horario_demo);
INSERT INTO qbx.HorarioKmTempoVigencia (HorarioKmTempo_Id, Vigencia_Id)
SELECT k.Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00100 07:00 KM E TEMPOS')
FROM qbx.HorarioKmTempo k
WHERE k.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioKmTempoVigencia x WHERE x.HorarioKmTempo_Id = k.Id);
INSERT INTO qbx.HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id, KmParada, TempoParada)
SELECT k.Id, i.Id, 0, 15
FROM qbx.HorarioKmTempo k
JOIN qbx.HorarioItem i ON i.Horario_Id = k.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id AND s.Codigo = '0011'
WHERE k.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioKmTempoItem x WHERE x.HorarioKmTempo_Id = k.Id);

-- From next month on a second set stops at Curitiba for 20 minutes; the first one ends this month,
-- so that on any date one set of the schedule is in force.
UPDATE qbx.Vigencia
SET DataFinal = LAST_DAY(CURRENT_DATE), ObsFinal = 'DEMO NOVA TABELA DE KM E TEMPOS'
WHERE ObsInicial = 'DEMO 00100 07:00 KM E TEMPOS' AND DataFinal IS NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioKmTempo WHERE Horario_Id = @horario_demo AND Descricao = 'Parada longa em Curitiba');
INSERT INTO qbx.HorarioKmTempo (Horario_Id, Descricao)
SELECT @horario_demo, 'Parada longa em Curitiba'
WHERE @horario_demo IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioKmTempo WHERE Horario_Id = @horario_demo AND Descricao = 'Parada longa em Curitiba');
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT DATE_ADD(LAST_DAY(CURRENT_DATE), INTERVAL 1 DAY), 'DEMO 00100 07:00 PARADA LONGA'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00100 07:00 PARADA LONGA');
INSERT INTO qbx.HorarioKmTempoVigencia (HorarioKmTempo_Id, Vigencia_Id)
SELECT k.Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00100 07:00 PARADA LONGA')
FROM qbx.HorarioKmTempo k
WHERE k.Horario_Id = @horario_demo AND k.Descricao = 'Parada longa em Curitiba'
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioKmTempoVigencia x WHERE x.HorarioKmTempo_Id = k.Id);
INSERT INTO qbx.HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id, KmParada, TempoParada, TempoPercurso)
SELECT k.Id, i.Id, 0, 20, 0
FROM qbx.HorarioKmTempo k
JOIN qbx.HorarioItem i ON i.Horario_Id = k.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id AND s.Codigo = '0011'
WHERE k.Horario_Id = @horario_demo AND k.Descricao = 'Parada longa em Curitiba'
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioKmTempoItem x WHERE x.HorarioKmTempo_Id = k.Id);

-- Internet sales from Ponta Grossa to Curitiba close two hours after the departure; the agencies
-- sell nothing to Florianópolis.
INSERT INTO qbx.HorarioRestricao (Horario_Id, Seccionamento_Id_Inicial, TipoInicial, Seccionamento_Id_Final, TipoFinal,
                                  Duracao, Tipo)
SELECT @horario_demo, r.Inicial, 'Origem', r.Final, 'Destino', r.Duracao, r.Tipo
FROM (SELECT (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010') AS Inicial,
             (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011') AS Final, 120 AS Duracao, 'Internet' AS Tipo
      UNION ALL
      SELECT NULL, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0017'), NULL, 'Agência') AS r
WHERE @horario_demo IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioRestricao x WHERE x.Horario_Id = @horario_demo AND x.Tipo = r.Tipo);
INSERT INTO qbx.HorarioRestricaoVigencia (HorarioRestricao_Id, Vigencia_Id)
SELECT r.Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00100 07:00 RESTRIÇÕES')
FROM qbx.HorarioRestricao r
WHERE r.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioRestricaoVigencia x WHERE x.HorarioRestricao_Id = r.Id);

-- An extra trip in five days, confirmed and numbered 1, and another the day after, not yet
-- confirmed.
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado, Obs)
SELECT h.Id, 'Extra', DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, h.VizoPoltrona_Id,
       d.Dia = 5, 'EXTRA'
FROM qbx.Horario h
CROSS JOIN (SELECT 5 AS Dia UNION ALL SELECT 6) AS d
WHERE h.Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY)
                     AND v.Tipo = 'Extra' AND v.Obs = 'EXTRA')
ORDER BY d.Dia;
INSERT INTO qbx.ViagemExtra (Viagem_Id, Sequencial)
SELECT v.Id, 1
FROM qbx.Viagem v
WHERE v.Horario_Id = @horario_demo AND v.Tipo = 'Extra' AND v.Obs = 'EXTRA' AND v.Confirmado = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemExtra x WHERE x.Viagem_Id = v.Id);

-- For "Gerar viagens" over the next month: the demo schedule does not run on Sundays, except on a
-- dated run on the Sunday of the third week; a movable holiday in twelve days (the frequency's
-- "Ignorar" leaves the weekday to decide), a stoppage of two days from the 23rd day on, and
-- a few trips not yet confirmed further ahead, which do not block the generation.
UPDATE qbx.Frequencia f
JOIN qbx.HorarioFrequencia hf ON hf.Frequencia_Id = f.Id
SET f.Domingo = 0
WHERE hf.Horario_Id = @horario_demo;
INSERT INTO qbx.HorarioData (Horario_Id, DataSaida, Obs)
SELECT @horario_demo, DATE_ADD(CURRENT_DATE, INTERVAL (15 - DAYOFWEEK(CURRENT_DATE)) + 7 DAY), 'DEMO DOMINGO'
WHERE @horario_demo IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioData WHERE Horario_Id = @horario_demo AND Obs = 'DEMO DOMINGO');
-- The week of trips already confirmed runs every day, its Sunday too: a dated run for each Sunday
-- of its eight days, so the sale checks of those departures pass whatever weekday the demo loads.
INSERT INTO qbx.HorarioData (Horario_Id, DataSaida, Obs)
SELECT @horario_demo, DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY), 'DEMO DOMINGO DA SEMANA'
FROM (SELECT 0 AS Dia UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
      UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7) AS d
WHERE @horario_demo IS NOT NULL
  AND DAYOFWEEK(DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY)) = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioData x
                   WHERE x.Horario_Id = @horario_demo AND x.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY));
INSERT INTO qbx.Feriado (Descricao, Tipo, DataMovel)
SELECT 'DEMO FERIADO MÓVEL', 'Móvel', DATE_ADD(CURRENT_DATE, INTERVAL 12 DAY)
WHERE NOT EXISTS (SELECT 1 FROM qbx.Feriado WHERE Descricao = 'DEMO FERIADO MÓVEL');
INSERT INTO qbx.HorarioParalisacao (Horario_Id, DataInicial, DataFinal, Obs)
SELECT @horario_demo, DATE_ADD(CURRENT_DATE, INTERVAL 23 DAY), DATE_ADD(CURRENT_DATE, INTERVAL 24 DAY), 'DEMO'
WHERE @horario_demo IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioParalisacao WHERE Horario_Id = @horario_demo AND Obs = 'DEMO');
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, 0, 'DEMO'
FROM qbx.Horario h
CROSS JOIN (SELECT 11 AS Dia UNION ALL SELECT 17 UNION ALL SELECT 26 UNION ALL SELECT 29) AS d
WHERE h.Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY) AND v.Tipo = 'Normal'
                     AND v.Obs = 'DEMO')
ORDER BY d.Dia;

-- The demo schedule's confirmed trips from today to a week ahead (each start of the demo server
-- adds the days still missing): its stops with their times and a quarter of an hour at Curitiba,
-- coach 1001 from Ponta Grossa and coach 1002 from Joinville on, and the schedule's driver's bed
-- and special seats.
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, 1, 'DEMO'
FROM qbx.Horario h
CROSS JOIN (SELECT 0 AS Dia UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
            UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7) AS d
WHERE h.Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY) AND v.Tipo = 'Normal'
                     AND v.Obs = 'DEMO')
ORDER BY d.Dia;

-- What follows reaches this section's own trips only: the demo schedule's "DEMO" and "EXTRA" trips
-- from today on (the week of entries in transit further down and other files' trips of the schedule
-- have theirs). A stop's time counts from the departure at Ponta Grossa; after Curitiba the stop
-- there adds up.
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, c.Id, c.TempoPercurso + IF(s.Codigo IN ('0010', '0011'), 0, 15), IF(s.Codigo = '0011', 15, 0)
FROM qbx.Viagem v
JOIN qbx.HorarioItem i ON i.Horario_Id = v.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
WHERE v.Horario_Id = @horario_demo AND v.Obs IN ('DEMO', 'EXTRA') AND v.DataSaida >= CURRENT_DATE
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id, c.KmPercurso;

INSERT INTO qbx.ViagemVeiculo (ViagemItem_Id, Veiculo_Id)
SELECT vi.Id, ve.Id
FROM qbx.Viagem v
JOIN qbx.ViagemItem vi ON vi.Viagem_Id = v.Id
JOIN qbx.ComplementoRota c ON c.Id = vi.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
JOIN qbx.Veiculo ve ON ve.Codigo = IF(s.Codigo = '0010', 1001, 1002)
WHERE v.Horario_Id = @horario_demo AND v.Obs IN ('DEMO', 'EXTRA') AND v.DataSaida >= CURRENT_DATE
  AND s.Codigo IN ('0010', '0014')
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemVeiculo x WHERE x.ViagemItem_Id = vi.Id)
ORDER BY v.Id, c.KmPercurso;

INSERT INTO qbx.ViagemCamaMotorista (Viagem_Id, Poltrona)
SELECT v.Id, c.Poltrona
FROM qbx.Viagem v
JOIN qbx.HorarioCamaMotorista c ON c.Horario_Id = v.Horario_Id
WHERE v.Horario_Id = @horario_demo AND v.Obs IN ('DEMO', 'EXTRA') AND v.DataSaida >= CURRENT_DATE
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemCamaMotorista x WHERE x.Viagem_Id = v.Id AND x.Poltrona = c.Poltrona)
ORDER BY v.Id;
INSERT INTO qbx.ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id, Desembarque_Id)
SELECT vc.Id, t.Embarque_Id, t.Desembarque_Id
FROM qbx.ViagemCamaMotorista vc
JOIN qbx.Viagem v ON v.Id = vc.Viagem_Id
JOIN qbx.HorarioCamaMotorista hc ON hc.Horario_Id = v.Horario_Id AND hc.Poltrona = vc.Poltrona
JOIN qbx.HorarioCamaMotoristaTrecho t ON t.HorarioCamaMotorista_Id = hc.Id
WHERE v.Horario_Id = @horario_demo AND v.Obs IN ('DEMO', 'EXTRA') AND v.DataSaida >= CURRENT_DATE
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemCamaMotoristaTrecho x WHERE x.ViagemCamaMotorista_Id = vc.Id)
ORDER BY vc.Id;

INSERT INTO qbx.ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade, VendaBilhete_Id)
SELECT v.Id, e.Tipo, e.Quantidade, e.VendaBilhete_Id
FROM qbx.Viagem v
JOIN qbx.HorarioPoltronaEspecial e ON e.Horario_Id = v.Horario_Id
WHERE v.Horario_Id = @horario_demo AND v.Obs IN ('DEMO', 'EXTRA') AND v.DataSaida >= CURRENT_DATE
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemPoltronaEspecial x WHERE x.Viagem_Id = v.Id AND x.Tipo = e.Tipo)
ORDER BY v.Id, e.Tipo;
INSERT INTO qbx.ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona, Plataforma)
SELECT ve.Id, n.Poltrona, n.Plataforma
FROM qbx.ViagemPoltronaEspecial ve
JOIN qbx.Viagem v ON v.Id = ve.Viagem_Id
JOIN qbx.HorarioPoltronaEspecial he ON he.Horario_Id = v.Horario_Id AND he.Tipo = ve.Tipo
JOIN qbx.HorarioPoltronaEspecialNumero n ON n.HorarioPoltronaEspecial_Id = he.Id
WHERE v.Horario_Id = @horario_demo AND v.Obs IN ('DEMO', 'EXTRA') AND v.DataSaida >= CURRENT_DATE
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemPoltronaEspecialNumero x
                   WHERE x.ViagemPoltronaEspecial_Id = ve.Id AND x.Poltrona = n.Poltrona)
ORDER BY ve.Id, n.Poltrona;

-- Every demo trip's restrictions as the update engine copies them (the end in standard time at the
-- reference section), and its first situation, written by the system.
INSERT INTO qbx.ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial, Seccionamento_Id_Final, TipoFinal,
                                 Tipo, DataFinal, HoraFinal, Ativa, BloquearConexao, BloquearAproveitamento)
SELECT v.Id, r.Seccionamento_Id_Inicial, r.TipoInicial, r.Seccionamento_Id_Final, r.TipoFinal, r.Tipo,
       DATE(TIMESTAMPADD(MINUTE, r.Duracao, qbx.Func_HoraPadraoSecc(h.Seccionamento_Id_Referencia,
                                                                   TIMESTAMP(v.DataSaida, v.HoraSaida)))),
       TIME(TIMESTAMPADD(MINUTE, r.Duracao, qbx.Func_HoraPadraoSecc(h.Seccionamento_Id_Referencia,
                                                                   TIMESTAMP(v.DataSaida, v.HoraSaida)))),
       r.Ativa, r.BloquearConexao, r.BloquearAproveitamento
FROM qbx.Viagem v
JOIN qbx.Horario h ON h.Id = v.Horario_Id
JOIN qbx.HorarioRestricao r ON r.Horario_Id = h.Id
WHERE v.Horario_Id = @horario_demo AND v.Obs IN ('DEMO', 'EXTRA') AND v.DataSaida >= CURRENT_DATE
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemRestricao x WHERE x.Viagem_Id = v.Id AND x.Tipo = r.Tipo)
ORDER BY v.Id, r.Id;

-- On the first confirmed demo trip nothing at all is sold from Joinville to Florianópolis, not even a
-- re-used seat (a red row of the registry's "Restrições").
INSERT INTO qbx.ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial, Seccionamento_Id_Final, TipoFinal,
                                 Tipo, Ativa, BloquearConexao, BloquearAproveitamento)
SELECT v.Id, o.Id, 'Origem', d.Id, 'Destino', 'Ambos', 1, 1, 1
FROM (SELECT MIN(Id) AS Id FROM qbx.Viagem
       WHERE Horario_Id = @horario_demo AND Obs IN ('DEMO', 'EXTRA') AND Confirmado = 1) AS v
JOIN qbx.ViagemItem io ON io.Viagem_Id = v.Id
JOIN qbx.ComplementoRota co ON co.Id = io.ComplementoRota_Id
JOIN qbx.Seccionamento o ON o.Id = co.Seccionamento_Id AND o.Codigo = '0014'
JOIN qbx.ViagemItem id_ ON id_.Viagem_Id = v.Id
JOIN qbx.ComplementoRota cd ON cd.Id = id_.ComplementoRota_Id
JOIN qbx.Seccionamento d ON d.Id = cd.Seccionamento_Id AND d.Codigo = '0017'
WHERE NOT EXISTS (SELECT 1 FROM qbx.ViagemRestricao x WHERE x.Viagem_Id = v.Id AND x.BloquearAproveitamento = 1)
LIMIT 1;

INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT v.Id, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME
FROM qbx.Viagem v
WHERE v.Horario_Id = @horario_demo AND v.Obs IN ('DEMO', 'EXTRA') AND v.DataSaida >= CURRENT_DATE
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id;

-- The registry's special seats and situations on the demo trips: a promotional campaign of two
-- seats (one identified for the Internet, one for the agencies) on the trip in two days, through a
-- confirmed ticket-sale configuration; the trip in three days blocked for the agencies and the one
-- in four days cancelled. The limits and the vehicle categories that the special-seat checks read:
-- the executive coaches (category 03) take every free and partial kind and the military.
INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT 'AP', 'AÇÃO PROMOCIONAL'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete WHERE Codigo = 'AP');
INSERT INTO qbx.VendaBilhete (TipoBilhete_Id, Confirmado)
SELECT t.Id, 1
FROM qbx.TipoBilhete t
WHERE t.Codigo = 'AP' AND NOT EXISTS (SELECT 1 FROM qbx.VendaBilhete x WHERE x.TipoBilhete_Id = t.Id);
-- It is in force every day from its start on: a sale-date frequency of every weekday, open.
SET @venda_ap = (SELECT MIN(b.Id) FROM qbx.VendaBilhete b JOIN qbx.TipoBilhete t ON t.Id = b.TipoBilhete_Id
                  WHERE t.Codigo = 'AP'
                    AND NOT EXISTS (SELECT 1 FROM qbx.VendaBilheteFrequencia f WHERE f.VendaBilhete_Id = b.Id));
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar' FROM DUAL WHERE @venda_ap IS NOT NULL;
SET @frequencia_ap = IF(@venda_ap IS NULL, NULL, LAST_INSERT_ID());
INSERT INTO qbx.VendaBilheteFrequencia (VendaBilhete_Id, Frequencia_Id)
SELECT @venda_ap, @frequencia_ap FROM DUAL WHERE @venda_ap IS NOT NULL;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT DATE_SUB(CURRENT_DATE, INTERVAL 30 DAY), 'AÇÃO PROMOCIONAL' FROM DUAL WHERE @venda_ap IS NOT NULL;
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia_ap, LAST_INSERT_ID() FROM DUAL WHERE @venda_ap IS NOT NULL;

SET @viagem_promocao = (SELECT MIN(Id) FROM qbx.Viagem WHERE Horario_Id = @horario_demo AND Tipo = 'Normal'
                         AND Obs = 'DEMO' AND Confirmado = 1 AND DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 2 DAY));
INSERT INTO qbx.ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade, VendaBilhete_Id)
SELECT @viagem_promocao, 'Ação promocional', 2,
       (SELECT MIN(b.Id) FROM qbx.VendaBilhete b JOIN qbx.TipoBilhete t ON t.Id = b.TipoBilhete_Id WHERE t.Codigo = 'AP')
WHERE @viagem_promocao IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemPoltronaEspecial x
                   WHERE x.Viagem_Id = @viagem_promocao AND x.Tipo = 'Ação promocional');
INSERT INTO qbx.ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona, Plataforma)
SELECT e.Id, n.Poltrona, n.Plataforma
FROM qbx.ViagemPoltronaEspecial e
CROSS JOIN (SELECT 20 AS Poltrona, 'Internet' AS Plataforma UNION ALL SELECT 21, 'Agência') AS n
WHERE e.Viagem_Id = @viagem_promocao AND e.Tipo = 'Ação promocional'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemPoltronaEspecialNumero x
                   WHERE x.ViagemPoltronaEspecial_Id = e.Id AND x.Poltrona = n.Poltrona)
ORDER BY n.Poltrona;

INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT v.Id, s.Situacao, s.TipoBloqueio, s.Obs, CURRENT_DATE, CURRENT_TIME, 2
FROM qbx.Viagem v
JOIN (SELECT 3 AS Dia, 'Bloqueada' AS Situacao, 'Agência' AS TipoBloqueio, 'DEMO VENDA SÓ PELA INTERNET' AS Obs
      UNION ALL SELECT 4, 'Cancelada', NULL, 'DEMO VIAGEM CANCELADA') AS s
  ON v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL s.Dia DAY)
WHERE v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO' AND v.Confirmado = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id AND x.Situacao = s.Situacao)
ORDER BY v.Id;

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'QtdPoltronaEspecialIdoso' AS Nome, '2' AS Valor,
             'Quantidade máxima de poltronas especiais do tipo Idoso por viagem' AS Descricao
      UNION ALL SELECT 'QtdPoltronaEspecialDeficiente', '2',
             'Quantidade máxima de poltronas especiais do tipo Deficiente por viagem'
      UNION ALL SELECT 'QtdPoltronaEspecialJovem', '2',
             'Quantidade máxima de poltronas especiais do tipo Jovem por viagem'
      UNION ALL SELECT 'CategoriaPermitidaIdosoGratuito', '03', 'Categorias que aceitam idoso gratuito'
      UNION ALL SELECT 'CategoriaNaoMarcaIdosoParcial', '05', 'Categorias que não aceitam idoso parcial'
      UNION ALL SELECT 'CategoriaDisponivelPasseDeficiente', '03', 'Categorias que aceitam o passe de deficiente'
      UNION ALL SELECT 'CategoriaPermitidaJovemGratuito', '03', 'Categorias que aceitam jovem gratuito'
      UNION ALL SELECT 'CategoriaNaoMarcaJovemParcial', '05', 'Categorias que não aceitam jovem parcial'
      UNION ALL SELECT 'CategoriaPermitidaMilitar', '03', 'Categorias que aceitam militar') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = p.Nome);

-- "Operacional › Viagens" with the rights over its restrictions, driver beds and special seats,
-- and "Operacional › Horário com datas alternadas", for the demo profile and the administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniCadViagem' AS ObjName UNION ALL SELECT 'actPermitirBloquearPoltronaCamaMotorista'
            UNION ALL SELECT 'actPermitirAdicionarPoltronasEspeciais'
            UNION ALL SELECT 'actPermitirAlterarRestricao' UNION ALL SELECT 'mniHorarioData') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- "Consultar horários rodoviários" lists the confirmed schedule of line 00200 too: its trips from
-- today to a week ahead, with their stops at the schedule's times.
SET @horario_estadual = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                          WHERE l.Codigo = '00200' AND h.Sentido = 'Ida' AND h.HoraSaida = '06:30');
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, 1, 'DEMO'
FROM qbx.Horario h
CROSS JOIN (SELECT 0 AS Dia UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
            UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7) AS d
WHERE h.Id = @horario_estadual AND h.Confirmado = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY) AND v.Tipo = 'Normal'
                     AND v.Obs = 'DEMO')
ORDER BY d.Dia;
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, c.Id, c.TempoPercurso, 0
FROM qbx.Viagem v
JOIN qbx.HorarioItem i ON i.Horario_Id = v.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
WHERE v.Horario_Id = @horario_estadual AND v.Obs = 'DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id, c.KmPercurso;

-- "Operacional › Consultar horários rodoviários" and "Consultar horários encomendas", with the
-- markings grid, for the demo profile and the administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniConsHorario' AS ObjName UNION ALL SELECT 'mniConsHorarioEncomendas'
            UNION ALL SELECT 'actVerConsHorarioMarcacao') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Connections: the trips of line 00300 (14:00 from Joinville) from today to a week ahead, and a
-- confirmed matrix connection for tomorrow, Ponta Grossa - Joinville on the demo line's 07:00 trip
-- (issuing the receipt) and Joinville - Blumenau on line 00300, with a situation history; the
-- connections generated from it for the other days of the week, confirmed (each start of the demo
-- server adds the days still missing).
SET @horario_conexao = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                         WHERE l.Codigo = '00300' AND h.Sentido = 'Ida' AND h.HoraSaida = '14:00');
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, h.VizoPoltrona_Id, 1,
       'DEMO'
FROM qbx.Horario h
CROSS JOIN (SELECT 0 AS Dia UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
            UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7) AS d
WHERE h.Id = @horario_conexao
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY) AND v.Tipo = 'Normal'
                     AND v.Obs = 'DEMO')
ORDER BY d.Dia;
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, c.Id, c.TempoPercurso, 0
FROM qbx.Viagem v
JOIN qbx.HorarioItem i ON i.Horario_Id = v.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
WHERE v.Horario_Id = @horario_conexao AND v.Obs = 'DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id, c.KmPercurso;
INSERT INTO qbx.ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT v.Id, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME
FROM qbx.Viagem v
WHERE v.Horario_Id = @horario_conexao AND v.Obs = 'DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemSituacao x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id;

SET @secc_pg = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010');
SET @secc_joinville = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014');
SET @secc_blumenau = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0030');
SET @conexao_matriz = (SELECT MIN(c.Id) FROM qbx.HorarioConexao c
                        JOIN qbx.HorarioConexaoTrecho t ON t.HorarioConexao_Id = c.Id
                        JOIN qbx.Viagem v ON v.Id = t.Viagem_Id
                       WHERE c.Matriz = 1 AND v.Horario_Id = @horario_conexao);
INSERT INTO qbx.HorarioConexao (Matriz, Confirmado, DataRegistro, HoraRegistro, DataSaida)
SELECT 1, 1, CURRENT_DATE, '08:00', DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)
WHERE @conexao_matriz IS NULL AND @horario_conexao IS NOT NULL;
SET @conexao_matriz = IFNULL(@conexao_matriz, IF(ROW_COUNT() = 1, LAST_INSERT_ID(), NULL));
INSERT INTO qbx.HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final,
                                      DataHoraMinimaDeConexao, EmitirDescto)
SELECT @conexao_matriz, v.Id, t.Inicial, t.Final, TIMESTAMP(v.DataSaida, v.HoraSaida) + INTERVAL i.TempoTotal MINUTE,
       t.Emitir
FROM (SELECT 1 AS Ordem, @horario_demo AS Horario_Id, @secc_pg AS Inicial, @secc_joinville AS Final, 1 AS Emitir
      UNION ALL SELECT 2, @horario_conexao, @secc_joinville, @secc_blumenau, 0) AS t
JOIN qbx.Viagem v ON v.Horario_Id = t.Horario_Id AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
                 AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)
JOIN qbx.ViagemItem i ON i.Viagem_Id = v.Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id AND c.Seccionamento_Id = t.Final
WHERE @conexao_matriz IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioConexaoTrecho x WHERE x.HorarioConexao_Id = @conexao_matriz)
ORDER BY t.Ordem;
INSERT INTO qbx.HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro, HoraRegistro, Usuario_Id)
SELECT @conexao_matriz, s.Situacao, s.Obs, CURRENT_DATE, s.Hora, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM (SELECT 1 AS Ordem, 'Normal' AS Situacao, 'Sistema' AS Obs, '08:00' AS Hora
      UNION ALL SELECT 2, 'Bloqueada', 'REVISÃO DO HORÁRIO DE CHEGADA EM JOINVILLE', '08:10'
      UNION ALL SELECT 3, 'Normal', 'HORÁRIO DE CHEGADA REVISADO', '08:20') AS s
WHERE @conexao_matriz IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioConexaoSituacao x WHERE x.HorarioConexao_Id = @conexao_matriz)
ORDER BY s.Ordem;

-- The dated connections: a day without a connection of the matrix on the demo line's trip, today
-- (the day the connection registry searches first) and the rest of the week.
INSERT INTO qbx.HorarioConexao (HorarioConexao_Id_Matriz, Matriz, Confirmado, DataRegistro, HoraRegistro, DataSaida)
SELECT @conexao_matriz, 0, 1, CURRENT_DATE, '08:30', v.DataSaida
FROM qbx.Viagem v
WHERE @conexao_matriz IS NOT NULL AND v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
  AND (v.DataSaida = CURRENT_DATE
       OR v.DataSaida BETWEEN DATE_ADD(CURRENT_DATE, INTERVAL 2 DAY) AND DATE_ADD(CURRENT_DATE, INTERVAL 7 DAY))
  AND EXISTS (SELECT 1 FROM qbx.Viagem w WHERE w.Horario_Id = @horario_conexao AND w.Tipo = 'Normal'
                                          AND w.Obs = 'DEMO' AND w.DataSaida = v.DataSaida)
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioConexao c JOIN qbx.HorarioConexaoTrecho t ON t.HorarioConexao_Id = c.Id
                  WHERE (c.Id = @conexao_matriz OR c.HorarioConexao_Id_Matriz = @conexao_matriz)
                    AND t.Viagem_Id = v.Id)
ORDER BY v.DataSaida;
INSERT INTO qbx.HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final,
                                      EmitirDescto)
SELECT c.Id, v.Id, t.Inicial, t.Final, t.Emitir
FROM qbx.HorarioConexao c
JOIN (SELECT 1 AS Ordem, @horario_demo AS Horario_Id, @secc_pg AS Inicial, @secc_joinville AS Final, 1 AS Emitir
      UNION ALL SELECT 2, @horario_conexao, @secc_joinville, @secc_blumenau, 0) AS t
JOIN qbx.Viagem v ON v.Horario_Id = t.Horario_Id AND v.Tipo = 'Normal' AND v.Obs = 'DEMO' AND v.DataSaida = c.DataSaida
WHERE c.HorarioConexao_Id_Matriz = @conexao_matriz
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioConexaoTrecho x WHERE x.HorarioConexao_Id = c.Id)
ORDER BY c.Id, t.Ordem;
INSERT INTO qbx.HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro, HoraRegistro, Usuario_Id)
SELECT c.Id, 'Normal', 'Sistema', CURRENT_DATE, '08:30', (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM qbx.HorarioConexao c
WHERE c.HorarioConexao_Id_Matriz = @conexao_matriz
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioConexaoSituacao x WHERE x.HorarioConexao_Id = c.Id)
ORDER BY c.Id;

-- The crew and vehicle scale ("Operacional › Escala de veículos, motoristas e cobradores"): three
-- drivers (one outsourced, one without CPF) and two conductors of the operating company; on
-- tomorrow's trip a driver pair from Ponta Grossa to Joinville, a "Ponte" driver from there on, a
-- cancelled driver, a stretch map number, the crew smartphone and a cancelled coach from Curitiba;
-- the trip a week ahead runs intermediate, with a conductor and a cancelled one. The window of
-- a driver's last trip, and the rights of the scale for the demo profile and the administrator.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, eFuncionario)
SELECT 'Fisica', v.Nome, v.NomeUsual, 1
FROM (SELECT 'ANTÔNIO CARLOS SOUZA' AS Nome, 'ANTÔNIO SOUZA' AS NomeUsual
      UNION ALL SELECT 'BRUNO HENRIQUE LIMA', 'BRUNO LIMA'
      UNION ALL SELECT 'CARLOS EDUARDO ROCHA', 'CARLOS ROCHA'
      UNION ALL SELECT 'DANIEL MARTINS NUNES', 'DANIEL NUNES'
      UNION ALL SELECT 'EDUARDO SANTOS REIS', 'EDUARDO REIS') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = v.Nome);

INSERT INTO qbx.PessoaFisica (Pessoa_Id, CPF)
SELECT p.Id, v.CPF
FROM (SELECT 'ANTÔNIO CARLOS SOUZA' AS Nome, '318.457.920-04' AS CPF
      UNION ALL SELECT 'BRUNO HENRIQUE LIMA', '602.114.578-30'
      UNION ALL SELECT 'CARLOS EDUARDO ROCHA', NULL
      UNION ALL SELECT 'DANIEL MARTINS NUNES', '845.230.116-09'
      UNION ALL SELECT 'EDUARDO SANTOS REIS', '271.904.338-52') AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.Pessoa_Id = p.Id);

INSERT INTO qbx.PessoaFuncionario (Pessoa_Id, Pessoa_Id_Empresa, Codigo, Ativo, MotoristaEscala, MotoristaTerceirizado,
                                   Seccionamento_Id)
SELECT p.Id, (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'), v.Codigo, 1, v.Motorista,
       v.Terceirizado, (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0010')
FROM (SELECT 'ANTÔNIO CARLOS SOUZA' AS Nome, '0101' AS Codigo, 1 AS Motorista, 0 AS Terceirizado
      UNION ALL SELECT 'BRUNO HENRIQUE LIMA', '0102', 1, 1
      UNION ALL SELECT 'CARLOS EDUARDO ROCHA', '0103', 1, 0
      UNION ALL SELECT 'DANIEL MARTINS NUNES', '0201', 0, 0
      UNION ALL SELECT 'EDUARDO SANTOS REIS', '0202', 0, 0) AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario f WHERE f.Pessoa_Id = p.Id);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'QtdDiasDeViagensRealizadasPorMotoristaEscalado', '3',
       'Dias anteriores considerados para a localidade de chegada da última viagem do motorista escalado'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'QtdDiasDeViagensRealizadasPorMotoristaEscalado');

SET @escala_viagem = (SELECT MIN(Id) FROM qbx.Viagem WHERE Horario_Id = @horario_demo AND Tipo = 'Normal'
                       AND Obs = 'DEMO' AND DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY));
SET @escala_nova = NOT EXISTS (SELECT 1 FROM qbx.ViagemItem i JOIN qbx.ViagemMotorista m ON m.ViagemItem_Id_Origem = i.Id
                                WHERE i.Viagem_Id = @escala_viagem);
SET @escala_primeira = (SELECT Id FROM qbx.ViagemItem WHERE Viagem_Id = @escala_viagem ORDER BY TempoTotal, Id LIMIT 1);
SET @escala_ultima = (SELECT Id FROM qbx.ViagemItem WHERE Viagem_Id = @escala_viagem ORDER BY TempoTotal DESC, Id DESC LIMIT 1);
SET @escala_curitiba = (SELECT i.Id FROM qbx.ViagemItem i JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
                          JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
                         WHERE i.Viagem_Id = @escala_viagem AND s.Codigo = '0011' LIMIT 1);
SET @escala_joinville = (SELECT i.Id FROM qbx.ViagemItem i JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
                           JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
                          WHERE i.Viagem_Id = @escala_viagem AND s.Codigo = '0014' LIMIT 1);

UPDATE qbx.Viagem SET VizoViagem = 101 WHERE Id = @escala_viagem AND VizoViagem IS NULL AND @escala_nova;

INSERT INTO qbx.ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista, Tipo, Situacao,
                                 Alternancia)
SELECT v.Origem, v.Destino, f.Pessoa_Id, v.Tipo, v.Situacao, 'Seccionamento'
FROM (SELECT 1 AS Ordem, @escala_primeira AS Origem, @escala_joinville AS Destino, '0101' AS Codigo, 'Dupla' AS Tipo,
             'Dirigindo' AS Situacao
      UNION ALL SELECT 2, @escala_primeira, @escala_joinville, '0103', 'Dupla', 'Repouso'
      UNION ALL SELECT 3, @escala_joinville, @escala_ultima, '0101', 'Ponte', 'Dirigindo'
      UNION ALL SELECT 4, @escala_primeira, @escala_ultima, '0102', 'Ponte', 'Dirigindo') AS v
JOIN qbx.PessoaFuncionario f ON f.Codigo = v.Codigo
WHERE @escala_nova AND v.Origem IS NOT NULL AND v.Destino IS NOT NULL
ORDER BY v.Ordem;

INSERT INTO qbx.ViagemMotoristaDupla (ViagemMotorista1_Id, ViagemMotorista2_Id)
SELECT MIN(m.Id), MAX(m.Id)
FROM qbx.ViagemMotorista m
WHERE @escala_nova AND m.ViagemItem_Id_Origem = @escala_primeira AND m.Tipo = 'Dupla'
HAVING COUNT(*) = 2;

INSERT INTO qbx.ViagemMotoristaCancel (Usuario_Id, ViagemMotorista_Id, DataCancel, HoraCancel, Obs)
SELECT 2, m.Id, CURRENT_DATE, CURRENT_TIME, 'MOTORISTA TERCEIRIZADO EM LINHA RODOVIÁRIA'
FROM qbx.ViagemMotorista m JOIN qbx.PessoaFuncionario f ON f.Pessoa_Id = m.Pessoa_Id_Motorista
WHERE @escala_nova AND f.Codigo = '0102' AND m.ViagemItem_Id_Origem = @escala_primeira;
UPDATE qbx.ViagemMotorista m JOIN qbx.ViagemMotoristaCancel c ON c.ViagemMotorista_Id = m.Id
   SET m.ViagemItem_Id_DestinoCancel = m.ViagemItem_Id_Destino
 WHERE @escala_nova AND m.ViagemItem_Id_Origem = @escala_primeira AND m.ViagemItem_Id_DestinoCancel IS NULL;

INSERT INTO qbx.ViagemVizo (ViagemItem_Id_Origem, ViagemItem_Id_Destino, VizoViagem)
SELECT @escala_primeira, @escala_ultima, 5001 FROM DUAL WHERE @escala_nova AND @escala_primeira IS NOT NULL;

INSERT INTO qbx.ViagemSmartphone (ViagemItem_Id, Patrimonio_Codigo, Observacao)
SELECT @escala_primeira, 7001, NULL FROM DUAL WHERE @escala_nova AND @escala_primeira IS NOT NULL;

INSERT INTO qbx.ViagemVeiculo (ViagemItem_Id, Veiculo_Id)
SELECT @escala_curitiba, ve.Id FROM qbx.Veiculo ve WHERE @escala_nova AND @escala_curitiba IS NOT NULL AND ve.Codigo = 2001;
INSERT INTO qbx.ViagemVeiculoCancel (ViagemVeiculo_Id, Usuario_Id, DataCancel, HoraCancel, Obs)
SELECT vv.Id, 2, CURRENT_DATE, CURRENT_TIME, 'VEÍCULO EM MANUTENÇÃO'
FROM qbx.ViagemVeiculo vv JOIN qbx.Veiculo ve ON ve.Id = vv.Veiculo_Id
WHERE @escala_nova AND vv.ViagemItem_Id = @escala_curitiba AND ve.Codigo = 2001
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemVeiculoCancel x WHERE x.ViagemVeiculo_Id = vv.Id);

SET @escala_intermediaria = (SELECT MIN(Id) FROM qbx.Viagem WHERE Horario_Id = @horario_demo AND Tipo = 'Normal'
                              AND Obs = 'DEMO' AND DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 7 DAY));
SET @escala_cobradores = NOT EXISTS (SELECT 1 FROM qbx.ViagemItem i JOIN qbx.ViagemCobrador c ON c.ViagemItem_Id = i.Id
                                      WHERE i.Viagem_Id = @escala_intermediaria);
UPDATE qbx.Viagem SET Intermediaria = 1 WHERE Id = @escala_intermediaria AND @escala_cobradores;
INSERT INTO qbx.ViagemCobrador (ViagemItem_Id, Pessoa_Id_Cobrador)
SELECT (SELECT i.Id FROM qbx.ViagemItem i JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
          JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
         WHERE i.Viagem_Id = @escala_intermediaria AND s.Codigo = v.Secc LIMIT 1), f.Pessoa_Id
FROM (SELECT 1 AS Ordem, '0010' AS Secc, '0201' AS Codigo UNION ALL SELECT 2, '0011', '0202') AS v
JOIN qbx.PessoaFuncionario f ON f.Codigo = v.Codigo
WHERE @escala_cobradores AND @escala_intermediaria IS NOT NULL
ORDER BY v.Ordem;
INSERT INTO qbx.ViagemCobradorCancel (Usuario_Id, ViagemCobrador_Id, DataCancel, HoraCancel, Obs)
SELECT 2, c.Id, CURRENT_DATE, CURRENT_TIME, 'COBRADOR DE FÉRIAS'
FROM qbx.ViagemCobrador c JOIN qbx.ViagemItem i ON i.Id = c.ViagemItem_Id
JOIN qbx.PessoaFuncionario f ON f.Pessoa_Id = c.Pessoa_Id_Cobrador
WHERE @escala_cobradores AND i.Viagem_Id = @escala_intermediaria AND f.Codigo = '0202';

-- Vehicle changes: transshipment reasons with their technical sub-types; on today's demo trip the
-- change of coach 1001 for 1002 at Joinville recorded as a transshipment with its pre-evaluation
-- reason; the demo coaches with their fleet-control numbers, so that their codes can be typed;
-- the parameter of the sale-reservation series; the rights to scale vehicles and to classify a
-- transshipment, for the demo profile and the administrator.
INSERT INTO qbx.MotivoBaldeacao (Descricao, Ativo)
SELECT m.Descricao, m.Ativo
FROM (SELECT 'PANE MECÂNICA' AS Descricao, 1 AS Ativo UNION ALL SELECT 'PANE ELÉTRICA', 1
      UNION ALL SELECT 'ACIDENTE', 1 UNION ALL SELECT 'AR CONDICIONADO', 0) AS m
WHERE NOT EXISTS (SELECT 1 FROM qbx.MotivoBaldeacao x WHERE x.Descricao = m.Descricao);
INSERT INTO qbx.MotivoBaldeacaoSubTipo (MotivoBaldeacao_Id, Descricao)
SELECT m.Id, s.Descricao
FROM (SELECT 'PANE MECÂNICA' AS Motivo, 'MOTOR' AS Descricao UNION ALL SELECT 'PANE MECÂNICA', 'CÂMBIO'
      UNION ALL SELECT 'PANE MECÂNICA', 'SUSPENSÃO' UNION ALL SELECT 'PANE ELÉTRICA', 'ALTERNADOR'
      UNION ALL SELECT 'PANE ELÉTRICA', 'BATERIA') AS s
JOIN qbx.MotivoBaldeacao m ON m.Descricao = s.Motivo
WHERE NOT EXISTS (SELECT 1 FROM qbx.MotivoBaldeacaoSubTipo x WHERE x.MotivoBaldeacao_Id = m.Id AND x.Descricao = s.Descricao);

UPDATE qbx.Veiculo SET IDVIX = Codigo WHERE Codigo IN (1001, 1002) AND IDVIX IS NULL;

SET @troca_demo = (SELECT vv.Id
                     FROM qbx.Viagem v
                     JOIN qbx.ViagemItem vi ON vi.Viagem_Id = v.Id
                     JOIN qbx.ViagemVeiculo vv ON vv.ViagemItem_Id = vi.Id
                     JOIN qbx.Veiculo ve ON ve.Id = vv.Veiculo_Id
                    WHERE v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
                      AND v.DataSaida = CURRENT_DATE AND ve.Codigo = 1002
                    ORDER BY vv.Id LIMIT 1);
UPDATE qbx.ViagemVeiculo SET TrocaVeiculo = 1 WHERE Id = @troca_demo;
INSERT INTO qbx.Baldeacao (ViagemVeiculo_Id, Pessoa_Id_Autorizacao, DataOperacao, EmTrecho)
SELECT @troca_demo, p.Id, CURRENT_DATE, 0
FROM qbx.Pessoa p
WHERE @troca_demo IS NOT NULL AND p.Id = (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f)
  AND NOT EXISTS (SELECT 1 FROM qbx.Baldeacao x WHERE x.ViagemVeiculo_Id = @troca_demo);
INSERT INTO qbx.BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)
SELECT b.Id, m.Id, 'SUPERAQUECIMENTO NA SERRA', 1
FROM qbx.Baldeacao b
JOIN qbx.MotivoBaldeacao m ON m.Descricao = 'PANE MECÂNICA'
WHERE b.ViagemVeiculo_Id = @troca_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.BaldeacaoItem x WHERE x.Baldeacao_Id = b.Id);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'SerieReservaVenda', '99999', 'Série das reservas feitas na venda'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = 'SerieReservaVenda');

-- Vehicle in transit on today's trip of the demo schedule (map number 70001, driver 0001 the whole
-- way): entries are required at Ponta Grossa, Curitiba and Joinville only; Ponta Grossa's came from
-- the telematics import, Curitiba's was typed late with its reason; three valid tickets; the
-- parameters of the checks and the entry and query screens with their rights.
SET @viagem_transito = (SELECT MIN(v.Id) FROM qbx.Viagem v
                         WHERE v.Horario_Id = @horario_demo AND v.DataSaida = CURRENT_DATE AND v.Tipo = 'Normal'
                           AND v.Obs = 'DEMO');
UPDATE qbx.Viagem SET VizoViagem = 70001 WHERE Id = @viagem_transito AND VizoViagem IS NULL;
UPDATE qbx.Seccionamento SET DigitacaoCarroRequerida = IF(Codigo IN ('0010', '0011', '0014'), 1, 0)
WHERE Codigo IN ('0010', '0011', '0012', '0013', '0014', '0015', '0016', '0017');

INSERT INTO qbx.ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)
SELECT (SELECT i.Id FROM qbx.ViagemItem i WHERE i.Viagem_Id = @viagem_transito ORDER BY i.TempoTotal LIMIT 1),
       (SELECT i.Id FROM qbx.ViagemItem i WHERE i.Viagem_Id = @viagem_transito ORDER BY i.TempoTotal DESC LIMIT 1),
       f.Pessoa_Id
FROM qbx.PessoaFuncionario f
WHERE f.Codigo = '0001' AND @viagem_transito IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemMotorista m
                   JOIN qbx.ViagemItem i ON i.Id = m.ViagemItem_Id_Origem
                  WHERE i.Viagem_Id = @viagem_transito);

INSERT INTO qbx.CarroTransito (ViagemItem_Id, CarroTransitoMotivo_Id, Pessoa_Id_Agente, DataChegada, HoraChegada,
                               DataSaida, HoraSaida, Obs, MotivoAtraso, PassChegada, PassEmbarque, PassSaida,
                               DataRegistro, HoraRegistro, Importado)
SELECT i.Id, IF(s.Codigo = '0011', (SELECT MIN(m.Id) FROM qbx.CarroTransitoMotivo m
                                     WHERE m.Descricao = 'CONGESTIONAMENTO NA RODOVIA'), NULL),
       (SELECT f.Pessoa_Id FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0002'),
       DATE(t.Chegada), TIME(t.Chegada), DATE(t.Saida), TIME(t.Saida),
       IF(s.Codigo = '0011', 'OBRAS NA BR-277', NULL), IF(s.Codigo = '0011', 'FILA NO PEDÁGIO', NULL),
       NULL, NULL, NULL, DATE(t.Saida), TIME(t.Saida), s.Codigo = '0010'
FROM qbx.ViagemItem i
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
JOIN (SELECT '0010' AS Codigo, TIMESTAMP(CURRENT_DATE, '06:52') AS Chegada, TIMESTAMP(CURRENT_DATE, '07:02') AS Saida
      UNION ALL SELECT '0011', TIMESTAMP(CURRENT_DATE, '08:45'), TIMESTAMP(CURRENT_DATE, '09:05')) AS t
  ON t.Codigo = s.Codigo
WHERE i.Viagem_Id = @viagem_transito
ON DUPLICATE KEY UPDATE Id = CarroTransito.Id;

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb, Desemb, Sentido,
                           Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa, NomePass,
                           SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, '00100', v.Embarque, v.Desembarque,
       v.Embarque, v.Desembarque, '1', CURRENT_DATE, CURRENT_DATE, CURRENT_DATE, '07:00', v.Partida, v.Poltrona, '1',
       '00', '03', v.Tarifa, v.Nome, 'N'
FROM (SELECT '0000950001' AS Bilhete, '0010' AS Embarque, '0011' AS Desembarque, '07:00' AS Partida, '30' AS Poltrona,
             62.40 AS Tarifa, 'GABRIEL ROCHA' AS Nome
      UNION ALL SELECT '0000950002', '0010', '0017', '07:00', '31', 231.70, 'HELENA DIAS'
      UNION ALL SELECT '0000950003', '0011', '0014', '08:55', '32', 98.50, 'IGOR MARTINS') AS v
WHERE @viagem_transito IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'DifMaxDataHora' AS Nome, '10' AS Valor,
             'Minutos de tolerância sobre o relógio do seccionamento na digitação de carro em trânsito' AS Descricao
      UNION ALL SELECT 'IgnorarSeccAnteriorDigitacao', 'N',
             'Ignorar os seccionamentos vizinhos na digitação de carro em trânsito (S/N)'
      UNION ALL SELECT 'DigitacaoCarroHoraLimite', '6',
             'Horas máximas entre a saída da viagem e a primeira saída digitada'
      UNION ALL SELECT 'SerieReservaVenda', '99999', 'Série das reservas feitas na venda') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = p.Nome);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniViagemEscala' AS ObjName UNION ALL SELECT 'actEscalarVeiculo'
            UNION ALL SELECT 'actEscalarMotorista' UNION ALL SELECT 'actEscalarCobrador'
            UNION ALL SELECT 'actAlterarVizoViagem' UNION ALL SELECT 'actEscalarVizoViagemTrecho'
            UNION ALL SELECT 'actInformarClassificacaoTecnica' UNION ALL SELECT 'mniDigitacaoCarroTransito'
            UNION ALL SELECT 'mniConsCarroTransito' UNION ALL SELECT 'actExcluirDigitacaoCarroTransito'
            UNION ALL SELECT 'actVisualizarReceitaCarroTransito') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The boarding control of the transit demo trip at Ponta Grossa (closed) and Curitiba (still open),
-- for the trip times per section; written once.
INSERT INTO qbx.Embarque (Viagem_Id, agencia_id, DataHoraAbertura, DataHoraFechamento, UsuarioAbertura_Id,
                          UsuarioFechamento_Id, Tipo)
SELECT @viagem_transito, s.Id, b.Abertura, b.Fechamento, 2, IF(b.Fechamento IS NULL, NULL, 2), 'Normal'
FROM qbx.Seccionamento s
JOIN (SELECT '0010' AS Codigo, TIMESTAMP(CURRENT_DATE, '06:40') AS Abertura, TIMESTAMP(CURRENT_DATE, '07:00') AS Fechamento
      UNION ALL SELECT '0011', TIMESTAMP(CURRENT_DATE, '08:40'), NULL) AS b ON b.Codigo = s.Codigo
WHERE @viagem_transito IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.Embarque e WHERE e.Viagem_Id = @viagem_transito);
INSERT INTO qbx.EmbarqueSituacao (Embarque_Id, Situacao)
SELECT e.Id, IF(e.DataHoraFechamento IS NULL, 'Aberto', 'Fechado')
FROM qbx.Embarque e
WHERE e.Viagem_Id = @viagem_transito
  AND NOT EXISTS (SELECT 1 FROM qbx.EmbarqueSituacao x WHERE x.Embarque_Id = e.Id);

-- The vehicles-in-transit statistics and the transshipment query: the demo schedule's trips of the
-- six days before today (coach 1001 from Ponta Grossa, 1002 from Curitiba on, driver 0001), each
-- with its entries at Ponta Grossa, Curitiba and Joinville (in each stop's local time) up to a
-- quarter of an hour off the timetable and two tickets, so that with today's trip a week of entries shows; yesterday's change of coach at
-- Curitiba recorded as a transshipment on the way for an electrical fault with its classification;
-- the reasons of a breakdown marked as maintenance and grouped.
INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_SUB(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, 1, 'DEMO'
FROM qbx.Horario h
CROSS JOIN (SELECT 1 AS Dia UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
            UNION ALL SELECT 6) AS d
WHERE h.Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_SUB(CURRENT_DATE, INTERVAL d.Dia DAY) AND v.Tipo = 'Normal'
                     AND v.Obs = 'DEMO')
ORDER BY d.Dia DESC;
SET @semana_transito = NOT EXISTS (SELECT 1 FROM qbx.Viagem v JOIN qbx.ViagemItem i ON i.Viagem_Id = v.Id
                                    WHERE v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
                                      AND v.DataSaida = DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY));
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, c.Id, c.TempoPercurso + IF(s.Codigo IN ('0010', '0011'), 0, 15), IF(s.Codigo = '0011', 15, 0)
FROM qbx.Viagem v
JOIN qbx.HorarioItem i ON i.Horario_Id = v.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
WHERE v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
  AND v.DataSaida BETWEEN DATE_SUB(CURRENT_DATE, INTERVAL 6 DAY) AND DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id, c.KmPercurso;
UPDATE qbx.Viagem SET VizoViagem = 70001 - DATEDIFF(CURRENT_DATE, DataSaida)
WHERE Horario_Id = @horario_demo AND Tipo = 'Normal' AND Obs = 'DEMO' AND VizoViagem IS NULL
  AND DataSaida BETWEEN DATE_SUB(CURRENT_DATE, INTERVAL 6 DAY) AND DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY);
INSERT INTO qbx.ViagemVeiculo (ViagemItem_Id, Veiculo_Id)
SELECT vi.Id, ve.Id
FROM qbx.Viagem v
JOIN qbx.ViagemItem vi ON vi.Viagem_Id = v.Id
JOIN qbx.ComplementoRota c ON c.Id = vi.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
JOIN qbx.Veiculo ve ON ve.Codigo = IF(s.Codigo = '0010', 1001, 1002)
WHERE @semana_transito AND v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
  AND s.Codigo IN ('0010', '0011')
  AND v.DataSaida BETWEEN DATE_SUB(CURRENT_DATE, INTERVAL 6 DAY) AND DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)
ORDER BY v.Id, c.KmPercurso;
INSERT INTO qbx.ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)
SELECT (SELECT i.Id FROM qbx.ViagemItem i WHERE i.Viagem_Id = v.Id ORDER BY i.TempoTotal LIMIT 1),
       (SELECT i.Id FROM qbx.ViagemItem i WHERE i.Viagem_Id = v.Id ORDER BY i.TempoTotal DESC LIMIT 1), f.Pessoa_Id
FROM qbx.Viagem v
JOIN qbx.PessoaFuncionario f ON f.Codigo = '0001'
WHERE @semana_transito AND v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
  AND v.DataSaida BETWEEN DATE_SUB(CURRENT_DATE, INTERVAL 6 DAY) AND DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)
ORDER BY v.Id;
INSERT INTO qbx.CarroTransito (ViagemItem_Id, Pessoa_Id_Agente, DataChegada, HoraChegada, DataSaida, HoraSaida,
                               DataRegistro, HoraRegistro, Importado)
SELECT t.Item, (SELECT f.Pessoa_Id FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0002'),
       DATE(t.Chegada), TIME(t.Chegada), DATE(t.Saida), TIME(t.Saida), DATE(t.Saida), TIME(t.Saida), 0
FROM (SELECT i.Id AS Item,
             qbx.Func_HoraLocalSecc(s.Id, TIMESTAMPADD(MINUTE, i.TempoTotal + MOD(DATEDIFF(CURRENT_DATE, v.DataSaida) * 7, 20) - 8,
                                                       qbx.Func_ViagemChegadaPadrao(v.Id, 0))) AS Chegada,
             qbx.Func_HoraLocalSecc(s.Id, TIMESTAMPADD(MINUTE, i.TempoTotal + i.TempoParada
                                                                 + MOD(DATEDIFF(CURRENT_DATE, v.DataSaida) * 7, 20) - 3,
                                                       qbx.Func_ViagemChegadaPadrao(v.Id, 0))) AS Saida
        FROM qbx.Viagem v
        JOIN qbx.ViagemItem i ON i.Viagem_Id = v.Id
        JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
        JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
       WHERE @semana_transito AND v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
         AND s.Codigo IN ('0010', '0011', '0014')
         AND v.DataSaida BETWEEN DATE_SUB(CURRENT_DATE, INTERVAL 6 DAY) AND DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)) AS t
ORDER BY t.Item
ON DUPLICATE KEY UPDATE Id = CarroTransito.Id;
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb, Desemb, Sentido,
                           Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa, NomePass,
                           SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '),
       CONCAT('00009600', DATEDIFF(CURRENT_DATE, v.DataSaida), p.Ordem), '00100', p.Embarque, p.Desembarque, p.Embarque,
       p.Desembarque, '1', v.DataSaida, v.DataSaida, v.DataSaida, '07:00', p.Partida, p.Poltrona, '1', '00', '03',
       p.Tarifa, p.Nome, 'N'
FROM qbx.Viagem v
CROSS JOIN (SELECT 1 AS Ordem, '0010' AS Embarque, '0014' AS Desembarque, '07:00' AS Partida, '10' AS Poltrona,
                   140.00 AS Tarifa, 'JULIA NUNES' AS Nome
            UNION ALL SELECT 2, '0011', '0017', '08:55', '11', 170.00, 'KLEBER SOUZA') AS p
WHERE @semana_transito AND v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
  AND v.DataSaida BETWEEN DATE_SUB(CURRENT_DATE, INTERVAL 6 DAY) AND DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)
ORDER BY v.Id, p.Ordem;

UPDATE qbx.MotivoBaldeacao SET eManutencao = 1 WHERE Descricao IN ('PANE MECÂNICA', 'PANE ELÉTRICA');
INSERT INTO qbx.GrupoMotivoBaldeacao (Descricao)
SELECT 'PANES' WHERE NOT EXISTS (SELECT 1 FROM qbx.GrupoMotivoBaldeacao WHERE Descricao = 'PANES');
INSERT INTO qbx.GrupoMotivoBaldeacaoItem (GrupoMotivoBaldeacao_Id, MotivoBaldeacao_Id)
SELECT g.Id, m.Id
FROM qbx.GrupoMotivoBaldeacao g
JOIN qbx.MotivoBaldeacao m ON m.Descricao IN ('PANE MECÂNICA', 'PANE ELÉTRICA')
WHERE g.Descricao = 'PANES'
  AND NOT EXISTS (SELECT 1 FROM qbx.GrupoMotivoBaldeacaoItem x WHERE x.GrupoMotivoBaldeacao_Id = g.Id
                                                                 AND x.MotivoBaldeacao_Id = m.Id)
ORDER BY m.Id;

SET @troca_ontem = (SELECT vv.Id
                      FROM qbx.Viagem v
                      JOIN qbx.ViagemItem vi ON vi.Viagem_Id = v.Id
                      JOIN qbx.ComplementoRota c ON c.Id = vi.ComplementoRota_Id
                      JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id AND s.Codigo = '0011'
                      JOIN qbx.ViagemVeiculo vv ON vv.ViagemItem_Id = vi.Id
                     WHERE v.Horario_Id = @horario_demo AND v.Tipo = 'Normal' AND v.Obs = 'DEMO'
                       AND v.DataSaida = DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)
                     ORDER BY vv.Id LIMIT 1);
UPDATE qbx.ViagemVeiculo SET TrocaVeiculo = 1 WHERE Id = @troca_ontem;
INSERT INTO qbx.Baldeacao (ViagemVeiculo_Id, Pessoa_Id_Autorizacao, DataOperacao, EmTrecho)
SELECT @troca_ontem, (SELECT MIN(f.Pessoa_Id) FROM qbx.PessoaFuncionario f), DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), 1
WHERE @troca_ontem IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.Baldeacao x WHERE x.ViagemVeiculo_Id = @troca_ontem);
INSERT INTO qbx.BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)
SELECT b.Id, m.Id, 'LUZ DO ALTERNADOR ACESA', 0
FROM qbx.Baldeacao b
JOIN qbx.MotivoBaldeacao m ON m.Descricao = 'PANE ELÉTRICA'
WHERE b.ViagemVeiculo_Id = @troca_ontem
  AND NOT EXISTS (SELECT 1 FROM qbx.BaldeacaoItem x WHERE x.Baldeacao_Id = b.Id);
INSERT INTO qbx.BaldeacaoItemMotivo (BaldeacaoItem_Id, MotivoBaldeacaoSubTipo_Id, Obs)
SELECT i.Id, st.Id, 'CORREIA ROMPIDA'
FROM qbx.Baldeacao b
JOIN qbx.BaldeacaoItem i ON i.Baldeacao_Id = b.Id
JOIN qbx.MotivoBaldeacaoSubTipo st ON st.MotivoBaldeacao_Id = i.MotivoBaldeacao_Id AND st.Descricao = 'ALTERNADOR'
WHERE b.ViagemVeiculo_Id = @troca_ontem
  AND NOT EXISTS (SELECT 1 FROM qbx.BaldeacaoItemMotivo x WHERE x.BaldeacaoItem_Id = i.Id);

-- Linked trips (opened by its name, "ExibirAberturaHorarioEmX"): the state line's 06:30 trip in
-- five days linked to the demo line's 07:00 trip that day, both on the double-deck seat map and
-- without tickets, registered by MARIA and not yet confirmed (written once); the opening date and
-- the company the merge reads to choose the tickets it moves.
INSERT INTO qbx.ViagemVinculo (DataHoraRegistro, Usuario_Id, Confirmado, Viagem_Id_Principal, Viagem_Id_Vinculada)
SELECT CURRENT_TIMESTAMP, (SELECT IdUser FROM qbx.Usuarios WHERE Login = 'MARIA'), 0, p.Id, v.Id
FROM qbx.Viagem p
JOIN qbx.Viagem v ON v.Horario_Id = @horario_estadual AND v.DataSaida = p.DataSaida AND v.Tipo = 'Normal'
                 AND v.Obs = 'DEMO'
WHERE p.Horario_Id = @horario_demo AND p.Tipo = 'Normal' AND p.Obs = 'DEMO' AND p.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 5 DAY)
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemVinculo)
LIMIT 1;
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'DataAberturaCARVANEL' AS Nome, '01/01/2020' AS Valor,
             'Data de abertura da CARVANEL: a mescla de horários de viagens anteriores move as passagens da empresa anterior da linha' AS Descricao
      UNION ALL SELECT 'CodigoEmpresaCARVANEL', '00002',
             'Código da empresa CARVANEL, cujas mesclas de horários movem as passagens das duas empresas da linha') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = p.Nome);

-- The movement sheet ("Ficha de Movimentação" of the departure lookup) on the trip three days ahead:
-- a driver pair taking turns every two hours from Ponta Grossa to Joinville, a "Ponte" driver
-- from Joinville on, a driver repositioning from Curitiba to Joinville and a conductor from Ponta
-- Grossa (the trip has its coaches already); the interval of the turns and the right to print.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'intervaloFichaMovimentacaoMotorista', '02:00', 'Intervalo da troca de motoristas na ficha de movimentação'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'intervaloFichaMovimentacaoMotorista');

SET @ficha_viagem = (SELECT MIN(Id) FROM qbx.Viagem WHERE Horario_Id = @horario_demo AND Tipo = 'Normal'
                      AND Obs = 'DEMO' AND DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 3 DAY));
SET @ficha_nova = NOT EXISTS (SELECT 1 FROM qbx.ViagemItem i JOIN qbx.ViagemMotorista m ON m.ViagemItem_Id_Origem = i.Id
                               WHERE i.Viagem_Id = @ficha_viagem);
SET @ficha_primeira = (SELECT Id FROM qbx.ViagemItem WHERE Viagem_Id = @ficha_viagem ORDER BY TempoTotal, Id LIMIT 1);
SET @ficha_ultima = (SELECT Id FROM qbx.ViagemItem WHERE Viagem_Id = @ficha_viagem ORDER BY TempoTotal DESC, Id DESC LIMIT 1);
SET @ficha_curitiba = (SELECT i.Id FROM qbx.ViagemItem i JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
                         JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
                        WHERE i.Viagem_Id = @ficha_viagem AND s.Codigo = '0011' LIMIT 1);
SET @ficha_joinville = (SELECT i.Id FROM qbx.ViagemItem i JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
                          JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
                         WHERE i.Viagem_Id = @ficha_viagem AND s.Codigo = '0014' LIMIT 1);

INSERT INTO qbx.ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista, Tipo, Situacao,
                                 Alternancia)
SELECT v.Origem, v.Destino, f.Pessoa_Id, v.Tipo, v.Situacao, v.Alternancia
FROM (SELECT 1 AS Ordem, @ficha_primeira AS Origem, @ficha_joinville AS Destino, '0101' AS Codigo, 'Dupla' AS Tipo,
             'Dirigindo' AS Situacao, 'Hora' AS Alternancia
      UNION ALL SELECT 2, @ficha_primeira, @ficha_joinville, '0103', 'Dupla', 'Repouso', 'Hora'
      UNION ALL SELECT 3, @ficha_joinville, @ficha_ultima, '0101', 'Ponte', 'Dirigindo', 'Seccionamento'
      UNION ALL SELECT 4, @ficha_curitiba, @ficha_joinville, '0102', 'Deslocamento', 'Repouso', 'Seccionamento') AS v
JOIN qbx.PessoaFuncionario f ON f.Codigo = v.Codigo
WHERE @ficha_nova AND v.Origem IS NOT NULL AND v.Destino IS NOT NULL
ORDER BY v.Ordem;

INSERT INTO qbx.ViagemMotoristaDupla (ViagemMotorista1_Id, ViagemMotorista2_Id)
SELECT MIN(m.Id), MAX(m.Id)
FROM qbx.ViagemMotorista m
WHERE @ficha_nova AND m.ViagemItem_Id_Origem = @ficha_primeira AND m.Tipo = 'Dupla'
HAVING COUNT(*) = 2;

INSERT INTO qbx.ViagemCobrador (ViagemItem_Id, Pessoa_Id_Cobrador)
SELECT @ficha_primeira, f.Pessoa_Id FROM qbx.PessoaFuncionario f
WHERE @ficha_nova AND @ficha_primeira IS NOT NULL AND f.Codigo = '0201';

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'actPermitirFichaMovimentacao'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'actPermitirFichaMovimentacao');
