-- Trips (one departure of a schedule on a date) and their stops.
CREATE TABLE IF NOT EXISTS qbx.Viagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Tipo VARCHAR(20) NOT NULL DEFAULT 'Normal',
    DataSaida DATE NOT NULL,
    HoraSaida TIME NULL,
    TipoVeiculo_Id INT NULL,
    VizoPoltrona_Id INT NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    SincronizacaoNeo4j DATETIME NULL,
    KEY Viagem_DataSaida (DataSaida),
    KEY IX_Viagem_Horario (Horario_Id, DataSaida)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Viagem_Id INT NOT NULL,
    ComplementoRota_Id INT NOT NULL,
    TempoTotal INT NOT NULL DEFAULT 0,
    TempoParada INT NOT NULL DEFAULT 0,
    Ativa INT NOT NULL DEFAULT 1,
    KEY IX_ViagemItem_Viagem (Viagem_Id)
) ENGINE=InnoDB;
