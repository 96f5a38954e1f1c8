-- Schedules of the lines.
CREATE TABLE IF NOT EXISTS qbx.Horario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Sentido VARCHAR(10) NOT NULL,
    HoraSaida TIME NOT NULL,
    TipoVeiculo_Id INT NULL,
    VizoPoltrona_Id INT NULL,
    VendaMultiplasTarifas INT NOT NULL DEFAULT 0,
    KEY IX_Horario_Linha (Linha_Id, Sentido, HoraSaida)
) ENGINE=InnoDB;

-- Daylight-saving periods: from one moment of the standard clock to another (both included) the
-- listed localities add DiferencaFuso minutes to their offset.
CREATE TABLE IF NOT EXISTS qbx.HorarioVerao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    DataInicial DATE NOT NULL,
    HoraInicial TIME NOT NULL,
    DataFinal DATE NOT NULL,
    HoraFinal TIME NOT NULL,
    DiferencaFuso INT NOT NULL DEFAULT 60
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioVeraoLocalidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioVerao_Id INT NOT NULL,
    Localidade_Id INT NOT NULL,
    KEY IX_HorarioVeraoLocalidade_Localidade (Localidade_Id),
    CONSTRAINT FK_HorarioVeraoLocalidade_HorarioVerao FOREIGN KEY (HorarioVerao_Id) REFERENCES qbx.HorarioVerao (Id)
) ENGINE=InnoDB;

-- Whether a period lists a locality, one probe per locality when a state is added; it also serves
-- the foreign key (the server drops the index it made for the key alone).
ALTER TABLE qbx.HorarioVeraoLocalidade
    ADD KEY IF NOT EXISTS IX_HorarioVeraoLocalidade_Periodo (HorarioVerao_Id, Localidade_Id);

-- The stops of a schedule, each a route point.
CREATE TABLE IF NOT EXISTS qbx.HorarioItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    ComplementoRota_Id INT NOT NULL,
    KEY IX_HorarioItem_Horario (Horario_Id)
) ENGINE=InnoDB;

-- A schedule is offered once confirmed; an intermediate schedule, and the section its times are
-- referred to.
ALTER TABLE qbx.Horario
    ADD COLUMN IF NOT EXISTS Confirmado INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Intermediario TINYINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Referencia INT NULL;

-- Connections: a journey made of stretches of several trips, in order of their rows.
CREATE TABLE IF NOT EXISTS qbx.HorarioConexao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Matriz INT NOT NULL DEFAULT 0,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioConexaoTrecho (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioConexao_Id INT NOT NULL,
    Viagem_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    KEY IX_HorarioConexaoTrecho_Conexao (HorarioConexao_Id, Id, Viagem_Id)
) ENGINE=InnoDB;

-- A dated connection points back to its matrix; the departure date is that of the first stretch's
-- trip. A stretch keeps the arrival the lookup reported when it was chosen, and which stretch issues
-- the discount receipt; a stretch may be saved before its trip is chosen.
ALTER TABLE qbx.HorarioConexao
    ADD COLUMN IF NOT EXISTS HorarioConexao_Id_Matriz INT NULL,
    ADD COLUMN IF NOT EXISTS DataRegistro DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraRegistro TIME NULL,
    ADD COLUMN IF NOT EXISTS DataSaida DATE NULL,
    ADD KEY IF NOT EXISTS IX_HorarioConexao_Matriz (HorarioConexao_Id_Matriz),
    ADD KEY IF NOT EXISTS IX_HorarioConexao_DataSaida (DataSaida);

ALTER TABLE qbx.HorarioConexaoTrecho
    MODIFY COLUMN Viagem_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataHoraMinimaDeConexao DATETIME NULL,
    ADD COLUMN IF NOT EXISTS EmitirDescto INT NOT NULL DEFAULT 0,
    ADD KEY IF NOT EXISTS IX_HorarioConexaoTrecho_Viagem (Viagem_Id),
    -- The schedule search's look-up of the connections that board at its origin.
    ADD KEY IF NOT EXISTS IX_HorarioConexaoTrecho_Inicial (Seccionamento_Id_Inicial),
    ADD CONSTRAINT FK_HorarioConexaoTrecho_Conexao FOREIGN KEY IF NOT EXISTS (HorarioConexao_Id)
        REFERENCES qbx.HorarioConexao (Id);

-- The console counts a connection's stretch trips from the connection's key alone, which keeps its
-- stretches in order of their rows. A database that holds the key without the trip has it rebuilt
-- once, in one statement so that the foreign key always has one.
SET @TrechoConexaoColunas = (SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'qbx'
                                 AND TABLE_NAME = 'HorarioConexaoTrecho'
                                 AND INDEX_NAME = 'IX_HorarioConexaoTrecho_Conexao');
EXECUTE IMMEDIATE IF(@TrechoConexaoColunas = 1, 'ALTER TABLE qbx.HorarioConexaoTrecho DROP KEY IX_HorarioConexaoTrecho_Conexao,'
                     ' ADD KEY IX_HorarioConexaoTrecho_Conexao (HorarioConexao_Id, Id, Viagem_Id)', 'DO 0');

-- The situation history of a connection: the newest row is the current situation.
CREATE TABLE IF NOT EXISTS qbx.HorarioConexaoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioConexao_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    Obs VARCHAR(100) NULL,
    DataRegistro DATE NOT NULL,
    HoraRegistro TIME NOT NULL,
    Usuario_Id INT NULL,
    KEY IX_HorarioConexaoSituacao_Conexao (HorarioConexao_Id, Id),
    CONSTRAINT FK_HorarioConexaoSituacao_Conexao FOREIGN KEY (HorarioConexao_Id) REFERENCES qbx.HorarioConexao (Id)
) ENGINE=InnoDB;

-- Holidays (fixed day and month, or a movable date, national or of one state) and the seasonal
-- periods of the year.
CREATE TABLE IF NOT EXISTS qbx.Feriado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Tipo VARCHAR(20) NULL,
    Dia INT NULL,
    Mes INT NULL,
    DataMovel DATE NULL,
    UF_Id INT NULL
) ENGINE=InnoDB;

-- The rest of a schedule: its reference hour, sale switches, reference sections and how long its
-- reservations last at least.
ALTER TABLE qbx.Horario
    ADD COLUMN IF NOT EXISTS HoraSaidaRef TIME NULL,
    ADD COLUMN IF NOT EXISTS CodigoServico INT NULL,
    ADD COLUMN IF NOT EXISTS VendaPassagem INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS VendaMelhorIdade INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Convencional INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS EnviarMonitriip INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS GerarViagemAutomatico INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_ReferenciaInicial INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_ReferenciaFinal INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_KmOpInicial INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_KmOpFinal INT NULL,
    ADD COLUMN IF NOT EXISTS ExpirarReserva INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS AproveitamentoSimultaneo INT NOT NULL DEFAULT 0;

-- The validity periods in which a stop belongs to its schedule, with the stop's boarding details.
CREATE TABLE IF NOT EXISTS qbx.HorarioItemDetalhe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioItem_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    PortaoEmbarque VARCHAR(20) NULL,
    PlataformaEmbarque VARCHAR(20) NULL,
    TrocaMotorista INT NOT NULL DEFAULT 0,
    TrocaCobrador INT NOT NULL DEFAULT 0,
    IntervaloMotorista INT NOT NULL DEFAULT 0,
    KEY IX_HorarioItemDetalhe_Item (HorarioItem_Id),
    KEY IX_HorarioItemDetalhe_Vigencia (Vigencia_Id)
) ENGINE=InnoDB;

-- Situation history of a schedule ("Normal", "Bloqueado", "Cancelado"): the newest row up to a
-- date is the schedule's situation on that date.
CREATE TABLE IF NOT EXISTS qbx.HorarioSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    TipoBloqueio VARCHAR(20) NULL,
    Obs VARCHAR(255) NULL,
    DataSituacao DATE NOT NULL,
    HoraSituacao TIME NULL,
    Usuario_Id INT NULL,
    KEY IX_HorarioSituacao_Horario (Horario_Id, DataSituacao)
) ENGINE=InnoDB;

-- Periods in which a schedule does not run, and dated runs outside its weekly frequency.
CREATE TABLE IF NOT EXISTS qbx.HorarioParalisacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    DataInicial DATE NOT NULL,
    DataFinal DATE NOT NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_HorarioParalisacao_Horario (Horario_Id, DataInicial)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioData (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    DataSaida DATE NOT NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_HorarioData_Horario (Horario_Id, DataSaida)
) ENGINE=InnoDB;

-- The schedule's links to its weekly frequencies (the shared Frequencia rows).
CREATE TABLE IF NOT EXISTS qbx.HorarioFrequencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_HorarioFrequencia_Horario (Horario_Id)
) ENGINE=InnoDB;

-- The sections that name a schedule's via when it differs from its line's, in Id order.
CREATE TABLE IF NOT EXISTS qbx.HorarioVia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_HorarioVia_Horario (Horario_Id)
) ENGINE=InnoDB;

-- Seats of a schedule kept for one agency, in validity periods.
CREATE TABLE IF NOT EXISTS qbx.HorarioCota (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Seccionamento_Id_Agencia INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Reserva',
    PrePago INT NOT NULL DEFAULT 0,
    BloqueioGeral INT NOT NULL DEFAULT 0,
    KEY IX_HorarioCota_Horario (Horario_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioCotaItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioCota_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    Tarifa DECIMAL(12,2) NOT NULL DEFAULT 0,
    UNIQUE KEY UK_HorarioCotaItem (HorarioCota_Id, Poltrona)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioCotaVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioCota_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    KEY IX_HorarioCotaVigencia_Cota (HorarioCota_Id)
) ENGINE=InnoDB;

-- Seats kept as drivers' beds, for the whole trip or on the listed stretches.
CREATE TABLE IF NOT EXISTS qbx.HorarioCamaMotorista (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    UNIQUE KEY UK_HorarioCamaMotorista (Horario_Id, Poltrona)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioCamaMotoristaTrecho (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioCamaMotorista_Id INT NOT NULL,
    Embarque_Id INT NOT NULL,
    Desembarque_Id INT NOT NULL,
    KEY IX_HorarioCamaMotoristaTrecho_Cama (HorarioCamaMotorista_Id)
) ENGINE=InnoDB;

-- Special seats of a schedule by kind, and the seat numbers given with the sales channel.
CREATE TABLE IF NOT EXISTS qbx.HorarioPoltronaEspecial (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL DEFAULT 'Idoso',
    Quantidade INT NOT NULL DEFAULT 1,
    VendaBilhete_Id INT NULL,
    KEY IX_HorarioPoltronaEspecial_Horario (Horario_Id, Tipo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioPoltronaEspecialNumero (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioPoltronaEspecial_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    Plataforma VARCHAR(10) NOT NULL DEFAULT 'Ambos',
    UNIQUE KEY UK_HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona)
) ENGINE=InnoDB;

-- Sale restrictions on a stretch of a schedule: the first and last sections (each matched as the
-- passenger's origin or boarding, destination or alighting), the channel, in validity periods.
CREATE TABLE IF NOT EXISTS qbx.HorarioRestricao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NULL,
    TipoInicial VARCHAR(15) NULL,
    Seccionamento_Id_Final INT NULL,
    TipoFinal VARCHAR(15) NULL,
    Duracao INT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Ambos',
    Ativa INT NOT NULL DEFAULT 1,
    BloquearConexao INT NOT NULL DEFAULT 1,
    BloquearAproveitamento INT NOT NULL DEFAULT 0,
    KEY IX_HorarioRestricao_Horario (Horario_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioRestricaoVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioRestricao_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    KEY IX_HorarioRestricaoVigencia_Restricao (HorarioRestricao_Id)
) ENGINE=InnoDB;

-- A holiday may be stored without a name, as its registry asks for none.
ALTER TABLE qbx.Feriado
    MODIFY COLUMN Descricao VARCHAR(100) NULL;

-- A schedule runs outbound unless told otherwise.
ALTER TABLE qbx.Horario
    MODIFY COLUMN Sentido VARCHAR(10) NOT NULL DEFAULT 'Ida';

-- A stop is served once per schedule; the situation history is read newest first per schedule.
ALTER TABLE qbx.HorarioItem
    ADD UNIQUE KEY IF NOT EXISTS UK_HorarioItem_Complemento (Horario_Id, ComplementoRota_Id);
ALTER TABLE qbx.HorarioSituacao
    ADD KEY IF NOT EXISTS IX_HorarioSituacao_HorarioId (Horario_Id, Id);
ALTER TABLE qbx.HorarioFrequencia
    ADD KEY IF NOT EXISTS IX_HorarioFrequencia_Frequencia (Frequencia_Id);
ALTER TABLE qbx.HorarioCamaMotoristaTrecho
    ADD KEY IF NOT EXISTS IX_HorarioCamaMotoristaTrecho_Cama (HorarioCamaMotorista_Id);

-- Sales programmed by travel date: named records, each with one validity period of its own.
CREATE TABLE IF NOT EXISTS qbx.ProgVendaPorDataViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    Descricao VARCHAR(100) NOT NULL,
    Vigencia_Id INT NULL,
    KEY IX_ProgVendaPorDataViagem_Vigencia (Vigencia_Id),
    CONSTRAINT FK_ProgVendaPorDataViagem_Vigencia FOREIGN KEY (Vigencia_Id) REFERENCES qbx.Vigencia (Id)
) ENGINE=InnoDB;

-- Other sections where the passengers of one stop may board; they go with their stop.
CREATE TABLE IF NOT EXISTS qbx.HorarioItemEmbarqueAlternativo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioItem_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_HorarioItemEmbarqueAlternativo_Item (HorarioItem_Id),
    CONSTRAINT FK_HorarioItemEmbarqueAlternativo_Item FOREIGN KEY (HorarioItem_Id)
        REFERENCES qbx.HorarioItem (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- Named sets of kilometres and times of a schedule, each valid in periods (no two sets of one
-- schedule on the same day), with the values of each stop; periods and values go with their set.
CREATE TABLE IF NOT EXISTS qbx.HorarioKmTempo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Descricao VARCHAR(100) NOT NULL,
    KEY IX_HorarioKmTempo_Horario (Horario_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioKmTempoVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioKmTempo_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    KEY IX_HorarioKmTempoVigencia_KmTempo (HorarioKmTempo_Id),
    CONSTRAINT FK_HorarioKmTempoVigencia_KmTempo FOREIGN KEY (HorarioKmTempo_Id)
        REFERENCES qbx.HorarioKmTempo (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioKmTempoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioKmTempo_Id INT NOT NULL,
    HorarioItem_Id INT NOT NULL,
    KmDesvioChegada DECIMAL(10,2) NULL,
    KmParada DECIMAL(10,2) NULL,
    KmDesvioSaida DECIMAL(10,2) NULL,
    TempoPercurso INT NULL,
    TempoDesvioChegada INT NULL,
    TempoParada INT NULL,
    TempoDesvioSaida INT NULL,
    UNIQUE KEY UK_HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id),
    KEY IX_HorarioKmTempoItem_Item (HorarioItem_Id),
    CONSTRAINT FK_HorarioKmTempoItem_KmTempo FOREIGN KEY (HorarioKmTempo_Id)
        REFERENCES qbx.HorarioKmTempo (Id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- Seats not boarded are released after TempoMaximo when re-use is on.
CREATE TABLE IF NOT EXISTS qbx.HorarioReaproveitamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    Ativo INT NOT NULL DEFAULT 0,
    TempoMaximo TIME NOT NULL,
    KEY IX_HorarioReaproveitamento_Horario (Horario_Id)
) ENGINE=InnoDB;

-- The identified seats of a special-seat row go with it.
ALTER TABLE qbx.HorarioPoltronaEspecialNumero
    ADD CONSTRAINT FK_HorarioPoltronaEspecialNumero_Especial FOREIGN KEY IF NOT EXISTS (HorarioPoltronaEspecial_Id)
        REFERENCES qbx.HorarioPoltronaEspecial (Id) ON DELETE CASCADE;

-- Every child row stands on its owner: a schedule goes only with all that hangs on it, which its
-- delete removes in one transaction.
ALTER TABLE qbx.HorarioItem
    ADD CONSTRAINT FK_HorarioItem_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioItemDetalhe
    ADD CONSTRAINT FK_HorarioItemDetalhe_Item FOREIGN KEY IF NOT EXISTS (HorarioItem_Id) REFERENCES qbx.HorarioItem (Id);
ALTER TABLE qbx.HorarioSituacao
    ADD CONSTRAINT FK_HorarioSituacao_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioParalisacao
    ADD CONSTRAINT FK_HorarioParalisacao_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioData
    ADD CONSTRAINT FK_HorarioData_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioFrequencia
    ADD CONSTRAINT FK_HorarioFrequencia_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioVia
    ADD CONSTRAINT FK_HorarioVia_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioCota
    ADD CONSTRAINT FK_HorarioCota_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioCotaItem
    ADD CONSTRAINT FK_HorarioCotaItem_Cota FOREIGN KEY IF NOT EXISTS (HorarioCota_Id) REFERENCES qbx.HorarioCota (Id);
ALTER TABLE qbx.HorarioCotaVigencia
    ADD CONSTRAINT FK_HorarioCotaVigencia_Cota FOREIGN KEY IF NOT EXISTS (HorarioCota_Id) REFERENCES qbx.HorarioCota (Id);
ALTER TABLE qbx.HorarioCamaMotorista
    ADD CONSTRAINT FK_HorarioCamaMotorista_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioCamaMotoristaTrecho
    ADD CONSTRAINT FK_HorarioCamaMotoristaTrecho_Cama FOREIGN KEY IF NOT EXISTS (HorarioCamaMotorista_Id)
        REFERENCES qbx.HorarioCamaMotorista (Id);
ALTER TABLE qbx.HorarioPoltronaEspecial
    ADD CONSTRAINT FK_HorarioPoltronaEspecial_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioRestricao
    ADD CONSTRAINT FK_HorarioRestricao_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioRestricaoVigencia
    ADD CONSTRAINT FK_HorarioRestricaoVigencia_Restricao FOREIGN KEY IF NOT EXISTS (HorarioRestricao_Id)
        REFERENCES qbx.HorarioRestricao (Id);
ALTER TABLE qbx.HorarioKmTempo
    ADD CONSTRAINT FK_HorarioKmTempo_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
ALTER TABLE qbx.HorarioReaproveitamento
    ADD CONSTRAINT FK_HorarioReaproveitamento_Horario FOREIGN KEY IF NOT EXISTS (Horario_Id) REFERENCES qbx.Horario (Id);
