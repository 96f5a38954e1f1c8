-- Users, the sections they answer for and the password history. The user-control component
-- owns the users table; the columns below are the ones the data module reads.
CREATE TABLE IF NOT EXISTS qbx.Usuarios (
    IdUser INT NOT NULL AUTO_INCREMENT PRIMARY KEY
) ENGINE=InnoDB;
ALTER TABLE qbx.Usuarios
    ADD COLUMN IF NOT EXISTS Nome VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Login VARCHAR(50) NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Funcionario INT NULL,
    ADD KEY IF NOT EXISTS IX_Usuarios_Funcionario (Pessoa_Id_Funcionario);

-- Sections a user answers for besides the session's own, one by one or through section groups.
CREATE TABLE IF NOT EXISTS qbx.UsuarioSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_UsuarioSeccionamento (Usuario_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.GrupoSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.GrupoSeccionamentoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    GrupoSeccionamento_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id),
    CONSTRAINT FK_GrupoSeccionamentoItem_Grupo FOREIGN KEY (GrupoSeccionamento_Id) REFERENCES qbx.GrupoSeccionamento (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.UsuarioGrupoSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NOT NULL,
    GrupoSeccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_UsuarioGrupoSeccionamento (Usuario_Id, GrupoSeccionamento_Id),
    CONSTRAINT FK_UsuarioGrupoSeccionamento_Grupo FOREIGN KEY (GrupoSeccionamento_Id) REFERENCES qbx.GrupoSeccionamento (Id)
) ENGINE=InnoDB;

-- Password history: every change with the user who made it and the new password in the form the
-- users table keeps it.
CREATE TABLE IF NOT EXISTS qbx.AlteracaoSenha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NOT NULL,
    Usuario_Id_Alterador INT NULL,
    DataAlteracao DATE NOT NULL,
    HoraAlteracao TIME NOT NULL,
    Senha VARCHAR(255) NULL,
    KEY IX_AlteracaoSenha_Usuario (Usuario_Id)
) ENGINE=InnoDB;

-- What the searches of users and profiles read: the kind of row ("U" user, "P" profile), whether it
-- is active, the partner code, the rights rows and the profiles a user may delegate.
ALTER TABLE qbx.Usuarios
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(1) NOT NULL DEFAULT 'U',
    ADD COLUMN IF NOT EXISTS Ativo INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS CodigoParceiro VARCHAR(20) NULL;

CREATE TABLE IF NOT EXISTS qbx.Permissoes (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdUser INT NOT NULL,
    Modulo VARCHAR(10) NOT NULL,
    ObjName VARCHAR(100) NOT NULL,
    KEY IX_Permissoes_IdUser (IdUser, Modulo, ObjName)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.UsuariosPerfisDelegaveis (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_id INT NOT NULL,
    Perfil_id INT NOT NULL,
    UNIQUE KEY UK_UsuariosPerfisDelegaveis (Usuario_id, Perfil_id)
) ENGINE=InnoDB;

-- The user-control component's columns of a user row. A new user logs in with the defaults (active,
-- password expiring); ids may still be given explicitly (users and profiles share one range).
-- SenhaHash is the password's Argon2id string; Senha is the legacy enciphered form, read once at
-- the user's next login and cleared then. SenhaSHA512 and MD5 are written only for installations
-- whose other programs still read them. CriarContaTS marks a user whose terminal-server account is
-- to be set with the password typed at the next login.
ALTER TABLE qbx.Usuarios
    ADD COLUMN IF NOT EXISTS Senha VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS SenhaHash VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS Email VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Privilegiado INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Perfil INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS VisualizaSetores INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id INT NULL,
    ADD COLUMN IF NOT EXISTS NaoExpirarSenha INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DataUltimoAcessoZoridiruvi DATE NULL,
    ADD COLUMN IF NOT EXISTS SenhaSHA512 VARCHAR(128) NULL,
    ADD COLUMN IF NOT EXISTS MD5 VARCHAR(32) NULL,
    ADD COLUMN IF NOT EXISTS QBXVersao VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS CriarContaTS INT NOT NULL DEFAULT 0,
    ADD KEY IF NOT EXISTS IX_Usuarios_Login (Login),
    ADD KEY IF NOT EXISTS IX_Usuarios_Perfil (Perfil),
    ADD KEY IF NOT EXISTS IX_Usuarios_Seccionamento (Seccionamento_Id);

-- A rights row grants (Bloqueio 0) or, for a user, blocks (Bloqueio 1) one object; one row per
-- holder, module and object.
ALTER TABLE qbx.Permissoes
    MODIFY COLUMN Modulo VARCHAR(50) NOT NULL,
    ADD COLUMN IF NOT EXISTS Bloqueio INT NOT NULL DEFAULT 0,
    ADD UNIQUE KEY IF NOT EXISTS UK_Permissoes (IdUser, Modulo, ObjName);

-- Rights on controls of other forms; this program configures none, the table only exists.
CREATE TABLE IF NOT EXISTS qbx.PermissoesEX (
    IdUser INT NOT NULL,
    Modulo VARCHAR(50) NOT NULL,
    ObjName VARCHAR(50) NOT NULL,
    FormName VARCHAR(50) NOT NULL,
    KEY IX_PermissoesEX_IdUser (IdUser, Modulo)
) ENGINE=InnoDB;

-- The history keeps each new password as its Argon2id string; Senha holds only rows of earlier
-- installations.
ALTER TABLE qbx.AlteracaoSenha
    ADD COLUMN IF NOT EXISTS SenhaHash VARCHAR(255) NULL;

-- The workstations (terminals) registered for each section at login.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoPDV (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Terminal VARCHAR(100) NOT NULL,
    NumeroHD VARCHAR(50) NULL,
    DataHoraAlteracao DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    UNIQUE KEY UK_SeccionamentoPDV_Terminal (Seccionamento_Id, Terminal)
) ENGINE=InnoDB;

-- The terminal searches show when a terminal's registration was last updated.
ALTER TABLE qbx.SeccionamentoPDV
    ADD COLUMN IF NOT EXISTS DataHoraAtualizacao DATETIME NULL;
-- DataHoraAtualizacao is the one stamp of a terminal's registration; its duplicate goes.
ALTER TABLE qbx.SeccionamentoPDV
    DROP COLUMN IF EXISTS DataHoraAlteracao;

-- ---------------------------------------------------------------------------------------------
-- The user registry: a login belongs to one row, and a person to one active user. Profiles keep
-- an empty login, which the key leaves out.
-- ---------------------------------------------------------------------------------------------
ALTER TABLE qbx.Usuarios
    ADD COLUMN IF NOT EXISTS LoginUnico VARCHAR(50) AS (NULLIF(Login, '')) PERSISTENT,
    ADD COLUMN IF NOT EXISTS PessoaUsuarioAtivo INT AS (IF(Tipo = 'U' AND Ativo = 1, Pessoa_Id_Funcionario, NULL)) PERSISTENT,
    ADD UNIQUE KEY IF NOT EXISTS UK_Usuarios_Login (LoginUnico),
    ADD UNIQUE KEY IF NOT EXISTS UK_Usuarios_PessoaAtiva (PessoaUsuarioAtivo);

-- The profile of each user on the partner account platform, which that platform reads.
CREATE TABLE IF NOT EXISTS qbx.usuarioperfil (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NOT NULL,
    Perfil_Id INT NOT NULL,
    UNIQUE KEY UK_usuarioperfil_Usuario (Usuario_Id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------------
-- The parameter registry: the fixed types (the per-user editor chooses by their ids), a name
-- belongs to one parameter (the reader takes the first row of a name), and secret values (keys
-- and passwords of outside services) are marked so that screens and audit rows never show them.
-- ---------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS qbx.ParametroTipo (
    Id INT NOT NULL PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

ALTER TABLE qbx.Parametro
    ADD COLUMN IF NOT EXISTS Secreto INT NOT NULL DEFAULT 0;

-- Names are kept trimmed; of rows sharing a name the first one, which the reader took, stays.
UPDATE qbx.Parametro SET Nome = TRIM(Nome) WHERE Nome <> TRIM(Nome);
DELETE FROM qbx.ParametroSeccionamento
 WHERE Parametro_Id IN (SELECT p.Id FROM qbx.Parametro p JOIN qbx.Parametro q ON q.Nome = p.Nome AND q.Id < p.Id);
DELETE FROM qbx.Parametro
 WHERE Id IN (SELECT d.Id FROM (SELECT p.Id FROM qbx.Parametro p
                                  JOIN qbx.Parametro q ON q.Nome = p.Nome AND q.Id < p.Id) AS d);
ALTER TABLE qbx.Parametro
    ADD UNIQUE KEY IF NOT EXISTS UK_Parametro_Nome (Nome);

UPDATE qbx.Parametro SET Secreto = 1
 WHERE Secreto = 0 AND (Nome = 'ApiOrvitaAccount_Authorization' OR (Nome LIKE '%Smtp%' AND (Nome LIKE '%Senha%' OR Nome LIKE '%Password%')));

-- The parameters as the stored reports read them: a secret parameter's value left out, so the
-- reports' account, which may not read Parametro.Valor, lists them all the same.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW qbx.ParametroRelatorio AS
SELECT Id, Nome, IF(Secreto = 0, Valor, NULL) AS Valor, Descricao, ParametroClassificacao_ID, ParametroTipo_ID,
       DisponivelUsuario, AceitaLista, Secreto
  FROM qbx.Parametro;

-- ---------------------------------------------------------------------------------------------
-- Administration tools.
-- ---------------------------------------------------------------------------------------------

-- The descriptions of an audited table's columns (the table's own description is Entidade's); one
-- row per column of each entity, deleted with the entity.
CREATE TABLE IF NOT EXISTS qbx.EntidadeAtributo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Entidade_Id INT NOT NULL,
    Nome VARCHAR(100) NOT NULL,
    Descricao VARCHAR(255) NULL,
    UNIQUE KEY UK_EntidadeAtributo (Entidade_Id, Nome),
    CONSTRAINT FK_EntidadeAtributo_Entidade FOREIGN KEY (Entidade_Id) REFERENCES qbx.Entidade (Id)
) ENGINE=InnoDB;

-- What the point-of-sale side writes of a terminal: its number, network address and version.
ALTER TABLE qbx.SeccionamentoPDV
    ADD COLUMN IF NOT EXISTS PDV INT NULL,
    ADD COLUMN IF NOT EXISTS IP VARCHAR(50) NULL,
    ADD COLUMN IF NOT EXISTS Versao VARCHAR(30) NULL;

-- The versions a terminal ran, deleted with it.
CREATE TABLE IF NOT EXISTS qbx.VersaoTerminalHistorico (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SeccionamentoPDV_Id INT NOT NULL,
    Versao VARCHAR(30) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VersaoTerminalHistorico_Terminal (SeccionamentoPDV_Id)
) ENGINE=InnoDB;

-- A terminal's situations ("Ativo", "Inativo"), append-only; the newest row is the current one.
-- ChaveSistema seals the row's terminal, situation, user and moment (64 hexadecimal digits); the
-- moment is kept to the second, as it was sealed. A terminal with situations keeps them: it cannot
-- be deleted.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoPdvSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SeccionamentoPdv_Id INT NOT NULL,
    Situacao VARCHAR(10) NOT NULL,
    Observacao VARCHAR(50) NOT NULL,
    ChaveSistema CHAR(64) NOT NULL,
    Usuario_Id INT NOT NULL,
    DataHoraRegistro DATETIME NOT NULL,
    KEY IX_SeccionamentoPdvSituacao_Terminal (SeccionamentoPdv_Id, Id),
    CONSTRAINT FK_SeccionamentoPdvSituacao_Terminal FOREIGN KEY (SeccionamentoPdv_Id) REFERENCES qbx.SeccionamentoPDV (Id)
) ENGINE=InnoDB;

INSERT INTO qbx.TraducaoFK (Chave, Mestre, Detalhe)
SELECT 'FK_SeccionamentoPdvSituacao_Terminal', 'Terminal PDV', 'Situação do terminal'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TraducaoFK WHERE Chave = 'FK_SeccionamentoPdvSituacao_Terminal');

-- The sections that receive a version of type "Seccionamento", once each, deleted with the version.
CREATE TABLE IF NOT EXISTS qbx.VersaoSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Versao_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_VersaoSeccionamento (Versao_Id, Seccionamento_Id),
    KEY IX_VersaoSeccionamento_Seccionamento (Seccionamento_Id),
    CONSTRAINT FK_VersaoSeccionamento_Versao FOREIGN KEY (Versao_Id) REFERENCES qbx.Versao (Id)
) ENGINE=InnoDB;
