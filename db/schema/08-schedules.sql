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
    DataInicial DATE NOT NULL,
    HoraInicial TIME NOT NULL,
    DataFinal DATE NOT NULL,
    HoraFinal TIME NOT NULL,
    DiferencaFuso INT NULL DEFAULT 60
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.HorarioVeraoLocalidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    HorarioVerao_Id INT NOT NULL,
    Localidade_Id INT NOT NULL,
    KEY IX_HorarioVeraoLocalidade_Localidade (Localidade_Id),
    CONSTRAINT FK_HorarioVeraoLocalidade_HorarioVerao FOREIGN KEY (HorarioVerao_Id) REFERENCES qbx.HorarioVerao (Id)
) ENGINE=InnoDB;

-- The stops of a schedule, each a route point.
CREATE TABLE IF NOT EXISTS qbx.HorarioItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Horario_Id INT NOT NULL,
    ComplementoRota_Id INT NOT NULL,
    KEY IX_HorarioItem_Horario (Horario_Id)
) ENGINE=InnoDB;
