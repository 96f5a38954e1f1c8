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

-- The fare of a stretch (boarding and alighting stops) of a line, from a date on: the newest row
-- not later than the operation date applies, a row of the vehicle type before a row without
-- one (which serves every type). The fare look-up routine reads it.
CREATE TABLE IF NOT EXISTS qbx.TarifaTrecho (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Seccionamento_Id_Embarque INT NOT NULL,
    Seccionamento_Id_Desembarque INT NOT NULL,
    TipoVeiculo_Id INT NULL,
    DataInicial DATE NOT NULL,
    Tarifa DECIMAL(12,2) NOT NULL,
    TarifaReferencial DECIMAL(12,2) NOT NULL DEFAULT 0,
    Seguro DECIMAL(12,2) NOT NULL DEFAULT 0,
    TaxaEmbarque DECIMAL(12,2) NOT NULL DEFAULT 0,
    Pedagio DECIMAL(12,2) NOT NULL DEFAULT 0,
    Adicional DECIMAL(12,2) NOT NULL DEFAULT 0,
    DescontoRecurso DECIMAL(12,2) NOT NULL DEFAULT 0,
    TipoRecurso VARCHAR(30) NULL,
    KmTotal DECIMAL(12,2) NOT NULL DEFAULT 0,
    KmRecurso DECIMAL(12,2) NOT NULL DEFAULT 0,
    KEY IX_TarifaTrecho_Trecho (Linha_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, DataInicial)
) ENGINE=InnoDB;

-- Kinds of fare add-on, and the add-ons of a stretch of a line from a date on.
CREATE TABLE IF NOT EXISTS qbx.TipoAdicionalTarifa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Seguro INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.TarifaAdicional (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Seccionamento_Id_Embarque INT NOT NULL,
    Seccionamento_Id_Desembarque INT NOT NULL,
    TipoVeiculo_Id INT NULL,
    TipoAdicionalTarifa_Id INT NOT NULL,
    DataInicial DATE NOT NULL,
    Valor DECIMAL(12,2) NOT NULL,
    KEY IX_TarifaAdicional_Trecho (Linha_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, DataInicial)
) ENGINE=InnoDB;

-- The seats of a seat map, one row each.
CREATE TABLE IF NOT EXISTS qbx.VizoPoltronaItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VizoPoltrona_Id INT NOT NULL,
    Numero INT NOT NULL,
    UNIQUE KEY UK_VizoPoltronaItem_Numero (VizoPoltrona_Id, Numero)
) ENGINE=InnoDB;

-- A seat's number was first kept as Poltrona; its place on the drawing (row, column 1 to 4, deck 1
-- or 2) and whether it is blocked.
ALTER TABLE qbx.VizoPoltronaItem
    CHANGE COLUMN IF EXISTS Poltrona Numero INT NOT NULL,
    ADD COLUMN IF NOT EXISTS Linha INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Coluna INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Andar INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Bloqueia INT NOT NULL DEFAULT 0;

-- A number stands once in a map (its index was first not unique).
ALTER TABLE qbx.VizoPoltronaItem
    ADD UNIQUE KEY IF NOT EXISTS UK_VizoPoltronaItem_Numero (VizoPoltrona_Id, Numero),
    DROP INDEX IF EXISTS IX_VizoPoltronaItem_Vizo;

-- The seat groups of a map ("Espaço panorâmico", "Espaço confort", "Espaço econômico"), each type
-- once in a map, and the seat numbers of each group.
CREATE TABLE IF NOT EXISTS qbx.VizoPoltronaTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VizoPoltrona_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    UNIQUE KEY UK_VizoPoltronaTipo_Vizo (VizoPoltrona_Id, Tipo)
) ENGINE=InnoDB;

-- The table was first read as the seat-map types by a two-character code, unique on its own.
ALTER TABLE qbx.VizoPoltronaTipo
    DROP INDEX IF EXISTS UK_VizoPoltronaTipo_Tipo,
    DROP COLUMN IF EXISTS Descricao,
    ADD COLUMN IF NOT EXISTS VizoPoltrona_Id INT NOT NULL AFTER Id,
    MODIFY COLUMN Tipo VARCHAR(30) NOT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_VizoPoltronaTipo_Vizo (VizoPoltrona_Id, Tipo);

CREATE TABLE IF NOT EXISTS qbx.VizoPoltronaTipoNumero (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VizoPoltronaTipo_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    UNIQUE KEY UK_VizoPoltronaTipoNumero_Poltrona (VizoPoltronaTipo_Id, Poltrona)
) ENGINE=InnoDB;

-- Fare classes: the percentage of the base fare charged at each service level, in force between
-- two dates.
CREATE TABLE IF NOT EXISTS qbx.ClasseTarifaria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    PercentualLight INT NOT NULL DEFAULT 0,
    PercentualStandard INT NOT NULL DEFAULT 0,
    PercentualPremium INT NOT NULL DEFAULT 0,
    DataVigenciaInicial DATE NULL,
    DataVigenciaFinal DATE NULL
) ENGINE=InnoDB;

-- The dates from which a granting authority's fare table is in force; a temporary one gives way
-- to the next.
CREATE TABLE IF NOT EXISTS qbx.VigenciaTarifa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PoderConcedente_Id INT NULL,
    VigenciaTarifaData DATE NOT NULL,
    Temporario INT NOT NULL DEFAULT 0,
    KEY IX_VigenciaTarifa_PoderConcedente (PoderConcedente_Id, VigenciaTarifaData)
) ENGINE=InnoDB;
