-- Ticket management: the student entities behind student identities.
CREATE TABLE IF NOT EXISTS qbx.EntidadeEstudantil (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(150) NOT NULL,
    NomeUsual VARCHAR(50) NULL
) ENGINE=InnoDB;

-- The student identity of a person, written by the student registration: the card's expiry
-- (the ticket confirmation refuses a student-partial ticket after it).
CREATE TABLE IF NOT EXISTS qbx.PessoaEstudante (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    EntidadeEstudantil_Id INT NULL,
    DataVencto DATE NOT NULL,
    UNIQUE KEY UK_PessoaEstudante_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- The card itself: its number and issue date (the expiry follows from the issue date).
ALTER TABLE qbx.PessoaEstudante
    ADD COLUMN IF NOT EXISTS CIENumero VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS DataEmissao DATE NULL;

-- The ticket queries: the history query reads an issuing agency's tickets of a sale month; the
-- ticket search finds tickets by sale, departure or trip date alone, or by their number across
-- companies; the schedule check reads every line's tickets of a range of departure dates. The
-- agency's key carries the ticket's, so its tickets without history are passed over unread.
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_AgenciaVenda (CodAgExt, Venda, Codigo, Modelo, Serie, Bilhete),
    ADD KEY IF NOT EXISTS IX_MVDQA50_Venda (Venda),
    ADD KEY IF NOT EXISTS IX_MVDQA50_DataSaida (Saida),
    ADD KEY IF NOT EXISTS IX_MVDQA50_Viagem (Viagem),
    ADD KEY IF NOT EXISTS IX_MVDQA50_Numero (Bilhete);
