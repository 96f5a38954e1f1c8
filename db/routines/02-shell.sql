-- The digits of a text in their order (the sort key of version texts such as '2.0.15.901').
CREATE OR REPLACE FUNCTION qbx.Func_Digits(Texto VARCHAR(255)) RETURNS VARCHAR(255)
    DETERMINISTIC NO SQL
    RETURN REGEXP_REPLACE(COALESCE(Texto, ''), '[^0-9]+', '');
