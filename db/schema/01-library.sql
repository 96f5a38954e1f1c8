-- The audit table written by the dataset layer and by explicit audit calls: one row per audited
-- field of every insert, change and delete.
CREATE TABLE IF NOT EXISTS Historico.Historico (
    Id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Operacao VARCHAR(40) NOT NULL,
    Entidade VARCHAR(100) NOT NULL,
    Chave BIGINT NULL,
    Atributo VARCHAR(100) NULL,
    Valor MEDIUMTEXT NULL,
    Tipo SMALLINT NULL,
    DataOperacao DATE NOT NULL,
    HoraOperacao TIME NOT NULL,
    Usuario INT NULL,
    KEY IX_Historico_Entidade (Entidade, Chave),
    KEY IX_Historico_Data (DataOperacao)
) ENGINE=InnoDB;

-- The audit browsers read an entity's rows of one key newest first; the key and the row number
-- follow the entity in one index (which also serves the entity alone), in place of the index of
-- entity and key.
ALTER TABLE Historico.Historico
    ADD KEY IF NOT EXISTS IX_Historico_EntidadeChave (Entidade, Chave, Id);
ALTER TABLE Historico.Historico
    DROP KEY IF EXISTS IX_Historico_Entidade;
-- The newest rows of a few entities together (the sections' audit item) read by entity and row.
ALTER TABLE Historico.Historico
    ADD KEY IF NOT EXISTS IX_Historico_EntidadeId (Entidade, Id);
