-- Electronic fiscal documents: the companies registered as BP-e issuers in each state, and the
-- centralising CNPJ of a company in a state.
CREATE TABLE IF NOT EXISTS qbx.BPeEmpresa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id_Empresa INT NOT NULL,
    UF_Id INT NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    KEY IX_BPeEmpresa_Empresa (Pessoa_Id_Empresa, UF_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CNPJCentralizador (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id_Empresa INT NOT NULL,
    UF_Id INT NOT NULL,
    CNPJ VARCHAR(18) NOT NULL,
    UNIQUE KEY UK_CNPJCentralizador (Pessoa_Id_Empresa, UF_Id)
) ENGINE=InnoDB;

-- The BP-e service types (the code a ticket's vehicle type is reported with).
CREATE TABLE IF NOT EXISTS qbx.TipoServicoBPe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NOT NULL,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- The issuer's own identification as the BP-e carries it, and the locality of its address.
ALTER TABLE qbx.BPeEmpresa
    ADD COLUMN IF NOT EXISTS Codigo VARCHAR(5) NULL,
    ADD COLUMN IF NOT EXISTS RazaoSocial VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS NomeFantasia VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS CNPJ VARCHAR(18) NULL,
    ADD COLUMN IF NOT EXISTS Localidade_Id INT NULL;

-- BP-e emission configurations, with their situation history.
CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPeSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirBPe_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHora DATETIME NULL,
    Obs VARCHAR(255) NULL,
    KEY IX_ConfigEmitirBPeSituacao_Config (ConfigEmitirBPe_Id)
) ENGINE=InnoDB;

-- The NFS-e issuer of a company in a state (CNPJ and company name on the invoice), and the
-- invoice of an agency voucher's ticket line.
CREATE TABLE IF NOT EXISTS qbx.UFEmpresaNfse (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UF_Id INT NOT NULL,
    PessoaEmpresa_Id INT NOT NULL,
    CNPJ VARCHAR(20) NULL,
    RazaoSocial VARCHAR(100) NULL,
    UNIQUE KEY UK_UFEmpresaNfse (UF_Id, PessoaEmpresa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ALPPassagemNfse (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALPPassagem_Id INT NOT NULL,
    NFSe_Id INT NOT NULL,
    KEY IX_ALPPassagemNfse_AlpPassagem (ALPPassagem_Id)
) ENGINE=InnoDB;

-- Companies that issue service invoices (NFS-e).
CREATE TABLE IF NOT EXISTS qbx.NFSeEmpresa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CNPJ VARCHAR(18) NOT NULL,
    IE VARCHAR(20) NULL,
    IM VARCHAR(20) NULL,
    RazaoSocial VARCHAR(100) NOT NULL,
    NomeFantasia VARCHAR(100) NULL,
    Email VARCHAR(100) NULL,
    Telefone VARCHAR(20) NULL,
    Status VARCHAR(20) NULL
) ENGINE=InnoDB;

-- The on-board sales application: the issuer CNPJs and the series ranges each line's issuer uses
-- in a state.
CREATE TABLE IF NOT EXISTS Embarcado.ParamSerieEmbarcadoCNPJ (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CNPJ VARCHAR(18) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Embarcado.ParamSerieEmbarcado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CNPJ_Id INT NOT NULL,
    CodigoLinha VARCHAR(10) NULL,
    SerieInicial INT NOT NULL DEFAULT 0,
    SerieFinal INT NOT NULL DEFAULT 0,
    UF_Id INT NULL,
    KEY IX_ParamSerieEmbarcado_CNPJ (CNPJ_Id)
) ENGINE=InnoDB;

-- NFS-e of tickets: the system's own invoice headers and the partner platform's (its own column
-- names), and the ticket's invoice with the customer it was issued to.
CREATE TABLE IF NOT EXISTS qbx.NFSe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Situacao VARCHAR(30) NULL,
    SituacaoMotivo VARCHAR(255) NULL,
    DataRegistro DATETIME NULL,
    DataCompetencia DATETIME NULL,
    DataUltimaTentativa DATETIME NULL,
    LinkPDF VARCHAR(500) NULL,
    XML MEDIUMTEXT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Orvita.NFSe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Situacao VARCHAR(30) NULL,
    Motivo_Situacao VARCHAR(255) NULL,
    Data_Registro DATETIME NULL,
    Data_Competencia DATETIME NULL,
    Data_Ultima_Tentativa DATETIME NULL,
    Link_PDF VARCHAR(500) NULL,
    XML MEDIUMTEXT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaPassagemNFSe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NULL,
    MVDQA50_Id INT NOT NULL,
    NFSe_Id INT NOT NULL,
    TipoNota VARCHAR(30) NULL,
    Nome VARCHAR(150) NULL,
    TipoPessoa VARCHAR(10) NULL,
    CPF_CNPJ VARCHAR(20) NULL,
    Email VARCHAR(100) NULL,
    Telefone VARCHAR(20) NULL,
    UF VARCHAR(2) NULL,
    Localidade VARCHAR(100) NULL,
    Logradouro VARCHAR(150) NULL,
    Numero VARCHAR(20) NULL,
    Complemento VARCHAR(100) NULL,
    Bairro VARCHAR(100) NULL,
    CEP VARCHAR(10) NULL,
    KEY IX_VendaPassagemNFSe_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------------
-- Fiscal code tables: the BP-e codes of a ticket type, the centralising CNPJ of a state and
-- company by its legal person and company rows, and which values of a ticket make up the ICMS
-- base in a state.
-- ---------------------------------------------------------------------------------------------
ALTER TABLE qbx.TipoBilhete
    ADD COLUMN IF NOT EXISTS CSTBPe VARCHAR(2) NULL,
    ADD COLUMN IF NOT EXISTS TipoDescontoBPe VARCHAR(2) NULL,
    ADD COLUMN IF NOT EXISTS DescricaoDescontoBPe VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS TipoOperacaoBPe VARCHAR(2) NULL,
    ADD COLUMN IF NOT EXISTS Intransferivel SMALLINT NOT NULL DEFAULT 1;

-- The earlier columns (the company's person and the CNPJ as text) stay for rows written before.
ALTER TABLE qbx.CNPJCentralizador
    MODIFY Pessoa_Id_Empresa INT NULL,
    MODIFY CNPJ VARCHAR(18) NULL,
    ADD COLUMN IF NOT EXISTS PessoaJuridica_Id INT NULL,
    ADD COLUMN IF NOT EXISTS PessoaEmpresa_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_CNPJCentralizador_UF (UF_Id);

CREATE TABLE IF NOT EXISTS qbx.UFBaseICMS (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UF_Id INT NOT NULL,
    eTarifa SMALLINT NOT NULL DEFAULT 0,
    eTaxaEmbarque SMALLINT NOT NULL DEFAULT 0,
    eSeguro SMALLINT NOT NULL DEFAULT 0,
    ePedagio SMALLINT NOT NULL DEFAULT 0,
    eBalsa SMALLINT NOT NULL DEFAULT 0,
    KEY IX_UFBaseICMS_UF (UF_Id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------------
-- BP-e issuing companies: the issuer's registration and address, the sections that may not emit
-- for it, and the rules that name the issuer of a company's sales by state and by agency.
-- ---------------------------------------------------------------------------------------------
ALTER TABLE qbx.BPeEmpresa
    MODIFY Pessoa_Id_Empresa INT NULL,
    MODIFY UF_Id INT NULL,
    ADD COLUMN IF NOT EXISTS InscricaoEstadual VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS InscricaoMunicipal VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS TAR VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Logradouro VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Numero INT NULL,
    ADD COLUMN IF NOT EXISTS Complemento VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Bairro VARCHAR(60) NULL,
    ADD COLUMN IF NOT EXISTS CEP VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS Telefone VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS EMail VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS CRT INT NULL,
    ADD COLUMN IF NOT EXISTS CNAE INT NULL,
    ADD COLUMN IF NOT EXISTS Obs TEXT NULL,
    ADD KEY IF NOT EXISTS IX_BPeEmpresa_Codigo (Codigo);

CREATE TABLE IF NOT EXISTS qbx.BPeEmpresaSeccionamentoExcecao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    BPeEmpresa_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_BPeEmpresaSeccionamentoExcecao (BPeEmpresa_Id, Seccionamento_Id),
    KEY IX_BPeEmpresaSeccionamentoExcecao_Seccionamento (Seccionamento_Id),
    CONSTRAINT FK_BPeEmpresaSeccionamentoExcecao_BPeEmpresa FOREIGN KEY (BPeEmpresa_Id) REFERENCES qbx.BPeEmpresa (Id),
    CONSTRAINT FK_BPeEmpresaSeccionamentoExcecao_Seccionamento FOREIGN KEY (Seccionamento_Id)
        REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.BPeEmpresaUF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UF_Id INT NOT NULL,
    BPeEmpresa_Id INT NOT NULL,
    UNIQUE KEY UK_BPeEmpresaUF (UF_Id, BPeEmpresa_Id),
    KEY IX_BPeEmpresaUF_BPeEmpresa (BPeEmpresa_Id),
    CONSTRAINT FK_BPeEmpresaUF_BPeEmpresa FOREIGN KEY (BPeEmpresa_Id) REFERENCES qbx.BPeEmpresa (Id),
    CONSTRAINT FK_BPeEmpresaUF_UF FOREIGN KEY (UF_Id) REFERENCES qbx.UF (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SeccionamentoBPeEmpresa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    BPeEmpresa_Id INT NOT NULL,
    UNIQUE KEY UK_SeccionamentoBPeEmpresa (Seccionamento_Id, BPeEmpresa_Id),
    KEY IX_SeccionamentoBPeEmpresa_BPeEmpresa (BPeEmpresa_Id),
    CONSTRAINT FK_SeccionamentoBPeEmpresa_BPeEmpresa FOREIGN KEY (BPeEmpresa_Id) REFERENCES qbx.BPeEmpresa (Id),
    CONSTRAINT FK_SeccionamentoBPeEmpresa_Seccionamento FOREIGN KEY (Seccionamento_Id) REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

-- An issuer of the earlier schema was registered for one company in one state: its code and its
-- state rule are taken over once, and the state column is then left empty.
UPDATE qbx.BPeEmpresa b JOIN qbx.PessoaEmpresa e ON e.Pessoa_Id = b.Pessoa_Id_Empresa
   SET b.Codigo = e.Codigo
 WHERE b.Codigo IS NULL;
INSERT INTO qbx.BPeEmpresaUF (UF_Id, BPeEmpresa_Id)
SELECT b.UF_Id, b.Id FROM qbx.BPeEmpresa b JOIN qbx.UF u ON u.Id = b.UF_Id
 WHERE NOT EXISTS (SELECT 1 FROM qbx.BPeEmpresaUF r WHERE r.UF_Id = b.UF_Id AND r.BPeEmpresa_Id = b.Id);
UPDATE qbx.BPeEmpresa SET UF_Id = NULL WHERE UF_Id IS NOT NULL;

-- ---------------------------------------------------------------------------------------------
-- On-board sales application: a release may stand without its CNPJ, and the series of a CNPJ
-- with their last numbers.
-- ---------------------------------------------------------------------------------------------
ALTER TABLE Embarcado.ParamSerieEmbarcado
    MODIFY CNPJ_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataCriacao DATETIME NULL,
    ADD KEY IF NOT EXISTS IX_ParamSerieEmbarcado_Linha (CodigoLinha, CNPJ_Id);

CREATE TABLE IF NOT EXISTS Embarcado.ParamSerieEmbarcadoItens (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CNPJ_Id INT NOT NULL,
    Serie INT NULL,
    UltimoNumero INT NULL,
    DataLiberacao DATETIME NULL,
    KEY IX_ParamSerieEmbarcadoItens_CNPJ (CNPJ_Id, DataLiberacao)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------------
-- NFS-e issuing companies, kept in step with the NFS-e issuing service: the company with its
-- external key and status, and its address, authentications, RPS series, states, certificates and
-- test NFS-e. Passwords, tokens and certificate passwords are kept sealed (TEXT holds the seal).
-- ---------------------------------------------------------------------------------------------
ALTER TABLE qbx.NFSeEmpresa
    ADD COLUMN IF NOT EXISTS ChaveEmpresaExterno VARCHAR(50) NULL,
    ADD COLUMN IF NOT EXISTS StatusEmpresa VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS EmpresaAgenciadora_Codigo VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS CNAE VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Servico_Codigo VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS Servico_Descricao VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS AliquotaISS DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ItemListaServico VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS RegimeEspecialTributacao VARCHAR(40) NULL,
    ADD COLUMN IF NOT EXISTS eOptanteSimplesNacional SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS eIncentivadorCultural SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS eRPS SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NULL,
    ADD KEY IF NOT EXISTS IX_NFSeEmpresa_CNPJ (CNPJ),
    ADD KEY IF NOT EXISTS IX_NFSeEmpresa_NomeFantasia (NomeFantasia);

CREATE TABLE IF NOT EXISTS qbx.NFSeEmpresaEndereco (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NFSeEmpresa_Id INT NOT NULL,
    Localidade_Id INT NULL,
    Logradouro VARCHAR(150) NULL,
    Bairro VARCHAR(100) NULL,
    Complemento VARCHAR(100) NULL,
    Numero INT NULL,
    CEP VARCHAR(10) NULL,
    KEY IX_NFSeEmpresaEndereco_Empresa (NFSeEmpresa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.NFSeEmpresaAutenticacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NFSeEmpresa_Id INT NOT NULL,
    Tipo VARCHAR(20) NULL,
    Certificado VARCHAR(255) NULL,
    Certificado_Validade DATE NULL,
    Usuario VARCHAR(100) NULL,
    Senha TEXT NULL,
    Token TEXT NULL,
    Ambiente VARCHAR(20) NULL,
    DataHoraRegistro DATETIME NULL,
    KEY IX_NFSeEmpresaAutenticacao_Empresa (NFSeEmpresa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.NfseEmpresaRPS (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NFSeEmpresa_Id INT NOT NULL,
    RPSSerie INT NULL,
    RPSNumero INT NULL,
    KEY IX_NfseEmpresaRPS_Empresa (NFSeEmpresa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.NFSeEmpresaUF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NFSeEmpresa_Id INT NOT NULL,
    UF_Id INT NOT NULL,
    KEY IX_NFSeEmpresaUF_Empresa (NFSeEmpresa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.NFSeEmpresaCertificado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NFSeEmpresa_Id INT NOT NULL,
    Certificado LONGBLOB NULL,
    CertificadoSenha TEXT NULL,
    DataHoraExpiracao DATETIME NULL,
    DataHoraRegistro DATETIME NULL,
    KEY IX_NFSeEmpresaCertificado_Empresa (NFSeEmpresa_Id)
) ENGINE=InnoDB;

-- The NFS-e headers also hold the company's test NFS-e, sent by the registry to the issuing
-- service: the company it was sent for, how, and the service's key and XML link.
ALTER TABLE qbx.NFSe
    MODIFY Situacao VARCHAR(40) NULL,
    ADD COLUMN IF NOT EXISTS NFSeEmpresa_Id INT NULL,
    ADD COLUMN IF NOT EXISTS TipoEmissao VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS ChaveWebService VARCHAR(60) NULL,
    ADD COLUMN IF NOT EXISTS LinkXML VARCHAR(500) NULL,
    ADD KEY IF NOT EXISTS IX_NFSe_Empresa (NFSeEmpresa_Id);

-- ---------------------------------------------------------------------------------------------
-- Direct-emission rules of the BP-e: which ticket types, agencies or boarding points, lines and
-- schedules, weekdays and periods, daily hours and advance before boarding the outside emission
-- takes as emitted at once; each follows the rule life cycle of the sales rules.
-- ---------------------------------------------------------------------------------------------
ALTER TABLE qbx.ConfigEmitirBPe
    ADD COLUMN IF NOT EXISTS VigenciaHoraInicial TIME NOT NULL DEFAULT '00:00:00',
    ADD COLUMN IF NOT EXISTS VigenciaHoraFinal TIME NOT NULL DEFAULT '00:00:00',
    ADD COLUMN IF NOT EXISTS TempoEmissaoAntesEmbarque INT NOT NULL DEFAULT 0;

ALTER TABLE qbx.ConfigEmitirBPeSituacao
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataSituacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraSituacao TIME NULL,
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPeTipoBilhete (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirBPe_Id INT NOT NULL,
    TipoBilhete_Id INT NOT NULL,
    Classificacao VARCHAR(20) NOT NULL,
    DataHoraRegistro DATETIME NOT NULL,
    KEY IX_ConfigEmitirBPeTipoBilhete_Config (ConfigEmitirBPe_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPeSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirBPe_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_ConfigEmitirBPeSeccionamento_Config (ConfigEmitirBPe_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPeEmbarque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirBPe_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_ConfigEmitirBPeEmbarque_Config (ConfigEmitirBPe_Id, Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPeLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirBPe_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    KEY IX_ConfigEmitirBPeLinha_Config (ConfigEmitirBPe_Id, Linha_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPeHorario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirBPe_Id INT NOT NULL,
    Horario_Id INT NOT NULL,
    KEY IX_ConfigEmitirBPeHorario_Config (ConfigEmitirBPe_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ConfigEmitirBPeFrequencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ConfigEmitirBPe_Id INT NOT NULL,
    Frequencia_Id INT NOT NULL,
    KEY IX_ConfigEmitirBPeFrequencia_Config (ConfigEmitirBPe_Id),
    KEY IX_ConfigEmitirBPeFrequencia_Frequencia (Frequencia_Id)
) ENGINE=InnoDB;

-- The BP-e document store the outside emission service writes: the access keys (their parts and,
-- composed from them, the 44-digit key text), the messages exchanged with the tax authority (the
-- document or event sent and the reply), the documents with their situation and dates, the
-- events and the IBGE codes of the states. This system only reads it.
CREATE TABLE IF NOT EXISTS BPe.ChaveAcesso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Ambiente VARCHAR(12) NOT NULL DEFAULT 'PRODUCAO',
    IBGEUF VARCHAR(2) NOT NULL,
    AnoMes VARCHAR(4) NOT NULL,
    CNPJ VARCHAR(14) NOT NULL,
    Modelo VARCHAR(2) NOT NULL DEFAULT '63',
    Serie INT NOT NULL,
    Numero INT NOT NULL,
    TipoEmissao VARCHAR(1) NOT NULL DEFAULT '1',
    CodigoNumerico INT NOT NULL,
    DigitoVerificador VARCHAR(1) NOT NULL,
    Chave VARCHAR(44) AS (CONCAT(LPAD(IBGEUF, 2, '0'), AnoMes, LPAD(CNPJ, 14, '0'), Modelo, LPAD(Serie, 3, '0'),
                                 LPAD(Numero, 9, '0'), TipoEmissao, LPAD(CodigoNumerico, 8, '0'),
                                 DigitoVerificador)) STORED,
    KEY IX_ChaveAcesso_Chave (Chave, Ambiente)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS BPe.Transacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ChaveAcesso_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    Sucesso INT NOT NULL DEFAULT 0,
    CodigoStatus INT NULL,
    DataHoraRegistro DATETIME NOT NULL,
    Mensagem MEDIUMTEXT NULL,
    RetornoWebservice MEDIUMTEXT NULL,
    KEY IX_Transacao_Chave (ChaveAcesso_Id, Tipo, Sucesso),
    KEY IX_Transacao_DataHoraRegistro (DataHoraRegistro)
) ENGINE=InnoDB;

-- The values of each message the BP-e statement reads (number, series, CST, amounts, components,
-- places, dates, the reply's receipt date), worked out from its XML once as the message is written
-- (the triggers of BPe.Transacao) instead of on every read: parsing each message twenty-odd times
-- made a month of 100,000 documents take 40 s. TEXT keeps each value whole, as reading it did.
CREATE TABLE IF NOT EXISTS BPe.TransacaoValores (
    Transacao_Id INT NOT NULL PRIMARY KEY,
    Numero TEXT NULL,
    Serie TEXT NULL,
    CST TEXT NULL,
    ValorBPe DECIMAL(10,3) NOT NULL,
    ValorDesconto DECIMAL(10,3) NOT NULL,
    ValorPago DECIMAL(10,3) NOT NULL,
    ValorBaseCalculo DECIMAL(10,3) NOT NULL,
    ICMSPercentual DECIMAL(10,3) NOT NULL,
    ICMSValor DECIMAL(10,3) NOT NULL,
    ValorTarifa DECIMAL(10,3) NOT NULL,
    ValorPedagio DECIMAL(10,3) NOT NULL,
    ValorTaxaEmbarque DECIMAL(10,3) NOT NULL,
    ValorSeguro DECIMAL(10,3) NOT NULL,
    ValorOutros DECIMAL(10,3) NOT NULL,
    UFEmitente TEXT NULL,
    LocOrigCodigo TEXT NULL,
    LocOrigNome TEXT NULL,
    LocDestCodigo TEXT NULL,
    LocDestNome TEXT NULL,
    TipoDesconto TEXT NULL,
    DescricaoDesconto TEXT NULL,
    ChaveSubstituido TEXT NULL,
    DataEmissao DATE NULL,
    DataEmbarque DATE NULL,
    DataRecebimento DATE NULL
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS BPe.BPe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ChaveAcesso_Id INT NOT NULL,
    Transacao_Id INT NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataHoraEmissao DATETIME NULL,
    DataHoraEmbarque DATETIME NULL,
    BPESubstituido_Id INT NULL,
    TipoSubstituicao VARCHAR(20) NULL,
    KEY IX_BPe_Chave (ChaveAcesso_Id),
    KEY IX_BPe_DataHoraEmissao (DataHoraEmissao),
    KEY IX_BPe_DataHoraEmbarque (DataHoraEmbarque)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS BPe.Evento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ChaveAcesso_Id INT NOT NULL,
    Transacao_Id INT NULL,
    TipoEvento VARCHAR(30) NOT NULL,
    DataHoraRegistro DATETIME NOT NULL,
    KEY IX_Evento_Tipo (TipoEvento, DataHoraRegistro),
    KEY IX_Evento_Chave (ChaveAcesso_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS BPe.UF (
    CodigoIBGE VARCHAR(2) NOT NULL PRIMARY KEY,
    Sigla VARCHAR(2) NOT NULL
) ENGINE=InnoDB;

-- The on-board sales application's imports, sales and tickets (each ticket the legacy ticket it
-- was recorded as), written by that application.
CREATE TABLE IF NOT EXISTS Embarcado.Importacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataHora DATETIME NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Embarcado.Venda (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Importacao_Id INT NOT NULL,
    DataHora DATETIME NULL,
    KEY IX_EmbarcadoVenda_Importacao (Importacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS Embarcado.Passagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    KEY IX_EmbarcadoPassagem_Venda (Venda_Id),
    KEY IX_EmbarcadoPassagem_MVDQA50 (MVDQA50_Id)
) ENGINE=InnoDB;

-- The invoices' numbers, and the invoice of a ticket sold on the outside booking platform.
ALTER TABLE qbx.NFSe ADD COLUMN IF NOT EXISTS NFSENumero INT NULL;
ALTER TABLE Orvita.NFSe ADD COLUMN IF NOT EXISTS Numero INT NULL;
ALTER TABLE qbx.VendaPassagemNFSe ADD KEY IF NOT EXISTS IX_VendaPassagemNFSe_NFSe (NFSe_Id);

CREATE TABLE IF NOT EXISTS qbx.VendaPassagemNFSeGateway (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaItemGateway_Id INT NOT NULL,
    VendaPassagemNFSe_Id INT NOT NULL,
    KEY IX_VendaPassagemNFSeGateway_Item (VendaItemGateway_Id),
    KEY IX_VendaPassagemNFSeGateway_Nota (VendaPassagemNFSe_Id)
) ENGINE=InnoDB;
