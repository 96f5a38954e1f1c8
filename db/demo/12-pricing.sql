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

-- ---- Discount coupons: the users' limits (base 10 %, supervisor 20 %, coordinator 30 %), the sender
-- of the generator's e-mails, the BP-e consultation (homologation environment) and the hosts of the
-- tax authorities' consultation pages.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'LimiteDescontoAutorizado' AS Nome, '10' AS Valor,
             'Percentual máximo de cupom de desconto do usuário' AS Descricao
      UNION ALL SELECT 'LimiteDescontoAutorizadoSupervisor', '20', 'Percentual máximo de cupom de desconto do supervisor'
      UNION ALL SELECT 'LimiteDescontoAutorizadoCoordenador', '30',
                       'Percentual máximo de cupom de desconto do coordenador'
      UNION ALL SELECT 'EmailRemetenteCupom', 'sac@operador-demo.com.br', 'Remetente dos e-mails do gerador de cupons'
      UNION ALL SELECT 'BPeTipoAmbiente', '2', 'Ambiente do BP-e (1 produção, 2 homologação)'
      UNION ALL SELECT 'BPeHostSVRS', 'bpe-portal.svrs.rs.gov.br', 'Consulta do BP-e: autorizadora virtual'
      UNION ALL SELECT 'BPeHostMS', 'www.dfe.ms.gov.br', 'Consulta do BP-e: Mato Grosso do Sul'
      UNION ALL SELECT 'BPeHostPR', 'www.fazenda.pr.gov.br', 'Consulta do BP-e: Paraná'
      UNION ALL SELECT 'BPeHostSP', 'bpe.fazenda.sp.gov.br', 'Consulta do BP-e: São Paulo'
      UNION ALL SELECT 'BPeHostMT', 'www.sefaz.mt.gov.br', 'Consulta do BP-e: Mato Grosso'
      UNION ALL SELECT 'BPeHostMG', 'bpe.fazenda.mg.gov.br', 'Consulta do BP-e: Minas Gerais') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = p.Nome);

-- The coupons of each emitter, pending and confirmed: an agency coupon with its agencies' quotas, an
-- agency coupon still without code (its code is drawn when it is confirmed), a cancelled one.
UPDATE qbx.CupomDesconto SET Percentagem = 10, DescontoMaximoPermitido = 20
WHERE Cupom = 'BEMVINDO10' AND Percentagem = 0;
INSERT INTO qbx.CupomDesconto (DataHoraRegistro, Seccionamento_Id, Usuario_Id, Emissor, TipoDesconto, Tipo, Cupom,
    Percentagem, DescontoMaximoPermitido, DataVigenciaInicial, DataVigenciaFinal, QuantidadeMaxima,
    QuantidadeMaximaLimite, Confirmado, Observacao)
SELECT TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL c.Dias DAY), '10:00:00'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = c.Agencia), 1, c.Emissor, 1, 1, c.Cupom, c.Percentagem,
       c.Maximo, DATE_SUB(CURRENT_DATE, INTERVAL c.Dias DAY), DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), c.Quantidade,
       IF(c.Quantidade > 1, 1, 0), c.Confirmado, c.Obs
FROM (SELECT 'BALCAO5' AS Cupom, 1 AS Emissor, 5.00 AS Percentagem, 15.00 AS Maximo, 10 AS Quantidade,
             1 AS Confirmado, '0011' AS Agencia, 8 AS Dias, 'CUPOM DE BALCÃO COM COTAS POR AGÊNCIA' AS Obs
      UNION ALL SELECT '', 1, 8.00, 20.00, 1, 0, '0011', 1, 'CUPOM DE BALCÃO A CONFIRMAR'
      UNION ALL SELECT 'WEB15', 2, 15.00, 30.00, 100, 1, '0011', 6, 'CAMPANHA DO SITE'
      UNION ALL SELECT 'APP10', 3, 10.00, 25.00, 50, 0, '0010', 2, 'LANÇAMENTO DO APLICATIVO'
      UNION ALL SELECT 'DIGITAL20', 4, 20.00, 40.00, 30, 1, '0010', 5, 'SITE E APLICATIVO'
      UNION ALL SELECT 'TODOS5', 5, 5.00, 10.00, 1, 0, '0011', 1, 'TODOS OS CANAIS'
      UNION ALL SELECT 'VERAO2025', 2, 12.00, 24.00, 1, 1, '0011', 20, 'CAMPANHA ENCERRADA') AS c
WHERE NOT EXISTS (SELECT 1 FROM qbx.CupomDesconto x WHERE x.Observacao = c.Obs);

INSERT INTO qbx.CupomDescontoSituacao (CupomDesconto_Id, Situacao, Obs, Usuario_Id, DataHoraRegistro)
SELECT c.Id, s.Situacao, s.Obs, 1, ADDTIME(c.DataHoraRegistro, s.Depois)
FROM qbx.CupomDesconto c
JOIN (SELECT 'Pendente' AS Situacao, 'Primeiro registro sistema' AS Obs, '00:00:00' AS Depois, 0 AS SoConfirmado
      UNION ALL SELECT 'Confirmado', 'Confirmou o registro', '00:10:00', 1) AS s
  ON s.SoConfirmado = 0 OR c.Confirmado = 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.CupomDescontoSituacao x WHERE x.CupomDesconto_Id = c.Id)
ORDER BY c.Id, s.Depois;

INSERT INTO qbx.CupomDescontoAgencia (CupomDesconto_Id, Seccionamento_Id, QuantidadeMaxima)
SELECT c.Id, s.Id, q.Quantidade
FROM qbx.CupomDesconto c
JOIN (SELECT '0011' AS Codigo, 6 AS Quantidade UNION ALL SELECT '0010', 4) AS q
JOIN qbx.Seccionamento s ON s.Codigo = q.Codigo
WHERE c.Cupom = 'BALCAO5'
  AND NOT EXISTS (SELECT 1 FROM qbx.CupomDescontoAgencia x WHERE x.CupomDesconto_Id = c.Id);

INSERT INTO qbx.CupomDescontoCancelado (CupomDesconto_Id, Usuario_Id, Observacao, DataHoraRegistro)
SELECT c.Id, 1, 'CAMPANHA ENCERRADA PELO MARKETING', DATE_SUB(NOW(), INTERVAL 2 DAY)
FROM qbx.CupomDesconto c
WHERE c.Cupom = 'VERAO2025' AND NOT EXISTS (SELECT 1 FROM qbx.CupomDescontoCancelado x WHERE x.CupomDesconto_Id = c.Id);

-- A BP-e ticket of a Paraná model (its consultation page opens from the detail) that used the web
-- coupon, with a discount item; two more uses of the web coupon on the management demo's tickets.
INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, Sentido, Venda,
    Saida, HorInic, Viagem, HorPart, Poltrona, TipoBilh, Tarifa, Seguro, TaxaEmb, Pedagio, NomePass, SitBilh)
SELECT '00001', '00001', LPAD('BPE0001PR', 10, ' '), LPAD('1', 5, ' '), '0000900201', '0011', '00100', '0011', '0017',
       '1', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 3 DAY), '08:55', DATE_ADD(CURRENT_DATE, INTERVAL 3 DAY),
       '08:55', 12, '00', 189.90, 4.50, 5.25, 3.10, 'HELENA DUARTE', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Bilhete = '0000900201');
SET @cupom_bpe = (SELECT Id FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Bilhete = '0000900201');
INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id)
SELECT 'Passagem', 1, CURRENT_DATE, CURRENT_DATE, '10:40:00', (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011')
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE MVDQA50_Id = @cupom_bpe);
INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id, Protocolo, ChaveAcesso)
SELECT LAST_INSERT_ID(), @cupom_bpe, '141260000765432', '41261200000000000155630010009002011000902013'
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE MVDQA50_Id = @cupom_bpe);
INSERT INTO qbx.CupomDescontoItem (CupomDesconto_Id, MVDQA50_Id, Valor, DataHoraRegistro)
SELECT c.Id, p.Id, u.Valor, TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL u.Dias DAY), '10:40:00')
FROM qbx.CupomDesconto c
JOIN (SELECT '0000900201' AS Bilhete, 28.49 AS Valor, 0 AS Dias
      UNION ALL SELECT '0000900111', 30.00, 3
      UNION ALL SELECT '0000900112', 0, 2) AS u
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Bilhete = u.Bilhete
WHERE c.Cupom = 'WEB15' AND NOT EXISTS (SELECT 1 FROM qbx.CupomDescontoItem x WHERE x.MVDQA50_Id = p.Id);
INSERT INTO RoDaz.Desconto (Agencia, UsuarioZVD, Nome, DataGravacao, HoraGravacao)
SELECT '0011', '000002', 'HELENA DUARTE', CURRENT_DATE, '10:41:00'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem WHERE Empresa = '00001' AND Bilhete = '0000900201');
INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto, DataCaixa)
SELECT LAST_INSERT_ID(), '00001', 'BPE0001PR', '1', '0000900201', 'Efetivo', 5.00, NULL
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.DescontoItem WHERE Empresa = '00001' AND Bilhete = '0000900201');

-- The coupon registry and its query, the coupon rights (every emitter, the supervisor's limit, the
-- whole-purchase coupon) and the ticket detail's discount deletion, for the demo profile and the
-- administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnuCupomdedesconto' AS ObjName UNION ALL SELECT 'mniConsCupomDesconto'
            UNION ALL SELECT 'actPermitirEmitirCupomDescontoAgencia'
            UNION ALL SELECT 'actPermitirEmitirCupomDescontoInternet'
            UNION ALL SELECT 'actPermitirEmitirCupomDescontoAplicativo'
            UNION ALL SELECT 'actPermitirEmitirCupomDescontoInternetAplicativo'
            UNION ALL SELECT 'actPermitirEmitirCupomDescontoAgenciaInternetAplicativo'
            UNION ALL SELECT 'actPermitirEmitirAutorizadoSupervisor' UNION ALL SELECT 'actPermiteCupomDescontoTotal'
            UNION ALL SELECT 'actExcluirDescontoPassagem') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Dynamic pricing under the demo provider's name: a confirmed rule on line 00100 for the stretch
-- Curitiba to Joinville, sold every day since the start of 2025, occupancy levels good and great;
-- and a pending rule in seat mode on the executive coaches, seats 1 to 4, still to be confirmed.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'NomeProvedorTarifaDinamica', 'Provedor de demonstração', 'Nome do provedor externo da tarifa dinâmica'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'NomeProvedorTarifaDinamica');

INSERT INTO qbx.Precificacao (Descricao, Confirmado, PermitirPrecificacaoPoltrona)
SELECT p.Descricao, p.Confirmado, p.Poltrona
FROM (SELECT 'TARIFA DINÂMICA CURITIBA JOINVILLE' AS Descricao, 1 AS Confirmado, 0 AS Poltrona
      UNION ALL SELECT 'TARIFA DINÂMICA POLTRONAS EXECUTIVO', 0, 1) AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Precificacao x WHERE x.Descricao = p.Descricao);
SET @tarifa = (SELECT MIN(Id) FROM qbx.Precificacao WHERE Descricao = 'TARIFA DINÂMICA CURITIBA JOINVILLE');
SET @tarifa_poltrona = (SELECT MIN(Id) FROM qbx.Precificacao WHERE Descricao = 'TARIFA DINÂMICA POLTRONAS EXECUTIVO');

INSERT INTO qbx.PrecificacaoLinha (Precificacao_Id, Linha_Id, Tipo)
SELECT r.Id, l.Id, 'Regra'
FROM qbx.Precificacao r JOIN qbx.Linha l ON l.Codigo = '00100'
WHERE r.Id IN (@tarifa, @tarifa_poltrona)
  AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoLinha x WHERE x.Precificacao_Id = r.Id);
INSERT INTO qbx.PrecificacaoItinerario (Precificacao_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final, Tipo)
SELECT @tarifa, i.Id, f.Id, 'Regra'
FROM qbx.Seccionamento i JOIN qbx.Seccionamento f ON f.Codigo = '0014'
WHERE i.Codigo = '0011' AND @tarifa IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoItinerario x WHERE x.Precificacao_Id = @tarifa);
INSERT INTO qbx.PrecificacaoAproveitamento (Precificacao_Id, Tipo)
SELECT @tarifa, a.Tipo FROM (SELECT 'Bom' AS Tipo UNION ALL SELECT 'Ótimo') AS a
WHERE @tarifa IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoAproveitamento x WHERE x.Precificacao_Id = @tarifa);
INSERT INTO qbx.PrecificacaoCategoria (Precificacao_Id, TipoVeiculo_Id, Tipo)
SELECT @tarifa_poltrona, t.Id, 'REGRA' FROM qbx.TipoVeiculo t
WHERE t.CategoriaZVD = '03' AND @tarifa_poltrona IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoCategoria x WHERE x.Precificacao_Id = @tarifa_poltrona);
INSERT INTO qbx.PrecificacaoPoltrona (Precificacao_Id, Poltrona, Tipo)
SELECT @tarifa_poltrona, p.Poltrona, 'Regra'
FROM (SELECT 1 AS Poltrona UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS p
WHERE @tarifa_poltrona IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoPoltrona x WHERE x.Precificacao_Id = @tarifa_poltrona);

-- Both are sold every day since the start of 2025.
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
WHERE @tarifa IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoFrequencia WHERE Precificacao_Id = @tarifa);
INSERT INTO qbx.PrecificacaoFrequencia (Precificacao_Id, Frequencia_Id)
SELECT @tarifa, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @tarifa IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoFrequencia WHERE Precificacao_Id = @tarifa);
SET @frequencia = (SELECT MIN(Frequencia_Id) FROM qbx.PrecificacaoFrequencia WHERE Precificacao_Id = @tarifa);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'TARIFA DINÂMICA DEMO'
WHERE @frequencia IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, MAX(v.Id) FROM qbx.Vigencia v WHERE v.ObsInicial = 'TARIFA DINÂMICA DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia)
HAVING MAX(v.Id) IS NOT NULL;

INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
WHERE @tarifa_poltrona IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoFrequencia WHERE Precificacao_Id = @tarifa_poltrona);
INSERT INTO qbx.PrecificacaoFrequencia (Precificacao_Id, Frequencia_Id)
SELECT @tarifa_poltrona, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @tarifa_poltrona IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoFrequencia WHERE Precificacao_Id = @tarifa_poltrona);
SET @frequencia = (SELECT MIN(Frequencia_Id) FROM qbx.PrecificacaoFrequencia WHERE Precificacao_Id = @tarifa_poltrona);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'TARIFA POLTRONAS DEMO'
WHERE @frequencia IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, MAX(v.Id) FROM qbx.Vigencia v WHERE v.ObsInicial = 'TARIFA POLTRONAS DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia)
HAVING MAX(v.Id) IS NOT NULL;

INSERT INTO qbx.PrecificacaoSituacao (Precificacao_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT r.Id, 'Normal', s.Obs, '2025-01-02', s.Hora, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM qbx.Precificacao r
JOIN (SELECT 'Sistema' AS Obs, '10:00' AS Hora, 0 AS SoConfirmada
      UNION ALL SELECT 'Confirmou o registro', '10:20', 1) AS s ON s.SoConfirmada = 0 OR r.Confirmado = 1
WHERE r.Id IN (@tarifa, @tarifa_poltrona)
  AND NOT EXISTS (SELECT 1 FROM qbx.PrecificacaoSituacao x WHERE x.Precificacao_Id = r.Id)
ORDER BY r.Id, s.Hora;

-- A confirmed cashback of 5 % at the agencies of Paraná and Santa Catarina's Joinville, sold every
-- day since the start of 2025.
INSERT INTO qbx.Cashback (Descricao, Tipo, Valor, Emissor, VendaEmAberto, VendaAntecipada, Confirmado)
SELECT 'CASHBACK AGÊNCIAS DO SUL', '1', 5, 4, 0, 1, 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Cashback WHERE Descricao = 'CASHBACK AGÊNCIAS DO SUL');
SET @cashback = (SELECT MIN(Id) FROM qbx.Cashback WHERE Descricao = 'CASHBACK AGÊNCIAS DO SUL');
INSERT INTO qbx.CashbackAgencia (Cashback_Id, Seccionamento_Id)
SELECT @cashback, s.Id
FROM qbx.Seccionamento s
JOIN qbx.Localidade l ON l.Id = s.Localidade_Id
JOIN qbx.UF u ON u.Id = l.UF_Id
WHERE @cashback IS NOT NULL AND (u.Sigla = 'PR' OR s.Codigo = '0014')
  AND NOT EXISTS (SELECT 1 FROM qbx.CashbackAgencia x WHERE x.Cashback_Id = @cashback)
ORDER BY u.Sigla, l.Nome, s.Nome;
INSERT INTO qbx.CashbackLinha (Cashback_Id, Linha_Id)
SELECT @cashback, l.Id FROM qbx.Linha l
WHERE l.Codigo = '00100' AND @cashback IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.CashbackLinha x WHERE x.Cashback_Id = @cashback);
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
WHERE @cashback IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.CashbackFrequenciaVenda WHERE Cashback_Id = @cashback);
INSERT INTO qbx.CashbackFrequenciaVenda (Cashback_Id, Frequencia_Id)
SELECT @cashback, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @cashback IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.CashbackFrequenciaVenda WHERE Cashback_Id = @cashback);
SET @frequencia = (SELECT MIN(Frequencia_Id) FROM qbx.CashbackFrequenciaVenda WHERE Cashback_Id = @cashback);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'CASHBACK DEMO'
WHERE @frequencia IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, MAX(v.Id) FROM qbx.Vigencia v WHERE v.ObsInicial = 'CASHBACK DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia)
HAVING MAX(v.Id) IS NOT NULL;
INSERT INTO qbx.CashbackSituacao (Cashback_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT @cashback, 'Normal', s.Obs, '2025-01-02', s.Hora, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM (SELECT 'Sistema' AS Obs, '11:00' AS Hora UNION ALL SELECT 'Confirmou o registro', '11:10') AS s
WHERE @cashback IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.CashbackSituacao WHERE Cashback_Id = @cashback)
ORDER BY s.Hora;

-- Ticket-sale configurations with age bands: the promotional action's (confirmed, with its
-- frequency from the trips' demo) gives children up to 5 free and up to 12 half; a pending one of the
-- normal ticket gives those over 60 ten per cent off.
UPDATE qbx.VendaBilhete b JOIN qbx.TipoBilhete t ON t.Id = b.TipoBilhete_Id
   SET b.PermitirDescontoFaixaEtaria = 1, b.TipoTrecho = IFNULL(b.TipoTrecho, 'AMBOS')
 WHERE t.Codigo = 'AP';
INSERT INTO qbx.VendaBilhete (TipoBilhete_Id, Confirmado, TipoTrecho, PermitirDescontoFaixaEtaria, ValidarIdadeMinima,
                              ValidarIdadeMaxima)
SELECT t.Id, 0, 'FEDERAL', 1, 60, 120
FROM qbx.TipoBilhete t
WHERE t.Codigo = '00' AND NOT EXISTS (SELECT 1 FROM qbx.VendaBilhete x WHERE x.TipoBilhete_Id = t.Id);
INSERT INTO qbx.VendaBilheteDescontoFaixaEtaria (VendaBilhete_Id, IdadeInicial, IdadeFinal, Percentagem, Usuario_Id)
SELECT b.Id, f.Inicial, f.Final, f.Percentagem, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM qbx.VendaBilhete b
JOIN qbx.TipoBilhete t ON t.Id = b.TipoBilhete_Id
JOIN (SELECT 'AP' AS Codigo, 0 AS Inicial, 5 AS Final, 100 AS Percentagem
      UNION ALL SELECT 'AP', 6, 12, 50 UNION ALL SELECT '00', 60, 120, 10) AS f ON f.Codigo = t.Codigo
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaBilheteDescontoFaixaEtaria x WHERE x.VendaBilhete_Id = b.Id)
ORDER BY b.Id, f.Inicial;
INSERT INTO qbx.VendaBilheteCategoria (VendaBilhete_Id, TipoVeiculo_Id)
SELECT b.Id, v.Id
FROM qbx.VendaBilhete b JOIN qbx.TipoBilhete t ON t.Id = b.TipoBilhete_Id JOIN qbx.TipoVeiculo v ON v.CategoriaZVD = '03'
WHERE t.Codigo = 'AP' AND NOT EXISTS (SELECT 1 FROM qbx.VendaBilheteCategoria x WHERE x.VendaBilhete_Id = b.Id);
INSERT INTO qbx.VendaBilheteSituacao (VendaBilhete_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)
SELECT b.Id, 'Normal', s.Obs, '2025-01-02', s.Hora, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM qbx.VendaBilhete b
JOIN (SELECT 'Sistema' AS Obs, '12:00' AS Hora, 0 AS SoConfirmada
      UNION ALL SELECT 'Confirmou o registro', '12:10', 1) AS s ON s.SoConfirmada = 0 OR b.Confirmado = 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaBilheteSituacao x WHERE x.VendaBilhete_Id = b.Id)
ORDER BY b.Id, s.Hora;

-- An instalment exception of the Ponta Grossa agency: three sales in up to six instalments for a
-- day from the demo's load, within the parameters' limits.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'QtdMaxVendaParcelamentoExcecao' AS Nome, '10' AS Valor,
             'Quantidade máxima de vendas de uma exceção de parcelamento' AS Descricao
      UNION ALL SELECT 'QtdMaxParcVendaParcelamentoExcecao', '12',
             'Quantidade máxima de parcelas de uma exceção de parcelamento'
      UNION ALL SELECT 'TempoMaxMinVendaParcelamentoExcecao', '2880',
             'Tempo máximo, em minutos, de uma exceção de parcelamento') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = p.Nome);
INSERT INTO qbx.VendaParcelamentoExcecao (DataHoraRegistro, DataExpiracao, Seccionamento_Id, QtdMaxVendas,
                                          QtdMaxParcelas, Ativo, Usuarios_Id)
SELECT NOW(), TIMESTAMPADD(MINUTE, 1440, NOW()), s.Id, 3, 6, 1, (SELECT MIN(IdUser) FROM qbx.Usuarios)
FROM qbx.Seccionamento s
WHERE s.Codigo = '0010' AND NOT EXISTS (SELECT 1 FROM qbx.VendaParcelamentoExcecao x WHERE x.Seccionamento_Id = s.Id);

-- A confirmed voucher-emission configuration: the agencies of Paraná, the 07:00 of line 00100, the
-- stretch Ponta Grossa to Florianópolis, from 06:00 to 22:00 with two hours' lead and 80 % occupancy,
-- sold every day since the start of 2025.
INSERT INTO qbx.ConfigEmitirVoucher (Descricao, HoraInicial, HoraFinal, TempoAntecipacao, PercentualOcupacaoTrecho,
                                     Confirmado)
SELECT 'VOUCHER AGÊNCIAS DO PARANÁ', '06:00', '22:00', 120, 80, 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirVoucher WHERE Descricao = 'VOUCHER AGÊNCIAS DO PARANÁ');
SET @voucher = (SELECT MIN(Id) FROM qbx.ConfigEmitirVoucher WHERE Descricao = 'VOUCHER AGÊNCIAS DO PARANÁ');
INSERT INTO qbx.ConfigEmitirVoucherAgencia (ConfigEmitirVoucher_Id, Seccionamento_Id)
SELECT @voucher, s.Id
FROM qbx.Seccionamento s JOIN qbx.Localidade l ON l.Id = s.Localidade_Id JOIN qbx.UF u ON u.Id = l.UF_Id
WHERE @voucher IS NOT NULL AND u.Sigla = 'PR'
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirVoucherAgencia x WHERE x.ConfigEmitirVoucher_Id = @voucher)
ORDER BY l.Nome, s.Nome;
INSERT INTO qbx.ConfigEmitirVoucherHorario (ConfigEmitirVoucher_Id, Horario_Id)
SELECT @voucher, h.Id FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
WHERE l.Codigo = '00100' AND h.Sentido = 'Ida' AND h.HoraSaida = '07:00' AND @voucher IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirVoucherHorario x WHERE x.ConfigEmitirVoucher_Id = @voucher)
LIMIT 1;
INSERT INTO qbx.ConfigEmitirVoucherItinerario (ConfigEmitirVoucher_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final)
SELECT @voucher, i.Id, f.Id
FROM qbx.Seccionamento i JOIN qbx.Seccionamento f ON f.Codigo = '0017'
WHERE i.Codigo = '0010' AND @voucher IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirVoucherItinerario x WHERE x.ConfigEmitirVoucher_Id = @voucher);
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
WHERE @voucher IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirVoucherFrequencia WHERE ConfigEmitirVoucher_Id = @voucher);
INSERT INTO qbx.ConfigEmitirVoucherFrequencia (ConfigEmitirVoucher_Id, Frequencia_Id)
SELECT @voucher, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @voucher IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirVoucherFrequencia WHERE ConfigEmitirVoucher_Id = @voucher);
SET @frequencia = (SELECT MIN(Frequencia_Id) FROM qbx.ConfigEmitirVoucherFrequencia
                    WHERE ConfigEmitirVoucher_Id = @voucher);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'VOUCHER DEMO'
WHERE @frequencia IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, MAX(v.Id) FROM qbx.Vigencia v WHERE v.ObsInicial = 'VOUCHER DEMO'
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia)
HAVING MAX(v.Id) IS NOT NULL;
INSERT INTO qbx.ConfigEmitirVoucherSituacao (ConfigEmitirVoucher_Id, Situacao, Obs, DataSituacao, HoraSituacao,
                                             Usuario_Id)
SELECT @voucher, 'Normal', 'Sistema', '2025-01-02', '13:00', (SELECT MIN(IdUser) FROM qbx.Usuarios)
WHERE @voucher IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirVoucherSituacao WHERE ConfigEmitirVoucher_Id = @voucher);

-- The pricing, cashback and configuration screens for the administrator and the ticket office.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniPrecificacao' AS ObjName UNION ALL SELECT 'mniCashback' UNION ALL SELECT 'mniCadVendaBilhete'
            UNION ALL SELECT 'mniCadastroVendaParcelamentoExcecao') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
