#include "uHorarios.h"

#include "uAbridores.h"
#include "uCadHorario.h"

void RegistrarHorarios()
{
    RegistrarAbridor(QStringLiteral("ExibirCadHorario"), [] { ExibirCadHorario(); });
}
