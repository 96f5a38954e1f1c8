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

-- Kinds of fare add-on; Seguro marks the insurance kinds.
CREATE TABLE IF NOT EXISTS qbx.TipoAdicionalTarifa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Seguro INT NOT NULL DEFAULT 0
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

-- The fare look-up's former stand-ins for the fare tables, retired: their rows were test and demo
-- rows only.
DROP TABLE IF EXISTS qbx.TarifaTrecho, qbx.TarifaAdicional;

-- The least fare a validity charges, whatever its coefficients or manual fares give.
ALTER TABLE qbx.VigenciaTarifa
    ADD COLUMN IF NOT EXISTS TarifaMinima DECIMAL(15,4) NOT NULL DEFAULT 0;

-- The coefficients of a validity: one value a kilometre per vehicle type and floor type of the
-- authority.
CREATE TABLE IF NOT EXISTS qbx.CoeficienteTarifario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VigenciaTarifa_Id INT NOT NULL,
    VeiculoPoderConcedente_Id INT NOT NULL,
    PisoPoderConcedente_Id INT NOT NULL,
    Valor DECIMAL(15,6) NOT NULL DEFAULT 0,
    UNIQUE KEY UK_CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id, PisoPoderConcedente_Id)
) ENGINE=InnoDB;

-- Fare classes: the kind of stretch they apply to, the percentages as money, the life cycle of a
-- rule (pending 0, confirmed 1) and when the class was registered.
ALTER TABLE qbx.ClasseTarifaria
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NULL DEFAULT CURRENT_TIMESTAMP AFTER Id,
    ADD COLUMN IF NOT EXISTS TipoTrecho VARCHAR(10) NOT NULL DEFAULT 'Federal' AFTER DataHoraRegistro,
    ADD COLUMN IF NOT EXISTS Confirmado INT NOT NULL DEFAULT 0 AFTER Descricao,
    MODIFY COLUMN PercentualLight DECIMAL(10,4) NOT NULL DEFAULT 0,
    MODIFY COLUMN PercentualStandard DECIMAL(10,4) NOT NULL DEFAULT 0,
    MODIFY COLUMN PercentualPremium DECIMAL(10,4) NOT NULL DEFAULT 0,
    ADD KEY IF NOT EXISTS IX_ClasseTarifaria_Confirmado (Confirmado, Id);

-- The lines a fare class is limited to.
CREATE TABLE IF NOT EXISTS qbx.ClasseTarifariaLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ClasseTarifaria_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    KEY IX_ClasseTarifariaLinha_Classe (ClasseTarifaria_Id, Linha_Id),
    KEY IX_ClasseTarifariaLinha_Linha (Linha_Id)
) ENGINE=InnoDB;

-- The itineraries (initial and final sections) a fare class is limited to.
CREATE TABLE IF NOT EXISTS qbx.ClasseTarifariaItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ClasseTarifaria_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    KEY IX_ClasseTarifariaItinerario_Classe (ClasseTarifaria_Id),
    KEY IX_ClasseTarifariaItinerario_Inicial (Seccionamento_Id_Inicial),
    KEY IX_ClasseTarifariaItinerario_Final (Seccionamento_Id_Final)
) ENGINE=InnoDB;

-- Each confirmation and reopening of a fare class, by whom and when.
CREATE TABLE IF NOT EXISTS qbx.ClasseTarifariaSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ClasseTarifaria_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Obs VARCHAR(100) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_ClasseTarifariaSituacao_Classe (ClasseTarifaria_Id, Id)
) ENGINE=InnoDB;

-- The fare class a sale applied to a ticket: its type, percentage and the value it added.
CREATE TABLE IF NOT EXISTS qbx.ClasseTarifariaPassagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Passagem_Id INT NOT NULL,
    ClasseTarifaria_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL,
    Percentual DECIMAL(10,4) NOT NULL DEFAULT 0,
    ValorAcrescimo DECIMAL(15,4) NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_ClasseTarifariaPassagem_Data (DataHoraRegistro),
    KEY IX_ClasseTarifariaPassagem_Passagem (Passagem_Id),
    KEY IX_ClasseTarifariaPassagem_Classe (ClasseTarifaria_Id)
) ENGINE=InnoDB;

-- The fare of every itinerary for every prefix of its line, every validity of the line's authority
-- and both directions (Sentido 0 from the initial to the final section, 1 back), with the parts the
-- sale charges with it: the kilometres, the add-ons of other kinds than insurance, the insurance
-- add-ons and the insurance of the authority's table for those kilometres (NULL without a table).
-- Kept by the triggers of the tables it is worked out from (db/routines,
-- Proc_AtualizarTarifaItinerario), so that the sale reads one row where it would plan some ten
-- statements and subqueries again at every call. The TarifaManual columns say whether the row has
-- a fare at all (neither a manual fare nor a computed one: none).
CREATE TABLE IF NOT EXISTS qbx.TarifaItinerario (
    ItinerarioLinha_Id INT NOT NULL,
    PrefixoLinha_Id INT NOT NULL,
    VigenciaTarifa_Id INT NOT NULL,
    Sentido TINYINT NOT NULL,
    TarifaCalculada DECIMAL(24,7) NOT NULL,
    TarifaManual DECIMAL(15,4) NOT NULL,
    Tarifa DECIMAL(15,4) NULL,
    TarifaReferencial DECIMAL(15,4) NULL,
    Km DECIMAL(15,4) NOT NULL,
    Adicional DECIMAL(15,4) NOT NULL,
    SeguroAdicional DECIMAL(15,4) NOT NULL,
    SeguroTabela DECIMAL(15,4) NULL,
    PRIMARY KEY (ItinerarioLinha_Id, PrefixoLinha_Id, VigenciaTarifa_Id, Sentido),
    KEY IX_TarifaItinerario_Prefixo (PrefixoLinha_Id),
    KEY IX_TarifaItinerario_Vigencia (VigenciaTarifa_Id)
) ENGINE=InnoDB;

-- When each validity of an authority is the one in force: from its date (Inicio) until the date of
-- the next one (Fim, excluded; NULL for the last), the later by id of two on one date; and the
-- prefix of each line a sale takes for a vehicle type (the first active one by id, else the first).
-- Both kept by the triggers of their tables, for the fare's read by date and vehicle type.
CREATE TABLE IF NOT EXISTS qbx.VigenciaTarifaPeriodo (
    VigenciaTarifa_Id INT NOT NULL PRIMARY KEY,
    PoderConcedente_Id INT NOT NULL,
    Inicio DATE NOT NULL,
    Fim DATE NULL,
    KEY IX_VigenciaTarifaPeriodo_Poder (PoderConcedente_Id, Inicio)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrefixoLinhaTipoVeiculo (
    Linha_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    PrefixoLinha_Id INT NOT NULL,
    PRIMARY KEY (Linha_Id, TipoVeiculo_Id)
) ENGINE=InnoDB;

-- The boarding fee of each itinerary and direction as the sale charges it (the fee of the section
-- the direction leaves from, for the itinerary's kilometres), from each date the section's fees
-- change (Inicio) until the next (Fim, excluded; NULL for the last); no row before the first: no fee.
CREATE TABLE IF NOT EXISTS qbx.TaxaEmbarqueItinerario (
    ItinerarioLinha_Id INT NOT NULL,
    Sentido TINYINT NOT NULL,
    Inicio DATE NOT NULL,
    Fim DATE NULL,
    Valor DECIMAL(15,4) NOT NULL,
    PRIMARY KEY (ItinerarioLinha_Id, Sentido, Inicio)
) ENGINE=InnoDB;
