#include "uBaseSituacaoDlg.h"

#include "KyMessages.h"
#include "KyStdCtrls.h"

#include <tuple>

TFBaseSituacaoDlg::TFBaseSituacaoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    resize(420, 260);
}

void TFBaseSituacaoDlg::MontarSituacao(const QStringList& Situacoes, const char* NomeNota, const char* RotuloNota,
                                       int TamanhoNota)
{
    cbxSituacao = new TKyComboBox(pagMestre);
    cbxSituacao->setObjectName(QStringLiteral("cbxSituacao"));
    cbxSituacao->setStyle(csDropDownList);
    cbxSituacao->setItems(Situacoes);
    cbxSituacao->setItemIndex(-1);
    edtNota = new TKyEdit(pagMestre);
    edtNota->setObjectName(QString::fromLatin1(NomeNota));
    edtNota->setMaxLength(TamanhoNota);
    edtNota->setRequired(true);
    int y = 95;
    for (auto [controle, rotulo, largura] : {std::tuple<QWidget*, const char*, int>{cbxSituacao, "Situação", 160},
                                             std::tuple<QWidget*, const char*, int>{edtNota, RotuloNota, 370}}) {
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

void TFBaseSituacaoDlg::VerificarSituacao()
{
    if (cbxSituacao->ItemIndex() < 0)
        RaiseControlErrorFmt(cbxSituacao, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Situação")});
}
