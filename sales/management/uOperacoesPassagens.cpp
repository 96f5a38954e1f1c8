#include "uOperacoesPassagens.h"

#include "uAbridores.h"
#include "uTransfHorario.h"

void RegistrarOperacoesPassagens()
{
    RegistrarAbridor(QStringLiteral("ExibirTransfHorario"), [] { ExibirTransfHorario(); });
}
