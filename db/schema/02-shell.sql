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
