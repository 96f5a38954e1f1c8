/*
 * Registers what the fiscal subsystem can open. RegistrarFiscal gives RegistrarAbridor a name and
 * a function for each form, then calls RegistrarAtendimentoAlpContingencia for the ALP attendance.
 * The Exibir calls sit inside lambdas, so a form is opened when its lambda is run and not by the
 * lines that register it. A new form of this subsystem needs its header among the includes and a
 * line here.
 */
#include "uFiscal.h"

#include "uAbridores.h"
#include "uAtendimentoAlpBPeContingencia.h"
#include "uBPeGerarXML.h"
#include "uCadEmpresaBPe.h"
#include "uCadSerieEmbarcado.h"
#include "uCadTabelasFiscais.h"
#include "uConfigEmissaoBPe.h"
#include "uConfigEmitirBPe.h"
#include "uDemoBPeAntecipado.h"
#include "uFormConsTicketEmbarqueEstoque.h"
#include "uFormTicketEmbarque.h"
#include "uRelDemoBPe.h"
#include "uRelDemoBPeRejeicao.h"
#include "uRelEmbarque.h"
#include "uRelVendaEmbarcada.h"
#include "uformCadEmpresaNFSe.h"

void RegistrarFiscal()
{
    // The text repeats the function's name letter for letter. The compiler checks the call but not
    // the text, so a rename has to change both. The lambda also drops the form pointer the opener
    // returns.
    RegistrarAbridor(QStringLiteral("ExibirCadTipoBilhete"), [] { ExibirCadTipoBilhete(); });
    RegistrarAbridor(QStringLiteral("ExibirCadCNPJCentralizador"), [] { ExibirCadCNPJCentralizador(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoServicoANTT"), [] { ExibirCadTipoServicoANTT(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoServicoBPe"), [] { ExibirCadTipoServicoBPe(); });
    RegistrarAbridor(QStringLiteral("ExibirFormUFBaseICMS"), [] { ExibirFormUFBaseICMS(); });
    RegistrarAbridor(QStringLiteral("ExibirCadEmpresaBPe"), [] { ExibirCadEmpresaBPe(); });
    RegistrarAbridor(QStringLiteral("ExibirConfigEmissaoBPe"), [] { ExibirConfigEmissaoBPe(); });
    RegistrarAbridor(QStringLiteral("ExibirConfigEmitirBPe"), [] { ExibirConfigEmitirBPe(); });
    RegistrarAbridor(QStringLiteral("ExibirCadSerieEmbarcado"), [] { ExibirCadSerieEmbarcado(); });
    RegistrarAbridor(QStringLiteral("ExibirFormCadEmpresaNFSe"), [] { ExibirFormCadEmpresaNFSe(); });
    RegistrarAbridor(QStringLiteral("ExibirRelDemoBPe"), [] { ExibirRelDemoBPe(); });
    RegistrarAbridor(QStringLiteral("ExibirBPeGerarXML"), [] { ExibirBPeGerarXML(); });
    RegistrarAbridor(QStringLiteral("ExibirFormConsTicketEmbarqueEstoque"),
                     [] { ExibirFormConsTicketEmbarqueEstoque(); });
    RegistrarAbridor(QStringLiteral("ExibirFormTicketEmbarque"), [] { ExibirFormTicketEmbarque(); });
    RegistrarAbridor(QStringLiteral("ExibirRelDemoBPeRejeicao"), [] { ExibirRelDemoBPeRejeicao(); });
    RegistrarAbridor(QStringLiteral("ExibirRelVendaEmbarcada"), [] { ExibirRelVendaEmbarcada(); });
    RegistrarAbridor(QStringLiteral("ExibirRelEmbarque"), [] { ExibirRelEmbarque(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoBPeAntecipado"), [] { ExibirDemoBPeAntecipado(); });
    // This one brings its own registering function, so no opener name for it appears here.
    RegistrarAtendimentoAlpContingencia();
}
