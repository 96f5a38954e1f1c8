-- The demo operator's system parameters of the start-up: where updates are published (no version
-- is published, so the update check finds nothing to install).
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'UrlBaseAtualizacaoRetaguarda', 'https://atualizacao.operador-demo.com.br/retaguarda',
       'Endereço base dos pacotes de atualização do programa'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'UrlBaseAtualizacaoRetaguarda');

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'NomeArquivoZipAtualizacaoRetaguarda', 'Retaguarda.zip', 'Nome do pacote de atualização do programa'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'NomeArquivoZipAtualizacaoRetaguarda');
