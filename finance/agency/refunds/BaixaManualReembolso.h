#pragma once

// The manual write-off of a card refund: the finance user records that the card operator paid
// the customer back, one situation row per refund payment at most.

#include "Currency.h"

#include <QString>

class SqlConnection;

namespace devolucao {

// Inserts the "Sucesso" / "Manual" situation row of the refund payment with the note and the
// amount returned, in one transaction under the refund payment's lock, only when the payment has
// no situation row yet. False when one already existed (another workstation's may have just
// landed): nothing is written then.
bool InserirBaixaManual(SqlConnection& Conexao, int VendaPagamentoReembolso_Id, int Usuario_Id, Currency ValorDevolvido,
                        const QString& Observacao);

} // namespace devolucao
