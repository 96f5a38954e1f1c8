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

-- Whether a reservation still counts: not when it is tied to an agency voucher past its validity.
CREATE OR REPLACE FUNCTION qbx.Func_RetornarReservaAlp(pMVDQA50_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN NOT EXISTS(SELECT 1
                        FROM qbx.AlpPassagemReserva
                        JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemReserva.AlpPassagem_Id
                        JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id
                       WHERE AlpPassagemReserva.MVDQA50_Id = pMVDQA50_Id
                         AND Alp.DataValidade < CURRENT_DATE);

-- Whether a reservation (a ticket whose trimmed model is "RESERVA") still occupies its seat, as the
-- seat map reads it: it counts by its voucher, and either its boarding moment has not passed at the
-- boarding stop's local time, or it is a voucher's reservation and the vehicle in transit was not
-- entered at that stop. The seat map and the seat-hold routines share it.
CREATE OR REPLACE FUNCTION qbx.Func_ReservaVigente(pMVDQA50_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT qbx.Func_RetornarReservaAlp(Passagem.Id)
               AND (TIMESTAMP(Passagem.Viagem, Passagem.HorPart) >= qbx.Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP)
                    OR (EXISTS(SELECT 1 FROM qbx.AlpPassagemReserva WHERE AlpPassagemReserva.MVDQA50_Id = Passagem.Id)
                        AND NOT IFNULL(qbx.Func_ExisteDigitacaoCarro(
                                (SELECT Viagem.Id
                                   FROM qbx.Linha
                                   JOIN qbx.Horario ON Horario.Linha_Id = Linha.Id
                                        AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
                                   JOIN qbx.Viagem ON Viagem.Horario_Id = Horario.Id
                                        AND Viagem.DataSaida = Passagem.Saida AND Viagem.HoraSaida = Passagem.HorInic
                                  WHERE Linha.Codigo = Passagem.CodLin
                                  ORDER BY Viagem.Confirmado DESC, Viagem.Id
                                  LIMIT 1), Embarque.Id), 0)))
          FROM RoDaz.MVDQA50 AS Passagem
          LEFT JOIN qbx.Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
         WHERE Passagem.Id = pMVDQA50_Id), 0);

-- Whether a section (by code) is listed in parameter "AgenciaDigital".
CREATE OR REPLACE FUNCTION qbx.Func_AgenciaDigital(pCodigo VARCHAR(10)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(SELECT 1
                    FROM qbx.Parametro
                    JOIN qbx.ParametroSeccionamento ON ParametroSeccionamento.Parametro_Id = Parametro.Id
                    JOIN qbx.Seccionamento ON Seccionamento.Id = ParametroSeccionamento.Seccionamento_Id
                   WHERE Parametro.Nome = 'AgenciaDigital' AND Seccionamento.Codigo = pCodigo);
