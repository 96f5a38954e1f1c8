#pragma once

// The ranges a shipment's check refused, shown under the reason in the error list: the package
// check's ranges alone, the availability check's with the shipment's and the available counts.

#include "RemessaEstoque.h"

// False (and nothing shown) when there are none.
bool ListarItensFora(const TItensRemessa& Itens);
bool ListarItensIndisponiveis(const TItensRemessa& Itens);
