#include "uDemonstrativosOperacionais.h"

#include "uAbridores.h"
#include "uConsBaldeacao_ClassificacaoTecnica.h"
#include "uDemoKmHorario.h"
#include "uRelBaldeacaoAnual.h"

void RegistrarDemonstrativosOperacionais()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoKmHorario"), [] { ExibirDemoKmHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirRelBaldeacaoAnual"), [] { ExibirRelBaldeacaoAnual(); });
    RegistrarAbridor(QStringLiteral("ExibirConsBaldeacao_ClassificacaoTecnica"),
                     [] { ExibirConsBaldeacao_ClassificacaoTecnica(); });
}
