// The schedule registry's stops page: the stops in route order with their km and times, the
// periods and boarding details of the current stop, and the km and times valid on a date.

#include "DataModule.h"
#include "Exception.h"
#include "Horarios.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "VigenciasHorario.h"
#include "uCadHorario.h"
#include "uConsKmTempo.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uHorarioItemDlg.h"
#include "uHorarioUnidadeEmbarque.h"
#include "uLayoutPagina.h"
#include "KyConnect.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QStyle>

#include <algorithm>
#include <deque>

namespace {

} // namespace

// Builds the page in dependency order: the two datasets, the layout that binds to them, the extra
// navigator buttons, the periods helper FVigenciaItem and last the keyboard shortcuts. Columns,
// SQL and dataset events are left to PrepararItem, which uses dsHorarioItem and FVigenciaItem at
// once, so this method has to run before it.
void TFCadHorario::CriarPaginaItem()
{
    dsHorarioItem = CriarDetalhe("HorarioItem", dtsHorarioItem, QStringLiteral("Horario_Id"));
    dsHorarioItemDetalhe = CriarDetalhe("HorarioItemDetalhe", dtsHorarioItemDetalhe, QStringLiteral("HorarioItem_Id"));
    // The periods hang from the current stop: their HorarioItem_Id is matched against the Id of
    // the row in dtsHorarioItem. Without these two settings the lower grid would not follow the
    // stop selected in the upper one.
    dsHorarioItemDetalhe->setMasterSource(dtsHorarioItem);
    dsHorarioItemDetalhe->setMasterFields(QStringLiteral("Id"));
    TKywwDBNavigator* navItem = nullptr;
    TKywwDBNavigator* navItemDetalhe = nullptr;
    // clang-format off
    pagItem = MontarPagina(this, {.Name = "pagItem", .Title = "Seccionamentos",
        .Subtitle = "Seccionamentos atendidos pelo horário.", .Source = dtsHorarioItem,
        .Rows = {{.Kind = ckNavigator, .Name = "navItem", .Buttons = {nbsDelete, nbsRefresh}, .Into = &navItem},
                 {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
                 {.Kind = ckGroup, .Name = "grpItemDetalhe", .Caption = "Vigências", .Rows = {
                     {.Kind = ckNavigator, .Name = "navItemDetalhe",
                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh}, .Source = dtsHorarioItemDetalhe,
                      .Into = &navItemDetalhe},
                     {.Kind = ckGrid, .Name = "grdItemDetalhe", .Lines = 6, .Source = dtsHorarioItemDetalhe,
                      .Into = &grdItemDetalhe}}}}});
    // clang-format on
    grdItem->setReadOnly(true);

    navItemAlterar = BotaoNavegador(navItem, {.Name = "navItemAlterar",
                                              .Caption = "Alterar",
                                              .Icon = QStyle::SP_FileDialogDetailedView,
                                              .BeforeRefresh = true,
                                              .OnClick = [this] { navItemAlterarClick(); }});
    // Puts Alterar just before Delete. The button is taken out of the layout first, so that
    // Delete's index is read without it: with Delete, Alterar, Refresh, the removal leaves Delete
    // at 0, and inserting at 0 gives Alterar, Delete, Refresh. With another kind of layout or no
    // Delete button, Alterar stays where BotaoNavegador put it.
    if (auto* caixa = qobject_cast<QBoxLayout*>(navItem->layout()); caixa && navItem->Button(nbsDelete)) {
        caixa->removeWidget(navItemAlterar);
        caixa->insertWidget(caixa->indexOf(navItem->Button(nbsDelete)), navItemAlterar);
    }
    navItemKmTempo = BotaoNavegador(navItem, {.Name = "navItemKmTempo",
                                              .Caption = "Km/tempo",
                                              .Icon = QStyle::SP_FileDialogContentsView,
                                              .BeforeRefresh = true,
                                              .OnClick = [this] { navItemKmTempoClick(); }});
    navItemSimular = BotaoNavegador(navItem, {.Name = "navItemSimular",
                                              .Caption = "Simular viagem",
                                              .Icon = QStyle::SP_MediaPlay,
                                              .BeforeRefresh = true,
                                              .OnClick = [this] { SimularViagem(); }});
    navItemUnidadeEmbarque = BotaoNavegador(navItem, {.Name = "navItemUnidadeEmbarque",
                                                      .Caption = "Unidades de embarque",
                                                      .Icon = QStyle::SP_DirHomeIcon,
                                                      .BeforeRefresh = true,
                                                      .OnClick = [this] {
                                                          // Boarding units belong to a stop, so the click does
                                                          // nothing while the stops dataset is closed or has
                                                          // no row to take the stop from.
                                                          if (dsHorarioItem->Active() && !dsHorarioItem->IsEmpty())
                                                              AbrirHorarioUnidadeEmbarque(this);
                                                      }});
    // The handlers behind these two buttons call Obter() on TServicosViagem without asking
    // Registrado(), so both buttons are tied to that service here. CarregarKmTempo is not started
    // by a button and does ask.
    VincularServico<TServicosViagem>(static_cast<QAbstractButton*>(navItemSimular));
    VincularServico<TServicosViagem>(static_cast<QAbstractButton*>(navItemKmTempo));

    // The helper gets the owning stop's id through a callback instead of a value, so it is worked
    // out when needed and follows the cursor. 0 stands for no current stop, whether the dataset is
    // closed or empty.
    FVigenciaItem = new TVigenciaHorario(
        MembroHorarioItemDetalhe, dsHorarioItemDetalhe,
        [this] {
            return dsHorarioItem->Active() && !dsHorarioItem->IsEmpty()
                       ? dsHorarioItem->FieldByName(QStringLiteral("Id")).AsInteger()
                       : 0;
        },
        [this] { return Confirmado(); }, this);
    // Editing a period goes through the page's own dialog, because the stop's periods carry
    // boarding and crew fields that PrepararItem adds to the description.
    FVigenciaItem->Editor = [this] { AbrirHorarioItemDetalhe(this); };
    // Completar and Limpar both hand over the stops dataset, not the periods one: the helper
    // already holds the periods dataset from its constructor and needs the stops to work from.
    navItemDetalheCompletar =
        BotaoNavegador(navItemDetalhe, {.Name = "navItemDetalheCompletar",
                                        .Caption = "Completar",
                                        .Icon = QStyle::SP_FileDialogNewFolder,
                                        .Hint = "Completar vigências",
                                        .BeforeRefresh = true,
                                        .OnClick = [this] { FVigenciaItem->CompletarClick(*dsHorarioItem, true); }});
    navItemDetalheLimpar =
        BotaoNavegador(navItemDetalhe, {.Name = "navItemDetalheLimpar",
                                        .Caption = "Limpar",
                                        .Icon = QStyle::SP_TrashIcon,
                                        .BeforeRefresh = true,
                                        .OnClick = [this] { FVigenciaItem->LimparClick(*dsHorarioItem, false); }});
    FVigenciaItem->Ligar(grdItemDetalhe, navItemDetalhe);
    if (TKywwNavButton* novo = navItemDetalhe->Button(nbsInsert))
        novo->setCaption(QStringLiteral("Novo"));

    // Setting Key to 0 marks the key as handled, so the grid does not act on it as well. This
    // navigator was built without an insert button, so Insert opens the same dialog as Alterar,
    // wrapped in KyGuarded because no button click stands in between. Ctrl+Delete presses the
    // navigator's button and so takes the same path as the mouse. navItem is a local pointer and
    // must be captured by value, since the handler outlives this method.
    grdItem->OnKeyDown = [this, navItem](TDBGrid&, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            KyGuarded([this] { navItemAlterarClick(); });
        } else if (Key == Qt::Key_Delete && Shift.testFlag(Qt::ControlModifier)) {
            Key = 0;
            navItem->Button(nbsDelete)->click();
        }
    };
    // Unlike the stops grid, this navigator has an insert button, so both shortcuts simply press
    // buttons and nothing here needs the form itself.
    grdItemDetalhe->OnKeyDown = [navItemDetalhe](TDBGrid&, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            navItemDetalhe->Button(nbsInsert)->click();
        } else if (Key == Qt::Key_Delete && Shift.testFlag(Qt::ControlModifier)) {
            Key = 0;
            navItemDetalhe->Button(nbsDelete)->click();
        }
    };
}

// Describes both datasets and hooks up their events. The km and time columns have no SQL origin:
// BeforeOpen fills FKmTempo through CarregarKmTempo, and OnCalcFields then copies the matching
// entry into each row. A new km or time column therefore needs both a field definition and a line
// in OnCalcFields.
void TFCadHorario::PrepararItem()
{
    TEvento& evento = GetEvento();
    const auto km = [](const char* nome, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = nome,
                               .DataType = ftFloat,
                               .DisplayFormat = "#,##0.0",
                               .DisplayLabel = rotulo,
                               .DisplayWidth = 7,
                               .Flags = ffCalc | ffReadOnly};
    };
    // Times are whole minutes, turned into text only for display by MinutoGetText. The bound
    // handler keeps a pointer to the TEvento object, so that object has to live as long as the
    // dataset that uses it.
    const auto tempo = [&evento](const char* nome, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = nome,
                               .DataType = ftInteger,
                               .DisplayLabel = rotulo,
                               .DisplayWidth = 6,
                               .Flags = ffCalc | ffReadOnly,
                               .OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento)};
    };
    // clang-format off
    dsHorarioItem->setIdField(QStringLiteral("Id"));
    // The inner joins also decide which stops appear: a stop needs a LinhaKmTempo row for the
    // schedule's line, route and direction, and the schedule needs at least one HorarioKmTempo
    // set. The subquery keeps only the set with the highest Id, so with sets 4 and 7 a stop is
    // joined to 7 alone and is not listed twice. The values of that set are a left join, so a stop
    // without them still shows. Route order comes from LinhaKmTempo.KmPercurso, not from the
    // calculated column of the same name.
    dsHorarioItem->Metadata().Describe({.TableName = "HorarioItem",
        .Joins = "JOIN Horario ON Horario.Id = HorarioItem.Horario_Id "
                 "JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id "
                 "JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id "
                 "JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                 " AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id "
                 "JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
                 " AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido "
                 "JOIN HorarioKmTempo ON HorarioKmTempo.Id ="
                 " (SELECT MAX(Ultimo.Id) FROM HorarioKmTempo AS Ultimo WHERE Ultimo.Horario_Id = HorarioItem.Horario_Id) "
                 "LEFT JOIN HorarioKmTempoItem ON HorarioKmTempoItem.HorarioKmTempo_Id = HorarioKmTempo.Id"
                 " AND HorarioKmTempoItem.HorarioItem_Id = HorarioItem.Id",
        .Order = "LinhaKmTempo.KmPercurso"}, {
        {.FieldName = "Id", .Origin = "HorarioItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioItem.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "ComplementoRota_Id", .Origin = "HorarioItem.ComplementoRota_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
        km("KmPercurso", "Km percurso"), km("KmDesvioChegada", "Km chegada"), km("KmDesvioSaida", "Km saída"),
        km("KmTotal", "Km total"),
        tempo("TempoPercurso", "Tempo percurso"), tempo("TempoDesvioChegada", "Tempo chegada"),
        tempo("TempoDesvioSaida", "Tempo saída"), tempo("TempoTotal", "Tempo total"),
    });
    // clang-format on
    dsHorarioItem->BeforeOpen = [this](DataSet&) { CarregarKmTempo(); };
    // Runs row by row and only searches the list loaded before the open, so showing the grid costs
    // no service call per stop. The link is ComplementoRota_Id, which is why that hidden field has
    // to stay in the description.
    dsHorarioItem->OnCalcFields = [this](DataSet&) {
        const int complemento = dsHorarioItem->FieldByName(QStringLiteral("ComplementoRota_Id")).AsInteger();
        const auto item = std::find_if(FKmTempo.begin(), FKmTempo.end(), [complemento](const TKmTempoParada& p) {
            return p.ComplementoRota_Id == complemento;
        });
        // A stop without an entry keeps its km and time columns unset, which differs from showing
        // a zero. The same happens to all rows when CarregarKmTempo left the list empty.
        if (item == FKmTempo.end())
            return;
        const auto km = [this](const char* campo, double valor) {
            dsHorarioItem->FieldByName(QLatin1String(campo)).setAsFloat(valor);
        };
        const auto tempo = [this](const char* campo, int valor) {
            dsHorarioItem->FieldByName(QLatin1String(campo)).setAsInteger(valor);
        };
        km("KmPercurso", item->KmPercurso);
        km("KmDesvioChegada", item->KmDesvioChegada);
        km("KmDesvioSaida", item->KmDesvioSaida);
        km("KmTotal", item->KmTotal);
        tempo("TempoPercurso", item->TempoPercurso);
        tempo("TempoDesvioChegada", item->TempoDesvioChegada);
        tempo("TempoDesvioSaida", item->TempoDesvioSaida);
        tempo("TempoTotal", item->TempoTotal);
    };
    // Horario_Id is hidden from the user but written on insert, so the link to the schedule has to
    // be filled in here.
    dsHorarioItem->OnNewRecord = [this](DataSet&) {
        dsHorarioItem->FieldByName(QStringLiteral("Horario_Id")).setAsInteger(HorarioAtual());
    };
    // The stop goes with its periods and its values in every km/time set, in the delete's
    // transaction; boarding units follow it by their foreign key.
    dsHorarioItem->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Inserts and edits pass straight through. For a delete the dependents go first, while the
        // stop's row and its Id are still there to read.
        if (kind != ukDelete)
            return;
        ExcluirDependentesParada(*dsHorarioItem->Connection(),
                                 dsHorarioItem->FieldByName(QStringLiteral("Id")).AsInteger());
    };
    // Only deletes are handled here. A Tag of 1 on the stops dataset silences the hook, so code
    // that sets it takes over the decision about the schedule cache, and it must put the Tag back
    // for later deletes to count.
    dsHorarioItem->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete && dsHorarioItem->Tag != 1 && Confirmado())
            DM->InvalidarHorarioCache();
    };
    // After a delete the cursor rests on a neighbouring row. Its Id is kept, the rows are read
    // again and the cursor goes back to it: if deleting stop 12 leaves the cursor on 15, the
    // refreshed grid stands on 15 again. An empty dataset gives an unassigned value and no search.
    // While controls are disabled the whole step is skipped, so a loop of deletes does not reread
    // the stops once per row.
    dsHorarioItem->AfterDelete = [this](DataSet&) {
        if (dsHorarioItem->ControlsDisabled())
            return;
        const Variant atual = dsHorarioItem->IsEmpty() ? Variant() : dsHorarioItem->FieldByName("Id").Value();
        dsHorarioItem->RefreshAll();
        if (!atual.isNullOrUnassigned())
            dsHorarioItem->Locate(QStringLiteral("Id"), atual);
    };

    // Adds the stop's own columns to the periods that the helper manages. The three yes/no fields
    // are stored as integers, with BooleanGetText and BooleanSetText converting in each direction.
    // They are required, and the default of 0 lets a new period be posted without touching them.
    FVigenciaItem->Descrever({
        {.FieldName = "PortaoEmbarque",
         .Origin = "HorarioItemDetalhe.PortaoEmbarque",
         .DataType = ftString,
         .Size = 20,
         .DisplayLabel = "Portão",
         .DisplayWidth = 10,
         .Flags = ffInsert | ffModify | ffHistory},
        {.FieldName = "PlataformaEmbarque",
         .Origin = "HorarioItemDetalhe.PlataformaEmbarque",
         .DataType = ftString,
         .Size = 20,
         .DisplayLabel = "Plataforma",
         .DisplayWidth = 10,
         .Flags = ffInsert | ffModify | ffHistory},
        {.FieldName = "TrocaMotorista",
         .Origin = "HorarioItemDetalhe.TrocaMotorista",
         .DataType = ftInteger,
         .Alignment = faCenter,
         .DisplayLabel = "Troca motorista",
         .DisplayWidth = 8,
         .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "TrocaCobrador",
         .Origin = "HorarioItemDetalhe.TrocaCobrador",
         .DataType = ftInteger,
         .Alignment = faCenter,
         .DisplayLabel = "Troca cobrador",
         .DisplayWidth = 8,
         .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "IntervaloMotorista",
         .Origin = "HorarioItemDetalhe.IntervaloMotorista",
         .DataType = ftInteger,
         .Alignment = faCenter,
         .DisplayLabel = "Intervalo motorista",
         .DisplayWidth = 8,
         .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
    });
    // The AfterOpen handler already in place is copied before being replaced and is called at the
    // end of the new one. Assigning without this copy would lose it. The test before the call
    // covers the case where none was set.
    const auto abrir = dsHorarioItemDetalhe->AfterOpen;
    dsHorarioItemDetalhe->AfterOpen = [this, abrir](DataSet& d) {
        // The TrocaCobrador column shows only for a schedule whose Intermediario is not zero. The
        // choice is made when the periods open, so a later change to the schedule shows up at the
        // next open.
        const bool intermediario =
            dsMestre->Active() && dsMestre->FieldByName(QStringLiteral("Intermediario")).AsInteger() != 0;
        dsHorarioItemDetalhe->FieldByName(QStringLiteral("TrocaCobrador")).setVisible(intermediario);
        if (abrir)
            abrir(d);
    };
}

// Loads the km and times that OnCalcFields reads, once for each opening of the stops. The list is
// cleared before any test, so with no current schedule or no registered service the columns stay
// unset instead of showing the previous schedule's figures.
void TFCadHorario::CarregarKmTempo()
{
    FKmTempo.clear();
    const int horario = HorarioAtual();
    if (horario > 0 && TServico<TServicosViagem>::Registrado())
        FKmTempo = TServico<TServicosViagem>::Obter().KmTempoHorario(*dsMestre->Connection(), horario);
}

// Serves both the Alterar button and the Insert key, so the test for a current schedule sits here
// and covers both callers.
void TFCadHorario::navItemAlterarClick()
{
    if (HorarioAtual() <= 0)
        return;
    AbrirHorarioItem(this);
}

// Shows the km and times valid on a chosen date. The stops' codes and names come from SQL, the
// figures from the service, and the two are matched in memory by ComplementoRota_Id. FKmTempo is
// left alone, because it serves the grid and was loaded without a date.
void TFCadHorario::navItemKmTempoClick()
{
    // The date goes in as the dialog's initial value and comes back as the user's choice.
    // Cancelling ends the method before any query runs.
    TDateTime data = TDateTime::today();
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Km e tempo"), QStringLiteral("Data de saída"), data))
        return;
    const int horario = HorarioAtual();
    SqlConnection& c = *dsMestre->Connection();
    auto paradas =
        KyOpenQuery(c,
                    QStringLiteral("SELECT HorarioItem.ComplementoRota_Id, Seccionamento.Codigo,"
                                   " Seccionamento.Nome FROM HorarioItem"
                                   " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
                                   " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                   " WHERE HorarioItem.Horario_Id = :Horario_Id"),
                    {{"Horario_Id", horario}});
    if (paradas->Eof())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    const std::vector<TKmTempoParada> itens = TServico<TServicosViagem>::Obter().KmTempoHorarioData(c, horario, data);
    TKyClientDataSet tabela;
    tabela.Criar({{"Codigo", ftString, 4},
                  {"Nome", ftString, 30},
                  {"KmPercurso", ftFloat},
                  {"KmDesvioChegada", ftFloat},
                  {"KmParada", ftFloat},
                  {"KmDesvioSaida", ftFloat},
                  {"TempoPercurso", ftInteger},
                  {"TempoDesvioChegada", ftInteger},
                  {"TempoParada", ftInteger},
                  {"TempoDesvioSaida", ftInteger}});
    for (; !paradas->Eof(); paradas->Next()) {
        const int complemento = paradas->FieldAt(0).AsInteger();
        const auto item = std::find_if(itens.begin(), itens.end(), [complemento](const TKmTempoParada& p) {
            return p.ComplementoRota_Id == complemento;
        });
        // A stop for which the service returns nothing on that date is left out of the table, not
        // listed with zeros.
        if (item == itens.end())
            continue;
        tabela.Append();
        tabela.FieldByName("Codigo").setAsString(paradas->FieldAt(1).AsString());
        tabela.FieldByName("Nome").setAsString(paradas->FieldAt(2).AsString());
        tabela.FieldByName("KmPercurso").setAsFloat(item->KmPercurso);
        tabela.FieldByName("KmDesvioChegada").setAsFloat(item->KmDesvioChegada);
        tabela.FieldByName("KmParada").setAsFloat(item->KmParada);
        tabela.FieldByName("KmDesvioSaida").setAsFloat(item->KmDesvioSaida);
        tabela.FieldByName("TempoPercurso").setAsInteger(item->TempoPercurso);
        tabela.FieldByName("TempoDesvioChegada").setAsInteger(item->TempoDesvioChegada);
        tabela.FieldByName("TempoParada").setAsInteger(item->TempoParada);
        tabela.FieldByName("TempoDesvioSaida").setAsInteger(item->TempoDesvioSaida);
        tabela.Post();
    }
    // The query has no ORDER BY, so route order comes from this index on KmPercurso. First()
    // follows because the appends leave the cursor on the last row added.
    tabela.setIndexFieldNames(QStringLiteral("KmPercurso"));
    tabela.First();
    ExecutarConsKmTempo(tabela, QStringLiteral("Os dados abaixo são válidos para viagem iniciada na data de saída"
                                               " especificada."));
}

// Simulates one trip in local times. It finds the reference stop whose clock the departure time is
// in, takes that stop's offset off to get standard time, places each stop on that scale by its
// travel minutes, and then adds each stop's own offset for arrival and for departure.
// VerificarSalvar comes first because the queries read the stored schedule, not edits still
// pending on the form.
void TFCadHorario::SimularViagem()
{
    VerificarSalvar();
    const int horario = HorarioAtual();
    if (horario <= 0)
        return;
    TDateTime data = TDateTime::today();
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Simular viagem"), QStringLiteral("Data de saída"), data))
        return;
    SqlConnection& c = *dsMestre->Connection();
    // Whole minutes on a clock without daylight saving of its own.
    const QTime hora = dsMestre->FieldByName(QStringLiteral("HoraSaida")).AsDateTime().toQDateTime().time();
    const QDateTime saida(data.toQDateTime().date(), QTime(hora.hour(), hora.minute()), Qt::UTC);
    const auto momento = [](const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    // Picks the stop whose local clock HoraSaida refers to. When the schedule names a reference,
    // all rows yield that same id and the order does not matter; otherwise the lowest KmPercurso
    // in the schedule's direction wins, which is the first stop of the route.
    const int referencia =
        KyScalar(c,
                 QStringLiteral("SELECT Seccionamento.Id FROM Horario"
                                " JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id"
                                " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
                                " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                                " JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
                                " AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id"
                                " JOIN Seccionamento ON Seccionamento.Id ="
                                " IFNULL(Horario.Seccionamento_Id_Referencia, ComplementoRota.Seccionamento_Id)"
                                " WHERE HorarioItem.Horario_Id = :Horario_Id AND LinhaKmTempo.Sentido = Horario.Sentido"
                                " ORDER BY LinhaKmTempo.KmPercurso LIMIT 1"),
                 {{"Horario_Id", horario}})
            .toInt();
    // The daylight-saving period taken is the one of the locality that holds the moment; a
    // locality keeps one period a year.
    const int fusoReferencia =
        KyScalar(c,
                 QStringLiteral("SELECT IFNULL(Localidade.FusoHorario, 0) + IFNULL(HorarioVerao.DiferencaFuso, 0)"
                                " FROM Seccionamento JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                " LEFT JOIN (HorarioVeraoLocalidade JOIN HorarioVerao"
                                " ON HorarioVerao.Id = HorarioVeraoLocalidade.HorarioVerao_Id)"
                                " ON HorarioVeraoLocalidade.Localidade_Id = Localidade.Id"
                                " AND :DataHoraSaida - INTERVAL IFNULL(Localidade.FusoHorario, 0) MINUTE"
                                " - INTERVAL HorarioVerao.DiferencaFuso MINUTE"
                                " BETWEEN TIMESTAMP(HorarioVerao.DataInicial, HorarioVerao.HoraInicial)"
                                " AND TIMESTAMP(HorarioVerao.DataFinal, HorarioVerao.HoraFinal)"
                                " WHERE Seccionamento.Id = :SeccRef_Id LIMIT 1"),
                 {{"DataHoraSaida", momento(saida)}, {"SeccRef_Id", referencia}})
            .toInt();
    // Keeps the stops with a period that covers the departure date and has no VigenciaCancel row.
    // Both ends are inclusive and a null end is open: a period ending on the 20th still counts for
    // a departure on the 20th. The departure date is used for the whole trip, even for stops
    // reached after midnight. The order by km matters later, where each section's time is taken
    // from the stop before it.
    auto paradas = KyOpenQuery(
        c,
        QStringLiteral("SELECT HorarioItem.ComplementoRota_Id, Seccionamento.Codigo, Seccionamento.Nome,"
                       " Seccionamento.Id FROM Horario"
                       " JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id"
                       " JOIN HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id"
                       " JOIN Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id"
                       " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
                       " JOIN LinhaKmTempo ON LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id"
                       " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                       " AND ItinerarioLinhaRota.Id = LinhaKmTempo.ItinerarioLinhaRota_Id"
                       " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                       " WHERE Horario.Id = :Horario_Id AND LinhaKmTempo.Sentido = Horario.Sentido"
                       " AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= :DataSaida)"
                       " AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= :DataSaida)"
                       " AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)"
                       " ORDER BY LinhaKmTempo.KmPercurso"),
        {{"Horario_Id", horario}, {"DataSaida", saida.date().toString(Qt::ISODate)}});
    if (paradas->Eof())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    const std::vector<TKmTempoParada> itens = TServico<TServicosViagem>::Obter().KmTempoHorarioData(c, horario, data);
    // One lookup serves two keys: the member pointer chooses whether the id is compared with
    // Seccionamento_Id or ComplementoRota_Id. The result points into itens, so that vector must
    // stay unchanged and alive while linhas holds such pointers.
    const auto item = [&itens](auto campo, int id) {
        const auto i =
            std::find_if(itens.begin(), itens.end(), [&](const TKmTempoParada& p) { return p.*campo == id; });
        return i == itens.end() ? nullptr : &*i;
    };
    const TKmTempoParada* ref = item(&TKmTempoParada::Seccionamento_Id, referencia);
    // Minutes from the start of the trip until the reference stop is left, its waiting time
    // included, because the schedule's time is a departure. If the service has no entry for that
    // stop, 0 makes the time count from the start of the trip.
    const int minutos = ref ? ref->TempoTotal + ref->TempoParada : 0;

    // The standard arrival and departure of every stop with an engine item, then every offset at
    // its moment in one statement.
    struct TLinha {
        QString Codigo, Nome;
        int Secc;
        // Never null in a stored row, since stops without an entry are skipped while linhas is
        // filled; the final loop relies on this and does not test it.
        const TKmTempoParada* Item;
        QDateTime Chegada, Saida;
    };
    std::vector<TLinha> linhas;
    for (; !paradas->Eof(); paradas->Next()) {
        const TKmTempoParada* i = item(&TKmTempoParada::ComplementoRota_Id, paradas->FieldAt(0).AsInteger());
        if (!i)
            continue;
        // Example: departure 08:00, reference offset 60, minutos 10, and a stop with TempoTotal
        // 130 and TempoParada 15. 130 - 10 - 60 gives 60, so arrival is 09:00 standard and
        // departure 09:15; a local offset of 60 later shows 10:00 and 10:15. For the reference
        // stop itself the sum leaves minus its waiting time, so its departure falls exactly on the
        // time entered. Stops before it get earlier times.
        const QDateTime chegada = saida.addSecs(qint64(i->TempoTotal - minutos - fusoReferencia) * 60);
        linhas.push_back({paradas->FieldAt(1).AsString(), paradas->FieldAt(2).AsString(),
                          paradas->FieldAt(3).AsInteger(), i, chegada, chegada.addSecs(qint64(i->TempoParada) * 60)});
    }
    // Besides telling the user, this protects the next statement: with no rows the UNION ALL would
    // be empty and the derived table would not be valid SQL.
    if (linhas.empty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // The parameter names are made at run time and passed on as char pointers, so something has to
    // own their bytes. A deque does not move its earlier elements when it grows at the end, and it
    // lives until the method returns, after the query has run.
    std::deque<QByteArray> nomes;
    SqlBinds binds;
    QStringList momentos;
    // Each stop asks twice, since daylight saving may start or end while the vehicle waits there.
    // Even numbers are arrivals and odd ones departures: n = 5 is the departure of linhas[2],
    // bound as S5 and M5. arg() replaces all the %1 marks in the text with the same number.
    for (std::size_t n = 0; n < linhas.size() * 2; ++n) {
        const TLinha& l = linhas[n / 2];
        nomes.push_back("S" + QByteArray::number(qulonglong(n)));
        binds.push_back({nomes.back().constData(), l.Secc});
        nomes.push_back("M" + QByteArray::number(qulonglong(n)));
        binds.push_back({nomes.back().constData(), momento(n % 2 ? l.Saida : l.Chegada)});
        momentos << QStringLiteral("SELECT %1 AS N, :S%1 AS Secc, CAST(:M%1 AS DATETIME) AS Momento").arg(n);
    }
    // Momento is already in standard time, so it is compared with the period limits directly,
    // while the reference query first had to subtract the offsets from a local time. MAX with the
    // GROUP BY gives one row per request, and IFNULL turns no daylight saving into 0.
    auto fusos = KyOpenQuery(
        c,
        QStringLiteral("SELECT Pedido.N, IFNULL(Localidade.FusoHorario, 0) + IFNULL(MAX(HorarioVerao.DiferencaFuso), 0)"
                       " FROM (%1) AS Pedido"
                       " JOIN Seccionamento ON Seccionamento.Id = Pedido.Secc"
                       " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                       " LEFT JOIN (HorarioVeraoLocalidade JOIN HorarioVerao"
                       " ON HorarioVerao.Id = HorarioVeraoLocalidade.HorarioVerao_Id)"
                       " ON HorarioVeraoLocalidade.Localidade_Id = Localidade.Id"
                       " AND Pedido.Momento BETWEEN TIMESTAMP(HorarioVerao.DataInicial, HorarioVerao.HoraInicial)"
                       " AND TIMESTAMP(HorarioVerao.DataFinal, HorarioVerao.HoraFinal)"
                       " GROUP BY Pedido.N, Localidade.FusoHorario ORDER BY Pedido.N")
            .arg(momentos.join(QStringLiteral(" UNION ALL "))),
        binds);
    // Results are stored by the returned N, not by row position, so a request that the joins leave
    // without a row keeps offset 0 and does not shift the others.
    std::vector<int> fuso(linhas.size() * 2, 0);
    for (; !fusos->Eof(); fusos->Next())
        fuso[std::size_t(fusos->FieldAt(0).AsInteger())] = fusos->FieldAt(1).AsInteger();

    TKyClientDataSet tabela;
    tabela.Criar({{"Codigo", ftString, 4, "Código", 5},
                  {"Nome", ftString, 30, "Nome", 25},
                  {"TempoPercurso", ftInteger, 0, "Percurso", 6},
                  {"TempoPercursoTrecho", ftInteger, 0, "Percurso trecho", 6},
                  {"TempoDesvioChegada", ftInteger, 0, "Desvio cheg.", 6},
                  {"DataHoraChegada", ftDateTime, 0, "Data/hora cheg.", 12},
                  {"TempoParada", ftInteger, 0, "Parada", 6},
                  {"DataHoraSaida", ftDateTime, 0, "Data/hora saída", 12},
                  {"TempoDesvioSaida", ftInteger, 0, "Desvio saída", 6}});
    TEvento& evento = GetEvento();
    for (const char* m :
         {"TempoPercurso", "TempoPercursoTrecho", "TempoDesvioChegada", "TempoParada", "TempoDesvioSaida"})
        tabela.FieldByName(m).OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
    // The day is part of the format because a trip may pass midnight, and the window title gives
    // only the departure date.
    for (const char* d : {"DataHoraChegada", "DataHoraSaida"})
        tabela.FieldByName(d).setDisplayFormat(QStringLiteral("dd/mm  hh:nn"));
    // -1 means no stop has been listed yet, which 0 could not express because a first stop may
    // have a travel time of 0. Travel times of 0, 45 and 110 give sections of 0, 45 and 65. The
    // previous stop is the previous one listed, so the time to a skipped stop is counted in the
    // next section.
    int anterior = -1;
    for (std::size_t n = 0; n < linhas.size(); ++n) {
        const TLinha& l = linhas[n];
        // Moves from standard to local time, in minutes, with slot 2n for the arrival and 2n + 1
        // for the departure. If daylight saving starts during a stop, the two offsets differ and
        // the displayed gap is not equal to TempoParada.
        const QDateTime chegada = l.Chegada.addSecs(qint64(fuso[2 * n]) * 60);
        const QDateTime partida = l.Saida.addSecs(qint64(fuso[2 * n + 1]) * 60);
        tabela.Append();
        tabela.FieldByName("Codigo").setAsString(l.Codigo);
        tabela.FieldByName("Nome").setAsString(l.Nome);
        tabela.FieldByName("TempoPercurso").setAsInteger(l.Item->TempoPercurso);
        tabela.FieldByName("TempoPercursoTrecho")
            .setAsInteger(anterior < 0 ? l.Item->TempoPercurso : l.Item->TempoPercurso - anterior);
        tabela.FieldByName("TempoDesvioChegada").setAsInteger(l.Item->TempoDesvioChegada);
        // The value is rebuilt from its calendar parts, so the local time just computed is stored
        // as it reads. The QDateTime is only marked as UTC to carry the sums, and a time zone
        // conversion here would shift it again.
        tabela.FieldByName("DataHoraChegada")
            .setAsDateTime(TDateTime::fromDateTime(chegada.date().year(), chegada.date().month(), chegada.date().day(),
                                                   chegada.time().hour(), chegada.time().minute()));
        tabela.FieldByName("TempoParada").setAsInteger(l.Item->TempoParada);
        tabela.FieldByName("DataHoraSaida")
            .setAsDateTime(TDateTime::fromDateTime(partida.date().year(), partida.date().month(), partida.date().day(),
                                                   partida.time().hour(), partida.time().minute()));
        tabela.FieldByName("TempoDesvioSaida").setAsInteger(l.Item->TempoDesvioSaida);
        tabela.Post();
        anterior = l.Item->TempoPercurso;
    }
    // The rows were appended in route order and need no index, but the cursor has to return from
    // the last one before the table is shown.
    tabela.First();
    ConsultaDlg(&tabela, 750, 500,
                QStringLiteral("Simulação de viagem em ") + saida.date().toString(QStringLiteral("dd/MM/yyyy")),
                QStringLiteral("Seccionamentos, datas, horas e tempos para viagem na data especificada."));
}
