-- The demo's users that need the rest of the demo: the ticket clerk of Curitiba's bus station, who
-- sells for the agency she works at, and what the demo gives the initial administrator "Admin".
--
-- The program creates "Admin" at its first start, after this file has run: the triggers below give
-- it the head office, the profile "Administração" (the rights of every built screen), its
-- employee and the rows the demo keeps for it as it is created, so that the first login already
-- shows every built screen. An administrator created before gets the same now.

-- The clerk: an employee of the operating company at Curitiba's bus station, with the ticket
-- office's profile. Her password is set by scripts/run (the program asks for a new one at her
-- first login).
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, Telefone2, eCliente, eFornecedor, eFuncionario, eUsuario)
SELECT 'Fisica', 'CARLA MENDES', 'CARLA', '(41) 3322-4420', 0, 0, 1, 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = 'CARLA MENDES');
INSERT INTO qbx.PessoaFisica (Pessoa_Id, CPF, Sexo, DataNascimento, EstadoCivil, Profissao_Id, LocalTrabalho)
SELECT p.Id, '402.718.365-71', 'Feminino', '1994-07-18', 'SOLTEIRO',
       (SELECT MIN(x.Id) FROM qbx.Profissao x WHERE x.Nome = 'VENDEDOR'), 'RODOVIÁRIA DE CURITIBA'
FROM (SELECT MIN(Id) AS Id FROM qbx.Pessoa WHERE Nome = 'CARLA MENDES') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.Pessoa_Id = p.Id OR f.CPF = '402.718.365-71');
INSERT INTO qbx.PessoaFuncionario (Pessoa_Id, Pessoa_Id_Empresa, Codigo, CodigoZVD, Funcao_Id, Admissao, Ativo,
                                   AutorizaCortesiaDesconto, VendedorViaWhatsApp, RecebeEmailAdm, Seccionamento_Id)
SELECT p.Id, (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'), '0003', '000003',
       (SELECT MIN(f.Id) FROM qbx.Funcao f WHERE f.Descricao = 'AGENTE DE VENDAS'), '2021-02-01', 1, 0, 0, 0,
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0011')
FROM (SELECT MIN(Id) AS Id FROM qbx.Pessoa WHERE Nome = 'CARLA MENDES') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario f WHERE f.Pessoa_Id = p.Id);
INSERT INTO qbx.Usuarios (Nome, Login, Tipo, Perfil, Email, Seccionamento_Id, Pessoa_Id_Funcionario)
SELECT 'Carla Mendes', 'CARLA', 'U', 2, 'carla@operador-demo.com.br',
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0011'),
       (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'CARLA MENDES')
WHERE NOT EXISTS (SELECT 1 FROM qbx.Usuarios u WHERE u.Login = 'CARLA');

-- The administrator's profile also holds the screens no other demo file gives a profile: the
-- security, parameter and system tools, the terminal-server commands and the operational screens
-- added without their rights, so that every built screen shows at the first login.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT 1, 'VRNQ', o.ObjName
FROM (SELECT 'mnuCadastro' AS ObjName UNION ALL SELECT 'mniGrupoSeccionamento' UNION ALL SELECT 'mniCadMotivoBaldeacao'
      UNION ALL SELECT 'mniCadGrupoMotivoBaldeacao' UNION ALL SELECT 'mnucdTarifas' UNION ALL SELECT 'arifadinmicaPrpria1'
      UNION ALL SELECT 'mniTarifaGrade' UNION ALL SELECT 'mnicdTrafego' UNION ALL SELECT 'mniTransfViagem'
      UNION ALL SELECT 'mniConsProgViagem' UNION ALL SELECT 'mniConsBaldeacao' UNION ALL SELECT 'mniVDQ'
      UNION ALL SELECT 'mniVeiculoTransitoPeriodo' UNION ALL SELECT 'mniCarroTransitoAntigoEstatistica'
      UNION ALL SELECT 'mnuFerramentas' UNION ALL SELECT 'mniSistema' UNION ALL SELECT 'mnuUsuariosdoSistema'
      UNION ALL SELECT 'mmCadUsuarios' UNION ALL SELECT 'mnuCadPerfilDelegado' UNION ALL SELECT 'mniUsuarioSeccionamento'
      UNION ALL SELECT 'mniUsuarioFuncionario' UNION ALL SELECT 'mniUsuarioSeccionamentos' UNION ALL SELECT 'mniRelPermissoes'
      UNION ALL SELECT 'mniConsultaHistoricoPermissao' UNION ALL SELECT 'mniParametrosTipo'
      UNION ALL SELECT 'mniParametrosClassificao' UNION ALL SELECT 'mniCadParametro'
      UNION ALL SELECT 'mniConfigParametroUsuario' UNION ALL SELECT 'mniInfoSistema' UNION ALL SELECT 'mniImpressoras'
      UNION ALL SELECT 'mniDesktopServidor' UNION ALL SELECT 'mniTSAdmin' UNION ALL SELECT 'mniCriarUsuarios'
      UNION ALL SELECT 'mniCadTraducaoFK') AS o
WHERE EXISTS (SELECT 1 FROM qbx.Usuarios u WHERE u.IdUser = 1 AND u.Tipo = 'P')
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p WHERE p.IdUser = 1 AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- What the demo keeps for the administrator once it exists.
DELIMITER //
CREATE OR REPLACE PROCEDURE qbx.Demo_PrepararAdministrador(IN Administrador_Id INT)
BEGIN
    IF Administrador_Id IS NOT NULL THEN
        -- MARIA's profile is one the administrator may give.
        INSERT INTO qbx.UsuariosPerfisDelegaveis (Usuario_id, Perfil_id)
        SELECT Administrador_Id, 2 FROM DUAL
        WHERE NOT EXISTS (SELECT 1 FROM qbx.UsuariosPerfisDelegaveis d
                          WHERE d.Usuario_id = Administrador_Id AND d.Perfil_id = 2);
        -- The rights editor's history of the profile "Bilheteria": granted by the administrator.
        INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, HoraOperacao,
                                         Usuario)
        SELECT h.Operacao, 'Permissoes', 2, 'ObjName', h.Valor, 10, CURRENT_DATE, h.Hora, Administrador_Id
        FROM (SELECT 'Inclusão' AS Operacao, 'mniTrocaSenha' AS Valor, '09:00:00' AS Hora
              UNION ALL SELECT 'Inclusão', 'mnuUsuariosdoSistema', '09:00:05'
              UNION ALL SELECT 'Exclusão', 'mniCadPessoa', '09:01:00') AS h
        WHERE NOT EXISTS (SELECT 1 FROM Historico.Historico x
                          WHERE x.Entidade = 'Permissoes' AND x.Chave = 2 AND x.Valor = h.Valor);
        -- The administrator's employee may audit the personal-data access log.
        INSERT INTO qbx.PessoaFuncionarioAuditoriaLGPD (PessoaFuncionario_Id, Usuario_Id, DataHoraRegistro)
        SELECT f.Id, Administrador_Id, NOW()
        FROM qbx.PessoaFuncionario f
        WHERE f.Id = (SELECT MIN(x.Id) FROM qbx.PessoaFuncionario x
                       WHERE x.Pessoa_Id = (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'JOÃO CARLOS PEREIRA'))
          AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionarioAuditoriaLGPD a WHERE a.PessoaFuncionario_Id = f.Id);
        -- The confirmed fare class was confirmed by the administrator.
        UPDATE qbx.ClasseTarifariaSituacao SET Usuario_Id = Administrador_Id WHERE Usuario_Id IS NULL AND Obs = 'Confirmado';
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_Demo_Usuarios_Admin BEFORE INSERT ON qbx.Usuarios FOR EACH ROW
BEGIN
    IF NEW.Login = 'Admin' AND NEW.Tipo = 'U' THEN
        SET NEW.Seccionamento_Id = IFNULL(NEW.Seccionamento_Id, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'));
        SET NEW.Perfil = IF(IFNULL(NEW.Perfil, 0) = 0, 1, NEW.Perfil);
        SET NEW.Pessoa_Id_Funcionario = IFNULL(NEW.Pessoa_Id_Funcionario,
                                               (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'JOÃO CARLOS PEREIRA'));
    END IF;
END //

CREATE OR REPLACE TRIGGER qbx.TRG_Demo_Usuarios_Admin_Criado AFTER INSERT ON qbx.Usuarios FOR EACH ROW
BEGIN
    IF NEW.Login = 'Admin' AND NEW.Tipo = 'U' THEN
        CALL qbx.Demo_PrepararAdministrador(NEW.IdUser);
    END IF;
END //
DELIMITER ;

UPDATE qbx.Usuarios
   SET Seccionamento_Id = IFNULL(Seccionamento_Id, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001')),
       Perfil = IF(IFNULL(Perfil, 0) = 0, 1, Perfil),
       Pessoa_Id_Funcionario = IFNULL(Pessoa_Id_Funcionario,
                                      (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'JOÃO CARLOS PEREIRA'))
 WHERE Login = 'Admin' AND Tipo = 'U';
CALL qbx.Demo_PrepararAdministrador((SELECT MIN(IdUser) FROM qbx.Usuarios WHERE Login = 'Admin' AND Tipo = 'U'));

-- JOSÉ ANTÔNIO RIBEIRO registered today by CARLA at the Curitiba station, for the new
-- registrations listed by the passenger-data completeness statement.
INSERT INTO qbx.PessoaSituacao (Pessoa_Id, Situacao, Usuario_Id, DataSituacao, HoraSituacao, Obs)
SELECT p.Id, 'Normal', (SELECT MIN(IdUser) FROM qbx.Usuarios WHERE Login = 'CARLA'), CURRENT_DATE, '09:00', 'Cadastro demo'
FROM qbx.Pessoa p
WHERE p.Nome = 'JOSÉ ANTÔNIO RIBEIRO'
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaSituacao x WHERE x.Pessoa_Id = p.Id AND x.Obs = 'Cadastro demo');
