/*
 * Lets the user change the validity date and AIDF number of the items of one stock entry in a
 * grid. ExecutarCadAIDF drives it: it creates the dialog, sets the entry id, calls Preparar to
 * describe and open the items, and shows the dialog modally. Closing it decides what becomes of a
 * row still being edited, through FormCloseQuery.
 */
#include "uCadAIDF.h"

#include "DataModule.h"
#include "KywwDBNavigator.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <memory>

TFCadAIDF::TFCadAIDF(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    using K = TKyJvWizardButtonKind;
    // The finish button is the one wizard button shown, so closing the window in another way is
    // how a pending change is given up.
    setObjectName(QStringLiteral("FCadAIDF"));
    setWindowTitle(QStringLiteral("Manutenção do número AIDF"));
    resize(760, 360);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "AIDF",
                        .Subtitle = "Manutenção do número AIDF para os impressos cadastrados.",
                        .VisibleButtons = {K::Finish},
                        .EnabledButtons = {K::Finish}});
    // Only the items' values change here: no item is added or removed.
    for (TKywwNavButton* b : {navMestreNovo, navMestreExcluir, navMestreLocalizar})
        b->setVisible(false);
}

// EntradaEstoque_Id must be set by now, because its value is copied into the query parameter here;
// a later change of the field would not reach the open dataset.
void TFCadAIDF::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Without ffInsert, since rows are changed here but not created. The two columns that carry
    // these flags are the editable ones.
    const TKyMetaFieldFlags gravado = ffModify | ffHistory;
    const auto data = [](Field& f, const QString& texto) { GetEvento().DataSetText(f, texto); };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Product is an inner join, as an item has one; the printed-form tables are left joins, so an
    // item whose product has no printed-form data is still listed, with model and series blank.
    // The entry condition is a constant filter with a parameter.
    dsMestre->Metadata().Describe(
        {.TableName = "EntradaEstoqueItem",
         .Joins = "JOIN Produto ON Produto.Id = EntradaEstoqueItem.Produto_Id"
                  " LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                  " LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                  " LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id",
         .ConstFilter = "EntradaEstoqueItem.EntradaEstoque_Id = :EntradaEstoque_Id",
         .Order = "EntradaEstoqueItem.Id"},
        {
            {.FieldName = "Id", .Origin = "EntradaEstoqueItem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .DisplayLabel = "Código",
             .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString,
             .DisplayLabel = "Empresa", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "Modelo_Codigo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString,
             .DisplayLabel = "Modelo", .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "Serie_Codigo", .Origin = "SerieImpresso.Codigo", .DataType = ftString,
             .DisplayLabel = "Série", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "NumeroInicial", .Origin = "EntradaEstoqueItem.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = "Nº inicial", .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "NumeroFinal", .Origin = "EntradaEstoqueItem.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "DataValidade", .Origin = "EntradaEstoqueItem.DataValidade", .DataType = ftDate,
             .DisplayLabel = "Validade", .DisplayWidth = 10, .Flags = gravado, .OnSetText = data},
            {.FieldName = "NumeroAIDF", .Origin = "EntradaEstoqueItem.NumeroAIDF", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Nº da AIDF", .DisplayWidth = 20, .Flags = gravado},
        });
    // clang-format on
    dsMestre->Params().Add(QStringLiteral("EntradaEstoque_Id")).setValue(Variant(EntradaEstoque_Id));
    // The parameter above has to exist before this, since the constant filter refers to it.
    dsMestre->Open();
}

// Settles the pending row before the base class makes its own closing checks, so those find
// nothing left in edit. If Post raises an error, it leaves this method before the base call.
void TFCadAIDF::FormCloseQuery(bool& CanClose)
{
    if (dsMestre->IsEditing()) {
        // mrOk is the result that keeps the change; any other result, such as closing the window,
        // cancels it.
        if (ModalResult() == mrOk)
            dsMestre->Post();
        else
            dsMestre->Cancel();
    }
    TFBaseAssDBGrid::FormCloseQuery(CanClose);
}

// The dialog is owned here and destroyed on return, also when an error is raised. The id must be
// assigned before Preparar, and Preparar must run before the dialog is shown.
void ExecutarCadAIDF(int EntradaEstoque_Id)
{
    std::unique_ptr<TFCadAIDF> dlg(CreateForm<TFCadAIDF>());
    dlg->EntradaEstoque_Id = EntradaEstoque_Id;
    dlg->Preparar();
    dlg->ShowModal();
}
