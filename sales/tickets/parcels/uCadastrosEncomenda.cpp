/*
 * Ties the opener names kept in encomendaModelo to the functions that show the six parcel screens.
 */
#include "uCadastrosEncomenda.h"

#include "EncomendaModelo.h"
#include "uAbridores.h"
#include "uCadEncomendaClienteDesconto.h"
#include "uCadEncomendaDescontoAutorizado.h"
#include "uCadEncomendaTarifa.h"
#include "uConsTarifaEncomenda.h"
#include "uTabelaExpress.h"
#include "uformCadEncomendaEmbalagem.h"

void RegistrarCadastrosEncomenda()
{
    namespace m = encomendaModelo;
    // The leading :: selects the global function, since the m:: constant used as key has the same
    // name. The form is created when the opener runs, not at registration.
    RegistrarAbridor(m::ExibirCadEncomendaTarifa, [] { ::ExibirCadEncomendaTarifa(); });
    RegistrarAbridor(m::ExibirCadEncomendaClienteDesconto, [] { ::ExibirCadEncomendaClienteDesconto(); });
    RegistrarAbridor(m::ExibirCadEncomendaDescontoAutorizado, [] { ::ExibirCadEncomendaDescontoAutorizado(); });
    RegistrarAbridor(m::ExibirFormCadEncomendaEmbalagem, [] { ::ExibirFormCadEncomendaEmbalagem(); });
    RegistrarAbridor(m::ExibirTabelaExpress, [] { ::ExibirTabelaExpress(); });
    RegistrarAbridor(m::ExibirConsTarifaEncomenda, [] { ::ExibirConsTarifaEncomenda(); });
}
