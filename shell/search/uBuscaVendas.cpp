// The searches of the fares, sales, tickets and fiscal documents: their entries of the search table and the
// catalogue's methods that run them.

#include "uBuscaTabelaComum.h"

using namespace TabelaBusca;

void EntradasBuscaVendas(std::vector<TEntradaBusca>& t)
{
    (void)t;
}
