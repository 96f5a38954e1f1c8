#include "KyDlgForm.h"

#include "KyAppInit.h"
#include "KyMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

KyDlgForm::KyDlgForm() : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // No parent: a window disabled with the others would take a child window with it.
}

KyDlgForm::~KyDlgForm()
{
    enableOthers();
}

void KyDlgForm::closeWith(int modalResult)
{
    m_modalResult = modalResult;
    close();
}

void KyDlgForm::showDisablingOthers()
{
    m_modalResult = mrNone;
    if (m_disabled.isEmpty()) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible())
                m_disabled.append(w);
        qApp->installEventFilter(this);
    }
    // The active-form watcher gives the activation back to this window, not to a form whose input
    // it refuses: Esc, the cancel, must reach it.
    if (ActiveForm() != this) {
        m_formAnterior = ActiveForm();
        SetActiveForm(this);
    }
    show();
    activateWindow();
}

void KyDlgForm::enableOthers()
{
    qApp->removeEventFilter(this);
    m_disabled.clear();
    if (ActiveForm() == this)
        SetActiveForm(m_formAnterior);
    m_formAnterior = nullptr;
}

bool KyDlgForm::InputRefused(const QWidget* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = dynamic_cast<KyDlgForm*>(w); dlg && dlg != window && dlg->disables(window))
            return true;
    return false;
}

bool KyDlgForm::disables(const QObject* receiver) const
{
    // A window's own input reaches its platform window before its widgets.
    const bool janela = receiver->isWindowType();
    if (!janela && !receiver->isWidgetType())
        return false;
    const QWidget* form = janela ? nullptr : static_cast<const QWidget*>(receiver)->window();
    for (const QPointer<QWidget>& w : m_disabled)
        if (w && (janela ? w->windowHandle() == receiver : w.data() == form))
            return true;
    return false;
}

bool KyDlgForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return disables(watched);
    case QEvent::ShortcutOverride:
        // Taken as the focus widget's own key, so no shortcut of the window fires; the key press
        // that follows is dropped above.
        if (!disables(watched))
            return false;
        event->accept();
        return true;
    case QEvent::Close:
        // The window manager's close; the program's own closes go through.
        if (!event->spontaneous() || !disables(watched))
            return false;
        event->ignore();
        return true;
    default: return false;
    }
}

void KyDlgForm::keyPressEvent(QKeyEvent* event)
{
    if (onKeyDown && onKeyDown(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void KyDlgForm::closeEvent(QCloseEvent* event)
{
    if (m_modalResult != mrOk && m_modalResult != mrCancel) {
        event->ignore();
        return;
    }
    event->accept();
    if (onClosed)
        onClosed(m_modalResult);
}

void KyDlgForm::hideEvent(QHideEvent* event)
{
    // Also a window hidden without a close gives the others back; not one the window system hides
    // (minimised), which still shows.
    if (!event->spontaneous())
        enableOthers();
    QWidget::hideEvent(event);
}

QRect KyDlgForm::screenRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}
