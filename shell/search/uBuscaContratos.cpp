// The searches of the contracts, finance, printed-form stock and administration: their entries of the search table and the
// catalogue's methods that run them.

#include "uBuscaTabelaComum.h"

using namespace TabelaBusca;

void EntradasBuscaContratos(std::vector<TEntradaBusca>& t)
{
    (void)t;
}
