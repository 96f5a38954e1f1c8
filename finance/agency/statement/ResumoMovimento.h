#pragma once

// The later lists of the financial movement statement without widgets: the vouchers and refunds
// in one list (the refunds' fare parts negated, their paid-back amounts in columns of their own),
// the confirmed occurrences of the period, the summary per agency built from those three lists,
// the payment-form summary, and the cash closing's figures (billing and payment forms from the
// summary, the commission and the partner settlement each from one aggregate query).

#include "Currency.h"
#include "MovimentoFinanceiro.h"

#include <QString>
#include <optional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

namespace demonstrativo {

// ---- The grouped list: every voucher, then every refund, in their lists' order.
void CriarCamposAgrupado(TKyClientDataSet& Lista);
const QStringList& CamposSomadosAgrupado();
void CarregarAgrupado(TKyClientDataSet& Voucher, TKyClientDataSet& Reembolso, TKyClientDataSet& Agrupado,
                      const TAcompanharCarga& Acompanhar = {});

// ---- The occurrences: confirmed movements of the period, company, agencies and state.
void CriarCamposOcorrencia(TKyClientDataSet& Lista);
QString ConsultaOcorrencia(const TParametrosDemonstrativo& P, SqlBinds& Binds);
void CarregarOcorrencia(SqlConnection& Conexao, const TParametrosDemonstrativo& P, TKyClientDataSet& Lista,
                        const TAcompanharCarga& Acompanhar = {});

// ---- The summary: one row per agency (its code, compared without case, is its key), in the
// order of the vouchers, then of the agencies with refunds only, then with occurrences only.
void CriarCamposResumo(TKyClientDataSet& Lista);
const QStringList& CamposSomadosResumo();
void CarregarResumo(TKyClientDataSet& Voucher, TKyClientDataSet& Reembolso, TKyClientDataSet& Ocorrencia,
                    TKyClientDataSet& Resumo, const TAcompanharCarga& Acompanhar = {});
// The agency key of an "Emissor" text ("0002 - CENTRO"): its code, folded to one case.
QString ChaveAgencia(const QString& Emissor);

struct TLinhaValor {
    int Ordem = 0;
    QString Nome;
    std::optional<Currency> Valor; // none on the blank rows
};

// The fifteen rows of "Resumo das formas de pagamentos", over the vouchers and the summary.
std::vector<TLinhaValor> ResumoFormasPagamento(TKyClientDataSet& Voucher, TKyClientDataSet& Resumo);
// The list the dialog shows: FormaPagamento, Valor and Ordem (hidden), ordered by Ordem.
void PreencherFormasPagamento(const std::vector<TLinhaValor>& Linhas, TKyClientDataSet& Lista);

// ---- The cash closing.
struct TFechamentoCaixa {
    std::vector<TLinhaValor> Faturamento;    // seven rows
    std::vector<TLinhaValor> FormaPagamento; // ten rows, and the two gateway rows when not 0
    Currency Diferenca;                      // the sum of DiferencaBilhetePago
};
TFechamentoCaixa CalcularFechamentoCaixa(TKyClientDataSet& Resumo);

struct TComissaoPeriodo {
    Currency Total;
    Currency Pago;
    Currency Internet;
};
// The commission movements of the period; a movement's payments are summed before the join so it
// counts once, and an internet agency is one with an API key (the key itself is never read).
TComissaoPeriodo ConsultarComissao(SqlConnection& Conexao, const TParametrosDemonstrativo& P);
// "Acerto": the partner closings' lines of the period, of agencies with a partner code; a line's own
// positive carried balance counts per line, the closing's carried balance once per closing.
Currency ConsultarAcerto(SqlConnection& Conexao, const TParametrosDemonstrativo& P);

// The lists of the cash closing: Nome (captioned as given), Valor, Ordem (hidden), by Ordem.
void CriarCamposFechamento(TKyClientDataSet& Lista, const char* Titulo);
void PreencherFechamento(const std::vector<TLinhaValor>& Linhas, TKyClientDataSet& Lista);
// "Total", "Agências internet" and "Agências terceirizadas".
std::vector<TLinhaValor> LinhasComissao(const TComissaoPeriodo& C);

} // namespace demonstrativo
