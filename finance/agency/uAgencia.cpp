/*
 * Publishes the agency finance screens under text names, so that code knowing only a name can open
 * one without including its header. RegistrarAgencia gives RegistrarAbridor a name and a lambda
 * without parameters for each screen. The opener's call sits inside the lambda, so registering
 * does not itself open a form; that waits until the lambda is run.
 */
#include "uAgencia.h"

#include "uAbridores.h"
#include "uCadComissao.h"
#include "uConsIntegracaoERP.h"
#include "uCadKycardLancamentoManual.h"
#include "uCadKycardVencimento.h"
#include "uCadOcorrenciaMovimento.h"
#include "uCadOcorrenciaTipo.h"
#include "uCadTipoRMD.h"
#include "uRmd.h"
#include "uRmdTmp.h"
#include "uCadPeriodoSazonal.h"
#include "uDemoMovimentoFinanceiro.h"
#include "uFormConsDevolucaoPassagem.h"
#include "uCadRegraFormaPagamentoVenda.h"
#include "uRelAgencia.h"
#include "uRelDemoIntegracaoKycard.h"
#include "uRelFechamentoAgencia.h"
#include "uRelatorioConferenciaDocumento.h"

// A new screen needs its header included above and a pair here. The compiler checks the call but
// not the text beside it, so a misspelt name still builds and shows only when something asks for
// the screen by name.
void RegistrarAgencia()
{
    // The braces drop what an opener returns: ExibirCadTipoRMD, for one, gives back its form,
    // which a caller needing it gets by calling the function directly.
    RegistrarAbridor(QStringLiteral("ExibirRelFechamentoAgencia"), [] { ExibirRelFechamentoAgencia(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPeriodoSazonal"), [] { ExibirCadPeriodoSazonal(); });
    RegistrarAbridor(QStringLiteral("ExibirCadComissao"), [] { ExibirCadComissao(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoMovimentoFinanceiro"), [] { ExibirDemoMovimentoFinanceiro(); });
    RegistrarAbridor(QStringLiteral("ExibirConsDevolucaoPassagem"), [] { ExibirConsDevolucaoPassagem(); });
    RegistrarAbridor(QStringLiteral("ExibirCadOcorrenciaTipo"), [] { ExibirCadOcorrenciaTipo(); });
    RegistrarAbridor(QStringLiteral("ExibirCadOcorrenciaMovimento"), [] { ExibirCadOcorrenciaMovimento(); });
    RegistrarAbridor(QStringLiteral("ExibirCadRegraFormaPagamentoVenda"), [] { ExibirCadRegraFormaPagamentoVenda(); });
    RegistrarAbridor(QStringLiteral("ExibirCadKycardVencimento"), [] { ExibirCadKycardVencimento(); });
    RegistrarAbridor(QStringLiteral("ExibirCadKycardLancamentoManual"), [] { ExibirCadKycardLancamentoManual(); });
    RegistrarAbridor(QStringLiteral("ExibirRelatorioConferenciaDocumento"),
                     [] { ExibirRelatorioConferenciaDocumento(); });
    RegistrarAbridor(QStringLiteral("ExibirRelDemoIntegracaoKycard"), [] { ExibirRelDemoIntegracaoKycard(); });
    RegistrarAbridor(QStringLiteral("ExibirConsIntegracaoERP"), [] { ExibirConsIntegracaoERP(); });
    // The RMD screens are reached by name only: no menu item is bound to them.
    RegistrarAbridor(QStringLiteral("ExibirCadTipoRMD"), [] { ExibirCadTipoRMD(); });
    RegistrarAbridor(QStringLiteral("ExibirRmd"), [] { ExibirRmd(); });
    RegistrarAbridor(QStringLiteral("ExibirRmdTmp"), [] { ExibirRmdTmp(); });
    // The agency reports form too: reached by name, no menu item.
    RegistrarAbridor(QStringLiteral("ExibirRelAgencia"), [] { ExibirRelAgencia(); });
}
