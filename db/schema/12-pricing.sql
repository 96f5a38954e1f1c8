-- Rules by date: a rule of a type applies in the regions of its blocking type (1 north, 2 south,
-- 3 every region) during its validity periods.
CREATE TABLE IF NOT EXISTS qbx.RegrasPorData (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo INT NOT NULL,
    TipoBloqueio INT NOT NULL,
    Descricao VARCHAR(100) NULL,
    DataRegistro DATE NULL,
    KEY IX_RegrasPorData_Tipo (Tipo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RegrasPorDataVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RegrasPorData_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    KEY IX_RegrasPorDataVigencia_Regra (RegrasPorData_Id),
    CONSTRAINT FK_RegrasPorDataVigencia_Regra FOREIGN KEY (RegrasPorData_Id) REFERENCES qbx.RegrasPorData (Id),
    CONSTRAINT FK_RegrasPorDataVigencia_Vigencia FOREIGN KEY (Vigencia_Id) REFERENCES qbx.Vigencia (Id)
) ENGINE=InnoDB;
