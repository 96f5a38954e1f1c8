-- Stock of printed forms: products (a form is a product of a company printed with a model and
-- a series over a number range), each form an individual numbered item with its place, holder
-- and state; stock entries with their validity; the text-mode layouts of the forms and the
-- printer of each product at each terminal.
CREATE TABLE IF NOT EXISTS qbx.Produto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Tipo VARCHAR(20) NOT NULL DEFAULT 'Impresso',
    ControlaEstoque INT NOT NULL DEFAULT 1,
    Pessoa_Id_Empresa INT NULL,
    KEY IX_Produto_Empresa (Pessoa_Id_Empresa)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ModeloImpresso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NOT NULL,
    Descricao VARCHAR(100) NULL,
    UNIQUE KEY UK_ModeloImpresso_Codigo (Codigo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SerieImpresso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(5) NOT NULL,
    Descricao VARCHAR(100) NULL,
    UNIQUE KEY UK_SerieImpresso_Codigo (Codigo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ProdutoImpresso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Produto_Id INT NOT NULL,
    ModeloImpresso_Id INT NOT NULL,
    SerieImpresso_Id INT NOT NULL,
    NumeroInicial INT NOT NULL DEFAULT 0,
    NumeroFinal INT NOT NULL DEFAULT 0,
    Tipo VARCHAR(30) NULL,
    SubTipo VARCHAR(30) NULL,
    Informatizado INT NOT NULL DEFAULT 0,
    BloquearVenda INT NOT NULL DEFAULT 0,
    UNIQUE KEY UK_ProdutoImpresso_Produto (Produto_Id),
    KEY IX_ProdutoImpresso_ModeloSerie (ModeloImpresso_Id, SerieImpresso_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ProdutoIndividual (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Produto_Id INT NOT NULL,
    Numero INT NOT NULL,
    Seccionamento_Id INT NULL,
    Pessoa_Id_Funcionario INT NULL,
    Cancelado INT NOT NULL DEFAULT 0,
    Utilizado INT NOT NULL DEFAULT 0,
    Destruido INT NOT NULL DEFAULT 0,
    EmTransito INT NOT NULL DEFAULT 0,
    Extraviado INT NOT NULL DEFAULT 0,
    UNIQUE KEY UK_ProdutoIndividual_Numero (Produto_Id, Numero),
    KEY IX_ProdutoIndividual_Funcionario (Pessoa_Id_Funcionario)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EntradaEstoque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataEntrada DATE NULL,
    Confirmada INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EntradaEstoqueItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    EntradaEstoque_Id INT NOT NULL,
    Produto_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    DataValidade DATE NULL,
    KEY IX_EntradaEstoqueItem_Produto (Produto_Id, NumeroInicial, NumeroFinal),
    CONSTRAINT FK_EntradaEstoqueItem_Entrada FOREIGN KEY (EntradaEstoque_Id) REFERENCES qbx.EntradaEstoque (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EstornoEntradaEstoque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    EntradaEstoque_Id INT NOT NULL,
    DataEstorno DATE NULL,
    KEY IX_EstornoEntradaEstoque_Entrada (EntradaEstoque_Id)
) ENGINE=InnoDB;

-- Text-mode form layouts: the form's lines, columns and line spacing ("Seis" or "Oito" lines per
-- inch), each printed ticket field at a line and column with its font, and which layout serves
-- which number range of a product.
CREATE TABLE IF NOT EXISTS qbx.Formulario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Altura INT NOT NULL,
    Largura INT NOT NULL,
    LPP VARCHAR(5) NOT NULL DEFAULT 'Seis'
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.FormularioCampo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Formulario_Id INT NOT NULL,
    Nome VARCHAR(50) NOT NULL,
    Superior INT NOT NULL,
    Esquerda INT NOT NULL,
    FonteTamanho INT NOT NULL DEFAULT 10,
    FonteNegrito INT NOT NULL DEFAULT 0,
    FonteItalico INT NOT NULL DEFAULT 0,
    FonteSublinhado INT NOT NULL DEFAULT 0,
    Imprimir INT NOT NULL DEFAULT 1,
    Prefixo VARCHAR(50) NULL,
    Sufixo VARCHAR(50) NULL,
    FormatarValor INT NOT NULL DEFAULT 0,
    KEY IX_FormularioCampo_Formulario (Formulario_Id),
    CONSTRAINT FK_FormularioCampo_Formulario FOREIGN KEY (Formulario_Id) REFERENCES qbx.Formulario (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ProdutoFormulario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Produto_Id INT NOT NULL,
    Formulario_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    KEY IX_ProdutoFormulario_Produto (Produto_Id, NumeroInicial, NumeroFinal)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ProdutoImpressora (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Produto_Id INT NOT NULL,
    SeccionamentoPDV_Id INT NOT NULL,
    Impressora VARCHAR(255) NOT NULL,
    KEY IX_ProdutoImpressora_Terminal (SeccionamentoPDV_Id, Produto_Id)
) ENGINE=InnoDB;

-- What the stock searches read: the product's code, the entry's number, section, supplier and
-- time; shipments between sections (stock, pouches, invoices, to a conductor), the agents'
-- shipments (agency to agent "Remessa", agent to agent "Transferência", agent to agency
-- "Devolução") and write-offs. The print layouts they look up are the report engine's tables.
ALTER TABLE qbx.Produto
    ADD COLUMN IF NOT EXISTS Codigo VARCHAR(20) NULL;

ALTER TABLE qbx.EntradaEstoque
    ADD COLUMN IF NOT EXISTS Numero VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Fornecedor INT NULL,
    ADD COLUMN IF NOT EXISTS HoraEntrada TIME NULL;

CREATE TABLE IF NOT EXISTS qbx.RemessaEstoque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Lote VARCHAR(20) NULL,
    Seccionamento_Id_Origem INT NOT NULL,
    Seccionamento_Id_Destino INT NOT NULL,
    DataRemessa DATE NULL,
    HoraRemessa TIME NULL,
    Confirmada INT NOT NULL DEFAULT 0,
    KEY IX_RemessaEstoque_Origem (Seccionamento_Id_Origem)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RemessaMalote (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    TipoEnvio VARCHAR(20) NULL,
    NumeroMalote VARCHAR(20) NULL,
    Seccionamento_Id_Origem INT NOT NULL,
    Seccionamento_Id_Destino INT NOT NULL,
    DataRemessa DATE NULL,
    HoraRemessa TIME NULL,
    Confirmada INT NOT NULL DEFAULT 0,
    KEY IX_RemessaMalote_Origem (Seccionamento_Id_Origem)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RemessaFatura (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id_Origem INT NOT NULL,
    Seccionamento_Id_Destino INT NOT NULL,
    DataRemessa DATE NULL,
    HoraRemessa TIME NULL,
    KEY IX_RemessaFatura_Origem (Seccionamento_Id_Origem)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueCob (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id_Origem INT NOT NULL,
    Seccionamento_Id_Destino INT NOT NULL,
    Pessoa_Id_Cobrador INT NULL,
    DataRemessa DATE NULL,
    HoraRemessa TIME NULL,
    Confirmada INT NOT NULL DEFAULT 0,
    KEY IX_RemessaEstoqueCob_Origem (Seccionamento_Id_Origem)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueAgente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo VARCHAR(20) NOT NULL,
    Seccionamento_Id INT NOT NULL,
    Pessoa_Id_AgenteOrigem INT NULL,
    Pessoa_Id_AgenteDestino INT NULL,
    DataRemessa DATE NULL,
    HoraRemessa TIME NULL,
    Confirmada INT NOT NULL DEFAULT 0,
    KEY IX_RemessaEstoqueAgente_Secao (Seccionamento_Id, Tipo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.BaixaEstoque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    DataBaixa DATE NULL,
    HoraBaixa TIME NULL,
    Confirmada INT NOT NULL DEFAULT 0,
    KEY IX_BaixaEstoque_Secao (Seccionamento_Id)
) ENGINE=InnoDB;

-- What a stock write-off took (number ranges of a product), its note, and its reversal; the ticket
-- detail shows the write-off that consumed a cancelled ticket's printed form.
ALTER TABLE qbx.BaixaEstoque
    ADD COLUMN IF NOT EXISTS Observacao VARCHAR(255) NULL;

CREATE TABLE IF NOT EXISTS qbx.BaixaEstoqueItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    BaixaEstoque_Id INT NOT NULL,
    Produto_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    KEY IX_BaixaEstoqueItem_Baixa (BaixaEstoque_Id),
    KEY IX_BaixaEstoqueItem_Produto (Produto_Id, NumeroInicial)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EstornoBaixaEstoque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    BaixaEstoque_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_EstornoBaixaEstoque_Baixa (BaixaEstoque_Id)
) ENGINE=InnoDB;
