-- The outside finance system's stand-in: the schema `quarvo` with the three routines the system
-- calls on its finance connection. Every call is logged in Chamada with its parameters in the
-- order received; a routine answers its success text unless Resposta scripts another message or
-- an SQL error for it. Loaded by scripts/dbserver beside the operator's database, idempotently.
CREATE DATABASE IF NOT EXISTS quarvo CHARACTER SET utf8mb4;

CREATE TABLE IF NOT EXISTS quarvo.Chamada (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Rotina VARCHAR(40) NOT NULL,
    Empresa VARCHAR(10) NULL,
    SeuNumero VARCHAR(30) NULL,
    Operacao VARCHAR(5) NULL,
    -- Every parameter as text in its position, separated by "|" (an absent one empty).
    Parametros TEXT NOT NULL,
    Resposta VARCHAR(255) NULL,
    Momento DATETIME(3) NOT NULL DEFAULT CURRENT_TIMESTAMP(3)
) ENGINE=InnoDB;

-- The scripted answer of a routine, for one title (SeuNumero) or for every one (NULL; a title's
-- own row first): Mensagem is answered instead of its success text (and nothing else is done);
-- Erro raises an SQL error with that text.
CREATE TABLE IF NOT EXISTS quarvo.Resposta (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Rotina VARCHAR(40) NOT NULL,
    SeuNumero VARCHAR(30) NULL,
    Mensagem VARCHAR(255) NULL,
    Erro VARCHAR(255) NULL,
    KEY IX_Resposta_Rotina (Rotina, SeuNumero)
) ENGINE=InnoDB;

-- The titles as the finance system keeps them: registered, withdrawn, settled.
CREATE TABLE IF NOT EXISTS quarvo.Titulo (
    Empresa VARCHAR(10) NOT NULL,
    SeuNumero VARCHAR(30) NOT NULL,
    CnpjCpf VARCHAR(20) NULL,
    NomeCliente VARCHAR(150) NULL,
    Vencimento DATE NULL,
    Valor DECIMAL(14,2) NULL,
    TipoDoc VARCHAR(10) NULL,
    Situacao VARCHAR(20) NOT NULL,
    DataPagamento DATE NULL,
    ValorPago DECIMAL(14,2) NULL,
    Usuario VARCHAR(100) NULL,
    PRIMARY KEY (Empresa, SeuNumero)
) ENGINE=InnoDB;

DELIMITER //

-- The scripted answer of a routine into pMensagem (NULL: none), or the scripted error raised.
CREATE OR REPLACE PROCEDURE quarvo.RespostaRoteirizada(IN pRotina VARCHAR(40), IN pSeuNumero VARCHAR(30),
                                                       OUT pMensagem VARCHAR(255))
    READS SQL DATA
BEGIN
    DECLARE vErro VARCHAR(255);
    DECLARE vId INT;
    SELECT MAX(Id) INTO vId FROM quarvo.Resposta WHERE Rotina = pRotina AND SeuNumero = pSeuNumero;
    IF vId IS NULL THEN
        SELECT MAX(Id) INTO vId FROM quarvo.Resposta WHERE Rotina = pRotina AND SeuNumero IS NULL;
    END IF;
    SELECT MAX(Mensagem), MAX(Erro) INTO pMensagem, vErro FROM quarvo.Resposta WHERE Id = vId;
    IF vErro IS NOT NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vErro;
    END IF;
END //

-- Registers ("I"), cancels ("C") or withdraws ("E") a title; result table proc_cnab400_qbx (Mensagem).
CREATE OR REPLACE PROCEDURE quarvo.proc_cnab400_qbx(
    IN p_cnpjcpf VARCHAR(20), IN p_nomecliente VARCHAR(150), IN p_telefone VARCHAR(20), IN p_endereco VARCHAR(150),
    IN p_numero VARCHAR(20), IN p_bairro VARCHAR(100), IN p_cidade VARCHAR(20), IN p_nomecidade VARCHAR(100),
    IN p_uf VARCHAR(2), IN p_nomeuf VARCHAR(50), IN p_cep VARCHAR(10), IN p_nossonumero VARCHAR(30),
    IN p_seunumero VARCHAR(30), IN p_emissao DATETIME, IN p_vencimento DATETIME, IN p_valor DECIMAL(14,2),
    IN p_jurosmora DECIMAL(14,2), IN p_prazoprotesto VARCHAR(10), IN p_imovel VARCHAR(10), IN p_empresa VARCHAR(10),
    IN p_operacao VARCHAR(5), IN p_tipodoc VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    DECLARE vMensagem VARCHAR(255);
    DECLARE vChamada INT;
    DROP TEMPORARY TABLE IF EXISTS proc_cnab400_qbx;
    CREATE TEMPORARY TABLE proc_cnab400_qbx (Mensagem VARCHAR(255) NOT NULL);
    INSERT INTO quarvo.Chamada (Rotina, Empresa, SeuNumero, Operacao, Parametros)
    VALUES ('proc_cnab400_qbx', p_empresa, p_seunumero, p_operacao,
            CONCAT_WS('|', IFNULL(p_cnpjcpf, ''), IFNULL(p_nomecliente, ''), IFNULL(p_telefone, ''),
                      IFNULL(p_endereco, ''), IFNULL(p_numero, ''), IFNULL(p_bairro, ''), IFNULL(p_cidade, ''),
                      IFNULL(p_nomecidade, ''), IFNULL(p_uf, ''), IFNULL(p_nomeuf, ''), IFNULL(p_cep, ''),
                      IFNULL(p_nossonumero, ''), IFNULL(p_seunumero, ''), IFNULL(DATE(p_emissao), ''),
                      IFNULL(DATE(p_vencimento), ''), IFNULL(p_valor, ''), IFNULL(p_jurosmora, ''),
                      IFNULL(p_prazoprotesto, ''), IFNULL(p_imovel, ''), IFNULL(p_empresa, ''),
                      IFNULL(p_operacao, ''), IFNULL(p_tipodoc, '')));
    SET vChamada = LAST_INSERT_ID();
    CALL quarvo.RespostaRoteirizada('proc_cnab400_qbx', p_seunumero, vMensagem);
    IF vMensagem IS NULL THEN
        IF p_operacao = 'I' THEN
            INSERT INTO quarvo.Titulo (Empresa, SeuNumero, CnpjCpf, NomeCliente, Vencimento, Valor, TipoDoc, Situacao)
            VALUES (IFNULL(p_empresa, ''), p_seunumero, p_cnpjcpf, p_nomecliente, DATE(p_vencimento), p_valor,
                    p_tipodoc, 'Registrado')
            ON DUPLICATE KEY UPDATE CnpjCpf = VALUES(CnpjCpf), NomeCliente = VALUES(NomeCliente),
                                    Vencimento = VALUES(Vencimento), Valor = VALUES(Valor),
                                    TipoDoc = VALUES(TipoDoc), Situacao = 'Registrado';
            SET vMensagem = 'OK';
        ELSEIF p_operacao = 'E' THEN
            UPDATE quarvo.Titulo SET Situacao = 'Excluido'
             WHERE Empresa = IFNULL(p_empresa, '') AND SeuNumero = p_seunumero;
            SET vMensagem = 'OK';
        ELSEIF p_operacao = 'C' THEN
            UPDATE quarvo.Titulo SET Situacao = 'Cancelado'
             WHERE Empresa = IFNULL(p_empresa, '') AND SeuNumero = p_seunumero;
            SET vMensagem = 'OK';
        ELSE
            SET vMensagem = CONCAT('Operação inválida: ', IFNULL(p_operacao, ''));
        END IF;
    END IF;
    UPDATE quarvo.Chamada SET Resposta = vMensagem WHERE Id = vChamada;
    INSERT INTO proc_cnab400_qbx VALUES (vMensagem);
END //

-- Settles a title at the cash desk; result table proc_caixazark (Mensagem).
CREATE OR REPLACE PROCEDURE quarvo.proc_caixazark(IN p_empresa VARCHAR(10), IN p_seunumero VARCHAR(30),
                                                  IN p_usuario VARCHAR(100))
    MODIFIES SQL DATA
BEGIN
    DECLARE vMensagem VARCHAR(255);
    DECLARE vChamada INT;
    DROP TEMPORARY TABLE IF EXISTS proc_caixazark;
    CREATE TEMPORARY TABLE proc_caixazark (Mensagem VARCHAR(255) NOT NULL);
    INSERT INTO quarvo.Chamada (Rotina, Empresa, SeuNumero, Parametros)
    VALUES ('proc_caixazark', p_empresa, p_seunumero,
            CONCAT_WS('|', IFNULL(p_empresa, ''), IFNULL(p_seunumero, ''), IFNULL(p_usuario, '')));
    SET vChamada = LAST_INSERT_ID();
    CALL quarvo.RespostaRoteirizada('proc_caixazark', p_seunumero, vMensagem);
    IF vMensagem IS NULL THEN
        UPDATE quarvo.Titulo SET Situacao = 'Baixado', DataPagamento = CURRENT_DATE, Usuario = p_usuario
         WHERE Empresa = IFNULL(p_empresa, '') AND SeuNumero = p_seunumero;
        SET vMensagem = 'OK';
    END IF;
    UPDATE quarvo.Chamada SET Resposta = vMensagem WHERE Id = vChamada;
    INSERT INTO proc_caixazark VALUES (vMensagem);
END //

-- Records the payment of a title; result table proc_baixanoqbx (Mensagem), "ok" when recorded.
CREATE OR REPLACE PROCEDURE quarvo.proc_baixanoqbx(IN p_empresa VARCHAR(10), IN p_seunumero VARCHAR(30),
                                                   IN p_datapgto DATETIME, IN p_valortitulo DECIMAL(14,2),
                                                   IN p_juros DECIMAL(14,2), IN p_desconto DECIMAL(14,2),
                                                   IN p_usuario VARCHAR(100))
    MODIFIES SQL DATA
BEGIN
    DECLARE vMensagem VARCHAR(255);
    DECLARE vChamada INT;
    DROP TEMPORARY TABLE IF EXISTS proc_baixanoqbx;
    CREATE TEMPORARY TABLE proc_baixanoqbx (Mensagem VARCHAR(255) NOT NULL);
    INSERT INTO quarvo.Chamada (Rotina, Empresa, SeuNumero, Parametros)
    VALUES ('proc_baixanoqbx', p_empresa, p_seunumero,
            CONCAT_WS('|', IFNULL(p_empresa, ''), IFNULL(p_seunumero, ''), IFNULL(DATE(p_datapgto), ''),
                      IFNULL(p_valortitulo, ''), IFNULL(p_juros, ''), IFNULL(p_desconto, ''), IFNULL(p_usuario, '')));
    SET vChamada = LAST_INSERT_ID();
    CALL quarvo.RespostaRoteirizada('proc_baixanoqbx', p_seunumero, vMensagem);
    IF vMensagem IS NULL THEN
        UPDATE quarvo.Titulo
           SET Situacao = 'Baixado', DataPagamento = DATE(p_datapgto),
               ValorPago = IFNULL(p_valortitulo, 0) + IFNULL(p_juros, 0) - IFNULL(p_desconto, 0), Usuario = p_usuario
         WHERE Empresa = IFNULL(p_empresa, '') AND SeuNumero = p_seunumero;
        SET vMensagem = 'ok';
    END IF;
    UPDATE quarvo.Chamada SET Resposta = vMensagem WHERE Id = vChamada;
    INSERT INTO proc_baixanoqbx VALUES (vMensagem);
END //

DELIMITER ;
