#include "uCadastrosTarifa.h"

#include "uAbridores.h"
#include "uCadPoderConcedente.h"
#include "uCadTipoAdicionalTarifa.h"
#include "uCadVigenciaTarifa.h"
#include "uCadVizoPoltrona.h"

void RegistrarCadastrosTarifa()
{
    RegistrarAbridor(QStringLiteral("ExibirCadVizoPoltrona"), [] { ExibirCadVizoPoltrona(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPoderConcedente"), [] { ExibirCadPoderConcedente(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoAdicionalTarifa"), [] { ExibirCadTipoAdicionalTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadVigenciaTarifa"), [] { ExibirCadVigenciaTarifa(); });
}
