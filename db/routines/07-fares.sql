-- The vehicle categories a seat map offers, comma-separated, in the order of their first seats.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemVizoPoltrona_Categoria(pVizoPoltrona_Id INT) RETURNS VARCHAR(255)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT GROUP_CONCAT(Categoria.CategoriaZVD ORDER BY Categoria.Primeira SEPARATOR ',')
        FROM (SELECT TipoVeiculo.CategoriaZVD, MIN(VizoPoltronaTipoVeiculo.PoltronaInicial) AS Primeira
              FROM qbx.VizoPoltronaTipoVeiculo
              JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VizoPoltronaTipoVeiculo.TipoVeiculo_Id
              WHERE VizoPoltronaTipoVeiculo.VizoPoltrona_Id = pVizoPoltrona_Id
              GROUP BY TipoVeiculo.CategoriaZVD) AS Categoria);

DELIMITER //

-- The fare of a stretch of a line for a vehicle type on an operation date (table TarifaTrecho).
-- When the line has none and the state-line search is on, a stretch inside one state takes the
-- fare of another line whose origin and destination lie in that state. Leaves one row in
-- Proc_ConsTarifa: Mensagem "OK" with the fare's parts, or the reason in Mensagem.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifa(
    IN pLinha VARCHAR(10), IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10), IN pEmbarque VARCHAR(10),
    IN pDesembarque VARCHAR(10), IN pTipoVeiculo INT, IN pDataOperacao DATE, IN pBuscarLinhaEstadual INT,
    IN pBuscarTarifaAdicional INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vTarifa_Id INT DEFAULT NULL;
    DROP TEMPORARY TABLE IF EXISTS Proc_ConsTarifa;
    CREATE TEMPORARY TABLE Proc_ConsTarifa (
        Mensagem VARCHAR(255) NULL,
        Linha VARCHAR(10) NULL,
        TarifaCalc DECIMAL(12,2) NULL,
        Tarifa DECIMAL(12,2) NULL,
        TarifaReferencial DECIMAL(12,2) NULL,
        Seguro DECIMAL(12,2) NULL,
        TaxaEmbarque DECIMAL(12,2) NULL,
        Adicional DECIMAL(12,2) NULL,
        Pedagio DECIMAL(12,2) NULL,
        DescontoRecurso DECIMAL(12,2) NULL,
        KmTotal DECIMAL(12,2) NULL,
        KmRecurso DECIMAL(12,2) NULL,
        TarifaAntesDoRecurso DECIMAL(12,2) NULL,
        TipoRecurso VARCHAR(30) NULL);

    SET vTarifa_Id = (
        SELECT TarifaTrecho.Id
        FROM qbx.TarifaTrecho
        JOIN qbx.Linha ON Linha.Id = TarifaTrecho.Linha_Id
        JOIN qbx.Seccionamento AS Embarque ON Embarque.Id = TarifaTrecho.Seccionamento_Id_Embarque
        JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Id = TarifaTrecho.Seccionamento_Id_Desembarque
        WHERE Linha.Codigo = pLinha AND Embarque.Codigo = pEmbarque AND Desembarque.Codigo = pDesembarque
          AND (TarifaTrecho.TipoVeiculo_Id = pTipoVeiculo OR TarifaTrecho.TipoVeiculo_Id IS NULL)
          AND TarifaTrecho.DataInicial <= pDataOperacao
        ORDER BY TarifaTrecho.TipoVeiculo_Id IS NULL, TarifaTrecho.DataInicial DESC, TarifaTrecho.Id DESC
        LIMIT 1);

    IF vTarifa_Id IS NULL AND pBuscarLinhaEstadual = 1 AND qbx.Func_VerificaTrechoEstadual(pEmbarque, pDesembarque) = 1 THEN
        SET vTarifa_Id = (
            SELECT TarifaTrecho.Id
            FROM qbx.TarifaTrecho
            JOIN qbx.Linha ON Linha.Id = TarifaTrecho.Linha_Id
            JOIN qbx.Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
            JOIN qbx.Localidade AS LocOrigem ON LocOrigem.Id = LinhaOrigem.Localidade_Id
            JOIN qbx.Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
            JOIN qbx.Localidade AS LocDestino ON LocDestino.Id = LinhaDestino.Localidade_Id
            JOIN qbx.Seccionamento AS Embarque ON Embarque.Id = TarifaTrecho.Seccionamento_Id_Embarque
            JOIN qbx.Localidade AS LocEmbarque ON LocEmbarque.Id = Embarque.Localidade_Id
            JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Id = TarifaTrecho.Seccionamento_Id_Desembarque
            WHERE Linha.Codigo <> pLinha AND Embarque.Codigo = pEmbarque AND Desembarque.Codigo = pDesembarque
              AND LocOrigem.UF_Id = LocDestino.UF_Id AND LocOrigem.UF_Id = LocEmbarque.UF_Id
              AND (TarifaTrecho.TipoVeiculo_Id = pTipoVeiculo OR TarifaTrecho.TipoVeiculo_Id IS NULL)
              AND TarifaTrecho.DataInicial <= pDataOperacao
            ORDER BY TarifaTrecho.TipoVeiculo_Id IS NULL, Linha.Codigo, TarifaTrecho.DataInicial DESC, TarifaTrecho.Id DESC
            LIMIT 1);
    END IF;

    IF vTarifa_Id IS NULL THEN
        INSERT INTO Proc_ConsTarifa (Mensagem)
        VALUES (CONCAT('Tarifa não cadastrada para o trecho ', IFNULL(pEmbarque, ''), ' x ', IFNULL(pDesembarque, ''),
                       ' da linha ', IFNULL(pLinha, ''), '.'));
    ELSE
        INSERT INTO Proc_ConsTarifa
        SELECT 'OK', Linha.Codigo, TarifaTrecho.Tarifa, TarifaTrecho.Tarifa, TarifaTrecho.TarifaReferencial,
               TarifaTrecho.Seguro, TarifaTrecho.TaxaEmbarque, TarifaTrecho.Adicional, TarifaTrecho.Pedagio,
               TarifaTrecho.DescontoRecurso, TarifaTrecho.KmTotal, TarifaTrecho.KmRecurso,
               TarifaTrecho.Tarifa + TarifaTrecho.DescontoRecurso, TarifaTrecho.TipoRecurso
        FROM qbx.TarifaTrecho
        JOIN qbx.Linha ON Linha.Id = TarifaTrecho.Linha_Id
        WHERE TarifaTrecho.Id = vTarifa_Id;
    END IF;
END //

-- The add-ons of a stretch of a line for a vehicle type on a date: per kind of add-on, the
-- newest row not later than the date (a row of the vehicle type before one for every type).
-- Rows (Id of the kind, Descricao, Valor) in Proc_ConsTarifaAdicional, in the kinds' order.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifaAdicional(
    IN pLinha VARCHAR(10), IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10), IN pTipoVeiculo INT,
    IN pDataOperacao DATE)
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS Proc_ConsTarifaAdicional;
    CREATE TEMPORARY TABLE Proc_ConsTarifaAdicional (
        Ordem INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
        Id INT NOT NULL,
        Descricao VARCHAR(100) NULL,
        Valor DECIMAL(12,2) NULL);
    INSERT INTO Proc_ConsTarifaAdicional (Id, Descricao, Valor)
    SELECT Escolhido.TipoAdicionalTarifa_Id, TipoAdicionalTarifa.Descricao, Escolhido.Valor
    FROM (SELECT TarifaAdicional.TipoAdicionalTarifa_Id, TarifaAdicional.Valor,
                 ROW_NUMBER() OVER (PARTITION BY TarifaAdicional.TipoAdicionalTarifa_Id
                                    ORDER BY TarifaAdicional.TipoVeiculo_Id IS NULL, TarifaAdicional.DataInicial DESC,
                                             TarifaAdicional.Id DESC) AS Posicao
          FROM qbx.TarifaAdicional
          JOIN qbx.Linha ON Linha.Id = TarifaAdicional.Linha_Id
          JOIN qbx.Seccionamento AS Embarque ON Embarque.Id = TarifaAdicional.Seccionamento_Id_Embarque
          JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Id = TarifaAdicional.Seccionamento_Id_Desembarque
          WHERE Linha.Codigo = pLinha AND Embarque.Codigo = pEmbarque AND Desembarque.Codigo = pDesembarque
            AND (TarifaAdicional.TipoVeiculo_Id = pTipoVeiculo OR TarifaAdicional.TipoVeiculo_Id IS NULL)
            AND TarifaAdicional.DataInicial <= pDataOperacao) AS Escolhido
    JOIN qbx.TipoAdicionalTarifa ON TipoAdicionalTarifa.Id = Escolhido.TipoAdicionalTarifa_Id
    WHERE Escolhido.Posicao = 1
    ORDER BY Escolhido.TipoAdicionalTarifa_Id;
END //

-- The rule of one kind ("Efetivo" or "Limite") that applies to a sale: a confirmed rule of that
-- kind, of the same e-commerce and connection exclusivity, whose line, vehicle-type and agency
-- lists admit the sale; a rule for combined sales only when no other applies, then the highest
-- percentage. At most one row in Proc_ConsDesconto, with the net and full values of the fare.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsDesconto(
    IN pDesconto_Tipo VARCHAR(20), IN pDataVenda DATE, IN pDataViagem DATE, IN pLinha_Codigo VARCHAR(10),
    IN pDataSaida DATE, IN pHoraSaida TIME, IN pHorario_Sentido VARCHAR(10), IN pOrigem_Codigo VARCHAR(10),
    IN pDestino_Codigo VARCHAR(10), IN pEmbarque_Codigo VARCHAR(10), IN pDesembarque_Codigo VARCHAR(10),
    IN pAgencia_Codigo VARCHAR(10), IN pTipoVeiculo_Id INT, IN pFuncionario_Id INT, IN pPoltrona INT,
    IN pTarifa DECIMAL(12,4), IN pExclusivoWEB INT, IN pExclusivoConexao INT, IN pTarifaParcial INT,
    IN pTipoAproveitamento VARCHAR(30))
    MODIFIES SQL DATA
BEGIN
    DECLARE vLinha_Id INT DEFAULT NULL;
    DECLARE vAgencia_Id INT DEFAULT NULL;
    SET vLinha_Id = (SELECT Id FROM qbx.Linha WHERE Codigo = pLinha_Codigo LIMIT 1);
    SET vAgencia_Id = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = pAgencia_Codigo LIMIT 1);
    DROP TEMPORARY TABLE IF EXISTS Proc_ConsDesconto;
    CREATE TEMPORARY TABLE Proc_ConsDesconto (
        Desconto_Id INT NULL,
        Desconto_Descricao VARCHAR(100) NULL,
        Desconto_Percentagem DECIMAL(10,4) NULL,
        Desconto_TipoTarifa VARCHAR(20) NULL,
        Desconto_MsgPassagem VARCHAR(100) NULL,
        Desconto_MsgVigencia VARCHAR(255) NULL,
        Desconto_ValorLiquido DECIMAL(12,2) NULL,
        Desconto_ValorCheio DECIMAL(12,2) NULL,
        Desconto_ValorTarifa DECIMAL(12,2) NULL,
        Desconto_Progressivo INT NULL,
        Desconto_VendaCasada INT NULL);
    INSERT INTO Proc_ConsDesconto
    SELECT Desconto.Id, Desconto.Descricao, Desconto.Percentagem, Desconto.TipoTarifa, Desconto.MsgPassagem, NULL,
           IF(Desconto.ValorTarifa > 0, Desconto.ValorTarifa,
              IFNULL(pTarifa, 0) - ROUND(IFNULL(pTarifa, 0) * Desconto.Percentagem / 100, 2)),
           IFNULL(pTarifa, 0), Desconto.ValorTarifa, Desconto.Progressivo, Desconto.VendaCasada
    FROM qbx.Desconto
    WHERE Desconto.Tipo = pDesconto_Tipo AND Desconto.Confirmado = 1
      AND Desconto.ExclusivoWEB = IFNULL(pExclusivoWEB, 0) AND Desconto.ExclusivoConexao = IFNULL(pExclusivoConexao, 0)
      AND NOT EXISTS(SELECT 1 FROM qbx.DescontoLinha AS L WHERE L.Desconto_Id = Desconto.Id AND L.Tipo = 'Exceção'
                         AND L.Linha_Id <=> vLinha_Id)
      AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoLinha AS L WHERE L.Desconto_Id = Desconto.Id AND L.Tipo <> 'Exceção')
           OR EXISTS(SELECT 1 FROM qbx.DescontoLinha AS L WHERE L.Desconto_Id = Desconto.Id AND L.Tipo <> 'Exceção'
                         AND L.Linha_Id <=> vLinha_Id))
      AND NOT EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS C WHERE C.Desconto_Id = Desconto.Id AND C.Tipo = 'Exceção'
                         AND C.TipoVeiculo_Id <=> pTipoVeiculo_Id)
      AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS C WHERE C.Desconto_Id = Desconto.Id AND C.Tipo <> 'Exceção')
           OR EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS C WHERE C.Desconto_Id = Desconto.Id AND C.Tipo <> 'Exceção'
                         AND C.TipoVeiculo_Id <=> pTipoVeiculo_Id))
      AND NOT EXISTS(SELECT 1 FROM qbx.DescontoAgencia AS A WHERE A.Desconto_Id = Desconto.Id AND A.Tipo = 'Exceção'
                         AND A.Seccionamento_Id_Agencia <=> vAgencia_Id)
      AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoAgencia AS A WHERE A.Desconto_Id = Desconto.Id AND A.Tipo <> 'Exceção')
           OR EXISTS(SELECT 1 FROM qbx.DescontoAgencia AS A WHERE A.Desconto_Id = Desconto.Id AND A.Tipo <> 'Exceção'
                         AND A.Seccionamento_Id_Agencia <=> vAgencia_Id))
    ORDER BY Desconto.VendaCasada, Desconto.Percentagem DESC, Desconto.ValorTarifa DESC, Desconto.Id DESC
    LIMIT 1;
END //

-- The net fare of a discount: the percentage is taken over the fare less the resource discount
-- (a fixed fare value replaces it). A "Líquida" rule puts the discount into the fare; any other
-- keeps the fare and shows the discount on the receipt.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifaDesconto(
    IN pTarifa_Real DECIMAL(12,4), IN pTarifa_DesctoRecurso DECIMAL(12,4), IN pDescto_TipoTarifa VARCHAR(20),
    IN pDescto_Percentagem DECIMAL(10,4), IN pDescto_ValorTarifa DECIMAL(12,4), IN pDescto_ValorLiquido DECIMAL(12,4),
    IN pDescto_ValorCheio DECIMAL(12,4))
    MODIFIES SQL DATA
BEGIN
    DECLARE vBase DECIMAL(12,4) DEFAULT IFNULL(pTarifa_Real, 0) - IFNULL(pTarifa_DesctoRecurso, 0);
    DECLARE vDesconto DECIMAL(12,4) DEFAULT 0;
    DROP TEMPORARY TABLE IF EXISTS Proc_ConsTarifaDesconto;
    CREATE TEMPORARY TABLE Proc_ConsTarifaDesconto (
        Tarifa DECIMAL(12,2) NULL,
        TarifaLiquida DECIMAL(12,2) NULL,
        DesctoEfetivoRecibo DECIMAL(12,2) NULL);
    IF IFNULL(pDescto_ValorTarifa, 0) > 0 THEN
        SET vDesconto = GREATEST(vBase - pDescto_ValorTarifa, 0);
    ELSE
        SET vDesconto = ROUND(vBase * IFNULL(pDescto_Percentagem, 0) / 100, 2);
    END IF;
    IF pDescto_TipoTarifa = 'Líquida' THEN
        INSERT INTO Proc_ConsTarifaDesconto VALUES (IFNULL(pTarifa_Real, 0) - vDesconto, vBase - vDesconto, 0);
    ELSE
        INSERT INTO Proc_ConsTarifaDesconto VALUES (IFNULL(pTarifa_Real, 0), vBase - vDesconto, vDesconto);
    END IF;
END //

DELIMITER ;

-- The place of a section on a line's itinerary in a direction ("1" or "Ida", "2" or "Volta"):
-- its kilometre from the start; NULL when the section is no stop of it.
CREATE OR REPLACE FUNCTION qbx.Func_LinhaPosicaoSeccionamento(pLinha_Codigo VARCHAR(10), pSentido VARCHAR(10),
                                                             pSeccionamento_Codigo VARCHAR(10)) RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT MIN(LinhaKmTempo.KmPercurso)
        FROM qbx.Linha
        JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
        JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
        JOIN qbx.ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
        JOIN qbx.Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
        WHERE Linha.Codigo = pLinha_Codigo AND Seccionamento.Codigo = pSeccionamento_Codigo
          AND LinhaKmTempo.Sentido = CASE pSentido WHEN '1' THEN 'Ida' WHEN '2' THEN 'Volta' ELSE pSentido END);

-- Whether two stretches of one departure share a part of the way; a stretch whose stops are not
-- on the itinerary counts as sharing (a seat is never sold twice on a guess).
CREATE OR REPLACE FUNCTION qbx.Func_TrechosSobrepostos(pLinha_Codigo VARCHAR(10), pSentido VARCHAR(10),
                                                      pEmbarque1 VARCHAR(10), pDesembarque1 VARCHAR(10),
                                                      pEmbarque2 VARCHAR(10), pDesembarque2 VARCHAR(10)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL(
        qbx.Func_LinhaPosicaoSeccionamento(pLinha_Codigo, pSentido, pEmbarque1)
            < qbx.Func_LinhaPosicaoSeccionamento(pLinha_Codigo, pSentido, pDesembarque2)
        AND qbx.Func_LinhaPosicaoSeccionamento(pLinha_Codigo, pSentido, pEmbarque2)
            < qbx.Func_LinhaPosicaoSeccionamento(pLinha_Codigo, pSentido, pDesembarque1), 1);

DELIMITER //

-- Whether a seat of a departure may still be sold for a stretch: not when a normal ticket of
-- another sale, or a hold other than the seller's own (a reservation's hold only when the seller
-- may not take it over), covers a part of the stretch. Mensagem in Proc_VerificarPoltrona is NULL
-- when the seat may be sold.
CREATE OR REPLACE PROCEDURE qbx.Proc_VerificarPoltrona(
    IN pAgencia VARCHAR(10), IN pAgente VARCHAR(10), IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME,
    IN pSentido VARCHAR(10), IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10), IN pPoltrona INT,
    IN pPodeSobreporReserva INT, IN pPassagem_Id INT, IN pSemaforo_Id INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vSentido VARCHAR(10) DEFAULT CASE pSentido WHEN 'Ida' THEN '1' WHEN 'Volta' THEN '2' ELSE pSentido END;
    DECLARE vMensagem VARCHAR(255) DEFAULT NULL;
    DROP TEMPORARY TABLE IF EXISTS Proc_VerificarPoltrona;
    CREATE TEMPORARY TABLE Proc_VerificarPoltrona (Mensagem VARCHAR(255) NULL);
    IF EXISTS(SELECT 1 FROM RoDaz.MVDQA50
              WHERE CodLin = pLinha AND Saida = pDataSaida AND HorInic = pHoraSaida AND Poltrona = pPoltrona
                AND SitBilh = 'N' AND (pPassagem_Id IS NULL OR Id <> pPassagem_Id)
                AND CASE Sentido WHEN 'Ida' THEN '1' WHEN 'Volta' THEN '2' ELSE Sentido END <=> vSentido
                AND qbx.Func_TrechosSobrepostos(pLinha, vSentido, CodEmb, Desemb, pEmbarque, pDesembarque) = 1) THEN
        SET vMensagem = CONCAT('Poltrona ', pPoltrona, ' já vendida neste trecho.');
    ELSEIF EXISTS(SELECT 1 FROM RoDaz.MVDQA90
                  WHERE CodLin = pLinha AND Saida = pDataSaida AND HorInic = pHoraSaida AND Poltrona = pPoltrona
                    AND (pSemaforo_Id IS NULL OR Id <> pSemaforo_Id)
                    AND NOT (Reserva = 1 AND IFNULL(pPodeSobreporReserva, 0) = 1)
                    AND CASE Sentido WHEN 'Ida' THEN '1' WHEN 'Volta' THEN '2' ELSE Sentido END <=> vSentido
                    AND qbx.Func_TrechosSobrepostos(pLinha, vSentido, CodEmb, Desemb, pEmbarque, pDesembarque) = 1) THEN
        SET vMensagem = CONCAT('Poltrona ', pPoltrona, ' em uso por outra venda neste trecho.');
    END IF;
    INSERT INTO Proc_VerificarPoltrona VALUES (vMensagem);
END //

DELIMITER ;
