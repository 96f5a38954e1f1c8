#include "uConfSenhaDlg.h"

#include "KyMessages.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "uLayoutPagina.h"
#include "uSenhaUsuario.h"

#include <QLineEdit>
#include <QPainter>

#include <memory>

namespace {

// The padlock beside the page title (32 pixels).
QPixmap cadeado()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 84, 147), 3));
    p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(242, 146, 0));
    p.drawRoundedRect(QRectF(5, 13, 22, 17), 3, 3);
    return pm;
}

} // namespace

TFConfSenhaDlg::TFConfSenhaDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FConfSenhaDlg"));
    setWindowTitle(QStringLiteral("Segurança do sistema"));
    resize(400, 250);
    pagMestre->setTitle(QStringLiteral("Confirme sua senha"));
    pagMestre->setSubtitle(QStringLiteral("Para esta operação é necessário confirmar sua senha."));
    pagMestre->header()->setImage(cadeado());

    MontarControles(pagMestre,
                    {
                        {.Kind = ckEdit,
                         .Name = "edtUsuario",
                         .Caption = "Usuário",
                         .Width = 26,
                         .ReadOnly = true,
                         .TabStop = false,
                         .Into = &edtUsuario},
                        {.Kind = ckPassEdit, .Name = "edtSenha", .Caption = "Senha", .Width = 26, .Into = &edtSenha},
                    });
    setActiveControl(edtSenha->Editor());
}

void TFConfSenhaDlg::FormCreate()
{
    TFBaseDlg::FormCreate();
    edtUsuario->setText(GetSession().GetAsString(QStringLiteral("Usuario_Login")));
}

void TFConfSenhaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (ModalResult() != mrOk)
        return;
    QString senha = edtSenha->Text();
    TKyUserControl* controle = UserControl();
    bool ok = false;
    if (controle)
        ok = controle->ConfereSenha(edtUsuario->Text(), senha);
    ApagarSenha(senha);
    if (!ok)
        RaiseError(QStringLiteral("Senha inválida."));
    edtSenha->Clear();
}

bool ExecutarConfSenhaDlg(const QString& Texto)
{
    std::unique_ptr<TFConfSenhaDlg> dlg(CreateForm<TFConfSenhaDlg>());
    if (!Texto.isEmpty())
        dlg->pagMestre->setSubtitle(Texto);
    return dlg->ShowModal() == mrOk;
}
