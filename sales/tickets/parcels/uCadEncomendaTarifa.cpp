/*
 * Builds the three-page editor of tariff periods: one master record, plus two detail grids for
 * distance bands and promotional fares, both tied to it by EncomendaTarifaVigencia_Id. The
 * constructor lays out the pages and creates the detail data sets, and FormCreate links pages to
 * data sets and then calls Preparar, which describes the fields and opens the master. Preparar
 * therefore depends on everything the constructor made. An agency gets into a promotional row
 * either as a typed code or from the search dialog, and both routes fill the same trio of id, code
 * and name.
 */
#include "uCadEncomendaTarifa.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDBGrid.h"
#include "KyZFindDlg.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

namespace {

// Handed to SeccionamentoSetText for the origin and the destination code alike.
const QString SPromocionalNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponivel: %s");

// The surcharge is kept as typed text: shown as a percentage when it reads as a number.
void AcrescimoGetText(Field& Campo, QString& Texto, bool)
{
    // The raw text goes out first, so a value that does not read as a number is still shown
    // exactly as stored. Trimming affects only the parse, not the text shown in that case.
    Texto = Campo.AsString();
    if (const std::optional<double> v = TryStrToFloat(Texto.trimmed()))
        Texto = FormatFloat(QStringLiteral("#,##0.00%"), *v);
}

} // namespace

// Only controls and detail data sets are made here. The controls refer to fields by name, and
// those fields get their types, flags and handlers later, in Preparar.
TFCadEncomendaTarifa::TFCadEncomendaTarifa(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadEncomendaTarifa"));
    setWindowTitle(QStringLiteral("Encomendas express: Tarifa"));
    setBorderIcons(biSystemMenu | biMinimize);
    setMinimumSize(640, 420);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Rows = {
        {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
         .TabStop = false},
        {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição"},
        {.Kind = ckDatePicker, .Name = "edtDataRegistro", .Field = "DataRegistro", .Caption = "Data Vigência",
         .Width = 12},
        {.Kind = ckEdit, .Name = "edtAcrescimoTerreno", .Field = "AcrescimoTerreno",
         .Caption = "Acrescimo sem asfalto", .Width = 12},
    }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // The detail has to exist before its page: the page takes dtsTarifa as its Source, and that
    // member is null until CriarDetalhe has run. The same holds for the promotional pair below.
    dsTarifa = CriarDetalhe("Tarifa", dtsTarifa, QStringLiteral("EncomendaTarifaVigencia_Id"));
    pagTarifa =
        MontarPagina(this, {.Name = "pagTarifa",
                            .Title = "Tarifa",
                            .Subtitle = "Cadastro de tarifas encomenda express por kilometragem.",
                            .Source = dtsTarifa,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navTarifa",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                     {.Kind = ckGrid, .Name = "grdTarifa", .Into = &grdTarifa}}});

    dsPromocional = CriarDetalhe("Promocional", dtsPromocional, QStringLiteral("EncomendaTarifaVigencia_Id"));
    pagPromocional = MontarPagina(
        this, {.Name = "pagPromocional",
               .Title = "Promocional",
               .Subtitle = "Entre com os trechos para validação de tarifa promocional. Seccionamento inicial e final.",
               .Source = dtsPromocional,
               .Rows = {{.Kind = ckNavigator,
                         .Name = "navPromocional",
                         .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                        {.Kind = ckGrid, .Name = "grdPromocional", .Into = &grdPromocional}}});
    // The handler does not look at the grid argument; grdPromocionalEditButtonClick works out by
    // itself which column's button was pressed.
    grdPromocional->OnEditButtonClick = [this](TDBGrid&) { grdPromocionalEditButtonClick(); };
}

void TFCadEncomendaTarifa::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master page is linked with paPost alone because Preparar opens dsMestre itself. The two
    // detail pages also carry paOpen and paClose, so their data sets follow the page being entered
    // and left.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagTarifa, {dsTarifa}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagPromocional, {dsPromocional}, {paOpen, paClose, paPost});
    // Comes last, after the page links are in place, because it ends by opening the master.
    Preparar();
}

void TFCadEncomendaTarifa::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // The workstation's moment when the screen opened: the default of every new record after it.
    const TDateTime preparado = TDateTime::now();
    // The date serves as default for the period and for the promotional rows, the time for the
    // promotional rows alone: the period's HoraRegistro uses the {KySession.SQLTime} expression
    // instead.
    const Variant dataPreparada(preparado.datePart());
    const Variant horaPreparada(preparado.timePart());
    // The flags of a column that is saved both when a row is created and when it is changed. A
    // column without them is a key, a link or a joined text that is only shown.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify;
    // Makes the OnSetText handler of one agency code column. The handler runs long after Preparar
    // has returned and keeps only the three pointers, so callers must pass string literals, never
    // the buffer of a temporary string.
    const auto secc = [this](const char* id, const char* codigo, const char* nome) {
        return [this, id, codigo, nome](Field&, const QString& texto) {
            GetEvento().SeccionamentoSetText(*dsPromocional, QLatin1String(id), QLatin1String(codigo),
                                             QLatin1String(nome), texto, QString(), SPromocionalNaoCadastrado, false);
        };
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Id is the key, so the filter "Id IS NULL" matches no stored period: the screen opens without
    // loading any, and the search later asks for one by its Id.
    dsMestre->Metadata().Describe(
        {.TableName = "EncomendaTarifaVigencia", .Filter = "Id IS NULL", .Order = "EncomendaTarifaVigencia.DataRegistro"},
        {
            {.FieldName = "Id", .Origin = "EncomendaTarifaVigencia.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "EncomendaTarifaVigencia.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .Flags = gravado | ffRequired},
            {.FieldName = "DataRegistro", .Origin = "EncomendaTarifaVigencia.DataRegistro", .DataType = ftDate,
             .DisplayLabel = "Data do Registro", .DefaultValue = dataPreparada, .Flags = gravado | ffRequired},
            {.FieldName = "HoraRegistro", .Origin = "EncomendaTarifaVigencia.HoraRegistro", .DataType = ftTime,
             .DefaultValue = "{KySession.SQLTime}", .Flags = gravado},
            {.FieldName = "AcrescimoTerreno", .Origin = "EncomendaTarifaVigencia.AcrescimoTerreno", .DataType = ftString,
             .DisplayLabel = "Acrescimo em asfalto", .Flags = gravado | ffRequired, .OnGetText = AcrescimoGetText},
            {.FieldName = "Usuario_Id", .Origin = "EncomendaTarifaVigencia.Usuario_Id", .DataType = ftInteger,
             .DefaultValue = "{KySession.Usuario_Id}", .Flags = gravado},
        });
    // The bands are listed by rising Km. The link to the period is flagged ffInsert without
    // ffModify: it is saved with a new band and not rewritten when the band is edited.
    dsTarifa->setIdField(QStringLiteral("Id"));
    dsTarifa->Metadata().Describe({.TableName = "EncomendaTarifa", .Order = "EncomendaTarifa.Km"}, {
        {.FieldName = "Id", .Origin = "EncomendaTarifa.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "EncomendaTarifaVigencia_Id", .Origin = "EncomendaTarifa.EncomendaTarifaVigencia_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Km", .Origin = "EncomendaTarifa.Km", .DataType = ftFloat, .DisplayFormat = "#,##0.0",
         .DisplayLabel = "Kilometragem", .DisplayWidth = 25, .Flags = gravado | ffRequired},
        {.FieldName = "Valor", .Origin = "EncomendaTarifa.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00##",
         .DisplayLabel = "Valor R$", .DisplayWidth = 15, .Flags = gravado | ffRequired},
    });
    // Seccionamento is joined twice under two aliases, once for each end of the stretch. LEFT JOIN
    // keeps a promotional row in the grid even when an agency is not found, with its code and name
    // blank. The hidden ids are what is stored and required; the visible codes have Flags 0, so
    // they can be typed but are not saved themselves, and their OnSetText has to fill the id.
    dsPromocional->setIdField(QStringLiteral("Id"));
    dsPromocional->Metadata().Describe(
        {.TableName = "EncomendaTarifaPromocional",
         .Joins = "LEFT JOIN Seccionamento SeccOrigem ON SeccOrigem.Id = EncomendaTarifaPromocional.Seccionamento_Id_Inicial"
                  " LEFT JOIN Seccionamento SeccDestino ON SeccDestino.Id = EncomendaTarifaPromocional.Seccionamento_Id_Final",
         .Order = "EncomendaTarifaPromocional.Id"},
        {
            {.FieldName = "Id", .Origin = "EncomendaTarifaPromocional.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "EncomendaTarifaVigencia_Id", .Origin = "EncomendaTarifaPromocional.EncomendaTarifaVigencia_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "Seccionamento_Id_Inicial", .Origin = "EncomendaTarifaPromocional.Seccionamento_Id_Inicial",
             .DataType = ftInteger, .DisplayLabel = "Origem", .Flags = gravado | ffHide | ffRequired},
            {.FieldName = "SeccOrigem_Codigo", .Origin = "SeccOrigem.Codigo", .DataType = ftString,
             .DisplayLabel = "Codigo", .DisplayWidth = 8, .Flags = 0,
             .OnSetText = secc("Seccionamento_Id_Inicial", "SeccOrigem_Codigo", "SeccOrigem_Nome")},
            {.FieldName = "SeccOrigem_Nome", .Origin = "SeccOrigem.Nome", .DataType = ftString,
             .DisplayLabel = "Agência origem", .DisplayWidth = 15, .Flags = ffReadOnly},
            {.FieldName = "Seccionamento_Id_Final", .Origin = "EncomendaTarifaPromocional.Seccionamento_Id_Final",
             .DataType = ftInteger, .DisplayLabel = "Destino", .Flags = gravado | ffHide | ffRequired},
            {.FieldName = "SeccDestino_Codigo", .Origin = "SeccDestino.Codigo", .DataType = ftString,
             .DisplayLabel = "Codigo", .DisplayWidth = 8, .Flags = 0,
             .OnSetText = secc("Seccionamento_Id_Final", "SeccDestino_Codigo", "SeccDestino_Nome")},
            {.FieldName = "SeccDestino_Nome", .Origin = "SeccDestino.Nome", .DataType = ftString,
             .DisplayLabel = "Agência destino", .DisplayWidth = 15, .Flags = ffReadOnly},
            {.FieldName = "DataRegistro", .Origin = "EncomendaTarifaPromocional.DataRegistro", .DataType = ftDate,
             .DefaultValue = dataPreparada, .Flags = gravado | ffHide},
            {.FieldName = "HoraRegistro", .Origin = "EncomendaTarifaPromocional.HoraRegistro", .DataType = ftTime,
             .DefaultValue = horaPreparada, .Flags = gravado | ffHide},
            {.FieldName = "Valor", .Origin = "EncomendaTarifaPromocional.Valor", .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00", .DisplayLabel = "Tarifa", .DisplayWidth = 8, .Flags = gravado | ffRequired},
            {.FieldName = "Ativo", .Origin = "EncomendaTarifaPromocional.Ativo", .DataType = ftInteger,
             .DisplayLabel = "Ativo", .DisplayWidth = 6, .DefaultValue = 1, .Flags = gravado | ffRequired,
             .OnGetText = [](Field& f, QString& t, bool d) { GetEvento().BooleanGetText(f, t, d); },
             .OnSetText = [](Field& f, const QString& t) { GetEvento().BooleanSetText(f, t); }},
        });
    // clang-format on
    dsPromocional->AfterOpen = [this](DataSet&) {
        // The column set-up sits in AfterOpen so that it is applied again at each opening, since
        // the page link closes and reopens this data set.
        grdPromocional->SetButtonStyle(QStringLiteral("SeccOrigem_Codigo"), cbsEllipsis);
        grdPromocional->SetButtonStyle(QStringLiteral("SeccDestino_Codigo"), cbsEllipsis);
        // Ativo is stored as an integer, 1 by default. The word picked here reaches it through the
        // field's OnSetText, so the list has to hold words that BooleanSetText understands.
        grdPromocional->SetPickList(QStringLiteral("Ativo"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    };
    // Opened last, so that both details are described and the AfterOpen handler is set before the
    // master has any data.
    dsMestre->Open();
}

void TFCadEncomendaTarifa::navMestreLocalizarClick()
{
    // The dialog lives only for this call. Its fields are described separately from those of
    // dsMestre, so a change to a column of the period may be needed in both places.
    TKyZFindDlg dlg;
    dlg.setConnection(&DM->Connection);
    dlg.setTitle(QStringLiteral("Localizar Vigência"));
    dlg.setTableName(QStringLiteral("EncomendaTarifaVigencia"));
    dlg.AddField(
        {.Campo = "Id", .Tipo = ftInteger, .Rotulo = "Id", .Largura = 5, .Origem = "EncomendaTarifaVigencia.Id"});
    dlg.AddField({.Campo = "DataRegistro",
                  .Tipo = ftDate,
                  .Rotulo = "Data da Vigência",
                  .Largura = 20,
                  .Origem = "EncomendaTarifaVigencia.DataRegistro"});
    dlg.AddField({.Campo = "Descricao",
                  .Tipo = ftString,
                  .Rotulo = "Descrição",
                  .Largura = 35,
                  .Origem = "EncomendaTarifaVigencia.Descricao"});
    // Declared as a number here so that Formato can apply to it, whereas the form's own field is
    // text and gets its percentage from AcrescimoGetText.
    dlg.AddField({.Campo = "AcrescimoTerreno",
                  .Tipo = ftFloat,
                  .Rotulo = "Acrescimo",
                  .Formato = "#,##0.00%",
                  .Largura = 10,
                  .Origem = "EncomendaTarifaVigencia.AcrescimoTerreno"});
    // Picking the period with Id 7 gives the filter "Id=7", which takes the place of the opening
    // one. A cancelled search leaves the current period as it is.
    if (dlg.Execute())
        Filtrar(dsMestre, QStringLiteral("Id=") + QString::number(dlg.FieldByName(QStringLiteral("Id")).AsInteger()));
}

void TFCadEncomendaTarifa::grdPromocionalEditButtonClick()
{
    // Tells which end of the stretch is being filled. The destination is tested only when the
    // column is not the origin, and a button on any other column ends the method here.
    const bool origem = BuscaNaColuna(*grdPromocional, "SeccOrigem_Codigo");
    if (!origem && !BuscaNaColuna(*grdPromocional, "SeccDestino_Codigo"))
        return;
    TSeccionamento s;
    // A cancelled search returns before the row is touched.
    if (!GetBusca().Seccionamento(s, false))
        return;
    // Id, code and name are written together. Only the id is saved, so filling the code and name
    // without it would show one agency and store another.
    if (origem)
        PreencherDaBusca(*dsPromocional, {{"Seccionamento_Id_Inicial", Variant(s.Id)},
                                          {"SeccOrigem_Codigo", Variant(s.Codigo)},
                                          {"SeccOrigem_Nome", Variant(s.Nome)}});
    else
        PreencherDaBusca(*dsPromocional, {{"Seccionamento_Id_Final", Variant(s.Id)},
                                          {"SeccDestino_Codigo", Variant(s.Codigo)},
                                          {"SeccDestino_Nome", Variant(s.Nome)}});
}

TFCadEncomendaTarifa* ExibirCadEncomendaTarifa()
{
    return ShowForm<TFCadEncomendaTarifa>(nullptr);
}
