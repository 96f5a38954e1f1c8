-- Outside-system files: the fiscal printers' boxes as the bus back-office system numbers them (the
-- operator loads its own printers), and each company's AIDF for forms that carry none.
CREATE TABLE IF NOT EXISTS qbx.GlobusImpressoraFiscal (
    Serial VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL PRIMARY KEY,
    Caixa CHAR(4) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.GlobusEmpresaAIDF (
    Empresa_Codigo VARCHAR(5) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL PRIMARY KEY,
    NumeroAIDF VARCHAR(20) NOT NULL
) ENGINE=InnoDB;

-- The fiscal printers' items and their daily reductions, as the ticket-office file reads them:
-- each printed coupon's counters and the reduction Z of the printer's movement day.
CREATE TABLE IF NOT EXISTS qbx.ECFItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NumeroECF VARCHAR(30) NOT NULL,
    COO INT NULL,
    CRZ INT NULL,
    CRO INT NULL,
    KEY IX_ECFItem_CRZ (NumeroECF, CRZ)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ECFItemReducaoZ (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NumeroECF VARCHAR(30) NOT NULL,
    DataMovimento DATE NOT NULL,
    DataEmissao DATE NULL,
    TotalizadorParcial DECIMAL(18,2) NULL,
    VendaBrutaDiaria DECIMAL(18,2) NULL,
    UNIQUE KEY UK_ECFItemReducaoZ_Movimento (NumeroECF, DataMovimento)
) ENGINE=InnoDB;

ALTER TABLE qbx.VendaItemECF ADD COLUMN IF NOT EXISTS ECFItem_Id INT NULL;
ALTER TABLE qbx.AcertoTEF ADD COLUMN IF NOT EXISTS Valor DECIMAL(14,4) NULL;
-- Parcelas and the sale item's ticket key come with the sales schema.
ALTER TABLE qbx.AlpTransacaoWeb ADD COLUMN IF NOT EXISTS NumeroCartao VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS NSUSitef VARCHAR(30) NULL;

-- The TotalBus ticket each imported ticket came from (company, the platform's series and number):
-- a file imported again writes none of its tickets twice.
CREATE TABLE IF NOT EXISTS qbx.PassagemTotalBus (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MVDQA50_Id INT NOT NULL,
    Empresa VARCHAR(5) NOT NULL,
    Serie VARCHAR(10) NOT NULL,
    Numero VARCHAR(10) NOT NULL,
    DataHoraImportacao DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY UK_PassagemTotalBus (Empresa, Serie, Numero),
    KEY IX_PassagemTotalBus_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;
