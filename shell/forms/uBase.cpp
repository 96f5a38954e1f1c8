/*
 * Implements the base dialog the application's forms derive from: window frame, placement,
 * showing, modal running, closing, key preview and helpers for datasets and grids. Showing runs
 * FormShow, places the window once and then hands over to QDialog. The ways of closing ask
 * CloseQuery first and FormClose next; a modal form does so from a queued call, so its result can
 * still change until that call runs. Key presses pass through one application-wide filter to the
 * form's FormKeyDown before the focused control gets them. The last part writes the form's object
 * tree as indented text.
 */
#include "uBase.h"
#include "KyConnect.h"

#include "DataSet.h"
#include "DataSource.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyDBGrid.h"
#include "KyLogThreading.h"
#include "KyMemoDlg.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "SqlConnection.h"
#include "KyZDataSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>

// Optional handler for help requests; while it is empty, each request ends in the notice that
// there is no help.
THelpEvent ApplicationOnHelp;

namespace {

// The platform's own help: there is no help file.
void showNoHelp()
{
    KyMessage notice;
    notice.type = mtInformation;
    notice.caption = msgDlgText(MsgDlgText::HelpCaption);
    notice.text = msgDlgText(MsgDlgText::HelpNone);
    notice.buttons = {mbOK};
    notice.defaultButton = mbOK;
    KyShowMessage(notice);
}

// callHelp starts true, so the notice appears unless the handler clears it. Once the notice was
// shown the request counts as handled, whatever the handler returned.
bool runHelp(int command, const Variant& data)
{
    bool callHelp = true;
    bool handled = false;
    if (ApplicationOnHelp)
        handled = ApplicationOnHelp(command, data, callHelp);
    if (callHelp) {
        showNoHelp();
        handled = true;
    }
    return handled;
}

std::vector<TKyGridCopyColumn> visibleColumns(const TKyDBGrid& view)
{
    std::vector<TKyGridCopyColumn> columns;
    for (TColumn* c : view.Columns())
        if (c->Visible())
            columns.push_back({c->TitleCaption(), c->FieldName()});
    return columns;
}

} // namespace

bool ApplicationHelpContext(int Context)
{
    return runHelp(HELP_CONTEXT, Variant(Context));
}

bool ApplicationHelpKeyword(const QString& Keyword)
{
    return runHelp(HELP_COMMAND, Variant(Keyword));
}

// ---- Keys before the controls ----

// One filter for the whole application hands every key pressed inside a form (in the form's own
// window) to that form first, as the platform's key preview did. A key an inner widget ignores is
// offered again to each parent; the repeats of one press are recognised and passed over.
class TFBaseKeyPreview : public QObject {
public:
    explicit TFBaseKeyPreview(QObject* parent) : QObject(parent) {}

    static void install()
    {
        // Each form's constructor calls install, but one filter serves them all. The QPointer
        // empties itself when the application object destroys the filter, so a later application
        // object would get a new one.
        static QPointer<TFBaseKeyPreview> instance;
        if (!instance && qApp) {
            instance = new TFBaseKeyPreview(qApp);
            qApp->installEventFilter(instance);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyRelease) {
            // A later press may be a new event at the same address, so the remembered one is
            // dropped as soon as a key is released.
            m_lastEvent = nullptr;
            if (key->key() == Qt::Key_F1 && !key->isAutoRepeat())
                if (TFBase* form = formOf(widget))
                    form->m_f1Down = false;
            return false;
        }
        // Example: an edit inside a panel ignores a key. Qt then offers the same event to the
        // panel, which is the parent of the last receiver, so the form is not asked again. Storing
        // the panel as last receiver lets the next step up be recognised too.
        if (event == m_lastEvent && m_lastReceiver && widget == m_lastReceiver->parentWidget()) {
            m_lastReceiver = widget;
            return false;
        }
        m_lastEvent = event;
        m_lastReceiver = widget;
        TFBase* form = formOf(widget);
        return form && form->previewKey(key);
    }

private:
    // The form whose window holds the widget (popups and other windows have none).
    static TFBase* formOf(QWidget* widget)
    {
        // The form test comes before the window test because a form is itself a window. A combo
        // box's popup list is a window without being a form, so the search ends there and its keys
        // go straight to it.
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (auto* form = qobject_cast<TFBase*>(w))
                return form;
            if (w->isWindow())
                return nullptr;
        }
        return nullptr;
    }

    // Only compared by address, never dereferenced: the event may no longer exist when the next
    // one arrives.
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

// ---- TFBase ----

TFBase::TFBase(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("FBase"));
    resize(678, 439);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, clBtnFace());
    setPalette(pal);
    setSizeGripEnabled(false);
    applyWindowFlags();
    TFBaseKeyPreview::install();
}

TFBase::~TFBase() = default;

// Must run after the derived constructor has finished. metaObject() and FormCreate() are virtual,
// and called from TFBase's own constructor they would resolve to TFBase, giving the wrong name and
// skipping the derived form's set-up.
void TFBase::InitializeForm()
{
    // A form is named after its class without the leading T (TFCadPessoa: FCadPessoa), unless
    // its constructor named it.
    if (objectName().isEmpty()) {
        QString name = QString::fromLatin1(metaObject()->className());
        if (name.startsWith(QLatin1Char('T')))
            name.remove(0, 1);
        setObjectName(name);
    }
    FormCreate();
}

// Translates the border style and icons into Qt window flags. Minimise and maximise buttons are
// left out for bsDialog even when the icons ask for them.
void TFBase::applyWindowFlags()
{
    Qt::WindowFlags flags =
        (m_borderStyle == bsDialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_borderIcons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_borderStyle != bsDialog) {
        if (m_borderIcons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_borderIcons & biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (m_borderIcons & biHelp)
        flags |= Qt::WindowContextHelpButtonHint;
    // setWindowFlags hides a visible window, so unchanged flags are left alone.
    if (flags == windowFlags())
        return;
    const bool shown = isVisible();
    setWindowFlags(flags);
    // Calls QDialog's version directly: this is the same showing continued, so FormShow and the
    // placement must not run again.
    if (shown)
        QDialog::setVisible(true);
}

void TFBase::setBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    applyWindowFlags();
}

void TFBase::setBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    applyWindowFlags();
}

void TFBase::placeOnScreen()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // The size the window opens with, known before it is placed: never smaller than its content
    // needs, also where the form set a smaller minimum of its own.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    // Activating the layout brings its minimum size up to date before the window is measured
    // against it.
    if (QLayout* l = layout()) {
        l->activate();
        resize(size().expandedTo(l->totalMinimumSize()));
    }
    // The frame the window system gives the window; before the first show it is not known yet.
    QMargins moldura(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                     frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    if (moldura.isNull())
        moldura = QMargins(BordaEstimada, AlturaTituloEstimada, BordaEstimada, BordaEstimada);
    // The largest client size that fits. With a frame of 4 at the sides and bottom and 30 on top,
    // a 1024 by 728 area leaves 1016 by 694. A 700 by 800 window then exceeds it by -316 and 106,
    // and ReduzirParaCaber receives 0 and 106.
    const QSize cabe(area.width() - moldura.left() - moldura.right(), area.height() - moldura.top() - moldura.bottom());
    const QSize excesso(width() - cabe.width(), height() - cabe.height());
    if (excesso.width() > 0 || excesso.height() > 0) {
        // Taller or wider than the screen: its pages scroll inside a window that fits.
        ReduzirParaCaber(excesso.expandedTo(QSize(0, 0)));
        if (QLayout* l = layout())
            l->activate();
        // minimumSize() is applied last, so it wins over the screen limit when the two conflict.
        resize(size().boundedTo(cabe).expandedTo(minimumSize()));
    }
    // Centred in the work area, frame included, and kept inside it.
    const QSize externo(width() + moldura.left() + moldura.right(), height() + moldura.top() + moldura.bottom());
    QPoint p = area.center() - QPoint(externo.width() / 2, externo.height() / 2);
    // The minimum keeps the right edge inside the area. The maximum is applied after it, so a
    // window wider than the area still shows its left edge; the next line does the same for the
    // bottom and the top.
    p.setX(qMax(area.left(), qMin(p.x(), area.left() + area.width() - externo.width())));
    p.setY(qMax(area.top(), qMin(p.y(), area.top() + area.height() - externo.height())));
    move(p);
}

void TFBase::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // ShowModal has already run FormShow and leaves this flag for the showing that exec()
        // causes. It is used up here, so a later ordinary show runs FormShow again.
        if (m_showHandled) {
            m_showHandled = false;
        } else {
            // Shown by the window system's route (show(), an opener): an error of OnShow cannot
            // travel through it, so it is reported and the form stays hidden.
            try {
                FormShow();
            } catch (...) {
                HandleControlException();
                return;
            }
        }
        // Placed at the first showing only; a form hidden and shown again stays where the user
        // left it.
        if (!m_placed) {
            m_placed = true;
            placeOnScreen();
        }
        // Fixing the size comes after the placement, which may still have to change it.
        if (m_borderStyle != bsSizeable && m_borderStyle != bsSizeToolWin)
            setFixedSize(size());
    }
    QDialog::setVisible(visible);
    // The focus is set last, because a control can take it only once the window is visible.
    if (visible && m_activeControl && isVisible())
        m_activeControl->setFocus(Qt::OtherFocusReason);
}

int TFBase::ShowModal()
{
    // Makes sure the form is set up before its icons are saved, since the set-up may change them.
    EnsureFormInitialized();
    const TBorderIcons saved = m_borderIcons;
    // The modal state ends with the call, also by an error, unless the form went meanwhile.
    const auto restore = qScopeGuard([form = QPointer<TFBase>(this), saved] {
        if (!form)
            return;
        form->m_inModal = false;
        form->m_closeModalPending = false;
        form->m_modalEnding = false;
        form->m_showHandled = false;
        form->setBorderIcons(saved);
    });
    setBorderIcons(saved & ~biMinimize);
    m_modalResult = mrNone;
    m_inModal = true;
    // A form showing without its modal loop is shown again within one.
    if (isVisible())
        QDialog::setVisible(false);
    // OnShow runs here, before the modal loop, so that its errors reach the caller.
    FormShow();
    // Set only after FormShow has succeeded; if it throws, exec() is never reached and the guard
    // above restores the state.
    m_showHandled = true;
    // FormShow may already have set a result. closeModal is then waiting in the event queue and
    // ends the loop as soon as it starts.
    QDialog::exec();
    return m_modalResult;
}

// Stores the result at once but only queues the closing. The last value set before the queue runs
// counts: mrOk followed by mrCancel closes with mrCancel, and a final mrNone calls the closing
// off.
void TFBase::setModalResult(int result)
{
    m_modalResult = result;
    if (!m_inModal || m_modalEnding || result == mrNone || m_closeModalPending)
        return;
    // The loop looks at the result once the event in progress has returned, as the platform's
    // modal loop did: a command that sets it twice asks FormCloseQuery once.
    m_closeModalPending = true;
    QMetaObject::invokeMethod(this, &TFBase::closeModal, Qt::QueuedConnection);
}

// Runs from the event queue and ends the modal loop if the form agrees. A refusal, caNone or an
// exception resets the result to mrNone, so the form stays open and a later command can try again.
void TFBase::closeModal()
{
    m_closeModalPending = false;
    if (!m_inModal || m_modalEnding || m_modalResult == mrNone)
        return;
    TCloseAction action = caNone;
    try {
        if (CloseQuery()) {
            action = caHide;
            FormClose(action);
        }
    } catch (...) {
        m_modalResult = mrNone;
        HandleControlException();
        return;
    }
    if (action == caNone) {
        m_modalResult = mrNone;
        return;
    }
    // Whatever the action, the routine that runs the form frees it: it is only hidden here.
    m_modalEnding = true;
    QDialog::done(m_modalResult);
}

bool TFBase::CloseQuery()
{
    bool canClose = true;
    FormCloseQuery(canClose);
    return canClose;
}

void TFBase::FormCloseQuery(bool&) {}

// The default for forms that do not override it: closing a non-modal form destroys it. One that
// must survive its closing has to set caHide.
void TFBase::FormClose(TCloseAction& Action)
{
    Action = caFree;
}

// Closes from code. A modal form only gets mrCancel and closes later through closeModal; otherwise
// the questions are asked here, and their exceptions reach the caller.
void TFBase::Close()
{
    if (m_inModal) {
        setModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    if (!CloseQuery())
        return;
    FormClose(action);
    if (!applyCloseAction(action))
        return;
    // QDialog::close() comes back through closeEvent, which would ask everything a second time
    // without this flag. With WA_DeleteOnClose Qt deletes the object later from the event loop, so
    // the flag can still be reset below.
    m_closeApproved = true;
    QDialog::close();
    m_closeApproved = false;
}

// Returns true when the closing may go on. caMinimize minimises the window and refuses the
// closing. caHide also clears WA_DeleteOnClose, so an earlier caFree cannot destroy a form that is
// only to be hidden.
bool TFBase::applyCloseAction(TCloseAction action)
{
    switch (action) {
    case caNone: return false;
    case caMinimize: showMinimized(); return false;
    case caHide:
    case caFree: setAttribute(Qt::WA_DeleteOnClose, action == caFree); return true;
    }
    return false;
}

void TFBase::closeEvent(QCloseEvent* event)
{
    if (m_closeApproved) {
        event->accept();
        return;
    }
    // Refused in advance, so the early returns below leave the window open; only an approved
    // action accepts the event again.
    event->ignore();
    if (m_inModal) {
        KyGuarded([this] { setModalResult(mrCancel); });
        return;
    }
    // The window system's close (the close box, Alt+F4): the same questions as Close.
    TCloseAction action = caNone;
    try {
        if (CloseQuery()) {
            action = caHide;
            FormClose(action);
        }
    } catch (...) {
        HandleControlException();
        return;
    }
    if (applyCloseAction(action))
        event->accept();
}

void TFBase::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on Esc without going through CloseQuery. Here Esc cancels a
    // modal form by way of setModalResult and does nothing in a non-modal one. The keypad flag is
    // ignored; Esc with another modifier goes on to QDialog.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (m_inModal)
            setModalResult(mrCancel);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Activation happens each time the user returns to the window, so Lo() runs repeatedly, not once
// per form.
bool TFBase::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        KyGuarded([this] { Lo(); });
    return QDialog::event(event);
}

void TFBase::Lo()
{
    LogFormCreate(this);
}

// Returns true when the form took the key, which keeps the event from the control. FormKeyDown
// signals this by setting its Key to 0.
bool TFBase::previewKey(QKeyEvent* event)
{
    if (!m_keyPreview)
        return false;
    int key = event->key();
    if (key == Qt::Key_F1 && !event->isAutoRepeat())
        m_f1Down = true;
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    try {
        FormKeyDown(key, shift);
    } catch (...) {
        HandleControlException();
        // A key whose handler failed counts as taken, so the control does not act on it as well.
        key = 0;
    }
    if (key != 0)
        return false;
    event->accept();
    return true;
}

// Ctrl+Alt+Shift+F12, with exactly these modifiers, shows the form's definition text read-only. A
// derived form that overrides this method must call it to keep the shortcut.
void TFBase::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key != Qt::Key_F12 || Shift != (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return;
    Key = 0;
    TKyMemoDlg dlg;
    dlg.setTitle(QStringLiteral("Formulário"));
    dlg.setLines(TKyMemoDlg::TextToLines(TextoFormulario()));
    dlg.setReadOnly(true);
    dlg.setWordWrap(false);
    const QScreen* s = QGuiApplication::primaryScreen();
    // The dialog takes eight tenths of each side: 1920 by 1080 gives 1536 by 864. The fallback
    // without a screen gives 640 by 480.
    const QSize screenSize = s ? s->geometry().size() : QSize(800, 600);
    dlg.setHeight(screenSize.height() * 8 / 10);
    dlg.setWidth(screenSize.width() * 8 / 10);
    dlg.Execute();
}

// ---- Datasets ----

void TFBase::Filtrar(TKyZDataSet* DataSet, const QString& Filtro, int TempoLimite)
{
    if (!DataSet)
        return;
    {
        // The inner block ends the hourglass before the message box below can appear.
        TAmpulheta hourglass;
        DataSet->Close();
        DataSet->Metadata().setFilter(Filtro);
        DataSet->setStatementTimeout(TempoLimite);
        DataSet->Open();
    }
    if (DataSet->IsEmpty())
        InfoMsg(QStringLiteral("Nenhum registro encontrado."));
}

void TFBase::Ordenar(TKyZDataSet* DataSet, const QString& Ordem)
{
    if (!DataSet)
        return;
    TAmpulheta hourglass;
    // The new order takes effect by reopening, so the current record is not kept.
    DataSet->Close();
    DataSet->Metadata().setOrder(Ordem);
    DataSet->Open();
}

// Settles pending edits before the caller goes on. Example: with A not editing, B editing but
// untouched and C changed, A is skipped, B is cancelled silently and C brings up the question. Yes
// or No then applies to each dataset of the list still editing, not to C alone.
void TFBase::VerificarSalvar(const TDataSetArray& DataSets)
{
    bool modified = false;
    for (DataSet* ds : DataSets) {
        if (!ds || !ds->IsEditing())
            continue;
        if (!ds->Modified()) {
            ds->Cancel();
            continue;
        }
        modified = true;
        break;
    }
    if (!modified)
        return;
    KyMessage question;
    question.type = mtConfirmation;
    question.caption = MsgDlgCaption(mtConfirmation);
    question.text = QStringLiteral("Deseja salvar as alterações?");
    question.buttons = {mbYes, mbNo, mbCancel};
    question.defaultButton = MsgDlgPlatformDefault(question.buttons);
    switch (KyShowMessage(question)) {
    case mrYes: SalvarTudo(DataSets); break;
    case mrNo: CancelarTudo(DataSets); break;
    // Cancel, or any other answer, throws so that the caller's command stops as well; callers must
    // not go on after catching it.
    default: throw EAbort();
    }
}

void TFBase::VerificarSalvar()
{
    VerificarSalvar(DataSetsOfForm());
}

TDataSetArray TFBase::DataSetsOfForm() const
{
    // The search covers the whole object tree under the form, so a dataset that is not a
    // descendant of the form is left out of the check.
    const QList<DataSet*> found = findChildren<DataSet*>();
    return TDataSetArray(found.begin(), found.end());
}

// Posts in the order of the array. If one Post throws, the earlier datasets are already posted and
// the later ones are still editing.
void TFBase::SalvarTudo(const TDataSetArray& DataSets)
{
    for (DataSet* ds : DataSets)
        if (ds && ds->IsEditing())
            ds->Post();
}

void TFBase::CancelarTudo(const TDataSetArray& DataSets)
{
    for (DataSet* ds : DataSets)
        if (ds && ds->IsEditing())
            ds->Cancel();
}

// Deletes the rows of each dataset as currently filtered, one dataset after another in the array's
// order. A dataset that was closed is opened for this and closed again afterwards.
void TFBase::ExcluirTudo(const TDataSetArray& DataSets)
{
    TKyWaitDlg wait;
    wait.Show(QStringLiteral("Excluindo dados..."));
    const auto closeWait = qScopeGuard([&wait] { wait.Close(); });
    TAmpulheta hourglass;
    for (DataSet* ds : DataSets) {
        if (!ds)
            continue;
        const bool wasClosed = !ds->Active();
        const auto closeAgain = qScopeGuard([ds, wasClosed] {
            if (!wasClosed)
                return;
            // The guard's function runs inside a destructor, where an escaping exception would end
            // the program.
            try {
                ds->Close();
            } catch (...) {
                // Closing again must not hide the error that ended the deletion.
            }
        });
        // Declared after the closing guard and therefore destroyed before it: the controls are
        // enabled again first, then the dataset is closed.
        const DisabledControls quiet(*ds);
        if (wasClosed)
            ds->Open();
        ds->Last();
        while (ds->RecordCount() > 0)
            ds->Delete();
    }
}

// ---- Grid helpers ----

void TFBase::CopiarTodosRegistros(DataSource* Source, TKyDBGrid* View)
{
    ::DataSet* ds = Source ? Source->DataSet() : nullptr;
    // Without an open dataset and a grid the clipboard keeps its former content.
    if (!ds || !ds->Active() || !View)
        return;
    QGuiApplication::clipboard()->setText(CopyAllText(*ds, visibleColumns(*View)));
}

void TFBase::CopiarRegistro(DataSource* Source, TKyDBGrid* View)
{
    ::DataSet* ds = Source ? Source->DataSet() : nullptr;
    if (!ds || !ds->Active() || !View)
        return;
    QGuiApplication::clipboard()->setText(CopyRecordText(*ds, visibleColumns(*View)));
}

void TFBase::CopiarCelula(TKyDBGrid* View)
{
    if (View)
        View->CopyCell();
}

void TFBase::BuscarTodosRegistros(DataSource* Source)
{
    ::DataSet* ds = Source ? Source->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    // Last() goes to the end so that the remaining rows are fetched; the guard is asked to bring
    // the cursor back to the current row.
    const DisabledControls quiet(*ds, DisabledControls::RestoreCursor);
    ds->Last();
}

// ---- The definition text ----

namespace {

QString quoted(QString text)
{
    // The order matters. Apostrophes are doubled first, or those added for the line breaks would
    // be doubled too. The CR LF pair goes before the single characters, or it would become
    // '#13''#10', whose doubled apostrophe reads as text. Example: a, CR LF, b gives 'a'#13#10'b'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("'#13#10'"));
    text.replace(QLatin1Char('\n'), QStringLiteral("'#10'"));
    text.replace(QLatin1Char('\r'), QStringLiteral("'#13'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Leaves out objects without a name and those with the qt_ prefix Qt gives its internal parts.
bool listed(const QObject* o)
{
    const QString name = o->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

void properties(const QObject* o, QStringList& p)
{
    if (const auto* w = qobject_cast<const QWidget*>(o)) {
        p << QStringLiteral("Left = %1").arg(w->x()) << QStringLiteral("Top = %1").arg(w->y())
          << QStringLiteral("Width = %1").arg(w->width()) << QStringLiteral("Height = %1").arg(w->height());
        if (w->isWindow()) {
            p << QStringLiteral("Caption = %1").arg(quoted(w->windowTitle()));
            const QFont f = w->font();
            p << QStringLiteral("Font.Name = %1").arg(quoted(f.family()));
            // pixelSize() is -1 for a font set in points, so the point size is written instead.
            // The 11 pixels of TFBase give Font.Height = -11.
            if (f.pixelSize() > 0)
                p << QStringLiteral("Font.Height = -%1").arg(f.pixelSize());
            else
                p << QStringLiteral("Font.Size = %1").arg(f.pointSize());
        }
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            p << QStringLiteral("Caption = %1").arg(quoted(b->text()));
            if (b->isCheckable())
                p << QStringLiteral("Checked = %1").arg(boolText(b->isChecked()));
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            p << QStringLiteral("Caption = %1").arg(quoted(l->text()));
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            p << QStringLiteral("Text = %1").arg(quoted(e->text()));
            if (e->isReadOnly())
                p << QStringLiteral("ReadOnly = True");
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            p << QStringLiteral("ItemIndex = %1").arg(c->currentIndex());
        }
        if (!w->toolTip().isEmpty())
            p << QStringLiteral("Hint = %1").arg(quoted(w->toolTip()));
        // Qt also sets this attribute on the children of a disabled widget, so they are listed as
        // disabled too.
        if (w->testAttribute(Qt::WA_Disabled))
            p << QStringLiteral("Enabled = False");
        // isHidden() tells the widget's own state; isVisible() would also be false for the
        // controls inside a hidden page.
        if (!w->isWindow() && w->isHidden())
            p << QStringLiteral("Visible = False");
    } else if (const auto* a = qobject_cast<const QAction*>(o)) {
        if (a->isSeparator())
            p << QStringLiteral("Caption = '-'");
        else
            p << QStringLiteral("Caption = %1").arg(quoted(a->text()));
        if (!a->shortcut().isEmpty())
            p << QStringLiteral("ShortCut = %1").arg(quoted(a->shortcut().toString()));
        if (!a->isEnabled())
            p << QStringLiteral("Enabled = False");
        if (!a->isVisible())
            p << QStringLiteral("Visible = False");
    } else if (const auto* z = qobject_cast<const TKyZDataSet*>(o)) {
        // The more specific dataset type is tested before plain DataSet, so that its table name is
        // written as well.
        p << QStringLiteral("Metadata.TableName = %1").arg(quoted(z->Metadata().TableName()));
        p << QStringLiteral("Active = %1").arg(boolText(z->Active()));
    } else if (const auto* d = qobject_cast<const DataSet*>(o)) {
        p << QStringLiteral("Active = %1").arg(boolText(d->Active()));
    } else if (const auto* s = qobject_cast<const DataSource*>(o)) {
        if (s->DataSet())
            p << QStringLiteral("DataSet = %1").arg(s->DataSet()->objectName());
    }
}

// Declared ahead because writeObject and writeChildren call each other.
void writeObject(const QObject* o, int depth, QStringList& out);

void writeChildren(const QObject* o, int depth, QStringList& out)
{
    // An unlisted child passes its own depth on, so its contents move up a level: an edit in an
    // unnamed panel on the form appears directly under the form.
    for (const QObject* child : o->children()) {
        if (listed(child))
            writeObject(child, depth, out);
        else
            writeChildren(child, depth, out); // an unnamed container: its named contents
    }
}

void writeObject(const QObject* o, int depth, QStringList& out)
{
    // Two spaces for each level: at depth 1 the object line has two and its properties four.
    const QString indent(depth * 2, QLatin1Char(' '));
    out << indent
               + QStringLiteral("object %1: %2")
                     .arg(o->objectName(), QString::fromLatin1(o->metaObject()->className()));
    QStringList props;
    properties(o, props);
    for (const QString& p : props)
        out << indent + QStringLiteral("  ") + p;
    writeChildren(o, depth + 1, out);
    out << indent + QStringLiteral("end");
}

} // namespace

QString TFBase::TextoFormulario() const
{
    QStringList lines;
    // The form is written directly, without the name test its children go through.
    writeObject(this, 0, lines);
    return lines.join(QStringLiteral("\r\n"));
}
