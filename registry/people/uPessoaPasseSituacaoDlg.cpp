#include "uPessoaPasseSituacaoDlg.h"

#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "PessoaPasse.h"
#include "uCadPessoaPasse.h"

#include <memory>
#include <utility>

TFPessoaPasseSituacaoDlg::TFPessoaPasseSituacaoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaPasseSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação do passe"));
    resize(420, 260);
    pagMestre->setTitle(QStringLiteral("Situação do passe"));
    pagMestre->setSubtitle(QStringLiteral("Informe a nova situação do passe e o motivo."));

    cbxSituacao = new TKyComboBox(pagMestre);
    cbxSituacao->setObjectName(QStringLiteral("cbxSituacao"));
    cbxSituacao->setStyle(csDropDownList);
    cbxSituacao->setItems(SituacoesPasse());
    cbxSituacao->setItemIndex(-1);
    edtMotivo = new TKyEdit(pagMestre);
    edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
    edtMotivo->setRequired(true);
    edtMotivo->setMaxLength(100);
    const std::pair<TKyLabelled*, QWidget*> controles[] = {{cbxSituacao, cbxSituacao}, {edtMotivo, edtMotivo}};
    const char* const rotulos[] = {"Situação", "Motivo"};
    const int larguras[] = {160, 370};
    for (int i = 0; i < 2; ++i) {
        auto [rotulado, widget] = controles[i];
        rotulado->setLabelPos(poTopLeft);
        rotulado->setLabelSpace(3);
        rotulado->setLabelCaption(QString::fromUtf8(rotulos[i]));
        widget->setGeometry(20, 95 + 45 * i, larguras[i], widget->sizeHint().height());
        rotulado->AdjustLabel();
    }
    setActiveControl(cbxSituacao);
}

void TFPessoaPasseSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    if (cbxSituacao->Text().isEmpty())
        RaiseControlErrorFmt(cbxSituacao, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Situação")});
    edtMotivo->Validate();
    if (FFormSituacao)
        FFormSituacao->IncluirSituacao(cbxSituacao->Text(), edtMotivo->Text());
}

bool ExecutarPessoaPasseSituacaoDlg(TFCadPessoaPasse* Form)
{
    std::unique_ptr<TFPessoaPasseSituacaoDlg> dlg(CreateForm<TFPessoaPasseSituacaoDlg>());
    dlg->FFormSituacao = Form;
    return dlg->ShowModal() == mrOk;
}
