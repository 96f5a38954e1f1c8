/*
 * Maintains the list of employees allowed to audit the LGPD logs, in one grid over the table
 * PessoaFuncionarioAuditoriaLGPD. FormCreate calls Preparar, which describes the fields, fixes the
 * defaults that new rows receive (session user and opening moment) and opens the dataset. An
 * employee enters a row either typed, through Funcionario_IdSetText, or picked, through
 * GridEditButtonClick, and both paths write the id and the name together.
 * PossuiAcessoAuditoriaLGPD stands apart from the form: it queries the same table to tell other
 * screens whether the session's employee is listed.
 */
#include "uAcessoAuditoriaLogLGPD.h"

#include "DataModule.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QDateTime>
#include <QTime>

namespace acessoAuditoriaLGPD {

// Shared by the employee and user columns. DataHoraRegistro takes ffInsert without ffModify
// instead, since the moment of registration is written with the new row and is not part of later
// updates.
const TKyMetaFieldFlags kAcessoAuditado = ffInsert | ffModify | ffHistory;

// These two fields are written as a pair by typing, clearing and picking, so an id is not left
// beside another employee's name.
const QString kFuncionario_Id = QStringLiteral("Funcionario_Id");
const QString kFuncionario_Nome = QStringLiteral("Funcionario_Nome");

// The moment without its milliseconds, as the column keeps it.
TDateTime agoraEmSegundos()
{
    // The time is rebuilt from hour, minute and second alone: 14:03:27.845 becomes 14:03:27.000.
    // The clock is read once, so date and time belong to the same instant.
    QDateTime agora = QDateTime::currentDateTime();
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    return TDateTime::fromQDateTime(agora);
}

} // namespace acessoAuditoriaLGPD

TFormAcessoAuditoriaLogLGPD::TFormAcessoAuditoriaLogLGPD(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FormAcessoAuditoriaLogLGPD"));
    setWindowTitle(QStringLiteral("Acesso para auditoria de logs LGPD"));
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Acesso para auditoria de logs LGPD",
                        .Subtitle = "Cadastro e manutenção de acessos ao relatório para auditoria de logs LGPD."});
    // The handler ignores the grid it receives because the button appears in one column, the one
    // given cbsEllipsis when the dataset opens.
    Grid->OnEditButtonClick = [this](TDBGrid&) { GridEditButtonClick(); };
}

void TFormAcessoAuditoriaLogLGPD::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFormAcessoAuditoriaLogLGPD::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Must be set before Describe below, which copies it into the default of DataHoraRegistro.
    // Rows added during one opening of the screen therefore share the same moment.
    FDataHoraAbertura = acessoAuditoriaLGPD::agoraEmSegundos();
    const TKySession& sessao = GetSession();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "PessoaFuncionarioAuditoriaLGPD",
         .Joins = "JOIN PessoaFuncionario ON PessoaFuncionario.Id = PessoaFuncionarioAuditoriaLGPD.PessoaFuncionario_Id "
                  "JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id "
                  "LEFT JOIN Usuarios ON Usuarios.IdUser = PessoaFuncionarioAuditoriaLGPD.Usuario_Id ",
         .Order = "PessoaFuncionarioAuditoriaLGPD.Id"},
        {
            {.FieldName = "Id", .Origin = "PessoaFuncionarioAuditoriaLGPD.Id", .DataType = ftInteger,
             .DisplayLabel = "Ident.", .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Funcionario_Id", .Origin = "PessoaFuncionarioAuditoriaLGPD.PessoaFuncionario_Id",
             .DataType = ftInteger, .DisplayLabel = "Funcionário", .DisplayWidth = 10,
             .Flags = acessoAuditoriaLGPD::kAcessoAuditado | ffRequired,
             .OnSetText = [this](Field& f, const QString& text) { Funcionario_IdSetText(f, text); }},
            {.FieldName = "Funcionario_Nome", .Origin = "Pessoa.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do funcionário", .DisplayWidth = 40, .Flags = ffReadOnly},
            {.FieldName = "Usuario_Id", .Origin = "PessoaFuncionarioAuditoriaLGPD.Usuario_Id", .DataType = ftInteger,
             .DefaultValue = sessao.GetAsInteger("Usuario_Id"), .Flags = acessoAuditoriaLGPD::kAcessoAuditado | ffHide},
            {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString,
             .DisplayLabel = "Usuário que registro", .DisplayWidth = 30,
             .DefaultValue = sessao.GetAsString("Usuario_Nome"), .Flags = ffReadOnly},
            {.FieldName = "DataHoraRegistro", .Origin = "PessoaFuncionarioAuditoriaLGPD.DataHoraRegistro",
             .DataType = ftDateTime, .DisplayLabel = "Data e hora de registro", .DisplayWidth = 20,
             .DefaultValue = FDataHoraAbertura, .Flags = ffInsert | ffReadOnly | ffRequired},
        });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) { Grid->SetButtonStyle(acessoAuditoriaLGPD::kFuncionario_Id, cbsEllipsis); };
    // Opened last, once the AfterOpen handler is in place, so that the first opening also gives
    // the employee column its search button.
    dsMestre->Open();
}

// Turns the typed text into an employee id, looks it up and fills id and name from the row found.
// The values written come from the database, not from the text.
void TFormAcessoAuditoriaLogLGPD::Funcionario_IdSetText(Field&, const QString& Text)
{
    // Punctuation and letters are dropped before the test: "1.234" searches for 1234, while "abc"
    // leaves nothing and counts as clearing the cell.
    const QString digitos = OnlyDigits(Text);
    if (digitos.isEmpty()) {
        dsMestre->ForceValue(acessoAuditoriaLGPD::kFuncionario_Id, Variant());
        dsMestre->ForceValue(acessoAuditoriaLGPD::kFuncionario_Nome, Variant());
        return;
    }
    // The search also demands Pessoa.eFuncionario, so an employee row whose person no longer has
    // that mark is refused just like an unknown id.
    auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT PessoaFuncionario.Id, Pessoa.Nome
          FROM Pessoa
          JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
         WHERE Pessoa.eFuncionario AND PessoaFuncionario.Id = :Id)"),
                         {{"Id", digitos.toLongLong()}});
    // Raised before either ForceValue, so a refused id leaves the row's previous employee and name
    // as they were.
    if (q->IsEmpty())
        RaiseErrorFmt(QStringLiteral("Funcionário não cadastrado ou indisponível: %s"), {digitos});
    dsMestre->ForceValue(acessoAuditoriaLGPD::kFuncionario_Id, q->FieldByName("Id").Value());
    dsMestre->ForceValue(acessoAuditoriaLGPD::kFuncionario_Nome, q->FieldByName("Nome").Value());
}

void TFormAcessoAuditoriaLogLGPD::GridEditButtonClick()
{
    TFuncionario dados;
    if (!GetBusca().Funcionario(dados, false, QString()))
        return;
    // The row has to be in an editing state before values are forced into it. It comes after the
    // search, so a cancelled search does not open an edit.
    dsMestre->EnsureEditing();
    dsMestre->ForceValue(acessoAuditoriaLGPD::kFuncionario_Id, dados.PessoaFuncionario_Id);
    dsMestre->ForceValue(acessoAuditoriaLGPD::kFuncionario_Nome, dados.Nome);
}

TFormAcessoAuditoriaLogLGPD* ExibirAcessoAuditoriaLogLGPD()
{
    return ShowForm<TFormAcessoAuditoriaLogLGPD>(nullptr);
}

// The session's id is compared with Pessoa_Id, hence the join through PessoaFuncionario: the list
// stores employee rows, the session a person. EXISTS yields 1 or 0, so several entries for one
// employee still give 1.
bool PossuiAcessoAuditoriaLGPD()
{
    return KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT EXISTS(SELECT 1
                        FROM PessoaFuncionarioAuditoriaLGPD
                        JOIN PessoaFuncionario
                             ON PessoaFuncionario.Id = PessoaFuncionarioAuditoriaLGPD.PessoaFuncionario_Id
                       WHERE PessoaFuncionario.Pessoa_Id = :Pessoa_Id))"),
                    {{"Pessoa_Id", GetSession().GetAsInteger("Funcionario_Id")}})
               .toInt()
           == 1;
}
