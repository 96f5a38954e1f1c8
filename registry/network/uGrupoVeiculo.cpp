/*
 * Edits vehicle groups: the first page lists the groups in a grid and the second holds the
 * vehicles of the current one, under its description. The constructor builds both pages and
 * Preparar describes the two datasets before opening the master. A vehicle enters a group by its
 * typed code, through the field's OnSetText, or by the search in EscolherItem. Either way
 * Veiculo_Id is what the item stores, and the other vehicle columns are there to be shown.
 */
#include "uGrupoVeiculo.h"

#include "KyDBGrid.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uRedeFormularios.h"

namespace rede {

// The base receives two item field names, the link to the group and the vehicle's code; they have
// to match the FieldName entries described for dsItem in Preparar.
TGrupoVeiculo::TGrupoVeiculo(QWidget* AOwner) : TFCadGrupo("GrupoVeiculo_Id", "Veiculo_Codigo", AOwner)
{
    setObjectName(QStringLiteral("GrupoVeiculo"));
    setWindowTitle(QStringLiteral("Grupos de veículos"));
    // MontarPagina fills grdMestre through Into, so the grid exists only after this call; the
    // connection and the column setting below depend on it.
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Principal",
                        .Subtitle = "Cadastro e manutenção de grupos de veículos.",
                        .Rows = {{.Kind = ckGrid, .Name = "grdMestre", .Into = &grdMestre}}});
    // The vehicles page is the one built next, so a double click on a group leads to its vehicles.
    connect(grdMestre, &QAbstractItemView::doubleClicked, this, [this] { Assistente->selectNextPage(); });
    // clang-format off
    MontarPaginaItem("pagVeiculos", "Veículos", "Cadastro e manutenção dos veículos que compõem o grupo de veículos.", {
        {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição do grupo",
         .ReadOnly = true, .TabStop = false, .Source = dtsMestre},
    });
    // clang-format on
    for (TKyDBGrid* g : {grdMestre, grdItem})
        g->setExOptions(g->ExOptions().with(dgAutoColWidths, true));
}

void TGrupoVeiculo::Preparar()
{
    TFCadGrupo::Preparar();
    // For the columns joined from the vehicle, its type and its company: without ffInsert and
    // ffModify they are displayed but not written with the item.
    const TKyMetaFieldFlags mostrado = ffReadOnly;
    // The master's description has no filter, so opening it lists the stored groups, in the order
    // of their Ids.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "GrupoVeiculo", .Order = "Id"}, {
        {.FieldName = "Id", .Origin = "GrupoVeiculo.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "GrupoVeiculo.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .Flags = ffInsert | ffModify | ffRequired | ffHistory},
    });
    // The inner joins show an item only when its vehicle, the vehicle's type and its company are
    // all found. PessoaEmpresa is joined with LEFT, so a company without a row there still shows
    // its vehicles, with an empty company code.
    dsItem->Metadata().Describe({.TableName = "GrupoVeiculoItem",
        .Joins = "JOIN Veiculo ON Veiculo.Id = GrupoVeiculoItem.Veiculo_Id"
                 " JOIN TipoVeiculo ON TipoVeiculo.Id = Veiculo.TipoVeiculo_Id"
                 " JOIN Pessoa ON Pessoa.Id = Veiculo.Pessoa_Id_Empresa"
                 " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id",
        .Order = "Veiculo.Codigo"}, {
        {.FieldName = "Id", .Origin = "GrupoVeiculoItem.Id", .DataType = ftInteger, .DisplayWidth = 6,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "GrupoVeiculo_Id", .Origin = "GrupoVeiculoItem.GrupoVeiculo_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Veiculo_Id", .Origin = "GrupoVeiculoItem.Veiculo_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Veiculo_Codigo", .Origin = "Veiculo.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 10, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // The code belongs to Veiculo and is not a column of GrupoVeiculoItem, so the typed
             // text has to be resolved into Veiculo_Id, the first field named here. The plate,
             // short description and category are passed as well because the grid shows them
             // beside the code.
             GetEvento().Veiculo_TipoVeiculoSetTedt(*dsItem, QStringLiteral("Veiculo_Id"), QStringLiteral("Veiculo_Codigo"),
                                                    QStringLiteral("Veiculo_Placa"),
                                                    QStringLiteral("Veiculo_DescricaoReduzida"),
                                                    QStringLiteral("Veiculo_CategoriaZVD"), texto);
         }},
        {.FieldName = "Veiculo_Placa", .Origin = "Veiculo.Placa", .DataType = ftString, .DisplayLabel = "Placa",
         .DisplayWidth = 20, .Flags = mostrado},
        {.FieldName = "Veiculo_EmpresaCodigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString,
         .DisplayLabel = "Empresa", .DisplayWidth = 15, .Flags = mostrado},
        {.FieldName = "Veiculo_EmpresaNomeUsual", .Origin = "Pessoa.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Empresa nome", .DisplayWidth = 45, .Flags = mostrado},
        {.FieldName = "Veiculo_DescricaoReduzida", .Origin = "TipoVeiculo.Descricao_Reduzida", .DataType = ftString,
         .DisplayLabel = "Descrição", .DisplayWidth = 35, .Flags = mostrado},
        {.FieldName = "Veiculo_CategoriaZVD", .Origin = "TipoVeiculo.CategoriaZVD", .DataType = ftString,
         .DisplayLabel = "Categoria", .DisplayWidth = 20, .Flags = mostrado},
    });
    // clang-format on
    dsMestre->Open();
}

void TGrupoVeiculo::EscolherItem()
{
    TVeiculo v;
    // A cancelled search returns before the item is touched.
    if (!GetBusca().Veiculo(v, QString(), false))
        return;
    // The seven fields are set together so that the grid describes the same vehicle that
    // Veiculo_Id points to. A vehicle column added to dsItem in Preparar needs its value here too,
    // or a picked row would not show it.
    ForcarEscolha(*dsItem, {{"Veiculo_Id", Variant(v.Id)},
                            {"Veiculo_Codigo", Variant(v.Codigo)},
                            {"Veiculo_Placa", Variant(v.Placa)},
                            {"Veiculo_DescricaoReduzida", Variant(v.Descricao_Reduzida)},
                            {"Veiculo_CategoriaZVD", Variant(v.CategoriaZVD)},
                            {"Veiculo_EmpresaCodigo", Variant(v.Empresa_Codigo)},
                            {"Veiculo_EmpresaNomeUsual", Variant(v.Empresa_NomeUsual)}});
}

} // namespace rede

// Stands outside the namespace, so callers open the screen without naming rede.
rede::TGrupoVeiculo* ExibirGrupoVeiculo()
{
    return ShowForm<rede::TGrupoVeiculo>(nullptr);
}
