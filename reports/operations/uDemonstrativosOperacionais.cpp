#include "uDemonstrativosOperacionais.h"

#include "uAbridores.h"
#include "uDemoKmHorario.h"
#include "uRelBaldeacaoAnual.h"

void RegistrarDemonstrativosOperacionais()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoKmHorario"), [] { ExibirDemoKmHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirRelBaldeacaoAnual"), [] { ExibirRelBaldeacaoAnual(); });
}
