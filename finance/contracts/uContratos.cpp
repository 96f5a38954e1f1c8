#include "uContratos.h"

#include "uAbridores.h"
#include "uContAtendimentoTerceiros.h"

void RegistrarContratos()
{
    RegistrarAbridor(QStringLiteral("ExibirContAtendimentoTerceiros"), [] { ExibirContAtendimentoTerceiros(); });
}
