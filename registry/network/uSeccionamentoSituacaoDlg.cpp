#include "uSeccionamentoSituacaoDlg.h"

#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "uCadSeccionamento.h"


TFSeccionamentoSituacaoDlg::TFSeccionamentoSituacaoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FSeccionamentoSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação do seccionamento"));
    resize(420, 260);
    pagMestre->setTitle(QStringLiteral("Situação"));
    pagMestre->setSubtitle(QStringLiteral("Situação do seccionamento"));
    cbxSituacao = new TKyComboBox(pagMestre);
    cbxSituacao->setObjectName(QStringLiteral("cbxSituacao"));
    cbxSituacao->setStyle(csDropDownList);
    cbxSituacao->setItems({QStringLiteral("Normal"), QStringLiteral("Bloqueada")});
    cbxSituacao->setItemIndex(-1);
    edtObs = new TKyEdit(pagMestre);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->setMaxLength(50);
    edtObs->setRequired(true);
    int y = 95;
    for (auto [controle, rotulo, largura] : {std::tuple<QWidget*, const char*, int>{cbxSituacao, "Situação", 150},
                                             std::tuple<QWidget*, const char*, int>{edtObs, "Observação", 360}}) {
        controle->setGeometry(20, y, largura, 24);
        auto* l = dynamic_cast<TKyLabelled*>(controle);
        l->setLabelPos(poTopLeft);
        l->setLabelSpace(3);
        l->setLabelCaption(QString::fromUtf8(rotulo));
        l->AdjustLabel();
        y += 50;
    }
    setActiveControl(cbxSituacao);
}

void TFSeccionamentoSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (ModalResult() != mrOk)
        return;
    if (cbxSituacao->ItemIndex() < 0)
        RaiseControlErrorFmt(cbxSituacao, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Situação")});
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
