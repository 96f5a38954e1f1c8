-- The demo operator's stored reports, printed by number like any other: a listing of the system
-- parameters (9001), the stock entries of printed forms by section, product and entry with their
-- sub-totals (9002), the users' terms of responsibility, one page each (9003), the operator's list
-- of negative clients (154), which the negative listing prints, the passes by institution
-- (165), the billing receivables by client (126), the receipt of a confirmed agency voucher (144)
-- and the stock of printed forms: products (104), the guide of a shipment between stock points
-- (105), the guides of agent, collector and pouch shipments (106, 107, 125), individual numbers
-- (108), stock entries (128), the ticket books sold (109), the runs in stock (112, 168) and their
-- used and unused stretches (141, 143); and the typed RMDs: one RMD with its ranges (69) and the
-- RMDs of a period by company (110); the booked-ticket reports (121, 123, 124, 127, 152, 155, 164,
-- 169, 175, 185). Each report is written once, when its row is missing, so that
-- changes made in the designer stay.

-- The stock entries report 9002 lists: the printing house, three kinds of printed forms of the
-- operating company and three entries of number ranges at the head office.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual)
SELECT 'Juridica', 'Gráfica Araucária Ltda.', 'Gráfica Araucária'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa WHERE Nome = 'Gráfica Araucária Ltda.');

INSERT INTO qbx.Produto (Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa)
SELECT p.Codigo, p.Descricao, 'Impresso', 1,
       (SELECT MAX(Pessoa_Id) FROM qbx.PessoaEmpresa WHERE PessoaEmpresa.Codigo = '00001')
FROM (SELECT 'BPR' AS Codigo, 'Bilhete de passagem rodoviária' AS Descricao
      UNION ALL SELECT 'BEB', 'Bilhete de excesso de bagagem'
      UNION ALL SELECT 'RPS', 'Requisição de passagem') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Produto WHERE Produto.Codigo = p.Codigo);

INSERT INTO qbx.EntradaEstoque (Numero, DataEntrada, HoraEntrada, Confirmada, Seccionamento_Id, Pessoa_Id_Fornecedor)
SELECT e.Numero, e.DataEntrada, e.HoraEntrada, 1,
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0001'),
       (SELECT MAX(Id) FROM qbx.Pessoa WHERE Nome = 'Gráfica Araucária Ltda.')
FROM (SELECT 'E-2024-001' AS Numero, '2024-02-05' AS DataEntrada, '10:30:00' AS HoraEntrada
      UNION ALL SELECT 'E-2024-002', '2024-04-12', '14:15:00'
      UNION ALL SELECT 'E-2024-003', '2024-07-01', '09:00:00') AS e
WHERE NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoque WHERE EntradaEstoque.Numero = e.Numero);

INSERT INTO qbx.EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal, DataValidade)
SELECT Entrada.Id, Produto.Id, i.NumeroInicial, i.NumeroFinal, i.DataValidade
FROM (SELECT 'E-2024-001' AS Entrada, 'BPR' AS Produto, 1 AS NumeroInicial, 500 AS NumeroFinal, '2025-02-05' AS DataValidade
      UNION ALL SELECT 'E-2024-001', 'BPR', 501, 1000, '2025-02-05'
      UNION ALL SELECT 'E-2024-001', 'BEB', 1, 200, '2025-08-05'
      UNION ALL SELECT 'E-2024-002', 'BPR', 1001, 2000, '2025-04-12'
      UNION ALL SELECT 'E-2024-002', 'RPS', 1, 100, '2024-10-12'
      UNION ALL SELECT 'E-2024-003', 'BEB', 201, 400, '2025-07-01'
      UNION ALL SELECT 'E-2024-003', 'BPR', 2001, 2500, '2025-07-01'
      UNION ALL SELECT 'E-2024-003', 'RPS', 101, 250, '2025-01-01') AS i
JOIN qbx.EntradaEstoque Entrada ON Entrada.Numero = i.Entrada
JOIN qbx.Produto Produto ON Produto.Codigo = i.Produto
WHERE NOT EXISTS (SELECT 1 FROM qbx.EntradaEstoqueItem x
                  WHERE x.EntradaEstoque_Id = Entrada.Id AND x.Produto_Id = Produto.Id
                    AND x.NumeroInicial = i.NumeroInicial);

-- ---------------------------------------------------------------------------------------------
-- 9001: a plain listing in 17 characters per inch (no breaks), the column titles on top of every
-- page, a closing footer.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 9001);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 9001, 9001, 'Parâmetros do sistema', 'Nome, valor e descrição de cada parâmetro', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@Nome=%
*/
SELECT Parametro.Id, Parametro.Nome, Parametro.Valor, Parametro.Descricao
  FROM ParametroRelatorio AS Parametro
 WHERE Parametro.Nome LIKE :Nome
 ORDER BY Parametro.Nome', 0
FROM DUAL WHERE @novo;
-- Reports read the parameters through the view that leaves the secret values out.
UPDATE qbx.GeraLst SET `SQL` = REPLACE(`SQL`, '  FROM Parametro\n', '  FROM ParametroRelatorio AS Parametro\n')
 WHERE Codigo = 9001;

-- Every field once in each band; the placed ones in the detail band (5).
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 9001, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Id' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'Nome', 100
      UNION ALL SELECT 3, 'Valor', 255
      UNION ALL SELECT 4, 'Descricao', 255) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Id' AS NomeCampo, 5 AS Quebra, 'Id' AS Titulo, '####0' AS Mascara, 5 AS Tamanho, 0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Nome', 5, 'Parâmetro', '', 42, 0, 7
           UNION ALL SELECT 'Valor', 5, 'Valor', '', 30, 0, 50
           UNION ALL SELECT 'Descricao', 5, 'Descrição', '', 56, 0, 81) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 9001, 'Label1', 'Relação emitida em &DATA& às &HORA&.', '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 9002: three break levels (section, product, entry), each with its header; the column titles
-- after each entry; the quantity summed, the ranges counted and the validity averaged in the
-- sub-totals of every level and in the grand total; a conference footer after each product.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 9002);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 9002, 9002, 'Entradas de estoque de impressos', 'Faixas recebidas por seccionamento, produto e entrada', 6, 1, 2, 1, 1,
    1, 1, 1, 96, 'Seccionamento_Codigo', 'Seccionamento_Nome', '', '', 'Produto_Codigo', 'Produto_Descricao', 'Entrada_Numero',
    '', 0, 0, 0, 0, 1, 0, 1, 0,
    0, 0, 0, 0, 3, 1, 0, 1,
    1, 0, 1, 0, 0, 0,
    1, 0, 66,
'/*
@DataInicial=2024-01-01
@DataFinal=2024-12-31
*/
SELECT Seccionamento.Codigo AS Seccionamento_Codigo, Seccionamento.Nome AS Seccionamento_Nome,
       Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
       EntradaEstoque.Numero AS Entrada_Numero, EntradaEstoque.DataEntrada AS Entrada_Data,
       Fornecedor.Nome AS Fornecedor_Nome,
       EntradaEstoqueItem.Id AS Item,
       EntradaEstoqueItem.NumeroInicial, EntradaEstoqueItem.NumeroFinal,
       EntradaEstoqueItem.NumeroFinal - EntradaEstoqueItem.NumeroInicial + 1 AS Quantidade,
       EntradaEstoqueItem.DataValidade,
       DATEDIFF(EntradaEstoqueItem.DataValidade, EntradaEstoque.DataEntrada) AS PrazoValidade
  FROM EntradaEstoque
  JOIN Seccionamento ON Seccionamento.Id = EntradaEstoque.Seccionamento_Id
  JOIN Pessoa Fornecedor ON Fornecedor.Id = EntradaEstoque.Pessoa_Id_Fornecedor
  JOIN EntradaEstoqueItem ON EntradaEstoqueItem.EntradaEstoque_Id = EntradaEstoque.Id
  JOIN Produto ON Produto.Id = EntradaEstoqueItem.Produto_Id
 WHERE EntradaEstoque.DataEntrada BETWEEN :DataInicial AND :DataFinal
 ORDER BY Seccionamento.Codigo, Produto.Codigo, EntradaEstoque.Numero, EntradaEstoqueItem.NumeroInicial', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 9002, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C',
       COALESCE(p.Contar, 'S'), COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Seccionamento_Codigo' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'Seccionamento_Nome', 100
      UNION ALL SELECT 3, 'Produto_Codigo', 20
      UNION ALL SELECT 4, 'Produto_Descricao', 100
      UNION ALL SELECT 5, 'Entrada_Numero', 20
      UNION ALL SELECT 6, 'Entrada_Data', 10
      UNION ALL SELECT 7, 'Fornecedor_Nome', 150
      UNION ALL SELECT 8, 'Item', 11
      UNION ALL SELECT 9, 'NumeroInicial', 11
      UNION ALL SELECT 10, 'NumeroFinal', 11
      UNION ALL SELECT 11, 'Quantidade', 12
      UNION ALL SELECT 12, 'DataValidade', 10
      UNION ALL SELECT 13, 'PrazoValidade', 7) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Seccionamento_Codigo' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 6 AS Tamanho,
                  0 AS Linha, 16 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito
           UNION ALL SELECT 'Seccionamento_Nome', 1, NULL, '', 40, 0, 23, 0, 'S', 1
           UNION ALL SELECT 'Produto_Codigo', 2, NULL, '', 10, 0, 12, 0, 'S', 0
           UNION ALL SELECT 'Produto_Descricao', 2, NULL, '', 50, 0, 23, 0, 'S', 0
           UNION ALL SELECT 'Entrada_Numero', 3, NULL, '', 12, 0, 14, 0, 'S', 0
           UNION ALL SELECT 'Entrada_Data', 3, NULL, 'dd/mm/yyyy', 10, 0, 30, 0, 'S', 0
           UNION ALL SELECT 'Fornecedor_Nome', 3, NULL, '', 40, 0, 54, 0, 'S', 0
           UNION ALL SELECT 'Produto_Descricao', 4, NULL, '', 40, 0, 25, 0, 'S', 0
           UNION ALL SELECT 'NumeroInicial', 5, 'Inicial', '000000', 9, 0, 20, 0, 'S', 0
           UNION ALL SELECT 'NumeroFinal', 5, 'Final', '000000', 9, 0, 31, 0, 'S', 0
           UNION ALL SELECT 'Item', 5, 'Item', '##0', 10, 0, 42, 2, 'C', 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '###,##0', 10, 0, 54, 1, 'S', 0
           UNION ALL SELECT 'DataValidade', 5, 'Validade', 'dd/mm/yyyy', 10, 0, 67, 0, 'S', 0
           UNION ALL SELECT 'PrazoValidade', 5, 'Prazo (dias)', '##0.0', 6, 0, 80, 3, 'M', 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 9002, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, 0, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Seccionamento:' AS Texto, 14 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Produto:', 8, 3, 0, 2
      UNION ALL SELECT 'Label3', 'Entrada:', 8, 5, 0, 3
      UNION ALL SELECT 'Label4', 'de', 2, 27, 0, 3
      UNION ALL SELECT 'Label5', 'Fornecedor:', 11, 42, 0, 3
      UNION ALL SELECT 'Label6', 'Conferência do produto:', 23, 1, 0, 4
      UNION ALL SELECT 'Label7', 'Visto:', 6, 68, 0, 4
      UNION ALL SELECT 'Label8', '&LINHA(F)&', 999, 76, 0, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 9003: a document, one page per active user of a section: the data in a box, the term, the
-- date and two signature lines. The detail band is the page.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 9003);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 9003, 9003, 'Termo de responsabilidade', 'Termo de uso do sistema, um por usuário do seccionamento', 6, 1, 1, 37, 1,
    1, 1, 1, 80, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 1, 66,
'/*
@Seccionamento=0001
*/
SELECT Usuarios.IdUser, Usuarios.Nome, Usuarios.Login, Usuarios.Email, Perfil.Nome AS Perfil_Nome,
       Seccionamento.Codigo AS Seccionamento_Codigo, Seccionamento.Nome AS Seccionamento_Nome,
       UPPER(Usuarios.Nome) AS Assinatura
  FROM Usuarios
  JOIN Seccionamento ON Seccionamento.Id = Usuarios.Seccionamento_Id
  LEFT JOIN Usuarios Perfil ON Perfil.IdUser = Usuarios.Perfil AND Perfil.Tipo = ''P''
 WHERE Usuarios.Tipo = ''U'' AND Usuarios.Ativo = 1 AND Seccionamento.Codigo = :Seccionamento
 ORDER BY Usuarios.Nome', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 9003, f.NomeCampo, f.NomeCampo, COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, 0, 'C', 'S',
       COALESCE(p.Negrito, 0), 0, COALESCE(p.Centralizado, 0), 0, b.Quebra
FROM (SELECT 1 AS Pos, 'IdUser' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'Nome', 100
      UNION ALL SELECT 3, 'Login', 50
      UNION ALL SELECT 4, 'Email', 100
      UNION ALL SELECT 5, 'Perfil_Nome', 100
      UNION ALL SELECT 6, 'Seccionamento_Codigo', 10
      UNION ALL SELECT 7, 'Seccionamento_Nome', 100
      UNION ALL SELECT 8, 'Assinatura', 100) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'IdUser' AS NomeCampo, '000000' AS Mascara, 6 AS Tamanho, 4 AS Linha, 70 AS Coluna,
                  0 AS Negrito, 0 AS Centralizado
           UNION ALL SELECT 'Nome', '', 40, 4, 19, 1, 0
           UNION ALL SELECT 'Login', '', 20, 5, 19, 0, 0
           UNION ALL SELECT 'Email', '', 58, 6, 19, 0, 0
           UNION ALL SELECT 'Perfil_Nome', '', 40, 7, 19, 0, 0
           UNION ALL SELECT 'Seccionamento_Codigo', '', 6, 8, 19, 0, 0
           UNION ALL SELECT 'Seccionamento_Nome', '', 50, 8, 26, 0, 0
           UNION ALL SELECT 'Assinatura', '', 40, 25, 21, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND b.Quebra = 5
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 9003, CONCAT('Label', l.N), l.Texto, '', l.Tamanho, l.Linha, l.Coluna, 1, 0, 'L', 'S', l.Negrito, 0,
       l.Centralizado, 0, 5
FROM (SELECT 1 AS N, 'TERMO DE RESPONSABILIDADE DE ACESSO AO SISTEMA' AS Texto, 46 AS Tamanho, 0 AS Linha,
             18 AS Coluna, 1 AS Negrito, 1 AS Centralizado
      UNION ALL SELECT 2, '&LINHA(T)&', 999, 1, 1, 0, 0
      UNION ALL SELECT 3, '&BOX(7,F)&', 79, 3, 1, 0, 0
      UNION ALL SELECT 4, 'Nome:', 15, 4, 3, 0, 0
      UNION ALL SELECT 5, 'Código:', 7, 4, 62, 0, 0
      UNION ALL SELECT 6, 'Login:', 15, 5, 3, 0, 0
      UNION ALL SELECT 7, 'E-mail:', 15, 6, 3, 0, 0
      UNION ALL SELECT 8, 'Perfil:', 15, 7, 3, 0, 0
      UNION ALL SELECT 9, 'Seccionamento:', 15, 8, 3, 0, 0
      UNION ALL SELECT 10, 'Declaro ter recebido o login acima, pessoal e intransferível, para uso do', 76, 11, 3, 0, 0
      UNION ALL SELECT 11, 'sistema de retaguarda da empresa. Comprometo-me a manter sigilo da minha', 76, 12, 3, 0, 0
      UNION ALL SELECT 12, 'senha, a não emprestá-la e a comunicar de imediato qualquer suspeita de uso', 76, 13, 3, 0, 0
      UNION ALL SELECT 13, 'indevido. Estou ciente de que as operações feitas com o meu login ficam', 76, 14, 3, 0, 0
      UNION ALL SELECT 14, 'registradas e são de minha responsabilidade.', 76, 15, 3, 0, 0
      UNION ALL SELECT 15, 'Data: &DATA&', 20, 18, 3, 0, 0
      UNION ALL SELECT 16, '&LINHA(F)&', 40, 24, 21, 0, 0
      UNION ALL SELECT 17, 'Assinatura do usuário', 21, 26, 31, 0, 1
      UNION ALL SELECT 18, '&LINHA(F)&', 40, 31, 21, 0, 0
      UNION ALL SELECT 19, 'Responsável pelo seccionamento', 30, 32, 26, 0, 1
      UNION ALL SELECT 20, '&LINHA(T)&', 999, 35, 1, 0, 0) AS l
WHERE @novo
ORDER BY l.N;

-- ---------------------------------------------------------------------------------------------
-- 9004: blocked for maintenance (printed only as a test), the users by kind: the level-1 header
-- of each kind holds labels, a line and a box.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 9004);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, TituloColunaQuebra1, Documento, TotalLinhas, `SQL`,
    Bloqueio)
SELECT 9004, 9004, 'Usuários por tipo', 'Usuários e perfis do sistema (em manutenção)', 6, 1, 1, 1, 4,
    1, 1, 1, 80, 'Tipo', 1, 0, 66,
'SELECT IF(Usuarios.Tipo = ''P'', ''PERFIS'', ''USUÁRIOS'') AS Tipo, Usuarios.IdUser AS Id,
       Usuarios.Login, Usuarios.Nome
  FROM Usuarios
 ORDER BY Usuarios.Tipo, Usuarios.Login', 1
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 9004, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), '', COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C',
       COALESCE(p.Contar, 'S'), p.Quebra = 1, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Tipo' AS NomeCampo, 8 AS Tamanho
      UNION ALL SELECT 2, 'Id', 11
      UNION ALL SELECT 3, 'Login', 50
      UNION ALL SELECT 4, 'Nome', 100) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Tipo' AS NomeCampo, 1 AS Quebra, 'Tipo' AS Titulo, 10 AS Tamanho, 1 AS Linha, 10 AS Coluna,
                  NULL AS Totalizar, NULL AS Contar
           UNION ALL SELECT 'Id', 5, 'Id', 6, 0, 1, NULL, NULL
           UNION ALL SELECT 'Login', 5, 'Login', 20, 0, 9, NULL, NULL
           UNION ALL SELECT 'Nome', 5, 'Nome', 45, 0, 31, 1, 'C') AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 9004, l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha, l.Coluna, 1, 0, 'L', 'S', l.Negrito, 0, 0, 0, 1
FROM (SELECT 'Label1' AS NomeCampo, '&BOX(3,T)&' AS Texto, 40 AS Tamanho, 0 AS Linha, 1 AS Coluna, 0 AS Negrito
      UNION ALL SELECT 'Label2', 'Tipo:', 5, 1, 3, 1
      UNION ALL SELECT 'Label3', '&LINHA(F)&', 999, 3, 1, 0) AS l
WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 154: the clients negative under the negative rule, printed from the negative listing's menu
-- ("Relatórios" > "Clientes negativados"): the listing that makes each client negative, with its
-- date, motive and user; the date and time of the print close the list.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 154);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 154, 'Clientes negativados', 'Clientes com negativação confirmada e não cancelada', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT Negativacao.Id, Negativacao.DataOperacao, Pessoa.Nome AS Pessoa_Nome,
       IF(Pessoa.Tipo = ''Fisica'', PessoaFisica.CPF, PessoaJuridica.CNPJ) AS CPF_CNPJ,
       Negativacao.Motivo, Usuarios.Login AS Usuario_Login
  FROM Negativacao
  JOIN Pessoa ON Pessoa.Id = Negativacao.Pessoa_Id
  LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
  LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id
  LEFT JOIN Usuarios ON Usuarios.IdUser = Negativacao.Usuario_Id
 WHERE Negativacao.Confirmada = 1
   AND Negativacao.Id = Func_NegativacaoVigente(Negativacao.Pessoa_Id)
 ORDER BY Pessoa.Nome, Negativacao.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 154), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Id' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'DataOperacao', 10
      UNION ALL SELECT 3, 'Pessoa_Nome', 100
      UNION ALL SELECT 4, 'CPF_CNPJ', 18
      UNION ALL SELECT 5, 'Motivo', 100
      UNION ALL SELECT 6, 'Usuario_Login', 50) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Id' AS NomeCampo, 5 AS Quebra, 'Id' AS Titulo, '####0' AS Mascara, 6 AS Tamanho, 0 AS Linha,
                  1 AS Coluna
           UNION ALL SELECT 'DataOperacao', 5, 'Data', 'dd/mm/yyyy', 10, 0, 9
           UNION ALL SELECT 'Pessoa_Nome', 5, 'Cliente', '', 40, 0, 21
           UNION ALL SELECT 'CPF_CNPJ', 5, 'CPF/CNPJ', '', 18, 0, 63
           UNION ALL SELECT 'Motivo', 5, 'Motivo', '', 36, 0, 83
           UNION ALL SELECT 'Usuario_Login', 5, 'Usuário', '', 15, 0, 121) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 154), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 165: the passes, by institution (the registry's report "Relatório de passes"): number, kind,
-- beneficiary, issue date, current situation and confirmation, limited by the parameters the
-- report screen gives (each one left out when the user leaves it open).
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 165);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 165, 165, 'Relatório de passes', 'Passes por instituição', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Instituicao_Nome', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@TipoPasse=
@SituacaoPasse=
@Instituicao_Id=
@Beneficiario_Id=
@EmissaoDataInicial=
@EmissaoDataFinal=
*/
SELECT Instituicao.Nome AS Instituicao_Nome, PessoaPasse.Numero, PessoaPasse.Tipo,
       Beneficiario.Nome AS Beneficiario_Nome, PessoaPasse.DataEmissao, Atual.Situacao,
       IF(PessoaPasse.Confirmado = 1, ''Sim'', ''Não'') AS Confirmado
  FROM PessoaPasse
  JOIN Pessoa Instituicao ON Instituicao.Id = PessoaPasse.Pessoa_Id_Instituicao
  JOIN Pessoa Beneficiario ON Beneficiario.Id = PessoaPasse.Pessoa_Id_Beneficiario
  LEFT JOIN PessoaPasseSituacao Atual
         ON Atual.Id = (SELECT MAX(s.Id) FROM PessoaPasseSituacao s WHERE s.PessoaPasse_Id = PessoaPasse.Id)
 WHERE (:TipoPasse IS NULL OR PessoaPasse.Tipo = :TipoPasse)
   AND (:SituacaoPasse IS NULL OR Atual.Situacao = :SituacaoPasse)
   AND (:Instituicao_Id IS NULL OR PessoaPasse.Pessoa_Id_Instituicao = :Instituicao_Id)
   AND (:Beneficiario_Id IS NULL OR PessoaPasse.Pessoa_Id_Beneficiario = :Beneficiario_Id)
   AND (:EmissaoDataInicial IS NULL OR PessoaPasse.DataEmissao >= :EmissaoDataInicial)
   AND (:EmissaoDataFinal IS NULL OR PessoaPasse.DataEmissao <= :EmissaoDataFinal)
 ORDER BY Instituicao.Nome, PessoaPasse.Numero', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 165, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0,
       0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Instituicao_Nome' AS NomeCampo, 150 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 20
      UNION ALL SELECT 3, 'Tipo', 20
      UNION ALL SELECT 4, 'Beneficiario_Nome', 150
      UNION ALL SELECT 5, 'DataEmissao', 10
      UNION ALL SELECT 6, 'Situacao', 20
      UNION ALL SELECT 7, 'Confirmado', 3) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Instituicao_Nome' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 70 AS Tamanho,
                  0 AS Linha, 14 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'Numero', 5, 'Número', '', 10, 0, 1, 0
           UNION ALL SELECT 'Tipo', 5, 'Tipo', '', 19, 0, 13, 0
           UNION ALL SELECT 'Beneficiario_Nome', 5, 'Beneficiário', '', 45, 0, 34, 0
           UNION ALL SELECT 'DataEmissao', 5, 'Emissão', 'dd/mm/yyyy', 10, 0, 81, 0
           UNION ALL SELECT 'Situacao', 5, 'Situação', '', 10, 0, 93, 0
           UNION ALL SELECT 'Confirmado', 5, 'Confirmado', '', 10, 0, 105, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 165, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Instituição:' AS Texto, 12 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 126: the receivable titles of one kind of contract, by client ("Relatório de contas a receber do
-- faturamento."): number, entry, due and receipt dates, value and responsible section, limited by
-- the entry and receipt periods and the section the report screen gives (each one left out when
-- the user leaves it open).
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 126);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 126, 126, 'Contas a receber', 'Títulos do faturamento por cliente', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Cliente_Nome', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@TipoContrato=Terceiros
@Situacao=1
@Responsavel_Codigo=
@DataRecebimento=
@DataLancamento_Inicial=
@DataLancamento_Final=
@DataRecebimento_Inicial=
@DataRecebimento_Final=
*/
SELECT Cliente.Nome AS Cliente_Nome, ContaReceber.Numero, ContaReceber.DataLancamento,
       ContaReceber.DataVencimento, ContaReceber.DataRecebimento, ContaReceber.Valor,
       Responsavel.Codigo AS Responsavel_Codigo
  FROM ContaReceber
  JOIN Contrato ON Contrato.Id = ContaReceber.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente
  LEFT JOIN Seccionamento Responsavel ON Responsavel.Id = ContaReceber.Seccionamento_Id_Responsavel
 WHERE Contrato.TipoContrato = :TipoContrato
   AND ContaReceber.Ativo = :Situacao
   AND (:Responsavel_Codigo IS NULL OR Responsavel.Codigo = :Responsavel_Codigo)
   AND (:DataLancamento_Inicial IS NULL OR ContaReceber.DataLancamento >= :DataLancamento_Inicial)
   AND (:DataLancamento_Final IS NULL OR ContaReceber.DataLancamento <= :DataLancamento_Final)
   AND (:DataRecebimento_Inicial IS NULL OR ContaReceber.DataRecebimento >= :DataRecebimento_Inicial)
   AND (:DataRecebimento_Final IS NULL OR ContaReceber.DataRecebimento <= :DataRecebimento_Final)
 ORDER BY Cliente.Nome, ContaReceber.DataVencimento, ContaReceber.Numero', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 126, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0,
       0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Cliente_Nome' AS NomeCampo, 150 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 30
      UNION ALL SELECT 3, 'DataLancamento', 10
      UNION ALL SELECT 4, 'DataVencimento', 10
      UNION ALL SELECT 5, 'DataRecebimento', 10
      UNION ALL SELECT 6, 'Valor', 14
      UNION ALL SELECT 7, 'Responsavel_Codigo', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Cliente_Nome' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 70 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'Numero', 5, 'Número', '', 15, 0, 1, 0
           UNION ALL SELECT 'DataLancamento', 5, 'Lançamento', 'dd/mm/yyyy', 10, 0, 18, 0
           UNION ALL SELECT 'DataVencimento', 5, 'Vencimento', 'dd/mm/yyyy', 10, 0, 30, 0
           UNION ALL SELECT 'DataRecebimento', 5, 'Recebimento', 'dd/mm/yyyy', 11, 0, 42, 0
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 14, 0, 55, 0
           UNION ALL SELECT 'Responsavel_Codigo', 5, 'Responsável', '', 11, 0, 71, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 126, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Cliente:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- The report generator of the tools menu for the demo profile and the administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'GeradordeRelatrios1'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'GeradordeRelatrios1');

-- ---------------------------------------------------------------------------------------------
-- 22: the kilometres of a line's stretches, printed from the line registry's menu ("Relatórios" >
-- "Km dos trechos da linha") for the line whose code it is given: each stretch of the line in its
-- order, its stops outbound with the distance from the start of the stretch, from the start of
-- the line, and with the detours.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 22);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 22, 'Km dos trechos da linha', 'Distância de cada seccionamento ao início do trecho e da linha', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Trecho', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Linha=00100
*/
SELECT CONCAT(''Linha '', Linha.Codigo, '' - '', Rota.Descricao, '': '', SeccInicial.Nome, '' a '', SeccFinal.Nome) AS Trecho,
       Seccionamento.Codigo, Seccionamento.Nome,
       ABS(ComplementoRota.KmPercurso - Inicial.KmPercurso) AS KmTrecho,
       LinhaKmTempo.KmPercurso, LinhaKmTempo.KmTotal
  FROM Linha
  JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
  JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
  JOIN ComplementoRota Inicial ON Inicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id
  JOIN Seccionamento SeccInicial ON SeccInicial.Id = Inicial.Seccionamento_Id
  JOIN ComplementoRota Final ON Final.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id
  JOIN Seccionamento SeccFinal ON SeccFinal.Id = Final.Seccionamento_Id
  JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id AND LinhaKmTempo.Sentido = ''Ida''
  JOIN ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
 WHERE Linha.Codigo = :Linha
 ORDER BY ItinerarioLinhaRota.Id, LinhaKmTempo.KmPercurso', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 22), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Trecho' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Codigo', 10
      UNION ALL SELECT 3, 'Nome', 100
      UNION ALL SELECT 4, 'KmTrecho', 14
      UNION ALL SELECT 5, 'KmPercurso', 14
      UNION ALL SELECT 6, 'KmTotal', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Trecho' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 110 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'Codigo', 5, 'Código', '', 6, 0, 1, 0
           UNION ALL SELECT 'Nome', 5, 'Seccionamento', '', 40, 0, 9, 0
           UNION ALL SELECT 'KmTrecho', 5, 'Km no trecho', '###,##0.0', 12, 0, 51, 0
           UNION ALL SELECT 'KmPercurso', 5, 'Km percurso', '###,##0.0', 12, 0, 65, 0
           UNION ALL SELECT 'KmTotal', 5, 'Km total', '###,##0.0', 12, 0, 79, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 22), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Trecho:' AS Texto, 7 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- The fare reports' layouts. 66, 65, 62, 79 and 67 are printed from the fare report dialog with the
-- line, the direction (Ida 1 or 0), the validity date and, when given, the sections and the vehicle
-- type; 62 also with the contract, 79 with the smallest difference in percent. 134 and 135 print
-- the rows of the synthetic and analytic fare list, which hands them over itself: their query is the
-- sample of those rows.

-- ---------------------------------------------------------------------------------------------
-- 66: the fares of a line in one direction and validity, per vehicle type ("Relatório de tarifas").
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 66);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 66, 'Relatório de tarifas', 'Tarifas por itinerário e tipo de veículo', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Grupo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Ida=1
@Linha_Codigo=00100
@DataVigencia=2026-01-01
@SeccOrigem_Codigo=
@SeccDestino_Codigo=
@TipoVeiculo_Id=
*/
SELECT CONCAT(''Linha '', Linha.Codigo, '' - '', LinhaOrigem.Nome, '' x '', LinhaDestino.Nome, '' - '',
              TipoVeiculo.Descricao_Empresa, IF(:Ida = 1, '' - ida'', '' - volta''), '' - vigência de '',
              DATE_FORMAT(VigenciaTarifa.VigenciaTarifaData, ''%d/%m/%Y'')) AS Grupo,
       TipoVeiculo.Descricao_Empresa AS Veiculo, Tarifa.Position,
       Origem.Id AS Origem_Id, Origem.Codigo AS Origem_Codigo, Origem.Nome AS Origem_Nome,
       Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Nome,
       (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM KmPisoTrecho
         WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id) AS Km,
       Tarifa.Tarifa, Tarifa.TarifaManual, Tarifa.TarifaCalculada, Tarifa.AliquotaICMS,
       PoderConcedente.Arredonda, VigenciaTarifa.TarifaMinima
  FROM ViewTarifaItinerario AS Tarifa
  JOIN ItinerarioLinha ON ItinerarioLinha.Id = Tarifa.ItinerarioLinha_Id
  JOIN Linha ON Linha.Id = Tarifa.Linha_Id
  JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
  JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
  JOIN Seccionamento AS Origem
    ON Origem.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoInicial_Id, ItinerarioLinha.SeccionamentoFinal_Id)
  JOIN Seccionamento AS Destino
    ON Destino.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoFinal_Id, ItinerarioLinha.SeccionamentoInicial_Id)
  JOIN TipoVeiculo ON TipoVeiculo.Id = Tarifa.TipoVeiculo_Id
  JOIN VigenciaTarifa ON VigenciaTarifa.Id = Tarifa.VigenciaTarifa_Id
 WHERE Tarifa.Linha_Codigo = :Linha_Codigo AND Tarifa.Sentido = 1 - :Ida
   AND Tarifa.VigenciaTarifa_Id = Func_VigenciaTarifa(Tarifa.PoderConcedente_Id, :DataVigencia)
   AND (:TipoVeiculo_Id IS NULL OR Tarifa.TipoVeiculo_Id = :TipoVeiculo_Id)
   AND (:SeccOrigem_Codigo IS NULL OR Origem.Codigo = :SeccOrigem_Codigo)
   AND (:SeccDestino_Codigo IS NULL OR Destino.Codigo = :SeccDestino_Codigo)
 ORDER BY TipoVeiculo.Descricao_Empresa, Tarifa.Position', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 66), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Grupo' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Origem_Codigo', 10
      UNION ALL SELECT 3, 'Origem_Nome', 100
      UNION ALL SELECT 4, 'Destino_Codigo', 10
      UNION ALL SELECT 5, 'Destino_Nome', 100
      UNION ALL SELECT 6, 'Km', 14
      UNION ALL SELECT 7, 'Tarifa', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Grupo' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Origem_Codigo', 5, 'Orig.', '', 5, 0, 1, 0, 0
           UNION ALL SELECT 'Origem_Nome', 5, 'Origem', '', 32, 0, 7, 0, 0
           UNION ALL SELECT 'Destino_Codigo', 5, 'Dest.', '', 5, 0, 41, 0, 0
           UNION ALL SELECT 'Destino_Nome', 5, 'Destino', '', 32, 0, 47, 0, 0
           UNION ALL SELECT 'Km', 5, 'Km', '###,##0.0', 9, 0, 81, 0, 1
           UNION ALL SELECT 'Tarifa', 5, 'Tarifa', '###,##0.00', 12, 0, 93, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 66), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Tarifas:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 65: the same fares for an agency's counter, with the boarding fee of the section left from and the
-- total to charge ("Relatório de tarifas para agência").
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 65);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 65, 'Tarifas para agência', 'Tarifa, taxa de embarque e total por itinerário', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Grupo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Ida=1
@Linha_Codigo=00100
@DataVigencia=2026-01-01
@SeccOrigem_Codigo=
@SeccDestino_Codigo=
@TipoVeiculo_Id=
*/
SELECT Base.*, Func_TaxaEmbarque(Base.Origem_Id, Base.Km, :DataVigencia) AS TaxaEmbarque,
       Base.Tarifa + Func_TaxaEmbarque(Base.Origem_Id, Base.Km, :DataVigencia) AS Total
  FROM (SELECT CONCAT(''Linha '', Linha.Codigo, '' - '', LinhaOrigem.Nome, '' x '', LinhaDestino.Nome, '' - '',
                      TipoVeiculo.Descricao_Empresa, IF(:Ida = 1, '' - ida'', '' - volta''), '' - vigência de '',
                      DATE_FORMAT(VigenciaTarifa.VigenciaTarifaData, ''%d/%m/%Y'')) AS Grupo,
               TipoVeiculo.Descricao_Empresa AS Veiculo, Tarifa.Position,
               Origem.Id AS Origem_Id, Origem.Codigo AS Origem_Codigo, Origem.Nome AS Origem_Nome,
               Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Nome,
               (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM KmPisoTrecho
                 WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id) AS Km,
               Tarifa.Tarifa, Tarifa.TarifaManual, Tarifa.TarifaCalculada, Tarifa.AliquotaICMS,
               PoderConcedente.Arredonda, VigenciaTarifa.TarifaMinima
          FROM ViewTarifaItinerario AS Tarifa
          JOIN ItinerarioLinha ON ItinerarioLinha.Id = Tarifa.ItinerarioLinha_Id
          JOIN Linha ON Linha.Id = Tarifa.Linha_Id
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          JOIN Seccionamento AS Origem
            ON Origem.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoInicial_Id, ItinerarioLinha.SeccionamentoFinal_Id)
          JOIN Seccionamento AS Destino
            ON Destino.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoFinal_Id, ItinerarioLinha.SeccionamentoInicial_Id)
          JOIN TipoVeiculo ON TipoVeiculo.Id = Tarifa.TipoVeiculo_Id
          JOIN VigenciaTarifa ON VigenciaTarifa.Id = Tarifa.VigenciaTarifa_Id
         WHERE Tarifa.Linha_Codigo = :Linha_Codigo AND Tarifa.Sentido = 1 - :Ida
           AND Tarifa.VigenciaTarifa_Id = Func_VigenciaTarifa(Tarifa.PoderConcedente_Id, :DataVigencia)
           AND (:TipoVeiculo_Id IS NULL OR Tarifa.TipoVeiculo_Id = :TipoVeiculo_Id)
           AND (:SeccOrigem_Codigo IS NULL OR Origem.Codigo = :SeccOrigem_Codigo)
           AND (:SeccDestino_Codigo IS NULL OR Destino.Codigo = :SeccDestino_Codigo)) AS Base
 ORDER BY Base.Veiculo, Base.Position', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 65), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Grupo' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Origem_Codigo', 10
      UNION ALL SELECT 3, 'Origem_Nome', 100
      UNION ALL SELECT 4, 'Destino_Codigo', 10
      UNION ALL SELECT 5, 'Destino_Nome', 100
      UNION ALL SELECT 6, 'Km', 14
      UNION ALL SELECT 7, 'Tarifa', 14
      UNION ALL SELECT 8, 'TaxaEmbarque', 14
      UNION ALL SELECT 9, 'Total', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Grupo' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Origem_Codigo', 5, 'Orig.', '', 5, 0, 1, 0, 0
           UNION ALL SELECT 'Origem_Nome', 5, 'Origem', '', 32, 0, 7, 0, 0
           UNION ALL SELECT 'Destino_Codigo', 5, 'Dest.', '', 5, 0, 41, 0, 0
           UNION ALL SELECT 'Destino_Nome', 5, 'Destino', '', 32, 0, 47, 0, 0
           UNION ALL SELECT 'Km', 5, 'Km', '###,##0.0', 9, 0, 81, 0, 1
           UNION ALL SELECT 'Tarifa', 5, 'Tarifa', '###,##0.00', 11, 0, 92, 0, 1
           UNION ALL SELECT 'TaxaEmbarque', 5, 'Taxa emb.', '###,##0.00', 11, 0, 105, 0, 1
           UNION ALL SELECT 'Total', 5, 'Total', '###,##0.00', 11, 0, 118, 1, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 65), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Tarifas:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 62: the fares of a line for a tourism agency's contract of requisitioned tickets, headed by the
-- contract and its client ("Relatório de tarifas para agência de turismo").
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 62);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 62, 'Tarifas para agência de turismo', 'Tarifas do contrato por itinerário e tipo de veículo', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Grupo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Ida=1
@Linha_Codigo=00100
@DataVigencia=2026-01-01
@SeccOrigem_Codigo=
@SeccDestino_Codigo=
@TipoVeiculo_Id=
@Contrato_id=1
*/
SELECT CONCAT(''Contrato '', Contrato.Numero, '' - '', IFNULL(Cliente.Nome, ''''), '' - '', ''Linha '', Linha.Codigo, '' - '', LinhaOrigem.Nome, '' x '', LinhaDestino.Nome, '' - '',
              TipoVeiculo.Descricao_Empresa, IF(:Ida = 1, '' - ida'', '' - volta''), '' - vigência de '',
              DATE_FORMAT(VigenciaTarifa.VigenciaTarifaData, ''%d/%m/%Y'')) AS Grupo,
       TipoVeiculo.Descricao_Empresa AS Veiculo, Tarifa.Position,
       Origem.Id AS Origem_Id, Origem.Codigo AS Origem_Codigo, Origem.Nome AS Origem_Nome,
       Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Nome,
       (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM KmPisoTrecho
         WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id) AS Km,
       Tarifa.Tarifa, Tarifa.TarifaManual, Tarifa.TarifaCalculada, Tarifa.AliquotaICMS,
       PoderConcedente.Arredonda, VigenciaTarifa.TarifaMinima
  FROM ViewTarifaItinerario AS Tarifa
  JOIN ItinerarioLinha ON ItinerarioLinha.Id = Tarifa.ItinerarioLinha_Id
  JOIN Linha ON Linha.Id = Tarifa.Linha_Id
  JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
  JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
  JOIN Seccionamento AS Origem
    ON Origem.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoInicial_Id, ItinerarioLinha.SeccionamentoFinal_Id)
  JOIN Seccionamento AS Destino
    ON Destino.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoFinal_Id, ItinerarioLinha.SeccionamentoInicial_Id)
  JOIN TipoVeiculo ON TipoVeiculo.Id = Tarifa.TipoVeiculo_Id
  JOIN VigenciaTarifa ON VigenciaTarifa.Id = Tarifa.VigenciaTarifa_Id
  JOIN Contrato ON Contrato.Id = :Contrato_id
  LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
 WHERE Tarifa.Linha_Codigo = :Linha_Codigo AND Tarifa.Sentido = 1 - :Ida
   AND Tarifa.VigenciaTarifa_Id = Func_VigenciaTarifa(Tarifa.PoderConcedente_Id, :DataVigencia)
   AND (:TipoVeiculo_Id IS NULL OR Tarifa.TipoVeiculo_Id = :TipoVeiculo_Id)
   AND (:SeccOrigem_Codigo IS NULL OR Origem.Codigo = :SeccOrigem_Codigo)
   AND (:SeccDestino_Codigo IS NULL OR Destino.Codigo = :SeccDestino_Codigo)
 ORDER BY TipoVeiculo.Descricao_Empresa, Tarifa.Position', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 62), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Grupo' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Origem_Codigo', 10
      UNION ALL SELECT 3, 'Origem_Nome', 100
      UNION ALL SELECT 4, 'Destino_Codigo', 10
      UNION ALL SELECT 5, 'Destino_Nome', 100
      UNION ALL SELECT 6, 'Km', 14
      UNION ALL SELECT 7, 'Tarifa', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Grupo' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Origem_Codigo', 5, 'Orig.', '', 5, 0, 1, 0, 0
           UNION ALL SELECT 'Origem_Nome', 5, 'Origem', '', 32, 0, 7, 0, 0
           UNION ALL SELECT 'Destino_Codigo', 5, 'Dest.', '', 5, 0, 41, 0, 0
           UNION ALL SELECT 'Destino_Nome', 5, 'Destino', '', 32, 0, 47, 0, 0
           UNION ALL SELECT 'Km', 5, 'Km', '###,##0.0', 9, 0, 81, 0, 1
           UNION ALL SELECT 'Tarifa', 5, 'Tarifa', '###,##0.00', 12, 0, 93, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 62), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Tarifas:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 79: the manual fares of a line against the fare its coefficients give, with the difference in
-- percent; given Percentual, only those that differ by more ("Relatório de tarifas manuais - resumo").
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 79);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 79, 'Tarifas manuais - resumo', 'Tarifa manual, tarifa calculada e diferença', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Grupo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Ida=1
@Linha_Codigo=00100
@DataVigencia=2026-01-01
@SeccOrigem_Codigo=
@SeccDestino_Codigo=
@TipoVeiculo_Id=
@Percentual=
*/
SELECT Base.*, Base.TarifaManual AS Manual,
       Func_Tarifa(0, Base.TarifaCalculada, Base.AliquotaICMS, Base.Arredonda, Base.TarifaMinima) AS Calculada,
       IF(Func_Tarifa(0, Base.TarifaCalculada, Base.AliquotaICMS, Base.Arredonda, Base.TarifaMinima) > 0,
          ROUND(Base.TarifaManual * 100
                / Func_Tarifa(0, Base.TarifaCalculada, Base.AliquotaICMS, Base.Arredonda, Base.TarifaMinima) - 100, 2),
          NULL) AS Diferenca
  FROM (SELECT CONCAT(''Linha '', Linha.Codigo, '' - '', LinhaOrigem.Nome, '' x '', LinhaDestino.Nome, '' - '',
                      TipoVeiculo.Descricao_Empresa, IF(:Ida = 1, '' - ida'', '' - volta''), '' - vigência de '',
                      DATE_FORMAT(VigenciaTarifa.VigenciaTarifaData, ''%d/%m/%Y'')) AS Grupo,
               TipoVeiculo.Descricao_Empresa AS Veiculo, Tarifa.Position,
               Origem.Id AS Origem_Id, Origem.Codigo AS Origem_Codigo, Origem.Nome AS Origem_Nome,
               Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Nome,
               (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM KmPisoTrecho
                 WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id) AS Km,
               Tarifa.Tarifa, Tarifa.TarifaManual, Tarifa.TarifaCalculada, Tarifa.AliquotaICMS,
               PoderConcedente.Arredonda, VigenciaTarifa.TarifaMinima
          FROM ViewTarifaItinerario AS Tarifa
          JOIN ItinerarioLinha ON ItinerarioLinha.Id = Tarifa.ItinerarioLinha_Id
          JOIN Linha ON Linha.Id = Tarifa.Linha_Id
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          JOIN Seccionamento AS Origem
            ON Origem.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoInicial_Id, ItinerarioLinha.SeccionamentoFinal_Id)
          JOIN Seccionamento AS Destino
            ON Destino.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoFinal_Id, ItinerarioLinha.SeccionamentoInicial_Id)
          JOIN TipoVeiculo ON TipoVeiculo.Id = Tarifa.TipoVeiculo_Id
          JOIN VigenciaTarifa ON VigenciaTarifa.Id = Tarifa.VigenciaTarifa_Id
         WHERE Tarifa.Linha_Codigo = :Linha_Codigo AND Tarifa.Sentido = 1 - :Ida
           AND Tarifa.VigenciaTarifa_Id = Func_VigenciaTarifa(Tarifa.PoderConcedente_Id, :DataVigencia)
           AND (:TipoVeiculo_Id IS NULL OR Tarifa.TipoVeiculo_Id = :TipoVeiculo_Id)
           AND (:SeccOrigem_Codigo IS NULL OR Origem.Codigo = :SeccOrigem_Codigo)
           AND (:SeccDestino_Codigo IS NULL OR Destino.Codigo = :SeccDestino_Codigo)) AS Base
 WHERE Base.TarifaManual > 0
   AND (:Percentual IS NULL
        OR Func_Tarifa(0, Base.TarifaCalculada, Base.AliquotaICMS, Base.Arredonda, Base.TarifaMinima) <= 0
        OR ABS(Base.TarifaManual * 100
               / Func_Tarifa(0, Base.TarifaCalculada, Base.AliquotaICMS, Base.Arredonda, Base.TarifaMinima) - 100)
           > :Percentual)
 ORDER BY Base.Veiculo, Base.Position', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 79), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Grupo' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Origem_Codigo', 10
      UNION ALL SELECT 3, 'Origem_Nome', 100
      UNION ALL SELECT 4, 'Destino_Codigo', 10
      UNION ALL SELECT 5, 'Destino_Nome', 100
      UNION ALL SELECT 6, 'Km', 14
      UNION ALL SELECT 7, 'Manual', 14
      UNION ALL SELECT 8, 'Calculada', 14
      UNION ALL SELECT 9, 'Diferenca', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Grupo' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Origem_Codigo', 5, 'Orig.', '', 5, 0, 1, 0, 0
           UNION ALL SELECT 'Origem_Nome', 5, 'Origem', '', 32, 0, 7, 0, 0
           UNION ALL SELECT 'Destino_Codigo', 5, 'Dest.', '', 5, 0, 41, 0, 0
           UNION ALL SELECT 'Destino_Nome', 5, 'Destino', '', 32, 0, 47, 0, 0
           UNION ALL SELECT 'Km', 5, 'Km', '###,##0.0', 9, 0, 81, 0, 1
           UNION ALL SELECT 'Manual', 5, 'Manual', '###,##0.00', 11, 0, 92, 0, 1
           UNION ALL SELECT 'Calculada', 5, 'Calculada', '###,##0.00', 11, 0, 105, 0, 1
           UNION ALL SELECT 'Diferenca', 5, 'Dif. %', '#,##0.00', 9, 0, 118, 1, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 79), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Tarifas:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 67: every manual fare of a line in the validity, both ways with their referential values, the
-- chosen direction first ("Relatório de tarifas manuais - completo").
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 67);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 67, 'Tarifas manuais - completo', 'Tarifas manuais e referenciais nos dois sentidos', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Grupo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Ida=1
@Linha_Codigo=00100
@DataVigencia=2026-01-01
@SeccOrigem_Codigo=
@SeccDestino_Codigo=
@TipoVeiculo_Id=
*/
SELECT CONCAT(''Linha '', Linha.Codigo, '' - '', LinhaOrigem.Nome, '' x '', LinhaDestino.Nome, '' - '',
              TipoVeiculo.Descricao_Empresa, '' - vigência de '',
              DATE_FORMAT(VigenciaTarifa.VigenciaTarifaData, ''%d/%m/%Y'')) AS Grupo,
       Origem.Codigo AS Origem_Codigo, Origem.Nome AS Origem_Nome,
       Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Nome,
       (SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM KmPisoTrecho
         WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id) AS Km,
       IF(:Ida = 1, TarifaManual.ValorIda, TarifaManual.ValorVolta) AS Valor,
       IF(:Ida = 1, TarifaManual.ValorIdaReferencial, TarifaManual.ValorVoltaReferencial) AS Referencial,
       IF(:Ida = 1, TarifaManual.ValorVolta, TarifaManual.ValorIda) AS ValorRetorno,
       IF(:Ida = 1, TarifaManual.ValorVoltaReferencial, TarifaManual.ValorIdaReferencial) AS ReferencialRetorno
  FROM Linha
  JOIN VigenciaTarifa ON VigenciaTarifa.Id = Func_VigenciaTarifa(Linha.PoderConcedente_Id, :DataVigencia)
  JOIN TarifaManual ON TarifaManual.VigenciaTarifa_Id = VigenciaTarifa.Id
  JOIN PrefixoLinha ON PrefixoLinha.Id = TarifaManual.PrefixoLinha_Id AND PrefixoLinha.Linha_Id = Linha.Id
  JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
  JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
  JOIN ItinerarioLinha ON ItinerarioLinha.Id = TarifaManual.ItinerarioLinha_Id
  JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
  JOIN Seccionamento AS Origem
    ON Origem.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoInicial_Id, ItinerarioLinha.SeccionamentoFinal_Id)
  JOIN Seccionamento AS Destino
    ON Destino.Id = IF(:Ida = 1, ItinerarioLinha.SeccionamentoFinal_Id, ItinerarioLinha.SeccionamentoInicial_Id)
 WHERE Linha.Codigo = :Linha_Codigo
   AND (:TipoVeiculo_Id IS NULL OR TipoVeiculo.Id = :TipoVeiculo_Id)
   AND (:SeccOrigem_Codigo IS NULL OR Origem.Codigo = :SeccOrigem_Codigo)
   AND (:SeccDestino_Codigo IS NULL OR Destino.Codigo = :SeccDestino_Codigo)
 ORDER BY TipoVeiculo.Descricao_Empresa, ItinerarioLinha.Position', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 67), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Grupo' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Origem_Codigo', 10
      UNION ALL SELECT 3, 'Origem_Nome', 100
      UNION ALL SELECT 4, 'Destino_Codigo', 10
      UNION ALL SELECT 5, 'Destino_Nome', 100
      UNION ALL SELECT 6, 'Km', 14
      UNION ALL SELECT 7, 'Valor', 14
      UNION ALL SELECT 8, 'Referencial', 14
      UNION ALL SELECT 9, 'ValorRetorno', 14
      UNION ALL SELECT 10, 'ReferencialRetorno', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Grupo' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Origem_Codigo', 5, 'Orig.', '', 5, 0, 1, 0, 0
           UNION ALL SELECT 'Origem_Nome', 5, 'Origem', '', 26, 0, 7, 0, 0
           UNION ALL SELECT 'Destino_Codigo', 5, 'Dest.', '', 5, 0, 34, 0, 0
           UNION ALL SELECT 'Destino_Nome', 5, 'Destino', '', 26, 0, 40, 0, 0
           UNION ALL SELECT 'Km', 5, 'Km', '##,##0.0', 8, 0, 67, 0, 1
           UNION ALL SELECT 'Valor', 5, 'Tarifa', '###,##0.00', 11, 0, 76, 1, 1
           UNION ALL SELECT 'Referencial', 5, 'Referencial', '###,##0.00', 11, 0, 89, 0, 1
           UNION ALL SELECT 'ValorRetorno', 5, 'Retorno', '###,##0.00', 11, 0, 102, 1, 1
           UNION ALL SELECT 'ReferencialRetorno', 5, 'Ref. retorno', '###,##0.00', 12, 0, 115, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 67), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Tarifas:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 134: the synthetic fare list, one line per itinerary and vehicle type with its fare and total.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 134);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 134, 'Tarifas - sintético', 'Tarifa e total por itinerário e tipo de veículo', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Linha_Descricao', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'SELECT
''00100 - PONTA GROSSA x FLORIANOPOLIS'' AS `Linha_Descricao`,
''00001 - EMPRESA'' AS `Empresa_Descricao`,
''EXECUTIVO'' AS `TipoVeiculo_Descricao`,
''10-01'' AS `Prefixo`,
''0010 PONTA GROSSA'' AS `Embarque_Nome`,
''IDA'' AS `Sentido`,
''01/01/2026'' AS `DataVenda`,
''0010 PONTA GROSSA'' AS `Origem_Descricao`,
''0017 FLORIANOPOLIS'' AS `Destino_Descricao`,
''400'' AS `KmTotal`,
''135.9'' AS `Tarifa`,
''6'' AS `TaxaEmbarque`,
''2.8'' AS `Seguro`,
''2.5'' AS `Adicional`,
''147.2'' AS `SubTotal`,
''0'' AS `DescontoRecurso`,
''0'' AS `DescontoEfetivo`,
''147.2'' AS `Total`,
''8.3149'' AS `Percentual`,
''11.3'' AS `Diferenca`', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 134), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Linha_Descricao' AS NomeCampo, 30 AS Tamanho
      UNION ALL SELECT 2, 'Empresa_Descricao', 30
      UNION ALL SELECT 3, 'Sentido', 30
      UNION ALL SELECT 4, 'DataVenda', 10
      UNION ALL SELECT 5, 'Origem_Descricao', 30
      UNION ALL SELECT 6, 'Destino_Descricao', 30
      UNION ALL SELECT 7, 'TipoVeiculo_Descricao', 30
      UNION ALL SELECT 8, 'Prefixo', 15
      UNION ALL SELECT 9, 'KmTotal', 14
      UNION ALL SELECT 10, 'Tarifa', 14
      UNION ALL SELECT 11, 'Total', 14
      UNION ALL SELECT 12, 'Percentual', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Linha_Descricao' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 40 AS Tamanho,
                  0 AS Linha, 8 AS Coluna, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Empresa_Descricao', 1, NULL, '', 40, 0, 60, 0, 0
           UNION ALL SELECT 'Sentido', 1, NULL, '', 6, 0, 110, 1, 0
           UNION ALL SELECT 'DataVenda', 1, NULL, '', 10, 0, 126, 0, 0
           UNION ALL SELECT 'Origem_Descricao', 5, 'Origem', '', 30, 0, 1, 0, 0
           UNION ALL SELECT 'Destino_Descricao', 5, 'Destino', '', 30, 0, 32, 0, 0
           UNION ALL SELECT 'TipoVeiculo_Descricao', 5, 'Veículo', '', 14, 0, 63, 0, 0
           UNION ALL SELECT 'Prefixo', 5, 'Prefixo', '', 10, 0, 78, 0, 0
           UNION ALL SELECT 'KmTotal', 5, 'Km', '##,##0.0', 8, 0, 89, 0, 1
           UNION ALL SELECT 'Tarifa', 5, 'Tarifa', '###,##0.00', 10, 0, 98, 0, 1
           UNION ALL SELECT 'Total', 5, 'Total', '###,##0.00', 10, 0, 109, 1, 1
           UNION ALL SELECT 'Percentual', 5, '%', '#,##0.00', 8, 0, 120, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 134), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Linha:' AS Texto, 6 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label3', 'Venda:', 6, 119, 0, 0, 1
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 135: the analytic fare list, with every part of the fare, the discounts and the difference.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 135);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 135, 'Tarifas - analítico', 'Partes da tarifa, descontos e total por itinerário', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Linha_Descricao', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'SELECT
''00100 - PONTA GROSSA x FLORIANOPOLIS'' AS `Linha_Descricao`,
''00001 - EMPRESA'' AS `Empresa_Descricao`,
''EXECUTIVO'' AS `TipoVeiculo_Descricao`,
''10-01'' AS `Prefixo`,
''0010 PONTA GROSSA'' AS `Embarque_Nome`,
''IDA'' AS `Sentido`,
''01/01/2026'' AS `DataVenda`,
''0010 PONTA GROSSA'' AS `Origem_Descricao`,
''0017 FLORIANOPOLIS'' AS `Destino_Descricao`,
''400'' AS `KmTotal`,
''135.9'' AS `Tarifa`,
''6'' AS `TaxaEmbarque`,
''2.8'' AS `Seguro`,
''2.5'' AS `Adicional`,
''147.2'' AS `SubTotal`,
''0'' AS `DescontoRecurso`,
''0'' AS `DescontoEfetivo`,
''147.2'' AS `Total`,
''8.3149'' AS `Percentual`,
''11.3'' AS `Diferenca`', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 135), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Linha_Descricao' AS NomeCampo, 30 AS Tamanho
      UNION ALL SELECT 2, 'Empresa_Descricao', 30
      UNION ALL SELECT 3, 'Sentido', 30
      UNION ALL SELECT 4, 'DataVenda', 10
      UNION ALL SELECT 5, 'Origem_Descricao', 30
      UNION ALL SELECT 6, 'Destino_Descricao', 30
      UNION ALL SELECT 7, 'TipoVeiculo_Descricao', 30
      UNION ALL SELECT 8, 'Tarifa', 14
      UNION ALL SELECT 9, 'TaxaEmbarque', 14
      UNION ALL SELECT 10, 'Seguro', 14
      UNION ALL SELECT 11, 'Adicional', 14
      UNION ALL SELECT 12, 'SubTotal', 14
      UNION ALL SELECT 13, 'DescontoRecurso', 14
      UNION ALL SELECT 14, 'DescontoEfetivo', 14
      UNION ALL SELECT 15, 'Total', 14
      UNION ALL SELECT 16, 'Percentual', 14
      UNION ALL SELECT 17, 'Diferenca', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Linha_Descricao' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 40 AS Tamanho,
                  0 AS Linha, 8 AS Coluna, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Empresa_Descricao', 1, NULL, '', 40, 0, 60, 0, 0
           UNION ALL SELECT 'Sentido', 1, NULL, '', 6, 0, 110, 1, 0
           UNION ALL SELECT 'DataVenda', 1, NULL, '', 10, 0, 126, 0, 0
           UNION ALL SELECT 'Origem_Descricao', 5, 'Origem', '', 20, 0, 1, 0, 0
           UNION ALL SELECT 'Destino_Descricao', 5, 'Destino', '', 20, 0, 22, 0, 0
           UNION ALL SELECT 'TipoVeiculo_Descricao', 5, 'Veículo', '', 9, 0, 43, 0, 0
           UNION ALL SELECT 'Tarifa', 5, 'Tarifa', '#,##0.00', 8, 0, 53, 0, 1
           UNION ALL SELECT 'TaxaEmbarque', 5, 'Tx.emb.', '##0.00', 7, 0, 62, 0, 1
           UNION ALL SELECT 'Seguro', 5, 'Seguro', '##0.00', 7, 0, 70, 0, 1
           UNION ALL SELECT 'Adicional', 5, 'Adic.', '##0.00', 7, 0, 78, 0, 1
           UNION ALL SELECT 'SubTotal', 5, 'Subtotal', '#,##0.00', 8, 0, 86, 0, 1
           UNION ALL SELECT 'DescontoRecurso', 5, 'Recurso', '##0.00', 7, 0, 95, 0, 1
           UNION ALL SELECT 'DescontoEfetivo', 5, 'Efetivo', '##0.00', 7, 0, 103, 0, 1
           UNION ALL SELECT 'Total', 5, 'Total', '#,##0.00', 8, 0, 111, 1, 1
           UNION ALL SELECT 'Percentual', 5, '%', '##0.00', 7, 0, 120, 0, 1
           UNION ALL SELECT 'Diferenca', 5, 'Diferença', '#,##0.00', 8, 0, 128, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 135), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Linha:' AS Texto, 6 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label3', 'Venda:', 6, 119, 0, 0, 1
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;
-- End of the fare reports' layouts.

-- ---------------------------------------------------------------------------------------------
-- 129: the crew and vehicle scale of the selected trips, printed over the scale's own table: the
-- trip's values on its first line, one line per crew member at each scaled stop.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 129);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 129, 'Escala de veículos e motoristas', 'Veículos, motoristas e cobradores das viagens', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT
''00100'' AS `Linha_Codigo`,
''PONTA GROSSA x FLORIANOPOLIS'' AS `Viagem_Descricao`,
''0010'' AS `SeccOrigem_Codigo`,
''01/01'' AS `Viagem_DataSaida`,
''08:00'' AS `Viagem_HoraSaida`,
''1234'' AS `Viagem_VizoViagem`,
''PONTA GROSSA'' AS `SeccEscala_Nome`,
''1001'' AS `Veiculo_Codigo`,
''JOAO'' AS `Motorista_NomeUsual`,
''PEDRO'' AS `Cobrador_NomeUsual`', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 129), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Linha_Codigo' AS NomeCampo, 5 AS Tamanho
      UNION ALL SELECT 2, 'Viagem_Descricao', 65
      UNION ALL SELECT 3, 'SeccOrigem_Codigo', 4
      UNION ALL SELECT 4, 'Viagem_DataSaida', 5
      UNION ALL SELECT 5, 'Viagem_HoraSaida', 5
      UNION ALL SELECT 6, 'Viagem_VizoViagem', 11
      UNION ALL SELECT 7, 'SeccEscala_Nome', 30
      UNION ALL SELECT 8, 'Veiculo_Codigo', 11
      UNION ALL SELECT 9, 'Motorista_NomeUsual', 50
      UNION ALL SELECT 10, 'Cobrador_NomeUsual', 50) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Linha_Codigo' AS NomeCampo, 5 AS Quebra, 'Linha' AS Titulo, '' AS Mascara, 5 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 0 AS Direita
           UNION ALL SELECT 'Viagem_Descricao', 5, 'Descrição', '', 30, 0, 7, 0
           UNION ALL SELECT 'SeccOrigem_Codigo', 5, 'Início', '', 4, 0, 38, 0
           UNION ALL SELECT 'Viagem_DataSaida', 5, 'Data', '', 5, 0, 45, 0
           UNION ALL SELECT 'Viagem_HoraSaida', 5, 'Hora', '', 5, 0, 51, 0
           UNION ALL SELECT 'Viagem_VizoViagem', 5, 'Vizo', '#####0', 6, 0, 57, 1
           UNION ALL SELECT 'SeccEscala_Nome', 5, 'Seccionamento', '', 20, 0, 65, 0
           UNION ALL SELECT 'Veiculo_Codigo', 5, 'Veículo', '#####0', 6, 0, 86, 1
           UNION ALL SELECT 'Motorista_NomeUsual', 5, 'Motorista', '', 21, 0, 94, 0
           UNION ALL SELECT 'Cobrador_NomeUsual', 5, 'Cobrador', '', 20, 0, 117, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 129), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 144: the receipt of a confirmed agency voucher, printed by the voucher's confirmation and by
-- "Imprimir" of the agency voucher screen for the voucher whose id it is given: its number, type
-- and dates, the agencies, the client and the passenger, the values and the validity; below them
-- the card receipt's lines the print hands over as P0, P1, ... (a line not handed over is blank).
-- The detail band is the page.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 144);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 144, 'Recibo de ALP', 'Autorização para Liberação de Passagem', 6, 1, 1, 44, 1,
    1, 1, 1, 80, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 1, 66,
'/*
@Alp_Id=2
*/
SELECT Voucher.*,
       Voucher.ValorDinheiro + Voucher.TotalPassagens + Voucher.ValorDespesa - Voucher.ValorDesconto AS Total,
       :P0 AS P0, :P1 AS P1, :P2 AS P2, :P3 AS P3, :P4 AS P4, :P5 AS P5, :P6 AS P6, :P7 AS P7,
       :P8 AS P8, :P9 AS P9, :P10 AS P10, :P11 AS P11, :P12 AS P12, :P13 AS P13, :P14 AS P14,
       :P15 AS P15, :P16 AS P16, :P17 AS P17, :P18 AS P18, :P19 AS P19, :P20 AS P20
  FROM (SELECT Alp.Id, Alp.Numero, Alp.Tipo, IF(Alp.Informatizada = 1, ''Informatizada'', ''Manual'') AS Forma,
               Alp.DataOperacao, Alp.DataValidade,
               Emitente.Codigo AS Emitente_Codigo, Emitente.Nome AS Emitente_Nome,
               Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Nome,
               Agente.NomeUsual AS Agente_Nome,
               Cliente.Nome AS Cliente_Nome,
               IF(ClienteFisica.Id IS NOT NULL, ClienteFisica.CPF, ClienteJuridica.CNPJ) AS Cliente_Documento,
               IFNULL(Passageiro.Nome, Alp.Pessoa_Nome_Destino) AS Passageiro_Nome,
               IFNULL(IF(PassageiroFisica.Id IS NOT NULL, PassageiroFisica.CPF, PassageiroJuridica.CNPJ),
                      Alp.Pessoa_Docto_Destino) AS Passageiro_Documento,
               IFNULL(Alp.ValorDinheiro, 0) AS ValorDinheiro,
               (SELECT IFNULL(SUM(Linha.Quantidade * (IFNULL(Linha.Tarifa, 0) + IFNULL(Linha.Seguro, 0)
                                  + IFNULL(Linha.TaxaEmbarque, 0)
                                  + (SELECT IFNULL(SUM(Adicional.Valor), 0) FROM AlpPassagemAdicional AS Adicional
                                      WHERE Adicional.ALPPassagem_Id = Linha.Id)
                                  - (SELECT IFNULL(SUM(Desconto.Valor), 0) FROM AlpPassagemDesconto AS Desconto
                                      WHERE Desconto.AlpPassagem_Id = Linha.Id))), 0)
                  FROM AlpPassagem AS Linha
                 WHERE Linha.ALP_Id = Alp.Id) AS TotalPassagens,
               IFNULL(Alp.ValorDespesa, 0) AS ValorDespesa,
               IFNULL(Alp.ValorDesconto, 0) AS ValorDesconto
          FROM Alp
          LEFT JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Alp.Seccionamento_Id_AgenciaDestino
          LEFT JOIN Pessoa AS Agente ON Agente.Id = Alp.Pessoa_Id_AgenteEmitente
          LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
          LEFT JOIN PessoaFisica AS ClienteFisica ON ClienteFisica.Pessoa_Id = Cliente.Id
          LEFT JOIN PessoaJuridica AS ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id
          LEFT JOIN Pessoa AS Passageiro ON Passageiro.Id = Alp.Pessoa_Id_Destino
          LEFT JOIN PessoaFisica AS PassageiroFisica ON PassageiroFisica.Pessoa_Id = Passageiro.Id
          LEFT JOIN PessoaJuridica AS PassageiroJuridica ON PassageiroJuridica.Pessoa_Id = Passageiro.Id
         WHERE Alp.Id = :Alp_Id) AS Voucher', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 144), f.NomeCampo, f.NomeCampo,
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Id' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 11
      UNION ALL SELECT 3, 'Tipo', 20
      UNION ALL SELECT 4, 'Forma', 13
      UNION ALL SELECT 5, 'DataOperacao', 10
      UNION ALL SELECT 6, 'DataValidade', 10
      UNION ALL SELECT 7, 'Emitente_Codigo', 10
      UNION ALL SELECT 8, 'Emitente_Nome', 100
      UNION ALL SELECT 9, 'Destino_Codigo', 10
      UNION ALL SELECT 10, 'Destino_Nome', 100
      UNION ALL SELECT 11, 'Agente_Nome', 100
      UNION ALL SELECT 12, 'Cliente_Nome', 150
      UNION ALL SELECT 13, 'Cliente_Documento', 20
      UNION ALL SELECT 14, 'Passageiro_Nome', 150
      UNION ALL SELECT 15, 'Passageiro_Documento', 20
      UNION ALL SELECT 16, 'ValorDinheiro', 14
      UNION ALL SELECT 17, 'TotalPassagens', 14
      UNION ALL SELECT 18, 'ValorDespesa', 14
      UNION ALL SELECT 19, 'ValorDesconto', 14
      UNION ALL SELECT 20, 'Total', 14
      UNION ALL SELECT 21, 'P0', 60 UNION ALL SELECT 22, 'P1', 60 UNION ALL SELECT 23, 'P2', 60
      UNION ALL SELECT 24, 'P3', 60 UNION ALL SELECT 25, 'P4', 60 UNION ALL SELECT 26, 'P5', 60
      UNION ALL SELECT 27, 'P6', 60 UNION ALL SELECT 28, 'P7', 60 UNION ALL SELECT 29, 'P8', 60
      UNION ALL SELECT 30, 'P9', 60 UNION ALL SELECT 31, 'P10', 60 UNION ALL SELECT 32, 'P11', 60
      UNION ALL SELECT 33, 'P12', 60 UNION ALL SELECT 34, 'P13', 60 UNION ALL SELECT 35, 'P14', 60
      UNION ALL SELECT 36, 'P15', 60 UNION ALL SELECT 37, 'P16', 60 UNION ALL SELECT 38, 'P17', 60
      UNION ALL SELECT 39, 'P18', 60 UNION ALL SELECT 40, 'P19', 60 UNION ALL SELECT 41, 'P20', 60) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Numero' AS NomeCampo, '' AS Mascara, 10 AS Tamanho, 2 AS Linha, 11 AS Coluna, 1 AS Negrito,
                  0 AS Direita
           UNION ALL SELECT 'Tipo', '', 12, 2, 29, 1, 0
           UNION ALL SELECT 'Forma', '', 13, 2, 44, 0, 0
           UNION ALL SELECT 'DataOperacao', 'dd/mm/yyyy', 10, 2, 69, 0, 0
           UNION ALL SELECT 'Emitente_Codigo', '', 6, 4, 21, 0, 0
           UNION ALL SELECT 'Emitente_Nome', '', 50, 4, 28, 0, 0
           UNION ALL SELECT 'Destino_Codigo', '', 6, 5, 21, 0, 0
           UNION ALL SELECT 'Destino_Nome', '', 50, 5, 28, 0, 0
           UNION ALL SELECT 'Agente_Nome', '', 40, 6, 21, 0, 0
           UNION ALL SELECT 'Cliente_Nome', '', 30, 8, 21, 1, 0
           UNION ALL SELECT 'Cliente_Documento', '', 18, 8, 62, 0, 0
           UNION ALL SELECT 'Passageiro_Nome', '', 30, 9, 21, 0, 0
           UNION ALL SELECT 'Passageiro_Documento', '', 18, 9, 62, 0, 0
           UNION ALL SELECT 'ValorDinheiro', '#,##0.00', 12, 11, 20, 0, 1
           UNION ALL SELECT 'TotalPassagens', '#,##0.00', 12, 12, 20, 0, 1
           UNION ALL SELECT 'ValorDespesa', '#,##0.00', 12, 13, 20, 0, 1
           UNION ALL SELECT 'ValorDesconto', '#,##0.00', 12, 14, 20, 0, 1
           UNION ALL SELECT 'Total', '#,##0.00', 12, 15, 20, 1, 1
           UNION ALL SELECT 'DataValidade', 'dd/mm/yyyy', 10, 15, 62, 1, 0
           UNION ALL SELECT 'P0', '', 60, 18, 11, 0, 0 UNION ALL SELECT 'P1', '', 60, 19, 11, 0, 0
           UNION ALL SELECT 'P2', '', 60, 20, 11, 0, 0 UNION ALL SELECT 'P3', '', 60, 21, 11, 0, 0
           UNION ALL SELECT 'P4', '', 60, 22, 11, 0, 0 UNION ALL SELECT 'P5', '', 60, 23, 11, 0, 0
           UNION ALL SELECT 'P6', '', 60, 24, 11, 0, 0 UNION ALL SELECT 'P7', '', 60, 25, 11, 0, 0
           UNION ALL SELECT 'P8', '', 60, 26, 11, 0, 0 UNION ALL SELECT 'P9', '', 60, 27, 11, 0, 0
           UNION ALL SELECT 'P10', '', 60, 28, 11, 0, 0 UNION ALL SELECT 'P11', '', 60, 29, 11, 0, 0
           UNION ALL SELECT 'P12', '', 60, 30, 11, 0, 0 UNION ALL SELECT 'P13', '', 60, 31, 11, 0, 0
           UNION ALL SELECT 'P14', '', 60, 32, 11, 0, 0 UNION ALL SELECT 'P15', '', 60, 33, 11, 0, 0
           UNION ALL SELECT 'P16', '', 60, 34, 11, 0, 0 UNION ALL SELECT 'P17', '', 60, 35, 11, 0, 0
           UNION ALL SELECT 'P18', '', 60, 36, 11, 0, 0 UNION ALL SELECT 'P19', '', 60, 37, 11, 0, 0
           UNION ALL SELECT 'P20', '', 60, 38, 11, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND b.Quebra = 5
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 144), CONCAT('Label', l.N), l.Texto, '', l.Tamanho,
       l.Linha, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, l.Centralizado, 0, 5
FROM (SELECT 1 AS N, 'AUTORIZAÇÃO PARA LIBERAÇÃO DE PASSAGEM' AS Texto, 38 AS Tamanho, 0 AS Linha,
             22 AS Coluna, 1 AS Negrito, 0 AS Italico, 1 AS Centralizado
      UNION ALL SELECT 2, '&BOX(16,F)&', 79, 1, 1, 0, 0, 0
      UNION ALL SELECT 3, 'ALP nº:', 7, 2, 3, 0, 0, 0
      UNION ALL SELECT 4, 'Tipo:', 5, 2, 23, 0, 0, 0
      UNION ALL SELECT 5, 'Data:', 5, 2, 63, 0, 0, 0
      UNION ALL SELECT 6, 'Agência emitente:', 17, 4, 3, 0, 0, 0
      UNION ALL SELECT 7, 'Agência destino:', 16, 5, 3, 0, 0, 0
      UNION ALL SELECT 8, 'Agente:', 7, 6, 3, 0, 0, 0
      UNION ALL SELECT 9, 'Cliente:', 8, 8, 3, 0, 0, 0
      UNION ALL SELECT 10, 'CPF/CNPJ:', 9, 8, 52, 0, 0, 0
      UNION ALL SELECT 11, 'Passageiro:', 11, 9, 3, 0, 0, 0
      UNION ALL SELECT 12, 'CPF/CNPJ:', 9, 9, 52, 0, 0, 0
      UNION ALL SELECT 13, 'Dinheiro:', 9, 11, 3, 0, 0, 0
      UNION ALL SELECT 14, 'Passagens:', 10, 12, 3, 0, 0, 0
      UNION ALL SELECT 15, 'Despesa:', 8, 13, 3, 0, 0, 0
      UNION ALL SELECT 16, 'Desconto:', 9, 14, 3, 0, 0, 0
      UNION ALL SELECT 17, 'Total:', 6, 15, 3, 1, 0, 0
      UNION ALL SELECT 18, 'Validade:', 9, 15, 52, 1, 0, 0
      UNION ALL SELECT 19, 'COMPROVANTE', 11, 17, 35, 1, 0, 1
      UNION ALL SELECT 20, '&LINHA(F)&', 999, 39, 1, 0, 0, 0
      UNION ALL SELECT 21, 'Emitido em &DATA& às &HORA&.', 40, 40, 1, 0, 1, 0) AS l
WHERE @novo
ORDER BY l.N;

-- ---------------------------------------------------------------------------------------------
-- 119: the ticket sheet of the ticket detail ("Imprimir"), over the rows the detail hands over: the
-- ticket's fields on every row ("Passagem_" and the column), its history one line a row and its
-- discounts one labelled line a row beside it.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 119);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 119, 'Detalhes da passagem', 'Histórico e descontos da passagem', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT Passagem.Id AS Passagem_Id, Passagem.Codigo AS Passagem_Empresa, TRIM(Passagem.Modelo) AS Passagem_Modelo,
       TRIM(Passagem.Serie) AS Passagem_Serie, Passagem.Bilhete AS Passagem_Bilhete,
       Passagem.NomePass AS Passagem_Passageiro_Nome, '''' AS Historico, '''' AS Desconto
  FROM RoDaz.MVDQA50 AS Passagem
 ORDER BY Passagem.Id DESC
 LIMIT 1', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 119), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       '', COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, 0,
       'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Passagem_Empresa' AS NomeCampo, 5 AS Tamanho
      UNION ALL SELECT 2, 'Passagem_Modelo', 10
      UNION ALL SELECT 3, 'Passagem_Serie', 5
      UNION ALL SELECT 4, 'Passagem_Bilhete', 10
      UNION ALL SELECT 5, 'Historico', 60
      UNION ALL SELECT 6, 'Desconto', 65) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Passagem_Bilhete' AS NomeCampo, 'Bilhete' AS Titulo, 10 AS Tamanho, 0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Historico', 'Histórico', 60, 0, 13
           UNION ALL SELECT 'Desconto', 'Descontos', 60, 0, 75) AS p
       ON p.NomeCampo = f.NomeCampo AND b.Quebra = 5
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 119), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', 0, 1, 0, 0, 4
FROM (SELECT 'Label1' AS NomeCampo, 'Emitido em &DATA& às &HORA&.' AS Texto, 40 AS Tamanho, 1 AS Coluna) AS l
WHERE @novo;

-- The voucher after-sale reports' layouts.
-- ---------------------------------------------------------------------------------------------
-- 145: the history of an agency voucher, printed by "Histórico" of the agency voucher screen for
-- the voucher whose id it is given: the voucher heads its events, one line each, oldest first:
-- its issue, its tickets issued and reserved, the validity extensions, the counter-entry, the
-- refund, the contest and the changes its audit rows keep (of the voucher, its counter-entry and
-- its refund; their own inclusions are the events above).
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 145);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 145, 'Histórico de ALP', 'Eventos da Autorização para Liberação de Passagem', 6, 1, 3, 1, 3,
    1, 1, 1, 136, 'Id', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Alp_Id=2
*/
SELECT Voucher.*,
       Evento.Data, TIME_FORMAT(Evento.Hora, ''%H:%i'') AS Hora, Evento.Evento, Evento.Descricao, Evento.Usuario
  FROM (SELECT Alp.Id, Alp.Numero, Alp.Tipo,
               IF(EXISTS(SELECT 1 FROM AlpDevolucao WHERE AlpDevolucao.ALP_Id = Alp.Id), ''DEVOLVIDA'',
                  IF(Alp.Confirmada = 1, ''CONFIRMADA'', ''PENDENTE'')) AS Situacao,
               Alp.DataOperacao, Alp.DataValidade, IF(Alp.Contestada = 1, ''SIM'', ''NÃO'') AS Contestada,
               CONCAT_WS('' - '', Emitente.Codigo, Emitente.Nome) AS Emitente,
               CONCAT_WS('' - '', Destino.Codigo, Destino.Nome) AS Destino,
               Agente.NomeUsual AS Agente_Nome, Cliente.Nome AS Cliente_Nome
          FROM Alp
          LEFT JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Alp.Seccionamento_Id_AgenciaDestino
          LEFT JOIN Pessoa AS Agente ON Agente.Id = Alp.Pessoa_Id_AgenteEmitente
          LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
         WHERE Alp.Id = :Alp_Id) AS Voucher
  JOIN (SELECT 1 AS Ordem, Alp.DataRegistro AS Data, Alp.HoraRegistro AS Hora, ''Emissão'' AS Evento,
               CONCAT(IF(Alp.Informatizada = 1, ''Informatizada'', ''Manual''), '' na agência '', Emitente.Codigo,
                      '' para a agência '', IFNULL(Destino.Codigo, ''-'')) AS Descricao,
               Agente.NomeUsual AS Usuario
          FROM Alp
          LEFT JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Alp.Seccionamento_Id_AgenciaDestino
          LEFT JOIN Pessoa AS Agente ON Agente.Id = Alp.Pessoa_Id_AgenteEmitente
         WHERE Alp.Id = :Alp_Id
        UNION ALL
        SELECT 2, Bilhete.Venda, NULL, Passagem.Evento,
               CONCAT_WS(''   '', TRIM(Bilhete.Codigo), TRIM(Bilhete.Modelo), TRIM(Bilhete.Serie), Bilhete.Bilhete,
                         IF(Bilhete.SitBilh = ''C'', ''cancelada'', NULL)),
               Bilhete.Operador
          FROM (SELECT ''Passagem emitida'' AS Evento, Emitida.MVDQA50_Id AS Bilhete_Id
                  FROM AlpPassagem AS Linha
                  JOIN AlpPassagemEmitida AS Emitida ON Emitida.AlpPassagem_Id = Linha.Id
                 WHERE Linha.ALP_Id = :Alp_Id
                UNION
                SELECT ''Reserva'', Reserva.MVDQA50_Id
                  FROM AlpPassagem AS Linha
                  JOIN AlpPassagemReserva AS Reserva ON Reserva.AlpPassagem_Id = Linha.Id
                 WHERE Linha.ALP_Id = :Alp_Id) AS Passagem
          JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = Passagem.Bilhete_Id
        UNION ALL
        SELECT 3, Validade.DataRegistro, Validade.HoraRegistro, ''Validade prorrogada'',
               CONCAT(''Nova validade '', DATE_FORMAT(Validade.DataValidade, ''%d/%m/%Y'')), Usuario.Login
          FROM AlpValidade AS Validade
          LEFT JOIN Usuarios AS Usuario ON Usuario.IdUser = Validade.Usuario_Id
         WHERE Validade.ALP_Id = :Alp_Id
        UNION ALL
        SELECT 4, ContraPartida.DataRegistro, ContraPartida.HoraRegistro, ''Contra partida'',
               CONCAT(IF(ContraPartida.Informatizada = 1, ''Informatizada'', ''Manual''), '' na agência '',
                      IFNULL(Agencia.Codigo, ''-''), '', data da operação '',
                      IFNULL(DATE_FORMAT(ContraPartida.DataOperacao, ''%d/%m/%Y''), ''-'')),
               Agente.NomeUsual
          FROM AlpContraPartida AS ContraPartida
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = ContraPartida.Seccionamento_Id_AgenciaEmitente
          LEFT JOIN Pessoa AS Agente ON Agente.Id = ContraPartida.Pessoa_Id_AgenteEmitente
         WHERE ContraPartida.ALP_Id = :Alp_Id
        UNION ALL
        SELECT 5, Devolucao.DataRegistro, Devolucao.HoraRegistro, ''Devolução'',
               CONCAT(''Na agência '', IFNULL(Agencia.Codigo, ''-''), '': '', IFNULL(Devolucao.Obs, '''')),
               IFNULL(Usuario.Login, Agente.NomeUsual)
          FROM AlpDevolucao AS Devolucao
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = Devolucao.Seccionamento_Id_AgenciaEmitente
          LEFT JOIN Pessoa AS Agente ON Agente.Id = Devolucao.Pessoa_Id_AgenteEmitente
          LEFT JOIN Usuarios AS Usuario ON Usuario.IdUser = Devolucao.Usuario_Id
         WHERE Devolucao.ALP_Id = :Alp_Id
        UNION ALL
        SELECT 6, DATE(Contestacao.DataHoraRegistro), TIME(Contestacao.DataHoraRegistro), ''Contestação'',
               IFNULL(Contestacao.Motivo, ''''), Usuario.Login
          FROM ALPContestada AS Contestacao
          LEFT JOIN Usuarios AS Usuario ON Usuario.IdUser = Contestacao.Usuario_Id
         WHERE Contestacao.ALP_Id = :Alp_Id
        UNION ALL
        SELECT 7, Auditoria.DataOperacao, Auditoria.HoraOperacao,
               CASE Auditoria.Operacao WHEN ''Alteracao'' THEN ''Alteração'' WHEN ''Exclusao'' THEN ''Exclusão''
                    ELSE Auditoria.Operacao END,
               CONCAT(Auditoria.Entidade, ''.'', IFNULL(Auditoria.Atributo, ''''), '' = '',
                      IFNULL(Auditoria.Valor, '''')),
               Usuario.Login
          FROM Historico.Historico AS Auditoria
          LEFT JOIN Usuarios AS Usuario ON Usuario.IdUser = Auditoria.Usuario
         WHERE Auditoria.Operacao NOT IN (''Inclusao'', ''Inclusão'')
           AND ((Auditoria.Entidade IN (''Alp'', ''ALP'') AND Auditoria.Chave = :Alp_Id)
                OR (Auditoria.Entidade = ''AlpContraPartida''
                    AND Auditoria.Chave IN (SELECT Inclusao.Chave FROM Historico.Historico AS Inclusao
                                             WHERE Inclusao.Entidade = ''AlpContraPartida''
                                               AND Inclusao.Atributo = ''ALP_Id'' AND Inclusao.Valor = :Alp_Id))
                OR (Auditoria.Entidade = ''AlpDevolucao''
                    AND Auditoria.Chave IN (SELECT Id FROM AlpDevolucao WHERE ALP_Id = :Alp_Id)))) AS Evento
 ORDER BY Evento.Data IS NULL, Evento.Data, Evento.Hora, Evento.Ordem', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 145), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Id' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 11
      UNION ALL SELECT 3, 'Tipo', 20
      UNION ALL SELECT 4, 'Situacao', 10
      UNION ALL SELECT 5, 'DataOperacao', 10
      UNION ALL SELECT 6, 'DataValidade', 10
      UNION ALL SELECT 7, 'Contestada', 3
      UNION ALL SELECT 8, 'Emitente', 110
      UNION ALL SELECT 9, 'Destino', 110
      UNION ALL SELECT 10, 'Agente_Nome', 100
      UNION ALL SELECT 11, 'Cliente_Nome', 150
      UNION ALL SELECT 12, 'Data', 10
      UNION ALL SELECT 13, 'Hora', 5
      UNION ALL SELECT 14, 'Evento', 20
      UNION ALL SELECT 15, 'Descricao', 250
      UNION ALL SELECT 16, 'Usuario', 100) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Numero' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 10 AS Tamanho, 0 AS Linha,
                  9 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'Id', 1, NULL, '', 11, 0, 25, 0
           UNION ALL SELECT 'Tipo', 1, NULL, '', 12, 0, 44, 0
           UNION ALL SELECT 'Situacao', 1, NULL, '', 10, 0, 68, 1
           UNION ALL SELECT 'DataOperacao', 1, NULL, 'dd/mm/yyyy', 10, 0, 86, 0
           UNION ALL SELECT 'DataValidade', 1, NULL, 'dd/mm/yyyy', 10, 0, 108, 0
           UNION ALL SELECT 'Contestada', 1, NULL, '', 3, 0, 132, 0
           UNION ALL SELECT 'Emitente', 1, NULL, '', 50, 1, 19, 0
           UNION ALL SELECT 'Destino', 1, NULL, '', 48, 1, 88, 0
           UNION ALL SELECT 'Agente_Nome', 1, NULL, '', 30, 2, 19, 0
           UNION ALL SELECT 'Cliente_Nome', 1, NULL, '', 60, 2, 60, 0
           UNION ALL SELECT 'Data', 5, 'Data', 'dd/mm/yyyy', 10, 0, 1, 0
           UNION ALL SELECT 'Hora', 5, 'Hora', '', 5, 0, 12, 0
           UNION ALL SELECT 'Evento', 5, 'Evento', '', 20, 0, 19, 0
           UNION ALL SELECT 'Descricao', 5, 'Descrição', '', 75, 0, 40, 0
           UNION ALL SELECT 'Usuario', 5, 'Usuário', '', 20, 0, 117, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 145), CONCAT('Label', l.N), l.Texto, '', l.Tamanho,
       l.Linha, l.Coluna, 1, 0, 'L', 'S', 0, l.Italico, 0, 0, l.Quebra
FROM (SELECT 1 AS N, 'ALP nº:' AS Texto, 7 AS Tamanho, 0 AS Linha, 1 AS Coluna, 0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 2, 'Id:', 3, 0, 21, 0, 1
      UNION ALL SELECT 3, 'Tipo:', 5, 0, 38, 0, 1
      UNION ALL SELECT 4, 'Situação:', 9, 0, 58, 0, 1
      UNION ALL SELECT 5, 'Data:', 5, 0, 80, 0, 1
      UNION ALL SELECT 6, 'Validade:', 9, 0, 98, 0, 1
      UNION ALL SELECT 7, 'Contestada:', 11, 0, 120, 0, 1
      UNION ALL SELECT 8, 'Agência emitente:', 17, 1, 1, 0, 1
      UNION ALL SELECT 9, 'Agência destino:', 16, 1, 71, 0, 1
      UNION ALL SELECT 10, 'Agente:', 7, 2, 1, 0, 1
      UNION ALL SELECT 11, 'Cliente:', 8, 2, 51, 0, 1
      UNION ALL SELECT 12, 'Histórico emitido em &DATA& às &HORA&.', 40, 0, 1, 1, 4) AS l
WHERE @novo
ORDER BY l.N;

-- ---------------------------------------------------------------------------------------------
-- 146: the refund receipt of an agency voucher, printed after its refund and by "Imprimir
-- devolução" of the agency voucher screen for the voucher whose id it is given: the voucher (its
-- number, type, date, agencies, client, passenger and total), then the refund (its date, the moment
-- it was registered, its agency, agent and user, the reason, whether the expense fee is charged and
-- the fee charged) and the lines to sign. The detail band is the page.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 146);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 146, 'Devolução de ALP', 'Devolução da Autorização para Liberação de Passagem', 6, 1, 1, 30,
    1, 1, 1, 1, 80, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 1, 66,
'/*
@Alp_Id=2
*/
SELECT Alp.Id, Alp.Numero, Alp.Tipo, Alp.DataOperacao,
       CONCAT_WS('' - '', Emitente.Codigo, Emitente.Nome) AS Emitente,
       CONCAT_WS('' - '', Destino.Codigo, Destino.Nome) AS Destino,
       Cliente.Nome AS Cliente_Nome,
       IFNULL(Passageiro.Nome, Alp.Pessoa_Nome_Destino) AS Passageiro_Nome,
       IFNULL(Alp.ValorDinheiro, 0)
         + (SELECT IFNULL(SUM(Linha.Quantidade * (IFNULL(Linha.Tarifa, 0) + IFNULL(Linha.Seguro, 0)
                              + IFNULL(Linha.TaxaEmbarque, 0)
                              + (SELECT IFNULL(SUM(Adicional.Valor), 0) FROM AlpPassagemAdicional AS Adicional
                                  WHERE Adicional.ALPPassagem_Id = Linha.Id)
                              - (SELECT IFNULL(SUM(Desconto.Valor), 0) FROM AlpPassagemDesconto AS Desconto
                                  WHERE Desconto.AlpPassagem_Id = Linha.Id))), 0)
              FROM AlpPassagem AS Linha
             WHERE Linha.ALP_Id = Alp.Id)
         + IFNULL(Alp.ValorDespesa, 0) - IFNULL(Alp.ValorDesconto, 0) AS Total,
       Devolucao.DataOperacao AS Devolucao_Data,
       Devolucao.DataRegistro AS Devolucao_DataRegistro,
       TIME_FORMAT(Devolucao.HoraRegistro, ''%H:%i'') AS Devolucao_HoraRegistro,
       CONCAT_WS('' - '', Agencia.Codigo, Agencia.Nome) AS Devolucao_Agencia,
       AgenteDevolucao.NomeUsual AS Devolucao_Agente,
       Usuario.Login AS Devolucao_Usuario,
       Devolucao.Obs AS Motivo,
       IF(Devolucao.CobrarValorDespesa = 1, ''SIM'', ''NÃO'') AS CobrarDespesa,
       IF(Devolucao.CobrarValorDespesa = 1, IFNULL(Alp.ValorDespesa, 0), 0) AS DespesaCobrada
  FROM Alp
  JOIN AlpDevolucao AS Devolucao ON Devolucao.ALP_Id = Alp.Id
  LEFT JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
  LEFT JOIN Seccionamento AS Destino ON Destino.Id = Alp.Seccionamento_Id_AgenciaDestino
  LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
  LEFT JOIN Pessoa AS Passageiro ON Passageiro.Id = Alp.Pessoa_Id_Destino
  LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = Devolucao.Seccionamento_Id_AgenciaEmitente
  LEFT JOIN Pessoa AS AgenteDevolucao ON AgenteDevolucao.Id = Devolucao.Pessoa_Id_AgenteEmitente
  LEFT JOIN Usuarios AS Usuario ON Usuario.IdUser = Devolucao.Usuario_Id
 WHERE Alp.Id = :Alp_Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 146), f.NomeCampo, f.NomeCampo,
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Id' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 11
      UNION ALL SELECT 3, 'Tipo', 20
      UNION ALL SELECT 4, 'DataOperacao', 10
      UNION ALL SELECT 5, 'Emitente', 110
      UNION ALL SELECT 6, 'Destino', 110
      UNION ALL SELECT 7, 'Cliente_Nome', 150
      UNION ALL SELECT 8, 'Passageiro_Nome', 150
      UNION ALL SELECT 9, 'Total', 14
      UNION ALL SELECT 10, 'Devolucao_Data', 10
      UNION ALL SELECT 11, 'Devolucao_DataRegistro', 10
      UNION ALL SELECT 12, 'Devolucao_HoraRegistro', 5
      UNION ALL SELECT 13, 'Devolucao_Agencia', 110
      UNION ALL SELECT 14, 'Devolucao_Agente', 100
      UNION ALL SELECT 15, 'Devolucao_Usuario', 30
      UNION ALL SELECT 16, 'Motivo', 200
      UNION ALL SELECT 17, 'CobrarDespesa', 3
      UNION ALL SELECT 18, 'DespesaCobrada', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Numero' AS NomeCampo, '' AS Mascara, 10 AS Tamanho, 2 AS Linha, 11 AS Coluna, 1 AS Negrito,
                  0 AS Direita
           UNION ALL SELECT 'Tipo', '', 12, 2, 29, 1, 0
           UNION ALL SELECT 'DataOperacao', 'dd/mm/yyyy', 10, 2, 69, 0, 0
           UNION ALL SELECT 'Emitente', '', 56, 4, 21, 0, 0
           UNION ALL SELECT 'Destino', '', 56, 5, 21, 0, 0
           UNION ALL SELECT 'Cliente_Nome', '', 56, 6, 21, 0, 0
           UNION ALL SELECT 'Passageiro_Nome', '', 56, 7, 21, 0, 0
           UNION ALL SELECT 'Total', '#,##0.00', 12, 8, 21, 1, 1
           UNION ALL SELECT 'Devolucao_Data', 'dd/mm/yyyy', 10, 12, 21, 1, 0
           UNION ALL SELECT 'Devolucao_DataRegistro', 'dd/mm/yyyy', 10, 12, 52, 0, 0
           UNION ALL SELECT 'Devolucao_HoraRegistro', '', 5, 12, 66, 0, 0
           UNION ALL SELECT 'Devolucao_Agencia', '', 56, 13, 21, 0, 0
           UNION ALL SELECT 'Devolucao_Agente', '', 30, 14, 21, 0, 0
           UNION ALL SELECT 'Devolucao_Usuario', '', 18, 14, 61, 0, 0
           UNION ALL SELECT 'Motivo', '', 56, 15, 21, 0, 0
           UNION ALL SELECT 'CobrarDespesa', '', 3, 16, 21, 0, 0
           UNION ALL SELECT 'DespesaCobrada', '#,##0.00', 12, 16, 61, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND b.Quebra = 5
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 146), CONCAT('Label', l.N), l.Texto, '', l.Tamanho,
       l.Linha, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, l.Centralizado, 0, 5
FROM (SELECT 1 AS N, 'DEVOLUÇÃO DE ALP' AS Texto, 16 AS Tamanho, 0 AS Linha, 33 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Centralizado
      UNION ALL SELECT 2, '&BOX(9,F)&', 79, 1, 1, 0, 0, 0
      UNION ALL SELECT 3, 'ALP nº:', 7, 2, 3, 0, 0, 0
      UNION ALL SELECT 4, 'Tipo:', 5, 2, 23, 0, 0, 0
      UNION ALL SELECT 5, 'Data:', 5, 2, 63, 0, 0, 0
      UNION ALL SELECT 6, 'Agência emitente:', 17, 4, 3, 0, 0, 0
      UNION ALL SELECT 7, 'Agência destino:', 16, 5, 3, 0, 0, 0
      UNION ALL SELECT 8, 'Cliente:', 8, 6, 3, 0, 0, 0
      UNION ALL SELECT 9, 'Passageiro:', 11, 7, 3, 0, 0, 0
      UNION ALL SELECT 10, 'Total:', 6, 8, 3, 1, 0, 0
      UNION ALL SELECT 11, 'DEVOLUÇÃO', 9, 10, 36, 1, 0, 1
      UNION ALL SELECT 12, 'Data:', 5, 12, 3, 0, 0, 0
      UNION ALL SELECT 13, 'Registrada em', 13, 12, 38, 0, 0, 0
      UNION ALL SELECT 14, 'às', 2, 12, 63, 0, 0, 0
      UNION ALL SELECT 15, 'Agência:', 8, 13, 3, 0, 0, 0
      UNION ALL SELECT 16, 'Agente:', 7, 14, 3, 0, 0, 0
      UNION ALL SELECT 17, 'Usuário:', 8, 14, 52, 0, 0, 0
      UNION ALL SELECT 18, 'Motivo:', 7, 15, 3, 0, 0, 0
      UNION ALL SELECT 19, 'Cobrar despesa:', 15, 16, 3, 0, 0, 0
      UNION ALL SELECT 20, 'Despesa:', 8, 16, 52, 0, 0, 0
      UNION ALL SELECT 21, '&BOX(7,F)&', 79, 11, 1, 0, 0, 0
      UNION ALL SELECT 22, '______________________________', 30, 21, 5, 0, 0, 0
      UNION ALL SELECT 23, '______________________________', 30, 21, 45, 0, 0, 0
      UNION ALL SELECT 24, 'Agência', 7, 22, 17, 0, 0, 0
      UNION ALL SELECT 25, 'Cliente', 7, 22, 57, 0, 0, 0
      UNION ALL SELECT 26, '&LINHA(F)&', 999, 25, 1, 0, 0, 0
      UNION ALL SELECT 27, 'Emitido em &DATA& às &HORA&.', 40, 26, 1, 0, 1, 0) AS l
WHERE @novo
ORDER BY l.N;
-- End of the voucher after-sale reports' layouts.

-- ---------------------------------------------------------------------------------------------
-- The vehicles-in-transit reports, printed from their screens: the entries of one coach over a
-- period (113), the old statistics of a schedule by stop (132) and at one agency trip by trip
-- (118); and the transshipments the query lists, printed from its rows (148).
-- ---------------------------------------------------------------------------------------------
-- 113: a coach's passages through the stops over a period ("Veículo em trânsito por período"):
-- each entry with its arrival and departure, stop, line and trip, by arrival.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 113);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 113, 'Veículo em trânsito', 'Passagens do veículo pelos seccionamentos no período', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Veiculo_Codigo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@CodVeiculo=1001
@DataInicial=2024-01-01
@DataFinal=2024-12-31
*/
SELECT X.*
  FROM (
SELECT (SELECT Veiculo.Codigo
                 FROM ViagemVeiculo
                 JOIN ViagemItem AS VI ON VI.Id = ViagemVeiculo.ViagemItem_Id
                 JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
                WHERE VI.Viagem_Id = ViagemItem.Viagem_Id AND VI.TempoTotal <= ViagemItem.TempoTotal
                  AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
                ORDER BY VI.TempoTotal DESC, ViagemVeiculo.Id DESC LIMIT 1) AS Veiculo_Codigo,
       CarroTransito.DataChegada, TIME_FORMAT(CarroTransito.HoraChegada, ''%H:%i'') AS HoraChegada,
       CarroTransito.DataSaida, TIME_FORMAT(CarroTransito.HoraSaida, ''%H:%i'') AS HoraSaida,
       CONCAT(Seccionamento.Codigo, '' - '', Seccionamento.Nome) AS Seccionamento_Nome,
       Linha.Codigo AS Linha_Codigo, Viagem.DataSaida AS Viagem_DataSaida,
       TIME_FORMAT(Viagem.HoraSaida, ''%H:%i'') AS Viagem_HoraSaida, Viagem.VizoViagem,
       CarroTransito.Id
  FROM CarroTransito
  JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
  JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
 WHERE CarroTransito.DataChegada BETWEEN :DataInicial AND :DataFinal
  ) AS X
 WHERE X.Veiculo_Codigo = :CodVeiculo
 ORDER BY X.DataChegada, X.HoraChegada, X.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 113), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', COALESCE(p.Contar, 'S'), COALESCE(p.Negrito, 0), 0, 0,
       COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Veiculo_Codigo' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'DataChegada', 10
      UNION ALL SELECT 3, 'HoraChegada', 5
      UNION ALL SELECT 4, 'DataSaida', 10
      UNION ALL SELECT 5, 'HoraSaida', 5
      UNION ALL SELECT 6, 'Seccionamento_Nome', 120
      UNION ALL SELECT 7, 'Linha_Codigo', 10
      UNION ALL SELECT 8, 'Viagem_DataSaida', 10
      UNION ALL SELECT 9, 'Viagem_HoraSaida', 5
      UNION ALL SELECT 10, 'VizoViagem', 11
      UNION ALL SELECT 11, 'Id', 11) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Veiculo_Codigo' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 6 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'DataChegada', 5, 'Chegada', 'dd/mm/yyyy', 10, 0, 1, 0, 'S', 0, 0
           UNION ALL SELECT 'HoraChegada', 5, 'Hora', '', 5, 0, 12, 0, 'S', 0, 0
           UNION ALL SELECT 'DataSaida', 5, 'Saída', 'dd/mm/yyyy', 10, 0, 19, 0, 'S', 0, 0
           UNION ALL SELECT 'HoraSaida', 5, 'Hora', '', 5, 0, 30, 0, 'S', 0, 0
           UNION ALL SELECT 'Seccionamento_Nome', 5, 'Seccionamento', '', 40, 0, 37, 0, 'S', 0, 0
           UNION ALL SELECT 'Linha_Codigo', 5, 'Linha', '', 6, 0, 79, 0, 'S', 0, 0
           UNION ALL SELECT 'Viagem_DataSaida', 5, 'Viagem', 'dd/mm/yyyy', 10, 0, 87, 0, 'S', 0, 0
           UNION ALL SELECT 'Viagem_HoraSaida', 5, 'Hora', '', 5, 0, 98, 0, 'S', 0, 0
           UNION ALL SELECT 'VizoViagem', 5, 'Mapa', '#####0', 8, 0, 105, 2, 'C', 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 113), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0,
       l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Veículo:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 132: the summary of one schedule over a period: at each stop, in the trip's order, how many
-- entries, the average delay on arrival against the predicted time and the average stop.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 132);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 132, 'Carro em trânsito - resumo', 'Atraso e parada médios do horário em cada seccionamento', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@parEmpresaCodigo=01
@parLinhaCodigo=00100
@parHorarioSaida=07:00
@parSentido=1
@parDataInicial=2024-01-01
@parDataFinal=2024-12-31
*/
SELECT CONCAT(Seccionamento.Codigo, '' - '', Seccionamento.Nome) AS Seccionamento_Nome,
       COUNT(*) AS Quantidade,
       AVG(TIMESTAMPDIFF(MINUTE, qbx.Func_HoraLocalSecc(Seccionamento.Id, TIMESTAMPADD(MINUTE, ViagemItem.TempoTotal, qbx.Func_ViagemChegadaPadrao(Viagem.Id, 0))),
                         TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada))) AS AtrasoMedio,
       AVG(TIMESTAMPDIFF(MINUTE, TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada),
                         TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida))) AS ParadaMedia,
       MIN(ViagemItem.TempoTotal) AS TempoTotal
  FROM CarroTransito
  JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
  JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
 WHERE PessoaEmpresa.Codigo = :parEmpresaCodigo AND Linha.Codigo = :parLinhaCodigo
   AND Horario.HoraSaida = :parHorarioSaida AND Horario.Sentido = IF(:parSentido = ''1'', ''Ida'', ''Volta'')
   AND Viagem.DataSaida BETWEEN :parDataInicial AND :parDataFinal
 GROUP BY Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome
 ORDER BY MIN(ViagemItem.TempoTotal), Seccionamento.Codigo', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 132), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', COALESCE(p.Contar, 'S'), COALESCE(p.Negrito, 0), 0, 0,
       COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Seccionamento_Nome' AS NomeCampo, 120 AS Tamanho
      UNION ALL SELECT 2, 'Quantidade', 21
      UNION ALL SELECT 3, 'AtrasoMedio', 14
      UNION ALL SELECT 4, 'ParadaMedia', 14
      UNION ALL SELECT 5, 'TempoTotal', 11) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Seccionamento_Nome' AS NomeCampo, 5 AS Quebra, 'Seccionamento' AS Titulo, '' AS Mascara, 50 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Quantidade', 5, 'Registros', '###,##0', 9, 0, 53, 1, 'S', 0, 1
           UNION ALL SELECT 'AtrasoMedio', 5, 'Atraso médio (min)', '##,##0.0', 18, 0, 65, 0, 'S', 0, 1
           UNION ALL SELECT 'ParadaMedia', 5, 'Parada média (min)', '##,##0.0', 18, 0, 86, 0, 'S', 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 132), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0,
       l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Total:' AS Texto, 6 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 4 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 70, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 118: one schedule at one agency over a period, trip by trip: predicted and actual arrival,
-- departure, delay and stop in minutes, the coach and the passengers typed.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 118);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 118, 'Carro em trânsito por agência', 'Chegada e saída do horário na agência, viagem a viagem', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Seccionamento_Nome', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@parEmpresaCodigo=01
@parAgenciaCodigo=0011
@parLinhaCodigo=00100
@parHorarioSaida=07:00
@parSentido=1
@parDataInicial=2024-01-01
@parDataFinal=2024-12-31
*/
SELECT CONCAT(Seccionamento.Codigo, '' - '', Seccionamento.Nome) AS Seccionamento_Nome,
       Viagem.DataSaida AS Viagem_DataSaida, Viagem.VizoViagem,
       DATE_FORMAT(qbx.Func_HoraLocalSecc(Seccionamento.Id, TIMESTAMPADD(MINUTE, ViagemItem.TempoTotal, qbx.Func_ViagemChegadaPadrao(Viagem.Id, 0))), ''%d/%m %H:%i'') AS PrevChegada,
       DATE_FORMAT(TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada), ''%d/%m %H:%i'') AS Chegada,
       DATE_FORMAT(TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida), ''%d/%m %H:%i'') AS Saida,
       TIMESTAMPDIFF(MINUTE, qbx.Func_HoraLocalSecc(Seccionamento.Id, TIMESTAMPADD(MINUTE, ViagemItem.TempoTotal, qbx.Func_ViagemChegadaPadrao(Viagem.Id, 0))),
                     TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada)) AS Atraso,
       TIMESTAMPDIFF(MINUTE, TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada),
                     TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida)) AS Parada,
       (SELECT Veiculo.Codigo
                 FROM ViagemVeiculo
                 JOIN ViagemItem AS VI ON VI.Id = ViagemVeiculo.ViagemItem_Id
                 JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
                WHERE VI.Viagem_Id = ViagemItem.Viagem_Id AND VI.TempoTotal <= ViagemItem.TempoTotal
                  AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
                ORDER BY VI.TempoTotal DESC, ViagemVeiculo.Id DESC LIMIT 1) AS Veiculo_Codigo,
       CarroTransito.PassChegada, CarroTransito.PassEmbarque, CarroTransito.PassSaida
  FROM CarroTransito
  JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
  JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
 WHERE Seccionamento.Codigo = :parAgenciaCodigo
   AND PessoaEmpresa.Codigo = :parEmpresaCodigo AND Linha.Codigo = :parLinhaCodigo
   AND Horario.HoraSaida = :parHorarioSaida AND Horario.Sentido = IF(:parSentido = ''1'', ''Ida'', ''Volta'')
   AND Viagem.DataSaida BETWEEN :parDataInicial AND :parDataFinal
 ORDER BY Viagem.DataSaida, CarroTransito.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 118), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', COALESCE(p.Contar, 'S'), COALESCE(p.Negrito, 0), 0, 0,
       COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Seccionamento_Nome' AS NomeCampo, 120 AS Tamanho
      UNION ALL SELECT 2, 'Viagem_DataSaida', 10
      UNION ALL SELECT 3, 'VizoViagem', 11
      UNION ALL SELECT 4, 'PrevChegada', 11
      UNION ALL SELECT 5, 'Chegada', 11
      UNION ALL SELECT 6, 'Saida', 11
      UNION ALL SELECT 7, 'Atraso', 21
      UNION ALL SELECT 8, 'Parada', 21
      UNION ALL SELECT 9, 'Veiculo_Codigo', 11
      UNION ALL SELECT 10, 'PassChegada', 11
      UNION ALL SELECT 11, 'PassEmbarque', 11
      UNION ALL SELECT 12, 'PassSaida', 11) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Seccionamento_Nome' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 50 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Viagem_DataSaida', 5, 'Viagem', 'dd/mm/yyyy', 10, 0, 1, 0, 'S', 0, 0
           UNION ALL SELECT 'VizoViagem', 5, 'Mapa', '#####0', 7, 0, 12, 0, 'S', 0, 1
           UNION ALL SELECT 'PrevChegada', 5, 'Prevista', '', 11, 0, 21, 0, 'S', 0, 0
           UNION ALL SELECT 'Chegada', 5, 'Chegada', '', 11, 0, 34, 0, 'S', 0, 0
           UNION ALL SELECT 'Saida', 5, 'Saída', '', 11, 0, 47, 0, 'S', 0, 0
           UNION ALL SELECT 'Atraso', 5, 'Atraso', '####0', 7, 0, 60, 1, 'M', 0, 1
           UNION ALL SELECT 'Parada', 5, 'Parada', '####0', 7, 0, 78, 2, 'M', 0, 1
           UNION ALL SELECT 'Veiculo_Codigo', 5, 'Veículo', '', 8, 0, 69, 0, 'S', 0, 0
           UNION ALL SELECT 'PassChegada', 5, 'Pass. cheg.', '##0', 11, 0, 88, 0, 'S', 0, 1
           UNION ALL SELECT 'PassEmbarque', 5, 'Embarque', '##0', 9, 0, 101, 0, 'S', 0, 1
           UNION ALL SELECT 'PassSaida', 5, 'Pass. saída', '##0', 11, 0, 112, 0, 'S', 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 118), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0,
       l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Agência:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 148: the transshipments the query lists, from the rows on screen: date, trip, place, the coach
-- that left and the one that came in, the reason and who authorised it; their number at the end.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 148);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 148, 'Baldeações', 'Trocas de veículo com o motivo e quem autorizou', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT Baldeacao.DataOperacao, Viagem.DataSaida AS DataViagem, Horario.HoraSaida AS Horario,
       CONCAT(Seccionamento.Codigo, '' - '', Seccionamento.Nome) AS Seccionamento_Nome,
       Linha.Codigo AS Linha_Descricao, '''' AS VeiculoBaldeado, '''' AS VeiculoEntrou,
       CONCAT(LPAD(MotivoBaldeacao.Id, 2, ''0''), '' - '', MotivoBaldeacao.Descricao) AS MotivoBaldeacao_Descricao,
       BaldeacaoItem.Obs, Autorizacao.Nome AS PessoaAutorizacao_Nome, Viagem.VizoViagem
  FROM BaldeacaoItem
  JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id
  JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id
  JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
  JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id
  JOIN Pessoa AS Autorizacao ON Autorizacao.Id = Baldeacao.Pessoa_Id_Autorizacao
  JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
 ORDER BY Baldeacao.DataOperacao, BaldeacaoItem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 148), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', COALESCE(p.Contar, 'S'), COALESCE(p.Negrito, 0), 0, 0,
       COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'DataOperacao' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'DataViagem', 10
      UNION ALL SELECT 3, 'Horario', 8
      UNION ALL SELECT 4, 'Seccionamento_Nome', 120
      UNION ALL SELECT 5, 'Linha_Descricao', 150
      UNION ALL SELECT 6, 'VeiculoBaldeado', 255
      UNION ALL SELECT 7, 'VeiculoEntrou', 255
      UNION ALL SELECT 8, 'MotivoBaldeacao_Descricao', 110
      UNION ALL SELECT 9, 'PessoaAutorizacao_Nome', 150
      UNION ALL SELECT 10, 'Obs', 100
      UNION ALL SELECT 11, 'VizoViagem', 11) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'DataOperacao' AS NomeCampo, 5 AS Quebra, 'Data' AS Titulo, 'dd/mm/yyyy' AS Mascara, 10 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'DataViagem', 5, 'Viagem', 'dd/mm/yyyy', 10, 0, 12, 0, 'S', 0, 0
           UNION ALL SELECT 'Horario', 5, 'Hora', '', 5, 0, 23, 2, 'C', 0, 0
           UNION ALL SELECT 'Seccionamento_Nome', 5, 'Local', '', 22, 0, 29, 0, 'S', 0, 0
           UNION ALL SELECT 'Linha_Descricao', 5, 'Linha', '', 20, 0, 52, 0, 'S', 0, 0
           UNION ALL SELECT 'VeiculoBaldeado', 5, 'Saiu', '', 10, 0, 73, 0, 'S', 0, 0
           UNION ALL SELECT 'VeiculoEntrou', 5, 'Entrou', '', 10, 0, 84, 0, 'S', 0, 0
           UNION ALL SELECT 'MotivoBaldeacao_Descricao', 5, 'Motivo', '', 20, 0, 95, 0, 'S', 0, 0
           UNION ALL SELECT 'PessoaAutorizacao_Nome', 5, 'Autorizado por', '', 20, 0, 116, 0, 'S', 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 148), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0,
       l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Baldeações:' AS Texto, 11 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 4 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 70, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;
-- End of the vehicles-in-transit and transshipment reports' layouts.

-- ---------------------------------------------------------------------------------------------
-- 156 and 157: the passengers by stretch statement's summaries, printed from the rows on screen
-- ("Resumo por trecho", "Resumo por itinerário"): per stretch its stops, km, passengers and
-- occupancy; per boarding and alighting pair its km, passengers and seats; the passengers summed
-- at the end. Their stored query, run only without the screen's rows, lists the demo's pairs of
-- line 00100.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 156);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 156, 'Passagens por trecho', 'Resumo de passagens por trecho', 6, 1, 2, 1, 2,
    1, 1, 1, 80, 'Linha_Descricao', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'SELECT CONCAT(Embarque.Codigo, '' - '', Embarque.Nome) AS Embarque_Descricao,
       CONCAT(Desembarque.Codigo, '' - '', Desembarque.Nome) AS Desembarque_Descricao, 0.0 AS KmTrecho,
       COUNT(*) AS QtdPassagem, 0 AS QtdPoltrona, 0.0 AS Aproveitamento,
       CONCAT(Linha.Codigo, '' - '', Origem.Nome, '' x '', Destino.Nome) AS Linha_Descricao,
       CONCAT(DATE_FORMAT(MIN(Passagem.Saida), ''%d/%m/%Y''), '' até '',
              DATE_FORMAT(MAX(Passagem.Saida), ''%d/%m/%Y'')) AS Periodo,
       IF(Passagem.Sentido = ''1'', ''Ida'', ''Volta'') AS Sentido
  FROM RoDaz.MVDQA50 AS Passagem
  JOIN Linha ON Linha.Codigo = Passagem.CodLin
  JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
  JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
  JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
 WHERE Passagem.CodLin = ''00100'' AND Passagem.SitBilh = ''N'' AND Passagem.Sentido = ''1''
 GROUP BY Embarque.Codigo, Embarque.Nome, Desembarque.Codigo, Desembarque.Nome
 ORDER BY Embarque.Codigo, Desembarque.Codigo', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 156), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', COALESCE(p.Contar, 'S'), 0, 0, 0, COALESCE(p.Direita, 0),
       b.Quebra
FROM (SELECT 1 AS Pos, 'Embarque_Descricao' AS NomeCampo, 40 AS Tamanho
      UNION ALL SELECT 2, 'Desembarque_Descricao', 40
      UNION ALL SELECT 3, 'KmTrecho', 10
      UNION ALL SELECT 4, 'QtdPassagem', 8
      UNION ALL SELECT 5, 'QtdPoltrona', 8
      UNION ALL SELECT 6, 'Aproveitamento', 10
      UNION ALL SELECT 7, 'Linha_Descricao', 30
      UNION ALL SELECT 8, 'Periodo', 30
      UNION ALL SELECT 9, 'Sentido', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Embarque_Descricao' AS NomeCampo, 5 AS Quebra, 'Origem' AS Titulo, '' AS Mascara, 28 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Direita
           UNION ALL SELECT 'Desembarque_Descricao', 5, 'Destino', '', 28, 0, 30, 0, 'S', 0
           UNION ALL SELECT 'KmTrecho', 5, 'Km', '#,##0.0', 7, 0, 59, 0, 'S', 1
           UNION ALL SELECT 'QtdPassagem', 5, 'Pass.', '#,##0', 5, 0, 67, 1, 'S', 1
           UNION ALL SELECT 'Aproveitamento', 5, 'Aprov.', '##0.00', 6, 0, 73, 0, 'S', 1
           UNION ALL SELECT 'Linha_Descricao', 1, NULL, '', 30, 0, 8, 0, 'S', 0
           UNION ALL SELECT 'Sentido', 1, NULL, '', 10, 0, 51, 0, 'S', 0
           UNION ALL SELECT 'Periodo', 1, NULL, '', 30, 1, 10, 0, 'S', 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 156), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha, l.Coluna, 1, 0,
       'L', 'S', 1, 0, 0, 0, 1
FROM (SELECT 'Label1' AS NomeCampo, 'Linha:' AS Texto, 6 AS Tamanho, 0 AS Linha, 1 AS Coluna
      UNION ALL SELECT 'Label2', 'Sentido:', 8, 0, 42
      UNION ALL SELECT 'Label3', 'Período:', 8, 1, 1) AS l
WHERE @novo
ORDER BY l.NomeCampo;

SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 157);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 157, 'Passagens por itinerário', 'Resumo de passagens por itinerário', 6, 1, 2, 1, 2,
    1, 1, 1, 80, 'Linha_Descricao', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'SELECT CONCAT(Embarque.Codigo, '' - '', Embarque.Nome) AS SeccEmbarque,
       CONCAT(Desembarque.Codigo, '' - '', Desembarque.Nome) AS SeccDesembarque, 0.0 AS KmPercurso,
       COUNT(*) AS QtdPassagem, 0 AS QtdPoltrona, 0.0 AS Aproveitamento,
       CONCAT(Linha.Codigo, '' - '', Origem.Nome, '' x '', Destino.Nome) AS Linha_Descricao,
       CONCAT(DATE_FORMAT(MIN(Passagem.Saida), ''%d/%m/%Y''), '' até '',
              DATE_FORMAT(MAX(Passagem.Saida), ''%d/%m/%Y'')) AS Periodo,
       IF(Passagem.Sentido = ''1'', ''Ida'', ''Volta'') AS Sentido
  FROM RoDaz.MVDQA50 AS Passagem
  JOIN Linha ON Linha.Codigo = Passagem.CodLin
  JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
  JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
  JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
 WHERE Passagem.CodLin = ''00100'' AND Passagem.SitBilh = ''N'' AND Passagem.Sentido = ''1''
 GROUP BY Embarque.Codigo, Embarque.Nome, Desembarque.Codigo, Desembarque.Nome
 ORDER BY Embarque.Codigo, Desembarque.Codigo', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 157), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', COALESCE(p.Contar, 'S'), 0, 0, 0, COALESCE(p.Direita, 0),
       b.Quebra
FROM (SELECT 1 AS Pos, 'SeccEmbarque' AS NomeCampo, 30 AS Tamanho
      UNION ALL SELECT 2, 'SeccDesembarque', 30
      UNION ALL SELECT 3, 'KmPercurso', 10
      UNION ALL SELECT 4, 'QtdPassagem', 8
      UNION ALL SELECT 5, 'QtdPoltrona', 8
      UNION ALL SELECT 6, 'Aproveitamento', 8
      UNION ALL SELECT 7, 'Linha_Descricao', 30
      UNION ALL SELECT 8, 'Periodo', 30
      UNION ALL SELECT 9, 'Sentido', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'SeccEmbarque' AS NomeCampo, 5 AS Quebra, 'Embarque' AS Titulo, '' AS Mascara, 28 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Direita
           UNION ALL SELECT 'SeccDesembarque', 5, 'Desembarque', '', 28, 0, 30, 0, 'S', 0
           UNION ALL SELECT 'KmPercurso', 5, 'Km', '#,##0.0', 7, 0, 59, 0, 'S', 1
           UNION ALL SELECT 'QtdPassagem', 5, 'Pass.', '#,##0', 5, 0, 67, 1, 'S', 1
           UNION ALL SELECT 'QtdPoltrona', 5, 'Polt.', '#,##0', 6, 0, 73, 0, 'S', 1
           UNION ALL SELECT 'Linha_Descricao', 1, NULL, '', 30, 0, 8, 0, 'S', 0
           UNION ALL SELECT 'Sentido', 1, NULL, '', 10, 0, 51, 0, 'S', 0
           UNION ALL SELECT 'Periodo', 1, NULL, '', 30, 1, 10, 0, 'S', 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 157), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha, l.Coluna, 1, 0,
       'L', 'S', 1, 0, 0, 0, 1
FROM (SELECT 'Label1' AS NomeCampo, 'Linha:' AS Texto, 6 AS Tamanho, 0 AS Linha, 1 AS Coluna
      UNION ALL SELECT 'Label2', 'Sentido:', 8, 0, 42
      UNION ALL SELECT 'Label3', 'Período:', 8, 1, 1) AS l
WHERE @novo
ORDER BY l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 166: the express parcels of a period by issuing agency ("Encomendas express", "Demonstrativo
-- por agência"): number, registration, sender, recipient, destination, agent, courtesy and
-- freight, the count and the freight per agency and in all. The screen gives the period, the
-- user and the session's section code; the section's id unless every section is asked for, and
-- the agent's code when one is chosen.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 166);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 166, 'Encomendas express', 'Demonstrativo por agência', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Agencia', '', '', '', '', '', '',
    '', 0, 0, 0, 1, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@DataIni=2024-01-01
@DataFim=2099-12-31
@Usuario=
@Emitente=
@AgEmitente=
@Agente=
*/
SELECT CONCAT(Emitente.Codigo, '' - '', Emitente.Nome) AS Agencia, Encomenda.Id AS Encomenda,
       Encomenda.DataRegistro, Encomenda.HoraRegistro, Remetente.Nome AS Remetente,
       Encomenda.Pessoa_Nome_Destinatario AS Destinatario, CONCAT(Destino.Codigo, '' - '', Destino.Nome) AS Destino,
       (SELECT MIN(f.Codigo) FROM PessoaFuncionario f WHERE f.Pessoa_Id = Encomenda.Pessoa_Id_AgenteEmitente) AS Agente,
       IF(Encomenda.Cortesia = 1, ''SIM'', ''NÃO'') AS Cortesia, Encomenda.ValorTarifa
  FROM Encomenda
  JOIN Seccionamento Emitente ON Emitente.Id = Encomenda.Seccionamento_Id_AgenciaEmitente
  LEFT JOIN Pessoa Remetente ON Remetente.Id = Encomenda.Pessoa_Id_Remetente
  LEFT JOIN EncomendaExpedicao Ultima
         ON Ultima.Id = (SELECT MAX(x.Id) FROM EncomendaExpedicao x WHERE x.Encomenda_Id = Encomenda.Id)
  LEFT JOIN Seccionamento Destino ON Destino.Id = Ultima.Seccionamento_Id_Final
 WHERE Encomenda.Confirmada = 1
   AND Encomenda.DataRegistro BETWEEN :DataIni AND :DataFim
   AND (:AgEmitente IS NULL OR Encomenda.Seccionamento_Id_AgenciaEmitente = :AgEmitente)
   AND (:Agente IS NULL OR EXISTS (SELECT 1 FROM PessoaFuncionario a
                                    WHERE a.Pessoa_Id = Encomenda.Pessoa_Id_AgenteEmitente AND a.Codigo = :Agente))
 ORDER BY Emitente.Codigo, Encomenda.DataRegistro, Encomenda.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 166), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', COALESCE(p.Contar, 'S'), COALESCE(p.Negrito, 0), 0, 0,
       COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Agencia' AS NomeCampo, 120 AS Tamanho
      UNION ALL SELECT 2, 'Encomenda', 11
      UNION ALL SELECT 3, 'DataRegistro', 10
      UNION ALL SELECT 4, 'HoraRegistro', 8
      UNION ALL SELECT 5, 'Remetente', 150
      UNION ALL SELECT 6, 'Destinatario', 100
      UNION ALL SELECT 7, 'Destino', 120
      UNION ALL SELECT 8, 'Agente', 10
      UNION ALL SELECT 9, 'Cortesia', 3
      UNION ALL SELECT 10, 'ValorTarifa', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Agencia' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 60 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito, 0 AS Direita
           UNION ALL SELECT 'Encomenda', 5, 'Encomenda', '', 9, 0, 1, 0, 'S', 0, 0
           UNION ALL SELECT 'DataRegistro', 5, 'Registro', 'dd/mm/yyyy', 10, 0, 12, 0, 'S', 0, 0
           UNION ALL SELECT 'HoraRegistro', 5, 'Hora', '', 5, 0, 23, 1, 'C', 0, 0
           UNION ALL SELECT 'Remetente', 5, 'Remetente', '', 28, 0, 29, 0, 'S', 0, 0
           UNION ALL SELECT 'Destinatario', 5, 'Destinatário', '', 25, 0, 58, 0, 'S', 0, 0
           UNION ALL SELECT 'Destino', 5, 'Destino', '', 25, 0, 84, 0, 'S', 0, 0
           UNION ALL SELECT 'Agente', 5, 'Agente', '', 6, 0, 110, 0, 'S', 0, 0
           UNION ALL SELECT 'Cortesia', 5, 'Cort.', '', 5, 0, 117, 0, 'S', 0, 0
           UNION ALL SELECT 'ValorTarifa', 5, 'Frete', '#,##0.00', 12, 0, 123, 2, 'S', 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 166), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0,
       'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Agência:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- The tele-sale's reports: the receipt (149), the history (150) and the refund receipt (151) that
-- the tele-sale screen prints for the tele-sale whose id it is given. A tele-sale is a voucher:
-- each is the layout of its agency voucher's report (144, 145, 146) under its own number and
-- heading. Each is written once, when its row is missing, so that changes made in the designer
-- stay.
SET @novo_149 = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 149);
SET @novo_150 = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 150);
SET @novo_151 = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 151);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT t.Numero, t.Titulo, t.SubTitulo, o.LPP, o.Formulario, o.Fonte, o.LinDetalhe, o.LinQuebra1,
    o.LinQuebra2, o.LinQuebra3, o.LinRodape, o.QteColunas, o.Quebra1, o.Quebra2, o.Quebra3, o.Quebra4, o.Quebra5,
    o.Quebra6, o.Quebra7, o.Quebra8, o.NewPage1, o.NewPage2, o.NewPage3, o.ImpRodape1, o.ImpRodape2, o.ImpRodape3,
    o.ImpRodape4, o.FonteQuebra1, o.FonteQuebra2, o.FonteQuebra3, o.FonteQuebra4, o.FonteQuebra5, o.Espaco1,
    o.Espaco2, o.Espaco3, o.RepeteQuebraPagina1, o.RepeteQuebraPagina2, o.RepeteQuebraPagina3, o.Cabecalho,
    o.QtdLinhas, o.TituloColunaQuebra1, o.TituloColunaQuebra2, o.TituloColunaQuebra3, o.Documento, o.TotalLinhas,
    o.`SQL`, o.Bloqueio
FROM (SELECT 149 AS Numero, 144 AS Origem, 'Recibo de televenda' AS Titulo, 'Televenda' AS SubTitulo, @novo_149 AS Novo
      UNION ALL SELECT 150, 145, 'Histórico de televenda', 'Eventos da televenda', @novo_150
      UNION ALL SELECT 151, 146, 'Devolução de televenda', 'Devolução da televenda', @novo_151) AS t
JOIN qbx.GeraLst o ON o.Codigo = (SELECT MAX(x.Codigo) FROM qbx.GeraLst x WHERE x.Numero = t.Origem)
WHERE t.Novo
ORDER BY t.Numero;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Cor, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(n.Codigo) FROM qbx.GeraLst n WHERE n.Numero = t.Numero), d.NomeCampo,
       COALESCE(CONVERT(c.Texto USING latin1), d.TituloCampo), d.MascCampo, COALESCE(c.Tamanho, d.SizeCampo), d.Linha,
       COALESCE(c.Coluna, d.Coluna), d.Imprimir, d.Totalizar, d.Tipo, d.Contar, d.Cor, d.Negrito, d.Italico,
       d.Centralizado, d.Direita, d.Quebra
FROM (SELECT 149 AS Numero, 144 AS Origem, @novo_149 AS Novo
      UNION ALL SELECT 150, 145, @novo_150
      UNION ALL SELECT 151, 146, @novo_151) AS t
JOIN qbx.GeraDet d ON d.Relatorio = (SELECT MAX(x.Codigo) FROM qbx.GeraLst x WHERE x.Numero = t.Origem)
LEFT JOIN (SELECT 144 AS Origem, 'AUTORIZAÇÃO PARA LIBERAÇÃO DE PASSAGEM' AS Antes, 'TELEVENDA' AS Texto,
                  38 AS Tamanho, 22 AS Coluna
           UNION ALL SELECT 146, 'DEVOLUÇÃO DE ALP', 'DEVOLUÇÃO DE TELEVENDA', 22, 30) AS c
       ON c.Origem = t.Origem AND c.Antes = CONVERT(d.TituloCampo USING utf8mb4) AND d.Tipo = 'L'
WHERE t.Novo
ORDER BY t.Numero, d.Ordem;

-- ---------------------------------------------------------------------------------------------
-- 153: the tele-sale totals report, printed over the rows of its screen (the statement below is
-- the designer's preview of the same columns; the screen hands its own rows over).
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 153);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 153, 153, 'Totalização de Televendas', 'Televendas confirmadas e suas contrapartidas', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT Alp.Numero, Alp.DataOperacao AS Alp_DataOperacao,
       CONCAT(Emitente.Codigo, '' - '', Emitente.Nome) AS ALP_AgenciaEmitente_Descricao,
       Cliente.Nome AS ALP_Cliente_Nome, 0.00 AS ALP_Total, AlpContraPartida.DataOperacao AS CP_DataOperacao,
       0.00 AS CP_Total, ''NORMAL'' AS Situacao
  FROM Alp
  JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
  LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
  LEFT JOIN AlpContraPartida ON AlpContraPartida.ALP_Id = Alp.Id
 WHERE Alp.Tipo = ''Televenda'' AND Alp.Confirmada = 1
 ORDER BY ALP_AgenciaEmitente_Descricao, Alp.Numero', 0
FROM DUAL WHERE @novo;

-- Every field once in each band; the placed ones in the detail band (5); both totals summed.
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 153, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S', 0, 0,
       0, COALESCE(p.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Numero' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'Alp_DataOperacao', 10
      UNION ALL SELECT 3, 'ALP_AgenciaEmitente_Descricao', 120
      UNION ALL SELECT 4, 'ALP_Cliente_Nome', 150
      UNION ALL SELECT 5, 'ALP_Total', 14
      UNION ALL SELECT 6, 'CP_DataOperacao', 10
      UNION ALL SELECT 7, 'CP_Total', 14
      UNION ALL SELECT 8, 'Situacao', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Numero' AS NomeCampo, 5 AS Quebra, 'Número' AS Titulo, '#########0' AS Mascara, 10 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 0 AS Totalizar, 1 AS Direita
           UNION ALL SELECT 'Alp_DataOperacao', 5, 'Data oper.', 'dd/mm/yyyy', 10, 0, 13, 0, 0
           UNION ALL SELECT 'ALP_AgenciaEmitente_Descricao', 5, 'Agência emitente', '', 30, 0, 25, 0, 0
           UNION ALL SELECT 'ALP_Cliente_Nome', 5, 'Cliente', '', 28, 0, 57, 0, 0
           UNION ALL SELECT 'ALP_Total', 5, 'Total', '#,##0.00', 12, 0, 86, 1, 1
           UNION ALL SELECT 'CP_DataOperacao', 5, 'CP Data oper.', 'dd/mm/yyyy', 10, 0, 100, 0, 0
           UNION ALL SELECT 'CP_Total', 5, 'CP Total', '#,##0.00', 12, 0, 114, 1, 1
           UNION ALL SELECT 'Situacao', 5, 'Situação', '', 9, 0, 128, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

-- The tele-sale's purchase e-mail: the sender of the queued messages and the company's name, slogan
-- and logo in the page; the tele-sale's card payments go through the anti-fraud analysis.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'EmailRemetenteTelevenda' AS Nome, 'televenda@zoridiruvi-demo.com.br' AS Valor,
             'Remetente dos e-mails de compra da televenda' AS Descricao
      UNION ALL SELECT 'EmpresaNomeEmail', 'Viação Zoridiruvi', 'Nome da empresa nos e-mails aos clientes'
      UNION ALL SELECT 'EmpresaSloganEmail', 'Sua viagem começa aqui', 'Slogan da empresa nos e-mails aos clientes'
      UNION ALL SELECT 'EmpresaLogoEmail', 'https://www.zoridiruvi-demo.com.br/imagens/logo-email.png',
             'Endereço do logotipo nos e-mails aos clientes'
      UNION ALL SELECT 'AntifraudeTelevenda', 'S', 'Análise antifraude do pagamento por cartão da televenda (S/N)') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- ---------------------------------------------------------------------------------------------
-- 104: the products with their printed-form data and package, by kind; the company and the
-- package only when the products report names them.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 104);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 104, 104, 'Relatório de produtos', 'Produtos, dados do impresso e embalagem', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Tipo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Empresa_Codigo=
@Embalagem_Id=
*/
SELECT Produto.Tipo, Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa_Codigo,
       Embalagem.Descricao AS Embalagem_Descricao, ModeloImpresso.Codigo AS Modelo_Codigo,
       SerieImpresso.Codigo AS Serie_Codigo, ProdutoImpresso.Tipo AS Impresso_Tipo, ProdutoImpresso.SubTipo,
       ProdutoImpresso.NumeroInicial, ProdutoImpresso.NumeroFinal,
       IF(ProdutoImpresso.Informatizado = 1, ''Sim'', ''Não'') AS Informatizado
  FROM Produto
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
  LEFT JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id
  LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
  LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
  LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
 WHERE (:Empresa_Codigo IS NULL OR PessoaEmpresa.Codigo = :Empresa_Codigo)
   AND (:Embalagem_Id IS NULL OR Produto.Embalagem_Id = :Embalagem_Id)
 ORDER BY Produto.Tipo, Produto.Codigo', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 104, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0,
       0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Tipo' AS NomeCampo, 20 AS Tamanho
      UNION ALL SELECT 2, 'Codigo', 20
      UNION ALL SELECT 3, 'Descricao', 100
      UNION ALL SELECT 4, 'Empresa_Codigo', 10
      UNION ALL SELECT 5, 'Embalagem_Descricao', 50
      UNION ALL SELECT 6, 'Modelo_Codigo', 10
      UNION ALL SELECT 7, 'Serie_Codigo', 5
      UNION ALL SELECT 8, 'Impresso_Tipo', 30
      UNION ALL SELECT 9, 'SubTipo', 30
      UNION ALL SELECT 10, 'NumeroInicial', 11
      UNION ALL SELECT 11, 'NumeroFinal', 11
      UNION ALL SELECT 12, 'Informatizado', 3) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Tipo' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 20 AS Tamanho,
                  0 AS Linha, 7 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'Codigo', 5, 'Código', '', 6, 0, 1, 0
           UNION ALL SELECT 'Descricao', 5, 'Descrição', '', 35, 0, 8, 0
           UNION ALL SELECT 'Empresa_Codigo', 5, 'Empresa', '', 7, 0, 44, 0
           UNION ALL SELECT 'Embalagem_Descricao', 5, 'Embalagem', '', 12, 0, 52, 0
           UNION ALL SELECT 'Modelo_Codigo', 5, 'Modelo', '', 6, 0, 65, 0
           UNION ALL SELECT 'Serie_Codigo', 5, 'Série', '', 5, 0, 72, 0
           UNION ALL SELECT 'Impresso_Tipo', 5, 'Tipo', '', 8, 0, 78, 0
           UNION ALL SELECT 'SubTipo', 5, 'Sub-tipo', '', 18, 0, 87, 0
           UNION ALL SELECT 'NumeroInicial', 5, 'Nº inicial', '', 10, 0, 106, 0
           UNION ALL SELECT 'NumeroFinal', 5, 'Nº final', '', 10, 0, 117, 0
           UNION ALL SELECT 'Informatizado', 5, 'Inf.', '', 4, 0, 128, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 104, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Tipo:' AS Texto, 5 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 105: the guide of a shipment between stock points: its origin, destination, batch and date,
-- then its items with their quantities.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 105);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 105, 105, 'Guia de remessa de estoque', 'Impressos enviados entre seccionamentos', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Remessa', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Remessa_Id=1
*/
SELECT CONCAT(''Remessa '', RemessaEstoque.Id, '' de '', Origem.Codigo, '' - '', Origem.Nome, '' para '',
              Destino.Codigo, '' - '', Destino.Nome, IF(RemessaEstoque.Lote IS NULL, '''',
              CONCAT('', lote '', RemessaEstoque.Lote)), '', em '', DATE_FORMAT(RemessaEstoque.DataRemessa, ''%d/%m/%Y''))
         AS Remessa,
       Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa_Codigo,
       ModeloImpresso.Codigo AS Modelo_Codigo, SerieImpresso.Codigo AS Serie_Codigo,
       RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal,
       RemessaEstoqueItem.NumeroFinal - RemessaEstoqueItem.NumeroInicial + 1 AS Quantidade
  FROM RemessaEstoque
  JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoque.Seccionamento_Id_Origem
  JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoque.Seccionamento_Id_Destino
  JOIN RemessaEstoqueItem ON RemessaEstoqueItem.RemessaEstoque_Id = RemessaEstoque.Id
  JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
  LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
  LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
  LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
 WHERE RemessaEstoque.Id = :Remessa_Id
 ORDER BY RemessaEstoqueItem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 105, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Remessa' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Codigo', 20
      UNION ALL SELECT 3, 'Descricao', 100
      UNION ALL SELECT 4, 'Empresa_Codigo', 10
      UNION ALL SELECT 5, 'Modelo_Codigo', 10
      UNION ALL SELECT 6, 'Serie_Codigo', 5
      UNION ALL SELECT 7, 'NumeroInicial', 11
      UNION ALL SELECT 8, 'NumeroFinal', 11
      UNION ALL SELECT 9, 'Quantidade', 11) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Remessa' AS NomeCampo, 1 AS Quebra, '' AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Codigo', 5, 'Código', '', 6, 0, 1, 0, 0
           UNION ALL SELECT 'Descricao', 5, 'Descrição', '', 40, 0, 8, 0, 0
           UNION ALL SELECT 'Empresa_Codigo', 5, 'Empresa', '', 7, 0, 49, 0, 0
           UNION ALL SELECT 'Modelo_Codigo', 5, 'Modelo', '', 8, 0, 57, 0, 0
           UNION ALL SELECT 'Serie_Codigo', 5, 'Série', '', 5, 0, 66, 0, 0
           UNION ALL SELECT 'NumeroInicial', 5, 'Nº inicial', '', 10, 0, 72, 0, 0
           UNION ALL SELECT 'NumeroFinal', 5, 'Nº final', '', 10, 0, 83, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '#,##0', 10, 0, 94, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

-- ---------------------------------------------------------------------------------------------
-- 106: the guide of an agent shipment: its agency, agents and date, then its items with their
-- quantities.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 106);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 106, 106, 'Guia de remessa para agente', 'Impressos entre a agência e seus agentes', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Cabecalho', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Remessa_Id=1
*/
SELECT CONCAT(''Remessa '', RemessaEstoqueAgente.Id, '' ('', RemessaEstoqueAgente.Tipo, '') na agência '',
              Agencia.Codigo, '' - '', Agencia.Nome, '', de '', IFNULL(AgenteOrigem.NomeUsual, ''agência''),
              '' para '', IFNULL(AgenteDestino.NomeUsual, ''agência''), '', em '',
              DATE_FORMAT(RemessaEstoqueAgente.DataRemessa, ''%d/%m/%Y'')) AS Cabecalho,
       Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa_Codigo,
       ModeloImpresso.Codigo AS Modelo_Codigo, SerieImpresso.Codigo AS Serie_Codigo,
       RemessaEstoqueAgenteItem.NumeroInicial, RemessaEstoqueAgenteItem.NumeroFinal,
       RemessaEstoqueAgenteItem.NumeroFinal - RemessaEstoqueAgenteItem.NumeroInicial + 1 AS Quantidade
  FROM RemessaEstoqueAgente
  JOIN Seccionamento AS Agencia ON Agencia.Id = RemessaEstoqueAgente.Seccionamento_Id
  LEFT JOIN Pessoa AS AgenteOrigem ON AgenteOrigem.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
  LEFT JOIN Pessoa AS AgenteDestino ON AgenteDestino.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
  JOIN RemessaEstoqueAgenteItem ON RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = RemessaEstoqueAgente.Id
  JOIN Produto ON Produto.Id = RemessaEstoqueAgenteItem.Produto_Id
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
  LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
  LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
  LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
 WHERE RemessaEstoqueAgente.Id = :Remessa_Id
 ORDER BY RemessaEstoqueAgenteItem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 106, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Cabecalho' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Codigo', 20
      UNION ALL SELECT 3, 'Descricao', 100
      UNION ALL SELECT 4, 'Empresa_Codigo', 10
      UNION ALL SELECT 5, 'Modelo_Codigo', 10
      UNION ALL SELECT 6, 'Serie_Codigo', 5
      UNION ALL SELECT 7, 'NumeroInicial', 11
      UNION ALL SELECT 8, 'NumeroFinal', 11
      UNION ALL SELECT 9, 'Quantidade', 11) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Cabecalho' AS NomeCampo, 1 AS Quebra, '' AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Codigo', 5, 'Código', '', 6, 0, 1, 0, 0
           UNION ALL SELECT 'Descricao', 5, 'Descrição', '', 40, 0, 8, 0, 0
           UNION ALL SELECT 'Empresa_Codigo', 5, 'Empresa', '', 7, 0, 49, 0, 0
           UNION ALL SELECT 'Modelo_Codigo', 5, 'Modelo', '', 8, 0, 57, 0, 0
           UNION ALL SELECT 'Serie_Codigo', 5, 'Série', '', 5, 0, 66, 0, 0
           UNION ALL SELECT 'NumeroInicial', 5, 'Nº inicial', '', 10, 0, 72, 0, 0
           UNION ALL SELECT 'NumeroFinal', 5, 'Nº final', '', 10, 0, 83, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '#,##0', 10, 0, 94, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

-- ---------------------------------------------------------------------------------------------
-- 107: the guide of a collector shipment: its origin, settling stock point, collector and date, then
-- its items with their quantities.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 107);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 107, 107, 'Guia de remessa para cobrador', 'Impressos enviados ao cobrador para as viagens', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Cabecalho', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@RemessaEstoqueCob_Id=1
*/
SELECT CONCAT(''Remessa '', RemessaEstoqueCob.Id, '' de '', Origem.Codigo, '' - '', Origem.Nome,
              '' com acerto em '', Destino.Codigo, '' - '', Destino.Nome, '', cobrador '',
              IFNULL(Cobrador.NomeUsual, ''a informar''), '', em '',
              DATE_FORMAT(RemessaEstoqueCob.DataRemessa, ''%d/%m/%Y'')) AS Cabecalho,
       Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa_Codigo,
       ModeloImpresso.Codigo AS Modelo_Codigo, SerieImpresso.Codigo AS Serie_Codigo,
       RemessaEstoqueCobItem.NumeroInicial, RemessaEstoqueCobItem.NumeroFinal,
       RemessaEstoqueCobItem.NumeroFinal - RemessaEstoqueCobItem.NumeroInicial + 1 AS Quantidade
  FROM RemessaEstoqueCob
  JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoqueCob.Seccionamento_Id_Origem
  JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueCob.Seccionamento_Id_Destino
  LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
  JOIN RemessaEstoqueCobItem ON RemessaEstoqueCobItem.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id
  JOIN Produto ON Produto.Id = RemessaEstoqueCobItem.Produto_Id
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
  LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
  LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
  LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
 WHERE RemessaEstoqueCob.Id = :RemessaEstoqueCob_Id
 ORDER BY RemessaEstoqueCobItem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 107, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Cabecalho' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Codigo', 20
      UNION ALL SELECT 3, 'Descricao', 100
      UNION ALL SELECT 4, 'Empresa_Codigo', 10
      UNION ALL SELECT 5, 'Modelo_Codigo', 10
      UNION ALL SELECT 6, 'Serie_Codigo', 5
      UNION ALL SELECT 7, 'NumeroInicial', 11
      UNION ALL SELECT 8, 'NumeroFinal', 11
      UNION ALL SELECT 9, 'Quantidade', 11) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Cabecalho' AS NomeCampo, 1 AS Quebra, '' AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Codigo', 5, 'Código', '', 6, 0, 1, 0, 0
           UNION ALL SELECT 'Descricao', 5, 'Descrição', '', 40, 0, 8, 0, 0
           UNION ALL SELECT 'Empresa_Codigo', 5, 'Empresa', '', 7, 0, 49, 0, 0
           UNION ALL SELECT 'Modelo_Codigo', 5, 'Modelo', '', 8, 0, 57, 0, 0
           UNION ALL SELECT 'Serie_Codigo', 5, 'Série', '', 5, 0, 66, 0, 0
           UNION ALL SELECT 'NumeroInicial', 5, 'Nº inicial', '', 10, 0, 72, 0, 0
           UNION ALL SELECT 'NumeroFinal', 5, 'Nº final', '', 10, 0, 83, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '#,##0', 10, 0, 94, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

-- ---------------------------------------------------------------------------------------------
-- 125: the guide of a pouch shipment: the pouch, its origin, destination, way and trip, then what
-- travels inside.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 125);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 125, 125, 'Guia de remessa de malote', 'Conteúdo do malote enviado', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Cabecalho', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@RemessaMalote_Id=1
*/
SELECT CONCAT(''Malote '', RemessaMalote.NumeroMalote, '' ('', Produto.Descricao, '') de '', Origem.Codigo,
              '' - '', Origem.Nome, '' para '', Destino.Codigo, '' - '', Destino.Nome, '', por '',
              RemessaMalote.TipoEnvio, IF(RemessaMalote.Viagem_Id IS NULL, '''',
                                          CONCAT('', viagem '', Func_ViagemDescricao(RemessaMalote.Viagem_Id))),
              '', em '', DATE_FORMAT(RemessaMalote.DataRemessa, ''%d/%m/%Y'')) AS Cabecalho,
       Embalagem.Descricao AS Embalagem, RemessaMaloteItem.Quantidade, RemessaMaloteItem.Numero,
       RemessaMaloteItem.NomeRemetente, RemessaMaloteItem.NomeDestinatario
  FROM RemessaMalote
  JOIN Seccionamento AS Origem ON Origem.Id = RemessaMalote.Seccionamento_Id_Origem
  JOIN Seccionamento AS Destino ON Destino.Id = RemessaMalote.Seccionamento_Id_Destino
  LEFT JOIN Produto ON Produto.Id = RemessaMalote.Produto_Id
  JOIN RemessaMaloteItem ON RemessaMaloteItem.RemessaMalote_Id = RemessaMalote.Id
  LEFT JOIN Embalagem ON Embalagem.Id = RemessaMaloteItem.Embalagem_Id
 WHERE RemessaMalote.Id = :RemessaMalote_Id
 ORDER BY RemessaMaloteItem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 125, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Cabecalho' AS NomeCampo, 200 AS Tamanho
      UNION ALL SELECT 2, 'Embalagem', 100
      UNION ALL SELECT 3, 'Quantidade', 11
      UNION ALL SELECT 4, 'Numero', 50
      UNION ALL SELECT 5, 'NomeRemetente', 100
      UNION ALL SELECT 6, 'NomeDestinatario', 100) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Cabecalho' AS NomeCampo, 1 AS Quebra, '' AS Titulo, '' AS Mascara, 120 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Embalagem', 5, 'Embalagem', '', 25, 0, 1, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quant.', '#,##0', 8, 0, 27, 0, 1
           UNION ALL SELECT 'Numero', 5, 'Número', '', 12, 0, 36, 0, 0
           UNION ALL SELECT 'NomeRemetente', 5, 'Remetente', '', 40, 0, 49, 0, 0
           UNION ALL SELECT 'NomeDestinatario', 5, 'Destinatário', '', 40, 0, 90, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

-- ---------------------------------------------------------------------------------------------
-- 108: the individual numbers of a product with their place, holder and state, as the number
-- state query filters them (a parameter left out filters nothing).
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 108);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 108, 108, 'Consulta de produtos individuais', 'Números do produto, local, portador e situação', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Produto', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Produto_Codigo=BPR
@NumeroInicial=1
@NumeroFinal=1000
@Seccionamento_Codigo=
@Funcionario_Codigo=
@Utilizado=
@Cancelado=
@Destruido=
@EmTransito=
@Extraviado=
*/
SELECT CONCAT(Produto.Codigo, '' - '', Produto.Descricao) AS Produto, ProdutoIndividual.Numero,
       CONCAT(Seccionamento.Codigo, '' - '', Seccionamento.Nome) AS Seccionamento,
       CONCAT(PessoaFuncionario.Codigo, '' - '', Portador.NomeUsual) AS Funcionario,
       IF(ProdutoIndividual.Utilizado, ''Sim'', ''Não'') AS Utilizado,
       IF(ProdutoIndividual.Cancelado, ''Sim'', ''Não'') AS Cancelado,
       IF(ProdutoIndividual.Destruido, ''Sim'', ''Não'') AS Destruido,
       IF(ProdutoIndividual.EmTransito, ''Sim'', ''Não'') AS EmTransito,
       IF(ProdutoIndividual.Extraviado, ''Sim'', ''Não'') AS Extraviado
  FROM ProdutoIndividual
  JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
  LEFT JOIN Seccionamento ON Seccionamento.Id = ProdutoIndividual.Seccionamento_Id
  LEFT JOIN Pessoa Portador ON Portador.Id = ProdutoIndividual.Pessoa_Id_Funcionario
  LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Portador.Id
 WHERE (:Produto_Codigo IS NULL OR Produto.Codigo = :Produto_Codigo)
   AND (:NumeroInicial IS NULL OR ProdutoIndividual.Numero >= :NumeroInicial)
   AND (:NumeroFinal IS NULL OR ProdutoIndividual.Numero <= :NumeroFinal)
   AND (:Seccionamento_Codigo IS NULL OR Seccionamento.Codigo = :Seccionamento_Codigo)
   AND (:Funcionario_Codigo IS NULL OR PessoaFuncionario.Codigo = :Funcionario_Codigo)
   AND (:Utilizado IS NULL OR ProdutoIndividual.Utilizado = :Utilizado)
   AND (:Cancelado IS NULL OR ProdutoIndividual.Cancelado = :Cancelado)
   AND (:Destruido IS NULL OR ProdutoIndividual.Destruido = :Destruido)
   AND (:EmTransito IS NULL OR ProdutoIndividual.EmTransito = :EmTransito)
   AND (:Extraviado IS NULL OR ProdutoIndividual.Extraviado = :Extraviado)
 ORDER BY Produto.Codigo, ProdutoIndividual.Numero', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 108, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C',
       COALESCE(p.Contar, 'S'), COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Produto' AS NomeCampo, 130 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 11
      UNION ALL SELECT 3, 'Seccionamento', 110
      UNION ALL SELECT 4, 'Funcionario', 170
      UNION ALL SELECT 5, 'Utilizado', 3
      UNION ALL SELECT 6, 'Cancelado', 3
      UNION ALL SELECT 7, 'Destruido', 3
      UNION ALL SELECT 8, 'EmTransito', 3
      UNION ALL SELECT 9, 'Extraviado', 3) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Produto' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 60 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito
           UNION ALL SELECT 'Numero', 5, 'Número', '', 10, 0, 1, 0, 'S', 0
           UNION ALL SELECT 'Seccionamento', 5, 'Seccionamento', '', 35, 0, 13, 0, 'S', 0
           UNION ALL SELECT 'Funcionario', 5, 'Portador', '', 35, 0, 50, 0, 'S', 0
           UNION ALL SELECT 'Utilizado', 5, 'Utiliz.', '', 7, 0, 87, 0, 'S', 0
           UNION ALL SELECT 'Cancelado', 5, 'Canc.', '', 7, 0, 96, 0, 'S', 0
           UNION ALL SELECT 'Destruido', 5, 'Destr.', '', 7, 0, 105, 0, 'S', 0
           UNION ALL SELECT 'EmTransito', 5, 'Trâns.', '', 7, 0, 114, 0, 'S', 0
           UNION ALL SELECT 'Extraviado', 5, 'Extrav.', '', 7, 0, 123, 0, 'S', 0
           UNION ALL SELECT 'Numero', 2, 'Números', '###,##0', 10, 0, 1, 2, 'C', 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 108, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Produto:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 128: the stock entries by section and product with their ranges, quantities and values; the
-- section, product and period only when the entries report names them.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 128);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 128, 128, 'Entradas de estoque', 'Faixas recebidas por seccionamento e produto', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Seccionamento', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Seccionamento_Codigo=
@Produto_Codigo=
@DataInicial=
@DataFinal=
*/
SELECT CONCAT(Seccionamento.Codigo, '' - '', Seccionamento.Nome) AS Seccionamento,
       EntradaEstoque.Numero, EntradaEstoque.DataEntrada, IF(EntradaEstoque.Confirmada = 1, ''Sim'', ''Não'') AS Confirmada,
       Produto.Codigo AS Produto_Codigo, EntradaEstoqueItem.NumeroInicial, EntradaEstoqueItem.NumeroFinal,
       EntradaEstoqueItem.NumeroFinal - EntradaEstoqueItem.NumeroInicial + 1 AS Quantidade,
       EntradaEstoqueItem.ValorUnitario,
       (EntradaEstoqueItem.NumeroFinal - EntradaEstoqueItem.NumeroInicial + 1) * EntradaEstoqueItem.ValorUnitario
           AS ValorTotal,
       EntradaEstoqueItem.NumeroAIDF, EntradaEstoqueItem.DataValidade
  FROM EntradaEstoque
  JOIN Seccionamento ON Seccionamento.Id = EntradaEstoque.Seccionamento_Id
  JOIN EntradaEstoqueItem ON EntradaEstoqueItem.EntradaEstoque_Id = EntradaEstoque.Id
  JOIN Produto ON Produto.Id = EntradaEstoqueItem.Produto_Id
 WHERE (:Seccionamento_Codigo IS NULL OR Seccionamento.Codigo = :Seccionamento_Codigo)
   AND (:Produto_Codigo IS NULL OR Produto.Codigo = :Produto_Codigo)
   AND (:DataInicial IS NULL OR EntradaEstoque.DataEntrada >= :DataInicial)
   AND (:DataFinal IS NULL OR EntradaEstoque.DataEntrada <= :DataFinal)
 ORDER BY Seccionamento.Codigo, EntradaEstoque.DataEntrada, EntradaEstoque.Numero, Produto.Codigo,
          EntradaEstoqueItem.NumeroInicial', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 128, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C',
       COALESCE(p.Contar, 'S'), COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Seccionamento' AS NomeCampo, 110 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 20
      UNION ALL SELECT 3, 'DataEntrada', 10
      UNION ALL SELECT 4, 'Confirmada', 3
      UNION ALL SELECT 5, 'Produto_Codigo', 20
      UNION ALL SELECT 6, 'NumeroInicial', 11
      UNION ALL SELECT 7, 'NumeroFinal', 11
      UNION ALL SELECT 8, 'Quantidade', 12
      UNION ALL SELECT 9, 'ValorUnitario', 14
      UNION ALL SELECT 10, 'ValorTotal', 18
      UNION ALL SELECT 11, 'NumeroAIDF', 20
      UNION ALL SELECT 12, 'DataValidade', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Seccionamento' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 50 AS Tamanho,
                  0 AS Linha, 16 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito
           UNION ALL SELECT 'Numero', 5, 'Entrada', '', 12, 0, 1, 0, 'S', 0
           UNION ALL SELECT 'DataEntrada', 5, 'Data', 'dd/mm/yyyy', 10, 0, 14, 0, 'S', 0
           UNION ALL SELECT 'Confirmada', 5, 'Conf.', '', 5, 0, 25, 0, 'S', 0
           UNION ALL SELECT 'Produto_Codigo', 5, 'Produto', '', 8, 0, 31, 0, 'S', 0
           UNION ALL SELECT 'NumeroInicial', 5, 'Nº inicial', '', 10, 0, 40, 0, 'S', 0
           UNION ALL SELECT 'NumeroFinal', 5, 'Nº final', '', 10, 0, 51, 0, 'S', 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '###,##0', 10, 0, 62, 1, 'S', 0
           UNION ALL SELECT 'ValorUnitario', 5, 'Valor unit.', '#,##0.0000', 11, 0, 73, 0, 'S', 0
           UNION ALL SELECT 'ValorTotal', 5, 'Valor total', '#,##0.00', 12, 0, 85, 1, 'S', 0
           UNION ALL SELECT 'NumeroAIDF', 5, 'AIDF', '', 14, 0, 98, 0, 'S', 0
           UNION ALL SELECT 'DataValidade', 5, 'Validade', 'dd/mm/yyyy', 10, 0, 113, 0, 'S', 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 128, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Seccionamento:' AS Texto, 14 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- The test values of the vehicle-in-transit reports name the demo's company and a fortnight
-- around the day the demo is loaded, when its trips and entries run: the SQL editor and a test
-- print show the demo's rows.
UPDATE qbx.GeraLst
   SET `SQL` = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(`SQL`,
                   CONCAT('@parEmpresaCodigo=01', CHAR(10)), CONCAT('@parEmpresaCodigo=00001', CHAR(10))),
                   '@parDataInicial=2024-01-01', CONCAT('@parDataInicial=', CURRENT_DATE - INTERVAL 7 DAY)),
                   '@parDataFinal=2024-12-31', CONCAT('@parDataFinal=', CURRENT_DATE + INTERVAL 7 DAY)),
                   '@DataInicial=2024-01-01', CONCAT('@DataInicial=', CURRENT_DATE - INTERVAL 7 DAY)),
                   '@DataFinal=2024-12-31', CONCAT('@DataFinal=', CURRENT_DATE + INTERVAL 7 DAY))
 WHERE Numero IN (113, 118, 132) AND `SQL` LIKE '%=2024-01-01%';

-- ---------------------------------------------------------------------------------------------
-- 85: the requisitioned-ticket contracts in progress, printed from the contract screen's menu
-- ("Relatórios" > "Contratos em andamento"): each approved contract with its client, validity,
-- total and what its confirmed requisitions took of it.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 85);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 85, 'Contratos em andamento', 'Contratos de passagens requisitadas aprovados', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT Contrato.Numero, Cliente.Nome AS Cliente_Nome, Contrato.Emissao, Contrato.ValidoAte,
       IFNULL(Contrato.TotalContrato, 0) AS TotalContrato,
       IFNULL((SELECT SUM(RequisicaoItem.Valor * RequisicaoItem.Quantidade)
                 FROM Requisicao JOIN RequisicaoItem ON RequisicaoItem.Requisicao_Id = Requisicao.Id
                WHERE Requisicao.Contrato_Id = Contrato.Id AND Requisicao.Confirmada = 1), 0) AS Requisitado
  FROM Contrato
  LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
 WHERE Contrato.TipoContrato = ''Passagem Requisitada'' AND Contrato.StatusContrato = ''Aprovado''
 ORDER BY Cliente.Nome, Contrato.Numero', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 85), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Numero' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'Cliente_Nome', 150
      UNION ALL SELECT 3, 'Emissao', 10
      UNION ALL SELECT 4, 'ValidoAte', 10
      UNION ALL SELECT 5, 'TotalContrato', 14
      UNION ALL SELECT 6, 'Requisitado', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Numero' AS NomeCampo, 5 AS Quebra, 'Contrato' AS Titulo, '####0' AS Mascara, 10 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 45, 0, 13
           UNION ALL SELECT 'Emissao', 5, 'Emissão', 'dd/mm/yyyy', 10, 0, 60
           UNION ALL SELECT 'ValidoAte', 5, 'Validade', 'dd/mm/yyyy', 10, 0, 72
           UNION ALL SELECT 'TotalContrato', 5, 'Total', '#,##0.00', 14, 0, 84
           UNION ALL SELECT 'Requisitado', 5, 'Requisitado', '#,##0.00', 14, 0, 100) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 85), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 98: a requisitioned-ticket contract's balance, printed from its screen's menu ("Relatórios" >
-- "Saldo do contrato") with its id: its total (its itineraries' when it has any), the vouchers and
-- the confirmed requisitions it served, and what remains.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 98);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 98, 'Saldo do contrato', 'Saldo restante do contrato de passagens requisitadas', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@Contrato_Id=1
*/
SELECT Saldo.Numero, Saldo.Cliente_Nome, Saldo.Total, Saldo.Alps, Saldo.Requisicoes,
       Saldo.Total - Saldo.Alps - Saldo.Requisicoes AS Saldo
  FROM (SELECT Contrato.Numero, Cliente.Nome AS Cliente_Nome,
               IF(EXISTS (SELECT 1 FROM PassagemRequisitadaItinerario i WHERE i.Contrato_Id = Contrato.Id),
                  (SELECT SUM(ROUND(IFNULL(i.Quantidade, 0) * IFNULL(i.Valor, 0), 2))
                     FROM PassagemRequisitadaItinerario i WHERE i.Contrato_Id = Contrato.Id),
                  IFNULL(Contrato.TotalContrato, 0)) AS Total,
               IFNULL((SELECT SUM(p.Quantidade * (IFNULL(p.Tarifa, 0) + IFNULL(p.Seguro, 0) + IFNULL(p.TaxaEmbarque, 0)
                         + IFNULL((SELECT SUM(a.Valor) FROM AlpPassagemAdicional a WHERE a.ALPPassagem_Id = p.Id), 0)
                         - IFNULL((SELECT SUM(d.Valor) FROM AlpPassagemDesconto d WHERE d.AlpPassagem_Id = p.Id), 0)))
                         FROM Requisicao r JOIN Alp ON Alp.Requisicao_Id = r.Id JOIN AlpPassagem p ON p.ALP_Id = Alp.Id
                        WHERE r.Contrato_Id = Contrato.Id AND Alp.Confirmada = 1 AND Alp.Numero IS NOT NULL
                          AND NOT EXISTS (SELECT 1 FROM AlpDevolucao v WHERE v.ALP_Id = Alp.Id)), 0) AS Alps,
               IFNULL((SELECT SUM(ri.Valor * ri.Quantidade)
                         FROM Requisicao r JOIN RequisicaoItem ri ON ri.Requisicao_Id = r.Id
                        WHERE r.Contrato_Id = Contrato.Id AND r.Confirmada = 1
                          AND NOT EXISTS (SELECT 1 FROM Alp WHERE Alp.Requisicao_Id = r.Id)), 0) AS Requisicoes
          FROM Contrato
          LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
         WHERE Contrato.Id = :Contrato_Id) AS Saldo', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 98), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Numero' AS NomeCampo, 11 AS Tamanho
      UNION ALL SELECT 2, 'Cliente_Nome', 150
      UNION ALL SELECT 3, 'Total', 14
      UNION ALL SELECT 4, 'Alps', 14
      UNION ALL SELECT 5, 'Requisicoes', 14
      UNION ALL SELECT 6, 'Saldo', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Numero' AS NomeCampo, 5 AS Quebra, 'Contrato' AS Titulo, '####0' AS Mascara, 10 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 40, 0, 13
           UNION ALL SELECT 'Total', 5, 'Total', '#,##0.00', 14, 0, 55
           UNION ALL SELECT 'Alps', 5, 'ALPs', '#,##0.00', 14, 0, 71
           UNION ALL SELECT 'Requisicoes', 5, 'Requisições', '#,##0.00', 14, 0, 87
           UNION ALL SELECT 'Saldo', 5, 'Saldo', '#,##0.00', 14, 0, 103) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

-- ---------------------------------------------------------------------------------------------
-- The invoices' layouts: the receipt of a title, the invoices printed by number from the invoice
-- screens and their query, the invoice reports' six screens and the shipments' list.
-- ---------------------------------------------------------------------------------------------

-- 23: the receipt of a title, printed from "Contas a receber" of the invoice screens with the title and the company heading it.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 23);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 23, 'Recibo', 'Recibo do título de contas a receber', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@ContaReceber_Id=1
@Empresa_Id=
*/
SELECT ContaReceber.Numero, Cliente.Nome AS Cliente_Nome, ContaReceber.DataVencimento, ContaReceber.Valor,
       (SELECT Nome FROM Pessoa WHERE Pessoa.Id = IFNULL(:Empresa_Id, Contrato.Pessoa_Id_Empresa)) AS Empresa_Nome
  FROM ContaReceber
  JOIN Pessoa Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente
  LEFT JOIN Contrato ON Contrato.Id = ContaReceber.Contrato_Id
 WHERE ContaReceber.Id = :ContaReceber_Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 23), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Numero' AS NomeCampo, 15 AS Tamanho
      UNION ALL SELECT 2, 'Cliente_Nome', 40
      UNION ALL SELECT 3, 'DataVencimento', 10
      UNION ALL SELECT 4, 'Valor', 14
      UNION ALL SELECT 5, 'Empresa_Nome', 30) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Numero' AS NomeCampo, 5 AS Quebra, 'Título' AS Titulo, '' AS Mascara, 15 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 40, 0, 18
           UNION ALL SELECT 'DataVencimento', 5, 'Vencimento', 'dd/mm/yyyy', 10, 0, 60
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 14, 0, 72
           UNION ALL SELECT 'Empresa_Nome', 5, 'Emitente', '', 30, 0, 88) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 23), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 73: the charter-trip contracts by client ("Relatório de contratos de viagens especiais"):
-- number, issue date, situation, responsible section and total, limited by the situation, the
-- period of issue, the section and the section group the report screen gives (each one left out
-- when the user leaves it open).
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 73);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 73, 'Contratos de viagens especiais', 'Contratos de viagem especial por cliente', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Cliente_Nome', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Situacao=
@DataEmissao_Inicial=
@DataEmissao_Final=
@Responsavel_Codigo=
@Grupo_Id=
*/
SELECT Cliente.Nome AS Cliente_Nome, Contrato.Numero, Contrato.Emissao, Contrato.StatusContrato,
       Responsavel.Codigo AS Responsavel_Codigo, Contrato.TotalContrato
  FROM Contrato
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  LEFT JOIN Seccionamento Responsavel ON Responsavel.Id = Contrato.Seccionamento_Id_Responsavel
 WHERE Contrato.TipoContrato = "Viagem Especial"
   AND (:Situacao IS NULL OR Contrato.StatusContrato = :Situacao)
   AND (:DataEmissao_Inicial IS NULL OR Contrato.Emissao >= :DataEmissao_Inicial)
   AND (:DataEmissao_Final IS NULL OR Contrato.Emissao <= :DataEmissao_Final)
   AND (:Responsavel_Codigo IS NULL OR Responsavel.Codigo = :Responsavel_Codigo)
   AND (:Grupo_Id IS NULL OR EXISTS (SELECT 1 FROM GrupoSeccionamentoItem Grupo
                                      WHERE Grupo.GrupoSeccionamento_Id = :Grupo_Id
                                        AND Grupo.Seccionamento_Id = Contrato.Seccionamento_Id_Responsavel))
 ORDER BY Cliente.Nome, Contrato.Emissao, Contrato.Numero', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 73), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Cliente_Nome' AS NomeCampo, 150 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 30
      UNION ALL SELECT 3, 'Emissao', 10
      UNION ALL SELECT 4, 'StatusContrato', 20
      UNION ALL SELECT 5, 'Responsavel_Codigo', 10
      UNION ALL SELECT 6, 'TotalContrato', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Cliente_Nome' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 70 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'Numero', 5, 'Número', '', 10, 0, 1, 0
           UNION ALL SELECT 'Emissao', 5, 'Emissão', 'dd/mm/yyyy', 10, 0, 13, 0
           UNION ALL SELECT 'StatusContrato', 5, 'Situação', '', 12, 0, 25, 0
           UNION ALL SELECT 'Responsavel_Codigo', 5, 'Responsável', '', 11, 0, 39, 0
           UNION ALL SELECT 'TotalContrato', 5, 'Total', '#,##0.00', 14, 0, 52, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 73), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Cliente:' AS Texto, 8 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- 116: a charter-trip contract printed as its invoice ("Imprimir fatura" of "Viagem especial"):
-- the issuing company, the contract with its client and total, and each trip with its date, ends,
-- kilometres and value.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 116);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 116, 'Fatura de viagem especial', 'Viagens do contrato de viagem especial', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Contrato_Numero', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Contrato_Id=1
*/
SELECT Contrato.Numero AS Contrato_Numero, Empresa.Nome AS Empresa_Nome, Cliente.Nome AS Cliente_Nome,
       Contrato.Emissao, Contrato.TotalContrato, Viagem.DataViagem,
       CONCAT(IFNULL(Origem.Nome, ""), IF(Viagem.DescricaoOrigem > "", CONCAT(" (", Viagem.DescricaoOrigem, ")"), ""))
         AS Origem,
       CONCAT(IFNULL(Destino.Nome, ""), IF(Viagem.DescricaoDestino > "", CONCAT(" (", Viagem.DescricaoDestino, ")"),
         "")) AS Destino,
       IF(Viagem.IdaVolta = 1, "Sim", "Não") AS IdaVolta, Viagem.KmTotal, Viagem.Valor
  FROM Contrato
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
  JOIN ViagemEspecial ON ViagemEspecial.Contrato_Id = Contrato.Id
  JOIN ViagemEspecialViagens Viagem ON Viagem.ViagemEspecial_Id = ViagemEspecial.Id
  LEFT JOIN Localidade Origem ON Origem.Id = Viagem.Localidade_Id_Origem
  LEFT JOIN Localidade Destino ON Destino.Id = Viagem.Localidade_Id_Destino
 WHERE Contrato.Id = :Contrato_Id
 ORDER BY Viagem.DataViagem, Viagem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 116), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Contrato_Numero' AS NomeCampo, 30 AS Tamanho
      UNION ALL SELECT 2, 'Empresa_Nome', 150
      UNION ALL SELECT 3, 'Cliente_Nome', 150
      UNION ALL SELECT 4, 'Emissao', 10
      UNION ALL SELECT 5, 'TotalContrato', 14
      UNION ALL SELECT 6, 'DataViagem', 10
      UNION ALL SELECT 7, 'Origem', 160
      UNION ALL SELECT 8, 'Destino', 160
      UNION ALL SELECT 9, 'IdaVolta', 3
      UNION ALL SELECT 10, 'KmTotal', 12
      UNION ALL SELECT 11, 'Valor', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Contrato_Numero' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 8 AS Tamanho,
                  0 AS Linha, 11 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'Empresa_Nome', 1, NULL, '', 40, 0, 20, 0
           UNION ALL SELECT 'Cliente_Nome', 1, NULL, '', 40, 0, 70, 1
           UNION ALL SELECT 'Emissao', 1, NULL, 'dd/mm/yyyy', 10, 0, 111, 0
           UNION ALL SELECT 'TotalContrato', 1, NULL, '#,##0.00', 14, 0, 122, 1
           UNION ALL SELECT 'DataViagem', 5, 'Data', 'dd/mm/yyyy', 10, 0, 1, 0
           UNION ALL SELECT 'Origem', 5, 'Origem', '', 40, 0, 13, 0
           UNION ALL SELECT 'Destino', 5, 'Destino', '', 40, 0, 55, 0
           UNION ALL SELECT 'IdaVolta', 5, 'Ida/volta', '', 9, 0, 97, 0
           UNION ALL SELECT 'KmTotal', 5, 'Km', '#,##0.0', 10, 0, 108, 0
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 14, 0, 120, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 116), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1,
       0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Contrato:' AS Texto, 9 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- 55: the detailed invoice of a requisitioned-ticket contract: its requisitions and their items.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 55);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 55, 'Fatura detalhada', 'Requisições da fatura com seus valores', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@Id=1
@Empresa=
*/
SELECT Fatura.Numero AS Fatura_Numero, (SELECT CONCAT(IFNULL(Cab.Nome, ""), " - CNPJ ", IFNULL(CabJ.CNPJ, "")) FROM Pessoa Cab
          LEFT JOIN PessoaJuridica CabJ ON CabJ.Pessoa_Id = Cab.Id
         WHERE Cab.Id = IFNULL(:Empresa, Contrato.Pessoa_Id_Empresa)) AS Empresa_Nome,
       Cliente.Nome AS Cliente_Nome, IFNULL(Requisicao.NumeroManual, Requisicao.Numero) AS Requisicao,
       Requisicao.DataEmissao, RequisicaoItem.Descricao, RequisicaoItem.Quantidade, RequisicaoItem.Valor,
       RequisicaoItem.Quantidade * RequisicaoItem.Valor AS SubTotal, Fatura.ValorTotal
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  JOIN FaturaItem ON FaturaItem.Fatura_Id = Fatura.Id
  JOIN Requisicao ON Requisicao.Id = FaturaItem.Requisicao_Id
  LEFT JOIN RequisicaoItem ON RequisicaoItem.Requisicao_Id = Requisicao.Id
 WHERE Fatura.Id = :Id
 ORDER BY Requisicao.Id, RequisicaoItem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 55), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Requisicao' AS NomeCampo, 15 AS Tamanho
      UNION ALL SELECT 2, 'DataEmissao', 10
      UNION ALL SELECT 3, 'Descricao', 45
      UNION ALL SELECT 4, 'Quantidade', 10
      UNION ALL SELECT 5, 'Valor', 12
      UNION ALL SELECT 6, 'SubTotal', 12) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Requisicao' AS NomeCampo, 5 AS Quebra, 'Requisição' AS Titulo, '' AS Mascara, 15 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'DataEmissao', 5, 'Emissão', 'dd/mm/yyyy', 10, 0, 18
           UNION ALL SELECT 'Descricao', 5, 'Descrição', '', 45, 0, 30
           UNION ALL SELECT 'Quantidade', 5, 'Qtd.', '###0', 6, 0, 77
           UNION ALL SELECT 'Valor', 5, 'Unitário', '#,##0.00', 12, 0, 85
           UNION ALL SELECT 'SubTotal', 5, 'Valor', '#,##0.00', 12, 0, 99) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 55), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 184: the summary invoice of a requisitioned-ticket contract: one line per requisition.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 184);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 184, 'Fatura resumida', 'Requisições da fatura', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@Id=1
@Empresa=
*/
SELECT Fatura.Numero AS Fatura_Numero, (SELECT CONCAT(IFNULL(Cab.Nome, ""), " - CNPJ ", IFNULL(CabJ.CNPJ, "")) FROM Pessoa Cab
          LEFT JOIN PessoaJuridica CabJ ON CabJ.Pessoa_Id = Cab.Id
         WHERE Cab.Id = IFNULL(:Empresa, Contrato.Pessoa_Id_Empresa)) AS Empresa_Nome,
       Cliente.Nome AS Cliente_Nome, IFNULL(Requisicao.NumeroManual, Requisicao.Numero) AS Requisicao,
       Requisicao.DataEmissao,
       (SELECT SUM(i.Quantidade * i.Valor) FROM RequisicaoItem i WHERE i.Requisicao_Id = Requisicao.Id) AS Valor,
       Fatura.ValorTotal
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  JOIN FaturaItem ON FaturaItem.Fatura_Id = Fatura.Id
  JOIN Requisicao ON Requisicao.Id = FaturaItem.Requisicao_Id
 WHERE Fatura.Id = :Id
 ORDER BY Requisicao.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 184), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Requisicao' AS NomeCampo, 15 AS Tamanho
      UNION ALL SELECT 2, 'DataEmissao', 10
      UNION ALL SELECT 3, 'Valor', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Requisicao' AS NomeCampo, 5 AS Quebra, 'Requisição' AS Titulo, '' AS Mascara, 15 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'DataEmissao', 5, 'Emissão', 'dd/mm/yyyy', 10, 0, 18
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 14, 0, 30) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 184), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 179: the invoice of a service or partner-sales contract.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 179);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 179, 'Fatura', 'Fatura de prestação de serviços', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@Id=1
@Empresa=
*/
SELECT Fatura.Numero AS Fatura_Numero, (SELECT CONCAT(IFNULL(Cab.Nome, ""), " - CNPJ ", IFNULL(CabJ.CNPJ, "")) FROM Pessoa Cab
          LEFT JOIN PessoaJuridica CabJ ON CabJ.Pessoa_Id = Cab.Id
         WHERE Cab.Id = IFNULL(:Empresa, Contrato.Pessoa_Id_Empresa)) AS Empresa_Nome,
       Cliente.Nome AS Cliente_Nome, Fatura.DataFatura, IFNULL(Requisicao.NumeroManual, Requisicao.Numero) AS Requisicao,
       RequisicaoItem.Descricao, RequisicaoItem.Quantidade * RequisicaoItem.Valor AS Valor, Fatura.ValorTotal
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  JOIN FaturaItem ON FaturaItem.Fatura_Id = Fatura.Id
  JOIN Requisicao ON Requisicao.Id = FaturaItem.Requisicao_Id
  LEFT JOIN RequisicaoItem ON RequisicaoItem.Requisicao_Id = Requisicao.Id
 WHERE Fatura.Id = :Id
 ORDER BY Requisicao.Id, RequisicaoItem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 179), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Requisicao' AS NomeCampo, 15 AS Tamanho
      UNION ALL SELECT 2, 'Descricao', 60
      UNION ALL SELECT 3, 'Valor', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Requisicao' AS NomeCampo, 5 AS Quebra, 'Requisição' AS Titulo, '' AS Mascara, 15 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Descricao', 5, 'Descrição', '', 60, 0, 18
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 14, 0, 80) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 179), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 81: the collection of an invoice: its titles with their due dates.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 81);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 81, 'Fatura de cobrança', 'Títulos a receber da fatura', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@Id=1
@Empresa=
*/
SELECT Fatura.Numero AS Fatura_Numero, (SELECT CONCAT(IFNULL(Cab.Nome, ""), " - CNPJ ", IFNULL(CabJ.CNPJ, "")) FROM Pessoa Cab
          LEFT JOIN PessoaJuridica CabJ ON CabJ.Pessoa_Id = Cab.Id
         WHERE Cab.Id = IFNULL(:Empresa, Contrato.Pessoa_Id_Empresa)) AS Empresa_Nome,
       Cliente.Nome AS Cliente_Nome, ContaReceber.Numero AS Titulo, ContaReceber.DataVencimento, ContaReceber.Valor,
       Fatura.ValorTotal
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  JOIN ContaReceber ON ContaReceber.Fatura_Id = Fatura.Id
 WHERE Fatura.Id = :Id
 ORDER BY ContaReceber.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 81), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Titulo' AS NomeCampo, 15 AS Tamanho
      UNION ALL SELECT 2, 'DataVencimento', 10
      UNION ALL SELECT 3, 'Valor', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Titulo' AS NomeCampo, 5 AS Quebra, 'Título' AS Titulo, '' AS Mascara, 15 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'DataVencimento', 5, 'Vencimento', 'dd/mm/yyyy', 10, 0, 18
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 14, 0, 30) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 81), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 42: the invoices issued in a period, of one contract type or all, of tourism agencies or all, of one company or all.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 42);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 42, 'Faturas emitidas', 'Faturas emitidas no período', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@TipoContrato=
@DataInicial=2026-01-01
@DataFinal=2026-12-31
@eAgenciaTurismo=-1
@Empresa_Codigo=
*/
SELECT Fatura.Numero AS Fatura_Numero, Fatura.DataFatura, Contrato.TipoContrato, Cliente.Nome AS Cliente_Nome,
       Fatura.StatusFatura, Fatura.ValorTotal
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Contrato.Pessoa_Id_Empresa
 WHERE Fatura.DataFatura BETWEEN :DataInicial AND :DataFinal
   AND (:TipoContrato IS NULL OR Contrato.TipoContrato = :TipoContrato)
   AND (IFNULL(:eAgenciaTurismo, -1) <> 1 OR Contrato.eAgenciaTurismo = 1)
   AND (:Empresa_Codigo IS NULL OR PessoaEmpresa.Codigo = :Empresa_Codigo)
 ORDER BY Fatura.DataFatura, Fatura.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 42), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Fatura_Numero' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'DataFatura', 10
      UNION ALL SELECT 3, 'TipoContrato', 20
      UNION ALL SELECT 4, 'Cliente_Nome', 40
      UNION ALL SELECT 5, 'StatusFatura', 10
      UNION ALL SELECT 6, 'ValorTotal', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Fatura_Numero' AS NomeCampo, 5 AS Quebra, 'Fatura' AS Titulo, '####0' AS Mascara, 8 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'DataFatura', 5, 'Data', 'dd/mm/yyyy', 10, 0, 11
           UNION ALL SELECT 'TipoContrato', 5, 'Tipo', '', 20, 0, 23
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 40, 0, 45
           UNION ALL SELECT 'StatusFatura', 5, 'Situação', '', 10, 0, 87
           UNION ALL SELECT 'ValorTotal', 5, 'Valor', '#,##0.00', 14, 0, 99) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 42), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 87: the approved invoices of a period.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 87);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 87, 'Faturas estaduais e federais', 'Faturas aprovadas no período', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@DataInicial=2026-01-01
@DataFinal=2026-12-31
*/
SELECT Fatura.Numero AS Fatura_Numero, Fatura.DataFatura, Contrato.TipoContrato, Cliente.Nome AS Cliente_Nome,
       Fatura.StatusFatura, Fatura.ValorTotal
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
 WHERE Fatura.DataFatura BETWEEN :DataInicial AND :DataFinal AND Fatura.StatusFatura = ''Aprovada''
 ORDER BY Fatura.DataFatura, Fatura.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 87), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Fatura_Numero' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'DataFatura', 10
      UNION ALL SELECT 3, 'TipoContrato', 20
      UNION ALL SELECT 4, 'Cliente_Nome', 40
      UNION ALL SELECT 5, 'StatusFatura', 10
      UNION ALL SELECT 6, 'ValorTotal', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Fatura_Numero' AS NomeCampo, 5 AS Quebra, 'Fatura' AS Titulo, '####0' AS Mascara, 8 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'DataFatura', 5, 'Data', 'dd/mm/yyyy', 10, 0, 11
           UNION ALL SELECT 'TipoContrato', 5, 'Tipo', '', 20, 0, 23
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 40, 0, 45
           UNION ALL SELECT 'StatusFatura', 5, 'Situação', '', 10, 0, 87
           UNION ALL SELECT 'ValorTotal', 5, 'Valor', '#,##0.00', 14, 0, 99) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 87), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 90: the invoices cancelled in a period with their reason.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 90);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 90, 'Faturas canceladas', 'Faturas canceladas no período', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@TipoContrato=
@DataInicial=2026-01-01
@DataFinal=2026-12-31
*/
SELECT Fatura.Numero AS Fatura_Numero, FaturaCancel.DataCancel, Contrato.TipoContrato, Cliente.Nome AS Cliente_Nome,
       FaturaCancel.Obs, Fatura.ValorTotal
  FROM Fatura
  JOIN FaturaCancel ON FaturaCancel.Fatura_Id = Fatura.Id
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
 WHERE FaturaCancel.DataCancel BETWEEN :DataInicial AND :DataFinal
   AND (:TipoContrato IS NULL OR Contrato.TipoContrato = :TipoContrato)
 ORDER BY FaturaCancel.DataCancel, Fatura.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 90), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Fatura_Numero' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'DataCancel', 10
      UNION ALL SELECT 3, 'TipoContrato', 20
      UNION ALL SELECT 4, 'Cliente_Nome', 35
      UNION ALL SELECT 5, 'Obs', 30
      UNION ALL SELECT 6, 'ValorTotal', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Fatura_Numero' AS NomeCampo, 5 AS Quebra, 'Fatura' AS Titulo, '####0' AS Mascara, 8 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'DataCancel', 5, 'Cancelada', 'dd/mm/yyyy', 10, 0, 11
           UNION ALL SELECT 'TipoContrato', 5, 'Tipo', '', 20, 0, 23
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 35, 0, 45
           UNION ALL SELECT 'Obs', 5, 'Motivo', '', 30, 0, 82
           UNION ALL SELECT 'ValorTotal', 5, 'Valor', '#,##0.00', 14, 0, 114) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 90), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 91: the invoices of requisitioned-ticket contracts of a period by their responsible agency.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 91);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 91, 'Demonstrativo financeiro', 'Passagens requisitadas faturadas por agência', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@DataInicial=2026-01-01
@DataFinal=2026-12-31
@AgEmitente_Codigo=
*/
SELECT Responsavel.Codigo AS Agencia, Fatura.Numero AS Fatura_Numero, Fatura.DataFatura, Cliente.Nome AS Cliente_Nome,
       Fatura.StatusFatura, Fatura.ValorTotal
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  JOIN Seccionamento Responsavel ON Responsavel.Id = Contrato.Seccionamento_Id_Responsavel
 WHERE Contrato.TipoContrato = ''Passagem Requisitada'' AND Fatura.DataFatura BETWEEN :DataInicial AND :DataFinal
   AND (:AgEmitente_Codigo IS NULL OR Responsavel.Codigo = :AgEmitente_Codigo)
 ORDER BY Responsavel.Codigo, Fatura.DataFatura, Fatura.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 91), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Agencia' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'Fatura_Numero', 10
      UNION ALL SELECT 3, 'DataFatura', 10
      UNION ALL SELECT 4, 'Cliente_Nome', 40
      UNION ALL SELECT 5, 'StatusFatura', 10
      UNION ALL SELECT 6, 'ValorTotal', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Agencia' AS NomeCampo, 5 AS Quebra, 'Agência' AS Titulo, '' AS Mascara, 6 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Fatura_Numero', 5, 'Fatura', '####0', 8, 0, 9
           UNION ALL SELECT 'DataFatura', 5, 'Data', 'dd/mm/yyyy', 10, 0, 19
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 40, 0, 31
           UNION ALL SELECT 'StatusFatura', 5, 'Situação', '', 10, 0, 73
           UNION ALL SELECT 'ValorTotal', 5, 'Valor', '#,##0.00', 14, 0, 85) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 91), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 92: the items of the requisitions of an approved invoice (or of every approved invoice), summed by description.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 92);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 92, 'Resumo da fatura por itens', 'Itens das requisições da fatura', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@Fatura_Numero=
*/
SELECT Fatura.Numero AS Fatura_Numero, RequisicaoItem.Descricao, SUM(RequisicaoItem.Quantidade) AS Quantidade,
       SUM(RequisicaoItem.Quantidade * RequisicaoItem.Valor) AS Valor
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN FaturaItem ON FaturaItem.Fatura_Id = Fatura.Id
  JOIN RequisicaoItem ON RequisicaoItem.Requisicao_Id = FaturaItem.Requisicao_Id
 WHERE Fatura.StatusFatura = ''Aprovada'' AND (:Fatura_Numero IS NULL OR Fatura.Numero = :Fatura_Numero)
 GROUP BY Fatura.Id, Fatura.Numero, RequisicaoItem.Descricao
 ORDER BY Fatura.Id, RequisicaoItem.Descricao', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 92), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Fatura_Numero' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'Descricao', 60
      UNION ALL SELECT 3, 'Quantidade', 10
      UNION ALL SELECT 4, 'Valor', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Fatura_Numero' AS NomeCampo, 5 AS Quebra, 'Fatura' AS Titulo, '####0' AS Mascara, 8 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Descricao', 5, 'Item', '', 60, 0, 11
           UNION ALL SELECT 'Quantidade', 5, 'Qtd.', '###0', 6, 0, 73
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 14, 0, 81) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 92), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 94: the requisitioned tickets sold in a period, by agency when asked, of one contract, agency or invoice.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 94);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 94, 'Passagens requisitadas emitidas', 'Passagens requisitadas do período', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@DataInicial=2026-01-01
@DataFinal=2026-12-31
@SistemaIntegrado_Id=
@AgEmitente=
@Contrato_Numero=
@Fatura_Id=
@ComSistemaIntegrado=1
@SemSistemaIntegrado=1
@Separar_Agencia=
@Faturadas=
@Passagens_Pagas=
*/
SELECT IF(:Separar_Agencia = 1, PassagemTemp.A50cCodAgExt, '''') AS Agencia, Contrato.Numero AS Contrato_Numero,
       PassagemTemp.A50cBilhete AS Bilhete, PassagemTemp.DataVenda,
       IFNULL(PassagemTemp.A50nTarifa, 0) + IFNULL(PassagemTemp.Seguro, 0) + IFNULL(PassagemTemp.TaxaEmbarque, 0)
         + IFNULL(PassagemTemp.Adicionais, 0) AS Valor, PassagemTemp.Situacao
  FROM PassagemTemp
  JOIN Contrato ON Contrato.Id = PassagemTemp.Contrato_Id
 WHERE PassagemTemp.DataVenda BETWEEN :DataInicial AND :DataFinal
   AND (:AgEmitente IS NULL OR PassagemTemp.A50cCodAgExt = :AgEmitente)
   AND (:Contrato_Numero IS NULL OR Contrato.Numero = :Contrato_Numero)
   AND (:Fatura_Id IS NULL OR EXISTS (SELECT 1 FROM FaturaItem WHERE FaturaItem.Fatura_Id = :Fatura_Id
                                         AND FaturaItem.Requisicao_Id = PassagemTemp.Requisicao_Id))
   AND (IFNULL(:Faturadas, 0) <> 1 OR EXISTS (SELECT 1 FROM FaturaItem JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id
                                         WHERE FaturaItem.Requisicao_Id = PassagemTemp.Requisicao_Id
                                           AND Fatura.StatusFatura <> ''Cancelada''))
   AND (:SistemaIntegrado_Id IS NULL OR :SistemaIntegrado_Id IS NOT NULL)
   AND (IFNULL(:ComSistemaIntegrado, 1) = 1 OR IFNULL(:SemSistemaIntegrado, 1) = 1 OR IFNULL(:Passagens_Pagas, 1) = 1)
 ORDER BY Agencia, PassagemTemp.DataVenda, PassagemTemp.A50cBilhete', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 94), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Agencia' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'Contrato_Numero', 10
      UNION ALL SELECT 3, 'Bilhete', 10
      UNION ALL SELECT 4, 'DataVenda', 10
      UNION ALL SELECT 5, 'Valor', 12
      UNION ALL SELECT 6, 'Situacao', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Agencia' AS NomeCampo, 5 AS Quebra, 'Agência' AS Titulo, '' AS Mascara, 6 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Contrato_Numero', 5, 'Contrato', '####0', 10, 0, 9
           UNION ALL SELECT 'Bilhete', 5, 'Bilhete', '', 10, 0, 21
           UNION ALL SELECT 'DataVenda', 5, 'Venda', 'dd/mm/yyyy', 10, 0, 33
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 12, 0, 45
           UNION ALL SELECT 'Situacao', 5, 'Situação', '', 10, 0, 59) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 94), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- 120: the invoices of a shipment between sections.
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 120);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 120, 'Remessa de faturas', 'Faturas enviadas na remessa', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'/*
@RemessaFatura_Id=1
*/
SELECT RemessaFatura.Id AS Remessa, Fatura.Numero AS Fatura_Numero, Fatura.DataFatura, Cliente.NomeUsual AS Cliente_Nome,
       Fatura.StatusFatura, Fatura.ValorTotal
  FROM RemessaFatura
  JOIN RemessaFaturaItem ON RemessaFaturaItem.RemessaFatura_Id = RemessaFatura.Id
  JOIN Fatura ON Fatura.Id = RemessaFaturaItem.Fatura_Id
  LEFT JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
 WHERE RemessaFatura.Id = :RemessaFatura_Id
 ORDER BY RemessaFaturaItem.Id', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 120), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Fatura_Numero' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'DataFatura', 10
      UNION ALL SELECT 3, 'Cliente_Nome', 40
      UNION ALL SELECT 4, 'StatusFatura', 10
      UNION ALL SELECT 5, 'ValorTotal', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Fatura_Numero' AS NomeCampo, 5 AS Quebra, 'Fatura' AS Titulo, '####0' AS Mascara, 8 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'DataFatura', 5, 'Data', 'dd/mm/yyyy', 10, 0, 11
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 40, 0, 23
           UNION ALL SELECT 'StatusFatura', 5, 'Situação', '', 10, 0, 65
           UNION ALL SELECT 'ValorTotal', 5, 'Valor', '#,##0.00', 14, 0, 77) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 120), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 172: the booked reservations, printed from "Relatório de reservas marcadas" with the screen's
-- rows (one per departure: its reservations, free seats and seats); its own statement gives the
-- same columns for the next month's departures.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 172);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 172, 'Relatório de reservas marcadas', 'Reservas abertas por partida', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT R.Saida AS Data_Viagem, R.HorInic AS Hora_Saida, Linha.Codigo,
       CONCAT(Origem.Nome, '' X '', Destino.Nome) AS Itinerario, COUNT(*) AS Reservadas,
       0 AS Livre, 0 AS Poltronas
  FROM RoDaz.MVDQA50 R
  JOIN Linha ON Linha.Codigo = R.CodLin
  JOIN Seccionamento Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
 WHERE R.TipoBilh = ''04'' AND R.SitBilh = ''N''
   AND R.Saida BETWEEN CURRENT_DATE AND DATE_ADD(CURRENT_DATE, INTERVAL 1 MONTH)
 GROUP BY R.Saida, R.HorInic, Linha.Codigo, Origem.Nome, Destino.Nome
 ORDER BY R.Saida, R.HorInic', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 172), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Data_Viagem' AS NomeCampo, 10 AS Tamanho
      UNION ALL SELECT 2, 'Hora_Saida', 5
      UNION ALL SELECT 3, 'Codigo', 10
      UNION ALL SELECT 4, 'Itinerario', 210
      UNION ALL SELECT 5, 'Reservadas', 8
      UNION ALL SELECT 6, 'Livre', 8
      UNION ALL SELECT 7, 'Poltronas', 8) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Data_Viagem' AS NomeCampo, 5 AS Quebra, 'Período' AS Titulo, 'dd/mm/yyyy' AS Mascara,
                  10 AS Tamanho, 0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'Hora_Saida', 5, 'Horário', 'hh:nn', 5, 0, 13
           UNION ALL SELECT 'Codigo', 5, 'Linha', '', 6, 0, 21
           UNION ALL SELECT 'Itinerario', 5, 'Itinerário', '', 60, 0, 29
           UNION ALL SELECT 'Reservadas', 5, 'Reservas', '#,##0', 8, 0, 90
           UNION ALL SELECT 'Livre', 5, 'Livre', '#,##0', 8, 0, 100
           UNION ALL SELECT 'Poltronas', 5, 'Poltronas', '#,##0', 8, 0, 110) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 172), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 1, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 123: the ticket totals by class, printed from "Relatório de passagens marcadas e confirmadas
-- pela central de reservas" and from the booked-ticket report's "Totalização" with the screen's
-- rows (one per group and the grand total, whose description the user types): the classes of
-- both reports, each list carrying the other's as zeros; its own statement gives the columns for
-- the designer.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 123);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 123, 'Passagens marcadas', 'Totalização por categoria de venda', 6, 1, 3, 2, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT ''TOTAL GERAL'' AS Descricao, 0 AS QtdNormal, 0 AS QtdRequisitada, 0 AS QtdTelevenda, 0 AS QtdAlp,
       0 AS QtdConfirmada, 0 AS QtdAberto, 0 AS QtdIdosoParcial, 0 AS QtdComReceita, 0 AS QtdCortesia,
       0 AS QtdPasse, 0 AS QtdCancelada, 0 AS QtdConexao, 0 AS QtdReserva, 0 AS QtdIdoso, 0 AS QtdSemReceita,
       0 AS QtdGeral, '''' AS DetalhesRelatorio', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 123), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo),
       COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho), COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999),
       p.Linha IS NOT NULL, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Descricao' AS NomeCampo, 65 AS Tamanho
      UNION ALL SELECT 2, 'QtdNormal', 7 UNION ALL SELECT 3, 'QtdRequisitada', 7 UNION ALL SELECT 4, 'QtdTelevenda', 7
      UNION ALL SELECT 5, 'QtdAlp', 7 UNION ALL SELECT 6, 'QtdConfirmada', 7 UNION ALL SELECT 7, 'QtdAberto', 7
      UNION ALL SELECT 8, 'QtdIdosoParcial', 7 UNION ALL SELECT 9, 'QtdComReceita', 7
      UNION ALL SELECT 10, 'QtdCortesia', 7 UNION ALL SELECT 11, 'QtdPasse', 7 UNION ALL SELECT 12, 'QtdCancelada', 7
      UNION ALL SELECT 13, 'QtdConexao', 7 UNION ALL SELECT 14, 'QtdReserva', 7 UNION ALL SELECT 15, 'QtdIdoso', 7
      UNION ALL SELECT 16, 'QtdSemReceita', 7 UNION ALL SELECT 17, 'QtdGeral', 7
      UNION ALL SELECT 18, 'DetalhesRelatorio', 100) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Descricao' AS NomeCampo, 5 AS Quebra, 'Grupo' AS Titulo, '' AS Mascara, 65 AS Tamanho,
                  0 AS Linha, 1 AS Coluna
           UNION ALL SELECT 'QtdNormal', 5, 'Normal', '#,##0', 7, 1, 9
           UNION ALL SELECT 'QtdRequisitada', 5, 'Requis.', '#,##0', 7, 1, 17
           UNION ALL SELECT 'QtdTelevenda', 5, 'Telev.', '#,##0', 7, 1, 25
           UNION ALL SELECT 'QtdAlp', 5, 'ALP', '#,##0', 7, 1, 33
           UNION ALL SELECT 'QtdConfirmada', 5, 'Conf.', '#,##0', 7, 1, 41
           UNION ALL SELECT 'QtdAberto', 5, 'Aberto', '#,##0', 7, 1, 49
           UNION ALL SELECT 'QtdIdosoParcial', 5, 'Id.parc', '#,##0', 7, 1, 57
           UNION ALL SELECT 'QtdComReceita', 5, 'Total', '#,##0', 7, 1, 65
           UNION ALL SELECT 'QtdCortesia', 5, 'Cort.', '#,##0', 7, 1, 73
           UNION ALL SELECT 'QtdPasse', 5, 'Passe', '#,##0', 7, 1, 81
           UNION ALL SELECT 'QtdCancelada', 5, 'Canc.', '#,##0', 7, 1, 89
           UNION ALL SELECT 'QtdConexao', 5, 'Conex.', '#,##0', 7, 1, 97
           UNION ALL SELECT 'QtdReserva', 5, 'Reserva', '#,##0', 7, 1, 105
           UNION ALL SELECT 'QtdIdoso', 5, 'Idoso', '#,##0', 7, 1, 113
           UNION ALL SELECT 'QtdSemReceita', 5, 'Total', '#,##0', 7, 1, 121
           UNION ALL SELECT 'QtdGeral', 5, 'Geral', '#,##0', 7, 1, 129
           UNION ALL SELECT 'DetalhesRelatorio', 4, '', '', 50, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

-- A layout 123 stored before the cancelled tickets were counted gets their column in every band
-- for the designer, unplaced, so that what was placed there stays.
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT l.Codigo, 'QtdCancelada', 'QtdCancelada', '', 7, 999, 999, 0, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT MAX(Codigo) AS Codigo FROM qbx.GeraLst WHERE Numero = 123) AS l
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE l.Codigo IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.GeraDet d WHERE d.Relatorio = l.Codigo AND d.NomeCampo = 'QtdCancelada')
ORDER BY b.Quebra;

-- A layout 123 stored with its first geometry (the group's name cut at 23 characters, the column
-- titles touching) takes the one above, the group on its line and its counts on the next, when
-- none of its fields was moved since.
SET @codigo = (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 123);
DROP TEMPORARY TABLE IF EXISTS qbx.DemoGeometria123;
CREATE TEMPORARY TABLE qbx.DemoGeometria123 AS
SELECT 'Descricao' AS NomeCampo, 23 AS TamanhoAntigo, 1 AS ColunaAntiga, 65 AS Tamanho, 0 AS Linha, 1 AS Coluna
UNION ALL SELECT 'QtdNormal', 6, 25, 7, 1, 9 UNION ALL SELECT 'QtdRequisitada', 6, 32, 7, 1, 17
UNION ALL SELECT 'QtdTelevenda', 6, 39, 7, 1, 25 UNION ALL SELECT 'QtdAlp', 6, 46, 7, 1, 33
UNION ALL SELECT 'QtdConfirmada', 6, 53, 7, 1, 41 UNION ALL SELECT 'QtdAberto', 6, 60, 7, 1, 49
UNION ALL SELECT 'QtdIdosoParcial', 6, 67, 7, 1, 57 UNION ALL SELECT 'QtdComReceita', 6, 74, 7, 1, 65
UNION ALL SELECT 'QtdCortesia', 6, 81, 7, 1, 73 UNION ALL SELECT 'QtdPasse', 6, 88, 7, 1, 81
UNION ALL SELECT 'QtdCancelada', 6, 95, 7, 1, 89 UNION ALL SELECT 'QtdConexao', 6, 102, 7, 1, 97
UNION ALL SELECT 'QtdReserva', 6, 109, 7, 1, 105 UNION ALL SELECT 'QtdIdoso', 6, 116, 7, 1, 113
UNION ALL SELECT 'QtdSemReceita', 6, 123, 7, 1, 121 UNION ALL SELECT 'QtdGeral', 6, 130, 7, 1, 129;
-- (A layout stored before the cancelled tickets were counted has one field fewer placed.)
SET @antigas = (SELECT COUNT(*) FROM qbx.GeraDet d JOIN qbx.DemoGeometria123 g ON g.NomeCampo = d.NomeCampo
                WHERE d.Relatorio = @codigo AND d.Quebra = 5 AND d.Imprimir = 1 AND d.Linha = 0
                  AND d.SizeCampo = g.TamanhoAntigo AND d.Coluna = g.ColunaAntiga);
SET @antiga = @antigas >= 16
              AND @antigas = (SELECT COUNT(*) FROM qbx.GeraDet WHERE Relatorio = @codigo AND Quebra = 5 AND Imprimir = 1)
              AND (SELECT LinDetalhe FROM qbx.GeraLst WHERE Codigo = @codigo) = 1;
UPDATE qbx.GeraDet d JOIN qbx.DemoGeometria123 g ON g.NomeCampo = d.NomeCampo
   SET d.SizeCampo = g.Tamanho, d.Linha = g.Linha, d.Coluna = g.Coluna
 WHERE @antiga AND d.Relatorio = @codigo AND d.Quebra = 5 AND d.Imprimir = 1 AND d.SizeCampo = g.TamanhoAntigo
   AND d.Coluna = g.ColunaAntiga;
UPDATE qbx.GeraLst SET LinDetalhe = 2 WHERE @antiga AND Codigo = @codigo;
DROP TEMPORARY TABLE qbx.DemoGeometria123;

-- ---------------------------------------------------------------------------------------------
-- 109: the ticket books of one printed form sold in a period, by issuing agency: each book of 50
-- numbers with its first and last ticket sold, how many and the first and last sale day; each
-- parameter only when the screen sends it.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 109);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 109, 109, 'Talões vendidos por período', 'Talões de um impresso vendidos no período', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Agencia', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@parEmpresa=00001
@parAgencia=
@parModelo=BPR
@parSerie=1
@parVendaIni=2020-01-01
@parVendaFim=2099-12-31
*/
SELECT CONCAT(MVDQA50.CodAgExt, '' - '', IFNULL(Seccionamento.Nome, '''')) AS Agencia,
       CONCAT(TRIM(MVDQA50.Modelo), ''/'', TRIM(MVDQA50.Serie)) AS Impresso,
       FLOOR((CAST(MVDQA50.Bilhete AS UNSIGNED) - 1) / 50) * 50 + 1 AS TalaoInicial,
       FLOOR((CAST(MVDQA50.Bilhete AS UNSIGNED) - 1) / 50) * 50 + 50 AS TalaoFinal,
       MIN(CAST(MVDQA50.Bilhete AS UNSIGNED)) AS PrimeiroVendido, MAX(CAST(MVDQA50.Bilhete AS UNSIGNED)) AS UltimoVendido,
       COUNT(*) AS Quantidade, MIN(MVDQA50.Venda) AS PrimeiraVenda, MAX(MVDQA50.Venda) AS UltimaVenda
  FROM RoDaz.MVDQA50
  LEFT JOIN Seccionamento ON Seccionamento.Codigo = MVDQA50.CodAgExt
 WHERE (:parEmpresa IS NULL OR MVDQA50.Codigo = :parEmpresa)
   AND (:parAgencia IS NULL OR MVDQA50.CodAgExt = :parAgencia)
   AND (:parModelo IS NULL OR TRIM(MVDQA50.Modelo) = TRIM(:parModelo))
   AND (:parSerie IS NULL OR TRIM(MVDQA50.Serie) = TRIM(:parSerie))
   AND (:parVendaIni IS NULL OR MVDQA50.Venda >= :parVendaIni)
   AND (:parVendaFim IS NULL OR MVDQA50.Venda <= :parVendaFim)
 GROUP BY MVDQA50.CodAgExt, Seccionamento.Nome, MVDQA50.Modelo, MVDQA50.Serie,
          FLOOR((CAST(MVDQA50.Bilhete AS UNSIGNED) - 1) / 50)
 ORDER BY MVDQA50.CodAgExt, TalaoInicial', 0
FROM DUAL WHERE @novo;
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 109, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Agencia' AS NomeCampo, 120 AS Tamanho
      UNION ALL SELECT 2, 'Impresso', 16
      UNION ALL SELECT 3, 'TalaoInicial', 11
      UNION ALL SELECT 4, 'TalaoFinal', 11
      UNION ALL SELECT 5, 'PrimeiroVendido', 11
      UNION ALL SELECT 6, 'UltimoVendido', 11
      UNION ALL SELECT 7, 'Quantidade', 11
      UNION ALL SELECT 8, 'PrimeiraVenda', 10
      UNION ALL SELECT 9, 'UltimaVenda', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Agencia' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 60 AS Tamanho,
                  0 AS Linha, 17 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Impresso', 5, 'Impresso', '', 12, 0, 1, 0, 0
           UNION ALL SELECT 'TalaoInicial', 5, 'Talão de', '', 10, 0, 14, 0, 0
           UNION ALL SELECT 'TalaoFinal', 5, 'até', '', 10, 0, 25, 0, 0
           UNION ALL SELECT 'PrimeiroVendido', 5, '1º vendido', '', 10, 0, 36, 0, 0
           UNION ALL SELECT 'UltimoVendido', 5, 'Último', '', 10, 0, 47, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Vendidos', '#,##0', 9, 0, 58, 0, 1
           UNION ALL SELECT 'PrimeiraVenda', 5, '1ª venda', 'dd/mm/yyyy', 10, 0, 68, 0, 0
           UNION ALL SELECT 'UltimaVenda', 5, 'Última venda', 'dd/mm/yyyy', 12, 0, 79, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 109, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Agência:' AS Texto, 15 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 112: the runs of numbers of a stock point or holder, by company, model and series; printed over
-- the screen's own rows (the statement below gives their columns).
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 112);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 112, 112, 'Estoque por intervalo', 'Intervalos de números em estoque por produto', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Seccionamento', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Seccionamento_Codigo=0001
*/
SELECT CONCAT(Seccionamento.Codigo, '' - '', Seccionamento.Nome) AS Seccionamento, '''' AS Funcionario, ''?'' AS Utilizado,
       ''?'' AS Cancelado, ''?'' AS Destruido, ''?'' AS EmTransito, ''?'' AS Extraviado, Produto.Codigo AS Produto_Codigo,
       Produto.Descricao AS Produto_Descricao, PessoaEmpresa.Codigo AS Empresa_Codigo,
       ModeloImpresso.Codigo AS Modelo_Codigo, SerieImpresso.Codigo AS Serie_Codigo,
       MIN(Numeros.Numero) AS NumeroInicial, MAX(Numeros.Numero) AS Numerofinal, COUNT(*) AS Quantidade,
       ''  /  /    '' AS Validade
  FROM (SELECT Produto_Id, Numero, Numero - ROW_NUMBER() OVER (PARTITION BY Produto_Id ORDER BY Numero) AS Ilha
          FROM ProdutoIndividual
         WHERE Seccionamento_Id = (SELECT Id FROM Seccionamento WHERE Codigo = :Seccionamento_Codigo)) AS Numeros
  JOIN Produto ON Produto.Id = Numeros.Produto_Id
  JOIN Seccionamento ON Seccionamento.Codigo = :Seccionamento_Codigo
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
  LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
  LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
  LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
 GROUP BY Numeros.Produto_Id, Numeros.Ilha, Seccionamento.Codigo, Seccionamento.Nome, Produto.Codigo,
          Produto.Descricao, PessoaEmpresa.Codigo, ModeloImpresso.Codigo, SerieImpresso.Codigo
 ORDER BY PessoaEmpresa.Codigo, ModeloImpresso.Codigo, SerieImpresso.Codigo, MIN(Numeros.Numero)', 0
FROM DUAL WHERE @novo;
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 112, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Seccionamento' AS NomeCampo, 40 AS Tamanho
      UNION ALL SELECT 2, 'Funcionario', 60
      UNION ALL SELECT 3, 'Utilizado', 1
      UNION ALL SELECT 4, 'Cancelado', 1
      UNION ALL SELECT 5, 'Destruido', 1
      UNION ALL SELECT 6, 'EmTransito', 1
      UNION ALL SELECT 7, 'Extraviado', 1
      UNION ALL SELECT 8, 'Produto_Codigo', 20
      UNION ALL SELECT 9, 'Produto_Descricao', 100
      UNION ALL SELECT 10, 'Empresa_Codigo', 10
      UNION ALL SELECT 11, 'Modelo_Codigo', 10
      UNION ALL SELECT 12, 'Serie_Codigo', 5
      UNION ALL SELECT 13, 'NumeroInicial', 11
      UNION ALL SELECT 14, 'Numerofinal', 11
      UNION ALL SELECT 15, 'Quantidade', 11
      UNION ALL SELECT 16, 'Validade', 12) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Seccionamento' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 60 AS Tamanho,
                  0 AS Linha, 17 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Funcionario', 1, 'Funcionário:', '', 40, 0, 50, 0, 0
           UNION ALL SELECT 'Produto_Codigo', 5, 'Código', '', 8, 0, 1, 0, 0
           UNION ALL SELECT 'Produto_Descricao', 5, 'Descrição', '', 30, 0, 10, 0, 0
           UNION ALL SELECT 'Empresa_Codigo', 5, 'Empresa', '', 7, 0, 41, 0, 0
           UNION ALL SELECT 'Modelo_Codigo', 5, 'Modelo', '', 10, 0, 49, 0, 0
           UNION ALL SELECT 'Serie_Codigo', 5, 'Série', '', 5, 0, 60, 0, 0
           UNION ALL SELECT 'NumeroInicial', 5, 'Nº inicial', '', 10, 0, 66, 0, 0
           UNION ALL SELECT 'Numerofinal', 5, 'Nº final', '', 10, 0, 77, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '#,##0', 10, 0, 88, 0, 1
           UNION ALL SELECT 'Validade', 5, 'Validade', '', 12, 0, 99, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 112, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Seccionamento:' AS Texto, 15 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 141: every used and unused stretch of the runs of a stock point; printed over the screen's own
-- rows.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 141);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 141, 141, 'Intervalos em estoque', 'Números usados e não usados de cada intervalo', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Seccionamento', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Seccionamento_Codigo=0001
*/
SELECT CONCAT(Seccionamento.Codigo, ''-'', Seccionamento.Nome) AS Seccionamento, Produto.Descricao AS Produto,
       '''' AS Estoque, CONCAT(MIN(Numeros.Numero), ''-'', MAX(Numeros.Numero)) AS Intervalo,
       IF(Numeros.Utilizado, ''Usado'', ''Não usado'') AS Tipo,
       CAST(MAX(Numeros.Numero) - MIN(Numeros.Numero) + 1 AS CHAR) AS Quantidade
  FROM (SELECT Produto_Id, Numero, Utilizado <> 0 AS Utilizado,
               ROW_NUMBER() OVER (PARTITION BY Produto_Id ORDER BY Numero)
               - ROW_NUMBER() OVER (PARTITION BY Produto_Id, Utilizado <> 0 ORDER BY Numero) AS Ilha
          FROM ProdutoIndividual
         WHERE Seccionamento_Id = (SELECT Id FROM Seccionamento WHERE Codigo = :Seccionamento_Codigo)
           AND Cancelado = 0 AND Destruido = 0 AND EmTransito = 0 AND Extraviado = 0) AS Numeros
  JOIN Produto ON Produto.Id = Numeros.Produto_Id
  JOIN Seccionamento ON Seccionamento.Codigo = :Seccionamento_Codigo
 GROUP BY Numeros.Produto_Id, Numeros.Utilizado, Numeros.Ilha, Seccionamento.Codigo, Seccionamento.Nome,
          Produto.Descricao
 ORDER BY Numeros.Produto_Id, MIN(Numeros.Numero)', 0
FROM DUAL WHERE @novo;
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 141, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Seccionamento' AS NomeCampo, 50 AS Tamanho
      UNION ALL SELECT 2, 'Produto', 50
      UNION ALL SELECT 3, 'Estoque', 20
      UNION ALL SELECT 4, 'Intervalo', 20
      UNION ALL SELECT 5, 'Tipo', 9
      UNION ALL SELECT 6, 'Quantidade', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Seccionamento' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 60 AS Tamanho,
                  0 AS Linha, 17 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Produto', 5, 'Produto', '', 30, 0, 1, 0, 0
           UNION ALL SELECT 'Estoque', 5, 'Estoque', '', 14, 0, 32, 0, 0
           UNION ALL SELECT 'Intervalo', 5, 'Intervalo', '', 14, 0, 47, 0, 0
           UNION ALL SELECT 'Tipo', 5, 'Tipo', '', 10, 0, 62, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '', 10, 0, 73, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 141, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Seccionamento:' AS Texto, 15 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 143: the used stretches of the runs of a stock point, or the numbers left unused below the
-- highest used one; printed over the screen's own rows.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 143);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 143, 143, 'Usados em estoque', 'Números usados ou sem uso abaixo do último usado', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Seccionamento', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Seccionamento_Codigo=0001
*/
SELECT CONCAT(Seccionamento.Codigo, ''-'', Seccionamento.Nome) AS Seccionamento, Produto.Descricao AS Produto,
       '''' AS Estoque, CONCAT(MIN(Numeros.Numero), ''-'', MAX(Numeros.Numero)) AS Intervalo,
       IF(Numeros.Utilizado, ''Usado'', ''Não usado'') AS Tipo,
       CAST(MAX(Numeros.Numero) - MIN(Numeros.Numero) + 1 AS CHAR) AS Quantidade
  FROM (SELECT Produto_Id, Numero, Utilizado <> 0 AS Utilizado,
               ROW_NUMBER() OVER (PARTITION BY Produto_Id ORDER BY Numero)
               - ROW_NUMBER() OVER (PARTITION BY Produto_Id, Utilizado <> 0 ORDER BY Numero) AS Ilha
          FROM ProdutoIndividual
         WHERE Seccionamento_Id = (SELECT Id FROM Seccionamento WHERE Codigo = :Seccionamento_Codigo)
           AND Cancelado = 0 AND Destruido = 0 AND EmTransito = 0 AND Extraviado = 0) AS Numeros
  JOIN Produto ON Produto.Id = Numeros.Produto_Id
  JOIN Seccionamento ON Seccionamento.Codigo = :Seccionamento_Codigo
 GROUP BY Numeros.Produto_Id, Numeros.Utilizado, Numeros.Ilha, Seccionamento.Codigo, Seccionamento.Nome,
          Produto.Descricao
HAVING MAX(Numeros.Utilizado) = 1
 ORDER BY Numeros.Produto_Id, MIN(Numeros.Numero)', 0
FROM DUAL WHERE @novo;
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 143, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Seccionamento' AS NomeCampo, 50 AS Tamanho
      UNION ALL SELECT 2, 'Produto', 50
      UNION ALL SELECT 3, 'Estoque', 20
      UNION ALL SELECT 4, 'Intervalo', 20
      UNION ALL SELECT 5, 'Tipo', 9
      UNION ALL SELECT 6, 'Quantidade', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Seccionamento' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 60 AS Tamanho,
                  0 AS Linha, 17 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Produto', 5, 'Produto', '', 30, 0, 1, 0, 0
           UNION ALL SELECT 'Estoque', 5, 'Estoque', '', 14, 0, 32, 0, 0
           UNION ALL SELECT 'Intervalo', 5, 'Intervalo', '', 14, 0, 47, 0, 0
           UNION ALL SELECT 'Tipo', 5, 'Tipo', '', 10, 0, 62, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '', 10, 0, 73, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 143, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Seccionamento:' AS Texto, 15 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 168: one product's stock per stock point with the filters asked; printed over the screen's own
-- statement.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Codigo = 168);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 168, 168, 'Estoque por agência', 'Quantidade de um produto em cada seccionamento', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Funcionario', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Produto_Codigo=BPR
*/
SELECT '''' AS Funcionario, '''' AS Utilizado, '''' AS Cancelado, '''' AS Destruido, '''' AS EmTransito, '''' AS Extraviado,
       CONCAT(Seccionamento.Codigo, '' - '', Seccionamento.Nome) AS Seccionamento,
       CONCAT(Produto.Codigo, '' - '', Produto.Descricao) AS Produto, COUNT(*) AS Quantidade
  FROM ProdutoIndividual
  JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id AND Produto.Codigo = :Produto_Codigo
  JOIN Seccionamento ON Seccionamento.Id = ProdutoIndividual.Seccionamento_Id
 GROUP BY Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome, Produto.Codigo, Produto.Descricao
 ORDER BY Seccionamento.Nome', 0
FROM DUAL WHERE @novo;
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 168, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Funcionario' AS NomeCampo, 60 AS Tamanho
      UNION ALL SELECT 2, 'Utilizado', 10
      UNION ALL SELECT 3, 'Cancelado', 10
      UNION ALL SELECT 4, 'Destruido', 10
      UNION ALL SELECT 5, 'EmTransito', 10
      UNION ALL SELECT 6, 'Extraviado', 10
      UNION ALL SELECT 7, 'Seccionamento', 110
      UNION ALL SELECT 8, 'Produto', 130
      UNION ALL SELECT 9, 'Quantidade', 11) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Funcionario' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 60 AS Tamanho,
                  0 AS Linha, 17 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Seccionamento', 5, 'Seccionamento', '', 40, 0, 1, 0, 0
           UNION ALL SELECT 'Produto', 5, 'Produto', '', 45, 0, 42, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '#,##0', 10, 0, 88, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 168, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Funcionário:' AS Texto, 15 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 170: the yearly transfer report, from the rows on screen: the reason (or classification, the
-- mechanical subtotal, the total), the twelve months, total, mean and the two shares. Its SQL
-- only names the fields; the screen hands over its rows.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 170);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 170, 'Relatório de baldeações anual', 'Baldeações por motivo e mês', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT '''' AS Motivo, 0.0 AS Jan, 0.0 AS Fev, 0.0 AS Mar, 0.0 AS Abr, 0.0 AS Mai, 0.0 AS Jun, 0.0 AS Jul,
       0.0 AS Ago, 0.0 AS Sete, 0.0 AS Outu, 0.0 AS Nov, 0.0 AS Dez, 0.0 AS Total, 0.0 AS Media,
       0.0 AS TotalPerc, 0.0 AS MecPerc
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 170), f.NomeCampo,
       IF(b.Quebra = 5, f.Titulo, f.NomeCampo), IF(b.Quebra = 5, f.Mascara, ''), f.Tamanho,
       IF(b.Quebra = 5, 0, 999), IF(b.Quebra = 5, f.Coluna, 999), b.Quebra = 5, 0, 'C', 'S', 0, 0, 0,
       b.Quebra = 5 AND f.NomeCampo <> 'Motivo', b.Quebra
FROM (SELECT 1 AS Pos, 'Motivo' AS NomeCampo, 'Motivo' AS Titulo, '' AS Mascara, 34 AS Tamanho, 1 AS Coluna
      UNION ALL SELECT 2, 'Jan', 'Jan', '#,##0', 5, 36
      UNION ALL SELECT 3, 'Fev', 'Fev', '#,##0', 5, 42
      UNION ALL SELECT 4, 'Mar', 'Mar', '#,##0', 5, 48
      UNION ALL SELECT 5, 'Abr', 'Abr', '#,##0', 5, 54
      UNION ALL SELECT 6, 'Mai', 'Mai', '#,##0', 5, 60
      UNION ALL SELECT 7, 'Jun', 'Jun', '#,##0', 5, 66
      UNION ALL SELECT 8, 'Jul', 'Jul', '#,##0', 5, 72
      UNION ALL SELECT 9, 'Ago', 'Ago', '#,##0', 5, 78
      UNION ALL SELECT 10, 'Sete', 'Set', '#,##0', 5, 84
      UNION ALL SELECT 11, 'Outu', 'Out', '#,##0', 5, 90
      UNION ALL SELECT 12, 'Nov', 'Nov', '#,##0', 5, 96
      UNION ALL SELECT 13, 'Dez', 'Dez', '#,##0', 5, 102
      UNION ALL SELECT 14, 'Total', 'Total', '#,##0', 6, 108
      UNION ALL SELECT 15, 'Media', 'Média', '0.00', 6, 115
      UNION ALL SELECT 16, 'TotalPerc', 'Total %', '0.00', 6, 122
      UNION ALL SELECT 17, 'MecPerc', 'Mec. %', '0.00', 6, 130) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 170), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 96, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 173: the transfers by direction, from the rows on screen: date, vehicle, stop, line, reason,
-- who authorised it, the stop the vehicle came from and the departure region; the period in the
-- header from the rows' hidden Periodo.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 173);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 173, 'Baldeações por sentido', 'Baldeações com o seccionamento de saída e a região', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT '''' AS Periodo, '''' AS VeiculoBaldeado, CURRENT_DATE AS DataOperacao, '''' AS Seccionamento_Nome,
       '''' AS Linha_Descricao, '''' AS MotivoBaldeacao_Descricao, '''' AS PessoaAutorizacao_Nome,
       '''' AS OrigemViagem, '''' AS Saida
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 173), f.NomeCampo,
       IF(b.Quebra = 5, f.Titulo, f.NomeCampo), IF(b.Quebra = 5, f.Mascara, ''), f.Tamanho,
       IF(b.Quebra = 5, 0, 999), IF(b.Quebra = 5, f.Coluna, 999), b.Quebra = 5, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'DataOperacao' AS NomeCampo, 'Data' AS Titulo, 'dd/mm/yyyy' AS Mascara, 10 AS Tamanho,
             1 AS Coluna
      UNION ALL SELECT 2, 'VeiculoBaldeado', 'Veículo', '', 15, 12
      UNION ALL SELECT 3, 'Seccionamento_Nome', 'Seccionamento', '', 20, 28
      UNION ALL SELECT 4, 'Linha_Descricao', 'Linha', '', 22, 49
      UNION ALL SELECT 5, 'MotivoBaldeacao_Descricao', 'Motivo', '', 20, 72
      UNION ALL SELECT 6, 'PessoaAutorizacao_Nome', 'Autorizado por', '', 14, 93
      UNION ALL SELECT 7, 'OrigemViagem', 'Saída', '', 14, 108
      UNION ALL SELECT 8, 'Saida', 'Região', '', 12, 123
      UNION ALL SELECT 9, 'Periodo', 'Período', '', 25, 999) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 173), 'Label1', 'Relação emitida em &DATA& às &HORA&.',
       '', 40, 0, 96, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- 180: the trip statistics of one line, direction and departure time over a period: each trip's
-- planned running minutes, the minutes between its first and last typed departures, the stops
-- typed and the typed stop minutes.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 180);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 180, 180, 'Estatística de viagens', 'Tempos previstos e digitados das viagens de um horário', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Linha', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@DataSaidaInicial=2000-01-01
@DataSaidaFinal=2099-12-31
@Linha_Codigo=00100
@Horario_Sentido=Ida
@Viagem_HoraSaida=07:00
*/
SELECT CONCAT(Linha.Codigo, '' - '', Func_ViagemDescricao(Viagem.Id), '' - '', Horario.Sentido, '' '',
              TIME_FORMAT(Viagem.HoraSaida, ''%H:%i'')) AS Linha,
       Viagem.DataSaida AS Viagem_DataSaida, Viagem.VizoViagem,
       Func_ViagemTempoTotal(Viagem.Id, NULL) AS Previsto,
       TIMESTAMPDIFF(SECOND, MIN(TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida)),
                     MAX(TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida))) DIV 60 AS Realizado,
       COUNT(CarroTransito.Id) AS Digitados,
       Func_ViagemTempoParada(Viagem.Id, 0) AS Parada
  FROM Viagem
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
  LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
 WHERE Viagem.Confirmado = 1
   AND Viagem.DataSaida BETWEEN :DataSaidaInicial AND :DataSaidaFinal
   AND Linha.Codigo = :Linha_Codigo
   AND Horario.Sentido = :Horario_Sentido
   AND Viagem.HoraSaida = :Viagem_HoraSaida
 GROUP BY Viagem.Id
 ORDER BY Viagem.DataSaida', 0
FROM DUAL WHERE @novo;
INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 180, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Linha' AS NomeCampo, 80 AS Tamanho
      UNION ALL SELECT 2, 'Viagem_DataSaida', 10
      UNION ALL SELECT 3, 'VizoViagem', 8
      UNION ALL SELECT 4, 'Previsto', 8
      UNION ALL SELECT 5, 'Realizado', 8
      UNION ALL SELECT 6, 'Digitados', 8
      UNION ALL SELECT 7, 'Parada', 8) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Linha' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 80 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Viagem_DataSaida', 5, 'Data saída', 'dd/mm/yyyy', 10, 0, 1, 0, 0
           UNION ALL SELECT 'VizoViagem', 5, 'Mapa', '#####0', 8, 0, 14, 0, 0
           UNION ALL SELECT 'Previsto', 5, 'Prev/min', '#,##0', 10, 0, 24, 0, 1
           UNION ALL SELECT 'Realizado', 5, 'Real/min', '#,##0', 10, 0, 36, 0, 1
           UNION ALL SELECT 'Digitados', 5, 'Digitações', '#,##0', 10, 0, 48, 0, 1
           UNION ALL SELECT 'Parada', 5, 'Parada/min', '#,##0', 10, 0, 60, 0, 1) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 180, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Horário:' AS Texto, 9 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 69: one typed RMD ("Digitação de RMD" > "Relatórios" > "Este RMD"): its number, date, line type
-- and company above its ranges, normal and cancelled, with the count of each range.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 69);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 69, 69, 'RMD digitado', 'Faixas de bilhetes do RMD', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'RMD', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Id=1
*/
SELECT CONCAT(''RMD '', COALESCE(RMDTmp.Numero, ''''), '' de '', DATE_FORMAT(RMDTmp.DataEmissao, ''%d/%m/%Y''),
              '' - '', COALESCE(RMDTmp.TipoLinha, ''''), '' - '', COALESCE(PessoaEmpresa.Codigo, ''''), '' '',
              COALESCE(Pessoa.NomeUsual, '''')) AS RMD,
       Item.Modelo, Item.Serie, Item.Inicial, Item.Final, Item.Final - Item.Inicial + 1 AS Quantidade, Item.Situacao
  FROM RMDTmp
  JOIN RMDTmpItem Item ON Item.RMDTmp_Id = RMDTmp.Id
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = RMDTmp.Pessoa_Id_Empresa
  LEFT JOIN Pessoa ON Pessoa.Id = RMDTmp.Pessoa_Id_Empresa
 WHERE RMDTmp.Id = :Id
 ORDER BY Item.Situacao, Item.Modelo, Item.Serie, Item.Inicial', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 69, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, COALESCE(p.Totalizar, 0), 'C', 'S',
       COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'RMD' AS NomeCampo, 150 AS Tamanho
      UNION ALL SELECT 2, 'Modelo', 11
      UNION ALL SELECT 3, 'Serie', 5
      UNION ALL SELECT 4, 'Inicial', 11
      UNION ALL SELECT 5, 'Final', 11
      UNION ALL SELECT 6, 'Quantidade', 11
      UNION ALL SELECT 7, 'Situacao', 10) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'RMD' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 100 AS Tamanho,
                  0 AS Linha, 1 AS Coluna, 1 AS Negrito, 0 AS Totalizar
           UNION ALL SELECT 'Modelo', 5, 'Modelo', '', 11, 0, 1, 0, 0
           UNION ALL SELECT 'Serie', 5, 'Série', '', 5, 0, 14, 0, 0
           UNION ALL SELECT 'Inicial', 5, 'Inicial', '0', 11, 0, 21, 0, 0
           UNION ALL SELECT 'Final', 5, 'Final', '0', 11, 0, 34, 0, 0
           UNION ALL SELECT 'Quantidade', 5, 'Quantidade', '#,##0', 10, 0, 47, 0, 1
           UNION ALL SELECT 'Situacao', 5, 'Situação', '', 10, 0, 60, 0, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 69, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Relação emitida em &DATA& às &HORA&.' AS Texto, 40 AS Tamanho, 1 AS Coluna,
             0 AS Negrito, 1 AS Italico, 4 AS Quebra) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 110: the typed RMDs of a period by company ("Digitação de RMD" > "Relatórios" > "Vários RMD's"):
-- date, number, line type, agency, accounting value, base, rate and ICMS, limited by the state,
-- line type, agency and company given (each left out when the user leaves it open), and a total
-- line per company when the user asks for the totals.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 110);

INSERT INTO qbx.GeraLst (Numero, Codigo, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 110, 110, 'RMDs digitados', 'RMDs digitados por empresa', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'Empresa', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@DataInicial=
@DataFinal=
@UF_Emitente=
@TipoLinha=
@Agencia_Codigo=
@Empresa_Codigo=
@MostrarTotal=
*/
SELECT Empresa, Ordem, DataEmissao, Numero, TipoLinha, Agencia, ValorContabil, BaseCalculo, Aliquota, ICMS
  FROM (SELECT CONCAT(COALESCE(PessoaEmpresa.Codigo, ''''), '' - '', COALESCE(Pessoa.NomeUsual, '''')) AS Empresa,
               0 AS Ordem, RMDTmp.DataEmissao, RMDTmp.Numero, RMDTmp.TipoLinha, Agencia.Codigo AS Agencia,
               RMDTmp.ValorContabil, RMDTmp.BaseCalculo, RMDTmp.Aliquota,
               ROUND(RMDTmp.BaseCalculo * RMDTmp.Aliquota / 100, 2) AS ICMS
          FROM RMDTmp
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = RMDTmp.Pessoa_Id_Empresa
          LEFT JOIN Pessoa ON Pessoa.Id = RMDTmp.Pessoa_Id_Empresa
          LEFT JOIN Seccionamento Agencia ON Agencia.Id = RMDTmp.Seccionamento_Id
          LEFT JOIN Localidade ON Localidade.Id = Agencia.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
         WHERE (:DataInicial IS NULL OR RMDTmp.DataEmissao >= :DataInicial)
           AND (:DataFinal IS NULL OR RMDTmp.DataEmissao <= :DataFinal)
           AND (:UF_Emitente IS NULL OR UF.Sigla = :UF_Emitente)
           AND (:TipoLinha IS NULL OR RMDTmp.TipoLinha = :TipoLinha)
           AND (:Agencia_Codigo IS NULL OR Agencia.Codigo = :Agencia_Codigo)
           AND (:Empresa_Codigo IS NULL OR PessoaEmpresa.Codigo = :Empresa_Codigo)) AS Linha
UNION ALL
SELECT Empresa, 1, NULL, ''TOTAL'', NULL, NULL, SUM(ValorContabil), SUM(BaseCalculo), NULL, SUM(ICMS)
  FROM (SELECT CONCAT(COALESCE(PessoaEmpresa.Codigo, ''''), '' - '', COALESCE(Pessoa.NomeUsual, '''')) AS Empresa,
               RMDTmp.ValorContabil, RMDTmp.BaseCalculo, ROUND(RMDTmp.BaseCalculo * RMDTmp.Aliquota / 100, 2) AS ICMS
          FROM RMDTmp
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = RMDTmp.Pessoa_Id_Empresa
          LEFT JOIN Pessoa ON Pessoa.Id = RMDTmp.Pessoa_Id_Empresa
          LEFT JOIN Seccionamento Agencia ON Agencia.Id = RMDTmp.Seccionamento_Id
          LEFT JOIN Localidade ON Localidade.Id = Agencia.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
         WHERE :MostrarTotal = 1
           AND (:DataInicial IS NULL OR RMDTmp.DataEmissao >= :DataInicial)
           AND (:DataFinal IS NULL OR RMDTmp.DataEmissao <= :DataFinal)
           AND (:UF_Emitente IS NULL OR UF.Sigla = :UF_Emitente)
           AND (:TipoLinha IS NULL OR RMDTmp.TipoLinha = :TipoLinha)
           AND (:Agencia_Codigo IS NULL OR Agencia.Codigo = :Agencia_Codigo)
           AND (:Empresa_Codigo IS NULL OR PessoaEmpresa.Codigo = :Empresa_Codigo)) AS Soma
 GROUP BY Empresa
 ORDER BY Empresa, Ordem, DataEmissao, Numero', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 110, f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, 0, 'C', 'S', COALESCE(p.Negrito, 0), 0,
       0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Empresa' AS NomeCampo, 150 AS Tamanho
      UNION ALL SELECT 2, 'Ordem', 1
      UNION ALL SELECT 3, 'DataEmissao', 10
      UNION ALL SELECT 4, 'Numero', 50
      UNION ALL SELECT 5, 'TipoLinha', 10
      UNION ALL SELECT 6, 'Agencia', 10
      UNION ALL SELECT 7, 'ValorContabil', 14
      UNION ALL SELECT 8, 'BaseCalculo', 14
      UNION ALL SELECT 9, 'Aliquota', 8
      UNION ALL SELECT 10, 'ICMS', 14) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'Empresa' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 70 AS Tamanho,
                  0 AS Linha, 10 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'DataEmissao', 5, 'Emissão', 'dd/mm/yyyy', 10, 0, 1, 0
           UNION ALL SELECT 'Numero', 5, 'Número', '', 20, 0, 13, 0
           UNION ALL SELECT 'TipoLinha', 5, 'Tipo', '', 10, 0, 35, 0
           UNION ALL SELECT 'Agencia', 5, 'Agência', '', 7, 0, 47, 0
           UNION ALL SELECT 'ValorContabil', 5, 'Valor contábil', '#,##0.00', 14, 0, 56, 0
           UNION ALL SELECT 'BaseCalculo', 5, 'Base cálculo', '#,##0.00', 14, 0, 72, 0
           UNION ALL SELECT 'Aliquota', 5, 'Alíquota', '#,##0.00', 8, 0, 88, 0
           UNION ALL SELECT 'ICMS', 5, 'ICMS', '#,##0.00', 14, 0, 98, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT 110, l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Empresa:' AS Texto, 9 AS Tamanho, 1 AS Coluna, 1 AS Negrito, 0 AS Italico,
             1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 171: the courtesy special trips ("Relatório de viagens especiais cortesia"): each trip of a
-- courtesy charter contract with its contract, situation, issuing agency, client and who
-- authorised the courtesy, limited by the situation, the trip dates and the agency the dialog
-- passes (each one left out when the user leaves it open).
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 171);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 171, 'Viagens especiais cortesia', 'Viagens especiais cortesia por situação do contrato', 6, 1, 3, 1, 1,
    1, 1, 1, 136, 'StatusContrato', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@Situacao=
@DataIni=
@DataFim=
@Agencia=
*/
SELECT Contrato.StatusContrato, Contrato.Numero, Contrato.Emissao, Agencia.Codigo AS Agencia_Codigo,
       Agencia.Nome AS Agencia_Nome, Cliente.Nome AS Cliente_Nome, Autorizou.Nome AS Autorizou_Nome,
       Viagens.DataViagem, Viagens.HoraSaida, Viagens.DescricaoOrigem, Viagens.DescricaoDestino, Viagens.KmTotal,
       Viagens.Valor
  FROM Contrato
  JOIN ViagemEspecial ON ViagemEspecial.Contrato_Id = Contrato.Id AND ViagemEspecial.eCortesia = 1
  JOIN ViagemEspecialViagens Viagens ON Viagens.ViagemEspecial_Id = ViagemEspecial.Id
  LEFT JOIN Seccionamento Agencia ON Agencia.Id = Contrato.Seccionamento_Id_Responsavel
  LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  LEFT JOIN Pessoa Autorizou ON Autorizou.Id = ViagemEspecial.Pessoa_Id_AutorizouCortesia
 WHERE Contrato.TipoContrato = ''Viagem Especial''
   AND (:Situacao IS NULL OR Contrato.StatusContrato = :Situacao)
   AND (:DataIni IS NULL OR Viagens.DataViagem >= :DataIni)
   AND (:DataFim IS NULL OR Viagens.DataViagem <= :DataFim)
   AND (:Agencia IS NULL OR Agencia.Codigo = :Agencia)
 ORDER BY Contrato.StatusContrato, Viagens.DataViagem, Contrato.Numero', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 171), f.NomeCampo, COALESCE(p.Titulo, f.NomeCampo), COALESCE(p.Mascara, ''), COALESCE(p.Tamanho, f.Tamanho),
       COALESCE(p.Linha, 999), COALESCE(p.Coluna, 999), p.Linha IS NOT NULL, f.NomeCampo = 'Valor' AND b.Quebra = 5,
       'C', 'S', COALESCE(p.Negrito, 0), 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'StatusContrato' AS NomeCampo, 20 AS Tamanho
      UNION ALL SELECT 2, 'Numero', 10
      UNION ALL SELECT 3, 'Emissao', 10
      UNION ALL SELECT 4, 'Agencia_Codigo', 4
      UNION ALL SELECT 5, 'Agencia_Nome', 30
      UNION ALL SELECT 6, 'Cliente_Nome', 30
      UNION ALL SELECT 7, 'Autorizou_Nome', 20
      UNION ALL SELECT 8, 'DataViagem', 10
      UNION ALL SELECT 9, 'HoraSaida', 5
      UNION ALL SELECT 10, 'DescricaoOrigem', 18
      UNION ALL SELECT 11, 'DescricaoDestino', 18
      UNION ALL SELECT 12, 'KmTotal', 7
      UNION ALL SELECT 13, 'Valor', 12) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
LEFT JOIN (SELECT 'StatusContrato' AS NomeCampo, 1 AS Quebra, NULL AS Titulo, '' AS Mascara, 20 AS Tamanho,
                  0 AS Linha, 12 AS Coluna, 1 AS Negrito
           UNION ALL SELECT 'Numero', 5, 'Contrato', '', 8, 0, 1, 0
           UNION ALL SELECT 'Emissao', 5, 'Emissão', 'dd/mm/yyyy', 10, 0, 10, 0
           UNION ALL SELECT 'Agencia_Nome', 5, 'Agência', '', 18, 0, 21, 0
           UNION ALL SELECT 'Cliente_Nome', 5, 'Cliente', '', 22, 0, 40, 0
           UNION ALL SELECT 'Autorizou_Nome', 5, 'Autorizado por', '', 16, 0, 63, 0
           UNION ALL SELECT 'DataViagem', 5, 'Viagem', 'dd/mm/yyyy', 10, 0, 80, 0
           UNION ALL SELECT 'DescricaoOrigem', 5, 'Origem', '', 14, 0, 91, 0
           UNION ALL SELECT 'DescricaoDestino', 5, 'Destino', '', 14, 0, 106, 0
           UNION ALL SELECT 'Valor', 5, 'Valor', '#,##0.00', 12, 0, 122, 0) AS p
       ON p.NomeCampo = f.NomeCampo AND p.Quebra = b.Quebra
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 171), l.NomeCampo, l.Texto, '', l.Tamanho, 0, l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Situação:' AS Texto, 10 AS Tamanho, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 182: the pass trips ("Relatório de passes com viagem realizada"), from the rows on screen: the
-- institution headings, the beneficiaries' tickets with document, pass, dates, itinerary, ticket
-- and value, the count and total rows, in the screen's order.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 182);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 182, 'Passes com viagem realizada', 'Passagens de passes por instituição e beneficiário',
    6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT '''' AS Descricao, '''' AS Beneficiario_Documento, '''' AS Beneficiario_PasseNumero,
       '''' AS Beneficiario_PasseTipo, CURRENT_DATE AS Passagem_DataVenda, CURRENT_DATE AS Passagem_DataViagem,
       '''' AS Itinerario, '''' AS Passagem, 0.0 AS Total
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 182), f.NomeCampo, IF(b.Quebra = 5, f.Titulo, f.NomeCampo), IF(b.Quebra = 5, f.Mascara, ''), f.Tamanho,
       IF(b.Quebra = 5, 0, 999), IF(b.Quebra = 5, f.Coluna, 999), b.Quebra = 5, 0, 'C', 'S', 0, 0, 0, 0, b.Quebra
FROM (SELECT 1 AS Pos, 'Descricao' AS NomeCampo, 'Descrição' AS Titulo, '' AS Mascara, 30 AS Tamanho, 1 AS Coluna
      UNION ALL SELECT 2, 'Beneficiario_Documento', 'Documento', '', 14, 32
      UNION ALL SELECT 3, 'Beneficiario_PasseNumero', 'Passe', '', 8, 47
      UNION ALL SELECT 4, 'Passagem_DataVenda', 'Venda', 'dd/mm/yyyy', 10, 56
      UNION ALL SELECT 5, 'Passagem_DataViagem', 'Viagem', 'dd/mm/yyyy', 10, 67
      UNION ALL SELECT 6, 'Itinerario', 'Itinerário', '', 30, 78
      UNION ALL SELECT 7, 'Passagem', 'Passagem', '', 17, 109
      UNION ALL SELECT 8, 'Total', 'Total', '#,##0.00', 10, 127
      UNION ALL SELECT 9, 'Beneficiario_PasseTipo', 'Tipo', '', 10, 999) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 182), 'Label1', 'Relação emitida em &DATA& às &HORA&.', '', 40, 0, 96, 1, 0, 'L', 'S', 0, 1, 0, 0, 4
FROM DUAL WHERE @novo;

-- ---------------------------------------------------------------------------------------------
-- The booked-ticket reports, printed from the rows of their screens (their statements only give
-- the designer the columns) except 124, which selects its elderly tickets itself from the period
-- and agency handed over. Personal documents and birth dates stay off the prints: the screens show
-- them only to the holder of the right.
-- ---------------------------------------------------------------------------------------------
-- 121: the booked tickets of the list ("Passagens" of "Relatório de passagens marcadas" and of its
-- regulatory twin), one group per break value: ticket, seat, boarding and alighting, sale and travel
-- dates, type and situation, fare, toll, boarding fee, discounts and the total paid, summed per group
-- and in all.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 121);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 121, 'Relatório de passagens marcadas', 'Passagens por quebra', 6, 1, 3, 1, 2,
    1, 1, 1, 136, 'Quebra', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'SELECT '''' AS Quebra, '''' AS Codigo, '''' AS Modelo, '''' AS Serie, '''' AS Bilhete, '''' AS AgenciaEmitente,
       '''' AS Poltrona, '''' AS SeccEmbarque, '''' AS SeccDesembarque, CURRENT_DATE AS DataVenda,
       CURRENT_DATE AS DataViagem, CURRENT_TIME AS HoraViagem, '''' AS TipoBilhete, '''' AS SituacaoBilhete,
       0.0 AS Tarifa, 0.0 AS Pedagio, 0.0 AS TaxaDeEmbarque, 0.0 AS Descontos, 0.0 AS TotalPago
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 121), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Quebra' AS NomeCampo, 65 AS Tamanho, 1 AS Banda, NULL AS Titulo, '' AS Mascara,
             65 AS Largura, 0 AS Linha, 1 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'Codigo', 5, 0, NULL, '', 5, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'Modelo', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'Serie', 5, 0, NULL, '', 5, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 5, 'Bilhete', 10, 5, 'Bilhete', '', 10, 0, 1, 0, 'S', 0, 0
      UNION ALL SELECT 6, 'AgenciaEmitente', 65, 0, NULL, '', 65, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 7, 'Poltrona', 5, 5, 'Pol', '', 3, 0, 12, 0, 'S', 0, 0
      UNION ALL SELECT 8, 'SeccEmbarque', 65, 5, 'Embarque', '', 19, 0, 16, 0, 'S', 0, 0
      UNION ALL SELECT 9, 'SeccDesembarque', 65, 5, 'Desembarque', '', 19, 0, 36, 0, 'S', 0, 0
      UNION ALL SELECT 10, 'DataVenda', 10, 5, 'Venda', 'dd/mm/yyyy', 10, 0, 56, 0, 'S', 0, 0
      UNION ALL SELECT 11, 'DataViagem', 10, 5, 'Viagem', 'dd/mm/yyyy', 10, 0, 67, 0, 'S', 0, 0
      UNION ALL SELECT 12, 'HoraViagem', 5, 5, 'Hora', 'hh:nn', 5, 0, 78, 0, 'S', 0, 0
      UNION ALL SELECT 13, 'TipoBilhete', 2, 5, 'Tp', '', 2, 0, 84, 0, 'S', 0, 0
      UNION ALL SELECT 14, 'SituacaoBilhete', 1, 5, 'S', '', 1, 0, 87, 0, 'S', 0, 0
      UNION ALL SELECT 15, 'Tarifa', 12, 5, 'Tarifa', '#,##0.00', 10, 0, 89, 1, 'S', 0, 1
      UNION ALL SELECT 16, 'Pedagio', 12, 5, 'Pedágio', '#,##0.00', 7, 0, 100, 2, 'S', 0, 1
      UNION ALL SELECT 17, 'TaxaDeEmbarque', 12, 5, 'Taxa', '#,##0.00', 7, 0, 109, 3, 'S', 0, 1
      UNION ALL SELECT 18, 'Descontos', 12, 5, 'Desc.', '#,##0.00', 7, 0, 118, 4, 'S', 0, 1
      UNION ALL SELECT 19, 'TotalPago', 12, 5, 'Total', '#,##0.00', 9, 0, 127, 5, 'S', 0, 1) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 121), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Relação emitida em &DATA& às &HORA&.' AS Texto, 40 AS Tamanho, 0 AS Linha, 1 AS Coluna, 0 AS Negrito,
             1 AS Italico, 4 AS Quebra) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- A layout 121 stored with its first geometry (the total past the form's last column, the totals
-- line's amounts touching) takes the one above, when none of its twelve fields was moved since.
SET @codigo = (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 121);
DROP TEMPORARY TABLE IF EXISTS qbx.DemoGeometria121;
CREATE TEMPORARY TABLE qbx.DemoGeometria121 AS
SELECT 'SeccEmbarque' AS NomeCampo, 22 AS TamanhoAntigo, 16 AS ColunaAntiga, 19 AS Tamanho, 16 AS Coluna
UNION ALL SELECT 'SeccDesembarque', 22, 39, 19, 36 UNION ALL SELECT 'DataVenda', 10, 62, 10, 56
UNION ALL SELECT 'DataViagem', 10, 73, 10, 67 UNION ALL SELECT 'HoraViagem', 5, 84, 5, 78
UNION ALL SELECT 'TipoBilhete', 2, 90, 2, 84 UNION ALL SELECT 'SituacaoBilhete', 1, 93, 1, 87
UNION ALL SELECT 'Tarifa', 9, 95, 10, 89 UNION ALL SELECT 'Pedagio', 7, 105, 7, 100
UNION ALL SELECT 'TaxaDeEmbarque', 7, 113, 7, 109 UNION ALL SELECT 'Descontos', 7, 121, 7, 118
UNION ALL SELECT 'TotalPago', 8, 129, 9, 127;
SET @antiga = (SELECT COUNT(*) FROM qbx.GeraDet d JOIN qbx.DemoGeometria121 g ON g.NomeCampo = d.NomeCampo
               WHERE d.Relatorio = @codigo AND d.Quebra = 5 AND d.Imprimir = 1 AND d.SizeCampo = g.TamanhoAntigo
                 AND d.Coluna = g.ColunaAntiga) = 12;
UPDATE qbx.GeraDet d JOIN qbx.DemoGeometria121 g ON g.NomeCampo = d.NomeCampo
   SET d.SizeCampo = g.Tamanho, d.Coluna = g.Coluna
 WHERE @antiga AND d.Relatorio = @codigo AND d.Quebra = 5;
DROP TEMPORARY TABLE qbx.DemoGeometria121;

-- ---------------------------------------------------------------------------------------------
-- 124: the elderly tickets sold in a period ("Relatório de passagens de idosos"), by issuing
-- agency, of one agency when the screen gives its code: ticket, sale date, passenger, line,
-- stretch, trip, free or discounted, and the fare, counted and summed per agency and in all.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 124);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 124, 'Relatório de passagens de idosos', 'Passagens de idosos por agência emitente', 6, 1, 3, 1, 2,
    1, 1, 1, 136, 'Agencia', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'/*
@DataInicial=
@DataFinal=
@Agencia_Codigo=
*/
SELECT CONCAT(P.CodAgExt, '' - '', IFNULL(Emitente.Nome, '''')) AS Agencia, P.Bilhete, P.Venda,
       UPPER(P.NomePass) AS NomePass, P.CodLin,
       CONCAT(IFNULL(SEmb.Nome, ''''), '' X '', IFNULL(SDes.Nome, '''')) AS Trecho, P.Viagem, P.HorPart,
       IF(IFNULL(P.Tarifa, 0) = 0, ''Gratuito'', ''Desconto'') AS Beneficio, IFNULL(P.Tarifa, 0) AS Tarifa
  FROM RoDaz.MVDQA50 AS P FORCE INDEX (Venda)
  LEFT JOIN Seccionamento AS Emitente ON Emitente.Codigo = P.CodAgExt
  LEFT JOIN Seccionamento AS SEmb ON SEmb.Codigo = IFNULL(NULLIF(P.CodEmb, ''''), P.CodOrig)
  LEFT JOIN Seccionamento AS SDes ON SDes.Codigo = IFNULL(NULLIF(P.Desemb, ''''), P.CodDes)
 WHERE P.Venda >= :DataInicial AND P.Venda <= :DataFinal
   AND (:Agencia_Codigo IS NULL OR P.CodAgExt = :Agencia_Codigo)
   AND P.TipoBilh = ''11'' AND P.SitBilh = ''N''
 ORDER BY P.CodAgExt, P.Venda, P.Bilhete', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 124), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Agencia' AS NomeCampo, 80 AS Tamanho, 1 AS Banda, NULL AS Titulo, '' AS Mascara,
             60 AS Largura, 0 AS Linha, 11 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'Bilhete', 10, 5, 'Bilhete', '', 10, 0, 1, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'Venda', 10, 5, 'Venda', 'dd/mm/yyyy', 10, 0, 12, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'NomePass', 65, 5, 'Passageiro', '', 30, 0, 23, 0, 'S', 0, 0
      UNION ALL SELECT 5, 'CodLin', 5, 5, 'Linha', '', 5, 0, 54, 0, 'S', 0, 0
      UNION ALL SELECT 6, 'Trecho', 65, 5, 'Trecho', '', 34, 0, 60, 0, 'S', 0, 0
      UNION ALL SELECT 7, 'Viagem', 10, 5, 'Viagem', 'dd/mm/yyyy', 10, 0, 95, 0, 'S', 0, 0
      UNION ALL SELECT 8, 'HorPart', 5, 5, 'Hora', 'hh:nn', 5, 0, 106, 0, 'S', 0, 0
      UNION ALL SELECT 9, 'Beneficio', 8, 5, 'Benefício', '', 8, 0, 112, 0, 'S', 0, 0
      UNION ALL SELECT 10, 'Tarifa', 12, 5, 'Tarifa', '#,##0.00', 10, 0, 123, 1, 'S', 0, 1) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 124), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Agência:' AS Texto, 8 AS Tamanho, 0 AS Linha, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 0, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 127: the discounted tickets of a sales period ("Relatório de passagem com desconto"): sale date,
-- ticket, line, boarding and alighting, type, issuing agency and agent, the normal fare, the
-- discount and the final fare, summed; the period heads the list.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 127);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 127, 'Passagens com desconto', 'Relatório de passagem com desconto', 6, 1, 3, 1, 2,
    1, 1, 1, 136, 'Periodo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'SELECT '''' AS Periodo, CURRENT_DATE AS Venda, '''' AS TipoBilh, '''' AS SitBilh, '''' AS CodOrig, '''' AS CodDes,
       '''' AS CodEmb, '''' AS Desemb, '''' AS Categ, '''' AS CodLin, '''' AS Codigo, '''' AS Modelo, '''' AS Serie,
       '''' AS Bilhete, 0.0 AS TarifaNormal, 0.0 AS ValorDesconto, 0.0 AS TarifaFinal, 0.0 AS Diferenca,
       '''' AS AgenciaEmitente, '''' AS AgenteEmitente, 0 AS NumeroRecibo
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 127), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Periodo' AS NomeCampo, 30 AS Tamanho, 1 AS Banda, NULL AS Titulo, '' AS Mascara,
             30 AS Largura, 0 AS Linha, 11 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'Venda', 10, 5, 'Venda', 'dd/mm/yyyy', 10, 0, 1, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'TipoBilh', 2, 5, 'Tp', '', 2, 0, 39, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'SitBilh', 1, 0, NULL, '', 1, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 5, 'CodOrig', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 6, 'CodDes', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 7, 'CodEmb', 10, 5, 'Emb.', '', 4, 0, 29, 0, 'S', 0, 0
      UNION ALL SELECT 8, 'Desemb', 10, 5, 'Des.', '', 4, 0, 34, 0, 'S', 0, 0
      UNION ALL SELECT 9, 'Categ', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 10, 'CodLin', 5, 5, 'Linha', '', 5, 0, 23, 4, 'C', 0, 0
      UNION ALL SELECT 11, 'Codigo', 5, 0, NULL, '', 5, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 12, 'Modelo', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 13, 'Serie', 5, 0, NULL, '', 5, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 14, 'Bilhete', 10, 5, 'Bilhete', '', 10, 0, 12, 0, 'S', 0, 0
      UNION ALL SELECT 15, 'TarifaNormal', 12, 5, 'Normal', '#,##0.00', 10, 0, 102, 1, 'S', 0, 1
      UNION ALL SELECT 16, 'ValorDesconto', 12, 5, 'Desconto', '#,##0.00', 10, 0, 113, 2, 'S', 0, 1
      UNION ALL SELECT 17, 'TarifaFinal', 12, 5, 'Final', '#,##0.00', 10, 0, 124, 3, 'S', 0, 1
      UNION ALL SELECT 18, 'Diferenca', 12, 0, NULL, '', 12, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 19, 'AgenciaEmitente', 65, 5, 'Agência', '', 30, 0, 42, 0, 'S', 0, 0
      UNION ALL SELECT 20, 'AgenteEmitente', 65, 5, 'Agente', '', 28, 0, 73, 0, 'S', 0, 0
      UNION ALL SELECT 21, 'NumeroRecibo', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 127), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Período:' AS Texto, 8 AS Tamanho, 0 AS Linha, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 0, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 152: the elderly tickets per issuing agency ("Relatório de idoso por agência" of the "Idosos"
-- page): the agency, the line type and direction, how many and their value, summed.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 152);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 152, 'Idosos por agência', 'Passagens de idosos por agência emitente', 6, 1, 1, 1, 1,
    1, 1, 1, 80, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT 1 AS Quebra, '''' AS Linha_Tipo, '''' AS Viagem_Sentido, '''' AS Agencia, 0 AS QtdPassagem,
       0.0 AS TotalPassagem
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 152), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Quebra' AS NomeCampo, 5 AS Tamanho, 0 AS Banda, NULL AS Titulo, '' AS Mascara,
             5 AS Largura, 0 AS Linha, 999 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'Linha_Tipo', 15, 5, 'Tipo linha', '', 10, 0, 43, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'Viagem_Sentido', 15, 5, 'Sentido', '', 7, 0, 55, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'Agencia', 65, 5, 'Agência', '', 40, 0, 1, 0, 'S', 0, 0
      UNION ALL SELECT 5, 'QtdPassagem', 10, 5, 'Qtd.', '#,##0', 5, 0, 63, 1, 'S', 0, 1
      UNION ALL SELECT 6, 'TotalPassagem', 12, 5, 'Total', '#,##0.00', 11, 0, 69, 2, 'S', 0, 1) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 152), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Relação emitida em &DATA& às &HORA&.' AS Texto, 40 AS Tamanho, 0 AS Linha, 1 AS Coluna, 0 AS Negrito,
             1 AS Italico, 4 AS Quebra) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 155: the elderly tickets of the "Idosos" page ("Relatório de idoso"): agency, passenger, ticket,
-- issue, stretch and trip, the fare paid and the real fare, counted and summed.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 155);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 155, 'Relatório de idoso', 'Passagens de idosos', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT '''' AS AgenciaEmitente_Nome, '''' AS NomePass, '''' AS Empresa, '''' AS Modelo, '''' AS Serie, '''' AS Bilhete,
       CURRENT_DATE AS DataEmissao, '''' AS Linha, '''' AS Origem, '''' AS Destino, CURRENT_DATE AS DataViagem,
       CURRENT_TIME AS HoraViagem, CURRENT_TIME AS HoraInicio, 0.0 AS TarifaPaga, 0.0 AS TarifaReal
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 155), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'AgenciaEmitente_Nome' AS NomeCampo, 35 AS Tamanho, 5 AS Banda, 'Agência' AS Titulo, '' AS Mascara,
             20 AS Largura, 0 AS Linha, 1 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'NomePass', 30, 5, 'Passageiro', '', 28, 0, 22, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'Empresa', 5, 0, NULL, '', 5, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'Modelo', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 5, 'Serie', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 6, 'Bilhete', 10, 5, 'Bilhete', '', 10, 0, 51, 3, 'C', 0, 0
      UNION ALL SELECT 7, 'DataEmissao', 10, 5, 'Emissão', 'dd/mm/yyyy', 10, 0, 62, 0, 'S', 0, 0
      UNION ALL SELECT 8, 'Linha', 30, 0, NULL, '', 30, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 9, 'Origem', 30, 5, 'Origem', '', 14, 0, 73, 0, 'S', 0, 0
      UNION ALL SELECT 10, 'Destino', 30, 5, 'Destino', '', 13, 0, 88, 0, 'S', 0, 0
      UNION ALL SELECT 11, 'DataViagem', 10, 5, 'Viagem', 'dd/mm/yyyy', 10, 0, 102, 0, 'S', 0, 0
      UNION ALL SELECT 12, 'HoraViagem', 5, 5, 'Hora', 'hh:nn', 5, 0, 113, 0, 'S', 0, 0
      UNION ALL SELECT 13, 'HoraInicio', 5, 0, NULL, '', 5, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 14, 'TarifaPaga', 12, 5, 'Paga', '#,##0.00', 8, 0, 119, 1, 'S', 0, 1
      UNION ALL SELECT 15, 'TarifaReal', 12, 5, 'Real', '#,##0.00', 8, 0, 128, 2, 'S', 0, 1) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 155), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Relação emitida em &DATA& às &HORA&.' AS Texto, 40 AS Tamanho, 0 AS Linha, 1 AS Coluna, 0 AS Negrito,
             1 AS Italico, 4 AS Quebra) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 164: the disabled passengers' tickets of the "Deficientes" page: agency, passenger, the help
-- needed at boarding, ticket, stretch and trip, and the real fare, counted and summed.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 164);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 164, 'Relatório de deficientes', 'Passagens de deficientes', 6, 1, 3, 1, 1,
    1, 1, 1, 136, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT '''' AS AgenciaEmitente_Nome, '''' AS NomePass, '''' AS Empresa, '''' AS NecessidadeDeAuxilioNoEmbarque,
       '''' AS TipoDeAuxilioNoEmbarque, '''' AS Modelo, '''' AS Serie, '''' AS Bilhete, '''' AS NomeEmpresa,
       CURRENT_DATE AS DataEmissao, '''' AS Linha, '''' AS Origem, '''' AS Destino, CURRENT_DATE AS DataViagem,
       CURRENT_TIME AS HoraViagem, CURRENT_TIME AS HoraInicio, 0.0 AS TarifaPaga, 0.0 AS TarifaReal,
       0.0 AS Seguro
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 164), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'AgenciaEmitente_Nome' AS NomeCampo, 35 AS Tamanho, 5 AS Banda, 'Agência' AS Titulo, '' AS Mascara,
             20 AS Largura, 0 AS Linha, 1 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'NomePass', 30, 5, 'Passageiro', '', 28, 0, 22, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'Empresa', 5, 0, NULL, '', 5, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'NecessidadeDeAuxilioNoEmbarque', 3, 5, 'Aux', '', 3, 0, 51, 0, 'S', 0, 0
      UNION ALL SELECT 5, 'TipoDeAuxilioNoEmbarque', 10, 5, 'Auxílio', '', 10, 0, 55, 0, 'S', 0, 0
      UNION ALL SELECT 6, 'Modelo', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 7, 'Serie', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 8, 'Bilhete', 10, 5, 'Bilhete', '', 10, 0, 66, 2, 'C', 0, 0
      UNION ALL SELECT 9, 'NomeEmpresa', 80, 0, NULL, '', 80, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 10, 'DataEmissao', 10, 0, NULL, '', 10, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 11, 'Linha', 30, 0, NULL, '', 30, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 12, 'Origem', 30, 5, 'Origem', '', 14, 0, 77, 0, 'S', 0, 0
      UNION ALL SELECT 13, 'Destino', 30, 5, 'Destino', '', 14, 0, 92, 0, 'S', 0, 0
      UNION ALL SELECT 14, 'DataViagem', 10, 5, 'Viagem', 'dd/mm/yyyy', 10, 0, 107, 0, 'S', 0, 0
      UNION ALL SELECT 15, 'HoraViagem', 5, 5, 'Hora', 'hh:nn', 5, 0, 118, 0, 'S', 0, 0
      UNION ALL SELECT 16, 'HoraInicio', 5, 0, NULL, '', 5, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 17, 'TarifaPaga', 12, 0, NULL, '', 12, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 18, 'TarifaReal', 12, 5, 'Real', '#,##0.00', 9, 0, 124, 1, 'S', 0, 1
      UNION ALL SELECT 19, 'Seguro', 12, 0, NULL, '', 12, 0, 999, 0, 'S', 0, 0) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 164), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Relação emitida em &DATA& às &HORA&.' AS Texto, 40 AS Tamanho, 0 AS Linha, 1 AS Coluna, 0 AS Negrito,
             1 AS Italico, 4 AS Quebra) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 169: the tickets between two states by alighting section ("Relatório de passagem por estados"):
-- the period, the states, line and departure time at the head, then how many tickets alighted at
-- each section and their value, summed.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 169);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 169, 'Passagens por estados', 'Passagens por seccionamento de desembarque', 6, 1, 1, 1, 4,
    1, 1, 1, 80, 'Periodo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'SELECT '''' AS Periodo, '''' AS Linha_Descricao, '''' AS HorarioInicial, '''' AS Quebra, '''' AS UfEmbarque_Nome,
       '''' AS UfDesembarque_Nome, '''' AS SeccDesembarque, 0 AS Qtd, 0.0 AS Total
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 169), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Periodo' AS NomeCampo, 30 AS Tamanho, 1 AS Banda, NULL AS Titulo, '' AS Mascara,
             30 AS Largura, 0 AS Linha, 14 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 1 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'Linha_Descricao', 65, 1, NULL, '', 40, 2, 14, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'HorarioInicial', 5, 1, NULL, '', 5, 2, 64, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'Quebra', 65, 0, NULL, '', 65, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 5, 'UfEmbarque_Nome', 30, 1, NULL, '', 25, 1, 14, 0, 'S', 0, 0
      UNION ALL SELECT 6, 'UfDesembarque_Nome', 30, 1, NULL, '', 25, 1, 55, 0, 'S', 0, 0
      UNION ALL SELECT 7, 'SeccDesembarque', 70, 5, 'Desembarque', '', 50, 0, 1, 0, 'S', 0, 0
      UNION ALL SELECT 8, 'Qtd', 10, 5, 'Qtd.', '#,##0', 8, 0, 53, 1, 'S', 0, 1
      UNION ALL SELECT 9, 'Total', 12, 5, 'Receita', '#,##0.00', 14, 0, 64, 2, 'S', 0, 1) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 169), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Período:' AS Texto, 8 AS Tamanho, 0 AS Linha, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Embarque:', 9, 1, 1, 1, 0, 1
      UNION ALL SELECT 'Label3', 'Desembarque:', 12, 1, 41, 1, 0, 1
      UNION ALL SELECT 'Label4', 'Linha:', 6, 2, 1, 1, 0, 1
      UNION ALL SELECT 'Label5', 'Horário:', 8, 2, 55, 1, 0, 1
      UNION ALL SELECT 'Label6', 'Relação emitida em &DATA& às &HORA&.', 40, 0, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 175: the elderly tickets per itinerary ("Relatório de passagem de idoso por itinerário"): per
-- boarding and alighting pair the passengers, the km of the stretch and in all, the coefficient
-- and the value, summed; the period heads the list.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 175);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 175, 'Idosos por itinerário', 'Passageiros x km x coeficiente', 6, 1, 3, 1, 2,
    1, 1, 1, 136, 'Periodo', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 1, 0, 1, 0,
    0, 0, 66,
'SELECT 0 AS Quebra, '''' AS Embarque, '''' AS Desembarque, 0 AS QtdPassagem, 0.0 AS KmPercurso,
       0.0 AS KmTotalPercurso, 0.0 AS Coeficiente, 0.0 AS Total, '''' AS Periodo
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 175), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Quebra' AS NomeCampo, 5 AS Tamanho, 0 AS Banda, NULL AS Titulo, '' AS Mascara,
             5 AS Largura, 0 AS Linha, 999 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'Embarque', 30, 5, 'Embarque', '', 30, 0, 1, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'Desembarque', 30, 5, 'Desembarque', '', 30, 0, 32, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'QtdPassagem', 10, 5, 'Passagens', '#,##0', 10, 0, 63, 1, 'S', 0, 1
      UNION ALL SELECT 5, 'KmPercurso', 12, 5, 'Km percurso', '#,##0.0', 12, 0, 74, 0, 'S', 0, 1
      UNION ALL SELECT 6, 'KmTotalPercurso', 12, 5, 'Km total', '#,##0.0', 14, 0, 87, 2, 'S', 0, 1
      UNION ALL SELECT 7, 'Coeficiente', 12, 5, 'Coeficiente', '0.000000', 12, 0, 102, 0, 'S', 0, 1
      UNION ALL SELECT 8, 'Total', 12, 5, 'Total', '#,##0.00', 14, 0, 115, 3, 'S', 0, 1
      UNION ALL SELECT 9, 'Periodo', 30, 1, NULL, '', 30, 0, 11, 0, 'S', 1, 0) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 175), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Período:' AS Texto, 8 AS Tamanho, 0 AS Linha, 1 AS Coluna, 1 AS Negrito,
             0 AS Italico, 1 AS Quebra
      UNION ALL SELECT 'Label2', 'Relação emitida em &DATA& às &HORA&.', 40, 0, 1, 0, 1, 4) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;

-- ---------------------------------------------------------------------------------------------
-- 185: the toll per issuing agency (the "Pedágio" page): the agency and its toll, summed.
-- ---------------------------------------------------------------------------------------------
SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 185);

INSERT INTO qbx.GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
    LinQuebra2, LinQuebra3, LinRodape, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7,
    Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, FonteQuebra1,
    FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1,
    RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2,
    TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
SELECT 185, 'Relatório de pedágio', 'Pedágio por agência emitente', 6, 1, 1, 1, 1,
    1, 1, 1, 80, '', '', '', '', '', '', '',
    '', 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0,
    0, 0, 66,
'SELECT 1 AS Quebra, '''' AS CodAgExt, '''' AS AgenciaEmitente_Nome, '''' AS Linha_Tipo, 0.0 AS Pedagio
  FROM DUAL WHERE 1 = 0', 0
FROM DUAL WHERE @novo;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 185), f.NomeCampo,
       IF(b.Quebra = f.Banda, IFNULL(f.Titulo, f.NomeCampo), f.NomeCampo), IF(b.Quebra = f.Banda, f.Mascara, ''),
       IF(b.Quebra = f.Banda, f.Largura, f.Tamanho), IF(b.Quebra = f.Banda, f.Linha, 999),
       IF(b.Quebra = f.Banda, f.Coluna, 999), b.Quebra = f.Banda, IF(b.Quebra = f.Banda, f.Totalizar, 0), 'C',
       IF(b.Quebra = f.Banda, f.Contar, 'S'), IF(b.Quebra = f.Banda, f.Negrito, 0), 0, 0,
       IF(b.Quebra = f.Banda, f.Direita, 0), b.Quebra
FROM (SELECT 1 AS Pos, 'Quebra' AS NomeCampo, 5 AS Tamanho, 0 AS Banda, NULL AS Titulo, '' AS Mascara,
             5 AS Largura, 0 AS Linha, 999 AS Coluna, 0 AS Totalizar, 'S' AS Contar, 0 AS Negrito, 0 AS Direita
      UNION ALL SELECT 2, 'CodAgExt', 10, 5, 'Código', '', 6, 0, 1, 0, 'S', 0, 0
      UNION ALL SELECT 3, 'AgenciaEmitente_Nome', 100, 5, 'Agência emitente', '', 50, 0, 8, 0, 'S', 0, 0
      UNION ALL SELECT 4, 'Linha_Tipo', 15, 0, NULL, '', 15, 0, 999, 0, 'S', 0, 0
      UNION ALL SELECT 5, 'Pedagio', 12, 5, 'Pedágio', '#,##0.00', 14, 0, 60, 1, 'S', 0, 1) AS f
CROSS JOIN (SELECT 1 AS Quebra UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) AS b
WHERE @novo
ORDER BY b.Quebra, f.Pos;

INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
    Totalizar, Tipo, Contar, Negrito, Italico, Centralizado, Direita, Quebra)
SELECT (SELECT MAX(Codigo) FROM qbx.GeraLst WHERE Numero = 185), l.NomeCampo, l.Texto, '', l.Tamanho, l.Linha,
       l.Coluna, 1, 0, 'L', 'S', l.Negrito, l.Italico, 0, 0, l.Quebra
FROM (SELECT 'Label1' AS NomeCampo, 'Relação emitida em &DATA& às &HORA&.' AS Texto, 40 AS Tamanho, 0 AS Linha, 1 AS Coluna, 0 AS Negrito,
             1 AS Italico, 4 AS Quebra) AS l
WHERE @novo
ORDER BY l.Quebra, l.NomeCampo;
