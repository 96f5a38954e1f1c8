/*
 * Builds and loads the two lists of the agency movement statement: vouchers sold and amounts given
 * back. Field tables drive both the creation of the list's fields and the copying of query columns
 * into them, so a column named in a table needs its alias in the matching SELECT. Each SELECT
 * wraps a UNION of legacy tickets and online items, whose shared columns come from one table of
 * paired expressions. The fields must be created before a load, since the loaders find them by
 * name. Voucher payments are known per sale and are spread over its tickets before the first row
 * is written.
 */
#include "MovimentoFinanceiro.h"

#include "DateTime.h"
#include "Exception.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "RateioPagamentos.h"
#include "SeccionamentosFiltro.h"

#include <QStringList>

namespace demonstrativo {

namespace {

// ---- The lists' fields

struct TCampo {
    // The name the field gets in the list. It may differ from the query's alias: Empresa is filled
    // from EmpresaAgenciadora and Emissor_UF from UF_Emissor.
    const char* Nome;
    TFieldType Tipo;
    // Greatest number of characters of a text field, and 0 for the other types. The copy cuts
    // longer text to it.
    int Tamanho;
    const char* Rotulo; // null: the field's name
    int Largura;
    TOpcoesColuna Opcoes;
    const char* Coluna; // the query column it is copied from; null when computed or never filled
};

// This is ftCurrency under another name, not a type of its own. A test for it therefore also
// catches the ICMS percentage, which is declared with it.
constexpr TFieldType ftDinheiro = ftCurrency;

// clang-format off
const TCampo kCamposVoucher[] = {
    {"Tipo", ftString, 15, "Tipo", 12, {}, nullptr},
    {"Codigo", ftString, 5, "Código", 8, coOculto, "Codigo"},
    {"Passagem_Id", ftInteger, 0, "Passagem ID", 11, {}, "Passagem_Id"},
    {"Empresa", ftString, 55, "Empresa agenciadora", 55, {}, "EmpresaAgenciadora"},
    {"EmpresaOperadora", ftString, 55, "Empresa operadora", 55, {}, "EmpresaOperadora"},
    {"Venda_Id", ftInteger, 0, "Número pedido", 15, {}, "Venda_Id"},
    {"Identificador", ftString, 20, "Identificador", 15, {}, "Identificador"},
    {"Modelo", ftString, 15, "Modelo", 12, {}, "Modelo"},
    {"Serie", ftString, 10, "Série", 10, {}, "Serie"},
    {"Bilhete", ftString, 15, "Bilhete", 12, {}, "Bilhete"},
    {"TipoBilhete", ftString, 25, "Tipo", 30, {}, "TipoBilhete"},
    {"TipoSituacao", ftString, 15, "Situação", 17, {}, "TipoSituacao"},
    {"CEEM_Descricao", ftString, 50, "CEEM", 35, {}, "CEEM_Descricao"},
    {"Emissor", ftString, 60, "Emissor", 60, {}, "Emissor"},
    {"CodOrig", ftString, 80, "Origem ", 60, {}, "CodOrig"},
    {"CodDes", ftString, 80, "Destino ", 60, {}, "CodDes"},
    {"Viagem", ftDate, 0, "Data da viagem", 15, {}, "Viagem"},
    {"HorPart", ftTime, 0, "Horário ", 15, {}, "HorPart"},
    {"Linha_Codigo", ftString, 10, "Linha", 6, {}, "Linha_Codigo"},
    {"Linha_Descricao", ftString, 80, "Descrição da linha", 55, {}, "Linha_Descricao"},
    {"NomePass", ftString, 120, "Nome do passageiro", 40, {}, "NomePass"},
    {"Emissor_UF", ftString, 2, "Emissor UF", 10, {}, "UF_Emissor"},
    {"BilheteOrigem", ftString, 40, "Origem", 35, coOculto, nullptr},
    {"ValorEmpresaAgenciadora", ftDinheiro, 0, "Valor agenciadora", 15, {}, "ValorAgenciadora"},
    {"ValorEmpresaOperadora", ftDinheiro, 0, "Valor operadora", 15, {}, "ValorOperadora"},
    {"TaxaEmb", ftDinheiro, 0, "Taxa embarque", 15, {}, "TaxaEmb"},
    {"Pedagio", ftDinheiro, 0, "Pedágio", 15, {}, "Pedagio"},
    {"Seguro", ftDinheiro, 0, "Seguro", 15, {}, "Seguro"},
    {"Balsa", ftDinheiro, 0, "Balsa", 15, {}, "Balsa"},
    {"TaxaServicoValor", ftDinheiro, 0, "Taxa serviço", 15, {}, "TaxaServicoValor"},
    {"ValorPassagem", ftDinheiro, 0, "Total bilhete", 15, {}, "ValorPassagem"},
    {"ICMSPercentagem", ftDinheiro, 0, "ICMS %", 15, {}, "ICMSPercentagem"},
    {"ICMSValor", ftDinheiro, 0, "ICMS Valor", 15, {}, "ICMSValor"},
    {"ValorDinheiro", ftDinheiro, 0, "Dinheiro", 15, {}, nullptr},
    {"ValorPIX", ftDinheiro, 0, "PIX", 15, {}, nullptr},
    {"ValorCartaoCredito", ftDinheiro, 0, "Cartão de crédito", 17, {}, nullptr},
    {"ValorCartaoDebito", ftDinheiro, 0, "Cartão de débito", 17, {}, nullptr},
    {"ValorCarteiraDigital", ftDinheiro, 0, "Carteira digital", 17, {}, nullptr},
    {"ValorPagamentoPorLink", ftDinheiro, 0, "Pagamento por link", 17, {}, nullptr},
    {"ValorWebPortais", ftDinheiro, 0, "WEB Portais", 17, {}, "ValorPassagemWebPortais"},
    {"ValorSubstituicaoAntiga", ftDinheiro, 0, "Substituição Antiga", 17, coOculto, nullptr},
    {"ValorSubstituicao", ftDinheiro, 0, "Substituição", 17, {}, nullptr},
    {"ValorTotalRecebido", ftDinheiro, 0, "Total recebido", 15, {}, nullptr},
    {"Parcelas", ftInteger, 0, nullptr, 0, {}, "Parcelas"},
    {"Operadora", ftString, 35, nullptr, 0, {}, "Operadora"},
    {"Gateway", ftString, 20, nullptr, 0, {}, "Gateway"},
    {"CodigoLojaTEF", ftString, 10, "Código loja TEF", 20, {}, "CodigoLojaTEF"},
    {"CodigoAutorizacao", ftString, 100, "Código autorização", 20, {}, "CodigoAutorizacao"},
    {"ComprovanteNSU", ftString, 100, "NSU", 20, {}, "ComprovanteNSU"},
    {"CodigoEstabelecimento", ftString, 25, "Código estabelecimento", 25, {}, "CodigoEstabelecimento"},
    {"DataMovimento", ftDateTime, 0, "Data movimento", 15, {}, "DataMovimento"},
    {"Passagem_DiaSemanaVenda", ftString, 25, "Dia da semana", 15, {}, "Passagem_DiaSemanaVenda"},
    {"DiferencaTotalBilheteRecebido", ftDinheiro, 0, "Diferença", 15, {}, nullptr},
};

// The refunds' field table. Unlike the voucher table it takes Tipo and the payment amounts
// straight from the query, because a refund's amounts are already held per ticket. Two columns
// feed two fields each: SubstituicaoValorPago fills both substitution fields, and ValorMulta fills
// ValorMulta and ValorMultaGateway. ValorDevolver and the difference have no column, since
// CarregarReembolso works them out.
const TCampo kCamposReembolso[] = {
    {"Tipo", ftString, 15, "Tipo", 12, {}, "Tipo"},
    {"Codigo", ftString, 5, "Código", 8, coOculto, "Codigo"},
    {"Passagem_Id", ftInteger, 0, "Passagem ID", 11, {}, "Passagem_Id"},
    {"Empresa", ftString, 55, "Empresa agenciadora", 55, {}, "EmpresaAgenciadora"},
    {"EmpresaOperadora", ftString, 55, "Empresa operadora", 55, {}, "EmpresaOperadora"},
    {"Venda_Id", ftInteger, 0, "Número pedido", 15, {}, "Venda_Id"},
    {"Identificador", ftString, 20, "Identificador", 20, {}, "Identificador"},
    {"Modelo", ftString, 15, "Modelo", 12, {}, "Modelo"},
    {"Serie", ftString, 10, "Série", 10, {}, "Serie"},
    {"Bilhete", ftString, 15, "Bilhete", 12, {}, "Bilhete"},
    {"TipoBilhete", ftString, 25, "Tipo de bilhete", 30, {}, "TipoBilhete"},
    {"TipoSituacao", ftString, 15, "Situação do bilhete", 17, {}, "TipoSituacao"},
    {"CEEM_Descricao", ftString, 50, "CEEM", 35, {}, "CEEM_Descricao"},
    {"Emissor", ftString, 60, "Emissor", 60, {}, "Emissor"},
    {"CodOrig", ftString, 80, "Origem ", 60, {}, "CodOrig"},
    {"CodDes", ftString, 80, "Destino ", 60, {}, "CodDes"},
    {"Viagem", ftDate, 0, "Data da viagem", 15, {}, "Viagem"},
    {"HorPart", ftTime, 0, "Horário ", 15, {}, "HorPart"},
    {"Linha_Codigo", ftString, 10, "Linha", 6, {}, "Linha_Codigo"},
    {"Linha_Descricao", ftString, 80, "Descrição da linha", 55, {}, "Linha_Descricao"},
    {"NomePass", ftString, 120, "Nome do passageiro", 40, {}, "NomePass"},
    {"Emissor_UF", ftString, 2, "Emissor UF", 10, {}, "UF_Emissor"},
    {"BilheteOrigem", ftString, 40, "Bilhete de origem", 35, coOculto, nullptr},
    {"ValorEmpresaAgenciadora", ftDinheiro, 0, "Valor agenciadora", 15, {}, "ValorAgenciadora"},
    {"ValorEmpresaOperadora", ftDinheiro, 0, "Valor operadora", 15, {}, "ValorOperadora"},
    {"TaxaEmb", ftDinheiro, 0, "Taxa embarque", 15, {}, "TaxaEmb"},
    {"Pedagio", ftDinheiro, 0, "Pedágio", 15, {}, "Pedagio"},
    {"Seguro", ftDinheiro, 0, "Seguro", 15, {}, "Seguro"},
    {"Balsa", ftDinheiro, 0, "Balsa", 15, {}, "Balsa"},
    {"TaxaServicoValor", ftDinheiro, 0, "Taxa serviço", 15, {}, "TaxaServicoValor"},
    {"ValorPassagem", ftDinheiro, 0, "Total bilhete", 15, {}, "ValorPassagem"},
    {"ICMSPercentagem", ftDinheiro, 0, "ICMS %", 15, {}, "ICMSPercentagem"},
    {"ICMSValor", ftDinheiro, 0, "ICMS R$", 15, {}, "ICMSValor"},
    {"ValorDinheiro", ftDinheiro, 0, "Devolução em DH", 15, {}, "ValorPassagemDinheiro"},
    {"ValorPIX", ftDinheiro, 0, "PIX", 15, coOculto, "ValorPassagemPIX"},
    {"ValorCartaoCredito", ftDinheiro, 0, "Devolução em CC", 17, {}, "ValorPassagemCredito"},
    {"ValorCartaoDebito", ftDinheiro, 0, "Cartão de débito", 17, coOculto, "ValorPassagemDebito"},
    {"ValorCarteiraDigital", ftDinheiro, 0, "Carteira digital", 17, coOculto, "ValorPassagemCarteiraDigital"},
    {"ValorPagamentoPorLink", ftDinheiro, 0, "Pagamento por link", 17, coOculto, "ValorPassagemPagamentoPorLink"},
    {"ValorSubstituicaoAntiga", ftDinheiro, 0, "Substituição Antiga", 17, coOculto, "SubstituicaoValorPago"},
    {"ValorSubstituicao", ftDinheiro, 0, "Substituição", 17, coOculto, "SubstituicaoValorPago"},
    {"ValorCancelado", ftDinheiro, 0, "Valor de cancelado", 17, coOculto, "ValorPassagemCancelada"},
    {"ValorWebPortais", ftDinheiro, 0, "Devolução em WebPortais", 23, {}, "ValorPassagemWebPortais"},
    {"ValorDevolver", ftDinheiro, 0, "Total de devolução", 17, {}, nullptr},
    {"ValorMulta", ftDinheiro, 0, "Valor de multa", 17, {}, "ValorMulta"},
    {"ValorMultaGateway", ftDinheiro, 0, nullptr, 0, coOculto, "ValorMulta"},
    {"FormaDePagamentoSubstituicao", ftString, 15, "Forma pagto substituição", 24, coOculto, nullptr},
    {"EmpresaVoucherSubstituido", ftString, 55, "Empresa do voucher", 35, coOculto, nullptr},
    {"Parcelas", ftInteger, 0, nullptr, 0, coOculto, "Parcelas"},
    {"Operadora", ftString, 35, nullptr, 0, {}, "Operadora"},
    {"Gateway", ftString, 20, nullptr, 0, {}, "Gateway"},
    {"CodigoLojaTEF", ftString, 10, "Código loja TEF", 20, {}, "CodigoLojaTEF"},
    {"CodigoAutorizacao", ftString, 100, "Código autorização", 20, {}, "CodigoAutorizacao"},
    {"ComprovanteNSU", ftString, 50, "NSU", 20, {}, "ComprovanteNSU"},
    {"CodigoEstabelecimento", ftString, 25, "Código estabelecimento", 25, {}, "CodigoEstabelecimento"},
    {"DataMovimento", ftDateTime, 0, "Data movimento", 15, {}, "DataMovimento"},
    {"Passagem_DiaSemanaVenda", ftString, 25, "Dia da semana", 15, {}, "Passagem_DiaSemanaVenda"},
    {"DinheiroSCDEmitido", ftDinheiro, 0, nullptr, 0, coOculto, "DinheiroSCDEmitido"},
    {"CreditoSCDEmitido", ftDinheiro, 0, nullptr, 0, coOculto, "CreditoSCDEmitido"},
    {"DinheiroSCDBaixado", ftDinheiro, 0, nullptr, 0, coOculto, "DinheiroSCDBaixado"},
    {"CreditoSCDBaixado", ftDinheiro, 0, nullptr, 0, coOculto, "CreditoSCDBaixado"},
    {"DiferencaTotalBilheteDevolucaoMulta", ftDinheiro, 0, "Diferença", 15, {}, nullptr},
};
// clang-format on

template <std::size_t N> void criarCampos(TKyClientDataSet& Lista, const TCampo (&Campos)[N])
{
    // The table is turned into the dataset's own field descriptions, in table order. N is deduced
    // from the array, so a row added to a table needs no count changed elsewhere.
    std::vector<TKyCampoMemoria> campos;
    campos.reserve(N);
    for (const TCampo& c : Campos)
        campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura, c.Opcoes});
    // The fields have to exist before the lines below can look them up and give them a format.
    Lista.Criar(campos);
    for (const TCampo& c : Campos)
        if (c.Tipo == ftDinheiro)
            Lista.FieldByName(QString::fromLatin1(c.Nome)).setDisplayFormat(QStringLiteral("#,##0.00"));
    // This comes after the loop, which has just given the percentage the plain money format; the
    // other way round the percent sign would be lost. A table passed to this function has to
    // contain this field.
    Lista.FieldByName("ICMSPercentagem").setDisplayFormat(QStringLiteral("#,##0.00%"));
}

// The fields filled straight from their column, resolved once per load.
struct TCopia {
    // Borrowed from the list and the query, which both have to outlive the copy. The pointers stay
    // the same while the rows change: each access reads or writes the row its dataset stands on.
    Field* Destino;
    const Field* Origem;
};

// Pairs list fields with query columns by name once, so the row loop does no name lookups. Rows of
// the table without a column are skipped, and the loaders fill those fields themselves or leave
// them empty. The query has to be open already, since its fields are looked up here.
template <std::size_t N> std::vector<TCopia> copias(TKyClientDataSet& Lista, DataSet& Q, const TCampo (&Campos)[N])
{
    std::vector<TCopia> r;
    for (const TCampo& c : Campos)
        if (c.Coluna)
            r.push_back(
                {&Lista.FieldByName(QString::fromLatin1(c.Nome)), &Q.FieldByName(QString::fromLatin1(c.Coluna))});
    return r;
}

// Fills the list's current row from the query's current row. The caller must have appended or
// opened a row for editing in the list and placed the query on the wanted record.
void copiar(const std::vector<TCopia>& Copias)
{
    for (const TCopia& c : Copias) {
        // A null stays a null: the field is shown blank rather than as zero or an empty text, and
        // no typed read is made on a null source.
        if (c.Origem->IsNull()) {
            c.Destino->Clear();
            continue;
        }
        switch (c.Destino->DataType()) {
        // The list's type decides, not the query's. A day and time of 10 March 14:30 leaves only
        // 10 March in a date field, and the next case keeps only 14:30 in a time field.
        case ftDate: c.Destino->setAsDateTime(c.Origem->AsDateTime().datePart()); break;
        case ftTime: c.Destino->setAsDateTime(c.Origem->AsDateTime().timePart()); break;
        case ftString: {
            const QString t = c.Origem->AsString();
            // Joined texts can outgrow their field. The NSU numbers of a sale with several
            // payments come as one comma-separated text, of which the refund list keeps 50
            // characters and the voucher list 100.
            c.Destino->setAsString(c.Destino->Size() > 0 ? t.left(c.Destino->Size()) : t);
            break;
        }
        // Integers, money and full date-times need no trimming and pass as they are.
        default: c.Destino->setValue(c.Origem->Value());
        }
    }
}

// Reads an amount of the query's current row with null counted as zero, so the sums in the loaders
// need no null tests. Only use it where a blank and a zero mean the same to the result.
Currency dinheiro(const DataSet& Q, const char* Coluna)
{
    const Field& f = Q.FieldByName(QString::fromLatin1(Coluna));
    return f.IsNull() ? Currency() : f.AsCurrency();
}

// ---- The statements

// The columns the ticket side and the online side give in the same order, so that the union
// pairs them.
struct TColuna {
    // The alias both sides give the expression, and the name by which the outer select refers to
    // it.
    const char* Nome;
    // The SQL expression on the legacy ticket side. The texts @VALOR and @TOTAL are not SQL:
    // colunas replaces them with longer expressions before the statement is put together.
    const char* Passagem;
    // The expression on the online side. Where that side has no such value it gives NULL, 0 or an
    // empty text, because both halves of a UNION need the same number of columns.
    const char* Gateway;
};

// A legacy ticket's value (fare, fees, insurance, ferry, toll and boarding fee less its
// discounts) over the ticket and complement aliases: the value Func_PassagemValor gives, written
// into the statement because a routine's call per row costs more than the rest of the row.
QString valorPassagem(const char* P, const char* C)
{
    // The first placeholder is the ticket's alias and the second the complement's. Each term is
    // wrapped in IFNULL because a single null would make the whole sum null, which matters for
    // tickets without a complement row. The discounts come from a subquery, so several discount
    // rows do not multiply the ticket. A fare of 100.00, a service fee of 5.00 and a boarding fee
    // of 3.00 with discounts of 10.00 give 98.00.
    return QStringLiteral(
               "(IFNULL(%1.Tarifa, 0) + IFNULL(%2.IntermediacaoValor, 0) + IFNULL(%2.TaxaServicoValor, 0)"
               " + IFNULL(%1.Seguro, 0) + IFNULL(%1.Balsa, 0) + IFNULL(%1.Pedagio, 0) + IFNULL(%1.TaxaEmb, 0)"
               " - IFNULL((SELECT SUM(d.ValorDesconto) FROM RoDaz.DescontoItem d WHERE d.Empresa = %1.Codigo"
               " AND d.Modelo = TRIM(%1.Modelo) AND d.Serie = TRIM(%1.Serie) AND d.Bilhete = %1.Bilhete), 0))")
        .arg(QLatin1String(P), QLatin1String(C));
}

// clang-format off
const TColuna kColunas[] = {
    {"Passagem_Id", "Passagem.Id", "Passagem.Id"},
    {"Venda_Id", "Venda.Id", "Venda.Id"},
    {"ALP_Id", "Alp.Id", "NULL"},
    {"Codigo", "Passagem.Codigo", "EmpresaAgenciadora.Codigo"},
    {"Empresa", "COALESCE(NULLIF(TRIM(Passagem.Empresa), ''), EmpresaLinha.Codigo, EmpresaLinhaViagem.Codigo)",
     "EmpresaOperadora.Codigo"},
    {"EmpresaAgenciadora", "CONCAT(TRIM(Passagem.Codigo), ' - ', Agenciadora.Nome)",
     "CONCAT(TRIM(EmpresaAgenciadora.Codigo), ' - ', PessoaEmpresaAgenciadora.Nome)"},
    {"EmpresaOperadora",
     "COALESCE(CONCAT(NULLIF(TRIM(Passagem.Empresa), ''), ' - ', Operadora.Nome),"
     " CONCAT(EmpresaLinha.Codigo, ' - ', PessoaLinha.Nome), CONCAT(EmpresaLinhaViagem.Codigo, ' - ', PessoaLinhaViagem.Nome))",
     "CONCAT(EmpresaOperadora.Codigo, ' - ', Operadora.Nome)"},
    {"Identificador", "CONCAT('VIB-', VendaItemBPe.Id)", "Passagem.Localizador"},
    {"Modelo", "TRIM(Passagem.Modelo)", "TRIM(Passagem.Localizador)"},
    {"Serie", "TRIM(Passagem.Serie)", "Passagem.DistribusionBookingNumber"},
    {"Bilhete", "Passagem.Bilhete", "Rodoviario.NumeroBilhete"},
    {"TipoBilhete", "CONCAT(Passagem.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, ''))", "Gateway.Description"},
    {"CodAgExt", "Passagem.CodAgExt", "SeccAgencia.Codigo"},
    {"Emissor_Id", "Seccionamento.Id", "SeccAgencia.Id"},
    {"Emissor_Codigo", "Seccionamento.Codigo", "SeccAgencia.Codigo"},
    {"Emissor", "CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome)",
     "CONCAT(SeccAgencia.Codigo, ' - ', SeccAgencia.Nome)"},
    {"UF_Emissor", "UF.Sigla", "UFEmitente.Sigla"},
    {"CEEM_Descricao", "CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao)", "CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao)"},
    {"CodOrig", "Passagem.CodOrig", "SeccEmbarque.Codigo"},
    {"CodDes", "Passagem.CodDes", "SeccDesembarque.Codigo"},
    {"Viagem", "Passagem.Viagem", "DATE(Rodoviario.DataHoraPartida)"},
    {"HorPart", "Passagem.HorPart", "TIME(Rodoviario.DataHoraPartida)"},
    {"Linha_Codigo", "Passagem.CodLin", "''"},
    {"Linha_Descricao",
     "IF(LinhaPassagem.Id IS NULL, NULL, CONCAT(IFNULL(LinhaOrigem.Nome, ''), ' X ', IFNULL(LinhaDestino.Nome, '')))",
     "CONCAT(SeccEmbarque.Nome, ' x ', SeccDesembarque.Nome)"},
    {"NomePass", "Passagem.NomePass",
     "TRIM(CONCAT(IFNULL(TRIM(Utilizador.PrimeiroNome), ''), ' ', IFNULL(TRIM(Utilizador.UltimoNome), '')))"},
    {"ValorPassagem", "@VALOR",
     "IFNULL(Componente.Tarifa, 0) + IFNULL(Componente.Administracao, 0) + IFNULL(Componente.Servico, 0)"
     " + IFNULL(Componente.Pedagio, 0) + IFNULL(Componente.Embarque, 0)"},
    {"ValorAgenciadora", "IFNULL(Complemento.IntermediacaoValor, 0)",
     "IFNULL(Componente.Administracao, 0) + IFNULL(Componente.Servico, 0)"},
    {"ValorOperadora", "IFNULL(Passagem.Tarifa, 0)", "IFNULL(Componente.Tarifa, 0)"},
    {"TaxaEmb", "IFNULL(Passagem.TaxaEmb, 0)", "IFNULL(Componente.Embarque, 0)"},
    {"Pedagio", "IFNULL(Passagem.Pedagio, 0)", "IFNULL(Componente.Pedagio, 0)"},
    {"Seguro", "IFNULL(Passagem.Seguro, 0)", "0"},
    {"Balsa", "IFNULL(Passagem.Balsa, 0)", "0"},
    {"TaxaServicoValor", "IFNULL(Complemento.TaxaServicoValor, 0)", "0"},
    {"ICMSValor", "IFNULL(Complemento.ICMSValor, 0)", "0"},
    {"ICMSPercentagem", "IFNULL(Complemento.ICMSPercentagem, 0)", "0"},
    {"ValorTotalVenda", "@TOTAL",
     "(SELECT SUM(c.Valor) FROM KyPassagem.VendaItemGateway g JOIN KyPassagem.VendaItemComponente c"
     " ON c.VendaItem_Id = g.Id AND c.VendaItem_Tipo = 'VendaItemGateway'"
     " AND c.Tipo IN ('tariff', 'administrate_tax', 'service_charge', 'toll', 'boarding_fee')"
     " WHERE g.VendaId = Passagem.VendaId)"},
    {"VendaWebPortais", "IF(Venda.Tipo = 'Venda' AND Venda.Sistema = 'Portais', 1, 0)",
     "IF(Venda.Tipo = 'Venda' AND Venda.Sistema = 'Portais', 1, 0)"},
    {"ALPWebPortais", "IF(Alp.Tipo = 'Internet' AND Alp.Emissor = 'Portais', 1, 0)", "0"},
    {"CodigoEstabelecimento",
     "CASE WHEN Alp.Tipo = 'Internet' THEN (SELECT w.CodigoEstabelecimento FROM qbx.AlpTransacaoWeb w"
     " WHERE w.ALP_Id = Alp.Id AND w.Situacao = 'CON' ORDER BY w.Id LIMIT 1)"
     " ELSE COALESCE((SELECT t.Estabelecimento FROM qbx.AcertoTEF t WHERE t.Venda_Id = Venda.Id ORDER BY t.Id LIMIT 1),"
     " (SELECT t.Estabelecimento FROM qbx.AcertoTEF t WHERE t.Venda_Id = Alp.Id ORDER BY t.Id LIMIT 1)) END",
     "''"},
    {"CodigoLojaTEF",
     "(SELECT u.CodigoLojaTEF FROM qbx.UFTEF u WHERE u.Empresa_Id = EmpresaAgenciadora.Pessoa_Id AND u.UF_Id = UF.Id"
     " ORDER BY u.Id LIMIT 1)",
     "''"},
};
// clang-format on

// The agency's one CEEM: that of its lowest pole, so an agency of two poles lists each row once.
QString ceem(const char* Agencia)
{
    // The argument is the alias of the agency's table in the surrounding joins, so this text has
    // to follow the join that introduces that alias. Both joins in effect are outer: an agency
    // with no pole keeps its rows and shows no CEEM.
    return QStringLiteral(" LEFT JOIN qbx.CEEM ON CEEM.Id = (SELECT Polo.CEEM_Id FROM qbx.PoloSeccionamento"
                          " JOIN qbx.Polo ON Polo.Id = PoloSeccionamento.Polo_Id"
                          " WHERE PoloSeccionamento.Seccionamento_Id = %1.Id"
                          " ORDER BY PoloSeccionamento.Polo_Id LIMIT 1)")
        .arg(QLatin1String(Agencia));
}

// The joins of a legacy ticket "Passagem", its agency "Seccionamento" joined ON the condition.
QString juncoesPassagem(const QString& Agencia)
{
    // The joins are outer so that a ticket without a sale, complement, line or known agency still
    // gives a row. The operating company is reachable by three routes, the ticket's own company
    // code, the ticket's line and the line of its trip, and the shared columns take the first one
    // that gives a value. The agency condition is left to the caller because a sale, a refund and
    // a write-off each belong to a different agency.
    return QStringLiteral(R"(
          LEFT JOIN RoDaz.MVDQA50Complemento Complemento ON Complemento.MVDQA50_Id = Passagem.Id
          LEFT JOIN qbx.TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
          LEFT JOIN qbx.Seccionamento ON %1
          LEFT JOIN qbx.Localidade LocalidadeEmitente ON LocalidadeEmitente.Id = Seccionamento.Localidade_Id
          LEFT JOIN qbx.UF ON UF.Id = LocalidadeEmitente.UF_Id
          LEFT JOIN qbx.VendaItemBPe ON VendaItemBPe.MVDQA50_Id = Passagem.Id
          LEFT JOIN qbx.Venda ON Venda.Id = VendaItemBPe.Venda_Id
          LEFT JOIN qbx.AlpPassagemEmitida ON AlpPassagemEmitida.MVDQA50_Id = Passagem.Id
          LEFT JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id
          LEFT JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id
          LEFT JOIN qbx.PessoaEmpresa EmpresaAgenciadora ON EmpresaAgenciadora.Codigo = Passagem.Codigo
          LEFT JOIN qbx.Pessoa Agenciadora ON Agenciadora.Id = EmpresaAgenciadora.Pessoa_Id
          LEFT JOIN qbx.PessoaEmpresa EmpresaOperadora ON EmpresaOperadora.Codigo = Passagem.Empresa
          LEFT JOIN qbx.Pessoa Operadora ON Operadora.Id = EmpresaOperadora.Pessoa_Id
          LEFT JOIN qbx.Linha LinhaPassagem ON LinhaPassagem.Codigo = Passagem.CodLin
          LEFT JOIN qbx.Seccionamento LinhaOrigem ON LinhaOrigem.Id = LinhaPassagem.SeccionamentoOrigem_Id
          LEFT JOIN qbx.Seccionamento LinhaDestino ON LinhaDestino.Id = LinhaPassagem.SeccionamentoDestino_Id
          LEFT JOIN qbx.PessoaEmpresa EmpresaLinha ON EmpresaLinha.Pessoa_Id = LinhaPassagem.Pessoa_Id
          LEFT JOIN qbx.Pessoa PessoaLinha ON PessoaLinha.Id = LinhaPassagem.Pessoa_Id
          LEFT JOIN qbx.Viagem ViagemPassagem ON ViagemPassagem.Id = Complemento.Viagem_Id
          LEFT JOIN qbx.Horario HorarioPassagem ON HorarioPassagem.Id = ViagemPassagem.Horario_Id
          LEFT JOIN qbx.Linha LinhaViagem ON LinhaViagem.Id = HorarioPassagem.Linha_Id
          LEFT JOIN qbx.PessoaEmpresa EmpresaLinhaViagem ON EmpresaLinhaViagem.Pessoa_Id = LinhaViagem.Pessoa_Id
          LEFT JOIN qbx.Pessoa PessoaLinhaViagem ON PessoaLinhaViagem.Id = LinhaViagem.Pessoa_Id)")
               .arg(Agencia)
           + ceem("Seccionamento");
}

// The joins of an online item "Passagem": its gateway, sale, road leg, the sale's agency and the
// boarding and alighting sections inner, the rest outer; its components summed by kind.
QString juncoesGateway()
{
    // The components are summed in a derived table with one row per item before they are joined.
    // Joining the component rows directly would repeat the item once for each of its components
    // and inflate the statement. The type condition is needed there because VendaItem_Id is only
    // meaningful together with VendaItem_Tipo. An item with no components stays in, with nulls
    // that the column expressions turn into zeros.
    return QStringLiteral(R"(
          JOIN KyPassagem.Gateway ON Gateway.Id = Passagem.Gateway_Id
          JOIN qbx.Venda ON Venda.Id = Passagem.VendaId
          JOIN KyPassagem.VendaItemRodoviario Rodoviario ON Rodoviario.VendaItemGateway_Id = Passagem.Id
          JOIN KyPassagem.RodoviarioViagemItem ViagemItem ON ViagemItem.Id = Rodoviario.RodoviarioViagemItem_Id
          JOIN qbx.Seccionamento SeccAgencia ON SeccAgencia.Id = Venda.Seccionamento_Id
          JOIN qbx.Localidade LocalidadeEmitente ON LocalidadeEmitente.Id = SeccAgencia.Localidade_Id
          JOIN qbx.Seccionamento SeccEmbarque ON SeccEmbarque.Id = ViagemItem.Seccionamento_Id_Origem
          JOIN qbx.Localidade LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id
          JOIN qbx.UF UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id
          JOIN qbx.Seccionamento SeccDesembarque ON SeccDesembarque.Id = ViagemItem.Seccionamento_Id_Destino
          JOIN qbx.Localidade LocalidadeDesembarque ON LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id
          JOIN qbx.UF UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id
          LEFT JOIN qbx.UF UFEmitente ON UFEmitente.Id = LocalidadeEmitente.UF_Id
          LEFT JOIN KyPassagem.VendaItemUtilizador Utilizador ON Utilizador.VendaItemGatewayId = Passagem.Id
          LEFT JOIN (SELECT VendaItem_Id, SUM(IF(Tipo = 'tariff', Valor, 0)) AS Tarifa,
                            SUM(IF(Tipo = 'administrate_tax', Valor, 0)) AS Administracao,
                            SUM(IF(Tipo = 'service_charge', Valor, 0)) AS Servico,
                            SUM(IF(Tipo = 'toll', Valor, 0)) AS Pedagio,
                            SUM(IF(Tipo = 'boarding_fee', Valor, 0)) AS Embarque
                       FROM KyPassagem.VendaItemComponente
                      WHERE VendaItem_Tipo = 'VendaItemGateway'
                      GROUP BY VendaItem_Id) Componente ON Componente.VendaItem_Id = Passagem.Id
          LEFT JOIN qbx.Pessoa Operadora ON Operadora.Id = ViagemItem.Pessoa_Empresa_Id
          LEFT JOIN qbx.PessoaEmpresa EmpresaOperadora ON EmpresaOperadora.Pessoa_Id = Operadora.Id
          LEFT JOIN qbx.PessoaEmpresa EmpresaAgenciadora ON EmpresaAgenciadora.Pessoa_Id = SeccAgencia.Pessoa_Id_Emitente
          LEFT JOIN qbx.Pessoa PessoaEmpresaAgenciadora ON PessoaEmpresaAgenciadora.Id = SeccAgencia.Pessoa_Id_Emitente)")
           + ceem("SeccAgencia");
}

// The shared columns of one side, then the side's own ("expression AS name", in the same order on
// every side).
QString colunas(bool Gateway, const QStringList& Proprias)
{
    // The sale's voucher tickets, for the total its payments are spread over.
    static const QString total = QStringLiteral("(SELECT SUM%1 FROM qbx.VendaItemBPe vb JOIN RoDaz.MVDQA50 v"
                                                " ON v.Id = vb.MVDQA50_Id LEFT JOIN RoDaz.MVDQA50Complemento vc"
                                                " ON vc.MVDQA50_Id = v.Id WHERE vb.Venda_Id = Venda.Id"
                                                " AND TRIM(v.Modelo) = 'VOUCHER')")
                                     .arg(valorPassagem("v", "vc"));
    // Both sides walk the same table in the same order. A UNION pairs columns by position and
    // takes its names from the first SELECT, so a differing order would put values under the wrong
    // names without any error.
    QStringList r;
    for (const TColuna& c : kColunas) {
        QString e = QString::fromUtf8(Gateway ? c.Gateway : c.Passagem);
        // The two markers stand for texts built from valorPassagem, which cannot be written in a
        // constant table. The comparison is with the whole expression, so a marker inside a longer
        // expression would reach the database as it stands.
        if (e == QStringLiteral("@VALOR"))
            e = valorPassagem("Passagem", "Complemento");
        else if (e == QStringLiteral("@TOTAL"))
            e = total;
        r << QStringLiteral("%1 AS %2").arg(e, QLatin1String(c.Nome));
    }
    // The side's own columns go last, which keeps the shared ones at the same positions whatever
    // the caller adds. The caller has to pass lists of equal length and order to the sides of one
    // UNION.
    r << Proprias;
    return r.join(QStringLiteral(",\n               "));
}

// The letter is trimmed before it is compared. There is no ELSE, so a letter outside these five,
// or a null, gives a null description.
const char* const kSituacaoPassagem = "CASE TRIM(Passagem.SitBilh) WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA'"
                                      " WHEN 'D' THEN 'DEVOLVIDA' WHEN 'S' THEN 'SUBSTITUIDA' WHEN 'E' THEN 'EMITIDA'"
                                      " END";

// The credit-card instalments of the sale, as Func_VendaParcelas_CartaoCredito gives them.
const char* const kParcelasVenda = "(SELECT MAX(i.QtdParcela) FROM qbx.VendaPagamento p JOIN qbx.VendaPagamentoItem i"
                                   " ON i.VendaPagamento_Id = p.Id WHERE p.Venda_Id = Venda.Id"
                                   " AND p.Tipo = 'Cartão de crédito')";

// A sale confirmed and not cancelled, or none at all.
const char* const kVendaValida = "(Venda.Id IS NULL OR (Venda.Confirmada = 1 AND NOT EXISTS"
                                 " (SELECT 1 FROM qbx.VendaCancelamento vc WHERE vc.Venda_Id = Venda.Id)))";

// A cancellation registered on a later day than the sale and more than 30 minutes after it.
const char* const kCanceladaDepois = "DATE(Cancelamento.DataHoraRegistro) > Passagem.Venda"
                                     " AND Cancelamento.DataHoraRegistro"
                                     " > TIMESTAMP(Passagem.Venda, IFNULL(Passagem.Hora, '00:00:00'))"
                                     " + INTERVAL 30 MINUTE";

// The columns every outer select gives the same way.
const char* const kComunsExternas = R"(
       Consulta.Codigo, Consulta.Empresa, Consulta.EmpresaAgenciadora, Consulta.EmpresaOperadora,
       Consulta.Identificador, Consulta.Modelo, Consulta.Serie, Consulta.Bilhete, Consulta.Passagem_Id,
       Consulta.Venda_Id, Consulta.ALP_Id, Consulta.TipoBilhete,
       IF(Consulta.Empresa IS NULL, 0, Consulta.ICMSValor) AS ICMSValor,
       IF(Consulta.Empresa IS NULL, 0, Consulta.ICMSPercentagem) AS ICMSPercentagem,
       IFNULL(Consulta.Emissor, Consulta.CodAgExt) AS Emissor, Consulta.Emissor_Id, Consulta.Emissor_Codigo,
       Consulta.UF_Emissor, Consulta.CodigoEstabelecimento, Consulta.CodigoLojaTEF, Consulta.CEEM_Descricao,
       Consulta.TipoSituacao, Consulta.PassagemSituacao,
       LEFT(CONCAT(Consulta.CodOrig, ' - ', IFNULL((SELECT s.Nome FROM qbx.Seccionamento s
                                                     WHERE s.Codigo = Consulta.CodOrig), '')), 80) AS CodOrig,
       LEFT(CONCAT(Consulta.CodDes, ' - ', IFNULL((SELECT s.Nome FROM qbx.Seccionamento s
                                                    WHERE s.Codigo = Consulta.CodDes), '')), 80) AS CodDes,
       Consulta.Viagem, Consulta.HorPart, Consulta.Linha_Codigo, Consulta.Linha_Descricao, Consulta.NomePass,
       DATE(Consulta.DataMovimento) AS DataMovimento,
       ELT(WEEKDAY(Consulta.DataMovimento) + 1, 'Segunda', 'Terça', 'Quarta', 'Quinta', 'Sexta', 'Sábado',
           'Domingo') AS Passagem_DiaSemanaVenda,
       IFNULL(Consulta.ValorTotalVenda, Consulta.ValorPassagem) AS ValorTotalVenda,
       (SELECT GROUP_CONCAT(i.AutorizacaoCodigo ORDER BY i.Id) FROM qbx.VendaPagamento p
          JOIN qbx.VendaPagamentoItem i ON i.VendaPagamento_Id = p.Id WHERE p.Venda_Id = Consulta.Venda_Id)
           AS CodigoAutorizacao,
       (SELECT GROUP_CONCAT(i.ComprovanteNSU ORDER BY i.Id) FROM qbx.VendaPagamento p
          JOIN qbx.VendaPagamentoItem i ON i.VendaPagamento_Id = p.Id WHERE p.Venda_Id = Consulta.Venda_Id)
           AS ComprovanteNSU,
       (SELECT CASE GROUP_CONCAT(i.Gateway ORDER BY i.Id) WHEN 'paymentcielo' THEN 'Cielo'
                    WHEN 'paymentpaymee' THEN 'Paymee' ELSE GROUP_CONCAT(i.Gateway ORDER BY i.Id) END
          FROM qbx.VendaPagamento p
          JOIN qbx.VendaPagamentoItem i ON i.VendaPagamento_Id = p.Id WHERE p.Venda_Id = Consulta.Venda_Id) AS Gateway,
       (SELECT GROUP_CONCAT(i.Operadora ORDER BY i.Id) FROM qbx.VendaPagamento p
          JOIN qbx.VendaPagamentoItem i ON i.VendaPagamento_Id = p.Id WHERE p.Venda_Id = Consulta.Venda_Id)
           AS Operadora)";

// The agency conditions of the refunds, on the outer select.
QString filtroExterno(const TParametrosDemonstrativo& P, SqlBinds& Binds)
{
    // The refunds are filtered outside the UNION because its blocks find their agency in different
    // ways, yet all of them give it under the same Emissor_Codigo, Emissor_Id and UF_Emissor
    // names. One set of conditions then serves every block, with one set of binds.
    QStringList r;
    // The comparison is with the resolved company, which may have come from the line and not from
    // the ticket. A row whose company could not be resolved is null here and drops out once a
    // company is asked for.
    if (!P.Empresa.trimmed().isEmpty()) {
        r << QStringLiteral("Consulta.Empresa = :Empresa");
        Binds.push_back({"Empresa", P.Empresa.trimmed()});
    }
    const TParametrosMovimento& f = P.Filtro;
    // The same precedence as in the voucher filter: code, then list, then sector condition. The
    // dates are not handled here, since each block applies the period to a date of its own.
    if (!f.Agencia.trimmed().isEmpty()) {
        r << QStringLiteral("Consulta.Emissor_Codigo = :Agencia");
        Binds.push_back({"Agencia", f.Agencia.trimmed()});
    } else if (!f.Agencias.isEmpty()) {
        r << QStringLiteral("Consulta.Emissor_Id IN (%1)").arg(ListaInteiros(f.Agencias));
    } else if (!f.FiltroSetor.isEmpty()) {
        // The sector condition is written for a placeholder column and works on this query only
        // after that text is replaced by the outer alias. The text is copied first, as the
        // parameters are constant.
        r << QString(f.FiltroSetor).replace(QStringLiteral("<agency column>"), QStringLiteral("Consulta.Emissor_Id"));
    }
    if (!f.UF.trimmed().isEmpty()) {
        r << QStringLiteral("Consulta.UF_Emissor = :UF");
        Binds.push_back({"UF", f.UF.trimmed()});
    }
    // The leading AND fits the WHERE TRUE of the outer select, which is there so that an empty
    // filter still leaves a valid statement.
    return r.isEmpty() ? QString() : QStringLiteral(" AND ") + r.join(QStringLiteral(" AND "));
}

} // namespace

// Gives the list its voucher fields. Call it before CarregarVoucher, which looks these names up
// and only appends rows.
void CriarCamposVoucher(TKyClientDataSet& Lista)
{
    criarCampos(Lista, kCamposVoucher);
}

// The refund counterpart, to be called before CarregarReembolso. The two lists share many names
// but not all, so a list prepared for one load does not fit the other.
void CriarCamposReembolso(TKyClientDataSet& Lista)
{
    criarCampos(Lista, kCamposReembolso);
}

// Names the voucher fields that make sense as a total, which is the money fields without the ICMS
// percentage: adding 12% and 7% would say nothing. A money field added to the table has to be
// added here too if it is to be totalled.
const QStringList& CamposSomadosVoucher()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QStringList r = {QStringLiteral("ValorEmpresaAgenciadora"),
                                  QStringLiteral("ValorEmpresaOperadora"),
                                  QStringLiteral("TaxaEmb"),
                                  QStringLiteral("Pedagio"),
                                  QStringLiteral("Seguro"),
                                  QStringLiteral("Balsa"),
                                  QStringLiteral("TaxaServicoValor"),
                                  QStringLiteral("ValorPassagem"),
                                  QStringLiteral("ICMSValor"),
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
                                  QStringLiteral("DiferencaTotalBilheteRecebido")};
    return r;
}

// The refund fields fit for totalling. Besides the percentage it leaves out ValorMultaGateway,
// which repeats ValorMulta, and the four hidden SCD amounts.
const QStringList& CamposSomadosReembolso()
{
    static const QStringList r = {QStringLiteral("ValorEmpresaAgenciadora"),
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
                                  QStringLiteral("ValorSubstituicaoAntiga"),
                                  QStringLiteral("ValorSubstituicao"),
                                  QStringLiteral("ValorCancelado"),
                                  QStringLiteral("ValorDevolver"),
                                  QStringLiteral("ValorMulta"),
                                  QStringLiteral("ValorWebPortais"),
                                  QStringLiteral("DiferencaTotalBilheteDevolucaoMulta")};
    return r;
}

// Puts the voucher statement together from the inside out: one SELECT per side with its own agency
// and period filter, a UNION of them, and an outer select that adds what both sides work out
// alike. Binds are appended while the text is built, so the text and the binds of one call belong
// together and the list should be empty at the start.
QString ConsultaVoucher(const TParametrosDemonstrativo& P, SqlBinds& Binds)
{
    // These columns feed the substitution arithmetic of CarregarVoucher. Multa is 1 for the ticket
    // types 24 and 25, and for a ticket that is the principal of a link of type 9. The substituted
    // value is the ticket's own value for those two types, else the value of the first ticket
    // linked to it by type 3, else 0. The instalments come from the voucher's card records when
    // the ticket has an Alp, and otherwise from the sale.
    const QStringList propriasPassagem = {
        QStringLiteral("CASE WHEN Passagem.TipoBilh IN ('24', '25') OR EXISTS (SELECT 1 FROM qbx.PassagemVinculo v"
                       " WHERE v.Passagem_Id_Principal = Passagem.Id AND v.Tipo = 9) THEN 1 ELSE 0 END AS Multa"),
        QStringLiteral(
            "CASE WHEN Passagem.TipoBilh IN ('24', '25') THEN %1"
            " ELSE IFNULL((SELECT %2 FROM qbx.PassagemVinculo v JOIN RoDaz.MVDQA50 s ON s.Id = v.Passagem_Id_Principal"
            " LEFT JOIN RoDaz.MVDQA50Complemento sc ON sc.MVDQA50_Id = s.Id"
            " WHERE v.Passagem_Id_Vinculada = Passagem.Id AND v.Tipo = 3 ORDER BY v.Id LIMIT 1), 0)"
            " END AS ValorPassagemSubstituida")
            .arg(valorPassagem("Passagem", "Complemento"), valorPassagem("s", "sc")),
        // Func_VendaParcelas_CartaoCredito of the voucher, else of the sale.
        QStringLiteral(
            "IFNULL(IF(Alp.Id IS NOT NULL, (SELECT MAX(t.QtdParcela) FROM qbx.AlpAcertoTEF a JOIN qbx.AcertoTEF t"
            " ON t.Id = a.AcertoTEF_Id WHERE a.ALP_Id = Alp.Id AND IFNULL(t.TipoCartao, 0) <> 0), %1), 0)"
            " AS Parcelas")
            .arg(QLatin1String(kParcelasVenda)),
        QStringLiteral("Passagem.Venda AS DataMovimento"),
        QString::fromLatin1(kSituacaoPassagem) + QStringLiteral(" AS TipoSituacao"),
        QStringLiteral("TRIM(Passagem.SitBilh) AS PassagemSituacao"),
    };
    // The same names in the same order as the ticket side's list. With both of the first columns
    // at zero, an online item never gets a substitution amount in the loader.
    const QStringList propriasGateway = {
        QStringLiteral("0 AS Multa"),
        QStringLiteral("0 AS ValorPassagemSubstituida"),
        QStringLiteral("IFNULL(%1, 0) AS Parcelas").arg(QLatin1String(kParcelasVenda)),
        QStringLiteral("DATE(Passagem.DataHoraCriacao) AS DataMovimento"),
        QStringLiteral("'NORMAL' AS TipoSituacao"),
        QStringLiteral("'N' AS PassagemSituacao"),
    };

    // Each half is left out only for the other half's type, so a type that is neither Gateway nor
    // Tramela gets both. One of them is always present, and the FROM of the outer select is never
    // empty.
    QStringList metades;
    // A cancelled ticket still counts as sold when the cancellation came on a later day and more
    // than 30 minutes after the sale; the refund list then shows its reversal. Sold at 23:50 and
    // cancelled at 00:10, it is a day later but only 20 minutes on, so it is left out here.
    // Cancelled at 00:25, after 35 minutes, it stays. ConsultaReembolso uses the same condition,
    // and the two have to change together.
    if (P.Tipo != TTipoMovimento::Gateway)
        metades << QStringLiteral("SELECT %1\n          FROM RoDaz.MVDQA50 Passagem%2\n WHERE TRUE%3"
                                  " AND TRIM(Passagem.Modelo) = 'VOUCHER'"
                                  " AND (IFNULL(TRIM(Passagem.SitBilh), '') <> 'C' OR EXISTS (SELECT 1"
                                  " FROM qbx.PassagemCancelamento Cancelamento"
                                  " WHERE Cancelamento.MVDQA50_Id = Passagem.Id AND %4))"
                                  " AND %5")
                       .arg(colunas(false, propriasPassagem),
                            juncoesPassagem(QStringLiteral("Seccionamento.Codigo = Passagem.CodAgExt")),
                            FiltroPassagem(P.Filtro, Binds), QLatin1String(kCanceladaDepois),
                            QLatin1String(kVendaValida));
    // Refunded items stay in as well as confirmed ones, because the sale did take place and its
    // return is listed among the refunds. The status is tested with EXISTS, so an item with
    // several status rows is still listed once.
    if (P.Tipo != TTipoMovimento::Tramela)
        metades << QStringLiteral("SELECT %1\n          FROM KyPassagem.VendaItemGateway Passagem%2\n WHERE TRUE%3"
                                  " AND Venda.Confirmada = 1 AND EXISTS (SELECT 1 FROM KyPassagem.VendaItemStatus s"
                                  " WHERE s.VendaItem_Id = Passagem.Id AND s.VendaItem_Tipo = 'VendaItemGateway'"
                                  " AND s.Status IN ('confirmed', 'refunded'))")
                       .arg(colunas(true, propriasGateway), juncoesGateway(), FiltroGateway(P.Filtro, Binds));

    // The company is tested outside the UNION because it is a computed column: a WHERE cannot
    // refer to an alias of its own SELECT.
    QString empresa;
    if (!P.Empresa.trimmed().isEmpty()) {
        empresa = QStringLiteral(" AND Consulta.Empresa = :Empresa");
        Binds.push_back({"Empresa", P.Empresa.trimmed()});
    }
    // The sale's amount of each form comes whole (what Func_VendaValor_* give): the shares are worked
    // out from it in cents.
    QStringList formas;
    // Makes one subquery per payment form, each giving the sale's whole amount in that form. A
    // sale of three tickets paid with 90.00 in cash therefore shows 90.00 on each of the three
    // rows, and adding up the raw column would count it three times. The aliases have to match the
    // names CarregarVoucher reads. The form names are UTF-8 because two of them hold accents.
    for (const auto& [coluna, tipo] :
         {std::pair{"FormaDinheiro", "Dinheiro"}, std::pair{"FormaPIX", "PIX"},
          std::pair{"FormaCartaoCredito", "Cartão de crédito"}, std::pair{"FormaCartaoDebito", "Cartão de débito"},
          std::pair{"FormaCarteiraDigital", "Carteira digital"},
          std::pair{"FormaPagamentoPorLink", "Pagamento por link"}})
        formas << QStringLiteral("(SELECT SUM(p.Valor) FROM qbx.VendaPagamento p WHERE p.Venda_Id = Consulta.Venda_Id"
                                 " AND p.Tipo = '%1') AS %2")
                      .arg(QString::fromUtf8(tipo), QLatin1String(coluna));
    // All four texts go in with one arg call, which does not search inserted text for further
    // placeholders. The portal amount is the ticket's own value, rounded to cents, when the sale
    // or the voucher came from the portals and the sale's total is not zero. The order ends with
    // the sale and the ticket id, so the tickets of a sale come in the same order on each load and
    // the rounding remainder lands on the same ticket.
    return QStringLiteral(R"(SELECT %1,
       %4,
       IF((Consulta.VendaWebPortais = 1 OR Consulta.ALPWebPortais = 1)
          AND IFNULL(Consulta.ValorTotalVenda, Consulta.ValorPassagem) <> 0, ROUND(Consulta.ValorPassagem, 2), 0)
           AS ValorPassagemWebPortais,
       Consulta.Multa, Consulta.ValorPassagemSubstituida, Consulta.Parcelas, Consulta.ValorPassagem,
       Consulta.ValorAgenciadora, Consulta.ValorOperadora, Consulta.TaxaEmb, Consulta.Pedagio, Consulta.Seguro,
       Consulta.Balsa, Consulta.TaxaServicoValor
  FROM (%2) AS Consulta
 WHERE TRUE%3
 ORDER BY Consulta.CEEM_Descricao, Emissor, DataMovimento, Consulta.Venda_Id, Consulta.Passagem_Id)")
        .arg(QString::fromUtf8(kComunsExternas).trimmed(), metades.join(QStringLiteral("\n UNION\n")), empresa,
             formas.join(QStringLiteral(",\n       ")));
}

// Builds the refund statement from up to four blocks: refunds registered, SCD write-offs,
// cancelled vouchers and online cancellations. The blocks give the same columns, and the outer
// select decides from their Situacao which amounts count in which column. The agency, state and
// company conditions are applied there too.
QString ConsultaReembolso(const TParametrosDemonstrativo& P, SqlBinds& Binds)
{
    // The period is not optional here: both ends are bound without a test, and each block uses
    // them, so the caller has to supply two valid dates. The blocks share this one pair of binds.
    Binds.push_back({"DataRegistro_Inicial", TDateTime::fromQDate(P.Filtro.DataInicial), ftDate});
    Binds.push_back({"DataRegistro_Final", TDateTime::fromQDate(P.Filtro.DataFinal), ftDate});

    // Each block's own columns, in this order.
    struct TBloco {
        // Each member holds an SQL expression, not a value. The blocks fill them by position, so a
        // member added or moved here has to be added or moved in each initialiser below, or
        // expressions end up under another alias.
        QString Situacao, DataMovimento, ValorMulta, ViaAgencia, ViaFatura, DevolverTaxaEmb, Automatica, Seguro,
            Devolucao_Id, DataBaixa, TipoSituacao, PassagemSituacao;
    };
    // Turns a block into aliased columns in one fixed order. Since every block passes through
    // here, their own columns line up in the UNION.
    const auto proprias = [](const TBloco& b) {
        return QStringList{b.Situacao + QStringLiteral(" AS Situacao"),
                           b.DataMovimento + QStringLiteral(" AS DataMovimento"),
                           b.ValorMulta + QStringLiteral(" AS ValorMulta"),
                           b.ViaAgencia + QStringLiteral(" AS ValorRestituirViaAgencia"),
                           b.ViaFatura + QStringLiteral(" AS ValorRestituirViaFatura"),
                           b.DevolverTaxaEmb + QStringLiteral(" AS DevolverTaxaEmb"),
                           b.Automatica + QStringLiteral(" AS Automatica"),
                           b.Seguro + QStringLiteral(" AS ValorSeguroViagem"),
                           b.Devolucao_Id + QStringLiteral(" AS DevolucaoPassagem_Id"),
                           b.DataBaixa + QStringLiteral(" AS DataBaixaSCD"),
                           b.TipoSituacao + QStringLiteral(" AS TipoSituacao"),
                           b.PassagemSituacao + QStringLiteral(" AS PassagemSituacao")};
    };
    // The fare of the first ticket linked to this one by type 11, or 0 when there is none. The
    // outer select adds it to the ticket's value, because it is held on a ticket of its own.
    const QString seguro = QStringLiteral(
        "IFNULL((SELECT s.Tarifa FROM qbx.PassagemVinculo v JOIN RoDaz.MVDQA50 s ON s.Id = v.Passagem_Id_Vinculada"
        " WHERE v.Passagem_Id_Principal = Passagem.Id AND v.Tipo = 11 ORDER BY v.Id LIMIT 1), 0)");
    // The first write-off of the refund item, or null while it has none. LIMIT 1 keeps the
    // subquery to a single value even when an item has several write-offs.
    const QString baixa = QStringLiteral("(SELECT b.DataBaixa FROM qbx.DevolucaoPassagemBaixaSCD b"
                                         " WHERE b.DevolucaoPassagemItem_Id = Item.Id ORDER BY b.Id LIMIT 1)");
    const QString situacao = QString::fromLatin1(kSituacaoPassagem);
    // Serves two blocks that read the same refund at two moments. Only a refund whose status is
    // SCD takes the label passed in; any other keeps its own status. The label is what the outer
    // select later tests to tell issue from write-off.
    const auto devolucao = [&](const char* scd) {
        return TBloco{
            QStringLiteral("IF(Devolucao.Situacao = 'SCD', '%1', Devolucao.Situacao)").arg(QLatin1String(scd)),
            QStringLiteral("Devolucao.DataOperacao"),
            QStringLiteral("IFNULL(Devolucao.ValorMulta, 0)"),
            QStringLiteral("IFNULL(Item.ValorDinheiro, 0)"),
            QStringLiteral("IFNULL(Item.ValorCredito, 0)"),
            QStringLiteral("Devolucao.DevolverTaxaEmb"),
            QStringLiteral("Devolucao.Automatica"),
            seguro,
            QStringLiteral("Devolucao.Id"),
            baixa,
            situacao,
            QStringLiteral("TRIM(Passagem.SitBilh)")};
    };
    // A confirmed refund, neither pending nor cancelled, of a returned ticket.
    const QString condicoesDevolucao =
        QStringLiteral(" AND IFNULL(Devolucao.Situacao, '') <> 'Pendente' AND Devolucao.Confirmada = 1"
                       " AND TRIM(Passagem.SitBilh) = 'D' AND NOT EXISTS (SELECT 1 FROM qbx.DevolucaoPassagemCancel x"
                       " WHERE x.DevolucaoPassagem_Id = Devolucao.Id) AND ")
        + QLatin1String(kVendaValida);

    // The blocks are independent of each other: each brings its own date column, its own agency
    // and its own conditions, and they meet only in the UNION.
    QStringList blocos;
    if (P.Tipo != TTipoMovimento::Gateway) {
        // Refunds by the day they were registered, credited to the agency that issued the refund,
        // which need not be the one that sold the ticket.
        blocos << QStringLiteral(
                      "SELECT %1\n          FROM qbx.DevolucaoPassagemItem Item"
                      " JOIN qbx.DevolucaoPassagem Devolucao ON Devolucao.Id = Item.DevolucaoPassagem_Id"
                      " JOIN RoDaz.MVDQA50 Passagem ON Passagem.Id = Item.MVDQA50_Id%2\n"
                      " WHERE Devolucao.DataRegistro BETWEEN :DataRegistro_Inicial AND :DataRegistro_Final%3")
                      .arg(colunas(false, proprias(devolucao("SCD - Emitido"))),
                           juncoesPassagem(
                               QStringLiteral("Seccionamento.Id = Devolucao.Seccionamento_Id_AgenciaEmitente")),
                           condicoesDevolucao);
        // The same refunds by the day of their write-off, credited to the agency that wrote them
        // off. An SCD refund registered on the 30th and written off on the 5th shows as issued in
        // one month and as written off in the next. When the period covers both days it gives two
        // rows, which is why the outer select zeroes the ticket's amounts on the second.
        blocos << QStringLiteral("SELECT %1\n          FROM qbx.DevolucaoPassagemBaixaSCD Baixa"
                                 " JOIN qbx.DevolucaoPassagemItem Item ON Item.Id = Baixa.DevolucaoPassagemItem_Id"
                                 " JOIN qbx.DevolucaoPassagem Devolucao ON Devolucao.Id = Item.DevolucaoPassagem_Id"
                                 " JOIN RoDaz.MVDQA50 Passagem ON Passagem.Id = Item.MVDQA50_Id%2\n"
                                 " WHERE Baixa.DataBaixa BETWEEN :DataRegistro_Inicial AND :DataRegistro_Final%3")
                      .arg(colunas(false, proprias(devolucao("SCD - Baixado"))),
                           juncoesPassagem(QStringLiteral("Seccionamento.Id = Baixa.Seccionamento_Id")),
                           condicoesDevolucao);
        // A cancellation has no refund record, so the fine and both amounts given back are zero.
        // The boarding-fee flag is 1, which leaves the fee inside the ticket's value. Money shows
        // as returned for these rows only through the portal amount of the outer select.
        const TBloco cancelada{QStringLiteral("'Cancelada'"),
                               QStringLiteral("DATE(Cancelamento.DataHoraRegistro)"),
                               QStringLiteral("0"),
                               QStringLiteral("0"),
                               QStringLiteral("0"),
                               QStringLiteral("1"),
                               QStringLiteral("0"),
                               seguro,
                               QStringLiteral("0"),
                               QStringLiteral("NULL"),
                               situacao,
                               QStringLiteral("TRIM(Passagem.SitBilh)")};
        // The registration carries a time of day, so the period is tested as a half-open range:
        // for an end on the 31st, 23:59 of that day is in and 00:00 of the 1st is out. A BETWEEN
        // on the bare date would stop at the first instant of the 31st. Cancellations before the
        // fixed start day are not listed at all, and quick cancellations are left out just as they
        // are from the sales.
        blocos << QStringLiteral(
                      "SELECT %1\n          FROM RoDaz.MVDQA50 Passagem"
                      " JOIN qbx.PassagemCancelamento Cancelamento ON Cancelamento.MVDQA50_Id = Passagem.Id%2\n"
                      " WHERE Cancelamento.DataHoraRegistro >= :DataRegistro_Inicial"
                      " AND Cancelamento.DataHoraRegistro < DATE_ADD(:DataRegistro_Final, INTERVAL 1 DAY)"
                      " AND Cancelamento.DataHoraRegistro >= '2023-09-26'"
                      " AND TRIM(Passagem.Modelo) = 'VOUCHER' AND TRIM(Passagem.SitBilh) = 'C' AND %3 AND %4")
                      .arg(colunas(false, proprias(cancelada)),
                           juncoesPassagem(QStringLiteral("Seccionamento.Codigo = Passagem.CodAgExt")),
                           QLatin1String(kCanceladaDepois), QLatin1String(kVendaValida));
    }
    if (P.Tipo != TTipoMovimento::Tramela) {
        // Online cancellations carry the fine and the amounts on their own record. The situation
        // is fixed as a returned ticket, since an online item has no ticket letter to read. It has
        // no SCD stage, so the write-off date is null.
        const TBloco gateway{QStringLiteral("Cancelamento.Situacao"),
                             QStringLiteral("DATE(Cancelamento.DataHoraCriacao)"),
                             QStringLiteral("IFNULL(Cancelamento.ValorMulta, 0)"),
                             QStringLiteral("IFNULL(Cancelamento.ValorDinheiro, 0)"),
                             QStringLiteral("IFNULL(Cancelamento.ValorCredito, 0)"),
                             QStringLiteral("1"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("Cancelamento.Id"),
                             QStringLiteral("NULL"),
                             QStringLiteral("'DEVOLVIDA'"),
                             QStringLiteral("'D'")};
        // The period is half-open for the same reason as in the cancelled vouchers' block. An item
        // also needs a canceled or refunded status, so a cancellation record alone does not list
        // it, and a sale cancelled as a whole is left out.
        blocos << QStringLiteral(
                      "SELECT %1\n          FROM KyPassagem.VendaItemGatewayCancelamento Cancelamento"
                      " JOIN KyPassagem.VendaItemGateway Passagem ON Passagem.Id = Cancelamento.VendaItemGatewayId%2\n"
                      " WHERE Cancelamento.DataHoraCriacao >= :DataRegistro_Inicial"
                      " AND Cancelamento.DataHoraCriacao < DATE_ADD(:DataRegistro_Final, INTERVAL 1 DAY)"
                      " AND Venda.Confirmada = 1 AND NOT EXISTS (SELECT 1 FROM qbx.VendaCancelamento vc"
                      " WHERE vc.Venda_Id = Venda.Id) AND EXISTS (SELECT 1 FROM KyPassagem.VendaItemStatus s"
                      " WHERE s.VendaItem_Id = Passagem.Id AND s.VendaItem_Tipo = 'VendaItemGateway'"
                      " AND s.Status IN ('canceled', 'refunded'))")
                      .arg(colunas(true, proprias(gateway)), juncoesGateway());
    }

    // Two SQL tests that the outer select repeats in many columns, so they are written once. The
    // texts have to equal the labels passed to devolucao exactly, or an SCD row would be treated
    // as an ordinary refund.
    const QString emitido = QStringLiteral("Consulta.Situacao = 'SCD - Emitido'");
    const QString baixado = QStringLiteral("Consulta.Situacao = 'SCD - Baixado'");
    // An issued SCD counts the ticket but no money yet; its write-off counts the money but not the
    // ticket again. For a 100.00 ticket with a 20.00 fine and 80.00 due in cash, the issue row
    // shows 100.00, 20.00, cash 0 and DinheiroSCDEmitido 80.00. The write-off row shows 0, 0, cash
    // 80.00 and DinheiroSCDBaixado 80.00. When the boarding fee is not given back it leaves the
    // ticket's value: 100.00 with a fee of 5.00 becomes 95.00, and the fee column 0.
    return QStringLiteral(R"(SELECT %1,
       CASE WHEN Consulta.TipoSituacao = 'CANCELADA' THEN 'Cancelada'
            WHEN Consulta.Situacao LIKE 'SCD%' THEN Consulta.Situacao
            WHEN Consulta.Automatica = 1 THEN 'Substituição' ELSE 'Devolução' END AS Tipo,
       IF(%2, Consulta.ValorRestituirViaAgencia, 0) AS DinheiroSCDEmitido,
       IF(%2, Consulta.ValorRestituirViaFatura, 0) AS CreditoSCDEmitido,
       IF(%2, 0, Consulta.ValorRestituirViaAgencia) AS ValorPassagemDinheiro,
       IF(%2, 0, Consulta.ValorRestituirViaFatura) AS ValorPassagemCredito,
       0 AS ValorPassagemPIX, 0 AS ValorPassagemDebito, 0 AS ValorPassagemCarteiraDigital,
       0 AS ValorPassagemPagamentoPorLink, 0 AS SubstituicaoValorPago, 0 AS ValorPassagemCancelada, 0 AS Parcelas,
       IF(%3, 0, Consulta.ValorMulta) AS ValorMulta,
       IF(%3, 0, Consulta.ValorPassagem + Consulta.ValorSeguroViagem
                 - IF(Consulta.DevolverTaxaEmb = 0, Consulta.TaxaEmb, 0)) AS ValorPassagem,
       IF(%3, 0, Consulta.ValorAgenciadora) AS ValorAgenciadora,
       IF(%3, 0, Consulta.ValorOperadora) AS ValorOperadora,
       IF(%3, 0, Consulta.Pedagio) AS Pedagio,
       IF(%3, 0, Consulta.Seguro) AS Seguro,
       IF(%3, 0, Consulta.Balsa) AS Balsa,
       IF(%3, 0, Consulta.TaxaServicoValor) AS TaxaServicoValor,
       IF(%3, 0, IF(Consulta.DevolverTaxaEmb = 1, Consulta.TaxaEmb, 0)) AS TaxaEmb,
       IF(Consulta.PassagemSituacao = 'C' AND (Consulta.VendaWebPortais = 1 OR Consulta.ALPWebPortais = 1)
          AND IFNULL(Consulta.ValorTotalVenda, Consulta.ValorPassagem) <> 0, ROUND(Consulta.ValorPassagem, 2), 0)
           AS ValorPassagemWebPortais,
       IF(%3, Consulta.ValorRestituirViaAgencia, 0) AS DinheiroSCDBaixado,
       IF(%3, Consulta.ValorRestituirViaFatura, 0) AS CreditoSCDBaixado
  FROM (%4) AS Consulta
 WHERE TRUE%5)")
        .arg(QString::fromUtf8(kComunsExternas).trimmed(), emitido, baixado, blocos.join(QStringLiteral("\n UNION\n")),
             filtroExterno(P, Binds));
}

// Loads in two passes over one open query: the first collects each ticket with its sale's payments
// and works out the shares, the second writes the rows. One pass would not do, because a ticket's
// share depends on the other tickets of its sale, which may come later. New rows go after those
// already in the list.
void CarregarVoucher(SqlConnection& Conexao, const TParametrosDemonstrativo& P, TKyClientDataSet& Lista,
                     const TAcompanharCarga& Acompanhar)
{
    SqlBinds binds;
    const QString sql = ConsultaVoucher(P, binds);
    auto q = KyOpenQuery(Conexao, sql, binds);
    // Nothing is looked up or appended for an empty answer, and the list stays as it was.
    if (q->IsEmpty())
        return;

    // The shares first, over the whole answer: a sale's last ticket takes what rounding left.
    static const char* const formas[kFormasRateio] = {"FormaDinheiro",        "FormaPIX",
                                                      "FormaCartaoCredito",   "FormaCartaoDebito",
                                                      "FormaCarteiraDigital", "FormaPagamentoPorLink"};
    std::vector<TItemRateio> itens;
    itens.reserve(std::size_t(q->RecordCount()));
    // Counts down from zero to give each ticket without a sale an id of its own: the first gets
    // -1, the second -2. Were they all given the same id, the sharing would treat them as one
    // sale. Negative numbers keep clear of the ids that come from the database.
    int semVenda = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        TItemRateio i;
        const Field& venda = q->FieldByName("Venda_Id");
        // A ticket with no sale shares nothing with another.
        i.Venda_Id = venda.IsNull() ? --semVenda : venda.AsInteger();
        i.ValorPassagem = dinheiro(*q, "ValorPassagem");
        // Never null for a ticket that has a value: the query puts the ticket's own value here
        // when the sale has no total, so such a ticket stands for its whole sale.
        i.ValorTotalVenda = dinheiro(*q, "ValorTotalVenda");
        for (int f = 0; f < kFormasRateio; ++f) {
            // The position in this array is the form's identity from here on: the shares come back
            // by the same index and go to the field at that index in campos. The two arrays have
            // to keep the same order.
            const Field& forma = q->FieldByName(QLatin1String(formas[f]));
            if (!forma.IsNull())
                i.Formas[std::size_t(f)] = forma.AsCurrency();
        }
        itens.push_back(i);
    }
    // The result is read by row number below, so the items must be in query order with none
    // skipped.
    const std::vector<TParcelasFormas> parcelas = RatearPagamentos(itens);

    // The list's fields for the forms, in the order of formas above. Swapping two names in only
    // one of the arrays would show one payment form under another's heading.
    static const char* const campos[kFormasRateio] = {"ValorDinheiro",        "ValorPIX",
                                                      "ValorCartaoCredito",   "ValorCartaoDebito",
                                                      "ValorCarteiraDigital", "ValorPagamentoPorLink"};
    // The lookups are made once, outside the row loop. The references below likewise follow the
    // list's current row.
    const std::vector<TCopia> copia = copias(Lista, *q, kCamposVoucher);
    Field& tipo = Lista.FieldByName("Tipo");
    Field* formasCampos[kFormasRateio];
    for (int f = 0; f < kFormasRateio; ++f)
        formasCampos[f] = &Lista.FieldByName(QLatin1String(campos[f]));
    Field& substituicaoAntiga = Lista.FieldByName("ValorSubstituicaoAntiga");
    Field& substituicao = Lista.FieldByName("ValorSubstituicao");
    Field& recebido = Lista.FieldByName("ValorTotalRecebido");
    Field& diferenca = Lista.FieldByName("DiferencaTotalBilheteRecebido");

    // A named object, so that it lives until the function is left; an unnamed one would be gone at
    // the end of this statement and guard nothing during the loop.
    DisabledControls quieto(Lista);
    // Counts rows along with the query and indexes the shares. It has to advance once per record,
    // which is why it sits in the loop header.
    std::size_t n = 0;
    for (q->First(); !q->Eof(); q->Next(), ++n) {
        // The callback is optional. It runs before the row is opened and outside the try, so an
        // exception thrown by it leaves unwrapped, with no half-filled row; rows already posted
        // remain.
        if (Acompanhar)
            Acompanhar();
        try {
            Lista.Append();
            tipo.setAsString(QStringLiteral("Venda"));
            // The plain copy comes before the computed fields. It also fills ValorWebPortais, the
            // amount that opens the sum of payments below.
            copiar(copia);
            // What was paid for this ticket: its portal amount plus its share of each form.
            // Substitution is not part of it and is added further down.
            Currency pagos = dinheiro(*q, "ValorPassagemWebPortais");
            for (int f = 0; f < kFormasRateio; ++f) {
                formasCampos[f]->setAsCurrency(parcelas[n][std::size_t(f)]);
                pagos += parcelas[n][std::size_t(f)];
            }
            const Currency valor = dinheiro(*q, "ValorPassagem");
            const Currency substituida = dinheiro(*q, "ValorPassagemSubstituida");
            const bool multa = q->FieldByName("Multa").AsInteger() != 0;
            // The part covered by a substituted ticket. Take a ticket of 100.00 with 30.00 paid.
            // With nothing substituted it is 0. A substituted value of 60.00 counts as 60.00, and
            // one of 120.00 is capped at 100.00. When Multa is set, both cases give 70.00, the
            // part not yet paid, so the ticket comes out even.
            Currency s;
            if (substituida.raw() == 0)
                s = Currency();
            else if (substituida > valor)
                s = multa ? valor - pagos : valor;
            else
                s = multa ? valor - pagos : substituida;
            // The hidden older figure is simply value less payments, and it is filled whether or
            // not a ticket was substituted. It takes no part in the total received.
            substituicaoAntiga.setAsCurrency(valor - pagos);
            substituicao.setAsCurrency(s);
            const Currency total = pagos + s;
            recebido.setAsCurrency(total);
            // A ticket for which nothing was received shows no difference, not its full value as a
            // shortfall. Otherwise 30.00 paid plus 60.00 substituted on a 100.00 ticket gives
            // -10.00, and with 100.00 substituted it gives 30.00.
            diferenca.setAsCurrency(total.raw() <= 0 ? Currency() : total - valor);
            Lista.Post();
        } catch (const EAbort&) {
            // An abort goes on unchanged so that the caller can still tell it from an error. This
            // handler has to stand before the general one, which would otherwise wrap it in a
            // message.
            throw;
        } catch (const Exception& e) {
            // Drops the row being filled before the error leaves, so that the list is not left in
            // the middle of an insert. The rows posted earlier stay.
            Lista.Cancel();
            throw Exception(QStringLiteral("Problemas ao inserir dados: ") + e.message());
        }
    }
}

// Loads in a single pass, as each refund row already carries its own amounts and nothing is spread
// over a sale. Errors from the query or the list leave here without the prefix CarregarVoucher
// adds.
void CarregarReembolso(SqlConnection& Conexao, const TParametrosDemonstrativo& P, TKyClientDataSet& Lista,
                       const TAcompanharCarga& Acompanhar)
{
    SqlBinds binds;
    const QString sql = ConsultaReembolso(P, binds);
    auto q = KyOpenQuery(Conexao, sql, binds);
    if (q->IsEmpty())
        return;
    const std::vector<TCopia> copia = copias(Lista, *q, kCamposReembolso);
    Field& devolver = Lista.FieldByName("ValorDevolver");
    Field& diferenca = Lista.FieldByName("DiferencaTotalBilheteDevolucaoMulta");
    DisabledControls quieto(Lista);
    for (q->First(); !q->Eof(); q->Next()) {
        if (Acompanhar)
            Acompanhar();
        Lista.Append();
        copiar(copia);
        // The money actually returned on this row: portal, cash and card or invoice credit. An SCD
        // that was only issued has zero in all three columns, so it adds nothing until its
        // write-off.
        const Currency total = dinheiro(*q, "ValorPassagemWebPortais") + dinheiro(*q, "ValorPassagemDinheiro")
                               + dinheiro(*q, "ValorPassagemCredito");
        devolver.setAsCurrency(total);
        const QString tipo = q->FieldByName("Tipo").AsString();
        // Stays zero for the SCD rows and for substitutions. The two SCD rows each hold only one
        // side of the refund, the ticket or the money, so a difference on either would always look
        // like an error.
        Currency d;
        if (tipo == QStringLiteral("Cancelada") || tipo == QStringLiteral("Devolução")) {
            // What was returned and what was kept as a fine should make up the ticket's value:
            // 80.00 returned plus a 20.00 fine less 100.00 gives 0. A negative result means less
            // was accounted for than the ticket was worth.
            d = total + dinheiro(*q, "ValorMulta") - dinheiro(*q, "ValorPassagem");
            // The value of an online item includes the agency's part, which is added back here, so
            // the row comes out even when that part was not returned. With 70.00 returned, a 20.00
            // fine and 10.00 of agency value on a 100.00 item, -10.00 becomes 0. The test is on
            // the gateway's description, which has to be exactly this text.
            if (q->FieldByName("TipoBilhete").AsString() == QStringLiteral("GATEWAY"))
                d += dinheiro(*q, "ValorAgenciadora");
        }
        diferenca.setAsCurrency(d);
        Lista.Post();
    }
}

} // namespace demonstrativo
