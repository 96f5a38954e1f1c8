/*
 * Asks for the new situation of a pass and the reason for it, checks both when the dialog closes
 * with OK, and hands them to the pass registry form.
 */
#include "uPessoaPasseSituacaoDlg.h"

#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "PessoaPasse.h"
#include "uCadPessoaPasse.h"

#include <memory>

TFPessoaPasseSituacaoDlg::TFPessoaPasseSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaPasseSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação do passe"));
    pagMestre->setTitle(QStringLiteral("Situação do passe"));
    pagMestre->setSubtitle(QStringLiteral("Informe a nova situação do passe e o motivo."));
    MontarSituacao(SituacoesPasse(), "edtMotivo", "Motivo", 100);
    // A second name for the base class's note edit, taken once MontarSituacao has built the page.
    edtMotivo = edtNota;
}

void TFPessoaPasseSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Both checks come before IncluirSituacao, so a refusal raised here leaves the registry
    // untouched.
    VerificarSituacao();
    edtMotivo->Validate();
    if (FFormSituacao)
        FFormSituacao->IncluirSituacao(cbxSituacao->Text(), edtMotivo->Text());
}

bool ExecutarPessoaPasseSituacaoDlg(TFCadPessoaPasse* Form)
{
    std::unique_ptr<TFPessoaPasseSituacaoDlg> dlg(CreateForm<TFPessoaPasseSituacaoDlg>());
    // Set before showing, since the close handler passes the result to this form; with a null form
    // OK records nothing.
    dlg->FFormSituacao = Form;
    return dlg->ShowModal() == mrOk;
}
