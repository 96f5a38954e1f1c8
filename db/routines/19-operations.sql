-- The routines the operational and sales statements call inside their SQL. Each is written once;
-- this table says where, so that a statement written later finds it rather than writing another.
--
-- | routine                                   | arguments                                            | result            | file                      |
-- |-------------------------------------------|------------------------------------------------------|-------------------|---------------------------|
-- | Func_ViagemOk                             | trip, 4 x NULL, 0, cancelled, blocked, concluded, 0  | counts (bool)     | 09-trips.sql              |
-- | Func_ViagemDescricao                      | trip                                                 | text              | 09-trips.sql              |
-- | Func_ViagemKmTotal                        | trip                                                 | km, first to last | 08-schedules.sql          |
-- | Func_ViagemKmTotal_Seccionamento          | trip, section                                        | km to the section | 09-trips.sql              |
-- | Func_ViagemQtdPoltrona                    | trip                                                 | seats             | 09-trips.sql              |
-- | Func_ViagemVeiculo_Descricao              | 1, trip, minutes from the start                      | text              | 09-trips.sql              |
-- | Func_HorarioDescricao                     | schedule                                             | text              | 08-schedules.sql          |
-- | Func_LinhaKmPercurso                      | line code, section code, direction                   | km                | 08-schedules.sql          |
-- | Func_LinhaDescricao                       | line code                                            | text              | 06-network.sql            |
-- | Func_FusoSeccPadrao, Func_HoraLocalSecc,  | section, time                                        | minutes, time     | 06-network.sql            |
-- |   Func_HoraPadraoSecc                     |                                                      |                   |                           |
-- | Func_ViagemItemKm                         | trip stop, commercial                                | km of the stop    | here                      |
-- | Func_ViagemKm                             | trip, commercial                                     | km                | here                      |
-- | Func_ViagemKmMotorista                    | trip, driver person, commercial                      | km                | here                      |
-- | Func_ViagemKmVeiculo                      | trip, outsourced 0/1, commercial                     | km                | here                      |
-- | Func_ViagemVizoPoltrona_CategoriaLista    | trip                                                 | categories text   | here                      |
-- | View_ViagemItem                           | per trip stop: active, kind, entry required, km      | rows              | 09-trips.sql              |
-- | Func_ViagemChegadaPadrao,                 | trip, minutes from the start (section for local)     | time              | 09-trips.sql              |
-- |   Func_ViagemPrevChegada/PrevSaida        |                                                      |                   |                           |
-- | Func_ViagemItem                           | trip, section                                        | trip stop         | here                      |
-- | Func_ViagemChegadaLocal                   | trip, section                                        | local time        | here                      |
-- | Func_HorarioChegadaPadrao                 | date, schedule, section                              | standard time     | here                      |
-- | Func_ViagemTempoTotal                     | trip, section or NULL                                | minutes           | here                      |
-- | Func_ViagemTempoParada                    | trip, planned 1/0                                    | minutes           | here                      |
-- | Func_ViagemTempoTotalParadaTrecho         | trip, from, to (TempoTotal), planned 1/0             | minutes           | here                      |
-- | Func_ViagemOrigemDestinoReal              | trip, origin 1/0                                     | section code      | here                      |
-- | Func_ViagemQtdPoltronaTrecho              | trip, section                                        | seats             | here                      |
-- | Func_CalcularTempoAntecedenciaCompras     | "Mínima"/"Média"/"Máxima", line, direction, dates,  | text              | here                      |
-- |                                           |   time                                               |                   |                           |
-- | Func_QtdPassagemVendida                   | company, agency, line, type, 2 dates, 2 flags        | tickets           | 20-sales.sql              |
-- | Func_ReceitaPassagemVendida               | the same, fee, toll, discounts flags                 | money             | 20-sales.sql              |
-- | SP_RELATORIO_ENVIO_VENDAS                 | first, last sale date                                | rows in its table | here                      |
--
-- Still to be written by the statements that call them (here, unless the table above names a
-- file): Func_ConsTarifa, Func_ConsTarifaAdicional, Func_ConsTarifaSeguro, Func_ConsDesconto.
--
-- Commercial kilometres run along the line's stops (LinhaKmTempo.KmPercurso); operational ones
-- carry the detours (LinhaKmTempo.KmTotal).

-- The kilometre position of a trip's stop on its line's itinerary in the schedule's direction;
-- NULL when the itinerary does not carry it.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemItemKm(pViagemItem_Id INT, pComercial BOOL) RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT IF(pComercial, LinhaKmTempo.KmPercurso, LinhaKmTempo.KmTotal)
          FROM qbx.ViagemItem
          JOIN qbx.Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
               AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
         WHERE ViagemItem.Id = pViagemItem_Id
         ORDER BY ItinerarioLinhaRota.Id
         LIMIT 1);

-- A trip's kilometres from its first to its last active stop, commercial or operational; 0 for a
-- trip without stops on its itinerary.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemKm(pViagem_Id INT, pComercial BOOL) RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL(IF(pComercial, qbx.Func_ViagemKmTotal(pViagem_Id), (
        SELECT MAX(LinhaKmTempo.KmTotal) - MIN(LinhaKmTempo.KmTotal)
          FROM qbx.Viagem
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN qbx.ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
               AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
         WHERE Viagem.Id = pViagem_Id)), 0);

-- The kilometres of a trip that a driver drove: each of the driver's stretches on it that was not
-- cancelled, from its first stop to its last (its cancelled end, when it was cut short).
CREATE OR REPLACE FUNCTION qbx.Func_ViagemKmMotorista(pViagem_Id INT, pPessoa_Id INT, pComercial BOOL)
    RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT SUM(ABS(qbx.Func_ViagemItemKm(IFNULL(ViagemMotorista.ViagemItem_Id_DestinoCancel,
                                                      ViagemMotorista.ViagemItem_Id_Destino), pComercial)
                       - qbx.Func_ViagemItemKm(ViagemMotorista.ViagemItem_Id_Origem, pComercial)))
          FROM qbx.ViagemItem
          JOIN qbx.ViagemMotorista ON ViagemMotorista.ViagemItem_Id_Origem = ViagemItem.Id
          LEFT JOIN qbx.ViagemMotoristaCancel ON ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id
         WHERE ViagemItem.Viagem_Id = pViagem_Id
           AND ViagemMotorista.Pessoa_Id_Motorista = pPessoa_Id
           AND ViagemMotoristaCancel.Id IS NULL), 0);

-- The kilometres of a trip run by own (0) or outsourced (1) coaches: each coach that was not
-- cancelled runs from the stop it was put on to the stop where the next one was, or to the trip's
-- last active stop.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemKmVeiculo(pViagem_Id INT, pTerceirizado INT, pComercial BOOL)
    RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT SUM(ABS(qbx.Func_ViagemItemKm(IFNULL(
                   (SELECT Proximo.Id
                      FROM qbx.ViagemVeiculo AS Seguinte
                      JOIN qbx.ViagemItem AS Proximo ON Proximo.Id = Seguinte.ViagemItem_Id
                      LEFT JOIN qbx.ViagemVeiculoCancel AS SeguinteCancel ON SeguinteCancel.ViagemVeiculo_Id = Seguinte.Id
                     WHERE Proximo.Viagem_Id = pViagem_Id AND SeguinteCancel.Id IS NULL
                       AND Proximo.TempoTotal > ViagemItem.TempoTotal
                     ORDER BY Proximo.TempoTotal, Proximo.Id LIMIT 1),
                   (SELECT Ultimo.Id FROM qbx.ViagemItem AS Ultimo
                     WHERE Ultimo.Viagem_Id = pViagem_Id AND Ultimo.Ativa = 1
                     ORDER BY Ultimo.TempoTotal DESC, Ultimo.Id DESC LIMIT 1)), pComercial)
                       - qbx.Func_ViagemItemKm(ViagemItem.Id, pComercial)))
          FROM qbx.ViagemItem
          JOIN qbx.ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
          JOIN qbx.Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          LEFT JOIN qbx.ViagemVeiculoCancel ON ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id
         WHERE ViagemItem.Viagem_Id = pViagem_Id
           AND ViagemVeiculoCancel.Id IS NULL
           AND Veiculo.Terceirizado = pTerceirizado), 0);

-- The vehicle categories of a trip's seat map (its own, else its schedule's), comma-separated.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemVizoPoltrona_CategoriaLista(pViagem_Id INT) RETURNS VARCHAR(255)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT qbx.Func_ViagemVizoPoltrona_Categoria(IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id))
              FROM qbx.Viagem
              JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
             WHERE Viagem.Id = pViagem_Id);

-- ---- Trip times: planned minutes of a trip's stops and the vehicle-in-transit entries typed
-- there, in whole minutes (seconds divided by 60, the fraction cut off). The expected moments
-- themselves are Func_ViagemChegadaPadrao and its local forms (09-trips.sql).

-- The trip's stop at a section: its active item first, then the first by TempoTotal.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemItem(pViagem_Id INT, pSeccionamento_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT ViagemItem.Id
              FROM qbx.ViagemItem
              JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
             WHERE ViagemItem.Viagem_Id = pViagem_Id AND ComplementoRota.Seccionamento_Id = pSeccionamento_Id
             ORDER BY ViagemItem.Ativa DESC, ViagemItem.TempoTotal, ViagemItem.Id
             LIMIT 1);

-- The planned local arrival of a trip at a section (its first active stop there); NULL when the
-- section is no active stop of the trip.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemChegadaLocal(pViagem_Id INT, pSeccionamento_Id INT) RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT IF(vTempo IS NULL, NULL, qbx.Func_ViagemPrevChegada(pViagem_Id, pSeccionamento_Id, vTempo))
              FROM (SELECT qbx.Func_ViagemItem_TempoTotal(pViagem_Id, pSeccionamento_Id) AS vTempo) AS t);

-- The planned moment of a schedule's departure on a date at a section, on the standard clock: the
-- departure at the reference section (the line's origin without one) taken to the standard clock,
-- plus the line's running minutes to the section in force on the date. NULL when it is no stop.
CREATE OR REPLACE FUNCTION qbx.Func_HorarioChegadaPadrao(pData DATE, pHorario_Id INT, pSeccionamento_Id INT)
    RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT TIMESTAMPADD(MINUTE, qbx.Func_PartidaMinutos(0, Horario.Id, pData, Seccionamento.Codigo, 1),
                            qbx.Func_HoraPadraoSecc(IFNULL(Horario.Seccionamento_Id_Referencia,
                                                           Linha.SeccionamentoOrigem_Id),
                                                    TIMESTAMP(pData, Horario.HoraSaida)))
          FROM qbx.Horario
          JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
          JOIN qbx.Seccionamento ON Seccionamento.Id = pSeccionamento_Id
         WHERE Horario.Id = pHorario_Id);

-- A trip's planned running minutes from its first active stop to its last one, or to the section
-- given (its first active stop there); NULL for a trip without active stops.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemTempoTotal(pViagem_Id INT, pSeccionamento_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT IF(pSeccionamento_Id IS NULL, MAX(ViagemItem.TempoTotal),
                      MIN(IF(ComplementoRota.Seccionamento_Id = pSeccionamento_Id, ViagemItem.TempoTotal, NULL)))
                   - MIN(ViagemItem.TempoTotal)
              FROM qbx.ViagemItem
              JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
             WHERE ViagemItem.Viagem_Id = pViagem_Id AND ViagemItem.Ativa = 1);

-- The stop minutes of a trip's active stops whose TempoTotal lies strictly between two points
-- (NULL: no bound): planned (pPrevisto 1, the stops' TempoParada) or typed (0, departure less
-- arrival of each entry, stops without both times counting nothing).
CREATE OR REPLACE FUNCTION qbx.Func_ViagemTempoTotalParadaTrecho(pViagem_Id INT, pInicio INT, pFim INT,
                                                                 pPrevisto INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT SUM(IF(pPrevisto = 1, IFNULL(ViagemItem.TempoParada, 0),
                      IFNULL(TIMESTAMPDIFF(SECOND, TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada),
                                           TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida)) DIV 60, 0)))
          FROM qbx.ViagemItem
          LEFT JOIN qbx.CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
         WHERE ViagemItem.Viagem_Id = pViagem_Id AND ViagemItem.Ativa = 1
           AND (pInicio IS NULL OR ViagemItem.TempoTotal > pInicio)
           AND (pFim IS NULL OR ViagemItem.TempoTotal < pFim)), 0);

-- Every active stop's stop minutes of a trip, planned (1) or typed (0).
CREATE OR REPLACE FUNCTION qbx.Func_ViagemTempoParada(pViagem_Id INT, pPrevisto INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN qbx.Func_ViagemTempoTotalParadaTrecho(pViagem_Id, NULL, NULL, pPrevisto);

-- The section code of a trip's first (pOrigem 1) or last (0) active stop, in the order of the
-- stops' running minutes; NULL for a trip without active stops.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemOrigemDestinoReal(pViagem_Id INT, pOrigem BOOL) RETURNS VARCHAR(10)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT Seccionamento.Codigo
          FROM qbx.ViagemItem
          JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemItem.Viagem_Id = pViagem_Id AND ViagemItem.Ativa = 1
         ORDER BY IF(pOrigem, ViagemItem.TempoTotal, -ViagemItem.TempoTotal), IF(pOrigem, ViagemItem.Id, -ViagemItem.Id)
         LIMIT 1);

-- The seats a trip offers from a section on: those of its seat map (Func_ViagemQtdPoltrona) when
-- the section is one of its active stops, else 0.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemQtdPoltronaTrecho(pViagem_Id INT, pSeccionamento_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IF(EXISTS(SELECT 1
                       FROM qbx.ViagemItem
                       JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                      WHERE ViagemItem.Viagem_Id = pViagem_Id AND ViagemItem.Ativa = 1
                        AND ComplementoRota.Seccionamento_Id = pSeccionamento_Id),
              qbx.Func_ViagemQtdPoltrona(pViagem_Id), 0);

-- How long before the departure the valid tickets of a line, direction ("Ida"/"Volta") and
-- departure time (NULL: any) of a period were bought, the shortest, average or longest
-- ("Mínima", "Média", "Máxima") as "D dia(s) HH:MM"; NULL when no ticket has its sale date. The
-- sale is the ticket's sale date and time (none: the day's start).
CREATE OR REPLACE FUNCTION qbx.Func_CalcularTempoAntecedenciaCompras(pTipo VARCHAR(10), pLinha VARCHAR(10),
                                                                    pSentido VARCHAR(10), pDataInicial DATE,
                                                                    pDataFinal DATE, pHora TIME) RETURNS VARCHAR(25)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT IF(Minutos IS NULL, NULL,
                  CONCAT(Minutos DIV 1440, IF(Minutos DIV 1440 = 1, ' dia ', ' dias '),
                         LPAD((Minutos MOD 1440) DIV 60, 2, '0'), ':', LPAD(Minutos MOD 60, 2, '0')))
          FROM (SELECT ROUND(CASE pTipo WHEN 'Mínima' THEN MIN(Antecedencia)
                                        WHEN 'Máxima' THEN MAX(Antecedencia)
                                        ELSE AVG(Antecedencia) END) AS Minutos
                  FROM (SELECT GREATEST(TIMESTAMPDIFF(MINUTE, TIMESTAMP(Passagem.Venda, IFNULL(Passagem.Hora, '00:00')),
                                                      TIMESTAMP(Passagem.Saida, Passagem.HorInic)), 0) AS Antecedencia
                          FROM RoDaz.MVDQA50 AS Passagem
                         WHERE Passagem.CodLin = pLinha
                           AND Passagem.Sentido = IF(pSentido = 'Ida', '1', '2')
                           AND Passagem.Saida BETWEEN pDataInicial AND pDataFinal
                           AND (pHora IS NULL OR Passagem.HorInic = pHora)
                           AND Passagem.SitBilh = 'N'
                           AND Passagem.TipoBilh NOT IN ('04', '08', '13', '24', '25', '27')
                           AND Passagem.Viagem IS NOT NULL AND Passagem.Venda IS NOT NULL) AS Compras) AS Tempo);

DELIMITER //

-- The tickets sold in the period (sale date) for the trips of schedules sent to the regulator's
-- trip monitoring, each matched to its trip by line, direction, departure date and time, with its
-- BP-e document when it has one. Rows in TEMP_RELATORIO_ENVIO_VENDAS, private to the session:
-- emptied rather than dropped, so the session keeps its compiled routines.
CREATE OR REPLACE PROCEDURE qbx.SP_RELATORIO_ENVIO_VENDAS(IN pDataInicial DATE, IN pDataFinal DATE)
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS TEMP_RELATORIO_ENVIO_VENDAS (
        Empresa_Codigo VARCHAR(5) NOT NULL,
        JaEnviada INT NOT NULL,
        id_viagem INT NOT NULL,
        id_horario INT NOT NULL,
        id_passagem INT NOT NULL,
        Modelo VARCHAR(10) NOT NULL,
        Serie VARCHAR(5) NOT NULL,
        dataemissao VARCHAR(10) NULL,
        horaemissao VARCHAR(8) NULL,
        bilhete_embarque VARCHAR(10) NOT NULL,
        bilhete_impresso VARCHAR(10) NULL,
        numero_servico_antigo INT NOT NULL,
        numero_servico_novo VARCHAR(20) NULL,
        orgao_concedente INT NULL,
        origem_emissao VARCHAR(10) NULL,
        tipo_viagem VARCHAR(3) NOT NULL,
        status VARCHAR(10) NOT NULL,
        data_viagem VARCHAR(10) NULL,
        hora_viagem VARCHAR(5) NULL,
        poltrona VARCHAR(2) NULL,
        tipo_servico VARCHAR(5) NULL,
        categoria_antt VARCHAR(5) NULL,
        linha_antt VARCHAR(30) NULL,
        origem_antt VARCHAR(10) NULL,
        destino_antt VARCHAR(10) NULL,
        motivo_desconto_antt VARCHAR(2) NULL,
        tarifa DECIMAL(12,2) NULL,
        desconto_percentual DECIMAL(7,2) NULL,
        aliquota_icms DECIMAL(10,4) NULL,
        pedagio DECIMAL(12,2) NULL,
        taxa_embarque DECIMAL(12,2) NULL,
        valor_total DECIMAL(12,2) NULL,
        passageiro_nome VARCHAR(100) NULL,
        passageiro_documento VARCHAR(30) NULL,
        passageiro_telefone VARCHAR(20) NULL,
        Autorizado INT NOT NULL,
        chave_bpe VARCHAR(44) NULL,
        numero_bpe INT NULL,
        numero_serie INT NULL);
    DELETE FROM TEMP_RELATORIO_ENVIO_VENDAS;
    INSERT INTO TEMP_RELATORIO_ENVIO_VENDAS
    SELECT Passagem.Codigo, 0, Viagem.Id, Horario.Id, Passagem.Id, Passagem.Modelo, Passagem.Serie,
           DATE_FORMAT(Passagem.Venda, '%Y-%m-%d'),
           TIME_FORMAT(IFNULL(TIME(Doc.DataHoraEmissao), Operacao.HoraRegistro), '%H:%i:%s'),
           Passagem.Bilhete, IFNULL(LPAD(Produto.Numero, 10, '0'), Passagem.Bilhete),
           Viagem.Id, CONCAT(Horario.Id, IFNULL(Passagem.Categ, '')), Linha.PoderConcedente_Id, Passagem.CodAgExt,
           IF(Viagem.Tipo = 'Normal', '00', CONCAT('0', IFNULL(ViagemExtra.Sequencial, 1))),
           CASE Passagem.SitBilh WHEN 'C' THEN 'Cancelada' WHEN 'D' THEN 'Devolvida' ELSE 'Ativo' END,
           DATE_FORMAT(Passagem.Saida, '%Y-%m-%d'), DATE_FORMAT(Passagem.HorInic, '%H:%i'), Passagem.Poltrona,
           Passagem.Categ, Passagem.Categ,
           (SELECT REPLACE(IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo), '-', '')
              FROM qbx.PrefixoLinha
              JOIN qbx.VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
              JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
             WHERE PrefixoLinha.Linha_Id = Linha.Id AND TipoVeiculo.CategoriaZVD = Passagem.Categ
             ORDER BY PrefixoLinha.Id LIMIT 1),
           IFNULL(Passagem.CodEmb, Passagem.CodOrig), IFNULL(Passagem.Desemb, Passagem.CodDes), Passagem.TipoBilh,
           Passagem.Tarifa, NULL, Complemento.ICMSPercentagem, Passagem.Pedagio, Passagem.TaxaEmb,
           IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
               + IFNULL(Passagem.TaxaEmb, 0) + IFNULL(Passagem.Balsa, 0),
           Passagem.NomePass, Passagem.NumDoc, Passagem.Fone,
           IF(Doc.Situacao = 'AUTORIZADO', 1, 0), Chave.Chave, Chave.Numero, Chave.Serie
      FROM RoDaz.MVDQA50 AS Passagem
      LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
      -- The trip the ticket was sold for, else the departure's normal trip before its extras, so
      -- that an extra leaving at the same time does not list the ticket twice.
      JOIN qbx.Viagem ON Viagem.Id = IFNULL(Complemento.Viagem_Id,
               (SELECT Partida.Id
                  FROM qbx.Viagem AS Partida
                  JOIN qbx.Horario AS HorarioPartida ON HorarioPartida.Id = Partida.Horario_Id
                  JOIN qbx.Linha AS LinhaPartida ON LinhaPartida.Id = HorarioPartida.Linha_Id
                 WHERE LinhaPartida.Codigo = Passagem.CodLin
                   AND HorarioPartida.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
                   AND Partida.DataSaida = Passagem.Saida AND Partida.HoraSaida = Passagem.HorInic
                   AND Partida.Confirmado = 1
                 ORDER BY Partida.Tipo <> 'Normal', Partida.Id LIMIT 1))
                     AND Viagem.Confirmado = 1
      JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id AND Horario.EnviarMonitriip = 1
      JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
      JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
      LEFT JOIN qbx.ViagemExtra ON ViagemExtra.Viagem_Id = Viagem.Id
      LEFT JOIN qbx.VendaItem ON VendaItem.Id = (SELECT MIN(Item.Id) FROM qbx.VendaItem AS Item
                                                  WHERE Item.MVDQA50_Id = Passagem.Id)
      LEFT JOIN qbx.Venda AS Operacao ON Operacao.Id = VendaItem.Venda_Id
      LEFT JOIN qbx.ProdutoIndividual AS Produto ON Produto.Id = VendaItem.ProdutoIndividual_Id
      LEFT JOIN qbx.VendaItemBPe ON VendaItemBPe.Id = (SELECT MAX(ItemBPe.Id) FROM qbx.VendaItemBPe AS ItemBPe
                                                        WHERE ItemBPe.MVDQA50_Id = Passagem.Id)
      LEFT JOIN BPe.BPe AS Doc ON Doc.Id = VendaItemBPe.BPe_Id
      LEFT JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
     WHERE Passagem.Venda >= pDataInicial AND Passagem.Venda <= pDataFinal
     ORDER BY Passagem.Venda, Viagem.Id, Passagem.Poltrona, Passagem.Id;
END //

DELIMITER ;
