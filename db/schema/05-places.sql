-- People and places: countries, regions, states, localities with their postcodes, streets and
-- districts; persons with their documents, addresses, company and employee records. The tables
-- open with the columns the shell reads; the address gazetteer is completed further down.
CREATE TABLE IF NOT EXISTS qbx.Pais (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL,
    Sigla VARCHAR(5) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Regiao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(50) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.UF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Sigla VARCHAR(2) NOT NULL,
    Nome VARCHAR(50) NOT NULL,
    Pais_Id INT NOT NULL,
    Regiao_Id INT NULL,
    CodigoIBGE VARCHAR(10) NULL,
    KEY IX_UF_Sigla (Sigla)
) ENGINE=InnoDB;

-- FusoHorario: signed minutes from the standard clock (local = standard + offset).
CREATE TABLE IF NOT EXISTS qbx.Localidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL,
    UF_Id INT NOT NULL,
    FusoHorario SMALLINT NULL DEFAULT 0,
    TipoCep INT NOT NULL DEFAULT 0,
    CodigoIBGE VARCHAR(10) NULL,
    KEY IX_Localidade_UF (UF_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LocalidadeCEP (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Localidade_Id INT NOT NULL,
    CEP INT NOT NULL,
    KEY IX_LocalidadeCEP_Localidade (Localidade_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.TipoLogradouro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(50) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Logradouro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LocalidadeLogradouro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Localidade_Id INT NOT NULL,
    Logradouro_Id INT NULL,
    TipoLogradouro_Id INT NULL,
    CEP INT NULL,
    KEY IX_LocalidadeLogradouro_Localidade (Localidade_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Bairro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LocalidadeBairro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Localidade_Id INT NOT NULL,
    Bairro_Id INT NULL,
    KEY IX_LocalidadeBairro_Localidade (Localidade_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaClassificacaoCliente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    JurosMensal DECIMAL(10,4) NOT NULL DEFAULT 0,
    CarenciaDias INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Pessoa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo VARCHAR(10) NOT NULL DEFAULT 'Fisica',
    Nome VARCHAR(150) NOT NULL,
    NomeUsual VARCHAR(150) NULL,
    Telefone1 VARCHAR(20) NULL,
    Telefone2 VARCHAR(20) NULL,
    Telefone3 VARCHAR(20) NULL,
    eCliente INT NOT NULL DEFAULT 0,
    PessoaClassificacaoCliente_Id INT NULL,
    KEY IX_Pessoa_Nome (Nome)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaFisica (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    CPF VARCHAR(14) NULL,
    UNIQUE KEY UK_PessoaFisica_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaJuridica (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    CNPJ VARCHAR(18) NULL,
    UNIQUE KEY UK_PessoaJuridica_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaEndereco (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Tipo VARCHAR(20) NOT NULL DEFAULT 'Residencial',
    Localidade_Id INT NULL,
    Logradouro VARCHAR(100) NULL,
    Numero VARCHAR(10) NULL,
    Complemento VARCHAR(100) NULL,
    Bairro VARCHAR(100) NULL,
    CEP VARCHAR(10) NULL,
    LocalidadeLogradouro_Id INT NULL,
    LocalidadeBairro_Id INT NULL,
    LocalidadeCEP_Id INT NULL,
    KEY IX_PessoaEndereco_Pessoa (Pessoa_Id, Tipo)
) ENGINE=InnoDB;

-- Affiliated persons of a client.
CREATE TABLE IF NOT EXISTS qbx.PessoaColigada (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Pessoa_Id_Coligada INT NOT NULL,
    KEY IX_PessoaColigada_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaEmpresa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Codigo VARCHAR(10) NOT NULL,
    UNIQUE KEY UK_PessoaEmpresa_Codigo (Codigo),
    KEY IX_PessoaEmpresa_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- Employees: their code, and their code in the legacy sales-terminal system.
CREATE TABLE IF NOT EXISTS qbx.PessoaFuncionario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Codigo VARCHAR(10) NULL,
    CodigoZVD VARCHAR(10) NULL,
    KEY IX_PessoaFuncionario_Codigo (Codigo),
    KEY IX_PessoaFuncionario_CodigoZVD (CodigoZVD),
    KEY IX_PessoaFuncionario_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- Whether an employee is active, and the employee's leaves (the login refuses an inactive
-- employee and one on leave today).
ALTER TABLE qbx.PessoaFuncionario
    ADD COLUMN IF NOT EXISTS Ativo INT NOT NULL DEFAULT 1;

CREATE TABLE IF NOT EXISTS qbx.PessoaFuncionarioAfastamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaFuncionario_Id INT NOT NULL,
    Motivo VARCHAR(100) NOT NULL,
    DataInicial DATE NOT NULL,
    DataFinal DATE NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    KEY IX_PessoaFuncionarioAfastamento_Funcionario (PessoaFuncionario_Id, DataInicial)
) ENGINE=InnoDB;

-- What the searches and look-ups of people and places read.
-- The regions of each country; a state points at its country and region through one of them.
CREATE TABLE IF NOT EXISTS qbx.PaisRegiao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pais_Id INT NOT NULL,
    Regiao_Id INT NOT NULL,
    UNIQUE KEY UK_PaisRegiao (Pais_Id, Regiao_Id)
) ENGINE=InnoDB;

ALTER TABLE qbx.UF
    ADD COLUMN IF NOT EXISTS PaisRegiao_Id INT NULL,
    ADD COLUMN IF NOT EXISTS ICMSSaida DECIMAL(10,4) NULL;

ALTER TABLE qbx.Bairro
    ADD COLUMN IF NOT EXISTS NomeAbreviado VARCHAR(50) NULL;

ALTER TABLE qbx.LocalidadeLogradouro
    ADD COLUMN IF NOT EXISTS Complemento VARCHAR(100) NULL;

-- Tables of the postal address base.
CREATE TABLE IF NOT EXISTS qbx.CaixaPostalComunitaria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.GrandeUsuarioCEP (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.UnidadeOperacionalCEP (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- The roles of a person (company, employee, supplier) and its web e-mail.
ALTER TABLE qbx.Pessoa
    ADD COLUMN IF NOT EXISTS eEmpresa INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS eFuncionario INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS eFornecedor INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS eMailWeb VARCHAR(100) NULL;

ALTER TABLE qbx.PessoaFisica
    ADD COLUMN IF NOT EXISTS RG VARCHAR(20) NULL;

-- ePublico: 1 for a public body.
ALTER TABLE qbx.PessoaJuridica
    ADD COLUMN IF NOT EXISTS InscricaoEstadual VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS ePublico INT NOT NULL DEFAULT 0;

ALTER TABLE qbx.PessoaEmpresa
    ADD COLUMN IF NOT EXISTS PercentualIntermediacao DECIMAL(10,4) NULL;

-- AutorizaCortesiaDesconto: 1 for an employee who may authorise courtesies and discounts.
ALTER TABLE qbx.PessoaFuncionario
    ADD COLUMN IF NOT EXISTS Admissao DATE NULL,
    ADD COLUMN IF NOT EXISTS Ativo INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS AutorizaCortesiaDesconto INT NOT NULL DEFAULT 0;

-- Passes: the beneficiary, the validity periods and the situation history (the newest row is
-- the current one).
CREATE TABLE IF NOT EXISTS qbx.PessoaPasse (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Numero VARCHAR(20) NOT NULL,
    Tipo VARCHAR(20) NULL,
    Pessoa_Id_Beneficiario INT NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    KEY IX_PessoaPasse_Beneficiario (Pessoa_Id_Beneficiario)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaPasseVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaPasse_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    KEY IX_PessoaPasseVigencia_Passe (PessoaPasse_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaPasseSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaPasse_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    KEY IX_PessoaPasseSituacao_Passe (PessoaPasse_Id)
) ENGINE=InnoDB;

-- The anti-fraud and negative lists.
CREATE TABLE IF NOT EXISTS qbx.PessoaAntifraude (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    KEY IX_PessoaAntifraude_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Negativacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Confirmada INT NOT NULL DEFAULT 0,
    KEY IX_Negativacao_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- The address gazetteer in full: what the registries of places and the postal-base load keep.
-- Columns added to tables that may already hold rows stay nullable or take a default, so those
-- rows and the statements that write them without the new columns stay valid. CodigoDNE is the
-- postal base's own number of a row: at most one row per number, as the load's lookups expect.
ALTER TABLE qbx.Pais
    ADD KEY IF NOT EXISTS IX_Pais_Sigla (Sigla),
    ADD KEY IF NOT EXISTS IX_Pais_Nome (Nome);

ALTER TABLE qbx.Regiao
    ADD KEY IF NOT EXISTS IX_Regiao_Nome (Nome);

-- Timezone: the state's offset from UTC in signed minutes. The reduction of the ICMS base applies
-- to intermunicipal stretches and prints its additional information on the ticket.
ALTER TABLE qbx.UF
    ADD COLUMN IF NOT EXISTS Timezone SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS LojaTEF_MultiEmpresa INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS AliquotaReducaoBaseCalculo DECIMAL(10,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS InformacaoAdicionalReducaoBaseCalculo VARCHAR(500) NULL,
    ADD KEY IF NOT EXISTS IX_UF_Nome (Nome),
    ADD KEY IF NOT EXISTS IX_UF_PaisRegiao (PaisRegiao_Id);

CREATE TABLE IF NOT EXISTS qbx.UFCEP (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UF_Id INT NOT NULL,
    CEPInicial INT NOT NULL,
    CEPFinal INT NOT NULL,
    KEY IX_UFCEP_UF (UF_Id, CEPInicial),
    KEY IX_UFCEP_CEPInicial (CEPInicial)
) ENGINE=InnoDB;

-- Store codes of a company at the card-terminal and instant-payment services, per state.
CREATE TABLE IF NOT EXISTS qbx.UFTEF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UF_Id INT NOT NULL,
    Empresa_Id INT NOT NULL,
    CodigoLojaTEF VARCHAR(30) NOT NULL,
    CodigoLojaPIX VARCHAR(30) NOT NULL,
    KEY IX_UFTEF_Empresa (Empresa_Id, UF_Id),
    KEY IX_UFTEF_UF (UF_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.UFEquivalenciaICMS (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UF_Id INT NOT NULL,
    UF_Id_Destino INT NOT NULL,
    ICMS DECIMAL(10,4) NOT NULL,
    KEY IX_UFEquivalenciaICMS_UF (UF_Id, UF_Id_Destino),
    KEY IX_UFEquivalenciaICMS_Destino (UF_Id_Destino)
) ENGINE=InnoDB;

-- TipoLocalidade holds the full word ("Município", "Distrito", "Povoado", "Região administrativa");
-- TipoCep 1 means every street of the locality carries its own postcode.
ALTER TABLE qbx.Localidade
    ADD COLUMN IF NOT EXISTS TipoLocalidade VARCHAR(30) NOT NULL DEFAULT 'Município',
    ADD COLUMN IF NOT EXISTS Localidade_Id_Subordinacao INT NULL,
    ADD COLUMN IF NOT EXISTS Contato VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS Obs TEXT NULL,
    ADD COLUMN IF NOT EXISTS CodigoDNE INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_Localidade_CodigoDNE (CodigoDNE),
    ADD KEY IF NOT EXISTS IX_Localidade_Nome (Nome, UF_Id),
    ADD KEY IF NOT EXISTS IX_Localidade_Subordinacao (Localidade_Id_Subordinacao);

ALTER TABLE qbx.LocalidadeCEP
    ADD KEY IF NOT EXISTS IX_LocalidadeCEP_CEP (CEP);

CREATE TABLE IF NOT EXISTS qbx.LocalidadeNome (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Localidade_Id INT NOT NULL,
    Ordem INT NOT NULL,
    Nome VARCHAR(100) NOT NULL,
    KEY IX_LocalidadeNome_Localidade (Localidade_Id, Nome),
    KEY IX_LocalidadeNome_Nome (Nome)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LocalidadeFaixaCEP (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Localidade_Id INT NOT NULL,
    CEPInicial INT NOT NULL,
    CEPFinal INT NOT NULL,
    KEY IX_LocalidadeFaixaCEP_Localidade (Localidade_Id, CEPInicial),
    KEY IX_LocalidadeFaixaCEP_CEPInicial (CEPInicial)
) ENGINE=InnoDB;

ALTER TABLE qbx.LocalidadeBairro
    ADD COLUMN IF NOT EXISTS CodigoDNE INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_LocalidadeBairro_CodigoDNE (CodigoDNE),
    ADD KEY IF NOT EXISTS IX_LocalidadeBairro_Bairro (Localidade_Id, Bairro_Id),
    ADD KEY IF NOT EXISTS IX_LocalidadeBairro_BairroId (Bairro_Id);

-- An alternative name of a district of a locality is a row of the shared name list.
CREATE TABLE IF NOT EXISTS qbx.LocalidadeBairroNome (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LocalidadeBairro_Id INT NOT NULL,
    Bairro_Id INT NULL,
    Ordem INT NOT NULL,
    KEY IX_LocalidadeBairroNome_LocalidadeBairro (LocalidadeBairro_Id, Ordem),
    KEY IX_LocalidadeBairroNome_Bairro (Bairro_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LocalidadeBairroCEP (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LocalidadeBairro_Id INT NOT NULL,
    CEPInicial INT NOT NULL,
    CEPFinal INT NOT NULL,
    KEY IX_LocalidadeBairroCEP_LocalidadeBairro (LocalidadeBairro_Id, CEPInicial),
    KEY IX_LocalidadeBairroCEP_CEPInicial (CEPInicial)
) ENGINE=InnoDB;

-- UsarTipoLogradouro: 1 when the street's type is written with its name.
ALTER TABLE qbx.LocalidadeLogradouro
    ADD COLUMN IF NOT EXISTS LocalidadeBairro_Id_Inicial INT NULL,
    ADD COLUMN IF NOT EXISTS LocalidadeBairro_Id_Final INT NULL,
    ADD COLUMN IF NOT EXISTS UsarTipoLogradouro INT NULL,
    ADD COLUMN IF NOT EXISTS CodigoDNE INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_LocalidadeLogradouro_CodigoDNE (CodigoDNE),
    ADD KEY IF NOT EXISTS IX_LocalidadeLogradouro_LogradouroCEP (Localidade_Id, Logradouro_Id, CEP),
    ADD KEY IF NOT EXISTS IX_LocalidadeLogradouro_Logradouro (Logradouro_Id),
    ADD KEY IF NOT EXISTS IX_LocalidadeLogradouro_CEP (CEP),
    ADD KEY IF NOT EXISTS IX_LocalidadeLogradouro_BairroInicial (LocalidadeBairro_Id_Inicial),
    ADD KEY IF NOT EXISTS IX_LocalidadeLogradouro_BairroFinal (LocalidadeBairro_Id_Final);

CREATE TABLE IF NOT EXISTS qbx.LocalidadeLogradouroNome (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LocalidadeLogradouro_Id INT NOT NULL,
    Logradouro_Id INT NULL,
    TipoLogradouro_Id INT NOT NULL,
    Ordem INT NOT NULL,
    KEY IX_LocalidadeLogradouroNome_LocalidadeLogradouro (LocalidadeLogradouro_Id, Ordem),
    KEY IX_LocalidadeLogradouroNome_Logradouro (Logradouro_Id),
    KEY IX_LocalidadeLogradouroNome_TipoLogradouro (TipoLogradouro_Id)
) ENGINE=InnoDB;

-- Lado: "Ambos", "Par", "Ímpar", "Direito" or "Esquerdo".
CREATE TABLE IF NOT EXISTS qbx.LocalidadeLogradouroSeccao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LocalidadeLogradouro_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    Lado VARCHAR(10) NOT NULL,
    KEY IX_LocalidadeLogradouroSeccao_LocalidadeLogradouro (LocalidadeLogradouro_Id, NumeroInicial, Lado)
) ENGINE=InnoDB;

ALTER TABLE qbx.CaixaPostalComunitaria
    ADD COLUMN IF NOT EXISTS Localidade_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Endereco VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS CEP INT NULL,
    ADD COLUMN IF NOT EXISTS CodigoDNE INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_CaixaPostalComunitaria_CodigoDNE (CodigoDNE),
    ADD KEY IF NOT EXISTS IX_CaixaPostalComunitaria_Nome (Nome),
    ADD KEY IF NOT EXISTS IX_CaixaPostalComunitaria_CEP (CEP),
    ADD KEY IF NOT EXISTS IX_CaixaPostalComunitaria_Localidade (Localidade_Id);

CREATE TABLE IF NOT EXISTS qbx.CaixaPostalComunitariaFaixa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CaixaPostalComunitaria_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    KEY IX_CaixaPostalComunitariaFaixa_Caixa (CaixaPostalComunitaria_Id, NumeroInicial)
) ENGINE=InnoDB;

ALTER TABLE qbx.GrandeUsuarioCEP
    ADD COLUMN IF NOT EXISTS Localidade_Id INT NULL,
    ADD COLUMN IF NOT EXISTS LocalidadeBairro_Id_Inicial INT NULL,
    ADD COLUMN IF NOT EXISTS LocalidadeLogradouro_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Endereco VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS CEP INT NULL,
    ADD COLUMN IF NOT EXISTS CodigoDNE INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_GrandeUsuarioCEP_CodigoDNE (CodigoDNE),
    ADD KEY IF NOT EXISTS IX_GrandeUsuarioCEP_Nome (Nome),
    ADD KEY IF NOT EXISTS IX_GrandeUsuarioCEP_CEP (CEP),
    ADD KEY IF NOT EXISTS IX_GrandeUsuarioCEP_Localidade (Localidade_Id);

-- CaixaPostal: 1 when the unit has post boxes.
ALTER TABLE qbx.UnidadeOperacionalCEP
    ADD COLUMN IF NOT EXISTS Localidade_Id INT NULL,
    ADD COLUMN IF NOT EXISTS LocalidadeBairro_Id_Inicial INT NULL,
    ADD COLUMN IF NOT EXISTS LocalidadeLogradouro_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Endereco VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS CEP INT NULL,
    ADD COLUMN IF NOT EXISTS CaixaPostal INT NULL,
    ADD COLUMN IF NOT EXISTS CodigoDNE INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_UnidadeOperacionalCEP_CodigoDNE (CodigoDNE),
    ADD KEY IF NOT EXISTS IX_UnidadeOperacionalCEP_Nome (Nome),
    ADD KEY IF NOT EXISTS IX_UnidadeOperacionalCEP_CEP (CEP),
    ADD KEY IF NOT EXISTS IX_UnidadeOperacionalCEP_Localidade (Localidade_Id);

CREATE TABLE IF NOT EXISTS qbx.CaixaPostalFaixa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UnidadeOperacionalCEP_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    KEY IX_CaixaPostalFaixa_Unidade (UnidadeOperacionalCEP_Id, NumeroInicial)
) ENGINE=InnoDB;

-- The legacy address tables, kept for the old-address viewer; nothing writes them any more.
CREATE TABLE IF NOT EXISTS qbx.Cidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL,
    UF_Id INT NULL,
    KEY IX_Cidade_Nome (Nome)
) ENGINE=InnoDB;

-- Tipo: "Residencial", "Comercial" or "Cobranca".
CREATE TABLE IF NOT EXISTS qbx.Endereco (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_ID INT NOT NULL,
    Tipo VARCHAR(20) NOT NULL,
    Cidade_Id INT NULL,
    Bairro_Id INT NULL,
    Logradouro_Id INT NULL,
    Numero VARCHAR(10) NULL,
    Complemento VARCHAR(100) NULL,
    CEP VARCHAR(10) NULL,
    KEY IX_Endereco_Pessoa (Pessoa_ID, Tipo)
) ENGINE=InnoDB;

ALTER TABLE qbx.Bairro
    ADD KEY IF NOT EXISTS IX_Bairro_NomeAbreviado (NomeAbreviado);

-- The shared name lists hold one row per name as the database compares text. Names written twice
-- before the key existed are merged into their lowest Id: every row that points at a later copy
-- is repointed, then the copies go.
UPDATE qbx.LocalidadeBairro AS r
  JOIN qbx.Bairro AS b ON b.Id = r.Bairro_Id
  JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Bairro GROUP BY Nome HAVING COUNT(*) > 1) AS k ON k.Nome = b.Nome
   SET r.Bairro_Id = k.Id
 WHERE r.Bairro_Id <> k.Id;
UPDATE qbx.LocalidadeBairroNome AS r
  JOIN qbx.Bairro AS b ON b.Id = r.Bairro_Id
  JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Bairro GROUP BY Nome HAVING COUNT(*) > 1) AS k ON k.Nome = b.Nome
   SET r.Bairro_Id = k.Id
 WHERE r.Bairro_Id <> k.Id;
UPDATE qbx.Endereco AS r
  JOIN qbx.Bairro AS b ON b.Id = r.Bairro_Id
  JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Bairro GROUP BY Nome HAVING COUNT(*) > 1) AS k ON k.Nome = b.Nome
   SET r.Bairro_Id = k.Id
 WHERE r.Bairro_Id <> k.Id;
DELETE FROM qbx.Bairro
 WHERE Id NOT IN (SELECT k.Id FROM (SELECT MIN(Id) AS Id FROM qbx.Bairro GROUP BY Nome) AS k);
ALTER TABLE qbx.Bairro
    ADD UNIQUE KEY IF NOT EXISTS UK_Bairro_Nome (Nome);

UPDATE qbx.LocalidadeLogradouro AS r
  JOIN qbx.Logradouro AS l ON l.Id = r.Logradouro_Id
  JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Logradouro GROUP BY Nome HAVING COUNT(*) > 1) AS k ON k.Nome = l.Nome
   SET r.Logradouro_Id = k.Id
 WHERE r.Logradouro_Id <> k.Id;
UPDATE qbx.LocalidadeLogradouroNome AS r
  JOIN qbx.Logradouro AS l ON l.Id = r.Logradouro_Id
  JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Logradouro GROUP BY Nome HAVING COUNT(*) > 1) AS k ON k.Nome = l.Nome
   SET r.Logradouro_Id = k.Id
 WHERE r.Logradouro_Id <> k.Id;
UPDATE qbx.Endereco AS r
  JOIN qbx.Logradouro AS l ON l.Id = r.Logradouro_Id
  JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Logradouro GROUP BY Nome HAVING COUNT(*) > 1) AS k ON k.Nome = l.Nome
   SET r.Logradouro_Id = k.Id
 WHERE r.Logradouro_Id <> k.Id;
DELETE FROM qbx.Logradouro
 WHERE Id NOT IN (SELECT k.Id FROM (SELECT MIN(Id) AS Id FROM qbx.Logradouro GROUP BY Nome) AS k);
ALTER TABLE qbx.Logradouro
    ADD UNIQUE KEY IF NOT EXISTS UK_Logradouro_Nome (Nome);

UPDATE qbx.LocalidadeLogradouro AS r
  JOIN qbx.TipoLogradouro AS t ON t.Id = r.TipoLogradouro_Id
  JOIN (SELECT Descricao, MIN(Id) AS Id FROM qbx.TipoLogradouro GROUP BY Descricao HAVING COUNT(*) > 1) AS k
    ON k.Descricao = t.Descricao
   SET r.TipoLogradouro_Id = k.Id
 WHERE r.TipoLogradouro_Id <> k.Id;
UPDATE qbx.LocalidadeLogradouroNome AS r
  JOIN qbx.TipoLogradouro AS t ON t.Id = r.TipoLogradouro_Id
  JOIN (SELECT Descricao, MIN(Id) AS Id FROM qbx.TipoLogradouro GROUP BY Descricao HAVING COUNT(*) > 1) AS k
    ON k.Descricao = t.Descricao
   SET r.TipoLogradouro_Id = k.Id
 WHERE r.TipoLogradouro_Id <> k.Id;
DELETE FROM qbx.TipoLogradouro
 WHERE Id NOT IN (SELECT k.Id FROM (SELECT MIN(Id) AS Id FROM qbx.TipoLogradouro GROUP BY Descricao) AS k);
ALTER TABLE qbx.TipoLogradouro
    ADD UNIQUE KEY IF NOT EXISTS UK_TipoLogradouro_Descricao (Descricao);

-- Customer classes: BloqueiaVPrazo 1 blocks credit sales to the class's clients.
ALTER TABLE qbx.PessoaClassificacaoCliente
    ADD COLUMN IF NOT EXISTS BloqueiaVPrazo INT NOT NULL DEFAULT 0;

-- Users of a sales partner on the partner web site, which reads these rows and writes
-- DataUltimaVenda. Codigo is "P" and five digits; Senha the SHA-512 digest of the password in
-- lower-case hexadecimal.
CREATE TABLE IF NOT EXISTS qbx.PessoaParceiroUsuario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaParceiro_Id INT NOT NULL,
    Codigo VARCHAR(10) NOT NULL,
    Login VARCHAR(30) NOT NULL,
    Senha VARCHAR(128) NOT NULL,
    DataUltimaVenda DATE NULL,
    DataRegistro DATE NOT NULL,
    Ativo INT NOT NULL DEFAULT 0,
    UNIQUE KEY UK_PessoaParceiroUsuario_Codigo (Codigo),
    UNIQUE KEY UK_PessoaParceiroUsuario_Login (Login),
    KEY IX_PessoaParceiroUsuario_Parceiro (PessoaParceiro_Id)
) ENGINE=InnoDB;

-- The employees (employee rows, not persons) who may audit the personal-data access log.
CREATE TABLE IF NOT EXISTS qbx.PessoaFuncionarioAuditoriaLGPD (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaFuncionario_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL,
    KEY IX_PessoaFuncionarioAuditoriaLGPD_Funcionario (PessoaFuncionario_Id)
) ENGINE=InnoDB;

-- The person record in full: the main row, its documents, addresses, contacts, situations and
-- roles. Columns added to tables that may already hold rows stay nullable or take a default.
-- AtivoWeb: 1 when the person's web account is active; a non-empty SenhaWeb means it has one.
-- ImportaFolha 1 marks a row the payroll import wrote, which only a right lifts the lock of.
-- IgnorarAntifraude 1 puts a web client on the white list the anti-fraud validation skips.
-- OrvitaAccount_Id is the account number on the partner account platform, OrvitaAccount_Hash the
-- hash it last returned for the web e-mail.
ALTER TABLE qbx.Pessoa
    ADD COLUMN IF NOT EXISTS AtivoWeb INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SenhaWeb VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS HomePage VARCHAR(150) NULL,
    ADD COLUMN IF NOT EXISTS eUsuario INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Obs TEXT NULL,
    ADD COLUMN IF NOT EXISTS ImportaFolha INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS IgnorarAntifraude INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS OrvitaAccount_Id INT NULL,
    ADD COLUMN IF NOT EXISTS OrvitaAccount_Hash VARCHAR(255) NULL,
    -- The person's own e-mail (the tele-sales desk keeps a paying client's here).
    ADD COLUMN IF NOT EXISTS Email VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NULL,
    ADD KEY IF NOT EXISTS IX_Pessoa_NomeUsual (NomeUsual),
    ADD KEY IF NOT EXISTS IX_Pessoa_eMailWeb (eMailWeb),
    ADD KEY IF NOT EXISTS IX_Pessoa_OrvitaAccount (OrvitaAccount_Id);
-- The database stamps the moment a person is created; rows older than the column keep no moment.
ALTER TABLE qbx.Pessoa
    MODIFY COLUMN DataHoraRegistro DATETIME NULL DEFAULT CURRENT_TIMESTAMP;

-- Sexo: "Masculino", "Feminino" or "Não informado". EstadoCivil and Tratamento are kept in upper
-- case as the registry's lists give them.
ALTER TABLE qbx.PessoaFisica
    ADD COLUMN IF NOT EXISTS Sexo VARCHAR(15) NULL,
    ADD COLUMN IF NOT EXISTS EmissaoRG DATE NULL,
    ADD COLUMN IF NOT EXISTS DataNascimento DATE NULL,
    ADD COLUMN IF NOT EXISTS EstadoCivil VARCHAR(15) NULL,
    ADD COLUMN IF NOT EXISTS Tratamento VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS Profissao_Id INT NULL,
    ADD COLUMN IF NOT EXISTS LocalTrabalho VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS CarteiraTrabalho VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Serie VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS TituloEleitoral VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Zona VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS Secao VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS NomePai VARCHAR(150) NULL,
    ADD COLUMN IF NOT EXISTS NomeMae VARCHAR(150) NULL;

-- A CPF is stored masked as 999.999.999-99 and belongs to one person at most; a missing CPF is
-- null, never blank. Rows written before the key are brought to that form first: blanks become null,
-- eleven digits in any other punctuation are masked, and of a CPF held by several rows only the
-- lowest row keeps it (the others are left without CPF, to be corrected on the registry; the CPF
-- taken is kept in PessoaFisicaCPFRetirado).
UPDATE qbx.PessoaFisica SET CPF = NULL WHERE TRIM(CPF) = '';
-- Once the key exists, a row whose masked CPF another row holds already keeps its own text.
UPDATE IGNORE qbx.PessoaFisica
   SET CPF = INSERT(INSERT(INSERT(REGEXP_REPLACE(CPF, '[^0-9]', ''), 10, 0, '-'), 7, 0, '.'), 4, 0, '.')
 WHERE CHAR_LENGTH(REGEXP_REPLACE(CPF, '[^0-9]', '')) = 11
   AND CPF NOT REGEXP '^[0-9]{3}[.][0-9]{3}[.][0-9]{3}-[0-9]{2}$';
-- The CPFs taken from the rows that shared one are kept here, so that nothing typed is lost.
CREATE TABLE IF NOT EXISTS qbx.PessoaFisicaCPFRetirado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaFisica_Id INT NOT NULL,
    Pessoa_Id INT NOT NULL,
    CPF VARCHAR(14) NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_PessoaFisicaCPFRetirado_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;
INSERT INTO qbx.PessoaFisicaCPFRetirado (PessoaFisica_Id, Pessoa_Id, CPF)
SELECT f.Id, f.Pessoa_Id, f.CPF
  FROM qbx.PessoaFisica AS f
  JOIN (SELECT CPF, MIN(Id) AS Id FROM qbx.PessoaFisica WHERE CPF IS NOT NULL GROUP BY CPF HAVING COUNT(*) > 1) AS k
    ON k.CPF = f.CPF
 WHERE f.Id <> k.Id;
UPDATE qbx.PessoaFisica AS f
  JOIN (SELECT CPF, MIN(Id) AS Id FROM qbx.PessoaFisica WHERE CPF IS NOT NULL GROUP BY CPF HAVING COUNT(*) > 1) AS k
    ON k.CPF = f.CPF
   SET f.CPF = NULL
 WHERE f.Id <> k.Id;
ALTER TABLE qbx.PessoaFisica
    ADD UNIQUE KEY IF NOT EXISTS UK_PessoaFisica_CPF (CPF);

-- A CNPJ is stored masked as 99.999.999/9999-99. TipoPessoa: "MATRIZ", "FILIAL" or "DEPOSITO".
ALTER TABLE qbx.PessoaJuridica
    ADD COLUMN IF NOT EXISTS TipoPessoa VARCHAR(10) NOT NULL DEFAULT 'Matriz',
    ADD COLUMN IF NOT EXISTS RamoAtividade_Id INT NULL,
    ADD COLUMN IF NOT EXISTS AberturaFirma DATE NULL,
    ADD COLUMN IF NOT EXISTS InscricaoMunicipal VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Jucer VARCHAR(20) NULL,
    ADD KEY IF NOT EXISTS IX_PessoaJuridica_CNPJ (CNPJ);

-- The postal unit, large user or community post box a postcode belongs to, and the post-box
-- number, as the quick registration codes them.
ALTER TABLE qbx.PessoaEndereco
    ADD COLUMN IF NOT EXISTS UnidadeOperacionalCEP_Id INT NULL,
    ADD COLUMN IF NOT EXISTS GrandeUsuarioCEP_Id INT NULL,
    ADD COLUMN IF NOT EXISTS CaixaPostalComunitaria_Id INT NULL,
    ADD COLUMN IF NOT EXISTS CaixaPostal INT NULL;

-- Contact people of a person, by department.
CREATE TABLE IF NOT EXISTS qbx.PessoaContato (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Nome VARCHAR(100) NOT NULL,
    Departamento_Id INT NOT NULL,
    Fone VARCHAR(20) NULL,
    Ramal VARCHAR(10) NULL,
    eMail VARCHAR(100) NULL,
    KEY IX_PessoaContato_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- A person's situation history: a change appends a row and the newest row is the current one.
-- Situacao: "Normal", "Idoso", "Deficiente", "Criança até 10 anos" or "Jovem".
CREATE TABLE IF NOT EXISTS qbx.PessoaSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Situacao VARCHAR(30) NOT NULL,
    Usuario_Id INT NULL,
    DataSituacao DATE NOT NULL,
    HoraSituacao TIME NOT NULL,
    Obs VARCHAR(255) NULL DEFAULT 'Cadastro normal',
    KEY IX_PessoaSituacao_Pessoa (Pessoa_Id, Id)
) ENGINE=InnoDB;

-- The system through which a situation was set (the deleting systems write it with "Excluído"),
-- and the key the deletions report reads a period by.
ALTER TABLE qbx.PessoaSituacao
    ADD COLUMN IF NOT EXISTS Sistema VARCHAR(50) NULL,
    ADD KEY IF NOT EXISTS IX_PessoaSituacao_Situacao (Situacao, DataSituacao);

-- Codigo holds digits only; TAR is the company's TAR code.
ALTER TABLE qbx.PessoaEmpresa
    ADD COLUMN IF NOT EXISTS TAR VARCHAR(20) NULL;
ALTER TABLE qbx.PessoaEmpresa
    MODIFY COLUMN PercentualIntermediacao DECIMAL(10,4) NULL DEFAULT 0;

-- The employing company of the group (a person with a company row), the job, the RMD type code,
-- the sales and e-mail options and the driver options with the driver's home section. CodigoZVD
-- is zero-filled to six characters and never begins with "P", which the partner users' codes use.
ALTER TABLE qbx.PessoaFuncionario
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Empresa INT NULL,
    ADD COLUMN IF NOT EXISTS Funcao_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Ramal VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS TipoRMD VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS VendedorViaWhatsApp INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS RecebeEmailAdm INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS MotoristaEscala INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS MotoristaTerceirizado INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id INT NULL;

-- Sales partners selling on the partner web site, which reads these rows. The commissions are
-- percentages (0 to 25) of state, federal and international sales paid in cash and on credit.
-- FrequenciaDeFaturamento: "Semanal", "Quinzenal" or "Mensal"; BloqueadoSituacao: empty,
-- "Inadimplência" or "Falta de retorno de contrato".
CREATE TABLE IF NOT EXISTS qbx.PessoaParceiro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    NumeroContrato INT NOT NULL,
    LimiteDeVenda DECIMAL(12,2) NULL DEFAULT 0,
    Seccionamento_Id INT NOT NULL,
    Supervisor_Id INT NOT NULL,
    FrequenciaDeFaturamento VARCHAR(10) NOT NULL,
    ComissaoAVista_Estadual DECIMAL(10,4) NULL,
    ComissaoACredito_Estadual DECIMAL(10,4) NULL,
    ComissaoAVista_Federal DECIMAL(10,4) NULL,
    ComissaoACredito_Federal DECIMAL(10,4) NULL,
    ComissaoAVista_Internacional DECIMAL(10,4) NULL,
    ComissaoACredito_Internacional DECIMAL(10,4) NULL,
    NotificarVendaPorEmail INT NULL DEFAULT 0,
    Ativo INT NULL DEFAULT 0,
    Bloqueado INT NULL DEFAULT 0,
    BloqueadoSituacao VARCHAR(50) NULL,
    UNIQUE KEY UK_PessoaParceiro_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- A partner keeps its partner-site users: deleting a partner that still has any is refused, so
-- no user is left for the partner web site without its partner. Rows written before the key are
-- not checked when it is added.
SET @ky_fk_checks = @@foreign_key_checks;
SET foreign_key_checks = 0;
ALTER TABLE qbx.PessoaParceiroUsuario
    ADD CONSTRAINT FK_PessoaParceiroUsuario_Parceiro FOREIGN KEY IF NOT EXISTS (PessoaParceiro_Id)
        REFERENCES qbx.PessoaParceiro (Id);
SET foreign_key_checks = @ky_fk_checks;
INSERT INTO qbx.TraducaoFK (Chave, Mestre, Detalhe)
SELECT 'FK_PessoaParceiroUsuario_Parceiro', 'Parceiro', 'Usuários com acesso ao site de parceiros'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TraducaoFK WHERE Chave = 'FK_PessoaParceiroUsuario_Parceiro');

-- The elderly-benefit proof of a person: income, the benefit document with its issuer, the
-- institution, whether free tickets are issued, its validity and whether state or federal.
CREATE TABLE IF NOT EXISTS qbx.PessoaIdoso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Renda DECIMAL(12,2) NULL,
    NumeroDocumento VARCHAR(20) NULL,
    TipoDocumento VARCHAR(20) NULL,
    OrgaoEmissor VARCHAR(10) NULL,
    Instituicao VARCHAR(50) NULL,
    EmiteGratuito SMALLINT NOT NULL DEFAULT 0,
    Vencimento DATE NULL,
    Tipo VARCHAR(8) NULL,
    UNIQUE KEY UK_PessoaIdoso_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- The dependents of a holder (a natural-person row): a name and its kind, "Filho(a)", "Neto(a)",
-- "Sobrinho(a)" or "Autorização"; a dependent has no person row of its own.
CREATE TABLE IF NOT EXISTS qbx.PessoaDependente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaFisica_Id INT NOT NULL,
    Nome VARCHAR(100) NOT NULL,
    Tipo VARCHAR(20) NOT NULL,
    KEY IX_PessoaDependente_Titular (PessoaFisica_Id)
) ENGINE=InnoDB;

-- The young-person identity of a person: its social identification number, the document's issue
-- date and its expiry (the issue date plus the parameter "ValidadeJovemEmDias").
CREATE TABLE IF NOT EXISTS qbx.PessoaJovem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    NISNumero VARCHAR(20) NOT NULL,
    DataEmissao DATE NOT NULL,
    DataVencto DATE NOT NULL,
    UNIQUE KEY UK_PessoaJovem_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- The negative listing: a listing is entered with its motive, confirmed once (Confirmada 1, then
-- frozen) and may be cancelled by one row of NegativacaoCancel. The negative rule reads a
-- person's confirmed listings newest first by date and time; Func_NegativacaoVigente
-- (db/routines) holds it. Rows written before these columns keep them empty.
ALTER TABLE qbx.Negativacao
    ADD COLUMN IF NOT EXISTS DataOperacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraOperacao TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Motivo VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Obs TEXT NULL,
    ADD KEY IF NOT EXISTS IX_Negativacao_Regra (Pessoa_Id, Confirmada, DataOperacao, HoraOperacao);

-- At most one cancellation per listing; a saved cancellation is not changed.
CREATE TABLE IF NOT EXISTS qbx.NegativacaoCancel (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Negativacao_Id INT NOT NULL,
    Usuario_Id INT NOT NULL,
    DataOperacao DATE NOT NULL,
    HoraOperacao TIME NOT NULL,
    Obs TEXT NULL,
    UNIQUE KEY UK_NegativacaoCancel_Negativacao (Negativacao_Id)
) ENGINE=InnoDB;

-- The anti-fraud list of the web sales: TipoLista 1 white ("Branca"), 2 black ("Negra").
ALTER TABLE qbx.PessoaAntifraude
    ADD COLUMN IF NOT EXISTS DataOperacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraOperacao TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD COLUMN IF NOT EXISTS TipoLista SMALLINT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Obs TEXT NULL;

-- Passes in full. A pass is granted by an institution (a legal person) to a beneficiary; its
-- number is unique within the institution among the confirmed passes in force that are not
-- cancelled, which the save checks under a lock on the institution's row. Tipo: "Normal",
-- "Deficiente" or "Auditores e agentes". NecessidadeDeAuxilioNoEmbarque 1 yes, 0 no;
-- TipoDeAuxilioNoEmbarque 1 "Cadeirante", 2 "Outro", null when no help is needed. Columns added
-- to a table that may already hold rows stay nullable or take a default.
ALTER TABLE qbx.PessoaPasse
    ADD COLUMN IF NOT EXISTS DataEmissao DATE NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Instituicao INT NULL,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS ObrigatorioAcompanhante INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS NecessidadeDeAuxilioNoEmbarque SMALLINT NULL,
    ADD COLUMN IF NOT EXISTS TipoDeAuxilioNoEmbarque SMALLINT NULL,
    ADD KEY IF NOT EXISTS IX_PessoaPasse_Instituicao_Numero (Pessoa_Id_Instituicao, Numero),
    ADD KEY IF NOT EXISTS IX_PessoaPasse_DataEmissao (DataEmissao);

-- A period of the shared validity table belongs to one pass.
ALTER TABLE qbx.PessoaPasseVigencia
    ADD KEY IF NOT EXISTS IX_PessoaPasseVigencia_Vigencia (Vigencia_Id);

-- Situacao: "Pendente", "Normal", "Bloqueado" or "Cancelado", with the server's date and time of
-- the change and its user.
ALTER TABLE qbx.PessoaPasseSituacao
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS DataOperacao DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraOperacao TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

-- The states in which a pass may be used, each once.
CREATE TABLE IF NOT EXISTS qbx.PessoaPasseUF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaPasse_Id INT NOT NULL,
    UF_Id INT NOT NULL,
    UNIQUE KEY UK_PessoaPasseUF_Passe_UF (PessoaPasse_Id, UF_Id)
) ENGINE=InnoDB;

-- The sections between which a pass may be used, each in one of the pass's states.
CREATE TABLE IF NOT EXISTS qbx.PessoaPasseSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaPasse_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_PessoaPasseSeccionamento_Passe (PessoaPasse_Id)
) ENGINE=InnoDB;

-- The legacy tickets issued against a pass, each once per pass; the pass-trip report reads them
-- from the pass.
CREATE TABLE IF NOT EXISTS qbx.PessoaPassePassagem (
    PessoaPasse_Id INT NOT NULL,
    MVDQA50_Id INT NOT NULL,
    PRIMARY KEY (PessoaPasse_Id, MVDQA50_Id),
    KEY IX_PessoaPassePassagem_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- The vehicle types (categories) a pass is valid for.
CREATE TABLE IF NOT EXISTS qbx.PessoaPasseCategoria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaPasse_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    KEY IX_PessoaPasseCategoria_Passe (PessoaPasse_Id)
) ENGINE=InnoDB;

-- The companions of a pass's holder.
CREATE TABLE IF NOT EXISTS qbx.PessoaPasseAcompanhante (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaPasse_Id INT NOT NULL,
    Nome VARCHAR(100) NOT NULL,
    KEY IX_PessoaPasseAcompanhante_Passe (PessoaPasse_Id)
) ENGINE=InnoDB;

-- The situation history of an elderly and of a young-person record (the newest row is the
-- record's situation: "Pendente", "Normal" or "Bloqueado"), appended by the back office.
CREATE TABLE IF NOT EXISTS qbx.PessoaIdosoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaIdoso_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Situacao VARCHAR(20) NOT NULL,
    Obs VARCHAR(50) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_PessoaIdosoSituacao_Idoso (PessoaIdoso_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PessoaJovemSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaJovem_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Situacao VARCHAR(20) NOT NULL,
    Obs VARCHAR(50) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_PessoaJovemSituacao_Jovem (PessoaJovem_Id)
) ENGINE=InnoDB;
