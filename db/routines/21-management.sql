-- The routines the ticket, regulatory and management reports call inside their SQL.

-- The tariff coefficient of a stretch of a line for a vehicle type on a date: the coefficients of
-- the validity of the line's authority in force then, for that vehicle type of the authority, over
-- the floor types of the itinerary between the two sections (either way round), weighted by their
-- kilometres; NULL when the stretch, the vehicle type or the coefficients are not registered.
CREATE OR REPLACE FUNCTION qbx.Func_CoeficienteTarifario(pLinha_Codigo VARCHAR(10), pEmbarque_Codigo VARCHAR(10),
                                                         pDesembarque_Codigo VARCHAR(10), pTipoVeiculo_Id INT,
                                                         pData DATE) RETURNS DECIMAL(12,6)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT ROUND(SUM(KmPisoTrecho.Km * CoeficienteTarifario.Valor) / NULLIF(SUM(KmPisoTrecho.Km), 0), 6)
          FROM qbx.Linha
          JOIN qbx.Seccionamento AS Embarque ON Embarque.Codigo = pEmbarque_Codigo
          JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Codigo = pDesembarque_Codigo
          JOIN qbx.ItinerarioLinha ON ItinerarioLinha.Linha_Id = Linha.Id
               AND ((ItinerarioLinha.SeccionamentoInicial_Id = Embarque.Id
                     AND ItinerarioLinha.SeccionamentoFinal_Id = Desembarque.Id)
                 OR (ItinerarioLinha.SeccionamentoInicial_Id = Desembarque.Id
                     AND ItinerarioLinha.SeccionamentoFinal_Id = Embarque.Id))
          JOIN qbx.KmPisoTrecho ON KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id
          JOIN qbx.VeiculoPoderConcedente ON VeiculoPoderConcedente.PoderConcedente_Id = Linha.PoderConcedente_Id
               AND VeiculoPoderConcedente.TipoVeiculo_Id = pTipoVeiculo_Id
          JOIN qbx.CoeficienteTarifario
            ON CoeficienteTarifario.VigenciaTarifa_Id = qbx.Func_VigenciaTarifa(Linha.PoderConcedente_Id, pData)
               AND CoeficienteTarifario.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id
               AND CoeficienteTarifario.PisoPoderConcedente_Id = KmPisoTrecho.PisoPoderConcedente_Id
         WHERE Linha.Codigo = pLinha_Codigo);
