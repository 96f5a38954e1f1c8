#include "uCadastrosTarifa.h"

#include "uAbridores.h"
#include "uCadVizoPoltrona.h"

void RegistrarCadastrosTarifa()
{
    RegistrarAbridor(QStringLiteral("ExibirCadVizoPoltrona"), [] { ExibirCadVizoPoltrona(); });
}
