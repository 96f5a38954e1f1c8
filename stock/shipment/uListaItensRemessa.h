#pragma once

// What the agent and collector shipment screens share: the ranges a shipment's check refused, shown under the reason in
// the error list: the package check's ranges alone, the availability check's with the shipment's and the available
// counts.

#include "RemessaEstoque.h"

// False (and nothing shown) when there are none.
bool ListarItensFora(const TItensRemessa& Itens);
// The ranges with the shipment's count and the check's (the column Campo captioned Rotulo) under
// Motivo; with Impresso the form's company, model and series too.
bool ListarItensContados(const TItensRemessa& Itens, const QString& Motivo, const char* Campo, const char* Rotulo,
                         bool Impresso);
// The availability check's: "Qtd. disponível" under "Intervalo não disponível para esta operação.".
bool ListarItensIndisponiveis(const TItensRemessa& Itens);
