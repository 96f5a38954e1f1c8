// The searches of the network, schedules, trips and vehicles: their entries of the search table and the
// catalogue's methods that run them.

#include "uBuscaTabelaComum.h"

using namespace TabelaBusca;

void EntradasBuscaRede(std::vector<TEntradaBusca>& t)
{
    (void)t;
}
