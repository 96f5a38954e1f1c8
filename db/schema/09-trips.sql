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

-- Links between two trips (a trip run together with another), registered by a user.
CREATE TABLE IF NOT EXISTS qbx.ViagemVinculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Usuario_Id INT NULL,
    Viagem_Id_Principal INT NOT NULL,
    Viagem_Id_Vinculada INT NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Why passengers were moved to another vehicle (with groups of reasons and the technical
-- classifications of a reason), and why a vehicle in transit was late.
CREATE TABLE IF NOT EXISTS qbx.MotivoBaldeacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Ativo INT NOT NULL DEFAULT 1
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.GrupoMotivoBaldeacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.MotivoBaldeacaoSubTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MotivoBaldeacao_Id INT NOT NULL,
    Descricao VARCHAR(100) NOT NULL,
    KEY IX_MotivoBaldeacaoSubTipo_Motivo (MotivoBaldeacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CarroTransitoMotivo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;
