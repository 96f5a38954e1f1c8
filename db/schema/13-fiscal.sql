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

-- The issuer's own identification as the BP-e carries it, and the locality of its address.
ALTER TABLE qbx.BPeEmpresa
    ADD COLUMN IF NOT EXISTS Codigo VARCHAR(5) NULL,
    ADD COLUMN IF NOT EXISTS RazaoSocial VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS NomeFantasia VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS CNPJ VARCHAR(18) NULL,
    ADD COLUMN IF NOT EXISTS Localidade_Id INT NULL;

-- BP-e emission configurations, with their situation history.
CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPeSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirBPe_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHora DATETIME NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_ConfigEmitirBPeSituacao_Config (ConfigEmitirBPe_Id)
) ENGINE=InnoDB;

-- Companies that issue service invoices (NFS-e).
CREATE TABLE IF NOT EXISTS qbx.NFSeEmpresa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CNPJ VARCHAR(18) NOT NULL,
    IE VARCHAR(20) NULL,
    IM VARCHAR(20) NULL,
    RazaoSocial VARCHAR(100) NOT NULL,
    NomeFantasia VARCHAR(100) NULL,
    Email VARCHAR(100) NULL,
    Telefone VARCHAR(20) NULL,
    Status VARCHAR(20) NULL
) ENGINE=InnoDB;

-- The on-board sales application: the issuer CNPJs and the series ranges each line's issuer uses
-- in a state.
CREATE TABLE IF NOT EXISTS Embarcado.ParamSerieEmbarcadoCNPJ (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CNPJ VARCHAR(18) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Embarcado.ParamSerieEmbarcado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CNPJ_Id INT NOT NULL,
    CodigoLinha VARCHAR(10) NULL,
    SerieInicial INT NOT NULL DEFAULT 0,
    SerieFinal INT NOT NULL DEFAULT 0,
    UF_Id INT NULL,
    KEY IX_ParamSerieEmbarcado_CNPJ (CNPJ_Id)
) ENGINE=InnoDB;

-- The daily sales summaries (RMD) of the printed tickets, their temporary rows and the legacy
-- types of these documents.
CREATE TABLE IF NOT EXISTS qbx.RMD (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id_Empresa INT NULL,
    Seccionamento_Id_Agencia INT NULL,
    Modelo VARCHAR(10) NULL,
    Serie VARCHAR(5) NULL,
    Numero VARCHAR(20) NULL,
    DataVenda DATE NULL,
    TipoPassagem VARCHAR(20) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RMDTmp (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NULL,
    Numero VARCHAR(20) NULL,
    DataEmissao DATE NULL,
    ValorContabil DECIMAL(14,2) NULL,
    BaseCalculo DECIMAL(14,2) NULL,
    Aliquota DECIMAL(6,2) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS RoDaz.MZVDA18 (
    cCodAg VARCHAR(8) NOT NULL PRIMARY KEY,
    cDescri VARCHAR(40) NULL
) ENGINE=InnoDB;

-- NFS-e of tickets: the system's own invoice headers and the partner platform's (its own column
-- names), and the ticket's invoice with the customer it was issued to.
CREATE TABLE IF NOT EXISTS qbx.NFSe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Situacao VARCHAR(30) NULL,
    SituacaoMotivo VARCHAR(255) NULL,
    DataRegistro DATETIME NULL,
    DataCompetencia DATETIME NULL,
    DataUltimaTentativa DATETIME NULL,
    LinkPDF VARCHAR(500) NULL,
    XML MEDIUMTEXT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Orvita.NFSe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Situacao VARCHAR(30) NULL,
    Motivo_Situacao VARCHAR(255) NULL,
    Data_Registro DATETIME NULL,
    Data_Competencia DATETIME NULL,
    Data_Ultima_Tentativa DATETIME NULL,
    Link_PDF VARCHAR(500) NULL,
    XML MEDIUMTEXT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaPassagemNFSe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NULL,
    MVDQA50_Id INT NOT NULL,
    NFSe_Id INT NOT NULL,
    TipoNota VARCHAR(30) NULL,
    Nome VARCHAR(150) NULL,
    TipoPessoa VARCHAR(10) NULL,
    CPF_CNPJ VARCHAR(20) NULL,
    Email VARCHAR(100) NULL,
    Telefone VARCHAR(20) NULL,
    UF VARCHAR(2) NULL,
    Localidade VARCHAR(100) NULL,
    Logradouro VARCHAR(150) NULL,
    Numero VARCHAR(20) NULL,
    Complemento VARCHAR(100) NULL,
    Bairro VARCHAR(100) NULL,
    CEP VARCHAR(10) NULL,
    KEY IX_VendaPassagemNFSe_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;
