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

-- Occurrences: debit and credit entries of an agency and company on one day, apart from the sales.
-- A type says whether its movements are money in ("Entrada", never negative) or out ("Saída", never
-- positive); a movement counts only once confirmed.
CREATE TABLE IF NOT EXISTS qbx.OcorrenciaTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Tipo VARCHAR(20) NOT NULL DEFAULT 'Entrada',
    Ativo INT NOT NULL DEFAULT 1
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.OcorrenciaMovimento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataMovimento DATE NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Usuario_Id INT NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    Empresa_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    Pessoa_Id INT NOT NULL,
    OcorrenciaTipo_Id INT NOT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    Observacao VARCHAR(255) NOT NULL,
    KEY IX_OcorrenciaMovimento_Tipo (OcorrenciaTipo_Id),
    KEY IX_OcorrenciaMovimento_Agencia (Seccionamento_Id, DataMovimento, Confirmado)
) ENGINE=InnoDB;

-- The partner closing's lines are looked for by their day when a movement is confirmed.
ALTER TABLE qbx.FechamentoParceiroItem
    ADD KEY IF NOT EXISTS IX_FechamentoParceiroItem_Data (DataFechamento);

-- Sale payment-method rules, read by the sales channels: the rule with its channels, operations and
-- hour window, its agencies, its credit-card instalments, its sale-date frequencies (their periods
-- in FrequenciaVigencia) and its situation notes; the rule's state is FormaPagamento.Confirmado.
CREATE TABLE IF NOT EXISTS qbx.FormaPagamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Forma VARCHAR(30) NOT NULL DEFAULT 'Dinheiro',
    Tipo VARCHAR(30) NOT NULL DEFAULT 'Desconto',
    TipoJuros VARCHAR(20) NOT NULL DEFAULT 'Simples',
    ValorMinimoParcela DECIMAL(14,4) NOT NULL DEFAULT 0,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    PlataformaTramela INT NOT NULL DEFAULT 0,
    PlataformaEcommerce INT NOT NULL DEFAULT 0,
    PlataformaOrvitaParceiros INT NOT NULL DEFAULT 0,
    OperacaoVenda INT NOT NULL DEFAULT 0,
    OperacaoSubstituicao INT NOT NULL DEFAULT 0,
    OperacaoRemarcacao INT NOT NULL DEFAULT 0,
    OperacaoExcessoBagagem INT NOT NULL DEFAULT 0,
    Confirmado INT NOT NULL DEFAULT 0,
    HoraVigenciaInicial TIME NULL DEFAULT '00:00:00',
    HoraVigenciaFinal TIME NULL DEFAULT '00:00:00'
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FormaPagamentoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FormaPagamento_Id INT NOT NULL,
    Obs VARCHAR(255) NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_FormaPagamentoSituacao_FormaPagamento (FormaPagamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FormaPagamentoSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FormaPagamento_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_FormaPagamentoSeccionamento (FormaPagamento_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FormaPagamentoCartaoCredito (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FormaPagamento_Id INT NOT NULL,
    QtdParcela DECIMAL(9,3) NOT NULL DEFAULT 0,
    AcrescimoPorcentagem DECIMAL(9,4) NOT NULL DEFAULT 0,
    KEY IX_FormaPagamentoCartaoCredito_FormaPagamento (FormaPagamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FormaPagamentoFrequencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FormaPagamento_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_FormaPagamentoFrequencia_FormaPagamento (FormaPagamento_Id),
    KEY IX_FormaPagamentoFrequencia_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

-- The card product's due days per company and validity period (the newest covering a day holds),
-- and the values entered by hand for an agency, each confirmed into one card transaction.
CREATE TABLE IF NOT EXISTS qbx.KycardVencimento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Usuario_Id INT NOT NULL,
    Descricao VARCHAR(100) NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    Pessoa_Id INT NOT NULL,
    QtdDiasDinheiro INT NOT NULL DEFAULT 0,
    QtdDiasCartaoCredito INT NOT NULL DEFAULT 0,
    QtdDiasCartaoDebito INT NOT NULL DEFAULT 0,
    DataVigenciaInicial DATE NOT NULL,
    DataVigenciaFinal DATE NOT NULL,
    KEY IX_KycardVencimento_Empresa (Pessoa_Id, DataVigenciaInicial)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.KycardLancamentoManual (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Usuario_Id INT NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    Seccionamento_Id INT NOT NULL,
    Tipo VARCHAR(20) NOT NULL DEFAULT 'Entrada',
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    Obs VARCHAR(255) NOT NULL
) ENGINE=InnoDB;

-- The card transactions the card product's integration consumes ("Venda" or "Devolução" of an
-- agency's link).
CREATE TABLE IF NOT EXISTS qbx.VendaTransacaoCartao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo VARCHAR(20) NOT NULL,
    SeccionamentoCartaoKycard_Id INT NOT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    Observacao VARCHAR(400) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VendaTransacaoCartao_Kycard (SeccionamentoCartaoKycard_Id)
) ENGINE=InnoDB;

-- Databases made before these tables held all their columns get them in place.
ALTER TABLE qbx.OcorrenciaMovimento
    ADD COLUMN IF NOT EXISTS DataMovimento DATE NOT NULL DEFAULT '2000-01-01',
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Empresa_Id INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Pessoa_Id INT NOT NULL DEFAULT 0,
    ADD KEY IF NOT EXISTS IX_OcorrenciaMovimento_Agencia (Seccionamento_Id, DataMovimento, Confirmado);
ALTER TABLE qbx.FormaPagamento
    ADD COLUMN IF NOT EXISTS TipoJuros VARCHAR(20) NOT NULL DEFAULT 'Simples',
    ADD COLUMN IF NOT EXISTS ValorMinimoParcela DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PlataformaTramela INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PlataformaEcommerce INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PlataformaOrvitaParceiros INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS OperacaoVenda INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS OperacaoSubstituicao INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS OperacaoRemarcacao INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS OperacaoExcessoBagagem INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS HoraVigenciaInicial TIME NULL DEFAULT '00:00:00',
    ADD COLUMN IF NOT EXISTS HoraVigenciaFinal TIME NULL DEFAULT '00:00:00';
ALTER TABLE qbx.FormaPagamentoSituacao
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP;
ALTER TABLE qbx.KycardVencimento
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS QtdDiasDinheiro INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS QtdDiasCartaoCredito INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS QtdDiasCartaoDebito INT NOT NULL DEFAULT 0;
ALTER TABLE qbx.KycardLancamentoManual
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NOT NULL DEFAULT 0;

-- The document check: one check per company, agency and day; one item per document of it (a ticket,
-- or an occurrence movement: the two id series apart) with its situation history, whose newest row
-- is the item's situation; the check's situation is the least advanced of its items'.
CREATE TABLE IF NOT EXISTS qbx.ConferenciaDocumentoTipo (
    Id INT NOT NULL PRIMARY KEY,
    Situacao VARCHAR(30) NOT NULL,
    UNIQUE KEY UK_ConferenciaDocumentoTipo_Situacao (Situacao)
) ENGINE=InnoDB;

INSERT INTO qbx.ConferenciaDocumentoTipo (Id, Situacao)
SELECT v.Id, v.Situacao
FROM (SELECT 1 AS Id, 'Passagem' AS Situacao
      UNION ALL SELECT 2, 'Cancelamento'
      UNION ALL SELECT 3, 'SCD Emitido'
      UNION ALL SELECT 4, 'SCD Baixado'
      UNION ALL SELECT 5, 'Substituição'
      UNION ALL SELECT 7, 'Ocorrência') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.ConferenciaDocumentoTipo t WHERE t.Id = v.Id);

CREATE TABLE IF NOT EXISTS qbx.ConferenciaDocumento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Empresa_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    DataCompetencia DATE NOT NULL,
    Situacao VARCHAR(20) NOT NULL DEFAULT 'Pendente',
    UNIQUE KEY UK_ConferenciaDocumento_Dia (Empresa_Id, Seccionamento_Id, DataCompetencia)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConferenciaDocumentoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConferenciaDocumento_Id INT NOT NULL,
    Referencia_Id INT NOT NULL,
    -- 1 for an occurrence movement, 0 for a ticket.
    Ocorrencia INT NOT NULL DEFAULT 0,
    ConferenciaDocumentoTipo_Id INT NOT NULL,
    Referencia_Descricao VARCHAR(50) NULL,
    UNIQUE KEY UK_ConferenciaDocumentoItem_Documento (ConferenciaDocumento_Id, Ocorrencia, Referencia_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConferenciaDocumentoItemSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConferenciaDocumentoItem_Id INT NOT NULL,
    Usuario_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_ConferenciaDocumentoItemSituacao_Item (ConferenciaDocumentoItem_Id, Id)
) ENGINE=InnoDB;

-- The hand-over of sales to the outside ERP, written by its integration process: one row per
-- voucher hand-over (company, agency, day) or card hand-over (day) with the mark that asks for
-- it to be sent again, and the attempts, the newest (highest Id) being the current situation.
-- The system writes Reprocessar only.
CREATE TABLE IF NOT EXISTS IntegracaoTotvs.IntegracaoVoucher (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Empresa_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    DataMovimento DATE NOT NULL,
    Reprocessar INT NOT NULL DEFAULT 0,
    KEY IX_IntegracaoVoucher_Data (DataMovimento, Empresa_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS IntegracaoTotvs.IntegracaoVoucherSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IntegracaoVoucher_Id INT NOT NULL,
    Sucesso INT NOT NULL DEFAULT 0,
    Mensagem VARCHAR(500) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Integracao_Id_Externo VARCHAR(50) NULL,
    KEY IX_IntegracaoVoucherSituacao_Integracao (IntegracaoVoucher_Id, Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS IntegracaoTotvs.IntegracaoCartao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataMovimento DATE NOT NULL,
    Reprocessar INT NOT NULL DEFAULT 0,
    KEY IX_IntegracaoCartao_Data (DataMovimento)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS IntegracaoTotvs.IntegracaoCartaoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IntegracaoCartao_Id INT NOT NULL,
    Sucesso INT NOT NULL DEFAULT 0,
    Mensagem VARCHAR(500) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Integracao_Id_Externo VARCHAR(50) NULL,
    KEY IX_IntegracaoCartaoSituacao_Integracao (IntegracaoCartao_Id, Id)
) ENGINE=InnoDB;

-- The card statement reads an agency's company rows by their moment and sales by agency and day.
ALTER TABLE qbx.SeccionamentoAgenciadora
    ADD KEY IF NOT EXISTS IX_SeccionamentoAgenciadora_Registro (Seccionamento_Id, DataHoraRegistro);
ALTER TABLE qbx.Venda
    ADD KEY IF NOT EXISTS IX_Venda_AgenciaRegistro (Seccionamento_Id, DataRegistro);
ALTER TABLE qbx.DevolucaoPassagem
    ADD KEY IF NOT EXISTS IX_DevolucaoPassagem_AgenciaOperacao (Seccionamento_Id_AgenciaEmitente, DataOperacao);
-- The daily movement summaries (RMD) of an agency's printed tickets: one per company, agency, sale
-- date and ticket kind, its ranges of consecutive numbers per line type, model and series, and the
-- numbers cancelled inside a range. The kinds and line types are written by position, so their
-- order stays.
CREATE TABLE IF NOT EXISTS qbx.RMD (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id_Empresa INT NULL,
    Seccionamento_Id_Agencia INT NULL,
    Modelo VARCHAR(10) NULL,
    Serie VARCHAR(5) NULL,
    Numero VARCHAR(20) NULL,
    DataVenda DATE NULL,
    TipoPassagem VARCHAR(20) NULL
) ENGINE=InnoDB;
ALTER TABLE qbx.RMD
    MODIFY COLUMN TipoPassagem ENUM('Normal', 'Requisitada') NULL;
-- Two workstations generating one day meet on this key: the second one's RMD is refused and
-- passed over as one that already exists.
ALTER TABLE qbx.RMD
    ADD UNIQUE KEY IF NOT EXISTS UK_RMD_Dia (Pessoa_Id_Empresa, Seccionamento_Id_Agencia, DataVenda, TipoPassagem),
    ADD KEY IF NOT EXISTS IX_RMD_DataVenda (DataVenda);

CREATE TABLE IF NOT EXISTS qbx.RMDItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RMD_Id INT NOT NULL,
    TipoLinha ENUM('Municipal', 'Estadual', 'Federal') NULL,
    Modelo VARCHAR(10) NULL,
    Serie VARCHAR(5) NULL,
    NumeroInicial VARCHAR(10) NOT NULL,
    NumeroFinal VARCHAR(10) NOT NULL,
    ValorContabil DECIMAL(14,4) NOT NULL DEFAULT 0,
    PercBaseICMS DECIMAL(6,2) NOT NULL DEFAULT 0,
    AliquotaICMS DECIMAL(6,2) NOT NULL DEFAULT 0,
    KEY IX_RMDItem_RMD (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial),
    KEY IX_RMDItem_Faixa (Modelo, Serie, NumeroInicial, NumeroFinal)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RMDCancel (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RMDItem_Id INT NOT NULL,
    Numero VARCHAR(10) NOT NULL,
    UNIQUE KEY UK_RMDCancel_Numero (RMDItem_Id, Numero)
) ENGINE=InnoDB;

-- Typed RMDs: a summary per company, emission date and line type, whose amounts the user types,
-- and its ranges of normal or cancelled numbers.
CREATE TABLE IF NOT EXISTS qbx.RMDTmp (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NULL,
    Numero VARCHAR(20) NULL,
    DataEmissao DATE NULL,
    ValorContabil DECIMAL(14,2) NULL,
    BaseCalculo DECIMAL(14,2) NULL,
    Aliquota DECIMAL(6,2) NULL
) ENGINE=InnoDB;
ALTER TABLE qbx.RMDTmp
    MODIFY COLUMN Numero VARCHAR(50) NULL,
    MODIFY COLUMN ValorContabil DECIMAL(14,4) NULL,
    MODIFY COLUMN BaseCalculo DECIMAL(14,4) NULL,
    MODIFY COLUMN Aliquota DECIMAL(8,4) NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Empresa INT NULL,
    ADD COLUMN IF NOT EXISTS TipoLinha ENUM('Municipal', 'Estadual', 'Federal') NULL,
    ADD KEY IF NOT EXISTS IX_RMDTmp_Dia (Pessoa_Id_Empresa, DataEmissao, TipoLinha);

CREATE TABLE IF NOT EXISTS qbx.RMDTmpItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RMDTmp_Id INT NOT NULL,
    Modelo VARCHAR(11) NULL,
    Serie VARCHAR(5) NULL,
    Inicial INT NOT NULL DEFAULT 0,
    Final INT NOT NULL DEFAULT 0,
    Situacao ENUM('Normal', 'Cancelado') NOT NULL DEFAULT 'Normal',
    KEY IX_RMDTmpItem_RMDTmp (RMDTmp_Id)
) ENGINE=InnoDB;

-- The passenger lists written from an RMD's tickets: the list of a departure gains its company,
-- and each ticket of it is an item with the model, series and number of the legacy record.
ALTER TABLE qbx.ListaPasTmp
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Empresa INT NULL;

CREATE TABLE IF NOT EXISTS qbx.ListaPasTmpItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ListaPasTmp_Id INT NOT NULL,
    Seccionamento_Id_Destino INT NULL,
    Seccionamento_Id_Origem INT NULL,
    Seccionamento_Id_Emitente INT NULL,
    Bilhete VARCHAR(10) NULL,
    Serie VARCHAR(5) NULL,
    Modelo VARCHAR(10) NULL,
    Valor DECIMAL(14,4) NULL,
    DataVenda DATE NULL,
    KEY IX_ListaPasTmpItem_Lista (ListaPasTmp_Id),
    KEY IX_ListaPasTmpItem_Bilhete (Modelo, Serie, Bilhete)
) ENGINE=InnoDB;

-- The RMD types of the agencies' cash closings, in the legacy ticket schema: a code, a description
-- and the one section a type may belong to (none: every agency).
CREATE TABLE IF NOT EXISTS RoDaz.MZVDA18 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    cCodAg VARCHAR(8) NOT NULL,
    cDescri VARCHAR(40) NULL,
    cAgenci VARCHAR(10) NULL,
    KEY IX_MZVDA18_cCodAg (cCodAg)
) ENGINE=InnoDB;
ALTER TABLE RoDaz.MZVDA18
    ADD COLUMN IF NOT EXISTS Id INT NOT NULL AUTO_INCREMENT UNIQUE FIRST,
    ADD COLUMN IF NOT EXISTS cAgenci VARCHAR(10) NULL;

