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
