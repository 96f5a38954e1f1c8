/*
 * Edits one user at a time: a search picks a person, and the form shows that person's user or
 * starts a new one. Two datasets work together, dsMestre for the user row and dsPessoa for the
 * person's eUsuario mark, and they share a connection so that one transaction covers both.
 * Preparar describes the fields and hangs the save steps on dsMestre's events: verificarSalvar
 * checks what is filled in, antesDeGravar repeats the uniqueness checks under lock, and
 * depoisDeGravar writes what needs the user's id. FPerfilAnterior and m_senha carry state from
 * loading or editing to those steps, so each way of changing row or ending an edit has to renew
 * them.
 */
#include "uCadUsuario.h"

#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyPasswordDlg.h"
#include "KySenhas.h"
#include "SqlTransaction.h"
#include "SecoesLote.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QStyle>

namespace {

// Puts the dataset in edit only from browse. During an insert or an edit already begun it does
// nothing, so the values entered so far are kept.
void editar(DataSet& ds)
{
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
}

} // namespace

TFCadUsuario::TFCadUsuario(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadUsuario"));
    setWindowTitle(QStringLiteral("Cadastro de usuários"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Cadastro de usuários",
        .Subtitle = "Cadastro e manutenção de usuários do sistema.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtIdUser", .Field = "IdUser", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .ReadOnly = true, .Into = &edtNome},
            {.Kind = ckEdit, .Name = "edtLogin", .Field = "Login", .Caption = "Login", .Width = 20,
             .CharCase = ecUpperCase, .Into = &edtLogin},
            {.Kind = ckComboEdit, .Name = "edtPerfil", .Field = "Perfil", .Caption = "Perfil", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtPerfilButtonClick(); }, .Into = &edtPerfil},
            {.Kind = ckEdit, .Name = "edtPerfil_Nome", .Field = "Perfil_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamento_CodigoButtonClick(); }, .Into = &edtSeccionamento_Codigo},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtEmail", .Field = "Email", .Caption = "E-mail"},
            {.Kind = ckCheckBox, .Name = "chkAtivo", .Field = "Ativo", .Caption = "Ativo"},
            {.Kind = ckCheckBox, .Name = "chkNaoExpirarSenha", .Field = "NaoExpirarSenha", .Caption = "Não expirar senha", .Into = &chkNaoExpirarSenha},
        }});
    // clang-format on
    // A click on the name finds the person, as "Localizar" does.
    edtNome->installEventFilter(this);
    // The mouse event goes to the widget under the pointer, which can be the inner editor or the
    // control around it, so both are watched.
    edtNome->Editor()->installEventFilter(this);

    dsPessoa = new TKyZDataSet(this);
    dsPessoa->setObjectName(QStringLiteral("dsPessoa"));
    dtsPessoa = new TKyDataSource(dsPessoa, this);
    dtsPessoa->setObjectName(QStringLiteral("dtsPessoa"));

    // The standard delete would remove the user row without the confirmation and the update of the
    // person that navMestreExcluirClick adds.
    navMestreAtualizar->setVisible(false);
    navMestreExcluir->setVisible(false);
    // In the standard delete's place, which it stands for.
    navMestreExcluirUsuario =
        navMestre->InsertButton(QStringLiteral("navMestreExcluirUsuario"), QStringLiteral("Excluir"),
                                style()->standardIcon(QStyle::SP_TrashIcon), nbsDelete);
    navMestreExcluirUsuario->setHint(QStringLiteral("Excluir registro corrente"));
    navMestreExcluirUsuario->OnClick = [this](QObject*) { navMestreExcluirClick(); };
    navMestreSenha = navMestre->AddButton(QStringLiteral("navMestreSenha"), QStringLiteral("Senha"),
                                          style()->standardIcon(QStyle::SP_DialogApplyButton));
    navMestreSenha->setHint(QStringLiteral("Alterar Senha"));
    // The password buttons start disabled, because they write to fields of the row. The change to
    // an editing state enables them for those with the permission.
    navMestreSenha->setEnabled(false);
    navMestreSenha->OnClick = [this](QObject*) { navMestreSenhaClick(); };
    navMestreSenhaTS = navMestre->AddButton(QStringLiteral("navMestreSenhaTS"), QStringLiteral("Senha TS"),
                                            style()->standardIcon(QStyle::SP_ComputerIcon));
    navMestreSenhaTS->setEnabled(false);
    navMestreSenhaTS->OnClick = [this](QObject*) { navMestreSenhaTSClick(); };
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Releasing the mouse on "Novo" goes on to the person of the new user.
    navMestreNovo->OnClick = [this](QObject*) {
        dsMestre->FieldByName(QStringLiteral("Ativo")).setAsInteger(1);
        navMestreLocalizarClick();
    };
    // Without the permission the box is hidden, and a new user keeps the field's default of 0.
    chkNaoExpirarSenha->setVisible(DM->ActionList.Permitido("actSenhaNaoExpira"));
}

void TFCadUsuario::FormCreate()
{
    TFBaseAssDB::FormCreate();
    // The page is tied to dsMestre alone. The person's row is posted by the code of the save and
    // the delete, not by the page.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// Sets up both datasets and opens them empty. A profile is itself a row of Usuarios, which is why
// the table is joined to itself under the name Perfil. The handlers must be in place before the
// datasets are opened and used, and the user's filter on id 0 is the same one reabrirVazio returns
// to.
void TFCadUsuario::Preparar()
{
    TFBaseAssDB::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The password fields are written with the row but hidden, and they go without the ffHistory
    // that the ordinary editable fields carry.
    const TKyMetaFieldFlags senha = ffInsert | ffModify | ffHide;
    dsMestre->setIdField(QStringLiteral("IdUser"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Usuarios",
         .Joins = "LEFT JOIN Usuarios Perfil ON Perfil.IdUser = Usuarios.Perfil "
                  "LEFT JOIN Seccionamento ON Seccionamento.Id = Usuarios.Seccionamento_Id",
         .Filter = "Usuarios.IdUser=0"},
        {
            {.FieldName = "IdUser", .Origin = "Usuarios.IdUser", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .Flags = ffKey | ffHide | ffReadOnly},
            {.FieldName = "Pessoa_Id_Funcionario", .Origin = "Usuarios.Pessoa_Id_Funcionario", .DataType = ftInteger,
             .Flags = ffInsert | ffHide | ffHistory},
            {.FieldName = "Perfil", .Origin = "Usuarios.Perfil", .DataType = ftInteger, .DisplayLabel = "Perfil",
             .Flags = ffInsert | ffModify | ffHistory,
             .OnSetText = [this](Field&, const QString& text) {
                 GetEvento().PerfilSetText(*dsMestre, QStringLiteral("Perfil"), QStringLiteral("Perfil_Nome"),
                                           QString(), text, false);
             }},
            {.FieldName = "Perfil_Nome", .Origin = "Perfil.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Seccionamento_Id", .Origin = "Usuarios.Seccionamento_Id", .DataType = ftInteger,
             .Flags = editado | ffHide},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
             .DisplayLabel = "Seccionamento", .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                     QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"), text, false);
             }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do seccionamento", .Flags = ffReadOnly},
            {.FieldName = "Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = editado | ffRequired},
            {.FieldName = "Login", .Origin = "Usuarios.Login", .DataType = ftString, .DisplayLabel = "Login",
             .Flags = editado | ffRequired,
             .OnSetText = [this](Field& f, const QString& text) {
                 // The login is stored trimmed and in capitals, so " ana " becomes ANA, and the
                 // test for use by someone else is made on that same form. The user's own id goes
                 // along with it.
                 const QString login = text.trimmed().toUpper();
                 // This first test takes no lock and is there to warn while typing. Another
                 // station can still take the login before the save, so antesDeGravar asks again.
                 // An empty login is let through here and stopped by verificarSalvar.
                 if (!login.isEmpty()
                     && LoginEmUso(*dsMestre->Connection(), login,
                                   dsMestre->FieldByName(QStringLiteral("IdUser")).AsInteger(), false))
                     RaiseError(QString::fromUtf8(SMsgLoginEmUso));
                 f.setAsString(login);
             }},
            {.FieldName = "Email", .Origin = "Usuarios.Email", .DataType = ftString, .DisplayLabel = "E-mail",
             .Flags = editado},
            {.FieldName = "Tipo", .Origin = "Usuarios.Tipo", .DataType = ftString, .DefaultValue = QStringLiteral("U"),
             .Flags = editado | ffRequired | ffHide},
            {.FieldName = "SenhaHash", .Origin = "Usuarios.SenhaHash", .DataType = ftString, .Flags = senha},
            {.FieldName = "Senha", .Origin = "Usuarios.Senha", .DataType = ftString, .Flags = senha},
            {.FieldName = "SenhaSHA512", .Origin = "Usuarios.SenhaSHA512", .DataType = ftString, .Flags = senha},
            {.FieldName = "MD5", .Origin = "Usuarios.MD5", .DataType = ftString, .Flags = senha},
            {.FieldName = "CriarContaTS", .Origin = "Usuarios.CriarContaTS", .DataType = ftInteger,
             .DefaultValue = 0, .Flags = senha},
            {.FieldName = "Ativo", .Origin = "Usuarios.Ativo", .DataType = ftInteger, .DisplayLabel = "Ativo",
             .DefaultValue = 1, .Flags = editado | ffRequired},
            {.FieldName = "NaoExpirarSenha", .Origin = "Usuarios.NaoExpirarSenha", .DataType = ftInteger,
             .DisplayLabel = "Não expirar senha", .DefaultValue = 0, .Flags = editado | ffRequired},
            {.FieldName = "DataUltimoAcessoZoridiruvi", .Origin = "Usuarios.DataUltimoAcessoZoridiruvi",
             .DataType = ftDate, .DefaultValue = QStringLiteral("{Date}"), .Flags = ffInsert | ffModify | ffHide},
        });
    // clang-format on
    dsMestre->BeforeRequired = [this](DataSet&) { verificarSalvar(); };
    // The two update events surround the writing of the row: what must be refused or removed goes
    // before it, and what needs the new id goes after it.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { antesDeGravar(kind); };
    dsMestre->AfterUpdate = [this](DataSet&, TUpdateKind kind) { depoisDeGravar(kind); };
    dsMestre->AfterPost = [this](DataSet&) {
        // The saved profile becomes the one the next change is compared with. Without this a
        // second save in the same session would log the first change of profile again.
        FPerfilAnterior = dsMestre->FieldByName(QStringLiteral("Perfil")).AsInteger();
        FPerfilAnteriorNome = dsMestre->FieldByName(QStringLiteral("Perfil_Nome")).AsString();
        // The pending password has been logged by now. If it were kept, the next save of the row
        // would write another history entry for it.
        m_senha.reset();
        navMestreSenha->setEnabled(false);
        navMestreSenhaTS->setEnabled(false);
    };
    // A cancelled edit drops the password that was set but not saved, so it cannot be logged with
    // a later save.
    dsMestre->AfterCancel = [this](DataSet&) {
        m_senha.reset();
        dsMestreAfterCancel();
    };

    // The shared connection is what lets the person's mark be saved or undone together with the
    // user.
    dsPessoa->setConnection(dsMestre->Connection());
    dsPessoa->setIdField(QStringLiteral("Id"));
    dsPessoa->Metadata().Describe(
        {.TableName = "Pessoa", .Filter = "Pessoa.Id IS NULL"},
        {
            {.FieldName = "Id", .Origin = "Pessoa.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "eUsuario",
             .Origin = "Pessoa.eUsuario",
             .DataType = ftInteger,
             .DisplayLabel = "Usuário",
             .Flags = ffModify | ffHistory},
        });
    // The filter asks for a null id, so the dataset opens without rows until a search points it at
    // a person.
    dsPessoa->Open();
    dsMestre->Open();
}

bool TFCadUsuario::eventFilter(QObject* watched, QEvent* event)
{
    // Qt does not support exceptions that leave an event handler, and the search can raise them,
    // so it runs inside KyGuarded. The event is still passed on to the base afterwards.
    if ((watched == edtNome || watched == edtNome->Editor()) && event->type() == QEvent::MouseButtonRelease)
        KyGuarded([this] { navMestreLocalizarClick(); });
    return TFBaseAssDB::eventFilter(watched, event);
}

// Enables the password buttons on entering an edit or an insert, if the user has the permission.
// Leaving that state is not handled here: AfterPost disables them after a save.
void TFCadUsuario::dtsMestreStateChange()
{
    TFBaseAssDB::dtsMestreStateChange();
    const bool editando = dsMestre->IsEditing();
    if (editando) {
        const bool pode = DM->ActionList.Permitido("actDefinirSenhaUsuario");
        navMestreSenha->setEnabled(pode);
        navMestreSenhaTS->setEnabled(pode);
    }
    // Deleting needs a row that is already stored, so the button is off for an empty dataset and
    // during an insert.
    navMestreExcluirUsuario->setEnabled(dsMestre->Active() && !dsMestre->IsEmpty()
                                        && dsMestre->State() != TDataSetState::dsInsert);
}

// Does one of two things by the state of dsMestre. During an insert it chooses the person the new
// user belongs to and fills the row from it; otherwise it looks for an employee and loads that
// employee's user. Giving up the choice leaves everything as it was in both cases.
void TFCadUsuario::navMestreLocalizarClick()
{
    if (dsMestre->State() == TDataSetState::dsInsert) {
        TPessoa p;
        if (!GetBusca().Pessoa(p, false))
            return;
        // A person may have one active user. The insert is cancelled before the error is raised,
        // so the form is not left with a new row that has no person. The test is made without a
        // lock here and again with one at the save.
        if (UsuarioAtivoDaPessoa(*dsMestre->Connection(), p.Id, false) != 0) {
            dsMestre->Cancel();
            RaiseError(QString::fromUtf8(SMsgPessoaComUsuario));
        }
        Filtrar(dsPessoa, QStringLiteral("Pessoa.Id = ") + QString::number(p.Id));
        // The mark is set but not posted yet. The post waits for antesDeGravar, so a person is not
        // marked as a user when the insert is given up.
        editar(*dsPessoa);
        dsPessoa->FieldByName(QStringLiteral("eUsuario")).setAsInteger(1);
        dsMestre->FieldByName(QStringLiteral("Nome")).setAsString(p.Nome);
        // The field is described for insert and not for modify, so the link to the person is set
        // once, when the user is created.
        dsMestre->FieldByName(QStringLiteral("Pessoa_Id_Funcionario")).setAsInteger(p.Id);
        dsMestre->FieldByName(QStringLiteral("Ativo")).setAsInteger(1);
        // A new user has no earlier profile to compare with.
        FPerfilAnterior = 0;
        FPerfilAnteriorNome.clear();
        return;
    }
    TFuncionario f;
    if (!GetBusca().Funcionario(f, false, QString()))
        return;
    // This is not verificarSalvar, from which it differs only in the capital V. It comes before
    // the filters change, because they take the form away from the row being edited.
    VerificarSalvar();
    const QString id = QString::number(f.Id);
    Filtrar(dsPessoa, QStringLiteral("Pessoa.Id = ") + id);
    Filtrar(dsMestre, QStringLiteral("Usuarios.Pessoa_id_Funcionario=") + id);
    const bool achou = !dsMestre->IsEmpty();
    // The profile is noted as loaded, to be compared at the save. An employee without a user gives
    // 0 and an empty name.
    FPerfilAnterior = achou ? dsMestre->FieldByName(QStringLiteral("Perfil")).AsInteger() : 0;
    FPerfilAnteriorNome = achou ? dsMestre->FieldByName(QStringLiteral("Perfil_Nome")).AsString() : QString();
    if (!achou) {
        // With no user found there is nothing to change, delete or cancel. The employee's person
        // row stays loaded in dsPessoa all the same.
        navMestreAlterar->setEnabled(false);
        navMestreExcluirUsuario->setEnabled(false);
        navMestreCancelar->setEnabled(false);
    }
}

void TFCadUsuario::edtPerfilButtonClick()
{
    TPerfilUsuario p;
    if (!GetBusca().PerfilUsuario(p))
        return;
    editar(*dsMestre);
    // Both values are forced because the name comes from the join and is read-only to ordinary
    // assignment. The name is set along with the id so that the form, and later the log text, show
    // the new profile before the row is read again.
    dsMestre->ForceValue(QStringLiteral("Perfil"), Variant(p.Id));
    dsMestre->ForceValue(QStringLiteral("Perfil_Nome"), Variant(p.Nome));
}

void TFCadUsuario::edtSeccionamento_CodigoButtonClick()
{
    EscolherSecao(*dsMestre, QStringLiteral("Seccionamento_Id"), QStringLiteral("Seccionamento_Codigo"),
                  QStringLiteral("Seccionamento_Nome"));
}

// Runs before the dataset's own check of required fields, to give a message of its own and put the
// cursor in the right control. It stops at the first thing missing, in the order of the table
// below, so with both login and profile empty only the login is reported.
void TFCadUsuario::verificarSalvar()
{
    struct Checagem {
        const char* campo;
        QWidget* controle;
        const char* mensagem;
    };
    const Checagem checagens[] = {
        {"Login", edtLogin, "É necessário informar um login de usuário!"},
        {"Perfil", edtPerfil, "É necessário informar um perfil de usuário!"},
        {"Seccionamento_Codigo", edtSeccionamento_Codigo, "É necessário informar um seccionamento!"},
    };
    for (const Checagem& c : checagens) {
        const Field& f = dsMestre->FieldByName(QString::fromLatin1(c.campo));
        // Blanks alone count as missing, as does a null.
        if (!f.IsNull() && !f.AsString().trimmed().isEmpty())
            continue;
        InfoMsg(QString::fromUtf8(c.mensagem));
        if (c.controle->isVisible())
            c.controle->setFocus();
        // The user has already been told, so EAbort stops the save without a second message.
        throw EAbort();
    }
}

// Runs just before the row is written, in the same transaction. An exception raised here keeps the
// row from being written.
void TFCadUsuario::antesDeGravar(TUpdateKind kind)
{
    SqlConnection& c = *dsMestre->Connection();
    const int id = dsMestre->FieldByName(QStringLiteral("IdUser")).AsInteger();
    if (kind == ukDelete) {
        // The data that belongs to the user goes first, while the user row it refers to still
        // exists.
        ExcluirDadosDoUsuario(c, id);
        return;
    }
    // The checks of typing again, now under a lock in the save's transaction.
    if (LoginEmUso(c, dsMestre->FieldByName(QStringLiteral("Login")).AsString(), id, true))
        RaiseFieldError(&dsMestre->FieldByName(QStringLiteral("Login")), QString::fromUtf8(SMsgLoginEmUso));
    if (kind == ukInsert) {
        const int pessoa = dsMestre->FieldByName(QStringLiteral("Pessoa_Id_Funcionario")).AsInteger();
        if (UsuarioAtivoDaPessoa(c, pessoa, true) != 0)
            RaiseError(QString::fromUtf8(SMsgPessoaComUsuario));
        // The person is marked as a user together with the insert, so a failed save undoes both.
        // The return that follows keeps a new user's first profile from being logged as a change.
        if (dsPessoa->IsEditing())
            dsPessoa->Post();
        return;
    }
    const int perfil = dsMestre->FieldByName(QStringLiteral("Perfil")).AsInteger();
    // Only a real change is logged: going from profile 3 to 5 writes an entry with both names, and
    // saving with 3 still chosen writes none.
    if (perfil != FPerfilAnterior)
        DM->LogBanco(QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("Alteração de perfil"),
                     TextoAlteracaoPerfil(dsMestre->FieldByName(QStringLiteral("Nome")).AsString(), FPerfilAnteriorNome,
                                          dsMestre->FieldByName(QStringLiteral("Perfil_Nome")).AsString()),
                     QString(), 1);
}

// Does the writing that has to name the user by id. On a delete there is nothing left to name, so
// it returns at once.
void TFCadUsuario::depoisDeGravar(TUpdateKind kind)
{
    if (kind == ukDelete)
        return;
    SqlConnection& c = *dsMestre->Connection();
    const int id = dsMestre->FieldByName(QStringLiteral("IdUser")).AsInteger();
    // The new row has its id now: the password's history row names it, and both go or stay with
    // the save.
    if (m_senha)
        DM->LogAlteracaoSenha(id, QString(), m_senha->Hash);
    GravarPerfilParceiro(c, id);
}

// Asks for a password and puts its hashed forms in the row, where they wait for the user to save.
// Cancelling the dialog changes nothing, not even the dataset's state.
void TFCadUsuario::navMestreSenhaClick()
{
    QString senha;
    if (!TKyPasswordDlg::ClassExecute(senha, 30))
        return;
    editar(*dsMestre);
    TSenhaDefinida nova = PrepararSenha(dsMestre->FieldByName(QStringLiteral("Login")).AsString(), senha);
    // The typed text is no longer needed once the hashes exist, so it is cleared at once and not
    // kept until the method ends.
    ApagarSenha(senha);
    dsMestre->FieldByName(QStringLiteral("SenhaHash")).setAsString(nova.Hash);
    // The reversible form of earlier installations goes with a new password.
    dsMestre->FieldByName(QStringLiteral("Senha")).setValue(Variant::null());
    if (!nova.SHA512.isEmpty()) {
        dsMestre->FieldByName(QStringLiteral("SenhaSHA512")).setAsString(nova.SHA512);
        dsMestre->FieldByName(QStringLiteral("MD5")).setAsString(nova.MD5);
    }
    // So that the inactivity lock does not block the user right after.
    dsMestre->FieldByName(QStringLiteral("DataUltimoAcessoZoridiruvi")).setValue(Variant(TDateTime::now()));
    // Kept for depoisDeGravar, which logs the hash when the row has its id. For a new user that id
    // does not exist yet at this point.
    m_senha = std::move(nova);
}

void TFCadUsuario::navMestreSenhaTSClick()
{
    // A new row can be in preparation while the dataset still counts as empty, so an insert is let
    // through.
    if (!dsMestre->Active() || (dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert))
        return;
    // Stored passwords are hashes: the account is set up with the password the user types at the
    // next login.
    editar(*dsMestre);
    // This is only a flag in the row and takes effect when the row is saved; cancelling the edit
    // drops it.
    dsMestre->FieldByName(QStringLiteral("CriarContaTS")).setAsInteger(1);
    InfoMsg(QStringLiteral("A conta do terminal server deste usuário será criada ou atualizada com a senha digitada "
                           "no próximo acesso dele ao sistema."));
}

// Deletes the user and takes the eUsuario mark from the person in one transaction. Failures roll
// back first and then empty the form, so the form is reopened after the data is restored. The
// confirmation has No as its default, so a stray Enter deletes nothing.
void TFCadUsuario::navMestreExcluirClick()
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return;
    if (MessageDlgDef(QStringLiteral("Deseja realmente excluir este usuário?"), mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    navMestreExcluirUsuario->setEnabled(false);
    // Opened before the delete so that the work of antesDeGravar, the user row and the person's
    // mark are confirmed by a single commit.
    SqlTransaction tx(*dsMestre->Connection());
    try {
        dsMestre->Delete();
    } catch (const std::exception& e) {
        tx.rollback();
        reabrirVazio();
        // A refusal because other records refer to the user gets a message the user can
        // understand; other errors go on unchanged.
        if (RecusaPorVinculo(e))
            RaiseError(QString::fromUtf8(SMsgUsuarioComVinculo));
        throw;
    }
    try {
        // The person was loaded by the search that found the user. If none is loaded, the delete
        // goes on without touching a mark.
        if (dsPessoa->Active() && !dsPessoa->IsEmpty()) {
            editar(*dsPessoa);
            dsPessoa->FieldByName(QStringLiteral("eUsuario")).setAsInteger(0);
            dsPessoa->Post();
        }
        // The commit is inside the try so that its own failure also ends in a rollback and an
        // emptied form.
        tx.commit();
    } catch (const EAbort&) {
        tx.rollback();
        reabrirVazio();
        throw;
    } catch (const Exception& e) {
        tx.rollback();
        reabrirVazio();
        RaiseError(QStringLiteral("Erro ao atualizar cadastro de pessoa: ") + e.message());
    }
    reabrirVazio();
}

// Brings the form back to the state in which Preparar leaves it, with no user and no person. A
// pending edit of the person is cancelled before closing, so that its mark is dropped and not
// saved. The filter has to be changed while dsMestre is closed and before it is opened again, or
// the search for the last user would still apply.
void TFCadUsuario::reabrirVazio()
{
    if (dsPessoa->IsEditing())
        dsPessoa->Cancel();
    dsPessoa->Close();
    dsMestre->Close();
    dsMestre->Metadata().setFilter(QStringLiteral("Usuarios.IdUser=0"));
    dsMestre->Open();
    navMestreAlterar->setEnabled(false);
}

TFCadUsuario* ExibirCadUsuario()
{
    return ShowForm<TFCadUsuario>(nullptr);
}
