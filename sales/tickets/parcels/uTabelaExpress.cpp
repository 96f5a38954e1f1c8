/*
 * Builds and runs a two-page editor: a price table's validity date on the first page and its
 * city-to-city prices in a grid on the second. The constructor creates the pages, the detail
 * dataset and the click handlers; FormCreate then links pages to datasets and calls Preparar,
 * which describes both datasets and opens the master. The master opens without rows, and the
 * search on its navigator refilters it to the table picked. The ellipsis buttons of the grid open
 * a city search whose result goes into the dsValores row.
 */
#include "uTabelaExpress.h"

#include "DataModule.h"
#include "KyDBGrid.h"
#include "KyZFindDlg.h"
#include "uLayoutPagina.h"

TFTabelaExpress::TFTabelaExpress(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FTabelaExpress"));
    setWindowTitle(QStringLiteral("Encomendas express"));
    setBorderIcons(biSystemMenu | biMinimize);
    setMinimumSize(680, 420);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Tabela de vigências cadastradas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtVigenciaValoresExpress", .Field = "VigenciaValoresExpress",
             .Caption = "Data vigência", .Width = 12},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // The third argument is the detail's column that refers to the master's Id. dtsValores is
    // nullptr until this call, so the page below, which takes it as its Source, has to be built
    // afterwards.
    dsValores = CriarDetalhe("Valores", dtsValores, QStringLiteral("VigenciaValoresExpress_Id"));
    pagItinerarios =
        MontarPagina(this, {.Name = "pagItinerarios",
                            .Title = "Itinerários",
                            .Subtitle = "Tabela itinerários de encomendas express.",
                            .Source = dtsValores,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navValores",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                     {.Kind = ckGrid, .Name = "grdValores", .Into = &grdValores}}});
    // MontarPagina fills grdValores through .Into, so the handler can be attached only once the
    // page exists.
    grdValores->OnEditButtonClick = [this](TDBGrid&) { grdValoresEditButtonClick(); };
}

void TFTabelaExpress::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The detail page's link also carries paOpen and paClose, while the master's has paPost alone:
    // Preparar opens dsMestre itself, but no line here opens dsValores directly.
    FPageLinks->Add(pagItinerarios, {dsValores}, {paOpen, paClose, paPost});
    Preparar();
}

void TFTabelaExpress::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Fields with these flags are written on both insert and update. The joined names and UFs
    // below are ffReadOnly instead, because they belong to Cidade and UF and not to the price row.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify;
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Id is the key, so the filter "Id IS NULL" matches no stored row: the form opens empty
    // instead of loading the tables, until navMestreLocalizarClick puts another filter in its
    // place.
    dsMestre->Metadata().Describe(
        {.TableName = "VigenciaValoresExpress", .Filter = "Id IS NULL",
         .Order = "VigenciaValoresExpress.VigenciaValoresExpress"},
        {
            {.FieldName = "Id", .Origin = "VigenciaValoresExpress.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "VigenciaValoresExpress", .Origin = "VigenciaValoresExpress.VigenciaValoresExpress",
             .DataType = ftDate, .DisplayLabel = "Data vigência", .Flags = gravado},
            {.FieldName = "Usuario", .Origin = "VigenciaValoresExpress.Usuario", .DataType = ftInteger,
             .Flags = gravado | ffHide},
        });
    dsValores->setIdField(QStringLiteral("Id"));
    // Cidade and UF are each joined twice, so the aliases Origem, Destino, UF_Origem and
    // UF_Destino keep the two ends of a route apart. The joins are inner: a price row is listed
    // only when both cities and their UFs exist.
    dsValores->Metadata().Describe(
        {.TableName = "ValoresExpress",
         .Joins = "INNER JOIN Cidade Origem ON Origem.Id = ValoresExpress.Ponto1"
                  " INNER JOIN UF UF_Origem ON UF_Origem.Id = Origem.UF_Id"
                  " INNER JOIN Cidade Destino ON Destino.Id = ValoresExpress.Ponto2"
                  " INNER JOIN UF UF_Destino ON UF_Destino.Id = Destino.UF_Id",
         .Order = "Origem.Nome"},
        {
            {.FieldName = "Id", .Origin = "ValoresExpress.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "VigenciaValoresExpress_Id", .Origin = "ValoresExpress.VigenciaValoresExpress_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "Usuario", .Origin = "ValoresExpress.Usuario", .DataType = ftInteger, .Flags = gravado | ffHide},
            {.FieldName = "Ponto1", .Origin = "ValoresExpress.Ponto1", .DataType = ftInteger, .DisplayLabel = "Cód.",
             .DisplayWidth = 5, .Flags = gravado},
            {.FieldName = "Origem", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Origem",
             .Flags = ffReadOnly},
            {.FieldName = "UF", .Origin = "UF_Origem.Sigla", .DataType = ftString, .DisplayLabel = "UF Origem",
             .Flags = ffReadOnly},
            {.FieldName = "Ponto2", .Origin = "ValoresExpress.Ponto2", .DataType = ftInteger, .DisplayLabel = "Cód.",
             .DisplayWidth = 5, .Flags = gravado},
            {.FieldName = "Destino", .Origin = "Destino.Nome", .DataType = ftString, .DisplayLabel = "Destino",
             .Flags = ffReadOnly},
            {.FieldName = "UF_Destino", .Origin = "UF_Destino.Sigla", .DataType = ftString,
             .DisplayLabel = "UF Destino", .Flags = ffReadOnly},
            {.FieldName = "Valor", .Origin = "ValoresExpress.Valor", .DataType = ftInteger,
             .DisplayFormat = "#,##0.00##", .Flags = gravado},
        });
    // clang-format on
    dsValores->AfterOpen = [this](DataSet&) {
        // The button style is set again after each opening of the dataset. Only the two city code
        // columns get the ellipsis, matching the two columns that grdValoresEditButtonClick
        // accepts.
        grdValores->SetButtonStyle(QStringLiteral("Ponto1"), cbsEllipsis);
        grdValores->SetButtonStyle(QStringLiteral("Ponto2"), cbsEllipsis);
    };
    // Opened last, when both descriptions and the AfterOpen handler are already in place.
    dsMestre->Open();
}

void TFTabelaExpress::navMestreLocalizarClick()
{
    TKyZFindDlg dlg;
    dlg.setConnection(&DM->Connection);
    dlg.setTitle(QStringLiteral("Busca tabela"));
    dlg.setTableName(QStringLiteral("VigenciaValoresExpress"));
    dlg.AddField(
        {.Campo = "Id", .Tipo = ftInteger, .Rotulo = "Id", .Largura = 5, .Origem = "VigenciaValoresExpress.Id"});
    dlg.AddField({.Campo = "VigenciaValoresExpress",
                  .Tipo = ftDate,
                  .Rotulo = "Date",
                  .Formato = "DD/MM/YYYY",
                  .Largura = 25,
                  .Origem = "VigenciaValoresExpress.VigenciaValoresExpress"});
    // Picking the table with Id 12 filters the master with "Id=12". A cancelled search leaves the
    // current filter and rows as they are.
    if (dlg.Execute())
        Filtrar(dsMestre, QStringLiteral("Id=") + QString::number(dlg.FieldByName(QStringLiteral("Id")).AsInteger()));
}

void TFTabelaExpress::grdValoresEditButtonClick()
{
    // One handler serves both city columns: origem is true for Ponto1 and false for Ponto2, and it
    // later decides which fields are filled. A click in another column ends here, before a dialog
    // is built.
    const bool origem = BuscaNaColuna(*grdValores, "Ponto1");
    if (!origem && !BuscaNaColuna(*grdValores, "Ponto2"))
        return;
    TKyZFindDlg dlg;
    dlg.setConnection(&DM->Connection);
    dlg.setTitle(QStringLiteral("Busca cidade"));
    dlg.setTableName(QStringLiteral("Cidade"));
    // The left join keeps a city without a UF row in the search list.
    dlg.setJoins({QStringLiteral("LEFT JOIN UF ON UF.Id = Cidade.UF_Id")});
    dlg.AddField({.Campo = "Id", .Tipo = ftInteger, .Rotulo = "Id", .Largura = 5, .Origem = "Cidade.Id"});
    dlg.AddField({.Campo = "Nome", .Tipo = ftString, .Rotulo = "Cidade", .Largura = 25, .Origem = "Cidade.Nome"});
    dlg.AddField({.Campo = "Sigla", .Tipo = ftString, .Rotulo = "UF", .Largura = 10, .Origem = "UF.Sigla"});
    if (!dlg.Execute())
        return;
    const Variant id(dlg.FieldByName(QStringLiteral("Id")).AsInteger());
    const Variant nome(dlg.FieldByName(QStringLiteral("Nome")).AsString());
    const Variant uf(dlg.FieldByName(QStringLiteral("Sigla")).AsString());
    // The city's name and UF are filled in along with its code, since they are joined columns that
    // the user cannot type. For Ponto1 the UF goes to the field "UF", for Ponto2 to "UF_Destino".
    if (origem)
        PreencherDaBusca(*dsValores, {{"Ponto1", id}, {"Origem", nome}, {"UF", uf}});
    else
        PreencherDaBusca(*dsValores, {{"Ponto2", id}, {"Destino", nome}, {"UF_Destino", uf}});
}

TFTabelaExpress* ExibirTabelaExpress()
{
    return ShowForm<TFTabelaExpress>(nullptr);
}
