-- The local date and time at a section for a moment of the standard clock (the server's): the
-- moment plus the section's locality offset and, when the moment falls in one of the locality's
-- daylight-saving periods, that period's difference. An unknown section or locality keeps the
-- moment as it is.
CREATE OR REPLACE FUNCTION qbx.Func_HoraLocalSecc(pSeccionamento_Id INT, pDataHora DATETIME) RETURNS DATETIME
    NOT DETERMINISTIC READS SQL DATA
    RETURN pDataHora + INTERVAL IFNULL((
        SELECT IFNULL(Localidade.FusoHorario, 0) + IFNULL(HorarioVerao.DiferencaFuso, 0)
        FROM qbx.Seccionamento
        JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id
        LEFT JOIN qbx.HorarioVeraoLocalidade ON HorarioVeraoLocalidade.Localidade_Id = Localidade.Id
        LEFT JOIN qbx.HorarioVerao ON HorarioVerao.Id = HorarioVeraoLocalidade.HorarioVerao_Id
            AND pDataHora BETWEEN TIMESTAMP(HorarioVerao.DataInicial, HorarioVerao.HoraInicial)
                              AND TIMESTAMP(HorarioVerao.DataFinal, HorarioVerao.HoraFinal)
        WHERE Seccionamento.Id = pSeccionamento_Id
        ORDER BY HorarioVerao.Id IS NULL, HorarioVerao.Id
        LIMIT 1), 0) MINUTE;

-- 1 when the two sections (by code) lie in the same state, 0 otherwise (also when one is unknown).
CREATE OR REPLACE FUNCTION qbx.Func_VerificaTrechoEstadual(pEmbarque_Codigo VARCHAR(10), pDesembarque_Codigo VARCHAR(10))
    RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(
        SELECT 1
        FROM qbx.Seccionamento AS Embarque
        JOIN qbx.Localidade AS LocEmbarque ON LocEmbarque.Id = Embarque.Localidade_Id
        JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Codigo = pDesembarque_Codigo
        JOIN qbx.Localidade AS LocDesembarque ON LocDesembarque.Id = Desembarque.Localidade_Id
        WHERE Embarque.Codigo = pEmbarque_Codigo
          AND LocEmbarque.UF_Id = LocDesembarque.UF_Id);
