#pragma once

// The sale payment-method rules without their registry: their row of the rule life cycle (the
// agencies and instalments deleted with the rule, sale-date frequencies, the situation notes stamped
// by the server), the confirmation's checks of the payment form, the discount and the channels,
// the instalments a rule not for credit card loses once confirmed, and the rules of saving.

#include "CicloRegra.h"

class DataSet;

extern const QString SFormaCartaoCredito; // "Cartão de crédito"

const TVariacaoRegra& VariacaoFormaPagamento();

// Whether the payment form is "Cartão de crédito", ignoring case.
bool FormaCartaoCredito(const QString& Forma);

// The rule's row before it is saved: a negative minimum instalment or discount and a cleared hour
// refused by their labels ("Valor inválido no campo '%s'"), and Tipo set from the payment form.
void VerificarSalvarFormaPagamento(DataSet& Regra);

// The confirmation's own checks on the locked rule, before the frequencies: a credit-card rule
// needs its minimum instalment and an instalment, another rule its discount; any rule a channel.
void VerificarConfirmacaoFormaPagamento(SqlConnection& Conexao, int FormaPagamento_Id);
// In the confirmation's write: a rule not for credit card loses its instalments.
void LimparParcelasFormaPagamento(SqlConnection& Conexao, int FormaPagamento_Id);
