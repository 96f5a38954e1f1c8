#include "uFidelidade.h"

#include "uAbridores.h"
#include "uCadCarteiraDigital.h"
#include "uCadFidelidade.h"

void RegistrarFidelidade()
{
    RegistrarAbridor(QStringLiteral("ExibirCadFidelidade"), [] { ExibirCadFidelidade(); });
    RegistrarAbridor(QStringLiteral("ExibirCadCarteiraDigital"), [] { ExibirCadCarteiraDigital(); });
}
