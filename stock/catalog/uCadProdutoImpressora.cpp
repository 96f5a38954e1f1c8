/*
 * Runs a two-page wizard that keeps, for one sales terminal, the list of ticket products and the
 * printer each one uses. The first page settles a section and a terminal; entering the second
 * checks both again and opens that terminal's rows. Putting a row in insert or edit opens a modal
 * dialog over the same dataset, and the way the dialog closes decides whether the row is posted or
 * cancelled. The wizard owns the dataset and the dialog only borrows it, so the wizard's update
 * check also covers what the dialog posts.
 */
#include "uCadProdutoImpressora.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "ImpressoraProduto.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyListDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "Principal.h"
#include "TextPrint.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <memory>

namespace cadProdutoImpressora {

const QString STerminalNaoCadastrado = QStringLiteral("Terminal não cadastrado ou indisponível: %s");
const QString SSubtitulo = QStringLiteral("Informe os produtos e impressoras disponíveis para o terminal de venda.");
// Computer-issued ticket forms only.
const QString SFiltroProduto = QStringLiteral("ProdutoImpresso.Informatizado AND ProdutoImpresso.Tipo = 'Passagem'");

} // namespace cadProdutoImpressora

using namespace cadProdutoImpressora;

// Both hooks are static, so a replacement serves every dialog created afterwards until it is set
// back.
std::function<QStringList()> TFCadProdutoImpressoraDlg::ListarImpressoras = [] { return TextPrinterNames(); };
std::function<QString()> TFCadProdutoImpressoraDlg::ImpressoraAtual = [] { return TextCurrentPrinter(); };

// Builds both pages and wires the events, but leaves the rows dataset closed: it has no fields or
// terminal until the page change calls descreverLinhas.
TFCadProdutoImpressora::TFCadProdutoImpressora(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FCadProdutoImpressora"));
    setWindowTitle(QStringLiteral("Terminal de venda"));
    resize(760, 460);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Listagem de produtos e impressoras disponíveis para o terminal de venda.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtTerminal_Id", .Caption = "Terminal", .DataType = dtInteger,
                              .Into = &edtTerminal_Id},
                             "edtTerminal_Nome", &edtTerminal_Nome),
            LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .StrZero = 4,
                              .Into = &edtSeccionamento_Codigo},
                             "edtSeccionamento_Nome", &edtSeccionamento_Nome),
        })});
    // clang-format on
    edtTerminal_Id->OnValidate = [this](QObject*) { VerificarTerminal(); };
    // The search is limited to the section code on the page. Cancelling it leaves the terminal as
    // it was; a choice fills id and name together and is marked as validated, since it came from
    // the table itself.
    edtTerminal_Id->OnButtonClick = [this](QObject*) {
        TSeccionamentoPDV t;
        if (!GetBusca().SeccionamentoPDV(t, edtSeccionamento_Codigo->Text().trimmed()))
            return;
        edtTerminal_Id->setAsInteger(t.Id);
        edtTerminal_Nome->setText(t.Terminal);
        edtTerminal_Id->setValidated(true);
    };
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome}, ligacaoCodigo::Seccionamento(false));
    // The section is the session's unless the user is not restricted to it.
    const QAction* livre = DM->ActionList.Action(QStringLiteral("actNaoRestringirUsuario"));
    // A missing action counts as a restricted user: the section can be changed only when the
    // action exists, is visible and is enabled.
    const bool editavel = livre && livre->isVisible() && livre->isEnabled();
    edtSeccionamento_Codigo->setReadOnly(!editavel);
    edtSeccionamento_Codigo->setButtonVisible(editavel);
    // The focus policy is set on the control and on its inner editor, because either of them could
    // otherwise take the focus on a field the user may not change.
    if (!editavel) {
        edtSeccionamento_Codigo->setFocusPolicy(Qt::NoFocus);
        edtSeccionamento_Codigo->Editor()->setFocusPolicy(Qt::NoFocus);
    }

    // The terminal of the session, when it is one of the session's section.
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT SeccionamentoPDV.Id, SeccionamentoPDV.Terminal, Seccionamento.Codigo, Seccionamento.Nome
          FROM SeccionamentoPDV
          JOIN Seccionamento ON Seccionamento.Id = SeccionamentoPDV.Seccionamento_Id
         WHERE Seccionamento.Codigo = :Codigo
           AND SeccionamentoPDV.Terminal = :Terminal
         ORDER BY SeccionamentoPDV.Id
         LIMIT 1)"),
                               {{"Codigo", GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo"))},
                                {"Terminal", GetSession().GetAsString(QStringLiteral("Terminal"))}});
    // When the session's terminal belongs to the session's section, both pairs start filled and
    // validated. Otherwise only the section is filled, the terminal stays empty and the user has
    // to choose one before the products page will open.
    if (!q->IsEmpty()) {
        edtTerminal_Id->setAsInteger(q->FieldByName("Id").AsInteger());
        edtTerminal_Nome->setText(q->FieldByName("Terminal").AsString());
        edtSeccionamento_Codigo->setText(q->FieldByName("Codigo").AsString());
        edtSeccionamento_Nome->setText(q->FieldByName("Nome").AsString());
        edtTerminal_Id->setValidated(true);
        edtSeccionamento_Codigo->setValidated(true);
    } else {
        edtSeccionamento_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
        edtSeccionamento_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    }

    dsProdutoImpressora = new TKyZDataSet(this);
    dsProdutoImpressora->setObjectName(QStringLiteral("dsProdutoImpressora"));
    dsProdutoImpressora->setConnection(&DM->Connection);
    dsProdutoImpressora->setIdField(QStringLiteral("Id"));
    dtsProdutoImpressora = new TKyDataSource(dsProdutoImpressora, this);
    dtsProdutoImpressora->setObjectName(QStringLiteral("dtsProdutoImpressora"));
    pagProdutos =
        MontarPagina(this, {.Name = "pagProdutos",
                            .Title = "Produtos",
                            .Subtitle = "Informe os produtos e impressoras disponíveis para o terminal de "
                                        "venda.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dtsProdutoImpressora,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navProdutoImpressora",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navProdutoImpressora},
                                     {.Kind = ckGrid, .Name = "grdProdutoImpressora", .Into = &grdProdutoImpressora}}});
    // The grid only shows the rows. Inserting and editing go through the row dialog, where the
    // product lookup and the printer list are offered.
    grdProdutoImpressora->setReadOnly(true);
    // The same product twice on one printer of a terminal is refused, checked under the terminal's
    // lock in the write's transaction.
    FEventos.Ligar(dsProdutoImpressora->BeforeUpdate, [this](DataSet& ds, TUpdateKind k) {
        // A deletion can't create a duplicate, so it needs neither the lock nor the count.
        if (k == ukDelete)
            return;
        SqlConnection& c = *dsProdutoImpressora->Connection();
        const int terminal = ds.FieldByName("SeccionamentoPDV_Id").AsInteger();
        // Locking the terminal's row makes concurrent writes for the same terminal wait for each
        // other. Without it, two workstations adding the same product and printer could both count
        // 0 and both insert. The result is not read; only the lock matters.
        KyOpenQuery(c, QStringLiteral("SELECT Id FROM SeccionamentoPDV WHERE Id = :Id FOR UPDATE"), {{"Id", terminal}});
        // The printer name is compared byte for byte, so "Caixa" and "caixa" count as two printers
        // whatever the column's collation. An edited row leaves itself out by its Id, otherwise
        // saving it unchanged would count 1 and be refused; a new row has no Id yet and passes 0.
        const bool duplicado = KyScalar(c, QStringLiteral(R"(
            SELECT COUNT(*)
              FROM ProdutoImpressora
             WHERE SeccionamentoPDV_Id = :Terminal
               AND Produto_Id = :Produto
               AND CAST(Impressora AS BINARY) = CAST(:Impressora AS BINARY)
               AND Id <> :Id)"),
                                        {{"Terminal", terminal},
                                         {"Produto", ds.FieldByName("Produto_Id").AsInteger()},
                                         {"Impressora", ds.FieldByName("Impressora").AsString()},
                                         {"Id", k == ukInsert ? 0 : ds.FieldByName("Id").AsInteger()}})
                                   .toInt()
                               > 0;
        // Raising here stops the write, and the error travels up through the Post that started it.
        if (duplicado)
            RaiseError(QStringLiteral("Registro duplicado."));
    });
    // Insert and edit share one path: by the time the dialog opens, the dataset is already in the
    // matching state and the dialog only fills the current row.
    FEventos.Ligar(dsProdutoImpressora->AfterInsert, [this](DataSet&) { editarLinha(); });
    FEventos.Ligar(dsProdutoImpressora->AfterEdit, [this](DataSet&) { editarLinha(); });
}

// An empty id is accepted here and just clears the name, so that leaving the field blank raises no
// error. Callers that need a terminal must test for null first, as the page change does.
void TFCadProdutoImpressora::VerificarTerminal()
{
    if (edtTerminal_Id->IsNull()) {
        edtTerminal_Nome->setText(QString());
        return;
    }
    // The id alone is not enough: it must belong to the section on the page. With section 0001
    // typed, terminal 7 of section 0002 finds no row and is refused.
    const Variant terminal =
        KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT SeccionamentoPDV.Terminal
          FROM SeccionamentoPDV
          JOIN Seccionamento ON Seccionamento.Id = SeccionamentoPDV.Seccionamento_Id
         WHERE SeccionamentoPDV.Id = :Id
           AND Seccionamento.Codigo = :Codigo)"),
                 {{"Id", edtTerminal_Id->AsInteger()}, {"Codigo", edtSeccionamento_Codigo->Text().trimmed()}});
    if (terminal.isNullOrUnassigned()) {
        // The name is cleared before the error is raised, so the previous terminal's name doesn't
        // stay beside a refused id.
        edtTerminal_Nome->setText(QString());
        RaiseControlErrorFmt(edtTerminal_Id->Editor(), STerminalNaoCadastrado, {edtTerminal_Id->Text().trimmed()});
    }
    edtTerminal_Nome->setText(terminal.toString());
}

// Describes the dataset again for each terminal, because the id is built into the default value of
// new rows. It closes the dataset first, so rows of the terminal listed before are dropped.
void TFCadProdutoImpressora::descreverLinhas(int Terminal_Id)
{
    // Marks the columns the user's choice writes to ProdutoImpressora: the product id and the
    // printer. The code, description, company, model and series come from the joins and are there
    // for display.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffHistory;
    dsProdutoImpressora->Close();
    // clang-format off
    dsProdutoImpressora->Metadata().Describe(
        {.TableName = "ProdutoImpressora",
         .Joins = "LEFT JOIN Produto ON Produto.Id = ProdutoImpressora.Produto_Id"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                  " LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
                  " LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                  " LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id",
         .ConstFilter = "ProdutoImpressora.SeccionamentoPDV_Id = :Terminal_Id",
         .Order = "ProdutoImpressora.Impressora"},
        {
            {.FieldName = "Id", .Origin = "ProdutoImpressora.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "SeccionamentoPDV_Id", .Origin = "ProdutoImpressora.SeccionamentoPDV_Id",
             .DataType = ftInteger, .DefaultValue = Terminal_Id, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "Produto_Id", .Origin = "ProdutoImpressora.Produto_Id", .DataType = ftInteger,
             .Flags = gravado | ffHide},
            {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Produto", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // Turns a typed product code into the row's Produto_Id and refreshes the joined
                 // columns at once, without waiting for the row to be posted and read again.
                 const QString codigo = texto.trimmed();
                 // The inner joins and the shared filter narrow the lookup: a product without a
                 // model or series, or one that is not a computer-issued ticket form, is reported
                 // as not registered even though its code exists in Produto.
                 const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
                     SELECT Produto.Id, Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa,
                            ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie
                       FROM Produto
                       JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
                       JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
                       JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
                       JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
                      WHERE Produto.Codigo = :Codigo AND )") + SFiltroProduto + QStringLiteral(R"(
                      ORDER BY Produto.Id
                      LIMIT 1)"),
                                            {{"Codigo", codigo}});
                 // An empty or unknown code clears all six fields before anything else, so the row
                 // can't keep the old product's id under a new code. Empty text then ends quietly,
                 // while an unknown code raises the error.
                 if (codigo.isEmpty() || q->IsEmpty()) {
                     for (const char* c : {"Produto_Id", "Produto_Codigo", "Produto_Descricao", "Empresa_Codigo",
                                           "ModeloImpresso_Codigo", "SerieImpresso_Codigo"})
                         dsProdutoImpressora->ForceValue(QLatin1String(c), Variant::null());
                     if (!codigo.isEmpty())
                         RaiseErrorFmt(estoque::SProdutoNaoCadastrado, {codigo});
                     return;
                 }
                 // Produto_Id is the value that gets saved. The code is taken from the table
                 // rather than from the typed text, so it shows as registered.
                 dsProdutoImpressora->ForceValue(QStringLiteral("Produto_Id"), q->FieldByName("Id").Value());
                 dsProdutoImpressora->ForceValue(QStringLiteral("Produto_Codigo"), q->FieldByName("Codigo").Value());
                 dsProdutoImpressora->ForceValue(QStringLiteral("Produto_Descricao"),
                                                 q->FieldByName("Descricao").Value());
                 dsProdutoImpressora->ForceValue(QStringLiteral("Empresa_Codigo"), q->FieldByName("Empresa").Value());
                 dsProdutoImpressora->ForceValue(QStringLiteral("ModeloImpresso_Codigo"),
                                                 q->FieldByName("Modelo").Value());
                 dsProdutoImpressora->ForceValue(QStringLiteral("SerieImpresso_Codigo"),
                                                 q->FieldByName("Serie").Value());
             }},
            {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Empresa", .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "ModeloImpresso_Codigo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Modelo", .DisplayWidth = 10, .Flags = ffReadOnly},
            {.FieldName = "SerieImpresso_Codigo", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Série", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "Impressora", .Origin = "ProdutoImpressora.Impressora", .DataType = ftString, .Size = 255,
             .DisplayLabel = "Impressora", .DisplayWidth = 24, .Flags = gravado | ffRequired},
        });
    // clang-format on
    dsProdutoImpressora->Params().Clear();
    // The same id feeds the filter here and the default of SeccionamentoPDV_Id above, so a row
    // inserted on this page belongs to the terminal being listed. The parameter must be set before
    // Open, which runs the filter.
    dsProdutoImpressora->Params().Add(QStringLiteral("Terminal_Id")).setValue(Variant(Terminal_Id));
    dsProdutoImpressora->Open();
}

void TFCadProdutoImpressora::editarLinha()
{
    // While the dialog is up, its EnsureEditing calls may put the row in edit and fire AfterEdit
    // again; without this test that would open a second dialog over the first.
    if (FNoDialogo)
        return;
    FNoDialogo = true;
    // The guard resets the flag even when building or showing the dialog raises an error. If the
    // flag stayed set, later inserts and edits would open no dialog.
    const auto fim = qScopeGuard([this] { FNoDialogo = false; });
    std::unique_ptr<TFCadProdutoImpressoraDlg> dlg(CreateForm<TFCadProdutoImpressoraDlg>());
    // Montar has to come before ShowModal, since it creates the controls and binds them to the
    // row. The modal result is not tested afterwards because FormCloseQuery has already posted or
    // cancelled.
    dlg->Montar(dtsProdutoImpressora);
    dlg->ShowModal();
}

// Only the move to the products page is checked. Each failed check raises an error before
// descreverLinhas, so the rows are opened only for a confirmed section and terminal.
void TFCadProdutoImpressora::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage != pagProdutos)
        return;
    // The section comes first because the terminal is checked against its code.
    edtSeccionamento_Codigo->Validate();
    if (edtSeccionamento_Codigo->IsNull())
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(), estoque::SCampoEmBranco,
                             {QStringLiteral("Seccionamento")});
    if (edtTerminal_Id->IsNull())
        RaiseControlErrorFmt(edtTerminal_Id->Editor(), estoque::SCampoEmBranco, {QStringLiteral("Terminal")});
    // Runs even if the terminal was validated before: the section may have been changed since
    // then, and the id would now belong to another one.
    VerificarTerminal();
    descreverLinhas(edtTerminal_Id->AsInteger());
}

// Creates an empty frame only. The controls need the row's data source, so Montar must be called
// before the dialog is shown or its buttons are used.
TFCadProdutoImpressoraDlg::TFCadProdutoImpressoraDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FCadProdutoImpressoraDlg"));
    setWindowTitle(QStringLiteral("Produtos e impressoras"));
    resize(520, 300);
}

void TFCadProdutoImpressoraDlg::Montar(TKyDataSource* Linha)
{
    // Linha must stand over a TKyZDataSet, the class whose EnsureEditing, Post and Cancel the
    // dialog relies on. The pointer is borrowed, so the dataset has to outlive the dialog.
    FLinha = dynamic_cast<TKyZDataSet*>(Linha->DataSet());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Produtos e impressoras", .Subtitle = "Informe os produtos e "
        "impressoras disponíveis para o terminal de venda.", .Source = Linha, .Rows = {
            {.Kind = ckComboEdit, .Name = "edtProduto_Codigo", .Field = "Produto_Codigo", .Caption = "Produto",
             .Width = 10, .OnButtonClick = [this](QObject*) { edtProduto_CodigoButtonClick(); },
             .CharCase = ecUpperCase, .Into = &edtProduto_Codigo},
            LinhaLeitura({.Name = "edtProduto_Descricao", .Field = "Produto_Descricao", .Caption = "Descrição",
                .Beside = true}),
            LinhaLeitura({.Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa", .Width = 8}),
            LinhaLeitura({.Name = "edtModeloImpresso_Codigo", .Field = "ModeloImpresso_Codigo", .Caption = "Modelo",
                .Width = 10, .Beside = true}),
            LinhaLeitura({.Name = "edtSerieImpresso_Codigo", .Field = "SerieImpresso_Codigo", .Caption = "Série",
                .Width = 6, .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtImpressora", .Field = "Impressora", .Caption = "Nome da impressora",
             .OnButtonClick = [this](QObject*) { edtImpressoraButtonClick(); }, .Into = &edtImpressora},
        }});
    // clang-format on
    FLinha->EnsureEditing();
    setActiveControl(edtProduto_Codigo);
}

// Offers only products that pass the same filter as the typed code. Cancelling the search leaves
// the row untouched.
void TFCadProdutoImpressoraDlg::edtProduto_CodigoButtonClick()
{
    TProduto p;
    if (!GetBusca().Produto(p, SFiltroProduto))
        return;
    FLinha->EnsureEditing();
    // setText sends the code through the field's OnSetText, so a product picked from the search
    // fills the id and the display columns exactly as a typed one does.
    FLinha->FieldByName("Produto_Codigo").setText(p.Codigo);
}

void TFCadProdutoImpressoraDlg::edtImpressoraButtonClick()
{
    // The workstation's names and the current printer go through the same NomeListado, so that
    // indexOf can match them and preselect the current one. When it is not in the list, the index
    // is -1 and nothing is preselected.
    QStringList nomes;
    for (const QString& n : ListarImpressoras())
        nomes << impressoras::NomeListado(n);
    int indice = nomes.indexOf(impressoras::NomeListado(ImpressoraAtual()));
    // The index carries the preselection in and the choice out. A cancelled dialog, no selection
    // or an index outside the list leaves the row's printer unchanged.
    if (!TKyListDlg::ClassExecute(QStringLiteral("Impressoras"), nomes, indice) || indice < 0 || indice >= nomes.size())
        return;
    FLinha->EnsureEditing();
    // What is saved is the listed name passed through NomeGravado with the terminal server
    // setting, so the stored text may differ from the one shown in the list.
    FLinha->FieldByName("Impressora")
        .setAsString(impressoras::NomeGravado(nomes.at(indice), TFPrincipal::ServidorTerminal()));
}

// The base class may refuse the close first, and the row then stays in edit, neither posted nor
// cancelled.
void TFCadProdutoImpressoraDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose)
        return;
    // Post runs the wizard's duplicate check, and an error from it leaves this method before the
    // close goes ahead, with the typed values still in the row. On any other result, Cancel is
    // called only if the row is still being edited.
    if (ModalResult() == mrOk)
        FLinha->Post();
    else if (FLinha->IsEditing())
        FLinha->Cancel();
}

TFCadProdutoImpressora* ExibirCadProdutoImpressora()
{
    return ShowForm<TFCadProdutoImpressora>(nullptr);
}
