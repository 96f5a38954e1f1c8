#include "uCadastrosTarifa.h"

#include "uAbridores.h"
#include "uCadPoderConcedente.h"
#include "uCadTipoAdicionalTarifa.h"
#include "uCadVigenciaTarifa.h"

void RegistrarCadastrosTarifa()
{
    RegistrarAbridor(QStringLiteral("ExibirCadPoderConcedente"), [] { ExibirCadPoderConcedente(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoAdicionalTarifa"), [] { ExibirCadTipoAdicionalTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadVigenciaTarifa"), [] { ExibirCadVigenciaTarifa(); });
}
