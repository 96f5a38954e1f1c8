-- The digits of a text in their order (the sort key of version texts such as '2.0.15.901').
CREATE OR REPLACE FUNCTION qbx.Func_Digits(Texto VARCHAR(255)) RETURNS VARCHAR(255)
    DETERMINISTIC NO SQL
    RETURN REGEXP_REPLACE(COALESCE(Texto, ''), '[^0-9]+', '');

-- 1 when the date is a holiday of the whole country or of the state (a null state: national ones
-- only).
CREATE OR REPLACE FUNCTION qbx.Func_EhFeriado(pData DATE, pUF_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(
        SELECT 1 FROM qbx.Feriado
         WHERE ((Feriado.Tipo = 'Móvel' AND Feriado.DataMovel = pData)
                OR (Feriado.Tipo = 'Fixo' AND Feriado.Dia = DAY(pData) AND Feriado.Mes = MONTH(pData)))
           AND (Feriado.UF_Id IS NULL OR Feriado.UF_Id = pUF_Id));
