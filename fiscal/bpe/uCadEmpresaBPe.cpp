/*
 * Edits the companies that issue BP-e: a master page with one company's registration and a detail
 * page with the sections it may not issue for. The constructor builds the pages and the detail
 * dataset, FormCreate ties pages to datasets, and Preparar then describes fields and handlers and
 * opens the master. A locality or a section can be typed or picked from a search, and both ways
 * fill the same fields. For sections both ways end in excecaoSeccionamento, which refuses one that
 * already has an issuing rule; the rules are checked again when the exception is posted.
 */
#include "uCadEmpresaBPe.h"

#include "DataModule.h"
#include "EventosFiscais.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "RegrasEmissorBPe.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <functional>

namespace cadEmpresaBPe {

// Marks a column as written on insert and on edit and kept in the history. Columns that come from
// joined tables leave it out, so they are shown but not sent back to the company's own table.
const TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

// The locality by the id typed: its name, state code and country, through the one look-up engine.
const TEntradaEvento& localidadePorId()
{
    // The entry is built on the first call and shared afterwards, so it must hold nothing that
    // belongs to one form. The Campo names are placeholders: the setter of Localidade_Id passes
    // the real field names in this same order. The country is the one of the state's region when
    // there is one, otherwise the state's own. UF is an inner join, so a locality without a state
    // counts as not found.
    static const TEntradaEvento e{
        .Nome = QStringLiteral("LocalidadeEmpresaBPe"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoNome"), QStringLiteral("CampoUF"),
                       QStringLiteral("CampoPais")},
        .Vazio = TVazioEvento::EmBranco,
        .ChaveInteira = true,
        .Sql = QStringLiteral(
            "SELECT Localidade.Nome, UF.Sigla AS UF, Pais.Nome AS Pais FROM Localidade"
            " JOIN UF ON UF.Id = Localidade.UF_Id LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
            " LEFT JOIN Pais ON Pais.Id = IFNULL(PaisRegiao.Pais_Id, UF.Pais_Id) WHERE Localidade.Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {{QStringLiteral("CampoId")},
                   {QStringLiteral("CampoNome")},
                   {QStringLiteral("CampoUF")},
                   {QStringLiteral("CampoPais")}},
        .Escrever = {{QStringLiteral("CampoId"), QString(), TValorEvento::ChaveInteira},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), TValorEvento::Texto},
                     {QStringLiteral("CampoUF"), QStringLiteral("UF"), TValorEvento::Texto},
                     {QStringLiteral("CampoPais"), QStringLiteral("Pais"), TValorEvento::Texto}},
        .MsgNaoCad = QStringLiteral("Localidade não cadastrada ou indisponivel: %d"),
    };
    return e;
}

} // namespace cadEmpresaBPe

// The position in this list carries meaning: item n - 1 must be the text of regime n, because the
// CRT column reads it by index. The combo box in the constructor repeats the same texts, so a
// change here has to be made there too.
const QStringList& TFCadEmpresaBPe::ItensCRT()
{
    static const QStringList itens = {QStringLiteral("1 - Simples Nacional"),
                                      QStringLiteral("2 - Simples Nacional - Excesso de Sublimite de Receita Bruta"),
                                      QStringLiteral("3 - Regime Normal")};
    return itens;
}

// Builds what can be seen and the click handlers, but describes no fields and opens no data; that
// waits for FormCreate and Preparar. The .Into entries hand the created controls back to the
// members that later methods use.
TFCadEmpresaBPe::TFCadEmpresaBPe(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadEmpresaBPe"));
    setWindowTitle(QStringLiteral("Empresa BP-e"));
    setMinimumSize(760, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Empresa",
        .Subtitle = "Cadastro e manutenção de dados das empresas BP-e.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCodigo", .Field = "Codigo", .Caption = "Código", .Width = 8, .Beside = true},
            {.Kind = ckEdit, .Name = "edtCNPJ", .Field = "CNPJ", .Caption = "CNPJ", .Width = 20, .Beside = true},
            {.Kind = ckEdit, .Name = "edtRazaoSocial", .Field = "RazaoSocial", .Caption = "Razão social",
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtNomeFantasia", .Field = "NomeFantasia", .Caption = "Nome fantasia",
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtInscricaoEstadual", .Field = "InscricaoEstadual",
             .Caption = "Inscrição estadual", .Width = 20, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtInscricaoMunicipal", .Field = "InscricaoMunicipal",
             .Caption = "Inscrição municipal", .Width = 20, .Beside = true, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtTAR", .Field = "TAR", .Caption = "TAR", .Width = 15, .Beside = true},
            {.Kind = ckEdit, .Name = "edtLogradouro", .Field = "Logradouro", .Caption = "Logradouro",
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 8, .Stretch = 0,
             .Beside = true},
            {.Kind = ckEdit, .Name = "edtComplemento", .Field = "Complemento", .Caption = "Complemento",
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtBairro", .Field = "Bairro", .Caption = "Bairro", .Beside = true,
             .CharCase = ecUpperCase},
            {.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Field = "Localidade_Id", .Caption = "Localidade",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtLocalidade_IdButtonClick(); },
             .Into = &edtLocalidade_Id},
            {.Kind = ckEdit, .Name = "edtLocalidade_Nome", .Field = "Localidade_Nome", .Caption = "Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtLocalidade_UFSigla", .Field = "Localidade_UFSigla", .Caption = "UF",
             .Width = 5, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtLocalidade_PaisSigla", .Field = "Localidade_PaisSigla", .Caption = "País",
             .Width = 15, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCEP", .Field = "CEP", .Caption = "CEP", .Width = 12, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtTelefone", .Field = "Telefone", .Caption = "Telefone", .Width = 16,
             .Beside = true, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtEMail", .Field = "EMail", .Caption = "E-Mail", .Beside = true,
             .CharCase = ecUpperCase},
            {.Kind = ckComboBox, .Name = "cbxCRT", .Field = "CRT", .Caption = "Código de Regime Tributário (CRT)",
             .Width = 50, .Items = {"1 - Simples Nacional", "2 - Simples Nacional - Excesso de Sublimite de Receita Bruta",
                                    "3 - Regime Normal"}, .Style = csDropDownList},
            {.Kind = ckEdit, .Name = "edtCNAE", .Field = "CNAE", .Caption = "CNAE", .Width = 12, .Beside = true},
            {.Kind = ckMemo, .Name = "mmoObs", .Field = "Obs", .Caption = "Observações", .Lines = 3},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // The opener is given by its name as text, so renaming the function ExibirCadCNPJCentralizador
    // means changing this string as well; the compiler would not notice a mismatch.
    AdicionarAbridoresMenu({{"mniCNPJCentralizador", "ExibirCadCNPJCentralizador", "CNPJ Centralizador"}});

    // The detail dataset must be created before its page, since the page description below takes
    // dtsExcecao as its source and the member is still null until this call. BPeEmpresa_Id is the
    // column that ties an exception to the company at hand.
    dsExcecao = CriarDetalhe("Excecao", dtsExcecao, QStringLiteral("BPeEmpresa_Id"));
    // Needed just long enough to rename the insert button: MontarPagina fills it through .Into, so
    // it may be used only after that call.
    TKywwDBNavigator* navExcecao = nullptr;
    pagExcecao =
        MontarPagina(this, {.Name = "pagExcecao",
                            .Title = "Seccionamentos Exceção",
                            .Subtitle = "Seccionamentos que não estão autorizados a emitir BP-e por essa empresa.",
                            .Source = dtsExcecao,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navExcecao",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navExcecao},
                                     {.Kind = ckGrid, .Name = "grdExcecao", .Into = &grdExcecao}}});
    navExcecao->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    // The ellipsis button of the code column, switched on in Preparar when the dataset opens, ends
    // up here.
    grdExcecao->OnEditButtonClick = [this](TDBGrid&) { grdExcecaoEditButtonClick(); };
}

// The order matters: the base sets itself up first, then both pages are linked to their datasets,
// and Preparar comes last because it opens the master. The exceptions are also linked for opening
// and closing, which the master is not, as Preparar opens the master itself and leaves the detail
// closed.
void TFCadEmpresaBPe::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagExcecao, {dsExcecao}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes both datasets and installs their handlers before the master is opened at the end, so
// that the first opening already works with the complete fields and events. A new column needs an
// entry here and, to be seen on the master page, a row in the constructor.
void TFCadEmpresaBPe::Preparar()
{
    using namespace cadEmpresaBPe;
    TFBaseAssDBMap::Preparar();
    // The CNPJ setter is bound to this pointer and runs whenever the field is typed in, long after
    // this method has returned. The object must therefore outlive the dataset, and a local copy of
    // it would not do.
    TEvento* evento = &GetEvento();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "BPeEmpresa",
         .Joins = "LEFT JOIN Localidade ON Localidade.Id = BPeEmpresa.Localidade_Id"
                  " LEFT JOIN UF ON UF.Id = Localidade.UF_Id"
                  " LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                  " LEFT JOIN Pais ON Pais.Id = IFNULL(PaisRegiao.Pais_Id, UF.Pais_Id)",
         .Filter = "BPeEmpresa.Id IS NULL",
         .Order = "BPeEmpresa.NomeFantasia"},
        {
            {.FieldName = "Id", .Origin = "BPeEmpresa.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Codigo", .Origin = "BPeEmpresa.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Código", .DisplayWidth = 6, .Flags = kGravado | ffRequired},
            {.FieldName = "RazaoSocial", .Origin = "BPeEmpresa.RazaoSocial", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Razão social", .DisplayWidth = 40, .Flags = kGravado | ffRequired},
            {.FieldName = "NomeFantasia", .Origin = "BPeEmpresa.NomeFantasia", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome fantasia", .DisplayWidth = 30, .Flags = kGravado | ffRequired},
            {.FieldName = "CNPJ", .Origin = "BPeEmpresa.CNPJ", .DataType = ftString, .Size = 18,
             .DisplayLabel = "CNPJ", .DisplayWidth = 18, .Flags = kGravado | ffRequired,
             .OnSetText = std::bind_front(&TEvento::CNPJSetText, evento)},
            {.FieldName = "InscricaoEstadual", .Origin = "BPeEmpresa.InscricaoEstadual", .DataType = ftString,
             .Size = 20, .DisplayLabel = "Inscrição estadual", .Flags = kGravado},
            {.FieldName = "InscricaoMunicipal", .Origin = "BPeEmpresa.InscricaoMunicipal", .DataType = ftString,
             .Size = 20, .DisplayLabel = "Inscrição municipal", .Flags = kGravado},
            {.FieldName = "TAR", .Origin = "BPeEmpresa.TAR", .DataType = ftString, .Size = 20, .DisplayLabel = "TAR",
             .Flags = kGravado},
            {.FieldName = "Logradouro", .Origin = "BPeEmpresa.Logradouro", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Endereço", .Flags = kGravado | ffRequired},
            {.FieldName = "Numero", .Origin = "BPeEmpresa.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
             .Flags = kGravado | ffRequired, .ValidChars = "0123456789"},
            {.FieldName = "Complemento", .Origin = "BPeEmpresa.Complemento", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Complemento", .Flags = kGravado},
            {.FieldName = "Bairro", .Origin = "BPeEmpresa.Bairro", .DataType = ftString, .Size = 60,
             .DisplayLabel = "Bairro", .Flags = kGravado},
            {.FieldName = "CEP", .Origin = "BPeEmpresa.CEP", .DataType = ftString, .Size = 10, .DisplayLabel = "CEP",
             .Flags = kGravado},
            {.FieldName = "Telefone", .Origin = "BPeEmpresa.Telefone", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Telefone", .Flags = kGravado},
            {.FieldName = "EMail", .Origin = "BPeEmpresa.EMail", .DataType = ftString, .Size = 100,
             .DisplayLabel = "E-Mail", .Flags = kGravado},
            {.FieldName = "CRT", .Origin = "BPeEmpresa.CRT", .DataType = ftInteger,
             .DisplayLabel = "Código de Regime Tributário (CRT)", .Flags = kGravado,
             .OnGetText =
                 [](Field& f, QString& texto, bool) {
                     // The text is cleared first, so a null or a number outside the list shows as
                     // blank instead of reading past the end. A stored 3 passes the range test 1
                     // to 3 and takes index 2, "3 - Regime Normal".
                     texto.clear();
                     if (!f.IsNull() && f.AsInteger() >= 1 && f.AsInteger() <= ItensCRT().size())
                         texto = ItensCRT().at(f.AsInteger() - 1);
                 },
             // The item's first character is the regime's number; no item stores nothing.
             .OnSetText =
                 [](Field& f, const QString& texto) {
                     // Just the first character after trimming counts: "2 - Simples Nacional -
                     // Excesso de Sublimite de Receita Bruta" stores 2. A text that is empty or
                     // starts with something other than a digit sets the field to null, not to 0.
                     const QString t = texto.trimmed();
                     if (t.isEmpty() || !t.front().isDigit())
                         f.Clear();
                     else
                         f.setAsInteger(t.front().digitValue());
                 }},
            {.FieldName = "CNAE", .Origin = "BPeEmpresa.CNAE", .DataType = ftInteger, .DisplayLabel = "CNAE",
             .Flags = kGravado},
            {.FieldName = "Localidade_Id", .Origin = "BPeEmpresa.Localidade_Id", .DataType = ftInteger,
             .DisplayLabel = "Localidade", .Flags = kGravado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // The typed text is not stored directly; the look-up writes the id together
                     // with the name, state and country, so the four cannot disagree. The names
                     // must keep the order of Argumentos in localidadePorId: id, name, state,
                     // country.
                     ExecutarEvento(localidadePorId(), *dsMestre,
                                    {QStringLiteral("Localidade_Id"), QStringLiteral("Localidade_Nome"),
                                     QStringLiteral("Localidade_UFSigla"), QStringLiteral("Localidade_PaisSigla")},
                                    texto);
                 }},
            {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString,
             .DisplayLabel = "Localidade", .Flags = ffReadOnly},
            {.FieldName = "Localidade_UFSigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
             .Flags = ffReadOnly},
            {.FieldName = "Localidade_PaisSigla", .Origin = "Pais.Nome", .DataType = ftString, .DisplayLabel = "País",
             .Flags = ffReadOnly},
            {.FieldName = "Obs", .Origin = "BPeEmpresa.Obs", .DataType = ftMemo, .DisplayLabel = "Observações",
             .Flags = kGravado},
        });

    // The user works with the section's code and name, while the row stores Seccionamento_Id,
    // which is hidden. The code and name come from the join and carry no insert or modify flag.
    // BPeEmpresa_Id has the insert flag but not the modify one, so an exception stays with the
    // company it was created for.
    dsExcecao->Metadata().Describe(
        {.TableName = "BPeEmpresaSeccionamentoExcecao",
         .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = BPeEmpresaSeccionamentoExcecao.Seccionamento_Id",
         .Order = "Seccionamento.Nome"},
        {
            {.FieldName = "Id", .Origin = "BPeEmpresaSeccionamentoExcecao.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "BPeEmpresa_Id", .Origin = "BPeEmpresaSeccionamentoExcecao.BPeEmpresa_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffHistory | ffReadOnly | ffHide},
            {.FieldName = "Seccionamento_Id", .Origin = "BPeEmpresaSeccionamentoExcecao.Seccionamento_Id",
             .DataType = ftInteger, .Flags = kGravado | ffRequired | ffReadOnly | ffHide},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
             .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // Erasing the code empties the whole section. Id 0 stands for "no section"
                     // and makes excecaoSeccionamento skip the rule check and write nulls.
                     if (texto.trimmed().isEmpty()) {
                         excecaoSeccionamento(0, QString(), QString());
                         return;
                     }
                     // Codes are looked up in four-digit form, so what is typed gets reduced to
                     // its digits and padded: "37" or "37-" becomes "0037".
                     const QString codigo = StrZero(OnlyDigits(texto), 4);
                     const auto q = KyOpenQuery(DM->Connection,
                                                QStringLiteral("SELECT Id, Nome FROM Seccionamento WHERE Codigo = :Codigo"),
                                                {{"Codigo", codigo}});
                     // Raised before anything is written, so an unknown code leaves the section
                     // fields of the row as they were. The message shows the padded code, which is
                     // the one that was searched for.
                     if (q->IsEmpty())
                         RaiseErrorFmt(QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {codigo});
                     // The padded code goes into the row rather than the typed text, so the grid
                     // shows it in the form the table holds.
                     excecaoSeccionamento(q->FieldByName("Id").AsInteger(), codigo, q->FieldByName("Nome").AsString());
                 }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .DisplayWidth = 80, .Flags = ffReadOnly},
        });
    // clang-format on
    // The agency rules are read again under the section's lock, in the post's transaction.
    dsExcecao->BeforeUpdate = [this](DataSet& ds, TUpdateKind kind) {
        // Inserts and edits are checked, deletes are not, as removing an exception cannot clash
        // with a rule. The check made while typing does not replace this one: a rule may be added
        // between the choice of the section and the post.
        if (kind != ukDelete)
            VerificarExcecaoEmissorBPe(DM->Connection, ds.FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger(),
                                       ds.FieldByName(QStringLiteral("Seccionamento_Codigo")).AsString());
    };
    dsExcecao->AfterOpen = [this](DataSet&) {
        grdExcecao->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
    // A company goes with its exceptions, in the delete's transaction.
    dsMestre->BeforeDelete = [this](DataSet&) { ExcluirTudo({dsExcecao}); };
    // Comes last, after the handlers are in place. The filter is still "BPeEmpresa.Id IS NULL",
    // which no row with a key meets, so the screen starts without a company until
    // navMestreLocalizarClick sets another filter.
    dsMestre->Open();
}

// The one place that writes a section into the exception row, reached from the typed code and from
// the search. Keeping both on this path gives them the same refusal and keeps id, code and name in
// step.
void TFCadEmpresaBPe::excecaoSeccionamento(int Id, const QString& Codigo, const QString& Nome)
{
    // A single row for the section is enough to refuse it, whichever company that rule names,
    // hence the bare SELECT 1 with LIMIT 1. A null scalar means that no rule was found. With Id 0
    // there is no section to check and the query is skipped.
    if (Id > 0
        && !KyScalar(DM->Connection,
                     QStringLiteral("SELECT 1 FROM SeccionamentoBPeEmpresa WHERE Seccionamento_Id = :Id LIMIT 1"),
                     {{"Id", Id}})
                .isNull()) {
        // The row is cancelled before the error is raised, because nothing after RaiseError runs;
        // in the other order the refused row would stay open for editing.
        dsExcecao->Cancel();
        RaiseError(QStringLiteral("Não é possível adicionar exceção!\r\nExiste uma regra de emissão para este "
                                  "seccionamento (")
                   + Codigo + QStringLiteral(")."));
    }
    // The fields can be written only while the row is being edited, and a call from the search may
    // find it merely being browsed.
    dsExcecao->EnsureEditing();
    // ForceValue is used because the id and the name are read-only for the user, and because the
    // code's own setter leads to this method and must not be started again. Missing values become
    // null, not 0 or an empty text: a call with 0 and two empty strings leaves all three fields
    // null.
    dsExcecao->ForceValue(QStringLiteral("Seccionamento_Id"), Id > 0 ? Variant(Id) : Variant::null());
    dsExcecao->ForceValue(QStringLiteral("Seccionamento_Codigo"), Codigo.isEmpty() ? Variant::null() : Variant(Codigo));
    dsExcecao->ForceValue(QStringLiteral("Seccionamento_Nome"), Nome.isEmpty() ? Variant::null() : Variant(Nome));
}

// Picks the section from a search instead of a typed code. It stops without touching the row when
// the button was not pressed in the code column or when the search ends without a choice.
void TFCadEmpresaBPe::grdExcecaoEditButtonClick()
{
    if (!BuscaNaColuna(*grdExcecao, "Seccionamento_Codigo"))
        return;
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // The detail may still be closed here, since Preparar does not open it, and a closed dataset
    // has no row to write to.
    if (!dsExcecao->Active())
        dsExcecao->Open();
    excecaoSeccionamento(s.Id, s.Codigo, s.Nome);
}

// Writes the same four fields as a typed locality id and, unlike the typed id, may also bring the
// postal code. Localidade_PaisSigla receives the country's name despite how it is called, as its
// column is read from Pais.Nome too.
void TFCadEmpresaBPe::edtLocalidade_IdButtonClick()
{
    TLocalidade l;
    if (!GetBusca().Localidade(l))
        return;
    PreencherDaBusca(*dsMestre, {{"Localidade_Id", l.Id},
                                 {"Localidade_Nome", l.Nome},
                                 {"Localidade_UFSigla", l.UF_Sigla},
                                 {"Localidade_PaisSigla", l.Pais_Nome}});
    // A locality without a postal code of its own must not wipe out the one already entered for
    // the company.
    if (!l.CEP.isEmpty())
        dsMestre->ForceValue(QStringLiteral("CEP"), l.CEP);
}

// Swaps the filter that matches nothing for the id of the chosen company; picking id 12 gives
// "BPeEmpresa.Id =12". Leaving the search without a choice keeps the current company on the
// screen.
void TFCadEmpresaBPe::navMestreLocalizarClick()
{
    TBPeEmpresa e;
    if (GetBusca().BPeEmpresa(e))
        Filtrar(dsMestre, QStringLiteral("BPeEmpresa.Id =") + QString::number(e.Id));
}

TFCadEmpresaBPe* ExibirCadEmpresaBPe()
{
    return ShowForm<TFCadEmpresaBPe>(nullptr);
}
