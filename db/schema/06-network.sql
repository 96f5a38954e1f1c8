-- The network registry: sections (stops, agencies, garages, departments).
CREATE TABLE IF NOT EXISTS qbx.Seccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NOT NULL,
    Nome VARCHAR(100) NOT NULL,
    UNIQUE KEY UK_Seccionamento_Codigo (Codigo),
    KEY IX_Seccionamento_Nome (Nome)
) ENGINE=InnoDB;

-- Tables of earlier subsystems that refer to sections.
ALTER TABLE qbx.ParametroSeccionamento
    ADD CONSTRAINT FK_ParametroSeccionamento_Seccionamento FOREIGN KEY IF NOT EXISTS (Seccionamento_Id)
    REFERENCES qbx.Seccionamento (Id);

-- What the shell reads of a section: its kind, locality (time zone, state), administering
-- section and the switches of the seat reservations and of the access lock.
ALTER TABLE qbx.Seccionamento
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(30) NOT NULL DEFAULT 'Agência',
    ADD COLUMN IF NOT EXISTS Localidade_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Seccionamento_Id_Administracao INT NULL,
    ADD COLUMN IF NOT EXISTS BloquearReservaPoltrona INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TempoBloquearAcessoExtra INT NOT NULL DEFAULT 0,
    ADD KEY IF NOT EXISTS IX_Seccionamento_Localidade (Localidade_Id);

-- Situation history of a section ("Normal" or "Bloqueada"): the newest row is the current one.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoSituacao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    Obs VARCHAR(50) NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY IX_SeccionamentoSituacao_Seccionamento (Seccionamento_Id),
    CONSTRAINT FK_SeccionamentoSituacao_Seccionamento FOREIGN KEY (Seccionamento_Id) REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

-- Contracts of tourism and outsourced agencies ("Ativo", "Inativo", "Bloqueado").
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoContrato (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Numero VARCHAR(30) NOT NULL,
    DataInicial DATE NOT NULL,
    DataFinal DATE NOT NULL,
    Situacao VARCHAR(20) NOT NULL,
    KEY IX_SeccionamentoContrato_Seccionamento (Seccionamento_Id),
    CONSTRAINT FK_SeccionamentoContrato_Seccionamento FOREIGN KEY (Seccionamento_Id) REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

-- Sections that take the operator's card product.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoCartaoKycard (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    KEY IX_SeccionamentoCartaoKycard_Seccionamento (Seccionamento_Id)
) ENGINE=InnoDB;

-- Commercial structure: the cells (CEEM) and the sections of each pole of a cell.
CREATE TABLE IF NOT EXISTS qbx.CEEM (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo INT NOT NULL,
    Descricao VARCHAR(100) NOT NULL,
    Regiao VARCHAR(50) NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PoloSeccionamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Polo_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_PoloSeccionamento_Polo (Polo_Id),
    KEY IX_PoloSeccionamento_Seccionamento (Seccionamento_Id)
) ENGINE=InnoDB;

-- Lines with their operating company and end sections.
CREATE TABLE IF NOT EXISTS qbx.Linha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NOT NULL,
    Pessoa_Id INT NULL,
    SeccionamentoOrigem_Id INT NOT NULL,
    SeccionamentoDestino_Id INT NOT NULL,
    Tipo VARCHAR(20) NULL,
    UNIQUE KEY UK_Linha_Codigo (Codigo)
) ENGINE=InnoDB;

-- Route points (a section on a route) and the kilometre position of each on a line's itinerary.
CREATE TABLE IF NOT EXISTS qbx.ComplementoRota (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Rota_Id INT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_ComplementoRota_Seccionamento (Seccionamento_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.ItinerarioLinhaRota (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Rota_Id INT NULL,
    KEY IX_ItinerarioLinhaRota_Linha (Linha_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LinhaKmTempo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ItinerarioLinhaRota_Id INT NOT NULL,
    ComplementoRota_Id INT NOT NULL,
    Sentido VARCHAR(10) NOT NULL,
    KmPercurso DECIMAL(12,2) NOT NULL DEFAULT 0,
    TempoPercurso INT NOT NULL DEFAULT 0,
    KEY IX_LinhaKmTempo_Itinerario (ItinerarioLinhaRota_Id, Sentido, ComplementoRota_Id)
) ENGINE=InnoDB;

-- Vehicle types: CategoriaZVD is the seat category's code in the legacy sales-terminal system.
CREATE TABLE IF NOT EXISTS qbx.TipoVeiculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CategoriaZVD VARCHAR(5) NOT NULL,
    Descricao_Empresa VARCHAR(100) NULL,
    Descricao_Reduzida VARCHAR(30) NULL,
    KEY IX_TipoVeiculo_CategoriaZVD (CategoriaZVD)
) ENGINE=InnoDB;

-- Ticket types (two-digit codes).
CREATE TABLE IF NOT EXISTS qbx.TipoBilhete (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(2) NOT NULL,
    Descricao VARCHAR(100) NOT NULL,
    UNIQUE KEY UK_TipoBilhete_Codigo (Codigo)
) ENGINE=InnoDB;

-- Operators per state and kind.
CREATE TABLE IF NOT EXISTS qbx.UFOperadora (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UF_Id INT NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    Descricao VARCHAR(100) NOT NULL,
    KEY IX_UFOperadora_UF (UF_Id, Tipo)
) ENGINE=InnoDB;

-- The poles of the commercial cells (CEEM), each made of sections.
CREATE TABLE IF NOT EXISTS qbx.Polo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(50) NOT NULL,
    CEEM_Id INT NOT NULL,
    KEY IX_Polo_CEEM (CEEM_Id)
) ENGINE=InnoDB;

-- What the section searches and look-ups read: the owning company, the CEEM codes, the
-- administrative flag; the CEEM's region; the routes.
ALTER TABLE qbx.Seccionamento
    ADD COLUMN IF NOT EXISTS Pessoa_Id INT NULL,
    ADD COLUMN IF NOT EXISTS CEEMResponsavel INT NULL,
    ADD COLUMN IF NOT EXISTS CEEM INT NULL,
    ADD COLUMN IF NOT EXISTS Administrativo INT NOT NULL DEFAULT 0;

ALTER TABLE qbx.CEEM
    ADD COLUMN IF NOT EXISTS Regiao_Id INT NULL;

CREATE TABLE IF NOT EXISTS qbx.Rota (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- The small code tables of the person registry.
CREATE TABLE IF NOT EXISTS qbx.Profissao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.RamoAtividade (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Funcao (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Area (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.Departamento (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- The network as the searches read it: lines under a granting authority with their situation,
-- line groups of a company, route kinds and the kilometre order of a route's points, the
-- resources (stretches) of a line.
ALTER TABLE qbx.Linha
    ADD COLUMN IF NOT EXISTS PoderConcedente_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Situacao VARCHAR(20) NULL;

ALTER TABLE qbx.Rota
    ADD COLUMN IF NOT EXISTS Tipo VARCHAR(20) NULL;

ALTER TABLE qbx.ComplementoRota
    ADD COLUMN IF NOT EXISTS KmPercurso DECIMAL(12,2) NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS qbx.GrupoLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Pessoa_Id INT NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LinhaRecurso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Seccionamento_Id_Origem INT NOT NULL,
    Seccionamento_Id_Destino INT NOT NULL,
    Seccionamento_Id_Embarque INT NOT NULL,
    Seccionamento_Id_Desembarque INT NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    KEY IX_LinhaRecurso_Linha (Linha_Id)
) ENGINE=InnoDB;

-- A section's counterpart on the outside ticketing platform.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoTotalBus (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    SeccionamentoTotalBus_Id INT NULL,
    ConsultarTotalBus INT NOT NULL DEFAULT 0,
    KEY IX_SeccionamentoTotalBus_Seccionamento (Seccionamento_Id)
) ENGINE=InnoDB;

-- Sales goals of a section within a CEEM, per month.
CREATE TABLE IF NOT EXISTS qbx.Meta (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    CEEM_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    Ano INT NOT NULL,
    Mes INT NOT NULL,
    Confirmado INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Who registered a goal and when; its daily goals, one row per day of the goal's month.
ALTER TABLE qbx.Meta
    ADD COLUMN IF NOT EXISTS Usuario_Id INT NULL,
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NULL;

CREATE TABLE IF NOT EXISTS qbx.MetaDiaria (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Meta_Id INT NOT NULL,
    Dia INT NOT NULL,
    Total DECIMAL(14,4) NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NULL,
    UNIQUE KEY UK_MetaDiaria_Dia (Meta_Id, Dia),
    CONSTRAINT FK_MetaDiaria_Meta FOREIGN KEY (Meta_Id) REFERENCES qbx.Meta (Id)
) ENGINE=InnoDB;

-- Granting authorities (a state's or the federal regulator) with the vehicle and floor types
-- each accepts; a line's prefixes by accepted vehicle type.
CREATE TABLE IF NOT EXISTS qbx.PoderConcedente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    UF_Id INT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.VeiculoPoderConcedente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PoderConcedente_Id INT NOT NULL,
    TipoVeiculo_Id INT NOT NULL,
    KEY IX_VeiculoPoderConcedente_Poder (PoderConcedente_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.TipoPiso (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PisoPoderConcedente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PoderConcedente_Id INT NOT NULL,
    TipoPiso_Id INT NOT NULL,
    KEY IX_PisoPoderConcedente_Poder (PoderConcedente_Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.PrefixoLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    VeiculoPoderConcedente_Id INT NOT NULL,
    Prefixo VARCHAR(20) NULL,
    PrefixoANTT VARCHAR(20) NULL,
    KEY IX_PrefixoLinha_Linha (Linha_Id)
) ENGINE=InnoDB;

-- Vehicle types: the BP-e service type of each, and the types a composed type is made of.
ALTER TABLE qbx.TipoVeiculo
    ADD COLUMN IF NOT EXISTS TipoServicoBPe_Id INT NULL;

CREATE TABLE IF NOT EXISTS qbx.TipoVeiculoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    TipoVeiculo_Id INT NOT NULL,
    TipoVeiculo_Id_Componente INT NOT NULL,
    KEY IX_TipoVeiculoItem_Tipo (TipoVeiculo_Id)
) ENGINE=InnoDB;

-- The regulator's service types.
CREATE TABLE IF NOT EXISTS qbx.TipoServicoANTT (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(10) NOT NULL,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- The fleet: vehicles of a company with their type and seat map, and vehicle groups.
CREATE TABLE IF NOT EXISTS qbx.Veiculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IDVIX INT NULL,
    Codigo INT NOT NULL,
    Placa VARCHAR(10) NULL,
    AnoChassi INT NULL,
    Situacao VARCHAR(20) NULL,
    Pessoa_Id_Empresa INT NOT NULL,
    TipoVeiculo_Id INT NULL,
    VizoPoltrona_Id INT NULL,
    Terceirizado INT NOT NULL DEFAULT 0,
    KEY IX_Veiculo_Codigo (Codigo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.GrupoVeiculo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- Toll plazas and the outside systems integrated with the network.
CREATE TABLE IF NOT EXISTS qbx.PracaPedagio (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL,
    Ativo INT NOT NULL DEFAULT 1
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SistemaIntegrado (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- An integrated transport system: its companies with their share and commission (by issuer or by
-- the states listed), the itineraries it covers, the lines of each itinerary with the periods in
-- which they belong to it (the shared validity periods), and the users who may work with it.
CREATE TABLE IF NOT EXISTS qbx.SistemaIntegradoEmpresa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SistemaIntegrado_Id INT NOT NULL,
    Pessoa_Id_Empresa INT NOT NULL,
    PercParticipacao DECIMAL(9,4) NOT NULL DEFAULT 0,
    PercComissao DECIMAL(9,4) NOT NULL DEFAULT 0,
    TipoComissao VARCHAR(10) NOT NULL DEFAULT 'Emitente',
    UNIQUE KEY UK_SistemaIntegradoEmpresa (SistemaIntegrado_Id, Pessoa_Id_Empresa),
    CONSTRAINT FK_SistemaIntegradoEmpresa_Sistema FOREIGN KEY (SistemaIntegrado_Id)
        REFERENCES qbx.SistemaIntegrado (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SistemaIntegradoComissaoUF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SistemaIntegradoEmpresa_Id INT NOT NULL,
    UF_Id INT NOT NULL,
    UNIQUE KEY UK_SistemaIntegradoComissaoUF (SistemaIntegradoEmpresa_Id, UF_Id),
    CONSTRAINT FK_SistemaIntegradoComissaoUF_Empresa FOREIGN KEY (SistemaIntegradoEmpresa_Id)
        REFERENCES qbx.SistemaIntegradoEmpresa (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SistemaIntegradoItinerario (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SistemaIntegrado_Id INT NOT NULL,
    Seccionamento_Id_Origem INT NOT NULL,
    Seccionamento_Id_Destino INT NOT NULL,
    UNIQUE KEY UK_SistemaIntegradoItinerario (SistemaIntegrado_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino),
    CONSTRAINT FK_SistemaIntegradoItinerario_Sistema FOREIGN KEY (SistemaIntegrado_Id)
        REFERENCES qbx.SistemaIntegrado (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SistemaIntegradoLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SistemaIntegradoItinerario_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    UNIQUE KEY UK_SistemaIntegradoLinha (SistemaIntegradoItinerario_Id, Linha_Id),
    KEY IX_SistemaIntegradoLinha_Linha (Linha_Id),
    CONSTRAINT FK_SistemaIntegradoLinha_Itinerario FOREIGN KEY (SistemaIntegradoItinerario_Id)
        REFERENCES qbx.SistemaIntegradoItinerario (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SistemaIntegradoVigencia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SistemaIntegradoLinha_Id INT NOT NULL,
    Vigencia_Id INT NOT NULL,
    UNIQUE KEY UK_SistemaIntegradoVigencia_Vigencia (Vigencia_Id),
    KEY IX_SistemaIntegradoVigencia_Linha (SistemaIntegradoLinha_Id),
    CONSTRAINT FK_SistemaIntegradoVigencia_Linha FOREIGN KEY (SistemaIntegradoLinha_Id)
        REFERENCES qbx.SistemaIntegradoLinha (Id),
    CONSTRAINT FK_SistemaIntegradoVigencia_Vigencia FOREIGN KEY (Vigencia_Id) REFERENCES qbx.Vigencia (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SistemaIntegradoUsuarios (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    SistemaIntegrado_Id INT NOT NULL,
    Usuario_Id INT NOT NULL,
    UNIQUE KEY UK_SistemaIntegradoUsuarios (SistemaIntegrado_Id, Usuario_Id)
) ENGINE=InnoDB;

-- A route stop's detours and times (the kilometre from the route's start is KmPercurso), and the
-- route order the line regeneration walks.
ALTER TABLE qbx.ComplementoRota
    ADD COLUMN IF NOT EXISTS KmDesvioChegada DECIMAL(12,2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS KmDesvioSaida DECIMAL(12,2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TempoPercurso INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TempoDesvioChegada INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TempoDesvioSaida INT NOT NULL DEFAULT 0,
    ADD KEY IF NOT EXISTS IX_ComplementoRota_Rota (Rota_Id, KmPercurso);

-- A line's stretch runs on its route from one stop to another (backwards when the final stop lies
-- before the initial one); the line's stretches follow one another in Id order.
ALTER TABLE qbx.ItinerarioLinhaRota
    ADD COLUMN IF NOT EXISTS ComplementoRotaInicial_Id INT NULL,
    ADD COLUMN IF NOT EXISTS ComplementoRotaFinal_Id INT NULL,
    ADD KEY IF NOT EXISTS IX_ItinerarioLinhaRota_Rota (Rota_Id);

-- The distance with the detours; one row per stretch, stop and direction.
ALTER TABLE qbx.LinhaKmTempo
    ADD COLUMN IF NOT EXISTS KmTotal DECIMAL(12,2) NOT NULL DEFAULT 0,
    ADD UNIQUE KEY IF NOT EXISTS UK_LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido),
    ADD KEY IF NOT EXISTS IX_LinhaKmTempo_Complemento (ComplementoRota_Id);

-- The sections a line passes that name its via, in Id order.
CREATE TABLE IF NOT EXISTS qbx.LinhaVia (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    KEY IX_LinhaVia_Linha (Linha_Id)
) ENGINE=InnoDB;

-- The line as its registry keeps it: direction, the state whose outgoing ICMS makes both ways cost
-- the same, the company that ran it before, the simultaneous-use mode and the BP-e description.
ALTER TABLE qbx.Linha
    ADD COLUMN IF NOT EXISTS Sentido VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS UF_Id_ICMS INT NULL,
    ADD COLUMN IF NOT EXISTS EmpresaAnterior_Id INT NULL,
    ADD COLUMN IF NOT EXISTS AproveitamentoSimultaneo VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS BPeDescricao VARCHAR(250) NULL;

-- A prefix per vehicle type of the line's authority, with its seats, axles, active flag and when
-- the regulator's prefix was registered; one prefix per vehicle type and line.
ALTER TABLE qbx.PrefixoLinha
    ADD COLUMN IF NOT EXISTS DataHoraPrefixoANTT DATETIME NULL,
    ADD COLUMN IF NOT EXISTS QuantidadePoltrona INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS QuantidadeEixo INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Ativo INT NOT NULL DEFAULT 1;

-- A route names a section once.
ALTER TABLE qbx.ComplementoRota
    ADD UNIQUE KEY IF NOT EXISTS UK_ComplementoRota_Secao (Rota_Id, Seccionamento_Id);

-- The fare kind ("Cheia" or "Líquida") of a line resource.
ALTER TABLE qbx.LinhaRecurso
    ADD COLUMN IF NOT EXISTS TipoTarifa VARCHAR(10) NOT NULL DEFAULT 'Cheia';

-- A via names a section once per line.
ALTER TABLE qbx.LinhaVia
    ADD UNIQUE KEY IF NOT EXISTS UK_LinhaVia_Secao (Linha_Id, Seccionamento_Id);

-- The sections of reference of a line's toll plazas.
CREATE TABLE IF NOT EXISTS qbx.LinhaPracaPedagio (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Seccionamento_Id INT NOT NULL,
    UNIQUE KEY UK_LinhaPracaPedagio_Secao (Linha_Id, Seccionamento_Id)
) ENGINE=InnoDB;

-- The state lines an interstate line overlaps.
CREATE TABLE IF NOT EXISTS qbx.EstaduaisLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Linha_Id_Estadual INT NOT NULL,
    UNIQUE KEY UK_EstaduaisLinha (Linha_Id, Linha_Id_Estadual)
) ENGINE=InnoDB;

-- A line's itineraries: the origin-destination pairs sold on it, in the order Position shows them.
CREATE TABLE IF NOT EXISTS qbx.ItinerarioLinha (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    SeccionamentoInicial_Id INT NOT NULL,
    SeccionamentoFinal_Id INT NOT NULL,
    Position DOUBLE NULL,
    UNIQUE KEY UK_ItinerarioLinha_Par (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id),
    KEY IX_ItinerarioLinha_Posicao (Linha_Id, Position)
) ENGINE=InnoDB;

-- The kilometres of an itinerary per floor type of the authority; a floor type counts once, as the
-- fare adds the kilometres of every row.
CREATE TABLE IF NOT EXISTS qbx.KmPisoTrecho (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ItinerarioLinha_Id INT NOT NULL,
    PisoPoderConcedente_Id INT NOT NULL,
    Km DECIMAL(12,1) NOT NULL DEFAULT 0,
    UNIQUE KEY UK_KmPisoTrecho_Piso (ItinerarioLinha_Id, PisoPoderConcedente_Id),
    CONSTRAINT FK_KmPisoTrecho_ItinerarioLinha FOREIGN KEY (ItinerarioLinha_Id) REFERENCES qbx.ItinerarioLinha (Id)
) ENGINE=InnoDB;

-- The fare add-ons of an itinerary in a fare validity, each way.
CREATE TABLE IF NOT EXISTS qbx.AdicionalTarifa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    VigenciaTarifa_Id INT NOT NULL,
    ItinerarioLinha_Id INT NOT NULL,
    TipoAdicionalTarifa_Id INT NOT NULL,
    Valor DECIMAL(14,4) NOT NULL DEFAULT 0,
    Ida INT NOT NULL DEFAULT 1,
    Volta INT NOT NULL DEFAULT 1,
    KEY IX_AdicionalTarifa_Itinerario (ItinerarioLinha_Id, VigenciaTarifa_Id, TipoAdicionalTarifa_Id),
    KEY IX_AdicionalTarifa_Vigencia (VigenciaTarifa_Id),
    CONSTRAINT FK_AdicionalTarifa_ItinerarioLinha FOREIGN KEY (ItinerarioLinha_Id) REFERENCES qbx.ItinerarioLinha (Id)
) ENGINE=InnoDB;

-- The manual fares of an itinerary (their columns come with the manual fare table), and the
-- insurance rows of an authority: an itinerary with manual fares is not deleted behind them, and
-- an authority with insurance rows takes no insurance kind as a typed add-on.
CREATE TABLE IF NOT EXISTS qbx.TarifaManual (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ItinerarioLinha_Id INT NOT NULL,
    CONSTRAINT FK_TarifaManual_ItinerarioLinha FOREIGN KEY (ItinerarioLinha_Id) REFERENCES qbx.ItinerarioLinha (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.SeguroPoderConcedente (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PoderConcedente_Id INT NOT NULL,
    KEY IX_SeguroPoderConcedente_Poder (PoderConcedente_Id)
) ENGINE=InnoDB;

-- The insurance of an authority by the kilometres of the journey; an authority's toll index, its
-- ICMS and its rounding of fares; the companies it grants lines to.
ALTER TABLE qbx.SeguroPoderConcedente
    ADD COLUMN IF NOT EXISTS Km INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Valor DECIMAL(15,4) NOT NULL DEFAULT 0;

ALTER TABLE qbx.PoderConcedente
    ADD COLUMN IF NOT EXISTS PedagioIndice DECIMAL(15,4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS IncideICMS SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Arredonda SMALLINT NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS qbx.PoderConcedenteEmpresa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PoderConcedente_Id INT NOT NULL,
    PessoaEmpresa_Id INT NULL,
    PessoaJuridica_Id INT NOT NULL,
    KEY IX_PoderConcedenteEmpresa_Poder (PoderConcedente_Id)
) ENGINE=InnoDB;

-- The boarding fees of a bus station from a date on, by the kilometres of the journey and the
-- kind of stretch ("Ambos", "Estadual", "Federal").
CREATE TABLE IF NOT EXISTS qbx.TaxaEmbarque (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Km DECIMAL(12,3) NOT NULL DEFAULT 0,
    Valor DECIMAL(15,4) NOT NULL DEFAULT 0,
    VigenciaTarifa DATE NOT NULL,
    TrechoTipo VARCHAR(10) NULL DEFAULT 'Ambos',
    KEY IX_TaxaEmbarque_Seccionamento (Seccionamento_Id, VigenciaTarifa, Km)
) ENGINE=InnoDB;

-- Vehicle types as their registry keeps them: the authority's and the usual names, the regulator's
-- service type and the conventional flag; the category names the type, so it is unique.
ALTER TABLE qbx.TipoVeiculo
    ADD COLUMN IF NOT EXISTS Descricao_PoderConcedente VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Categoria_DescricaoReduzida VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS TipoServicoANTT_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Convencional INT NOT NULL DEFAULT 0,
    ADD UNIQUE KEY IF NOT EXISTS UK_TipoVeiculo_CategoriaZVD (CategoriaZVD);

-- Vehicles: the on-board equipment, the outsourced, parcel and telemetry flags, and whether the
-- row came from an outside import; a company numbers its fleet once.
ALTER TABLE qbx.Veiculo
    ADD COLUMN IF NOT EXISTS Sanitario SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Som SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Video SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Frigobar SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ArCondicionado SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS USB SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS WIFI SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Lumitela SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Encomendas SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Telemetria SMALLINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DadosImportados INT NOT NULL DEFAULT 0,
    ADD UNIQUE KEY IF NOT EXISTS UK_Veiculo_EmpresaCodigo (Pessoa_Id_Empresa, Codigo);

-- An itinerary's manual fares per validity and prefix, each way, charged and referential; one row
-- per validity, prefix and itinerary.
ALTER TABLE qbx.TarifaManual
    ADD COLUMN IF NOT EXISTS VigenciaTarifa_Id INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PrefixoLinha_Id INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ValorIda DECIMAL(15,4) NULL,
    ADD COLUMN IF NOT EXISTS ValorVolta DECIMAL(15,4) NULL,
    ADD COLUMN IF NOT EXISTS ValorIdaReferencial DECIMAL(15,4) NULL,
    ADD COLUMN IF NOT EXISTS ValorVoltaReferencial DECIMAL(15,4) NULL,
    ADD UNIQUE KEY IF NOT EXISTS UK_TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id);

-- A toll plaza's values per axle each way from a date on (the newest not after a date applies), and
-- the plazas charged at each toll point of a line, each once.
CREATE TABLE IF NOT EXISTS qbx.PracaPedagioItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    PracaPedagio_Id INT NOT NULL,
    ValorIda DECIMAL(15,4) NOT NULL DEFAULT 0,
    ValorVolta DECIMAL(15,4) NOT NULL DEFAULT 0,
    DataVigencia DATE NOT NULL,
    KEY IX_PracaPedagioItem_Praca (PracaPedagio_Id, DataVigencia)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LinhaPracaPedagioItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LinhaPracaPedagio_Id INT NOT NULL,
    PracaPedagio_Id INT NOT NULL,
    UNIQUE KEY UK_LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------------
-- The sections registry: a section's own columns, its intermediary-company history, its fee rules
-- (service fee, a fee per sales gateway and stretch type), the companies whose turnstiles serve
-- it, its link to the card product (the agency's token kept sealed) and its billing data on the
-- partner platform. ApiKey is kept here and written by no screen.
-- ---------------------------------------------------------------------------------------------
ALTER TABLE qbx.Seccionamento
    ADD COLUMN IF NOT EXISTS NomeUsual VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS ExpiraReserva INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS CodigoLojaTEF VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS Endereco VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Numero VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Bairro VARCHAR(60) NULL,
    ADD COLUMN IF NOT EXISTS CEP VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS Telefone1 VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS Telefone2 VARCHAR(20) NULL,
    ADD COLUMN IF NOT EXISTS eRodoviaria INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Caixa INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS RetaguardaGlobus INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DescontoAutorizado INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS eEmbarqueDesembarque INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Publico INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Informatizado INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DigitacaoCarroRequerida INT NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS CadRMD INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS BloquearVendaDinheiro INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Atendimento_SegSex VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Atendimento_Sabado VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Atendimento_Domingo VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS Atendimento_Feriado VARCHAR(100) NULL,
    ADD COLUMN IF NOT EXISTS CEEMCargas INT NULL,
    ADD COLUMN IF NOT EXISTS CodigoANTT INT NULL,
    ADD COLUMN IF NOT EXISTS CodigoInstalacaoANTT VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS Pessoa_Id_Emitente INT NULL,
    ADD COLUMN IF NOT EXISTS IntermediacaoAtiva INT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS IntermediacaoPercentagem DECIMAL(10,4) NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS IntermediacaoTipoTrecho VARCHAR(20) NULL DEFAULT 'Federal',
    ADD COLUMN IF NOT EXISTS IntermediacaoVigenciaDataInicial DATE NULL,
    ADD COLUMN IF NOT EXISTS IntermediacaoVigenciaDataFinal DATE NULL,
    ADD COLUMN IF NOT EXISTS IntermediacaoObservacao VARCHAR(255) NULL,
    ADD COLUMN IF NOT EXISTS GlobusCodigoParceiro VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS GlobusCodigoReferencia VARCHAR(30) NULL,
    ADD COLUMN IF NOT EXISTS Observacao TEXT NULL,
    ADD COLUMN IF NOT EXISTS ApiKey VARCHAR(100) NULL,
    ADD KEY IF NOT EXISTS IX_Seccionamento_GlobusCodigoReferencia (GlobusCodigoReferencia);

-- The issuing company of a section over time (the newest row is the current one), stamped with the
-- section's local time.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoAgenciadora (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Pessoa_Id_Empresa INT NOT NULL,
    Usuario_Id INT NULL,
    DataHoraRegistro DATETIME NULL,
    DataHoraAtualizacao DATETIME NULL,
    KEY IX_SeccionamentoAgenciadora_Seccionamento (Seccionamento_Id),
    CONSTRAINT FK_SeccionamentoAgenciadora_Seccionamento FOREIGN KEY (Seccionamento_Id) REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

-- The section's service fee: one row at most per section.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoTaxaServico (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Ativo SMALLINT NOT NULL DEFAULT 0,
    TaxaServicoPercentagem DECIMAL(10,4) NOT NULL DEFAULT 0,
    Trecho VARCHAR(10) NOT NULL DEFAULT 'Ambos',
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    DataHoraAtualizacao DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    UNIQUE KEY UK_SeccionamentoTaxaServico_Seccionamento (Seccionamento_Id),
    CONSTRAINT FK_SeccionamentoTaxaServico_Seccionamento FOREIGN KEY (Seccionamento_Id) REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

-- The administrative fee per sales gateway and stretch type ("Ambos" overlaps both); Habilitado -1
-- is not yet decided.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoTaxaAdministrativa (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Gateway_Id INT NOT NULL,
    Habilitado SMALLINT NOT NULL DEFAULT -1,
    TipoTrecho VARCHAR(10) NOT NULL DEFAULT 'Ambos',
    TipoValor VARCHAR(15) NOT NULL DEFAULT 'Porcentagem',
    Valor DECIMAL(15,4) NOT NULL DEFAULT 0,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    DataHoraAlteracao DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    KEY IX_SeccionamentoTaxaAdministrativa_Gateway (Seccionamento_Id, Gateway_Id),
    CONSTRAINT FK_SeccionamentoTaxaAdministrativa_Seccionamento FOREIGN KEY (Seccionamento_Id)
        REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

-- The companies whose turnstiles serve the section; a link is never deleted (Ativo 0 ends it) and a
-- company has one active link per section.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoCatracaEletronica (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    PessoaEmpresa_Id INT NOT NULL,
    Ativo SMALLINT NOT NULL DEFAULT 1,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    DataHoraAtualizacao DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    EmpresaAtiva INT AS (IF(Ativo = 1, PessoaEmpresa_Id, NULL)) PERSISTENT,
    UNIQUE KEY UK_SeccionamentoCatracaEletronica_Ativa (Seccionamento_Id, EmpresaAtiva),
    CONSTRAINT FK_SeccionamentoCatracaEletronica_Seccionamento FOREIGN KEY (Seccionamento_Id)
        REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

-- The card product's link of an outsourced agency: its responsible company and access token (sealed
-- under the installation's token key, never in clear), one row per section.
ALTER TABLE qbx.SeccionamentoCartaoKycard
    ADD COLUMN IF NOT EXISTS Pessoa_Id INT NULL,
    ADD COLUMN IF NOT EXISTS Token TEXT NULL,
    ADD COLUMN IF NOT EXISTS DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    ADD COLUMN IF NOT EXISTS DataHoraAlteracao DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    ADD UNIQUE KEY IF NOT EXISTS UK_SeccionamentoCartaoKycard_Seccionamento (Seccionamento_Id),
    ADD CONSTRAINT FK_SeccionamentoCartaoKycard_Seccionamento FOREIGN KEY IF NOT EXISTS (Seccionamento_Id)
        REFERENCES qbx.Seccionamento (Id);

-- The section's billing data on the partner platform, one row per section.
CREATE TABLE IF NOT EXISTS qbx.SeccionamentoOrvita (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Seccionamento_Id INT NOT NULL,
    Codigo VARCHAR(60) NULL,
    Email VARCHAR(150) NULL,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    DataHoraAlteracao DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    UNIQUE KEY UK_SeccionamentoOrvita_Seccionamento (Seccionamento_Id),
    CONSTRAINT FK_SeccionamentoOrvita_Seccionamento FOREIGN KEY (Seccionamento_Id) REFERENCES qbx.Seccionamento (Id)
) ENGINE=InnoDB;

-- The lines of a line group, each line once per group; a group or a line still listed is kept.
CREATE TABLE IF NOT EXISTS qbx.GrupoLinhaItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    GrupoLinha_Id INT NOT NULL,
    Linha_Id INT NOT NULL,
    UNIQUE KEY UK_GrupoLinhaItem_Linha (GrupoLinha_Id, Linha_Id),
    KEY IX_GrupoLinhaItem_Linha (Linha_Id),
    CONSTRAINT FK_GrupoLinhaItem_GrupoLinha FOREIGN KEY (GrupoLinha_Id) REFERENCES qbx.GrupoLinha (Id),
    CONSTRAINT FK_GrupoLinhaItem_Linha FOREIGN KEY (Linha_Id) REFERENCES qbx.Linha (Id)
) ENGINE=InnoDB;

-- The vehicles of a vehicle group (a vehicle may stand in it more than once).
CREATE TABLE IF NOT EXISTS qbx.GrupoVeiculoItem (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    GrupoVeiculo_Id INT NOT NULL,
    Veiculo_Id INT NOT NULL,
    KEY IX_GrupoVeiculoItem_Grupo (GrupoVeiculo_Id),
    KEY IX_GrupoVeiculoItem_Veiculo (Veiculo_Id),
    CONSTRAINT FK_GrupoVeiculoItem_GrupoVeiculo FOREIGN KEY (GrupoVeiculo_Id) REFERENCES qbx.GrupoVeiculo (Id),
    CONSTRAINT FK_GrupoVeiculoItem_Veiculo FOREIGN KEY (Veiculo_Id) REFERENCES qbx.Veiculo (Id)
) ENGINE=InnoDB;

INSERT INTO qbx.TraducaoFK (Chave, Mestre, Detalhe)
SELECT v.Chave, v.Mestre, v.Detalhe
FROM (SELECT 'FK_GrupoLinhaItem_GrupoLinha' AS Chave, 'Grupo de linhas' AS Mestre, 'Linhas do grupo' AS Detalhe
      UNION ALL SELECT 'FK_GrupoLinhaItem_Linha', 'Linha', 'Grupos de linhas'
      UNION ALL SELECT 'FK_GrupoVeiculoItem_GrupoVeiculo', 'Grupo de veículos', 'Veículos do grupo'
      UNION ALL SELECT 'FK_GrupoVeiculoItem_Veiculo', 'Veículo', 'Grupos de veículos') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TraducaoFK t WHERE t.Chave = v.Chave);

-- The reasons a special trip is contracted for.
CREATE TABLE IF NOT EXISTS qbx.ViagemEspecialMotivo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;

-- The card-terminal (TEF) code tables: networks, card brands, groups and subgroups, each a code
-- and a description.
CREATE TABLE IF NOT EXISTS qbx.RedeTEF (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Codigo VARCHAR(20) NOT NULL,
    Descricao VARCHAR(100) NOT NULL
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS qbx.BandeiraTEF LIKE qbx.RedeTEF;
CREATE TABLE IF NOT EXISTS qbx.GrupoTEF LIKE qbx.RedeTEF;
CREATE TABLE IF NOT EXISTS qbx.SubGrupoTEF LIKE qbx.RedeTEF;

-- ---------------------------------------------------------------------------------------------
-- The line registry's last pages: when a line resource last changed (kept by the database), the
-- special itineraries of a line for the regulator's monitoring (one per pair of ends, stamped by
-- the database with who wrote it last), and the other lines whose seats a line may use at the
-- same time on a stretch.
-- ---------------------------------------------------------------------------------------------
ALTER TABLE qbx.LinhaRecurso
    ADD COLUMN IF NOT EXISTS DataHoraAlteracao DATETIME NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP;

CREATE TABLE IF NOT EXISTS qbx.LinhaItinerarioMonitriip (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    Usuario_Id INT NOT NULL,
    Seccionamento_Id_Inicial INT NOT NULL,
    Seccionamento_Id_Final INT NOT NULL,
    Ativa INT NOT NULL DEFAULT 1,
    DataHoraRegistro DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    DataHoraAtualizacao DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    UNIQUE KEY UK_LinhaItinerarioMonitriip (Linha_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final),
    CONSTRAINT FK_LinhaItinerarioMonitriip_Linha FOREIGN KEY (Linha_Id) REFERENCES qbx.Linha (Id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS qbx.LinhaAproveitamentoSimultaneo (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Linha_Id INT NOT NULL,
    LinhaSimultanea_Id INT NOT NULL,
    SeccionamentoOrigem_Id INT NOT NULL,
    SeccionamentoDestino_Id INT NOT NULL,
    Ativo INT NOT NULL DEFAULT 1,
    KEY IX_LinhaAproveitamentoSimultaneo_Linha (Linha_Id),
    CONSTRAINT FK_LinhaAproveitamentoSimultaneo_Linha FOREIGN KEY (Linha_Id) REFERENCES qbx.Linha (Id),
    CONSTRAINT FK_LinhaAproveitamentoSimultaneo_Simultanea FOREIGN KEY (LinhaSimultanea_Id) REFERENCES qbx.Linha (Id)
) ENGINE=InnoDB;

-- A ticket type whose tickets may not change holder.
ALTER TABLE qbx.TipoBilhete
    ADD COLUMN IF NOT EXISTS Intransferivel SMALLINT NOT NULL DEFAULT 0;

-- The toll of each journey between two sections of a line as the fare look-up charges it, before
-- the authority's index: from DataVigencia until the line's next row of the same two sections (no
-- row, no toll). Kept by the triggers of the toll points, their plazas, the plazas' values and the
-- line's places (db/routines, Proc_AtualizarPedagioTrecho); worked out the same way as
-- Func_ConsPedagioTrecho, which a sale would otherwise run for every fare.
CREATE TABLE IF NOT EXISTS qbx.PedagioTrecho (
    Linha_Id INT NOT NULL,
    SeccionamentoEmbarque_Id INT NOT NULL,
    SeccionamentoDesembarque_Id INT NOT NULL,
    DataVigencia DATE NOT NULL,
    Pedagio DECIMAL(20,4) NOT NULL,
    PRIMARY KEY (Linha_Id, SeccionamentoEmbarque_Id, SeccionamentoDesembarque_Id, DataVigencia)
) ENGINE=InnoDB;

-- Until when each kept toll is in force: the date of the next row of the same two sections
-- (excluded; NULL for the last), so that the sale reads its toll by a join on the date.
ALTER TABLE qbx.PedagioTrecho
    ADD COLUMN IF NOT EXISTS Fim DATE NULL;

-- The kilometres of a stop of an itinerary in a direction, read from the key alone by the km per
-- schedule statement (the unique key leads to the row).
ALTER TABLE qbx.LinhaKmTempo
    ADD KEY IF NOT EXISTS IX_LinhaKmTempo_Km (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, KmTotal);
