#include "KyAppInit.h"
#include "KyFormUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <clocale>
#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Forms with nothing that takes the focus: activating one does not make it the active form.
class WatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyAppInit();
        a = std::make_unique<QWidget>();
        a->setWindowTitle(QStringLiteral("A"));
        b = std::make_unique<QWidget>();
        b->setWindowTitle(QStringLiteral("B"));
        a->show();
        b->show();
        settle();
    }
    std::unique_ptr<QWidget> a, b;
};

TEST_F(WatcherTest, StartsWithTheApplicationAndTicksEverySecond)
{
    // The application object existed before KyAppInit ran: the watcher starts at once.
    TKyCheckActiveForm* watcher = CheckActiveForm();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->Timer()->interval(), 1000);
    EXPECT_TRUE(watcher->Timer()->isActive());
    KyAppInit();
    EXPECT_EQ(CheckActiveForm(), watcher);
    // Qt set the C library's locale from the environment; the conversions stay neutral.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(WatcherTest, GivesTheActivationBackToTheActiveForm)
{
    BringFormToFront(a.get());
    settle();
    ASSERT_EQ(ActiveForm(), a.get());
    ASSERT_EQ(QApplication::activeWindow(), a.get());

    // The window system activates the other form.
    b->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), b.get());
    EXPECT_EQ(ActiveForm(), a.get());

    CheckActiveForm()->Check();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), a.get());

    // No active form (it was freed): nothing changes.
    b->activateWindow();
    settle();
    a.reset();
    EXPECT_EQ(ActiveForm(), nullptr);
    CheckActiveForm()->Check();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), b.get());
}

TEST_F(WatcherTest, AFormTheUserGivesTheFocusToBecomesTheActiveForm)
{
    BringFormToFront(a.get());
    settle();
    QWidget c;
    auto* edit = new QLineEdit(&c);
    c.show();
    c.activateWindow();
    settle();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(ActiveForm(), &c);
    CheckActiveForm()->Check();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &c);
}

TEST_F(WatcherTest, AModalFormIsTheActiveForm)
{
    BringFormToFront(a.get());
    QDialog dialog(a.get());
    dialog.setModal(true);
    dialog.show();
    settle();
    EXPECT_EQ(ActiveForm(), &dialog);
    dialog.hide();
    settle();
    EXPECT_NE(ActiveForm(), &dialog);
}

} // namespace
