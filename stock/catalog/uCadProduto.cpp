/*
 * Builds the product registration form: a master page for the product and two detail pages, one
 * with its printed-form data and one with the forms and number ranges it uses. The constructor
 * lays out the controls and creates the detail datasets; FormCreate then links pages to datasets
 * and calls Preparar, which describes the fields, attaches the checks and opens the master. Typed
 * codes go through OnSetText and search buttons through GetBusca(), and both fill an id together
 * with its display fields. Range order is checked before a detail row is posted, and clashes with
 * stored rows are checked before it is written, under a row lock. The detail pages are enabled
 * only while the current product is of type Impresso.
 */
#include "uCadProduto.h"

#include "EstoqueComum.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

namespace cadProduto {

// The %s takes SEmpresaModeloSerie, which gives "Duplicação de empresa + modelo + série."
const QString SDuplicacao = QStringLiteral("Duplicação de %s.");
const QString SEmpresaModeloSerie = QStringLiteral("empresa + modelo + série");
const QString SRegistroDuplicado = QStringLiteral("Registro duplicado.");
// HabilitarPaginas compares the Tipo field with this text exactly, so it must stay equal to the
// item in cbxTipo and to the default value of Tipo in Preparar.
const QString SImpresso = QStringLiteral("Impresso");

// Marks the columns the form itself writes, on insert and on update, and keeps in the history.
// Fields read through a join go without it, as they belong to other tables.
constexpr TKyMetaFieldFlags kGravadoProduto = ffInsert | ffModify | ffHistory;

} // namespace cadProduto

using namespace cadProduto;

// Lays out the controls before any field is described. Each .Field string has to match a FieldName
// given in Preparar for the dataset of that page, so renaming a field means changing both places.
TFCadProduto::TFCadProduto(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadProduto"));
    setWindowTitle(QStringLiteral("Produtos"));
    setMinimumSize(640, 460);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais do impresso.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCodigo", .Field = "Codigo", .Caption = "Código", .Width = 12, .Beside = true,
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }, .StrZero = 5},
            LinhaLeitura({.Name = "edtEmpresa_Nome", .Field = "Empresa_Nome", .Caption = "Nome da empresa",
                .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtResponsavel_Id", .Field = "Responsavel_Id", .Caption = "Responsável",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtResponsavel_IdButtonClick(); }},
            LinhaLeitura({.Name = "edtResponsavel_Nome", .Field = "Responsavel_Nome",
                .Caption = "Nome do responsável", .Beside = true}),
            LinhaLeitura({.Name = "edtResponsavel_CNPJ", .Field = "Responsavel_CNPJ", .Caption = "CNPJ",
                .Width = 18, .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtEmbalagem_Id", .Field = "Embalagem_Id", .Caption = "Embalagem",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmbalagem_IdButtonClick(); }},
            LinhaLeitura({.Name = "edtEmbalagem_Descricao", .Field = "Embalagem_Descricao",
                .Caption = "Descrição da embalagem", .Beside = true}),
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 12,
             .Items = {"Impresso", "Malote"}, .Style = csDropDownList},
            {.Kind = ckCheckBox, .Name = "chkNumerado", .Field = "Numerado", .Caption = "Numerado?", .Beside = true},
            {.Kind = ckCheckBox, .Name = "chkConsumivel", .Field = "Consumivel", .Caption = "Consumível?",
             .Beside = true},
            {.Kind = ckCheckBox, .Name = "chkControlaEstoque", .Field = "ControlaEstoque",
             .Caption = "Controla estoque?", .Beside = true},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    AdicionarAbridoresMenu({{"mniRelProdutos", "ExibirRelProdutos", "Relatório de produtos"}});

    // The detail is created before its page because dtsImpresso is passed to the page as its
    // source. Produto_Id is the column that ties the rows to the product.
    dsImpresso = CriarDetalhe("Impresso", dtsImpresso, QStringLiteral("Produto_Id"));
    // clang-format off
    pagImpresso = MontarPagina(this, {.Name = "pagImpresso", .Title = "Impresso",
        .Subtitle = "Informe os dados do produto impresso", .Source = dtsImpresso, .Rows = {
            {.Kind = ckComboEdit, .Name = "edtModelo_Codigo", .Field = "Modelo_Codigo", .Caption = "Modelo",
             .Width = 10, .OnButtonClick = [this](QObject*) { edtModelo_CodigoButtonClick(); },
             .CharCase = ecUpperCase},
            LinhaLeitura({.Name = "edtModelo_Descricao", .Field = "Modelo_Descricao",
                .Caption = "Descrição do modelo", .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtSerie_Codigo", .Field = "Serie_Codigo", .Caption = "Série", .Width = 10,
             .OnButtonClick = [this](QObject*) { edtSerie_CodigoButtonClick(); }, .CharCase = ecUpperCase},
            LinhaLeitura({.Name = "edtSerie_Descricao", .Field = "Serie_Descricao", .Caption = "Descrição da série",
                .Beside = true}),
            {.Kind = ckComboBox, .Name = "cbxImpressoTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 12,
             .Items = {"Passagem", "Rmd", "Alp"}, .Style = csDropDownList},
            {.Kind = ckComboBox, .Name = "cbxSubTipo", .Field = "SubTipo", .Caption = "Sub-tipo", .Width = 20,
             .Beside = true, .Items = {"Normal", "Requisitada", "Cortesia", "Idoso", "Deficiente", "Excesso de bagagem"},
             .Style = csDropDownList},
            {.Kind = ckEdit, .Name = "edtNumeroInicial", .Field = "NumeroInicial", .Caption = "Nº inicial",
             .Width = 10},
            {.Kind = ckEdit, .Name = "edtNumeroFinal", .Field = "NumeroFinal", .Caption = "Nº final", .Width = 10,
             .Beside = true},
            {.Kind = ckCheckBox, .Name = "chkInformatizado", .Field = "Informatizado", .Caption = "Informatizado?",
             .Beside = true},
        }});
    // clang-format on

    dsFormulario = CriarDetalhe("Formulario", dtsFormulario, QStringLiteral("Produto_Id"));
    // The .Into member receives the grid while the page is built, so grdFormulario can be used
    // right after this call. The same page carries the navigator that inserts, edits and deletes
    // the rows.
    pagFormularios =
        MontarPagina(this, {.Name = "pagFormularios",
                            .Title = "Formulários",
                            .Subtitle = "Formulários utilizados para impressão.",
                            .Source = dtsFormulario,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navFormulario",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                     {.Kind = ckGrid, .Name = "grdFormulario", .Into = &grdFormulario}}});
    grdFormulario->OnEditButtonClick = [this](TDBGrid&) { grdFormularioEditButtonClick(); };
    // The changed field is ignored and everything is worked out again, so both moving to another
    // product and changing Tipo in the current one update the pages and buttons.
    FEventos.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) {
        HabilitarPaginas();
        AtualizarBotoes();
    });
}

// Runs the base step, links the pages and only then calls Preparar, because Preparar ends by
// opening the master and the links should be in place by that time.
void TFCadProduto::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master page is linked for posting alone, since Preparar opens its dataset directly. The
    // two detail pages also open and close their datasets.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagImpresso, {dsImpresso}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagFormularios, {dsFormulario}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the three datasets, attaches the checks and opens the master. The order matters: the
// fields and handlers have to exist before Open.
void TFCadProduto::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Shared by the yes/no fields, which are stored as the integers 0 and 1 and turned into text
    // only for display. It captures nothing, so the fields can keep it after this method returns.
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The left joins keep a product in the result when its company, responsible person or
    // packaging is not filled in. The filter asks for a null key, which no stored product has, so
    // the form opens empty until a search sets another filter.
    dsMestre->Metadata().Describe(
        {.TableName = "Produto",
         .Joins = "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                  " LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Produto.Pessoa_Id_Empresa"
                  " LEFT JOIN Pessoa AS Responsavel ON Responsavel.Id = Produto.Pessoa_Id_Responsavel"
                  " LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Produto.Pessoa_Id_Responsavel"
                  " LEFT JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id",
         .Filter = "Produto.Id IS NULL", .Order = "Produto.Descricao"},
        {
            {.FieldName = "Id", .Origin = "Produto.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Código", .Flags = kGravadoProduto | ffRequired},
            {.FieldName = "Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .Flags = kGravadoProduto | ffRequired},
            {.FieldName = "Empresa_Id", .Origin = "Produto.Pessoa_Id_Empresa", .DataType = ftInteger,
             .Flags = kGravadoProduto | ffHide},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Empresa", .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // Empresa_Codigo is required but not written: the typed code is resolved to a
                 // company and Empresa_Id is the column that is saved. The name is filled from the
                 // same lookup.
                 GetEvento().EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                            QString(), QStringLiteral("Empresa_Nome"), texto);
             }},
            {.FieldName = "Empresa_Nome", .Origin = "Empresa.NomeUsual", .DataType = ftString, .Size = 150,
             .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
            {.FieldName = "Responsavel_Id", .Origin = "Produto.Pessoa_Id_Responsavel", .DataType = ftInteger,
             .DisplayLabel = "Responsável", .Flags = kGravadoProduto,
             .OnSetText = [this](Field&, const QString& texto) {
                 // Only legal persons are accepted. The search button uses the same condition, so
                 // the two must change together, or typing and searching would accept different
                 // people.
                 GetEvento().PessoaJuridicaSetText(*dsMestre, QStringLiteral("Responsavel_Id"),
                                                   QStringLiteral("Responsavel_Nome"),
                                                   QStringLiteral("Responsavel_CNPJ"), texto,
                                                   QStringLiteral("Pessoa.Tipo = 'Juridica'"),
                                                   QStringLiteral("Pessoa não cadastrada ou indisponível: %d"));
             }},
            {.FieldName = "Responsavel_Nome", .Origin = "Responsavel.NomeUsual", .DataType = ftString, .Size = 150,
             .DisplayLabel = "Nome do responsável", .Flags = ffReadOnly},
            {.FieldName = "Responsavel_CNPJ", .Origin = "PessoaJuridica.CNPJ", .DataType = ftString, .Size = 20,
             .DisplayLabel = "CNPJ", .Flags = ffReadOnly},
            {.FieldName = "Embalagem_Id", .Origin = "Produto.Embalagem_Id", .DataType = ftInteger,
             .DisplayLabel = "Embalagem", .Flags = kGravadoProduto | ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // Here the typed value is the id itself, so Embalagem_Id is both the field being
                 // edited and the column that is saved; the description only accompanies it.
                 GetEvento().EmbalagemSetText(*dsMestre, QStringLiteral("Embalagem_Id"),
                                              QStringLiteral("Embalagem_Descricao"), texto);
             }},
            {.FieldName = "Embalagem_Descricao", .Origin = "Embalagem.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição da embalagem", .Flags = ffReadOnly},
            {.FieldName = "Tipo", .Origin = "Produto.Tipo", .DataType = ftString, .Size = 20, .DisplayLabel = "Tipo",
             .DefaultValue = "Impresso", .Flags = kGravadoProduto | ffRequired},
            {.FieldName = "Numerado", .Origin = "Produto.Numerado", .DataType = ftInteger, .DisplayLabel = "Numerado?",
             .DefaultValue = 1, .Flags = kGravadoProduto, .OnGetText = simNao},
            {.FieldName = "Consumivel", .Origin = "Produto.Consumivel", .DataType = ftInteger,
             .DisplayLabel = "Consumível?", .DefaultValue = 0, .Flags = kGravadoProduto, .OnGetText = simNao},
            {.FieldName = "ControlaEstoque", .Origin = "Produto.ControlaEstoque", .DataType = ftInteger,
             .DisplayLabel = "Controla estoque?", .DefaultValue = 1, .Flags = kGravadoProduto, .OnGetText = simNao},
        });

    // Produto_Id is written on insert and never on update, so an existing row stays with its
    // product. The default numbers, 1 and 999999, already form a valid range, so a new row passes
    // the order check unless the user changes them.
    dsImpresso->Metadata().Describe(
        {.TableName = "ProdutoImpresso",
         .Joins = "LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                  " LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id",
         .Order = "ProdutoImpresso.Id"},
        {
            {.FieldName = "Id", .Origin = "ProdutoImpresso.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Produto_Id", .Origin = "ProdutoImpresso.Produto_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "ModeloImpresso_Id", .Origin = "ProdutoImpresso.ModeloImpresso_Id", .DataType = ftInteger,
             .Flags = kGravadoProduto | ffHide},
            {.FieldName = "Modelo_Codigo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Modelo", .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // The code is put in upper case before the lookup, so "ab1" is searched as "AB1".
                 // The edit control does this for typed keys; doing it here also covers text that
                 // reaches the field another way.
                 GetEvento().ModeloImpressoSetText(*dsImpresso, QStringLiteral("ModeloImpresso_Id"),
                                                   QStringLiteral("Modelo_Codigo"), QStringLiteral("Modelo_Descricao"),
                                                   texto.toUpper());
             }},
            {.FieldName = "Modelo_Descricao", .Origin = "ModeloImpresso.Descricao", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Descrição do modelo", .Flags = ffReadOnly},
            {.FieldName = "SerieImpresso_Id", .Origin = "ProdutoImpresso.SerieImpresso_Id", .DataType = ftInteger,
             .Flags = kGravadoProduto | ffHide},
            {.FieldName = "Serie_Codigo", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Série", .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // Works like the model code: the text only finds the series, and SerieImpresso_Id
                 // is what the row keeps.
                 GetEvento().SerieImpressoSetText(*dsImpresso, QStringLiteral("SerieImpresso_Id"),
                                                  QStringLiteral("Serie_Codigo"), QStringLiteral("Serie_Descricao"),
                                                  texto.toUpper());
             }},
            {.FieldName = "Serie_Descricao", .Origin = "SerieImpresso.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição da série", .Flags = ffReadOnly},
            {.FieldName = "Tipo", .Origin = "ProdutoImpresso.Tipo", .DataType = ftString, .Size = 30,
             .DisplayLabel = "Tipo", .Flags = kGravadoProduto | ffRequired},
            {.FieldName = "SubTipo", .Origin = "ProdutoImpresso.SubTipo", .DataType = ftString, .Size = 30,
             .DisplayLabel = "Sub-tipo", .Flags = kGravadoProduto | ffRequired},
            {.FieldName = "NumeroInicial", .Origin = "ProdutoImpresso.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = "Nº inicial", .DefaultValue = 1, .Flags = kGravadoProduto | ffRequired},
            {.FieldName = "NumeroFinal", .Origin = "ProdutoImpresso.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DefaultValue = 999999, .Flags = kGravadoProduto | ffRequired},
            {.FieldName = "Informatizado", .Origin = "ProdutoImpresso.Informatizado", .DataType = ftInteger,
             .DisplayLabel = "Informatizado?", .DefaultValue = 0, .Flags = kGravadoProduto, .OnGetText = simNao},
        });

    // The rows come ordered by their first number, so the ranges of a product read in sequence.
    // Unlike the printed-form detail, the two numbers have no default and are required, so the
    // user has to give both.
    dsFormulario->Metadata().Describe(
        {.TableName = "ProdutoFormulario",
         .Joins = "LEFT JOIN Formulario ON Formulario.Id = ProdutoFormulario.Formulario_Id",
         .Order = "ProdutoFormulario.NumeroInicial"},
        {
            {.FieldName = "Id", .Origin = "ProdutoFormulario.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Produto_Id", .Origin = "ProdutoFormulario.Produto_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Formulario_Id", .Origin = "ProdutoFormulario.Formulario_Id", .DataType = ftInteger,
             .DisplayLabel = "Formulário", .DisplayWidth = 10, .Flags = kGravadoProduto | ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // Formulario_Id is typed directly in the grid and saved as it is, while the
                 // description beside it is read-only and comes from the lookup.
                 GetEvento().FormularioSetText(*dsFormulario, QStringLiteral("Formulario_Id"),
                                               QStringLiteral("Formulario_Descricao"), texto);
             }},
            {.FieldName = "Formulario_Descricao", .Origin = "Formulario.Descricao", .DataType = ftString,
             .Size = 50, .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
            {.FieldName = "NumeroInicial", .Origin = "ProdutoFormulario.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = "Nº inicial", .DisplayWidth = 10, .Flags = kGravadoProduto | ffRequired},
            {.FieldName = "NumeroFinal", .Origin = "ProdutoFormulario.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DisplayWidth = 10, .Flags = kGravadoProduto | ffRequired},
        });
    // clang-format on
    dsFormulario->AfterOpen = [this](DataSet&) {
        // Set on each opening of the detail, because its page link closes and opens the dataset
        // again as the user works. The button leads to grdFormularioEditButtonClick.
        grdFormulario->SetButtonStyle(QStringLiteral("Formulario_Id"), cbsEllipsis);
    };
    // The checks are split in two. BeforePost looks only at the values of the row, while
    // BeforeUpdate queries the database and takes a lock, so that work is left to the moment of
    // writing.
    FEventos.Ligar(dsImpresso->BeforePost, [this](DataSet&) { dsImpressoBeforePost(); });
    // Deletions skip the check: removing a row cannot create a duplicate.
    FEventos.Ligar(dsImpresso->BeforeUpdate, [this](DataSet&, TUpdateKind k) {
        if (k != ukDelete)
            dsImpressoBeforeUpdate();
    });
    FEventos.Ligar(dsFormulario->BeforePost, [this](DataSet&) { dsFormularioBeforePost(); });
    // Deletions skip this one too, as taking a range away cannot make the remaining ones overlap.
    FEventos.Ligar(dsFormulario->BeforeUpdate, [this](DataSet&, TUpdateKind k) {
        if (k != ukDelete)
            dsFormularioBeforeUpdate();
    });
    // Opening comes last, when the descriptions and handlers are complete.
    dsMestre->Open();
}

// Enables the detail pages only for a current product of type Impresso. For example, a new product
// starts with the default Tipo "Impresso" and has them enabled; choosing "Malote" disables both
// through the dataChange connection.
void TFCadProduto::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // A product being inserted counts as current even if the dataset holds no rows yet. Without
    // the dsInsert test, the first product added to the empty form could leave the pages disabled.
    const bool atual = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    // The && keeps Tipo from being read when there is no current product or the dataset is closed.
    const bool impresso = atual && dsMestre->FieldByName("Tipo").AsString() == SImpresso;
    // The null test lets this run while a detail page has not been built.
    for (WizardPage* p : {pagImpresso, pagFormularios})
        if (p)
            p->setPageEnabled(impresso);
}

// The id comes from the current master record. Both BeforeUpdate checks use it, one to leave the
// product's own rows out and the other to lock the product and select its ranges.
int TFCadProduto::produtoAtual() const
{
    return dsMestre->FieldByName("Id").AsInteger();
}

// Refuses a range whose end comes before its start: 100 to 99 raises the error on NumeroInicial,
// while 100 to 100 passes as a range of one number.
void TFCadProduto::dsImpressoBeforePost()
{
    const Field& inicial = dsImpresso->FieldByName("NumeroInicial");
    const Field& final = dsImpresso->FieldByName("NumeroFinal");
    // A missing number is not compared here; both fields carry ffRequired, which deals with empty
    // values.
    if (!inicial.IsNull() && !final.IsNull() && final.AsInt64() < inicial.AsInt64())
        RaiseFieldError(&dsImpresso->FieldByName("NumeroInicial"), estoque::SIntervaloInvalido);
}

// Refuses the row when another product of the same company already has the same model and series.
// The lock has to come before the count: with the order reversed, two workstations could both
// count zero and both write.
void TFCadProduto::dsImpressoBeforeUpdate()
{
    // The lock and the count use the dataset's own connection. A FOR UPDATE lock lasts until its
    // transaction ends, so it protects the check only if the row is written in that same
    // transaction.
    SqlConnection& c = *dsImpresso->Connection();
    const int modelo = dsImpresso->FieldByName("ModeloImpresso_Id").AsInteger();
    // Two products registered at once with the same codes meet on their model's row.
    KyOpenQuery(c, QStringLiteral("SELECT Id FROM ModeloImpresso WHERE Id = :Id FOR UPDATE"), {{"Id", modelo}});
    // Rows of the current product are left out, so saving its own row again is not a duplicate.
    // For example, if product 40 has company 7, model 3 and series 2, then product 41 with the
    // same three counts 1 and is refused, while editing product 40 counts 0. The company is read
    // from the master, as the detail table does not hold it.
    const bool duplicado = KyScalar(c, QStringLiteral(R"(
        SELECT COUNT(*)
          FROM ProdutoImpresso
          JOIN Produto ON Produto.Id = ProdutoImpresso.Produto_Id
         WHERE Produto.Pessoa_Id_Empresa = :Empresa
           AND ProdutoImpresso.ModeloImpresso_Id = :Modelo
           AND ProdutoImpresso.SerieImpresso_Id = :Serie
           AND Produto.Id <> :Produto)"),
                                    {{"Empresa", dsMestre->FieldByName("Empresa_Id").Value()},
                                     {"Modelo", modelo},
                                     {"Serie", dsImpresso->FieldByName("SerieImpresso_Id").AsInteger()},
                                     {"Produto", produtoAtual()}})
                               .toInt()
                           > 0;
    if (duplicado)
        RaiseErrorFmt(SDuplicacao, {SEmpresaModeloSerie});
}

// The overlap query in dsFormularioBeforeUpdate relies on this order. With 100 to 200 stored, a
// reversed range from 250 to 50 would pass that query, because 100 <= 50 is false, although the
// numbers between its ends include the stored ones.
void TFCadProduto::dsFormularioBeforePost()
{
    const Field& inicial = dsFormulario->FieldByName("NumeroInicial");
    const Field& final = dsFormulario->FieldByName("NumeroFinal");
    if (final.AsInt64() < inicial.AsInt64())
        RaiseFieldError(&dsFormulario->FieldByName("NumeroInicial"), estoque::SIntervaloInvalido);
}

// Refuses a number range that touches another range of the same product. The product's row is
// locked first, so the count sees what another workstation has finished writing and no second
// check can run beside it.
void TFCadProduto::dsFormularioBeforeUpdate()
{
    // As with the printed-form check, the lock, the count and the write belong on one connection,
    // so that the lock is still held when the row is saved.
    SqlConnection& c = *dsFormulario->Connection();
    const int produto = produtoAtual();
    // Ranges of one product written at once at two workstations meet on the product's row.
    KyOpenQuery(c, QStringLiteral("SELECT Id FROM Produto WHERE Id = :Id FOR UPDATE"), {{"Id", produto}});
    // A row being inserted has no stored version to leave out, so 0 is sent as its id. An edited
    // row sends its real id; otherwise it would overlap itself and could never be saved.
    const bool novo = dsFormulario->State() == TDataSetState::dsInsert;
    // Two ranges overlap when each starts no later than the other ends, both ends included. With
    // 100 to 200 stored, 200 to 300 is refused because 200 >= 200, while 201 to 300 is accepted
    // because 200 >= 201 is false. Formulario_Id takes no part, so ranges of different forms
    // within one product may not overlap either.
    const bool sobrepoe = KyScalar(c, QStringLiteral(R"(
        SELECT COUNT(*)
          FROM ProdutoFormulario
         WHERE Produto_Id = :Produto
           AND Id <> :Id
           AND NumeroInicial <= :NumeroFinal
           AND NumeroFinal >= :NumeroInicial)"),
                                   {{"Produto", produto},
                                    {"Id", novo ? 0 : dsFormulario->FieldByName("Id").AsInteger()},
                                    {"NumeroInicial", dsFormulario->FieldByName("NumeroInicial").Value()},
                                    {"NumeroFinal", dsFormulario->FieldByName("NumeroFinal").Value()}})
                              .toInt()
                          > 0;
    if (sobrepoe)
        RaiseError(SRegistroDuplicado);
}

// A confirmed search filters the master down to the chosen product; a cancelled one leaves the
// current filter and record alone. The id is a number, so it can be joined to the SQL text without
// quoting.
void TFCadProduto::navMestreLocalizarClick()
{
    TProduto p;
    if (GetBusca().Produto(p, QString()))
        Filtrar(dsMestre, QStringLiteral("Produto.Id = ") + QString::number(p.Id));
}

// Fills the id, code and name together, so the company shown is the one that will be saved. Only
// Empresa_Id reaches the table, and a cancelled search changes nothing.
void TFCadProduto::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (GetBusca().Empresa(e, false))
        PreencherDaBusca(*dsMestre, {{"Empresa_Id", Variant(e.Id)},
                                     {"Empresa_Codigo", Variant(e.Codigo)},
                                     {"Empresa_Nome", Variant(e.NomeUsual)}});
}

// Offers legal persons only, under the same condition that the typed id is checked with in
// Preparar.
void TFCadProduto::edtResponsavel_IdButtonClick()
{
    TPessoa p;
    // The full name stands in when the person has no usual name, so the field beside the id is not
    // left blank for such a person.
    if (GetBusca().Pessoa(p, false, QStringLiteral("Pessoa.Tipo = 'Juridica'"), QString()))
        PreencherDaBusca(*dsMestre, {{"Responsavel_Id", Variant(p.Id)},
                                     {"Responsavel_Nome", Variant(p.NomeUsual.isEmpty() ? p.Nome : p.NomeUsual)},
                                     {"Responsavel_CNPJ", Variant(p.CPF_CNPJ)}});
}

// The description is filled with the id because it is a read-only field from a join and would
// otherwise still show the previous packaging.
void TFCadProduto::edtEmbalagem_IdButtonClick()
{
    TEmbalagem e;
    if (GetBusca().Embalagem(e, true))
        PreencherDaBusca(*dsMestre, {{"Embalagem_Id", Variant(e.Id)}, {"Embalagem_Descricao", Variant(e.Descricao)}});
}

// Writes to the printed-form detail, not to the master. ModeloImpresso_Id is the value saved and
// later compared in the duplicate check; the code and description are for display.
void TFCadProduto::edtModelo_CodigoButtonClick()
{
    TModeloImpresso m;
    if (GetBusca().ModeloImpresso(m, false))
        PreencherDaBusca(*dsImpresso, {{"ModeloImpresso_Id", Variant(m.Id)},
                                       {"Modelo_Codigo", Variant(m.Codigo)},
                                       {"Modelo_Descricao", Variant(m.Descricao)}});
}

// The counterpart for the series, also on the detail row: SerieImpresso_Id is the third part of
// the combination that must not repeat between products of a company.
void TFCadProduto::edtSerie_CodigoButtonClick()
{
    TSerieImpresso s;
    if (GetBusca().SerieImpresso(s, false))
        PreencherDaBusca(*dsImpresso, {{"SerieImpresso_Id", Variant(s.Id)},
                                       {"Serie_Codigo", Variant(s.Codigo)},
                                       {"Serie_Descricao", Variant(s.Descricao)}});
}

// The grid has one handler for its edit buttons, so the column is checked first; the && keeps the
// search from opening when BuscaNaColuna does not accept Formulario_Id.
void TFCadProduto::grdFormularioEditButtonClick()
{
    TFormulario f;
    if (BuscaNaColuna(*grdFormulario, "Formulario_Id") && GetBusca().Formulario(f))
        PreencherDaBusca(*dsFormulario,
                         {{"Formulario_Id", Variant(f.Id)}, {"Formulario_Descricao", Variant(f.Descricao)}});
}

// The form is shown with no owner widget, and the pointer lets the caller reach it afterwards.
TFCadProduto* ExibirCadProduto()
{
    return ShowForm<TFCadProduto>(nullptr);
}
