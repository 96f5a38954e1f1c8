-- Loyalty and e-commerce: the digital wallets of persons and their situation history (the newest
-- row is the current one).
CREATE TABLE IF NOT EXISTS qbx.CarteiraDigital (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    KEY IX_CarteiraDigital_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CarteiraDigitalSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CarteiraDigital_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    KEY IX_CarteiraDigitalSituacao_Carteira (CarteiraDigital_Id)
) ENGINE=InnoDB;

-- Loyalty rules and the lines they apply on.
CREATE TABLE IF NOT EXISTS qbx.Fidelidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo VARCHAR(30) NULL,
    Descricao VARCHAR(100) NOT NULL,
    Valor DECIMAL(12,4) NOT NULL DEFAULT 0,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FidelidadeLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    KEY IX_FidelidadeLinha_Fidelidade (Fidelidade_Id)
) ENGINE=InnoDB;

-- The movements of a digital wallet (Tipo "Cashback" for credit from a sale; Referencia_Id the
-- record it came from) and the payments of sales they paid.
CREATE TABLE IF NOT EXISTS qbx.CarteiraDigitalItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CarteiraDigital_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    Referencia_Id INT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_CarteiraDigitalItem_Carteira (CarteiraDigital_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CarteiraDigitalItemVendaPagamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CarteiraDigitalItem_Id INT NOT NULL,
    VendaPagamento_Id INT NOT NULL,
    KEY IX_CarteiraDigitalItemVendaPagamento_Pagamento (VendaPagamento_Id)
) ENGINE=InnoDB;
