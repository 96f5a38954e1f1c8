/*
 * Collects a situation and a note, then hands both to the registry form when the user confirms.
 * ExecutarSeccionamentoSituacaoDlg must set Cadastro before showing the dialog, because without it
 * an OK appends nothing.
 */
#include "uSeccionamentoSituacaoDlg.h"

#include "KyStdCtrls.h"
#include "uCadSeccionamento.h"

TFSeccionamentoSituacaoDlg::TFSeccionamentoSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    setObjectName(QStringLiteral("FSeccionamentoSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação do seccionamento"));
    pagMestre->setTitle(QStringLiteral("Situação"));
    pagMestre->setSubtitle(QStringLiteral("Situação do seccionamento"));
    MontarSituacao({QStringLiteral("Normal"), QStringLiteral("Bloqueada")}, "edtObs", "Observação", 50);
    edtObs = edtNota;
}

void TFSeccionamentoSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    if (ModalResult() != mrOk)
        return;
    // Both checks come before the append, so a value they refuse with an error never reaches the
    // registry.
    VerificarSituacao();
    edtObs->Validate();
    if (Cadastro)
        Cadastro->AdicionarSituacao(cbxSituacao->Text(), edtObs->Text());
}

bool ExecutarSeccionamentoSituacaoDlg(TFCadSeccionamento* Form)
{
    std::unique_ptr<TFSeccionamentoSituacaoDlg> dlg(CreateForm<TFSeccionamentoSituacaoDlg>());
    dlg->Cadastro = Form;
    return dlg->ShowModal() == mrOk;
}
