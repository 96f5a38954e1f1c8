#include "uHorarios.h"

#include "uAbridores.h"
#include "uCadHorario.h"
#include "uCadHorarioVerao.h"

void RegistrarHorarios()
{
    RegistrarAbridor(QStringLiteral("ExibirCadHorario"), [] { ExibirCadHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirCadHorarioVerao"), [] { ExibirCadHorarioVerao(); });
}
