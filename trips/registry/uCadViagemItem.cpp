// The trip registry's stops page: the trip's stops in route order with their times and options,
// the choice of stops, the bulk deletion, the schedule's times restored or adjusted by hand, and
// the arrival and departure of every stop in its own local time.

#include "CarroTransito.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "SqlTransaction.h"
#include "uAtualizarViagem.h"
#include "TrechosTemposViagem.h"
#include "uCadViagem.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uTempoViagemDlg.h"
#include "uViagemItemDlg.h"
#include "KyConnect.h"

#include <QBoxLayout>
#include <QStyle>

// Builds the stops grid with its buttons and describes the dataset behind it. The buttons reach
// their click handlers through KyGuarded, and the handlers act on the trip that ViagemAtual()
// returns or on the selected row. All of them share dsItem, whose Tag switches between single and
// bulk work: 1 lets inserts through and silences the notice to the schedule cache after each row,
// so bulk code must reset it and tell the cache itself. CriarPaginaItem has to run before
// PrepararItem, which configures the dataset created here.
void TFCadViagem::CriarPaginaItem()
{
    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("Viagem_Id"));
    // MontarPagina fills this pointer through .Into, so the page must be mounted before
    // BotaoNavegador can add buttons to the navigator.
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    pagItem = MontarPagina(this, {.Name = "pagItem", .Title = "Seccionamentos",
        .Subtitle = "Seccionamentos que compõem o itinerário da viagem.", .Source = dtsItem,
        .Rows = {{.Kind = ckNavigator, .Name = "navItem", .Buttons = {}, .Into = &nav},
                 {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}}});
    // clang-format on
    grdItem->setReadOnly(true);
    grdItem->setToolTip(QStringLiteral("Pressione SHIFT+F3 para localizar"));
    navItemNovo = BotaoNavegador(nav, {.Name = "navItemNovo",
                                       .Caption = "Novo",
                                       .Icon = QStyle::SP_FileIcon,
                                       .BeforeRefresh = true,
                                       .OnClick = [this] { KyGuarded([this] { navItemNovoClick(); }); }});
    navItemExcluir = BotaoNavegador(nav, {.Name = "navItemExcluir",
                                          .Caption = "Excluir",
                                          .Icon = QStyle::SP_TrashIcon,
                                          .Hint = "Excluir registro corrente",
                                          .BeforeRefresh = true,
                                          .OnClick = [this] { KyGuarded([this] { navItemExcluirClick(); }); }});
    navItemRestaurar = BotaoNavegador(nav, {.Name = "navItemRestaurar",
                                            .Caption = "Restaurar tempos",
                                            .Icon = QStyle::SP_BrowserReload,
                                            .Hint = "Restaurar os tempos \r\npadrões da viagem",
                                            .BeforeRefresh = true,
                                            .OnClick = [this] { KyGuarded([this] { navItemRestaurarClick(); }); }});
    navItemAjustar = BotaoNavegador(nav, {.Name = "navItemAjustar",
                                          .Caption = "Ajustar tempos",
                                          .Icon = QStyle::SP_FileDialogDetailedView,
                                          .Hint = "Ajustar manualmente\r\nos tempos da viagem",
                                          .BeforeRefresh = true,
                                          .OnClick = [this] { KyGuarded([this] { navItemAjustarClick(); }); }});
    navItemDataHora = BotaoNavegador(nav, {.Name = "navItemDataHora",
                                           .Caption = "Data e hora",
                                           .Icon = QStyle::SP_FileDialogContentsView,
                                           .BeforeRefresh = true,
                                           .OnClick = [this] { KyGuarded([this] { navItemDataHoraClick(); }); }});
    navItemOpcoes = BotaoNavegador(nav, {.Name = "navItemOpcoes",
                                         .Caption = "Opções do seccionamento",
                                         .Icon = QStyle::SP_FileDialogInfoView,
                                         .BeforeRefresh = true,
                                         .OnClick = [this] { KyGuarded([this] { navItemOpcoesClick(); }); }});

    // Insert does the same as the "Novo" button. Setting Key to 0 marks the keystroke as handled,
    // so the grid does not act on it too.
    grdItem->OnKeyDown = [this](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            KyGuarded([this] { navItemNovoClick(); });
        }
    };
    // The grid is read-only, so a double click leads to the options dialog instead of a cell
    // editor.
    grdItem->OnDblClick = [this](TDBGrid&) { KyGuarded([this] { navItemOpcoesClick(); }); };
    // Inactive stops are written in red. The value is read for the row being painted, not for the
    // current record, and a negative DrawnRow has no stop behind it.
    grdItem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && dsItem->ViewValue(g.DrawnRow(), dsItem->FieldByName(QStringLiteral("Ativa"))).toInt() == 0)
            fonte = QColor(Qt::red);
    };
}

// Describes the columns and joins of dsItem and hangs the rules for inserting, deleting and
// updating on its events, so they hold whichever handler or dialog changes a row.
void TFCadViagem::PrepararItem()
{
    TEvento& evento = GetEvento();
    // Marks the columns of ViagemItem that can be changed; those taken from the joined tables
    // carry ffReadOnly instead.
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
    // Adds the yes/no text handlers to a column stored as an integer. The definition comes in by
    // value and goes back changed, so it can wrap a braced literal in the list below. The handlers
    // keep a pointer to evento, which must therefore outlive the dataset.
    const auto simNao = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento);
        return d;
    };
    // Does the same for columns holding minutes: the stored value stays an integer and only its
    // text form goes through TEvento.
    const auto minutos = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento);
        return d;
    };
    // In the description below, LinhaKmTempo is joined with a LEFT JOIN so that a stop with no
    // entry for this line, route and direction still appears, with a null KmPercurso. TempoTotal
    // then orders the stops whose distance is equal or null. The other joins are inner, so a stop
    // needs its trip, schedule, route complement and section to be listed.
    dsItem->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsItem->Metadata().Describe({.TableName = "ViagemItem",
        .Joins = "JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id "
                 "JOIN Horario ON Horario.Id = Viagem.Horario_Id "
                 "JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id "
                 "JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id "
                 "LEFT JOIN (ItinerarioLinhaRota JOIN LinhaKmTempo"
                 " ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id)"
                 " ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id"
                 " AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido",
        .Order = "LinhaKmTempo.KmPercurso, ViagemItem.TempoTotal"}, {
        {.FieldName = "Id", .Origin = "ViagemItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Viagem_Id", .Origin = "ViagemItem.Viagem_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHistory | ffHide | ffReadOnly},
        {.FieldName = "ComplementoRota_Id", .Origin = "ViagemItem.ComplementoRota_Id", .DataType = ftInteger,
         .Flags = escrito | ffHide | ffReadOnly},
        {.FieldName = "Seccionamento_Id", .Origin = "Seccionamento.Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
        minutos({.FieldName = "TempoTotal", .Origin = "ViagemItem.TempoTotal", .DataType = ftInteger,
                 .DisplayLabel = "Tempo total", .DisplayWidth = 6, .DefaultValue = 0, .Flags = escrito}),
        minutos({.FieldName = "TempoParada", .Origin = "ViagemItem.TempoParada", .DataType = ftInteger,
                 .DisplayLabel = "Tempo parada", .DisplayWidth = 5, .DefaultValue = 0, .Flags = escrito}),
        simNao({.FieldName = "Ativa", .Origin = "ViagemItem.Ativa", .DataType = ftInteger, .DisplayLabel = "Ativa?",
                .DisplayWidth = 5, .DefaultValue = 1, .Flags = escrito | ffRequired}),
        {.FieldName = "PortaoEmbarque", .Origin = "ViagemItem.PortaoEmbarque", .DataType = ftString,
         .DisplayLabel = "Portão", .DisplayWidth = 5, .Flags = escrito},
        {.FieldName = "PlataformaEmbarque", .Origin = "ViagemItem.PlataformaEmbarque", .DataType = ftString,
         .DisplayLabel = "Plataforma", .DisplayWidth = 8, .Flags = escrito},
        simNao({.FieldName = "TrocaMotorista", .Origin = "ViagemItem.TrocaMotorista", .DataType = ftInteger,
                .DisplayLabel = "Troca motorista", .DisplayWidth = 10, .DefaultValue = 0, .Flags = escrito | ffRequired}),
        simNao({.FieldName = "TrocaCobrador", .Origin = "ViagemItem.TrocaCobrador", .DataType = ftInteger,
                .DisplayLabel = "Troca cobrador", .DisplayWidth = 10, .DefaultValue = 0, .Flags = escrito | ffRequired}),
        simNao({.FieldName = "IntervaloMotorista", .Origin = "ViagemItem.IntervaloMotorista", .DataType = ftInteger,
                .DisplayLabel = "Intervalo motorista", .DisplayWidth = 10, .DefaultValue = 0,
                .Flags = escrito | ffRequired}),
        {.FieldName = "Seccionamento_KmPercurso", .Origin = "LinhaKmTempo.KmPercurso", .DataType = ftFloat,
         .Flags = ffReadOnly | ffHide},
    });
    // clang-format on
    // Stops are never typed into the grid: only a bulk change (Tag 1) inserts them.
    dsItem->BeforeInsert = [this](DataSet&) {
        // EAbort is the silent exception: it cancels the insertion without showing an error.
        if (dsItem->Tag != 1)
            throw EAbort();
    };
    // A confirmed trip gives up a stop only to a user with the right; an unconfirmed one asks for
    // no right here. The event also fires for each row of a bulk deletion, so a refusal there
    // stops the whole run.
    dsItem->BeforeDelete = [this](DataSet&) {
        if (Confirmado() && !DM->ActionList.Permitido("actPodeExcluirViagemItem"))
            RaiseError(QStringLiteral("Este registro já foi confirmado."));
    };
    // Inside the delete's transaction: a stop keeps its vehicle-in-transit entry.
    dsItem->BeforeUpdate = [this](DataSet&, TUpdateKind Kind) {
        // Only deletions are checked. Passing the dataset's own connection makes the check part of
        // the same transaction, where it sees the rows already deleted but not yet committed.
        if (Kind == ukDelete)
            VerificarExclusaoParadas(*dsItem->Connection(), ViagemAtual(), dsItem->FieldByName("Id").AsInteger());
    };
    // A single change to a confirmed trip reaches the cache at once. Under Tag 1 the bulk
    // operation does it at its end, so deleting seven stops costs one invalidation and not seven.
    dsItem->AfterUpdate = [this](DataSet&, TUpdateKind) {
        if (dsItem->Tag != 1 && Confirmado())
            DM->InvalidarHorarioCache();
    };
    // Opening, closing and deleting can each change whether there is a stop to act on, so all
    // three call AtualizarEdicao.
    const auto edicao = [this](DataSet&) { AtualizarEdicao(); };
    dsItem->AfterOpen = edicao;
    dsItem->AfterDelete = edicao;
    dsItem->AfterClose = edicao;
}

// Opens the dialog that chooses the trip's stops. ViagemAtual() gives 0 when there is no current
// trip, and then nothing happens.
void TFCadViagem::navItemNovoClick()
{
    if (ViagemAtual() == 0)
        return;
    ExecutarViagemItemDlg(this);
}

// Asks how far the deletion should reach and leaves the work to ExcluirItens; cancelling the
// question deletes nothing.
void TFCadViagem::navItemExcluirClick()
{
    if (!dsItem->Active() || dsItem->IsEmpty())
        return;
    int modo = 0;
    // The position of the chosen caption becomes the Modo of ExcluirItens: 0 for the selected
    // stop, 1 upwards, 2 downwards. Reordering the captions would change what is deleted.
    if (!TKyRadioDlg::ClassExecute(MsgDlgCaption(mtWarning),
                                   {QStringLiteral("Excluir o item selecionado"),
                                    QStringLiteral("Excluir tudo para cima"),
                                    QStringLiteral("Excluir tudo para baixo")},
                                   modo))
        return;
    ExcluirItens(modo);
}

// Deletes the selected stop, or it and everything above (Modo 1) or below (Modo 2), in one
// transaction: either all of those stops go or none does.
void TFCadViagem::ExcluirItens(int Modo)
{
    if (!dsItem->Active() || dsItem->IsEmpty())
        return;
    // Both numbers are taken before the first deletion, because RecNo and RecordCount change as
    // rows disappear.
    const int posicao = dsItem->RecNo();
    const int total = dsItem->RecordCount();
    // The selected stop counts in both directions. With 10 stops and the fourth selected, Modo 1
    // deletes 4 rows, Modo 2 deletes 10 - 4 + 1 = 7, and any other value deletes 1.
    const int vezes = Modo == 1 ? posicao : Modo == 2 ? total - posicao + 1 : 1;
    dsItem->DisableControls();
    dsItem->Tag = 1;
    // Runs on every way out, exceptions included. Otherwise a failed deletion would leave Tag at
    // 1, with inserts allowed and the cache notice silent, and the grid's controls disabled.
    const auto fim = qScopeGuard([this] {
        dsItem->Tag = 0;
        dsItem->EnableControls();
        AtualizarEdicao();
    });
    try {
        SqlTransaction tx(*dsItem->Connection());
        // Upwards the stop above takes the turn; downwards the one below moves into the place.
        for (int i = 0; i < vezes; ++i) {
            // The position is set again on each turn, so the loop does not depend on where Delete
            // leaves the cursor. Starting at 4, upwards visits 4, 3, 2 and 1, while downwards
            // stays at 4 for all 7 turns.
            dsItem->setRecNo(Modo == 1 ? posicao - i : posicao);
            dsItem->Delete();
        }
        tx.commit();
    } catch (...) {
        // The dataset may already have dropped rows that the database still has, so it is read
        // again. A failure of that refresh is swallowed, so that the throw below passes on the
        // original error.
        try {
            dsItem->RefreshAll();
        } catch (...) {
        }
        throw;
    }
    // Reached only after the commit, and needed because Tag 1 kept AfterUpdate from telling the
    // cache.
    if (Confirmado())
        DM->InvalidarHorarioCache();
}

// Puts the trip's default times back after a confirmation. With no current trip the question is
// not even asked.
void TFCadViagem::navItemRestaurarClick()
{
    const int id = ViagemAtual();
    if (id == 0 || !ConfirmMsg(QStringLiteral("Deseja restaurar os tempos padrões da viagem?")))
        return;
    TAtualizarViagem::ClassAtualizarTempo({id}, true);
    // The times are written without going through dsItem, so its rows are stale and its
    // AfterUpdate has not run; the refresh and the cache notice have to be made here.
    if (dsItem->Active())
        dsItem->RefreshAll();
    if (Confirmado())
        DM->InvalidarHorarioCache();
}

// Opens the manual adjustment of times on data that has just been read again.
void TFCadViagem::navItemAjustarClick()
{
    const int id = ViagemAtual();
    if (id == 0)
        return;
    // The trip's record is reloaded first, then its stops, then the times are verified, so that
    // the dialog does not start from rows changed elsewhere since the page was opened.
    dsMestre->RefreshRecord();
    if (!dsItem->Active())
        dsItem->Open();
    dsItem->RefreshAll();
    ClassVerificarTempo(id);
    ExecutarTempoViagemDlg(this);
}

// Shows the arrival and departure times in a query dialog.
void TFCadViagem::navItemDataHoraClick()
{
    const int id = ViagemAtual();
    if (id == 0)
        return;
    // q keeps ownership of the query and releases it when the handler ends; ConsultaDlg only
    // borrows the pointer and must be done with it when it returns.
    auto q = AbrirTrechosTemposViagem(*dsMestre->Connection(), id);
    ConsultaDlg(q.get(), 670, 520, QStringLiteral("Viagem"),
                QStringLiteral("Data e hora de chegada e saída aos seccionamentos."));
}

// Opens the options of the selected stop, from the button or a double click on the grid; an empty
// or closed list is ignored.
void TFCadViagem::navItemOpcoesClick()
{
    if (!dsItem->Active() || dsItem->IsEmpty())
        return;
    // The row enters edit state before the dialog opens, so the dialog finds dsItem already
    // editing. This handler itself neither posts nor cancels.
    dsItem->Edit();
    ExecutarViagemItemDetalheDlg(this);
}
