#include "uUsuarioSeccionamentoDlg.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <memory>

namespace {

QString nomeDoLogin(const QString& login)
{
    return login.isEmpty() ? QString()
                           : KyScalar(DM->Connection, QStringLiteral("SELECT Nome FROM Usuarios WHERE Login = :Login"),
                                      {{"Login", login}})
                                 .toString();
}

} // namespace

TFUsuarioSeccionamentoDlg::TFUsuarioSeccionamentoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FUsuarioSeccionamentoDlg"));
    setWindowTitle(QStringLiteral("Setor do usuário"));
    resize(480, 300);
    pagMestre->setTitle(QStringLiteral("Setor do usuário"));
    pagMestre->setSubtitle(QStringLiteral("Informe o usuário e o respectivo setor de trabalho e confirme."));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLogin", .Caption = "Login do usuário", .Width = 20,
                          .OnButtonClick = [this](QObject*) { edtLoginButtonClick(); }, .CharCase = ecUpperCase,
                          .OnValidate = [this](QObject*) { edtLoginValidate(); }, .Into = &edtLogin},
                         "edtNome", &edtNome),
        LinhasCodigoNome({.Name = "edtSetor", .Caption = "Setor", .Width = 20,
                          .OnButtonClick = [this](QObject*) { edtSetorButtonClick(); }, .StrZero = 4,
                          .OnValidate = [this](QObject*) { edtSetorValidate(); }, .Into = &edtSetor},
                         "edtSetorNome", &edtSetorNome),
    })});
    // clang-format on
    setActiveControl(edtLogin->Editor());
}

void TFUsuarioSeccionamentoDlg::edtLoginButtonClick()
{
    TUsuario u;
    if (!GetBusca().Usuario(u, QString()))
        return;
    edtLogin->setText(u.Login);
    edtNome->setText(u.Nome);
}

void TFUsuarioSeccionamentoDlg::edtSetorButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    edtSetor->setText(s.Codigo);
    edtSetorNome->setText(s.Nome);
}

void TFUsuarioSeccionamentoDlg::edtLoginValidate()
{
    edtNome->setText(nomeDoLogin(edtLogin->Text()));
}

void TFUsuarioSeccionamentoDlg::edtSetorValidate()
{
    edtSetorNome->setText(DM->Seccionamento_Nome(edtSetor->Text(), false));
}

void TFUsuarioSeccionamentoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (ModalResult() != mrOk)
        return;
    edtLogin->Validate();
    edtSetor->Validate();
    const QString login = edtLogin->Text();
    const QString codigo = edtSetor->Text();
    const QString embranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    if (login.isEmpty())
        RaiseControlErrorFmt(edtLogin, embranco, {QStringLiteral("Login do usuário")});
    if (nomeDoLogin(login).isEmpty())
        RaiseControlErrorFmt(edtLogin, QStringLiteral("Usuário não cadastrado ou indisponível: %s"), {login});
    if (codigo.isEmpty())
        RaiseControlErrorFmt(edtSetor, embranco, {QStringLiteral("Setor")});
    if (DM->Seccionamento_Nome(codigo, false).isEmpty())
        RaiseControlErrorFmt(edtSetor, QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {codigo});

    TKyZDataSet usuario;
    usuario.setConnection(&DM->Connection);
    usuario.setIdField(QStringLiteral("IdUser"));
    usuario.Metadata().Describe(
        {.TableName = "Usuarios", .Filter = "Usuarios.Login = :Login"},
        {
            {.FieldName = "IdUser", .Origin = "Usuarios.IdUser", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Seccionamento_Id",
             .Origin = "Usuarios.Seccionamento_Id",
             .DataType = ftInteger,
             .Flags = ffModify | ffHistory},
        });
    usuario.Params().Add(QStringLiteral("Login")).setValue(login);
    usuario.Open();
    usuario.Edit();
    usuario.FieldByName(QStringLiteral("Seccionamento_Id")).setAsInteger(DM->Seccionamento_Id(codigo));
    usuario.Post();
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

void ExecutarUsuarioSeccionamentoDlg()
{
    std::unique_ptr<TFUsuarioSeccionamentoDlg> dlg(CreateForm<TFUsuarioSeccionamentoDlg>());
    dlg->ShowModal();
}
