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

-- A schedule is offered once confirmed; an intermediate schedule, and the section its times are
-- referred to.
ALTER TABLE qbx.Horario
    ADD COLUMN IF NOT EXISTS Confirmado INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Intermediario TINYINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Referencia INT NULL;

ALTER TABLE qbx.HorarioVerao
    ADD COLUMN IF NOT EXISTS Descricao VARCHAR(100) NULL;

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
    KEY IX_HorarioConexaoTrecho_Conexao (HorarioConexao_Id)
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

CREATE TABLE IF NOT EXISTS qbx.PeriodoSazonal (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    DiaInicial INT NOT NULL,
    MesInicial INT NOT NULL,
    DiaFinal INT NOT NULL,
    MesFinal INT NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;
