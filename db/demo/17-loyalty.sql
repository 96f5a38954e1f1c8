-- Loyalty and e-commerce: the loyalty programme switched on, a pending "Padrão" rule on line 00100
-- at Ponta Grossa and Curitiba sold every day, a confirmed "Upgrade de pontos" rule on seats, the
-- digital wallet of CARLOS EDUARDO LIMA with cashback credits spent and unspent, and his points
-- redeemed on two voucher sales of today.
UPDATE qbx.Parametro SET Valor = 'S' WHERE Nome = 'HabilitarProgramaFidelidade';

INSERT INTO qbx.Fidelidade (Descricao, Tipo, Valor, VendaEmAberto, VendaAntecipada, PlataformaTramela,
                            PlataformaEcommerce, Confirmado)
SELECT 'PONTOS EM DOBRO LINHA 00100', 'Padrão', 10, 1, 1, 1, 1, 0
WHERE NOT EXISTS (SELECT 1 FROM qbx.Fidelidade WHERE Descricao = 'PONTOS EM DOBRO LINHA 00100');
SET @fidelidade = (SELECT MIN(Id) FROM qbx.Fidelidade WHERE Descricao = 'PONTOS EM DOBRO LINHA 00100');
INSERT INTO qbx.FidelidadeLinha (Fidelidade_Id, Linha_Id)
SELECT @fidelidade, l.Id FROM qbx.Linha l
WHERE l.Codigo = '00100' AND NOT EXISTS (SELECT 1 FROM qbx.FidelidadeLinha x WHERE x.Fidelidade_Id = @fidelidade);
INSERT INTO qbx.FidelidadeAgencia (Fidelidade_Id, Seccionamento_Id)
SELECT @fidelidade, s.Id FROM qbx.Seccionamento s
WHERE s.Codigo IN ('0010', '0011')
  AND NOT EXISTS (SELECT 1 FROM qbx.FidelidadeAgencia x WHERE x.Fidelidade_Id = @fidelidade)
ORDER BY s.Codigo;
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'Ignorar'
WHERE NOT EXISTS (SELECT 1 FROM qbx.FidelidadeFrequenciaVenda WHERE Fidelidade_Id = @fidelidade);
INSERT INTO qbx.FidelidadeFrequenciaVenda (Fidelidade_Id, Frequencia_Id)
SELECT @fidelidade, LAST_INSERT_ID()
WHERE NOT EXISTS (SELECT 1 FROM qbx.FidelidadeFrequenciaVenda WHERE Fidelidade_Id = @fidelidade);
SET @frequencia = (SELECT MIN(Frequencia_Id) FROM qbx.FidelidadeFrequenciaVenda WHERE Fidelidade_Id = @fidelidade);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'FIDELIDADE DEMO'
WHERE NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, LAST_INSERT_ID()
WHERE NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);

INSERT INTO qbx.Fidelidade (Descricao, Tipo, Valor, VendaEmAberto, VendaAntecipada, PlataformaEcommerce, Confirmado)
SELECT 'UPGRADE POLTRONAS DA FRENTE', 'Upgrade de pontos', 0, 0, 1, 1, 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Fidelidade WHERE Descricao = 'UPGRADE POLTRONAS DA FRENTE');
SET @upgrade = (SELECT MIN(Id) FROM qbx.Fidelidade WHERE Descricao = 'UPGRADE POLTRONAS DA FRENTE');
INSERT INTO qbx.FidelidadePoltrona (Fidelidade_Id, Poltrona, Pontos)
SELECT @upgrade, p.Poltrona, p.Pontos
FROM (SELECT '1' AS Poltrona, 300 AS Pontos UNION ALL SELECT '2', 300 UNION ALL SELECT '3', 250
      UNION ALL SELECT '4', 250) AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.FidelidadePoltrona x WHERE x.Fidelidade_Id = @upgrade);
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 0, 1, 1, 1, 1, 1, 0, 'Excluir'
WHERE NOT EXISTS (SELECT 1 FROM qbx.FidelidadeFrequenciaVenda WHERE Fidelidade_Id = @upgrade);
INSERT INTO qbx.FidelidadeFrequenciaVenda (Fidelidade_Id, Frequencia_Id)
SELECT @upgrade, LAST_INSERT_ID()
WHERE NOT EXISTS (SELECT 1 FROM qbx.FidelidadeFrequenciaVenda WHERE Fidelidade_Id = @upgrade);
SET @frequencia = (SELECT MIN(Frequencia_Id) FROM qbx.FidelidadeFrequenciaVenda WHERE Fidelidade_Id = @upgrade);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial, DataFinal, ObsFinal)
SELECT '2025-01-01', 'UPGRADE DEMO', '2025-06-30', 'FIM DO PRIMEIRO SEMESTRE'
WHERE NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, LAST_INSERT_ID()
WHERE NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-07-01', 'UPGRADE DEMO'
WHERE (SELECT COUNT(*) FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia) = 1;
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT @frequencia, LAST_INSERT_ID()
WHERE (SELECT COUNT(*) FROM qbx.FrequenciaVigencia WHERE Frequencia_Id = @frequencia) = 1;

INSERT INTO qbx.FidelidadeSituacao (Fidelidade_Id, Obs, Usuario_Id, DataHoraRegistro)
SELECT r.Id, s.Obs, (SELECT MIN(IdUser) FROM qbx.Usuarios), TIMESTAMP('2025-01-02', s.Hora)
FROM qbx.Fidelidade r
JOIN (SELECT 'Sistema' AS Obs, '10:00' AS Hora, 0 AS SoConfirmada
      UNION ALL SELECT 'Confirmou o registro', '10:20', 1) AS s ON s.SoConfirmada = 0 OR r.Confirmado = 1
WHERE r.Id IN (@fidelidade, @upgrade)
  AND NOT EXISTS (SELECT 1 FROM qbx.FidelidadeSituacao x WHERE x.Fidelidade_Id = r.Id)
ORDER BY r.Id, s.Hora;

-- The wallet of CARLOS EDUARDO LIMA (created with the ticket management demo): the cashback of 20,00
-- spent on the demo sale, two unspent credits (one expiring in a week), one reversed and one whose
-- cashback was switched off; released, blocked and released again.
SET @carteira = (SELECT MIN(c.Id) FROM qbx.CarteiraDigital c
                  WHERE c.Pessoa_Id = (SELECT MIN(Id) FROM qbx.Pessoa WHERE Nome = 'CARLOS EDUARDO LIMA'));
UPDATE qbx.CarteiraDigitalItem i
JOIN qbx.CarteiraDigitalItemVendaPagamento l ON l.CarteiraDigitalItem_Id = i.Id
SET i.Utilizado = 'Pagamento', i.DataHoraRegistro = DATE_SUB(CURRENT_DATE, INTERVAL 20 DAY),
    i.DataValidade = DATE_ADD(CURRENT_DATE, INTERVAL 60 DAY)
WHERE i.CarteiraDigital_Id = @carteira AND i.Tipo = 'Cashback' AND i.Utilizado = 'Não';
INSERT INTO qbx.CarteiraDigitalItem (CarteiraDigital_Id, Tipo, Referencia_Id, Valor, DataHoraRegistro, Utilizado,
                                     DataValidade, Estornado)
SELECT @carteira, c.Tipo, c.Referencia, c.Valor, DATE_SUB(CURRENT_DATE, INTERVAL c.Dias DAY), 'Não',
       DATE_ADD(CURRENT_DATE, INTERVAL c.Validade DAY), c.Estornado
FROM (SELECT 'Cashback' AS Tipo, 4472 AS Referencia, 12.50 AS Valor, 10 AS Dias, 7 AS Validade, 0 AS Estornado
      UNION ALL SELECT 'Cashback', 4473, 8.30, 5, 90, 0
      UNION ALL SELECT 'Cashback', 4474, 15.00, 4, 90, 1
      UNION ALL SELECT 'Cashback', 4475, 6.00, 3, 90, 0) AS c
WHERE @carteira IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.CarteiraDigitalItem x WHERE x.CarteiraDigital_Id = @carteira
                                                            AND x.Referencia_Id = 4472)
ORDER BY c.Referencia;
INSERT INTO qbx.CarteiraDigitalItemCashBack (CarteiraDigitalItem_Id, Ativo)
SELECT i.Id, IF(i.Referencia_Id = 4475, 0, 1)
FROM qbx.CarteiraDigitalItem i
WHERE i.CarteiraDigital_Id = @carteira AND i.Tipo = 'Cashback'
  AND NOT EXISTS (SELECT 1 FROM qbx.CarteiraDigitalItemCashBack x WHERE x.CarteiraDigitalItem_Id = i.Id);
INSERT INTO qbx.CarteiraDigitalSituacao (CarteiraDigital_Id, Situacao, Usuario_Id, DataHoraRegistro, Obs)
SELECT @carteira, s.Situacao, (SELECT MIN(IdUser) FROM qbx.Usuarios), DATE_SUB(NOW(), INTERVAL s.Dias DAY), s.Obs
FROM (SELECT 'Normal' AS Situacao, 30 AS Dias, 'CARTEIRA CRIADA' AS Obs
      UNION ALL SELECT 'Bloqueado', 12, 'CONTESTAÇÃO DE COMPRA'
      UNION ALL SELECT 'Normal', 11, 'CONTESTAÇÃO RESOLVIDA') AS s
WHERE @carteira IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.CarteiraDigitalSituacao x WHERE x.CarteiraDigital_Id = @carteira)
ORDER BY s.Dias DESC;

-- Two voucher sales of today at Curitiba paid partly with points: one ticket of 80,00 with 35,00
-- in points, two tickets of 60,00 and 40,00 with 50,00 in points (the second ticket returned
-- for rebooking).
INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodOrig, CodDes, Tarifa, Seguro, Pedagio, TaxaEmb,
                           SitBilh, Venda, Hora, NomePass, Agencia, CodAgExt)
SELECT '00001', LPAD('VOUCHER', 10, ' '), LPAD('1', 5, ' '), v.Bilhete, '0011', '0010', v.Tarifa, 0, 0, 0,
       v.Situacao, CURRENT_DATE, v.Hora, 'CARLOS EDUARDO LIMA', '0011', '0011'
FROM (SELECT '0000007001' AS Bilhete, 80.00 AS Tarifa, 'N' AS Situacao, '09:40:00' AS Hora
      UNION ALL SELECT '0000007002', 60.00, 'N', '10:15:00'
      UNION ALL SELECT '0000007003', 40.00, 'D', '10:15:00') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Modelo = LPAD('VOUCHER', 10, ' ')
                                                  AND p.Bilhete = v.Bilhete)
ORDER BY v.Bilhete;
INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id)
SELECT 'Passagem', 1, CURRENT_DATE, CURRENT_DATE, '09:40:00', (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011')
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe b JOIN RoDaz.MVDQA50 m ON m.Id = b.MVDQA50_Id
                   WHERE m.Modelo = LPAD('VOUCHER', 10, ' ') AND m.Bilhete = '0000007001');
SET @venda_pontos = IF(ROW_COUNT() > 0, LAST_INSERT_ID(), NULL);
INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id)
SELECT @venda_pontos, m.Id
FROM RoDaz.MVDQA50 m
WHERE m.Codigo = '00001' AND m.Modelo = LPAD('VOUCHER', 10, ' ') AND m.Bilhete IN ('0000007001')
  AND @venda_pontos IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe b JOIN RoDaz.MVDQA50 x ON x.Id = b.MVDQA50_Id
                   WHERE x.Modelo = LPAD('VOUCHER', 10, ' ') AND x.Bilhete = '0000007001')
ORDER BY m.Bilhete;
INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id)
SELECT 'Passagem', 1, CURRENT_DATE, CURRENT_DATE, '10:15:00', (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011')
WHERE NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe b JOIN RoDaz.MVDQA50 m ON m.Id = b.MVDQA50_Id
                   WHERE m.Modelo = LPAD('VOUCHER', 10, ' ') AND m.Bilhete = '0000007002');
SET @venda_pontos = IF(ROW_COUNT() > 0, LAST_INSERT_ID(), NULL);
INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id)
SELECT @venda_pontos, m.Id
FROM RoDaz.MVDQA50 m
WHERE m.Codigo = '00001' AND m.Modelo = LPAD('VOUCHER', 10, ' ') AND m.Bilhete IN ('0000007002', '0000007003')
  AND @venda_pontos IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe b JOIN RoDaz.MVDQA50 x ON x.Id = b.MVDQA50_Id
                   WHERE x.Modelo = LPAD('VOUCHER', 10, ' ') AND x.Bilhete = '0000007002')
ORDER BY m.Bilhete;
INSERT INTO qbx.VendaPagamento (Venda_Id, Tipo, Valor)
SELECT b.Venda_Id, 'Pontos', IF(COUNT(*) = 1, 35.00, 50.00)
FROM qbx.VendaItemBPe b JOIN RoDaz.MVDQA50 m ON m.Id = b.MVDQA50_Id
WHERE m.Modelo = LPAD('VOUCHER', 10, ' ') AND m.Bilhete IN ('0000007001', '0000007002', '0000007003')
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaPagamento p WHERE p.Venda_Id = b.Venda_Id)
GROUP BY b.Venda_Id;
INSERT INTO qbx.transacaofidelidaderesgate (DataRegistro, Pessoa_Id, ReferenciaTipo, Referencia_Id, ValorTotal,
                                            TotalPontos, Sistema, transacao_id)
SELECT TIMESTAMP(CURRENT_DATE, '09:38:00'), (SELECT MIN(Id) FROM qbx.Pessoa WHERE Nome = 'CARLOS EDUARDO LIMA'),
       'Venda', p.Venda_Id, p.Valor, ROUND(p.Valor * 10), 'E-COMMERCE', CONCAT('DEMO-', p.Venda_Id)
FROM qbx.VendaPagamento p
WHERE p.Tipo = 'Pontos'
  AND p.Venda_Id IN (SELECT b.Venda_Id FROM qbx.VendaItemBPe b JOIN RoDaz.MVDQA50 m ON m.Id = b.MVDQA50_Id
                      WHERE m.Modelo = LPAD('VOUCHER', 10, ' ') AND m.Bilhete LIKE '000000700_')
  AND NOT EXISTS (SELECT 1 FROM qbx.transacaofidelidaderesgate r WHERE r.ReferenciaTipo = 'Venda'
                                                                  AND r.Referencia_Id = p.Venda_Id);
INSERT INTO qbx.DevolucaoPassagem (Numero, DataOperacao, Situacao, Confirmada, DevolucaoPassagemTipo_Id)
SELECT 7003, CURRENT_DATE, 'Normal', 1, 9
WHERE NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagem WHERE Numero = 7003 AND DevolucaoPassagemTipo_Id = 9);
INSERT INTO qbx.DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id)
SELECT d.Id, m.Id
FROM qbx.DevolucaoPassagem d
JOIN RoDaz.MVDQA50 m ON m.Modelo = LPAD('VOUCHER', 10, ' ') AND m.Bilhete = '0000007003'
WHERE d.Numero = 7003 AND d.DevolucaoPassagemTipo_Id = 9
  AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemItem x WHERE x.DevolucaoPassagem_Id = d.Id);

-- The loyalty rules, the wallet and the two reports for the administrator and the ticket office.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniProgramaFidelidade' AS ObjName UNION ALL SELECT 'mniCadCarteiraDigital'
            UNION ALL SELECT 'mniRelPontosFidelidade' UNION ALL SELECT 'mniRelCreditosCashbackEcommerce') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The settings of the statements: the digital agency's section, the first day of the customers'
-- purchase history and the payment plan that is cash.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'AgenciaDigitalSeccionamento' AS Nome, '4000' AS Valor,
             'Código do seccionamento da agência digital (televendas e internet)' AS Descricao
      UNION ALL SELECT 'HistoricoComprasClienteInicio', '2017-09-04',
             'Início do histórico de compras dos clientes (aaaa-mm-dd)'
      UNION ALL SELECT 'PlanoPagamentoDinheiro', '10', 'Plano de pagamento em dinheiro') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro x WHERE x.Nome = p.Nome);

-- The digital agency (section 4000, tele-sales and internet desk) with its attendants PATRÍCIA
-- ALVES and RENATO DIAS: the notifications of the three kinds of the last days, their confirmed
-- tele-sales (one with a return trip, one contested), internet vouchers with their payments, seat
-- reservations in each state, abandoned carts, sign-up e-mails sent again and identified
-- customers' tickets of the last two months, so that the indicators, the attendance, the purchase
-- behaviour, the carts, the confirmations and the completeness statements show rows for today.
-- The digital agency is a desk of no town: it has no locality, so the agencies of a state never
-- take it.
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT '4000', 'AGÊNCIA DIGITAL', 'Agência', NULL
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento WHERE Codigo = '4000');
SET @agenciaDigital = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '4000');

INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, eFuncionario)
SELECT 'Fisica', a.Nome, a.Usual, 1
FROM (SELECT 'PATRÍCIA ALVES' AS Nome, 'PATRÍCIA' AS Usual UNION ALL SELECT 'RENATO DIAS', 'RENATO') AS a
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = a.Nome AND p.eFuncionario = 1);
INSERT INTO qbx.PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD, Ativo)
SELECT p.Id, a.Codigo, a.ZVD, 1
FROM (SELECT 'PATRÍCIA ALVES' AS Nome, '0401' AS Codigo, '000401' AS ZVD
      UNION ALL SELECT 'RENATO DIAS', '0402', '000402') AS a
JOIN qbx.Pessoa p ON p.Nome = a.Nome AND p.eFuncionario = 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario f WHERE f.Codigo = a.Codigo);
SET @patricia = (SELECT Pessoa_Id FROM qbx.PessoaFuncionario WHERE Codigo = '0401');
SET @renato = (SELECT Pessoa_Id FROM qbx.PessoaFuncionario WHERE Codigo = '0402');
SET @ana = (SELECT MIN(Id) FROM qbx.Pessoa WHERE Nome = 'ANA PAULA SOUZA');
SET @jose = (SELECT MIN(Id) FROM qbx.Pessoa WHERE Nome = 'JOSÉ ANTÔNIO RIBEIRO');

INSERT INTO qbx.AgenciaVirtualEmail (Protocolo, DataHoraRegistro)
SELECT n.Protocolo, TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL n.Dias DAY), '09:30')
FROM (SELECT '1-DEMO-0001' AS Protocolo, 0 AS Dias UNION ALL SELECT '1-DEMO-0002', 0 UNION ALL SELECT '1-DEMO-0003', 0
      UNION ALL SELECT '2-DEMO-0004', 0 UNION ALL SELECT '2-DEMO-0005', 1 UNION ALL SELECT '3-DEMO-0006', 0
      UNION ALL SELECT '3-DEMO-0007', 0 UNION ALL SELECT '3-DEMO-0008', 2) AS n
WHERE NOT EXISTS (SELECT 1 FROM qbx.AgenciaVirtualEmail x WHERE x.Protocolo LIKE '%-DEMO-%');

-- Tele-sales of today: Patrícia's dark sale Curitiba-Ponta Grossa and back (the return line on a
-- ticket going back), her rejected sale contested by the card holder; Renato's abandoned-cart
-- sale and a sale without protocol. Numbers 94001 on.
INSERT INTO qbx.Alp (Numero, Tipo, Confirmada, Contestada, DataRegistro, HoraRegistro, AgenciaVirtualProtocolo,
                     Pessoa_Id_AgenteEmitente, Pessoa_Id_Cliente, Seccionamento_Id_AgenciaEmitente,
                     Seccionamento_Id_AgenciaDestino)
SELECT t.Numero, 'Televenda', 1, t.Contestada, CURRENT_DATE, '10:00', t.Protocolo,
       IF(t.Agente = 1, @patricia, @renato), @ana, @agenciaDigital, @agenciaDigital
FROM (SELECT 94001 AS Numero, '1-DEMO-0001' AS Protocolo, 0 AS Contestada, 1 AS Agente
      UNION ALL SELECT 94002, '2-DEMO-0004', 1, 1 UNION ALL SELECT 94003, '3-DEMO-0006', 0, 2
      UNION ALL SELECT 94004, NULL, 0, 2) AS t
WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp a WHERE a.Tipo = 'Televenda' AND a.Numero = t.Numero);
INSERT INTO qbx.AlpPassagem (ALP_Id, Quantidade, Tarifa, Seguro, TaxaEmbarque, Seccionamento_Id_Origem,
                             Seccionamento_Id_Destino)
SELECT a.Id, l.Quantidade, l.Tarifa, 1.50, 4.25, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = l.Origem),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = l.Destino)
FROM (SELECT 94001 AS Numero, 2 AS Quantidade, 68.90 AS Tarifa, '0011' AS Origem, '0010' AS Destino
      UNION ALL SELECT 94001, 2, 68.90, '0010', '0011' UNION ALL SELECT 94002, 1, 68.90, '0011', '0010'
      UNION ALL SELECT 94003, 3, 45.00, '0011', '0012' UNION ALL SELECT 94004, 1, 68.90, '0011', '0010') AS l
JOIN qbx.Alp a ON a.Tipo = 'Televenda' AND a.Numero = l.Numero
WHERE NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem x WHERE x.ALP_Id = a.Id);

-- Vouchers sold on the internet today through the digital agency: one paid (its last web
-- transaction confirmed after a denied one), one abandoned at the payment.
INSERT INTO qbx.Alp (Numero, Tipo, Confirmada, DataRegistro, HoraRegistro, Pessoa_Id_AgenteEmitente, Pessoa_Id_Cliente,
                     Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino, Pessoa_Nome_Destino)
SELECT t.Numero, 'Internet', t.Confirmada, CURRENT_DATE, '11:00', @renato, @jose, @agenciaDigital,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'), 'JOSÉ ANTÔNIO RIBEIRO'
FROM (SELECT 94101 AS Numero, 1 AS Confirmada UNION ALL SELECT 94102, 0) AS t
WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp a WHERE a.Tipo = 'Internet' AND a.Numero = t.Numero);
INSERT INTO qbx.AlpPassagem (ALP_Id, Quantidade, Tarifa, Seguro, TaxaEmbarque, Seccionamento_Id_Origem,
                             Seccionamento_Id_Destino)
SELECT a.Id, 1, 68.90, 1.50, 4.25, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010')
FROM qbx.Alp a
WHERE a.Tipo = 'Internet' AND a.Numero IN (94101, 94102)
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem x WHERE x.ALP_Id = a.Id);
INSERT INTO qbx.AlpTransacaoWeb (ALP_Id, Situacao, Valor, DataHoraRegistro)
SELECT a.Id, w.Situacao, 74.65, TIMESTAMP(CURRENT_DATE, w.Hora)
FROM (SELECT 94101 AS Numero, 'NEG' AS Situacao, '11:01' AS Hora UNION ALL SELECT 94101, 'CON', '11:03'
      UNION ALL SELECT 94102, 'ABA', '11:05') AS w
JOIN qbx.Alp a ON a.Tipo = 'Internet' AND a.Numero = w.Numero
WHERE NOT EXISTS (SELECT 1 FROM qbx.AlpTransacaoWeb x WHERE x.ALP_Id = a.Id AND x.Situacao = w.Situacao)
ORDER BY a.Id, w.Hora;

-- The legacy tickets of the digital agency: the return ticket of the round trip, and seat
-- reservations of Patrícia (operator 000401) and of the web (no employee) open, expired,
-- cancelled, replaced and confirmed.
INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb, Sentido,
                           Venda, Hora, Viagem, HorPart, TipoBilh, SitBilh, Operador, Tarifa, NomePass)
SELECT '00001', '       BPR', '    1', r.Bilhete, '4000', '00100', r.Emb, r.Des, r.Emb, r.Des, r.Sentido, CURRENT_DATE,
       '10:00', DATE_ADD(CURRENT_DATE, INTERVAL r.Dias DAY), r.Hora, r.Tipo, r.Sit, r.Operador, 68.90, 'ANA PAULA SOUZA'
FROM (SELECT '0000094001' AS Bilhete, '0010' AS Emb, '0011' AS Des, '2' AS Sentido, 3 AS Dias, '14:00' AS Hora,
             '01' AS Tipo, 'N' AS Sit, '000401' AS Operador
      UNION ALL SELECT '0000094011', '0011', '0010', '1', 5, '08:00', '04', 'N', '000401'
      UNION ALL SELECT '0000094012', '0011', '0010', '1', 6, '08:00', '04', 'N', '000401'
      UNION ALL SELECT '0000094013', '0011', '0010', '1', -1, '08:00', '04', 'N', '000401'
      UNION ALL SELECT '0000094014', '0011', '0010', '1', 5, '08:00', '04', 'C', '000401'
      UNION ALL SELECT '0000094015', '0011', '0010', '1', 5, '08:00', '04', 'S', '000401'
      UNION ALL SELECT '0000094016', '0011', '0010', '1', 5, '08:00', '04', 'S', '000401'
      UNION ALL SELECT '0000094017', '0011', '0010', '1', 4, '18:00', '04', 'N', 'WEB') AS r
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 m WHERE m.Codigo = '00001' AND m.Bilhete = r.Bilhete
                                                 AND m.Modelo = '       BPR');
INSERT INTO qbx.AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id)
SELECT p.Id, m.Id
FROM qbx.Alp a
JOIN qbx.AlpPassagem p ON p.ALP_Id = a.Id AND p.Seccionamento_Id_Origem = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010')
JOIN RoDaz.MVDQA50 m ON m.Codigo = '00001' AND m.Modelo = '       BPR' AND m.Bilhete = '0000094001'
WHERE a.Tipo = 'Televenda' AND a.Numero = 94001
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagemEmitida x WHERE x.MVDQA50_Id = m.Id);
-- One of the replaced reservations was confirmed into the round trip's return ticket.
INSERT INTO qbx.PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
SELECT r.Id, e.Id, 3
FROM RoDaz.MVDQA50 r
JOIN RoDaz.MVDQA50 e ON e.Codigo = '00001' AND e.Modelo = '       BPR' AND e.Bilhete = '0000094001'
WHERE r.Codigo = '00001' AND r.Modelo = '       BPR' AND r.Bilhete = '0000094015'
  AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo x WHERE x.Passagem_Id_Principal = r.Id);

-- Identified customers' tickets of the last two months at the Curitiba station, sold through one
-- BP-e sale: ANA PAULA SOUZA often, JOSÉ ANTÔNIO RIBEIRO twice; some with a phone typed.
INSERT INTO qbx.Venda (Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id, Sistema)
SELECT 'Passagem', 1, CURRENT_DATE, CURRENT_DATE, '09:00', (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0011'),
       'Marketing demo'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Venda WHERE Sistema = 'Marketing demo');
SET @vendaMarketing = (SELECT MIN(Id) FROM qbx.Venda WHERE Sistema = 'Marketing demo');
INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb, Sentido,
                           Venda, Hora, Viagem, HorPart, TipoBilh, SitBilh, Tarifa, TaxaEmb, Seguro, NomePass, Fone)
SELECT '00001', '       BPR', '    1', c.Bilhete, '0011', '00100', '0011', '0010', '0011', '0010', '1',
       DATE_SUB(CURRENT_DATE, INTERVAL c.Vendido DAY), '11:15', DATE_ADD(CURRENT_DATE, INTERVAL c.Viaja DAY), '07:30',
       '01', 'N', 68.90, 4.25, 1.50, c.Passageiro, c.Fone
FROM (SELECT '0000095001' AS Bilhete, 58 AS Vendido, -55 AS Viaja, 'ANA PAULA SOUZA' AS Passageiro, NULL AS Fone
      UNION ALL SELECT '0000095002', 40, -38, 'ANA PAULA SOUZA', NULL
      UNION ALL SELECT '0000095003', 20, -12, 'ANA PAULA SOUZA', '41999990001'
      UNION ALL SELECT '0000095004', 2, 3, 'ANA PAULA SOUZA', NULL
      UNION ALL SELECT '0000095005', 0, 6, 'ANA PAULA SOUZA', NULL
      UNION ALL SELECT '0000095006', 30, 0, 'JOSÉ ANTÔNIO RIBEIRO', NULL
      UNION ALL SELECT '0000095007', 1, 10, 'JOSÉ ANTÔNIO RIBEIRO', '41999990002'
      UNION ALL SELECT '0000095008', 0, 2, 'PASSAGEIRO SEM CADASTRO', NULL) AS c
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 m WHERE m.Codigo = '00001' AND m.Modelo = '       BPR'
                                                 AND m.Bilhete = c.Bilhete);
INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Pessoa_Id, DataHoraGravacao)
SELECT m.Id, IF(m.NomePass = 'ANA PAULA SOUZA', @ana, @jose), TIMESTAMP(m.Venda, m.Hora)
FROM RoDaz.MVDQA50 m
WHERE m.Codigo = '00001' AND m.Modelo = '       BPR' AND m.Bilhete BETWEEN '0000095001' AND '0000095007'
  AND NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50Complemento x WHERE x.MVDQA50_Id = m.Id);
INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id)
SELECT @vendaMarketing, m.Id
FROM RoDaz.MVDQA50 m
WHERE m.Codigo = '00001' AND m.Modelo = '       BPR' AND m.Bilhete BETWEEN '0000095001' AND '0000095008'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe x WHERE x.MVDQA50_Id = m.Id);
-- Carts left on today's trip of line 00100: ANA two seats in one e-mail (won back by the tele-sale
-- 94001), JOSÉ one seat reported twice.
INSERT INTO qbx.CarrinhoAbandonado (Pessoa_Id, Viagem_Id, Embarque, Desembarque, Valor, ChaveEmail, SegundoEnvio,
                                    DataHoraGravacao, ALP_ID)
SELECT c.Pessoa, (SELECT MIN(v.Id) FROM qbx.Viagem v JOIN qbx.Horario h ON h.Id = v.Horario_Id
                   JOIN qbx.Linha l ON l.Id = h.Linha_Id WHERE l.Codigo = '00100' AND v.DataSaida >= CURRENT_DATE),
       '0011', '0010', 68.90, c.Chave, c.Segundo, TIMESTAMP(CURRENT_DATE, c.Hora), c.Alp
FROM (SELECT @ana AS Pessoa, 'DEMO-K1' AS Chave, 0 AS Segundo, '08:10' AS Hora,
             (SELECT Id FROM qbx.Alp WHERE Tipo = 'Televenda' AND Numero = 94001) AS Alp
      UNION ALL SELECT @ana, 'DEMO-K1', 0, '08:11', (SELECT Id FROM qbx.Alp WHERE Tipo = 'Televenda' AND Numero = 94001)
      UNION ALL SELECT @jose, 'DEMO-K2', 1, '08:30', NULL) AS c
WHERE c.Pessoa IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.CarrinhoAbandonado x WHERE x.ChaveEmail LIKE 'DEMO-%');

-- Sign-up e-mails sent again: ANA's account confirmed (with her promotional code), a new address
-- not yet confirmed, and one sent once, which the statement leaves out.
INSERT INTO qbx.PessoaFidelidade (Pessoa_Id, PromoCodeOrigem)
SELECT @ana, 'VERAO2026' WHERE @ana IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFidelidade WHERE Pessoa_Id = @ana);
INSERT INTO qbx.TransacaoFidelidadeEmail (Email, Tentativas, DataHoraRegistro, RedisJsonData)
SELECT e.Email, e.Tentativas, TIMESTAMP(DATE_SUB(CURRENT_DATE, INTERVAL e.Dias DAY), '20:00'), e.Json
FROM (SELECT 'ana.souza@exemplo.com.br' AS Email, 2 AS Tentativas, 3 AS Dias,
             '{"name": "Ana Paula Souza", "phone": "41999990001", "origin_promo_code": "VERAO2026", "campaign_create_update_by_qrcode": false}' AS Json
      UNION ALL SELECT 'marcos.lima@exemplo.com.br', 3, 1,
             '{"origin_promo_code": "QRCODE-RODOVIARIA", "phone": "41988880000", "name": "Marcos Lima", "campaign_create_update_by_qrcode": true}'
      UNION ALL SELECT 'uma.vez@exemplo.com.br', 1, 1, '{"name": "Uma Vez"}') AS e
WHERE NOT EXISTS (SELECT 1 FROM qbx.TransacaoFidelidadeEmail x WHERE x.Email = e.Email);

-- The digital-agency and marketing statements for the administrator and the ticket office.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniDemoIndicadoresAgenciaDigital' AS ObjName UNION ALL SELECT 'mniAgenciaDigitalDemonstrativoAtendimentos'
            UNION ALL SELECT 'mniRelComportamentoComprasCliente'
            UNION ALL SELECT 'mniRelCarrinhoAbandonadoEcommerce' UNION ALL SELECT 'mniRelConfirmacaoConta'
            UNION ALL SELECT 'mniRelEstatisticasDadosPassageiro') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
