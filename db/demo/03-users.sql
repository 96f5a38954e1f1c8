-- The demo operator's people, head office and users: the operating company, its head-office
-- section in Curitiba with a contract in force, the parameters the login reads, a profile
-- "Bilheteria" with one ordinary user, and the profile "Administração" of the initial
-- administrator "Admin", which the program itself creates at its first start with the password
-- scripts/run configures (99-administrador.sql gives it what the demo has for it).
INSERT INTO qbx.Pais (Nome, Sigla)
SELECT 'Brasil', 'BR' WHERE NOT EXISTS (SELECT 1 FROM qbx.Pais WHERE Sigla = 'BR');
INSERT INTO qbx.UF (Sigla, Nome, Pais_Id, CodigoIBGE)
SELECT 'PR', 'Paraná', (SELECT Id FROM qbx.Pais WHERE Sigla = 'BR'), '41'
WHERE NOT EXISTS (SELECT 1 FROM qbx.UF WHERE Sigla = 'PR');
INSERT INTO qbx.Localidade (Nome, UF_Id, FusoHorario, CodigoIBGE)
SELECT 'Curitiba', (SELECT Id FROM qbx.UF WHERE Sigla = 'PR'), 0, '4106902'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Localidade WHERE CodigoIBGE = '4106902');

-- Company codes have five digits, as the code look-ups fill them; an older demo had "001".
UPDATE qbx.PessoaEmpresa SET Codigo = '00001' WHERE Codigo = '001';
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual)
SELECT 'Juridica', 'Viação ZoriDiruvi Ltda.', 'ZoriDiruvi'
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaEmpresa WHERE Codigo = '00001');
INSERT INTO qbx.PessoaEmpresa (Pessoa_Id, Codigo)
SELECT (SELECT MAX(Id) FROM qbx.Pessoa WHERE Nome = 'Viação ZoriDiruvi Ltda.'), '00001'
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaEmpresa WHERE Codigo = '00001');

INSERT INTO qbx.Seccionamento (Codigo, Nome, Tipo, Localidade_Id)
SELECT '0001', 'Matriz', 'Administração', (SELECT Id FROM qbx.Localidade WHERE CodigoIBGE = '4106902')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Seccionamento WHERE Codigo = '0001');
INSERT INTO qbx.SeccionamentoContrato (Seccionamento_Id, Numero, DataInicial, DataFinal, Situacao)
SELECT (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'), 'MATRIZ-2024', '2024-01-01', '2099-12-31', 'Ativo'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoContrato WHERE Numero = 'MATRIZ-2024');
INSERT INTO qbx.SeccionamentoSituacao (Seccionamento_Id, Situacao, Obs)
SELECT (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'), 'Normal', 'Abertura'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoSituacao
                  WHERE Seccionamento_Id = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'));

-- What the login and the main window read.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao FROM (
    SELECT 'TempoBloquearAcesso' AS Nome, '60' AS Valor, 'Dias sem acesso até o bloqueio do usuário' AS Descricao
    UNION ALL SELECT 'TempoBloquearAcessoExtra', '0', 'Dias a mais sem acesso nos setores com tempo extra'
    UNION ALL SELECT 'TempoVencSenha', '90', 'Dias de validade da senha'
    UNION ALL SELECT 'TempoVencSenhaTerceiros', '30', 'Dias a mais de validade da senha nas agências terceirizadas'
    UNION ALL SELECT 'PrazoLimiteEmDiasParaAcessoTerceiroVencido', '0', 'Dias de acesso após o fim do contrato'
    UNION ALL SELECT 'ListaTS', '', 'Servidores de terminal'
    UNION ALL SELECT 'HabilitarModuloEncomendasExpress', 'N', 'Módulo de encomendas'
    UNION ALL SELECT 'HabilitarProgramaFidelidade', 'N', 'Programa de fidelidade'
    UNION ALL SELECT 'QBXServicesWS', '', 'Servidor de telemetria'
) AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- The profiles and their rights (changing one's own password, the help menu with the version
-- history and the exit; each demo file adds the rights of its screens to both), and an ordinary user at the head office. The user has no password yet: an
-- administrator gives it one. The administrator's profile is user 1, which the program never
-- takes (it numbers new users after the largest).
INSERT INTO qbx.Usuarios (IdUser, Nome, Login, Tipo, Perfil)
SELECT 2, 'Bilheteria', '', 'P', 0 WHERE NOT EXISTS (SELECT 1 FROM qbx.Usuarios WHERE IdUser = 2);
INSERT INTO qbx.Usuarios (IdUser, Nome, Login, Tipo, Perfil)
SELECT 1, 'Administração', '', 'P', 0 WHERE NOT EXISTS (SELECT 1 FROM qbx.Usuarios WHERE IdUser = 1);
INSERT IGNORE INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT p.IdUser, 'VRNQ', o.ObjName
FROM (SELECT 1 AS IdUser UNION ALL SELECT 2) AS p
CROSS JOIN (SELECT 'mnuFerramentas' AS ObjName UNION ALL SELECT 'mniSistema' UNION ALL SELECT 'mnuUsuariosdoSistema'
            UNION ALL SELECT 'mniTrocaSenha' UNION ALL SELECT 'mnuAJuda' UNION ALL SELECT 'mniHistoricoVersoes'
            UNION ALL SELECT 'mniSobre' UNION ALL SELECT 'mniSair') AS o;
INSERT INTO qbx.Usuarios (IdUser, Nome, Login, Tipo, Perfil, Email, Seccionamento_Id)
SELECT 3, 'Maria da Silva', 'MARIA', 'U', 2, 'maria@operador-demo.com.br', (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Usuarios WHERE IdUser = 3);

-- ---------------------------------------------------------------------------------------------
-- The administration tools of "Ferramentas": audit rows of the demo's own registries with the
-- descriptions of two of its tables, the system log of the demo logins, the head office's
-- point-of-sale terminals with their situations, and the systems with their modules, versions
-- and release notes. The menu items go to the administrator's profile.
-- ---------------------------------------------------------------------------------------------
INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, HoraOperacao, Usuario)
SELECT v.Operacao, v.Entidade, v.Chave, v.Atributo, v.Valor, v.Tipo, v.Dia, v.Hora, 3
FROM (SELECT 'Alteracao' AS Operacao, 'Parametro' AS Entidade,
             (SELECT MIN(Id) FROM qbx.Parametro WHERE Nome = 'TempoVencSenha') AS Chave, 'Valor' AS Atributo,
             '60' AS Valor, 1 AS Tipo, '2024-02-05' AS Dia, '09:12:40' AS Hora
      UNION ALL SELECT 'Alteracao', 'Parametro', (SELECT MIN(Id) FROM qbx.Parametro WHERE Nome = 'TempoVencSenha'),
             'Valor', '90', 1, '2024-03-11', '14:03:02'
      UNION ALL SELECT 'Alteracao', 'Parametro', (SELECT MIN(Id) FROM qbx.Parametro WHERE Nome = 'TempoBloquearAcesso'),
             'Valor', '60', 1, '2024-03-11', '14:04:19'
      UNION ALL SELECT 'Inclusao', 'Seccionamento', (SELECT MIN(Id) FROM qbx.Seccionamento WHERE Codigo = '0001'),
             'Nome', 'Matriz', 1, '2024-01-02', '08:30:00'
      UNION ALL SELECT 'Inclusao', 'Seccionamento', (SELECT MIN(Id) FROM qbx.Seccionamento WHERE Codigo = '0001'),
             'Codigo', '0001', 1, '2024-01-02', '08:30:00'
      UNION ALL SELECT 'Alteracao', 'Seccionamento', (SELECT MIN(Id) FROM qbx.Seccionamento WHERE Codigo = '0001'),
             'Tipo', 'Administração', 1, '2024-04-08', '10:45:13') AS v
WHERE v.Chave IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM Historico.Historico h
                  WHERE h.Entidade = v.Entidade AND h.Chave = v.Chave AND h.Atributo = v.Atributo
                    AND h.DataOperacao = v.Dia AND h.HoraOperacao = v.Hora);

INSERT INTO qbx.Entidade (Nome, Descricao)
SELECT v.Nome, v.Descricao
FROM (SELECT 'Parametro' AS Nome, 'PARÂMETROS DO SISTEMA' AS Descricao
      UNION ALL SELECT 'Seccionamento', 'SECCIONAMENTOS (AGÊNCIAS, GARAGENS E DEPARTAMENTOS)') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Entidade e WHERE e.Nome = v.Nome);
-- Every column of the two tables, as the registry creates them, a few described.
INSERT INTO qbx.EntidadeAtributo (Entidade_Id, Nome)
SELECT e.Id, c.COLUMN_NAME
FROM qbx.Entidade e
JOIN information_schema.COLUMNS c ON c.TABLE_SCHEMA = 'qbx' AND c.TABLE_NAME = e.Nome
WHERE e.Nome IN ('Parametro', 'Seccionamento')
  AND NOT EXISTS (SELECT 1 FROM qbx.EntidadeAtributo a WHERE a.Entidade_Id = e.Id AND a.Nome = c.COLUMN_NAME);
UPDATE qbx.EntidadeAtributo a
  JOIN qbx.Entidade e ON e.Id = a.Entidade_Id
  JOIN (SELECT 'Parametro' AS Entidade, 'Valor' AS Nome, 'Valor do parâmetro' AS Descricao
        UNION ALL SELECT 'Parametro', 'Nome', 'Nome do parâmetro'
        UNION ALL SELECT 'Seccionamento', 'Nome', 'Nome do seccionamento'
        UNION ALL SELECT 'Seccionamento', 'Codigo', 'Código do seccionamento'
        UNION ALL SELECT 'Seccionamento', 'Tipo', 'Tipo do seccionamento') AS v
       ON v.Entidade = e.Nome AND v.Nome = a.Nome
   SET a.Descricao = v.Descricao
 WHERE a.Descricao IS NULL;

INSERT INTO qbx.LogSistema (Usuario_Id, DataOperacao, HoraOperacao, Sistema, Operacao, Texto, Mensagem, Atualizado)
SELECT 3, v.Dia, v.Hora, v.Sistema, v.Operacao, v.Texto, v.Mensagem, 1
FROM (SELECT '2024-03-11' AS Dia, '08:01:15' AS Hora, 'Tramela ZoriDiruvi' AS Sistema, 'Login' AS Operacao,
             'Acesso na estação CAIXA01 da Matriz' AS Texto, 'Login efetuado' AS Mensagem
      UNION ALL SELECT '2024-03-11', '14:03:02', 'Tramela ZoriDiruvi', 'Alteração de parâmetro',
             CONCAT('Parâmetro TempoVencSenha', CHAR(13), 'de 60 para 90 dias'), 'Gravado'
      UNION ALL SELECT '2024-03-12', '18:40:55', 'Tramela PDV', 'Fechamento de caixa',
             'Caixa 1 fechado com 42 passagens vendidas', 'Gravado') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.LogSistema l
                  WHERE l.Usuario_Id = 3 AND l.DataOperacao = v.Dia AND l.HoraOperacao = v.Hora);

-- A day of the demo in the logs and histories too: the day the demo is loaded, which the query
-- screens propose first (written once, on the first load).
INSERT INTO qbx.LogSistema (Usuario_Id, DataOperacao, HoraOperacao, Sistema, Operacao, Texto, Mensagem, Atualizado)
SELECT 3, CURRENT_DATE, '08:02:10', 'Tramela ZoriDiruvi', 'Login', 'Acesso na estação CAIXA02 da Matriz (demonstração)',
       'Login efetuado', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.LogSistema l WHERE l.Texto = 'Acesso na estação CAIXA02 da Matriz (demonstração)');
INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, HoraOperacao, Usuario)
SELECT 'Alteracao', 'Parametro', p.Id, 'Descricao', 'Dias de validade da senha (demonstração)', 1, CURRENT_DATE,
       '08:15:00', 3
FROM qbx.Parametro p
WHERE p.Nome = 'TempoVencSenha'
  AND NOT EXISTS (SELECT 1 FROM Historico.Historico h WHERE h.Valor = 'Dias de validade da senha (demonstração)');

-- The head office's terminals, their versions and their situations. The situations are sealed with
-- the demonstration constant that scripts/run writes into the workstation's settings.
INSERT INTO qbx.SeccionamentoPDV (Seccionamento_Id, Terminal, NumeroHD, PDV, IP, Versao, DataHoraAtualizacao)
SELECT s.Id, v.Terminal, v.NumeroHD, v.PDV, v.IP, v.Versao, v.Atualizacao
FROM (SELECT 'CAIXA01' AS Terminal, 'WD-7Z31K0' AS NumeroHD, 1 AS PDV, '192.168.10.21' AS IP, '3.4.2' AS Versao,
             '2024-03-12 07:58:00' AS Atualizacao
      UNION ALL SELECT 'CAIXA02', 'ST-44A9Q2', 2, '192.168.10.22', '3.4.1', '2024-03-10 08:02:00') AS v
JOIN qbx.Seccionamento s ON s.Codigo = '0001'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoPDV p WHERE p.Seccionamento_Id = s.Id AND p.Terminal = v.Terminal);
INSERT INTO qbx.VersaoTerminalHistorico (SeccionamentoPDV_Id, Versao, DataHoraRegistro)
SELECT p.Id, v.Versao, v.Registro
FROM (SELECT 'CAIXA01' AS Terminal, '3.4.1' AS Versao, '2024-02-01 08:00:00' AS Registro
      UNION ALL SELECT 'CAIXA01', '3.4.2', '2024-03-12 07:58:00'
      UNION ALL SELECT 'CAIXA02', '3.4.1', '2024-03-10 08:02:00') AS v
JOIN qbx.SeccionamentoPDV p ON p.Terminal = v.Terminal
JOIN qbx.Seccionamento s ON s.Id = p.Seccionamento_Id AND s.Codigo = '0001'
WHERE NOT EXISTS (SELECT 1 FROM qbx.VersaoTerminalHistorico h WHERE h.SeccionamentoPDV_Id = p.Id AND h.Versao = v.Versao);
INSERT INTO qbx.SeccionamentoPdvSituacao (SeccionamentoPdv_Id, Situacao, Observacao, ChaveSistema, Usuario_Id,
                                          DataHoraRegistro)
SELECT p.Id, v.Situacao, v.Observacao,
       SHA2(CONCAT(p.Id, '|', v.Situacao, '|', 3, '|', v.Registro, ':000|', 'demonstracao-zoridiruvi'), 256), 3, v.Registro
FROM (SELECT 1 AS Ordem, 'CAIXA01' AS Terminal, 'Ativo' AS Situacao, 'Instalação do caixa' AS Observacao,
             '2024-02-01 08:10:00' AS Registro
      UNION ALL SELECT 2, 'CAIXA01', 'Inativo', 'Troca do disco', '2024-03-01 12:00:00'
      UNION ALL SELECT 3, 'CAIXA01', 'Ativo', 'Disco trocado', '2024-03-12 08:05:00'
      UNION ALL SELECT 4, 'CAIXA02', 'Ativo', 'Instalação do caixa', '2024-03-10 08:10:00') AS v
JOIN qbx.SeccionamentoPDV p ON p.Terminal = v.Terminal
JOIN qbx.Seccionamento s ON s.Id = p.Seccionamento_Id AND s.Codigo = '0001'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoPdvSituacao x WHERE x.SeccionamentoPdv_Id = p.Id)
ORDER BY v.Ordem;

-- This program (system 1, "QBX", which the version history shows) and the point-of-sale program,
-- with their modules and versions; the published version is the program's own, so the update
-- check at start-up finds nothing newer to install.
INSERT INTO qbx.Sistema (Id, Descricao)
SELECT v.Id, v.Descricao FROM (SELECT 1 AS Id, 'QBX' AS Descricao UNION ALL SELECT 2, 'Tramela PDV') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Sistema s WHERE s.Id = v.Id);
INSERT INTO qbx.Modulo (Sistema_Id, Descricao)
SELECT v.Sistema_Id, v.Descricao
FROM (SELECT 1 AS Sistema_Id, 'Cadastros' AS Descricao UNION ALL SELECT 1, 'Vendas' UNION ALL SELECT 1, 'Financeiro'
      UNION ALL SELECT 2, 'Caixa') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Modulo m WHERE m.Sistema_Id = v.Sistema_Id AND m.Descricao = v.Descricao);
INSERT INTO qbx.Versao (Sistema_Id, Descricao, DataPublicacao, Publicada, Critica, TipoAtualizacao, ArquivoZip, Ativo)
SELECT v.Sistema_Id, v.Descricao, v.Publicacao, v.Publicada, v.Critica, v.Tipo, v.Zip, v.Ativo
FROM (SELECT 1 AS Sistema_Id, '1.9.8.12' AS Descricao, '2023-11-20' AS Publicacao, 1 AS Publicada, 0 AS Critica,
             'Todos' AS Tipo, 'Retaguarda-1.9.8.12.zip' AS Zip, 0 AS Ativo
      UNION ALL SELECT 1, '2.0.0.1', '2024-03-04', 1, 1, 'Todos', 'Retaguarda-2.0.0.1.zip', 1
      UNION ALL SELECT 1, '2.0.0.2', '2024-04-15', 0, 0, 'Seccionamento', 'Retaguarda-2.0.0.2.zip', 1
      UNION ALL SELECT 2, '3.4.2', '2024-03-11', 1, 0, 'Todos', 'PDV-3.4.2.zip', 1) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Versao x WHERE x.Sistema_Id = v.Sistema_Id AND x.Descricao = v.Descricao);
INSERT INTO qbx.VersaoSeccionamento (Versao_Id, Seccionamento_Id)
SELECT x.Id, s.Id
FROM qbx.Versao x
JOIN qbx.Seccionamento s ON s.Codigo = '0001'
WHERE x.Sistema_Id = 1 AND x.Descricao = '2.0.0.2'
  AND NOT EXISTS (SELECT 1 FROM qbx.VersaoSeccionamento vs WHERE vs.Versao_Id = x.Id AND vs.Seccionamento_Id = s.Id);
INSERT INTO qbx.VersaoHistorico (Versao_Id, Modulo_Id, DataRegistro, HoraRegistro, Texto)
SELECT x.Id, m.Id, v.Dia, v.Hora, v.Texto
FROM (SELECT 1 AS Sistema_Id, '1.9.8.12' AS Versao, 'Cadastros' AS Modulo, '2023-11-20' AS Dia, '17:00:00' AS Hora,
             '<body><ul><li>Cadastro de pessoas com páginas de empresa, funcionário e parceiro.</li></ul></body>' AS Texto
      UNION ALL SELECT 1, '2.0.0.1', 'Vendas', '2024-03-04', '18:20:00',
             '<body><p><b>Vendas</b></p><ul><li>Venda em contingência do BP-e.</li><li>Reserva de poltrona com tempo de espera.</li></ul></body>'
      UNION ALL SELECT 1, '2.0.0.1', 'Cadastros', '2024-03-04', '18:25:00',
             '<body><ul><li>Terminais PDV com situação selada.</li><li>Histórico de auditoria com descrições.</li></ul></body>'
      UNION ALL SELECT 2, '3.4.2', 'Caixa', '2024-03-11', '09:00:00',
             '<body><ul><li>Fechamento de caixa com conferência de passagens.</li></ul></body>') AS v
JOIN qbx.Versao x ON x.Sistema_Id = v.Sistema_Id AND x.Descricao = v.Versao
JOIN qbx.Modulo m ON m.Sistema_Id = v.Sistema_Id AND m.Descricao = v.Modulo
WHERE NOT EXISTS (SELECT 1 FROM qbx.VersaoHistorico h WHERE h.Versao_Id = x.Id AND h.Modulo_Id = m.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnuFerramentas' AS ObjName UNION ALL SELECT 'mniVDQ' UNION ALL SELECT 'mniHistorico'
            UNION ALL SELECT 'mniHistoricoDescricao' UNION ALL SELECT 'CadastrodedescriodaEntidadeeAtributo1'
            UNION ALL SELECT 'mniConsLogSistema' UNION ALL SELECT 'mniRelLogSistemaLGPD'
            UNION ALL SELECT 'mniCadTerminalPDV' UNION ALL SELECT 'mniControleTerminaisPdv'
            UNION ALL SELECT 'mniCadSistemas' UNION ALL SELECT 'mniCadModulos' UNION ALL SELECT 'mniCadVersoes'
            UNION ALL SELECT 'mniCadHistricoVersoes' UNION ALL SELECT 'mniFerEnviarEmail') AS o
WHERE u.IdUser = 1
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
