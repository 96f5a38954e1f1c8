-- Ticket, regulatory and management reports: they read the tables of the lower subsystems and
-- write only the personal-data access log (db/schema/02-shell.sql). The keys their statements
-- force or need stand there (the ticket table's Venda and Viagem, the sections' unique code, the
-- poles' section key); what they read that no lower subsystem declares is declared here.

-- The toll integrated into a ticket's fare, one value per ticket, which the booked-ticket
-- statements show in place of the ticket's own toll.
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA50PedagioIntegrado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MVDQA50_Id INT NOT NULL,
    Valor DECIMAL(12,2) NOT NULL DEFAULT 0,
    UNIQUE KEY UK_MVDQA50PedagioIntegrado_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- A payment surcharge belongs to the sale of its ticket.
ALTER TABLE qbx.VendaPagamentoAcrescimo
    ADD COLUMN IF NOT EXISTS Venda_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_VendaPagamentoAcrescimo_Venda (Venda_Id, Passagem_Id);

-- Written by the electronic boarding service, only read here: each boarding-fee ticket it issued
-- for a passenger ticket ("Normal" or "Cancelado"), with its ticket number and its fee's fare
-- type. qbx.Embarque (the trips' boarding control) is another table: statements name the schema.
CREATE TABLE IF NOT EXISTS Embarque_Eletronico.Tipo_Tarifa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(35) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Embarque_Eletronico.Taxa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Id_Tipo_Tarifa INT NOT NULL,
    Valor DECIMAL(12,2) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Embarque_Eletronico.Bilhete (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Numero VARCHAR(20) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Embarque_Eletronico.Embarque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Id_Passagem INT NOT NULL,
    Id_Bilhete INT NOT NULL,
    Id_Taxa INT NOT NULL,
    Status VARCHAR(20) NOT NULL,
    Data_Hora_Registro DATETIME(3) NOT NULL,
    KEY IX_Embarque_Passagem (Id_Passagem),
    KEY IX_Embarque_StatusRegistro (Status, Data_Hora_Registro)
) ENGINE=InnoDB;
