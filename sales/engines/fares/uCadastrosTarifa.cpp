#include "uCadastrosTarifa.h"

#include "uAbridores.h"
#include "uCadClasseTarifaria.h"
#include "uCadPoderConcedente.h"
#include "uCadSistemaIntegrado.h"
#include "uCadTipoAdicionalTarifa.h"
#include "uCadVigenciaTarifa.h"
#include "uCadVizoPoltrona.h"
#include "uConsRecursoLinha.h"
#include "uRelClasseTarifaria.h"

void RegistrarCadastrosTarifa()
{
    RegistrarAbridor(QStringLiteral("ExibirCadVizoPoltrona"), [] { ExibirCadVizoPoltrona(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPoderConcedente"), [] { ExibirCadPoderConcedente(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoAdicionalTarifa"), [] { ExibirCadTipoAdicionalTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadVigenciaTarifa"), [] { ExibirCadVigenciaTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadClasseTarifaria"), [] { ExibirCadClasseTarifaria(); });
    RegistrarAbridor(QStringLiteral("ExibirConsRecursoLinha"), [] { ExibirConsRecursoLinha(); });
    RegistrarAbridor(QStringLiteral("ExibirRelClasseTarifaria"), [] { ExibirRelClasseTarifaria(); });
    RegistrarAbridor(QStringLiteral("ExibirCadSistemaIntegrado"), [] { ExibirCadSistemaIntegrado(); });
}
