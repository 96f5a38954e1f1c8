-- The fine kept from a refunded total: the percentage of parameter "PercentualMultaDevolucao"
-- (0 when it is missing or empty), rounded to cents.
CREATE OR REPLACE FUNCTION qbx.Func_DevolucaoCalculaMulta(pTotal DECIMAL(14,4)) RETURNS DECIMAL(14,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN ROUND(IFNULL(pTotal, 0) * IFNULL((
        SELECT CAST(NULLIF(REPLACE(TRIM(Valor), ',', '.'), '') AS DECIMAL(10,4))
        FROM qbx.Parametro WHERE Nome = 'PercentualMultaDevolucao' ORDER BY Id LIMIT 1), 0) / 100, 2);

-- The amount paid for a legacy ticket row: its fare, insurance, toll, boarding fee and ferry;
-- 0 for an unknown row.
CREATE OR REPLACE FUNCTION qbx.Func_PassagemValorPago(pId INT) RETURNS DECIMAL(14,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT IFNULL(Tarifa, 0) + IFNULL(Seguro, 0) + IFNULL(Pedagio, 0) + IFNULL(TaxaEmb, 0) + IFNULL(Balsa, 0)
        FROM RoDaz.MVDQA50 WHERE Id = pId), 0);
