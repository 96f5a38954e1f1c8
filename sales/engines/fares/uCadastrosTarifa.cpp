#include "uCadastrosTarifa.h"

#include "uAbridores.h"
#include "uCadClasseTarifaria.h"
#include "uCadPoderConcedente.h"
#include "uCadTipoAdicionalTarifa.h"
#include "uConsRecursoLinha.h"

void RegistrarCadastrosTarifa()
{
    RegistrarAbridor(QStringLiteral("ExibirCadPoderConcedente"), [] { ExibirCadPoderConcedente(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoAdicionalTarifa"), [] { ExibirCadTipoAdicionalTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadClasseTarifaria"), [] { ExibirCadClasseTarifaria(); });
    RegistrarAbridor(QStringLiteral("ExibirConsRecursoLinha"), [] { ExibirConsRecursoLinha(); });
}
