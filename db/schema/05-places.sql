-- People and places: countries, regions, states, localities with their postcodes, streets and
-- districts; persons with their documents, addresses, company and employee records. The columns
-- below are the ones the shell reads; the registries of people and places add their own.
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
