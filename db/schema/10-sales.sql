-- The legacy ticket schema: the ticket record and its history. The four key texts are kept as
-- the legacy system pads them: company 5 (zeros on the left), model 10 and series 5 (blanks on
-- the left), number 10 (zeros on the left).
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA50 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(5) NOT NULL,
    Modelo VARCHAR(10) NOT NULL,
    Serie VARCHAR(5) NOT NULL,
    Bilhete VARCHAR(10) NOT NULL,
    CodAgExt VARCHAR(10) NULL,
    CodLin VARCHAR(10) NULL,
    CodOrig VARCHAR(10) NULL,
    CodDes VARCHAR(10) NULL,
    CodEmb VARCHAR(10) NULL,
    Desemb VARCHAR(10) NULL,
    Sentido VARCHAR(1) NULL,
    Venda DATE NULL,
    Viagem DATE NULL,
    Saida DATE NULL,
    HorInic TIME NULL,
    HorPart TIME NULL,
    Poltrona INT NULL,
    TipLin VARCHAR(1) NULL,
    TipoBilh VARCHAR(2) NULL,
    Categ VARCHAR(5) NULL,
    Tarifa DECIMAL(12,2) NULL,
    Seguro DECIMAL(12,2) NULL,
    Pedagio DECIMAL(12,2) NULL,
    TaxaEmb DECIMAL(12,2) NULL,
    Balsa DECIMAL(12,2) NULL,
    NomePass VARCHAR(100) NULL,
    NumDoc VARCHAR(30) NULL,
    OrgExp VARCHAR(20) NULL,
    Operador VARCHAR(10) NULL,
    SitBilh VARCHAR(1) NULL DEFAULT 'N',
    UNIQUE KEY UK_MVDQA50_Bilhete (Codigo, Modelo, Serie, Bilhete)
) ENGINE=InnoDB;

-- One row per history entry of a ticket, numbered "01" to "99" per ticket.
CREATE TABLE IF NOT EXISTS RoDaz.MZVDA63 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    cCodigo VARCHAR(5) NOT NULL,
    cMod VARCHAR(10) NOT NULL,
    cSerie VARCHAR(5) NOT NULL,
    cBilhet VARCHAR(10) NOT NULL,
    cOrdem VARCHAR(2) NOT NULL,
    -- Screens write and search the operation words in different cases and with or without
    -- accents, so the texts compare by the schemas' collation, which ignores both.
    mOp MEDIUMTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    UNIQUE KEY UK_MZVDA63_Ordem (cCodigo, cMod, cSerie, cBilhet, cOrdem)
) ENGINE=InnoDB;

-- The payees of the legacy ticket schema.
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA72 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    cCodFav VARCHAR(5) NOT NULL,
    cNome VARCHAR(100) NULL,
    KEY IX_MVDQA72_cCodFav (cCodFav)
) ENGINE=InnoDB;

-- Sales and their items: a sale is opened by a sale screen, gets one item per ticket (with the
-- printed form used) or reservation, and is confirmed by the payment step. The times are the
-- agency's local time.
CREATE TABLE IF NOT EXISTS qbx.Venda (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Tipo VARCHAR(30) NOT NULL,
    Confirmada INT NOT NULL DEFAULT 0,
    DataOperacao DATE NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    Seccionamento_Id INT NULL,
    Pessoa_Id_Vendedor INT NULL,
    Usuarios_Id INT NULL,
    KEY IX_Venda_Aberta (Tipo, Confirmada, Seccionamento_Id, Pessoa_Id_Vendedor, Usuarios_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    ProdutoIndividual_Id INT NULL,
    KEY IX_VendaItem_Venda (Venda_Id),
    KEY IX_VendaItem_ProdutoIndividual (ProdutoIndividual_Id),
    CONSTRAINT FK_VendaItem_Venda FOREIGN KEY (Venda_Id) REFERENCES qbx.Venda (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaItemReserva (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    KEY IX_VendaItemReserva_Venda (Venda_Id),
    CONSTRAINT FK_VendaItemReserva_Venda FOREIGN KEY (Venda_Id) REFERENCES qbx.Venda (Id)
) ENGINE=InnoDB;

-- Sale items of the fiscal printer path.
CREATE TABLE IF NOT EXISTS qbx.VendaItemECF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    KEY IX_VendaItemECF_Venda (Venda_Id),
    KEY IX_VendaItemECF_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- The settlement rows the card-terminal program leaves for a sale it was paid for.
CREATE TABLE IF NOT EXISTS qbx.VendaAcertoTEF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    Operacao VARCHAR(100) NULL,
    NSU VARCHAR(30) NULL,
    Autorizacao VARCHAR(30) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VendaAcertoTEF_Venda (Venda_Id)
) ENGINE=InnoDB;

-- Motives of a trip, and the link between a ticket and the ticket issued with it.
CREATE TABLE IF NOT EXISTS qbx.ViagemMotivoTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NULL,
    Descricao VARCHAR(100) NOT NULL,
    KEY IX_ViagemMotivoTipo_Descricao (Descricao)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PassagemVinculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Passagem_Id_Principal INT NOT NULL,
    Passagem_Id_Vinculada INT NOT NULL,
    KEY IX_PassagemVinculo_Principal (Passagem_Id_Principal)
) ENGINE=InnoDB;

-- Seat holds (semaphores) of the legacy ticket schema: a seat of a departure (the schedule's
-- start date and time) held for a stretch while a sale is prepared (Reserva 1: held by a
-- reservation); dGrav, cHoraGr and Sistema are stamped by the system that holds it.
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA90 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CodLin VARCHAR(10) NULL,
    Saida DATE NULL,
    HorInic TIME NULL,
    Sentido VARCHAR(10) NULL,
    CodEmb VARCHAR(10) NULL,
    Desemb VARCHAR(10) NULL,
    Poltrona INT NULL,
    Agencia VARCHAR(10) NULL,
    Agente VARCHAR(10) NULL,
    Reserva INT NOT NULL DEFAULT 0,
    dGrav DATE NULL,
    cHoraGr TIME NULL,
    Sistema VARCHAR(20) NULL,
    KEY IX_MVDQA90_Saida (CodLin, Saida, HorInic, Poltrona)
) ENGINE=InnoDB;

-- The seat check finds the tickets of a departure; the reservation numbering an operator's tickets.
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_Saida (CodLin, Saida, HorInic, Poltrona),
    ADD KEY IF NOT EXISTS IX_MVDQA50_Operador (Codigo, Modelo, Serie, Operador);

-- One row per number series taken as "the highest plus one": the row is locked (inside the
-- caller's transaction) while a number of the series is taken, so two workstations take turns.
CREATE TABLE IF NOT EXISTS qbx.BloqueioNumeracao (
    Nome VARCHAR(60) NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

-- The voucher (ALP) and requisition numbers a ticket was issued against, and whether its voucher
-- was a partial senior one (the printed ticket shows them).
ALTER TABLE RoDaz.MVDQA50
    ADD COLUMN IF NOT EXISTS NumAlp VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS NumReq VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS AlpIdosoParcial INT NOT NULL DEFAULT 0;

-- The customer a sale was made to, when it names one.
ALTER TABLE qbx.Venda ADD COLUMN IF NOT EXISTS Pessoa_Id_Cliente INT NULL;

-- The payment gateways of the online sales, by category ("road" for coach tickets) and type.
CREATE TABLE IF NOT EXISTS KyPassagem.Gateway (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Description VARCHAR(100) NOT NULL,
    Category VARCHAR(20) NOT NULL,
    Type VARCHAR(20) NOT NULL,
    Active INT NOT NULL DEFAULT 1
) ENGINE=InnoDB;

-- Courtesy tickets: their types, the authorisations of a passenger's trip (Categoria 0 normal,
-- 1 sleeper) valid until a date, the tickets issued against them and their cancellations.
CREATE TABLE IF NOT EXISTS qbx.CortesiaTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CortesiaAutorizacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataHoraEmissao DATETIME NULL,
    CortesiaTipo_Id INT NULL,
    Categoria INT NOT NULL DEFAULT 0,
    DataValidade DATE NULL,
    Passageiro_Id INT NULL,
    Autorizador_Id INT NULL,
    Origem_Id INT NULL,
    Destino_Id INT NULL,
    Usuario_Id INT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CortesiaAutorizacaoPassagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CortesiaAutorizacao_Id INT NOT NULL,
    VendaItem_Id INT NULL,
    KEY IX_CortesiaAutorizacaoPassagem_Autorizacao (CortesiaAutorizacao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.CortesiaAutorizacaoCancelada (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CortesiaAutorizacao_Id INT NOT NULL,
    DataHora DATETIME NULL,
    Usuario_Id INT NULL,
    Motivo VARCHAR(255) NULL,
    KEY IX_CortesiaAutorizacaoCancelada_Autorizacao (CortesiaAutorizacao_Id)
) ENGINE=InnoDB;

-- Refund requests and their types (Agencia: offered at the agency; Tipo: the kind of refund a
-- type belongs to).
CREATE TABLE IF NOT EXISTS qbx.DevolucaoPassagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Numero INT NULL,
    DataOperacao DATE NULL,
    Seccionamento_Id_AgenciaEmitente INT NULL,
    Pessoa_Id_Cliente INT NULL,
    Situacao VARCHAR(20) NULL,
    Confirmada INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DevolucaoPassagemTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Tipo VARCHAR(30) NULL,
    Agencia INT NOT NULL DEFAULT 1
) ENGINE=InnoDB;

-- The legacy refunds, their types and the legacy ticket substitutions (the four padded key texts
-- of the ticket and of its substitute).
CREATE TABLE IF NOT EXISTS RoDaz.DevolvePassagem (
    id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NomePassageiro VARCHAR(60) NULL,
    Endereco VARCHAR(100) NULL,
    Bairro VARCHAR(60) NULL,
    Devolveu DATE NULL,
    Confirmado INT NOT NULL DEFAULT 0,
    Agencia_Id INT NULL,
    KEY IX_DevolvePassagem_Agencia (Agencia_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS RoDaz.DevolvePassagemTipo (
    id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS RoDaz.mzvda53 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Agencia VARCHAR(6) NULL,
    Venda DATE NULL,
    Codigo VARCHAR(5) NULL,
    Modelo VARCHAR(10) NULL,
    Serie VARCHAR(5) NULL,
    Bilhete VARCHAR(10) NULL,
    CodSub VARCHAR(5) NULL,
    ModSub VARCHAR(10) NULL,
    SerSub VARCHAR(5) NULL,
    BilhSub VARCHAR(10) NULL
) ENGINE=InnoDB;

-- Temporary passenger lists of a trip taken at an agency.
CREATE TABLE IF NOT EXISTS qbx.ListaPasTmp (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NULL,
    Seccionamento_Id_Agencia INT NULL,
    Seccionamento_Id_Origem INT NULL,
    Seccionamento_Id_Destino INT NULL,
    Categoria VARCHAR(2) NULL,
    Horario TIME NULL,
    Vizo VARCHAR(4) NULL,
    Motorista VARCHAR(60) NULL,
    DataViagem DATE NULL,
    Veiculo VARCHAR(10) NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Parcel loads of a trip, and the packaging kinds of parcels.
CREATE TABLE IF NOT EXISTS RoDaz.Cargas (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VizoViagem INT NULL,
    Veiculo VARCHAR(20) NULL,
    DataSaida DATE NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Embalagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- Boarding-ticket configurations of an agency for a boarding point: printed as a bar code (0) or
-- a QR code, typed as digits (0) or letters and digits.
CREATE TABLE IF NOT EXISTS qbx.TicketEmbarque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DataHoraRegistro DATETIME NULL,
    Seccionamento_Id INT NOT NULL,
    Seccionamento_Id_Embarque INT NOT NULL,
    TipoImpressao INT NOT NULL DEFAULT 0,
    TipoEntrada INT NOT NULL DEFAULT 0,
    Confirmado INT NOT NULL DEFAULT 0,
    KEY IX_TicketEmbarque_Seccionamento (Seccionamento_Id)
) ENGINE=InnoDB;

-- Requisitioned vouchers (ALP) with their tickets, each ticket's discounts and add-ons; the
-- requisitions a sale was made against and its BP-e items.
CREATE TABLE IF NOT EXISTS qbx.Alp (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Numero VARCHAR(20) NULL,
    Tipo VARCHAR(20) NULL,
    Requisicao_Id INT NULL,
    DataOperacao DATE NULL,
    Idoso INT NOT NULL DEFAULT 0,
    Confirmada INT NOT NULL DEFAULT 0,
    KEY IX_Alp_Requisicao (Requisicao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpPassagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    Tarifa DECIMAL(12,2) NULL,
    Seguro DECIMAL(12,2) NULL,
    TaxaEmbarque DECIMAL(12,2) NULL,
    Quantidade INT NOT NULL DEFAULT 1,
    KEY IX_AlpPassagem_Alp (ALP_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpPassagemDesconto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    AlpPassagem_Id INT NOT NULL,
    Valor DECIMAL(12,2) NULL,
    KEY IX_AlpPassagemDesconto_Passagem (AlpPassagem_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpPassagemAdicional (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALPPassagem_Id INT NOT NULL,
    Valor DECIMAL(12,2) NULL,
    KEY IX_AlpPassagemAdicional_Passagem (ALPPassagem_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaRequisicao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    Requisicao_Id INT NOT NULL,
    KEY IX_VendaRequisicao_Requisicao (Requisicao_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaItemBPe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    MVDQA50_Id INT NULL,
    KEY IX_VendaItemBPe_Venda (Venda_Id)
) ENGINE=InnoDB;

-- Online sales: the items of a sale, their state rows (the newest counts) and value components.
CREATE TABLE IF NOT EXISTS KyPassagem.VendaItemGateway (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaId INT NOT NULL,
    KEY IX_VendaItemGateway_Venda (VendaId)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS KyPassagem.VendaItemStatus (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaItem_Id INT NOT NULL,
    Status VARCHAR(20) NOT NULL,
    DataHoraCriacao DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VendaItemStatus_Item (VendaItem_Id, DataHoraCriacao)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS KyPassagem.VendaItemComponente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaItem_Id INT NOT NULL,
    Valor DECIMAL(12,2) NOT NULL DEFAULT 0,
    KEY IX_VendaItemComponente_Item (VendaItem_Id)
) ENGINE=InnoDB;

-- The legacy tickets emitted from a passage of an agency voucher; a ticket is emitted from one
-- passage only.
CREATE TABLE IF NOT EXISTS qbx.AlpPassagemEmitida (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    AlpPassagem_Id INT NOT NULL,
    MVDQA50_Id INT NOT NULL,
    KEY IX_AlpPassagemEmitida_Passagem (AlpPassagem_Id),
    UNIQUE KEY UK_AlpPassagemEmitida_Bilhete (MVDQA50_Id)
) ENGINE=InnoDB;
ALTER TABLE qbx.AlpPassagemEmitida
    DROP KEY IF EXISTS IX_AlpPassagemEmitida_Bilhete,
    ADD UNIQUE KEY IF NOT EXISTS UK_AlpPassagemEmitida_Bilhete (MVDQA50_Id);

-- A voucher's issuing and destination agencies, its customer and passenger, whether it was
-- issued by the system, and until when it may be used.
ALTER TABLE qbx.Alp
    ADD COLUMN IF NOT EXISTS Informatizada INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_AgenciaEmitente INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_AgenciaDestino INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Cliente INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Destino INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Nome_Destino VARCHAR(150) NULL,
    ADD COLUMN IF NOT EXISTS DataValidade DATE NULL;

-- The web voucher a tele-sale was copied from ("Clonar ALP WEB"): a web voucher is copied once.
-- ConclusaoPendente: the tele-sale screen's steps after the card program (validity, purchase
-- e-mail, receipt) are still to run, cut short by a lost connection.
ALTER TABLE qbx.Alp
    ADD COLUMN IF NOT EXISTS Alp_Id_Web INT NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_Alp_Web (Alp_Id_Web),
    ADD COLUMN IF NOT EXISTS ConclusaoPendente INT NOT NULL DEFAULT 0;

-- The transporting company and the extra type ("5": promotional action) of a ticket; the seat
-- map's markings read a departure's tickets by company, line, direction, date and time.
ALTER TABLE RoDaz.MVDQA50
    ADD COLUMN IF NOT EXISTS Empresa VARCHAR(5) NULL,
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(2) NULL,
    ADD KEY IF NOT EXISTS IX_MVDQA50_Partida (Empresa, CodLin, Sentido, Saida, HorInic);

-- A reservation made against an agency voucher's passage.
CREATE TABLE IF NOT EXISTS qbx.AlpPassagemReserva (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    AlpPassagem_Id INT NULL,
    MVDQA50_Id INT NOT NULL,
    KEY IX_AlpPassagemReserva_Bilhete (MVDQA50_Id),
    KEY IX_AlpPassagemReserva_Passagem (AlpPassagem_Id)
) ENGINE=InnoDB;

-- What a hold records besides the seat and stretch: the transporting company, the journey's
-- origin and destination, the ticket being edited and the passenger's journey date and time. A
-- hold is live while its last stamp plus the hold time lies ahead.
ALTER TABLE RoDaz.MVDQA90
    ADD COLUMN IF NOT EXISTS Empresa VARCHAR(5) NULL,
    ADD COLUMN IF NOT EXISTS CodOrig VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS CodDes VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS Passagem_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Viagem DATE NULL,
    ADD COLUMN IF NOT EXISTS HorPart TIME NULL,
    ADD KEY IF NOT EXISTS IX_MVDQA90_Partida (Empresa, CodLin, Sentido, Saida, HorInic, Poltrona);

-- One row per departure (company, line, date, time, direction "1" or "2"): the seat-hold and
-- seat-check routines lock it, so the check of a seat and the write it guards take turns across
-- workstations.
CREATE TABLE IF NOT EXISTS qbx.PoltronaSemaforoViagem (
    Empresa VARCHAR(5) NOT NULL,
    CodLin VARCHAR(10) NOT NULL,
    Saida DATE NOT NULL,
    HorInic TIME NOT NULL,
    Sentido VARCHAR(1) NOT NULL,
    PRIMARY KEY (Empresa, CodLin, Saida, HorInic, Sentido)
) ENGINE=InnoDB;

-- Packaging units of printed forms: how many units of the form one package holds and whether it
-- may be split.
ALTER TABLE qbx.Embalagem
    ADD COLUMN IF NOT EXISTS Quantidade INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Divisivel INT NOT NULL DEFAULT 1;

-- The discounts given on a ticket in the legacy ticket schema: one header per ticket (the agency,
-- seller and passenger of its first discount) and one item per ticket and kind ("Recurso",
-- "Efetivo", "Autorizado", "Limite"); DataCaixa is set when the amount enters a cash closing.
CREATE TABLE IF NOT EXISTS RoDaz.Desconto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Agencia VARCHAR(10) NULL,
    UsuarioZVD VARCHAR(10) NULL,
    Nome VARCHAR(100) NULL,
    Telefone VARCHAR(20) NULL,
    DataGravacao DATE NULL,
    HoraGravacao TIME NULL,
    ReciboManual INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS RoDaz.DescontoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Desconto_Id INT NOT NULL,
    Empresa VARCHAR(5) NOT NULL,
    Modelo VARCHAR(10) NOT NULL,
    Serie VARCHAR(5) NOT NULL,
    Bilhete VARCHAR(10) NOT NULL,
    Tipo VARCHAR(20) NOT NULL,
    ValorDesconto DECIMAL(12,4) NOT NULL DEFAULT 0,
    DataCaixa DATE NULL,
    UNIQUE KEY UK_DescontoItem_Bilhete (Empresa, Modelo, Serie, Bilhete, Tipo),
    KEY IX_DescontoItem_Desconto (Desconto_Id)
) ENGINE=InnoDB;

-- The statements sum a ticket's discounts matching model and series trimmed: they find them by
-- company and number.
ALTER TABLE RoDaz.DescontoItem
    ADD KEY IF NOT EXISTS IX_DescontoItem_Numero (Empresa, Bilhete);

-- The service and intermediation values of a legacy ticket, read by the trip receipts.
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA50Complemento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MVDQA50_Id INT NOT NULL,
    TaxaServicoValor DECIMAL(12,4) NULL,
    IntermediacaoValor DECIMAL(12,4) NULL,
    UNIQUE KEY UK_MVDQA50Complemento_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- A departure's receipts sum its tickets by line, direction, date and time; the tickets of a
-- schedule's day are listed by it in the order of their keys, with no sort. A database that holds
-- the key without the ticket's columns has it rebuilt once.
SET @ReceitaColunas = (SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'RoDaz'
                          AND TABLE_NAME = 'MVDQA50' AND INDEX_NAME = 'IX_MVDQA50_Receita');
EXECUTE IMMEDIATE IF(@ReceitaColunas BETWEEN 1 AND 7, 'ALTER TABLE RoDaz.MVDQA50 DROP KEY IX_MVDQA50_Receita', 'DO 0');
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_Receita (CodLin, Sentido, Saida, HorInic, Codigo, Modelo, Serie, Bilhete);

-- The vehicles-in-transit statistics read a trip's valid tickets by line, direction, date, time
-- and situation.
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_Transito (CodLin, Sentido, Saida, HorInic, SitBilh);

-- The passenger's phone of a ticket, listed when a vehicle change would take the ticket's seat.
ALTER TABLE RoDaz.MVDQA50
    ADD COLUMN IF NOT EXISTS Fone VARCHAR(20) NULL;

-- A contingency sale item waits for the outside BP-e emitter: BPe_Id stays NULL until the BP-e is
-- issued; DataHoraContingencia is the server's moment of the sale.
ALTER TABLE qbx.VendaItemBPe
    ADD COLUMN IF NOT EXISTS BPe_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataHoraContingencia DATETIME NULL,
    ADD KEY IF NOT EXISTS IX_VendaItemBPe_Passagem (MVDQA50_Id);

-- Settlement plans of a sale (plan of payment, amount and amount paid, the company it is for).
CREATE TABLE IF NOT EXISTS qbx.PlanoAcerto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PlanoPagto_Id INT NOT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    ValorPago DECIMAL(14,4) NOT NULL DEFAULT 0,
    PessoaEmpresa_Id INT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaPlanoAcerto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    PlanoAcerto_Id INT NOT NULL,
    KEY IX_VendaPlanoAcerto_Venda (Venda_Id),
    KEY IX_VendaPlanoAcerto_PlanoAcerto (PlanoAcerto_Id)
) ENGINE=InnoDB;

-- Events on a ticket ("2": confirmed by the back office), by whom and at which agency.
CREATE TABLE IF NOT EXISTS qbx.PassagemEvento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MVDQA50_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Agencia_Id INT NULL,
    Tipo VARCHAR(2) NOT NULL,
    KEY IX_PassagemEvento_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- The kind of a ticket link (6: a reservation replaced by the principal ticket at confirmation),
-- and the ticket a courtesy authorisation was used on.
ALTER TABLE qbx.PassagemVinculo
    ADD COLUMN IF NOT EXISTS Tipo INT NULL,
    ADD KEY IF NOT EXISTS IX_PassagemVinculo_Vinculada (Passagem_Id_Vinculada);

ALTER TABLE qbx.CortesiaAutorizacaoPassagem
    ADD COLUMN IF NOT EXISTS MVDQA50_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_CortesiaAutorizacaoPassagem_Passagem (MVDQA50_Id);

-- The rest of the ticket record as the sales terminals share it. The seat is text of two digits
-- ("05"; empty or NULL for a ticket not yet marked) and NumAlp the voucher's id; money of this
-- table has two decimals. A seat stored as a number before is written the same way again, 0 as
-- no seat.
ALTER TABLE RoDaz.MVDQA50
    ADD COLUMN IF NOT EXISTS Linha VARCHAR(5) NULL,
    ADD COLUMN IF NOT EXISTS Hora TIME NULL,
    ADD COLUMN IF NOT EXISTS ExcBag DECIMAL(12,2) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Desconto DECIMAL(12,2) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Acres DECIMAL(12,2) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TipVenda VARCHAR(1) NULL,
    ADD COLUMN IF NOT EXISTS Agencia VARCHAR(4) NULL,
    ADD COLUMN IF NOT EXISTS CodOAg VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS OperConf VARCHAR(6) NULL,
    ADD COLUMN IF NOT EXISTS OperResv VARCHAR(6) NULL,
    ADD COLUMN IF NOT EXISTS OpDigit VARCHAR(6) NULL,
    ADD COLUMN IF NOT EXISTS DataDigit DATE NULL,
    ADD COLUMN IF NOT EXISTS ModRmd VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS SerieRmd VARCHAR(5) NULL,
    ADD COLUMN IF NOT EXISTS NumRmd VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS Class VARCHAR(2) NULL,
    ADD COLUMN IF NOT EXISTS TipoSI VARCHAR(2) NULL,
    ADD COLUMN IF NOT EXISTS MotViag INT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DataCaixa DATE NULL,
    MODIFY COLUMN Poltrona VARCHAR(2) NULL,
    MODIFY COLUMN NumAlp INT NULL;

UPDATE RoDaz.MVDQA50 SET Poltrona = NULLIF(LPAD(Poltrona, 2, '0'), '00') WHERE CHAR_LENGTH(Poltrona) = 1;

-- What the reports add to a ticket's amounts and the rows it was sold for.
ALTER TABLE RoDaz.MVDQA50Complemento
    ADD COLUMN IF NOT EXISTS ICMSValor DECIMAL(12,4) NULL,
    ADD COLUMN IF NOT EXISTS ICMSPercentagem DECIMAL(10,4) NULL,
    ADD COLUMN IF NOT EXISTS Viagem_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Passageiro_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Desconto_Id INT NULL;

-- Older history of the tickets, moved out of RoDaz.MZVDA63 with the same columns.
CREATE TABLE IF NOT EXISTS RoDaz.MZVDA631 (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    cCodigo VARCHAR(5) NOT NULL,
    cMod VARCHAR(10) NOT NULL,
    cSerie VARCHAR(5) NOT NULL,
    cBilhet VARCHAR(10) NOT NULL,
    cOrdem VARCHAR(2) NOT NULL,
    mOp MEDIUMTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    KEY IX_MZVDA631_Bilhete (cCodigo, cMod, cSerie, cBilhet, cOrdem)
) ENGINE=InnoDB;

-- ---- Agency vouchers (ALP): the voucher, its itinerary lines with their discounts, add-ons,
-- reservations, passengers and issued tickets, and what happens to it after the sale (payment,
-- counter-entry, refund, validity extensions, contest). Money has four decimals.

-- The number is an integer given at the first confirmation; a text that was no number is dropped
-- before the column changes type.
UPDATE qbx.Alp SET Numero = NULL WHERE Numero IS NOT NULL AND CAST(Numero AS CHAR) NOT REGEXP '^[0-9]+$';

ALTER TABLE qbx.Alp
    MODIFY COLUMN Numero INT NULL,
    MODIFY COLUMN Informatizada INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Emissor VARCHAR(20) NOT NULL DEFAULT 'Dorvale',
    ADD COLUMN IF NOT EXISTS DataRegistro DATE NULL,
    ADD COLUMN IF NOT EXISTS HoraRegistro TIME NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_AgenteEmitente INT NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Docto_Destino VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Telefone_Destino VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS DataCaixa DATE NULL,
    ADD COLUMN IF NOT EXISTS ValorDespesa DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValorDesconto DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValorDinheiro DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(500) NULL,
    ADD COLUMN IF NOT EXISTS Contestada INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS NIT VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS AlpTransacaoPagamento_Id INT NULL,
    ADD COLUMN IF NOT EXISTS AgenciaVirtualProtocolo VARCHAR(50) NULL,
    ADD KEY IF NOT EXISTS IX_Alp_TipoNumero (Tipo, Numero),
    ADD KEY IF NOT EXISTS IX_Alp_AgenciaEmitente (Seccionamento_Id_AgenciaEmitente),
    ADD KEY IF NOT EXISTS IX_Alp_AgenciaDestino (Seccionamento_Id_AgenciaDestino),
    ADD KEY IF NOT EXISTS IX_Alp_Cliente (Pessoa_Id_Cliente),
    ADD KEY IF NOT EXISTS IX_Alp_DataRegistro (DataRegistro);

-- The pre-printed form of a manual voucher (one per voucher).
CREATE TABLE IF NOT EXISTS qbx.AlpManual (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Alp_Id INT NOT NULL,
    ProdutoIndividual_Id INT NULL,
    Usuario_Id_Confirmacao INT NULL,
    UNIQUE KEY UK_AlpManual_Alp (Alp_Id),
    KEY IX_AlpManual_ProdutoIndividual (ProdutoIndividual_Id)
) ENGINE=InnoDB;

-- An itinerary line: stretch, trip, tickets and the fare parts of one ticket.
ALTER TABLE qbx.AlpPassagem
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Origem INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Destino INT NULL,
    ADD COLUMN IF NOT EXISTS Viagem_Id INT NULL,
    ADD COLUMN IF NOT EXISTS IntermediacaoValor DECIMAL(14,4) NULL,
    MODIFY COLUMN Tarifa DECIMAL(14,4) NULL,
    MODIFY COLUMN Seguro DECIMAL(14,4) NULL,
    MODIFY COLUMN TaxaEmbarque DECIMAL(14,4) NULL,
    ADD KEY IF NOT EXISTS IX_AlpPassagem_Viagem (Viagem_Id);

-- The boarding and alighting stops of a line (one per line).
CREATE TABLE IF NOT EXISTS qbx.AlpPassagemRecurso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    AlpPassagem_Id INT NOT NULL,
    Seccionamento_Id_Embarque INT NULL,
    Seccionamento_Id_Desembarque INT NULL,
    UNIQUE KEY UK_AlpPassagemRecurso_Passagem (AlpPassagem_Id)
) ENGINE=InnoDB;

-- A line's discounts per ticket, at most one of each kind ("Recurso", "Efetivo", "Limite").
ALTER TABLE qbx.AlpPassagemDesconto
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(20) NOT NULL DEFAULT 'Recurso',
    ADD COLUMN IF NOT EXISTS TipoTarifa VARCHAR(20) NULL,
    MODIFY COLUMN Valor DECIMAL(14,4) NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_AlpPassagemDesconto_Tipo (AlpPassagem_Id, Tipo);

-- A line's fare add-ons per ticket, by kind of add-on.
ALTER TABLE qbx.AlpPassagemAdicional
    ADD COLUMN IF NOT EXISTS TipoAdicionalTarifa_Id INT NULL,
    MODIFY COLUMN Valor DECIMAL(14,4) NULL;

-- The passengers a tele-sale names for a line.
CREATE TABLE IF NOT EXISTS qbx.AlpPassagemPassageiro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALPPassagem_Id INT NOT NULL,
    Nome VARCHAR(100) NULL,
    CPF VARCHAR(14) NULL,
    NumDoc VARCHAR(20) NULL,
    OrgExp VARCHAR(20) NULL,
    Telefone VARCHAR(20) NULL,
    KEY IX_AlpPassagemPassageiro_Passagem (ALPPassagem_Id)
) ENGINE=InnoDB;

-- A line's web check-in, its BP-e request on the web site, its origin on the TotalBus platform.
CREATE TABLE IF NOT EXISTS qbx.AlpPassagemCheckin (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    AlpPassagem_Id INT NOT NULL,
    DataHoraCheckIn DATETIME NULL,
    Status INT NOT NULL DEFAULT 0,
    KEY IX_AlpPassagemCheckin_Passagem (AlpPassagem_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpPassagemBPe (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALPPassagem_Id INT NOT NULL,
    BPeEmitirAutorizacao INT NOT NULL DEFAULT 0,
    KEY IX_AlpPassagemBPe_Passagem (ALPPassagem_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ALPPassagemTotalBus (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALPPassagem_Id INT NOT NULL,
    KEY IX_ALPPassagemTotalBus_Passagem (ALPPassagem_Id)
) ENGINE=InnoDB;

-- Credit given to the client on the web site for a line, and a credit used to pay a voucher.
CREATE TABLE IF NOT EXISTS qbx.PessoaCredito (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    AlpPassagem_Id INT NULL,
    TipoOperacao VARCHAR(20) NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NULL,
    DataValidade DATE NULL,
    Mensagem VARCHAR(500) NULL,
    KEY IX_PessoaCredito_Passagem (AlpPassagem_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpPagamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PessoaCredito_Id INT NOT NULL,
    ALP_Id INT NOT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    KEY IX_AlpPagamento_Alp (ALP_Id),
    KEY IX_AlpPagamento_Credito (PessoaCredito_Id)
) ENGINE=InnoDB;

-- The counter-entry of a voucher (one per voucher) and its pre-printed form.
CREATE TABLE IF NOT EXISTS qbx.AlpContraPartida (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    Pessoa_Id_AgenteEmitente INT NULL,
    Seccionamento_Id_AgenciaEmitente INT NULL,
    Informatizada INT NOT NULL DEFAULT 1,
    DataOperacao DATE NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    DataCaixa DATE NULL,
    UNIQUE KEY UK_AlpContraPartida_Alp (ALP_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpContraPartidaManual (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALPContraPartida_Id INT NOT NULL,
    Usuario_Id_Confirmacao INT NULL,
    ProdutoIndividual_Id INT NULL,
    UNIQUE KEY UK_AlpContraPartidaManual_ContraPartida (ALPContraPartida_Id)
) ENGINE=InnoDB;

-- The refund of a voucher (one per voucher); the tele-sale's is written by the card program.
CREATE TABLE IF NOT EXISTS qbx.AlpDevolucao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    DataOperacao DATE NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    DataCaixa DATE NULL,
    Usuario_Id INT NULL,
    Pessoa_Id_AgenteEmitente INT NULL,
    Seccionamento_Id_AgenciaEmitente INT NULL,
    Obs VARCHAR(200) NULL,
    CobrarValorDespesa INT NOT NULL DEFAULT 0,
    CodigoDevolucao INT NULL,
    ComprovanteTEF TEXT NULL,
    UNIQUE KEY UK_AlpDevolucao_Alp (ALP_Id)
) ENGINE=InnoDB;

-- Validity extensions and the card operator's contest.
CREATE TABLE IF NOT EXISTS qbx.AlpValidade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Usuario_Id INT NULL,
    ALP_Id INT NOT NULL,
    DataValidade DATE NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    KEY IX_AlpValidade_Alp (ALP_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ALPContestada (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NULL,
    Motivo VARCHAR(200) NULL,
    KEY IX_ALPContestada_Alp (ALP_Id)
) ENGINE=InnoDB;

-- What the card-terminal program leaves for a voucher it was paid for: a receipt, or a settlement
-- with its receipt texts; the voucher's settlement plan and the plan's card settlement.
CREATE TABLE IF NOT EXISTS qbx.AlpRecebimento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    CodigoRecebimento VARCHAR(30) NULL,
    ComprovanteTEF TEXT NULL,
    KEY IX_AlpRecebimento_Alp (ALP_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AcertoTEF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(30) NULL,
    Comprovante TEXT NULL,
    Comprovante2Via TEXT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpAcertoTEF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    AcertoTEF_Id INT NOT NULL,
    KEY IX_AlpAcertoTEF_Alp (ALP_Id),
    KEY IX_AlpAcertoTEF_Acerto (AcertoTEF_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ALPPlanoAcerto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PlanoAcerto_Id INT NOT NULL,
    ALP_Id INT NOT NULL,
    KEY IX_ALPPlanoAcerto_Alp (ALP_Id),
    KEY IX_ALPPlanoAcerto_PlanoAcerto (PlanoAcerto_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PlanoAcertoTef (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PlanoAcerto_Id INT NOT NULL,
    AcertoTEF_Id INT NOT NULL,
    KEY IX_PlanoAcertoTef_PlanoAcerto (PlanoAcerto_Id)
) ENGINE=InnoDB;

-- The expense fee of a voucher by its value: the fee of the highest threshold reached.
CREATE TABLE IF NOT EXISTS qbx.AlpDespesa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ValorTeto DECIMAL(14,4) NOT NULL DEFAULT 0,
    ValorTaxa DECIMAL(14,4) NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- The card payments of tele-sales and web vouchers: every anti-fraud attempt, the web site's
-- transactions ("CON": confirmed), the card holder of a payment and a payment by link.
CREATE TABLE IF NOT EXISTS qbx.AlpTransacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    ClearSaleStatus VARCHAR(10) NULL,
    ClearSaleMensagem VARCHAR(500) NULL,
    CartaoNumero VARCHAR(20) NULL,
    KEY IX_AlpTransacao_Alp (ALP_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpTransacaoWeb (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    Situacao VARCHAR(3) NULL,
    Valor DECIMAL(14,4) NULL,
    TipoPagamento VARCHAR(1) NULL,
    NumeroAutorizacao VARCHAR(40) NULL,
    NsuHost VARCHAR(20) NULL,
    DataHoraRegistro DATETIME NULL,
    KEY IX_AlpTransacaoWeb_Alp (ALP_Id, Situacao)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpTransacaoPagamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CartaoBinNumero VARCHAR(20) NULL,
    TitularNome VARCHAR(100) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.AlpPagamentoLink (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    Link VARCHAR(500) NULL,
    DataHoraRegistro DATETIME NULL,
    KEY IX_AlpPagamentoLink_Alp (ALP_Id)
) ENGINE=InnoDB;

-- The last number given in each ticket series that the series routine hands out, one row per
-- issuing agency, company and model, with the series itself (the agency's code unless the row
-- says otherwise). The routine reads the row under a lock inside the caller's transaction, so
-- two workstations take turns; the ticket key's unique key stands behind it.
CREATE TABLE IF NOT EXISTS qbx.SerieBilheteContador (
    Agencia VARCHAR(10) NOT NULL,
    Empresa VARCHAR(5) NOT NULL,
    Modelo VARCHAR(10) NOT NULL,
    Serie VARCHAR(5) NOT NULL,
    Ultimo INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Agencia, Empresa, Modelo)
) ENGINE=InnoDB;

-- A tele-sale passenger's document is taken from the reservation's document number, which holds
-- up to 15 characters.
ALTER TABLE qbx.AlpPassagemPassageiro
    MODIFY COLUMN CPF VARCHAR(15) NULL;

-- Tele-sales attendants' telephone extensions and the VOIP web API each one logs into. The
-- password stays readable: the telephony integration outside the program reads it.
CREATE TABLE IF NOT EXISTS qbx.VoipRamal (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Ramal VARCHAR(20) NULL,
    URL VARCHAR(255) NULL,
    Usuario VARCHAR(60) NULL,
    Senha VARCHAR(100) NULL,
    KEY IX_VoipRamal_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

-- Express parcels. The parcel, its legs, its trip transfers and its return are registered by the
-- parcel registration outside this program; the program reads them and adds the dispatch,
-- reception and delivery records. A parcel's state is never stored: it follows from the rows.
CREATE TABLE IF NOT EXISTS qbx.Encomenda (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Confirmada INT NOT NULL DEFAULT 0,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    Seccionamento_Id_AgenciaEmitente INT NULL,
    Pessoa_Id_Remetente INT NULL,
    Pessoa_Id_AgenteEmitente INT NULL,
    Pessoa_Nome_Destinatario VARCHAR(100) NULL,
    Pessoa_Docto_Destinatario VARCHAR(20) NULL,
    Pessoa_Telefone_Destinatario VARCHAR(20) NULL,
    -- Cents: the delivery receipt prints the freight as the server renders it ("25.00").
    ValorDeclarado DECIMAL(12,2) NULL,
    ValorTarifa DECIMAL(12,2) NULL,
    Cortesia INT NOT NULL DEFAULT 0,
    KEY IX_Encomenda_DataRegistro (DataRegistro),
    KEY IX_Encomenda_Remetente (Pessoa_Id_Remetente),
    KEY IX_Encomenda_AgenciaEmitente (Seccionamento_Id_AgenciaEmitente, DataRegistro)
) ENGINE=InnoDB;

-- One row per leg of a parcel's route: from one agency to another on one trip.
CREATE TABLE IF NOT EXISTS qbx.EncomendaExpedicao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Encomenda_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    Viagem_Id INT NULL,
    KEY IX_EncomendaExpedicao_Encomenda (Encomenda_Id),
    KEY IX_EncomendaExpedicao_Inicial (Seccionamento_Id_Inicial),
    KEY IX_EncomendaExpedicao_Final (Seccionamento_Id_Final),
    KEY IX_EncomendaExpedicao_Viagem (Viagem_Id)
) ENGINE=InnoDB;

-- The parcel legs on the trips of each line, kept by the legs', trips' and schedules' triggers
-- (db/routines/10-sales.sql): whether a line carries parcels is one look-up, where counting its
-- legs walked every trip of the line. Filled from the legs when new.
CREATE TABLE IF NOT EXISTS qbx.LinhaEncomendaExpedicao (
    Linha_Id INT NOT NULL PRIMARY KEY,
    Quantidade INT NOT NULL
) ENGINE=InnoDB;
INSERT INTO qbx.LinhaEncomendaExpedicao (Linha_Id, Quantidade)
SELECT Horario.Linha_Id, COUNT(*)
  FROM qbx.EncomendaExpedicao
  JOIN qbx.Viagem ON Viagem.Id = EncomendaExpedicao.Viagem_Id
  JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
 WHERE NOT EXISTS (SELECT 1 FROM qbx.LinhaEncomendaExpedicao)
 GROUP BY Horario.Linha_Id;

-- A leg moved to another trip: that trip's departure is the one the lists show.
CREATE TABLE IF NOT EXISTS qbx.EncomendaTransferencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    EncomendaExpedicao_Id INT NOT NULL,
    Viagem_Id INT NOT NULL,
    KEY IX_EncomendaTransferencia_Expedicao (EncomendaExpedicao_Id)
) ENGINE=InnoDB;

-- A parcel cancelled or returned.
CREATE TABLE IF NOT EXISTS qbx.EncomendaDevolucao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Encomenda_Id INT NOT NULL,
    KEY IX_EncomendaDevolucao_Encomenda (Encomenda_Id)
) ENGINE=InnoDB;

-- Dispatches ("Saída") and receptions ("Entrada"), only ever inserted. A parcel is dispatched or
-- received once at a section: the key stops a second workstation doing it again.
CREATE TABLE IF NOT EXISTS qbx.EncomendaMovimento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Encomenda_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    Tipo VARCHAR(10) NOT NULL,
    UNIQUE KEY UK_EncomendaMovimento (Encomenda_Id, Tipo, Seccionamento_Id),
    KEY IX_EncomendaMovimento_Seccionamento (Seccionamento_Id, Tipo)
) ENGINE=InnoDB;

-- The hand-over of a parcel to its recipient: at most one per parcel.
CREATE TABLE IF NOT EXISTS qbx.EncomendaRetirada (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Encomenda_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    UNIQUE KEY UK_EncomendaRetirada_Encomenda (Encomenda_Id)
) ENGINE=InnoDB;

-- Tariff periods with their distance bands and promotional fares between two agencies. The
-- unpaved-road surcharge is kept as the text the registry shows.
CREATE TABLE IF NOT EXISTS qbx.EncomendaTarifaVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    DataRegistro DATE NOT NULL,
    HoraRegistro TIME NULL,
    AcrescimoTerreno VARCHAR(20) NOT NULL,
    Usuario_Id INT NULL,
    KEY IX_EncomendaTarifaVigencia_Data (DataRegistro)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EncomendaTarifa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    EncomendaTarifaVigencia_Id INT NOT NULL,
    Km DECIMAL(12,1) NOT NULL,
    Valor DECIMAL(14,4) NOT NULL,
    KEY IX_EncomendaTarifa_Km (Km),
    KEY IX_EncomendaTarifa_Vigencia (EncomendaTarifaVigencia_Id),
    CONSTRAINT FK_EncomendaTarifa_Vigencia FOREIGN KEY (EncomendaTarifaVigencia_Id)
        REFERENCES qbx.EncomendaTarifaVigencia (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EncomendaTarifaPromocional (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    EncomendaTarifaVigencia_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    Valor DECIMAL(14,4) NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    KEY IX_EncomendaTarifaPromocional_Trecho (Seccionamento_Id_Inicial, Seccionamento_Id_Final, Ativo),
    KEY IX_EncomendaTarifaPromocional_Vigencia (EncomendaTarifaVigencia_Id),
    CONSTRAINT FK_EncomendaTarifaPromocional_Vigencia FOREIGN KEY (EncomendaTarifaVigencia_Id)
        REFERENCES qbx.EncomendaTarifaVigencia (Id)
) ENGINE=InnoDB;

-- Clients with a parcel discount, one row per person; discounts authorized for a client on one
-- pair of agencies, frozen once confirmed; packaging models.
CREATE TABLE IF NOT EXISTS qbx.EncomendaClienteDesconto (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    Percentual DECIMAL(9,4) NOT NULL DEFAULT 0,
    Usuario_Id INT NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    UNIQUE KEY UK_EncomendaClienteDesconto_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EncomendaDescontoAutorizado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id_Cliente INT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    Percentual DECIMAL(9,4) NOT NULL DEFAULT 0,
    Confirmada INT NOT NULL DEFAULT 0,
    Usuario_Id INT NULL,
    DataRegistro DATE NULL,
    HoraRegistro TIME NULL,
    KEY IX_EncomendaDescontoAutorizado_Cliente (Pessoa_Id_Cliente)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.EncomendaEmbalagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Modelo VARCHAR(30) NOT NULL,
    Descricao VARCHAR(100) NOT NULL,
    Percentual DECIMAL(9,4) NOT NULL DEFAULT 0,
    Ativo INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- The express price tables between cities: a validity date and a whole price per pair of cities.
CREATE TABLE IF NOT EXISTS qbx.VigenciaValoresExpress (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VigenciaValoresExpress DATE NULL,
    Usuario INT NULL,
    KEY IX_VigenciaValoresExpress_Data (VigenciaValoresExpress)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ValoresExpress (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VigenciaValoresExpress_Id INT NOT NULL,
    Ponto1 INT NOT NULL,
    Ponto2 INT NOT NULL,
    Valor INT NULL,
    Usuario INT NULL,
    KEY IX_ValoresExpress_Vigencia (VigenciaValoresExpress_Id),
    CONSTRAINT FK_ValoresExpress_Vigencia FOREIGN KEY (VigenciaValoresExpress_Id)
        REFERENCES qbx.VigenciaValoresExpress (Id)
) ENGINE=InnoDB;

-- A stretch's parcel kilometres are found by its two sections, in either order; each order is read
-- line by line, so the first line that carries parcels ends the search.
ALTER TABLE qbx.ItinerarioLinha
    ADD KEY IF NOT EXISTS IX_ItinerarioLinha_Trecho (SeccionamentoInicial_Id, SeccionamentoFinal_Id, Linha_Id);

-- The outgoing e-mail queue: one row per message (the tele-sale's purchase e-mail among them),
-- drained and sent by a program outside the system.
CREATE TABLE IF NOT EXISTS qbx.EnviarEmail (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Remetente VARCHAR(150) NOT NULL,
    Destinatario VARCHAR(150) NOT NULL,
    Assunto VARCHAR(200) NOT NULL,
    TipoMensagem VARCHAR(10) NOT NULL DEFAULT 'html',
    Mensagem MEDIUMTEXT NOT NULL,
    DataHoraRegistro DATETIME NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB;

-- ---- What the ticket detail reads of a sale beyond the ticket row.

-- A refund document's tickets and its cancellation (a cancelled document no longer holds them).
CREATE TABLE IF NOT EXISTS qbx.DevolucaoPassagemItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DevolucaoPassagem_Id INT NOT NULL,
    MVDQA50_Id INT NOT NULL,
    KEY IX_DevolucaoPassagemItem_Devolucao (DevolucaoPassagem_Id),
    KEY IX_DevolucaoPassagemItem_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.DevolucaoPassagemCancel (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DevolucaoPassagem_Id INT NOT NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Motivo VARCHAR(255) NULL,
    KEY IX_DevolucaoPassagemCancel_Devolucao (DevolucaoPassagem_Id)
) ENGINE=InnoDB;

-- The legacy refund guide: its number, the passenger's document, phone and locality, the operator
-- (legacy employee code); its tickets by their keys, model and series kept trimmed.
ALTER TABLE RoDaz.DevolvePassagem
    ADD COLUMN IF NOT EXISTS NumeroGuia INT NULL,
    ADD COLUMN IF NOT EXISTS Localidade_Id INT NULL,
    ADD COLUMN IF NOT EXISTS RG VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS OrgaoExpeditor VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Telefone VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Operador VARCHAR(10) NULL;

CREATE TABLE IF NOT EXISTS RoDaz.DevolvePassagemItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    DevolvePassagem_Id INT NOT NULL,
    Codigo VARCHAR(5) NOT NULL,
    Modelo VARCHAR(10) NOT NULL,
    Serie VARCHAR(5) NOT NULL,
    Bilhete VARCHAR(10) NOT NULL,
    KEY IX_DevolvePassagemItem_Bilhete (Codigo, Modelo, Serie, Bilhete),
    KEY IX_DevolvePassagemItem_Devolucao (DevolvePassagem_Id)
) ENGINE=InnoDB;

-- The legacy discounts granted at the agency on a ticket (its padded keys; "Recurso" is an amount,
-- the other kinds a percentage), and a ticket's net discount.
CREATE TABLE IF NOT EXISTS RoDaz.DescontoAgencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Empresa VARCHAR(5) NOT NULL,
    Modelo VARCHAR(10) NOT NULL,
    Serie VARCHAR(5) NOT NULL,
    Bilhete VARCHAR(10) NOT NULL,
    TipoDesconto VARCHAR(20) NULL,
    NumeroRecibo VARCHAR(20) NULL,
    Desconto DECIMAL(12,4) NOT NULL DEFAULT 0,
    DataCaixa DATE NULL,
    Agencia VARCHAR(10) NULL,
    Usuario VARCHAR(10) NULL,
    CodAutorizou VARCHAR(10) NULL,
    NomeAutorizou VARCHAR(100) NULL,
    DataGravou DATE NULL,
    HoraGravou TIME NULL,
    KEY IX_DescontoAgencia_Bilhete (Empresa, Modelo, Serie, Bilhete)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS RoDaz.DescontoLiquido (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MVDQA50_Id INT NOT NULL,
    ValorDesconto DECIMAL(12,4) NOT NULL DEFAULT 0,
    KEY IX_DescontoLiquido_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- The payments of a sale (kind, amount, the company it is for), their card items and situations.
CREATE TABLE IF NOT EXISTS qbx.VendaPagamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    Tipo VARCHAR(50) NOT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    PessoaEmpresa_Id INT NULL,
    KEY IX_VendaPagamento_Venda (Venda_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaPagamentoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaPagamento_Id INT NOT NULL,
    Comprovante1Via TEXT NULL,
    Comprovante2Via TEXT NULL,
    CartaoNumero VARCHAR(30) NULL,
    Operacao VARCHAR(30) NULL,
    Operadora VARCHAR(50) NULL,
    QtdParcela INT NULL,
    KEY IX_VendaPagamentoItem_Pagamento (VendaPagamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaPagamentoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaPagamento_Id INT NOT NULL,
    Situacao VARCHAR(30) NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VendaPagamentoSituacao_Pagamento (VendaPagamento_Id)
) ENGINE=InnoDB;

-- What a card settlement tells of the card (0 debit, anything else credit), its instalments and the
-- agency where it was taken.
ALTER TABLE qbx.AcertoTEF
    ADD COLUMN IF NOT EXISTS NumeroCartao VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS TipoCartao INT NULL,
    ADD COLUMN IF NOT EXISTS Descricao VARCHAR(50) NULL,
    ADD COLUMN IF NOT EXISTS QtdParcela INT NULL,
    ADD COLUMN IF NOT EXISTS Agencia VARCHAR(10) NULL;

-- A ticket's BP-e authorisation, and the kind of a substitution link (1 rebooking, 2 transfer, 3
-- both).
ALTER TABLE qbx.VendaItemBPe
    ADD COLUMN IF NOT EXISTS Protocolo VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS ChaveAcesso VARCHAR(44) NULL;

ALTER TABLE qbx.PassagemVinculo
    ADD COLUMN IF NOT EXISTS TipoSubstituicao INT NULL;

-- Travel insurance: the certificates, the model printed per granting authority and company, the
-- registrations of an insurance ticket and their cancellations.
CREATE TABLE IF NOT EXISTS qbx.SeguroViagemCertificado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    EmpresaCodigo VARCHAR(5) NOT NULL,
    Serie VARCHAR(10) NULL,
    Certificado VARCHAR(20) NOT NULL,
    NumeroSorte VARCHAR(20) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SeguroViagemCertificadoModelo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PoderConcedente_Id INT NOT NULL,
    EmpresaCodigo VARCHAR(5) NOT NULL,
    Modelo VARCHAR(30) NOT NULL,
    KEY IX_SeguroViagemCertificadoModelo_Poder (PoderConcedente_Id, EmpresaCodigo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SeguroViagemPassagem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Passagem_Id INT NOT NULL,
    SeguroViagemCertificado_Id INT NULL,
    KmReferencia DECIMAL(10,2) NULL,
    ValorReferencia DECIMAL(14,4) NULL,
    CanalVenda VARCHAR(30) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_SeguroViagemPassagem_Passagem (Passagem_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SeguroViagemPassagemCancelamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SeguroViagemPassagem_Id INT NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_SeguroViagemPassagemCancelamento_Seguro (SeguroViagemPassagem_Id)
) ENGINE=InnoDB;

-- The insurer and the policy's own ticket number, and the registration keys the insurance sales
-- statement reads a period by.
ALTER TABLE qbx.SeguroViagemPassagem
    ADD COLUMN IF NOT EXISTS Seguradora VARCHAR(35) NULL,
    ADD COLUMN IF NOT EXISTS Bilhete VARCHAR(20) NULL,
    ADD KEY IF NOT EXISTS IX_SeguroViagemPassagem_Registro (DataHoraRegistro);
ALTER TABLE qbx.SeguroViagemPassagemCancelamento
    ADD KEY IF NOT EXISTS IX_SeguroViagemPassagemCancelamento_Registro (DataHoraRegistro);

-- A ticket that the point of sale has rebooked once: the transfer and the unmarking refuse it (or
-- warn, with the right) before moving it again.
CREATE TABLE IF NOT EXISTS qbx.VendaRemarcacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Mvdqa50_Id INT NOT NULL,
    KEY IX_VendaRemarcacao_Passagem (Mvdqa50_Id)
) ENGINE=InnoDB;

-- The sale that rebooked the ticket and what it charged, which the agent's cash closing lists.
ALTER TABLE qbx.VendaRemarcacao
    ADD COLUMN IF NOT EXISTS Venda_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Valor DECIMAL(14,4) NULL,
    ADD KEY IF NOT EXISTS IX_VendaRemarcacao_Venda (Venda_Id);

-- What the requisitions read of the sales made against them: the refund of a ticket (cash and
-- credit given back), and of an online sale item its gateway, locator, booking and ticket numbers,
-- creation moment and trip company, its components by kind ("tariff", "boarding_fee", "toll",
-- "administrate_tax", "service_charge") and its cancellation with what was given back. The
-- processing of requisitioned tickets reads the tickets of a sale period by type.
ALTER TABLE qbx.DevolucaoPassagemItem
    ADD COLUMN IF NOT EXISTS ValorDinheiro DECIMAL(12,2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValorCredito DECIMAL(12,2) NOT NULL DEFAULT 0;

ALTER TABLE KyPassagem.VendaItemGateway
    ADD COLUMN IF NOT EXISTS Gateway_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Localizador VARCHAR(40) NULL,
    ADD COLUMN IF NOT EXISTS DistribusionBookingNumber VARCHAR(40) NULL,
    ADD COLUMN IF NOT EXISTS NumeroBilhete VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS DataHoraCriacao DATETIME NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_EmpresaViagem INT NULL;

ALTER TABLE KyPassagem.VendaItemComponente
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(30) NULL;

CREATE TABLE IF NOT EXISTS KyPassagem.VendaItemCancelamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaItem_Id INT NOT NULL,
    ValorDinheiro DECIMAL(12,2) NOT NULL DEFAULT 0,
    ValorCredito DECIMAL(12,2) NOT NULL DEFAULT 0,
    DataHora DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_VendaItemCancelamento_Item (VendaItem_Id)
) ENGINE=InnoDB;

ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS IX_MVDQA50_VendaTipo (Venda, TipoBilh);

-- Courtesy authorisations as the back office registers them: the holder's kind (0 employee, 1
-- third party), the requesting section, area and department, a note, the tax flag, and the
-- confirmation after which the row no longer changes. A courtesy type serves employees (1) or
-- outside persons (0). One cancellation per authorisation. A substitution record is "Operacional"
-- or "Erro".
ALTER TABLE qbx.CortesiaAutorizacao
    ADD COLUMN IF NOT EXISTS Tipo INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Confirmada INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Observacao VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS Emitente_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Area_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Departamento_Id INT NULL,
    ADD COLUMN IF NOT EXISTS IsentarCobrancaImpostos INT NOT NULL DEFAULT 1,
    ADD KEY IF NOT EXISTS IX_CortesiaAutorizacao_Emissao (DataHoraEmissao);

ALTER TABLE qbx.CortesiaAutorizacaoCancelada
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NULL,
    ADD COLUMN IF NOT EXISTS Observacao VARCHAR(255) NULL,
    DROP KEY IF EXISTS IX_CortesiaAutorizacaoCancelada_Autorizacao,
    ADD UNIQUE KEY IF NOT EXISTS UK_CortesiaAutorizacaoCancelada_Autorizacao (CortesiaAutorizacao_Id);

ALTER TABLE qbx.CortesiaTipo
    ADD COLUMN IF NOT EXISTS VinculoFuncionario INT NOT NULL DEFAULT 1;

ALTER TABLE RoDaz.mzvda53
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(20) NULL;

-- The ticket complement's full fare, moment of recording and benefit and plain discounts, which
-- the courtesy report and the free-and-partial statement read.
ALTER TABLE RoDaz.MVDQA50Complemento
    ADD COLUMN IF NOT EXISTS TarifaReal DECIMAL(12,4) NULL,
    ADD COLUMN IF NOT EXISTS DataHoraGravacao DATETIME NULL,
    ADD COLUMN IF NOT EXISTS DescontoBeneficio DECIMAL(12,4) NULL,
    ADD COLUMN IF NOT EXISTS DescontoValor DECIMAL(12,4) NULL;

-- The BP-e document of a sale item: its access key text, authorisation and protocol.
ALTER TABLE qbx.VendaItemBPe
    ADD COLUMN IF NOT EXISTS ChaveAcesso VARCHAR(44) NULL,
    ADD COLUMN IF NOT EXISTS DataHoraAutorizacao DATETIME NULL,
    ADD COLUMN IF NOT EXISTS Protocolo BIGINT NULL,
    ADD KEY IF NOT EXISTS IX_VendaItemBPe_ChaveAcesso (ChaveAcesso);

-- Boarding tickets in stock: who registered an entry, the number ranges of a numbered entry and
-- one row per ticket (a ticket is in stock once; its number, when it is one, kept for ranges).
ALTER TABLE qbx.TicketEmbarque ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL;

CREATE TABLE IF NOT EXISTS qbx.TicketEmbarqueItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    TicketEmbarque_Id INT NOT NULL,
    NumeroInicial INT NOT NULL,
    NumeroFinal INT NOT NULL,
    ValorUnitario DECIMAL(14,4) NOT NULL DEFAULT 0,
    KEY IX_TicketEmbarqueItem_Entrada (TicketEmbarque_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.TicketEmbarqueEstoque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    TicketEmbarque_Id INT NOT NULL,
    Ticket VARCHAR(45) NOT NULL,
    TicketNumero BIGINT AS (IF(Ticket REGEXP '^[0-9]{1,18}$', CAST(Ticket AS UNSIGNED), NULL)) STORED,
    Passagem_Id INT NULL,
    UNIQUE KEY UK_TicketEmbarqueEstoque_Ticket (Ticket),
    KEY IX_TicketEmbarqueEstoque_Numero (TicketNumero),
    KEY IX_TicketEmbarqueEstoque_Entrada (TicketEmbarque_Id)
) ENGINE=InnoDB;

-- A ticket's pending emission by the BP-e agent of a voucher sale (dropped when the ticket moves to
-- another departure), the surcharges paid on a ticket's sale apart from its fare, and refund types
-- that apply to the agency only when asked.
CREATE TABLE IF NOT EXISTS qbx.bpeagenteemissaovoucher (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MVDQA50_Id INT NOT NULL,
    KEY IX_bpeagenteemissaovoucher_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VendaPagamentoAcrescimo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Passagem_Id INT NOT NULL,
    Valor DECIMAL(12,2) NOT NULL DEFAULT 0,
    KEY IX_VendaPagamentoAcrescimo_Passagem (Passagem_Id)
) ENGINE=InnoDB;

ALTER TABLE qbx.DevolucaoPassagemTipo
    ALTER COLUMN Agencia SET DEFAULT 0;

-- The RMD number a ticket record may carry, which the back office corrects with the others.
ALTER TABLE RoDaz.MVDQA50
    ADD COLUMN IF NOT EXISTS NumRMD VARCHAR(10) NULL;

-- ---- What the agencies' movement statement and the refund query read of a sale.

-- A sale's channel ("Portais" for the web portals), its cancellation and a legacy ticket's
-- cancellation with the moment it was registered.
ALTER TABLE qbx.Venda ADD COLUMN IF NOT EXISTS Sistema VARCHAR(20) NULL;

-- A surcharge paid on a sale for one of its tickets.
ALTER TABLE qbx.VendaPagamentoAcrescimo
    ADD COLUMN IF NOT EXISTS Venda_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_VendaPagamentoAcrescimo_Venda (Venda_Id, Passagem_Id);

CREATE TABLE IF NOT EXISTS qbx.VendaCancelamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    Usuario_Id INT NULL,
    KEY IX_VendaCancelamento_Venda (Venda_Id)
) ENGINE=InnoDB;

-- A ticket's cancellation: the section that cancelled it (the card statement reads it) and a note
-- (the stock write-off's).
CREATE TABLE IF NOT EXISTS qbx.PassagemCancelamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MVDQA50_Id INT NOT NULL,
    Usuario_Id INT NULL,
    Agencia_Id INT NULL,
    Obs VARCHAR(100) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_PassagemCancelamento_Passagem (MVDQA50_Id),
    KEY IX_PassagemCancelamento_Agencia (Agencia_Id, DataHoraRegistro)
) ENGINE=InnoDB;
ALTER TABLE qbx.PassagemCancelamento
    ADD COLUMN IF NOT EXISTS Agencia_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Obs VARCHAR(100) NULL,
    ADD KEY IF NOT EXISTS IX_PassagemCancelamento_Agencia (Agencia_Id, DataHoraRegistro);

-- A payment's registration moment and its card item's establishment, authorization, gateway and
-- receipt number.
ALTER TABLE qbx.VendaPagamento ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NULL;
ALTER TABLE qbx.VendaPagamentoItem
    ADD COLUMN IF NOT EXISTS EstabelecimentoCodigo VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS AutorizacaoCodigo VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Gateway VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS ComprovanteNSU VARCHAR(100) NULL;
ALTER TABLE qbx.AcertoTEF
    ADD COLUMN IF NOT EXISTS Venda_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Estabelecimento VARCHAR(25) NULL,
    ADD KEY IF NOT EXISTS IX_AcertoTEF_Venda (Venda_Id);
ALTER TABLE qbx.AlpTransacaoWeb ADD COLUMN IF NOT EXISTS CodigoEstabelecimento VARCHAR(25) NULL;

-- The online items' kind on their states and components ("VendaItemGateway"), the road leg of
-- an item with its trip item, and its passenger.
ALTER TABLE KyPassagem.VendaItemStatus ADD COLUMN IF NOT EXISTS VendaItem_Tipo VARCHAR(30) NULL;
ALTER TABLE KyPassagem.VendaItemComponente ADD COLUMN IF NOT EXISTS VendaItem_Tipo VARCHAR(30) NULL;

CREATE TABLE IF NOT EXISTS KyPassagem.RodoviarioViagemItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Empresa_Id INT NULL,
    Seccionamento_Id_Origem INT NULL,
    Seccionamento_Id_Destino INT NULL,
    DataHoraSaida DATETIME NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS KyPassagem.VendaItemRodoviario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaItemGateway_Id INT NOT NULL,
    RodoviarioViagemItem_Id INT NULL,
    NumeroBilhete VARCHAR(20) NULL,
    NumeroPoltrona VARCHAR(5) NULL,
    DataHoraPartida DATETIME NULL,
    UNIQUE KEY UK_VendaItemRodoviario_Item (VendaItemGateway_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS KyPassagem.VendaItemUtilizador (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VendaItemGatewayId INT NOT NULL,
    PrimeiroNome VARCHAR(60) NULL,
    UltimoNome VARCHAR(60) NULL,
    UNIQUE KEY UK_VendaItemUtilizador_Item (VendaItemGatewayId)
) ENGINE=InnoDB;

-- The movement statement spreads each sale's payments over its tickets.
ALTER TABLE qbx.VendaPagamento ADD KEY IF NOT EXISTS IX_VendaPagamento_Venda (Venda_Id);
ALTER TABLE qbx.PassagemCancelamento ADD KEY IF NOT EXISTS IX_PassagemCancelamento_Data (DataHoraRegistro);

-- The customer's tickets, read by the marketing statements (a customer's last trip and purchase
-- count), and the card settlement a sale's TEF operation closed.
ALTER TABLE RoDaz.MVDQA50Complemento ADD KEY IF NOT EXISTS IDXPessoa_Id (Pessoa_Id);
ALTER TABLE qbx.VendaAcertoTEF
    ADD COLUMN IF NOT EXISTS AcertoTEF_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_VendaAcertoTEF_Venda (Venda_Id);

-- A rebooking's sale: how it was issued, what the agency paid back in cash and the link of the
-- ticket it replaced (the replaced one is the link's principal). The card statement reads it.
CREATE TABLE IF NOT EXISTS qbx.VendaSubstituicao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    TipoEmissao VARCHAR(40) NULL,
    ValorRestituirViaAgencia DECIMAL(14,4) NOT NULL DEFAULT 0,
    PassagemVinculo_Id INT NULL,
    KEY IX_VendaSubstituicao_Venda (Venda_Id),
    KEY IX_VendaSubstituicao_Vinculo (PassagemVinculo_Id)
) ENGINE=InnoDB;

-- What a substitution sale settled: the difference between the new ticket and the one replaced
-- (below 0 when money goes back) and the amount received for it.
ALTER TABLE qbx.VendaSubstituicao
    ADD COLUMN IF NOT EXISTS ValorDiferenca DECIMAL(14,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValorRecebido DECIMAL(14,4) NOT NULL DEFAULT 0;

-- The departure-date key under the name the ticket statements force (Venda and Viagem beside it).
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS Saida (Saida);

-- How a sale and a voucher were issued ("Aplicativo" for the operator's app), read by the ticket
-- sales statements; and a ticket's sale item found from the ticket.
CREATE TABLE IF NOT EXISTS qbx.VendaEmissorTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Venda_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    KEY IX_VendaEmissorTipo_Venda (Venda_Id, Tipo)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.ALPEmissorTipo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ALP_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    KEY IX_ALPEmissorTipo_Alp (ALP_Id, Tipo)
) ENGINE=InnoDB;
ALTER TABLE qbx.VendaItem ADD KEY IF NOT EXISTS IX_VendaItem_Passagem (MVDQA50_Id);
-- The payment summary of the ticket sales statement reads a card settlement's kind of transaction
-- ("Venda") and the instalments of a voucher's web transaction.
ALTER TABLE qbx.AcertoTEF ADD COLUMN IF NOT EXISTS TipoTransacao VARCHAR(20) NULL;
-- The card group of a settlement, named in the first ticket sales statement's listing.
ALTER TABLE qbx.AcertoTEF ADD COLUMN IF NOT EXISTS GrupoTEF_Id INT NULL;
ALTER TABLE qbx.AlpTransacaoWEB ADD COLUMN IF NOT EXISTS Parcelas INT NULL;

-- The real fare a ticket was planned at, where the sale stored one: the planned-against-realised
-- fare statement prefers it to the fare computed again.
CREATE TABLE IF NOT EXISTS RoDaz.MVDQA50TarifaReal (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    MVDQA50_Id INT NOT NULL,
    TarifaReal DECIMAL(12,4) NOT NULL,
    UNIQUE KEY UK_MVDQA50TarifaReal_Passagem (MVDQA50_Id)
) ENGINE=InnoDB;

-- What the refund report reads of a refund: whether it went back to the passenger's digital
-- wallet, and of each refunded ticket the agency's commission and the stretch difference kept.
-- The segmentation of customers reads a customer's sales by their registration.
ALTER TABLE qbx.DevolucaoPassagem
    ADD COLUMN IF NOT EXISTS RestituirCarteiraDigital INT NULL;
ALTER TABLE qbx.DevolucaoPassagemItem
    ADD COLUMN IF NOT EXISTS Comissao DECIMAL(14,4) NULL,
    ADD COLUMN IF NOT EXISTS DiferencaTrecho DECIMAL(14,4) NULL;
ALTER TABLE qbx.Venda
    ADD KEY IF NOT EXISTS IX_Venda_ClienteRegistro (Pessoa_Id_Cliente, DataRegistro);

-- The day of a rebooking's history entry (a text with the operation line "Remarcação de passagem")
-- as yyyymmdd, from the first "Data e hora..: dd/mm/yyyy" of its text, so that the rebooking
-- statement reads the entries of its period by index rather than the history of every rebooked
-- ticket. A number, not a date: an impossible day such as 31/02 stays a number, which the
-- statement's reader then refuses, where a date would fail the history's insert.
ALTER TABLE RoDaz.MZVDA63
    ADD COLUMN IF NOT EXISTS nDiaRemarcacao INT AS (IF(mOp LIKE '%Operação.....: Remarcação de passagem%',
        CAST(CONCAT(SUBSTRING(NULLIF(REGEXP_SUBSTR(mOp, '(?-i)(?<=Data e hora[.][.]: )[0-9]{2}/[0-9]{2}/[0-9]{4}'),
                                     ''), 7, 4),
                    SUBSTRING(REGEXP_SUBSTR(mOp, '(?-i)(?<=Data e hora[.][.]: )[0-9]{2}/[0-9]{2}/[0-9]{4}'), 4, 2),
                    LEFT(REGEXP_SUBSTR(mOp, '(?-i)(?<=Data e hora[.][.]: )[0-9]{2}/[0-9]{2}/[0-9]{4}'), 2))
             AS UNSIGNED), NULL)) PERSISTENT,
    ADD KEY IF NOT EXISTS IX_MZVDA63_DiaRemarcacao (nDiaRemarcacao);

-- The voucher and BP-e statement reads a sale's payments by kind and amount, and a ticket's sale
-- through its BP-e item, from the keys alone.
ALTER TABLE qbx.VendaPagamento
    ADD KEY IF NOT EXISTS IX_VendaPagamento_VendaTipo (Venda_Id, Tipo, Valor);
ALTER TABLE qbx.VendaItemBPe
    ADD KEY IF NOT EXISTS IX_VendaItemBPe_PassagemVenda (MVDQA50_Id, Venda_Id);
