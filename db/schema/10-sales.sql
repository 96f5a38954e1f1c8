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
