-- ---------------------------------------------------------------------------------------------
-- Self-update: the versions published for each system. The update check at start-up reads the
-- newest published, active version of type 'Todos' of system 1 and the package named in it.
-- ---------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS qbx.Versao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Sistema_Id INT NOT NULL,
    Descricao VARCHAR(30) NOT NULL,
    DataPublicacao DATE NOT NULL,
    Publicada INT NOT NULL,
    Critica INT NOT NULL,
    TipoAtualizacao VARCHAR(25) NOT NULL,
    ArquivoZip VARCHAR(255) NOT NULL,
    Ativo INT NOT NULL,
    KEY IX_Versao_Sistema (Sistema_Id, Publicada, Ativo)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------------
-- System parameters: named values read by the program at every use. A parameter with rows in
-- ParametroSeccionamento applies only to those sections.
-- ---------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS qbx.Parametro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL,
    Valor TEXT NULL,
    Descricao VARCHAR(255) NULL,
    ParametroClassificacao_ID INT NULL,
    ParametroTipo_ID INT NULL,
    DisponivelUsuario INT NOT NULL DEFAULT 0,
    AceitaLista INT NOT NULL DEFAULT 0,
    KEY IX_Parametro_Nome (Nome),
    KEY IX_Parametro_Classificacao (ParametroClassificacao_ID),
    KEY IX_Parametro_Tipo (ParametroTipo_ID)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ParametroSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Parametro_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_ParametroSeccionamento (Parametro_Id, Seccionamento_Id),
    KEY IX_ParametroSeccionamento_Seccionamento (Seccionamento_Id),
    CONSTRAINT FK_ParametroSeccionamento_Parametro FOREIGN KEY (Parametro_Id) REFERENCES qbx.Parametro (Id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------------
-- Foreign-key messages: the names shown for the two tables of a violated constraint.
-- ---------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS qbx.TraducaoFK (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Chave VARCHAR(64) NOT NULL,
    Mestre VARCHAR(100) NOT NULL,
    Detalhe VARCHAR(100) NOT NULL,
    UNIQUE KEY UK_TraducaoFK_Chave (Chave)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------------
-- Operations log: one row per noteworthy operation with its result message. Rows are stamped
-- with the server's date and time.
-- ---------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS qbx.LogSistema (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NULL,
    DataOperacao DATE NOT NULL,
    HoraOperacao TIME NOT NULL,
    Sistema VARCHAR(50) NOT NULL,
    Operacao VARCHAR(100) NOT NULL,
    Texto MEDIUMTEXT NULL,
    Mensagem MEDIUMTEXT NULL,
    Atualizado INT NULL,
    KEY IX_LogSistema_Data (DataOperacao),
    KEY IX_LogSistema_Usuario (Usuario_Id)
) ENGINE=InnoDB;

-- Personal-data access log: who saw or changed whose personal data, and when.
CREATE TABLE IF NOT EXISTS qbx.LogSistemaLGPD (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NULL,
    Usuario_Id INT NULL,
    Seccionamento_Id INT NULL,
    Sistema VARCHAR(50) NOT NULL,
    Operacao VARCHAR(100) NOT NULL,
    Texto MEDIUMTEXT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_LogSistemaLGPD_Pessoa (Pessoa_Id),
    KEY IX_LogSistemaLGPD_Data (DataHoraRegistro)
) ENGINE=InnoDB;

-- The message and network address the operator's other systems write into the access log.
ALTER TABLE qbx.LogSistemaLGPD
    ADD COLUMN IF NOT EXISTS Mensagem TEXT NULL,
    ADD COLUMN IF NOT EXISTS IP VARCHAR(50) NULL;

-- ---------------------------------------------------------------------------------------------
-- Validity periods shared by the registries: a missing start or end is open. A cancelled period
-- keeps its row and gets one cancellation row.
-- ---------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS qbx.Vigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataInicial DATE NULL,
    DataFinal DATE NULL,
    ObsInicial VARCHAR(255) NULL,
    ObsFinal VARCHAR(255) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VigenciaCancel (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Vigencia_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataCancel DATE NOT NULL,
    HoraCancel TIME NOT NULL,
    Obs VARCHAR(50) NULL,
    KEY IX_VigenciaCancel_Vigencia (Vigencia_Id),
    CONSTRAINT FK_VigenciaCancel_Vigencia FOREIGN KEY (Vigencia_Id) REFERENCES qbx.Vigencia (Id)
) ENGINE=InnoDB;

-- One cancellation per period, whoever cancels it.
ALTER TABLE qbx.VigenciaCancel
    ADD UNIQUE KEY IF NOT EXISTS UK_VigenciaCancel_Vigencia (Vigencia_Id);

-- The shared weekly frequency: the weekdays it runs on and what a holiday does to it ("Incluir":
-- it runs, "Excluir": it does not, "Ignorar": the weekday decides). Schedules and discount rules
-- link to their own rows.
CREATE TABLE IF NOT EXISTS qbx.Frequencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Domingo INT NOT NULL DEFAULT 0,
    Segunda INT NOT NULL DEFAULT 0,
    Terca INT NOT NULL DEFAULT 0,
    Quarta INT NOT NULL DEFAULT 0,
    Quinta INT NOT NULL DEFAULT 0,
    Sexta INT NOT NULL DEFAULT 0,
    Sabado INT NOT NULL DEFAULT 0,
    Feriado VARCHAR(10) NOT NULL DEFAULT 'Ignorar'
) ENGINE=InnoDB;

-- The command queue the terminal-server agent reads: the command as the hexadecimal text of its
-- 8-bit bytes and its control digest; the agent marks or removes what it ran.
CREATE TABLE IF NOT EXISTS qbx.KyWinCmd (
    Id INT NOT NULL AUTO_INCREMENT,
    Comando MEDIUMTEXT NOT NULL,
    Controle CHAR(32) NOT NULL,
    DataRegistro TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------------------------------------
-- Administration: the systems and their modules, the notes of each version, the audited entities
-- and the classifications of the system parameters (those available to users are listed to them).
-- ---------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS qbx.Sistema (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(50) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Modulo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Sistema_Id INT NULL,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VersaoHistorico (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Versao_Id INT NOT NULL,
    Modulo_Id INT NULL,
    Texto MEDIUMTEXT NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    KEY IX_VersaoHistorico_Versao (Versao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Entidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL,
    Descricao VARCHAR(255) NULL,
    UNIQUE KEY UK_Entidade_Nome (Nome)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ParametroClassificacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    DisponivelUsuario INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;
