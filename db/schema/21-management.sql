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
