#include "uFidelidade.h"

#include "uAbridores.h"
#include "uCadFidelidade.h"

void RegistrarFidelidade()
{
    RegistrarAbridor(QStringLiteral("ExibirCadFidelidade"), [] { ExibirCadFidelidade(); });
}
