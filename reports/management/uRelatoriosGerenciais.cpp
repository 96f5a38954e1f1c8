/*
 * Ties the text name of each management report to a function that opens it, so a report can be
 * started by code that knows only the name. Registering builds no form: each lambda calls its
 * Exibir function only when the opener is run.
 */
#include "uRelatoriosGerenciais.h"

#include "uAbridores.h"
#include "uDemoPontualidade.h"
#include "uDemoReceitaTransportada.h"
#include "uDemoVendaSeguroViagem.h"
#include "uRelCadastroExcluidoLGPD.h"
#include "uRelListagemAgencias.h"
#include "uRelDemoPontualidade.h"
#include "uRelPassagemDesconto.h"
#include "uRelPassagemIdoso.h"
#include "uRelPassagemIdosoItinerario.h"
#include "uRelPassagemMarcada.h"
#include "uRelPassagemPorEstados.h"
#include "uRelRegulatorioPassagemMarcada.h"
#include "uRelTicketEmbarqueEletronico.h"

// Has to run before one of these names is looked up. The key is plain text that the compiler can't
// check, so renaming one needs the same change wherever it is looked up. The lambdas capture
// nothing and drop any form pointer their function returns, so an opener holds no state of its
// own.
void RegistrarRelatoriosGerenciais()
{
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemMarcada"), [] { ExibirRelPassagemMarcada(); });
    RegistrarAbridor(QStringLiteral("ExibirRelRegulatorioPassagemMarcada"),
                     [] { ExibirRelRegulatorioPassagemMarcada(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemIdoso"), [] { ExibirRelPassagemIdoso(); });
    // No menu item leads to it.
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemDesconto"), [] { ExibirRelPassagemDesconto(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemPorEstados"), [] { ExibirRelPassagemPorEstados(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemIdosoItinerario"), [] { ExibirRelPassagemIdosoItinerario(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoReceitaTransportada"), [] { ExibirDemoReceitaTransportada(); });
    RegistrarAbridor(QStringLiteral("ExibirRelListagemAgencias"), [] { ExibirRelListagemAgencias(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoPontualidade"), [] { ExibirDemoPontualidade(); });
    RegistrarAbridor(QStringLiteral("ExibirRelDemoPontualidade"), [] { ExibirRelDemoPontualidade(); });
    RegistrarAbridor(QStringLiteral("ExibirRelTicketEmbarqueEletronico"), [] { ExibirRelTicketEmbarqueEletronico(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoVendaSeguroViagem"), [] { ExibirDemoVendaSeguroViagem(); });
    RegistrarAbridor(QStringLiteral("ExibirRelCadastroExcluidoLGPD"), [] { ExibirRelCadastroExcluidoLGPD(); });
}
