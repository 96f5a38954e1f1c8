// The pages of the line registry for what hangs from the line besides its path: the toll points
// with the plazas charged at each, the resources (journeys sold as others) with their bulk
// changes, the special itineraries of the regulator's monitoring, logged in the system log with
// their post, and the other lines whose seats the line may use at the same time.

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "LinhaAcoes.h"
#include "LinhaRecursos.h"
#include "uBusca.h"
#include "uCadLinha.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uLinhaRecursoDlg.h"
#include "uLinhaSelecaoDlg.h"
#include "uRedeFormularios.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>

namespace {

// Both the delete and the change entries of a special itinerary go to LogBanco under this one
// text, so a different value would split the log history of these rows between two systems.
const char* const SSistemaEspecial = "Tramela ZoriDiruvi";

// Tells whether the grid's selected column is one of campos, ignoring case. No selected field
// answers false, so a caller that got true may use SelectedField() without testing it for null
// again, as the edit button handlers below do.
bool colunaDaGrade(TKyDBGrid* grid, std::initializer_list<const char*> campos)
{
    const Field* f = grid->SelectedField();
    if (!f)
        return false;
    for (const char* c : campos)
        if (f->FieldName().compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Only the value 1 reads as Sim; 0 and every other number read as Não. The special itineraries
// compare and log this text instead of the number.
QString simNao(const Field& f)
{
    return f.AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// The position of a toll point along the line: the smallest stop order of its section on the
// line's stretches.
const char* const SqlOrdemKmPracaPedagio = R"((SELECT
    IF((SELECT KmPercurso FROM ComplementoRota WHERE Id = CompRotaInicial.Id) < (SELECT KmPercurso FROM ComplementoRota WHERE Id = CompRotaFinal.Id),
       ComplementoRota.KmPercurso, -ComplementoRota.KmPercurso) AS OrdemKm
  FROM ComplementoRota
  JOIN Rota ON Rota.Id = ComplementoRota.Rota_Id
  JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Rota_Id = Rota.Id
  JOIN ComplementoRota CompRotaInicial ON CompRotaInicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id
  JOIN ComplementoRota CompRotaFinal ON CompRotaFinal.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
 WHERE ItinerarioLinhaRota.Linha_Id = LinhaPracaPedagio.Linha_Id
   AND Seccionamento.Id = LinhaPracaPedagio.Seccionamento_Id
   AND IF((SELECT KmPercurso FROM ComplementoRota WHERE Id = CompRotaInicial.Id) < (SELECT KmPercurso FROM ComplementoRota WHERE Id = CompRotaFinal.Id),
          ComplementoRota.KmPercurso BETWEEN (SELECT KmPercurso FROM ComplementoRota WHERE Id = CompRotaInicial.Id)
                                         AND (SELECT KmPercurso FROM ComplementoRota WHERE Id = CompRotaFinal.Id),
          ComplementoRota.KmPercurso BETWEEN (SELECT KmPercurso FROM ComplementoRota WHERE Id = CompRotaFinal.Id)
                                         AND (SELECT KmPercurso FROM ComplementoRota WHERE Id = CompRotaInicial.Id))
 ORDER BY OrdemKm LIMIT 1))";

} // namespace

// ---- Pages

void TFCadLinha::construirPaginaPracaPedagio()
{
    // The toll points hang from the line through Linha_Id, so CriarDetalhe makes their dataset.
    // The plazas hang from the toll point instead, so their dataset and source are made by hand
    // below and follow dsPracaPedagio by a parameter set in prepararExtras.
    dsPracaPedagio = CriarDetalhe("PracaPedagio", dtsPracaPedagio, QStringLiteral("Linha_Id"));
    dsPracaPedagioItem = new TKyZDataSet(this);
    dsPracaPedagioItem->setObjectName(QStringLiteral("dsPracaPedagioItem"));
    dtsPracaPedagioItem = new TKyDataSource(dsPracaPedagioItem, this);
    dtsPracaPedagioItem->setObjectName(QStringLiteral("dtsPracaPedagioItem"));
    // MontarPagina fills this pointer through .Into while it builds the page, so the Alterar
    // button can be added only after that call.
    TKywwDBNavigator* navPracaPedagioSecc = nullptr;
    // clang-format off
    pagPracaPedagio = MontarPagina(this, {.Name = "pagPracaPedagio",
        .Title = "Praça de pedágio",
        .Subtitle = "Cadastro e manutenção de seccionamentos e praças de pedágios vinculados a linha.",
        .Source = dtsPracaPedagio,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navPracaPedagioSecc", .Buttons = {nbsDelete, nbsRefresh},
             .Into = &navPracaPedagioSecc},
            {.Kind = ckGrid, .Name = "grdPracaPedagioSecc", .Hint = "Pressione SHIFT+F3 para localizar",
             .Into = &grdPracaPedagioSecc},
            {.Kind = ckTabs, .Name = "tabPracaPedagio", .Rows = {
                {.Kind = ckTab, .Name = "tabPracaPedagioItem", .Caption = "Praça de pedágio", .Rows = {
                    {.Kind = ckNavigator, .Name = "navPracaPedagio",
                     .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                     .Source = dtsPracaPedagioItem},
                    {.Kind = ckGrid, .Name = "grdPracaPedagio", .Hint = "Pressione SHIFT+F3 para localizar",
                     .Source = dtsPracaPedagioItem, .Into = &grdPracaPedagio}}},
            }},
        }});
    // clang-format on
    BotaoNavegador(
        navPracaPedagioSecc,
        {.Name = "navPracaPedagioSeccAlterar", .Caption = "Alterar", .Icon = QStyle::SP_FileDialogContentsView})
        ->OnClick = [this](QObject*) { AlterarPracasPedagio(); };
    // Toll points are not typed in the grid: the navigator only deletes and refreshes, and the
    // Alterar button leads to the dialog that changes them. The plazas grid below keeps its own
    // insert, edit and post buttons.
    grdPracaPedagioSecc->setReadOnly(true);
    grdPracaPedagio->OnEditButtonClick = [this](TDBGrid&) { grdPracaPedagioEditButtonClick(); };
}

// Builds the pages for resources, special itineraries and simultaneous use. It only creates
// datasets, sources and controls; the fields and events of those datasets come from
// prepararExtras, whose handlers use the grids made here once the datasets open.
void TFCadLinha::construirPaginasExtras()
{
    dsRecurso = CriarDetalhe("Recurso", dtsRecurso, QStringLiteral("Linha_Id"));
    dsAproveitamento = CriarDetalhe("Aproveitamento", dtsAproveitamento, QStringLiteral("Linha_Id"));
    cdsItinerarioEspecial = new TKyZDataSet(this);
    cdsItinerarioEspecial->setObjectName(QStringLiteral("cdsItinerarioEspecial"));
    dtsItinerarioEspecial = new TKyDataSource(cdsItinerarioEspecial, this);
    dtsItinerarioEspecial->setObjectName(QStringLiteral("dtsItinerarioEspecial"));

    // Receives the navigator through .Into. The three bulk buttons are attached to it afterwards,
    // so the page has to be built before the calls to BotaoNavegador.
    TKywwDBNavigator* navRecurso = nullptr;
    pagRecurso = MontarPagina(
        this, {.Name = "pagRecurso",
               .Title = "Recursos",
               .Subtitle = "Cadastro e manutenção de itinerários com recurso nesta linha, apenas em um dos sentido.",
               .Source = dtsRecurso,
               .Rows = {{.Kind = ckNavigator,
                         .Name = "navRecurso",
                         .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh},
                         .Into = &navRecurso},
                        {.Kind = ckGrid, .Name = "cxGridRecurso", .Into = &cxGridRecurso}}});
    // The activate and deactivate buttons share AtivarRecursos and differ only in the flag. They
    // act on every row the resource dataset holds, not on the selected one.
    navRecursoAtivar = BotaoNavegador(navRecurso, {.Name = "navRecursoAtivar",
                                                   .Caption = "Ativar todos",
                                                   .Icon = QStyle::SP_DialogYesButton,
                                                   .Hint = "Ativar todos",
                                                   .OnClick = [this] { AtivarRecursos(true); }});
    navRecursoDesativar = BotaoNavegador(navRecurso, {.Name = "navRecursoDesativar",
                                                      .Caption = "Desativar todos",
                                                      .Icon = QStyle::SP_DialogNoButton,
                                                      .Hint = "Desativar todos",
                                                      .OnClick = [this] { AtivarRecursos(false); }});
    navRecursoTipoTarifa = BotaoNavegador(navRecurso, {.Name = "navRecursoTipoTarifa",
                                                       .Caption = "Tipo tarifa todos",
                                                       .Icon = QStyle::SP_FileDialogDetailedView,
                                                       .Hint = "Alterar o tipo de tarifa",
                                                       .OnClick = [this] { TipoTarifaRecursos(); }});
    // The grid only shows resources. Inserting or editing a row opens the resource dialog from the
    // dataset's AfterInsert and AfterEdit, which is why this navigator has no post or cancel
    // button.
    cxGridRecurso->setReadOnly(true);
    // The export entry is added to the menu the grid itself prepares, after a separator, so
    // whatever that menu already offers stays available.
    popRecurso = cxGridRecurso->PrepareContextMenu();
    popRecurso->addSeparator();
    mniExportarRecurso = popRecurso->addAction(QStringLiteral("Exportar"));
    mniExportarRecurso->setObjectName(QStringLiteral("mniExportarRecurso"));
    KyConnect(mniExportarRecurso, &QAction::triggered, this, [this] { ExportarRecursos(); });

    TKywwDBNavigator* navItinerarioEspecial = nullptr;
    pagItinerarioEspecial =
        MontarPagina(this, {.Name = "pagItinerarioEspecial",
                            .Title = "Itinerários Especiais",
                            .Subtitle = "Cadastro e manutenção de itinerários especiais da linha",
                            .Source = dtsItinerarioEspecial,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navItinerarioEspecial",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navItinerarioEspecial},
                                     {.Kind = ckGrid,
                                      .Name = "grdItinerarioEspecial",
                                      .Hint = "Pressione SHIFT+F3 para localizar",
                                      .Into = &grdItinerarioEspecial}}});
    // Names Ativa as a boolean column with the values 1 and 0. It goes together with the true
    // passed to booleano for this field in prepararExtras; the two should be changed together.
    grdItinerarioEspecial->setBooleanFields({QStringLiteral("Ativa=1,0")});
    grdItinerarioEspecial->OnEditButtonClick = [this](TDBGrid&) { grdItinerarioEspecialEditButtonClick(); };
    // The navigator pointer is captured by value, which works because MontarPagina has already
    // filled it at this point. Capturing the local variable by reference would leave the handler
    // with a dangling reference once this method returns.
    grdItinerarioEspecial->OnDblClick = [this, navItinerarioEspecial](TDBGrid&) {
        // A double-click reloads through the navigator's own refresh button, so it takes the same
        // path as a click there. The boolean column Ativa is left out, so double-clicking on it
        // does not trigger a reload.
        if (!colunaDaGrade(grdItinerarioEspecial, {"Ativa"}))
            navItinerarioEspecial->Button(nbsRefresh)->Click();
    };

    TKywwDBNavigator* navAproveitamento = nullptr;
    pagAproveitamentoSimultaneo =
        MontarPagina(this, {.Name = "pagAproveitamentoSimultaneo",
                            .Title = "Aprov. simultâneo",
                            .Subtitle = "Cadastro e manutenção de aproveitamento simultâneo da linha.",
                            .Source = dtsAproveitamento,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navAproveitamento",
                                      .Buttons = {nbsInsert, nbsDelete, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navAproveitamento},
                                     {.Kind = ckGrid,
                                      .Name = "grdAproveitamento",
                                      .Hint = "Pressione SHIFT+F3 para localizar",
                                      .Into = &grdAproveitamento}}});
    navAproveitamento->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    grdAproveitamento->setBooleanFields({QStringLiteral("Ativo=1,0")});
    grdAproveitamento->OnEditButtonClick = [this](TDBGrid&) { grdAproveitamentoEditButtonClick(); };
}

// ---- Datasets

void TFCadLinha::prepararExtras()
{
    // The flags for columns that are written on insert and on update and also go to the history.
    // Columns fixed at creation, such as Linha_Id, take ffInsert without ffModify instead.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Completes a 0/1 field definition with its text conversions. With caixa true it uses the
    // getter for columns the grid lists in setBooleanFields, as in the special itineraries and
    // simultaneous use; with false it uses the plain getter, as for the resources, whose grid
    // lists none. The handlers keep the address of the object GetEvento() returns, so that object
    // must outlive the datasets.
    const auto booleano = [](TKyMetaFieldDef d, bool caixa) {
        d.OnGetText = caixa ? FieldGetTextEvent(std::bind_front(&TEvento::BooleanFieldsGetText, &GetEvento()))
                            : FieldGetTextEvent(std::bind_front(&TEvento::BooleanGetText, &GetEvento()));
        d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento());
        return d;
    };

    // clang-format off
    detalheDaLinha(dsPracaPedagio);
    // The hidden ItinerarioLinha_OrdemKm sorts the toll points in travel order. On a stretch run
    // from km 10 to km 50, a section at km 30 gets 30; on one run from km 50 to km 10 it gets -30,
    // so -50, -30, -10 follow the way down. A section found on several stretches takes the
    // smallest value, and one outside the line's stretches gets NULL. The expression refers to
    // LinhaPracaPedagio by name, so it works only inside a query on that table.
    dsPracaPedagio->Metadata().Describe({.TableName = "LinhaPracaPedagio",
        .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = LinhaPracaPedagio.Seccionamento_Id",
        .Order = "ItinerarioLinha_OrdemKm"}, {
        {.FieldName = "Id", .Origin = "LinhaPracaPedagio.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Linha_Id", .Origin = "LinhaPracaPedagio.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Id", .Origin = "LinhaPracaPedagio.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .Flags = ffReadOnly},
        {.FieldName = "ItinerarioLinha_OrdemKm", .Origin = SqlOrdemKmPracaPedagio, .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
    });
    // Moving to another toll point and closing the set both end in abrirPracasPedagio, so the
    // plazas follow their parent in either case. Opening has its own handler because it must first
    // forget the toll point shown before.
    const DataSetNotifyEvent pracas = [this](DataSet&) { abrirPracasPedagio(); };
    dsPracaPedagio->AfterOpen = [this](DataSet&) {
        // Forgetting the remembered toll point before following the current one makes a reopened
        // set load its plazas again, even when it lands on the same Id as before.
        FPracaPedagioMostrada = 0;
        abrirPracasPedagio();
    };
    dsPracaPedagio->AfterScroll = pracas;
    dsPracaPedagio->AfterClose = pracas;
    // The plazas of a toll point go with it, in its delete's transaction.
    dsPracaPedagio->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Runs only for deletes and on the master's connection, so the plazas are removed with the
        // parent's Id while its row is still current. Inserts and updates of a toll point pass
        // through untouched.
        if (kind == ukDelete)
            ExcluirPracasPontoPedagio(*dsMestre->Connection(), dsPracaPedagio->FieldByName("Id").AsInteger());
    };

    // The plazas are not linked to the line, so they don't go through detalheDaLinha. Connection,
    // key, refresh type and the parameter of the filter are set here one by one, and BeforeOpen
    // gives the parameter its value.
    dsPracaPedagioItem->setConnection(dsMestre->Connection());
    dsPracaPedagioItem->setIdField(QStringLiteral("Id"));
    dsPracaPedagioItem->setRefreshType(rtAll);
    dsPracaPedagioItem->Params().Add(QStringLiteral("LinhaPracaPedagio_Id"));
    dsPracaPedagioItem->Metadata().Describe({.TableName = "LinhaPracaPedagioItem",
        .Joins = "LEFT JOIN PracaPedagio ON PracaPedagio.Id = LinhaPracaPedagioItem.PracaPedagio_Id",
        .ConstFilter = "LinhaPracaPedagioItem.LinhaPracaPedagio_Id = :LinhaPracaPedagio_Id",
        .Order = "LinhaPracaPedagioItem.Id"}, {
        {.FieldName = "Id", .Origin = "LinhaPracaPedagioItem.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "LinhaPracaPedagio_Id", .Origin = "LinhaPracaPedagioItem.LinhaPracaPedagio_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "PracaPedagio_Id", .Origin = "LinhaPracaPedagioItem.PracaPedagio_Id", .DataType = ftInteger,
         .DisplayLabel = "Ident.", .DisplayWidth = 8, .Flags = ffInsert | ffReadOnly | ffHistory},
        {.FieldName = "PracaPedagio_Descricao", .Origin = "PracaPedagio.Descricao", .DataType = ftString,
         .DisplayLabel = "Praça de pedágio", .Flags = ffReadOnly},
    });
    // The parameter is read again at each opening from the current toll point. With the toll
    // points closed or empty it becomes null, and a comparison with NULL matches no row in SQL, so
    // the plazas grid comes up empty instead of keeping those of an earlier toll point.
    dsPracaPedagioItem->BeforeOpen = [this](DataSet&) {
        dsPracaPedagioItem->ParamByName("LinhaPracaPedagio_Id")
            .setValue(dsPracaPedagio->Active() && !dsPracaPedagio->IsEmpty() ? dsPracaPedagio->FieldByName("Id").Value()
                                                                             : Variant());
    };
    // The ellipsis on the plaza's column is what leads to grdPracaPedagioEditButtonClick. The
    // handler checks for the same field name, so the two must stay in step.
    dsPracaPedagioItem->AfterOpen = [this](DataSet&) {
        grdPracaPedagio->SetButtonStyle(QStringLiteral("PracaPedagio_Id"), cbsEllipsis);
    };
    // The link to the toll point is hidden and read-only, so the user can't fill it. It is forced
    // just before the post, whichever way the row was started.
    dsPracaPedagioItem->BeforePost = [this](DataSet&) {
        dsPracaPedagioItem->ForceValue(QStringLiteral("LinhaPracaPedagio_Id"), dsPracaPedagio->FieldByName("Id").Value());
    };
    // Settles a pending edit of the toll point before a plaza row is begun, since BeforePost takes
    // the parent's Id from that row. Without it a plaza could be started under a toll point still
    // being edited.
    const DataSetNotifyEvent postarPonto = [this](DataSet&) {
        if (dsPracaPedagio->Active())
            dsPracaPedagio->CheckBrowseMode();
    };
    dsPracaPedagioItem->BeforeInsert = postarPonto;
    dsPracaPedagioItem->BeforeEdit = postarPonto;
    // After a plaza is stored or removed, only the current toll point's record is read again. The
    // test for an empty set matters because there would be no record to refresh.
    const DataSetNotifyEvent relerPonto = [this](DataSet&) {
        if (dsPracaPedagio->Active() && !dsPracaPedagio->IsEmpty())
            dsPracaPedagio->RefreshRecord();
    };
    dsPracaPedagioItem->AfterPost = relerPonto;
    dsPracaPedagioItem->AfterDelete = relerPonto;

    // Resources: the line's by the master link; the sections typed among those of its path.
    dsRecurso->setConnection(dsMestre->Connection());
    dsRecurso->setRefreshType(rtAll);
    // Makes the text handler for one of the four sections of a resource. The role is a prefix:
    // "Origem" gives Origem_Id, Origem_Codigo and Origem_Nome, the three fields handed over to be
    // filled from the typed text. Linha_Id() is read when the text is typed, not when the handler
    // is made. Only the pointer papel is captured, so callers must pass string literals.
    const auto secaoDaLinha = [this](const char* papel) {
        return [this, papel](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(papel);
            GetEvento().SeccionamentoLinhaSetText(*dsRecurso, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                                  p + QStringLiteral("_Nome"), texto, Linha_Id());
        };
    };
    // Defines a display-only text column: it has no Origin and carries ffCalc, so it comes from no
    // table and is filled in OnCalcFields under the same name. A new one needs a line in both
    // places.
    const auto calculado = [](const char* nome, const char* rotulo, int largura, TKyMetaFieldFlags extra) {
        return TKyMetaFieldDef{.FieldName = nome, .DataType = ftString, .Size = 65, .DisplayLabel = rotulo,
                               .DisplayWidth = largura, .Flags = ffCalc | extra};
    };
    // The inner joins mean that a resource shows up only when its line and all four of its
    // sections exist. The code fields are hidden but still required: the user edits them in the
    // dialog, while the grid shows the joined texts made by calculado.
    dsRecurso->Metadata().Describe({.TableName = "LinhaRecurso",
        .Joins = "JOIN Linha ON Linha.Id = LinhaRecurso.Linha_Id "
                 "JOIN Seccionamento AS Origem ON Origem.Id = LinhaRecurso.Seccionamento_Id_Origem "
                 "JOIN Seccionamento AS Destino ON Destino.Id = LinhaRecurso.Seccionamento_Id_Destino "
                 "JOIN Seccionamento AS Embarque ON Embarque.Id = LinhaRecurso.Seccionamento_Id_Embarque "
                 "JOIN Seccionamento AS Desembarque ON Desembarque.Id = LinhaRecurso.Seccionamento_Id_Desembarque",
        .Order = "Origem.Nome, Destino.Nome"}, {
        {.FieldName = "Id", .Origin = "LinhaRecurso.Id", .DataType = ftInteger, .DisplayWidth = 8,
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Linha_Id", .Origin = "LinhaRecurso.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Linha_Descricao", .Origin = "CONCAT(Origem.Nome, \" x \", Destino.Nome)", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Origem_Id", .Origin = "LinhaRecurso.Seccionamento_Id_Origem", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
         .DisplayWidth = 8, .Flags = ffRequired | ffHide, .OnSetText = secaoDaLinha("Origem")},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Nome da origem",
         .DisplayWidth = 20, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Destino_Id", .Origin = "LinhaRecurso.Seccionamento_Id_Destino", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
         .DisplayWidth = 8, .Flags = ffRequired | ffHide, .OnSetText = secaoDaLinha("Destino")},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .DisplayLabel = "Nome do destino",
         .DisplayWidth = 20, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Embarque_Id", .Origin = "LinhaRecurso.Seccionamento_Id_Embarque", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "Embarque_Codigo", .Origin = "Embarque.Codigo", .DataType = ftString, .DisplayLabel = "Embarque",
         .DisplayWidth = 8, .Flags = ffRequired | ffHide, .OnSetText = secaoDaLinha("Embarque")},
        {.FieldName = "Embarque_Nome", .Origin = "Embarque.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do embarque", .DisplayWidth = 20, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Desembarque_Id", .Origin = "LinhaRecurso.Seccionamento_Id_Desembarque", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "Desembarque_Codigo", .Origin = "Desembarque.Codigo", .DataType = ftString,
         .DisplayLabel = "Desembarque", .DisplayWidth = 8, .Flags = ffRequired | ffHide,
         .OnSetText = secaoDaLinha("Desembarque")},
        {.FieldName = "Desembarque_Nome", .Origin = "Desembarque.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do desembarque", .DisplayWidth = 20, .Flags = ffReadOnly | ffHide},
        calculado("OrigemCodigoNome", "Origem", 30, {}),
        calculado("DestinoCodigoNome", "Destino", 30, {}),
        calculado("OrigemDestino", "Origem x Destino", 38, ffHide),
        calculado("EmbarqueCodigoNome", "Embarque", 30, {}),
        calculado("DesembarqueCodigoNome", "Desembarque", 30, {}),
        calculado("EmbarqueDesembarque", "Embarque x Desembarque", 38, ffHide),
        {.FieldName = "TipoTarifa", .Origin = "LinhaRecurso.TipoTarifa", .DataType = ftString,
         .DisplayLabel = "Tipo de tarifa", .DisplayWidth = 12, .DefaultValue = "Cheia", .Flags = editado | ffRequired,
         .OnSetText = [](Field& f, const QString& texto) {
             // Cheia and Líquida are also the two choices TipoTarifaRecursos offers for the bulk
             // change, so a new tariff type has to be added in both places, spelled alike.
             GetEvento().EnumSetText(f, texto, {QStringLiteral("Cheia"), QStringLiteral("Líquida")});
         }},
        booleano({.FieldName = "Ativo", .Origin = "LinhaRecurso.Ativo", .DataType = ftInteger, .Alignment = faCenter,
                  .DisplayLabel = "Ativo?", .DisplayWidth = 8, .DefaultValue = "1", .Flags = editado | ffRequired},
                 false),
        {.FieldName = "DataHoraAlteracao", .Origin = "LinhaRecurso.DataHoraAlteracao", .DataType = ftString,
         .DisplayLabel = "Última alteração", .DisplayWidth = 18, .Flags = editado},
    });
    // Fills the six joined texts of each row from its codes and names. Code 12 with the name
    // Centro gives "12 - Centro" in OrigemCodigoNome, and the names Centro and Porto give "Centro
    // x Porto" in OrigemDestino. The source fields are read by name, so renaming one in Describe
    // must be repeated here.
    dsRecurso->OnCalcFields = [this](DataSet&) {
        const auto texto = [this](const char* campo) { return dsRecurso->FieldByName(campo).AsString(); };
        const auto par = [&](const char* campo, const char* a, const char* separador, const char* b) {
            dsRecurso->FieldByName(campo).setAsString(texto(a) + QString::fromLatin1(separador) + texto(b));
        };
        par("OrigemCodigoNome", "Origem_Codigo", " - ", "Origem_Nome");
        par("DestinoCodigoNome", "Destino_Codigo", " - ", "Destino_Nome");
        par("OrigemDestino", "Origem_Nome", " x ", "Destino_Nome");
        par("EmbarqueCodigoNome", "Embarque_Codigo", " - ", "Embarque_Nome");
        par("DesembarqueCodigoNome", "Desembarque_Codigo", " - ", "Desembarque_Nome");
        par("EmbarqueDesembarque", "Embarque_Nome", " x ", "Desembarque_Nome");
    };
    // A new resource gets its line before the dialog opens, because the dialog works on this same
    // dataset. The code and description are columns of joined tables that a row not yet stored has
    // no values for, so they are copied from the master; with ends Centro and Porto the
    // description reads "Centro x Porto".
    dsRecurso->AfterInsert = [this](DataSet&) {
        dsRecurso->ForceValue(QStringLiteral("Linha_Id"), dsMestre->FieldByName("Id").Value());
        dsRecurso->ForceValue(QStringLiteral("Linha_Codigo"), dsMestre->FieldByName("Codigo").Value());
        dsRecurso->ForceValue(QStringLiteral("Linha_Descricao"), Variant(dsMestre->FieldByName("SeccInicial_Nome").AsString()
                                                                         + QStringLiteral(" x ")
                                                                         + dsMestre->FieldByName("SeccFinal_Nome").AsString()));
        ExecutarLinhaRecursoDlg(dsRecurso);
    };
    dsRecurso->AfterEdit = [this](DataSet&) {
        // Tag is 0 in normal use, so an edit opens the dialog. alterarRecursos sets it to 1 while
        // it works, so that an edit started during a bulk change doesn't put a dialog in front of
        // the user.
        if (dsRecurso->Tag == 0)
            ExecutarLinhaRecursoDlg(dsRecurso);
    };
    dsRecurso->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { dsRecursoBeforeUpdate(kind); };
    // Runs after each stored insert, update or delete of a resource. The bulk changes don't write
    // through this dataset, so alterarRecursos makes the same call itself.
    dsRecurso->AfterUpdate = [this](DataSet&, TUpdateKind) { invalidarHorarios(); };

    // Special itineraries: between agencies, logged as they change.
    detalheDaLinha(cdsItinerarioEspecial);
    // Makes the text handler for one end of a special itinerary: the prefix "SeccInicial" or
    // "SeccFinal" picks the Id, Codigo and Nome fields to fill. The typed code is looked up among
    // agencies, in line with the SeccionamentoAgencia search behind the ellipsis button. Only the
    // pointer is kept, so the argument must be a string literal.
    const auto agencia = [this](const char* ponta) {
        return [this, ponta](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(ponta);
            GetEvento().SeccionamentoAgenciaSetText(*cdsItinerarioEspecial, p + QStringLiteral("_Id"),
                                                    p + QStringLiteral("_Codigo"), p + QStringLiteral("_Nome"), texto,
                                                    false);
        };
    };
    // The joins are inner, so an itinerary whose user or either section is gone doesn't appear in
    // the list. The user and both timestamps are shown read-only; of these, this form supplies
    // only Usuario_Id, in cdsItinerarioEspecialBeforePost.
    cdsItinerarioEspecial->Metadata().Describe({.TableName = "LinhaItinerarioMonitriip",
        .Joins = "JOIN Seccionamento SeccInicial ON SeccInicial.Id = LinhaItinerarioMonitriip.Seccionamento_Id_Inicial\n"
                 "JOIN Seccionamento SeccFinal ON SeccFinal.Id = LinhaItinerarioMonitriip.Seccionamento_Id_Final\n"
                 "JOIN Usuarios ON Usuarios.IdUser = LinhaItinerarioMonitriip.Usuario_Id",
        .Order = "LinhaItinerarioMonitriip.Id"}, {
        {.FieldName = "Id", .Origin = "LinhaItinerarioMonitriip.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Linha_Id", .Origin = "LinhaItinerarioMonitriip.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Usuario_Id", .Origin = "LinhaItinerarioMonitriip.Usuario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "SeccInicial_Id", .Origin = "LinhaItinerarioMonitriip.Seccionamento_Id_Inicial",
         .DataType = ftInteger, .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "SeccInicial_Codigo", .Origin = "SeccInicial.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = agencia("SeccInicial")},
        {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento origem", .DisplayWidth = 39, .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Id", .Origin = "LinhaItinerarioMonitriip.Seccionamento_Id_Final",
         .DataType = ftInteger, .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "SeccFinal_Codigo", .Origin = "SeccFinal.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = agencia("SeccFinal")},
        {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento destino", .DisplayWidth = 39, .Flags = ffReadOnly},
        booleano({.FieldName = "Ativa", .Origin = "LinhaItinerarioMonitriip.Ativa", .DataType = ftInteger,
                  .Alignment = faCenter, .DisplayLabel = "Ativa?", .DisplayWidth = 3, .DefaultValue = "1",
                  .Flags = editado | ffRequired},
                 true),
        {.FieldName = "DataHoraRegistro", .Origin = "LinhaItinerarioMonitriip.DataHoraRegistro",
         .DataType = ftDateTime, .DisplayLabel = "Data Hora Registro", .DisplayWidth = 18, .Flags = ffReadOnly},
        {.FieldName = "DataHoraAtualizacao", .Origin = "LinhaItinerarioMonitriip.DataHoraAtualizacao",
         .DataType = ftDateTime, .DisplayLabel = "Data Hora Atualização", .DisplayWidth = 18, .Flags = ffReadOnly},
        {.FieldName = "Usuario", .Origin = "Usuarios.Login", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 25, .Flags = ffReadOnly},
    });
    // The two columns given a button here are the ones grdItinerarioEspecialEditButtonClick
    // accepts; a button on another column would do nothing.
    cdsItinerarioEspecial->AfterOpen = [this](DataSet&) {
        grdItinerarioEspecial->SetButtonStyle(QStringLiteral("SeccInicial_Codigo"), cbsEllipsis);
        grdItinerarioEspecial->SetButtonStyle(QStringLiteral("SeccFinal_Codigo"), cbsEllipsis);
    };
    // Keeps the values as they were before the edit, because by the time of the post the fields
    // already hold the new ones. cdsItinerarioEspecialBeforePost compares against these three to
    // word the log entries.
    cdsItinerarioEspecial->BeforeEdit = [this](DataSet&) {
        FEspecialInicialAnt = cdsItinerarioEspecial->FieldByName("SeccInicial_Codigo").AsString();
        FEspecialFinalAnt = cdsItinerarioEspecial->FieldByName("SeccFinal_Codigo").AsString();
        FEspecialAtivaAnt = simNao(cdsItinerarioEspecial->FieldByName("Ativa"));
    };
    // Its refusals speak before the required fields are checked.
    cdsItinerarioEspecial->BeforeRequired = [this](DataSet&) { cdsItinerarioEspecialBeforePost(); };
    // The log rows go with the row: inside its post's or delete's transaction.
    cdsItinerarioEspecial->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        // Without the data module there is nowhere to log, and the change itself still goes
        // through. Texts left in FLogsEspecial then do no harm, since the next post starts by
        // clearing them.
        if (!DM)
            return;
        // A delete passes through no BeforeRequired, so it has no prepared texts and its entry is
        // composed here from the row's Id.
        if (kind == ukDelete) {
            DM->LogBanco(QString::fromLatin1(SSistemaEspecial), QStringLiteral("Exclusão itinerário especial"),
                         QStringLiteral("Excluiu Id: ") + cdsItinerarioEspecial->FieldByName("Id").AsString(),
                         QStringLiteral("Sucesso."), 0);
            return;
        }
        // One log entry per changed field: an edit of the origin and of Ativa writes two. An
        // insert writes none, because the list is cleared before the checks and filled only for
        // edits. Clearing it after writing keeps the texts from being logged again with a later
        // row.
        for (const QString& texto : FLogsEspecial)
            DM->LogBanco(QString::fromLatin1(SSistemaEspecial), QStringLiteral("Alteração itinerário especial"), texto,
                         QStringLiteral("Sucesso."), 0);
        FLogsEspecial.clear();
    };
    // An edit can be given up after its texts were prepared, for instance when a required field
    // stops the post. Those texts describe a change that never happened, so they are dropped.
    cdsItinerarioEspecial->AfterCancel = [this](DataSet&) { FLogsEspecial.clear(); };

    // Simultaneous use: the line's by the master link; a refresh reads the current row again.
    dsAproveitamento->setConnection(dsMestre->Connection());
    // Makes the text handler for the origin or destination of a simultaneous use. Unlike
    // secaoDaLinha for the resources, it isn't given the line, so the search isn't tied to the
    // sections of this line's path. The %s in the message is the place for the typed text.
    const auto secao = [this](const char* ponta) {
        return [this, ponta](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(ponta);
            GetEvento().SeccionamentoSetText(*dsAproveitamento, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                             p + QStringLiteral("_Nome"), texto, QString(),
                                             QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), false);
        };
    };
    // Left joins keep a row listed even when its other line or one of its sections can't be found;
    // its code and name then come back empty. Linha_Descricao describes the other line by its own
    // end sections, not the section pair chosen in this row.
    dsAproveitamento->Metadata().Describe({.TableName = "LinhaAproveitamentoSimultaneo",
        .Joins = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = LinhaAproveitamentoSimultaneo.SeccionamentoOrigem_Id "
                 "LEFT JOIN Seccionamento AS Destino ON Destino.Id = LinhaAproveitamentoSimultaneo.SeccionamentoDestino_Id "
                 "LEFT JOIN Linha AS LinhaSimultanea ON LinhaSimultanea.Id = LinhaAproveitamentoSimultaneo.LinhaSimultanea_Id "
                 "LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = LinhaSimultanea.SeccionamentoOrigem_Id "
                 "LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = LinhaSimultanea.SeccionamentoDestino_Id ",
        .Order = "LinhaSimultanea.Codigo"}, {
        {.FieldName = "Id", .Origin = "LinhaAproveitamentoSimultaneo.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Linha_Id", .Origin = "LinhaAproveitamentoSimultaneo.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide | ffHistory},
        {.FieldName = "LinhaSimultanea_Id", .Origin = "LinhaAproveitamentoSimultaneo.LinhaSimultanea_Id",
         .DataType = ftInteger, .DisplayLabel = "Linha", .Flags = editado | ffHide},
        {.FieldName = "Linha_Codigo", .Origin = "LinhaSimultanea.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // Typing a code fills the same three fields that the search behind the ellipsis sets
             // in grdAproveitamentoEditButtonClick: the Id that is stored, and the code and
             // description that are shown.
             GetEvento().LinhaSetTextFilter(*dsAproveitamento, QStringLiteral("LinhaSimultanea_Id"),
                                            QStringLiteral("Linha_Codigo"), QStringLiteral("Linha_Descricao"), texto,
                                            QString());
         }},
        {.FieldName = "Linha_Descricao", .Origin = "CONCAT(LinhaOrigem.Nome, \" x \", LinhaDestino.Nome)",
         .DataType = ftString, .DisplayLabel = "Descrição da linha", .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "Origem_Id", .Origin = "LinhaAproveitamentoSimultaneo.SeccionamentoOrigem_Id",
         .DataType = ftInteger, .Flags = editado | ffHide},
        {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = secao("Origem")},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento inicial", .DisplayWidth = 18, .Flags = ffReadOnly},
        {.FieldName = "Destino_Id", .Origin = "LinhaAproveitamentoSimultaneo.SeccionamentoDestino_Id",
         .DataType = ftInteger, .Flags = editado | ffHide},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = secao("Destino")},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento final", .DisplayWidth = 18, .Flags = ffReadOnly},
        booleano({.FieldName = "Ativo", .Origin = "LinhaAproveitamentoSimultaneo.Ativo", .DataType = ftInteger,
                  .Alignment = faCenter, .DisplayLabel = "Ativo?", .DisplayWidth = 3, .DefaultValue = "1",
                  .Flags = editado | ffRequired},
                 true),
    });
    // clang-format on
    dsAproveitamento->AfterOpen = [this](DataSet&) {
        // These are the three columns grdAproveitamentoEditButtonClick knows how to search for.
        for (const char* c : {"Linha_Codigo", "Origem_Codigo", "Destino_Codigo"})
            grdAproveitamento->SetButtonStyle(QLatin1String(c), cbsEllipsis);
    };
}

// ---- Toll points

void TFCadLinha::setAtualizandoPracaPedagio(bool Valor)
{
    FAtualizandoPracaPedagio = Valor;
    if (!Valor) {
        FPracaPedagioMostrada = 0;
        abrirPracasPedagio();
    }
}

// The single place where the plazas follow their toll point, called from the dataset's events and
// when the suspension ends. FPracaPedagioMostrada carries the toll point last shown from one call
// to the next.
void TFCadLinha::abrirPracasPedagio()
{
    if (!FAtualizandoPracaPedagio)
        seguirAtual(dsPracaPedagio, {dsPracaPedagioItem}, FPracaPedagioMostrada);
}

// The dialog works on the line rather than through this dataset's own post, so the toll points are
// read again afterwards, whatever the user did there. A closed set is left closed and will read
// the new rows when it opens.
void TFCadLinha::AlterarPracasPedagio()
{
    ExecutarLinhaViaDlg(this, true);
    if (dsPracaPedagio->Active())
        dsPracaPedagio->Refresh();
}

void TFCadLinha::grdPracaPedagioEditButtonClick()
{
    if (!colunaDaGrade(grdPracaPedagio, {"PracaPedagio_Id"}))
        return;
    // The search runs before the dataset is touched, so giving it up leaves no half-started row
    // behind. It offers only active plazas.
    TPracaPedagio p;
    if (!GetBusca().PracaPedagio(p, QStringLiteral("Ativo = 1")))
        return;
    // The chosen plaza goes to a new row unless one is already being inserted. PracaPedagio_Id
    // carries ffInsert without ffModify, so the plaza of a stored row isn't meant to change;
    // choosing another one adds a row beside it.
    if (dsPracaPedagioItem->State() != TDataSetState::dsInsert)
        dsPracaPedagioItem->Append();
    dsPracaPedagioItem->ForceValue(QStringLiteral("PracaPedagio_Id"), Variant(p.Id));
    // The description belongs to the joined table and isn't stored with this row. It is forced
    // only so the grid shows the name next to the Id before the row is read back.
    dsPracaPedagioItem->ForceValue(QStringLiteral("PracaPedagio_Descricao"), Variant(p.Descricao));
}

// ---- Resources

void TFCadLinha::dsRecursoBeforeUpdate(TUpdateKind Kind)
{
    // A delete can't break the rules between a resource and its line, so only inserts and updates
    // are checked.
    if (Kind == ukDelete)
        return;
    const auto id = [this](const char* campo) { return dsRecurso->FieldByName(campo).AsInteger(); };
    // The check gets the row's own Id along with its line and four sections, on the master's
    // connection. It runs in BeforeUpdate, so an error raised there stops the row before it is
    // written.
    VerificarRecurso(*dsMestre->Connection(), {.Id = id("Id"),
                                               .Linha_Id = id("Linha_Id"),
                                               .Origem_Id = id("Origem_Id"),
                                               .Destino_Id = id("Destino_Id"),
                                               .Embarque_Id = id("Embarque_Id"),
                                               .Desembarque_Id = id("Desembarque_Id")});
}

// The frame shared by the bulk changes: it collects the Ids of all the resources, hands them to
// Alterar, which writes through the connection and not through this dataset, then reads the rows
// again and returns to the one that was current. If Alterar throws, the guard still restores the
// state, while the reread and invalidarHorarios are skipped.
void TFCadLinha::alterarRecursos(const std::function<void(const std::vector<int>&)>& Alterar)
{
    if (!dsRecurso->Active())
        dsRecurso->Open();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    // Tag 1 keeps AfterEdit from opening the resource dialog until the guard sets it back to 0.
    dsRecurso->Tag = 1;
    // The current Id is taken before the walk and the reread move the cursor. It stays null for an
    // empty set, and then no row is looked for at the end.
    const Variant atual = dsRecurso->IsEmpty() ? Variant() : dsRecurso->FieldByName("Id").Value();
    // Undoes everything on any way out. It is declared after espera, so it is destroyed first and
    // can still close the wait window through its reference.
    auto fim = qScopeGuard([this, &espera] {
        dsRecurso->Tag = 0;
        if (dsRecurso->IsEditing())
            dsRecurso->Cancel();
        espera.Close();
    });
    std::vector<int> ids;
    {
        // The inner block limits how long the controls are disabled: they come back, with the
        // cursor restored, before Alterar starts. Without it the grid would follow the walk
        // through every row.
        DisabledControls quieto(*dsRecurso, DisabledControls::RestoreCursor);
        // A pending edit is settled first, so the walk doesn't start in the middle of a row still
        // being changed.
        dsRecurso->CheckBrowseMode();
        for (dsRecurso->First(); !dsRecurso->Eof(); dsRecurso->Next())
            ids.push_back(dsRecurso->FieldByName("Id").AsInteger());
    }
    Alterar(ids);
    // The rows were changed behind the dataset's back, so it must be read whole before the grid
    // shows the new values. Locate comes after it, because the reread may leave the cursor
    // elsewhere.
    dsRecurso->RefreshAll();
    if (!atual.isNullOrUnassigned())
        dsRecurso->Locate(QStringLiteral("Id"), atual);
    invalidarHorarios();
}

void TFCadLinha::AtivarRecursos(bool Ativo)
{
    // The password is asked before anything is touched; refusing it leaves the resources and the
    // wait window alone.
    if (!ExecutarConfSenhaDlg())
        return;
    alterarRecursos(
        [this, Ativo](const std::vector<int>& ids) { AlterarAtivoRecursos(*dsMestre->Connection(), ids, Ativo); });
}

void TFCadLinha::TipoTarifaRecursos()
{
    // Works both ways: Cheia is the choice marked when the dialog opens, and the user's choice
    // comes back in the same variable.
    QString tipo = QStringLiteral("Cheia");
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Tipo de tarifa"),
                                   {QStringLiteral("Cheia"), QStringLiteral("Líquida")}, tipo))
        return;
    // Asked only after the type is chosen, so whoever cancels the first dialog never has to type
    // the password.
    if (!ExecutarConfSenhaDlg())
        return;
    // tipo is captured by reference, which holds because alterarRecursos calls the function before
    // it returns. If that call were ever deferred, the text would have to be copied.
    alterarRecursos(
        [this, &tipo](const std::vector<int>& ids) { AlterarTipoTarifaRecursos(*dsMestre->Connection(), ids, tipo); });
}

// Exports the grid itself rather than the dataset, with the xlsx format as the filter offered.
void TFCadLinha::ExportarRecursos()
{
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXlsx2007();
    KyExportarGrade(*cxGridRecurso, opcoes);
}

// Writes a chosen section to the three fields sharing a prefix: "SeccFinal" fills SeccFinal_Id,
// SeccFinal_Codigo and SeccFinal_Nome. It serves both the special itineraries and the simultaneous
// use, whose fields keep this naming. EnsureEditing comes first, so a choice made on a row only
// being viewed starts its edit.
void TFCadLinha::forcarSecao(TKyZDataSet& DS, const QString& Prefixo, const TSeccionamento& S)
{
    DS.EnsureEditing();
    DS.ForceValue(Prefixo + QStringLiteral("_Id"), Variant(S.Id));
    DS.ForceValue(Prefixo + QStringLiteral("_Codigo"), Variant(S.Codigo));
    DS.ForceValue(Prefixo + QStringLiteral("_Nome"), Variant(S.Nome));
}

// ---- Special itineraries

void TFCadLinha::cdsItinerarioEspecialBeforePost()
{
    TKyZDataSet* ds = cdsItinerarioEspecial;
    // Cleared before the checks, so that texts from an earlier attempt that failed after this
    // point aren't logged twice when the user corrects the row and posts again.
    FLogsEspecial.clear();
    ds->ForceValue(QStringLiteral("Linha_Id"), dsMestre->FieldByName("Id").Value());
    ds->ForceValue(QStringLiteral("Usuario_Id"), Variant(GetSession().GetAsInteger(QStringLiteral("Usuario_Id"))));
    const int inicial = ds->FieldByName("SeccInicial_Id").AsInteger();
    // final is reserved only in class and virtual function declarations, so it is a valid variable
    // name here.
    const int final = ds->FieldByName("SeccFinal_Id").AsInteger();
    // An end with no section chosen reads as 0. Both ends are tested before the comparison below;
    // otherwise two empty ends would be reported as equal instead of missing.
    if (inicial == 0)
        RaiseError(QStringLiteral("O seccionamento inicial deve ser informado."));
    if (final == 0)
        RaiseError(QStringLiteral("O seccionamento final deve ser informado."));
    if (inicial == final)
        RaiseError(QStringLiteral("O seccionamento inicial não pode ser igual ao seccionamento final."));
    // Looks for another itinerary of this line with the same ends in the same direction: with 5 to
    // 9 stored, a second 5 to 9 is refused, but 9 to 5 is accepted. The condition on Id keeps a
    // row being edited from being taken for its own duplicate. Inactive itineraries count too,
    // since Ativa isn't part of the query.
    if (!KyScalar(*dsMestre->Connection(), QStringLiteral(R"(
            SELECT Id FROM LinhaItinerarioMonitriip
             WHERE Linha_Id = :Linha_Id AND Seccionamento_Id_Inicial = :Seccionamento_Id_Inicial
               AND Seccionamento_Id_Final = :Seccionamento_Id_Final AND Id <> :Id)"),
                  {{"Linha_Id", Linha_Id()},
                   {"Seccionamento_Id_Inicial", inicial},
                   {"Seccionamento_Id_Final", final},
                   {"Id", ds->FieldByName("Id").AsInteger()}})
             .isNull())
        RaiseError(QStringLiteral("Já existe um itinerário com este seccionamento inicial e final."));
    // The values kept by BeforeEdit belong to an edit. On an insert they would be left over from
    // some earlier row, so no comparison is made and nothing is logged.
    if (ds->State() != TDataSetState::dsEdit)
        return;
    const QString inicialNovo = ds->FieldByName("SeccInicial_Codigo").AsString();
    const QString finalNovo = ds->FieldByName("SeccFinal_Codigo").AsString();
    const QString ativaNova = simNao(ds->FieldByName("Ativa"));
    // Each text pairs the old value with the new: changing the origin code from 10 to 20 gives an
    // entry ending "de 10 para 20". Fields left as they were add nothing, so an edit that changes
    // none of the three leaves the list empty.
    if (inicialNovo != FEspecialInicialAnt)
        FLogsEspecial << QStringLiteral("Alterou campo \"seccionamento de origem\" de ") + FEspecialInicialAnt
                             + QStringLiteral(" para ") + inicialNovo;
    if (finalNovo != FEspecialFinalAnt)
        FLogsEspecial << QStringLiteral("Alterou campo \"seccionamento de destino\" de ") + FEspecialFinalAnt
                             + QStringLiteral(" para ") + finalNovo;
    if (ativaNova != FEspecialAtivaAnt)
        FLogsEspecial << QStringLiteral("Alterou campo \"Ativa\" de ") + FEspecialAtivaAnt + QStringLiteral(" para ")
                             + ativaNova;
}

void TFCadLinha::grdItinerarioEspecialEditButtonClick()
{
    if (!colunaDaGrade(grdItinerarioEspecial, {"SeccInicial_Codigo", "SeccFinal_Codigo"}))
        return;
    // The check above proved that there is a selected field and that it is one of two, so anything
    // not starting with SeccInicial must be SeccFinal. The prefix is what forcarSecao needs to
    // find its fields.
    const QString ponta = grdItinerarioEspecial->SelectedField()->FieldName().startsWith(QLatin1String("SeccInicial"),
                                                                                         Qt::CaseInsensitive)
                              ? QStringLiteral("SeccInicial")
                              : QStringLiteral("SeccFinal");
    TSeccionamento s;
    // The row enters editing only inside forcarSecao, so a cancelled search leaves it as it was.
    if (GetBusca().SeccionamentoAgencia(s, false))
        forcarSecao(*cdsItinerarioEspecial, ponta, s);
}

// ---- Simultaneous use

void TFCadLinha::grdAproveitamentoEditButtonClick()
{
    // The other line is handled apart from the sections, since it comes from a different search
    // and its fields don't share the prefix pattern forcarSecao relies on: the Id is
    // LinhaSimultanea_Id, while the code and description start with Linha.
    if (colunaDaGrade(grdAproveitamento, {"Linha_Codigo"})) {
        TLinha l;
        if (GetBusca().Linha(l, false))
            ForcarEscolha(*dsAproveitamento, {{"LinhaSimultanea_Id", Variant(l.Id)},
                                              {"Linha_Codigo", Variant(l.Codigo)},
                                              {"Linha_Descricao", Variant(l.Descricao)}});
        return;
    }
    if (!colunaDaGrade(grdAproveitamento, {"Origem_Codigo", "Destino_Codigo"}))
        return;
    // As only two columns get this far, a name that doesn't start with Origem is the
    // destination's. The result is the prefix for forcarSecao.
    const QString ponta =
        grdAproveitamento->SelectedField()->FieldName().startsWith(QLatin1String("Origem"), Qt::CaseInsensitive)
            ? QStringLiteral("Origem")
            : QStringLiteral("Destino");
    TSeccionamento s;
    if (GetBusca().Seccionamento(s, false))
        forcarSecao(*dsAproveitamento, ponta, s);
}
