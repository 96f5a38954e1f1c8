DELIMITER //

-- The computerised forms an employee (by code) holds at a section (by code) and may still use,
-- as runs of consecutive numbers per product, optionally of one company and one subtype; each
-- run with the printer configured for the product at the terminal and the validity of the stock
-- entry its first number came in. Rows in Proc_EstoqueInformatizadoDisponivel.
CREATE OR REPLACE PROCEDURE qbx.Proc_EstoqueInformatizadoDisponivel(
    IN pSeccionamento_Codigo VARCHAR(10), IN pFuncionario_Codigo VARCHAR(10), IN pEmpresa_Codigo VARCHAR(10),
    IN pSubtipo VARCHAR(30), IN pTerminal VARCHAR(100))
    MODIFIES SQL DATA
BEGIN
    DECLARE vSeccionamento_Id INT DEFAULT NULL;
    DECLARE vFuncionario_Id INT DEFAULT NULL;
    SET vSeccionamento_Id = (SELECT Id FROM qbx.Seccionamento WHERE Codigo = pSeccionamento_Codigo LIMIT 1);
    SET vFuncionario_Id = (SELECT Pessoa_Id FROM qbx.PessoaFuncionario WHERE Codigo = pFuncionario_Codigo LIMIT 1);
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next. Ordem is numbered here, from 1 on every call,
    -- since an emptied table keeps counting its auto-increment.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_EstoqueInformatizadoDisponivel (
        Ordem INT NOT NULL PRIMARY KEY,
        Produto_Id INT NOT NULL,
        Empresa_Codigo VARCHAR(10) NULL,
        Empresa_NomeUsual VARCHAR(150) NULL,
        Modelo_Codigo VARCHAR(10) NULL,
        Serie_Codigo VARCHAR(5) NULL,
        NumeroInicial INT NOT NULL,
        NumeroFinal INT NOT NULL,
        SubTipo VARCHAR(30) NULL,
        Impressora VARCHAR(255) NULL,
        DataValidade_AIDF DATE NULL);
    DELETE FROM Proc_EstoqueInformatizadoDisponivel;
    INSERT INTO Proc_EstoqueInformatizadoDisponivel
        (Ordem, Produto_Id, Empresa_Codigo, Empresa_NomeUsual, Modelo_Codigo, Serie_Codigo, NumeroInicial, NumeroFinal,
         SubTipo)
    SELECT ROW_NUMBER() OVER (ORDER BY PessoaEmpresa.Codigo, ModeloImpresso.Codigo, SerieImpresso.Codigo,
                                       MIN(Livre.Numero)),
           Livre.Produto_Id, PessoaEmpresa.Codigo, Pessoa.NomeUsual, ModeloImpresso.Codigo, SerieImpresso.Codigo,
           MIN(Livre.Numero), MAX(Livre.Numero), ProdutoImpresso.SubTipo
    FROM (SELECT ProdutoIndividual.Produto_Id, ProdutoIndividual.Numero,
                 ProdutoIndividual.Numero - ROW_NUMBER() OVER (PARTITION BY ProdutoIndividual.Produto_Id
                                                               ORDER BY ProdutoIndividual.Numero) AS Sequencia
          FROM qbx.ProdutoIndividual
          WHERE ProdutoIndividual.Seccionamento_Id <=> vSeccionamento_Id
            AND ProdutoIndividual.Pessoa_Id_Funcionario <=> vFuncionario_Id
            AND ProdutoIndividual.Cancelado = 0 AND ProdutoIndividual.Utilizado = 0 AND ProdutoIndividual.Destruido = 0
            AND ProdutoIndividual.EmTransito = 0 AND ProdutoIndividual.Extraviado = 0) AS Livre
    JOIN qbx.Produto ON Produto.Id = Livre.Produto_Id AND Produto.Tipo = 'Impresso'
    JOIN qbx.ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id AND ProdutoImpresso.Informatizado = 1
    JOIN qbx.ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
    JOIN qbx.SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
    JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
    JOIN qbx.Pessoa ON Pessoa.Id = Produto.Pessoa_Id_Empresa
    WHERE (IFNULL(pEmpresa_Codigo, '') = '' OR PessoaEmpresa.Codigo = pEmpresa_Codigo)
      AND (IFNULL(pSubtipo, '') = '' OR ProdutoImpresso.SubTipo = pSubtipo)
    GROUP BY Livre.Produto_Id, Livre.Sequencia, PessoaEmpresa.Codigo, Pessoa.NomeUsual, ModeloImpresso.Codigo,
             SerieImpresso.Codigo, ProdutoImpresso.SubTipo
    ORDER BY PessoaEmpresa.Codigo, ModeloImpresso.Codigo, SerieImpresso.Codigo, MIN(Livre.Numero);

    UPDATE Proc_EstoqueInformatizadoDisponivel AS Disponivel
    SET Impressora = (
            SELECT ProdutoImpressora.Impressora
            FROM qbx.ProdutoImpressora
            JOIN qbx.SeccionamentoPDV ON SeccionamentoPDV.Id = ProdutoImpressora.SeccionamentoPDV_Id
            WHERE ProdutoImpressora.Produto_Id = Disponivel.Produto_Id
              AND SeccionamentoPDV.Seccionamento_Id <=> vSeccionamento_Id AND SeccionamentoPDV.Terminal = pTerminal
            ORDER BY ProdutoImpressora.Id DESC LIMIT 1),
        DataValidade_AIDF = (
            SELECT EntradaEstoqueItem.DataValidade
            FROM qbx.EntradaEstoqueItem
            JOIN qbx.EntradaEstoque ON EntradaEstoque.Id = EntradaEstoqueItem.EntradaEstoque_Id
            WHERE EntradaEstoqueItem.Produto_Id = Disponivel.Produto_Id
              AND Disponivel.NumeroInicial BETWEEN EntradaEstoqueItem.NumeroInicial AND EntradaEstoqueItem.NumeroFinal
              AND EntradaEstoque.Confirmada = 1
              AND NOT EXISTS(SELECT 1 FROM qbx.EstornoEntradaEstoque WHERE EstornoEntradaEstoque.EntradaEstoque_Id = EntradaEstoque.Id)
            ORDER BY EntradaEstoqueItem.Id DESC LIMIT 1);
END //

-- One movement of a number range into the inventory ledger of a stock point, at the server's
-- moment: its quantity, its value at the unit value of the entry items that brought its numbers
-- (each item counted over the part of the range it brought; 0 when none did) and the point's
-- quantity and value after it ("Entrada" adds, "Saída" subtracts). Runs in the caller's
-- transaction: the stock point and its last ledger row stay locked until the caller ends it, so
-- two movements of one point cannot both start from the same balance.
CREATE OR REPLACE PROCEDURE qbx.Proc_SeccionamentoInventario(
    IN pTipo VARCHAR(10), IN pSeccionamento_Id INT, IN pProduto_Id INT, IN pNumero_Inicial INT,
    IN pNumero_Final INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE vQtd INT DEFAULT pNumero_Final - pNumero_Inicial + 1;
    DECLARE vValor DECIMAL(18,4) DEFAULT 0;
    DECLARE vEstoqueQtd INT DEFAULT 0;
    DECLARE vEstoqueValor DECIMAL(18,4) DEFAULT 0;
    DECLARE vTrava INT DEFAULT NULL;
    DECLARE vSinal INT DEFAULT IF(pTipo = 'Saída', -1, 1);
    DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

    SET vValor = IFNULL((
        SELECT SUM((LEAST(Item.NumeroFinal, pNumero_Final) - GREATEST(Item.NumeroInicial, pNumero_Inicial) + 1)
                   * Item.ValorUnitario)
        FROM qbx.EntradaEstoqueItem AS Item
        WHERE Item.Produto_Id = pProduto_Id
          AND Item.NumeroInicial <= pNumero_Final AND Item.NumeroFinal >= pNumero_Inicial
          -- The item brought its part of the range when it brought the part's first number: an
          -- entry creates its items' numbers whole, and each number once.
          AND EXISTS (SELECT 1 FROM qbx.ProdutoIndividual
                      WHERE ProdutoIndividual.Produto_Id = pProduto_Id
                        AND ProdutoIndividual.Numero = GREATEST(Item.NumeroInicial, pNumero_Inicial)
                        AND ProdutoIndividual.EntradaEstoque_Id = Item.EntradaEstoque_Id)), 0);

    -- The point's own row is locked as well: a point without a ledger row yet has no row to lock.
    SELECT Id INTO vTrava FROM qbx.Seccionamento WHERE Id = pSeccionamento_Id FOR UPDATE;
    SELECT EstoqueQtd, EstoqueValor INTO vEstoqueQtd, vEstoqueValor
    FROM qbx.SeccionamentoInventario
    WHERE Seccionamento_Id = pSeccionamento_Id
    ORDER BY Id DESC
    LIMIT 1
    FOR UPDATE;

    INSERT INTO qbx.SeccionamentoInventario
        (Seccionamento_Id, DataRegistro, HoraRegistro, Tipo, MovQtd, MovValor, EstoqueQtd, EstoqueValor)
    VALUES (pSeccionamento_Id, CURRENT_DATE, CURRENT_TIME, pTipo, vQtd, vValor, vEstoqueQtd + vSinal * vQtd,
            vEstoqueValor + vSinal * vValor);
END //

-- The numbers in stock as runs of consecutive numbers that all match the filters (NULL: no filter;
-- the flags 1 or 0), a run never spanning two stock points, the runs of one product together: each
-- with its product, the product's company, model and series codes, the stock point and the
-- validity of the confirmed, not reversed entry item its first number came in. Rows in
-- Proc_EstoqueIntervalo.
CREATE OR REPLACE PROCEDURE qbx.Proc_EstoqueIntervalo(
    IN pSeccionamento_Codigo VARCHAR(10), IN pFuncionario_Codigo VARCHAR(10), IN pProduto_Codigo VARCHAR(20),
    IN pEmpresa_Codigo VARCHAR(10), IN pModelo_Codigo VARCHAR(10), IN pSerie_Codigo VARCHAR(5),
    IN pUtilizado INT, IN pCancelado INT, IN pDestruido INT, IN pEmTransito INT, IN pExtraviado INT)
    MODIFIES SQL DATA
BEGIN
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_EstoqueIntervalo (
        Produto_Id INT NOT NULL,
        Produto_Codigo VARCHAR(20) NULL,
        Produto_Descricao VARCHAR(100) NULL,
        Empresa_Codigo VARCHAR(10) NULL,
        Modelo_Codigo VARCHAR(10) NULL,
        Serie_Codigo VARCHAR(5) NULL,
        NumeroInicial INT NOT NULL,
        NumeroFinal INT NOT NULL,
        Agencia_Id INT NULL,
        Agencia_Codigo VARCHAR(10) NULL,
        Agencia_Nome VARCHAR(100) NULL,
        DataValidade_AIDF DATE NULL,
        PRIMARY KEY (Produto_Id, NumeroInicial));
    DELETE FROM Proc_EstoqueIntervalo;
    INSERT INTO Proc_EstoqueIntervalo
        (Produto_Id, Produto_Codigo, Produto_Descricao, Empresa_Codigo, Modelo_Codigo, Serie_Codigo, NumeroInicial,
         NumeroFinal, Agencia_Id, Agencia_Codigo, Agencia_Nome, DataValidade_AIDF)
    SELECT Corrida.Produto_Id, Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo, ModeloImpresso.Codigo,
           SerieImpresso.Codigo, Corrida.NumeroInicial, Corrida.NumeroFinal, Corrida.Seccionamento_Id,
           Seccionamento.Codigo, Seccionamento.Nome,
           (SELECT EntradaEstoqueItem.DataValidade
            FROM qbx.EntradaEstoqueItem
            JOIN qbx.EntradaEstoque ON EntradaEstoque.Id = EntradaEstoqueItem.EntradaEstoque_Id
            WHERE EntradaEstoqueItem.Produto_Id = Corrida.Produto_Id
              AND Corrida.NumeroInicial BETWEEN EntradaEstoqueItem.NumeroInicial AND EntradaEstoqueItem.NumeroFinal
              AND EntradaEstoque.Confirmada = 1
              AND NOT EXISTS (SELECT 1 FROM qbx.EstornoEntradaEstoque
                              WHERE EstornoEntradaEstoque.EntradaEstoque_Id = EntradaEstoque.Id)
            ORDER BY EntradaEstoqueItem.Id DESC
            LIMIT 1)
    FROM (SELECT Numeros.Produto_Id, Numeros.Seccionamento_Id, MIN(Numeros.Numero) AS NumeroInicial,
                 MAX(Numeros.Numero) AS NumeroFinal
          FROM (SELECT ProdutoIndividual.Produto_Id, ProdutoIndividual.Seccionamento_Id, ProdutoIndividual.Numero,
                       ProdutoIndividual.Numero - ROW_NUMBER() OVER (
                           PARTITION BY ProdutoIndividual.Produto_Id, ProdutoIndividual.Seccionamento_Id
                           ORDER BY ProdutoIndividual.Numero) AS Ilha
                FROM qbx.ProdutoIndividual
                JOIN qbx.Produto ON Produto.Id = ProdutoIndividual.Produto_Id
                LEFT JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
                LEFT JOIN qbx.ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
                LEFT JOIN qbx.ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
                LEFT JOIN qbx.SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
                LEFT JOIN qbx.Seccionamento ON Seccionamento.Id = ProdutoIndividual.Seccionamento_Id
                LEFT JOIN qbx.PessoaFuncionario
                       ON PessoaFuncionario.Pessoa_Id = ProdutoIndividual.Pessoa_Id_Funcionario
                WHERE (pSeccionamento_Codigo IS NULL OR Seccionamento.Codigo = pSeccionamento_Codigo)
                  AND (pFuncionario_Codigo IS NULL OR PessoaFuncionario.Codigo = pFuncionario_Codigo)
                  AND (pProduto_Codigo IS NULL OR Produto.Codigo = pProduto_Codigo)
                  AND (pEmpresa_Codigo IS NULL OR PessoaEmpresa.Codigo = pEmpresa_Codigo)
                  AND (pModelo_Codigo IS NULL OR ModeloImpresso.Codigo = pModelo_Codigo)
                  AND (pSerie_Codigo IS NULL OR SerieImpresso.Codigo = pSerie_Codigo)
                  AND (pUtilizado IS NULL OR ProdutoIndividual.Utilizado = pUtilizado)
                  AND (pCancelado IS NULL OR ProdutoIndividual.Cancelado = pCancelado)
                  AND (pDestruido IS NULL OR ProdutoIndividual.Destruido = pDestruido)
                  AND (pEmTransito IS NULL OR ProdutoIndividual.EmTransito = pEmTransito)
                  AND (pExtraviado IS NULL OR ProdutoIndividual.Extraviado = pExtraviado)) AS Numeros
          GROUP BY Numeros.Produto_Id, Numeros.Seccionamento_Id, Numeros.Ilha) AS Corrida
    JOIN qbx.Produto ON Produto.Id = Corrida.Produto_Id
    LEFT JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
    LEFT JOIN qbx.ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
    LEFT JOIN qbx.ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
    LEFT JOIN qbx.SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
    LEFT JOIN qbx.Seccionamento ON Seccionamento.Id = Corrida.Seccionamento_Id;
END //

-- The numbers entered under one AIDF number (at a stock point, of a product, with the flags given;
-- NULL: no filter) as runs of consecutive numbers per product. Rows in Proc_EstoqueIntervaloAIDF.
CREATE OR REPLACE PROCEDURE qbx.Proc_EstoqueIntervaloAIDF(
    IN pSeccionamento_Codigo VARCHAR(10), IN pProduto_Codigo VARCHAR(20), IN pUtilizado INT, IN pCancelado INT,
    IN pDestruido INT, IN pEmTransito INT, IN pExtraviado INT, IN pNumeroAIDF VARCHAR(20))
    MODIFIES SQL DATA
BEGIN
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Proc_EstoqueIntervaloAIDF (
        Produto_Id INT NOT NULL,
        NumeroInicial INT NOT NULL,
        NumeroFinal INT NOT NULL,
        PRIMARY KEY (Produto_Id, NumeroInicial));
    DELETE FROM Proc_EstoqueIntervaloAIDF;
    INSERT INTO Proc_EstoqueIntervaloAIDF (Produto_Id, NumeroInicial, NumeroFinal)
    SELECT Numeros.Produto_Id, MIN(Numeros.Numero), MAX(Numeros.Numero)
    FROM (SELECT ProdutoIndividual.Produto_Id, ProdutoIndividual.Numero,
                 ProdutoIndividual.Numero - ROW_NUMBER() OVER (PARTITION BY ProdutoIndividual.Produto_Id
                                                               ORDER BY ProdutoIndividual.Numero) AS Ilha
          FROM qbx.ProdutoIndividual
          JOIN qbx.Produto ON Produto.Id = ProdutoIndividual.Produto_Id
          JOIN qbx.EntradaEstoqueItem
            ON EntradaEstoqueItem.EntradaEstoque_Id = ProdutoIndividual.EntradaEstoque_Id
           AND EntradaEstoqueItem.Produto_Id = ProdutoIndividual.Produto_Id
           AND ProdutoIndividual.Numero BETWEEN EntradaEstoqueItem.NumeroInicial AND EntradaEstoqueItem.NumeroFinal
          LEFT JOIN qbx.Seccionamento ON Seccionamento.Id = ProdutoIndividual.Seccionamento_Id
          WHERE EntradaEstoqueItem.NumeroAIDF = pNumeroAIDF
            AND (pSeccionamento_Codigo IS NULL OR Seccionamento.Codigo = pSeccionamento_Codigo)
            AND (pProduto_Codigo IS NULL OR Produto.Codigo = pProduto_Codigo)
            AND (pUtilizado IS NULL OR ProdutoIndividual.Utilizado = pUtilizado)
            AND (pCancelado IS NULL OR ProdutoIndividual.Cancelado = pCancelado)
            AND (pDestruido IS NULL OR ProdutoIndividual.Destruido = pDestruido)
            AND (pEmTransito IS NULL OR ProdutoIndividual.EmTransito = pEmTransito)
            AND (pExtraviado IS NULL OR ProdutoIndividual.Extraviado = pExtraviado)) AS Numeros
    GROUP BY Numeros.Produto_Id, Numeros.Ilha;
END //

-- How many numbers of a range may leave an agency or depot for another stock point: at that stock
-- point, held by no agent or collector, not in transit, not destroyed, not lost and, for a
-- consumable form, not used (the shipment itself refuses used numbers of other forms, garages
-- excepted).
CREATE OR REPLACE FUNCTION qbx.Func_QtdProdutoDisponivel_Agencia(
    pProduto_Id INT, pConsumivel INT, pNumeroInicial INT, pNumeroFinal INT, pSeccionamento_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT COUNT(*)
            FROM qbx.ProdutoIndividual
            WHERE Produto_Id = pProduto_Id AND Numero BETWEEN pNumeroInicial AND pNumeroFinal
              AND Seccionamento_Id = pSeccionamento_Id AND Pessoa_Id_Funcionario IS NULL
              AND EmTransito = 0 AND Destruido = 0 AND Extraviado = 0
              AND NOT (IFNULL(pConsumivel, 0) <> 0 AND Utilizado <> 0)) //

-- How many numbers of a range may go to a collector: at the stock point, held by no one, and with
-- every flag clear.
CREATE OR REPLACE FUNCTION qbx.Func_QtdProdutoDisponivel_Cobrador(
    pProduto_Id INT, pConsumivel INT, pNumeroInicial INT, pNumeroFinal INT, pSeccionamento_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT COUNT(*)
            FROM qbx.ProdutoIndividual
            WHERE Produto_Id = pProduto_Id AND Numero BETWEEN pNumeroInicial AND pNumeroFinal
              AND Seccionamento_Id = pSeccionamento_Id AND Pessoa_Id_Funcionario IS NULL
              AND Utilizado = 0 AND Cancelado = 0 AND Destruido = 0 AND EmTransito = 0 AND Extraviado = 0) //

-- How many numbers of a range may move between two holders of an agency: at that agency, held by
-- the origin agent (NULL: the agency itself), not in transit, not destroyed, not lost; used or
-- cancelled numbers only on their way back to the agency (no destination agent).
CREATE OR REPLACE FUNCTION qbx.Func_QtdProdutoDisponivel_Agente(
    pProduto_Id INT, pConsumivel INT, pNumeroInicial INT, pNumeroFinal INT, pSeccionamento_Id INT,
    pPessoa_Id_AgenteOrigem INT, pPessoa_Id_AgenteDestino INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT COUNT(*)
            FROM qbx.ProdutoIndividual
            WHERE Produto_Id = pProduto_Id AND Numero BETWEEN pNumeroInicial AND pNumeroFinal
              AND Seccionamento_Id = pSeccionamento_Id
              AND Pessoa_Id_Funcionario <=> pPessoa_Id_AgenteOrigem
              AND EmTransito = 0 AND Destruido = 0 AND Extraviado = 0
              AND (pPessoa_Id_AgenteDestino IS NULL OR (Utilizado = 0 AND Cancelado = 0))) //

-- How many numbers of a range are used at a stock point and held by no one: the shipment refuses
-- them to any place but a garage or department of the administration. A routine so that each
-- range is read by its key's range, which a subquery correlated with the item cannot do.
CREATE OR REPLACE FUNCTION qbx.Func_QtdProdutoUtilizado(
    pProduto_Id INT, pNumeroInicial INT, pNumeroFinal INT, pSeccionamento_Id INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT COUNT(*)
            FROM qbx.ProdutoIndividual
            WHERE Produto_Id = pProduto_Id AND Numero BETWEEN pNumeroInicial AND pNumeroFinal
              AND Seccionamento_Id = pSeccionamento_Id AND Pessoa_Id_Funcionario IS NULL
              AND Utilizado <> 0) //

-- How many numbers of a range are lost, read from the lost numbers' index alone.
CREATE OR REPLACE FUNCTION qbx.Func_QtdProdutoExtraviado(
    pProduto_Id INT, pNumeroInicial INT, pNumeroFinal INT) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT COUNT(*)
            FROM qbx.ProdutoIndividual FORCE INDEX (IX_ProdutoIndividual_Extraviado)
            WHERE Produto_Id = pProduto_Id AND Extraviado <> 0
              AND Numero BETWEEN pNumeroInicial AND pNumeroFinal) //

DELIMITER ;
