-- The network registry: sections (stops, agencies, garages, departments).
CREATE TABLE IF NOT EXISTS qbx.Seccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(4) NOT NULL,
    Nome VARCHAR(60) NOT NULL,
    UNIQUE KEY UK_Seccionamento_Codigo (Codigo),
    KEY IX_Seccionamento_Nome (Nome)
) ENGINE=InnoDB;
