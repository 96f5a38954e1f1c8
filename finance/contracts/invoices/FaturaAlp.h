#pragma once

// The invoice of requisitioned vouchers (ALP), apart from its screen: its vouchers as items, its
// totals by the voucher value rule (the database's Func_AlpValor) with the contract's percentages,
// agency fee, commission and retention, the client's credits from refunded or substituted tickets,
// the generation from a list of vouchers, and its approval. Cancellation and back to pending are
// those of every invoice (Faturas.h). Each write runs in one transaction (the caller's when one is
// open) with its checks under a lock inside it.

#include "Currency.h"

#include "KyZQuery.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class SqlConnection;

inline const QString SMsgAlpJaInclusa = QStringLiteral("ALP já inclusa neste faturamento.");
inline const QString SMsgAlpJaFaturada = QStringLiteral("Alp Nº %s já faturada.");
inline const QString SMsgAlpNaoRegistrada = QStringLiteral("ALP já faturada ou não registrada no sistema: %s");
inline const QString SMsgFaturaNegativa = QStringLiteral("Não é possível confirmar uma fatura com o valor negativo");
inline const QString SMsgCreditoAplicado = QStringLiteral("O crédito %s já foi aplicado em outra fatura.");
inline const QString STipoRetencaoBruto = QStringLiteral("Total bruto");

// The value of the voucher whose id the SQL expression gives, by the one rule of the database.
QString SqlValorAlp(const QString& Alp_Id);

// Commission and the amount to retain by the contract's terms (the screen and the print).
struct TRetencaoFatura {
    Currency Comissao;
    Currency TotalReter;
};
TRetencaoFatura CalcularRetencaoFatura(Currency SubTotal, Currency TaxaEmbarque, Currency Seguro,
                                       Currency PercentualComissao, Currency PercentualRetencao,
                                       const QString& TipoCalculoRetencao, bool DeduzirComissao);

struct TTotaisFaturaAlp {
    bool TemItens = false;
    int Cliente_Id = 0;
    // The vouchers' values, exact; and each rounded to cents (the stored total's base).
    Currency SubTotal;
    Currency SubTotalArredondado;
    Currency TaxaEmbarque;
    Currency Seguro;
    int QtdPassagens = 0;
    // The credits tied to the invoice.
    Currency CreditoVinculado;
    // The contract's percentages of type "Fatura" (else 0) and its fee per ticket.
    Currency Acrescimo;
    Currency Desconto;
    Currency TaxaAgenciamento;
    Currency Agenciamento;
    TRetencaoFatura Retencao;
    // The invoice's total with the credit given.
    Currency Total;
};
// The totals of the invoice with Credito (the credit shown on the screen) taken off.
TTotaisFaturaAlp CalcularTotaisFaturaAlp(SqlConnection& Conexao, int Fatura_Id, Currency Credito);
// Writes the total with that credit when the invoice is pending and has items (one without, or
// approved or cancelled, keeps its own).
TTotaisFaturaAlp AtualizarValorFaturaAlp(SqlConnection& Conexao, int Fatura_Id, Currency Credito);

struct TCreditoFaturaAlp {
    int Id = 0;
    Currency Valor;
};
Currency SomaCreditos(const QList<TCreditoFaturaAlp>& Creditos);
// The client's free credits as the finance routine offers them for an invoice of that value.
QList<TCreditoFaturaAlp> OferecerCreditos(SqlConnection& Conexao, int Cliente_Id, Currency SubTotal);
// The credits of the list and those tied to the invoice freed; refused on an approved invoice.
void DesvincularCreditos(SqlConnection& Conexao, int Fatura_Id, const QList<TCreditoFaturaAlp>& Creditos);

// The checks of a voucher going on the pending invoice (as its item Item_Id, 0 for a new one),
// under locks in the caller's transaction: refused when already on it, and when it is no
// confirmed requisitioned voucher of the invoice's contract free of approved invoices.
void VerificarAlpFatura(SqlConnection& Conexao, int Fatura_Id, int Alp_Id, int Item_Id = 0);
// The voucher appended to the pending invoice after those checks.
void IncluirAlpFatura(SqlConnection& Conexao, int Fatura_Id, int Alp_Id);

// "Pendente" → "Aprovada": a total not negative, items all of the invoice's contract and none on
// another invoice not cancelled, the titles adding up to the total (both to 2 decimals), the
// titles active, each offered credit taken (a credit taken meanwhile stops it all), the moment and
// the user. The ids of the invoice's active titles, for the hand-over after the commit.
QList<int> AprovarFaturaAlp(SqlConnection& Conexao, int Fatura_Id, int Usuario_Id,
                            const QList<TCreditoFaturaAlp>& Creditos);

struct TFaturaAlpGerada {
    int Fatura_Id = 0;
    QList<TCreditoFaturaAlp> Creditos;
};
// A pending invoice of the contract numbered in its type, with the vouchers as items, the
// client's free credits offered and its total, and one inactive title per instalment of the
// contract's payment plan, all in one transaction: a voucher refused leaves nothing.
TFaturaAlpGerada GerarFaturaAlp(SqlConnection& Conexao, int Contrato_Id, const QList<int>& Alps);

// What the parameters of the vouchers to invoice give; an empty code or a 0 id does not filter.
struct TFiltroAlpAFaturar {
    int Contrato_Id = 0;
    QString Agencia_Codigo;
    QDate Inicial;
    QDate Final;
    QString FiltroExtra = QStringLiteral("Todas"); // "Todas", "A faturar" or "Faturadas"
    QString TipoCliente = QStringLiteral("Todos"); // "Todos", "Público" or "Não público"
};
// The confirmed requisitioned vouchers with a number operated in the period and never refunded,
// by number: Id, AgenciaEmitente_Codigo, AgenciaEmitente_Nome, Alp_Numero, DataOperacao,
// Pessoa_Id_Cliente, Cliente_Nome, Cliente_Publico ("Sim"/"Não"), Alp_Total (the voucher value),
// Requisicao_Numero, FaturadaPorAlp and FaturadaPorBilhete (1 or 0, approved invoices only),
// Contrato_Numero, Contrato_Id, TipoDocumento_Id, PlanoPagto_Id and RequisitadaFatura_Id (the
// invoice of its first item, any situation).
std::unique_ptr<TKyZReadOnlyQuery> AbrirAlpsAFaturar(SqlConnection& Conexao, const TFiltroAlpAFaturar& Filtro);

struct TAlpMarcada {
    int Alp_Id = 0;
    QString Alp_Numero;
    int Contrato_Id = 0;
    QString Contrato_Numero;
    bool FaturadaPorAlp = false;
};
inline const QString SMsgSelecioneAlp = QStringLiteral("Favor selecionar pelo menos uma alp para faturamento.");
inline const QString SMsgAlpContratosDiferentes =
    QStringLiteral("Não é possível gerar fatura de contratos diferentes.");
// The marked vouchers checked in their order (one already on an approved invoice, one of another
// contract than the first, none marked); their contract's id.
int VerificarAlpsMarcadas(const QList<TAlpMarcada>& Marcadas);
