#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A modal window no test answers would hold its exec() for ever: after a minute it is failed and
// closed, so the run goes on to the next test instead of hanging until CTest's timeout.
void watchModalWindows()
{
    auto* timer = new QTimer(qApp);
    auto* since = new QElapsedTimer;
    auto* modal = new QPointer<QWidget>;
    QObject::connect(timer, &QTimer::timeout, [since, modal] {
        QWidget* w = QApplication::activeModalWidget();
        if (w != *modal) {
            *modal = w;
            since->start();
            return;
        }
        if (!w || since->elapsed() < 60000)
            return;
        ADD_FAILURE() << "a modal window stayed open with nothing answering it: "
                      << w->metaObject()->className() << " \"" << w->windowTitle().toStdString() << "\"";
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->done(-1);
        else
            w->close();
        *modal = nullptr;
    });
    timer->start(1000);
}

} // namespace

// Widgets run offscreen in tests (QT_QPA_PLATFORM=offscreen is set by CTest).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    watchModalWindows();
    return RUN_ALL_TESTS();
}
