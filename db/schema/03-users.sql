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
