#include "uFidelidade.h"

#include "uAbridores.h"
#include "uAgenciaDigitalIndicadores.h"
#include "uCadCarteiraDigital.h"
#include "uCadFidelidade.h"
#include "uRelCreditosCashbackEcommerce.h"
#include "uRelPontosFidelidade.h"

void RegistrarFidelidade()
{
    RegistrarAbridor(QStringLiteral("ExibirCadFidelidade"), [] { ExibirCadFidelidade(); });
    RegistrarAbridor(QStringLiteral("ExibirCadCarteiraDigital"), [] { ExibirCadCarteiraDigital(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPontosFidelidade"), [] { ExibirRelPontosFidelidade(); });
    RegistrarAbridor(QStringLiteral("ExibirRelCreditosCashbackEcommerce"),
                     [] { ExibirRelCreditosCashbackEcommerce(); });
    RegistrarAbridor(QStringLiteral("ExibirAgenciaDigitalIndicadores"), [] { ExibirAgenciaDigitalIndicadores(); });
}
