#include "uDemonstrativosOperacionais.h"

#include "uAbridores.h"
#include "uDemoKmHorario.h"

void RegistrarDemonstrativosOperacionais()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoKmHorario"), [] { ExibirDemoKmHorario(); });
}
