/*
 * Asks for a new situation and a reason, and passes both to the screen that opened the dialog. The
 * writing happens inside the close query, before the dialog is allowed to go. An error raised
 * there therefore stops the closing.
 */
#include "uPessoaBeneficioSituacaoDlg.h"

#include "KyStdCtrls.h"
#include "SituacaoBeneficio.h"
#include "uSituacaoPessoaBeneficio.h"

#include <memory>

TFPessoaBeneficioSituacaoDlg::TFPessoaBeneficioSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaBeneficioSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação do cadastro"));
    pagMestre->setTitle(QStringLiteral("Situação do cadastro"));
    pagMestre->setSubtitle(QStringLiteral("Informe a nova situação do cadastro e o motivo."));
    // The Idoso list is a starting value; PrepararSituacoes replaces it once the screen's kind is
    // known, which for a pass adds "Cancelado".
    MontarSituacao(SituacoesBeneficio(TTipoBeneficio::Idoso), "edtMotivo", "Motivo", 50);
    edtMotivo = edtNota;
}

void TFPessoaBeneficioSituacaoDlg::PrepararSituacoes(const QStringList& Situacoes)
{
    cbxSituacao->setItems(Situacoes);
}

void TFPessoaBeneficioSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    // Cancelling, or a refusal by the base, leaves before anything is checked or written.
    if (!CanClose || ModalResult() != mrOk)
        return;
    VerificarSituacao();
    edtMotivo->Validate();
    if (FFormSituacao)
        FFormSituacao->IncluirSituacao(cbxSituacao->Text(), edtMotivo->Text());
}

bool ExecutarPessoaBeneficioSituacaoDlg(TFSituacaoPessoaBeneficio* Form)
{
    std::unique_ptr<TFPessoaBeneficioSituacaoDlg> dlg(CreateForm<TFPessoaBeneficioSituacaoDlg>());
    dlg->FFormSituacao = Form;
    if (Form)
        dlg->PrepararSituacoes(SituacoesBeneficio(Form->TipoBeneficio()));
    return dlg->ShowModal() == mrOk;
}
