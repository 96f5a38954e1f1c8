/*
 * Builds the pages of a ticket sales report: SQL statements with their binds, the in-memory list
 * each page shows, and the copying of query rows into it. Consultas picks a page's statements,
 * CriarCampos shapes the list from the field tables, and AnexarLinha then adds one row at a time.
 * The parts meet only by name: a list field is filled from the query column of the same name, or
 * from the one colunasOrigem gives, so an SQL alias, a table entry and that map must change
 * together. Values no column gives directly are worked out in AnexarLinha after the general copy.
 * The functions in namespace sql lend the same fragments and row helpers to code outside this
 * unit.
 */
#include "DemoVoucherBPe.h"

#include "DemoVoucherBPeFragmentos.h"
#include "DemoVoucherBPeSql.h"

#include "DataSet.h"
#include "DateTime.h"
#include "Field.h"
#include "Formats.h"
#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyQuery.h"

#include <QStringList>

#include <map>
#include <utility>

namespace voucherBPe {

namespace {

using namespace fragmentosVoucher;

// ---- The lists' fields

constexpr TFieldType ftDinheiro = ftCurrency;

// A field of the six ticket lists as the lists share it: type, size, caption and width (a null
// caption: the field's name and its default width).
struct TCampo {
    // The key of the entry: campoPassagem compares it whole and with case, so a list entry that
    // gives no type of its own must spell it exactly like this.
    const char* Nome;
    TFieldType Tipo;
    // Length in characters for the string entries; the entries of other types hold 0. Text longer
    // than the field is cut by atribuir, not refused.
    int Tamanho;
    const char* Rotulo;
    int Largura;
};

// clang-format off
const TCampo kCamposPassagem[] = {
    {"Tipo", ftString, 15, "Tipo", 12},
    {"TipoSituacao", ftString, 15, "Situação", 17},
    {"DataBaixaSCD", ftDateTime, 0, "Data Baixa SCD", 12},
    {"Codigo", ftString, 5, "Código", 8},
    {"Passagem_Id", ftInteger, 0, "Passagem ID", 11},
    {"Empresa", ftString, 55, "Empresa agenciadora", 55},
    {"EmpresaOperadora", ftString, 55, "Empresa operadora", 55},
    {"Alp_Id", ftInteger, 0, "Id ALP", 8},
    {"Venda_Id", ftInteger, 0, "Número pedido", 15},
    {"Modelo", ftString, 15, "Modelo", 12},
    {"Serie", ftString, 10, "Série", 7},
    {"Bilhete", ftString, 15, "Bilhete", 12},
    {"Viagem", ftDateTime, 0, "Data viagem", 15},
    {"TipoBilhete", ftString, 25, "Tipo", 20},
    {"CEEM_Descricao", ftString, 50, "CEEM", 35},
    {"Emissor", ftString, 45, "Emissor", 35},
    {"Emissor_UF", ftString, 2, "Emissor UF", 10},
    {"BilheteOrigem", ftString, 40, "Origem", 35},
    {"BilheteOrigemDados", ftString, 40, "Origem dados", 35},
    {"BilheteOrigemEmissao", ftDateTime, 0, "Origem emissão", 15},
    {"ValorEmpresaAgenciadora", ftDinheiro, 0, "Valor agenciadora", 15},
    {"ValorEmpresaOperadora", ftDinheiro, 0, "Valor operadora", 15},
    {"ValorPassagem", ftDinheiro, 0, "Valor pago", 15},
    {"ValorDinheiro", ftDinheiro, 0, "Dinheiro", 15},
    {"ValorPIX", ftDinheiro, 0, "PIX", 15},
    {"ValorCartaoDebito", ftDinheiro, 0, "Cartão de débito", 17},
    {"ValorCartaoCredito", ftDinheiro, 0, "Cartão de crédito", 17},
    {"ValorPontos", ftDinheiro, 0, "Pontos", 15},
    {"ValorCarteiraDigital", ftDinheiro, 0, "Carteira digital", 17},
    {"ValorWebPortais", ftDinheiro, 0, "WEB Portais", 17},
    {"ValorDevolver", ftDinheiro, 0, "Valor de devolução", 17},
    {"ValorCancelado", ftDinheiro, 0, "Valor de cancelado", 17},
    {"ValorSubstituicao", ftDinheiro, 0, "Valor de substituição", 17},
    {"ValorAcrescimo", ftDinheiro, 0, "Valor do acréscimo", 17},
    {"FormaDePagamentoSubstituicao", ftString, 15, "Forma pagto substituição", 24},
    {"EmpresaVoucherSubstituido", ftString, 55, "Empresa do voucher", 35},
    {"Parcelas", ftInteger, 0, nullptr, 0},
    {"Operadora", ftString, 35, nullptr, 0},
    {"Gateway", ftString, 20, nullptr, 0},
    {"CodigoLojaTEF", ftString, 10, "Código loja TEF", 20},
    {"CodigoAutorizacao", ftString, 100, "Código autorização", 20},
    {"CodigoEstabelecimento", ftString, 25, "Código estabelecimento", 25},
    {"CFOP", ftString, 7, nullptr, 0},
    {"DataMovimento", ftDateTime, 0, "Data movimento", 15},
    {"DataViagem", ftDateTime, 0, "Data viagem", 15},
    {"NfseNumero", ftInteger, 0, "NFSe número", 15},
    {"NfseCNPJ", ftString, 20, "NFSe CNPJ", 20},
    {"NfseRazaoSocial", ftString, 50, "NFSe Razão social", 55},
    {"NfseDataEmissao", ftDateTime, 0, "NFSe date emissão", 15},
    {"NfseSituacao", ftString, 15, "NFSe situação", 15},
    {"NfseValor", ftDinheiro, 0, "NFSe valor", 15},
    {"NfseTipo", ftString, 15, "NFSe Tipo", 17},
};

using sql::TCampoLista;
using sql::TRateio;

// The voucher list's fields in order; the service vouchers' list is the same without points.
const TCampoLista kVoucher[] = {
    {"Tipo"}, {"Codigo", true}, {"Passagem_Id", true, ""}, {"Empresa"}, {"EmpresaOperadora"}, {"Alp_Id"},
    {"Venda_Id"}, {"Modelo"}, {"Serie"}, {"Bilhete"}, {"TipoBilhete"}, {"TipoSituacao"}, {"CEEM_Descricao"},
    {"Emissor"}, {"Emissor_UF"}, {"BilheteOrigem", true}, {"ValorEmpresaAgenciadora"}, {"ValorEmpresaOperadora"},
    {"ValorPassagem"}, {"ValorDinheiro"}, {"ValorPIX"}, {"ValorCartaoDebito"}, {"ValorCartaoCredito"},
    {"ValorPontos"}, {"ValorCarteiraDigital"}, {"ValorWebPortais"}, {"ValorSubstituicao"}, {"ValorAcrescimo"},
    {"Parcelas"}, {"Operadora"}, {"Gateway"}, {"CodigoLojaTEF"}, {"CodigoAutorizacao"}, {"CodigoEstabelecimento"},
    {"DataMovimento"},
};

// TipoBilhete overrides both measures here, with width 25 and 30 characters in place of the shared
// 20 and 25. Emissor overrides only the width, 40, and keeps the shared 45 characters because its
// size is left at zero.
const TCampoLista kVoucherServicos[] = {
    {"Tipo"}, {"Codigo", true}, {"Passagem_Id", true, ""}, {"Empresa"}, {"EmpresaOperadora"}, {"Alp_Id"},
    {"Venda_Id"}, {"Modelo"}, {"Serie"}, {"Bilhete"}, {"TipoBilhete", false, nullptr, 25, 30}, {"TipoSituacao"},
    {"CEEM_Descricao"}, {"Emissor", false, nullptr, 40}, {"Emissor_UF"}, {"BilheteOrigem", true},
    {"ValorEmpresaAgenciadora"}, {"ValorEmpresaOperadora"}, {"ValorPassagem"}, {"ValorDinheiro"}, {"ValorPIX"},
    {"ValorCartaoDebito"}, {"ValorCartaoCredito"}, {"ValorCarteiraDigital"}, {"ValorWebPortais"},
    {"ValorSubstituicao"}, {"ValorAcrescimo"}, {"Parcelas"}, {"Operadora"}, {"Gateway"}, {"CodigoLojaTEF"},
    {"CodigoAutorizacao"}, {"CodigoEstabelecimento"}, {"DataMovimento"},
};

// The earlier voucher is shown through BilheteOrigemDados and BilheteOrigemEmissao, which
// colunasOrigemVoucher fills. CFOP has no query column: AnexarLinha works it out and looks the
// field up by name, so it has to stay in this table.
const TCampoLista kBPe[] = {
    {"TipoSituacao"}, {"Codigo", true}, {"Passagem_Id", true, ""}, {"Empresa"}, {"EmpresaOperadora"}, {"Alp_Id"},
    {"Venda_Id"}, {"Modelo"}, {"Serie"}, {"Bilhete"}, {"Viagem"}, {"TipoBilhete"}, {"CEEM_Descricao"}, {"Emissor"},
    {"Emissor_UF", false, "UF Autorizadora", 15}, {"BilheteOrigemDados"}, {"BilheteOrigemEmissao"},
    {"ValorEmpresaAgenciadora"}, {"ValorEmpresaOperadora"}, {"ValorPassagem"}, {"ValorDinheiro"}, {"ValorPIX"},
    {"ValorCartaoDebito"}, {"ValorCartaoCredito"}, {"ValorSubstituicao"}, {"Parcelas"}, {"Operadora"}, {"Gateway"},
    {"CodigoEstabelecimento"}, {"CFOP"}, {"DataMovimento"},
};

// Takes rows of several kinds: cancellations, refunds issued, SCDs written off and substitutions.
// BilheteOrigem, FormaDePagamentoSubstituicao and EmpresaVoucherSubstituido matter for the
// substitutions, whose values CopiarSubstituicao brings. CriarCampos decides whether DataBaixaSCD
// is hidden.
const TCampoLista kReembolso[] = {
    {"Tipo"}, {"DataBaixaSCD"}, {"Codigo", true}, {"Passagem_Id"}, {"Empresa"}, {"EmpresaOperadora"}, {"Alp_Id"},
    {"Venda_Id"}, {"Modelo"}, {"Serie"}, {"Bilhete"}, {"TipoBilhete", false, "Tipo de bilhete"},
    {"TipoSituacao", false, "Situação do bilhete"}, {"CEEM_Descricao"}, {"Emissor"}, {"Emissor_UF"},
    {"BilheteOrigem", false, "Bilhete de origem"}, {"ValorEmpresaAgenciadora"}, {"ValorEmpresaOperadora"},
    {"ValorPassagem"}, {"ValorDinheiro"}, {"ValorPIX"}, {"ValorCartaoDebito"}, {"ValorCartaoCredito"},
    {"ValorCarteiraDigital"}, {"ValorDevolver"}, {"ValorCancelado"}, {"ValorSubstituicao"},
    {"FormaDePagamentoSubstituicao"}, {"EmpresaVoucherSubstituido"}, {"Parcelas"}, {"Operadora"}, {"Gateway"},
    {"CodigoLojaTEF"}, {"CodigoAutorizacao"}, {"CodigoEstabelecimento"}, {"DataMovimento"},
};

// AnexarLinha writes Passagem_Id, Modelo, Serie, Bilhete and Codigo by name when it shows a
// refunded voucher as its fiscal ticket, so none of these five can be taken out of the table
// alone.
const TCampoLista kReembolsoFiscal[] = {
    {"Tipo"}, {"Codigo", true}, {"Passagem_Id"}, {"Empresa"}, {"EmpresaOperadora"}, {"Alp_Id"}, {"Venda_Id"},
    {"Modelo"}, {"Serie"}, {"Bilhete"}, {"TipoBilhete", false, "Tipo de bilhete"},
    {"TipoSituacao", false, "Situação do bilhete"}, {"CEEM_Descricao"}, {"Emissor"},
    {"Emissor_UF", false, "UF Autorizadora", 15}, {"BilheteOrigem", false, "Bilhete de origem"}, {"ValorPassagem"},
    {"ValorDinheiro"}, {"ValorPIX"}, {"ValorCartaoDebito"}, {"ValorCartaoCredito"}, {"ValorDevolver"},
    {"ValorCancelado"}, {"ValorSubstituicao"}, {"FormaDePagamentoSubstituicao"}, {"EmpresaVoucherSubstituido"},
    {"Parcelas"}, {"Operadora"}, {"Gateway"}, {"CodigoEstabelecimento"}, {"DataMovimento"},
};

// ValorEmpresaAgenciadora is hidden but not useless: CamposSomados names it among this page's
// totals, so the list must still hold it. Operadora, ValorSubstituicao and CFOP are set by
// AnexarLinha rather than copied.
const TCampoLista kNotaFiscal[] = {
    {"NfseNumero"}, {"NfseCNPJ"}, {"NfseRazaoSocial"}, {"NfseDataEmissao"}, {"NfseSituacao"}, {"NfseValor"},
    {"NfseTipo"}, {"TipoSituacao"}, {"Codigo", true}, {"Passagem_Id", true, ""}, {"Empresa"}, {"EmpresaOperadora"},
    {"Alp_Id"}, {"Modelo"}, {"Serie"}, {"Bilhete"}, {"TipoBilhete"}, {"DataMovimento", false, "Emissão"},
    {"DataViagem"}, {"CEEM_Descricao"}, {"Emissor"}, {"Emissor_UF", false, "UF Autorizadora", 15},
    {"BilheteOrigemDados", false, "Dados do voucher"}, {"BilheteOrigemEmissao", false, "Emissão voucher"},
    {"ValorEmpresaAgenciadora", true}, {"ValorEmpresaOperadora"}, {"ValorPassagem"}, {"ValorDinheiro"},
    {"ValorPIX"}, {"ValorCartaoDebito"}, {"ValorCartaoCredito"}, {"ValorSubstituicao"}, {"Parcelas"},
    {"Operadora"}, {"CodigoEstabelecimento"}, {"CFOP"},
};

// These entries bring their own type, so CriarCamposLista takes them as written and does not look
// in kCamposPassagem. The values run name, hidden, caption, width, size, type: ALP_Tipo is 12 wide
// and holds 15 characters. CriarCamposVoucherALP builds its list from the same table.
const TCampoLista kVoucherALP[] = {
    {"ALP_Tipo", false, "ALP Tipo", 12, 15, ftString},
    {"ALP_Id", false, "ALP ID", 12, 0, ftInteger},
    {"ALP_Numero", false, "ALP Numero", 12, 0, ftInteger},
    {"EmpresaOperadora", false, "Empresa operadora", 55, 55, ftString},
    {"AgenciaEmitente_Nome", false, "Emissor", 35, 45, ftString},
    {"AgenciaDestino_Nome", false, "Agência de destino", 35, 45, ftString},
    {"CEEM_Descricao", false, "CEEM", 35, 50, ftString},
    {"TotalDespesa", false, "Valor em despesa", 15, 0, ftDinheiro},
    {"TotalDinheiro", false, "Valor em dinheiro", 15, 0, ftDinheiro},
    {"TotalTarifa", false, "Total em tarifa", 15, 0, ftDinheiro},
    {"TotalPago", false, "Total pago", 15, 0, ftDinheiro},
    {"Dinheiro", false, "Dinheiro", 15, 0, ftDinheiro},
    {"CartaoCredito", false, "Cartão de crédito", 17, 0, ftDinheiro},
    {"CartaoDebito", false, "Cartão de débito", 17, 0, ftDinheiro},
    {"ValorDevolver", false, "Valor em devolução", 17, 0, ftDinheiro},
    {"Parcelas", false, "Parcelas", 10, 0, ftInteger},
    {"Operadora", false, "Operadora", 15, 35, ftString},
    {"CodigoEstabelecimento", false, "Código estabelecimento", 25, 25, ftString},
    {"DataMovimento", false, "Data movimento", 15, 0, ftDateTime},
};

// Complete entries as well, with the type given in each. The names are those of the columns in
// consultaTaxaAdministrativa, so origem finds them without an entry in colunasOrigem.
// Agencia_Emitente_Id is carried hidden, with no caption or width.
const TCampoLista kTaxaAdministrativa[] = {
    {"NFSe_Id", false, "NFSe Id", 10, 0, ftInteger},
    {"NFSENumero", false, "NFSe número", 15, 0, ftInteger},
    {"NfseCNPJ", false, "NFSe CNPJ", 20, 20, ftString},
    {"NfseRazaoSocial", false, "NFSe razão social", 55, 100, ftString},
    {"NfseDataEmissao", false, "NFSe data emissão", 16, 0, ftDateTime},
    {"NfseTipo", false, "NFSe tipo", 17, 25, ftString},
    {"NfseSituacao", false, "NFSe situação", 16, 30, ftString},
    {"NfseValor", false, "NFSe valor", 15, 0, ftDinheiro},
    {"Venda_Id", false, "Nº Pedido", 10, 0, ftInteger},
    {"Passagem_Id", false, "Bilhete Id", 10, 0, ftInteger},
    {"Passagem_Empresa", false, "Empresa", 35, 60, ftString},
    {"Localizador", false, "Localizador", 15, 50, ftString},
    {"BookingNumber", false, "Booking number", 15, 50, ftString},
    {"Passagem_DataVenda", false, "Data venda", 12, 0, ftDateTime},
    {"Passagem_DataViagem", false, "Data viagem", 12, 0, ftDateTime},
    {"Passagem_TipoBilheteCodigo", false, "Cód. tipo bilhete", 15, 2, ftString},
    {"Passagem_TipoBilheteDescricao", false, "Tipo bilhete", 15, 30, ftString},
    {"Passagem_Situacao", false, "Situação bilhete", 20, 30, ftString},
    {"Passagem_Tarifa", false, "Tarifa", 15, 0, ftDinheiro},
    {"Passagem_TaxaEmbarque", false, "Taxa de embarque", 16, 0, ftDinheiro},
    {"Passagem_Pedagio", false, "Pedágio", 15, 0, ftDinheiro},
    {"Passagem_TaxaAdministrativa", false, "Taxa administrativa", 16, 0, ftDinheiro},
    {"Passagem_TotalPago", false, "Total pago", 15, 0, ftDinheiro},
    {"Agencia_Emitente_Id", true, nullptr, 0, 0, ftInteger},
    {"Agencia_Emitente", false, "Agência emitente", 45, 60, ftString},
    {"Agencia_Embarque", false, "Agência embarque", 45, 60, ftString},
    {"Agencia_Desembarque", false, "Agência desembarque", 45, 60, ftString},
    {"UFEmbarque", false, "UF embarque", 15, 2, ftString},
    {"UFDesembarque", false, "UF desembarque", 15, 2, ftString},
};
// clang-format on

struct TLista {
    // Points into one of the static tables above and owns nothing; whoever needs to change an
    // entry has to copy the table first, as CriarCampos does.
    const TCampoLista* Campos;
    std::size_t Quantidade;
};

// Takes the count from the array's type, so adding an entry to a table needs no number changed
// elsewhere. It accepts only a real array, since a plain pointer has no length to deduce.
template <std::size_t N> constexpr TLista lista(const TCampoLista (&c)[N])
{
    return {c, N};
}

// Maps each page to its table.
TLista camposLista(TPagina Pagina)
{
    // There is no default case, which lets a compiler warn when a new page is added to TPagina
    // without a table here.
    switch (Pagina) {
    case TPagina::Voucher: return lista(kVoucher);
    case TPagina::VoucherALP: return lista(kVoucherALP);
    case TPagina::VoucherServicos: return lista(kVoucherServicos);
    case TPagina::Reembolso: return lista(kReembolso);
    case TPagina::BPe: return lista(kBPe);
    case TPagina::ReembolsoFiscal: return lista(kReembolsoFiscal);
    case TPagina::NotaFiscal: return lista(kNotaFiscal);
    case TPagina::TaxaAdministrativa: return lista(kTaxaAdministrativa);
    }
    // Reached only with a value outside the cases above: a null pointer and a count of 0, which
    // CriarCampos turns into an empty set of fields.
    return {};
}

// Searches the shared table from the start and returns the first entry whose whole name matches,
// so "Bilhete" does not stop at "BilheteOrigem". The result points into the static table; null
// means the name is not shared.
const TCampo* campoPassagem(const char* Nome)
{
    for (const TCampo& c : kCamposPassagem)
        if (qstrcmp(c.Nome, Nome) == 0)
            return &c;
    return nullptr;
}

// ---- The pages

// Voucher and Voucher serviços.
TConsulta consultaVoucher(const TParametros& P, bool Servicos)
{
    TConsulta c;
    c.Texto = Servicos ? QStringLiteral("Aguarde enquanto o sistema busca os dados de Outras Receitas vendidas...")
                       : QStringLiteral("Aguarde enquanto o sistema busca os dados de VOUCHER vendidos...");
    // Without dates the page reads every ticket: the sales' totals are summed once, whole, joined
    // on the payer; a period's few sales are each summed by a subquery, cheaper than the server's
    // grouped table filled again for every row.
    const bool semDatas = P.DataInicial.trimmed().isEmpty() && P.DataFinal.trimmed().isEmpty();
    // TotalJuntado has to agree with the joins added to the inner query further down: both follow
    // semDatas, one choosing the columns that read the joined totals and the other supplying them.
    // Points are asked for on the voucher page alone, the only list with a ValorPontos field.
    TVariante v;
    v.TotalVoucher = true;
    v.TotalJuntado = semDatas;
    v.RotinasTotal = !Servicos;
    v.Pontos = !Servicos;
    v.Carteira = true;
    QStringList colunas = colunasPassagem(v);
    // Situacao is the column colunasOrigem gives for the list's Tipo.
    colunas << QStringLiteral("'Venda' AS Situacao");
    // The call returns the conditions and also adds their values to c.Binds, so the text and the
    // binds must end up in the same TConsulta. The fixed conditions are appended behind it.
    QString condicoes = MontarFiltroPassagem(P, c.Binds);
    // The same four ticket types are required on the service page and refused on the voucher page,
    // so no ticket is listed on both. A ticket whose TipoBilh is null passes neither test. The
    // voucher page also needs a confirmed sale without cancellation: with no sale joined,
    // Venda.Confirmada is null and the ticket drops out.
    if (Servicos)
        condicoes += QStringLiteral(" AND Passagem.SitBilh IN ('N', 'C', 'S') AND Passagem.TipoBilh IN ('13', '24', "
                                    "'25', '27') AND TRIM(Passagem.Modelo) = 'VOUCHER'")
                     + QLatin1String(kSemVinculo3);
    else
        condicoes += QStringLiteral(" AND Venda.Confirmada = 1"
                                    " AND NOT EXISTS (SELECT Id FROM qbx.VendaCancelamento WHERE Venda_Id = Venda.Id)"
                                    " AND Passagem.TipoBilh NOT IN ('13', '24', '25', '27')"
                                    " AND TRIM(Passagem.Modelo) = 'VOUCHER'");
    // The joins of the totals come last because their condition uses Alp and Venda, which the
    // earlier joins bring in. The payer is a type and an id taken together, as an ALP and a sale
    // may have the same number: with Alp.Id null and Venda.Id 500, the payer id is 500.
    const QString interna = selecao(
        colunas,
        comPagamento(juncoesPassagem(true) + QLatin1String(kVendaBPe) + juncaoAlp("Passagem"))
            + (semDatas ? juncoesTotalVoucher(QLatin1String(kPagadorTipo), QStringLiteral("IFNULL(Alp.Id, Venda.Id)"))
                        : QString()),
        condicoes);
    // The inner query gives the ticket's raw values under the name Consulta, and the outer one
    // computes the payment shares from them. TotalZeroTipo24 goes with the service page because
    // type '24' is admitted only there. When there are no dates, the replacement that follows
    // looks for the exact hint text semFusao writes; if that text changed, it would find nothing
    // and the statement would run without the larger tables, with no error.
    c.Sql = semFusao(sobreConsulta(
        colunasRateio({.Arredondar = true, .WebPortais = true, .Substituicao = true, .TotalZeroTipo24 = Servicos}),
        interna));
    // Without dates every grouped table is read whole (not per row's sale), and each holds a row
    // per sale: looked up on disk, where the server moves a temporary table past 16 MB, they cost
    // most of the page, so they are kept in memory up to 256 MB each.
    if (semDatas)
        c.Sql.replace(QStringLiteral("optimizer_switch='derived_merge=off'"),
                      QStringLiteral("max_heap_table_size=268435456, tmp_table_size=268435456,"
                                     " optimizer_switch='derived_merge=off,split_materialized=off'"));
    return c;
}

// The refund's own columns; part 1 lists the refunds registered in the period, part 2 the SCDs
// written off in it.
QStringList colunasDevolucao(int Parte)
{
    // The penalty is worked out on fare, intermediation and service fee together, without the
    // boarding fee, and is 0 unless CobrarMulta is 1. Only the situation 'SCD' is renamed by part;
    // others pass unchanged. The two renamed texts are compared again in consultaDevolucoes and in
    // AnexarLinha, so they must be kept equal in all three places.
    return {
        QStringLiteral("IF(DevolucaoPassagem.CobrarMulta = 1, qbx.Func_DevolucaoCalculaMulta(IFNULL(Passagem.Tarifa, 0)"
                       " + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0)), 0)"
                       " AS Multa"),
        QStringLiteral("IFNULL(DevolucaoPassagem.DevolverTaxaEmb, 0) AS DevolverTaxaEmb"),
        QStringLiteral("IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmb"),
        QStringLiteral("Baixa.DataBaixa AS DataBaixaSCD"),
        QStringLiteral("IF(DevolucaoPassagem.Situacao = 'SCD', '%1', DevolucaoPassagem.Situacao) AS Situacao")
            .arg(Parte == 1 ? QStringLiteral("SCD - Emitido") : QStringLiteral("SCD - Baixado")),
    };
}

// Starts from the refund items instead of the tickets. juncoesPassagem is written to open a FROM
// clause, so its ticket table is given an ON condition by text replacement to serve as a join;
// this depends on the exact spelling "RoDaz.MVDQA50 AS Passagem" there. The fiscal page then takes
// the sale of the ticket's own item, the voucher page the joins of kVendaBPe.
QString origemDevolucao(bool Fiscal)
{
    // The write-off is a left join because part 1 also lists refunds that have none. Part 2 loses
    // those by itself, as its BETWEEN on Baixa.DataBaixa is not true for a null date.
    return QStringLiteral(R"(qbx.DevolucaoPassagemItem
  JOIN qbx.DevolucaoPassagem ON DevolucaoPassagem.Id = DevolucaoPassagemItem.DevolucaoPassagem_Id
  LEFT JOIN qbx.DevolucaoPassagemBaixaSCD AS Baixa ON Baixa.DevolucaoPassagemItem_Id = DevolucaoPassagemItem.Id
  JOIN )")
           + juncoesPassagem(false).replace(QStringLiteral("RoDaz.MVDQA50 AS Passagem"),
                                            QStringLiteral("RoDaz.MVDQA50 AS Passagem ON Passagem.Id = "
                                                           "DevolucaoPassagemItem.MVDQA50_Id"))
           + (Fiscal
                  ? QString::fromLatin1(kItensVenda)
                        + QStringLiteral("\n  LEFT JOIN qbx.Venda ON Venda.Id = %1").arg(QLatin1String(kVendaPropria))
                  : QString::fromLatin1(kVendaBPe))
           + juncaoAlp("Passagem");
}

// Serves both refund pages with one statement made of two halves. An SCD registered on the 3rd and
// written off on the 10th of the same period gives two rows: one as issued, refunding 0, and one
// as written off, with the refund. UNION ALL matches columns by position, so whatever one half
// selects the other must select in the same place.
TConsulta consultaDevolucoes(const TParametros& P, bool Fiscal)
{
    TConsulta c;
    // AnexarLinha checks for Parte 1 before it shows a write-off date. The value covers the whole
    // statement; the two halves of the union are told apart by Situacao, not by this.
    c.Parte = 1;
    c.Texto = Fiscal ? QStringLiteral("Aguarde enquanto o sistema busca as devoluções FISCAIS...")
                     : QStringLiteral("Aguarde enquanto o sistema busca as devoluções de VOUCHER...");
    // Both halves use the names :DataRegistro_Inicial and :DataRegistro_Final, so the period is
    // bound once for the two.
    vincularPeriodo(P, c.Binds);
    TVariante v;
    v.Carteira = !Fiscal;
    v.UFEmissor = !Fiscal;
    if (Fiscal)
        v.AgenciadoraVoucher = "3";
    // Conditions common to both halves. The fiscal page accepts only confirmed refunds and leaves
    // out those whose Obs says they came from a ticket substitution. The voucher page accepts a
    // ticket with no sale at all, but a sale that exists must be confirmed and not cancelled;
    // without the Venda.Id IS NULL branch, vouchers lacking a sale would vanish.
    const QString comuns =
        Fiscal
            ? QStringLiteral(" AND DevolucaoPassagem.Confirmada = 1"
                             " AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemCancel dc"
                             " WHERE dc.DevolucaoPassagem_Id = DevolucaoPassagem.Id)"
                             " AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA')"
                             " AND Passagem.TipoBilh <> '02'"
                             " AND UPPER(IFNULL(DevolucaoPassagem.Obs, '')) <> 'DEVOLUÇÃO AUTOMÁTICA PELA SUBSTITUIÇÃO"
                             " DE PASSAGEM'")
            : QStringLiteral(" AND TRIM(Passagem.Modelo) = 'VOUCHER'") + QLatin1String(kSemVinculo3)
                  + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemCancel dc"
                                   " WHERE dc.DevolucaoPassagem_Id = DevolucaoPassagem.Id)"
                                   " AND (Venda.Id IS NULL OR (Venda.Confirmada = 1 AND NOT EXISTS"
                                   " (SELECT 1 FROM qbx.VendaCancelamento vc WHERE vc.Venda_Id = Venda.Id)))");
    // Built before the loop and reused in both halves, so its values enter c.Binds a single time.
    // It is placed after the outer WHERE and can therefore test only columns that the inner query
    // exposes.
    const QString filtro = filtroConsulta(P, c.Binds);
    QStringList partes;
    for (int parte : {1, 2}) {
        QStringList colunas = colunasPassagem(v) + colunasDevolucao(parte);
        // For a voucher, finds the refunded fiscal ticket it is linked to by type 3, taking the
        // link with the lowest Id when there are several. The column is null for other models and
        // for vouchers without such a ticket; AnexarLinha leaves a voucher row with a null here
        // out of the fiscal page.
        if (Fiscal)
            colunas << QStringLiteral("IF(TRIM(Passagem.Modelo) = 'VOUCHER', (SELECT f.Id FROM qbx.PassagemVinculo fv"
                                      " JOIN RoDaz.MVDQA50 f ON f.Id = fv.Passagem_Id_Vinculada"
                                      " WHERE fv.Passagem_Id_Principal = Passagem.Id AND fv.Tipo = 3"
                                      " AND TRIM(f.SitBilh) = 'D' ORDER BY fv.Id LIMIT 1), NULL) AS PassagemFiscal_Id");
        // Part 1 goes by the date the refund was registered, part 2 by the date of the write-off.
        // IFNULL keeps refunds with a null Situacao in part 1, since a null compared with
        // 'Pendente' would drop them.
        const QString condicoes =
            (parte == 1
                 ? QStringLiteral(" AND DevolucaoPassagem.DataRegistro BETWEEN :DataRegistro_Inicial AND"
                                  " :DataRegistro_Final AND IFNULL(DevolucaoPassagem.Situacao, '') <> 'Pendente'")
                 : QStringLiteral(" AND Baixa.DataBaixa BETWEEN :DataRegistro_Inicial AND :DataRegistro_Final"
                                  " AND DevolucaoPassagem.Situacao = 'SCD' AND DevolucaoPassagem.Confirmada = 1"))
            + comuns;
        // Part 1: an SCD issued carries no money yet; part 2: its write-off gives the refund.
        const QString emitido = parte == 1 ? QStringLiteral("Consulta.Situacao = 'SCD - Emitido'") : QString();
        QStringList externas = colunasRateio({.PercentuaisArredondados = Fiscal,
                                              .Arredondar = !Fiscal,
                                              .WebPortais = !Fiscal,
                                              .Substituicao = !Fiscal,
                                              .Zerar = emitido});
        // The refund is the paid value less the penalty, and less the boarding fee too unless that
        // fee is to be returned. With 100 paid, a penalty of 5 and a fee of 8, it gives 87 when
        // DevolverTaxaEmb is 0 and 95 when it is 1.
        const QString devolver =
            QStringLiteral("(Consulta.ValorPassagem - Consulta.Multa) - IF(Consulta.DevolverTaxaEmb"
                           " = 1, 0, Consulta.TaxaEmb)");
        // In part 1 only the rows marked 'SCD - Emitido' get 0; a refund in another situation gets
        // its value there, as it has no second row in part 2 to carry it.
        externas << (parte == 1 ? QStringLiteral("IF(%1, 0, %2)").arg(emitido, devolver) : devolver)
                        + QStringLiteral(" AS ValorDevolver");
        // The paid value listed: none on the write-off of an SCD, whose refund it becomes.
        externas << (parte == 1 ? QStringLiteral("Consulta.ValorPassagem") : QStringLiteral("0"))
                        + QStringLiteral(" AS ValorPagoDevolucao");
        // Both halves must have this column, so it is written as 0 where it does not apply. Only
        // the voucher page's part 1 fills it, for tickets whose situation is 'C'.
        externas << (parte == 1 && !Fiscal
                         ? QStringLiteral("IF(Consulta.PassagemSituacao = 'C', Consulta.ValorPassagem, 0)")
                         : QStringLiteral("0"))
                        + QStringLiteral(" AS ValorPassagemCancelada");
        // Reads four columns of the fiscal ticket found above, each by its Id. AnexarLinha builds
        // the same names from the prefix PassagemFiscal_ and the same four words, so the two lists
        // have to match.
        if (Fiscal)
            for (const char* c2 : {"Modelo", "Serie", "Bilhete", "Codigo"})
                externas << QStringLiteral(
                                "(SELECT TRIM(f.%1) FROM RoDaz.MVDQA50 f WHERE f.Id = Consulta.PassagemFiscal_Id)"
                                " AS PassagemFiscal_%1")
                                .arg(QLatin1String(c2));
        // WHERE TRUE gives the filter something to continue from, and keeps the statement valid
        // when no filter was chosen.
        partes << sobreConsulta(externas, selecao(colunas, comPagamento(origemDevolucao(Fiscal)), condicoes),
                                QStringLiteral("\n WHERE TRUE") + filtro);
    }
    // Wrapped once, around the joined halves, as the hint is meant for the statement as a whole.
    c.Sql = semFusao(partes.join(QStringLiteral("\nUNION ALL\n")));
    return c;
}

// The cancellations of the voucher refund page.
TConsulta consultaCancelamentosVoucher(const TParametros& P)
{
    TConsulta c;
    c.Texto = QStringLiteral("Aguarde enquanto o sistema busca os cancelamentos de VOUCHER...");
    TVariante v;
    v.Carteira = true;
    QStringList colunas = colunasPassagem(v);
    // Becomes the list's Tipo through colunasOrigem, which sets these rows apart from the refunds
    // appended to the same list.
    colunas << QStringLiteral("'Cancelamento' AS Situacao");
    // The period of MontarFiltroPassagem falls on Passagem.Venda, so these rows are chosen by the
    // ticket's own date, while the refunds on the same page go by registration or write-off.
    const QString condicoes = MontarFiltroPassagem(P, c.Binds)
                              + QStringLiteral(" AND Passagem.SitBilh = 'C' AND TRIM(Passagem.Modelo) = 'VOUCHER'")
                              + QLatin1String(kSemVinculo3);
    // A cancellation returns nothing here, and the ticket's whole value goes to the cancelled
    // column. There is no ValorPagoDevolucao column, so origem falls back to ValorPassagem for the
    // paid value.
    QStringList externas = colunasRateio({.Arredondar = true, .WebPortais = true, .Substituicao = true});
    externas << QStringLiteral("0 AS ValorDevolver")
             << QStringLiteral("Consulta.ValorPassagem AS ValorPassagemCancelada");
    c.Sql = semFusao(sobreConsulta(
        externas,
        selecao(colunas, comPagamento(juncoesPassagem(true) + QLatin1String(kVendaBPe) + juncaoAlp("Passagem")),
                condicoes)));
    return c;
}

// The fiscal tickets' joins: the earlier ticket by the link types given (any when null), the
// sale of the ticket's own item when there is no earlier ticket, else the earlier ticket's BP-e
// sale; the voucher through the earlier ticket (Anterior) or the ticket's own issue.
QString juncoesFiscal(const char* Tipos, bool AlpAnterior)
{
    // The order of the joins matters: the condition that picks the sale names Voucher, which
    // juncaoAnterior has to bring in first. When the earlier ticket has several BP-e items, the
    // one with the lowest Id gives the sale, so the ticket is not repeated.
    return juncoesPassagem(true) + juncaoAnterior(Tipos) + QLatin1String(kItensVenda)
           + QStringLiteral(R"(
  LEFT JOIN qbx.Venda ON Venda.Id = IF(Voucher.Id IS NULL, %1,
                (SELECT b.Venda_Id FROM qbx.VendaItemBPe b WHERE b.MVDQA50_Id = Voucher.Id ORDER BY b.Id LIMIT 1)))")
                 .arg(QLatin1String(kVendaPropria))
           + juncaoAlp(AlpAnterior ? "Voucher" : "Passagem");
}

// Ends in an open IN, so kModelosNaoFiscais has to follow it directly wherever it is used; a
// condition put between the two would break the statement. It opens with AND to continue a filter.
const char* const kCondicoesFiscais = " AND NOT Passagem.TipoBilh IN ('13') AND NOT TRIM(Passagem.Modelo) IN ";

// The earlier voucher ticket's data and sale date, for a fiscal ticket linked by the types given.
QStringList colunasOrigemVoucher(const char* Tipos)
{
    // The common tail of both subqueries. Since both use the same links, order and LIMIT, the
    // description and the date come from the same voucher: the one of the link with the lowest Id.
    // A linked ticket of another model is not considered.
    const QString primeiro = QStringLiteral("FROM qbx.PassagemVinculo o JOIN RoDaz.MVDQA50 ov ON ov.Id = "
                                            "o.Passagem_Id_Principal WHERE o.Passagem_Id_Vinculada = Passagem.Id"
                                            " AND o.Tipo IN (%1) AND TRIM(ov.Modelo) = 'VOUCHER' ORDER BY o.Id LIMIT 1")
                                 .arg(QLatin1String(Tipos));
    // CONCAT_WS skips null parts, so a voucher without a series gives "code / model / ticket" with
    // no empty gap. When there is no voucher, both columns are null.
    return {QStringLiteral("(SELECT CONCAT_WS(' / ', ov.Codigo, TRIM(ov.Modelo), TRIM(ov.Serie), ov.Bilhete) %1)"
                           " AS BilheteOrigemDados")
                .arg(primeiro),
            QStringLiteral("(SELECT ov.Venda %1) AS BilheteOrigemEmissao").arg(primeiro)};
}

TConsulta consultaBPe(const TParametros& P)
{
    TConsulta c;
    c.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados de documentos fiscais emitidos...");
    TVariante v;
    v.UFEmissor = false;
    // The voucher's selling company when the earlier ticket of this row's link is a voucher.
    v.Agenciadora = QStringLiteral(
        "IF(TRIM(Voucher.Modelo) = 'VOUCHER', CONCAT(TRIM(Voucher.Codigo), ' - ', IFNULL((SELECT p.Nome"
        " FROM qbx.PessoaEmpresa pe JOIN qbx.Pessoa p ON p.Id = pe.Pessoa_Id WHERE pe.Codigo = Voucher.Codigo"
        " LIMIT 1), '')), CONCAT(TRIM(Passagem.Codigo), ' - ', IFNULL(Agenciadora.Nome, '')))");
    QStringList colunas = colunasPassagem(v);
    // The earlier ticket's value is used twice: below it decides whether the payments are set to
    // zero, and origem takes it for ValorSubstituicao when the row has no SubstituicaoValor
    // column. With an earlier ticket worth 120, the row shows 120 as substitution and no payments.
    colunas << passagemValor(QStringLiteral("Voucher.Id")) + QStringLiteral(" AS SubstituicaoValorPago")
            << colunasOrigemVoucher("3, 10");
    // A ticket in situation 'C' is listed only when CodOrig is filled, the same test
    // consultaCancelamentosFiscais makes. The IF leaves the other situations untouched, including
    // a null one.
    const QString condicoes = MontarFiltroPassagem(P, c.Binds) + QLatin1String(kCondicoesFiscais)
                              + QLatin1String(kModelosNaoFiscais)
                              + QStringLiteral(" AND IF(Passagem.SitBilh = 'C', NOT Passagem.CodOrig IS NULL, TRUE)");
    // A fiscal ticket paid with a voucher shows the voucher's value as substitution, not its
    // payments; one sold directly (no earlier ticket) shows its payments.
    c.Sql = semFusao(
        sobreConsulta(colunasRateio({.PercentuaisArredondados = true,
                                     .Zerar = QStringLiteral("IFNULL(Consulta.SubstituicaoValorPago, 0) <> 0")}),
                      selecao(colunas, comPagamento(juncoesFiscal("3, 10", true)), condicoes)));
    return c;
}

// Unlike consultaBPe, it accepts an earlier ticket through a link of any type and looks for the
// ALP through the ticket itself, not through the earlier one.
TConsulta consultaCancelamentosFiscais(const TParametros& P)
{
    TConsulta c;
    c.Texto = QStringLiteral("Aguarde enquanto o sistema busca os cancelamentos FISCAIS...");
    TVariante v;
    v.UFEmissor = false;
    v.AgenciadoraVoucher = "3";
    v.OperadoraMaiuscula = true;
    QStringList colunas = colunasPassagem(v);
    colunas << QStringLiteral("'Cancelamento' AS Situacao");
    // The condition kSemVinculo3 may follow only after the model list has closed the IN that
    // kCondicoesFiscais leaves open.
    const QString condicoes = MontarFiltroPassagem(P, c.Binds)
                              + QStringLiteral(" AND Passagem.SitBilh = 'C' AND NOT Passagem.CodOrig IS NULL")
                              + QLatin1String(kCondicoesFiscais) + QLatin1String(kModelosNaoFiscais)
                              + QLatin1String(kSemVinculo3);
    // No refund is due on these rows, so the refund is 0 and the ticket's value counts as
    // cancelled.
    QStringList externas = colunasRateio({.PercentuaisArredondados = true});
    externas << QStringLiteral("0 AS ValorDevolver")
             << QStringLiteral("Consulta.ValorPassagem AS ValorPassagemCancelada");
    c.Sql = semFusao(sobreConsulta(externas, selecao(colunas, comPagamento(juncoesFiscal(nullptr, false)), condicoes)));
    return c;
}

// Works in three levels because each needs columns the one below has finished. Consulta finds the
// tickets with a fee and their voucher; Resultado uses that voucher to reach the ALP, the payments
// and the invoice; the outer SELECT computes the shares. Filters and binds are confined to the
// innermost level.
TConsulta consultaNotaFiscal(const TParametros& P)
{
    TConsulta c;
    c.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados de notas fiscais emitidos...");
    // Shared by the voucher's Id and company code, so that both are read from the same link of
    // type 10, the one with the lowest Id. Both are null when the ticket has no such voucher.
    const QString voucher10 =
        QStringLiteral("FROM qbx.PassagemVinculo nv JOIN RoDaz.MVDQA50 vv ON vv.Id ="
                       " nv.Passagem_Id_Principal WHERE nv.Passagem_Id_Vinculada = Passagem.Id"
                       " AND nv.Tipo = 10 AND TRIM(vv.Modelo) = 'VOUCHER' ORDER BY nv.Id LIMIT 1");
    // Written out here instead of taken from colunasPassagem, but with aliases AnexarLinha already
    // understands: UF_Emissor fills Emissor_UF, and Viagem fills DataViagem. UFOrigem and
    // UFDestino must be kept even though the list does not show them, because sql::CFOP compares
    // them.
    QStringList interna = {
        QStringLiteral("Passagem.Id AS Passagem_Id"),
        QStringLiteral("TRIM(Passagem.Codigo) AS Codigo"),
        QStringLiteral("TRIM(Passagem.Modelo) AS Modelo"),
        QStringLiteral("TRIM(Passagem.Serie) AS Serie"),
        QStringLiteral("Passagem.Bilhete"),
        QStringLiteral("Passagem.TipoBilh"),
        situacaoPassagem(false) + QStringLiteral(" AS TipoSituacao"),
        QStringLiteral("TRIM(Passagem.SitBilh) AS Passagem_Situacao"),
        QStringLiteral("Passagem.Codigo AS Passagem_Codigo"),
        QStringLiteral("Passagem.Empresa AS Passagem_Empresa"),
        QStringLiteral("Passagem.CodLin AS Passagem_CodLin"),
        QStringLiteral("Complemento.Viagem_Id"),
        QStringLiteral("Passagem.Venda"),
        QStringLiteral("Passagem.Viagem"),
        QStringLiteral("Passagem.Venda AS DataMovimento"),
        valorPassagem() + QStringLiteral(" AS ValorPassagem"),
        valorPassagem(false) + QStringLiteral(" AS ValorEmpresaOperadora"),
        QStringLiteral("IFNULL(Complemento.IntermediacaoValor, 0) AS ValorEmpresaAgenciadora"),
        QStringLiteral("IFNULL(Complemento.TaxaServicoValor, 0) AS TaxaServicoValor"),
        QStringLiteral("%1 AS Venda_Id").arg(QLatin1String(kVendaPropria)),
        QStringLiteral("(SELECT vv.Id %1) AS Voucher_Id").arg(voucher10),
        QStringLiteral("(SELECT TRIM(vv.Codigo) %1) AS Voucher_Codigo").arg(voucher10),
        QStringLiteral("CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Emissor"),
        QStringLiteral("UF.Id AS AgenciaEmitenteUF_Id"),
        QStringLiteral("UFOrigem.Sigla AS UF_Emissor"),
        QStringLiteral("UFOrigem.Sigla AS UFOrigem"),
        QStringLiteral("UFDestino.Sigla AS UFDestino"),
        QStringLiteral("CONCAT(Passagem.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, '')) AS TipoBilhete"),
        QStringLiteral("CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS CEEM_Descricao"),
    };
    // These columns look at links of types 3 and 10, while Voucher_Id above looks at type 10 only.
    // A row can therefore show an origin voucher and still have no Voucher_Id, and so no ALP.
    interna << empresaOperadora() << colunasOrigemVoucher("3, 10");
    // Only a ticket with an intermediation or a service fee above zero belongs on this page;
    // IFNULL makes a missing fee count as 0.
    const QString condicoes =
        MontarFiltroPassagem(P, c.Binds) + QLatin1String(kCondicoesFiscais) + QLatin1String(kModelosNaoFiscais)
        + QStringLiteral(
            " AND ((IFNULL(Complemento.IntermediacaoValor, 0) > 0) OR (IFNULL(Complemento.TaxaServicoValor,"
            " 0) > 0))");
    // The sale is not joined at this level. Its id travels as Consulta.Venda_Id, and the next
    // level pays from it when there is no ALP.
    const QString consulta = selecao(interna, juncoesPassagem(true) + QLatin1String(kItensVenda), condicoes);

    // The voucher's ALP pays, else the ticket's own sale.
    const QString tipo = QLatin1String(kPagadorTipo), id = QStringLiteral("IFNULL(Alp.Id, Consulta.Venda_Id)");
    // Decides which invoice record is read. When NfsePassagem has a number, situation and date
    // come from it, with NfseInternet filling what is null; otherwise they come from NFSeQBX. The
    // number follows the same choice, so the three stay consistent.
    const QString temNumero = QStringLiteral("NfsePassagem.Numero IS NOT NULL");
    // Adds payer, payments and invoice to each ticket. Without a Nota the fee decides: an
    // intermediation of 12 gives 12 and 'Intermediação', while an intermediation of 0 and a
    // service fee of 7 give 7 and 'Serviço'. With a Nota its TipoNota decides, so a ticket with
    // one note of each type gives two rows, each with its own fee. The establishment code comes
    // from the web transaction for an Internet ALP, otherwise from the sale's payment items and
    // then from the card settlements.
    const QStringList resultado = {
        QStringLiteral("Consulta.*"),
        QStringLiteral(
            "IF(Consulta.Voucher_Id IS NULL, '', CONCAT(Consulta.Voucher_Codigo, ' - ', IFNULL(PessoaVoucher.Nome,"
            " ''))) AS EmpresaAgenciadora"),
        qtdItens(tipo, id) + QStringLiteral(" AS QtdItemVenda"),
        totalPassagens(tipo, id) + QStringLiteral(" AS TotalVenda"),
        valorPagamento(TForma::Dinheiro, false) + QStringLiteral(" AS Dinheiro"),
        valorPagamento(TForma::PIX, false) + QStringLiteral(" AS PIX"),
        valorPagamento(TForma::Credito, false) + QStringLiteral(" AS CartaoCredito"),
        valorPagamento(TForma::Debito, false) + QStringLiteral(" AS CartaoDebito"),
        QStringLiteral("NULL AS Pontos"),
        QStringLiteral("NULL AS CarteiraDigital"),
        valorPagamento(TForma::Parcelas, false) + QStringLiteral(" AS Parcelas"),
        QStringLiteral(
            "IF(Alp.Tipo = 'Internet', (SELECT w.CodigoEstabelecimento FROM qbx.AlpTransacaoWeb w"
            " WHERE w.ALP_Id = Alp.Id AND w.Situacao = 'CON' ORDER BY w.Id LIMIT 1),"
            " COALESCE((SELECT vi.EstabelecimentoCodigo FROM qbx.VendaPagamento vp JOIN qbx.VendaPagamentoItem vi"
            " ON vi.VendaPagamento_Id = vp.Id WHERE vp.Venda_Id = Consulta.Venda_Id ORDER BY vi.Id LIMIT 1),"
            " IF(Alp.Id IS NOT NULL, (SELECT t.Estabelecimento FROM qbx.AlpAcertoTEF at JOIN qbx.AcertoTEF t"
            " ON t.Id = at.AcertoTEF_Id WHERE at.ALP_Id = Alp.Id ORDER BY t.Id LIMIT 1),"
            " (SELECT t.Estabelecimento FROM qbx.AcertoTEF t WHERE t.Venda_Id = Consulta.Venda_Id"
            " ORDER BY t.Id LIMIT 1)))) AS CodigoEstabelecimento"),
        QStringLiteral("IF(%1, IFNULL(NfsePassagem.Situacao, NfseInternet.Situacao), NFSeQBX.Situacao) AS NfseSituacao")
            .arg(temNumero),
        QStringLiteral("IFNULL(NfsePassagem.Numero, NFSeQBX.NFSENumero) AS NfseNumero"),
        QStringLiteral("DATE(IF(%1, IFNULL(NfsePassagem.Data_Competencia, NfseInternet.Data_Competencia),"
                       " NFSeQBX.DataCompetencia)) AS NfseDataEmissao")
            .arg(temNumero),
        QStringLiteral("Emitente.CNPJ AS NfseCNPJ"),
        QStringLiteral("Emitente.RazaoSocial AS NfseRazaoSocial"),
        QStringLiteral(
            "IF(Nota.Id IS NULL, IF(Consulta.ValorEmpresaAgenciadora > 0, Consulta.ValorEmpresaAgenciadora,"
            " Consulta.TaxaServicoValor), IF(Nota.TipoNota = 'Intermediação', Consulta.ValorEmpresaAgenciadora,"
            " Consulta.TaxaServicoValor)) AS NfseValor"),
        QStringLiteral("IF(Nota.Id IS NULL, IF(Consulta.ValorEmpresaAgenciadora > 0, 'Intermediação', 'Serviço'),"
                       " Nota.TipoNota) AS NfseTipo"),
        QStringLiteral("Alp.Id AS ALP_Id"),
        // The card operators of the issuer's state, for the row's rule.
        QStringLiteral("(SELECT o.Descricao FROM qbx.UFOperadora o JOIN qbx.UF u ON u.Id = o.UF_Id WHERE u.Sigla ="
                       " Consulta.UF_Emissor AND o.Tipo = 'Web' ORDER BY o.Id LIMIT 1) AS OperadoraWeb"),
        QStringLiteral("(SELECT o.Descricao FROM qbx.UFOperadora o JOIN qbx.UF u ON u.Id = o.UF_Id WHERE u.Sigla ="
                       " Consulta.UF_Emissor AND o.Tipo = 'Agência' ORDER BY o.Id LIMIT 1) AS OperadoraAgencia"),
    };
    // The ALP is reached in steps from Voucher_Id, so a ticket without a voucher leaves the whole
    // chain null and the sale becomes the payer. Emitente is matched on the issuing agency's state
    // and also on the voucher's company; without a voucher there is no company, and NfseCNPJ and
    // NfseRazaoSocial stay null. Only the ticket query is put in through arg; the payment joins
    // are added afterwards.
    const QString juncoesResultado =
        QStringLiteral(R"((%1) AS Consulta
  LEFT JOIN qbx.AlpPassagemEmitida AS AlpEmitida ON AlpEmitida.MVDQA50_Id = Consulta.Voucher_Id
  LEFT JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpEmitida.AlpPassagem_Id
  LEFT JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id
  LEFT JOIN qbx.PessoaEmpresa AS EmpresaVoucher ON EmpresaVoucher.Codigo = Consulta.Voucher_Codigo
  LEFT JOIN qbx.Pessoa AS PessoaVoucher ON PessoaVoucher.Id = EmpresaVoucher.Pessoa_Id
  LEFT JOIN qbx.VendaPassagemNFSe AS Nota ON Nota.MVDQA50_Id = Consulta.Passagem_Id
                                         AND Nota.TipoNota IN ('Intermediação', 'Serviço')
  LEFT JOIN Orvita.NFSe AS NfsePassagem ON NfsePassagem.Id = Nota.NFSe_Id
  LEFT JOIN qbx.ALPPassagemNfse AS AlpNota ON AlpNota.ALPPassagem_Id = AlpPassagem.Id
  LEFT JOIN Orvita.NFSe AS NfseInternet ON NfseInternet.Id = AlpNota.NFSe_Id
  LEFT JOIN qbx.UFEmpresaNfse AS Emitente ON Emitente.UF_Id = Consulta.AgenciaEmitenteUF_Id
                                         AND Emitente.PessoaEmpresa_Id = EmpresaVoucher.Id
  LEFT JOIN qbx.NFSe AS NFSeQBX ON NFSeQBX.Id = Nota.NFSe_Id)")
            .arg(consulta)
        + juncoesPagamento(QLatin1String(kPagadorTipo), QStringLiteral("IFNULL(Alp.Id, Consulta.Venda_Id)"));
    // Giving arg both texts together fills the two places in one pass, so a percent sign with a
    // digit inside the inserted SQL would not be taken for another place.
    const QString resultadoSql =
        QStringLiteral("SELECT %1\n  FROM %2").arg(resultado.join(kSeparador), juncoesResultado);
    // colunasRateio writes its columns for a query named Consulta, but at this level the query is
    // named Resultado. The prefix is replaced in the whole list; a column written without
    // "Consulta." in front would not be changed.
    QStringList externas = colunasRateio({.PercentuaisArredondados = true});
    externas << QStringLiteral("0 AS ValorPassagemCancelada");
    externas.replaceInStrings(QStringLiteral("Consulta."), QStringLiteral("Resultado."));
    // The outer query is assembled by hand rather than by sobreConsulta, since it has another name
    // and its own order: by the invoice's company, then by the ticket's date.
    c.Sql = semFusao(QStringLiteral("SELECT Resultado.*,\n       %1\n  FROM (%2) AS Resultado\n ORDER BY"
                                    " Resultado.NfseRazaoSocial, Resultado.Venda")
                         .arg(externas.join(kSeparador), resultadoSql));
    return c;
}

// Lists one row per ALP. The amounts are subqueries on the ALP's id, not sums over the joined
// lines, so the rows that the joins multiply can be folded by GROUP BY without counting any money
// twice. PrimeiraVersao picks the wider selection with the CEEM filter; without it only confirmed
// ALPs are listed, with no cash value and no voucher issued yet.
TConsulta consultaVoucherALP(const TParametros& P, bool PrimeiraVersao)
{
    TConsulta c;
    c.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados de VOUCHER ALP emitidos...");
    vincularPeriodo(P, c.Binds);
    const QString linhas = QStringLiteral("FROM qbx.AlpPassagem l WHERE l.ALP_Id = ALP.Id");
    // The fare of one line less all its discounts, still for a single unit; the quantity is
    // applied where the lines are summed.
    const QString liquido =
        QStringLiteral("(IFNULL(l.Tarifa, 0) - IFNULL((SELECT SUM(d.Valor) FROM qbx.ALPPassagemDesconto d"
                       " WHERE d.ALPPassagem_Id = l.Id), 0))");
    // The same line with insurance, boarding fee and extras added. For a fare of 100, insurance of
    // 2, fee of 5, extras of 3 and discounts of 10, liquido is 90 and vendido is 100; a quantity
    // of 2 makes them 180 and 200.
    const QString vendido = QStringLiteral("(IFNULL(l.Tarifa, 0) + IFNULL(l.Seguro, 0) + IFNULL(l.TaxaEmbarque, 0)"
                                           " + IFNULL((SELECT SUM(a.Valor) FROM qbx.ALPPassagemAdicional a"
                                           " WHERE a.ALPPassagem_Id = l.Id), 0) - IFNULL((SELECT SUM(d.Valor)"
                                           " FROM qbx.ALPPassagemDesconto d WHERE d.ALPPassagem_Id = l.Id), 0))");
    // The tickets already issued from the ALP. The text ends inside its WHERE clause, so a user
    // can add another AND: the situation accepts a ticket of any model, while the filter further
    // down adds the test for 'VOUCHER'.
    const QString emitidas =
        QStringLiteral("FROM qbx.AlpPassagem ep JOIN qbx.AlpPassagemEmitida e ON e.AlpPassagem_Id ="
                       " ep.Id JOIN RoDaz.MVDQA50 em ON em.Id = e.MVDQA50_Id WHERE ep.ALP_Id = ALP.Id");
    // The order of the CASE counts: a returned ALP is 'DEVOLVIDA' even if it was concluded, and
    // 'CONCLUÍDA' needs both a counterpart and an issued ticket. For an ALP without lines
    // TotalIntermediacaoVendido is null, and so are the totals added to it; atribuir stores those
    // as 0. The operator is the 'Web' one for agencies 9999 and 9993 and the 'Agência' one for the
    // rest.
    const QStringList interna = {
        QStringLiteral("PessoaEmpresa.Codigo AS PessoaEmpresa_Codigo"),
        QStringLiteral("CONCAT(PessoaEmpresa.Codigo, ' - ', Pessoa.Nome) AS PessoaEmpresa_Nome"),
        QStringLiteral("ALP.Tipo"),
        QStringLiteral("ALP.Id AS Alp_Id"),
        QStringLiteral("ALP.Numero AS ALP_Numero"),
        QStringLiteral("ALP.DataRegistro"),
        QStringLiteral("ALP.Confirmada"),
        QStringLiteral("AgenciaEmitente.Codigo AS AgenciaEmitente_Codigo"),
        QStringLiteral("CONCAT(AgenciaEmitente.Codigo, ' - ', AgenciaEmitente.Nome) AS AgenciaEmitente_Nome"),
        QStringLiteral("CONCAT(AgenciaDestino.Codigo, ' - ', AgenciaDestino.Nome) AS AgenciaDestino_Nome"),
        QStringLiteral("UF.Sigla AS AgenciaEmitenteUF_Sigla"),
        QStringLiteral("IFNULL(ALP.ValorDespesa, 0) AS ValorDespesa"),
        QStringLiteral("IFNULL(ALP.ValorDinheiro, 0) AS ValorDinheiro"),
        QStringLiteral("IFNULL((SELECT SUM(l.Quantidade * %1) %2), 0) AS TotalPassagemTarifa").arg(liquido, linhas),
        QStringLiteral("IFNULL((SELECT SUM(l.Quantidade * %1) %2), 0) AS TotalPassagemVendido").arg(vendido, linhas),
        QStringLiteral("(SELECT SUM(l.Quantidade * IFNULL(l.IntermediacaoValor, 0)) %1) AS TotalIntermediacaoVendido")
            .arg(linhas),
        QStringLiteral("EXISTS (SELECT 1 FROM qbx.ALPDevolucao dv WHERE dv.Alp_Id = ALP.Id) AS Devolvida"),
        QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM qbx.ALPDevolucao dv WHERE dv.Alp_Id = ALP.Id) THEN 'DEVOLVIDA'"
                       " WHEN AlpContraPartida.Id IS NOT NULL AND EXISTS (SELECT 1 %1) THEN 'CONCLUÍDA'"
                       " WHEN ALP.Confirmada = 1 THEN 'CONFIRMADA' ELSE 'NÃO CONFIRMADA' END AS Situacao")
            .arg(emitidas),
        QStringLiteral("(SELECT o.Descricao FROM qbx.UFOperadora o WHERE o.UF_Id = UF.Id AND o.Tipo ="
                       " IF(AgenciaEmitente.Codigo IN ('9999', '9993'), 'Web', 'Agência') ORDER BY o.Id LIMIT 1)"
                       " AS Operadora"),
        // A voucher's card settlements are its own (AlpAcertoTEF), not a sale's of the same number.
        QStringLiteral(
            "IF(ALP.Tipo = 'Internet', (SELECT w.CodigoEstabelecimento FROM qbx.AlpTransacaoWeb w"
            " WHERE w.ALP_Id = ALP.Id AND w.Situacao = 'CON' ORDER BY w.Id LIMIT 1),"
            " (SELECT t.Estabelecimento FROM qbx.AlpAcertoTEF at JOIN qbx.AcertoTEF t ON t.Id = at.AcertoTEF_Id"
            " WHERE at.ALP_Id = ALP.Id ORDER BY t.Id LIMIT 1)) AS CodigoEstabelecimento"),
        QStringLiteral("CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS CEEM_Descricao"),
    };
    // Both agencies and the state of the issuing one are required, while the lines, company and
    // CEEM may be missing. An ALP with three lines comes out three times at this level, once for
    // each.
    const QString origem = QStringLiteral(R"(qbx.ALP
  JOIN qbx.Seccionamento AS AgenciaEmitente ON AgenciaEmitente.Id = ALP.Seccionamento_Id_AgenciaEmitente
  JOIN qbx.Localidade ON Localidade.Id = AgenciaEmitente.Localidade_Id
  JOIN qbx.UF ON UF.Id = Localidade.UF_Id
  JOIN qbx.Seccionamento AS AgenciaDestino ON AgenciaDestino.Id = ALP.Seccionamento_Id_AgenciaDestino
  LEFT JOIN qbx.AlpContraPartida ON AlpContraPartida.ALP_Id = ALP.Id
  LEFT JOIN qbx.AlpPassagem ON AlpPassagem.ALP_Id = ALP.Id
  LEFT JOIN qbx.Viagem ON Viagem.Id = AlpPassagem.Viagem_Id
  LEFT JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
  LEFT JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
  LEFT JOIN qbx.Pessoa ON Pessoa.Id = Linha.Pessoa_Id
  LEFT JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
  LEFT JOIN qbx.PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = AgenciaEmitente.Id
  LEFT JOIN qbx.Polo ON Polo.Id = PoloSeccionamento.Polo_Id
  LEFT JOIN qbx.CEEM ON CEEM.Id = Polo.CEEM_Id)");
    // The PrimeiraVersao branch does not ask for Confirmada, as the outer condition sorts out
    // which unconfirmed ALPs may stay. The other branch refuses an ALP that has any issued
    // voucher, using emitidas with the model test added.
    QString condicoes =
        PrimeiraVersao
            ? QStringLiteral(" AND ALP.DataRegistro BETWEEN :DataRegistro_Inicial AND :DataRegistro_Final")
                  + condicaoCEEM(P, c.Binds)
            : QStringLiteral(" AND ALP.Confirmada = 1 AND ALP.DataRegistro BETWEEN :DataRegistro_Inicial AND"
                             " :DataRegistro_Final AND NOT EXISTS (SELECT 1 %1 AND TRIM(em.Modelo) = 'VOUCHER')"
                             " AND IFNULL(ALP.ValorDinheiro, 0) = 0")
                  .arg(emitidas);
    // An agency outside the user's sector must give an empty page, hence AND FALSE; just leaving
    // the condition out would list all agencies. The list of agencies applies only when no single
    // agency was typed, and a typed one is tested in the outer query.
    if (P.AgenciaForaDoSetor)
        condicoes += QStringLiteral(" AND FALSE");
    else if (P.Agencia.trimmed().isEmpty() && !P.Agencias.isEmpty())
        condicoes += QStringLiteral(" AND ")
                     + CondicaoAgencia({}, P.Agencias, c.Binds, {}, QStringLiteral("AgenciaEmitente.Id"));
    // An ALP of type Internet that is 'NÃO CONFIRMADA' is accepted with Confirmada = 0, and
    // anything else needs Confirmada = 1. An unconfirmed ALP that was returned counts as
    // 'DEVOLVIDA' and therefore falls in the second group.
    QString externo = QStringLiteral("\n WHERE TRUE AND IF((Consulta.Tipo = 'Internet') AND (Consulta.Situacao = 'NÃO"
                                     " CONFIRMADA'), Consulta.Confirmada = 0, Consulta.Confirmada = 1)");
    // These tests run before the grouping, so an ALP whose lines belong to several companies is
    // found when one of its lines matches the company asked for.
    externo += JuntarCondicoes(
        {CondicaoCodigo(QStringLiteral("Consulta.PessoaEmpresa_Codigo"), P.Empresa, "Empresa", c.Binds),
         CondicaoCodigo(QStringLiteral("Consulta.AgenciaEmitente_Codigo"), P.Agencia, "Agencia", c.Binds),
         CondicaoCodigo(QStringLiteral("Consulta.AgenciaEmitenteUF_Sigla"), P.UF, "UF", c.Binds)});
    // Folds the repeats made by the joins into one row per ALP.
    externo += QStringLiteral("\n GROUP BY Consulta.Alp_Id\n ORDER BY Consulta.Tipo, Consulta.Alp_Id");
    // The aliases are the field names of kVoucherALP, so the copy needs no special case. The
    // payment columns turn a missing payment into 0, and ValorDevolver repeats the total paid for
    // a returned ALP and is 0 otherwise.
    const QStringList externas = {
        QStringLiteral("Consulta.Tipo AS ALP_Tipo"),
        QStringLiteral("Consulta.Alp_Id AS ALP_Id"),
        QStringLiteral("Consulta.ALP_Numero"),
        QStringLiteral("Consulta.PessoaEmpresa_Nome AS EmpresaOperadora"),
        QStringLiteral("Consulta.AgenciaEmitente_Nome"),
        QStringLiteral("Consulta.AgenciaDestino_Nome"),
        QStringLiteral("Consulta.CEEM_Descricao"),
        QStringLiteral("Consulta.ValorDespesa AS TotalDespesa"),
        QStringLiteral("Consulta.ValorDinheiro AS TotalDinheiro"),
        QStringLiteral("Consulta.TotalPassagemTarifa + Consulta.TotalIntermediacaoVendido AS TotalTarifa"),
        QStringLiteral("Consulta.TotalPassagemVendido + Consulta.TotalIntermediacaoVendido AS TotalPago"),
        QStringLiteral("IFNULL(%1, 0) AS Dinheiro").arg(valorPagamento(TForma::Dinheiro, false)),
        QStringLiteral("IFNULL(%1, 0) AS CartaoCredito").arg(valorPagamento(TForma::Credito, false)),
        QStringLiteral("IFNULL(%1, 0) AS CartaoDebito").arg(valorPagamento(TForma::Debito, false)),
        QStringLiteral("IF(Consulta.Devolvida, Consulta.TotalPassagemVendido + Consulta.TotalIntermediacaoVendido, 0)"
                       " AS ValorDevolver"),
        QStringLiteral("IFNULL(%1, 0) AS Parcelas").arg(valorPagamento(TForma::Parcelas, false)),
        QStringLiteral("Consulta.Operadora"),
        QStringLiteral("Consulta.CodigoEstabelecimento"),
        QStringLiteral("Consulta.DataRegistro AS DataMovimento"),
    };
    // The payer is an ALP on each row here, so its type is given as a quoted SQL literal instead
    // of kPagadorTipo. The grouping and the final order in externo must follow the payment joins,
    // which is why that text is put last.
    c.Sql = QStringLiteral("SELECT %1\n  FROM (%2\n ORDER BY Alp.Numero) AS Consulta%3%4")
                .arg(externas.join(kSeparador), selecao(interna, origem, condicoes),
                     juncoesPagamento(QStringLiteral("'ALP'"), QStringLiteral("Consulta.Alp_Id")), externo);
    return c;
}

// Reads the tickets sold through the gateway from the KyPassagem tables, so it shares none of the
// ticket joins or payment shares of the other pages and needs a filter function of its own.
TConsulta consultaTaxaAdministrativa(const TParametros& P)
{
    TConsulta c;
    c.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados de notas fiscais emitidos...");
    // Writes the join for one price component of the ticket; each component is a separate row and
    // so needs its own alias. With exigido the ticket must have the component, otherwise a missing
    // one leaves nulls that the columns turn into 0.
    const auto componente = [](const char* alias, const char* tipo, bool exigido) {
        return QStringLiteral("\n  %1 KyPassagem.VendaItemComponente AS %2 ON %2.VendaItem_Id = Passagem.Id"
                              " AND %2.VendaItem_Tipo = 'VendaItemGateway' AND %2.Tipo = '%3'")
            .arg(exigido ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN"), QLatin1String(alias),
                 QLatin1String(tipo));
    };
    // Only tickets with a note record are listed, through the two plain joins on NotaGateway and
    // Nota. The NFSe itself is a left join, so a note without one still appears, with no number.
    // The invoice's issuer is found by the selling agency's state and company together.
    const QString origem =
        QStringLiteral(R"(KyPassagem.VendaItemGateway AS Passagem
  JOIN qbx.Venda ON Venda.Id = Passagem.VendaId
  JOIN KyPassagem.VendaItemRodoviario AS Rodoviario ON Rodoviario.VendaItemGateway_Id = Passagem.Id
  JOIN KyPassagem.RodoviarioViagemItem AS ViagemItem ON ViagemItem.Id = Rodoviario.RodoviarioViagemItem_Id)")
        + componente("Tarifa", "tariff", true) + componente("TaxaAdministrativa", "administrate_tax", false)
        + componente("Pedagio", "toll", false) + componente("TaxaEmbarque", "boarding_fee", false) + QStringLiteral(R"(
  LEFT JOIN qbx.Pessoa AS PessoaViagem ON PessoaViagem.Id = ViagemItem.Pessoa_Empresa_Id
  LEFT JOIN qbx.Seccionamento AS SeccAgencia ON SeccAgencia.Id = Venda.Seccionamento_Id
  LEFT JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Id = ViagemItem.Seccionamento_Id_Origem
  LEFT JOIN qbx.Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id
  LEFT JOIN qbx.UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id
  LEFT JOIN qbx.Seccionamento AS SeccDesembarque ON SeccDesembarque.Id = ViagemItem.Seccionamento_Id_Destino
  LEFT JOIN qbx.Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id
  LEFT JOIN qbx.UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id
  JOIN qbx.VendaPassagemNFSeGateway AS NotaGateway ON NotaGateway.VendaItemGateway_Id = Passagem.Id
  JOIN qbx.VendaPassagemNFSe AS Nota ON Nota.Id = NotaGateway.VendaPassagemNFSe_Id
  LEFT JOIN qbx.NFSe ON NFSe.Id = Nota.NFSe_Id
  LEFT JOIN qbx.PessoaEmpresa AS EmpresaAgenciadora ON EmpresaAgenciadora.Pessoa_Id = SeccAgencia.Pessoa_Id_Emitente
  LEFT JOIN qbx.Localidade AS LocalidadeAgencia ON LocalidadeAgencia.Id = SeccAgencia.Localidade_Id
  LEFT JOIN qbx.UF AS UFEmitente ON UFEmitente.Id = LocalidadeAgencia.UF_Id
  LEFT JOIN qbx.UFEmpresaNfse AS Emitente ON Emitente.UF_Id = UFEmitente.Id
                                          AND Emitente.PessoaEmpresa_Id = EmpresaAgenciadora.Id)");
    // The total adds the four components, with missing ones as 0: 80 of fare, 5 of boarding fee,
    // 2.50 of toll and 4 of administrative fee give 91.50. Ticket type and situation are fixed
    // texts, the same for each row. NfseValor is the administrative fee alone.
    const QStringList colunas = {
        QStringLiteral("NFSe.Id AS NFSe_Id"),
        QStringLiteral("Venda.Id AS Venda_Id"),
        QStringLiteral("Passagem.Id AS Passagem_Id"),
        QStringLiteral("PessoaViagem.Nome AS Passagem_Empresa"),
        QStringLiteral("Passagem.Localizador"),
        QStringLiteral("Passagem.DistribusionBookingNumber AS BookingNumber"),
        QStringLiteral("DATE(Venda.DataOperacao) AS Passagem_DataVenda"),
        QStringLiteral("DATE(Rodoviario.DataHoraPartida) AS Passagem_DataViagem"),
        QStringLiteral("'01' AS Passagem_TipoBilheteCodigo"),
        QStringLiteral("'Normal' AS Passagem_TipoBilheteDescricao"),
        QStringLiteral("'NORMAL' AS Passagem_Situacao"),
        QStringLiteral("IFNULL(Tarifa.Valor, 0) AS Passagem_Tarifa"),
        QStringLiteral("IFNULL(TaxaEmbarque.Valor, 0) AS Passagem_TaxaEmbarque"),
        QStringLiteral("IFNULL(Pedagio.Valor, 0) AS Passagem_Pedagio"),
        QStringLiteral("IFNULL(TaxaAdministrativa.Valor, 0) AS Passagem_TaxaAdministrativa"),
        QStringLiteral("IFNULL(Tarifa.Valor, 0) + IFNULL(TaxaEmbarque.Valor, 0) + IFNULL(Pedagio.Valor, 0)"
                       " + IFNULL(TaxaAdministrativa.Valor, 0) AS Passagem_TotalPago"),
        QStringLiteral("SeccAgencia.Id AS Agencia_Emitente_Id"),
        QStringLiteral("SeccAgencia.Codigo AS Agencia_EmitenteCodigo"),
        QStringLiteral("SeccAgencia.Nome AS Agencia_EmitenteNome"),
        QStringLiteral("CONCAT(SeccAgencia.Codigo, ' - ', SeccAgencia.Nome) AS Agencia_Emitente"),
        QStringLiteral("CONCAT(SeccEmbarque.Codigo, ' - ', LocalidadeEmbarque.Nome) AS Agencia_Embarque"),
        QStringLiteral("CONCAT(SeccDesembarque.Codigo, ' - ', LocalidadeDesembarque.Nome) AS Agencia_Desembarque"),
        QStringLiteral("UFEmbarque.Sigla AS UFEmbarque"),
        QStringLiteral("UFDesembarque.Sigla AS UFDesembarque"),
        QStringLiteral("NFSe.Situacao AS NfseSituacao"),
        QStringLiteral("Emitente.CNPJ AS NfseCNPJ"),
        QStringLiteral("Emitente.RazaoSocial AS NfseRazaoSocial"),
        QStringLiteral("NFSe.NFSENumero"),
        QStringLiteral("DATE(NFSe.DataCompetencia) AS NfseDataEmissao"),
        QStringLiteral("TaxaAdministrativa.Valor AS NfseValor"),
        QStringLiteral("Nota.TipoNota AS NfseTipo"),
    };
    // The ticket's current status is the one with the highest Id in its history, and only that one
    // has to be 'confirmed'; an earlier confirmation does not count.
    const QString condicoes =
        MontarFiltroTaxaAdministrativa(P, c.Binds)
        + QStringLiteral(
            " AND (SELECT s.Status FROM KyPassagem.VendaItemStatus s WHERE s.VendaItem_Id = Passagem.Id"
            " AND s.VendaItem_Tipo = 'VendaItemGateway' ORDER BY s.Id DESC LIMIT 1) = 'confirmed'"
            " AND NOT EXISTS (SELECT 1 FROM qbx.VendaCancelamento vc WHERE vc.Venda_Id = Venda.Id)"
            " AND NOT EXISTS (SELECT 1 FROM KyPassagem.VendaItemGatewayCancelamento g"
            " WHERE g.VendaItemGatewayId = Passagem.Id AND DATE(g.DataHoraCriacao) <> Venda.DataOperacao)");
    // The text from selecao begins with "SELECT ", seven characters, which mid(7) cuts off so that
    // DISTINCT can be put in. This holds only while selecao keeps that exact beginning. DISTINCT
    // folds identical rows the joins may repeat.
    c.Sql = QStringLiteral("SELECT DISTINCT ") + selecao(colunas, origem, condicoes).mid(7)
            + QStringLiteral("\n ORDER BY SeccAgencia.codigo, Venda.DataOperacao");
    return c;
}

// ---- The rows

// The query column a list's field is copied from when its name differs.
const std::map<QString, QStringList>& colunasOrigem()
{
    // The columns are tried in order and the first that exists is used. ValorPassagem shows why:
    // refunds have ValorPagoDevolucao, which is 0 for a written-off SCD, and the other statements
    // lack that column and fall back to ValorPassagem. A field missing from this map is looked up
    // by its own name.
    static const std::map<QString, QStringList> r = {
        {QStringLiteral("Tipo"), {QStringLiteral("Situacao")}},
        {QStringLiteral("ValorPassagem"), {QStringLiteral("ValorPagoDevolucao"), QStringLiteral("ValorPassagem")}},
        {QStringLiteral("Empresa"), {QStringLiteral("EmpresaAgenciadora")}},
        {QStringLiteral("Emissor_UF"), {QStringLiteral("UF_Emissor")}},
        {QStringLiteral("ValorDinheiro"), {QStringLiteral("ValorPassagemDinheiro")}},
        {QStringLiteral("ValorPIX"), {QStringLiteral("ValorPassagemPIX")}},
        {QStringLiteral("ValorCartaoDebito"), {QStringLiteral("ValorPassagemDebito")}},
        {QStringLiteral("ValorCartaoCredito"), {QStringLiteral("ValorPassagemCredito")}},
        {QStringLiteral("ValorPontos"), {QStringLiteral("ValorPassagemPontos")}},
        {QStringLiteral("ValorCarteiraDigital"), {QStringLiteral("ValorPassagemCarteiraDigital")}},
        {QStringLiteral("ValorWebPortais"), {QStringLiteral("ValorPassagemWebPortais")}},
        {QStringLiteral("ValorCancelado"), {QStringLiteral("ValorPassagemCancelada")}},
        {QStringLiteral("ValorSubstituicao"),
         {QStringLiteral("SubstituicaoValor"), QStringLiteral("SubstituicaoValorPago")}},
        {QStringLiteral("DataViagem"), {QStringLiteral("Viagem")}},
    };
    return r;
}

// What a page copies and leaves: the fields its statement fills, and those it never fills.
bool copiado(TPagina Pagina, const QString& Campo)
{
    // These fields are left as Append creates them, and later steps fill them when they apply:
    // AnexarLinha for the first three, CopiarSubstituicao for BilheteOrigem. The comparison
    // respects case, so Alp_Id is held back while the ALP page's own ALP_Id is copied.
    static const QStringList nunca = {QStringLiteral("Alp_Id"), QStringLiteral("DataBaixaSCD"), QStringLiteral("CFOP"),
                                      QStringLiteral("BilheteOrigem")};
    if (nunca.contains(Campo))
        return false;
    // AnexarLinha sets both itself for this page, the operator by the issuer and card rule and the
    // substitution as 0.
    if (Pagina == TPagina::NotaFiscal
        && (Campo == QLatin1String("Operadora") || Campo == QLatin1String("ValorSubstituicao")))
        return false;
    // On the fiscal refunds only a substitution row has this value, and CopiarSubstituicao brings
    // it.
    if (Pagina == TPagina::ReembolsoFiscal && Campo == QLatin1String("ValorSubstituicao"))
        return false;
    // The fiscal pages have no selling company of a row's voucher in Tipo.
    return true;
}

// Finds the query column for a list field. A column that exists but is null still wins over the
// next name, since only its presence is tested. The result is a field of Linha itself, not a copy,
// and is null when no column fits.
const Field* origem(const DataSet& Linha, const QString& Campo)
{
    const auto i = colunasOrigem().find(Campo);
    if (i != colunasOrigem().end())
        for (const QString& c : i->second)
            if (const Field* f = Linha.FindField(c))
                return f;
    return Linha.FindField(Campo);
}

// Copies a value, converting it by the type of the destination rather than of the source. A null
// pointer is accepted and means the query has no such column.
void atribuir(Field& Destino, const Field* Origem)
{
    // A missing column and a null one differ for money: the missing column leaves the field empty,
    // the null one stores 0. The other types are cleared in both cases.
    if (!Origem || Origem->IsNull()) {
        // A null money value is stored as 0.
        if (Origem && Destino.DataType() == ftDinheiro)
            Destino.setAsCurrency(Currency());
        else
            Destino.Clear();
        return;
    }
    switch (Destino.DataType()) {
    case ftDateTime: Destino.setAsDateTime(Origem->AsDateTime()); break;
    case ftString: {
        const QString t = Origem->AsString();
        // Cuts the text to the size of the field; a size of 0 means no limit. For the series, with
        // 10 characters, a text of 12 loses its last two.
        Destino.setAsString(Destino.Size() > 0 ? t.left(Destino.Size()) : t);
        break;
    }
    case ftDinheiro: Destino.setAsCurrency(Origem->AsCurrency()); break;
    default: Destino.setValue(Origem->Value());
    }
}

// Gives an empty text for a missing column, a null and an empty value alike, so callers can test
// isEmpty but cannot tell the three apart.
QString texto(const DataSet& Linha, const char* Coluna)
{
    const Field* f = Linha.FindField(QLatin1String(Coluna));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// As texto does for text, this gives zero when the column is missing or null, so amounts can be
// compared without checking first.
Currency dinheiro(const DataSet& Linha, const char* Coluna)
{
    const Field* f = Linha.FindField(QLatin1String(Coluna));
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

} // namespace

// Adds the values to Binds while it returns the text, which must go into the same statement. The
// query has to provide the aliases Passagem, Seccionamento and UF. Entries in braces are evaluated
// from left to right, so the binds are added in the order of the conditions.
QString MontarFiltroPassagem(const TParametros& P, SqlBinds& Binds)
{
    return JuntarCondicoes({
        CondicaoCodigo(QStringLiteral("Passagem.Codigo"), P.Empresa, "Empresa", Binds),
        condicaoAgencia(P, Binds, QStringLiteral("Seccionamento.Codigo"), QStringLiteral("Seccionamento.Id")),
        CondicaoCodigo(QStringLiteral("UF.Sigla"), P.UF, "UF", Binds),
        periodo(QStringLiteral("Passagem.Venda"), P, Binds),
    });
}

// The same filter for the gateway tickets. EmpresaAgenciadora, SeccAgencia and UFEmitente are left
// joins in consultaTaxaAdministrativa, so a ticket without them is listed only while the matching
// filter is empty.
QString MontarFiltroTaxaAdministrativa(const TParametros& P, SqlBinds& Binds)
{
    return JuntarCondicoes({
        CondicaoCodigo(QStringLiteral("EmpresaAgenciadora.Codigo"), P.Empresa, "Empresa", Binds),
        condicaoAgencia(P, Binds, QStringLiteral("SeccAgencia.Codigo"), QStringLiteral("SeccAgencia.Id")),
        CondicaoCodigo(QStringLiteral("UFEmitente.Sigla"), P.UF, "UF", Binds),
        periodo(QStringLiteral("Venda.DataOperacao"), P, Binds),
    });
}

// Returns the page's statements in the order they are to be run; the rows of all of them go to one
// list. A value outside the cases gives no statement.
std::vector<TConsulta> Consultas(TPagina Pagina, const TParametros& P)
{
    switch (Pagina) {
    case TPagina::Voucher: return {consultaVoucher(P, false)};
    case TPagina::VoucherALP: return {consultaVoucherALP(P, false)};
    case TPagina::VoucherServicos: return {consultaVoucher(P, true)};
    // Both refund pages need two statements because cancellations are read from the tickets and
    // refunds from the refund items, with different dates and joins.
    case TPagina::Reembolso: {
        // The cancellations first; the refunds' dates are checked as their statement is built.
        std::vector<TConsulta> r{consultaCancelamentosVoucher(P)};
        r.push_back(consultaDevolucoes(P, false));
        return r;
    }
    case TPagina::BPe: return {consultaBPe(P)};
    case TPagina::ReembolsoFiscal: {
        std::vector<TConsulta> r{consultaCancelamentosFiscais(P)};
        r.push_back(consultaDevolucoes(P, true));
        return r;
    }
    case TPagina::NotaFiscal: return {consultaNotaFiscal(P)};
    case TPagina::TaxaAdministrativa: return {consultaTaxaAdministrativa(P)};
    }
    return {};
}

// Works on a copy of the page's table, since the static one is const and a single entry may have
// to change.
void CriarCampos(TPagina Pagina, TKyClientDataSet& Lista, bool HabilitaDevolucaoSCD)
{
    const TLista l = camposLista(Pagina);
    std::vector<TCampoLista> campos(l.Campos, l.Campos + l.Quantidade);
    // The write-off date is hidden, not taken out, when SCD refunds are disabled: AnexarLinha
    // looks the field up by name and needs it to exist.
    for (TCampoLista& c : campos)
        if (Pagina == TPagina::Reembolso && qstrcmp(c.Nome, "DataBaixaSCD") == 0)
            c.Oculto = !HabilitaDevolucaoSCD;
    sql::CriarCamposLista(campos.data(), campos.size(), Lista);
}

// Here CEEM_Descricao is left out of the list altogether when ComCEEM is false, not just hidden.
void sql::CriarCamposVoucherALP(TKyClientDataSet& Lista, bool ComCEEM)
{
    std::vector<TCampoLista> campos;
    for (const TCampoLista& c : kVoucherALP)
        if (ComCEEM || qstrcmp(c.Nome, "CEEM_Descricao") != 0)
            campos.push_back(c);
    CriarCamposLista(campos.data(), campos.size(), Lista);
}

// Turns the table entries into the list's fields. An entry with a type is used as it stands; one
// without is completed from kCamposPassagem, where what the entry does give takes precedence.
void sql::CriarCamposLista(const TCampoLista* Campos, std::size_t Quantidade, TKyClientDataSet& Lista)
{
    std::vector<TKyCampoMemoria> campos;
    campos.reserve(Quantidade);
    for (std::size_t i = 0; i < Quantidade; ++i) {
        const TCampoLista& c = Campos[i];
        TKyCampoMemoria m{.Nome = c.Nome,
                          .Tipo = c.Tipo,
                          .Tamanho = c.Tamanho,
                          .Rotulo = c.Rotulo,
                          .Largura = c.Largura,
                          .Opcoes = Se(c.Oculto, coOculto)};
        // For {"Emissor_UF", false, "UF Autorizadora", 15}, the type and the size of 2 come from
        // the shared table, and the caption and the width of 15 from the entry. For
        // {"Passagem_Id", true, ""} the width is the shared 11 and no caption is set.
        if (c.Tipo == ftUnknown) {
            const TCampo* base = campoPassagem(c.Nome);
            // An entry without a type must be present in kCamposPassagem, as the next lines read
            // from it. Q_ASSERT checks this in debug builds only, so a new entry should be tried
            // in one.
            Q_ASSERT(base);
            m.Tipo = base->Tipo;
            m.Tamanho = c.Tamanho ? c.Tamanho : base->Tamanho;
            m.Largura = c.Largura ? c.Largura : base->Largura;
            // An empty caption: none set, the field's name shown.
            m.Rotulo = c.Rotulo ? (*c.Rotulo ? c.Rotulo : nullptr) : base->Rotulo;
        }
        campos.push_back(m);
    }
    // The format below can be set only after this call, since the list has no fields before it.
    Lista.Criar(campos);
    for (const auto& f : Lista.Fields())
        if (f->DataType() == ftDinheiro)
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
}

// The short name of the page, on which NomeLista builds; changing a text here also renames that
// page's list.
QString NomePagina(TPagina Pagina)
{
    switch (Pagina) {
    case TPagina::Voucher: return QStringLiteral("Voucher");
    case TPagina::VoucherALP: return QStringLiteral("VoucherALP");
    case TPagina::VoucherServicos: return QStringLiteral("VoucherServicos");
    case TPagina::Reembolso: return QStringLiteral("Reembolso");
    case TPagina::BPe: return QStringLiteral("BPe");
    case TPagina::ReembolsoFiscal: return QStringLiteral("ReembolsoFiscal");
    case TPagina::NotaFiscal: return QStringLiteral("NotaFiscal");
    case TPagina::TaxaAdministrativa: return QStringLiteral("TaxaAdministrativa");
    }
    return {};
}

// For example "cdsBPe" for the BPe page.
QString NomeLista(TPagina Pagina)
{
    return QStringLiteral("cds") + NomePagina(Pagina);
}

// The names must be fields of the page's own list in camposLista. The map is built on the first
// call and kept, so the returned reference stays good for the rest of the run.
const QStringList& CamposSomados(TPagina Pagina)
{
    static const std::map<TPagina, QStringList> r = [] {
        // Within this block the name covers the template lista used for the field tables; here it
        // only turns plain strings into a QStringList.
        const auto lista = [](std::initializer_list<const char*> nomes) {
            QStringList l;
            for (const char* n : nomes)
                l << QLatin1String(n);
            return l;
        };
        return std::map<TPagina, QStringList>{
            {TPagina::Voucher,
             lista({"ValorEmpresaAgenciadora", "ValorEmpresaOperadora", "ValorPassagem", "ValorDinheiro", "ValorPIX",
                    "ValorCartaoDebito", "ValorCartaoCredito", "ValorPontos", "ValorCarteiraDigital", "ValorWebPortais",
                    "ValorSubstituicao", "ValorAcrescimo"})},
            {TPagina::VoucherALP, lista({"TotalDespesa", "TotalDinheiro", "TotalTarifa", "TotalPago", "ValorDevolver",
                                         "Dinheiro", "CartaoDebito", "CartaoCredito"})},
            {TPagina::VoucherServicos,
             lista({"ValorEmpresaAgenciadora", "ValorEmpresaOperadora", "ValorPassagem", "ValorDinheiro", "ValorPIX",
                    "ValorCartaoDebito", "ValorCartaoCredito", "ValorSubstituicao", "ValorAcrescimo"})},
            {TPagina::Reembolso,
             lista({"ValorPassagem", "ValorDevolver", "ValorDinheiro", "ValorPIX", "ValorCartaoDebito",
                    "ValorCartaoCredito", "ValorSubstituicao", "ValorCancelado"})},
            {TPagina::BPe, lista({"ValorEmpresaAgenciadora", "ValorEmpresaOperadora", "ValorPassagem", "ValorDinheiro",
                                  "ValorPIX", "ValorCartaoDebito", "ValorCartaoCredito", "ValorSubstituicao"})},
            {TPagina::ReembolsoFiscal,
             lista({"ValorPassagem", "ValorDevolver", "ValorDinheiro", "ValorPIX", "ValorCartaoDebito",
                    "ValorCartaoCredito", "ValorSubstituicao", "ValorCancelado"})},
            {TPagina::NotaFiscal,
             lista({"NfseValor", "ValorEmpresaAgenciadora", "ValorEmpresaOperadora", "ValorPassagem", "ValorDinheiro",
                    "ValorPIX", "ValorCartaoDebito", "ValorCartaoCredito"})},
            {TPagina::TaxaAdministrativa,
             lista({"NfseValor", "Passagem_Tarifa", "Passagem_TaxaEmbarque", "Passagem_Pedagio",
                    "Passagem_TaxaAdministrativa", "Passagem_TotalPago"})},
        };
    }();
    // at throws std::out_of_range for a page without an entry, so a new page has to be added to
    // the map before its totals are asked for.
    return r.at(Pagina);
}

// VoucherALP and TaxaAdministrativa have no Bilhete field and so need a name of their own. A new
// page gets Bilhete from the default and must have that field, or a case here.
QString CampoContado(TPagina Pagina)
{
    switch (Pagina) {
    case TPagina::VoucherALP: return QStringLiteral("AgenciaDestino_Nome");
    case TPagina::NotaFiscal:
    case TPagina::TaxaAdministrativa: return QStringLiteral("NfseNumero");
    default: return QStringLiteral("Bilhete");
    }
}

// Adds one query row to the list and returns true, or returns false with the list unchanged when
// the row does not belong on the page. The order is fixed: general copy, then the page's own
// values, then the substitution, each overwriting what came before, and Post at the end.
bool AnexarLinha(TPagina Pagina, int Parte, const DataSet& Linha, TKyClientDataSet& Lista)
{
    const QString passagemFiscal = texto(Linha, "PassagemFiscal_Id");
    // A refunded voucher with no refunded fiscal ticket has nothing to show on the fiscal page.
    // The test comes before Append so that no half-made record is left in the list.
    if (Pagina == TPagina::ReembolsoFiscal
        && texto(Linha, "Modelo").trimmed().compare(QLatin1String("VOUCHER"), Qt::CaseInsensitive) == 0
        && passagemFiscal.isEmpty())
        return false;

    Lista.Append();
    // Goes through the list's fields, not the query's columns: helper columns that are not in the
    // list are ignored, and a field without a column is cleared.
    for (const auto& f : Lista.Fields())
        if (copiado(Pagina, f->FieldName()))
            atribuir(*f, origem(Linha, f->FieldName()));

    // The query names the column ALP_Id on some pages only, and the list may have no Alp_Id; both
    // are checked. The field stays empty for a ticket without an ALP rather than showing 0.
    if (const Field* alp = Linha.FindField(QStringLiteral("ALP_Id")); Lista.FindField(QStringLiteral("Alp_Id")))
        if (alp && !alp->IsNull() && alp->AsInteger() > 0)
            Lista.FieldByName(QStringLiteral("Alp_Id")).setAsInteger(alp->AsInteger());
    if (Pagina == TPagina::Voucher || Pagina == TPagina::VoucherServicos)
        Lista.FieldByName(QStringLiteral("Tipo")).setAsString(QStringLiteral("Venda"));
    // Part 1 of the refunds also reads the write-off date, so an SCD already written off has one
    // on its 'SCD - Emitido' row too. The date is shown only on the 'SCD - Baixado' row.
    if (Pagina == TPagina::Reembolso && Parte == 1 && texto(Linha, "Situacao") == QLatin1String("SCD - Baixado"))
        atribuir(Lista.FieldByName(QStringLiteral("DataBaixaSCD")), Linha.FindField(QStringLiteral("DataBaixaSCD")));
    if (Pagina == TPagina::BPe || Pagina == TPagina::NotaFiscal)
        Lista.FieldByName(QStringLiteral("CFOP")).setAsString(sql::CFOP(Linha));
    if (Pagina == TPagina::NotaFiscal) {
        Lista.FieldByName(QStringLiteral("ValorSubstituicao")).setAsCurrency(Currency());
        // The web operator for a web sale, and for a "9993" sale paid by card; the agency's
        // operator for any other card payment; none without a card.
        const QString emissor = texto(Linha, "Emissor").left(4);
        // The ticket's own share of the payment is tested, not the sale's total. The issuer above
        // is the first four characters of its "code - name" text, so the comparison relies on
        // four-digit codes.
        const bool cartao =
            dinheiro(Linha, "ValorPassagemCredito") > Currency() || dinheiro(Linha, "ValorPassagemDebito") > Currency();
        QString operadora;
        if (emissor == QLatin1String("9999") || (emissor == QLatin1String("9993") && cartao))
            operadora = texto(Linha, "OperadoraWeb");
        // Also serves a web sale paid by card whose state has no web operator, since operadora is
        // still empty at this point.
        if (operadora.isEmpty() && cartao)
            operadora = texto(Linha, "OperadoraAgencia");
        // 35 is the size of the Operadora field in kCamposPassagem; setAsString is called directly
        // here, without the cut that atribuir makes.
        Lista.FieldByName(QStringLiteral("Operadora")).setAsString(operadora.left(35));
    }
    if (Pagina == TPagina::ReembolsoFiscal && !passagemFiscal.isEmpty()) {
        // A refunded voucher is shown as the fiscal ticket it was exchanged for.
        Lista.FieldByName(QStringLiteral("Passagem_Id")).setAsInteger(passagemFiscal.toInt());
        // The names are the list's own fields and, with the prefix, the columns consultaDevolucoes
        // selects for the fiscal ticket. They replace the voucher's data copied by the loop above.
        for (const char* c : {"Modelo", "Serie", "Bilhete", "Codigo"})
            atribuir(Lista.FieldByName(QLatin1String(c)),
                     Linha.FindField(QStringLiteral("PassagemFiscal_") + QLatin1String(c)));
    }
    // Comes last because a substitution replaces values already copied, among them Tipo and the
    // payments.
    if ((Pagina == TPagina::Reembolso || Pagina == TPagina::ReembolsoFiscal) && sql::LinhaSubstituicao(Linha))
        sql::CopiarSubstituicao(Linha, Lista);
    Lista.Post();
    return true;
}

// ---- What the first version shares

namespace sql {

// This and the small functions below only pass on to the fragments the pages use, so code outside
// builds its SQL from the same text. A change in a fragment reaches both.
QString JuncoesPassagem(bool Forcar, bool OrigemDestinoExigidos)
{
    return juncoesPassagem(Forcar, OrigemDestinoExigidos);
}
// fromLatin1 takes each byte for one character, so this constant has to stay plain ASCII; an
// accented letter saved as UTF-8 would come out as two wrong ones.
QString ItensVenda()
{
    return QString::fromLatin1(kItensVenda);
}
QString VendaPropria()
{
    return QString::fromLatin1(kVendaPropria);
}
QString JuncaoAlp(const char* Passagem)
{
    return juncaoAlp(Passagem);
}
// Gives kPagador, which is not the constant the statements above use for the payer's type; that
// one is kPagadorTipo.
QString Pagador()
{
    return QString::fromLatin1(kPagador);
}
QString JuncoesPagamento(const QString& Tipo, const QString& Id)
{
    return juncoesPagamento(Tipo, Id);
}
QString ValorPagamento(TForma Forma, bool Total)
{
    return valorPagamento(Forma, Total);
}
QString SituacaoPassagem(bool Emitida)
{
    return situacaoPassagem(Emitida);
}
QString PassagemValor(const QString& Id)
{
    return passagemValor(Id);
}
QString QtdItens(const QString& Tipo, const QString& Id)
{
    return qtdItens(Tipo, Id);
}
QString TotalVoucher(const QString& Tipo, const QString& Id)
{
    return totalVoucher(Tipo, Id);
}
QString JuncoesTotalVoucher(const QString& Tipo, const QString& Id)
{
    return juncoesTotalVoucher(Tipo, Id);
}
QString TotalVoucherJuncao(const QString& Tipo)
{
    return totalVoucherJuncao(Tipo);
}
QString QtdItensJuncao(const QString& Tipo, const QString& Id)
{
    return qtdItensJuncao(Tipo, Id);
}
QString JuncoesCartao()
{
    return juncoesCartao();
}
QString TotalPassagens(const QString& Tipo, const QString& Id)
{
    return totalPassagens(Tipo, Id);
}
QStringList ColunasRateio(const TRateio& R)
{
    return colunasRateio(R);
}
// Externas refer to the inner query by the name Consulta. Depois is what follows it, such as the
// WHERE with the filter that consultaDevolucoes passes.
QString SobreConsulta(const QStringList& Externas, const QString& Interna, const QString& Depois)
{
    return sobreConsulta(Externas, Interna, Depois);
}
// Meant for the finished statement: consultaDevolucoes applies it after joining its two halves,
// not to each of them.
QString SemFusao(const QString& Sql)
{
    return semFusao(Sql);
}
QString Selecao(const QStringList& Colunas, const QString& Origem, const QString& Condicoes)
{
    return selecao(Colunas, Origem, Condicoes);
}
// Supplies only the values. The statement itself has to contain :DataRegistro_Inicial and
// :DataRegistro_Final, as those of consultaDevolucoes and consultaVoucherALP do.
void VincularPeriodo(const TParametros& P, SqlBinds& Binds)
{
    vincularPeriodo(P, Binds);
}
QString FiltroConsulta(const TParametros& P, SqlBinds& Binds)
{
    return filtroConsulta(P, Binds);
}
QString Periodo(const QString& Coluna, const TParametros& P, SqlBinds& Binds)
{
    return periodo(Coluna, P, Binds);
}
QString CondicaoAgencia(const TParametros& P, SqlBinds& Binds, const QString& Codigo, const QString& Id)
{
    return condicaoAgencia(P, Binds, Codigo, Id);
}
QString CondicaoCEEM(const TParametros& P, SqlBinds& Binds)
{
    return condicaoCEEM(P, Binds);
}
// With PrimeiraVersao true, the statement also admits ALPs that already have vouchers or a cash
// value, and applies the CEEM filter.
TConsulta ConsultaVoucherALP(const TParametros& P, bool PrimeiraVersao)
{
    return consultaVoucherALP(P, PrimeiraVersao);
}
// Origem may be null, and then Destino is cleared, so the result of a FindField can be passed on
// unchecked.
void Atribuir(Field& Destino, const Field* Origem)
{
    atribuir(Destino, Origem);
}
QString Texto(const DataSet& Linha, const char* Coluna)
{
    return texto(Linha, Coluna);
}
Currency Dinheiro(const DataSet& Linha, const char* Coluna)
{
    return dinheiro(Linha, Coluna);
}
QString CFOP(const DataSet& Linha)
{
    // A trip from SP to RJ gives 6357, and one within SP gives 5357. The states are compared as
    // text, so two missing ones count as equal and give 5357, while a single missing one gives
    // 6357.
    return texto(Linha, "UFOrigem") != texto(Linha, "UFDestino") ? QStringLiteral("6357") : QStringLiteral("5357");
}

// The ValorPago column is required as well as the text, because CopiarSubstituicao takes its main
// values from it. Spaces around the text and its case do not matter.
bool LinhaSubstituicao(const DataSet& Linha)
{
    return Linha.FindField("ValorPago")
           && texto(Linha, "Situacao").trimmed().compare(QStringLiteral("Substituição"), Qt::CaseInsensitive) == 0;
}

// Rewrites the record being added with the substitution's values, so it has to be called between
// Append and Post, after the general copy.
void CopiarSubstituicao(const DataSet& Linha, TKyClientDataSet& Lista)
{
    // A field the list lacks or a column the query lacks is skipped and what was copied before
    // stays, which lets both refund pages use the same pairs. A column that exists but is null
    // does overwrite: money becomes 0 and text is cleared.
    const auto copiar = [&](const char* Campo, const char* Coluna) {
        if (Field* f = Lista.FindField(Campo))
            if (const Field* c = Linha.FindField(Coluna))
                atribuir(*f, c);
    };
    const auto valor = [&](const char* Campo, Currency Valor) {
        if (Field* f = Lista.FindField(Campo))
            f->setAsCurrency(Valor);
    };
    if (Field* f = Lista.FindField("Tipo"))
        f->setAsString(QStringLiteral("Substituição"));
    // Pairs of list field and query column. ValorPago is used twice, because the amount paid is
    // shown both as the ticket's value and as the substitution's.
    static const std::pair<const char*, const char*> colunas[] = {
        {"ValorPassagem", "ValorPago"},
        {"ValorSubstituicao", "ValorPago"},
        {"ValorDinheiro", "Dinheiro"},
        {"ValorPIX", "PIX"},
        {"ValorCartaoDebito", "CartaoDebito"},
        {"ValorCartaoCredito", "CartaoCredito"},
        {"BilheteOrigem", "Substituida_Dados"},
        {"FormaDePagamentoSubstituicao", "FormaDePagamentoSubstituicao"},
        {"EmpresaVoucherSubstituido", "EmpresaVoucherSubstituido"},
    };
    for (const auto& [campo, coluna] : colunas)
        copiar(campo, coluna);
    // A substitution cancels no value, so this replaces whatever the general copy stored.
    valor("ValorCancelado", Currency());
    // Only a negative difference is money to give back, and it is shown as a positive amount: -15
    // gives 15 to refund, while 15, zero or a missing column gives 0.
    const Currency diferenca = dinheiro(Linha, "ValorDiferenca");
    valor("ValorDevolver", diferenca < Currency() ? -diferenca : Currency());
}

} // namespace sql

} // namespace voucherBPe
