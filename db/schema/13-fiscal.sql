-- Electronic fiscal documents: the companies registered as BP-e issuers in each state, and the
-- centralising CNPJ of a company in a state.
CREATE TABLE IF NOT EXISTS qbx.BPeEmpresa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id_Empresa INT NOT NULL,
    UF_Id INT NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    KEY IX_BPeEmpresa_Empresa (Pessoa_Id_Empresa, UF_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CNPJCentralizador (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id_Empresa INT NOT NULL,
    UF_Id INT NOT NULL,
    CNPJ VARCHAR(18) NOT NULL,
    UNIQUE KEY UK_CNPJCentralizador (Pessoa_Id_Empresa, UF_Id)
) ENGINE=InnoDB;

-- The BP-e service types (the code a ticket's vehicle type is reported with).
CREATE TABLE IF NOT EXISTS qbx.TipoServicoBPe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NOT NULL,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;
