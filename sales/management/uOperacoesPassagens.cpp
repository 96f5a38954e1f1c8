#include "uOperacoesPassagens.h"

#include "uAbridores.h"
#include "uCadDevolvePassagemTipo.h"
#include "uTransfHorario.h"

void RegistrarOperacoesPassagens()
{
    RegistrarAbridor(QStringLiteral("ExibirTransfHorario"), [] { ExibirTransfHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirCadDevolvePassagemTipo"), [] { ExibirCadDevolvePassagemTipo(); });
}
