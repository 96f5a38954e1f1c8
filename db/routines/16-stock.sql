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
    DROP TEMPORARY TABLE IF EXISTS Proc_EstoqueInformatizadoDisponivel;
    CREATE TEMPORARY TABLE Proc_EstoqueInformatizadoDisponivel (
        Ordem INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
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
    INSERT INTO Proc_EstoqueInformatizadoDisponivel
        (Produto_Id, Empresa_Codigo, Empresa_NomeUsual, Modelo_Codigo, Serie_Codigo, NumeroInicial, NumeroFinal, SubTipo)
    SELECT Livre.Produto_Id, PessoaEmpresa.Codigo, Pessoa.NomeUsual, ModeloImpresso.Codigo, SerieImpresso.Codigo,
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

DELIMITER ;
