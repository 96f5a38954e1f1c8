/*
 * Looks up one ticket by company, model, series and number and gathers what is shown about it:
 * refund, discounts, invoices, payments, insurance, linked tickets and a text history. Consultar
 * opens the ticket row first, because its Id, Venda_Id and situation word feed the later queries.
 * Those results wait in locals and move into the members together, while the set of linked tickets
 * is refilled in place. The SQL comes from constants and small builder functions, and the exibir
 * functions set captions, widths and formats on each opened set. History and links are read
 * through FPrincipal, the rest through FLeitura.
 */
#include "DetalhePassagem.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

#include <QSet>
#include <algorithm>
#include <QStringList>

namespace detalhePassagem {

namespace {

// A section, company or employee shown as its code, " - " and its name.
const QString SqlSecao = QStringLiteral("(SELECT S.Nome FROM Seccionamento AS S WHERE S.Codigo = %1)");
// %1 takes a column expression, not a value. The text is used as a scalar subquery, which MySQL
// rejects when it yields more than one row, so LIMIT 1 must stay; the ORDER BY makes the lowest Id
// win when a code has several employee rows.
const QString SqlFuncionario = QStringLiteral(R"((SELECT Pessoa.NomeUsual
              FROM PessoaFuncionario
              JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id
             WHERE PessoaFuncionario.CodigoZVD = %1
             ORDER BY PessoaFuncionario.Id
             LIMIT 1))");

// Codigo and Nome are SQL expressions pasted in as they are, while SemNome lands inside quotes as
// literal text. A missing name is replaced by SemNome, but a null code makes the whole CONCAT
// null. For code 12 without a name, SemNome "?" gives "12 - ?" and the default gives "12 - ".
QString codigoNome(const QString& Codigo, const QString& Nome, const QString& SemNome = QString())
{
    // The three-argument form of arg fills the markers in one pass, so a percent marker inside an
    // inserted expression is not substituted again, as it could be with chained calls.
    return QStringLiteral("CONCAT(%1, ' - ', IFNULL(%2, '%3'))").arg(Codigo, Nome, SemNome);
}

// The same expression serves as the shown code and as the key of the name subquery. A code with no
// matching section still shows, with nothing after the dash.
QString secao(const QString& Codigo)
{
    return codigoNome(Codigo, SqlSecao.arg(Codigo));
}

// Differs from secao in showing "?" for a code with no employee, so an unknown operator stands out
// from a blank name. A null code still gives null.
QString operador(const QString& Codigo)
{
    return codigoNome(Codigo, SqlFuncionario.arg(Codigo), QStringLiteral("?"));
}

// The amount paid for a ticket under the alias (and its complement under Alias + "C"): its fare,
// intermediation, insurance, toll, ferry and boarding fee less its discount items.
QString valorPago(const QString& Alias)
{
    // Each term has its own IFNULL because one null would turn the whole sum null, and the
    // complement row may be missing. A fare of 100 with insurance of 5 and a discount of 10 gives
    // 95. It differs from the Total column of sqlPassagem, which adds TaxaServicoValor and takes
    // off no discount. Since arg replaces each %1, alias PP also yields PPC, so the calling query
    // must join the complement under that name.
    return QStringLiteral(R"((IFNULL(%1.Tarifa, 0) + IFNULL(%1C.IntermediacaoValor, 0) + IFNULL(%1.Seguro, 0)
             + IFNULL(%1.Pedagio, 0) + IFNULL(%1.Balsa, 0) + IFNULL(%1.TaxaEmb, 0)
             - IFNULL((SELECT SUM(D.ValorDesconto)
                         FROM RoDaz.DescontoItem AS D
                        WHERE D.Empresa = %1.Codigo AND D.Modelo = TRIM(%1.Modelo) AND D.Serie = TRIM(%1.Serie)
                          AND D.Bilhete = %1.Bilhete), 0)))")
        .arg(Alias);
}

// Turns the situation letter into its word; a letter not listed comes back unchanged.
// CarregarHistorico compares these words to choose its extra block, so "Devolvida" and "Cancelada"
// must stay the same in both places.
QString situacaoPalavra(const QString& Coluna)
{
    return QStringLiteral(R"(CASE %1 WHEN 'E' THEN 'Emitida' WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada'
                WHEN 'D' THEN 'Devolvida' WHEN 'S' THEN 'Substituída' ELSE %1 END)")
        .arg(Coluna);
}

// Built in two levels. The inner select finds the row by its key and computes ALP_Id,
// ALPReserva_Id and Venda_Id; the outer one uses them to find the ALP number and the receipt
// codes, since MySQL does not let a select list refer to its own aliases. With ALP_Id 7 the
// receipt is looked up for 'ALP' and 7; with a null ALP_Id and sale 40, for 'Venda' and 40.
QString sqlPassagem()
{
    // Venda_Id is the first hit of three searches: the stock item with the ticket's printed
    // number, then VendaItemECF, then VendaItemBPe. The digits-only REGEXP guards the CAST, which
    // would otherwise turn text such as "12A" into 12 and match another form; "00123" correctly
    // becomes 123. The lookups limited to one row take the lowest Id, so a ticket with several
    // matches gives the same answer each time. The named markers are replaced afterwards with the
    // code and name expressions.
    return QStringLiteral(R"(
        SELECT P.*,
               (SELECT Alp.Numero
                  FROM Alp
                 WHERE Alp.Id = IFNULL(P.ALP_Id, (SELECT AlpPassagem.ALP_Id
                                                    FROM AlpPassagemReserva
                                                    JOIN AlpPassagem ON AlpPassagem.Id = AlpPassagemReserva.AlpPassagem_Id
                                                   WHERE AlpPassagemReserva.Id = P.ALPReserva_Id))) AS ALP_Numero,
               Func_ConsAcertoTEF(IF(P.ALP_Id IS NULL, 'Venda', 'ALP'), IFNULL(P.ALP_Id, P.Venda_Id)) AS CodigoRecebimento,
               IF(P.ALP_Id IS NULL,
                  (SELECT PlanoAcertoTef.AcertoTEF_Id
                     FROM VendaPlanoAcerto
                     JOIN PlanoAcerto ON PlanoAcerto.Id = VendaPlanoAcerto.PlanoAcerto_Id
                     JOIN PlanoAcertoTef ON PlanoAcertoTef.PlanoAcerto_Id = PlanoAcerto.Id
                    WHERE VendaPlanoAcerto.Venda_Id = P.Venda_Id
                    ORDER BY VendaPlanoAcerto.Id, PlanoAcertoTef.Id
                    LIMIT 1),
                  (SELECT PlanoAcertoTef.AcertoTEF_Id
                     FROM ALPPlanoAcerto
                     JOIN PlanoAcertoTef ON PlanoAcertoTef.PlanoAcerto_Id = ALPPlanoAcerto.PlanoAcerto_Id
                    WHERE ALPPlanoAcerto.ALP_Id = P.ALP_Id
                    ORDER BY ALPPlanoAcerto.Id, PlanoAcertoTef.Id
                    LIMIT 1)) AS CodigoRecebimentoVEXA
          FROM (SELECT Passagem.Id,
                       %EMPRESA% AS Empresa,
                       CONCAT(Passagem.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, '')) AS TipoBilhete,
                       TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie, TRIM(Passagem.Bilhete) AS Bilhete,
                       Passagem.Venda AS DataVenda, Passagem.DataDigit AS DataDigitacao, Passagem.Hora AS HoraGravacao,
                       Passagem.DataCaixa,
                       %AGENCIA% AS Agencia,
                       %ORIGEM% AS Origem, %DESTINO% AS Destino, %EMBARQUE% AS Embarque, %DESEMBARQUE% AS Desembarque,
                       IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(Passagem.Seguro, 0) AS Seguro,
                       IFNULL(Passagem.Balsa, 0) AS Balsa, IFNULL(Passagem.Pedagio, 0) AS Pedagio,
                       IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmbarque,
                       IFNULL(PassagemC.TaxaServicoValor, 0) AS TaxaServicoValor,
                       IFNULL(PassagemC.IntermediacaoValor, 0) AS IntermediacaoValor,
                       IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0)
                           + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.TaxaEmb, 0)
                           + IFNULL(PassagemC.TaxaServicoValor, 0) + IFNULL(PassagemC.IntermediacaoValor, 0) AS Total,
                       %SITUACAO% AS SituacaoBilhete,
                       Passagem.CodOAg AS TipoRMD, Passagem.ModRmd AS ModeloRMD, Passagem.SerieRmd AS SerieRMD,
                       Passagem.NumRmd AS NumeroRMD,
                       CONCAT(Passagem.CodLin, ' - ', IFNULL(LinhaOrigem.Nome, '?'), ' x ',
                              IFNULL(LinhaDestino.Nome, '?')) AS Linha,
                       CASE Passagem.Sentido WHEN '1' THEN 'Ida' WHEN '2' THEN 'Volta' ELSE Passagem.Sentido END AS Sentido,
                       Passagem.Saida AS DataSaida, Passagem.HorInic AS HoraSaida, Passagem.Viagem AS DataViagem,
                       Passagem.HorPart AS HoraViagem, Passagem.Poltrona, Passagem.Categ AS Categoria,
                       CASE TRIM(Passagem.TipLin) WHEN '1' THEN 'Municipal' WHEN '2' THEN 'Estadual' WHEN '3' THEN 'Federal'
                            ELSE Passagem.TipLin END AS TipoLinha,
                       CASE TRIM(Passagem.Class) WHEN '1' THEN 'Exclusiva' WHEN '2' THEN 'Parcial'
                            ELSE Passagem.Class END AS ClassificacaoLinha,
                       %OPERADOR% AS OperadorEmissao, %OPERCONF% AS OperadorConfirmacao,
                       %OPDIGIT% AS OperadorDigitacao, %OPERRESV% AS OperadorReserva,
                       Passagem.NomePass AS Passageiro_Nome, Passagem.Fone AS Passageiro_Telefone,
                       (SELECT PassagemTemp.Requisicao_Id
                          FROM PassagemTemp
                         WHERE PassagemTemp.A50cEmpresa = Passagem.Empresa AND PassagemTemp.A50cModelo = Passagem.Modelo
                           AND PassagemTemp.A50cSerie = Passagem.Serie AND PassagemTemp.A50cBilhete = Passagem.Bilhete
                         ORDER BY PassagemTemp.Id
                         LIMIT 1) AS Requisicao_Id,
                       (SELECT AlpPassagem.ALP_Id
                          FROM AlpPassagemEmitida
                          JOIN AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id
                         WHERE AlpPassagemEmitida.MVDQA50_Id = Passagem.Id
                         ORDER BY AlpPassagemEmitida.Id
                         LIMIT 1) AS ALP_Id,
                       (SELECT AlpPassagemReserva.Id
                          FROM AlpPassagemReserva
                         WHERE AlpPassagemReserva.MVDQA50_Id = Passagem.Id
                         ORDER BY AlpPassagemReserva.Id
                         LIMIT 1) AS ALPReserva_Id,
                       COALESCE((SELECT VendaItem.Venda_Id
                                   FROM ProdutoIndividual
                                   JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
                                   JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
                                   JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
                                   JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
                                   JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
                                   JOIN VendaItem ON VendaItem.ProdutoIndividual_Id = ProdutoIndividual.Id
                                  WHERE PessoaEmpresa.Codigo = Passagem.Codigo
                                    AND ModeloImpresso.Codigo = TRIM(Passagem.Modelo)
                                    AND SerieImpresso.Codigo = TRIM(Passagem.Serie)
                                    AND Passagem.Bilhete REGEXP '^[0-9]+$'
                                    AND ProdutoIndividual.Numero = CAST(Passagem.Bilhete AS UNSIGNED)
                                  ORDER BY VendaItem.Id
                                  LIMIT 1),
                                (SELECT VendaItemECF.Venda_Id FROM VendaItemECF
                                  WHERE VendaItemECF.MVDQA50_Id = Passagem.Id ORDER BY VendaItemECF.Id LIMIT 1),
                                (SELECT VendaItemBPe.Venda_Id FROM VendaItemBPe
                                  WHERE VendaItemBPe.MVDQA50_Id = Passagem.Id ORDER BY VendaItemBPe.Id LIMIT 1)) AS Venda_Id
                  FROM RoDaz.MVDQA50 AS Passagem
                  LEFT JOIN RoDaz.MVDQA50Complemento AS PassagemC ON PassagemC.MVDQA50_Id = Passagem.Id
                  LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
                  LEFT JOIN Linha ON Linha.Codigo = Passagem.CodLin
                  LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
                  LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
                 WHERE Passagem.Codigo = :Codigo AND Passagem.Modelo = :Modelo AND Passagem.Serie = :Serie
                   AND Passagem.Bilhete = :Bilhete) AS P)")
        .replace(QStringLiteral("%EMPRESA%"),
                 codigoNome(QStringLiteral("Passagem.Codigo"),
                            QStringLiteral("(SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = "
                                           "PessoaEmpresa.Pessoa_Id WHERE PessoaEmpresa.Codigo = Passagem.Codigo)")))
        .replace(QStringLiteral("%AGENCIA%"), secao(QStringLiteral("Passagem.CodAgExt")))
        .replace(QStringLiteral("%ORIGEM%"), secao(QStringLiteral("Passagem.CodOrig")))
        .replace(QStringLiteral("%DESTINO%"), secao(QStringLiteral("Passagem.CodDes")))
        .replace(QStringLiteral("%EMBARQUE%"), secao(QStringLiteral("Passagem.CodEmb")))
        .replace(QStringLiteral("%DESEMBARQUE%"), secao(QStringLiteral("Passagem.Desemb")))
        .replace(QStringLiteral("%SITUACAO%"), situacaoPalavra(QStringLiteral("Passagem.SitBilh")))
        .replace(QStringLiteral("%OPERADOR%"), operador(QStringLiteral("Passagem.Operador")))
        .replace(QStringLiteral("%OPERCONF%"), operador(QStringLiteral("Passagem.OperConf")))
        .replace(QStringLiteral("%OPDIGIT%"), operador(QStringLiteral("Passagem.OpDigit")))
        .replace(QStringLiteral("%OPERRESV%"), operador(QStringLiteral("Passagem.OperResv")));
}

// The confirmed refund document holding the ticket, unless it was cancelled.
const QString SqlDevolucao = QStringLiteral(R"(
    SELECT DevolucaoPassagem.Id AS DevolucaoPassagem_Id, DevolucaoPassagem.Numero AS DevolucaoPassagem_Numero,
           1 AS Condicional
      FROM DevolucaoPassagem
      JOIN DevolucaoPassagemItem ON DevolucaoPassagemItem.DevolucaoPassagem_Id = DevolucaoPassagem.Id
     WHERE DevolucaoPassagemItem.MVDQA50_Id = :Passagem_Id
       AND DevolucaoPassagem.Confirmada = 1
       AND NOT EXISTS (SELECT 1 FROM DevolucaoPassagemCancel
                        WHERE DevolucaoPassagemCancel.DevolucaoPassagem_Id = DevolucaoPassagem.Id)
     ORDER BY DevolucaoPassagem.Id)");

// Stacks three sources of discount into one set: agency discounts, coupons and discount items. The
// first select names the columns, so all three must keep the same twelve in the same order.
// PodeExcluir is 1 just for discount items, and PorValor tells exibirDescontos whether the figure
// is an amount or a percentage. UNION ALL keeps equal rows, so two identical discounts both
// appear.
QString sqlDescontos()
{
    // Needs more binds than the ticket key: agency discounts match on :Modelo and :Serie, discount
    // items on :ModeloAparado and :SerieAparada, and coupons on :Passagem_Id. The receipt number
    // of the last two sources is their Id, turned into text by CONCAT to sit under NumeroRecibo.
    // Replacing %AGENCIA% cannot touch %AGENCIA_ITEM%, because the closing percent sign is part of
    // the marker.
    return QStringLiteral(R"(
        SELECT 0 AS PodeExcluir, IF(DescontoAgencia.TipoDesconto = 'Recurso', 1, 0) AS PorValor,
               DescontoAgencia.TipoDesconto, DescontoAgencia.NumeroRecibo, NULL AS CupomDesconto,
               DescontoAgencia.Desconto, DescontoAgencia.DataCaixa,
               %AGENCIA% AS Agencia, %FUNCIONARIO% AS Funcionario,
               CONCAT(DescontoAgencia.CodAutorizou, ' - ', IFNULL(DescontoAgencia.NomeAutorizou, '')) AS AutorizadoPor,
               DescontoAgencia.DataGravou, DescontoAgencia.HoraGravou
          FROM RoDaz.DescontoAgencia
         WHERE DescontoAgencia.Empresa = :Codigo AND DescontoAgencia.Modelo = :Modelo
           AND DescontoAgencia.Serie = :Serie AND DescontoAgencia.Bilhete = :Bilhete
        UNION ALL
        SELECT 0, IF(CupomDesconto.TipoDesconto = 1, 1, 0), 'Líquida', CONCAT(CupomDesconto.Id),
               CupomDesconto.Cupom,
               (SELECT DescontoLiquido.ValorDesconto FROM RoDaz.DescontoLiquido
                 WHERE DescontoLiquido.MVDQA50_Id = CupomDescontoItem.MVDQA50_Id
                 ORDER BY DescontoLiquido.Id LIMIT 1),
               NULL,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome),
               CONCAT(Usuarios.IdUser, ' - ', IFNULL(Usuarios.Nome, '')),
               NULL, DATE(CupomDescontoItem.DataHoraRegistro), TIME(CupomDescontoItem.DataHoraRegistro)
          FROM CupomDescontoItem
          JOIN CupomDesconto ON CupomDesconto.Id = CupomDescontoItem.CupomDesconto_Id
          LEFT JOIN Seccionamento ON Seccionamento.Id = CupomDesconto.Seccionamento_Id
          LEFT JOIN Usuarios ON Usuarios.IdUser = CupomDesconto.Usuario_Id
         WHERE CupomDescontoItem.MVDQA50_Id = :Passagem_Id
        UNION ALL
        SELECT 1, 1, DescontoItem.Tipo, CONCAT(DescontoItem.Id),
               (SELECT CupomDesconto.Cupom
                  FROM CupomDescontoItem
                  JOIN CupomDesconto ON CupomDesconto.Id = CupomDescontoItem.CupomDesconto_Id
                 WHERE CupomDescontoItem.MVDQA50_Id = :Passagem_Id
                 ORDER BY CupomDescontoItem.Id LIMIT 1),
               DescontoItem.ValorDesconto, DescontoItem.DataCaixa,
               %AGENCIA_ITEM% AS Agencia, %FUNCIONARIO_ITEM% AS Funcionario,
               NULL, Desconto.DataGravacao, Desconto.HoraGravacao
          FROM RoDaz.Desconto
          JOIN RoDaz.DescontoItem ON DescontoItem.Desconto_Id = Desconto.Id
         WHERE DescontoItem.Empresa = :Codigo AND DescontoItem.Modelo = :ModeloAparado
           AND DescontoItem.Serie = :SerieAparada AND DescontoItem.Bilhete = :Bilhete)")
        .replace(QStringLiteral("%AGENCIA%"), secao(QStringLiteral("DescontoAgencia.Agencia")))
        .replace(QStringLiteral("%FUNCIONARIO%"),
                 codigoNome(QStringLiteral("DescontoAgencia.Usuario"),
                            SqlFuncionario.arg(QStringLiteral("DescontoAgencia.Usuario"))))
        .replace(QStringLiteral("%AGENCIA_ITEM%"), secao(QStringLiteral("Desconto.Agencia")))
        .replace(QStringLiteral("%FUNCIONARIO_ITEM%"),
                 codigoNome(QStringLiteral("Desconto.UsuarioZVD"),
                            SqlFuncionario.arg(QStringLiteral("Desconto.UsuarioZVD"))));
}

// At most one row, the one with the lowest Id; TemBPe answers from whether this set has a row.
const QString SqlBPe = QStringLiteral(R"(
    SELECT VendaItemBPe.Protocolo, VendaItemBPe.ChaveAcesso
      FROM VendaItemBPe
     WHERE VendaItemBPe.MVDQA50_Id = :Passagem_Id
     ORDER BY VendaItemBPe.Id
     LIMIT 1)");

// Each invoice link is tried against the NFSe table of the main schema and against that of a
// second schema; the inner joins drop it from a half whose table lacks the Id. The second table
// spells its columns differently, so they are matched by position to the names of the first half,
// such as Motivo_Situacao under SituacaoMotivo. A column added to one half must be added to the
// other at the same place.
const QString SqlNFSe = QStringLiteral(R"(
    SELECT VendaPassagemNFSe.TipoNota, NFSe.Situacao, NFSe.SituacaoMotivo, VendaPassagemNFSe.Nome,
           NFSe.DataRegistro, NFSe.DataCompetencia, NFSe.DataUltimaTentativa,
           VendaPassagemNFSe.Id AS VendaPassagemNFSe_Id, VendaPassagemNFSe.Venda_Id, VendaPassagemNFSe.MVDQA50_Id,
           VendaPassagemNFSe.NFSe_Id, NFSe.LinkPDF, NFSe.XML, VendaPassagemNFSe.TipoPessoa, VendaPassagemNFSe.CPF_CNPJ,
           VendaPassagemNFSe.Email, VendaPassagemNFSe.Telefone, VendaPassagemNFSe.UF, VendaPassagemNFSe.Localidade,
           VendaPassagemNFSe.Logradouro, VendaPassagemNFSe.Numero, VendaPassagemNFSe.Complemento,
           VendaPassagemNFSe.Bairro, VendaPassagemNFSe.CEP
      FROM VendaPassagemNFSe
      JOIN NFSe ON NFSe.Id = VendaPassagemNFSe.NFSe_Id
     WHERE VendaPassagemNFSe.MVDQA50_Id = :Passagem_Id
    UNION ALL
    SELECT VendaPassagemNFSe.TipoNota, Parceira.Situacao, Parceira.Motivo_Situacao, VendaPassagemNFSe.Nome,
           Parceira.Data_Registro, Parceira.Data_Competencia, Parceira.Data_Ultima_Tentativa,
           VendaPassagemNFSe.Id, VendaPassagemNFSe.Venda_Id, VendaPassagemNFSe.MVDQA50_Id,
           VendaPassagemNFSe.NFSe_Id, Parceira.Link_PDF, Parceira.XML, VendaPassagemNFSe.TipoPessoa,
           VendaPassagemNFSe.CPF_CNPJ, VendaPassagemNFSe.Email, VendaPassagemNFSe.Telefone, VendaPassagemNFSe.UF,
           VendaPassagemNFSe.Localidade, VendaPassagemNFSe.Logradouro, VendaPassagemNFSe.Numero,
           VendaPassagemNFSe.Complemento, VendaPassagemNFSe.Bairro, VendaPassagemNFSe.CEP
      FROM VendaPassagemNFSe
      JOIN Orvita.NFSe AS Parceira ON Parceira.Id = VendaPassagemNFSe.NFSe_Id
     WHERE VendaPassagemNFSe.MVDQA50_Id = :Passagem_Id)");

// The settlement plans of the sale, its payments with the wallet credit they used, and the credit
// carried from the tickets this one replaced or was issued for (links of kinds 3 and 10): their
// paid amounts summed, no more than this ticket's.
QString sqlPagamentos()
{
    // A null :Venda_Id empties the first two parts, since a comparison with null is not true, and
    // leaves just the carried credit. There the aggregate without GROUP BY yields one row even
    // with no links, so the test on Vinculos removes it. Earlier tickets paid at 80 and 50 sum to
    // 130; against a new ticket of 100, LEAST gives 100. SUBSTRING_INDEX keeps the key of the
    // first link alone, which appears as the form of payment. The MAX subquery picks a payment's
    // latest situation.
    return QStringLiteral(R"(
        SELECT 0 AS VendaPagamento_Id, 0 AS VendaPagamentoItem_Id,
               CONCAT(PlanoAcerto.PlanoPagto_Id, ' - ', IFNULL(PlanoPagto.Descricao, '')) AS FormaDePagamento,
               PlanoAcerto.Valor, ROUND(PlanoAcerto.ValorPago, 2) AS ValorPago,
               AcertoTEF.Comprovante AS Comprovante1Via, AcertoTEF.Comprovante2Via, AcertoTEF.NumeroCartao,
               CASE WHEN AcertoTEF.Id IS NULL THEN NULL WHEN AcertoTEF.TipoCartao = 0 THEN 'Débito'
                    ELSE 'Crédito' END AS TipoCartao,
               AcertoTEF.Descricao, AcertoTEF.QtdParcela, NULL AS VendaPagamentoSituacao_Situacao,
               AcertoTEF.Agencia, 0 AS CarteiraDigitalReferencia_Id,
               NULL AS CarteiraDigitalReferencia_Nome, NULL AS EmpresaCodigo,
               NULL AS Empresa
          FROM VendaPlanoAcerto
          LEFT JOIN PlanoAcerto ON PlanoAcerto.Id = VendaPlanoAcerto.PlanoAcerto_Id
          LEFT JOIN PlanoAcertoTef ON PlanoAcertoTef.PlanoAcerto_Id = PlanoAcerto.Id
          LEFT JOIN PlanoPagto ON PlanoPagto.Id = PlanoAcerto.PlanoPagto_Id
          LEFT JOIN AcertoTEF ON AcertoTEF.Id = PlanoAcertoTef.AcertoTEF_Id
         WHERE VendaPlanoAcerto.Venda_Id = :Venda_Id
        UNION ALL
        SELECT VendaPagamento.Id, VendaPagamentoItem.Id, VendaPagamento.Tipo, VendaPagamento.Valor,
               VendaPagamento.Valor, VendaPagamentoItem.Comprovante1Via, VendaPagamentoItem.Comprovante2Via,
               VendaPagamentoItem.CartaoNumero, VendaPagamentoItem.Operacao, VendaPagamentoItem.Operadora,
               VendaPagamentoItem.QtdParcela, VendaPagamentoSituacao.Situacao, NULL,
               CarteiraDigitalItem.Referencia_Id,
               IF(CarteiraDigitalItem.Tipo = 'Cashback', 'Venda', CarteiraDigitalItem.Tipo),
               PessoaEmpresa.Codigo, EmpresaPessoa.NomeUsual
          FROM VendaPagamento
          LEFT JOIN VendaPagamentoItem ON VendaPagamentoItem.VendaPagamento_Id = VendaPagamento.Id
          LEFT JOIN VendaPagamentoSituacao
                 ON VendaPagamentoSituacao.Id = (SELECT MAX(S.Id) FROM VendaPagamentoSituacao AS S
                                                  WHERE S.VendaPagamento_Id = VendaPagamento.Id)
          LEFT JOIN CarteiraDigitalItemVendaPagamento
                 ON CarteiraDigitalItemVendaPagamento.VendaPagamento_Id = VendaPagamento.Id
          LEFT JOIN CarteiraDigitalItem ON CarteiraDigitalItem.Id = CarteiraDigitalItemVendaPagamento.CarteiraDigitalItem_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Id = VendaPagamento.PessoaEmpresa_Id
          LEFT JOIN Pessoa AS EmpresaPessoa ON EmpresaPessoa.Id = PessoaEmpresa.Pessoa_Id
         WHERE VendaPagamento.Venda_Id = :Venda_Id
        UNION ALL
        SELECT 0, 0, Anterior.Chave, LEAST(Anterior.Valor, Nova.Valor), LEAST(Anterior.Valor, Nova.Valor),
               NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL
          FROM (SELECT SUBSTRING_INDEX(GROUP_CONCAT(CONCAT(PP.Codigo, ' / ', TRIM(PP.Modelo), ' / ', TRIM(PP.Serie), ' / ',
                                                           PP.Bilhete) ORDER BY Vinculo.Id SEPARATOR '|'), '|', 1) AS Chave,
                       SUM(%PAGO_ANTERIOR%) AS Valor, COUNT(*) AS Vinculos
                  FROM PassagemVinculo AS Vinculo
                  JOIN RoDaz.MVDQA50 AS PP ON PP.Id = Vinculo.Passagem_Id_Principal
                  LEFT JOIN RoDaz.MVDQA50Complemento AS PPC ON PPC.MVDQA50_Id = PP.Id
                 WHERE Vinculo.Passagem_Id_Vinculada = :Passagem_Id AND Vinculo.Tipo IN (3, 10)) AS Anterior
          JOIN (SELECT %PAGO_NOVA% AS Valor
                  FROM RoDaz.MVDQA50 AS PN
                  LEFT JOIN RoDaz.MVDQA50Complemento AS PNC ON PNC.MVDQA50_Id = PN.Id
                 WHERE PN.Id = :Passagem_Id) AS Nova
         WHERE Anterior.Vinculos > 0)")
        .replace(QStringLiteral("%PAGO_ANTERIOR%"), valorPago(QStringLiteral("PP")))
        .replace(QStringLiteral("%PAGO_NOVA%"), valorPago(QStringLiteral("PN")));
}

// The insurance registrations of the newest insurance ticket linked to this one.
const QString SqlSeguroViagem = QStringLiteral(R"(
    SELECT Seguro.Passagem_Id, Seguro.SeguroViagemCertificado_Id, Certificado.EmpresaCodigo, Certificado.Serie,
           Certificado.Certificado, Certificado.NumeroSorte, Seguro.KmReferencia, Seguro.ValorReferencia,
           Seguro.CanalVenda, Seguro.DataHoraRegistro,
           (SELECT Cancelamento.DataHoraRegistro
              FROM SeguroViagemPassagemCancelamento AS Cancelamento
             WHERE Cancelamento.SeguroViagemPassagem_Id = Seguro.Id
             ORDER BY Cancelamento.Id DESC
             LIMIT 1) AS DataHoraCancelamento,
           (SELECT Modelo.Modelo
              FROM SeguroViagemCertificadoModelo AS Modelo
              JOIN Linha ON Linha.PoderConcedente_Id = Modelo.PoderConcedente_Id
             WHERE Linha.Codigo = Passagem.CodLin AND Modelo.EmpresaCodigo = Passagem.Codigo
             ORDER BY Modelo.Id DESC
             LIMIT 1) AS Modelo
      FROM RoDaz.MVDQA50 AS Passagem
      JOIN SeguroViagemPassagem AS Seguro
           ON Seguro.Passagem_Id = (SELECT Vinculo.Passagem_Id_Vinculada
                                      FROM PassagemVinculo AS Vinculo
                                     WHERE Vinculo.Tipo = 11 AND Vinculo.Passagem_Id_Principal = Passagem.Id
                                     ORDER BY Vinculo.Id DESC
                                     LIMIT 1)
      LEFT JOIN SeguroViagemCertificado AS Certificado ON Certificado.Id = Seguro.SeguroViagemCertificado_Id
     WHERE Passagem.Id = :Passagem_Id
     ORDER BY Seguro.Id)");

// The links of a ticket, either way, but those of kind 8; both tickets with a known type.
const QString SqlTiposVinculos = QStringLiteral(R"(
    SELECT Vinculo.Id, Vinculo.Passagem_Id_Principal, Vinculo.Passagem_Id_Vinculada,
           CASE Vinculo.Tipo
               WHEN 1 THEN 'Ida e volta' WHEN 2 THEN 'Criança' WHEN 3 THEN 'Substituição'
               WHEN 4 THEN 'Contingência' WHEN 5 THEN 'Carvanel' WHEN 6 THEN 'Substituição Reserva'
               WHEN 7 THEN 'Atendimento' WHEN 8 THEN 'Processamento'
               WHEN 9 THEN CASE WHEN LOWER(TipoPrincipal.Descricao) LIKE '%multa%'
                                    THEN CONCAT('Outras receitas (', LOWER(TipoPrincipal.Descricao), ')')
                                WHEN LOWER(TipoVinculada.Descricao) LIKE '%multa%'
                                    THEN CONCAT('Outras receitas (', LOWER(TipoVinculada.Descricao), ')')
                                ELSE 'Outras receitas' END
               WHEN 10 THEN 'Emissão' WHEN 11 THEN 'Seguro viagem' WHEN 12 THEN 'Passe Acompanhante'
               ELSE '' END AS TipoVinculo,
           CASE Vinculo.TipoSubstituicao
               WHEN 1 THEN 'Remarcação' WHEN 2 THEN 'Transferência' WHEN 3 THEN 'Remarcação e Transferência'
               ELSE '' END AS TipoSubstituicao
      FROM PassagemVinculo AS Vinculo
      JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = Vinculo.Passagem_Id_Principal
      JOIN TipoBilhete AS TipoPrincipal ON TipoPrincipal.Codigo = Principal.TipoBilh
      JOIN RoDaz.MVDQA50 AS Vinculada ON Vinculada.Id = Vinculo.Passagem_Id_Vinculada
      JOIN TipoBilhete AS TipoVinculada ON TipoVinculada.Codigo = Vinculada.TipoBilh
     WHERE (Vinculo.Passagem_Id_Principal = :Passagem_Id OR Vinculo.Passagem_Id_Vinculada = :Passagem_Id)
       AND NOT (Vinculo.Tipo <=> 8)
     ORDER BY Vinculo.Id)");

// Prepares the set from sqlDescontos for display; the field names used here must match the aliases
// of its first select.
void exibirDescontos(DataSet& d)
{
    // Hidden columns remain readable by name, and the text handler below relies on that to read
    // PorValor.
    for (const char* oculto : {"PodeExcluir", "PorValor"})
        d.FieldByName(QLatin1String(oculto)).setVisible(false);
    // Each entry gives the field, its caption and its display width; the order follows that of the
    // select.
    SetFieldsDisplay(d, {{"TipoDesconto", "Tipo", 8},
                         {"NumeroRecibo", "Nº recibo", 10},
                         {"CupomDesconto", "Nº Cupom", 10},
                         {"Desconto", "Desconto", 10},
                         {"DataCaixa", "Data caixa", 10},
                         {"Agencia", "Agência", 30},
                         {"Funcionario", "Funcionário", 40},
                         {"AutorizadoPor", "Autorizado por", 30},
                         {"DataGravou", "Data", 10},
                         {"HoraGravou", "Hora", 8}});
    // An amount shows with the currency symbol, a percentage with its sign.
    d.FieldByName("Desconto").OnGetText = [](Field& f, QString& texto, bool) {
        // A coupon row has a null discount when its lookup in DescontoLiquido finds nothing.
        // Leaving the text blank keeps that case apart from a real discount of zero.
        if (f.IsNull()) {
            texto.clear();
            return;
        }
        // Read as Currency so that the amount branch formats a decimal value; the percentage
        // branch is the one that converts it to double.
        const Currency v = f.AsCurrency();
        // PorValor is taken from the same data set as the field, so it belongs to the row being
        // drawn. A value of 12.5 with PorValor 1 shows as an amount with two decimals after the
        // currency string; with PorValor 0 it goes through FormatPercent2.
        if (f.dataSet()->FieldByName("PorValor").AsInteger() != 0)
            texto = formatSettings().currencyString + QLatin1Char(' ') + FormatCurr(QStringLiteral("#,##0.00"), v);
        else
            texto = FormatPercent2(v.toDouble());
    };
}

// Shows seven of the columns of SqlNFSe; the others, such as the PDF link, the XML and the
// address, stay in the set for code that reads them by name.
void exibirNFSe(DataSet& d)
{
    // Everything is hidden first, so a column later added to SqlNFSe stays out of sight until it
    // is named below.
    for (int i = 0; i < d.FieldCount(); ++i)
        d.FieldAt(i).setVisible(false);
    // Captions and widths for the columns that are made visible again below.
    SetFieldsDisplay(d, {{"TipoNota", "Tipo NFS-e", 20},
                         {"Situacao", "Situação", 20},
                         {"SituacaoMotivo", "Motivo da situação", 45},
                         {"Nome", "Nome do cliente", 35},
                         {"DataRegistro", "Data e hora do registro", 22},
                         {"DataCompetencia", "Data e hora da competência", 22},
                         {"DataUltimaTentativa", "Data e hora tentativa.", 22}});
    // Repeats the names given captions above. A new visible column belongs in both lists: missing
    // here it stays hidden, missing there it gets no caption.
    for (const char* visivel :
         {"TipoNota", "Situacao", "SituacaoMotivo", "Nome", "DataRegistro", "DataCompetencia", "DataUltimaTentativa"})
        d.FieldByName(QLatin1String(visivel)).setVisible(true);
}

// Prepares the combined payment rows; the names are those of the first select in sqlPagamentos,
// whichever of the three parts a row comes from.
void exibirPagamentos(DataSet& d)
{
    // The ids and both receipt copies are kept for use by name rather than shown. ValorPago is
    // hidden as well, so the amount on screen is Valor.
    for (const char* oculto : {"VendaPagamento_Id", "VendaPagamentoItem_Id", "ValorPago", "Comprovante1Via",
                               "Comprovante2Via", "EmpresaCodigo"})
        d.FieldByName(QLatin1String(oculto)).setVisible(false);
    // Many of these cells are blank by design: a row of carried credit has no card, situation,
    // agency or company and fills just the form of payment, the value and zeros.
    SetFieldsDisplay(d, {{"FormaDePagamento", "Forma de pagamento", 25},
                         {"Valor", "Valor R$", 12},
                         {"NumeroCartao", "N° Cartão", 15},
                         {"TipoCartao", "Tipo de cartão", 20},
                         {"Descricao", "Descrição", 15},
                         {"VendaPagamentoSituacao_Situacao", "Situação", 15},
                         {"QtdParcela", "Qtd parcelas", 12},
                         {"Agencia", "Agência", 8},
                         {"CarteiraDigitalReferencia_Nome", "Origem Crédito", 8},
                         {"CarteiraDigitalReferencia_Id", "Origem Crédito Id", 8},
                         {"Empresa", "Empresa", 25}});
    // Shows cents even for whole amounts, with grouped thousands; the stored value is not changed.
    d.FieldByName("Valor").setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Prepares the rows of SqlSeguroViagem. A registration with no certificate still has a row,
// because the certificate is left-joined; its company, series, certificate and number are then
// blank.
void exibirSeguro(DataSet& d)
{
    // The two ids and the certificate model are not shown but can still be read from the current
    // row.
    for (const char* oculto : {"Passagem_Id", "SeguroViagemCertificado_Id", "Modelo"})
        d.FieldByName(QLatin1String(oculto)).setVisible(false);
    // A blank cancellation time means that no cancellation record exists for the registration;
    // with several records, the query returns the latest.
    SetFieldsDisplay(d, {{"EmpresaCodigo", "Empresa", 8},
                         {"Certificado", "Certificado", 15},
                         {"Serie", "Série", 8},
                         {"NumeroSorte", "Número", 12},
                         {"KmReferencia", "Km", 8},
                         {"ValorReferencia", "Valor", 12},
                         {"CanalVenda", "Canal de venda", 15},
                         {"DataHoraRegistro", "Data e hora", 18},
                         {"DataHoraCancelamento", "Cancelamento data hora", 18}});
}

// Prepares the rows of SqlTiposVinculos, where the ticket asked for may stand in either of the two
// identity columns.
void exibirTiposVinculos(DataSet& d)
{
    // The link's own Id serves to order the rows and is not shown.
    d.FieldByName("Id").setVisible(false);
    // The type texts come ready-made from the CASE expressions of the query, so no handler is
    // needed here; an unlisted kind arrives as empty text.
    SetFieldsDisplay(d, {{"Passagem_Id_Principal", "Ident. principal", 12},
                         {"Passagem_Id_Vinculada", "Ident. vinculada", 12},
                         {"TipoVinculo", "Tipo", 35},
                         {"TipoSubstituicao", "Tipo substituição", 30}});
}

// Gives the eight money columns of the ticket row a two-decimal format. They are never null in the
// query, which replaces a missing value with 0, so an absent toll shows as zero and not as a
// blank.
void exibirPassagem(DataSet& d)
{
    for (const char* campo :
         {"Tarifa", "Seguro", "Balsa", "Pedagio", "IntermediacaoValor", "TaxaServicoValor", "Total", "TaxaEmbarque"})
        d.FieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Trimmed so that padding in stored text does not reach the history lines and a column of blanks
// counts as empty in later tests.
QString texto(const DataSet& d, const char* Campo)
{
    return d.FieldByName(QLatin1String(Campo)).AsString().trimmed();
}

// A null date becomes empty text; formatting it regardless would print some date for a value that
// does not exist.
QString data(const Field& f)
{
    return f.IsNull() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), f.AsDateTime());
}

// The refund guide of a refunded ticket.
void blocoDevolucao(SqlConnection& Conexao, const TChavePassagem& Chave, QStringList& Linhas)
{
    // Just a confirmed guide counts, and the lowest id wins when several hold the ticket. The
    // place and agency are left-joined, so a guide without them still prints, with those lines
    // empty. Model and series are bound trimmed, as for the discount items.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral(R"(
        SELECT Devolucao.id AS Id, Devolucao.NumeroGuia, Devolucao.Devolveu, Devolucao.NomePassageiro,
               Devolucao.Endereco, Devolucao.Bairro, Localidade.Nome AS Localidade_Nome, UF.Sigla AS UF_Sigla,
               Devolucao.RG, Devolucao.OrgaoExpeditor, Devolucao.Telefone, Devolucao.Operador,
               %OPERADOR% AS Operador_Nome, Agencia.Codigo AS Agencia_Codigo, Agencia.Nome AS Agencia_Nome
          FROM RoDaz.DevolvePassagem AS Devolucao
          JOIN RoDaz.DevolvePassagemItem AS Item ON Item.DevolvePassagem_Id = Devolucao.id
          LEFT JOIN Localidade ON Localidade.Id = Devolucao.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = Devolucao.Agencia_Id
         WHERE Item.Codigo = :Codigo AND Item.Modelo = :Modelo AND Item.Serie = :Serie AND Item.Bilhete = :Bilhete
           AND Devolucao.Confirmado = 1
         ORDER BY Devolucao.id
         LIMIT 1)")
            .replace(QStringLiteral("%OPERADOR%"), SqlFuncionario.arg(QStringLiteral("Devolucao.Operador"))),
        {{"Codigo", Chave.Codigo},
         {"Modelo", Chave.Modelo.trimmed()},
         {"Serie", Chave.Serie.trimmed()},
         {"Bilhete", Chave.Bilhete}});
    // Without a confirmed guide nothing is added, neither heading nor separator, and the history
    // stays as it was.
    if (q->IsEmpty())
        return;
    const DataSet& d = *q;
    // Joins two parts but drops the separator when both are empty. "Santos" and "SP" with "/" give
    // "Santos/SP", while two empty parts give an empty value instead of a lone "/".
    const auto juntar = [](const QString& a, const QString& separador, const QString& b) {
        return a.isEmpty() && b.isEmpty() ? QString() : a + separador + b;
    };
    // Null here means that no employee name was found for the operator's code; it becomes "?", the
    // same mark that operador uses in SQL.
    const QString operadorNome =
        d.FieldByName("Operador_Nome").IsNull() ? QStringLiteral("?") : texto(d, "Operador_Nome");
    // The separator goes between blocks, so a ticket with no earlier history starts directly with
    // the heading.
    if (!Linhas.isEmpty())
        Linhas << SSeparadorHistorico;
    // Text fields are put in upper case, while ids, the date and the telephone are printed as
    // read. For the identity document the two parts are joined with a space and then trimmed, so
    // that a missing number or issuer leaves no stray space: an empty number with issuer "SSP"
    // gives just "SSP".
    Linhas << QStringLiteral("DEVOLUÇÃO") << LinhaBloco(QStringLiteral("Id"), texto(d, "Id"))
           << LinhaBloco(QStringLiteral("Nº da guia"), texto(d, "NumeroGuia"))
           << LinhaBloco(QStringLiteral("Data devolução"), data(d.FieldByName("Devolveu")))
           << LinhaBloco(QStringLiteral("Passageiro"), texto(d, "NomePassageiro").toUpper())
           << LinhaBloco(QStringLiteral("Endereço"), texto(d, "Endereco").toUpper())
           << LinhaBloco(QStringLiteral("Bairro"), texto(d, "Bairro").toUpper())
           << LinhaBloco(QStringLiteral("Localidade"),
                         juntar(texto(d, "Localidade_Nome"), QStringLiteral("/"), texto(d, "UF_Sigla")).toUpper())
           << LinhaBloco(
                  QStringLiteral("RG"),
                  QStringList({texto(d, "RG"), texto(d, "OrgaoExpeditor")}).join(QLatin1Char(' ')).trimmed().toUpper())
           << LinhaBloco(QStringLiteral("Telefone"), texto(d, "Telefone"))
           << LinhaBloco(QStringLiteral("Operador"),
                         juntar(texto(d, "Operador"), QStringLiteral(" - "), operadorNome).toUpper())
           << LinhaBloco(QStringLiteral("Agência"),
                         juntar(texto(d, "Agencia_Codigo"), QStringLiteral(" - "), texto(d, "Agencia_Nome")).toUpper());
}

// The confirmed stock write-off, not reversed, that took the cancelled ticket's printed form, by
// the user of its newest confirmation audit.
void blocoCancelamento(SqlConnection& Conexao, const TChavePassagem& Chave, QStringList& Linhas)
{
    // Written-off stock is stored as ranges of numbers, so a ticket number that is not wholly
    // numeric cannot fall in one. Text such as "12A" or an empty string fails the conversion and
    // ends the method before any query; "000123" passes as 123.
    bool numerico = false;
    const qlonglong numero = Chave.Bilhete.toLongLong(&numerico);
    if (!numerico)
        return;
    // A write-off covers the ticket when its number lies within an item's range, both ends
    // included: 150 matches 101 to 200. The audit join can give several rows per write-off, and
    // the descending order with LIMIT 1 keeps the newest. MySQL sorts nulls last in descending
    // order, so a write-off without an audit is chosen just when no audited one matches, and its
    // user is then blank. The number is bound as a large integer to match its 64-bit type.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Baixa.Id, Baixa.DataBaixa, Baixa.HoraBaixa, Seccionamento.Codigo AS Seccionamento_Codigo,
               Seccionamento.Nome AS Seccionamento_Nome, Usuarios.Nome AS Usuario, Baixa.Obs AS Observacao
          FROM BaixaEstoque AS Baixa
          JOIN Seccionamento ON Seccionamento.Id = Baixa.Seccionamento_Id
          JOIN BaixaEstoqueItem AS Item ON Item.BaixaEstoque_Id = Baixa.Id
          JOIN Produto ON Produto.Id = Item.Produto_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
          LEFT JOIN Historico.Historico AS Auditoria
                 ON Auditoria.Entidade = 'BaixaEstoque' AND Auditoria.Atributo = 'Confirmada'
                AND Auditoria.Chave = Baixa.Id
          LEFT JOIN Usuarios ON Usuarios.IdUser = Auditoria.Usuario
         WHERE PessoaEmpresa.Codigo = :Codigo AND ModeloImpresso.Codigo = :Modelo AND SerieImpresso.Codigo = :Serie
           AND :Numero BETWEEN Item.NumeroInicial AND Item.NumeroFinal
           AND Baixa.Confirmada = 1
           AND NOT EXISTS (SELECT 1 FROM EstornoBaixaEstoque AS Estorno WHERE Estorno.BaixaEstoque_Id = Baixa.Id)
         ORDER BY Auditoria.DataOperacao DESC, Auditoria.HoraOperacao DESC, Auditoria.Id DESC
         LIMIT 1)"),
                         {{"Codigo", Chave.Codigo},
                          {"Modelo", Chave.Modelo.trimmed()},
                          {"Serie", Chave.Serie.trimmed()},
                          {"Numero", numero, ftLargeint}});
    // No matching write-off leaves the history untouched, just as an absent guide does in
    // blocoDevolucao.
    if (q->IsEmpty())
        return;
    const DataSet& d = *q;
    // Kept as a field so that its null state can be tested before the time is formatted.
    const Field& hora = d.FieldByName("HoraBaixa");
    // Same rule as for the refund block: a separator is written just when something precedes it.
    if (!Linhas.isEmpty())
        Linhas << SSeparadorHistorico;
    // In this Delphi-style pattern nn stands for minutes, because mm is the month, as in data().
    // Section code and name are joined directly, since the section is inner-joined and its row
    // therefore exists.
    Linhas << QStringLiteral("CANCELAMENTO") << LinhaBloco(QStringLiteral("Id"), texto(d, "Id"))
           << LinhaBloco(QStringLiteral("Data"), data(d.FieldByName("DataBaixa")))
           << LinhaBloco(QStringLiteral("Hora"),
                         hora.IsNull() ? QString() : FormatDateTime(QStringLiteral("hh:nn:ss"), hora.AsDateTime()))
           << LinhaBloco(QStringLiteral("Seccionamento"),
                         texto(d, "Seccionamento_Codigo") + QStringLiteral(" - ") + texto(d, "Seccionamento_Nome"))
           << LinhaBloco(QStringLiteral("Usuário"), texto(d, "Usuario"))
           << LinhaBloco(QStringLiteral("Observação"), texto(d, "Observacao"));
}

} // namespace

// Pads the label with dots to 15 characters so that the colons line up in a fixed-width font: "Id"
// becomes "Id" and 13 dots, then ": " and the value. The longest label used here, "Data
// devolução", has 14 characters and still gets one dot.
QString LinhaBloco(const QString& Rotulo, const QString& Valor)
{
    return PadRight(Rotulo, 15, QLatin1Char('.')) + QStringLiteral(": ") + Valor;
}

// Returns the ticket's history as one text with \n between lines, or an empty string when there is
// none. Situacao must be the word made by situacaoPalavra, not the letter stored in the table, or
// the closing block is not added.
QString CarregarHistorico(SqlConnection& Conexao, const TChavePassagem& Chave, const QString& Situacao)
{
    // Entries come from two tables and are sorted together. The order column is text, so it is
    // cast to a number; as text, "10" would come before "9". Values that are not digits count as 0
    // and come first, and Id settles ties.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Historico.mOp, Historico.cOrdem, Historico.Id
          FROM (SELECT mOp, cOrdem, Id FROM RoDaz.MZVDA63
                 WHERE cCodigo = :Codigo AND cMod = :Modelo AND cSerie = :Serie AND cBilhet = :Bilhete
                UNION ALL
                SELECT mOp, cOrdem, Id FROM RoDaz.MZVDA631
                 WHERE cCodigo = :Codigo AND cMod = :Modelo AND cSerie = :Serie AND cBilhet = :Bilhete) AS Historico
         ORDER BY IF(TRIM(Historico.cOrdem) REGEXP '^[0-9]+$', CAST(TRIM(Historico.cOrdem) AS UNSIGNED), 0),
                  Historico.Id)"),
                         Chave.Binds());
    QStringList linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        // Tested before each entry, so the separator stands between entries and not before the
        // first one.
        if (!linhas.isEmpty())
            linhas << SSeparadorHistorico;
        QString t = q->FieldByName("mOp").AsString().trimmed();
        // The pair must be replaced before the lone carriage return. "a\r\nb" then gives one line
        // break; in the reverse order it would give two and leave a blank line.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        linhas << t;
    }
    // The two situations exclude each other, so at most one of the blocks is added, and it comes
    // after the stored entries. The comparison ignores case.
    if (Situacao.compare(QStringLiteral("Devolvida"), Qt::CaseInsensitive) == 0)
        blocoDevolucao(Conexao, Chave, linhas);
    if (Situacao.compare(QStringLiteral("Cancelada"), Qt::CaseInsensitive) == 0)
        blocoCancelamento(Conexao, Chave, linhas);
    return linhas.join(QLatin1Char('\n'));
}

// Collects the tickets reachable through links of whatever kind, in either direction, and returns
// their ids in ascending order with the starting one included. With links 5 to 8 and 8 to 9,
// starting at 5 finds 8, then 9, then nothing new, and returns 5, 8, 9.
QList<int> PassagensVinculadas(SqlConnection& Conexao, int Passagem_Id)
{
    // The starting ticket is marked as seen at once; otherwise its neighbours would lead back to
    // it and it would be queried again.
    QSet<int> conjunto{Passagem_Id};
    QList<Variant> fronteira{Variant(Passagem_Id)};
    // One statement per step away from the ticket, for every ticket reached at the step before.
    while (!fronteira.isEmpty()) {
        // Created anew at each step, so it holds the binds of the current tickets and none from
        // the step before.
        SqlBinds binds;
        // One bind per ticket of this step. The list text is used in both halves of the UNION, so
        // the same bind names occur twice in the statement.
        const QString lista = KyBindList("Passagem", fronteira, binds);
        // The first half goes from main to linked ticket and the second the other way. UNION
        // without ALL removes the repeats that arise when both halves reach the same ticket.
        auto q = KyOpenQuery(Conexao,
                             QStringLiteral(R"(
            SELECT Passagem_Id_Vinculada AS Id FROM PassagemVinculo WHERE Passagem_Id_Principal IN (%1)
            UNION
            SELECT Passagem_Id_Principal FROM PassagemVinculo WHERE Passagem_Id_Vinculada IN (%1))")
                                 .arg(lista),
                             binds);
        // Cleared once the query has been opened with it, then refilled with this step's
        // discoveries for the next round.
        fronteira.clear();
        for (q->First(); !q->Eof(); q->Next()) {
            const int id = q->FieldByName("Id").AsInteger();
            // Only ids not seen before go on to the next step. This is what ends the loop when
            // links form a circle, since a round that finds nothing new leaves the list empty.
            if (!conjunto.contains(id)) {
                conjunto.insert(id);
                fronteira << Variant(id);
            }
        }
    }
    // A QSet has no defined order, so the ids are copied to a list and sorted to give the same
    // result on each call.
    QList<int> ids(conjunto.begin(), conjunto.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Defines the columns of the in-memory set of linked tickets. It has to run before
// CarregarVinculos, which assumes that they exist; the constructor does this once.
void PrepararVinculos(TKyClientDataSet& Vinculos)
{
    // Each entry holds name, type, size, caption and width, with a size of 0 for types that have
    // no length. All columns but Numero are marked coSomenteLeitura, so the loader fills them
    // through ForceValue.
    Vinculos.Criar({{"Numero", ftInteger, 0, "Núm.", 4},
                    {"Passagem_Id", ftInteger, 0, "Ident.", 10, coSomenteLeitura},
                    {"Empresa", ftString, 70, "Empresa", 5, coSomenteLeitura},
                    {"Modelo", ftString, 50, "Modelo", 10, coSomenteLeitura},
                    {"Serie", ftString, 10, "Série", 8, coSomenteLeitura},
                    {"Bilhete", ftString, 20, "Bilhete", 11, coSomenteLeitura},
                    {"TipoBilhete", ftString, 50, "Tipo", 12, coSomenteLeitura},
                    {"Venda", ftDateTime, 0, "Data venda", 10, coSomenteLeitura},
                    {"SitBilh", ftString, 50, "Situação", 12, coSomenteLeitura}});
}

// Replaces the content of the set with the ticket and those linked to it, one numbered row each. A
// ticket whose type is not in TipoBilhete is dropped by the inner join, so the set can end up
// smaller than the list of ids, or even empty.
void CarregarVinculos(SqlConnection& Conexao, int Passagem_Id, TKyClientDataSet& Vinculos)
{
    // Emptied first so that a second look-up does not add its rows to those of the ticket before.
    Vinculos.EmptyDataSet();
    // The list holds at least the ticket itself, so the IN clause below is never empty, which
    // would be a syntax error.
    QList<Variant> ids;
    for (int id : PassagensVinculadas(Conexao, Passagem_Id))
        ids << Variant(id);
    SqlBinds binds;
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT Passagem.Id AS Passagem_Id, Passagem.Codigo AS Empresa, TRIM(Passagem.Modelo) AS Modelo,
               TRIM(Passagem.Serie) AS Serie, Passagem.Bilhete, TipoBilhete.Descricao AS TipoBilhete, Passagem.Venda,
               CASE Passagem.SitBilh WHEN 'D' THEN 'Devolvida' WHEN 'E' THEN 'Emitida' WHEN 'N' THEN 'Normal'
                    WHEN 'C' THEN 'Cancelada' ELSE Passagem.SitBilh END AS SitBilh
          FROM RoDaz.MVDQA50 AS Passagem
          JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
         WHERE Passagem.Id IN (%1)
         ORDER BY Passagem.Id)")
                             .arg(KyBindList("Passagem", ids, binds)),
                         binds);
    // Numbers the rows from 1 in order of ticket Id, as sorted by the query; the number is a
    // position in this list and is not stored anywhere else.
    int numero = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        Vinculos.Append();
        Vinculos.ForceValue(QStringLiteral("Numero"), ++numero);
        // These names must exist both as aliases in the query and as columns in PrepararVinculos,
        // because values are copied by name.
        for (const char* campo :
             {"Passagem_Id", "Empresa", "Modelo", "Serie", "Bilhete", "TipoBilhete", "Venda", "SitBilh"})
            Vinculos.ForceValue(QLatin1String(campo), q->FieldByName(QLatin1String(campo)).Value());
        Vinculos.Post();
    }
    // Appending leaves the cursor on the last row. Consultar reads the ticket of the current row
    // right afterwards and expects the first one.
    Vinculos.First();
}

// ---- The look-up

TConsultaDetalhePassagem::TConsultaDetalhePassagem(SqlConnection& Leitura, SqlConnection& Principal)
    : FLeitura(Leitura), FPrincipal(Principal), FVinculos(std::make_unique<TKyClientDataSet>())
{
    FVinculos->setObjectName(QStringLiteral("cdsVinculos"));
    // The columns are created here once; each look-up then empties and refills the same set, so
    // the object itself stays the same throughout.
    PrepararVinculos(*FVinculos);
}

// Defaulted in the source file, where the types held by the owning pointers are complete, as their
// deletion requires.
TConsultaDetalhePassagem::~TConsultaDetalhePassagem() = default;

// Returns 0 when nothing has been looked up yet, or when the ticket set is closed or empty;
// callers can take 0 as no ticket.
int TConsultaDetalhePassagem::Passagem_Id() const
{
    return FPassagem && FPassagem->Active() && !FPassagem->IsEmpty() ? FPassagem->FieldByName("Id").AsInteger() : 0;
}

// Loads all the data of one ticket, replacing that of the one before. The order matters at the
// start, because the later queries need the ticket's Id, sale and situation, and at the end,
// because the link types depend on the row that CarregarVinculos leaves current.
void TConsultaDetalhePassagem::Consultar(const TChavePassagem& Chave)
{
    // The key is rebuilt through De from its four parts, and this rebuilt key, not the parameter,
    // is what gets bound below and kept in FChave.
    const TChavePassagem chave = TChavePassagem::De(Chave.Codigo, Chave.Modelo, Chave.Serie, Chave.Bilhete);
    auto passagem = KyOpenQuery(FLeitura, sqlPassagem(), chave.Binds());
    // An unknown ticket ends the look-up here, before a member has been changed, so the ticket
    // loaded earlier remains in place.
    if (passagem->IsEmpty())
        RaiseError(SPassagemInexistente);
    exibirPassagem(*passagem);
    // These three values are copied out now because the row is handed over to FPassagem later,
    // which leaves the local pointer empty.
    const int id = passagem->FieldByName("Id").AsInteger();
    const Variant venda = passagem->FieldByName("Venda_Id").Value();
    // Holds the word from the query, such as "Cancelada", which is the form CarregarHistorico
    // compares.
    const QString situacao = passagem->FieldByName("SituacaoBilhete").AsString();

    auto devolucao = KyOpenQuery(FLeitura, SqlDevolucao, {{"Passagem_Id", id}});
    // Pads the document number with zeros to five digits: 42 shows as 00042.
    devolucao->FieldByName("DevolucaoPassagem_Numero").setDisplayFormat(QStringLiteral("00000"));
    // Starts from the ticket key and adds the trimmed model and series plus the Id, because the
    // three parts of sqlDescontos identify the ticket in different ways.
    SqlBinds descontoBinds = chave.Binds();
    descontoBinds.push_back({"ModeloAparado", chave.Modelo.trimmed()});
    descontoBinds.push_back({"SerieAparada", chave.Serie.trimmed()});
    descontoBinds.push_back({"Passagem_Id", id});
    auto desconto = KyOpenQuery(FLeitura, sqlDescontos(), descontoBinds);
    exibirDescontos(*desconto);
    auto bpe = KyOpenQuery(FLeitura, SqlBPe, {{"Passagem_Id", id}});
    const QString historico = CarregarHistorico(FPrincipal, chave, situacao);
    // Fills the member directly rather than a local, and leaves its cursor on the first row for
    // the call at the end.
    CarregarVinculos(FPrincipal, id, *FVinculos);
    auto nfse = KyOpenQuery(FLeitura, SqlNFSe, {{"Passagem_Id", id}});
    exibirNFSe(*nfse);
    // The sale may be null, and a null value carries no type of its own, so the bind states
    // ftInteger. Such a ticket still gets its carried credit listed.
    auto pagamento = KyOpenQuery(FLeitura, sqlPagamentos(), {{"Passagem_Id", id}, {"Venda_Id", venda, ftInteger}});
    exibirPagamentos(*pagamento);
    auto seguro = KyOpenQuery(FLeitura, SqlSeguroViagem, {{"Passagem_Id", id}});
    exibirSeguro(*seguro);

    // From here on the opened sets are only moved into their members, so the ticket row and the
    // results belonging to it change over together.
    FChave = chave;
    FPassagem = std::move(passagem);
    FDevolucao = std::move(devolucao);
    FDesconto = std::move(desconto);
    FBPe = std::move(bpe);
    FHistorico = historico;
    FNFSe = std::move(nfse);
    FPagamento = std::move(pagamento);
    FSeguroViagem = std::move(seguro);
    // The link types shown first are those of the first listed ticket, the one with the lowest Id,
    // which need not be the ticket looked up: for ticket 8 linked to 5 they are those of 5. The
    // ticket's own Id is used when the list is empty.
    ConsultarTiposVinculos(FVinculos->IsEmpty() ? id : FVinculos->FieldByName("Passagem_Id").AsInteger());
}

// Reloads just the link types, for the ticket given, and leaves the rest of the loaded data alone.
// That ticket may be a linked one and not the one that was looked up.
void TConsultaDetalhePassagem::ConsultarTiposVinculos(int Passagem_Id)
{
    auto q = KyOpenQuery(FPrincipal, SqlTiposVinculos, {{"Passagem_Id", Passagem_Id}});
    exibirTiposVinculos(*q);
    // The old set is replaced after the new one is open and prepared, so a query that fails leaves
    // the previous rows in place.
    FTiposVinculos = std::move(q);
}

// Gives the receipt code for the ticket, preferring the one found through the settlement plans and
// falling back on the database function's result. With the first empty and the second 31, it
// returns "31"; without a ticket it returns an empty string.
QString TConsultaDetalhePassagem::Acerto() const
{
    if (!FPassagem || FPassagem->IsEmpty())
        return QString();
    const QString vexa = texto(*FPassagem, "CodigoRecebimentoVEXA");
    return vexa.isEmpty() ? texto(*FPassagem, "CodigoRecebimento") : vexa;
}

// False before the first look-up, when the pointer is still empty, and also for a closed set, so
// it can be called at any moment.
bool TConsultaDetalhePassagem::TemBPe() const
{
    return FBPe && FBPe->Active() && !FBPe->IsEmpty();
}

// True when an invoice row came from either half of SqlNFSe, whatever its situation.
bool TConsultaDetalhePassagem::TemNFSe() const
{
    return FNFSe && FNFSe->Active() && !FNFSe->IsEmpty();
}

// Counts cancelled registrations too, since the query returns them with their cancellation time.
bool TConsultaDetalhePassagem::TemSeguroViagem() const
{
    return FSeguroViagem && FSeguroViagem->Active() && !FSeguroViagem->IsEmpty();
}

// Works out the button states from the loaded data and the caller's two settings; it changes
// nothing and can be called before a look-up.
TBotoesDetalhe TConsultaDetalhePassagem::Botoes(bool ExcluirVisivel, bool ExcluirHabilitado) const
{
    TBotoesDetalhe b;
    // Without a ticket these two flags keep the values that TBotoesDetalhe starts with.
    if (FPassagem && !FPassagem->IsEmpty()) {
        // Shown just when one of the three searches in sqlPassagem found a sale.
        b.VendaVisivel = !FPassagem->FieldByName("Venda_Id").IsNull();
        b.RequisicaoVisivel = !FPassagem->FieldByName("Requisicao_Id").IsNull();
    }
    b.ExcluirDescontoVisivel = ExcluirVisivel;
    // Needs a visible button, the caller's consent and at least one discount row, so an enabled
    // button is never a hidden one. It looks at the set as a whole and does not read PodeExcluir
    // of the current row.
    b.ExcluirDescontoHabilitado = ExcluirVisivel && ExcluirHabilitado && FDesconto && !FDesconto->IsEmpty();
    return b;
}

} // namespace detalhePassagem
