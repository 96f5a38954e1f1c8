-- The legacy ticket schema: the ticket record and its history. The four key texts are kept as
-- the legacy system pads them: company 5 (zeros on the left), model 10 and series 5 (blanks on
-- the left), number 10 (zeros on the left).
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA50 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(5) NOT NULL,
    Modelo VARCHAR(10) NOT NULL,
    Serie VARCHAR(5) NOT NULL,
    Bilhete VARCHAR(10) NOT NULL,
    CodAgExt VARCHAR(10) NULL,
    CodLin VARCHAR(10) NULL,
    CodOrig VARCHAR(10) NULL,
    CodDes VARCHAR(10) NULL,
    CodEmb VARCHAR(10) NULL,
    Desemb VARCHAR(10) NULL,
    Sentido VARCHAR(1) NULL,
    Venda DATE NULL,
    Viagem DATE NULL,
    Saida DATE NULL,
    HorInic TIME NULL,
    HorPart TIME NULL,
    Poltrona INT NULL,
    TipLin VARCHAR(1) NULL,
    TipoBilh VARCHAR(2) NULL,
    Categ VARCHAR(5) NULL,
    Tarifa DECIMAL(12,2) NULL,
    Seguro DECIMAL(12,2) NULL,
    Pedagio DECIMAL(12,2) NULL,
    TaxaEmb DECIMAL(12,2) NULL,
    Balsa DECIMAL(12,2) NULL,
    NomePass VARCHAR(100) NULL,
    NumDoc VARCHAR(30) NULL,
    OrgExp VARCHAR(20) NULL,
    Operador VARCHAR(10) NULL,
    SitBilh VARCHAR(1) NULL DEFAULT 'N',
    UNIQUE KEY UK_MVDQA50_Bilhete (Codigo, Modelo, Serie, Bilhete)
) ENGINE=InnoDB;

-- One row per history entry of a ticket, numbered "01" to "99" per ticket.
CREATE TABLE IF NOT EXISTS RoDaz.MZVDA63 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    cCodigo VARCHAR(5) NOT NULL,
    cMod VARCHAR(10) NOT NULL,
    cSerie VARCHAR(5) NOT NULL,
    cBilhet VARCHAR(10) NOT NULL,
    cOrdem VARCHAR(2) NOT NULL,
    mOp MEDIUMTEXT NULL,
    UNIQUE KEY UK_MZVDA63_Ordem (cCodigo, cMod, cSerie, cBilhet, cOrdem)
) ENGINE=InnoDB;

-- The payees of the legacy ticket schema.
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA72 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    cCodFav VARCHAR(5) NOT NULL,
    cNome VARCHAR(100) NULL,
    KEY IX_MVDQA72_cCodFav (cCodFav)
) ENGINE=InnoDB;

-- Sales and their items: a sale is opened by a sale screen, gets one item per ticket (with the
-- printed form used) or reservation, and is confirmed by the payment step. The times are the
-- agency's local time.
CREATE TABLE IF NOT EXISTS qbx.Venda (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo VARCHAR(30) NOT NULL,
    Confirmada INT NOT NULL DEFAULT 0,
    DataOperacao DATE NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    Seccionamento_Id INT NULL,
    Pessoa_Id_Vendedor INT NULL,
    Usuarios_Id INT NULL,
    KEY IX_Venda_Aberta (Tipo, Confirmada, Seccionamento_Id, Pessoa_Id_Vendedor, Usuarios_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    ProdutoIndividual_Id INT NULL,
    KEY IX_VendaItem_Venda (Venda_Id),
    KEY IX_VendaItem_ProdutoIndividual (ProdutoIndividual_Id),
    CONSTRAINT FK_VendaItem_Venda FOREIGN KEY (Venda_Id) REFERENCES qbx.Venda (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaItemReserva (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    KEY IX_VendaItemReserva_Venda (Venda_Id),
    CONSTRAINT FK_VendaItemReserva_Venda FOREIGN KEY (Venda_Id) REFERENCES qbx.Venda (Id)
) ENGINE=InnoDB;

-- Sale items of the fiscal printer path.
CREATE TABLE IF NOT EXISTS qbx.VendaItemECF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    KEY IX_VendaItemECF_Venda (Venda_Id),
    KEY IX_VendaItemECF_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- The settlement rows the card-terminal program leaves for a sale it was paid for.
CREATE TABLE IF NOT EXISTS qbx.VendaAcertoTEF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    Operacao VARCHAR(100) NULL,
    NSU VARCHAR(30) NULL,
    Autorizacao VARCHAR(30) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VendaAcertoTEF_Venda (Venda_Id)
) ENGINE=InnoDB;

-- Motives of a trip, and the link between a ticket and the ticket issued with it.
CREATE TABLE IF NOT EXISTS qbx.ViagemMotivoTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NULL,
    Descricao VARCHAR(100) NOT NULL,
    KEY IX_ViagemMotivoTipo_Descricao (Descricao)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PassagemVinculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Passagem_Id_Principal INT NOT NULL,
    Passagem_Id_Vinculada INT NOT NULL,
    KEY IX_PassagemVinculo_Principal (Passagem_Id_Principal)
) ENGINE=InnoDB;

-- Special seats of a trip (a kind, how many, the sale configuration they serve) and their numbers.
CREATE TABLE IF NOT EXISTS qbx.ViagemPoltronaEspecial (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Viagem_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    Quantidade INT NOT NULL DEFAULT 0,
    VendaBilhete_Id INT NULL,
    KEY IX_ViagemPoltronaEspecial_Viagem (Viagem_Id, Tipo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemPoltronaEspecialNumero (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemPoltronaEspecial_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    UNIQUE KEY UK_ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona),
    CONSTRAINT FK_ViagemPoltronaEspecialNumero_Especial FOREIGN KEY (ViagemPoltronaEspecial_Id)
        REFERENCES qbx.ViagemPoltronaEspecial (Id)
) ENGINE=InnoDB;

-- Seat holds (semaphores) of the legacy ticket schema: a seat of a departure (the schedule's
-- start date and time) held for a stretch while a sale is prepared (Reserva 1: held by a
-- reservation); dGrav, cHoraGr and Sistema are stamped by the system that holds it.
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA90 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CodLin VARCHAR(10) NULL,
    Saida DATE NULL,
    HorInic TIME NULL,
    Sentido VARCHAR(10) NULL,
    CodEmb VARCHAR(10) NULL,
    Desemb VARCHAR(10) NULL,
    Poltrona INT NULL,
    Agencia VARCHAR(10) NULL,
    Agente VARCHAR(10) NULL,
    Reserva INT NOT NULL DEFAULT 0,
    dGrav DATE NULL,
    cHoraGr TIME NULL,
    Sistema VARCHAR(20) NULL,
    KEY IX_MVDQA90_Saida (CodLin, Saida, HorInic, Poltrona)
) ENGINE=InnoDB;

-- The seat check finds the tickets of a departure; the reservation numbering an operator's tickets.
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_Saida (CodLin, Saida, HorInic, Poltrona),
    ADD KEY IF NOT EXISTS IX_MVDQA50_Operador (Codigo, Modelo, Serie, Operador);

-- One row per number series taken as "the highest plus one": the row is locked (inside the
-- caller's transaction) while a number of the series is taken, so two workstations take turns.
CREATE TABLE IF NOT EXISTS qbx.BloqueioNumeracao (
    Nome VARCHAR(60) NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

-- The voucher (ALP) and requisition numbers a ticket was issued against, and whether its voucher
-- was a partial senior one (the printed ticket shows them).
ALTER TABLE RoDaz.MVDQA50
    ADD COLUMN IF NOT EXISTS NumAlp VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS NumReq VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS AlpIdosoParcial INT NOT NULL DEFAULT 0;
