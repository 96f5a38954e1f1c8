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

-- The rest of a trip: sale switch, intermediate flag, note and trip-sheet numbers; the stops'
-- boarding details.
ALTER TABLE qbx.Viagem
    ADD COLUMN IF NOT EXISTS VendaPassagem INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Intermediaria INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS VizoViagem INT NULL,
    ADD COLUMN IF NOT EXISTS VizoEletronico INT NULL,
    ADD KEY IF NOT EXISTS IX_Viagem_Saida (DataSaida, HoraSaida);

ALTER TABLE qbx.ViagemItem
    ADD COLUMN IF NOT EXISTS PortaoEmbarque VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS PlataformaEmbarque VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS TrocaMotorista INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TrocaCobrador INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS IntervaloMotorista INT NOT NULL DEFAULT 0;

-- Situation history of a trip ("Normal", "Bloqueada", "Cancelada", "Concluída"): rows are only
-- appended; the newest up to a date is the trip's situation then.
CREATE TABLE IF NOT EXISTS qbx.ViagemSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Viagem_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    TipoBloqueio VARCHAR(20) NULL,
    Obs VARCHAR(255) NULL,
    DataSituacao DATE NOT NULL,
    HoraSituacao TIME NULL,
    Usuario_Id INT NULL,
    Seccionamento_Id INT NULL,
    KEY IX_ViagemSituacao_Viagem (Viagem_Id, DataSituacao)
) ENGINE=InnoDB;

-- The vehicles that serve a trip, each from one of its stops on; a cancelled assignment keeps its
-- row and gets one cancellation row.
CREATE TABLE IF NOT EXISTS qbx.ViagemVeiculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemItem_Id INT NOT NULL,
    Veiculo_Id INT NOT NULL,
    KEY IX_ViagemVeiculo_Item (ViagemItem_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemVeiculoCancel (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemVeiculo_Id INT NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Usuario_Id INT NULL,
    UNIQUE KEY UK_ViagemVeiculoCancel (ViagemVeiculo_Id)
) ENGINE=InnoDB;

-- Seats kept as drivers' beds on a trip, for the whole trip or on the listed stretches.
CREATE TABLE IF NOT EXISTS qbx.ViagemCamaMotorista (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Viagem_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    UNIQUE KEY UK_ViagemCamaMotorista (Viagem_Id, Poltrona)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemCamaMotoristaTrecho (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemCamaMotorista_Id INT NOT NULL,
    Embarque_Id INT NOT NULL,
    Desembarque_Id INT NOT NULL,
    KEY IX_ViagemCamaMotoristaTrecho_Cama (ViagemCamaMotorista_Id)
) ENGINE=InnoDB;

-- The vehicle in transit entered at a stop of a running trip.
CREATE TABLE IF NOT EXISTS qbx.CarroTransito (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemItem_Id INT NOT NULL,
    KEY IX_CarroTransito_Item (ViagemItem_Id)
) ENGINE=InnoDB;
