#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include "KyGuiTest.h"
#include "KyTestArea.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A modal window no test answers would hold its exec() for ever: after a minute it is failed and
// closed, so the run goes on to the next test instead of hanging until CTest's timeout.
void watchModalWindows()
{
    // Owned by the application object, with the state the check keeps between ticks.
    struct Watch {
        QElapsedTimer since;
        QPointer<QWidget> modal;
    };
    auto* timer = new QTimer(qApp);
    auto watch = std::make_shared<Watch>();
    QObject::connect(timer, &QTimer::timeout, [watch] {
        QWidget* w = QApplication::activeModalWidget();
        if (w != watch->modal) {
            watch->modal = w;
            watch->since.start();
            return;
        }
        if (!w || watch->since.elapsed() < 60000)
            return;
        ADD_FAILURE() << "a modal window stayed open with nothing answering it: " << w->metaObject()->className()
                      << " \"" << w->windowTitle().toStdString() << "\"";
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->done(-1);
        else
            w->close();
        watch->modal = nullptr;
    });
    timer->start(1000);
}

// A test that armed an answer to a window that never came fails, and the answer goes with it.
class DisarmModalAnswers : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (const int armed = disarmModalAnswers())
            ADD_FAILURE() << armed << " answer(s) armed with whenModal found no window to answer";
    }
};

} // namespace

// Widgets run offscreen in tests (QT_QPA_PLATFORM=offscreen is set by CTest).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    KyTestRestrictToArea(argv[0]);
    watchModalWindows();
    ::testing::UnitTest::GetInstance()->listeners().Append(new DisarmModalAnswers);
    return RUN_ALL_TESTS();
}
