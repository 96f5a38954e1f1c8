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

-- What the contract, invoice and requisition searches read: the contract's client, responsible
-- section and dates; the invoice's date, approval and total; contract templates.
ALTER TABLE qbx.Contrato
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Cliente INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Responsavel INT NULL,
    ADD COLUMN IF NOT EXISTS Emissao DATE NULL,
    ADD COLUMN IF NOT EXISTS ValidoAte DATE NULL,
    ADD COLUMN IF NOT EXISTS AprovadoEm DATETIME NULL;

-- Who approved a contract (the fare report of tourism agencies shows it).
ALTER TABLE qbx.Contrato
    ADD COLUMN IF NOT EXISTS Usuario_id_AprovadoPor INT NULL;

ALTER TABLE qbx.Fatura
    ADD COLUMN IF NOT EXISTS DataFatura DATE NULL,
    ADD COLUMN IF NOT EXISTS AprovadoEm DATE NULL,
    ADD COLUMN IF NOT EXISTS ValorTotal DECIMAL(14,2) NULL;

CREATE TABLE IF NOT EXISTS qbx.ModeloContrato (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- Requisitions of a contract: their items, or the temporary tickets, sales and online sales issued
-- against them; the invoice items that bill a requisition or a requisitioned voucher.
CREATE TABLE IF NOT EXISTS qbx.Requisicao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NULL,
    Numero VARCHAR(30) NULL,
    NumeroManual VARCHAR(30) NULL,
    DataEmissao DATE NULL,
    Situacao VARCHAR(20) NULL,
    KEY IX_Requisicao_Contrato (Contrato_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RequisicaoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Requisicao_Id INT NOT NULL,
    Valor DECIMAL(12,2) NOT NULL DEFAULT 0,
    Quantidade INT NOT NULL DEFAULT 1,
    KEY IX_RequisicaoItem_Requisicao (Requisicao_Id)
) ENGINE=InnoDB;

ALTER TABLE qbx.PassagemTemp
    ADD COLUMN IF NOT EXISTS Requisicao_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_PassagemTemp_Requisicao (Requisicao_Id);

-- A legacy ticket's requisitioned tickets with what the sales statement reads of them, so that
-- finding a ticket's first "Normal" one needs no row of the table itself.
ALTER TABLE qbx.PassagemTemp
    ADD KEY IF NOT EXISTS IX_PassagemTemp_BilheteSituacao (A50Codigo, A50cBilhete, Situacao, A50cModelo, A50cSerie,
                                                           Requisicao_Id, Contrato_Id);

-- A requisitioned ticket keeps its ticket's key as the ticket row pads it (company and number
-- zero-filled to 5 and 10, model and series blank-filled on the left to 10 and 5), the form the
-- requisition screens look it up by; rows kept shorter get it. A longer text is left as it is.
UPDATE qbx.PassagemTemp
   SET A50Codigo = IF(CHAR_LENGTH(TRIM(A50Codigo)) BETWEEN 1 AND 4, LPAD(TRIM(A50Codigo), 5, '0'), A50Codigo),
       A50cModelo = IF(CHAR_LENGTH(TRIM(A50cModelo)) BETWEEN 1 AND 9, LPAD(TRIM(A50cModelo), 10, ' '), A50cModelo),
       A50cSerie = IF(CHAR_LENGTH(TRIM(A50cSerie)) BETWEEN 1 AND 4, LPAD(TRIM(A50cSerie), 5, ' '), A50cSerie),
       A50cBilhete = IF(CHAR_LENGTH(TRIM(A50cBilhete)) BETWEEN 1 AND 9, LPAD(TRIM(A50cBilhete), 10, '0'), A50cBilhete)
 WHERE CHAR_LENGTH(TRIM(A50Codigo)) BETWEEN 1 AND 4 OR CHAR_LENGTH(TRIM(A50cBilhete)) BETWEEN 1 AND 9
    OR (CHAR_LENGTH(TRIM(A50cModelo)) BETWEEN 1 AND 9 AND A50cModelo <> LPAD(TRIM(A50cModelo), 10, ' '))
    OR (CHAR_LENGTH(TRIM(A50cSerie)) BETWEEN 1 AND 4 AND A50cSerie <> LPAD(TRIM(A50cSerie), 5, ' '));

CREATE TABLE IF NOT EXISTS qbx.FaturaItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fatura_Id INT NOT NULL,
    Requisicao_Id INT NULL,
    KEY IX_FaturaItem_Fatura (Fatura_Id),
    KEY IX_FaturaItem_Requisicao (Requisicao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RequisitadaFaturaItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RequisitadaFatura_Id INT NOT NULL,
    ALP_Id INT NULL,
    KEY IX_RequisitadaFaturaItem_Fatura (RequisitadaFatura_Id),
    KEY IX_RequisitadaFaturaItem_Alp (ALP_Id)
) ENGINE=InnoDB;

-- Payment plans and withdrawal-fee tables.
CREATE TABLE IF NOT EXISTS qbx.PlanoPagto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    TipoDocumento_Id INT NULL,
    Venda INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS KyCred.TaxaSaque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    DataDeVigencia DATE NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- The validation a document type needs ("Cheque", "Boleto" or none).
ALTER TABLE qbx.TipoDocumento
    ADD COLUMN IF NOT EXISTS Validacao VARCHAR(10) NULL;

-- A payment plan's number of instalments, its discount and surcharge in percent, and whether it is
-- no longer used.
ALTER TABLE qbx.PlanoPagto
    ADD COLUMN IF NOT EXISTS Inativo SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS NParcelas INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Desconto DECIMAL(9,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Acrescimo DECIMAL(9,4) NOT NULL DEFAULT 0;

-- The instalments of a payment plan, numbered once per plan: term in days and share of the total in
-- percent (the shares of a plan total 100.00).
CREATE TABLE IF NOT EXISTS qbx.PlanoPagtoParcelas (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PlanoPagto_Id INT NOT NULL,
    NParcela INT NOT NULL,
    Prazo INT NOT NULL DEFAULT 0,
    PercentualPagamento DECIMAL(7,2) NOT NULL,
    UNIQUE KEY UK_PlanoPagtoParcelas_NParcela (PlanoPagto_Id, NParcela),
    CONSTRAINT FK_PlanoPagtoParcelas_PlanoPagto FOREIGN KEY (PlanoPagto_Id) REFERENCES qbx.PlanoPagto (Id)
) ENGINE=InnoDB;

INSERT INTO qbx.TraducaoFK (Chave, Mestre, Detalhe)
SELECT 'FK_PlanoPagtoParcelas_PlanoPagto', 'Plano de pagamento', 'Parcelas do plano de pagamento'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TraducaoFK WHERE Chave = 'FK_PlanoPagtoParcelas_PlanoPagto');

-- A substitute ticket's requisitioned row points at the one of the ticket it replaced.
ALTER TABLE qbx.PassagemTemp
    ADD COLUMN IF NOT EXISTS PassagemTemp_Id_Origem INT NULL;

-- The financial documents by kind ("Ocorrência": the names occurrences are booked under), each
-- money leaving ("Saída") or entering ("Entrada").
CREATE TABLE IF NOT EXISTS qbx.DocumentoFinanceiro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    TipoMovimento VARCHAR(10) NOT NULL DEFAULT 'Saída',
    TipoDocumento VARCHAR(20) NOT NULL DEFAULT 'Ocorrência',
    KEY IX_DocumentoFinanceiro_Tipo (TipoDocumento, Descricao)
) ENGINE=InnoDB;

-- Credits of a client from its refunded or substituted requisitioned tickets, one per ticket; free
-- while Fatura_Id is null, taken by the ALP invoice that applied it.
CREATE TABLE IF NOT EXISTS qbx.RequisitadaFaturaCredito (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fatura_Id INT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    MVDQA50_Id INT NOT NULL,
    UNIQUE KEY UK_RequisitadaFaturaCredito_Passagem (MVDQA50_Id),
    KEY IX_RequisitadaFaturaCredito_Fatura (Fatura_Id)
) ENGINE=InnoDB;

-- One row per bank remittance file written: its date, its sequence number in the file's header
-- and its name. The bank literal and the beneficiary name key the series; a sequence number is
-- never handed out twice for one series.
CREATE TABLE IF NOT EXISTS qbx.RemessaBancaria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo INT NOT NULL,
    DataGravacao DATE NOT NULL,
    NumSequencial INT NOT NULL,
    ArquivoNome VARCHAR(50) NOT NULL,
    Banco VARCHAR(30) NOT NULL,
    Beneficiario VARCHAR(60) NOT NULL,
    UNIQUE KEY UK_RemessaBancaria_Sequencia (Banco, Beneficiario, NumSequencial),
    KEY IX_RemessaBancaria_Ultima (Banco, Beneficiario, DataGravacao)
) ENGINE=InnoDB;
