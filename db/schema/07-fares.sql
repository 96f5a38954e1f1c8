-- Seat maps: the layouts and the vehicle-type ranges of their seats (a range runs from its first
-- seat up to the next range's first seat).
CREATE TABLE IF NOT EXISTS qbx.VizoPoltrona (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    TipoVeiculoMisto INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VizoPoltronaTipoVeiculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VizoPoltrona_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    PoltronaInicial INT NOT NULL,
    KEY IX_VizoPoltronaTipoVeiculo_Vizo (VizoPoltrona_Id, PoltronaInicial)
) ENGINE=InnoDB;
