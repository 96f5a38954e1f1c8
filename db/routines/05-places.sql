-- The negative rule, the one place it is written: the person is negative when the newest
-- confirmed listing (by date, then time, then the later row) has no cancellation. Returns that
-- listing's id, NULL when the person is not negative. The registry's service reads it, and so do
-- the statements that need the rule.
CREATE OR REPLACE FUNCTION qbx.Func_NegativacaoVigente(pPessoa_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT IF(EXISTS(SELECT 1 FROM qbx.NegativacaoCancel WHERE NegativacaoCancel.Negativacao_Id = Negativacao.Id),
                  NULL, Negativacao.Id)
        FROM qbx.Negativacao
        WHERE Negativacao.Pessoa_Id = pPessoa_Id AND Negativacao.Confirmada = 1
        ORDER BY Negativacao.DataOperacao DESC, Negativacao.HoraOperacao DESC, Negativacao.Id DESC
        LIMIT 1);
