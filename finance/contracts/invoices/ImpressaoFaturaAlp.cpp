/*
 * Prints one requisition invoice as fixed-column text on a TextJob. All data is read and all
 * totals are worked out first, because the heading of each following page already carries the
 * invoice total. The layout then runs top to bottom: invoice block, vouchers with their ticket
 * lines and tickets, credits, totals with a legend. The printing steps share one line counter,
 * which the page header callback advances too, so each step must count the lines it prints. Page
 * breaks are decided here by comparing that counter with fixed limits, before the lines that must
 * stay together are printed.
 */
#include "ImpressaoFaturaAlp.h"

#include "FaturaAlp.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyZDataSet.h"

#include <QHash>
#include <QScopeGuard>

namespace impressaoFaturaAlp {

// Full print width. At the job's default 17 characters per inch it takes 136 / 17 = 8 inches.
// Amounts set flush right use column 136 as a literal, so a change here has to be carried to those
// calls as well.
constexpr int KColunas = 136;
// The detail ends by the line after this one and a credit by this one: what would pass it goes on
// a new page.
constexpr int KUltimaLinha = 55;
// The totals and their legend take 21 lines after a gap of 3: from this line on they would run
// past the page's 66th, so they begin a new page (under the header).
constexpr int KLimiteTotais = 43;

// The styles without a pitch leave hasPitch unset and so name no cpi of their own. Those that
// change the character width set hasPitch together with cpi.
const TextJobStyle SNormal{};
const TextJobStyle SNegrito{.bold = true};
const TextJobStyle STitulo{.bold = true, .hasPitch = true, .cpi = 12};
const TextJobStyle SCondensado{.hasPitch = true, .cpi = 20};

// The mask groups thousands and keeps two decimals. The zeros in it make an amount of zero print
// as 0.00 instead of leaving the column blank.
QString valor(Currency v)
{
    return FormatCurr(QStringLiteral("###,###,##0.00"), v);
}

// The default gives a rule across the whole sheet; the totals block passes 35 for its narrow
// column.
QString linha(QChar c, int n = KColunas)
{
    return ReplicateChar(c, n);
}

// Filled by position from the ticket query, so the order of these fields must stay that of its
// columns 1 to 4. A registered passenger without an issued ticket has only the last field set.
struct TBilhete {
    QString Bilhete;
    QString Chave;
    QString Transportadora;
    QString Passageiro;
};

} // namespace impressaoFaturaAlp

// The 66 lines at 6 per inch make a page 11 inches high. The line limits above are worked out for
// that height, so changing the lines means recalculating them.
TextJobSettings AjustesImpressaoFaturaAlp()
{
    TextJobSettings a;
    a.lines = 66;
    a.linesPerInch = 6;
    a.formColumns = 80;
    a.columns = impressaoFaturaAlp::KColunas;
    a.defaultCpi = 17;
    a.title = QStringLiteral("Fatura");
    return a;
}

// A null Empresa_Id prints the contract's own company in the header; any other value replaces it.
// Agora is taken once from the caller, so all pages of a print carry the same time. The job must
// not be open yet, since it is opened and finished here.
void MontarImpressaoFaturaAlp(TextJob& Job, SqlConnection& Conexao, int Fatura_Id, const Variant& Empresa_Id,
                              const QDateTime& Agora)
{
    using namespace impressaoFaturaAlp;
    // Gives one row per invoice: each address is picked by its lowest id, so a person with several
    // does not multiply the row. Optional data comes through left joins and may be missing. The
    // increase and the discount count only when their type is 'Fatura', otherwise they come as 0.
    // The LEFT() lengths are fitted to the print columns: a client name of 78 characters from
    // column 11 ends at 88, just before the label at 89.
    const auto cab = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT
       UPPER(Empresa.Nome) AS NomeEmpresa, EmpresaJuridica.CNPJ, IFNULL(EmpresaEndereco.Numero, 0) AS NumEmpresa,
       EmpresaEndereco.CEP AS CepEmpresa, UPPER(EmpresaEndereco.Logradouro) AS LogradouroEmpresa,
       UPPER(EmpresaEndereco.Bairro) AS BairroEmpresa, UPPER(EmpresaCidade.Nome) AS CidadeEmpresa,
       UPPER(EmpresaUF.Sigla) AS UFEmpresa, Empresa.Telefone1 AS Telefone,
       LEFT(CONCAT(Cliente.Id, ' - ', UPPER(IFNULL(Cliente.NomeUsual, ''))), 42) AS Cliente,
       LEFT(CONCAT(UPPER(Cliente.Nome), ' - CNPJ: ', IFNULL(ClienteJuridica.CNPJ, '')), 78) AS ClienteNome,
       UPPER(ClienteCidade.Nome) AS CidadeCliente, UPPER(ClienteUF.Sigla) AS UFCliente,
       IFNULL(Fatura.Numero, Fatura.Id) AS NumFatura,
       IFNULL(DATE_FORMAT(Fatura.DataFatura, '%d/%m/%Y'), '  /  /    ') AS DataFatura,
       UPPER(Fatura.StatusFatura) AS SituacaoFatura, UPPER(PlanoPagto.Descricao) AS PlanoPagto,
       UPPER(TipoDocumento.Descricao) AS TipoDocumento,
       Contrato.Numero AS NumContrato, LEFT(UPPER(Responsavel.Nome), 56) AS NomeResponsavel,
       Contrato.Complemento AS NumeroEmpenho, Contrato.NumeroProcesso,
       CAST(IFNULL(Contrato.PercentualComissao, 0) AS DECIMAL(9,4)) AS PercentualComissao,
       CAST(IFNULL(Contrato.PercentualRetencao, 0) AS DECIMAL(9,4)) AS PercentualRetencao,
       IFNULL(Contrato.TipoCalculoRetencao, '') AS TipoCalculoRetencao,
       IF(Contrato.DeduzirComissaoSobreRetencao = 1, 1, 0) AS DeduzirComissaoSobreRetencao,
       IF(Contrato.TipoAcrescimo = 'Fatura', CAST(IFNULL(Contrato.Acrescimo, 0) AS DECIMAL(9,4)), 0) AS ContratoAcrescimo,
       IF(Contrato.TipoDesconto = 'Fatura', CAST(IFNULL(Contrato.Desconto, 0) AS DECIMAL(9,4)), 0) AS ContratoDesconto,
       (SELECT COUNT(*) FROM RequisitadaFaturaItem WHERE RequisitadaFatura_Id = Fatura.Id) AS QtdAlp,
       (SELECT IFNULL(SUM(TRUNCATE(ContaReceberDiferenca.Valor, 2)), 0) FROM ContaReceberDiferenca
          JOIN ContaReceber ON ContaReceber.Id = ContaReceberDiferenca.ContaReceber_Id
         WHERE ContaReceber.Fatura_Id = Fatura.Id) AS Diferenca
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Empresa ON Empresa.Id = IFNULL(:Empresa, Contrato.Pessoa_Id_Empresa)
  LEFT JOIN PessoaJuridica EmpresaJuridica ON EmpresaJuridica.Pessoa_Id = Empresa.Id
  LEFT JOIN PessoaEndereco EmpresaEndereco ON EmpresaEndereco.Id =
       (SELECT MIN(e.Id) FROM PessoaEndereco e WHERE e.Pessoa_Id = Empresa.Id AND e.Tipo = 'Residencial')
  LEFT JOIN Localidade EmpresaCidade ON EmpresaCidade.Id = EmpresaEndereco.Localidade_Id
  LEFT JOIN UF EmpresaUF ON EmpresaUF.Id = EmpresaCidade.UF_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  LEFT JOIN PessoaJuridica ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id
  LEFT JOIN PessoaEndereco ClienteEndereco ON ClienteEndereco.Id =
       (SELECT MIN(e.Id) FROM PessoaEndereco e WHERE e.Pessoa_Id = Cliente.Id AND e.Tipo = 'Residencial')
  LEFT JOIN Localidade ClienteCidade ON ClienteCidade.Id = ClienteEndereco.Localidade_Id
  LEFT JOIN UF ClienteUF ON ClienteUF.Id = ClienteCidade.UF_Id
  LEFT JOIN PlanoPagto ON PlanoPagto.Id = Fatura.PlanoPagto_Id
  LEFT JOIN TipoDocumento ON TipoDocumento.Id = Fatura.TipoDocumento_Id
  LEFT JOIN Seccionamento Responsavel ON Responsavel.Id = Contrato.Seccionamento_Id_Responsavel
 WHERE Fatura.Id = :Id)"),
                                 {{"Id", Fatura_Id}, {"Empresa", Empresa_Id}});
    // Reached when the invoice does not exist, and also when the company asked for has no Pessoa
    // row, since both are inner joins. Nothing has been sent to the job at this point.
    if (cab->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // Both readers look at the single row of the heading query. They are used until the last line
    // of the legend, so that query has to stay open and on its row.
    const auto t = [&cab](const char* campo) { return cab->FieldByName(QLatin1String(campo)).AsString(); };
    const auto m = [&cab](const char* campo) { return cab->FieldByName(QLatin1String(campo)).AsCurrency(); };

    // The ticket lines of the vouchers, each with its value by the voucher rule.
    const auto itens = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Alp.Numero AS Alp_Numero,
       IFNULL(Requisicao.NumeroManual, Requisicao.Numero) AS RequisicaoNumero,
       DATE_FORMAT(Alp.DataOperacao, '%d/%m/%Y') AS Alp_DataOperacao,
       CONCAT(IFNULL(Origem.Codigo, ''), ' - ', IFNULL(Origem.Nome, ''), ' X ', IFNULL(Destino.Codigo, ''), ' - ',
              IFNULL(Destino.Nome, '')) AS Itinerario,
       AlpPassagem.Id AS AlpPassagem_Id, AlpPassagem.Quantidade,
       AlpPassagem.Quantidade * IFNULL(AlpPassagem.TaxaEmbarque, 0) AS TaxaEmbarque,
       AlpPassagem.Quantidade * IFNULL(AlpPassagem.Seguro, 0) AS Seguro,
       IF(Alp.Idoso = 1, ROUND(Func_AlpPassagemValor(AlpPassagem.Id, 1), 2), Func_AlpPassagemValor(AlpPassagem.Id, 0))
         AS ValorItinerario
  FROM RequisitadaFaturaItem Item
  JOIN Alp ON Alp.Id = Item.ALP_Id
  LEFT JOIN Requisicao ON Requisicao.Id = Alp.Requisicao_Id
  JOIN AlpPassagem ON AlpPassagem.ALP_Id = Alp.Id
  LEFT JOIN Seccionamento Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem
  LEFT JOIN Seccionamento Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino
 WHERE Item.RequisitadaFatura_Id = :Id
 ORDER BY CAST(Requisicao.NumeroManual AS UNSIGNED), Requisicao.Id, CAST(Alp.Numero AS UNSIGNED), Alp.Id,
          AlpPassagem.Id)"),
                                   {{"Id", Fatura_Id}});

    // The tickets issued from each line (or, for a line without any, its registered passengers).
    QHash<int, QList<TBilhete>> bilhetes;
    {
        // The two halves exclude each other: a line with any issued ticket is left out of the
        // passenger half by NOT EXISTS. The carrier and the access key are each limited to one
        // row, so a ticket is not listed twice. The final order, line id and then ticket or
        // passenger id, is the order in which they are printed under their line.
        const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Linha.Id AS AlpPassagem_Id,
       CONCAT_WS(' | ', TRIM(MVDQA50.Codigo), TRIM(MVDQA50.Modelo), TRIM(MVDQA50.Serie), TRIM(MVDQA50.Bilhete)) AS Bilhete,
       (SELECT LEFT(VendaItemBPe.ChaveAcesso, 44) FROM PassagemVinculo
          JOIN VendaItemBPe ON VendaItemBPe.MVDQA50_Id = PassagemVinculo.Passagem_Id_Vinculada
         WHERE PassagemVinculo.Passagem_Id_Principal = MVDQA50.Id AND PassagemVinculo.Tipo = 10
         ORDER BY PassagemVinculo.Id LIMIT 1) AS Chave,
       CONCAT('Transportadora: ', IFNULL(NULLIF(Transportadora.NomeUsual, ''), IFNULL(Transportadora.Nome, '')),
              ' - CNPJ: ', IFNULL(TransportadoraJuridica.CNPJ, '')) AS Transportadora,
       MVDQA50.NomePass AS Passageiro, AlpPassagemEmitida.Id AS Ordem
  FROM RequisitadaFaturaItem Item
  JOIN AlpPassagem Linha ON Linha.ALP_Id = Item.ALP_Id
  JOIN AlpPassagemEmitida ON AlpPassagemEmitida.AlpPassagem_Id = Linha.Id
  JOIN RoDaz.MVDQA50 ON MVDQA50.Id = AlpPassagemEmitida.MVDQA50_Id
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Id = (SELECT MIN(pe.Id) FROM PessoaEmpresa pe WHERE pe.Codigo = MVDQA50.Codigo)
  LEFT JOIN Pessoa Transportadora ON Transportadora.Id = PessoaEmpresa.Pessoa_Id
  LEFT JOIN PessoaJuridica TransportadoraJuridica ON TransportadoraJuridica.Pessoa_Id = Transportadora.Id
 WHERE Item.RequisitadaFatura_Id = :Id
UNION ALL
SELECT Linha.Id, '', '', '', Passageiro.Nome, Passageiro.Id
  FROM RequisitadaFaturaItem Item
  JOIN AlpPassagem Linha ON Linha.ALP_Id = Item.ALP_Id
  JOIN AlpPassagemPassageiro Passageiro ON Passageiro.ALPPassagem_Id = Linha.Id
 WHERE Item.RequisitadaFatura_Id = :Id
   AND NOT EXISTS (SELECT 1 FROM AlpPassagemEmitida WHERE AlpPassagemEmitida.AlpPassagem_Id = Linha.Id)
 ORDER BY 1, 6)"),
                                   {{"Id", Fatura_Id}});
        // Groups the rows by ticket line id and keeps the query's order within each list. The
        // sixth column serves only the sorting and is not read.
        for (q->First(); !q->Eof(); q->Next())
            bilhetes[q->FieldAt(0).AsInteger()].push_back({q->FieldAt(1).AsString(), q->FieldAt(2).AsString(),
                                                           q->FieldAt(3).AsString(), q->FieldAt(4).AsString()});
    }

    // The credits tied to the invoice, with the ticket they came from.
    const auto creditos = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT CONCAT(
         IF(Bilhete.SitBilh = 'S',
            CONCAT('SUSTITUIÇÃO: ', CONCAT_WS(' ', TRIM(Bilhete.Codigo), TRIM(Bilhete.Modelo), TRIM(Bilhete.Serie),
                                               TRIM(Bilhete.Bilhete)),
                   ' para ', IFNULL(CONCAT_WS(' ', TRIM(Nova.Codigo), TRIM(Nova.Modelo), TRIM(Nova.Serie),
                                              TRIM(Nova.Bilhete)), '')),
            CONCAT('DEVOLUÇÃO..: ', CONCAT_WS(' ', TRIM(Bilhete.Codigo), TRIM(Bilhete.Modelo), TRIM(Bilhete.Serie),
                                               TRIM(Bilhete.Bilhete)))),
         ' ALP N. ', IFNULL((SELECT Alp.Numero FROM AlpPassagemEmitida
                               JOIN AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id
                               JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
                              WHERE AlpPassagemEmitida.MVDQA50_Id = Bilhete.Id ORDER BY Alp.Id DESC LIMIT 1), '')) AS Texto,
       Credito.Valor
  FROM RequisitadaFaturaCredito Credito
  JOIN RoDaz.MVDQA50 Bilhete ON Bilhete.Id = Credito.MVDQA50_Id
  LEFT JOIN PassagemVinculo Substituicao ON Substituicao.Id =
       (SELECT MIN(v.Id) FROM PassagemVinculo v WHERE v.Passagem_Id_Principal = Bilhete.Id AND v.Tipo = 3)
  LEFT JOIN RoDaz.MVDQA50 Nova ON Nova.Id = Substituicao.Passagem_Id_Vinculada
 WHERE Credito.Fatura_Id = :Id
 ORDER BY Bilhete.SitBilh, Credito.Id)"),
                                      {{"Id", Fatura_Id}});
    // Summed before printing starts, because the invoice total in the heading already has the
    // credits taken off. The same result set is rewound later to list them.
    Currency faturaCredito;
    for (creditos->First(); !creditos->Eof(); creditos->Next())
        faturaCredito += creditos->FieldAt(1).AsCurrency();

    // The totals: the sub-total by the voucher rule (so the paper matches the stored total and
    // the titles), the contract's increase and discount of type "Fatura", the agency fee.
    const TTotaisFaturaAlp tot = CalcularTotaisFaturaAlp(Conexao, Fatura_Id, Currency());
    // The rounded sub-total is the base for the increase, the discount and the retention alike, so
    // the printed figures agree with each other to the cent.
    const Currency subTotal = tot.SubTotalArredondado;
    // The increase is rounded by itself before it is added. With a sub-total of 1000.00 and 2
    // percent it is 20.00.
    const Currency outros = (subTotal / Currency(100) * m("ContratoAcrescimo")).rounded(2);
    // The titles' differences are taken off the discount, so a positive difference raises the
    // invoice total. With 1000.00, a discount of 5 percent and differences of 3.00, this is 50.00
    // - 3.00 = 47.00.
    const Currency comissaoFatura = (subTotal * m("ContratoDesconto") / Currency(100)).rounded(2) - m("Diferenca");
    // Continuing those numbers, with an agency fee of 10.00 and credits of 100.00: 1000.00 + 20.00
    // + 10.00 - 47.00 - 100.00 = 883.00. The retention is not in it and comes off only at the
    // amount to pay.
    const Currency totalFatura = subTotal + outros + tot.Agenciamento - comissaoFatura - faturaCredito;
    // The query turns null into 0, so a contract that never set this option keeps the commission
    // in the retention base.
    const bool deduzir = cab->FieldByName(QStringLiteral("DeduzirComissaoSobreRetencao")).AsInteger() == 1;
    const QString tipoRetencao = t("TipoCalculoRetencao");
    // Takes the sub-total, not the invoice total, so increase, discount, credits and agency fee do
    // not change what is retained.
    const TRetencaoFatura ret = CalcularRetencaoFatura(subTotal, tot.TaxaEmbarque, tot.Seguro, m("PercentualComissao"),
                                                       m("PercentualRetencao"), tipoRetencao, deduzir);

    // Number of the last line used on the current page. A print with ++lin starts a new line and
    // one with lin adds to the same line, so the first print of each line must be the one that
    // increments.
    int lin = 0;
    // Here the column is the right edge of the text, not its start.
    const auto direita = [&Job](int l, int c, const QString& s, const TextJobStyle& e = SNormal) {
        Job.print(l, c, s, e, {}, TextAlign::Right);
    };
    // The invoice's first two lines: contract, invoice and situation; client, issue and total.
    const auto identificacao = [&] {
        // Takes two lines and is used both in the first page's invoice block and in the header of
        // later pages. The name at column 33 is cut to 56 characters by the query and so ends at
        // 88, before the next label.
        Job.print(++lin, 1, QStringLiteral("CONTRATO:"), SNegrito);
        Job.print(lin, 11, t("NumContrato"));
        Job.print(lin, 20, QStringLiteral("RESPONSÁVEL:"), SNegrito);
        Job.print(lin, 33, t("NomeResponsavel"));
        Job.print(lin, 89, QStringLiteral("FATURA.....:"), SNegrito);
        Job.print(lin, 102, t("NumFatura"));
        Job.print(lin, 116, QStringLiteral("SITUAÇÃO:"), SNegrito);
        direita(lin, 136, t("SituacaoFatura"));
        Job.print(++lin, 1, QStringLiteral("CLIENTE.:"), SNegrito);
        Job.print(lin, 11, t("ClienteNome"));
        Job.print(lin, 89, QStringLiteral("EMISSÃO....:"), SNegrito);
        Job.print(lin, 102, t("DataFatura"));
        Job.print(lin, 116, QStringLiteral("TOTAL...:"), SNegrito);
        direita(lin, 136, valor(totalFatura));
    };
    // Must be set before the job opens, so that the first page gets its header as well. It takes 8
    // lines on page 1 and 11 on later ones. Adding a line here shifts everything below it, but the
    // limits for breaks are absolute line numbers and stay valid.
    Job.onNewPage = [&](int pagina) {
        Job.print(++lin, 1, linha(QLatin1Char('=')));
        Job.print(++lin, 1, QStringLiteral("Fatura"), STitulo);
        direita(lin, 136, QStringLiteral("Página: ") + QString::number(pagina));
        Job.print(++lin, 1, QStringLiteral("Tramela"));
        direita(lin, 136, Agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        Job.print(++lin, 1, linha(QLatin1Char('=')));
        Job.print(++lin, 1, QStringLiteral("EMPRESA.:"), SNegrito);
        Job.print(lin, 11, t("NomeEmpresa"));
        Job.print(lin, 112, QStringLiteral("CNPJ:"), SNegrito);
        Job.print(lin, 118, t("CNPJ"));
        Job.print(++lin, 1, QStringLiteral("ENDEREÇO:"), SNegrito);
        Job.print(lin, 11, t("LogradouroEmpresa"));
        Job.print(lin, 63, QStringLiteral("Nº:"), SNegrito);
        Job.print(lin, 67, t("NumEmpresa"));
        Job.print(lin, 76, QStringLiteral("BAIRRO:"), SNegrito);
        Job.print(lin, 84, t("BairroEmpresa"));
        Job.print(lin, 112, QStringLiteral("CEP.:"), SNegrito);
        Job.print(lin, 118, t("CepEmpresa"));
        Job.print(++lin, 1, QStringLiteral("CIDADE..:"), SNegrito);
        Job.print(lin, 11, t("CidadeEmpresa"));
        Job.print(lin, 53, QStringLiteral("UF:"), SNegrito);
        Job.print(lin, 57, t("UFEmpresa"));
        Job.print(lin, 63, QStringLiteral("TELEFONE:"), SNegrito);
        Job.print(lin, 73, t("Telefone"));
        Job.print(++lin, 1, linha(QLatin1Char('-')));
        // A following page names its invoice and client, so that no sheet of it stands alone.
        if (pagina > 1) {
            identificacao();
            Job.print(++lin, 1, linha(QLatin1Char('-')));
        }
    };
    // The callback holds references to locals of this function, while the job belongs to the
    // caller. Clearing it on every way out, exceptions included, keeps a later page from calling
    // into variables that are gone. The guard is declared after those locals and therefore runs
    // before they are destroyed.
    auto esquecer = qScopeGuard([&Job] { Job.onNewPage = nullptr; });
    const auto novaPagina = [&] {
        lin = 1;
        Job.newPage();
    };
    // Two lines, repeated by each page break inside the detail. A break among the credits prints a
    // shorter heading of its own.
    const auto cabecalhoColunas = [&] {
        Job.print(++lin, 1, QStringLiteral("DESCRIÇÃO"), SNegrito);
        Job.print(lin, 103, QStringLiteral("Taxa Embarque"), SNegrito);
        Job.print(lin, 120, QStringLiteral("Seguro"), SNegrito);
        Job.print(lin, 132, QStringLiteral("Valor"), SNegrito);
        Job.print(++lin, 1, linha(QLatin1Char('-')), SNegrito);
    };
    // From here on the header callback may run, so the totals and every lambda it uses have to
    // exist already. The first header leaves the counter at 8.
    Job.open(AjustesImpressaoFaturaAlp());

    // The invoice block.
    identificacao();
    // The client text is cut to 42 characters by the query: from column 11 it ends at 52, right
    // before the label at 53.
    Job.print(++lin, 11, t("Cliente"));
    Job.print(lin, 53, QStringLiteral("PLANO PGTO.:"), SNegrito);
    Job.print(lin, 66, t("PlanoPagto"));
    Job.print(lin, 89, QStringLiteral("DOCUMENTO..:"), SNegrito);
    Job.print(lin, 102, t("TipoDocumento"));
    Job.print(++lin, 1, QStringLiteral("CIDADE..:"), SNegrito);
    Job.print(lin, 11, t("CidadeCliente"));
    Job.print(lin, 45, QStringLiteral("UF:"), SNegrito);
    Job.print(lin, 49, t("UFCliente"));
    Job.print(lin, 53, QStringLiteral("Nº EMPENHO:"), SNegrito);
    Job.print(lin, 65, t("NumeroEmpenho"));
    Job.print(lin, 89, QStringLiteral("Nº PROCESSO:"), SNegrito);
    Job.print(lin, 102, t("NumeroProcesso"));
    // Leaves an empty line between the client data and the declaration text.
    ++lin;
    Job.print(++lin, 1,
              QStringLiteral("O cliente especificado acima, deve a ") + t("NomeEmpresa")
                  + QStringLiteral(" pelo fornecimento de"));
    Job.print(++lin, 1,
              QStringLiteral("passagens referente ao atendimento das requisições de passagens requisitadas conforme "
                             "discriminação abaixo."));
    Job.print(++lin, 1, linha(QLatin1Char('-')), SNegrito);
    cabecalhoColunas();

    // The voucher and the ticket line being printed: a page that continues them repeats their
    // headings (without the amounts, which the first page already holds).
    QString alpNumero, requisicaoNumero, alpEmissao, itinerario;
    // Prints the voucher held in the shared strings, so they must be filled before the call. The
    // flag marks a heading repeated at the top of a page.
    const auto cabecalhoAlp = [&](bool continuacao) {
        Job.print(++lin, 1, QStringLiteral("ALP Nº:"), SNegrito);
        Job.print(lin, 9, alpNumero);
        Job.print(lin, 18, QStringLiteral("REQUISIÇÃO Nº:"), SNegrito);
        Job.print(lin, 33, requisicaoNumero);
        Job.print(lin, 50, QStringLiteral("EMISSÃO:"), SNegrito);
        Job.print(lin, 59, alpEmissao);
        if (continuacao)
            Job.print(lin, 72, QStringLiteral("(continuação)"));
    };
    // What a break has to repeat: nothing when the caller prints a heading next, the voucher
    // heading before a further ticket line, or the voucher heading and the itinerary before a
    // ticket.
    enum class Continua { Nada, Alp, Linha };
    // Before the next Linhas lines: past the detail's last line they go on a new page.
    const auto quebra = [&](int linhas, Continua continua) {
        if (lin + linhas <= KUltimaLinha + 1)
            return;
        novaPagina();
        cabecalhoColunas();
        if (continua == Continua::Nada)
            return;
        cabecalhoAlp(true);
        if (continua == Continua::Linha)
            Job.print(++lin, 3, itinerario, SNegrito);
    };

    // Needed because the remembered number starts empty: a first voucher whose number is empty too
    // would compare equal and get no heading.
    bool primeiro = true;
    // Relies on the query's order, which keeps the lines of a voucher next to each other. A
    // heading is printed when the voucher number differs from the row before.
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const auto it = [&itens](const char* campo) -> Field& { return itens->FieldByName(QLatin1String(campo)); };
        const QString numero = it("Alp_Numero").AsString();
        const bool grupoAlp = primeiro || numero != alpNumero;
        primeiro = false;
        // Stored outside the loop because a break between the tickets of this line prints it again
        // on the new page.
        itinerario = it("Itinerario").AsString();
        if (grupoAlp) {
            // Set before the heading is printed, and kept for the breaks that may follow while
            // this voucher lasts.
            alpNumero = numero;
            requisicaoNumero = it("RequisicaoNumero").AsString();
            alpEmissao = it("Alp_DataOperacao").AsString();
            // The heading keeps its first ticket line on its page.
            quebra(2, Continua::Nada);
            cabecalhoAlp(false);
        } else {
            // A further line of the same voucher: if it moves to a new page, the voucher heading
            // goes ahead of it, marked as a continuation.
            quebra(1, Continua::Alp);
        }
        Job.print(++lin, 3, itinerario, SNegrito);
        Job.print(lin, 90, QStringLiteral("QTD:"), SNegrito);
        Job.print(lin, 95, it("Quantidade").AsString());
        direita(lin, 116, valor(it("TaxaEmbarque").AsCurrency()));
        direita(lin, 126, valor(it("Seguro").AsCurrency()));
        direita(lin, 136, valor(it("ValorItinerario").AsCurrency()));
        // A line with neither tickets nor passengers gets an empty list here and prints just its
        // own line. Reading with value() does not add an entry to the hash.
        for (const TBilhete& b : bilhetes.value(it("AlpPassagem_Id").AsInteger())) {
            const bool chave = !b.Chave.trimmed().isEmpty();
            // Ticket and access key are asked for as one block, so the key is never separated from
            // its ticket by a page break.
            quebra(chave ? 2 : 1, Continua::Linha);
            Job.print(++lin, 3, b.Bilhete, SCondensado);
            Job.print(lin, 35, b.Transportadora, SCondensado);
            Job.print(lin, 90, QStringLiteral("Passageiro(a): ") + b.Passageiro, SCondensado);
            if (chave)
                Job.print(++lin, 3, QStringLiteral("Chave de acesso: ") + b.Chave.trimmed(), SCondensado);
        }
        // An empty line after each ticket line, counted without a check. It can bring the counter
        // to 57, which the next check turns into a new page; after the last line the closing rule
        // then falls on 58, still within the 66.
        ++lin;
    }
    Job.print(++lin, 1, linha(QLatin1Char('-')));

    if (!creditos->IsEmpty()) {
        Job.print(++lin, 1, QStringLiteral("CRÉDITO DE ESTORNOS"), SNegrito);
        for (creditos->First(); !creditos->Eof(); creditos->Next()) {
            if (lin + 1 > KUltimaLinha) {
                novaPagina();
                Job.print(++lin, 1, QStringLiteral("DESCRIÇÃO"), SNegrito);
                Job.print(lin, 132, QStringLiteral("Valor"), SNegrito);
                Job.print(++lin, 1, linha(QLatin1Char('-')), SNegrito);
            }
            Job.print(++lin, 1, creditos->FieldAt(0).AsString());
        }
        Job.print(++lin, 1, linha(QLatin1Char('=')));
    }

    // The totals go on a page of their own, under the header that names the invoice, when the
    // rest of this one cannot hold them.
    if (lin < KLimiteTotais)
        lin += 3;
    else
        novaPagina();
    // An empty value leaves the label alone, without the colon.
    const auto quantidade = [&](const QString& rotulo, const QString& v) {
        Job.print(++lin, 1, v.isEmpty() ? rotulo : rotulo + QStringLiteral(": ") + v, SNegrito);
    };
    quantidade(QStringLiteral("QUANTIDADE DE ALPs"), t("QtdAlp"));
    quantidade(QStringLiteral("QUANTIDADE DE PASSAGENS"), QString::number(tot.QtdPassagens));
    Job.print(++lin, 101, QStringLiteral("DISCRIMINAÇÃO DOS TOTAIS DA FATURA"), SNegrito);
    Job.print(++lin, 101, linha(QLatin1Char('-'), 35), SNegrito);
    Job.print(++lin, 101, QStringLiteral("OUTROS...:"));
    direita(lin, 136, valor(outros));
    // This total is the sub-total of the tickets without the increase printed above it. The
    // increase enters at the line labelled SUB-TOTAL, which shows the same figure as the total in
    // the page heading.
    Job.print(++lin, 101, QStringLiteral("TOTAL....:"), SNegrito);
    direita(lin, 136, valor(subTotal));
    Job.print(++lin, 101, linha(QLatin1Char('-'), 35), SNegrito);
    Job.print(++lin, 101, QStringLiteral("DESCONTO............: (-)"));
    direita(lin, 136, valor(comissaoFatura));
    Job.print(++lin, 101, QStringLiteral("CRÉDITO DE ESTORNOS.: (-)"));
    direita(lin, 136, valor(faturaCredito));
    Job.print(++lin, 101, QStringLiteral("TAXA DE AGENCIAMENTO: (+)"));
    // This mask has no thousands grouping, unlike the other amounts of the block.
    direita(lin, 136, FormatCurr(QStringLiteral("#0.00"), tot.Agenciamento));
    Job.print(++lin, 101, QStringLiteral("SUB-TOTAL...........: (=) "), SNegrito);
    direita(lin, 136, valor(totalFatura), SNegrito);
    Job.print(++lin, 101, linha(QLatin1Char('-'), 35), SNegrito);
    // Boarding tax and insurance are shown for the retention and are not subtracted from the
    // amount to pay, which takes off just the total retained. With 883.00 and 40.00 retained,
    // 843.00 is left.
    Job.print(++lin, 101, QStringLiteral("TAXA EMBARQUE.......: (-)"));
    direita(lin, 136, valor(tot.TaxaEmbarque), SNegrito);
    Job.print(++lin, 101, QStringLiteral("SEGURO..............: (-)"));
    direita(lin, 136, valor(tot.Seguro), SNegrito);
    Job.print(++lin, 101, QStringLiteral("TOTAL A RETER.......: (=)"));
    direita(lin, 136, valor(ret.TotalReter), SNegrito);
    Job.print(++lin, 101, linha(QLatin1Char('-'), 35), SNegrito);
    Job.print(++lin, 1, QStringLiteral("Legenda"), SNegrito);
    Job.print(lin, 101, QStringLiteral("TOTAL A PAGAR.......: (=)"), SNegrito);
    direita(lin, 136, valor(totalFatura - ret.TotalReter), SNegrito);
    Job.print(++lin, 1, QStringLiteral("Sub-total......: Total - Desconto - Crédito + Taxa de agenciamento"));
    Job.print(++lin, 1,
              QStringLiteral("Comissão.......: Total * ") + FormatCurr(QStringLiteral("#0.00"), m("PercentualComissao"))
                  + QLatin1Char('%'));
    QString legenda;
    // The legend must describe the rule used by CalcularRetencaoFatura, so a change there has to
    // be repeated here. By these formulas, with a total of 1000.00, commission of 100.00, tax of
    // 50.00, insurance of 20.00 and 5 percent: the gross type gives 50.00, or 45.00 with the
    // commission deducted; the other gives 46.50, or 41.50. A contract without a type falls in the
    // second group.
    if (tipoRetencao == STipoRetencaoBruto)
        legenda = deduzir ? QStringLiteral("Total a reter..: (Total - Comissão) * ")
                          : QStringLiteral("Total a reter..: Total * ");
    else
        legenda = deduzir ? QStringLiteral("Total a reter..: (Total - Comissão - Taxa Embarque - Seguro) * ")
                          : QStringLiteral("Total a reter..: (Total - Taxa Embarque - Seguro) * ");
    Job.print(++lin, 1, legenda + FormatCurr(QStringLiteral("#0.00"), m("PercentualRetencao")) + QLatin1Char('%'));
    Job.print(++lin, 1, QStringLiteral("Total a pagar..: Sub-total - Total a reter"));
    // Reached only when everything was printed: an exception on the way leaves the job unfinished,
    // with its callback already cleared.
    Job.finish();
}
