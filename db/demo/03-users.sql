-- The demo operator's people, head office and users: the operating company, its head-office
-- section in Curitiba with a contract in force, the parameters the login reads, a profile
-- "Bilheteria" with one ordinary user, and the head office for the initial administrator "Admin",
-- which the program itself creates at its first start with the password scripts/run configures.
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

-- The profile and its rights (changing one's own password), and an ordinary user of it at the
-- head office. The user has no password yet: an administrator gives it one.
INSERT INTO qbx.Usuarios (IdUser, Nome, Login, Tipo, Perfil)
SELECT 2, 'Bilheteria', '', 'P', 0 WHERE NOT EXISTS (SELECT 1 FROM qbx.Usuarios WHERE IdUser = 2);
INSERT IGNORE INTO qbx.Permissoes (IdUser, Modulo, ObjName)
VALUES (2, 'VRNQ', 'mnuFerramentas'), (2, 'VRNQ', 'mniSistema'), (2, 'VRNQ', 'mnuUsuariosdoSistema'), (2, 'VRNQ', 'mniTrocaSenha');
INSERT INTO qbx.Usuarios (IdUser, Nome, Login, Tipo, Perfil, Email, Seccionamento_Id)
SELECT 3, 'Maria da Silva', 'MARIA', 'U', 2, 'maria@operador-demo.com.br', (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Usuarios WHERE IdUser = 3);

-- The initial administrator works at the head office from its first start.
CREATE OR REPLACE TRIGGER qbx.TRG_Demo_Usuarios_Admin BEFORE INSERT ON qbx.Usuarios FOR EACH ROW
SET NEW.Seccionamento_Id = IF(NEW.Login = 'Admin' AND NEW.Seccionamento_Id IS NULL,
                              (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'), NEW.Seccionamento_Id);
UPDATE qbx.Usuarios SET Seccionamento_Id = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001')
WHERE Login = 'Admin' AND Seccionamento_Id IS NULL;
