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
