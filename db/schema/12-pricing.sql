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

-- Who registered a rule and when; one rule per type and region, so that two workstations saving the
-- same pair at once cannot both pass the registry's check.
ALTER TABLE qbx.RegrasPorData
    ADD COLUMN IF NOT EXISTS HoraRegistro TIME NULL AFTER DataRegistro,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_RegrasPorData_TipoBloqueio (Tipo, TipoBloqueio);

CREATE TABLE IF NOT EXISTS qbx.RegrasPorDataVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RegrasPorData_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    KEY IX_RegrasPorDataVigencia_Regra (RegrasPorData_Id),
    CONSTRAINT FK_RegrasPorDataVigencia_Regra FOREIGN KEY (RegrasPorData_Id) REFERENCES qbx.RegrasPorData (Id),
    CONSTRAINT FK_RegrasPorDataVigencia_Vigencia FOREIGN KEY (Vigencia_Id) REFERENCES qbx.Vigencia (Id)
) ENGINE=InnoDB;

-- Discount rules with the scope lists the discount search reads: a list row of type "Regra"
-- admits its item, one of type "Exceção" excludes it; a rule without rows of a list admits every
-- item of it. ValorTarifa > 0 makes the rule give a fixed fare instead of a percentage.
CREATE TABLE IF NOT EXISTS qbx.Desconto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Percentagem DECIMAL(10,4) NOT NULL DEFAULT 0,
    Tipo VARCHAR(20) NOT NULL DEFAULT 'Efetivo',
    VendaEmAberto INT NOT NULL DEFAULT 0,
    ExclusivoConexao INT NOT NULL DEFAULT 0,
    Confirmado INT NOT NULL DEFAULT 0,
    TipoTarifa VARCHAR(20) NOT NULL DEFAULT 'Líquida',
    MsgPassagem VARCHAR(100) NULL,
    VendaAntecipada INT NOT NULL DEFAULT 1,
    Progressivo INT NOT NULL DEFAULT 0,
    ExclusivoWEB INT NOT NULL DEFAULT 0,
    PermitirDesctoPoltrona INT NOT NULL DEFAULT 0,
    VendaCasada INT NOT NULL DEFAULT 0,
    HoraVigenciaInicial TIME NOT NULL DEFAULT '00:00:00',
    HoraVigenciaFinal TIME NOT NULL DEFAULT '00:00:00',
    ValorTarifa DECIMAL(12,2) NOT NULL DEFAULT 0,
    KEY IX_Desconto_Tipo (Tipo, Confirmado)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DescontoLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_DescontoLinha_Desconto (Desconto_Id),
    CONSTRAINT FK_DescontoLinha_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DescontoCategoria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_DescontoCategoria_Desconto (Desconto_Id),
    CONSTRAINT FK_DescontoCategoria_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DescontoAgencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Seccionamento_Id_Agencia INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_DescontoAgencia_Desconto (Desconto_Id),
    CONSTRAINT FK_DescontoAgencia_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

-- A discount authorised beforehand for one printed ticket, for an agency, a stretch and
-- optionally a trip.
CREATE TABLE IF NOT EXISTS qbx.DescontoAutorizado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ProdutoIndividual_Id INT NOT NULL,
    Viagem_Id INT NULL,
    Seccionamento_Id_Origem INT NULL,
    Seccionamento_Id_Destino INT NULL,
    Seccionamento_Id_Embarque INT NULL,
    Seccionamento_Id_Desembarque INT NULL,
    Seccionamento_Id_Solicitante INT NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    ValorDescontoAutorizado DECIMAL(12,4) NOT NULL DEFAULT 0,
    DataAutorizacao DATE NULL,
    HoraAutorizacao TIME NULL,
    DataCancelamento DATE NULL,
    HoraCancelamento TIME NULL,
    KEY IX_DescontoAutorizado_ProdutoIndividual (ProdutoIndividual_Id)
) ENGINE=InnoDB;

-- Dynamic pricing rules and the criteria lists the pricing check reads (Tipo "Regra" or
-- "Exceção", as for the discount rules).
CREATE TABLE IF NOT EXISTS qbx.Precificacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    PermitirPrecificacaoPoltrona INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_PrecificacaoLinha_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoHorario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Horario_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_PrecificacaoHorario_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Viagem_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_PrecificacaoViagem_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoCategoria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_PrecificacaoCategoria_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoAgencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Seccionamento_Id_Agencia INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_PrecificacaoAgencia_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

-- Ticket-sale configurations per ticket type (the columns the special-seat checks read).
CREATE TABLE IF NOT EXISTS qbx.VendaBilhete (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    TipoBilhete_Id INT NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    MenuVendaTipo VARCHAR(40) NOT NULL DEFAULT 'Menu como item individual',
    KEY IX_VendaBilhete_TipoBilhete (TipoBilhete_Id)
) ENGINE=InnoDB;

-- The validity periods of a frequency group, and the frequency groups of a discount rule (the
-- newest link is the rule's current one).
CREATE TABLE IF NOT EXISTS qbx.FrequenciaVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Frequencia_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    KEY IX_FrequenciaVigencia_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DescontoFrequencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_DescontoFrequencia_Desconto (Desconto_Id)
) ENGINE=InnoDB;

-- The situation history of a discount rule (the newest row is the current one).
CREATE TABLE IF NOT EXISTS qbx.DescontoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHora DATETIME NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_DescontoSituacao_Desconto (Desconto_Id)
) ENGINE=InnoDB;

-- Discount coupons: issued at the agency (1), on the internet (2), in the app (3) or both (4),
-- typed by hand (Tipo 1) or applied by themselves.
CREATE TABLE IF NOT EXISTS qbx.CupomDesconto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataHoraRegistro DATETIME NULL,
    Emissor INT NOT NULL DEFAULT 1,
    Tipo INT NOT NULL DEFAULT 1,
    Cupom VARCHAR(30) NOT NULL,
    DataVigenciaInicial DATE NULL,
    DataVigenciaFinal DATE NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    KEY IX_CupomDesconto_Cupom (Cupom)
) ENGINE=InnoDB;

-- Cashback rules with their frequency groups, situation history and lines.
CREATE TABLE IF NOT EXISTS qbx.Cashback (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Tipo VARCHAR(20) NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CashbackFrequenciaVenda (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_CashbackFrequenciaVenda_Cashback (Cashback_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CashbackSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHora DATETIME NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_CashbackSituacao_Cashback (Cashback_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CashbackLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    KEY IX_CashbackLinha_Cashback (Cashback_Id)
) ENGINE=InnoDB;

-- The situation history of a dynamic-pricing rule.
CREATE TABLE IF NOT EXISTS qbx.PrecificacaoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHora DATETIME NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_PrecificacaoSituacao_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

-- Instalment plans, and the agencies allowed to sell in more instalments than the plans until a
-- moment.
CREATE TABLE IF NOT EXISTS qbx.Parcelamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    VigenciaDataInicial DATE NULL,
    VigenciaDataFinal DATE NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaParcelamentoExcecao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataHoraRegistro DATETIME NULL,
    DataExpiracao DATETIME NULL,
    Seccionamento_Id INT NOT NULL,
    QtdMaxVendas INT NOT NULL DEFAULT 0,
    QtdMaxParcelas INT NOT NULL DEFAULT 0,
    Ativo INT NOT NULL DEFAULT 1,
    KEY IX_VendaParcelamentoExcecao_Seccionamento (Seccionamento_Id)
) ENGINE=InnoDB;

-- Open-sale rules.
CREATE TABLE IF NOT EXISTS qbx.VendaAberto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- The situation history of a ticket-sale configuration.
CREATE TABLE IF NOT EXISTS qbx.VendaBilheteSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaBilhete_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHora DATETIME NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_VendaBilheteSituacao_VendaBilhete (VendaBilhete_Id)
) ENGINE=InnoDB;

-- Sales configurations that issue a voucher, with their situation history.
CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirVoucher (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirVoucherSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirVoucher_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHora DATETIME NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_ConfigEmitirVoucherSituacao_Config (ConfigEmitirVoucher_Id)
) ENGINE=InnoDB;

-- The discounted seats of a rule that allows seat discounts, each with its own percentage.
CREATE TABLE IF NOT EXISTS qbx.DescontoPoltrona (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    Percentagem DECIMAL(10,4) NOT NULL DEFAULT 0,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    UNIQUE KEY UK_DescontoPoltrona_Poltrona (Desconto_Id, Poltrona),
    CONSTRAINT FK_DescontoPoltrona_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

-- A coupon's kind of discount (1 an amount, else a percentage), the section and user that issued it,
-- and its uses, each on one ticket, written by the sale programs outside the system.
ALTER TABLE qbx.CupomDesconto
    ADD COLUMN IF NOT EXISTS TipoDesconto INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

CREATE TABLE IF NOT EXISTS qbx.CupomDescontoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    MVDQA50_Id INT NOT NULL,
    Valor DECIMAL(14,4) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_CupomDescontoItem_Cupom (CupomDesconto_Id),
    KEY IX_CupomDescontoItem_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- The discount rule whole: what is kept besides its percentage (the utilisation kind the clone
-- copies), its situation rows with the server's date and time and the user, and the keys that
-- make the same item twice in one rule's list impossible.
ALTER TABLE qbx.Desconto
    ADD COLUMN IF NOT EXISTS Aproveitamento VARCHAR(20) NULL;

ALTER TABLE qbx.DescontoSituacao
    ADD COLUMN IF NOT EXISTS DataSituacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraSituacao TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

ALTER TABLE qbx.DescontoLinha
    ADD UNIQUE KEY IF NOT EXISTS UK_DescontoLinha_Linha (Desconto_Id, Linha_Id);
ALTER TABLE qbx.DescontoCategoria
    ADD UNIQUE KEY IF NOT EXISTS UK_DescontoCategoria_TipoVeiculo (Desconto_Id, TipoVeiculo_Id);
ALTER TABLE qbx.DescontoAgencia
    ADD UNIQUE KEY IF NOT EXISTS UK_DescontoAgencia_Agencia (Desconto_Id, Seccionamento_Id_Agencia);

-- The main connection schedules a connection rule is limited to.
CREATE TABLE IF NOT EXISTS qbx.DescontoConexao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    HorarioConexao_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    UNIQUE KEY UK_DescontoConexao_Conexao (Desconto_Id, HorarioConexao_Id),
    CONSTRAINT FK_DescontoConexao_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

-- Schedules and trips a rule is limited to (or excepted from); a row names an existing one.
CREATE TABLE IF NOT EXISTS qbx.DescontoHorario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Horario_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_DescontoHorario_Desconto (Desconto_Id),
    CONSTRAINT FK_DescontoHorario_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DescontoViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Viagem_Id INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_DescontoViagem_Desconto (Desconto_Id),
    CONSTRAINT FK_DescontoViagem_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

-- Stretches of a rule, each with its own percentage (above 0 it takes the rule's place).
CREATE TABLE IF NOT EXISTS qbx.DescontoItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    Percentagem DECIMAL(10,4) NOT NULL DEFAULT 0,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    UNIQUE KEY UK_DescontoItinerario_Trecho (Desconto_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final),
    CONSTRAINT FK_DescontoItinerario_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

-- Utilisation bands ("Mínimo", "Médio", "Bom", "Ótimo") with their percentages, and the one section
-- from which the band's discount is valid.
CREATE TABLE IF NOT EXISTS qbx.DescontoAproveitamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Tipo VARCHAR(10) NULL,
    Percentagem DECIMAL(10,4) NOT NULL DEFAULT 0,
    KEY IX_DescontoAproveitamento_Desconto (Desconto_Id),
    CONSTRAINT FK_DescontoAproveitamento_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DescontoAproveitamentoSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Seccionamento_Id INT NULL,
    UNIQUE KEY UK_DescontoAproveitamentoSeccionamento_Desconto (Desconto_Id),
    CONSTRAINT FK_DescontoAproveitamentoSeccionamento_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

-- The employees (their person's id) a rule is limited to.
CREATE TABLE IF NOT EXISTS qbx.DescontoFuncionario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Pessoa_Id_Funcionario INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    UNIQUE KEY UK_DescontoFuncionario_Funcionario (Desconto_Id, Pessoa_Id_Funcionario),
    CONSTRAINT FK_DescontoFuncionario_Desconto FOREIGN KEY (Desconto_Id) REFERENCES qbx.Desconto (Id)
) ENGINE=InnoDB;

-- The frequencies of a rule by trip date, beside those by sale date; each link owns its Frequencia
-- row, and each period belongs to one frequency.
CREATE TABLE IF NOT EXISTS qbx.DescontoFrequenciaViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_DescontoFrequenciaViagem_Desconto (Desconto_Id),
    UNIQUE KEY UK_DescontoFrequenciaViagem_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

ALTER TABLE qbx.DescontoFrequencia
    ADD UNIQUE KEY IF NOT EXISTS UK_DescontoFrequencia_Frequencia (Frequencia_Id);
ALTER TABLE qbx.FrequenciaVigencia
    ADD UNIQUE KEY IF NOT EXISTS UK_FrequenciaVigencia_Vigencia (Vigencia_Id);

-- What the sale programs outside the system may keep of a rule's results; returning a rule to
-- pending empties its rows here.
CREATE TABLE IF NOT EXISTS qbx.DescontoCache (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Chave VARCHAR(255) NULL,
    DataHoraRegistro DATETIME NULL,
    KEY IX_DescontoCache_Desconto (Desconto_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DescontoPoltronaCache (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Viagem_Id INT NULL,
    Poltrona INT NULL,
    Percentagem DECIMAL(10,4) NULL,
    DataHoraRegistro DATETIME NULL,
    KEY IX_DescontoPoltronaCache_Desconto (Desconto_Id)
) ENGINE=InnoDB;

-- The discount coupon whole: its discount and its cap, the purchase conditions the sale side reads,
-- the time-of-day window, the person, gender and uses it is limited to, and the expiry the
-- generator writes. A non-agency coupon's code is unique (agency coupons may repeat one), which
-- the generated column keeps for them alone.
ALTER TABLE qbx.CupomDesconto
    ADD COLUMN IF NOT EXISTS Percentagem DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DescontoMaximoPermitido DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValorMinimoCompra DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS QuantidadeMaximaCompras INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Observacao VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataViagemInicial DATE NULL,
    ADD COLUMN IF NOT EXISTS DataViagemFinal DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraVigenciaInicial TIME NOT NULL DEFAULT '00:00:00',
    ADD COLUMN IF NOT EXISTS HoraVigenciaFinal TIME NOT NULL DEFAULT '00:00:00',
    ADD COLUMN IF NOT EXISTS QtdDiasEntreIdaeVolta INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS QtdPoltronaNaViagem INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SomentePrimeiraCompra INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SomenteUnicaCompra INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SomenteCompraCasada INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS AplicarSobreDescontos INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DescontoTotal INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS VendaEmAberto INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS GeneroCupom VARCHAR(10) NOT NULL DEFAULT 'Nenhum',
    ADD COLUMN IF NOT EXISTS QuantidadeMaxima INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS QuantidadeMaximaLimite INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DataExpiracao DATE NULL,
    ADD COLUMN IF NOT EXISTS Passagem_Id INT NULL,
    ADD COLUMN IF NOT EXISTS CupomUnico VARCHAR(30) AS (IF(Emissor = 1, NULL, Cupom)) PERSISTENT,
    ADD UNIQUE KEY IF NOT EXISTS UK_CupomDesconto_CupomUnico (CupomUnico),
    ADD KEY IF NOT EXISTS IX_CupomDesconto_DataHoraRegistro (DataHoraRegistro);

-- A coupon's situation history ("Pendente", "Confirmado"), only ever appended to.
CREATE TABLE IF NOT EXISTS qbx.CupomDescontoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    Obs VARCHAR(255) NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_CupomDescontoSituacao_Cupom (CupomDesconto_Id)
) ENGINE=InnoDB;

-- A coupon's cancellation: one at most.
CREATE TABLE IF NOT EXISTS qbx.CupomDescontoCancelado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Usuario_Id INT NULL,
    Observacao VARCHAR(255) NULL,
    UNIQUE KEY UK_CupomDescontoCancelado_Cupom (CupomDesconto_Id)
) ENGINE=InnoDB;

-- Where a coupon may be used: vehicle types, lines, schedules, trips, stretches, seats, and the
-- agencies with the uses reserved for each. The same type or line twice in one coupon is refused.
CREATE TABLE IF NOT EXISTS qbx.CupomDescontoCategoria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    UNIQUE KEY UK_CupomDescontoCategoria (CupomDesconto_Id, TipoVeiculo_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CupomDescontoLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    UNIQUE KEY UK_CupomDescontoLinha (CupomDesconto_Id, Linha_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CupomDescontoHorario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    Horario_Id INT NULL,
    KEY IX_CupomDescontoHorario_Cupom (CupomDesconto_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CupomDescontoViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    Viagem_Id INT NULL,
    KEY IX_CupomDescontoViagem_Cupom (CupomDesconto_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CupomDescontoItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    KEY IX_CupomDescontoItinerario_Cupom (CupomDesconto_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CupomDescontoPoltrona (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    KEY IX_CupomDescontoPoltrona_Cupom (CupomDesconto_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CupomDescontoAgencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CupomDesconto_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    QuantidadeMaxima INT NOT NULL DEFAULT 0,
    KEY IX_CupomDescontoAgencia_Cupom (CupomDesconto_Id)
) ENGINE=InnoDB;

-- Dynamic pricing rules whole: their situation rows with the server's date and time and the user,
-- the further criteria lists (stretches, employees, seats, occupancy levels with the section they
-- start from) and the frequencies of sale dates and trip dates, each link owning its Frequencia row.
ALTER TABLE qbx.PrecificacaoSituacao
    ADD COLUMN IF NOT EXISTS DataSituacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraSituacao TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_PrecificacaoItinerario_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoFuncionario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Pessoa_Id_Funcionario INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_PrecificacaoFuncionario_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoPoltrona (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Poltrona INT NOT NULL,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Regra',
    KEY IX_PrecificacaoPoltrona_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoAproveitamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Tipo VARCHAR(10) NULL,
    KEY IX_PrecificacaoAproveitamento_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoAproveitamentoSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Seccionamento_Id INT NULL,
    KEY IX_PrecificacaoAproveitamentoSeccionamento_Precificacao (Precificacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoFrequencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_PrecificacaoFrequencia_Precificacao (Precificacao_Id),
    UNIQUE KEY UK_PrecificacaoFrequencia_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrecificacaoFrequenciaViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Precificacao_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_PrecificacaoFrequenciaViagem_Precificacao (Precificacao_Id),
    UNIQUE KEY UK_PrecificacaoFrequenciaViagem_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

-- Cashback rules whole: the percentage or value (Tipo 1 or 2) and the channel (Emissor 1 to 5), the
-- options and the hour window; situation rows with date, time and user; the scope lists, each
-- naming an item the rule covers; the trip-date frequencies. The agency list is searched by its
-- section when sections are added in bulk.
ALTER TABLE qbx.Cashback
    ADD COLUMN IF NOT EXISTS Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Emissor INT NOT NULL DEFAULT 4,
    ADD COLUMN IF NOT EXISTS VendaEmAberto INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS VendaAntecipada INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS AplicarSobreDescontos INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS HoraVigenciaInicial TIME NOT NULL DEFAULT '00:00:00',
    ADD COLUMN IF NOT EXISTS HoraVigenciaFinal TIME NOT NULL DEFAULT '00:00:00';

ALTER TABLE qbx.CashbackSituacao
    ADD COLUMN IF NOT EXISTS DataSituacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraSituacao TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

ALTER TABLE qbx.CashbackFrequenciaVenda
    ADD UNIQUE KEY IF NOT EXISTS UK_CashbackFrequenciaVenda_Frequencia (Frequencia_Id);

CREATE TABLE IF NOT EXISTS qbx.CashbackCategoria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    KEY IX_CashbackCategoria_Cashback (Cashback_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CashbackHorario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    Horario_Id INT NOT NULL,
    KEY IX_CashbackHorario_Cashback (Cashback_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CashbackViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    Viagem_Id INT NOT NULL,
    KEY IX_CashbackViagem_Cashback (Cashback_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CashbackItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    KEY IX_CashbackItinerario_Cashback (Cashback_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CashbackAgencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_CashbackAgencia_Seccionamento (Cashback_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CashbackFrequenciaViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Cashback_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_CashbackFrequenciaViagem_Cashback (Cashback_Id),
    UNIQUE KEY UK_CashbackFrequenciaViagem_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

-- Ticket-sale configurations whole: the discount, the options, the age limits, the issuing state,
-- the stretch kind, the time limits in minutes; situation rows with date, time and user; the
-- sale-date frequencies, the age bands (with the user who added each) and the vehicle categories.
ALTER TABLE qbx.VendaBilhete
    ADD COLUMN IF NOT EXISTS DescontoTipo VARCHAR(20) NOT NULL DEFAULT 'Valor',
    ADD COLUMN IF NOT EXISTS DescontoValor DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ImprimirBilhete INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ImprimirBilheteMensagem INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS BilheteMensagem VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS PermitirAplicarDesconto INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PermitirDescontoFaixaEtaria INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS IncluirTaxaEmbarque INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS IncluirSeguro INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS IncluirPedagio INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS IncluirOutros INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValidarIdadeMinima INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValidarIdadeMaxima INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UFEmitente_Id INT NULL,
    ADD COLUMN IF NOT EXISTS TipoTrecho VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS ConfPasTempoMaxAtraso INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ConfPasTempoMinAntecipado INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValidarQtdPermitidaPorHorario INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS HabilitarNoMenuAcaoPromocional INT NOT NULL DEFAULT 0;

ALTER TABLE qbx.VendaBilheteSituacao
    ADD COLUMN IF NOT EXISTS DataSituacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraSituacao TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

CREATE TABLE IF NOT EXISTS qbx.VendaBilheteFrequencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaBilhete_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_VendaBilheteFrequencia_VendaBilhete (VendaBilhete_Id),
    UNIQUE KEY UK_VendaBilheteFrequencia_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaBilheteDescontoFaixaEtaria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaBilhete_Id INT NOT NULL,
    IdadeInicial INT NOT NULL,
    IdadeFinal INT NOT NULL,
    Percentagem DECIMAL(10,4) NOT NULL DEFAULT 0,
    Usuario_Id INT NOT NULL,
    KEY IX_VendaBilheteDescontoFaixaEtaria_VendaBilhete (VendaBilhete_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaBilheteCategoria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaBilhete_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    KEY IX_VendaBilheteCategoria_VendaBilhete (VendaBilhete_Id)
) ENGINE=InnoDB;

-- Instalment exceptions: who saved one last, its registration stamped by the server, and the sales
-- that used it (written by the sale programs), which freeze it.
ALTER TABLE qbx.VendaParcelamentoExcecao
    ADD COLUMN IF NOT EXISTS Usuarios_Id INT NULL,
    ALTER COLUMN DataHoraRegistro SET DEFAULT CURRENT_TIMESTAMP;

CREATE TABLE IF NOT EXISTS qbx.VendaParcelamentoExcecaoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaParcelamentoExcecao_Id INT NOT NULL,
    Venda_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VendaParcelamentoExcecaoItem_Excecao (VendaParcelamentoExcecao_Id)
) ENGINE=InnoDB;

-- Voucher-emission configurations whole: the hour window, the lead time in minutes and the
-- stretch's occupancy percentage; situation rows with date, time and user; the issuing agencies
-- (searched by section when added in bulk), schedules, stretches and sale-date frequencies.
ALTER TABLE qbx.ConfigEmitirVoucher
    ADD COLUMN IF NOT EXISTS HoraInicial TIME NULL,
    ADD COLUMN IF NOT EXISTS HoraFinal TIME NULL,
    ADD COLUMN IF NOT EXISTS TempoAntecipacao INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PercentualOcupacaoTrecho DECIMAL(14,4) NOT NULL DEFAULT 0;

ALTER TABLE qbx.ConfigEmitirVoucherSituacao
    ADD COLUMN IF NOT EXISTS DataSituacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraSituacao TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirVoucherAgencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirVoucher_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_ConfigEmitirVoucherAgencia_Seccionamento (ConfigEmitirVoucher_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirVoucherHorario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirVoucher_Id INT NOT NULL,
    Horario_Id INT NOT NULL,
    KEY IX_ConfigEmitirVoucherHorario_Config (ConfigEmitirVoucher_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirVoucherItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirVoucher_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    KEY IX_ConfigEmitirVoucherItinerario_Config (ConfigEmitirVoucher_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirVoucherFrequencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirVoucher_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_ConfigEmitirVoucherFrequencia_Config (ConfigEmitirVoucher_Id),
    UNIQUE KEY UK_ConfigEmitirVoucherFrequencia_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;
