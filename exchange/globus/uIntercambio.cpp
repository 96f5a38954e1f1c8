/*
 * Registers the openers of four screens under text names, so that a screen can be asked for by
 * name. The lambdas run an opener only when called, so registering builds no screen.
 */
#include "uIntercambio.h"

#include "uGerarArquivoBilheteriaGlobus.h"
#include "uAbridores.h"
#include "uImportarPassagemTotalBus.h"
#include "uCadDeParaSeccionamentoTotalBus.h"
#include "uSistemaIntegrado.h"

void RegistrarIntercambio()
{
    RegistrarAbridor(QStringLiteral("ExibirGerarArquivoBilheteriaGlobus"),
                     [] { ExibirGerarArquivoBilheteriaGlobus(); });
    RegistrarAbridor(QStringLiteral("ExibirSistemaIntegrado"), [] { ExibirSistemaIntegrado(); });
    RegistrarAbridor(QStringLiteral("ExibirCadDeParaSeccionamentoTotalBus"),
                     [] { ExibirCadDeParaSeccionamentoTotalBus(); });
    RegistrarAbridor(QStringLiteral("ExibirImportarPassagemTotalBus"), [] { ExibirImportarPassagemTotalBus(); });
}
