-- Outside-system files: the fiscal printers' boxes as the bus back-office system numbers them, and
-- each company's AIDF for forms that carry none.
CREATE TABLE IF NOT EXISTS qbx.GlobusImpressoraFiscal (
    Serial VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL PRIMARY KEY,
    Caixa CHAR(4) NOT NULL
) ENGINE=InnoDB;

-- The operation's printers, shipped with the export; a box the operator changed stays as it is.
INSERT INTO qbx.GlobusImpressoraFiscal (Serial, Caixa)
SELECT v.Serial, v.Caixa
FROM (SELECT 'DR101600000000002421' AS Serial, '0018' AS Caixa
      UNION ALL SELECT 'DR101500000000000839', '0017'
      UNION ALL SELECT 'DR101500000000000842', '0016'
      UNION ALL SELECT 'DR101600000000003128', '0015'
      UNION ALL SELECT 'DR101600000000003127', '0014'
      UNION ALL SELECT 'DR101500000000000848', '0013'
      UNION ALL SELECT 'DR101600000000003218', '0012'
      UNION ALL SELECT 'DR101600000000003220', '0011'
      UNION ALL SELECT 'DR101600000000003221', '0010'
      UNION ALL SELECT 'DR101600000000002420', '0009'
      UNION ALL SELECT 'DR101500000000000847', '0001'
      UNION ALL SELECT 'DR101500000000000849', '0002'
      UNION ALL SELECT 'DR101500000000000843', '0003'
      UNION ALL SELECT 'DR101600000000002561', '0005'
      UNION ALL SELECT 'DR101500000000000838', '0006'
      UNION ALL SELECT 'DR101500000000000846', '0007'
      UNION ALL SELECT 'DR101600000000003219', '0008') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.GlobusImpressoraFiscal g WHERE g.Serial = v.Serial);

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
