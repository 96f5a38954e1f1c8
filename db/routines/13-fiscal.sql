-- The BP-e issuer of a company's sales (the company by its code) at a section (by its code): the
-- issuer of that code that an agency rule names for the section, else the one a state rule names
-- for the section's state; an issuer the section is an exception of is never taken, nor an
-- inactive one. 0 when there is none.
CREATE OR REPLACE FUNCTION qbx.Func_EmpresaBpe(pEmpresa_Codigo VARCHAR(10), pSeccionamento_Codigo VARCHAR(10)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN COALESCE(
        (SELECT Regra.BPeEmpresa_Id
           FROM qbx.Seccionamento
           JOIN qbx.SeccionamentoBPeEmpresa Regra ON Regra.Seccionamento_Id = Seccionamento.Id
           JOIN qbx.BPeEmpresa ON BPeEmpresa.Id = Regra.BPeEmpresa_Id
          WHERE Seccionamento.Codigo = pSeccionamento_Codigo
            AND BPeEmpresa.Codigo = pEmpresa_Codigo
            AND BPeEmpresa.Ativo = 1
            AND NOT EXISTS (SELECT 1 FROM qbx.BPeEmpresaSeccionamentoExcecao Excecao
                             WHERE Excecao.BPeEmpresa_Id = BPeEmpresa.Id
                               AND Excecao.Seccionamento_Id = Seccionamento.Id)
          ORDER BY Regra.Id
          LIMIT 1),
        (SELECT Regra.BPeEmpresa_Id
           FROM qbx.Seccionamento
           JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id
           JOIN qbx.BPeEmpresaUF Regra ON Regra.UF_Id = Localidade.UF_Id
           JOIN qbx.BPeEmpresa ON BPeEmpresa.Id = Regra.BPeEmpresa_Id
          WHERE Seccionamento.Codigo = pSeccionamento_Codigo
            AND BPeEmpresa.Codigo = pEmpresa_Codigo
            AND BPeEmpresa.Ativo = 1
            AND NOT EXISTS (SELECT 1 FROM qbx.BPeEmpresaSeccionamentoExcecao Excecao
                             WHERE Excecao.BPeEmpresa_Id = BPeEmpresa.Id
                               AND Excecao.Seccionamento_Id = Seccionamento.Id)
          ORDER BY Regra.Id
          LIMIT 1),
        0);

-- The 44-digit access key text of a key row of the BP-e store (NULL for none).
CREATE OR REPLACE FUNCTION BPe.ChaveAcessoMontar(pChaveAcesso_Id INT) RETURNS VARCHAR(44)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT Chave FROM BPe.ChaveAcesso WHERE Id = pChaveAcesso_Id);

-- The key row of an access key text in an environment ("PRODUCAO"); NULL when none.
CREATE OR REPLACE FUNCTION BPe.ChaveAcessoBuscar(pAmbiente VARCHAR(12), pChave VARCHAR(44)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT MIN(Id) FROM BPe.ChaveAcesso WHERE Chave = pChave AND Ambiente = pAmbiente);

-- The kept values of the messages (BPe.TransacaoValores) follow every write of a message. The
-- routine and triggers are created without strict mode so that a malformed message or value gives
-- the NULL or 0 reading it gives, with a warning, and never fails the message's writer; CALL
-- BPe.Proc_AtualizarTransacaoValores(NULL) works every message out again (after a bulk load that
-- skipped the triggers).
SET @ModoAnterior = @@SESSION.sql_mode;
SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';
DELIMITER //
-- The kept values of one message (pId) or of every one (NULL).
CREATE OR REPLACE PROCEDURE BPe.Proc_AtualizarTransacaoValores(pId INT)
    MODIFIES SQL DATA
BEGIN
    REPLACE INTO BPe.TransacaoValores
    SELECT T.Id,
           ExtractValue(T.Mensagem, '/BPe/infBPe/ide/nBP'),
           ExtractValue(T.Mensagem, '/BPe/infBPe/ide/serie'),
           ExtractValue(T.Mensagem, '//CST'),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/vBP'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/vDesconto'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/vPgto'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '//vBC'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '//pICMS'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '//vICMS'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/Comp[tpComp="01"]/vComp'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/Comp[tpComp="02"]/vComp'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/Comp[tpComp="03"]/vComp'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/Comp[tpComp="04"]/vComp'), '') AS DECIMAL(10,3)), 0),
           COALESCE(CAST(NULLIF(ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/Comp[tpComp="99"]/vComp'), '') AS DECIMAL(10,3)), 0),
           ExtractValue(T.Mensagem, '/BPe/infBPe/emit/enderEmit/UF'),
           ExtractValue(T.Mensagem, '/BPe/infBPe/infPassagem/cLocOrig'),
           ExtractValue(T.Mensagem, '/BPe/infBPe/infPassagem/xLocOrig'),
           ExtractValue(T.Mensagem, '/BPe/infBPe/infPassagem/cLocDest'),
           ExtractValue(T.Mensagem, '/BPe/infBPe/infPassagem/xLocDest'),
           ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/tpDesconto'),
           ExtractValue(T.Mensagem, '/BPe/infBPe/infValorBPe/xDesconto'),
           ExtractValue(T.Mensagem, '/BPe/infBPe/infBPeSub/chBPe'),
           DATE(LEFT(ExtractValue(T.Mensagem, '/BPe/infBPe/ide/dhEmi'), 10)),
           DATE(LEFT(ExtractValue(T.Mensagem, '/BPe/infBPe/infPassagem/dhEmb'), 10)),
           DATE(LEFT(ExtractValue(T.RetornoWebservice, '//dhRecbto'), 10))
      FROM BPe.Transacao AS T
     WHERE T.Id BETWEEN IFNULL(pId, 0) AND IFNULL(pId, 2147483647);
END //
CREATE OR REPLACE TRIGGER BPe.TRG_Transacao_Valores_Inc AFTER INSERT ON BPe.Transacao FOR EACH ROW
    CALL BPe.Proc_AtualizarTransacaoValores(NEW.Id) //
CREATE OR REPLACE TRIGGER BPe.TRG_Transacao_Valores_Alt AFTER UPDATE ON BPe.Transacao FOR EACH ROW
BEGIN
    IF NEW.Id <> OLD.Id THEN
        DELETE FROM BPe.TransacaoValores WHERE Transacao_Id = OLD.Id;
    END IF;
    IF NEW.Id <> OLD.Id OR NOT (NEW.Mensagem <=> OLD.Mensagem) OR NOT (NEW.RetornoWebservice <=> OLD.RetornoWebservice) THEN
        CALL BPe.Proc_AtualizarTransacaoValores(NEW.Id);
    END IF;
END //
CREATE OR REPLACE TRIGGER BPe.TRG_Transacao_Valores_Exc AFTER DELETE ON BPe.Transacao FOR EACH ROW
    DELETE FROM BPe.TransacaoValores WHERE Transacao_Id = OLD.Id //
DELIMITER ;
SET SESSION sql_mode = @ModoAnterior;
-- Messages written before the triggers existed.
DELIMITER //
BEGIN NOT ATOMIC
    IF EXISTS (SELECT 1 FROM BPe.Transacao AS T
                WHERE NOT EXISTS (SELECT 1 FROM BPe.TransacaoValores AS V WHERE V.Transacao_Id = T.Id)) THEN
        CALL BPe.Proc_AtualizarTransacaoValores(NULL);
    END IF;
END //
DELIMITER ;
