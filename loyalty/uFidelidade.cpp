/*
 * Ties the name of each loyalty, digital wallet, report and digital agency screen to the function
 * that shows it. Registering opens nothing: a screen is shown only when its stored lambda is
 * called.
 */
#include "uFidelidade.h"

#include "uAbridores.h"
#include "uAgenciaDigitalDemonstrativoAtendimentos.h"
#include "uAgenciaDigitalIndicadores.h"
#include "uCadCarteiraDigital.h"
#include "uCadFidelidade.h"
#include "uRelCarrinhoAbandonadoEcommerce.h"
#include "uRelComportamentoComprasCliente.h"
#include "uRelConfirmacaoConta.h"
#include "uRelEstatisticaPassageiro.h"
#include "uRelCreditosCashbackEcommerce.h"
#include "uRelPontosFidelidade.h"

// Each text is the key under which its opener is registered, so it has to stay equal to the name
// callers use; a renamed function does not change its key by itself.
void RegistrarFidelidade()
{
    RegistrarAbridor(QStringLiteral("ExibirCadFidelidade"), [] { ExibirCadFidelidade(); });
    // The lambda drops the form pointer that ExibirCadCarteiraDigital returns.
    RegistrarAbridor(QStringLiteral("ExibirCadCarteiraDigital"), [] { ExibirCadCarteiraDigital(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPontosFidelidade"), [] { ExibirRelPontosFidelidade(); });
    RegistrarAbridor(QStringLiteral("ExibirRelCreditosCashbackEcommerce"),
                     [] { ExibirRelCreditosCashbackEcommerce(); });
    RegistrarAbridor(QStringLiteral("ExibirAgenciaDigitalIndicadores"), [] { ExibirAgenciaDigitalIndicadores(); });
    RegistrarAbridor(QStringLiteral("ExibirAgenciaDigitalDemonstrativoAtendimentos"),
                     [] { ExibirAgenciaDigitalDemonstrativoAtendimentos(); });
    RegistrarAbridor(QStringLiteral("ExibirRelComportamentoComprasCliente"),
                     [] { ExibirRelComportamentoComprasCliente(); });
    RegistrarAbridor(QStringLiteral("ExibirRelCarrinhoAbandonadoEcommerce"),
                     [] { ExibirRelCarrinhoAbandonadoEcommerce(); });
    RegistrarAbridor(QStringLiteral("ExibirRelConfirmacaoConta"), [] { ExibirRelConfirmacaoConta(); });
    RegistrarAbridor(QStringLiteral("ExibirRelEstatisticaPassageiro"), [] { ExibirRelEstatisticaPassageiro(); });
}
