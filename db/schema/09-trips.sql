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

-- The situation history of a link ("Normal", "PoltronasLiberadas", "Mesclado"): rows are only
-- appended, and the newest by Id is the link's situation.
CREATE TABLE IF NOT EXISTS qbx.ViagemVinculoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemVinculo_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Situacao VARCHAR(20) NOT NULL,
    Obs VARCHAR(255) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_ViagemVinculoSituacao_Vinculo (ViagemVinculo_Id, Id),
    CONSTRAINT FK_ViagemVinculoSituacao_Vinculo FOREIGN KEY (ViagemVinculo_Id)
        REFERENCES qbx.ViagemVinculo (Id) ON DELETE CASCADE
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

-- The reasons' registry keeps a maintenance mark with each reason, and a group lists its reasons;
-- a reason still used by a group cannot go.
ALTER TABLE qbx.MotivoBaldeacao
    ADD COLUMN IF NOT EXISTS eManutencao INT NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS qbx.GrupoMotivoBaldeacaoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    GrupoMotivoBaldeacao_Id INT NOT NULL,
    MotivoBaldeacao_Id INT NOT NULL,
    KEY IX_GrupoMotivoBaldeacaoItem_Grupo (GrupoMotivoBaldeacao_Id),
    KEY IX_GrupoMotivoBaldeacaoItem_Motivo (MotivoBaldeacao_Id),
    CONSTRAINT FK_GrupoMotivoBaldeacaoItem_Grupo FOREIGN KEY (GrupoMotivoBaldeacao_Id)
        REFERENCES qbx.GrupoMotivoBaldeacao (Id) ON DELETE CASCADE,
    CONSTRAINT FK_GrupoMotivoBaldeacaoItem_Motivo FOREIGN KEY (MotivoBaldeacao_Id)
        REFERENCES qbx.MotivoBaldeacao (Id)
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

-- The trip's four reference sections (kept by the trip registry) and its parcel revenue; the
-- situation history read newest first, the stops by route point and in time order.
ALTER TABLE qbx.Viagem
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_ReferenciaInicial INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_ReferenciaFinal INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_KmOpInicial INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_KmOpFinal INT NULL,
    ADD COLUMN IF NOT EXISTS ReceitaEncomendas DECIMAL(15,4) NULL;

ALTER TABLE qbx.ViagemItem
    ADD KEY IF NOT EXISTS IX_ViagemItem_Complemento (Viagem_Id, ComplementoRota_Id),
    ADD KEY IF NOT EXISTS IX_ViagemItem_Tempo (Viagem_Id, TempoTotal),
    ADD CONSTRAINT FK_ViagemItem_Viagem FOREIGN KEY IF NOT EXISTS (Viagem_Id)
        REFERENCES qbx.Viagem (Id) ON DELETE CASCADE;

ALTER TABLE qbx.ViagemSituacao
    ADD KEY IF NOT EXISTS IX_ViagemSituacao_ViagemId (Viagem_Id, Id),
    ADD CONSTRAINT FK_ViagemSituacao_Viagem FOREIGN KEY IF NOT EXISTS (Viagem_Id)
        REFERENCES qbx.Viagem (Id) ON DELETE CASCADE;

-- A trip's newest situation read from the index alone, as the trip console lists every trip's.
ALTER TABLE qbx.ViagemSituacao
    ADD KEY IF NOT EXISTS IX_ViagemSituacao_Ultima (Viagem_Id, Id, Situacao);

-- Sale restrictions of a trip on a stretch (NULL section: any), in force until a moment of the
-- standard clock (NULL: no end).
CREATE TABLE IF NOT EXISTS qbx.ViagemRestricao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Viagem_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NULL,
    TipoInicial VARCHAR(15) NULL,
    Seccionamento_Id_Final INT NULL,
    TipoFinal VARCHAR(15) NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Ambos',
    DataFinal DATE NULL,
    HoraFinal TIME NULL,
    Ativa SMALLINT NULL DEFAULT 1,
    BloquearConexao SMALLINT NULL DEFAULT 1,
    BloquearAproveitamento SMALLINT NULL DEFAULT 0,
    KEY IX_ViagemRestricao_Viagem (Viagem_Id),
    CONSTRAINT FK_ViagemRestricao_Viagem FOREIGN KEY (Viagem_Id) REFERENCES qbx.Viagem (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- A bed and its stretches go with the trip; the stretches with their bed.
ALTER TABLE qbx.ViagemCamaMotorista
    ADD CONSTRAINT FK_ViagemCamaMotorista_Viagem FOREIGN KEY IF NOT EXISTS (Viagem_Id)
        REFERENCES qbx.Viagem (Id) ON DELETE CASCADE;
ALTER TABLE qbx.ViagemCamaMotoristaTrecho
    ADD CONSTRAINT FK_ViagemCamaMotoristaTrecho_Cama FOREIGN KEY IF NOT EXISTS (ViagemCamaMotorista_Id)
        REFERENCES qbx.ViagemCamaMotorista (Id) ON DELETE CASCADE;

-- Special seats of a trip (a kind, how many, the sale configuration they serve) and their numbers
-- with the sales channel; the numbers go with their reservation, the reservation with its trip.
CREATE TABLE IF NOT EXISTS qbx.ViagemPoltronaEspecial (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Viagem_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL DEFAULT 'Idoso',
    Quantidade INT NOT NULL DEFAULT 1,
    VendaBilhete_Id INT NULL,
    KEY IX_ViagemPoltronaEspecial_Viagem (Viagem_Id, Tipo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemPoltronaEspecialNumero (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemPoltronaEspecial_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    Plataforma VARCHAR(10) NOT NULL DEFAULT 'Ambos',
    UNIQUE KEY UK_ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona)
) ENGINE=InnoDB;

ALTER TABLE qbx.ViagemPoltronaEspecial
    MODIFY COLUMN Tipo VARCHAR(30) NOT NULL DEFAULT 'Idoso',
    MODIFY COLUMN Quantidade INT NOT NULL DEFAULT 1,
    ADD CONSTRAINT FK_ViagemPoltronaEspecial_Viagem FOREIGN KEY IF NOT EXISTS (Viagem_Id)
        REFERENCES qbx.Viagem (Id) ON DELETE CASCADE;
ALTER TABLE qbx.ViagemPoltronaEspecialNumero
    ADD COLUMN IF NOT EXISTS Plataforma VARCHAR(10) NOT NULL DEFAULT 'Ambos',
    DROP FOREIGN KEY IF EXISTS FK_ViagemPoltronaEspecialNumero_Especial;
ALTER TABLE qbx.ViagemPoltronaEspecialNumero
    ADD CONSTRAINT FK_ViagemPoltronaEspecialNumero_Reserva FOREIGN KEY IF NOT EXISTS (ViagemPoltronaEspecial_Id)
        REFERENCES qbx.ViagemPoltronaEspecial (Id) ON DELETE CASCADE;

-- The number of an extra trip among the extras of its schedule and date, given at confirmation.
CREATE TABLE IF NOT EXISTS qbx.ViagemExtra (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Viagem_Id INT NOT NULL,
    Sequencial INT NOT NULL,
    UNIQUE KEY UK_ViagemExtra_Viagem (Viagem_Id),
    CONSTRAINT FK_ViagemExtra_Viagem FOREIGN KEY (Viagem_Id) REFERENCES qbx.Viagem (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- The crew scale: drivers over a stretch (alone, in pairs or travelling), conductors from a stop,
-- their cancellations (one per assignment), extra trip-map numbers per stretch and the crew's
-- smartphone from a stop on.
CREATE TABLE IF NOT EXISTS qbx.ViagemMotorista (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemItem_Id_Origem INT NOT NULL,
    ViagemItem_Id_Destino INT NOT NULL,
    Pessoa_Id_Motorista INT NOT NULL,
    Tipo VARCHAR(20) NOT NULL DEFAULT 'Ponte',
    Situacao VARCHAR(20) NOT NULL DEFAULT 'Dirigindo',
    Alternancia VARCHAR(20) NOT NULL DEFAULT 'Seccionamento',
    ViagemItem_Id_DestinoCancel INT NULL,
    KEY IX_ViagemMotorista_Origem (ViagemItem_Id_Origem),
    KEY IX_ViagemMotorista_Motorista (Pessoa_Id_Motorista),
    CONSTRAINT FK_ViagemMotorista_Origem FOREIGN KEY (ViagemItem_Id_Origem) REFERENCES qbx.ViagemItem (Id) ON DELETE CASCADE,
    CONSTRAINT FK_ViagemMotorista_Destino FOREIGN KEY (ViagemItem_Id_Destino) REFERENCES qbx.ViagemItem (Id) ON DELETE CASCADE,
    CONSTRAINT FK_ViagemMotorista_DestinoCancel FOREIGN KEY (ViagemItem_Id_DestinoCancel) REFERENCES qbx.ViagemItem (Id)
        ON DELETE SET NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemMotoristaDupla (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemMotorista1_Id INT NOT NULL,
    ViagemMotorista2_Id INT NOT NULL,
    KEY IX_ViagemMotoristaDupla_1 (ViagemMotorista1_Id),
    KEY IX_ViagemMotoristaDupla_2 (ViagemMotorista2_Id),
    CONSTRAINT FK_ViagemMotoristaDupla_1 FOREIGN KEY (ViagemMotorista1_Id) REFERENCES qbx.ViagemMotorista (Id) ON DELETE CASCADE,
    CONSTRAINT FK_ViagemMotoristaDupla_2 FOREIGN KEY (ViagemMotorista2_Id) REFERENCES qbx.ViagemMotorista (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemMotoristaCancel (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NULL,
    ViagemMotorista_Id INT NOT NULL,
    DataCancel DATE NOT NULL,
    HoraCancel TIME NOT NULL,
    Obs VARCHAR(255) NULL,
    UNIQUE KEY UK_ViagemMotoristaCancel (ViagemMotorista_Id),
    CONSTRAINT FK_ViagemMotoristaCancel_Motorista FOREIGN KEY (ViagemMotorista_Id) REFERENCES qbx.ViagemMotorista (Id)
        ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemCobrador (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemItem_Id INT NOT NULL,
    Pessoa_Id_Cobrador INT NOT NULL,
    KEY IX_ViagemCobrador_Item (ViagemItem_Id),
    CONSTRAINT FK_ViagemCobrador_Item FOREIGN KEY (ViagemItem_Id) REFERENCES qbx.ViagemItem (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemCobradorCancel (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NULL,
    ViagemCobrador_Id INT NOT NULL,
    DataCancel DATE NOT NULL,
    HoraCancel TIME NOT NULL,
    Obs VARCHAR(255) NULL,
    UNIQUE KEY UK_ViagemCobradorCancel (ViagemCobrador_Id),
    CONSTRAINT FK_ViagemCobradorCancel_Cobrador FOREIGN KEY (ViagemCobrador_Id) REFERENCES qbx.ViagemCobrador (Id)
        ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemVizo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemItem_Id_Origem INT NOT NULL,
    ViagemItem_Id_Destino INT NOT NULL,
    VizoViagem INT NOT NULL,
    KEY IX_ViagemVizo_Origem (ViagemItem_Id_Origem),
    CONSTRAINT FK_ViagemVizo_Origem FOREIGN KEY (ViagemItem_Id_Origem) REFERENCES qbx.ViagemItem (Id) ON DELETE CASCADE,
    CONSTRAINT FK_ViagemVizo_Destino FOREIGN KEY (ViagemItem_Id_Destino) REFERENCES qbx.ViagemItem (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ViagemSmartphone (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemItem_Id INT NOT NULL,
    Patrimonio_Codigo INT NOT NULL,
    Observacao VARCHAR(255) NULL,
    KEY IX_ViagemSmartphone_Item (ViagemItem_Id),
    CONSTRAINT FK_ViagemSmartphone_Item FOREIGN KEY (ViagemItem_Id) REFERENCES qbx.ViagemItem (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- Vehicles of a trip: a change of vehicle (transshipment) flag, the cancellation's details, the
-- companion vehicles, and the transshipment with its reasons and their technical sub-types.
ALTER TABLE qbx.ViagemVeiculo
    ADD COLUMN IF NOT EXISTS TrocaVeiculo INT NOT NULL DEFAULT 0,
    ADD CONSTRAINT FK_ViagemVeiculo_Item FOREIGN KEY IF NOT EXISTS (ViagemItem_Id)
        REFERENCES qbx.ViagemItem (Id) ON DELETE CASCADE;
ALTER TABLE qbx.ViagemVeiculoCancel
    ADD COLUMN IF NOT EXISTS DataCancel DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraCancel TIME NULL,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(255) NULL,
    ADD CONSTRAINT FK_ViagemVeiculoCancel_Veiculo FOREIGN KEY IF NOT EXISTS (ViagemVeiculo_Id)
        REFERENCES qbx.ViagemVeiculo (Id) ON DELETE CASCADE;

CREATE TABLE IF NOT EXISTS qbx.ViagemVeiculoVeiculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemVeiculo_Id INT NOT NULL,
    Veiculo_Id INT NOT NULL,
    KEY IX_ViagemVeiculoVeiculo_Veiculo (ViagemVeiculo_Id),
    CONSTRAINT FK_ViagemVeiculoVeiculo_ViagemVeiculo FOREIGN KEY (ViagemVeiculo_Id) REFERENCES qbx.ViagemVeiculo (Id)
        ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Baldeacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ViagemVeiculo_Id INT NOT NULL,
    Pessoa_Id_Autorizacao INT NOT NULL,
    DataOperacao DATE NOT NULL,
    EmTrecho INT NOT NULL DEFAULT 0,
    KEY IX_Baldeacao_Veiculo (ViagemVeiculo_Id),
    CONSTRAINT FK_Baldeacao_ViagemVeiculo FOREIGN KEY (ViagemVeiculo_Id) REFERENCES qbx.ViagemVeiculo (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- The transshipment query reads a period's transshipments by their operation date.
ALTER TABLE qbx.Baldeacao
    ADD KEY IF NOT EXISTS IX_Baldeacao_DataOperacao (DataOperacao);

CREATE TABLE IF NOT EXISTS qbx.BaldeacaoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Baldeacao_Id INT NOT NULL,
    MotivoBaldeacao_Id INT NOT NULL,
    Obs VARCHAR(100) NULL,
    PreAvaliacao INT NOT NULL DEFAULT 1,
    KEY IX_BaldeacaoItem_Baldeacao (Baldeacao_Id),
    CONSTRAINT FK_BaldeacaoItem_Baldeacao FOREIGN KEY (Baldeacao_Id) REFERENCES qbx.Baldeacao (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.BaldeacaoItemMotivo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    BaldeacaoItem_Id INT NOT NULL,
    MotivoBaldeacaoSubTipo_Id INT NOT NULL,
    Obs VARCHAR(255) NULL,
    UNIQUE KEY UK_BaldeacaoItemMotivo (BaldeacaoItem_Id, MotivoBaldeacaoSubTipo_Id),
    CONSTRAINT FK_BaldeacaoItemMotivo_Item FOREIGN KEY (BaldeacaoItem_Id) REFERENCES qbx.BaldeacaoItem (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- A vehicle in transit: one entry per trip stop, with arrival and departure in the stop's local
-- time, the people in charge, passengers and the delay's reason; imported rows keep their times.
ALTER TABLE qbx.CarroTransito
    ADD COLUMN IF NOT EXISTS CarroTransitoMotivo_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Agente INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Agente2 INT NULL,
    ADD COLUMN IF NOT EXISTS DataChegada DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraChegada TIME NULL,
    ADD COLUMN IF NOT EXISTS DataSaida DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraSaida TIME NULL,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS MotivoAtraso VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS PassChegada INT NULL,
    ADD COLUMN IF NOT EXISTS PassEmbarque INT NULL,
    ADD COLUMN IF NOT EXISTS PassSaida INT NULL,
    ADD COLUMN IF NOT EXISTS DataRegistro DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraRegistro TIME NULL,
    ADD COLUMN IF NOT EXISTS Importado INT NOT NULL DEFAULT 0,
    DROP KEY IF EXISTS IX_CarroTransito_Item,
    ADD UNIQUE KEY IF NOT EXISTS UK_CarroTransito_Item (ViagemItem_Id);

-- An entry keeps its stop: a stop or a trip with entries cannot be deleted, and an entry goes only
-- through the query's own delete, with its rights and audit. The key that deleted the entries with
-- their stop gives way to it (dropped and added under another name, so a second run does nothing).
ALTER TABLE qbx.CarroTransito DROP FOREIGN KEY IF EXISTS FK_CarroTransito_Item;
ALTER TABLE qbx.CarroTransito
    ADD CONSTRAINT FK_CarroTransito_ViagemItem FOREIGN KEY IF NOT EXISTS (ViagemItem_Id)
        REFERENCES qbx.ViagemItem (Id) ON DELETE RESTRICT;
INSERT INTO qbx.TraducaoFK (Chave, Mestre, Detalhe)
SELECT 'FK_CarroTransito_ViagemItem', 'Seccionamento da viagem', 'Digitação de carro em trânsito' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM qbx.TraducaoFK WHERE Chave = 'FK_CarroTransito_ViagemItem');

-- The vehicle-in-transit query finds a period's entries by arrival, departure or registration date.
ALTER TABLE qbx.CarroTransito
    ADD KEY IF NOT EXISTS IX_CarroTransito_DataChegada (DataChegada),
    ADD KEY IF NOT EXISTS IX_CarroTransito_DataSaida (DataSaida),
    ADD KEY IF NOT EXISTS IX_CarroTransito_DataRegistro (DataRegistro);

-- The boarding control of a trip at a stop (agencia_id is the stop's section) and its situation
-- history, the newest row by id being current.
CREATE TABLE IF NOT EXISTS qbx.Embarque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Viagem_Id INT NOT NULL,
    agencia_id INT NOT NULL,
    DataHoraAbertura DATETIME NULL,
    DataHoraFechamento DATETIME NULL,
    UsuarioAbertura_Id INT NULL,
    UsuarioFechamento_Id INT NULL,
    Tipo VARCHAR(10) NULL,
    KEY IX_Embarque_Viagem (Viagem_Id, agencia_id)
) ENGINE=InnoDB;
-- The tickets boarded under a boarding control, one row each (written by the boarding application).
CREATE TABLE IF NOT EXISTS qbx.embarqueitem (
    id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    embarque_id INT NOT NULL,
    mvdqa50_id INT NULL,
    KEY IX_embarqueitem_Embarque (embarque_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.EmbarqueSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Embarque_Id INT NOT NULL,
    Situacao VARCHAR(25) NULL,
    KEY IX_EmbarqueSituacao_Embarque (Embarque_Id)
) ENGINE=InnoDB;

-- The schedule's trips of one departure, as the statements force it. Not unique: an extra trip
-- shares its schedule, date and time with the normal one.
ALTER TABLE qbx.Viagem
    ADD KEY IF NOT EXISTS Viagem_Unique (Horario_Id, DataSaida, HoraSaida);

-- The cost per kilometre of a trip, set against its revenue by the passenger statements.
ALTER TABLE qbx.Viagem
    ADD COLUMN IF NOT EXISTS CustoKm DECIMAL(15,4) NULL;

-- A ticket's boarding (its check-in), read by the transported revenue of the passenger statements.
ALTER TABLE qbx.embarqueitem
    ADD KEY IF NOT EXISTS IX_embarqueitem_Passagem (mvdqa50_id);

-- A trip's active stops by route point, covering what the km per schedule statement reads of them.
ALTER TABLE qbx.ViagemItem
    ADD KEY IF NOT EXISTS IX_ViagemItem_Km (Viagem_Id, Ativa, ComplementoRota_Id);
