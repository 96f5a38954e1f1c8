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
