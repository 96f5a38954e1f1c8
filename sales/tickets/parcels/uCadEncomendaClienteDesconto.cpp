/*
 * Builds the form that keeps clients' discount percentages for express parcels and saves them
 * through the dataset dsMestre. The constructor lays out the page, FormCreate links it to the
 * dataset, and Preparar describes the fields, hooks the events and opens the dataset. A client
 * enters a record either by typing the id (PessoaSetText) or through the people search
 * (edtPessoa_IdButtonClick), and both paths fill the same display fields. One discount per client
 * is enforced twice: by a query before the post and by the database's duplicate key error on the
 * write. The locate command reloads the form on one chosen record.
 */
#include "uCadEncomendaClienteDesconto.h"

#include "DataModule.h"
#include "EncomendaCadastro.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyZFindDlg.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

namespace ec = encomendaCadastro;

// The page comes first because MontarPagina creates the controls and stores the client's edit in
// edtPessoa_Id through .Into. Until then that pointer is null, so nothing that uses it can move
// above the call.
TFCadEncomendaClienteDesconto::TFCadEncomendaClienteDesconto(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadEncomendaClienteDesconto"));
    setWindowTitle(QStringLiteral("Encomendas express: Cliente desconto"));
    setBorderIcons(biSystemMenu | biMinimize);
    setMinimumSize(620, 400);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Cliente desconto",
        .Subtitle = "Cadastro de clientes com desconto para envio de encomendas express.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataRegistro", .Field = "DataRegistro", .Caption = "Data Registro",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtPessoa_Id", .Field = "Pessoa_Id", .Caption = "Cliente", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtPessoa_IdButtonClick(); }, .Into = &edtPessoa_Id},
            {.Kind = ckEdit, .Name = "edtPessoa_Nome", .Field = "Pessoa_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCPF_CNPJ", .Field = "CPF_CNPJ", .Caption = "CPF / CNPJ", .Width = 18,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtPessoa_Telefone", .Field = "Pessoa_Telefone", .Caption = "Telefone",
             .Width = 14, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtPessoa_Email", .Field = "Pessoa_Email", .Caption = "E-Mail", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtPercentual", .Field = "Percentual", .Caption = "Desconto", .Width = 10},
        }});
    // clang-format on
    setActiveControl(edtPessoa_Id);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

// The base class goes first, then the page is tied to dsMestre, and Preparar comes last because it
// opens the dataset.
void TFCadEncomendaClienteDesconto::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// Sets up dsMestre completely before opening it: id field, metadata, then events. A field added to
// the page needs an entry here under the same FieldName, as the page refers to fields by that
// name.
void TFCadEncomendaClienteDesconto::Preparar()
{
    TFBaseAssDB::Preparar();
    // The date default is a value computed once, when Preparar runs, while the time and user
    // defaults are session expressions given as text.
    const Variant dataPreparada(TDateTime::now().datePart());
    // Marks the columns of EncomendaClienteDesconto that are written on insert and on change. The
    // columns joined from the person tables are ffReadOnly instead: they are shown but not stored
    // with the discount.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify;
    // The document's SQL expression is kept in a named local because the metadata below receives a
    // bare pointer into it, which must stay valid throughout the Describe call.
    const QByteArray documento =
        ec::SqlDocumento(QStringLiteral("Pessoa"), QStringLiteral("PessoaFisica"), QStringLiteral("PessoaJuridica"))
            .toUtf8();
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The filter asks for a null key, so the form opens without stored rows and waits for a new
    // record or the locate command. The person's two detail tables are LEFT JOINs because a client
    // need not have a row in both; an INNER JOIN would drop such clients.
    dsMestre->Metadata().Describe(
        {.TableName = "EncomendaClienteDesconto",
         .Joins = "INNER JOIN Pessoa ON Pessoa.Id = EncomendaClienteDesconto.Pessoa_Id"
                  " LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"
                  " LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id",
         .Filter = "EncomendaClienteDesconto.Id IS NULL",
         .Order = "EncomendaClienteDesconto.Id"},
        {
            {.FieldName = "Id", .Origin = "EncomendaClienteDesconto.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Pessoa_Id", .Origin = "EncomendaClienteDesconto.Pessoa_Id", .DataType = ftInteger,
             .DisplayLabel = "Cliente", .Flags = gravado | ffRequired,
             .OnSetText = [this](Field& f, const QString& t) { PessoaSetText(f, t); }},
            {.FieldName = "Pessoa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Pessoa_NomeUsual", .Origin = "Pessoa.NomeUsual", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Pessoa_Telefone", .Origin = "Pessoa.Telefone1", .DataType = ftString,
             .DisplayLabel = "Telefone", .Flags = ffReadOnly},
            {.FieldName = "Pessoa_Email", .Origin = "Pessoa.eMailWeb", .DataType = ftString, .DisplayLabel = "E-Mail",
             .Flags = ffReadOnly},
            {.FieldName = "CPF_CNPJ", .Origin = documento.constData(), .DataType = ftString,
             .DisplayLabel = "CPF / CNPJ", .Flags = ffReadOnly},
            {.FieldName = "Usuario_Id", .Origin = "EncomendaClienteDesconto.Usuario_Id", .DataType = ftInteger,
             .DefaultValue = "{KySession.Usuario_Id}", .Flags = gravado},
            {.FieldName = "DataRegistro", .Origin = "EncomendaClienteDesconto.DataRegistro", .DataType = ftDate,
             .DisplayLabel = "Data Registro", .DefaultValue = dataPreparada, .Flags = gravado},
            {.FieldName = "HoraRegistro", .Origin = "EncomendaClienteDesconto.HoraRegistro", .DataType = ftTime,
             .DefaultValue = "{KySession.SQLTime}", .Flags = gravado},
            {.FieldName = "Percentual", .Origin = "EncomendaClienteDesconto.Percentual", .DataType = ftFloat,
             .DisplayFormat = "#,##0.00%", .DisplayLabel = "Desconto", .Flags = gravado | ffRequired},
        });
    // clang-format on
    dsMestre->BeforePost = [this](DataSet&) { dsMestreBeforePost(); };
    // Another workstation gave the client a discount between the check and the write.
    dsMestre->OnUpdateError = [](DataSet&, TUpdateKind, const ESqlError& e) {
        // Other database errors pass through this handler untouched; the duplicate key alone is
        // replaced by the message the earlier check also shows.
        if (e.ErrorCode() == ErrorDuplicateKey)
            RaiseError(ec::SClienteJaBeneficiado);
    };
    dsMestre->Open();
}

// Each pair names a dataset field and the member of ec::TPessoa that feeds it. A new client column
// has to be added here and in edtPessoa_IdButtonClick, or it would keep the previous client's
// value on one of the two paths.
void TFCadEncomendaClienteDesconto::PessoaSetText(Field& Campo, const QString& Texto)
{
    ec::DigitarPessoa(*dsMestre, DM->Connection, Campo, Texto,
                      {{"Pessoa_Nome", &ec::TPessoa::Nome},
                       {"Pessoa_NomeUsual", &ec::TPessoa::NomeUsual},
                       {"CPF_CNPJ", &ec::TPessoa::Documento},
                       {"Pessoa_Telefone", &ec::TPessoa::Telefone},
                       {"Pessoa_Email", &ec::TPessoa::Email}});
}

void TFCadEncomendaClienteDesconto::edtPessoa_IdButtonClick()
{
    // This is the search's own TPessoa, not ec::TPessoa: its members differ, for example CPF_CNPJ
    // here against Documento there. A cancelled search returns before the record is touched.
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    PreencherDaBusca(*dsMestre, {{"Pessoa_Id", Variant(p.Id)},
                                 {"Pessoa_Nome", Variant(p.Nome)},
                                 {"Pessoa_NomeUsual", Variant(p.NomeUsual)},
                                 {"CPF_CNPJ", Variant(p.CPF_CNPJ)},
                                 {"Pessoa_Telefone", Variant(p.Telefone)},
                                 {"Pessoa_Email", Variant(p.EMail)}});
}

// Runs before every post, for new and changed records alike. The warning is shown first and EAbort
// then stops the post, so the typed data stays in the form to be corrected.
void TFCadEncomendaClienteDesconto::dsMestreBeforePost()
{
    const Field& pessoa = dsMestre->FieldByName(QStringLiteral("Pessoa_Id"));
    // The id tells the check which row to leave out. Changing the percentage of row 12 passes 12,
    // so the row does not collide with itself; a new record has no row yet and passes 0.
    const int id =
        dsMestre->State() == TDataSetState::dsInsert ? 0 : dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    // Without a client there is nothing to look up; the ffRequired flag on Pessoa_Id covers that
    // case.
    if (!pessoa.IsNull() && ec::ClienteJaBeneficiado(DM->Connection, pessoa.AsInteger(), id)) {
        WarningMsg(ec::SClienteJaBeneficiado);
        throw EAbort();
    }
}

// The dialog runs its own query on the same table and joins as the dataset, and only the chosen Id
// comes back from it. The joins must keep the table names that the field origins and SqlDocumento
// use.
void TFCadEncomendaClienteDesconto::navMestreLocalizarClick()
{
    TKyZFindDlg dlg;
    dlg.setConnection(&DM->Connection);
    dlg.setTitle(QStringLiteral("Busca de cliente com desconto"));
    dlg.setTableName(QStringLiteral("EncomendaClienteDesconto"));
    dlg.setJoins({QStringLiteral("INNER JOIN Pessoa ON Pessoa.Id = EncomendaClienteDesconto.Pessoa_Id"),
                  QStringLiteral("LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"),
                  QStringLiteral("LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id")});
    dlg.AddField(
        {.Campo = "Id", .Tipo = ftInteger, .Rotulo = "Id", .Largura = 5, .Origem = "EncomendaClienteDesconto.Id"});
    dlg.AddField(
        {.Campo = "Cliente", .Tipo = ftString, .Rotulo = "Cliente", .Largura = 35, .Origem = "Pessoa.NomeUsual"});
    dlg.AddField({.Campo = "CPF_CNPJ",
                  .Tipo = ftString,
                  .Rotulo = "CPF / CNPJ",
                  .Largura = 15,
                  .Origem = ec::SqlDocumento(QStringLiteral("Pessoa"), QStringLiteral("PessoaFisica"),
                                             QStringLiteral("PessoaJuridica"))});
    dlg.AddField(
        {.Campo = "Telefone", .Tipo = ftString, .Rotulo = "Telefone", .Largura = 12, .Origem = "Pessoa.Telefone1"});
    // The Id goes through an integer into the condition: choosing record 57 gives
    // "EncomendaClienteDesconto.Id=57". Closing the dialog without a choice leaves the current
    // record in place.
    if (dlg.Execute())
        Filtrar(dsMestre, QStringLiteral("EncomendaClienteDesconto.Id=")
                              + QString::number(dlg.FieldByName(QStringLiteral("Id")).AsInteger()));
}

TFCadEncomendaClienteDesconto* ExibirCadEncomendaClienteDesconto()
{
    return ShowForm<TFCadEncomendaClienteDesconto>(nullptr);
}
