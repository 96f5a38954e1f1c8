/*
 * Ties text names to the functions that open this area's screens, all through one table.
 * RegistrarBaldeacoes hands its entries to RegistrarAbridor, and RemoverBaldeacoes walks the same
 * table with an empty opener under each name, so an added entry takes part in both.
 */
#include "uBaldeacoes.h"

#include "uAbridores.h"
#include "uCadGrupoMotivoBaldeacao.h"
#include "uCadMotivoBaldeacao.h"
#include "uConsBaldeacao.h"
#include "uEstatisticaCarroTransito.h"
#include "uRelCarroTransitoAntigoEstatistico.h"
#include "uRelVeiculoTransitoPeriodo.h"

namespace baldeacoes {

struct TAbridorBaldeacao {
    const char* Nome;
    void (*Abrir)();
};
// The captureless lambdas drop the form pointer that an opener such as ExibirConsBaldeacao
// returns, and convert to the plain void function pointer in Abrir.
const TAbridorBaldeacao kAbridores[] = {
    {"ExibirCadMotivoBaldeacao", [] { ExibirCadMotivoBaldeacao(); }},
    {"ExibirCadGrupoMotivoBaldeacao", [] { ExibirCadGrupoMotivoBaldeacao(); }},
    {"ExibirConsBaldeacao", [] { ExibirConsBaldeacao(); }},
    {"ExibirEstatisticaCarroTransito", [] { ExibirEstatisticaCarroTransito(); }},
    {"ExibirRelCarroTransitoAntigoEstatistico", [] { ExibirRelCarroTransitoAntigoEstatistico(); }},
    {"ExibirRelVeiculoTransitoPeriodo", [] { ExibirRelVeiculoTransitoPeriodo(); }},
};

} // namespace baldeacoes

void RegistrarBaldeacoes()
{
    for (const auto& a : baldeacoes::kAbridores)
        RegistrarAbridor(QLatin1String(a.Nome), a.Abrir);
}

void RemoverBaldeacoes()
{
    for (const auto& a : baldeacoes::kAbridores)
        RegistrarAbridor(QLatin1String(a.Nome), {});
}
