-- Loyalty and e-commerce: the digital wallets of persons and their situation history (the newest
-- row by Id is the current one, stamped by the server).
CREATE TABLE IF NOT EXISTS qbx.CarteiraDigital (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_CarteiraDigital_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;
ALTER TABLE qbx.CarteiraDigital
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP;

CREATE TABLE IF NOT EXISTS qbx.CarteiraDigitalSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CarteiraDigital_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Obs VARCHAR(255) NULL,
    KEY IX_CarteiraDigitalSituacao_Carteira (CarteiraDigital_Id)
) ENGINE=InnoDB;
ALTER TABLE qbx.CarteiraDigitalSituacao
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(255) NULL;

-- Loyalty rules: the kind ("Padrão" or "Upgrade de pontos"), the percentage, the channels, the
-- hour window; Confirmado set only by the life cycle.
CREATE TABLE IF NOT EXISTS qbx.Fidelidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo VARCHAR(30) NOT NULL DEFAULT 'Padrão',
    Descricao VARCHAR(100) NOT NULL,
    Valor DECIMAL(12,4) NOT NULL DEFAULT 0,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;
UPDATE qbx.Fidelidade SET Tipo = 'Padrão' WHERE Tipo IS NULL;
ALTER TABLE qbx.Fidelidade
    MODIFY COLUMN Tipo VARCHAR(30) NOT NULL DEFAULT 'Padrão',
    ADD COLUMN IF NOT EXISTS VendaEmAberto INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS VendaAntecipada INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS PlataformaTramela INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PlataformaEcommerce INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PlataformaOrvitaParceiros INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS HoraVigenciaInicial TIME NOT NULL DEFAULT '00:00:00',
    ADD COLUMN IF NOT EXISTS HoraVigenciaFinal TIME NOT NULL DEFAULT '00:00:00';

-- The scope of a rule: lines, schedules, trips, stretches, selling agencies and seats. A line, a
-- stretch, an agency and a seat are each listed once per rule.
CREATE TABLE IF NOT EXISTS qbx.FidelidadeLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    KEY IX_FidelidadeLinha_Fidelidade (Fidelidade_Id)
) ENGINE=InnoDB;
ALTER TABLE qbx.FidelidadeLinha ADD UNIQUE KEY IF NOT EXISTS UK_FidelidadeLinha (Fidelidade_Id, Linha_Id);

CREATE TABLE IF NOT EXISTS qbx.FidelidadeHorario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Horario_Id INT NULL,
    KEY IX_FidelidadeHorario_Fidelidade (Fidelidade_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FidelidadeViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Viagem_Id INT NULL,
    KEY IX_FidelidadeViagem_Fidelidade (Fidelidade_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FidelidadeItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    UNIQUE KEY UK_FidelidadeItinerario (Fidelidade_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FidelidadeAgencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_FidelidadeAgencia (Fidelidade_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FidelidadePoltrona (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Poltrona VARCHAR(12) NOT NULL,
    Pontos INT NOT NULL DEFAULT 0,
    UNIQUE KEY UK_FidelidadePoltrona (Fidelidade_Id, Poltrona)
) ENGINE=InnoDB;

-- The rule's weekly frequencies by sale date and by trip date, each owning its Frequencia row.
CREATE TABLE IF NOT EXISTS qbx.FidelidadeFrequenciaVenda (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_FidelidadeFrequenciaVenda_Fidelidade (Fidelidade_Id),
    KEY IX_FidelidadeFrequenciaVenda_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FidelidadeFrequenciaViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_FidelidadeFrequenciaViagem_Fidelidade (Fidelidade_Id),
    KEY IX_FidelidadeFrequenciaViagem_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

-- The rule's situation notes, appended only; the rule's state is Fidelidade.Confirmado.
CREATE TABLE IF NOT EXISTS qbx.FidelidadeSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Fidelidade_Id INT NOT NULL,
    Obs VARCHAR(255) NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_FidelidadeSituacao_Fidelidade (Fidelidade_Id)
) ENGINE=InnoDB;

-- The movements of a digital wallet (Tipo "Cashback" for credit from a sale; Referencia_Id the
-- record it came from; Utilizado "Não" while unspent, else how it was spent) and the payments of
-- sales they paid. Written by the sale channels.
CREATE TABLE IF NOT EXISTS qbx.CarteiraDigitalItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CarteiraDigital_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    Referencia_Id INT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_CarteiraDigitalItem_Carteira (CarteiraDigital_Id)
) ENGINE=InnoDB;
ALTER TABLE qbx.CarteiraDigitalItem
    ADD COLUMN IF NOT EXISTS Utilizado VARCHAR(15) NOT NULL DEFAULT 'Não',
    ADD COLUMN IF NOT EXISTS DataValidade DATETIME NULL,
    ADD COLUMN IF NOT EXISTS Estornado INT NOT NULL DEFAULT 0,
    ADD KEY IF NOT EXISTS IX_CarteiraDigitalItem_Registro (Tipo, DataHoraRegistro);

CREATE TABLE IF NOT EXISTS qbx.CarteiraDigitalItemCashBack (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CarteiraDigitalItem_Id INT NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    UNIQUE KEY UK_CarteiraDigitalItemCashBack_Item (CarteiraDigitalItem_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CarteiraDigitalItemVendaPagamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CarteiraDigitalItem_Id INT NOT NULL,
    VendaPagamento_Id INT NOT NULL,
    KEY IX_CarteiraDigitalItemVendaPagamento_Pagamento (VendaPagamento_Id)
) ENGINE=InnoDB;
ALTER TABLE qbx.CarteiraDigitalItemVendaPagamento
    ADD KEY IF NOT EXISTS IX_CarteiraDigitalItemVendaPagamento_Item (CarteiraDigitalItem_Id);

-- Redemptions of loyalty points (ReferenciaTipo "Venda" with the sale), written by the channels
-- outside the system. Named in lower case as the channels write it.
CREATE TABLE IF NOT EXISTS qbx.transacaofidelidaderesgate (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Pessoa_Id INT NULL,
    ReferenciaTipo VARCHAR(20) NOT NULL,
    Referencia_Id INT NOT NULL,
    ValorTotal DECIMAL(14,4) NOT NULL DEFAULT 0,
    TotalPontos INT NOT NULL DEFAULT 0,
    Sistema VARCHAR(50) NULL,
    transacao_id VARCHAR(64) NULL,
    KEY IX_transacaofidelidaderesgate_Referencia (ReferenciaTipo, Referencia_Id)
) ENGINE=InnoDB;

-- The kind of a ticket refund, which the points redemption report reads (kind 9: a rebooking).
ALTER TABLE qbx.DevolucaoPassagem ADD COLUMN IF NOT EXISTS DevolucaoPassagemTipo_Id INT NULL;

-- What the web shop, the sign-up platform and the digital agency's notifier record outside the
-- system, read by the digital-agency and marketing statements: the notifications of the digital
-- agency (a protocol whose first character tells the kind of event), the seats left in a cart,
-- the sign-up e-mails with their attempts and data, and a person's loyalty sign-up.
CREATE TABLE IF NOT EXISTS qbx.AgenciaVirtualEmail (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Protocolo VARCHAR(50) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_AgenciaVirtualEmail_Registro (DataHoraRegistro)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CarrinhoAbandonado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Viagem_Id INT NOT NULL,
    Embarque VARCHAR(10) NOT NULL,
    Desembarque VARCHAR(10) NOT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    ChaveEmail VARCHAR(100) NOT NULL,
    SegundoEnvio INT NOT NULL DEFAULT 0,
    DataHoraGravacao DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    ALP_ID INT NULL,
    KEY IX_CarrinhoAbandonado_Gravacao (DataHoraGravacao),
    KEY IX_CarrinhoAbandonado_Pessoa (Pessoa_Id, ChaveEmail)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.TransacaoFidelidadeEmail (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Email VARCHAR(150) NOT NULL,
    Tentativas INT NOT NULL DEFAULT 1,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    RedisJsonData TEXT NULL,
    KEY IX_TransacaoFidelidadeEmail_Registro (DataHoraRegistro)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaFidelidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    PromoCodeOrigem VARCHAR(50) NULL,
    UNIQUE KEY UK_PessoaFidelidade_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;
