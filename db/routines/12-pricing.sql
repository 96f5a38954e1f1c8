DELIMITER //

-- 1 when the frequency is in force on the date: one of its periods that is not cancelled spans the
-- date, and the date's weekday is ticked or, on a holiday, the holiday rule is "Incluir"; a holiday
-- under "Excluir" never is.
CREATE OR REPLACE FUNCTION qbx.Func_FrequenciaVigente(pFrequencia_Id INT, pData DATE, pFeriado INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(
        SELECT 1 FROM qbx.Frequencia
          JOIN qbx.FrequenciaVigencia AS FV ON FV.Frequencia_Id = Frequencia.Id
          JOIN qbx.Vigencia AS V ON V.Id = FV.Vigencia_Id
         WHERE Frequencia.Id = pFrequencia_Id
           AND IFNULL(V.DataInicial, '0001-01-01') <= pData AND IFNULL(V.DataFinal, '9999-12-31') >= pData
           AND NOT EXISTS(SELECT 1 FROM qbx.VigenciaCancel AS C WHERE C.Vigencia_Id = V.Id)
           AND (ELT(WEEKDAY(pData) + 1, Frequencia.Segunda, Frequencia.Terca, Frequencia.Quarta, Frequencia.Quinta,
                    Frequencia.Sexta, Frequencia.Sabado, Frequencia.Domingo) = 1
                OR (IFNULL(pFeriado, 0) = 1 AND UPPER(Frequencia.Feriado) = 'INCLUIR'))
           AND NOT (IFNULL(pFeriado, 0) = 1 AND UPPER(Frequencia.Feriado) = 'EXCLUIR')) //

-- 1 when a confirmed dynamic-pricing rule covers the sale: a sale-date frequency of the rule is in
-- force on the sale date and, when the rule has trip-date frequencies, one of them on the trip date
-- (holidays by the state of the line's authority); each of its lists of lines, schedules, trips,
-- vehicle types, agencies and stretches (origin to destination) admits the sale's item (a list
-- without "Regra" rows admits every item; an "Exceção" row excludes its item). Seats, occupancy
-- levels and employees are the point of sale's to weigh; the channel is taken as given.
CREATE OR REPLACE FUNCTION qbx.Func_ConsPrecificacaoAtiva(
    pVendaData DATE, pViagemData DATE, pOrigem_Id INT, pDestino_Id INT, pEmbarque_Id INT, pDesembarque_Id INT,
    pAgencia_Id INT, pLinha_Id INT, pHorario_Id INT, pViagem_Id INT, pCategoria_Id INT, pCanal VARCHAR(30)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vUF_Id INT DEFAULT (SELECT PoderConcedente.UF_Id FROM qbx.Linha
                                  JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
                                 WHERE Linha.Id = pLinha_Id);
    DECLARE vFeriadoVenda INT DEFAULT qbx.Func_EhFeriado(pVendaData, vUF_Id);
    DECLARE vFeriadoViagem INT DEFAULT qbx.Func_EhFeriado(pViagemData, vUF_Id);
    RETURN EXISTS(
        SELECT 1 FROM qbx.Precificacao AS P
        WHERE P.Confirmado = 1
          AND EXISTS(SELECT 1 FROM qbx.PrecificacaoFrequencia AS F
                      WHERE F.Precificacao_Id = P.Id AND qbx.Func_FrequenciaVigente(F.Frequencia_Id, pVendaData, vFeriadoVenda))
          AND (NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoFrequenciaViagem AS F WHERE F.Precificacao_Id = P.Id)
               OR EXISTS(SELECT 1 FROM qbx.PrecificacaoFrequenciaViagem AS F
                          WHERE F.Precificacao_Id = P.Id
                            AND qbx.Func_FrequenciaVigente(F.Frequencia_Id, pViagemData, vFeriadoViagem)))
          AND NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoLinha AS L WHERE L.Precificacao_Id = P.Id AND L.Tipo = 'Exceção' AND L.Linha_Id <=> pLinha_Id)
          AND (NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoLinha AS L WHERE L.Precificacao_Id = P.Id AND L.Tipo <> 'Exceção')
               OR EXISTS(SELECT 1 FROM qbx.PrecificacaoLinha AS L WHERE L.Precificacao_Id = P.Id AND L.Tipo <> 'Exceção' AND L.Linha_Id <=> pLinha_Id))
          AND NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoHorario AS H WHERE H.Precificacao_Id = P.Id AND H.Tipo = 'Exceção' AND H.Horario_Id <=> pHorario_Id)
          AND (NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoHorario AS H WHERE H.Precificacao_Id = P.Id AND H.Tipo <> 'Exceção')
               OR EXISTS(SELECT 1 FROM qbx.PrecificacaoHorario AS H WHERE H.Precificacao_Id = P.Id AND H.Tipo <> 'Exceção' AND H.Horario_Id <=> pHorario_Id))
          AND NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoViagem AS V WHERE V.Precificacao_Id = P.Id AND V.Tipo = 'Exceção' AND V.Viagem_Id <=> pViagem_Id)
          AND (NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoViagem AS V WHERE V.Precificacao_Id = P.Id AND V.Tipo <> 'Exceção')
               OR EXISTS(SELECT 1 FROM qbx.PrecificacaoViagem AS V WHERE V.Precificacao_Id = P.Id AND V.Tipo <> 'Exceção' AND V.Viagem_Id <=> pViagem_Id))
          AND NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoCategoria AS C WHERE C.Precificacao_Id = P.Id AND C.Tipo = 'Exceção' AND C.TipoVeiculo_Id <=> pCategoria_Id)
          AND (NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoCategoria AS C WHERE C.Precificacao_Id = P.Id AND C.Tipo <> 'Exceção')
               OR EXISTS(SELECT 1 FROM qbx.PrecificacaoCategoria AS C WHERE C.Precificacao_Id = P.Id AND C.Tipo <> 'Exceção' AND C.TipoVeiculo_Id <=> pCategoria_Id))
          AND NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoAgencia AS A WHERE A.Precificacao_Id = P.Id AND A.Tipo = 'Exceção' AND A.Seccionamento_Id_Agencia <=> pAgencia_Id)
          AND (NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoAgencia AS A WHERE A.Precificacao_Id = P.Id AND A.Tipo <> 'Exceção')
               OR EXISTS(SELECT 1 FROM qbx.PrecificacaoAgencia AS A WHERE A.Precificacao_Id = P.Id AND A.Tipo <> 'Exceção' AND A.Seccionamento_Id_Agencia <=> pAgencia_Id))
          AND NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoItinerario AS I WHERE I.Precificacao_Id = P.Id AND I.Tipo = 'Exceção'
                            AND I.Seccionamento_Id_Inicial <=> pOrigem_Id AND I.Seccionamento_Id_Final <=> pDestino_Id)
          AND (NOT EXISTS(SELECT 1 FROM qbx.PrecificacaoItinerario AS I WHERE I.Precificacao_Id = P.Id AND I.Tipo <> 'Exceção')
               OR EXISTS(SELECT 1 FROM qbx.PrecificacaoItinerario AS I WHERE I.Precificacao_Id = P.Id AND I.Tipo <> 'Exceção'
                            AND I.Seccionamento_Id_Inicial <=> pOrigem_Id AND I.Seccionamento_Id_Final <=> pDestino_Id)));
END //

-- 1 when a ticket-sale configuration is in force on the date at the agency: confirmed, with a
-- sale-date frequency in force on it (holidays by the state of the agency's locality).
CREATE OR REPLACE FUNCTION qbx.Func_VendaBilheteFrequencia(pVendaBilhete_Id INT, pData DATE, pAgencia_Codigo VARCHAR(10))
    RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE vUF_Id INT DEFAULT (SELECT Localidade.UF_Id FROM qbx.Seccionamento
                                  JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id
                                 WHERE Seccionamento.Codigo = pAgencia_Codigo LIMIT 1);
    DECLARE vFeriado INT DEFAULT qbx.Func_EhFeriado(pData, vUF_Id);
    RETURN EXISTS(
        SELECT 1 FROM qbx.VendaBilhete
         WHERE VendaBilhete.Id = pVendaBilhete_Id AND VendaBilhete.Confirmado = 1
           AND EXISTS(SELECT 1 FROM qbx.VendaBilheteFrequencia AS F
                       WHERE F.VendaBilhete_Id = VendaBilhete.Id
                         AND qbx.Func_FrequenciaVigente(F.Frequencia_Id, pData, vFeriado)));
END //

DELIMITER ;

-- A new coupon code: six hexadecimal digits in upper case from the server's secure random source
-- (a code is a bearer credential, so it must not be guessable from earlier ones).
CREATE OR REPLACE FUNCTION qbx.Func_CalcularCupomDesconto() RETURNS VARCHAR(6)
    NOT DETERMINISTIC NO SQL
    RETURN UPPER(HEX(RANDOM_BYTES(3)));
