/*
 * Builds a row of tool buttons from a constant table and turns their presses into calls on the
 * bound dataset. A press goes from the button's Click to the navigator's BtnClick, which acts on
 * the dataset and then recomputes the enabled states; the data source's signals lead to the same
 * recomputation. The connections to the source are kept in a list, so that they can be cut when
 * the source is replaced or the navigator dies. Custom buttons share the row but keep their own
 * enabled state and run only OnClick.
 */
#include "KywwDBNavigator.h"

#include "DBGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "KyConnect.h"
#include "SqlConnection.h"
#include "KyZDataSet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>

#include <algorithm>

namespace {

struct StandardButton {
    TKywwNavButtonStyle style;
    const char* name;
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap picture;
};

// The constructor walks this table from top to bottom, so its order is the order on screen.
// Captions and hints hold accented letters and are therefore read as UTF-8.
const StandardButton Standard[] = {
    {nbsFirst, "First", "Primeiro", "Ir para o primeiro registro", QStyle::SP_MediaSkipBackward},
    {nbsPrior, "Prior", "Anterior", "Ir para o registro anterior", QStyle::SP_MediaSeekBackward},
    {nbsNext, "Next", "Próximo", "Ir para o próximo registro", QStyle::SP_MediaSeekForward},
    {nbsLast, "Last", "Último", "Ir para o último registro", QStyle::SP_MediaSkipForward},
    {nbsInsert, "Insert", "Novo", "Inserir um novo registro", QStyle::SP_FileIcon},
    {nbsEdit, "Edit", "Alterar", "Editar registro corrente", QStyle::SP_FileDialogDetailedView},
    {nbsCancel, "Cancel", "Cancelar", "Cancelar as alterações feitas no registro corrente",
     QStyle::SP_DialogCancelButton},
    {nbsDelete, "Delete", "Excluir", "Excluir registro corrente", QStyle::SP_TrashIcon},
    {nbsPost, "Post", "Salvar", "Gravar alterações no registro corrente", QStyle::SP_DialogSaveButton},
    {nbsRefresh, "Refresh", "Atualizar", "Atualizar o conteúdo do dataset", QStyle::SP_BrowserReload},
};

bool movesRecords(TKywwNavButtonStyle style)
{
    return style == nbsFirst || style == nbsPrior || style == nbsNext || style == nbsLast;
}

} // namespace

// ---- TKywwNavButton ----

TKywwNavButton::TKywwNavButton(TKywwNavButtonStyle style, TKywwDBNavigator* navigator)
    : QToolButton(navigator), m_style(style), m_navigator(navigator)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 16));
    // Must follow the style, whose setter can fix a width of its own. From here on setCaption only
    // widens the button: a shorter caption set later does not narrow it again.
    setFixedSize(45, 40);
    // A press leaves the keyboard focus in the control being edited, so the click itself causes no
    // focus-out there.
    setFocusPolicy(Qt::NoFocus);
    KyConnect(this, &QAbstractButton::clicked, this, &TKywwNavButton::Click);
}

void TKywwNavButton::setCaption(const QString& caption)
{
    setText(caption);
    // The width the style asks for the picture and the caption in the button's arrangement.
    if (sizeHint().width() > width())
        setFixedWidth(sizeHint().width());
}

// Sets the same caption again only to have the width measured for the new arrangement. The base
// setter is not virtual, so a call through a QToolButton pointer skips this.
void TKywwNavButton::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    QToolButton::setToolButtonStyle(style);
    setCaption(text());
}

void TKywwNavButton::Click()
{
    // The action can end in the button's destruction, for instance when BeforeAction closes the
    // form; the guarded pointer is then null and OnClick is not read from a dead object.
    QPointer<TKywwNavButton> self(this);
    if (m_style != nbsCustom)
        m_navigator->BtnClick(m_style);
    if (self && OnClick)
        OnClick(this);
}

// ---- TKywwDBNavigator ----

TKywwDBNavigator::TKywwDBNavigator(QWidget* parent) : QFrame(parent), m_layout(new QHBoxLayout(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFixedHeight(44);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    // The stretch stays the last layout item and keeps the buttons to the left; placeButton relies
    // on it.
    m_layout->addStretch(1);
    for (const StandardButton& b : Standard) {
        auto* button = new TKywwNavButton(b.style, this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setCaption(QString::fromUtf8(b.caption));
        button->setHint(QString::fromUtf8(b.hint));
        button->setIcon(style()->standardIcon(b.picture));
        // Only the moving buttons repeat, so holding Delete down removes one record, not a run of
        // them.
        if (movesRecords(b.style)) {
            button->setAutoRepeat(true);
            button->setAutoRepeatDelay(m_repeatDelay);
            button->setAutoRepeatInterval(m_repeatInterval);
        }
        placeButton(button);
    }
    UpdateButtons();
}

TKywwDBNavigator::~TKywwDBNavigator()
{
    // QObject would drop these connections only in its own destructor, after m_buttons is gone; a
    // signal in between would reach UpdateButtons with a dead list.
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
}

void TKywwDBNavigator::placeButton(TKywwNavButton* button)
{
    m_buttons.push_back(button);
    // Goes in just before the stretch: with ten buttons the layout has 11 items, and the next
    // button takes index 10.
    m_layout->insertWidget(m_layout->count() - 1, button);
}

TKywwNavButton* TKywwDBNavigator::Button(TKywwNavButtonStyle style) const
{
    // A form can add several custom buttons, so this style does not identify one.
    if (style == nbsCustom)
        return nullptr;
    for (TKywwNavButton* b : m_buttons)
        if (b->Style() == style)
            return b;
    return nullptr;
}

TKywwNavButton* TKywwDBNavigator::AddButton(const QString& name, const QString& caption, const QIcon& icon)
{
    auto* button = new TKywwNavButton(nbsCustom, this);
    button->setObjectName(name);
    button->setCaption(caption);
    button->setIcon(icon);
    placeButton(button);
    return button;
}

// Only the place in the layout changes. A first custom button put before Delete takes layout index
// 7, but in m_buttons it stays last, so Buttons(10) returns it.
TKywwNavButton* TKywwDBNavigator::InsertButton(const QString& name, const QString& caption, const QIcon& icon,
                                               TKywwNavButtonStyle Before)
{
    TKywwNavButton* button = AddButton(name, caption, icon);
    if (TKywwNavButton* antes = Button(Before)) {
        m_layout->removeWidget(button);
        m_layout->insertWidget(m_layout->indexOf(antes), button);
    }
    return button;
}

void TKywwDBNavigator::BindGridKeys(TDBGrid* grid)
{
    // Replaces the handler the grid had. The lambda keeps a plain pointer to this navigator, which
    // must therefore outlive the grid's key events.
    grid->OnKeyDown = [this](TDBGrid&, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Insert && Button(nbsInsert)) {
            Key = 0;
            // Pressing through click() runs OnClick as well and does nothing on a disabled button;
            // the key counts as taken in both cases.
            Button(nbsInsert)->click();
        } else if (Key == Qt::Key_Delete && Shift.testFlag(Qt::ControlModifier) && Button(nbsDelete)) {
            Key = 0;
            Button(nbsDelete)->click();
        }
    };
}

void TKywwDBNavigator::setRepeatDelay(int ms)
{
    m_repeatDelay = ms;
    for (TKywwNavButton* b : m_buttons)
        b->setAutoRepeatDelay(ms);
}

void TKywwDBNavigator::setRepeatInterval(int ms)
{
    m_repeatInterval = ms;
    for (TKywwNavButton* b : m_buttons)
        b->setAutoRepeatInterval(ms);
}

void TKywwDBNavigator::setDataSource(::DataSource* source)
{
    if (m_source == source)
        return;
    m_source = source;
    bind();
    UpdateButtons();
}

void TKywwDBNavigator::bind()
{
    // The old connections go first, also when the new source is null; otherwise the former source
    // would go on driving the buttons.
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (!m_source)
        return;
    auto update = [this] { UpdateButtons(); };
    m_connections.push_back(connect(m_source, &DataSource::dataChange, this, update));
    m_connections.push_back(connect(m_source, &DataSource::stateChange, this, update));
    m_connections.push_back(connect(m_source, &DataSource::dataSetChange, this, update));
    m_connections.push_back(connect(m_source, &DataSource::dataSetReplaced, this, update));
    // Works on the buttons alone and asks nothing of the source, which is already being destroyed.
    m_connections.push_back(connect(m_source, &QObject::destroyed, this, [this] {
        for (TKywwNavButton* b : m_buttons)
            if (b->Style() != nbsCustom)
                b->setEnabled(false);
    }));
}

::DataSet* TKywwDBNavigator::DataSet() const
{
    // A disabled source counts as no dataset: the standard buttons go off and BtnClick returns
    // without acting.
    return m_source && m_source->Enabled() ? m_source->DataSet() : nullptr;
}

void TKywwDBNavigator::UpdateButtons()
{
    ::DataSet* ds = DataSet();
    const bool active = ds && ds->Active();
    const bool editing = active && ds->IsEditing();
    const bool browsing = active && !editing;
    const bool canModify = active && ds->CanModify();
    const bool hasRecord = active && !ds->IsEmpty();
    // The position, not the dataset's end flags: those change only after the dataset has told
    // its controls about the move.
    const int recNo = active ? ds->RecNo() : 0;
    const int count = active ? ds->RecordCount() : 0;
    const bool up = hasRecord && recNo > 1;
    // With three records, record 1 allows only next and last, record 2 all four moves, record 3
    // only first and prior. A RecNo of 0 allows none. The moves do not depend on browsing, so they
    // stay on during an edit.
    const bool down = hasRecord && recNo >= 1 && recNo < count;
    for (TKywwNavButton* b : m_buttons) {
        switch (b->Style()) {
        case nbsFirst:
        case nbsPrior: b->setEnabled(up); break;
        case nbsNext:
        case nbsLast: b->setEnabled(down); break;
        case nbsInsert: b->setEnabled(browsing && canModify); break;
        // Editing an empty dataset starts its first record, as a page whose row is not there yet needs.
        case nbsEdit: b->setEnabled(browsing && canModify); break;
        case nbsDelete: b->setEnabled(browsing && canModify && hasRecord); break;
        case nbsCancel:
        case nbsPost: b->setEnabled(editing); break;
        // BtnClick refreshes through the same cast, so for another dataset class the button stays
        // off.
        case nbsRefresh: b->setEnabled(browsing && qobject_cast<TKyZDataSet*>(ds) != nullptr); break;
        case nbsCustom: break;
        }
    }
}

// Does not check the buttons' enabled states, so a direct caller must know that the action
// applies.
void TKywwDBNavigator::BtnClick(TKywwNavButtonStyle style)
{
    ::DataSet* ds = DataSet();
    if (!ds || style == nbsCustom)
        return;
    if (BeforeAction) {
        // The handler may destroy the navigator or change its source. No member is touched in the
        // first case, and the dataset is looked up again in the second.
        const QPointer<TKywwDBNavigator> self(this);
        BeforeAction(style);
        if (!self)
            return;
        ds = DataSet();
        if (!ds)
            return;
    }
    switch (style) {
    case nbsFirst: ds->First(); break;
    case nbsPrior: ds->Prior(); break;
    case nbsNext: ds->Next(); break;
    case nbsLast: ds->Last(); break;
    case nbsInsert: ds->Insert(); break;
    case nbsEdit: ds->Edit(); break;
    case nbsCancel: ds->Cancel(); break;
    case nbsDelete: ds->Delete(); break;
    case nbsPost: ds->Post(); break;
    case nbsRefresh:
        if (auto* z = qobject_cast<TKyZDataSet*>(ds))
            z->Refresh();
        break;
    case nbsCustom: break;
    }
    UpdateButtons();
}
