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

-- The stock model whole: the catalogue's own columns, each number's entry, the entry's item values
-- and reversal, the shipments' receipts, items, receipt copies and reversals, the write-offs and
-- the inventory ledger of the stock points.
ALTER TABLE qbx.Produto
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Responsavel INT NULL,
    -- Required by the registry; products registered before it had none.
    ADD COLUMN IF NOT EXISTS Embalagem_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Numerado INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Consumivel INT NOT NULL DEFAULT 0;
-- Every stock screen finds a product by its code: an older product without one gets its id.
UPDATE qbx.Produto SET Codigo = CAST(Id AS CHAR) WHERE Codigo IS NULL;
ALTER TABLE qbx.Produto
    MODIFY COLUMN Codigo VARCHAR(20) NOT NULL,
    ADD KEY IF NOT EXISTS IX_Produto_Codigo (Codigo);

UPDATE qbx.ProdutoImpresso SET Tipo = 'Passagem' WHERE Tipo IS NULL;
UPDATE qbx.ProdutoImpresso SET SubTipo = 'Normal' WHERE SubTipo IS NULL;
ALTER TABLE qbx.ProdutoImpresso
    MODIFY COLUMN Tipo VARCHAR(30) NOT NULL,
    MODIFY COLUMN SubTipo VARCHAR(30) NOT NULL,
    MODIFY COLUMN NumeroInicial INT NOT NULL DEFAULT 1,
    MODIFY COLUMN NumeroFinal INT NOT NULL DEFAULT 999999;

ALTER TABLE qbx.ProdutoIndividual
    ADD COLUMN IF NOT EXISTS EntradaEstoque_Id INT NULL AFTER Numero,
    ADD KEY IF NOT EXISTS IX_ProdutoIndividual_Seccionamento (Seccionamento_Id, Produto_Id, Numero),
    ADD KEY IF NOT EXISTS IX_ProdutoIndividual_Entrada (EntradaEstoque_Id),
    -- The few lost numbers of a product by number: a receipt splits its ranges only where one is.
    ADD KEY IF NOT EXISTS IX_ProdutoIndividual_Extraviado (Produto_Id, Extraviado, Numero);

ALTER TABLE qbx.EntradaEstoqueItem
    ADD COLUMN IF NOT EXISTS ValorUnitario DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS NumeroAIDF VARCHAR(20) NULL,
    ADD KEY IF NOT EXISTS IX_EntradaEstoqueItem_AIDF (NumeroAIDF);

-- A reversal per document at most, with its user, moment and reason.
ALTER TABLE qbx.EstornoEntradaEstoque
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD COLUMN IF NOT EXISTS HoraEstorno TIME NULL,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(50) NULL,
    DROP INDEX IF EXISTS IX_EstornoEntradaEstoque_Entrada,
    ADD UNIQUE KEY IF NOT EXISTS UK_EstornoEntradaEstoque_Entrada (EntradaEstoque_Id),
    ADD CONSTRAINT FK_EstornoEntradaEstoque_Entrada FOREIGN KEY IF NOT EXISTS (EntradaEstoque_Id)
        REFERENCES qbx.EntradaEstoque (Id);

-- The shipments: received by a user at the server's moment.
ALTER TABLE qbx.RemessaEstoque
    ADD COLUMN IF NOT EXISTS DataRecebimento DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraRecebimento TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id_Recebimento INT NULL;
ALTER TABLE qbx.RemessaEstoqueAgente
    ADD COLUMN IF NOT EXISTS DataRecebimento DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraRecebimento TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id_Recebimento INT NULL;
-- A collector's shipment once named its one trip itself; its trips are now rows of their own.
ALTER TABLE qbx.RemessaEstoqueCob
    ADD COLUMN IF NOT EXISTS DataRecebimento DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraRecebimento TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id_Recebimento INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_OrigemViagem INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_DestinoViagem INT NULL,
    ADD COLUMN IF NOT EXISTS Linha_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataSaida DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraSaida TIME NULL,
    ADD COLUMN IF NOT EXISTS Sentido VARCHAR(10) NULL;
ALTER TABLE qbx.RemessaMalote
    MODIFY COLUMN TipoEnvio VARCHAR(20) NULL DEFAULT 'Ônibus',
    ADD COLUMN IF NOT EXISTS Produto_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS Viagem_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataRecebimento DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraRecebimento TIME NULL,
    ADD COLUMN IF NOT EXISTS Usuario_Id_Recebimento INT NULL;

CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoque_Id INT NOT NULL,
    Produto_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    DataValidade DATE NULL,
    KEY IX_RemessaEstoqueItem_Produto (Produto_Id, NumeroInicial),
    CONSTRAINT FK_RemessaEstoqueItem_Remessa FOREIGN KEY (RemessaEstoque_Id) REFERENCES qbx.RemessaEstoque (Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueItemRec (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoqueItem_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    CONSTRAINT FK_RemessaEstoqueItemRec_Item FOREIGN KEY (RemessaEstoqueItem_Id)
        REFERENCES qbx.RemessaEstoqueItem (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueAgenteItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoqueAgente_Id INT NOT NULL,
    Produto_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    KEY IX_RemessaEstoqueAgenteItem_Produto (Produto_Id, NumeroInicial),
    CONSTRAINT FK_RemessaEstoqueAgenteItem_Remessa FOREIGN KEY (RemessaEstoqueAgente_Id)
        REFERENCES qbx.RemessaEstoqueAgente (Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueAgenteItemRec (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoqueAgenteItem_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    CONSTRAINT FK_RemessaEstoqueAgenteItemRec_Item FOREIGN KEY (RemessaEstoqueAgenteItem_Id)
        REFERENCES qbx.RemessaEstoqueAgenteItem (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueCobViagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoqueCob_Id INT NOT NULL,
    Viagem_Id INT NOT NULL,
    UNIQUE KEY UK_RemessaEstoqueCobViagem (RemessaEstoqueCob_Id, Viagem_Id),
    KEY IX_RemessaEstoqueCobViagem_Viagem (Viagem_Id),
    CONSTRAINT FK_RemessaEstoqueCobViagem_Remessa FOREIGN KEY (RemessaEstoqueCob_Id)
        REFERENCES qbx.RemessaEstoqueCob (Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueCobItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoqueCob_Id INT NOT NULL,
    Produto_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    KEY IX_RemessaEstoqueCobItem_Produto (Produto_Id, NumeroInicial),
    CONSTRAINT FK_RemessaEstoqueCobItem_Remessa FOREIGN KEY (RemessaEstoqueCob_Id)
        REFERENCES qbx.RemessaEstoqueCob (Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.RemessaEstoqueCobItemRec (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoqueCobItem_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    CONSTRAINT FK_RemessaEstoqueCobItemRec_Item FOREIGN KEY (RemessaEstoqueCobItem_Id)
        REFERENCES qbx.RemessaEstoqueCobItem (Id)
) ENGINE=InnoDB;

-- What a pouch carries: packages counted and described, no stock numbers.
CREATE TABLE IF NOT EXISTS qbx.RemessaMaloteItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaMalote_Id INT NOT NULL,
    Embalagem_Id INT NULL,
    Quantidade INT NULL,
    Numero VARCHAR(50) NULL,
    NomeRemetente VARCHAR(100) NULL,
    NomeDestinatario VARCHAR(100) NULL,
    CONSTRAINT FK_RemessaMaloteItem_Remessa FOREIGN KEY (RemessaMalote_Id) REFERENCES qbx.RemessaMalote (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EstornoRemessaEstoque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoque_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataEstorno DATE NULL,
    HoraEstorno TIME NULL,
    Obs VARCHAR(50) NULL,
    UNIQUE KEY UK_EstornoRemessaEstoque_Remessa (RemessaEstoque_Id),
    CONSTRAINT FK_EstornoRemessaEstoque_Remessa FOREIGN KEY (RemessaEstoque_Id) REFERENCES qbx.RemessaEstoque (Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.EstornoRemessaEstoqueAgente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoqueAgente_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataEstorno DATE NULL,
    HoraEstorno TIME NULL,
    Obs VARCHAR(50) NULL,
    UNIQUE KEY UK_EstornoRemessaEstoqueAgente_Remessa (RemessaEstoqueAgente_Id),
    CONSTRAINT FK_EstornoRemessaEstoqueAgente_Remessa FOREIGN KEY (RemessaEstoqueAgente_Id)
        REFERENCES qbx.RemessaEstoqueAgente (Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.EstornoRemessaEstoqueCob (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaEstoqueCob_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataEstorno DATE NULL,
    HoraEstorno TIME NULL,
    Obs VARCHAR(50) NULL,
    UNIQUE KEY UK_EstornoRemessaEstoqueCob_Remessa (RemessaEstoqueCob_Id),
    CONSTRAINT FK_EstornoRemessaEstoqueCob_Remessa FOREIGN KEY (RemessaEstoqueCob_Id)
        REFERENCES qbx.RemessaEstoqueCob (Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.EstornoRemessaMalote (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaMalote_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataEstorno DATE NULL,
    HoraEstorno TIME NULL,
    Obs VARCHAR(50) NULL,
    UNIQUE KEY UK_EstornoRemessaMalote_Remessa (RemessaMalote_Id),
    CONSTRAINT FK_EstornoRemessaMalote_Remessa FOREIGN KEY (RemessaMalote_Id) REFERENCES qbx.RemessaMalote (Id)
) ENGINE=InnoDB;

-- Write-offs: the reason and the motive ("Cancelamento", "Consumo", "Destruição", "Extravio"),
-- their item ranges and their reversal. The ticket detail reads the same tables.
ALTER TABLE qbx.BaixaEstoque
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS Motivo VARCHAR(20) NULL;
CREATE TABLE IF NOT EXISTS qbx.BaixaEstoqueItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    BaixaEstoque_Id INT NOT NULL,
    Produto_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    KEY IX_BaixaEstoqueItem_Baixa (BaixaEstoque_Id),
    KEY IX_BaixaEstoqueItem_Produto (Produto_Id, NumeroInicial),
    CONSTRAINT FK_BaixaEstoqueItem_Baixa FOREIGN KEY (BaixaEstoque_Id) REFERENCES qbx.BaixaEstoque (Id)
) ENGINE=InnoDB;
ALTER TABLE qbx.BaixaEstoqueItem
    ADD CONSTRAINT FK_BaixaEstoqueItem_Baixa FOREIGN KEY IF NOT EXISTS (BaixaEstoque_Id)
        REFERENCES qbx.BaixaEstoque (Id);

CREATE TABLE IF NOT EXISTS qbx.EstornoBaixaEstoque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    BaixaEstoque_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataEstorno DATE NULL,
    HoraEstorno TIME NULL,
    Obs VARCHAR(50) NULL,
    UNIQUE KEY UK_EstornoBaixaEstoque_Baixa (BaixaEstoque_Id),
    CONSTRAINT FK_EstornoBaixaEstoque_Baixa FOREIGN KEY (BaixaEstoque_Id) REFERENCES qbx.BaixaEstoque (Id)
) ENGINE=InnoDB;
-- A database whose reversal table came before its moment and reason were columns of their own.
ALTER TABLE qbx.EstornoBaixaEstoque
    ADD COLUMN IF NOT EXISTS DataEstorno DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraEstorno TIME NULL,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(50) NULL,
    DROP COLUMN IF EXISTS DataHoraRegistro,
    DROP INDEX IF EXISTS IX_EstornoBaixaEstoque_Baixa,
    ADD UNIQUE KEY IF NOT EXISTS UK_EstornoBaixaEstoque_Baixa (BaixaEstoque_Id),
    ADD CONSTRAINT FK_EstornoBaixaEstoque_Baixa FOREIGN KEY IF NOT EXISTS (BaixaEstoque_Id)
        REFERENCES qbx.BaixaEstoque (Id);

-- The inventory ledger of the stock points that keep one: each movement with the point's quantity
-- and value after it, written only by Proc_SeccionamentoInventario.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoInventario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    DataRegistro DATE NOT NULL,
    HoraRegistro TIME NOT NULL,
    Tipo VARCHAR(10) NOT NULL,
    MovQtd INT NOT NULL,
    MovValor DECIMAL(18,4) NOT NULL DEFAULT 0,
    EstoqueQtd INT NOT NULL,
    EstoqueValor DECIMAL(18,4) NOT NULL DEFAULT 0,
    KEY IX_SeccionamentoInventario_Seccionamento (Seccionamento_Id, Id)
) ENGINE=InnoDB;

-- The continuous-form layouts: the sizes of the layout file's columns; a field's font and its
-- amount format (on unless said).
UPDATE qbx.Formulario SET Descricao = LEFT(Descricao, 50) WHERE CHAR_LENGTH(Descricao) > 50;
ALTER TABLE qbx.Formulario
    MODIFY COLUMN Descricao VARCHAR(50) NOT NULL,
    MODIFY COLUMN LPP VARCHAR(4) NOT NULL DEFAULT 'Seis';
UPDATE qbx.FormularioCampo SET Nome = LEFT(Nome, 30) WHERE CHAR_LENGTH(Nome) > 30;
ALTER TABLE qbx.FormularioCampo
    MODIFY COLUMN Nome VARCHAR(30) NOT NULL,
    ADD COLUMN IF NOT EXISTS FonteNome VARCHAR(30) NULL AFTER Sufixo,
    MODIFY COLUMN FormatarValor INT NOT NULL DEFAULT 1;

-- The invoices of a shipment between sections (an invoice goes in one shipment at most) and
-- the shipment's receiving agent and note.
ALTER TABLE qbx.RemessaFatura
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Destino INT NULL,
    ADD COLUMN IF NOT EXISTS Observacao VARCHAR(255) NULL;

CREATE TABLE IF NOT EXISTS qbx.RemessaFaturaItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    RemessaFatura_Id INT NOT NULL,
    Fatura_Id INT NOT NULL,
    UNIQUE KEY UK_RemessaFaturaItem_Fatura (Fatura_Id),
    KEY IX_RemessaFaturaItem_Remessa (RemessaFatura_Id)
) ENGINE=InnoDB;
