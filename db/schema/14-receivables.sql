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

-- Requisitioned tickets of contracts, copied from the ticket rows they were issued as.
CREATE TABLE IF NOT EXISTS qbx.PassagemTemp (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NULL,
    PassagemRequisitadaItinerario_Id INT NULL,
    A50Codigo VARCHAR(10) NULL,
    A50cEmpresa VARCHAR(10) NULL,
    A50cModelo VARCHAR(10) NULL,
    A50cSerie VARCHAR(5) NULL,
    A50cBilhete VARCHAR(10) NULL,
    A50cCodOrig VARCHAR(10) NULL,
    A50cCodDes VARCHAR(10) NULL,
    A50cCodEmb VARCHAR(10) NULL,
    A50cCodDesemb VARCHAR(10) NULL,
    A50cCodLin VARCHAR(10) NULL,
    A50cCodAgExt VARCHAR(10) NULL,
    A50nTarifa DECIMAL(12,2) NULL,
    Seguro DECIMAL(12,2) NULL,
    Adicionais DECIMAL(12,2) NULL,
    TaxaEmbarque DECIMAL(12,2) NULL,
    ValorDesconto DECIMAL(12,2) NULL,
    ValorAcrescimo DECIMAL(12,2) NULL,
    DataVenda DATE NULL,
    Situacao VARCHAR(20) NULL,
    KEY IX_PassagemTemp_Contrato (Contrato_Id)
) ENGINE=InnoDB;
