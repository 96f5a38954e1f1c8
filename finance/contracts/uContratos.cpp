/*
 * Makes the screens and reports of contracts, requisitions, invoicing and receivables reachable by
 * name. RegistrarContratos pairs each name with a small function that opens the screen, so other
 * parts of the program can ask for one without including its header. Registering opens nothing;
 * the opener runs when its name is asked for. Two screens' units add registrations of their own
 * through direct calls in the same sequence. The whole has to run before a name from here is
 * looked up.
 */
#include "uContratos.h"

#include "uAbridores.h"
#include "uCadRequisicao.h"
#include "uConsRequisicao.h"
#include "uContAtendimentoTerceiros.h"
#include "uContClienteDesconto.h"
#include "uContPassagemRequisitada.h"
#include "uContViagemEspecial.h"
#include "uFatConEditorModeloContrato.h"
#include "uRelContViagemEspecial.h"
#include "uGerarReqPas.h"
#include "uPassRequisitadaProcessar.h"
#include "uPassagemRequisitadaPassageiro.h"
#include "uTransfPasReq.h"
#include "uAlpRequisitadaFaturamento.h"
#include "uConsAlpRequisitadaFat.h"
#include "uConsFaturaDlg.h"
#include "uDemoVendaPasRequisitada.h"
#include "uCadContaReceber.h"
#include "uCadDocumentoFinanceiro.h"
#include "uConsRecebCtaRec.h"
#include "uFatTerceiros.h"
#include "uRelContaReceberFaturamento.h"
#include "uRelFaturas.h"
#include "uRemessaFatura.h"
#include "uRemessaBoletosBanco.h"

// A new screen needs its header above and an entry here. The name is plain text that the compiler
// cannot check against its users, so renaming one means searching for the text as well. In the
// entries below the name equals the function called, which keeps that search simple.
void RegistrarContratos()
{
    // The lambda delays the call: the screen's function runs when the opener is invoked, not
    // during registration.
    RegistrarAbridor(QStringLiteral("ExibirContAtendimentoTerceiros"), [] { ExibirContAtendimentoTerceiros(); });
    RegistrarAbridor(QStringLiteral("ExibirContPassagemRequisitada"), [] { ExibirContPassagemRequisitada(); });
    RegistrarAbridor(QStringLiteral("ExibirContClienteDesconto"), [] { ExibirContClienteDesconto(); });
    // No menu item leads to the charter contracts; they are reached by name.
    RegistrarAbridor(QStringLiteral("ExibirContViagemEspecial"), [] { ExibirContViagemEspecial(); });
    RegistrarAbridor(QStringLiteral("ExibirRelContViagemEspecial"), [] { ExibirRelContViagemEspecial(); });
    RegistrarAbridor(QStringLiteral("ExibirFatConEditorModeloContrato"), [] { ExibirFatConEditorModeloContrato(); });
    RegistrarAbridor(QStringLiteral("ExibirCadRequisicao"), [] { ExibirCadRequisicao(); });
    // The invoice screens open the query with F5 through its opener too.
    RegistrarAbridor(QStringLiteral("ExibirConsRequisicao"), [] { ExibirConsRequisicao(); });
    // No menu item leads to these four; they are reached by name.
    RegistrarAbridor(QStringLiteral("AbrirPassagemRequisitadaPassageiro"),
                     [] { AbrirPassagemRequisitadaPassageiro(); });
    RegistrarAbridor(QStringLiteral("ExibirGerarReqPas"), [] { ExibirGerarReqPas(); });
    RegistrarAbridor(QStringLiteral("AbrirPassRequisitadaProcessar"), [] { AbrirPassRequisitadaProcessar(); });
    RegistrarAbridor(QStringLiteral("ExibirTransfPasReq"), [] { ExibirTransfPasReq(); });
    // The group reached by name alone ends above this entry.
    RegistrarAbridor(QStringLiteral("ExibirFatTerceiros"), [] { ExibirFatTerceiros(); });
    // No header above carries this screen's name; its declaration arrives through one of the
    // others. An include that looks unused may therefore still be needed by an entry here.
    RegistrarAbridor(QStringLiteral("ExibirFatRequisitada"), [] { ExibirFatRequisitada(); });
    RegistrarAbridor(QStringLiteral("ExibirConsFaturaDlg"), [] { ExibirConsFaturaDlg(); });
    RegistrarAbridor(QStringLiteral("AbrirAlpRequisitadaFaturamento"), [] { AbrirAlpRequisitadaFaturamento(); });
    RegistrarAbridor(QStringLiteral("AbrirConsAlpRequisitadaFat"), [] { AbrirConsAlpRequisitadaFat(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoVendaPasRequisitada"), [] { ExibirDemoVendaPasRequisitada(); });
    // No menu item leads to the shipments and the invoice reports; they are reached by name.
    RegistrarAbridor(QStringLiteral("ExibirRemessaFatura"), [] { ExibirRemessaFatura(); });
    // The report openers share headers as well, so the entries outnumber the includes.
    RegistrarAbridor(QStringLiteral("ExibirRelFaturasEmitidas"), [] { ExibirRelFaturasEmitidas(); });
    RegistrarAbridor(QStringLiteral("ExibirRelFatEstadualFederal"), [] { ExibirRelFatEstadualFederal(); });
    RegistrarAbridor(QStringLiteral("ExibirRelResFaturaItensTerceiros"), [] { ExibirRelResFaturaItensTerceiros(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPasRequisitadasEmitidas"), [] { ExibirRelPasRequisitadasEmitidas(); });
    RegistrarAbridor(QStringLiteral("ExibirRelDemonstrativoFinanceiro"), [] { ExibirRelDemonstrativoFinanceiro(); });
    RegistrarAbridor(QStringLiteral("ExibirRelFaturasCanceladas"), [] { ExibirRelFaturasCanceladas(); });
    RegistrarAbridor(QStringLiteral("ExibirConsRecebCtaRec"), [] { ExibirConsRecebCtaRec(); });
    RegistrarAbridor(QStringLiteral("ExibirCadContaReceber"), [] { ExibirCadContaReceber(); });
    // Runs right now, unlike the opener registered just above, which waits until it is asked for.
    // Swapping one for the other would either open the screen at startup or lose the registrations
    // made in that unit.
    RegistrarCadContaReceber();
    // No menu item leads to the occurrence documents and the billing receivables report.
    RegistrarAbridor(QStringLiteral("ExibirCadDocumentoFinanceiroOcorrencia"),
                     [] { ExibirCadDocumentoFinanceiroOcorrencia(); });
    // The text and the function must change together here too, since the report is found by this
    // text.
    RegistrarAbridor(QStringLiteral("ExibirRelContaReceberFaturamento"), [] { ExibirRelContaReceberFaturamento(); });
    // The bank-slip remittance files of the receivables query.
    RegistrarRemessasBoleto();
}
