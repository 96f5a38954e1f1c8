// The schedule registry's km/time sets page: the named sets of per-stop km and time values, each
// valid in periods that never share a day with another set's, and their copy.

#include "DataModule.h"
#include "Formats.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "VigenciasHorario.h"
#include "uCadHorario.h"
#include "uHorarioKmTempoItem.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QStyle>

// Creates the two detail datasets, has MontarPagina lay out the page around them, then adds the
// buttons, the menu and the period helper. PrepararKmTempo works on the datasets and on
// FVigenciaKmTempo made here, so it can only run after this method.
void TFCadHorario::CriarPaginaKmTempo()
{
    dsHorarioKmTempo = CriarDetalhe("HorarioKmTempo", dtsHorarioKmTempo, QStringLiteral("Horario_Id"));
    dsHorarioKmTempoVigencia =
        CriarDetalhe("HorarioKmTempoVigencia", dtsHorarioKmTempoVigencia, QStringLiteral("HorarioKmTempo_Id"));
    // The periods hang from the current set and not from the schedule: HorarioKmTempo_Id follows
    // the Id of the row in dtsHorarioKmTempo, so moving through the upper grid changes the periods
    // listed below it.
    dsHorarioKmTempoVigencia->setMasterSource(dtsHorarioKmTempo);
    dsHorarioKmTempoVigencia->setMasterFields(QStringLiteral("Id"));
    // MontarPagina fills both pointers through .Into, so the code that adds buttons or binds keys
    // has to stay after that call.
    TKywwDBNavigator* nav = nullptr;
    TKywwDBNavigator* navVigencia = nullptr;
    // clang-format off
    pagKmTempo = MontarPagina(this, {.Name = "pagKmTempo", .Title = "Km e tempos",
        .Subtitle = "Ajustes de distâncias e tempos do horário.", .Source = dtsHorarioKmTempo,
        .Rows = {{.Kind = ckNavigator, .Name = "navKmTempo",
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &nav},
                 {.Kind = ckGrid, .Name = "grdKmTempo", .Into = &grdKmTempo},
                 {.Kind = ckGroup, .Name = "grpKmTempoVigencia", .Caption = "Vigências", .Rows = {
                     {.Kind = ckNavigator, .Name = "navKmTempoVigencia",
                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh}, .Source = dtsHorarioKmTempoVigencia,
                      .Into = &navVigencia},
                     {.Kind = ckGrid, .Name = "grdKmTempoVigencia", .Lines = 6,
                      .Source = dtsHorarioKmTempoVigencia, .Into = &grdKmTempoVigencia}}}}});
    // clang-format on
    navKmTempoClonar = nav->AddButton(QStringLiteral("navKmTempoClonar"), QStringLiteral("Clonar"),
                                      style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    navKmTempoClonar->setToolTip(QStringLiteral("Clonar o registro selecionado"));
    // Moves Clonar from where AddButton put it to just in front of Delete. It leaves the layout
    // first, so that the index of Delete is read without it, and insertWidget at that index pushes
    // Delete one place on. With no box layout or no Delete button it stays where it was.
    if (auto* caixa = qobject_cast<QBoxLayout*>(nav->layout()); caixa && nav->Button(nbsDelete)) {
        caixa->removeWidget(navKmTempoClonar);
        caixa->insertWidget(caixa->indexOf(nav->Button(nbsDelete)), navKmTempoClonar);
    }
    navKmTempoClonar->OnClick = [this](QObject*) { navKmTempoClonarClick(); };
    navKmTempoAjustar = nav->AddButton(QStringLiteral("navKmTempoAjustar"), QStringLiteral("Ajustar"),
                                       style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navKmTempoAjustar->OnClick = [this](QObject*) { navKmTempoAjustarClick(); };
    navKmTempoSimular = nav->AddButton(QStringLiteral("navKmTempoSimular"), QStringLiteral("Simular viagem"),
                                       style()->standardIcon(QStyle::SP_MediaPlay));
    navKmTempoSimular->OnClick = [this](QObject*) { SimularViagem(); };
    VincularServico<TServicosViagem>(static_cast<QAbstractButton*>(navKmTempoSimular));
    // The page's menu; its shortcuts act anywhere on the page.
    popKmTempo = new QMenu(this);
    popKmTempo->setObjectName(QStringLiteral("popKmTempo"));
    // Builds one menu entry. The action is added to the page as well as to the menu because a
    // WidgetWithChildrenShortcut fires only while the focus is inside a widget that holds the
    // action; in the popup alone, F5 and F6 would not work from the grids.
    const auto item = [this](const char* nome, const char* texto, Qt::Key tecla, std::function<void()> acao) {
        QAction* a = popKmTempo->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(QKeySequence(tecla));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        pagKmTempo->addAction(a);
        KyConnect(a, &QAction::triggered, this, [acao] { acao(); });
        return a;
    };
    mniKmTempoAjustar =
        item("mniKmTempoAjustar", "Ajustar km e tempos", Qt::Key_F5, [this] { navKmTempoAjustarClick(); });
    mniKmTempoSimular = item("mniKmTempoSimular", "Simular viagem", Qt::Key_F6, [this] { SimularViagem(); });
    // The helper asks for a key and this entry has none: Qt::Key_unknown fills the argument and
    // the empty sequence set right below takes the shortcut off again.
    mniKmTempoAtualizarViagens = item("mniKmTempoAtualizarViagens", "Atualizar tempos das viagens", Qt::Key_unknown,
                                      [this] { mniKmTempoAtualizarViagensClick(); });
    mniKmTempoAtualizarViagens->setShortcut(QKeySequence());
    VincularServico<TExibirConsViagem>(mniKmTempoAtualizarViagens);
    navKmTempoMenu = nav->AddButton(QStringLiteral("navKmTempoMenu"), QStringLiteral("Menu"),
                                    style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
    // Opens the menu under the button with their right edges aligned. geometry() is in the
    // parent's coordinates, so the parent does the mapping to the screen. A button at x 200, 80
    // wide, has its right edge at 280; a menu 150 wide then opens at 130.
    navKmTempoMenu->OnClick = [this](QObject*) {
        QWidget* pai = navKmTempoMenu->parentWidget();
        const QRect r = navKmTempoMenu->geometry();
        const QPoint canto = pai->mapToGlobal(QPoint(r.x() + r.width(), r.y() + r.height()));
        popKmTempo->popup(canto - QPoint(popKmTempo->sizeHint().width(), 0));
    };
    // Clonar and Ajustar need a current set. Only the two buttons are switched here, not the menu
    // entry or its F5, which is why navKmTempoAjustarClick tests for a row again.
    const auto botoes = [this] {
        const bool atual = dsHorarioKmTempo->Active() && !dsHorarioKmTempo->IsEmpty();
        navKmTempoClonar->setEnabled(atual);
        navKmTempoAjustar->setEnabled(atual);
    };
    connect(dtsHorarioKmTempo, &DataSource::stateChange, this, botoes);
    connect(dtsHorarioKmTempo, &DataSource::dataChange, this, botoes);
    // The signals only report later changes, so the first state is set by hand.
    botoes();

    // The id handed over is the schedule's, not the set's, whereas the restrictions page hands
    // over the restriction's own Id. Both values come through callbacks, read when the helper
    // asks, so they follow the schedule on screen.
    FVigenciaKmTempo = new TVigenciaHorario(
        MembroHorarioKmTempoVigencia, dsHorarioKmTempoVigencia, [this] { return HorarioAtual(); },
        [this] { return Confirmado(); }, this);
    FVigenciaKmTempo->Ligar(grdKmTempoVigencia, navVigencia);
    // Insert and Ctrl+Delete press the navigator's own buttons, so keyboard and mouse take one
    // path. Key is zeroed to mark it as handled. Delete without Ctrl is left untouched.
    grdKmTempoVigencia->OnKeyDown = [navVigencia](TDBGrid&, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            navVigencia->Button(nbsInsert)->click();
        } else if (Key == Qt::Key_Delete && Shift.testFlag(Qt::ControlModifier)) {
            Key = 0;
            navVigencia->Button(nbsDelete)->click();
        }
    };
}

// Describes the set's fields and hooks the dataset's events: the first two prepare a new row,
// BeforeUpdate looks after the cache and the child rows. The clone goes through the same hooks
// because it also appends to this dataset.
void TFCadHorario::PrepararKmTempo()
{
    // clang-format off
    dsHorarioKmTempo->setIdField(QStringLiteral("Id"));
    dsHorarioKmTempo->Metadata().Describe({.TableName = "HorarioKmTempo", .Order = "HorarioKmTempo.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioKmTempo.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioKmTempo.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Descricao", .Origin = "HorarioKmTempo.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 100, .Flags = ffInsert | ffModify | ffRequired},
    });
    // clang-format on
    const auto primeiro = std::make_shared<bool>(false);
    // Whether this is the schedule's first set must be asked before the new row exists, so the
    // answer is kept here for OnNewRecord. With no sets the flag is true and the row starts with
    // the default description; with one or more it starts without it. The shared pointer keeps the
    // flag alive as long as the handlers.
    dsHorarioKmTempo->BeforeInsert = [this, primeiro](DataSet&) { *primeiro = dsHorarioKmTempo->IsEmpty(); };
    dsHorarioKmTempo->OnNewRecord = [this, primeiro](DataSet&) {
        // Horario_Id is hidden from the user, so a new row gets its schedule here and nowhere else
        // on this page.
        dsHorarioKmTempo->FieldByName(QStringLiteral("Horario_Id")).setAsInteger(HorarioAtual());
        if (*primeiro)
            dsHorarioKmTempo->FieldByName(QStringLiteral("Descricao"))
                .setAsString(QStringLiteral("Km e tempos padrão do horário"));
    };
    // A set goes with its stop values and its periods, in the delete's transaction.
    dsHorarioKmTempo->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Comes before the delete test so that inserts and edits drop the cached schedules too.
        // Nothing is dropped while the schedule is unconfirmed or the dataset's Tag is 1.
        if (dsHorarioKmTempo->Tag != 1 && Confirmado())
            DM->InvalidarHorarioCache();
        if (kind != ukDelete)
            return;
        SqlConnection& c = *dsHorarioKmTempo->Connection();
        const int id = dsHorarioKmTempo->FieldByName(QStringLiteral("Id")).AsInteger();
        // Stop values and periods go before the set's own row, so none is left pointing at a set
        // that no longer exists.
        KyExecSQL(c, QStringLiteral("DELETE FROM HorarioKmTempoItem WHERE HorarioKmTempo_Id = :Id"), {{"Id", id}});
        ExcluirVigenciasDono(c, MembroHorarioKmTempoVigencia, id);
    };
    FVigenciaKmTempo->Descrever();
}

// Copies the current set by appending a row through the dataset and then copying its stop values
// inside the database. The periods are not copied: two sets may not share a day, so the copy
// starts without any.
void TFCadHorario::navKmTempoClonarClick()
{
    VerificarSalvar();
    if (!dsHorarioKmTempo->Active() || dsHorarioKmTempo->IsEmpty())
        return;
    if (!ConfirmMsg(QStringLiteral("Deseja clonar este registro?")))
        return;
    TKyZDataSet& ds = *dsHorarioKmTempo;
    // Id and description are read now because Append moves the dataset to the new row, where they
    // would no longer be the original's.
    const Variant atual = ds.FieldByName(QStringLiteral("Id")).Value();
    const QString descricao = ds.FieldByName(QStringLiteral("Descricao")).AsString();
    try {
        SqlTransaction tx(*ds.Connection());
        ds.Append();
        ds.FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("Cópia de ") + descricao);
        // The set must be stored before its items, since they are inserted under its Id. If set 12
        // has 30 items and the copy becomes 47, the statement below writes 30 rows with
        // HorarioKmTempo_Id 47 and the same HorarioItem_Id values.
        ds.Post();
        KyExecSQL(*ds.Connection(),
                  QStringLiteral("INSERT INTO HorarioKmTempoItem (HorarioKmTempo_Id, TempoDesvioChegada,"
                                 " TempoDesvioSaida, KmDesvioChegada, KmDesvioSaida, KmParada, TempoParada,"
                                 " TempoPercurso, HorarioItem_Id) SELECT :Clone_Id, TempoDesvioChegada,"
                                 " TempoDesvioSaida, KmDesvioChegada, KmDesvioSaida, KmParada, TempoParada,"
                                 " TempoPercurso, HorarioItem_Id FROM HorarioKmTempoItem"
                                 " WHERE HorarioKmTempo_Id = :Atual_Id"),
                  {{"Clone_Id", ds.FieldByName(QStringLiteral("Id")).AsInteger()}, {"Atual_Id", atual}});
        tx.commit();
    } catch (...) {
        // By now tx has been destroyed, as it lives inside the try block. A row still being edited
        // is cancelled, the refresh brings back what the database really holds, and the cursor
        // returns to the original set before the error goes on to the caller.
        if (ds.IsEditing())
            ds.Cancel();
        ds.RefreshAll();
        ds.Locate(QStringLiteral("Id"), atual);
        throw;
    }
}

void TFCadHorario::mniKmTempoAtualizarViagensClick()
{
    VerificarSalvar();
    // The service is checked before Obter is called on it, and a schedule id of 0 means there is
    // no schedule to show trips for.
    if (!TServico<TExibirConsViagem>::Registrado() || HorarioAtual() == 0)
        return;
    // The search comes from the schedule's master record, not from the selected set. The departure
    // time goes as its display text and the date is always today's.
    TServico<TExibirConsViagem>::Obter().Abrir(dsMestre->FieldByName(QStringLiteral("Linha_Codigo")).AsString(),
                                               dsMestre->FieldByName(QStringLiteral("HoraSaida")).DisplayText(),
                                               dsMestre->FieldByName(QStringLiteral("Sentido")).AsString(),
                                               QStringLiteral("Normal"), DateToStr(TDateTime::today()), QString());
}

// Reached from the button, the menu and F5, so it makes its own test for a current set.
void TFCadHorario::navKmTempoAjustarClick()
{
    VerificarSalvar();
    if (!dsHorarioKmTempo->Active() || dsHorarioKmTempo->IsEmpty())
        return;
    AbrirHorarioKmTempoItem(this);
}
