-- The demo operator's system parameters of the start-up: where updates are published (no version
-- is published, so the update check finds nothing to install).
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'UrlBaseAtualizacaoRetaguarda', 'https://atualizacao.operador-demo.com.br/retaguarda',
       'Endereço base dos pacotes de atualização do programa'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'UrlBaseAtualizacaoRetaguarda');

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'NomeArquivoZipAtualizacaoRetaguarda', 'Retaguarda.zip', 'Nome do pacote de atualização do programa'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'NomeArquivoZipAtualizacaoRetaguarda');

-- The parameters the main window reads: no parcel module, no loyalty programme, no telemetry
-- service and no terminal servers in the demo.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'HabilitarModuloEncomendasExpress' AS Nome, 'N' AS Valor, 'Habilita o módulo de encomendas expressas' AS Descricao
      UNION ALL SELECT 'HabilitarProgramaFidelidade', 'N', 'Habilita o programa de fidelidade'
      UNION ALL SELECT 'QBXServicesWS', '', 'Endereço do serviço de telemetria'
      UNION ALL SELECT 'ListaTS', '', 'Computadores que são servidores de terminais') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);
