// The tele-sale screen from the confirmation on: the card confirmation, the purchase e-mail, the
// refunds, the support toggle, the counter-entry and refund pages' buttons, the validity extension
// and the copy of a web ALP. The rules and their dialogues are PosVendaTelevenda's, PosVendaAlp's
// and ClonarAlpWeb's; the screen settles its pending edits first and reads the tele-sale again
// after.

#include "uAlpTeleVenda.h"

#include "ClonarAlpWeb.h"
#include "DataModule.h"
#include "EmailCompraTelevenda.h"
#include "Exception.h"
#include "Formats.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "PosVendaAlp.h"
#include "PosVendaTelevenda.h"
#include "uValidarPagamentoTelevenda.h"

#include <QScopedValueRollback>

// Named, not anonymous: the library is compiled in batches of files.
namespace telaTeleVendaPosVenda {

// A warning whose default answer is No.
bool perguntarAviso(const QString& Texto)
{
    return MessageDlgDef(Texto, mtWarning, {mbYes, mbNo}, mbNo) == mrYes;
}

} // namespace telaTeleVendaPosVenda

using telaTeleVendaPosVenda::perguntarAviso;

// ---- Confirmation

void TFAlpTeleVenda::ConfirmarTelevenda()
{
    if (dsMestre->Active() && dsMestre->IsEditing())
        dsMestre->Post();
    const int id = AlpAtual();
    if (id == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    SqlConnection& c = *dsMestre->Connection();
    televenda::VerificarConfirmacao(alpModelo::LerAlp(c, id));
    const QScopedValueRollback confirmando(FConfirmando, true);
    // Marked before the program runs: a connection lost after it leaves the tele-sale confirmed
    // and the steps below to do when the screen shows it again.
    televenda::MarcarConclusaoPendente(c, id, true);
    const bool executado = ExecutarValidacaoPagamento(id, ClienteId());
    try {
        televenda::ConcluirConfirmacao(c, id, executado);
    } catch (...) {
        // What the card dialog saved (the holder) is shown as it is now; a tele-sale the program
        // did not confirm has no steps left.
        try {
            KyReconnectOnce(c, [&] {
                if (!alpModelo::LerAlp(c, id).Confirmada)
                    televenda::MarcarConclusaoPendente(c, id, false);
                AtualizarTela();
            });
        } catch (...) {
        }
        throw;
    }
    concluirConfirmacao(id);
}

void TFAlpTeleVenda::concluirConfirmacao(int Alp_Id)
{
    SqlConnection& c = *dsMestre->Connection();
    InfoMsg(televenda::STelevendaConfirmadaSucesso);
    KyReconnectOnce(c, [&] { AtualizarTela(); });
    Assistente->setActivePage(pagMestre);
    // The confirmation stands whatever becomes of the e-mail: its failure is only shown.
    try {
        KyReconnectOnce(c, [&] { EnviarEmailCompra(); });
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ErrorMsg(e.message());
    }
    KyReconnectOnce(c, [&] { televenda::ImprimirRecibo(Alp_Id); });
    televenda::MarcarConclusaoPendente(c, Alp_Id, false);
}

void TFAlpTeleVenda::retomarConclusao(int Alp_Id)
{
    SqlConnection& c = *dsMestre->Connection();
    if (FConfirmando || AlpAtual() != Alp_Id || !televenda::ConclusaoPendente(c, Alp_Id))
        return;
    const QScopedValueRollback confirmando(FConfirmando, true);
    try {
        televenda::ConcluirConfirmacao(c, Alp_Id, true);
    } catch (const EDatabaseError&) {
        throw;
    } catch (const Exception&) {
        // Refused (no settlement of its own any more): nothing is left to do for it.
        televenda::MarcarConclusaoPendente(c, Alp_Id, false);
        throw;
    }
    concluirConfirmacao(Alp_Id);
}

// ---- The purchase e-mail

void TFAlpTeleVenda::EnviarEmailCompra()
{
    const int id = AlpAtual();
    if (id == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    if (ClienteEmail().trimmed().isEmpty()) {
        if (MessageDlgDef(televenda::SEmailNaoCadastrado, mtConfirmation, {mbYes, mbNo}, mbYes) != mrYes)
            return;
        edtPessoa_eMail_ClienteButtonClick();
    }
    if (ClienteEmail().trimmed().isEmpty())
        return;
    ::EnviarEmailCompra(*dsMestre->Connection(), id, ClienteEmail());
}

// ---- Popup

void TFAlpTeleVenda::mniDevolverClick()
{
    executar(&televenda::DevolverCartao);
}

void TFAlpTeleVenda::mniDevolucaoPosteriorClick()
{
    executar(&televenda::DevolverPosterior);
}

void TFAlpTeleVenda::mniVoltarPendenteClick()
{
    executar(&televenda::VoltarPendenteConfirmar);
}

void TFAlpTeleVenda::ClonarAlpWeb()
{
    VerificarSalvar();
    TKyEditDlg dlg;
    dlg.setTitle(televenda::SClonarAlpWeb);
    dlg.setCaption(televenda::SInformeId);
    dlg.setMaxLength(11);
    dlg.setRequired(true);
    dlg.setTrimText(true);
    dlg.setEditWidth(15);
    if (!dlg.Execute())
        return;
    const QString texto = dlg.Value().trimmed();
    const int web = televenda::IdAlpWeb(texto);
    if (!televenda::AlpWebDisponivel(*dsMestre->Connection(), web))
        RaiseError(televenda::SAlpNaoDisponivel);
    televenda::VerificarAlpWebNaoClonada(*dsMestre->Connection(), web);
    if (!perguntarAviso(Format(televenda::SAlpWebDisponivel, {texto})))
        return;
    const int novo = televenda::ClonarAlpWeb(web);
    InfoMsg(televenda::STelevendaGerada);
    Abrir(novo);
    const QString agencia = dsMestre->FieldByName(QStringLiteral("AgenciaDestino_Codigo")).AsString()
                            + QStringLiteral(" - ")
                            + dsMestre->FieldByName(QStringLiteral("AgenciaDestino_Nome")).AsString();
    if (perguntarAviso(Format(televenda::SAgenciaDestinoRetirada, {agencia})))
        edtAgenciaDestino_CodigoButtonClick();
}

// ---- Counter-entry page

void TFAlpTeleVenda::btnContraPartidaGerarClick()
{
    executar(&televenda::GerarContraPartida);
}

void TFAlpTeleVenda::btnContraPartidaAgenciaEmitenteClick()
{
    executar(&AlterarAgenciaContraPartidaAlp);
}

void TFAlpTeleVenda::btnContraPartidaDataOperacaoClick()
{
    executar(&AlterarDataOperacaoContraPartidaAlp);
}

void TFAlpTeleVenda::btnContraPartidaDataCaixaClick()
{
    executar(&AlterarDataCaixaContraPartidaAlp);
}

void TFAlpTeleVenda::btnContraPartidaExcluirClick()
{
    executar(&televenda::ExcluirContraPartida);
}

// ---- Refund page

void TFAlpTeleVenda::btnDevolucaoAgenciaEmitenteClick()
{
    executar(&AlterarAgenciaDevolucaoAlp);
}

void TFAlpTeleVenda::btnDevolucaoDataCaixaClick()
{
    executar(&AlterarDataCaixaDevolucaoAlp);
}

// ---- Validity page

void TFAlpTeleVenda::btnProrrogarValidadeClick()
{
    executar(&televenda::ProrrogarValidade);
}
