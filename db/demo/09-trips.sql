-- The demo schedule's confirmed trips from today to a week ahead (each start of the demo server
-- adds the days still missing): its stops with their times and a quarter of an hour at Curitiba,
-- coach 1001 from Ponta Grossa and coach 1002 from Joinville on, and the schedule's driver's bed
-- and special seats.
SET @horario_demo = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                      WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00');

INSERT INTO qbx.Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, Obs)
SELECT h.Id, 'Normal', DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY), h.HoraSaida, h.TipoVeiculo_Id, 1, 'DEMO'
FROM qbx.Horario h
CROSS JOIN (SELECT 0 AS Dia UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
            UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7) AS d
WHERE h.Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.Viagem v
                   WHERE v.Horario_Id = h.Id AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL d.Dia DAY) AND v.Tipo = 'Normal')
ORDER BY d.Dia;

-- A stop's time counts from the departure at Ponta Grossa; after Curitiba the stop there adds up.
INSERT INTO qbx.ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)
SELECT v.Id, c.Id, c.TempoPercurso + IF(s.Codigo IN ('0010', '0011'), 0, 15), IF(s.Codigo = '0011', 15, 0)
FROM qbx.Viagem v
JOIN qbx.HorarioItem i ON i.Horario_Id = v.Horario_Id
JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
WHERE v.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemItem x WHERE x.Viagem_Id = v.Id)
ORDER BY v.Id, c.KmPercurso;

INSERT INTO qbx.ViagemVeiculo (ViagemItem_Id, Veiculo_Id)
SELECT vi.Id, ve.Id
FROM qbx.Viagem v
JOIN qbx.ViagemItem vi ON vi.Viagem_Id = v.Id
JOIN qbx.ComplementoRota c ON c.Id = vi.ComplementoRota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
JOIN qbx.Veiculo ve ON ve.Codigo = IF(s.Codigo = '0010', 1001, 1002)
WHERE v.Horario_Id = @horario_demo AND s.Codigo IN ('0010', '0014')
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemVeiculo x WHERE x.ViagemItem_Id = vi.Id)
ORDER BY v.Id, c.KmPercurso;

INSERT INTO qbx.ViagemCamaMotorista (Viagem_Id, Poltrona)
SELECT v.Id, c.Poltrona
FROM qbx.Viagem v
JOIN qbx.HorarioCamaMotorista c ON c.Horario_Id = v.Horario_Id
WHERE v.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemCamaMotorista x WHERE x.Viagem_Id = v.Id AND x.Poltrona = c.Poltrona)
ORDER BY v.Id;
INSERT INTO qbx.ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id, Desembarque_Id)
SELECT vc.Id, t.Embarque_Id, t.Desembarque_Id
FROM qbx.ViagemCamaMotorista vc
JOIN qbx.Viagem v ON v.Id = vc.Viagem_Id
JOIN qbx.HorarioCamaMotorista hc ON hc.Horario_Id = v.Horario_Id AND hc.Poltrona = vc.Poltrona
JOIN qbx.HorarioCamaMotoristaTrecho t ON t.HorarioCamaMotorista_Id = hc.Id
WHERE v.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemCamaMotoristaTrecho x WHERE x.ViagemCamaMotorista_Id = vc.Id)
ORDER BY vc.Id;

INSERT INTO qbx.ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade, VendaBilhete_Id)
SELECT v.Id, e.Tipo, e.Quantidade, e.VendaBilhete_Id
FROM qbx.Viagem v
JOIN qbx.HorarioPoltronaEspecial e ON e.Horario_Id = v.Horario_Id
WHERE v.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemPoltronaEspecial x WHERE x.Viagem_Id = v.Id AND x.Tipo = e.Tipo)
ORDER BY v.Id, e.Tipo;
INSERT INTO qbx.ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona, Plataforma)
SELECT ve.Id, n.Poltrona, n.Plataforma
FROM qbx.ViagemPoltronaEspecial ve
JOIN qbx.Viagem v ON v.Id = ve.Viagem_Id
JOIN qbx.HorarioPoltronaEspecial he ON he.Horario_Id = v.Horario_Id AND he.Tipo = ve.Tipo
JOIN qbx.HorarioPoltronaEspecialNumero n ON n.HorarioPoltronaEspecial_Id = he.Id
WHERE v.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.ViagemPoltronaEspecialNumero x
                   WHERE x.ViagemPoltronaEspecial_Id = ve.Id AND x.Poltrona = n.Poltrona)
ORDER BY ve.Id, n.Poltrona;
