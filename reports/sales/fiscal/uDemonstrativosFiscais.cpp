/*
 * Registers an opener for each fiscal statement under the name of the function it calls, so a
 * caller can open the form from that text alone. The lambdas return nothing, which drops the form
 * pointer that ExibirRelDemoVoucher gives back.
 */
#include "uDemonstrativosFiscais.h"

#include "uAbridores.h"
#include "uDemoPasEscritaFiscal.h"
#include "uDemoVendaPasExcecaoParc.h"
#include "uDemoVendaPasPorTipo.h"
#include "uDemoVoucherBPe.h"
#include "uRelDemoVoucher.h"

void RegistrarDemonstrativosFiscais()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoPasEscritaFiscal"), [] { ExibirDemoPasEscritaFiscal(); });
    RegistrarAbridor(QStringLiteral("ExibirRelDemoVoucher"), [] { ExibirRelDemoVoucher(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoVendaPasExcecaoParc"), [] { ExibirDemoVendaPasExcecaoParc(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoVoucherBPe"), [] { ExibirDemoVoucherBPe(); });
    // No menu item opens it: a caller reaches it by name.
    RegistrarAbridor(QStringLiteral("ExibirDemoVendaPasPorTipo"), [] { ExibirDemoVendaPasPorTipo(); });
}
