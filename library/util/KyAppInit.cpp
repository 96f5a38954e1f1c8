#include "KyAppInit.h"

#include "Formats.h"
#include "KyDlgForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

#include <clocale>

namespace {

bool g_initialized = false;
QPointer<QWidget> g_activeForm;
QPointer<TKyCheckActiveForm> g_watcher;

bool isApplicationWithWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Windows the user works in; popups, tool tips, splash screens and the like are not forms.
bool isFormWindow(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool: return true;
    default: return false;
    }
}

// Qt sets the C library's locale from the environment when the application object is created;
// number, money and time conversions inside C code must not follow the workstation.
void neutralCLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_MONETARY, "C");
    std::setlocale(LC_TIME, "C");
}

void stopWatcher()
{
    delete g_watcher.data();
}

// Runs when the application object is created (or at once when it already exists).
void applicationStarted()
{
    neutralCLocale();
    if (g_watcher || !isApplicationWithWidgets())
        return;
    g_watcher = new TKyCheckActiveForm();
    qAddPostRoutine(stopWatcher);
}

} // namespace

void KyAppInit()
{
    if (g_initialized)
        return;
    g_initialized = true;
    formatSettings() = FormatSettings();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    neutralCLocale();
    // Also called at once when the application object already exists.
    qAddPreRoutine(applicationStarted);
}

QWidget* ActiveForm()
{
    if (isApplicationWithWidgets()) {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
    }
    return g_activeForm.data();
}

void SetActiveForm(QWidget* form)
{
    g_activeForm = form ? form->window() : nullptr;
}

TKyCheckActiveForm* CheckActiveForm()
{
    return g_watcher.data();
}

TKyCheckActiveForm::TKyCheckActiveForm(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TKyCheckActiveForm::Check);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A form the user gives the focus to becomes the program's active form.
        connect(app, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
            // Not a form a wait window blocks, which the user may still activate by a click.
            if (now && isFormWindow(now->window()) && !KyDlgForm::InputRefused(now->window()))
                g_activeForm = now->window();
        });
    }
    m_timer->start();
}

TKyCheckActiveForm::~TKyCheckActiveForm() = default;

void TKyCheckActiveForm::Check()
{
    if (!isApplicationWithWidgets())
        return;
    QWidget* form = ActiveForm();
    if (!form || !form->isVisible())
        return;
    QWidget* current = QApplication::activeWindow();
    // No active window of ours: another process has the activation.
    if (!current || current == form->window() || !isFormWindow(current))
        return;
    form->window()->activateWindow();
}
