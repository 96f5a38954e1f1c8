#include "uContratos.h"

#include "uAbridores.h"
#include "uContAtendimentoTerceiros.h"
#include "uContClienteDesconto.h"
#include "uContPassagemRequisitada.h"

void RegistrarContratos()
{
    RegistrarAbridor(QStringLiteral("ExibirContAtendimentoTerceiros"), [] { ExibirContAtendimentoTerceiros(); });
    RegistrarAbridor(QStringLiteral("ExibirContPassagemRequisitada"), [] { ExibirContPassagemRequisitada(); });
    RegistrarAbridor(QStringLiteral("ExibirContClienteDesconto"), [] { ExibirContClienteDesconto(); });
}
