// The pages of the line registry for where the line runs and what is charged along it: the
// route stretches, the vias, the state lines and the itineraries with their kilometres per floor
// and fare add-ons.

#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "LinhaItinerarios.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uCadLinha.h"
#include "uConsultaDlg.h"
#include "uErroDadosDlg.h"
#include "uEvento.h"
#include "uGerarAdicionaisLinhaDlg.h"
#include "uLinhaSelecaoDlg.h"
#include "uRedeFormularios.h"
#include "uLayoutPagina.h"
#include "uTrechoRotaDlg.h"

#include <QAction>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>

namespace {

// Fields that cdsLinhaRota and dsLinhaRota have in common, under the same names in both.
// CarregarLinhaRota copies them all into the list and SalvarLinhaRota copies them back except Id,
// so a name added here must exist in both datasets. IdTemp is left out because it belongs to the
// in-memory list alone.
const char* const CamposLinhaRota[] = {"Id",
                                       "Linha_Id",
                                       "Rota_Id",
                                       "Rota_Descricao",
                                       "CompRotaInicial_Id",
                                       "SeccInicial_Nome",
                                       "CompRotaFinal_Id",
                                       "SeccFinal_Nome"};

// Tells whether the grid's cursor is in the given column, ignoring case. A grid with no selected
// field counts as not being in it, so the edit button handlers simply return in that case.
bool colunaSelecionada(TKyDBGrid* grid, const char* campo)
{
    return grid->SelectedField()
           && grid->SelectedField()->FieldName().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0;
}

} // namespace

void TFCadLinha::construirPaginasItinerario()
{
    // The stretch navigator gets no standard insert, delete or post buttons. Its actions are the
    // custom ones added below, because changes there collect in cdsLinhaRota and reach the
    // database together in SalvarLinhaRota.
    const TSet<TKywwNavButtonStyle> nenhum = {nbsCustom};
    TKywwDBNavigator* navLinhaRota = nullptr;
    TKywwDBNavigator* navVia = nullptr;
    TKywwDBNavigator* navItinerario = nullptr;
    TKywwDBNavigator* navEstadual = nullptr;
    TKyDBGrid* grdVia = nullptr;
    TKyDBGrid* grdEstadual = nullptr;
    // MontarPagina hands the created widgets back through the Into pointers. The navigators are
    // needed just in this method, to hang buttons on, so they are locals, while the grids that
    // other methods use go into members.
    pagLinhaRota = MontarPagina(
        this, {.Name = "pagLinhaRota",
               .Title = "Rotas",
               .Subtitle = "Cadastro e manutenção de trechos que compõem a linha.",
               .Source = dtsLinhaRota,
               .Rows = {{.Kind = ckNavigator, .Name = "navLinhaRota", .Buttons = nenhum, .Into = &navLinhaRota},
                        {.Kind = ckGrid,
                         .Name = "grdLinhaRota",
                         .Hint = "Pressione SHIFT+F3 para localizar",
                         .Into = &grdLinhaRota}}});
    navLinhaRotaNova = BotaoNavegador(
        navLinhaRota, {.Name = "navLinhaRotaNova", .Caption = "Nova", .Icon = QStyle::SP_FileDialogNewFolder});
    navLinhaRotaExcluir = BotaoNavegador(
        navLinhaRota, {.Name = "navLinhaRotaExcluir", .Caption = "Excluir", .Icon = QStyle::SP_TrashIcon});
    navLinhaRotaSalvar = BotaoNavegador(
        navLinhaRota, {.Name = "navLinhaRotaSalvar", .Caption = "Salvar", .Icon = QStyle::SP_DialogSaveButton});
    navLinhaRotaCancelar = BotaoNavegador(
        navLinhaRota, {.Name = "navLinhaRotaCancelar", .Caption = "Cancelar", .Icon = QStyle::SP_DialogCancelButton});
    navLinhaRotaAtualizar = BotaoNavegador(
        navLinhaRota, {.Name = "navLinhaRotaAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    navLinhaRotaTrecho = BotaoNavegador(
        navLinhaRota, {.Name = "navLinhaRotaTrecho", .Caption = "Trecho", .Icon = QStyle::SP_FileDialogInfoView});
    navLinhaRotaNova->OnClick = [this](QObject*) { NovaLinhaRota(); };
    navLinhaRotaExcluir->OnClick = [this](QObject*) { ExcluirLinhaRota(); };
    navLinhaRotaSalvar->OnClick = [this](QObject*) { SalvarLinhaRota(); };
    // Cancelling means refilling the list from dsLinhaRota, which drops every change not yet
    // saved. The question therefore has No as its default answer.
    navLinhaRotaCancelar->OnClick = [this](QObject*) {
        if (MessageDlgDef(QStringLiteral("Deseja cancelar as alterações?"), mtWarning, {mbYes, mbNo}, mbNo) == mrYes)
            CarregarLinhaRota();
    };
    // Pending changes have to be dealt with first, since CarregarLinhaRota empties the list before
    // it fills it again.
    navLinhaRotaAtualizar->OnClick = [this](QObject*) {
        VerificarSalvarLinhaRota();
        CarregarLinhaRota();
    };
    navLinhaRotaTrecho->OnClick = [this](QObject*) { ExibirTrechoLinhaRota(); };
    grdLinhaRota->setReadOnly(true);
    // Ties a key to a navigator button. The WidgetShortcut context makes the key work just while
    // grdLinhaRota itself has the focus, so Insert keeps its usual meaning in the other grids. The
    // enabled test makes the key obey the same state that atualizarBotoesLinhaRota gives the
    // button.
    const auto atalho = [this](QKeySequence teclas, TKywwNavButton* b) {
        auto* s = new QShortcut(teclas, grdLinhaRota);
        s->setContext(Qt::WidgetShortcut);
        KyConnect(s, &QShortcut::activated, b, [b] {
            if (b->isEnabled())
                b->Click();
        });
    };
    atalho(QKeySequence(Qt::Key_Insert), navLinhaRotaNova);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Delete), navLinhaRotaExcluir);

    pagVia = MontarPagina(
        this,
        {.Name = "pagVia",
         .Title = "Via",
         .Subtitle = "Cadastro e manutenção de seccionamentos por onde a linha passa e quais "
                     "servem como pontos de referência.",
         .Source = dtsVia,
         .Rows = {{.Kind = ckNavigator, .Name = "navVia", .Buttons = {nbsRefresh}, .Into = &navVia},
                  {.Kind = ckGrid, .Name = "grdVia", .Hint = "Pressione SHIFT+F3 para localizar", .Into = &grdVia}}});
    // The grid is read-only, so changes to the vias go through the dialog opened here. The dialog
    // receives the whole form.
    BotaoNavegador(navVia, {.Name = "navViaAlterar", .Caption = "Alterar", .Icon = QStyle::SP_FileDialogContentsView})
        ->OnClick = [this](QObject*) { ExecutarLinhaViaDlg(this, false); };
    grdVia->setReadOnly(true);

    pagItinerario = MontarPagina(
        this,
        {.Name = "pagItinerario",
         .Title = "Itinerários",
         .Subtitle = "Cadastro e manutenção de itinerários da linha.",
         .Source = dtsItinerario,
         .Rows = {
             {.Kind = ckNavigator, .Name = "navItinerario", .Buttons = {nbsDelete, nbsRefresh}, .Into = &navItinerario},
             {.Kind = ckGrid,
              .Name = "grdItinerario",
              .Hint = "Pressione SHIFT+F3 para localizar",
              .Into = &grdItinerario},
             {.Kind = ckTabs,
              .Name = "tabDetalhes",
              .Rows =
                  {
                      {.Kind = ckTab,
                       .Name = "tabKmPiso",
                       .Caption = "Km por piso",
                       .Rows = {{.Kind = ckNavigator,
                                 .Name = "navKmPiso",
                                 .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                 .Source = dtsKmPiso},
                                {.Kind = ckGrid,
                                 .Name = "grdKmPiso",
                                 .Hint = "Pressione SHIFT+F3 para localizar",
                                 .Source = dtsKmPiso,
                                 .Into = &grdKmPiso}}},
                      {.Kind = ckTab,
                       .Name = "tabAdicional",
                       .Caption = "Adicionais de tarifa",
                       .Rows = {{.Kind = ckNavigator,
                                 .Name = "navAdicional",
                                 .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                 .Source = dtsAdicional},
                                {.Kind = ckGrid,
                                 .Name = "grdAdicional",
                                 .Hint = "Pressione SHIFT+F3 para localizar",
                                 .Source = dtsAdicional,
                                 .Into = &grdAdicional}}},
                  },
              .Into = &tabDetalhes},
         }});
    BotaoNavegador(navItinerario,
                   {.Name = "navItinerarioAlterar", .Caption = "Alterar", .Icon = QStyle::SP_FileDialogContentsView})
        ->OnClick = [this](QObject*) { AlterarItinerarios(); };
    BotaoNavegador(navItinerario, {.Name = "navItinerarioLimpar",
                                   .Caption = "Limpar",
                                   .Icon = QStyle::SP_TrashIcon,
                                   .Hint = "Exclui itinerários \r\nsem km por piso",
                                   .OnClick = [this] { LimparItinerarios(); }});
    BotaoNavegador(
        navItinerario,
        {.Name = "navItinerarioCopiarAdicionais", .Caption = "Copiar adicionais", .Icon = QStyle::SP_FileDialogBack})
        ->OnClick = [this](QObject*) { CopiarAdicionais(); };
    BotaoNavegador(navItinerario, {.Name = "navItinerarioAdicionarKmPiso",
                                   .Caption = "Adicionar km/piso",
                                   .Icon = QStyle::SP_FileDialogNewFolder})
        ->OnClick = [this](QObject*) { AdicionarKmPiso(); };
    grdItinerario->setReadOnly(true);
    // Paints an itinerary red when it has no kilometres per floor. ExistePiso is 1 or null, and
    // the test counts on null reading as 0. The value comes from dsItinerario and not from the
    // field passed in, so it depends on the dataset standing on the row being painted.
    grdItinerario->OnGetColor = [this](TKyDBGrid&, const Field&, QColor&, QColor& fonte) {
        if (dsItinerario->FieldByName("ExistePiso").AsInteger() == 0)
            fonte = Qt::red;
    };
    // The ellipsis buttons that bring the user here are switched on in the AfterOpen handlers of
    // dsKmPiso and dsAdicional, one column in each grid.
    grdKmPiso->OnEditButtonClick = [this](TDBGrid&) { grdKmPisoEditButtonClick(); };
    grdAdicional->OnEditButtonClick = [this](TDBGrid&) { grdAdicionalEditButtonClick(); };

    // The toll points come between the itineraries and the state lines.
    construirPaginaPracaPedagio();

    pagEstadual = MontarPagina(
        this, {.Name = "pagEstadual",
               .Title = "Estaduais",
               .Subtitle = "Cadastro e manutenção de linhas estaduais por onde passa a linha "
                           "federal.",
               .Source = dtsEstadual,
               .Rows = {{.Kind = ckNavigator, .Name = "navEstadual", .Buttons = {nbsRefresh}, .Into = &navEstadual},
                        {.Kind = ckGrid,
                         .Name = "grdEstadual",
                         .Hint = "Pressione SHIFT+F3 para localizar",
                         .Into = &grdEstadual}}});
    BotaoNavegador(navEstadual,
                   {.Name = "navEstadualAlterar", .Caption = "Alterar", .Icon = QStyle::SP_FileDialogContentsView})
        ->OnClick = [this](QObject*) { ExecutarLinhaEstadualDlg(this); };
    grdEstadual->setReadOnly(true);
}

// Makes a dataset a detail of the current line by matching its Linha_Id with the master's Id. It
// installs a BeforePost handler, so a caller that assigns its own BeforePost afterwards would lose
// the filling in of Linha_Id.
void TFCadLinha::detalheDaLinha(TKyZDataSet* ds)
{
    ds->setConnection(dsMestre->Connection());
    ds->setIdField(QStringLiteral("Id"));
    ds->setRefreshType(rtAll);
    ds->setMasterSource(dtsMestre);
    ds->setMasterFields(QStringLiteral("Id"));
    ds->setDetailFields(QStringLiteral("Linha_Id"));
    // Linha_Id is flagged read-only in the metadata, so the value has to be forced. It is read
    // when the row is posted, not when it is inserted, so it is the id the master has at that
    // moment.
    ds->BeforePost = [this, ds](DataSet&) {
        ds->ForceValue(QStringLiteral("Linha_Id"), dsMestre->FieldByName("Id").Value());
    };
}

// Describes the datasets behind the pages and connects their events. It must run after
// construirPaginasItinerario, since it already sets the state of the stretch buttons, and after
// dsMestre has its connection, which is passed on to each dataset here.
void TFCadLinha::prepararItinerarios()
{
    // For stored columns whose value may be written on insert and changed later. Columns that come
    // from a join carry neither ffInsert nor ffModify: they are there to be shown and are filled
    // by the handlers next to the id they describe.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // clang-format off
    detalheDaLinha(dsLinhaRota);
    // The order by Id is the order of the stretches along the line. NovaLinhaRota continues from
    // the last row and ExcluirLinhaRota removes everything after the chosen one, so both depend on
    // it.
    dsLinhaRota->Metadata().Describe({.TableName = "ItinerarioLinhaRota",
        .Joins = "LEFT JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id\n"
                 "LEFT JOIN ComplementoRota CompRotaInicial ON CompRotaInicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id\n"
                 "LEFT JOIN Seccionamento SeccInicial ON SeccInicial.Id = CompRotaInicial.Seccionamento_Id\n"
                 "LEFT JOIN ComplementoRota CompRotaFinal ON CompRotaFinal.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id\n"
                 "LEFT JOIN Seccionamento SeccFinal ON SeccFinal.Id = CompRotaFinal.Seccionamento_Id",
        .Order = "ItinerarioLinhaRota.Id"}, {
        {.FieldName = "Id", .Origin = "ItinerarioLinhaRota.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Linha_Id", .Origin = "ItinerarioLinhaRota.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Rota_Id", .Origin = "ItinerarioLinhaRota.Rota_Id", .DataType = ftInteger,
         .Flags = editado | ffRequired | ffHide},
        {.FieldName = "Rota_Descricao", .Origin = "Rota.Descricao", .DataType = ftString, .DisplayLabel = "Rota",
         .Flags = ffReadOnly},
        {.FieldName = "CompRotaInicial_Id", .Origin = "ItinerarioLinhaRota.ComplementoRotaInicial_Id",
         .DataType = ftInteger, .Flags = editado | ffRequired | ffHide},
        {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento inicial", .Flags = ffReadOnly},
        {.FieldName = "CompRotaFinal_Id", .Origin = "ItinerarioLinhaRota.ComplementoRotaFinal_Id",
         .DataType = ftInteger, .Flags = editado | ffRequired | ffHide},
        {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento final", .Flags = ffReadOnly},
    });
    // The working copy of the stretches, which the user edits before saving. New rows have no Id
    // until they are stored, so IdTemp identifies and orders the rows meanwhile.
    cdsLinhaRota->Criar({
        {"IdTemp", ftInteger, 0, nullptr, 0, coOculto},
        {"Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Rota_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Rota_Descricao", ftString, 30, "Rota", 25},
        {"CompRotaInicial_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"SeccInicial_Nome", ftString, 30, "Seccionamento inicial", 25},
        {"CompRotaFinal_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"SeccFinal_Nome", ftString, 30, "Seccionamento final", 25},
    });
    // Id is deliberately not among the required fields: a null Id is what marks a stretch as not
    // yet stored.
    for (const char* c : {"Linha_Id", "Rota_Id", "CompRotaInicial_Id", "CompRotaFinal_Id"})
        cdsLinhaRota->FieldByName(c).setRequired(true);
    cdsLinhaRota->setIndexFieldNames(QStringLiteral("IdTemp"));
    // The counter goes up before it is used, so with FProximoIdTemp at 3 the next row gets 4. As
    // the list is indexed by IdTemp, each appended row lands at the end and the list keeps the
    // order in which its rows were added.
    cdsLinhaRota->OnNewRecord = [this](DataSet&) { cdsLinhaRota->FieldByName("IdTemp").setAsInteger(++FProximoIdTemp); };
    // Posts and deletes made by the user turn on Save and Cancel. Those made while loading, or
    // while SalvarLinhaRota writes ids back, happen under FCarregandoLinhaRota and must not count
    // as changes. The buttons that depend on the current row are brought up to date in both cases.
    const DataSetNotifyEvent mudou = [this](DataSet&) {
        if (!FCarregandoLinhaRota)
            marcarLinhaRotaAlterada(true);
        atualizarBotoesLinhaRota();
    };
    cdsLinhaRota->AfterPost = mudou;
    cdsLinhaRota->AfterDelete = mudou;
    cdsLinhaRota->AfterScroll = [this](DataSet&) { atualizarBotoesLinhaRota(); };
    marcarLinhaRotaAlterada(false);

    detalheDaLinha(dsVia);
    dsVia->Metadata().Describe({.TableName = "LinhaVia",
        .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = LinhaVia.Seccionamento_Id", .Order = "LinhaVia.Id"}, {
        {.FieldName = "Id", .Origin = "LinhaVia.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Linha_Id", .Origin = "LinhaVia.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Id", .Origin = "LinhaVia.Seccionamento_Id", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .DisplayWidth = 60, .Flags = ffReadOnly},
    });

    // A row links two records of Linha: Linha_Id is the line being edited and Linha_Id_Estadual
    // the state line it refers to. Code, origin and destination are read through the second one,
    // by way of the LinhaRef alias.
    detalheDaLinha(dsEstadual);
    dsEstadual->Metadata().Describe({.TableName = "EstaduaisLinha",
        .Joins = "LEFT JOIN Linha LinhaRef ON LinhaRef.Id = EstaduaisLinha.Linha_Id_Estadual\n"
                 "LEFT JOIN Seccionamento SeccInicial ON SeccInicial.Id = LinhaRef.SeccionamentoOrigem_Id\n"
                 "LEFT JOIN Seccionamento SeccFinal ON SeccFinal.Id = LinhaRef.SeccionamentoDestino_Id",
        .Order = "EstaduaisLinha.Id"}, {
        {.FieldName = "Id", .Origin = "EstaduaisLinha.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Linha_Id", .Origin = "EstaduaisLinha.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "LinhaRef_Id", .Origin = "EstaduaisLinha.Linha_Id_Estadual", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "LinhaRef_Codigo", .Origin = "LinhaRef.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString, .DisplayLabel = "Origem",
         .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString, .DisplayLabel = "Destino",
         .Flags = ffReadOnly},
    });

    detalheDaLinha(dsItinerario);
    // The two end points are written on insert but have no ffModify, so an existing itinerary does
    // not change its ends by an update. ExistePiso is a subquery that gives 1 if at least one
    // KmPisoTrecho row exists and null if there is none; LIMIT 1 keeps it to a single value when
    // there are several.
    dsItinerario->Metadata().Describe({.TableName = "ItinerarioLinha",
        .Joins = "LEFT JOIN Seccionamento SeccInicial ON SeccInicial.Id = ItinerarioLinha.SeccionamentoInicial_Id\n"
                 "LEFT JOIN Seccionamento SeccFinal ON SeccFinal.Id = ItinerarioLinha.SeccionamentoFinal_Id",
        .Order = "ItinerarioLinha.Position"}, {
        {.FieldName = "Id", .Origin = "ItinerarioLinha.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Linha_Id", .Origin = "ItinerarioLinha.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "SeccInicial_Id", .Origin = "ItinerarioLinha.SeccionamentoInicial_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "SeccInicial_Codigo", .Origin = "SeccInicial.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento inicial", .DisplayWidth = 45, .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Id", .Origin = "ItinerarioLinha.SeccionamentoFinal_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "SeccFinal_Codigo", .Origin = "SeccFinal.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento final", .DisplayWidth = 45, .Flags = ffReadOnly},
        {.FieldName = "Position", .Origin = "ItinerarioLinha.Position", .DataType = ftFloat,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHide},
        {.FieldName = "ExistePiso",
         .Origin = "(SELECT 1 FROM KmPisoTrecho WHERE ItinerarioLinha_Id = ItinerarioLinha.Id LIMIT 1)",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
    });
    // After a reopen the current itinerary may have the same id as before. Setting
    // FItinerarioMostrado to 0 keeps seguirAtual from taking its details as already shown, so they
    // are read again.
    dsItinerario->AfterOpen = [this](DataSet&) {
        FItinerarioMostrado = 0;
        abrirDetalhesItinerario();
    };
    dsItinerario->AfterScroll = [this](DataSet&) { abrirDetalhesItinerario(); };
    // With dsItinerario closed, seguirAtual closes both details, so no floors or add-ons of an
    // earlier itinerary stay on the screen.
    dsItinerario->AfterClose = [this](DataSet&) { abrirDetalhesItinerario(); };
    // Runs while the itinerary is still the current row, since its id is needed to find the manual
    // fares. If the user says no, ExcluirTarifaManual just returns and does not stop the deletion.
    dsItinerario->BeforeDelete = [this](DataSet&) { ExcluirTarifaManual(dsItinerario->FieldByName("Id").AsInteger()); };

    // Common wiring for the two datasets that hang from the current itinerary. Unlike
    // detalheDaLinha it uses a parameter in place of a master source, so these datasets change
    // rows when seguirAtual closes and opens them, not by themselves.
    const auto doItinerario = [this](TKyZDataSet* ds) {
        ds->setConnection(dsMestre->Connection());
        ds->setIdField(QStringLiteral("Id"));
        ds->setRefreshType(rtAll);
        ds->Params().Add(QStringLiteral("ItinerarioLinha_Id"));
        // The parameter is filled at each opening from the current itinerary. Without one it
        // becomes null, and a comparison with null matches no row, so the dataset opens empty
        // instead of showing another itinerary's rows.
        ds->BeforeOpen = [this, ds](DataSet&) {
            ds->ParamByName("ItinerarioLinha_Id")
                .setValue(dsItinerario->Active() && !dsItinerario->IsEmpty() ? dsItinerario->FieldByName("Id").Value()
                                                                             : Variant());
        };
        // The link to the itinerary is a read-only field the user does not see, so it is forced in
        // just before the row is written.
        ds->BeforePost = [this, ds](DataSet&) {
            ds->ForceValue(QStringLiteral("ItinerarioLinha_Id"), dsItinerario->FieldByName("Id").Value());
        };
        // Finishes any pending edit of the itinerary before a detail row is inserted or edited, so
        // that the detail refers to an itinerary that is no longer being changed.
        const DataSetNotifyEvent postarItinerario = [this](DataSet&) {
            if (dsItinerario->Active())
                dsItinerario->CheckBrowseMode();
        };
        ds->BeforeInsert = postarItinerario;
        ds->BeforeEdit = postarItinerario;
    };
    doItinerario(dsKmPiso);
    dsKmPiso->Metadata().Describe({.TableName = "KmPisoTrecho",
        .Joins = "LEFT JOIN PisoPoderConcedente ON PisoPoderConcedente.Id = KmPisoTrecho.PisoPoderConcedente_Id\n"
                 "LEFT JOIN TipoPiso ON TipoPiso.Id = PisoPoderConcedente.TipoPiso_Id",
        .ConstFilter = "KmPisoTrecho.ItinerarioLinha_Id = :ItinerarioLinha_Id", .Order = "KmPisoTrecho.Id"}, {
        {.FieldName = "Id", .Origin = "KmPisoTrecho.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ItinerarioLinha_Id", .Origin = "KmPisoTrecho.ItinerarioLinha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "PisoPoderConcedente_Id", .Origin = "KmPisoTrecho.PisoPoderConcedente_Id", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "TipoPiso_Id", .Origin = "TipoPiso.Id", .DataType = ftInteger, .DisplayLabel = "Piso",
         .DisplayWidth = 8, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // The fields that follow from the floor type typed by the user.
             // PisoPoderConcedente_Id is the one stored; the description is for display.
             const char* const campos[] = {"PisoPoderConcedente_Id", "TipoPiso_Descricao"};
             // Clearing the text clears the three fields together. Leaving PisoPoderConcedente_Id
             // behind would store a floor the user can no longer see.
             if (texto.trimmed().isEmpty()) {
                 for (const char* c : campos)
                     dsKmPiso->ForceValue(QLatin1String(c), Variant());
                 dsKmPiso->ForceValue(QStringLiteral("TipoPiso_Id"), Variant());
                 return;
             }
             // The whole text must be an integer once the blanks around it are gone: ' 7 ' gives
             // 7, while '7a' or '7,5' raises the error and leaves the record as it was.
             bool ok = false;
             const int id = texto.trimmed().toInt(&ok);
             if (!ok)
                 RaiseError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
             // The user types a TipoPiso id, but the row stores the id of PisoPoderConcedente, the
             // pair of floor type and PoderConcedente. The query finds that pair for this line's
             // PoderConcedente, so the same number can lead to different stored ids on lines with
             // different ones.
             auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
                 SELECT PisoPoderConcedente.Id, TipoPiso.Descricao
                   FROM PisoPoderConcedente
                   JOIN TipoPiso ON TipoPiso.Id = PisoPoderConcedente.TipoPiso_Id
                  WHERE PisoPoderConcedente.PoderConcedente_Id = :PoderConcedente_Id
                    AND TipoPiso.Id = :TipoPiso_Id)"),
                                  {{"PoderConcedente_Id", PoderConcedente_Id()}, {"TipoPiso_Id", id}});
             // No field has been touched yet at this point, so an unknown floor type leaves the
             // previous choice whole.
             if (q->IsEmpty())
                 RaiseError(QStringLiteral("Piso x poder concedente não cadastrado ou indisponível: %1").arg(id));
             // FieldAt(0) and FieldAt(1) follow the order of the SELECT list above, the pair's id
             // and then the description; changing that list means changing these positions.
             dsKmPiso->ForceValue(QStringLiteral("PisoPoderConcedente_Id"), q->FieldAt(0).Value());
             dsKmPiso->ForceValue(QStringLiteral("TipoPiso_Descricao"), q->FieldAt(1).Value());
             dsKmPiso->ForceValue(QStringLiteral("TipoPiso_Id"), Variant(id));
         }},
        {.FieldName = "TipoPiso_Descricao", .Origin = "TipoPiso.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição do piso", .Flags = ffReadOnly},
        {.FieldName = "Km", .Origin = "KmPisoTrecho.Km", .DataType = ftFloat, .DisplayFormat = "#,##0.0",
         .DisplayLabel = "Km", .DisplayWidth = 10, .Flags = editado | ffRequired},
    });
    // Set at every opening, because dsKmPiso is closed and opened again each time the user moves
    // to another itinerary.
    dsKmPiso->AfterOpen = [this](DataSet&) { grdKmPiso->SetButtonStyle(QStringLiteral("TipoPiso_Id"), cbsEllipsis); };
    // ExistePiso is computed by the server, so the itinerary's own record has to be read again
    // when its floors change. Deleting the last floor row turns it null and the itinerary red;
    // posting the first one does the reverse.
    const DataSetNotifyEvent recolorir = [this](DataSet&) {
        if (dsItinerario->Active() && !dsItinerario->IsEmpty())
            dsItinerario->RefreshRecord();
    };
    dsKmPiso->AfterPost = recolorir;
    dsKmPiso->AfterDelete = recolorir;

    doItinerario(dsAdicional);
    dsAdicional->Metadata().Describe({.TableName = "AdicionalTarifa",
        .Joins = "LEFT JOIN VigenciaTarifa ON VigenciaTarifa.Id = AdicionalTarifa.VigenciaTarifa_Id\n"
                 "LEFT JOIN TipoAdicionalTarifa ON TipoAdicionalTarifa.Id = AdicionalTarifa.TipoAdicionalTarifa_Id",
        .ConstFilter = "AdicionalTarifa.ItinerarioLinha_Id = :ItinerarioLinha_Id", .Order = "AdicionalTarifa.Id"}, {
        {.FieldName = "Id", .Origin = "AdicionalTarifa.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ItinerarioLinha_Id", .Origin = "AdicionalTarifa.ItinerarioLinha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "VigenciaTarifa_Id", .Origin = "AdicionalTarifa.VigenciaTarifa_Id", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "VigenciaTarifa_Data", .Origin = "VigenciaTarifa.VigenciaTarifaData", .DataType = ftDate,
         .DisplayLabel = "Vigência", .DisplayWidth = 15, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // Date and id are cleared as a pair, because the date is just the visible side of
             // VigenciaTarifa_Id.
             if (texto.trimmed().isEmpty()) {
                 dsAdicional->ForceValue(QStringLiteral("VigenciaTarifa_Id"), Variant());
                 dsAdicional->ForceValue(QStringLiteral("VigenciaTarifa_Data"), Variant());
                 return;
             }
             const TDateTime data = StrToDate(texto.trimmed());
             // Looks for the date among the rows already loaded instead of querying again. The
             // walk moves the cursor of qryVigenciaTarifa and leaves it on the match, so other
             // users of the query must position it themselves.
             if (qryVigenciaTarifa->Active())
                 for (qryVigenciaTarifa->First(); !qryVigenciaTarifa->Eof(); qryVigenciaTarifa->Next())
                     if (qryVigenciaTarifa->FieldByName("VigenciaTarifaData").AsDateTime() == data) {
                         // The id is what gets stored, and it is set together with the date so
                         // that the two cannot point to different rows.
                         dsAdicional->ForceValue(QStringLiteral("VigenciaTarifa_Id"),
                                                 qryVigenciaTarifa->FieldByName("Id").Value());
                         dsAdicional->ForceValue(QStringLiteral("VigenciaTarifa_Data"), Variant(data));
                         return;
                     }
             // Reached when no loaded row has that date, and also when qryVigenciaTarifa is
             // closed, since the search is then skipped. Nothing has been changed in the record by
             // then.
             RaiseError(QStringLiteral("Data de vigência não cadastrada ou indisponível: %1").arg(DateToStr(data)));
         }},
        {.FieldName = "Tipo_Id", .Origin = "AdicionalTarifa.TipoAdicionalTarifa_Id", .DataType = ftInteger,
         .DisplayLabel = "Tipo", .DisplayWidth = 8, .Flags = editado | ffRequired,
         .OnSetText = [this](Field& f, const QString& texto) {
             // EXISTS gives 0 or 1. When the line's PoderConcedente has at least one row in
             // SeguroPoderConcedente, the lookup below is limited to types that are not marked
             // seguro; otherwise the type may be any that the lookup finds.
             const bool seguros = KyScalar(*dsMestre->Connection(),
                                           QStringLiteral("SELECT EXISTS(SELECT 1 FROM SeguroPoderConcedente"
                                                          " WHERE PoderConcedente_Id = :PoderConcedente_Id)"),
                                           {{"PoderConcedente_Id", PoderConcedente_Id()}})
                                      .toInt()
                                  != 0;
             GetEvento().LookupSetText(f, dsAdicional->FieldByName("Tipo_Descricao"), QStringLiteral("Id"),
                                       QStringLiteral("Descricao"), QStringLiteral("TipoAdicionalTarifa"),
                                       seguros ? QStringLiteral("not seguro") : QString(), texto,
                                       QStringLiteral("Tipo de adicional de tarifa não cadastrado ou indisponível: %d"));
         }},
        {.FieldName = "Tipo_Descricao", .Origin = "TipoAdicionalTarifa.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .Flags = ffReadOnly},
        {.FieldName = "Valor", .Origin = "AdicionalTarifa.Valor", .DataType = ftFloat, .DisplayFormat = "#,##0.00",
         .Flags = editado | ffRequired},
        {.FieldName = "Ida", .Origin = "AdicionalTarifa.Ida", .DataType = ftInteger, .DisplayLabel = "Ida",
         .Flags = editado | ffRequired, .ValidChars = "SIMsimNAOnaoÃã",
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &GetEvento()),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento())},
        {.FieldName = "Volta", .Origin = "AdicionalTarifa.Volta", .DataType = ftInteger, .DisplayLabel = "Volta",
         .Flags = editado | ffRequired, .ValidChars = "SIMsimNAOnaoÃã",
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &GetEvento()),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento())},
    });
    // clang-format on
    dsAdicional->AfterOpen = [this](DataSet&) {
        grdAdicional->SetButtonStyle(QStringLiteral("Tipo_Id"), cbsEllipsis);
        // Offers the loaded dates as a pick list. A chosen entry goes through the same OnSetText
        // as typed text, so these strings must be in a form that StrToDate can read back.
        QStringList datas;
        if (qryVigenciaTarifa->Active())
            for (qryVigenciaTarifa->First(); !qryVigenciaTarifa->Eof(); qryVigenciaTarifa->Next())
                datas << qryVigenciaTarifa->FieldByName("VigenciaTarifaData").AsString();
        grdAdicional->SetPickList(QStringLiteral("VigenciaTarifa_Data"), datas);
    };
    // A new add-on starts with the most recent date, which is the first row because the query
    // sorts by date descending. First is needed since earlier searches leave the cursor elsewhere.
    // Using setText sends the date through OnSetText, which also fills VigenciaTarifa_Id; setting
    // the date's value directly would leave that id empty.
    dsAdicional->AfterInsert = [this](DataSet&) {
        if (qryVigenciaTarifa->Active() && !qryVigenciaTarifa->IsEmpty()) {
            qryVigenciaTarifa->First();
            dsAdicional->FieldByName("VigenciaTarifa_Data")
                .setText(qryVigenciaTarifa->FieldByName("VigenciaTarifaData").AsString());
        }
    };

    qryVigenciaTarifa->setConnection(dsMestre->Connection());
    qryVigenciaTarifa->setSQL(QStringLiteral("SELECT Id, VigenciaTarifaData FROM VigenciaTarifa\n"
                                             "WHERE PoderConcedente_Id = :PoderConcedente_Id\n"
                                             "ORDER BY VigenciaTarifaData DESC"));
    // The parameter is taken at opening time, so after the line's PoderConcedente changes the
    // query has to be closed and opened again for its dates to follow.
    qryVigenciaTarifa->BeforeOpen = [this](DataSet&) {
        qryVigenciaTarifa->ParamByName("PoderConcedente_Id").setValue(Variant(PoderConcedente_Id()));
    };
    // Timetables depend on the state lines as well, so both storing and deleting one invalidates
    // them, as SalvarLinhaRota and LimparItinerarios do for their own changes.
    const DataSetNotifyEvent horarios = [this](DataSet&) { invalidarHorarios(); };
    dsEstadual->AfterPost = horarios;
    dsEstadual->AfterDelete = horarios;
}

// ---- Route stretches

bool TFCadLinha::LinhaRotaAlterada() const
{
    // The enabled state of the Save button is itself the record of pending changes; there is no
    // separate flag. Whoever enables or disables that button elsewhere also changes what this
    // method answers.
    return navLinhaRotaSalvar->isEnabled();
}

void TFCadLinha::marcarLinhaRotaAlterada(bool Alterada)
{
    navLinhaRotaSalvar->setEnabled(Alterada);
    navLinhaRotaCancelar->setEnabled(Alterada);
}

// Deleting and showing a stretch need a current row. The New button is left alone, because an
// empty list is where the first stretch is added.
void TFCadLinha::atualizarBotoesLinhaRota()
{
    const bool linha = cdsLinhaRota->Active() && !cdsLinhaRota->IsEmpty();
    navLinhaRotaExcluir->setEnabled(linha);
    navLinhaRotaTrecho->setEnabled(linha);
}

// Refills the working list from dsLinhaRota, dropping whatever was pending, and tries to keep the
// user on the same stretch.
void TFCadLinha::CarregarLinhaRota()
{
    DisabledControls quieto(*cdsLinhaRota);
    FCarregandoLinhaRota = true;
    // Also runs when a copy fails halfway. The half-filled row is cancelled while
    // FCarregandoLinhaRota is still on, and afterwards the list counts as unchanged. Being
    // declared after quieto, the guard finishes before the controls are switched on again.
    auto fim = qScopeGuard([this] {
        if (cdsLinhaRota->IsEditing())
            cdsLinhaRota->Cancel();
        FCarregandoLinhaRota = false;
        marcarLinhaRotaAlterada(false);
        atualizarBotoesLinhaRota();
    });
    // The stored Id is remembered and not IdTemp, because the reloaded rows receive new IdTemp
    // values. A stretch that was never saved has a null Id and cannot be found again, so the
    // cursor then goes to the first row.
    const Variant lembrado = cdsLinhaRota->IsEmpty() ? Variant() : cdsLinhaRota->FieldByName("Id").Value();
    cdsLinhaRota->EmptyDataSet();
    if (!dsLinhaRota->Active())
        dsLinhaRota->Open();
    // The loop walks the whole of dsLinhaRota; RestoreCursor puts it back on the row where it was.
    DisabledControls quietoBanco(*dsLinhaRota, DisabledControls::RestoreCursor);
    for (dsLinhaRota->First(); !dsLinhaRota->Eof(); dsLinhaRota->Next()) {
        cdsLinhaRota->Append();
        // IdTemp is not copied: OnNewRecord has already given it at the Append. Values are forced
        // because several of these fields are read-only or just for display.
        for (const char* c : CamposLinhaRota)
            cdsLinhaRota->ForceValue(QLatin1String(c), dsLinhaRota->FieldByName(c).Value());
        cdsLinhaRota->Post();
    }
    if (lembrado.isNullOrUnassigned() || !cdsLinhaRota->Locate(QStringLiteral("Id"), lembrado))
        cdsLinhaRota->First();
}

// Empties the list without leaving it marked as changed. The flag covers any event raised while
// emptying, which would otherwise turn on the Save button and let a save delete the stored
// stretches.
void TFCadLinha::LimparLinhaRota()
{
    FCarregandoLinhaRota = true;
    cdsLinhaRota->EmptyDataSet();
    FCarregandoLinhaRota = false;
    marcarLinhaRotaAlterada(false);
    atualizarBotoesLinhaRota();
}

// Collects the routes already in the list and the point where the last stretch ends, passes both
// to the dialog, and adds the chosen stretch to the working list. Nothing is stored until
// SalvarLinhaRota.
void TFCadLinha::NovaLinhaRota()
{
    QStringList rotas;
    TSeccionamento inicio;
    // An Id of 0 tells the dialog that there is no previous end to start from, which is the case
    // for the first stretch.
    inicio.Id = 0;
    {
        // The inner block ends before the dialog opens, so the grid is live again and back on the
        // user's row while the dialog is up.
        DisabledControls quieto(*cdsLinhaRota, DisabledControls::RestoreCursor);
        for (cdsLinhaRota->First(); !cdsLinhaRota->Eof(); cdsLinhaRota->Next())
            if (!cdsLinhaRota->FieldByName("Rota_Id").IsNull())
                rotas << cdsLinhaRota->FieldByName("Rota_Id").AsString();
        if (!cdsLinhaRota->IsEmpty()) {
            cdsLinhaRota->Last();
            // The list keeps the end as a ComplementoRota id, a point on one given route. The next
            // stretch may run on another route, so the id is translated to the Seccionamento,
            // which is common to both.
            auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
                SELECT Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome
                  FROM ComplementoRota
                  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                 WHERE ComplementoRota.Id = :CompRota_Id)"),
                                 {{"CompRota_Id", cdsLinhaRota->FieldByName("CompRotaFinal_Id").Value()}});
            if (!q->IsEmpty()) {
                inicio.Id = q->FieldByName("Id").AsInteger();
                inicio.Codigo = q->FieldByName("Codigo").AsString();
                inicio.Nome = q->FieldByName("Nome").AsString();
            }
        }
    }
    TTrechoRota trecho;
    // The routes go as one comma-separated text: rows with routes 3 and 8 give '3,8', and an empty
    // list gives an empty text.
    if (!ExecutarTrechoRotaDlg(trecho, inicio, rotas.join(QLatin1Char(','))))
        return;
    // Id stays null, which is how SalvarLinhaRota recognises a new stretch. Posting fires
    // AfterPost, which turns on Save and Cancel.
    try {
        cdsLinhaRota->Append();
        cdsLinhaRota->FieldByName("Linha_Id").setValue(dsMestre->FieldByName("Id").Value());
        cdsLinhaRota->FieldByName("Rota_Id").setAsInteger(trecho.Rota.Id);
        cdsLinhaRota->FieldByName("Rota_Descricao").setAsString(trecho.Rota.Descricao);
        cdsLinhaRota->FieldByName("CompRotaInicial_Id").setAsInteger(trecho.CompRotaInicial.Id);
        cdsLinhaRota->FieldByName("SeccInicial_Nome").setAsString(trecho.CompRotaInicial.Seccionamento.Nome);
        cdsLinhaRota->FieldByName("CompRotaFinal_Id").setAsInteger(trecho.CompRotaFinal.Id);
        cdsLinhaRota->FieldByName("SeccFinal_Nome").setAsString(trecho.CompRotaFinal.Seccionamento.Nome);
        cdsLinhaRota->Post();
    } catch (...) {
        // A failed Post leaves the row in insert mode; cancelling it keeps a half-filled stretch
        // out of the list before the error goes on to the caller.
        if (cdsLinhaRota->IsEditing())
            cdsLinhaRota->Cancel();
        throw;
    }
}

// Removes the current stretch and all that follow it, from the working list alone. The stored rows
// go when the user saves, so Cancel can still bring them back.
void TFCadLinha::ExcluirLinhaRota()
{
    if (cdsLinhaRota->IsEmpty())
        return;
    if (MessageDlgDef(QStringLiteral("Ao excluir este trecho de rota, todos os trechos posteriores\rtambém serão "
                                     "excluídos para manter a integridade dos dados.\r\rDeseja excluir este trecho e "
                                     "todos posteriores?"),
                      mtWarning, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    const int de = cdsLinhaRota->RecNo();
    DisabledControls quieto(*cdsLinhaRota);
    // After each delete the next row moves up into position de, so the same position is deleted
    // until the list is shorter than that. With 5 rows and de at 3, the count goes 5, 4, 3 and the
    // loop stops at 2, leaving the first two stretches.
    while (cdsLinhaRota->RecordCount() >= de) {
        cdsLinhaRota->setRecNo(de);
        cdsLinhaRota->Delete();
    }
}

// Makes the stored stretches equal to the working list, in one transaction: rows missing from the
// list are deleted, those with an id updated and the others inserted. With 10, 11 and 12 stored
// and a list of 10, 12 and a new row, 11 is deleted, 10 and 12 are rewritten and the new row gets
// its id. On failure the list keeps the user's changes so that saving can be tried again.
void TFCadLinha::SalvarLinhaRota()
{
    const int linha = Linha_Id();
    DisabledControls quieto(*cdsLinhaRota, DisabledControls::RestoreCursor);
    try {
        // Declared inside the try block so that, on an error, it is destroyed without a commit
        // before the catch block runs and reads the stored rows again.
        SqlTransaction tx(*dsLinhaRota->Connection());
        if (!dsLinhaRota->Active())
            dsLinhaRota->Open();
        dsLinhaRota->First();
        // Next is called just when the row stays, because after a Delete the cursor is already on
        // the following one; moving on in both cases would skip rows.
        while (!dsLinhaRota->Eof()) {
            // A null result means that the id is not in the list. That reading is sound because
            // IdTemp, the value looked up, is filled in every row by OnNewRecord.
            if (cdsLinhaRota
                    ->Lookup(QStringLiteral("Id"), {dsLinhaRota->FieldByName("Id").Value()}, QStringLiteral("IdTemp"))
                    .isNullOrUnassigned())
                dsLinhaRota->Delete();
            else
                dsLinhaRota->Next();
        }
        // The list is walked in IdTemp order, so new stretches are inserted in the order they have
        // on the line. This matters because dsLinhaRota reads them back ordered by Id.
        for (cdsLinhaRota->First(); !cdsLinhaRota->Eof(); cdsLinhaRota->Next()) {
            const Variant id = cdsLinhaRota->FieldByName("Id").Value();
            if (!id.isNullOrUnassigned() && dsLinhaRota->Locate(QStringLiteral("Id"), id))
                dsLinhaRota->Edit();
            else
                dsLinhaRota->Append();
            // Id is skipped since it is the key of the stored row, known already for an update and
            // given on insert for a new one.
            for (const char* c : CamposLinhaRota)
                if (QLatin1String(c) != QLatin1String("Id"))
                    dsLinhaRota->ForceValue(QLatin1String(c), cdsLinhaRota->FieldByName(c).Value());
            dsLinhaRota->Post();
            if (id.isNullOrUnassigned()) {
                // The list row now stands for the stored stretch.
                FCarregandoLinhaRota = true;
                // Writing the id back makes the next save update this stretch instead of inserting
                // it again. IdTemp, the index field, does not change, so the row keeps its place
                // and the loop can go on from it.
                cdsLinhaRota->Edit();
                cdsLinhaRota->ForceValue(QStringLiteral("Id"), dsLinhaRota->FieldByName("Id").Value());
                cdsLinhaRota->Post();
                FCarregandoLinhaRota = false;
            }
        }
        // Done before the commit and on the same connection, so it works on the stretches just
        // written, and an error in it undoes them too.
        ProcessarKmTempoLinha(*dsLinhaRota->Connection(), linha);
        tx.commit();
    } catch (...) {
        // The error may have come while an id was being written back, with the flag still on. Left
        // on, it would hide the user's later changes from the Save button.
        FCarregandoLinhaRota = false;
        if (cdsLinhaRota->IsEditing())
            cdsLinhaRota->Cancel();
        if (dsLinhaRota->IsEditing())
            dsLinhaRota->Cancel();
        // The stored stretches as they are again; the list of the user's changes stays.
        try {
            // An error in reading the rows again is swallowed here so that the one that made the
            // save fail is the one the user gets.
            dsLinhaRota->ReOpen();
        } catch (...) {
        }
        // Stretches the rolled-back save had given an id are new again.
        {
            FCarregandoLinhaRota = true;
            // Without this, such a row would be inserted at the next save but its new id would not
            // be written back, since that happens just for rows whose Id is null. The list would
            // then go on holding an id that does not exist.
            for (cdsLinhaRota->First(); !cdsLinhaRota->Eof(); cdsLinhaRota->Next())
                if (!cdsLinhaRota->FieldByName("Id").IsNull()
                    && !dsLinhaRota->Locate(QStringLiteral("Id"), cdsLinhaRota->FieldByName("Id").Value())) {
                    cdsLinhaRota->Edit();
                    cdsLinhaRota->ForceValue(QStringLiteral("Id"), Variant());
                    cdsLinhaRota->Post();
                }
            FCarregandoLinhaRota = false;
        }
        throw;
    }
    // Reached just after a successful commit, so a failed save leaves the timetables valid and the
    // list still marked as changed.
    invalidarHorarios();
    marcarLinhaRotaAlterada(false);
    atualizarBotoesLinhaRota();
}

void TFCadLinha::VerificarSalvarLinhaRota()
{
    VerificarSalvarCopia(LinhaRotaAlterada(), [this] { SalvarLinhaRota(); });
}

// Shows the points of the route that lie within the current stretch, in the direction in which the
// line runs it.
void TFCadLinha::ExibirTrechoLinhaRota()
{
    if (cdsLinhaRota->IsEmpty())
        return;
    // LEAST and GREATEST put the two ends in order so that BETWEEN, which includes both, also
    // works for a stretch run backwards. The small SELECTs around the names let the query reuse
    // aliases of its own select list. For a stretch from km 120 to km 40 with a point at 75, the
    // sort keys are -120, -75 and -40, so the rows come out as 120, 75, 40.
    auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT Consulta.* FROM (
          SELECT Seccionamento.Codigo, Seccionamento.Nome, ComplementoRota.KmPercurso,
                 (SELECT KmPercurso FROM ComplementoRota WHERE Id = :CompRotaInicial_Id) AS KmInicialTrecho,
                 (SELECT KmPercurso FROM ComplementoRota WHERE Id = :CompRotaFinal_Id) AS KmFinalTrecho,
                 LEAST((SELECT KmInicialTrecho), (SELECT KmFinalTrecho)) AS KmMenorTrecho,
                 GREATEST((SELECT KmInicialTrecho), (SELECT KmFinalTrecho)) AS KmMaiorTrecho
            FROM ComplementoRota
            JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
           WHERE ComplementoRota.Rota_Id = :Rota_Id
        ) AS Consulta
        WHERE Consulta.KmPercurso BETWEEN Consulta.KmMenorTrecho AND Consulta.KmMaiorTrecho
        -- In the stretch's own direction; the server drops an ORDER BY inside a derived table.
        ORDER BY IF(Consulta.KmInicialTrecho < Consulta.KmFinalTrecho, Consulta.KmPercurso, -Consulta.KmPercurso))"),
                         {{"Rota_Id", cdsLinhaRota->FieldByName("Rota_Id").Value()},
                          {"CompRotaInicial_Id", cdsLinhaRota->FieldByName("CompRotaInicial_Id").Value()},
                          {"CompRotaFinal_Id", cdsLinhaRota->FieldByName("CompRotaFinal_Id").Value()}});
    // The kilometre columns are there for the filter and the sorting, so all fields are hidden
    // first and the two meant for the user are shown again.
    for (const auto& f : q->Fields())
        f->setVisible(false);
    q->FieldByName("Codigo").setVisible(true);
    q->FieldByName("Codigo").setDisplayLabel(QStringLiteral("Código"));
    q->FieldByName("Codigo").setDisplayWidth(8);
    q->FieldByName("Nome").setVisible(true);
    q->FieldByName("Nome").setDisplayLabel(QStringLiteral("Nome"));
    q->FieldByName("Nome").setDisplayWidth(30);
    ConsultaDlg(q.get(), 650, 400, QStringLiteral("Trechos da rota"),
                QStringLiteral("Lista todos os seccionamentos que fazem parte dos trechos da rota informado."));
}

// ---- Itineraries

void TFCadLinha::setAtualizandoItinerario(bool Valor)
{
    FAtualizandoItinerario = Valor;
    if (!Valor) {
        FItinerarioMostrado = 0;
        abrirDetalhesItinerario();
    }
}

// Opens the details of the master's current row, and does nothing when they are already those.
// Mostrado holds the master id they were opened for, with 0 meaning none. At least one detail must
// be passed, since the first is tested without checking the list.
void TFCadLinha::seguirAtual(TKyZDataSet* Mestre, std::initializer_list<TKyZDataSet*> Detalhes, int& Mostrado)
{
    if (!Mestre->Active() || Mestre->IsEmpty()) {
        for (TKyZDataSet* d : Detalhes)
            d->Close();
        Mostrado = 0;
        return;
    }
    const int id = Mestre->FieldByName("Id").AsInteger();
    // The same id can be reported several times, for instance by AfterOpen and AfterScroll, and
    // this saves opening again. The first detail stands for all, as they are opened and closed
    // together.
    if (id == Mostrado && (*Detalhes.begin())->Active())
        return;
    // All are closed before the first is opened, so no detail of the previous itinerary stays open
    // next to one of the new.
    for (TKyZDataSet* d : Detalhes)
        d->Close();
    for (TKyZDataSet* d : Detalhes)
        d->Open();
    Mostrado = id;
}

void TFCadLinha::abrirDetalhesItinerario()
{
    if (!FAtualizandoItinerario)
        seguirAtual(dsItinerario, {dsKmPiso, dsAdicional}, FItinerarioMostrado);
}

// The itinerary dialog opens just when no itinerary lacks the stretches it needs. Otherwise the
// user gets the list of those that do, and has to add the stretches first.
void TFCadLinha::AlterarItinerarios()
{
    auto faltam = ItinerariosSemTrecho(*dsMestre->Connection(), Linha_Id());
    if (!faltam->IsEmpty()) {
        ExibirErroDados(faltam.get(), 525, 350,
                        QStringLiteral("Estão faltando os trechos de rotas necessários para compor os itinerários "
                                       "abaixo. Adicione os trechos que estão faltando para que seja possível alterar "
                                       "os itinerários."));
        return;
    }
    ExecutarItinerarioLinhaDlg(this);
}

// Deletes the manual fares of an itinerary about to be deleted. Permission is tested first, then
// whether there is any fare, so the user is asked just when the answer can have an effect. Each of
// the early returns leaves the fares in place.
void TFCadLinha::ExcluirTarifaManual(int ItinerarioLinha_Id)
{
    if (!DM->ActionList.Permitido("actPermiteExcluirTarifaManualItinerarioLinha"))
        return;
    if (KyScalar(
            *dsMestre->Connection(),
            QStringLiteral("SELECT EXISTS(SELECT 1 FROM TarifaManual WHERE ItinerarioLinha_Id = :ItinerarioLinha_Id)"),
            {{"ItinerarioLinha_Id", ItinerarioLinha_Id}})
            .toInt()
        == 0)
        return;
    if (!ConfirmMsg(
            QStringLiteral("Existem(ns) tarifa manual vinculada ao itinerário\r\nDeseja excluir a tarifa manual?")))
        return;
    SqlTransaction tx(*dsMestre->Connection());
    KyExecSQL(*dsMestre->Connection(),
              QStringLiteral("DELETE FROM TarifaManual WHERE ItinerarioLinha_Id = :ItinerarioLinha_Id"),
              {{"ItinerarioLinha_Id", ItinerarioLinha_Id}});
    tx.commit();
}

// Deletes the line's itineraries that have no kilometres per floor, with a progress window, and
// shows the result by reopening the dataset.
void TFCadLinha::LimparItinerarios()
{
    if (MessageDlgDef(QStringLiteral("Esta operação excluirá todos os itinerários desta linha\rpara os quais não foi "
                                     "definido os dados de km por piso.\r\rDeseja continuar com esta operação?"),
                      mtWarning, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    // A pending edit is finished before the rows are deleted directly in the database, beneath the
    // open dataset.
    dsItinerario->CheckBrowseMode();
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Excluindo itinerários sem km por piso..."));
    progresso.setMax(dsItinerario->RecordCount());
    progresso.setShowCancel(true);
    progresso.Show();
    setAtualizandoItinerario(true);
    // Closes the window and brings back the details on every way out, including an error. It must
    // come after progresso, which it uses, so that it runs before the window is destroyed.
    auto fim = qScopeGuard([this, &progresso] {
        progresso.Close();
        setAtualizandoItinerario(false);
    });
    // The permission is the same for all itineraries, so it is looked up once here and not in each
    // call of the function below.
    const bool permitido = DM->ActionList.Permitido("actPermiteExcluirTarifaManualItinerarioLinha");
    try {
        LimparItinerariosSemPiso(
            *dsMestre->Connection(), Linha_Id(),
            [permitido](int) {
                // The answer decides whether the manual fares of that itinerary may go. Without
                // the permission it is no, and the question is not even shown.
                return permitido
                       && ConfirmMsg(QStringLiteral("Existem(ns) tarifa manual vinculada ao itinerário\r\nDeseja "
                                                    "excluir a tarifa manual?"));
            },
            [&progresso](const QString&, int pos, int max) {
                // The maximum now comes from the deletion itself and replaces the record count set
                // before. The bar moves in single steps until it reaches pos: from 3 to 5 takes
                // two, and a pos already reached takes none.
                progresso.setMax(max);
                while (progresso.Position() < pos)
                    progresso.StepIt(true);
                progresso.Update(true);
            });
    } catch (...) {
        // The dataset is read again on an error too, so that the grid shows what is stored and not
        // the rows from before the attempt.
        dsItinerario->ReOpen();
        throw;
    }
    dsItinerario->ReOpen();
    dsItinerario->First();
    invalidarHorarios();
}

void TFCadLinha::AdicionarKmPiso()
{
    if (!ConfirmMsg(QStringLiteral("Deseja incluir o piso e km automático?")))
        return;
    // With a column selected in the floor grid, the action goes on just from TipoPiso_Id. With
    // none selected it goes on as well.
    if (grdKmPiso->SelectedField()
        && grdKmPiso->SelectedField()->FieldName().compare(QLatin1String("TipoPiso_Id"), Qt::CaseInsensitive) != 0)
        return;
    TPisoPoderConcedente piso;
    // Closing the search without a choice ends the action. The function called next is the global
    // one: inside this class the bare name would mean this method, hence the leading colons.
    if (!GetBusca().PisoPoderConcedente(piso, PoderConcedente_Id()))
        return;
    ::AdicionarKmPiso(*dsMestre->Connection(), Linha_Id(), piso.Id);
    // The floors were added directly in the database and the current itinerary keeps its id, so
    // following it normally would find nothing new. Turning the flag on and off clears
    // FItinerarioMostrado and makes the details open again, once.
    setAtualizandoItinerario(true);
    dsItinerario->RefreshAll();
    setAtualizandoItinerario(false);
}

void TFCadLinha::CopiarAdicionais()
{
    ExecutarGerarAdicionaisLinhaDlg(this);
}

void TFCadLinha::grdKmPisoEditButtonClick()
{
    if (!colunaSelecionada(grdKmPiso, "TipoPiso_Id"))
        return;
    TPisoPoderConcedente p;
    if (!GetBusca().PisoPoderConcedente(p, PoderConcedente_Id()))
        return;
    // Editing begins after the choice, so giving up the search leaves the record untouched. The
    // three fields are forced together, the same ones that typing a floor type fills, without a
    // second query because the search was already limited to the line's PoderConcedente.
    dsKmPiso->EnsureEditing();
    dsKmPiso->ForceValue(QStringLiteral("PisoPoderConcedente_Id"), Variant(p.Id));
    dsKmPiso->ForceValue(QStringLiteral("TipoPiso_Id"), Variant(p.TipoPiso_Id));
    dsKmPiso->ForceValue(QStringLiteral("TipoPiso_Descricao"), Variant(p.TipoPiso_Descricao));
}

void TFCadLinha::grdAdicionalEditButtonClick()
{
    if (!colunaSelecionada(grdAdicional, "Tipo_Id"))
        return;
    TTipoAdicionalTarifa t;
    // The search leaves out the types marked Seguro and the ids 4 and 5, so those are not offered
    // by the button.
    if (!GetBusca().TipoAdicionalTarifa(
            t, true, QStringLiteral("NOT TipoAdicionalTarifa.Seguro  AND TipoAdicionalTarifa.Id NOT IN (4, 5)")))
        return;
    // As with the floors, the record goes into editing just when there is a type to put in it. The
    // description goes in with the id because it comes from a join and would otherwise still show
    // the previous type.
    dsAdicional->EnsureEditing();
    dsAdicional->ForceValue(QStringLiteral("Tipo_Id"), Variant(t.Id));
    dsAdicional->ForceValue(QStringLiteral("Tipo_Descricao"), Variant(t.Descricao));
}
