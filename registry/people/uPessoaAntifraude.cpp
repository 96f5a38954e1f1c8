/*
 * Edits the entries of the anti-fraud list one record at a time. The screen opens on a filter that
 * matches no entry, and the search button replaces it with the Id of the entry found. The person
 * can be typed or picked with the box's button, and both routes work on dsMestre. Date, time and
 * user come from session defaults and cannot be typed. Putting an entry in edit passes through
 * AssumirRegistro, which compares its user with the session's before the edit may go on.
 */
#include "uPessoaAntifraude.h"

#include "KySessionInfo.h"
#include "NegativacaoRegra.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uNegativacao.h"

namespace pessoaAntifraude {

// Marks the columns that are written to PessoaAntifraude. The login, the person's name and the
// CPF/CNPJ lack it because they come from joined tables.
const TKyMetaFieldFlags kEditado = ffInsert | ffModify | ffHistory;

} // namespace pessoaAntifraude

// Lays out the page and wires the two searches. The list type is picked as text from two fixed
// items, while the field is a small integer; the text handlers given to TipoLista in Preparar
// stand between the two, so the items and those handlers must agree.
TFPessoaAntifraude::TFPessoaAntifraude(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FPessoaAntifraude"));
    setWindowTitle(QStringLiteral("Antifraude"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Antifraude",
        .Subtitle = "Lista branca e lista negra de clientes da análise antifraude das vendas web.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataOperacao", .Field = "DataOperacao", .Caption = "Data da operação",
             .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHoraOperacao", .Field = "HoraOperacao", .Caption = "Hora da operação",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtUsuario_Login", .Field = "Usuario_Login", .Caption = "Usuário da operação",
             .Width = 20, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboBox, .Name = "cbxTipoLista", .Field = "TipoLista", .Caption = "Tipo de lista",
             .Width = 12, .Items = {"Branca", "Negra"}, .Style = csDropDownList},
            {.Kind = ckComboEdit, .Name = "edtPessoa_Id", .Field = "Pessoa_Id", .Caption = "Pessoa", .Width = 8,
             .OnButtonClick = [this](QObject*) { BuscarClienteLista(*dsMestre); }},
            {.Kind = ckEdit, .Name = "edtPessoa_Nome", .Field = "Pessoa_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCPF_CNPJ", .Field = "CPF_CNPJ", .Caption = "CPF/CNPJ", .Width = 20,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckMemo, .Name = "mmoObs", .Field = "Obs", .Caption = "Observação", .Lines = 5},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFPessoaAntifraude::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The page is linked for posting alone, since Preparar opens the dataset itself.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFPessoaAntifraude::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // The handlers below keep the address of this TEvento object, not of the local reference, so
    // they stay usable after Preparar returns for as long as the object lives.
    TEvento& evento = GetEvento();
    using pessoaAntifraude::kEditado;
    // Pessoa is an inner join because an entry needs its person. The others are left joins: a
    // person has a CPF or a CNPJ row depending on the type, and an entry whose user is gone from
    // Usuarios must still appear. CPF_CNPJ takes the CPF when Pessoa.Tipo is 'Fisica' and the CNPJ
    // otherwise.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "PessoaAntifraude",
         .Joins = "JOIN Pessoa ON Pessoa.Id = PessoaAntifraude.Pessoa_Id"
                  " LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"
                  " LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id"
                  " LEFT JOIN Usuarios ON Usuarios.IdUser = PessoaAntifraude.Usuario_Id",
         .Filter = "PessoaAntifraude.Id IS NULL", .Order = "PessoaAntifraude.Id"},
        {
            {.FieldName = "Id", .Origin = "PessoaAntifraude.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "DataOperacao", .Origin = "PessoaAntifraude.DataOperacao", .DataType = ftDate,
             .DisplayLabel = "Data da operação", .DefaultValue = "{KySession.SQLDate}",
             .Flags = kEditado | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
            {.FieldName = "HoraOperacao", .Origin = "PessoaAntifraude.HoraOperacao", .DataType = ftTime,
             .DisplayLabel = "Hora da operação", .DefaultValue = "{KySession.SQLTime}",
             .Flags = kEditado | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)},
            {.FieldName = "Usuario_Id", .Origin = "PessoaAntifraude.Usuario_Id", .DataType = ftInteger,
             .DisplayLabel = "Usuário da operação", .DefaultValue = "{KySession.Usuario_Id}",
             .Flags = kEditado | ffRequired | ffReadOnly | ffHide},
            {.FieldName = "Usuario_Login", .Origin = "Usuarios.Login", .DataType = ftString,
             .DisplayLabel = "Usuário da operação", .DefaultValue = "{KySession.Usuario_Login}", .Flags = ffReadOnly},
            {.FieldName = "TipoLista", .Origin = "PessoaAntifraude.TipoLista", .DataType = ftSmallint,
             .DisplayLabel = "Tipo de lista", .DefaultValue = 1, .Flags = kEditado | ffRequired,
             .OnGetText = std::bind_front(&TEvento::TipoListaGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::TipoListaSetText, &evento)},
            {.FieldName = "Pessoa_Id", .Origin = "PessoaAntifraude.Pessoa_Id", .DataType = ftInteger,
             .DisplayLabel = "Pessoa", .Flags = kEditado | ffRequired,
             .OnSetText = [this](Field&, const QString& texto) { ClienteListaSetText(*dsMestre, texto); }},
            {.FieldName = "Pessoa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = ffReadOnly},
            {.FieldName = "CPF_CNPJ", .Origin = "IF(Pessoa.Tipo = 'Fisica', PessoaFisica.CPF, PessoaJuridica.CNPJ)",
             .DataType = ftString, .DisplayLabel = "CPF/CNPJ", .Flags = ffReadOnly},
            {.FieldName = "Obs", .Origin = "PessoaAntifraude.Obs", .DataType = ftMemo, .DisplayLabel = "Observação",
             .Flags = kEditado},
        });
    // clang-format on
    dsMestre->AfterEdit = [this](DataSet&) { AssumirRegistro(); };
    // The initial filter asks for a null key, so this open brings the fields but no entry.
    dsMestre->Open();
}

void TFPessoaAntifraude::AssumirRegistro()
{
    const int usuario = GetSession().GetAsInteger(QStringLiteral("Usuario_Id"));
    // The user's own entry simply stays in edit. This is also what ends the takeover: if user 7
    // edits an entry of user 3, the first edit stores 7 and the next one finds 7 here and returns.
    if (dsMestre->FieldByName(QStringLiteral("Usuario_Id")).AsInteger() == usuario)
        return;
    // Both fields are read-only for the user, hence ForceValue. Just the id is stored; the login
    // is the joined column and is set to match it on screen.
    dsMestre->ForceValue(QStringLiteral("Usuario_Id"), Variant(usuario));
    dsMestre->ForceValue(QStringLiteral("Usuario_Login"),
                         Variant(GetSession().GetAsString(QStringLiteral("Usuario_Login"))));
    // Runs inside AfterEdit, so the post closes the edit that has just begun, before the user can
    // type anything into it.
    dsMestre->Post();
    dsMestre->RefreshRecord();
}

void TFPessoaAntifraude::navMestreLocalizarClick()
{
    // Finding entry 15 filters on "PessoaAntifraude.Id = 15", which is one record because Id is
    // the key. If the search is given up, the current entry stays.
    TPessoaAntifraude dados;
    if (GetBusca().PessoaAntifraude(dados))
        Filtrar(dsMestre, QStringLiteral("PessoaAntifraude.Id = ") + QString::number(dados.Id));
}

TFPessoaAntifraude* ExibirPessoaAntifraude()
{
    return ShowForm<TFPessoaAntifraude>(nullptr);
}
