#pragma once

// The dynamic pricing rules without a screen: their row of the rule life cycle, whose
// confirmation also checks the seat mode's one category and empties, in its own transaction, the
// list the mode does not use (the occupancy levels in seat mode, the seats otherwise).

#include "CicloRegra.h"

const TVariacaoRegra& VariacaoPrecificacao();

// "Não é possível na mesma precificação ter Regra e Exceção!"
extern const QString SMsgPrecificacaoRegraExcecao;
