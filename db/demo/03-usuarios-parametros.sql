-- The demo's parameter registry, user registry and section groups: the fixed parameter types,
-- a classification released to users and one that is not, parameters of several types (a list
-- of section codes, a yes/no, a date, one limited to the head office, a secret key), a few
-- sections in two states with two groups, the head-office profile delegable by the
-- administrator, and some rights history, so that each screen opens on real rows.
INSERT INTO qbx.ParametroTipo (Id, Descricao)
SELECT t.Id, t.Descricao FROM (
    SELECT 0 AS Id, 'Texto' AS Descricao UNION ALL SELECT 1, 'Texto livre' UNION ALL SELECT 2, 'Número inteiro'
    UNION ALL SELECT 3, 'Número (somente dígitos)' UNION ALL SELECT 4, 'Número decimal' UNION ALL SELECT 5, 'Valor monetário'
    UNION ALL SELECT 6, 'Data' UNION ALL SELECT 7, 'Hora' UNION ALL SELECT 8, 'Sim/Não (1 ou 0)'
    UNION ALL SELECT 9, 'Sim/Não (S ou N)' UNION ALL SELECT 10, 'Lista de empresas'
    UNION ALL SELECT 11, 'Lista de seccionamentos' UNION ALL SELECT 12, 'Lista de linhas'
    UNION ALL SELECT 13, 'Lista de categorias' UNION ALL SELECT 14, 'Lista de tipos de bilhete'
    UNION ALL SELECT 15, 'E-mail' UNION ALL SELECT 16, 'Lista de UFs' UNION ALL SELECT 17, 'Lista de modelos de passagem'
) AS t
WHERE NOT EXISTS (SELECT 1 FROM qbx.ParametroTipo WHERE ParametroTipo.Id = t.Id);

INSERT INTO qbx.ParametroClassificacao (Descricao, DisponivelUsuario)
SELECT c.Descricao, c.Disponivel FROM (
    SELECT 'Vendas' AS Descricao, 1 AS Disponivel UNION ALL SELECT 'Sistema', 0
) AS c
WHERE NOT EXISTS (SELECT 1 FROM qbx.ParametroClassificacao WHERE ParametroClassificacao.Descricao = c.Descricao);

-- Sections of the demo beside the head office, in Curitiba and Ponta Grossa (PR): agencies in
-- town, apart from the bus stations of the demo line (0010 and 0011), whose names they once took.
-- Ponta Grossa is not registered yet on a first load: its agency takes the city in 05-places.
UPDATE qbx.Seccionamento s
  JOIN (SELECT '0002' AS Codigo, 'Rodoviária de Curitiba' AS Antigo, 'Agência Rua XV' AS Nome
        UNION ALL SELECT '0004', 'Rodoviária de Ponta Grossa', 'Agência Centro de Ponta Grossa') AS v
    ON v.Codigo = s.Codigo AND v.Antigo = s.Nome
   SET s.Nome = v.Nome;
INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT s.Codigo, s.Nome, 'Agência', (SELECT MIN(Id) FROM qbx.Localidade WHERE Nome = s.Cidade)
FROM (SELECT '0002' AS Codigo, 'Agência Rua XV' AS Nome, 'Curitiba' AS Cidade
      UNION ALL SELECT '0003', 'Agência Boqueirão', 'Curitiba'
      UNION ALL SELECT '0004', 'Agência Centro de Ponta Grossa', 'PONTA GROSSA') AS s
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento WHERE Seccionamento.Codigo = s.Codigo);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao, ParametroClassificacao_ID, ParametroTipo_ID, DisponivelUsuario, AceitaLista)
SELECT p.Nome, p.Valor, p.Descricao, (SELECT MIN(Id) FROM qbx.ParametroClassificacao WHERE Descricao = p.Classe),
       p.Tipo, p.Disponivel, p.Lista
FROM (SELECT 'AgenciasVendaAntecipada' AS Nome, '0002,0003' AS Valor,
             'Agências que vendem passagens com antecedência' AS Descricao, 'Vendas' AS Classe, 11 AS Tipo,
             1 AS Disponivel, 1 AS Lista
      UNION ALL SELECT 'ImprimirComprovanteCartao', '1', 'Imprime o comprovante do cartão na venda', 'Vendas', 8, 1, 0
      UNION ALL SELECT 'DataInicioPromocao', '01/12/2025', 'Início da promoção de fim de ano', 'Vendas', 6, 1, 0
      UNION ALL SELECT 'MensagemRodapeMatriz', 'Obrigado pela preferência', 'Rodapé do bilhete, só na matriz', 'Sistema', 0, 0, 0
      UNION ALL SELECT 'usuarioPerfilOrvitaParceirosDefault', '1', 'Perfil dos usuários na plataforma de parceiros', 'Sistema', 2, 0, 0
      UNION ALL SELECT 'DiasVencimentoTituloDuvidoso', '60', 'Dias de atraso a partir dos quais o título é duvidoso', 'Sistema', 2, 0, 0
) AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

INSERT INTO qbx.ParametroSeccionamento (Parametro_Id, Seccionamento_Id)
SELECT p.Id, s.Id FROM qbx.Parametro p JOIN qbx.Seccionamento s ON s.Codigo = '0001'
WHERE p.Nome = 'MensagemRodapeMatriz'
  AND NOT EXISTS (SELECT 1 FROM qbx.ParametroSeccionamento ps WHERE ps.Parametro_Id = p.Id);

-- The account platform's key is a secret: screens show it masked and the audit keeps no copy.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao, Secreto)
SELECT 'ApiOrvitaAccount_Authorization', '', 'Valor do cabeçalho Authorization da API da plataforma de contas', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'ApiOrvitaAccount_Authorization');
UPDATE qbx.Parametro SET Secreto = 1 WHERE Nome = 'ApiOrvitaAccount_Authorization';

INSERT INTO qbx.GrupoSeccionamento (Descricao)
SELECT g.Descricao FROM (SELECT 'Curitiba' AS Descricao UNION ALL SELECT 'Paraná') AS g
WHERE NOT EXISTS (SELECT 1 FROM qbx.GrupoSeccionamento WHERE GrupoSeccionamento.Descricao = g.Descricao);
INSERT INTO qbx.GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id)
SELECT g.Id, s.Id FROM qbx.GrupoSeccionamento g JOIN qbx.Seccionamento s ON s.Codigo IN ('0001', '0002', '0003')
WHERE g.Descricao = 'Curitiba'
  AND NOT EXISTS (SELECT 1 FROM qbx.GrupoSeccionamentoItem i WHERE i.GrupoSeccionamento_Id = g.Id AND i.Seccionamento_Id = s.Id);
INSERT INTO qbx.UsuarioGrupoSeccionamento (Usuario_Id, GrupoSeccionamento_Id)
SELECT 3, g.Id FROM qbx.GrupoSeccionamento g
WHERE g.Descricao = 'Curitiba'
  AND NOT EXISTS (SELECT 1 FROM qbx.UsuarioGrupoSeccionamento u WHERE u.Usuario_Id = 3 AND u.GrupoSeccionamento_Id = g.Id);
