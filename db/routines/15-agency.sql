-- Agency finance's routine of the operator's database: the partner agencies' closings of a
-- period, with what was paid of each boleto, and each agency's period not closed yet.

DELIMITER //

-- Leaves the session's temporary table Proc_ConsFechamentoAgencia: the stored closings of the
-- company (every company when pEmpresa_Id is null) that touch the period (Id > 0), and for each
-- company and agency with commission movements after its last closing up to pDataFinal one row of
-- that open period (Id <= 0, Situacao "Em apuração", its commission still unpaid). A temporary
-- table commits nothing, so the call runs on the read connection too.
CREATE OR REPLACE PROCEDURE qbx.Proc_ConsFechamentoAgencia(IN pEmpresa_Id INT, IN pDataInicial DATE,
                                                          IN pDataFinal DATE)
    READS SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS Proc_ConsFechamentoAgencia;
    CREATE TEMPORARY TABLE Proc_ConsFechamentoAgencia (
        Id INT NOT NULL,
        Seccionamento_Id INT NOT NULL,
        SeccionamentoCodigo VARCHAR(10) NULL,
        SeccionamentoNome VARCHAR(100) NULL,
        Empresa_Id INT NOT NULL,
        EmpresaCodigo VARCHAR(10) NULL,
        EmpresaNome VARCHAR(150) NULL,
        DataFechamentoInicial DATE NULL,
        DataFechamentoFinal DATE NULL,
        DataVencimento DATE NULL,
        ValorSaldoAnterior DECIMAL(14,4) NULL,
        ValorOcorrencia DECIMAL(14,4) NULL,
        ValorDinheiro DECIMAL(14,4) NULL,
        ValorComissao DECIMAL(14,4) NULL,
        ValorBoleto DECIMAL(14,4) NULL,
        ValorPago DECIMAL(14,4) NULL,
        Situacao VARCHAR(30) NULL
    );

    INSERT INTO Proc_ConsFechamentoAgencia
    SELECT f.Id, f.Seccionamento_Id, s.Codigo, s.Nome, f.Empresa_Id, pe.Codigo, p.Nome,
           f.DataFechamentoInicial, f.DataFechamentoFinal, f.DataVencimento,
           f.ValorSaldoAnterior, f.ValorOcorrencia, f.ValorEmDinheiro, f.ValorEmComissao, f.ValorDoBoleto,
           IFNULL(pg.Pago, 0),
           CASE WHEN f.ValorDoBoleto <= 0 THEN 'Sem boleto'
                WHEN IFNULL(pg.Pago, 0) >= f.ValorDoBoleto THEN 'Pago'
                WHEN IFNULL(pg.Pago, 0) > 0 THEN 'Pago parcialmente'
                ELSE 'Aguardando pagamento' END
      FROM qbx.FechamentoParceiro f
      JOIN qbx.Seccionamento s ON s.Id = f.Seccionamento_Id
      LEFT JOIN qbx.Pessoa p ON p.Id = f.Empresa_Id
      LEFT JOIN qbx.PessoaEmpresa pe ON pe.Pessoa_Id = f.Empresa_Id
      LEFT JOIN (SELECT FechamentoParceiro_Id, SUM(ValorPagamento) AS Pago
                   FROM qbx.FechamentoParceiroPagamento
                  GROUP BY FechamentoParceiro_Id) pg ON pg.FechamentoParceiro_Id = f.Id
     WHERE (pEmpresa_Id IS NULL OR f.Empresa_Id = pEmpresa_Id)
       AND f.DataFechamentoInicial <= pDataFinal
       AND f.DataFechamentoFinal >= pDataInicial;

    -- The open periods: the movements after each agency's last closing, what is unpaid of them.
    INSERT INTO Proc_ConsFechamentoAgencia
    SELECT -ROW_NUMBER() OVER (ORDER BY a.Empresa_Id, a.Seccionamento_Id), a.Seccionamento_Id, s.Codigo, s.Nome,
           a.Empresa_Id, pe.Codigo, p.Nome, a.Inicio, pDataFinal, NULL, 0, 0, 0, a.Comissao, 0, 0, 'Em apuração'
      FROM (SELECT m.Empresa_Id, m.Seccionamento_Id,
                   IFNULL(DATE_ADD(MAX(u.Ultimo), INTERVAL 1 DAY), MIN(DATE(m.DataMovimento))) AS Inicio,
                   SUM(m.ValorComissao - IFNULL(mp.Pago, 0)) AS Comissao
              FROM qbx.ComissaoMovimento m
              LEFT JOIN (SELECT Empresa_Id, Seccionamento_Id, MAX(DataFechamentoFinal) AS Ultimo
                           FROM qbx.FechamentoParceiro
                          GROUP BY Empresa_Id, Seccionamento_Id) u
                     ON u.Empresa_Id = m.Empresa_Id AND u.Seccionamento_Id = m.Seccionamento_Id
              LEFT JOIN (SELECT ComissaoMovimento_Id, SUM(Valor) AS Pago
                           FROM qbx.ComissaoMovimentoPagamento
                          GROUP BY ComissaoMovimento_Id) mp ON mp.ComissaoMovimento_Id = m.Id
             WHERE (pEmpresa_Id IS NULL OR m.Empresa_Id = pEmpresa_Id)
               AND m.DataMovimento < DATE_ADD(pDataFinal, INTERVAL 1 DAY)
               AND (u.Ultimo IS NULL OR m.DataMovimento >= DATE_ADD(u.Ultimo, INTERVAL 1 DAY))
             GROUP BY m.Empresa_Id, m.Seccionamento_Id) a
      JOIN qbx.Seccionamento s ON s.Id = a.Seccionamento_Id
      LEFT JOIN qbx.Pessoa p ON p.Id = a.Empresa_Id
      LEFT JOIN qbx.PessoaEmpresa pe ON pe.Pessoa_Id = a.Empresa_Id
     WHERE a.Inicio <= pDataFinal;
END //

DELIMITER ;
