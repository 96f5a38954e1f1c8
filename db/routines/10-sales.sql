-- The fine kept from a refunded total: the percentage of parameter "PercentualMultaDevolucao"
-- (0 when it is missing or empty), rounded to cents.
CREATE OR REPLACE FUNCTION qbx.Func_DevolucaoCalculaMulta(pTotal DECIMAL(14,4)) RETURNS DECIMAL(14,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN ROUND(IFNULL(pTotal, 0) * IFNULL((
        SELECT CAST(NULLIF(REPLACE(TRIM(Valor), ',', '.'), '') AS DECIMAL(10,4))
        FROM qbx.Parametro WHERE Nome = 'PercentualMultaDevolucao' ORDER BY Id LIMIT 1), 0) / 100, 2);
