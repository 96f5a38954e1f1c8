/*
 * Sets up the shared situation dialog with this rule's three states and a mandatory stop in the
 * close query, where OK passes the chosen state and reason to the life cycle of the form held in
 * Cadastro.
 */
#include "uConfigEmitirBPeSituacaoDlg.h"

#include "KyStdCtrls.h"
#include "uCicloRegra.h"
#include "uConfigEmitirBPe.h"

TFConfigEmitirBPeSituacaoDlg::TFConfigEmitirBPeSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    setObjectName(QStringLiteral("FConfigEmitirBPeSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação da configuração para a emissão de BPe"));
    pagMestre->setTitle(QStringLiteral("Situação"));
    pagMestre->setSubtitle(QStringLiteral("Situação da configuração para a emissão de BPe"));
    MontarSituacao({QStringLiteral("Normal"), QStringLiteral("Bloqueado"), QStringLiteral("Cancelado")}, "edtMotivo",
                   "Motivo", 100);
    edtMotivo = edtNota;
}

void TFConfigEmitirBPeSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    // Leaving without OK skips the checks and appends nothing.
    if (ModalResult() != mrOk)
        return;
    // State and reason are checked before the append, which runs while the dialog is still
    // closing, so a refusal leaves the typed text in place.
    VerificarSituacao();
    edtMotivo->Validate();
    if (Cadastro)
        Cadastro->Ciclo()->IncluirSituacao(cbxSituacao->Text(), edtMotivo->Text());
}

bool ExecutarConfigEmitirBPeSituacaoDlg(TFConfigEmitirBPe* Form)
{
    std::unique_ptr<TFConfigEmitirBPeSituacaoDlg> dlg(CreateForm<TFConfigEmitirBPeSituacaoDlg>());
    dlg->Cadastro = Form;
    return dlg->ShowModal() == mrOk;
}
