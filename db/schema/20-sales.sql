-- Sales statements: they read the lower subsystems' tables and write only the saved snapshots of
-- the sold-versus-transported statement, which no screen changes or deletes once saved.
CREATE TABLE IF NOT EXISTS qbx.Espelho (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Relatorio_Descricao VARCHAR(100) NOT NULL,
    Relatorio_Periodo VARCHAR(25) NOT NULL,
    DataHora DATETIME NOT NULL,
    Usuario_Id INT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EspelhoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Espelho_Id INT NOT NULL,
    Campo VARCHAR(60) NOT NULL,
    Valor DECIMAL(14,4) NULL,
    KEY IX_EspelhoItem_Espelho (Espelho_Id),
    CONSTRAINT FK_EspelhoItem_Espelho FOREIGN KEY (Espelho_Id) REFERENCES qbx.Espelho (Id)
) ENGINE=InnoDB;

-- The sales comparison counts an agency's tickets of two periods by their type, situation, company
-- and line: its key holds them, so the tickets themselves are not read.
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_AgenciaVendaTipo (CodAgExt, Venda, SitBilh, TipoBilh, Codigo, CodLin);
