-- Ticket management: the student entities behind student identities.
CREATE TABLE IF NOT EXISTS qbx.EntidadeEstudantil (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(150) NOT NULL,
    NomeUsual VARCHAR(50) NULL
) ENGINE=InnoDB;

-- The student identity of a person, written by the student registration: the card's expiry
-- (the ticket confirmation refuses a student-partial ticket after it).
CREATE TABLE IF NOT EXISTS qbx.PessoaEstudante (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    EntidadeEstudantil_Id INT NULL,
    DataVencto DATE NOT NULL,
    UNIQUE KEY UK_PessoaEstudante_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- The card itself: its number and issue date (the expiry follows from the issue date).
ALTER TABLE qbx.PessoaEstudante
    ADD COLUMN IF NOT EXISTS CIENumero VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS DataEmissao DATE NULL;

-- The ticket queries: the history query reads an issuing agency's tickets of a sale month; the
-- ticket search finds tickets by sale, departure or trip date alone, or by their number across
-- companies; the schedule check reads every line's tickets of a range of departure dates. The
-- agency's key carries the ticket's, so its tickets without history are passed over unread. The
-- sale-date and trip-date keys keep the names the ticket statements force (Venda, Viagem).
ALTER TABLE RoDaz.MVDQA50
    DROP KEY IF EXISTS IX_MVDQA50_Venda,
    DROP KEY IF EXISTS IX_MVDQA50_Viagem,
    ADD KEY IF NOT EXISTS IX_MVDQA50_AgenciaVenda (CodAgExt, Venda, Codigo, Modelo, Serie, Bilhete),
    ADD KEY IF NOT EXISTS Venda (Venda),
    ADD KEY IF NOT EXISTS IX_MVDQA50_DataSaida (Saida),
    ADD KEY IF NOT EXISTS Viagem (Viagem),
    ADD KEY IF NOT EXISTS IX_MVDQA50_Numero (Bilhete);

-- The reservation-centre totals read the tickets a centre confirmed in a sale period by the
-- confirming agency and the sale date.
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_ConfirmanteVenda (Agencia, Venda);

-- The authorisations an agency asks the back office for one sold ticket, which the point of sale
-- consults: exemptions on a substitution or rebooking, a holder change, a substitution or
-- rebooking. One grant of each kind per ticket.
CREATE TABLE IF NOT EXISTS qbx.SubstituicaoIsencao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    MVDQA50_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Motivo VARCHAR(150) NOT NULL,
    eMulta SMALLINT NOT NULL DEFAULT 0,
    eDiferenca SMALLINT NOT NULL DEFAULT 0,
    eTrecho SMALLINT NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY UK_SubstituicaoIsencao_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.TrocaTitularAutorizacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    MVDQA50_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Motivo VARCHAR(150) NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY UK_TrocaTitularAutorizacao_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AutorizacaoSubstituicao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Passagem_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Motivo VARCHAR(150) NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE KEY UK_AutorizacaoSubstituicao_Passagem (Passagem_Id)
) ENGINE=InnoDB;

-- What the ticket detail's payment situation shows of each situation of a card payment: the
-- gateway's message and the anti-fraud verdict.
ALTER TABLE qbx.VendaPagamentoSituacao
    ADD COLUMN IF NOT EXISTS Mensagem TEXT NULL,
    ADD COLUMN IF NOT EXISTS SituacaoAntifraude VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS RecomendacaoAntifraude TEXT NULL;

-- What the ticket detail's settlement details show of a card settlement: when it was registered,
-- its brand and network, authorisation code and NSU; and the third-party items of a sale, the last
-- of the four sources of a sale's tickets.
ALTER TABLE qbx.AcertoTEF
    ADD COLUMN IF NOT EXISTS DataRegistro DATETIME NULL,
    ADD COLUMN IF NOT EXISTS BandeiraTEF_Id INT NULL,
    ADD COLUMN IF NOT EXISTS RedeTEF_Id INT NULL,
    ADD COLUMN IF NOT EXISTS CodigoAutorizacao VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS NSU VARCHAR(30) NULL;

CREATE TABLE IF NOT EXISTS qbx.VendaItemTerceiro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    KEY IX_VendaItemTerceiro_Venda (Venda_Id)
) ENGINE=InnoDB;


-- The money to give back for one payment of a refunded sale, and its history (the row with the
-- highest id is the current one): the refund query's manual write-off adds one.
CREATE TABLE IF NOT EXISTS qbx.VendaPagamentoReembolso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DevolucaoPassagem_Id INT NULL,
    DevolucaoPassagemItem_Id INT NULL,
    VendaItemGatewayCancelamento_Id INT NULL,
    VendaPagamento_Id INT NULL,
    ContaReembolso_Id INT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    KEY IX_VendaPagamentoReembolso_Devolucao (DevolucaoPassagem_Id),
    KEY IX_VendaPagamentoReembolso_Cancelamento (VendaItemGatewayCancelamento_Id),
    KEY IX_VendaPagamentoReembolso_Pagamento (VendaPagamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaPagamentoReembolsoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaPagamentoReembolso_Id INT NOT NULL,
    Usuario_Id INT NULL,
    ValorDevolvido DECIMAL(14,4) NULL,
    Mensagem VARCHAR(100) NULL,
    Situacao VARCHAR(10) NULL,
    Sistema VARCHAR(20) NULL,
    TipoBaixa VARCHAR(10) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VendaPagamentoReembolsoSituacao_Reembolso (VendaPagamentoReembolso_Id)
) ENGINE=InnoDB;

-- ---- The refunds as the agencies' movement statement and the refund query read them.

-- A refund's registration, penalty, the amounts given back at the agency, through the card bill
-- and as cash back, whether it was made automatically (a replaced ticket), its type, agent, user
-- and note; an item's amounts and the identifier of its credit request (SCD).
ALTER TABLE qbx.DevolucaoPassagem
    ADD COLUMN IF NOT EXISTS DataRegistro DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraRegistro TIME NULL,
    ADD COLUMN IF NOT EXISTS Automatica INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DevolverTaxaEmb INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS CobrarMulta INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValorMulta DECIMAL(14,4) NULL,
    ADD COLUMN IF NOT EXISTS ValorRestituirViaAgencia DECIMAL(14,4) NULL,
    ADD COLUMN IF NOT EXISTS ValorRestituirViaFatura DECIMAL(14,4) NULL,
    ADD COLUMN IF NOT EXISTS ValorCashBack DECIMAL(14,4) NULL,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(150) NULL,
    ADD COLUMN IF NOT EXISTS DevolucaoPassagemTipo_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_AgenteEmitente INT NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_DevolucaoPassagem_Registro (DataRegistro);
ALTER TABLE qbx.DevolucaoPassagemItem ADD COLUMN IF NOT EXISTS Identificador VARCHAR(20) NULL;

-- The write-off of an item's credit request, at the agency where it was written off.
CREATE TABLE IF NOT EXISTS qbx.DevolucaoPassagemBaixaSCD (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DevolucaoPassagemItem_Id INT NOT NULL,
    DataBaixa DATE NOT NULL,
    Seccionamento_Id INT NULL,
    Usuario_Id INT NULL,
    UNIQUE KEY UK_DevolucaoPassagemBaixaSCD_Item (DevolucaoPassagemItem_Id),
    KEY IX_DevolucaoPassagemBaixaSCD_Data (DataBaixa)
) ENGINE=InnoDB;

-- The customer's account a refund is paid into.
CREATE TABLE IF NOT EXISTS qbx.ContaReembolso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    TipoReembolso VARCHAR(20) NULL,
    TipoChave VARCHAR(20) NULL,
    ChavePix VARCHAR(100) NULL,
    Banco VARCHAR(50) NULL,
    Agencia VARCHAR(20) NULL,
    Conta VARCHAR(30) NULL,
    TipoConta VARCHAR(20) NULL
) ENGINE=InnoDB;

-- The cancellation of an online item: its penalty and what goes back in cash and on the card.
CREATE TABLE IF NOT EXISTS KyPassagem.VendaItemGatewayCancelamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaItemGatewayId INT NOT NULL,
    DataHoraCriacao DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Situacao VARCHAR(20) NULL,
    ValorMulta DECIMAL(14,4) NULL,
    ValorDinheiro DECIMAL(14,4) NULL,
    ValorCredito DECIMAL(14,4) NULL,
    Observacao VARCHAR(150) NULL,
    Usuario_Id INT NULL,
    KEY IX_VendaItemGatewayCancelamento_Item (VendaItemGatewayId),
    KEY IX_VendaItemGatewayCancelamento_Data (DataHoraCriacao)
) ENGINE=InnoDB;

-- The first ticket sales statement finds a ticket's sale through its third-party item too.
ALTER TABLE qbx.VendaItemTerceiro ADD KEY IF NOT EXISTS IX_VendaItemTerceiro_Passagem (MVDQA50_Id);
