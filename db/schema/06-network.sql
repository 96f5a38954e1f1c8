-- The network registry: sections (stops, agencies, garages, departments).
CREATE TABLE IF NOT EXISTS qbx.Seccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NOT NULL,
    Nome VARCHAR(100) NOT NULL,
    UNIQUE KEY UK_Seccionamento_Codigo (Codigo),
    KEY IX_Seccionamento_Nome (Nome)
) ENGINE=InnoDB;

-- Tables of earlier subsystems that refer to sections.
ALTER TABLE qbx.ParametroSeccionamento
    ADD CONSTRAINT FK_ParametroSeccionamento_Seccionamento FOREIGN KEY IF NOT EXISTS (Seccionamento_Id)
    REFERENCES qbx.Seccionamento (Id);
