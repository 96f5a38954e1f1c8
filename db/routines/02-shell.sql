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

-- 1 when a shared frequency admits the date: one of its periods holds it and is not cancelled, and
-- its weekday is set or the date is a holiday (pFeriado 1) under "Incluir"; a holiday under
-- "Excluir" never runs, under "Ignorar" the weekday decides. The rule is compared ignoring case, as
-- the registries store it upper-cased.
CREATE OR REPLACE FUNCTION qbx.Func_FrequenciaAdmiteData(pFrequencia_Id INT, pData DATE, pFeriado INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN pData IS NOT NULL AND EXISTS(
        SELECT 1
          FROM qbx.Frequencia
          JOIN qbx.FrequenciaVigencia ON FrequenciaVigencia.Frequencia_Id = Frequencia.Id
          JOIN qbx.Vigencia ON Vigencia.Id = FrequenciaVigencia.Vigencia_Id
         WHERE Frequencia.Id = pFrequencia_Id
           AND IFNULL(Vigencia.DataInicial, '0001-01-01') <= pData
           AND IFNULL(Vigencia.DataFinal, '9999-12-31') >= pData
           AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
           AND (ELT(WEEKDAY(pData) + 1, Frequencia.Segunda, Frequencia.Terca, Frequencia.Quarta, Frequencia.Quinta,
                    Frequencia.Sexta, Frequencia.Sabado, Frequencia.Domingo) = 1
                OR (IFNULL(pFeriado, 0) = 1 AND UPPER(Frequencia.Feriado) = 'INCLUIR'))
           AND NOT (IFNULL(pFeriado, 0) = 1 AND UPPER(Frequencia.Feriado) = 'EXCLUIR'));
