#pragma once

// The loyalty programme rules without a screen: their row of the rule life cycle (six scope lists
// deleted with the rule, sale-date and trip-date frequencies, the situation notes stamped by the
// server), the confirmation checks of the kind, the percentage and the platforms, and the rules
// of saving.

#include "CicloRegra.h"
#include "Currency.h"

class DataSet;
class Field;

extern const QString STipoPadrao;  // "Padrão"
extern const QString STipoUpgrade; // "Upgrade de pontos"

const TVariacaoRegra& VariacaoFidelidade();

// Whether the kind is "Padrão", ignoring case.
bool TipoPadraoFidelidade(const QString& Tipo);

// The percentage cut (not rounded) to three decimals.
Currency TruncarValorFidelidade(Currency Valor);
// The rule's row before it is saved: the percentage cut and written back, refused below 0 or above
// 100 ("Porcentagem"), an empty hour refused by its caption, and for a kind other than "Padrão"
// the open sale and the two platforms other than the e-commerce written as 0.
void VerificarSalvarFidelidade(DataSet& Regra);

// The confirmation's own checks on the locked rule, before the frequencies: a "Padrão" rule needs
// a percentage and loses its seats, any rule a platform, an "Upgrade de pontos" rule a seat.
void VerificarConfirmacaoFidelidade(SqlConnection& Conexao, int Fidelidade_Id);
