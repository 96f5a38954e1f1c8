-- Contracts, invoices and receivable titles, with what the receivables list reads of them.
CREATE TABLE IF NOT EXISTS qbx.TipoDocumento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    CodigoQUARVO INT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Contrato (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Numero VARCHAR(30) NULL,
    Pessoa_Id_Empresa INT NULL,
    StatusContrato VARCHAR(20) NULL,
    TipoContrato VARCHAR(30) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Fatura (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Numero VARCHAR(30) NULL,
    Contrato_Id INT NULL,
    StatusFatura VARCHAR(20) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ContaReceber (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Numero VARCHAR(30) NOT NULL,
    NossoNumero VARCHAR(30) NULL,
    DataLancamento DATE NOT NULL,
    DataVencimento DATE NOT NULL,
    DataRecebimento DATE NULL,
    Valor DECIMAL(14,2) NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    Pessoa_Id_Cliente INT NOT NULL,
    TipoDocumento_Id INT NULL,
    Seccionamento_Id_Responsavel INT NULL,
    Contrato_Id INT NULL,
    Fatura_Id INT NULL,
    KEY IX_ContaReceber_Contrato (Contrato_Id),
    KEY IX_ContaReceber_Fatura (Fatura_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ContaReceberDiferenca (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ContaReceber_Id INT NOT NULL,
    Valor DECIMAL(14,2) NOT NULL,
    KEY IX_ContaReceberDiferenca_Conta (ContaReceber_Id)
) ENGINE=InnoDB;
