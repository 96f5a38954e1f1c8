/*
 * Exercises the progress dialog and the wait dialog through real Qt windows, events and timers. A
 * fixture shows a second window whose button and edit tell whether input still reaches it, so a
 * test can see a dialog block the program on Show and release it on Close, cancel or destruction.
 * Cancelling runs from a button click or Esc through an optional question and the OnCancel handler
 * to a flag, which the next abortable StepIt or Update turns into EAbort. Clicks are often queued
 * with a zero timer before such a call, because the dialogs take pending events inside it. A
 * message responder answers the question where no real box is wanted.
 */
#include "KyAppInit.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyWaitDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

void pressEsc(QWidget* window)
{
    // Sent straight to the given window, so the result does not depend on which window is active
    // or has the focus. sendEvent returns after the handler has run, so callers can check the
    // outcome on the next line.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
}

// The cancel question of both dialogs.
const QString kQuestion = QStringLiteral("Deseja cancelar esta operação?");

// Another window of the program, which the dialogs must disable while they show.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.resize(300, 200);
        button = new QPushButton(QStringLiteral("OK"), &main);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        edit = new QLineEdit(&main);
        edit->move(0, 40);
        main.show();
        // Lets the show events run, so that the window is really on screen before a dialog has to
        // block it.
        QApplication::processEvents();
    }
    // The inputs of a click and a key that the window took (0 to 2).
    int inputsTaken()
    {
        // Counts from the current total and clears the edit first, so the method can be called
        // several times in one test without an earlier click or letter being counted again.
        const int before = clicks;
        edit->clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A);
        return (clicks - before) + (edit->text().isEmpty() ? 0 : 1);
    }
    QWidget main;
    QPushButton* button = nullptr;
    QLineEdit* edit = nullptr;
    int clicks = 0;
};

} // namespace

TEST(ProgressFigures, PercentageIsTruncatedAndZeroWithoutMaximum)
{
    // The fraction is dropped, not rounded: 3 of 200 is 1.5 and gives 1, and 2 of 3 is 66.67 and
    // gives 66. A maximum of zero gives 0 even when the position is already 5.
    const struct {
        int position, max, percent;
    } cases[] = {{1, 200, 0}, {3, 200, 1}, {200, 200, 100}, {5, 0, 0}, {0, 0, 0}, {2, 3, 66}, {50, 100, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(TKyProgressDlg::PercentDone(c.position, c.max), c.percent) << c.position << "/" << c.max;
}

TEST(ProgressFigures, ElapsedTimeInHoursMinutesSeconds)
{
    // The first case adds 1 h, 2 min and 3900 ms to its start, and the 900 ms left over are
    // dropped. The last one shows that hours neither restart at 24 nor stop at two digits.
    const struct {
        std::uint32_t start, now;
        const char* text;
    } cases[] = {
        {1000, 1000 + 3600000 + 2 * 60000 + 3900, "Tempo decorrido: 01:02:03"},
        {0, 0, "Tempo decorrido: 00:00:00"},
        {0xFFFFFF00u, 0x00000300u, "Tempo decorrido: 00:00:01"}, // the counter wrapped: 1024 ms
        {0, 100u * 3600000u + 59999u, "Tempo decorrido: 100:00:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKyProgressDlg::ElapsedTimeText(c.start, c.now), QString::fromUtf8(c.text));
}

TEST_F(DialogTest, ProgressStepsWriteThePercentage)
{
    TKyProgressDlg dlg;
    EXPECT_EQ(dlg.Title(), QStringLiteral("Aguarde"));
    EXPECT_EQ(dlg.Caption(), QStringLiteral("Processamento demorado..."));
    EXPECT_EQ(dlg.ElapsedTimeLabel()->text(), QStringLiteral("Tempo decorrido: 00:00:00"));
    EXPECT_EQ(dlg.PercentLabel()->text(), QStringLiteral("0% concluído."));
    EXPECT_EQ(dlg.Width(), 450);

    // With 200 steps each one is worth half a percent, so the first three give 0.5, 1 and 1.5,
    // written as 0, 1 and 1.
    dlg.setMax(200);
    dlg.Show();
    EXPECT_TRUE(dlg.Form()->isVisible());
    EXPECT_EQ(inputsTaken(), 0) << "other windows are disabled while it shows";
    QStringList percents;
    for (int i = 0; i < 3; ++i) {
        dlg.StepIt(true);
        percents << dlg.PercentLabel()->text();
    }
    EXPECT_EQ(percents, (QStringList{"0% concluído.", "1% concluído.", "1% concluído."}));
    EXPECT_TRUE(dlg.ElapsedTimeLabel()->text().startsWith(QStringLiteral("Tempo decorrido: ")));
    dlg.Close();
    EXPECT_FALSE(dlg.Form()->isVisible());
    // A close made by the program is not a cancel, so the work may end normally without a later
    // EAbort.
    EXPECT_FALSE(dlg.Canceled());
    EXPECT_EQ(inputsTaken(), 2);

    // With a maximum of zero there is nothing to divide by; stepping must still work and leave the
    // figure at 0%.
    TKyProgressDlg none;
    none.setMax(0);
    none.Show();
    for (int i = 0; i < 3; ++i) {
        none.StepIt(true);
        EXPECT_EQ(none.PercentLabel()->text(), QStringLiteral("0% concluído."));
    }
}

TEST_F(DialogTest, ProgressLayoutStacksWhatIsShown)
{
    TKyProgressDlg dlg;
    dlg.Show();
    // Measured while the optional parts are still shown, as the height that hiding them has to
    // reduce.
    const int full = dlg.Form()->height();
    dlg.setShowElapsedTime(false);
    dlg.setShowPercent(false);
    dlg.setShowCancel(false);
    EXPECT_FALSE(dlg.ElapsedTimeLabel()->isVisible());
    EXPECT_FALSE(dlg.CancelButton()->isVisible());
    EXPECT_LT(dlg.Form()->height(), full);
    const QWidget* bar = dlg.Form()->findChild<QWidget*>(QStringLiteral("ProgressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x(), dlg.Space());
    EXPECT_EQ(bar->width(), dlg.Form()->width() - 2 * dlg.Space());
    // With the other parts hidden the bar is the lowest one, so the window ends one Space below it
    // and no gap is kept for the hidden controls.
    EXPECT_EQ(dlg.Form()->height(), bar->y() + bar->height() + dlg.Space());

    // The same bar pointer is used after the change, so a new width has to resize the existing
    // control rather than build another.
    dlg.setWidth(600);
    EXPECT_EQ(dlg.Form()->width(), 600);
    EXPECT_EQ(bar->width(), 600 - 2 * dlg.Space());
}

// The work loop as callers write it: the user presses Cancel while the work runs; the press is
// taken inside StepIt, and the answer to the question decides.
TEST_F(DialogTest, ProgressCancelAsksAndEndsInTheSilentAbort)
{
    for (int answer : {mrYes, mrNo}) {
        KyMessageResponder responder{answer};
        TKyProgressDlg dlg;
        dlg.setMax(10);
        dlg.Show();
        int done = 0;
        bool aborted = false;
        try {
            for (int item = 0; item < 10; ++item) {
                // Queued before the fourth step and delivered inside its StepIt. With a maximum of
                // 10 each step moves the percentage by ten, so that step does take its events.
                if (item == 3)
                    QTimer::singleShot(0, dlg.CancelButton(), &QPushButton::click);
                // Counted before StepIt, which may throw: the step that takes the press is
                // included, and items 0 to 3 give 4.
                ++done;
                dlg.StepIt(true);
            }
        } catch (const EAbort&) {
            aborted = true;
        }
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].text, kQuestion);
        EXPECT_EQ(responder.shown()[0].type, mtConfirmation);
        EXPECT_EQ(responder.shown()[0].buttons, (TMsgDlgButtons{mbYes, mbNo}));
        if (answer == mrYes) {
            EXPECT_TRUE(aborted);
            EXPECT_EQ(done, 4) << "stopped at the step that took the press";
            EXPECT_TRUE(dlg.Canceled());
            EXPECT_FALSE(dlg.Form()->isVisible());
            EXPECT_EQ(inputsTaken(), 2) << "windows enabled again by the cancel";
        } else {
            EXPECT_FALSE(aborted);
            EXPECT_EQ(done, 10);
            EXPECT_FALSE(dlg.Canceled());
            EXPECT_TRUE(dlg.Form()->isVisible());
            EXPECT_EQ(dlg.PercentLabel()->text(), QStringLiteral("100% concluído."));
        }
    }
    // After the No round the dialog was never closed; leaving the loop body destroyed it, and that
    // alone must have released the other window.
    EXPECT_EQ(inputsTaken(), 2);
}

// Fast steps take events when the percentage moves, not at every step; a slow step takes them
// at once, so a press made during it is answered at its end.
TEST_F(DialogTest, ProgressTakesEventsWhenThePercentageMovesOrTimePasses)
{
    TKyProgressDlg dlg;
    dlg.setMax(100000);
    dlg.Show();
    int rodadas = 0;
    // A timer with no interval is due whenever events are taken, so its count stands for the
    // number of times StepIt took them.
    QTimer contador;
    contador.setInterval(0);
    QObject::connect(&contador, &QTimer::timeout, [&] { ++rodadas; });
    contador.start();
    const std::uint32_t inicio = TKyProgressDlg::TickCount();
    for (int i = 0; i < 100000; ++i)
        dlg.StepIt(true);
    // One turn for each figure from 0 to 100, one for each tenth of a second that passed, and one
    // to spare for the division that rounds down. A loop of 250 ms may thus take 101 + 2 + 1 = 104
    // turns.
    const int limite = 101 + int((TKyProgressDlg::TickCount() - inicio) / 100) + 1;
    EXPECT_GT(rodadas, 0);
    EXPECT_LE(rodadas, limite);
    EXPECT_EQ(dlg.PercentLabel()->text(), QStringLiteral("100% concluído."));
    contador.stop();

    KyMessageResponder responder{mrYes};
    TKyProgressDlg lento;
    lento.setMax(100000);
    lento.Show();
    // Done before the click is queued, so it cannot take the press. Two steps of 100000 still read
    // 0%, which leaves the elapsed time as the only reason for the next step to take events.
    lento.StepIt(true);
    QTimer::singleShot(0, lento.CancelButton(), &QPushButton::click);
    QThread::msleep(120); // a step slower than a tenth of a second
    EXPECT_THROW(lento.StepIt(true), EAbort);
}

TEST_F(DialogTest, AfterACancelOnlyAnAbortableCallRaises)
{
    TKyProgressDlg dlg;
    dlg.setConfirmCancel(false);
    KyMessageResponder responder{};
    dlg.Show();
    dlg.CancelButton()->click();
    EXPECT_TRUE(responder.shown().isEmpty()) << "no question without ConfirmCancel";
    EXPECT_TRUE(dlg.Canceled());
    // With false the call returns normally although the cancel is set, and it does not use the
    // cancel up: the abortable call after it still raises.
    EXPECT_NO_THROW(dlg.Update(false));
    EXPECT_NO_THROW(dlg.StepIt(false));
    EXPECT_THROW(dlg.Update(true), EAbort);
    dlg.Close();
    EXPECT_TRUE(dlg.Canceled()) << "closing the closed window keeps the cancel";

    // Shown again: a fresh start.
    dlg.Show();
    EXPECT_FALSE(dlg.Canceled());
    EXPECT_NO_THROW(dlg.Update(true));
}

TEST_F(DialogTest, OnCancelCanRefuseAfterTheUserSaidYes)
{
    // One answer for the button and one for Esc, which both go through the question.
    KyMessageResponder responder{mrYes, mrYes};
    TKyWaitDlg wait;
    wait.setShowCancel(true);
    bool asked = false;
    // Called after the Yes with the flag already true; setting it to false keeps the window open
    // and lets the work go on without EAbort.
    wait.OnCancel = [&](QObject* sender, bool& cancel) {
        EXPECT_EQ(sender, &wait);
        EXPECT_TRUE(cancel);
        asked = true;
        cancel = false;
    };
    wait.Show(QStringLiteral("Gerando viagens..."));
    wait.CancelButton()->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(wait.Visible());
    EXPECT_NO_THROW(wait.Update(true));

    // Without a handler the second Yes stands, so the window closes and the next abortable call
    // raises.
    wait.OnCancel = nullptr;
    pressEsc(wait.Form());
    EXPECT_EQ(responder.shown().size(), 2) << "Esc asks as the button does";
    EXPECT_FALSE(wait.Visible());
    EXPECT_THROW(wait.Update(true), EAbort);
}

TEST_F(DialogTest, WaitWithoutCancelCannotBeCancelledNorClosed)
{
    // The Yes is there to be left unused: an empty list at the end proves that neither Esc nor the
    // close asked anything.
    KyMessageResponder responder{mrYes};
    TKyWaitDlg wait;
    EXPECT_EQ(wait.Title(), QStringLiteral("Aguarde..."));
    EXPECT_EQ(wait.Msg(), QStringLiteral("Processamento demorado..."));
    EXPECT_EQ(wait.CancelButton()->text(), QStringLiteral("&Cancelar"));
    wait.Show(QStringLiteral("Pesquisando %d bilhetes..."), {12});
    EXPECT_EQ(wait.Msg(), QStringLiteral("Pesquisando 12 bilhetes..."));
    EXPECT_FALSE(wait.CancelButton()->isVisible());
    EXPECT_EQ(inputsTaken(), 0);

    pressEsc(wait.Form());
    wait.Form()->close(); // the window manager's close (Alt+F4)
    EXPECT_TRUE(wait.Visible());
    EXPECT_TRUE(responder.shown().isEmpty());

    wait.Close();
    EXPECT_FALSE(wait.Visible());
    EXPECT_FALSE(wait.Canceled());
    EXPECT_EQ(inputsTaken(), 2);
}

TEST_F(DialogTest, DestroyingTheDialogEnablesTheOtherWindows)
{
    {
        TKyProgressDlg dlg;
        // No Close follows, so the end of the block leaves the release to the destructor.
        dlg.Show();
        EXPECT_EQ(inputsTaken(), 0);
    }
    EXPECT_EQ(inputsTaken(), 2);
}

// Disabled as the user sees it: the window manager's close is refused; the controls keep their
// look (greyed, every control of every window repainted twice a use).
TEST_F(DialogTest, TheOtherWindowsRefuseTheCloseAndKeepTheirLook)
{
    TKyWaitDlg wait;
    wait.Show(QStringLiteral("Gravando..."));
    // Asked of the native window, as a window manager does. The handle exists because SetUp has
    // already shown the window.
    EXPECT_FALSE(main.windowHandle()->close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(edit->isEnabled() && button->isEnabled());
    wait.Close();
    EXPECT_EQ(inputsTaken(), 2);
}

// The active-form watcher, which gives the activation back every second, gives it to the dialog
// while it shows, also after the user activated a window it blocks (so that Esc reaches the
// cancel), and to the form before it once it closes.
TEST_F(DialogTest, TheActiveFormWatcherKeepsTheDialogActive)
{
    KyAppInit();
    ASSERT_NE(CheckActiveForm(), nullptr);
    SetActiveForm(&main);
    TKyProgressDlg dlg;
    dlg.Show();
    EXPECT_EQ(ActiveForm(), dlg.Form());
    main.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    // Makes sure that the blocked window really became active; otherwise the check after the
    // watcher would pass without proving that it gave the activation back.
    ASSERT_EQ(QApplication::activeWindow(), &main);
    // Called directly instead of waiting for its one-second round.
    CheckActiveForm()->Check();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), dlg.Form());
    dlg.Close();
    EXPECT_EQ(ActiveForm(), &main);
}

TEST_F(DialogTest, WaitLayoutWrapsALongMessage)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TKyWaitDlg wait;
    wait.Show(QStringLiteral("Curta"));
    const QSize shortSize = wait.Form()->size();
    const QLabel* label = wait.Form()->findChild<QLabel*>(QStringLiteral("Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), QPoint(15, 15));
    EXPECT_EQ(shortSize, QSize(label->width() + 30, label->height() + 30));

    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("Processando as viagens da linha ");
    wait.setMsg(longText);
    // The text may use 60% of the screen width, plus a margin of 15 on each side: on a screen of
    // 1000 pixels the window stays within 630.
    EXPECT_LE(wait.Form()->width(), screen.width() * 60 / 100 + 30);
    EXPECT_GT(wait.Form()->height(), 3 * shortSize.height() / 2) << "grows in height, not in width";

    wait.setShowCancel(true);
    const QWidget* button = wait.CancelButton();
    EXPECT_TRUE(button->isVisible());
    // The 45 is three gaps of 15: above the label, between label and button, and below the button.
    EXPECT_EQ(wait.Form()->height(), label->height() + button->height() + 45);
    EXPECT_EQ(button->x() + button->width(), wait.Form()->width() - 15);
    EXPECT_EQ(button->y() + button->height(), wait.Form()->height() - 15);
    const QPoint centre = wait.Form()->frameGeometry().center();
    // One pixel of tolerance, since the centre of an even size falls between two pixels.
    EXPECT_LE(qAbs(centre.x() - screen.center().x()), 1);
    EXPECT_LE(qAbs(centre.y() - screen.center().y()), 1);
}

// A load calls Update once per row: the window takes its events at most every 50 ms, and a
// cancel taken in between still stops the next call.
TEST_F(DialogTest, WaitTakesEventsAtMostEveryFiftyMilliseconds)
{
    TKyWaitDlg wait;
    wait.setShowCancel(true);
    wait.setConfirmCancel(false);
    wait.Show(QStringLiteral("Carregando..."));
    int corridas = 0;
    QTimer::singleShot(0, [&] { ++corridas; });
    wait.Update(true);
    EXPECT_EQ(corridas, 1) << "the first call after Show takes them";
    // Stays queued through the thousand calls below, as they fall within the interval, and runs
    // only after the sleep has passed it.
    QTimer::singleShot(0, [&] { ++corridas; });
    for (int i = 0; i < 1000; ++i)
        wait.Update(true);
    EXPECT_EQ(corridas, 1) << "not again within the interval";
    QThread::msleep(TKyWaitDlg::IntervaloPulsoMs + 10);
    wait.Update(true);
    EXPECT_EQ(corridas, 2);
    // click() runs the handler at once, without the event queue, so the flag is set before the
    // next call even though that call takes no events.
    wait.CancelButton()->click();
    EXPECT_THROW(wait.Update(true), EAbort) << "a cancel within the interval";
}

// Without a responder the question is a real box; the test answers it from the event loop.
TEST_F(DialogTest, WaitCancelWithTheRealQuestion)
{
    TKyWaitDlg wait;
    wait.setShowCancel(true);
    wait.Show(QStringLiteral("Importando..."));
    QString asked;
    // On the heap because it is deleted from its own handler; deleteLater waits until the signal
    // has returned.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&asked, timer] {
        QWidget* box = QApplication::activeModalWidget();
        // The box appears some time after the click, so the timer keeps polling until a visible
        // one is there.
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("Message")))
            asked = label->text();
        box->findChild<QPushButton*>(QStringLiteral("Yes"))->click();
    });
    timer->start();
    QTimer::singleShot(0, wait.CancelButton(), &QPushButton::click);
    bool aborted = false;
    try {
        QElapsedTimer limite;
        limite.start();
        // If the cancel never raised, the loop would end after ten seconds with aborted still
        // false, instead of running on for ever.
        while (limite.elapsed() < 10000)
            wait.Update(true);
    } catch (const EAbort&) {
        aborted = true;
    }
    EXPECT_TRUE(aborted);
    EXPECT_EQ(asked, kQuestion);
    EXPECT_EQ(inputsTaken(), 2);
}
