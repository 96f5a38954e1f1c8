-- The settlement code of a sale ("Venda") or of an agency voucher ("ALP"): the code of the first card
-- settlement reached through the record's settlement plans, else, for a voucher, through its own
-- settlement link, else, for a sale, the transaction number the card-terminal program left for it;
-- NULL for another kind or when there is none.
CREATE OR REPLACE FUNCTION qbx.Func_ConsAcertoTEF(pTipo VARCHAR(10), pId INT) RETURNS VARCHAR(30)
    NOT DETERMINISTIC READS SQL DATA
    RETURN CASE
        WHEN pTipo = 'Venda' THEN COALESCE(
            (SELECT AcertoTEF.Codigo
               FROM qbx.VendaPlanoAcerto
               JOIN qbx.PlanoAcertoTef ON PlanoAcertoTef.PlanoAcerto_Id = VendaPlanoAcerto.PlanoAcerto_Id
               JOIN qbx.AcertoTEF ON AcertoTEF.Id = PlanoAcertoTef.AcertoTEF_Id
              WHERE VendaPlanoAcerto.Venda_Id = pId AND AcertoTEF.Codigo IS NOT NULL
              ORDER BY VendaPlanoAcerto.Id, PlanoAcertoTef.Id
              LIMIT 1),
            (SELECT VendaAcertoTEF.NSU
               FROM qbx.VendaAcertoTEF
              WHERE VendaAcertoTEF.Venda_Id = pId AND VendaAcertoTEF.NSU IS NOT NULL
              ORDER BY VendaAcertoTEF.Id
              LIMIT 1))
        WHEN pTipo = 'ALP' THEN COALESCE(
            (SELECT AcertoTEF.Codigo
               FROM qbx.ALPPlanoAcerto
               JOIN qbx.PlanoAcertoTef ON PlanoAcertoTef.PlanoAcerto_Id = ALPPlanoAcerto.PlanoAcerto_Id
               JOIN qbx.AcertoTEF ON AcertoTEF.Id = PlanoAcertoTef.AcertoTEF_Id
              WHERE ALPPlanoAcerto.ALP_Id = pId AND AcertoTEF.Codigo IS NOT NULL
              ORDER BY ALPPlanoAcerto.Id, PlanoAcertoTef.Id
              LIMIT 1),
            (SELECT AcertoTEF.Codigo
               FROM qbx.AlpAcertoTEF
               JOIN qbx.AcertoTEF ON AcertoTEF.Id = AlpAcertoTEF.AcertoTEF_Id
              WHERE AlpAcertoTEF.ALP_Id = pId AND AcertoTEF.Codigo IS NOT NULL
              ORDER BY AlpAcertoTEF.Id
              LIMIT 1))
    END;

-- The prefix of a line for a vehicle category as the ticket confirmation reads it: the
-- regulator's prefix of the line's first prefix row of that category, else its own prefix. The
-- sale moment is taken for the callers that pass it; a line keeps one prefix per category.
CREATE OR REPLACE FUNCTION qbx.Func_LinhaPrefixoANTT(pLinha_Codigo VARCHAR(10), pCategoria VARCHAR(5),
                                                     pDataHoraVenda DATETIME) RETURNS VARCHAR(20)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo)
              FROM qbx.Linha
              JOIN qbx.PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
              JOIN qbx.VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
              JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
             WHERE Linha.Codigo = pLinha_Codigo AND TipoVeiculo.CategoriaZVD = pCategoria
             ORDER BY PrefixoLinha.Id
             LIMIT 1);

-- The manual fare of a ticket's stretch: the itinerary of its line between its boarding (else
-- origin) and alighting (else destination) sections, in the direction those give, for its vehicle
-- category, in the newest fare validity on or before its sale date; 0 when there is none.
CREATE OR REPLACE FUNCTION qbx.Func_ConsTarifaManual(pMVDQA50_Id INT) RETURNS DECIMAL(14,4)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((SELECT Tarifa.TarifaManual
                     FROM RoDaz.MVDQA50 AS Passagem
                     JOIN qbx.ViewTarifaItinerario AS Tarifa ON Tarifa.Linha_Codigo = Passagem.CodLin
                     JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = Tarifa.TipoVeiculo_Id
                                         AND TipoVeiculo.CategoriaZVD = Passagem.Categ
                    WHERE Passagem.Id = pMVDQA50_Id
                      AND Tarifa.VigenciaTarifaData <= Passagem.Venda
                      AND ((Tarifa.Sentido = 0
                            AND Tarifa.Codigo_Inicial = COALESCE(NULLIF(TRIM(Passagem.CodEmb), ''), Passagem.CodOrig)
                            AND Tarifa.Codigo_Final = COALESCE(NULLIF(TRIM(Passagem.Desemb), ''), Passagem.CodDes))
                        OR (Tarifa.Sentido = 1
                            AND Tarifa.Codigo_Final = COALESCE(NULLIF(TRIM(Passagem.CodEmb), ''), Passagem.CodOrig)
                            AND Tarifa.Codigo_Inicial = COALESCE(NULLIF(TRIM(Passagem.Desemb), ''), Passagem.CodDes)))
                    ORDER BY Tarifa.VigenciaTarifaData DESC
                    LIMIT 1), 0);
