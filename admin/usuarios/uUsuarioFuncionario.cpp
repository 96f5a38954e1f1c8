/*
 * Shows one user at a time and stores which employee that user is linked to. A search narrows the
 * dataset to a single user; typing an employee code or picking one in the search fills the same
 * three employee fields, of which only the person id goes into the user's row.
 * VerificarFuncionario guards against a second user with the same employee: without a lock as soon
 * as one is picked, and again with a lock while the row is being saved.
 */
#include "uUsuarioFuncionario.h"

#include "CadUsuarioRegras.h"
#include "Exception.h"
#include "KyMessages.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

TFUsuarioFuncionario::TFUsuarioFuncionario(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FUsuarioFuncionario"));
    setWindowTitle(QStringLiteral("Vínculos entre usuários e funcionários"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Vínculos entre usuários e funcionários",
        .Subtitle = "Permite vincular um usuário do sistema ao respectivo cadastro de funcionário.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtLogin", .Field = "Login", .Caption = "Login", .Width = 20, .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome do usuário", .ReadOnly = true},
            {.Kind = ckComboEdit, .Name = "edtFuncionario_Codigo", .Field = "Funcionario_Codigo",
             .Caption = "Funcionário", .Width = 10,
             .OnButtonClick = [this](QObject*) { edtFuncionario_CodigoButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtFuncionario_Nome", .Field = "Funcionario_Nome", .Caption = "Pessoa ( Nome )",
             .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtFuncionario_Pessoa_Id", .Field = "Funcionario_Pessoa_Id", .Caption = "Id",
             .Width = 10, .ReadOnly = true},
        }});
    // clang-format on
    navMestreNovo->setVisible(false);
    // The dataset handlers in Preparar also refuse inserts and deletes, so hiding the buttons is
    // not the only barrier.
    navMestreExcluir->setVisible(false);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFUsuarioFuncionario::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// Describes the dataset, installs its handlers and only then opens it. The starting filter asks
// for a null key, so the form opens with no row until navMestreLocalizarClick filters by an id.
// The left joins keep a user in the result when no employee is linked yet.
void TFUsuarioFuncionario::Preparar()
{
    TFBaseAssDB::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Usuarios", .UpdateTable = "Usuarios",
         .Joins = "LEFT JOIN PessoaFuncionario AS Funcionario ON Funcionario.Pessoa_Id = Usuarios.Pessoa_Id_Funcionario "
                  "LEFT JOIN Pessoa ON Pessoa.Id = Funcionario.Pessoa_Id ",
         .ConstFilter = "Usuarios.Tipo = 'U'", .Filter = "Usuarios.IdUser IS NULL", .Order = "Usuarios.Nome"},
        {
            {.FieldName = "Id", .Origin = "Usuarios.IdUser", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Login", .Origin = "Usuarios.Login", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Nome do usuário",
             .DisplayWidth = 30, .Flags = ffReadOnly},
            {.FieldName = "Funcionario_Pessoa_Id", .Origin = "Usuarios.Pessoa_Id_Funcionario", .DataType = ftInteger,
             .Flags = ffModify | ffHide | ffHistory},
            {.FieldName = "Funcionario_Codigo", .Origin = "Funcionario.Codigo", .DataType = ftString,
             .DisplayLabel = "Funcionário", .DisplayWidth = 8, .Flags = {},
             .OnSetText = [this](Field&, const QString& text) {
                 // A typed code works on the same three fields as the search button. This handler
                 // does not call VerificarFuncionario itself; the locked check in BeforeUpdate
                 // covers the typed value.
                 GetEvento().FuncionarioSetText(*dsMestre, QStringLiteral("Funcionario_Pessoa_Id"),
                     QStringLiteral("Funcionario_Codigo"), QStringLiteral("Funcionario_Nome"), QString(), text, QString());
             }},
            {.FieldName = "Funcionario_Nome", .Origin = "Pessoa.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do funcionário", .DisplayWidth = 30, .Flags = ffReadOnly},
        });
    // clang-format on
    // Rows are only linked here: nothing is inserted or deleted.
    dsMestre->BeforeInsert = [](DataSet&) { throw EAbort(); };
    dsMestre->BeforeDelete = [](DataSet&) { throw EAbort(); };
    // The check is repeated at the save because another user may have taken the employee since it
    // was picked. A row left without a positive person id skips it, as no employee is claimed.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukModify && dsMestre->FieldByName(QStringLiteral("Funcionario_Pessoa_Id")).AsInteger() > 0)
            VerificarFuncionario(true);
    };
    dsMestre->Open();
}

// Reads the person and the user from the current row, so the fields must be filled before the
// call. A count of zero accepts the employee; any other count clears the fields and raises the
// error.
void TFUsuarioFuncionario::VerificarFuncionario(bool Lock)
{
    const int pessoa = dsMestre->FieldByName(QStringLiteral("Funcionario_Pessoa_Id")).AsInteger();
    const int usuario = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    if (UsuariosDoFuncionario(*dsMestre->Connection(), pessoa, usuario, Lock) == 0)
        return;
    // The fields are emptied before the error is raised, since nothing after it would run and the
    // refused employee would stay on the form. ForceValue is used because the name is flagged
    // read-only.
    for (const char* campo : {"Funcionario_Pessoa_Id", "Funcionario_Codigo", "Funcionario_Nome"})
        dsMestre->ForceValue(QString::fromLatin1(campo), Variant::null());
    RaiseError(QString::fromUtf8(SMsgFuncionarioVinculado));
}

void TFUsuarioFuncionario::navMestreLocalizarClick()
{
    // The search has the same type condition as the dataset's constant filter; a user of another
    // type could be picked but would not be shown.
    TUsuario u;
    if (GetBusca().Usuario(u, QStringLiteral("Usuarios.Tipo = 'U'")))
        Filtrar(dsMestre, QStringLiteral("Usuarios.IdUser = ") + QString::number(u.Id));
}

void TFUsuarioFuncionario::edtFuncionario_CodigoButtonClick()
{
    TFuncionario f;
    if (!GetBusca().Funcionario(f, true, QString()))
        return;
    // A row already being edited keeps its state and its other pending values.
    if (dsMestre->State() == TDataSetState::dsBrowse)
        dsMestre->Edit();
    dsMestre->ForceValue(QStringLiteral("Funcionario_Pessoa_Id"), Variant(f.Id));
    dsMestre->ForceValue(QStringLiteral("Funcionario_Codigo"), Variant(f.Codigo));
    dsMestre->ForceValue(QStringLiteral("Funcionario_Nome"), Variant(f.Nome));
    // Runs after the three values are set, because it takes the person id from the dataset and not
    // from the search result.
    VerificarFuncionario(false);
}

TFUsuarioFuncionario* ExibirUsuarioFuncionario()
{
    return ShowForm<TFUsuarioFuncionario>(nullptr);
}
