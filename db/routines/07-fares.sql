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

-- The computed fare of an itinerary for a vehicle type of the authority in a validity: the sum,
-- over its kilometres per floor type, of the kilometres times the coefficient of that vehicle type
-- and floor type (0 where there is none), with every decimal kept.
CREATE OR REPLACE FUNCTION qbx.Func_TarifaCalculada(pItinerarioLinha_Id INT, pVeiculoPoderConcedente_Id INT,
                                                    pVigenciaTarifa_Id INT) RETURNS DECIMAL(24,7)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT IFNULL(SUM(KmPisoTrecho.Km * IFNULL(CoeficienteTarifario.Valor, 0)), 0)
          FROM qbx.KmPisoTrecho
          LEFT JOIN qbx.CoeficienteTarifario ON CoeficienteTarifario.VigenciaTarifa_Id = pVigenciaTarifa_Id
               AND CoeficienteTarifario.VeiculoPoderConcedente_Id = pVeiculoPoderConcedente_Id
               AND CoeficienteTarifario.PisoPoderConcedente_Id = KmPisoTrecho.PisoPoderConcedente_Id
         WHERE KmPisoTrecho.ItinerarioLinha_Id = pItinerarioLinha_Id);

-- The fare charged: a manual fare above 0 as it is, else the computed fare grossed up by the ICMS
-- rate (a price of which the tax is the given percentage); rounded to 1 decimal when the authority
-- rounds, else to 2, and never below the validity's minimum. Worked in DECIMAL throughout, the
-- gross-up as one division so that no quotient is cut short before the rounding.
CREATE OR REPLACE FUNCTION qbx.Func_Tarifa(pManual DECIMAL(15,4), pCalculada DECIMAL(24,7), pAliquotaICMS DECIMAL(10,4),
                                           pArredonda INT, pTarifaMinima DECIMAL(15,4)) RETURNS DECIMAL(15,4)
    DETERMINISTIC NO SQL
    RETURN GREATEST(ROUND(IF(pManual > 0, pManual, pCalculada * 100 / (100 - pAliquotaICMS)),
                          IF(IFNULL(pArredonda, 0) <> 0, 1, 2)),
                    IFNULL(pTarifaMinima, 0));

-- The validity of an authority's fares on a date: its newest validity not after the date.
CREATE OR REPLACE FUNCTION qbx.Func_VigenciaTarifa(pPoderConcedente_Id INT, pData DATE) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT VigenciaTarifa.Id
          FROM qbx.VigenciaTarifa
         WHERE VigenciaTarifa.PoderConcedente_Id = pPoderConcedente_Id AND VigenciaTarifa.VigenciaTarifaData <= pData
         ORDER BY VigenciaTarifa.VigenciaTarifaData DESC, VigenciaTarifa.Id DESC
         LIMIT 1);

-- The boarding fee of a bus station for a journey of pKm kilometres on a date, from the station's
-- fees in force then (those of its newest date not after it): the smallest fee whose kilometres
-- reach the journey's, or, when none does or it is 0, the largest; 0 without fees.
CREATE OR REPLACE FUNCTION qbx.Func_TaxaEmbarque(pSeccionamento_Id INT, pKm DECIMAL(15,4), pData DATE)
    RETURNS DECIMAL(15,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT IFNULL(IFNULL(NULLIF(MIN(IF(TaxaEmbarque.Km >= pKm, TaxaEmbarque.Valor, NULL)), 0), MAX(TaxaEmbarque.Valor)), 0)
          FROM qbx.TaxaEmbarque
         WHERE TaxaEmbarque.Seccionamento_Id = pSeccionamento_Id
           AND TaxaEmbarque.VigenciaTarifa = (
                   SELECT MAX(Vigente.VigenciaTarifa) FROM qbx.TaxaEmbarque AS Vigente
                    WHERE Vigente.Seccionamento_Id = pSeccionamento_Id AND Vigente.VigenciaTarifa <= pData));

-- The fares of every itinerary of a line for every prefix of the line, every validity of its
-- authority and both directions (Sentido 0 from the initial to the final section, 1 back): the one
-- place where a fare is computed, so that the sale (Proc_ConsTarifa) and the computed fare grid
-- agree. The ICMS rate, when the authority charges it, is the outgoing rate of the line's ICMS
-- state, else of the state of the section the direction leaves from. Merged into the statement
-- that reads it, so a read of one row computes that row only; a reader that wants both fares of a
-- row can take the computed fare once with the inputs of Func_Tarifa.
CREATE OR REPLACE ALGORITHM = MERGE VIEW qbx.ViewTarifaItinerario AS
SELECT ItinerarioLinha.Id AS ItinerarioLinha_Id,
       ItinerarioLinha.Linha_Id,
       Linha.Codigo AS Linha_Codigo,
       Linha.PoderConcedente_Id,
       ItinerarioLinha.Position,
       SeccInicial.Codigo AS Codigo_Inicial,
       SeccFinal.Codigo AS Codigo_Final,
       PrefixoLinha.Id AS PrefixoLinha_Id,
       VeiculoPoderConcedente.TipoVeiculo_Id,
       VigenciaTarifa.Id AS VigenciaTarifa_Id,
       VigenciaTarifa.VigenciaTarifaData,
       Direcao.Sentido,
       IFNULL(IF(Direcao.Sentido = 0, TarifaManual.ValorIda, TarifaManual.ValorVolta), 0) AS TarifaManual,
       IFNULL(IF(Direcao.Sentido = 0, TarifaManual.ValorIdaReferencial, TarifaManual.ValorVoltaReferencial), 0)
           AS TarifaManualReferencial,
       PoderConcedente.Arredonda,
       VigenciaTarifa.TarifaMinima,
       IF(PoderConcedente.IncideICMS <> 0, IFNULL(UFSaida.ICMSSaida, 0), 0) AS AliquotaICMS,
       qbx.Func_TarifaCalculada(ItinerarioLinha.Id, PrefixoLinha.VeiculoPoderConcedente_Id, VigenciaTarifa.Id)
           AS TarifaCalculada,
       qbx.Func_Tarifa(IFNULL(IF(Direcao.Sentido = 0, TarifaManual.ValorIda, TarifaManual.ValorVolta), 0),
           qbx.Func_TarifaCalculada(ItinerarioLinha.Id, PrefixoLinha.VeiculoPoderConcedente_Id, VigenciaTarifa.Id),
           IF(PoderConcedente.IncideICMS <> 0, IFNULL(UFSaida.ICMSSaida, 0), 0), PoderConcedente.Arredonda,
           VigenciaTarifa.TarifaMinima) AS Tarifa,
       qbx.Func_Tarifa(IFNULL(IF(Direcao.Sentido = 0, TarifaManual.ValorIdaReferencial,
                                 TarifaManual.ValorVoltaReferencial), 0),
           qbx.Func_TarifaCalculada(ItinerarioLinha.Id, PrefixoLinha.VeiculoPoderConcedente_Id, VigenciaTarifa.Id),
           IF(PoderConcedente.IncideICMS <> 0, IFNULL(UFSaida.ICMSSaida, 0), 0), PoderConcedente.Arredonda,
           VigenciaTarifa.TarifaMinima) AS TarifaReferencial
  FROM qbx.ItinerarioLinha
  JOIN (SELECT 0 AS Sentido UNION ALL SELECT 1) AS Direcao
  JOIN qbx.Seccionamento AS SeccInicial ON SeccInicial.Id = ItinerarioLinha.SeccionamentoInicial_Id
  JOIN qbx.Seccionamento AS SeccFinal ON SeccFinal.Id = ItinerarioLinha.SeccionamentoFinal_Id
  JOIN qbx.Localidade AS LocInicial ON LocInicial.Id = SeccInicial.Localidade_Id
  JOIN qbx.Localidade AS LocFinal ON LocFinal.Id = SeccFinal.Localidade_Id
  JOIN qbx.Linha ON Linha.Id = ItinerarioLinha.Linha_Id
  JOIN qbx.UF AS UFSaida
       ON UFSaida.Id = IFNULL(Linha.UF_Id_ICMS, IF(Direcao.Sentido = 0, LocInicial.UF_Id, LocFinal.UF_Id))
  JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
  JOIN qbx.PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
  JOIN qbx.VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
  JOIN qbx.VigenciaTarifa ON VigenciaTarifa.PoderConcedente_Id = Linha.PoderConcedente_Id
  LEFT JOIN qbx.TarifaManual ON TarifaManual.VigenciaTarifa_Id = VigenciaTarifa.Id
       AND TarifaManual.PrefixoLinha_Id = PrefixoLinha.Id AND TarifaManual.ItinerarioLinha_Id = ItinerarioLinha.Id;

DELIMITER //

-- The itinerary of a line between two sections: the one from pDe_Id to pPara_Id (pIda 1), else the
-- one back (pIda 0); when the line has neither and pBuscarLinhaEstadual is set, the first of its
-- state lines that has one. pTarifaLinha_Id is the line the itinerary belongs to; pItinerario_Id
-- NULL when there is none.
CREATE OR REPLACE PROCEDURE qbx.Proc_ItinerarioTarifa(
    IN pLinha_Id INT, IN pDe_Id INT, IN pPara_Id INT, IN pBuscarLinhaEstadual INT, OUT pItinerario_Id INT,
    OUT pIda INT, OUT pTarifaLinha_Id INT)
    READS SQL DATA
BEGIN
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET pItinerario_Id = NULL;
    SET pItinerario_Id = NULL, pIda = NULL, pTarifaLinha_Id = pLinha_Id;
    SELECT ItinerarioLinha.Id, ItinerarioLinha.SeccionamentoInicial_Id = pDe_Id INTO pItinerario_Id, pIda
      FROM qbx.ItinerarioLinha
     WHERE ItinerarioLinha.Linha_Id = pLinha_Id
       AND ((ItinerarioLinha.SeccionamentoInicial_Id = pDe_Id AND ItinerarioLinha.SeccionamentoFinal_Id = pPara_Id)
            OR (ItinerarioLinha.SeccionamentoInicial_Id = pPara_Id AND ItinerarioLinha.SeccionamentoFinal_Id = pDe_Id))
     ORDER BY ItinerarioLinha.SeccionamentoInicial_Id = pDe_Id DESC
     LIMIT 1;
    IF pItinerario_Id IS NULL AND IFNULL(pBuscarLinhaEstadual, 0) <> 0 THEN
        SELECT ItinerarioLinha.Id, ItinerarioLinha.SeccionamentoInicial_Id = pDe_Id, ItinerarioLinha.Linha_Id
          INTO pItinerario_Id, pIda, pTarifaLinha_Id
          FROM qbx.EstaduaisLinha
          JOIN qbx.ItinerarioLinha ON ItinerarioLinha.Linha_Id = EstaduaisLinha.Linha_Id_Estadual
         WHERE EstaduaisLinha.Linha_Id = pLinha_Id
           AND ((ItinerarioLinha.SeccionamentoInicial_Id = pDe_Id AND ItinerarioLinha.SeccionamentoFinal_Id = pPara_Id)
                OR (ItinerarioLinha.SeccionamentoInicial_Id = pPara_Id AND ItinerarioLinha.SeccionamentoFinal_Id = pDe_Id))
         ORDER BY EstaduaisLinha.Id, ItinerarioLinha.SeccionamentoInicial_Id = pDe_Id DESC
         LIMIT 1;
    END IF;
END //

-- The insurance of an authority's table for a journey's kilometres: the band that reaches them,
-- else the longest one; NULL when the authority keeps no table.
CREATE OR REPLACE FUNCTION qbx.Func_SeguroPoderConcedente(pPoderConcedente_Id INT, pKm DECIMAL(15,4))
    RETURNS DECIMAL(15,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT SeguroPoderConcedente.Valor
              FROM qbx.SeguroPoderConcedente
             WHERE SeguroPoderConcedente.PoderConcedente_Id = pPoderConcedente_Id
             ORDER BY SeguroPoderConcedente.Km < pKm,
                      IF(SeguroPoderConcedente.Km < pKm, -SeguroPoderConcedente.Km, SeguroPoderConcedente.Km),
                      SeguroPoderConcedente.Id
             LIMIT 1) //

-- The fare of a journey as Proc_ConsTarifa leaves it, computed into its OUT values (oMensagem the
-- reason when there is none), for the procedure and the functions that read a fare inside a
-- statement's SQL alike: oTarifaLinha the code of the line whose fare it is, oPoder_Id that line's
-- authority and oSeguroAdicional the journey's add-ons of insurance kinds, from which the procedure
-- takes the insurance (the functions need none). The OUT values are its working variables: each
-- variable a routine declares costs every call an instruction, and a copy into the OUT value another.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifaCalcular(
    IN pLinha VARCHAR(10), IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10), IN pEmbarque VARCHAR(10),
    IN pDesembarque VARCHAR(10), IN pTipoVeiculo INT, IN pDataOperacao DATE, IN pBuscarLinhaEstadual INT,
    IN pBuscarTarifaAdicional INT, OUT oMensagem VARCHAR(255), OUT oLinha_Id INT, OUT oTarifaLinha VARCHAR(10),
    OUT oEmbarque_Id INT, OUT oDesembarque_Id INT, OUT oTarifaCalc DECIMAL(24,7), OUT oTarifa DECIMAL(15,4),
    OUT oTarifaReferencial DECIMAL(15,4), OUT oPoder_Id INT, OUT oSeguroAdicional DECIMAL(15,4), OUT oAdicional DECIMAL(15,4),
    OUT oDescontoRecurso DECIMAL(15,4), OUT oKmTotal DECIMAL(15,4), OUT oKmRecurso DECIMAL(15,4),
    OUT oTarifaAntesDoRecurso DECIMAL(15,4), OUT oRecurso_Id INT, OUT oRecursoTipo VARCHAR(10))
    READS SQL DATA
BEGIN
    DECLARE vOrigem_Id INT;
    DECLARE vDestino_Id INT;
    DECLARE vDe VARCHAR(10) DEFAULT pEmbarque;
    DECLARE vPara VARCHAR(10) DEFAULT pDesembarque;
    DECLARE vItinerario_Id INT;
    DECLARE vIda INT;
    DECLARE vTarifaLinha_Id INT;
    DECLARE vTrecho_Id INT;
    DECLARE vTrechoIda INT;
    DECLARE vTrechoLinha_Id INT;
    DECLARE vVigencia_Id INT;
    DECLARE vPrefixo_Id INT;
    DECLARE vManual DECIMAL(15,4);
    DECLARE vManualReferencial DECIMAL(15,4);
    DECLARE vAliquota DECIMAL(10,4);
    DECLARE vArredonda INT;
    DECLARE vTarifaMinima DECIMAL(15,4);
    DECLARE vTarifaTrecho DECIMAL(15,4);
    DECLARE vKm DECIMAL(15,4);
    -- A look-up that finds nothing leaves its variables NULL.
    DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
    SET oKmRecurso = 0, oDescontoRecurso = 0;
    consulta: BEGIN
        -- The codes, whether the line has an active resource and the line's itinerary of the boarding
        -- and alighting sections (outbound first) in one statement: each statement of a routine
        -- costs more than the rows it reads, the server planning it again at each call. The line
        -- drives it, so that every table is read by a unique key during the planning; no row when
        -- the line is unknown. The resource of the four sections is looked for only on a line that
        -- has one: its eight-way condition costs the server more than the rest of the codes.
        SELECT Linha.Id, Origem.Id, Destino.Id, Embarque.Id, Desembarque.Id,
               (SELECT LinhaRecurso.Id FROM qbx.LinhaRecurso
                 WHERE LinhaRecurso.Linha_Id = Linha.Id AND LinhaRecurso.Ativo = 1 LIMIT 1),
               IFNULL(TrechoIda.Id, TrechoVolta.Id), TrechoIda.Id IS NOT NULL
          INTO oLinha_Id, vOrigem_Id, vDestino_Id, oEmbarque_Id, oDesembarque_Id, oRecurso_Id, vTrecho_Id, vTrechoIda
          FROM qbx.Linha
          LEFT JOIN qbx.Seccionamento AS Origem ON Origem.Codigo = pOrigem
          LEFT JOIN qbx.Seccionamento AS Destino ON Destino.Codigo = pDestino
          LEFT JOIN qbx.Seccionamento AS Embarque ON Embarque.Codigo = pEmbarque
          LEFT JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Codigo = pDesembarque
          LEFT JOIN qbx.ItinerarioLinha AS TrechoIda ON TrechoIda.Linha_Id = Linha.Id
               AND TrechoIda.SeccionamentoInicial_Id = Embarque.Id AND TrechoIda.SeccionamentoFinal_Id = Desembarque.Id
          LEFT JOIN qbx.ItinerarioLinha AS TrechoVolta ON TrechoVolta.Linha_Id = Linha.Id
               AND TrechoVolta.SeccionamentoInicial_Id = Desembarque.Id AND TrechoVolta.SeccionamentoFinal_Id = Embarque.Id
         WHERE Linha.Codigo = pLinha;
        IF oLinha_Id IS NULL THEN
            SET oMensagem = CONCAT('Linha não cadastrada: ', IFNULL(pLinha, ''), '.');
            LEAVE consulta;
        END IF;
        IF oRecurso_Id IS NOT NULL THEN
            -- The line's first active resource for the four sections, either way, with its fare's kind.
            SET oRecurso_Id = NULL;
            SELECT LinhaRecurso.Id, LinhaRecurso.TipoTarifa INTO oRecurso_Id, oRecursoTipo
              FROM qbx.LinhaRecurso
             WHERE LinhaRecurso.Linha_Id = oLinha_Id AND LinhaRecurso.Ativo = 1
               AND ((LinhaRecurso.Seccionamento_Id_Origem = vOrigem_Id
                     AND LinhaRecurso.Seccionamento_Id_Destino = vDestino_Id
                     AND LinhaRecurso.Seccionamento_Id_Embarque = oEmbarque_Id
                     AND LinhaRecurso.Seccionamento_Id_Desembarque = oDesembarque_Id)
                    OR (LinhaRecurso.Seccionamento_Id_Origem = vDestino_Id
                        AND LinhaRecurso.Seccionamento_Id_Destino = vOrigem_Id
                        AND LinhaRecurso.Seccionamento_Id_Embarque = oDesembarque_Id
                        AND LinhaRecurso.Seccionamento_Id_Desembarque = oEmbarque_Id))
             ORDER BY LinhaRecurso.Id
             LIMIT 1;
        END IF;
        IF oRecurso_Id IS NOT NULL THEN
            SET vDe = pOrigem, vPara = pDestino;
            CALL qbx.Proc_ItinerarioTarifa(oLinha_Id, vOrigem_Id, vDestino_Id, pBuscarLinhaEstadual, vItinerario_Id, vIda,
                                           vTarifaLinha_Id);
        ELSEIF vTrecho_Id IS NOT NULL THEN
            SET vItinerario_Id = vTrecho_Id, vIda = vTrechoIda, vTarifaLinha_Id = oLinha_Id;
        ELSE
            -- Not on the line itself: the state lines, when asked.
            CALL qbx.Proc_ItinerarioTarifa(oLinha_Id, oEmbarque_Id, oDesembarque_Id, pBuscarLinhaEstadual, vItinerario_Id,
                                           vIda, vTarifaLinha_Id);
        END IF;
        IF vItinerario_Id IS NULL THEN
            SET oMensagem = CONCAT('Tarifa não cadastrada para o trecho ', IFNULL(vDe, ''), ' x ', IFNULL(vPara, ''),
                                   ' da linha ', pLinha, '.');
            LEAVE consulta;
        END IF;
        -- The validity, the prefix, the computed fare with both fares' inputs, the kilometres and the
        -- add-ons of the direction (those of insurance kinds apart) in one statement, read from the
        -- tables the fare view reads for this one row: the itinerary's line and authority, the ICMS
        -- state of the line or else of the section the direction leaves from, the computed fare as
        -- Func_TarifaCalculada sums it. The validity and the prefix apart only to say which one is
        -- missing.
        SELECT Linha.Codigo, Linha.PoderConcedente_Id, VigenciaTarifa.Id, PrefixoLinha.Id,
               (SELECT IFNULL(SUM(KmPisoTrecho.Km * IFNULL(CoeficienteTarifario.Valor, 0)), 0)
                  FROM qbx.KmPisoTrecho
                  LEFT JOIN qbx.CoeficienteTarifario ON CoeficienteTarifario.VigenciaTarifa_Id = VigenciaTarifa.Id
                       AND CoeficienteTarifario.VeiculoPoderConcedente_Id = PrefixoLinha.VeiculoPoderConcedente_Id
                       AND CoeficienteTarifario.PisoPoderConcedente_Id = KmPisoTrecho.PisoPoderConcedente_Id
                 WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id),
               IFNULL(IF(vIda = 1, TarifaManual.ValorIda, TarifaManual.ValorVolta), 0),
               IFNULL(IF(vIda = 1, TarifaManual.ValorIdaReferencial, TarifaManual.ValorVoltaReferencial), 0),
               IF(PoderConcedente.IncideICMS <> 0, IFNULL(UFSaida.ICMSSaida, 0), 0), PoderConcedente.Arredonda,
               VigenciaTarifa.TarifaMinima,
               (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM qbx.KmPisoTrecho
                 WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id),
               IFNULL(SUM(IF(TipoAdicionalTarifa.Seguro = 0, AdicionalTarifa.Valor, 0)), 0),
               IFNULL(SUM(IF(TipoAdicionalTarifa.Seguro = 0, 0, AdicionalTarifa.Valor)), 0)
          INTO oTarifaLinha, oPoder_Id, vVigencia_Id, vPrefixo_Id, oTarifaCalc, vManual, vManualReferencial, vAliquota,
               vArredonda, vTarifaMinima, vKm, oAdicional, oSeguroAdicional
          FROM qbx.ItinerarioLinha
          JOIN qbx.Linha ON Linha.Id = ItinerarioLinha.Linha_Id
          JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          JOIN qbx.Seccionamento AS SeccSaida ON SeccSaida.Id = IF(vIda = 1, ItinerarioLinha.SeccionamentoInicial_Id,
                                                                   ItinerarioLinha.SeccionamentoFinal_Id)
          JOIN qbx.Localidade AS LocSaida ON LocSaida.Id = SeccSaida.Localidade_Id
          JOIN qbx.UF AS UFSaida ON UFSaida.Id = IFNULL(Linha.UF_Id_ICMS, LocSaida.UF_Id)
          JOIN qbx.VigenciaTarifa ON VigenciaTarifa.Id = (
                   SELECT Vigente.Id
                     FROM qbx.VigenciaTarifa AS Vigente
                    WHERE Vigente.PoderConcedente_Id = Linha.PoderConcedente_Id
                      AND Vigente.VigenciaTarifaData <= pDataOperacao
                    ORDER BY Vigente.VigenciaTarifaData DESC, Vigente.Id DESC
                    LIMIT 1)
          JOIN qbx.PrefixoLinha ON PrefixoLinha.Id = (
                   SELECT Prefixo.Id
                     FROM qbx.PrefixoLinha AS Prefixo
                     STRAIGHT_JOIN qbx.VeiculoPoderConcedente FORCE INDEX (PRIMARY)
                           ON VeiculoPoderConcedente.Id = Prefixo.VeiculoPoderConcedente_Id
                    WHERE Prefixo.Linha_Id = vTarifaLinha_Id AND VeiculoPoderConcedente.TipoVeiculo_Id = pTipoVeiculo
                    ORDER BY Prefixo.Ativo DESC, Prefixo.Id
                    LIMIT 1)
          LEFT JOIN qbx.TarifaManual ON TarifaManual.VigenciaTarifa_Id = VigenciaTarifa.Id
               AND TarifaManual.PrefixoLinha_Id = PrefixoLinha.Id AND TarifaManual.ItinerarioLinha_Id = ItinerarioLinha.Id
          LEFT JOIN qbx.AdicionalTarifa ON AdicionalTarifa.ItinerarioLinha_Id = ItinerarioLinha.Id
               AND AdicionalTarifa.VigenciaTarifa_Id = VigenciaTarifa.Id
               AND IF(vIda = 1, AdicionalTarifa.Ida, AdicionalTarifa.Volta) = 1
          LEFT JOIN qbx.TipoAdicionalTarifa ON TipoAdicionalTarifa.Id = AdicionalTarifa.TipoAdicionalTarifa_Id
         WHERE ItinerarioLinha.Id = vItinerario_Id;
        IF vPrefixo_Id IS NULL THEN
            SET oPoder_Id = (SELECT Linha.PoderConcedente_Id FROM qbx.Linha WHERE Linha.Id = vTarifaLinha_Id),
                vVigencia_Id = qbx.Func_VigenciaTarifa(oPoder_Id, pDataOperacao),
                vPrefixo_Id = (
                    SELECT PrefixoLinha.Id
                      FROM qbx.PrefixoLinha
                      JOIN qbx.VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
                     WHERE PrefixoLinha.Linha_Id = vTarifaLinha_Id AND VeiculoPoderConcedente.TipoVeiculo_Id = pTipoVeiculo
                     ORDER BY PrefixoLinha.Ativo DESC, PrefixoLinha.Id
                     LIMIT 1);
        END IF;
        IF vVigencia_Id IS NULL THEN
            SET oMensagem = CONCAT('Não há vigência de tarifa da linha ',
                                   (SELECT Linha.Codigo FROM qbx.Linha WHERE Linha.Id = vTarifaLinha_Id), ' em ',
                                   IFNULL(DATE_FORMAT(pDataOperacao, '%d/%m/%Y'), ''), '.');
            LEAVE consulta;
        END IF;
        IF vPrefixo_Id IS NULL THEN
            SET oMensagem = CONCAT('A linha ', (SELECT Linha.Codigo FROM qbx.Linha WHERE Linha.Id = vTarifaLinha_Id),
                                   ' não tem prefixo para o tipo de veículo ',
                                   IFNULL((SELECT TipoVeiculo.Descricao_Empresa FROM qbx.TipoVeiculo
                                            WHERE TipoVeiculo.Id = pTipoVeiculo), IFNULL(pTipoVeiculo, '')), '.');
            LEAVE consulta;
        END IF;
        IF oTarifaCalc IS NOT NULL THEN
            SET oTarifa = qbx.Func_Tarifa(vManual, oTarifaCalc, vAliquota, vArredonda, vTarifaMinima),
                oTarifaReferencial = qbx.Func_Tarifa(vManualReferencial, oTarifaCalc, vAliquota, vArredonda, vTarifaMinima);
        END IF;
        -- Neither kilometres with coefficients nor a manual fare: the itinerary has no fare yet.
        IF oTarifa IS NULL OR (oTarifaCalc <= 0 AND vManual <= 0) THEN
            SET oMensagem = CONCAT('Tarifa não cadastrada para o trecho ', IFNULL(vDe, ''), ' x ', IFNULL(vPara, ''),
                                   ' da linha ', pLinha, '.');
            LEAVE consulta;
        END IF;
        SET oKmTotal = vKm, oTarifaAntesDoRecurso = oTarifa;
        IF oRecurso_Id IS NOT NULL THEN
            SET oKmRecurso = vKm;
            -- The journey's own itinerary: the first statement's, unless the fare's line is a state line.
            IF vTarifaLinha_Id <> oLinha_Id THEN
                CALL qbx.Proc_ItinerarioTarifa(vTarifaLinha_Id, oEmbarque_Id, oDesembarque_Id, 0, vTrecho_Id, vTrechoIda,
                                               vTrechoLinha_Id);
            END IF;
            IF vTrecho_Id IS NOT NULL THEN
                SET oKmTotal = (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM qbx.KmPisoTrecho
                                 WHERE KmPisoTrecho.ItinerarioLinha_Id = vTrecho_Id);
                SET vTarifaTrecho = (
                    SELECT IF(ViewTarifaItinerario.TarifaCalculada > 0 OR ViewTarifaItinerario.TarifaManual > 0,
                              ViewTarifaItinerario.Tarifa, NULL)
                      FROM qbx.ViewTarifaItinerario
                     WHERE ViewTarifaItinerario.ItinerarioLinha_Id = vTrecho_Id
                       AND ViewTarifaItinerario.Sentido = 1 - vTrechoIda
                       AND ViewTarifaItinerario.PrefixoLinha_Id = vPrefixo_Id
                       AND ViewTarifaItinerario.VigenciaTarifa_Id = vVigencia_Id);
                SET oDescontoRecurso = IFNULL(GREATEST(oTarifa - vTarifaTrecho, 0), 0);
            END IF;
            IF oRecursoTipo = 'Líquida' THEN
                SET oTarifa = oTarifa - oDescontoRecurso, oDescontoRecurso = 0;
            END IF;
        END IF;
    END consulta;
END //

-- The fare of a journey on a line for a vehicle type on an operation date, from the fare tables:
-- the itinerary of the boarding and alighting sections (initial to final gives the outbound values,
-- final to initial the return ones), on a state line of the line that has it when the line has
-- none and pBuscarLinhaEstadual is set; the newest validity of that line's authority not after the
-- date; the line's prefix of the vehicle type; the fare of ViewTarifaItinerario. An active resource
-- of the line for the four sections (either way) sells the journey as its origin and destination:
-- the fare and the add-ons are those of that itinerary, KmRecurso its kilometres, and the
-- difference down to the journey's own fare is the resource's discount (taken into the fare when
-- the resource's fare is "Líquida"). Insurance by the journey's kilometres from the authority's
-- table, or its insurance add-ons when it keeps none; the boarding section's fee by kilometres on
-- the date; add-ons of any other kind; the line's toll between the two sections. Leaves one row in
-- Proc_ConsTarifa: Mensagem "OK" with the fare's parts, or the reason in Mensagem.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifa(
    IN pLinha VARCHAR(10), IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10), IN pEmbarque VARCHAR(10),
    IN pDesembarque VARCHAR(10), IN pTipoVeiculo INT, IN pDataOperacao DATE, IN pBuscarLinhaEstadual INT,
    IN pBuscarTarifaAdicional INT)
    MODIFIES SQL DATA
BEGIN
    -- Created once per session and emptied at each call: dropping and creating a temporary table
    -- makes the server discard the session's compiled routines, and compiling these again would
    -- cost more than the look-up itself. In memory: one row, read right after the call.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsTarifa (
        Mensagem VARCHAR(255) NULL,
        Linha VARCHAR(10) NULL,
        TarifaCalc DECIMAL(15,4) NULL,
        Tarifa DECIMAL(15,4) NULL,
        TarifaReferencial DECIMAL(15,4) NULL,
        Seguro DECIMAL(15,4) NULL,
        TaxaEmbarque DECIMAL(15,4) NULL,
        Adicional DECIMAL(15,4) NULL,
        Pedagio DECIMAL(15,4) NULL,
        DescontoRecurso DECIMAL(15,4) NULL,
        KmTotal DECIMAL(15,4) NULL,
        KmRecurso DECIMAL(15,4) NULL,
        TarifaAntesDoRecurso DECIMAL(15,4) NULL,
        TipoRecurso VARCHAR(10) NULL) ENGINE=MEMORY;
    DELETE FROM Proc_ConsTarifa;
    -- The kept row of the journey when it is plainly on the line: the line's own itinerary of the
    -- two sections (outbound first), no active resource on the line, the prefix and the validity the
    -- sale takes, a fare; with the kept fee and toll in force on the date. One statement, each table
    -- read by a key, instead of the computation's ten statements and subqueries planned again at
    -- every call. Anything else (a resource, a state line, a fare or a part missing) is computed.
    INSERT INTO Proc_ConsTarifa (Mensagem, Linha, TarifaCalc, Tarifa, TarifaReferencial, Seguro, TaxaEmbarque, Adicional,
                                 Pedagio, DescontoRecurso, KmTotal, KmRecurso, TarifaAntesDoRecurso)
    SELECT 'OK', Linha.Codigo, ROUND(Mantida.TarifaCalculada, 4), Mantida.Tarifa, Mantida.TarifaReferencial,
           IFNULL(Mantida.SeguroTabela, Mantida.SeguroAdicional), IFNULL(TaxaEmbarqueItinerario.Valor, 0), Mantida.Adicional,
           ROUND(IFNULL(PedagioTrecho.Pedagio, 0)
                 * IF(PoderConcedente.PedagioIndice > 0, PoderConcedente.PedagioIndice, 1), 2),
           0, Mantida.Km, 0, Mantida.Tarifa
      FROM qbx.Linha
      JOIN qbx.Seccionamento AS Embarque ON Embarque.Codigo = pEmbarque
      JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Codigo = pDesembarque
      LEFT JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
      LEFT JOIN qbx.LinhaRecurso ON LinhaRecurso.Linha_Id = Linha.Id AND LinhaRecurso.Ativo = 1
      LEFT JOIN qbx.ItinerarioLinha AS TrechoIda ON TrechoIda.Linha_Id = Linha.Id
           AND TrechoIda.SeccionamentoInicial_Id = Embarque.Id AND TrechoIda.SeccionamentoFinal_Id = Desembarque.Id
      LEFT JOIN qbx.ItinerarioLinha AS TrechoVolta ON TrechoVolta.Linha_Id = Linha.Id
           AND TrechoVolta.SeccionamentoInicial_Id = Desembarque.Id AND TrechoVolta.SeccionamentoFinal_Id = Embarque.Id
      JOIN qbx.PrefixoLinhaTipoVeiculo ON PrefixoLinhaTipoVeiculo.Linha_Id = Linha.Id
           AND PrefixoLinhaTipoVeiculo.TipoVeiculo_Id = pTipoVeiculo
      JOIN qbx.VigenciaTarifaPeriodo ON VigenciaTarifaPeriodo.PoderConcedente_Id = Linha.PoderConcedente_Id
           AND VigenciaTarifaPeriodo.Inicio <= pDataOperacao
           AND (VigenciaTarifaPeriodo.Fim > pDataOperacao OR VigenciaTarifaPeriodo.Fim IS NULL)
      JOIN qbx.TarifaItinerario AS Mantida ON Mantida.ItinerarioLinha_Id = IFNULL(TrechoIda.Id, TrechoVolta.Id)
           AND Mantida.PrefixoLinha_Id = PrefixoLinhaTipoVeiculo.PrefixoLinha_Id
           AND Mantida.VigenciaTarifa_Id = VigenciaTarifaPeriodo.VigenciaTarifa_Id
           AND Mantida.Sentido = (TrechoIda.Id IS NULL)
      LEFT JOIN qbx.TaxaEmbarqueItinerario ON TaxaEmbarqueItinerario.ItinerarioLinha_Id = Mantida.ItinerarioLinha_Id
           AND TaxaEmbarqueItinerario.Sentido = Mantida.Sentido AND TaxaEmbarqueItinerario.Inicio <= pDataOperacao
           AND (TaxaEmbarqueItinerario.Fim > pDataOperacao OR TaxaEmbarqueItinerario.Fim IS NULL)
      LEFT JOIN qbx.PedagioTrecho ON PedagioTrecho.Linha_Id = Linha.Id
           AND PedagioTrecho.SeccionamentoEmbarque_Id = Embarque.Id
           AND PedagioTrecho.SeccionamentoDesembarque_Id = Desembarque.Id AND PedagioTrecho.DataVigencia <= pDataOperacao
           AND (PedagioTrecho.Fim > pDataOperacao OR PedagioTrecho.Fim IS NULL)
     WHERE Linha.Codigo = pLinha AND LinhaRecurso.Id IS NULL AND Mantida.Tarifa IS NOT NULL
       AND (Mantida.TarifaCalculada > 0 OR Mantida.TarifaManual > 0);
    IF ROW_COUNT() = 0 THEN
        CALL qbx.Proc_ConsTarifaCalculada(pLinha, pOrigem, pDestino, pEmbarque, pDesembarque, pTipoVeiculo, pDataOperacao,
                                          pBuscarLinhaEstadual, pBuscarTarifaAdicional);
    END IF;
END //

-- The fare of Proc_ConsTarifa worked out from the fare tables, into its table (which the caller has
-- created and emptied): what the sale reads when no kept row serves the journey, and what the kept
-- rows are checked against.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifaCalculada(
    IN pLinha VARCHAR(10), IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10), IN pEmbarque VARCHAR(10),
    IN pDesembarque VARCHAR(10), IN pTipoVeiculo INT, IN pDataOperacao DATE, IN pBuscarLinhaEstadual INT,
    IN pBuscarTarifaAdicional INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vMensagem VARCHAR(255);
    DECLARE vLinha_Id, vEmbarque_Id, vDesembarque_Id, vPoder_Id, vRecurso_Id INT;
    DECLARE vTarifaCalc DECIMAL(24,7);
    DECLARE vTarifa, vTarifaReferencial, vSeguroAdicional, vAdicional, vDescontoRecurso, vKmTotal, vKmRecurso,
            vTarifaAntesDoRecurso DECIMAL(15,4);
    DECLARE vTarifaLinha, vRecursoTipo VARCHAR(10);
    CALL qbx.Proc_ConsTarifaCalcular(pLinha, pOrigem, pDestino, pEmbarque, pDesembarque, pTipoVeiculo, pDataOperacao,
                                     pBuscarLinhaEstadual, pBuscarTarifaAdicional, vMensagem, vLinha_Id, vTarifaLinha,
                                     vEmbarque_Id, vDesembarque_Id, vTarifaCalc, vTarifa, vTarifaReferencial, vPoder_Id,
                                     vSeguroAdicional, vAdicional, vDescontoRecurso, vKmTotal, vKmRecurso,
                                     vTarifaAntesDoRecurso, vRecurso_Id, vRecursoTipo);
    IF vMensagem IS NOT NULL THEN
        INSERT INTO Proc_ConsTarifa (Mensagem) VALUES (vMensagem);
    ELSE
        INSERT INTO Proc_ConsTarifa (Mensagem, Linha, TarifaCalc, Tarifa, TarifaReferencial, Seguro, TaxaEmbarque,
                                     Adicional, Pedagio, DescontoRecurso, KmTotal, KmRecurso, TarifaAntesDoRecurso,
                                     TipoRecurso)
        VALUES ('OK', vTarifaLinha, ROUND(vTarifaCalc, 4), vTarifa, vTarifaReferencial,
                IFNULL(qbx.Func_SeguroPoderConcedente(vPoder_Id, vKmTotal), vSeguroAdicional),
                qbx.Func_TaxaEmbarque(vEmbarque_Id, vKmTotal, pDataOperacao),
                vAdicional,
                qbx.Func_PedagioTrecho(vLinha_Id, vEmbarque_Id, vDesembarque_Id, pDataOperacao),
                vDescontoRecurso, vKmTotal, vKmRecurso, vTarifaAntesDoRecurso, IF(vRecurso_Id IS NULL, NULL, vRecursoTipo));
    END IF;
END //

-- The fare of Proc_ConsTarifa read inside a statement's SQL: the fare of the journey, NULL when
-- there is none; the first two flags search the state lines and the add-ons, the other four are
-- accepted for the callers' sake.
CREATE OR REPLACE FUNCTION qbx.Func_ConsTarifa(pLinha VARCHAR(10), pOrigem VARCHAR(10), pDestino VARCHAR(10),
                                               pEmbarque VARCHAR(10), pDesembarque VARCHAR(10), pTipoVeiculo INT,
                                               pDataOperacao DATE, pBuscarLinhaEstadual BOOL,
                                               pBuscarTarifaAdicional BOOL, pFlag3 BOOL, pFlag4 BOOL, pFlag5 BOOL,
                                               pFlag6 BOOL) RETURNS DECIMAL(15,4)
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vMensagem VARCHAR(255);
    DECLARE vLinha_Id, vEmbarque_Id, vDesembarque_Id, vPoder_Id, vRecurso_Id INT;
    DECLARE vTarifaCalc DECIMAL(24,7);
    DECLARE vTarifa, vTarifaReferencial, vSeguroAdicional, vAdicional, vDescontoRecurso, vKmTotal, vKmRecurso,
            vTarifaAntesDoRecurso DECIMAL(15,4);
    DECLARE vTarifaLinha, vRecursoTipo VARCHAR(10);
    CALL qbx.Proc_ConsTarifaCalcular(pLinha, pOrigem, pDestino, pEmbarque, pDesembarque, pTipoVeiculo, pDataOperacao,
                                     pBuscarLinhaEstadual, pBuscarTarifaAdicional, vMensagem, vLinha_Id, vTarifaLinha,
                                     vEmbarque_Id, vDesembarque_Id, vTarifaCalc, vTarifa, vTarifaReferencial, vPoder_Id,
                                     vSeguroAdicional, vAdicional, vDescontoRecurso, vKmTotal, vKmRecurso,
                                     vTarifaAntesDoRecurso, vRecurso_Id, vRecursoTipo);
    RETURN IF(vMensagem IS NULL, vTarifa, NULL);
END //

-- The fare periods of each line: from each validity date (Inicio) of the authorities of the line
-- and of its state lines, the only lines whose itineraries price its journeys, up to the next one
-- (Fim, excluded; NULL for the last). Proc_ConsTarifaCalcular reads its date only to choose the
-- validity of one of those authorities, and within a period each has one validity, so
-- Func_ConsTarifa of the line gives the fare of any date of a period on its first day: a statement
-- computes a fare once per period instead of once per date. A date before the first period has no
-- fare. A fare input read by date in some other way must split these periods too. A reader names
-- its line (Linha_Codigo) in the WHERE of a table the server keeps apart (a DISTINCT one), which
-- it takes down to the line's own rows: merged into an outer join's ON, every line's periods are
-- worked out first (250 ms over 500 lines of 31 validities, against 5).
CREATE OR REPLACE VIEW qbx.ViewTarifaPeriodo AS
SELECT Datas.Linha_Codigo, Datas.Inicio,
       LEAD(Datas.Inicio) OVER (PARTITION BY Datas.Linha_Codigo ORDER BY Datas.Inicio) AS Fim
  FROM (SELECT Linha.Codigo AS Linha_Codigo, VigenciaTarifa.VigenciaTarifaData AS Inicio
          FROM qbx.Linha
          LEFT JOIN qbx.EstaduaisLinha ON EstaduaisLinha.Linha_Id = Linha.Id
          LEFT JOIN qbx.Linha AS Estadual ON Estadual.Id = EstaduaisLinha.Linha_Id_Estadual
          JOIN qbx.VigenciaTarifa ON VigenciaTarifa.PoderConcedente_Id IN (Linha.PoderConcedente_Id,
                                                                           Estadual.PoderConcedente_Id)
         GROUP BY Linha.Codigo, VigenciaTarifa.VigenciaTarifaData) AS Datas //

-- The add-ons (of the kinds that are not insurance) of the journey from origin to destination, as
-- Proc_ConsTarifa sums them; 0 when the journey has no fare.
CREATE OR REPLACE FUNCTION qbx.Func_ConsTarifaAdicional(pLinha VARCHAR(10), pOrigem VARCHAR(10), pDestino VARCHAR(10),
                                                        pTipoVeiculo INT, pDataOperacao DATE) RETURNS DECIMAL(15,4)
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vMensagem VARCHAR(255);
    DECLARE vLinha_Id, vEmbarque_Id, vDesembarque_Id, vPoder_Id, vRecurso_Id INT;
    DECLARE vTarifaCalc DECIMAL(24,7);
    DECLARE vTarifa, vTarifaReferencial, vSeguroAdicional, vAdicional, vDescontoRecurso, vKmTotal, vKmRecurso,
            vTarifaAntesDoRecurso DECIMAL(15,4);
    DECLARE vTarifaLinha, vRecursoTipo VARCHAR(10);
    CALL qbx.Proc_ConsTarifaCalcular(pLinha, pOrigem, pDestino, pOrigem, pDestino, pTipoVeiculo, pDataOperacao, 0, 1,
                                     vMensagem, vLinha_Id, vTarifaLinha, vEmbarque_Id, vDesembarque_Id, vTarifaCalc, vTarifa,
                                     vTarifaReferencial, vPoder_Id, vSeguroAdicional, vAdicional, vDescontoRecurso,
                                     vKmTotal, vKmRecurso, vTarifaAntesDoRecurso, vRecurso_Id, vRecursoTipo);
    RETURN IF(vMensagem IS NULL, IFNULL(vAdicional, 0), 0);
END //

-- The insurance of an authority's table for a journey's kilometres; 0 without a table.
CREATE OR REPLACE FUNCTION qbx.Func_ConsTarifaSeguro(pPoderConcedente_Id INT, pKm DECIMAL(15,4)) RETURNS DECIMAL(15,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL(qbx.Func_SeguroPoderConcedente(pPoderConcedente_Id, pKm), 0) //

-- The add-ons of a journey on a line for a vehicle type on a date: those of its itinerary (as in
-- Proc_ConsTarifa) and validity for the direction, one row per kind that is not insurance (Id of
-- the kind, Descricao, the sum of its values) in Proc_ConsTarifaAdicional, in the kinds' order.
-- The line's itinerary of the two sections (outbound first, as Proc_ItinerarioTarifa finds it
-- without state lines) and the authority's validity on the date are read in the one statement that
-- writes the rows: each statement of a routine is planned again at every call, and the fare engine
-- asks for a list with every fare.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifaAdicional(
    IN pLinha VARCHAR(10), IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10), IN pTipoVeiculo INT,
    IN pDataOperacao DATE)
    MODIFIES SQL DATA
BEGIN
    -- Kept for the session and emptied at each call, as Proc_ConsTarifa's table; its rows are read in
    -- the order of Ordem, as they were written.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsTarifaAdicional (
        Ordem INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
        Id INT NOT NULL,
        Descricao VARCHAR(100) NULL,
        Valor DECIMAL(15,4) NULL);
    DELETE FROM Proc_ConsTarifaAdicional;
    INSERT INTO Proc_ConsTarifaAdicional (Id, Descricao, Valor)
    SELECT TipoAdicionalTarifa.Id, TipoAdicionalTarifa.Descricao, SUM(AdicionalTarifa.Valor)
      FROM (SELECT ItinerarioLinha.Id, ItinerarioLinha.SeccionamentoInicial_Id = Embarque.Id AS Ida,
                   Linha.PoderConcedente_Id
              FROM qbx.Linha
              JOIN qbx.Seccionamento AS Embarque ON Embarque.Codigo = pEmbarque
              JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Codigo = pDesembarque
              JOIN qbx.ItinerarioLinha ON ItinerarioLinha.Linha_Id = Linha.Id
                   AND ((ItinerarioLinha.SeccionamentoInicial_Id = Embarque.Id
                         AND ItinerarioLinha.SeccionamentoFinal_Id = Desembarque.Id)
                        OR (ItinerarioLinha.SeccionamentoInicial_Id = Desembarque.Id
                            AND ItinerarioLinha.SeccionamentoFinal_Id = Embarque.Id))
             WHERE Linha.Codigo = pLinha
             ORDER BY Ida DESC
             LIMIT 1) AS Trecho
      JOIN qbx.AdicionalTarifa ON AdicionalTarifa.ItinerarioLinha_Id = Trecho.Id
           AND AdicionalTarifa.VigenciaTarifa_Id = (
                   SELECT VigenciaTarifa.Id
                     FROM qbx.VigenciaTarifa
                    WHERE VigenciaTarifa.PoderConcedente_Id = Trecho.PoderConcedente_Id
                      AND VigenciaTarifa.VigenciaTarifaData <= pDataOperacao
                    ORDER BY VigenciaTarifa.VigenciaTarifaData DESC, VigenciaTarifa.Id DESC
                    LIMIT 1)
           AND IF(Trecho.Ida = 1, AdicionalTarifa.Ida, AdicionalTarifa.Volta) = 1
      JOIN qbx.TipoAdicionalTarifa ON TipoAdicionalTarifa.Id = AdicionalTarifa.TipoAdicionalTarifa_Id
           AND TipoAdicionalTarifa.Seguro = 0
     GROUP BY TipoAdicionalTarifa.Id, TipoAdicionalTarifa.Descricao
     ORDER BY TipoAdicionalTarifa.Id;
END //

-- The requests of Proc_ConsDescontoLista and Proc_ConsDescontoPoltronaLista, one row per sale
-- asked about (Pedido numbers it for the caller), with the parameters of Proc_ConsDesconto: the
-- table is left empty in Proc_ConsDescontoPedidos for the caller to fill. Kept for the session
-- and emptied at each call, as Proc_ConsTarifa's table: dropping it would make the server compile
-- the session's routines again. InnoDB, as every work table a sale's write-out may fill: a
-- non-transactional table written in a transaction makes the server pick the other side of a
-- deadlock as its victim, whatever that side wrote.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsDescontoPedidos()
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsDescontoPedidos (
        Pedido INT NOT NULL PRIMARY KEY,
        Desconto_Tipo VARCHAR(20) NULL,
        DataVenda DATE NULL,
        DataViagem DATE NULL,
        Linha_Codigo VARCHAR(10) NULL,
        DataSaida DATE NULL,
        HoraSaida TIME NULL,
        Horario_Sentido VARCHAR(10) NULL,
        Origem_Codigo VARCHAR(10) NULL,
        Destino_Codigo VARCHAR(10) NULL,
        Embarque_Codigo VARCHAR(10) NULL,
        Desembarque_Codigo VARCHAR(10) NULL,
        Agencia_Codigo VARCHAR(10) NULL,
        TipoVeiculo_Id INT NULL,
        Funcionario_Id INT NULL,
        Poltrona INT NULL,
        Tarifa DECIMAL(12,4) NULL,
        ExclusivoWEB INT NULL,
        ExclusivoConexao INT NULL,
        TarifaParcial INT NULL,
        TipoAproveitamento VARCHAR(30) NULL) ENGINE=InnoDB;
    DELETE FROM Proc_ConsDescontoPedidos;
END //

-- For every request of Proc_ConsDescontoPedidos, the rule of its kind that applies to the sale,
-- by the rules of Proc_ConsDesconto (its frequencies, periods, hour window and lists): at most one
-- row per request in Proc_ConsDescontoLista, all of them worked out together
-- (Proc_DescontoRegraLista), and those no rule can answer not at all.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsDescontoLista()
    MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_DescontoAplicavelPedidos();
    -- Only the requests some rule may answer: a rule of the kind, confirmed, of the exclusivity
    -- asked, whose category and line lists admit the request (conditions the engine also puts). A
    -- list of a lookup's departures where no rule is in force asks the engine nothing.
    INSERT INTO DescontoAplicavelPedidos (Pedido, Desconto_Tipo, DataVenda, DataViagem, Linha_Codigo, DataSaida,
                                          HoraSaida, Horario_Sentido, Origem_Codigo, Destino_Codigo, Embarque_Codigo,
                                          Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id, Funcionario_Id, Poltrona,
                                          Tarifa, ExclusivoWEB, ExclusivoConexao, SomentePoltrona, TipoAproveitamento)
    SELECT Pedido, Desconto_Tipo, DataVenda, DataViagem, Linha_Codigo, DataSaida, HoraSaida, Horario_Sentido,
           Origem_Codigo, Destino_Codigo, Embarque_Codigo, Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id,
           Funcionario_Id, Poltrona, Tarifa, ExclusivoWEB, ExclusivoConexao, 0, TipoAproveitamento
      FROM Proc_ConsDescontoPedidos AS P
     WHERE EXISTS(SELECT 1 FROM qbx.Desconto AS D
                       WHERE D.Tipo = P.Desconto_Tipo AND D.Confirmado = 1
                         AND D.ExclusivoWEB = IFNULL(P.ExclusivoWEB, 0)
                         AND D.ExclusivoConexao = IFNULL(P.ExclusivoConexao, 0)
                         AND NOT EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K
                                         WHERE K.Desconto_Id = D.Id AND K.Tipo = 'Exceção'
                                           AND K.TipoVeiculo_Id <=> P.TipoVeiculo_Id)
                         AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K
                                          WHERE K.Desconto_Id = D.Id AND K.Tipo <> 'Exceção')
                              OR EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K
                                         WHERE K.Desconto_Id = D.Id AND K.Tipo <> 'Exceção'
                                           AND K.TipoVeiculo_Id <=> P.TipoVeiculo_Id))
                         AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoLinha AS L
                                          WHERE L.Desconto_Id = D.Id AND L.Tipo <> 'Exceção')
                              OR EXISTS(SELECT 1 FROM qbx.DescontoLinha AS L
                                         WHERE L.Desconto_Id = D.Id AND L.Tipo <> 'Exceção'
                                           AND L.Linha_Id <=> (SELECT Linha.Id FROM qbx.Linha
                                                                WHERE Linha.Codigo = P.Linha_Codigo LIMIT 1))));
    CALL qbx.Proc_DescontoRegraLista();
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsDescontoLista (
        Pedido INT NOT NULL PRIMARY KEY,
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
        Desconto_VendaCasada INT NULL) ENGINE=InnoDB;
    DELETE FROM Proc_ConsDescontoLista;
    INSERT INTO Proc_ConsDescontoLista SELECT * FROM DescontoRegraLista;
END //

-- The sales Proc_DescontoAplicavelLista is asked about, one row per sale (Pedido numbers it), left
-- empty here for the caller to fill; the columns after TipoAproveitamento are the engine's own.
-- InnoDB, as Proc_ConsDescontoPedidos: a sale's write-out may ask for its discount.
CREATE OR REPLACE PROCEDURE qbx.Proc_DescontoAplicavelPedidos()
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS DescontoAplicavelPedidos (
        Pedido INT NOT NULL PRIMARY KEY,
        Desconto_Tipo VARCHAR(20) NULL,
        DataVenda DATE NULL,
        DataViagem DATE NULL,
        Linha_Codigo VARCHAR(10) NULL,
        DataSaida DATE NULL,
        HoraSaida TIME NULL,
        Horario_Sentido VARCHAR(10) NULL,
        Origem_Codigo VARCHAR(10) NULL,
        Destino_Codigo VARCHAR(10) NULL,
        Embarque_Codigo VARCHAR(10) NULL,
        Desembarque_Codigo VARCHAR(10) NULL,
        Agencia_Codigo VARCHAR(10) NULL,
        TipoVeiculo_Id INT NULL,
        Funcionario_Id INT NULL,
        Poltrona INT NULL,
        Tarifa DECIMAL(12,4) NULL,
        ExclusivoWEB INT NULL,
        ExclusivoConexao INT NULL,
        SomentePoltrona INT NULL,
        TipoAproveitamento VARCHAR(30) NULL,
        Linha_Id INT NULL,
        UF_Id INT NULL,
        Origem_Id INT NULL,
        Destino_Id INT NULL,
        Embarque_Id INT NULL,
        Desembarque_Id INT NULL,
        Agencia_Id INT NULL,
        DataViagemRef DATE NULL,
        FeriadoVenda INT NULL,
        FeriadoViagem INT NULL,
        Viagem_Id INT NULL,
        Horario_Id INT NULL) ENGINE=InnoDB;
    DELETE FROM DescontoAplicavelPedidos;
END //

-- The rules of a kind that apply to each sale of DescontoAplicavelPedidos, for all of them at once,
-- into the temporary table DescontoAplicavelLista (Pedido, Desconto_Id): confirmed, of the
-- e-commerce and connection exclusivity asked (and allowing seat discounts with SomentePoltrona), a
-- sale-date frequency admitting the sale date, a trip-date frequency the trip date when the rule has
-- any (the departure date when no trip date is given), the server's time inside the hour window
-- (both ends 00:00 is the whole day; a start after the end runs over midnight), and every list of
-- the rule admitting the sale's item: a list without "Regra" rows admits every item, an "Exceção"
-- row excludes its own. A frequency admits a date in one of its periods not cancelled when its
-- weekday is set or the date is a holiday under "Incluir"; a holiday under "Excluir" never, under
-- "Ignorar" the weekday decides. Holidays are national or of the state of the line's granting
-- authority. The sale's stretch is its origin and destination; a connection is one with a stretch
-- from the boarding (else origin) to the alighting (else destination) section; utilisation bands
-- name the sale's band, and their section its boarding (else origin); a seat rule with seats admits
-- only those (Poltrona null or 0: any). The departure is the trip of the line and direction leaving
-- on that date at that time, else the schedule at that time, when date, time and direction are
-- given. The codes are looked up once per sale into the engine's columns, the sale's origin and
-- destination among them; a lookup's list of departures is one pass, not one per departure.
CREATE OR REPLACE PROCEDURE qbx.Proc_DescontoAplicavelLista()
    MODIFIES SQL DATA
BEGIN
    DECLARE vAgora TIME DEFAULT CURRENT_TIME;
    UPDATE DescontoAplicavelPedidos AS Pedido
       SET Pedido.Linha_Id = (SELECT Linha.Id FROM qbx.Linha WHERE Linha.Codigo = Pedido.Linha_Codigo LIMIT 1),
           Pedido.Origem_Id = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = Pedido.Origem_Codigo LIMIT 1),
           Pedido.Destino_Id = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = Pedido.Destino_Codigo LIMIT 1),
           Pedido.Agencia_Id = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = Pedido.Agencia_Codigo LIMIT 1),
           Pedido.DataViagemRef = IFNULL(Pedido.DataViagem, Pedido.DataSaida);
    UPDATE DescontoAplicavelPedidos AS Pedido
       SET Pedido.UF_Id = (SELECT PoderConcedente.UF_Id
                             FROM qbx.Linha LEFT JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
                            WHERE Linha.Id = Pedido.Linha_Id),
           Pedido.Embarque_Id = IFNULL((SELECT Id FROM qbx.Seccionamento
                                         WHERE Codigo = NULLIF(Pedido.Embarque_Codigo, '') LIMIT 1), Pedido.Origem_Id),
           Pedido.Desembarque_Id = IFNULL((SELECT Id FROM qbx.Seccionamento
                                            WHERE Codigo = NULLIF(Pedido.Desembarque_Codigo, '') LIMIT 1),
                                          Pedido.Destino_Id);
    -- The departure of each distinct line, direction, date and time asked about: the first trip
    -- leaving then, else the first schedule at that time; none unless all three are given.
    CREATE TEMPORARY TABLE IF NOT EXISTS DescontoAplicavelPartidas (
        Linha_Id INT NULL,
        Sentido VARCHAR(10) NULL,
        DataSaida DATE NULL,
        HoraSaida TIME NULL,
        Viagem_Id INT NULL,
        Horario_Id INT NULL,
        KEY IX_DescontoAplicavelPartidas (Linha_Id, Sentido, DataSaida, HoraSaida)) ENGINE=MEMORY;
    DELETE FROM DescontoAplicavelPartidas;
    INSERT INTO DescontoAplicavelPartidas (Linha_Id, Sentido, DataSaida, HoraSaida)
    SELECT DISTINCT Linha_Id, Horario_Sentido, DataSaida, HoraSaida
      FROM DescontoAplicavelPedidos
     WHERE Linha_Id IS NOT NULL AND DataSaida IS NOT NULL AND HoraSaida IS NOT NULL AND IFNULL(Horario_Sentido, '') <> '';
    UPDATE DescontoAplicavelPartidas AS Partida
      JOIN (SELECT Horario.Linha_Id, Horario.Sentido, Viagem.DataSaida,
                   IFNULL(Viagem.HoraSaida, Horario.HoraSaida) AS HoraSaida, MIN(Viagem.Id) AS Viagem_Id
              FROM qbx.Viagem JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
             WHERE Viagem.DataSaida IN (SELECT DataSaida FROM DescontoAplicavelPartidas)
               AND Horario.Linha_Id IN (SELECT Linha_Id FROM DescontoAplicavelPartidas)
             GROUP BY Horario.Linha_Id, Horario.Sentido, Viagem.DataSaida, IFNULL(Viagem.HoraSaida, Horario.HoraSaida))
           AS Primeira
        ON Primeira.Linha_Id = Partida.Linha_Id AND Primeira.Sentido = Partida.Sentido
       AND Primeira.DataSaida = Partida.DataSaida AND Primeira.HoraSaida = Partida.HoraSaida
       SET Partida.Viagem_Id = Primeira.Viagem_Id;
    UPDATE DescontoAplicavelPartidas AS Partida
       SET Partida.Horario_Id = IFNULL((SELECT Viagem.Horario_Id FROM qbx.Viagem WHERE Viagem.Id = Partida.Viagem_Id),
                                       (SELECT Id FROM qbx.Horario
                                         WHERE Linha_Id = Partida.Linha_Id AND Sentido = Partida.Sentido
                                           AND HoraSaida = Partida.HoraSaida
                                         ORDER BY Id LIMIT 1));
    UPDATE DescontoAplicavelPedidos AS Pedido
      JOIN DescontoAplicavelPartidas AS Partida
        ON Partida.Linha_Id = Pedido.Linha_Id AND Partida.Sentido = Pedido.Horario_Sentido
       AND Partida.DataSaida = Pedido.DataSaida AND Partida.HoraSaida = Pedido.HoraSaida
       SET Pedido.Viagem_Id = Partida.Viagem_Id, Pedido.Horario_Id = Partida.Horario_Id;
    -- Func_EhFeriado of the sale and travel dates, written out.
    UPDATE DescontoAplicavelPedidos AS Pedido
       SET Pedido.FeriadoVenda = EXISTS(
               SELECT 1 FROM qbx.Feriado
                WHERE ((Feriado.Tipo = 'Móvel' AND Feriado.DataMovel = Pedido.DataVenda)
                       OR (Feriado.Tipo = 'Fixo' AND Feriado.Dia = DAY(Pedido.DataVenda)
                           AND Feriado.Mes = MONTH(Pedido.DataVenda)))
                  AND (Feriado.UF_Id IS NULL OR Feriado.UF_Id = Pedido.UF_Id)),
           Pedido.FeriadoViagem = EXISTS(
               SELECT 1 FROM qbx.Feriado
                WHERE ((Feriado.Tipo = 'Móvel' AND Feriado.DataMovel = Pedido.DataViagemRef)
                       OR (Feriado.Tipo = 'Fixo' AND Feriado.Dia = DAY(Pedido.DataViagemRef)
                           AND Feriado.Mes = MONTH(Pedido.DataViagemRef)))
                  AND (Feriado.UF_Id IS NULL OR Feriado.UF_Id = Pedido.UF_Id));
    CREATE TEMPORARY TABLE IF NOT EXISTS DescontoAplicavelLista (
        Pedido INT NOT NULL,
        Desconto_Id INT NOT NULL,
        PRIMARY KEY (Pedido, Desconto_Id)) ENGINE=InnoDB;
    DELETE FROM DescontoAplicavelLista;
    INSERT INTO DescontoAplicavelLista (Pedido, Desconto_Id)
    SELECT Pedido.Pedido, D.Id
      FROM DescontoAplicavelPedidos AS Pedido
      JOIN qbx.Desconto AS D ON D.Tipo = Pedido.Desconto_Tipo AND D.Confirmado = 1
       AND D.ExclusivoWEB = IFNULL(Pedido.ExclusivoWEB, 0) AND D.ExclusivoConexao = IFNULL(Pedido.ExclusivoConexao, 0)
       AND (IFNULL(Pedido.SomentePoltrona, 0) = 0 OR D.PermitirDesctoPoltrona = 1)
       AND ((D.HoraVigenciaInicial = '00:00:00' AND D.HoraVigenciaFinal = '00:00:00')
            OR IF(D.HoraVigenciaInicial <= D.HoraVigenciaFinal, vAgora BETWEEN D.HoraVigenciaInicial AND D.HoraVigenciaFinal,
                  vAgora >= D.HoraVigenciaInicial OR vAgora <= D.HoraVigenciaFinal))
       AND EXISTS(SELECT 1 FROM qbx.DescontoFrequencia AS F
                    JOIN qbx.Frequencia ON Frequencia.Id = F.Frequencia_Id
                    JOIN qbx.FrequenciaVigencia AS FV ON FV.Frequencia_Id = F.Frequencia_Id
                    JOIN qbx.Vigencia AS V ON V.Id = FV.Vigencia_Id
                   WHERE F.Desconto_Id = D.Id
                     AND IFNULL(V.DataInicial, '0001-01-01') <= Pedido.DataVenda AND IFNULL(V.DataFinal, '9999-12-31') >= Pedido.DataVenda
                     AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel AS C WHERE C.Vigencia_Id = V.Id)
                     AND (ELT(WEEKDAY(Pedido.DataVenda) + 1, Frequencia.Segunda, Frequencia.Terca, Frequencia.Quarta,
                              Frequencia.Quinta, Frequencia.Sexta, Frequencia.Sabado, Frequencia.Domingo) = 1
                          OR (Pedido.FeriadoVenda = 1 AND UPPER(Frequencia.Feriado) = 'INCLUIR'))
                     AND NOT (Pedido.FeriadoVenda = 1 AND UPPER(Frequencia.Feriado) = 'EXCLUIR'))
       AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoFrequenciaViagem AS F WHERE F.Desconto_Id = D.Id)
            OR EXISTS(SELECT 1 FROM qbx.DescontoFrequenciaViagem AS F
                    JOIN qbx.Frequencia ON Frequencia.Id = F.Frequencia_Id
                    JOIN qbx.FrequenciaVigencia AS FV ON FV.Frequencia_Id = F.Frequencia_Id
                    JOIN qbx.Vigencia AS V ON V.Id = FV.Vigencia_Id
                   WHERE F.Desconto_Id = D.Id
                     AND IFNULL(V.DataInicial, '0001-01-01') <= Pedido.DataViagemRef AND IFNULL(V.DataFinal, '9999-12-31') >= Pedido.DataViagemRef
                     AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel AS C WHERE C.Vigencia_Id = V.Id)
                     AND (ELT(WEEKDAY(Pedido.DataViagemRef) + 1, Frequencia.Segunda, Frequencia.Terca, Frequencia.Quarta,
                              Frequencia.Quinta, Frequencia.Sexta, Frequencia.Sabado, Frequencia.Domingo) = 1
                          OR (Pedido.FeriadoViagem = 1 AND UPPER(Frequencia.Feriado) = 'INCLUIR'))
                     AND NOT (Pedido.FeriadoViagem = 1 AND UPPER(Frequencia.Feriado) = 'EXCLUIR')))
       AND NOT (IFNULL(Pedido.Poltrona, 0) > 0 AND D.PermitirDesctoPoltrona = 1
                AND EXISTS(SELECT 1 FROM qbx.DescontoPoltrona AS P WHERE P.Desconto_Id = D.Id)
                AND NOT EXISTS(SELECT 1 FROM qbx.DescontoPoltrona AS P WHERE P.Desconto_Id = D.Id AND P.Poltrona = Pedido.Poltrona))
       AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoAproveitamento AS B WHERE B.Desconto_Id = D.Id)
            OR EXISTS(SELECT 1 FROM qbx.DescontoAproveitamento AS B
                       WHERE B.Desconto_Id = D.Id AND B.Tipo = Pedido.TipoAproveitamento))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoAproveitamentoSeccionamento AS S
                       WHERE S.Desconto_Id = D.Id AND S.Seccionamento_Id IS NOT NULL
                         AND NOT (S.Seccionamento_Id <=> Pedido.Embarque_Id))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoLinha AS L WHERE L.Desconto_Id = D.Id AND L.Tipo = 'Exceção'
                              AND L.Linha_Id <=> Pedido.Linha_Id)
           AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoLinha AS L WHERE L.Desconto_Id = D.Id AND L.Tipo <> 'Exceção')
                OR EXISTS(SELECT 1 FROM qbx.DescontoLinha AS L WHERE L.Desconto_Id = D.Id AND L.Tipo <> 'Exceção'
                              AND L.Linha_Id <=> Pedido.Linha_Id))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K WHERE K.Desconto_Id = D.Id AND K.Tipo = 'Exceção'
                              AND K.TipoVeiculo_Id <=> Pedido.TipoVeiculo_Id)
           AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K WHERE K.Desconto_Id = D.Id AND K.Tipo <> 'Exceção')
                OR EXISTS(SELECT 1 FROM qbx.DescontoCategoria AS K WHERE K.Desconto_Id = D.Id AND K.Tipo <> 'Exceção'
                              AND K.TipoVeiculo_Id <=> Pedido.TipoVeiculo_Id))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoAgencia AS A WHERE A.Desconto_Id = D.Id AND A.Tipo = 'Exceção'
                              AND A.Seccionamento_Id_Agencia <=> Pedido.Agencia_Id)
           AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoAgencia AS A WHERE A.Desconto_Id = D.Id AND A.Tipo <> 'Exceção')
                OR EXISTS(SELECT 1 FROM qbx.DescontoAgencia AS A WHERE A.Desconto_Id = D.Id AND A.Tipo <> 'Exceção'
                              AND A.Seccionamento_Id_Agencia <=> Pedido.Agencia_Id))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoHorario AS H WHERE H.Desconto_Id = D.Id AND H.Tipo = 'Exceção'
                              AND H.Horario_Id <=> Pedido.Horario_Id)
           AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoHorario AS H WHERE H.Desconto_Id = D.Id AND H.Tipo <> 'Exceção')
                OR EXISTS(SELECT 1 FROM qbx.DescontoHorario AS H WHERE H.Desconto_Id = D.Id AND H.Tipo <> 'Exceção'
                              AND H.Horario_Id <=> Pedido.Horario_Id))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoViagem AS V WHERE V.Desconto_Id = D.Id AND V.Tipo = 'Exceção'
                              AND V.Viagem_Id <=> Pedido.Viagem_Id)
           AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoViagem AS V WHERE V.Desconto_Id = D.Id AND V.Tipo <> 'Exceção')
                OR EXISTS(SELECT 1 FROM qbx.DescontoViagem AS V WHERE V.Desconto_Id = D.Id AND V.Tipo <> 'Exceção'
                              AND V.Viagem_Id <=> Pedido.Viagem_Id))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoItinerario AS I WHERE I.Desconto_Id = D.Id AND I.Tipo = 'Exceção'
                         AND I.Seccionamento_Id_Inicial <=> Pedido.Origem_Id AND I.Seccionamento_Id_Final <=> Pedido.Destino_Id)
       AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoItinerario AS I WHERE I.Desconto_Id = D.Id AND I.Tipo <> 'Exceção')
            OR EXISTS(SELECT 1 FROM qbx.DescontoItinerario AS I WHERE I.Desconto_Id = D.Id AND I.Tipo <> 'Exceção'
                         AND I.Seccionamento_Id_Inicial <=> Pedido.Origem_Id AND I.Seccionamento_Id_Final <=> Pedido.Destino_Id))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoFuncionario AS U WHERE U.Desconto_Id = D.Id AND U.Tipo = 'Exceção'
                              AND U.Pessoa_Id_Funcionario <=> Pedido.Funcionario_Id)
           AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoFuncionario AS U WHERE U.Desconto_Id = D.Id AND U.Tipo <> 'Exceção')
                OR EXISTS(SELECT 1 FROM qbx.DescontoFuncionario AS U WHERE U.Desconto_Id = D.Id AND U.Tipo <> 'Exceção'
                              AND U.Pessoa_Id_Funcionario <=> Pedido.Funcionario_Id))
       AND NOT EXISTS(SELECT 1 FROM qbx.DescontoConexao AS X
                        JOIN qbx.HorarioConexaoTrecho AS T ON T.HorarioConexao_Id = X.HorarioConexao_Id
                       WHERE X.Desconto_Id = D.Id AND X.Tipo = 'Exceção'
                         AND T.Seccionamento_Id_Inicial <=> Pedido.Embarque_Id AND T.Seccionamento_Id_Final <=> Pedido.Desembarque_Id)
       AND (NOT EXISTS(SELECT 1 FROM qbx.DescontoConexao AS X WHERE X.Desconto_Id = D.Id AND X.Tipo <> 'Exceção')
            OR EXISTS(SELECT 1 FROM qbx.DescontoConexao AS X
                        JOIN qbx.HorarioConexaoTrecho AS T ON T.HorarioConexao_Id = X.HorarioConexao_Id
                       WHERE X.Desconto_Id = D.Id AND X.Tipo <> 'Exceção'
                         AND T.Seccionamento_Id_Inicial <=> Pedido.Embarque_Id AND T.Seccionamento_Id_Final <=> Pedido.Desembarque_Id));
END //

-- The rules of a kind that apply to one sale (Proc_DescontoAplicavelLista), into the temporary table
-- Proc_DescontoAplicavel (kept for the session and emptied at each call); the sale's origin and
-- destination come back by id.
CREATE OR REPLACE PROCEDURE qbx.Proc_DescontoAplicavel(
    IN pDesconto_Tipo VARCHAR(20), IN pDataVenda DATE, IN pDataViagem DATE, IN pLinha_Codigo VARCHAR(10),
    IN pDataSaida DATE, IN pHoraSaida TIME, IN pHorario_Sentido VARCHAR(10), IN pOrigem_Codigo VARCHAR(10),
    IN pDestino_Codigo VARCHAR(10), IN pEmbarque_Codigo VARCHAR(10), IN pDesembarque_Codigo VARCHAR(10),
    IN pAgencia_Codigo VARCHAR(10), IN pTipoVeiculo_Id INT, IN pFuncionario_Id INT, IN pPoltrona INT,
    IN pExclusivoWEB INT, IN pExclusivoConexao INT, IN pSomentePoltrona INT, IN pTipoAproveitamento VARCHAR(30),
    OUT oOrigem_Id INT, OUT oDestino_Id INT)
    MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_DescontoAplicavelPedidos();
    INSERT INTO DescontoAplicavelPedidos (Pedido, Desconto_Tipo, DataVenda, DataViagem, Linha_Codigo, DataSaida,
                                          HoraSaida, Horario_Sentido, Origem_Codigo, Destino_Codigo, Embarque_Codigo,
                                          Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id, Funcionario_Id, Poltrona,
                                          ExclusivoWEB, ExclusivoConexao, SomentePoltrona, TipoAproveitamento)
    VALUES (1, pDesconto_Tipo, pDataVenda, pDataViagem, pLinha_Codigo, pDataSaida, pHoraSaida, pHorario_Sentido,
            pOrigem_Codigo, pDestino_Codigo, pEmbarque_Codigo, pDesembarque_Codigo, pAgencia_Codigo, pTipoVeiculo_Id,
            pFuncionario_Id, pPoltrona, pExclusivoWEB, pExclusivoConexao, pSomentePoltrona, pTipoAproveitamento);
    CALL qbx.Proc_DescontoAplicavelLista();
    SELECT Origem_Id, Destino_Id INTO oOrigem_Id, oDestino_Id FROM DescontoAplicavelPedidos WHERE Pedido = 1;
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_DescontoAplicavel (Desconto_Id INT NOT NULL PRIMARY KEY) ENGINE=MEMORY;
    DELETE FROM Proc_DescontoAplicavel;
    INSERT INTO Proc_DescontoAplicavel (Desconto_Id) SELECT Desconto_Id FROM DescontoAplicavelLista;
END //

-- The rule of one kind ("Efetivo" or "Limite") that applies to each sale of DescontoAplicavelPedidos
-- (Proc_DescontoAplicavelLista), all at once, into DescontoRegraLista: a rule for combined sales
-- only when no other applies, then the highest percentage. The percentage is the listed seat's (a
-- seat rule), else that of the sale's stretch or utilisation band when above 0, else the rule's. At
-- most one row per sale, with the net and full values of its fare.
CREATE OR REPLACE PROCEDURE qbx.Proc_DescontoRegraLista()
    MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_DescontoAplicavelLista();
    CREATE TEMPORARY TABLE IF NOT EXISTS DescontoRegraLista (
        Pedido INT NOT NULL PRIMARY KEY,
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
        Desconto_VendaCasada INT NULL) ENGINE=InnoDB;
    DELETE FROM DescontoRegraLista;
    INSERT INTO DescontoRegraLista
    SELECT R.Pedido, R.Id, R.Descricao, R.Percentual, R.TipoTarifa, R.MsgPassagem, NULL,
           IF(R.ValorTarifa > 0, R.ValorTarifa, IFNULL(R.Tarifa, 0) - ROUND(IFNULL(R.Tarifa, 0) * R.Percentual / 100, 2)),
           IFNULL(R.Tarifa, 0), R.ValorTarifa, R.Progressivo, R.VendaCasada
      FROM (SELECT Regra.*,
                   ROW_NUMBER() OVER (PARTITION BY Regra.Pedido
                                      ORDER BY Regra.VendaCasada, Regra.Percentual DESC, Regra.ValorTarifa DESC,
                                               Regra.Id DESC) AS Ordem
              FROM (SELECT Aplicavel.Pedido, Pedido.Tarifa, Desconto.Id, Desconto.Descricao, Desconto.TipoTarifa,
                           Desconto.MsgPassagem, Desconto.ValorTarifa, Desconto.Progressivo, Desconto.VendaCasada,
                           COALESCE(IF(Desconto.PermitirDesctoPoltrona = 1 AND IFNULL(Pedido.Poltrona, 0) > 0,
                                       (SELECT P.Percentagem FROM qbx.DescontoPoltrona AS P
                                         WHERE P.Desconto_Id = Desconto.Id AND P.Poltrona = Pedido.Poltrona), NULL),
                                    (SELECT MAX(I.Percentagem) FROM qbx.DescontoItinerario AS I
                                      WHERE I.Desconto_Id = Desconto.Id AND I.Tipo <> 'Exceção' AND I.Percentagem > 0
                                        AND I.Seccionamento_Id_Inicial <=> Pedido.Origem_Id
                                        AND I.Seccionamento_Id_Final <=> Pedido.Destino_Id),
                                    (SELECT MAX(A.Percentagem) FROM qbx.DescontoAproveitamento AS A
                                      WHERE A.Desconto_Id = Desconto.Id AND A.Tipo = Pedido.TipoAproveitamento
                                        AND A.Percentagem > 0),
                                    Desconto.Percentagem) AS Percentual
                      FROM DescontoAplicavelLista AS Aplicavel
                      JOIN DescontoAplicavelPedidos AS Pedido ON Pedido.Pedido = Aplicavel.Pedido
                      JOIN qbx.Desconto ON Desconto.Id = Aplicavel.Desconto_Id) AS Regra) AS R
     WHERE R.Ordem = 1;
END //

-- The rule of one kind that applies to one sale (Proc_DescontoRegraLista): at most one row in
-- Proc_ConsDesconto.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsDesconto(
    IN pDesconto_Tipo VARCHAR(20), IN pDataVenda DATE, IN pDataViagem DATE, IN pLinha_Codigo VARCHAR(10),
    IN pDataSaida DATE, IN pHoraSaida TIME, IN pHorario_Sentido VARCHAR(10), IN pOrigem_Codigo VARCHAR(10),
    IN pDestino_Codigo VARCHAR(10), IN pEmbarque_Codigo VARCHAR(10), IN pDesembarque_Codigo VARCHAR(10),
    IN pAgencia_Codigo VARCHAR(10), IN pTipoVeiculo_Id INT, IN pFuncionario_Id INT, IN pPoltrona INT,
    IN pTarifa DECIMAL(12,4), IN pExclusivoWEB INT, IN pExclusivoConexao INT, IN pTarifaParcial INT,
    IN pTipoAproveitamento VARCHAR(30))
    MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_DescontoAplicavelPedidos();
    INSERT INTO DescontoAplicavelPedidos (Pedido, Desconto_Tipo, DataVenda, DataViagem, Linha_Codigo, DataSaida,
                                          HoraSaida, Horario_Sentido, Origem_Codigo, Destino_Codigo, Embarque_Codigo,
                                          Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id, Funcionario_Id, Poltrona,
                                          Tarifa, ExclusivoWEB, ExclusivoConexao, SomentePoltrona, TipoAproveitamento)
    VALUES (1, pDesconto_Tipo, pDataVenda, pDataViagem, pLinha_Codigo, pDataSaida, pHoraSaida, pHorario_Sentido,
            pOrigem_Codigo, pDestino_Codigo, pEmbarque_Codigo, pDesembarque_Codigo, pAgencia_Codigo, pTipoVeiculo_Id,
            pFuncionario_Id, pPoltrona, pTarifa, pExclusivoWEB, pExclusivoConexao, 0, pTipoAproveitamento);
    CALL qbx.Proc_DescontoRegraLista();
    -- Kept for the session and emptied at each call, as Proc_ConsTarifa's table: dropping it would
    -- make the server compile the session's routines again, Proc_ConsTarifa's among them, at every
    -- look-up of a list that prices row after row.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsDesconto (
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
        Desconto_VendaCasada INT NULL) ENGINE=MEMORY;
    DELETE FROM Proc_ConsDesconto;
    INSERT INTO Proc_ConsDesconto
    SELECT Desconto_Id, Desconto_Descricao, Desconto_Percentagem, Desconto_TipoTarifa, Desconto_MsgPassagem,
           Desconto_MsgVigencia, Desconto_ValorLiquido, Desconto_ValorCheio, Desconto_ValorTarifa, Desconto_Progressivo,
           Desconto_VendaCasada
      FROM DescontoRegraLista;
END //

-- The percentage of the rule of one kind that Proc_ConsDesconto finds for a journey, read inside a
-- statement's SQL; 0 when no rule applies.
CREATE OR REPLACE FUNCTION qbx.Func_ConsDesconto(
    pDesconto_Tipo VARCHAR(20), pDataVenda DATE, pDataViagem DATE, pLinha_Codigo VARCHAR(10), pDataSaida DATE,
    pHoraSaida TIME, pHorario_Sentido VARCHAR(10), pOrigem_Codigo VARCHAR(10), pDestino_Codigo VARCHAR(10),
    pEmbarque_Codigo VARCHAR(10), pDesembarque_Codigo VARCHAR(10), pTipoVeiculo_Id INT) RETURNS DECIMAL(10,4)
    NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_ConsDesconto(pDesconto_Tipo, pDataVenda, pDataViagem, pLinha_Codigo, pDataSaida, pHoraSaida,
                               pHorario_Sentido, pOrigem_Codigo, pDestino_Codigo, pEmbarque_Codigo,
                               pDesembarque_Codigo, NULL, pTipoVeiculo_Id, NULL, NULL, NULL, 0, 0, 0, NULL);
    RETURN IFNULL((SELECT Desconto_Percentagem FROM Proc_ConsDesconto LIMIT 1), 0);
END //

-- The net fares of discounts, one per row of Proc_ConsTarifaDescontoPedidos (left empty there for
-- the caller to fill, as Proc_ConsDescontoPedidos): the percentage is taken over the fare less the
-- resource discount (a fixed fare value replaces it). A "Líquida" rule puts the discount into the
-- fare; any other keeps the fare and shows the discount on the receipt. One row per request in
-- Proc_ConsTarifaDescontoLista.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifaDescontoPedidos()
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsTarifaDescontoPedidos (
        Pedido INT NOT NULL PRIMARY KEY,
        Tarifa_Real DECIMAL(12,4) NULL,
        Tarifa_DesctoRecurso DECIMAL(12,4) NULL,
        Descto_TipoTarifa VARCHAR(20) NULL,
        Descto_Percentagem DECIMAL(10,4) NULL,
        Descto_ValorTarifa DECIMAL(12,4) NULL,
        Descto_ValorLiquido DECIMAL(12,4) NULL,
        Descto_ValorCheio DECIMAL(12,4) NULL) ENGINE=InnoDB;
    DELETE FROM Proc_ConsTarifaDescontoPedidos;
END //

CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifaDescontoLista()
    MODIFIES SQL DATA
BEGIN
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsTarifaDescontoLista (
        Pedido INT NOT NULL PRIMARY KEY,
        Tarifa DECIMAL(12,2) NULL,
        TarifaLiquida DECIMAL(12,2) NULL,
        DesctoEfetivoRecibo DECIMAL(12,2) NULL) ENGINE=InnoDB;
    DELETE FROM Proc_ConsTarifaDescontoLista;
    INSERT INTO Proc_ConsTarifaDescontoLista
    SELECT Pedido, IF(Descto_TipoTarifa <=> 'Líquida', IFNULL(Tarifa_Real, 0) - Desconto, IFNULL(Tarifa_Real, 0)),
           Base - Desconto, IF(Descto_TipoTarifa <=> 'Líquida', 0, Desconto)
      FROM (SELECT Pedido, Tarifa_Real, Descto_TipoTarifa, Base,
                   CAST(IF(IFNULL(Descto_ValorTarifa, 0) > 0, GREATEST(Base - Descto_ValorTarifa, 0),
                           ROUND(Base * IFNULL(Descto_Percentagem, 0) / 100, 2)) AS DECIMAL(12,4)) AS Desconto
              FROM (SELECT Pedido, Tarifa_Real, Descto_TipoTarifa, Descto_ValorTarifa, Descto_Percentagem,
                           CAST(IFNULL(Tarifa_Real, 0) - IFNULL(Tarifa_DesctoRecurso, 0) AS DECIMAL(12,4)) AS Base
                      FROM Proc_ConsTarifaDescontoPedidos) AS Pedido) AS Calculo;
END //

-- The net fare of one discount, by Proc_ConsTarifaDescontoLista, in Proc_ConsTarifaDesconto.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsTarifaDesconto(
    IN pTarifa_Real DECIMAL(12,4), IN pTarifa_DesctoRecurso DECIMAL(12,4), IN pDescto_TipoTarifa VARCHAR(20),
    IN pDescto_Percentagem DECIMAL(10,4), IN pDescto_ValorTarifa DECIMAL(12,4), IN pDescto_ValorLiquido DECIMAL(12,4),
    IN pDescto_ValorCheio DECIMAL(12,4))
    MODIFIES SQL DATA
BEGIN
    CALL qbx.Proc_ConsTarifaDescontoPedidos();
    INSERT INTO Proc_ConsTarifaDescontoPedidos VALUES (1, pTarifa_Real, pTarifa_DesctoRecurso, pDescto_TipoTarifa,
                                                       pDescto_Percentagem, pDescto_ValorTarifa, pDescto_ValorLiquido,
                                                       pDescto_ValorCheio);
    CALL qbx.Proc_ConsTarifaDescontoLista();
    -- Kept for the session and emptied at each call, as Proc_ConsDesconto's.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsTarifaDesconto (
        Tarifa DECIMAL(12,2) NULL,
        TarifaLiquida DECIMAL(12,2) NULL,
        DesctoEfetivoRecibo DECIMAL(12,2) NULL) ENGINE=MEMORY;
    DELETE FROM Proc_ConsTarifaDesconto;
    INSERT INTO Proc_ConsTarifaDesconto SELECT Tarifa, TarifaLiquida, DesctoEfetivoRecibo FROM Proc_ConsTarifaDescontoLista;
END //

DELIMITER ;


-- The seat check once placed stops by the line's kilometres; the departure's own stop order of the
-- seat map has replaced them.
DROP FUNCTION IF EXISTS qbx.Func_TrechosSobrepostos;
DROP FUNCTION IF EXISTS qbx.Func_LinhaPosicaoSeccionamento;

-- The short descriptions of the vehicle categories a seat map offers, comma-separated, in the
-- order of Func_ViagemVizoPoltrona_Categoria.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemVizoPoltrona_Categoria_DescricaoReduzida(pVizoPoltrona_Id INT) RETURNS VARCHAR(255)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT GROUP_CONCAT(Categoria.Descricao ORDER BY Categoria.Primeira SEPARATOR ',')
        FROM (SELECT TipoVeiculo.CategoriaZVD, MIN(TipoVeiculo.Descricao_Reduzida) AS Descricao,
                     MIN(VizoPoltronaTipoVeiculo.PoltronaInicial) AS Primeira
              FROM qbx.VizoPoltronaTipoVeiculo
              JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VizoPoltronaTipoVeiculo.TipoVeiculo_Id
              WHERE VizoPoltronaTipoVeiculo.VizoPoltrona_Id = pVizoPoltrona_Id
              GROUP BY TipoVeiculo.CategoriaZVD) AS Categoria);

-- The vehicle category of a seat of a trip's seat map (the trip's own, else its schedule's): that
-- of the range with the greatest first seat from 1 up to the seat, the first range on equal
-- starts; NULL below every range.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemVizoPoltrona_CategoriaDaPoltrona(pViagem_Id INT, pPoltrona INT)
    RETURNS VARCHAR(5)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT TipoVeiculo.CategoriaZVD
          FROM qbx.Viagem
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.VizoPoltronaTipoVeiculo
            ON VizoPoltronaTipoVeiculo.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
          JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VizoPoltronaTipoVeiculo.TipoVeiculo_Id
         WHERE Viagem.Id = pViagem_Id
           AND VizoPoltronaTipoVeiculo.PoltronaInicial BETWEEN 1 AND pPoltrona
         ORDER BY VizoPoltronaTipoVeiculo.PoltronaInicial DESC, VizoPoltronaTipoVeiculo.Id
         LIMIT 1);

-- How long a seat hold lives after its last stamp: parameter "MinutosSemaforoPoltrona", 15 minutes
-- when it is absent, empty or no whole number above 0.
CREATE OR REPLACE FUNCTION qbx.Func_MinutosSemaforoPoltrona() RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((SELECT IF(TRIM(Valor) REGEXP '^[0-9]+$' AND CAST(TRIM(Valor) AS UNSIGNED) > 0,
                             CAST(TRIM(Valor) AS UNSIGNED), NULL)
                     FROM qbx.Parametro WHERE Nome = 'MinutosSemaforoPoltrona' ORDER BY Id LIMIT 1), 15);

DELIMITER //

-- The grades of the seats of a trip that are free on the requested stretch but carry markings
-- elsewhere: "mlAprovOtimo" when the stretch fills the free gap around it exactly on both sides,
-- "mlAprovBom" on one side, "mlAprovMedio" when it leaves at most one stop unused on each side,
-- else "mlAprovMinimo". The trip's first stop closes the gap before, its last stop the gap after.
-- No rows in schedule mode (Viagem_id 0) or for stops not on the trip.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsAproveitamentoPoltrona2(IN pViagem_id INT, IN pCodOrigem VARCHAR(10),
                                                                 IN pCodDestino VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    DECLARE vEmpresa VARCHAR(5);
    DECLARE vLinha VARCHAR(10);
    DECLARE vSentido VARCHAR(1);
    DECLARE vSaida DATE;
    DECLARE vHora TIME;
    DECLARE vParadas TEXT;
    DECLARE a INT;
    DECLARE b INT;
    DECLARE L INT;
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_ConsAproveitamentoPoltrona2 (
        Poltrona INT NOT NULL PRIMARY KEY,
        Classificacao VARCHAR(20) NOT NULL);
    DELETE FROM Proc_ConsAproveitamentoPoltrona2;
    IF IFNULL(pViagem_id, 0) <> 0 THEN
        SELECT PessoaEmpresa.Codigo, Linha.Codigo, IF(Horario.Sentido = 'Ida', '1', '2'), Viagem.DataSaida, Viagem.HoraSaida
          INTO vEmpresa, vLinha, vSentido, vSaida, vHora
          FROM qbx.Viagem
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
          LEFT JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
         WHERE Viagem.Id = pViagem_id
         LIMIT 1;
        SET vParadas = qbx.Func_ParadasPartida(pViagem_id, NULL, vSaida);
        SET a = qbx.Func_PosicaoParada(vParadas, pCodOrigem);
        SET b = qbx.Func_PosicaoParada(vParadas, pCodDestino);
        SET L = qbx.Func_PosicaoParada(vParadas, NULL);
    END IF;
    IF a IS NOT NULL AND b IS NOT NULL AND a < b THEN
        INSERT INTO Proc_ConsAproveitamentoPoltrona2 (Poltrona, Classificacao)
        SELECT Vaga.Poltrona,
               CASE
                   WHEN Vaga.Inicio = a AND Vaga.Fim = b THEN 'mlAprovOtimo'
                   WHEN Vaga.Inicio = a OR Vaga.Fim = b THEN 'mlAprovBom'
                   WHEN a - Vaga.Inicio <= 1 AND Vaga.Fim - b <= 1 THEN 'mlAprovMedio'
                   ELSE 'mlAprovMinimo'
               END
          FROM (SELECT Marcacao.Poltrona,
                       MAX(Marcacao.c < Marcacao.d AND Marcacao.c < b AND a < Marcacao.d) AS Sobreposta,
                       IFNULL(MAX(IF(Marcacao.d <= a, Marcacao.d, NULL)), 0) AS Inicio,
                       IFNULL(MIN(IF(Marcacao.c >= b, Marcacao.c, NULL)), L) AS Fim
                  FROM (SELECT Passagem.Poltrona,
                               IFNULL(qbx.Func_PosicaoParada(vParadas, Passagem.CodEmb), 0) AS c,
                               IFNULL(qbx.Func_PosicaoParada(vParadas, Passagem.Desemb), L) AS d
                          FROM RoDaz.MVDQA50 AS Passagem
                         WHERE Passagem.Empresa = vEmpresa AND Passagem.CodLin = vLinha AND Passagem.Sentido = vSentido
                           AND Passagem.Saida = vSaida AND Passagem.HorInic = vHora AND Passagem.SitBilh = 'N'
                           AND Passagem.Poltrona > '00'
                           AND (UPPER(TRIM(Passagem.Modelo)) <> 'RESERVA' OR qbx.Func_ReservaVigente(Passagem.Id) = 1)
                       ) AS Marcacao
                 GROUP BY Marcacao.Poltrona) AS Vaga
         WHERE Vaga.Sobreposta = 0;
    END IF;
END //

-- The active resource of a line whose boarding and alighting are the given stops, when its own
-- origin and destination differ from them: the journey is to be sold from those endpoints.
CREATE OR REPLACE PROCEDURE qbx.Proc_VerificarRecurso(IN pLinha_Codigo VARCHAR(10), IN pEmbarque_Codigo VARCHAR(10),
                                                      IN pDesembarque_Codigo VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_VerificarRecurso (Origem VARCHAR(10) NULL, Destino VARCHAR(10) NULL);
    DELETE FROM Proc_VerificarRecurso;
    INSERT INTO Proc_VerificarRecurso (Origem, Destino)
    SELECT Origem.Codigo, Destino.Codigo
      FROM qbx.LinhaRecurso
      JOIN qbx.Linha ON Linha.Id = LinhaRecurso.Linha_Id
      JOIN qbx.Seccionamento AS Origem ON Origem.Id = LinhaRecurso.Seccionamento_Id_Origem
      JOIN qbx.Seccionamento AS Destino ON Destino.Id = LinhaRecurso.Seccionamento_Id_Destino
      JOIN qbx.Seccionamento AS Embarque ON Embarque.Id = LinhaRecurso.Seccionamento_Id_Embarque
      JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Id = LinhaRecurso.Seccionamento_Id_Desembarque
     WHERE Linha.Codigo = pLinha_Codigo AND LinhaRecurso.Ativo = 1
       AND Embarque.Codigo = pEmbarque_Codigo AND Desembarque.Codigo = pDesembarque_Codigo
       AND (Origem.Id <> Embarque.Id OR Destino.Id <> Desembarque.Id)
     ORDER BY LinhaRecurso.Id
     LIMIT 1;
END //

-- The seller and departure of a seat hold or seat check: the seller is an active employee (by
-- the legacy terminal code) at an agency, the line is known (its company is the departure's) and
-- the direction is "Ida"/"1" or "Volta"/"2". pMensagem tells a refusal.
CREATE OR REPLACE PROCEDURE qbx.Proc_VendedorPoltrona(
    IN pAgencia VARCHAR(10), IN pAgente VARCHAR(10), IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME,
    IN pSentido VARCHAR(10), OUT pEmpresa VARCHAR(5), OUT pSentidoCodigo VARCHAR(1), OUT pMensagem VARCHAR(255))
    MODIFIES SQL DATA
BEGIN
    SET pEmpresa = NULL, pMensagem = NULL;
    SET pSentidoCodigo = CASE WHEN pSentido IN ('Ida', '1') THEN '1' WHEN pSentido IN ('Volta', '2') THEN '2' END;
    IF NOT EXISTS(SELECT 1 FROM qbx.PessoaFuncionario
                   WHERE PessoaFuncionario.CodigoZVD = pAgente AND PessoaFuncionario.Ativo = 1 AND pAgente <> '') THEN
        SET pMensagem = CONCAT('Agente não cadastrado ou inativo: ', IFNULL(pAgente, ''));
    ELSEIF NOT EXISTS(SELECT 1 FROM qbx.Seccionamento
                       WHERE Seccionamento.Codigo = pAgencia
                         AND Seccionamento.Tipo IN ('Agência', 'Agência de Turismo', 'Agência Terceirizada')) THEN
        SET pMensagem = CONCAT('Agência não cadastrada ou indisponível: ', IFNULL(pAgencia, ''));
    ELSEIF pSentidoCodigo IS NULL OR pDataSaida IS NULL OR pHoraSaida IS NULL THEN
        SET pMensagem = 'Horário não cadastrado.';
    ELSE
        SELECT PessoaEmpresa.Codigo INTO pEmpresa
          FROM qbx.Linha
          JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
         WHERE Linha.Codigo = pLinha
         ORDER BY PessoaEmpresa.Id
         LIMIT 1;
        IF pEmpresa IS NULL THEN
            SET pMensagem = CONCAT('Linha não cadastrada ou indisponível: ', IFNULL(pLinha, ''));
        END IF;
    END IF;
END //

-- Takes the departure's lock row (company, line, date, time, direction) exclusively within the
-- caller's transaction, so every workstation checks and writes this departure's seats in turn,
-- and removes the departure's expired holds.
CREATE OR REPLACE PROCEDURE qbx.Proc_TravarPartidaPoltrona(
    IN pEmpresa VARCHAR(5), IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME, IN pSentido VARCHAR(1))
    MODIFIES SQL DATA
BEGIN
    DECLARE vTrava INT;
    DECLARE vMinutos INT DEFAULT qbx.Func_MinutosSemaforoPoltrona();
    -- An existing row is locked exclusively at once: a shared lock taken first (as by INSERT
    -- IGNORE on a duplicate) would deadlock two waiting callers upgrading it.
    INSERT INTO qbx.PoltronaSemaforoViagem (Empresa, CodLin, Saida, HorInic, Sentido)
    VALUES (pEmpresa, pLinha, pDataSaida, pHoraSaida, pSentido)
        ON DUPLICATE KEY UPDATE Sentido = VALUES(Sentido);
    SELECT 1 INTO vTrava
      FROM qbx.PoltronaSemaforoViagem
     WHERE Empresa = pEmpresa AND CodLin = pLinha AND Saida = pDataSaida AND HorInic = pHoraSaida AND Sentido = pSentido
       FOR UPDATE;
    DELETE FROM RoDaz.MVDQA90
     WHERE Empresa = pEmpresa AND CodLin = pLinha AND Sentido = pSentido AND Saida = pDataSaida AND HorInic = pHoraSaida
       AND NOT IFNULL(TIMESTAMP(dGrav, cHoraGr) + INTERVAL vMinutos MINUTE > NOW(), 0);
END //

-- The departure's trip (else its schedule) and its stop list, for a stretch whose stops it makes,
-- boarding before alighting; pMensagem tells why not. Read before the lock: the stops are no part
-- of what the lock guards.
CREATE OR REPLACE PROCEDURE qbx.Proc_TrechoPoltrona(
    IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME, IN pSentido VARCHAR(1), IN pEmbarque VARCHAR(10),
    IN pDesembarque VARCHAR(10), OUT pViagem_Id INT, OUT pHorario_Id INT, OUT pParadas TEXT, OUT pMensagem VARCHAR(255))
    READS SQL DATA
BEGIN
    DECLARE a INT;
    DECLARE b INT;
    SET pViagem_Id = NULL, pHorario_Id = NULL, pMensagem = NULL;
    SELECT Viagem.Id, Horario.Id INTO pViagem_Id, pHorario_Id
      FROM qbx.Linha
      JOIN qbx.Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = IF(pSentido = '1', 'Ida', 'Volta')
      JOIN qbx.Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = pDataSaida AND Viagem.HoraSaida = pHoraSaida
     WHERE Linha.Codigo = pLinha
     ORDER BY Viagem.Confirmado DESC, Viagem.Id
     LIMIT 1;
    IF pHorario_Id IS NULL THEN
        SELECT Horario.Id INTO pHorario_Id
          FROM qbx.Linha
          JOIN qbx.Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = IF(pSentido = '1', 'Ida', 'Volta')
         WHERE Linha.Codigo = pLinha AND Horario.HoraSaida = pHoraSaida
         ORDER BY Horario.Confirmado DESC, Horario.Id
         LIMIT 1;
    END IF;
    SET pParadas = qbx.Func_ParadasPartida(pViagem_Id, pHorario_Id, pDataSaida);
    SET a = qbx.Func_PosicaoParada(pParadas, pEmbarque);
    SET b = qbx.Func_PosicaoParada(pParadas, pDesembarque);
    IF pHorario_Id IS NULL THEN
        SET pMensagem = 'Horário não cadastrado.';
    ELSEIF a IS NULL OR b IS NULL OR a >= b THEN
        SET pMensagem = CONCAT('O itinerário ', IFNULL(pEmbarque, ''), ' x ', IFNULL(pDesembarque, ''), ' não está disponível.');
    END IF;
END //

-- Under the departure's lock: why seat pPoltrona may not be taken for the stretch, NULL when it
-- may. A conflict is an overlapping valid ticket other than the edited one, a live reservation
-- (unless the seller may take it over and it is of the seller's or a digital agency with the same
-- stops), or a live hold other than the seller's own pSemaforo_Id (a reservation's hold when the
-- seller may take it over excepted). Positions are those of the departure's stop list. Every read
-- locks what it reads (the reservation's liveness too), so it sees the data committed before the
-- lock was granted, whenever the caller's transaction took its snapshot.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConflitoPoltrona(
    IN pEmpresa VARCHAR(5), IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME, IN pSentido VARCHAR(1),
    IN pParadas TEXT, IN pAgencia VARCHAR(10), IN pAgente VARCHAR(10), IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10),
    IN pPoltrona INT, IN pPodeSobreporReserva INT, IN pPassagem_Id INT, IN pSemaforo_Id INT, OUT pMensagem VARCHAR(255))
    MODIFIES SQL DATA
BEGIN
    DECLARE vParadas TEXT DEFAULT pParadas;
    DECLARE nVendida INT DEFAULT 0;
    DECLARE nReserva INT DEFAULT 0;
    DECLARE vPode INT DEFAULT IFNULL(pPodeSobreporReserva, 0);
    DECLARE a INT DEFAULT qbx.Func_PosicaoParada(pParadas, pEmbarque);
    DECLARE b INT DEFAULT qbx.Func_PosicaoParada(pParadas, pDesembarque);
    DECLARE L INT DEFAULT qbx.Func_PosicaoParada(pParadas, NULL);
    DECLARE n INT DEFAULT 0;
    SET pMensagem = NULL;
    -- The departure's valid tickets of the seat on the stretch, sold and live reservations, in one read.
    SELECT IFNULL(SUM(UPPER(TRIM(Passagem.Modelo)) <> 'RESERVA'), 0),
           IFNULL(SUM(UPPER(TRIM(Passagem.Modelo)) = 'RESERVA'
                      AND NOT (vPode = 1 AND Passagem.CodEmb = pEmbarque AND Passagem.Desemb = pDesembarque
                               AND (Passagem.CodAgExt = pAgencia OR qbx.Func_AgenciaDigital(Passagem.CodAgExt) = 1))
                      AND qbx.Func_ReservaVigenteAtual(Passagem.Id) = 1), 0)
      INTO nVendida, nReserva
      FROM RoDaz.MVDQA50 AS Passagem
     WHERE Passagem.Empresa = pEmpresa AND Passagem.CodLin = pLinha AND Passagem.Sentido = pSentido
       AND Passagem.Saida = pDataSaida AND Passagem.HorInic = pHoraSaida AND Passagem.Poltrona = LPAD(pPoltrona, 2, '0')
       AND Passagem.SitBilh = 'N' AND Passagem.Id <> IFNULL(pPassagem_Id, 0)
       AND IFNULL(qbx.Func_PosicaoParada(vParadas, Passagem.CodEmb), 0) < b
       AND a < IFNULL(qbx.Func_PosicaoParada(vParadas, Passagem.Desemb), L)
       AND IFNULL(qbx.Func_PosicaoParada(vParadas, Passagem.CodEmb), 0)
           < IFNULL(qbx.Func_PosicaoParada(vParadas, Passagem.Desemb), L)
      LOCK IN SHARE MODE;
    IF nVendida > 0 THEN
        SET pMensagem = CONCAT('Poltrona ', pPoltrona, ' já vendida neste trecho.');
    ELSEIF nReserva > 0 THEN
        SET pMensagem = CONCAT('Poltrona ', pPoltrona, ' reservada neste trecho.');
    END IF;
    IF pMensagem IS NULL THEN
        -- The seller's own hold is the one named, when it is of this seller; another one counts as absent.
        SELECT COUNT(*) INTO n
          FROM RoDaz.MVDQA90 AS Semaforo
         WHERE Semaforo.Empresa = pEmpresa AND Semaforo.CodLin = pLinha AND Semaforo.Sentido = pSentido
           AND Semaforo.Saida = pDataSaida AND Semaforo.HorInic = pHoraSaida AND Semaforo.Poltrona = pPoltrona
           AND NOT (Semaforo.Id <=> pSemaforo_Id AND Semaforo.Agencia = pAgencia AND Semaforo.Agente = pAgente)
           AND NOT (Semaforo.Reserva = 1 AND vPode = 1)
           AND IFNULL(qbx.Func_PosicaoParada(vParadas, Semaforo.CodEmb), 0) < b
           AND a < IFNULL(qbx.Func_PosicaoParada(vParadas, Semaforo.Desemb), L)
           AND IFNULL(qbx.Func_PosicaoParada(vParadas, Semaforo.CodEmb), 0)
               < IFNULL(qbx.Func_PosicaoParada(vParadas, Semaforo.Desemb), L)
          FOR UPDATE;
        IF n > 0 THEN
            SET pMensagem = CONCAT('Poltrona ', pPoltrona, ' em uso por outra venda neste trecho.');
        END IF;
    END IF;
END //

-- Why seat pPoltrona is kept from the sale on the stretch by the departure itself, NULL when it is
-- not: a driver's bed on an overlapping stretch (or the whole trip), or a quota of another agency
-- in force on the date. The departure's own rows, read before the lock.
CREATE OR REPLACE PROCEDURE qbx.Proc_ReservaFixaPoltrona(
    IN pViagem_Id INT, IN pHorario_Id INT, IN pParadas TEXT, IN pDataSaida DATE, IN pAgencia VARCHAR(10),
    IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10), IN pPoltrona INT, OUT pMensagem VARCHAR(255))
    READS SQL DATA
BEGIN
    DECLARE vViagem_Id INT DEFAULT pViagem_Id;
    DECLARE vHorario_Id INT DEFAULT pHorario_Id;
    DECLARE vParadas TEXT DEFAULT pParadas;
    DECLARE a INT DEFAULT qbx.Func_PosicaoParada(pParadas, pEmbarque);
    DECLARE b INT DEFAULT qbx.Func_PosicaoParada(pParadas, pDesembarque);
    DECLARE L INT DEFAULT qbx.Func_PosicaoParada(pParadas, NULL);
    DECLARE n INT DEFAULT 0;
    SET pMensagem = NULL;
    IF pMensagem IS NULL THEN
        SELECT COUNT(*) INTO n
          FROM (SELECT Cama.Id, Trecho.Id AS Trecho_Id, Embarque.Codigo AS Embarque, Desembarque.Codigo AS Desembarque
                  FROM qbx.ViagemCamaMotorista AS Cama
                  LEFT JOIN qbx.ViagemCamaMotoristaTrecho AS Trecho ON Trecho.ViagemCamaMotorista_Id = Cama.Id
                  LEFT JOIN qbx.Seccionamento AS Embarque ON Embarque.Id = Trecho.Embarque_Id
                  LEFT JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Id = Trecho.Desembarque_Id
                 WHERE vViagem_Id IS NOT NULL AND Cama.Viagem_Id = vViagem_Id AND Cama.Poltrona = pPoltrona
                UNION ALL
                SELECT Cama.Id, Trecho.Id, Embarque.Codigo, Desembarque.Codigo
                  FROM qbx.HorarioCamaMotorista AS Cama
                  LEFT JOIN qbx.HorarioCamaMotoristaTrecho AS Trecho ON Trecho.HorarioCamaMotorista_Id = Cama.Id
                  LEFT JOIN qbx.Seccionamento AS Embarque ON Embarque.Id = Trecho.Embarque_Id
                  LEFT JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Id = Trecho.Desembarque_Id
                 WHERE vViagem_Id IS NULL AND Cama.Horario_Id = vHorario_Id AND Cama.Poltrona = pPoltrona) AS Cama
         WHERE Cama.Trecho_Id IS NULL
            OR (IFNULL(qbx.Func_PosicaoParada(vParadas, Cama.Embarque), 0) < b
                AND a < IFNULL(qbx.Func_PosicaoParada(vParadas, Cama.Desembarque), L)
                AND IFNULL(qbx.Func_PosicaoParada(vParadas, Cama.Embarque), 0)
                    < IFNULL(qbx.Func_PosicaoParada(vParadas, Cama.Desembarque), L));
        IF n > 0 THEN
            SET pMensagem = CONCAT('Poltrona ', pPoltrona, ' reservada para o motorista neste trecho.');
        END IF;
    END IF;
    IF pMensagem IS NULL THEN
        SELECT COUNT(*) INTO n
          FROM qbx.HorarioCota
          JOIN qbx.HorarioCotaItem ON HorarioCotaItem.HorarioCota_Id = HorarioCota.Id
          JOIN qbx.HorarioCotaVigencia ON HorarioCotaVigencia.HorarioCota_Id = HorarioCota.Id
          JOIN qbx.Vigencia ON Vigencia.Id = HorarioCotaVigencia.Vigencia_Id
          JOIN qbx.Seccionamento AS Agencia ON Agencia.Id = HorarioCota.Seccionamento_Id_Agencia
         WHERE HorarioCota.Horario_Id = vHorario_Id AND HorarioCotaItem.Poltrona = pPoltrona AND Agencia.Codigo <> pAgencia
           AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= pDataSaida)
           AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= pDataSaida)
           AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id);
        IF n > 0 THEN
            SET pMensagem = CONCAT('Poltrona ', pPoltrona, ' reservada para a cota de outra agência.');
        END IF;
    END IF;
END //

-- The check of a hold and of a ticket: the seller, the departure's stops and own seats, then under
-- the departure's lock (held to the end of the caller's transaction) the tickets and holds.
-- pMensagem NULL: the seat may be taken; the departure's company and direction code come back.
CREATE OR REPLACE PROCEDURE qbx.Proc_ChecarPoltrona(
    IN pAgencia VARCHAR(10), IN pAgente VARCHAR(10), IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME,
    IN pSentido VARCHAR(10), IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10), IN pPoltrona INT,
    IN pPodeSobreporReserva INT, IN pPassagem_Id INT, IN pSemaforo_Id INT, OUT pEmpresa VARCHAR(5),
    OUT pSentidoCodigo VARCHAR(1), OUT pMensagem VARCHAR(255))
    MODIFIES SQL DATA
BEGIN
    DECLARE vViagem_Id INT;
    DECLARE vHorario_Id INT;
    DECLARE vParadas TEXT;
    CALL qbx.Proc_VendedorPoltrona(pAgencia, pAgente, pLinha, pDataSaida, pHoraSaida, pSentido, pEmpresa, pSentidoCodigo,
                                   pMensagem);
    IF pMensagem IS NULL AND IFNULL(pPoltrona, 0) <= 0 THEN
        SET pMensagem = CONCAT('Poltrona inválida: ', IFNULL(pPoltrona, ''));
    END IF;
    IF pMensagem IS NULL THEN
        CALL qbx.Proc_TrechoPoltrona(pLinha, pDataSaida, pHoraSaida, pSentidoCodigo, pEmbarque, pDesembarque, vViagem_Id,
                                     vHorario_Id, vParadas, pMensagem);
    END IF;
    IF pMensagem IS NULL THEN
        CALL qbx.Proc_ReservaFixaPoltrona(vViagem_Id, vHorario_Id, vParadas, pDataSaida, pAgencia, pEmbarque, pDesembarque,
                                          pPoltrona, pMensagem);
    END IF;
    IF pMensagem IS NULL THEN
        CALL qbx.Proc_TravarPartidaPoltrona(pEmpresa, pLinha, pDataSaida, pHoraSaida, pSentidoCodigo);
        CALL qbx.Proc_ConflitoPoltrona(pEmpresa, pLinha, pDataSaida, pHoraSaida, pSentidoCodigo, vParadas, pAgencia,
                                       pAgente, pEmbarque, pDesembarque, pPoltrona, pPodeSobreporReserva, pPassagem_Id,
                                       pSemaforo_Id, pMensagem);
    END IF;
END //

-- Holds a seat of a departure for a stretch: refused (Mensagem) when the seller is not a known
-- active agent at an agency or the seat is taken on the stretch; otherwise the hold's row is
-- written, stamped now, and its Id answered. The constant 11th argument marks a reservation's
-- hold; the last two are accepted and not used. Result: one row (Semaforo_Id, Mensagem).
-- Called in autocommit, with no transaction open, the check and the insert run in a transaction
-- of the routine's own, so the departure's lock covers both: each statement would else commit
-- by itself and release the lock before the insert.
CREATE OR REPLACE PROCEDURE qbx.Proc_MarcarPoltrona(
    IN pAgencia VARCHAR(10), IN pAgente VARCHAR(10), IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME,
    IN pSentido VARCHAR(10), IN pOrigem VARCHAR(10), IN pDestino VARCHAR(10), IN pEmbarque VARCHAR(10),
    IN pDesembarque VARCHAR(10), IN pReserva INT, IN pPoltrona INT, IN pPodeSobreporReserva INT, IN pPassagem_Id INT,
    IN pDataViagem DATE, IN pHoraViagem TIME, IN pLivre1 VARCHAR(30), IN pLivre2 VARCHAR(30))
    MODIFIES SQL DATA
BEGIN
    DECLARE vEmpresa VARCHAR(5);
    DECLARE vSentido VARCHAR(1);
    DECLARE vMensagem VARCHAR(255);
    DECLARE vPropria INT DEFAULT @@autocommit = 1 AND @@in_transaction = 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF vPropria THEN
            ROLLBACK;
        END IF;
        RESIGNAL;
    END;
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_MarcarPoltrona (Semaforo_Id INT NULL, Mensagem VARCHAR(255) NULL);
    DELETE FROM Proc_MarcarPoltrona;
    IF vPropria THEN
        START TRANSACTION;
    END IF;
    CALL qbx.Proc_ChecarPoltrona(pAgencia, pAgente, pLinha, pDataSaida, pHoraSaida, pSentido, pEmbarque, pDesembarque,
                                 pPoltrona, pPodeSobreporReserva, pPassagem_Id, NULL, vEmpresa, vSentido, vMensagem);
    IF vMensagem IS NULL THEN
        INSERT INTO RoDaz.MVDQA90 (Empresa, CodLin, Saida, HorInic, Sentido, CodOrig, CodDes, CodEmb, Desemb, Poltrona,
                                   Agencia, Agente, Reserva, Passagem_Id, Viagem, HorPart, dGrav, cHoraGr, Sistema)
        VALUES (vEmpresa, pLinha, pDataSaida, pHoraSaida, vSentido, pOrigem, pDestino, pEmbarque, pDesembarque, pPoltrona,
                pAgencia, pAgente, IFNULL(pReserva, 0), pPassagem_Id, pDataViagem, pHoraViagem, CURRENT_DATE, CURRENT_TIME,
                'QBX');
        INSERT INTO Proc_MarcarPoltrona (Semaforo_Id, Mensagem) VALUES (LAST_INSERT_ID(), NULL);
    ELSE
        INSERT INTO Proc_MarcarPoltrona (Semaforo_Id, Mensagem) VALUES (NULL, vMensagem);
    END IF;
    IF vPropria THEN
        COMMIT;
    END IF;
END //

-- Releases the seller's holds of a seat of a departure for a stretch. A seller who is not a known
-- active agent at an agency is refused with an error and nothing is removed.
CREATE OR REPLACE PROCEDURE qbx.Proc_DesmarcarPoltrona(
    IN pAgencia VARCHAR(10), IN pAgente VARCHAR(10), IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME,
    IN pSentido VARCHAR(10), IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10), IN pPoltrona INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vEmpresa VARCHAR(5);
    DECLARE vSentido VARCHAR(1);
    DECLARE vMensagem VARCHAR(255);
    CALL qbx.Proc_VendedorPoltrona(pAgencia, pAgente, pLinha, pDataSaida, pHoraSaida, pSentido, vEmpresa, vSentido,
                                   vMensagem);
    IF vMensagem IS NOT NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMensagem;
    END IF;
    CALL qbx.Proc_TravarPartidaPoltrona(vEmpresa, pLinha, pDataSaida, pHoraSaida, vSentido);
    DELETE FROM RoDaz.MVDQA90
     WHERE Empresa = vEmpresa AND CodLin = pLinha AND Sentido = vSentido AND Saida = pDataSaida AND HorInic = pHoraSaida
       AND Poltrona = pPoltrona AND CodEmb = pEmbarque AND Desemb = pDesembarque AND Agencia = pAgencia AND Agente = pAgente;
END //

-- Whether a seat of a departure may still be sold for a stretch, inside the caller's ticket
-- transaction: the departure stays locked until that transaction ends, so the ticket written
-- after this check is the only one. Mensagem in Proc_VerificarPoltrona is NULL when it may.
CREATE OR REPLACE PROCEDURE qbx.Proc_VerificarPoltrona(
    IN pAgencia VARCHAR(10), IN pAgente VARCHAR(10), IN pLinha VARCHAR(10), IN pDataSaida DATE, IN pHoraSaida TIME,
    IN pSentido VARCHAR(10), IN pEmbarque VARCHAR(10), IN pDesembarque VARCHAR(10), IN pPoltrona INT,
    IN pPodeSobreporReserva INT, IN pPassagem_Id INT, IN pSemaforo_Id INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vEmpresa VARCHAR(5);
    DECLARE vSentido VARCHAR(1);
    DECLARE vMensagem VARCHAR(255);
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_VerificarPoltrona (Mensagem VARCHAR(255) NULL);
    DELETE FROM Proc_VerificarPoltrona;
    CALL qbx.Proc_ChecarPoltrona(pAgencia, pAgente, pLinha, pDataSaida, pHoraSaida, pSentido, pEmbarque, pDesembarque,
                                 pPoltrona, pPodeSobreporReserva, pPassagem_Id, pSemaforo_Id, vEmpresa, vSentido, vMensagem);
    INSERT INTO Proc_VerificarPoltrona (Mensagem) VALUES (vMensagem);
END //

DELIMITER ;

-- The kept fares (qbx.TarifaItinerario) and their reads by date and vehicle type
-- (qbx.VigenciaTarifaPeriodo, qbx.PrefixoLinhaTipoVeiculo), and the kept boarding fees
-- (qbx.TaxaEmbarqueItinerario), follow every write of the tables they are worked out from. Their
-- routines and triggers are created without strict mode, so that a value the sale's own
-- computation leaves NULL (a fare grossed up by an ICMS of 100 %) is kept NULL instead of failing
-- the writer's statement. Proc_AtualizarTarifaItinerario and Proc_AtualizarTaxaEmbarqueItinerario
-- with NULLs work everything out again after a bulk load that skipped the triggers (TRUNCATE, LOAD
-- DATA of a dump without them).
SET @ModoAnterior = @@SESSION.sql_mode;
SET SESSION sql_mode = 'ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION';

-- A kept fare row as it is worked out, in the columns of qbx.TarifaItinerario: the fare of
-- ViewTarifaItinerario, the itinerary's kilometres, its add-ons of the validity and direction (an
-- add-on of no known kind counts as insurance, as the sale sums them) and the insurance of the
-- authority's table for the kilometres.
CREATE OR REPLACE ALGORITHM = MERGE VIEW qbx.ViewTarifaItinerarioMantida AS
SELECT Tarifa.ItinerarioLinha_Id, Tarifa.PrefixoLinha_Id, Tarifa.VigenciaTarifa_Id, Tarifa.Sentido,
       Tarifa.TarifaCalculada, Tarifa.TarifaManual, Tarifa.Tarifa, Tarifa.TarifaReferencial,
       (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM qbx.KmPisoTrecho
         WHERE KmPisoTrecho.ItinerarioLinha_Id = Tarifa.ItinerarioLinha_Id) AS Km,
       (SELECT IFNULL(SUM(IF(TipoAdicionalTarifa.Seguro = 0, AdicionalTarifa.Valor, 0)), 0)
          FROM qbx.AdicionalTarifa
          LEFT JOIN qbx.TipoAdicionalTarifa ON TipoAdicionalTarifa.Id = AdicionalTarifa.TipoAdicionalTarifa_Id
         WHERE AdicionalTarifa.ItinerarioLinha_Id = Tarifa.ItinerarioLinha_Id
           AND AdicionalTarifa.VigenciaTarifa_Id = Tarifa.VigenciaTarifa_Id
           AND IF(Tarifa.Sentido = 0, AdicionalTarifa.Ida, AdicionalTarifa.Volta) = 1) AS Adicional,
       (SELECT IFNULL(SUM(IF(TipoAdicionalTarifa.Seguro = 0, 0, AdicionalTarifa.Valor)), 0)
          FROM qbx.AdicionalTarifa
          LEFT JOIN qbx.TipoAdicionalTarifa ON TipoAdicionalTarifa.Id = AdicionalTarifa.TipoAdicionalTarifa_Id
         WHERE AdicionalTarifa.ItinerarioLinha_Id = Tarifa.ItinerarioLinha_Id
           AND AdicionalTarifa.VigenciaTarifa_Id = Tarifa.VigenciaTarifa_Id
           AND IF(Tarifa.Sentido = 0, AdicionalTarifa.Ida, AdicionalTarifa.Volta) = 1) AS SeguroAdicional,
       qbx.Func_SeguroPoderConcedente(Tarifa.PoderConcedente_Id,
                                      (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM qbx.KmPisoTrecho
                                        WHERE KmPisoTrecho.ItinerarioLinha_Id = Tarifa.ItinerarioLinha_Id))
           AS SeguroTabela
  FROM qbx.ViewTarifaItinerario AS Tarifa;

-- A kept boarding fee as it is worked out, in the columns of qbx.TaxaEmbarqueItinerario: from each
-- date of the fees of the section the direction leaves from (its first row of the date stands for
-- the date), Func_TaxaEmbarque for the itinerary's kilometres on that date.
CREATE OR REPLACE ALGORITHM = MERGE VIEW qbx.ViewTaxaEmbarqueItinerario AS
SELECT ItinerarioLinha.Id AS ItinerarioLinha_Id, Direcao.Sentido, Taxa.VigenciaTarifa AS Inicio,
       (SELECT MIN(Proxima.VigenciaTarifa) FROM qbx.TaxaEmbarque AS Proxima
         WHERE Proxima.Seccionamento_Id = Taxa.Seccionamento_Id AND Proxima.VigenciaTarifa > Taxa.VigenciaTarifa) AS Fim,
       qbx.Func_TaxaEmbarque(Taxa.Seccionamento_Id,
                             (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM qbx.KmPisoTrecho
                               WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id),
                             Taxa.VigenciaTarifa) AS Valor
  FROM qbx.ItinerarioLinha
  JOIN (SELECT 0 AS Sentido UNION ALL SELECT 1) AS Direcao
  JOIN qbx.TaxaEmbarque AS Taxa
       ON Taxa.Seccionamento_Id = IF(Direcao.Sentido = 0, ItinerarioLinha.SeccionamentoInicial_Id,
                                     ItinerarioLinha.SeccionamentoFinal_Id)
 WHERE NOT EXISTS (SELECT 1 FROM qbx.TaxaEmbarque AS Anterior
                    WHERE Anterior.Seccionamento_Id = Taxa.Seccionamento_Id
                      AND Anterior.VigenciaTarifa = Taxa.VigenciaTarifa AND Anterior.Id < Taxa.Id);

DELIMITER //

-- The kept fare rows of an itinerary, of a prefix, of a validity or of a line (the first of them
-- not NULL; the itinerary's or the prefix's narrowed to a prefix or a validity when those are
-- given too), or every row when all are NULL, worked out again.
CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarTarifaItinerario(
    IN pItinerario_Id INT, IN pPrefixo_Id INT, IN pVigencia_Id INT, IN pLinha_Id INT)
    MODIFIES SQL DATA
BEGIN
    IF pItinerario_Id IS NOT NULL THEN
        DELETE FROM qbx.TarifaItinerario
         WHERE TarifaItinerario.ItinerarioLinha_Id = pItinerario_Id
           AND (pPrefixo_Id IS NULL OR TarifaItinerario.PrefixoLinha_Id = pPrefixo_Id)
           AND (pVigencia_Id IS NULL OR TarifaItinerario.VigenciaTarifa_Id = pVigencia_Id);
        INSERT INTO qbx.TarifaItinerario
        SELECT * FROM qbx.ViewTarifaItinerarioMantida AS Tarifa
         WHERE Tarifa.ItinerarioLinha_Id = pItinerario_Id
           AND (pPrefixo_Id IS NULL OR Tarifa.PrefixoLinha_Id = pPrefixo_Id)
           AND (pVigencia_Id IS NULL OR Tarifa.VigenciaTarifa_Id = pVigencia_Id);
    ELSEIF pPrefixo_Id IS NOT NULL THEN
        DELETE FROM qbx.TarifaItinerario
         WHERE TarifaItinerario.PrefixoLinha_Id = pPrefixo_Id
           AND (pVigencia_Id IS NULL OR TarifaItinerario.VigenciaTarifa_Id = pVigencia_Id);
        INSERT INTO qbx.TarifaItinerario
        SELECT * FROM qbx.ViewTarifaItinerarioMantida AS Tarifa
         WHERE Tarifa.PrefixoLinha_Id = pPrefixo_Id
           AND (pVigencia_Id IS NULL OR Tarifa.VigenciaTarifa_Id = pVigencia_Id);
    ELSEIF pVigencia_Id IS NOT NULL THEN
        DELETE FROM qbx.TarifaItinerario WHERE TarifaItinerario.VigenciaTarifa_Id = pVigencia_Id;
        INSERT INTO qbx.TarifaItinerario
        SELECT * FROM qbx.ViewTarifaItinerarioMantida AS Tarifa WHERE Tarifa.VigenciaTarifa_Id = pVigencia_Id;
    ELSEIF pLinha_Id IS NOT NULL THEN
        DELETE qbx.TarifaItinerario
          FROM qbx.TarifaItinerario
          JOIN qbx.ItinerarioLinha ON ItinerarioLinha.Id = TarifaItinerario.ItinerarioLinha_Id
         WHERE ItinerarioLinha.Linha_Id = pLinha_Id;
        INSERT INTO qbx.TarifaItinerario
        SELECT * FROM qbx.ViewTarifaItinerarioMantida AS Tarifa
         WHERE Tarifa.ItinerarioLinha_Id IN (SELECT ItinerarioLinha.Id FROM qbx.ItinerarioLinha
                                              WHERE ItinerarioLinha.Linha_Id = pLinha_Id);
    ELSE
        DELETE FROM qbx.TarifaItinerario;
        INSERT INTO qbx.TarifaItinerario SELECT * FROM qbx.ViewTarifaItinerarioMantida;
    END IF;
END //

-- The kept fare rows of the lines of an authority (insurance, ICMS, rounding), of the lines a
-- state's ICMS reaches (the line's ICMS state, or the state of a section an itinerary leaves
-- from), and of the itineraries from or to a section (its locality's state).
CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarTarifaPoder(IN pPoder_Id INT)
    MODIFIES SQL DATA
BEGIN
    FOR Afetada IN (SELECT Linha.Id FROM qbx.Linha WHERE Linha.PoderConcedente_Id = pPoder_Id) DO
        CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, NULL, Afetada.Id);
    END FOR;
END //

CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarTarifaUF(IN pUF_Id INT)
    MODIFIES SQL DATA
BEGIN
    FOR Afetada IN (SELECT Linha.Id FROM qbx.Linha
                     WHERE Linha.UF_Id_ICMS = pUF_Id
                        OR EXISTS (SELECT 1 FROM qbx.ItinerarioLinha
                                     JOIN qbx.Seccionamento
                                          ON Seccionamento.Id IN (ItinerarioLinha.SeccionamentoInicial_Id,
                                                                  ItinerarioLinha.SeccionamentoFinal_Id)
                                     JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id
                                    WHERE ItinerarioLinha.Linha_Id = Linha.Id AND Localidade.UF_Id = pUF_Id)) DO
        CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, NULL, Afetada.Id);
    END FOR;
END //

CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarTarifaSeccionamento(IN pSeccionamento_Id INT)
    MODIFIES SQL DATA
BEGIN
    FOR Afetado IN (SELECT ItinerarioLinha.Id FROM qbx.ItinerarioLinha
                     WHERE ItinerarioLinha.SeccionamentoInicial_Id = pSeccionamento_Id
                        OR ItinerarioLinha.SeccionamentoFinal_Id = pSeccionamento_Id) DO
        CALL qbx.Proc_AtualizarTarifaItinerario(Afetado.Id, NULL, NULL, NULL);
    END FOR;
END //

-- The periods of an authority's validities (every authority's when NULL) worked out again.
CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarVigenciaTarifaPeriodo(IN pPoder_Id INT)
    MODIFIES SQL DATA
BEGIN
    DELETE FROM qbx.VigenciaTarifaPeriodo
     WHERE pPoder_Id IS NULL OR VigenciaTarifaPeriodo.PoderConcedente_Id = pPoder_Id;
    INSERT INTO qbx.VigenciaTarifaPeriodo (VigenciaTarifa_Id, PoderConcedente_Id, Inicio, Fim)
    SELECT VigenciaTarifa.Id, VigenciaTarifa.PoderConcedente_Id, VigenciaTarifa.VigenciaTarifaData,
           LEAD(VigenciaTarifa.VigenciaTarifaData) OVER (PARTITION BY VigenciaTarifa.PoderConcedente_Id
                                                         ORDER BY VigenciaTarifa.VigenciaTarifaData, VigenciaTarifa.Id)
      FROM qbx.VigenciaTarifa
     WHERE VigenciaTarifa.PoderConcedente_Id IS NOT NULL
       AND (pPoder_Id IS NULL OR VigenciaTarifa.PoderConcedente_Id = pPoder_Id);
END //

-- The prefix a sale takes for each vehicle type of a line (of every line when NULL) found again.
CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarPrefixoLinhaTipoVeiculo(IN pLinha_Id INT)
    MODIFIES SQL DATA
BEGIN
    DELETE FROM qbx.PrefixoLinhaTipoVeiculo WHERE pLinha_Id IS NULL OR PrefixoLinhaTipoVeiculo.Linha_Id = pLinha_Id;
    INSERT INTO qbx.PrefixoLinhaTipoVeiculo (Linha_Id, TipoVeiculo_Id, PrefixoLinha_Id)
    SELECT Prefixo.Linha_Id, Prefixo.TipoVeiculo_Id, Prefixo.Id
      FROM (SELECT PrefixoLinha.Linha_Id, VeiculoPoderConcedente.TipoVeiculo_Id, PrefixoLinha.Id,
                   ROW_NUMBER() OVER (PARTITION BY PrefixoLinha.Linha_Id, VeiculoPoderConcedente.TipoVeiculo_Id
                                      ORDER BY PrefixoLinha.Ativo DESC, PrefixoLinha.Id) AS N
              FROM qbx.PrefixoLinha
              JOIN qbx.VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
             WHERE pLinha_Id IS NULL OR PrefixoLinha.Linha_Id = pLinha_Id) AS Prefixo
     WHERE Prefixo.N = 1;
END //

-- The kept boarding fees of an itinerary, of the itineraries leaving from or arriving at a section
-- (the first not NULL), or of every itinerary when both are NULL, worked out again.
CREATE OR REPLACE PROCEDURE qbx.Proc_AtualizarTaxaEmbarqueItinerario(IN pItinerario_Id INT, IN pSeccionamento_Id INT)
    MODIFIES SQL DATA
BEGIN
    IF pItinerario_Id IS NOT NULL THEN
        DELETE FROM qbx.TaxaEmbarqueItinerario WHERE TaxaEmbarqueItinerario.ItinerarioLinha_Id = pItinerario_Id;
        INSERT INTO qbx.TaxaEmbarqueItinerario
        SELECT * FROM qbx.ViewTaxaEmbarqueItinerario AS Taxa WHERE Taxa.ItinerarioLinha_Id = pItinerario_Id;
    ELSEIF pSeccionamento_Id IS NOT NULL THEN
        DELETE qbx.TaxaEmbarqueItinerario
          FROM qbx.TaxaEmbarqueItinerario
          JOIN qbx.ItinerarioLinha ON ItinerarioLinha.Id = TaxaEmbarqueItinerario.ItinerarioLinha_Id
         WHERE ItinerarioLinha.SeccionamentoInicial_Id = pSeccionamento_Id
            OR ItinerarioLinha.SeccionamentoFinal_Id = pSeccionamento_Id;
        INSERT INTO qbx.TaxaEmbarqueItinerario
        SELECT * FROM qbx.ViewTaxaEmbarqueItinerario AS Taxa
         WHERE Taxa.ItinerarioLinha_Id IN (SELECT ItinerarioLinha.Id FROM qbx.ItinerarioLinha
                                            WHERE ItinerarioLinha.SeccionamentoInicial_Id = pSeccionamento_Id
                                               OR ItinerarioLinha.SeccionamentoFinal_Id = pSeccionamento_Id);
    ELSE
        DELETE FROM qbx.TaxaEmbarqueItinerario;
        INSERT INTO qbx.TaxaEmbarqueItinerario SELECT * FROM qbx.ViewTaxaEmbarqueItinerario;
    END IF;
END //

-- The itineraries: their fares and fees. Only the columns a fare is worked out from move them.
CREATE OR REPLACE TRIGGER qbx.TRG_ItinerarioLinha_Tarifa_Inc AFTER INSERT ON qbx.ItinerarioLinha FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaItinerario(NEW.Id, NULL, NULL, NULL);
    CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NEW.Id, NULL);
END //
CREATE OR REPLACE TRIGGER qbx.TRG_ItinerarioLinha_Tarifa_Alt AFTER UPDATE ON qbx.ItinerarioLinha FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.Linha_Id <=> NEW.Linha_Id
            AND OLD.SeccionamentoInicial_Id <=> NEW.SeccionamentoInicial_Id
            AND OLD.SeccionamentoFinal_Id <=> NEW.SeccionamentoFinal_Id) THEN
        CALL qbx.Proc_AtualizarTarifaItinerario(NEW.Id, NULL, NULL, NULL);
        CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NEW.Id, NULL);
        IF OLD.Id <> NEW.Id THEN
            CALL qbx.Proc_AtualizarTarifaItinerario(OLD.Id, NULL, NULL, NULL);
            CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(OLD.Id, NULL);
        END IF;
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_ItinerarioLinha_Tarifa_Exc AFTER DELETE ON qbx.ItinerarioLinha FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaItinerario(OLD.Id, NULL, NULL, NULL);
    CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(OLD.Id, NULL);
END //

-- The kilometres per floor type: the computed fare, the insurance and the fee.
CREATE OR REPLACE TRIGGER qbx.TRG_KmPisoTrecho_Tarifa_Inc AFTER INSERT ON qbx.KmPisoTrecho FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaItinerario(NEW.ItinerarioLinha_Id, NULL, NULL, NULL);
    CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NEW.ItinerarioLinha_Id, NULL);
END //
CREATE OR REPLACE TRIGGER qbx.TRG_KmPisoTrecho_Tarifa_Alt AFTER UPDATE ON qbx.KmPisoTrecho FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaItinerario(NEW.ItinerarioLinha_Id, NULL, NULL, NULL);
    CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NEW.ItinerarioLinha_Id, NULL);
    IF OLD.ItinerarioLinha_Id <> NEW.ItinerarioLinha_Id THEN
        CALL qbx.Proc_AtualizarTarifaItinerario(OLD.ItinerarioLinha_Id, NULL, NULL, NULL);
        CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(OLD.ItinerarioLinha_Id, NULL);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_KmPisoTrecho_Tarifa_Exc AFTER DELETE ON qbx.KmPisoTrecho FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaItinerario(OLD.ItinerarioLinha_Id, NULL, NULL, NULL);
    CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(OLD.ItinerarioLinha_Id, NULL);
END //

-- The coefficients of a validity.
CREATE OR REPLACE TRIGGER qbx.TRG_CoeficienteTarifario_Tarifa_Inc AFTER INSERT ON qbx.CoeficienteTarifario FOR EACH ROW
    CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, NEW.VigenciaTarifa_Id, NULL) //
CREATE OR REPLACE TRIGGER qbx.TRG_CoeficienteTarifario_Tarifa_Alt AFTER UPDATE ON qbx.CoeficienteTarifario FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, NEW.VigenciaTarifa_Id, NULL);
    IF OLD.VigenciaTarifa_Id <> NEW.VigenciaTarifa_Id THEN
        CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, OLD.VigenciaTarifa_Id, NULL);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_CoeficienteTarifario_Tarifa_Exc AFTER DELETE ON qbx.CoeficienteTarifario FOR EACH ROW
    CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, OLD.VigenciaTarifa_Id, NULL) //

-- The manual fares: the rows of their itinerary, prefix and validity only.
CREATE OR REPLACE TRIGGER qbx.TRG_TarifaManual_Tarifa_Inc AFTER INSERT ON qbx.TarifaManual FOR EACH ROW
    CALL qbx.Proc_AtualizarTarifaItinerario(NEW.ItinerarioLinha_Id, NEW.PrefixoLinha_Id, NEW.VigenciaTarifa_Id, NULL) //
CREATE OR REPLACE TRIGGER qbx.TRG_TarifaManual_Tarifa_Alt AFTER UPDATE ON qbx.TarifaManual FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaItinerario(NEW.ItinerarioLinha_Id, NEW.PrefixoLinha_Id, NEW.VigenciaTarifa_Id, NULL);
    IF NOT (OLD.ItinerarioLinha_Id <=> NEW.ItinerarioLinha_Id AND OLD.PrefixoLinha_Id <=> NEW.PrefixoLinha_Id
            AND OLD.VigenciaTarifa_Id <=> NEW.VigenciaTarifa_Id) THEN
        CALL qbx.Proc_AtualizarTarifaItinerario(OLD.ItinerarioLinha_Id, OLD.PrefixoLinha_Id, OLD.VigenciaTarifa_Id, NULL);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_TarifaManual_Tarifa_Exc AFTER DELETE ON qbx.TarifaManual FOR EACH ROW
    CALL qbx.Proc_AtualizarTarifaItinerario(OLD.ItinerarioLinha_Id, OLD.PrefixoLinha_Id, OLD.VigenciaTarifa_Id, NULL) //

-- The add-ons: the rows of their itinerary and validity; a kind turned insurance or not.
CREATE OR REPLACE TRIGGER qbx.TRG_AdicionalTarifa_Tarifa_Inc AFTER INSERT ON qbx.AdicionalTarifa FOR EACH ROW
    CALL qbx.Proc_AtualizarTarifaItinerario(NEW.ItinerarioLinha_Id, NULL, NEW.VigenciaTarifa_Id, NULL) //
CREATE OR REPLACE TRIGGER qbx.TRG_AdicionalTarifa_Tarifa_Alt AFTER UPDATE ON qbx.AdicionalTarifa FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaItinerario(NEW.ItinerarioLinha_Id, NULL, NEW.VigenciaTarifa_Id, NULL);
    IF NOT (OLD.ItinerarioLinha_Id <=> NEW.ItinerarioLinha_Id AND OLD.VigenciaTarifa_Id <=> NEW.VigenciaTarifa_Id) THEN
        CALL qbx.Proc_AtualizarTarifaItinerario(OLD.ItinerarioLinha_Id, NULL, OLD.VigenciaTarifa_Id, NULL);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_AdicionalTarifa_Tarifa_Exc AFTER DELETE ON qbx.AdicionalTarifa FOR EACH ROW
    CALL qbx.Proc_AtualizarTarifaItinerario(OLD.ItinerarioLinha_Id, NULL, OLD.VigenciaTarifa_Id, NULL) //
CREATE OR REPLACE TRIGGER qbx.TRG_TipoAdicionalTarifa_Tarifa_Alt AFTER UPDATE ON qbx.TipoAdicionalTarifa FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.Seguro <=> NEW.Seguro) THEN
        FOR Afetado IN (SELECT DISTINCT AdicionalTarifa.ItinerarioLinha_Id, AdicionalTarifa.VigenciaTarifa_Id
                          FROM qbx.AdicionalTarifa
                         WHERE AdicionalTarifa.TipoAdicionalTarifa_Id IN (OLD.Id, NEW.Id)) DO
            CALL qbx.Proc_AtualizarTarifaItinerario(Afetado.ItinerarioLinha_Id, NULL, Afetado.VigenciaTarifa_Id, NULL);
        END FOR;
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_TipoAdicionalTarifa_Tarifa_Exc AFTER DELETE ON qbx.TipoAdicionalTarifa FOR EACH ROW
BEGIN
    FOR Afetado IN (SELECT DISTINCT AdicionalTarifa.ItinerarioLinha_Id, AdicionalTarifa.VigenciaTarifa_Id
                      FROM qbx.AdicionalTarifa WHERE AdicionalTarifa.TipoAdicionalTarifa_Id = OLD.Id) DO
        CALL qbx.Proc_AtualizarTarifaItinerario(Afetado.ItinerarioLinha_Id, NULL, Afetado.VigenciaTarifa_Id, NULL);
    END FOR;
END //

-- The prefixes and their vehicle types: the prefix a sale takes, and the rows of the prefix.
CREATE OR REPLACE TRIGGER qbx.TRG_PrefixoLinha_Tarifa_Inc AFTER INSERT ON qbx.PrefixoLinha FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarPrefixoLinhaTipoVeiculo(NEW.Linha_Id);
    CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NEW.Id, NULL, NULL);
END //
CREATE OR REPLACE TRIGGER qbx.TRG_PrefixoLinha_Tarifa_Alt AFTER UPDATE ON qbx.PrefixoLinha FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.Linha_Id <=> NEW.Linha_Id
            AND OLD.VeiculoPoderConcedente_Id <=> NEW.VeiculoPoderConcedente_Id AND OLD.Ativo <=> NEW.Ativo) THEN
        CALL qbx.Proc_AtualizarPrefixoLinhaTipoVeiculo(NEW.Linha_Id);
        CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NEW.Id, NULL, NULL);
        IF OLD.Linha_Id <> NEW.Linha_Id THEN
            CALL qbx.Proc_AtualizarPrefixoLinhaTipoVeiculo(OLD.Linha_Id);
        END IF;
        IF OLD.Id <> NEW.Id THEN
            CALL qbx.Proc_AtualizarTarifaItinerario(NULL, OLD.Id, NULL, NULL);
        END IF;
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_PrefixoLinha_Tarifa_Exc AFTER DELETE ON qbx.PrefixoLinha FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarPrefixoLinhaTipoVeiculo(OLD.Linha_Id);
    CALL qbx.Proc_AtualizarTarifaItinerario(NULL, OLD.Id, NULL, NULL);
END //
CREATE OR REPLACE TRIGGER qbx.TRG_VeiculoPoderConcedente_Tarifa_Alt AFTER UPDATE ON qbx.VeiculoPoderConcedente
    FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.TipoVeiculo_Id <=> NEW.TipoVeiculo_Id) THEN
        FOR Afetado IN (SELECT PrefixoLinha.Id, PrefixoLinha.Linha_Id FROM qbx.PrefixoLinha
                         WHERE PrefixoLinha.VeiculoPoderConcedente_Id IN (OLD.Id, NEW.Id)) DO
            CALL qbx.Proc_AtualizarPrefixoLinhaTipoVeiculo(Afetado.Linha_Id);
            CALL qbx.Proc_AtualizarTarifaItinerario(NULL, Afetado.Id, NULL, NULL);
        END FOR;
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_VeiculoPoderConcedente_Tarifa_Exc AFTER DELETE ON qbx.VeiculoPoderConcedente
    FOR EACH ROW
BEGIN
    FOR Afetado IN (SELECT PrefixoLinha.Id, PrefixoLinha.Linha_Id FROM qbx.PrefixoLinha
                     WHERE PrefixoLinha.VeiculoPoderConcedente_Id = OLD.Id) DO
        CALL qbx.Proc_AtualizarPrefixoLinhaTipoVeiculo(Afetado.Linha_Id);
        CALL qbx.Proc_AtualizarTarifaItinerario(NULL, Afetado.Id, NULL, NULL);
    END FOR;
END //

-- The validities: their periods, and their rows (the least fare, the authority).
CREATE OR REPLACE TRIGGER qbx.TRG_VigenciaTarifa_Tarifa_Inc AFTER INSERT ON qbx.VigenciaTarifa FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarVigenciaTarifaPeriodo(NEW.PoderConcedente_Id);
    CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, NEW.Id, NULL);
END //
CREATE OR REPLACE TRIGGER qbx.TRG_VigenciaTarifa_Tarifa_Alt AFTER UPDATE ON qbx.VigenciaTarifa FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.PoderConcedente_Id <=> NEW.PoderConcedente_Id
            AND OLD.VigenciaTarifaData <=> NEW.VigenciaTarifaData) THEN
        CALL qbx.Proc_AtualizarVigenciaTarifaPeriodo(NEW.PoderConcedente_Id);
        IF NOT (OLD.PoderConcedente_Id <=> NEW.PoderConcedente_Id) THEN
            CALL qbx.Proc_AtualizarVigenciaTarifaPeriodo(OLD.PoderConcedente_Id);
        END IF;
    END IF;
    IF NOT (OLD.Id <=> NEW.Id AND OLD.PoderConcedente_Id <=> NEW.PoderConcedente_Id
            AND OLD.TarifaMinima <=> NEW.TarifaMinima) THEN
        CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, NEW.Id, NULL);
        IF OLD.Id <> NEW.Id THEN
            CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, OLD.Id, NULL);
        END IF;
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_VigenciaTarifa_Tarifa_Exc AFTER DELETE ON qbx.VigenciaTarifa FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarVigenciaTarifaPeriodo(OLD.PoderConcedente_Id);
    CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, OLD.Id, NULL);
END //

-- The authority (ICMS, rounding; its insurance table) and the line (its authority, its ICMS state).
CREATE OR REPLACE TRIGGER qbx.TRG_PoderConcedente_Tarifa_Alt AFTER UPDATE ON qbx.PoderConcedente FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.IncideICMS <=> NEW.IncideICMS AND OLD.Arredonda <=> NEW.Arredonda) THEN
        CALL qbx.Proc_AtualizarTarifaPoder(NEW.Id);
        IF OLD.Id <> NEW.Id THEN
            CALL qbx.Proc_AtualizarTarifaPoder(OLD.Id);
        END IF;
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_SeguroPoderConcedente_Tarifa_Inc AFTER INSERT ON qbx.SeguroPoderConcedente FOR EACH ROW
    CALL qbx.Proc_AtualizarTarifaPoder(NEW.PoderConcedente_Id) //
CREATE OR REPLACE TRIGGER qbx.TRG_SeguroPoderConcedente_Tarifa_Alt AFTER UPDATE ON qbx.SeguroPoderConcedente FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTarifaPoder(NEW.PoderConcedente_Id);
    IF OLD.PoderConcedente_Id <> NEW.PoderConcedente_Id THEN
        CALL qbx.Proc_AtualizarTarifaPoder(OLD.PoderConcedente_Id);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_SeguroPoderConcedente_Tarifa_Exc AFTER DELETE ON qbx.SeguroPoderConcedente FOR EACH ROW
    CALL qbx.Proc_AtualizarTarifaPoder(OLD.PoderConcedente_Id) //
CREATE OR REPLACE TRIGGER qbx.TRG_Linha_Tarifa_Alt AFTER UPDATE ON qbx.Linha FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.PoderConcedente_Id <=> NEW.PoderConcedente_Id
            AND OLD.UF_Id_ICMS <=> NEW.UF_Id_ICMS) THEN
        CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, NULL, NEW.Id);
    END IF;
END //

-- The ICMS of a state, the state of a locality, the locality of a section.
CREATE OR REPLACE TRIGGER qbx.TRG_UF_Tarifa_Alt AFTER UPDATE ON qbx.UF FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.ICMSSaida <=> NEW.ICMSSaida) THEN
        CALL qbx.Proc_AtualizarTarifaUF(NEW.Id);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_Localidade_Tarifa_Alt AFTER UPDATE ON qbx.Localidade FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.UF_Id <=> NEW.UF_Id) THEN
        FOR Afetado IN (SELECT Seccionamento.Id FROM qbx.Seccionamento WHERE Seccionamento.Localidade_Id = NEW.Id) DO
            CALL qbx.Proc_AtualizarTarifaSeccionamento(Afetado.Id);
        END FOR;
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_Seccionamento_Tarifa_Alt AFTER UPDATE ON qbx.Seccionamento FOR EACH ROW
BEGIN
    IF NOT (OLD.Id <=> NEW.Id AND OLD.Localidade_Id <=> NEW.Localidade_Id) THEN
        CALL qbx.Proc_AtualizarTarifaSeccionamento(NEW.Id);
    END IF;
END //

-- The boarding fees of a section.
CREATE OR REPLACE TRIGGER qbx.TRG_TaxaEmbarque_Tarifa_Inc AFTER INSERT ON qbx.TaxaEmbarque FOR EACH ROW
    CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NULL, NEW.Seccionamento_Id) //
CREATE OR REPLACE TRIGGER qbx.TRG_TaxaEmbarque_Tarifa_Alt AFTER UPDATE ON qbx.TaxaEmbarque FOR EACH ROW
BEGIN
    CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NULL, NEW.Seccionamento_Id);
    IF OLD.Seccionamento_Id <> NEW.Seccionamento_Id THEN
        CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NULL, OLD.Seccionamento_Id);
    END IF;
END //
CREATE OR REPLACE TRIGGER qbx.TRG_TaxaEmbarque_Tarifa_Exc AFTER DELETE ON qbx.TaxaEmbarque FOR EACH ROW
    CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NULL, OLD.Seccionamento_Id) //

DELIMITER ;
SET SESSION sql_mode = @ModoAnterior;

-- The periods and the prefixes worked out again at each load (a few rows), the kept fares and fees
-- when there are none yet (a database made before them): the triggers keep them from here on.
CALL qbx.Proc_AtualizarVigenciaTarifaPeriodo(NULL);
CALL qbx.Proc_AtualizarPrefixoLinhaTipoVeiculo(NULL);
DELIMITER //
BEGIN NOT ATOMIC
    IF NOT EXISTS (SELECT 1 FROM qbx.TarifaItinerario) THEN
        CALL qbx.Proc_AtualizarTarifaItinerario(NULL, NULL, NULL, NULL);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM qbx.TaxaEmbarqueItinerario) THEN
        CALL qbx.Proc_AtualizarTaxaEmbarqueItinerario(NULL, NULL);
    END IF;
END //
DELIMITER ;
