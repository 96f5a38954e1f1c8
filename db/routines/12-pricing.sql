-- 1 when a confirmed dynamic-pricing rule covers the sale: each of its lists of lines, schedules,
-- trips, vehicle types and agencies admits the sale's item (a list without "Regra" rows admits
-- every item; an "Exceção" row excludes its item). The dates, stretch and channel are taken as
-- given; the rules' frequencies are not kept by this database.
CREATE OR REPLACE FUNCTION qbx.Func_ConsPrecificacaoAtiva(
    pVendaData DATE, pViagemData DATE, pOrigem_Id INT, pDestino_Id INT, pEmbarque_Id INT, pDesembarque_Id INT,
    pAgencia_Id INT, pLinha_Id INT, pHorario_Id INT, pViagem_Id INT, pCategoria_Id INT, pCanal VARCHAR(30)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(
        SELECT 1 FROM qbx.Precificacao AS P
        WHERE P.Confirmado = 1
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
               OR EXISTS(SELECT 1 FROM qbx.PrecificacaoAgencia AS A WHERE A.Precificacao_Id = P.Id AND A.Tipo <> 'Exceção' AND A.Seccionamento_Id_Agencia <=> pAgencia_Id)));

-- 1 when a ticket-sale configuration is in force: confirmed. The date and agency are taken as
-- given; the configurations' sale-date frequencies are not kept by this database.
CREATE OR REPLACE FUNCTION qbx.Func_VendaBilheteFrequencia(pVendaBilhete_Id INT, pData DATE, pAgencia_Codigo VARCHAR(10))
    RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN EXISTS(SELECT 1 FROM qbx.VendaBilhete WHERE Id = pVendaBilhete_Id AND Confirmado = 1);

-- A new coupon code: six hexadecimal digits in upper case from the server's secure random source
-- (a code is a bearer credential, so it must not be guessable from earlier ones).
CREATE OR REPLACE FUNCTION qbx.Func_CalcularCupomDesconto() RETURNS VARCHAR(6)
    NOT DETERMINISTIC NO SQL
    RETURN UPPER(HEX(RANDOM_BYTES(3)));
