#pragma once

// The cashback rules without a screen: their row of the rule life cycle (sale-date and trip-date
// frequencies, six scope lists deleted with the rule) and the value's rule on saving.

#include "CicloRegra.h"
#include "Currency.h"

class Field;

const TVariacaoRegra& VariacaoCashback();

// The agency list, whose sections may be added in bulk.
extern const char* const STabelaCashbackAgencia;

// The value cut (not rounded) to three decimals and written back, then refused below 0 or above 100
// whatever the kind ("Valor inválido no campo '%s'" naming "Valor", on the field).
void VerificarValorCashback(Field& Valor);
Currency TruncarValorCashback(Currency Valor);
