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
