-- The demo schedule: line 00100 outbound daily at 07:00 from Ponta Grossa on the double-deck seat
-- map (sold in both fares), its stops and its frequency in force since 2025, the Joinville
-- agency's reserve of seats 45 and 46 at 89.90 since 2025, seat 1 kept as the driver's bed from
-- Curitiba to Joinville, special seats for elderly, young and women passengers within the
-- parameters' limit of 2, a via through Morretes and seat re-use after 20 minutes. Its sale
-- restrictions, with their period, stand in the trips' demo (09-trips.sql).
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

INSERT INTO qbx.HorarioSituacao (Horario_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT @horario_demo, 'Normal', 'Sistema', '2025-01-01', '08:00', (SELECT MIN(IdUser) FROM qbx.Usuarios)
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioSituacao WHERE Horario_Id = @horario_demo);
-- The situation page lists a situation with its user: a database loaded before gains it.
UPDATE qbx.HorarioSituacao SET Usuario_Id = (SELECT MIN(IdUser) FROM qbx.Usuarios)
WHERE Horario_Id = @horario_demo AND Usuario_Id IS NULL;

INSERT INTO qbx.HorarioCota (Horario_Id, Seccionamento_Id_Agencia, Tipo)
SELECT @horario_demo, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'), 'Reserva'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioCota WHERE Horario_Id = @horario_demo);
INSERT INTO qbx.HorarioCotaItem (HorarioCota_Id, Poltrona, Tarifa)
SELECT c.Id, v.Poltrona, 89.90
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

-- The limits of the special seats by type (the trips' demo may have written them already).
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, '2', p.Descricao
FROM (SELECT 'QtdPoltronaEspecialIdoso' AS Nome, 'Quantidade máxima de poltronas especiais para idosos' AS Descricao
      UNION ALL SELECT 'QtdPoltronaEspecialDeficiente', 'Quantidade máxima de poltronas especiais para deficientes'
      UNION ALL SELECT 'QtdPoltronaEspecialJovem', 'Quantidade máxima de poltronas especiais para jovens') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- The demo schedule's via through Morretes, and its seats not boarded released after 20 minutes.
INSERT INTO qbx.HorarioVia (Horario_Id, Seccionamento_Id)
SELECT @horario_demo, s.Id
FROM qbx.Seccionamento s
WHERE s.Codigo = '0012'
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioVia WHERE Horario_Id = @horario_demo);
INSERT INTO qbx.HorarioReaproveitamento (Horario_Id, Ativo, TempoMaximo)
SELECT @horario_demo, 1, '00:20'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioReaproveitamento WHERE Horario_Id = @horario_demo);

-- The schedule registry on the state line 00200 (Paraná's authority): the 06:30 outbound schedule
-- confirmed, with its two stops (Ponta Grossa and Morretes) each valid since 2025 in a period of
-- its own, a Monday-to-Friday frequency valid since 2025, a dated run and a stoppage within the
-- registry's first 30 days, and a situation history; the 18:00 outbound schedule still pending.
-- With Paraná's own holiday beside the national ones, the frequency check shows both.
INSERT INTO qbx.Feriado (Descricao, Tipo, Dia, Mes, UF_Id)
SELECT 'EMANCIPAÇÃO POLÍTICA DO PARANÁ', 'Fixo', 19, 12, u.Id
FROM qbx.UF u
WHERE u.Sigla = 'PR'
  AND NOT EXISTS (SELECT 1 FROM qbx.Feriado f WHERE f.Tipo = 'Fixo' AND f.Dia = 19 AND f.Mes = 12 AND f.UF_Id = u.Id)
LIMIT 1;

INSERT INTO qbx.Horario (Linha_Id, Sentido, HoraSaida, HoraSaidaRef, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado,
                         Seccionamento_Id_Referencia)
SELECT l.Id, 'Ida', v.Hora, v.Hora, (SELECT Id FROM qbx.TipoVeiculo WHERE CategoriaZVD = '03'),
       (SELECT Id FROM qbx.VizoPoltrona WHERE Descricao = 'DOUBLE DECK 46 LUGARES'), v.Confirmado,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010')
FROM qbx.Linha l
CROSS JOIN (SELECT '06:30' AS Hora, 1 AS Confirmado UNION ALL SELECT '18:00', 0) AS v
WHERE l.Codigo = '00200'
  AND NOT EXISTS (SELECT 1 FROM qbx.Horario h WHERE h.Linha_Id = l.Id AND h.Sentido = 'Ida' AND h.HoraSaida = v.Hora);

SET @horario_estadual = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                          WHERE l.Codigo = '00200' AND h.Sentido = 'Ida' AND h.HoraSaida = '06:30');
SET @horario_pendente = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                          WHERE l.Codigo = '00200' AND h.Sentido = 'Ida' AND h.HoraSaida = '18:00');

INSERT INTO qbx.HorarioItem (Horario_Id, ComplementoRota_Id)
SELECT @horario_estadual, c.Id
FROM qbx.ComplementoRota c
JOIN qbx.Rota r ON r.Id = c.Rota_Id
JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
WHERE r.Descricao = 'PONTA GROSSA - FLORIANÓPOLIS' AND s.Codigo IN ('0010', '0012')
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItem i WHERE i.Horario_Id = @horario_estadual AND i.ComplementoRota_Id = c.Id)
ORDER BY c.KmPercurso;

-- One period row per stop, each named by its own link.
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', CONCAT('DEMO 00200 06:30 PARADA ', i.Id)
FROM qbx.HorarioItem i
WHERE i.Horario_Id = @horario_estadual
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItemDetalhe d WHERE d.HorarioItem_Id = i.Id)
  AND NOT EXISTS (SELECT 1 FROM qbx.Vigencia x WHERE x.ObsInicial = CONCAT('DEMO 00200 06:30 PARADA ', i.Id));
INSERT INTO qbx.HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id, PlataformaEmbarque)
SELECT i.Id, (SELECT MIN(v.Id) FROM qbx.Vigencia v WHERE v.ObsInicial = CONCAT('DEMO 00200 06:30 PARADA ', i.Id)), '3'
FROM qbx.HorarioItem i
WHERE i.Horario_Id = @horario_estadual
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItemDetalhe d WHERE d.HorarioItem_Id = i.Id);
UPDATE qbx.Vigencia v
JOIN qbx.HorarioItemDetalhe d ON d.Vigencia_Id = v.Id
JOIN qbx.HorarioItem i ON i.Id = d.HorarioItem_Id AND i.Horario_Id = @horario_estadual
SET v.ObsInicial = 'Primeira vigência'
WHERE v.ObsInicial LIKE 'DEMO 00200 06:30 PARADA %';

INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 0, 1, 1, 1, 1, 1, 0, 'Excluir'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioFrequencia WHERE Horario_Id = @horario_estadual);
INSERT INTO qbx.HorarioFrequencia (Horario_Id, Frequencia_Id)
SELECT @horario_estadual, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioFrequencia WHERE Horario_Id = @horario_estadual);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'DEMO 00200 06:30 FREQUÊNCIA'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00200 06:30 FREQUÊNCIA')
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x JOIN qbx.HorarioFrequencia f ON f.Frequencia_Id = x.Frequencia_Id
                   WHERE f.Horario_Id = @horario_estadual);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT f.Frequencia_Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00200 06:30 FREQUÊNCIA')
FROM qbx.HorarioFrequencia f
WHERE f.Horario_Id = @horario_estadual
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id);
UPDATE qbx.Vigencia SET ObsInicial = 'INÍCIO DA OPERAÇÃO' WHERE ObsInicial = 'DEMO 00200 06:30 FREQUÊNCIA';

INSERT INTO qbx.HorarioData (Horario_Id, DataSaida, Obs)
SELECT @horario_estadual, DATE_ADD(CURRENT_DATE, INTERVAL (8 - DAYOFWEEK(CURRENT_DATE)) DAY), 'EVENTO EM MORRETES'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioData WHERE Horario_Id = @horario_estadual);

INSERT INTO qbx.HorarioParalisacao (Horario_Id, DataInicial, DataFinal, Obs)
SELECT @horario_estadual, DATE_ADD(CURRENT_DATE, INTERVAL 14 DAY), DATE_ADD(CURRENT_DATE, INTERVAL 16 DAY),
       'OBRAS NA RODOVIA'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioParalisacao WHERE Horario_Id = @horario_estadual);

INSERT INTO qbx.HorarioSituacao (Horario_Id, Situacao, TipoBloqueio, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT v.Horario_Id, v.Situacao, v.TipoBloqueio, v.Obs, v.Data, v.Hora, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM (SELECT @horario_estadual AS Horario_Id, 'Normal' AS Situacao, NULL AS TipoBloqueio, 'Sistema' AS Obs,
             '2025-01-02' AS Data, '09:00' AS Hora, 1 AS Ordem
      UNION ALL SELECT @horario_estadual, 'Bloqueado', 'Internet', 'VENDA PELA INTERNET SUSPENSA', '2025-02-10', '10:30', 2
      UNION ALL SELECT @horario_estadual, 'Normal', NULL, 'VENDA PELA INTERNET LIBERADA', '2025-02-20', '08:15', 3
      UNION ALL SELECT @horario_pendente, 'Normal', NULL, 'Sistema', '2025-03-01', '14:00', 1) AS v
WHERE v.Horario_Id IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioSituacao s WHERE s.Horario_Id = v.Horario_Id)
ORDER BY v.Horario_Id, v.Ordem;

-- "Operacional › Horários", "Vigência de regras por data" and "Catálogo › Comercial › Horário de
-- verão" for the demo profile and the administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnicdTrafego' AS ObjName UNION ALL SELECT 'mniCadHorario' UNION ALL SELECT 'mniRegrasPorData'
            UNION ALL SELECT 'mniCadHorarioVerao') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Local times of the demo schedule: its third stop's locality keeps the clock an hour behind, and
-- the localities of Santa Catarina keep daylight saving this season, so "Simular viagem" shows
-- both shifts.
UPDATE qbx.Localidade
SET FusoHorario = -60
WHERE Id = (SELECT s.Localidade_Id
            FROM qbx.HorarioItem i
            JOIN qbx.ComplementoRota c ON c.Id = i.ComplementoRota_Id
            JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
            WHERE i.Horario_Id = @horario_demo
            ORDER BY c.KmPercurso LIMIT 2, 1);

INSERT INTO qbx.HorarioVerao (Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal, DiferencaFuso)
SELECT 'Horário de verão 2026/2027', '2026-11-01', '00:00', '2027-02-20', '23:59', 60
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioVerao WHERE Descricao = 'Horário de verão 2026/2027');
-- The localities of the demo route's stops: those later files add in the state have no season.
INSERT INTO qbx.HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id)
SELECT v.Id, l.Id
FROM qbx.HorarioVerao v
JOIN qbx.UF u ON u.Sigla = 'SC'
JOIN qbx.Localidade l ON l.UF_Id = u.Id
WHERE v.Descricao = 'Horário de verão 2026/2027'
  AND l.Id IN (SELECT s.Localidade_Id FROM qbx.ComplementoRota c
                 JOIN qbx.Rota r ON r.Id = c.Rota_Id AND r.Descricao = 'PONTA GROSSA - FLORIANÓPOLIS'
                 JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id)
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioVeraoLocalidade x WHERE x.HorarioVerao_Id = v.Id AND x.Localidade_Id = l.Id)
ORDER BY l.Id;

-- A rule by travel date for every region: in the season a month from now, fares and discounts are
-- read at the travel date ("Vigência de regras por data" lists it).
INSERT INTO qbx.RegrasPorData (DataRegistro, HoraRegistro, Descricao, Tipo, TipoBloqueio, Usuario_Id)
SELECT CURRENT_DATE, '08:00', 'VENDA PELA DATA DA VIAGEM NA TEMPORADA', 2, 3, (SELECT MIN(IdUser) FROM qbx.Usuarios)
WHERE NOT EXISTS (SELECT 1 FROM qbx.RegrasPorData WHERE Tipo = 2 AND TipoBloqueio = 3);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial, DataFinal, ObsFinal)
SELECT DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 'DEMO REGRA POR DATA', DATE_ADD(CURRENT_DATE, INTERVAL 60 DAY),
       'FIM DA TEMPORADA'
WHERE NOT EXISTS (SELECT 1 FROM qbx.RegrasPorDataVigencia x JOIN qbx.RegrasPorData r ON r.Id = x.RegrasPorData_Id
                   WHERE r.Tipo = 2 AND r.TipoBloqueio = 3);
INSERT INTO qbx.RegrasPorDataVigencia (RegrasPorData_Id, Vigencia_Id)
SELECT r.Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO REGRA POR DATA')
FROM qbx.RegrasPorData r
WHERE r.Tipo = 2 AND r.TipoBloqueio = 3
  AND EXISTS (SELECT 1 FROM qbx.Vigencia WHERE ObsInicial = 'DEMO REGRA POR DATA');
UPDATE qbx.Vigencia SET ObsInicial = 'Primeira vigência' WHERE ObsInicial = 'DEMO REGRA POR DATA';

-- A sales programme by travel date with its period (opened by its name, "ExibirProgVendaPorDataViagem").
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 'DEMO PROGRAMAÇÃO DE VENDA'
WHERE NOT EXISTS (SELECT 1 FROM qbx.ProgVendaPorDataViagem);
INSERT INTO qbx.ProgVendaPorDataViagem (DataRegistro, HoraRegistro, Descricao, Vigencia_Id)
SELECT CURRENT_DATE, '08:00', 'TEMPORADA DE VERÃO', (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO PROGRAMAÇÃO DE VENDA')
WHERE NOT EXISTS (SELECT 1 FROM qbx.ProgVendaPorDataViagem)
  AND EXISTS (SELECT 1 FROM qbx.Vigencia WHERE ObsInicial = 'DEMO PROGRAMAÇÃO DE VENDA');
UPDATE qbx.Vigencia SET ObsInicial = 'INÍCIO DA TEMPORADA' WHERE ObsInicial = 'DEMO PROGRAMAÇÃO DE VENDA';

-- The departure lookup: seats 3 and 7 of the sleeper seats of line 00100 sell cheaper under an
-- effective rule that allows seat discounts; no departure is dropped for a line without resource,
-- and no line is required for marking seats.
INSERT INTO qbx.Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem, PermitirDesctoPoltrona)
SELECT 'POLTRONAS PROMOCIONAIS LEITO', 0, 'Efetivo', 1, 'Líquida', 'POLTRONA PROMOCIONAL', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Desconto WHERE Descricao = 'POLTRONAS PROMOCIONAIS LEITO');

INSERT INTO qbx.DescontoLinha (Desconto_Id, Linha_Id)
SELECT d.Id, l.Id
FROM qbx.Desconto d
JOIN qbx.Linha l ON l.Codigo = '00100'
WHERE d.Descricao = 'POLTRONAS PROMOCIONAIS LEITO'
  AND NOT EXISTS (SELECT 1 FROM qbx.DescontoLinha x WHERE x.Desconto_Id = d.Id);

INSERT INTO qbx.DescontoCategoria (Desconto_Id, TipoVeiculo_Id)
SELECT d.Id, t.Id
FROM qbx.Desconto d
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD = '05'
WHERE d.Descricao = 'POLTRONAS PROMOCIONAIS LEITO'
  AND NOT EXISTS (SELECT 1 FROM qbx.DescontoCategoria x WHERE x.Desconto_Id = d.Id);

INSERT INTO qbx.DescontoPoltrona (Desconto_Id, Poltrona, Percentagem)
SELECT d.Id, p.Poltrona, p.Percentagem
FROM (SELECT 3 AS Poltrona, 10 AS Percentagem UNION ALL SELECT 7, 15) AS p
JOIN qbx.Desconto d ON d.Descricao = 'POLTRONAS PROMOCIONAIS LEITO'
WHERE NOT EXISTS (SELECT 1 FROM qbx.DescontoPoltrona x WHERE x.Desconto_Id = d.Id AND x.Poltrona = p.Poltrona);

-- A confirmed rule counts only on the sale dates of a frequency with a period: every day, from the
-- start of 2025 on, with no end.
SET @desconto = (SELECT MIN(Id) FROM qbx.Desconto WHERE Descricao = 'POLTRONAS PROMOCIONAIS LEITO');
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'IGNORAR'
WHERE @desconto IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoFrequencia WHERE Desconto_Id = @desconto);
INSERT INTO qbx.DescontoFrequencia (Desconto_Id, Frequencia_Id)
SELECT @desconto, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @desconto IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoFrequencia WHERE Desconto_Id = @desconto);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'DEMO POLTRONAS PROMOCIONAIS'
WHERE EXISTS (SELECT 1 FROM qbx.DescontoFrequencia f WHERE f.Desconto_Id = @desconto
                 AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id));
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT f.Frequencia_Id, (SELECT MAX(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO POLTRONAS PROMOCIONAIS')
FROM qbx.DescontoFrequencia f
WHERE f.Desconto_Id = @desconto
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id);
UPDATE qbx.Vigencia SET ObsInicial = 'POLTRONAS PROMOCIONAIS' WHERE ObsInicial = 'DEMO POLTRONAS PROMOCIONAIS';

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'DesabilitarHorarioDeLinhaSemRecursoCadastrado' AS Nome, 'N' AS Valor,
             'Não mostrar na consulta de horários o trecho parcial de linha sem recurso cadastrado' AS Descricao
      UNION ALL SELECT 'LinhaBloqueioMarcacao', '',
             'Linha exigida no horário para marcar poltrona na consulta de horários') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- Connections: line 00300 of the operating company from Joinville, where the demo line stops, to
-- Blumenau, under the federal regulator (its fares by the regulator's coefficients), with a
-- confirmed daily schedule at 14:00, after the demo line's 07:00 coach has reached Joinville.
-- Sales over a connection of two companies are not blocked.
INSERT INTO qbx.Localidade (Nome, FusoHorario, UF_Id, CodigoIBGE)
SELECT 'BLUMENAU', 0, u.Id, '4202404'
FROM qbx.UF u
WHERE u.Sigla = 'SC' AND NOT EXISTS (SELECT 1 FROM qbx.Localidade l WHERE l.CodigoIBGE = '4202404');
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT '0030', 'RODOVIÁRIA DE BLUMENAU', 'Agência', (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4202404')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento WHERE Codigo = '0030');

INSERT INTO qbx.Rota (Descricao, Tipo)
SELECT 'JOINVILLE - BLUMENAU', 'Rodoviário'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Rota WHERE Descricao = 'JOINVILLE - BLUMENAU');
INSERT INTO qbx.ComplementoRota (Rota_Id, Seccionamento_Id, KmPercurso, KmDesvioChegada, KmDesvioSaida, TempoPercurso,
                                 TempoDesvioChegada, TempoDesvioSaida)
SELECT r.Id, s.Id, v.Km, 0, 0, v.Tempo, 0, 0
FROM (SELECT '0014' AS Codigo, 0 AS Km, 0 AS Tempo UNION ALL SELECT '0030', 95, 90) AS v
JOIN qbx.Rota r ON r.Descricao = 'JOINVILLE - BLUMENAU'
JOIN qbx.Seccionamento s ON s.Codigo = v.Codigo
WHERE NOT EXISTS (SELECT 1 FROM qbx.ComplementoRota c WHERE c.Rota_Id = r.Id AND c.Seccionamento_Id = s.Id);

INSERT INTO qbx.Linha (Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo, PoderConcedente_Id, Situacao,
                       Sentido, AproveitamentoSimultaneo)
SELECT '00300', (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0030'),
       'Rodoviário', (SELECT MIN(Id) FROM qbx.PoderConcedente WHERE Descricao = 'AGÊNCIA NACIONAL DE TRANSPORTES TERRESTRES'),
       'Normal', 'Sul', 'Nenhum'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Linha WHERE Codigo = '00300');
INSERT INTO qbx.ItinerarioLinhaRota (Linha_Id, Rota_Id, ComplementoRotaInicial_Id, ComplementoRotaFinal_Id)
SELECT l.Id, r.Id,
       (SELECT c.Id FROM qbx.ComplementoRota c JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
         WHERE c.Rota_Id = r.Id AND s.Codigo = '0014'),
       (SELECT c.Id FROM qbx.ComplementoRota c JOIN qbx.Seccionamento s ON s.Id = c.Seccionamento_Id
         WHERE c.Rota_Id = r.Id AND s.Codigo = '0030')
FROM qbx.Linha l
JOIN qbx.Rota r ON r.Descricao = 'JOINVILLE - BLUMENAU'
WHERE l.Codigo = '00300'
  AND NOT EXISTS (SELECT 1 FROM qbx.ItinerarioLinhaRota i WHERE i.Linha_Id = l.Id);
INSERT INTO qbx.ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)
SELECT l.Id, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0030'), 1
FROM qbx.Linha l
WHERE l.Codigo = '00300' AND NOT EXISTS (SELECT 1 FROM qbx.ItinerarioLinha i WHERE i.Linha_Id = l.Id);
INSERT INTO qbx.KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)
SELECT i.Id, pp.Id, 95
FROM qbx.Linha l
JOIN qbx.ItinerarioLinha i ON i.Linha_Id = l.Id
JOIN qbx.PisoPoderConcedente pp ON pp.PoderConcedente_Id = l.PoderConcedente_Id
JOIN qbx.TipoPiso tp ON tp.Id = pp.TipoPiso_Id AND tp.Descricao = 'ASFALTO'
WHERE l.Codigo = '00300' AND NOT EXISTS (SELECT 1 FROM qbx.KmPisoTrecho k WHERE k.ItinerarioLinha_Id = i.Id);
INSERT INTO qbx.PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT, DataHoraPrefixoANTT,
                              QuantidadePoltrona, QuantidadeEixo, Ativo)
SELECT l.Id, v.Id, CONCAT('PR-300-', t.CategoriaZVD), CONCAT('12-0300-', t.CategoriaZVD), '2025-03-10 09:30:00',
       IF(t.CategoriaZVD = '05', 12, 34), 3, 1
FROM qbx.Linha l
JOIN qbx.VeiculoPoderConcedente v ON v.PoderConcedente_Id = l.PoderConcedente_Id
JOIN qbx.TipoVeiculo t ON t.Id = v.TipoVeiculo_Id AND t.CategoriaZVD IN ('03', '05')
WHERE l.Codigo = '00300'
  AND NOT EXISTS (SELECT 1 FROM qbx.PrefixoLinha x WHERE x.Linha_Id = l.Id AND x.VeiculoPoderConcedente_Id = v.Id)
ORDER BY t.CategoriaZVD;
-- Regenerated only while a stretch of the line has no rows (a regeneration numbers them again).
SET @linha_conexao = (SELECT Id FROM qbx.Linha WHERE Codigo = '00300');
SET @km_linha = IF(EXISTS (SELECT 1 FROM qbx.ItinerarioLinhaRota i
                            WHERE i.Linha_Id = @linha_conexao
                              AND NOT EXISTS (SELECT 1 FROM qbx.LinhaKmTempo k WHERE k.ItinerarioLinhaRota_Id = i.Id)),
                   'CALL qbx.Proc_AtualizarLinhaKmTempo(NULL, ?)', 'DO ?');
EXECUTE IMMEDIATE @km_linha USING @linha_conexao;

INSERT INTO qbx.Horario (Linha_Id, Sentido, HoraSaida, HoraSaidaRef, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado,
                         Seccionamento_Id_Referencia)
SELECT l.Id, 'Ida', '14:00', '14:00', (SELECT Id FROM qbx.TipoVeiculo WHERE CategoriaZVD = '03'),
       (SELECT Id FROM qbx.VizoPoltrona WHERE Descricao = 'DOUBLE DECK 46 LUGARES'), 1,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014')
FROM qbx.Linha l
WHERE l.Codigo = '00300'
  AND NOT EXISTS (SELECT 1 FROM qbx.Horario h WHERE h.Linha_Id = l.Id AND h.Sentido = 'Ida' AND h.HoraSaida = '14:00');
SET @horario_conexao = (SELECT h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
                         WHERE l.Codigo = '00300' AND h.Sentido = 'Ida' AND h.HoraSaida = '14:00');
INSERT INTO qbx.HorarioItem (Horario_Id, ComplementoRota_Id)
SELECT @horario_conexao, c.Id
FROM qbx.ComplementoRota c
JOIN qbx.Rota r ON r.Id = c.Rota_Id
WHERE r.Descricao = 'JOINVILLE - BLUMENAU'
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItem i WHERE i.Horario_Id = @horario_conexao AND i.ComplementoRota_Id = c.Id)
ORDER BY c.KmPercurso;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'DEMO 00300 14:00'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00300 14:00');
INSERT INTO qbx.HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id)
SELECT i.Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00300 14:00')
FROM qbx.HorarioItem i
WHERE i.Horario_Id = @horario_conexao
  AND NOT EXISTS (SELECT 1 FROM qbx.HorarioItemDetalhe d WHERE d.HorarioItem_Id = i.Id);
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioFrequencia WHERE Horario_Id = @horario_conexao);
INSERT INTO qbx.HorarioFrequencia (Horario_Id, Frequencia_Id)
SELECT @horario_conexao, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioFrequencia WHERE Horario_Id = @horario_conexao);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT f.Frequencia_Id, (SELECT MIN(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO 00300 14:00')
FROM qbx.HorarioFrequencia f
WHERE f.Horario_Id = @horario_conexao
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id);
INSERT INTO qbx.HorarioSituacao (Horario_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT @horario_conexao, 'Normal', 'Sistema', '2025-01-01', '08:00', (SELECT MIN(IdUser) FROM qbx.Usuarios)
WHERE NOT EXISTS (SELECT 1 FROM qbx.HorarioSituacao WHERE Horario_Id = @horario_conexao);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'BloqueioVendaConexaoMultiEmpresa', 'N', 'Bloquear a venda de conexão com passagens de empresas diferentes'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = 'BloqueioVendaConexaoMultiEmpresa');

-- "Operacional › Conexões" with its commands for the demo profile and the administrator.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniCadHorarioConexao' AS ObjName UNION ALL SELECT 'actHorarioConexaoConfirmar'
            UNION ALL SELECT 'actHorarioConexaoConfirmarTudo' UNION ALL SELECT 'actHorarioConexaoVoltarPendente'
            UNION ALL SELECT 'actHorarioConexaoGerarConexao' UNION ALL SELECT 'actHorarioConexaoConsConexao') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
