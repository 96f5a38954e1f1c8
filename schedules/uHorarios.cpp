#include "uHorarios.h"

#include "uAbridores.h"
#include "uCadHorario.h"
#include "uVerificarFrequenciaDlg.h"

void RegistrarHorarios()
{
    RegistrarAbridor(QStringLiteral("ExibirCadHorario"), [] { ExibirCadHorario(); });
}
