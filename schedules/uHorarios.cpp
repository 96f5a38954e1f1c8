#include "uHorarios.h"

#include "uAbridores.h"
#include "uCadHorario.h"
#include "uRegrasPorData.h"

void RegistrarHorarios()
{
    RegistrarAbridor(QStringLiteral("ExibirCadHorario"), [] { ExibirCadHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirRegrasPorData"), [] { ExibirRegrasPorData(); });
}
