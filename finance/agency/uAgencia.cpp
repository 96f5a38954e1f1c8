#include "uAgencia.h"

#include "uAbridores.h"
#include "uRelFechamentoAgencia.h"

void RegistrarAgencia()
{
    RegistrarAbridor(QStringLiteral("ExibirRelFechamentoAgencia"), [] { ExibirRelFechamentoAgencia(); });
}
