#pragma once

// The invoice's rules, apart from its screens: the value of its requisitions and its total, its
// number within its contract type, the default number of its titles, the pending check, the
// requisitions it may hold, and the life cycle (approval, cancellation, back to pending, delete).
// Each write runs in one transaction (the caller's when one is open) with its checks reading the
// invoice under a lock; the transitions give back the ids of the titles they touched, which the
// caller hands to the finance system once the transaction has committed.

#include "Currency.h"

#include <QList>
#include <QString>

#include <cstdint>

class SqlConnection;

inline const QString SFaturaPendente = QStringLiteral("Pendente");
inline const QString SFaturaAprovada = QStringLiteral("Aprovada");
inline const QString SFaturaCancelada = QStringLiteral("Cancelada");

inline const QString SMsgFaturaJaCancelada = QStringLiteral("Este registro já foi cancelado.");
inline const QString SMsgFaturaJaConfirmada = QStringLiteral("Este registro já foi confirmado.");
inline const QString SMsgFaturaNaoConfirmada = QStringLiteral("Este registro não foi confirmado.");
inline const QString SMsgFaturaAindaPendente = QStringLiteral("Este registro ainda está pendente.");
inline const QString SMsgFaturaSemItens = QStringLiteral("Este registro não possui itens.");
inline const QString SMsgRequisicoesCanceladas =
    QStringLiteral("Não é possivel aprovar fatura com requisições canceladas.");
inline const QString SMsgRequisicoesOutroContrato =
    QStringLiteral("Não é possível aprovar fatura com requisições de outro contrato.");
inline const QString SMsgTotalParcelasFatura =
    QStringLiteral("O total das parcelas à receber deve ser igual ao valor da fatura");
inline const QString SMsgTitulosPagos =
    QStringLiteral("Foram encontrados registros de pagamento para os títulos \ra receber referentes a este "
                   "documento!\r\rOperação indisponível!");
inline const QString SMsgBoletoEnviado =
    QStringLiteral("Operação não permitida!\rBoleto bancário já enviado via remessa para o banco.\r\rRealize o "
                   "cancelamento e gere um novo contrato ou fatura.");
inline const QString SMsgRequisicaoFaturada = QStringLiteral("Requisição: %s já faturada");

// The value of the requisition of that table alias, as an expression over its id: its items,
// else its requisitioned tickets in situation "Normal", else the paid value of the BP-e tickets of
// its confirmed sales, else its confirmed online sale components, else 0.
QString SqlValorRequisicao(const QString& Requisicao);
// The value of a requisition without items, as an expression over its id (a column or a marker):
// its requisitioned tickets in situation "Normal", else the paid value of the BP-e tickets of its
// confirmed sales, else its confirmed online sale components, else 0.
QString SqlValorRequisicaoSemItens(const QString& Requisicao_Id);
// The statement of the value of each requisition whose id the subquery Requisicoes selects (a
// SELECT of one column of ids; its markers bound by the caller): Requisicao_Id, Contrato_Id,
// Valor (its items, else its requisitioned tickets in situation "Normal", else the paid value of
// the BP-e tickets of its confirmed sales, else its confirmed online sale components, else 0) and
// Taxa (the agency fee of its own contract per unit of its items; 0 without items).
QString SqlValoresRequisicoes(const QString& Requisicoes);

struct TTotaisFatura {
    // The values of its requisitions.
    Currency SubTotal;
    // With the fee and the percentages of type "Fatura", rounded to 2 decimals.
    Currency Total;
    // Invoiced from requisitioned vouchers: its total is theirs and is never recomputed.
    bool Voucher = false;
};
TTotaisFatura CalcularTotaisFatura(SqlConnection& Conexao, int Fatura_Id);
// Writes the total into the invoice (an invoice of vouchers keeps its own); the totals.
TTotaisFatura RecalcularTotalFatura(SqlConnection& Conexao, int Fatura_Id);

// Numbers the stored invoice within its contract's type: the highest number of the type plus one
// (1 for the first), under the type's numbering lock in the caller's transaction (or one of its
// own), unique within the type. Returns the number.
std::int64_t NumerarFatura(SqlConnection& Conexao, int Fatura_Id);
// The position of the contract's type, a point and the invoice's number ("2.15").
QString NumeroPadraoFatura(SqlConnection& Conexao, int Fatura_Id);

// The stored situation (empty for no invoice); with Bloquear, locked until the transaction ends.
QString SituacaoFatura(SqlConnection& Conexao, int Fatura_Id, bool Bloquear = false);
// "Cancelada" and "Aprovada" (letter case ignored) raise their messages.
void VerificarFaturaPendente(const QString& Situacao);

// A requisition is on one invoice at most that is not cancelled (the invoice Fatura_Id itself
// aside); raises "Requisição: <id> - <manual number> já faturada". Reads it under a lock.
void VerificarRequisicaoLivre(SqlConnection& Conexao, int Requisicao_Id, int Fatura_Id);
// The invoice's titles follow its contract: the contract, its client and its responsible section.
void AtribuirContratoTitulos(SqlConnection& Conexao, int Fatura_Id, int Contrato_Id);
// The situation of one requisition of the invoice (Requisicao_Id), or of all of them (0),
// "Cancelada", or "Normal" when restoring; refused once the invoice is approved or cancelled.
void DefinirSituacaoRequisicoes(SqlConnection& Conexao, int Fatura_Id, int Requisicao_Id, bool Restaurar);

// "Pendente" → "Aprovada": the items' checks, the titles adding up to the total (both to 2
// decimals), the titles active, the moment and the user; the ids of the invoice's active titles.
QList<int> AprovarFatura(SqlConnection& Conexao, int Fatura_Id, int Usuario_Id);
// The checks of a cancellation on the stored invoice, raised before the reason and the password
// are asked (and again under the lock by CancelarFatura).
void VerificarCancelarFatura(SqlConnection& Conexao, int Fatura_Id);
// "Aprovada" → "Cancelada" with its cancellation row: refused with paid titles; the ids of the
// titles it deactivated.
QList<int> CancelarFatura(SqlConnection& Conexao, int Fatura_Id, int Usuario_Id, const QString& Obs);
// The checks of back to pending on the stored situation, raised before anything is asked: true
// when the invoice is approved, so the command goes on.
bool PodeVoltarPendente(SqlConnection& Conexao, int Fatura_Id);
// "Aprovada" → "Pendente" (approval kept): refused with paid titles and with bank slips sent in a
// remittance; the ids of the titles it deactivated.
QList<int> VoltarFaturaPendente(SqlConnection& Conexao, int Fatura_Id);
// A pending invoice with its items and titles.
void ExcluirFatura(SqlConnection& Conexao, int Fatura_Id);
