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
