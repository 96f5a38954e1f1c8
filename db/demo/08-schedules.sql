-- The demo schedule: line 00100 outbound daily at 07:00 from Ponta Grossa on the double-deck seat
-- map (sold in both fares), its stops and its frequency in force since 2025, the Joinville
-- agency's quota of seats 45 and 46, seat 1 kept as the driver's bed from Curitiba to Joinville,
-- and special seats for elderly, young and women passengers.
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', v.Obs
FROM (SELECT 'DEMO 00100 07:00 PARADAS' AS Obs UNION ALL SELECT 'DEMO 00100 07:00 FREQUÊNCIA'
      UNION ALL SELECT 'DEMO 00100 07:00 COTA') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Vigencia x WHERE x.ObsInicial = v.Obs);

INSERT INTO qbx.Horario (Linha_Id, Sentido, HoraSaida, HoraSaidaRef, TipoVeiculo_Id, VizoPoltrona_Id, VendaMultiplasTarifas,
                         Confirmado, Seccionamento_Id_Referencia)
SELECT l.Id, 'Ida', '07:00', '07:00', (SELECT Id FROM qbx.TipoVeiculo WHERE CategoriaZVD = '03'),
       (SELECT Id FROM qbx.VizoPoltrona WHERE Descricao = 'DOUBLE DECK 46 LUGARES'), 1, 1,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010')
FROM qbx.Linha l
WHERE l.Codigo = '00100'
  AND NOT EXISTS (SELECT 1 FROM qbx.Horario h WHERE h.Linha_Id = l.Id AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00');

SET @horario_demo = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                      WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00');

INSERT INTO qbx.HorarioItem (Horario_Id, ComplementoRota_Id)
SELECT @horario_demo, c.Id
FROM qbx.ComplementoRota c
JOIN qbx.Rota r ON r.Id = c.Rota_Id
WHERE r.Descricao = 'PONTA GROSSA - FLORIANÓPOLIS'
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItem i WHERE i.Horario_Id = @horario_demo AND i.ComplementoRota_Id = c.Id)
ORDER BY c.KmPercurso;

INSERT INTO qbx.HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id)
SELECT i.Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00100 07:00 PARADAS')
FROM qbx.HorarioItem i
WHERE i.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItemDetalhe d WHERE d.HorarioItem_Id = i.Id);

INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioFrequencia WHERE Horario_Id = @horario_demo);
INSERT INTO qbx.HorarioFrequencia (Horario_Id, Frequencia_Id)
SELECT @horario_demo, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioFrequencia WHERE Horario_Id = @horario_demo);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT f.Frequencia_Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00100 07:00 FREQUÊNCIA')
FROM qbx.HorarioFrequencia f
WHERE f.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id);

INSERT INTO qbx.HorarioSituacao (Horario_Id, Situacao, Obs, DataSituacao, HoraSituacao)
SELECT @horario_demo, 'Normal', 'Sistema', '2025-01-01', '08:00'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioSituacao WHERE Horario_Id = @horario_demo);

INSERT INTO qbx.HorarioCota (Horario_Id, Seccionamento_Id_Agencia, Tipo)
SELECT @horario_demo, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'), 'Reserva'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioCota WHERE Horario_Id = @horario_demo);
INSERT INTO qbx.HorarioCotaItem (HorarioCota_Id, Poltrona)
SELECT c.Id, v.Poltrona
FROM (SELECT 45 AS Poltrona UNION ALL SELECT 46) AS v
JOIN qbx.HorarioCota c ON c.Horario_Id = @horario_demo
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioCotaItem i WHERE i.HorarioCota_Id = c.Id AND i.Poltrona = v.Poltrona);
INSERT INTO qbx.HorarioCotaVigencia (HorarioCota_Id, Vigencia_Id)
SELECT c.Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00100 07:00 COTA')
FROM qbx.HorarioCota c
WHERE c.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioCotaVigencia v WHERE v.HorarioCota_Id = c.Id);

INSERT INTO qbx.HorarioCamaMotorista (Horario_Id, Poltrona)
SELECT @horario_demo, 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioCamaMotorista WHERE Horario_Id = @horario_demo);
INSERT INTO qbx.HorarioCamaMotoristaTrecho (HorarioCamaMotorista_Id, Embarque_Id, Desembarque_Id)
SELECT c.Id, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014')
FROM qbx.HorarioCamaMotorista c
WHERE c.Horario_Id = @horario_demo
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioCamaMotoristaTrecho t WHERE t.HorarioCamaMotorista_Id = c.Id);

INSERT INTO qbx.HorarioPoltronaEspecial (Horario_Id, Tipo, Quantidade)
SELECT @horario_demo, v.Tipo, v.Quantidade
FROM (SELECT 'Idoso' AS Tipo, 2 AS Quantidade UNION ALL SELECT 'Jovem', 2 UNION ALL SELECT 'Espaço mulher', 1) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioPoltronaEspecial e WHERE e.Horario_Id = @horario_demo AND e.Tipo = v.Tipo);
INSERT INTO qbx.HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona, Plataforma)
SELECT e.Id, v.Poltrona, 'Ambos'
FROM (SELECT 'Idoso' AS Tipo, 13 AS Poltrona UNION ALL SELECT 'Idoso', 14 UNION ALL SELECT 'Jovem', 15
      UNION ALL SELECT 'Jovem', 16 UNION ALL SELECT 'Espaço mulher', 17) AS v
JOIN qbx.HorarioPoltronaEspecial e ON e.Horario_Id = @horario_demo AND e.Tipo = v.Tipo
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioPoltronaEspecialNumero n
                   WHERE n.HorarioPoltronaEspecial_Id = e.Id AND n.Poltrona = v.Poltrona);
