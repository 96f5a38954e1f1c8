/*
 * Edits one partner-user row of the caller's dataset and saves it when the dialog closes with OK.
 * Vincular binds the row and remembers its stored password text; FormCloseQuery then hands both to
 * SalvarPessoaParceiroUsuario. That runs the shared check-and-post step either in a plain
 * transaction, for an edit, or inside the code numbering, for an insert. The remembered text is
 * what tells a stored digest from a newly typed password, so Vincular has to run before the user
 * changes anything.
 */
#include "uPessoaParceiroUsuarioDlg.h"

#include "Exception.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uLayoutPagina.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QScopeGuard>

#include <memory>

namespace parceiroUsuario {

const QString kParceiroLogin = QStringLiteral("Login");
const QString kParceiroSenha = QStringLiteral("Senha");
const QString kParceiroCodigo = QStringLiteral("Codigo");

// Read under a lock, so that a login taken by another workstation's save in progress is seen.
void verificarLoginParceiro(TKyZDataSet& ds)
{
    // Null on a new row. COALESCE turns it into 0, because a comparison with NULL is never true
    // and a login already taken would be missed.
    const Variant id = ds.FieldByName(QStringLiteral("Id")).Value();
    const Variant outro = KyScalar(*ds.Connection(), QStringLiteral(R"(
        SELECT Id FROM PessoaParceiroUsuario
         WHERE Login = :Login AND Id <> COALESCE(:Id, 0)
         LIMIT 1 FOR UPDATE)"),
                                   {{"Login", ds.FieldByName(kParceiroLogin).Value()}, {"Id", id}});
    if (!outro.isNullOrUnassigned())
        RaiseError(QStringLiteral("Já existe um usuário com este login!\rTente outro login por favor."));
}

// The row posted with the digest of a newly typed password; a refused post puts back what was
// typed, so that the next OK does not take the digest for a new password.
void gravarParceiro(TKyZDataSet& ds, const Variant& senhaOriginal, const Variant& codigo)
{
    // Runs inside the transaction the caller opened, so the lock of this read lasts until the post
    // is committed.
    verificarLoginParceiro(ds);
    Field& senha = ds.FieldByName(kParceiroSenha);
    // The typed password and the old code are copied before anything is replaced, for the guard
    // below to put back.
    const Variant digitada = senha.Value();
    const Variant codigoAntes = ds.FieldByName(kParceiroCodigo).Value();
    // Runs on any exit before dismiss, an exception from Post included. When the numbering calls
    // this function again for another number, the attempt therefore starts from the typed password
    // and does not digest a digest.
    auto restaurar = qScopeGuard([&] {
        ds.ForceValue(senha, digitada);
        ds.ForceValue(kParceiroCodigo, codigoAntes);
    });
    // An untouched password still equals the text read at the start, which is already a digest;
    // hashing it again would lock the user out. A null password stays null.
    if (!senha.IsNull() && senha.AsString() != senhaOriginal.toString())
        ds.ForceValue(senha, DigestSenhaParceiro(senha.AsString()));
    // The edit path passes no code, and the row keeps the one it has.
    if (!codigo.isNullOrUnassigned())
        ds.ForceValue(kParceiroCodigo, codigo);
    ds.Post();
    // Only after the post has succeeded may the digest and the new code stay in the row.
    restaurar.dismiss();
}

} // namespace parceiroUsuario

QString DigestSenhaParceiro(const QString& Senha)
{
    // Hexadecimal digits are plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(QCryptographicHash::hash(Senha.toUtf8(), QCryptographicHash::Sha512).toHex());
}

void SalvarPessoaParceiroUsuario(TKyZDataSet& Usuario, const Variant& SenhaOriginal)
{
    SqlConnection& conexao = *Usuario.Connection();
    // Every state but insert takes this path and leaves the code alone.
    if (Usuario.State() != TDataSetState::dsInsert) {
        SqlTransaction tx(conexao);
        parceiroUsuario::gravarParceiro(Usuario, SenhaOriginal, Variant());
        tx.commit();
        return;
    }
    // Read under the lock of every code; the unique key on Codigo sends a writer that took no lock
    // back for the next number.
    KyNumbering numeracao;
    // SUBSTRING skips the "P" and the cast compares the codes as numbers: "P00042" counts as 42,
    // so the next code is "P00043".
    numeracao.maximum =
        QStringLiteral("SELECT MAX(CAST(SUBSTRING(Codigo, 2, 6) AS UNSIGNED)) FROM PessoaParceiroUsuario FOR UPDATE");
    // With no code in the table yet, the first row gets "P00001".
    numeracao.first = 1;
    KyNextNumber(conexao, numeracao, [&](std::int64_t numero) {
        parceiroUsuario::gravarParceiro(Usuario, SenhaOriginal, QStringLiteral("P") + Int64ToStrZero(numero, 5));
    });
}

TFPessoaParceiroUsuarioDlg::TFPessoaParceiroUsuarioDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaParceiroUsuarioDlg"));
    setWindowTitle(QStringLiteral("Usuário com acesso ao site de parceiros"));
    dtsUsuario = new TKyDataSource(this);
    dtsUsuario->setObjectName(QStringLiteral("dtsUsuario"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Usuário",
        .Subtitle = "Dados do usuário com acesso ao site de parceiros.", .Source = dtsUsuario,
        .Rows = {
            {.Kind = ckCheckBox, .Name = "chkAtivo", .Field = "Ativo", .Caption = "Ativo?", .ValueChecked = "Sim",
             .ValueUnchecked = "Não", .Into = &chkAtivo},
            {.Kind = ckEdit, .Name = "edtLogin", .Field = "Login", .Caption = "Login", .Width = 30, .Into = &edtLogin},
            {.Kind = ckEdit, .Name = "edtSenha", .Field = "Senha", .Caption = "Senha", .Width = 30, .Into = &edtSenha},
        }});
    // clang-format on
    edtLogin->Editor()->setMaxLength(30);
    edtSenha->Editor()->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown for each typed character in place of the style's own
    // mask.
    edtSenha->Editor()->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

void TFPessoaParceiroUsuarioDlg::Vincular(TKyZDataSet* Usuario)
{
    FUsuario = Usuario;
    // Taken once, at binding. Without a dataset it stays unassigned, and the show and close
    // handlers then do nothing with the row.
    FSenhaOriginal = Usuario ? Usuario->FieldByName(parceiroUsuario::kParceiroSenha).Value() : Variant();
    dtsUsuario->setDataSet(Usuario);
}

void TFPessoaParceiroUsuarioDlg::FormShow()
{
    TFBaseDlg::FormShow();
    if (!FUsuario)
        return;
    if (FUsuario->State() == TDataSetState::dsEdit)
        setWindowTitle(windowTitle() + QStringLiteral(" :: Alteração"));
    else if (FUsuario->State() == TDataSetState::dsInsert)
        setWindowTitle(windowTitle() + QStringLiteral(" :: Inclusão"));
}

void TFPessoaParceiroUsuarioDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // The base class may already have refused the close, and a row no longer in edit has nothing
    // to save.
    if (!CanClose || ModalResult() != mrOk || !FUsuario || !FUsuario->IsEditing())
        return;
    // An exception from here comes before the dialog has closed, with the row still in edit for
    // the user to correct.
    SalvarPessoaParceiroUsuario(*FUsuario, FSenhaOriginal);
}

void TFPessoaParceiroUsuarioDlg::FormClose(TCloseAction& Action)
{
    TFBaseDlg::FormClose(Action);
    // The row belongs to the caller's dataset and would otherwise stay in edit there after the
    // dialog is gone.
    if (ModalResult() != mrOk && FUsuario && FUsuario->IsEditing())
        FUsuario->Cancel();
}

void ExecutarPessoaParceiroUsuarioDlg(TKyZDataSet* Usuario)
{
    std::unique_ptr<TFPessoaParceiroUsuarioDlg> dlg(CreateForm<TFPessoaParceiroUsuarioDlg>());
    // Bound before showing, because FormShow reads the row's state for the title.
    dlg->Vincular(Usuario);
    dlg->ShowModal();
}
