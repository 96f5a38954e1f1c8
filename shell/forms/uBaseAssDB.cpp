/*
 * Runs a registry screen around one master dataset, with its data source, a navigator bar and a
 * popup menu of commands. The constructor builds and wires them, and the menu commands then work
 * on dsMestre through Filtrar, Ordenar and RecordCount. State changes, deletes and cancels of the
 * master come back through three handlers that first decide which pages are enabled and then
 * refresh the wizard's buttons. Keyboard shortcuts trigger the same menu items as the mouse, but
 * only on the first page. Pending edits are settled through VerificarSalvar before the form closes
 * or shows another selection.
 */
#include "uBaseAssDB.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDBGrid.h"
#include "KyFilterDlg.h"
#include "KyMemoDlg.h"
#include "KyMessages.h"
#include "KyOrderDlg.h"
#include "SqlConnection.h"
#include "KyZDataSet.h"
#include "uAbridores.h"
#include "uConfigLocal.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The picture of the navigator's menu button: three bars in the text colour (the style's own
// menu picture is the toolkit's logo).
QIcon iconeMenu(const QPalette& paleta)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the bars are drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Each bar is 12 wide and 2 high: they fill rows 3-4, 7-8 and 11-12 of the 16.
    for (int y : {3, 7, 11})
        p.fillRect(QRect(2, y, 12, 2), paleta.color(QPalette::WindowText));
    p.end();
    return QIcon(pm);
}

// One row of the navigator table. The name is read as Latin-1 but caption and hint as UTF-8, so
// accented letters belong only in the last two.
struct NavigatorButton {
    TKywwNavButtonStyle style;
    const char* name;
    const char* caption;
    const char* hint;
};

// The constructor pairs these rows by position with its list of navMestre... members. A row added,
// removed or moved here needs the same change there, or buttons land in the wrong members.
const NavigatorButton MasterButtons[] = {
    {nbsFirst, "navMestrePrimeiro", "Primeiro", "Ir para o primeiro registro"},
    {nbsPrior, "navMestreAnterior", "Anterior", "Ir para o registro anterior"},
    {nbsNext, "navMestreProximo", "Próximo", "Ir para o próximo registro"},
    {nbsLast, "navMestreUltimo", "Último", "Ir para o último registro"},
    {nbsInsert, "navMestreNovo", "Novo", "Inserir um novo registro"},
    {nbsEdit, "navMestreAlterar", "Alterar", "Editar registro corrente"},
    {nbsCancel, "navMestreCancelar", "Cancelar", "Cancelar as alterações feitas no registro corrente"},
    {nbsDelete, "navMestreExcluir", "Excluir", "Excluir registro corrente"},
    {nbsPost, "navMestreSalvar", "Salvar", "Gravar alterações no registro corrente"},
    {nbsRefresh, "navMestreAtualizar", "Atualizar", "Atualizar o conteúdo do dataset"},
};

// The menu item of the shortcut, in the menu or its submenus.
QAction* itemOfShortCut(const QMenu* menu, const QKeySequence& shortCut)
{
    // Depth first: a submenu's items are tried before the entry that opens it, and the first match
    // wins. Items without a shortcut never match. Disabled items are returned too, so the caller
    // has to test for them.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            if (QAction* inner = itemOfShortCut(a->menu(), shortCut))
                return inner;
        if (!a->shortcut().isEmpty() && a->shortcut() == shortCut)
            return a;
    }
    return nullptr;
}

} // namespace

TFBaseAssDB::TFBaseAssDB(QWidget* AOwner) : TFBaseAss(AOwner)
{
    pagMestre->header()->setShowDivider(false);
    layMestre = new QVBoxLayout(pagMestre);
    layMestre->setContentsMargins(0, 0, 0, 0);
    layMestre->setSpacing(0);

    dsMestre = new TKyZDataSet(this);
    dsMestre->setObjectName(QStringLiteral("dsMestre"));
    // Without a data module the dataset gets no connection here. CriarDetalhe takes the master's
    // connection as it stands at that call, so the master's has to be set first.
    if (DM)
        dsMestre->setConnection(&DM->Connection);
    dtsMestre = new TKyDataSource(dsMestre, this);
    dtsMestre->setObjectName(QStringLiteral("dtsMestre"));

    navMestre = new TKywwDBNavigator(pagMestre);
    navMestre->setObjectName(QStringLiteral("navMestre"));
    navMestre->setFixedHeight(44);
    layMestre->addWidget(navMestre, 0, Qt::AlignTop);
    // Addresses of the members, in the order of MasterButtons, so the loop can fill each one from
    // the table row with the same index.
    TKywwNavButton** buttons[] = {&navMestrePrimeiro, &navMestreAnterior, &navMestreProximo,  &navMestreUltimo,
                                  &navMestreNovo,     &navMestreAlterar,  &navMestreCancelar, &navMestreExcluir,
                                  &navMestreSalvar,   &navMestreAtualizar};
    for (std::size_t i = 0; i < std::size(MasterButtons); ++i) {
        const NavigatorButton& b = MasterButtons[i];
        TKywwNavButton* button = navMestre->Button(b.style);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setCaption(QString::fromUtf8(b.caption));
        button->setHint(QString::fromUtf8(b.hint));
        *buttons[i] = button;
    }
    navMestreLocalizar = navMestre->AddButton(QStringLiteral("navMestreLocalizar"), QStringLiteral("Localizar"),
                                              style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navMestreMenu = navMestre->AddButton(QStringLiteral("navMestreMenu"), QStringLiteral("Menu"), iconeMenu(palette()));
    navMestreMenu->setFixedSize(41, 40);
    // The click goes through a virtual method, so a registry can replace what the button does by
    // overriding it.
    navMestreMenu->OnClick = [this](QObject*) { navMestreMenuClick(); };
    navMestre->setDataSource(dtsMestre);
    setActiveControl(navMestre);

    popMestre = new QMenu(this);
    popMestre->setObjectName(QStringLiteral("popMestre"));
    mniMostrarTodosRegistros =
        addMenuItem("mniMostrarTodosRegistros", "Mostrar todos registros", QKeySequence(Qt::CTRL | Qt::Key_T),
                    &TFBaseAssDB::mniMostrarTodosRegistrosClick);
    mniFiltroPersonalizado = addMenuItem("mniFiltroPersonalizado", "Filtro personalizado...",
                                         QKeySequence(Qt::CTRL | Qt::Key_F), &TFBaseAssDB::mniFiltroPersonalizadoClick);
    mniFiltroSQL = addMenuItem("mniFiltroSQL", "Filtro SQL...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                               &TFBaseAssDB::mniFiltroSQLClick);
    mniOrdenarPor = addMenuItem("mniOrdenarPor", "Ordenar por...", QKeySequence(Qt::CTRL | Qt::Key_O),
                                &TFBaseAssDB::mniOrdenarPorClick);
    mniContarRegistros =
        addMenuItem("mniContarRegistros", "Contar registros", QKeySequence(), &TFBaseAssDB::mniContarRegistrosClick);
    // This separator is the anchor for later additions: commands and openers are inserted before
    // it, which keeps the help item last.
    mniSepAjuda = popMestre->addSeparator();
    mniSepAjuda->setObjectName(QStringLiteral("mniSepAjuda"));
    mniAjuda = addMenuItem("mniAjuda", "Ajuda", QKeySequence(Qt::Key_F1), &TFBaseAssDB::mniAjudaClick);
    mniAjuda->setVisible(false);

    // These handlers call virtual methods, so an override in a registry is reached once its object
    // is built. They are the link that keeps pages and buttons in step with the master's record.
    FEventos.Ligar(dtsMestre->OnStateChange, [this](DataSource&) { dtsMestreStateChange(); });
    FEventos.Ligar(dsMestre->AfterCancel, [this](DataSet&) { dsMestreAfterCancel(); });
    FEventos.Ligar(dsMestre->AfterDelete, [this](DataSet&) { dsMestreAfterDelete(); });
}

// Both objects belong to the form, and Fonte is set before the return. Nome "Contato" gives the
// object names "dsContato" and "dtsContato". The link always starts from the master's field "Id",
// whatever CampoDetalhe is called.
TKyZDataSet* TFBaseAssDB::CriarDetalhe(const char* Nome, TKyDataSource*& Fonte, const QString& CampoDetalhe)
{
    auto* ds = new TKyZDataSet(this);
    ds->setObjectName(QLatin1String("ds") + QLatin1String(Nome));
    ds->setConnection(dsMestre->Connection());
    ds->setIdField(QStringLiteral("Id"));
    ds->setMasterSource(dtsMestre);
    ds->setMasterFields(QStringLiteral("Id"));
    ds->setDetailFields(CampoDetalhe);
    Fonte = new TKyDataSource(ds, this);
    Fonte->setObjectName(QLatin1String("dts") + QLatin1String(Nome));
    return ds;
}

void TFBaseAssDB::AdicionarAbridoresMenu(std::initializer_list<TAbridorMenu> Itens)
{
    // Each call adds one more separator, then puts its items between that and mniSepAjuda.
    // Inserting every item before the same anchor keeps the list's order: A and B end up as
    // separator, A, B, mniSepAjuda.
    popMestre->insertSeparator(mniSepAjuda);
    for (const TAbridorMenu& a : Itens)
        InserirItemAbridor(popMestre, mniSepAjuda, a.Item, QString::fromUtf8(a.Texto), QString::fromLatin1(a.Abridor));
}

QAction* TFBaseAssDB::addMenuItem(const char* name, const char* caption, const QKeySequence& shortCut,
                                  void (TFBaseAssDB::*handler)())
{
    // Calling through the member pointer still dispatches virtually, so overridden handlers run.
    // The null position means the item goes to the end of the menu, which makes the order of the
    // constructor's calls the order of the items.
    return addMenuItem(
        name, caption, shortCut, [this, handler] { (this->*handler)(); }, nullptr);
}

QAction* TFBaseAssDB::addMenuItem(const char* name, const char* caption, const QKeySequence& shortCut,
                                  std::function<void()> command, QAction* before)
{
    auto* item = new QAction(QString::fromUtf8(caption), popMestre);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortCut);
    // The shortcuts act through FormKeyDown, on pagMestre only; the menu merely shows them.
    item->setShortcutContext(Qt::WidgetShortcut);
    KyConnect(item, &QAction::triggered, this, std::move(command));
    popMestre->insertAction(before, item);
    return item;
}

QAction* TFBaseAssDB::AdicionarComandoMenu(const char* Nome, const char* Texto, std::function<void()> Comando,
                                           const QKeySequence& Atalho)
{
    // Successive commands keep the order of their calls, since each is inserted just before the
    // same separator.
    return addMenuItem(Nome, Texto, Atalho, std::move(Comando), mniSepAjuda);
}

bool BuscaNaColuna(const TKyDBGrid& Grade, const char* Campo)
{
    // With no field selected in the grid the answer is false, so callers need no test of their
    // own.
    const Field* f = Grade.SelectedField();
    return f && f->FieldName().compare(QLatin1String(Campo), Qt::CaseInsensitive) == 0;
}

void PreencherDaBusca(TKyZDataSet& DS, std::initializer_list<std::pair<const char*, Variant>> Valores)
{
    // A closed dataset has no row to edit, so opening comes first. The values are only placed in
    // the row: nothing here posts it, and the user can still cancel.
    if (!DS.Active())
        DS.Open();
    DS.EnsureEditing();
    for (const auto& [campo, valor] : Valores)
        DS.ForceValue(QLatin1String(campo), valor);
}

void TFBaseAssDB::HabilitarPaginas()
{
    TFBaseAss::HabilitarPaginas();
    // The insert state is tested apart from IsEmpty because the first record of an empty table is
    // not stored yet, and its detail pages must already be reachable.
    const bool hasRecord = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    for (WizardPage* page : Assistente->pages())
        page->setPageEnabled(page == pagMestre || hasRecord);
}

void TFBaseAssDB::VerificarRegistro()
{
    // Settling edits comes first, so the test below sees the dataset as it is after a pending
    // insert has been saved or dropped.
    VerificarSalvar();
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
}

void TFBaseAssDB::Exibir(const QString& Filtro)
{
    // If this raises, neither the page nor the filter has been touched and the user stays on the
    // unsettled record. Reopening the dataset first would put the pending edit at risk.
    VerificarSalvar();
    Assistente->setActivePage(pagMestre);
    Filtrar(dsMestre, Filtro);
    BringFormToFront(this);
}

void TFBaseAssDB::FormShow()
{
    TFBaseAss::FormShow();
    // The registry must have assigned OnClick before the form is shown, or the button stays hidden
    // until the next FormShow.
    navMestreLocalizar->setVisible(bool(navMestreLocalizar->OnClick));
    navMestreMenu->setEnabled(!popMestre->actions().isEmpty());
}

void TFBaseAssDB::FormCloseQuery(bool& CanClose)
{
    TFBaseAss::FormCloseQuery(CanClose);
    // Only an abort turns into a refusal to close; other exceptions leave this method. CanClose is
    // never set to true here, so a refusal by the base class stands.
    try {
        VerificarSalvar();
    } catch (const EAbort&) {
        CanClose = false;
    }
}

void TFBaseAssDB::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFBaseAss::FormKeyDown(Key, Shift);
    // Key 0 means the base class has already consumed the key. On other pages the shortcuts are
    // left alone, so the focused control can have them.
    if (Key == 0 || Assistente->activePage() != pagMestre)
        return;
    if (Key == Qt::Key_L && Shift == Qt::ControlModifier) {
        // The key is marked as consumed before the command runs, so it counts as handled even when
        // the command raises.
        Key = 0;
        navMestreLocalizar->Click();
        return;
    }
    if (Key >= Qt::Key_Shift && Key <= Qt::Key_ScrollLock)
        return; // a modifier alone is no shortcut
    // The comparison takes the modifiers exactly: Ctrl+F finds "Filtro personalizado...", while
    // Ctrl+Shift+F finds "Filtro SQL...".
    QAction* item = itemOfShortCut(popMestre, QKeySequence(QKeyCombination(Shift, Qt::Key(Key))));
    // Key is left unchanged here, so a key without an enabled item continues on its normal way.
    if (!item || !item->isEnabled())
        return;
    Key = 0;
    item->trigger();
}

void TFBaseAssDB::navMestreMenuClick()
{
    QWidget* parent = navMestreMenu->parentWidget();
    const QRect r = navMestreMenu->geometry();
    // The button's geometry is relative to its parent, so the parent does the mapping. The menu
    // hangs from the button's bottom right corner: with the corner at (500, 80) and a menu 220
    // wide, it opens at (280, 80).
    const QPoint corner = parent->mapToGlobal(QPoint(r.x() + r.width(), r.y() + r.height()));
    popMestre->popup(corner - QPoint(popMestre->sizeHint().width(), 0));
}

void TFBaseAssDB::mniMostrarTodosRegistrosClick()
{
    Filtrar(dsMestre, QString());
}

void TFBaseAssDB::mniFiltroPersonalizadoClick()
{
    TKyFilterDlg dlg;
    // The literals must not follow the user's regional settings, so the formats are fixed here. In
    // them mm is the month and nn the minutes, and a number is written 12.5, not 12,5.
    dlg.setSQLDateFmt(QStringLiteral("yyyy-mm-dd"));
    dlg.setSQLTimeFmt(QStringLiteral("hh:nn:ss"));
    dlg.setSQLDateTimeFmt(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    dlg.setSQLDecSep(QLatin1Char('.'));
    // The user picks by display name while the condition is built on the field's origin. Hidden
    // and calculated fields are not offered.
    for (const auto& f : dsMestre->Metadata().Fields())
        if (!f->has(ffHide) && !f->has(ffCalc))
            dlg.AddField(f->GetOrigin(), f->GetDisplayName(), f->DataType);
    if (dlg.Execute())
        Filtrar(dsMestre, dlg.Filter());
}

void TFBaseAssDB::mniFiltroSQLClick()
{
    TKyMemoDlg dlg;
    dlg.setTitle(QStringLiteral("Filtro SQL"));
    // The box starts with the filter now in force, wherever it came from, so the user can refine
    // it.
    dlg.setLines(TKyMemoDlg::TextToLines(dsMestre->Metadata().Filter()));
    if (!dlg.Execute())
        return;
    // Typed by the user: it may reach only the registry's own columns, and runs under a time
    // limit. The program's own filters (screens, the custom filter dialog) are not checked here.
    const QString condicao = TKyMemoDlg::LinesToText(dlg.Lines());
    // The check has to come before Filtrar. Its result is not used, so it can stop a condition
    // only by raising.
    dsMestre->Metadata().CheckUserFilter(condicao);
    // A text of only spaces or line breaks counts as blank and passes 0 instead of the configured
    // limit.
    Filtrar(dsMestre, condicao, condicao.trimmed().isEmpty() ? 0 : GetConfigLocal().TempoLimiteFiltroSQL());
}

void TFBaseAssDB::mniOrdenarPorClick()
{
    TKyOrderDlg dlg;
    QStringList items;
    QStringList fields;
    // Names and origins are appended together, so entry i of one list describes entry i of the
    // other. A condition applied to only one of them would order by the wrong column.
    for (const auto& f : dsMestre->Metadata().Fields())
        if (!f->has(ffHide) && !f->has(ffCalc)) {
            items << f->GetDisplayName();
            fields << f->GetOrigin();
        }
    dlg.setItems(items);
    dlg.setFields(fields);
    dlg.setOrderAsString(dsMestre->Metadata().Order());
    if (dlg.Execute())
        Ordenar(dsMestre, dlg.OrderAsString());
}

void TFBaseAssDB::mniContarRegistrosClick()
{
    InfoMsg(QString::number(dsMestre->RecordCount()) + QStringLiteral(" registro(s)"));
}

void TFBaseAssDB::mniAjudaClick()
{
    // While F1 is held down the item does nothing, so this path opens help only when it is chosen
    // in another way.
    if (IsKeyDown(Qt::Key_F1))
        return;
    if (HelpType() == htContext)
        ApplicationHelpContext(HelpContext());
    else
        ApplicationHelpKeyword(HelpKeyword());
}

void TFBaseAssDB::dtsMestreStateChange()
{
    // The pages come first because AtualizarBotoes looks for the last page that can be reached,
    // which depends on which pages are enabled.
    HabilitarPaginas();
    AtualizarBotoes();
}

void TFBaseAssDB::dsMestreAfterDelete()
{
    // Deleting the last row leaves the dataset empty, which disables every page but pagMestre.
    HabilitarPaginas();
    AtualizarBotoes();
}

void TFBaseAssDB::dsMestreAfterCancel()
{
    // Cancelling the first insert into an empty table leaves no record, so the detail pages close
    // again.
    HabilitarPaginas();
    AtualizarBotoes();
}
