-- The demo operator's trip motives, and the parameter naming the card-terminal program of the
-- payment step: empty here; scripts/run points it at the built card-terminal simulator.
INSERT INTO qbx.ViagemMotivoTipo (Codigo, Descricao)
SELECT m.Codigo, m.Descricao
FROM (SELECT '01' AS Codigo, 'Lazer' AS Descricao
      UNION ALL SELECT '02', 'Trabalho'
      UNION ALL SELECT '03', 'Estudo'
      UNION ALL SELECT '04', 'Saúde'
      UNION ALL SELECT '05', 'Acompanhante') AS m
WHERE NOT EXISTS (SELECT 1 FROM qbx.ViagemMotivoTipo WHERE ViagemMotivoTipo.Codigo = m.Codigo);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'SistemaConfPassagem', '', 'Programa de recebimento por cartão (TEF) e seus argumentos'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'SistemaConfPassagem');

-- Tickets and reservations on tomorrow's trip of line 00100 (written once, on the first start):
-- seat 20 sold to Curitiba and again from there, seat 21 for the whole way, an elderly gratuity
-- from Curitiba to Joinville and two reservations over those stretches.
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD(v.Modelo, 10, ' '), LPAD(v.Serie, 5, ' '), v.Bilhete, v.Agencia, '00100', v.Embarque,
       v.Desembarque, v.Embarque, v.Desembarque, '1', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY),
       DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', v.Partida, v.Poltrona, '1', v.Tipo, '03', v.Tarifa, v.Nome,
       v.Documento, 'N'
FROM (SELECT 'BPR' AS Modelo, '1' AS Serie, '0000900001' AS Bilhete, '0010' AS Agencia, '0010' AS Embarque,
             '0011' AS Desembarque, '07:00' AS Partida, '20' AS Poltrona, '00' AS Tipo, 62.40 AS Tarifa,
             'ANA PEREIRA' AS Nome, '4.512.330-1' AS Documento
      UNION ALL SELECT 'BPR', '1', '0000900002', '0011', '0011', '0017', '08:55', '20', '00', 189.90, 'BRUNO COSTA', '7.120.845-9'
      UNION ALL SELECT 'BPR', '1', '0000900003', '0010', '0010', '0017', '07:00', '21', '00', 231.70, 'CARLA MENDES', '9.845.112-0'
      UNION ALL SELECT 'BPR', '1', '0000900004', '0011', '0011', '0014', '08:55', '22', '11', 0.00, 'DIRCEU ALVES', '1.204.667-3'
      UNION ALL SELECT 'RESERVA', '99999', '0000900005', '0011', '0012', '0016', '10:05', '23', '00', 165.30, 'ELISA SANTOS', '8.331.902-4'
      UNION ALL SELECT 'RESERVA', '99999', '0000900006', '0014', '0014', '0017', '11:55', '24', '00', 88.20, 'FÁBIO LIMA', '6.778.015-2') AS v
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = v.Bilhete)
ORDER BY v.Bilhete;

-- The fare class each sale applied to its ticket, for "Relatórios › Outros › Relatórios ›
-- Relatório de classes tarifárias" (written once, on the first start): the light and standard
-- classes of the current season on two of today's tickets, and the premium one on a ticket sold
-- yesterday for yesterday's trip, which the report shows with its dates as they open.
INSERT INTO qbx.TipoBilhete (Codigo, Descricao)
SELECT '00', 'Normal'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete WHERE Codigo = '00');

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,
                           NomePass, NumDoc, SitBilh)
SELECT '00001', '00001', LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), '0000900007', '0010', '00100', '0010', '0014', '0010',
       '0014', '1', DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY),
       DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '07:00', '07:00', '30', '1', '00', '03', 143.60, 'GABRIELA ROCHA',
       '3.908.441-7', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 p WHERE p.Codigo = '00001' AND p.Bilhete = '0000900007');

INSERT INTO qbx.ClasseTarifariaPassagem (Passagem_Id, ClasseTarifaria_Id, Tipo, Percentual, ValorAcrescimo,
                                         DataHoraRegistro)
SELECT p.Id, c.Id, v.Tipo, v.Percentual, ROUND(p.Tarifa * v.Percentual / 100, 2),
       ADDTIME(CAST(p.Venda AS DATETIME), v.Hora)
FROM (SELECT '0000900001' AS Bilhete, 'Light' AS Tipo, 5.0000 AS Percentual, '09:12:00' AS Hora
      UNION ALL SELECT '0000900003', 'Standard', 10.0000, '10:47:00'
      UNION ALL SELECT '0000900007', 'Premium', 20.0000, '16:05:00') AS v
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Bilhete = v.Bilhete
JOIN qbx.ClasseTarifaria c ON c.Descricao = 'TEMPORADA ATUAL'
WHERE NOT EXISTS (SELECT 1 FROM qbx.ClasseTarifariaPassagem x WHERE x.Passagem_Id = p.Id);
