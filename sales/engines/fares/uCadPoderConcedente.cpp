/*
 * Lists the authorities in one grid and, for the selected one, keeps four detail lists: vehicle
 * types, floors, insurance by distance and companies. The constructor creates the detail datasets
 * and their pages, FormCreate links the two and calls Preparar, and Preparar describes the fields
 * and opens the master; a detail is opened through its page. A related record is reached by two
 * routes: text typed in a column goes through the field's OnSetText handler, while a click on the
 * column's button goes through the grid's handler to a search window.
 */
#include "uCadPoderConcedente.h"

#include "KyDBGrid.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <initializer_list>
#include <utility>

namespace {

// Contains ffRequired, so an optional field cannot use it and spells its flags out, as UF_Id and
// PessoaEmpresa_Id do.
const TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffRequired | ffHistory;
// The authority's id in a detail row: written once, from the master.
const TKyMetaFieldFlags kDoMestre = ffInsert | ffHistory | ffReadOnly | ffHide;

} // namespace

TFCadPoderConcedente::TFCadPoderConcedente(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadPoderConcedente"));
    setWindowTitle(QStringLiteral("Poder concedente"));
    setMinimumSize(760, 480);
    // Preparar sets no filter on the master, so the grid shows the authorities as a list and the
    // user moves between them there.
    for (TKywwNavButton* b : {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo})
        b->setVisible(false);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Principal",
                        .Subtitle = "Cadastro e manutenção de poder concedente que fazem as concessões de linhas.",
                        .Rows = {{.Kind = ckGrid, .Name = "grdMestre", .Into = &grdMestre}}});
    // Each entry reads field=checked,unchecked: a ticked box stands for 1 and a clear one for 0,
    // which is also the default of both fields. The names have to match the FieldName given in
    // Preparar.
    grdMestre->setBooleanFields({QStringLiteral("IncideICMS=1,0"), QStringLiteral("Arredonda=1,0")});
    grdMestre->OnEditButtonClick = [this](TDBGrid&) { grdMestreEditButtonClick(); };

    // These calls supply the data sources that the pages below take as .Source, so they come
    // first. The last argument is the column that ties a detail row to its authority, and each
    // detail's description has to include it.
    dsVeiculo = CriarDetalhe("Veiculo", dtsVeiculo, QStringLiteral("PoderConcedente_Id"));
    dsPiso = CriarDetalhe("Piso", dtsPiso, QStringLiteral("PoderConcedente_Id"));
    dsSeguro = CriarDetalhe("Seguro", dtsSeguro, QStringLiteral("PoderConcedente_Id"));
    dsEmpresa = CriarDetalhe("Empresa", dtsEmpresa, QStringLiteral("PoderConcedente_Id"));
    // Builds a navigator over a grid for one detail. The grid parameter is a reference to the
    // member pointer, so .Into = &g is the member's own address; taken by value, it would fill a
    // local that ends with the call and leave the member null.
    const auto detalhe = [this](const char* pagina, const char* titulo, const char* subtitulo, TKyDataSource* fonte,
                                const char* navegador, const char* grade, TKyDBGrid*& g) {
        WizardPage* p =
            MontarPagina(this, {.Name = pagina,
                                .Title = titulo,
                                .Subtitle = subtitulo,
                                .Source = fonte,
                                .Rows = {{.Kind = ckNavigator,
                                          .Name = navegador,
                                          .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                         {.Kind = ckGrid, .Name = grade, .Into = &g}}});
        return p;
    };
    pagVeiculo =
        detalhe("pagVeiculo", "Veículos", "Cadastro e manutenção dos veículos relacionados ao poder concedente.",
                dtsVeiculo, "navVeiculo", "grdVeiculo", grdVeiculo);
    pagPiso = detalhe("pagPiso", "Pisos", "Cadastro e manutenção de pisos relacionados ao poder concedente.", dtsPiso,
                      "navPiso", "grdPiso", grdPiso);
    pagSeguro = detalhe("pagSeguro", "Seguro",
                        "Cadastro e manutenção do seguro em relação à quilometragem relacionados ao poder concedente.",
                        dtsSeguro, "navSeguro", "grdSeguro", grdSeguro);
    pagEmpresa =
        detalhe("pagEmpresa", "Empresas", "Cadastro e manutenção de empresas relacionadas ao poder concedente.",
                dtsEmpresa, "navEmpresa", "grEmpresa", grEmpresa);
    // The insurance grid has no such handler: its two visible fields, Km and Valor, are typed
    // directly and refer to no other table.
    grdVeiculo->OnEditButtonClick = [this](TDBGrid&) { grdVeiculoEditButtonClick(); };
    grdPiso->OnEditButtonClick = [this](TDBGrid&) { grdPisoEditButtonClick(); };
    grEmpresa->OnEditButtonClick = [this](TDBGrid&) { grEmpresaEditButtonClick(); };
}

void TFCadPoderConcedente::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The first pair states its type and the list takes its element type from it, which is what
    // lets the other three be bare braces. A further detail page needs its own pair here, or its
    // dataset would not be opened along with the page.
    for (auto [pagina, ds] :
         {std::pair{pagVeiculo, dsVeiculo}, {pagPiso, dsPiso}, {pagSeguro, dsSeguro}, {pagEmpresa, dsEmpresa}})
        FPageLinks->Add(pagina, {ds}, {paOpen, paClose, paPost});
    Preparar();
}

// Nothing is opened until the last statement, when the master's fields and its AfterOpen handler
// are already in place. The details are described here but stay closed until their pages open
// them.
void TFCadPoderConcedente::Preparar()
{
    // clang-format off
    TFBaseAssDBMap::Preparar();
    for (TKyZDataSet* ds : {dsMestre, dsVeiculo, dsPiso, dsSeguro, dsEmpresa})
        ds->setRefreshType(rtAll);

    dsMestre->setIdField(QStringLiteral("Id"));
    // UF_Id is the stored column, hidden from the user, while UF_Sigla and UF_Nome come from the
    // join. The LEFT JOIN matters because UF_Id is not required: an inner join would drop an
    // authority without a UF from the list.
    dsMestre->Metadata().Describe(
        {.TableName = "PoderConcedente",
         .Joins = "LEFT JOIN UF ON UF.Id = PoderConcedente.UF_Id",
         .Order = "PoderConcedente.Descricao"},
        {
            {.FieldName = "Id", .Origin = "PoderConcedente.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "PoderConcedente.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .DisplayWidth = 25, .Flags = kGravado},
            {.FieldName = "UF_Id", .Origin = "PoderConcedente.UF_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHistory | ffReadOnly | ffHide},
            {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
             .DisplayWidth = 6, .Flags = 0,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // The handler ignores its Field argument and hands over the dataset with the
                     // names of three fields, because typing SP has to change the id and the name
                     // as well as UF_Sigla. UF_Id is the one that is saved.
                     GetEvento().UFSetText(*dsMestre, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"),
                                           QStringLiteral("UF_Nome"), QString(), texto);
                 }},
            {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "Nome da UF",
             .DisplayWidth = 20, .Flags = ffReadOnly},
            {.FieldName = "PedagioIndice", .Origin = "PoderConcedente.PedagioIndice", .DataType = ftFloat,
             .DisplayFormat = "#,##0.00", .DisplayLabel = "Índice de pedágio", .Flags = kGravado},
            // A new authority starts with both boxes clear, as the columns' defaults.
            {.FieldName = "IncideICMS", .Origin = "PoderConcedente.IncideICMS", .DataType = ftSmallint,
             .Alignment = faCenter, .DisplayLabel = "Incide ICMS?", .DefaultValue = 0, .Flags = kGravado},
            {.FieldName = "Arredonda", .Origin = "PoderConcedente.Arredonda", .DataType = ftSmallint,
             .Alignment = faCenter, .DisplayLabel = "Arredonda?", .DefaultValue = 0, .Flags = kGravado},
        });
    // The click of this button arrives at grdMestreEditButtonClick, which tests for the same
    // column name, so a renamed field must change in both places.
    dsMestre->AfterOpen = [this](DataSet&) { grdMestre->SetButtonStyle(QStringLiteral("UF_Sigla"), cbsEllipsis); };

    // Unlike the UF of the master, the column the user types in is the stored id itself, so
    // TipoVeiculo_Id is visible and required. The joined description and category beside it are
    // for display.
    dsVeiculo->Metadata().Describe(
        {.TableName = "VeiculoPoderConcedente",
         .Joins = "LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id",
         .Order = "VeiculoPoderConcedente.Id"},
        {
            {.FieldName = "Id", .Origin = "VeiculoPoderConcedente.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "PoderConcedente_Id", .Origin = "VeiculoPoderConcedente.PoderConcedente_Id",
             .DataType = ftInteger, .Flags = kDoMestre},
            {.FieldName = "TipoVeiculo_Id", .Origin = "VeiculoPoderConcedente.TipoVeiculo_Id", .DataType = ftInteger,
             .DisplayLabel = "Veículo", .DisplayWidth = 8, .Flags = kGravado,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // The description and category fields go along with the id, since they would
                     // otherwise keep showing those of the former type until the row is read
                     // again.
                     GetEvento().TipoVeiculoSetText(*dsVeiculo, QStringLiteral("TipoVeiculo_Id"),
                                                    QStringLiteral("TipoVeiculo_Descricao"),
                                                    QStringLiteral("TipoVeiculo_CategoriaZVD"), texto);
                 }},
            {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
             .DisplayLabel = "Descrição do veículo", .Flags = ffReadOnly},
            {.FieldName = "TipoVeiculo_CategoriaZVD", .Origin = "TipoVeiculo.CategoriaZVD", .DataType = ftString,
             .DisplayLabel = "Categoria ZVD", .Flags = ffReadOnly},
        });
    dsVeiculo->AfterOpen = [this](DataSet&) {
        grdVeiculo->SetButtonStyle(QStringLiteral("TipoVeiculo_Id"), cbsEllipsis);
    };

    dsPiso->Metadata().Describe(
        {.TableName = "PisoPoderConcedente",
         .Joins = "LEFT JOIN TipoPiso ON TipoPiso.Id = PisoPoderConcedente.TipoPiso_Id",
         .Order = "PisoPoderConcedente.Id"},
        {
            {.FieldName = "Id", .Origin = "PisoPoderConcedente.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "PoderConcedente_Id", .Origin = "PisoPoderConcedente.PoderConcedente_Id",
             .DataType = ftInteger, .Flags = kDoMestre},
            {.FieldName = "TipoPiso_Id", .Origin = "PisoPoderConcedente.TipoPiso_Id", .DataType = ftInteger,
             .DisplayLabel = "Piso", .DisplayWidth = 8, .Flags = kGravado,
             .OnSetText =
                 [this](Field& campo, const QString& texto) {
                     // This look-up is the general one: it is given the table and its key and
                     // description columns by name, and works on the fields themselves. That is
                     // why campo is used here, while the form's other handlers pass field names.
                     GetEvento().LookupSetText(campo, dsPiso->FieldByName(QStringLiteral("TipoPiso_Descricao")),
                                               QStringLiteral("Id"), QStringLiteral("Descricao"),
                                               QStringLiteral("TipoPiso"), QString(), texto,
                                               QStringLiteral("Tipo de piso não cadastrado ou indisponível: %d"));
                 }},
            {.FieldName = "TipoPiso_Descricao", .Origin = "TipoPiso.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição do piso", .Flags = ffReadOnly},
        });
    dsPiso->AfterOpen = [this](DataSet&) { grdPiso->SetButtonStyle(QStringLiteral("TipoPiso_Id"), cbsEllipsis); };

    // The insurance value is money: fixed point, as the column is.
    dsSeguro->Metadata().Describe(
        {.TableName = "SeguroPoderConcedente Seguro", .UpdateTable = "SeguroPoderConcedente", .Order = "Seguro.Id"},
        {
            {.FieldName = "Id", .Origin = "Seguro.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "PoderConcedente_Id", .Origin = "Seguro.PoderConcedente_Id", .DataType = ftInteger,
             .Flags = kDoMestre},
            {.FieldName = "Km", .Origin = "Seguro.Km", .DataType = ftInteger, .DisplayFormat = "#,##0.0",
             .Flags = kGravado},
            {.FieldName = "Valor", .Origin = "Seguro.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
             .Flags = kGravado},
        });

    // A row refers to two records: PessoaEmpresa, picked by codigo while the hidden
    // PessoaEmpresa_Id is saved, and PessoaJuridica, whose id is typed and saved as it stands.
    // codigo is required although it belongs to a joined table, and PessoaEmpresa_Id is not: the
    // demand falls on the column the user can see. The LEFT JOINs keep a row listed when one of
    // the two is not found.
    dsEmpresa->Metadata().Describe(
        {.TableName = "PoderConcedenteEmpresa",
         .UpdateTable = "PoderConcedenteEmpresa",
         .Joins = "LEFT JOIN PessoaEmpresa on PoderConcedenteEmpresa.PessoaEmpresa_id = PessoaEmpresa.id"
                  " LEFT JOIN PessoaJuridica on PoderConcedenteEmpresa.PessoaJuridica_Id = PessoaJuridica.id"
                  " LEFT JOIN Pessoa on PessoaJuridica.pessoa_Id = Pessoa.id",
         .Order = "PoderConcedenteEmpresa.Id"},
        {
            {.FieldName = "Id", .Origin = "PoderConcedenteEmpresa.Id", .DataType = ftInteger, .DisplayWidth = 12,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "PoderConcedente_Id", .Origin = "PoderConcedenteEmpresa.PoderConcedente_Id",
             .DataType = ftInteger, .DisplayWidth = 6, .Flags = kGravado | ffHide},
            {.FieldName = "PessoaEmpresa_Id", .Origin = "PoderConcedenteEmpresa.PessoaEmpresa_Id",
             .DataType = ftInteger, .DisplayLabel = "PessoaEmpresa_Id", .DisplayWidth = 12,
             .Flags = ffInsert | ffModify | ffHistory | ffHide},
            {.FieldName = "codigo", .Origin = "PessoaEmpresa.codigo", .DataType = ftInteger, .DisplayLabel = "Código",
             .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     GetEvento().EmpresaSetText(*dsEmpresa, QString(), QStringLiteral("PessoaEmpresa_Id"),
                                                QStringLiteral("codigo"), QString(), QStringLiteral("nome"), texto);
                 }},
            {.FieldName = "nome", .Origin = "Pessoa.NomeUsual", .DataType = ftString, .DisplayLabel = "Nome",
             .DisplayWidth = 46, .Flags = ffReadOnly | ffHistory},
            {.FieldName = "PessoaJuridica_Id", .Origin = "PoderConcedenteEmpresa.PessoaJuridica_Id",
             .DataType = ftInteger, .DisplayLabel = "Jurídica", .DisplayWidth = 8, .Flags = kGravado,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // The id typed here is itself the saved value; the look-up also receives the
                     // CNPJ field, so that the number shown can follow the id.
                     GetEvento().PessoaJuridicaSetText(*dsEmpresa, QStringLiteral("PessoaJuridica_Id"),
                                                       QStringLiteral("CNPJ"), texto,
                                                       QStringLiteral("Pessoa não cadastrada ou indisponível: %d"));
                 }},
            {.FieldName = "CNPJ", .Origin = "PessoaJuridica.CNPJ", .DataType = ftString, .DisplayLabel = "CNPJ",
             .DisplayWidth = 20, .Flags = ffReadOnly | ffHistory},
        });
    // Two columns have a button, one for each record a row refers to; grEmpresaEditButtonClick
    // tells them apart by these names.
    dsEmpresa->AfterOpen = [this](DataSet&) {
        grEmpresa->SetButtonStyle(QStringLiteral("codigo"), cbsEllipsis);
        grEmpresa->SetButtonStyle(QStringLiteral("PessoaJuridica_Id"), cbsEllipsis);
    };
    // clang-format on
    dsMestre->Open();
}

void TFCadPoderConcedente::grdMestreEditButtonClick()
{
    TUF uf;
    // The column is tested first, so a click elsewhere opens no search. A cancelled search skips
    // the fill and the row keeps its values.
    if (BuscaNaColuna(*grdMestre, "UF_Sigla") && GetBusca().UF(uf))
        PreencherDaBusca(*dsMestre,
                         {{"UF_Id", Variant(uf.Id)}, {"UF_Sigla", Variant(uf.Sigla)}, {"UF_Nome", Variant(uf.Nome)}});
}

void TFCadPoderConcedente::grdVeiculoEditButtonClick()
{
    TTipoVeiculo t;
    if (BuscaNaColuna(*grdVeiculo, "TipoVeiculo_Id") && GetBusca().TipoVeiculoSimples(t, true))
        PreencherDaBusca(*dsVeiculo,
                         {{"TipoVeiculo_Id", Variant(t.Id)}, {"TipoVeiculo_Descricao", Variant(t.Descricao)}});
}

void TFCadPoderConcedente::grdPisoEditButtonClick()
{
    TTipoPiso t;
    // Fills the same two fields as the typed look-up in Preparar, so the description shown belongs
    // to the id that will be saved.
    if (BuscaNaColuna(*grdPiso, "TipoPiso_Id") && GetBusca().TipoPiso(t, true))
        PreencherDaBusca(*dsPiso, {{"TipoPiso_Id", Variant(t.Id)}, {"TipoPiso_Descricao", Variant(t.Descricao)}});
}

void TFCadPoderConcedente::grEmpresaEditButtonClick()
{
    TPessoaJuridica p;
    TEmpresa e;
    // If the search for a PessoaJuridica is cancelled, the second condition is evaluated too, but
    // its column test fails because the click was on the other column. One click therefore opens
    // one search window at most, and a cancelled one leaves the row as it was.
    if (BuscaNaColuna(*grEmpresa, "PessoaJuridica_Id") && GetBusca().PessoaJuridica(p))
        PreencherDaBusca(*dsEmpresa, {{"PessoaJuridica_Id", Variant(p.Id)}, {"CNPJ", Variant(p.CNPJ)}});
    else if (BuscaNaColuna(*grEmpresa, "codigo") && GetBusca().Empresa(e, true))
        PreencherDaBusca(*dsEmpresa, {{"PessoaEmpresa_Id", Variant(e.Pessoa_Id)},
                                      {"nome", Variant(e.NomeUsual)},
                                      {"codigo", Variant(e.Codigo)}});
}

TFCadPoderConcedente* ExibirCadPoderConcedente()
{
    return ShowForm<TFCadPoderConcedente>(nullptr);
}
