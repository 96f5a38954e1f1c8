#include "KyDlgForm.h"

#include "KyMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

KyDlgForm::KyDlgForm() : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // No parent: a window disabled with the others would take a child window with it.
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
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows)
            if (w != this && w->isVisible() && w->isEnabled()) {
                w->setEnabled(false);
                m_disabled.append(w);
            }
    }
    show();
    activateWindow();
}

void KyDlgForm::enableOthers()
{
    const QList<QPointer<QWidget>> windows = std::exchange(m_disabled, {});
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->setEnabled(true);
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
    enableOthers();
    if (onClosed)
        onClosed(m_modalResult);
}

QRect KyDlgForm::screenRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}
