/*
 * Composes the SQL of the loads behind the four pages (voucher, agency voucher, refund and BP-e)
 * and turns their rows into list records. Cargas names the loads of a page, Consulta builds the
 * statement with its binds and waiting text, and AnexarLinha maps a result row into the page's
 * list. CriarCampos must have laid out that list first, because the mapping writes its fields by
 * name. The ticket loads select into a derived table called Consulta, over which outer columns
 * split the payer's amounts, while the substitution loads are one flat select. The SQL aliases are
 * therefore the contract between the builders, the shared helpers and the row mapping.
 * TRegraOperadora then sets company and operator on the pages that have an Operadora field, and
 * caches its lookups.
 */
#include "DemoVoucherBPev1.h"

#include "DataModule.h"
#include "DataSet.h"
#include "DemoVoucherBPeSql.h"
#include "Field.h"
#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "SqlValoresPassagem.h"
#include "uParametro.h"

#include <map>

namespace voucherBPev1 {

namespace sql = voucherBPe::sql;

namespace {

using sql::TCampoLista;

// clang-format off
const TCampoLista kCamposVoucher[] = {
    {"Tipo"}, {"Codigo", true}, {"Passagem_Id"}, {"Empresa", false, "Empresa agenciadora "}, {"EmpresaOperadora"},
    {"Modelo"}, {"Serie"}, {"Bilhete"}, {"TipoBilhete"}, {"TipoSituacao"}, {"CEEM_Descricao"}, {"Emissor"},
    {"BilheteOrigem"}, {"ValorPassagem"}, {"ValorDinheiro"}, {"ValorCartaoDebito"}, {"ValorCartaoCredito"},
    {"ValorCancelado"}, {"ValorDevolver"}, {"ValorSubstituicao"}, {"FormaDePagamentoSubstituicao"},
    {"EmpresaVoucherSubstituido"}, {"Parcelas"}, {"Operadora"}, {"CodigoEstabelecimento"}, {"DataMovimento"},
};

// Holds the voucher list's fields without CEEM_Descricao. AnexarLinha tests the list for that
// field before copying, so the voucher and refund pages can share the same mapping.
const TCampoLista kCamposReembolso[] = {
    {"Tipo"}, {"Codigo", true}, {"Passagem_Id"}, {"Empresa", false, "Empresa"}, {"EmpresaOperadora"}, {"Modelo"},
    {"Serie"}, {"Bilhete"}, {"TipoBilhete", false, "Tipo de bilhete"}, {"TipoSituacao", false, "Situação do bilhete"},
    {"Emissor"}, {"BilheteOrigem", false, "Bilhete de origem"}, {"ValorPassagem"}, {"ValorDinheiro"},
    {"ValorCartaoDebito"}, {"ValorCartaoCredito"}, {"ValorDevolver"}, {"ValorCancelado"}, {"ValorSubstituicao"},
    {"FormaDePagamentoSubstituicao"}, {"EmpresaVoucherSubstituido"}, {"Parcelas"}, {"Operadora"},
    {"CodigoEstabelecimento"}, {"DataMovimento"},
};

// The two numbers are the width and then the text size, so {"BilheteOrigem", ..., 35, 65} is 35
// wide and holds 65 characters, and a null caption keeps the shared one. This list has CFOP but no
// Operadora, ValorSubstituicao or TipoSituacao, so a mapping that writes those must not run for
// this page.
const TCampoLista kCamposBPe[] = {
    {"Codigo", true}, {"Tipo"}, {"Passagem_Id"}, {"Empresa", false, "Empresa", 55, 35},
    {"EmpresaOperadora", false, nullptr, 55, 35}, {"Modelo"}, {"Serie"}, {"Bilhete"},
    {"TipoBilhete", false, "Tipo de bilhete"}, {"Emissor"}, {"BilheteOrigem", false, "Bilhete de origem", 35, 65},
    {"ValorPassagem"}, {"ValorDinheiro"}, {"ValorCartaoDebito"}, {"ValorCartaoCredito"}, {"ValorDevolver"},
    {"ValorCancelado"}, {"Parcelas"}, {"CodigoEstabelecimento"}, {"CFOP"}, {"DataMovimento"},
};
// clang-format on

// ---- The columns of the ticket loads

// The paid value V: fare, insurance, ferry, toll and boarding fee less the discounts other than
// the resource items, each missing part 0 (also on the refunds, whose value would otherwise be
// lost with a missing boarding fee).
QString valorV(const char* Alias = "Passagem")
{
    // The condition is SQL text that names DescontoItem, so it depends on the helper using that
    // alias. A discount whose Tipo is NULL does not meet it, since NULL <> 'RECURSO' is NULL and
    // not true.
    return SqlValorPassagem(QLatin1String(Alias), QStringLiteral("DescontoItem.Tipo <> 'RECURSO'"));
}

// The intermediation I of a voucher: its complement's when above 0, else the agency voucher
// item's times its quantity; 0 when neither.
const char* const kIntermediacao =
    "IFNULL(IF(IFNULL(Complemento.IntermediacaoValor, 0) > 0, Complemento.IntermediacaoValor,"
    " AlpPassagem.IntermediacaoValor * AlpPassagem.Quantidade), 0)";

// The ticket, its payer's amounts and its descriptive columns, for every ticket load: the sale
// is joined as Venda, the agency voucher as Alp.
QStringList colunasPassagem(const QString& Empresa, const QString& DataMovimento)
{
    // The payer's kind and id come as one comma-separated text, which fills both arguments of the
    // routines called below. The statement must join Venda and Alp for it to resolve.
    const QString pagador = sql::Pagador();
    const auto rotina = [&](const char* nome) {
        return QStringLiteral("qbx.%1(%2)").arg(QLatin1String(nome), pagador);
    };
    // Other code reads these aliases by name: the total rules use QtdItemVenda, ALP_Id and
    // TotalVenda, the outer filter uses Codigo, Emissor_Codigo, Emissor_Id and UF_Emissor, and
    // AnexarLinha copies most of the rest. Renaming one here breaks them without a compile error.
    // PassagemSituacao keeps the bare letter for tests such as = 'C', while TipoSituacao is the
    // text shown. IFNULL around the names matters because CONCAT with a NULL gives NULL, which
    // would lose the code as well.
    return {
        QStringLiteral("Passagem.Id AS Passagem_Id"),
        QStringLiteral("TRIM(Passagem.Codigo) AS Codigo"),
        QStringLiteral("TRIM(Passagem.Modelo) AS Modelo"),
        QStringLiteral("TRIM(Passagem.Serie) AS Serie"),
        QStringLiteral("Passagem.Bilhete"),
        QStringLiteral("TRIM(Passagem.SitBilh) AS PassagemSituacao"),
        sql::SituacaoPassagem(false) + QStringLiteral(" AS TipoSituacao"),
        QStringLiteral("CONCAT(Passagem.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, '')) AS TipoBilhete"),
        Empresa + QStringLiteral(" AS Empresa"),
        QStringLiteral("CONCAT(TRIM(Passagem.Empresa), ' - ', IFNULL(Operadora.Nome, '')) AS EmpresaOperadora"),
        QStringLiteral("CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Emissor"),
        QStringLiteral("Seccionamento.Id AS Emissor_Id"),
        QStringLiteral("Seccionamento.Codigo AS Emissor_Codigo"),
        QStringLiteral("UF.Sigla AS UF_Emissor"),
        QStringLiteral("UFOrigem.Sigla AS UFOrigem"),
        QStringLiteral("UFDestino.Sigla AS UFDestino"),
        QStringLiteral("CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS CEEM_Descricao"),
        DataMovimento + QStringLiteral(" AS DataMovimento"),
        QStringLiteral("Alp.Id AS ALP_Id"),
        QStringLiteral("Venda.Id AS Venda_Id"),
        QStringLiteral(
            "IF(Alp.Id IS NOT NULL, qbx.Func_QtdItensPorTipo('ALP', Alp.Id), qbx.Func_QtdItensVenda(Venda.Id))"
            " AS QtdItemVenda"),
        rotina("Func_VendaValorTotalPassagens") + QStringLiteral(" AS TotalVenda"),
        rotina("Func_VendaValor_Dinheiro") + QStringLiteral(" AS Dinheiro"),
        rotina("Func_VendaValor_CartaoDebito") + QStringLiteral(" AS CartaoDebito"),
        rotina("Func_VendaValor_CartaoCredito") + QStringLiteral(" AS CartaoCredito"),
        rotina("Func_VendaParcelas_CartaoCredito") + QStringLiteral(" AS Parcelas"),
        // This version splits into cash and cards alone.
        QStringLiteral("NULL AS PIX"),
        QStringLiteral("NULL AS Pontos"),
        QStringLiteral("NULL AS CarteiraDigital"),
    };
}

// The selling company of the ticket row.
QString empresaPropria(const char* Alias = "Passagem")
{
    // Only the code follows the alias; the name comes from the statement's Agenciadora join, which
    // must be made on the same ticket's Codigo. A company without a registered name still shows
    // its code, as in "00123 - ".
    return QStringLiteral("CONCAT(TRIM(%1.Codigo), ' - ', IFNULL(Agenciadora.Nome, ''))").arg(QLatin1String(Alias));
}

// On the BP-e rows: the selling company of the earlier ticket of the newest substitution link into
// this one, else the ticket's own.
QString empresaBPe(const char* Alias = "Passagem")
{
    // The subquery brings its own company joins because the outer Agenciadora belongs to the
    // ticket itself, not to the earlier one. Ordering by link id descending with LIMIT 1 keeps it
    // to one value when several links of type 3 exist. With no such link it yields NULL and IFNULL
    // falls back to the ticket's own company.
    return QStringLiteral("IFNULL((SELECT CONCAT(TRIM(a.Codigo), ' - ', IFNULL(p.Nome, '')) FROM qbx.PassagemVinculo l"
                          " JOIN RoDaz.MVDQA50 a ON a.Id = l.Passagem_Id_Principal"
                          " LEFT JOIN qbx.PessoaEmpresa pe ON pe.Codigo = a.Codigo"
                          " LEFT JOIN qbx.Pessoa p ON p.Id = pe.Pessoa_Id"
                          " WHERE l.Passagem_Id_Vinculada = %1.Id AND l.Tipo = 3 ORDER BY l.Id DESC LIMIT 1), %2)")
        .arg(QLatin1String(Alias), empresaPropria(Alias));
}

// The establishment of the card payment: an internet agency voucher's confirmed web transaction,
// else the sale's first card settlement, else (Alp) the agency voucher's own settlement.
QString codigoEstabelecimento(bool Alp)
{
    // With Alp the two placeholders wrap the sale's settlement in COALESCE( ... , agency
    // settlement); without it both are empty and the sale's subquery stands alone. The wrapping
    // applies only to the second branch of the IF, so an internet voucher with no 'CON'
    // transaction yields NULL and does not fall back to a settlement.
    return QStringLiteral(
               "IF(Alp.Tipo = 'Internet', (SELECT w.CodigoEstabelecimento FROM qbx.AlpTransacaoWeb w"
               " WHERE w.ALP_Id = Alp.Id AND w.Situacao = 'CON' ORDER BY w.Id LIMIT 1),"
               " %1(SELECT t.Estabelecimento FROM qbx.AcertoTEF t WHERE t.Venda_Id = Venda.Id ORDER BY t.Id LIMIT 1)%2)"
               " AS CodigoEstabelecimento")
        .arg(Alp ? QStringLiteral("COALESCE(") : QString(),
             Alp ? QStringLiteral(", (SELECT t.Estabelecimento FROM qbx.AlpAcertoTEF at JOIN qbx.AcertoTEF t"
                                  " ON t.Id = at.AcertoTEF_Id WHERE at.ALP_Id = Alp.Id ORDER BY t.Id LIMIT 1))")
                 : QString());
}

// The voucher loads' own columns: V, I, the paid value V + I and the sale's intermediation and
// service-fee totals (an agency voucher's from its items, a sale's from its BP-e tickets).
QStringList colunasVoucher(const QString& DataMovimento)
{
    // Both expressions are kept as text because ValorPassagem repeats them: a select list cannot
    // refer to its own aliases, so ValorV and Intermediacao are not usable in the sum.
    const QString v = valorV(), i = QLatin1String(kIntermediacao);
    // SUM over no rows is NULL, so the two sale totals are wrapped in IFNULL; otherwise a sale
    // without complements would turn the whole total of kTotalVoucher into NULL. The fee total
    // reads the sale's BP-e items alone and is 0 when no sale is joined.
    return colunasPassagem(empresaPropria(), DataMovimento)
           << v + QStringLiteral(" AS ValorV") << i + QStringLiteral(" AS Intermediacao")
           << QStringLiteral("(%1 + %2) AS ValorPassagem").arg(v, i)
           << QStringLiteral("IFNULL(IF(Alp.Id IS NOT NULL, (SELECT SUM(ai.IntermediacaoValor) FROM qbx.AlpPassagem ai"
                             " WHERE ai.ALP_Id = Alp.Id), (SELECT SUM(ci.IntermediacaoValor) FROM qbx.VendaItemBPe bi"
                             " JOIN RoDaz.MVDQA50Complemento ci ON ci.MVDQA50_Id = bi.MVDQA50_Id"
                             " WHERE bi.Venda_Id = Venda.Id)), 0) AS IntermediacaoVenda")
           << QStringLiteral("IFNULL((SELECT SUM(cs.TaxaServicoValor) FROM qbx.VendaItemBPe bs"
                             " JOIN RoDaz.MVDQA50Complemento cs ON cs.MVDQA50_Id = bs.MVDQA50_Id"
                             " WHERE bs.Venda_Id = Venda.Id), 0) AS TaxaServicoVenda")
           << codigoEstabelecimento(true);
}

// The sale total of the voucher loads: a sale of one ticket its value with the sale's fees, else
// the routine's total of the sale or agency voucher (which already holds their fees).
const char* const kTotalVoucher = "IF(Consulta.QtdItemVenda = 1 AND Consulta.ALP_Id IS NULL, Consulta.ValorV"
                                  " + Consulta.IntermediacaoVenda + Consulta.TaxaServicoVenda, Consulta.TotalVenda)";
// Unlike the voucher rule, this adds no fees to the value of a single ticket. A NULL QtdItemVenda
// does not equal 1, so such a row takes TotalVenda.
const char* const kTotalBPe = "IF(Consulta.QtdItemVenda = 1, Consulta.ValorPassagem, Consulta.TotalVenda)";

// The voucher ticket's own sale and agency voucher.
QString juncoesVenda()
{
    // The order matters: the item joins come first because the ON of Venda uses the expression
    // that picks the first sale id among their aliases. All of them are left joins or follow
    // Passagem, so the ticket's own joins must precede this text.
    return sql::ItensVenda() + QStringLiteral("\n  LEFT JOIN qbx.Venda ON Venda.Id = ") + sql::VendaPropria()
           + sql::JuncaoAlp("Passagem");
}

// The ticket of a refund item, with the refund.
QString origemDevolucao()
{
    // The shared joins start from the ticket table, but here that table is itself joined to the
    // refund item and needs an ON. The replacement splices it in by matching the exact text
    // "RoDaz.MVDQA50 AS Passagem"; if the shared text changes its spelling, nothing is replaced
    // and the join loses its condition. Forcar is false because these loads select by refund date,
    // not sale date.
    return QStringLiteral("qbx.DevolucaoPassagemItem\n  JOIN qbx.DevolucaoPassagem ON DevolucaoPassagem.Id ="
                          " DevolucaoPassagemItem.DevolucaoPassagem_Id\n  JOIN ")
           + sql::JuncoesPassagem(false, true)
                 .replace(
                     QStringLiteral("RoDaz.MVDQA50 AS Passagem"),
                     QStringLiteral("RoDaz.MVDQA50 AS Passagem ON Passagem.Id = DevolucaoPassagemItem.MVDQA50_Id"));
}

// A BP-e's earlier ticket of any link (one row per link), its sale (the ticket's own BP-e item's
// for a type "10" or a ticket without an earlier one, else the earlier ticket's) and the agency
// voucher through the earlier ticket.
const char* const kJuncoesBPe = R"(
  LEFT JOIN qbx.PassagemVinculo AS Vinculo ON Vinculo.Passagem_Id_Vinculada = Passagem.Id
  LEFT JOIN RoDaz.MVDQA50 AS Anterior ON Anterior.Id = Vinculo.Passagem_Id_Principal
  LEFT JOIN qbx.VendaItemBPe AS ItemBPe ON ItemBPe.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.Venda ON Venda.Id = IF(Passagem.TipoBilh = '10' OR Anterior.Id IS NULL, ItemBPe.Venda_Id,
                (SELECT b.Venda_Id FROM qbx.VendaItemBPe b WHERE b.MVDQA50_Id = Anterior.Id ORDER BY b.Id LIMIT 1)))";

// The Voucher column describes the ticket this BP-e replaced, in the form "code / VOUCHER / series
// / number", and AnexarLinha shows it as BilheteOrigem. It takes the oldest type 3 link that leads
// to a voucher, while the company shown takes the newest type 3 link of any model.
QStringList colunasBPe(const QString& DataMovimento)
{
    const QString v = valorV();
    return colunasPassagem(empresaBPe(), DataMovimento)
           << v + QStringLiteral(" AS ValorPassagem")
           << QStringLiteral("(SELECT CONCAT(a.Codigo, ' / ', TRIM(a.Modelo), ' / ', TRIM(a.Serie), ' / ', a.Bilhete)"
                             " FROM qbx.PassagemVinculo l JOIN RoDaz.MVDQA50 a ON a.Id = l.Passagem_Id_Principal"
                             " WHERE l.Passagem_Id_Vinculada = Passagem.Id AND l.Tipo = 3"
                             " AND TRIM(a.Modelo) = 'VOUCHER' ORDER BY l.Id LIMIT 1) AS Voucher")
           << codigoEstabelecimento(false);
}

// Leaves out a ticket that itself came in as the replacement of another one. The substitution
// loads start from VendaSubstituicao and list replacing vouchers from there, so a sale load would
// otherwise show them too.
const char* const kSemSubstituicaoEntrando = " AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo se"
                                             " WHERE se.Passagem_Id_Vinculada = Passagem.Id AND se.Tipo = 3)";
// Narrower than the voucher condition: only a BP-e that replaced another BP-e is left out. One
// that replaced a voucher stays in the BP-e loads, with that voucher as its origin.
const char* const kSemSubstituicaoDeBPe =
    " AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo sb JOIN RoDaz.MVDQA50 b ON b.Id = sb.Passagem_Id_Principal"
    " WHERE sb.Passagem_Id_Vinculada = Passagem.Id AND sb.Tipo = 3 AND b.Modelo LIKE '%BPE%')";
// A refund with no situation counts as valid. Without IFNULL the comparison would give NULL and
// the refund would drop out. A refund with a cancellation record is left out whatever its
// situation says.
const char* const kDevolucaoValida = " AND IFNULL(DevolucaoPassagem.Situacao, '') <> 'Pendente'"
                                     " AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemCancel dc"
                                     " WHERE dc.DevolucaoPassagem_Id = DevolucaoPassagem.Id)";

// ---- The loads

// Loads 1 and 5: the voucher tickets sold in the period, or those of them cancelled.
TConsulta consultaVoucher(const TParametros& P, bool Cancelamentos)
{
    // Both variants share the columns, joins and split; the flag changes the waiting text, the
    // ticket situations accepted and the extra Situacao column.
    TConsulta c;
    c.Texto = Cancelamentos ? QStringLiteral("Aguarde enquanto o sistema busca os cancelamentos de VOUCHER...")
                            : QStringLiteral("Aguarde enquanto o sistema busca os dados de VOUCHER...");
    QStringList colunas = colunasVoucher(QStringLiteral("Passagem.Venda"));
    // Only the cancellations need Situacao, which AnexarLinha puts in the list's Tipo. The sales
    // load writes "Venda" there instead.
    if (Cancelamentos)
        colunas << QStringLiteral("CASE TRIM(Passagem.SitBilh) WHEN 'C' THEN 'Cancelamento' WHEN 'D' THEN 'Devolução'"
                                  " END AS Situacao");
    // The sales variant accepts cancelled tickets ('C') as well, and their value goes into the
    // cancelled column below. A ticket with a NULL TipoBilh fails the NOT IN test and is not
    // listed by the sales variant.
    QString condicoes = voucherBPe::MontarFiltroPassagem(P, c.Binds)
                        + (Cancelamentos ? QStringLiteral(" AND Passagem.SitBilh = 'C'")
                                         : QStringLiteral(" AND Passagem.SitBilh IN ('N', 'C', 'S')"
                                                          " AND Passagem.TipoBilh NOT IN ('03', '12', '15')"))
                        + QStringLiteral(" AND TRIM(Passagem.Modelo) = 'VOUCHER'")
                        + QLatin1String(kSemSubstituicaoEntrando) + sql::CondicaoCEEM(P, c.Binds);
    // Total replaces the split's own rule for the sale total. For a single ticket outside an
    // agency voucher with V = 100, sale intermediation 5 and fees 3, the total is 108; for a sale
    // of several tickets or an agency voucher it is TotalVenda. The designated initializers must
    // follow the declaration order of TRateio.
    QStringList externas = sql::ColunasRateio({.PercentuaisArredondados = true, .Total = QLatin1String(kTotalVoucher)});
    externas << QStringLiteral(
        "IF(Consulta.PassagemSituacao = 'C', Consulta.ValorPassagem, 0) AS ValorPassagemCancelada")
             << QStringLiteral("0 AS ValorDevolver") << QStringLiteral("0 AS ValorDiferenca");
    // No outer filter is passed, because the parameters were already applied inside by
    // MontarFiltroPassagem. The first true asks for the sale-date index, the second makes origin
    // and destination required. Keeping the derived table whole matters since the outer columns
    // mention routine results more than once.
    c.Sql = sql::SemFusao(sql::SobreConsulta(
        externas, sql::Selecao(colunas, sql::JuncoesPassagem(true, true) + juncoesVenda(), condicoes)));
    return c;
}

// Loads 2 and 6: the voucher refunds registered in the period, with their fine.
TConsulta consultaDevolucaoVoucher(const TParametros& P, bool Reembolso)
{
    // This query serves the voucher page, where AnexarLinha shows the fine as the value, and the
    // refund page, where it shows the money given back. The flag changes only the waiting text.
    TConsulta c;
    c.Texto = Reembolso ? QStringLiteral("Aguarde enquanto o sistema busca as devoluções de VOUCHER...")
                        : QStringLiteral("Aguarde enquanto o sistema busca os dados de VOUCHER...");
    // Binds the two dates that the condition further down names as :DataRegistro_Inicial and
    // :DataRegistro_Final; the statement cannot run without them.
    sql::VincularPeriodo(P, c.Binds);
    QStringList colunas = colunasVoucher(QStringLiteral("DevolucaoPassagem.DataRegistro"));
    // The fine is asked of the routine only when CobrarMulta is 1; 0 or NULL gives a fine of 0.
    // Missing parts count as 0 so that one NULL does not make the whole base NULL.
    colunas << QStringLiteral(
        "IF(DevolucaoPassagem.CobrarMulta = 1, qbx.Func_DevolucaoCalculaMulta(IFNULL(Passagem.Tarifa, 0)"
        " + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0)), 0) AS ValorMulta")
            << QStringLiteral("IFNULL(DevolucaoPassagem.DevolverTaxaEmb, 0) AS DevolverTaxaEmb")
            << QStringLiteral("IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmb") << QStringLiteral("DevolucaoPassagem.Situacao");
    // BETWEEN includes both bounds. A voucher replaced by a ticket sold on the voucher's own sale
    // day is left out, while one replaced by a ticket sold the next day stays. The last NOT EXISTS
    // looks at links in the other direction, where this voucher is the replacing ticket.
    const QString condicoes =
        QStringLiteral(" AND DevolucaoPassagem.DataRegistro BETWEEN :DataRegistro_Inicial AND :DataRegistro_Final")
        + QLatin1String(kDevolucaoValida)
        + QStringLiteral(" AND TRIM(Passagem.Modelo) = 'VOUCHER'"
                         // not a voucher exchanged on its own sale day (the exchange refunds it)
                         " AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo sd JOIN RoDaz.MVDQA50 n"
                         " ON n.Id = sd.Passagem_Id_Vinculada WHERE sd.Passagem_Id_Principal = Passagem.Id"
                         " AND sd.Tipo = 3 AND n.Venda = Passagem.Venda)")
        + QLatin1String(kSemSubstituicaoEntrando) + sql::CondicaoCEEM(P, c.Binds);
    // ItemUnico is false, so a sale of one ticket is split by its shares like any other and does
    // not pass the payer's amounts on whole.
    QStringList externas = sql::ColunasRateio(
        {.PercentuaisArredondados = true, .Total = QLatin1String(kTotalVoucher), .ItemUnico = false});
    // The fine is taken off, and the boarding fee too unless it is to be returned. With a value of
    // 100, a fine of 5 and a boarding fee of 4, this gives 91, or 95 when DevolverTaxaEmb is 1.
    // The subtraction needs no further NULL handling because each of its columns was made non-NULL
    // in the inner select.
    externas << QStringLiteral("(Consulta.ValorPassagem - Consulta.ValorMulta) - IF(Consulta.DevolverTaxaEmb = 1, 0,"
                               " Consulta.TaxaEmb) AS ValorDevolver")
             << QStringLiteral("0 AS ValorPassagemCancelada") << QStringLiteral("0 AS ValorDiferenca");
    // Company, agency and state are filtered outside, on the derived table's aliases. WHERE TRUE
    // gives the conditions, each led by AND, something to follow, and keeps the SQL valid when no
    // filter is set.
    c.Sql =
        sql::SemFusao(sql::SobreConsulta(externas, sql::Selecao(colunas, origemDevolucao() + juncoesVenda(), condicoes),
                                         QStringLiteral("\n WHERE TRUE") + sql::FiltroConsulta(P, c.Binds)));
    return c;
}

// Loads 3, 7 and 10: the substitution sales of the period, into a voucher (difference 0 or
// more), with money to give back (below 0) or of a BP-e that brought money (above 0); newest first.
TConsulta consultaSubstituicao(const TParametros& P, TCarga Carga)
{
    const bool bpe = Carga == TCarga::BPeSubstituicao;
    TConsulta c;
    c.Texto = bpe ? QStringLiteral("Aguarde enquanto o sistema busca as substituições de BPe com diferença de valor...")
                  : QStringLiteral("Aguarde enquanto o sistema busca as substituições de VOUCHER...");
    // UF comes from the issuing agency of the replaced ticket, while Seccionamento, and with it
    // the issuer and the CEEM, is the agency of the substitution sale. The state filter and the
    // issuer shown can thus belong to different agencies. Agenciadora must stay joined on the
    // replacing ticket's Codigo, because the company expression takes its name from that alias.
    QString origem = QStringLiteral(R"(qbx.VendaSubstituicao
  JOIN qbx.Venda ON Venda.Id = VendaSubstituicao.Venda_Id
  LEFT JOIN qbx.Seccionamento ON Seccionamento.Id = Venda.Seccionamento_Id
  JOIN qbx.PassagemVinculo AS Vinculo ON Vinculo.Id = VendaSubstituicao.PassagemVinculo_Id
  JOIN RoDaz.MVDQA50 AS PassagemSubstituta ON PassagemSubstituta.Id = Vinculo.Passagem_Id_Vinculada
  JOIN RoDaz.MVDQA50 AS PassagemSubstituida ON PassagemSubstituida.Id = Vinculo.Passagem_Id_Principal
  LEFT JOIN qbx.TipoBilhete ON TipoBilhete.Codigo = PassagemSubstituta.TipoBilh
  JOIN qbx.Seccionamento AS SeccSubstituida ON SeccSubstituida.Codigo = PassagemSubstituida.CodAgExt
  JOIN qbx.Localidade AS LocalidadeSubstituida ON LocalidadeSubstituida.Id = SeccSubstituida.Localidade_Id
  JOIN qbx.UF ON UF.Id = LocalidadeSubstituida.UF_Id
  LEFT JOIN qbx.PessoaEmpresa AS EmpresaAgenciadora ON EmpresaAgenciadora.Codigo = PassagemSubstituta.Codigo
  LEFT JOIN qbx.Pessoa AS Agenciadora ON Agenciadora.Id = EmpresaAgenciadora.Pessoa_Id
  LEFT JOIN qbx.PessoaEmpresa AS EmpresaOperadora ON EmpresaOperadora.Codigo = PassagemSubstituta.Empresa
  LEFT JOIN qbx.Pessoa AS Operadora ON Operadora.Id = EmpresaOperadora.Pessoa_Id
  LEFT JOIN qbx.PessoaEmpresa AS EmpresaSubstituida ON EmpresaSubstituida.Codigo = PassagemSubstituida.Codigo
  LEFT JOIN qbx.Pessoa AS PessoaSubstituida ON PessoaSubstituida.Id = EmpresaSubstituida.Pessoa_Id
  LEFT JOIN qbx.PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id
  LEFT JOIN qbx.Polo ON Polo.Id = PoloSeccionamento.Polo_Id
  LEFT JOIN qbx.CEEM ON CEEM.Id = Polo.CEEM_Id)");
    // Only the BP-e list has a CFOP, which needs the states of origin and destination. These are
    // inner joins, so a row whose origin or destination is not registered drops out of this load.
    if (bpe)
        origem += QStringLiteral(R"(
  JOIN qbx.Seccionamento AS SeccOrigem ON SeccOrigem.Codigo = PassagemSubstituta.CodOrig
  JOIN qbx.Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = SeccOrigem.Localidade_Id
  JOIN qbx.UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
  JOIN qbx.Seccionamento AS SeccDestino ON SeccDestino.Codigo = PassagemSubstituta.CodDes
  JOIN qbx.Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = SeccDestino.Localidade_Id
  JOIN qbx.UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id)");
    // The payer here is the substitution sale itself, so the kind is fixed and no agency voucher
    // is looked up.
    const auto rotina = [](const char* nome) {
        return QStringLiteral("qbx.%1('Venda', Venda.Id)").arg(QLatin1String(nome));
    };
    // No table here is called Passagem, so the shared situation expression is rewritten to the
    // replacing ticket by text replacement. PassagemSubstituta_Id, Substituida_Dados, Dinheiro and
    // the card columns differ from the ticket loads' names, and AnexarLinha picks them by the kind
    // of load. A sale without payment forms shows 'SUB'.
    QStringList colunas = {
        QStringLiteral("'Substituição' AS Situacao"),
        QStringLiteral("TRIM(PassagemSubstituta.Codigo) AS Codigo"),
        QStringLiteral("PassagemSubstituta.Id AS PassagemSubstituta_Id"),
        (bpe ? empresaBPe("PassagemSubstituta") : empresaPropria("PassagemSubstituta")) + QStringLiteral(" AS Empresa"),
        QStringLiteral(
            "CONCAT(TRIM(PassagemSubstituta.Empresa), ' - ', IFNULL(Operadora.Nome, '')) AS EmpresaOperadora"),
        QStringLiteral("TRIM(PassagemSubstituta.Modelo) AS Modelo"),
        QStringLiteral("TRIM(PassagemSubstituta.Serie) AS Serie"),
        QStringLiteral("PassagemSubstituta.Bilhete"),
        QStringLiteral("CONCAT(PassagemSubstituta.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, '')) AS TipoBilhete"),
        sql::SituacaoPassagem(false).replace(QStringLiteral("Passagem."), QStringLiteral("PassagemSubstituta."))
            + QStringLiteral(" AS TipoSituacao"),
        QStringLiteral("qbx.Func_PassagemValor(PassagemSubstituta.Id) AS ValorPago"),
        QStringLiteral("CONCAT(TRIM(PassagemSubstituida.Codigo), ' / ', TRIM(PassagemSubstituida.Modelo), ' / ',"
                       " TRIM(PassagemSubstituida.Serie), ' / ', PassagemSubstituida.Bilhete) AS Substituida_Dados"),
        QStringLiteral("IFNULL(qbx.Func_FormasDePagamento_Concat(Venda.Id), 'SUB') AS FormaDePagamentoSubstituicao"),
        QStringLiteral("VendaSubstituicao.ValorDiferenca"),
        QStringLiteral("VendaSubstituicao.ValorRecebido"),
        rotina("Func_VendaValor_Dinheiro") + QStringLiteral(" AS Dinheiro"),
        rotina("Func_VendaValor_CartaoDebito") + QStringLiteral(" AS CartaoDebito"),
        rotina("Func_VendaValor_CartaoCredito") + QStringLiteral(" AS CartaoCredito"),
        rotina("Func_VendaParcelas_CartaoCredito") + QStringLiteral(" AS Parcelas"),
        QStringLiteral("CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Emissor"),
        QStringLiteral("UF.Sigla AS UF_Emissor"),
        QStringLiteral("(SELECT t.Estabelecimento FROM qbx.AcertoTEF t WHERE t.Venda_Id = Venda.Id ORDER BY t.Id"
                       " LIMIT 1) AS CodigoEstabelecimento"),
        QStringLiteral("Venda.DataRegistro AS DataMovimento"),
        QStringLiteral("CONCAT(TRIM(PassagemSubstituida.Codigo), ' - ', IFNULL(PessoaSubstituida.Nome, ''))"
                       " AS EmpresaVoucherSubstituido"),
        QStringLiteral("CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS CEEM_Descricao"),
    };
    // These columns depend on the joins added above under the same test, so the two blocks have to
    // change together.
    if (bpe)
        colunas << QStringLiteral("UFOrigem.Sigla AS UFOrigem") << QStringLiteral("UFDestino.Sigla AS UFDestino");
    // The sign divides the voucher substitutions between two pages without overlap: a difference
    // of 0 or 20 goes to the voucher page, -15 to the refund page. For BP-e a difference of 0 is
    // not listed.
    const QString diferenca = Carga == TCarga::VoucherSubstituicao     ? QStringLiteral(">= 0")
                              : Carga == TCarga::ReembolsoSubstituicao ? QStringLiteral("< 0")
                                                                       : QStringLiteral("> 0");
    // Confirmed sales without a cancellation are taken. The BP-e load tests the model of the
    // replaced ticket, the other two that of the replacing one. The period is built here on
    // Venda.DataRegistro, each bound applied when its date is given, and does not use the two
    // fixed parameters of the refund loads.
    const QString condicoes =
        QStringLiteral(" AND Venda.Confirmada = 1 AND NOT EXISTS (SELECT 1 FROM qbx.VendaCancelamento vc"
                       " WHERE vc.Venda_Id = Venda.Id) AND Venda.Tipo = 'Venda'")
        + JuntarCondicoes({
            CondicaoCodigo(QStringLiteral("PassagemSubstituta.Codigo"), P.Empresa, "Empresa", c.Binds),
            sql::CondicaoAgencia(P, c.Binds, QStringLiteral("Seccionamento.Codigo"),
                                 QStringLiteral("Seccionamento.Id")),
            CondicaoCodigo(QStringLiteral("UF.Sigla"), P.UF, "UF", c.Binds),
            sql::Periodo(QStringLiteral("Venda.DataRegistro"), P, c.Binds),
        })
        + QStringLiteral(" AND VendaSubstituicao.ValorDiferenca ") + diferenca
        + (bpe ? QStringLiteral(" AND TRIM(PassagemSubstituida.Modelo) LIKE '%BPE%'")
               : QStringLiteral(" AND TRIM(PassagemSubstituta.Modelo) = 'VOUCHER'"))
        + sql::CondicaoCEEM(P, c.Binds);
    // There is no derived table or split: the sale's amounts are shown whole, so the conditions
    // work directly on the joined tables.
    c.Sql = sql::Selecao(colunas, origem, condicoes) + QStringLiteral("\n ORDER BY VendaSubstituicao.Id DESC");
    return c;
}

// Loads 8 and 9: the BP-e of the period (every situation), or those refunded in it.
TConsulta consultaBPe(const TParametros& P, bool Devolucao)
{
    TConsulta c;
    c.Texto = Devolucao ? QStringLiteral("Aguarde enquanto o sistema busca os dados de VOUCHER...")
                        : QStringLiteral("Aguarde enquanto o sistema busca os dados de BPe...");
    // Only the refund variant names the registration-date parameters; the other one gets its
    // period from MontarFiltroPassagem.
    if (Devolucao)
        sql::VincularPeriodo(P, c.Binds);
    QStringList colunas =
        colunasBPe(Devolucao ? QStringLiteral("DevolucaoPassagem.DataRegistro") : QStringLiteral("Passagem.Venda"));
    QString origem, condicoes, depois;
    QStringList externas;
    if (Devolucao) {
        // The fine is worked out in the SQL as 5% of fare, intermediation and service fee, rounded
        // to cents: (100 + 5 + 3) * 5 / 100 gives 5.40. It is 0 unless CobrarMulta is 1.
        colunas << QStringLiteral("IF(DevolucaoPassagem.CobrarMulta = 1, ROUND((IFNULL(Passagem.Tarifa, 0)"
                                  " + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor,"
                                  " 0)) * 5 / 100, 2), 0) AS Multa")
                << QStringLiteral("DevolucaoPassagem.Situacao");
        origem = origemDevolucao();
        condicoes =
            QStringLiteral(" AND DevolucaoPassagem.DataRegistro BETWEEN :DataRegistro_Inicial AND :DataRegistro_Final")
            + QLatin1String(kDevolucaoValida);
        // A refund shows no payment forms, so the split is skipped and its column names are
        // supplied as zeros for AnexarLinha. A value of 120 with a fine of 5.40 returns 114.60;
        // unlike the voucher refunds, the boarding fee plays no part.
        externas = {QStringLiteral("0 AS ValorPassagemDinheiro"), QStringLiteral("0 AS ValorPassagemDebito"),
                    QStringLiteral("0 AS ValorPassagemCredito"),
                    QStringLiteral("Consulta.ValorPassagem - Consulta.Multa AS ValorDevolver")};
        // The refund's own conditions cover just the date and validity, so company, agency and
        // state are applied outside. For the other variant this text stays empty, as its filter is
        // already inside.
        depois = QStringLiteral("\n WHERE TRUE") + sql::FiltroConsulta(P, c.Binds);
    } else {
        origem = sql::JuncoesPassagem(true, true);
        condicoes = voucherBPe::MontarFiltroPassagem(P, c.Binds);
        // Here cash, PIX and debit keep the full product instead of being cut to 3 decimals as in
        // the voucher loads, and a single-ticket sale is also split by its shares.
        externas = sql::ColunasRateio(
            {.PercentuaisArredondados = true, .Total = QLatin1String(kTotalBPe), .ItemUnico = false, .Truncar = false});
        externas << QStringLiteral("IF(Consulta.PassagemSituacao = 'C', %1, 0) AS ValorPassagemCancelada")
                        .arg(QLatin1String(kTotalBPe))
                 << QStringLiteral("0 AS ValorDevolver");
    }
    // The joins must come in this order: the agency voucher is looked up through Anterior, an
    // alias that kJuncoesBPe introduces, and that text in turn needs Passagem from the ticket
    // joins.
    origem += QLatin1String(kJuncoesBPe) + sql::JuncaoAlp("Anterior");
    // ItemBPe is left-joined, but requiring its Protocolo drops tickets without a BP-e item of
    // their own, even when the sale shown comes from the earlier ticket.
    condicoes += QStringLiteral(" AND ItemBPe.Protocolo IS NOT NULL") + QLatin1String(kSemSubstituicaoDeBPe)
                 + sql::CondicaoCEEM(P, c.Binds);
    c.Sql = sql::SemFusao(sql::SobreConsulta(externas, sql::Selecao(colunas, origem, condicoes), depois));
    return c;
}

// ---- The rows

Field& campo(TKyClientDataSet& Lista, const char* Nome)
{
    // Returns a reference, so the list must have the field. Fields that only some pages have are
    // first tested with FindField or written in a branch that belongs to those pages.
    return Lista.FieldByName(QLatin1String(Nome));
}

void copiar(TKyClientDataSet& Lista, const char* Campo, const DataSet& Linha, const char* Coluna)
{
    // The two sides differ in strictness: the list's field must exist, while a column missing from
    // the row is passed on as null and leaves the field empty.
    sql::Atribuir(campo(Lista, Campo), Linha.FindField(QLatin1String(Coluna)));
}

void zero(TKyClientDataSet& Lista, const char* Campo)
{
    // Writes a real 0 instead of leaving the field empty, and also overwrites an amount that an
    // earlier copy put there.
    campo(Lista, Campo).setAsCurrency(Currency());
}

void texto(TKyClientDataSet& Lista, const char* Campo, const QString& Valor)
{
    Field& f = campo(Lista, Campo);
    // Cuts the text to the field's size so that a longer value still fits; a size of 0 means no
    // limit.
    f.setAsString(f.Size() > 0 ? Valor.left(f.Size()) : Valor);
}

bool substituicao(TCarga Carga)
{
    // These loads share consultaSubstituicao and its column names, so AnexarLinha uses this test
    // to choose which names to read. A new substitution load has to be added here too.
    return Carga == TCarga::VoucherSubstituicao || Carga == TCarga::ReembolsoSubstituicao
           || Carga == TCarga::BPeSubstituicao;
}

} // namespace

std::vector<TCarga> Cargas(TPagina Pagina)
{
    // Each load belongs to one page, which is what lets PaginaDaCarga search this table backwards.
    switch (Pagina) {
    case TPagina::Voucher: return {TCarga::Voucher, TCarga::VoucherMulta, TCarga::VoucherSubstituicao};
    case TPagina::VoucherALP: return {TCarga::VoucherALP};
    case TPagina::Reembolso:
        return {TCarga::ReembolsoCancelamento, TCarga::ReembolsoDevolucao, TCarga::ReembolsoSubstituicao};
    case TPagina::BPe: return {TCarga::BPe, TCarga::BPeDevolucao, TCarga::BPeSubstituicao};
    }
    return {};
}

TPagina PaginaDaCarga(TCarga Carga)
{
    // Searches the lists of Cargas so that the pairing is written down once. A load that no page
    // lists falls through to Voucher, and its rows would be mapped with that page's fields.
    for (TPagina p : STodasPaginas)
        for (TCarga c : Cargas(p))
            if (c == Carga)
                return p;
    return TPagina::Voucher;
}

TConsulta Consulta(TCarga Carga, const TParametros& P)
{
    switch (Carga) {
    case TCarga::Voucher: return consultaVoucher(P, false);
    case TCarga::VoucherMulta: return consultaDevolucaoVoucher(P, false);
    case TCarga::VoucherALP: {
        // The true asks the shared builder for the first version's conditions; its waiting text is
        // then replaced with this page's own.
        TConsulta c = sql::ConsultaVoucherALP(P, true);
        c.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados de VOUCHER ALP...");
        return c;
    }
    case TCarga::ReembolsoCancelamento: return consultaVoucher(P, true);
    case TCarga::ReembolsoDevolucao: return consultaDevolucaoVoucher(P, true);
    case TCarga::BPe: return consultaBPe(P, false);
    case TCarga::BPeDevolucao: return consultaBPe(P, true);
    case TCarga::VoucherSubstituicao:
    case TCarga::ReembolsoSubstituicao:
    case TCarga::BPeSubstituicao: return consultaSubstituicao(P, Carga);
    }
    return {};
}

void CriarCampos(TPagina Pagina, TKyClientDataSet& Lista)
{
    switch (Pagina) {
    case TPagina::Voucher: sql::CriarCamposLista(kCamposVoucher, Lista); break;
    // The false leaves the CEEM column out of this version's agency voucher list.
    case TPagina::VoucherALP: sql::CriarCamposVoucherALP(Lista, false); break;
    case TPagina::Reembolso: sql::CriarCamposLista(kCamposReembolso, Lista); break;
    case TPagina::BPe: sql::CriarCamposLista(kCamposBPe, Lista); break;
    }
}

QString NomePagina(TPagina Pagina)
{
    switch (Pagina) {
    case TPagina::Voucher: return QStringLiteral("Voucher");
    case TPagina::VoucherALP: return QStringLiteral("VoucherALP");
    case TPagina::Reembolso: return QStringLiteral("Reembolso");
    case TPagina::BPe: return QStringLiteral("BPe");
    }
    return {};
}

const QStringList& CamposSomados(TPagina Pagina)
{
    // The lists are static, so the returned reference stays valid after the call. Every name must
    // be a field of that page's list, which is why the BP-e list omits ValorSubstituicao; the
    // voucher and refund pages have the same money fields and share the default.
    static const QStringList voucher = {QStringLiteral("ValorPassagem"),      QStringLiteral("ValorDevolver"),
                                        QStringLiteral("ValorDinheiro"),      QStringLiteral("ValorCartaoDebito"),
                                        QStringLiteral("ValorCartaoCredito"), QStringLiteral("ValorSubstituicao"),
                                        QStringLiteral("ValorCancelado")};
    static const QStringList alp = {QStringLiteral("TotalDespesa"),  QStringLiteral("TotalDinheiro"),
                                    QStringLiteral("TotalTarifa"),   QStringLiteral("TotalPago"),
                                    QStringLiteral("ValorDevolver"), QStringLiteral("Dinheiro"),
                                    QStringLiteral("CartaoDebito"),  QStringLiteral("CartaoCredito")};
    static const QStringList bpe = {QStringLiteral("ValorPassagem"),      QStringLiteral("ValorDevolver"),
                                    QStringLiteral("ValorDinheiro"),      QStringLiteral("ValorCartaoDebito"),
                                    QStringLiteral("ValorCartaoCredito"), QStringLiteral("ValorCancelado")};
    switch (Pagina) {
    case TPagina::VoucherALP: return alp;
    case TPagina::BPe: return bpe;
    default: return voucher;
    }
}

QString CampoContado(TPagina Pagina)
{
    return Pagina == TPagina::VoucherALP ? QStringLiteral("AgenciaDestino_Nome") : QStringLiteral("Bilhete");
}

// ---- The operator rule

bool TRegraOperadora::orvita(const QString& Agencia)
{
    // The answer is stored by agency, a false one included, so each agency is asked about once in
    // the life of this object. A setting changed meanwhile is seen only by a new object.
    const auto i = m_orvita.constFind(Agencia);
    if (i != m_orvita.constEnd())
        return *i;
    const bool r = EmpresaOrvita(Agencia);
    m_orvita.insert(Agencia, r);
    return r;
}

QString TRegraOperadora::operadora(const QString& Tipo, const QString& UF)
{
    // The line break keeps the two parts apart in the key; joined directly, "AB" with "C" and "A"
    // with "BC" would share one entry.
    const QString chave = Tipo + QLatin1Char('\n') + UF;
    const auto i = m_operadoras.constFind(chave);
    if (i != m_operadoras.constEnd())
        return *i;
    const QString r = Operadora(Tipo, UF);
    m_operadoras.insert(chave, r);
    return r;
}

void TRegraOperadora::Aplicar(TCarga Carga, const QString& Emissor, const QString& UF, bool Cartao, QString& Empresa,
                              QString& Operadora)
{
    // Emissor reads "code - name", and its first four characters are taken as the agency code. The
    // steps below depend on their order: a web agency overrides the operator set for Orvita, and
    // the general agency rule fills in only when none was set.
    const QString agencia = Emissor.left(4);
    if (orvita(agencia)) {
        Empresa = QStringLiteral("00019 - Orvita");
        // On a fine row the company still changes, but the operator is left for the later rules to
        // decide.
        if (Carga != TCarga::VoucherMulta)
            Operadora = operadora(QStringLiteral("Orvita"), UF);
    }
    // Agency 9999 takes the web operator in every case, 9993 only for a card payment. A cash row
    // of 9993 keeps whatever operator it had.
    if (agencia == QLatin1String("9999") || (agencia == QLatin1String("9993") && Cartao))
        Operadora = operadora(QStringLiteral("Web"), UF);
    // The last resort applies to card payments alone, so a cash row that met no earlier rule ends
    // with an empty operator.
    if (Operadora.isEmpty() && Cartao)
        Operadora = operadora(QStringLiteral("Agência"), UF);
}

TRegraOperadora RegraOperadoraDoSistema()
{
    TRegraOperadora r;
    // Neither function captures anything; both reach the global DM at the moment they are called,
    // so the data module must exist while rows are being mapped and not only when the rule is
    // created.
    r.EmpresaOrvita = [](const QString& Agencia) {
        return TParametro(&DM->Connection).AsBoolean(QStringLiteral("AgencaEmpresaOrvita"), Agencia);
    };
    r.Operadora = [](const QString& Tipo, const QString& UF) { return DM->ConsultarUFOperadora(Tipo, UF); };
    return r;
}

// ---- The row mappings

void AnexarLinha(TCarga Carga, const DataSet& Linha, TKyClientDataSet& Lista, TRegraOperadora& Regra)
{
    const TPagina pagina = PaginaDaCarga(Carga);
    // Opens the new record that the writes below fill. Each way out of this function has to call
    // Post, including the early return for the agency vouchers.
    Lista.Append();
    if (pagina == TPagina::VoucherALP) {
        // The agency voucher statement names its columns like the list's fields, so the list
        // drives the copy. A field without a matching column stays empty.
        for (const auto& f : Lista.Fields())
            sql::Atribuir(*f, Linha.FindField(f->FieldName()));
        Lista.Post();
        return;
    }
    // The same-named columns first; the fields the query names apart after.
    for (const char* c : {"Codigo", "Empresa", "EmpresaOperadora", "Modelo", "Serie", "Bilhete", "TipoBilhete",
                          "TipoSituacao", "CEEM_Descricao", "Emissor", "Parcelas", "CodigoEstabelecimento",
                          "DataMovimento", "FormaDePagamentoSubstituicao", "EmpresaVoucherSubstituido"})
        if (Lista.FindField(QLatin1String(c)))
            copiar(Lista, c, Linha, c);
    // The substitution statements use other column names and carry the sale's whole amounts, where
    // the other loads carry the ticket's allocated share.
    const bool sub = substituicao(Carga);
    copiar(Lista, "Passagem_Id", Linha, sub ? "PassagemSubstituta_Id" : "Passagem_Id");
    if (sub) {
        copiar(Lista, "BilheteOrigem", Linha, "Substituida_Dados");
        copiar(Lista, "ValorDinheiro", Linha, "Dinheiro");
        copiar(Lista, "ValorCartaoDebito", Linha, "CartaoDebito");
        copiar(Lista, "ValorCartaoCredito", Linha, "CartaoCredito");
    } else {
        copiar(Lista, "ValorDinheiro", Linha, "ValorPassagemDinheiro");
        copiar(Lista, "ValorCartaoDebito", Linha, "ValorPassagemDebito");
        copiar(Lista, "ValorCartaoCredito", Linha, "ValorPassagemCredito");
    }

    // The switch runs after the common copies because some branches overwrite or clear what those
    // wrote.
    switch (Carga) {
    case TCarga::Voucher:
    case TCarga::ReembolsoCancelamento:
    case TCarga::ReembolsoDevolucao:
        // Tipo comes from the row's Situacao for the refund page: 'Cancelamento' from the CASE of
        // the cancellation load, or the refund's own situation.
        texto(Lista, "Tipo", Carga == TCarga::Voucher ? QStringLiteral("Venda") : sql::Texto(Linha, "Situacao"));
        copiar(Lista, "ValorPassagem", Linha, "ValorPassagem");
        copiar(Lista, "ValorCancelado", Linha, "ValorPassagemCancelada");
        copiar(Lista, "ValorDevolver", Linha, "ValorDevolver");
        if (Carga == TCarga::Voucher) {
            zero(Lista, "ValorSubstituicao");
            zero(Lista, "ValorDevolver");
        }
        break;
    case TCarga::VoucherMulta:
        // A refund's fine is what the voucher keeps of the sale.
        texto(Lista, "Tipo", QStringLiteral("Venda"));
        // The fine alone is the value of this row. The allocated amounts copied before the switch
        // belong to the refunded sale and are set to 0 so that they do not enter the page's totals
        // again.
        copiar(Lista, "ValorPassagem", Linha, "ValorMulta");
        for (const char* c : {"ValorDinheiro", "ValorCartaoDebito", "ValorCartaoCredito", "ValorCancelado",
                              "ValorDevolver", "ValorSubstituicao"})
            zero(Lista, c);
        break;
    case TCarga::VoucherSubstituicao:
    case TCarga::ReembolsoSubstituicao: sql::CopiarSubstituicao(Linha, Lista); break;
    case TCarga::BPe:
    case TCarga::BPeDevolucao:
        texto(Lista, "Tipo", Carga == TCarga::BPe ? QStringLiteral("Venda") : sql::Texto(Linha, "Situacao"));
        copiar(Lista, "BilheteOrigem", Linha, "Voucher");
        copiar(Lista, "ValorPassagem", Linha, "ValorPassagem");
        copiar(Lista, "ValorDevolver", Linha, "ValorDevolver");
        // The refund statement has no cancelled-value column, so the copy is limited to the sales
        // load and a refund leaves the field empty.
        if (Carga == TCarga::BPe)
            copiar(Lista, "ValorCancelado", Linha, "ValorPassagemCancelada");
        break;
    case TCarga::BPeSubstituicao:
        texto(Lista, "Tipo", QStringLiteral("Substituição"));
        // The row shows the money received for the exchange, not the full value of the new ticket.
        // The establishment copied with the common columns is cleared again below.
        copiar(Lista, "ValorPassagem", Linha, "ValorRecebido");
        zero(Lista, "ValorDevolver");
        campo(Lista, "CodigoEstabelecimento").Clear();
        break;
    case TCarga::VoucherALP: break;
    }

    // CFOP is derived from the row's UFOrigem and UFDestino, which is why every BP-e load selects
    // both. The operator rule is skipped because this list has no Operadora field.
    if (pagina == TPagina::BPe) {
        texto(Lista, "CFOP", sql::CFOP(Linha));
    } else {
        // Credit or debit above 0 counts as a card payment, read from the columns that match the
        // kind of load. A null or missing amount reads as 0 and so does not count.
        const bool cartao = sub ? sql::Dinheiro(Linha, "CartaoCredito") > Currency()
                                      || sql::Dinheiro(Linha, "CartaoDebito") > Currency()
                                : sql::Dinheiro(Linha, "ValorPassagemCredito") > Currency()
                                      || sql::Dinheiro(Linha, "ValorPassagemDebito") > Currency();
        // The company starts as the one already copied and changes only if the rule replaces it.
        // The operator starts empty, which the rule's last step relies on.
        QString empresa = campo(Lista, "Empresa").AsString(), operadora;
        Regra.Aplicar(Carga, sql::Texto(Linha, "Emissor"), sql::Texto(Linha, "UF_Emissor"), cartao, empresa, operadora);
        texto(Lista, "Empresa", empresa);
        texto(Lista, "Operadora", operadora);
    }
    Lista.Post();
}

} // namespace voucherBPev1
