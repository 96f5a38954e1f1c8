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
