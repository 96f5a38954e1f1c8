/*
 * Keeps the dependents of one holder, who is chosen by CPF. The holder's CPF and name live in a
 * one-row in-memory dataset, and pPessoaFisica_Id holds the matching id, 0 meaning no holder.
 * Typing, searching and the CPF passed by the caller all end in Titular, which stores the three
 * values and filters the list again. Inserting or editing a dependent opens a modal dialog that
 * works on copies; the row is posted when the dialog is confirmed and cancelled otherwise.
 */
#include "uPessoaDependente.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "PessoaRapida.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <memory>

namespace pessoaDependente {

// Shown both when a dependent is added without a holder and when the typed CPF belongs to nobody.
const QString kMsgSemTitular = QStringLiteral("Primeiro informe o cpf do titular");

// The holder's natural-person row and name by the masked CPF.
std::unique_ptr<TKyZReadOnlyQuery> titular(const QString& cpf)
{
    return KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT PessoaFisica.Id, Pessoa.Nome
          FROM PessoaFisica
          JOIN Pessoa ON Pessoa.Id = PessoaFisica.Pessoa_Id
         WHERE CPF = :CPF)"),
                       {{"CPF", cpf}});
}

} // namespace pessoaDependente

// Creates the datasets and sources before the page, whose description copies their pointers. The
// holder's dataset has no fields yet at this point; Preparar defines them.
TFPessoaDependente::TFPessoaDependente(QWidget* AOwner) : TFBaseAss(AOwner)
{
    setObjectName(QStringLiteral("FPessoaDependente"));
    setWindowTitle(QStringLiteral("Dependentes"));
    cdsTitular = new TKyClientDataSet(this);
    cdsTitular->setObjectName(QStringLiteral("cdsTitular"));
    dtsTitular = new TKyDataSource(cdsTitular, this);
    dsDependente = new TKyZDataSet(this);
    dsDependente->setObjectName(QStringLiteral("dsDependente"));
    dtsDependente = new TKyDataSource(dsDependente, this);
    dtsDependente->setObjectName(QStringLiteral("dtsDependente"));
    // Filled by MontarPagina through .Into and needed just long enough to attach the handler
    // below, so it is not a member.
    TKywwDBNavigator* navDependente = nullptr;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Dependentes",
        .Subtitle = "Cadastro de dependentes de passageiros.", .Source = dtsTitular,
        .Rows = {
            {.Kind = ckGroup, .Name = "grpTitular", .Caption = " Dados do titular ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtPessoa_CPF", .Field = "CPF", .Caption = "CPF", .Width = 16,
                 .OnButtonClick = [this](QObject*) { edtPessoa_CPFButtonClick(); },
                 .OnExit = [this](QObject*) { edtPessoa_CPFValidate(); }, .Into = &edtPessoa_CPF},
                {.Kind = ckEdit, .Name = "edtPessoa_Nome", .Field = "Nome", .Caption = "Nome", .Beside = true,
                 .ReadOnly = true, .TabStop = false},
            }},
            {.Kind = ckGroup, .Name = "grpDependentes", .Caption = "Dependentes:", .Source = dtsDependente, .Rows = {
                {.Kind = ckNavigator, .Name = "navDependente", .Buttons = {nbsInsert, nbsEdit, nbsDelete, nbsRefresh},
                 .Into = &navDependente},
                {.Kind = ckGrid, .Name = "grdDependente", .Into = &grdDependente},
            }},
        }});
    // clang-format on
    // A dependent is typed in its dialog only.
    grdDependente->setOptions(grdDependente->Options().with(dgEditing, false));
    // The box may hold a CPF typed but not yet left: it is resolved before a dependent is added.
    navDependente->BeforeAction = [this](TKywwNavButtonStyle s) {
        // Using a navigator button need not take the focus from the CPF box, so its exit handler
        // may not have run. A CPF that is refused raises here, before the insert or edit starts.
        if (s == nbsInsert || s == nbsEdit)
            edtPessoa_CPFValidate();
    };
}

void TFPessoaDependente::FormCreate()
{
    TFBaseAss::FormCreate();
    Preparar();
}

// Prepares the in-memory holder row first and then the dependents. It must have run before Titular
// is called, because Titular writes to cdsTitular and reopens dsDependente.
void TFPessoaDependente::Preparar()
{
    cdsTitular->FieldDefs().Add(QStringLiteral("CPF"), ftString, 20);
    cdsTitular->FieldDefs().Add(QStringLiteral("Nome"), ftString, 100);
    cdsTitular->CreateDataSet();
    // This single row serves for the whole life of the form: Titular overwrites it for each new
    // holder instead of adding another.
    cdsTitular->Append();

    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsDependente->setConnection(&DM->Connection);
    dsDependente->setIdField(QStringLiteral("Id"));
    // Starts with no holder, so the filter asks for a null PessoaFisica_Id. The inner join on that
    // same column can never match a null, which makes the list certain to be empty.
    dsDependente->Metadata().Describe({.TableName = "PessoaDependente",
                                       .Joins =
                                           "JOIN PessoaFisica ON PessoaFisica.Id = PessoaDependente.PessoaFisica_Id"
                                           " JOIN Pessoa ON Pessoa.Id = PessoaFisica.Pessoa_Id ",
                                       .Filter = "PessoaDependente.PessoaFisica_Id IS NULL",
                                       .Order = "PessoaDependente.Id"},
                                      {
                                          {.FieldName = "Id",
                                           .Origin = "PessoaDependente.Id",
                                           .DataType = ftInteger,
                                           .DisplayLabel = "Id",
                                           .DisplayWidth = 6,
                                           .Flags = ffKey | ffReadOnly},
                                          {.FieldName = "PessoaFisica_Id",
                                           .Origin = "PessoaDependente.PessoaFisica_Id",
                                           .DataType = ftInteger,
                                           .DisplayLabel = "Titular",
                                           .Flags = editado | ffRequired | ffHide},
                                          {.FieldName = "Nome",
                                           .Origin = "PessoaDependente.Nome",
                                           .DataType = ftString,
                                           .DisplayLabel = "Nome",
                                           .DisplayWidth = 40,
                                           .Flags = editado | ffRequired},
                                          {.FieldName = "Tipo",
                                           .Origin = "PessoaDependente.Tipo",
                                           .DataType = ftString,
                                           .DisplayLabel = "Tipo",
                                           .DisplayWidth = 11,
                                           .Flags = editado | ffRequired},
                                      });
    // Both tests are needed: an empty box has no holder, and a box may also keep the text of an
    // unknown CPF while the id is 0. Raising before the insert means that the dialog never opens.
    dsDependente->BeforeInsert = [this](DataSet&) {
        if (edtPessoa_CPF->Text().trimmed().isEmpty() || pPessoaFisica_Id == 0)
            RaiseControlError(edtPessoa_CPF, pessoaDependente::kMsgSemTitular);
    };
    // Shared by insert and edit. The row is already in one of those states when this runs, so each
    // way out must end it, with Cancel or with Post. On an insert the name and the type start out
    // empty.
    const auto dialogo = [this](DataSet&) {
        QString nome = dsDependente->FieldByName(QStringLiteral("Nome")).AsString();
        QString tipo = dsDependente->FieldByName(QStringLiteral("Tipo")).AsString();
        if (!ExecutarPessoaDependenteDlg(pPessoaFisica_Id, nome, tipo)) {
            dsDependente->Cancel();
            return;
        }
        // The holder is written on edits too, always from the form's current id and never from the
        // dialog, which only shows it.
        dsDependente->FieldByName(QStringLiteral("PessoaFisica_Id")).setAsInteger(pPessoaFisica_Id);
        dsDependente->FieldByName(QStringLiteral("Nome")).setAsString(nome);
        dsDependente->FieldByName(QStringLiteral("Tipo")).setAsString(tipo);
        dsDependente->Post();
    };
    dsDependente->AfterInsert = dialogo;
    dsDependente->AfterEdit = dialogo;
    dsDependente->Open();
    // Comes after the open, when the columns can be looked up; a column that is not found is
    // skipped.
    for (const char* c : {"Nome", "Tipo"})
        if (TColumn* coluna = grdDependente->FindColumn(QLatin1String(c)))
            coluna->setReadOnly(true);
}

void TFPessoaDependente::FiltrarDependentes()
{
    // Holder 42 gives "PessoaDependente.PessoaFisica_Id = 42"; 0 gives the null test, which
    // matches no row because of the inner join. The id is an integer, so it can be joined to the
    // text without quoting.
    dsDependente->Metadata().setFilter(
        pPessoaFisica_Id > 0 ? QStringLiteral("PessoaDependente.PessoaFisica_Id = ") + QString::number(pPessoaFisica_Id)
                             : QStringLiteral("PessoaDependente.PessoaFisica_Id IS NULL"));
    dsDependente->ReOpen();
}

// The one place that changes the holder as a whole. The id is set first because FiltrarDependentes
// reads it; the list therefore always follows the values shown. An id of 0 empties the list, and
// an empty CPF or name is stored as null.
void TFPessoaDependente::Titular(int PessoaFisica_Id, const QString& CPF, const QString& Nome)
{
    pPessoaFisica_Id = PessoaFisica_Id;
    cdsTitular->EnsureEditing();
    cdsTitular->ForceValue(QStringLiteral("CPF"), CPF.isEmpty() ? Variant::null() : Variant(CPF));
    cdsTitular->ForceValue(QStringLiteral("Nome"), Nome.isEmpty() ? Variant::null() : Variant(Nome));
    FiltrarDependentes();
}

// Resolves the text of the box to a holder. It runs when the box is left and again before the
// navigator's insert and edit, so it must give the same result when repeated on a CPF already
// resolved.
void TFPessoaDependente::edtPessoa_CPFValidate()
{
    // Cleared before anything can fail: if the text is refused below, the former holder's id is no
    // longer there to receive a new dependent.
    pPessoaFisica_Id = 0;
    const QString texto = edtPessoa_CPF->Text().trimmed();
    if (texto.isEmpty()) {
        Titular(0, QString(), QString());
        return;
    }
    QString digitos;
    try {
        // A refused document is raised again with the same message, this time tied to the CPF box.
        digitos = DigitosDocumento(texto, TDocumentoAceito::CPF, QStringLiteral("Impossível altera-lo."));
    } catch (const Exception& e) {
        RaiseControlError(edtPessoa_CPF, e.message());
    }
    // The lookup compares masked text, so the digits are put back into the mask: 12345678909 is
    // searched as 123.456.789-09.
    const QString cpf = FormatCPF(digitos);
    const auto q = pessoaDependente::titular(cpf);
    // An unknown holder takes the former holder's list away with it: nothing would belong to it.
    if (q->IsEmpty()) {
        // Keeps the typed text in the box so that it can be corrected, but clears the name and the
        // list before raising.
        Titular(0, texto, QString());
        RaiseControlError(edtPessoa_CPF, pessoaDependente::kMsgSemTitular);
    }
    Titular(q->FieldByName(QStringLiteral("Id")).AsInteger(), cpf, q->FieldByName(QStringLiteral("Nome")).AsString());
}

// Used for a CPF that comes from the caller rather than from the box. It may arrive with or
// without punctuation, as the digits are extracted and masked again before the lookup.
void TFPessoaDependente::CarregarTitular(const QString& CPF)
{
    const QString cpf = FormatCPF(OnlyDigits(CPF));
    const auto q = pessoaDependente::titular(cpf);
    Titular(q->FieldByName(QStringLiteral("Id")).AsInteger(), cpf, q->FieldByName(QStringLiteral("Nome")).AsString());
}

void TFPessoaDependente::edtPessoa_CPFButtonClick()
{
    TPessoa p;
    // Restricted to natural persons, since dependents hang on a PessoaFisica row. Leaving the
    // search without a choice keeps the current holder.
    if (!GetBusca().Pessoa(p, false, QStringLiteral("Pessoa.Tipo = 'Fisica'"), QStringLiteral("Busca de titular")))
        return;
    // The list is keyed by PessoaFisica.Id, so the chosen person's CPF is used to fetch that id.
    const Variant id =
        KyScalar(DM->Connection, QStringLiteral("SELECT Id FROM PessoaFisica WHERE CPF = :CPF"), {{"CPF", p.CPF}});
    Titular(id.toInt(), p.CPF, p.Nome);
}

// The dataset is complete, with its one row appended, before the page binds to it, so the caller
// can fill in values as soon as the dialog exists.
TFPessoaDependenteDlg::TFPessoaDependenteDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaDependenteDlg"));
    setWindowTitle(QStringLiteral("Pessoa dependente"));
    cdsDependente = new TKyClientDataSet(this);
    cdsDependente->setObjectName(QStringLiteral("cdsDependente"));
    dtsDependente = new TKyDataSource(cdsDependente, this);
    for (const auto& [nome, tamanho] :
         {std::pair{"Titular_CPF", 20}, std::pair{"Titular_Nome", 100}, std::pair{"Nome", 100}, std::pair{"Tipo", 20}})
        cdsDependente->FieldDefs().Add(QString::fromLatin1(nome), ftString, tamanho);
    cdsDependente->CreateDataSet();
    cdsDependente->Append();
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Pessoa dependente",
        .Subtitle = "Cadastro e edição de dependentes.", .Source = dtsDependente,
        .Rows = {
            {.Kind = ckEdit, .Name = "edtTitular_CPF", .Field = "Titular_CPF", .Caption = "CPF do titular", .Width = 16,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtTitular_Nome", .Field = "Titular_Nome", .Caption = "Titular", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .CharCase = ecUpperCase,
             .Into = &edtNome},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 14,
             .Items = {"Filho(a)", "Neto(a)", "Sobrinho(a)", "Autorização"}, .Style = csDropDownList, .Into = &cbxTipo},
        }});
    // clang-format on
}

// Shows the form modally and returns its modal result; the form is destroyed on return. An empty
// CPF opens it without a holder.
int ExecutarPessoaDependente(const QString& CPF)
{
    std::unique_ptr<TFPessoaDependente> form(CreateForm<TFPessoaDependente>(nullptr));
    if (!CPF.isEmpty())
        form->CarregarTitular(CPF);
    return form->ShowModal();
}

// Nome and Tipo go in as the starting values and come out changed only when the dialog ends with
// mrOk; on any other result they keep what the caller passed.
bool ExecutarPessoaDependenteDlg(int PessoaFisica_Id, QString& Nome, QString& Tipo)
{
    std::unique_ptr<TFPessoaDependenteDlg> dlg(CreateForm<TFPessoaDependenteDlg>(nullptr));
    // The caller has just the id at hand, so the CPF and name for the two read-only boxes are read
    // here.
    const auto titular = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT PessoaFisica.CPF, Pessoa.Nome
          FROM PessoaFisica
          JOIN Pessoa ON Pessoa.Id = PessoaFisica.Pessoa_Id
         WHERE PessoaFisica.Id = :PessoaFisica_Id)"),
                                     {{"PessoaFisica_Id", PessoaFisica_Id}});
    TKyClientDataSet& ds = *dlg->cdsDependente;
    ds.ForceValue(QStringLiteral("Titular_CPF"), titular->FieldByName(QStringLiteral("CPF")).Value());
    ds.ForceValue(QStringLiteral("Titular_Nome"), titular->FieldByName(QStringLiteral("Nome")).Value());
    // For a new dependent the name is blank and the field is left untouched.
    if (!Nome.trimmed().isEmpty())
        ds.FieldByName(QStringLiteral("Nome")).setAsString(Nome);
    ds.FieldByName(QStringLiteral("Tipo")).setAsString(Tipo);
    if (dlg->ShowModal() != mrOk)
        return false;
    Nome = ds.FieldByName(QStringLiteral("Nome")).AsString();
    Tipo = ds.FieldByName(QStringLiteral("Tipo")).AsString();
    return true;
}
