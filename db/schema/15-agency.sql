-- Agency finance: the partner agencies' closings with their daily lines, boleto payments and the
-- history of those payments, and the commission movements with what the closing lines paid of
-- them. Closings, lines and commission movements are produced outside the program; it writes only
-- the payments and their history.
CREATE TABLE IF NOT EXISTS qbx.FechamentoParceiro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Empresa_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    DataFechamentoInicial DATE NOT NULL,
    DataFechamentoFinal DATE NOT NULL,
    DataVencimento DATE NULL,
    ValorDoBoleto DECIMAL(14,4) NOT NULL DEFAULT 0,
    ValorEmDinheiro DECIMAL(14,4) NOT NULL DEFAULT 0,
    ValorSaldoAnterior DECIMAL(14,4) NULL,
    ValorOcorrencia DECIMAL(14,4) NULL,
    ValorEmComissao DECIMAL(14,4) NOT NULL DEFAULT 0,
    -- The later closing this one's balance was carried into.
    FechamentoParceiro_Id INT NULL,
    KEY IX_FechamentoParceiro_Periodo (Empresa_Id, Seccionamento_Id, DataFechamentoFinal),
    KEY IX_FechamentoParceiro_Destino (FechamentoParceiro_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FechamentoParceiroItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FechamentoParceiro_Id INT NOT NULL,
    DataFechamento DATE NOT NULL,
    ValorEmDinheiro DECIMAL(14,4) NOT NULL DEFAULT 0,
    ValorOcorrencia DECIMAL(14,4) NULL,
    ValorSaldoAnterior DECIMAL(14,4) NULL,
    ValorEmComissao DECIMAL(14,4) NOT NULL DEFAULT 0,
    ValorSaldo DECIMAL(14,4) NOT NULL DEFAULT 0,
    KEY IX_FechamentoParceiroItem_Fechamento (FechamentoParceiro_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FechamentoParceiroPagamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FechamentoParceiro_Id INT NOT NULL,
    DataPagamento DATE NOT NULL,
    FormaPagamento VARCHAR(20) NOT NULL,
    DescricaoPagamento VARCHAR(100) NOT NULL,
    ValorPagamento DECIMAL(14,4) NOT NULL,
    DataHoraRegistro DATETIME NULL,
    KEY IX_FechamentoParceiroPagamento_Fechamento (FechamentoParceiro_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FechamentoParceiroHistorico (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FechamentoParceiro_Id INT NOT NULL,
    Historico TEXT NOT NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_FechamentoParceiroHistorico_Fechamento (FechamentoParceiro_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ComissaoMovimento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Empresa_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    Passagem_Id INT NOT NULL,
    Comissao_Id INT NOT NULL,
    Tipo VARCHAR(20) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    DataMovimento DATETIME NOT NULL,
    DeduzirIcms INT NOT NULL DEFAULT 0,
    TipoCalculo VARCHAR(20) NULL,
    ValorBaseCalculo DECIMAL(14,4) NOT NULL DEFAULT 0,
    TipoRegra VARCHAR(20) NULL,
    ValorRegra DECIMAL(14,4) NOT NULL DEFAULT 0,
    ValorComissao DECIMAL(14,4) NOT NULL DEFAULT 0,
    KEY IX_ComissaoMovimento_Agencia (Empresa_Id, Seccionamento_Id, DataMovimento)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ComissaoMovimentoPagamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ComissaoMovimento_Id INT NOT NULL,
    FechamentoParceiroItem_Id INT NOT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    KEY IX_ComissaoMovimentoPagamento_Item (FechamentoParceiroItem_Id),
    KEY IX_ComissaoMovimentoPagamento_Movimento (ComissaoMovimento_Id)
) ENGINE=InnoDB;

-- The seasonal periods commissions are tied to: a yearly range of days, confirmed before a rule
-- may name it; its situation rows hold the note, the moment and the user.
CREATE TABLE IF NOT EXISTS qbx.PeriodoSazonal (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    DiaInicial INT NOT NULL,
    MesInicial INT NOT NULL,
    DiaFinal INT NOT NULL,
    MesFinal INT NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PeriodoSazonalSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PeriodoSazonal_Id INT NOT NULL,
    Obs VARCHAR(100) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Usuario_Id INT NULL,
    KEY IX_PeriodoSazonalSituacao_Periodo (PeriodoSazonal_Id)
) ENGINE=InnoDB;

-- The commission rules: per company, the agencies they serve and the values per seasonal period
-- and ticket type and per period and service; each agency, period and type, period and service
-- once per rule. Situation rows as the periods'.
CREATE TABLE IF NOT EXISTS qbx.Comissao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Empresa_Id INT NOT NULL,
    Descricao VARCHAR(100) NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    KEY IX_Comissao_Empresa (Empresa_Id)
) ENGINE=InnoDB;

ALTER TABLE qbx.Comissao
    ADD COLUMN IF NOT EXISTS CalcularSobreTarifaOuTotal VARCHAR(10) NOT NULL DEFAULT 'Tarifa',
    ADD COLUMN IF NOT EXISTS CalcularSobreSubstituicao INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS CalcularDeduzindoICMS INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NULL;

CREATE TABLE IF NOT EXISTS qbx.ComissaoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Comissao_Id INT NOT NULL,
    Obs VARCHAR(100) NULL,
    KEY IX_ComissaoSituacao_Comissao (Comissao_Id)
) ENGINE=InnoDB;

ALTER TABLE qbx.ComissaoSituacao
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

CREATE TABLE IF NOT EXISTS qbx.ComissaoSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Comissao_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_ComissaoSeccionamento (Comissao_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ComissaoPassagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Comissao_Id INT NOT NULL,
    PeriodoSazonal_Id INT NOT NULL,
    TipoBilhete_Id INT NOT NULL,
    Tipo VARCHAR(15) NOT NULL DEFAULT 'Porcentagem',
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NULL,
    UNIQUE KEY UK_ComissaoPassagem (Comissao_Id, PeriodoSazonal_Id, TipoBilhete_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ComissaoServico (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Comissao_Id INT NOT NULL,
    PeriodoSazonal_Id INT NOT NULL,
    Servico VARCHAR(15) NOT NULL DEFAULT 'Embarque',
    Tipo VARCHAR(15) NOT NULL DEFAULT 'Valor',
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NULL,
    UNIQUE KEY UK_ComissaoServico (Comissao_Id, PeriodoSazonal_Id, Servico)
) ENGINE=InnoDB;

-- The movement statement reads an agency's tickets of a period and walks the ticket links back
-- from the linked ticket by kind.
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_AgenciaVenda (CodAgExt, Venda);
ALTER TABLE qbx.PassagemVinculo
    ADD KEY IF NOT EXISTS IX_PassagemVinculo_VinculadaTipo (Passagem_Id_Vinculada, Tipo);
