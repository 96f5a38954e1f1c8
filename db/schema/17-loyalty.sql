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
