/*
 * Asks for a customer's new e-mail and hands it to the calling screen. ExecutarClienteEmailDlg
 * creates the dialog, gives it the screen and the old address, and shows it. Both addresses live
 * in one in-memory row, appended by the constructor and posted on Ok. The new one is checked when
 * typed and again at closing, and only then passed to the screen.
 */
#include "uAlpTelevendaClienteEmailDlg.h"

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "uLayoutPagina.h"

#include <memory>

namespace {

const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SFaltaRegistroPrincipal = QStringLiteral("Está faltando o registro principal.");

} // namespace

TFAlpTelevendaClienteEmailDlg::TFAlpTelevendaClienteEmailDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FAlpTelevendaClienteEmailDlg"));
    setWindowTitle(QStringLiteral("Cadastro e manutenção do e-mail do cliente"));
    resize(440, 230);
    cdsEmail = new TKyClientDataSet(this);
    cdsEmail->setObjectName(QStringLiteral("cdsEmail"));
    cdsEmail->Criar({{.Nome = "EmailAnterior", .Tipo = ftString, .Tamanho = 100, .Rotulo = "E-mail anterior"},
                     {.Nome = "EmailNovo", .Tipo = ftString, .Tamanho = 100, .Rotulo = "E-mail novo"}});
    // Leaving "E-mail novo" with a text checks it; the user stays on the edit when it is refused.
    cdsEmail->FieldByName("EmailNovo").OnSetText = [](Field& f, const QString& t) {
        const QString email = t.trimmed().toLower();
        // Empty text is let through so the user can leave the edit; FormCloseQuery refuses it on
        // Ok.
        if (!email.isEmpty() && !EmailValido(email))
            RaiseError(SEmailInvalido);
        f.setAsString(email);
    };
    dtsEmail = new TKyDataSource(cdsEmail, this);
    dtsEmail->setObjectName(QStringLiteral("dtsEmail"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Cadastro e manutenção do e-mail do cliente",
        .Subtitle = "Informe o novo e-mail e clique em Ok para confirmar.", .Source = dtsEmail, .Rows = {
            {.Kind = ckEdit, .Name = "edtEmailAnterior", .Field = "EmailAnterior", .Caption = "E-mail anterior",
             .ReadOnly = true, .TabStop = false, .CharCase = ecLowerCase, .Into = &edtEmailAnterior},
            {.Kind = ckEdit, .Name = "edtEmailNovo", .Field = "EmailNovo", .Caption = "E-mail novo",
             .CharCase = ecLowerCase, .Into = &edtEmailNovo},
        }});
    // clang-format on
    setActiveControl(edtEmailNovo);
    // The row must already be open for writing when ExecutarClienteEmailDlg fills in the old
    // address.
    cdsEmail->Append();
}

bool TFAlpTelevendaClienteEmailDlg::EmailValido(const QString& Email)
{
    const QString t = Email.trimmed().toUpper();
    // Positions count from 1, as the rule gives them.
    const qsizetype arroba = t.indexOf(QLatin1Char('@')) + 1;
    // The @ needs at least one character before it.
    if (arroba < 2)
        return false;
    const QString dominio = t.mid(arroba);
    return !dominio.isEmpty() && dominio.indexOf(QLatin1Char('.')) + 1 >= 3;
}

QString TFAlpTelevendaClienteEmailDlg::EmailNovo() const
{
    return cdsEmail->FieldByName("EmailNovo").AsString().trimmed().toLower();
}

void TFAlpTelevendaClienteEmailDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // Cancelling skips every check and leaves the screen untouched.
    if (!CanClose || ModalResult() != mrOk)
        return;
    if (cdsEmail->IsEditing())
        cdsEmail->Post();
    const QString novo = EmailNovo();
    if (novo.isEmpty())
        RaiseControlErrorFmt(edtEmailNovo, SCampoEmBranco, {edtEmailNovo->LabelCaption()});
    if (!EmailValido(novo))
        RaiseControlError(edtEmailNovo, SEmailInvalido);
    // Case is ignored, so retyping the old address in capitals is not a change.
    if (novo.compare(cdsEmail->FieldByName("EmailAnterior").AsString().trimmed(), Qt::CaseInsensitive) == 0)
        RaiseControlError(edtEmailNovo, SEmailIgual);
    Tela->AtualizarClienteEmail(novo);
}

bool ExecutarClienteEmailDlg(ITelevendaClienteEmail& tela, QWidget* parent)
{
    if (tela.ClienteId() == 0)
        RaiseError(SFaltaRegistroPrincipal);
    std::unique_ptr<TFAlpTelevendaClienteEmailDlg> dlg(CreateForm<TFAlpTelevendaClienteEmailDlg>(parent));
    // Must be set before ShowModal, since FormCloseQuery calls it on Ok.
    dlg->Tela = &tela;
    dlg->cdsEmail->FieldByName("EmailAnterior").setAsString(tela.ClienteEmail().trimmed().toLower());
    return dlg->ShowModal() == mrOk;
}
