#include "uAlterarSenhaDlg.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyMessages.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "KyZQuery.h"
#include "ResourceStrings.h"
#include "uSenhaUsuario.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

TKyPassEdit* caixaSenha(QWidget* parent, const char* nome, const QString& caption, int top)
{
    auto* edit = new TKyPassEdit(parent);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setPasswordChar(QLatin1Char('*'));
    edit->setLabelPos(poTopLeft);
    edit->setLabelSpace(3);
    edit->setLabelCaption(caption);
    edit->setGeometry(20, top, 220, edit->sizeHint().height());
    edit->AdjustLabel();
    return edit;
}

QLabel* nota(QWidget* parent, const char* nome, const QString& texto, int top)
{
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    l->setGeometry(20, top, 420, 18);
    return l;
}

bool letrasENumeros(const QString& s)
{
    bool letra = false, digito = false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        letra = letra || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        digito = digito || (u >= u'0' && u <= u'9');
    }
    return letra && digito;
}

// The text of a password edit trimmed, written back so the dialog keeps what was checked.
QString aparado(TKyPassEdit* edit)
{
    QString texto = edit->Text();
    const QString t = texto.trimmed();
    if (t != texto)
        edit->setText(t);
    ApagarSenha(texto);
    return t;
}

} // namespace

TFAlterarSenhaDlg::TFAlterarSenhaDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FAlterarSenhaDlg"));
    setWindowTitle(QStringLiteral("Alterar senha"));
    resize(470, 330);
    pagMestre->setTitle(QStringLiteral("Alterar senha"));
    pagMestre->setSubtitle(QStringLiteral("Informe a senha atual e a nova senha."));

    edtSenhaAtual = caixaSenha(pagMestre, "edtSenhaAtual", QStringLiteral("Informe a senha atual"), 95);
    edtNovaSenha = caixaSenha(pagMestre, "edtNovaSenha", QStringLiteral("Informe a nova senha"), 140);
    edtConfNovaSenha = caixaSenha(pagMestre, "edtConfNovaSenha", QStringLiteral("Confirme a nova senha"), 185);
    lblAtencao =
        nota(pagMestre, "lblAtencao", QStringLiteral("Atenção: Sua senha deverá ter \"Letras e Números\""), 220);
    lblSenhaAnterior = nota(pagMestre, "lblSenhaAnterior",
                            QStringLiteral("A sua senha deverá ser diferente da senha anterior! "), 238);
    // The rule as the check below applies it: six characters are enough.
    lblTamanho = nota(pagMestre, "lblTamanho", QStringLiteral("A sua senha deverá ter pelo menos 6 caracteres."), 256);
    edtNovaSenha->Editor()->installEventFilter(this);
    setActiveControl(edtSenhaAtual->Editor());
}

bool TFAlterarSenhaDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving for another control of the dialog, not the dialog closing or losing the window.
    if (watched == edtNovaSenha->Editor() && event->type() == QEvent::FocusOut && isVisible()
        && ModalResult() == mrNone) {
        QWidget* destino = QApplication::focusWidget();
        if (destino && destino != edtNovaSenha->Editor() && destino->window() == this)
            KyGuarded([this] { edtNovaSenhaExit(); });
    }
    return TFBaseDlg::eventFilter(watched, event);
}

void TFAlterarSenhaDlg::edtNovaSenhaExit()
{
    QString texto = edtNovaSenha->Text();
    const bool ok = letrasENumeros(texto);
    ApagarSenha(texto);
    if (!ok)
        RaiseControlError(edtNovaSenha->Editor(), QStringLiteral("A Senha deverá conter \"Letras e Números\""));
}

void TFAlterarSenhaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (ModalResult() != mrOk)
        return;
    const TUserDef usuario = UsuarioAtual();
    QString atual = aparado(edtSenhaAtual);
    const bool atualOk = ConferirSenhaUsuario(usuario.UserID, atual);
    if (!atualOk)
        RaiseError(QStringLiteral("Senha atual inválida."));
    QString nova = aparado(edtNovaSenha);
    const bool igual = nova.compare(atual, Qt::CaseInsensitive) == 0;
    ApagarSenha(atual);
    if (igual)
        RaiseError(QStringLiteral("Informe uma nova senha diferenta da anterior!"));
    if (nova.isEmpty())
        RaiseControlError(edtNovaSenha->Editor(),
                          Format(resText(ResText::FieldRequired), {edtNovaSenha->LabelCaption()}));
    if (nova.size() < 6)
        RaiseControlError(edtNovaSenha->Editor(),
                          QStringLiteral("Informe uma nova senha com pelo menos 6 caracteres."));
    QString confirmacao = aparado(edtConfNovaSenha);
    const bool confere = confirmacao == nova;
    ApagarSenha(confirmacao);
    if (!confere)
        RaiseControlError(edtConfNovaSenha->Editor(), QStringLiteral("Confirmação inválida da nova senha."));
    if (SenhaAnteriorRepetida(usuario.UserID, nova))
        RaiseError(QStringLiteral("Informe uma senha diferente da atual e anterior!"));
    gravar(nova);
    ApagarSenha(nova);
    for (TKyPassEdit* e : {edtSenhaAtual, edtNovaSenha, edtConfNovaSenha})
        e->Clear();
}

void TFAlterarSenhaDlg::gravar(const QString& nova)
{
    GravarNovaSenhaUsuario(UsuarioAtual(), nova);
}

bool ExecutarAlterarSenhaDlg()
{
    std::unique_ptr<TFAlterarSenhaDlg> dlg(CreateForm<TFAlterarSenhaDlg>());
    return dlg->ShowModal() == mrOk;
}
