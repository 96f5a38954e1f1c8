#include "uAgencia.h"

#include "uAbridores.h"
#include "uCadPeriodoSazonal.h"
#include "uRelFechamentoAgencia.h"

void RegistrarAgencia()
{
    RegistrarAbridor(QStringLiteral("ExibirRelFechamentoAgencia"), [] { ExibirRelFechamentoAgencia(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPeriodoSazonal"), [] { ExibirCadPeriodoSazonal(); });
}
