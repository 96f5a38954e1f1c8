/*
 * Turns the loaded voucher and refund lists of the movement statement into its derived views: one
 * merged list, one summary row per agency, and the payment-form and cash-closing tables built on
 * that summary. A list must have its fields created before it is filled, and the summary must be
 * loaded before the payment-form and closing figures, which add up its columns. The lists are tied
 * together by field name, so renaming a field means changing the tables, the sums and the SQL
 * aliases together. Occurrences, commissions and partner settlements come from the database
 * through queries that share the same period and agency filters.
 */
#include "ResumoMovimento.h"

#include "DateTime.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyListaColunas.h"
#include "KyQuery.h"
#include "SeccionamentosFiltro.h"

#include <QHash>
#include <array>
#include <QStringList>

namespace demonstrativo {

namespace {

// Two decimals with thousands separators; formatarMoeda puts it on the currency fields of a list
// after the list is created.
const char* const kFormatoMoeda = "#,##0.00";

// How a grouped field is filled from a voucher row and from a refund row.
enum TRegra { Copiar, Negar, Zero, Vazio, DeDinheiro, DeWebPortais, DeCartaoCredito };

// One row holds both the field's definition and its two filling rules, so the column and its
// source cannot drift apart. CriarCamposAgrupado reads the definition half in table order, which
// becomes the column order; passos reads the rules.
struct TCampoAgrupado {
    const char* Nome;
    TFieldType Tipo;
    // Length of a text field; 0 for the other types.
    int Tamanho;
    // Null for hidden fields that carry no caption.
    const char* Rotulo;
    int Largura;
    TOpcoesColuna Opcoes;
    // For the sold side the refund columns are Zero, so that footers over the merged list add
    // numbers and not nulls.
    TRegra Voucher;
    // For the refund side Negar turns a fare part around: a boarding fee of 5.00 on a refunded
    // ticket enters as -5.00 and cancels the 5.00 of its sale in the footer.
    TRegra Reembolso;
};

// clang-format off
const TCampoAgrupado kCamposAgrupado[] = {
    {"Tipo", ftString, 15, "Tipo", 12, {}, Copiar, Copiar},
    {"Codigo", ftString, 5, "Código", 8, coOculto, Copiar, Copiar},
    {"Passagem_Id", ftInteger, 0, "Passagem ID", 11, {}, Copiar, Copiar},
    {"Empresa", ftString, 55, "Empresa agenciadora", 55, {}, Copiar, Copiar},
    {"EmpresaOperadora", ftString, 55, "Empresa operadora", 55, {}, Copiar, Copiar},
    {"Venda_Id", ftInteger, 0, "Número pedido", 15, {}, Copiar, Copiar},
    {"Identificador", ftString, 20, "Identificador", 20, {}, Copiar, Copiar},
    {"Modelo", ftString, 15, "Modelo", 12, {}, Copiar, Copiar},
    {"Serie", ftString, 10, "Série", 10, {}, Copiar, Copiar},
    {"Bilhete", ftString, 15, "Bilhete", 12, {}, Copiar, Copiar},
    {"TipoBilhete", ftString, 25, "Tipo", 30, {}, Copiar, Copiar},
    {"TipoSituacao", ftString, 15, "Situação", 17, {}, Copiar, Copiar},
    {"CEEM_Descricao", ftString, 50, "CEEM", 35, {}, Copiar, Copiar},
    {"Emissor", ftString, 60, "Emissor", 60, {}, Copiar, Copiar},
    {"CodOrig", ftString, 80, "Origem ", 60, {}, Copiar, Copiar},
    {"CodDes", ftString, 80, "Destino ", 60, {}, Copiar, Copiar},
    {"Viagem", ftDate, 0, "Data da viagem", 15, {}, Copiar, Copiar},
    {"HorPart", ftTime, 0, "Horário ", 15, {}, Copiar, Copiar},
    {"Linha_Codigo", ftString, 10, "Linha", 6, {}, Copiar, Copiar},
    {"Linha_Descricao", ftString, 80, "Descrição da linha", 55, {}, Copiar, Copiar},
    {"NomePass", ftString, 120, "Nome do passageiro", 40, {}, Copiar, Copiar},
    {"Emissor_UF", ftString, 2, "Emissor UF", 10, {}, Copiar, Copiar},
    {"BilheteOrigem", ftString, 40, "Origem", 35, coOculto, Vazio, Vazio},
    {"ValorEmpresaAgenciadora", ftCurrency, 0, "Valor agenciadora", 15, {}, Copiar, Negar},
    {"ValorEmpresaOperadora", ftCurrency, 0, "Valor operadora", 15, {}, Copiar, Negar},
    {"TaxaEmb", ftCurrency, 0, "Taxa embarque", 15, {}, Copiar, Negar},
    {"Pedagio", ftCurrency, 0, "Pedágio", 15, {}, Copiar, Negar},
    {"Seguro", ftCurrency, 0, "Seguro", 15, {}, Copiar, Negar},
    {"Balsa", ftCurrency, 0, "Balsa", 15, {}, Copiar, Negar},
    {"TaxaServicoValor", ftCurrency, 0, "Taxa serviço", 15, {}, Copiar, Negar},
    {"ValorPassagem", ftCurrency, 0, "Total bilhete", 15, {}, Copiar, Negar},
    {"ICMSPercentagem", ftCurrency, 0, "ICMS %", 15, {}, Copiar, Copiar},
    // Net of refunds like the other fare parts, so that its footer matches the summary's.
    {"ICMSValor", ftCurrency, 0, "ICMS R$", 15, {}, Copiar, Negar},
    {"ValorDinheiro", ftCurrency, 0, "Dinheiro", 15, {}, Copiar, Zero},
    {"ValorPIX", ftCurrency, 0, "PIX", 15, {}, Copiar, Copiar},
    {"ValorCartaoCredito", ftCurrency, 0, "Cartão de crédito", 17, {}, Copiar, Zero},
    {"ValorCartaoDebito", ftCurrency, 0, "Cartão de débito", 17, {}, Copiar, Copiar},
    {"ValorCarteiraDigital", ftCurrency, 0, "Carteira digital", 17, {}, Copiar, Copiar},
    {"ValorPagamentoPorLink", ftCurrency, 0, "Pagamento por link", 17, {}, Copiar, Copiar},
    {"ValorWebPortais", ftCurrency, 0, "WEB Portais", 17, {}, Copiar, Zero},
    {"ValorSubstituicaoAntiga", ftCurrency, 0, "Substituição Antiga", 17, coOculto, Copiar, Copiar},
    {"ValorSubstituicao", ftCurrency, 0, "Substituição", 17, {}, Copiar, Copiar},
    {"ValorTotalRecebido", ftCurrency, 0, "Total recebido", 15, {}, Copiar, Zero},
    {"DevValorDinheiro", ftCurrency, 0, "Devolução em DH", 15, {}, Zero, DeDinheiro},
    {"DevValorWebPortais", ftCurrency, 0, "Devolução em WebPortais", 15, {}, Zero, DeWebPortais},
    {"DevValorCC", ftCurrency, 0, "Devolução em CC", 15, {}, Zero, DeCartaoCredito},
    {"ValorCancelado", ftCurrency, 0, nullptr, 0, coOculto, Vazio, Copiar},
    {"ValorDevolver", ftCurrency, 0, "Total de devolução", 17, {}, Zero, Copiar},
    {"ValorMulta", ftCurrency, 0, "Valor de multa", 17, {}, Zero, Copiar},
    {"Parcelas", ftInteger, 0, "Parcelas", 0, {}, Copiar, Copiar},
    {"Operadora", ftString, 35, "Operadora", 0, {}, Copiar, Copiar},
    {"Gateway", ftString, 20, "Gateway", 0, {}, Copiar, Copiar},
    {"CodigoLojaTEF", ftString, 10, "Código loja TEF", 20, {}, Copiar, Copiar},
    {"CodigoAutorizacao", ftString, 100, "Código autorização", 20, {}, Copiar, Copiar},
    {"ComprovanteNSU", ftString, 100, "NSU", 20, {}, Copiar, Copiar},
    {"CodigoEstabelecimento", ftString, 25, "Código estabelecimento", 25, {}, Copiar, Copiar},
    {"DataMovimento", ftDateTime, 0, "Data movimento", 15, {}, Copiar, Copiar},
    {"Passagem_DiaSemanaVenda", ftString, 25, "Dia da semana", 15, {}, Copiar, Copiar},
    {"ValorMultaGateway", ftCurrency, 0, nullptr, 0, coOculto, Vazio, Copiar},
    {"FormaDePagamentoSubstituicao", ftString, 15, nullptr, 0, coOculto, Vazio, Vazio},
    {"EmpresaVoucherSubstituido", ftString, 55, nullptr, 0, coOculto, Vazio, Vazio},
    {"DinheiroSCDEmitido", ftCurrency, 0, nullptr, 0, coOculto, Vazio, Copiar},
    {"CreditoSCDEmitido", ftCurrency, 0, nullptr, 0, coOculto, Vazio, Copiar},
    {"DinheiroSCDBaixado", ftCurrency, 0, nullptr, 0, coOculto, Vazio, Copiar},
    {"CreditoSCDBaixado", ftCurrency, 0, nullptr, 0, coOculto, Vazio, Copiar},
    {"DiferencaTotalBilheteRecebido", ftCurrency, 0, "Diferença Voucher", 15, {}, Copiar, Zero},
    {"DiferencaTotalBilheteDevolucaoMulta", ftCurrency, 0, "Diferença Reembolso", 15, {}, Zero, Copiar},
};
// clang-format on

void formatarMoeda(TKyClientDataSet& Lista)
{
    // Goes by field type, so percentages stored as currency get the money format too and must be
    // given their own format afterwards.
    for (const auto& f : Lista.Fields())
        if (f->DataType() == ftCurrency)
            f->setDisplayFormat(QLatin1String(kFormatoMoeda));
}

// One grouped field's source, resolved once per list.
struct TPasso {
    // Points into the grouped list's own fields, so the steps are good only while the fields of
    // both lists stay as they were when passos ran.
    Field* Destino;
    const Field* Origem; // null for a zero or an empty value
    // Kept beside the source because a null source has two meanings: 0 for Zero, and an empty
    // value for Vazio or for a field the source list lacks.
    TRegra Regra;
};

// Resolves the names once per list instead of once per row. The result holds one step per table
// row, in table order, and stays bound to these two lists; agrupar then reads whatever row the
// source stands on.
std::vector<TPasso> passos(TKyClientDataSet& Agrupado, TKyClientDataSet& Fonte, bool DeReembolso)
{
    std::vector<TPasso> r;
    for (const TCampoAgrupado& c : kCamposAgrupado) {
        // The same table serves both directions; this flag picks the rule column.
        const TRegra regra = DeReembolso ? c.Reembolso : c.Voucher;
        const char* origem = c.Nome;
        // The three refund-form rules read a source field with another name. A refund of 30.00 in
        // cash has 30.00 in its ValorDinheiro: the grouped ValorDinheiro gets 0 by the Zero rule
        // and DevValorDinheiro gets the 30.00, so money received and money returned stay in
        // separate columns.
        if (regra == DeDinheiro)
            origem = "ValorDinheiro";
        else if (regra == DeWebPortais)
            origem = "ValorWebPortais";
        else if (regra == DeCartaoCredito)
            origem = "ValorCartaoCredito";
        // FindField and not FieldByName: a column that one of the lists does not have gives a null
        // source, and agrupar leaves that grouped field empty.
        const Field* o = (regra == Zero || regra == Vazio) ? nullptr : Fonte.FindField(QString::fromLatin1(origem));
        // The destination goes by the table's name even when the source name was switched above.
        r.push_back({&Agrupado.FieldByName(QString::fromLatin1(c.Nome)), o, regra});
    }
    return r;
}

// Fills the current row of the grouped list from the current row of the source. The caller must
// have appended the destination row and positioned the source, and posts the row afterwards.
void agrupar(const std::vector<TPasso>& Passos)
{
    for (const TPasso& p : Passos) {
        // Tested before the null source: a Zero step has no source either, and the next test would
        // leave it empty instead of 0.
        if (p.Regra == Zero) {
            p.Destino->setAsCurrency(Currency());
            continue;
        }
        // Covers the Vazio rule, a field missing from the source and a null value; a null stays
        // null and is not turned into 0.
        if (!p.Origem || p.Origem->IsNull()) {
            p.Destino->Clear();
            continue;
        }
        // The destination's type decides the conversion, since the source may hold a date-time
        // where the grouped list wants just a part of it: 14:30 on the 10th gives the 10th to
        // Viagem and 14:30 to a time field.
        switch (p.Destino->DataType()) {
        case ftDate: p.Destino->setAsDateTime(p.Origem->AsDateTime().datePart()); break;
        case ftTime: p.Destino->setAsDateTime(p.Origem->AsDateTime().timePart()); break;
        case ftCurrency:
            // Negar acts only in this currency branch; given to a field of another type in the
            // table, it would copy the value unchanged.
            p.Destino->setAsCurrency(p.Regra == Negar ? -p.Origem->AsCurrency() : p.Origem->AsCurrency());
            break;
        // Texts, integers and full date-times pass as they are, so DataMovimento keeps its time
        // here.
        default: p.Destino->setValue(p.Origem->Value());
        }
    }
}

// Appends one grouped row per source row without emptying the destination, so two calls in a row
// merge two lists. The walk leaves the source at its end.
void copiarLista(TKyClientDataSet& Fonte, TKyClientDataSet& Agrupado, bool DeReembolso,
                 const TAcompanharCarga& Acompanhar)
{
    // Resolved before the loop, so the grouped fields must exist even when the source has no rows.
    const std::vector<TPasso> p = passos(Agrupado, Fonte, DeReembolso);
    // Holds back the controls bound to the source while the walk moves its cursor.
    DisabledControls quieta(Fonte);
    for (Fonte.First(); !Fonte.Eof(); Fonte.Next()) {
        // Called before Append, so an EAbort raised here leaves the rows already posted and no
        // half-filled one.
        if (Acompanhar)
            Acompanhar();
        Agrupado.Append();
        agrupar(p);
        Agrupado.Post();
    }
}

// Reads a missing field and a null value alike as 0, which lets the sums below run over lists that
// lack a column.
Currency moeda(const Field* f)
{
    return (!f || f->IsNull()) ? Currency() : f->AsCurrency();
}

// The conditions on company, agency, state: the codes as binds, the agency list as integers.
struct TColunasFiltro {
    const char* EmpresaCodigo;
    // Compared with a list of agency ids, or put into the sector filter's text.
    const char* AgenciaId;
    // Compared with the single agency code typed by the user; a code, not the id above.
    const char* AgenciaCodigo;
    const char* UFSigla;
};

// Returns the conditions led by " AND ", or an empty text when nothing is filtered, so the
// statement must already have a WHERE; ConsultarComissao writes WHERE TRUE for that reason. The
// bind names are fixed, so a second call on the same Binds would add the same names again.
QString filtroAgencias(const TParametrosDemonstrativo& P, const TColunasFiltro& c, SqlBinds& Binds)
{
    QStringList r;
    // A code of blanks counts as no filter. With company 001 the result begins " AND
    // PessoaEmpresa.Codigo = :Empresa" and 001 goes to the binds.
    if (!P.Empresa.trimmed().isEmpty()) {
        r << QStringLiteral("%1 = :Empresa").arg(QLatin1String(c.EmpresaCodigo));
        Binds.push_back({"Empresa", P.Empresa.trimmed()});
    }
    const TParametrosMovimento& f = P.Filtro;
    // One agency condition at most, the narrowest first: the single code wins over the chosen
    // list, and the list wins over the sector filter.
    if (!f.Agencia.trimmed().isEmpty()) {
        r << QStringLiteral("%1 = :Agencia").arg(QLatin1String(c.AgenciaCodigo));
        Binds.push_back({"Agencia", f.Agencia.trimmed()});
    } else if (!f.Agencias.isEmpty()) {
        // The ids go into the text itself and not into the binds, as their number varies.
        r << QStringLiteral("%1 IN (%2)").arg(QLatin1String(c.AgenciaId), ListaInteiros(f.Agencias));
    } else if (!f.FiltroSetor.isEmpty()) {
        // Works on a copy, so the filter keeps its placeholder and can serve another statement
        // whose agency column has another name.
        r << QString(f.FiltroSetor).replace(QStringLiteral("<agency column>"), QLatin1String(c.AgenciaId));
    }
    // Independent of the agency choice above: the state narrows it further.
    if (!f.UF.trimmed().isEmpty()) {
        r << QStringLiteral("%1 = :UF").arg(QLatin1String(c.UFSigla));
        Binds.push_back({"UF", f.UF.trimmed()});
    }
    return r.isEmpty() ? QString() : QStringLiteral(" AND ") + r.join(QStringLiteral(" AND "));
}

// The period on a date or date-time column, whole days at both ends, the index still usable.
QString filtroPeriodo(const TParametrosDemonstrativo& P, const char* Coluna, SqlBinds& Binds)
{
    // An invalid date leaves its side open; with both invalid the result is empty and the period
    // is not limited.
    QString r;
    if (P.Filtro.DataInicial.isValid()) {
        r += QStringLiteral(" AND %1 >= :DataRegistro_Inicial").arg(QLatin1String(Coluna));
        Binds.push_back({"DataRegistro_Inicial", TDateTime::fromQDate(P.Filtro.DataInicial), ftDate});
    }
    // The end is the day after with a strict comparison: a period ending on the 31st takes a
    // movement of the 31st at 23:59 and leaves out one at 00:00 of the 1st. Comparing with <= on
    // the 31st itself would lose that day's movements after midnight.
    if (P.Filtro.DataFinal.isValid()) {
        r += QStringLiteral(" AND %1 < :DataRegistro_Final").arg(QLatin1String(Coluna));
        Binds.push_back({"DataRegistro_Final", TDateTime::fromQDate(P.Filtro.DataFinal.addDays(1)), ftDate});
    }
    return r;
}

// ---- The summary's sums

// The summary's money fields in their order; the voucher and refund sums are kept by these slots.
enum TSoma {
    sAgenciadora,
    sOperadora,
    sTaxaEmb,
    sPedagio,
    sSeguro,
    sBalsa,
    sTaxaServico,
    // Besides being a column, this sum decides whether an agency's vouchers count: CarregarResumo
    // asks for more than 0.
    sPassagem,
    sICMS,
    sDinheiro,
    sPIX,
    sCredito,
    sDebito,
    sCarteira,
    sLink,
    sWebPortais,
    sSubstituicaoAntiga,
    sSubstituicao,
    // The part of the refunds' sAgenciadora that comes from rows of type GATEWAY; the same amount
    // is in both slots.
    sAgenciadoraGateway,
    // Penalties of the GATEWAY refunds alone; filled on the refund side, like the two slots after
    // it.
    sMultaGateway,
    // Cash and credit amounts together, as with the written-off slot below.
    sSCDEmitido,
    sSCDBaixado,
    // The number of slots, and the size of TSomas; a new slot must be added before it.
    kSomas
};

using TSomas = std::array<Currency, kSomas>;

// What CarregarResumo gathers for one agency over the three lists before any summary row is
// written.
struct TAgenciaResumo {
    // Taken from the first row seen of the agency; later rows with the same code do not change
    // them.
    QString CEEM, Emissor, UF;
    // Vouchers and refunds are kept apart, both as positive sums, because the summary subtracts
    // some slots and shows others in columns of their own.
    TSomas V{}, R{};
    Currency O;
    // Flags and not a test on the sums: an agency whose refunds add up to 0 still had refunds and
    // still gets its row.
    bool TemVoucher = false, TemReembolso = false, TemOcorrencia = false;
};

// clang-format off
const TKyCampoMemoria kCamposResumo[] = {
    {"CEEM_Descricao", ftString, 50, "CEEM", 35},
    {"Emissor", ftString, 60, "Emissor", 60},
    {"Emissor_UF", ftString, 2, "Emissor UF", 10},
    {"ValorEmpresaAgenciadora", ftCurrency, 0, "Valor agenciadora", 17},
    {"ValorEmpresaAgenciadoraGateway", ftCurrency, 0, nullptr, 17, coOculto},
    {"ValorEmpresaOperadora", ftCurrency, 0, "Valor operadora", 17},
    {"TaxaEmb", ftCurrency, 0, "Taxa embarque", 17},
    {"Pedagio", ftCurrency, 0, "Pedágio", 17},
    {"Seguro", ftCurrency, 0, "Seguro", 17},
    {"Balsa", ftCurrency, 0, "Balsa", 17},
    {"TaxaServicoValor", ftCurrency, 0, "Taxa serviço", 17},
    {"ValorPago", ftCurrency, 0, "Total bilhete", 17},
    {"ICMSValor", ftCurrency, 0, "ICMS R$", 17},
    {"ValorDinheiro", ftCurrency, 0, "Dinheiro", 17},
    {"ValorPIX", ftCurrency, 0, "PIX", 17},
    {"ValorCartaoCredito", ftCurrency, 0, "Cartão de crédito", 17},
    {"ValorCartaoDebito", ftCurrency, 0, "Cartão de débito", 17},
    {"ValorCarteiraDigital", ftCurrency, 0, "Carteira digital", 17},
    {"ValorPagamentoPorLink", ftCurrency, 0, "Pagamento por link", 17},
    {"ValorWEBPortais", ftCurrency, 0, "WEB Portais", 17},
    {"ValorDevolucaoDH", ftCurrency, 0, "Devolução em DH", 17},
    {"ValorDevolucaoCC", ftCurrency, 0, "Devolução em CC", 17},
    {"ValorDevolucaoWebPortais", ftCurrency, 0, "Devolução em WebPortais", 23},
    {"ValorSaldo", ftCurrency, 0, "Total de pagamento", 17},
    {"ValorSubstituicaoAntiga", ftCurrency, 0, "Substituição Antiga", 17, coOculto},
    {"ValorSubstituicao", ftCurrency, 0, "Substituição", 17},
    {"ValorSCDEmitido", ftCurrency, 0, "SCD Emitido", 17},
    {"ValorSCDBaixado", ftCurrency, 0, "SCD Baixado", 17},
    {"ValorOcorrencia", ftCurrency, 0, "Ocorrência", 17},
    {"DiferencaBilhetePago", ftCurrency, 0, "Diferença", 17},
    {"ValorMultaGateway", ftCurrency, 0, nullptr, 17, coOculto},
};
// clang-format on

// The list's fields of the slots a walk reads, null where the list has none.
struct TCamposFonte {
    // Indexed by TSoma. A slot that was not asked for stays null and moeda counts it as 0.
    std::array<const Field*, kSomas> f{};
    const Field* CEEM;
    const Field* Emissor;
    const Field* UF;
};

// Looks the fields up once before a walk; the pointers then give the values of whatever row the
// list stands on. The agency's three texts are looked up under the same names in vouchers, refunds
// and occurrences.
TCamposFonte camposFonte(TKyClientDataSet& L, std::initializer_list<std::pair<TSoma, const char*>> Nomes)
{
    TCamposFonte c;
    for (const auto& [s, nome] : Nomes)
        c.f[s] = L.FindField(QString::fromLatin1(nome));
    c.CEEM = L.FindField(QStringLiteral("CEEM_Descricao"));
    c.Emissor = L.FindField(QStringLiteral("Emissor"));
    c.UF = L.FindField(QStringLiteral("Emissor_UF"));
    return c;
}

// Writes one agency's row. DiferencaBilhetePago compares money kept with tickets kept: sales of
// 100.00 in cash and a refund of 40.00 paid back in cash give 60 - 60 = 0. If the 40.00 went out
// as a credit request, saldo stays 100 and the issued 40 is taken off: 100 - 60 - 40 = 0. An
// online refund of 40.00 that returned 35.00 in cash with 5.00 in the gateway agency slot gives 65
// - 60 - 5 = 0. A row with occurrences only gets 0.
void gravarResumo(TKyClientDataSet& Resumo, const TAgenciaResumo& A, bool ComVoucher, bool SoOcorrencia)
{
    static const TSomas kZero{};
    // When the agency's vouchers do not count, zeros stand in for them, so the same formulas below
    // serve the three kinds of row.
    const TSomas& v = ComVoucher ? A.V : kZero;
    const TSomas& r = SoOcorrencia ? kZero : A.R;
    // Shared by the money fields below; it writes to the row being appended, so it must run
    // between Append and Post.
    const auto set = [&Resumo](const char* campo, Currency c) {
        Resumo.FieldByName(QString::fromLatin1(campo)).setAsCurrency(c);
    };
    Resumo.Append();
    Resumo.FieldByName("CEEM_Descricao").setAsString(A.CEEM);
    Resumo.FieldByName("Emissor").setAsString(A.Emissor);
    Resumo.FieldByName("Emissor_UF").setAsString(A.UF);
    set("ValorEmpresaAgenciadora", v[sAgenciadora] - r[sAgenciadora]);
    set("ValorEmpresaAgenciadoraGateway", -r[sAgenciadoraGateway]);
    set("ValorEmpresaOperadora", v[sOperadora] - r[sOperadora]);
    set("TaxaEmb", v[sTaxaEmb] - r[sTaxaEmb]);
    set("Pedagio", v[sPedagio] - r[sPedagio]);
    set("Seguro", v[sSeguro] - r[sSeguro]);
    set("Balsa", v[sBalsa] - r[sBalsa]);
    set("TaxaServicoValor", v[sTaxaServico] - r[sTaxaServico]);
    set("ICMSValor", v[sICMS] - r[sICMS]);
    // Tickets net of refunds; used for the column and again for the difference.
    const Currency pago = v[sPassagem] - r[sPassagem];
    set("ValorPago", pago);
    set("ValorDinheiro", v[sDinheiro]);
    set("ValorPIX", v[sPIX]);
    set("ValorCartaoCredito", v[sCredito]);
    set("ValorCartaoDebito", v[sDebito]);
    set("ValorCarteiraDigital", v[sCarteira]);
    set("ValorPagamentoPorLink", v[sLink]);
    set("ValorWEBPortais", v[sWebPortais]);
    set("ValorSubstituicaoAntiga", v[sSubstituicaoAntiga]);
    set("ValorSubstituicao", v[sSubstituicao]);
    set("ValorDevolucaoDH", r[sDinheiro]);
    set("ValorDevolucaoCC", r[sCredito]);
    set("ValorDevolucaoWebPortais", r[sWebPortais]);
    // The forms received less the forms given back. Returns exist in three forms only, and
    // replacements, credit requests and occurrences stay out: 80.00 in cash and 20.00 in PIX with
    // 30.00 returned in cash give 70.00.
    const Currency saldo = v[sDinheiro] + v[sPIX] + v[sDebito] + v[sCredito] + v[sCarteira] + v[sLink] + v[sWebPortais]
                           - r[sDinheiro] - r[sCredito] - r[sWebPortais];
    set("ValorSaldo", saldo);
    set("ValorSCDEmitido", r[sSCDEmitido]);
    set("ValorSCDBaixado", r[sSCDBaixado]);
    set("ValorOcorrencia", A.O);
    set("ValorMultaGateway", -r[sMultaGateway]);
    set("DiferencaBilhetePago",
        SoOcorrencia ? Currency()
                     : saldo - pago - r[sSCDEmitido] + r[sSCDBaixado] - r[sAgenciadoraGateway] - r[sMultaGateway]);
    // Posting comes last, as the fields above are still being edited until then.
    Resumo.Post();
}

// The sums of a field over a list's rows.
struct TSomador {
    // Built and finished in the constructor: it walks the whole list once, leaves it at the end
    // and keeps just the totals. Rows changed later are not seen.
    TKyClientDataSet& Lista;
    // In the order of the names given; a null entry, for a name the list lacks, adds 0.
    std::vector<const Field*> Campos;
    std::vector<Currency> Somas;

    TSomador(TKyClientDataSet& L, std::initializer_list<const char*> Nomes) : Lista(L)
    {
        for (const char* n : Nomes)
            Campos.push_back(L.FindField(QString::fromLatin1(n)));
        // Sized before the walk, so that the totals of an empty list read as 0.
        Somas.resize(Campos.size());
        DisabledControls quieta(L);
        for (L.First(); !L.Eof(); L.Next())
            for (std::size_t i = 0; i < Campos.size(); ++i)
                Somas[i] += moeda(Campos[i]);
    }
    // The index is the position in the constructor's name list, so inserting a name there shifts
    // every number used by the reader after it.
    Currency operator[](std::size_t i) const { return Somas[i]; }
};

} // namespace

// ---- The grouped list

void CriarCamposAgrupado(TKyClientDataSet& Lista)
{
    // The definition half of kCamposAgrupado, without the filling rules.
    std::vector<TKyCampoMemoria> campos;
    for (const TCampoAgrupado& c : kCamposAgrupado)
        campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura, c.Opcoes});
    Lista.Criar(campos);
    formatarMoeda(Lista);
    // Has to follow formatarMoeda: the percentage is a currency field and would otherwise show as
    // money.
    Lista.FieldByName("ICMSPercentagem").setDisplayFormat(QStringLiteral("#,##0.00%"));
}

// The footer columns, built on the first call and returned by reference. ICMSPercentagem is a
// currency field but is left out, since percentages of different tickets do not add up.
const QStringList& CamposSomadosAgrupado()
{
    static const QStringList r = {
        QStringLiteral("ValorEmpresaAgenciadora"),
        QStringLiteral("ValorEmpresaOperadora"),
        QStringLiteral("TaxaEmb"),
        QStringLiteral("Pedagio"),
        QStringLiteral("Seguro"),
        QStringLiteral("Balsa"),
        QStringLiteral("ICMSValor"),
        QStringLiteral("TaxaServicoValor"),
        QStringLiteral("ValorPassagem"),
        QStringLiteral("ValorDinheiro"),
        QStringLiteral("ValorPIX"),
        QStringLiteral("ValorCartaoDebito"),
        QStringLiteral("ValorCartaoCredito"),
        QStringLiteral("ValorCarteiraDigital"),
        QStringLiteral("ValorPagamentoPorLink"),
        QStringLiteral("ValorWebPortais"),
        QStringLiteral("ValorSubstituicao"),
        QStringLiteral("ValorSubstituicaoAntiga"),
        QStringLiteral("ValorTotalRecebido"),
        QStringLiteral("DiferencaTotalBilheteRecebido"),
        QStringLiteral("DevValorDinheiro"),
        QStringLiteral("DevValorWebPortais"),
        QStringLiteral("DevValorCC"),
        QStringLiteral("ValorCancelado"),
        QStringLiteral("ValorDevolver"),
        QStringLiteral("ValorMulta"),
        QStringLiteral("DiferencaTotalBilheteDevolucaoMulta"),
    };
    return r;
}

// Appends the vouchers and then the refunds to the grouped list, which must have its fields and,
// for a fresh result, be emptied by the caller. An abort during the second half leaves the
// vouchers in place with some of the refunds.
void CarregarAgrupado(TKyClientDataSet& Voucher, TKyClientDataSet& Reembolso, TKyClientDataSet& Agrupado,
                      const TAcompanharCarga& Acompanhar)
{
    copiarLista(Voucher, Agrupado, false, Acompanhar);
    copiarLista(Reembolso, Agrupado, true, Acompanhar);
}

// ---- The occurrences

void CriarCamposOcorrencia(TKyClientDataSet& Lista)
{
    // CarregarOcorrencia looks up a query column for each field created here, so a new field needs
    // a column of the same name in ConsultaOcorrencia.
    Lista.Criar({
        {"Tipo", ftString, 15, "Tipo", 8},
        {"Empresa", ftString, 60, "Empresa", 50},
        {"CEEM_Descricao", ftString, 50, "CEEM", 35},
        {"Emissor_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Emissor", ftString, 60, "Emissor", 50},
        {"Emissor_UF", ftString, 2, "Emissor UF", 10},
        {"DataMovimento", ftDateTime, 0, "Data movimento", 15},
        {"Valor", ftCurrency, 0, "Valor", 15},
        {"Descricao", ftString, 60, "Descrição", 50},
        {"Agente", ftString, 60, "Agente", 40},
        {"Usuario", ftString, 60, "Usuário", 40},
    });
    formatarMoeda(Lista);
}

// Takes confirmed movements only. The LEFT JOINs keep a movement whose agent, user or agency data
// is missing, though a filter on company, agency or state drops it when the filtered column is
// null. The language does not fix which of the two filter calls runs first, so their binds must be
// matched by name and not by position.
QString ConsultaOcorrencia(const TParametrosDemonstrativo& P, SqlBinds& Binds)
{
    // One CEEM per agency (its lowest pole), so an agency of two poles lists each movement once.
    return QStringLiteral(R"(
        SELECT OcorrenciaTipo.Tipo,
               CONCAT(TRIM(PessoaEmpresa.Codigo), ' - ', PessoaEmp.Nome) AS Empresa,
               Seccionamento.Id AS Emissor_Id,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Emissor,
               CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS CEEM_Descricao,
               UF.Sigla AS UF_Emissor,
               OcorrenciaMovimento.DataMovimento,
               OcorrenciaMovimento.Valor,
               OcorrenciaTipo.Descricao,
               CONCAT(TRIM(PessoaFuncionario.CodigoZVD), ' - ', Agente.Nome) AS Agente,
               Usuarios.Login AS Usuario
          FROM OcorrenciaMovimento
          LEFT JOIN OcorrenciaTipo ON OcorrenciaTipo.Id = OcorrenciaMovimento.OcorrenciaTipo_Id
          LEFT JOIN Usuarios ON Usuarios.IdUser = OcorrenciaMovimento.Usuario_Id
          LEFT JOIN Pessoa Agente ON Agente.Id = OcorrenciaMovimento.Pessoa_Id
          LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = OcorrenciaMovimento.Pessoa_Id
          LEFT JOIN Pessoa PessoaEmp ON PessoaEmp.Id = OcorrenciaMovimento.Empresa_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = OcorrenciaMovimento.Empresa_Id
          LEFT JOIN Seccionamento ON Seccionamento.Id = OcorrenciaMovimento.Seccionamento_Id
          LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN CEEM ON CEEM.Id = (SELECT Polo.CEEM_Id FROM PoloSeccionamento
                                         JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id
                                        WHERE PoloSeccionamento.Seccionamento_Id = Seccionamento.Id
                                        ORDER BY PoloSeccionamento.Polo_Id LIMIT 1)
         WHERE OcorrenciaMovimento.Confirmado = 1)")
           + filtroPeriodo(P, "OcorrenciaMovimento.DataMovimento", Binds)
           + filtroAgencias(P, {"PessoaEmpresa.Codigo", "Seccionamento.Id", "Seccionamento.Codigo", "UF.Sigla"}, Binds)
           + QStringLiteral(
               " ORDER BY OcorrenciaMovimento.DataMovimento, PessoaEmpresa.Codigo, OcorrenciaMovimento.Id");
}

// Appends one row per movement to a list that already has its fields.
void CarregarOcorrencia(SqlConnection& Conexao, const TParametrosDemonstrativo& P, TKyClientDataSet& Lista,
                        const TAcompanharCarga& Acompanhar)
{
    SqlBinds binds;
    const QString sql = ConsultaOcorrencia(P, binds);
    auto q = KyOpenQuery(Conexao, sql, binds);
    // Pairs of list field and query column, resolved once; the query object must outlive them, as
    // the second half points into it.
    std::vector<std::pair<Field*, const Field*>> copia;
    // Goes through the list's fields rather than the query's. The state has another name in the
    // query, UF_Emissor, and is the one exception to equal names.
    for (const auto& f : Lista.Fields())
        copia.emplace_back(f.get(),
                           &q->FieldByName(f->FieldName() == QLatin1String("Emissor_UF") ? QStringLiteral("UF_Emissor")
                                                                                         : f->FieldName()));
    DisabledControls quieta(Lista);
    for (q->First(); !q->Eof(); q->Next()) {
        // Before Append, as in copiarLista, so that a cancel leaves no unfinished row.
        if (Acompanhar)
            Acompanhar();
        Lista.Append();
        // Nulls are cleared first, as the conversions would lose the difference between null and
        // 0. Date-times keep just the day: a movement on the 10th at 14:30 is listed as the 10th,
        // although the query sorted by the full time.
        for (const auto& [destino, origem] : copia) {
            if (origem->IsNull())
                destino->Clear();
            else if (destino->DataType() == ftDateTime)
                destino->setAsDateTime(origem->AsDateTime().datePart());
            else if (destino->DataType() == ftCurrency)
                destino->setAsCurrency(origem->AsCurrency());
            else
                destino->setValue(origem->Value());
        }
        Lista.Post();
    }
}

// ---- The summary

void CriarCamposResumo(TKyClientDataSet& Lista)
{
    Lista.Criar(std::vector<TKyCampoMemoria>(std::begin(kCamposResumo), std::end(kCamposResumo)));
    formatarMoeda(Lista);
    // The index puts the rows by CEEM and then by agency, whatever the order in which
    // CarregarResumo appends them.
    Lista.setIndexFieldNames(QStringLiteral("CEEM_Descricao;Emissor"));
}

// Leaves out the two hidden gateway columns; CalcularFechamentoCaixa adds those up by itself.
const QStringList& CamposSomadosResumo()
{
    static const QStringList r = {
        QStringLiteral("ValorEmpresaAgenciadora"),
        QStringLiteral("ValorEmpresaOperadora"),
        QStringLiteral("TaxaEmb"),
        QStringLiteral("Pedagio"),
        QStringLiteral("Seguro"),
        QStringLiteral("Balsa"),
        QStringLiteral("ICMSValor"),
        QStringLiteral("TaxaServicoValor"),
        QStringLiteral("ValorPago"),
        QStringLiteral("ValorDinheiro"),
        QStringLiteral("ValorPIX"),
        QStringLiteral("ValorCartaoCredito"),
        QStringLiteral("ValorCartaoDebito"),
        QStringLiteral("ValorCarteiraDigital"),
        QStringLiteral("ValorPagamentoPorLink"),
        QStringLiteral("ValorWEBPortais"),
        QStringLiteral("ValorSubstituicaoAntiga"),
        QStringLiteral("ValorSubstituicao"),
        QStringLiteral("ValorDevolucaoWebPortais"),
        QStringLiteral("ValorDevolucaoDH"),
        QStringLiteral("ValorDevolucaoCC"),
        QStringLiteral("ValorSaldo"),
        QStringLiteral("ValorSCDEmitido"),
        QStringLiteral("ValorSCDBaixado"),
        QStringLiteral("ValorOcorrencia"),
        QStringLiteral("DiferencaBilhetePago"),
    };
    return r;
}

// Reduces the agency's text to its code, so that the three lists meet even when the names differ:
// "A12 - Centro" and "a12 - CENTRO SP" both give "a12". Text without " - " is its own key, and
// rows with no agency text share the empty key.
QString ChaveAgencia(const QString& Emissor)
{
    // The first separator ends the code, so a name containing " - " does no harm: "A12 - Porto -
    // Sul" still gives "a12".
    const qsizetype i = Emissor.indexOf(QStringLiteral(" - "));
    return (i < 0 ? Emissor : Emissor.left(i)).trimmed().toCaseFolded();
}

// Sums the three lists by agency in memory and then appends the summary rows. An abort during the
// walks leaves the summary as it was, since nothing is written to it before they are finished. The
// source lists end at their last position.
void CarregarResumo(TKyClientDataSet& Voucher, TKyClientDataSet& Reembolso, TKyClientDataSet& Ocorrencia,
                    TKyClientDataSet& Resumo, const TAcompanharCarga& Acompanhar)
{
    // One pass per list into the agencies by key, kept in the order they first appear.
    std::vector<TAgenciaResumo> agencias;
    // Holds positions and not pointers, because the vector moves its elements when it grows.
    QHash<QString, std::size_t> porChave;
    // The lists come in agency order: a row of the agency before it skips the key and the look-up.
    QString ultimoEmissor;
    // The position that goes with ultimoEmissor; the two have to change together.
    std::size_t ultima = 0;
    // Finds or adds the agency of the current row. Rows in any order give the same sums; a change
    // of agency just costs a look-up. The reference is good until the next new agency is added, so
    // it is used within its own row and not kept.
    const auto agencia = [&](const TCamposFonte& c) -> TAgenciaResumo& {
        const QString emissor = c.Emissor ? c.Emissor->AsString() : QString();
        // The empty test matters for a first row without agency text: it equals the initial
        // ultimoEmissor, and there is no element to return yet.
        if (!agencias.empty() && emissor == ultimoEmissor)
            return agencias[ultima];
        ultimoEmissor = emissor;
        const QString chave = ChaveAgencia(emissor);
        const auto i = porChave.constFind(chave);
        // The same code under another spelling ends here and joins the agency already started;
        // ultima moves so that the next equal row takes the short way.
        if (i != porChave.cend())
            return agencias[ultima = *i];
        // The size before the insertion is the position the new element will have.
        ultima = agencias.size();
        porChave.insert(chave, agencias.size());
        TAgenciaResumo& a = agencias.emplace_back();
        a.CEEM = c.CEEM ? c.CEEM->AsString() : QString();
        a.Emissor = emissor;
        a.UF = c.UF ? c.UF->AsString() : QString();
        return a;
    };
    // Adds the current row's values to the named slots; nulls count as 0.
    const auto somar = [](TSomas& s, const TCamposFonte& c, std::initializer_list<TSoma> campos) {
        for (TSoma i : campos)
            s[i] += moeda(c.f[i]);
    };

    {
        // Ties the slots to the voucher list's field names. The same slots must also be in the
        // list given to somar below, or the field is found and not added.
        const TCamposFonte c = camposFonte(Voucher, {{sAgenciadora, "ValorEmpresaAgenciadora"},
                                                     {sOperadora, "ValorEmpresaOperadora"},
                                                     {sTaxaEmb, "TaxaEmb"},
                                                     {sPedagio, "Pedagio"},
                                                     {sSeguro, "Seguro"},
                                                     {sBalsa, "Balsa"},
                                                     {sTaxaServico, "TaxaServicoValor"},
                                                     {sPassagem, "ValorPassagem"},
                                                     {sICMS, "ICMSValor"},
                                                     {sDinheiro, "ValorDinheiro"},
                                                     {sPIX, "ValorPIX"},
                                                     {sCredito, "ValorCartaoCredito"},
                                                     {sDebito, "ValorCartaoDebito"},
                                                     {sCarteira, "ValorCarteiraDigital"},
                                                     {sLink, "ValorPagamentoPorLink"},
                                                     {sWebPortais, "ValorWebPortais"},
                                                     {sSubstituicaoAntiga, "ValorSubstituicaoAntiga"},
                                                     {sSubstituicao, "ValorSubstituicao"}});
        DisabledControls quieta(Voucher);
        for (Voucher.First(); !Voucher.Eof(); Voucher.Next()) {
            if (Acompanhar)
                Acompanhar();
            TAgenciaResumo& a = agencia(c);
            // Set on the row's existence, apart from its value; whether the vouchers are shown is
            // decided later by their total.
            a.TemVoucher = true;
            somar(a.V, c,
                  {sAgenciadora, sOperadora, sTaxaEmb, sPedagio, sSeguro, sBalsa, sTaxaServico, sPassagem, sICMS,
                   sDinheiro, sPIX, sCredito, sDebito, sCarteira, sLink, sWebPortais, sSubstituicaoAntiga,
                   sSubstituicao});
        }
    }
    {
        // PIX, debit, wallet and link are not read here, so those slots stay 0 in the refund sums;
        // returns are shown in cash, credit and web portals.
        const TCamposFonte c = camposFonte(Reembolso, {{sAgenciadora, "ValorEmpresaAgenciadora"},
                                                       {sOperadora, "ValorEmpresaOperadora"},
                                                       {sTaxaEmb, "TaxaEmb"},
                                                       {sPedagio, "Pedagio"},
                                                       {sSeguro, "Seguro"},
                                                       {sBalsa, "Balsa"},
                                                       {sTaxaServico, "TaxaServicoValor"},
                                                       {sPassagem, "ValorPassagem"},
                                                       {sICMS, "ICMSValor"},
                                                       {sDinheiro, "ValorDinheiro"},
                                                       {sCredito, "ValorCartaoCredito"},
                                                       {sWebPortais, "ValorWebPortais"},
                                                       {sMultaGateway, "ValorMultaGateway"}});
        const Field* tipo = Reembolso.FindField(QStringLiteral("TipoBilhete"));
        const Field* emitidoDH = Reembolso.FindField(QStringLiteral("DinheiroSCDEmitido"));
        const Field* emitidoCC = Reembolso.FindField(QStringLiteral("CreditoSCDEmitido"));
        const Field* baixadoDH = Reembolso.FindField(QStringLiteral("DinheiroSCDBaixado"));
        const Field* baixadoCC = Reembolso.FindField(QStringLiteral("CreditoSCDBaixado"));
        DisabledControls quieta(Reembolso);
        for (Reembolso.First(); !Reembolso.Eof(); Reembolso.Next()) {
            if (Acompanhar)
                Acompanhar();
            TAgenciaResumo& a = agencia(c);
            a.TemReembolso = true;
            // Leaves sMultaGateway out on purpose of the condition below: the penalty counts for
            // GATEWAY rows alone.
            somar(a.R, c,
                  {sAgenciadora, sOperadora, sTaxaEmb, sPedagio, sSeguro, sBalsa, sTaxaServico, sPassagem, sICMS,
                   sDinheiro, sCredito, sWebPortais});
            // Online refunds feed two more slots. One with 5.00 of agency value and a 2.00 penalty
            // adds 5.00 to sAgenciadora and again to sAgenciadoraGateway, and 2.00 to
            // sMultaGateway; a refund of another type adds to the first slot only.
            if (tipo && tipo->AsString() == QLatin1String("GATEWAY")) {
                a.R[sAgenciadoraGateway] += moeda(c.f[sAgenciadora]);
                a.R[sMultaGateway] += moeda(c.f[sMultaGateway]);
            }
            // Outside the condition, so credit requests count for refunds of every type.
            a.R[sSCDEmitido] += moeda(emitidoDH) + moeda(emitidoCC);
            a.R[sSCDBaixado] += moeda(baixadoDH) + moeda(baixadoCC);
        }
    }
    {
        // No slots are asked for: the occurrences need the agency's texts from here and their
        // single amount from the field below.
        const TCamposFonte c = camposFonte(Ocorrencia, {});
        const Field* valor = Ocorrencia.FindField(QStringLiteral("Valor"));
        DisabledControls quieta(Ocorrencia);
        for (Ocorrencia.First(); !Ocorrencia.Eof(); Ocorrencia.Next()) {
            if (Acompanhar)
                Acompanhar();
            TAgenciaResumo& a = agencia(c);
            a.TemOcorrencia = true;
            // Kept with the sign it has in the list; the payment tables decide where it is added
            // or subtracted.
            a.O += moeda(valor);
        }
    }

    // Vouchers worth more than 0 first, then agencies with refunds, then those with occurrences
    // only; an agency whose vouchers add up to 0 or less shows its refunds without them.
    std::vector<char> gravada(agencias.size(), 0);
    // Holds back the summary's bound controls while its rows are appended.
    DisabledControls quieto(Resumo);
    // Three passes over the agencies, and gravada keeps an agency from getting a second row when
    // it qualifies in more than one of them.
    for (int passo = 0; passo < 3; ++passo)
        for (std::size_t i = 0; i < agencias.size(); ++i) {
            const TAgenciaResumo& a = agencias[i];
            // Strictly more than 0. Vouchers of 50.00 and -50.00 add up to 0, so that agency is
            // passed over here and can still enter by its refunds or its occurrences.
            const bool comVoucher = a.TemVoucher && a.V[sPassagem] > Currency();
            if (gravada[i] || (passo == 0 && !comVoucher) || (passo == 1 && !a.TemReembolso)
                || (passo == 2 && !a.TemOcorrencia))
                continue;
            gravada[i] = 1;
            // The pass chooses what the row shows: the first has vouchers and refunds, the second
            // refunds without vouchers, the third neither. The occurrence total goes into the row
            // in all three.
            gravarResumo(Resumo, a, passo == 0, passo == 2);
        }
}

// ---- The payment-form summary

std::vector<TLinhaValor> ResumoFormasPagamento(TKyClientDataSet& Voucher, TKyClientDataSet& Resumo)
{
    // The money received comes from the vouchers and the returns, credit requests and occurrences
    // from the summary, so CarregarResumo must have run for the same vouchers first. The indexes
    // below follow the order of these names.
    const TSomador v(Voucher,
                     {"ValorDinheiro", "ValorPIX", "ValorCartaoDebito", "ValorCartaoCredito", "ValorCarteiraDigital",
                      "ValorPagamentoPorLink", "ValorWebPortais", "ValorSubstituicao"});
    const TSomador r(Resumo, {"ValorDevolucaoDH", "ValorDevolucaoCC", "ValorDevolucaoWebPortais", "ValorSCDEmitido",
                              "ValorSCDBaixado", "ValorOcorrencia"});
    const Currency D = v[0], P = v[1], Db = v[2], C = v[3], W = v[4], L = v[5], WP = v[6], S = v[7];
    const Currency DH = r[0], CC = r[1], DW = r[2], SE = r[3], SB = r[4], O = r[5];
    const Currency total = D + O + P + Db + C + W + L + WP - DH - CC - DW;
    return {
        {1, QStringLiteral("Dinheiro (Venda - Devolução - SCD Baixado - Ocorrência)"), D + O - DH},
        {2, QStringLiteral("PIX - TEF"), P},
        {3, QStringLiteral("Cartão de crédito - TEF (Venda - Devolução - SCD Baixado)"), C - CC},
        {4, QStringLiteral("Cartão de débito - TEF"), Db},
        {5, QStringLiteral("Carteira digital"), W},
        {6, QStringLiteral("Pagamento por link (Crédito, Débito e PIX)"), L},
        {7, QStringLiteral("WEB Portais (Venda - Devolução)"), WP - DW},
        {8, QStringLiteral("Total de pagamento"), total},
        {9, QString(), std::nullopt},
        {10, QStringLiteral("SCD Emitido"), -SE},
        {11, QStringLiteral("SCD Baixado"), SB},
        {12, QStringLiteral("Ocorrência"), -O},
        {13, QStringLiteral("Total de saldo"), total - SE + SB - O},
        {14, QString(), std::nullopt},
        {15, QStringLiteral("Substituição"), S},
    };
}

// Creates the fields and fills them in one go, so the list needs no preparation. The static table
// ties each column to a member of TLinhaValor and is built once.
void PreencherFormasPagamento(const std::vector<TLinhaValor>& Linhas, TKyClientDataSet& Lista)
{
    static const TKyColunasLista<TLinhaValor> colunas{
        {"FormaPagamento", ftString, 70, "Forma de pagamento", 50, &TLinhaValor::Nome},
        {"Valor", ftCurrency, 0, "Valor", 15, &TLinhaValor::Valor},
        {"Ordem", ftInteger, 0, nullptr, 0, &TLinhaValor::Ordem, coOculto},
    };
    colunas.Criar(Lista);
    formatarMoeda(Lista);
    // Keeps the lines in the order of their hidden number rather than by name.
    Lista.setIndexFieldNames(QStringLiteral("Ordem"));
    colunas.Preencher(Lista, Linhas);
}

// ---- The cash closing

TFechamentoCaixa CalcularFechamentoCaixa(TKyClientDataSet& Resumo)
{
    // Works from the summary alone; the positions in this list are the indexes used below, up to
    // 22. Where ValorPago equals the sum of its seven parts, the payment lines add up to the
    // billing lines plus Diferenca.
    const TSomador s(Resumo, {"ValorEmpresaAgenciadora",
                              "ValorEmpresaOperadora",
                              "TaxaEmb",
                              "Pedagio",
                              "Seguro",
                              "Balsa",
                              "TaxaServicoValor",
                              "ValorDinheiro",
                              "ValorPIX",
                              "ValorCartaoCredito",
                              "ValorCartaoDebito",
                              "ValorCarteiraDigital",
                              "ValorPagamentoPorLink",
                              "ValorWEBPortais",
                              "ValorDevolucaoDH",
                              "ValorDevolucaoCC",
                              "ValorDevolucaoWebPortais",
                              "ValorSCDEmitido",
                              "ValorSCDBaixado",
                              "ValorOcorrencia",
                              "ValorEmpresaAgenciadoraGateway",
                              "ValorMultaGateway",
                              "DiferencaBilhetePago"});
    TFechamentoCaixa r;
    // Net of refunds already, since the summary's columns are.
    r.Faturamento = {
        {1, QStringLiteral("Valor agenciadora"), s[0]},
        {2, QStringLiteral("Valor operadora"), s[1]},
        {3, QStringLiteral("Taxa embarque"), s[2]},
        {4, QStringLiteral("Pedágio"), s[3]},
        {5, QStringLiteral("Seguro"), s[4]},
        {6, QStringLiteral("Balsa"), s[5]},
        {7, QStringLiteral("Taxa serviço"), s[6]},
    };
    const Currency D = s[7], P = s[8], C = s[9], Db = s[10], W = s[11], L = s[12], WP = s[13];
    const Currency DH = s[14], CC = s[15], DW = s[16], SE = s[17], SB = s[18], O = s[19], AG = s[20], MG = s[21];
    // Occurrences raise the cash line and have a line of their own with the opposite sign, so
    // together they change the total by 0.
    r.FormaPagamento = {
        {1, QStringLiteral("Dinheiro"), D + O - DH},      {2, QStringLiteral("PIX"), P},
        {3, QStringLiteral("Cartão de crédito"), C - CC}, {4, QStringLiteral("Cartão de débito"), Db},
        {5, QStringLiteral("Carteira digital"), W},       {6, QStringLiteral("Pagamento por link"), L},
        {7, QStringLiteral("WEB Portais"), WP - DW},      {8, QStringLiteral("SCD Emitido"), -SE},
        {9, QStringLiteral("SCD Baixado"), SB},           {10, QStringLiteral("Ocorrência"), -O},
    };
    // The two gateway amounts were stored negated by gravarResumo, so they are added as they are:
    // a 5.00 agency value and a 2.00 penalty appear as -5.00 and -2.00. Without an amount the line
    // is left out.
    if (AG != Currency())
        r.FormaPagamento.push_back({11, QStringLiteral("Gateway Agenciadora"), AG});
    if (MG != Currency())
        r.FormaPagamento.push_back({12, QStringLiteral("Gateway Multa"), MG});
    // The sum of the agencies' differences, not a new calculation: one agency's 3.00 over and
    // another's 3.00 short show as 0.
    r.Diferenca = s[22];
    return r;
}

// Adds up the commissions of the period, what was paid of them and the share of agencies with an
// API key. The inner query gives at most two groups, with and without a key: 30.00 and 70.00 come
// out as a total of 100.00 with 30.00 for internet.
TComissaoPeriodo ConsultarComissao(SqlConnection& Conexao, const TParametrosDemonstrativo& P)
{
    SqlBinds binds;
    // The payments per movement before the join, so a movement paid in instalments counts its
    // commission once; the agencies split by whether they hold an API key, never by the key.
    const QString sql =
        QStringLiteral(R"(
        SELECT IFNULL(SUM(Grupo.ValorComissao), 0) AS ValorComissao,
               IFNULL(SUM(Grupo.ValorComissaoPago), 0) AS ValorComissaoPago,
               IFNULL(SUM(Grupo.ValorComissaoInternet), 0) AS ValorComissaoInternet
          FROM (SELECT IFNULL(SUM(ComissaoMovimento.ValorComissao), 0) AS ValorComissao,
                       IFNULL(SUM(Pagos.Valor), 0) AS ValorComissaoPago,
                       IF(Seccionamento.ApiKey IS NOT NULL, IFNULL(SUM(ComissaoMovimento.ValorComissao), 0), 0)
                           AS ValorComissaoInternet
                  FROM ComissaoMovimento
                  JOIN Pessoa ON Pessoa.Id = ComissaoMovimento.Empresa_Id
                  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
                  JOIN Seccionamento ON Seccionamento.Id = ComissaoMovimento.Seccionamento_Id
                  LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
                  LEFT JOIN UF ON UF.Id = Localidade.UF_Id
                  JOIN RoDAZ.MVDQA50 Passagem ON Passagem.Id = ComissaoMovimento.Passagem_Id
                  LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
                  JOIN Comissao ON Comissao.Id = ComissaoMovimento.Comissao_Id
                  LEFT JOIN (SELECT ComissaoMovimento_Id, SUM(Valor) AS Valor FROM ComissaoMovimentoPagamento
                              GROUP BY ComissaoMovimento_Id) Pagos
                         ON Pagos.ComissaoMovimento_Id = ComissaoMovimento.Id
                 WHERE TRUE)")
        + filtroPeriodo(P, "ComissaoMovimento.DataMovimento", binds)
        + filtroAgencias(P, {"PessoaEmpresa.Codigo", "Seccionamento.Id", "Seccionamento.Codigo", "UF.Sigla"}, binds)
        + QStringLiteral(" GROUP BY Seccionamento.ApiKey IS NOT NULL) Grupo");
    // An aggregate without GROUP BY outside returns one row even when nothing matches, with IFNULL
    // making it 0, so the fields are read without testing for an empty result.
    auto q = KyOpenQuery(Conexao, sql, binds);
    // Filled by position, in the order total, paid, internet; a change of the members' order in
    // TComissaoPeriodo must be followed here.
    return {moeda(&q->FieldByName("ValorComissao")), moeda(&q->FieldByName("ValorComissaoPago")),
            moeda(&q->FieldByName("ValorComissaoInternet"))};
}

Currency ConsultarAcerto(SqlConnection& Conexao, const TParametrosDemonstrativo& P)
{
    SqlBinds binds;
    // Per closing: its lines' balances with their own positive carried balances, and the
    // closing's carried balance once when some line of it has none of its own.
    const QString sql =
        QStringLiteral(R"(
        SELECT IFNULL(SUM(PorFechamento.Saldo), 0) AS Acerto
          FROM (SELECT SUM(Item.ValorSaldo) + SUM(IF(Item.ValorSaldoAnterior > 0, Item.ValorSaldoAnterior, 0))
                       + IF(SUM(IF(Item.ValorSaldoAnterior > 0, 0, 1)) > 0, IFNULL(Fechamento.ValorSaldoAnterior, 0), 0)
                           AS Saldo
                  FROM FechamentoParceiroItem Item
                  JOIN FechamentoParceiro Fechamento ON Fechamento.Id = Item.FechamentoParceiro_Id
                  LEFT JOIN Pessoa ON Pessoa.Id = Fechamento.Empresa_Id
                  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Fechamento.Empresa_Id
                  JOIN Seccionamento ON Seccionamento.Id = Fechamento.Seccionamento_Id
                  LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
                  LEFT JOIN UF ON UF.Id = Localidade.UF_Id
                 WHERE CHAR_LENGTH(IFNULL(Seccionamento.GlobusCodigoParceiro, '')) > 0)")
        + filtroPeriodo(P, "Item.DataFechamento", binds)
        + filtroAgencias(P, {"PessoaEmpresa.Codigo", "Seccionamento.Id", "Seccionamento.Codigo", "UF.Sigla"}, binds)
        + QStringLiteral(" GROUP BY Fechamento.Id) PorFechamento");
    // The query is a temporary that lives to the end of this statement, so the value has to be
    // taken from the field right here.
    return moeda(&KyOpenQuery(Conexao, sql, binds)->FieldByName("Acerto"));
}

// Used for lists of name and value that differ just in the first column's caption, given by
// Titulo.
void CriarCamposFechamento(TKyClientDataSet& Lista, const char* Titulo)
{
    Lista.Criar({{"Nome", ftString, 30, Titulo, 18},
                 {"Valor", ftCurrency, 0, "Valor", 17},
                 {"Ordem", ftInteger, 0, nullptr, 0, coOculto}});
    formatarMoeda(Lista);
    // Lines with a number are shown by it, whatever order they are appended in.
    Lista.setIndexFieldNames(QStringLiteral("Ordem"));
}

// Appends the lines to a list prepared by CriarCamposFechamento; it does not empty the list, so a
// second call adds to the first.
void PreencherFechamento(const std::vector<TLinhaValor>& Linhas, TKyClientDataSet& Lista)
{
    Field& nome = Lista.FieldByName("Nome");
    Field& valor = Lista.FieldByName("Valor");
    Field& ordem = Lista.FieldByName("Ordem");
    for (const TLinhaValor& l : Linhas) {
        Lista.Append();
        nome.setAsString(l.Nome);
        // A line without a value is stored as 0 here.
        valor.setAsCurrency(l.Valor.value_or(Currency()));
        // 0 means no order, and the field is left unset; the lines of LinhasComissao come that
        // way.
        if (l.Ordem)
            ordem.setAsInteger(l.Ordem);
        Lista.Post();
    }
    // Back to the top, since appending leaves the list on the last line.
    Lista.First();
}

// The deductions are negated so that the column can be added up: a total of 100.00 with 30.00 for
// internet and 40.00 paid gives 100, -30 and -40, which leaves 30.00.
std::vector<TLinhaValor> LinhasComissao(const TComissaoPeriodo& C)
{
    return {{0, QStringLiteral("Total"), C.Total},
            {0, QStringLiteral("Agências internet"), -C.Internet},
            {0, QStringLiteral("Agências terceirizadas"), -C.Pago}};
}

} // namespace demonstrativo
