-- The discount rules of the demo: a confirmed effective rule of the head office on the executive
-- coaches of line 00100 (8 % off, seats 1, 2 and 4 cheaper still), sold every day since the start of
-- 2025 (an earlier period of 2024 cancelled), with its situation history; a pending rule with a list
-- of each kind and its frequencies of sale and trip dates, still to be confirmed; and a pending rule
-- of the demo's main connection. The administrator and the demo profile get the two screens and the
-- fare query in "Precificação".

INSERT INTO qbx.Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem, VendaAntecipada,
                          PermitirDesctoPoltrona)
SELECT 'PROMOÇÃO MATRIZ EXECUTIVO', 8, 'Efetivo', 1, 'LÍQUIDA', 'PROMOÇÃO MATRIZ', 1, 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Desconto WHERE Descricao = 'PROMOÇÃO MATRIZ EXECUTIVO');
SET @regra = (SELECT MIN(Id) FROM qbx.Desconto WHERE Descricao = 'PROMOÇÃO MATRIZ EXECUTIVO');

INSERT INTO qbx.DescontoLinha (Desconto_Id, Linha_Id, Tipo)
SELECT @regra, l.Id, 'REGRA' FROM qbx.Linha l
WHERE l.Codigo = '00100' AND NOT EXISTS (SELECT 1 FROM qbx.DescontoLinha x WHERE x.Desconto_Id = @regra);
INSERT INTO qbx.DescontoCategoria (Desconto_Id, TipoVeiculo_Id, Tipo)
SELECT @regra, t.Id, 'REGRA' FROM qbx.TipoVeiculo t
WHERE t.CategoriaZVD = '03' AND NOT EXISTS (SELECT 1 FROM qbx.DescontoCategoria x WHERE x.Desconto_Id = @regra);
INSERT INTO qbx.DescontoAgencia (Desconto_Id, Seccionamento_Id_Agencia, Tipo)
SELECT @regra, s.Id, 'REGRA' FROM qbx.Seccionamento s
WHERE s.Codigo = '0001' AND NOT EXISTS (SELECT 1 FROM qbx.DescontoAgencia x WHERE x.Desconto_Id = @regra);
INSERT INTO qbx.DescontoPoltrona (Desconto_Id, Poltrona, Percentagem, Tipo)
SELECT @regra, p.Poltrona, p.Percentagem, 'REGRA'
FROM (SELECT 1 AS Poltrona, 15 AS Percentagem UNION ALL SELECT 2, 15 UNION ALL SELECT 4, 20) AS p
WHERE @regra IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.DescontoPoltrona x WHERE x.Desconto_Id = @regra AND x.Poltrona = p.Poltrona);

-- Every day of sale: its period of 2024, cancelled, and the one of 2025 on, open.
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'IGNORAR'
WHERE @regra IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoFrequencia WHERE Desconto_Id = @regra);
INSERT INTO qbx.DescontoFrequencia (Desconto_Id, Frequencia_Id)
SELECT @regra, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @regra IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoFrequencia WHERE Desconto_Id = @regra);
SET @frequencia = (SELECT MIN(Frequencia_Id) FROM qbx.DescontoFrequencia WHERE Desconto_Id = @regra);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial, DataFinal, ObsFinal)
SELECT v.Inicio, v.Marca, v.Fim, IF(v.Fim IS NULL, NULL, 'FIM DO ANO')
FROM (SELECT '2024-01-01' AS Inicio, 'DEMO MATRIZ 2024' AS Marca, '2024-12-31' AS Fim
      UNION ALL SELECT '2025-01-01', 'DEMO MATRIZ 2025', NULL) AS v
WHERE @frequencia IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, v.Id FROM qbx.Vigencia v WHERE v.ObsInicial IN ('DEMO MATRIZ 2024', 'DEMO MATRIZ 2025')
ORDER BY v.Id;
INSERT INTO qbx.VigenciaCancel (Vigencia_Id, Usuario_Id, DataCancel, HoraCancel, Obs)
SELECT v.Id, (SELECT MIN(IdUser) FROM qbx.Usuarios), '2024-12-20', '17:30', 'TROCA DE TABELA'
FROM qbx.Vigencia v WHERE v.ObsInicial = 'DEMO MATRIZ 2024';
UPDATE qbx.Vigencia SET ObsInicial = 'PROMOÇÃO DE 2024' WHERE ObsInicial = 'DEMO MATRIZ 2024';
UPDATE qbx.Vigencia SET ObsInicial = 'PROMOÇÃO DE 2025' WHERE ObsInicial = 'DEMO MATRIZ 2025';

INSERT INTO qbx.DescontoSituacao (Desconto_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT @regra, 'Normal', s.Obs, s.Dia, s.Hora, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM (SELECT 'Sistema' AS Obs, '2024-12-02' AS Dia, '09:10' AS Hora
      UNION ALL SELECT 'Confirmou o registro', '2024-12-02', '09:25') AS s
WHERE @regra IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoSituacao WHERE Desconto_Id = @regra)
ORDER BY s.Hora;

-- The pending rule: of the weekends, on line 00100 but not 00200, the sleeper coaches, the 07:00
-- schedule and tomorrow's trip, Ponta Grossa to Florianópolis at 12 %, a good utilisation from
-- Curitiba, the Curitiba agency and the clerk Maria.
INSERT INTO qbx.Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem, VendaAntecipada)
SELECT 'PROMOÇÃO FIM DE SEMANA', 10, 'Efetivo', 0, 'CHEIA', 'PROMOÇÃO FIM DE SEMANA', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Desconto WHERE Descricao = 'PROMOÇÃO FIM DE SEMANA');
SET @pendente = (SELECT MIN(Id) FROM qbx.Desconto WHERE Descricao = 'PROMOÇÃO FIM DE SEMANA');
SET @novo = @pendente IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoSituacao WHERE Desconto_Id = @pendente);

INSERT INTO qbx.DescontoLinha (Desconto_Id, Linha_Id, Tipo)
SELECT @pendente, l.Id, 'EXCEÇÃO' FROM qbx.Linha l WHERE l.Codigo = '00200' AND @novo;
INSERT INTO qbx.DescontoCategoria (Desconto_Id, TipoVeiculo_Id, Tipo)
SELECT @pendente, t.Id, 'REGRA' FROM qbx.TipoVeiculo t WHERE t.CategoriaZVD = '05' AND @novo;
INSERT INTO qbx.DescontoHorario (Desconto_Id, Horario_Id, Tipo)
SELECT @pendente, h.Id, 'REGRA'
FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
WHERE l.Codigo = '00100' AND h.HoraSaida = '07:00:00' AND h.Sentido = 'Ida' AND @novo
ORDER BY h.Id LIMIT 1;
INSERT INTO qbx.DescontoViagem (Desconto_Id, Viagem_Id, Tipo)
SELECT @pendente, v.Id, 'REGRA'
FROM qbx.Viagem v JOIN qbx.Horario h ON h.Id = v.Horario_Id JOIN qbx.Linha l ON l.Id = h.Linha_Id
WHERE l.Codigo = '00100' AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY) AND v.Tipo = 'Normal' AND @novo
ORDER BY v.Id LIMIT 1;
INSERT INTO qbx.DescontoItinerario (Desconto_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final, Percentagem, Tipo)
SELECT @pendente, a.Id, b.Id, 12, 'REGRA'
FROM qbx.Seccionamento a JOIN qbx.Seccionamento b ON b.Codigo = '0017'
WHERE a.Codigo = '0010' AND @novo;
INSERT INTO qbx.DescontoAproveitamento (Desconto_Id, Tipo, Percentagem)
SELECT @pendente, 'BOM', 5 WHERE @novo;
INSERT INTO qbx.DescontoAproveitamentoSeccionamento (Desconto_Id, Seccionamento_Id)
SELECT @pendente, s.Id FROM qbx.Seccionamento s WHERE s.Codigo = '0011' AND @novo;
INSERT INTO qbx.DescontoAgencia (Desconto_Id, Seccionamento_Id_Agencia, Tipo)
SELECT @pendente, s.Id, 'REGRA' FROM qbx.Seccionamento s WHERE s.Codigo = '0011' AND @novo;
INSERT INTO qbx.DescontoFuncionario (Desconto_Id, Pessoa_Id_Funcionario, Tipo)
SELECT @pendente, f.Pessoa_Id, 'REGRA' FROM qbx.PessoaFuncionario f WHERE f.Codigo = '0002' AND @novo
ORDER BY f.Id LIMIT 1;

-- Sold on Saturdays and Sundays (and holidays) from next month, for trips on the same days.
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 0, 0, 0, 0, 0, 1, 'INCLUIR' WHERE @novo;
INSERT INTO qbx.DescontoFrequencia (Desconto_Id, Frequencia_Id)
SELECT @pendente, (SELECT MAX(Id) FROM qbx.Frequencia) WHERE @novo;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT DATE_ADD(LAST_DAY(CURRENT_DATE), INTERVAL 1 DAY), 'INÍCIO DA PROMOÇÃO' WHERE @novo;
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT (SELECT MAX(Id) FROM qbx.Frequencia), (SELECT MAX(Id) FROM qbx.Vigencia) WHERE @novo;
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 0, 0, 0, 0, 0, 1, 'IGNORAR' WHERE @novo;
INSERT INTO qbx.DescontoFrequenciaViagem (Desconto_Id, Frequencia_Id)
SELECT @pendente, (SELECT MAX(Id) FROM qbx.Frequencia) WHERE @novo;
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT DATE_ADD(LAST_DAY(CURRENT_DATE), INTERVAL 1 DAY), 'VIAGENS DA PROMOÇÃO' WHERE @novo;
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT (SELECT MAX(Id) FROM qbx.Frequencia), (SELECT MAX(Id) FROM qbx.Vigencia) WHERE @novo;

INSERT INTO qbx.DescontoSituacao (Desconto_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT @pendente, 'Normal', 'Sistema', CURRENT_DATE, '08:00', (SELECT MIN(IdUser) FROM qbx.Usuarios) WHERE @novo;

-- A pending rule of the main connection Ponta Grossa – Joinville – Blumenau.
INSERT INTO qbx.Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem, ExclusivoConexao)
SELECT 'CONEXÃO PONTA GROSSA BLUMENAU', 5, 'Efetivo', 0, 'LÍQUIDA', 'DESCONTO CONEXÃO', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Desconto WHERE Descricao = 'CONEXÃO PONTA GROSSA BLUMENAU');
SET @conexao = (SELECT MIN(Id) FROM qbx.Desconto WHERE Descricao = 'CONEXÃO PONTA GROSSA BLUMENAU');
INSERT INTO qbx.DescontoConexao (Desconto_Id, HorarioConexao_Id, Tipo)
SELECT @conexao, MIN(c.Id), 'REGRA' FROM qbx.HorarioConexao c
WHERE c.Matriz = 1 AND c.Confirmado = 1 AND @conexao IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.DescontoConexao x WHERE x.Desconto_Id = @conexao)
HAVING MIN(c.Id) IS NOT NULL;
INSERT INTO qbx.DescontoSituacao (Desconto_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT @conexao, 'Normal', 'Sistema', CURRENT_DATE, '08:05', (SELECT MIN(IdUser) FROM qbx.Usuarios)
WHERE @conexao IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoSituacao WHERE Desconto_Id = @conexao);

-- The rules of the fare and schedule demos with the history a registry would have given them.
INSERT INTO qbx.DescontoSituacao (Desconto_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT d.Id, 'Normal', s.Obs, '2025-01-02', s.Hora, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM qbx.Desconto d
JOIN (SELECT 'Sistema' AS Obs, '08:00' AS Hora, 0 AS SoConfirmada
      UNION ALL SELECT 'Confirmou o registro', '08:15', 1) AS s ON s.SoConfirmada = 0 OR d.Confirmado = 1
WHERE d.Descricao IN ('LEITO PROMOCIONAL', 'POLTRONAS PROMOCIONAIS LEITO')
  AND NOT EXISTS (SELECT 1 FROM qbx.DescontoSituacao x WHERE x.Desconto_Id = d.Id)
ORDER BY d.Id, s.Hora;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnucdTarifas' AS ObjName UNION ALL SELECT 'mniRegraDesconto' UNION ALL SELECT 'mniConsRegraDesconto'
            UNION ALL SELECT 'mniConsTarifa') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
