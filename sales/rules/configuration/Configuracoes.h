#pragma once

// The sale configurations without a screen: the rows of the rule life cycle of the ticket-sale
// configuration per ticket type and of the voucher-emission configuration, and the instalment
// exceptions' save and freeze, each write in one transaction with its checks under a lock.

#include "CicloRegra.h"
#include "Variant.h"

#include <QString>

class SqlConnection;

// Sale-date frequencies only; its age bands and categories go with it.
const TVariacaoRegra& VariacaoVendaBilhete();
// Sale-date frequencies only; its confirmation writes no situation row of its own.
const TVariacaoRegra& VariacaoConfigEmitirVoucher();

// An instalment exception as the registry saves it.
struct TExcecaoParcelamento {
    int Id = 0; // 0: a new one
    int Seccionamento_Id = 0;
    int QtdMaxVendas = 0;
    int QtdMaxParcelas = 0;
    int Minutos = 0;
    int Ativo = 1;
};
// The limits of the exceptions, from the system parameters.
struct TLimitesExcecao {
    int QtdMaxVendas = 0;
    int QtdMaxParcelas = 0;
    int TempoMaxMinutos = 0;
};
TLimitesExcecao LimitesExcecaoParcelamento();
extern const QString SMsgExcecaoVendaEditar; // "Essa exceção já possível vínculo com venda, não é possível editar!"
extern const QString SMsgExcecaoVendaExcluir; // "... excluir!"
// The checks of a save in their order (the limits above), raising on the first that fails.
void VerificarExcecaoParcelamento(const TExcecaoParcelamento& E, const TLimitesExcecao& L);
// Refused once a sale used the exception, the exception's row locked in the caller's transaction.
void VerificarExcecaoSemVenda(SqlConnection& Conexao, int Excecao_Id, const QString& Mensagem);
// The expiry of a save: the server's current moment plus the minutes, as the server reckons it.
Variant ExpiracaoExcecaoParcelamento(SqlConnection& Conexao, int Minutos);
// The whole minutes between the exception's registration and its expiry (0 without them).
int MinutosExcecaoParcelamento(SqlConnection& Conexao, int Excecao_Id);
