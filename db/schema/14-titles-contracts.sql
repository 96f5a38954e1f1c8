-- Receivable titles, receipts, contracts with their texts and billing schedules (applied after
-- 14-receivables.sql, whose tables it completes).

-- Money of titles, differences and invoices is fixed point with four decimals.
ALTER TABLE qbx.ContaReceber MODIFY COLUMN Valor DECIMAL(14,4) NOT NULL;
ALTER TABLE qbx.ContaReceberDiferenca MODIFY COLUMN Valor DECIMAL(14,4) NOT NULL;
ALTER TABLE qbx.Fatura MODIFY COLUMN ValorTotal DECIMAL(14,4) NULL;

-- The whole title: its cash date and history, the ALP invoice it came from, the receipt that paid
-- it and the one whose shortfall made it, the doubtful, remittance and finance-system marks and the
-- bank slip's bar code and typeable line.
ALTER TABLE qbx.ContaReceber
    ADD COLUMN IF NOT EXISTS DataCaixa DATE NULL,
    ADD COLUMN IF NOT EXISTS Historico VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS AlpRequisitadaFatura_Id INT NULL,
    ADD COLUMN IF NOT EXISTS ContaRecebimento_Id INT NULL,
    ADD COLUMN IF NOT EXISTS ContaRecebimento_Id_Origem INT NULL,
    ADD COLUMN IF NOT EXISTS Duvidoso INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS EnviadoRemessa INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS EnviadoRemessaCancel INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS EnviadoZark INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS CodigoBarras VARCHAR(60) NULL,
    ADD COLUMN IF NOT EXISTS LinhaDigitavel VARCHAR(60) NULL,
    ADD KEY IF NOT EXISTS IX_ContaReceber_Numero (Numero),
    ADD KEY IF NOT EXISTS IX_ContaReceber_Recebimento (ContaRecebimento_Id);

-- A difference is "Previdência" or "Desconto" (negative) or "Acréscimo" (positive).
ALTER TABLE qbx.ContaReceberDiferenca
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(20) NULL;

-- One receipt at the counter, and what it received of each title.
CREATE TABLE IF NOT EXISTS qbx.ContaRecebimento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataLancamento DATE NOT NULL,
    HoraLancamento TIME NOT NULL,
    Usuario_Id INT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ContaRecebimentoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ContaRecebimento_Id INT NOT NULL,
    DataRecebimento DATE NOT NULL,
    Observacao VARCHAR(255) NULL,
    Valor DECIMAL(14,4) NOT NULL,
    KEY IX_ContaRecebimentoItem_Recebimento (ContaRecebimento_Id)
) ENGINE=InnoDB;

-- The contract type is an enumeration whose 1-based position, read as CAST(TipoContrato AS
-- UNSIGNED), starts the default number of the contract's titles: the order of its values is fixed
-- and new types go at its end. Numbers count per type, as integers, unique within the type.
ALTER TABLE qbx.Contrato
    MODIFY COLUMN Numero INT NULL,
    MODIFY COLUMN TipoContrato ENUM('Passagem Requisitada', 'Terceiros', 'Vendas Parceiros', 'Viagem Especial',
                                    'Venda de Veiculo', 'Cliente com desconto') NULL,
    ADD COLUMN IF NOT EXISTS TotalContrato DECIMAL(14,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Acrescimo DECIMAL(9,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Desconto DECIMAL(9,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Obs TEXT NULL,
    ADD COLUMN IF NOT EXISTS Complemento VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS NumeroProcesso VARCHAR(60) NULL,
    ADD COLUMN IF NOT EXISTS DataCaixa DATE NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id_Emitente INT NULL,
    ADD COLUMN IF NOT EXISTS Contrato MEDIUMTEXT NULL,
    ADD COLUMN IF NOT EXISTS OpcaoFaturamento VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS DiasFatRequisicao INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PlanoPagto_Id INT NULL,
    ADD COLUMN IF NOT EXISTS TipoDocumento_Id INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_Contrato_TipoNumero (TipoContrato, Numero),
    ADD KEY IF NOT EXISTS IX_Contrato_Responsavel (Seccionamento_Id_Responsavel);

-- Templates of the contract texts, each for one contract type, with placeholders "<<<...>>>".
ALTER TABLE qbx.ModeloContrato
    ADD COLUMN IF NOT EXISTS Contrato MEDIUMTEXT NULL,
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(30) NULL,
    ADD KEY IF NOT EXISTS IX_ModeloContrato_Tipo (Tipo);

-- The billing schedule of a contract: fixed dates, or days of each month.
CREATE TABLE IF NOT EXISTS qbx.FatDataFixa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NOT NULL,
    DataFaturamento DATE NULL,
    KEY IX_FatDataFixa_Contrato (Contrato_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FatDiaMes (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NOT NULL,
    Dia INT NULL,
    KEY IX_FatDiaMes_Contrato (Contrato_Id)
) ENGINE=InnoDB;

-- What the contract text lists of the items of the other contract screens: the states and
-- itineraries of requisitioned-ticket contracts, the charter terms and trips, the vehicles sold.
-- Only the columns the text reads; the screens of those contracts complete them.
CREATE TABLE IF NOT EXISTS qbx.PassagemRequisitadaUF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NOT NULL,
    UF_Id INT NOT NULL,
    KEY IX_PassagemRequisitadaUF_Contrato (Contrato_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PassagemRequisitadaItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NOT NULL,
    Seccionamento_Id_Origem INT NULL,
    Seccionamento_Id_Destino INT NULL,
    Quantidade INT NULL,
    Valor DECIMAL(14,4) NULL,
    KEY IX_PassagemRequisitadaItinerario_Contrato (Contrato_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemEspecial (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NOT NULL,
    Tipo VARCHAR(30) NULL,
    eCortesia INT NOT NULL DEFAULT 0,
    ValorKm DECIMAL(14,4) NULL,
    ValorKmExcedente DECIMAL(14,4) NULL,
    ValorDiaExcedente DECIMAL(14,4) NULL,
    Pessoa_Id_AutorizouCortesia INT NULL,
    KEY IX_ViagemEspecial_Contrato (Contrato_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemEspecialViagens (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemEspecial_Id INT NOT NULL,
    Localidade_Id_Origem INT NULL,
    DescricaoOrigem VARCHAR(100) NULL,
    Localidade_Id_Destino INT NULL,
    DescricaoDestino VARCHAR(100) NULL,
    Localidade_Id_Intermediaria INT NULL,
    ViaIda VARCHAR(100) NULL,
    ViaVolta VARCHAR(100) NULL,
    DataViagem DATE NULL,
    HoraSaida TIME NULL,
    IdaVolta INT NOT NULL DEFAULT 0,
    DataRetorno DATE NULL,
    HoraRetorno TIME NULL,
    KmTotal DECIMAL(12,1) NULL,
    Valor DECIMAL(14,4) NULL,
    TipoVeiculo_Id INT NULL,
    AnoFabricacao INT NULL,
    Lotacao INT NULL,
    ADisposicao INT NOT NULL DEFAULT 0,
    KEY IX_ViagemEspecialViagens_Viagem (ViagemEspecial_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ContratoVendaVeiculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NOT NULL,
    Marca VARCHAR(60) NULL,
    Especie VARCHAR(60) NULL,
    AnoFabricacao INT NULL,
    AnoModelo INT NULL,
    Placa VARCHAR(10) NULL,
    Chassi VARCHAR(30) NULL,
    Prefixo VARCHAR(20) NULL,
    Valor DECIMAL(14,4) NULL,
    KEY IX_ContratoVendaVeiculo_Contrato (Contrato_Id)
) ENGINE=InnoDB;

-- The last bank-slip sequence handed out per bank client code (Func_CalcNumeroBoleto).
CREATE TABLE IF NOT EXISTS qbx.BoletoSequencia (
    Cliente VARCHAR(20) NOT NULL PRIMARY KEY,
    Ultimo BIGINT NOT NULL
) ENGINE=InnoDB;

-- Requisitioned-ticket and client-discount contracts: the terms of a requisitioned-ticket contract
-- (surcharge and discount applied per ticket or per invoice, tourism agency, the operator's discount
-- rules instead of its own values, one requisition number per coupon, agency fee, commission and
-- withholding), the quantity of a client-discount state, each itinerary's boarding and alighting,
-- vehicle type and whether it was added later as a partial itinerary; the agencies that alone may
-- serve a contract (none: every agency), and the passengers named for an itinerary with how many
-- tickets each may receive.
ALTER TABLE qbx.Contrato
    ADD COLUMN IF NOT EXISTS TipoAcrescimo VARCHAR(10) NULL DEFAULT 'Fatura',
    ADD COLUMN IF NOT EXISTS TipoDesconto VARCHAR(10) NULL DEFAULT 'Fatura',
    ADD COLUMN IF NOT EXISTS eAgenciaTurismo INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS AssumeRegraDescto INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS CupomDesctoUnico INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TaxaAgenciamento DECIMAL(14,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PercentualComissao DECIMAL(9,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PercentualRetencao DECIMAL(9,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TipoCalculoRetencao VARCHAR(20) NULL DEFAULT 'Total bruto',
    ADD COLUMN IF NOT EXISTS DeduzirComissaoSobreRetencao INT NOT NULL DEFAULT 0;

ALTER TABLE qbx.PassagemRequisitadaUF
    ADD COLUMN IF NOT EXISTS Quantidade INT NULL;

ALTER TABLE qbx.PassagemRequisitadaItinerario
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Embarque INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Desembarque INT NULL,
    ADD COLUMN IF NOT EXISTS TipoVeiculo_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Parcial INT NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS qbx.ContratoSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Contrato_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_ContratoSeccionamento_Contrato (Contrato_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PassagemRequisitadaPassageiro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PassagemRequisitadaItinerario_Id INT NOT NULL,
    NomePassageiro VARCHAR(100) NOT NULL,
    Quantidade INT NOT NULL DEFAULT 1,
    KEY IX_PassagemRequisitadaPassageiro_Itinerario (PassagemRequisitadaItinerario_Id)
) ENGINE=InnoDB;

-- Requisitions: the kind ("Outros" typed items, "Passagens" tickets of sales linked to it), the
-- confirmation against the contract's balance and the check for invoicing, the agency and agent a
-- transfer created it at; a generated requisition's number (section code and a six-digit sequence)
-- is unique, a typed one has none. Items carry a description, a kind and a unit value in four
-- decimals. A requisitioned ticket may name the passenger entry it was issued for; the processing
-- finds a legacy ticket's row by company and number.
ALTER TABLE qbx.Requisicao
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(20) NOT NULL DEFAULT 'Outros',
    ADD COLUMN IF NOT EXISTS Confirmada INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Conferida INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Agencia INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Agente INT NULL;
UPDATE qbx.Requisicao SET Numero = NULL WHERE TRIM(Numero) = '';
ALTER TABLE qbx.Requisicao
    ADD UNIQUE KEY IF NOT EXISTS UK_Requisicao_Numero (Numero);
-- Invoice generation reads each contract's requisitions, their state and date, and their items'
-- values from these indexes alone.
ALTER TABLE qbx.Requisicao
    ADD KEY IF NOT EXISTS IX_Requisicao_ContratoSituacao (Contrato_Id, Situacao, Conferida, DataEmissao);

ALTER TABLE qbx.RequisicaoItem
    ADD COLUMN IF NOT EXISTS Descricao VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(20) NULL DEFAULT 'Serviços',
    MODIFY COLUMN Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD KEY IF NOT EXISTS IX_RequisicaoItem_Valor (Requisicao_Id, Valor, Quantidade);

ALTER TABLE qbx.PassagemTemp
    ADD COLUMN IF NOT EXISTS PassagemRequisitadaPassageiro_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_PassagemTemp_Itinerario (PassagemRequisitadaItinerario_Id),
    ADD KEY IF NOT EXISTS IX_PassagemTemp_Passageiro (PassagemRequisitadaPassageiro_Id),
    ADD KEY IF NOT EXISTS IX_PassagemTemp_Bilhete (A50Codigo, A50cBilhete);

-- Who approved an invoice (the invoices a requisition lies on show the approver's login).
ALTER TABLE qbx.Fatura
    ADD COLUMN IF NOT EXISTS Usuario_Id_AprovadoPor INT NULL;

-- The client-discount contracts' commands have rights of their own. Until one of them is given to
-- anybody, the holders of the requisitioned-ticket contracts' matching rights receive them (a block
-- kept as a block), so that an upgrade takes the commands from no one; after that the rights are
-- the administrator's alone.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName, Bloqueio)
SELECT p.IdUser, p.Modulo, v.Novo, p.Bloqueio
  FROM qbx.Permissoes p
  JOIN (SELECT 'actAprovarContPassagemRequisitada' AS Antigo, 'actAprovarContClienteDesconto' AS Novo
        UNION ALL SELECT 'actCancelarContPassagemRequisitada', 'actCancelarContClienteDesconto'
        UNION ALL SELECT 'actFinalizarContPassagemRequisitada', 'actFinalizarContClienteDesconto'
        UNION ALL SELECT 'actVoltarPendenteContPassagemRequisitada', 'actVoltarPendenteContClienteDesconto') AS v
    ON v.Antigo = p.ObjName
 WHERE NOT EXISTS (SELECT 1 FROM qbx.Permissoes x
                    WHERE x.ObjName IN ('actAprovarContClienteDesconto', 'actCancelarContClienteDesconto',
                                        'actFinalizarContClienteDesconto', 'actVoltarPendenteContClienteDesconto'));

-- The invoice record: its number counted per contract type as an integer (the type it was
-- numbered under kept beside it, so that the number is unique within the type), payment plan,
-- document type and approval moment; the cancellations with their reason.
ALTER TABLE qbx.Fatura
    MODIFY COLUMN Numero INT NULL,
    MODIFY COLUMN AprovadoEm DATETIME NULL,
    MODIFY COLUMN DataFatura DATE NULL DEFAULT (CURRENT_DATE),
    MODIFY COLUMN StatusFatura VARCHAR(20) NULL DEFAULT 'Pendente',
    MODIFY COLUMN ValorTotal DECIMAL(14,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PlanoPagto_Id INT NULL,
    ADD COLUMN IF NOT EXISTS TipoDocumento_Id INT NULL,
    ADD COLUMN IF NOT EXISTS TipoNumeracao VARCHAR(30) NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_Fatura_TipoNumero (TipoNumeracao, Numero),
    ADD KEY IF NOT EXISTS IX_Fatura_Contrato (Contrato_Id),
    ADD KEY IF NOT EXISTS IX_Fatura_Data (DataFatura);

CREATE TABLE IF NOT EXISTS qbx.FaturaCancel (
    ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NULL,
    Fatura_Id INT NOT NULL,
    DataCancel DATE NULL,
    HoraCancel TIME NULL,
    Obs VARCHAR(100) NULL,
    KEY IX_FaturaCancel_Fatura (Fatura_Id)
) ENGINE=InnoDB;


-- A counter receipt's discount or surcharge against the titles' total, and each document's kind
-- ("Dinheiro", "Cheque" or "Cartão") and number.
ALTER TABLE qbx.ContaRecebimento
    ADD COLUMN IF NOT EXISTS Desconto DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Acrescimo DECIMAL(14,4) NOT NULL DEFAULT 0;
ALTER TABLE qbx.ContaRecebimentoItem
    ADD COLUMN IF NOT EXISTS Documento VARCHAR(12) NULL,
    ADD COLUMN IF NOT EXISTS Numero VARCHAR(16) NULL;

-- The charter's courtesy reason, and each trip's situation, history and driver.
ALTER TABLE qbx.ViagemEspecial
    ADD COLUMN IF NOT EXISTS ViagemEspecialMotivo_Id INT NULL;
ALTER TABLE qbx.ViagemEspecialViagens
    ADD COLUMN IF NOT EXISTS StatusViagem VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Historico VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS CodigoMotorista VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS NomeMotorista VARCHAR(35) NULL;
